// The window's acts on the sketch being edited: constraining the picks, setting a
// dimension's value, deleting geometry or constraints, and drawing or picking by
// sketch coordinates for whoever drives the window by name.

#include "window/MainWindow.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "sketch/SketchShapes.h"
#include "viewport/ViewportWidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>

#include <algorithm>

namespace {

// One wording for every act here that needs an open sketch, so the same refusal reads alike
// whichever of them was asked.
const char* const kSketchActsNoSketch = "No sketch is active.";

// Sends the viewport one mouse event of the primary pointing device at pixel.
void SendSketchMouse(QWidget* to, QEvent::Type type, const QPointF& pixel, Qt::MouseButton button,
                     Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
  // held is the button state once the event has happened: a press passes the left button in it, a
  // release passes none. sendEvent delivers at once, so the viewport's handlers have run by the
  // time this returns and the event can live on the stack.
  QMouseEvent event(type, pixel, pixel, button, held, keys, QPointingDevice::primaryPointingDevice());
  QCoreApplication::sendEvent(to, &event);
}

}  // namespace

// An empty command means a plain dimension, Horizontal and Vertical are handled here, and every
// other name goes to SketchConstraintsFromPicks. Each branch only fills added or refuses with a
// reason; the document receives the constraints after the last possible refusal. value matters to
// the dimension and to the named commands, and is ignored for Horizontal and Vertical.
bool MainWindow::SketchConstrain(const QString& command, double value, QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  SketchDoc& doc = viewport->SketchNow();
  const QList<int> picks = viewport->SketchPicksNow();
  if (picks.isEmpty()) {
    reason = QStringLiteral("Nothing selected. Select the geometry to constrain first.");
    return false;
  }
  std::vector<SketchConstraint> added;
  if (command == QLatin1String("Horizontal") || command == QLatin1String("Vertical")) {
    // Picks that are not lines, or whose id is no longer found, are passed over rather than
    // refused. Two lines and a circle picked for Horizontal give two constraints; a circle alone
    // gives none and is refused below.
    for (int id : picks) {
      const SketchEntity* e = doc.Find(id);
      if (!e || e->kind != SketchEntityKind::Line) continue;
      added.push_back(SketchConstraint{std::string(), command.toStdString(), {SketchRef{id, SketchAt::Whole}}});
    }
    if (added.empty()) {
      reason = QStringLiteral("No line selected. Select a line to make it %1.").arg(command.toLower());
      return false;
    }
  } else if (!command.isEmpty()) {
    std::string said;
    const std::vector<int> picked(picks.begin(), picks.end());
    if (!SketchConstraintsFromPicks(doc, picked, command.toStdString(), value, added, said)) {
      reason = QString::fromStdString(said);
      return false;
    }
  } else {
    // A dimension without a command takes exactly one entity, since a single value could not say
    // which of several it belongs to.
    if (picks.size() > 1) {
      reason = QStringLiteral("%1 items selected. Select one line or circle for a dimension.").arg(picks.size());
      return false;
    }
    const SketchEntity* e = doc.Find(picks.first());
    if (!e) {
      reason = QStringLiteral("Selection no longer exists. Select again.");
      return false;
    }
    // An arc's plain dimension is its radius, as a circle's is and as the panel says.
    SketchConstraint dimension{std::string(), e->kind == SketchEntityKind::Line ? "Distance" : "Radius",
                               {SketchRef{e->id, SketchAt::Whole}}};
    // The value counts only together with this flag. A line given 25 becomes a Distance on the
    // whole entity with value 25.
    dimension.hasValue = true;
    dimension.value = value;
    added.push_back(dimension);
  }
  // The viewport is told once, after the whole batch is in, not once per constraint.
  for (const SketchConstraint& c : added) doc.AddConstraint(c);
  viewport->SketchTouched();
  SayEngine(QStringLiteral("Constraints added: %1").arg(added.size()), false);
  return true;
}

// index is a position in doc.constraints, so it holds only until a constraint is removed; a stale
// one past the end is refused here. The document is changed first, then the engine session is
// asked to follow if it knows this constraint.
bool MainWindow::SetSketchFigure(int index, double value, QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  SketchDoc& doc = viewport->SketchNow();
  if (index < 0 || index >= int(doc.constraints.size())) {
    reason = QStringLiteral("Dimension no longer exists.");
    return false;
  }
  // Copied before the change because both the refusal and the closing message name the kind.
  const QString kind = QString::fromStdString(doc.constraints[size_t(index)].kind);
  if (!doc.SetConstraintValue(index, value)) {
    reason = QStringLiteral("%1 has no value to change.").arg(kind);
    return false;
  }
  const SketchConstraint& c = doc.constraints[size_t(index)];
  // The session is addressed by constraint name, so an unnamed constraint, a sketch not on a face
  // or an ended session leaves the change to the document alone.
  if (doc.onFace && !c.name.empty() && sketchSession && sketchSession->alive) {
    sketchSolving = true;
    sketchSolverNote.clear();
    // The answer may come after the window is gone. QPointer turns null when the window is
    // destroyed, so the callback then does nothing.
    const QPointer<MainWindow> self(this);
    sketchSession->Ask(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.datum")},
                    {QStringLiteral("sketch"), sketchSessionName},
                    {QStringLiteral("set"),
                     QJsonArray{QJsonObject{{QStringLiteral("name"), QString::fromStdString(c.name)},
                                            {c.degrees ? QStringLiteral("valueDeg") : QStringLiteral("valueMm"), value}}}}},
        [self](const EngineSession::Answer& answer) {
          if (self) self->TookSketchDoorState(answer);
        });
  }
  // c refers into doc.constraints. The flag is taken out before SketchTouched, so the message does
  // not depend on that reference still holding afterwards.
  const bool degrees = c.degrees;
  viewport->SketchTouched();
  SayEngine(QStringLiteral("%1: %2 %3")
                .arg(kind, Figures::Places(value, 3, Figures::Zeros::Trim),
                     degrees ? QStringLiteral("deg") : QStringLiteral("mm")),
            false);
  return true;
}

// Works on the constraints picked by their symbols, as positions in doc.constraints. SketchDelete
// also comes here when no geometry is picked.
bool MainWindow::SketchDeleteConstraints(QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  QList<int> indexes = viewport->SketchFiguresPicked();
  if (indexes.isEmpty()) {
    reason = QStringLiteral("No constraint selected. Click its symbol first.");
    return false;
  }
  // Sorting brings equal indexes together for unique to drop, so 3, 1, 3 becomes 1, 3. A repeated
  // index would otherwise remove a second constraint, the one that had moved into the freed place.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  SketchDoc& doc = viewport->SketchNow();
  QStringList kinds;
  QJsonArray names;
  // Removal runs from the highest index down, because taking one out shifts those after it. With 1
  // and 3 picked, 3 goes first and 1 still means the same constraint; the other way round, the old
  // 3 would by then sit at 2.
  for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) {
    const int index = *it;
    if (index < 0 || index >= int(doc.constraints.size())) continue;
    const SketchConstraint& c = doc.constraints[size_t(index)];
    // Kind and name are read before the removal, while c still refers to this constraint.
    // Prepending undoes the backward walk, so the message lists the kinds in document order.
    kinds.prepend(QString::fromStdString(c.kind));
    if (!c.name.empty()) names.append(QString::fromStdString(c.name));
    doc.RemoveConstraintAt(index);
  }
  // The picks are positions, and after the removal they would point at other constraints or past
  // the end.
  viewport->ClearSketchSelection();
  // Only named constraints are sent; if none of the removed ones had a name, there is nothing to
  // ask the session.
  if (doc.onFace && !names.isEmpty() && sketchSession && sketchSession->alive) {
    sketchSolving = true;
    sketchSolverNote.clear();
    const QPointer<MainWindow> self(this);
    sketchSession->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.remove")},
                                   {QStringLiteral("sketch"), sketchSessionName},
                                   {QStringLiteral("constraints"), names}},
                       [self](const EngineSession::Answer& answer) {
                         if (self) self->TookSketchDoorState(answer);
                       });
  }
  viewport->SketchTouched();
  SayEngine(QStringLiteral("Constraints deleted: %1").arg(kinds.join(QStringLiteral(", "))), false);
  return true;
}

// Geometry comes first: picked constraints are deleted by themselves only when no geometry is
// picked.
bool MainWindow::SketchDelete(QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  const QList<int> picks = viewport->SketchPicksNow();
  if (picks.isEmpty()) {
    if (viewport->SketchFiguresPicked().isEmpty()) {
      reason = QStringLiteral("Nothing selected. Select the geometry to delete first.");
      return false;
    }
    return SketchDeleteConstraints(reason);
  }
  SketchDoc& doc = viewport->SketchNow();
  int entities = 0;
  int constraints = 0;
  QJsonArray held;
  for (int id : picks) {
    int removed = 0;
    // RemoveEntity reports through removed how many constraints went with the entity. An id that
    // is already gone adds to neither count.
    if (doc.RemoveEntity(id, removed)) {
      ++entities;
      constraints += removed;
    }
    // sketchSessionIds holds the ids the session knows. Taking the id out tells whether it was
    // there, so the session is asked to remove only entities it has.
    if (sketchSessionIds.remove(id)) held.append(id);
  }
  viewport->ClearSketchSelection();
  if (!held.isEmpty() && sketchSession && sketchSession->alive) {
    sketchSolving = true;
    sketchSolverNote.clear();
    const QPointer<MainWindow> self(this);
    sketchSession->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.remove")},
                                   {QStringLiteral("sketch"), sketchSessionName},
                                   {QStringLiteral("entities"), held}},
                       [self](const EngineSession::Answer& answer) {
                         if (self) self->TookSketchDoorState(answer);
                       });
  }
  viewport->SketchTouched();
  SayEngine(QStringLiteral("Deleted: %1 geometry, %2 constraints").arg(entities).arg(constraints), false);
  return true;
}

// Draws by playing a left drag from the first point to the second, so the viewport's own mouse
// handling makes the shape. Both points are sketch coordinates in millimetres. A true result means
// the drag was sent.
bool MainWindow::SketchDraw(const QString& toolName, double u1, double v1, double u2, double v2, QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  // Only the first letter is raised, so "line" matches Line and "tangentArc" matches TangentArc,
  // while "tangentarc" stays Tangentarc.
  const QString named = toolName.left(1).toUpper() + toolName.mid(1);
  SketchTool tool = SketchTool::None;
  // A drag gives two points, its press and its release, so only tools that take exactly two are
  // let through.
  if (!SketchToolNamed(named.toStdString(), tool) || SketchToolTakes(tool) != 2) {
    QStringList dragged;
    // This walks the enum by number, so the list covers only the tools declared from Line to
    // TangentArc.
    for (int t = int(SketchTool::Line); t <= int(SketchTool::TangentArc); ++t)
      if (SketchToolTakes(SketchTool(t)) == 2) dragged << QString::fromUtf8(SketchToolName(SketchTool(t))).toLower();
    reason = QStringLiteral("%1 cannot be drawn by dragging. Drag draws %2.")
                 .arg(toolName, dragged.join(QStringLiteral(", ")));
    return false;
  }
  viewport->SetSketchTool(tool);
  QPointF from;
  QPointF to;
  // Both pixels are found before anything is sent, so a point with no pixel cannot leave a press
  // without its release.
  if (!viewport->SketchPixelFor(SketchPointMm{u1, v1}, from, reason) ||
      !viewport->SketchPixelFor(SketchPointMm{u2, v2}, to, reason))
    return false;
  SendSketchMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // No button changes during a move, so button is NoButton while held still shows the left one
  // down; without that it would be a hover, not a drag.
  SendSketchMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  SendSketchMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  return true;
}

// Picks by playing a click at a sketch point. The Select tool is set first, as a click under a
// drawing tool would go to that tool; it stays set after the click, and the former tool returns
// only when the point has no pixel.
bool MainWindow::SketchPickAt(double u, double v, bool add, QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  const SketchTool was = viewport->SketchToolNow();
  viewport->SetSketchTool(SketchTool::Select);
  QPointF pixel;
  if (!viewport->SketchPixelFor(SketchPointMm{u, v}, pixel, reason)) {
    viewport->SetSketchTool(was);
    return false;
  }
  const Qt::KeyboardModifiers keys = add ? Qt::ShiftModifier : Qt::NoModifier;
  SendSketchMouse(viewport, QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton, keys);
  SendSketchMouse(viewport, QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton, keys);
  // The click has been fully handled by now, so this notes the sketch with the new picks.
  NoteSketch();
  return true;
}

QStringList MainWindow::SketchMenuSaid() const { return toolRow ? toolRow->SketchMenuSaid() : QStringList(); }

// reason is written here only when there is no tool row; otherwise the tool row gives both the
// result and the reason.
bool MainWindow::PressSketchOnFace(QString& reason) {
  if (!toolRow) {
    reason = QStringLiteral("On Face is not available in this window.");
    return false;
  }
  return toolRow->PressSketchFace(reason);
}

bool MainWindow::PressBody(const QString& kind, bool byNumbers, QString& reason) {
  if (!toolRow) {
    reason = QStringLiteral("New Body is not available in this window.");
    return false;
  }
  return toolRow->PressBody(kind, byNumbers, reason);
}
