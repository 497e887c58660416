#include "common/PictureCache.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kQtOwnKb = 10240;
constexpr int kAtScaleOneKb = 4096;

}  // namespace

int PictureCacheKb(qreal scale) {
  const qreal s = std::max<qreal>(1, scale);
  return int(std::min<qreal>(kQtOwnKb, kAtScaleOneKb * s * s));
}

void BoundPictureCache() {
  qreal scale = 1;
  for (const QScreen* screen : QGuiApplication::screens()) scale = std::max(scale, screen->devicePixelRatio());
  QPixmapCache::setCacheLimit(PictureCacheKb(scale));
}
