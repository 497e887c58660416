#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "viewport/ViewportWidget.h"
#include "geometry/Pick.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace ViewportFixtures;

namespace {

// A track of one body per entry of sources ("box a b c" or an STL path), frames long;
// each body stands at (10 f, 0, 0) at frame f, turned a quarter about z from frame 1 on.
PosesRecord Track(const QStringList& sources, int frames) {
  PosesRecord r;
  r.frames = frames;
  for (int i = 0; i < sources.size(); ++i) {
    PoseBody body;
    body.name = QStringLiteral("body%1").arg(i);
    body.source = sources[i];
    if (sources[i].startsWith("box ")) {
      const QStringList sizes = sources[i].mid(4).split(' ');
      for (int k = 0; k < 3; ++k) body.box[k] = sizes[k].toDouble();
    } else {
      body.stl = true;
      body.stlPath = sources[i];
    }
    r.bodies << body;
  }
  const double half = std::sqrt(0.5);
  for (int f = 0; f < frames; ++f)
    for (int i = 0; i < sources.size(); ++i) {
      r.track << 10.0 * f << 0 << 0;
      if (f == 0)
        r.track << 1 << 0 << 0 << 0;
      else
        r.track << half << 0 << 0 << half;
    }
  r.read = true;
  return r;
}

FieldRecord SmallField() {
  FieldRecord r;
  r.vertices = {0, 0, 0, 60, 0, 0, 60, 80, 0, 0, 80, 0};
  r.triangles = {0, 1, 2, 0, 2, 3};
  FieldColumn c;
  c.name = "vonMisesMPa";
  c.unit = "MPa";
  c.values = {1, 2, 3, 4};
  c.min = 1;
  c.max = 4;
  c.mean = 2.5;
  r.columns << c;
  r.read = true;
  return r;
}

ViewportPart MeshPart(const Mesh& mesh) {
  ViewportPart part;
  part.name = "part";
  part.mesh = mesh;
  part.fromMesh = true;
  part.hasBox = true;
  part.boxMin = mesh.boxMin;
  part.boxMax = mesh.boxMax;
  return part;
}

// One square face of two triangles (face 1) at z = 0, facing +z, from 0 to side.
Mesh FlatSquare(float side) {
  Mesh mesh;
  const Vec3 n{0, 0, 1};
  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{side, 0, 0}, Vec3{side, side, 0}, Vec3{0, 0, 0}, Vec3{side, side, 0},
                        Vec3{0, side, 0}})
    mesh.vertices.push_back({p, n});
  mesh.boxMin = {0, 0, 0};
  mesh.boxMax = {side, side, 0};
  return mesh;
}

// One triangle (face 1) in the x = 0 plane, as wide as a part's end so that a load's
// arrows are long enough to draw, facing +x when the eye is on that side, else -x.
Mesh UprightTriangleFacing(float eyeX) {
  const Vec3 normal{eyeX > 0 ? 1.0f : -1.0f, 0, 0};
  Mesh mesh;
  for (const Vec3& p : {Vec3{0, -20, -20}, Vec3{0, 20, -20}, Vec3{0, 0, 20}}) mesh.vertices.push_back({p, normal});
  mesh.boxMin = {0, -20, -20};
  mesh.boxMax = {0, 20, 20};
  return mesh;
}

// The view of one part, 400 pixels square, whose first triangles are its face 1, looked
// at along eye toward target from 150 mm.
void OneFaceView(ViewportWidget& view, const ViewportPart& part, int triangles, const Vec3& eye = {0, 0, 1},
                 const Vec3& target = {}) {
  view.resize(400, 400);
  std::vector<ViewportPart> parts;
  parts.push_back(part);
  view.TakeParts(std::move(parts));
  view.TakeFaceRuns({{1, 0, triangles}});
  view.PutEyeOn(eye);
  view.CameraNow().target = target;
  view.CameraNow().distance = 150;
}

// The view of one triangle, face 1, standing in the x = 0 plane facing -x, with the eye
// looking from +x: a face turned away from it.
void FaceTurnedAwayView(ViewportWidget& view) {
  const Vec3 normal{-1, 0, 0};
  Mesh mesh;
  for (const Vec3& p : {Vec3{0, -2, -2}, Vec3{0, 2, -2}, Vec3{0, 0, 2}}) mesh.vertices.push_back({p, normal});
  mesh.boxMin = {0, -2, -2};
  mesh.boxMax = {0, 2, 2};
  OneFaceView(view, MeshPart(mesh), 1, {0.5f, -1.0f, 0.4f});
}

// The view's study loads drawn on black into image as a frame of their own, which starts
// with no marks drawn.
void DrawLoadsAfresh(ViewportWidget& view, QImage& image) {
  view.studyLabelsDrawn.clear();
  view.studyArrowsDrawn.clear();
  view.studyGlyphsDrawn.clear();
  image.fill(Qt::black);
  QPainter painter(&image);
  view.DrawStudyLoads(painter);
}

// Four nodes at the points given (x, y, z each), valued 1, 9, 5 and 5 so the smallest
// value stands at the first and the largest at the second, shown in the view and
// looked at from straight above the origin at 100 mm.
bool MarkerFieldFromAbove(ViewportWidget& view, const QList<float>& vertices, QString& why) {
  FieldRecord r;
  r.vertices = vertices;
  r.triangles = {0, 1, 2, 0, 3, 1};
  FieldColumn c;
  c.name = "vonMisesMPa";
  c.unit = "MPa";
  c.values = {1, 9, 5, 5};
  c.min = 1;
  c.max = 9;
  c.mean = 5;
  r.columns << c;
  r.read = true;
  if (!view.ShowField(r, 0, why)) return false;
  view.PutEyeOn({0, 0, 1});
  view.CameraNow().target = {0, 0, 0};
  view.CameraNow().distance = 100;
  return true;
}

// The field's marks of a 400 by 300 view, drawn on black as over its picture.
QImage MarkerMarksOnBlack(ViewportWidget& view) {
  QImage image(400, 300, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  view.DrawFieldMarks(painter);
  painter.end();
  return image;
}

}  // namespace

// Poses, parking, the toolpath's vertices, study tints and load spreading, and the
// overlays painted into a picture, all without a graphics context.
class ViewportOverlayTest : public QObject {
  Q_OBJECT

 private slots:
  void aBoxBodyStandsAtItsPose() {
    ViewportWidget view;
    QSignalSpy selected(&view, &ViewportWidget::PartSelected);
    QString why;
    QVERIFY(view.PlayPoses(Track({"box 10 20 30"}, 3), QString(), why));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(view.Parts().size(), size_t(1));
    const ViewportPart& part = view.Parts()[0];
    QCOMPARE(part.name, QString("body0"));
    QCOMPARE(part.mesh.vertices.size(), size_t(36));
    QCOMPARE(part.boxMin, (Vec3{-5, -10, -15}));
    QCOMPARE(part.boxMax, (Vec3{5, 10, 15}));
    QCOMPARE(view.PoseFrame(), 0);
    QCOMPARE(view.PoseDrawnAt(0), (Vec3{0, 0, 0}));
    // Every face normal points away from the centre.
    for (const Vertex& v : part.mesh.vertices) QVERIFY(v.normal.dot(v.position) > 0);
    // Frame 1: a quarter turn about z swaps the x and y extents.
    view.ShowPoseFrame(1);
    QCOMPARE(view.Parts()[0].boxMin, (Vec3{-10, -5, -15}));
    QCOMPARE(view.PoseDrawnAt(0), (Vec3{10, 0, 0}));
    QCOMPARE(view.PoseDrawnCentre(0), (Vec3{10, 0, 0}));
    float q[4];
    view.PoseDrawnQuat(0, q);
    QVERIFY(std::fabs(q[0] - std::sqrt(0.5f)) < 1e-6f && std::fabs(q[3] - std::sqrt(0.5f)) < 1e-6f);
    view.PoseDrawnQuat(5, q);
    QCOMPARE((std::vector<float>(q, q + 4)), (std::vector<float>{1, 0, 0, 0}));
    QCOMPARE(view.PoseDrawnAt(-1), (Vec3{}));
  }

  void framesClampToTheTrack_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("shown");
    QTest::newRow("before the first") << -5 << 0;
    QTest::newRow("past the last") << 1000 << 49;
    QTest::newRow("within") << 7 << 7;
  }

  void framesClampToTheTrack() {
    QFETCH(int, asked);
    QFETCH(int, shown);
    ViewportWidget view;
    QString why;
    QVERIFY(view.PlayPoses(Track({"box 1 1 1"}, 50), QString(), why));
    view.ShowPoseFrame(3);
    view.ShowPoseFrame(asked);
    QCOMPARE(view.PoseFrame(), shown);
    QCOMPARE(view.PoseDrawnAt(0), (Vec3{10.0f * shown, 0, 0}));
  }

  void refusedTracksLeaveTheViewAlone() {
    QTemporaryDir dir;
    QVERIFY(WriteStl(dir.filePath("cube.stl"), BoxTriangles({0, 0, 0}, {1, 1, 1})));
    QVERIFY(WriteEmptyStl(dir.filePath("empty.stl")));
    ViewportWidget view;
    QString why;
    QVERIFY(view.PlayPoses(Track({"cube.stl"}, 2), dir.path(), why));
    QCOMPARE(view.Parts()[0].path, QString("cube.stl"));
    QCOMPARE(view.Parts()[0].mesh.vertices.size(), size_t(36));

    PosesRecord unread = Track({"box 1 2 3"}, 2);
    unread.read = false;
    QVERIFY(!view.PlayPoses(unread, dir.path(), why));
    QCOMPARE(why, QString("poses  unread"));
    QVERIFY(!view.PlayPoses(Track({"box 1 2 3", "empty.stl"}, 2), dir.path(), why));
    // The STL reader refuses a file without a facet, so it is said as unread.
    QCOMPARE(why, QString("body1  empty.stl  unread  STL parsed but contained no triangles"));
    QVERIFY(!view.PlayPoses(Track({"missing.stl"}, 2), dir.path(), why));
    QVERIFY(why.startsWith("body0  missing.stl  unread  "));
    // The first track is still shown whole.
    QCOMPARE(view.Parts().size(), size_t(1));
    QCOMPARE(view.Parts()[0].path, QString("cube.stl"));
    view.HidePoses();
    QVERIFY(view.Parts().empty());
    QCOMPARE(view.PoseFrame(), -1);
    // Without a track HidePoses leaves the parts alone.
    std::vector<ViewportPart> parts;
    parts.push_back(MeshPart(FlatSquare(10)));
    view.TakeParts(std::move(parts));
    view.HidePoses();
    QCOMPARE(view.Parts().size(), size_t(1));
  }

  void parkAndRestore() {
    ViewportWidget view;
    view.resize(400, 300);
    std::vector<ViewportPart> parts;
    parts.push_back(MeshPart(FlatSquare(10)));
    view.TakeParts(std::move(parts));
    view.SelectPart(0);
    QString why;
    QVERIFY(view.ShowField(SmallField(), 0, why));
    const Vec3 target = view.CameraNow().target;
    std::shared_ptr<ViewportHeld> held = view.ParkDocument();
    QVERIFY(view.Parts().empty());
    QCOMPARE(view.column, -1);
    QVERIFY(!view.FramedOnce());
    QCOMPARE(held->parts.size(), size_t(1));
    QCOMPARE(held->field.column, 0);
    QCOMPARE(held->selectedPart, 0);
    // Another document comes and goes; then the held one returns whole.
    view.RestoreDocument(nullptr);
    QVERIFY(view.Parts().empty());
    view.CameraNow().target = {500, 500, 500};
    view.RestoreDocument(held);
    QCOMPARE(view.Parts().size(), size_t(1));
    QCOMPARE(view.SelectedPart(), 0);
    QCOMPARE(view.column, 0);
    QCOMPARE(view.FieldValueAt(3), 4.0);
    QVERIFY(view.FieldUploadNeeded());
    QCOMPARE(view.CameraNow().target, target);
    // The lists moved: the held object restores its content once.
    QVERIFY(held->parts.empty());
    QCOMPARE(held->field.column, -1);
    view.RestoreDocument(held);
    QVERIFY(view.Parts().empty());
    QCOMPARE(view.column, -1);
  }

  void parkingStopsTheAnimationAndCopiesStayApart() {
    ViewportWidget view;
    FieldRecord warm = SmallField();
    QString why;
    QVERIFY(view.ShowField(warm, 0, why));
    QVERIFY(view.StartFieldAnimation(why));
    std::shared_ptr<ViewportHeld> copy = view.CopyDocument();
    QCOMPARE(copy->field.record.columns.size(), 2);
    std::shared_ptr<ViewportHeld> held = view.ParkDocument();
    QCOMPARE(view.FieldAnimationKind(), QString());
    QCOMPARE(held->field.record.columns.size(), 1);
    QCOMPARE(held->field.column, 0);
    view.RestoreDocument(held);
    QCOMPARE(view.FieldAnimationKind(), QString());
    QCOMPARE(view.FieldValueAt(0), 1.0);
    view.HideField();
    QCOMPARE(copy->field.record.columns.size(), 2);
  }

  void toolpathVertices() {
    ViewportWidget view;
    QVERIFY(view.ToolpathVertices().empty());
    std::vector<ViewportWidget::ToolpathPiece> pieces;
    for (int move = 0; move < 6; ++move) pieces.push_back({{float(move), 0, 0}, {float(move + 1), 0, 0}, move == 2, move});
    view.SetToolpath(pieces, 2);
    std::vector<GridVertex> v = view.ToolpathVertices();
    QCOMPARE(v.size(), size_t(12));
    auto rgb = [](const GridVertex& g) { return QColor::fromRgbF(g.r, g.g, g.b); };
    QCOMPARE(rgb(v[0]).rgb(), QColor(14, 134, 255).rgb());
    QCOMPARE(rgb(v[4]).rgb(), QColor(138, 143, 152).rgb());
    QCOMPARE(rgb(v[10]).rgb(), QColor(14, 134, 255).rgb());
    view.SetToolpathTool(3, {1, 2, 3});
    v = view.ToolpathVertices();
    QCOMPARE(v.size(), size_t(12 + 98));
    QCOMPARE(v.capacity(), size_t(12 + 98));
    QCOMPARE(rgb(v[6]).rgb(), QColor(14, 134, 255).rgb());   // move 3 keeps its colour
    QCOMPARE(rgb(v[8]).rgb(), QColor(19, 49, 80).rgb());     // move 4 is dimmed
    QCOMPARE(rgb(v[12]).rgb(), QColor(255, 255, 255).rgb());  // the ring starts at angle 0
    QCOMPARE(v[12].x, 3.0f);
    QCOMPARE(v[12].z, 3.0f);
    QCOMPARE(v[108].z, 3.0f);  // the stalk
    QCOMPARE(v[109].z, 19.0f);
    view.SetToolpath(pieces, 0);
    view.SetToolpathTool(3, {1, 2, 3});
    QCOMPARE(view.ToolpathVertices().size(), size_t(12));
    view.ClearToolpath();
    QVERIFY(view.ToolpathVertices().empty());
  }

  void studyFaceTints() {
    ViewportWidget view;
    Vec3 tint{9, 9, 9};
    QVERIFY(!view.StudyFaceTint(1, tint));
    QCOMPARE(tint, (Vec3{9, 9, 9}));
    StudyGlyph force;
    force.kind = 1;
    force.face = 2;
    StudyGlyph support;
    support.kind = 0;
    support.face = 2;
    StudyGlyph pressure;
    pressure.kind = 7;
    pressure.face = 3;
    view.SetStudyGlyphs({force, support, pressure});
    view.SetStudyBodyFaces({2, 4});
    QVERIFY(view.StudyFaceTint(2, tint));
    QCOMPARE(tint, (Vec3{0.93f, 0.52f, 0.14f}));
    QVERIFY(view.StudyFaceTint(3, tint));
    QCOMPARE(tint, (Vec3{0.62f, 0.40f, 0.88f}));
    QVERIFY(view.StudyFaceTint(4, tint));
    QCOMPARE(tint, (Vec3{0, 112 / 255.f, 224 / 255.f}));
    QVERIFY(!view.StudyFaceTint(5, tint));
  }

  void spreadingOverAFace_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<int>("picks");
    QTest::addColumn<QPointF>("first");
    // On the square of two triangles the spots nearest the corner stand near its outline.
    QTest::newRow("support, one pick") << 0 << 2 << 1 << QPointF(6.67, 3.34);
    QTest::newRow("force on one triangle") << 1 << 1 << 5 << QPointF(8, 2);
    QTest::newRow("pressure on one triangle: all seven") << 2 << 1 << 7 << QPointF(8, 2);
    QTest::newRow("pressure on two triangles") << 2 << 2 << 14 << QPointF(6.67, 3.34);
  }

  void spreadingOverAFace() {
    QFETCH(int, kind);
    QFETCH(int, triangles);
    QFETCH(int, picks);
    QFETCH(QPointF, first);
    ViewportWidget view;
    OneFaceView(view, MeshPart(FlatSquare(10)), triangles);
    StudyGlyph glyph;
    glyph.kind = kind;
    glyph.face = 1;
    glyph.centreMm[0] = 10;
    glyph.centreMm[1] = 0;
    const std::vector<ViewportWidget::Sample> samples = view.SpreadOver(glyph);
    QCOMPARE(int(samples.size()), picks);
    // The first pick is the candidate nearest the glyph's centre (10, 0) among those that
    // stand at least half as far from the face's outline as the farthest one.
    QCOMPARE(samples[0].at.x, float(first.x()));
    QCOMPARE(samples[0].at.y, float(first.y()));
    QCOMPARE(samples[0].at.z, 0.0f);
    QCOMPARE(samples[0].normal, (Vec3{0, 0, 1}));
    for (size_t i = 0; i < samples.size(); ++i)
      for (size_t j = i + 1; j < samples.size(); ++j) QVERIFY((samples[i].at - samples[j].at).length() > 1e-4f);
  }

  // The symbols of a load stand on the face's material: clear of its outline and out of
  // its holes, even where the face's centre, which the first symbol is drawn nearest,
  // lies in a hole. That first one stands deep in the material, not at the hole's edge,
  // where its arrow would stand over the hole: the plate's material reaches 8 mm from
  // any rim at most, and the first symbol stands at least 3 mm from every rim.
  void aLoadStandsOnTheFaceNotInItsHole_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rims");
    QTest::newRow("force, hole at the centre") << 1 << 24;
    QTest::newRow("pressure, hole at the centre") << 2 << 24;
    QTest::newRow("force, a coarse hole") << 1 << 8;
  }
  void aLoadStandsOnTheFaceNotInItsHole() {
    QFETCH(int, kind);
    QFETCH(int, rims);
    // The top of a 40 x 20 plate at z = 10 with a hole of 8 across at its centre: a ring
    // of quads from the hole's rim out to the plate's outline.
    const Vec3 centre{20, 10, 10};
    const auto hole = [&](int i) {
      const double a = 2 * std::numbers::pi * i / rims;
      return centre + Vec3{float(4 * std::cos(a)), float(4 * std::sin(a)), 0};
    };
    const auto outline = [&](int i) {
      const double a = 2 * std::numbers::pi * i / rims;
      const double c = std::cos(a), s = std::sin(a);
      const double reach = std::min(std::fabs(c) > 1e-9 ? 20 / std::fabs(c) : 1e9, std::fabs(s) > 1e-9 ? 10 / std::fabs(s) : 1e9);
      return centre + Vec3{float(reach * c), float(reach * s), 0};
    };
    Mesh mesh;
    const Vec3 up{0, 0, 1};
    for (int i = 0; i < rims; ++i) {
      for (const Vec3& p : {hole(i), outline(i), outline(i + 1), hole(i), outline(i + 1), hole(i + 1)})
        mesh.vertices.push_back({p, up});
    }
    mesh.boxMin = {0, 0, 10};
    mesh.boxMax = {40, 20, 10};
    ViewportWidget view;
    OneFaceView(view, MeshPart(mesh), 2 * rims, {0.3f, 0.2f, 1.0f}, centre);
    StudyGlyph glyph;
    glyph.kind = kind;
    glyph.face = 1;
    glyph.centreMm[0] = centre.x;
    glyph.centreMm[1] = centre.y;
    glyph.centreMm[2] = centre.z;
    const std::vector<ViewportWidget::Sample> samples = view.SpreadOver(glyph);
    QVERIFY(samples.size() >= 5);
    for (size_t i = 0; i < samples.size(); ++i) {
      const Vec3& at = samples[i].at;
      const float fromHole = std::hypot(at.x - centre.x, at.y - centre.y) - 4;
      const float fromOutline = std::min({at.x, 40 - at.x, at.y, 20 - at.y});
      const float least = i == 0 ? 3 : 1;
      QVERIFY2(fromHole > least && fromOutline > least,
               qPrintable(QString("symbol %1 at %2, %3 is %4 mm from the hole and %5 mm from the outline")
                              .arg(i + 1).arg(at.x).arg(at.y).arg(fromHole).arg(fromOutline)));
    }
  }

  void aLoadOnATurnedPartSitsOnItsFace() {
    ViewportPart part = MeshPart(FlatSquare(10));
    // A quarter turn about x: the face now stands upright in the xz plane, facing -y.
    part.turned = true;
    part.turn.m[4] = 0;
    part.turn.m[5] = -1;
    part.turn.m[7] = 1;
    part.turn.m[8] = 0;
    part.atMm = {100, 0, 0};
    ViewportWidget view;
    OneFaceView(view, part, 2);
    StudyGlyph glyph;
    glyph.kind = 0;
    glyph.face = 1;
    glyph.centreMm[0] = 100;
    glyph.centreMm[2] = 0;
    const std::vector<ViewportWidget::Sample> samples = view.SpreadOver(glyph);
    QCOMPARE(samples.size(), size_t(1));
    QCOMPARE(samples[0].at.y, 0.0f);
    QVERIFY(samples[0].at.z > 0);
    QVERIFY(samples[0].at.x >= 100 && samples[0].at.x <= 110);
    QCOMPARE(samples[0].normal, (Vec3{0, -1, 0}));
  }

  void studyMarksPainted() {
    ViewportWidget view;
    view.resize(300, 300);
    view.PutEyeOn({0, 0, 1});
    view.CameraNow().target = {0, 0, 0};
    view.CameraNow().distance = 100;
    StudyMark support;
    support.atMm[0] = -20;
    support.normal[2] = 1;  // seen end-on: the wedge stands straight up the screen
    support.sizeMm = 0.1;
    StudyMark load;
    load.isLoad = true;
    load.atMm[0] = 20;
    load.direction[2] = -1;  // seen end-on: nothing at all
    load.sizeMm = 5;
    load.label = "10 N";
    auto paint = [&view] {
      QImage image(300, 300, QImage::Format_ARGB32);
      image.fill(Qt::black);
      QPainter painter(&image);
      view.DrawStudyMarks(painter);
      painter.end();
      return image;
    };
    QCOMPARE(paint(), [] {
      QImage black(300, 300, QImage::Format_ARGB32);
      black.fill(Qt::black);
      return black;
    }());
    view.SetStudyMarks({load});
    const QImage endOn = paint();
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) QCOMPARE(endOn.pixelColor(x, y), QColor(Qt::black));
    view.SetStudyMarks({support});
    const QImage wedge = paint();
    QPointF base;
    QVERIFY(view.PixelForGround({-20, 0, 0}, base));
    // The ground line runs across 16 pixels above the base; nothing is drawn below it.
    bool ground = false;
    for (int dy = -1; dy <= 1; ++dy)
      if (wedge.pixelColor(int(base.x()) + 11, int(base.y() - 16) + dy).red() > 180) ground = true;
    QVERIFY(ground);
    QCOMPARE(wedge.pixelColor(int(base.x()), int(base.y()) + 6), QColor(Qt::black));
  }

  // Seen from behind, the pressure is drawn all the same, seen through (dashed).
  void loadSymbolsFaceTheViewer_data() {
    QTest::addColumn<bool>("fromAbove");
    QTest::newRow("the face seen from its front") << true;
    QTest::newRow("the face seen from behind") << false;
  }

  void loadSymbolsFaceTheViewer() {
    QFETCH(bool, fromAbove);
    ViewportWidget view;
    OneFaceView(view, MeshPart(FlatSquare(40)), 2, {0.3f, 0.2f, fromAbove ? 1.0f : -1.0f}, {20, 20, 0});
    StudyGlyph pressure;
    pressure.kind = 2;
    pressure.face = 1;
    pressure.centreMm[0] = 20;
    pressure.centreMm[1] = 20;
    pressure.label = "2 MPa";
    view.SetStudyGlyphs({pressure});
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.DrawStudyLoads(painter);
    painter.end();
    int inked = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        if (image.pixelColor(x, y).rgb() == QColor("#a066e0").rgb()) inked = 1;
    QCOMPARE(inked, 1);
    // With a second part in the view nothing is drawn, though the tint stays.
    std::vector<ViewportPart> two;
    two.push_back(MeshPart(FlatSquare(40)));
    two.push_back(MeshPart(FlatSquare(10)));
    view.TakeParts(std::move(two));
    view.TakeFaceRuns({{1, 0, 2}});
    QImage again(400, 400, QImage::Format_ARGB32);
    again.fill(Qt::black);
    QPainter second(&again);
    view.DrawStudyLoads(second);
    second.end();
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) QCOMPARE(again.pixelColor(x, y), QColor(Qt::black));
    Vec3 tint;
    QVERIFY(view.StudyFaceTint(1, tint));
  }

  // A support, or a face held at a temperature, is drawn on its face where the face is
  // seen from its front, even when the spot nearest the face's centre faces away, as the
  // near side of a bore does; a held face's label with it.
  void aSupportIsDrawnWhereItsFaceIsSeen_data() {
    QTest::addColumn<bool>("nearSideFacesAway");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("ink");
    QTest::newRow("a flat face") << false << 0 << "#4cc26e";
    QTest::newRow("a bore, its near side facing away") << true << 0 << "#4cc26e";
    QTest::newRow("a held flat face") << false << 10 << "#e5484d";
    QTest::newRow("a held bore, its near side facing away") << true << 10 << "#e5484d";
  }
  void aSupportIsDrawnWhereItsFaceIsSeen() {
    QFETCH(bool, nearSideFacesAway);
    QFETCH(int, kind);
    QFETCH(QString, ink);
    // Face 1 of two triangles: one at the face's centre, one 60 mm from it; the one at
    // the centre faces -z when it stands for a bore's near side, the other faces +z.
    Mesh mesh;
    const Vec3 near = nearSideFacesAway ? Vec3{0, 0, -1} : Vec3{0, 0, 1};
    for (const Vec3& p : {Vec3{-2, -2, 0}, Vec3{2, -2, 0}, Vec3{0, 2, 0}}) mesh.vertices.push_back({p, near});
    for (const Vec3& p : {Vec3{58, -2, 0}, Vec3{62, -2, 0}, Vec3{60, 2, 0}}) mesh.vertices.push_back({p, Vec3{0, 0, 1}});
    mesh.boxMin = {-2, -2, 0};
    mesh.boxMax = {62, 2, 0};
    ViewportWidget view;
    OneFaceView(view, MeshPart(mesh), 2, {0.3f, 0.2f, 1.0f}, {30, 0, 0});
    StudyGlyph support;
    support.kind = kind;
    support.face = 1;
    view.SetStudyGlyphs({support});
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.DrawStudyLoads(painter);
    painter.end();
    // The wedge's point is on the spot drawn: on the centre's triangle when it faces the
    // eye, else on the other.
    QPointF centreSpot;
    QPointF farSpot;
    QVERIFY(view.PixelForGround({0, -0.667f, 0}, centreSpot));
    QVERIFY(view.PixelForGround({60, -0.667f, 0}, farSpot));
    // The wedge is drawn on one side of the line halfway between the two spots.
    const QPointF half = (centreSpot + farSpot) / 2;
    const QPointF across = farSpot - centreSpot;
    int onCentreSide = 0;
    int onFarSide = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) {
        if (image.pixelColor(x, y).rgb() != QColor(ink).rgb()) continue;
        const QPointF d = QPointF(x, y) - half;
        (d.x() * across.x() + d.y() * across.y() < 0 ? onCentreSide : onFarSide) += 1;
      }
    QVERIFY2(onCentreSide + onFarSide > 20, qPrintable(QString::number(onCentreSide + onFarSide)));
    QCOMPARE(onCentreSide > 0, !nearSideFacesAway);
    QCOMPARE(onFarSide > 0, nearSideFacesAway);
    // Its label is drawn with it.
    support.label = QStringLiteral("20 C");
    view.SetStudyGlyphs({support});
    QImage labelled(400, 400, QImage::Format_ARGB32);
    QPainter again(&labelled);
    view.DrawStudyLoads(again);
    again.end();
    QCOMPARE(view.studyLabelsDrawn.size(), size_t(1));
  }

  // A support's or a load's label stands clear of a label drawn before it where it would
  // come to rest (the load's "500 N" lay on a support's "Fixed"), however the face is seen.
  void aLabelStandsClearOfOneDrawnBefore_data() {
    QTest::addColumn<float>("eyeX");
    QTest::addColumn<int>("kind");
    QTest::newRow("a support from the right") << 0.5f << 0;
    QTest::newRow("a support from the left") << -0.5f << 0;
    QTest::newRow("a load from the right") << 0.5f << 1;
    QTest::newRow("a load from the left") << -0.5f << 1;
  }
  void aLabelStandsClearOfOneDrawnBefore() {
    QFETCH(float, eyeX);
    QFETCH(int, kind);
    const Mesh mesh = UprightTriangleFacing(eyeX);
    const Vec3 normal = mesh.vertices.front().normal;
    ViewportWidget view;
    OneFaceView(view, MeshPart(mesh), 1, {eyeX, -1.0f, 0.1f});
    StudyGlyph glyph;
    glyph.kind = kind;
    glyph.face = 1;
    glyph.hasDirection = kind == 1;
    glyph.direction[0] = -normal.x;
    glyph.label = kind == 0 ? QStringLiteral("Fixed") : QStringLiteral("500 N");
    view.SetStudyGlyphs({glyph});
    const auto draw = [&view] {
      QImage image(400, 400, QImage::Format_ARGB32);
      image.fill(Qt::black);
      QPainter painter(&image);
      view.DrawStudyLoads(painter);
    };
    view.studyLabelsDrawn.clear();
    draw();
    QCOMPARE(view.studyLabelsDrawn.size(), size_t(1));
    // Another label stood there already.
    const QRectF before = view.studyLabelsDrawn.front();
    view.studyLabelsDrawn = {before};
    draw();
    QCOMPARE(view.studyLabelsDrawn.size(), size_t(2));
    const QRectF after = view.studyLabelsDrawn.back();
    QVERIFY2(!after.intersects(before), qPrintable(QStringLiteral("%1,%2 %3x%4 over %5,%6 %7x%8")
                                                       .arg(after.x()).arg(after.y()).arg(after.width())
                                                       .arg(after.height()).arg(before.x()).arg(before.y())
                                                       .arg(before.width()).arg(before.height())));
  }

  // A support or a load seen so that its glyph lies across the view: its label stands
  // off the glyph instead of writing over it, whichever way the glyph points.
  void aSupportLabelStandsOffItsGlyph_data() {
    QTest::addColumn<float>("eyeX");
    QTest::addColumn<int>("kind");
    QTest::newRow("wedge to the right") << 0.5f << 0;
    QTest::newRow("wedge to the left") << -0.5f << 0;
    QTest::newRow("force arrows from the right") << 0.5f << 1;
    QTest::newRow("force arrows from the left") << -0.5f << 1;
    // kind -1: a force that pulls out of the face, its arrows' tails on it.
    QTest::newRow("pulling arrows from the right") << 0.5f << -1;
    QTest::newRow("pulling arrows from the left") << -0.5f << -1;
  }
  void aSupportLabelStandsOffItsGlyph() {
    QFETCH(float, eyeX);
    QFETCH(int, kind);
    const bool pull = kind < 0;
    if (pull) kind = 1;
    // Face 1 stands in the x = 0 plane, facing the eye's side.
    const Mesh mesh = UprightTriangleFacing(eyeX);
    const Vec3 normal = mesh.vertices.front().normal;
    ViewportWidget view;
    OneFaceView(view, MeshPart(mesh), 1, {eyeX, -1.0f, 0.1f});
    StudyGlyph support;
    support.kind = kind;
    support.face = 1;
    // A force pushes into the face, or pulls out of it.
    const float sense = pull ? 1.0f : -1.0f;
    support.hasDirection = true;
    support.direction[0] = sense * normal.x;
    support.direction[1] = sense * normal.y;
    support.direction[2] = sense * normal.z;
    auto drawn = [&view, &support](const QString& label) {
      support.label = label;
      view.SetStudyGlyphs({support});
      QImage image(400, 400, QImage::Format_ARGB32);
      image.fill(Qt::black);
      QPainter painter(&image);
      view.DrawStudyLoads(painter);
      painter.end();
      return image;
    };
    const QImage bare = drawn(QString());
    drawn(kind == 0 ? QStringLiteral("Fixed") : QStringLiteral("500 N"));
    QCOMPARE(view.studyLabelsDrawn.size(), size_t(1));
    const QRectF label = view.studyLabelsDrawn.front();
    int glyphPixels = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) {
        if (bare.pixelColor(x, y).rgb() == QColor(Qt::black).rgb()) continue;
        ++glyphPixels;
        QVERIFY2(!label.contains(QPointF(x + 0.5, y + 0.5)),
                 qPrintable(QStringLiteral("label %1,%2 %3x%4 over the glyph at %5,%6")
                                .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height()).arg(x).arg(y)));
      }
    QVERIFY(glyphPixels > 20);
    if (kind != 0) {
      // And it stands at its arrows, beside them, not pushed off along them as far as
      // its own width: along a part, that is where another end's label stands.
      QVERIFY(!view.studyArrowsDrawn.empty());
      double nearest = 1e9;
      for (const QLineF& arrow : view.studyArrowsDrawn)
        for (int k = 0; k <= 20; ++k) nearest = std::min(nearest, QLineF(label.center(), arrow.pointAt(k / 20.0)).length());
      QVERIFY2(nearest <= 18, qPrintable(QStringLiteral("label %1 px from its nearest arrow").arg(nearest)));
      return;
    }
    QCOMPARE(view.studyGlyphsDrawn.size(), size_t(1));
    QVERIFY(!view.studyGlyphsDrawn.front().intersects(label));
  }

  // A held face, a support or a load on a face turned away from the eye is still marked,
  // with its label, dashed as seen through the part: a load drawn nowhere would leave
  // nothing on screen to say where it goes.
  void aSupportOnAFaceTurnedAwayIsStillMarked_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("marks");
    QTest::addColumn<bool>("arrows");
    QTest::newRow("a face held at a temperature") << 10 << QString("20 \u00B0C") << 1 << false;
    QTest::newRow("a fixed support") << 0 << QString("Fixed") << 1 << false;
    QTest::newRow("heat into the face") << 11 << QString("10 W") << 0 << true;
    QTest::newRow("a force") << 1 << QString("500 N") << 0 << true;
  }
  void aSupportOnAFaceTurnedAwayIsStillMarked() {
    QFETCH(int, kind);
    QFETCH(QString, label);
    QFETCH(int, marks);
    QFETCH(bool, arrows);
    ViewportWidget view;
    FaceTurnedAwayView(view);
    StudyGlyph held;
    held.kind = kind;
    held.face = 1;
    held.label = label;
    view.SetStudyGlyphs({held});
    QImage image(400, 400, QImage::Format_ARGB32);
    DrawLoadsAfresh(view, image);
    QCOMPARE(int(view.studyGlyphsDrawn.size()), marks);
    QCOMPARE(!view.studyArrowsDrawn.empty(), arrows);
    QCOMPARE(int(view.studyLabelsDrawn.size()), 1);
  }

  // A load's label keeps off what it would hide. Beside arrows near the view's right edge
  // it wrote over the legend's title; a heat's "25 W" written over the hottest node hid
  // the point the largest value's figure is led from, and met the leader.
  void aLoadLabelKeepsOffWhatItWouldHide_data() {
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("label");
    QTest::newRow("the legend's lines") << "legend" << "500 N";
    QTest::newRow("a marked point") << "marker" << "25 W";
  }
  void aLoadLabelKeepsOffWhatItWouldHide() {
    QFETCH(QString, over);
    QFETCH(QString, label);
    ViewportWidget view;
    FaceTurnedAwayView(view);
    StudyGlyph load;
    load.kind = 1;
    load.face = 1;
    load.label = label;
    view.SetStudyGlyphs({load});
    QImage image(400, 400, QImage::Format_ARGB32);
    DrawLoadsAfresh(view, image);
    QCOMPARE(int(view.studyLabelsDrawn.size()), 1);
    const QRectF free = view.studyLabelsDrawn.front();
    if (over == "legend") {
      // The legend's lines across the label's place and on to the view's right edge.
      const QRect lines(int(free.center().x()), int(free.top()) - 4, 400, int(free.height()) + 8);
      view.legendInk = {lines};
      DrawLoadsAfresh(view, image);
      QCOMPARE(int(view.studyLabelsDrawn.size()), 1);
      const QRectF kept = view.studyLabelsDrawn.front();
      QVERIFY2(!kept.toRect().adjusted(-3, -3, 3, 3).intersects(lines),
               qPrintable(QStringLiteral("label %1..%2, legend from %3").arg(kept.left()).arg(kept.right()).arg(lines.left())));
      QCOMPARE(kept.top(), free.top());
      QVERIFY(kept.right() > lines.left() - 40);
      return;
    }
    // The field's largest value at the node under the label's middle, on the face's plane.
    const Ray ray = Pick::RayThroughPixel(view.ViewProjectionNow(), 400, 400, float(free.center().x()),
                                          float(free.center().y()));
    QVERIFY(std::abs(ray.direction.x) > 1e-4f);
    const Vec3 hot = ray.origin + ray.direction * (-ray.origin.x / ray.direction.x);
    FieldRecord r;
    r.vertices = {hot.x, hot.y, hot.z, hot.x, hot.y + 3, hot.z, hot.x, hot.y, hot.z + 3, hot.x, hot.y - 3, hot.z - 3};
    r.triangles = {0, 1, 2, 0, 3, 1};
    FieldColumn c;
    c.name = "temperatureC";
    c.unit = "C";
    c.values = {51.43, 20, 30, 30};
    c.min = 20;
    c.max = 51.43;
    c.mean = 32.86;
    r.columns << c;
    r.read = true;
    QString why;
    QVERIFY2(view.ShowField(r, 0, why), qPrintable(why));
    int node = -1;
    QPointF marked;
    QVERIFY(view.FieldMarkerAt(true, node, marked));
    QCOMPARE(node, 0);
    QVERIFY2(free.contains(marked), "the label stood on the point before");
    DrawLoadsAfresh(view, image);
    QCOMPARE(int(view.studyLabelsDrawn.size()), 1);
    const QRectF kept = view.studyLabelsDrawn.front();
    QVERIFY2(!kept.adjusted(-6, -6, 6, 6).contains(marked),
             qPrintable(QStringLiteral("label %1,%2 %3x%4 by the point %5,%6")
                            .arg(kept.x()).arg(kept.y()).arg(kept.width()).arg(kept.height())
                            .arg(marked.x()).arg(marked.y())));
    // Without the markers there is no point to keep off.
    view.SetFieldMarkers(false);
    DrawLoadsAfresh(view, image);
    QCOMPARE(view.studyLabelsDrawn.front(), free);
  }

  // Overlays painted into a picture.
  void legendRectangle_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("barLength");
    QTest::addColumn<int>("legendTop");
    QTest::addColumn<int>("clear");  // how far in from the right edge the cube's band reaches
    QTest::addColumn<int>("right");
    QTest::newRow("tall: the longest bar below the asked top") << 800 << 60 << 200 << 60 << 0 << 500 - 17;
    QTest::newRow("tall, below the cube: at the edge") << 800 << 60 << 200 << 60 << 96 << 500 - 17;
    QTest::newRow("short: the shortest bar, moved up") << 300 << 200 << 100 << -1 << 0 << 500 - 17;
    QTest::newRow("short, risen beside the cube") << 300 << 200 << 100 << -1 << 96 << 500 - 96 - 17;
  }

  void legendRectangle() {
    QFETCH(int, height);
    QFETCH(int, top);
    QFETCH(int, barLength);
    QFETCH(int, legendTop);
    QFETCH(int, clear);
    QFETCH(int, right);
    ViewportWidget view;
    view.resize(500, height);
    QString why;
    QVERIFY(view.ShowField(SmallField(), 0, why));
    view.SetLegendTop(top, clear);
    QImage image(500, height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(600));
    const int h = QFontMetrics(font).height();
    view.DrawFieldLegend(painter);
    painter.end();
    const QRect legend = view.LegendRect();
    const int reserved = 5 * h + 8;
    const int expectedTop = legendTop >= 0 ? legendTop : std::max(height - 16 - reserved - barLength, 40);
    QCOMPARE(legend.top(), expectedTop);
    QCOMPARE(legend.right(), right);
    const int barTop = expectedTop + 2 * h + 8;
    QCOMPARE(legend.bottom(), barTop + barLength + 3 * h - 1);
    // The top row of the bar is the largest value's colour, the bottom row the smallest's.
    const Style::FieldScale scale = FieldScaleOf(SmallField().columns[0]);
    for (int row : {1, barLength / 2, barLength - 2}) {
      const QColor expected = Style::FieldColourAt(1.0 - double(row) / (barLength - 1), scale);
      QCOMPARE(image.pixelColor(right + 17 - 24, barTop + row).rgb(), expected.rgb());
    }
    QVERIFY(Style::FieldColourAt(1.0 - 1.0 / (barLength - 1), scale) != Style::FieldColourAt(0.002, scale));
  }

  // The white mark on the bar says what it marks: a key under the bar draws the mark
  // again beside the mean's figure, inside the legend, where the labels keep off it; the
  // figures beside the bar read as one scale.
  void theMeanMarkHasItsKey() {
    ViewportWidget view;
    view.resize(500, 400);
    QString why;
    QVERIFY(view.ShowField(SmallField(), 0, why));
    QImage image(500, 400, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.DrawFieldLegend(painter);
    painter.end();
    QCOMPARE(view.legendScaleDrawn, (QStringList{"4.000 MPa", "3.400 MPa", "2.800 MPa", "2.200 MPa", "1.600 MPa",
                                                 "1.000 MPa", "surface mean 2.500 MPa"}));
    const QRect key = view.legendMeanKey;
    const QRect legend = view.LegendRect();
    QVERIFY2(legend.contains(key), qPrintable(QStringLiteral("key %1,%2 %3x%4").arg(key.x()).arg(key.y())
                                                  .arg(key.width()).arg(key.height())));
    // The key's mark stands where the bar's mark does across, under the bar.
    const int right = legend.right() + 17;
    QCOMPARE(image.pixelColor(right - 27, key.center().y()).rgb(), QColor(Qt::white).rgb());
    int lit = 0;
    for (int x = key.left(); x < right - 36; ++x)
      for (int y = key.top(); y <= key.bottom(); ++y)
        if (image.pixelColor(x, y).red() > 150) ++lit;
    QVERIFY2(lit > 20, "the mean's figure is written beside the key's mark");
    QVERIFY(std::any_of(view.LegendInk().cbegin(), view.LegendInk().cend(),
                        [&key](const QRect& ink) { return ink.contains(key); }));
  }

  // The key's mean is of the surface the field holds, which a thermal report's mean over
  // every node of the mesh is not: the key says so for a temperature as for a stress.
  void theMeanKeySaysItIsTheSurfaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("key");
    QTest::newRow("stress") << "vonMisesMPa" << "MPa" << "surface mean 2.500 MPa";
    QTest::newRow("temperature") << "temperatureC" << "C" << "surface mean 2.500 \u00B0C";
  }
  void theMeanKeySaysItIsTheSurfaces() {
    QFETCH(QString, name);
    QFETCH(QString, unit);
    FieldRecord record = SmallField();
    record.columns[0].name = name;
    record.columns[0].unit = unit;
    ViewportWidget view;
    view.resize(500, 400);
    QString why;
    QVERIFY2(view.ShowField(record, 0, why), qPrintable(why));
    QImage image(500, 400, QImage::Format_ARGB32);
    QPainter painter(&image);
    view.DrawFieldLegend(painter);
    painter.end();
    QVERIFY(!view.legendScaleDrawn.isEmpty());
    QTEST(view.legendScaleDrawn.last(), "key");
  }

  // Where the smallest and largest markers' leaders run: up to the right by default, up
  // to the left at the right edge, down to the right for a largest value whose label
  // would cover the smallest one's, up to the left where a support's label stands.
  void markerLeaders_data() {
    QTest::addColumn<float>("highX");
    QTest::addColumn<float>("lowX");
    QTest::addColumn<int>("lowDx");
    QTest::addColumn<int>("highDx");
    QTest::addColumn<int>("highDy");
    QTest::addColumn<bool>("supportOverLow");
    QTest::newRow("apart") << 40.0f << -40.0f << 1 << 1 << -1 << false;
    QTest::newRow("smallest at the right edge") << -70.0f << 98.0f << -1 << 1 << -1 << false;
    QTest::newRow("close together") << 1.0f << 0.0f << 1 << 1 << 1 << false;
    QTest::newRow("a support's label where the smallest's would be") << 40.0f << -40.0f << -1 << 1 << -1 << true;
  }

  void markerLeaders() {
    QFETCH(float, highX);
    QFETCH(float, lowX);
    QFETCH(int, lowDx);
    QFETCH(int, highDx);
    QFETCH(int, highDy);
    QFETCH(bool, supportOverLow);
    ViewportWidget view;
    view.resize(400, 300);
    // Four nodes; the low and high ones far from the other two along y.
    QString why;
    QVERIFY(MarkerFieldFromAbove(view, {lowX, 0, 0, highX, 0, 0, 0, 60, 0, 0, -60, 0}, why));
    int node = -1;
    QPointF low, high;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    QCOMPARE(node, 0);
    QVERIFY(view.FieldMarkerAt(true, node, high));
    QCOMPARE(node, 1);
    // "Fixed" drawn just up and to the right of the smallest value's point.
    if (supportOverLow) view.studyLabelsDrawn = {QRectF(low.x() + 10, low.y() - 30, 40, 16)};
    const QImage image = MarkerMarksOnBlack(view);
    // A leader passes within a pixel of the point 10 pixels along its diagonal.
    auto lit = [&image](const QPointF& p, int dx, int dy) {
      int brightest = 0;
      for (int ox = -1; ox <= 1; ++ox)
        for (int oy = -1; oy <= 1; ++oy)
          brightest = std::max(
              brightest, image.pixelColor(qRound(p.x() + 10 * dx) + ox, qRound(p.y() + 10 * dy) + oy).red());
      return brightest > 100;
    };
    QVERIFY(lit(low, lowDx, -1));
    QVERIFY(lit(high, highDx, highDy));
    QVERIFY(!lit(high, highDx, -highDy));
  }

  // The smallest value's figure at a bore ringed by a support's glyph, where no corner
  // round it is clear of the glyph: the figure still keeps off the support's "Fixed", which
  // it was written over (the con-rod's big end), whichever corner the label stands at.
  void aFigureKeepsOffALabelWhereGlyphsLeaveNoCorner_data() {
    QTest::addColumn<int>("labelDx");
    QTest::newRow("the label up to the right") << 1;
    QTest::newRow("the label up to the left") << -1;
  }
  void aFigureKeepsOffALabelWhereGlyphsLeaveNoCorner() {
    QFETCH(int, labelDx);
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY(MarkerFieldFromAbove(view, {-40, 0, 0, 40, 0, 0, 0, 60, 0, 0, -60, 0}, why));
    int node = -1;
    QPointF low;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    const QRectF fixed = labelDx > 0 ? QRectF(low.x() + 10, low.y() - 30, 60, 20) : QRectF(low.x() - 70, low.y() - 30, 60, 20);
    view.studyLabelsDrawn = {fixed};
    // The support's wedges all round the bore.
    view.studyGlyphsDrawn = {QRectF(low.x() - 150, low.y() - 130, 300, 260)};
    MarkerMarksOnBlack(view);
    const QRectF figure = view.fieldMarkLabels[0];
    QVERIFY(!figure.isEmpty());
    QVERIFY2(!figure.intersects(fixed), qPrintable(QStringLiteral("the figure at %1,%2 %3x%4 on the label at %5,%6")
                                                       .arg(figure.x()).arg(figure.y()).arg(figure.width())
                                                       .arg(figure.height()).arg(fixed.x()).arg(fixed.y())));
  }

  // A marker points at a corner the eye meets: the smallest value at a corner under a
  // nearer face is marked where that value shows in sight, and stays at its own corner
  // where no corner in sight holds it (the figure is never put beside another value).
  void aMarkerPointsAtACornerInSight_data() {
    QTest::addColumn<QList<double>>("values");  // nodes 0-3 the far square, 4-7 the near one
    QTest::addColumn<int>("marked");
    QTest::newRow("hidden, its value in sight") << QList<double>{1, 5, 5, 5, 5, 9, 1, 5} << 6;
    QTest::newRow("hidden, alone of its value") << QList<double>{1, 5, 5, 5, 5, 9, 5, 5} << 0;
    QTest::newRow("in sight") << QList<double>{5, 5, 5, 5, 1, 9, 5, 5} << 4;
  }
  void aMarkerPointsAtACornerInSight() {
    QFETCH(QList<double>, values);
    QFETCH(int, marked);
    ViewportWidget view;
    view.resize(400, 300);
    // A square at z = 0 under a wider one at z = 10, looked at from above.
    FieldRecord r;
    r.vertices = {-20, -20, 0, 20, -20, 0, 20, 20, 0, -20, 20, 0,
                  -40, -40, 10, 40, -40, 10, 40, 40, 10, -40, 40, 10};
    r.triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    FieldColumn c;
    c.name = "temperatureC";
    c.unit = "C";
    c.values = values;
    c.min = 1;
    c.max = 9;
    c.mean = 5;
    r.columns << c;
    r.read = true;
    QString why;
    QVERIFY2(view.ShowField(r, 0, why), qPrintable(why));
    view.PutEyeOn({0, 0, 1});
    view.CameraNow().target = {0, 0, 5};
    view.CameraNow().distance = 100;
    int node = -1;
    QPointF low;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    QCOMPARE(node, marked);
    MarkerMarksOnBlack(view);
    QCOMPARE(view.fieldMarkLeaders[0].p1(), low);
  }

  // Each figure stands beside its own point, wherever the other point and the glyphs
  // stand: never over or against the other point, the two figures apart, and their
  // leaders never crossing. A glyph over every corner right of the smallest value's point
  // led its figure onto the largest value's point.
  void markersBesideTheirOwnPoints_data() {
    QTest::addColumn<float>("lowX");
    QTest::addColumn<float>("highX");
    QTest::addColumn<float>("highY");
    QTest::addColumn<bool>("glyphRightOfLow");
    QTest::newRow("the largest just left of the smallest, its right side taken") << 20.0f << 4.0f << 0.0f << true;
    QTest::newRow("the largest up and left, its right side taken") << 20.0f << 6.0f << 4.0f << true;
    QTest::newRow("the largest just right of the smallest") << 0.0f << 12.0f << 0.0f << false;
    QTest::newRow("the largest just above the smallest") << 0.0f << 0.0f << 5.0f << false;
    QTest::newRow("apart") << -40.0f << 40.0f << 0.0f << false;
  }
  void markersBesideTheirOwnPoints() {
    QFETCH(float, lowX);
    QFETCH(float, highX);
    QFETCH(float, highY);
    QFETCH(bool, glyphRightOfLow);
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY(MarkerFieldFromAbove(view, {lowX, 0, 0, highX, highY, 0, 0, 60, 0, 0, -60, 0}, why));
    int node = -1;
    QPointF low, high;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    QVERIFY(view.FieldMarkerAt(true, node, high));
    if (glyphRightOfLow) view.studyGlyphsDrawn = {QRectF(low.x() + 6, 0, 400, 300)};
    MarkerMarksOnBlack(view);
    const QRectF lowLabel = view.fieldMarkLabels[0];
    const QRectF highLabel = view.fieldMarkLabels[1];
    QVERIFY(!lowLabel.isEmpty() && !highLabel.isEmpty());
    const auto at = [](const QRectF& r) {
      return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QString where = QStringLiteral("min %1 at %2,%3; max %4 at %5,%6")
                              .arg(at(lowLabel)).arg(low.x()).arg(low.y())
                              .arg(at(highLabel)).arg(high.x()).arg(high.y());
    QVERIFY2(!lowLabel.intersects(highLabel), qPrintable(where));
    const auto distance = [](const QRectF& r, const QPointF& q) {
      const double dx = std::max({r.left() - q.x(), 0.0, q.x() - r.right()});
      const double dy = std::max({r.top() - q.y(), 0.0, q.y() - r.bottom()});
      return std::hypot(dx, dy);
    };
    QVERIFY2(distance(lowLabel, high) >= 8 && distance(highLabel, low) >= 8, qPrintable(where));
    QVERIFY2(view.fieldMarkLeaders[0].intersects(view.fieldMarkLeaders[1], nullptr) != QLineF::BoundedIntersection,
             qPrintable(where));
    if (glyphRightOfLow) QVERIFY2(!lowLabel.intersects(view.studyGlyphsDrawn.front()), qPrintable(where));
  }

  // A point just left of the legend, level with the sky under its right-aligned lines:
  // the figure stands right of its point on that sky, on no ink of the legend. Kept off
  // the legend's whole box, a figure of an earlier set-up (a line taller, with the
  // legend's own mark line) was sent across the part to the point's far side.
  void aFigureBesideTheLegendKeepsToItsPoint_data() {
    QTest::addColumn<bool>("outOfDate");
    QTest::newRow("of this set-up") << false;
    QTest::newRow("of an earlier set-up") << true;
  }
  void aFigureBesideTheLegendKeepsToItsPoint() {
    QFETCH(bool, outOfDate);
    ViewportWidget view;
    view.resize(600, 300);
    view.legendContext = QStringLiteral("1200 N at Face 5; fixed at Face 3; Steel S275JR (EN 10025-2)");
    if (outOfDate) view.legendMark = QStringLiteral("Out of date - Solve again");
    view.fieldOutOfDate = outOfDate;
    const auto drawn = [&view](bool marks) {
      QImage image(600, 300, QImage::Format_ARGB32);
      image.fill(Qt::black);
      QPainter painter(&image);
      view.DrawFieldLegend(painter);
      if (marks) view.DrawFieldMarks(painter);
      return image;
    };
    // The largest value's point is put where it is wanted by moving it on the plane the
    // eye looks straight down at, where pixels follow millimetres in a straight line.
    QString why;
    const auto pixelOfHigh = [&](float x, float y) {
      QPointF at;
      int node = -1;
      if (!MarkerFieldFromAbove(view, {-60, 0, 0, x, y, 0, 0, 60, 0, 0, -60, 0}, why) ||
          !view.FieldMarkerAt(true, node, at))
        return QPointF(-1, -1);
      return at;
    };
    const QPointF origin = pixelOfHigh(0, 0);
    const QPointF alongX = pixelOfHigh(10, 0);
    const QPointF alongY = pixelOfHigh(0, 10);
    QVERIFY2(origin.x() >= 0 && alongX.x() >= 0 && alongY.x() >= 0, qPrintable(why));
    drawn(false);
    const QRect legend = view.LegendRect();
    QFont font = view.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(600));
    const int h = QFontMetrics(font).height();
    const QPointF wanted(legend.left() - 4, legend.top() + h * int(view.legendLinesDrawn.size()) + 6);
    const double perX = (alongX.x() - origin.x()) / 10.0, perY = (alongY.y() - origin.y()) / 10.0;
    const QPointF high = pixelOfHigh(float((wanted.x() - origin.x()) / perX), float((wanted.y() - origin.y()) / perY));
    QVERIFY2(QLineF(high, wanted).length() < 1.5,
             qPrintable(QStringLiteral("%1,%2 for %3,%4").arg(high.x()).arg(high.y()).arg(wanted.x()).arg(wanted.y())));
    const QImage legendOnly = drawn(false);
    drawn(true);
    const QRectF label = view.fieldMarkLabels[1];
    const QString where = QStringLiteral("max at %1,%2, its figure at %3,%4 %5x%6, the legend from %7,%8")
                              .arg(high.x()).arg(high.y()).arg(label.x()).arg(label.y())
                              .arg(label.width()).arg(label.height()).arg(legend.left()).arg(legend.top());
    QVERIFY2(!label.isEmpty() && label.left() > high.x(), qPrintable(where));
    QVERIFY2(QLineF(view.fieldMarkLeaders[1].p1(), view.fieldMarkLeaders[1].p2()).length() < 40, qPrintable(where));
    const QRect under = label.toRect().intersected(legendOnly.rect());
    for (int y = under.top(); y <= under.bottom(); ++y)
      for (int x = under.left(); x <= under.right(); ++x)
        if (legendOnly.pixel(x, y) != qRgb(0, 0, 0))
          QFAIL(qPrintable(QStringLiteral("legend ink at %1,%2 under the figure; ").arg(x).arg(y) + where));
  }

  // A support's label round the smallest value's point itself, as at a bore held whole,
  // covers every near corner: the figure is led out further, clear of it and of the
  // view's edges, wherever the point stands.
  void markerClearOfALabelRoundItsPoint_data() {
    QTest::addColumn<float>("lowX");
    QTest::addColumn<bool>("glyph");
    QTest::newRow("in the middle") << -40.0f << false;
    QTest::newRow("at the left edge") << -95.0f << false;
    QTest::newRow("at the right edge") << 98.0f << false;
    QTest::newRow("a support's glyph round it") << -40.0f << true;
  }
  void markerClearOfALabelRoundItsPoint() {
    QFETCH(float, lowX);
    QFETCH(bool, glyph);
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY(MarkerFieldFromAbove(view, {lowX, 0, 0, 40, 40, 0, 0, 60, 0, 0, -60, 0}, why));
    int node = -1;
    QPointF low;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    const QRectF fixed(low.x() - 40, low.y() - 26, 80, 52);
    (glyph ? view.studyGlyphsDrawn : view.studyLabelsDrawn) = {fixed};
    const QImage image = MarkerMarksOnBlack(view);
    const QRectF drawn = view.fieldMarkLabels[0];
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(!drawn.intersects(fixed), qPrintable(QStringLiteral("%1 %2").arg(drawn.x()).arg(drawn.y())));
    QVERIFY(QRectF(0, 0, 400, 300).contains(drawn));
  }

  // A smallest value at the view's top edge or in its corner: its figure is led round
  // the point the other way and stays whole inside the view.
  void markerInsideTheView_data() {
    QTest::addColumn<float>("lowX");
    QTest::addColumn<float>("lowY");
    QTest::newRow("at the top edge") << 0.0f << 72.0f;
    QTest::newRow("in the top left corner") << -97.0f << 72.0f;
    QTest::newRow("at the bottom edge") << 20.0f << -73.0f;
  }
  void markerInsideTheView() {
    QFETCH(float, lowX);
    QFETCH(float, lowY);
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY(MarkerFieldFromAbove(view, {lowX, lowY, 0, 40, 40, 0, 0, 60, 0, 0, -60, 0}, why));
    int node = -1;
    QPointF low;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    QVERIFY(QRectF(0, 0, 400, 300).contains(low));
    MarkerMarksOnBlack(view);
    const QRectF drawn = view.fieldMarkLabels[0];
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(QRectF(0, 0, 400, 300).contains(drawn), qPrintable(QStringLiteral("%1 %2").arg(drawn.x()).arg(drawn.y())));
  }

  // A pan or a zoom that takes an extreme's point out of the view takes its figure with
  // it: kept inside at the edge it pointed at nothing. The point still in view keeps its
  // own figure, and the legend's line names both values.
  void markerGoneWithItsPoint_data() {
    QTest::addColumn<QPointF>("target");  // where the eye looks down, on the field's plane
    QTest::addColumn<float>("distance");
    QTest::newRow("panned past the smallest") << QPointF(160, 0) << 100.0f;
    QTest::newRow("zoomed in on the largest") << QPointF(40, 40) << 30.0f;
    QTest::newRow("panned past both") << QPointF(400, 0) << 100.0f;
  }
  void markerGoneWithItsPoint() {
    QFETCH(QPointF, target);
    QFETCH(float, distance);
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY(MarkerFieldFromAbove(view, {-40, 0, 0, 40, 40, 0, 0, 60, 0, 0, -60, 0}, why));
    view.CameraNow().target = {float(target.x()), float(target.y()), 0};
    view.CameraNow().distance = distance;
    const QRectF inView(0, 0, 400, 300);
    MarkerMarksOnBlack(view);
    for (int which = 0; which < 2; ++which) {
      int node = -1;
      QPointF at;
      const bool projected = view.FieldMarkerAt(which == 1, node, at);
      const bool seen = projected && inView.contains(at);
      QCOMPARE(view.fieldMarkLabels[which].isEmpty(), !seen);
      QCOMPARE(view.fieldMarkTexts[which].isEmpty(), !seen);
      if (seen) QVERIFY(inView.contains(view.fieldMarkLabels[which]));
    }
    int node = -1;
    QPointF low;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    QVERIFY2(!inView.contains(low), qPrintable(QStringLiteral("%1 %2").arg(low.x()).arg(low.y())));
    QCOMPARE(view.FieldMarkersSaid(), QStringLiteral("min 1.000 MPa at node 0, max 9.000 MPa at node 1"));
  }

  // A label standing just over the smallest value's point, as a heat's "25 W" over the
  // heated edge by the hottest node: the figure's leader is not led up past its letters,
  // where figure and label read as one, and the figure keeps off it too.
  void aFigureLeadsClearOfALabelByItsPoint_data() {
    QTest::addColumn<QRectF>("label");  // from the point
    QTest::newRow("over the point, reaching right") << QRectF(-3, -21, 36, 16);
    QTest::newRow("over the point, reaching left") << QRectF(-33, -21, 36, 16);
  }
  void aFigureLeadsClearOfALabelByItsPoint() {
    QFETCH(QRectF, label);
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    QVERIFY(MarkerFieldFromAbove(view, {-40, 0, 0, 40, 40, 0, 0, 60, 0, 0, -60, 0}, why));
    int node = -1;
    QPointF low;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    const QRectF heat = label.translated(low);
    view.studyLabelsDrawn = {heat};
    MarkerMarksOnBlack(view);
    const QRectF figure = view.fieldMarkLabels[0];
    const QLineF leader = view.fieldMarkLeaders[0];
    QVERIFY(!figure.isEmpty());
    QVERIFY(!figure.intersects(heat));
    for (int i = 0; i <= 100; ++i) {
      const QPointF on = leader.pointAt(i / 100.0);
      QVERIFY2(!heat.adjusted(-2, -2, 2, 2).contains(on),
               qPrintable(QStringLiteral("the leader passes %1,%2 by the label at %3,%4")
                              .arg(on.x()).arg(on.y()).arg(heat.x()).arg(heat.y())));
    }
  }

  // A load's or a heat arrow's shaft drawn where the figure would go, past its first
  // corner or straight through the point: the figure is led out clear of the arrow.
  void markerClearOfAnArrow_data() {
    QTest::addColumn<QPointF>("from");  // the arrow's ends, from the smallest value's point
    QTest::addColumn<QPointF>("to");
    QTest::newRow("across the up-right corner") << QPointF(10, -40) << QPointF(60, 10);
    QTest::newRow("down onto the point") << QPointF(60, -60) << QPointF(0, 0);
    QTest::newRow("level through the point") << QPointF(-70, -14) << QPointF(70, -14);
  }
  void markerClearOfAnArrow() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    ViewportWidget view;
    view.resize(400, 300);
    FieldRecord r;
    r.vertices = {-40, 0, 0, 40, 40, 0, 0, 60, 0, 0, -60, 0};
    r.triangles = {0, 1, 2, 0, 3, 1};
    FieldColumn c;
    c.name = "vonMisesMPa";
    c.unit = "MPa";
    c.values = {1, 9, 5, 5};
    c.min = 1;
    c.max = 9;
    c.mean = 5;
    r.columns << c;
    r.read = true;
    QString why;
    QVERIFY(view.ShowField(r, 0, why));
    view.PutEyeOn({0, 0, 1});
    view.CameraNow().target = {0, 0, 0};
    view.CameraNow().distance = 100;
    int node = -1;
    QPointF low;
    QVERIFY(view.FieldMarkerAt(false, node, low));
    const QLineF arrow(low + from, low + to);
    view.studyArrowsDrawn = {arrow};
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.DrawFieldMarks(painter);
    painter.end();
    const QRectF drawn = view.fieldMarkLabels[0];
    QVERIFY(!drawn.isEmpty());
    for (int i = 0; i <= 100; ++i) {
      const QPointF on = arrow.pointAt(i / 100.0);
      QVERIFY2(!drawn.adjusted(-3, -3, 3, 3).contains(on),
               qPrintable(QStringLiteral("%1 %2 crossed at %3 %4").arg(drawn.x()).arg(drawn.y()).arg(on.x()).arg(on.y())));
    }
    QVERIFY(QRectF(0, 0, 400, 300).contains(drawn));
  }

  void datumSizes_data() {
    QTest::addColumn<float>("diagonal");
    QTest::addColumn<float>("size");
    QTest::newRow("no part") << 0.0f << 30.0f;
    QTest::newRow("a 100 mm diagonal") << 100.0f << 30.0f;
    QTest::newRow("a 10 mm diagonal") << 10.0f << 10.0f;
  }

  void datumSizes() {
    QFETCH(float, diagonal);
    QFETCH(float, size);
    ViewportWidget view;
    view.resize(400, 400);
    if (diagonal > 0) {
      std::vector<ViewportPart> parts;
      const float side = diagonal / std::sqrt(3.0f);
      ViewportPart part = MeshPart(BoxMesh({0, 0, 0}, {side, side, side}));
      part.hidden = true;
      parts.push_back(part);
      view.TakeParts(std::move(parts));
    }
    QVERIFY(std::fabs(view.DatumSizeMm() - size) < 1e-3f);
    view.PutEyeOn({0, 0, 1});
    view.CameraNow().target = {0, 0, 0};
    view.CameraNow().distance = 100;
    const Vec3 at = view.Parts().empty() ? Vec3{} : view.Parts()[0].atMm;
    view.SetDatums(QJsonArray{QJsonObject{{"kind", "plane"},
                                          {"name", "P"},
                                          {"frame", QJsonObject{{"originMm", QJsonArray{0, 0, 0}},
                                                                {"xAxisMm", QJsonArray{1, 0, 0}},
                                                                {"yAxisMm", QJsonArray{0, 1, 0}}}}},
                              QJsonObject{{"kind", "Plane"}, {"name", "never"}}});
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.DrawDatums(painter);
    painter.end();
    // The square's filled inside reaches s mm either way from its origin and no further.
    float x = 0, y = 0;
    QVERIFY(view.PixelOfWorld(Vec3{0.8f * size, 0.8f * size, 0} - at, x, y));
    QVERIFY(image.pixelColor(int(x), int(y)) != QColor(Qt::black));
    QVERIFY(view.PixelOfWorld(Vec3{1.2f * size, 0.2f * size, 0} - at, x, y));
    QCOMPARE(image.pixelColor(int(x), int(y)), QColor(Qt::black));
  }
};

KESK_TEST(ViewportOverlayTest)

#include "ViewportOverlayTest.moc"
