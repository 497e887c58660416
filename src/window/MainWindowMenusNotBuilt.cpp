// Targets of menu entries whose own parts of the window have not landed yet. Each
// refuses in the window's one voice, under the entry's label or act name, rather than
// doing nothing or pretending; the part of the window that builds one removes it here.
#include "window/MainWindow.h"

#include "viewport/HandModelling.h"

QString MainWindow::NotBuiltSentence(const QString& what) {
  return QStringLiteral("%1 is not built in this window yet").arg(what);
}

void MainWindow::RefuseNotBuilt(const QString& what) {
  SayRefused(what, NotBuiltSentence(what));
}

// Declared with the offers family, which defines it when it lands.
void MainWindow::NewPartDialog() { RefuseNotBuilt(QStringLiteral("New Part from Shape...")); }
void MainWindow::PrintDialog() { RefuseNotBuilt(QStringLiteral("Print...")); }
void MainWindow::ToggleMaximisePanel() { RefuseNotBuilt(QStringLiteral("Maximise Panel")); }
void MainWindow::ToggleFocusMode() { RefuseNotBuilt(QStringLiteral("Focus Mode")); }
void MainWindow::ShowParameters() { RefuseNotBuilt(QStringLiteral("Change Parameters...")); }
void MainWindow::SheetMetalNewDialog() { RefuseNotBuilt(QStringLiteral("New Sheet Metal Part...")); }

void MainWindow::OpenSample(const QString&) { RefuseNotBuilt(QStringLiteral("Opening a sample")); }
void MainWindow::ConstructDialog(const QString& kind) { RefuseNotBuilt(kind + QStringLiteral("...")); }

bool MainWindow::ExtrudeFromSketch(bool cut, QString& why) {
  why = NotBuiltSentence(cut ? QStringLiteral("Extruded Cut") : QStringLiteral("Extrude"));
  return false;
}

QString MainWindow::WhyNoExtrudeFromSketch() const {
  return NotBuiltSentence(QStringLiteral("Extrude from a sketch"));
}

bool MainWindow::SetToolHubWanted(bool) {
  // There is no tool hub in this window yet: nothing to show or hide.
  return false;
}

// Targets of the Surface, Mesh, Assembly and Motion menus.
bool MainWindow::PressScan(const QString&, QString& why) {
  why = NotBuiltSentence(QStringLiteral("The scan workbench"));
  return false;
}

bool MainWindow::OpenStudyRow(bool, const QString&, bool, QString& why) {
  why = NotBuiltSentence(QStringLiteral("Showing a study row"));
  return false;
}

void MainWindow::ShowMeshPanel() { RefuseNotBuilt(QStringLiteral("The mesh panel")); }

bool MainWindow::ChooseMeshOperation(const QString&, QString& why) {
  // Without a mesh panel there is nothing to choose in, and the panel's own refusal
  // has been said already: nothing more is said.
  why.clear();
  return false;
}

void MainWindow::OpenSettingsWindow(const QString&, const QString&) {
  RefuseNotBuilt(QStringLiteral("The settings window"));
}
void MainWindow::EditRigDialog() { RefuseNotBuilt(QStringLiteral("Drives and Limits...")); }

bool MainWindow::PlayOpenPoses(QString& why) {
  why = NotBuiltSentence(QStringLiteral("Playing a pose track"));
  return false;
}

bool MainWindow::ShowPoseFrameOfOpen(int, QString& why) {
  why = NotBuiltSentence(QStringLiteral("Showing a pose frame"));
  return false;
}

QString MainWindow::WhereNewThingsGo() const { return QString(); }

// Targets of the Render and Media menus.
void MainWindow::ShowRenderPanel() { RefuseNotBuilt(QStringLiteral("The render panel")); }

// Targets of the Drawing and CAM menus.
void MainWindow::NewDraftLayoutDialog() { RefuseNotBuilt(QStringLiteral("New Draft Layout...")); }
void MainWindow::OpenCamJob() { RefuseNotBuilt(QStringLiteral("Open CAM Job")); }
void MainWindow::ProfileToolpathDialog() { RefuseNotBuilt(QStringLiteral("Profile Toolpath...")); }

// Targets of the Tools and AI menus.
void MainWindow::ShowCommandSearch() { RefuseNotBuilt(QStringLiteral("Command Search...")); }
void MainWindow::ShowMassProperties() { RefuseNotBuilt(QStringLiteral("Mass Properties...")); }
void MainWindow::OpenAiModels() { RefuseNotBuilt(QStringLiteral("AI Models...")); }
void MainWindow::ReviewDialog() { RefuseNotBuilt(QStringLiteral("Review Results...")); }
void MainWindow::ShowSlmHubEstimate() { RefuseNotBuilt(QStringLiteral("The cost estimate")); }
void MainWindow::ShowMacrosPage(bool) { RefuseNotBuilt(QStringLiteral("Macros...")); }

bool MainWindow::ShowConnectionsOfWhatIsOpen(QString& why) {
  why = NotBuiltSentence(QStringLiteral("Joints"));
  return false;
}

// Targets of the Help menu.
bool MainWindow::ShowManualAt(const QString&, const QString&, QString& why) {
  why = NotBuiltSentence(QStringLiteral("The manual"));
  return false;
}

// Face tools of the part in hand, called by the viewport's context entries.
bool MainWindow::CanPushPull(QString& why) const {
  why = NotBuiltSentence(QStringLiteral("Push/Pull Face"));
  return false;
}

bool MainWindow::PushPullPickedFace(QString& why) {
  why = NotBuiltSentence(QStringLiteral("Push/Pull Face"));
  return false;
}

bool MainWindow::CanDirectEdit(QString& why) const {
  why = NotBuiltSentence(QStringLiteral("Direct face edits"));
  return false;
}

bool MainWindow::OpenDirectTool(const QString& kind, QString& why) {
  why = NotBuiltSentence(HandModelling::DirectTitle(kind));
  return false;
}

bool MainWindow::PushPullBy(double, QString& why) {
  why = NotBuiltSentence(QStringLiteral("Push/Pull Face"));
  return false;
}

void MainWindow::LengthFromText(const QString&, std::function<void(bool ok, double mm, const QString& sentence)> then) {
  if (then) then(false, 0, NotBuiltSentence(QStringLiteral("Reading a typed length")));
}
