#include "KeskTest.h"
#include "common/PictureCache.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWidget>

class PictureCacheTest : public QObject {
  Q_OBJECT

 private slots:
  // The cap grows with the pixels a picture takes on a scaled screen, and never past
  // what Qt itself would keep.
  void CapFollowsTheScale_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("kb");
    QTest::newRow("no scale given") << qreal(0) << 4096;
    QTest::newRow("plain screen") << qreal(1) << 4096;
    QTest::newRow("a quarter larger") << qreal(1.25) << 6400;
    QTest::newRow("twice: Qt's own") << qreal(2) << 10240;
    QTest::newRow("three times: Qt's own") << qreal(3) << 10240;
  }

  void CapFollowsTheScale() {
    QFETCH(qreal, scale);
    QFETCH(int, kb);
    QCOMPARE(PictureCacheKb(scale), kb);
  }

  void BoundForTheScreensThere() {
    qreal scale = 1;
    for (const QScreen* screen : QGuiApplication::screens()) scale = std::max(scale, screen->devicePixelRatio());
    const int before = QPixmapCache::cacheLimit();
    BoundPictureCache();
    QCOMPARE(QPixmapCache::cacheLimit(), PictureCacheKb(scale));
    QVERIFY(QPixmapCache::cacheLimit() <= 10240);
    QPixmapCache::setCacheLimit(before);
  }

  // The pictures drawn for a widget made anew go once it does: the cache is emptied on the
  // next turn, and not before it is gone.
  void PicturesGoWithTheWidgetThatHadThem() {
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    const QString key = QStringLiteral("picture-cache-test");
    QVERIFY(QPixmapCache::insert(key, picture));
    auto* widget = new QWidget;
    DropPicturesWhenGone(widget);
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    QPixmap found;
    QVERIFY(QPixmapCache::find(key, &found));
    delete widget;
    QTRY_VERIFY(!QPixmapCache::find(key, &found));
  }
};

KESK_TEST(PictureCacheTest)
#include "PictureCacheTest.moc"
