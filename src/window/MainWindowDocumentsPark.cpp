// A document's window state parked in its record while another tab is in front, and
// put back when its tab returns: the viewport's contents, the model tree, the Details
// rows, the part session with its engine child, the last hand export, the info line's
// sentence, the centre page and the study result on screen. Home and the sketch dock
// that no sketch needs. The documents family says when; the window moves its own state.

#include "window/documents/ExportFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/menus/MenuBarFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/Workspaces.h"

#include "window/workbenches/CamFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/part/SubjectFamily.h"

#include "help/FirstRun.h"
#include "project/OutlinerPanel.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindowPartHistory.h"
#include "window/MainWindowTabFront.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

#include <utility>

namespace {

// Column 0 of a parked Details row: whether it was open. Apart from the Properties
// rows' own roles (SidebarTools.h), which stop at Qt::UserRole + 61.
constexpr int kDocumentsOpenRole = Qt::UserRole + 71;
constexpr int kDocumentsSpannedRole = Qt::UserRole + 72;

// A row out of its tree forgets whether it was open and whether it spanned the columns
// (a heading does, so that its words are not cut at the first column): the row keeps
// both, and gets them back.
void DocumentsKeepOpen(QTreeWidgetItem* row) {
  row->setData(0, kDocumentsOpenRole, row->isExpanded());
  row->setData(0, kDocumentsSpannedRole, row->isFirstColumnSpanned());
  for (int i = 0; i < row->childCount(); ++i) DocumentsKeepOpen(row->child(i));
}

void DocumentsOpenAgain(QTreeWidgetItem* row) {
  const QVariant open = row->data(0, kDocumentsOpenRole);
  const QVariant spanned = row->data(0, kDocumentsSpannedRole);
  row->setData(0, kDocumentsOpenRole, QVariant());
  row->setData(0, kDocumentsSpannedRole, QVariant());
  if (spanned.isValid()) row->setFirstColumnSpanned(spanned.toBool());
  if (open.isValid()) row->setExpanded(open.toBool());
  for (int i = 0; i < row->childCount(); ++i) DocumentsOpenAgain(row->child(i));
}

// The members that mirror the part in hand for the tool rows, the docks and the picks
// follow it whenever it is swapped.
void DocumentsMirrorHand(MainWindow& w) {
  w.partSpec = w.partInHand.spec;
  w.subshapes = w.partInHand.subshapes;
  w.partName = w.partInHand.name;
  w.handAt = w.partInHand.historyAt;
  w.handOf = w.partInHand.historyOf;
}

}  // namespace

void MainWindow::ParkWindowInto(OpenDocument& record) {
  OpenDocument* front = &record;

  // 1. The result on screen; the window keeps its own copies.
  const int slot = resultPanels().resultPanel ? resultPanels().resultPanel->SlotInFront() : -1;
  // A result the Part or Render workspace put away is still this document's result.
  const int putAway = workspacesSide().FieldPutAwayColumn();
  // One left out of date by an edit that moved the faces is no longer drawn, yet the summary
  // and the Results dock still speak of it: it is this document's result as well.
  const bool undrawn = viewport && !viewport->FieldShown() && putAway < 0 && !study().shownStudyKind.isEmpty();
  front->resultShown = viewport && (viewport->FieldShown() || putAway >= 0 || undrawn) && (slot == 0 || slot == 1);
  front->resultPutAwayColumn = front->resultShown ? putAway : -1;
  front->resultUndrawn = front->resultShown && undrawn;
  docs().frontResultUndrawn = false;
  workspacesSide().parkedFieldColumn = -1;
  // The field is checked against the part it was read on, this document's part: another
  // tab's read would find this part changed though nothing was edited.
  front->fieldSpecStamp = front->resultShown ? study().fieldSpecStamp : QByteArray();
  if (front->resultShown) {
    front->field = fieldRecord;
    front->fieldWhy = study().fieldReason;
    front->studyMesh = study().fieldMeshPath;
    front->fieldFile = study().fieldPath;
    front->resultWord = study().shownStudyKind;
    front->resultSlot = slot;
    front->resultReshow = resultPanels().resultPanel->SlotAgain(slot);
    front->resultRevision = resultPanels().resultPanel->SlotRevision(slot);
    front->stressSheet = study().stressSheetAgain;
    front->thermalSheet = study().thermalSheetAgain;
    front->stressRecord = study().stressRecordPath;
    front->thermalRecord = study().thermalRecordPath;
    front->recordOpenedLast = study().studyRecordOpenedLast;
  }

  // 2 - 4. The viewport, the model tree and the Details rows, leaving each empty; the
  // window does not react to the rows moving out.
  if (viewport) front->viewport = viewport->ParkDocument();
  if (auto* tree = qobject_cast<OutlinerPanel*>(ModelTree())) front->tree = tree->Park();
  if (details) {
    const bool guarded = fillingDetails;
    fillingDetails = true;
    for (int i = 0; i < details->topLevelItemCount(); ++i) DocumentsKeepOpen(details->topLevelItem(i));
    while (details->topLevelItemCount() > 0) front->detailsRows.append(details->takeTopLevelItem(0));
    fillingDetails = guarded;
  }

  // 5.
  front->whatIsOpen = openPath;
  front->engineSaid = lastMessage;
  if (centreStack) front->page = centreStack->currentIndex();
  front->workspace = workspacesSide().CurrentWorkspace();
  docs().parkedKind = front->kind;

  // 6. The part session goes on running for its parked part.
  front->sessionChild = session;
  session = nullptr;
  front->partSession = partInHand;
  partInHand = PartOnSession();
  DocumentsMirrorHand(*this);

  // 7.
  front->exportedStep = std::exchange(exporter().exportedStep, QString());
  front->exportedSpec = std::exchange(exporter().exportedSpec, QByteArray());
  front->exportedStamp = std::exchange(exporter().exportedStamp, QByteArray());

  // 8. Picks name the edges of the part that was in front; the parked viewport keeps
  // its own lights.
  pickedVertex = -1;
  selection().pickedEdge = -1;
  selection().pickedEdges.clear();
  measure().unnamedEdgeKind.clear();
  selection().edgeNotNamed.clear();

  // 9 - 10.
  lastMessage.clear();
  handChain().handRefusal.clear();
  openPath.clear();
  PutAwayIdleSketchTab();
  // A sketch finished on this part is the profile of this part's next extrusion only.
  front->keptProfile = std::exchange(sketch().keptProfile, QJsonObject());
  front->keptProfileName = std::exchange(sketch().keptProfileName, QString());
  front->keptProfileFile = std::exchange(sketch().keptProfileFile, QString());
  front->keptProfilePlace = std::exchange(sketch().keptProfilePlace, QString());
  front->keptProfileOnFace = std::exchange(sketch().keptProfileOnFace, false);
  sketch().NoteKeptProfile();
  // The scan went with its document, and its panel with it; the CAM job is its part's.
  scan().NoteScanPanel();
  cam().NoteCamPart(QString(), QStringLiteral("No solid part is open"));
}

void MainWindow::PutBackFrom(OpenDocument& record) {
  // Read before a study's opener may change the list of documents.
  const QString kind = record.kind;
  const QString leftIn = record.workspace;
  // 1 - 3.
  if (viewport && record.viewport) viewport->RestoreDocument(record.viewport);
  record.viewport.reset();
  if (auto* tree = qobject_cast<OutlinerPanel*>(ModelTree()); tree && record.tree) tree->Restore(record.tree);
  record.tree.reset();
  if (details) {
    const bool guarded = fillingDetails;
    fillingDetails = true;
    details->clear();
    details->addTopLevelItems(record.detailsRows);
    for (QTreeWidgetItem* row : std::as_const(record.detailsRows)) DocumentsOpenAgain(row);
    record.detailsRows.clear();
    fillingDetails = guarded;
  }

  // 4 - 5.
  session = record.sessionChild;
  record.sessionChild = nullptr;
  partInHand = record.partSession;
  record.partSession = PartOnSession();
  DocumentsMirrorHand(*this);
  exporter().exportedStep = record.exportedStep;
  exporter().exportedSpec = record.exportedSpec;
  exporter().exportedStamp = record.exportedStamp;
  lastMessage = record.engineSaid;

  sketch().keptProfile = std::exchange(record.keptProfile, QJsonObject());
  sketch().keptProfileName = std::exchange(record.keptProfileName, QString());
  sketch().keptProfileFile = std::exchange(record.keptProfileFile, QString());
  sketch().keptProfilePlace = std::exchange(record.keptProfilePlace, QString());
  sketch().keptProfileOnFace = std::exchange(record.keptProfileOnFace, false);
  sketch().NoteKeptProfile();

  // 6 - 7. Home, the viewport page and the first-run page are never brought back so.
  // A record's tab, brought back, says again why it holds no part to study.
  openNow().NoteWhatIsOpen(record.whatIsOpen, record.whatIsOpen.isEmpty() ? DocumentsFamily::NoPartIn(kind) : QString());
  pages().ShowStartPage(false);
  pages().ShowSectionSheet(false);
  PutAwayIdleSketchTab();
  if (centreStack && record.page > 1 && record.page != pages().firstRunPage.index && record.page < centreStack->count())
    centreStack->setCurrentIndex(record.page);

  // 8 - 9. The result comes back only with its field on the part, or with the column the
  // workspace put away, drawn again when the result's own workspace is next applied.
  const bool putAway = record.resultPutAwayColumn >= 0;
  if (record.resultShown && viewport && (viewport->FieldShown() || putAway || record.resultUndrawn) &&
      resultPanels().resultPanel) {
    fieldRecord = record.field;
    study().fieldReason = record.fieldWhy;
    study().fieldMeshPath = record.studyMesh;
    study().fieldPath = record.fieldFile;
    study().shownStudyKind = record.resultWord;
    study().fieldSpecStamp = record.fieldSpecStamp;
    resultPanels().resultPanel->Resume(record.resultSlot, record.resultReshow, record.resultRevision);
    // The report commands follow the result back onto the screen: it is the record they write.
    study().stressRecordPath = record.stressRecord;
    study().thermalRecordPath = record.thermalRecord;
    study().studyRecordOpenedLast = record.recordOpenedLast;
    study().NoteStudyReport();
    study().NoteResultContext();
    // Its sheet too: the tab in front before it emptied the Results dock.
    study().stressSheetAgain = std::exchange(record.stressSheet, nullptr);
    study().thermalSheetAgain = std::exchange(record.thermalSheet, nullptr);
    study().SheetsAgain();
    if (record.resultUndrawn) {
      // Nothing to draw: the summary and the sheets are all it has.
      docs().frontResultUndrawn = true;
    } else if (putAway) {
      workspacesSide().parkedFieldColumn = record.resultPutAwayColumn;
      // Brought back on its own workspace, it is drawn at once.
      if (workspacesSide().CurrentWorkspace() == study().shownStudyKind) workspacesSide().NoteStudyView();
    } else {
      // Left drawn on its own workspace, it comes back put away under a workspace that
      // shows the part itself, and put aside under the other study's workspace, as
      // arriving there would have put it.
      workspacesSide().PutAwayWhatThePartItselfHides();
      study().KeepEachStudyToItsWorkspace();
    }
    toolRows().NoteResultStrip();
  }
  record.resultShown = false;
  record.resultPutAwayColumn = -1;
  record.resultUndrawn = false;
  record.resultReshow = nullptr;
  record.stressSheet = nullptr;
  record.thermalSheet = nullptr;

  // 10. A study reopens its record file in its own tab. The opener may change the list
  // of documents: the record is not used after it.
  if (record.kind == QLatin1String("study")) {
    const QString path = record.path;
    docs().reopeningStudy = true;
    if (path.endsWith(QLatin1String(".cadthermal.json")))
      openers().OpenThermalRecordFile(path);
    else
      openers().OpenStudyRecordFile(path);
    docs().reopeningStudy = false;
  } else if (record.kind == QLatin1String("drawing")) {
    // The one drawing page shows the drawing of the tab in front.
    const QString path = record.path;
    docs().reopeningStudy = true;
    openers().OpenDrawingSheetRecordFile(path);
    docs().reopeningStudy = false;
  }

  // To or from a scan or a drawing, the tab comes back under the workspace it was left
  // in, once its part and result are back, so that a study's workspace draws its own
  // result again as arriving there does. Between two parts the workspace is the person's.
  Workspaces* spaces = workspacesSide().workspaces;
  const auto aLook = [](const QString& of) { return of == QLatin1String("scan") || of == QLatin1String("drawing"); };
  if ((aLook(docs().parkedKind) || aLook(kind)) && spaces && spaces->started && !leftIn.isEmpty() && spaces->current != leftIn)
    spaces->SwitchTo(leftIn);

  // A scan is drawn in the Part workspace's view, whose tab reads Scan over it; a study
  // workspace has no part of it to study, and would show an empty set-up.
  if (kind == QLatin1String("scan")) {
    const QString space = workspacesSide().CurrentWorkspace();
    if (spaces && (space == QLatin1String("Strength") || space == QLatin1String("Thermal")))
      spaces->SwitchTo(QStringLiteral("Model"));
  }
  // A drawing's sheet and its Drawing ribbon tab are the design workspace's, where a drawing
  // opens. One the project brought back as it opened was parked under the study or film
  // left in front, which shows another part's empty set-up in place of the sheet.
  if (kind == QLatin1String("drawing") && spaces && spaces->started &&
      workspacesSide().CurrentWorkspace() != QLatin1String("Model"))
    spaces->SwitchTo(QStringLiteral("Model"));
  // A record page the tab was left on is its workspace's: under another the view comes
  // back, as switching to that other workspace over the page would have brought it.
  workspacesSide().ShowTheWorkspacesOwnPage();

  // 11 - 12.
  if (voice().infoLine) {
    const QString part = viewport ? viewport->PartName() : QString();
    ShowOnInfoLine(!lastMessage.isEmpty() ? lastMessage : !part.isEmpty() ? part : QStringLiteral("nothing open"));
  }
  handChain().NoteKernelRow();
  toolRows().NoteToolRow();
  docs().NoteDocumentState();
  subject().NoteSubjectNow();
  RefreshStatus();
  FollowTheTabInFront(*this);
  // Undo and Redo are the document in front's.
  bar().RefreshEditMenu();
  projectLife().TakeUpTabInFront();
  // A part's tab brought forward on a study's workspace is given to that study as a file,
  // as arriving there would, when no file holds the part as it stands.
  exporter().ExportForStudyWhenNeeded();
}

void MainWindow::ShowHomePage() {
  // The first-run page stands for Home only while a first run opens in this window and
  // no project is open.
  if (!projectRoot.isEmpty() || pages().firstRunPage.index < 0 || !FirstRun::OpensHere())
    pages().ShowStartPage(true);
  else
    pages().ShowFirstRunPage(true);
  openNow().NoteWhatIsOpen(QString(), QStringLiteral("Home is in front: pick a document tab or open one"));
  handChain().NoteKernelRow();
  toolRows().NoteToolRow();
  subject().NoteSubjectNow();
  RefreshStatus();
  FollowTheTabInFront(*this);
  // Undo and Redo are the document in front's.
  bar().RefreshEditMenu();
}

namespace {

// The STEP file of the part in front, as its study panels study it: the one open, or
// while its tab still loads, the one its name stands for in its folder.
QString PartFileInFront(const OpenDocument* front, const QString& open) {
  if (!open.isEmpty()) return open;
  if (!front || front->name.isEmpty() ||
      (front->kind != QLatin1String("part") && front->kind != QLatin1String("part on the kernel")))
    return QString();
  const QFileInfo path(front->path);
  const QDir folder = path.isDir() ? QDir(path.absoluteFilePath()) : path.absoluteDir();
  return folder.filePath(front->name + QStringLiteral(".step"));
}

}  // namespace

void MainWindow::PutDownResultOfAnotherDocument() {
  if (viewport && viewport->FieldShown()) return;
  // The front document's own result, put away by the workspace only, is not another's.
  if (workspacesSide().FieldPutAwayColumn() >= 0) return;
  // Nor is the one it came back with, out of date and no longer drawn on its moved faces.
  if (docs().frontResultUndrawn && !study().shownStudyKind.isEmpty()) return;
  // A sheet that shows no record holds no one's result: the Results dock the person left
  // open, come back with the layout at a start, stays open over the part that opens.
  const bool sheetHoldsAResult = (pages().StudySheetShowing() && !study().stressRecordPath.isEmpty()) ||
                                 (pages().ThermalSheetShowing() && !study().thermalRecordPath.isEmpty());
  if (study().shownStudyKind.isEmpty() && !sheetHoldsAResult) return;
  const OpenDocument* front = docs().DocumentInFront();
  // Home is no part, so nothing in front is unsolved: the person is told where results are.
  if (!front)
    study().ForgetTheResult(QStringLiteral("No result open. Home is in front: pick a document tab or open one."));
  // A drawing in front is of a part that may well be solved: its results are the part's
  // tab's, not missing.
  else if (front->kind == QLatin1String("drawing"))
    study().ForgetTheResult(
        QStringLiteral("No result open: %1 is a drawing; its part's results show on the part's own tab.")
            .arg(front->title));
  else if (const QString saved = study().SavedResultsSaid(PartFileInFront(front, openPath)); !saved.isEmpty())
    // A part whose saved result its study panel has not read back yet, as after the
    // project is opened again, is solved: it is not called unsolved.
    study().ForgetTheResult(saved);
  else
    study().ForgetTheResult(
        QStringLiteral("No result open. The part in front has not been solved; solve a study on it to see one."));
}

void MainWindow::PutAwayIdleSketchTab() {
  if (sketch().sketchDock && !sketch().SketchOpen()) sketch().sketchDock->hide();
}

bool MainWindow::HandUnwritten() const {
  const PartOnSession& hand = partInHand;
  if (!session || !session->alive || hand.spec.isEmpty()) return false;
  // A STEP file that holds the part as it stands (its last export, or the file it was
  // opened from while unedited) leaves nothing to write.
  if (!exporter().HandFileNow().isEmpty()) return false;
  // A part drawn in the window that no file holds yet: the project can point at it only
  // once it is written. An empty part with no solid is not yet work to write.
  const bool noSolid = hand.spec.value(QLatin1String("solid")).toObject().isEmpty();
  if (runs().HandSpecFile().isEmpty() && !hand.exported && !noSolid) return true;
  // An empty part opened from its spec loaded nothing its file holds: it is that file's
  // until its first body, which no file holds until Save writes it (a preview, a Cancel or
  // an Undo of that body leaves the file as it was).
  if (noSolid && hand.loadedBytes.isEmpty()) return false;
  // Rolled back, the session holds only the steps up to the marker; the file holds them all.
  if (timeline().roll.rolledBack)
    return HandChainFamily::SpecBytes(timeline().WholeSpecInHand()) != hand.loadedBytes;
  return HandChainFamily::SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source) != hand.loadedBytes;
}
