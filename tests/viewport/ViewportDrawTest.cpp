#include "GeometryMetaTypes.h"
#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "common/LargeBlocks.h"
#include "geometry/Pick.h"
#include "geometry/SmoothAndEdge.h"
#include "viewport/NavCube.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace ViewportFixtures;

namespace {

void AskForCore() {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(0);
  QSurfaceFormat::setDefaultFormat(format);
}

ViewportPart BoxPart(const QString& name, const Vec3& min, const Vec3& max, const Vec3& at) {
  ViewportPart part;
  part.name = name;
  part.mesh = BoxMesh(min, max);
  part.fromMesh = true;
  part.hasBox = true;
  part.boxMin = part.mesh.boxMin;
  part.boxMax = part.mesh.boxMax;
  part.atMm = at;
  return part;
}

ViewportPart Painted(ViewportPart part, const Vec3& colour) {
  part.painted = true;
  part.paintColour = colour;
  return part;
}

QColor Pixel(const QImage& image, const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return QColor();
  const qreal ratio = image.devicePixelRatio();
  return image.pixelColor(int(x * ratio), int(y * ratio));
}

QColor Colour(const Vec3& v) {
  return QColor::fromRgbF(v.x, v.y, v.z);
}

bool Near(const QColor& a, const QColor& b, int within) {
  return std::abs(a.red() - b.red()) <= within && std::abs(a.green() - b.green()) <= within &&
         std::abs(a.blue() - b.blue()) <= within;
}

// A closed cylinder about Z of 24 sides, radius r and height 2h, with a vertex at
// every multiple of 15 degrees: its sides meet at 15 degrees, smooth but not flat.
ViewportPart DrawTestCylinder(float r, float h) {
  ViewportPart part;
  part.name = "cylinder";
  auto at = [&](int k, float z) {
    const float a = float(k % 24) * 3.14159265f / 12;
    return Vec3{r * std::cos(a), r * std::sin(a), z};
  };
  auto triangle = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = (b - a).cross(c - a).normalized();
    for (const Vec3& p : {a, b, c}) {
      part.mesh.vertices.push_back({p, n});
      GrowBox(part.mesh.boxMin, part.mesh.boxMax, p);
    }
  };
  for (int k = 0; k < 24; ++k) {
    triangle(at(k, -h), at(k + 1, -h), at(k + 1, h));
    triangle(at(k, -h), at(k + 1, h), at(k, h));
    triangle({0, 0, h}, at(k, h), at(k + 1, h));
    triangle({0, 0, -h}, at(k + 1, -h), at(k, -h));
  }
  part.edges = SmoothAndEdge(part.mesh, 25, 1e-4f);
  part.fromMesh = true;
  part.hasBox = true;
  part.boxMin = part.mesh.boxMin;
  part.boxMax = part.mesh.boxMax;
  return part;
}

// Whether a pixel within two of where world lands has the colour ink.
bool InkNear(const QImage& image, const ViewportWidget& view, const Vec3& world, const QColor& ink) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return false;
  const qreal ratio = image.devicePixelRatio();
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p(int(x * ratio) + dx, int(y * ratio) + dy);
      if (image.rect().contains(p) && Near(image.pixelColor(p), ink, 24)) return true;
    }
  return false;
}

}  // namespace

// Frames drawn under Mesa and read back: what is drawn where.
namespace {

// The view shown at size and checked once, its eye on the origin from 150 mm away.
bool ShownFacingTheOrigin(ViewportWidget& view, const QSize& size) {
  view.resize(size);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) return false;
  if (!QTest::qWaitFor([&view] { return view.DrawingWasChecked(); })) return false;
  view.PutEyeOn({-1, -2, 1});
  view.CameraNow().target = {0, 0, 0};
  view.CameraNow().distance = 150;
  return true;
}

// The view at 200 x 150, shown and checked once, handed a 20 mm cube at the origin.
bool ShownWithACube(ViewportWidget& view) {
  view.resize(200, 150);
  QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) return false;
  if (checked.isEmpty() && !checked.wait(5000)) return false;
  if (checked.count() != 1) return false;
  std::vector<ViewportPart> parts;
  parts.push_back(BoxPart("cube", {-10, -10, -10}, {10, 10, 10}, {0, 0, 0}));
  view.TakeParts(std::move(parts));
  return true;
}

}  // namespace

class ViewportDrawTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { AskForCore(); }

  void aNeverShownViewMakesNoContext() {
    ViewportWidget view;
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    QCOMPARE(view.DrawOneFrameMs(), -1.0);
    QVERIFY(!view.DrawingWasChecked());
    QVERIFY(view.verdict.canDraw);
    QCOMPARE(checked.count(), 0);
  }

  void everyCheckedShaderCompilesAndLinks() {
    ViewportWidget view;
    view.resize(64, 64);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    view.makeCurrent();
    QStringList labels;
    for (const ViewportWidget::ShaderSource& source : ViewportWidget::ShadersForCheck()) {
      labels << source.label;
      QOpenGLShaderProgram program;
      QVERIFY2(program.addShaderFromSourceCode(QOpenGLShader::Vertex, source.vertex), qPrintable(program.log()));
      QVERIFY2(program.addShaderFromSourceCode(QOpenGLShader::Fragment, source.fragment), qPrintable(program.log()));
      QVERIFY2(program.link(), qPrintable(source.label + ": " + program.log()));
    }
    view.doneCurrent();
    QCOMPARE(labels, (QStringList{"part", "field", "grid", "handle", "background", "scan"}));
  }

  void aCubeIsDrawnWhereItStandsAndTheSkyElsewhere() {
    ViewportWidget view;
    view.resize(400, 300);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    QCOMPARE(checked.at(0).at(0).toBool(), true);
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));
    QVERIFY(view.drawingSaid.startsWith("the graphics driver gives OpenGL "));

    view.showGrid = false;
    std::vector<ViewportPart> parts;
    parts.push_back(BoxPart("cube", {-10, -10, -10}, {10, 10, 10}, {60, 0, 0}));
    view.TakeParts(std::move(parts));
    // Front view: the eye on -Y looking along +Y, X to the right, Z up.
    view.PutEyeOn({0, -1, 0});
    view.CameraNow().target = {0, 0, 0};
    view.CameraNow().distance = 150;
    // Each frame is reported with the camera's own depth range back in place.
    const float nearBefore = view.CameraNow().depthNear;
    float nearSeen = 0;
    connect(&view, &ViewportWidget::FrameDrawn, this, [&] { nearSeen = view.CameraNow().depthNear; });
    QSignalSpy drawn(&view, &ViewportWidget::FrameDrawn);
    const QImage image = view.grabFramebuffer();
    QVERIFY(drawn.count() >= 1);
    QVERIFY(view.GroundDrawn().extentMm > -nearBefore);  // the frame widened the range for the ground
    QCOMPARE(nearSeen, view.CameraNow().depthNear);
    QVERIFY(nearSeen > -view.GroundDrawn().extentMm);

    float x = 0, y = 0;
    QVERIFY(Pick::ToScreenPx({60, 0, 0}, view.ViewProjectionNow(), 400, 300, x, y));
    QVERIFY2(x > 250 && x < 300, qPrintable(QString::number(x)));  // +X is on the right
    QCOMPARE(qRound(y), 150);

    const QColor cube = Pixel(image, view, {60, -10, 0});
    const QColor sky = Pixel(image, view, {-60, -10, 0});
    QVERIFY2(!Near(cube, sky, 20), qPrintable(cube.name() + " " + sky.name()));
    // The lit surface is a light grey: the part colour times a light of at most 1.
    QVERIFY2(cube.red() > 60 && qAbs(cube.red() - cube.green()) < 16, qPrintable(cube.name()));
    // The sky runs from the look's top colour at the top to its bottom colour below.
    const qreal ratio = image.devicePixelRatio();
    QVERIFY2(Near(image.pixelColor(int(5 * ratio), 0), Colour(ViewportWidget::Ink().top), 3),
             qPrintable(image.pixelColor(5, 0).name()));
    QVERIFY(Near(image.pixelColor(int(5 * ratio), image.height() - 1), Colour(ViewportWidget::Ink().bottom), 3));
  }

  // A measurement's second pick is drawn as picked, exactly as the first pick is drawn on
  // that face: both read as the selection, never as a face in shade.
  void theSecondLitFaceIsDrawnAsPicked() {
    ViewportWidget view;
    QVERIFY(ShownWithACube(view));
    view.showGrid = false;
    QList<PartFaceRun> runs;
    for (int f = 0; f < 6; ++f) runs.append({f + 1, 2 * f, 2});
    view.TakeFaceRuns(runs);
    view.PutEyeOn({1, -2, 1});
    const Vec3 onPlusX{10, -3, -3};  // face 4 of the fixture
    const QColor unlit = Pixel(view.grabFramebuffer(), view, onPlusX);
    view.LightFace(4);
    const QColor first = Pixel(view.grabFramebuffer(), view, onPlusX);
    view.LightFace(2);
    view.LightFaceAlso(4);
    QCOMPARE(view.LitFaceAlso(), 4);
    const QColor also = Pixel(view.grabFramebuffer(), view, onPlusX);
    QVERIFY(unlit.isValid() && first.isValid() && also.isValid());
    const QString seen = QStringLiteral("unlit %1, first %2, second %3").arg(unlit.name(), first.name(), also.name());
    QVERIFY2(also.blue() - also.red() >= unlit.blue() - unlit.red() + 40, qPrintable(seen));
    QVERIFY2(Near(also, first, 2), qPrintable(seen));
  }

  // A picture taken for a report shows the part as drawn with nothing picked on it, and
  // leaves what the person picked as it was, drawn again as before.
  void aPictureLeavesThePicksOut_data() {
    QTest::addColumn<bool>("partSelected");
    QTest::addColumn<int>("face");
    QTest::newRow("a face picked") << false << 4;
    QTest::newRow("the part selected") << true << -1;
    QTest::newRow("both") << true << 4;
  }
  void aPictureLeavesThePicksOut() {
    QFETCH(bool, partSelected);
    QFETCH(int, face);
    ViewportWidget view;
    QVERIFY(ShownWithACube(view));
    view.showGrid = false;
    QList<PartFaceRun> runs;
    for (int f = 0; f < 6; ++f) runs.append({f + 1, 2 * f, 2});
    view.TakeFaceRuns(runs);
    view.PutEyeOn({1, -2, 1});
    const QImage plain = view.grabFramebuffer();
    if (partSelected) view.SelectPart(0);
    if (face >= 1) view.LightFace(face);
    const QImage picked = view.grabFramebuffer();
    QVERIFY(picked != plain);
    QSignalSpy cleared(&view, &ViewportWidget::SelectionCleared);
    QCOMPARE(view.GrabWithoutSelection(), plain);
    QCOMPARE(cleared.count(), 0);
    QCOMPARE(view.LitFace(), face);
    QCOMPARE(view.SelectedPart(), partSelected ? 0 : -1);
    QCOMPARE(view.grabFramebuffer(), picked);
  }

  // A report's picture has the page figure's shape whatever shape the docks leave the
  // view, and the view is left at its own size; a view near that shape is drawn as is.
  void aPictureTakesTheShapeAsked_data() {
    QTest::addColumn<QSize>("view");
    QTest::newRow("a wide, short strip") << QSize(900, 120);
    QTest::newRow("a tall column") << QSize(160, 420);
    QTest::newRow("near the shape asked") << QSize(374, 200);
  }
  void aPictureTakesTheShapeAsked() {
    QFETCH(QSize, view);
    ViewportWidget widget;
    QVERIFY(ShownWithACube(widget));
    widget.showGrid = false;
    widget.PutEyeOn({1, -2, 1});
    widget.resize(view);
    QTRY_COMPARE_WITH_TIMEOUT(widget.size(), view, 60000);
    const QImage picture = widget.GrabWithoutSelectionShaped(QSize(172, 92));
    QVERIFY(!picture.isNull());
    const double shape = double(picture.width()) / picture.height();
    QVERIFY2(shape > 172.0 / 92 / 1.16 && shape < 172.0 / 92 * 1.16,
             qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
    QCOMPARE(widget.size(), view);
    const qreal ratio = widget.devicePixelRatioF();
    QCOMPARE(widget.grabFramebuffer().size(), QSize(qRound(view.width() * ratio), qRound(view.height() * ratio)));
  }

  void aSettlingLayoutDrawsOneFrame() {
    ViewportWidget view;
    QVERIFY(ShownWithACube(view));
    view.showGrid = false;
    view.PutEyeOn({0, -1, 0});
    view.CameraNow().target = {0, 0, 0};
    view.CameraNow().distance = 150;
    QVERIFY(!view.grabFramebuffer().isNull());
    QSignalSpy drawn(&view, &ViewportWidget::FrameDrawn);
    // Three resizes in one turn of the loop, as a page brought forward and a tool row
    // shown give: none draws the scene there and then, the next paint draws it once.
    for (const int width : {220, 240, 260}) view.resize(width, 150);
    QCOMPARE(drawn.count(), 0);
    QTRY_VERIFY(drawn.count() >= 1);
    const QImage image = view.grabFramebuffer();
    QCOMPARE(image.width(), int(260 * image.devicePixelRatio()));
    QVERIFY(!Near(Pixel(image, view, {0, 0, 0}), Colour(ViewportWidget::Ink().bottom), 20));
  }

  // The layer pass tells every part its layer's state after each frame that changed the
  // parts: a colour that tints nothing asks for no frame, for a large part a second
  // drawing of the whole scene; a tint does.
  void aLayerColourRedrawsOnlyATintedPart() {
    ViewportWidget view;
    QVERIFY(ShownWithACube(view));
    QSignalSpy drawn(&view, &ViewportWidget::FrameDrawn);
    QTRY_VERIFY(drawn.count() >= 1);
    // Every frame already asked for drawn, here and now.
    for (qsizetype before = -1; before != drawn.count();) {
      before = drawn.count();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    drawn.clear();
    view.SetPartLayerState(0, false, false, false, {0.2f, 0.4f, 0.6f});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCOMPARE(drawn.count(), 0);
    bool tinted = true;
    QCOMPARE(view.PartTint(0, tinted), (Vec3{0.2f, 0.4f, 0.6f}));
    QVERIFY(!tinted);
    view.SetPartLayerState(0, false, false, true, {0.2f, 0.4f, 0.6f});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCOMPARE(drawn.count(), 1);
  }

  void theNearerPartHidesTheFartherOne_data() {
    QTest::addColumn<bool>("orthographic");
    QTest::addColumn<bool>("nearFirst");
    QTest::newRow("orthographic, far part listed first") << true << false;
    QTest::newRow("orthographic, near part listed first") << true << true;
    QTest::newRow("perspective, far part listed first") << false << false;
    QTest::newRow("perspective, near part listed first") << false << true;
  }

  void theNearerPartHidesTheFartherOne() {
    QFETCH(bool, orthographic);
    QFETCH(bool, nearFirst);
    ViewportWidget view;
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    // From the front the near (red) part stands before the far (blue) one.
    const ViewportPart nearPart = Painted(BoxPart("near", {-10, -10, -10}, {10, 10, 10}, {0, -40, 0}), {1, 0, 0});
    const ViewportPart farPart = Painted(BoxPart("far", {-30, -10, -30}, {30, 10, 30}, {0, 40, 0}), {0, 0, 1});
    std::vector<ViewportPart> parts;
    parts.push_back(nearFirst ? nearPart : farPart);
    parts.push_back(nearFirst ? farPart : nearPart);
    view.TakeParts(std::move(parts));
    view.SetOrthographic(orthographic);
    view.PutEyeOn({0, -1, 0});
    view.CameraNow().target = {0, 0, 0};
    view.CameraNow().distance = 200;
    const QImage image = view.grabFramebuffer();
    const QColor middle = Pixel(image, view, {0, -50, 0});
    QVERIFY2(middle.red() > 80 && middle.blue() < 30, qPrintable(middle.name()));
    const QColor aside = Pixel(image, view, {25, 30, 25});
    QVERIFY2(aside.blue() > 80 && aside.red() < 30, qPrintable(aside.name()));
  }
  void everyDrawStyleLeavesNoGlError_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("orthographic");
    for (int style = 0; style <= 5; ++style) {
      QTest::newRow(qPrintable(QString("style %1, orthographic").arg(style))) << style << true;
      QTest::newRow(qPrintable(QString("style %1, perspective").arg(style))) << style << false;
    }
  }

  void everyDrawStyleLeavesNoGlError() {
    QFETCH(int, style);
    QFETCH(bool, orthographic);
    ViewportWidget view;
    view.resize(320, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    std::vector<ViewportPart> parts;
    parts.push_back(BoxPart("held", {-10, -10, -10}, {10, 10, 10}, {0, 0, 0}));
    parts.back().edges = SmoothAndEdge(parts.back().mesh, 25, 1e-4f);
    ViewportPart sharer;
    sharer.name = "sharer";
    sharer.fromMesh = sharer.hasBox = true;
    sharer.holder = 0;
    sharer.boxMin = {-10, -10, -10};
    sharer.boxMax = {10, 10, 10};
    sharer.atMm = {40, 0, 0};
    sharer.turned = true;
    sharer.turn = Placing::AboutAxis({0, 0, 1}, 30);
    parts.push_back(sharer);
    parts.push_back(BoxPart("measured only", {0, 0, 0}, {5, 5, 5}, {-40, 0, 0}));
    parts.back().fromMesh = false;
    parts.back().mesh = Mesh();
    view.TakeParts(std::move(parts));
    view.SelectPart(0);  // wide outlines and the selection box
    view.drawStyle = style;
    view.showMeshEdges = true;
    view.showBounds = true;
    view.SetOrthographic(orthographic);
    QCOMPARE(view.TriangleCount(), 24);
    view.grabFramebuffer();
    QVERIFY(view.DrawOneFrameMs() >= 0);
    view.makeCurrent();
    const GLenum error = view.context()->functions()->glGetError();
    view.doneCurrent();
    QCOMPARE(error, GLenum(GL_NO_ERROR));
  }

  void aViewReadiedForAPartShowsNothingOfItAndDrawsThePartAlike_data() {
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("style");
    QTest::newRow("own anti-aliased frame, shaded with edges") << 4 << 5;
    QTest::newRow("own anti-aliased frame, wireframe") << 4 << 1;
    QTest::newRow("the widget's frame, shaded with edges") << 0 << 5;
  }

  // A view readied while hidden (as behind the start page) has not drawn in the states of
  // its frames on screen, which a software GL compiles apart: it is readied again once shown.
  void aViewReadiedWhileHiddenIsReadiedAgainOnScreen() {
    QWidget holder;
    holder.resize(320, 240);
    auto* view = new ViewportWidget(&holder);
    view->resize(320, 240);
    view->hide();
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    view->ReadyPartDrawing();
    view->grabFramebuffer();
    QVERIFY2(view->verdict.canDraw, qPrintable(view->verdict.Say()));
    QVERIFY(!view->PartDrawingReady());
    view->show();
    QVERIFY(QTest::qWaitFor([view] { return view->DrawingWasChecked(); }));
    view->ReadyPartDrawing();
    view->grabFramebuffer();
    QVERIFY(view->PartDrawingReady());
  }

  // A view readied aside (behind the start page) has drawn in the state its next frame
  // meets: its first frame starts with multisampling on and Qt's painter of its labels
  // leaves it off, so a view readied by that frame alone had the part's first frame, after
  // the read, compile its programs again.
  void aViewReadiedAsideHasDrawnInTheStateOfItsNextFrame() {
    QWidget holder;
    holder.resize(320, 240);
    auto* view = new ViewportWidget(&holder);
    view->resize(320, 240);
    view->hide();
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    view->ReadyPartDrawingAside();
    QVERIFY2(view->verdict.canDraw, qPrintable(view->verdict.Say()));
    QVERIFY(view->PartDrawingReadyForNextFrame());
    QVERIFY(!view->PartDrawingReady());
  }

  // The cube over a view hidden behind the start page is readied into an image of its
  // own: drawn through the widget, it set up the view beneath it first, and the view then
  // skipped readying its part's first frame, which compiled its programs after the read.
  // Readied, the cube is not counted as drawn, and draws as a cube never readied.
  void aCubeReadiedAsideLeavesTheViewBehindItAlone() {
    QWidget holder;
    holder.resize(1000, 600);
    auto* view = new ViewportWidget(&holder);
    view->resize(1000, 600);
    view->hide();
    auto* cube = new NavCube(view, view);
    cube->FitTo(view->size());
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    cube->ReadyFirstPaint();
    QVERIFY(!view->DrawingWasChecked());
    NavCube readied(view, nullptr), fresh(view, nullptr);
    readied.FitTo(view->size());
    fresh.FitTo(view->size());
    readied.ReadyFirstPaint();
    // Turned after the readying: the cube draws the turn of its first paint.
    view->PutEyeOn({-1, 1, -1});
    QCOMPARE(readied.grab().toImage(), fresh.grab().toImage());
    view->ReadyPartDrawingAside();
    QVERIFY2(view->verdict.canDraw, qPrintable(view->verdict.Say()));
    QVERIFY(view->PartDrawingReadyForNextFrame());
  }

  // A software renderer's first frame of a large binary STL finds its heap taken as the
  // file's read begins, held until that frame is on screen, and given back once the view
  // rests; a file read to nothing lets it go with its refusal.
  void aLargePartsFrameHeapIsHeldFromItsReadUntilItIsOnScreen() {
    QTemporaryDir dir;
    const QString stl = dir.filePath("large.stl");
    std::vector<Vec3> corners = PlaneCorners(300);
    QVERIFY(WriteStl(stl, corners));
    ViewportWidget view;
    QVERIFY(ShownFacingTheOrigin(view, {320, 240}));
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));
    view.makeCurrent();
    const QByteArray renderer(reinterpret_cast<const char*>(view.context()->functions()->glGetString(GL_RENDERER)));
    view.doneCurrent();
    if (!renderer.contains("llvmpipe") && !renderer.contains("softpipe"))
      QSKIP("only a software renderer bins its frames in the heap");
    QVERIFY(!HeapHeld());
    view.SetHeapGiveBackMs(0);
    // Held before the read begins, so held as the open returns, or, where the open's wait
    // for the read already put the part's frame on screen (a busy machine's long read),
    // held at every frame put on screen during that wait.
    bool held = true;
    bool swapped = false;
    const QMetaObject::Connection swaps = QObject::connect(&view, &QOpenGLWidget::frameSwapped, &view, [&] {
      held = held && HeapHeld();
      swapped = true;
    });
    QString reason;
    QVERIFY(view.OpenPart(stl, reason));
    QObject::disconnect(swaps);
    QVERIFY(held);
    QVERIFY(HeapHeld() || swapped);
    QVERIFY(QTest::qWaitFor([] { return !HeapHeld(); }));
    QCOMPARE(view.TriangleCount(), 2 * 300 * 300);
#if defined(__GLIBC__) && !defined(KESK_ADDRESS_SANITIZER)
    // Let go, the heap's top would keep the held 23 MB for the next frames.
    QTRY_VERIFY(mallinfo2().keepcost < 2 * 1024 * 1024);
#endif

    // The same size and head, so held alike, one corner not a number: refused as it is read.
    corners[7].y = std::nanf("");
    const QString bad = dir.filePath("bad.stl");
    QVERIFY(WriteStl(bad, corners));
    QVERIFY(!view.OpenPart(bad, reason));
    QVERIFY(!HeapHeld());
  }

  void aSoftwareGlsFirstFrameOfALargePartIsPlainThenAntiAliased_data() {
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("readiedAside");
    QTest::addColumn<bool>("plainFirst");
    QTest::newRow("anti-aliased, readied behind the start page") << 4 << true << true;
    QTest::newRow("anti-aliased, never readied") << 4 << false << false;
    QTest::newRow("single-sampled") << 0 << true << false;
  }

  // A software GL rasterises every sample of an anti-aliased frame on the processor: the
  // first frame of a large part just read goes single-sampled to the widget's buffer, where
  // its programs were readied for that buffer, and the anti-aliased frame follows unasked.
  // The held heap waits for that frame, which bins into the same scenes.
  void aSoftwareGlsFirstFrameOfALargePartIsPlainThenAntiAliased() {
    QFETCH(int, samples);
    QFETCH(bool, readiedAside);
    QFETCH(bool, plainFirst);
    QTemporaryDir dir;
    const QString stl = dir.filePath("large.stl");
    QVERIFY(WriteStl(stl, PlaneCorners(300)));
    const QSurfaceFormat kept = QSurfaceFormat::defaultFormat();
    QSurfaceFormat asked = kept;
    asked.setSamples(samples);
    QSurfaceFormat::setDefaultFormat(asked);
    QWidget holder;
    holder.resize(320, 240);
    auto* view = new ViewportWidget(&holder);
    QSurfaceFormat::setDefaultFormat(kept);
    view->resize(320, 240);
    view->hide();
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    if (readiedAside) view->ReadyPartDrawingAside();
    view->show();
    QTRY_VERIFY_WITH_TIMEOUT(view->DrawingWasChecked(), 60000);
    QVERIFY2(view->verdict.canDraw, qPrintable(view->verdict.Say()));
    view->makeCurrent();
    const QByteArray renderer(reinterpret_cast<const char*>(view->context()->functions()->glGetString(GL_RENDERER)));
    view->doneCurrent();
    if (!renderer.contains("llvmpipe") && !renderer.contains("softpipe"))
      QSKIP("only a software renderer draws the first frame plain");
    // What each frame with the part left at the middle of the widget's buffer: the plain
    // frame shows the part there as the anti-aliased one does.
    std::vector<bool> plainFrames;
    std::vector<QColor> middles;
    bool heldAtPlain = true;
    const QMetaObject::Connection swaps = QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [&] {
      if (view->TriangleCount() == 0) return;
      plainFrames.push_back(view->DrewPlainFrame());
      if (view->DrewPlainFrame()) heldAtPlain = heldAtPlain && HeapHeld();
      view->makeCurrent();
      QOpenGLFunctions* f = view->context()->functions();
      f->glBindFramebuffer(GL_FRAMEBUFFER, view->defaultFramebufferObject());
      const qreal ratio = view->devicePixelRatioF();
      unsigned char rgba[4] = {0, 0, 0, 0};
      f->glReadPixels(int(view->width() * ratio / 2), int(view->height() * ratio / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba);
      view->doneCurrent();
      middles.push_back(QColor(rgba[0], rgba[1], rgba[2]));
    });
    QString reason;
    QVERIFY2(view->OpenPart(stl, reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(!plainFrames.empty() && !plainFrames.back(), 60000);
    QObject::disconnect(swaps);
    QCOMPARE(bool(plainFrames.front()), plainFirst);
    QCOMPARE(std::count(plainFrames.begin(), plainFrames.end(), true), plainFirst ? 1 : 0);
    const QColor first = middles.front(), last = middles.back();
    const int apart = std::max({std::abs(first.red() - last.red()), std::abs(first.green() - last.green()),
                                std::abs(first.blue() - last.blue())});
    QVERIFY2(apart <= 3, qPrintable(first.name() + " then " + last.name()));
    QVERIFY(heldAtPlain);
    QTRY_VERIFY_WITH_TIMEOUT(!HeapHeld(), 60000);
  }

  // A large part is handed to the view before its edges are found: the frame that first
  // draws its faces has its edges too, uploaded for that frame, and the view says its
  // edges once the open returns.
  void aLargePartsFirstFrameDrawsItsEdges() {
    QTemporaryDir dir;
    const QString stl = dir.filePath("large.stl");
    QVERIFY(WriteStl(stl, PlaneCorners(300)));
    ViewportWidget view;
    QVERIFY(ShownFacingTheOrigin(view, {320, 240}));
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));
    int firstFrameEdges = -1;
    size_t firstFrameMeshEdges = 0;
    const QMetaObject::Connection frames = QObject::connect(&view, &ViewportWidget::FrameDrawn, &view, [&] {
      if (firstFrameEdges >= 0 || view.TriangleCount() == 0) return;
      firstFrameEdges = view.Parts()[0].edgeCount;
      firstFrameMeshEdges = view.Parts()[0].edges.edges.size();
    });
    QString reason;
    QVERIFY(view.OpenPart(stl, reason));
    QTRY_VERIFY(firstFrameEdges >= 0);
    QObject::disconnect(frames);
    // A plane's feature edges are its boundary, four sides of 300.
    QCOMPARE(firstFrameEdges, 4 * 300);
    QCOMPARE(firstFrameMeshEdges, size_t(300 * 301 * 2 + 300 * 300));
    QCOMPARE(view.Parts()[0].edges.boundaryCount, 4 * 300);
  }

  // What settles itself as a large read begins (a tool row fitting its faces to the room
  // it has now) reaches the layouts before the read's first frame: laid out after it, the
  // window's picture was put together twice while the file was read.
  void whatSettlesAsALargeReadBeginsIsLaidOutForItsFirstFrame() {
    QTemporaryDir dir;
    const QString stl = dir.filePath("large.stl");
    QVERIFY(WriteStl(stl, PlaneCorners(300)));
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    auto* side = new QWidget(&host);
    side->setFixedWidth(40);
    row->addWidget(side);
    auto* view = new ViewportWidget(&host);
    row->addWidget(view);
    host.resize(360, 240);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(QTest::qWaitFor([view] { return view->DrawingWasChecked(); }));
    QVERIFY2(view->verdict.canDraw, qPrintable(view->verdict.Say()));
    const int xBefore = view->x();
    // The view is drawn anew as the read begins, as one brought forward for the part is.
    view->update();
    int settled = 0;
    QObject::connect(view, &ViewportWidget::LargeReadBegins, side, [side, &settled] {
      ++settled;
      side->setFixedWidth(80);
    });
    int xAtFirstFrame = -1;
    const QMetaObject::Connection frames = QObject::connect(view, &ViewportWidget::FrameDrawn, view, [&] {
      if (xAtFirstFrame < 0) xAtFirstFrame = view->x();
    });
    QString reason;
    QVERIFY2(view->OpenPart(stl, reason), qPrintable(reason));
    QTRY_VERIFY(xAtFirstFrame >= 0);
    QObject::disconnect(frames);
    // The view stands where the wider side leaves it from its first frame on.
    QCOMPARE(view->x(), xBefore + 40);
    QCOMPARE(xAtFirstFrame, xBefore + 40);
    QCOMPARE(view->TriangleCount(), 2 * 300 * 300);
    QCOMPARE(settled, 1);
  }

  // The readying draws each program in the part's states with every pixel cut away: the
  // empty view's picture must not change, no GL error may be left, and what it changed
  // (the scissor above all) must not reach the part's frames after it.
  void aViewReadiedForAPartShowsNothingOfItAndDrawsThePartAlike() {
    QFETCH(int, samples);
    QFETCH(int, style);
    const QSurfaceFormat kept = QSurfaceFormat::defaultFormat();
    QSurfaceFormat asked = kept;
    asked.setSamples(samples);
    QSurfaceFormat::setDefaultFormat(asked);
    ViewportWidget readied;
    ViewportWidget plain;
    QSurfaceFormat::setDefaultFormat(kept);
    for (ViewportWidget* view : {&readied, &plain}) {
      view->drawStyle = style;
      QVERIFY(ShownFacingTheOrigin(*view, {320, 240}));
    }
    QVERIFY2(readied.verdict.canDraw, qPrintable(readied.verdict.Say()));
    const QImage empty = readied.grabFramebuffer();
    QCOMPARE(plain.grabFramebuffer(), empty);
    QVERIFY(!readied.PartDrawingReady());
    readied.ReadyPartDrawing();
    const QImage whileReadied = readied.grabFramebuffer();
    QVERIFY(readied.PartDrawingReady());
    QCOMPARE(whileReadied, empty);
    QCOMPARE(plain.grabFramebuffer(), empty);
    readied.makeCurrent();
    const GLenum error = readied.context()->functions()->glGetError();
    readied.doneCurrent();
    QCOMPARE(error, GLenum(GL_NO_ERROR));

    for (ViewportWidget* view : {&readied, &plain}) {
      std::vector<ViewportPart> parts;
      parts.push_back(BoxPart("cube", {-20, -20, -20}, {20, 20, 20}, {0, 0, 0}));
      parts.back().edges = SmoothAndEdge(parts.back().mesh, 25, 1e-4f);
      view->TakeParts(std::move(parts));
      view->SelectPart(0);
    }
    // The first frame of a part may still differ from the next in the ground behind it,
    // as the depth range follows the part's bounds; the frames after it are compared.
    QVERIFY(readied.grabFramebuffer() != empty);
    QVERIFY(plain.grabFramebuffer() != empty);
    const QImage part = readied.grabFramebuffer();
    QCOMPARE(part, plain.grabFramebuffer());
    // Once a context: asked again, nothing more is drawn for it.
    readied.ReadyPartDrawing();
    QCOMPARE(readied.grabFramebuffer(), part);
  }

  // A part drawn in pieces of a few triangles, each piece flushed, is the picture of the
  // part drawn at once, faces and edges alike.
  void aPartDrawnInPiecesLooksAsDrawnWhole() {
    ViewportWidget whole;
    ViewportWidget pieces;
    pieces.partDrawPieceCorners = 7;  // two triangles a draw: a count not of whole triangles
    for (ViewportWidget* view : {&whole, &pieces}) {
      QVERIFY(ShownFacingTheOrigin(*view, {240, 180}));
      std::vector<ViewportPart> parts;
      parts.push_back(BoxPart("cube", {-20, -20, -20}, {20, 20, 20}, {0, 0, 0}));
      parts.push_back(BoxPart("block", {0, 0, 0}, {30, 10, 10}, {5, 5, 5}));
      parts.back().edges = SmoothAndEdge(parts.back().mesh, 25, 1e-4f);
      view->TakeParts(std::move(parts));
    }
    QVERIFY2(whole.verdict.canDraw, qPrintable(whole.verdict.Say()));
    whole.grabFramebuffer();
    pieces.grabFramebuffer();
    const QImage drawn = whole.grabFramebuffer();
    QCOMPARE(pieces.grabFramebuffer(), drawn);
    pieces.SelectPart(1);
    whole.SelectPart(1);
    QCOMPARE(pieces.grabFramebuffer(), whole.grabFramebuffer());
  }

  // The turning outline of a curved side is drawn on both rims, where its faces turn away
  // from the eye, and a turn baked into the part carries the outline round with the faces.
  // The rims fall on pixel boundaries, so that a line centred on a rim lands on the surface
  // beside it on one side; a plate in front of the right rim (when asked for) must still
  // hide the line there.
  void theOutlineOfACurvedSideFollowsTheEye_data() {
    QTest::addColumn<float>("turnDeg");
    QTest::addColumn<Vec3>("frontOfSide");
    QTest::addColumn<bool>("orthographic");
    QTest::addColumn<bool>("plateInFront");
    QTest::newRow("as read") << 0.0f << Vec3{0, -10, 0} << true << false;
    // Turned about its axis the cylinder looks the same, but every face has moved on.
    QTest::newRow("turned about its axis") << 45.0f << Vec3{-7.0711f, -7.0711f, 0} << true << false;
    QTest::newRow("as read, in perspective") << 0.0f << Vec3{0, -10, 0} << false << false;
    QTest::newRow("turned, in perspective") << 45.0f << Vec3{-7.0711f, -7.0711f, 0} << false << false;
    QTest::newRow("right rim behind a plate") << 0.0f << Vec3{0, -10, 0} << true << true;
  }
  void theOutlineOfACurvedSideFollowsTheEye() {
    QFETCH(float, turnDeg);
    QFETCH(Vec3, frontOfSide);
    QFETCH(bool, orthographic);
    QFETCH(bool, plateInFront);
    ViewportWidget view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    std::vector<ViewportPart> parts;
    parts.push_back(DrawTestCylinder(10, 20));
    // A wall behind, so that the outline is drawn over a lit surface and not the dark sky.
    parts.push_back(BoxPart("wall", {-60, 30, -60}, {60, 40, 60}, {}));
    if (plateInFront) parts.push_back(BoxPart("plate", {5, -30, 0}, {20, -25, 10}, {}));
    view.TakeParts(std::move(parts));
    if (turnDeg != 0) view.SetTurn(0, {0, 0, turnDeg});
    view.SetOrthographic(orthographic);
    view.PutEyeOn({0, -1, 0});
    view.CameraNow().target = {0, 0, 0};
    view.CameraNow().distance = 100;
    const QImage image = view.grabFramebuffer();
    const QColor ink = Colour(ViewportWidget::Ink().edge);
    QVERIFY(!InkNear(image, view, {-20, 0, 5}, ink));  // the wall beside it is told from the ink
    QVERIFY(InkNear(image, view, {-10, 0, 5}, ink));
    QCOMPARE(InkNear(image, view, {10, 0, 5}, ink), !plateInFront);
    QVERIFY(InkNear(image, view, {10, 0, -5}, ink));  // below the plate
    QVERIFY(!InkNear(image, view, frontOfSide + Vec3{0, 0, 5}, ink));
  }

  // An anti-aliased view draws into buffers of its own held at the largest size it has
  // had: a smaller view draws into their corner, and draws there what a view of that
  // size alone draws, edges smoothed as before.
  void anAntiAliasedViewKeepsItsBuffersThroughResizes() {
    const QSurfaceFormat kept = QSurfaceFormat::defaultFormat();
    QSurfaceFormat many = kept;
    many.setSamples(4);
    QSurfaceFormat::setDefaultFormat(many);
    const auto scene = [](ViewportWidget& view, const QSize& size) {
      view.resize(size);
      view.show();
      if (!QTest::qWaitForWindowExposed(&view) || !QTest::qWaitFor([&] { return view.DrawingWasChecked(); }))
        return false;
      std::vector<ViewportPart> parts;
      parts.push_back(BoxPart("cube", {-30, -30, -30}, {30, 30, 30}, {0, 0, 0}));
      view.TakeParts(std::move(parts));
      view.SelectPart(0);
      view.CameraNow().target = {0, 0, 0};
      view.CameraNow().distance = 200;
      return true;
    };
    ViewportWidget view;
    const bool shown = scene(view, QSize(400, 300));
    ViewportWidget small;
    const bool smallShown = scene(small, QSize(300, 200));
    QSurfaceFormat::setDefaultFormat(kept);
    QSurfaceFormat plainFormat = kept;
    plainFormat.setSamples(0);
    QSurfaceFormat::setDefaultFormat(plainFormat);
    ViewportWidget plain;
    const bool plainShown = scene(plain, QSize(400, 300));
    QSurfaceFormat::setDefaultFormat(kept);
    QVERIFY(shown && smallShown && plainShown);
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));

    const QImage first = view.grabFramebuffer();
    const qreal ratio = first.devicePixelRatio();
    const QSize held = view.HeldFrameSize();
    QCOMPARE(held, QSize(400, 300) * ratio);
    QVERIFY(plain.HeldFrameSize().isEmpty());
    // The smoothing is there: the same scene without samples is drawn otherwise.
    QVERIFY(first != plain.grabFramebuffer().convertToFormat(first.format()));

    view.resize(300, 200);
    const QImage smaller = view.grabFramebuffer();
    QCOMPARE(view.HeldFrameSize(), held);
    QCOMPARE(smaller.size(), QSize(300, 200) * ratio);
    QCOMPARE(smaller, small.grabFramebuffer());
    view.resize(400, 300);
    QCOMPARE(view.grabFramebuffer(), first);
    QCOMPARE(view.HeldFrameSize(), held);

    view.resize(500, 250);
    QCOMPARE(view.grabFramebuffer().size(), QSize(500, 250) * ratio);
    QCOMPARE(view.HeldFrameSize(), QSize(500, 300) * ratio);
  }

  void aViewMovedToAnotherWindowDrawsAgain() {
    QWidget first;
    first.resize(300, 300);
    auto* view = new ViewportWidget(&first);
    view->resize(300, 300);
    QSignalSpy checked(view, &ViewportWidget::DrawingChecked);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QTRY_COMPARE(checked.count(), 1);
    view->showGrid = false;
    std::vector<ViewportPart> parts;
    parts.push_back(Painted(BoxPart("cube", {-10, -10, -10}, {10, 10, 10}, {0, 0, 0}), {1, 0, 0}));
    view->TakeParts(std::move(parts));
    view->PutEyeOn({0, -1, 0});
    QVERIFY(Pixel(view->grabFramebuffer(), *view, {0, -10, 0}).red() > 80);

    QWidget second;
    second.resize(300, 300);
    view->setParent(&second);
    view->show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    const QImage image = view->grabFramebuffer();
    QTRY_COMPARE(checked.count(), 2);
    QVERIFY(view->verdict.canDraw);
    const QColor cube = Pixel(image, *view, {0, -10, 0});
    QVERIFY2(cube.red() > 80 && cube.blue() < 30, qPrintable(cube.name()));
  }
};

KESK_GL_TEST(ViewportDrawTest)

#include "ViewportDrawTest.moc"
