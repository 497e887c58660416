#include "window/workbenches/StudyFamily.h"

#include "sheets/ThermalSheet.h"
#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudySheet.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/Workspaces.h"
#include "window/workbenches/StudyContext.h"

#include <utility>

// Each study's result stays on its own workspace: a stress field is never left drawn on
// the Thermal workspace nor a temperature field on the Strength one. The other study's
// result is put aside on arrival and brought back when its own workspace is next applied.

namespace {

// The word a study's result goes by in the panel's sentence.
QString StudyWorkspaceWord(bool strength) {
  return strength ? QStringLiteral("stress") : QStringLiteral("heat");
}

}  // namespace

void StudyFamily::KeepEachStudyToItsWorkspace() {
  const QString own = Workspace();
  const QString strengthName = QStringLiteral("Strength");
  const QString thermalName = QStringLiteral("Thermal");
  if (own != strengthName && own != thermalName) {
    // A study's mesh or solve line is its workspace's: the Model, CAM or Render workspace
    // does not go on showing it, and the study's own workspace puts its solve line back.
    QString& last = window.LastMessage();
    if (!last.isEmpty() && (last == meshLineSaid || last == stressLineSaid || last == thermalLineSaid)) {
      lineSetAside = std::exchange(last, QString());
      window.ShowOnInfoLine(QString());
    }
    NoteOutOfDateLine();
    return;
  }
  studyArrivedAt = own;
  const bool onStrength = own == strengthName;
  const QString other = onStrength ? thermalName : strengthName;
  ParkedStudy& ownKept = onStrength ? parkedStrength : parkedThermal;
  ParkedStudy& otherKept = onStrength ? parkedThermal : parkedStrength;

  ViewportWidget* viewport = window.Viewport();
  FieldRecord& fieldRecord = window.ShownField();
  int& fieldColumnShown = window.ShownFieldColumn();

  const QString otherKeptThere = QStringLiteral("no %1 result open here: the %2 answer is kept on the %3 workspace")
                                     .arg(StudyWorkspaceWord(onStrength), StudyWorkspaceWord(!onStrength),
                                          Workspaces::ShownName(other));

  // The other study's result goes aside: drawn, on its page, or only on the summary (a
  // part edit took its field off and left it there, out of date), it comes back when its
  // own workspace is next applied.
  // A field the Part or Render workspace put away on the way here is drawn all the same
  // as far as its study is concerned: left out, the thermal result read here next took
  // its place, and the stress workspace came back listing a result it no longer drew.
  const int otherPutAway = shownStudyKind == other ? window.FieldPutAwayColumn() : -1;
  const bool otherField = viewport && (viewport->FieldShown() || otherPutAway >= 0) && shownStudyKind == other;
  ResultPanel* summary = window.TheResultPanel();
  const int otherSlot = onStrength ? 1 : 0;
  // The other study's page holds its answer while its record, its field or its summary is
  // on show: with none of them it holds nobody's, as when the Results dock is put back
  // open on arrival with that page still on top after the project it was of has gone.
  const bool otherSheet = SheetShowing(onStrength ? thermalSheetPage : studySheetPage) &&
                          (!(onStrength ? thermalRecordPath : stressRecordPath).isEmpty() || shownStudyKind == other ||
                           (summary && summary->SlotInFront() == otherSlot));
  const bool otherSummary = summary && summary->SlotInFront() == (onStrength ? 1 : 0) && summary->SlotAgain(onStrength ? 1 : 0);
  if (otherField || otherSheet || otherSummary) {
    otherKept.parked = true;
    otherKept.fieldShown = otherField;
    otherKept.sheetShown = otherSheet;
    otherKept.field = fieldRecord;
    otherKept.column = otherPutAway >= 0 ? otherPutAway : viewport ? viewport->column : -1;
    otherKept.fieldPath = fieldPath;
    otherKept.fieldWhy = fieldReason;
    // One already off its part's present shape stays as it stands, out of date, whatever
    // the part does meanwhile: the summary said so when it went aside.
    otherKept.specBytes = otherField || otherSheet ? fieldSpecStamp : QByteArray();
    if (otherField) {
      viewport->HideField();
      if (otherPutAway >= 0) window.PutTheFieldAway(-1);
      fieldRecord = FieldRecord();
      fieldReason.clear();
      fieldPath.clear();
      fieldColumnShown = -1;
      shownStudyKind.clear();
    }
    if (otherSheet) {
      if (onStrength) {
        ShowThermalSheet(false);
      } else {
        ShowStudySheet(false);
      }
    }
    // Left only on the summary, it gives way to this study's own last result at once:
    // nothing below brings that back for a result that was never put aside.
    if (summary && (otherField || otherSheet || !summary->ShowAgain(own))) summary->ShowNothing(otherKeptThere);
  }

  // A solver mesh is its study's too: the other study's goes aside with its result.
  if (viewport && meshStudyKind == other && !viewport->SolverMeshLines().empty()) {
    otherKept.meshShown = true;
    otherKept.meshOfResult = meshOfResult;
    viewport->HideSolverMesh();
  }
  // So is the line the other study's mesh left on the info line.
  if (meshLineKind == other && !meshLineSaid.isEmpty() && window.LastMessage() == meshLineSaid) {
    window.LastMessage().clear();
    meshLineSaid.clear();
    meshLineKind.clear();
  }
  // And the line its solve left there: this study's own last line takes its place.
  const QString& otherLine = onStrength ? thermalLineSaid : stressLineSaid;
  const QString& ownLine = onStrength ? stressLineSaid : thermalLineSaid;
  if (!otherLine.isEmpty() && window.LastMessage() == otherLine) {
    window.LastMessage() = onStrength ? stressLineSaid : thermalLineSaid;
    window.ShowOnInfoLine(window.LastMessage());
  }
  // A line set aside outside the study workspaces comes back, as this study's own when
  // it was the other study's, unless something has been said since.
  if (window.LastMessage().isEmpty() && !lineSetAside.isEmpty()) {
    const bool others = lineSetAside == otherLine || (lineSetAside == meshLineSaid && meshLineKind == other);
    window.LastMessage() = others ? ownLine : lineSetAside;
    if (!window.LastMessage().isEmpty()) window.ShowOnInfoLine(window.LastMessage());
  }
  lineSetAside.clear();
  const bool ownMesh = ownKept.meshShown;
  const bool ownMeshOfResult = ownKept.meshOfResult;
  const QString ownMeshSaid = ownKept.meshSaid;
  ownKept.meshShown = false;
  ownKept.meshOfResult = false;
  ownKept.meshSaid.clear();

  // This workspace's own result comes back, unless it is on show already.
  const bool ownDrawn = viewport && viewport->FieldShown() && shownStudyKind == own;
  if (!ownDrawn && ownKept.parked) {
    if (ownKept.fieldShown && viewport) {
      fieldRecord = ownKept.field;
      fieldReason = ownKept.fieldWhy;
      fieldPath = ownKept.fieldPath;
      fieldSpecStamp = ownKept.specBytes;
      shownStudyKind = own;
      const int column = ownKept.column < 0 ? 0 : ownKept.column;
      QString refused;
      if (viewport->ShowField(fieldRecord, column, refused)) {
        fieldColumnShown = column;
      } else {
        window.SayEngine(refused, true);
      }
    }
    if (ownKept.sheetShown) {
      if (onStrength) {
        ShowStudySheet(true);
      } else {
        ShowThermalSheet(true);
      }
    }
    if (ResultPanel* resultPanel = window.TheResultPanel()) resultPanel->ShowAgain(own);
    ownKept = ParkedStudy();
  }
  // The summary heads the workspace whatever is drawn: the other study's result, left
  // there with no field or sheet of its own to put aside (a part edit took its field
  // off, or the kept result went with the older part), would stand over this study's
  // panel.
  if (ResultPanel* resultPanel = window.TheResultPanel();
      resultPanel && resultPanel->SlotInFront() == (onStrength ? 1 : 0) && !resultPanel->ShowAgain(own))
    resultPanel->ShowNothing(otherKeptThere);

  // This study's mesh comes back as it stands now: a panel's mesh that no longer fits
  // its part or its element size stays off, as it would have gone had it stayed.
  if (ownMesh && viewport && viewport->SolverMeshLines().empty()) {
    FieldRecord mesh;
    if (ownMeshOfResult) {
      if (shownStudyKind == own) mesh = fieldRecord;
    } else if (onStrength) {
      if (studyPanel) mesh = studyPanel->MeshDrawn();
    } else if (thermalPanel) {
      mesh = thermalPanel->MeshDrawn();
    }
    if (mesh.read) {
      viewport->ShowSolverMesh(mesh);
      meshStudyKind = own;
      meshOfResult = ownMeshOfResult;
      if (!ownMeshSaid.isEmpty()) SayMeshLine(own, ownMeshSaid);
    }
  }

  NoteResultContext();
  // A study's word that its result is stale, said while the other study was in front,
  // gives way to this study's own state.
  NoteOutOfDateLine();
  window.NoteResultStrip();
  window.NoteToolRow();
  NoteStudyReport();
}

void StudyFamily::ResultsDockFollowsWorkspace() {
  RecordDock* dock = window.ResultsDock();
  const QString own = Workspace();
  const int page = own == QLatin1String("Strength") ? studySheetPage
                   : own == QLatin1String("Thermal") ? thermalSheetPage
                                                      : -1;
  if (!dock || page < 0) return;
  // The layout put back holds the dock open or closed, but not which page it had on top,
  // and the other study's result put aside may have closed it: how the person left this
  // workspace decides. A workspace never left yet keeps what stands.
  const auto left = resultsOpenWhenLeft.constFind(own);
  const bool open = left != resultsOpenWhenLeft.constEnd() ? *left : !dock->isHidden();
  if (!open) {
    if (!dock->isHidden()) dock->hide();
    return;
  }
  if (!dock->isHidden() && dock->CurrentPage() == page) return;
  dock->ShowPage(page);
  if (own == QLatin1String("Strength")) {
    if (studySheet) studySheet->ShowFromTop();
  } else if (thermalSheet) {
    thermalSheet->ShowFromTop();
  }
  window.NoteSubjectNow();
}

void StudyFamily::KeepANewResultToItsWorkspace() {
  const Workspaces* spaces = window.TheWorkspaces();
  if (spaces && spaces->started) KeepEachStudyToItsWorkspace();
}

void StudyFamily::ForgetKeptStudiesOffTheSpec() {
  const QJsonObject& spec = window.PartInHand().spec;
  if (spec.isEmpty()) return;
  for (ParkedStudy* kept : {&parkedStrength, &parkedThermal}) {
    const QString kind = kept == &parkedStrength ? QStringLiteral("Strength") : QStringLiteral("Thermal");
    if (kept->parked && !kept->specBytes.isEmpty() && kept->specBytes != FieldStampOf(spec, kind)) *kept = ParkedStudy();
  }
}

void StudyFamily::ForgetKeptStudies() {
  parkedStrength = ParkedStudy();
  parkedThermal = ParkedStudy();
  // The summary's own hold on the last result of each kind goes too: kept, a heat result
  // of the project left was named over the next project's stress study as "kept on the
  // Thermal workspace", and brought back there over a part that has no thermal study.
  // So do the summary's lines that outlast a show: the video of the project left was
  // read under the next project's part as if made of it.
  if (ResultPanel* summary = window.TheResultPanel()) summary->ForgetTheProject();
}
