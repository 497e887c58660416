#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "forms/StandardParts.h"
#include "sheets/SheetRows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const char* const kShelfLog = "shelf.log";

// The shelf verbs logged so far, as "parts <verb> [operand]".
QStringList ShelfRuns() {
  QStringList runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kShelfLog)));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    QStringList args;
    for (const QJsonValue& v : QJsonDocument::fromJson(line).object().value("args").toArray()) args << v.toString();
    if (args.value(0) != "parts") continue;
    args.removeAll("--json");
    runs << args.join(' ');
  }
  return runs;
}

QString ShelfBuildTip(const StandardPartChooser& chooser) {
  return chooser.findChild<QPushButton*>("StandardPartBuild")->toolTip();
}

QString ShelfRowTip(const StandardPartChooser& chooser, const char* name) {
  const QWidget* row = chooser.findChild<QWidget*>(name);
  return row ? row->toolTip() : QString("no row %1").arg(name);
}

QString ShelfCanBuild(const StandardPartChooser& chooser) {
  QString reason;
  return chooser.CanBuild(reason) ? QString("yes") : reason;
}

// Lets the run held at the gate go and waits until every run has ended, so that every
// earlier answer is in (and handled or dropped) when this returns.
void ShelfLetGo(const KeskTest::RunGate& gate) {
  QVERIFY(gate.Release());
  QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, 60000);
  QCoreApplication::processEvents();
}

}  // namespace

class StandardPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QDir(qEnvironmentVariable("KESK_HOME")).mkpath(QStringLiteral("."));
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kShelfLog)));
    qputenv("KESK_STANDIN_RUN_LOG", kShelfLog);
  }
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_RUN_SLEEP_MS", "KESK_STANDIN_RUN_ONLY", "KESK_STANDIN_RUN_HOLD",
                             "KESK_STANDIN_RUN_STDOUT", "KESK_STANDIN_PARTS_REFUSE", "KESK_STANDIN_PARTS_WRONG"})
      qunsetenv(name);
  }

  // Before any answer nothing can be built; the families and the tables are asked side
  // by side, the first family's sizes once, and its first size's figures.
  void OpensOnTheShelf() {
    StandardPartChooser chooser(nullptr);
    QCOMPARE(ShelfBuildTip(chooser), kNoFamily);
    QCOMPARE(ShelfRowTip(chooser, "StandardPartNothingChosen"), kNoFamily);
    QCOMPARE(ShelfRowTip(chooser, "StandardPartTablesRefused"), kAsking);
    QVERIFY(!chooser.findChild<QPushButton*>("StandardPartBuild")->isEnabled());
    QVERIFY(!chooser.Settled());
    QTRY_VERIFY(chooser.Settled());

    auto* families = chooser.findChild<QComboBox*>("StandardPartFamily");
    QCOMPARE(families->count(), 2);
    QCOMPARE(families->itemText(0), QString("ISO 4762  Socket head cap screw"));
    QCOMPARE(families->itemText(1), QString("ISO 4032  Hexagon nut"));
    QCOMPARE(families->currentData().toString(), QString("iso4762"));
    QCOMPARE(chooser.SizesListed(), 3);
    QCOMPARE(chooser.Designation(), QString("M3"));
    QCOMPARE(chooser.findChild<QLabel*>("StandardPartDesignation")->text(), QString("M3"));
    QCOMPARE(chooser.NameForFile(), QString("screw-m3"));
    QCOMPARE(ShelfCanBuild(chooser), QString("yes"));
    QCOMPARE(ShelfBuildTip(chooser), QString());
    QVERIFY(chooser.findChild<QPushButton*>("StandardPartBuild")->isEnabled());
    QStringList runs = ShelfRuns();
    runs.sort();
    QCOMPARE(runs, (QStringList{"parts check", "parts families", "parts list iso4762", "parts show M3"}));
    QCOMPARE(chooser.Said(),
             (QStringList{"The figures",
                          "designation  M3",
                          "title  Socket head cap screw M3",
                          "standard  ISO 4762",
                          "d  3 mm    nominal    thread diameter    [ISO 4762]",
                          "Asked For",
                          "solids  1",
                          "size  10 x 10 x 10 mm",
                          "volume  1000 mm³",
                          "Limits",
                          "geometry  a box of the thread's diameter and the length",
                          "not  no head, no socket and no thread",
                          "Standard Tables",
                          "Checked against FreeCAD  2 of 3",
                          "ISO 4032 M6 s  the library gives 10 mm, FreeCAD 10.1 mm"}));
    QCOMPARE(ShelfRowTip(chooser, "StandardPartFigured"),
             QString("the figure, the limit it is and the standard it belongs to"));
    QCOMPARE(ShelfRowTip(chooser, "StandardPartDisagreed"), SheetRows::kEngineSentenceUnchanged);
    // One entry disagreed, so the count is grey.
    QCOMPARE(chooser.findChild<QWidget*>("StandardPartAgreed")->findChildren<QLabel*>().last()->styleSheet(),
             QString("background: transparent; color: #8a8f98;"));

    // The current family is asked nothing again; another is found by part of its text.
    QString reason;
    QVERIFY(chooser.ChooseFamily("iso4762", reason));
    QVERIFY(chooser.ChooseFamily("4762  Socket", reason));
    QCOMPARE(ShelfRuns().size(), 4);
    QVERIFY(!chooser.ChooseFamily("iso 4762", reason));
    QCOMPARE(reason, QString("there is no family called iso 4762 on the shelf this dialog was handed"));
    QVERIFY(!chooser.ChooseSize("M5", reason));
    QCOMPARE(reason, QString("there is no size called M5 in this family"));
    QVERIFY(chooser.ChooseFamily("Hexagon", reason));
    QVERIFY(reason.isEmpty());
    QTRY_VERIFY(chooser.Settled());
    QCOMPARE(chooser.Designation(), QString("M3-8"));
    QCOMPARE(ShelfRuns().mid(4), (QStringList{"parts list iso4032", "parts show M3-8"}));
  }

  // The length joins the size trimmed; the box keeps its range.
  void LengthMakesTheDesignation_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QString>("size");
    QTest::newRow("not set") << 0.0 << QString() << "M6" << "size  10 x 10 x 10 mm";
    QTest::newRow("12.5") << 12.5 << QString() << "M6x12.5" << "size  6 x 6 x 12.5 mm";
    QTest::newRow("40") << 40.0 << QString() << "M6x40" << "size  6 x 6 x 40 mm";
    QTest::newRow("the top") << 1000.0 << QString() << "M6x1000" << "size  6 x 6 x 1000 mm";
    QTest::newRow("beyond") << 1200.0 << "1200 is outside the 0 to 1000 mm this box carries" << "M6"
                            << "size  10 x 10 x 10 mm";
    QTest::newRow("below") << -0.5 << "-0.5 is outside the 0 to 1000 mm this box carries" << "M6"
                           << "size  10 x 10 x 10 mm";
  }
  void LengthMakesTheDesignation() {
    QFETCH(double, length);
    QFETCH(QString, reason);
    QFETCH(QString, designation);
    QFETCH(QString, size);
    StandardPartChooser chooser(nullptr);
    QTRY_VERIFY(chooser.Settled());
    QString why = "old";
    QVERIFY(chooser.ChooseSize("M6", why));
    QCOMPARE(chooser.SetLength(length, why), reason.isEmpty());
    QCOMPARE(why, reason);
    QTRY_VERIFY(chooser.Settled());
    QCOMPARE(chooser.Designation(), designation);
    QVERIFY2(chooser.Said().contains("designation  " + designation), qPrintable(chooser.Said().join('\n')));
    QVERIFY2(chooser.Said().contains(size), qPrintable(chooser.Said().join('\n')));
    // The logs of runs started together may stand in either order.
    QVERIFY(ShelfRuns().contains("parts show " + designation));
    // The superseded size's run may log after the later one answered on a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(ShelfRuns().filter("parts show").size(), reason.isEmpty() && length > 0 ? 3 : 2, 20000);
  }

  // Three quick changes ask three times; the first answer, though it comes last, is
  // dropped, and so is a figure set still on its way when the family is left.
  void OnlyTheLastAskIsRead() {
    StandardPartChooser chooser(nullptr);
    QTRY_VERIFY(chooser.Settled());
    QString why;
    // The first figure set is held until the last one has answered.
    const KeskTest::RunGate first("first-show-gate");
    qputenv("KESK_STANDIN_RUN_ONLY", "parts show");
    qputenv("KESK_STANDIN_RUN_HOLD", first.Name());
    QVERIFY(chooser.SetLength(10, why));
    qunsetenv("KESK_STANDIN_RUN_HOLD");
    QVERIFY(chooser.SetLength(20, why));
    QVERIFY(chooser.SetLength(30, why));
    QTRY_VERIFY(chooser.Settled());
    ShelfLetGo(first);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ShelfRuns().filter("parts show M3x").size(), 3);
    QCOMPARE(chooser.Designation(), QString("M3x30"));
    QVERIFY(chooser.Said().contains("designation  M3x30"));
    QCOMPARE(chooser.NameForFile(), QString("screw-m3x30"));

    // A slow figure set, then a family whose sizes are refused: the designation is gone
    // and the late figure set neither draws nor names.
    const KeskTest::RunGate late("late-show-gate");
    qputenv("KESK_STANDIN_RUN_HOLD", late.Name());
    QVERIFY(chooser.SetLength(12.5, why));
    qunsetenv("KESK_STANDIN_RUN_HOLD");
    const KeskTest::Env refuse("KESK_STANDIN_PARTS_REFUSE", "list");
    QVERIFY(chooser.ChooseFamily("iso4032", why));
    // The family's sizes are refused while the figure set is still held.
    QTRY_VERIFY(chooser.Settled());
    ShelfLetGo(late);
    if (QTest::currentTestFailed()) return;
    QVERIFY(chooser.Settled());
    QCOMPARE(chooser.Designation(), QString());
    QCOMPARE(chooser.findChild<QLabel*>("StandardPartDesignation")->text(), QString("-"));
    QCOMPARE(chooser.NameForFile(), QString("screw-m3x30"));
    QCOMPARE(chooser.Said().mid(0, 3),
             (QStringList{"The figures",
                          "sizes  the shelf is not installed on this machine, so parts list has nothing to read",
                          "figures  -"}));
    QCOMPARE(ShelfBuildTip(chooser), kNoSize);
  }

  // Choosing a family while the one before it is still being listed drops that list.
  void FamilyChangedWhileItsPredecessorIsListed() {
    StandardPartChooser chooser(nullptr);
    QTRY_VERIFY(chooser.Settled());
    QString why;
    const KeskTest::RunGate gate("list-gate");
    qputenv("KESK_STANDIN_RUN_ONLY", "parts list");
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    QVERIFY(chooser.ChooseFamily("iso4032", why));
    qunsetenv("KESK_STANDIN_RUN_HOLD");
    QVERIFY(chooser.ChooseFamily("iso4762", why));
    QTRY_VERIFY(chooser.Settled());
    ShelfLetGo(gate);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(chooser.findChild<QComboBox*>("StandardPartSize")->itemText(2), QString("M6"));
    QCOMPARE(chooser.Designation(), QString("M3"));
    QCOMPARE(ShelfRuns().filter("parts show").size(), 2);
  }

  // The library's name fills a blank box or replaces its own earlier name; a typed
  // name stays, even one typed back to the default, until the box is emptied.
  void NameBoxRules() {
    StandardPartChooser chooser(nullptr);
    QTRY_VERIFY(chooser.Settled());
    auto* name = chooser.findChild<QLineEdit*>("StandardPartName");
    QVERIFY(name->property("fromLibrary").toBool());
    QString why;
    QVERIFY(chooser.ChooseSize("M4", why));
    QTRY_VERIFY(chooser.Settled());
    QCOMPARE(name->text(), QString("screw-m4"));
    name->selectAll();
    QTest::keyClicks(name, "screw-m6");
    QVERIFY(!name->property("fromLibrary").toBool());
    QVERIFY(chooser.ChooseSize("M3", why));
    QTRY_VERIFY(chooser.Settled());
    QCOMPARE(name->text(), QString("screw-m6"));
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(ShelfBuildTip(chooser), QString("no name is set, so there is nothing to call the files this writes"));
    QVERIFY(chooser.ChooseSize("M6", why));
    QTRY_VERIFY(chooser.Settled());
    QCOMPARE(name->text(), QString("screw-m6"));
    QVERIFY(name->property("fromLibrary").toBool());

    // A figure set without a name empties a library name; typing one enables Build.
    qputenv("KESK_STANDIN_RUN_ONLY", "parts show");
    qputenv("KESK_STANDIN_RUN_STDOUT",
            R"({"designation": "M4", "family": "iso4762", "standard": "ISO 4762", "title": "M4",
                "dimensions": [{"symbol": "d", "valueMm": 4}]})");
    QVERIFY(chooser.ChooseSize("M4", why));
    QTRY_VERIFY(chooser.Settled());
    QCOMPARE(name->text(), QString());
    QCOMPARE(ShelfBuildTip(chooser), QString("no name is set, so there is nothing to call the files this writes"));
    QTest::keyClicks(name, "  m4 ");
    QCOMPARE(chooser.NameForFile(), QString("m4"));
    QCOMPARE(ShelfBuildTip(chooser), QString());
    QCOMPARE(ShelfCanBuild(chooser), QString("yes"));
  }

  void PressBuildWaitsForTheFigures() {
    StandardPartChooser chooser(nullptr);
    chooser.show();
    QTRY_VERIFY(chooser.Settled());
    QString why;
    qputenv("KESK_STANDIN_RUN_ONLY", "parts show");
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "1000");
    QVERIFY(chooser.SetLength(25, why));
    qunsetenv("KESK_STANDIN_RUN_SLEEP_MS");
    QVERIFY(!chooser.PressBuild(why));
    QCOMPARE(why, kAsking);
    QVERIFY(chooser.isVisible());
    QTRY_VERIFY(chooser.Settled());
    QVERIFY(chooser.PressBuild(why));
    QVERIFY(why.isEmpty());
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.Designation(), QString("M3x25"));
  }

  // A stage refused or answered in the wrong shape says so in its own row; only the
  // shelf and the figures stop the build.
  void RefusedAndMisshapenAnswers_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QString>("build");  // CanBuild's reason, "yes" when it can
    QTest::addColumn<QString>("row");    // the object name of the row that says it
    QTest::addColumn<QString>("said");   // that row's line, or its tip for the tables
    const QString notHere = "the shelf is not installed on this machine, so parts %1 has nothing to read";
    QTest::newRow("shelf refused") << QByteArray("KESK_STANDIN_PARTS_REFUSE") << QByteArray("families")
                                   << notHere.arg("families") << "StandardPartShelfRefused"
                                   << "shelf  " + notHere.arg("families");
    QTest::newRow("shelf misshapen") << QByteArray("KESK_STANDIN_PARTS_WRONG") << QByteArray("families")
                                     << "parts families answered with something that is not an array of families"
                                     << "StandardPartShelfRefused"
                                     << "shelf  parts families answered with something that is not an array of "
                                        "families";
    QTest::newRow("sizes refused") << QByteArray("KESK_STANDIN_PARTS_REFUSE") << QByteArray("list") << kNoSize
                                   << "StandardPartSizesRefused" << "sizes  " + notHere.arg("list");
    QTest::newRow("sizes misshapen") << QByteArray("KESK_STANDIN_PARTS_WRONG") << QByteArray("list") << kNoSize
                                     << "StandardPartSizesRefused"
                                     << "sizes  parts list answered with something that is not an array of "
                                        "designations";
    QTest::newRow("figures refused") << QByteArray("KESK_STANDIN_PARTS_REFUSE") << QByteArray("show")
                                     << notHere.arg("show") << "StandardPartFiguresRefused"
                                     << "refused  " + notHere.arg("show");
    const QString missing = "the figure set is missing designation, family, standard, title, dimensions, which "
                            "every answer zaveravo writes carries";
    QTest::newRow("figures misshapen") << QByteArray("KESK_STANDIN_PARTS_WRONG") << QByteArray("show") << missing
                                       << "StandardPartFiguresRefused" << "refused  " + missing;
    QTest::newRow("tables refused") << QByteArray("KESK_STANDIN_PARTS_REFUSE") << QByteArray("check") << "yes"
                                    << "StandardPartTablesRefused" << notHere.arg("check");
    QTest::newRow("tables misshapen")
        << QByteArray("KESK_STANDIN_PARTS_WRONG") << QByteArray("check") << "yes" << "StandardPartTablesRefused"
        << "the comparison carries no checks member, so nothing was held against the kernel's own tables";
  }
  void RefusedAndMisshapenAnswers() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, word);
    QFETCH(QString, build);
    QFETCH(QString, row);
    QFETCH(QString, said);
    const KeskTest::Env env(variable.constData(), word);
    StandardPartChooser chooser(nullptr);
    QTRY_VERIFY(chooser.Settled());
    QCOMPARE(ShelfCanBuild(chooser), build);
    QCOMPARE(ShelfBuildTip(chooser), build == "yes" ? QString() : build);
    QVERIFY2(chooser.findChild<QWidget*>(row), qPrintable(chooser.Said().join('\n')));
    if (word == "check")
      QCOMPARE(ShelfRowTip(chooser, row.toLatin1().constData()), said);
    else
      QVERIFY2(chooser.Said().contains(said), qPrintable(chooser.Said().join('\n')));
    if (word == "families") QCOMPARE(chooser.findChild<QComboBox*>("StandardPartFamily")->count(), 0);
  }

  // The engine's sentence is shown as it was written, markup and all.
  void ShelfSentenceStaysPlain() {
    const KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "parts families");
    const KeskTest::Env said("KESK_STANDIN_RUN_STDERR", "<b>no shelf</b> here");
    const KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "1");
    StandardPartChooser chooser(nullptr);
    QTRY_VERIFY(chooser.Settled());
    QString reason;
    QVERIFY(!chooser.CanBuild(reason));
    QCOMPARE(reason, QString("<b>no shelf</b> here"));
    QVERIFY(chooser.Said().contains("shelf  <b>no shelf</b> here"));
    QVERIFY2(ShelfBuildTip(chooser).contains("&lt;b&gt;no shelf&lt;/b&gt; here"), qPrintable(ShelfBuildTip(chooser)));
    auto* cell = chooser.findChild<QWidget*>("StandardPartShelfRefused")->findChildren<QLabel*>().last();
    QCOMPARE(cell->textFormat(), Qt::PlainText);
  }

  // Closed with its asks on their way, the dialog takes its runs with it.
  void ClosedWithRunsOnTheirWay() {
    const KeskTest::RunGate gate("families-gate");
    qputenv("KESK_STANDIN_RUN_ONLY", "parts families");
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    auto chooser = std::make_unique<StandardPartChooser>(nullptr);
    qunsetenv("KESK_STANDIN_RUN_HOLD");
    QTRY_VERIFY(!chooser->Said().contains("agreed  -"));
    chooser.reset();
    ShelfLetGo(gate);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ShelfRuns().filter("parts list").size(), 0);
  }
};

KESK_TEST(StandardPartsTest)
#include "StandardPartsTest.moc"
