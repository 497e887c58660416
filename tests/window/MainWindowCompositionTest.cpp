#include "KeskTest.h"
#include "window/menus/MenuBarFamily.h"
#include "window/workbenches/MediaStripFamily.h"

#include "assist/AssistPage.h"
#include "engine/EngineInternal.h"
#include "common/ModelHand.h"
#include "media/MediaStrip.h"
#include "project/History.h"
#include "studies/PosePlayer.h"
#include "window/assistant/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// What the window's constructor ties together: the history to the Edit menu, the pose
// player to the info line, the workspaces to the sketch, the Assist page and the SLM
// hub, the hand to its socket, and what the window lets go of on its way out.
class MainWindowCompositionTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  // Every service the tool rows and menus call by name is registered by the window it
  // was built for: a name called anywhere in the window's code and answered by nothing
  // would only ever say that the window is at fault.
  void EveryServiceTheRowsNameIsRegistered() {
    static const QRegularExpression called(
        QStringLiteral("\\b(?:CallService|call)\\(QStringLiteral\\(\"([A-Za-z]+)\"\\)"));
    QStringList named;
    // The window's code in every room as well as at its top.
    QDirIterator sources(QStringLiteral(KESK_SOURCE_DIR "/src/window"), {QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (sources.hasNext()) {
      QFile file(sources.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      for (auto it = called.globalMatch(text); it.hasNext();) {
        const QString service = it.next().captured(1);
        if (!named.contains(service)) named << service;
      }
    }
    // The walk found the row's calls, not nothing.
    QVERIFY2(named.contains(QStringLiteral("ExtrudeSketch")) && named.size() > 20, qPrintable(named.join(' ')));
    MainWindow window;
    QStringList missing;
    for (const QString& service : std::as_const(named)) {
      const auto found = window.toolRows().toolRowServices.constFind(service);
      if (found == window.toolRows().toolRowServices.constEnd() || !*found) missing << service;
    }
    missing.sort();
    QCOMPARE(missing.join(QLatin1Char(' ')), QString());
  }

  // Undo's shortcut works from the first act on, before the Edit menu was ever opened.
  void UndoFollowsTheHistory() {
    MainWindow window;
    QVERIFY(window.bar().undoAction);
    QVERIFY(!window.bar().undoAction->isEnabled());
    window.history->Did(QStringLiteral("Move bracket"), QString(), [] { return true; }, [] { return true; });
    QVERIFY(window.bar().undoAction->isEnabled());
    QCOMPARE(window.bar().undoAction->text(), QStringLiteral("Undo Move bracket"));
  }

  // The pose player sits under the page stack and the timeline, above the media strip,
  // and its controls say what they do on the info line.
  void PosePlayerExplainsOnTheInfoLine() {
    MainWindow window;
    QVERIFY(window.study().posePlayer && window.strip().mediaStrip && window.voice().infoLine);
    const int player = window.centreLayout->indexOf(window.study().posePlayer);
    QVERIFY(player > window.centreLayout->indexOf(window.centreStack));
    QCOMPARE(window.centreLayout->indexOf(window.strip().mediaStrip), player + 1);
    auto* play = window.study().posePlayer->findChild<QWidget*>(QStringLiteral("PosePlayerPlay"));
    auto* scrub = window.study().posePlayer->findChild<QSlider*>(QStringLiteral("PosePlayerScrub"));
    QVERIFY(play && scrub);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(play, &enter);
    QCOMPARE(window.voice().infoLine->text(), QStringLiteral("Runs the track at the rate it was written at, one frame a tick"));
    QCoreApplication::sendEvent(scrub, &enter);
    QCOMPARE(window.voice().infoLine->text(),
             QStringLiteral("The frame drawn in the viewport, out of the frames the file carries"));
  }

  // A layout that puts the Sketch dock away must not end the sketch being drawn.
  void OpenSketchKeepsItsDockAcrossWorkspaces_data() {
    QTest::addColumn<QString>("workspace");
    QTest::newRow("Strength") << "Strength";
    QTest::newRow("Assemble") << "Assemble";
    QTest::newRow("Media") << "Media";
  }
  void OpenSketchKeepsItsDockAcrossWorkspaces() {
    QFETCH(QString, workspace);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString why;
    QVERIFY2(window.sketch().NewSketch(QStringLiteral("XY"), why), qPrintable(why));
    QVERIFY(!window.sketch().sketchDock->isHidden());
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), workspace);
    QVERIFY(!window.sketch().sketchDock->isHidden());
    // The dock's own handler looks again on the next turn of the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(window.sketch().SketchOpen());
    QVERIFY(!window.sketch().sketchDock->isHidden());
  }

  // Asked for in the centre, the Assist page comes with its workspace at once; any other
  // workspace takes it away again.
  void AssistPageFollowsItsWorkspace() {
    MainWindow window;
    AssistPage* page = window.projectLife().TheAssistPage();
    QVERIFY(page && window.workspacesSide().workspaces);
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    emit page->PageWanted();
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QStringLiteral("Assist"));
    QVERIFY(window.pages().AssistShowing());
    QCOMPARE(page->parentWidget(), window.AssistPageNow());
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QVERIFY(!window.pages().AssistShowing());
    QVERIFY(window.assistSide().assistDock->isHidden());

    // Entered from the workspaces, the page shows in its dock beside the viewport, and
    // a project loaded meanwhile keeps it there.
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Assist"));
    QCOMPARE(page->parentWidget(), window.assistSide().assistDock->widget());
    QVERIFY(!window.assistSide().assistDock->isHidden());
    emit window.ProjectLoaded();
    QCOMPARE(page->parentWidget(), window.assistSide().assistDock->widget());
    QVERIFY(!window.assistSide().assistDock->isHidden());
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    QVERIFY(window.assistSide().assistDock->isHidden());
  }

  // The SLM hub is left with the workspace that showed it.
  void SlmHubClosesWithAnotherWorkspace() {
    MainWindow window;
    QVERIFY(window.slmHub().slmToggle);
    window.slmHub().slmToggle->setChecked(true);
    QVERIFY(window.slmHub().SlmHubShowing());
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Thermal"));
    QVERIFY(!window.slmHub().SlmHubShowing());
    QVERIFY(!window.slmHub().slmToggle->isChecked());
  }

  void HandListensOnItsSocket() {
    const QString path = ModelHand::DefaultPath();
    MainWindow window;
    QString why;
    QVERIFY2(window.readouts().ListenForModels(path, why), qPrintable(why));
    QVERIFY(window.hand->Listening());
    QVERIFY(QFileInfo::exists(ModelHand::TokenPathFor(path)));
    // A second window finds the socket answered and leaves it to the first.
    MainWindow second;
    QVERIFY(!second.readouts().ListenForModels(path, why));
    QCOMPARE(why, QStringLiteral("another Kesk window already answers on %1").arg(path));
    QVERIFY(!second.hand->Listening());
  }

  // The Assist page's head counts the model sessions connected to the hand, as they
  // come and go.
  void ConnectedModelsShowOnTheAssistPage() {
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.sock");
    MainWindow window;
    QString why;
    QVERIFY2(window.readouts().ListenForModels(path, why), qPrintable(why));
    AssistPage* page = window.projectLife().TheAssistPage();
    QVERIFY(page);
    auto* line = page->findChild<QLabel*>("AssistConnected");
    QVERIFY(line);
    QCOMPARE(page->ConnectedModel(), QString());
    QVERIFY(line->isHidden());
    QLocalSocket first;
    QLocalSocket second;
    first.connectToServer(path);
    second.connectToServer(path);
    QTRY_COMPARE(page->ConnectedModel(), QStringLiteral("Connected model: 2 sessions"));
    QVERIFY(!line->isHidden());
    first.disconnectFromServer();
    QTRY_COMPARE(page->ConnectedModel(), QStringLiteral("Connected model: 1 session"));
    second.disconnectFromServer();
    QTRY_COMPARE(page->ConnectedModel(), QString());
    QVERIFY(line->isHidden());
  }

  // The folder of the question which formats the engine opens goes with the window,
  // even while the question is still on its way.
  void FormatQuestionFolderGoesWithTheWindow() {
    auto window = std::make_unique<MainWindow>();
    QVERIFY(window->answers().importQuestionFolder);
    const QString folder = window->answers().importQuestionFolder->path();
    QVERIFY(QFileInfo(folder).isDir());
    window.reset();
    QVERIFY(!QFileInfo::exists(folder));
  }
};

KESK_GL_TEST(MainWindowCompositionTest)
#include "MainWindowCompositionTest.moc"
