#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "RecentReopenKit.h"
#include "commands/Feedback.h"
#include "common/Preferences.h"
#include "common/Samples.h"
#include "help/SampleDock.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/Workspaces.h"
#include "window/chrome/MainToolbar.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A size no one else meshes at: the rod's own study meshes at another.
constexpr double kBackFromSampleElementMm = 7.0;

// Home's recent-project button for the project of file.
QPushButton* BackFromSampleHomeRecent(MainWindow& w, const QString& file) {
  for (QPushButton* button : w.findChildren<QPushButton*>())
    if (button->property("handId").toString().startsWith(QLatin1String("start.recent.")) &&
        button->toolTip().endsWith(file))
      return button;
  return nullptr;
}

// What the study panel shows, for a failure's message.
QString BackFromSamplePanelSaid(StudyPanel& panel) {
  return QStringLiteral("part %1, study %2, %3 mm, outcome %4\n%5\n%6")
      .arg(panel.SubjectPath(), panel.StudyName(), QString::number(panel.PlanNow().meshSizeMm),
           QString::number(int(panel.OutcomeNow())), panel.StepsSaid().join(QLatin1Char('\n')), panel.WhatItSays());
}

// A warning the window puts up while the test waits is said in the test's log and closed.
void SayAndCloseWarnings(QObject* owner) {
  auto* look = new QTimer(owner);
  QObject::connect(look, &QTimer::timeout, owner, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      qWarning("%s: %s", qPrintable(box->windowTitle()), qPrintable(box->text()));
      box->reject();
    }
  });
  look->start(500);
}

// The bench project's folder and file, in a folder of the test's own.
struct BenchFolder {
  QTemporaryDir root;
  QString folder = root.filePath("Bench");
  QString file = QDir(folder).filePath("bench.keskproj.json");
  bool made = QDir().mkpath(folder);
};

// The window shown as the program's start shows it, with no one at it.
void ShowTheBench(MainWindow& w) {
  w.nobodyHere = true;
  ShowWithPlainSurface(w);
  w.FitToScreen();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
}

}  // namespace

// A project with a solved stress study, then the shipped rod opened from Home > Samples,
// solved and saved, then the project opened again: the window is the project's once
// more. The Sample dock goes with the sample, and the Simulation panel shows the
// project's part, its study as it was meshed and solved, and follows the tab in front.
class MainWindowBackFromSampleTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanup() {
    Preferences::The()->ClearRecent();
    DocumentsTestKit::ForgetShippedSamples();
  }

  void theProjectIsItsOwnAgain_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("leftOverHome");  // Bench left with Home in front, else its part's tab
    QTest::newRow("File > Recent, left over Home") << "recent" << true;
    QTest::newRow("File > Recent, left on its part") << "recent" << false;
    QTest::newRow("Home's recent list") << "home" << true;
    QTest::newRow("File > Open, left on its part") << "open" << false;
  }
  void theProjectIsItsOwnAgain() {
    QFETCH(QString, road);
    QFETCH(bool, leftOverHome);
    const BenchFolder bench;
    QVERIFY(bench.made);
    const QString& folder = bench.folder;
    const QString& file = bench.file;
    const QString plate = QDir(folder).filePath("plate.step");

    MainWindow w;
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    ShowTheBench(w);
    if (QTest::currentTestFailed()) return;
    // Only a window the program's start made keeps a recent list.
    w.remembersLast = true;

    // Bench: the plate held and pushed, meshed at its own size, solved and saved.
    DocumentsTestKit::ShowPlateOnProject(w, folder);
    if (QTest::currentTestFailed()) return;
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    auto* size = KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.element-size");
    QVERIFY(size);
    size->setValue(kBackFromSampleElementMm);
    DocumentsTestKit::SolveInSteel(*panel);
    if (QTest::currentTestFailed()) return;
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));
    QCOMPARE(panel->SubjectPath(), plate);

    // Home > Samples > the rod (or File > Open Sample from the part's tab), solved as it
    // ships and saved.
    if (leftOverHome) QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY2(DocumentsTestKit::SolveShippedRod(w, why), qPrintable(why));
    QVERIFY(w.samples().sampleDock && !w.samples().sampleDock->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(
        w, QDir(Samples::CopyParent()).filePath(QStringLiteral("con-rod/con-rod.keskproj.json"))));
    const QString rodPart = panel->SubjectPath();
    QVERIFY(rodPart.endsWith("con-rod.step"));

    // Bench again, by the road of the row.
    if (road == QLatin1String("recent")) {
      RecentReopenKit::ReopenByRecent(w, file);
    } else {
      const qsizetype before = Feedback::For(&w)->entries.size();
      if (road == QLatin1String("home")) {
        QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
        w.home().FillStartRecent();
        QPushButton* button = BackFromSampleHomeRecent(w, file);
        QVERIFY(button && button->isEnabled());
        button->click();
      } else {
        w.projectLife().LoadProject(folder);
      }
      RecentReopenKit::OnTheProjectAgain(w, folder, before);
    }
    if (QTest::currentTestFailed()) return;
    // The sample went with its project, and its dock with it.
    QVERIFY(w.samples().currentSampleId.isEmpty());
    QVERIFY(w.samples().sampleDock->isHidden());

    // Bench was left over Home, and comes back so, Home's page over Home's tab; then its
    // part's tab is brought forward as a person does.
    if (!w.docs().DocumentInFront()) {
      QVERIFY2(w.pages().OnHomePage(), "the part is drawn while Home's tab is the one in front");
      QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    }
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    KeskTest::SettleLayout(w);
    QVERIFY2(w.samples().sampleDock->isHidden(), "the Sample dock came back with the project's tab");
    // The Simulation panel is the plate's, meshed and solved as Bench saved it.
    QVERIFY(w.studyDock->isVisible());
    QTRY_VERIFY2_WITH_TIMEOUT(panel->SubjectPath() == plate && panel->Measured() && !panel->Carrying() &&
                                  panel->OutcomeNow() == StudyPanel::Solved,
                              qPrintable(BackFromSamplePanelSaid(*panel)), 120000);
    QVERIFY2(panel->PlanNow().meshSizeMm == kBackFromSampleElementMm, qPrintable(BackFromSamplePanelSaid(*panel)));
    QCOMPARE(size->value(), kBackFromSampleElementMm);
    const QString said = BackFromSamplePanelSaid(*panel);
    QVERIFY2(!said.contains("Home is in front") && !said.contains("con-rod"), qPrintable(said));
    // Nor does the Sample dock come back as the workspaces change.
    for (const char* space : {"Model", "Strength"}) {
      w.workspacesSide().workspaces->SwitchTo(QString::fromLatin1(space));
      KeskTest::SettleLayout(w);
      QVERIFY2(w.samples().sampleDock->isHidden(), space);
    }
  }

  // A part's tab behind Home whose closing was answered Cancel as the sample was opened
  // stays open beside the sample; the project opened again from File > Recent Projects
  // takes the part up in that tab, and opens no second tab of it beside the first.
  void aPartsTabKeptOpenIsItsOneTabWhenTheProjectComesBack() {
    const BenchFolder bench;
    QVERIFY(bench.made);
    const QString& folder = bench.folder;
    const QString& file = bench.file;

    MainWindow w;
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    // Every question is answered Cancel.
    SayAndCloseWarnings(&w);
    ShowTheBench(w);
    if (QTest::currentTestFailed()) return;
    w.remembersLast = true;
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder, panel);
    if (QTest::currentTestFailed()) return;
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));
    // An edit no file holds: the plate's tab asks before it closes.
    KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.force-value")->setValue(800);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().documentTabs->Unsaved(1), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    KeskTest::SettleLayout(w);

    QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
    w.samples().OpenSample(QStringLiteral("con-rod"));
    QTRY_VERIFY_WITH_TIMEOUT(w.samples().currentSampleId == QLatin1String("con-rod") && !w.samples().sampleRunning, 120000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath().endsWith("con-rod.step") && panel->Measured() && !panel->Carrying(),
                             120000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().AnswersOwed(why) == false, 60000);
    QVERIFY2(DocumentsTestKit::DocumentNames(w).contains("plate"), "the plate's tab closed though Cancel was answered");
    KeskTest::SettleLayout(w);

    RecentReopenKit::ReopenByRecent(w, file);
    if (QTest::currentTestFailed()) return;
    // What comes back late, the part's session, comes with the part's one tab.
    if (!w.docs().DocumentInFront()) QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && !w.docs().AnswersOwed(why), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    KeskTest::SettleLayout(w);
    QCOMPARE(DocumentsTestKit::DocumentNames(w), QStringList{"plate"});
  }
};

// A project left in a workspace, the shipped rod opened (which takes the window to its
// study's workspace), then the project opened again from File > Recent Projects: it comes
// back in the workspace it was left in, whether the Results dock was left open or not.
class MainWindowBackFromSampleWorkspaceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanup() {
    Preferences::The()->ClearRecent();
    DocumentsTestKit::ForgetShippedSamples();
  }

  void theProjectComesBackInTheWorkspaceItWasLeftIn_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("resultsOpen");
    QTest::newRow("Thermal, Results open") << "Thermal" << true;
    QTest::newRow("Part, Results closed") << "Model" << false;
  }
  void theProjectComesBackInTheWorkspaceItWasLeftIn() {
    QFETCH(QString, left);
    QFETCH(bool, resultsOpen);
    const BenchFolder bench;
    QVERIFY(bench.made);
    const QString& folder = bench.folder;
    const QString& file = bench.file;

    MainWindow w;
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    SayAndCloseWarnings(&w);
    ShowTheBench(w);
    if (QTest::currentTestFailed()) return;
    w.remembersLast = true;

    DocumentsTestKit::ShowPlateOnProject(w, folder);
    if (QTest::currentTestFailed()) return;
    QString why;
    // Entering a study's workspace writes the part, which is what makes it a file to save.
    w.workspacesSide().SetWorkspace("Strength");
    QVERIFY(w.study().studyPanel);
    QTRY_COMPARE_WITH_TIMEOUT(w.study().studyPanel->SubjectPath(), QDir(folder).filePath("plate.step"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));
    w.workspacesSide().SetWorkspace(left);
    QTRY_COMPARE_WITH_TIMEOUT(w.workspacesSide().CurrentWorkspace(), left, 60000);
    QVERIFY(w.resultsDock);
    if (w.resultsDock->isHidden() == resultsOpen) w.resultsDock->toggleViewAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(!w.resultsDock->isHidden(), resultsOpen, 60000);
    KeskTest::SettleLayout(w);

    w.samples().OpenSample(QStringLiteral("con-rod"));
    QTRY_VERIFY_WITH_TIMEOUT(w.samples().currentSampleId == QLatin1String("con-rod") && !w.samples().sampleRunning, 120000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Strength"));
    // The rod's study read into its panel: a tab still waiting on an answer keeps the
    // project from being left.
    StudyPanel* panel = w.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath().endsWith("con-rod.step") && panel->Measured() && !panel->Carrying() &&
                                 panel->FacesOf("load").size() == 1,
                             120000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().AnswersOwed(why) == false, 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(
        w, QDir(Samples::CopyParent()).filePath(QStringLiteral("con-rod/con-rod.keskproj.json"))));
    KeskTest::SettleLayout(w);

    RecentReopenKit::ReopenByRecent(w, file);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), left);
    QVERIFY(w.samples().sampleDock->isHidden());
    // The Results dock as the project was left with it, not as the sample's study left it.
    QCOMPARE(!w.resultsDock->isHidden(), resultsOpen);
  }

  // A solved study's field is its workspace's: the Part workspace the project was left in
  // shows the plain part when the project comes back, with the tool row over it, as it
  // did before the sample, whether the sample was opened over Home or from the part's tab.
  void thePartWorkspaceComesBackWithThePlainPart_data() {
    QTest::addColumn<bool>("leftOverHome");
    QTest::newRow("sample opened over Home") << true;
    QTest::newRow("sample opened from the part's tab") << false;
  }
  void thePartWorkspaceComesBackWithThePlainPart() {
    QFETCH(bool, leftOverHome);
    const BenchFolder bench;
    QVERIFY(bench.made);
    const QString& folder = bench.folder;
    const QString& file = bench.file;

    MainWindow w;
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    SayAndCloseWarnings(&w);
    ShowTheBench(w);
    if (QTest::currentTestFailed()) return;
    w.remembersLast = true;

    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder, panel);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    // The force changed after the solve: the result stands out of date, as a person leaves it.
    KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.force-value")->setValue(800);
    w.workspacesSide().SetWorkspace("Model");
    QTRY_COMPARE_WITH_TIMEOUT(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"), 60000);
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));
    KeskTest::SettleLayout(w);
    QVERIFY2(!w.viewport->FieldShown(), "the Part workspace drew the study's field before the sample");
    QVERIFY(w.toolbar().mainToolbar && w.toolbar().mainToolbar->isVisible());

    if (leftOverHome) QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
    w.samples().OpenSample(QStringLiteral("con-rod"));
    QTRY_VERIFY_WITH_TIMEOUT(w.samples().currentSampleId == QLatin1String("con-rod") && !w.samples().sampleRunning, 120000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath().endsWith("con-rod.step") && panel->Measured() && !panel->Carrying(),
                             120000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().AnswersOwed(why) == false, 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(
        w, QDir(Samples::CopyParent()).filePath(QStringLiteral("con-rod/con-rod.keskproj.json"))));
    KeskTest::SettleLayout(w);

    RecentReopenKit::ReopenByRecent(w, file);
    if (QTest::currentTestFailed()) return;
    if (!w.docs().DocumentInFront()) QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    KeskTest::SettleLayout(w);
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"));
    // What comes back late, the study read from beside the part, has come.
    QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath().endsWith("plate.step") && !panel->Carrying(), 120000);
    KeskTest::SettleLayout(w);
    QVERIFY2(!w.viewport->FieldShown(), "the Part workspace draws the stress study's field");
    QVERIFY2(w.toolbar().mainToolbar->isVisible(), "the tool row with Undo and Select is gone");
    // The study's own workspace still has it.
    w.workspacesSide().SetWorkspace("Strength");
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
  }
};

// Home puts the panels away while it is in front, and what stands then is no layout of the
// workspace's. A workspace left over Home keeps the layout the person had before Home came:
// the Results dock they opened in Thermal is open there again when they come back.
class MainWindowHomeKeepsLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void aLayoutLeftOverHomeIsKept() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    ShowTheBench(w);
    if (QTest::currentTestFailed()) return;
    DocumentsTestKit::ShowPlateOnProject(w, folder);
    if (QTest::currentTestFailed()) return;

    w.workspacesSide().SetWorkspace("Thermal");
    QTRY_COMPARE_WITH_TIMEOUT(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Thermal"), 60000);
    KeskTest::SettleLayout(w);
    QVERIFY(w.resultsDock);
    if (w.resultsDock->isHidden()) w.resultsDock->toggleViewAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.resultsDock->isHidden(), 60000);
    KeskTest::SettleLayout(w);

    // Home, then another workspace from the Window menu while Home is in front.
    QString why;
    QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.pages().OnHomePage(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.resultsDock->isHidden(), 60000);
    w.workspacesSide().SetWorkspace("Model");
    QTRY_COMPARE_WITH_TIMEOUT(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"), 60000);
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    KeskTest::SettleLayout(w);

    w.workspacesSide().SetWorkspace("Thermal");
    QTRY_COMPARE_WITH_TIMEOUT(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Thermal"), 60000);
    KeskTest::SettleLayout(w);
    QVERIFY2(!w.resultsDock->isHidden(), "the Results dock left open in Thermal came back closed");
  }
};

KESK_GL_LAPTOP_TEST(MainWindowBackFromSampleTest)
KESK_GL_LAPTOP_TEST(MainWindowBackFromSampleWorkspaceTest)
KESK_GL_LAPTOP_TEST(MainWindowHomeKeepsLayoutTest)

#include "MainWindowBackFromSampleTest.moc"
