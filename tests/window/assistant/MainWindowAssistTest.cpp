#include "KeskTest.h"

#include "assist/ActsColumn.h"
#include "assist/AsksColumn.h"
#include "assist/AssistActs.h"
#include "assist/AssistPage.h"
#include "window/assistant/AssistFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

namespace {

const QJsonObject kAssistSpec{{"name", "block"},
                              {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

// Opens the block on the window's part session and waits until it is in hand.
bool OpenAssistBlock(MainWindow& window, const QString& folder) {
  const QString path = QDir(folder).filePath("block.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(kAssistSpec).toJson()) <= 0) return false;
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000) && window.session && window.session->alive;
}

AskAction AssistStep(int n, const QString& words, const QJsonArray& ops) {
  AskAction action;
  action.n = n;
  action.step = words;
  action.ops = ops;
  return action;
}

// The window's scratch file of that name; empty while the window made no private folder.
QString AssistScratchOf(MainWindow& window, const char* name) {
  return window.assistSide().assistScratch ? AssistActs::Scratch(window.assistSide().assistScratch->path(), name) : QString();
}

// The permission bits beyond the owner's of a file or folder.
QFileDevice::Permissions AssistSharedBits(const QString& path) {
  return QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

QByteArray AssistRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The acted records the stand-in kept for the project, one object per application.
QList<QJsonObject> AssistActedKept(const QString& folder) {
  QList<QJsonObject> out;
  QFile file(QDir(folder).filePath(".kesk/acted.jsonl"));
  if (!file.open(QIODevice::ReadOnly)) return out;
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
    QVERIFY(window.assistSide().assistDock);
    QCOMPARE(window.assistSide().assistDock->objectName(), QString("AssistDock"));
    QCOMPARE(window.assistSide().assistDock->windowTitle(), QString("Assist History"));
    QCOMPARE(KeskTest::HandIdOf(window.assistSide().assistDock), QString("assist.panel"));
    QCOMPARE(KeskTest::HandIdOf(window.assistSide().assistDock->toggleViewAction()), QString("window.assist"));
    QCOMPARE(window.assistSide().assistDock->widget()->objectName(), QString("AssistDockInside"));
    QCOMPARE(window.dockWidgetArea(window.assistSide().assistDock), Qt::RightDockWidgetArea);
    QVERIFY(window.assistSide().assistDock->isHidden());
    QCOMPARE(window.assistSide().BuildAssistDock(), nullptr);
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
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AssistPage* page = window.projectLife().TheAssistPage();
    QWidget* holder = window.AssistPageNow();
    const int before = window.centreStack->currentIndex();
    window.pages().ShowPage(window.pages().assistPage, true, true);
    QVERIFY(window.pages().AssistShowing());

    window.assistSide().PinAssist(true);
    QCOMPARE(page->parentWidget(), window.assistSide().assistDock->widget());
    QVERIFY(page->Docked());
    QCOMPARE(window.centreStack->currentIndex(), before);
    QVERIFY(window.assistSide().assistDock->isVisible());
    QVERIFY(!window.assistSide().assistDock->isFloating());
    QCOMPARE(window.assistSide().assistDock->widget()->minimumWidth(), 400);
    QTRY_VERIFY(window.assistSide().assistDock->width() >= 440);
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout").value("AssistPanel/pinned"),
             QVariant(true));

    if (unpinBy == "close")
      QVERIFY(window.assistSide().assistDock->close());
    else
      window.assistSide().PinAssist(false);
    QVERIFY(!window.assistSide().assistPinned);
    QCOMPARE(page->parentWidget(), holder);
    QVERIFY(!page->Docked());
    QVERIFY(window.assistSide().assistDock->isHidden());
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout").value("AssistPanel/pinned"),
             QVariant(false));
  }

  // Asked for in the centre, the page brings its workspace forward first; in that
  // workspace the dock's toggle shows the page beside the centre without pinning it.
  void pageWantedInTheCentreAndDockedInItsWorkspace() {
    MainWindow window;
    QVERIFY(window.workspacesSide().workspaces);
    AssistPage* page = window.projectLife().TheAssistPage();
    window.workspacesSide().workspaces->SwitchTo("Model");
    emit page->PageWanted();
    QVERIFY(window.assistSide().assistWantedInCentre);
    QCOMPARE(window.workspacesSide().workspaces->current, QString("Assist"));
    emit page->PageWanted();
    QVERIFY(window.pages().AssistShowing());
    QCOMPARE(page->parentWidget(), window.AssistPageNow());
    window.assistSide().ShowAssistPage(false);
    QVERIFY(!window.pages().AssistShowing());
    QVERIFY(!window.assistSide().assistWantedInCentre);

    window.assistSide().assistDock->toggleViewAction()->trigger();
    QCOMPARE(page->parentWidget(), window.assistSide().assistDock->widget());
    QVERIFY(!window.assistSide().assistPinned);
  }

  // The hand's acts before the page is made are in its Activity and its steps once it
  // is, at the time they came.
  void theHandsActsBeforeThePageIsMadeReachIt() {
    MainWindow window;
    QVERIFY(!window.findChild<AssistPage*>());
    const QString before = QTime::currentTime().toString("HH:mm:ss");
    const QJsonObject reply =
        window.hand->Answer(QJsonObject{{"op", "press"}, {"id", "view.show-the-model-s-hand"}});
    QVERIFY(reply.value("ok").toBool());
    const QString after = QTime::currentTime().toString("HH:mm:ss");
    QVERIFY(!window.findChild<AssistPage*>());
    AssistPage* page = window.projectLife().TheAssistPage();
    QVERIFY(page);
    QStringList acts;
    for (const QString& line : page->acts->said)
      if (line.startsWith("act\t")) acts << line;
    QCOMPARE(acts.size(), 1);
    const QString came = acts.first().section('\t', 1, 1);
    QVERIFY2(came == before || came == after, qPrintable(acts.first()));
    QCOMPARE(page->Asks()->steps.size(), 1);
    QCOMPARE(page->Asks()->steps.first().act.id, QString("view.show-the-model-s-hand"));
  }

  void aPinFromAnEarlierRunIsTakenUpAndAFloatingDockComesBack() {
    {
      QSettings layout(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
      layout.setValue("AssistPanel/pinned", true);
    }
    MainWindow window;
    // Taken up while the dock is built, then given back when the Assistant chat dock
    // joins the window: the chat does the asking now.
    QVERIFY(!window.assistSide().assistPinned);
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout").value("AssistPanel/pinned"),
             QVariant(false));
    window.assistSide().PinAssist(true);
    QCOMPARE(window.projectLife().TheAssistPage()->parentWidget(), window.assistSide().assistDock->widget());
    window.assistSide().assistDock->setFloating(true);
    window.assistSide().PlaceAssistPage(true);
    QVERIFY(!window.assistSide().assistDock->isFloating());
    QCOMPARE(window.dockWidgetArea(window.assistSide().assistDock), Qt::RightDockWidgetArea);
  }

  // The pinned page is read for the open project once, and again when another opens.
  void pinnedPageFollowsTheProject() {
    QTemporaryDir first;
    QTemporaryDir second;
    MainWindow window;
    window.projectRoot = first.path();
    window.assistSide().PinAssist(true);
    window.assistSide().PinAssist(true);
    QCOMPARE(window.projectLife().TheAssistPage()->Folder(), first.path());
    QCOMPARE(window.assistSide().assistReadFor, first.path());
    window.projectRoot = second.path();
    emit window.ProjectLoaded();
    QCOMPARE(window.projectLife().TheAssistPage()->Folder(), second.path());
  }

  void stepsAreRefusedWithoutAPartOrWhileOthersRun() {
    MainWindow window;
    AssistPage* page = window.projectLife().TheAssistPage();
    QSignalSpy applied(page, &AssistPage::StepsLanded);
    emit page->ApplyWanted("make it longer", "k1", {AssistStep(1, "lengthen", {})});
    QCOMPARE(applied.count(), 1);
    QCOMPARE(applied.at(0), (QVariantList{"k1", false,
                                          "no part is open for editing in this window, so no step was applied"}));
    QVERIFY(window.assistSide().WriteAssistPart().isEmpty());

    QTemporaryDir folder;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    window.assistSide().assistApplying = true;
    emit page->ApplyWanted("again", "k2", {});
    QCOMPARE(applied.at(1), (QVariantList{"k2", false, "other steps are being applied now; wait for them to finish"}));
  }

  // A step runs its requests in turn and is measured before and after; a refused
  // request ends the run, and the engine records what was tried. The run is not said
  // as applied: whoever asked gets the refusal.
  void stepsRunAndTheirResultsAreRecorded_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("withOf");
    QTest::newRow("answer in the history") << "9f3c" << true;
    QTest::newRow("live answer") << "live:4" << false;
    QTest::newRow("capitalised word is a key") << "Live:4" << true;
  }
  void stepsRunAndTheirResultsAreRecorded() {
    QFETCH(QString, key);
    QFETCH(bool, withOf);
    QTemporaryDir folder;
    const KeskTest::Env refuse("KESK_STANDIN_REFUSE_ADDRESS", "solid.radiusMm");
    MainWindow window;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    window.projectRoot = folder.path();
    AssistPage* page = window.projectLife().TheAssistPage();
    QSignalSpy applied(page, &AssistPage::StepsLanded);
    const QList<AskAction> actions{
        AssistStep(1, "only export", {QJsonObject{{"op", "part.export"}}}),
        AssistStep(2, "lengthen it",
                   {QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "30, 10, 5"}}}),
        AssistStep(3, "round it", {QJsonObject{{"op", "part.set"}, {"address", "solid.radiusMm"}, {"value", "2"}}}),
        AssistStep(4, "never tried", {QJsonObject{{"op", "part.undo"}}}),
    };
    emit page->ApplyWanted("shape it", key, actions);
    QVERIFY(window.assistSide().assistApplying);
    QVERIFY(applied.wait(120000));
    const QString refusal = QStringLiteral("the stand-in was told to refuse the edit at solid.radiusMm");
    QCOMPARE(applied.first(), (QVariantList{key, false, refusal}));
    QVERIFY(!window.assistSide().assistApplying);
    QVERIFY(!QFile::exists(AssistScratchOf(window, "acted")));
    QCOMPARE(window.handChain().handRefusal, refusal);

    const QList<QJsonObject> kept = AssistActedKept(folder.path());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().value("question").toString(), QString("shape it"));
    QCOMPARE(kept.first().contains("of"), withOf);
    if (withOf) QCOMPARE(kept.first().value("of").toString(), key);
    const QJsonArray results = kept.first().value("results").toArray();
    QCOMPARE(results.size(), 3);
    const QJsonObject exported = results.at(0).toObject();
    QCOMPARE(exported.value("n").toInt(), 1);
    QCOMPARE(exported.value("ok"), QJsonValue(true));
    QVERIFY(exported.contains("before") && exported.contains("after"));
    QVERIFY(!exported.contains("refused"));
    const QJsonObject longer = results.at(1).toObject();
    QCOMPARE(longer.value("ok"), QJsonValue(true));
    QCOMPARE(longer.value("before").toObject().value("volumeMm3").toDouble(), 1000.0);
    QCOMPARE(longer.value("after").toObject().value("volumeMm3").toDouble(), 1500.0);
    const QJsonObject refused = results.at(2).toObject();
    QCOMPARE(refused.value("n").toInt(), 3);
    QCOMPARE(refused.value("step").toString(), QString("round it"));
    QCOMPARE(refused.value("ok"), QJsonValue(false));
    QCOMPARE(refused.value("refused").toString(), refusal);
    QCOMPARE(refused.value("before").toObject().value("volumeMm3").toDouble(), 1500.0);
    QVERIFY(!refused.contains("after"));
  }

  // Only edits of the part go to the session, and none that names a path outside the
  // project: anything else the model wrote is refused with its step named, before any
  // request of that step is sent.
  void onlyEditsInsideTheProjectAreSent_data() {
    QTest::addColumn<QJsonObject>("op");
    QTest::addColumn<QString>("why");  // empty when the request may go
    QTest::newRow("an edit") << QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", QJsonArray{1, 2, 3}}}
                             << QString();
    QTest::newRow("a sketch of the part") << QJsonObject{{"op", "part.sketch"}, {"how", "open"}, {"sketch", "Sketch1"}}
                                          << QString();
    QTest::newRow("a file inside the project")
        << QJsonObject{{"op", "part.load"}, {"step", "parts/plate.step"}} << QString();
    QTest::newRow("the session stopped") << QJsonObject{{"op", "session.stop"}}
                                         << "it asks for \"session.stop\", which is not an edit of the part";
    QTest::newRow("an export sent as a request") << QJsonObject{{"op", "part.export"}, {"stepFile", "x.step"}}
                                        << "it asks for \"part.export\", which is not an edit of the part";
    QTest::newRow("no op") << QJsonObject{{"address", "solid"}} << "it holds a request without an \"op\"";
    QTest::newRow("an absolute path") << QJsonObject{{"op", "part.load"}, {"step", "/etc/x"}}
                                      << "it names /etc/x, which lies outside the project folder";
    QTest::newRow("deep in a spec")
        << QJsonObject{{"op", "part.load"},
                       {"spec", QJsonObject{{"solid", QJsonObject{{"kind", "step"}, {"file", "a/../../x.step"}}}}}}
        << "it names a/../../x.step, which lies outside the project folder";
    QTest::newRow("in a list") << QJsonObject{{"op", "part.node"}, {"node", QJsonObject{{"files", QJsonArray{"ok", "..\\x"}}}}}
                               << "it names ..\\x, which lies outside the project folder";
    QTest::newRow("the home folder") << QJsonObject{{"op", "part.set"}, {"value", "~/x"}}
                                     << "it names ~/x, which lies outside the project folder";
    QTest::newRow("a link out of the project") << QJsonObject{{"op", "part.load"}, {"step", "out/x.step"}}
                                               << "it names out/x.step, which lies outside the project folder";
  }
  void onlyEditsInsideTheProjectAreSent() {
    QFETCH(QJsonObject, op);
    QFETCH(QString, why);
    QTemporaryDir project;
    QTemporaryDir elsewhere;
    QVERIFY(QFile(elsewhere.filePath("x.step")).open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(elsewhere.path(), project.filePath("out")));
    QString said;
    QCOMPARE(AssistActs::Sendable(op, project.path(), said), why.isEmpty());
    QCOMPARE(said, why);
  }

  // As a person sees it: the part has grown by the step that went through, and the
  // info line says why the other did not.
  void theRefusalIsSaidBesideTheChangedPart() {
    QTemporaryDir folder;
    const KeskTest::Env refuse("KESK_STANDIN_REFUSE_ADDRESS", "solid.radiusMm");
    MainWindow window;
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(OpenAssistBlock(window, folder.path()));
    window.projectRoot = folder.path();
    QSignalSpy applied(window.projectLife().TheAssistPage(), &AssistPage::StepsLanded);
    window.assistSide().ApplyAssistSteps(
        "make it longer and round it", "k",
        {AssistStep(1, "lengthen it", {QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "40, 10, 5"}}}),
         AssistStep(2, "round it", {QJsonObject{{"op", "part.set"}, {"address", "solid.radiusMm"}, {"value", "2"}}})});
    QVERIFY(applied.wait(120000));
    const QString refusal = QStringLiteral("the stand-in was told to refuse the edit at solid.radiusMm");
    QCOMPARE(applied.first(), (QVariantList{"k", false, refusal}));
    QTRY_COMPARE(window.partInHand.spec.value("solid").toObject().value("sizeMm"), QJsonValue(QJsonArray{40, 10, 5}));
    QCOMPARE(window.partInHand.lastAnswer.value("measured").toObject().value("volumeMm3").toDouble(), 2000.0);
    QTRY_VERIFY(window.voice().infoLineSaid.contains(refusal));
    QTRY_VERIFY(window.voice().busyMark->isHidden());
    if (qEnvironmentVariableIsSet("KESK_SHOTS"))
      window.grab().save(QDir(qEnvironmentVariable("KESK_SHOTS")).filePath("assist-steps-refused.png"));
  }

  // A step that may not go is refused whole before anything of it is sent, with the
  // step named; the steps before it stay applied and recorded, and the session lives on.
  void aRefusedStepIsNeverSent_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<QJsonObject>("op");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a path outside the project")
        << QString() << QJsonObject{{"op", "part.load"}, {"step", "/etc/x"}}
        << "step 2 was not applied: it names /etc/x, which lies outside the project folder";
    QTest::newRow("a request that is no edit")
        << "stop it" << QJsonObject{{"op", "session.stop"}}
        << "step 2 (stop it) was not applied: it asks for \"session.stop\", which is not an edit of the part";
  }
  void aRefusedStepIsNeverSent() {
    QFETCH(QString, words);
    QFETCH(QJsonObject, op);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const KeskTest::Env log("KESK_STANDIN_LOG", QDir(folder.path()).filePath("requests.log").toUtf8());
    MainWindow window;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    window.projectRoot = folder.path();
    AssistPage* page = window.projectLife().TheAssistPage();
    QSignalSpy applied(page, &AssistPage::StepsLanded);
    emit page->ApplyWanted(
        "q", "k",
        {AssistStep(1, "lengthen it", {QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "30, 10, 5"}}}),
         AssistStep(2, words, {QJsonObject{{"op", "part.set"}, {"address", "solid.radiusMm"}, {"value", "1"}}, op})});
    QVERIFY(applied.wait(120000));
    QCOMPARE(applied.first(), (QVariantList{"k", false, refusal}));
    const QByteArray sent = AssistRead(QDir(folder.path()).filePath("requests.log"));
    QVERIFY(sent.contains("solid.sizeMm"));
    const QByteArray asked = QJsonDocument(op).toJson(QJsonDocument::Compact).mid(1).chopped(1);  // its members
    QVERIFY2(!sent.contains("solid.radiusMm") && !sent.contains(asked), sent.constData());
    QVERIFY(window.session && window.session->alive);
    const QJsonArray results = AssistActedKept(folder.path()).value(0).value("results").toArray();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).toObject().value("ok"), QJsonValue(true));
    QCOMPARE(results.at(1).toObject().value("refused").toString(), refusal);
  }

  void anEmptyListIsRecordedAndARecordingFailureIsSaid() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    AssistPage* page = window.projectLife().TheAssistPage();
    QSignalSpy applied(page, &AssistPage::StepsLanded);

    window.projectRoot.clear();
    emit page->ApplyWanted("q", "k", {});
    QVERIFY(applied.count() == 1 || applied.wait(120000));
    QCOMPARE(applied.at(0),
             (QVariantList{"k", false, "the steps ran on the part, and no project is open to record them in"}));

    window.projectRoot = folder.path();
    qputenv("KESK_STANDIN_ACTED_FAIL", "1");
    emit page->ApplyWanted("q", "k", {});
    QVERIFY(applied.wait(120000));
    qunsetenv("KESK_STANDIN_ACTED_FAIL");
    QCOMPARE(applied.at(1), (QVariantList{"k", false, "the stand-in was told to refuse the acted results"}));
    QVERIFY(!QFile::exists(AssistScratchOf(window, "acted")));

    // Something that is no file where the results go: nothing is written, nothing run.
    const QString acted = AssistScratchOf(window, "acted");
    QVERIFY(QDir().mkdir(acted));
    emit page->ApplyWanted("q", "k", {});
    QCOMPARE(applied.count(), 3);
    QCOMPARE(applied.at(2),
             (QVariantList{"k", false, QStringLiteral("the steps ran on the part, and their results could not be written "
                                                      "to %1").arg(acted)}));
    QVERIFY(QDir().rmdir(acted));
    // A private folder taken away meanwhile is made anew.
    QVERIFY(QDir(window.assistSide().assistScratch->path()).removeRecursively());

    emit page->ApplyWanted("q", "k", {});
    QVERIFY(applied.wait(120000));
    QCOMPARE(applied.at(3), (QVariantList{"k", true, QString()}));
    QVERIFY(QFileInfo(window.assistSide().assistScratch->path()).isDir());
    const QList<QJsonObject> kept = AssistActedKept(folder.path());
    QCOMPARE(kept, (QList<QJsonObject>{QJsonObject{{"question", "q"}, {"results", QJsonArray{}}, {"of", "k"}}}));
  }

  void thePartFileDescribesThePartInHand() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    const QString path = window.projectLife().TheAssistPage()->PartFile();
    QCOMPARE(path, AssistScratchOf(window, "part"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject part = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(part.value("spec").toObject(), window.partInHand.spec);
    QCOMPARE(part.value("listed"), window.partInHand.subshapesAnswer.value("listed"));
    QCOMPARE(part.value("root").toString(), window.partInHand.folder);
    QVERIFY(part.value("listed").toArray().size() > 0);
  }

  // Both scratch files live in a folder of the window's own, for its owner alone, made
  // anew on every write; links planted at the names they once had in the shared
  // temporary folder are never followed, and the folder goes at quit.
  void scratchFilesArePrivate() {
    QTemporaryDir folder;
    QTemporaryDir planted;
    const QString target = QDir(planted.path()).filePath("target");
    {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    }
    QStringList oldNames;
    for (const char* name : {"part", "acted"}) {
      oldNames << QDir(QDir::tempPath())
                      .filePath(QStringLiteral("kesk-assist-%1-%2.json").arg(name).arg(QCoreApplication::applicationPid()));
      QFile::remove(oldNames.last());
      QVERIFY(QFile::link(target, oldNames.last()));
    }
    MainWindow window;
    QVERIFY(OpenAssistBlock(window, folder.path()));
    window.projectRoot = folder.path();
    const QString part = window.assistSide().WriteAssistPart();
    QVERIFY(!part.isEmpty());
    QVERIFY(window.assistSide().assistScratch);
    const QString scratch = window.assistSide().assistScratch->path();
    QCOMPARE(QFileInfo(part).absolutePath(), QFileInfo(scratch).absoluteFilePath());
    QCOMPARE(AssistSharedBits(scratch), QFileDevice::Permissions());
    QCOMPARE(AssistSharedBits(part), QFileDevice::Permissions());
    // Written again over a link that stands at its name: the link goes, not its target.
    QFile::remove(part);
    QVERIFY(QFile::link(target, part));
    QCOMPARE(window.assistSide().WriteAssistPart(), part);
    QVERIFY(!QFileInfo(part).isSymLink());
    QCOMPARE(AssistSharedBits(part), QFileDevice::Permissions());

    AssistPage* page = window.projectLife().TheAssistPage();
    QSignalSpy applied(page, &AssistPage::StepsLanded);
    emit page->ApplyWanted("q", "k", {});
    // The acted file is written before the engine is started, and read by it.
    const QString acted = AssistScratchOf(window, "acted");
    QVERIFY(QFileInfo(acted).isFile());
    QCOMPARE(AssistSharedBits(acted), QFileDevice::Permissions());
    QVERIFY(applied.wait(120000));
    QCOMPARE(applied.first(), (QVariantList{"k", true, QString()}));
    QCOMPARE(AssistRead(target), QByteArray("kept"));
    for (const QString& name : oldNames) QVERIFY(QFile::remove(name));

    QVERIFY(QMetaMethod::fromSignal(&QCoreApplication::aboutToQuit).invoke(qApp, Qt::DirectConnection));
    QVERIFY(!QFileInfo::exists(scratch));
    QVERIFY(!window.assistSide().assistScratch);
  }
};

KESK_GL_TEST(MainWindowAssistTest)
#include "MainWindowAssistTest.moc"
