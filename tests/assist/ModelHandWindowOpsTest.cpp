/*
 * Asks a ModelHand for its "list", "close" and "shot" operations and checks the JSON it answers,
 * word for word where it refuses. Most requests go through HandOpsAsk to the hand of a fresh test
 * Window, while the tests for a missing or empty picture build a ModelHand of their own. Shots
 * land in one real folder shared by the tests, so a test that reads a file there first removes the
 * old one, and the test that blocks the folder has to unblock it again. The dialog test has to
 * queue its questions before the press that opens the dialog.
 */
#include "HandTestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using HandTestKit::Window;

namespace {

QJsonObject HandOpsAsk(Window& w, const QJsonObject& request) { return w.hand->AnswerAs(QStringLiteral("plan"), request); }

// The folder sits beside the file DefaultPath names: for /d/x it is /d/shots.
QString HandOpsShots() {
  return QDir(QFileInfo(ModelHand::DefaultPath()).absolutePath()).filePath(QStringLiteral("shots"));
}

}  // namespace

class ModelHandWindowOpsTest : public QObject {
  Q_OBJECT

 private slots:
  // "list" gives every control, or those whose id holds "match", with their count; with
  // only the main window open it names no other window.
  void ListsTheControls() {
    Window w;
    const QJsonObject all = HandOpsAsk(w, {{"op", "list"}});
    QStringList ids;
    for (const QJsonValue& control : all.value("controls").toArray()) ids << control.toObject().value("id").toString();
    // The lists are compared whole, so the order of the controls counts as well as their ids.
    QCOMPARE(ids, (QStringList{"test.poke", "test.ask", "test.greyed", "test.width"}));
    QCOMPARE(all.value("count").toInt(), 4);
    QCOMPARE(all.value("said").toObject(), w.Said());
    QVERIFY(!all.contains("windows") && !all.contains("open"));
    // "st.a" occurs inside "test.ask" alone, and not at its start, so the match is a search
    // anywhere in the id.
    const QJsonObject some = HandOpsAsk(w, {{"op", "list"}, {"match", "st.a"}});
    QCOMPARE(some.value("count").toInt(), 1);
    QCOMPARE(some.value("controls").toArray().first().toObject().value("label").toString(), QStringLiteral("Ask..."));
    // Were case ignored, "ST." would match all four ids; a count of 0 shows that it is not.
    QCOMPARE(HandOpsAsk(w, {{"op", "list"}, {"match", "ST."}}).value("count").toInt(), 0);
  }

  // While a modal dialog is open "list" names it as the one in front and among the
  // windows, and "close" takes it away as its Cancel would.
  void ListAndCloseADialog() {
    Window w;
    QJsonObject listed;
    QJsonObject closed;
    // The press below does not return until the dialog has closed, so the questions are queued
    // first. The zero timer fires in the dialog's own event loop, while the dialog is still open.
    // Asked after the press, "list" would find no dialog, and nothing would have closed it.
    QTimer::singleShot(0, &w.main, [&w, &listed, &closed] {
      listed = HandOpsAsk(w, {{"op", "list"}, {"match", "confirm."}});
      closed = HandOpsAsk(w, {{"op", "close"}, {"window", "Confirm the plate"}});
    });
    QVERIFY(HandOpsAsk(w, {{"op", "press"}, {"id", "test.ask"}}).value("ok").toBool());
    QCOMPARE(listed.value("open").toString(), QStringLiteral("Confirm the plate"));
    QCOMPARE(listed.value("windows").toArray(), QJsonArray{"Confirm the plate"});
    QCOMPARE(listed.value("count").toInt(), 2);
    // The reply still says "Ready": it is made before the code that opened the dialog goes on and
    // sets the line to "Not confirmed", which is checked next.
    QCOMPARE(closed, (QJsonObject{{"ok", true}, {"closed", "Confirm the plate"},
                                  {"said", QJsonObject{{"line", "Ready"}, {"whole", "Ready"}, {"next", ""}}}}));
    QCOMPARE(w.line, QStringLiteral("Not confirmed"));
  }

  // "*" closes one open window at a time; a title that is not open is refused with the
  // titles that are, and with none open the refusal says so.
  void CloseByTitle() {
    Window w;
    QWidget first;
    first.setWindowTitle(QStringLiteral("First"));
    first.show();
    QWidget second;
    second.setWindowTitle(QStringLiteral("Second"));
    second.show();
    const QJsonObject missing = HandOpsAsk(w, {{"op", "close"}, {"window", "Third"}});
    QCOMPARE(missing.value("id").toString(), QStringLiteral("close"));
    const QString refused = missing.value("refused").toString();
    // The order of the titles in the refusal is not fixed, so both orders pass.
    QVERIFY2(refused == QLatin1String("needs  \"window\": the title of an open window, one of: First, Second") ||
                 refused == QLatin1String("needs  \"window\": the title of an open window, one of: Second, First"),
             qPrintable(refused));
    QCOMPARE(HandOpsAsk(w, {{"op", "close"}, {"window", "*"}}).value("closed").toString(), QStringLiteral("*"));
    // Which of the two windows goes first is left open; the sum only asks that exactly one is
    // still visible.
    QCOMPARE(int(first.isVisible()) + int(second.isVisible()), 1);
    QVERIFY(HandOpsAsk(w, {{"op", "close"}, {"window", "*"}}).value("ok").toBool());
    QVERIFY(!first.isVisible() && !second.isVisible());
    QCOMPARE(HandOpsAsk(w, {{"op", "close"}, {"window", "*"}}).value("refused").toString(),
             QStringLiteral("needs  \"window\": the title of an open window, and none is open"));
  }

  // A shot is written under the data folder's shots folder by its plain name, with
  // ".png" added once; it may show the person's work, and is the owner's alone.
  void WritesAShot() {
    Window w;
    const QString file = QDir(HandOpsShots()).filePath(QStringLiteral("plate-1.png"));
    for (const char* name : {"plate-1", "plate-1.png"}) {
      // Without this the second pass could read the picture left by the first and pass though
      // nothing was written.
      QFile::remove(file);
      const QJsonObject reply = HandOpsAsk(w, {{"op", "shot"}, {"name", name}});
      QCOMPARE(reply.value("wrote").toString(), file);
      const QImage written(file);
      QVERIFY(!written.isNull());
      // The reply's size is held against the picture read back from disk, so it has to be in the
      // pixels of the file, not in the units of the widget.
      QCOMPARE(reply.value("width").toInt(), written.width());
      QCOMPARE(reply.value("height").toInt(), written.height());
      QCOMPARE(written.width(), w.main.grab().toImage().width());
      struct stat facts {};
      QCOMPARE(::stat(QFile::encodeName(file).constData(), &facts), 0);
      // The mask drops the file type bits of st_mode and keeps the permissions: 0600 lets the
      // owner read and write and gives group and others nothing.
      QCOMPARE(int(facts.st_mode & 0777), 0600);
    }
    // The ending is compared with case: "Upper.PNG" does not count as ending in ".png" and so
    // becomes "Upper.PNG.png".
    QCOMPARE(HandOpsAsk(w, {{"op", "shot"}, {"name", "Upper.PNG"}}).value("wrote").toString(),
             QDir(HandOpsShots()).filePath(QStringLiteral("Upper.PNG.png")));
  }

  void RefusesShotNames_data() {
    // The column holds a QJsonValue rather than a text so that a row can tell a missing name
    // (Undefined) from an empty one.
    QTest::addColumn<QJsonValue>("name");
    QTest::addColumn<QString>("named");
    QTest::newRow("slash") << QJsonValue("../x") << "../x";
    QTest::newRow("inside slash") << QJsonValue("a/b") << "a/b";
    QTest::newRow("leading dot") << QJsonValue(".hidden") << ".hidden";
    QTest::newRow("two dots") << QJsonValue("a..b") << "a..b";
    QTest::newRow("blank") << QJsonValue("a b") << "a b";
    // An empty name would leave a gap in the sentence, so the refusal says "nothing" there, as it
    // does for a missing one.
    QTest::newRow("empty") << QJsonValue("") << "nothing";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "nothing";
  }
  void RefusesShotNames() {
    QFETCH(QJsonValue, name);
    QFETCH(QString, named);
    Window w;
    QJsonObject request{{"op", "shot"}};
    if (!name.isUndefined()) request.insert("name", name);
    const QJsonObject reply = HandOpsAsk(w, request);
    QCOMPARE(reply.value("id").toString(), QStringLiteral("shot"));
    QCOMPARE(reply.value("refused").toString(),
             QStringLiteral("needs  a file name of letters, digits, dots, dashes and underscores, written under the "
                            "data directory's shots folder; %1 is not one")
                 .arg(named));
  }

  // No picture, no folder for it: refused, and nothing is written.
  void ShotsThatCannotBeWritten() {
    Window w;
    ModelHand painterless(&w.main);
    QCOMPARE(painterless.Answer({{"op", "shot"}, {"name", "x"}}).value("refused").toString(),
             QStringLiteral("this window has no painter for a picture of itself"));
    // This hand has a painter, but a null image cannot be saved, so the refusal comes from the
    // writing and names the full path.
    ModelHand blank(&w.main, {}, [] { return QImage(); });
    QCOMPARE(blank.Answer({{"op", "shot"}, {"name", "blank"}}).value("refused").toString(),
             QStringLiteral("the picture could not be written to %1").arg(QDir(HandOpsShots()).filePath("blank.png")));
    QVERIFY(!QFile::exists(QDir(HandOpsShots()).filePath("blank.png")));
    // A plain file takes the folder's name, so the folder can't be made whatever rights the test
    // runs with.
    QDir(HandOpsShots()).removeRecursively();
    QFile blocker(HandOpsShots());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(HandOpsAsk(w, {{"op", "shot"}, {"name", "x"}}).value("refused").toString(),
             QStringLiteral("the shots folder %1 could not be made").arg(HandOpsShots()));
    // Left in place, the file would block the shots of whatever runs next. That the removal
    // succeeds also shows the path still held a plain file.
    QVERIFY(QFile::remove(HandOpsShots()));
  }
};

KESK_TEST(ModelHandWindowOpsTest)
#include "ModelHandWindowOpsTest.moc"
