#include "window/part/SubjectFamily.h"
#include "window/part/SubjectContext.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include "assist/SlmState.h"
#include "commands/SubjectFacts.h"
#include "commands/ToolRow.h"
#include "common/FieldRecord.h"
#include "engine/EngineSession.h"
#include "projectfiles/Project.h"
#include "sketch/SketchPanel.h"
#include "sheets/ThermalSheet.h"
#include "studies/StudySheet.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// What the window shows now, gathered for the tool row and the assistant, and the
// subject worked out from it, announced once per change.

SubjectFamily::SubjectFamily(SubjectContext& window) : window(window) {}

SubjectFacts SubjectFamily::SubjectFactsNow() const {
  ViewportWidget* viewport = window.Viewport();
  StudyFamily& study = window.study();
  SketchFamily& sketch = window.sketch();
  SubjectFacts facts;
  facts.workspace = window.CurrentWorkspace();
  facts.sketchOpen = sketch.SketchOpen();
  if (facts.sketchOpen && viewport) {
    facts.sketchPicked = qint32(viewport->SketchPicksNow().size());
    if (sketch.sketchPanel) facts.sketchName = sketch.sketchPanel->WantedName();
  }
  // A panel not made yet runs nothing.
  facts.strengthRunning = study.studyPanel.Made() && study.studyPanel.Made()->SolveRunning();
  facts.thermalRunning = study.thermalPanel.Made() && study.thermalPanel.Made()->SolveRunning();
  // A results page counts only while it holds a result, not a refusal or the empty page.
  if (window.StudySheetShowing() && study.studySheet && study.studySheet->HoldsResult()) {
    facts.resultShown = true;
    facts.resultStudy = QStringLiteral("Strength");
  } else if (window.ThermalSheetShowing() && study.thermalSheet && study.thermalSheet->recordShown) {
    facts.resultShown = true;
    facts.resultStudy = QStringLiteral("Thermal");
  } else if (const FieldColumn* shown = viewport ? viewport->FieldShown() : nullptr) {
    facts.resultShown = true;
    facts.resultStudy = shown->name.startsWith(QLatin1String("temperature")) ? QStringLiteral("Thermal")
                                                                            : QStringLiteral("Strength");
  }
  // A drawing's sheet in front is worked on as a sheet, whichever study workspace and
  // result its part left applied: a study's subject would take the sheet's tools off the
  // row.
  if (window.DrawingShowing()) {
    facts.workspace = QStringLiteral("Drawing");
    facts.strengthRunning = facts.thermalRunning = facts.resultShown = false;
    facts.resultStudy.clear();
  }
  facts.pickedSinceResult = facts.resultShown && window.PickMarkNow() != study.fieldPickMark;
  if (viewport) {
    facts.partCount = qint32(viewport->Parts().size());
    facts.partName = viewport->PartName();
  }
  // The body in hand: the one the last add request placed, else the part's first body,
  // for as long as the part session lives.
  if (const EngineSession* session = window.Session(); session && session->alive) {
    facts.bodyAddress = window.PartInHand().nodeAddress;
    // A part with no feature draws nothing, yet it is the part open on the session.
    if (facts.partCount == 0) facts.partName = window.PartInHand().name;
  }
  const QList<PartSubshape>& subshapes = window.Subshapes();
  if (const int picked = window.PickedEdge(); picked >= 1) {
    facts.edge = picked;
    if (const PartSubshape* edge = EdgeByIndex(subshapes, picked)) facts.edgeToken = edge->token;
  }
  facts.face = viewport ? viewport->LitFace() : -1;
  // A face measured is not a face chosen for a tool: the part's tools stay as they were.
  if (window.FaceLitForMeasure(facts.face)) facts.face = -1;
  if (facts.face >= 1) facts.faceToken = TokenOfFace(subshapes, facts.face);
  if (const ScanDoc* scan = viewport ? viewport->ScanDocNow() : nullptr; scan && !scan->mesh.vertices.empty()) {
    facts.scanShown = true;
    facts.scanName = scan->name;
  }
  return facts;
}

void SubjectFamily::NoteSubjectNow() {
  window.timeline().NoteTimeline();
  const Subject next = ResolveSubject(SubjectFactsNow());
  // Behind a page in the middle the row stands hidden: one not made yet waits, and
  // follows the subject as it is made.
  const bool middle = window.AssistShowing() || window.OnHomePage();
  if (ToolRow* row = middle ? window.ToolRowMade() : window.TheToolRow()) {
    // A drawing's sheet takes the row whatever workspace is applied: the part's
    // modelling tools do nothing on a sheet.
    const QString space = window.DrawingShowing() ? QStringLiteral("Drawing") : window.CurrentWorkspace();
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

void SubjectFamily::NoteSubject(const QString& address, const QString& kind) {
  SlmState* slm = window.Slm();
  if (!slm) return;
  if (address.isEmpty()) {
    slm->ClearSubject();
    return;
  }
  SlmSubject subject;
  subject.address = address;
  subject.kind = kind;
  subject.rowName = SubjectRowNameOf(window.ModelTree(), address);
  const Project& workingSet = window.WorkingSet();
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

void SubjectFamily::RefreshSubject() {
  SlmState* slm = window.Slm();
  QTreeWidget* tree = window.ModelTree();
  if (!slm || !tree || !tree->currentItem()) return;
  const QString kind = slm->HasSubject() ? slm->SubjectNow().kind : QString();
  NoteSubject(tree->currentItem()->text(0), kind.isEmpty() ? QStringLiteral("the outliner") : kind);
}
