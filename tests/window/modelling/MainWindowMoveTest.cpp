/*
 * Drives the Move tool through a real MainWindow and checks where two viewport parts, or a part
 * open for editing, end up. A test sets up its parts, opens the form with MoveBegin, names a mode
 * where it needs one, types values or feeds points, then ends with FinishMove, where true commits
 * and false cancels. Typed values move the viewport parts at once as a preview, so placements can
 * be read before the commit. Results are read from the viewport, the undo history, the said lines
 * and the request log.
 */
#include "KeskTest.h"
#include "window/chrome/VoiceFamily.h"

#include "GeometryMetaTypes.h"
#include "MoveTestKit.h"
#include "commands/ToolRow.h"
#include "project/History.h"
#include "window/modelling/MoveFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "viewport/MoveForm.h"
#include "window/modelling/MoveFamilyPlace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QToolButton>

using namespace MoveTestKit;

namespace {

// The box stands off the origin at 1, 2, 3, so a translation by 10 along X must send 11, 2, 3. A
// commit that sent the bare offset would show up as 10, 0, 0.
const QJsonObject kMoveSpec{
    {"name", "bracket"},
    {"solid",
     QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}, {"atMm", QJsonArray{1, 2, 3}}}}};

// Plate at (10, 0, 0), a 10 mm cube turned 90 degrees about Z (its centre at 5, 5, 5);
// Cover at (0, 20, 0), a 4 mm cube (its centre at 2, 22, 2). Both selected, Plate first.
void MoveTwoParts(MainWindow& window) {
  // The two parts differ in size, place and turn, so a result worked out for one and copied to the
  // other gives wrong numbers.
  ShowParts(*window.viewport,
            {{"Plate", {10, 0, 0}, {0, 0, 0}, {10, 10, 10}}, {"Cover", {0, 20, 0}, {0, 0, 0}, {4, 4, 4}}});
  // The turn makes Plate's own X axis point along world Y, which is what tells the Local frame
  // from the World frame in the expected values.
  window.viewport->SetTurn(0, {0, 0, 90});
  // The picked point is the world origin and its direction is world X. The rows with the Pick
  // frame or the Picked Point pivot depend on both.
  window.viewport->SetPickedPoint(true, {0, 0, 0}, {1, 0, 0});
  window.viewport->SelectPart(0);
  window.viewport->SetAlsoSelected({1});
}

// A refused begin is only logged here. The cast then gives null if no Move form is open, so the
// caller has to check the result before using it.
MoveForm* MoveBegin(MainWindow& window) {
  window.toolRows().toolRow->Note("Move", true, QString());
  QString why;
  if (!window.placing().BeginMove(why)) qWarning("BeginMove refused: %s", qPrintable(why));
  return qobject_cast<MoveForm*>(window.toolbar().MoveFormOpen());
}

// Finds the axis box by its handId property, since the form may hold other combo boxes. If none
// matches, nothing is set and nothing is reported. Index 1 is Y, as the "along Y only" row shows.
void MoveChooseAxis(MoveForm* form, int axis) {
  for (QComboBox* box : form->findChildren<QComboBox*>())
    if (box->property("handId").toString() == "move.axis") box->setCurrentIndex(axis);
}

}  // namespace

class MainWindowMoveTest : public QObject {
  Q_OBJECT

 private slots:
  // Every type of move in several frames and about several pivots, committed on two
  // viewport parts: where each lands and how it is turned.
  void MoveMaths_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("pivot");
    QTest::addColumn<int>("axis");
    // QTest can carry Vec3 in a column only because the type is known to Qt's meta-type system.
    // The column names must match the QFETCH names in MoveMaths exactly.
    QTest::addColumn<Vec3>("values");
    QTest::addColumn<Vec3>("plateAt");
    QTest::addColumn<Vec3>("plateTurn");
    QTest::addColumn<Vec3>("coverAt");
    QTest::addColumn<Vec3>("coverTurn");
    // Plate already has this turn when the move begins, so every translation row expects it
    // unchanged, while the rotate rows expect 90 + 90 = 180.
    const Vec3 turned{0, 0, 90}, none{};
    QTest::newRow("free, world") << "Free"
                                 << "World"
                                 << "Center" << 0 << Vec3{5, 0, 0} << Vec3{15, 0, 0} << turned
                                 << Vec3{5, 20, 0} << none;
    // Each part moves along its own axes. Plate's local X is world Y, so 5 takes it from 10, 0, 0
    // to 10, 5, 0, while the unturned Cover goes from 0, 20, 0 to 5, 20, 0.
    QTest::newRow("by distance, local")
        << "By Distance"
        << "Local"
        << "Center" << 0 << Vec3{5, 0, 0} << Vec3{10, 5, 0} << turned << Vec3{5, 20, 0} << none;
    // All three values are typed, but only the chosen axis counts: Y takes the 7, and the 5 and 9
    // have no effect.
    QTest::newRow("along Y only") << "Along Axis"
                                  << "World"
                                  << "Center" << 1 << Vec3{5, 7, 9} << Vec3{10, 7, 0} << turned
                                  << Vec3{0, 27, 0} << none;
    // Each part brings its own centre to the target. Plate's centre 5, 5, 5 goes to 0, 0, 0, a
    // shift of -5 on each axis. Cover's centre 2, 22, 2 does the same, so both centres end up in
    // one place.
    QTest::newRow("to position, centre")
        << "To Position"
        << "World"
        << "Center" << 0 << Vec3{0, 0, 0} << Vec3{5, -5, -5} << turned << Vec3{-2, -2, -2} << none;
    // With the origin as pivot the typed position is the new placement itself, so both parts land
    // on 1, 2, 3.
    QTest::newRow("to position, origin")
        << "To Position"
        << "World"
        << "Origin" << 0 << Vec3{1, 2, 3} << Vec3{1, 2, 3} << turned << Vec3{1, 2, 3} << none;
    // One picked point at 0, 0, 0 serves both parts, so taking it to 1, 1, 1 shifts both by the
    // same amount and keeps the distance between them.
    QTest::newRow("to position, picked point")
        << "To Position"
        << "Pick"
        << "Picked Point" << 0 << Vec3{1, 1, 1} << Vec3{11, 1, 1} << turned << Vec3{1, 21, 1} << none;
    // The third value runs along the picked direction, which is world X, so 0, 0, 5 moves both
    // parts by 5 in X.
    QTest::newRow("free, picked frame")
        << "Free"
        << "Pick"
        << "Center" << 0 << Vec3{0, 0, 5} << Vec3{15, 0, 0} << turned << Vec3{5, 20, 0} << none;
    // The offset is To minus From in world axes, 1, 2, 3 for both parts. Read in Plate's local
    // axes it would be -2, 1, 3 and Plate would land on 8, 1, 3 instead.
    QTest::newRow("point to point ignores the frame")
        << "Point to Point"
        << "Local"
        << "Center" << 0 << Vec3{} << Vec3{11, 2, 3} << turned << Vec3{1, 22, 3} << none;
    // Each part turns about its own centre, so its placement has to shift to keep that centre
    // still. At 180 degrees Plate's centre lies at -5, -5, 5 from its origin, and 10, 10, 0 puts
    // it back at 5, 5, 5. Cover's stays at 2, 22, 2.
    QTest::newRow("rotate, world, centre")
        << "Rotate"
        << "World"
        << "Center" << 0 << Vec3{0, 0, 90} << Vec3{10, 10, 0} << Vec3{0, 0, 180} << Vec3{4, 20, 0} << turned;
    // Turning about a part's own origin leaves the placement alone and adds only to the turn.
    QTest::newRow("rotate, local, origin")
        << "Rotate"
        << "Local"
        << "Origin" << 0 << Vec3{0, 0, 90} << Vec3{10, 0, 0} << Vec3{0, 0, 180} << Vec3{0, 20, 0} << turned;
  }
  void MoveMaths() {
    QFETCH(QString, mode);
    QFETCH(QString, frame);
    QFETCH(QString, pivot);
    QFETCH(int, axis);
    QFETCH(Vec3, values);
    QFETCH(Vec3, plateAt);
    QFETCH(Vec3, plateTurn);
    QFETCH(Vec3, coverAt);
    QFETCH(Vec3, coverTurn);
    MainWindow window;
    MoveTwoParts(window);
    QString why;
    // Frame and pivot are set on the window before the form opens, so this also checks that a new
    // move takes them up.
    QVERIFY(window.placing().SetCoordsNamed(frame, why));
    QVERIFY(window.placing().SetPivotNamed(pivot, why));
    MoveForm* form = MoveBegin(window);
    QVERIFY(form);
    QVERIFY(form->SetModeNamed(mode, why));
    MoveChooseAxis(form, axis);
    // This mode gets its offset from two clicked points, the first being From and the second To.
    // The points are handed over directly, without mouse events.
    if (mode == "Point to Point") {
      window.placing().TookMovePoint({0, 0, 0}, "Vertex");
      window.placing().TookMovePoint({1, 2, 3}, "Face Centre");
    } else {
      form->TypeValues(values);
    }
    // The preview already shows where the parts go.
    QVERIFY(Near(window.viewport->PlacementOf(0), plateAt));
    // Counted after the preview and before the commit, so the difference is what FinishMove adds.
    // Two parts moved together must make one undo step, not two.
    const int acts = window.history->UndoableCount();
    QVERIFY2(window.placing().FinishMove(true, why), qPrintable(why));
    QVERIFY(!window.toolbar().MoveFormOpen());
    QCOMPARE(window.history->UndoableCount(), acts + 1);
    QVERIFY(Near(window.viewport->PlacementOf(0), plateAt));
    QVERIFY(Near(window.viewport->TurnOf(0), plateTurn));
    QVERIFY(Near(window.viewport->PlacementOf(1), coverAt));
    QVERIFY(Near(window.viewport->TurnOf(1), coverTurn));
  }

  // Between displacement types the move made so far carries over; to or from Rotate
  // or Point to Point it starts over from where the parts began.
  void ModeChangesCarryOrStartOver() {
    MainWindow window;
    MoveTwoParts(window);
    MoveForm* form = MoveBegin(window);
    QVERIFY(form);
    QString why;
    form->TypeValues({5, 0, 0});
    QVERIFY(form->SetModeNamed("Free", why));
    QCOMPARE(form->Values(), (Vec3{5, 0, 0}));
    QVERIFY(Near(window.viewport->PlacementOf(1), {5, 20, 0}));
    // Plate's centre began at 5, 5, 5 and has moved by 5 in X, so the form must show 10, 5, 5
    // while the part itself stays where it is.
    QVERIFY(form->SetModeNamed("To Position", why));
    // Where the first part's pivot now stands.
    QVERIFY(Near(form->Values(), {10, 5, 5}));
    QVERIFY(Near(window.viewport->PlacementOf(0), {15, 0, 0}));
    QVERIFY(form->SetModeNamed("Rotate", why));
    QCOMPARE(form->Values(), (Vec3{}));
    QVERIFY(Near(window.viewport->PlacementOf(0), {10, 0, 0}));
    QVERIFY(Near(window.viewport->PlacementOf(1), {0, 20, 0}));
    QVERIFY(window.viewport->RotateArmed());
    // A second begin changes nothing.
    QVERIFY(window.placing().BeginMove(why));
    QCOMPARE(window.toolbar().MoveFormOpen(), form);
    // Cancel puts everything back and says so.
    form->SetModeNamed("By Distance", why);
    form->TypeValues({0, 3, 0});
    QVERIFY(window.placing().FinishMove(false, why));
    QCOMPARE(window.voice().infoLineSaid, QString("Move  cancelled, nothing moved"));
    QVERIFY(Near(window.viewport->PlacementOf(1), {0, 20, 0}));
    QVERIFY(!window.viewport->MoveArmed());
    // The cancel has ended the move, so a commit now is refused with a reason, not taken as an
    // empty move.
    QVERIFY(!window.placing().FinishMove(true, why));
    QCOMPARE(why, QString("Move is not running."));
  }

  void PointsAndPickAgain() {
    MainWindow window;
    MoveTwoParts(window);
    MoveForm* form = MoveBegin(window);
    QVERIFY(form);
    QString why;
    QVERIFY(form->SetModeNamed("Point to Point", why));
    QVERIFY(window.viewport->PointPickArmed());
    QVERIFY(!form->OkAllowed());
    QCOMPARE(form->Says(), QString("Click the point that moves."));
    // An empty name means the click hit nothing, so its coordinates are ignored and the form still
    // waits for the first point.
    window.placing().TookMovePoint({9, 9, 9}, QString());
    QCOMPARE(
        form->Says(),
        QString("Nothing under the pointer. Click a corner, an edge midpoint, a face centre or a face."));
    window.placing().TookMovePoint({0, 0, 0}, "Vertex");
    QCOMPARE(form->Says(), QString("Click where it goes."));
    // With only the From point there is no offset yet, so the commit is refused with the same
    // sentence the form shows.
    QVERIFY(!window.placing().FinishMove(true, why));
    QCOMPARE(why, QString("Click where it goes."));
    window.placing().TookMovePoint({0, 0, 4}, "Edge Midpoint");
    QVERIFY(form->OkAllowed());
    QCOMPARE(form->Says(), QString("Press OK to keep it, or Pick Again."));
    QVERIFY(Near(window.viewport->PlacementOf(1), {0, 20, 4}));
    // A third point starts over as a new From, the parts back where they began.
    window.placing().TookMovePoint({1, 1, 1}, "Vertex");
    QVERIFY(Near(window.viewport->PlacementOf(1), {0, 20, 0}));
    QCOMPARE(form->Says(), QString("Click where it goes."));
    window.placing().TookMovePoint({1, 1, 2}, "Vertex");
    // Emitted by hand in place of the form's own control. Both points are dropped and the preview
    // is undone, so the form asks for the moving point again.
    emit form->PointsCleared();
    QVERIFY(Near(window.viewport->PlacementOf(1), {0, 20, 0}));
    QCOMPARE(form->Says(), QString("Click the point that moves."));
  }

  // Another selection while viewport parts move restarts the move from it.
  void SelectionChangeRestarts() {
    MainWindow window;
    MoveTwoParts(window);
    MoveForm* form = MoveBegin(window);
    QVERIFY(form);
    form->TypeValues({5, 0, 0});
    window.viewport->SelectPart(1);
    // Back where it began, and the form starts from the new selection.
    QVERIFY(Near(window.viewport->PlacementOf(0), {10, 0, 0}));
    QCOMPARE(form->Values(), (Vec3{}));
    // The restarted move covers Cover alone, so the same 5 now shifts Cover and leaves Plate at
    // 10, 0, 0.
    form->TypeValues({5, 0, 0});
    QString why;
    QVERIFY(window.placing().FinishMove(true, why));
    QCOMPARE(window.lastMessage, QString("Move Cover by 5.0, 0.0, 0.0 mm, World frame, pivot center"));
    QVERIFY(Near(window.viewport->PlacementOf(1), {5, 20, 0}));
    QVERIFY(Near(window.viewport->PlacementOf(0), {10, 0, 0}));
  }

  // A drag of the first part shows its move in the form and carries the others along;
  // a ring drag ending while the form is open belongs to the move.
  void DragsFollowTheFirstPart() {
    MainWindow window;
    MoveTwoParts(window);
    MoveForm* form = MoveBegin(window);
    QVERIFY(form);
    // Without a handle drag under way a moved part is not followed.
    window.viewport->SetPlacement(0, {13, 0, 0});
    QCOMPARE(form->Values(), (Vec3{}));
    // The signal carries the old and new placement. Their difference, 3, 0, 0, goes into the form
    // and onto Cover, taking it from 0, 20, 0 to 3, 20, 0.
    emit window.viewport->PartMoveEnded(0, "Plate", {10, 0, 0}, {13, 0, 0});
    QCOMPARE(form->Values(), (Vec3{3, 0, 0}));
    QVERIFY(Near(window.viewport->PlacementOf(1), {3, 20, 0}));
    QString why;
    QVERIFY(form->SetModeNamed("Rotate", why));
    window.viewport->SetTurn(0, {0, 0, 180});
    // The ring drag must not write an undo step of its own while the form is open, as the turn is
    // kept or dropped with the whole move.
    const int acts = window.history->UndoableCount();
    emit window.viewport->PartTurnEnded(0, "Plate", {0, 0, 90}, {0, 0, 180}, {10, 0, 0}, {10, 0, 0});
    QCOMPARE(window.history->UndoableCount(), acts);
    QVERIFY(Near(form->Values(), {0, 0, 90}));
    QVERIFY(Near(window.viewport->TurnOf(1), {0, 0, 90}));
  }

  // Another tool chosen while moving cancels the move first.
  void RotateCancelsTheMove() {
    MainWindow window;
    MoveTwoParts(window);
    MoveForm* form = MoveBegin(window);
    QVERIFY(form);
    QVERIFY(window.toolRows().toolRow->Find("Move")->button->isChecked());
    form->TypeValues({5, 0, 0});
    QVERIFY(Near(window.viewport->PlacementOf(0), {15, 0, 0}));
    QString why;
    // Arming the other tool has to clear the form, the stored start, the preview and the checked
    // button together, and still leave Rotate armed.
    QVERIFY(window.placing().ArmTool("Rotate", why));
    QVERIFY(!window.toolbar().MoveFormOpen());
    QVERIFY(!window.placing().moveStart);
    QVERIFY(Near(window.viewport->PlacementOf(0), {10, 0, 0}));
    QVERIFY(window.viewport->RotateArmed());
    QVERIFY(!window.toolRows().toolRow->Find("Move")->button->isChecked());
    QCOMPARE(window.toolbar().ToolNow(), QString("Rotate"));
  }

  void CommitRefusalsOnViewportParts() {
    MainWindow window;
    MoveTwoParts(window);
    MoveForm* form = MoveBegin(window);
    QVERIFY(form);
    QString why;
    // Committing without any change is accepted, not refused: it returns true and says that
    // nothing moved.
    QVERIFY(window.placing().FinishMove(true, why));
    QCOMPARE(window.voice().infoLineSaid, QString("Move  nothing moved"));
    // Copy is greyed for placed parts, with its reason.
    form = MoveBegin(window);
    QVERIFY(form);
    QCheckBox* copy = form->findChild<QCheckBox*>();
    QVERIFY(copy && !copy->isEnabled());
    QCOMPARE(copy->toolTip(),
             QString("Copy works on a part open for editing. A placed part cannot be added to an "
                     "assembly from here yet."));
    // With nothing selected OK is greyed with the reason.
    window.viewport->SelectPart(-1);
    QVERIFY(!form->OkAllowed());
    QVERIFY(!window.placing().FinishMove(true, why));
    QCOMPARE(why, window.toolbar().WhyNothingSelected());
  }

  // The part in hand: a translation sets the solid's atMm, a turn loads the whole
  // spec, a copy adds a node, and no change sends nothing.
  void CommitOnPartInHand_data() {
    // The "first" column holds the operation and, where there is one, its address, as the first
    // request after the part is opened. An empty list means no request at all.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Vec3>("values");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QString>("said");
    QTest::newRow("translation") << "By Distance" << Vec3{10, 0, 0} << false
                                 << QStringList{"part.set solid.atMm"}
                                 << "Move bracket: rotateDeg 0.0, 0.0, 0.0 deg, atMm 11.0, 2.0, 3.0 mm";
    // The expected text stops before the position, because turning about a pivot also shifts atMm
    // and this row checks only the turn.
    QTest::newRow("rotate") << "Rotate" << Vec3{0, 0, 90} << false << QStringList{"part.load"}
                            << "Rotate bracket: rotateDeg 0.0, 0.0, 90.0 deg, atMm ";
    QTest::newRow("copy in place") << "By Distance" << Vec3{} << true << QStringList{"part.node"}
                                   << "Move a copy of bracket by 0.0, 0.0, 0.0 mm";
    QTest::newRow("nothing moved") << "By Distance" << Vec3{} << false << QStringList{}
                                   << "Move  nothing moved";
  }
  void CommitOnPartInHand() {
    QFETCH(QString, mode);
    QFETCH(Vec3, values);
    QFETCH(bool, copy);
    QFETCH(QStringList, first);
    QFETCH(QString, said);
    // Declared before the window, so it is destroyed after it and the files outlive the window
    // that uses them.
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kMoveSpec, log));
    MoveForm* form = MoveBegin(window);
    QVERIFY(form);
    QString why;
    QVERIFY(form->SetModeNamed(mode, why));
    QVERIFY(form->OkAllowed());
    form->TypeValues(values);
    form->SetCopy(copy);
    QVERIFY(window.placing().FinishMove(true, why));
    if (first.isEmpty()) {
      QCOMPARE(window.voice().infoLineSaid, said);
      QVERIFY(Requests(log).isEmpty());
      return;
    }
    // The answer arrives through the event loop, so the text is waited for. It is compared as a
    // prefix, since a row may leave the end of the sentence open.
    QTRY_VERIFY_WITH_TIMEOUT(window.lastMessage.startsWith(said), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!Requests(log).isEmpty(), 60000);
    // Relies on OpenPart leaving no request in the log, or an opening request would be taken for
    // the commit.
    const QJsonObject sent = Requests(log).first();
    QString asked = sent.value("op").toString();
    if (sent.contains("address")) asked += " " + sent.value("address").toString();
    QCOMPARE(QStringList{asked}, first);
    if (copy) {
      // A copy moved by nothing keeps the original place 1, 2, 3, and "add" makes it a further
      // node beside the solid.
      QCOMPARE(sent.value("node").toObject().value("atMm").toArray(), (QJsonArray{1, 2, 3}));
      QCOMPARE(sent.value("how").toString(), QString("add"));
    }
    if (mode == "Rotate") {
      const QJsonObject solid = window.partInHand.spec.value("solid").toObject();
      QVERIFY(Near(PlaceTexts::TripleOf(solid.value("rotateDeg")), {0, 0, 90}));
    }
  }
};

KESK_TEST(MainWindowMoveTest)
#include "MainWindowMoveTest.moc"
