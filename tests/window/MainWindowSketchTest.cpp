#include "KeskTest.h"
#include "MenusTestKit.h"
#include "SketchTestKit.h"

#include "sketch/SketchPanel.h"
#include "window/ProjectFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class MainWindowSketchTest : public QObject {
  Q_OBJECT

 private slots:
  // The Sketch dock stands from the start and its panel waits: made, with its wiring, on
  // the first reach, when the dock shows, or once the loop turns, holding what it would
  // have held had it been there all along.
  void PanelMadeWhenFirstReached() {
    MainWindow w;
    QVERIFY(w.sketchDock && w.sketchDock->isHidden());
    QCOMPARE(w.sketchDock->objectName(), QString("SketchDock"));
    QVERIFY(!w.sketchPanel.Made() && !w.findChild<SketchPanel*>());
    // Shown first the name a new window's sketch would take, the panel keeps it.
    w.NoteSketch();
    w.project().workingSet.name = "Bracket";
    w.NoteSketch();
    QVERIFY(!w.sketchPanel.Made());
    SketchPanel* panel = w.sketchPanel;
    QVERIFY(panel && w.sketchDock->isAncestorOf(panel));
    QCOMPARE(panel->WantedName(), QString("NewSketch"));
  }

  void PanelMadeWhenItsDockShows() {
    MainWindow w;
    QVERIFY(!w.sketchPanel.Made());
    w.sketchDock->show();
    QVERIFY(w.sketchPanel.Made() && w.sketchDock->isAncestorOf(w.sketchPanel.Made()));
  }

  // Made once the loop turns, the panel's menu entries say its reasons without a menu
  // being opened first.
  void PanelMadeOnceTheLoopTurns() {
    MainWindow w;
    QTRY_VERIFY(w.sketchPanel.Made());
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
    QTest::newRow("nothing open") << QStringList() << false << QString() << false << "NewSketch";
    QTest::newRow("project named") << QStringList() << false << "Bracket" << true << "BracketSketch";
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
    QVERIFY(w.NewSketch("XY", why));
    QVERIFY(w.SketchOpen());
    QCOMPARE(w.sketchPanel->WantedName(), name);
    QCOMPARE(w.lastMessage, QStringLiteral("%1 on XY").arg(name));
    QVERIFY(!w.sketchDock->isHidden());
    QVERIFY(w.sketchCorner->isVisible() || !w.isVisible());
  }

  void NewSketchRefusesAPlaneNotNamedExactly() {
    MainWindow w;
    QString why;
    QVERIFY(!w.NewSketch("xy", why));
    QCOMPARE(why, QStringLiteral("Plane xy not found. Pick XY, XZ or YZ."));
    QVERIFY(!w.SketchOpen());
  }

  // The corner sits centred at the top of the viewport, follows its size and names the
  // sketch, or says Sketch while the name field is empty.
  void CornerIsCentredAndNamed() {
    MainWindow w;
    w.show();
    QString why;
    QVERIFY(w.NewSketch("XZ", why));
    w.sketchCorner->setFixedWidth(300);
    w.viewport->resize(1200, 700);
    QTRY_COMPARE(w.sketchCorner->pos(), QPoint(450, 10));
    QVERIFY(w.sketchCorner->isVisible());
    w.viewport->resize(1000, 700);
    QTRY_COMPARE(w.sketchCorner->pos(), QPoint(350, 10));
    QCOMPARE(w.sketchCornerName->text(), QStringLiteral("Editing NewSketch"));
    w.sketchPanel->SetName(QString());
    w.NoteSketch();
    QCOMPARE(w.sketchCornerName->text(), QStringLiteral("Editing Sketch"));
    w.CloseSketch();
    QVERIFY(!w.sketchCorner->isVisible());
    QVERIFY(w.sketchDock->isHidden());
    QCOMPARE(w.lastMessage, QStringLiteral("Sketch closed"));
  }

  void CornerButtonsFinishAndCancel() {
    MainWindow w;
    QString why;
    QVERIFY(w.NewSketch("XY", why));
    w.sketchCorner->findChild<QPushButton*>("SketchCornerFinish")->click();
    QVERIFY(!w.SketchOpen());
    QVERIFY(w.NewSketch("XY", why));
    w.sketchCorner->findChild<QPushButton*>("SketchCornerCancel")->click();
    QVERIFY(!w.SketchOpen());
    QCOMPARE(KeskTest::HandIdOf(w.sketchCorner->findChild<QPushButton*>("SketchCornerFinish")),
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
    QVERIFY(w.NewSketch("XY", why));
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchBoxSeen seen;
    AnswerSketchBox(answer, &seen);
    w.FinishSketch();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Unsaved Sketch"));
    QCOMPARE(seen.text, QStringLiteral("Unsaved work in this sketch"));
    QCOMPARE(seen.informative,
             QStringLiteral("1 piece of geometry and 0 constraints are on screen and nowhere else."));
    QCOMPARE(w.SketchOpen(), stillOpen);
    if (answer == "sketch.finish.save")
      QCOMPARE(w.lastMessage, QStringLiteral("no project is open, so there is no directory to write into; this "
                                             "window does not ask for a file name"));
  }

  // Finish keeps what was drawn: with a project to write into, the corner's and the
  // panel's Finish, Ctrl+Return and the Sketch menu's entry (the tool row's Finish)
  // save the sketch as Save Sketch does and close it once saved, without a question.
  // Closing the dock still asks.
  void FinishKeepsTheSketch_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the corner's Finish") << "corner";
    QTest::newRow("the panel's Finish") << "panel";
    QTest::newRow("Ctrl+Return") << "keys";
    QTest::newRow("the menu's entry") << "menu";
  }
  void FinishKeepsTheSketch() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    MainWindow w;
    w.projectRoot = dir.path();
    QString why;
    QVERIFY(w.NewSketch("XY", why));
    w.sketchPanel->SetName("Plate");
    w.sketchPanel->SetPadForSave(false);
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.finish.cancel", &seen);
    if (how == "corner") {
      w.sketchCorner->findChild<QPushButton*>("SketchCornerFinish")->click();
    } else if (how == "panel") {
      w.sketchPanel->findChild<QPushButton*>("SketchFinish")->click();
    } else if (how == "keys") {
      QShortcut* keys = nullptr;
      for (QShortcut* each : w.findChildren<QShortcut*>())
        if (each->key() == QKeySequence(Qt::CTRL | Qt::Key_Return)) keys = each;
      QVERIFY(keys);
      emit keys->activated();
    } else {
      w.closeSketchAction->setEnabled(true);
      w.closeSketchAction->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.SketchOpen(), 20000);
    QVERIFY(!seen.seen);
    QCOMPARE(w.sketchWrotePath, QStringLiteral("Plate.sketch.json"));
    QVERIFY(QFileInfo::exists(dir.filePath("Plate.cadsketch.json")));
  }

  // A new sketch over unsaved work asks the same question; Cancel keeps the old one.
  void NewSketchOverUnsavedWorkAsks() {
    MainWindow w;
    QString why;
    QVERIFY(w.NewSketch("XY", why));
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.finish.cancel", &seen);
    QVERIFY(!w.NewSketch("YZ", why));
    QVERIFY(seen.seen);
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(1));
    AnswerSketchBox("sketch.finish.discard", nullptr);
    QVERIFY(w.NewSketch("YZ", why));
    QVERIFY(w.viewport->SketchNow().entities.empty());
    QCOMPARE(w.viewport->SketchNow().plane, SketchPlane::YZ);
  }

  // With a live part session, Finish keeps the sketch as the next extrusion's profile
  // without asking.
  void FinishWithAPartKeepsTheProfile() {
    MainWindow w;
    SketchFakePartSession(w);
    QString why;
    QVERIFY(w.NewSketch("XZ", why));
    QCOMPARE(w.WhyNoExtrudeFromSketch(), QStringLiteral("The sketch is empty. Draw a closed profile first."));
    SketchDrawLine(w, 0, 0, 10, 0);
    QCOMPARE(w.WhyNoExtrudeFromSketch(), QString());
    w.FinishSketch();
    QVERIFY(!w.SketchOpen());
    QCOMPARE(w.lastMessage, QStringLiteral("Sketch1 finished"));
    QCOMPARE(w.keptProfileName, QStringLiteral("Sketch1"));
    QCOMPARE(w.keptProfilePlace, QStringLiteral("XZ plane"));
    QVERIFY(!w.keptProfileOnFace);
    QCOMPARE(w.keptProfile.value("plane").toString(), QStringLiteral("XZ"));
    QVERIFY(!w.keptProfile.contains("name") && !w.keptProfile.contains("constraints") &&
            !w.keptProfile.contains("solid"));
    QCOMPARE(w.keptProfile.value("entities").toArray().size(), 1);
    // The kept profile is what the next sketch counts, and what Extrude offers.
    QCOMPARE(w.NextSketchName(), QStringLiteral("Sketch2"));
    QCOMPARE(w.WhyNoExtrudeFromSketch(), QString());
    QVERIFY2(w.ExtrudeFromSketch(false, why), qPrintable(why));
    QCOMPARE(w.taskPanel->windowTitle(), QStringLiteral("Extrude"));
  }

  // Cancel asks only when the geometry changed since entry; an arc's angles do not count.
  void CancelAsksOnlyAboutChanges() {
    MainWindow w;
    QString why;
    QVERIFY(w.NewSketch("XY", why));
    w.viewport->SketchNow().AddArc(SketchPointMm{0, 0}, 5, 0, 90);
    w.sketchAtEntry = w.viewport->SketchNow();
    w.viewport->SketchNow().entities[0].toDeg = 120;
    QVERIFY(!w.SketchChangedSinceEntry());
    w.viewport->SketchNow().entities[0].radius = 6;
    QVERIFY(w.SketchChangedSinceEntry());
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.cancel.keep", &seen);
    w.CancelSketch();
    QCOMPARE(seen.title, QStringLiteral("Cancel Sketch"));
    QCOMPARE(seen.text, QStringLiteral("Discard changes to NewSketch?"));
    QVERIFY(w.SketchOpen());
    AnswerSketchBox("sketch.cancel.discard", nullptr);
    w.CancelSketch();
    QVERIFY(!w.SketchOpen());
  }

  // Escape cancels an empty sketch without a word and finishes a drawn one.
  void EscapeCancelsEmptyAndFinishesDrawn() {
    MainWindow w;
    QString why;
    QVERIFY(w.NewSketch("XY", why));
    emit w.viewport->SketchLeaveWanted();
    QVERIFY(!w.SketchOpen());
    QVERIFY(w.NewSketch("XY", why));
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.finish.cancel", &seen);
    emit w.viewport->SketchLeaveWanted();
    QCOMPARE(seen.title, QStringLiteral("Unsaved Sketch"));
    QVERIFY(w.SketchOpen());
  }

  // On a main plane Pocket is refused and Pad saves with the pad turned on for good.
  void PadAndPocketOnAPlane() {
    MainWindow w;
    QString why;
    QVERIFY(w.NewSketch("XY", why));
    SketchDrawLine(w, 0, 0, 10, 0);
    w.sketchPanel->SetPadForSave(false);
    QVERIFY(!w.PadPickedSketch("pocket", 5, why));
    QCOMPARE(why, QStringLiteral("No sketch on a face. Open a sketch on a face first."));
    QVERIFY(!w.sketchPanel->PadWanted());
    QVERIFY(!w.PadPickedSketch("pad", 5, why));
    QCOMPARE(why, QStringLiteral(
                      "no project is open, so there is no directory to write into; this window does not ask for a "
                      "file name"));
    QVERIFY(w.sketchPanel->PadWanted());
  }

  void HoldWindowSizeKeepsOrLeaves() {
    MainWindow w;
    w.resize(1300, 900);
    w.HoldWindowSize(QSize(1250, 880));
    QTRY_COMPARE(w.size(), QSize(1250, 880));
    const QSize tiny(10, 10);
    w.HoldWindowSize(tiny);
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
    QVERIFY(w.NewSketch("XY", why));
    QVERIFY(w.detailsDock->isHidden());
    w.CloseSketch();
    QVERIFY(!w.detailsDock->isHidden());
  }
};

KESK_TEST(MainWindowSketchTest)
#include "MainWindowSketchTest.moc"
