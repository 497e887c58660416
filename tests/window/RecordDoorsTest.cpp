/*
 * Checks two buttons that act on a record's file, one handing it to an editor and one asking for
 * its source, and the free functions that build the open command and read its answer. The first
 * test walks one RecordDoors through its states in order: no record, a path given by For, a
 * refused editor, another path. The answer test is a table whose rows give a run's outcome and the
 * sentence and editor expected from it.
 */
#include "KeskTest.h"

#include "window/RecordDoors.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class RecordDoorsTest : public QObject {
  Q_OBJECT

 private slots:
  void Reasons() {
    QLabel info;
    RecordDoors doors(nullptr, &info);
    QVERIFY(!doors.editorButton->isEnabled());
    QVERIFY(!doors.sourceButton->isEnabled());
    QCOMPARE(doors.EditorWhy(), QStringLiteral("no record is open on this page, so there is no file to open in an editor"));
    QCOMPARE(doors.SourceWhy(), QStringLiteral("no record is open on this page, so there is no JSON to read"));
    QSignalSpy asked(&doors, &RecordDoors::SourceAsked);
    // A disabled button ignores click(), so the signal count has to stay 0.
    doors.sourceButton->click();
    QCOMPARE(asked.count(), 0);

    doors.For(QStringLiteral("/p/x.cadbuild.json"));
    QVERIFY(doors.EditorCanAct());
    QCOMPARE(doors.EditorWhy(), QStringLiteral("opens x.cadbuild.json in the editor this machine picks"));
    QCOMPARE(doors.editorButton->toolTip(), doors.EditorWhy());
    QCOMPARE(doors.SourceWhy(), QStringLiteral("shows x.cadbuild.json as text in this window, read only"));
    doors.sourceButton->click();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().toString(), QStringLiteral("/p/x.cadbuild.json"));

    doors.SayRefused(QStringLiteral("no editor here"));
    QVERIFY(!doors.EditorCanAct());
    QCOMPARE(doors.EditorWhy(), QStringLiteral("no editor here"));
    QVERIFY(doors.sourceButton->isEnabled());
    // A refusal belongs to the path it was said for: giving For another path enables the editor
    // again.
    doors.For(QStringLiteral("/p/y.cadbuild.json"));
    QVERIFY(doors.EditorCanAct());
  }

  void OpenArgs() {
    QCOMPARE(KeskOpenArgs(QStringLiteral("a.json"), 12),
             (QList<QString>{QStringLiteral("open"), QStringLiteral("a.json"), QStringLiteral("--line"), QStringLiteral("12")}));
  }

  void OpenSentence_data() {
    QTest::addColumn<bool>("ran");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("editor");
    // The output reports success, but with ran false it does not count.
    QTest::newRow("did not run") << false << -1 << "{\"opened\":true}" << "fallback" << "";
    QTest::newRow("opened") << true << 0 << "{\"opened\":true,\"editor\":\"vi\"}" << "" << "vi";
    QTest::newRow("refused with a sentence") << true << 1 << "{\"opened\":false,\"sentence\":\"no\"}" << "no" << "";
    QTest::newRow("refused without one") << true << 1 << "{\"opened\":false}" << "fallback" << "";
    // Without output the exit code decides: 0 gives no sentence, 3 in the next row gives the
    // fallback.
    QTest::newRow("nothing, exit 0") << true << 0 << "" << "" << "";
    QTest::newRow("nothing, exit 3") << true << 3 << "" << "fallback" << "";
    QTest::newRow("an array is no object") << true << 3 << "[1]" << "fallback" << "";
  }

  void OpenSentence() {
    QFETCH(bool, ran);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, sentence);
    QFETCH(QString, editor);
    // Starts filled, so rows expecting no editor show that the function clears it.
    QString named = QStringLiteral("stale");
    QCOMPARE(KeskOpenSentence(ran, exitCode, output, QStringLiteral("fallback"), named), sentence);
    QCOMPARE(named, editor);
  }
};

KESK_TEST(RecordDoorsTest)
#include "RecordDoorsTest.moc"
