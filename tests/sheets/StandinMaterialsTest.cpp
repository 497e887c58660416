/*
 * Runs the engine on the verbs that add, list, show, edit and import material cards, and checks
 * the exit codes, the error sentences and the JSON that comes back. Ask() turns the asynchronous
 * call into a blocking one by waiting for its single reply; the import case does its own waiting
 * because it needs its own working folder. The cases share the card folder under KESK_HOME, so
 * cleanup() removes it after each of them, data rows included.
 */
#include "KeskTest.h"

#include "common/MaterialsRecord.h"
#include "engine/Engine.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The stand-in's answers to the verbs that write material cards, read back with the
// window's own readers.
class StandinMaterialsTest : public QObject {
  Q_OBJECT

  static EngineReply Ask(const QList<QString>& args) {
    QList<EngineReply> replies;
    QObject owner;
    Engine::RunJsonAsync(&owner, args, [&replies](const EngineReply& reply) { replies << reply; }, 30000);
    // The macro returns without a value when it fails, which a function returning EngineReply
    // cannot do, so it sits in a lambda. After a timeout the failure is recorded, the code goes
    // on, and value(0) yields a default reply instead of indexing an empty list.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 30000); }();
    return replies.value(0);
  }

 private slots:
  void initTestCase() { QVERIFY2(!Engine::Locate().isEmpty(), "the stand-in is not beside the tests"); }
  void cleanup() { QDir(qEnvironmentVariable("KESK_HOME") + "/materials").removeRecursively(); }

  // The calls build on one another: list, show and edit work on the card the first call wrote.
  void AnAddedCardIsListedAsOwn() {
    const EngineReply added = Ask({"materials", "add", "--name", "Bronze", "--density", "8800 kg/m^3", "--youngs",
                                   "110000 MPa", "--poisson", "0.34", "--expansion", "1.8e-05 1/K"});
    QCOMPARE(added.exitCode, 0);
    MaterialCard card;
    QString why;
    QVERIFY2(ReadMaterialCard(added.json.object().value("card").toObject(), card, why), qPrintable(why));
    // Index 8 is where the expansion lands: the text 1.8e-05 1/K reads back as 1.8e-5.
    QCOMPARE(card.values[8], 1.8e-5);
    QCOMPARE(card.library, QString("own"));
    QList<MaterialEntry> entries;
    QVERIFY(ReadMaterialEntries(Ask({"materials", "list"}).json, entries, why));
    QCOMPARE(entries.last().name, QString("Bronze"));
    QCOMPARE(entries.last().library, QString("own"));
    QCOMPARE(entries.last().models, QStringList({"elastic", "expansion"}));
    QCOMPARE(Ask({"materials", "show", "Bronze"}).json.object().value("densityKgM3").toDouble(), 8800.0);

    const EngineReply edited = Ask({"materials", "edit", "Bronze", "--set", "yield=250 MPa"});
    QCOMPARE(edited.exitCode, 0);
    QCOMPARE(edited.json.object().value("changed").toArray(), QJsonArray({"yield strength"}));
    QCOMPARE(edited.json.object().value("copiedFromShipped").toBool(), false);
  }

  void RefusalsSayWhy_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("sentence");
    // Young's modulus and Poisson's ratio are absent too, so the sentence also fixes an order: the
    // unit is refused before completeness is.
    QTest::newRow("wrong unit") << QStringList{"materials", "add", "--name", "X", "--density", "7.8 g/cm^3"}
                                << "materials add: density wants a number in kg/m^3, and was given 7.8 g/cm^3";
    QTest::newRow("missing poisson")
        << QStringList{"materials", "add", "--name", "X", "--density", "7800 kg/m^3", "--youngs", "2 MPa"}
        << "materials add needs density, Young's modulus and Poisson's ratio";
    // Again two needed values are absent; the name is judged first.
    QTest::newRow("a name that is a path")
        << QStringList{"materials", "add", "--name", "../x", "--density", "1 kg/m^3"}
        << "../x cannot name a material card: a name is one line of up to 100 characters, with no slash, not "
           "beginning with a dot or a dash";
    QTest::newRow("unknown card") << QStringList{"materials", "edit", "Unobtainium", "--set", "yield=1 MPa"}
                                  << "there is no material card called Unobtainium; materials list names the cards";
    QTest::newRow("unknown key") << QStringList{"materials", "edit", "PLA", "--set", "colour=1"}
                                 << "materials edit --set wants key=<number> <unit>, with a key such as density, and "
                                    "was given colour=1";
  }
  void RefusalsSayWhy() {
    QFETCH(QStringList, args);
    const EngineReply reply = Ask(args);
    QCOMPARE(reply.exitCode, 2);
    QTEST(reply.err.trimmed(), "sentence");
    // A refusal leaves no card behind; a folder that was made but stayed empty is accepted.
    QVERIFY(!QDir(qEnvironmentVariable("KESK_HOME") + "/materials").exists() ||
            QDir(qEnvironmentVariable("KESK_HOME") + "/materials").isEmpty());
  }

  void ABrokenMatmlFileIsRefusedWhole() {
    QTemporaryDir dir;
    QFile file(dir.filePath("bad.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<MatML_Doc><Material></MatML_Doc>");
    file.close();
    QList<EngineReply> replies;
    QObject owner;
    // Started in the temporary folder, so the bare name bad.xml resolves there and comes back
    // unchanged in the error.
    Engine::RunJsonAsyncIn(
        &owner, dir.path(), {"materials", "import", "bad.xml"},
        [&replies](const EngineReply& reply) { replies << reply; }, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 30000);
    QCOMPARE(replies[0].exitCode, 2);
    QVERIFY(replies[0].err.startsWith("materials import could not read bad.xml as MatML: "));
  }
};

KESK_TEST(StandinMaterialsTest)
#include "StandinMaterialsTest.moc"
