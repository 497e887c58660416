// Clicks on the part in hand as edge picks and measurements: the picked edges and
// what the info line says of them, the Measure tool's two picks, the part session's
// measurement of them, and the readout cells of an edge the engine cannot name.

#include "window/modelling/MeasureFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/MeasureContext.h"
#include "window/modelling/MeasureWords.h"
#include "partfacts/PartSession.h"
#include "window/part/SelectionFamily.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSet>

namespace {

// How far either side of an untokened edge's length another edge still counts as alike.
constexpr double kMeasureLikeLengthMm = 0.1;

QString MeasureSaidOr(bool held, const QString& value) {
  return held ? value : QStringLiteral("-");
}

// The face a measure pick stands for: its own for a face, the face it was picked through
// for a solid, none otherwise.
int MeasurePickFace(bool held, const PartSubshape& pick) {
  if (!held) return -1;
  if (pick.kind == QLatin1String("face")) return pick.index;
  if (pick.kind == QLatin1String("solid")) return pick.pickedFace;
  return -1;
}

int MeasurePickIndexOf(bool held, const PartSubshape& pick, const QString& kind) {
  return held && pick.kind == kind ? pick.index : -1;
}

bool MeasurePickIsPlane(const PartSubshape& pick) {
  return pick.kind == QLatin1String("face") &&
         pick.geometry.compare(QLatin1String("Plane"), Qt::CaseInsensitive) == 0;
}

// "Face 3", "Edge 6", "Vertex 2", "Solid1": what a person picked, by the name the part
// gives it.
QString MeasurePickNamed(const PartSubshape& pick) {
  if (pick.kind == QLatin1String("solid")) return pick.token;
  const QString kind = pick.kind.left(1).toUpper() + pick.kind.mid(1);
  return pick.index > 0 ? QStringLiteral("%1 %2").arg(kind, QString::number(pick.index))
                        : QStringLiteral("the pick");
}

// What was measured, as a sentence: "Length of Edge 6: 30.000 mm", "Distance from Face 1
// to Face 3: 10.000 mm".
QString MeasureSentence(const PartMeasured& measured, const PartSubshape& first, bool pair,
                        const PartSubshape& second) {
  const QString what = measured.what.left(1).toUpper() + measured.what.mid(1);
  if (pair)
    return QStringLiteral("%1 from %2 to %3: %4")
        .arg(what, MeasurePickNamed(first), MeasurePickNamed(second), MeasuredValueText(measured));
  return QStringLiteral("%1 of %2: %3").arg(what, MeasurePickNamed(first), MeasuredValueText(measured));
}

}  // namespace

MeasureFamily::MeasureFamily(MeasureContext& window) : window(window) {}

MeasureFamily::~MeasureFamily() = default;

QString EdgeCount(int n) {
  return QStringLiteral("%1 %2").arg(QString::number(n),
                                     n == 1 ? QStringLiteral("edge") : QStringLiteral("edges"));
}

void MeasureFamily::TookEdgePick(int edge, bool onDrawnEdge, const QString& drawnEdgeKind) {
  TookEdgePickHeld(
      edge, onDrawnEdge, drawnEdgeKind,
      window.Viewport() ? Qt::KeyboardModifiers(window.Viewport()->PickModifiers()) : Qt::NoModifier);
}

void MeasureFamily::TookEdgePickHeld(int edge, bool onDrawnEdge, const QString& drawnEdgeKind,
                                     Qt::KeyboardModifiers held) {
  ViewportWidget* viewport = window.Viewport();
  SelectionFamily& picks = window.selection();
  const bool adding =
      viewport && (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0 && edge > 0;
  const QList<int> kept = picks.pickedEdges;
  window.SetPickedVertex(-1);
  unnamedEdgeKind.clear();
  picks.pickedEdge = -1;
  picks.pickedEdges.clear();

  const PartSubshape* found = edge > 0 ? EdgeByIndex(window.Subshapes(), edge) : nullptr;
  if (measureOn && found) {
    // While measuring, an edge clicked is one end of the measurement, not an edge to
    // round: Properties keeps to the measure's rows and Fillet stays refused.
    if (viewport) viewport->LightEdge(-1, {});
    if (!TookMeasurePick(*found, (held & Qt::AltModifier) != 0)) window.ShowHandInPanels();
    window.NoteToolRow();
    window.RefreshStatus();
    return;
  }
  if (adding && !kept.isEmpty() && found && !found->token.isEmpty()) {
    picks.pickedEdges = kept;
    if (picks.pickedEdges.contains(edge))
      picks.pickedEdges.removeAll(edge);
    else
      picks.pickedEdges.append(edge);
    picks.pickedEdge = picks.pickedEdges.isEmpty() ? -1 : picks.pickedEdges.last();
    viewport->LightEdge(picks.pickedEdge, picks.pickedEdges);
    window.LastMessage() =
        QStringLiteral("Selected %1")
            .arg(Count(picks.pickedEdges.size(), QStringLiteral("edge"), QStringLiteral("edges")));
    window.ShowOnInfoLine(window.LastMessage());
    window.ShowHandInPanels();
    window.NoteToolRow();
    window.RefreshStatus();
    return;
  }

  if (found) {
    picks.pickedEdge = edge;
    if (!found->token.isEmpty())
      picks.pickedEdges = {edge};
    else
      picks.pickedEdges = EdgesInBracket(window.Subshapes(), found->sizeMm - kMeasureLikeLengthMm,
                                         found->sizeMm + kMeasureLikeLengthMm);
  } else if (onDrawnEdge) {
    unnamedEdgeKind = drawnEdgeKind.isEmpty() ? QStringLiteral("-") : drawnEdgeKind;
  }
  if (viewport) {
    viewport->LightEdge(picks.pickedEdge, picks.pickedEdges);
    if (onDrawnEdge) viewport->LightFace(-1);
  }
  QString sentence;
  if (found) {
    const QString length = MeasuredFigure(found->sizeMm, QStringLiteral("mm"), 4);
    sentence = picks.pickedEdges.size() <= 1
                   ? QStringLiteral("Edge: %1 %2").arg(found->geometry, length)
                   : QStringLiteral("Edges: %1 x %2 %3")
                         .arg(QString::number(picks.pickedEdges.size()), found->geometry, length);
  } else {
    sentence = EdgeNotNamedSaid();
  }
  if (window.InfoLine()) {
    if (!sentence.isEmpty()) window.ShowOnInfoLine(sentence);
    window.InfoLine()->setToolTip(sentence);
  }
  window.LastMessage() = sentence;
  window.ShowHandInPanels();
  window.NoteToolRow();
  window.RefreshStatus();
}

void MeasureFamily::ForgetEdgePick() {
  ViewportWidget* viewport = window.Viewport();
  SelectionFamily& picks = window.selection();
  window.SetPickedVertex(-1);
  if (viewport) viewport->LightVertex(-1, -1);
  picks.pickedEdge = -1;
  picks.pickedEdges.clear();
  unnamedEdgeKind.clear();
  if (viewport) viewport->LightEdge(-1, {});
  window.NoteToolRow();
}

bool MeasureFamily::TookMeasurePick(const PartSubshape& picked, bool asAngle) {
  if (picked.token.isEmpty()) return false;
  measurePairSaid.clear();
  if (measureFirstHeld && !measureSecondHeld) {
    measureSecond = picked;
    measureSecondHeld = true;
    LightMeasurePicks();
    NoteToolsOfPicks();
    AskPartMeasure(MeasureWhatForPair(asAngle || measureWhat == QLatin1String("angle")), measureFirst.token,
                   measureSecond.token);
    return true;
  }
  ForgetMeasurePicks();
  measureFirst = picked;
  measureFirstHeld = true;
  LightMeasurePicks();
  NoteToolsOfPicks();
  if (picked.kind == QLatin1String("vertex") || picked.kind == QLatin1String("solid")) {
    // A point or a whole solid has no measure of its own; it waits for its pair.
    measuredOk = false;
    measureNote.clear();
    window.ShowHandDetails();
    return true;
  }
  const QString what = measureWhat == QLatin1String("diameter") || measureWhat == QLatin1String("radius")
                           ? measureWhat
                           : MeasureWhatForOne(picked);
  AskPartMeasure(what, picked.token, QString());
  return true;
}

void MeasureFamily::AskPartMeasure(const QString& what, const QString& a, const QString& b) {
  const quint64 asked = ++measureAsked;
  if (!window.Session() || !window.Session()->alive) {
    measureNote = window.Session() && !window.Session()->reason.isEmpty() ? window.Session()->reason
                                                                          : ToolRow::WhyNoMeasurePart();
    measuredOk = false;
    window.SayEngine(measureNote, true);
    window.ShowHandInPanels();
    return;
  }
  QJsonObject request{{QStringLiteral("op"), QStringLiteral("part.measure")},
                      {QStringLiteral("what"), what},
                      {QStringLiteral("a"), a}};
  if (!b.isEmpty()) request.insert(QStringLiteral("b"), b);
  QPointer<MeasureFamily> self(this);
  QPointer<EngineSession> on(window.Session());
  window.Session()->Ask(request, [self, on, asked, what](const EngineSession::Answer& answer) {
    // Only the answer to the latest request on the session in front is drawn: picks made
    // since have asked again.
    if (!self || self->window.Session() != on || self->measureAsked != asked) return;
    self->TookMeasureAnswer(what, answer.done, answer.answer, answer.reason);
  });
}

void MeasureFamily::TookMeasureAnswer(const QString& what, bool done, const QJsonObject& answer,
                                      const QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  if (what == QLatin1String("angle") && !measurePairSaid.isEmpty()) {
    // The angle between two plane faces whose distance is drawn: the distance stays in
    // view and the sentence gains the angle.
    PartMeasured angle;
    const QString distance = measurePairSaid;
    measurePairSaid.clear();
    if (!done || !ReadPartMeasured(answer, angle)) return;
    window.LastMessage() =
        QStringLiteral("%1; angle between them: %2").arg(distance, MeasuredValueText(angle));
    if (window.InfoLine()) {
      window.ShowOnInfoLine(window.LastMessage());
      window.InfoLine()->setToolTip(window.LastMessage());
    }
    return;
  }
  if (!done) {
    measureNote = reason;
    measuredOk = false;
    window.SayEngine(reason, true);
    window.NoteKernelRow();
    window.ShowHandInPanels();
    return;
  }
  measureNote.clear();
  measuredOk = ReadPartMeasured(answer, measured);
  if (viewport) {
    if (measuredOk)
      viewport->ShowMeasurement(measured);
    else
      viewport->ClearMeasurement();
  }
  if (measuredOk) {
    const bool pair = measureSecondHeld;
    QString said = MeasureSentence(measured, measureFirst, pair, measureSecond);
    if (!pair && what != QLatin1String("radius") && what != QLatin1String("diameter")) {
      said += QStringLiteral("; pick a second face, edge or point to measure from it");
    }
    window.LastMessage() = said;
    if (window.InfoLine()) {
      window.ShowOnInfoLine(window.LastMessage());
      window.InfoLine()->setToolTip(window.LastMessage());
    }
    // Two plane faces are measured apart and across: their angle is asked next, and
    // said with the distance.
    const bool planes = pair && what == QLatin1String("distance") && MeasurePickIsPlane(measureFirst) &&
                        MeasurePickIsPlane(measureSecond);
    // A pair, a radius or a diameter is a finished measurement; a single length or
    // area keeps the tool armed for the second pick.
    if (pair || what == QLatin1String("radius") || what == QLatin1String("diameter")) StandDownMeasure();
    if (planes) {
      measurePairSaid = said;
      AskPartMeasure(QStringLiteral("angle"), measureFirst.token, measureSecond.token);
    }
  } else {
    measureNote = QStringLiteral(
                      "the part session answered the %1 without the figure a measurement is, so nothing "
                      "was measured")
                      .arg(what);
    window.SayEngine(measureNote, true);
  }
  window.NoteKernelRow();
  window.ShowHandInPanels();
  window.RefreshStatus();
}

MeasuredBounds MeasureFamily::MeasuredBoundsOfWhatIsOpen() const {
  MeasuredBounds bounds;
  Vec3 low;
  Vec3 high;
  // The part's own box where a part is shown: a result field drawn over it is deformed
  // many times over, or was solved on the shape before an edit, and its box is not the
  // part's.
  const ViewportWidget* viewport = window.Viewport();
  if (!viewport || (!viewport->PartsBounds(low, high) && !viewport->WorldBounds(low, high))) return bounds;
  const std::array<double, 3> lo{double(low.x), double(low.y), double(low.z)};
  const std::array<double, 3> hi{double(high.x), double(high.y), double(high.z)};
  bool extent = false;
  for (int i = 0; i < 3; ++i) extent = extent || hi[i] - lo[i] > 0;
  if (!extent) return bounds;
  bounds.found = true;
  bounds.lowMm = lo;
  bounds.highMm = hi;
  return bounds;
}

void MeasureFamily::StandDownMeasure() {
  ViewportWidget* viewport = window.Viewport();
  if (!measureOn) return;
  measureOn = false;
  if (window.TheToolRow()) window.TheToolRow()->SetChecked(QStringLiteral("Measure"), false);
  if (viewport) {
    viewport->measureArmed = false;
    viewport->SetPickFilter(ViewportWidget::PickFilter::Any);
  }
}

void MeasureFamily::ForgetMeasurePicks() {
  ViewportWidget* viewport = window.Viewport();
  measureFirstHeld = false;
  measureSecondHeld = false;
  measureFirst = PartSubshape();
  measureSecond = PartSubshape();
  measuredOk = false;
  measured = PartMeasured();
  if (!measureNote.isEmpty()) measureNote.clear();
  if (!viewport) return;
  viewport->ClearMeasurement();
  viewport->LightVertex(-1, -1);
  viewport->LightEdge(-1, {});
  viewport->LightFaceAlso(-1);
  // While the tool is armed the face under the first click stays lit.
  if (!measureOn) viewport->LightFace(-1);
}

void MeasureFamily::KeepToThePart(const QList<PartSubshape>& subshapes) {
  QSet<QString> on;
  for (const PartSubshape& subshape : subshapes) on.insert(subshape.token);
  // A body pick names no face, edge or vertex of its own: it is gone with every solid.
  const auto gone = [&on, &subshapes](bool held, const PartSubshape& pick) {
    if (!held) return false;
    if (pick.kind == QLatin1String("solid")) return subshapes.isEmpty();
    return !pick.token.isEmpty() && !on.contains(pick.token);
  };
  if (gone(measureFirstHeld, measureFirst) || gone(measureSecondHeld, measureSecond)) ForgetMeasurePicks();
  // Edges are picked by their numbers, and a part drawn again (an undo, a redo, an edit)
  // numbers its edges afresh: a number kept across it named another edge, which
  // Properties then described while the view lit none, or lit the edge under the pointer.
  const SelectionFamily& picks = window.selection();
  const auto sameEdge = [this, &subshapes](int index) {
    const PartSubshape* was = EdgeByIndex(window.Subshapes(), index);
    const PartSubshape* now = EdgeByIndex(subshapes, index);
    return was && now && was->token == now->token;
  };
  bool edgesKept = picks.pickedEdge <= 0 || sameEdge(picks.pickedEdge);
  for (int edge : picks.pickedEdges) edgesKept = edgesKept && sameEdge(edge);
  if (!edgesKept) ForgetEdgePick();
}

void MeasureFamily::LightMeasurePicks() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  viewport->LightFace(MeasurePickFace(measureFirstHeld, measureFirst));
  viewport->LightFaceAlso(MeasurePickFace(measureSecondHeld, measureSecond));
  const int secondEdge = MeasurePickIndexOf(measureSecondHeld, measureSecond, QStringLiteral("edge"));
  viewport->LightEdge(MeasurePickIndexOf(measureFirstHeld, measureFirst, QStringLiteral("edge")),
                      secondEdge >= 0 ? QList<int>{secondEdge} : QList<int>());
  viewport->LightVertex(MeasurePickIndexOf(measureFirstHeld, measureFirst, QStringLiteral("vertex")),
                        MeasurePickIndexOf(measureSecondHeld, measureSecond, QStringLiteral("vertex")));
}

QStringList MeasureFamily::EdgeNotNamedCells(const QString& note) {
  if (note.isEmpty()) return {};
  return {QStringLiteral("picked\t%1").arg(note), QStringLiteral("edge\t-"), QStringLiteral("takes\t-")};
}

QString MeasureFamily::EdgeNotNamedSaid(const QString& note) {
  QStringList cells = EdgeNotNamedCells(note);
  for (QString& cell : cells) cell.replace(QLatin1Char('\t'), QStringLiteral("  "));
  return cells.join(QStringLiteral("  "));
}

QString MeasureFamily::EdgeNotNamedSaid() const {
  return EdgeNotNamedSaid(unnamedEdgeKind);
}

void MeasureFamily::ArmMeasure(bool on) {
  if (on == measureOn) return;
  measureOn = on;
  if (window.TheToolRow()) window.TheToolRow()->SetChecked(QStringLiteral("Measure"), on);
  if (window.Viewport()) window.Viewport()->measureArmed = on;
  ForgetMeasurePicks();
  window.LastMessage() =
      on ? QStringLiteral(
               "Measure: pick a face, an edge or a point of the part, then a second one to "
               "measure between them (hold Alt on it for the angle)")
         : QString();
  if (window.InfoLine() && !window.LastMessage().isEmpty()) {
    window.ShowOnInfoLine(window.LastMessage());
    window.InfoLine()->setToolTip(window.LastMessage());
  }
  window.ShowHandInPanels();
  window.RefreshStatus();
}

bool MeasureFamily::EndMeasurement() {
  const bool picked = measureFirstHeld || measureSecondHeld;
  if (measureOn) {
    if (picked) PutAwayMeasureClicks();
    ArmMeasure(false);
    return true;
  }
  // A measurement stands the tool down and stays in view for reading; Escape is how it
  // is put away.
  if (!picked && !measuredOk && measureNote.isEmpty()) return false;
  measurePairSaid.clear();
  ForgetMeasurePicks();
  PutAwayMeasureClicks();
  window.LastMessage().clear();
  window.ShowHandInPanels();
  window.NoteToolRow();
  window.RefreshStatus();
  return true;
}

void MeasureFamily::PutAwayMeasureClicks() {
  // The clicks that picked what was measured also picked the part, its face and its
  // edge: with the measurement put away they would stand as a selection nobody made,
  // the whole part lit and the edge's rows left in Properties.
  ForgetEdgePick();
  if (ViewportWidget* viewport = window.Viewport()) {
    viewport->LightFace(-1);
    viewport->LightFaceAlso(-1);
    // The part's selection goes with its signal, which empties the window's selection.
    viewport->SelectPart(-1);
  }
}

QString MeasureFamily::PicksNamed() const {
  // The first pick alone is what is selected, while the second is awaited and after a
  // radius stood the tool down with it in view: the part it lies on is not what was
  // clicked. Escape puts the picks away.
  if (!measureFirstHeld) return QString();
  if (!measureSecondHeld) return MeasurePickNamed(measureFirst);
  return QStringLiteral("%1 and %2").arg(MeasurePickNamed(measureFirst), MeasurePickNamed(measureSecond));
}

void MeasureFamily::NoteToolsOfPicks() {
  // A face measured is no face chosen for a tool: the tools read the picks again. With no
  // part on its session the row's refresh would disarm the tool and drop the picks.
  if (window.Session() && window.Session()->alive) window.NoteToolRow();
}

bool MeasureFamily::FaceOfAPick(int face) const {
  return face >= 1 && (MeasurePickFace(measureFirstHeld, measureFirst) == face ||
                       MeasurePickFace(measureSecondHeld, measureSecond) == face);
}

bool MeasureFamily::PressMeasure(QString& why) {
  if (!window.TheToolRow()) {
    why = QStringLiteral("this window has no tool row in it");
    return false;
  }
  return window.TheToolRow()->Press(QStringLiteral("Measure"), why);
}

QStringList MeasureFamily::MeasureSaid() const {
  return measuredOk ? MeasuredRows(measured) : QStringList();
}

QStringList MeasureFamily::MeasurePicksSaid() const {
  return {QStringLiteral("a\t%1").arg(MeasureSaidOr(measureFirstHeld, measureFirst.token)),
          QStringLiteral("b\t%1").arg(MeasureSaidOr(measureSecondHeld, measureSecond.token))};
}

QStringList MeasureFamily::PickedEdgeSaid() const {
  SelectionFamily& picks = window.selection();
  const PartSubshape* edge =
      picks.pickedEdge > 0 ? EdgeByIndex(window.Subshapes(), picks.pickedEdge) : nullptr;
  if (!edge) return EdgeNotNamedCells(unnamedEdgeKind);
  const QString mm = QStringLiteral("mm");
  QStringList lines{
      QStringLiteral("picked edge\t%1").arg(edge->token),
      QStringLiteral("edge length\t%1").arg(MeasuredFigure(edge->sizeMm, mm, 4)),
      QStringLiteral("radius\t%1").arg(roundingRadiusText),
      QStringLiteral("takes\t%1").arg(EdgeCount(int(picks.pickedEdges.size())))};
  if (edge->token.isEmpty()) {
    // Only the number of the lower end stands before "to"; the unit follows the upper.
    const QString low = FigureAt(edge->sizeMm - kMeasureLikeLengthMm, mm, 2, Figures::Zeros::Keep)
                            .section(QLatin1Char(' '), 0, 0);
    const QString high = FigureAt(edge->sizeMm + kMeasureLikeLengthMm, mm, 2, Figures::Zeros::Keep);
    lines << QStringLiteral("range\t%1 to %2").arg(low, high);
  }
  return lines;
}
