#pragma once

// The window read back for the model's hand: the tool row, the status bar, the
// Properties, the Result panel, the panels and menus, the Assist page, the SLM panel's
// figures and the window as drawn. It reads and drives the window only through its
// context.

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QDockWidget;
class QMenu;
class ReadoutsContext;
class RecordDoors;

class ReadoutsFamily : public QObject {
  Q_OBJECT

 public:
  explicit ReadoutsFamily(ReadoutsContext& window);

  // ---- The tool row's readouts (each empty, or false, without a tool row) ----
  QStringList ToolRowSaid() const;
  QStringList ToolRowSaidFor(const QString& subject) const;
  QStringList ToolRowFor(const QString& subject) const;
  QStringList ToolRowPanelsFor(const QString& subject) const;
  QStringList ToolRowPanelList(const QString& subject);
  QStringList ToolRowFacesFor(const QString& subject) const;
  QStringList ToolRowSubjects() const;
  bool ToolRowOverflowing() const;
  QStringList BodyMenuSaid() const;

  // ---- The status bar, the Properties and the Result panel ----
  QString KernelRowSaid() const;
  // The status bar's visible items as plain text, in their order.
  QStringList StatusBarSaid() const;
  QStringList DetailsSaid() const;
  QString DetailsTip(const QString& name) const;
  bool PropertiesShowFeature() const;
  QStringList ResultPanelSaid() const;
  RecordDoors* DoorsShowing() const;

  // ---- The panels and the menus ----
  QList<QDockWidget*> Panels() const;
  bool MovePanel(const QString& name, const QString& edge, QString& reason);
  QMenu* MenuNamed(const QString& title) const;
  QStringList ShowFlagNames() const;
  bool UseShowFlag(const QString& name, bool on, QString& reason);
  bool UseDrawStyle(const QString& name, QString& reason);

  // ---- The Assist page, the SLM panel's figures and the hand's listening ----
  QStringList AssistSaid() const;
  void AskAssist(const QString& question);
  bool FocusSlmFigure(const QString& name, QString& out);
  bool ListenForModels(const QString& path, QString& reason);

  // ---- The window as drawn, and the viewport's state (ReadoutsFamilyHandState.cpp) ----
  QImage AsDrawn() const;
  // What the viewport shows now, as the hand reads it; built afresh at each call.
  QJsonObject ViewportHandState() const;

 private:
  ReadoutsContext& window;
};
