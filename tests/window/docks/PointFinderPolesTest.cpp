#include "KeskTest.h"
#include "ScanTestKit.h"

#include "viewport/ViewportWidget.h"
#include "window/docks/PointFinder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The model's hand pointing at a fitted surface's control points and at the handle of
// the chosen one, through the point finder, on a real viewport.
class PointFinderPolesTest : public QObject {
  Q_OBJECT

 private slots:
  void theHandPressesWhereThePoleKindsPoint() {
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    const ViewportWidgetPoints points(&view);
    QPointF pixel;
    QString reason;
    QVERIFY(!FindViewportPoint(points, QStringLiteral("pole"), QJsonArray{0, 0}, pixel, reason));
    QCOMPARE(reason, QStringLiteral("no surface is current, so there is no control point to point at"));
    QVERIFY2(ScanTestKit::PutNetOn(view, dir.path(), ScanTestKit::GridNet(4, 6, 10), reason),
             qPrintable(reason));
    view.PutEyeOn({0.5f, -1, 0.8f});
    QVERIFY(!FindViewportPoint(points, QStringLiteral("pole"), QJsonArray{2, 7}, pixel, reason));
    QCOMPARE(reason, QStringLiteral("the current surface has 4 by 6 control points"));
    QVERIFY(!FindViewportPoint(points, QStringLiteral("pole-axis"), QJsonArray{QStringLiteral("z"), 0}, pixel,
                               reason));
    QCOMPARE(reason, QStringLiteral("no control point is chosen, so there is no handle on screen"));

    // A press at the "pole" pixel chooses that point, and one at the "pole-axis" pixel
    // takes hold of that arm of its handle.
    QSignalSpy chosen(&view, &ViewportWidget::PoleChosen);
    reason.clear();
    QVERIFY2(FindViewportPoint(points, QStringLiteral("pole"), QJsonArray{2, 3}, pixel, reason),
             qPrintable(reason));
    QTest::mousePress(&view, Qt::LeftButton, {}, pixel.toPoint());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, pixel.toPoint());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first(), (QVariantList{0, 2, 3}));
    QVERIFY2(FindViewportPoint(points, QStringLiteral("pole-axis"), QJsonArray{QStringLiteral("Z"), 10},
                               pixel, reason),
             qPrintable(reason));
    QTest::mousePress(&view, Qt::LeftButton, {}, pixel.toPoint());
    QCOMPARE(view.PoleDragAxis(), GizmoAxis::Z);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, pixel.toPoint());
    QCOMPARE(view.PoleDragAxis(), GizmoAxis::None);
  }
};

KESK_GL_TEST(PointFinderPolesTest)

#include "PointFinderPolesTest.moc"
