#include "KeskTest.h"
#include "ScanTestKit.h"

#include "geometry/Pick.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

using ScanTool = ViewportWidget::ScanTool;

// One left-button event at a pixel, which may lie between whole pixels.
void ScanPickSend(ViewportWidget& view, QEvent::Type type, const QPointF& at) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(&view, &event);
}

// A press, a move of 40 px to the right and a release there: a drag, were it not the scan's.
void ScanPickDragFrom(ViewportWidget& view, const QPointF& at) {
  ScanPickSend(view, QEvent::MouseButtonPress, at);
  ScanPickSend(view, QEvent::MouseMove, at + QPointF(40, 0));
  ScanPickSend(view, QEvent::MouseButtonRelease, at + QPointF(40, 0));
}

QPointF ScanPickPixel(const ViewportWidget& view, const Vec3& world) {
  float x = -1, y = -1;
  Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y);
  return {x, y};
}

struct ScanPickCamera {
  float yaw;
  float pitch;
  float distance;
  Vec3 target;
};

ScanPickCamera ScanPickCameraOf(const ViewportWidget& view) {
  const Camera& c = view.CameraNow();
  return {c.yaw, c.pitch, c.distance, c.target};
}

bool ScanPickSameCamera(const ScanPickCamera& a, const ScanPickCamera& b) {
  return a.yaw == b.yaw && a.pitch == b.pitch && a.distance == b.distance && a.target == b.target;
}

// A 400 x 300 view, shown, of a flat sheet over -50..50 at z = 0, seen from above.
bool ScanPickSheetView(ViewportWidget& view, const QTemporaryDir& dir, QString& why) {
  view.resize(400, 300);
  const QString path = QDir(dir.path()).filePath(QStringLiteral("sheet.obj"));
  if (!ScanTestKit::WriteScanSheet(path, -50, -50, 50, 50, 0) || !view.LoadScan(path, why)) return false;
  view.PutEyeOn({0, 0, 1});
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) {
    why = QStringLiteral("the view was not shown");
    return false;
  }
  return true;
}

// Two sheets, one 20 mm behind the other, as a scan folded over itself.
bool ScanPickWriteFold(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write("v -10 -10 0\nv 10 -10 0\nv 10 10 0\nv -10 10 0\n"
                    "v -6 -6 -20\nv 6 -6 -20\nv 6 6 -20\nv -6 6 -20\n"
                    "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n") > 0;
}

// Keeps a picture for a person to look at when KESK_SHOTS names a folder.
void ScanPickKeep(ViewportWidget& view, const QString& name) {
  const QString folder = qEnvironmentVariable("KESK_SHOTS");
  if (!folder.isEmpty()) view.grabFramebuffer().save(QDir(folder).filePath(name + ".png"));
}

}  // namespace

// Presses on the scan: points picked for Curve on Scan, the Fit Surface rectangle, and
// the scan's points that show inside a rectangle.
class ViewportScanPickTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);
  }

  void curveOnScanPicksWhereTheClicksHitTheScan() {
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanPickSheetView(view, dir, why), qPrintable(why));
    view.SetScanTool(ScanTool::CurveOnScan);
    QSignalSpy picked(&view, &ViewportWidget::ScanPicked);
    const ScanPickCamera before = ScanPickCameraOf(view);
    const QList<QPointF> onTheSheet{{150.5, 150}, {200, 120.25}, {260, 180}};
    const QPointF beside = ScanPickPixel(view, {80, 0, 0});
    QVERIFY(beside.x() > 0 && beside.x() < 400);
    for (const QPointF& at : onTheSheet) ScanPickDragFrom(view, at);
    ScanPickDragFrom(view, beside);
    QCOMPARE(picked.count(), 3);
    for (int i = 0; i < 3; ++i) QCOMPARE(picked.at(i).first().toInt(), i + 1);
    QVERIFY(ScanPickSameCamera(ScanPickCameraOf(view), before));
    const QList<Vec3> picks = view.ScanPicks();
    QCOMPARE(picks.size(), 3);
    for (int i = 0; i < 3; ++i) {
      // Each pick lies on the sheet under the pixel that was pressed.
      QVERIFY(std::fabs(picks.at(i).z) < 1e-3f);
      const QPointF back = ScanPickPixel(view, picks.at(i));
      QVERIFY2(std::hypot(back.x() - onTheSheet.at(i).x(), back.y() - onTheSheet.at(i).y()) < 0.05,
               qPrintable(QStringLiteral("%1, %2").arg(back.x()).arg(back.y())));
    }
    ScanPickKeep(view, "scan-picks");
    // Choosing the same tool again keeps the points; any other drops them.
    view.SetScanTool(ScanTool::CurveOnScan);
    QCOMPARE(view.ScanPicks().size(), 3);
    view.SetScanTool(ScanTool::FitSurface);
    QVERIFY(view.ScanPicks().isEmpty());
    view.SetScanTool(ScanTool::CurveOnScan);
    ScanPickDragFrom(view, onTheSheet.first());
    QCOMPARE(view.ScanPicks().size(), 1);
    view.ClearScanPicks();
    QVERIFY(view.ScanPicks().isEmpty());
    // Without the tool a press on the bare scan is not the scan's: it turns the view.
    view.SetScanTool(ScanTool::None);
    ScanPickDragFrom(view, onTheSheet.first());
    QVERIFY(view.ScanPicks().isEmpty());
    QVERIFY(!ScanPickSameCamera(ScanPickCameraOf(view), before));
  }

  void theFitSurfaceRectangleIsKeptOnlyWhenItIsMoreThanThreePixels_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("drawn");  // null when nothing is emitted
    QTest::newRow("3 by 200") << QPoint(100, 50) << QPoint(102, 249) << QRect();
    QTest::newRow("200 by 3") << QPoint(100, 50) << QPoint(299, 52) << QRect();
    QTest::newRow("4 by 4") << QPoint(100, 100) << QPoint(103, 103) << QRect(100, 100, 4, 4);
    QTest::newRow("4 by 4, up and to the left") << QPoint(103, 103) << QPoint(100, 100) << QRect(100, 100, 4, 4);
    QTest::newRow("wide, from lower left") << QPoint(50, 220) << QPoint(250, 60) << QRect(50, 60, 201, 161);
  }

  void theFitSurfaceRectangleIsKeptOnlyWhenItIsMoreThanThreePixels() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, drawn);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanPickSheetView(view, dir, why), qPrintable(why));
    view.SetScanTool(ScanTool::FitSurface);
    QSignalSpy spy(&view, &ViewportWidget::ScanRegionDrawn);
    const ScanPickCamera before = ScanPickCameraOf(view);
    ScanPickSend(view, QEvent::MouseButtonPress, QPointF(from) + QPointF(0.3, -0.2));
    // It starts empty at the press.
    QCOMPARE(view.ScanRegion(), QRect(from, QSize(0, 0)));
    QCOMPARE(view.ScanRegion().right(), from.x() - 1);
    ScanPickSend(view, QEvent::MouseMove, QPointF(to));
    // While dragging it runs from the press to the pointer as it lies.
    QCOMPARE(view.ScanRegion().topLeft(), from);
    QCOMPARE(view.ScanRegion().bottomRight(), to);
    ScanPickSend(view, QEvent::MouseButtonRelease, QPointF(to) + QPointF(-0.4, 0.4));
    QCOMPARE(view.ScanRegion(), drawn);
    QCOMPARE(spy.count(), drawn.isNull() ? 0 : 1);
    if (!drawn.isNull()) QCOMPARE(spy.first().first().toRect(), drawn);
    QVERIFY(ScanPickSameCamera(ScanPickCameraOf(view), before));
    if (!drawn.isNull()) ScanPickKeep(view, "scan-rectangle");
    // The rectangle stays until the tool is chosen again.
    view.SetScanTool(ScanTool::FitSurface);
    QVERIFY(view.ScanRegion().isNull());
  }

  void onlyTheFrontSheetShowsInsideARectangle() {
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("fold.obj"));
    QVERIFY(ScanPickWriteFold(path));
    QVERIFY2(view.LoadScan(path, why), qPrintable(why));
    view.PutEyeOn({0.1f, -0.1f, 1});
    // The mesh holds 12 vertex records of 8 positions; the back sheet's 4 lie behind the front.
    const QList<Vec3> front{{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
    // Each sheet's corners are mirrored pairs about the axis: each still counts alone.
    QCOMPARE(view.ScanPointsInRect(view.rect()), front);
    // From below the smaller sheet is in front, and the larger one's corners show past it.
    view.PutEyeOn({0.1f, -0.1f, -1});
    const QList<Vec3> fromBelow = view.ScanPointsInRect(view.rect());
    for (const Vec3& p : QList<Vec3>{{-6, -6, -20}, {6, -6, -20}, {6, 6, -20}, {-6, 6, -20}})
      QVERIFY(fromBelow.contains(p));
    // A pixel counts by its truncated coordinates, and the rectangle's edges are inside.
    view.PutEyeOn({0.1f, -0.1f, 1});
    const QPointF corner = ScanPickPixel(view, front.first());
    const QPoint pixel(int(corner.x()), int(corner.y()));
    QCOMPARE(view.ScanPointsInRect(QRect(pixel, pixel)), QList<Vec3>{front.first()});
    QVERIFY(view.ScanPointsInRect(QRect(pixel - QPoint(5, 5), pixel - QPoint(1, 1))).isEmpty());
    QVERIFY(view.ScanPointsInRect(QRect()).isEmpty());
    view.CloseScan();
    QVERIFY(view.ScanPointsInRect(view.rect()).isEmpty());
  }

  void aSessionOnAScanWithTwoSurfaces() {
    // Picking, a rectangle and a control point's drag, one after the other on one scan.
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY2(ScanTestKit::PutNetOn(view, dir.path(), ScanTestKit::GridNet(4, 6, 10), why), qPrintable(why));
    ScanSurface second = view.ScanDocNow()->surfaces.first();
    second.name = QStringLiteral("Surface 2");
    second.nurbs = ScanTestKit::GridNet(3, 3, 8, 3);
    view.ScanDocNow()->surfaces.append(second);
    view.ScanChanged();
    view.PutEyeOn({0.5f, -1, 0.8f});
    view.showGrid = false;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.SurfaceGrids().size(), 2);

    view.SetScanTool(ScanTool::CurveOnScan);
    ScanPickDragFrom(view, ScanPickPixel(view, {5, 45, -2}));
    ScanPickDragFrom(view, ScanPickPixel(view, {35, 45, -2}));
    QCOMPARE(view.ScanPicks().size(), 2);
    QCOMPARE(view.PoleU(), -1);
    ScanPickKeep(view, "session-picks");

    view.SetScanTool(ScanTool::FitSurface);
    QSignalSpy region(&view, &ViewportWidget::ScanRegionDrawn);
    ScanPickSend(view, QEvent::MouseButtonPress, QPointF(120, 90));
    ScanPickSend(view, QEvent::MouseMove, QPointF(220, 160));
    ScanPickSend(view, QEvent::MouseButtonRelease, QPointF(260, 200));
    QCOMPARE(region.count(), 1);
    QCOMPARE(view.ScanRegion(), QRect(QPoint(120, 90), QPoint(260, 200)));
    QVERIFY(!view.ScanPointsInRect(view.ScanRegion()).isEmpty());
    QCOMPARE(view.PoleU(), -1);
    ScanPickKeep(view, "session-rectangle");

    view.SetScanTool(ScanTool::None);
    QVERIFY(view.ScanPicks().isEmpty());
    QPointF at;
    QVERIFY(view.PolePixel(2, 3, at, why));
    ScanPickSend(view, QEvent::MouseButtonPress, at);
    ScanPickSend(view, QEvent::MouseButtonRelease, at);
    QCOMPARE(view.PoleU(), 2);
    QCOMPARE(view.PoleV(), 3);
    QPointF arm, tip;
    QVERIFY(view.PoleAxisPixel(GizmoAxis::Z, 0, arm, why));
    QVERIFY(view.PoleAxisPixel(GizmoAxis::Z, 25, tip, why));
    QSignalSpy moved(&view, &ViewportWidget::PoleMoved);
    ScanPickSend(view, QEvent::MouseButtonPress, arm);
    ScanPickSend(view, QEvent::MouseMove, (arm + tip) / 2);
    ScanPickSend(view, QEvent::MouseMove, tip);
    ScanPickKeep(view, "session-dragging");
    ScanPickSend(view, QEvent::MouseButtonRelease, tip);
    QCOMPARE(moved.count(), 1);
    const double raised = view.ScanDocNow()->surfaces.first().nurbs.poles[size_t(2 * 6 + 3)].z;
    QVERIFY2(raised > 0.5, qPrintable(QString::number(raised)));
    // The sampled grid follows the net, and the second surface is untouched.
    double top = -1e30;
    for (const P3& p : view.SurfaceGrids().at(0).points) top = std::max(top, p.z);
    QVERIFY(top > 0.1);
    for (const P3& p : view.SurfaceGrids().at(1).points) QCOMPARE(p.z, 3.0);
  }
};

KESK_GL_TEST(ViewportScanPickTest)

#include "ViewportScanPickTest.moc"
