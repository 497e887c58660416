// The sketch on a face of the part in hand: the part session opens it and answers the
// face's frame, and a sketch session of the engine's own solves it. Each solve sends
// only what that session does not hold yet.

#include "window/modelling/SketchFamily.h"

#include "commands/Feedback.h"
#include "commands/PlainText.h"
#include "common/Figures.h"
#include "engine/Engine.h"
#include "projectfiles/Project.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/modelling/SketchContext.h"

#include <QAction>
#include <QDockWidget>
#include <QJsonDocument>
#include <QMainWindow>
#include <QTimer>

namespace {

// A member that is an array of exactly three numbers; the vector is left alone otherwise.
bool TripleOf(const QJsonObject& object, const char* member, Vec3& out) {
  // Reads one JSON vector into a Vec3. All three elements are checked before anything is written,
  // so a failure leaves the caller's value as it was: [0, 0, 1] is taken, while [0, 0], [0, 0,
  // "1"] or a missing member returns false. The doubles are narrowed to float here.
  const QJsonValue value = object.value(QLatin1String(member));
  if (!value.isArray()) return false;
  const QJsonArray array = value.toArray();
  if (array.size() != 3) return false;
  for (const QJsonValue& each : array)
    if (!each.isDouble()) return false;
  out = Vec3{float(array.at(0).toDouble()), float(array.at(1).toDouble()), float(array.at(2).toDouble())};
  return true;
}

const char* const kSketchDoorNoSession = "no sketch session is open in this window, so there is nothing to draw through";

}  // namespace

// Asks the part session for the face's frame and sets the canvas up only when the answer arrives.
// Without a part session it returns silently. The callback runs later, so it checks the QPointer
// before touching anything, and it ends by opening the solving session through OpenSketchDoor.
void SketchFamily::AskSketchOpen(const QJsonObject& request, const QString& subject,
                                 const QString& sketchName) {
  if (!window.Session()) return;
  const QPointer<SketchFamily> self(this);
  window.Session()->Ask(request, [self, subject, sketchName](const EngineSession::Answer& answer) {
    if (!self) return;
    SketchFamily* w = self;
    // Both kinds of refusal, the session's own and an incomplete frame, end here. The subject is
    // kept beside the reason so that the refusal stays tied to the face it was given for.
    const auto refused = [w, &subject](const QString& reason) {
      w->sketchFaceRefused = subject;
      w->sketchFaceRefusal = reason;
      w->window.TookHandRefusal(reason);
      w->window.NoteToolRow();
      w->NoteSketch();
    };
    if (!answer.done) {
      refused(answer.reason);
      return;
    }
    const QJsonObject& done = answer.answer;
    SketchFrame frame;
    // The four vectors are needed together: a frame with one of them missing would stand the
    // sketch in the wrong place, so nothing in the viewport is changed until all have been read.
    if (!TripleOf(done, "originMm", frame.originMm) || !TripleOf(done, "xAxisMm", frame.xDir) ||
        !TripleOf(done, "yAxisMm", frame.yDir) || !TripleOf(done, "normalMm", frame.normal)) {
      refused(QStringLiteral(
          "the part session answered without the four vectors a canvas stands on, so no sketch was placed"));
      return;
    }
    if (w->window.Viewport()) {
      w->window.Viewport()->KeepViewForSketch();
      w->window.Viewport()->StartSketchOnFace(frame, subject, sketchName);
      w->window.Viewport()->SetSketchTool(SketchTool::Line);
      w->window.Viewport()->FrameSketchView();
      // Both copies are taken after StartSketchOnFace, so they hold the new sketch and not
      // whatever the viewport showed before. TookSketchDoorState later moves sketchAtEntry forward
      // when only the solver has changed the geometry.
      w->sketchBaseline = w->window.Viewport()->SketchNow();
      w->sketchAtEntry = w->sketchBaseline;
      w->sketchActs.clear();
      w->sketchStartPending = false;
    }
    // What an earlier sketch left behind is cleared, so that its notes, paths and volume are not
    // shown as belonging to this one.
    w->sketchSavedHeld = false;
    w->sketchSolverNote.clear();
    w->sketchWrotePath.clear();
    w->sketchStepPath.clear();
    w->sketchVolumeMm3 = -1;
    w->sketchFilePath.clear();
    if (w->sketchPanel) w->sketchPanel->SetName(sketchName);
    w->window.ShowStartPage(false);
    w->window.ShowSectionSheet(false);
    if (w->sketchDock) {
      w->sketchDock->show();
      w->sketchDock->raise();
    }
    if (QAction* close = w->window.MenuItem(QStringLiteral("Close Sketch"))) close->setEnabled(true);
    const QJsonValue turned = done.value(QLatin1String("rotateDeg"));
    const QString turnedText = turned.isArray()
                                   ? QString::fromUtf8(QJsonDocument(turned.toArray()).toJson(QJsonDocument::Compact))
                                   : QStringLiteral("[]");
    const auto six = [](float value) { return Figures::Places(double(value), 6, Figures::Zeros::Trim); };
    w->window.SayEngine(
        QStringLiteral(
            "%1 on %2: origin %3, which is this sketch's own 0, 0; normal %4, %5, %6, turned %7 deg")
            .arg(sketchName, SubshapeNamed(w->window.Subshapes(), subject),
                 FigureJoined3(double(frame.originMm.x), double(frame.originMm.y), double(frame.originMm.z),
                               QStringLiteral(", "), QStringLiteral("mm"), 6, Figures::Zeros::Trim),
                 six(frame.normal.x), six(frame.normal.y), six(frame.normal.z), turnedText),
        false);
    w->OpenSketchDoor(sketchName);
    w->window.NoteToolRow();
    w->NoteSketch();
  });
}

// Starts a fresh solving session for one sketch. Whatever session was open is closed first, and
// the ids and entities held are emptied with it, since a new session holds nothing and the first
// solve has to send the whole sketch.
void SketchFamily::OpenSketchDoor(const QString& sketchName) {
  CloseSketchDoor(DoorDelete::Later);
  sketchSessionName = sketchName;
  sketchSessionIds.clear();
  sketchSessionEntities = QJsonArray();
  sketchSession = Engine::OpenSession(
      &window.Host(), {QStringLiteral("cad"), QStringLiteral("sketch"), QStringLiteral("--session")});
  EngineSession* door = sketchSession;
  // The keep-alive request is a bare solve, the same one SolveSketchThroughDoor sends when it has
  // nothing new. It names the sketch and carries no geometry, so it adds nothing to the session.
  door->KeepAlive(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.solve")},
                              {QStringLiteral("sketch"), sketchName}},
                  100000);
  // Qt drops this connection when either object is destroyed, so a plain this is enough here,
  // unlike in the Ask callbacks, which guard themselves with a QPointer.
  connect(door, &EngineSession::Ended, this, [this](const QString& reason) {
    sketchSolverNote = reason;
    NoteSketch();
  });
  const QPointer<SketchFamily> self(this);
  // The solving session is told of a flat XY sketch and never of the face's frame. It works in the
  // sketch's own two coordinates, and the placement in space stays with the viewport's document.
  door->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.open")},
                        {QStringLiteral("sketch"), sketchName},
                        {QStringLiteral("plane"), QStringLiteral("XY")}},
            [self](const EngineSession::Answer& answer) {
              if (!self) return;
              if (!answer.done) {
                self->sketchSolverNote = answer.reason;
                // The raw reason is kept as the solver note. A separate warning carrying both
                // texts is raised only when the rewording differs, since otherwise it would say
                // the same thing twice.
                const QString reworded = PlainText::ForPerson(answer.reason, true);
                if (reworded != answer.reason)
                  Feedback::For(&self->window.Host())->Note(Feedback::Warning, reworded, answer.reason);
                self->window.SayRefused(QStringLiteral("Opening the sketch door"), reworded);
              }
              self->NoteSketch();
            });
}

// The name, ids and entities describe what this one session holds, so they are emptied along with
// it. If they outlived it, the next session would be taken to hold geometry it was never sent.
void SketchFamily::CloseSketchDoor(DoorDelete how) {
  if (!sketchSession) return;
  window.CloseDoor(sketchSession, how == DoorDelete::Now);
  sketchSessionName.clear();
  sketchSessionIds.clear();
  sketchSessionEntities = QJsonArray();
}

// Sends the session what it lacks and returns at once. True means only that a request went out:
// the result, or a refusal by the engine, arrives in TookSketchDoorState. False fills the reason
// and leaves sketchSolving untouched. The viewport is used without a check, so a sketch must be
// open when this is called.
bool SketchFamily::SolveSketchThroughDoor(QString& reason) {
  if (!sketchSession) {
    reason = QString::fromLatin1(kSketchDoorNoSession);
    return false;
  }
  if (!sketchSession->alive) {
    reason = sketchSession->reason.isEmpty() ? QString::fromLatin1(kSketchDoorNoSession) : sketchSession->reason;
    return false;
  }
  const SketchDoc& doc = window.Viewport()->SketchNow();
  QJsonArray entities;
  QList<int> newIds;
  // Entities are told apart by id alone. With ids 1, 2 and 3 in the document and 1 and 2 held,
  // only 3 is sent; a change to entity 2 under the same id is not noticed here.
  for (const SketchEntity& e : doc.entities) {
    if (sketchSessionIds.contains(e.id)) continue;
    entities.append(SketchEntityToJson(e));
    newIds.append(e.id);
  }
  // A constraint without a name has not been acknowledged yet. TookSketchDoorState writes the
  // answered names back into the document, and from then on the constraint is skipped here.
  QJsonArray constraints;
  for (const SketchConstraint& c : doc.constraints)
    if (c.name.empty()) constraints.append(SketchConstraintToJson(c));
  // Raised before the request so that EditSketch refuses and AskSolveSoon waits meanwhile. It
  // stays up through both requests when an add is followed by a constrain, and TookSketchDoorState
  // lowers it.
  sketchSolving = true;
  sketchSolverNote.clear();
  NoteSketch();

  const QString name = sketchSessionName;
  const QPointer<SketchFamily> self(this);
  const auto took = [self](const EngineSession::Answer& answer) {
    if (self) self->TookSketchDoorState(answer);
  };
  if (entities.isEmpty() && constraints.isEmpty()) {
    sketchSession->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.solve")},
                                   {QStringLiteral("sketch"), name}},
                       took);
  } else if (entities.isEmpty()) {
    sketchSession->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.constrain")},
                                   {QStringLiteral("sketch"), name},
                                   {QStringLiteral("constraints"), constraints}},
                       took);
  } else {
    // The ids count as held only once the session has taken them: a refused add sends
    // them again with the next solve, so no geometry is lost to the session.
    const QPointer<EngineSession> door(sketchSession);
    sketchSession->Ask(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.add")},
                    {QStringLiteral("sketch"), name},
                    {QStringLiteral("entities"), entities}},
        [self, door, newIds, constraints, name, took](const EngineSession::Answer& answer) {
          if (!self) return;
          // The session may have been closed and another opened while the add was under way. Ids
          // recorded against the new one would make later solves skip entities it never received,
          // so the session that answered must still be the current one.
          if (answer.done && door && door == self->sketchSession)
            for (int id : newIds) self->sketchSessionIds.insert(id);
          // Constraints wait for the add to succeed because they refer to entities by id, and the
          // session must know those first.
          if (answer.done && !constraints.isEmpty() && door && door == self->sketchSession) {
            door->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.constrain")},
                                  {QStringLiteral("sketch"), name},
                                  {QStringLiteral("constraints"), constraints}},
                      took);
            return;
          }
          // Reached when the add was refused or had no constraints to follow it. In the second
          // case the add's own answer is read as the solved state.
          self->TookSketchDoorState(answer);
        });
  }
  return true;
}

// Every road through SolveSketchThroughDoor ends here. It lowers the solving flag before anything
// else, so a refusal or an unreadable answer does not leave later edits locked out.
void SketchFamily::TookSketchDoorState(const EngineSession::Answer& answer) {
  sketchSolving = false;
  if (!answer.done) {
    sketchSolverNote = answer.reason;
    window.SayEngine(answer.reason, true);
    NoteSketch();
    return;
  }
  sketchSessionEntities = answer.answer.value(QLatin1String("entities")).toArray();
  SketchSolution solution;
  std::vector<SketchEntity> entities;
  std::vector<std::string> names;
  QString why;
  if (!SketchLiveStateRead(answer.answer, solution, entities, names, why)) {
    sketchSolverNote = why;
    NoteSketch();
    return;
  }
  if (window.Viewport()) {
    // The solver placing a sketch nobody has touched since it was opened changes nothing
    // of the person's, which Cancel would otherwise ask to discard.
    const bool untouched = !SketchChangedSinceEntry();
    int missing = 0;
    // Solved positions and constraint names go into the document already on the canvas instead of
    // replacing it. The untouched test had to come before this, since the solver's own movement
    // would otherwise count as a change.
    window.Viewport()->SketchNow().TakeSolvedGeometry(entities, missing);
    window.Viewport()->SketchNow().TakeConstraintNames(names);
    window.Viewport()->SetSketchSolution(solution);
    if (untouched) sketchAtEntry = window.Viewport()->SketchNow();
  }
  window.SayEngine(solution.said, false);
  NoteSketch();
  // However many calls AskSolveSoon had while the solve ran, they left one flag, so three changes
  // made meanwhile cost one further solve. The flag is cleared first, because AskSolveSoon may set
  // it again.
  if (sketchSolveAgain) {
    sketchSolveAgain = false;
    AskSolveSoon();
  }
}

// Gathers changes into one later solve. An empty sketch is left alone, and a solve under way is
// not overlapped but followed by another.
void SketchFamily::AskSolveSoon() {
  if (!SketchOpen() || window.Viewport()->SketchNow().entities.empty()) return;
  if (sketchSolving) {
    sketchSolveAgain = true;
    return;
  }
  if (sketchSolveTimer) {
    sketchSolveTimer->setInterval(sketchSolveSoonMs);
    // Starting a running QTimer begins its wait again, so a quick run of changes keeps pushing the
    // solve back until the changes pause.
    sketchSolveTimer->start();
  }
}
