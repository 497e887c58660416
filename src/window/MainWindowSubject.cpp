#include "window/MainWindow.h"

#include "assist/SlmState.h"
#include "commands/SubjectFacts.h"
#include "commands/ToolRow.h"
#include "common/FieldRecord.h"
#include "sketch/SketchPanel.h"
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
  facts.workspace = CurrentWorkspace();
  // An open scan is read from the scan workbench; until it joins the window it reads as
  // none.
  facts.sketchOpen = SketchOpen();
  if (facts.sketchOpen && viewport) {
    facts.sketchEntitiesPicked = int(viewport->SketchPicksNow().size());
    if (sketchPanel) facts.sketchName = sketchPanel->WantedName();
  }
  facts.stressRunning = studyPanel && studyPanel->SolveRunning();
  facts.thermalRunning = thermalPanel && thermalPanel->SolveRunning();
  // A results page counts only while it holds a result, not a refusal or the empty page.
  if (StudySheetShowing() && studySheet && studySheet->HoldsResult()) {
    facts.resultShown = true;
    facts.resultKind = QStringLiteral("Strength");
  } else if (ThermalSheetShowing() && thermalSheet && thermalSheet->HoldsResult()) {
    facts.resultShown = true;
    facts.resultKind = QStringLiteral("Thermal");
  } else if (const FieldColumn* shown = viewport ? viewport->FieldShown() : nullptr) {
    facts.resultShown = true;
    facts.resultKind = shown->name.startsWith(QLatin1String("temperature")) ? QStringLiteral("Thermal")
                                                                           : QStringLiteral("Strength");
  }
  facts.pickedSinceResult = facts.resultShown && PickMarkNow() != fieldPickMark;
  if (viewport) {
    facts.partsInView = int(viewport->Parts().size());
    facts.partName = viewport->PartName();
  }
  facts.specNode = heldNode.isEmpty() ? partInHand.nodeAddress : heldNode;
  if (pickedEdge >= 1) {
    facts.pickedEdge = pickedEdge;
    if (const PartSubshape* edge = EdgeByIndex(subshapes, pickedEdge)) facts.edgeToken = edge->token;
  }
  facts.pickedFace = viewport ? viewport->LitFace() : -1;
  if (facts.pickedFace >= 1) facts.faceToken = TokenOfFace(subshapes, facts.pickedFace);
  return facts;
}

void MainWindow::NoteSubjectNow() {
  NoteTimeline();
  const Subject next = ResolveSubject(SubjectFactsNow());
  if (toolRow) {
    const QString space = CurrentWorkspace();
    toolRow->Follow(AssistShowing() || OnHomePage(),
                    space == QLatin1String("Assist") ? QStringLiteral("Model") : space, next);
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
  for (const ProjectItem& each : workingSet.items)
    if (each.name == address) item = &each;
  if (item) {
    subject.itemKind = item->kind;
  } else if (!workingSet.open.isEmpty()) {
    item = workingSet.Find(workingSet.open);
  }
  if (item) {
    if (!item->record.isEmpty()) subject.record = workingSet.Resolve(item->record);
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
