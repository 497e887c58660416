/*
 * Checks how parts are turned and scaled from the viewport: arming a tool, choosing snaps, and the
 * end of a ring or arrow drag. Drags are not made with the mouse; the tests call the handler that
 * takes a finished drag, giving it the values before and after. A placed part is posed in the
 * window's history, while the part in hand is changed by a request that rebuilds it, so those
 * tests wait for the answer and read the request log. Refusals are read from the reason text or
 * the last message.
 */
#include "KeskTest.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/StepsFamily.h"
#include "StandinBoxes.h"
#include "window/chrome/ToolbarFamily.h"

#include "MoveTestKit.h"
#include "project/History.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/MoveFamilyPlace.h"

#include <QJsonArray>

using namespace MoveTestKit;

namespace {

// A box of 20 by 10 by 5 mm, so 1000 mm³, set off the origin with three different coordinates. A
// turn about the origin therefore changes its position as well, and a swapped axis or a wrong sign
// shows up in the numbers.
const QJsonObject kTransformSpec{
    {"name", "bracket"},
    {"solid",
     QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}, {"atMm", QJsonArray{1, 2, 3}}}}};

// Reads a three-number member of a solid, such as rotateDeg or atMm, as a vector that can be
// compared.
Vec3 TransformTriple(const QJsonObject& solid, const char* member) {
  return PlaceTexts::TripleOf(solid.value(member));
}

}  // namespace

class MainWindowTransformTest : public QObject {
  Q_OBJECT

 private slots:
  // The column said holds the info line when the tool is armed and the refusal otherwise. A
  // refused tool leaves Select current, which is why toolNow differs from the tool asked for in
  // those rows.
  void ArmingTools_data() {
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("toolNow");
    // Tool names are matched with their case, so select is refused although Select is a tool.
    QTest::newRow("lower-case select")
        << 1 << "select" << false << "select is not a tool. Use Select, Move, Rotate or Scale."
        << "Select";
    QTest::newRow("rotate one part") << 1 << "Rotate" << true
                                     << "Rotate  drag a ring  World frame  pivot center  angle snap 5 deg"
                                     << "Rotate";
    // With two parts shown there is no telling which one is meant, so Rotate needs a selection.
    // The row above has a single part and needs none.
    QTest::newRow("rotate two parts, none selected")
        << 2 << "Rotate" << false << "nothing is selected, so there is nothing to turn; click a part first"
        << "Select";
    QTest::newRow("scale a placed part")
        << 1 << "Scale" << false
        << "Scale applies to editable parts only. Use Part > Editing > Open."
        << "Select";
    QTest::newRow("select") << 1 << "Select" << true << "Select  click a part, a face or an edge"
                            << "Select";
  }
  void ArmingTools() {
    QFETCH(int, shown);
    QFETCH(QString, tool);
    QFETCH(bool, armed);
    QFETCH(QString, said);
    QFETCH(QString, toolNow);
    MainWindow window;
    QList<Shown> parts{{"Plate", {}, {0, 0, 0}, {10, 10, 2}}};
    if (shown > 1) parts.append({"Cover", {20, 0, 0}, {0, 0, 0}, {5, 5, 5}});
    ShowParts(*window.viewport, parts);
    QString why;
    QCOMPARE(window.placing().ArmTool(tool, why), armed);
    // Success and refusal speak through different channels: an armed tool writes the info line, a
    // refused one fills why.
    QCOMPARE(armed ? window.voice().infoLineSaid : why, said);
    QCOMPARE(window.toolbar().ToolNow(), toolNow);
    // Rotate with one part shown and none selected takes that part.
    if (toolNow == "Rotate") QCOMPARE(window.viewport->SelectedPart(), 0);
  }

  void Snaps() {
    MainWindow window;
    // Grid is switched off first so that no kind is left chosen, which is the case the first
    // message describes.
    window.toolbar().snapGrid = false;
    window.placing().SetSnapsOn(true);
    QCOMPARE(window.voice().infoLineSaid, QString("Snaps  on  no kind chosen"));
    window.placing().SetSnapsOn(false);
    QString why;
    // A kind turned on turns snapping on; turned off it leaves snapping on.
    QVERIFY(window.placing().SetSnapKind("Vertex", true, why));
    // Snapping was off just before, so it is the choice of a kind that turned it on.
    QVERIFY(window.toolbar().snapsOn);
    QVERIFY(window.viewport->PointSnap("Vertex"));
    QCOMPARE(window.voice().infoLineSaid, QString("Snaps  on  vertex"));
    QVERIFY(window.placing().SetSnapKind("Face Centre", true, why));
    QCOMPARE(window.voice().infoLineSaid, QString("Snaps  on  vertex, face centre"));
    QVERIFY(window.placing().SetSnapKind("Vertex", false, why));
    QVERIFY(window.toolbar().snapsOn);
    QVERIFY(!window.viewport->PointSnap("Vertex"));
    window.placing().SetSnapsOn(false);
    QCOMPARE(window.voice().infoLineSaid, QString("Snaps  off"));
    // Nobody unticked Face Centre, yet the viewport no longer snaps to it: the viewport is given
    // the kinds that work now, so the main switch overrides the single choice.
    QVERIFY(!window.viewport->PointSnap("Face Centre"));
    // Kind names are matched with their case as well: the small c is enough for a refusal, and the
    // reason lists the accepted spellings.
    QVERIFY(!window.placing().SetSnapKind("Face centre", true, why));
    QCOMPARE(why, QString("Face centre is not a snap. Use Grid, Vertex, Edge Midpoint or Face Centre."));

    window.placing().SetAngleSnap(true, 7.5, true);
    QCOMPARE(window.voice().infoLineSaid, QString("Angle Snap: 7.5 deg"));
    QCOMPARE(window.viewport->TurnStepNow(), 7.5f);
    window.placing().SetAngleSnap(true, 15, true);
    QCOMPARE(window.voice().infoLineSaid, QString("Angle Snap: 15 deg"));
    // The step is still passed as 15, but switching off gives the viewport a step of 0, which
    // stands for free turning. Percent snap below reaches the viewport as a percentage, 12.5, not
    // as a fraction.
    window.placing().SetAngleSnap(false, 15, true);
    QCOMPARE(window.voice().infoLineSaid, QString("Angle Snap: off"));
    QCOMPARE(window.viewport->TurnStepNow(), 0.0f);
    window.placing().SetPercentSnap(true, 12.5, true);
    QCOMPARE(window.voice().infoLineSaid, QString("Scale Snap: 12.5 %"));
    QCOMPARE(window.viewport->ScaleStepNow(), 12.5f);
  }

  // A ring drag on a placed part: put back, then posed as one undoable act.
  void RingDragOnPlacedPart() {
    MainWindow window;
    ShowParts(*window.viewport,
              {{"Plate", {}, {0, 0, 0}, {10, 10, 2}}, {"Cover", {20, 0, 0}, {0, 0, 0}, {5, 5, 5}}});
    // The viewport is first set to the pose a live drag would leave behind. The handler is then
    // told the pose before, all zeros, and the pose after, so that it can go back and record the
    // change.
    window.viewport->SetTurn(0, {0, 0, 90});
    window.viewport->SetPlacement(0, {1, 0, 0});
    const int acts = window.history->UndoableCount();
    window.placing().TookPartTurn(0, "Plate", {}, {0, 0, 90}, {}, {1, 0, 0});
    // Turn and position changed together but add one act, so the single Undo below has to restore
    // both.
    QCOMPARE(window.history->UndoableCount(), acts + 1);
    QCOMPARE(window.viewport->TurnOf(0), (Vec3{0, 0, 90}));
    QCOMPARE(window.lastMessage, QString("Plate turned to 0.0, 0.0, 90.0 deg, at 1.0, 0.0, 0.0 mm"));
    QVERIFY(window.history->Undo());
    QCOMPARE(window.viewport->TurnOf(0), (Vec3{}));
    QCOMPARE(window.viewport->PlacementOf(0), (Vec3{}));
  }

  // A ring drag on the part in hand moves the spec's solid by the drag's rigid motion,
  // turn and position in one load.
  void RingDragOnPartInHand() {
    // The folder is declared before the window and so is destroyed after it, which keeps the files
    // in place for as long as the window may use them.
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kTransformSpec, log));
    window.placing().TookPartTurn(0, "bracket", {}, {0, 0, 90}, {}, {});
    // The rebuild is answered later, hence the wait. The drag turns by 90 degrees about Z through
    // the origin, taking (x, y, z) to (-y, x, z), so atMm goes from (1, 2, 3) to (-2, 1, 3). A
    // rigid motion leaves the volume at 20 x 10 x 5 = 1000.
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage,
                              QString("Rotate bracket: rotateDeg 0.0, 0.0, 90.0 deg, atMm -2.0, 1.0, 3.0 mm. bracket "
                                      "rebuilt. Volume: 1000 mm³"),
                              60000);
    QCOMPARE(Ops(log).first(), QString("part.load"));
    const QJsonObject solid = window.partInHand.spec.value("solid").toObject();
    // Compared with Near because a turn of 90 degrees worked out in floating point need not give
    // whole numbers exactly.
    QVERIFY(Near(TransformTriple(solid, "rotateDeg"), {0, 0, 90}));
    QVERIFY(Near(TransformTriple(solid, "atMm"), {-2, 1, 3}));
  }

  // A 150 % drag of the X arrow about (10, 0, 0) wraps the solid in a scale that keeps
  // the centre; an arrow off the world axes is refused before anything is sent.
  void ScaleDrag() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kTransformSpec, log));
    // This arrow points halfway between X and Y, as it can in a frame that is turned against the
    // world. The factors of a scale node lie along the world axes and could not express it.
    window.placing().TookPartScale(0, "bracket", 0, 0.7f * 100, {10, 0, 0}, {0.70710678f, 0.70710678f, 0});
    QCOMPARE(window.lastMessage, QString("Scale works along world axes only. Choose World."));
    // An empty log shows that the refusal came before any request, and also that opening the part
    // leaves nothing in the log. The first request read below is therefore the scale.
    QVERIFY(Requests(log).isEmpty());
    // The arrow has length 2 and is accepted, so its direction counts and not its length.
    window.placing().TookPartScale(0, "bracket", 0, 150, {10, 0, 0}, {2, 0, 0});
    // The step has its title as soon as the drag is taken, before the rebuild has answered; the
    // last message follows later.
    QCOMPARE(window.steps().handStepTitle, QString("Scale X 150 %"));
    QTRY_VERIFY_WITH_TIMEOUT(window.lastMessage.startsWith("Scale X 150 %: "), 60000);
    // The factor is 150 / 100 = 1.5 on X alone. To keep x = 10 in place the shift must be 10 - 1.5
    // x 10 = -5, which is the atMm here. The member of names the solid being wrapped by $here, so
    // the box is not repeated in the request.
    const QJsonObject node{{"kind", "scale"},
                           {"of", QJsonObject{{"kind", "$here"}}},
                           {"factors", QJsonArray{1.5, 1, 1}},
                           {"atMm", QJsonArray{-5, 0, 0}}};
    QCOMPARE(Requests(log).first(),
             (QJsonObject{{"op", "part.node"}, {"how", "wrap"}, {"address", "solid"}, {"node", node}}));
    // The scale is now the outermost solid in the spec, with the box inside it.
    QCOMPARE(window.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("scale"));
  }

  void ScaleDragOfPlacedPartIsRefused() {
    MainWindow window;
    ShowParts(*window.viewport, {{"Plate", {}, {0, 0, 0}, {10, 10, 2}}});
    // The arrow lies along world X, so the direction cannot be the reason for the refusal. Only
    // the part being placed and not open for editing is, and the text is the one given when arming
    // Scale.
    window.placing().TookPartScale(0, "Plate", 0, 150, {}, {1, 0, 0});
    QCOMPARE(window.lastMessage,
             QString("Scale applies to editable parts only. Use Part > Editing > Open."));
  }
};

KESK_TEST(MainWindowTransformTest)
#include "MainWindowTransformTest.moc"
