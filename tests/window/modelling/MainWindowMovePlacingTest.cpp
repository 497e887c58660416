/*
 * Checks how a placement is written as text, sent to the part session, read back into the part in
 * hand, and undone. SetNodePlacement and LoadCarriedSpec start a chain of requests and return at
 * once; the outcome arrives later through the done callback, lastMessage or a warning. The session
 * tests therefore wait for that outcome and only then compare the request log and the spec.
 * PoseParts works without a session, on the viewport, the project's placements and the history.
 * The environment variables have to be set before the part is opened, so that they are in place
 * when its session starts.
 */
#include "KeskTest.h"

#include "MoveTestKit.h"
#include "commands/Feedback.h"
#include "engine/EngineSession.h"
#include "project/History.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/MoveFamilyPlace.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QJsonArray>

#include <memory>

using namespace MoveTestKit;

namespace {

// The box is 20 x 10 x 5, which gives the 1000 mm³ in the expected messages. Moving or turning it
// leaves that volume unchanged.
const QJsonObject kPlacingSpec{
    {"name", "bracket"},
    {"solid",
     QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}, {"atMm", QJsonArray{1, 2, 3}}}}};

// Collects only the warnings, in the order they were recorded, so ordinary messages do not disturb
// an exact comparison.
QStringList PlacingWarnings(MainWindow& window) {
  QStringList out;
  for (const Feedback::Entry& entry : Feedback::For(&window)->entries)
    if (entry.level == Feedback::Warning) out << entry.text;
  return out;
}

}  // namespace

// Each test that needs a window makes its own, so no session, history or feedback carries over. Qt
// Test runs a slot ending in _data first and then calls its namesake once per row.
class MainWindowMovePlacingTest : public QObject {
  Q_OBJECT

 private slots:
  // The formatters run while the rows are being built, so the test slot only compares two finished
  // texts.
  void Formatters_data() {
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("expected");
    using namespace PlaceTexts;
    // Triple drops trailing zeros, so the text is the same form that part.set takes as its value
    // further down.
    QTest::newRow("triple of a point") << Triple(Vec3{12.5f, 0, 40}) << "12.5, 0, 40";
    // A float from the viewport is written as the shortest text of that float.
    QTest::newRow("triple of a float 0.1") << Triple(Vec3{0.1f, 2, 3}) << "0.1, 2, 3";
    // The array overload takes doubles. The float 0.1 widened to double is about 0.10000000149,
    // and 12 digits would show that tail, so the two overloads cannot share one way of formatting.
    QTest::newRow("triple of a typed 0.1") << Triple(std::array<double, 3>{0.1, 2, 3}) << "0.1, 2, 3";
    // 123456789.125 has exactly 12 significant digits and comes through whole, 1/3 is cut after
    // 12, and negative zero loses its sign.
    QTest::newRow("triple keeps 12 digits")
        << Triple(std::array<double, 3>{1.0 / 3, -0.0, 123456789.125}) << "0.333333333333, 0, 123456789.125";
    // 0.0001 is still written plainly while 0.00001 switches to an exponent. 1e12 needs 13 digits,
    // one more than the 12 kept, so it switches too.
    QTest::newRow("triple exponents")
        << Triple(std::array<double, 3>{0.00001, 1e12, 0.0001}) << "1e-05, 1e+12, 0.0001";
    QTest::newRow("mm") << Mm(Vec3{10, -2.5f, 0}) << "10.0, -2.5, 0.0 mm";
    // -0.01 rounds to zero at one decimal and must not appear as "-0.0". 0.05 as a float lies just
    // above 0.05, so it rounds up to 0.1.
    QTest::newRow("mm of a tiny negative") << Mm(Vec3{-0.01f, 0.05f, 1234.56f}) << "0.0, 0.1, 1234.6 mm";
    QTest::newRow("deg") << Deg(Vec3{0, 0, 90}) << "0.0, 0.0, 90.0 deg";
    QTest::newRow("shortest step") << Shortest(7.5) + "|" + Shortest(15) + "|" + Shortest(12.5)
                                   << "7.5|15|12.5";
    // Turns the parsed vector back into text, so these rows fit the same two string columns.
    const auto tripleOf = [](const QJsonValue& v) {
      const Vec3 t = TripleOf(v);
      return QString("%1 %2 %3").arg(t.x).arg(t.y).arg(t.z);
    };
    QTest::newRow("tripleOf three") << tripleOf(QJsonArray{1, 2.5, -3}) << "1 2.5 -3";
    // Anything but an array of exactly three values gives all zeros; no part of a shorter or
    // longer array is used.
    QTest::newRow("tripleOf two") << tripleOf(QJsonArray{1, 2}) << "0 0 0";
    QTest::newRow("tripleOf four") << tripleOf(QJsonArray{1, 2, 3, 4}) << "0 0 0";
    QTest::newRow("tripleOf text") << tripleOf(QJsonValue("1, 2, 3")) << "0 0 0";
    // With the right length, a value that is not a number becomes 0 by itself and its neighbours
    // are kept.
    QTest::newRow("tripleOf non-number") << tripleOf(QJsonArray{1, "a", 3}) << "1 0 3";
  }
  void Formatters() {
    QFETCH(QString, made);
    QFETCH(QString, expected);
    QCOMPARE(made, expected);
  }

  // Each placement through the stand-in's part session: the requests in order, what
  // done heard, the spec read back and whether the sentence was said.
  void NodePlacementOnTheSession_data() {
    QTest::addColumn<QString>("turn");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QByteArray>("refuse");
    QTest::addColumn<QList<QJsonObject>>("sent");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<int>("done");
    QTest::addColumn<QJsonObject>("solid");
    const QJsonObject before = kPlacingSpec.value("solid").toObject();
    // QJsonObject copies behave as values, so changing moved or turned leaves before as it was for
    // the refusal rows.
    QJsonObject moved = before;
    moved.insert("atMm", QJsonArray{12.5, 0, 40});
    QJsonObject turned = before;
    turned.insert("rotateDeg", QJsonArray{0, 0, 90});
    QJsonObject both = moved;
    both.insert("rotateDeg", QJsonArray{0, 0, 90});
    QJsonObject bothSpec = kPlacingSpec;
    bothSpec.insert("solid", both);
    // part.set carries the triple as text, while the spec in part.load carries it as a JSON array.
    const QJsonObject setAt{{"op", "part.set"}, {"address", "solid.atMm"}, {"value", "12.5, 0, 40"}};
    const QJsonObject setTurn{{"op", "part.set"}, {"address", "solid.rotateDeg"}, {"value", "0, 0, 90"}};
    const QJsonObject load{{"op", "part.load"}, {"spec", bothSpec}};
    // These three requests end every row, taken or refused, so the part in hand is refreshed from
    // the session in either case.
    const QStringList readBack{"part.spec", "part.preview", "part.subshapes"};
    QTest::newRow("position alone") << ""
                                    << "12.5, 0, 40" << QByteArray() << QList<QJsonObject>{setAt}
                                    << (QStringList{"part.set"} + readBack) << 1 << moved;
    QTest::newRow("turn alone") << "0, 0, 90"
                                << "" << QByteArray() << QList<QJsonObject>{setTurn}
                                << (QStringList{"part.set"} + readBack) << 1 << turned;
    // Turn and position together go out as one part.load of the whole spec, not as two part.set
    // requests. They are taken or refused together, so a turn cannot stay behind without its
    // position.
    QTest::newRow("both as one load") << "0, 0, 90"
                                      << "12.5, 0, 40" << QByteArray() << QList<QJsonObject>{load}
                                      << (QStringList{"part.load"} + readBack) << 1 << both;
    // A refusal asks for the spec itself, then the chain reads spec and preview back.
    QTest::newRow("position refused")
        << ""
        << "12.5, 0, 40" << QByteArray("part.set solid.atMm") << QList<QJsonObject>{setAt}
        << (QStringList{"part.set", "part.spec"} + readBack) << 0 << before;
    // The refusal is already active while OpenPart runs, and OpenPart has to succeed, so this text
    // must not match the load that opens the part.
    QTest::newRow("both refused, nothing kept")
        << "0, 0, 90"
        << "12.5, 0, 40" << QByteArray("part.load #2") << QList<QJsonObject>{load}
        << (QStringList{"part.load", "part.spec"} + readBack) << 0 << before;
    // With both texts empty nothing is changed, yet the read-back still runs and done hears true.
    // No part.export follows, as there was no edit.
    QTest::newRow("empty texts send nothing")
        << ""
        << "" << QByteArray() << QList<QJsonObject>{} << readBack << 1 << before;
  }
  void NodePlacementOnTheSession() {
    QFETCH(QString, turn);
    QFETCH(QString, at);
    QFETCH(QByteArray, refuse);
    QFETCH(QList<QJsonObject>, sent);
    QFETCH(QStringList, ops);
    QFETCH(int, done);
    QFETCH(QJsonObject, solid);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    Env refusing("KESK_STANDIN_REFUSE_AT", refuse);
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kPlacingSpec, log));
    // What done heard; -1 while it has not been called.
    auto heard = std::make_shared<int>(-1);
    QString why;
    // True only says that the placement was started; whether the session took it is what done
    // hears.
    QVERIFY(window.placing().SetNodePlacement(
        "solid", turn, at, "Placed the bracket", [heard](bool ok) { *heard = ok; }, why));
    // Sending empties the kept spec: the tools on the part in hand stand down meanwhile.
    QVERIFY(!window.toolbar().LivePartInHand());
    QTRY_VERIFY_WITH_TIMEOUT(*heard >= 0, 60000);
    QCOMPARE(*heard, done);
    // A placement taken is an edit of a part with its own spec file: a revision follows.
    if (done == 1 && !sent.isEmpty()) {
      // The export comes after done, so the log is read only once this message has appeared.
      // Reading it earlier could miss the last request.
      QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, QString("Placed the bracket. bracket rebuilt. Volume: 1000 mm³"), 60000);
      ops << "part.export";
    }
    QCOMPARE(Ops(log), ops);
    // Only the leading requests are compared in full; the read-back after them is checked by name
    // through ops.
    QCOMPARE(Requests(log).mid(0, sent.size()), sent);
    QCOMPARE(window.partInHand.spec.value("solid").toObject(), solid);
    // The tools are live again after a refusal too, because the spec is read back either way.
    QVERIFY(window.toolbar().LivePartInHand());
    if (done == 1) {
      QVERIFY(!window.partInHand.committing);
    } else {
      const QStringList warned = PlacingWarnings(window);
      // A refused part.set names its address in the warning, a refused part.load does not. Exactly
      // one warning is expected.
      const QString expected = refuse.startsWith("part.load")
                                   ? "part.load is switched off for this test"
                                   : "part.set of solid.atMm is switched off for this test";
      QCOMPARE(warned, QStringList{expected});
    }
  }

  // A loaded spec is said once the preview is drawn; a refused one is not.
  void LoadCarriedSpecSaysOnlyWhenTaken() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kPlacingSpec, log));
    QJsonObject spec = kPlacingSpec;
    QJsonObject solid = spec.value("solid").toObject();
    // Only the position changes, so the volume in the message stays at 1000.
    solid.insert("atMm", QJsonArray{5, 5, 5});
    spec.insert("solid", solid);
    QString why;
    QVERIFY(window.placing().LoadCarriedSpec(spec, "Carried it", why));
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, QString("Carried it. bracket rebuilt. Volume: 1000 mm³"), 60000);
    // The same chain as a combined turn and position: one load, three reads, then the export for
    // the new revision.
    QCOMPARE(Ops(log), (QStringList{"part.load", "part.spec", "part.preview", "part.subshapes", "part.export"}));
    QCOMPARE(window.partInHand.spec, spec);
  }

  // An array value is refused by the part session, which takes only text.
  void ArrayValueIsRefusedBySession() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kPlacingSpec, log));
    bool answered = false;
    EngineSession::Answer got;
    // Asks the session directly, because SetNodePlacement takes its triples as text and would not
    // send an array.
    window.session->Ask(
        QJsonObject{{"op", "part.set"}, {"address", "solid.atMm"}, {"value", QJsonArray{1, 2, 3}}},
        [&](const EngineSession::Answer& answer) {
          got = answer;
          answered = true;
        });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    QVERIFY(!got.done);
    QCOMPARE(got.reason, QString("part.set takes its value as text, such as \"1, 2, 3\", not as an array"));
  }

  // The session gone before the finishing step: no sentence, no done.
  void SessionClosedEndsTheChainQuietly() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logging("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPart(window, folder, kPlacingSpec, log));
    // What done heard; -1 while it has not been called.
    auto heard = std::make_shared<int>(-1);
    QString why;
    QVERIFY(window.placing().SetNodePlacement(
        "solid", QString(), "4, 5, 6", "Never said", [heard](bool ok) { *heard = ok; }, why));
    // The session is noted and the spy connected before the stop, while window.session still
    // points to it.
    QPointer<EngineSession> closing(window.session);
    QSignalSpy gone(closing.data(), &QObject::destroyed);
    window.partSession().StopPartSession();
    // QSignalSpy::wait counts only signals that arrive during the wait, so the session has to be
    // destroyed from the event loop and not inside StopPartSession.
    QVERIFY(gone.wait(120000));
    // Lets events still queued run, so a late call of done would show up in the next check.
    QCoreApplication::processEvents();
    QCOMPARE(*heard, -1);
    QVERIFY(window.lastMessage != QString("Never said"));
    // With no session nothing goes out, and the reason says so.
    QVERIFY(!window.placing().SetNodePlacement("solid", QString(), "4, 5, 6", "x", {}, why));
    QCOMPARE(why, QString("Part cannot be edited. Use Part > Editing > Open."));
  }

  // One act for two names, one of them not shown; undo and redo move the shown part and
  // the project's placements, a first placement's solverAtMm included.
  void PosePartsUndoAndRedo() {
    MainWindow window;
    ShowParts(*window.viewport,
              {{"Plate", {1, 2, 3}, {0, 0, 0}, {10, 10, 10}}, {"Cover", {0, 0, 0}, {0, 0, 0}, {5, 5, 5}}});
    // Cover has a stored placement that differs from where it is shown, while Plate has none. This
    // covers both replacing a record and adding one.
    const PlacedPart kept{"what is open", "Cover", {7, 7, 7}, {0, 0, 0}, {0, 0, 10}};
    window.project().workingSet.placements = {kept};
    const int acts = window.history->UndoableCount();
    // Names, positions and turns are matched by index. Ghost is skipped but keeps its slot, so
    // Cover still gets the third position, {0, 5, 0}, and not Ghost's {1, 1, 1}.
    window.placing().PoseParts({"Plate", "Ghost", "Cover"}, {{10, 0, 0}, {1, 1, 1}, {0, 5, 0}},
                     {{0, 0, 90}, {}, {0, 0, 0}}, "Move Plate", "Plate moved");
    QCOMPARE(window.history->UndoableCount(), acts + 1);
    QCOMPARE(PlacingWarnings(window), QStringList{"Ghost  not on screen"});
    QCOMPARE(window.lastMessage, QString("Plate moved"));
    QCOMPARE(window.viewport->PlacementOf(0), (Vec3{10, 0, 0}));
    QCOMPARE(window.viewport->TurnOf(0), (Vec3{0, 0, 90}));
    // Cover's record is updated where it stands and Plate's is added after it. Plate's second
    // triple, {1, 2, 3}, is the place it was shown at before the act.
    const QList<PlacedPart> posed{{"what is open", "Cover", {0, 5, 0}, {0, 0, 0}, {0, 0, 0}},
                                  {"what is open", "Plate", {10, 0, 0}, {1, 2, 3}, {0, 0, 90}}};
    QCOMPARE(window.project().workingSet.placements, posed);
    // One undo reverses the whole act: Plate's new record disappears and Cover gets back its
    // stored {7, 7, 7} and its turn of 10.
    QVERIFY(window.history->Undo());
    QCOMPARE(window.viewport->PlacementOf(0), (Vec3{1, 2, 3}));
    QCOMPARE(window.viewport->TurnOf(0), (Vec3{}));
    QCOMPARE(window.project().workingSet.placements, QList<PlacedPart>{kept});
    QVERIFY(window.history->Redo());
    QCOMPARE(window.viewport->PlacementOf(0), (Vec3{10, 0, 0}));
    QCOMPARE(window.project().workingSet.placements, posed);
  }
};

KESK_TEST(MainWindowMovePlacingTest)
#include "MainWindowMovePlacingTest.moc"
