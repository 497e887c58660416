#include "KeskTest.h"

#include "commands/Feedback.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/GuideFamily.h"
#include "window/MainWindow.h"
#include "window/ReadoutsFamily.h"
#include "window/StudyFamily.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using KeskTest::HandIdOf;

QPushButton* GuideButtonWithId(MainWindow& w, const QString& id) {
  for (QPushButton* button : w.guide().guideStrip->findChildren<QPushButton*>())
    if (HandIdOf(button) == id) return button;
  return nullptr;
}

}  // namespace

class MainWindowGuideTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    LayoutStore().remove(QStringLiteral("Guide"));
    LayoutStore().sync();
  }

  // The strip never shows by itself; Getting Started makes an empty part, whose Model
  // step is the one to do now and says how, and the strip follows the centre page.
  void GettingStartedShowsTheStripOnTheViewportOnly() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(w.guide().guideStrip);
    QVERIFY(w.guide().guideStrip->isHidden());
    QVERIFY(w.guide().GuideStripSaid().isEmpty());
    w.projectRoot = dir.path();
    w.study().reportWritten = true;
    w.guide().FirstPartGuided();
    QVERIFY(!w.study().reportWritten);
    QVERIFY(!w.partInHand.name.isEmpty());
    w.ShowViewportPage();
    w.guide().NoteGuide();
    QVERIFY(!w.guide().guideStrip->isHidden());
    QCOMPARE(w.guide().GuideStripSaid(),
             (QStringList{"now\t1  Model", "to do\t2  Study", "to do\t3  Report",
                          "line\tModel: Create Sketch on XY, draw a closed profile, then Extrude it"}));
    QCOMPARE(w.guide().guideSteps[0]->toolTip(), QStringLiteral("now"));
    QCOMPARE(w.guide().guideSteps[0]->styleSheet(),
             QStringLiteral("color: #0070e0; font-weight: 600; background: transparent; border: 0;"));
    // Once the part holds a solid, the strip goes on to the study and says how.
    w.partInHand.spec = QJsonObject{{"name", w.partInHand.name},
                                    {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    w.guide().NoteGuide();
    QCOMPARE(w.guide().GuideStripSaid(),
             (QStringList{"done\t1  Model", "now\t2  Study", "to do\t3  Report",
                          "line\tStudy: in Simulation, pick a face for Fixed and one for Force, then Solve"}));

    // The line follows what the viewport waits for, on the strip and in the status bar.
    w.viewport->ArmPlacement(QStringLiteral("box"), 10.0f);
    QTRY_COMPARE(w.guide().GuideStripSaid().value(3), QStringLiteral("line\tClick to place   Esc: cancel"));
    QCOMPARE(w.nextStepHint->text(), QStringLiteral("Click to place   Esc: cancel"));
    QVERIFY(!w.nextStepHint->isHidden());

    // The start page hides the strip and silences the hint, whatever the viewport waits for.
    w.ShowStartPage(true);
    w.guide().NoteGuide();
    QVERIFY(w.guide().guideStrip->isHidden());
    QVERIFY(w.nextStepHint->isHidden());
    QCOMPARE(w.guide().NextStepSaid(), QString());
  }

  // In the Strength workspace the line follows the stress panel's steps, the first one
  // still to be done deciding; elsewhere the panel's steps are not read.
  void TheStudyStepFollowsTheStressPanel() {
    QTemporaryDir dir;
    const QString part = QDir(dir.path()).filePath(QStringLiteral("plate.step"));
    QFile file(part);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n");
    file.close();
    MainWindow w;
    w.workspaces->SwitchTo(QStringLiteral("Strength"));
    w.ShowViewportPage();
    QCOMPARE(w.guide().GuideFacts().studySteps, w.study().studyPanel->StepsSaid());
    QCOMPARE(w.guide().NextStepSaid(), QStringLiteral("Simulation: no solid in the part"));
    w.study().studyPanel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(w.study().studyPanel->Measured(), 20000);
    QCOMPARE(w.guide().GuideFacts().studySteps, w.study().studyPanel->StepsSaid());
    QCOMPARE(w.guide().NextStepSaid(), QStringLiteral("Material: select a body"));
    w.workspaces->SwitchTo(QStringLiteral("Model"));
    QVERIFY(w.guide().GuideFacts().studySteps.isEmpty());
  }

  // The part Getting Started makes goes into the open project: the window says so, on
  // the status line and in the message log.
  void GettingStartedSaysWhereItsPartWent() {
    QTemporaryDir dir;
    const QString bench = QDir(dir.path()).filePath(QStringLiteral("bench"));
    QVERIFY(QDir().mkpath(bench));
    MainWindow w;
    w.projectRoot = bench;
    w.guide().FirstPartGuided();
    const QString said = QStringLiteral("Getting Started added the empty part Part1 to the project bench");
    QCOMPARE(w.partInHand.name, QStringLiteral("Part1"));
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.personText, said);
    QCOMPARE(Feedback::For(&w)->entries.back().text, said);
    QCOMPARE(Feedback::For(&w)->entries.back().level, Feedback::Info);
  }

  void CloseAndHideForGood() {
    QTemporaryDir dir;
    {
      MainWindow w;
      w.projectRoot = dir.path();
      w.guide().FirstPartGuided();
      w.ShowViewportPage();
      w.guide().NoteGuide();
      QVERIFY(!w.guide().guideStrip->isHidden());
      GuideButtonWithId(w, QStringLiteral("guide.close"))->click();
      QVERIFY(w.guide().guideStrip->isHidden());
      QVERIFY(!LayoutStore().contains(QStringLiteral("Guide/hidden")));

      w.guide().guideWanted = true;
      w.guide().NoteGuide();
      QVERIFY(!w.guide().guideStrip->isHidden());
      GuideButtonWithId(w, QStringLiteral("guide.hide-for-good"))->click();
      QVERIFY(w.guide().guideStrip->isHidden());
      QCOMPARE(LayoutStore().value(QStringLiteral("Guide/hidden")).toBool(), true);
    }
    // A later window remembers; only Getting Started brings the strip back.
    MainWindow later;
    QVERIFY(later.guide().guideHiddenForGood);
    later.projectRoot = dir.path();
    later.ShowViewportPage();
    later.guide().guideWanted = true;
    later.guide().NoteGuide();
    QVERIFY(later.guide().guideStrip->isHidden());
    later.guide().FirstPartGuided();
    later.ShowViewportPage();
    later.guide().NoteGuide();
    QVERIFY(!later.guide().guideStrip->isHidden());
    QVERIFY(!LayoutStore().contains(QStringLiteral("Guide/hidden")));
  }

  void HelpMenuEntriesBeforeAbout() {
    MainWindow w;
    QMenu* help = w.readouts().MenuNamed(QStringLiteral("Help"));
    QVERIFY(help);
    QVERIFY(help->toolTipsVisible());
    QStringList ids;
    for (QAction* entry : help->actions()) ids << HandIdOf(entry);
    const int about = ids.indexOf(QStringLiteral("help.about"));
    QVERIFY(about >= 4);
    QCOMPARE(ids.mid(about - 4, 5),
             (QStringList{"help.getting-started", "help.release-notes", "help.report-a-problem",
                          "help.save-system-info", "help.about"}));
    const QList<QAction*> entries = help->actions();
    QCOMPARE(entries.at(about - 4)->toolTip(),
             QStringLiteral("A new part with the Model, Study and Report steps marked"));
    QCOMPARE(entries.at(about - 1)->text(), QStringLiteral("Save System Info..."));
    QCOMPARE(entries.at(about - 1)->toolTip(),
             QStringLiteral("Version, system, GPU and engines as a text file. No project content, no keys"));
  }
};

KESK_TEST(MainWindowGuideTest)
#include "MainWindowGuideTest.moc"
