// The chat dock's questions answered from the window's members. The dock is the
// window's child and owns this answer, so the window outlives every question.

#include "window/assistant/AssistChatWindowAnswer.h"
#include "window/documents/DocumentsFamily.h"

#include "assist/AssistPage.h"
#include "assistrecords/ChatReaders.h"
#include "forms/TimelineStrip.h"
#include "studies/StudyPanel.h"
#include "window/assistant/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

// Hands the assistant chat a narrow view of the main window: signals are forwarded as the chat's
// own, and questions are read from the window's members and families at the moment they are asked.
// Nothing is cached here, so two calls may differ once the part, project or workspace has changed
// between them. Most calls only read, but some act on the window, by unpinning the page, opening
// an empty part, switching workspace or writing the part's file.
AssistChatWindowAnswer::AssistChatWindowAnswer(MainWindow& window) : window(window) {
  connect(&window, &MainWindow::ProjectLoaded, this, &AssistChatWindow::ProjectLoaded);
  // The lookup happens once, so the workspace signals are followed only if the Workspaces object
  // is already under the window when this is built.
  if (auto* spaces = window.findChild<Workspaces*>()) {
    connect(spaces, &Workspaces::Changed, this, &AssistChatWindow::WorkspaceChanged);
    connect(spaces, &Workspaces::AboutToKeep, this, &AssistChatWindow::LayoutAboutToKeep);
  }
}

QMainWindow& AssistChatWindowAnswer::Host() { return window; }

QMenu* AssistChatWindowAnswer::ViewMenu() const { return window.readouts().MenuNamed(QStringLiteral("View")); }

bool AssistChatWindowAnswer::InAssistWorkspace() const {
  const Workspaces* spaces = window.findChild<Workspaces*>();
  // Without a Workspaces object the answer is false, not an error. The name is matched exactly,
  // case included.
  return spaces && spaces->current == QLatin1String("Assist");
}

AssistPage* AssistChatWindowAnswer::Page() { return window.projectLife().TheAssistPage(); }

void AssistChatWindowAnswer::WirePage(std::function<void(AssistPage*)> wire) { window.assistSide().assistLater.Wire(std::move(wire)); }

QString AssistChatWindowAnswer::PageFolder() const { return window.assistSide().assistLater.Folder(); }

void AssistChatWindowAnswer::UnpinPage() {
  // The check leaves a page that is not pinned where it is, so calling this twice does nothing the
  // second time.
  if (window.assistSide().assistPinned) window.assistSide().PinAssist(false);
}

QString AssistChatWindowAnswer::PartFile() {
  // A page not made yet would ask the window for the part all the same.
  if (const AssistPage* page = window.assistSide().assistLater.page.Made()) return page->PartFile();
  // This writes the file anew on each call, which is why the method is not const. The path comes
  // back empty when the session is not alive, the spec is empty, the subshapes are not listed or
  // the scratch file cannot be written.
  return window.assistSide().assistLater.page.Available() ? window.assistSide().WriteAssistPart() : QString();
}

QString AssistChatWindowAnswer::FrontDocumentPath() const { return window.docs().FrontDocumentPath(); }

QString AssistChatWindowAnswer::ProjectRoot() const { return window.projectRoot; }

SlmState* AssistChatWindowAnswer::Slm() const { return window.slm; }

QTreeWidget* AssistChatWindowAnswer::ModelTree() const { return window.outliner; }

History* AssistChatWindowAnswer::UndoHistory() const { return window.history; }

ModelHand* AssistChatWindowAnswer::Hand() const { return window.hand; }

const TimelineStrip* AssistChatWindowAnswer::Timeline() const { return window.timeline().strip.data(); }

QString AssistChatWindowAnswer::InfoLine() const { return window.voice().StatusInfoSaid(); }

QString AssistChatWindowAnswer::LastSaid() const { return window.lastMessage; }

// Both halves are needed, as a session can be there with no named part. Whether the session is
// still alive is not asked, so PartFile may be empty while this is true.
bool AssistChatWindowAnswer::HoldsPart() const { return window.session && !window.partInHand.name.isEmpty(); }

QJsonObject AssistChatWindowAnswer::PartSpec() const { return window.partInHand.spec; }

QList<ChatRules::EdgeRow> AssistChatWindowAnswer::EdgesInHand() const {
  QList<ChatRules::EdgeRow> edges;
  for (const PartSubshape& subshape : window.partInHand.subshapes) {
    // Other kinds are skipped and the order is kept: edge, face, edge gives two rows, the first
    // and third subshapes.
    if (subshape.kind != QLatin1String("edge")) continue;
    ChatRules::EdgeRow edge;
    edge.token = subshape.token;
    edge.geometry = subshape.geometry;
    edge.centreMm = subshape.centreMm;
    edge.sizeMm = subshape.sizeMm;
    edges.append(edge);
  }
  return edges;
}

// Each face keeps the index its subshape carries, not its place in this list: a face with index 7
// that is found first is still 7.
QList<AssistChatWindow::Face> AssistChatWindowAnswer::FacesInHand() const {
  QList<Face> faces;
  for (const PartSubshape& subshape : window.partInHand.subshapes)
    if (subshape.kind == QLatin1String("face")) faces.append(Face{subshape.token, subshape.index});
  return faces;
}

void AssistChatWindowAnswer::OpenEmptyPart(const QString& folder, const QString& name) {
  window.partSession().OpenEmptySession(folder, name);
}

void AssistChatWindowAnswer::ShowModelWorkspace() {
  window.workspacesSide().SetWorkspace(QStringLiteral("Model"));
}

StudyPanel* AssistChatWindowAnswer::StrengthPanel() {
  // Reaching the window's own panel makes it; a panel set from outside may be gone.
  StudyPanel* panel = window.study().studyPanel;
  // The search below the window may also find nothing, so callers must be ready for null.
  return panel ? panel : window.findChild<StudyPanel*>();
}

QString AssistChatWindowAnswer::StressRecordPath() const { return window.study().stressRecordPath; }
