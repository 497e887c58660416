/*
 * Feeds JSON to LocalModelRecord's two readers, ReadReport and ReadEvent, and checks the records
 * they fill, then checks the texts and the command words made from such records. Both readers
 * refuse by returning false with a sentence for the user, and only when the outer shape is wrong.
 * A member of an odd type inside an accepted reply is no refusal: it reads as a default, -1 for a
 * number and an empty string for a text. Members the reader does not know are collected by name in
 * notTold.
 */
#include "KeskTest.h"

#include "assistrecords/LocalModelRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>

namespace {

// A text that does not parse gives an empty object and no error, so a slip in a test's JSON looks
// like a reply without members.
QJsonObject LocalRecordJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace

class LocalModelRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // A report needs machine and ollama as objects and rungs as an array; each row breaks one of the
  // three, and all get the same sentence.
  void ReportRefusals_data() {
    QTest::addColumn<QString>("reply");
    QTest::newRow("no rungs") << R"({"machine": {}, "ollama": {}})";
    QTest::newRow("machine as a text") << R"({"machine": "big", "ollama": {}, "rungs": []})";
    QTest::newRow("ollama missing") << R"({"machine": {}, "rungs": []})";
  }

  void ReportRefusals() {
    QFETCH(QString, reply);
    LocalModelRecord::Report report;
    // Filled beforehand to show that a refused reply still resets the record, so values of an
    // earlier report cannot be taken for the new one's. -1 stands for not known.
    report.platform = QStringLiteral("left over");
    QString why;
    QVERIFY(!LocalModelRecord::ReadReport(LocalRecordJson(reply.toUtf8().constData()), report, why));
    QCOMPARE(why, QStringLiteral("The engine returned incomplete machine and model details."));
    QCOMPARE(report.platform, QString());
    QCOMPARE(report.freeDiskBytes, -1.0);
    QCOMPARE(report.gpus, -1);
  }

  // Every member in its place, odd types read as defaults, and what is not drawn named
  // once, sorted, with its path.
  void ReportReadWhole() {
    // The odd entries each have a purpose: freeDiskBytes and gpus have the wrong type, one model
    // is a number and one has no name, one rung has neither tier nor model, and two rungs share a
    // tier.
    const QJsonObject reply = LocalRecordJson(R"({
      "machine": {"platform": "linux", "arch": "x86_64", "appleSilicon": true, "memoryBytes": 17179869184,
                  "freeDiskBytes": "lots", "gpus": {}, "cpu": "fast"},
      "ollama": {"endpoint": "127.0.0.1:11434", "answering": true, "version": "0.5",
                 "models": [{"name": "a"}, 3, {"size": 1}], "path": "/usr/bin/ollama", "pid": 7},
      "rungs": [{"tier": "small", "letter": "S", "model": "m1", "holds": true, "diskHolds": true,
                 "onCard": "yes", "diskBytes": 2000, "hue": 1},
                {"letter": "X", "ghost": 1},
                {"tier": "small", "model": "second", "diskHolds": false, "hue": 2},
                {"tier": "big", "model": "m3", "zest": 1}],
      "present": ["small", 4],
      "setUp": {"tier": "small", "command": "kesk models local pull small", "extra": 1},
      "says": ["zero", "ollama sentence", "small sentence", "second sentence", "big sentence", "main"],
      "Aside": 1, "zz": 2})");
    LocalModelRecord::Report report;
    // A successful read leaves the sentence alone, so only the return value tells whether it means
    // anything.
    QString why = QStringLiteral("untouched");
    QVERIFY(LocalModelRecord::ReadReport(reply, report, why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QCOMPARE(report.platform, QStringLiteral("linux"));
    QVERIFY(report.appleSilicon);
    QCOMPARE(report.memoryBytes, 17179869184.0);
    QCOMPARE(report.freeDiskBytes, -1.0);
    QCOMPARE(report.gpus, -1);
    QVERIFY(report.ollamaAnswering);
    // Entries without a readable name stay as empty strings, which keeps the number of models
    // right. The parentheses stop the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(report.ollamaModels, (QStringList{"a", "", ""}));
    QCOMPARE(report.rungs.size(), 3);
    // diskHolds and onCard have three states: 1 for true, 0 for false and -1 when the reply gives
    // no boolean, as with "yes" here.
    QCOMPARE(report.rungs[0].diskHolds, 1);
    QCOMPARE(report.rungs[0].onCard, -1);
    QCOMPARE(report.rungs[1].diskHolds, 0);
    QCOMPARE(report.present, (QStringList{"small", ""}));
    QCOMPARE(report.setUpTier, QStringLiteral("small"));
    QCOMPARE(report.setUpCommand, QStringLiteral("kesk models local pull small"));
    // hue stands in two rungs but is named once, and capitals sort before small letters, so
    // "Aside" leads. The dropped rung's ghost and setUp's extra are not named.
    QCOMPARE(report.notTold,
             (QStringList{"Aside", "machine.cpu", "ollama.pid", "rungs[].hue", "rungs[].zest", "zz"}));
    // The first rung of a tier wins, and the sentences count only the rungs kept.
    QCOMPARE(report.RungOf(QStringLiteral("small"))->model, QStringLiteral("m1"));
    // Tiers are matched by exact case, and an unknown one gives null, so a caller has to check
    // before using the result.
    QVERIFY(!report.RungOf(QStringLiteral("Small")));
    QCOMPARE(report.RungSays(QStringLiteral("small")), QStringLiteral("small sentence"));
    // The rungs' sentences start at index 2, after the first two entries. big is the third rung
    // kept, so it reads index 4; counting the dropped rung would give index 5, "main".
    QCOMPARE(report.RungSays(QStringLiteral("big")), QStringLiteral("big sentence"));
    // Now the list ends before index 2, and the answer is an empty string rather than a read past
    // the end.
    report.says = QStringList{"zero", "one"};
    QCOMPARE(report.RungSays(QStringLiteral("small")), QString());
  }

  void EmptyGpusAndRungs() {
    LocalModelRecord::Report report;
    QString why;
    QVERIFY(LocalModelRecord::ReadReport(LocalRecordJson(R"({"machine": {"gpus": []}, "ollama": {}, "rungs": []})"),
                                         report, why));
    // An empty list is a known count of 0, unlike the -1 of a missing or odd one. The reply also
    // shows that present, setUp and says may be left out.
    QCOMPARE(report.gpus, 0);
    QVERIFY(report.rungs.isEmpty());
    QVERIFY(report.notTold.isEmpty());
  }

  // Text that is no JSON object is "unreadable"; an object without a name in event is
  // "incomplete". Both quote the line as it came, cut to 120 characters so that a flood of output
  // cannot fill the message.
  void EventRefusals_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("why");
    QTest::newRow("array") << "[1]" << "The model download returned unreadable progress: [1]";
    QTest::newRow("empty object") << "{}" << "The model download returned incomplete progress: {}";
    QTest::newRow("empty event") << R"({"event": ""})"
                                 << R"(The model download returned incomplete progress: {"event": ""})";
    const QString longLine = QString(500, QLatin1Char('x'));
    QTest::newRow("long text") << longLine
                               << "The model download returned unreadable progress: " + longLine.left(120);
  }

  void EventRefusals() {
    QFETCH(QString, line);
    QFETCH(QString, why);
    LocalModelRecord::Event event;
    QString said;
    QVERIFY(!LocalModelRecord::ReadEvent(line, event, said));
    QCOMPARE(said, why);
  }

  void EventRead() {
    LocalModelRecord::Event event;
    QString why;
    QVERIFY(LocalModelRecord::ReadEvent(
        R"({"event": "progress", "doneBytes": 5, "totalBytes": 10, "bytesPerSecond": "fast", "odd": 1, "added": true})",
        event, why));
    QCOMPARE(event.event, QStringLiteral("progress"));
    QCOMPARE(event.doneBytes, 5.0);
    // The rate is a text and secondsLeft is missing; both read as -1, which is what makes
    // ProgressText leave them out.
    QCOMPARE(event.bytesPerSecond, -1.0);
    QCOMPARE(event.secondsLeft, -1.0);
    QVERIFY(event.added);
    QCOMPARE(event.notTold, QStringList{"odd"});
  }

  // The functions under test run here, while the table is being built; Texts only compares the
  // results.
  void Texts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Units are decimal and the choice is made before rounding: 999999999 is below 1e9, so it
    // stays in MB and rounds up to 1000.0.
    QTest::newRow("Gb below a gigabyte") << LocalModelRecord::Gb(999999999) << "1000.0 MB";
    QTest::newRow("Gb at a gigabyte") << LocalModelRecord::Gb(1e9) << "1.00 GB";
    QTest::newRow("Gb of nothing") << LocalModelRecord::Gb(0) << "0.0 MB";
    QTest::newRow("Rate") << LocalModelRecord::Rate(25e6) << "25.0 MB/s";
    // Nothing left still reads as one second, so a running download never shows "0 s".
    QTest::newRow("Left 0") << LocalModelRecord::Left(0) << "1 s";
    QTest::newRow("Left 60") << LocalModelRecord::Left(60) << "1 min 0 s";
    QTest::newRow("Left 128") << LocalModelRecord::Left(128) << "2 min 8 s";
    QTest::newRow("Left 3600") << LocalModelRecord::Left(3600) << "1 h 0 min";
    // From an hour on the seconds are cut, not rounded: 7199 s is 1 h 59 min 59 s.
    QTest::newRow("Left 7199") << LocalModelRecord::Left(7199) << "1 h 59 min";
    // A guess beyond any integer is held at a bound; a guess that is no number says so.
    QTest::newRow("Left 5.5e67") << LocalModelRecord::Left(5.5e67) << "277777777777 h 46 min";
    QTest::newRow("Left nan") << LocalModelRecord::Left(std::nan("")) << "-";
    LocalModelRecord::Event event;
    event.doneBytes = 1.5e9;
    event.totalBytes = 4.7e9;
    event.bytesPerSecond = 25e6;
    event.secondsLeft = 128;
    // The percentage is cut, not rounded: 1.5 of 4.7 is 31.9 percent and shows as 31%.
    QTest::newRow("progress whole") << LocalModelRecord::ProgressText(event)
                                    << "1.50 GB of 4.70 GB  31%  25.0 MB/s  2 min 8 s left";
    // The same event goes on with its sizes unchanged: a rate of -1 drops out of the text, 0
    // seconds left is still told, and the resume point comes last.
    event.resumedFromBytes = 5e8;
    event.bytesPerSecond = -1;
    event.secondsLeft = 0;
    QTest::newRow("progress resumed, no rate") << LocalModelRecord::ProgressText(event)
                                               << "1.50 GB of 4.70 GB  31%  1 s left  resumed at 500.0 MB";
    LocalModelRecord::Event none;
    // With no total the percentage has to be 0 without dividing by it.
    QTest::newRow("progress of nothing") << LocalModelRecord::ProgressText(none) << "0.0 MB of 0.0 MB  0%";
    const QString first =
        "1. Install Ollama, a free program that runs AI models on this computer (Install Ollama opens its download "
        "page). ";
    QTest::newRow("first steps, no size") << LocalModelRecord::FirstSteps(QString(), 0)
                                          << first + "2. Press Set Up beside a model size that fits this computer.";
    QTest::newRow("first steps, size unknown") << LocalModelRecord::FirstSteps("S", 0) << first + "2. Press Set Up S.";
    // The size here is counted in binary units, unlike Gb's: 2147483648 is twice 2^30 and reads
    // 2.0, where Gb's decimal units would give 2.1.
    QTest::newRow("first steps, size known") << LocalModelRecord::FirstSteps("S", 2147483648.0)
                                             << first + "2. Press Set Up S (about 2.0 GB download).";
    QTest::newRow("first steps shown, a step a line")
        << LocalModelRecord::StepsOnLines(LocalModelRecord::FirstSteps("S", 0))
        << "1. Install Ollama, a free program that runs AI models on this computer (Install Ollama opens its download "
           "page).\n2. Press Set Up S.";
    QTest::newRow("three steps shown") << LocalModelRecord::StepsOnLines("1. Open it. 2. Press Go. 3. Wait.")
                                       << "1. Open it.\n2. Press Go.\n3. Wait.";
    // Only a text that opens with step 1 is split; the "2. " inside this one must not start a new
    // line.
    QTest::newRow("a sentence that is no list of steps")
        << LocalModelRecord::StepsOnLines("Ollama 0.5. 2. Press nothing.") << "Ollama 0.5. 2. Press nothing.";
  }

  void Texts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
  }

  // Only the tier whose last download ended part-way starts afresh.
  void PullWordsStartAfreshAfterAPartialEnd() {
    LocalModelRecord::Inputs inputs;
    const QStringList plain{"models", "local", "pull", "small", "--json"};
    QCOMPARE(LocalModelRecord::PullWords(inputs, QStringLiteral("small")), plain);
    // The end of the last download counts only with all of this set: it has ended, it was for this
    // tier, and it was refused as partial. The checks below change the tier and then the reason,
    // and either one takes --fresh away again.
    inputs.ended = true;
    inputs.pullTier = QStringLiteral("small");
    inputs.end.event = QStringLiteral("refused");
    inputs.end.reason = QStringLiteral("partial");
    QCOMPARE(LocalModelRecord::PullWords(inputs, QStringLiteral("small")), plain + QStringList{"--fresh"});
    QCOMPARE(LocalModelRecord::PullWords(inputs, QStringLiteral("big")),
             (QStringList{"models", "local", "pull", "big", "--json"}));
    inputs.end.reason = QStringLiteral("stopped");
    QCOMPARE(LocalModelRecord::PullWords(inputs, QStringLiteral("small")), plain);
  }
};

// The class is declared in a .cpp file, so its moc output has to be included after it, or the
// Q_OBJECT members would have no definition.
KESK_TEST(LocalModelRecordTest)
#include "LocalModelRecordTest.moc"
