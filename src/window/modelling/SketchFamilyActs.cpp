// The window's acts on the sketch being edited: constraining the picks, setting a
// dimension's value, deleting geometry or constraints, and drawing or picking by
// sketch coordinates for whoever drives the window by name.

#include "window/modelling/SketchFamily.h"

#include "commands/ToolRow.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "engine/Engine.h"
#include "projectfiles/Project.h"
#include "sketch/SketchShapes.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/modelling/SketchContext.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointingDevice>

#include <algorithm>

namespace {

// The refusal shared by the acts below that change, draw or pick in the sketch. They test
// SketchOpen first and give it as the reason before touching the viewport's sketch.
const char* const kSketchActsNoSketch = "No sketch is active.";

// Sends the viewport one mouse event of the primary pointing device at pixel.
void SendSketchMouse(QWidget* to, QEvent::Type type, const QPointF& pixel, Qt::MouseButton button,
                     Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
  // The one point serves as both local and global position, so a handler gets a meaningful place
  // only from the widget's own coordinates.
  QMouseEvent event(type, pixel, pixel, button, held, keys, QPointingDevice::primaryPointingDevice());
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // its handler has run by the time this returns.
  QCoreApplication::sendEvent(to, &event);
}

}  // namespace

// Works in one of three ways: Horizontal and Vertical go on the picked lines, another named
// command is worked out by SketchConstraintsFromPicks, and an empty command puts a plain dimension
// on a single pick. New constraints gather in added first, so a refusal leaves the sketch as it
// was.
bool SketchFamily::SketchConstrain(const QString& command, double value, QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  // A reference to the viewport's own sketch, not a copy: edits land in it directly, and
  // SketchTouched has to follow them.
  SketchDoc& doc = window.Viewport()->SketchNow();
  const QList<int> picks = window.Viewport()->SketchPicksNow();
  if (picks.isEmpty()) {
    reason = QStringLiteral("Nothing selected. Select the geometry to constrain first.");
    return false;
  }
  std::vector<SketchConstraint> added;
  if (command == QLatin1String("Horizontal") || command == QLatin1String("Vertical")) {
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
    // For a picked line with id 4 and a value of 25 this makes a Distance of 25 on the whole of
    // entity 4; a pick that is not a line gets a Radius instead.
    dimension.hasValue = true;
    dimension.value = value;
    added.push_back(dimension);
  }
  for (const SketchConstraint& c : added) doc.AddConstraint(c);
  // Told once after the loop, so several constraints from one command count as one change.
  window.Viewport()->SketchTouched();
  window.SayEngine(QStringLiteral("Constraints added: %1").arg(added.size()), false);
  return true;
}

// index is a position in the sketch's constraint list, so it holds only until a constraint before
// it is removed.
bool SketchFamily::SetSketchFigure(int index, double value, QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  SketchDoc& doc = window.Viewport()->SketchNow();
  if (index < 0 || index >= int(doc.constraints.size())) {
    reason = QStringLiteral("Dimension no longer exists.");
    return false;
  }
  const QString kind = QString::fromStdString(doc.constraints[size_t(index)].kind);
  if (!doc.SetConstraintValue(index, value)) {
    reason = QStringLiteral("%1 has no value to change.").arg(kind);
    return false;
  }
  const SketchConstraint& c = doc.constraints[size_t(index)];
  // Only a named constraint of a face sketch with a live session is sent to the engine by its
  // name. Otherwise the new value goes into the document alone, and SketchTouched reports it.
  if (doc.onFace && !c.name.empty() && sketchSession && sketchSession->alive) {
    // Raised before SketchTouched runs below, so whatever that sets off already finds a request
    // out.
    sketchSolving = true;
    sketchSolverNote.clear();
    // The answer can arrive after this object is gone; the guarded pointer then reads null and the
    // answer is dropped.
    const QPointer<SketchFamily> self(this);
    // The value's key follows the constraint's unit: 45 on an angle goes as valueDeg 45, 45 on a
    // length as valueMm 45.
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
  // c points into the sketch's constraint list, which may change once SketchTouched is called, so
  // the message below uses copies of the kind and the unit.
  const bool degrees = c.degrees;
  window.Viewport()->SketchTouched();
  // A length in the unit system chosen, as the box it was typed in showed it.
  window.SayEngine(QStringLiteral("%1: %2")
                       .arg(kind, degrees ? Figures::Places(value, 3, Figures::Zeros::Trim) + QStringLiteral(" deg")
                                          : FigureLengthSet(value)),
                   false);
  return true;
}

// Also reached from SketchDelete, when constraints are picked but no geometry is.
bool SketchFamily::SketchDeleteConstraints(QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  QList<int> indexes = window.Viewport()->SketchFiguresPicked();
  if (indexes.isEmpty()) {
    reason = QStringLiteral("No constraint selected. Click its symbol first.");
    return false;
  }
  std::sort(indexes.begin(), indexes.end());
  // Removal goes by position, so an index listed twice would take out a second constraint that had
  // moved into the same place.
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  SketchDoc& doc = window.Viewport()->SketchNow();
  QStringList kinds;
  QJsonArray names;
  // Goes from the highest index down so that the positions still to come stay right. For 1 and 3,
  // removing 3 first leaves 1 where it was; the other way round, the constraint at 3 would have
  // slid to 2.
  for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) {
    const int index = *it;
    if (index < 0 || index >= int(doc.constraints.size())) continue;
    const SketchConstraint& c = doc.constraints[size_t(index)];
    // Read before the removal, as c refers to the element about to go. Prepending undoes the
    // backward walk, so the message lists the kinds in sketch order.
    kinds.prepend(QString::fromStdString(c.kind));
    if (!c.name.empty()) names.append(QString::fromStdString(c.name));
    doc.RemoveConstraintAt(index);
  }
  // The picked figures are positions in the list as it was before the removal, so they can't be
  // kept.
  window.Viewport()->ClearSketchSelection();
  if (doc.onFace && !names.isEmpty() && sketchSession && sketchSession->alive) {
    sketchSolving = true;
    sketchSolverNote.clear();
    const QPointer<SketchFamily> self(this);
    sketchSession->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.remove")},
                                   {QStringLiteral("sketch"), sketchSessionName},
                                   {QStringLiteral("constraints"), names}},
                       [self](const EngineSession::Answer& answer) {
                         if (self) self->TookSketchDoorState(answer);
                       });
  }
  window.Viewport()->SketchTouched();
  window.SayEngine(QStringLiteral("Constraints deleted: %1").arg(kinds.join(QStringLiteral(", "))), false);
  return true;
}

// Geometry comes first: picked constraints are deleted on their own only when no geometry is
// picked.
bool SketchFamily::SketchDelete(QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  const QList<int> picks = window.Viewport()->SketchPicksNow();
  if (picks.isEmpty()) {
    if (window.Viewport()->SketchFiguresPicked().isEmpty()) {
      reason = QStringLiteral("Nothing selected. Select the geometry to delete first.");
      return false;
    }
    return SketchDeleteConstraints(reason);
  }
  SketchDoc& doc = window.Viewport()->SketchNow();
  int entities = 0;
  int constraints = 0;
  QJsonArray held;
  for (int id : picks) {
    int removed = 0;
    // removed returns how many constraints went with the entity. An id no longer in the sketch
    // adds to neither count.
    if (doc.RemoveEntity(id, removed)) {
      ++entities;
      constraints += removed;
    }
    // remove is true only for an id that was in the set, so the engine is asked to drop just what
    // its session is recorded as holding. With 4 and 9 picked and 4 and 6 in the set, held becomes
    // 4 and the set keeps 6.
    if (sketchSessionIds.remove(id)) held.append(id);
  }
  window.Viewport()->ClearSketchSelection();
  if (!held.isEmpty() && sketchSession && sketchSession->alive) {
    sketchSolving = true;
    sketchSolverNote.clear();
    const QPointer<SketchFamily> self(this);
    sketchSession->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.remove")},
                                   {QStringLiteral("sketch"), sketchSessionName},
                                   {QStringLiteral("entities"), held}},
                       [self](const EngineSession::Answer& answer) {
                         if (self) self->TookSketchDoorState(answer);
                       });
  }
  window.Viewport()->SketchTouched();
  window.SayEngine(QStringLiteral("Deleted: %1 geometry, %2 constraints").arg(entities).arg(constraints),
                   false);
  return true;
}

// Draws by playing a left-button drag from the first point to the second, both in sketch
// millimetres, so the piece is made by the viewport's own mouse handling.
bool SketchFamily::SketchDraw(const QString& toolName, double u1, double v1, double u2, double v2,
                              QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  // Raises only the first letter: "line" becomes "Line" and the rest of the name must already be
  // spelled right.
  const QString named = toolName.left(1).toUpper() + toolName.mid(1);
  SketchTool tool = SketchTool::None;
  // Only tools that take exactly two points fit a drag, whose press gives one and whose release
  // gives the other.
  if (!SketchToolNamed(named.toStdString(), tool) || SketchToolTakes(tool) != 2) {
    QStringList dragged;
    // Walks the tools by enum value, so a two-point tool placed outside Line to TangentArc would
    // be missing from this sentence.
    for (int t = int(SketchTool::Line); t <= int(SketchTool::TangentArc); ++t)
      if (SketchToolTakes(SketchTool(t)) == 2) dragged << QString::fromUtf8(SketchToolName(SketchTool(t))).toLower();
    reason = QStringLiteral("%1 cannot be drawn by dragging. Drag draws %2.")
                 .arg(toolName, dragged.join(QStringLiteral(", ")));
    return false;
  }
  window.Viewport()->SetSketchTool(tool);
  QPointF from;
  QPointF to;
  // Both ends are turned into pixels before the first event goes out, so a point that can't be
  // placed never leaves a drag half done.
  if (!window.Viewport()->SketchPixelFor(SketchPointMm{u1, v1}, from, reason) ||
      !window.Viewport()->SketchPixelFor(SketchPointMm{u2, v2}, to, reason))
    return false;
  SendSketchMouse(window.Viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  // A move has no button of its own, only the left one held; the release names the left button and
  // holds none, as Qt reports a real drag.
  SendSketchMouse(window.Viewport(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  SendSketchMouse(window.Viewport(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
  // True means the drag was sent; what the viewport made of it is not checked here.
  return true;
}

// Picks by a click with the Select tool, adding to the selection through Shift. As with drawing,
// true says the click was delivered, not that something lay under it.
bool SketchFamily::SketchPickAt(double u, double v, bool add, QString& reason) {
  if (!SketchOpen()) {
    reason = QString::fromLatin1(kSketchActsNoSketch);
    return false;
  }
  const SketchTool was = window.Viewport()->SketchToolNow();
  window.Viewport()->SetSketchTool(SketchTool::Select);
  QPointF pixel;
  if (!window.Viewport()->SketchPixelFor(SketchPointMm{u, v}, pixel, reason)) {
    // Only a failed call gives back the earlier tool; after a click, Select stays chosen.
    window.Viewport()->SetSketchTool(was);
    return false;
  }
  const Qt::KeyboardModifiers keys = add ? Qt::ShiftModifier : Qt::NoModifier;
  SendSketchMouse(window.Viewport(), QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton, keys);
  SendSketchMouse(window.Viewport(), QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton, keys);
  NoteSketch();
  return true;
}

// Empty when the window has no tool row, which a caller can't tell from a menu that says nothing.
QStringList SketchFamily::SketchMenuSaid() const {
  return window.TheToolRow() ? window.TheToolRow()->SketchMenuSaid() : QStringList();
}

// The tool row does the work and gives its own reason; the sentence here covers only a window
// without one. Whether a sketch is open is not tested first, unlike in the acts above.
bool SketchFamily::PressSketchOnFace(QString& reason) {
  if (!window.TheToolRow()) {
    reason = QStringLiteral("On Face is not available in this window.");
    return false;
  }
  return window.TheToolRow()->PressSketchFace(reason);
}

bool SketchFamily::PressBody(const QString& kind, bool byNumbers, QString& reason) {
  if (!window.TheToolRow()) {
    reason = QStringLiteral("New Body is not available in this window.");
    return false;
  }
  return window.TheToolRow()->PressBody(kind, byNumbers, reason);
}
