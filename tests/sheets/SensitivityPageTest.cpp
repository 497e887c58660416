/*
 * Checks the page a SensitivityPage draws from a sensitivity record, with and without a trial
 * step, and how a refusal and a record replace each other. The tests start from one JSON fixture,
 * alter members with With and Without, read it into a SensitivityRecord and pass that to Show
 * along with the record's file path, which may be empty. Results are read back as lines through
 * WhatItSays, or as single rows by object name for their text, ink and focus message.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/FileNames.h"
#include "common/Figures.h"
#include "records/SensitivityRecord.h"
#include "sheets/SensitivityPage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;
using SheetsTestKit::ValueOf;

namespace {

QJsonObject SensitivityJson() { return RecordTestKit::Fixture(QStringLiteral("bracket.cadsensitivity.json")); }

// Stops the run if the reader refuses the JSON, so a case built wrongly cannot be mistaken for a
// fault of the page.
SensitivityRecord ReadSensitivity(const QJsonObject& json) {
  SensitivityRecord record;
  QString why;
  if (!ReadSensitivityRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// The lines of the block under the heading, up to the next heading.
QStringList SensitivityBlock(const SensitivityPage& page, const QString& heading, int count) {
  // The count alone sets the length; the block does not stop at a heading. Callers use that:
  // asking for 2 lines under "Limits" and getting "The objective" second proves there was just one
  // row.
  const QStringList lines = page.WhatItSays().split('\n');
  const qsizetype at = lines.indexOf(heading);
  return at < 0 ? QStringList{} : lines.mid(at + 1, count);
}

// A missing row comes back as text naming it, so the comparison fails with a readable message
// instead of following a null pointer.
QString InkOf(SensitivityPage& page, const char* row) {
  QLabel* cell = ValueOf(page, QString::fromLatin1(row));
  return cell ? cell->styleSheet() : QStringLiteral("no row %1").arg(QLatin1String(row));
}

// The seven rows the trial section has when there is no trial. The first exists for that case; the
// others stay, with a reason or "-" in place of figures.
const char* const kSensitivityTrialRows[] = {"SensitivityTrialSkipped", "SensitivityBefore", "SensitivityAfter",
                                             "SensitivityPredicted",    "SensitivityMeasured", "SensitivityRatio",
                                             "SensitivityLowered"};

}  // namespace

class SensitivityPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    QTemporaryDir dir;
    // The solid is put beside the record's path, under the bare name of the "parts/bracket.step"
    // in the fixture. That is what the "Saved" row looks up. The record file itself is not
    // created; Show gets just its path.
    QFile solid(dir.filePath(QStringLiteral("bracket.step")));
    QVERIFY(solid.open(QIODevice::WriteOnly));
    solid.write("ISO-10303-21;");
    solid.close();
    SensitivityPage page(nullptr);
    // The record carries both a trial and a reason for skipping it. The trial wins: the sentence
    // is neither drawn nor listed among the members not shown.
    page.Show(ReadSensitivity(With(SensitivityJson(), "trialSkipped", "never shown")),
              dir.filePath(QStringLiteral("bracket-compliance.cadsensitivity.json")));
    const QStringList lines = page.WhatItSays().split('\n');
    // The trial figures can be checked by hand: 12.47 - 12.5 = -0.03 measured, and -0.03 / -0.031
    // = 0.967742, which lies within 0.8 to 1.2. Under "This window adds", a line ends with the
    // record members it rests on.
    const QStringList expected{
        "The study",
        "name  bracket-compliance",
        "engine  gmsh 4.11 + ccx 2.21 sensitivity over 412 design nodes",
        "solved  yes",
        "recorded  2026-12-17T18:02:11Z",
        "This window adds",
        "what this is  not optimisation  cannot, iterations",
        "the gradient  inside the band  trial.measuredOverPredicted, trial.agrees",
        "the measured change  2 solves  solves",
        "the trial step  no re-mesh  trial.largestMoveMm",
        "the mesh  this machine's own draw  mesh.nodes, mesh.elements",
        "the filter  the solver's own card  filterCard",
        "Limits",
        "cannot  it does not change the shape",
        "it does not re-mesh",
        "it moves nodes along one normal",
        "it takes one step",
        "it judges one objective",
        "The objective",
        "objective  12.5 N mm    compliance",
        "which is  the strain energy of the load case",
        "gradient length  0.25",
        "The trial step, and what it says about the gradient",
        "step  0.05 mm    412 nodes moved    largest 0.05 mm",
        "objective before  12.5 N mm",
        "objective after  12.47 N mm",
        "predicted change  -0.031 N mm",
        "measured change  -0.03 N mm",
        "measured over predicted  0.967742    of 0.8 to 1.2",
        "lowered the objective  yes",
        "The ends of the filtered field",
        "lowest  -0.0125 per mm    at 10, 0, 5.5 mm    node 311",
        "highest  0.004 per mm    at 0, 20, 0 mm    node 12",
        "The mesh, and the design set",
        "mesh  5120 nodes    2650 elements    C3D10    order 2",
        "element size  2.5 mm",
        "meshed volume  18000 mm³",
        "design nodes  412 of 1800 surface nodes",
        "filter  3 mm    *FILTER, LINEAR",
        "solves  2    0 design iterations",
        "The part it studied",
        "of  parts/bracket.step",
        QString("Saved  bracket.step in %1").arg(FolderForPerson(dir.path())),
        "Part checksum  9ab3",
        "Definition checksum  5f1c0a",
        "Not shown on this page",
        "Not Shown  nothing"};
    QCOMPARE(lines, expected);
    QVERIFY(!page.WhatItSays().contains(QStringLiteral("never shown")));
    // Rows of a list are numbered from 1, so the fifth limit and the sixth added line are the last
    // ones expected above.
    QCOMPARE(page.findChild<QWidget*>("SensitivityCannot5") != nullptr, true);
    QCOMPARE(page.findChild<QWidget*>("SensitivityQualification6") != nullptr, true);
    QCOMPARE(InkOf(page, "SensitivityRatio"), SheetRows::Ink(kInkValue));
  }

  void WithoutATrial_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("reason");
    // Neither trial nor trialSkipped is left, so each row decides whether a reason exists.
    const QJsonObject bare = Without(SensitivityJson(), "trial");
    QTest::newRow("skipped with a sentence")
        << With(bare, "trialSkipped", "the load path is singular") << "no trial step  the load path is singular"
        << "-   the load path is singular" << "The engine's own sentence, unchanged";
    QTest::newRow("no sentence either")
        << bare << "no trial step  -" << "-   the record carries no trial step and no reason for there being none"
        << "The record carries no trial and no reason for there being none, which is not a state this seam writes";
  }

  void WithoutATrial() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, first);
    QFETCH(QString, figure);
    QFETCH(QString, reason);
    SensitivityPage page(nullptr);
    page.Show(ReadSensitivity(json), QString());
    // The reason is repeated in the five figure rows, but the yes-or-no row at the end stays a
    // plain "-".
    QCOMPARE(SensitivityBlock(page, "The trial step, and what it says about the gradient", 7),
             (QStringList{first, "objective before  " + figure, "objective after  " + figure,
                          "predicted change  " + figure, "measured change  " + figure,
                          "measured over predicted  " + figure, "lowered the objective  -"}));
    for (const char* row : kSensitivityTrialRows) QCOMPARE(InkOf(page, row), SheetRows::Ink(kInkDim));
    // The lines that rest on the trial, about the gradient and the trial step, drop out, and the
    // ones that do not need it close up.
    QCOMPARE(SensitivityBlock(page, "This window adds", 3),
             (QStringList{"what this is  not optimisation  cannot, iterations", "the measured change  2 solves  solves",
                          "the mesh  this machine's own draw  mesh.nodes, mesh.elements"}));
    // With an empty path there is no folder to look in, so "Saved" is "-", and its focus message
    // below explains that the page got a record and not a file.
    QCOMPARE(SensitivityBlock(page, "The part it studied", 2), (QStringList{"of  parts/bracket.step", "Saved  -"}));

    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QString said;
    QVERIFY2(page.FocusControl("SensitivityTrialSkipped", said), qPrintable(said));
    QCOMPARE(said, reason);
    QVERIFY2(page.FocusControl("SensitivityOfOnDisk", said), qPrintable(said));
    QVERIFY2(said.startsWith(QStringLiteral("This page was handed a record and not a file")), qPrintable(said));
  }

  void NumbersOnlyCannotAndARatioOutside() {
    SensitivityPage page(nullptr);
    // Numbers are not sentences, so neither entry is drawn. One row without a number in its name
    // holds the "-", which the two findChild checks below tell apart from a numbered one.
    QJsonObject json = With(SensitivityJson(), "cannot", QJsonArray{1, 2});
    json = With(With(json, "trial.agrees", false), "trial.measuredOverPredicted", 0.5);
    page.Show(ReadSensitivity(json), QString());
    QCOMPARE(SensitivityBlock(page, "Limits", 2), (QStringList{"cannot  -", "The objective"}));
    QVERIFY(page.findChild<QWidget*>("SensitivityCannot"));
    QVERIFY(!page.findChild<QWidget*>("SensitivityCannot1"));
    QCOMPARE(SensitivityBlock(page, "This window adds", 2),
             (QStringList{"the gradient  outside the band  trial.measuredOverPredicted, trial.agrees",
                          "the step  lowered, and the gradient did not agree  trial.lowered, trial.agrees"}));
    // The two verdicts are independent: a ratio outside the band is dimmed, while the step still
    // lowered the objective and keeps the normal ink.
    QCOMPARE(ValueOf(page, "SensitivityRatio")->text(), QStringLiteral("0.5    of 0.8 to 1.2"));
    QCOMPARE(InkOf(page, "SensitivityRatio"), SheetRows::Ink(kInkDim));
    QCOMPARE(ValueOf(page, "SensitivityLowered")->text(), QStringLiteral("yes"));
    QCOMPARE(InkOf(page, "SensitivityLowered"), SheetRows::Ink(kInkValue));
  }

  void RefusalAndShowReplaceEachOther() {
    SensitivityPage page(nullptr);
    page.Show(ReadSensitivity(With(SensitivityJson(), "kind", "cadsensitivity")), QString());
    QCOMPARE(SensitivityBlock(page, "Not shown on this page", 1), QStringList{"Not Shown  kind"});
    page.SayRefused(QStringLiteral("Opening sensitivity results"), QStringLiteral("the file is not JSON"));
    QCOMPARE(page.WhatItSays(), QStringLiteral("Opening sensitivity results\nrefused  the file is not JSON"));
    // The old rows must no longer be children of the page when SayRefused returns. Hiding them
    // would not do, since findChild finds hidden widgets too.
    QVERIFY(!page.findChild<QWidget*>("SensitivityName"));
    QVERIFY(page.findChild<QWidget*>("SensitivityRefused"));
    // The way back matters as well: the refusal row has to go, and the page must start again from
    // its first heading.
    page.Show(ReadSensitivity(SensitivityJson()), QString());
    QVERIFY(!page.findChild<QWidget*>("SensitivityRefused"));
    QVERIFY(page.WhatItSays().startsWith(QStringLiteral("The study\nname  bracket-compliance")));
  }
};

KESK_TEST(SensitivityPageTest)
#include "SensitivityPageTest.moc"
