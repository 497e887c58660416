/*
 * Drives a MainWindow through its assist page: pinning the page in a dock, showing it in the
 * centre, and applying a list of steps to the open part. The cases call the window's methods or
 * emit the page's signals, then read back public fields, stored settings and files. Cases that
 * need a part write a small block spec into a temporary folder and wait for its session. The
 * outcome of an application comes back through Applied as key, success and reason. The pin is
 * stored in settings that outlive a window, so a value left there reaches the next window built.
 */
#include "KeskTest.h"

#include "assist/AssistActs.h"
#include "assist/AssistPage.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A replacement must still load as a part and yield listed subshapes, because the part file case
// requires a non-empty list.
const QJsonObject kAssistSpec{{"name", "block"},
                              {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

// Opens the block on the window's part session and waits until it is in hand.
bool OpenAssistBlock(MainWindow& window, const QString& folder) {
  const QString path = QDir(folder).filePath("block.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(kAssistSpec).toJson()) <= 0) return false;
  // Closing flushes the buffered text, so the whole spec is on disk before the session reads it.
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.HandmakePart(path);
  // wait() counts only signals that arrive while it runs, so ProjectLoaded has to come from the
  // event loop and not from inside HandmakePart.
  return loaded.wait(20000) && window.session && window.session->alive;
}

AskAction AssistStep(int n, const QString& words, const QJsonArray& ops) {
  AskAction action;
  action.n = n;
  action.step = words;
  action.ops = ops;
  return action;
}

// The acted records the stand-in kept for the project, one object per application.
QList<QJsonObject> AssistActedKept(const QString& folder) {
  QList<QJsonObject> out;
  QFile file(QDir(folder).filePath(".kesk/acted.jsonl"));
  if (!file.open(QIODevice::ReadOnly)) return out;
  // The newline that ends the last record leaves an empty piece, which is skipped. A line that is
  // not valid JSON still counts, as an empty object, so a size check notices it.
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
  return out;
}

}  // namespace

class MainWindowAssistTest : public QObject {
  Q_OBJECT

 private slots:
  void figuresAreTheNumbersTheAnswerHolds_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QJsonObject>("figures");
    QTest::newRow("all three") << QJsonObject{{"measured", QJsonObject{{"volumeMm3", 1000.5}}}, {"faces", 6}, {"edges", 12}}
                               << QJsonObject{{"volumeMm3", 1000.5}, {"faces", 6}, {"edges", 12}};
    QTest::newRow("nothing measured") << QJsonObject{{"spec", QJsonObject{}}} << QJsonObject{};
    // The type decides, not the look: "6" is dropped because it is a text, while the number 0 is
    // kept.
    QTest::newRow("texts are not numbers")
        << QJsonObject{{"measured", QJsonObject{{"volumeMm3", "1000"}}}, {"faces", "6"}, {"edges", 0}}
        << QJsonObject{{"edges", 0}};
    QTest::newRow("volume outside measured") << QJsonObject{{"volumeMm3", 5}} << QJsonObject{};
  }
  void figuresAreTheNumbersTheAnswerHolds() {
    QFETCH(QJsonObject, answer);
    QFETCH(QJsonObject, figures);
    QCOMPARE(AssistActs::FiguresOf(answer), figures);
  }

  void dockIsBuiltOnceAndNamed() {
    MainWindow window;
    QVERIFY(window.assistDock);
    QCOMPARE(window.assistDock->objectName(), QString("AssistDock"));
    QCOMPARE(window.assistDock->windowTitle(), QString("Assist"));
    QCOMPARE(KeskTest::HandIdOf(window.assistDock), QString("assist.panel"));
    QCOMPARE(KeskTest::HandIdOf(window.assistDock->toggleViewAction()), QString("window.assist"));
    QCOMPARE(window.assistDock->widget()->objectName(), QString("AssistDockInside"));
    QCOMPARE(window.dockWidgetArea(window.assistDock), Qt::RightDockWidgetArea);
    // This window is never shown, so isVisible() would be false in any case; isHidden() tells the
    // dock's own state.
    QVERIFY(window.assistDock->isHidden());
    // The window already holds its dock, so another build must return null and add nothing. The
    // search below is recursive and would find a second dock at any depth.
    QCOMPARE(window.BuildAssistDock(), nullptr);
    QCOMPARE(window.findChildren<QDockWidget*>("AssistDock").size(), 1);
  }

  // Pinning takes the page out of the centre into the dock, widened to be read, and
  // the centre goes back to what it showed before; unpinning and closing put it back.
  void pinMovesThePageAndIsRemembered_data() {
    QTest::addColumn<QString>("unpinBy");
    QTest::newRow("unpin") << "unpin";
    QTest::newRow("close the dock") << "close";
  }
  void pinMovesThePageAndIsRemembered() {
    QFETCH(QString, unpinBy);
    MainWindow window;
    // The window is really shown and wide: isVisible() needs a visible parent, and the dock needs
    // room to reach 440.
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AssistPage* page = window.TheAssistPage();
    QWidget* holder = window.AssistPageNow();
    // Taken before the page is shown, so the later comparison proves that the centre went back.
    const int before = window.centreStack->currentIndex();
    window.ShowPage(window.assistPage, true, true);
    QVERIFY(window.AssistShowing());

    window.PinAssist(true);
    QCOMPARE(page->parentWidget(), window.assistDock->widget());
    QVERIFY(page->Docked());
    QCOMPARE(window.centreStack->currentIndex(), before);
    QVERIFY(window.assistDock->isVisible());
    QVERIFY(!window.assistDock->isFloating());
    QCOMPARE(window.assistDock->widget()->minimumWidth(), 400);
    // The layout may settle on later turns of the event loop, so the width is polled, unlike the
    // minimum width above.
    QTRY_VERIFY(window.assistDock->width() >= 440);
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout").value("AssistPanel/pinned"),
             QVariant(true));

    // The close row never calls PinAssist(false): closing the dock must unpin by itself and end in
    // the same state.
    if (unpinBy == "close")
      QVERIFY(window.assistDock->close());
    else
      window.PinAssist(false);
    QVERIFY(!window.assistPinned);
    QCOMPARE(page->parentWidget(), holder);
    QVERIFY(!page->Docked());
    QVERIFY(window.assistDock->isHidden());
    // The pin is stored as false and not removed: a missing key would give an invalid QVariant,
    // which does not equal false.
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout").value("AssistPanel/pinned"),
             QVariant(false));
  }

  // Asked for in the centre, the page brings its workspace forward first; in that
  // workspace the dock's toggle shows the page beside the centre without pinning it.
  void pageWantedInTheCentreAndDockedInItsWorkspace() {
    MainWindow window;
    QVERIFY(window.workspaces);
    AssistPage* page = window.TheAssistPage();
    // Starting in another workspace makes the first request switch; the second is sent from inside
    // Assist and must end with the page in the centre.
    window.workspaces->SwitchTo("Model");
    emit page->PageWanted();
    QVERIFY(window.assistWantedInCentre);
    QCOMPARE(window.workspaces->current, QString("Assist"));
    emit page->PageWanted();
    QVERIFY(window.AssistShowing());
    QCOMPARE(page->parentWidget(), window.AssistPageNow());
    // Hiding the page must also drop the wish for it, so the toggle below starts with the page
    // neither shown nor wanted.
    window.ShowAssistPage(false);
    QVERIFY(!window.AssistShowing());
    QVERIFY(!window.assistWantedInCentre);

    // trigger() acts as a click on the action does, so the window's own handling of the toggle
    // runs too.
    window.assistDock->toggleViewAction()->trigger();
    QCOMPARE(page->parentWidget(), window.assistDock->widget());
    QVERIFY(!window.assistPinned);
  }

  void aPinFromAnEarlierRunIsTakenUpAndAFloatingDockComesBack() {
    {
      // The inner scope destroys this object, which writes the value out before the window is
      // built and reads it.
      QSettings layout(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
      layout.setValue("AssistPanel/pinned", true);
    }
    MainWindow window;
    // Taken up while the dock is built, then given back when the Assistant chat dock
    // joins the window: the chat does the asking now.
    QVERIFY(!window.assistPinned);
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout").value("AssistPanel/pinned"),
             QVariant(false));
    window.PinAssist(true);
    QCOMPARE(window.TheAssistPage()->parentWidget(), window.assistDock->widget());
    window.assistDock->setFloating(true);
    // Placing the page is enough to bring the dock back to the right side; no new pin is made.
    window.PlaceAssistPage(true);
    QVERIFY(!window.assistDock->isFloating());
    QCOMPARE(window.dockWidgetArea(window.assistDock), Qt::RightDockWidgetArea);
  }

  // The pinned page is read for the open project once, and again when another opens.
  void pinnedPageFollowsTheProject() {
    QTemporaryDir first;
    QTemporaryDir second;
    MainWindow window;
    window.projectRoot = first.path();
    window.PinAssist(true);
    window.PinAssist(true);
    QCOMPARE(window.TheAssistPage()->Folder(), first.path());
    QCOMPARE(window.assistReadFor, first.path());
    window.projectRoot = second.path();
    // Assigning the field notifies nobody, so the signal is emitted by hand; no engine has to open
    // the second folder.
    emit window.ProjectLoaded();
    QCOMPARE(window.TheAssistPage()->Folder(), second.path());
  }

  void stepsAreRefusedWithoutAPartOrWhileOthersRun() {
    MainWindow window;
    AssistPage* page = window.TheAssistPage();
    QSignalSpy applied(page, &AssistPage::Applied);
    emit page->ApplyWanted("make it longer", "k1", {AssistStep(1, "lengthen", {})});
    // The refusal comes within the emit itself, so there is nothing to wait for.
    QCOMPARE(applied.count(), 1);
    QCOMPARE(applied.at(0), (QVariantList{"k1", false,
                                          "no part is open on a kernel session in this window, so no step was applied"}));
    QVERIFY(window.WriteAssistPart().isEmpty());

    QTemporaryDir folder;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    // Set by hand to stand for a run in progress. Even an empty list is then refused, though it is
    // accepted when nothing runs.
    window.assistApplying = true;
    emit page->ApplyWanted("again", "k2", {});
    QCOMPARE(applied.at(1), (QVariantList{"k2", false, "other steps are being applied now; wait for them to finish"}));
  }

  // A step runs its requests in turn and is measured before and after; a refused
  // request ends the run, and the engine records what was tried.
  void stepsRunAndTheirResultsAreRecorded_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("withOf");
    // The key is recorded as "of" unless it has the live form: "9f3c" and "Live:4" are kept,
    // "live:4" is left out, so the match is case sensitive.
    QTest::newRow("answer in the history") << "9f3c" << true;
    QTest::newRow("live answer") << "live:4" << false;
    QTest::newRow("capitalised word is a key") << "Live:4" << true;
  }
  void stepsRunAndTheirResultsAreRecorded() {
    QFETCH(QString, key);
    QFETCH(bool, withOf);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    // Results are recorded under this folder, and AssistActedKept reads from the same one.
    window.projectRoot = folder.path();
    AssistPage* page = window.TheAssistPage();
    QSignalSpy applied(page, &AssistPage::Applied);
    const QList<AskAction> actions{
        AssistStep(1, "only export", {QJsonObject{{"op", "part.export"}}}),
        AssistStep(2, "try a bogus op", {QJsonObject{{"op", "part.bogus"}}, QJsonObject{{"op", "part.spec"}}}),
        AssistStep(3, "never tried", {QJsonObject{{"op", "part.spec"}}}),
    };
    emit page->ApplyWanted("shape it", key, actions);
    // The steps run through the event loop, so the flag is already up when the emit returns and
    // comes down by the time Applied has arrived.
    QVERIFY(window.assistApplying);
    QVERIFY(applied.wait(20000));
    // Success here means that the run was recorded: it is true although step 2 was refused, and
    // the refusal is found only in the results.
    QCOMPARE(applied.first(), (QVariantList{key, true, QString()}));
    QVERIFY(!window.assistApplying);
    QVERIFY(!QFile::exists(AssistActs::Scratch("acted")));

    const QList<QJsonObject> kept = AssistActedKept(folder.path());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().value("question").toString(), QString("shape it"));
    QCOMPARE(kept.first().contains("of"), withOf);
    if (withOf) QCOMPARE(kept.first().value("of").toString(), key);
    const QJsonArray results = kept.first().value("results").toArray();
    // Three steps give two results: the first request of step 2 is refused, so neither its
    // part.spec nor step 3 is tried.
    QCOMPARE(results.size(), 2);
    const QJsonObject done = results.at(0).toObject();
    QCOMPARE(done.value("n").toInt(), 1);
    QCOMPARE(done.value("ok"), QJsonValue(true));
    QVERIFY(done.contains("before") && done.contains("after"));
    QVERIFY(!done.contains("refused"));
    const QJsonObject refused = results.at(1).toObject();
    QCOMPARE(refused.value("n").toInt(), 2);
    QCOMPARE(refused.value("step").toString(), QString("try a bogus op"));
    QCOMPARE(refused.value("ok"), QJsonValue(false));
    QCOMPARE(refused.value("refused").toString(), QString("the stand-in does not know the op \"part.bogus\""));
    QVERIFY(!refused.contains("after"));
  }

  void anEmptyListIsRecordedAndARecordingFailureIsSaid() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    AssistPage* page = window.TheAssistPage();
    QSignalSpy applied(page, &AssistPage::Applied);

    // Without a project the steps still run, but the answer is a failure because their results
    // have nowhere to go.
    window.projectRoot.clear();
    emit page->ApplyWanted("q", "k", {});
    // The answer may come inside the emit or later. The count is looked at first, because wait()
    // would miss a signal already received.
    QVERIFY(applied.count() == 1 || applied.wait(20000));
    QCOMPARE(applied.at(0),
             (QVariantList{"k", false, "the steps ran on the part, and no project is open to record them in"}));

    window.projectRoot = folder.path();
    qputenv("KESK_STANDIN_ACTED_FAIL", "1");
    emit page->ApplyWanted("q", "k", {});
    QVERIFY(applied.wait(20000));
    // Removed before the third request, which has to succeed in the same window.
    qunsetenv("KESK_STANDIN_ACTED_FAIL");
    QCOMPARE(applied.at(1), (QVariantList{"k", false, "the stand-in was told to refuse the acted results"}));
    // The scratch file is cleared away after a failed recording too.
    QVERIFY(!QFile::exists(AssistActs::Scratch("acted")));

    emit page->ApplyWanted("q", "k", {});
    QVERIFY(applied.wait(20000));
    QCOMPARE(applied.at(2), (QVariantList{"k", true, QString()}));
    const QList<QJsonObject> kept = AssistActedKept(folder.path());
    // Comparing the whole list shows that the two failed tries left no record, and that an empty
    // run still writes an empty results array.
    QCOMPARE(kept, (QList<QJsonObject>{QJsonObject{{"question", "q"}, {"results", QJsonArray{}}, {"of", "k"}}}));
  }

  void thePartFileDescribesThePartInHand() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    const QString path = window.TheAssistPage()->PartFile();
    QCOMPARE(path, AssistActs::Scratch("part"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The mask keeps two bits, so this demands that neither group nor others can read the file and
    // says nothing of the rest.
    QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    const QJsonObject part = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(part.value("spec").toObject(), window.partInHand.spec);
    QCOMPARE(part.value("listed"), window.partInHand.subshapesAnswer.value("listed"));
    QCOMPARE(part.value("root").toString(), window.partInHand.folder);
    // The comparison of "listed" above would also hold if both sides lacked it, so the list must
    // have entries.
    QVERIFY(part.value("listed").toArray().size() > 0);
    // The file is still there after PartFile returns, so the case removes it itself.
    QVERIFY(QFile::remove(path));
  }
};

// A Q_OBJECT class declared in a .cpp needs its moc output included here, or its meta-object code
// is never compiled and the test does not link.
KESK_GL_TEST(MainWindowAssistTest)
#include "MainWindowAssistTest.moc"
