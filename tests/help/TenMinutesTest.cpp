/*
 * Checks the guided first steps with a sample, from facts on disk to the rows a person sees.
 * TenMinutes::NowIn gathers the facts from the copy's files and the settings, TenMinuteRows turns
 * them into the open, run and read rows, and NoteReadIn stores a stamp saying which answer has
 * been read. SampleActionRows does the like for any catalogue sample, from its copy and two flags.
 * Rows are compared as text of reason, enabled and tone, so a changed wording fails here too.
 * Files and settings live in temporary folders.
 */
#include "KeskTest.h"

#include "common/Samples.h"
#include "help/TenMinutes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

void TourWrite(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Each row as "reason | enabled | tone".
QStringList TourLines(const QList<FirstRunRow>& rows) {
  QStringList lines;
  for (const FirstRunRow& row : rows)
    lines << QStringLiteral("%1 | %2 | %3").arg(row.reason, row.enabled ? "on" : "off").arg(row.tone);
  return lines;
}

// Six bools in a row: the order is shipped, engine, built, answered, read, running, and a swap
// would compile. The expected reasons quote the last two parts of the copy's path.
TenMinutesFacts TourFacts(bool shipped, bool engine, bool built, bool answered, bool read, bool running) {
  TenMinutesFacts facts;
  facts.shipped = shipped;
  facts.engineFound = engine;
  facts.built = built;
  facts.answered = answered;
  facts.answerRead = read;
  facts.running = running;
  facts.copy = QStringLiteral("/docs/Kesk Samples/bracket");
  return facts;
}

}  // namespace

// Lets addColumn and QFETCH carry the struct inside a QVariant. It stands outside the unnamed
// namespace and ahead of its first use, as the macro requires.
Q_DECLARE_METATYPE(TenMinutesFacts)

class TenMinutesTest : public QObject {
  Q_OBJECT

 private slots:
  void tourRowsFollowTheFacts_data() {
    QTest::addColumn<TenMinutesFacts>("facts");
    QTest::addColumn<QStringList>("lines");
    const QString opens = "Copies the bracket into Kesk Samples/bracket and builds it. | on | 0";
    const QString reopens = "Built in Kesk Samples/bracket. Opening it again opens that copy as it is. | on | 3";
    const QString solves = "Solves the bracket: bottom face fixed, 1000 N sideways on the boss.";
    const QString solved = "Solved. Solve again to repeat the study.";
    const QString noAnswer = "There is no answer yet: the stress study has not been run on this copy. | off | 1";
    QTest::newRow("fresh") << TourFacts(true, true, false, false, false, false)
                           << QStringList({opens, "Open the bracket first. | off | 1", noAnswer});
    QTest::newRow("built") << TourFacts(true, true, true, false, false, false)
                           << QStringList({reopens, solves + " | on | 0", noAnswer});
    QTest::newRow("answered and read") << TourFacts(true, true, true, true, true, false)
                                       << QStringList({reopens, solved + " | on | 3",
                                                       "Opens the stress results on the part. | on | 3"});
    // A missing sample blocks the open row alone. That row keeps tone 3 because the copy is
    // already built, and the study can still run on it.
    QTest::newRow("built, no longer shipped")
        << TourFacts(false, true, true, false, false, false)
        << QStringList({"Bracket sample not found. Reinstall Kesk. | off | 3", solves + " | on | 0", noAnswer});
    QTest::newRow("no command line, built")
        << TourFacts(true, false, true, false, false, false)
        << QStringList({"Kesk command line not found. Reinstall Kesk. | off | 3", solves + " | off | 1", noAnswer});
    // Reading needs an answer but no engine, so the last row stays on while the first two are off.
    QTest::newRow("no command line, answered")
        << TourFacts(true, false, true, true, false, false)
        << QStringList({"Kesk command line not found. Reinstall Kesk. | off | 3", solved + " | off | 3",
                        "Opens the stress results on the part. | on | 0"});
    // Running outranks the other reasons and turns all three rows off, yet the tones stay as the
    // finished steps left them.
    QTest::newRow("running, answer read")
        << TourFacts(true, true, true, true, true, true)
        << QStringList({"A step is running now. | off | 3", "A step is running now. | off | 3",
                        "A step is running now. | off | 3"});
  }
  void tourRowsFollowTheFacts() {
    QFETCH(TenMinutesFacts, facts);
    QFETCH(QStringList, lines);
    const QList<FirstRunRow> rows = TenMinuteRows(facts);
    QCOMPARE(TourLines(rows), lines);
    // Pins ids and order together: the ids reach the dock as object names and in its Pressed
    // signal.
    QCOMPARE(rows.at(0).id + rows.at(1).id + rows.at(2).id, QStringLiteral("TenMinutesOpenTenMinutesRunTenMinutesRead"));
  }

  void factsAndTheReadStampComeFromDiskAndSettings() {
    QTemporaryDir dir;
    // An ini file in the temporary folder keeps the person's own settings out of the check.
    QSettings settings(dir.filePath("layout.ini"), QSettings::IniFormat);
    const QString parent = dir.filePath("Kesk Samples");
    // A program folder of its own: the checkout's fixture bracket is not beside it.
    Samples::Internal::SetProgramFolder(dir.filePath("bin"));
    TenMinutesFacts facts = TenMinutes::NowIn(settings, parent + "/");
    Samples::Internal::SetProgramFolder(QString());
    QCOMPARE(facts.copy, parent + "/bracket");
    QVERIFY(!facts.shipped && !facts.built && !facts.answered && !facts.answerRead && !facts.engineFound);
    // From the build's program folder the checkout's fixture bracket is shipped.
    QVERIFY(TenMinutes::NowIn(settings, parent).shipped);

    TourWrite(parent + "/bracket/bracket.cadbuild.json", "{}");
    const QString answer = parent + "/bracket/bracket-side-load.cadstress.json";
    TourWrite(answer, "{}");
    facts = TenMinutes::NowIn(settings, parent);
    QVERIFY(facts.built && facts.answered && !facts.answerRead);

    TenMinutes::NoteReadIn(settings, answer);
    QVERIFY(TenMinutes::NowIn(settings, parent).answerRead);
    // The stamp begins with the answer's path and a bar. What follows must change with the file's
    // modification time, as the next step shows.
    QVERIFY(settings.value("FirstTenMinutes/answerRead").toString().startsWith(answer + "|"));

    // Solving again writes the answer anew: it has not been read until noted again.
    QFile touched(answer);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // A minute ahead, so that the time differs even where the file system stores it coarsely.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    QVERIFY(!TenMinutes::NowIn(settings, parent).answerRead);
  }

  void noteReadLeavesAnUnchangedStampAlone() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("layout.ini");
    const QString answer = dir.filePath("a.cadstress.json");
    TourWrite(answer, "{}");
    {
      // The block matters: QSettings writes its pending changes when it is destroyed, so the file
      // is on disk once the brace closes.
      QSettings settings(ini, QSettings::IniFormat);
      TenMinutes::NoteReadIn(settings, answer);
    }
    const QDateTime written = QFileInfo(ini).lastModified();
    {
      // Ageing the file makes a rewrite visible. Written at 12:00:30, it is set to 12:00:00; a
      // second write would move it to 12:00:30 or later, and the last comparison would fail.
      QFile aged(ini);
      QVERIFY(aged.open(QIODevice::ReadWrite));
      QVERIFY(aged.setFileTime(written.addSecs(-30), QFileDevice::FileModificationTime));
    }
    {
      QSettings settings(ini, QSettings::IniFormat);
      TenMinutes::NoteReadIn(settings, answer);
    }
    QCOMPARE(QFileInfo(ini).lastModified(), written.addSecs(-30));
  }

  void stepRowsOfASample_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("built");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("engine");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no step") << "v6" << true << true << true << false << QStringList();
    // Neither built nor answered, and still the run row is on, as the ready record stands in for a
    // build. The con-rod row below has the same flags and is off.
    QTest::newRow("ready record, never needs a build")
        << "tokamak-coil" << false << false << true << false
        << QStringList({"Runs the stress study in the tokamak-coil project. | on | 0",
                        "No results. Run the stress study first. | off | 1"});
    QTest::newRow("not built")
        << "con-rod" << false << false << true << false
        << QStringList({"con-rod.json has not been built in con-rod yet, so there is nothing to run it on. | off | 1",
                        "No results. Run the stress study first. | off | 1"});
    QTest::newRow("answered") << "gantry" << true << true << true << false
                              << QStringList({"Runs the rig in the gantry project. | on | 3", "Opens the results. | on | 0"});
    // Unlike the tour rows, a run in progress changes the reason of the run row alone; the read
    // row is turned off but keeps its own words.
    QTest::newRow("running, answered") << "heatsink" << true << true << true << true
                                       << QStringList({"It is running now. | off | 3", "Opens the results. | off | 1"});
    QTest::newRow("no command line") << "heatsink" << true << false << false << false
                                     << QStringList({"Kesk command line not found. Reinstall Kesk. | off | 1",
                                                     "No results. Run the heat study first. | off | 1"});
  }
  void stepRowsOfASample() {
    QFETCH(QString, id);
    QFETCH(bool, built);
    QFETCH(bool, answered);
    QFETCH(bool, engine);
    QFETCH(bool, running);
    QFETCH(QStringList, lines);
    const Sample* sample = Samples::Find(id);
    QVERIFY(sample);
    QTemporaryDir dir;
    const QString copy = dir.filePath(id);
    QVERIFY(QDir().mkpath(copy));
    if (built) TourWrite(Samples::BuiltRecord(*sample, copy), "{}");
    // A sample with no answer file is passed over: the path would then be the copy folder itself,
    // which cannot be opened for writing.
    if (answered && !sample->answer.isEmpty()) TourWrite(copy + "/" + sample->answer, "{}");
    QCOMPARE(TourLines(SampleActionRows(*sample, copy, engine, running)), lines);
  }
};

KESK_TEST(TenMinutesTest)
#include "TenMinutesTest.moc"
