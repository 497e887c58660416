#include "KeskTest.h"
#include "window/taskmenus/SketchMenuFamily.h"
#include "MenusTestKit.h"
#include "SketchTestKit.h"

#include "sketch/SketchPanel.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

class MainWindowSketchTest : public QObject {
  Q_OBJECT

 private slots:
  // The Sketch dock stands from the start and its panel waits: made, with its wiring, on
  // the first reach, when the dock shows, or once the loop turns, holding what it would
  // have held had it been there all along.
  void PanelMadeWhenFirstReached() {
    MainWindow w;
    QVERIFY(w.sketch().sketchDock && w.sketch().sketchDock->isHidden());
    QCOMPARE(w.sketch().sketchDock->objectName(), QString("SketchDock"));
    QVERIFY(!w.sketch().sketchPanel.Made() && !w.findChild<SketchPanel*>());
    // Shown first the name a new window's sketch would take, the panel keeps it.
    w.sketch().NoteSketch();
    w.project().workingSet.name = "Bracket";
    w.sketch().NoteSketch();
    QVERIFY(!w.sketch().sketchPanel.Made());
    SketchPanel* panel = w.sketch().sketchPanel;
    QVERIFY(panel && w.sketch().sketchDock->isAncestorOf(panel));
    QCOMPARE(panel->WantedName(), QString("NewSketch"));
  }

  void PanelMadeWhenItsDockShows() {
    MainWindow w;
    QVERIFY(!w.sketch().sketchPanel.Made());
    w.sketch().sketchDock->show();
    QVERIFY(w.sketch().sketchPanel.Made() && w.sketch().sketchDock->isAncestorOf(w.sketch().sketchPanel.Made()));
  }

  // Made once the loop turns, the panel's menu entries say its reasons without a menu
  // being opened first.
  void PanelMadeOnceTheLoopTurns() {
    MainWindow w;
    QTRY_VERIFY(w.sketch().sketchPanel.Made());
    const QAction* line = MenusTestKit::EntryById(&w, "sketch.geometry.line");
    QVERIFY(line);
    QVERIFY(!line->isEnabled());
    QCOMPARE(line->statusTip(), QString("No sketch is active."));
  }

  // The name a new sketch takes: the base, then the base with the first number whose
  // files are free in the project folder.
  void NewSketchNames_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("partSession");
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("name");
    // Without a part open the sketch takes the name the model tree will give it.
    QTest::newRow("nothing open") << QStringList() << false << QString() << false << "Sketch1";
    QTest::newRow("project named") << QStringList() << false << "Bracket" << true << "Sketch1";
    QTest::newRow("numbered after the base")
        << QStringList{"Sketch1.sketch.json", "Sketch12.cadsketch.json"} << true << QString() << true << "Sketch13";
    QTest::newRow("no folder keeps the base")
        << QStringList{"Sketch1.sketch.json"} << true << QString() << false << "Sketch1";
  }
  void NewSketchNames() {
    QFETCH(QStringList, files);
    QFETCH(bool, partSession);
    QFETCH(QString, project);
    QFETCH(bool, folder);
    QFETCH(QString, name);
    QTemporaryDir dir;
    for (const QString& file : files) {
      QFile f(dir.filePath(file));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    MainWindow w;
    if (partSession) SketchFakePartSession(w);
    w.project().workingSet.name = project;
    if (folder) w.projectRoot = dir.path();
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    QVERIFY(w.sketch().SketchOpen());
    QCOMPARE(w.sketch().sketchPanel->WantedName(), name);
    QCOMPARE(w.lastMessage, QStringLiteral("%1 on XY").arg(name));
    QVERIFY(!w.sketch().sketchDock->isHidden());
    QVERIFY(w.sketch().sketchCorner->isVisible() || !w.isVisible());
  }

  void NewSketchRefusesAPlaneNotNamedExactly() {
    MainWindow w;
    QString why;
    QVERIFY(!w.sketch().NewSketch("xy", why));
    QCOMPARE(why, QStringLiteral("Plane xy not found. Pick XY, XZ or YZ."));
    QVERIFY(!w.sketch().SketchOpen());
  }

  // The corner sits centred at the top of the viewport, follows its size and names the
  // sketch, or says Sketch while the name field is empty.
  void CornerIsCentredAndNamed() {
    MainWindow w;
    w.show();
    QString why;
    QVERIFY(w.sketch().NewSketch("XZ", why));
    w.sketch().sketchCorner->setFixedWidth(300);
    w.viewport->resize(1200, 700);
    QTRY_COMPARE(w.sketch().sketchCorner->pos(), QPoint(450, 10));
    QVERIFY(w.sketch().sketchCorner->isVisible());
    w.viewport->resize(1000, 700);
    QTRY_COMPARE(w.sketch().sketchCorner->pos(), QPoint(350, 10));
    QCOMPARE(w.sketch().sketchCornerName->text(), QStringLiteral("Editing Sketch1"));
    w.sketch().sketchPanel->SetName(QString());
    w.sketch().NoteSketch();
    QCOMPARE(w.sketch().sketchCornerName->text(), QStringLiteral("Editing Sketch"));
    w.sketch().CloseSketch();
    QVERIFY(!w.sketch().sketchCorner->isVisible());
    QVERIFY(w.sketch().sketchDock->isHidden());
    QCOMPARE(w.lastMessage, QStringLiteral("Sketch closed"));
  }

  void CornerButtonsFinishAndCancel() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.sketch().sketchCorner->findChild<QPushButton*>("SketchCornerFinish")->click();
    QVERIFY(!w.sketch().SketchOpen());
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.sketch().sketchCorner->findChild<QPushButton*>("SketchCornerCancel")->click();
    QVERIFY(!w.sketch().SketchOpen());
    QCOMPARE(KeskTest::HandIdOf(w.sketch().sketchCorner->findChild<QPushButton*>("SketchCornerFinish")),
             QStringLiteral("sketch-corner.finish"));
  }

  // Finishing drawn work that no save holds asks first; only Discard closes.
  void FinishAsksAboutUnsavedWork_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("cancel") << "sketch.finish.cancel" << true;
    QTest::newRow("discard") << "sketch.finish.discard" << false;
    QTest::newRow("save, refused without a project") << "sketch.finish.save" << true;
  }
  void FinishAsksAboutUnsavedWork() {
    QFETCH(QString, answer);
    QFETCH(bool, stillOpen);
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchBoxSeen seen;
    AnswerSketchBox(answer, &seen);
    w.sketch().FinishSketch();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Unsaved Sketch"));
    QCOMPARE(seen.text, QStringLiteral("Unsaved work in this sketch"));
    QCOMPARE(seen.informative,
             QStringLiteral("1 piece of geometry and 0 constraints are on screen and nowhere else."));
    QCOMPARE(w.sketch().SketchOpen(), stillOpen);
    if (answer == "sketch.finish.save")
      QCOMPARE(w.lastMessage, QStringLiteral("no project is open, so there is no directory to write into; this "
                                             "window does not ask for a file name"));
  }

  // Finish keeps what was drawn: in a project with no part open, the corner's and the
  // panel's Finish, Ctrl+Return and the Sketch menu's entry (the tool row's Finish) keep
  // the sketch as the profile of a new empty part, without a question. Finishing makes
  // no pad, even with Extrude on Save ticked as it starts, and writes no file. Closing
  // the dock still asks.
  void FinishKeepsTheSketch_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("extrudeOnSave");
    QTest::newRow("the corner's Finish") << "corner" << true;
    QTest::newRow("the corner's Finish, Extrude on Save unticked") << "corner" << false;
    QTest::newRow("the panel's Finish") << "panel" << true;
    QTest::newRow("Ctrl+Return") << "keys" << true;
    QTest::newRow("the menu's entry") << "menu" << true;
  }
  void FinishKeepsTheSketch() {
    QFETCH(QString, how);
    QFETCH(bool, extrudeOnSave);
    QTemporaryDir dir;
    MainWindow w;
    w.projectLife().LoadProject(dir.path());
    QCOMPARE(w.projectRoot, dir.path());
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.sketch().sketchPanel->SetName("Plate");
    QVERIFY(w.sketch().sketchPanel->PadWanted());
    w.sketch().sketchPanel->SetPadForSave(extrudeOnSave);
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.finish.cancel", &seen);
    if (how == "corner") {
      w.sketch().sketchCorner->findChild<QPushButton*>("SketchCornerFinish")->click();
    } else if (how == "panel") {
      w.sketch().sketchPanel->findChild<QPushButton*>("SketchFinish")->click();
    } else if (how == "keys") {
      QShortcut* keys = nullptr;
      for (QShortcut* each : w.findChildren<QShortcut*>())
        if (each->key() == QKeySequence(Qt::CTRL | Qt::Key_Return)) keys = each;
      QVERIFY(keys);
      emit keys->activated();
    } else {
      w.sketchMenu().closeSketchAction->setEnabled(true);
      w.sketchMenu().closeSketchAction->trigger();
    }
    QVERIFY2(SketchFinishedAskingNothing(w, seen, why), qPrintable(why));
    QCOMPARE(w.sketch().keptProfileName, QStringLiteral("Plate"));
    QVERIFY(!w.sketch().keptProfile.isEmpty());
    QVERIFY(!w.partInHand.spec.value("solid").toObject().contains("kind"));
    QCOMPARE(QDir(dir.path()).entryList({"Plate.*"}, QDir::Files), QStringList());
    // The panel keeps the person's choice for the next Save Sketch.
    QCOMPARE(w.sketch().sketchPanel->PadWanted(), extrudeOnSave);
  }

  // A new sketch over unsaved work asks the same question; Cancel keeps the old one.
  void NewSketchOverUnsavedWorkAsks() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.finish.cancel", &seen);
    QVERIFY(!w.sketch().NewSketch("YZ", why));
    QVERIFY(seen.seen);
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(1));
    AnswerSketchBox("sketch.finish.discard", nullptr);
    QVERIFY(w.sketch().NewSketch("YZ", why));
    QVERIFY(w.viewport->SketchNow().entities.empty());
    QCOMPARE(w.viewport->SketchNow().plane, SketchPlane::YZ);
  }

  // With a live part session, Finish keeps the sketch as the next extrusion's profile
  // without asking.
  void FinishWithAPartKeepsTheProfile() {
    MainWindow w;
    SketchFakePartSession(w);
    QString why;
    QVERIFY(w.sketch().NewSketch("XZ", why));
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(), QStringLiteral("The sketch is empty. Draw a closed profile first."));
    SketchDrawLine(w, 0, 0, 10, 0);
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(), QString());
    w.sketch().FinishSketch();
    QVERIFY(!w.sketch().SketchOpen());
    QCOMPARE(w.lastMessage, QStringLiteral("Sketch1 finished"));
    QCOMPARE(w.sketch().keptProfileName, QStringLiteral("Sketch1"));
    QCOMPARE(w.sketch().keptProfilePlace, QStringLiteral("XZ plane"));
    QVERIFY(!w.sketch().keptProfileOnFace);
    QCOMPARE(w.sketch().keptProfile.value("plane").toString(), QStringLiteral("XZ"));
    QVERIFY(!w.sketch().keptProfile.contains("name") && !w.sketch().keptProfile.contains("constraints") &&
            !w.sketch().keptProfile.contains("solid"));
    QCOMPARE(w.sketch().keptProfile.value("entities").toArray().size(), 1);
    // The kept profile is what the next sketch counts, and what Extrude offers.
    QCOMPARE(w.sketch().NextSketchName(), QStringLiteral("Sketch2"));
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(), QString());
    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    QCOMPARE(w.tasks().taskPanel->windowTitle(), QStringLiteral("Extrude"));
  }

  // Cancel asks only when the geometry changed since entry; an arc's angles do not count.
  void CancelAsksOnlyAboutChanges() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.viewport->SketchNow().AddArc(SketchPointMm{0, 0}, 5, 0, 90);
    w.sketch().sketchAtEntry = w.viewport->SketchNow();
    w.viewport->SketchNow().entities[0].toDeg = 120;
    QVERIFY(!w.sketch().SketchChangedSinceEntry());
    w.viewport->SketchNow().entities[0].radius = 6;
    QVERIFY(w.sketch().SketchChangedSinceEntry());
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.cancel.keep", &seen);
    w.sketch().CancelSketch();
    QCOMPARE(seen.title, QStringLiteral("Cancel Sketch"));
    QCOMPARE(seen.text, QStringLiteral("Discard changes to Sketch1?"));
    QVERIFY(w.sketch().SketchOpen());
    AnswerSketchBox("sketch.cancel.discard", nullptr);
    w.sketch().CancelSketch();
    QVERIFY(!w.sketch().SketchOpen());
  }

  // Escape cancels an empty sketch without a word and finishes a drawn one.
  void EscapeCancelsEmptyAndFinishesDrawn() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    emit w.viewport->SketchLeaveWanted();
    QVERIFY(!w.sketch().SketchOpen());
    QVERIFY(w.sketch().NewSketch("XY", why));
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.finish.cancel", &seen);
    emit w.viewport->SketchLeaveWanted();
    QCOMPARE(seen.title, QStringLiteral("Unsaved Sketch"));
    QVERIFY(w.sketch().SketchOpen());
  }

  // On a main plane Pocket is refused and Pad saves with the pad turned on for good.
  void PadAndPocketOnAPlane() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    SketchDrawLine(w, 0, 0, 10, 0);
    w.sketch().sketchPanel->SetPadForSave(false);
    QVERIFY(!w.sketch().PadPickedSketch("pocket", 5, why));
    QCOMPARE(why, QStringLiteral("No sketch on a face. Open a sketch on a face first."));
    QVERIFY(!w.sketch().sketchPanel->PadWanted());
    QVERIFY(!w.sketch().PadPickedSketch("pad", 5, why));
    QCOMPARE(why, QStringLiteral(
                      "no project is open, so there is no directory to write into; this window does not ask for a "
                      "file name"));
    QVERIFY(w.sketch().sketchPanel->PadWanted());
  }

  void HoldWindowSizeKeepsOrLeaves() {
    MainWindow w;
    w.resize(1300, 900);
    w.sketch().HoldWindowSize(QSize(1250, 880));
    QTRY_COMPARE(w.size(), QSize(1250, 880));
    const QSize tiny(10, 10);
    w.sketch().HoldWindowSize(tiny);
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), QSize(1250, 880));
  }

  // The Properties dock steps aside while a sketch is open and comes back after.
  void PropertiesStepAsideWhileSketching() {
    MainWindow w;
    w.show();
    QVERIFY(w.detailsDock);
    w.detailsDock->show();
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    QVERIFY(w.detailsDock->isHidden());
    w.sketch().CloseSketch();
    QVERIFY(!w.detailsDock->isHidden());
  }

  // A window closed with a sketch open keeps the layout around the sketch: Properties
  // is open in it at the next start.
  void PropertiesAreKeptOpenForTheNextStart() {
    MainWindow w;
    w.workspacesSide().workspaces->Start(QString());
    w.show();
    w.detailsDock->show();
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    QVERIFY(w.detailsDock->isHidden());
    w.close();
    QTRY_VERIFY(!w.isVisible());
    const Workspace* kept = w.workspacesSide().workspaces->Find(w.workspacesSide().CurrentWorkspace());
    QVERIFY(kept && !kept->docks.isEmpty());
    MainWindow next;
    QVERIFY(next.restoreState(kept->docks, 0));
    QVERIFY(!next.detailsDock->isHidden());
  }
};

KESK_TEST(MainWindowSketchTest)
#include "MainWindowSketchTest.moc"
