#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "engine/Engine.h"
#include "studies/BodyMaterials.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A panel's part of the chooser: the form the two widgets sit in, the info line and a
// material box two of whose items carry the same card.
struct BodiesBench {
  QWidget form;
  QLabel* info = new QLabel(&form);
  QComboBox* material = new QComboBox(&form);
  std::unique_ptr<BodyMaterials> bodies;

  BodiesBench() {
    material->addItem("Choose a material", QString());
    material->addItem("Steel", "Steel");
    material->addItem("Copper", "Copper");
    material->addItem("Steel (own)", "Steel");
    material->addItem("Aluminium 6061-T6", "Aluminium-6061-T6");
    bodies = std::make_unique<BodyMaterials>(&form, info, material, "thermal", nullptr);
  }
};

// A part the stand-in reads as one box per "a box of" in it.
bool BodiesPart(const QString& path, int boxes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray text = "ISO-10303-21;";
  for (int i = 0; i < boxes; ++i) text += " a box of 20 x 10 x 5 mm";
  return file.write(text + "\n") > 0;
}

QStringList BodiesLoggedArgs() {
  QFile log(QDir(qEnvironmentVariable("KESK_HOME")).filePath("runs.jsonl"));
  QStringList lines;
  if (!log.open(QIODevice::ReadOnly)) return lines;
  for (const QByteArray& line : log.readAll().split('\n')) {
    const QJsonObject run = QJsonDocument::fromJson(line).object();
    QStringList args;
    for (const QJsonValue& arg : run.value("args").toArray()) args.append(arg.toString());
    if (!args.isEmpty()) lines.append(args.join(' ') + " @ " + QDir(run.value("cwd").toString()).dirName());
  }
  return lines;
}

}  // namespace

// The per-body material chooser against the stand-in's face listing.
class BodyMaterialsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each state of the chooser, as the panel, the model's hand and Solve meet it.
  void whatEachStateAllows_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("pick");  // Pick(1)'s reason; empty when it chose
    QTest::addColumn<QString>("byName");  // PickByName("Solid2")'s reason
    QTest::addColumn<bool>("selects");  // SelectRow(1)
    QTest::addColumn<QString>("blocking");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("lines");  // the bodies label; "hidden" when it is
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("box");  // what the body box shows
    const QString aside = "one body: the material is for the whole part";
    QTest::newRow("one body") << "aside" << aside << aside << false << "" << "One body: the material is for the whole part"
                              << "hidden" << false << "two   Choose a material";
    QTest::newRow("listing") << "listing" << "the bodies are still being listed" << "the bodies are still being listed"
                             << false << "the 2 bodies of two.step are being listed" << "Listing the bodies..."
                             << "Listing the bodies..." << false << "";
    QTest::newRow("not listed") << "refused" << "the part is locked" << "the part is locked" << false
                                << "the part is locked" << "Bodies not listed: the part is locked"
                                << "Bodies not listed: the part is locked" << false << "";
    QTest::newRow("listed, the second body without a point")
        << "lone" << "" << "" << true << "Solid1 has no material" << "Body material"
        << "Solid1   not set\nSolid2   not set   (Solid2 has no two flat faces facing apart)" << true << "Solid1";
  }
  void whatEachStateAllows() {
    QFETCH(QString, state);
    QFETCH(QString, pick);
    QFETCH(QString, byName);
    QFETCH(bool, selects);
    QFETCH(QString, blocking);
    QFETCH(QString, head);
    QFETCH(QString, lines);
    QFETCH(bool, enabled);
    QFETCH(QString, box);
    QTemporaryDir folder;
    const QString part = folder.filePath("two.step");
    QVERIFY(BodiesPart(part, 2));
    const KeskTest::Env slow("KESK_STANDIN_FACES_SLEEP_MS", state == "listing" ? "60000" : "");
    const KeskTest::Env refused("KESK_STANDIN_FACES_REFUSE", state == "refused" ? "the part is locked" : "");
    const KeskTest::Env lone("KESK_STANDIN_FACES_LONE", state == "lone" ? "2" : "");
    BodiesBench bench;
    QSignalSpy changed(bench.bodies.get(), &BodyMaterials::Changed);
    bench.bodies->Ask(part, state == "aside" ? 1 : 2, 12);
    QCOMPARE(changed.size(), 0);
    if (state == "refused" || state == "lone") QVERIFY(changed.wait(120000));
    QCOMPARE(bench.form.toolTip(), head);
    QCOMPARE(bench.bodies->BodiesLine()->isVisibleTo(&bench.form), lines != "hidden");
    if (lines != "hidden") QCOMPARE(bench.bodies->BodiesLine()->text(), lines);
    QCOMPARE(bench.bodies->BodyBox()->isEnabled(), enabled);
    QCOMPARE(bench.bodies->BodyBox()->currentText(), box);
    QCOMPARE(bench.bodies->Blocking("two.step"), blocking);
    QString reason;
    QCOMPARE(bench.bodies->Pick(1, reason), pick.isEmpty());
    QCOMPARE(reason, pick);
    reason.clear();
    QCOMPARE(bench.bodies->PickByName("Solid2", reason), byName.isEmpty());
    QCOMPARE(reason, byName);
    QCOMPARE(bench.bodies->SelectRow(1), selects);
    QCOMPARE(bench.bodies->At(), selects ? 1 : -1);
    if (!selects) QCOMPARE(changed.size(), state == "refused" ? 1 : 0);
    if (state != "aside") return;
    // One body is the part, shown with the material the whole part is then given.
    bench.material->setCurrentIndex(2);
    bench.bodies->TakeCard("Copper");
    QCOMPARE(bench.bodies->BodyBox()->currentText(), QString("two   Copper"));
    QCOMPARE(bench.bodies->BodyBox()->count(), 1);
    QCOMPARE(changed.size(), 0);
  }

  // Names and numbers that choose no body, whatever state the chooser is in.
  void bodiesChosenByNameAndNumber() {
    QTemporaryDir folder;
    const QString part = folder.filePath("three.step");
    QVERIFY(BodiesPart(part, 3));
    BodiesBench bench;
    QString reason;
    QVERIFY(!bench.bodies->PickByName("solid2", reason));
    QCOMPARE(reason, QString("solid2 is not a body name; a body is Solid<n>"));
    QVERIFY(!bench.bodies->PickByName("Body2", reason));
    QCOMPARE(reason, QString("Body2 is not a body name; a body is Solid<n>"));
    QSignalSpy changed(bench.bodies.get(), &BodyMaterials::Changed);
    bench.bodies->Ask(part, 3, 18);
    QVERIFY(changed.wait(120000));
    QCOMPARE(bench.bodies->RowCount(), 3);
    QVERIFY(!bench.bodies->Pick(4, reason));
    QCOMPARE(reason, QString("the part has 3 bodies and Solid4 is none of them"));
    QVERIFY(!bench.bodies->PickByName("Solid0", reason));
    QCOMPARE(reason, QString("the part has 3 bodies and Solid0 is none of them"));
    QVERIFY(!bench.bodies->SelectRow(-1));
    QVERIFY(!bench.bodies->SelectRow(3));
    QVERIFY(bench.bodies->PickByName("Solid3", reason));
    QCOMPARE(bench.bodies->At(), 2);
  }

  // The listing's arguments, in the part's folder; one body asks nothing.
  void theListingAsked() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.jsonl");
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("parts"));
    const QString part = folder.filePath("parts/two.step");
    QVERIFY(BodiesPart(part, 2));
    BodiesBench bench;
    QSignalSpy changed(bench.bodies.get(), &BodyMaterials::Changed);
    bench.bodies->Ask(part, 1, 6);
    bench.bodies->Ask(part, 2, 0);
    QVERIFY(changed.wait(120000));
    bench.bodies->Ask(part, 2, 12);
    QVERIFY(changed.wait(120000));
    QCOMPARE(BodiesLoggedArgs(), (QStringList{"cad faces --of two.step --limit 1 --json @ parts",
                                              "cad faces --of two.step --limit 12 --json @ parts"}));
    QCOMPARE(bench.bodies->RowCount(), 2);
  }

  // An answer to a listing that was asked before the latest one changes nothing: not
  // for a part that has since been replaced, nor for an older revision of the same part.
  void anOlderListingIsDropped_data() {
    QTest::addColumn<bool>("samePart");
    QTest::newRow("another part") << false;
    QTest::newRow("the same part revised") << true;
  }
  void anOlderListingIsDropped() {
    QFETCH(bool, samePart);
    QTemporaryDir folder;
    const QString part = folder.filePath("two.step");
    QVERIFY(BodiesPart(part, 2));
    BodiesBench bench;
    QSignalSpy changed(bench.bodies.get(), &BodyMaterials::Changed);
    {
      const KeskTest::Env slow("KESK_STANDIN_FACES_SLEEP_MS", "2000");
      bench.bodies->Ask(part, 2, 12);
    }
    if (samePart) {
      QVERIFY(BodiesPart(part, 3));
      bench.bodies->Ask(part, 3, 18);
      QVERIFY(changed.wait(120000));
    } else {
      bench.bodies->Ask(folder.filePath("one.step"), 1, 6);
    }
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(changed.size(), samePart ? 1 : 0);
    QCOMPARE(bench.bodies->RowCount(), samePart ? 3 : 0);
    QCOMPARE(bench.form.toolTip(),
             samePart ? QString("Body material") : QString("One body: the material is for the whole part"));
  }

  // Cards given body by body: the lines, the hand's lines, the Material step, the plan,
  // and the material box following the chosen body.
  void cardsGivenBodyByBody() {
    QTemporaryDir folder;
    const QString part = folder.filePath("two.step");
    QVERIFY(BodiesPart(part, 2));
    BodiesBench bench;
    QSignalSpy changed(bench.bodies.get(), &BodyMaterials::Changed);
    bench.bodies->Ask(part, 2, 12);
    QVERIFY(changed.wait(120000));
    QCOMPARE(bench.bodies->At(), 0);
    QCOMPARE(bench.bodies->StepText(), QString());
    bench.bodies->TakeCard("Steel");
    QCOMPARE(changed.size(), 2);
    bench.bodies->TakeCard("Steel");
    QCOMPARE(changed.size(), 2);
    QCOMPARE(bench.bodies->StepText(), QString());
    QCOMPARE(bench.bodies->Blocking("two.step"), QString("Solid2 has no material"));
    // A body without a card shows the first item; one with a card the last item of it.
    bench.material->setCurrentIndex(2);
    QVERIFY(bench.bodies->SelectRow(1));
    QCOMPARE(changed.size(), 3);
    QCOMPARE(bench.material->currentIndex(), 0);
    bench.bodies->TakeCard("Copper");
    QVERIFY(bench.bodies->SelectRow(0));
    QCOMPARE(bench.material->currentIndex(), 3);
    QCOMPARE(bench.bodies->StepText(), QString("Solid1 Steel, Solid2 Copper"));
    QCOMPARE(bench.bodies->Blocking("two.step"), QString());
    QCOMPARE(bench.bodies->BodiesLine()->text(), QString("Solid1   Steel\nSolid2   Copper"));
    QCOMPARE(bench.bodies->Said(),
             (QStringList{"Solid1\tSteel\t10, 5, 2.5 mm", "Solid2\tCopper\t40, 5, 2.5 mm"}));
    const QList<BodyMaterial> plan = bench.bodies->Plan();
    QCOMPARE(plan.size(), 2);
    QCOMPARE(plan[1].name, QString("Solid2"));
    QVERIFY(plan[1].hasInside);
    QVERIFY((plan[1].insideMm == std::array<double, 3>{40, 5, 2.5}));
    QCOMPARE(plan[1].card, QString("Copper"));
    // A card named by its file is read by its name, as the material box shows it; the
    // hand and the plan keep the card itself.
    QVERIFY(bench.bodies->SelectRow(1));
    bench.bodies->TakeCard("Aluminium-6061-T6");
    QCOMPARE(bench.bodies->StepText(), QString("Solid1 Steel, Solid2 Aluminium 6061-T6"));
    QCOMPARE(bench.bodies->BodiesLine()->text(), QString("Solid1   Steel\nSolid2   Aluminium 6061-T6"));
    QCOMPARE(bench.bodies->Said().at(1), QString("Solid2\tAluminium-6061-T6\t40, 5, 2.5 mm"));
    QCOMPARE(bench.bodies->Plan().at(1).card, QString("Aluminium-6061-T6"));
    // An empty card takes it away; a reset leaves the chooser aside, and says nothing.
    bench.bodies->TakeCard(QString());
    QCOMPARE(bench.bodies->StepText(), QString());
    const int before = int(changed.size());
    bench.bodies->Reset();
    QCOMPARE(changed.size(), before);
    QVERIFY(bench.bodies->Plan().isEmpty());
    QCOMPARE(bench.bodies->BodyBox()->count(), 0);
  }

  // Cards a study file gives the bodies that the material box cannot show as they are
  // (the card gone from the library folder, or never written in this data folder): each
  // body keeps its card through the listing and the picks of its rows, as a face picked
  // on it picks its row, and the bodies line says which card is not there. The box is
  // wired as a panel's is: what it shows is given to the chosen body.
  void aCardTheBoxCannotShowIsKept_data() {
    QTest::addColumn<QString>("offered");  // the item the box has for S275JR, "" for none
    QTest::addColumn<int>("shownFirst");   // the box's item before the listing answers
    QTest::addColumn<bool>("said");        // the bodies line says the card is not there
    QTest::newRow("not listed, box showing nothing") << QString() << -1 << true;
    QTest::newRow("not listed, box showing another card") << QString() << 2 << true;
    QTest::newRow("its grade offered, to be written") << QString("std:S275JR") << -1 << false;
  }
  void aCardTheBoxCannotShowIsKept() {
    QFETCH(QString, offered);
    QFETCH(int, shownFirst);
    QFETCH(bool, said);
    QTemporaryDir folder;
    const QString part = folder.filePath("two.step");
    QVERIFY(BodiesPart(part, 2));
    BodiesBench bench;
    if (!offered.isEmpty()) bench.material->addItem("Steel S275JR (EN 10025-2)", offered);
    QObject::connect(bench.material, &QComboBox::currentIndexChanged, bench.bodies.get(),
                     [bodies = bench.bodies.get(), material = bench.material] {
                       bodies->TakeCard(material->currentData().toString());
                     });
    bench.bodies->KeepCards(part, {BodyMaterial{"Solid1", {10, 5, 2.5}, true, "S275JR"},
                                   BodyMaterial{"Solid2", {40, 5, 2.5}, true, "S275JR"}});
    bench.material->setCurrentIndex(shownFirst);
    QSignalSpy changed(bench.bodies.get(), &BodyMaterials::Changed);
    bench.bodies->Ask(part, 2, 12);
    QVERIFY(changed.wait(120000));
    const QStringList kept{"Solid1\tS275JR\t10, 5, 2.5 mm", "Solid2\tS275JR\t40, 5, 2.5 mm"};
    QCOMPARE(bench.bodies->Said(), kept);
    for (int row : {1, 0, 1}) {
      QVERIFY(bench.bodies->SelectRow(row));
      QCOMPARE(bench.bodies->Said(), kept);
      QCOMPARE(bench.material->currentIndex(), offered.isEmpty() ? -1 : bench.material->count() - 1);
    }
    QCOMPARE(bench.bodies->Blocking("two.step"), QString());
    QCOMPARE(bench.bodies->Plan().at(1).card, QString("S275JR"));
    const QString line = bench.bodies->BodiesLine()->text();
    QCOMPARE(line.count("Steel S275JR (EN 10025-2): this card is not in the materials library here"), said ? 2 : 0);
    // The card listed once the library is read again: the chosen body's box shows it, and
    // the line no longer says it is missing.
    bench.material->addItem("Steel S275JR (EN 10025-2)", "S275JR");
    bench.bodies->MaterialShown();
    QCOMPARE(bench.material->currentIndex(), bench.material->count() - 1);
    QCOMPARE(bench.bodies->Said(), kept);
    QVERIFY2(!bench.bodies->BodiesLine()->text().contains("not in the materials library"),
             qPrintable(bench.bodies->BodiesLine()->text()));
  }

  // The project's folder renamed under the chooser, as an untitled project saved under
  // its name is: the part listed again where it now is has its bodies' cards, and so does
  // a listing asked before the rename and answered after it.
  void cardsGoWithTheFolder_data() {
    QTest::addColumn<bool>("whileListing");
    QTest::newRow("listed again after the rename") << false;
    QTest::newRow("a listing answered after the rename") << true;
  }
  void cardsGoWithTheFolder() {
    QFETCH(bool, whileListing);
    QTemporaryDir root;
    const QString from = root.filePath("Untitled");
    const QString to = root.filePath("Bench");
    QVERIFY(QDir().mkpath(from));
    QVERIFY(BodiesPart(QDir(from).filePath("two.step"), 2));
    BodiesBench bench;
    QSignalSpy changed(bench.bodies.get(), &BodyMaterials::Changed);
    bench.bodies->Ask(QDir(from).filePath("two.step"), 2, 12);
    QVERIFY(changed.wait(120000));
    bench.bodies->TakeCard("Steel");
    QVERIFY(bench.bodies->SelectRow(1));
    bench.bodies->TakeCard("Copper");
    const QStringList given{"Solid1\tSteel\t10, 5, 2.5 mm", "Solid2\tCopper\t40, 5, 2.5 mm"};
    QCOMPARE(bench.bodies->Said(), given);
    if (whileListing) {
      // The same part asked again, its answer late: the rename comes between. The
      // listing runs on in the folder it started in, which is renamed on disk only once
      // it has answered, so that the test never races the child's start.
      const KeskTest::Env slow("KESK_STANDIN_FACES_SLEEP_MS", "1500");
      bench.bodies->Ask(QDir(from).filePath("two.step"), 2, 12);
      bench.bodies->FolderMoved(from, to);
      QTRY_COMPARE_WITH_TIMEOUT(bench.bodies->RowCount(), 2, 120000);
      QCOMPARE(bench.bodies->Said(), given);
      QVERIFY(QDir().rename(from, to));
    } else {
      QVERIFY(QDir().rename(from, to));
      bench.bodies->FolderMoved(from, to);
    }
    // Another part in front, then this one again where it now is.
    bench.bodies->Ask(root.filePath("one.step"), 1, 6);
    bench.bodies->Ask(QDir(to).filePath("two.step"), 2, 12);
    QTRY_COMPARE_WITH_TIMEOUT(bench.bodies->RowCount(), 2, 120000);
    QCOMPARE(bench.bodies->Said(), given);
    QCOMPARE(bench.bodies->Blocking("two.step"), QString());
  }
};

KESK_TEST(BodyMaterialsTest)
#include "BodyMaterialsTest.moc"
