#include "KeskTest.h"
#include "ScanTestKit.h"

#include "geometry/Pick.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QImage>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// A 400 x 300 view looking straight down on a flat scan sheet from -50 to 50 mm at z = 0.
bool ScanDrawView(ViewportWidget& view, const QTemporaryDir& dir, QString& why) {
  view.resize(400, 300);
  view.showGrid = false;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("sheet.obj"));
  if (!ScanTestKit::WriteScanSheet(path, -50, -50, 50, 50, 0)) {
    why = QStringLiteral("the scan sheet could not be written");
    return false;
  }
  if (!view.LoadScan(path, why)) return false;
  view.PutEyeOn({0, 0, 1});
  return true;
}

// A flat surface of 4 by 4 control points over the square from (x0, y0), side mm wide, at height z.
ScanSurface ScanDrawPlane(double x0, double y0, double side, double z) {
  ScanSurface surface;
  surface.name = QStringLiteral("Surface 1");
  surface.madeBy = QStringLiteral("Fit Surface");
  surface.nurbs = ScanTestKit::GridNet(4, 4, side / 3, z);
  for (P3& p : surface.nurbs.poles) {
    p.x += x0;
    p.y += y0;
  }
  return surface;
}

ScanCurve ScanDrawLine(const Vec3& a, const Vec3& b, const QString& madeBy, bool ticked) {
  ScanCurve curve;
  curve.name = QStringLiteral("Curve 1");
  curve.madeBy = madeBy;
  curve.ticked = ticked;
  curve.nurbs.degree = 1;
  curve.nurbs.poles = {{a.x, a.y, a.z}, {b.x, b.y, b.z}};
  curve.nurbs.knots = {0, 1};
  curve.nurbs.mults = {2, 2};
  return curve;
}

QImage ScanDrawFrame(ViewportWidget& view, const QString& name) {
  const QImage image = view.grabFramebuffer();
  const QString folder = qEnvironmentVariable("KESK_SHOTS");
  if (!folder.isEmpty()) image.save(QDir(folder).filePath(name + ".png"));
  return image;
}

QPoint ScanDrawPixel(const ViewportWidget& view, const Vec3& world) {
  float x = -1, y = -1;
  Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y);
  return {int(x), int(y)};
}

bool ScanDrawNear(const QColor& got, const QColor& wanted, int within) {
  return std::abs(got.red() - wanted.red()) <= within && std::abs(got.green() - wanted.green()) <= within &&
         std::abs(got.blue() - wanted.blue()) <= within;
}

QByteArray ScanDrawSaid(const QColor& got, const QColor& wanted) {
  return QStringLiteral("got %1,%2,%3, wanted %4,%5,%6")
      .arg(got.red())
      .arg(got.green())
      .arg(got.blue())
      .arg(wanted.red())
      .arg(wanted.green())
      .arg(wanted.blue())
      .toUtf8();
}

// What the lighting makes of a face turned straight up, seen from above: the fill's top
// and the key light, with no rim.
double ScanDrawLightUp() {
  return 0.3 + 0.14 + 0.52 * 0.8 / std::sqrt(0.16 + 0.36 + 0.64);
}

QColor ScanDrawLit(const Vec3& colour, double weight) {
  const double k = 1 + (ScanDrawLightUp() - 1) * weight;
  return QColor::fromRgbF(float(colour.x * k), float(colour.y * k), float(colour.z * k));
}

QColor ScanDrawMix(const QColor& a, double alpha, const QColor& b) {
  return QColor::fromRgbF(float(alpha * a.redF() + (1 - alpha) * b.redF()),
                          float(alpha * a.greenF() + (1 - alpha) * b.greenF()),
                          float(alpha * a.blueF() + (1 - alpha) * b.blueF()));
}

}  // namespace

// The scan, its surfaces in each look and its curves as drawn, read back from frames.
class ViewportScanDrawTest : public QObject {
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

  void aSurfaceBehindTheScanShowsThroughAtItsOpacity_data() {
    QTest::addColumn<double>("opacity");
    QTest::newRow("opaque") << 1.0;
    QTest::newRow("as it starts") << 0.45;
    QTest::newRow("faintest") << 0.05;
  }

  void aSurfaceBehindTheScanShowsThroughAtItsOpacity() {
    QFETCH(double, opacity);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanDrawView(view, dir, why), qPrintable(why));
    // Far enough behind that the scan's small push away from the eye leaves it in front.
    view.ScanDocNow()->surfaces.append(ScanDrawPlane(-20, -20, 40, -10));
    view.ScanChanged();
    view.SetScanOpacity(float(opacity));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = ScanDrawFrame(view, QStringLiteral("scan-over-surface-%1").arg(opacity));
    const QColor got = image.pixelColor(ScanDrawPixel(view, {-8, 2, 0}));
    const QColor wanted = ScanDrawMix(ScanDrawLit(kScanInk, 1), opacity, ScanDrawLit(kSurfaceInk, 1));
    QVERIFY2(ScanDrawNear(got, wanted, 3), ScanDrawSaid(got, wanted));
  }

  // Curves lie under the opaque scan here: the scan writes no depth, so they still show.
  void curvesAreDrawnInTheirColoursThroughTheScan_data() {
    QTest::addColumn<QString>("madeBy");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QColor>("wanted");
    QTest::newRow("on the scan") << "Curve on Scan" << true << QColor(14, 134, 255);
    QTest::newRow("on the scan, unticked") << "Curve on Scan" << false << QColor(8, 74, 140);
    QTest::newRow("a section") << "Section Curve" << true << QColor(138, 143, 152);
    QTest::newRow("a section, unticked") << "Section Curve" << false << QColor(76, 79, 84);
  }

  void curvesAreDrawnInTheirColoursThroughTheScan() {
    QFETCH(QString, madeBy);
    QFETCH(bool, ticked);
    QFETCH(QColor, wanted);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanDrawView(view, dir, why), qPrintable(why));
    view.ScanDocNow()->curves.append(ScanDrawLine({-30, 0, -1}, {30, 0, -1}, madeBy, ticked));
    view.SetScanOpacity(1);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = ScanDrawFrame(view, QStringLiteral("curve-under-scan"));
    const QPoint at = ScanDrawPixel(view, {10, 0, -1});
    QColor got;
    bool found = false;
    for (int dy = -2; dy <= 2 && !found; ++dy) {
      got = image.pixelColor(at + QPoint(0, dy));
      found = ScanDrawNear(got, wanted, 1);
    }
    QVERIFY2(found, ScanDrawSaid(image.pixelColor(at), wanted));
  }

  // Each look colours the surfaces by its own rule, with a little of the lighting kept;
  // the plain look lights them fully. Surface A stands 2 mm and B 1 mm over the scan.
  void theSurfacesTakeTheLooksColours_data() {
    QTest::addColumn<int>("look");
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    const QColor plain = ScanDrawLit(kSurfaceInk, 1);
    QTest::newRow("plain") << int(ViewportWidget::ScanLook::Plain) << plain << plain;
    QTest::newRow("deviation") << int(ViewportWidget::ScanLook::Deviation)
                               << ScanDrawLit(ScanModel::DeviationColour(2, 2), 0.35)
                               << ScanDrawLit(ScanModel::DeviationColour(1, 2), 0.35);
    // Planes curve nowhere: every value is the one value, the ramp's middle.
    const QColor flat = ScanDrawLit(ScanModel::CurvatureColour(0, 0, 0), 0.35);
    QTest::newRow("curvature") << int(ViewportWidget::ScanLook::Curvature) << flat << flat;
  }

  void theSurfacesTakeTheLooksColours() {
    QFETCH(int, look);
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanDrawView(view, dir, why), qPrintable(why));
    view.ScanDocNow()->surfaces.append(ScanDrawPlane(-40, -15, 30, 2));
    view.ScanDocNow()->surfaces.append(ScanDrawPlane(10, -15, 30, 1));
    view.SetScanLook(ViewportWidget::ScanLook(look));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = ScanDrawFrame(view, QStringLiteral("surfaces-look-%1").arg(look));
    const QColor gotA = image.pixelColor(ScanDrawPixel(view, {-25, 0, 2}));
    const QColor gotB = image.pixelColor(ScanDrawPixel(view, {25, 0, 1}));
    QVERIFY2(ScanDrawNear(gotA, a, 3), ScanDrawSaid(gotA, a));
    QVERIFY2(ScanDrawNear(gotB, b, 3), ScanDrawSaid(gotB, b));
  }

  void zebraStripesTheSurfacesInTwoGreysAndLeavesTheScanItsInk() {
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanDrawView(view, dir, why), qPrintable(why));
    // A bump, whose turning normals reflect many bands of the sky.
    ScanSurface bump = ScanDrawPlane(-30, -30, 60, 1);
    for (int u = 1; u <= 2; ++u)
      for (int v = 1; v <= 2; ++v) bump.nurbs.poles[size_t(u * 4 + v)].z = 25;
    view.ScanDocNow()->surfaces.append(bump);
    view.SetScanLook(ViewportWidget::ScanLook::Zebra);
    view.SetScanOpacity(1);
    view.PutEyeOn({0.4f, -1, 0.7f});
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = ScanDrawFrame(view, QStringLiteral("zebra"));
    // Only the stripes are grey this dark or this light; the legend's corner is left out.
    int dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (x >= image.width() - 215 && y >= image.height() - 230) continue;
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - c.green()) > 1 || std::abs(c.green() - c.blue()) > 1) continue;
        if (c.red() <= 16) ++dark;
        if (c.red() >= 238) ++light;
      }
    }
    QVERIFY2(dark > 50 && light > 50, qPrintable(QStringLiteral("%1 dark, %2 light").arg(dark).arg(light)));
    // Past the surface the scan is lit in its warm ink, never striped.
    const QColor scan = image.pixelColor(ScanDrawPixel(view, {42, 42, 0}));
    QVERIFY2(scan.red() - scan.blue() > 15, ScanDrawSaid(scan, QColor()));
  }

  // A driver that refuses the scan's program leaves the scan, its surfaces and curves
  // undrawn for good; the painted overlay is still drawn.
  void aProgramThatFailsDrawsNothingOfTheScan() {
    QTemporaryDir dir;
    ViewportWidget bare;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanDrawView(view, dir, why), qPrintable(why));
    bare.resize(400, 300);
    bare.showGrid = false;
    bare.CameraNow() = view.CameraNow();
    view.ScanDocNow()->surfaces.append(ScanDrawPlane(-20, -20, 40, 1));
    view.ScanDocNow()->curves.append(ScanDrawLine({-30, 30, 0}, {30, 30, 0}, QStringLiteral("Curve on Scan"), true));
    view.SetScanOpacity(1);
    view.SetScanLook(ViewportWidget::ScanLook::Deviation);
    ViewportWidget::FailOnPurpose(ViewportWidget::GlFault::ScanShader);
    view.show();
    bare.show();
    const bool exposed = QTest::qWaitForWindowExposed(&view) && QTest::qWaitForWindowExposed(&bare);
    const QImage failed = ScanDrawFrame(view, QStringLiteral("scan-program-failed"));
    ViewportWidget::FailOnPurpose(ViewportWidget::GlFault::None);
    QVERIFY(exposed);
    const QImage empty = bare.grabFramebuffer();
    const QImage later = view.grabFramebuffer();
    // The legend's corner lies over the scan's right half: these points are clear of it.
    for (const Vec3& world : {Vec3{-10, 0, 1}, Vec3{-40, -40, 0}, Vec3{-20, 30, 0}}) {
      const QPoint at = ScanDrawPixel(view, world);
      QVERIFY2(ScanDrawNear(failed.pixelColor(at), empty.pixelColor(at), 1),
               ScanDrawSaid(failed.pixelColor(at), empty.pixelColor(at)));
      QVERIFY2(ScanDrawNear(later.pixelColor(at), empty.pixelColor(at), 1),
               ScanDrawSaid(later.pixelColor(at), empty.pixelColor(at)));
    }
    // The legend's bar begins in the deviation ramp's red.
    const QColor top = failed.pixelColor(400 - 204, 300 - 204);
    const Vec3 red = ScanModel::DeviationColour(1, 1);
    QVERIFY2(ScanDrawNear(top, QColor::fromRgbF(red.x, red.y, red.z), 1), ScanDrawSaid(top, QColor()));
  }
};

KESK_GL_TEST(ViewportScanDrawTest)

#include "ViewportScanDrawTest.moc"
