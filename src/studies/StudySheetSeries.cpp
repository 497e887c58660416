// The stress results sheet's convergence section, its fatigue criterion rows and the
// painted chart of a harmonic sweep.

#include "common/Figures.h"
#include "sheets/SheetRows.h"
#include "studies/StudySheet.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A series value in the current unit system at six places and what the unit needs,
// whatever decimals the person prefers: the series compares figures too close for them.
QString StudySheetSeriesValue(double value, const QString& unit) {
  // A unit that needs fewer decimals can bring a negative extraPlaces, so the sum is held at zero:
  // 6 with -8 would otherwise ask for -2 places.
  const Figures::Converted c = Figures::InSystem(value, unit, Figures::Now().system);
  return Figures::Places(c.value, std::max(6 + c.extraPlaces, 0), Figures::Zeros::Trim);
}

}  // namespace

// Appends the section to bodyLayout from top to bottom, so the order of calls is the order on the
// page. matched is what DiagnosticsRows returned: true means the series' notes can be left out of
// the Diagnostics rows, and the quantity rows here have to carry them.
void StudySheet::ShowSeries(const StudyConverge& series, bool matched) {
  Line(bodyLayout, QStringLiteral("Convergence Study:  %1").arg(series.engine), SheetRows::kWhite, true);
  Row(QStringLiteral("Plan"), QString::number(series.plan.says.size()), SheetRows::kMuted);
  for (const QString& sentence : series.plan.says) Row(QString(), sentence, SheetRows::kMuted);
  bodyLayout->addSpacing(8);

  for (int i = 0; i < series.meshes.size(); ++i) {
    const StudyConvergeMesh& mesh = series.meshes[i];
    // Without a recorded location this stays empty, and the peak figure runs straight on to the
    // mean.
    const QString around =
        mesh.hasPeakAtMm ? QStringLiteral(" around %1").arg(In3(mesh.peakAtMm, "mm", 3)) : QString();
    // All seven texts go into one arg call, which fills the places in a single pass, so a percent
    // sign inside a value is not taken for a place.
    const QString value =
        QStringLiteral("%1 nodes, %2 elements, %3 s   |   peak %4%5, mean %6, displacement %7")
            .arg(Figures::Whole(mesh.nodes), Figures::Whole(mesh.elements),
                 SheetRows::Trimmed(mesh.tookSeconds, 1), In(mesh.vonMisesMaxMPa, "MPa"), around,
                 In(mesh.vonMisesMeanMPa, "MPa"), In(mesh.alongLoadMeanMm, "mm"));
    // The distance to the restraint decides whether there is a reason to give at all. The distance
    // to the load has its own flag and may be missing while the other is present.
    const QString reason =
        mesh.hasPeakToRestraintMm
            ? QStringLiteral(
                  "Peak is %1 from the fixed face and %2 from the load, element size %3. Within one "
                  "element of either, the peak is singular.")
                  .arg(In(mesh.peakToRestraintMm, "mm"),
                       mesh.hasPeakToLoadMm ? In(mesh.peakToLoadMm, "mm") : QStringLiteral("not recorded"),
                       In(mesh.meshSizeMm, "mm"))
            : QStringLiteral("Peak location not available.");
    ReasonedRow(QStringLiteral("StudyMesh%1").arg(i + 1), In(mesh.meshSizeMm, "mm"), value, reason,
                SheetRows::kPlain);
  }
  bodyLayout->addSpacing(8);

  for (int i = 0; i < series.quantities.size(); ++i) {
    const StudyConvergeQuantity& quantity = series.quantities[i];
    // Zero is converted only to learn the unit's name. The values below go through the same
    // system, so one unit written after the list holds for all of them.
    const QString unit =
        Figures::DisplayUnit(Figures::InSystem(0, quantity.unit, Figures::Now().system).unit);
    QStringList values;
    for (double value : quantity.values) values << StudySheetSeriesValue(value, quantity.unit);
    const bool settled = quantity.verdict == QLatin1String("settled");
    // The note goes into the row itself only when matched is true. Otherwise Diagnostics already
    // lists it, and it would be read twice. A settled quantity keeps its note in the reason alone.
    const QString note =
        matched && !settled && !quantity.says.isEmpty() ? QStringLiteral("\n") + quantity.says : QString();
    const QString value =
        QStringLiteral("%1   [%2 %3, coarse to fine]%4")
            .arg(quantity.verdict.toUpper(), values.join(QStringLiteral("  ->  ")), unit, note);
    // Red is kept for a growing quantity. A verdict that is neither settled nor growing is muted.
    const QColor colour = settled                                        ? SheetRows::kPlain
                          : quantity.verdict == QLatin1String("growing") ? SheetRows::kRed
                                                                         : SheetRows::kMuted;
    ReasonedRow(QStringLiteral("StudyQuantity%1").arg(i + 1), quantity.what, value,
                quantity.says.isEmpty() ? QStringLiteral("No note") : quantity.says, colour);
  }
  bodyLayout->addSpacing(8);

  // singular is tested before decided, so a singular peak is red whatever decided holds.
  // Undetermined is left for a peak with neither flag set.
  if (series.peak.singular) {
    Row(QStringLiteral("Peak"), QStringLiteral("Singular: not converged"), SheetRows::kRed);
  } else if (series.peak.decided) {
    Row(QStringLiteral("Peak"), QStringLiteral("Not singular"), SheetRows::kPlain);
  } else {
    Row(QStringLiteral("Peak"), QStringLiteral("Undetermined"), SheetRows::kMuted);
  }
  for (int i = 0; i < series.peak.why.size(); ++i)
    ReasonedRow(QStringLiteral("StudyPeakWhy%1").arg(i + 1), QString(), series.peak.why[i],
                QStringLiteral("Solver note on the peak."),
                series.peak.singular ? SheetRows::kRed : SheetRows::kPlain);
  bodyLayout->addSpacing(10);

  Row(QStringLiteral("Limitations"), QString::number(series.doesNotClaim.size()), SheetRows::kPale);
  for (int i = 0; i < series.doesNotClaim.size(); ++i)
    ReasonedRow(QStringLiteral("StudyDoesNotClaim%1").arg(i + 1), QString(), series.doesNotClaim[i],
                QStringLiteral("Solver limitation."), SheetRows::kMuted);
  bodyLayout->addSpacing(12);
}

// Writes one criterion's row. The name does three jobs: it ends the row's key, as in
// StudyFatigueGoodman, it labels the row, and it picks the formula quoted in the reason.
void StudySheet::FatigueLineRow(const QString& name, const StudyFatigue& fatigue,
                                const StudyFatigueLine& line) {
  QString life;
  // The endurance limit comes first, so a line that is beyond it reads as infinite life even if it
  // also carries a cycle count.
  if (line.beyondEnduranceLimit) {
    life = QStringLiteral("At or below the %1 endurance limit: infinite life")
               .arg(In(fatigue.enduranceLimitMPa, "MPa"));
  } else if (line.hasCyclesToFailure) {
    life = QStringLiteral("%1 cycles to failure")
               .arg(Figures::TrimZeros(Figures::Number(line.cyclesToFailure, 6)));
  } else {
    life = QStringLiteral("No S-N curve: life not calculated");
  }
  // A factor of exactly 1 is still plain; 0.999 is muted.
  const QColor colour = line.factorOfSafety < 1 ? SheetRows::kMuted : SheetRows::kPlain;
  // Only the exact name Goodman gets the linear formula. Every other name is given Gerber's.
  const QString formula = name == QLatin1String("Goodman")
                              ? QStringLiteral("sigma_a / (1 - sigma_m / Sut), modified Goodman")
                              : QStringLiteral("sigma_a / (1 - (sigma_m / Sut)^2), Gerber");
  const QString reason =
      QStringLiteral(
          "%1, against the %2 fatigue strength at %3 cycles. Compressive or zero mean stress is "
          "not corrected (%4).")
          .arg(formula, In(fatigue.fatigueStrengthMPa, "MPa"), Count(fatigue.cycles), name.toLower());
  const QString value =
      QStringLiteral("Corrected alternating %1   Factor of safety %2   %3")
          .arg(In(line.correctedAlternatingMPa, "MPa"), SheetRows::Trimmed(line.factorOfSafety, 3), life);
  ReasonedRow(QStringLiteral("StudyFatigue%1").arg(name), name, value, reason, colour);
}

// ---- The harmonic sweep's chart ----

HarmonicPlot::HarmonicPlot(const StudyRecord::Harmonic& harmonic, QWidget* parent)
    : QWidget(parent), firstNaturalHz(harmonic.firstNaturalHz), points(harmonic.points) {}

HarmonicPlot::~HarmonicPlot() = default;

// Draws back to front: page, frame, labels, natural frequency, curve, then dots. The frequency
// axis runs from the first point to the last, so the points have to come in rising frequency.
void HarmonicPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), SheetRows::kPage);
  // The page is already filled, so an empty sweep leaves a blank chart. Past this line first() and
  // last() have a point to return.
  if (points.isEmpty()) return;
  const double left = 70;
  const double top = 12;
  // The margins are 70 left and 16 right, 12 above and 28 below: a widget of 486 by 240 leaves a
  // plot of 400 by 200.
  const double width = this->width() - 86;
  const double height = this->height() - 40;

  const double f0 = points.first().hz;
  double f1 = points.last().hz;
  // A sweep of one point has no span to divide by. At 50 Hz the axis becomes 50 to 51 and the
  // point stands at its left end.
  if (!(f0 < f1)) f1 = f0 + 1;
  double d = 0;
  for (const StudyHarmonicPoint& point : points) d = std::max(d, point.peakDisplacementMm);
  // With no displacement above zero the scale's top becomes 1, so the division in the curve holds
  // and zero points lie on the foot.
  if (!(d > 0)) d = 1;

  painter.setPen(QPen(QColor(0x38, 0x38, 0x38), 1, Qt::SolidLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(left, top, width, height));

  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  painter.setPen(SheetRows::kMuted);
  // A label wider than its box is written whole: the scale's labels grow to the right,
  // towards the plot, rather than losing their first digits at the widget's edge.
  const QFontMetricsF metrics(font);
  // The box is taken by value, so widening it leaves the caller's alone. Only right-aligned boxes
  // starting at the widget's left edge widen: an 80 pixel text in the 64 pixel box then ends at
  // 80.
  auto label = [&](QRectF box, int flags, const QString& text) {
    if ((flags & Qt::AlignRight) && box.left() <= 0)
      box.setWidth(std::max(box.width(), metrics.horizontalAdvance(text)));
    painter.drawText(box, flags | Qt::TextDontClip, text);
  };
  label(QRectF(0, top - 6, 64, 14), Qt::AlignRight | Qt::AlignVCenter, Figure(d, QStringLiteral("mm"), 4));
  label(QRectF(0, top + height - 7, 64, 14), Qt::AlignRight | Qt::AlignVCenter,
        // The scale's foot in the unit its top is written in.
        QStringLiteral("0 %1").arg(Figures::InPrint(Figures::InSystem(0, QStringLiteral("mm"), Figures::Now().system).unit)));
  label(QRectF(left - 30, top + height + 4, 60, 14), Qt::AlignCenter, Figure(f0, QStringLiteral("Hz"), 4));
  // This box ends 16 pixels past the frame, which is the widget's right edge, so the last
  // frequency is written flush with it.
  label(QRectF(left + width - 50, top + height + 4, 66, 14), Qt::AlignRight | Qt::AlignTop,
        Figure(f1, QStringLiteral("Hz"), 4));
  label(QRectF(left, top + height + 4, width, 14), Qt::AlignCenter,
        QStringLiteral("Peak displacement per frequency"));

  // A natural frequency outside the sweep gets neither line nor label; one on either end does.
  // From 0 to 200 Hz over 400 pixels, 50 Hz falls at 100 + 70 = 170.
  if (f0 <= firstNaturalHz && firstNaturalHz <= f1) {
    const double x = (firstNaturalHz - f0) / (f1 - f0) * width + left;
    painter.setPen(QPen(SheetRows::kMuted, 1, Qt::DashLine));
    painter.drawLine(QPointF(x, top), QPointF(x, top + height));
    label(QRectF(x + 4, top + 2, 160, 14), Qt::AlignLeft | Qt::AlignTop,
          QStringLiteral("First natural frequency %1").arg(Figure(firstNaturalHz, QStringLiteral("Hz"), 4)));
  }

  // Widget y grows downwards, so the height is taken off the foot. With top 12, height 200 and d
  // 0.5, a displacement of 0.25 lands at 212 - 100 = 112.
  auto at = [&](const StudyHarmonicPoint& point) {
    return QPointF((point.hz - f0) / (f1 - f0) * width + left,
                   top + height - point.peakDisplacementMm / d * height);
  };
  QPainterPath curve;
  curve.moveTo(at(points.first()));
  for (qsizetype i = 1; i < points.size(); ++i) curve.lineTo(at(points[i]));
  // The pen may still be the dashed one of the natural frequency, so it is set again. The brush is
  // still NoBrush, without which the path would be filled as an area.
  painter.setPen(QPen(SheetRows::kMuted, 1, Qt::SolidLine));
  painter.drawPath(curve);

  // The dots come after the curve to lie over it, and are all that shows for a single point, whose
  // path has no segment.
  painter.setPen(Qt::NoPen);
  painter.setBrush(SheetRows::kFocus);
  for (const StudyHarmonicPoint& point : points) {
    const QPointF p = at(point);
    painter.drawEllipse(QRectF(p.x() - 3, p.y() - 3, 6, 6));
  }
}
