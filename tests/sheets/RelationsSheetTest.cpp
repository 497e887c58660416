#include "KeskTest.h"

#include "engine/Engine.h"
#include "sheets/RelationsSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace {

// The machine's record of relations, where the stand-in reads it.
void RecordRelations(const QJsonArray& edges) {
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath("relations.json"));
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(edges).toJson()) < 0)
    qFatal("cannot write the relation record");
}

// a.json builds a.step, which a drawing is made from; b.json includes a.json.
const QJsonArray kRelationsEdges{
    QJsonObject{{"from", "a.json"}, {"kind", "builds"}, {"to", "a.step"}, {"at", "t1"}, {"note", "n1"}},
    QJsonObject{{"from", "a.step"}, {"kind", "draws"}, {"to", "a.dxf"}, {"note", "n2"}},
    QJsonObject{{"from", "b.json"}, {"kind", "includes"}, {"to", "a.json"}, {"extra", true}}};

QString RelationsReasonOf(RelationsSheet& sheet, const char* row) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QWidget* widget = sheet.findChild<QWidget*>(row);
  return widget ? widget->toolTip() : QString("no row %1").arg(row);
}

// The arguments of each relate run the stand-in logged, without "--json", sorted, since
// the three runs end in any order.
QList<QStringList> RelationsRunsLogged(const QString& log) {
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(log));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    QStringList args;
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray()) args << arg.toString();
    args.removeAll(QStringLiteral("--json"));
    runs << args;
  }
  std::sort(runs.begin(), runs.end());
  return runs;
}

bool RelationsSettle(RelationsSheet& sheet) {
  // Settled, and every run the page started has ended, so that no late answer is left.
  return QTest::qWaitFor([&sheet] { return sheet.Settled() && Engine::VerbsRunning() == 0; }, 20000);
}

}  // namespace

class RelationsSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Each case begins with no relation recorded on this machine.
  void init() { QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath("relations.json")); }

  void FirstStateAsksNothing() {
    QWidget parent;
    RelationsSheet sheet(&parent);
    QVERIFY(sheet.Settled());
    QCOMPARE(sheet.WhatItSays(), QString("Joints\npart  -\nrecorded  0 edges\nAffected by a Change\nanswer  -\n"
                                         "Depends On\nanswer  -"));
    QCOMPARE(RelationsReasonOf(sheet, "RelationsNeedsNothing"), QString("no part has been asked about yet"));
  }

  // The page shows at once that it is asking, then each section its own answer, with
  // the members no row draws named once.
  void ShowsWhatAFileAffectsAndNeeds() {
    RecordRelations(kRelationsEdges);
    QWidget parent;
    RelationsSheet sheet(&parent);
    sheet.AskAbout("a.json");
    QVERIFY(!sheet.Settled());
    QCOMPARE(sheet.WhatItSays(),
             QString("Joints\npart  a.json\nrecorded  -\nAffected by a Change\nanswer  -\nDepends On\nanswer  -"));
    QCOMPARE(RelationsReasonOf(sheet, "RelationsAffectsAsking"), QString("the record has not answered yet"));
    QCOMPARE(RelationsReasonOf(sheet, "RelationsEdges"), QString("the record has not answered yet"));

    QVERIFY(RelationsSettle(sheet));
    QCOMPARE(sheet.WhatItSays(), QString("Joints\npart  a.json\nrecorded  3 edges\nAffected by a Change\n"
                                         "a.step  a.json    directly\na.dxf  a.step    2 steps away\nDepends On\n"
                                         "b.json  a.json    directly\nNot shown\nkeys  note, extra, edge.note, edge.extra"));
    QCOMPARE(RelationsReasonOf(sheet, "RelationsAffects2"), QString("a.step draws a.dxf"));
    QCOMPARE(RelationsReasonOf(sheet, "RelationsNeeds1"), QString("b.json includes a.json"));
    QCOMPARE(RelationsReasonOf(sheet, "RelationsUnshown"),
             QString("members the record carried that this page draws no row for"));
  }

  // A section with no related file says why: nothing recorded at all, or nothing that
  // names this file.
  void SaysWhyASectionIsEmpty_data() {
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no edges") << false << "nothing has been related on this machine yet, so no edge names any file";
    QTest::newRow("edges of other files") << true << "no edge in the record names z.json";
  }
  void SaysWhyASectionIsEmpty() {
    QFETCH(bool, recorded);
    QFETCH(QString, reason);
    if (recorded) RecordRelations(kRelationsEdges);
    QWidget parent;
    RelationsSheet sheet(&parent);
    sheet.AskAbout("z.json");
    QVERIFY(RelationsSettle(sheet));
    QCOMPARE(RelationsReasonOf(sheet, "RelationsAffectsNone"), reason);
    QCOMPARE(RelationsReasonOf(sheet, "RelationsNeedsNone"), reason);
  }

  // A question that failed, or answered in another shape, is refused in its own place;
  // the other sections show their answers.
  void RefusesInItsOwnSection_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QString>("said");
    QTest::newRow("needs not an array")
        << QByteArray("KESK_STANDIN_RELATE_OBJECT") << QByteArray("needs")
        << "Joints\npart  a.json\nrecorded  3 edges\nAffected by a Change\na.step  a.json    directly\n"
           "a.dxf  a.step    2 steps away\nDepends On\n"
           "refused  relate needs answered with something that is not an array of what it touched\n"
           "Not shown\nkeys  note, edge.note, edge.extra";
    QTest::newRow("list failed")
        << QByteArray("KESK_STANDIN_RELATE_FAIL") << QByteArray("list")
        << "Joints\npart  a.json\nrecorded  the relation record could not answer list\nAffected by a Change\n"
           "a.step  a.json    directly\na.dxf  a.step    2 steps away\nDepends On\nb.json  a.json    directly\n"
           "Not shown\nkeys  note, extra";
  }
  void RefusesInItsOwnSection() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, question);
    QFETCH(QString, said);
    RecordRelations(kRelationsEdges);
    KeskTest::Env refusing(variable.constData(), question);
    QWidget parent;
    RelationsSheet sheet(&parent);
    sheet.AskAbout("a.json");
    QVERIFY(RelationsSettle(sheet));
    QCOMPARE(sheet.WhatItSays(), said);
  }

  // Answers about a file the page has left change nothing when they come in.
  void DropsAnswersAboutAnEarlierFile() {
    RecordRelations(kRelationsEdges);
    QWidget parent;
    RelationsSheet sheet(&parent);
    sheet.AskAbout("a.json");
    sheet.AskAbout("b.json");
    QVERIFY(RelationsSettle(sheet));
    QCOMPARE(sheet.Asked(), QString("b.json"));
    QCOMPARE(sheet.WhatItSays(), QString("Joints\npart  b.json\nrecorded  3 edges\nAffected by a Change\n"
                                         "a.json  b.json    directly\na.step  a.json    2 steps away\n"
                                         "a.dxf  a.step    3 steps away\nDepends On\nanswer  -\n"
                                         "Not shown\nkeys  extra, note, edge.note, edge.extra"));
  }

  // A name that begins with "-" reaches the engine as a file, never as an option; the page
  // keeps the plain name. A bare word it cannot make safe is refused in both sections,
  // and the list is still asked.
  void HandsTheEngineASafeOperand_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QStringList>>("runs");
    QTest::addColumn<QString>("said");
    QTest::newRow("a file name")
        << "-x.step"
        << QList<QStringList>{{"relate", "affects", "./-x.step"}, {"relate", "list"}, {"relate", "needs", "./-x.step"}}
        << "Joints\npart  -x.step\nrecorded  0 edges\nAffected by a Change\nanswer  -\nDepends On\nanswer  -";
    const QString refused = "refused  -x was not handed to the engine: it begins with \"-\", so the engine would read "
                            "it as an option";
    QTest::newRow("a bare option") << "-x" << QList<QStringList>{{"relate", "list"}}
                                   << "Joints\npart  -x\nrecorded  0 edges\nAffected by a Change\n" + refused +
                                          "\nDepends On\n" + refused;
  }
  void HandsTheEngineASafeOperand() {
    QFETCH(QString, file);
    QFETCH(QList<QStringList>, runs);
    QFETCH(QString, said);
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "relations-operands.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath("relations-operands.log"));
    QWidget parent;
    RelationsSheet sheet(&parent);
    sheet.AskAbout(file);
    QVERIFY(RelationsSettle(sheet));
    QCOMPARE(sheet.Asked(), file);
    QCOMPARE(sheet.WhatItSays(), said);
    QCOMPARE(RelationsRunsLogged("relations-operands.log"), runs);
  }

  // Asked twice about one file, the page takes the first answers for the second question
  // and is settled by them; each later answer draws the page again.
  void TakesEarlierAnswersAboutTheSameFile() {
    QWidget parent;
    RelationsSheet sheet(&parent);
    sheet.AskAbout("a.json");
    const KeskTest::RunGate gate("relations-gate");
    {
      // The second three runs answer late, after the record has changed.
      const KeskTest::Env held("KESK_STANDIN_RUN_HOLD", gate.Name());
      sheet.AskAbout("a.json");
    }
    QVERIFY(QTest::qWaitFor([&sheet] { return sheet.Settled(); }, 20000));
    QVERIFY(Engine::VerbsRunning() > 0);
    QCOMPARE(sheet.WhatItSays(), QString("Joints\npart  a.json\nrecorded  0 edges\nAffected by a Change\nanswer  -\n"
                                         "Depends On\nanswer  -"));
    RecordRelations(kRelationsEdges);
    QVERIFY(gate.Release());
    QVERIFY(RelationsSettle(sheet));
    QCOMPARE(sheet.WhatItSays(), QString("Joints\npart  a.json\nrecorded  3 edges\nAffected by a Change\n"
                                         "a.step  a.json    directly\na.dxf  a.step    2 steps away\nDepends On\n"
                                         "b.json  a.json    directly\nNot shown\nkeys  note, extra, edge.note, edge.extra"));
  }
};

KESK_TEST(RelationsSheetTest)
#include "RelationsSheetTest.moc"
