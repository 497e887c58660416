#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "common/FieldRecord.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QTest>

#include <cmath>
#include <set>

namespace {

// A view whose first part holds n triangles (all at the origin) and the face table given.
void PaintPartOfTriangles(ViewportWidget& view, int n, const QList<PartFaceRun>& runs) {
  std::vector<ViewportPart> list(2);
  list[0].name = "held";
  list[0].fromMesh = true;
  list[0].mesh.vertices.resize(size_t(3 * n));
  list[1].name = "beside";
  view.TakeParts(std::move(list));
  view.TakeFaceRuns(runs);
}

using PaintSegment = std::pair<std::array<float, 3>, std::array<float, 3>>;

std::set<PaintSegment> PaintSegmentsOf(const std::vector<GridVertex>& lines) {
  std::set<PaintSegment> out;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    std::array<float, 3> a{lines[i].x, lines[i].y, lines[i].z}, b{lines[i + 1].x, lines[i + 1].y, lines[i + 1].z};
    out.insert(a < b ? PaintSegment{a, b} : PaintSegment{b, a});
  }
  return out;
}

}  // namespace

// Face and part colours, the solver mesh net and the wheel glide.
class ViewportPaintTest : public QObject {
  Q_OBJECT

 private slots:
  void faceRunsAreDrawnInTheirColours() {
    ViewportWidget view;
    const Vec3 base{0.5f, 0.5f, 0.5f}, red{1, 0, 0};
    // Without a face table the part is one run in the base colour.
    PaintPartOfTriangles(view, 4, {});
    QList<ViewportWidget::ColourRun> runs = view.FaceColourRuns(base, 30);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].first, 30);
    QCOMPARE(runs[0].count, 12);
    QCOMPARE(runs[0].colour, base);

    // An empty run is skipped, an unpainted face takes the base colour, and a run that
    // reaches past the part's four triangles is not drawn.
    PaintPartOfTriangles(view, 4, {{1, 0, 1}, {2, 1, 0}, {3, 1, 2}, {4, 3, 2}, {5, -1, 1}});
    view.SetFaceColours({{3, red}, {9, red}});
    QCOMPARE(view.FaceColours().size(), 2);
    runs = view.FaceColourRuns(base, 30);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].first, 30);
    QCOMPARE(runs[0].count, 3);
    QCOMPARE(runs[0].colour, base);
    QCOMPARE(runs[1].first, 33);
    QCOMPARE(runs[1].count, 6);
    QCOMPARE(runs[1].colour, red);
    view.SetFaceColours({});
    QVERIFY(view.FaceColours().isEmpty());
  }

  void partPaintIsKeptPerPart() {
    ViewportWidget view;
    PaintPartOfTriangles(view, 1, {});
    Vec3 colour{7, 7, 7};
    QVERIFY(!view.PartPaint(1, colour));
    view.SetPartPaint(1, true, {0.2f, 0.4f, 0.6f});
    QVERIFY(view.PartPaint(1, colour));
    QCOMPARE(colour, (Vec3{0.2f, 0.4f, 0.6f}));
    view.SetPartPaint(-1, true, {1, 1, 1});
    view.SetPartPaint(2, true, {1, 1, 1});
    colour = {7, 7, 7};
    QVERIFY(!view.PartPaint(0, colour));
    QVERIFY(!view.PartPaint(2, colour));
    QCOMPARE(colour, (Vec3{7, 7, 7}));
    view.SetPartPaint(1, false, {});
    QVERIFY(!view.PartPaint(1, colour));
  }

  void theSolverMeshDrawsEachEdgeOnce_data() {
    QTest::addColumn<QList<qint32>>("triangles");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("segments");
    // The square 0-1-2-3 split along 0-2: the shared edge is drawn once.
    QTest::newRow("two triangles, one edge shared") << QList<qint32>{0, 1, 2, 0, 2, 3} << 2 << 5;
    QTest::newRow("the same triangle twice") << QList<qint32>{0, 1, 2, 2, 1, 0} << 2 << 3;
    // A triangle naming a vertex the record lacks is left out; the rest still draws.
    QTest::newRow("an index past the vertices") << QList<qint32>{0, 1, 4, 0, 2, 3} << 2 << 3;
    QTest::newRow("a negative index") << QList<qint32>{0, -1, 2} << 1 << 0;
    QTest::newRow("a last triangle cut short") << QList<qint32>{0, 1, 2, 3, 0} << 1 << 3;
  }

  void theSolverMeshDrawsEachEdgeOnce() {
    QFETCH(QList<qint32>, triangles);
    QFETCH(int, count);
    QFETCH(int, segments);
    ViewportWidget view;
    FieldRecord record;
    record.vertices = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
    record.triangles = triangles;
    view.ShowSolverMesh(record);
    QCOMPARE(view.SolverMeshTriangles(), count);
    const std::vector<GridVertex>& lines = view.SolverMeshLines();
    QCOMPARE(int(lines.size()), 2 * segments);
    QCOMPARE(int(PaintSegmentsOf(lines).size()), segments);
    for (const GridVertex& v : lines) {
      QCOMPARE(v.r, 0.1f);
      QCOMPARE(v.g, 0.14f);
      QCOMPARE(v.b, 0.2f);
    }
  }

  void aRecordWithoutAMeshShowsNoNet() {
    ViewportWidget view;
    FieldRecord record;
    record.vertices = {0, 0, 0, 10, 0, 0, 10, 10, 0};
    record.triangles = {0, 1, 2};
    view.ShowSolverMesh(record);
    QCOMPARE(view.SolverMeshLines().size(), size_t(6));
    view.ShowSolverMesh(FieldRecord());
    QVERIFY(view.SolverMeshLines().empty());
    QCOMPARE(view.SolverMeshTriangles(), 0);
    view.ShowSolverMesh(record);
    view.HideSolverMesh();
    QVERIFY(view.SolverMeshLines().empty());
    QCOMPARE(view.SolverMeshTriangles(), 0);
  }

  void aGlideDrainsItsAmount_data() {
    QTest::addColumn<float>("amount");
    QTest::addColumn<QList<float>>("steps");
    QTest::newRow("a rest of 0.02 whole") << 0.02f << QList<float>{0.02f};
    QTest::newRow("0.03 in two") << 0.03f << QList<float>{0.0105f, 0.0195f};
    QTest::newRow("backwards") << -0.03f << QList<float>{-0.0105f, -0.0195f};
    QTest::newRow("one notch") << 1.0f
                               << QList<float>{0.35f,      0.2275f,    0.147875f,  0.0961187f, 0.0624772f, 0.0406102f,
                                               0.0263966f, 0.0171578f, 0.0111526f, 0.00724917f, 0.0134627f};
  }

  void aGlideDrainsItsAmount() {
    QFETCH(float, amount);
    QFETCH(QList<float>, steps);
    HandModelling::WheelGlide glide{amount};
    float sum = 0;
    for (float expected : steps) {
      const float step = glide.Tick();
      QVERIFY2(std::fabs(step - expected) < 1e-6f, qPrintable(QString::number(double(step), 'g', 9)));
      sum += step;
    }
    QCOMPARE(glide.amount, 0.0f);
    QCOMPARE(glide.Tick(), 0.0f);
    QVERIFY(std::fabs(sum - amount) < 1e-6f);
  }

  void theWheelGlidesOnlyWhenAsked() {
    ViewportWidget view;
    view.resize(400, 300);
    const float distance = view.CameraNow().distance;
    // Off: one turn zooms at once and makes no timer.
    view.Wheel(1, {200, 150}, false);
    QVERIFY(view.CameraNow().distance < distance);
    QVERIFY(!view.GlideTimerMade());
    const float once = view.CameraNow().distance;

    ViewportWidget gliding;
    gliding.resize(400, 300);
    gliding.SetGlideOn(true);
    // The first tick runs at once; the rest waits for the timer.
    gliding.Wheel(1, {200, 150}, false);
    QVERIFY(gliding.GlideTimerMade());
    QVERIFY(gliding.GlideRunning());
    QVERIFY(std::fabs(gliding.GlideLeft() - 0.65f) < 1e-6f);
    // A second turn while it runs only adds.
    gliding.Wheel(1, {200, 150}, false);
    QVERIFY(std::fabs(gliding.GlideLeft() - 1.65f) < 1e-6f);
    QTRY_COMPARE(gliding.GlideRunning(), false);
    QCOMPARE(gliding.GlideLeft(), 0.0f);
    // Two turns glided end where two turns at once would.
    view.Wheel(1, {200, 150}, false);
    QVERIFY2(std::fabs(gliding.CameraNow().distance - view.CameraNow().distance) < 1e-3f * distance,
             qPrintable(QString("%1 against %2").arg(gliding.CameraNow().distance).arg(view.CameraNow().distance)));
    QVERIFY(view.CameraNow().distance < once);
  }
};

KESK_TEST(ViewportPaintTest)

#include "ViewportPaintTest.moc"
