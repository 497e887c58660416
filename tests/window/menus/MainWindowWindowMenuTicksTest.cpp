/*
 * Walks a real main window through rows of named steps and compares the ticks in its Window menu
 * with the docks themselves. Each row starts with a plate project in a temporary folder, then one
 * loop turns each word into an action: a solve, a switch of document, a restart or, failing those,
 * a workspace of that name. After a step that leaves the window on screen, the loop waits for the
 * document and the layout to settle before TicksWrong opens the menu and lists the mismatches.
 * Steps taken while the window is hidden are judged once it is back.
 */
#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "RecentReopenKit.h"
#include "common/Preferences.h"
#include "common/Samples.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The Window menu as it is made on opening.
QMenu* TicksWindowMenu(MainWindow& w) {
  for (QAction* top : w.menuBar()->actions())
    if (top->menu() && top->menu()->title().remove(u'&') == QLatin1String("Window")) {
      // The menu is never popped up here, so the signal is sent by hand; without it the ticks read
      // would be those from before the menu was refreshed.
      emit top->menu()->aboutToShow();
      return top->menu();
    }
  return nullptr;
}

// The panels the Window menu names whose tick is not what the window shows: a panel open
// (on screen, or its tab among others) is ticked, a closed one is not.
QStringList TicksWrong(MainWindow& w) {
  QMenu* menu = TicksWindowMenu(w);
  if (!menu) return {QStringLiteral("no Window menu")};
  QStringList wrong;
  // Direct children only, so a dock nested inside some other widget is not counted as one of the
  // window's panels.
  for (QDockWidget* dock : w.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    QAction* toggle = dock->toggleViewAction();
    // A panel without an entry directly in this menu has no tick to judge; entries of submenus are
    // not looked into.
    if (!menu->actions().contains(toggle)) continue;
    // isHidden tells whether the dock itself was closed. isVisible would also be false for an open
    // dock whose window is hidden.
    const bool open = !dock->isHidden();
    if (toggle->isChecked() != open)
      wrong << QStringLiteral("%1 %2 but %3").arg(dock->windowTitle(), open ? "open" : "closed",
                                                  toggle->isChecked() ? "ticked" : "not ticked");
  }
  return wrong;
}

}  // namespace

// The Window menu ticks every panel that is open and no other, whatever brought the panels
// there: a workspace entered, a solve, Home, the sample and its leaving, a start again.
class MainWindowWindowMenuTicksTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  // Qt Test runs this after each row, failed ones too, so the recent list of one row does not
  // reach the next.
  void cleanup() {
    Preferences::The()->ClearRecent();
    DocumentsTestKit::ForgetShippedSamples();
  }

  void everyOpenPanelIsTickedAndNoOther_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("the study workspaces") << QStringList{"Strength", "Thermal", "Strength", "Model"};
    QTest::newRow("a solve") << QStringList{"Strength", "solve", "Thermal", "Strength"};
    QTest::newRow("the other workspaces") << QStringList{"Media", "Assemble", "Test", "Assist", "Model"};
    QTest::newRow("Home and back") << QStringList{"Strength", "home", "part", "Model", "home", "part"};
    QTest::newRow("the sample and back") << QStringList{"Strength", "solve", "Model", "sample", "back", "Strength"};
    QTest::newRow("a start again") << QStringList{"Strength", "solve", "restart", "Model", "Strength"};
    QTest::newRow("workspaces changed while the window is away")
        << QStringList{"Strength", "away", "Model", "back to the window", "away", "Strength", "back to the window"};
    // As Qt leaves a panel's toggle when the panel is shown or hidden with no event of its
    // own to say so.
    QTest::newRow("a toggle out of step with its panel") << QStringList{"Strength", "untick the open panels"};
    QTest::newRow("a start again in Part, then a solve")
        << QStringList{"Strength", "Model", "restart", "Strength", "solve", "Model"};
  }
  void everyOpenPanelIsTickedAndNoOther() {
    QFETCH(QStringList, steps);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath("bench.keskproj.json");

    auto w = std::make_unique<MainWindow>();
    // Holds the pointer by reference, so after a restart it acts on the new window. Declared after
    // w, it runs before that window is destroyed, on early returns too.
    const auto modelAgain = qScopeGuard([&w] { w->workspacesSide().SetWorkspace("Model"); });
    w->nobodyHere = true;
    ShowWithPlainSurface(*w);
    w->FitToScreen();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->remembersLast = true;
    DocumentsTestKit::ShowPlateOnProject(*w, folder);
    // A failed check inside a helper returns from the helper alone, so the test has to ask and
    // stop by itself.
    if (QTest::currentTestFailed()) return;
    KeskTest::SettleLayout(*w);
    // Checked before the first step, so that a later mismatch can be laid to the step named in its
    // message.
    QStringList wrong = TicksWrong(*w);
    QVERIFY2(wrong.isEmpty(), qPrintable("at the start: " + wrong.join("; ")));

    QString why;
    for (const QString& step : steps) {
      if (step == QLatin1String("solve")) {
        StudyPanel* panel = w->study().studyPanel;
        QVERIFY(panel);
        DocumentsTestKit::HoldAndPushBox(*w, *panel);
        if (QTest::currentTestFailed()) return;
        DocumentsTestKit::SolveInSteel(*panel);
        if (QTest::currentTestFailed()) return;
      } else if (step == QLatin1String("away")) {
        // Minimised, or on another desktop: the panels change out of sight.
        w->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 60000);
        continue;
      } else if (step == QLatin1String("back to the window")) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
      } else if (step == QLatin1String("untick the open panels")) {
        // setChecked emits toggled but not triggered, which is what the dock listens to: the panel
        // stays open while its tick goes. The check below then passes only if opening the menu
        // puts the tick back.
        for (QDockWidget* dock : w->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
          if (!dock->isHidden()) dock->toggleViewAction()->setChecked(false);
      } else if (step == QLatin1String("home")) {
        QVERIFY2(w->docs().SwitchToDocument(0, why), qPrintable(why));
      } else if (step == QLatin1String("part")) {
        QVERIFY2(w->docs().SwitchToDocument(1, why), qPrintable(why));
      } else if (step == QLatin1String("sample")) {
        QTRY_VERIFY_WITH_TIMEOUT(w->docs().CanLeaveDocument(why), 60000);
        QVERIFY(DocumentsTestKit::SavedWhole(*w, file));
        w->samples().OpenSample(QStringLiteral("con-rod"));
        // The id alone is not enough: the wait also lasts until the sample has stopped running.
        QTRY_VERIFY_WITH_TIMEOUT(
            w->samples().currentSampleId == QLatin1String("con-rod") && !w->samples().sampleRunning, 120000);
        QTRY_VERIFY_WITH_TIMEOUT(w->docs().AnswersOwed(why) == false, 60000);
      } else if (step == QLatin1String("back")) {
        QTRY_VERIFY_WITH_TIMEOUT(w->docs().CanLeaveDocument(why), 60000);
        // The sample open now is saved at its place under the samples' copy folder, not at file,
        // which is the bench project reopened next.
        QVERIFY(DocumentsTestKit::SavedWhole(
            *w, QDir(Samples::CopyParent()).filePath(QStringLiteral("con-rod/con-rod.keskproj.json"))));
        RecentReopenKit::ReopenByRecent(*w, file);
        if (QTest::currentTestFailed()) return;
      } else if (step == QLatin1String("restart")) {
        QTRY_VERIFY_WITH_TIMEOUT(w->docs().CanLeaveDocument(why), 60000);
        QVERIFY(DocumentsTestKit::SavedWhole(*w, file));
        // Saved, the window closes without a question, keeping its layout as a quit does.
        QVERIFY(w->close());
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 60000);
        // The new window is built before the assignment destroys the closed one.
        w = std::make_unique<MainWindow>();
        QVERIFY2(DocumentsTestKit::StartedOnProject(*w, file, why), qPrintable(why));
        // Set on the old object at the start, the flag has to be set again on this one.
        w->remembersLast = true;
      } else {
        w->workspacesSide().SetWorkspace(step);
        QTRY_COMPARE_WITH_TIMEOUT(w->workspacesSide().CurrentWorkspace(), step, 60000);
        // In the row with "away", "Model" is entered while hidden and skips the check; "back to
        // the window" then checks what it left.
        if (!w->isVisible()) continue;
      }
      QTRY_VERIFY_WITH_TIMEOUT(w->docs().CanLeaveDocument(why), 60000);
      KeskTest::SettleLayout(*w);
      wrong = TicksWrong(*w);
      QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(step, wrong.join("; "))));
    }
  }
};

KESK_GL_LAPTOP_TEST(MainWindowWindowMenuTicksTest)

#include "MainWindowWindowMenuTicksTest.moc"
