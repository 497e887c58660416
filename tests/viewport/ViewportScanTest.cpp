#include "GeometryMetaTypes.h"
#include "KeskTest.h"
#include "ScanTestKit.h"

#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QFile>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

using ScanTool = ViewportWidget::ScanTool;
using ScanLook = ViewportWidget::ScanLook;

// A surface record around a net, as a verb reply leaves it.
ScanSurface ScanStateSurface(const NurbsSurface& net, const QString& name) {
  ScanSurface surface;
  surface.name = name;
  surface.madeBy = QStringLiteral("Fit Surface");
  surface.nurbs = net;
  return surface;
}

// A 4 by 4 net over the sheet with its inner points raised, so that it bends both ways.
NurbsSurface ScanStateDome() {
  NurbsSurface net = ScanTestKit::GridNet(4, 4, 10, -1);
  for (int u = 1; u <= 2; ++u)
    for (int v = 1; v <= 2; ++v) net.poles[size_t(u * 4 + v)].z = 4;
  return net;
}

// A net whose u knots do not rise.
NurbsSurface ScanStateBroken() {
  NurbsSurface net = ScanTestKit::GridNet(4, 6, 10);
  net.uKnots.front() = 5;
  return net;
}

QString ScanStateSheet(const QTemporaryDir& dir, const char* name, double x0, double y0, double x1, double y1,
                       double z) {
  const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
  return ScanTestKit::WriteScanSheet(path, x0, y0, x1, y1, z) ? path : QString();
}

}  // namespace

// The scan held by the viewport: loading and closing, the tool, look and opacity, and
// the grids, deviations and curvature range recomputed from its surfaces.
class ViewportScanStateTest : public QObject {
  Q_OBJECT

 private slots:
  void aNewScanReplacesTheOldOneWhole() {
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY2(ScanTestKit::PutNetOn(view, dir.path(), ScanTestKit::GridNet(4, 6, 10), why), qPrintable(why));
    ScanDoc* first = view.ScanDocNow();
    first->curves.append(ScanCurve());
    first->sewn = true;
    first->nextSurface = 2;
    view.SetScanLook(ScanLook::Curvature);
    view.SetScanTool(ScanTool::FitSurface);
    view.SetScanOpacity(0.7f);
    QVERIFY(view.ChoosePole(1, 1));

    // A file that is no scan changes nothing.
    const QString notes = ScanStateSheet(dir, "notes.txt", 0, 0, 1, 1, 0);
    QVERIFY(!view.LoadScan(notes, why));
    QCOMPARE(why, QStringLiteral("notes.txt could not be read as a scan: a scan is read from a .stl, .obj or .ply file"));
    QCOMPARE(view.ScanDocNow(), first);
    QCOMPARE(first->curves.size(), 1);
    QCOMPARE(view.ScanLookNow(), ScanLook::Curvature);
    QCOMPARE(view.ScanToolNow(), ScanTool::FitSurface);
    QCOMPARE(view.SurfaceGrids().size(), 1);
    QCOMPARE(view.PoleU(), 1);

    const QString far = ScanStateSheet(dir, "far.obj", 1000, 2000, 1100, 2040, 30);
    QVERIFY2(view.LoadScan(far, why), qPrintable(why));
    const ScanDoc* second = view.ScanDocNow();
    QCOMPARE(second->name, QStringLiteral("far.obj"));
    QCOMPARE(second->path, far);
    QVERIFY(second->curves.isEmpty());
    QVERIFY(second->surfaces.isEmpty());
    QVERIFY(!second->sewn);
    QCOMPARE(second->nextSurface, 1);
    QCOMPARE(second->index.triangleCount, 2);
    QCOMPARE(view.ScanLookNow(), ScanLook::Plain);
    QCOMPARE(view.ScanToolNow(), ScanTool::None);
    QVERIFY(!view.ControlNetShown());
    QCOMPARE(view.ScanCurrent(), -1);
    QCOMPARE(view.PoleU(), -1);
    QCOMPARE(view.PoleV(), -1);
    QVERIFY(view.ScanPicks().isEmpty());
    QVERIFY(view.SurfaceGrids().isEmpty());
    QCOMPARE(view.ScanOpacity(), 0.7f);
    QVERIFY(view.ScanNeedsUpload());
    QVERIFY(view.SurfacesNeedUpload());
    // The camera looks at the new scan's middle.
    QCOMPARE(view.CameraNow().target, (Vec3{1050, 2020, 30}));
  }

  void closingKeepsTheViewersChoices() {
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY2(ScanTestKit::PutNetOn(view, dir.path(), ScanTestKit::GridNet(4, 6, 10), why), qPrintable(why));
    view.SetScanLook(ScanLook::Deviation);
    view.SetScanOpacity(0.3f);
    view.SetScanTool(ScanTool::CurveOnScan);
    QVERIFY(view.ChoosePole(2, 3));
    view.CloseScan();
    QVERIFY(!view.ScanDocNow());
    QVERIFY(view.SurfaceGrids().isEmpty());
    QVERIFY(view.SurfaceDeviations().isEmpty());
    QCOMPARE(view.ScanToolNow(), ScanTool::None);
    QCOMPARE(view.ScanCurrent(), -1);
    QVERIFY(view.ScanNeedsUpload());
    QVERIFY(view.SurfacesNeedUpload());
    QCOMPARE(view.ScanLookNow(), ScanLook::Deviation);
    QVERIFY(view.ControlNetShown());
    QCOMPARE(view.ScanOpacity(), 0.3f);
    QCOMPARE(view.PoleU(), 2);
    QCOMPARE(view.PoleV(), 3);
    // With nothing open there is nothing to sample.
    view.ScanChanged();
    QVERIFY(view.SurfaceGrids().isEmpty());
    QCOMPARE(view.CurvatureMin(), 0.0);
    QCOMPARE(view.CurvatureMax(), 0.0);
  }

  void theOpacityStaysWithinItsRange_data() {
    QTest::addColumn<float>("asked");
    QTest::addColumn<float>("kept");
    QTest::newRow("none") << 0.0f << 0.05f;
    QTest::newRow("negative") << -2.0f << 0.05f;
    QTest::newRow("inside") << 0.5f << 0.5f;
    QTest::newRow("whole") << 1.0f << 1.0f;
    QTest::newRow("beyond") << 3.0f << 1.0f;
  }

  void theOpacityStaysWithinItsRange() {
    QFETCH(float, asked);
    QFETCH(float, kept);
    ViewportWidget view;
    QCOMPARE(view.ScanOpacity(), 0.45f);
    view.SetScanOpacity(asked);
    QCOMPARE(view.ScanOpacity(), kept);
  }

  void onlyTheLookRecomputes() {
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY2(ScanTestKit::PutNetOn(view, dir.path(), ScanTestKit::GridNet(4, 6, 10), why), qPrintable(why));
    QVERIFY(!view.SurfaceDeviations().at(0).ok);
    view.SetScanLook(ScanLook::Deviation);
    QCOMPARE(view.ScanLookNow(), ScanLook::Deviation);
    const ScanDeviation measured = view.SurfaceDeviations().at(0);
    QVERIFY(measured.ok);
    QCOMPARE(measured.count, 56 * 56);
    // The net stands 2 mm above the sheet, on the side the sheet faces.
    QVERIFY(std::fabs(measured.minMm - 2) < 1e-4 && std::fabs(measured.maxMm - 2) < 1e-4);
    // A setter other than the look leaves the measures as they were until ScanChanged.
    view.ScanDocNow()->surfaces[0].nurbs.poles[0].z = 50;
    view.SetScanTool(ScanTool::FitSurface);
    view.SetScanOpacity(0.2f);
    view.SetScanCurrent(0);
    view.SetControlNet(true);
    QCOMPARE(view.SurfaceDeviations().at(0).maxMm, measured.maxMm);
    view.ScanChanged();
    QVERIFY(view.SurfaceDeviations().at(0).maxMm > 40);
    view.SetScanLook(ScanLook::Zebra);
    QVERIFY(!view.SurfaceDeviations().at(0).ok);
    QCOMPARE(view.SurfaceDeviations().at(0).count, 0);
  }

  void aBrokenSurfaceKeepsItsPlace() {
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY2(ScanTestKit::PutNetOn(view, dir.path(), ScanTestKit::GridNet(4, 6, 10), why), qPrintable(why));
    QList<ScanSurface>& surfaces = view.ScanDocNow()->surfaces;
    surfaces.append(ScanStateSurface(ScanStateBroken(), QStringLiteral("Surface 2")));
    surfaces.append(ScanStateSurface(ScanStateDome(), QStringLiteral("Surface 3")));
    view.SetScanLook(ScanLook::Deviation);
    const QList<SurfaceGrid>& grids = view.SurfaceGrids();
    const QList<ScanDeviation>& deviations = view.SurfaceDeviations();
    QCOMPARE(grids.size(), 3);
    QCOMPARE(deviations.size(), 3);
    QCOMPARE(grids.at(0).points.size(), size_t(56 * 56));
    QVERIFY(grids.at(1).points.empty());
    QCOMPARE(grids.at(1).nu, 0);
    QVERIFY(!deviations.at(1).ok);
    QVERIFY(deviations.at(0).ok);
    QVERIFY(deviations.at(2).ok);
    // The third entry is the dome's own: it rises above the sheet, the first does not.
    QCOMPARE(grids.at(2).nu, 56);
    QCOMPARE(grids.at(2).nv, 56);
    QVERIFY(deviations.at(2).maxMm > deviations.at(0).maxMm + 0.5);
    // The dome bends, so the curvature range opens; the flat nets add only zeros.
    QVERIFY(view.CurvatureMin() <= 0);
    QVERIFY(view.CurvatureMax() > 0);
    QVERIFY(view.CurvatureMin() < view.CurvatureMax());
    // Without the dome only the flat nets give values: low and high meet at 0.
    surfaces.removeLast();
    view.ScanChanged();
    QCOMPARE(view.CurvatureMin(), 0.0);
    QCOMPARE(view.CurvatureMax(), 0.0);
    // With only the broken net there are no values at all.
    surfaces.removeFirst();
    view.ScanChanged();
    QCOMPARE(view.SurfaceGrids().size(), 1);
    QCOMPARE(view.CurvatureMin(), 0.0);
    QCOMPARE(view.CurvatureMax(), 0.0);
  }
};

KESK_TEST(ViewportScanStateTest)

// The scan's and the surfaces' vertex buffers as the scan drawing finds them on the card.
class ViewportScanBuffersTest : public QObject {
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

  void theBuffersHoldTheScanAndEverySoundSurface_data() {
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("net");
    QTest::addColumn<Vec3>("first");   // the colour of the first surface, 2 mm above the sheet
    QTest::addColumn<Vec3>("third");   // of the third, 3 mm above; the second is broken
    const Vec3 ink = kSurfaceInk;
    const Vec3 tint{0.495f, 0.642304f, 0.804608f};
    QTest::newRow("plain") << int(ScanLook::Plain) << false << ink << ink;
    QTest::newRow("plain, the first current with its net") << int(ScanLook::Plain) << true << tint << ink;
    QTest::newRow("zebra with the net") << int(ScanLook::Zebra) << true << tint << ink;
    // One range, the largest distance of all, serves both surfaces.
    QTest::newRow("deviation") << int(ScanLook::Deviation) << true << Vec3{0.686667f, 0.406667f, 0.213333f}
                               << Vec3{0.93f, 0.22f, 0.17f};
    // Flat nets only: the curvature range closes and every vertex is the ramp's middle.
    QTest::newRow("curvature") << int(ScanLook::Curvature) << false << Vec3{0.20f, 0.80f, 0.30f}
                               << Vec3{0.20f, 0.80f, 0.30f};
  }

  void theBuffersHoldTheScanAndEverySoundSurface() {
    QFETCH(int, look);
    QFETCH(bool, net);
    QFETCH(Vec3, first);
    QFETCH(Vec3, third);
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY2(ScanTestKit::PutNetOn(view, dir.path(), ScanTestKit::GridNet(4, 6, 10), why), qPrintable(why));
    QList<ScanSurface>& surfaces = view.ScanDocNow()->surfaces;
    surfaces.append(ScanStateSurface(ScanStateBroken(), QStringLiteral("Surface 2")));
    surfaces.append(ScanStateSurface(ScanTestKit::GridNet(4, 6, 10, 1), QStringLiteral("Surface 3")));
    view.SetControlNet(net);
    view.SetScanCurrent(0);
    view.SetScanLook(ScanLook(look));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The first paint fills both buffers; filling them again gives the same.
    QTRY_VERIFY(!view.ScanNeedsUpload());
    QVERIFY(!view.SurfacesNeedUpload());
    view.makeCurrent();
    view.UploadScan();
    view.UploadSurfaces();
    view.doneCurrent();
    QVERIFY(!view.ScanNeedsUpload());
    QVERIFY(!view.SurfacesNeedUpload());

    // Three vertices a scan triangle, as the mesh holds them, all in the scan's ink.
    const Mesh& mesh = view.ScanDocNow()->mesh;
    QCOMPARE(view.ScanVertexCount(), 6);
    const std::vector<ScanVertex> scan = view.ScanBufferNow(false);
    QCOMPARE(scan.size(), size_t(6));
    for (size_t i = 0; i < scan.size(); ++i) {
      QCOMPARE((Vec3{scan[i].x, scan[i].y, scan[i].z}), mesh.vertices[i].position);
      QCOMPARE((Vec3{scan[i].nx, scan[i].ny, scan[i].nz}), mesh.vertices[i].normal);
      QCOMPARE((Vec3{scan[i].r, scan[i].g, scan[i].b}), kScanInk);
    }

    // Two triangles a cell of the 56 by 56 grid, for the two sound surfaces only.
    const int perSurface = 2 * 55 * 55 * 3;
    QCOMPARE(view.SurfaceVertexCount(), 2 * perSurface);
    const std::vector<ScanVertex> cells = view.ScanBufferNow(true);
    QCOMPARE(int(cells.size()), 2 * perSurface);
    const SurfaceGrid& grid = view.SurfaceGrids().at(0);
    const int order[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 6; ++k) {
      const P3& p = grid.points[size_t(order[k][0] * grid.nv + order[k][1])];
      QCOMPARE((Vec3{cells[size_t(k)].x, cells[size_t(k)].y, cells[size_t(k)].z}),
               (Vec3{float(p.x), float(p.y), float(p.z)}));
    }
    // The last cell's last vertex is the third surface's row 54, column 55.
    const SurfaceGrid& last = view.SurfaceGrids().at(2);
    const P3& end = last.points[size_t(54 * last.nv + 55)];
    QCOMPARE((Vec3{cells.back().x, cells.back().y, cells.back().z}), (Vec3{float(end.x), float(end.y), float(end.z)}));
    QCOMPARE(cells.back().nz, 1.0f);
    auto near = [](const ScanVertex& v, const Vec3& c) {
      return std::fabs(v.r - c.x) < 1e-4f && std::fabs(v.g - c.y) < 1e-4f && std::fabs(v.b - c.z) < 1e-4f;
    };
    for (int i : {0, perSurface / 2, perSurface - 1})
      QVERIFY2(near(cells[size_t(i)], first), qPrintable(QStringLiteral("%1 %2 %3").arg(cells[size_t(i)].r).arg(cells[size_t(i)].g).arg(cells[size_t(i)].b)));
    for (int i : {perSurface, 2 * perSurface - 1})
      QVERIFY2(near(cells[size_t(i)], third), qPrintable(QStringLiteral("%1 %2 %3").arg(cells[size_t(i)].r).arg(cells[size_t(i)].g).arg(cells[size_t(i)].b)));

    // Closing marks both buffers, and the next upload empties them.
    view.CloseScan();
    view.makeCurrent();
    view.UploadScan();
    view.UploadSurfaces();
    view.doneCurrent();
    QCOMPARE(view.ScanVertexCount(), 0);
    QCOMPARE(view.SurfaceVertexCount(), 0);
    QVERIFY(view.ScanBufferNow(true).empty());
  }
};

KESK_GL_TEST(ViewportScanBuffersTest)

#include "ViewportScanTest.moc"
