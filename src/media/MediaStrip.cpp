/*
 * Keeps one chosen moment, in seconds, and draws a strip record around it: scaled pictures, marks,
 * a slider and two text readouts. Show loads a record and Forget empties the strip; the slider,
 * ShowSeconds and a resize all work on the same moment_, from which Redraw makes the texts and
 * paintEvent the marker line. The slider counts pixels of the axis, so its value is a rounded copy
 * of the moment and is set under a signal blocker, or its signal would write the rounded value
 * back.
 */
#include "media/MediaStrip.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Sidecar.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A strip picture larger than this is not decoded: a record must not make the window
// read a huge file.
constexpr qint64 kStripPictureBytes = 64ll * 1024 * 1024;

// An empty path, a file that is too large or unreadable, and bytes that do not decode all end in a
// null image. The error text is dropped, so the caller sees the null image and nothing else.
QImage StripPictureAt(const QString& path) {
  if (path.isEmpty()) return QImage();
  QByteArray bytes;
  QString error;
  Sidecar::CapFault fault = Sidecar::CapFault::None;
  if (!Sidecar::ReadCapped(path, kStripPictureBytes, bytes, error, fault)) return QImage();
  return QImage::fromData(bytes);
}

}  // namespace

MediaStrip::MediaStrip(QLabel* info, QWidget* parent) : QWidget(parent), info_(info) {
  setObjectName(QStringLiteral("MediaStrip"));
  // A subclass of QWidget does not paint a style sheet background by itself; this attribute makes
  // it do so.
  setAttribute(Qt::WA_StyledBackground, true);
  // The sum of the canvas, 72, and the slider row, 34, stacked without margins or spacing. The
  // three numbers have to change together.
  setFixedHeight(106);
  setStyleSheet(QStringLiteral("QWidget#MediaStrip { background: %1; border: 0; }"
                               "QWidget#MediaStripCanvas { background: transparent; }"
                               "QWidget#MediaStripRow { background: transparent; }"
                               "QWidget#MediaStrip QLabel { background: transparent; color: %2; font-size: %3px; }")
                    .arg(QColor(0x2f, 0x2f, 0x2f).name(), QColor(0xc0, 0xc0, 0xc0).name(), QString::number(11)));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  canvas_ = new QWidget(this);
  canvas_->setObjectName(QStringLiteral("MediaStripCanvas"));
  canvas_->setFixedHeight(72);
  canvas_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  Explain::For(canvas_, info, QStringLiteral("the source's own length, with the moments the open record states marked on it"));
  layout->addWidget(canvas_);

  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("MediaStripRow"));
  row->setFixedHeight(34);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(8, 0, 8, 0);
  rowLayout->setSpacing(16);

  scrub_ = new QSlider(Qt::Horizontal, row);
  scrub_->setObjectName(QStringLiteral("MediaStripScrub"));
  HandId(scrub_, QStringLiteral("strip.at"));
  scrub_->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 2px; background: %1; }"
                                       "QSlider::sub-page:horizontal { height: 2px; background: %2; }"
                                       "QSlider::handle:horizontal { width: 6px; margin: -5px 0; background: %3; "
                                       "border-radius: %4px; }")
                            .arg(QColor(0x38, 0x38, 0x38).name(), QColor(0x00, 0x70, 0xe0).name(),
                                 QColor(0xc0, 0xc0, 0xc0).name(), QString::number(2)));
  scrub_->setRange(0, 0);
  Explain::For(scrub_, info, QStringLiteral("the moment the strip is read at, in the source's own seconds"));
  rowLayout->addWidget(scrub_, 1);

  atLabel_ = new QLabel(row);
  atLabel_->setObjectName(QStringLiteral("MediaStripAt"));
  atLabel_->setTextFormat(Qt::PlainText);
  rowLayout->addWidget(atLabel_, 0);

  atCaption_ = new QLabel(QStringLiteral("at"), row);
  atCaption_->setObjectName(QStringLiteral("MediaStripAtLabel"));
  atCaption_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0x8a, 0x8f, 0x98).name()));
  rowLayout->addWidget(atCaption_, 0);

  values_ = new QLabel(row);
  values_->setObjectName(QStringLiteral("MediaStripValues"));
  values_->setTextFormat(Qt::PlainText);
  HandId(values_, QStringLiteral("strip.values"));
  Explain::For(values_, info,
               QStringLiteral("what the record states at this moment, and a dash where it states nothing there"));
  rowLayout->addWidget(values_, 0);
  layout->addWidget(row);

  connect(scrub_, &QSlider::valueChanged, this, &MediaStrip::Scrubbed);
  // Last, because it clears the labels and the slider made above and leaves the strip in its
  // empty, hidden state.
  Forget();
}

MediaStrip::~MediaStrip() = default;

int MediaStrip::AxisLeft() const { return 8; }

// Leaves 8 px free on either side: a strip 816 px wide has an axis of 800 px, with pixels 0 to
// 799. The floor of 2 keeps the last pixel, AxisWidth() - 1, at 1 or more in a very narrow strip.
int MediaStrip::AxisWidth() const { return std::max(2, width() - 16); }

void MediaStrip::Show(const StripRecord& record, const StripMarks& marks) {
  if (!record.read) {
    Forget();
    return;
  }
  record_ = record;
  marks_ = marks;
  pictures_.clear();
  // Each picture is scaled to the strip's height once here, not on every repaint: the
  // same pixels, at a fraction of the cost, and only the small copies are kept.
  for (const StripFrame& frame : record_.frames) {
    const QImage picture = StripPictureAt(frame.path);
    // An unreadable picture still gets its null entry, so that index i means the same frame in
    // pictures_ and in record_.frames.
    pictures_.append(picture.isNull() ? QImage() : picture.scaledToHeight(40, Qt::SmoothTransformation));
  }
  {
    // Changing the maximum can clamp the old value and emit valueChanged, which would run Scrubbed
    // on the new record before the moment is reset.
    const QSignalBlocker quiet(scrub_);
    scrub_->setMaximum(AxisWidth() - 1);
    scrub_->setValue(0);
  }
  moment_ = 0;
  show();
  Redraw();
  update();
}

void MediaStrip::Forget() {
  // A fresh StripRecord has to count as not read, since that flag is what makes the other methods
  // return early.
  record_ = StripRecord();
  marks_ = StripMarks();
  pictures_.clear();
  moment_ = 0;
  {
    const QSignalBlocker quiet(scrub_);
    scrub_->setMaximum(0);
    scrub_->setValue(0);
  }
  atLabel_->clear();
  values_->clear();
  hide();
}

// The slider value is a pixel of the axis, not a time. ShowSeconds then sets the slider again,
// quietly, so the call does not come back here.
void MediaStrip::Scrubbed(int value) {
  ShowSeconds(StripSecondsAtX(value, record_.seconds, AxisWidth()));
}

void MediaStrip::ShowSeconds(double seconds) {
  if (!record_.read) return;
  // Held to the record: with a length of 12.5 s, -3 becomes 0 and 20 becomes 12.5. The seconds are
  // kept as given, although the slider can stand only on a whole pixel.
  moment_ = seconds < 0 ? 0 : std::min(seconds, record_.seconds);
  {
    const QSignalBlocker quiet(scrub_);
    scrub_->setValue(StripXAt(moment_, record_.seconds, AxisWidth()));
  }
  Redraw();
  update();
}

void MediaStrip::Redraw() {
  if (!record_.read) return;
  atLabel_->setText(QStringLiteral("t  %1 s").arg(Figures::Places(moment_, 3, Figures::Zeros::Keep)));
  // Half a slider step either side of the moment counts as at a mark.
  const double steps = 2.0 * double(scrub_->width() - 1);
  // With a slider 601 px wide and a record of 12 s, steps is 1200 and the tolerance 0.01 s. A
  // slider of 1 px or less would give a divisor of zero or below, so 1 is used and the tolerance
  // is the whole length.
  const double tolerance = record_.seconds / (steps > 0 ? steps : 1.0);
  values_->setText(StripValuesAt(marks_, moment_, tolerance));
}

// Recomputes the slider from the moment after the axis has changed width. The maximum is set
// before the value: on a widened axis the old maximum would cut the new value short.
void MediaStrip::PlaceSlider() {
  const QSignalBlocker quiet(scrub_);
  scrub_->setMaximum(AxisWidth() - 1);
  scrub_->setValue(StripXAt(moment_, record_.seconds, AxisWidth()));
}

void MediaStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!record_.read) return;
  PlaceSlider();
  // The tolerance depends on the slider's width, so the values readout can change on a resize
  // although the moment does not.
  Redraw();
}

int MediaStrip::PicturesDrawn() const {
  return int(std::count_if(pictures_.begin(), pictures_.end(), [](const QImage& p) { return !p.isNull(); }));
}

QString MediaStrip::AtSaid() const { return atLabel_ ? atLabel_->text() : QString(); }

QString MediaStrip::ValuesSaid() const { return values_ ? values_->text() : QString(); }

QString MediaStrip::WhatItSays() const {
  if (!record_.read) return QString();
  QStringList lines;
  lines << QStringLiteral("strip  %1 of %2 pictures  %3 s")
               .arg(QString::number(PicturesDrawn()), QString::number(record_.frames.size()),
                    Figures::Places(record_.seconds, 3, Figures::Zeros::Keep));
  lines += marks_.lines;
  lines << AtSaid();
  lines << QStringLiteral("at  %1").arg(ValuesSaid());
  return lines.join(u'\n');
}

// Paints from back to front: ground, pictures, spans, axis line, moments with their labels, and
// last the chosen moment, so that it is never covered by the rest.
void MediaStrip::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!record_.read || !canvas_) return;
  // The painter works on the strip itself and takes only the vertical position from canvas_. That
  // child is painted later, over this, and must keep its transparent background for the drawing to
  // be seen.
  QPainter painter(this);
  const int left = AxisLeft();
  const int width = AxisWidth();
  const int top = canvas_->y();
  const double length = record_.seconds;
  const auto x = [&](double t) { return left + StripXAt(t, length, width); };

  painter.fillRect(QRect(left, top, width, 72), QColor(0x24, 0x24, 0x24));

  // Every picture is drawn, however close: a later frame lies over an earlier one.
  const qsizetype drawn = std::min(record_.frames.size(), pictures_.size());
  for (qsizetype i = 0; i < drawn; ++i) {
    const QImage& scaled = pictures_.at(i);
    if (scaled.isNull()) continue;
    const int at = x(record_.frames.at(i).atS);
    // Centred on its moment. With at = 8 and a width of 71 the left edge is -27.5 and floor gives
    // -28; a plain cast would give -27 there, yet round 64.5 down to 64 further right.
    painter.drawImage(QPoint(int(std::floor(at - scaled.width() / 2.0)), top + 4), scaled);
  }

  for (const StripMark& mark : marks_.marks) {
    if (!mark.span) continue;
    const int from = x(mark.atS);
    // A span shorter than a pixel still gets 1 px, so that it does not vanish.
    const int wide = std::max(1, StripXAt(mark.endS, length, width) - StripXAt(mark.atS, length, width));
    painter.fillRect(QRect(from, top + 4, wide, 40), QColor(0x00, 0x70, 0xe0, 64));
  }

  painter.setPen(QColor(0x38, 0x38, 0x38));
  // drawLine includes both end points, hence the -1 to stay within the axis.
  painter.drawLine(left, top + 52, left + width - 1, top + 52);

  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  // A second pass over the marks, so that the lines and labels of moments lie over the tinted
  // spans whatever their order in the list.
  for (const StripMark& mark : marks_.marks) {
    if (mark.span) continue;
    const int at = x(mark.atS);
    painter.setPen(QColor(0xc0, 0xc0, 0xc0));
    painter.drawLine(at, top + 4, at, top + 52);
    painter.setPen(QColor(0xc8, 0xc8, 0xc8));
    painter.drawText(QPoint(at + 3, top + 66), StripValueText(mark.label, mark.atS));
  }

  painter.setPen(QColor(0x0e, 0x86, 0xff));
  const int now = x(moment_);
  painter.drawLine(now, top, now, top + 71);
}
