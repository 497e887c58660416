#pragma once

// The part in hand in the two side panels: the Model Tree, and the Properties with the
// picked vertex and edge, the measurement, the feature or the body, the kernel's facts
// and timings, and the open project's rows; the faces a chosen spec node left, lit and
// said; and the spec file behind the selection. It sees the window only through its
// context.

#include "partfacts/PartSession.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PanelsContext;
class QJsonArray;
class QTemporaryDir;
class QTreeWidget;
class QTreeWidgetItem;
struct EngineReply;
struct MaterialEntry;
struct StaleNote;
template <typename T>
class QList;

class PanelsFamily : public QObject {
  Q_OBJECT

 public:
  explicit PanelsFamily(PanelsContext& window);
  ~PanelsFamily() override;

  // ---- The part in hand in the panels (PanelsFamily.cpp) ----
  void ShowHandInPanels();
  void ShowHandDetails();
  void ShowPropertiesOfHand();
  void ShowBodyProperties();
  // The body's controls put in their rows wherever a row has none (after the head pass).
  void PlaceBodyControls();
  // The stored colour (#rrggbb) of the body the selection names; empty when none.
  QString BodyColourStored() const;
  void ShowPickedEdgeInPanels();
  void ShowMeasuredInPanels();
  // The names a body may take from the engine's materials list: those with a strength or
  // elastic model or none, once each, sorted without regard to case.
  static QStringList MaterialNamesOf(const QList<MaterialEntry>& entries);

  // ---- Clicks into the viewport by coordinates (PanelsFamilyPick.cpp) ----
  // A left click at (x, y) of the viewport, false with why when no part is previewed.
  bool PickFaceAt(double x, double y, QString& why);
  bool PickEdgeAt(double x, double y, QString& why);
  bool PickForMeasureAt(double x, double y, bool alt, QString& why);

  // ---- The project's rows (PanelsFamilyProject.cpp) ----
  // The project's rows in the Properties, after those there when append is true.
  void ShowProjectInPanels(const QList<StaleNote>& notes, bool append);

  // ---- The row makers the fillers share, and the body rows' handlers (PanelsFamilyRows.cpp) ----
  QTreeWidgetItem* HandDetailRow(const QString& label, const QString& value);
  static QString ThreeMmTrimmed(const QJsonArray& three);
  void HandTimingRow(const QString& label, double roundTripMs, const QJsonObject& answer);
  QTreeWidgetItem* ProjectRow(const QString& label, const QString& value);
  void OnBodyMaterialChosen(const QString& data);
  void OnBodyAppearanceChosen(const QString& data);
  void OnBodyVisibleToggled(bool checked);

  // ---- The faces a spec node left, lit and said (PanelsFamilyNodeFaces.cpp) ----
  // The faces the node at address left, lit now or once the engine has said them.
  void LightFacesOfNode(const QString& address);
  // The answer of the faces-by-node run asked for the spec askedFor (compact JSON).
  void TookNodeFaces(const EngineReply& reply, const QByteArray& askedFor);
  // After an edit: the held node's faces lit again, or said to be gone.
  void RefreshNodeSaid();
  // The faces the selected spec node leaves, lit and said.
  void SayFacesOfNode();
  // The faces-by-node run's answer or refusal for the held node.
  QString heldNode;
  FacesByNode facesByNode;
  QString nodeFacesWhy;
  bool nodeFacesAsking = false;
  QByteArray nodeFacesAskedFor;
  QByteArray nodeFacesAnsweredFor;
  int nodeFacesRuns = 0;  // runs started, for the window's own readback

  // ---- The spec behind the selection (PanelsFamilySpecOfSelection.cpp) ----
  // The spec file behind the selection; empty with why, else named says where it was found.
  QString SpecPathForSelection(QString& why, QString& named) const;
  bool EditSpecOfSelection(QString& why);
  // "Edit Part" enabled, with its tips, exactly when the selection has a spec.
  void NoteWhatCanBeEdited();
  // The tool row's service and the menu hooks of the panels.
  void WirePanels();

  // The last answer to the preview request; empty before the first.
  QJsonObject handPreviewAnswer;
  // The body colour table's reading by body key, set by the body colours family.
  std::function<QString(const QString&)> bodyColourOf;

 private:
  void PlaceMaterialCombo(QTreeWidget* tree, QTreeWidgetItem* row);
  void PlaceAppearanceCombo(QTreeWidget* tree, QTreeWidgetItem* row);
  void PlaceVisibleBox(QTreeWidget* tree, QTreeWidgetItem* row);

  PanelsContext& window;
  std::unique_ptr<QTemporaryDir> nodeFacesFolder;
};
