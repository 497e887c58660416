#include "render/FittedPicture.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <climits>

namespace {

// Room kept under the picture on the visible page, so that the row above or below it
// still shows a line of itself when the page is scrolled to the picture.
constexpr int kFittedPictureRoom = 28;
// Room kept under a picture seen whole as the page opens, so that its foot stands clear
// of the page's lower edge.
constexpr int kFittedPictureGap = 8;

}  // namespace

FittedPicture::FittedPicture(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture(picture) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(sizeHint().height());
}

int FittedPicture::HeightBound() const {
  if (!page || !page->viewport()) return INT_MAX;
  const int visible = page->viewport()->height();
  // The page opens at its top, and the few rows above the picture (the heading, the
  // subject) take their part of what is seen first: bounded by the whole page, its foot
  // fell below the fold and it read as a shorter picture. Under many rows it is bounded
  // by the page alone and scrolled to.
  const QWidget* body = page->widget();
  const int above = body && body->isAncestorOf(this) ? mapTo(body, QPoint(0, 0)).y() : 0;
  if (above <= visible / 3) return std::max(1, visible - above - kFittedPictureGap);
  return std::max(1, visible - kFittedPictureRoom);
}

QSize FittedPicture::DrawnSize(int width) const {
  if (picture.isNull() || width <= 0) return QSize(0, 0);
  const QSize own = picture.size();
  const QSize bound(std::min(width, own.width()), std::min(HeightBound(), own.height()));
  return own.scaled(bound, Qt::KeepAspectRatio);
}

QSize FittedPicture::sizeHint() const {
  const QSize own = picture.size();
  return QSize(own.width(), DrawnSize(own.width()).height());
}

// However narrow the page, the picture gives way to it rather than widen it.
QSize FittedPicture::minimumSizeHint() const { return QSize(1, minimumHeight()); }

void FittedPicture::Fit() {
  const int height = DrawnSize(width()).height();
  if (height != this->height() || height != minimumHeight()) setFixedHeight(height);
}

void FittedPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Fit();
}

// Rows coming or going above it move it, and change how much of the page it may take.
void FittedPicture::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (page) Fit();
}

void FittedPicture::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (page) return;
  for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
      page = scroll;
      // The page's visible height bounds the picture: a taller or shorter page
      // lays it out again.
      scroll->viewport()->installEventFilter(this);
      Fit();
      break;
    }
  }
}

bool FittedPicture::eventFilter(QObject* watched, QEvent* event) {
  if (page && watched == page->viewport() && event->type() == QEvent::Resize) Fit();
  return QWidget::eventFilter(watched, event);
}

void FittedPicture::paintEvent(QPaintEvent*) {
  // Drawn into the room the widget has, which a layout may give it before the height is
  // fitted again: a picture taller than that room is made smaller whole, its proportions
  // kept, and never cut at its foot.
  QSize drawn = DrawnSize(width());
  if (drawn.height() > height()) drawn = picture.size().scaled(QSize(width(), height()), Qt::KeepAspectRatio);
  if (drawn.isEmpty()) return;
  if (scaled.size() != drawn)
    scaled = drawn == picture.size() ? picture : picture.scaled(drawn, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter painter(this);
  painter.drawPixmap(0, 0, scaled);
}
