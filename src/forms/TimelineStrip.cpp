/*
 * Draws the steps side by side with a marker between the built and the rolled-back ones, and turns
 * mouse actions into signals. The owner supplies steps and marker through SetSteps. Painting, hit
 * testing and dragging share one geometry, in which marker position n is the left edge of step n.
 * A drag changes only a preview count; on release the wanted count is emitted, and the marker
 * stays put until the owner calls SetSteps again.
 */
#include "forms/TimelineStrip.h"

#include "common/Explain.h"
#include "common/HandId.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace {

// Other figures below are worked out from these: the 29 in StepRect is kPitch - 1, the 28 in
// sizeHint is twice kLeft, and the 1 in CountNearest is kPitch / 2 - kLeft. Change them together.
constexpr int kPitch = 30;
constexpr int kLeft = 14;
constexpr int kHeight = 34;
constexpr int kGrab = 6;
constexpr int kTipReach = 5;
const QColor kGround(0x2f, 0x2f, 0x2f);
const QColor kMarker(0x00, 0x70, 0xe0);
const QColor kQuiet(0x8a, 0x8f, 0x98);

}  // namespace

TimelineStrip::TimelineStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Timeline"));
  HandId(this, QStringLiteral("timeline"));
  setMouseTracking(true);
  setMinimumHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TimelineStrip::SetSteps(const QList<TimelineStep>& given, int built) {
  steps = given;
  // Keeps the marker between 0 and the number of steps, whatever count is passed.
  marker = std::clamp(built, 0, static_cast<int>(steps.size()));
  update();
}

QRect TimelineStrip::StepRect(int step) const {
  // Both corners are inclusive, so step 0 covers x 14 to 43 and step 1 starts at 44, with no gap
  // or overlap.
  return QRect(QPoint(kLeft + kPitch * step, 3), QPoint(kLeft + kPitch * step + 29, height() - 4));
}

int TimelineStrip::StepAt(const QPoint& point) const {
  for (int i = 0; i < steps.size(); ++i)
    if (StepRect(i).contains(point)) return i;
  return -1;
}

int TimelineStrip::MarkerX() const { return kLeft + kPitch * (dragging ? dragCount : marker); }

int TimelineStrip::CountNearest(int x) const {
  // Rounds to the closest marker position. Positions 0 and 1 lie at x 14 and 44, so 28 gives 0 and
  // 29 gives 1. The clamp covers a drag that leaves the strip.
  return std::clamp((x + 1) / kPitch, 0, static_cast<int>(steps.size()));
}

QStringList TimelineStrip::WhatItSays() const {
  QStringList lines;
  for (int i = 0; i < steps.size(); ++i)
    lines << QStringLiteral("%1  %2  %3")
                 .arg(QString::number(i + 1), steps.at(i).label,
                      i < marker ? QStringLiteral("built") : QStringLiteral("rolled back"));
  return lines;
}

bool TimelineStrip::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const int step = StepAt(help->pos());
  // A step's own tip wins over the marker hint where the two overlap.
  if (step >= 0) {
    const TimelineStep& s = steps.at(step);
    const QString text = QStringLiteral("%1%2%3").arg(
        s.label, s.note.isEmpty() ? QString() : QStringLiteral(": %1").arg(s.note),
        step >= marker ? QStringLiteral("\nRolled back") : QString());
    QToolTip::showText(help->globalPos(), PlainTip(text), this);
  } else if (std::abs(help->pos().x() - MarkerX()) <= kTipReach) {
    QToolTip::showText(help->globalPos(), QStringLiteral("Drag to roll the part back to a step"), this);
  } else {
    QToolTip::hideText();
  }
  return true;
}

QSize TimelineStrip::sizeHint() const {
  return QSize(kPitch * std::max(1, static_cast<int>(steps.size())) + 28, kHeight);
}

void TimelineStrip::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::RightButton) {
    // The step is -1 when the click misses every step.
    emit MenuWanted(StepAt(at), e->globalPosition().toPoint());
  } else if (e->button() == Qt::LeftButton && std::abs(at.x() - MarkerX()) <= kGrab) {
    dragging = true;
    // Starts the preview at the current marker, so it doesn't jump before the first move.
    dragCount = marker;
  }
}

void TimelineStrip::mouseMoveEvent(QMouseEvent* e) {
  // Mouse tracking delivers moves with no button held as well.
  if (!dragging) return;
  dragCount = CountNearest(static_cast<int>(e->position().x()));
  update();
}

void TimelineStrip::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging) return;
  dragging = false;
  const int count = CountNearest(static_cast<int>(e->position().x()));
  update();
  // Pressing and releasing on the marker without moving it asks for nothing.
  if (count != marker) emit RollWanted(count);
}

void TimelineStrip::mouseDoubleClickEvent(QMouseEvent* e) {
  const int step = StepAt(e->position().toPoint());
  if (step >= 0) emit EditWanted(step);
}

void TimelineStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kGround);
  if (steps.isEmpty()) {
    painter.setPen(kQuiet);
    painter.drawText(QRect(kLeft, 0, std::max(0, width() - kLeft), height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("No features"));
    return;
  }
  // During a drag the icons follow the preview count, so steps fade or return before anything is
  // rolled.
  const int count = dragging ? dragCount : marker;
  for (int i = 0; i < steps.size(); ++i) {
    const QRect r = StepRect(i);
    const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    const QRect square(centre - QPoint(10, 10), centre + QPoint(9, 9));
    steps.at(i).icon.paint(&painter, square, Qt::AlignCenter, i < count ? QIcon::Normal : QIcon::Disabled);
    if (i >= count) {
      QColor veil = kGround;
      veil.setAlpha(150);
      painter.fillRect(square, veil);
    }
  }
  // Drawn last so that the marker lies over the icons.
  const int x = MarkerX();
  QPen pen(kMarker, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(pen);
  painter.drawLine(x, 4, x, height() - 4);
  painter.setBrush(kMarker);
  painter.drawRect(QRect(QPoint(x - 4, 2), QPoint(x + 3, 7)));
}
