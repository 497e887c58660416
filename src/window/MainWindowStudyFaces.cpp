/*
 * Decides whether the picked faces may take a study role and says why not. The viewport gives
 * faces as numbers, and these are looked up in subshapes to get the tokens and labels the doors
 * use. Both door questions gather the same facts and leave the choice of sentence to FaceDoorSaid,
 * where an empty sentence means no objection.
 */
#include "window/MainWindow.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "viewport/ViewportWidget.h"
#include "window/StudyFaceDoors.h"

// The window's side of giving picked faces a study role: the face doors, the picked
// faces as the doors and the tool row name them, and the adding itself. The stress and
// thermal panels join the window later; until then their doors say so.

namespace {

// session may be null, which gives not alive and no reason for ending; a reason is copied only
// from a session that exists and has ended. Face numbers start at 1, so -1 or 0 leaves the token
// empty.
FaceDoorFacts StudyDoorFactsOf(const QString& locate, const QPointer<EngineSession>& session, bool exporting,
                               int picked, const QList<PartSubshape>& subshapes) {
  FaceDoorFacts facts;
  facts.engineFound = !locate.isEmpty();
  facts.sessionAlive = session && session->alive;
  if (session && !session->alive) facts.sessionEnded = session->reason;
  facts.exportRunning = exporting;
  facts.pickedFace = picked;
  if (picked >= 1) facts.faceToken = TokenOfFace(subshapes, picked);
  return facts;
}

}  // namespace

QString MainWindow::WhyNoFaceDoor(const QString& task) const {
  // A locateEngine set on the window takes the place of the usual search. Without a viewport the
  // face number is -1, meaning none picked.
  FaceDoorFacts facts = StudyDoorFactsOf(locateEngine ? locateEngine() : Engine::Locate(), session, exportBusy,
                                         viewport ? viewport->LitFace() : -1, subshapes);
  facts.panel = false;
  facts.panelMissing = QStringLiteral("this window has no Strength panel");
  // Any task other than restraint or load gets the pressure wording.
  facts.noFaceReason = task == QLatin1String("restraint") ? ToolRow::WhyNoRestrainHere()
                       : task == QLatin1String("load")    ? ToolRow::WhyNoLoadHere()
                                                          : ToolRow::WhyNoPressureHere();
  return FaceDoorSaid(facts);
}

QString MainWindow::WhyNoThermalFaceDoor(const QString& role) const {
  FaceDoorFacts facts = StudyDoorFactsOf(locateEngine ? locateEngine() : Engine::Locate(), session, exportBusy,
                                         viewport ? viewport->LitFace() : -1, subshapes);
  facts.panel = false;
  facts.panelMissing = QStringLiteral("this window has no Thermal panel");
  facts.noFaceReason = ToolRow::WhyNoHeatHere(ThermalRoleTitle(role));
  return FaceDoorSaid(facts);
}

// The result points into subshapes, so it must not be kept past a change to that list. On null,
// reason is set and label is left as it was.
const PartSubshape* MainWindow::PickedFaceForDoor(QString& label, QString& reason) const {
  const int number = viewport ? viewport->LitFace() : -1;
  const PartSubshape* face = FaceByIndex(subshapes, number);
  if (!face) {
    reason = QStringLiteral("face %1 is not in the list the session named").arg(number);
    return nullptr;
  }
  // All three parts go in through one arg call, so a percent sign inside one is not taken for a
  // place marker.
  label = QStringLiteral("Face%1 %2 %3").arg(QString::number(number), face->geometry,
                                              Figure(face->sizeMm, QStringLiteral("mm2"), 4));
  return face;
}

QStringList MainWindow::PickedFaceTokens() const {
  QStringList tokens;
  if (!viewport) return tokens;
  for (const int number : viewport->PickedFaces()) {
    const QString token = TokenOfFace(subshapes, number);
    // Faces without a token are left out, and two picks with the same token count once.
    if (!token.isEmpty() && !tokens.contains(token)) tokens.append(token);
  }
  return tokens;
}

// The returned face is the lit one even when several are picked. With two or more distinct tokens,
// label becomes a count such as "3 faces" and tokens holds them one per line.
const PartSubshape* MainWindow::PickedFacesForDoor(QString& label, QString& tokens, QString& reason) const {
  const PartSubshape* face = PickedFaceForDoor(label, reason);
  if (face) tokens = face->token;
  const QStringList all = PickedFaceTokens();
  if (all.size() > 1) {
    tokens = all.join(QLatin1Char('\n'));
    label = QStringLiteral("%1 faces").arg(all.size());
  }
  return face;
}

// The door is asked first, then whether the faces suit the kind, so reason carries the first
// objection met.
bool MainWindow::AddPickedFacesToStudy(const QString& task, QString& reason, const QString& kind) {
  reason = WhyNoFaceDoor(task);
  if (!reason.isEmpty()) return false;
  QList<PartSubshape> kept;
  if (!StudyFacesForKind(viewport ? viewport->PickedFaces() : QList<int>(), subshapes, kind, kept, reason))
    return false;
  // The door opens only with a Strength panel, and the panel is what takes the faces.
  reason = NotBuiltSentence(StudyTaskLabel(task));
  return false;
}

// Opening a task names no kind, so the faces are checked as "fixed" whatever the task.
bool MainWindow::OpenStudyFaceTask(const QString& task, QString& reason) {
  return AddPickedFacesToStudy(task, reason, QStringLiteral("fixed"));
}

bool MainWindow::TakeFaceIntoStudy(const QString& task, QString& reason, const QString& kind) {
  return AddPickedFacesToStudy(task, reason, kind);
}
