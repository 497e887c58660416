#include "KeskTest.h"
#include "ScanTestKit.h"

#include "common/Figures.h"
#include "geometry/Pick.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 400 x 300 view straight down on a flat scan from -50 to 50 mm at z = 0 with a
// 4 by 4 net 10 mm apart at the height given, its control net shown.
bool ScanOverlayView(ViewportWidget& view, const QTemporaryDir& dir, double height, QString& why) {
  view.resize(400, 300);
  view.showGrid = false;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("sheet.obj"));
  if (!ScanTestKit::WriteScanSheet(path, -50, -50, 50, 50, 0) || !view.LoadScan(path, why)) {
    if (why.isEmpty()) why = QStringLiteral("the scan sheet could not be written");
    return false;
  }
  ScanSurface surface;
  surface.name = QStringLiteral("Surface 1");
  surface.madeBy = QStringLiteral("Fit Surface");
  surface.nurbs = ScanTestKit::GridNet(4, 4, 10, height);
  view.ScanDocNow()->surfaces.append(surface);
  view.SetControlNet(true);
  view.SetScanCurrent(0);
  view.ScanChanged();
  view.PutEyeOn({0, 0, 1});
  view.CameraNow().target = {0, 0, 0};
  return true;
}

QPointF ScanOverlayPixel(const ViewportWidget& view, const Vec3& world) {
  float x = -1, y = -1;
  Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y);
  return {x, y};
}

// How many pixels of the colour run through the point along its row.
int ScanOverlayRun(const QImage& image, const QPointF& at, const QColor& colour) {
  const int y = int(at.y());
  int left = int(at.x()), right = int(at.x());
  auto same = [&](int x) { return x >= 0 && x < image.width() && image.pixelColor(x, y) == colour; };
  if (!same(left)) return 0;
  while (same(left - 1)) --left;
  while (same(right + 1)) ++right;
  return right - left + 1;
}

void ScanOverlayClick(ViewportWidget& view, const QPointF& at) {
  QTest::mousePress(&view, Qt::LeftButton, {}, at.toPoint());
  QTest::mouseRelease(&view, Qt::LeftButton, {}, at.toPoint());
}

}  // namespace

// The markers, the Fit Surface rectangle and the legend painted over the frame.
class ViewportScanOverlayTest : public QObject {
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

  void picksAndControlPointsAreMarkedBySize() {
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanOverlayView(view, dir, 0, why), qPrintable(why));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.ChoosePole(2, 2));
    view.SetScanTool(ViewportWidget::ScanTool::CurveOnScan);
    const QPointF first = ScanOverlayPixel(view, {-30, -30, 0});
    const QPointF second = ScanOverlayPixel(view, {-30, 40, 0});
    ScanOverlayClick(view, first);
    ScanOverlayClick(view, second);
    QCOMPARE(view.ScanPicks().size(), 2);
    const QImage image = view.grabFramebuffer();
    const QColor white(255, 255, 255), blue(0, 112, 224);
    // Centred on its point, a square's run through the middle is its side less the outline.
    for (const QPointF& pick : {first, second}) {
      const int run = ScanOverlayRun(image, pick, white);
      QVERIFY2(run >= 5 && run <= 7, qPrintable(QString::number(run)));
    }
    const int chosen = ScanOverlayRun(image, ScanOverlayPixel(view, {20, 20, 0}), white);
    QVERIFY2(chosen >= 8 && chosen <= 10, qPrintable(QString::number(chosen)));
    const int other = ScanOverlayRun(image, ScanOverlayPixel(view, {10, 20, 0}), blue);
    QVERIFY2(other >= 5 && other <= 7, qPrintable(QString::number(other)));
    // The two picks are joined by a white line.
    const QPointF between = (first + second) / 2;
    bool joined = false;
    for (int dx = -2; dx <= 2 && !joined; ++dx)
      joined = image.pixelColor(int(between.x()) + dx, int(between.y())) == white;
    QVERIFY(joined);
  }

  void theRectangleIsFilledFaintlyWhileItIsHeld() {
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanOverlayView(view, dir, 0, why), qPrintable(why));
    view.SetControlNet(false);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage before = view.grabFramebuffer();
    view.SetScanTool(ViewportWidget::ScanTool::FitSurface);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(60, 60));
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 140), view.mapToGlobal(QPointF(160, 140)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(160, 140));
    QCOMPARE(view.ScanRegion(), QRect(QPoint(60, 60), QPoint(160, 140)));
    const QImage after = view.grabFramebuffer();
    const QColor was = before.pixelColor(110, 100), is = after.pixelColor(110, 100);
    auto mixed = [](double a, double b) { return int(std::lround(a * 0.88 + b * 0.12)); };
    QVERIFY2(std::abs(is.red() - mixed(was.red(), 0)) <= 2 && std::abs(is.green() - mixed(was.green(), 112)) <= 2 &&
                 std::abs(is.blue() - mixed(was.blue(), 224)) <= 2,
             qPrintable(QStringLiteral("%1 over %2").arg(is.name(), was.name())));
  }

  void theLegendHasItsTitleAndItsBar_data() {
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("bar");
    QTest::newRow("deviation") << int(ViewportWidget::ScanLook::Deviation) << true;
    QTest::newRow("curvature") << int(ViewportWidget::ScanLook::Curvature) << true;
    QTest::newRow("zebra") << int(ViewportWidget::ScanLook::Zebra) << false;
  }

  void theLegendHasItsTitleAndItsBar() {
    QFETCH(int, look);
    QFETCH(bool, bar);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(ScanOverlayView(view, dir, 1, why), qPrintable(why));
    view.SetControlNet(false);
    view.SetScanLook(ViewportWidget::ScanLook(look));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grabFramebuffer();
    const QString folder = qEnvironmentVariable("KESK_SHOTS");
    if (!folder.isEmpty()) image.save(QDir(folder).filePath(QStringLiteral("scan-legend-%1.png").arg(look)));
    const int W = image.width(), H = image.height();
    // The title's light letters and their dark halo, above the bar.
    int lit = 0, halo = 0;
    for (int y = H - 226; y <= H - 210; ++y) {
      for (int x = W - 212; x < W - 120; ++x) {
        const QColor c = image.pixelColor(x, y);
        // The letters' edges are smoothed; their cores and the halo's are the inks themselves.
        if (c.red() >= 200 && c.green() >= 200 && c.blue() >= 200) ++lit;
        if (c.red() <= 24 && c.green() <= 24 && c.blue() <= 24) ++halo;
      }
    }
    QVERIFY2(lit > 10 && halo > 10, qPrintable(QStringLiteral("%1 lit, %2 halo").arg(lit).arg(halo)));
    const bool deviation = look == int(ViewportWidget::ScanLook::Deviation);
    const Vec3 top = deviation ? ScanModel::DeviationColour(1, 1) : ScanModel::CurvatureColour(1, 0, 1);
    const Vec3 bottom = deviation ? ScanModel::DeviationColour(-1, 1) : ScanModel::CurvatureColour(0, 0, 1);
    auto is = [&](int x, int y, const Vec3& c) {
      const QColor got = image.pixelColor(x, y), wanted = QColor::fromRgbF(c.x, c.y, c.z);
      return std::abs(got.red() - wanted.red()) <= 1 && std::abs(got.green() - wanted.green()) <= 1 &&
             std::abs(got.blue() - wanted.blue()) <= 1;
    };
    for (int x : {W - 210, W - 197}) {
      QCOMPARE(is(x, H - 204, top), bar);
      QCOMPARE(is(x, H - 65, bottom), bar);
    }
    // The bar is 14 pixels wide and 140 high.
    if (bar) {
      QVERIFY(!is(W - 196, H - 204, top));
      QVERIFY(!is(W - 210, H - 64, bottom));
    }
  }
};

// The legend as the scan panel says it, in every look.
class ViewportScanLegendTest : public QObject {
  Q_OBJECT

 private slots:
  void theLegendSaysTheLook_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("look");
    QTest::addColumn<QStringList>("heights");
    // A row's said lines begin the legend, which has as many lines as the count says.
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("range");
    const int deviation = int(ViewportWidget::ScanLook::Deviation);
    const auto mm = [](double v) { return Figure(v, QStringLiteral("mm"), 4); };
    QTest::newRow("no scan") << "closed" << deviation << QStringList{} << QStringList{} << 0 << 0.001;
    QTest::newRow("plain") << "open" << int(ViewportWidget::ScanLook::Plain) << QStringList{"2"} << QStringList{}
                           << 0 << 0.001;
    QTest::newRow("zebra") << "open" << int(ViewportWidget::ScanLook::Zebra) << QStringList{"2"}
                           << QStringList{"Zebra\treflection"} << 1 << 0.001;
    QTest::newRow("deviation without a surface")
        << "open" << deviation << QStringList{} << QStringList{"Deviation\tno surface"} << 1 << 0.001;
    QTest::newRow("deviation of an unsound surface")
        << "open" << deviation << QStringList{"unsound"} << QStringList{"Deviation\tno surface"} << 1 << 0.001;
    QTest::newRow("deviation over and under the scan")
        << "open" << deviation << QStringList{"2", "-0.5"}
        << QStringList{"Deviation\tmm", "Max\t" + mm(2), "Min\t" + mm(-0.5), "Mean |d|\t" + mm(1.25)} << 4 << 2.0;
    // The sampled distances carry the float arithmetic's last digits: only the head is exact.
    QTest::newRow("deviation below a thousandth")
        << "open" << deviation << QStringList{"0.0004"} << QStringList{"Deviation\tmm"} << 4 << 0.001;
    QTest::newRow("curvature without a surface")
        << "open" << int(ViewportWidget::ScanLook::Curvature) << QStringList{}
        << QStringList{"Gaussian\t1/mm²", "Max\t0.00e+00", "Min\t0.00e+00"} << 3 << 0.001;
    QTest::newRow("curvature of planes")
        << "open" << int(ViewportWidget::ScanLook::Curvature) << QStringList{"1", "3"}
        << QStringList{"Gaussian\t1/mm²"} << 3 << 0.001;
  }

  void theLegendSaysTheLook() {
    QFETCH(QString, state);
    QFETCH(int, look);
    QFETCH(QStringList, heights);
    QFETCH(QStringList, said);
    QFETCH(int, lines);
    QFETCH(double, range);
    QTemporaryDir dir;
    ViewportWidget view;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("sheet.obj"));
    QVERIFY(ScanTestKit::WriteScanSheet(path, -50, -50, 50, 50, 0));
    QString why;
    QVERIFY2(view.LoadScan(path, why), qPrintable(why));
    for (const QString& height : heights) {
      ScanSurface surface;
      surface.name = QStringLiteral("Surface");
      surface.nurbs = ScanTestKit::GridNet(4, 4, 10, height.toDouble());
      if (height == QLatin1String("unsound")) surface.nurbs.poles.pop_back();
      view.ScanDocNow()->surfaces.append(surface);
    }
    view.SetScanLook(ViewportWidget::ScanLook(look));
    if (state == QLatin1String("closed")) view.CloseScan();
    const QStringList legend = view.ScanLegendSaid();
    QCOMPARE(legend.size(), lines);
    QCOMPARE(legend.mid(0, said.size()), said);
    QCOMPARE(view.ScanDeviationRange(), range);
    // Curvatures and distances are said in their own forms.
    if (lines == 3) {
      QVERIFY(QRegularExpression("^Max\t-?\\d\\.\\d\\de[-+]\\d\\d$").match(legend.at(1)).hasMatch());
    }
    if (lines == 4 && said.size() == 1) QVERIFY(legend.at(1).startsWith("Max\t0.0004"));
  }
};

KESK_GL_TEST(ViewportScanOverlayTest)
KESK_TEST(ViewportScanLegendTest)

#include "ViewportScanOverlayTest.moc"
