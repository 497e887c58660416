#include "KeskTest.h"
#include "CamWorkspaceFixtures.h"
#include "GeometryMetaTypes.h"

#include "cam/CamWorkspace.h"
#include "common/Style.h"
#include "geometry/Pick.h"
#include "viewport/ViewportPart.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace CamWorkspaceFixtures;

namespace {

// Keeps a picture for a person to look at when KESK_SHOTS names a folder.
void DrawKeep(const QImage& image, const QString& name) {
  const QString folder = qEnvironmentVariable("KESK_SHOTS");
  if (!folder.isEmpty()) image.save(QDir(folder).filePath(name + ".png"));
}

// The window as drawn once the layouts that a page change asks for have settled.
QImage DrawGrab(QWidget& window) {
  QCoreApplication::processEvents();
  return window.grab().toImage();
}

// Whether a pixel within two of where the point lands matches the test.
template <typename Test>
bool DrawInkNear(const QImage& image, const ViewportWidget& view, const QPoint& offset, const Vec3& world, Test test) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y)) return false;
  const qreal ratio = image.devicePixelRatio();
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint at(int((x + offset.x()) * ratio) + dx, int((y + offset.y()) * ratio) + dy);
      if (image.rect().contains(at) && test(image.pixelColor(at))) return true;
    }
  return false;
}

bool DrawWhite(const QColor& c) {
  return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}
bool DrawBlue(const QColor& c) {
  return c.blue() > 200 && c.red() < 60 && c.green() > 100;
}
// A cutting move after the scrubbed one: three quarters of the way to #151515.
bool DrawDimmed(const QColor& c) {
  return std::abs(c.red() - 19) < 12 && std::abs(c.green() - 49) < 12 && std::abs(c.blue() - 80) < 12;
}

// The twelve triangles of a box, wound outward, with their normals, added to the mesh.
void DrawBox(Mesh& mesh, const Vec3& a, const Vec3& b) {
  const Vec3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                     {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
  static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : kFaces) {
    const Vec3 n = (c[f[1]] - c[f[0]]).cross(c[f[2]] - c[f[0]]).normalized();
    for (const int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) mesh.vertices.push_back({c[k], n});
  }
}

// A block of 60 by 40 by 10 mm with a pocket 3 mm deep: its floor and four walls.
Mesh DrawPocketedBlock() {
  Mesh mesh;
  DrawBox(mesh, {0, 0, 0}, {60, 40, 7});
  DrawBox(mesh, {0, 0, 7}, {4, 40, 10});
  DrawBox(mesh, {56, 0, 7}, {60, 40, 10});
  DrawBox(mesh, {4, 0, 7}, {56, 4, 10});
  DrawBox(mesh, {4, 32, 7}, {56, 40, 10});
  mesh.boxMin = {0, 0, 0};
  mesh.boxMax = {60, 40, 10};
  return mesh;
}

// The pocket's floor cleared in rows at 7 mm, each row turned into the next by a half
// circle.
QByteArray DrawPocketText() {
  QByteArray text = "(pocket)\nG21 G90\nM6 T1\nS12000 M3\nG0 X10 Y8 Z15\nG0 Z9\nG1 Z7 F200\n";
  for (int row = 0; row < 6; ++row) {
    const int y = 8 + 4 * row;
    const bool right = row % 2 == 0;
    text += QByteArray("G1 X") + (right ? "50" : "10") + " Y" + QByteArray::number(y) + " F600\n";
    if (row < 5)
      text += QByteArray(right ? "G3 X50 Y" : "G2 X10 Y") + QByteArray::number(y + 4) + " I0 J2 F600\n";
  }
  text += "G0 Z15\nM5\nM30\n";
  return text;
}

}  // namespace

// The workspace and the viewport together under Mesa, read back from the pixels.
class CamWorkspaceDrawTest : public QObject {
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

  // A shown program is drawn in the viewport: the moves up to the scrubbed one in blue,
  // later ones dimmed, and the tool's circle on the scrubbed move's end.
  void TheScrubbedToolIsDrawn() {
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));
    view.showGrid = false;
    CamWorkspace w;
    w.viewport = &view;
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText())));
    view.PutEyeOn({0, 0, 1});
    view.CameraNow().target = {12, 4, 0};
    view.CameraNow().distance = 60;

    w.ScrubTo(2);  // the cut along X ends at (20, 0, -1); the half circle comes after it
    QImage image = view.grabFramebuffer();
    DrawKeep(image, "camws-scrubbed-cut");
    const QPoint none(0, 0);
    QVERIFY(DrawInkNear(image, view, none, {10, 0, -1}, DrawBlue));
    QVERIFY(DrawInkNear(image, view, none, {23, 0, -1}, DrawWhite));
    QVERIFY(DrawInkNear(image, view, none, {20, -3, -1}, DrawWhite));
    QVERIFY(DrawInkNear(image, view, none, {15, 5, -1}, DrawDimmed));
    QVERIFY(!DrawInkNear(image, view, none, {15, 5, -1}, DrawBlue));

    w.ScrubTo(3);  // on the half circle's end: nothing cutting is dimmed any more
    image = view.grabFramebuffer();
    QVERIFY(DrawInkNear(image, view, none, {15, 5, -1}, DrawBlue));
    QVERIFY(DrawInkNear(image, view, none, {20, 13, -1}, DrawWhite));
    QVERIFY(!DrawInkNear(image, view, none, {23, 0, -1}, DrawWhite));
  }

  // The tool stays drawn at the move scrubbed to when the part stands between it and the
  // eye, as it does behind a wall or down at a floor: scrubbing never loses it.
  void TheToolIsDrawnOverThePartInFrontOfIt_data() {
    QTest::addColumn<int>("move");
    QTest::addColumn<Vec3>("ring");  // a point of the tool's circle at that move
    QTest::newRow("end of the straight cut") << 2 << Vec3{23, 0, -1};
    QTest::newRow("end of the half circle") << 3 << Vec3{20, 13, -1};
  }
  void TheToolIsDrawnOverThePartInFrontOfIt() {
    QFETCH(int, move);
    QFETCH(Vec3, ring);
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(400, 300);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));
    view.showGrid = false;
    // A block over the whole path, taller than the tool's stalk, seen from above.
    std::vector<ViewportPart> parts(1);
    parts[0].name = "block";
    DrawBox(parts[0].mesh, {-10, -10, 0}, {40, 30, 40});
    parts[0].mesh.boxMin = {-10, -10, 0};
    parts[0].mesh.boxMax = {40, 30, 40};
    parts[0].fromMesh = true;
    parts[0].hasBox = true;
    parts[0].boxMax = {40, 30, 40};
    view.TakeParts(std::move(parts));
    CamWorkspace w;
    w.viewport = &view;
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText())));
    view.PutEyeOn({0, 0, 1});
    view.CameraNow().target = {12, 4, 0};
    view.CameraNow().distance = 120;
    w.ScrubTo(move);
    const QImage image = view.grabFramebuffer();
    DrawKeep(image, QStringLiteral("camws-tool-under-part-%1").arg(move));
    QVERIFY(DrawInkNear(image, view, QPoint(0, 0), ring, DrawWhite));
  }

  // As a person goes through it: a part, a tool edited, Pocket Shape on a picked face,
  // then the program shown and scrubbed with the tool moving over the part.
  void AJobFromPartToProgram() {
    QTemporaryDir dir;
    // Seen as in the workbench, under its one style sheet.
    qApp->setStyleSheet(Style::Sheet());
    QWidget window;
    window.resize(1400, 860);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto* view = new ViewportWidget(&window);
    auto* w = new CamWorkspace(&window);
    w->viewport = view;
    row->addWidget(view, 1);
    row->addWidget(w);
    w->setFixedWidth(std::max(w->WidthWanted(), 460));
    QSignalSpy checked(view, &ViewportWidget::DrawingChecked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY2(view->verdict.canDraw, qPrintable(view->verdict.Say()));

    std::vector<ViewportPart> parts(1);
    parts[0].name = "bracket";
    parts[0].mesh = DrawPocketedBlock();
    parts[0].fromMesh = true;
    parts[0].hasBox = true;
    parts[0].boxMax = {60, 40, 10};
    view->TakeParts(std::move(parts));
    view->PutEyeOn({0.45f, -0.8f, 0.9f});
    view->CameraNow().target = {30, 20, 5};
    view->CameraNow().distance = 80;

    // Before any part: nothing can run, and the page says why.
    w->ShowPage("operations");
    QCOMPARE(w->runReason->text(), QString("No part open"));
    DrawKeep(DrawGrab(window), "camws-no-part");

    w->ShowPage("job");
    w->SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    QCOMPARE(w->jobPartLine->text(), QString("bracket"));
    DrawKeep(DrawGrab(window), "camws-job");

    w->ShowPage("tools");
    w->toolDiameter->setValue(8);
    QCOMPARE(w->toolsKeptSaid->text(), QString("Kept in cam-tools.json beside the part"));
    DrawKeep(DrawGrab(window), "camws-tools");


    w->ShowPage("operations");
    QVERIFY(w->ChooseOperation(Cam::OpKind::PocketShape));
    QVERIFY(!w->runButton->isEnabled());
    w->AddPicked("Face2");
    QVERIFY(w->runButton->isEnabled());
    QCOMPARE(w->runButton->text(), QString("Run Pocket Shape on bracket"));
    DrawKeep(DrawGrab(window), "camws-operations");

    QVERIFY(w->ShowProgram(WritePair(dir.path(), "bracketpocket", DrawPocketText())));
    QCOMPARE(w->PageShown(), QString("program"));
    const int middle = w->scrubber->maximum() / 2;
    w->scrubber->setValue(middle);
    const Gcode::Move& first = w->program.scan.moves[size_t(middle)];
    const Vec3 firstAt{float(first.to[0]), float(first.to[1]), float(first.to[2])};
    const QPoint offset = view->mapTo(&window, QPoint(0, 0));
    const float r = float(w->program.record.toolRadiusMm);
    QImage image = DrawGrab(window);
    DrawKeep(image, "camws-program");
    QVERIFY(DrawInkNear(image, *view, offset, firstAt + Vec3{0, 0, 8 * r * 0.5f}, DrawWhite));

    w->scrubber->setValue(w->scrubber->maximum() - 3);
    const Gcode::Move& later = w->program.scan.moves[size_t(w->scrubber->value())];
    const Vec3 laterAt{float(later.to[0]), float(later.to[1]), float(later.to[2])};
    image = DrawGrab(window);
    DrawKeep(image, "camws-program-scrubbed");
    QVERIFY(DrawInkNear(image, *view, offset, laterAt + Vec3{0, 0, 8 * r * 0.5f}, DrawWhite));
    QVERIFY(!DrawInkNear(image, *view, offset, firstAt + Vec3{0, 0, 8 * r * 0.5f}, DrawWhite));
  }
};

KESK_GL_TEST(CamWorkspaceDrawTest)
#include "CamWorkspaceDrawTest.moc"
