#include "KeskTest.h"
#include "window/menus/MenuBook.h"
#include "MenusTestKit.h"

#include "window/MainWindow.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using MenusTestKit::EntryById;

namespace {

// A study panel as a widget tree: the named rows, one a check box, one holding a check
// box, and the run row with its Solve button.
struct AnalysisPanel {
  QWidget* panel = nullptr;
  QCheckBox* direct = nullptr;
  QCheckBox* inner = nullptr;
  QWidget* run = nullptr;
  QPushButton* solve = nullptr;
};

AnalysisPanel MakeAnalysisPanel(MainWindow& w, bool thermal) {
  AnalysisPanel made;
  made.panel = new QWidget(&w);
  made.panel->setObjectName(thermal ? "ThermalPanel" : "StudyPanel");
  made.direct = new QCheckBox(made.panel);
  made.direct->setObjectName(thermal ? "ThermalTransientOn" : "StudyFatigueOn");
  auto* row = new QWidget(made.panel);
  row->setObjectName(thermal ? "ThermalStrainedOn" : "StudyHarmonicOn");
  made.inner = new QCheckBox(row);
  made.run = new QWidget(made.panel);
  made.run->setObjectName(thermal ? "ThermalRun" : "StudyRun");
  made.solve = new QPushButton("Solve", made.run);
  return made;
}

}  // namespace

class MainWindowMenusAnalysisTest : public QObject {
  Q_OBJECT

 private slots:
  void RowIds_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label");
    QTest::newRow("plain slug") << "analysis.strength.force-face"
                                << "Force face";
    QTest::newRow("strength material") << "analysis.strength.material"
                                       << "Material";
    QTest::newRow("thermal material") << "analysis.thermal.material"
                                      << "Material";
    QTest::newRow("remote force kept") << "analysis.strength.force-through-a-point"
                                       << "Remote Force";
    QTest::newRow("gravity kept") << "analysis.strength.own-weight"
                                  << "Gravity";
    QTest::newRow("modal kept") << "analysis.strength.natural-frequencies"
                                << "Modal";
    QTest::newRow("harmonic kept") << "analysis.strength.harmonic-sweep"
                                   << "Harmonic Response";
    QTest::newRow("structural load kept") << "analysis.thermal.force-beside-the-heat"
                                          << "Structural Load";
    QTest::newRow("deformation") << "analysis.results.deformation.show-undeformed"
                                 << "Show Undeformed";
  }
  void RowIds() {
    QFETCH(QString, id);
    QFETCH(QString, label);
    MainWindow w;
    QAction* entry = EntryById(&w, id);
    QVERIFY2(entry, qPrintable(id));
    QCOMPARE(entry->text(), label);
  }

  void GapsNeverShow() {
    MainWindow w;
    for (const char* id :
         {"analysis.strength.spin", "analysis.results.section-of-a-field", "analysis.results.export"}) {
      QAction* gap = EntryById(&w, id);
      QVERIFY2(gap && !gap->isVisible() && gap->statusTip().startsWith("Not available"), id);
    }
  }

  // Without its panel a row is refused under "Showing <label>" with the missing row.
  void RowsRefusedWithoutPanels() {
    MainWindow w;
    QString why;
    QVERIFY(!w.analysisMenu().OpenStudyRow(true, "ThermalSpinRow", true, why));
    QCOMPARE(why, QString("the Thermal panel has no ThermalSpinRow row"));
    QVERIFY(!w.analysisMenu().OpenStudyRow(false, "StudySpinRow", true, why));
    QCOMPARE(why, QString("the Simulation panel has no StudySpinRow row"));
  }

  // A row ticks its box when it is enabled and unticked, and leaves it otherwise; the
  // strength rows say what they showed, the thermal rows say nothing.
  void RowsTickTheirBoxes() {
    MainWindow w;
    const AnalysisPanel strength = MakeAnalysisPanel(w, false);
    const AnalysisPanel thermal = MakeAnalysisPanel(w, true);
    EntryById(&w, "analysis.strength.fatigue-life")->trigger();
    QVERIFY(strength.direct->isChecked());
    QCOMPARE(w.lastMessage, QString("Stress study: Fatigue Life"));
    w.lastMessage.clear();
    EntryById(&w, "analysis.strength.fatigue-life")->trigger();
    QVERIFY(strength.direct->isChecked());
    QCOMPARE(w.lastMessage, QString("Stress study: Fatigue Life"));

    strength.inner->setEnabled(false);
    EntryById(&w, "analysis.strength.harmonic-sweep")->trigger();
    QVERIFY(!strength.inner->isChecked());
    QCOMPARE(w.lastMessage, QString("Stress study: Harmonic Response"));

    w.lastMessage = "before";
    EntryById(&w, "analysis.thermal.thermal-stress")->trigger();
    QVERIFY(thermal.inner->isChecked());
    QCOMPARE(w.lastMessage, QString("before"));
    // A row without a check box is found and nothing is ticked.
    QString why;
    QVERIFY(w.analysisMenu().OpenStudyRow(true, "ThermalRun", true, why));
  }

  // Solve is greyed with the panel's reason while its button is disabled, and greyed
  // too when neither the button nor its row says why.
  void SolveFollowsTheButton() {
    MainWindow w;
    QMenu* analysis = w.readouts().MenuNamed("Analysis");
    QAction* solve = EntryById(&w, "analysis.solve-strength");
    // The window's own Strength panel holds the Solve button the entry follows.
    QWidget* run = w.analysisMenu().StudyPanelOf(false)->findChild<QWidget*>("StudyRun");
    QVERIFY(run);
    auto* button = run->findChild<QPushButton*>();
    QVERIFY(button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setEnabled(false);
    run->setToolTip(QString());
    w.menus().NoteMenu(analysis);
    QVERIFY(!solve->isEnabled());
    QCOMPARE(solve->statusTip(), QString("the study panel's Solve button is greyed"));
    button->setToolTip("Mesh the part first.");
    w.menus().NoteMenu(analysis);
    QCOMPARE(solve->statusTip(), QString("Mesh the part first."));
    run->setToolTip("Pick a support first.");
    w.menus().NoteMenu(analysis);
    QCOMPARE(solve->statusTip(), QString("Pick a support first."));

    button->setEnabled(true);
    w.menus().NoteMenu(analysis);
    QVERIFY(solve->isEnabled());
    QCOMPARE(solve->statusTip(), QString());
    solve->trigger();
    QCOMPARE(clicked.count(), 1);
    // Without a Solve button the entry says so.
    w.analysisMenu().StudyPanelOf(true)->findChild<QWidget*>("ThermalRun")->setObjectName("ThermalRunElsewhere");
    w.menus().NoteMenu(analysis);
    QCOMPARE(EntryById(&w, "analysis.solve-thermal")->statusTip(), QString("the study panel has no Solve button"));
  }
};

KESK_TEST(MainWindowMenusAnalysisTest)
#include "MainWindowMenusAnalysisTest.moc"
