/*
 * Tests the cube first without a view, where its projection is fixed and pixels can be worked out
 * by hand, and then with a ViewportWidget whose camera it reads and turns. Clicks and drags are
 * sent as mouse events at points taken from Project or chosen near a threshold. The outcome is
 * read from the ViewWanted signal or from the view's camera, depending on which of the two the
 * cube is expected to use.
 */
#include "KeskTest.h"

#include "viewport/NavCube.h"
#include "viewport/ViewportWidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Counts paint events sent to the object it is installed on. The counter belongs to the test and
// must outlive this filter.
class NavCubePaints : public QObject {
 public:
  explicit NavCubePaints(int& painted) : painted(painted) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++painted;
    // False lets the event go on to the cube, which still has to paint itself.
    return false;
  }

 private:
  int& painted;
};

}  // namespace

// The view cube: its size for a viewport, what lies under a pixel, and what a click
// or a drag does to the camera.
class NavCubeTest : public QObject {
  Q_OBJECT

 private slots:
  void fitsTheViewport_data() {
    QTest::addColumn<QSize>("viewport");
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("home");
    QTest::newRow("small") << QSize(1000, 400) << 72 << QPoint(25, 76);
    QTest::newRow("at 420") << QSize(420, 900) << 72 << QPoint(25, 76);
    // The home button sits 4 pixels below the cube: 103 + 4 = 107. Its x centres a width of 22
    // pixels: (103 - 22) / 2, cut to 40.
    QTest::newRow("between") << QSize(1000, 600) << 103 << QPoint(40, 107);
    QTest::newRow("large") << QSize(1400, 800) << 120 << QPoint(49, 124);
  }

  void fitsTheViewport() {
    QFETCH(QSize, viewport);
    QFETCH(int, side);
    QFETCH(QPoint, home);
    NavCube cube(nullptr, nullptr);
    cube.FitTo(viewport);
    QCOMPARE(cube.Side(), side);
    // The widget is 26 pixels taller than the cube, which leaves a strip for the home button.
    QCOMPARE(cube.size(), QSize(side, side + 26));
    QCOMPARE(cube.findChild<QToolButton*>("NavCubeHome")->pos(), home);
  }

  // Without a view the cube is seen from above: x right, y up, 120 pixels, half edge 32.4.
  void resolvesAPixel_data() {
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Vec3>("direction");
    QTest::newRow("face middle") << QPointF(60, 60) << "Top" << Vec3{0, 0, 1};
    QTest::newRow("iso corner") << QPointF(92.4, 92.4) << "Iso" << Vec3{1, -1, 1};
    // The corners lie at 60 plus or minus 32.4, so at 27.6 and 92.4. Pixel y grows downward, which
    // makes 27.6 the back. This pixel is 8 from the corner and hits it; the next is about 11.2
    // away and falls to the edge.
    QTest::newRow("8 px from a corner") << QPointF(84.4, 27.6) << "Top-Back-Right" << Vec3{1, 1, 1};
    QTest::newRow("10 px from it, 5 from an edge") << QPointF(82.4, 32.6) << "Top-Back" << Vec3{0, 1, 1};
    QTest::newRow("an edge") << QPointF(92.4, 60) << "Top-Right" << Vec3{1, 0, 1};
    // Corner 0 (facing away) lies under corner 4: only the near one is hit.
    QTest::newRow("a hidden corner") << QPointF(27.6, 92.4) << "Top-Front-Left" << Vec3{-1, -1, 1};
    QTest::newRow("outside") << QPointF(5, 5) << "" << Vec3{};
    // y 135 is inside the widget but below the 120-pixel cube, so it gives no name and a zero
    // direction.
    QTest::newRow("the strip") << QPointF(60, 135) << "" << Vec3{};
  }

  void resolvesAPixel() {
    QFETCH(QPointF, pixel);
    QFETCH(QString, name);
    QFETCH(Vec3, direction);
    NavCube cube(nullptr, nullptr);
    QCOMPARE(cube.ViewAt(pixel), name);
    QCOMPARE(cube.DirectionAt(pixel), direction);
  }

  void namesDirections() {
    QCOMPARE(NavCube::DirectionName({0, -1, 0}), QString("Front"));
    // The corner {1, -1, 1} is the exception to the joined names: it is called Iso, not
    // Top-Front-Right.
    QCOMPARE(NavCube::DirectionName({1, -1, 1}), QString("Iso"));
    QCOMPARE(NavCube::DirectionName({-1, 1, -1}), QString("Bottom-Back-Left"));
    QCOMPARE(NavCube::DirectionName({1, -1, 0}), QString("Front-Right"));
    NavCube cube(nullptr, nullptr);
    QCOMPARE(cube.FacesShown(), QStringList{"Top"});
    QCOMPARE(cube.WhatItSays(), QString("nav cube  faces shown Top  home at 49,124"));
  }

  void clicksTurnTheCamera() {
    ViewportWidget view;
    view.resize(1000, 600);
    NavCube cube(&view, &view);
    // FitTo was not called here, so the constructor has taken the size from the 1000 x 600 view.
    QCOMPARE(cube.Side(), 103);
    QSignalSpy wanted(&cube, &NavCube::ViewWanted);
    // One projection serves the three clicks. Nothing is connected to ViewWanted but the spy, so
    // the first two leave the camera as it was.
    const NavCube::Projected pr = cube.Project();
    // The face turned most toward the viewer is named.
    int nearest = 0;
    for (int f = 1; f < 6; ++f)
      if (pr.faceDepth[f] > pr.faceDepth[nearest]) nearest = f;
    QTest::mouseClick(&cube, Qt::LeftButton, {}, pr.faceCentres[nearest].toPoint());
    QCOMPARE(wanted.count(), 1);
    QCOMPARE(wanted.last().at(0).toString(), QString(NavCube::kFaces[nearest].name));
    // The front-right-top corner asks for Iso.
    QTest::mouseClick(&cube, Qt::LeftButton, {}, pr.corners[5].toPoint());
    QCOMPARE(wanted.last().at(0).toString(), QString("Iso"));
    // Another visible corner turns the camera itself.
    QVERIFY(pr.cornerDepth[7] > 0);
    QTest::mouseClick(&cube, Qt::LeftButton, {}, pr.corners[7].toPoint());
    // Still 2: this corner was not asked for by signal, the cube moved the camera directly.
    QCOMPARE(wanted.count(), 2);
    const Camera& camera = view.CameraNow();
    const Vec3 eye = (camera.EyePosition() - camera.target).normalized();
    QVERIFY((eye - Vec3{1, 1, 1}.normalized()).length() < 1e-3f);
  }

  // The cube follows the camera whoever turned it: the view's next frame draws the cube
  // again, with the faces the new turn shows.
  void followsACameraTurnedElsewhere() {
    ViewportWidget view;
    view.resize(1000, 600);
    // Without a parent the cube is a window of its own and can be exposed while the view stays off
    // screen.
    NavCube cube(&view, nullptr);
    int painted = 0;
    NavCubePaints counter(painted);
    cube.installEventFilter(&counter);
    cube.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cube));
    QTRY_VERIFY(painted > 0);
    QCOMPARE(cube.FacesShown(), (QStringList{"Top", "Front", "Right"}));
    // Cleared so that paints from showing the window are not taken for the one under test.
    painted = 0;
    view.PutEyeOn({-1, 1, -1});
    // The view is not shown, so the end of a frame is announced by hand.
    emit view.FrameDrawn();
    QTRY_VERIFY(painted > 0);
    QCOMPARE(cube.FacesShown(), (QStringList{"Bottom", "Back", "Left"}));
  }

  void aDragOrbitsAfterThreePixels() {
    ViewportWidget view;
    view.resize(1000, 600);
    NavCube cube(&view, &view);
    QSignalSpy wanted(&cube, &NavCube::ViewWanted);
    const float yaw = view.CameraNow().yaw;
    const QPoint at(50, 50);
    QTest::mousePress(&cube, Qt::LeftButton, {}, at);
    // This point is about 2.2 pixels from the press and must not turn the camera; the next, at
    // about 3.2, must.
    QTest::mouseMove(&cube, at + QPoint(2, 1));
    QCOMPARE(view.CameraNow().yaw, yaw);
    QTest::mouseMove(&cube, at + QPoint(3, 1));
    QVERIFY(view.CameraNow().yaw != yaw);
    QTest::mouseRelease(&cube, Qt::LeftButton, {}, at + QPoint(3, 1));
    // Once it has become a drag, the release is not also taken as a click.
    QCOMPARE(wanted.count(), 0);
  }
};

KESK_TEST(NavCubeTest)
#include "NavCubeTest.moc"
