/*
 * Drives a ViewportWidget with synthesized mouse events and checks the choosing, dragging and
 * drawing of a surface's control points. PolesView prepares a view of a known net, the widget's
 * own queries say where a point or an arrow lies on screen, and PolesPixelOf projects the same
 * place separately so that the two can be compared. Each test makes its own view and temporary
 * folder, so a test can run alone or in any order. Slots ending in _data fill the rows that the
 * slot of the same name fetches and runs once per row.
 */
#include "KeskTest.h"
#include "ScanTestKit.h"

#include "geometry/Pick.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The refusal tests compare reasons by exact text, so a changed wording in the widget has to be
// changed here too.
const char kPolesNoSurface[] = "no surface is current, so there is no control point to point at";
const char kPolesNoPoint[] = "no control point is chosen, so there is no handle on screen";

// A 400 x 300 view of a 4 by 6 net of control points 10 mm apart at z = 0 over a flat
// scan, seen from the front, right and above.
bool PolesView(ViewportWidget& view, const QTemporaryDir& dir, QString& why) {
  // The size is set first because pixel positions depend on the widget's width and height. On a
  // false return the callers print why as the failure message.
  view.resize(400, 300);
  if (!ScanTestKit::PutNetOn(view, dir.path(), ScanTestKit::GridNet(4, 6, 10), why)) return false;
  view.PutEyeOn({0.5f, -1, 0.8f});
  return true;
}

// The starting values of -1 lie outside the view, so a projection that wrote nothing could not
// pass for a real pixel.
QPointF PolesPixelOf(const ViewportWidget& view, const Vec3& world) {
  float x = -1, y = -1;
  Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y);
  return {x, y};
}

// A pointer move with the left button held.
void PolesPointerTo(ViewportWidget& view, const QPoint& at) {
  // A move is caused by no button, hence NoButton, while the held LeftButton goes in the button
  // state. sendEvent delivers at once, so the widget has handled the move when this returns and
  // signal counts can be read straight away.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
}

// Numbers axes as the tests cast them to GizmoAxis: 1 is x, 2 is y, and any other value falls
// through to z.
Vec3 PolesAxis(int axis) {
  return axis == 1 ? Vec3{1, 0, 0} : axis == 2 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
}

// Keeps a picture for a person to look at when KESK_SHOTS names a folder.
void PolesKeep(const QImage& image, const QString& name) {
  // An unset or empty variable gives an empty string, and nothing is written. The result of save
  // is not checked, so a folder that can't be written to does not fail a test.
  const QString folder = qEnvironmentVariable("KESK_SHOTS");
  if (!folder.isEmpty()) image.save(QDir(folder).filePath(name + ".png"));
}

}  // namespace

// Choosing a control point of the current surface by pointer and by the model's hand,
// dragging it along its handle's arms, and the drawn net and handle.
class ViewportPolesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other tests, so the default format is in place before any of
  // them makes a view. With zero samples, multisampling does not blend the single pixels whose
  // colours the drawing test reads.
  void initTestCase() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);
  }

  // Rows run 0 to 3 and columns 0 to 5. Swapping u and v would show: 3,0 would become another
  // valid point, 0,3, and 3,5 would become 5,3, outside the net.
  void aPressAtAPolePixelChoosesThatPoint_data() {
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::newRow("first corner") << 0 << 0;
    QTest::newRow("inside") << 2 << 3;
    QTest::newRow("last corner") << 3 << 5;
    QTest::newRow("last row, first column") << 3 << 0;
  }

  // Checks the widget's pixel for a point against the separate projection first, then presses
  // there, so a failure tells a wrong position from a wrong choice.
  void aPressAtAPolePixelChoosesThatPoint() {
    QFETCH(int, u);
    QFETCH(int, v);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(PolesView(view, dir, why), qPrintable(why));
    QPointF at;
    QVERIFY2(view.PolePixel(u, v, at, why), qPrintable(why));
    // Row u runs along x and column v along y.
    const QPointF wanted = PolesPixelOf(view, {10.0f * u, 10.0f * v, 0});
    QVERIFY2(
        std::hypot(at.x() - wanted.x(), at.y() - wanted.y()) < 1e-3,
        qPrintable(
            QStringLiteral("%1,%2 against %3,%4").arg(at.x()).arg(at.y()).arg(wanted.x()).arg(wanted.y())));
    // A spy records only what is emitted after it is made, so it has to exist before the press.
    QSignalSpy chosen(&view, &ViewportWidget::PoleChosen);
    // Copied as plain numbers before the press, to be compared with the camera after the drag.
    const float yaw = view.CameraNow().yaw, pitch = view.CameraNow().pitch;
    // toPoint rounds to a whole pixel, which moves the press by at most half a pixel each way, far
    // less than the twelve pixel reach.
    QTest::mousePress(&view, Qt::LeftButton, {}, at.toPoint());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first(), (QVariantList{0, u, v}));
    QCOMPARE(view.PoleU(), u);
    QCOMPARE(view.PoleV(), v);
    QCOMPARE(view.PoleWorld(), (Vec3{10.0f * u, 10.0f * v, 0}));
    // The press was the net's: dragging on from it leaves the view where it stood.
    PolesPointerTo(view, at.toPoint() + QPoint(30, 20));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at.toPoint() + QPoint(30, 20));
    QCOMPARE(view.CameraNow().yaw, yaw);
    QCOMPARE(view.CameraNow().pitch, pitch);
  }

  // The reach is strict: 11.9 pixels away still chooses, exactly 12 does not.
  void aPressChoosesOnlyWithinTwelvePixels_data() {
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("11 px") << 11.0 << true;
    QTest::newRow("11.9 px") << 11.9 << true;
    QTest::newRow("12 px") << 12.0 << false;
  }

  void aPressChoosesOnlyWithinTwelvePixels() {
    QFETCH(double, offset);
    QFETCH(bool, chosen);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(PolesView(view, dir, why), qPrintable(why));
    // Looking straight down puts the corner on a whole pixel's distance to the left.
    view.PutEyeOn({0, 0, 1});
    // With the target on the corner at the origin, the corner projects to the middle of the 400 by
    // 300 view, which is 200,150.
    view.CameraNow().target = {0, 0, 0};
    QPointF corner;
    QVERIFY(view.PolePixel(0, 0, corner, why));
    QCOMPARE(corner, QPointF(200, 150));
    QSignalSpy spy(&view, &ViewportWidget::PoleChosen);
    const float yaw = view.CameraNow().yaw;
    // The press lies between whole pixels: the distance is measured from where it lies.
    const QPointF press(200 - offset, 150);
    // Built by hand because QTest::mousePress takes only whole pixels. An offset of 11.9 puts the
    // press at x 188.1; rounded to 188 it would be 12 away and be refused.
    QMouseEvent down(QEvent::MouseButtonPress, press, view.mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    // The move goes some 40 pixels sideways, enough to change the yaw if the view takes the drag.
    PolesPointerTo(view, QPoint(200 - int(offset) + 40, 150));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200 - int(offset) + 40, 150));
    QCOMPARE(spy.count(), chosen ? 1 : 0);
    // A PoleU of -1 means that no point is chosen.
    QCOMPARE(view.PoleU(), chosen ? 0 : -1);
    // A press the net does not take goes on to turn the view.
    QCOMPARE(view.CameraNow().yaw == yaw, chosen);
  }

  void aDragAlongAnArmMovesThePointAlongItsAxis_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<float>("pixels");
    QTest::newRow("x, towards the tip") << 1 << 30.0f;
    QTest::newRow("y, towards the tip") << 2 << 24.0f;
    QTest::newRow("z, back towards the point") << 3 << -20.0f;
    QTest::newRow("z, towards the tip") << 3 << 20.0f;
  }

  // Presses the middle of an arrow, drags in four moves and releases, then works out the expected
  // shift from the pointer's travel and compares it with the point, the stored net and the sampled
  // surface.
  void aDragAlongAnArmMovesThePointAlongItsAxis() {
    QFETCH(int, axis);
    QFETCH(float, pixels);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(PolesView(view, dir, why), qPrintable(why));
    QVERIFY(view.ChoosePole(1, 2));
    const Vec3 start{10, 20, 0};
    const Vec3 direction = PolesAxis(axis);
    // The arm on screen: its length in pixels stands for 35 size units in mm.
    const float armMm = 35 * view.PoleGizmoScale();
    const QPointF base = PolesPixelOf(view, start);
    const QPointF tip = PolesPixelOf(view, start + direction * armMm);
    const QPointF arm = tip - base;
    const double armPx = std::hypot(arm.x(), arm.y());
    // The arm's length is a divisor below, so an arm seen almost end on would blow up the rounding
    // of the pointer's pixels.
    QVERIFY(armPx > 20);
    QPointF press, release;
    // The second argument is a distance in pixels from the arrow's middle, positive towards the
    // tip; 0 gives the middle itself.
    QVERIFY2(view.PoleAxisPixel(GizmoAxis(axis), 0, press, why), qPrintable(why));
    QVERIFY2(std::hypot(press.x() - (base.x() + tip.x()) / 2, press.y() - (base.y() + tip.y()) / 2) < 1e-3,
             "the arrow's middle");
    QVERIFY2(view.PoleAxisPixel(GizmoAxis(axis), pixels, release, why), qPrintable(why));
    QSignalSpy dragged(&view, &ViewportWidget::PoleDragged);
    QSignalSpy moved(&view, &ViewportWidget::PoleMoved);
    QTest::mousePress(&view, Qt::LeftButton, {}, press.toPoint());
    QCOMPARE(view.PoleDragAxis(), GizmoAxis(axis));
    const QPoint from = press.toPoint(), to = release.toPoint();
    // Multiplying before dividing makes the fourth move land exactly on the release pixel. A
    // sideways travel of 20 pixels goes through 5, 10, 15 and 20.
    for (int step = 1; step <= 4; ++step) PolesPointerTo(view, from + (to - from) * step / 4);
    // Each move reports PoleDragged, while PoleMoved is held back until the release and comes once
    // for the whole drag.
    QCOMPARE(dragged.count(), 4);
    QCOMPARE(dragged.last(), (QVariantList{0, 1, 2}));
    QCOMPARE(moved.count(), 0);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first(), (QVariantList{0, 1, 2}));
    QCOMPARE(view.PoleDragAxis(), GizmoAxis::None);
    // The pointer's travel along the arrow, in the arm's millimetres per pixel.
    const QPointF travel = QPointF(to - from);
    // The dot product keeps only the travel along the arm. With an arm of 60,0 pixels standing for
    // 7 mm, a travel of 30,5 gives 30 pixels along it, and 30 / 60 * 7 is 3.5 mm.
    const double alongPx = (travel.x() * arm.x() + travel.y() * arm.y()) / armPx;
    const float wantedMm = float(alongPx / armPx * armMm);
    const Vec3 now = view.PoleWorld();
    const Vec3 shift = now - start;
    // The length of the difference also catches drift off the axis. The tolerance is 0.001 mm up
    // to a shift of 1 mm and a thousandth of the shift beyond that.
    QVERIFY2((shift - direction * wantedMm).length() < 1e-3f * std::max(1.0f, std::fabs(wantedMm)),
             qPrintable(QStringLiteral("moved %1, %2, %3; wanted %4 along the axis")
                            .arg(shift.x)
                            .arg(shift.y)
                            .arg(shift.z)
                            .arg(wantedMm)));
    // Without this a drag that rounds to almost nothing would pass while proving nothing.
    QVERIFY(std::fabs(wantedMm) > 0.5f);
    QCOMPARE(wantedMm > 0, pixels > 0);
    // The net itself moved: the surface's record holds the new place.
    const P3& pole = view.ScanDocNow()->surfaces[0].nurbs.poles[size_t(1 * 6 + 2)];
    QCOMPARE((Vec3{float(pole.x), float(pole.y), float(pole.z)}), now);
    // The surface was sampled again from the moved net.
    const SurfaceGrid again = Tessellate(view.ScanDocNow()->surfaces[0].nurbs, 56, 56);
    const SurfaceGrid& held = view.SurfaceGrids().at(0);
    // A mismatch here leaves the test, so the loop never indexes past the shorter list.
    QCOMPARE(held.points.size(), again.points.size());
    for (size_t k = 0; k < again.points.size(); ++k) {
      QCOMPARE(held.points[k].x, again.points[k].x);
      QCOMPARE(held.points[k].y, again.points[k].y);
      QCOMPARE(held.points[k].z, again.points[k].z);
    }
  }

  // An empty reason means that the query must succeed. The u and v go only to PolePixel; the arrow
  // query answers for the chosen point, which is why a column past the net can still have a good
  // arrow.
  void theQueriesRefuseWithTheirReasons_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("poleWhy");
    QTest::addColumn<QString>("axisWhy");
    const QString outside = QStringLiteral("the current surface has 4 by 6 control points");
    QTest::newRow("no scan") << "none" << 0 << 0 << 1 << kPolesNoSurface << kPolesNoPoint;
    QTest::newRow("no current surface") << "no current" << 0 << 0 << 1 << kPolesNoSurface << kPolesNoPoint;
    QTest::newRow("scan closed") << "closed" << 1 << 2 << 1 << kPolesNoSurface << kPolesNoPoint;
    QTest::newRow("row past the net")
        << "chosen" << 4 << 0 << 0 << outside << "no axis was named; the handle has three, x, y and z";
    QTest::newRow("column past the net") << "chosen" << 0 << 6 << 3 << outside << "";
    QTest::newRow("negative row") << "chosen" << -1 << 2 << 3 << outside << "";
    // Hiding the net drops the choice and with it the handle, yet the pixel of a point can still
    // be asked for.
    QTest::newRow("net hidden") << "net off" << 0 << 0 << 1 << "" << kPolesNoPoint;
    QTest::newRow("nothing chosen") << "shown" << 0 << 0 << 2 << "" << kPolesNoPoint;
    QTest::newRow("looking down the z arrow")
        << "from above" << 0 << 0 << 3 << ""
        << "this arrow points at the eye; turn the view before dragging it";
  }

  // Brings the view into the named state, then asks both queries and checks that the result and
  // the reason agree.
  void theQueriesRefuseWithTheirReasons() {
    QFETCH(QString, state);
    QFETCH(int, u);
    QFETCH(int, v);
    QFETCH(int, axis);
    QFETCH(QString, poleWhy);
    QFETCH(QString, axisWhy);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    if (state == QLatin1String("none")) {
      view.resize(400, 300);
    } else {
      QVERIFY2(PolesView(view, dir, why), qPrintable(why));
      // Choosing a point first shows that the later steps take the choice away; only "shown"
      // starts with nothing chosen.
      if (state != QLatin1String("shown")) QVERIFY(view.ChoosePole(1, 2));
    }
    // The scan has a single surface, number 0, so asking for 1 leaves none current.
    if (state == QLatin1String("no current")) view.SetScanCurrent(1);
    if (state == QLatin1String("closed")) view.CloseScan();
    if (state == QLatin1String("net off")) view.SetControlNet(false);
    if (state == QLatin1String("from above")) view.PutEyeOn({0, 0, 1});
    QPointF pixel(-7, -7);
    QString reason;
    QCOMPARE(view.PolePixel(u, v, pixel, reason), poleWhy.isEmpty());
    QCOMPARE(reason, poleWhy);
    // Cleared so that a reason left by the first query can't be taken for the second one's.
    reason.clear();
    QCOMPARE(view.PoleAxisPixel(GizmoAxis(axis), 10, pixel, reason), axisWhy.isEmpty());
    QCOMPARE(reason, axisWhy);
    if (state == QLatin1String("net off")) QCOMPARE(view.PoleU(), -1);
  }

  void aFailedLoadKeepsTheOpenScanAndItsSurfaces() {
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(PolesView(view, dir, why), qPrintable(why));
    QVERIFY(view.ChoosePole(1, 1));
    const QString notes = QDir(dir.path()).filePath(QStringLiteral("notes.txt"));
    // The sheet is written under a .txt name, and the expected reason names the file types that
    // are accepted.
    QVERIFY(ScanTestKit::WriteScanSheet(notes, 0, 0, 1, 1, 0));
    QVERIFY(!view.LoadScan(notes, why));
    QCOMPARE(why,
             QStringLiteral(
                 "notes.txt could not be read as a scan: a scan is read from a .stl, .obj or .ply file"));
    // The document, its surface, the current index and the chosen point must all survive the
    // refusal.
    QCOMPARE(view.ScanDocNow()->name, QStringLiteral("sheet.obj"));
    QCOMPARE(view.ScanDocNow()->surfaces.size(), 1);
    QCOMPARE(view.ScanCurrent(), 0);
    QCOMPARE(view.PoleU(), 1);
    // Loading a scan again starts it bare: no surfaces, no net, nothing chosen.
    QVERIFY2(view.LoadScan(QDir(dir.path()).filePath(QStringLiteral("sheet.obj")), why), qPrintable(why));
    QVERIFY(view.ScanDocNow()->surfaces.isEmpty());
    QCOMPARE(view.ScanCurrent(), -1);
    QVERIFY(!view.ControlNetShown());
    QCOMPARE(view.PoleU(), -1);
    QCOMPARE(view.PoleV(), -1);
  }

  // An index outside the list gives -1. Dropping the last surface pulls a current index of 1 back
  // to 0, while -1 stays -1 even though a surface remains.
  void theCurrentSurfaceStaysWithinTheSurfaces_data() {
    QTest::addColumn<int>("surfaces");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("afterDroppingTheLast");
    QTest::newRow("the second of two") << 2 << 1 << 1 << 0;
    QTest::newRow("the first of two") << 2 << 0 << 0 << 0;
    QTest::newRow("past the end") << 2 << 2 << -1 << -1;
    QTest::newRow("negative") << 2 << -3 << -1 << -1;
    QTest::newRow("the only one") << 1 << 0 << 0 << -1;
  }

  void theCurrentSurfaceStaysWithinTheSurfaces() {
    QFETCH(int, surfaces);
    QFETCH(int, asked);
    QFETCH(int, current);
    QFETCH(int, afterDroppingTheLast);
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(PolesView(view, dir, why), qPrintable(why));
    // A reference into the view's own document, so edits here bypass the view and ScanChanged has
    // to follow each change of the list.
    QList<ScanSurface>& list = view.ScanDocNow()->surfaces;
    const ScanSurface first = list.first();
    while (list.size() < surfaces) list.append(first);
    view.ScanChanged();
    // A point is chosen first so that the check for -1 after SetScanCurrent means something.
    QVERIFY(view.ChoosePole(0, 0));
    view.SetScanCurrent(asked);
    QCOMPARE(view.ScanCurrent(), current);
    // Setting the current surface forgets the chosen point, whichever it is.
    QCOMPARE(view.PoleU(), -1);
    list.removeLast();
    view.ScanChanged();
    QCOMPARE(view.ScanCurrent(), afterDroppingTheLast);
  }

  void theNetAndTheChosenPointsHandleAreDrawn() {
    QTemporaryDir dir;
    ViewportWidget view;
    QString why;
    QVERIFY2(PolesView(view, dir, why), qPrintable(why));
    // The ground grid is turned off so that its lines can't fall on the pixels sampled below.
    view.showGrid = false;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A corner point, so that its x and y arms reach out past the net.
    QVERIFY(view.ChoosePole(3, 5));
    const QImage image = view.grabFramebuffer();
    PolesKeep(image, "control-net");
    // The grabbed image is in device pixels and the queries answer in widget pixels. At a ratio of
    // 2, widget pixel 100,50 is read at 200,100.
    const qreal ratio = image.devicePixelRatio();
    auto colourAt = [&](const QPointF& at) {
      return image.pixelColor(int(at.x() * ratio), int(at.y() * ratio));
    };
    // The chosen point's marker is white, the others the net's blue.
    QPointF at;
    QVERIFY(view.PolePixel(3, 5, at, why));
    QCOMPARE(colourAt(at), QColor(255, 255, 255));
    QVERIFY(view.PolePixel(1, 2, at, why));
    QCOMPARE(colourAt(at), QColor(0, 112, 224));
    // Halfway between two points of a row lies the net's grey line.
    const QPointF between = (PolesPixelOf(view, {30, 0, 0}) + PolesPixelOf(view, {30, 10, 0})) / 2;
    const QColor line = colourAt(between);
    // Grey is judged by brightness and by red and blue lying within 20 of each other, which the
    // markers' blue, with 0 red and 224 blue, fails.
    QVERIFY2(line.red() > 180 && std::abs(line.red() - line.blue()) < 20, qPrintable(line.name()));
    // The handle's arms in their axis colours, the dragged one white.
    const float far = 30;
    QVERIFY(view.PoleAxisPixel(GizmoAxis::X, far, at, why));
    const QColor x = colourAt(at);
    QVERIFY2(x.red() > 150 && x.green() < 90 && x.blue() < 90, qPrintable(x.name()));
    QVERIFY(view.PoleAxisPixel(GizmoAxis::Z, far, at, why));
    const QColor z = colourAt(at);
    QVERIFY2(z.blue() > 150 && z.red() < 90, qPrintable(z.name()));
    QPointF press;
    QVERIFY(view.PoleAxisPixel(GizmoAxis::X, 0, press, why));
    // The press alone starts the drag, and the button stays down while the second picture is
    // grabbed, since the arm is white only during a drag.
    QTest::mousePress(&view, Qt::LeftButton, {}, press.toPoint());
    QCOMPARE(view.PoleDragAxis(), GizmoAxis::X);
    QVERIFY(view.PoleAxisPixel(GizmoAxis::X, far, at, why));
    const QImage dragging = view.grabFramebuffer();
    PolesKeep(dragging, "control-net-dragging-x");
    const QColor white = dragging.pixelColor(int(at.x() * ratio), int(at.y() * ratio));
    QVERIFY2(white.red() > 200 && white.green() > 200 && white.blue() > 200, qPrintable(white.name()));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press.toPoint());
  }
};

KESK_GL_TEST(ViewportPolesTest)

#include "ViewportPolesTest.moc"
