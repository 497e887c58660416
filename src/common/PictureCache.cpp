/*
 * Sizes Qt's pixmap cache to the screens' scale, and empties it after watched widgets are
 * destroyed, with one pending flag joining many destructions into a single clearing.
 */
#include "common/PictureCache.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kQtOwnKb = 10240;
constexpr int kAtScaleOneKb = 4096;

bool dropPending = false;

}  // namespace

int PictureCacheKb(qreal scale) {
  // Pixels grow with the square of the scale: 1 gives 4096 KB, 1.5 gives 9216, and 2 would give
  // 16384 but stops at 10240.
  const qreal s = std::max<qreal>(1, scale);
  return int(std::min<qreal>(kQtOwnKb, kAtScaleOneKb * s * s));
}

void BoundPictureCache() {
  qreal scale = 1;
  for (const QScreen* screen : QGuiApplication::screens()) scale = std::max(scale, screen->devicePixelRatio());
  QPixmapCache::setCacheLimit(PictureCacheKb(scale));
}

void DropPicturesWhenGone(QWidget* widget) {
  if (!widget || !qApp) return;
  QObject::connect(widget, &QObject::destroyed, qApp, [] {
    if (dropPending) return;
    dropPending = true;
    QTimer::singleShot(0, qApp, [] {
      // Lowered again here so that later destructions can arm a new timer.
      dropPending = false;
      QPixmapCache::clear();
    });
  });
}
