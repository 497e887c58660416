#include "KeskTest.h"
#include "StlFile.h"

#include "engine/EngineInternal.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionFamily.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// A flat plate 0..30 by 0..10 at z 0 of three squares, each its own face of two triangles.
bool WriteRegionSelectsPlate(const QString& path) {
  std::vector<Vec3> corners;
  for (int k = 0; k < 3; ++k) {
    const float x0 = 10.0f * float(k), x1 = x0 + 10;
    corners.insert(corners.end(), {{x0, 0, 0}, {x1, 0, 0}, {x1, 10, 0}, {x0, 0, 0}, {x1, 10, 0}, {x0, 10, 0}});
  }
  return KeskTest::WriteBinaryStl(path, corners);
}

// A 10 mm cube whose six sides are faces 1 to 6 of n x n squares of two triangles each,
// wound outwards: -z, +z, -y, +y, -x, +x.
bool WriteRegionSelectsCube(const QString& path, int n) {
  const auto p = [](int i) { return Vec3{(i & 1) ? 10.f : 0.f, (i & 2) ? 10.f : 0.f, (i & 4) ? 10.f : 0.f}; };
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<Vec3> corners;
  for (const auto& q : quads) {
    const Vec3 o = p(q[0]), u = p(q[3]) - o, v = p(q[1]) - o;
    const auto at = [&](int i, int j) { return o + v * (float(i) / float(n)) + u * (float(j) / float(n)); };
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        corners.insert(corners.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
  }
  return KeskTest::WriteBinaryStl(path, corners);
}

QPoint RegionSelectsPixel(const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return {-1000, -1000};
  return QPointF(x, y).toPoint();
}

QRgb RegionSelectsColourAt(ViewportWidget& view, const Vec3& world) {
  const QImage frame = view.grabFramebuffer();
  const QPoint at = RegionSelectsPixel(view, world) * view.devicePixelRatioF();
  return frame.pixel(at);
}

}  // namespace

// A lasso of faces selects what it names: the faces are drawn as a picked face is drawn,
// and the status bar's Selected readout counts them as the info line names them.
class MainWindowRegionSelectsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void aLassoOfFacesIsTheSelection() {
    QTemporaryDir dir;
    const QString plate = dir.filePath("plate.stl");
    QVERIFY(WriteRegionSelectsPlate(plate));
    MainWindow window;
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ViewportWidget& view = *window.viewport;
    QString reason;
    QVERIFY2(view.ShowPreview(plate, "plate", {{1, 0, 2}, {2, 2, 2}, {3, 4, 2}}, reason), qPrintable(reason));
    view.PutEyeOn({0, 0, 1});
    view.FrameAll();
    const Vec3 inFirst{5, 5, 0}, inThird{25, 5, 0};
    // How a face picked by a click is drawn, and how one nobody picked is.
    view.SelectFaces({1});
    QTRY_VERIFY(RegionSelectsColourAt(view, inFirst) != RegionSelectsColourAt(view, inThird));
    const QRgb picked = RegionSelectsColourAt(view, inFirst);
    const QRgb plain = RegionSelectsColourAt(view, inThird);
    view.SelectFaces({});

    view.regionTakes = 0;
    view.SetRegionCrossing(false);
    view.SetRegionShape(RegionShape::Lasso);
    const std::vector<Vec3> around{{-3, -3, 0}, {21, -3, 0}, {21, 13, 0}, {-3, 13, 0}};
    view.StartRegionDrag(RegionSelectsPixel(view, around.front()));
    for (size_t i = 1; i < around.size(); ++i) view.ExtendRegionDrag(RegionSelectsPixel(view, around[i]));
    view.FinishRegion(RegionSelectsPixel(view, around.front()));

    QCOMPARE(view.RegionFaces(), (QList<int>{1, 2}));
    QCOMPARE(window.selection().SelectionNamed(), QStringLiteral("2 faces"));
    QTRY_COMPARE(window.voice().selectionLabel->text(), QStringLiteral("Selected  2 faces"));
    QTRY_COMPARE(RegionSelectsColourAt(view, inFirst), picked);
    QCOMPARE(RegionSelectsColourAt(view, Vec3{15, 5, 0}), picked);
    QCOMPARE(RegionSelectsColourAt(view, inThird), plain);
  }

  // A lasso round the whole of a part seen from a corner takes every face that shows:
  // the three sides facing the eye, none of those behind.
  void aLassoRoundThePartTakesEveryFaceThatShows_data() {
    QTest::addColumn<int>("squares");
    QTest::newRow("two triangles a side") << 1;
    // Enough triangles that the view's pixel grid stands in for a scan of the mesh.
    QTest::newRow("a fine mesh") << 12;
  }
  void aLassoRoundThePartTakesEveryFaceThatShows() {
    QFETCH(int, squares);
    QTemporaryDir dir;
    const QString cube = dir.filePath("cube.stl");
    QVERIFY(WriteRegionSelectsCube(cube, squares));
    const int t = 2 * squares * squares;
    MainWindow window;
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ViewportWidget& view = *window.viewport;
    QString reason;
    QVERIFY2(view.ShowPreview(cube, "cube", {{1, 0, t}, {2, t, t}, {3, 2 * t, t}, {4, 3 * t, t}, {5, 4 * t, t}, {6, 5 * t, t}},
                              reason),
             qPrintable(reason));
    view.PutEyeOn({1, 1, 1});
    view.FrameAll();
    view.regionTakes = 0;
    view.SetRegionCrossing(false);
    view.SetRegionShape(RegionShape::Lasso);
    const int w = view.width(), h = view.height();
    view.StartRegionDrag({5, 5});
    for (const QPoint& at : {QPoint(w / 2, 2), QPoint(w - 5, 5), QPoint(w - 2, h / 2), QPoint(w - 5, h - 5),
                             QPoint(w / 2, h - 2), QPoint(5, h - 5), QPoint(2, h / 2)})
      view.ExtendRegionDrag(at);
    view.FinishRegion({5, 5});
    QCOMPARE(view.RegionFaces(), (QList<int>{2, 4, 6}));
    QTRY_COMPARE(window.voice().selectionLabel->text(), QStringLiteral("Selected  3 faces"));
  }
};

KESK_GL_TEST(MainWindowRegionSelectsTest)
#include "MainWindowRegionSelectsTest.moc"
