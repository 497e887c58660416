// Clicks on the part in hand as edge picks and measurements: the picked edges and
// what the info line says of them, the Measure tool's two picks, the part session's
// measurement of them, and the readout cells of an edge the engine cannot name.

#include "window/MainWindow.h"
#include "window/ToolRowsFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>

namespace {

// How far either side of an untokened edge's length another edge still counts as alike.
constexpr double kMeasureLikeLengthMm = 0.1;

QString MeasureSaidOr(bool held, const QString& value) { return held ? value : QStringLiteral("-"); }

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
  return pick.kind == QLatin1String("face") && pick.geometry.compare(QLatin1String("Plane"), Qt::CaseInsensitive) == 0;
}

// "Face 3", "Edge 6", "Vertex 2", "Solid1": what a person picked, by the name the part
// gives it.
QString MeasurePickNamed(const PartSubshape& pick) {
  if (pick.kind == QLatin1String("solid")) return pick.token;
  const QString kind = pick.kind.left(1).toUpper() + pick.kind.mid(1);
  return pick.index > 0 ? QStringLiteral("%1 %2").arg(kind, QString::number(pick.index)) : QStringLiteral("the pick");
}

// What was measured, as a sentence: "Length of Edge 6: 30.000 mm", "Distance from Face 1
// to Face 3: 10.000 mm".
QString MeasureSentence(const PartMeasured& measured, const PartSubshape& first, bool pair, const PartSubshape& second) {
  const QString what = measured.what.left(1).toUpper() + measured.what.mid(1);
  if (pair)
    return QStringLiteral("%1 from %2 to %3: %4")
        .arg(what, MeasurePickNamed(first), MeasurePickNamed(second), MeasuredValueText(measured));
  return QStringLiteral("%1 of %2: %3").arg(what, MeasurePickNamed(first), MeasuredValueText(measured));
}

}  // namespace

QString EdgeCount(int n) {
  return QStringLiteral("%1 %2").arg(QString::number(n), n == 1 ? QStringLiteral("edge") : QStringLiteral("edges"));
}

void MainWindow::TookEdgePick(int edge, bool onDrawnEdge, const QString& drawnEdgeKind) {
  TookEdgePickHeld(edge, onDrawnEdge, drawnEdgeKind,
                   viewport ? Qt::KeyboardModifiers(viewport->PickModifiers()) : Qt::NoModifier);
}

void MainWindow::TookEdgePickHeld(int edge, bool onDrawnEdge, const QString& drawnEdgeKind,
                                  Qt::KeyboardModifiers held) {
  const bool adding =
      viewport && (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0 && edge > 0;
  const QList<int> kept = pickedEdges;
  pickedVertex = -1;
  unnamedEdgeKind.clear();
  pickedEdge = -1;
  pickedEdges.clear();

  const PartSubshape* found = edge > 0 ? EdgeByIndex(subshapes, edge) : nullptr;
  if (adding && !kept.isEmpty() && found && !found->token.isEmpty()) {
    pickedEdges = kept;
    if (pickedEdges.contains(edge))
      pickedEdges.removeAll(edge);
    else
      pickedEdges.append(edge);
    pickedEdge = pickedEdges.isEmpty() ? -1 : pickedEdges.last();
    viewport->LightEdge(pickedEdge, pickedEdges);
    lastMessage = QStringLiteral("Selected %1").arg(Count(pickedEdges.size(), QStringLiteral("edge"),
                                                          QStringLiteral("edges")));
    ShowOnInfoLine(lastMessage);
    ShowHandInPanels();
    toolRows().NoteToolRow();
    RefreshStatus();
    return;
  }

  if (found) {
    pickedEdge = edge;
    if (!found->token.isEmpty())
      pickedEdges = {edge};
    else
      pickedEdges = EdgesInBracket(subshapes, found->sizeMm - kMeasureLikeLengthMm,
                                   found->sizeMm + kMeasureLikeLengthMm);
  } else if (onDrawnEdge) {
    unnamedEdgeKind = drawnEdgeKind.isEmpty() ? QStringLiteral("-") : drawnEdgeKind;
  }
  if (viewport) {
    viewport->LightEdge(pickedEdge, pickedEdges);
    if (onDrawnEdge) viewport->LightFace(-1);
  }
  QString sentence;
  if (found) {
    const QString length = FigureAt(found->sizeMm, QStringLiteral("mm"), 4, Figures::Zeros::Keep);
    sentence = pickedEdges.size() <= 1
                   ? QStringLiteral("Edge: %1 %2").arg(found->geometry, length)
                   : QStringLiteral("Edges: %1 x %2 %3").arg(QString::number(pickedEdges.size()), found->geometry,
                                                             length);
  } else {
    sentence = EdgeNotNamedSaid();
  }
  if (infoLine) {
    if (!sentence.isEmpty()) ShowOnInfoLine(sentence);
    infoLine->setToolTip(sentence);
  }
  lastMessage = sentence;
  ShowHandInPanels();
  toolRows().NoteToolRow();
  RefreshStatus();
  if (measureOn && found) TookMeasurePick(*found, (held & Qt::AltModifier) != 0);
}

void MainWindow::ForgetEdgePick() {
  pickedVertex = -1;
  if (viewport) viewport->LightVertex(-1, -1);
  pickedEdge = -1;
  pickedEdges.clear();
  unnamedEdgeKind.clear();
  if (viewport) viewport->LightEdge(-1, {});
  toolRows().NoteToolRow();
}

bool MainWindow::TookMeasurePick(const PartSubshape& picked, bool asAngle) {
  if (picked.token.isEmpty()) return false;
  measurePairSaid.clear();
  if (measureFirstHeld && !measureSecondHeld) {
    measureSecond = picked;
    measureSecondHeld = true;
    LightMeasurePicks();
    AskPartMeasure(MeasureWhatForPair(asAngle || measureWhat == QLatin1String("angle")), measureFirst.token,
                   measureSecond.token);
    return true;
  }
  ForgetMeasurePicks();
  measureFirst = picked;
  measureFirstHeld = true;
  LightMeasurePicks();
  if (picked.kind == QLatin1String("vertex") || picked.kind == QLatin1String("solid")) {
    // A point or a whole solid has no measure of its own; it waits for its pair.
    measuredOk = false;
    measureNote.clear();
    ShowHandDetails();
    return true;
  }
  const QString what = measureWhat == QLatin1String("diameter") || measureWhat == QLatin1String("radius")
                           ? measureWhat
                           : MeasureWhatForOne(picked);
  AskPartMeasure(what, picked.token, QString());
  return true;
}

void MainWindow::AskPartMeasure(const QString& what, const QString& a, const QString& b) {
  const quint64 asked = ++measureAsked;
  if (!session || !session->alive) {
    measureNote = session && !session->reason.isEmpty() ? session->reason : ToolRow::WhyNoMeasurePart();
    measuredOk = false;
    SayEngine(measureNote, true);
    ShowHandInPanels();
    return;
  }
  QJsonObject request{{QStringLiteral("op"), QStringLiteral("part.measure")},
                      {QStringLiteral("what"), what},
                      {QStringLiteral("a"), a}};
  if (!b.isEmpty()) request.insert(QStringLiteral("b"), b);
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> on(session);
  session->Ask(request, [window, on, asked, what](const EngineSession::Answer& answer) {
    // Only the answer to the latest request on the session in front is drawn: picks made
    // since have asked again.
    if (!window || window->session != on || window->measureAsked != asked) return;
    window->TookMeasureAnswer(what, answer.done, answer.answer, answer.reason);
  });
}

void MainWindow::TookMeasureAnswer(const QString& what, bool done, const QJsonObject& answer, const QString& reason) {
  if (what == QLatin1String("angle") && !measurePairSaid.isEmpty()) {
    // The angle between two plane faces whose distance is drawn: the distance stays in
    // view and the sentence gains the angle.
    PartMeasured angle;
    const QString distance = measurePairSaid;
    measurePairSaid.clear();
    if (!done || !ReadPartMeasured(answer, angle)) return;
    lastMessage = QStringLiteral("%1; angle between them: %2").arg(distance, MeasuredValueText(angle));
    if (infoLine) {
      ShowOnInfoLine(lastMessage);
      infoLine->setToolTip(lastMessage);
    }
    return;
  }
  if (!done) {
    measureNote = reason;
    measuredOk = false;
    SayEngine(reason, true);
    NoteKernelRow();
    ShowHandInPanels();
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
    lastMessage = said;
    if (infoLine) {
      ShowOnInfoLine(lastMessage);
      infoLine->setToolTip(lastMessage);
    }
    // Two plane faces are measured apart and across: their angle is asked next, and
    // said with the distance.
    const bool planes = pair && what == QLatin1String("distance") && MeasurePickIsPlane(measureFirst) &&
                        MeasurePickIsPlane(measureSecond);
    // A pair, a radius or a diameter is a finished measurement; a single length or
    // area keeps the tool armed for the second pick.
    if (pair || what == QLatin1String("radius") || what == QLatin1String("diameter"))
      StandDownMeasure();
    if (planes) {
      measurePairSaid = said;
      AskPartMeasure(QStringLiteral("angle"), measureFirst.token, measureSecond.token);
    }
  } else {
    measureNote = QStringLiteral("the part session answered the %1 without the figure a measurement is, so nothing "
                                 "was measured")
                      .arg(what);
    SayEngine(measureNote, true);
  }
  NoteKernelRow();
  ShowHandInPanels();
  RefreshStatus();
}

MeasuredBounds MainWindow::MeasuredBoundsOfWhatIsOpen() const {
  MeasuredBounds bounds;
  Vec3 low;
  Vec3 high;
  if (!viewport || !viewport->WorldBounds(low, high)) return bounds;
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

void MainWindow::StandDownMeasure() {
  if (!measureOn) return;
  measureOn = false;
  if (toolRows().toolRow) toolRows().toolRow->SetChecked(QStringLiteral("Measure"), false);
  if (viewport) {
    viewport->measureArmed = false;
    viewport->SetPickFilter(ViewportWidget::PickFilter::Any);
  }
}

void MainWindow::ForgetMeasurePicks() {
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

void MainWindow::LightMeasurePicks() {
  if (!viewport) return;
  viewport->LightFace(MeasurePickFace(measureFirstHeld, measureFirst));
  viewport->LightFaceAlso(MeasurePickFace(measureSecondHeld, measureSecond));
  const int secondEdge = MeasurePickIndexOf(measureSecondHeld, measureSecond, QStringLiteral("edge"));
  viewport->LightEdge(MeasurePickIndexOf(measureFirstHeld, measureFirst, QStringLiteral("edge")),
                      secondEdge >= 0 ? QList<int>{secondEdge} : QList<int>());
  viewport->LightVertex(MeasurePickIndexOf(measureFirstHeld, measureFirst, QStringLiteral("vertex")),
                        MeasurePickIndexOf(measureSecondHeld, measureSecond, QStringLiteral("vertex")));
}

QStringList MainWindow::EdgeNotNamedCells(const QString& note) {
  if (note.isEmpty()) return {};
  return {QStringLiteral("picked\t%1").arg(note), QStringLiteral("edge\t-"), QStringLiteral("takes\t-")};
}

QString MainWindow::EdgeNotNamedSaid(const QString& note) {
  QStringList cells = EdgeNotNamedCells(note);
  for (QString& cell : cells) cell.replace(QLatin1Char('\t'), QStringLiteral("  "));
  return cells.join(QStringLiteral("  "));
}

QString MainWindow::EdgeNotNamedSaid() const { return EdgeNotNamedSaid(unnamedEdgeKind); }

void MainWindow::ArmMeasure(bool on) {
  if (on == measureOn) return;
  measureOn = on;
  if (toolRows().toolRow) toolRows().toolRow->SetChecked(QStringLiteral("Measure"), on);
  if (viewport) viewport->measureArmed = on;
  ForgetMeasurePicks();
  lastMessage = on ? QStringLiteral("Measure: pick a face, an edge or a point of the part, then a second one to "
                                    "measure between them (hold Alt on it for the angle)")
                   : QString();
  if (infoLine && !lastMessage.isEmpty()) {
    ShowOnInfoLine(lastMessage);
    infoLine->setToolTip(lastMessage);
  }
  ShowHandInPanels();
  RefreshStatus();
}

bool MainWindow::PressMeasure(QString& why) {
  if (!toolRows().toolRow) {
    why = QStringLiteral("this window has no tool row in it");
    return false;
  }
  return toolRows().toolRow->Press(QStringLiteral("Measure"), why);
}

QStringList MainWindow::MeasureSaid() const { return measuredOk ? MeasuredRows(measured) : QStringList(); }

QStringList MainWindow::MeasurePicksSaid() const {
  return {QStringLiteral("a\t%1").arg(MeasureSaidOr(measureFirstHeld, measureFirst.token)),
          QStringLiteral("b\t%1").arg(MeasureSaidOr(measureSecondHeld, measureSecond.token))};
}

QStringList MainWindow::PickedEdgeSaid() const {
  const PartSubshape* edge = pickedEdge > 0 ? EdgeByIndex(subshapes, pickedEdge) : nullptr;
  if (!edge) return EdgeNotNamedCells(unnamedEdgeKind);
  const QString mm = QStringLiteral("mm");
  QStringList lines{QStringLiteral("picked edge\t%1").arg(edge->token),
                    QStringLiteral("edge length\t%1").arg(FigureAt(edge->sizeMm, mm, 4, Figures::Zeros::Keep)),
                    QStringLiteral("radius\t%1").arg(roundingRadiusText),
                    QStringLiteral("takes\t%1").arg(EdgeCount(int(pickedEdges.size())))};
  if (edge->token.isEmpty()) {
    // Only the number of the lower end stands before "to"; the unit follows the upper.
    const QString low =
        FigureAt(edge->sizeMm - kMeasureLikeLengthMm, mm, 2, Figures::Zeros::Keep).section(QLatin1Char(' '), 0, 0);
    const QString high = FigureAt(edge->sizeMm + kMeasureLikeLengthMm, mm, 2, Figures::Zeros::Keep);
    lines << QStringLiteral("range\t%1 to %2").arg(low, high);
  }
  return lines;
}
