/*
 * Reads the outline of a plane section from its drawing and paints it under the figures of the
 * record. Show builds the title and caption from the record first, then finds the drawing, reads
 * it and parses its first path into loops_. Each failure on the way leaves a sentence in reason_
 * and no loops, and paintEvent chooses between outline and sentence by whether loops_ is empty.
 * The fit is worked out afresh at each paint, so a resize needs no new reading.
 */
#include "sheets/SectionView.h"

#include "common/Figures.h"
#include "common/Sidecar.h"
#include "sheets/SheetRows.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QColor kBackground{26, 26, 26};
const QColor kWhite{255, 255, 255};
const QColor kCaption{200, 200, 200};
const QColor kDim{138, 143, 152};
const QColor kFill{64, 87, 111};
const QColor kScale{192, 192, 192};

constexpr int kSide = 16;
constexpr int kTitleTop = 8;
constexpr int kCaptionTop = 26;
constexpr int kLineHeight = 18;
constexpr int kDrawTop = 52;

// The name speaks of millimetres, but the unit is the caller's: the caption uses it for "mm2" as
// well as "mm".
QString Millimetres(double value, const char* unit) {
  return FigureOfRecord(value, QString::fromLatin1(unit), 2, Figures::Zeros::Keep);
}

// Gives the ending alone, so the caller writes "loop%2": 1 gives "loop", while 0 and 2 give
// "loops".
QString Plural(qsizetype n) {
  return n == 1 ? QString() : QStringLiteral("s");
}

// The drawing's bytes when it is a regular file no larger than the cap. Opened without
// blocking, so a FIFO or a device named by a shared record never stalls the window.
bool ReadDrawing(const QString& path, QByteArray& bytes, QString& error) {
  Sidecar::CapFault fault = Sidecar::CapFault::None;
  if (Sidecar::ReadCapped(path, SectionView::kMaxDrawingBytes, bytes, error, fault)) return true;
  // These two faults get wording of their own; for another fault the text ReadCapped left in error
  // stands. The size is written out here, so a change to kMaxDrawingBytes has to change this
  // sentence too.
  if (fault == Sidecar::CapFault::NotRegular) error = QStringLiteral("not a regular file");
  if (fault == Sidecar::CapFault::TooLarge) error = QStringLiteral("larger than 64 MiB");
  return false;
}

// Accepts only a view box that starts at 0 0, with single spaces and plain decimal numbers.
// Anything else doesn't match, the stored size stays 0, and paintEvent measures the loops instead.
// The static is built on the first call and reused.
const QRegularExpression& ViewBoxPattern() {
  static const QRegularExpression pattern(QStringLiteral("viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\""));
  return pattern;
}

// Only a path element whose first attribute is d matches, and the caller takes the first one in
// the text. All loops must therefore lie in that one path. An empty d still matches and is left to
// the parser.
const QRegularExpression& PathPattern() {
  static const QRegularExpression pattern(QStringLiteral("<path d=\"([^\"]*)\""));
  return pattern;
}

}  // namespace

// Takes the smaller of the two scales so that the frame fits both ways, and centres what is left
// over. Both frame sizes must be above zero, as they are divided by. With width 432 and bottom 312
// the room is 400 by 200; a 100 by 100 frame gets min(4, 2) = 2 and its corner lands at (16 + 100,
// 52) = (116, 52). The room ends at 52 + (bottom - 112) = bottom - 60, clear of the footer line
// painted from bottom - 40.
SectionFit FitSection(double frameWidth, double frameHeight, int width, int bottom) {
  const double across = width - 2 * kSide;
  const double down = bottom - 112;
  SectionFit fit;
  fit.scale = std::min(across / frameWidth, down / frameHeight);
  fit.origin =
      QPointF(kSide + (across - frameWidth * fit.scale) / 2, kDrawTop + (down - frameHeight * fit.scale) / 2);
  return fit;
}

SectionView::SectionView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setMinimumSize(320, 240);
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("SectionInfo"));
  info_->setWordWrap(true);
  // Plain text keeps characters such as "<" in the label as they are, instead of letting Qt guess
  // that the text is markup.
  info_->setTextFormat(Qt::PlainText);
  info_->setStyleSheet(SheetRows::Ink(kDim));
}

SectionView::~SectionView() = default;

void SectionView::Clear() {
  loops_.clear();
  title_.clear();
  caption_.clear();
  reason_.clear();
  viewBoxWidth_ = 0;
  viewBoxHeight_ = 0;
  update();
}

// Clear must run before the two strings are set, since it empties them both. The caption stays
// empty, because a refusal has no figures to show.
void SectionView::SayRefused(const QString& title, const QString& reason) {
  Clear();
  title_ = title;
  reason_ = reason;
  update();
}

int SectionView::PointsDrawn() const {
  int points = 0;
  for (const QPolygonF& loop : loops_) points += static_cast<int>(loop.size());
  return points;
}

// The height kept free for the label at the foot: its size hint plus 10. paintEvent and
// resizeEvent both take it from here, so painting and label can't come to disagree.
int SectionView::InfoRoom() const {
  return info_->sizeHint().height() + 10;
}

bool SectionView::Show(const QJsonObject& record, const QString& folder, QString& error) {
  Clear();
  const QJsonObject plane = record.value(QLatin1String("plane")).toObject();
  const QJsonArray at = plane.value(QLatin1String("atMm")).toArray();
  const QJsonArray normal = plane.value(QLatin1String("normal")).toArray();
  const QJsonArray reach = record.value(QLatin1String("reachMm")).toArray();
  const QJsonArray extents = record.value(QLatin1String("extentsMm")).toArray();
  const Figures::Zeros keep = Figures::Zeros::Keep;
  QString normalText;
  // A missing or short array leaves the text empty. Reading elements that aren't there would give
  // zeros, which look like a real direction or point.
  if (normal.size() == 3) {
    normalText = QStringLiteral("%1, %2, %3")
                     .arg(Figures::Places(normal[0].toDouble(), 2, keep),
                          Figures::Places(normal[1].toDouble(), 2, keep),
                          Figures::Places(normal[2].toDouble(), 2, keep));
  }
  QString pointText;
  if (at.size() == 3) {
    pointText = FigureOfRecordJoined3(at[0].toDouble(), at[1].toDouble(), at[2].toDouble(),
                                      QStringLiteral(", "), QStringLiteral("mm"), 2, keep);
  }
  title_ = QStringLiteral("%1  -  %2 cut through %3, normal %4")
               .arg(record.value(QLatin1String("name")).toString(),
                    record.value(QLatin1String("of")).toObject().value(QLatin1String("path")).toString(),
                    pointText, normalText);

  QStringList parts;
  const QJsonValue area = record.value(QLatin1String("areaMm2"));
  parts << (area.isNull() ? QStringLiteral("no area: the cut did not close")
                          : QStringLiteral("area %1").arg(Millimetres(area.toDouble(), "mm2")));
  parts << QStringLiteral("perimeter %1")
               .arg(Millimetres(record.value(QLatin1String("perimeterMm")).toDouble(), "mm"));
  const qsizetype loopCount = record.value(QLatin1String("loops")).toArray().size();
  parts << QStringLiteral("%1 loop%2").arg(QString::number(loopCount), Plural(loopCount));
  if (extents.size() == 2) {
    parts << QStringLiteral("%1 across")
                 .arg(FigureOfRecordJoined2(extents[0].toDouble(), extents[1].toDouble(),
                                            QStringLiteral(" by "), QStringLiteral("mm"), 2, keep));
  }
  if (reach.size() == 2) {
    parts << QStringLiteral("the solid reaches %1 along the normal")
                 .arg(FigureOfRecordJoined2(reach[0].toDouble(), reach[1].toDouble(), QStringLiteral(" to "),
                                            QStringLiteral("mm"), 2, keep));
  }
  if (record.value(QLatin1String("onTheBoundary")).toBool()) {
    parts << QStringLiteral("the plane lies on the solid's own boundary, so this is the outline of a face");
  }
  caption_ = parts.join(QStringLiteral("   |   "));

  // Ends Show with a failure: the same sentence goes to the painted reason and to the caller.
  // Title and caption are kept, so the record's figures stay on view when the drawing can't be
  // read. loops_ is empty at each call, which is what makes paintEvent show the sentence.
  const auto refuse = [&](const QString& why) {
    reason_ = why;
    error = why;
    update();
    return false;
  };
  // Only the drawing's own name counts, looked for in the folder: a record never sends
  // the window to a path of its choosing. A path without a file name names no drawing.
  const QString svgPath =
      record.value(QLatin1String("svg")).toObject().value(QLatin1String("path")).toString();
  // Keeps the last part only: "out/cut.svg" becomes "cut.svg" in folder, and "out/" becomes empty
  // and is refused.
  const QString name = QFileInfo(svgPath).fileName();
  if (name.isEmpty()) {
    return refuse(
        QStringLiteral("the record names no drawing, so there is no outline to read; the numbers above "
                       "are the kernel's and stand on their own"));
  }
  QByteArray bytes;
  QString openError;
  if (!ReadDrawing(QDir(folder).filePath(name), bytes, openError)) {
    return refuse(
        QStringLiteral("%1, the drawing the record names, would not open (%2), so the outline is not on "
                       "this sheet; the numbers above came from the record and are unaffected")
            .arg(name, openError));
  }
  const QString text = QString::fromUtf8(bytes);
  const QRegularExpressionMatch box = ViewBoxPattern().match(text);
  if (box.hasMatch()) {
    viewBoxWidth_ = box.captured(1).toDouble();
    viewBoxHeight_ = box.captured(2).toDouble();
  }
  const QRegularExpressionMatch path = PathPattern().match(text);
  if (!path.hasMatch()) {
    return refuse(
        QStringLiteral("%1 holds no outline path. cadsection writes one only when the cut makes wires, so "
                       "this plane met nothing drawable")
            .arg(name));
  }
  QString parseError;
  loops_ = ParseSectionPath(path.captured(1), parseError);
  if (!loops_.isEmpty()) {
    update();
    return true;
  }
  return refuse(parseError.isEmpty() ? QStringLiteral("%1 holds an outline with no points in it").arg(name)
                                     : parseError);
}

void SectionView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font = this->font();
  font.setPointSize(10);
  painter.setFont(font);
  const int w = width();
  const int bottom = height() - InfoRoom();
  const auto line = [&](int top, const QColor& ink, const QString& text) {
    painter.setPen(ink);
    painter.drawText(QRect(kSide, top, w - 2 * kSide, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  if (!title_.isEmpty()) {
    line(kTitleTop, kWhite, title_);
    line(kCaptionTop, kCaption, caption_);
  }
  // No loops and no reason is the state after Clear, before a record has been shown, and gets a
  // sentence of its own.
  if (loops_.isEmpty()) {
    painter.setPen(kDim);
    painter.drawText(QRect(kSide, kDrawTop, w - 2 * kSide, bottom - 68),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     reason_.isEmpty() ? QStringLiteral("nothing has been cut yet") : reason_);
    return;
  }
  QRectF bounds;
  for (const QPolygonF& loop : loops_) bounds = bounds.united(loop.boundingRect());
  // Width and height fall back separately to the extent of the loops when the view box gave
  // nothing above zero. The test below is written as "not greater than zero" so that it also stops
  // NaN, before FitSection divides.
  const double frameWidth = viewBoxWidth_ > 0 ? viewBoxWidth_ : bounds.width();
  const double frameHeight = viewBoxHeight_ > 0 ? viewBoxHeight_ : bounds.height();
  if (!(frameWidth > 0) || !(frameHeight > 0)) return;
  const SectionFit fit = FitSection(frameWidth, frameHeight, w, bottom);

  QPainterPath outline;
  // With odd-even filling a loop inside another is a hole, whichever way either was wound: a point
  // in the hole is enclosed twice, an even count, and stays unfilled.
  outline.setFillRule(Qt::OddEvenFill);
  for (const QPolygonF& loop : loops_) {
    QPolygonF mapped;
    mapped.reserve(loop.size());
    // Scale first, then shift: at scale 2 with the corner at (116, 52), the point (10, 20) lands
    // at (136, 92). The y axis needs no flip, since SVG and Qt both count downwards.
    for (const QPointF& p : loop) mapped << fit.origin + p * fit.scale;
    outline.addPolygon(mapped);
    // addPolygon leaves the loop open, so without this the stroke would lack the edge from the
    // last point back to the first.
    outline.closeSubpath();
  }
  painter.fillPath(outline, kFill);
  painter.strokePath(outline, QPen(kWhite, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  setToolTip(QStringLiteral("The section is drawn in its own sheet frame."));

  const int points = PointsDrawn();
  // The two footer lines are 18 high and start at bottom - 40 and bottom - 22, so the first ends
  // exactly where the second begins. A change to kLineHeight has to move them.
  line(bottom - 40, kDim,
       QStringLiteral("in the viewport   no, this outline is in the kernel's own sheet frame"));
  line(bottom - 22, kScale,
       QStringLiteral(
           "drawn here   %1 point%2 in %3 loop%4 at %5 px/mm; area and perimeter above were measured on "
           "the geometry, not on this")
           .arg(QString::number(points), Plural(points), QString::number(loops_.size()),
                Plural(loops_.size()), Figures::Places(fit.scale, 2, Figures::Zeros::Keep)));
}

void SectionView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int h = info_->sizeHint().height();
  // Leaves 5 of the 10 spare pixels above the label and 5 below. With a hint of 16 the room is 26,
  // so the label runs from height - 21 to height - 5.
  info_->setGeometry(kSide, height() - InfoRoom() + 5, width() - 2 * kSide, h);
}
