#include "KeskTest.h"
#include "UnitsBack.h"
#include "CamWorkspaceFixtures.h"

#include "cam/CamWorkspace.h"
#include "common/Figures.h"
#include "common/Preferences.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

using namespace CamWorkspaceFixtures;

namespace {

QDoubleSpinBox* CamUnitsBox(const CamWorkspace& w, const QString& handId) {
  for (QDoubleSpinBox* box : w.findChildren<QDoubleSpinBox*>())
    if (box->property("handId").toString() == handId) return box;
  return nullptr;
}

// Types text over the number in the box and ends the edit, as a person does.
void CamUnitsType(QDoubleSpinBox* box, const QString& text) {
  box->setEnabled(true);
  box->selectAll();
  QTest::keyClicks(box, text);
  box->interpretText();
}

}  // namespace

// The CAM workspace's boxes are shown and typed in the chosen unit system and keep their
// values in millimetres; its pages are written again when the system changes.
class CamWorkspaceUnitsTest : public QObject {
  Q_OBJECT

 private slots:
  void BoxesShowAndTakeTheChosenUnits_data() {
    QTest::addColumn<QString>("handId");
    QTest::addColumn<QString>("inches");  // the box's text in inches before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("millimetres");  // the value the typed text leaves
    QTest::addColumn<QString>("back");        // the box's text once millimetres are chosen again
    QTest::newRow("tool diameter") << "cam.tool.diameter" << "0.2362 in" << "0.25" << 6.35 << "6.350 mm";
    QTest::newRow("tool feed") << "cam.tool.feed" << "23.62 in/min" << "10" << 254.0 << "254 mm/min";
    QTest::newRow("tool plunge") << "cam.tool.plunge" << "7.87 in/min" << "5" << 127.0 << "127 mm/min";
    QTest::newRow("stock margin") << "cam.job.margin" << "0.03937 in" << "0.1" << 2.54 << "2.540 mm";
    QTest::newRow("rapid") << "cam.job.rapid" << "118.1 in/min" << "100" << 2540.0 << "2540 mm/min";
    QTest::newRow("hole size") << "cam.drill.hole-size" << "0.1969 in" << "0.5" << 12.7 << "12.700 mm";
    QTest::newRow("step down") << "cam.profile.step-down" << "0.09843 in" << "0.05" << 1.27 << "1.270 mm";
    QTest::newRow("peck depth") << "cam.drill.peck-depth" << "0.07874 in" << "0.125" << 3.175 << "3.175 mm";
    QTest::newRow("final depth, below zero") << "cam.profile.final-depth" << "0 in" << "-0.2" << -5.08
                                             << "-5.080 mm";
  }
  void BoxesShowAndTakeTheChosenUnits() {
    QFETCH(QString, handId);
    QFETCH(QString, inches);
    QFETCH(QString, typed);
    QFETCH(double, millimetres);
    QFETCH(QString, back);
    CamWorkspace w;
    QDoubleSpinBox* box = CamUnitsBox(w, handId);
    QVERIFY(box);
    {
      const KeskTest::UnitsBack in(QStringLiteral("in"));
      QCOMPARE(box->text(), inches);
      CamUnitsType(box, typed);
      QVERIFY2(std::fabs(box->value() - millimetres) < 1e-9, qPrintable(QString::number(box->value(), 'g', 17)));
    }
    QCOMPARE(box->text(), back);
  }

  // What the pages read from their boxes is in millimetres, whatever the person typed in.
  void WhatIsReadIsInMillimetres() {
    QTemporaryDir dir;
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    const KeskTest::UnitsBack in(QStringLiteral("in"));
    CamUnitsType(CamUnitsBox(w, "cam.profile.step-down"), "0.05");
    CamUnitsType(CamUnitsBox(w, "cam.drill.hole-size"), "0.5");
    CamUnitsType(CamUnitsBox(w, "cam.drill.peck-depth"), "0.125");
    CamUnitsType(CamUnitsBox(w, "cam.job.margin"), "0.1");
    CamUnitsType(CamUnitsBox(w, "cam.job.rapid"), "100");
    const Cam::MillAsk ask = w.CurrentAsk();
    QCOMPARE(ask.stepDownMm, 1.27);
    QCOMPARE(ask.holeDiameterMm, 12.7);
    QCOMPARE(ask.peckMm, 3.175);
    QCOMPARE(ask.stockMarginMm, 2.54);
    QCOMPARE(ask.rapidMmPerMin, 2540.0);
    CamUnitsType(CamUnitsBox(w, "cam.tool.diameter"), "0.25");
    CamUnitsType(CamUnitsBox(w, "cam.tool.feed"), "10");
    QCOMPARE(w.tools.at(w.toolIndex).diameterMm, 6.35);
    QCOMPARE(w.tools.at(w.toolIndex).feedMmPerMin, 254.0);
  }

  // The surface speed of the chosen tool is read in feet a minute in inches, to the four
  // figures of every converted figure, written again at once when the system changes, and
  // follows a diameter typed in the system; metres keep metres a minute to thousandths.
  void SurfaceSpeedFollowsTheChosenUnits_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("speed");     // the first starter tool: 6 mm at 12000 rpm
    QTest::addColumn<QString>("diameter");  // typed in the system
    QTest::addColumn<QString>("faster");    // the speed at that diameter
    QTest::addColumn<QString>("back");      // that speed once millimetres are chosen again
    QTest::newRow("inch, pound") << "in" << "742.1 ft/min" << "0.5" << "1571 ft/min" << "478.779 m/min";
    QTest::newRow("metre") << "m" << "226.195 m/min" << "0.008" << "301.593 m/min" << "301.593 m/min";
  }
  void SurfaceSpeedFollowsTheChosenUnits() {
    QFETCH(QString, system);
    QFETCH(QString, speed);
    QFETCH(QString, diameter);
    QFETCH(QString, faster);
    QFETCH(QString, back);
    CamWorkspace w;
    QCOMPARE(w.surfaceSpeed->text(), QString("226.195 m/min"));
    {
      const KeskTest::UnitsBack chosen(system);
      QCOMPARE(w.surfaceSpeed->text(), speed);
      CamUnitsType(CamUnitsBox(w, "cam.tool.diameter"), diameter);
      QCOMPARE(w.surfaceSpeed->text(), faster);
    }
    QCOMPARE(w.surfaceSpeed->text(), back);
  }

  // A change of system writes the tool list, the tool choice and the program's figures
  // again at once, the program where it was scrubbed to.
  void PagesRefillOnAChangeOfUnits() {
    QTemporaryDir dir;
    const QString record = WritePair(dir.path(), "bracket", ProfileText());
    QVERIFY(!record.isEmpty());
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    QVERIFY(w.ShowProgram(record));
    w.ScrubTo(1);
    QVERIFY2(w.programFigures->text().contains("6 mm end mill"), qPrintable(w.programFigures->text()));
    QCOMPARE(w.toolTable->headerItem()->text(4), QString("Feed, mm/min"));
    // The spindle's speed is a figure with a unit as the feed beside it is.
    QCOMPARE(w.toolTable->headerItem()->text(5), QString("Speed, rpm"));
    const KeskTest::UnitsBack in(QStringLiteral("in"));
    QCOMPARE(w.toolTable->headerItem()->text(4), QString("Feed, in/min"));
    QCOMPARE(w.toolTable->headerItem()->text(5), QString("Speed, rpm"));
    QVERIFY2(w.toolTable->topLevelItem(0)->text(2).endsWith(" in"), qPrintable(w.toolTable->topLevelItem(0)->text(2)));
    // A tool keeps the name it is sold by, while its row of the table reads its size in
    // the unit shown; the margin the job picked reads as a round figure with its own.
    QCOMPARE(w.opTool->itemText(0), QString("T1 6 mm end mill"));
    QVERIFY2(w.programFigures->text().contains("6 mm end mill") &&
                 w.programFigures->text().contains("0.03937 in (1 mm) margin"),
             qPrintable(w.programFigures->text()));
    QCOMPARE(w.Scrubbed(), 1);
  }
};

KESK_TEST(CamWorkspaceUnitsTest)
#include "CamWorkspaceUnitsTest.moc"
