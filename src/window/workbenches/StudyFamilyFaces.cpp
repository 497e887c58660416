/*
 * Turns the faces picked in the viewport into supports, loads or heat roles of a study. A request
 * first passes a check that yields a reason for refusal, where an empty reason means go ahead. The
 * picked numbers are then matched against the window's subshapes and copied out. The matching
 * workspace is brought to the front and the part is exported. The panel receives the faces in the
 * export's callback, so a refusal at that stage is said by the window and not returned to the
 * caller. A stress study whose part is being rebuilt skips the export and hands its faces over at
 * once.
 */
#include "window/workbenches/StudyFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "partfacts/FaceWords.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "partfacts/PartSession.h"
#include "window/PartOnSession.h"
#include "window/workbenches/StudyFaceDoors.h"
#include "window/workbenches/StudyContext.h"
#include "window/Workspaces.h"

#include <array>

// The window's side of giving picked faces a study role: the face doors, the picked
// faces as the doors and the tool row name them, and the adding itself.

namespace {

// Gathers the facts both studies share. The caller still has to fill in panel, panelMissing,
// solveRunning and noFaceReason before passing the result to FaceDoorSaid.
FaceDoorFacts StudyDoorFactsOf(const QString& locate, const EngineSession* session, bool exporting,
                               int picked, const QList<PartSubshape>& subshapes) {
  FaceDoorFacts facts;
  facts.engineFound = !locate.isEmpty();
  facts.sessionAlive = session && session->alive;
  // The reason is copied only from a session that exists and has ended. With no session at all,
  // sessionAlive is false and sessionEnded keeps its default.
  if (session && !session->alive) facts.sessionEnded = session->reason;
  facts.exportRunning = exporting;
  facts.pickedFace = picked;
  // Face numbers count from 1, and the callers pass -1 when there is no viewport, so no token is
  // looked up for such a value.
  if (picked >= 1) facts.faceToken = TokenOfFace(subshapes, picked);
  return facts;
}

}  // namespace

// An empty answer lets the task go ahead, and AddPickedFacesToStudy relies on that. Only the lit
// face is judged here; the whole pick is sorted later by StudyFacesForKind.
QString StudyFamily::WhyNoFaceDoor(const QString& task) const {
  const ViewportWidget* viewport = window.Viewport();
  FaceDoorFacts facts = StudyDoorFactsOf(window.EnginePath(), window.Session(), window.ExportBusy(),
                                         viewport ? viewport->LitFace() : -1, window.Subshapes());
  facts.panel = studyPanel.Available();
  facts.panelMissing = QStringLiteral("this window has no Simulation panel");
  // Made() can be null while the panel has not been created, and then no solve counts as running.
  facts.solveRunning = studyPanel.Made() && studyPanel.Made()->SolveRunning();
  // A task that is neither "restraint" nor "load" gets the pressure wording.
  facts.noFaceReason = task == QLatin1String("restraint") ? ToolRow::WhyNoRestrainHere()
                       : task == QLatin1String("load")    ? ToolRow::WhyNoLoadHere()
                                                          : ToolRow::WhyNoPressureHere();
  return FaceDoorSaid(facts);
}

QString StudyFamily::WhyNoThermalFaceDoor(const QString& role) const {
  const ViewportWidget* viewport = window.Viewport();
  FaceDoorFacts facts = StudyDoorFactsOf(window.EnginePath(), window.Session(), window.ExportBusy(),
                                         viewport ? viewport->LitFace() : -1, window.Subshapes());
  facts.panel = thermalPanel.Available();
  facts.panelMissing = QStringLiteral("this window has no Thermal panel");
  facts.solveRunning = thermalPanel.Made() && thermalPanel.Made()->SolveRunning();
  facts.noFaceReason = ToolRow::WhyNoHeatHere(ThermalRoleTitle(role));
  return FaceDoorSaid(facts);
}

// Fills label on success and reason on failure, never both. The pointer comes from a lookup in the
// window's subshapes, so code that runs later should hold copies of the face's values, as the
// export callbacks here do.
const PartSubshape* StudyFamily::PickedFaceForDoor(QString& label, QString& reason) const {
  const ViewportWidget* viewport = window.Viewport();
  const int number = viewport ? viewport->LitFace() : -1;
  const PartSubshape* face = FaceByIndex(window.Subshapes(), number);
  if (!face) {
    reason = QStringLiteral("face %1 is not in the list the session named").arg(number);
    return nullptr;
  }
  label = FaceWords(*face);
  return face;
}

// Keeps the order of picking, skips faces without a token and lists a shared token once. Picks 4,
// 7 and 9 with tokens a, b and a give the list a, b.
QStringList StudyFamily::PickedFaceTokens() const {
  QStringList tokens;
  const ViewportWidget* viewport = window.Viewport();
  if (!viewport) return tokens;
  for (const int number : viewport->PickedFaces()) {
    const QString token = TokenOfFace(window.Subshapes(), number);
    if (!token.isEmpty() && !tokens.contains(token)) tokens.append(token);
  }
  return tokens;
}

// The returned face is the lit one, whose centre and axis the callers use, while tokens covers the
// whole pick. With picks 3 and 5 holding tokens a and b, tokens becomes "a", a newline, then "b",
// and both label and named speak of faces 3 and 5. With a single token, all of them describe the
// lit face alone.
const PartSubshape* StudyFamily::PickedFacesForDoor(QString& label, QString& named, QString& tokens,
                                                    QString& reason) const {
  const PartSubshape* face = PickedFaceForDoor(label, reason);
  if (!face) return nullptr;
  tokens = face->token;
  named = FaceWords(face->index);
  const QStringList all = PickedFaceTokens();
  if (all.size() > 1) {
    tokens = all.join(QLatin1Char('\n'));
    // Named by the numbers the person picked, as the viewport and the stress rows number them.
    QList<int> numbers;
    const ViewportWidget* viewport = window.Viewport();
    for (const int number : viewport ? viewport->PickedFaces() : QList<int>())
      if (!TokenOfFace(window.Subshapes(), number).isEmpty()) numbers.append(number);
    named = FacesWords(numbers);
    label = named;
  }
  return face;
}

// Does not create the panel: without one there is nothing to offer to. When nothing is picked, or
// the lit face is not found, the default PickedFace is still sent, so the panel hears of an empty
// pick too. The reason is dropped, since nobody asked for this offer.
void StudyFamily::OfferPickToThermal() {
  ThermalPanel* panel = thermalPanel.Made();
  if (!panel) return;
  ThermalPanel::PickedFace offered;
  QString label;
  QString reason;
  const ViewportWidget* viewport = window.Viewport();
  if (viewport && !viewport->PickedFaces().isEmpty()) {
    if (const PartSubshape* face = PickedFacesForDoor(label, offered.name, offered.token, reason)) {
      offered.point = face->centreMm;
      if (face->hasAxis) offered.normal = face->axis;
    }
  }
  panel->OfferSelectedFace(offered);
}

// False comes with a reason. True means that the faces were added during a rebuild, or that the
// export was requested and the adding is left to its callback.
bool StudyFamily::AddPickedFacesToStudy(const QString& task, QString& reason, const QString& kind) {
  reason = WhyNoFaceDoor(task);
  if (!reason.isEmpty()) return false;
  QList<PartSubshape> kept;
  const ViewportWidget* viewport = window.Viewport();
  // Success here must leave at least one face in kept, because kept.first() is read further down
  // without a check.
  if (!StudyFacesForKind(viewport ? viewport->PickedFaces() : QList<int>(), window.Subshapes(), kind, kept, reason))
    return false;
  QList<StudyPanel::PickedFace> faces;
  for (const PartSubshape& each : kept) {
    StudyPanel::PickedFace face;
    face.token = each.token;
    face.name = StudyFaceDisplayName(each);
    face.geometry = each.geometry;
    face.size = each.sizeMm;
    face.centre = each.centreMm;
    // Only a plane has one normal for the whole face. An axis on any other geometry is therefore
    // not passed on as a normal.
    if (each.hasAxis && each.geometry == QLatin1String("Plane")) {
      face.planar = true;
      face.normal = each.axis;
    }
    face.index = each.index;
    face.solid = each.solidIndex;
    faces.append(face);
  }
  const QString label = StudyTaskLabel(task);
  if (Workspaces* workspaces = window.TheWorkspaces(); workspaces && Workspace() != QLatin1String("Strength"))
    workspaces->SwitchTo(QStringLiteral("Strength"));
  const EngineSession* session = window.Session();
  if (session && session->alive && window.PartInHand().spec.isEmpty() && studyPanel) {
    // The part is being rebuilt (for a material just chosen, or an edit): no file holds
    // it to export, and the faces are found again on the rebuilt part, as those taken
    // before the edit are.
    if (task == QLatin1String("restraint") && kind != QLatin1String("fixed")) {
      // Only the export path below calls SetSupportKind, so on this path a kind other than "fixed"
      // would be lost. It is refused before any face is added, though the workspace has already
      // been switched.
      reason = QStringLiteral("%1 is being rebuilt. Take the face as a %2 support once it is rebuilt.")
                   .arg(window.PartInHand().name, kind);
      return false;
    }
    // This call is made directly, so its refusal can still reach the caller through reason.
    if (!studyPanel->AddFacesAcrossTheRebuild(task, faces, reason)) return false;
    window.ShowOnInfoLine(QStringLiteral("%1: %2").arg(
        label, faces.size() == 1 ? faces.first().name : QStringLiteral("%1 faces").arg(faces.size())));
    NoteStudyGlyphs();
    window.NoteSubjectNow();
    return true;
  }
  // The faces go to the study once the part as it now stands is exported, so that the
  // study's part and its face tokens agree.
  const PartSubshape first = kept.first();
  // The captures are copies, so the callback does not depend on this function's locals or on the
  // subshape list staying as it was. The panel is tested again inside because it may be gone by
  // then.
  window.ExportHandPartForUse([this, task, kind, label, faces, first](const QString&) {
    if (!studyPanel) return;
    QString refused;
    if (!studyPanel->AddFaces(task, faces, refused)) {
      window.SayRefused(label, refused);
      return;
    }
    // The kind is set after the faces are in. When several were added, the axis and centre of the
    // first one serve for the support.
    if (task == QLatin1String("restraint") && kind != QLatin1String("fixed"))
      studyPanel->SetSupportKind(kind, first.axis, first.centreMm);
    // Kept as the last message, so that the status refresh does not put back an earlier one.
    window.KeepOnInfoLine(QStringLiteral("%1: %2").arg(
        label, faces.size() == 1 ? faces.first().name : QStringLiteral("%1 faces").arg(faces.size())));
    NoteStudyGlyphs();
    window.NoteSubjectNow();
  });
  return true;
}

// Passes "fixed" for loads and pressures as well; SetSupportKind is not called for that kind.
bool StudyFamily::OpenStudyFaceTask(const QString& task, QString& reason) {
  return AddPickedFacesToStudy(task, reason, QStringLiteral("fixed"));
}

bool StudyFamily::TakeFaceIntoStudy(const QString& task, QString& reason, const QString& kind) {
  return AddPickedFacesToStudy(task, reason, kind);
}

// Takes the whole pick for the role, but with one point and one normal, both from the lit face. As
// with the stress faces, true means only that the export was requested.
bool StudyFamily::TakeFaceIntoThermal(const QString& role, QString& why) {
  why = WhyNoThermalFaceDoor(role);
  if (!why.isEmpty()) return false;
  QString label;
  QString named;
  QString tokens;
  const PartSubshape* face = PickedFacesForDoor(label, named, tokens, why);
  if (!face) return false;
  const std::array<double, 3> point = face->centreMm;
  // Here the axis is used whatever the face's geometry, and a face without one is given +Z.
  const std::array<double, 3> normal = face->hasAxis ? face->axis : std::array<double, 3>{0, 0, 1};
  QList<PartSubshape> taken;
  const ViewportWidget* viewport = window.Viewport();
  for (const int number : viewport ? viewport->PickedFaces() : QList<int>())
    if (const PartSubshape* each = FaceByIndex(window.Subshapes(), number); each && !each->token.isEmpty())
      taken.append(*each);
  // Keeps the list from being empty, so that the sentence and the remembered faces have at least
  // the lit face to speak of.
  if (taken.isEmpty()) taken.append(*face);
  const QString said = ThermalTakenSentence(role, taken);
  if (Workspaces* workspaces = window.TheWorkspaces(); workspaces && Workspace() != QLatin1String("Thermal"))
    workspaces->SwitchTo(QStringLiteral("Thermal"));
  // The face goes to the study once the part as it now stands is exported, so that the
  // study's part and its face tokens agree.
  window.ExportHandPartForUse([this, role, said, named, tokens, point, normal, taken](const QString&) {
    if (!thermalPanel) return;
    QString reason;
    // The role's row names the faces alone; the info line says what they are as well.
    if (!thermalPanel->TakeFace(role, tokens, named, point, normal, reason)) {
      window.SayRefused(QStringLiteral("Taking the picked face as the %1").arg(role), reason);
      return;
    }
    // The row's name is the role with its first letter raised: a role "source" would give
    // "Thermal/Source".
    FocusStudyRow(QStringLiteral("Thermal/%1").arg(role.left(1).toUpper() + role.mid(1)));
    window.KeepOnInfoLine(said);
    // Read back after KeepOnInfoLine, since before that call it would be the previous message. The
    // message, role and faces are stored together, and only once the panel has accepted the faces,
    // so they describe the same take.
    thermalTakenSaid = window.LastMessage();
    thermalTakenRole = role;
    thermalTakenFaces = std::make_shared<const QList<PartSubshape>>(taken);
    window.NoteToolRow();
  });
  return true;
}
