// The field's legend at the right edge, its smallest and largest markers, and the
// probe that follows the pointer over the field.

#include "viewport/ViewportWidget.h"

#include "common/Figures.h"
#include "geometry/Pick.h"
#include "common/DisplayNames.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kContextGrey(138, 143, 152);
const QColor kTickGrey(192, 192, 192);
const QColor kDark(21, 21, 21);

// The part of a legend line after its tab.
QString AfterTab(const QString& line) {
  const qsizetype at = line.indexOf(u'\t');
  return at < 0 ? QString() : line.mid(at + 1);
}

double LegendValueOf(const FieldColumn& column, int node) {
  if (node < 0 || node >= column.values.size()) return 0;
  return column.values[node];
}

// Whether an arrow, with the half width of its head and outline, passes over rect:
// walked in steps shorter than that margin, so that a thin shaft crossing a corner counts.
bool FieldLegendArrowCrosses(const QLineF& arrow, const QRectF& rect) {
  constexpr double kMargin = 6;
  const QRectF near = rect.adjusted(-kMargin, -kMargin, kMargin, kMargin);
  const int steps = std::max(1, int(std::ceil(arrow.length() / 3.0)));
  for (int i = 0; i <= steps; ++i)
    if (near.contains(arrow.pointAt(double(i) / steps))) return true;
  return false;
}

// Words filled into lines no wider than width, at most most of them; what does not fit
// on the last is cut with an ellipsis. Says whether all of it fitted.
bool LegendFilled(const QStringList& words, const QFontMetrics& metrics, int width, int most, QStringList& lines) {
  lines.clear();
  QString line;
  bool whole = true;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString tried = line.isEmpty() ? words[i] : line + u' ' + words[i];
    if (line.isEmpty() || metrics.horizontalAdvance(tried) <= width) {
      line = tried;
      continue;
    }
    if (lines.size() + 1 == most) {
      line = tried;
      for (qsizetype j = i + 1; j < words.size(); ++j) line += u' ' + words[j];
      break;
    }
    lines << line;
    line = words[i];
  }
  lines << line;
  for (QString& each : lines) {
    const QString cut = metrics.elidedText(each, Qt::ElideRight, width);
    if (cut != each) whole = false;
    each = cut;
  }
  return whole;
}

// Whether a word is a figure: "179.8", "-4", "3;".
bool LegendFigure(const QString& word) {
  const qsizetype at = word.startsWith(u'-') || word.startsWith(u'+') ? 1 : 0;
  return word.size() > at && word.at(at).isDigit();
}

// Whether a word ends its clause or its list item, after which a line may always break.
bool LegendEndsAPart(const QString& word) { return word.endsWith(u';') || word.endsWith(u','); }

// Whether a word reads as a unit after a figure: short ("N", "lbf", "mm") or written with
// the signs of a unit ("W/m²", "°C", "BTU/(hr·ft²)").
bool LegendUnit(const QString& word) {
  QString bare = word;
  while (LegendEndsAPart(bare)) bare.chop(1);
  if (bare.isEmpty() || LegendFigure(bare)) return false;
  static const QString kSigns = QStringLiteral("/\u00B0\u00B2\u00B3(\u00B5");
  return bare.size() <= 4 || std::any_of(bare.begin(), bare.end(), [](QChar c) { return kSigns.contains(c); });
}

// The words of a legend line as the pieces a line may break between: a name keeps the
// number that follows it ("Face 3", "Aluminium 6061-T6") and a figure its unit
// ("179.8 lbf"), so that neither is read on a line of its own.
QStringList LegendUnits(const QString& text) {
  QStringList units;
  QString last;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    const bool named = !last.isEmpty() && last.at(0).isUpper() && !LegendEndsAPart(last) && LegendFigure(word);
    const bool measured = LegendFigure(last) && !LegendEndsAPart(last) && LegendUnit(word);
    if (named || measured)
      units.last() += u' ' + word;
    else
      units << word;
    last = word;
  }
  return units;
}

// A legend line broken at its blanks into lines no wider than width, at most most of
// them. A set-up line is a few clauses joined by "; " (the load, the support, the
// material): a clause that fits on a line is kept whole, so that a material's name does
// not leave its grade alone on a line, unless keeping them whole would cut the text.
// A clause too long for a line breaks between its pieces (LegendUnits), and between any
// two words only where the pieces themselves would cut the text.
QStringList LegendWrapped(const QString& text, const QFontMetrics& metrics, int width, int most) {
  if (text.isEmpty()) return {};
  const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
  const QStringList units = LegendUnits(text);
  QStringList clauses;
  const QStringList parts = text.split(QStringLiteral("; "));
  for (qsizetype c = 0; c < parts.size(); ++c) {
    const QString clause = (c + 1 < parts.size() ? parts[c] + u';' : parts[c]).simplified();
    if (clause.isEmpty()) continue;
    if (metrics.horizontalAdvance(clause) <= width)
      clauses << clause;
    else
      clauses << LegendUnits(clause);
  }
  QStringList lines;
  if (clauses != units && LegendFilled(clauses, metrics, width, most, lines)) return lines;
  if (units != words && LegendFilled(units, metrics, width, most, lines)) return lines;
  LegendFilled(words, metrics, width, most, lines);
  return lines;
}

}  // namespace

void HaloText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QColor& colour) {
  painter.setPen(kDark);
  for (const QPointF& d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
    painter.drawText(rect.translated(d), flags, text);
  painter.setPen(colour);
  painter.drawText(rect, flags, text);
}

void HaloText(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& colour) {
  painter.setPen(kDark);
  for (const QPointF& d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
    painter.drawText(baseline + d, text);
  painter.setPen(colour);
  painter.drawText(baseline, text);
}

QStringList ViewportWidget::TwoPeaksSaid(const FieldColumn&) const {
  return QStringList();
}

QStringList ViewportWidget::FieldLegendSaid() const {
  const FieldColumn* shown = FieldShown();
  if (!shown) return QStringList();
  return FieldLegendLines(*shown) + TwoPeaksSaid(*shown);
}

QString ViewportWidget::FieldMarkersSaid() const {
  const FieldColumn* shown = FieldShown();
  if (!shown || shown->values.isEmpty()) return QString();
  int low = -1, high = -1;
  FieldExtremes(*shown, low, high);
  if (low < 0 || high < 0) return QString();
  return QStringLiteral("min %1 at node %2, max %3 at node %4")
      .arg(FieldValueFigure(*shown, shown->values[low]), QString::number(low),
           FieldValueFigure(*shown, shown->values[high]), QString::number(high));
}

bool ViewportWidget::FieldVertexPixel(int node, QPointF& pixel) const {
  const qsizetype at = drawnNodes.indexOf(node);
  if (at < 0 || size_t(at) >= drawn.vertices.size()) return false;
  const Vec3 p = drawn.vertices[size_t(at)].position + FieldOffset();
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(p, ViewProjectionNow(), float(width()), float(height()), x, y)) return false;
  pixel = QPointF(x, y);
  return true;
}

bool ViewportWidget::FieldCornerSeen(size_t at) const {
  if (at >= drawn.vertices.size()) return false;
  const Vec3 offset = FieldOffset();
  const Vec3 p = drawn.vertices[at].position + offset;
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(p, ViewProjectionNow(), float(width()), float(height()), x, y)) return false;
  const Ray ray = Pick::RayThroughPixel(ViewProjectionNow(), float(width()), float(height()), x, y);
  if (ray.direction.length() < 0.5f) return false;
  // Nothing of the field met before the corner itself, within a hair's breadth of the
  // field's size. A ray through a corner on the field's outline may slip past both of its
  // triangles: then nothing stands before it either.
  float t = 0;
  int triangle = -1;
  if (!Pick::MeshTriangle(ray, drawn, offset, t, triangle)) return true;
  const float size = (drawn.boxMax - drawn.boxMin).length();
  return t >= (p - ray.origin).dot(ray.direction) - std::max(1e-3f, 2e-3f * size);
}

int ViewportWidget::FieldNodeMarked(const FieldColumn& column, int extreme) const {
  // A corner behind the part led its figure's line through the part to a point nobody
  // sees. A face held at one temperature, say, has its smallest value all over it: the
  // marker takes a corner of that value the eye meets, the figure still the extreme.
  if (extreme < 0 || extreme >= column.values.size()) return extreme;
  const qsizetype own = drawnNodes.indexOf(extreme);
  if (own < 0 || FieldCornerSeen(size_t(own))) return extreme;
  const double value = column.values[extreme];
  const double near = 1e-9 * std::max({1.0, std::abs(value), std::abs(column.max - column.min)});
  const Vec3 eye = camera.EyePosition();
  const Vec3 offset = FieldOffset();
  // Each look costs a walk over the field's triangles: a few dozen of the corners that
  // face the eye are enough to find one on the face in view.
  constexpr int kLooks = 32;
  int looks = 0;
  QList<int> looked;
  for (size_t i = 0; i < drawn.vertices.size() && size_t(i) < size_t(drawnNodes.size()) && looks < kLooks; ++i) {
    const int node = drawnNodes[qsizetype(i)];
    if (node == extreme || node < 0 || node >= column.values.size() || std::abs(column.values[node] - value) > near)
      continue;
    const Vertex& corner = drawn.vertices[i];
    const Vec3 toEye = camera.orthographic ? eye - camera.target : eye - (corner.position + offset);
    if (corner.normal.length() > 0.5f && corner.normal.dot(toEye) <= 0) continue;
    if (looked.contains(node)) continue;
    looked << node;
    ++looks;
    if (FieldCornerSeen(i)) return node;
  }
  return extreme;
}

bool ViewportWidget::FieldMarkerAt(bool largest, int& node, QPointF& pixel) const {
  const FieldColumn* shown = FieldShown();
  if (!shown || shown->values.isEmpty()) return false;
  int low = -1, high = -1;
  FieldExtremes(*shown, low, high);
  node = FieldNodeMarked(*shown, largest ? high : low);
  return FieldVertexPixel(node, pixel);
}

int ViewportWidget::FieldVertexUnderPixel(float x, float y) const {
  if (!FieldShown() || drawn.vertices.size() < 3) return -1;
  const Ray ray = Pick::RayThroughPixel(ViewProjectionNow(), float(width()), float(height()), x, y);
  if (ray.direction.length() < 0.5f) return -1;
  const Vec3 offset = FieldOffset();
  float t = 0;
  int triangle = -1;
  if (!Pick::MeshTriangle(ray, drawn, offset, t, triangle) || triangle < 0) return -1;
  const Vec3 hit = ray.origin + ray.direction * t - offset;
  int best = -1;
  float bestDistance = 0;
  for (int k = 0; k < 3; ++k) {
    const size_t i = size_t(3 * triangle + k);
    if (i >= drawn.vertices.size()) break;
    const float d = (drawn.vertices[i].position - hit).length();
    if (best < 0 || d < bestDistance) {
      best = drawnNodes[qsizetype(i)];
      bestDistance = d;
    }
  }
  return best;
}

void ViewportWidget::SayFieldUnder(const QPointF& pos) {
  if (!FieldShown() || !fieldProbe) return;
  const int node = FieldVertexUnderPixel(float(pos.x()), float(pos.y()));
  if (node == probedNode) return;
  probedNode = node;
  emit FieldProbed(node >= 0, node, node >= 0 ? FieldValueAt(node) : 0.0);
}

QString ViewportWidget::FieldProbeTextAt(int node) const {
  const FieldColumn* shown = FieldShown();
  return shown ? FieldProbeText(*shown, node) : QString();
}

void ViewportWidget::SetFieldMarkers(bool on) {
  fieldMarkers = on;
  update();
}

void ViewportWidget::SetFieldProbe(bool on) {
  fieldProbe = on;
  if (!on && probedNode >= 0) {
    probedNode = -1;
    emit FieldProbed(false, -1, 0.0);
  }
  update();
}

void ViewportWidget::SetElementPeak(const QString& name, double value) {
  peakName = name;
  peakValue = value;
  update();
}

void ViewportWidget::DrawFieldLegend(QPainter& painter) {
  const FieldColumn* shown = FieldShown();
  if (!shown) return;
  // What stands at the view's foot under the legend's strip (the view buttons, once a
  // dock under the view narrowed it) is kept clear of: the legend ends a few pixels above
  // it, as it ends above the view's own foot, where its deformation line touched them.
  int H = height();
  const int stripLeft = width() - legendClear - 16 - 260;
  for (QObject* child : children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (!widget || widget->isWindow() || !widget->isVisible()) continue;
    const QRect at = widget->geometry();
    if (at.top() < height() / 2 || at.right() < stripLeft || at.isEmpty()) continue;
    H = std::min(H, at.top() + 16 - 6);
  }
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setWeight(QFont::Weight(600));
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int h = metrics.height();
  const int n = int(TwoPeaksSaid(*shown).size());
  const QStringList lines = FieldLegendLines(*shown);
  const QString unit = lines.size() > 1 ? AfterTab(lines[1]) : QString();
  QString title = FieldDisplayName(shown->name);
  if (!unit.isEmpty()) title += QStringLiteral(", ") + unit;
  QString context;
  if (!legendContext.isEmpty())
    context = legendContext;
  else if (shown->hasCase)
    context = DisplayNames::Of(shown->caseName);
  // The legend keeps to a strip of the view's right side: a set-up line as wide as it is
  // long ran across the part, and the figures' leaders, kept off the legend, were led
  // across the view round it. A longer line is broken into a few lines, and cut last.
  // The title names what the colours are: it keeps its whole width up to the strip's most.
  const int widest =
      std::max({118, std::min(260, width() / 3), std::min(260, metrics.horizontalAdvance(title) + 4)});
  const int boxWidth = std::clamp(std::max({metrics.horizontalAdvance(title), metrics.horizontalAdvance(context),
                                            metrics.horizontalAdvance(legendMark)}) +
                                      4,
                                  118, widest);
  const QStringList titleLines = LegendWrapped(title, metrics, boxWidth - 2, 1);
  const QStringList contextLines = context.isEmpty() ? QStringList{QString()}
                                                     : LegendWrapped(context, metrics, boxWidth - 2, 3);
  const QStringList markLines = LegendWrapped(legendMark, metrics, boxWidth - 2, 2);
  const int marked = int(contextLines.size() + markLines.size()) - 1;
  const int reserved = h * (n + 5 + marked) + 8;
  // A short view (a dock opened under it) first lifts the legend to the view's top, then
  // shortens its bar, down to where the six figures beside it still stand apart, and last
  // lets it into the top margin: the deformation line under the bar is not cut off below.
  const int highest = 40;
  const int shortestBar = std::min(100, std::max(5 * h + 1, H - 16 - highest - reserved));
  const int barLength = std::clamp(H - 16 - legendTop - reserved, shortestBar, 200);
  const int room = H - 16 - reserved - barLength;
  const int top = std::max(std::min(legendTop, room), std::clamp(room, 8, highest));
  const int barTop = top + (2 + marked) * h + 8;
  const int barBottom = barTop + barLength;
  // Risen into the band of what stands over the right edge (the cube and its home
  // button), the legend moves left of it instead of being drawn under it.
  const int W = width() - (top < legendTop ? legendClear : 0);
  const int x0 = W - 16 - boxWidth;
  legendRect = QRect(QPoint(x0, top), QPoint(W - 17, barBottom + 3 * h - 1));
  legendLinesDrawn = titleLines + contextLines + markLines;
  legendInk.clear();
  for (qsizetype i = 0; i < legendLinesDrawn.size(); ++i) {
    const int advance = metrics.horizontalAdvance(legendLinesDrawn[i]);
    if (advance > 0)
      legendInk.push_back(QRect(x0 + boxWidth - advance, top + h * int(i), advance, h).adjusted(-2, -1, 2, 1));
  }

  painter.setRenderHint(QPainter::TextAntialiasing, true);
  HaloText(painter, QRectF(x0, top, boxWidth, h), Qt::AlignRight | Qt::AlignVCenter, titleLines.value(0), kWhite);
  QFont lighter = font;
  lighter.setWeight(QFont::Weight(500));
  painter.setFont(lighter);
  int row = 1;
  for (const QString& line : contextLines)
    HaloText(painter, QRectF(x0, top + h * row++, boxWidth, h), Qt::AlignRight | Qt::AlignVCenter, line,
             kContextGrey);
  if (!markLines.isEmpty()) {
    painter.setFont(font);
    for (const QString& line : markLines)
      HaloText(painter, QRectF(x0, top + h * row++, boxWidth, h), Qt::AlignRight | Qt::AlignVCenter, line, kWhite);
    painter.setFont(lighter);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);

  const Style::FieldScale scaleOf = FieldScaleOf(*shown);
  // Each row is the colour of its place on the scale, fourteen pixels wide (W - 31 to W - 18).
  bool barSame = legendBar.height() == barLength;
  QList<QRgb> rows(barLength);
  for (int y = 0; y < barLength; ++y) {
    const double f = 1.0 - double(y) / double(barLength - 1);
    rows[y] = Style::FieldColourAt(f, scaleOf).rgb();
    if (barSame && legendBar.pixel(0, y) != rows[y]) barSame = false;
  }
  if (!barSame) {
    legendBar = QImage(14, barLength, QImage::Format_RGB32);
    for (int y = 0; y < barLength; ++y) {
      auto* line = reinterpret_cast<QRgb*>(legendBar.scanLine(y));
      std::fill(line, line + 14, rows[y]);
    }
  }
  painter.drawImage(QPoint(W - 31, barTop), legendBar);
  painter.setPen(QPen(kDark, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(W - 30, barTop), QPoint(W - 18, barTop + barLength - 2)));
  const QStringList ticks = FieldScaleTicks(*shown);
  int tickWidest = 0;
  for (const QString& tick : ticks) tickWidest = std::max(tickWidest, metrics.horizontalAdvance(tick));
  legendInk.push_back(QRect(QPoint(std::min(W - 42 - tickWidest, W - 34) - 2, barTop - h / 2 - 1),
                            QPoint(W - 16, barBottom + h / 2 + 1)));
  for (int k = 0; k < 6 && k < ticks.size(); ++k) {
    const int y = barTop + int(std::lround(double(k) * (barLength - 1) / 5.0));
    painter.setPen(QPen(kTickGrey, 1));
    painter.drawLine(W - 34, y, W - 31, y);
    HaloText(painter, QRectF(W - 134, y - h / 2.0, 92, h), Qt::AlignRight | Qt::AlignVCenter, ticks[k], kTickGrey);
  }
  const double meanFraction = FieldFraction(*shown, shown->mean);
  const int meanY = barBottom - 1 - int(std::lround((barLength - 1) * meanFraction));
  painter.setPen(QPen(kWhite, 2));
  painter.drawLine(W - 32, meanY, W - 23, meanY);
  const QString deformation = DeformationSaid();
  if (!deformation.isEmpty()) {
    const QString said = QStringLiteral("Deformation  ") + deformation;
    HaloText(painter, QRectF(W - 256, barBottom + 6, 240, h), Qt::AlignRight | Qt::AlignVCenter, said, kTickGrey);
    const int advance = std::min(240, metrics.horizontalAdvance(said));
    legendInk.push_back(QRect(W - 16 - advance, barBottom + 6, advance, h).adjusted(-2, -1, 2, 1));
  }
  // The white mark on the bar says nothing by itself: a key under the bar draws it again
  // beside the figure it marks. The field holds the surface's nodes only, so its mean is
  // the surface's, not the one over every node of the mesh that a report and a sheet give
  // (48.05 beside 48.09 °C): the key says which it is.
  const QString meanSaid = lines.size() > 8 ? QStringLiteral("surface mean %1").arg(AfterTab(lines[8])) : QString();
  if (!meanSaid.isEmpty()) {
    const int keyTop = barBottom + 6 + (deformation.isEmpty() ? 0 : h);
    const int keyY = keyTop + h / 2;
    painter.setPen(QPen(kWhite, 2));
    painter.drawLine(W - 32, keyY, W - 23, keyY);
    painter.setRenderHint(QPainter::Antialiasing, true);
    HaloText(painter, QRectF(W - 256, keyTop, 220, h), Qt::AlignRight | Qt::AlignVCenter, meanSaid, kTickGrey);
    const int advance = std::min(220, metrics.horizontalAdvance(meanSaid));
    legendInk.push_back(QRect(QPoint(W - 36 - advance, keyTop), QPoint(W - 22, keyTop + h - 1)).adjusted(-2, -1, 2, 1));
    legendMeanKey = QRect(QPoint(W - 36 - advance, keyTop), QPoint(W - 22, keyTop + h - 1));
  } else {
    legendMeanKey = QRect();
  }
  legendScaleDrawn = ticks;
  if (!meanSaid.isEmpty()) legendScaleDrawn << meanSaid;
  painter.setRenderHint(QPainter::Antialiasing, true);
}

void ViewportWidget::DrawFieldMarks(QPainter& painter) {
  const FieldColumn* shown = FieldShown();
  if (!shown) return;
  fieldMarkLabels = {QRectF(), QRectF()};
  fieldMarkLeaders = {QLineF(), QLineF()};
  fieldMarkTexts = {QString(), QString()};
  if (fieldMarkers && !shown->values.isEmpty()) {
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(500));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    // A figure of an earlier set-up says so on a second line of its own plate.
    const QString earlier = fieldOutOfDate ? QStringLiteral("out of date") : QString();
    const double lh = earlier.isEmpty() ? h : 2.0 * h;
    painter.setRenderHint(QPainter::Antialiasing, true);
    int low = -1, high = -1;
    FieldExtremes(*shown, low, high);
    const Style::FieldScale scaleOf = FieldScaleOf(*shown);
    // Both points are found first: each figure is placed beside its own point, clear of
    // the other point, the other figure and its leader.
    struct Mark {
      bool shown = false;
      QPointF at;
      QString text;
      double w = 0;
      QRectF label;
      QPointF leaderEnd;
    };
    std::array<Mark, 2> marks;
    for (int which = 0; which < 2; ++which) {
      const bool largest = which == 1;
      const int node = FieldNodeMarked(*shown, largest ? high : low);
      Mark& mark = marks[which];
      if (node < 0 || !FieldVertexPixel(node, mark.at)) continue;
      // A point panned or zoomed out of the view has nothing to be led to: its figure,
      // pushed back inside, stood at the edge beside no point. The legend keeps the value.
      if (!QRectF(0, 0, width(), height()).contains(mark.at)) continue;
      // A still field says its column's extremes, which the legend says too (a thermal
      // column's reach the record's peak); a playing one says the frame's own values.
      const double value =
          animationKind == 0 ? (largest ? shown->max : shown->min) : LegendValueOf(*shown, node);
      mark.text = QStringLiteral("%1 %2").arg(largest ? QStringLiteral("max") : QStringLiteral("min"),
                                              FieldValueFigure(*shown, value));
      mark.w = std::max(metrics.horizontalAdvance(mark.text), metrics.horizontalAdvance(earlier)) + 4;
      mark.shown = true;
    }
    // A support's or a load's label keeps its place: the figure takes the first corner
    // round its point that leaves it, the legend and the other figure clear.
    const auto overLabel = [this](const QRectF& r) {
      return std::any_of(studyLabelsDrawn.cbegin(), studyLabelsDrawn.cend(),
                         [&r](const QRectF& g) { return r.intersects(g); });
    };
    // Nor does its leader run against one: drawn up past a heat's "25 W" that stood by
    // the point, it wrote the figure and the label as one. A label over the point itself
    // is one every leader leaves from: the figure is kept off it, not its leader.
    const auto leaderOverLabel = [this](const QPointF& from, const QPointF& to) {
      const QLineF leader(from, to);
      return std::any_of(studyLabelsDrawn.cbegin(), studyLabelsDrawn.cend(), [&leader](const QRectF& g) {
        const QRectF near = g.adjusted(-3, -3, 3, 3);
        if (near.contains(leader.p1())) return false;
        const int steps = std::max(1, int(std::ceil(leader.length())));
        for (int i = 0; i <= steps; ++i)
          if (near.contains(leader.pointAt(double(i) / steps))) return true;
        return false;
      });
    };
    const auto overGlyph = [this, &overLabel](const QRectF& r) {
      const auto crosses = [&r](const QRectF& g) { return r.intersects(g); };
      return overLabel(r) || std::any_of(studyGlyphsDrawn.cbegin(), studyGlyphsDrawn.cend(), crosses) ||
             std::any_of(studyArrowsDrawn.cbegin(), studyArrowsDrawn.cend(),
                         [&r](const QLineF& arrow) { return FieldLegendArrowCrosses(arrow, r); });
    };
    // Kept off what the legend drew, with a few pixels of sky between: a figure under the
    // legend's right-aligned lines, left of its bar, stands beside its point where the box
    // round the legend sent it across the part to the point's other side.
    const auto overLegend = [this](const QRectF& r) {
      const QRect near = r.toRect().adjusted(-3, -3, 3, 3);
      return std::any_of(legendInk.cbegin(), legendInk.cend(), [&near](const QRect& ink) { return near.intersects(ink); });
    };
    const auto distanceTo = [](const QRectF& r, const QPointF& q) {
      const double dx = std::max({r.left() - q.x(), 0.0, q.x() - r.right()});
      const double dy = std::max({r.top() - q.y(), 0.0, q.y() - r.bottom()});
      return std::hypot(dx, dy);
    };
    for (int which = 0; which < 2; ++which) {
      Mark& mark = marks[which];
      if (!mark.shown) continue;
      const Mark& other = marks[1 - which];
      const bool otherPlaced = which == 1 && other.shown;
      const QPointF p = mark.at;
      const double w = mark.w;
      // Two points a few pixels apart share every leader's start: only the figures keep apart.
      const bool apart = other.shown && QLineF(p, other.at).length() > 4;
      // Beside its own point: never over or against the other one, and its leader never
      // crosses the other's; where it can, nearer its own point than the other.
      const auto besideItsOwn = [&](const QRectF& r, const QPointF& end, bool nearer) {
        if (!other.shown || !apart) return true;
        if (r.adjusted(-8, -8, 8, 8).contains(other.at)) return false;
        if (nearer && distanceTo(r, other.at) + 1 < distanceTo(r, p)) return false;
        if (!otherPlaced) return true;
        if (QLineF(p, end).intersects(QLineF(other.at, other.leaderEnd), nullptr) == QLineF::BoundedIntersection)
          return false;
        return !FieldLegendArrowCrosses(QLineF(p, end), other.label.adjusted(4, 4, -4, -4)) &&
               !FieldLegendArrowCrosses(QLineF(other.at, other.leaderEnd), r.adjusted(4, 4, -4, -4));
      };
      const auto clearOfTheOther = [&](const QRectF& r) {
        return !otherPlaced || !r.adjusted(-2, -1, 2, 1).intersects(other.label);
      };
      QRectF label(p.x() + 18, p.y() - 16 - lh / 2.0, w, lh);
      QPointF leaderEnd(p.x() + 16, p.y() - 16);
      // The first corner round the point, nearest first, that every rule leaves free; a
      // label that sits round the point itself (a bore held as a whole) leaves every near
      // corner covered, and the figure is then led out further, corner by corner.
      // The largest's figure steps below the smallest's first: the two read as a pair.
      using Corner = std::pair<int, int>;
      const std::array<Corner, 4> corners = which == 0 ? std::array<Corner, 4>{Corner{1, -1}, Corner{-1, -1},
                                                                               Corner{1, 1}, Corner{-1, 1}}
                                                       : std::array<Corner, 4>{Corner{1, -1}, Corner{1, 1},
                                                                               Corner{-1, -1}, Corner{-1, 1}};
      // Each pass lets one rule go: first nearer its own point than the other, then clear
      // of the glyphs, and last clear of their labels, since a figure written on a label
      // reads as neither (a bore's "Fixed" on its "min" figure); the figures apart and whole
      // in the view always hold.
      bool placed = false;
      for (int relaxed = 0; relaxed < 4 && !placed; ++relaxed) {
        for (const double reach : {16.0, 32.0, 48.0, 64.0, 96.0}) {
          for (const auto& [sx, sy] : corners) {
            const QRectF tried(sx > 0 ? p.x() + reach + 2 : p.x() - reach - 2 - w, p.y() + reach * sy - lh / 2.0, w,
                               lh);
            const QPointF end(p.x() + reach * sx, p.y() + reach * sy);
            if (overLegend(tried) || tried.left() < 0 || tried.right() > width() ||
                tried.top() < 0 || tried.bottom() > height() || !clearOfTheOther(tried))
              continue;
            if (relaxed < 2 && (overGlyph(tried) || leaderOverLabel(p, end) || !besideItsOwn(tried, end, relaxed == 0)))
              continue;
            if (relaxed == 2 && (overLabel(tried) || leaderOverLabel(p, end))) continue;
            label = tried;
            leaderEnd = end;
            placed = true;
            break;
          }
          if (placed) break;
        }
      }
      // Whole inside the view: a point near its top or its left edge leads its figure the
      // other way round it, and what still runs over an edge is pushed back inside.
      const QRectF inside(2, 2, width() - 4, height() - 4);
      if (!inside.contains(label) && inside.width() > label.width() && inside.height() > label.height()) {
        if (label.top() < inside.top()) {
          label.moveTop(p.y() + 16 - lh / 2.0);
          leaderEnd.setY(p.y() + 16);
        } else if (label.bottom() > inside.bottom()) {
          label.moveTop(p.y() - 16 - lh / 2.0);
          leaderEnd.setY(p.y() - 16);
        }
        if (label.left() < inside.left()) {
          label.moveLeft(p.x() + 18);
          leaderEnd.setX(p.x() + 16);
        } else if (label.right() > inside.right()) {
          label.moveLeft(p.x() - 16 - 2 - w);
          leaderEnd.setX(p.x() - 16);
        }
        label.moveLeft(std::clamp(label.left(), inside.left(), inside.right() - label.width()));
        label.moveTop(std::clamp(label.top(), inside.top(), inside.bottom() - label.height()));
        leaderEnd = QPointF(std::clamp(leaderEnd.x(), label.left() - 2, label.right() + 2),
                            std::clamp(leaderEnd.y(), label.top(), label.bottom()));
      }
      mark.label = label;
      mark.leaderEnd = leaderEnd;
    }
    for (int which = 0; which < 2; ++which) {
      const Mark& mark = marks[which];
      if (!mark.shown) continue;
      const bool largest = which == 1;
      const QPointF p = mark.at;
      fieldMarkLabels[which] = mark.label;
      fieldMarkLeaders[which] = QLineF(p, mark.leaderEnd);
      painter.setPen(QPen(kDark, 3));
      painter.drawLine(p, mark.leaderEnd);
      painter.setPen(QPen(kTickGrey, 1));
      painter.drawLine(p, mark.leaderEnd);
      painter.setBrush(Style::FieldColourAt(largest ? 1.0 : 0.0, scaleOf));
      painter.setPen(QPen(largest ? kDark : kWhite, 1.5));
      painter.drawEllipse(p, 3.0, 3.0);
      painter.setBrush(Qt::NoBrush);
      // On a plate of its own: a figure over the part's edge read half on the colours and
      // half on the ground.
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(kDark.red(), kDark.green(), kDark.blue(), 170));
      painter.drawRoundedRect(mark.label.adjusted(-2, 0, 2, 0), 3, 3);
      painter.setBrush(Qt::NoBrush);
      const QRectF first(mark.label.left(), mark.label.top(), mark.label.width(), h);
      HaloText(painter, first, Qt::AlignLeft | Qt::AlignVCenter, mark.text, kWhite);
      fieldMarkTexts[which] = mark.text;
      if (!earlier.isEmpty()) {
        HaloText(painter, first.translated(0, h), Qt::AlignLeft | Qt::AlignVCenter, earlier, kContextGrey);
        fieldMarkTexts[which] += u'\n' + earlier;
      }
    }
  }
  QPointF p;
  if (fieldProbe && probedNode >= 0 && FieldVertexPixel(probedNode, p)) {
    for (int pass = 0; pass < 2; ++pass) {
      painter.setPen(pass == 0 ? QPen(kDark, 3) : QPen(kWhite, 1));
      painter.drawLine(QPointF(p.x() - 6, p.y()), QPointF(p.x() + 6, p.y()));
      painter.drawLine(QPointF(p.x(), p.y() - 6), QPointF(p.x(), p.y() + 6));
    }
  }
}
