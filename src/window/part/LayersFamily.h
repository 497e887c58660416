#pragma once

// The layer and selection-set commands and their undo, members selected by name, the
// Select by Name window and the Layer Manager. The arrangement they change is the
// project's, held by the window; this family changes it as one undoable act each time,
// applies it to the viewport's parts and says it.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;
class QJsonObject;
class QMenu;
class QWidget;
class LayersContext;

class LayersFamily : public QObject {
  Q_OBJECT

 public:
  explicit LayersFamily(LayersContext& window);

  bool CreateSelectionSet(const QString& name, QString& reason);
  bool RemoveSelectionSet(const QString& name, QString& reason);
  bool NewLayer(const QString& name, const QColor& colour, QString& reason);
  // what: "shown", "locked", "colour", "name", "current" or "remove".
  bool ChangeLayer(const QString& layer, const QString& what, const QString& value, QString& reason);
  bool AssignSelectionToLayer(const QString& layer, QString& reason);
  void TookArrangementFromProject();
  void ApplyArrangement();
  bool ChooseSelectionSet(const QString& name, QString& reason);
  bool SelectLayerParts(const QString& layer, QString& reason);
  // Selects what "part:", "face:" and "node:" members name; refuses when none is on screen.
  bool SelectMembers(const QStringList& members, QString& reason);
  void RebuildSetsMenu();
  void RebuildLayersMenu();
  // The "sets.create" prompt: asks for a name, then makes the set.
  void AskCreateSelectionSet();
  // Every part, face and spec node that can be selected now, as members.
  QList<QString> SelectableMembers() const;
  void ShowSelectByName();
  void ShowLayerManager();
  // The colour of a new layer made while count layers exist.
  static QColor NextLayerColour(int count);

  QStringList arrangedParts;  // the viewport's part names as the arrangement last applied to them
  QPointer<QDialog> selectByNameWindow;
  QPointer<QDialog> layerManagerWindow;

 private:
  // Records a change already made as one undoable act, applies and says it.
  void ArrangementChanged(const QString& title, const QString& said, const QJsonObject& before);
  // Puts back an arrangement an undo or redo captured; says nothing.
  void RestoreArrangement(const QJsonObject& captured);
  // Takes every choice out of one of the toolbar's pop-up menus and out of its table.
  void EmptyChoiceMenu(QMenu* menu);
  // A name typed in the text prompt a test may answer; false when cancelled.
  bool AskName(const QString& title, QWidget* parent, QString& typed);

  LayersContext& window;
};
