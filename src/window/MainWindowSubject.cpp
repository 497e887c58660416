#include "window/MainWindow.h"
#include "window/PagesFamily.h"
#include "window/SelectionFamily.h"
#include "window/ToolRowsFamily.h"
#include "window/ProjectFamily.h"
#include "window/StudyFamily.h"
#include "window/SketchFamily.h"
#include "window/TimelineFamily.h"
#include "window/WorkspacesFamily.h"

#include "assist/SlmState.h"
#include "commands/SubjectFacts.h"
#include "commands/ToolRow.h"
#include "common/FieldRecord.h"
#include "engine/EngineSession.h"
#include "sketch/SketchPanel.h"
#include "sheets/ThermalSheet.h"
#include "studies/StudySheet.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// What the window shows now, gathered for the tool row and the assistant, and the
// subject worked out from it, announced once per change.

SubjectFacts MainWindow::SubjectFactsNow() const {
  SubjectFacts facts;
  facts.workspace = workspacesSide().CurrentWorkspace();
  facts.sketchOpen = sketch().SketchOpen();
  if (facts.sketchOpen && viewport) {
    facts.sketchPicked = qint32(viewport->SketchPicksNow().size());
    if (sketch().sketchPanel) facts.sketchName = sketch().sketchPanel->WantedName();
  }
  // A panel not made yet runs nothing.
  facts.strengthRunning = study().studyPanel.Made() && study().studyPanel.Made()->SolveRunning();
  facts.thermalRunning = study().thermalPanel.Made() && study().thermalPanel.Made()->SolveRunning();
  // A results page counts only while it holds a result, not a refusal or the empty page.
  if (pages().StudySheetShowing() && study().studySheet && study().studySheet->HoldsResult()) {
    facts.resultShown = true;
    facts.resultStudy = QStringLiteral("Strength");
  } else if (pages().ThermalSheetShowing() && study().thermalSheet && study().thermalSheet->recordShown) {
    facts.resultShown = true;
    facts.resultStudy = QStringLiteral("Thermal");
  } else if (const FieldColumn* shown = viewport ? viewport->FieldShown() : nullptr) {
    facts.resultShown = true;
    facts.resultStudy = shown->name.startsWith(QLatin1String("temperature")) ? QStringLiteral("Thermal")
                                                                            : QStringLiteral("Strength");
  }
  facts.pickedSinceResult = facts.resultShown && selection().PickMarkNow() != study().fieldPickMark;
  if (viewport) {
    facts.partCount = qint32(viewport->Parts().size());
    facts.partName = viewport->PartName();
  }
  // The body in hand: the one the last add request placed, else the part's first body,
  // for as long as the part session lives.
  if (session && session->alive) facts.bodyAddress = partInHand.nodeAddress;
  if (selection().pickedEdge >= 1) {
    facts.edge = selection().pickedEdge;
    if (const PartSubshape* edge = EdgeByIndex(subshapes, selection().pickedEdge))
      facts.edgeToken = edge->token;
  }
  facts.face = viewport ? viewport->LitFace() : -1;
  if (facts.face >= 1) facts.faceToken = TokenOfFace(subshapes, facts.face);
  if (const ScanDoc* scan = viewport ? viewport->ScanDocNow() : nullptr; scan && !scan->mesh.vertices.empty()) {
    facts.scanShown = true;
    facts.scanName = scan->name;
  }
  return facts;
}

Subject ResolveSubject(const MainWindow& window) { return ResolveSubject(window.SubjectFactsNow()); }

void MainWindow::NoteSubjectNow() {
  timeline().NoteTimeline();
  const Subject next = ResolveSubject(*this);
  // Behind a page in the middle the row stands hidden: one not made yet waits, and
  // follows the subject as it is made.
  const bool middle = pages().AssistShowing() || pages().OnHomePage();
  if (ToolRow* row = middle ? toolRows().toolRow.Made() : toolRows().toolRow.Get()) {
    const QString space = workspacesSide().CurrentWorkspace();
    row->Follow(middle, space == QLatin1String("Assist") ? QStringLiteral("Model") : space, next);
  }
  if (subjectNoted && next == subjectNow) return;
  subjectNow = next;
  subjectNoted = true;
  emit SubjectChanged(subjectNow);
}

namespace {

// The row name kept under role 263 beside the first row, searched through the whole
// tree, whose first column reads exactly address.
QString SubjectRowNameOf(const QTreeWidget* tree, const QString& address) {
  if (!tree) return QString();
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
    if ((*it)->text(0) == address) return (*it)->data(1, Qt::UserRole + 7).toString();
  }
  return QString();
}

}  // namespace

void MainWindow::NoteSubject(const QString& address, const QString& kind) {
  if (!slm) return;
  if (address.isEmpty()) {
    slm->ClearSubject();
    return;
  }
  SlmSubject subject;
  subject.address = address;
  subject.kind = kind;
  subject.rowName = SubjectRowNameOf(ModelTree(), address);
  const ProjectItem* item = nullptr;
  for (const ProjectItem& each : project().workingSet.items)
    if (each.name == address) item = &each;
  if (item) {
    subject.itemKind = item->kind;
  } else if (!project().workingSet.open.isEmpty()) {
    item = project().workingSet.Find(project().workingSet.open);
  }
  if (item) {
    if (!item->record.isEmpty()) subject.record = project().workingSet.Resolve(item->record);
    subject.producedBy = item->producedBy;
    subject.engine = item->engine;
  }
  slm->SetSubject(subject);
}

void MainWindow::RefreshSubject() {
  QTreeWidget* tree = ModelTree();
  if (!slm || !tree || !tree->currentItem()) return;
  const QString kind = slm->HasSubject() ? slm->SubjectNow().kind : QString();
  NoteSubject(tree->currentItem()->text(0), kind.isEmpty() ? QStringLiteral("the outliner") : kind);
}
