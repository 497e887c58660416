#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "common/FieldRecord.h"
#include "geometry/Pick.h"
#include "viewport/TurnHandle.h"
#include "viewport/ViewportWidget.h"

#include <QImage>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>

using namespace ViewportFixtures;

namespace {

// The pixel of the image nearest a world point, with the most of one channel among
// its neighbours (lines are thin and may fall beside the exact pixel).
QColor RingOrFaceStrongest(const QImage& image, const ViewportWidget& view, const Vec3& world, int channel) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return QColor();
  const qreal ratio = image.devicePixelRatio();
  QColor best;
  int most = -1;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QColor c = image.pixelColor(int(x * ratio) + dx, int(y * ratio) + dy);
      const int value = channel == 0 ? c.red() - c.green() : (channel == 1 ? c.green() - c.red() : c.blue() - c.red());
      if (value > most) {
        most = value;
        best = c;
      }
    }
  return best;
}

// The darkest pixel about a world point.
int DarkestAbout(const QImage& image, const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y)) return -1;
  const qreal ratio = image.devicePixelRatio();
  int darkest = 255;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) darkest = std::min(darkest, image.pixelColor(int(x * ratio) + dx, int(y * ratio) + dy).value());
  return darkest;
}

}  // namespace

// Face colours and the rotate rings as they come out of the frame under Mesa.
class ViewportModelDrawTest : public QObject {
  Q_OBJECT

  void ShowBox(ViewportWidget& view) {
    view.resize(400, 300);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));
    view.showGrid = false;
    std::vector<ViewportPart> parts(1);
    parts[0].name = "box";
    parts[0].mesh = BoxMesh({0, 0, 0}, {40, 40, 40});
    parts[0].fromMesh = true;
    parts[0].hasBox = true;
    parts[0].boxMax = {40, 40, 40};
    view.TakeParts(std::move(parts));
    // The six faces of the box, two triangles each; face 3 is the front (y = 0).
    QList<PartFaceRun> runs;
    for (int f = 0; f < 6; ++f) runs.append({f + 1, 2 * f, 2});
    view.TakeFaceRuns(runs);
    view.PutEyeOn({0, -1, 0});
    view.CameraNow().target = {20, 20, 20};
    view.CameraNow().distance = 150;
  }

 private slots:
  void initTestCase() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);
  }

  void aPaintedFaceIsDrawnInItsColour() {
    ViewportWidget view;
    ShowBox(view);
    const Vec3 front{20, 0, 20};
    const QColor plain = RingOrFaceStrongest(view.grabFramebuffer(), view, front, 0);
    QVERIFY2(std::abs(plain.red() - plain.green()) < 16, qPrintable(plain.name()));
    view.SetFaceColours({{3, Vec3{0.9f, 0.1f, 0.1f}}, {2, Vec3{0.1f, 0.1f, 0.9f}}});
    const QColor red = RingOrFaceStrongest(view.grabFramebuffer(), view, front, 0);
    QVERIFY2(red.red() > 60 && red.red() > 3 * red.green() && red.red() > 3 * red.blue(), qPrintable(red.name()));
    // With no face colours left, the whole part takes its paint.
    view.SetPartPaint(0, true, {0.1f, 0.1f, 0.9f});
    view.SetFaceColours({});
    const QColor blue = RingOrFaceStrongest(view.grabFramebuffer(), view, front, 2);
    QVERIFY2(blue.blue() > 60 && blue.blue() > 3 * blue.red(), qPrintable(blue.name()));
  }

  void theSolverMeshIsANetOverThePart() {
    ViewportWidget view;
    ShowBox(view);
    const Vec3 middle{20, -0.5f, 20};
    QVERIFY(DarkestAbout(view.grabFramebuffer(), view, middle) > 60);
    // A square of two triangles just before the front face: its diagonal crosses the middle.
    FieldRecord record;
    record.vertices = {5, -0.5f, 5, 35, -0.5f, 5, 35, -0.5f, 35, 5, -0.5f, 35};
    record.triangles = {0, 1, 2, 0, 2, 3};
    view.ShowSolverMesh(record);
    QVERIFY2(DarkestAbout(view.grabFramebuffer(), view, middle) < 60,
             qPrintable(QString::number(DarkestAbout(view.grabFramebuffer(), view, middle))));
    // Drawn again from the net kept on the graphics side, then gone once hidden.
    view.CameraNow().Orbit(0.5f, 0);
    QVERIFY(DarkestAbout(view.grabFramebuffer(), view, middle) < 60);
    view.HideSolverMesh();
    QVERIFY(DarkestAbout(view.grabFramebuffer(), view, middle) > 60);
  }

  void theRotateRingsShowInTheirColours() {
    ViewportWidget view;
    ShowBox(view);
    view.SelectPart(0);
    view.SetRotateArmed(true);
    const QImage image = view.grabFramebuffer();
    // Seen from the front, ring 1 (about Y, green) is a circle round the handle; ring 2
    // (about Z, blue) and ring 0 (about X, red) are seen edge-on as lines across it.
    Vec3 ring[25];
    TurnHandle::RingPoints(view.HandlePoint(), view.HandleScale(), view.HandleFrame(), 1, ring);
    const QColor green = RingOrFaceStrongest(image, view, ring[3], 1);
    QVERIFY2(green.green() > 120 && green.green() > 2 * green.red(), qPrintable(green.name()));
    TurnHandle::RingPoints(view.HandlePoint(), view.HandleScale(), view.HandleFrame(), 2, ring);
    const QColor blue = RingOrFaceStrongest(image, view, ring[18], 2);
    QVERIFY2(blue.blue() > 120 && blue.blue() > 2 * blue.red(), qPrintable(blue.name()));
  }
};

KESK_GL_TEST(ViewportModelDrawTest)

#include "ViewportModelDrawTest.moc"
