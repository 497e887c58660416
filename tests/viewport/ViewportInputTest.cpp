#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "common/Figures.h"
#include "common/Navigation.h"
#include "viewport/TurnHandle.h"
#include "viewport/ViewportWidget.h"

#include <cmath>

#include <QApplication>
#include <QJsonArray>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

using namespace ViewportFixtures;

namespace {

// A pointer move delivered to the view itself: QTest's move goes through the X
// server's cursor, which a loaded machine may deliver after the test has looked.
void InputPointerMoveTo(ViewportWidget& view, const QPoint& at, Qt::MouseButtons held) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
}

QList<PartFaceRun> SixFaces() {
  QList<PartFaceRun> runs;
  for (int f = 0; f < 6; ++f) runs.append({f + 1, 2 * f, 2});
  return runs;
}

// The kernel's twelve edges of the box 0..size, numbered along x, then y, then z.
QList<PartSubshape> InputBoxEdges(double size) {
  QList<PartSubshape> list;
  int index = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 4; ++k) {
      double c[3];
      c[axis] = size / 2;
      c[(axis + 1) % 3] = (k & 1) ? size : 0;
      c[(axis + 2) % 3] = (k & 2) ? size : 0;
      const QString dir = axis == 0 ? "1,0,0" : axis == 1 ? "0,1,0" : "0,0,1";
      PartSubshape edge;
      const QString token = QString("edge:Line:%1:%2,%3,%4:%5:-:%6")
                                .arg(size)
                                .arg(c[0])
                                .arg(c[1])
                                .arg(c[2])
                                .arg(dir)
                                .arg(++index);
      if (!SubshapeOfToken(token, edge)) qFatal("bad token %s", qPrintable(token));
      list.append(edge);
    }
  return list;
}

QPoint PixelIntOf(const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return {-1000, -1000};
  return QPointF(x, y).toPoint();
}

}  // namespace

// The viewport's mouse and key handlers, driven by real events on a shown view.
class ViewportInputTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

  // A shown view of the previewed box 0..40 seen from above.
  void ShowCube(ViewportWidget& view) {
    view.resize(400, 300);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    const QString stl = dir.filePath("cube.stl");
    QVERIFY(WriteStl(stl, BoxTriangles({0, 0, 0}, {40, 40, 40})));
    QString reason;
    QVERIFY2(view.ShowPreview(stl, "cube", SixFaces(), reason), qPrintable(reason));
    view.PutEyeOn({0, 0, 1});
  }

 private slots:
  void initTestCase() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
  }

  void aClickAtAPixelPicksTheFaceThere() {
    ViewportWidget view;
    ShowCube(view);
    QSignalSpy faces(&view, &ViewportWidget::FacePicked);
    QSignalSpy acts(&view, &ViewportWidget::PointerActMade);
    QSignalSpy selected(&view, &ViewportWidget::PartSelected);
    QSignalSpy edges(&view, &ViewportWidget::EdgePicked);
    QTest::mouseClick(&view, Qt::LeftButton, {}, PixelIntOf(view, {20, 20, 40}));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(edges.count(), 1);
    QCOMPARE(edges.last(), (QList<QVariant>{-1, false, QString()}));
    QCOMPARE(faces.count(), 1);
    QCOMPARE(faces.last().at(0).toInt(), 2);
    QCOMPARE(view.LitFace(), 2);
    QCOMPARE(acts.count(), 1);
    const QJsonObject act = acts.last().at(0).toJsonObject();
    QCOMPARE(act.value("op").toString(), QString("click"));
    QCOMPARE(act.value("id").toString(), QString("viewport"));
    QCOMPARE(act.value("ground").toArray().size(), 3);
    QVERIFY(!act.contains("shift"));

    // Ctrl-click another face adds it; Ctrl-clicking it again takes it away.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, PixelIntOf(view, {20, 20, 40}));
    QCOMPARE(view.LitFace(), -1);
    QCOMPARE(faces.last().at(0).toInt(), -1);
    QCOMPARE(acts.last().at(0).toJsonObject().value("ctrl").toBool(), true);
  }

  // Measuring, a click beside the part leaves the part, its lit face and the window's
  // picks as they were; without the tool it puts them away.
  void aMissWhileMeasuringKeepsThePick_data() {
    QTest::addColumn<bool>("measuring");
    QTest::newRow("measuring") << true;
    QTest::newRow("selecting") << false;
  }
  void aMissWhileMeasuringKeepsThePick() {
    QFETCH(bool, measuring);
    ViewportWidget view;
    ShowCube(view);
    view.measureArmed = measuring;
    QTest::mouseClick(&view, Qt::LeftButton, {}, PixelIntOf(view, {20, 20, 40}));
    QCOMPARE(view.LitFace(), 2);
    QSignalSpy faces(&view, &ViewportWidget::FacePicked);
    QSignalSpy cleared(&view, &ViewportWidget::SelectionCleared);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(view.LitFace(), measuring ? 2 : -1);
    QCOMPARE(cleared.count(), measuring ? 0 : 1);
    QCOMPARE(faces.count(), measuring ? 0 : 1);
  }

  // An edge of the outline lights under the pointer from just beside the part; a click
  // there takes it, measuring or not, and measuring keeps the part and its lit face.
  void aClickBesideAnOutlineEdgeTakesTheEdge_data() {
    QTest::addColumn<bool>("measuring");
    QTest::newRow("measuring") << true;
    QTest::newRow("selecting") << false;
  }
  void aClickBesideAnOutlineEdgeTakesTheEdge() {
    QFETCH(bool, measuring);
    ViewportWidget view;
    ShowCube(view);
    view.PutEyeOn({0.2f, -1, 0.4f});
    view.SetPartEdges(InputBoxEdges(40));
    view.measureArmed = measuring;
    QTest::mouseClick(&view, Qt::LeftButton, {}, PixelIntOf(view, {20, 20, 40}));
    QCOMPARE(view.LitFace(), 2);
    // Two pixels below the front face's bottom edge, off the part.
    const QPoint at = PixelIntOf(view, {20, 0, 0}) + QPoint(0, 2);
    QCOMPARE(view.PartUnderPixel(float(at.x()), float(at.y())), -1);
    view.Preselect(float(at.x()), float(at.y()));
    QCOMPARE(view.PreselectedEdge(), 1);
    QSignalSpy edges(&view, &ViewportWidget::EdgePicked);
    QSignalSpy cleared(&view, &ViewportWidget::SelectionCleared);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    QCOMPARE(edges.count(), 1);
    QCOMPARE(edges.last().at(0).toInt(), 1);
    QCOMPARE(cleared.count(), measuring ? 0 : 1);
  }

  // A change of what clicks pick (Escape after a measurement puts it back to Any) puts
  // out what the pointer lit, the part as well as its face, so that no body is drawn
  // tinted as if selected while nothing is.
  void aNewPickFilterLeavesNothingLitUnderThePointer_data() {
    QTest::addColumn<int>("filter");
    QTest::newRow("any") << int(ViewportWidget::PickFilter::Any);
    QTest::newRow("body") << int(ViewportWidget::PickFilter::Body);
  }
  void aNewPickFilterLeavesNothingLitUnderThePointer() {
    QFETCH(int, filter);
    ViewportWidget view;
    ShowCube(view);
    view.SetLastPartPickMs(0);
    view.PreselectPart(QPointF(PixelIntOf(view, {20, 20, 40})));
    QCOMPARE(view.HoveredPart(), 0);
    QSignalSpy hovered(&view, &ViewportWidget::PartHovered);
    view.SetPickFilter(ViewportWidget::PickFilter(filter));
    QCOMPARE(view.HoveredPart(), -1);
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(hovered.last().at(0).toString(), QString());
  }

  // In a study's workspace a click next to a face's edge takes the face, as its supports
  // and loads are faces; elsewhere the edge, and an edge filter chosen by hand still holds.
  void aStudysClickTakesTheFaceNextToAnEdge_data() {
    QTest::addColumn<bool>("study");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("face");
    const int any = int(ViewportWidget::PickFilter::Any), edges = int(ViewportWidget::PickFilter::Edge);
    QTest::newRow("modelling") << false << any << 1 << -2;
    QTest::newRow("study") << true << any << -1 << 3;
    QTest::newRow("study, edges chosen") << true << edges << 1 << -2;
  }
  void aStudysClickTakesTheFaceNextToAnEdge() {
    QFETCH(bool, study);
    QFETCH(int, filter);
    QFETCH(int, edge);
    QFETCH(int, face);
    ViewportWidget view;
    ShowCube(view);
    view.PutEyeOn({0.2f, -1, 0.4f});
    view.SetPartEdges(InputBoxEdges(40));
    view.SetPickFilter(ViewportWidget::PickFilter(filter));
    view.SetStudyPicks(study);
    QSignalSpy faces(&view, &ViewportWidget::FacePicked);
    QSignalSpy edgesPicked(&view, &ViewportWidget::EdgePicked);
    // One pixel up from the front face's bottom edge, on the face.
    const QPoint at = PixelIntOf(view, {20, 0, 0}) - QPoint(0, 1);
    QCOMPARE(view.FaceUnderPixel(float(at.x()), float(at.y())), 3);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    QCOMPARE(edgesPicked.isEmpty() ? -1 : edgesPicked.last().at(0).toInt(), edge);
    // -2: no face pick was said at all.
    QCOMPARE(faces.isEmpty() ? -2 : faces.last().at(0).toInt(), face);
  }

  void aClickTakesPartsOnlyWhileTheScopeHoldsThem_data() {
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("takes");
    QTest::newRow("all") << int(ViewportWidget::Scope::All) << true;
    QTest::newRow("model") << int(ViewportWidget::Scope::Model) << true;
    QTest::newRow("sketches") << int(ViewportWidget::Scope::Sketches) << false;
    QTest::newRow("results") << int(ViewportWidget::Scope::Results) << false;
  }

  void aClickTakesPartsOnlyWhileTheScopeHoldsThem() {
    QFETCH(int, scope);
    QFETCH(bool, takes);
    ViewportWidget view;
    ShowCube(view);
    view.SetScope(ViewportWidget::Scope(scope));
    QSignalSpy faces(&view, &ViewportWidget::FacePicked);
    QSignalSpy selected(&view, &ViewportWidget::PartSelected);
    QSignalSpy edges(&view, &ViewportWidget::EdgePicked);
    const QPoint top = PixelIntOf(view, {20, 20, 40});
    view.SetLastPartPickMs(0);
    view.PreselectPart(QPointF(top));
    QCOMPARE(view.HoveredPart(), takes ? 0 : -1);
    QTest::mouseClick(&view, Qt::LeftButton, {}, top);
    QCOMPARE(selected.count(), takes ? 1 : 0);
    QCOMPARE(edges.count(), takes ? 1 : 0);
    QCOMPARE(faces.count(), takes ? 1 : 0);
    QCOMPARE(view.LitFace(), takes ? 2 : -1);
  }

  void aDragOverTheGroundReportsBothPoints() {
    ViewportWidget view;
    ShowCube(view);
    QSignalSpy acts(&view, &ViewportWidget::PointerActMade);
    const QPoint from = PixelIntOf(view, {-20, 20, 0});
    const QPoint to = from + QPoint(0, 30);
    QTest::mousePress(&view, Qt::LeftButton, Qt::ShiftModifier, from);
    InputPointerMoveTo(view, to, Qt::LeftButton);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::ShiftModifier, to);
    QCOMPARE(acts.count(), 1);
    const QJsonObject act = acts.last().at(0).toJsonObject();
    QCOMPARE(act.value("op").toString(), QString("drag"));
    QCOMPARE(act.value("ground").toArray().size(), 2);
    QCOMPARE(act.value("ground").toArray().at(0).toArray().size(), 3);
    QCOMPARE(act.value("shift").toBool(), true);
  }

  void aRegionTakesTheFacesSeenInsideIt() {
    ViewportWidget view;
    ShowCube(view);
    view.PutEyeOn({0.3f, -0.4f, 1});  // the top, the front and the right are seen
    view.SetRegionArmed(true);
    QSignalSpy regions(&view, &ViewportWidget::RegionPicked);
    QRect around;
    for (int i = 0; i < 8; ++i)
      around |= QRect(PixelIntOf(view, {(i & 1) ? 40.f : 0.f, (i & 2) ? 40.f : 0.f, (i & 4) ? 40.f : 0.f}),
                      QSize(1, 1));
    const QPoint from = around.topLeft() - QPoint(5, 5);
    const QPoint to = around.bottomRight() + QPoint(5, 5);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    InputPointerMoveTo(view, to, Qt::LeftButton);
    QCOMPARE(view.RegionRect(), QRect(from, to));
    const QImage image = view.grabFramebuffer();
    const QColor band =
        image.pixelColor(int(from.x() * image.devicePixelRatio()), int(from.y() * image.devicePixelRatio()));
    QCOMPARE(band.blue(), 224);  // the rectangle's outline is painted over the frame
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    QCOMPARE(regions.count(), 1);
    // The bottom, the back and the left are hidden and not taken.
    QCOMPARE(regions.last().at(1).value<QList<int>>(), (QList<int>{2, 3, 4}));
    // Disarming drops the rectangle at once.
    view.SetRegionArmed(false);
    QVERIFY(view.RegionRect().isNull());
    QVERIFY(view.RegionFaces().isEmpty());
  }

  void theGroundUnderThePointerIsSaidOnChange() {
    ViewportWidget view;
    ShowCube(view);
    QSignalSpy moved(&view, &ViewportWidget::GroundPointMoved);
    const QPoint beside = PixelIntOf(view, {-20, 20, 0});
    view.SayGroundUnder(beside);
    view.SayGroundUnder(beside);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.last().at(0).toBool(), true);
    view.PutEyeOn({0, -1, 0});  // level: every ray runs along the ground
    view.SayGroundUnder(QPointF(10, 10));
    view.SayGroundUnder(QPointF(20, 10));
    QCOMPARE(moved.count(), 2);
    QCOMPARE(moved.last().at(0).toBool(), false);
    QCOMPARE(moved.last().at(1).value<Vec3>(), Vec3{});
  }

  // Over the part the pointer is on the part's own point, not on the ground's hidden
  // behind it: said once for each new point, and only by a view asked for it.
  void thePartUnderThePointerIsSaidOnChange() {
    ViewportWidget view;
    ShowCube(view);
    QSignalSpy part(&view, &ViewportWidget::PartPointMoved);
    const QPoint top = PixelIntOf(view, {20, 20, 40});
    view.SayGroundUnder(top);
    QCOMPARE(part.count(), 0);
    view.SetPartPointWanted(true);
    view.SayGroundUnder(top);
    view.SayGroundUnder(top);
    QCOMPARE(part.count(), 1);
    QCOMPARE(part.last().at(0).toBool(), true);
    const Vec3 at = part.last().at(1).value<Vec3>();
    QCOMPARE(at.z, 40.0f);
    QVERIFY2(std::fabs(at.x - 20) < 1 && std::fabs(at.y - 20) < 1, qPrintable(QString("%1, %2").arg(at.x).arg(at.y)));
    view.SayGroundUnder(PixelIntOf(view, {-20, 20, 0}));
    QCOMPARE(part.count(), 2);
    QCOMPARE(part.last().at(0).toBool(), false);
    view.SayGroundUnder(top);
    QCOMPARE(part.count(), 3);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    QCOMPARE(part.count(), 4);
    QCOMPARE(part.last().at(0).toBool(), false);
  }

  // A pointer left still while the part under it changes (an undone extrude, a rebuild,
  // another document brought forward) is told what is under it now, not what was.
  void aStillPointerIsToldWhatIsUnderItAfterThePartChanges_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("onPart");
    QTest::addColumn<float>("z");
    QTest::newRow("the part taken away") << "clear" << false << 0.0f;
    QTest::newRow("a lower part in its place") << "lower" << true << 20.0f;
    QTest::newRow("its document parked") << "park" << false << 0.0f;
    QTest::newRow("its document parked and brought back") << "park and restore" << true << 40.0f;
  }
  void aStillPointerIsToldWhatIsUnderItAfterThePartChanges() {
    QFETCH(QString, change);
    QFETCH(bool, onPart);
    QFETCH(float, z);
    ViewportWidget view;
    ShowCube(view);
    view.SetPartPointWanted(true);
    QSignalSpy part(&view, &ViewportWidget::PartPointMoved);
    view.SayGroundUnder(PixelIntOf(view, {20, 20, 40}));  // as a pointer move says it
    QCOMPARE(part.count(), 1);
    QCOMPARE(part.last().at(1).value<Vec3>().z, 40.0f);
    if (change == "clear") {
      view.ClearParts();
    } else if (change == "lower") {
      const QString stl = dir.filePath("lower.stl");
      QVERIFY(WriteStl(stl, BoxTriangles({0, 0, 0}, {40, 40, 20})));
      QString reason;
      QVERIFY2(view.ShowPreview(stl, "cube", SixFaces(), reason), qPrintable(reason));
    } else {
      const std::shared_ptr<ViewportHeld> held = view.ParkDocument();
      if (change == "park and restore") view.RestoreDocument(held);
    }
    QVERIFY(part.count() >= 2);
    QCOMPARE(part.last().at(0).toBool(), onPart);
    QCOMPARE(part.last().at(1).value<Vec3>().z, z);
  }

  // A pointer that leaves the view (to Finish Sketch, a panel, a menu) is over no ground
  // point: the readout is told once, and not again on a second leave.
  void leavingTheViewClearsTheGroundPoint() {
    ViewportWidget view;
    ShowCube(view);
    QSignalSpy moved(&view, &ViewportWidget::GroundPointMoved);
    view.SayGroundUnder(PixelIntOf(view, {-20, 20, 0}));
    QCOMPARE(moved.count(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    QCOMPARE(moved.count(), 2);
    QCOMPARE(moved.last().at(0).toBool(), false);
    QCoreApplication::sendEvent(&view, &leave);
    QCOMPARE(moved.count(), 2);
  }

  // A pointer taken by a bar laid over the view (Finish Sketch, the view buttons) is over
  // no ground point either, though the view hears no leave of its own; nor does a zoom
  // aimed at the view's middle put a pointer that has left back over it.
  void aPointerOffTheGroundIsNotSaidToBeOnIt_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("onto a bar over the view") << "bar";
    QTest::newRow("left, then a zoom by key") << "zoom";
    QTest::newRow("onto a bar, then a zoom by key") << "bar and zoom";
  }
  void aPointerOffTheGroundIsNotSaidToBeOnIt() {
    QFETCH(QString, how);
    ViewportWidget view;
    ShowCube(view);
    auto* bar = new QWidget(&view);
    bar->setGeometry(0, 0, 40, 20);
    bar->show();
    QSignalSpy moved(&view, &ViewportWidget::GroundPointMoved);
    view.SayGroundUnder(PixelIntOf(view, {-20, 20, 0}));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.last().at(0).toBool(), true);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(how.startsWith("bar") ? static_cast<QObject*>(bar) : &view,
                                how.startsWith("bar") ? &enter : &leave);
    QCOMPARE(moved.count(), 2);
    QCOMPARE(moved.last().at(0).toBool(), false);
    if (how.endsWith("zoom")) view.DollyToward(1, QPointF(view.width() / 2.0, view.height() / 2.0), false);
    QCOMPARE(moved.count(), 2);
    // Back on the view, the pointer is told the ground under it again.
    view.SayGroundUnder(PixelIntOf(view, {-20, 20, 0}));
    QCOMPARE(moved.count(), 3);
    QCOMPARE(moved.last().at(0).toBool(), true);
  }

  void theRightClickDistanceFollowsThePreset_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("moved");
    QTest::addColumn<bool>("menu");
    // With the right button in a drag-zoom chord a right click is at most 3 pixels.
    QTest::newRow("chord, 3 px") << "unreal" << 3 << true;
    QTest::newRow("chord, 4 px") << "unreal" << 4 << false;
    // Otherwise it is the drag distance.
    QTest::newRow("no chord, 4 px") << "kesk" << 4 << (QApplication::startDragDistance() >= 4);
  }

  void theRightClickDistanceFollowsThePreset() {
    QFETCH(QString, preset);
    QFETCH(int, moved);
    QFETCH(bool, menu);
    QString reason;
    QVERIFY2(Navigation::The()->Use(preset, reason), qPrintable(reason));
    ViewportWidget view;
    ShowCube(view);
    view.SelectFaces({3});
    QSignalSpy menus(&view, &ViewportWidget::ContextMenuWanted);
    QSignalSpy faces(&view, &ViewportWidget::FacePicked);
    const QPoint at = PixelIntOf(view, {20, 20, 40});
    QTest::mousePress(&view, Qt::RightButton, {}, at);
    QTest::mouseRelease(&view, Qt::RightButton, {}, at + QPoint(moved, 0));
    QCOMPARE(menus.count(), menu ? 1 : 0);
    // A right click on a face not yet picked picks it before the menu opens.
    QCOMPARE(view.LitFace(), menu ? 2 : 3);
    QCOMPARE(faces.count(), menu ? 1 : 0);
    QVERIFY(Navigation::The()->Use("kesk", reason));
  }

  void aFootprintDraggedOnTheGroundIsPlaced() {
    ViewportWidget view;
    ShowCube(view);
    view.ArmPlacement("box", 10);
    QSignalSpy finished(&view, &ViewportWidget::PlaceFinished);
    QSignalSpy refused(&view, &ViewportWidget::PlaceRefused);
    const float step = view.GridStepMm();
    const QPoint from = PixelIntOf(view, {-4 * step, 2 * step, 0});
    const QPoint to = PixelIntOf(view, {-2 * step, 3 * step, 0});
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    InputPointerMoveTo(view, to, Qt::LeftButton);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    QCOMPARE(finished.count() + refused.count(), 1);
    if (!refused.isEmpty()) QFAIL(qPrintable(refused.last().at(0).toString()));
    const Placement placed = finished.last().at(0).value<Placement>();
    QCOMPARE(placed.kind, QString("box"));
    QCOMPARE(placed.start, (Vec3{-4 * step, 2 * step, 0}));
    QCOMPARE(placed.end, (Vec3{-2 * step, 3 * step, 0}));
    // Pressed over the sky no footprint starts, and the click finds nothing to stand on.
    view.PutEyeOn({0, -1, 0});
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 20));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.last().at(0).toString(),
             QString("nothing is under that pixel to stand a body on, the ground or a face"));
  }

  void aClickPlacesABodyOfTheDefaultSizeOnTheGroundOrAFace() {
    ViewportWidget view;
    ShowCube(view);
    QCOMPARE(view.GridStepMm(), 10.0f);
    view.ArmPlacement("box", 10);
    QSignalSpy finished(&view, &ViewportWidget::PlaceFinished);
    // Hovering shows the body and its readout where a click would stand it.
    InputPointerMoveTo(view, PixelIntOf(view, {13, -26, 0}), Qt::NoButton);
    using Rows = QList<QPair<QString, QString>>;
    QCOMPARE(view.PlaceReadoutRows(), (Rows{{"Kind", "box"},
                                            {"sizeMm", "20.00 x 20.00 x 20.00 mm"},
                                            {"At", "0.00, -40.00, 0.00 mm"},
                                            {"Grid", "10.00 mm"}}));
    std::vector<GridVertex> outline;
    view.PlacementOutline(outline);
    QCOMPARE(outline.size(), size_t(24));
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const GridVertex& v : outline) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    QCOMPARE(lo, (Vec3{0, -40, 0}));
    QCOMPARE(hi, (Vec3{20, -20, 20}));
    view.snapsOn = false;
    QCOMPARE(view.PlaceReadoutRows().last(), (QPair<QString, QString>{"Grid", "off"}));
    view.snapsOn = true;

    // On the ground the stand point snaps to the grid.
    QTest::mouseClick(&view, Qt::LeftButton, {}, PixelIntOf(view, {13, -26, 0}));
    QCOMPARE(finished.count(), 1);
    Placement placed = finished.last().at(0).value<Placement>();
    QVERIFY(placed.stood);
    QCOMPARE(placed.standAt, (Vec3{10, -30, 0}));
    QCOMPARE(placed.up, (Vec3{0, 0, 1}));
    QCOMPARE(placed.Node().value("atMm").toArray(), (QJsonArray{0, -40, 0}));
    // Near the middle of a flat face it stands on the face's middle, turned to its normal.
    view.PutEyeOn({0, -1, 0.2f});
    QTest::mouseClick(&view, Qt::LeftButton, {}, PixelIntOf(view, {23, 0, 17}));
    QCOMPARE(finished.count(), 2);
    placed = finished.last().at(0).value<Placement>();
    QVERIFY2((placed.standAt - Vec3{20, 0, 20}).length() < 1e-3f, qPrintable(QString::number(placed.standAt.x)));
    QCOMPARE(placed.up, (Vec3{0, -1, 0}));
    QCOMPARE(placed.Node().value("rotateDeg").toArray(), (QJsonArray{90, 0, 0}));
  }

  void theHandleIsDraggedByTheMouseBetweenTheDragPixels() {
    ViewportWidget view;
    ShowCube(view);
    view.PutEyeOn({0, -1, 0});
    view.SelectPart(0);
    view.SetMoveArmed(true);
    QSignalSpy moved(&view, &ViewportWidget::PartMoved);
    QSignalSpy ended(&view, &ViewportWidget::PartMoveEnded);
    QPointF from, to;
    QString why;
    QVERIFY2(view.HandleDragPixels(GizmoAxis::X, 50, from, to, why), qPrintable(why));
    const QPoint a = from.toPoint(), b = to.toPoint();
    const float raw = TurnHandle::DragAlong({1, 0, 0}, view.HandlePoint(), view.ViewProjectionNow(),
                                            float(view.width()), float(view.height()), float(a.x()), float(a.y()),
                                            float(b.x()), float(b.y()));
    QVERIFY(raw > 10);
    QTest::mousePress(&view, Qt::LeftButton, {}, a);
    InputPointerMoveTo(view, b, Qt::LeftButton);
    QCOMPARE(moved.count(), 1);
    const float snapped = Gizmo::SnapToGrid(raw, view.GridStepMm());
    QCOMPARE(view.MoveReadoutText(), Figure(double(snapped), "mm", 4) + "  Grid");
    QTest::mouseRelease(&view, Qt::LeftButton, {}, b);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.last().at(0).toInt(), 0);
    QCOMPARE(ended.last().at(2).value<Vec3>(), Vec3{});
    QCOMPARE(ended.last().at(3).value<Vec3>(), (Vec3{snapped, 0, 0}));
    QVERIFY(view.MoveReadoutText().isEmpty());

    // With Ctrl held nothing snaps, and a right press puts the part back unsaid.
    QVERIFY(view.HandleDragPixels(GizmoAxis::Z, 30, from, to, why));
    QTest::mousePress(&view, Qt::LeftButton, {}, from.toPoint());
    InputPointerMoveTo(view, to.toPoint(), Qt::LeftButton);
    InputPointerMoveTo(view, to.toPoint() + QPoint(0, -1), Qt::LeftButton);
    QMouseEvent held(QEvent::MouseMove, QPointF(to.toPoint() + QPoint(0, -2)), view.mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(&view, &held);
    QVERIFY2(view.MoveReadoutText().endsWith(" mm  snaps off"), qPrintable(view.MoveReadoutText()));
    QVERIFY(view.Parts()[0].atMm.z != Gizmo::SnapToGrid(view.Parts()[0].atMm.z, view.GridStepMm()));
    QTest::mousePress(&view, Qt::RightButton, {}, to.toPoint());
    QCOMPARE(view.Parts()[0].atMm, (Vec3{snapped, 0, 0}));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to.toPoint());
    QCOMPARE(ended.count(), 1);
  }

  void aRingDraggedByTheMouseTurnsThePartAndEscapeUndoesIt() {
    ViewportWidget view;
    ShowCube(view);  // seen from above
    view.SelectPart(0);
    view.SetRotateArmed(true);
    QSignalSpy turned(&view, &ViewportWidget::PartTurnEnded);
    Vec3 ring[25];
    TurnHandle::RingPoints(view.HandlePoint(), view.HandleScale(), view.HandleFrame(), 2, ring);
    QTest::mousePress(&view, Qt::LeftButton, {}, PixelIntOf(view, ring[3]));
    QCOMPARE(view.DraggedRing(), 2);
    InputPointerMoveTo(view, PixelIntOf(view, ring[9]), Qt::LeftButton);
    QVERIFY2(std::fabs(view.TurnOf(0).z - 90) < 1e-3f, qPrintable(QString::number(view.TurnOf(0).z)));
    QTest::keyClick(&view, Qt::Key_Escape);
    QCOMPARE(view.TurnOf(0), Vec3{});
    QCOMPARE(view.SelectedPart(), 0);  // Escape undid the drag, the selection stays
    QTest::mouseRelease(&view, Qt::LeftButton, {}, PixelIntOf(view, ring[9]));
    QCOMPARE(turned.count(), 0);
    QTest::mousePress(&view, Qt::LeftButton, {}, PixelIntOf(view, ring[3]));
    InputPointerMoveTo(view, PixelIntOf(view, ring[9]), Qt::LeftButton);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, PixelIntOf(view, ring[9]));
    QCOMPARE(turned.count(), 1);
    QVERIFY(std::fabs(turned.last().at(3).value<Vec3>().z - 90) < 1e-3f);
  }

  void viewKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << int(Qt::Key_0) << 0 << "Iso";
    QTest::newRow("2") << int(Qt::Key_2) << 0 << "Top";
    QTest::newRow("6") << int(Qt::Key_6) << 0 << "Left";
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "Persp";
    QTest::newRow("alt keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier | Qt::AltModifier) << "Front";
    QTest::newRow("alt 7") << int(Qt::Key_7) << int(Qt::AltModifier) << "Top";
    QTest::newRow("ctrl alt 3") << int(Qt::Key_3) << int(Qt::ControlModifier | Qt::AltModifier) << "Left";
    QTest::newRow("keypad 2") << int(Qt::Key_2) << int(Qt::KeypadModifier) << "";
    QTest::newRow("keypad 9") << int(Qt::Key_9) << int(Qt::KeypadModifier) << "";
    QTest::newRow("ctrl 1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "";
  }

  void viewKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, name);
    ViewportWidget view;
    QSignalSpy keys(&view, &ViewportWidget::ViewKeyPressed);
    QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(keys.count(), name.isEmpty() ? 0 : 1);
    if (!name.isEmpty()) QCOMPARE(keys.last().at(0).toString(), name);
  }

  void altDigitsArePickModesAndEscapeClears() {
    ViewportWidget view;
    QSignalSpy modes(&view, &ViewportWidget::PickModeKeyPressed);
    QTest::keyClick(&view, Qt::Key_3, Qt::AltModifier);
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.last().at(0).toInt(), 3);
    QTest::keyClick(&view, Qt::Key_3, Qt::AltModifier | Qt::KeypadModifier);
    QCOMPARE(modes.count(), 1);

    std::vector<ViewportPart> list(1);
    list[0].name = "a";
    list[0].hasBox = true;
    view.TakeParts(std::move(list));
    view.SelectPart(0);
    view.ArmPlacement("box", 10);
    QSignalSpy cleared(&view, &ViewportWidget::SelectionCleared);
    QTest::keyClick(&view, Qt::Key_Escape);  // first the placement goes
    QVERIFY(!view.PlacementArmed());
    QCOMPARE(cleared.count(), 0);
    QTest::keyClick(&view, Qt::Key_Escape);
    QCOMPARE(cleared.count(), 1);
    QTest::keyClick(&view, Qt::Key_Escape);
    QCOMPARE(cleared.count(), 1);
    QSignalSpy refused(&view, &ViewportWidget::NormalToRefused);
    QTest::keyClick(&view, Qt::Key_N);
    QCOMPARE(refused.last().at(0).toString(), QString("select a face first"));
  }

  // Escape drops the faces picked, however they were picked and whether or not the part
  // is selected as well: what is left lit would be the next study load's faces.
  void escapeDropsThePickedFaces_data() {
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<bool>("partToo");
    QTest::newRow("every face, Select All") << QList<int>{1, 2, 3, 4, 5, 6} << false;
    QTest::newRow("one face") << QList<int>{2} << false;
    QTest::newRow("two faces and the part") << QList<int>{3, 5} << true;
  }
  void escapeDropsThePickedFaces() {
    QFETCH(QList<int>, faces);
    QFETCH(bool, partToo);
    ViewportWidget view;
    ShowCube(view);
    if (partToo) view.SelectPart(0);
    view.SelectFaces(faces);
    QCOMPARE(view.PickedFaces().size(), faces.size());
    QSignalSpy picked(&view, &ViewportWidget::FacePicked);
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(view.PickedFaces().isEmpty());
    QCOMPARE(view.LitFace(), -1);
    QCOMPARE(view.SelectedPart(), -1);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.last().at(0).toInt(), -1);
  }

  void theGizmoIsDrawnOverThePart() {
    ViewportWidget view;
    ShowCube(view);
    view.showGrid = false;
    view.PutEyeOn({1, -1, 1});
    view.SelectPart(0);
    view.SetMoveArmed(true);
    QVERIFY(view.HandleShown());
    std::vector<GridVertex> arms, planes;
    view.GizmoLines(arms, planes);
    QCOMPARE(arms.size(), size_t(6));
    QCOMPARE(planes.size(), size_t(24));
    const QImage image = view.grabFramebuffer();
    // A point two thirds along the X arm is drawn in the arm's red.
    const Vec3 along{arms[1].x, arms[1].y, arms[1].z};
    const Vec3 start{arms[0].x, arms[0].y, arms[0].z};
    const QPoint p = PixelIntOf(view, start + (along - start) * 0.66f);
    const qreal ratio = image.devicePixelRatio();
    const QColor seen = image.pixelColor(int(p.x() * ratio), int(p.y() * ratio));
    QVERIFY2(seen.red() > 180 && seen.green() < 80 && seen.blue() < 80, qPrintable(seen.name()));
  }

  void gizmoLines() {
    ViewportWidget view;
    view.resize(400, 300);
    std::vector<ViewportPart> list(1);
    list[0].name = "a";
    list[0].hasBox = true;
    list[0].boxMax = {10, 10, 10};
    view.TakeParts(std::move(list));
    std::vector<GridVertex> arms, planes;
    view.GizmoLines(arms, planes);
    QVERIFY(arms.empty());
    view.SelectPart(0);
    view.SetMoveArmed(true);
    view.PutEyeOn({0, 0, 1});
    view.GizmoLines(arms, planes);
    // Seen from above only the plane across Z shows.
    QCOMPARE(planes.size(), size_t(8));
    QCOMPARE(planes[0].b, 0.95f);
    view.SetActiveAxis(GizmoAxis::X);
    view.PutEyeOn({1, -1, 1});
    view.GizmoLines(arms, planes);
    QCOMPARE(arms[0].r, 1.0f);
    QCOMPARE(arms[0].g, 1.0f);
    QCOMPARE(arms[2].r, 0.15f);
    QCOMPARE(planes.size(), size_t(24));
    QCOMPARE(planes[0].g, 1.0f);   // the plane across X is white
    QCOMPARE(planes[8].g, 0.75f);  // across Y in Y's green
    view.SetHandleAxisOnly(0);
    view.GizmoLines(arms, planes);
    QCOMPARE(arms.size(), size_t(6));
    QVERIFY(planes.empty());
  }

  void handleDragPixels() {
    ViewportWidget view;
    view.resize(400, 300);
    QPointF from, to;
    QString why;
    QVERIFY(!view.HandleDragPixels(GizmoAxis::X, 50, from, to, why));
    QCOMPARE(why, QString("Nothing selected."));
    std::vector<ViewportPart> list(1);
    list[0].name = "a";
    list[0].hasBox = true;
    list[0].boxMax = {10, 10, 10};
    view.TakeParts(std::move(list));
    view.SelectPart(0);
    QVERIFY(!view.HandleDragPixels(GizmoAxis::X, 50, from, to, why));
    QCOMPARE(why, QString("Move is off. Turn on Move to drag."));
    view.SetMoveArmed(true);
    QVERIFY(!view.HandleDragPixels(GizmoAxis::None, 50, from, to, why));
    QCOMPARE(why, QString("No axis given. Use X, Y or Z."));
    view.PutEyeOn({1, 0, 0});  // the X arrow seen end-on
    QVERIFY(!view.HandleDragPixels(GizmoAxis::X, 50, from, to, why));
    QVERIFY2(why.startsWith("Axis is 0") &&
                 why.endsWith(" pixels long on screen. Rotate the view before dragging."),
             qPrintable(why));
    view.PutEyeOn({0, -1, 0});
    why = "untouched";
    QVERIFY(view.HandleDragPixels(GizmoAxis::X, 50, from, to, why));
    QCOMPARE(why, QString("untouched"));
    QVERIFY(std::fabs(to.x() - from.x() - 50) < 0.01 && std::fabs(to.y() - from.y()) < 0.01);
  }
};

KESK_GL_TEST(ViewportInputTest)
#include "ViewportInputTest.moc"

