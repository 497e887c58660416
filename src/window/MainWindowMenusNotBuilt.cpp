// Targets of menu entries whose own parts of the window have not landed yet. Each
// refuses in the window's one voice, under the entry's label or act name, rather than
// doing nothing or pretending; the part of the window that builds one removes it here.
#include "window/MainWindow.h"

QString MainWindow::NotBuiltSentence(const QString& what) {
  return QStringLiteral("%1 is not built in this window yet").arg(what);
}

void MainWindow::RefuseNotBuilt(const QString& what) {
  SayRefused(what, NotBuiltSentence(what));
}

// Declared with the offers family, which defines it when it lands.
void MainWindow::PrintDialog() { RefuseNotBuilt(QStringLiteral("Print...")); }
void MainWindow::ToggleMaximisePanel() { RefuseNotBuilt(QStringLiteral("Maximise Panel")); }
void MainWindow::ToggleFocusMode() { RefuseNotBuilt(QStringLiteral("Focus Mode")); }
void MainWindow::ShowParameters() { RefuseNotBuilt(QStringLiteral("Change Parameters...")); }
void MainWindow::SheetMetalNewDialog() { RefuseNotBuilt(QStringLiteral("New Sheet Metal Part...")); }

void MainWindow::OpenSample(const QString&) { RefuseNotBuilt(QStringLiteral("Opening a sample")); }
void MainWindow::ConstructDialog(const QString& kind) { RefuseNotBuilt(kind + QStringLiteral("...")); }

bool MainWindow::AddAnyBody(QString& why) {
  why = NotBuiltSentence(QStringLiteral("Adding a body"));
  return false;
}

bool MainWindow::ExtrudeFromSketch(bool cut, QString& why) {
  why = NotBuiltSentence(cut ? QStringLiteral("Extruded Cut") : QStringLiteral("Extrude"));
  return false;
}

QString MainWindow::WhyNoExtrudeFromSketch() const {
  return NotBuiltSentence(QStringLiteral("Extrude from a sketch"));
}

bool MainWindow::PlaceBodyFromSketch(const QString&, QString& why) {
  why = NotBuiltSentence(QStringLiteral("Building a revolve from the sketch"));
  return false;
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
void MainWindow::NewJointDialog() { RefuseNotBuilt(QStringLiteral("New Joint...")); }
void MainWindow::NewJointOfKind(const QString&) { RefuseNotBuilt(QStringLiteral("The joint form")); }
void MainWindow::EditRigDialog() { RefuseNotBuilt(QStringLiteral("Drives and Limits...")); }

bool MainWindow::PlayOpenPoses(QString& why) {
  why = NotBuiltSentence(QStringLiteral("Playing a pose track"));
  return false;
}

bool MainWindow::ShowPoseFrameOfOpen(int, QString& why) {
  why = NotBuiltSentence(QStringLiteral("Showing a pose frame"));
  return false;
}

// Targets of the Render and Media menus.
void MainWindow::ShowRenderPanel() { RefuseNotBuilt(QStringLiteral("The render panel")); }

// Targets of the Drawing and CAM menus.
void MainWindow::OpenCamJob() { RefuseNotBuilt(QStringLiteral("Open CAM Job")); }
void MainWindow::ProfileToolpathDialog() { RefuseNotBuilt(QStringLiteral("Profile Toolpath...")); }

// Targets of the Tools and AI menus.
void MainWindow::ShowCommandSearch() { RefuseNotBuilt(QStringLiteral("Command Search...")); }
void MainWindow::ShowMassProperties() { RefuseNotBuilt(QStringLiteral("Mass Properties...")); }
void MainWindow::OpenAiModels() { RefuseNotBuilt(QStringLiteral("AI Models...")); }
void MainWindow::ReviewDialog() { RefuseNotBuilt(QStringLiteral("Review Results...")); }
void MainWindow::ShowSlmHubEstimate() { RefuseNotBuilt(QStringLiteral("The cost estimate")); }
void MainWindow::ShowMacrosPage(bool) { RefuseNotBuilt(QStringLiteral("Macros...")); }

// Targets of the Help menu.
bool MainWindow::ShowManualAt(const QString&, const QString&, QString& why) {
  why = NotBuiltSentence(QStringLiteral("The manual"));
  return false;
}

// Declared with the results family; the body colours family defines it when it lands.
bool MainWindow::ColourSelection(const QString& colour, QString& reason) {
  Q_UNUSED(colour);
  reason = NotBuiltSentence(QStringLiteral("Body colour"));
  return false;
}

// Declared with the nodes family; the panels family defines them when it lands. Lighting
// a node's faces and refreshing the tool row have nothing to refuse: without them the
// viewport and the tool row simply stay as they are.
void MainWindow::LightFacesOfNode(const QString&) {}
void MainWindow::NoteToolRow() {}
QString MainWindow::SpecPathForSelection(QString& why, QString& field) {
  field.clear();
  why = NotBuiltSentence(QStringLiteral("Finding the spec file of the selection"));
  return QString();
}

// A field set with what is built on it carried along loads the edited spec once the
// family that places parts on the part session lands.
bool MainWindow::LoadCarriedSpec(const QJsonObject&, const QString&, QString& why) {
  why = NotBuiltSentence(QStringLiteral("Loading a carried spec"));
  return false;
}
