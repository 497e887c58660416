#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "common/Samples.h"
#include "help/SampleDock.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

// What a person sees of the docks: the left column's width, and each dock on screen
// with its area and height.
struct DocksSeen {
  int columnWidth = -1;
  QMap<QString, int> heights;  // "area name" -> height, for each dock that can be seen

  QString Said() const {
    QStringList docks;
    for (auto each = heights.cbegin(); each != heights.cend(); ++each)
      docks << QStringLiteral("%1 %2 high").arg(each.key()).arg(each.value());
    return QStringLiteral("left %1 wide; %2").arg(columnWidth).arg(docks.join(QStringLiteral(", ")));
  }
  // The same docks on screen, each within a few pixels of the height it had.
  bool Matches(const DocksSeen& other, int slack) const {
    if (std::abs(columnWidth - other.columnWidth) > slack || heights.keys() != other.heights.keys()) return false;
    for (auto each = heights.cbegin(); each != heights.cend(); ++each)
      if (std::abs(each.value() - other.heights.value(each.key())) > slack) return false;
    return true;
  }
};

DocksSeen SeenOf(MainWindow& window) {
  DocksSeen seen;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!dock->isVisible() || dock->isFloating() || dock->visibleRegion().isEmpty()) continue;
    const Qt::DockWidgetArea area = window.dockWidgetArea(dock);
    const QString where = area == Qt::LeftDockWidgetArea     ? QStringLiteral("left")
                          : area == Qt::BottomDockWidgetArea ? QStringLiteral("bottom")
                          : area == Qt::RightDockWidgetArea  ? QStringLiteral("right")
                                                             : QStringLiteral("top");
    seen.heights.insert(where + QLatin1Char(' ') + dock->objectName(), dock->height());
    if (area == Qt::LeftDockWidgetArea) seen.columnWidth = std::max(seen.columnWidth, dock->width());
  }
  return seen;
}

// The Sample dock's Solve, null when the dock shows none.
QPushButton* DockSolveOf(MainWindow& window) {
  if (!window.samples().sampleDock) return nullptr;
  for (QPushButton* button : window.samples().sampleDock->findChildren<QPushButton*>()) {
    const QWidget* holder = button->parentWidget();
    if (button->property("handId").isValid() && holder && holder->objectName() == QLatin1String("SampleRun"))
      return button;
  }
  return nullptr;
}

// The study's load made a tenth larger: work no file holds.
void ChangeTheForce(StudyPanel& panel) {
  for (QDoubleSpinBox* box : panel.findChildren<QDoubleSpinBox*>())
    if (box->property("handId").toString() == "study.force-value") box->setValue(box->value() * 1.1);
}

// Which of the Sample dock's tab group stands in front.
QString SampleTabInFront(MainWindow& window) {
  QDockWidget* sample = window.samples().sampleDock;
  if (!sample || sample->isHidden()) return QStringLiteral("no Sample dock");
  QList<QDockWidget*> group = window.tabifiedDockWidgets(sample);
  group << sample;
  for (QDockWidget* dock : group)
    if (dock->isVisible() && !dock->visibleRegion().isEmpty()) return dock->objectName();
  return QStringLiteral("none in front");
}

}  // namespace

// The shipped rod solved, its answer read into a tab of its own, the Results dock open
// along the bottom, and the window quit as a person quits it, answering Save to the
// question about unsaved work: started again on the same home, the docks stand as they
// were left. Solved from the study's panel with the part's tab brought back, or on the
// sample's own road: the dock's Solve and Read Answer, the answer's tab left in front and
// the Sample tab in front of the column; and so with the CAM job open on the right.
class MainWindowSampleQuitAsLeftTest : public QObject {
  Q_OBJECT

 protected:
  static void Roads() {
    QTest::addColumn<bool>("sampleRoad");
    QTest::addColumn<bool>("sampleOverStudy");
    QTest::addColumn<bool>("camOpen");  // the CAM dock opened through Window > CAM
    QTest::addColumn<bool>("treeOverSummary");
    QTest::newRow("solved from the panel, the part's tab in front") << false << false << false << false;
    // The study's panel behind a tab keeps the height it last stood at: its group was once
    // lifted by that stale height at the start, taking the room of the docks in front.
    QTest::newRow("solved from the panel, the Sample tab left over the study's panel") << false << true << false << false;
    // The result read back as the project reopens once brought its Summary in front of
    // the tab the person left over it.
    QTest::newRow("solved from the panel, the Model Tree left over the Result Summary") << false << false << false << true;
    QTest::newRow("the dock's Solve and Read Answer, the answer and the Sample tab in front") << true << false << false << false;
    // The CAM dock and the Sample dock are shown only once their content is known: the
    // layout given back at the start put both away, and neither came back as it was left.
    QTest::newRow("the sample's road, the Sample tab in front and the CAM dock open") << true << false << true << false;
  }

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanup() { DocumentsTestKit::ForgetShippedSamples(); }
  void quitThroughSaveComesBackAsLeft_data() { Roads(); }
  void quitThroughSaveComesBackAsLeft() {
    QFETCH(bool, sampleRoad);
    QFETCH(bool, sampleOverStudy);
    QFETCH(bool, camOpen);
    QFETCH(bool, treeOverSummary);
    const QString file = QDir(Samples::CopyParent()).filePath(QStringLiteral("con-rod/con-rod.keskproj.json"));
    DocksSeen left;
    QString frontLeft;
    {
      MainWindow w;
      ShowWithPlainSurface(w);
      w.FitToScreen();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      KeskTest::SettleLayout(w);
      // As the program's start made it: only such a window keeps what is left for the next.
      w.remembersLast = sampleRoad;
      QString why;
      StudyPanel* panel = nullptr;
      if (sampleRoad) {
        w.samples().OpenSample(QStringLiteral("con-rod"));
        panel = w.study().studyPanel;
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(!w.samples().sampleRunning && panel->Measured() && !panel->Carrying() &&
                                     panel->FacesOf("load").size() == 1,
                                 120000);
        QPushButton* solve = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((solve = DockSolveOf(w)) && solve->isEnabled(), 60000);
        solve->click();
        // The run begins on the press: a wait on its end alone would pass before it.
        QVERIFY2(w.samples().sampleRunning, qPrintable(w.lastMessage));
        QTRY_VERIFY_WITH_TIMEOUT(!w.samples().sampleRunning, 180000);
        QVERIFY2(w.samples().sampleSaid == QLatin1String("Answered"), qPrintable(w.samples().sampleSaid));
      } else {
        panel = DocumentsTestKit::SolveShippedRod(w, why);
        QVERIFY2(panel, qPrintable(why));
      }
      w.samples().ReadSampleAnswer("con-rod");
      QTRY_VERIFY2_WITH_TIMEOUT(w.docs().documents.size() == 2, qPrintable(w.lastMessage), 60000);
      QTRY_COMPARE_WITH_TIMEOUT(w.docs().CurrentDocument(), 2, 60000);
      KeskTest::SettleLayout(w);
      // The part's tab brought back; on the sample's road its load is changed there and the
      // answer's tab brought forward again.
      QTRY_VERIFY2_WITH_TIMEOUT(w.docs().SwitchToDocument(1, why), qPrintable(why), 120000);
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 120000);
      KeskTest::SettleLayout(w);
      QPushButton* solve = nullptr;
      if (sampleRoad) {
        ChangeTheForce(*panel);
        QTRY_VERIFY_WITH_TIMEOUT((solve = DockSolveOf(w)) && solve->isEnabled(), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(w.docs().SwitchToDocument(2, why), qPrintable(why), 120000);
        KeskTest::SettleLayout(w);
      }
      if (w.resultsDock->isHidden()) w.resultsDock->toggleViewAction()->trigger();
      KeskTest::SettleLayout(w);
      QTRY_VERIFY(w.resultsDock->isVisible());
      if (sampleRoad) {
        QVERIFY(w.samples().sampleDock && !w.samples().sampleDock->isHidden());
        if (camOpen) {
          QDockWidget* cam = w.cam().camJobDock;
          QVERIFY(cam && cam->isHidden());
          cam->toggleViewAction()->trigger();
          QTRY_VERIFY(cam->isVisible() && cam->toggleViewAction()->isChecked());
          KeskTest::SettleLayout(w);
        }
        w.samples().sampleDock->raise();
        KeskTest::SettleLayout(w);
        QCOMPARE(SampleTabInFront(w), QStringLiteral("SampleDock"));
      } else {
        // The load changed and solved again: the study's set-up is work no file holds, and
        // the dock's Solve would put the sample's own load back over the one just solved.
        ChangeTheForce(*panel);
        QVERIFY2(panel->Start(why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 180000);
        QVERIFY2(panel->OutcomeNow() == StudyPanel::Solved, qPrintable(panel->OutcomeText()));
      }
      KeskTest::SettleLayout(w);
      // The dock's Solve would put the sample's own load back over the one just solved: it
      // solves the study as it is set up instead, and can be pressed.
      QTRY_VERIFY_WITH_TIMEOUT((solve = DockSolveOf(w)) && solve->isEnabled() &&
                                   solve->parentWidget()->toolTip().contains("solves it as it is set up now"),
                               60000);
      if (sampleOverStudy) {
        QDockWidget* studyDock = w.findChild<QDockWidget*>(QStringLiteral("StudyDock"));
        QVERIFY(studyDock && w.samples().sampleDock);
        w.tabifyDockWidget(studyDock, w.samples().sampleDock);
        w.samples().sampleDock->raise();
      }
      if (treeOverSummary) {
        QDockWidget* tree = w.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
        QDockWidget* summary = w.findChild<QDockWidget*>(QStringLiteral("ResultDock"));
        QVERIFY(tree && summary && w.tabifiedDockWidgets(tree).contains(summary));
        tree->raise();
      }
      KeskTest::SettleLayout(w);
      left = SeenOf(w);
      frontLeft = SampleTabInFront(w);
      qInfo("left as: %s; %s in front", qPrintable(left.Said()), qPrintable(frontLeft));
      QVERIFY2(left.heights.contains(QStringLiteral("bottom RecordDock")), qPrintable(left.Said()));

      DocumentsTestKit::QuitAnsweringSave(w);
      if (QTest::currentTestFailed()) return;
    }
    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    QString why;
    if (sampleRoad) {
      // Started as the program starts: shown, fitted, and the project left open reopened.
      ShowWithPlainSurface(again);
      again.FitToScreen();
      QVERIFY(QTest::qWaitForWindowExposed(&again));
      again.remembersLast = true;
      again.projectLife().ReopenLastProject();
      QTRY_COMPARE_WITH_TIMEOUT(again.docs().documents.size(), 2, 60000);
    } else {
      QVERIFY2(DocumentsTestKit::StartedOnProject(again, file, why), qPrintable(why));
    }
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    if (sampleRoad) {
      QString busy;
      QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy), 60000);
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying(), 120000);
      QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
    }
    KeskTest::SettleLayout(again);
    QTRY_VERIFY2_WITH_TIMEOUT(SeenOf(again).Matches(left, 6) && SampleTabInFront(again) == frontLeft,
                              qPrintable(QStringLiteral("left as %1 (%2 in front), came back as %3 (%4 in front)")
                                             .arg(left.Said(), frontLeft, SeenOf(again).Said(), SampleTabInFront(again))),
                              60000);
    // The window looks for a lift of the study's panel on any resize of its own, and one
    // that comes after the layout was given back, as on a busy machine, moves nothing:
    // the tree left short of its rows once came back a row taller.
    Workspaces* spaces = again.workspacesSide().workspaces;
    QVERIFY(spaces);
    if (const Workspaces::Recipe* recipe = spaces->RecipeFor(spaces->current)) {
      spaces->GiveFocusItsHeight(*recipe, false);
      KeskTest::SettleLayout(again);
      QVERIFY2(SeenOf(again).Matches(left, 6), qPrintable(QStringLiteral("left as %1, after a lift looked for %2")
                                                              .arg(left.Said(), SeenOf(again).Said())));
    }
    QVERIFY(again.resultsDock->isVisible());
    // Window > CAM says what the window shows.
    QCOMPARE(again.cam().camJobDock->toggleViewAction()->isChecked(), camOpen);
    if (sampleRoad) {
      // The answer's tab came back in front, the tab it was left on.
      QCOMPARE(again.docs().CurrentDocument(), 2);
      return;
    }
    // The same answer on the same set-up, saved now: the dock's Solve still solves the
    // study as it is set up, and the dock says the answer is not the sample's own.
    QPushButton* solve = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((solve = DockSolveOf(again)) && solve->isEnabled() &&
                                 solve->parentWidget()->toolTip().contains("solves it as it is set up now"),
                             60000);
    QTRY_VERIFY2_WITH_TIMEOUT(again.samples().sampleDock->WhatItSays().contains("Answered for 2200 N, not the sample's 2000 N"),
                              qPrintable(again.samples().sampleDock->WhatItSays()), 60000);
    // Open on the part's own result, not on a sheet emptied when the record's tab went behind.
    QTRY_VERIFY_WITH_TIMEOUT(again.pages().StudySheetShowing() && !again.study().stressRecordPath.isEmpty(), 60000);
  }

  // A project left with Home in front opens again on the part's tab the person left for
  // Home, with the Result Summary of its solved study: Home is no tab of the project's.
  void aProjectLeftOverHomeOpensOnThePartsTab() {
    QString why;
    {
      MainWindow w;
      ShowWithPlainSurface(w);
      w.FitToScreen();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      KeskTest::SettleLayout(w);
      w.remembersLast = true;
      StudyPanel* panel = DocumentsTestKit::SolveShippedRod(w, why);
      QVERIFY2(panel, qPrintable(why));
      // Work no file holds, so that the quit asks about it and saves the set-up solved.
      ChangeTheForce(*panel);
      QVERIFY2(panel->Start(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 180000);
      QVERIFY2(panel->OutcomeNow() == StudyPanel::Solved, qPrintable(panel->OutcomeText()));
      KeskTest::SettleLayout(w);
      QDockWidget* summary = w.findChild<QDockWidget*>(QStringLiteral("ResultDock"));
      QVERIFY(summary);
      QTRY_VERIFY(summary->isVisible());
      QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
      QTRY_VERIFY(w.pages().OnHomePage() && summary->isHidden());
      DocumentsTestKit::QuitAnsweringSave(w);
      if (QTest::currentTestFailed()) return;
    }
    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    ShowWithPlainSurface(again);
    again.FitToScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.remembersLast = true;
    again.projectLife().ReopenLastProject();
    QTRY_VERIFY2_WITH_TIMEOUT(!again.docs().documents.isEmpty(), qPrintable(again.lastMessage), 60000);
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying(), 120000);
    QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
    KeskTest::SettleLayout(again);
    QVERIFY2(!again.pages().OnHomePage(), qPrintable(again.pages().CentreSaid()));
    QCOMPARE(again.docs().CurrentDocument(), 1);
    QDockWidget* summary = again.findChild<QDockWidget*>(QStringLiteral("ResultDock"));
    QVERIFY(summary);
    QTRY_VERIFY(summary->isVisible());
  }
};

// The same roads on a desktop's screen, where the window keeps the size it starts at and
// the layout it kept stands at once, under Home: Home puts the document's docks away and
// gives them back as the project's tab comes forward.
class MainWindowSampleQuitAsLeftWideTest : public MainWindowSampleQuitAsLeftTest {
  Q_OBJECT
};

KESK_GL_FRAMED_TEST(MainWindowSampleQuitAsLeftTest)
KESK_GL_FRAMED_WIDE_TEST(MainWindowSampleQuitAsLeftWideTest)

#include "MainWindowSampleQuitAsLeftTest.moc"
