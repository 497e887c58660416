// The window answering the families of this room.

#include "window/assistant/AssistantAnswers.h"
#include "window/WindowAnswers.h"

#include "assist/AssistChatDock.h"
#include "assist/AssistPage.h"
#include "assist/SlmPlanSheet.h"
#include "forms/SpecActions.h"
#include "help/FirstRunPage.h"
#include "media/MediaPanel.h"
#include "project/SpecEditor.h"
#include "render/RenderPanel.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/assistant/AssistChatWindowAnswer.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/SystemInfoFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/TasksFamily.h"
#include "window/workbenches/StudyFamily.h"

// Both references are kept, not owned, so the window and the shared answers must outlive this
// object. Questions particular to the assistant go to the window's families directly; those that
// other rooms ask too are passed to shared, so that they have one answer.
AssistantAnswers::AssistantAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

int AssistantAnswers::SlmHubPageIndex() const { return window.pages().slmHubPage.index; }
void AssistantAnswers::ShowSlmHubPage(bool show) { window.pages().ShowPage(window.pages().slmHubPage, show, false); }
bool AssistantAnswers::SlmHubPageShowing() const { return window.pages().PageShowing(window.pages().slmHubPage); }
void AssistantAnswers::PinAssist(bool pinned) { window.assistSide().PinAssist(pinned); }
bool AssistantAnswers::FirstRunShowing() const { return window.pages().FirstRunShowing(); }
// Without a study panel there are no steps to tell, and the list is empty.
QStringList AssistantAnswers::StudyStepsSaid() const {
  return window.study().studyPanel ? window.study().studyPanel->StepsSaid() : QStringList();
}
// Readiness is found by asking for the report's record and seeing whether it is empty, so each
// call does that work again. The reason for an empty record is dropped here.
bool AssistantAnswers::StudyReportReady() const {
  QString reason;
  return !window.study().StudyReportRecord(reason).isEmpty();
}
// The flag lives in the study family and is only read here, so it keeps answering true until
// ForgetReportWritten clears it.
bool AssistantAnswers::ReportWritten() const { return window.study().reportWritten; }
void AssistantAnswers::ForgetReportWritten() { window.study().reportWritten = false; }
// A title is given only while the task panel is really on screen. isVisible is also false when a
// parent is hidden, so a panel in a hidden dock counts as no task.
QString AssistantAnswers::TaskTitle() const {
  return window.tasks().taskPanel && window.tasks().taskPanel->isVisible() ? window.tasks().taskPanel->windowTitle() : QString();
}
// The flag alone is not enough: the task must also be showing with a title, so hiding the task
// panel turns this false even while firstBodyOnTrial stays set.
bool AssistantAnswers::SolidOnTrial() const { return window.bodies().firstBodyOnTrial && !TaskTitle().isEmpty(); }
// The profile decides, not the name: with no profile kept the answer is empty, even if
// keptProfileName still holds an earlier name.
QString AssistantAnswers::KeptSketchName() const {
  return window.sketch().keptProfile.isEmpty() ? QString() : window.sketch().keptProfileName;
}
QLabel* AssistantAnswers::NextStepHint() const { return window.voice().nextStepHint; }
SystemInfoFamily& AssistantAnswers::systemInfo() { return window.systemInfo(); }
bool AssistantAnswers::EngineIdle() const { return window.partSession().EngineIdle(); }
bool AssistantAnswers::PageShowing(const CentrePage& page) const { return window.pages().PageShowing(page); }
// Each call makes a new answer object bound to the window and gives its ownership to Install.
// AssistFamily::BuildAssistDock calls this as its last step and returns early once its dock
// exists, which keeps a second install from that path away.
AssistChatDock* AssistantAnswers::InstallAssistChat() {
  return AssistChatDock::Install(std::make_unique<AssistChatWindowAnswer>(window));
}
void AssistantAnswers::OpenThermalRecordFile(const QString& path) { window.openers().OpenThermalRecordFile(path); }
void AssistantAnswers::OpenStudyRecordFile(const QString& path) { window.openers().OpenStudyRecordFile(path); }
void AssistantAnswers::OpenAssemblyRecordFile(const QString& path) { window.openers().OpenAssemblyRecordFile(path); }
void AssistantAnswers::OpenPhysicsRecordFile(const QString& path) { window.openers().OpenPhysicsRecordFile(path); }

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& AssistantAnswers::Host() { return shared.Host(); }
void AssistantAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
void AssistantAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
ViewportWidget* AssistantAnswers::Viewport() const { return shared.Viewport(); }
// This can be null, and the assistant's callers test it: with no workspaces the dock's toggle
// simply pins or unpins the page.
Workspaces* AssistantAnswers::TheWorkspaces() const { return shared.TheWorkspaces(); }
CentreStack* AssistantAnswers::Centre() const { return shared.Centre(); }
History* AssistantAnswers::TheHistory() const { return shared.TheHistory(); }
ModelHand* AssistantAnswers::Hand() const { return shared.Hand(); }
EngineSession* AssistantAnswers::Session() const { return shared.Session(); }
PartOnSession& AssistantAnswers::PartInHand() { return shared.PartInHand(); }
// AssistFamily compares this text with the folder it last read to decide whether to read again, so
// one project has to be spelled the same way each time; a different spelling causes a fresh read.
QString AssistantAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
// The list is handed out by reference, not copied. PutAssistCondition keeps a pointer to one of
// its entries while it works, so the list must not be rebuilt during that call.
const QList<PartSubshape>& AssistantAnswers::Subshapes() const { return shared.Subshapes(); }
bool AssistantAnswers::BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) {
  return shared.BeginDocument(kind, name, path, why);
}
void AssistantAnswers::ShowStartPage(bool show) { shared.ShowStartPage(show); }
SlmState* AssistantAnswers::Slm() const { return shared.Slm(); }
QDockWidget* AssistantAnswers::SlmDock() const { return shared.SlmDock(); }
QString AssistantAnswers::CurrentWorkspace() const { return shared.CurrentWorkspace(); }
void AssistantAnswers::ShowSectionSheet(bool show) { shared.ShowSectionSheet(show); }
ToolbarFamily& AssistantAnswers::toolbar() { return shared.toolbar(); }
// The exported path comes through then, which may run after this returns. TakeAssistStudyOp calls
// this only once AskPartSpec has left a spec with the part in hand, and keeps a timer running in
// case no answer comes.
void AssistantAnswers::ExportHandPartForUse(std::function<void(const QString& stepPath)> then) {
  shared.ExportHandPartForUse(then);
}
StudyFamily& AssistantAnswers::study() { return shared.study(); }
void AssistantAnswers::SetWorkspace(const QString& name) { shared.SetWorkspace(name); }
void AssistantAnswers::LoadProject(const QString& folder) { shared.LoadProject(folder); }
void AssistantAnswers::OpenSettingsWindow(const QString& section, const QString& find) {
  shared.OpenSettingsWindow(section, find);
}
AssistPage* AssistantAnswers::TheAssistPage() const { return shared.TheAssistPage(); }
bool AssistantAnswers::OnHomePage() const { return shared.OnHomePage(); }
bool AssistantAnswers::HomeProjectOpen(const QString& what) { return shared.HomeProjectOpen(what); }
QString AssistantAnswers::NextPartName() const { return shared.NextPartName(); }
// Answered here from the open documents rather than by shared. The name must match exactly, case
// included, and the kind must be one of the two for parts, so another kind of document with the
// same name does not count.
bool AssistantAnswers::PartTabOpen(const QString& name) const {
  // as_const keeps the loop from detaching a shared Qt container, which would copy the list just
  // to read it.
  for (const OpenDocument& document : std::as_const(window.docs().documents))
    if (document.name == name &&
        (document.kind == QLatin1String("part") || document.kind == QLatin1String("part on the kernel")))
      return true;
  return false;
}
void AssistantAnswers::OpenEmptySession(const QString& folder, const QString& name) {
  shared.OpenEmptySession(folder, name);
}
QMenu* AssistantAnswers::MenuNamed(const QString& title) const { return shared.MenuNamed(title); }
QString AssistantAnswers::EscapeNearest() { return shared.EscapeNearest(); }
SamplesFamily& AssistantAnswers::samples() { return shared.samples(); }
OffersFamily& AssistantAnswers::offers() { return shared.offers(); }
// ShowAssistPage calls this itself before showing its page, and so passes false for leaveHub to
// ShowPage afterwards.
void AssistantAnswers::LeaveSlmHub() { shared.LeaveSlmHub(); }
MacroRecorder* AssistantAnswers::Recorder() const { return shared.Recorder(); }
void AssistantAnswers::ShowPage(CentrePage& page, bool show, bool leaveHub) { shared.ShowPage(page, show, leaveHub); }
void AssistantAnswers::NoteSubjectNow() { shared.NoteSubjectNow(); }
bool AssistantAnswers::EditSpecFile(const QString& path, const QString& why, QString& reason) {
  return shared.EditSpecFile(path, why, reason);
}
void AssistantAnswers::TookHandAnswer(const QJsonObject& answer, bool stepped) {
  shared.TookHandAnswer(answer, stepped);
}
void AssistantAnswers::TookHandRefusal(const QString& reason) { shared.TookHandRefusal(reason); }
// An empty text means no refusal was recorded; the study acts then use a sentence of their own.
QString AssistantAnswers::HandRefusal() const { return shared.HandRefusal(); }
void AssistantAnswers::ClearHandRefusal() { shared.ClearHandRefusal(); }
// then receives nothing: the outcome is read afterwards, from PartInHand for the spec and from
// HandRefusal when that spec is empty.
void AssistantAnswers::AskPartSpec(const std::function<void()>& then) { shared.AskPartSpec(then); }
void AssistantAnswers::AskPartPreview(const std::function<void()>& then) { shared.AskPartPreview(then); }
// A reference to the window's own entry, as ShowPage takes its page by non-const reference.
// PinAssist also reads its back index, to leave the centre page before docking.
CentrePage& AssistantAnswers::AssistCentrePage() { return shared.AssistCentrePage(); }
// PlaceAssistPage takes a null holder as a reason to do nothing. A holder that is given must have
// a layout, because the page is added to it without a test.
QWidget* AssistantAnswers::AssistPageHolder() const { return shared.AssistPageHolder(); }
AssistFamily& AssistantAnswers::assistSide() { return shared.assistSide(); }
SpecEditor* AssistantAnswers::TheSpecEditor() const { return shared.TheSpecEditor(); }
void AssistantAnswers::ShowSpecEditor(bool show) { shared.ShowSpecEditor(show); }
void AssistantAnswers::ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) {
  shared.ShowBuildInPanels(record, mesh, spec);
}
void AssistantAnswers::NoteWhatIsOpen(const QString& path, const QString& whyNone) {
  shared.NoteWhatIsOpen(path, whyNone);
}
ProjectFamily& AssistantAnswers::project() { return shared.project(); }
// BuildAssistDock connects to ProjectLoaded on this object, so it must exist before the dock is
// built.
WindowEvents& AssistantAnswers::Events() { return shared.Events(); }
int AssistantAnswers::DocumentCount() const { return shared.DocumentCount(); }
QString AssistantAnswers::NewUntitledProject(QString& why) const { return shared.NewUntitledProject(why); }
bool AssistantAnswers::FolderIsASample(const QString& folder) const { return shared.FolderIsASample(folder); }
