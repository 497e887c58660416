#include "KeskTest.h"

#include "GoalRecordTestKit.h"
#include "records/GoalRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using GoalRecordTestKit::Json;

namespace {

void GoalTestWrite(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

void GoalTestTouch(const QString& path, const QDateTime& when) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(when, QFileDevice::FileModificationTime))
    qFatal("cannot stamp %s", qPrintable(path));
}

// A chain reading in one line, so that a difference names the log it came from.
QString GoalTestChainSummary(const QString& log, bool ok, int events, int brokenAt, const QString& head,
                             const QStringList& kinds, bool checkCurrent) {
  return QStringLiteral("%1: ok %2, events %3, broken at %4, head %5, kinds %6, check current %7")
      .arg(log, ok ? QStringLiteral("yes") : QStringLiteral("no"), QString::number(events), QString::number(brokenAt),
           head, kinds.join(u','), checkCurrent ? QStringLiteral("yes") : QStringLiteral("no"));
}

}  // namespace

class GoalRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void CanonicalSortsByKeyAndKeepsScalarsAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("spaces, order, number and escape kept")
        << R"( {"b": 1.50, "a": [true, "\u0041"]} )" << R"({"a":[true,"\u0041"],"b":1.50})";
    QTest::newRow("code-unit order, prefix first") << R"({"a":1,"_":2,"B":3,"ab":4})" << R"({"B":3,"_":2,"a":1,"ab":4})";
    QTest::newRow("escaped key sorts decoded, prints written") << R"({"c":1,"\u0062":2,"a":3})"
                                                              << R"({"a":3,"\u0062":2,"c":1})";
    QTest::newRow("duplicate keys keep their order") << R"({"k":2,"a":0,"k":1})" << R"({"a":0,"k":2,"k":1})";
    QTest::newRow("nested objects sorted too") << "{\"z\":{\"y\":1,\"x\":[{\"q\":1,\"p\":2}]}}"
                                               << R"({"z":{"x":[{"p":2,"q":1}],"y":1}})";
    QTest::newRow("scalar alone") << " -0.5e+3\r\n" << "-0.5e+3";
    QTest::newRow("nested 512 deep") << QString(511, u'[') + "{\"a\":1}" + QString(511, u']')
                                     << QString(511, u'[') + "{\"a\":1}" + QString(511, u']');
  }
  void CanonicalSortsByKeyAndKeepsScalarsAsWritten() {
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QString out;
    QVERIFY(GoalRecord::Canonical(text, out));
    QCOMPARE(out, canonical);
  }

  void CanonicalRefusesWhatJsonDoesNotAllow_data() {
    QTest::addColumn<QString>("text");
    for (const char* bad : {"01", "+1", ".5", "5.", "NaN", "Infinity", "0x10", "tru", "{\"a\":1,}", "[1,]", "[,1]",
                            "{\"a\" 1}", "{a:1}", "\"open", "{} {}", "[1] x", "", "// c\n{}", "{\"a\":1}\f"})
      QTest::newRow(bad) << QString::fromUtf8(bad);
    QTest::newRow("deep nesting") << QString(100000, u'[') + QString(100000, u']');
    QTest::newRow("nested 513 deep") << QString(513, u'[') + QString(513, u']');
  }
  void CanonicalRefusesWhatJsonDoesNotAllow() {
    QFETCH(QString, text);
    QString out = QStringLiteral("untouched");
    QVERIFY(!GoalRecord::Canonical(text, out));
    QCOMPARE(out, QStringLiteral("untouched"));
  }

  // The canonical text is the caller's own: changing the text read afterwards leaves it.
  void CanonicalTextOutlivesItsInput() {
    for (const char* written : {" 1.50 ", "\"a\"", "{\"k\": 1e3}"}) {
      QString text = QString::fromUtf8(written);
      QString out;
      QVERIFY(GoalRecord::Canonical(text, out));
      const QString kept = QString::fromUtf8(written).remove(u' ');
      text.fill(u'x');
      QCOMPARE(out, kept);
    }
  }

  void JsNumberWritesAsAScriptDoes_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("250") << 250.0 << "250";
    QTest::newRow("1.5e-7") << 1.5e-7 << "1.5e-7";
    QTest::newRow("1e21") << 1e21 << "1e+21";
    QTest::newRow("1e20") << 1e20 << "100000000000000000000";
    QTest::newRow("-0") << -0.0 << "0";
    QTest::newRow("NaN") << std::nan("") << "null";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "null";
    QTest::newRow("0.000001") << 0.000001 << "0.000001";
    QTest::newRow("1e-7") << 1e-7 << "1e-7";
    QTest::newRow("-2.5") << -2.5 << "-2.5";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("123.456") << 123.456 << "123.456";
    QTest::newRow("1.2345e25") << 1.2345e25 << "1.2345e+25";
  }
  void JsNumberWritesAsAScriptDoes() {
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(GoalRecord::JsNumber(number), text);
  }

  void CellShowsEveryKindOfValue() {
    const QJsonObject object = Json("{\"s\":\"a \\\"b\\\"\",\"n\":1e3,\"t\":true,\"f\":false,\"z\":null,\"a\":[1, \"x\"],\"o\":{\"k\": 2.5}}");
    QCOMPARE(GoalRecord::Cell(object.value("s")), QStringLiteral("a \"b\""));
    QCOMPARE(GoalRecord::Cell(object.value("n")), QStringLiteral("1000"));
    QCOMPARE(GoalRecord::Cell(object.value("t")), QStringLiteral("true"));
    QCOMPARE(GoalRecord::Cell(object.value("f")), QStringLiteral("false"));
    QCOMPARE(GoalRecord::Cell(object.value("z")), QStringLiteral("null"));
    QCOMPARE(GoalRecord::Cell(object.value("missing")), QStringLiteral("null"));
    QCOMPARE(GoalRecord::Cell(object.value("a")), QStringLiteral(R"([1,"x"])"));
    QCOMPARE(GoalRecord::Cell(object.value("o")), QStringLiteral(R"({"k":2.5})"));
  }

  void ChainVerifiesAndFollowsItsChecks() {
    const QString log = GoalRecordTestKit::Log({R"({"kind":"proposed","n":1})", R"({"kind":"approved"})",
                                                R"({"kind":"checked","results":[]})", R"({"kind":"note"})"});
    const GoalChainRead read = GoalRecord::ReadChain(log);
    QVERIFY(read.ok);
    QCOMPARE(read.events, 4);
    QCOMPARE(read.brokenAt, 0);
    QCOMPARE(read.kinds, QStringList({"proposed", "approved", "checked", "note"}));
    QCOMPARE(read.lastCheck.value("kind").toString(), QStringLiteral("checked"));
    QVERIFY(read.checkCurrent);
    QCOMPARE(read.head, log.split(u'\n').at(3).section(QStringLiteral("\"hash\": \""), 1).left(64));

    const GoalChainRead picked = GoalRecord::ReadChain(
        GoalRecordTestKit::Log({R"({"kind":"checked"})", R"({"kind":"picked"})", R"({"kind":"reverted","to":"r2"})",
                                R"({"kind":"reverted"})"}));
    QVERIFY(picked.ok);
    QVERIFY(!picked.checkCurrent);
    QVERIFY(!picked.lastCheck.isEmpty());
    QCOMPARE(picked.revertedTo, QStringList({"r2", ""}));

    for (const QString& empty : {QString(), QStringLiteral("\n \t\n\u00a0\n")}) {
      const GoalChainRead none = GoalRecord::ReadChain(empty);
      QVERIFY(none.ok);
      QCOMPARE(none.events, 0);
      QVERIFY(none.head.isEmpty() && none.kinds.isEmpty() && !none.checkCurrent);
    }
  }

  void ChainHashesTheCanonicalBodyOnly() {
    // The same event written in another order, with spaces and tabs, and a CRLF ending.
    QString hash;
    const QString canonical = R"({"a":[1,{"hash":"x","prev":"y"}],"kind":"edited","z":"\u00e9"})";
    const QString written = QStringLiteral("{\"z\" :\t\"\\u00e9\", \"kind\": \"edited\", \"a\": [1, {\"prev\":\"y\",\"hash\":\"x\"}]}");
    QString line = GoalRecordTestKit::Line(GoalRecordTestKit::Genesis(), canonical, written, hash);
    GoalChainRead read = GoalRecord::ReadChain(line + QStringLiteral("\r\n"));
    QVERIFY(read.ok);
    QCOMPARE(read.head, hash);

    // A top-level prev written with an escape is still set aside.
    const QString escaped =
        QStringLiteral(R"({"kind":"x","pr\u0065v":"%1","hash":"%2"})")
            .arg(GoalRecordTestKit::Genesis(), GoalRecordTestKit::Sha(GoalRecordTestKit::Genesis() + R"({"kind":"x"})"));
    QVERIFY(GoalRecord::ReadChain(escaped).ok);
  }

  void ChainBreaksAtTheFirstBadLine_data() {
    // PREV stands for the hash of the line before, HASH for the right hash of the body
    // {"kind":"edited","v":1.50} after it.
    QTest::addColumn<QString>("bad");
    QTest::newRow("number written another way") << R"({"kind":"edited","v":1.5,"prev":"PREV","hash":"HASH"})";
    QTest::newRow("key case changed") << R"({"Kind":"edited","v":1.50,"prev":"PREV","hash":"HASH"})";
    QTest::newRow("escape written out") << R"({"kind":"\u0065dited","v":1.50,"prev":"PREV","hash":"HASH"})";
    QTest::newRow("upper-case hash") << R"({"kind":"edited","v":1.50,"prev":"PREV","hash":"UPPER"})";
    QTest::newRow("no hash") << R"({"kind":"edited","v":1.50,"prev":"PREV"})";
    QTest::newRow("prev a number") << R"({"kind":"edited","v":1.50,"prev":0,"hash":"HASH"})";
    QTest::newRow("prev of another line") << R"({"kind":"edited","v":1.50,"prev":"GENESIS","hash":"HASH"})";
    QTest::newRow("text after the brace") << R"({"kind":"edited","v":1.50,"prev":"PREV","hash":"HASH"} x)";
    QTest::newRow("an array") << R"([{"kind":"edited","v":1.50,"prev":"PREV","hash":"HASH"}])";
    QTest::newRow("empty object") << "{}";
  }
  void ChainBreaksAtTheFirstBadLine() {
    QFETCH(QString, bad);
    // A good first event, blank lines that do not count, the bad line, then a line that
    // would verify after the first: nothing after the break is read.
    QString first;
    const QString firstLine =
        GoalRecordTestKit::Line(GoalRecordTestKit::Genesis(), R"({"kind":"proposed"})", R"({"kind":"proposed"})", first);
    const QString good = GoalRecordTestKit::Sha(first + R"({"kind":"edited","v":1.50})");
    const QString second = bad.replace("PREV", first)
                               .replace("HASH", good)
                               .replace("UPPER", good.toUpper())
                               .replace("GENESIS", GoalRecordTestKit::Genesis());
    QString third;
    const QString thirdLine = GoalRecordTestKit::Line(first, R"({"kind":"approved"})", R"({"kind":"approved"})", third);
    const GoalChainRead read = GoalRecord::ReadChain(firstLine + "\n\n  \n" + second + "\n" + thirdLine + "\n");
    QVERIFY(!read.ok);
    QCOMPARE(read.brokenAt, 2);
    QCOMPARE(read.events, 1);
    QCOMPARE(read.kinds, QStringList({"proposed"}));
    QCOMPARE(read.head, first);
  }

  void ChainAcceptsTheRightSecondLine() {
    // The control for the table above: the same second line, written right, verifies.
    QString first;
    const QString firstLine =
        GoalRecordTestKit::Line(GoalRecordTestKit::Genesis(), R"({"kind":"proposed"})", R"({"kind":"proposed"})", first);
    QString second;
    const QString secondLine =
        GoalRecordTestKit::Line(first, R"({"kind":"edited","v":1.50})", R"({"v": 1.50, "kind": "edited"})", second);
    const GoalChainRead read = GoalRecord::ReadChain(firstLine + "\n\n" + secondLine);
    QVERIFY(read.ok);
    QCOMPARE(read.events, 2);
    QCOMPARE(read.head, second);
  }

  void ChainKeepsDuplicateKeysInTheHashedBody() {
    QString hash;
    const QString line =
        GoalRecordTestKit::Line(GoalRecordTestKit::Genesis(), R"({"a":1,"k":"2","k":"1"})", R"({"k":"2","a":1,"k":"1"})", hash);
    QVERIFY(GoalRecord::ReadChain(line).ok);
    const QString swapped =
        GoalRecordTestKit::Line(GoalRecordTestKit::Genesis(), R"({"a":1,"k":"2","k":"1"})", R"({"k":"1","a":1,"k":"2"})", hash);
    QVERIFY(!GoalRecord::ReadChain(swapped).ok);
  }

  // Logs chained by Python's own hashlib, apart from this code, and written with their
  // members shuffled, spaced and escaped in many ways; each also broken at one line.
  void ChainAgreesWithAnIndependentHasher() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) QSKIP("python3 is not installed, so the independently hashed logs cannot be made");
    QTemporaryDir folder;
    QProcess generator;
    generator.start(python, {QStringLiteral(KESK_SOURCE_DIR "/tests/records/goal_chain_logs.py"), folder.path()});
    QVERIFY(generator.waitForFinished(120000));
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());
    QFile manifestFile(folder.filePath("manifest.json"));
    QVERIFY(manifestFile.open(QIODevice::ReadOnly));
    const QJsonArray manifest = QJsonDocument::fromJson(manifestFile.readAll()).array();
    QVERIFY(!manifest.isEmpty());
    for (const QJsonValue& item : manifest) {
      const QJsonObject entry = item.toObject();
      const QString log = entry.value("file").toString() + " (" + entry.value("what").toString() + ")";
      QFile file(folder.filePath(entry.value("file").toString()));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const GoalChainRead read = GoalRecord::ReadChain(QString::fromUtf8(file.readAll()));
      QStringList kinds;
      for (const QJsonValue& kind : entry.value("kinds").toArray()) kinds << kind.toString();
      QCOMPARE(GoalTestChainSummary(log, read.ok, read.events, read.brokenAt, read.head, read.kinds, read.checkCurrent),
               GoalTestChainSummary(log, entry.value("ok").toBool(), entry.value("events").toInt(),
                                    entry.value("brokenAt").toInt(), entry.value("head").toString(), kinds,
                                    entry.value("checkCurrent").toBool()));
    }
  }

  void GoalFoldersAreListedAndRead() {
    QTemporaryDir project;
    const QString goals = project.filePath("goals/");
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* name : {"bracket", "-dash", "Upper", "zz-no-log", "aa-no-log", "no-goal-json"})
      QDir().mkpath(goals + name);
    QDir().mkpath(goals + QString(33, u'a'));
    for (const QString& name : {QStringLiteral("bracket"), QStringLiteral("-dash"), QStringLiteral("Upper"),
                                QStringLiteral("zz-no-log"), QStringLiteral("aa-no-log"), QString(33, u'a'),
                                QStringLiteral("recent")})
      GoalTestWrite(goals + name + "/goal.json", R"({"intent": "hold a shelf"})");
    GoalTestWrite(goals + "bracket/events.jsonl", GoalRecordTestKit::Log({R"({"kind":"proposed"})"}).toUtf8());
    GoalTestWrite(goals + "recent/events.jsonl", "");
    GoalTestTouch(goals + "bracket/events.jsonl", now.addSecs(-3600));
    GoalTestTouch(goals + "recent/events.jsonl", now.addSecs(-1));
    QCOMPARE(GoalRecord::GoalsIn(project.path()), QStringList({"recent", "bracket", "aa-no-log", "zz-no-log"}));
    QVERIFY(GoalRecord::GoalsIn(QString()).isEmpty());

    for (const char* file : {"revisions/001.json", "revisions/002.json", "revisions/005.json", "revisions/01.json",
                             "revisions/0001.json", "revisions/abc.json", "proposed/001.json", "proposed/002.json"})
      GoalTestWrite(goals + "bracket/" + file, "{}");
    GoalTestWrite(goals + "bracket/revisions/002.json", R"({"reason": "tighter", "by": "person", "fromProposal": "2"})");
    GoalTestWrite(goals + "bracket/revisions/005.json", R"({"reason": 5, "fromProposal": 2})");
    GoalOnDisk disk = GoalRecord::ReadDir(project.path(), "bracket");
    QCOMPARE(disk.reason, QString());
    QCOMPARE(disk.dir, project.filePath("goals/bracket"));
    QCOMPARE(disk.intent, QStringLiteral("hold a shelf"));
    QCOMPARE(disk.revisions.size(), 3);
    QCOMPARE(disk.revisions.at(0).number, 1);
    QCOMPARE(disk.revisions.at(1).number, 2);
    QCOMPARE(disk.revisions.at(1).reason, QStringLiteral("tighter"));
    QCOMPARE(disk.revisions.at(1).by, QStringLiteral("person"));
    QCOMPARE(disk.revisions.at(1).fromProposal, -1);
    QCOMPARE(disk.revisions.at(2).number, 5);
    QCOMPARE(disk.revisions.at(2).reason, QString());
    QCOMPARE(disk.latestProposal, 2);
    QVERIFY(disk.LatestProposalApproved());
    QVERIFY(disk.chain.ok);
    QCOMPARE(disk.chain.events, 1);

    GoalTestWrite(goals + "bracket/proposed/003.json", "{}");
    QVERIFY(!GoalRecord::ReadDir(project.path(), "bracket").LatestProposalApproved());
    QVERIFY(!GoalRecord::ReadDir(project.path(), "recent").LatestProposalApproved());

    for (const QString& missing : {QStringLiteral("no-goal-json"), QStringLiteral("nowhere"), QStringLiteral("../goals/bracket")}) {
      disk = GoalRecord::ReadDir(project.path(), missing);
      QCOMPARE(disk.reason, QStringLiteral("there is no goal called %1 in %2").arg(missing, project.path()));
      QVERIFY(disk.intent.isEmpty() && disk.revisions.isEmpty() && disk.latestProposal == 0);
      QVERIFY(disk.chain.ok && disk.chain.events == 0);
    }
  }

  void GoalIdsFollowTheirRule_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("goal");
    QTest::newRow("letters and hyphens") << "lift-arm-2" << true;
    QTest::newRow("a digit first") << "0a" << true;
    QTest::newRow("32 characters") << QString(32, u'a') << true;
    QTest::newRow("33 characters") << QString(33, u'a') << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a hyphen first") << "-a" << false;
    QTest::newRow("upper case") << "Arm" << false;
    QTest::newRow("a low line") << "a_b" << false;
    QTest::newRow("a line feed at the end") << "arm\n" << false;
    QTest::newRow("a path") << "../arm" << false;
  }
  void GoalIdsFollowTheirRule() {
    QFETCH(QString, id);
    QFETCH(bool, goal);
    QCOMPARE(GoalRecord::IsGoalId(id), goal);
  }

  void ShowRefusesWithoutIdOrChain_data() {
    QTest::addColumn<QString>("json");
    QTest::newRow("chain an array") << R"({"id": "g", "chain": []})";
    QTest::newRow("id a number") << R"({"id": 3, "chain": {}})";
    QTest::newRow("no chain") << R"({"id": "g", "planned": {"intent": "x"}})";
  }
  void ShowRefusesWithoutIdOrChain() {
    QFETCH(QString, json);
    GoalShowRead read;
    read.id = QStringLiteral("earlier");
    read.rows.append(GoalRowRead());
    QString reason;
    QVERIFY(!GoalRecord::ReadShow(Json(json), read, reason));
    QCOMPARE(reason, QStringLiteral("The engine returned an incomplete plan history."));
    QVERIFY(read.id.isEmpty() && read.rows.isEmpty());
  }

  void ShowOfAnIdAndAnEmptyChainHoldsDefaults() {
    GoalShowRead read;
    QString reason;
    QVERIFY(GoalRecord::ReadShow(Json(R"({"id": "", "chain": {}})"), read, reason));
    QVERIFY(!read.chainOk && read.chainEvents == 0 && read.brokenAt == -1);
    QVERIFY(read.proposal == -1 && read.revision == -1 && !read.hasPlan && !read.hasCost);
    QVERIFY(read.rows.isEmpty() && read.extra.isEmpty());
  }

  void ShowReadsWholeNumbers_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("null") << "null" << -1;
    QTest::newRow("whole") << "3" << 3;
    QTest::newRow("not whole") << "2.5" << 0;
    QTest::newRow("text") << "\"3\"" << -1;
    QTest::newRow("beyond int") << "3e10" << 0;
  }
  void ShowReadsWholeNumbers() {
    QFETCH(QString, value);
    QFETCH(int, number);
    GoalShowRead read;
    QString reason;
    QVERIFY(GoalRecord::ReadShow(
        Json(QStringLiteral(R"({"id": "g", "chain": {"brokenAt": %1}, "proposal": %1, "revision": %1})").arg(value)),
        read, reason));
    QCOMPARE(read.brokenAt, number);
    QCOMPARE(read.proposal, number);
    QCOMPARE(read.revision, number);
  }

  void ShowReadsAWholePlan() {
    const QString answer = R"({
      "id": "shelf", "zeta": 1,
      "chain": {"ok": true, "events": 4, "said": "the log is whole", "extraChain": 1},
      "proposal": 2, "revision": 1,
      "cost": {"usd": 0.25, "usdIsFloor": true, "spends": true, "calls": 3, "unpricedCalls": 1, "alpha": 0},
      "planned": {
        "id": "p", "items": [], "intent": "hold a shelf", "by": "model", "chosen": "steel", "style": 1,
        "questions": ["How deep?", {"row": "r2", "name": "depth", "says": "How deep?", "tone": 1}, 5],
        "variants": [{"name": "steel", "why": "strong", "rows": [], "refused": ""}, "odd"],
        "rows": [
          {"step": {"id": "r1", "do": "run", "action": "cad.build", "colour": "red",
                    "recipe": {"id": "box", "as": "part", "params": {"w": 2}}, "spec": {"s": 1},
                    "after": ["r0", 5], "outputs": ["a.stl"], "note": "n", "asks": "q", "args": [],
                    "why": [{"field": "w", "value": 0.10, "why": "fits", "by": "model", "kind": "dim", "seen": 1},
                            {"field": "name", "value": "0.10"}],
                    "checks": [{"name": "c1", "kind": "k", "formula": "f", "record": "r", "field": "fl",
                                "op": "<=", "value": 5, "tolerance": 0.1, "inputs": [], "weight": 2}],
                    "fanOut": {"group": "g1", "candidate": "steel", "spread": 1}},
           "state": "ready", "said": "planned", "argv": ["cad", 3, "build"], "extraRow": 1},
          {"step": {"id": "r1", "colour": "blue",
                    "pick": {"group": "g1", "orders": "lightest", "orderBy": 2, "rule": 1,
                             "candidates": [{"name": "steel", "rows": ["r1"], "change": "c", "checks": [{"name": "c1"}, 4], "x": 1}]}},
           "state": "asks"},
          "not an object"
        ]
      },
      "rows": [{"id": "r1", "state": "done", "said": "built", "startedAt": "2026-01-01T10:00:00.000Z", "durationMs": 1500, "n": 1, "verb": "v", "host": "h"},
               {"id": "r9", "state": "failed"},
               {"id": "", "said": 4}]
    })";
    GoalShowRead read;
    QString reason;
    QVERIFY(GoalRecord::ReadShow(Json(answer), read, reason));
    QCOMPARE(read.id, QStringLiteral("shelf"));
    QVERIFY(read.chainOk);
    QCOMPARE(read.chainEvents, 4);
    QCOMPARE(read.chainSaid, QStringLiteral("the log is whole"));
    QCOMPARE(read.proposal, 2);
    QCOMPARE(read.revision, 1);
    QVERIFY(read.hasCost && read.usdIsFloor && read.spends);
    QCOMPARE(read.usd, 0.25);
    QCOMPARE(read.calls, 3);
    QVERIFY(read.hasPlan);
    QCOMPARE(read.intent, QStringLiteral("hold a shelf"));
    QCOMPARE(read.by, QStringLiteral("model"));
    QCOMPARE(read.chosen, QStringLiteral("steel"));
    QCOMPARE(read.questionTexts, QStringList({"How deep?"}));
    QCOMPARE(read.questions.size(), 1);
    QCOMPARE(read.questions.at(0).row, QStringLiteral("r2"));
    QCOMPARE(read.questions.at(0).says, QStringLiteral("How deep?"));
    QVERIFY(read.questions.at(0).kind.isEmpty());
    QCOMPARE(read.variants.size(), 2);
    QCOMPARE(read.variants.at(0).why, QStringLiteral("strong"));
    QVERIFY(read.variants.at(1).name.isEmpty());

    QCOMPARE(read.rows.size(), 3);
    const GoalRowRead& r1 = read.rows.at(0);
    QCOMPARE(r1.n, 1);
    QCOMPARE(r1.does, QStringLiteral("run"));
    QCOMPARE(r1.action, QStringLiteral("cad.build"));
    QCOMPARE(r1.argv, QStringList({"cad", "", "build"}));
    QCOMPARE(r1.recipe, QStringLiteral("box"));
    QCOMPARE(r1.recipeAs, QStringLiteral("part"));
    QCOMPARE(r1.params.value("w").toInt(), 2);
    QCOMPARE(r1.spec.value("s").toInt(), 1);
    QCOMPARE(r1.after, QStringList({"r0"}));
    QCOMPARE(r1.outputs, QStringList({"a.stl"}));
    QCOMPARE(r1.note, QStringLiteral("n"));
    QCOMPARE(r1.asks, QStringLiteral("q"));
    QCOMPARE(r1.why.size(), 2);
    QCOMPARE(r1.why.at(0).value, QStringLiteral("0.1"));
    QVERIFY(!r1.why.at(0).valueIsText);
    QCOMPARE(r1.why.at(0).by, QStringLiteral("model"));
    QCOMPARE(r1.why.at(0).kind, QStringLiteral("dim"));
    QCOMPARE(r1.why.at(1).value, QStringLiteral("0.10"));
    QVERIFY(r1.why.at(1).valueIsText);
    QCOMPARE(r1.checks.size(), 1);
    QCOMPARE(r1.checks.at(0).formula, QStringLiteral("f"));
    QCOMPARE(r1.checks.at(0).test, QStringLiteral("<= 5 within 0.1"));
    QCOMPARE(r1.fanOutGroup, QStringLiteral("g1"));
    QCOMPARE(r1.fanOutCandidate, QStringLiteral("steel"));
    QCOMPARE(r1.plannedState, QStringLiteral("ready"));
    // Both rows with the step id r1 take the run facts.
    QCOMPARE(r1.state, QStringLiteral("done"));
    QCOMPARE(r1.said, QStringLiteral("built"));
    QVERIFY(r1.hasSaid);
    QCOMPARE(r1.startedAt, QStringLiteral("2026-01-01T10:00:00.000Z"));
    QCOMPARE(r1.durationMs, 1500.0);
    const GoalRowRead& r2 = read.rows.at(1);
    QCOMPARE(r2.plannedState, QStringLiteral("asks"));
    QCOMPARE(r2.state, QStringLiteral("done"));
    QCOMPARE(r2.pickGroup, QStringLiteral("g1"));
    QCOMPARE(r2.pickOrders, QStringLiteral("lightest"));
    QCOMPARE(r2.pickOrderBy, 2);
    QCOMPARE(r2.candidates.size(), 1);
    QCOMPARE(r2.candidates.at(0).rows, QStringList({"r1"}));
    QCOMPARE(r2.candidates.at(0).checks, QStringList({"c1", ""}));
    // A row that is no object still counts, and the run item with no id matches its empty id.
    const GoalRowRead& r3 = read.rows.at(2);
    QCOMPARE(r3.n, 3);
    QCOMPARE(r3.pickOrderBy, -1);
    QVERIFY(r3.state.isEmpty() && r3.said.isEmpty() && !r3.hasSaid);
    QCOMPARE(r3.durationMs, -1.0);

    QCOMPARE(read.extra, QStringList({"candidate.x", "chain.extraChain", "check.weight", "cost.alpha", "fanOut.spread",
                                      "pick.rule", "planned.questions.tone", "planned.style", "row.extraRow", "rows.host",
                                      "step.colour", "why.seen", "zeta"}));
  }

  void ShowOfAnEmptyPlanDoesNotLookAtRuns() {
    GoalShowRead read;
    QString reason;
    QVERIFY(GoalRecord::ReadShow(
        Json(R"({"id": "g", "chain": {}, "planned": {}, "rows": [{"id": "r1", "odd": 1}], "cost": {}})"), read, reason));
    QVERIFY(!read.hasPlan && !read.hasCost);
    QVERIFY(read.rows.isEmpty() && read.extra.isEmpty());
  }

  void PlannedCheckTests_data() {
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("test");
    QTest::newRow("empty") << R"({"op": "empty", "value": 3})" << "empty";
    QTest::newRow("present") << R"({"op": "present"})" << "present";
    QTest::newRow("no tolerance part at 0") << R"({"op": ">=", "value": 10, "tolerance": 0})" << ">= 10";
    QTest::newRow("no value") << R"({"op": "=="})" << "== null";
    QTest::newRow("text tolerance ignored") << R"({"op": "<", "value": "a", "tolerance": "1"})" << "< a";
    QTest::newRow("tolerance") << R"({"op": "<=", "value": 5, "tolerance": 0.1})" << "<= 5 within 0.1";
  }
  void PlannedCheckTests() {
    QFETCH(QString, check);
    QFETCH(QString, test);
    GoalShowRead read;
    QString reason;
    QVERIFY(GoalRecord::ReadShow(
        Json(QStringLiteral(R"({"id": "g", "chain": {}, "planned": {"rows": [{"step": {"checks": [%1]}}]}})").arg(check)),
        read, reason));
    QCOMPARE(read.rows.at(0).checks.at(0).test, test);
  }

  void ShowTextKeepsWhyNumbersAsPrinted() {
    const QString printed = QStringLiteral(
        "\n  {\"id\": \"g\", \"chain\": {}, \"planned\": {\"rows\": [{\"step\": {\"why\": ["
        "{\"field\": \"w\", \"value\": 0.10}, {\"value\": \"0.10\"}, {\"field\": \"o\", \"value\": {\"b\": 1e3, \"a\": [1.50]}},"
        "{\"field\": \"none\"}, 7, {\"field\": \"twice\", \"value\": 2.50, \"value\": 3}],"
        "\"checks\": [{\"op\": \"<\", \"value\": 1.50}]}}]}}\n");
    GoalShowRead read;
    QString reason;
    QVERIFY(GoalRecord::ReadShowText(printed, read, reason));
    const GoalRowRead& row = read.rows.at(0);
    QCOMPARE(row.why.at(0).value, QStringLiteral("0.10"));
    QCOMPARE(row.why.at(1).value, QStringLiteral("0.10"));
    QVERIFY(row.why.at(1).valueIsText);
    QCOMPARE(row.why.at(2).value, QStringLiteral(R"({"b":1e3,"a":[1.50]})"));
    QCOMPARE(row.why.at(3).value, QStringLiteral("null"));
    // Of a value written twice, the correction takes the first as printed.
    QCOMPARE(row.why.at(5).value, QStringLiteral("2.50"));
    QCOMPARE(row.checks.at(0).test, QStringLiteral("< 1.5"));

    QVERIFY(GoalRecord::ReadShow(GoalRecord::ObjectOut(printed), read, reason));
    QCOMPARE(read.rows.at(0).why.at(0).value, QStringLiteral("0.1"));
  }

  void ShowTextRefusesWhatIsNoObject_data() {
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing") << "" << "The engine returned an unreadable plan.";
    QTest::newRow("a line before the object") << "planning...\n{\"id\": \"g\", \"chain\": {}}"
                                              << "The engine returned an unreadable plan.";
    QTest::newRow("an array") << "[1]" << "The engine returned an unreadable plan.";
    QTest::newRow("no chain") << "{\"id\": \"g\"}" << "The engine returned an incomplete plan history.";
  }
  void ShowTextRefusesWhatIsNoObject() {
    QFETCH(QString, printed);
    QFETCH(QString, reason);
    GoalShowRead read;
    read.id = QStringLiteral("kept");
    QString why;
    QVERIFY(!GoalRecord::ReadShowText(printed, read, why));
    QCOMPARE(why, reason);
    // Only an unreadable output leaves the earlier read in place.
    QCOMPARE(read.id, reason.contains("unreadable") ? QStringLiteral("kept") : QString());
  }
};

KESK_TEST(GoalRecordTest)
#include "GoalRecordTest.moc"
