/*
 * Drives the transform type-in in two ways: through its dialog, with keys and combo boxes, and
 * through TypeIn called directly. For parts merely shown in the viewport, results are read back
 * from placements, turns, the count of undoable acts and the last message. For a part opened from
 * a spec, the result is the request written to a log file, and the tests wait for that request or
 * for the rebuild message, since either may come after TypeIn has returned. Frame, pivot and
 * target are chosen before typing, because they decide what the same figures mean.
 */
#include "KeskTest.h"
#include "UnitsBack.h"
#include "window/part/StepsFamily.h"

#include "GeometryMetaTypes.h"
#include "MoveTestKit.h"
#include "common/Figures.h"
#include "project/History.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/MoveFamilyPlace.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace MoveTestKit;

namespace {

// The edges differ so that a mixed-up axis shows, and they multiply to 20 x 10 x 5 = 1000 mm³, the
// volume the rebuild message has to quote. The position is off zero on each axis, so losing it
// would show too.
const QJsonObject kTypeInSpec{
    {"name", "bracket"},
    {"solid",
     QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}, {"atMm", QJsonArray{1, 2, 3}}}}};

// Plate at (10, 0, 0) turned 90 degrees about Z (centre 5, 5, 5), Cover at (0, 20, 0)
// (centre 2, 22, 2) and Base at (100, 0, 0); Plate and Cover selected.
void TypeInParts(MainWindow& window) {
  ShowParts(*window.viewport, {{"Plate", {10, 0, 0}, {0, 0, 0}, {10, 10, 10}},
                               {"Cover", {0, 20, 0}, {0, 0, 0}, {4, 4, 4}},
                               {"Base", {100, 0, 0}, {0, 0, 0}, {20, 20, 20}}});
  // The turn is about the part's own origin: a 10 mm cube reaching from x 10 to 20 swings to x 0
  // to 10, y 0 to 10. Its centre becomes (5, 5, 5) while its placement stays (10, 0, 0), which
  // lets the tests tell the two pivots apart.
  window.viewport->SetTurn(0, {0, 0, 90});
  // Plate is the leading pick: its centre fills the boxes and its name comes first in the
  // messages. Cover is added as a further pick.
  window.viewport->SelectPart(0);
  window.viewport->SetAlsoSelected({1});
}

}  // namespace

// Qt Test runs a slot named with _data first, then its namesake once for each row added there. A
// QFETCH must match a column in both name and type, so change the two together.
class MainWindowTypeInTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowFollowsToolAndSelection() {
    MainWindow window;
    TypeInParts(window);
    // Replaces the helper's single further pick with two, which is what makes the note read "Plate
    // and 2 more".
    window.viewport->SetAlsoSelected({1, 2});
    QString why;
    QVERIFY(window.placing().ArmTool("Rotate", why));
    window.placing().ShowTypeIn();
    QDialog* typeIn = window.placing().typeInWindow;
    QVERIFY(typeIn);
    QCOMPARE(typeIn->windowTitle(), QString("Transform Type-In"));
    auto* tool = KeskTest::WithHandId<QComboBox>(typeIn, "type-in.tool");
    auto* mode = KeskTest::WithHandId<QComboBox>(typeIn, "type-in.mode");
    auto* x = KeskTest::WithHandId<QDoubleSpinBox>(typeIn, "type-in.x");
    auto* apply = KeskTest::WithHandId<QPushButton>(typeIn, "type-in.apply");
    QVERIFY(tool && mode && x && apply);
    QCOMPARE(tool->currentText(), QString("Rotate"));
    QCOMPARE(x->suffix(), QString(" deg"));
    // The note is found as the last label in the dialog, so a label added after it would break
    // this check and the one in TypedUnitsByTool.
    auto* label = typeIn->findChildren<QLabel*>().last();
    QCOMPARE(label->text(), QString("Plate and 2 more   World frame   pivot center"));
    // Changing the tool or the mode refills the boxes. Absolute Move shows where the pivot is now,
    // x 5 and not the placement's 10; Offset starts from the figure that changes nothing, which is
    // 0 for a move and 100 % for a scale.
    tool->setCurrentText("Move");
    QCOMPARE(x->value(), 5.0);  // Plate's centre
    mode->setCurrentText("Offset");
    QCOMPARE(x->value(), 0.0);
    tool->setCurrentText("Scale");
    QCOMPARE(x->value(), 100.0);
    QCOMPARE(x->suffix(), QString(" %"));
    // Viewport parts cannot be scaled, so the button is disabled and carries the reason in a
    // property, in the toolbar's own words.
    QVERIFY(!apply->isEnabled());
    QCOMPARE(apply->property("handWhy").toString(), window.toolbar().WhyNoScale());
    // One window at a time; a new one after closing starts from Move when Select is armed.
    window.placing().ShowTypeIn();
    QCOMPARE(window.placing().typeInWindow.data(), typeIn);
    typeIn->close();
    // The window's pointer to the dialog may clear only once events have run, hence the retry. The
    // local typeIn must not be used from here on.
    QTRY_VERIFY(!window.placing().typeInWindow);
    QVERIFY(window.placing().ArmTool("Select", why));
    window.placing().ShowTypeIn();
    QCOMPARE(KeskTest::WithHandId<QComboBox>(window.placing().typeInWindow, "type-in.tool")->currentText(), QString("Move"));
  }

  // The boxes keep millimetres, degrees or percentages whatever the units preferred: a
  // figure typed with a unit of the tool's kind is converted and Return applies it; one
  // of another kind is refused in the note, the box keeping what it held, and nothing
  // is applied.
  void TypedUnitsByTool_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("applied");  // the act done, or empty for none
    QTest::addColumn<QString>("note");     // the refusal in the note, or empty
    // 2 x 25.4 = 50.8 mm. The message stays in millimetres although inches are the preferred unit.
    QTest::newRow("inches in a move")
        << "Move" << "2 in" << "Move Plate, Cover by 50.8, 0.0, 0.0 mm, World frame, pivot center" << "";
    QTest::newRow("bare millimetres in inches")
        << "Move" << "12" << "Move Plate, Cover by 12.0, 0.0, 0.0 mm, World frame, pivot center" << "";
    // 0.5 x 180 / π = 28.65 degrees, shown with one decimal as 28.6 because the unrounded value is
    // 28.648.
    QTest::newRow("radians in a rotation")
        << "Rotate" << "0.5 rad" << "Rotate Plate, Cover by 28.6, 0.0, 0.0 deg, World frame, pivot center" << "";
    QTest::newRow("angle in a move")
        << "Move" << "30 deg" << ""
        << "X  \"30 deg\" is an angle, and this box takes a length (mm, cm, m, in, ft)";
    QTest::newRow("length in a rotation")
        << "Rotate" << "5 mm" << "" << "X  \"5 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    QTest::newRow("unit in a scale") << "Scale" << "50 mm" << ""
                                     << "X  \"50 mm\" is in mm, and this box takes a plain number";
  }
  void TypedUnitsByTool() {
    QFETCH(QString, tool);
    QFETCH(QString, typed);
    QFETCH(QString, applied);
    QFETCH(QString, note);
    Figures::Now().system = Figures::System::Inches;
    const KeskTest::UnitsBack putBack;
    MainWindow window;
    TypeInParts(window);
    window.placing().ShowTypeIn();
    QDialog* typeIn = window.placing().typeInWindow;
    // Offset makes the accepted rows simple: the typed figure is the whole change, and the other
    // two axes stay at 0.
    KeskTest::WithHandId<QComboBox>(typeIn, "type-in.mode")->setCurrentText("Offset");
    KeskTest::WithHandId<QComboBox>(typeIn, "type-in.tool")->setCurrentText(tool);
    auto* x = KeskTest::WithHandId<QDoubleSpinBox>(typeIn, "type-in.x");
    // Read only after mode and tool are set, since both refill the box; a refusal must bring back
    // exactly this value.
    const double held = x->value();
    const int acts = window.history->UndoableCount();
    // Selecting the whole text makes the typing replace it, suffix included, instead of being
    // inserted into it.
    x->selectAll();
    QTest::keyClicks(x, typed);
    QTest::keyClick(x, Qt::Key_Return);
    // Two parts are selected, yet an accepted entry adds a single act, so one Undo takes both
    // back.
    QCOMPARE(window.history->UndoableCount(), acts + (applied.isEmpty() ? 0 : 1));
    if (!applied.isEmpty()) QCOMPARE(window.lastMessage, applied);
    if (note.isEmpty()) return;
    QCOMPARE(typeIn->findChildren<QLabel*>().last()->text(), note);
    QCOMPARE(x->value(), held);
  }

  void TypedOnViewportParts_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<Vec3>("values");
    QTest::addColumn<bool>("offset");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("pivot");
    QTest::addColumn<Vec3>("plateAt");
    QTest::addColumn<Vec3>("plateTurn");
    QTest::addColumn<Vec3>("coverAt");
    QTest::addColumn<QString>("detail");
    QTest::newRow("offset move") << "Move" << Vec3{10, 0, 0} << true << "World"
                                 << "Center" << Vec3{20, 0, 0} << Vec3{0, 0, 90} << Vec3{10, 20, 0}
                                 << "Move Plate, Cover by 10.0, 0.0, 0.0 mm, World frame, pivot center";
    // Each part brings its own centre to the point. Plate goes from (5, 5, 5) by (5, 5, 5), so its
    // placement becomes (15, 5, 5); Cover goes from (2, 22, 2) by (8, -12, 8) and lands at (8, 8,
    // 8).
    QTest::newRow("centre to a point")
        << "Move" << Vec3{10, 10, 10} << false << "World"
        << "Center" << Vec3{15, 5, 5} << Vec3{0, 0, 90} << Vec3{8, 8, 8}
        << "Move Plate, Cover to 10.0, 10.0, 10.0 mm, World frame, pivot center";
    // With the origin as pivot the typed point is the new placement itself, so both parts end at
    // the same one.
    QTest::newRow("origin to a point")
        << "Move" << Vec3{10, 10, 10} << false << "World"
        << "Origin" << Vec3{10, 10, 10} << Vec3{0, 0, 90} << Vec3{10, 10, 10}
        << "Move Plate, Cover to 10.0, 10.0, 10.0 mm, World frame, pivot origin";
    // Each part turns about its own centre. Plate's origin lies (5, -5) from its centre and turns
    // to (5, 5), giving (10, 10, 0); Cover's goes from (-2, -2) to (2, -2), giving (4, 20, 0).
    QTest::newRow("local turn") << "Rotate" << Vec3{0, 0, 90} << true << "Local"
                                << "Center" << Vec3{10, 10, 0} << Vec3{0, 0, 180} << Vec3{4, 20, 0}
                                << "Rotate Plate, Cover by 0.0, 0.0, 90.0 deg, Local frame, pivot center";
  }
  void TypedOnViewportParts() {
    QFETCH(QString, tool);
    QFETCH(Vec3, values);
    QFETCH(bool, offset);
    QFETCH(QString, frame);
    QFETCH(QString, pivot);
    QFETCH(Vec3, plateAt);
    QFETCH(Vec3, plateTurn);
    QFETCH(Vec3, coverAt);
    QFETCH(QString, detail);
    MainWindow window;
    TypeInParts(window);
    QString why;
    QVERIFY(window.placing().SetCoordsNamed(frame, why));
    QVERIFY(window.placing().SetPivotNamed(pivot, why));
    const int acts = window.history->UndoableCount();
    QVERIFY(window.placing().TypeIn(tool, {values.x, values.y, values.z}, offset, why));
    QCOMPARE(window.history->UndoableCount(), acts + 1);
    QCOMPARE(window.lastMessage, detail);
    QVERIFY(Near(window.viewport->PlacementOf(0), plateAt));
    QVERIFY(Near(window.viewport->TurnOf(0), plateTurn));
    QVERIFY(Near(window.viewport->PlacementOf(1), coverAt));
  }

  void Refusals() {
    MainWindow window;
    // Nothing is selected here on purpose. The checks run in order: an unknown tool and a scale
    // get their own reasons, and only a valid Move gets as far as the missing selection.
    ShowParts(*window.viewport, {{"Plate", {}, {0, 0, 0}, {1, 1, 1}}, {"Cover", {}, {0, 0, 0}, {1, 1, 1}}});
    QString why;
    QVERIFY(!window.placing().TypeIn("Spin", {1, 1, 1}, false, why));
    QCOMPARE(why, QString("Spin is not a transform. Use Move, Rotate or Scale."));
    // Tool names are matched by case, so "move" is no tool.
    QVERIFY(!window.placing().TypeIn("move", {1, 1, 1}, false, why));
    QVERIFY(!window.placing().TypeIn("Scale", {50, 50, 50}, false, why));
    QCOMPARE(why, QString("Scale applies to editable parts only. Use Part > Editing > Open."));
    QVERIFY(!window.placing().TypeIn("Move", {1, 1, 1}, false, why));
    QCOMPARE(why, window.toolbar().WhyNothingSelected());
  }

  // On the part in hand: typed values reach the engine as typed, a turn and a position
  // go as one load, and scales keep to the rules of factors and frames.
  void TypedOnPartInHand_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<Vec3>("values");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QJsonArray>("factors");
    // As a float, 0.1 widens to about 0.1000000015, which would spoil the text sent. The test
    // therefore passes the double 0.1 for Move and expects "0.1, 2, 3".
    QTest::newRow("typed 0.1 as typed") << "Move" << Vec3{0.1f, 2, 3} << "World" << QString() << QJsonArray();
    QTest::newRow("equal scale in the view frame")
        << "Scale" << Vec3{50, 50, 50} << "View" << QString() << QJsonArray{0.5, 0.5, 0.5};
    QTest::newRow("unequal scale in the view frame")
        << "Scale" << Vec3{50, 100, 100} << "View"
        << "Unequal scale works along world axes only. Choose World or one factor." << QJsonArray();
    QTest::newRow("unequal scale in the world frame")
        << "Scale" << Vec3{50, 100, 100} << "World" << QString() << QJsonArray{0.5, 1, 1};
    // One zero axis is enough for a refusal, even with the others at 100 %.
    QTest::newRow("scale of zero") << "Scale" << Vec3{0, 100, 100} << "World"
                                   << "Scale must be greater than 0 %." << QJsonArray();
  }
  void TypedOnPartInHand() {
    QFETCH(QString, tool);
    QFETCH(Vec3, values);
    QFETCH(QString, frame);
    QFETCH(QString, refused);
    QFETCH(QJsonArray, factors);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    // Set before the window is made. Locals are destroyed in reverse, so the window goes first,
    // while the log's folder still exists.
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kTypeInSpec, log));
    QString why;
    QVERIFY(window.placing().SetCoordsNamed(frame, why));
    QVERIFY(window.placing().SetPivotNamed("Origin", why));
    const Vec3 pivot = window.viewport->PivotOf(0);
    // The typed value as a person types it: a double, never a widened float.
    const std::array<double, 3> typed{tool == "Move" ? 0.1 : double(values.x), double(values.y),
                                      double(values.z)};
    const bool done = window.placing().TypeIn(tool, typed, false, why);
    QCOMPARE(done, refused.isEmpty());
    // The step's title keeps the percentages as typed, while the request carries them as factors:
    // 50 becomes 0.5.
    if (done && tool == "Scale")
      QCOMPARE(window.steps().handStepTitle,
               QString("Scale %1, %2, %3 %").arg(values.x).arg(values.y).arg(values.z));
    if (!done) {
      QCOMPARE(why, refused);
      // A refusal must send nothing at all. This, like first() below, relies on opening the part
      // leaving no request in the log.
      QVERIFY(Requests(log).isEmpty());
      return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!Requests(log).isEmpty(), 60000);
    const QJsonObject sent = Requests(log).first();
    if (tool == "Move") {
      // The whole object is compared, so an extra key fails too: a plain move sets one field and
      // does not load the part again.
      QCOMPARE(sent, (QJsonObject{{"op", "part.set"}, {"address", "solid.atMm"}, {"value", "0.1, 2, 3"}}));
      return;
    }
    QCOMPARE(sent.value("op").toString(), QString("part.node"));
    QCOMPARE(sent.value("how").toString(), QString("wrap"));
    const QJsonObject node = sent.value("node").toObject();
    QCOMPARE(node.value("kind").toString(), QString("scale"));
    QCOMPARE(node.value("of").toObject(), (QJsonObject{{"kind", "$here"}}));
    QCOMPARE(node.value("factors").toArray(), factors);
    // The scale keeps the pivot where it is.
    const Vec3 at = PlaceTexts::TripleOf(node.value("atMm"));
    // Scaling about zero takes pivot p to f x p, so the node must be shifted by p - f x p to hold
    // it still. With p = 1 and f = 0.5 the shift is 0.5; with a factor of 1 it is 0.
    const Vec3 expected{pivot.x - float(factors[0].toDouble()) * pivot.x,
                        pivot.y - float(factors[1].toDouble()) * pivot.y,
                        pivot.z - float(factors[2].toDouble()) * pivot.z};
    QVERIFY(Near(at, expected));
  }

  // A body with a feature built on it moves with the feature in one load; a body that
  // carries the whole part moves the solid so that its own origin lands on the point.
  void CarriedMoves_data() {
    QTest::addColumn<QJsonObject>("solid");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QJsonObject>("first");
    const QJsonObject box{{"kind", "box"}, {"sizeMm", QJsonArray{10, 10, 10}}, {"atMm", QJsonArray{0, 0, 1}}};
    const QJsonObject hole{
        {"kind", "cylinder"}, {"radiusMm", 2}, {"heightMm", 10}, {"atMm", QJsonArray{5, 5, 0}}};
    const QJsonObject cut{{"kind", "cut"}, {"a", box}, {"b", hole}};
    const QJsonObject apart{{"kind", "sphere"}, {"radiusMm", 1}, {"atMm", QJsonArray{50, 0, 0}}};
    // The box at (0, 0, 1) sent to (3, 0, 0) travels (3, 0, -1). The hole cut from it must travel
    // as far, while the sphere in the other branch does not depend on it.
    QTest::newRow("one feature carried")
        << QJsonObject{{"kind", "union"}, {"a", cut}, {"b", apart}} << "solid.a.a"
        << "Move solid.a.a: atMm 3.0, 0.0, 0.0 mm, with 1 feature built on it"
        << QJsonObject{{"op", "part.load"}};
    // Here the cut is the whole solid, so the travel (3, 0, -1) is written as the solid's own atMm
    // and the box's atMm is left alone.
    QTest::newRow("the whole part")
        << cut << "solid.a"
        << "Move solid.a and everything built on it: the part's atMm 3.0, 0.0, -1.0 mm"
        << QJsonObject{{"op", "part.set"}, {"address", "solid.atMm"}, {"value", "3, 0, -1"}};
  }
  void CarriedMoves() {
    QFETCH(QJsonObject, solid);
    QFETCH(QString, node);
    QFETCH(QString, said);
    QFETCH(QJsonObject, first);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, QJsonObject{{"name", "housing"}, {"solid", solid}}, log));
    window.partInHand.nodeAddress = node;
    QCOMPARE(window.toolbar().LiveTarget(), node);
    QString why;
    QVERIFY(window.placing().SetPivotNamed("Origin", why));
    QVERIFY2(window.placing().TypeIn("Move", {3, 0, 0}, false, why), qPrintable(why));
    // Only the start is compared, up to "Volume: ", because the rows give no figure for it.
    QTRY_VERIFY_WITH_TIMEOUT(window.lastMessage.startsWith(said + ". housing rebuilt. Volume: "), 60000);
    QJsonObject sent = Requests(log).first();
    if (first.value("op") == "part.load") {
      // The hole moved with its box.
      const QJsonObject spec = sent.value("spec").toObject();
      // (5, 5, 0) plus the box's travel (3, 0, -1).
      QCOMPARE(NodeAt(spec, "solid.a.b").value("atMm").toArray(), (QJsonArray{8, 5, -1}));
      QCOMPARE(NodeAt(spec, "solid.a.a").value("atMm").toArray(), (QJsonArray{3, 0, 0}));
      // A load carries the full spec, so once its nodes are checked it is cut down to its op to
      // match the row.
      sent = QJsonObject{{"op", sent.value("op")}};
    }
    QCOMPARE(sent, first);
  }

  void TurnAndPositionGoAsOneLoad() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kTypeInSpec, log));
    QString why;
    QVERIFY(window.placing().SetPivotNamed("Origin", why));
    // Turning about the origin leaves atMm at (1, 2, 3), yet it is sent along with the turn, and
    // the message names both.
    QVERIFY(window.placing().TypeIn("Rotate", {0, 0, 90}, true, why));
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage,
                              QString("Rotate solid: rotateDeg 0.0, 0.0, 90.0 deg, atMm 1.0, 2.0, 3.0 mm. bracket "
                                      "rebuilt. Volume: 1000 mm³"),
                              60000);
    // mid gives an empty list when the log is empty, so the comparison fails cleanly where
    // indexing would not.
    QCOMPARE(Ops(log).mid(0, 1), QStringList{"part.load"});
    const QJsonObject solid = window.partInHand.spec.value("solid").toObject();
    QVERIFY(Near(PlaceTexts::TripleOf(solid.value("atMm")), {1, 2, 3}));
    QVERIFY(Near(PlaceTexts::TripleOf(solid.value("rotateDeg")), {0, 0, 90}));
  }
};

KESK_TEST(MainWindowTypeInTest)
#include "MainWindowTypeInTest.moc"
