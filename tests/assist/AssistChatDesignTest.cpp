/*
 * Follows a design through the chat panel: StartDesign makes the folder and the messages, an
 * engine verb runs, its status is drawn on the design's message, Approve or SendBack starts the
 * next verb, and BuildWanted hands the finished part to the window. Some tests run the engine that
 * UseTheStandIn sets up, steer it through environment variables and wait for its replies. The
 * others build the panel without an engine, set designStatus or the flags by hand and call the
 * same methods directly. Where command lines matter, the run log is started before the verbs and
 * stopped before RunsOf reads it.
 */
#include "AssistChatTestKit.h"

#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"
#include "common/Sentences.h"

#include <QDateTime>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace AssistChatTestKit;

namespace {

// QFileInfo::fileName gives the last part of the path, so the folder must come without a trailing
// slash, which would give an empty name.
QString DesignFolderName(const QString& dir) { return QFileInfo(dir).fileName(); }

}  // namespace

// Engine replies arrive through the event loop, so tests that start verbs wait with the QTRY
// macros. Tests without an engine can compare as soon as a call returns.
class AssistChatDesignTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { NoEngine(); }
  // QtTest runs this after a failed test too, so the block set by aBlockedDesignSaysWhy cannot
  // reach the tests that follow.
  void cleanup() { qunsetenv("KESK_STANDIN_DESIGN_BLOCK"); }

  // The slug is lower case, turns each run of other characters into one "-", and stops at five
  // words or forty characters, whichever comes first. "Make a 40 mm Bracket, with 2 holes!" stops
  // after "bracket", its fifth word.
  void theFolderIsNamedFromTheRequest_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("slug");
    QTest::newRow("words") << "Make a 40 mm Bracket, with 2 holes!" << "make-a-40-mm-bracket";
    // An empty slug is allowed. The folder is then named with a bare "-" in front of the time,
    // which is why the verbs need its full path.
    QTest::newRow("no letters") << "!!! ???" << "";
    // The accented letter and the space after it make one run, so a single "-" stands between
    // "caf" and "stand".
    QTest::newRow("accents separate") << "Café stand" << "caf-stand";
    QTest::newRow("five words") << "one two three four five six" << "one-two-three-four-five";
    // Three words of 12 letters and their three hyphens take 39 characters, which leaves one
    // letter of the fourth word. The request has just five words, so the length alone decides the
    // cut.
    QTest::newRow("cut at forty") << "abcdefghijkl mnopqrstuvwx yzabcdefghij klmnopqrst uvw"
                                  << "abcdefghijkl-mnopqrstuvwx-yzabcdefghij-k";
    // The first word has 39 letters, so the fortieth character is the hyphen. It is kept, and the
    // folder name then has two hyphens before the time.
    QTest::newRow("cut ends in -") << "abcdefghijklmnopqrstuvwxyzabcdefghijklm nop"
                                   << "abcdefghijklmnopqrstuvwxyzabcdefghijklm-";
  }
  void theFolderIsNamedFromTheRequest() {
    QFETCH(QString, request);
    QFETCH(QString, slug);
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    // The clock is read on both sides of the call, so the time in the folder's name can be checked
    // without knowing it beforehand.
    const QDateTime before = QDateTime::currentDateTime();
    chat.StartDesign(request);
    const QDateTime after = QDateTime::currentDateTime();
    const QString name = DesignFolderName(chat.designDir);
    QVERIFY2(name.startsWith(slug + QLatin1Char('-')), qPrintable(name));
    QVERIFY(slug.size() <= 40);
    // The start time, to the second, as "yyyyMMdd-HHmmss".
    const QString time = name.mid(slug.size() + 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}$")).match(time).hasMatch(), qPrintable(name));
    const QDateTime started = QDateTime::fromString(time, QStringLiteral("yyyyMMdd-HHmmss"));
    QVERIFY(started.isValid());
    // secsTo drops parts of a second, which the folder's time does not hold. If the clock read
    // 12:00:00.700 before the call and the folder says 12:00:00, the difference counts as 0 and
    // passes.
    QVERIFY(started.secsTo(before) <= 0 && started.secsTo(after) >= 0);
    QCOMPARE(QFileInfo(chat.designDir).absolutePath(), QDir(project.path()).filePath(QStringLiteral("designs")));
    QVERIFY(QFileInfo(chat.designDir).isDir());
    QCOMPARE(chat.designBrief, request);
    // A start adds two messages, the request and the design's own message below it. SendBack adds
    // two more in the same way.
    QCOMPARE(chat.messages.size(), 2);
  }

  void wordsThatLookLikeAnOptionAreNotHandedOver() {
    SlmTestKit::UseTheStandIn();
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    // The autonomy setting arrives after the panel is built. Waiting for it lets that reply land
    // before the run log starts.
    QTRY_COMPARE(chat.autonomy, QStringLiteral("checkin"));
    StartRunLog();
    // The refusal must come before anything is made: no message, no folder and no run may be left
    // behind.
    chat.StartDesign(QStringLiteral("--project /elsewhere make a new part"));
    QCOMPARE(chat.Said(), QStringLiteral("--project /elsewhere make a new part was not handed to the engine: it begins "
                                         "with \"-\", so the engine would read it as an option"));
    QVERIFY(chat.messages.isEmpty());
    QVERIFY(chat.designDir.isEmpty());
    QVERIFY(!chat.designRunning);

    // A change sent back is held to the same rule.
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY(chat.designMessage->sendBack->isVisibleTo(chat.designMessage));
    // The children are waited out first, so that the zero count after the click shows that the
    // refused change started none.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    const qsizetype messages = chat.messages.size();
    chat.SetDraft(QStringLiteral("-x"));
    chat.designMessage->sendBack->click();
    QCOMPARE(chat.Said(), QStringLiteral("-x was not handed to the engine: it begins with \"-\", so the engine would "
                                         "read it as an option"));
    QVERIFY(!chat.designRunning);
    QCOMPARE(chat.messages.size(), messages);
    QCOMPARE(Engine::ChildrenHeld(), 0);
    StopRunLog();
    // The log covers both refusals. There is no send-back, and the single start belongs to "Make a
    // bracket", so the request that began with "--project" never reached the engine.
    QCOMPARE(RunsOf({QStringLiteral("design"), QStringLiteral("send-back")}), QList<QStringList>());
    QCOMPARE(RunsOf({QStringLiteral("design"), QStringLiteral("start")}).size(), 1);
  }

  // The flow cannot leave the panel busy when no verb can run.
  void withoutAnEngineTheFlowEndsAtOnce_data() {
    QTest::addColumn<bool>("usesEngine");
    QTest::addColumn<QString>("refusal");
    // A panel built without the engine ends the flow with no sentence, which is what lets other
    // tests here set the state by hand after StartDesign.
    QTest::newRow("a panel without the engine") << false << "";
    // This panel wants the engine, but init has called NoEngine, so it finds no command line and
    // has to say so on the message.
    QTest::newRow("no command line") << true << "The Kesk command line is missing. Reinstall Kesk.";
  }
  void withoutAnEngineTheFlowEndsAtOnce() {
    QFETCH(bool, usesEngine);
    QFETCH(QString, refusal);
    QTemporaryDir project;
    AssistChat chat(nullptr, usesEngine);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QVERIFY(chat.designMessage);
    // From here on each thing a running design changes is checked: the flag, both timers, the
    // elapsed time, Stop in the place of Send, and the disabled buttons. One left behind would
    // block the panel with no verb to end it.
    QVERIFY(!chat.designRunning);
    QVERIFY(!chat.designTimer->isActive());
    QVERIFY(!chat.statusTimer->isActive());
    QVERIFY(chat.elapsedMs >= 0);
    QVERIFY(chat.sendButton->isVisibleTo(&chat));
    QVERIFY(!chat.stopButton->isVisibleTo(&chat));
    QVERIFY(chat.newButton->isEnabled());
    QVERIFY(chat.attachButton->isEnabled());
    QVERIFY(chat.designMessage->copy->isEnabled());
    QCOMPARE(chat.designMessage->refused->text(), refusal);
    QCOMPARE(chat.designMessage->refused->isVisibleTo(chat.designMessage), !refusal.isEmpty());
  }

  void withoutAProjectNothingStarts() {
    AssistChat chat(nullptr, false);
    // The chat has read no project, so the refusal is said on the panel. There is no design
    // message yet that could carry it.
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QCOMPARE(chat.Said(), QStringLiteral("No project is open. Start or open a project to design a part in it."));
    QVERIFY(chat.messages.isEmpty());
    QVERIFY(chat.designDir.isEmpty());
  }

  void aFolderThatCannotBeMadeIsSaidOnTheMessage() {
    QTemporaryDir project;
    // A plain file takes the name of the folder that would hold the designs, so making the
    // design's folder fails.
    Write(project.filePath(QStringLiteral("designs")), "a file in the way");
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QVERIFY(chat.designMessage);
    // The folder path is set before the folder is made, so the sentence can name it. It is given
    // in full here, unlike the paths within the project in other messages.
    QCOMPARE(chat.designMessage->refused->text(),
             QStringLiteral("The folder %1 could not be made, so the design was not started.").arg(chat.designDir));
    QVERIFY(chat.designMessage->copy->isEnabled());
    QVERIFY(!chat.designRunning);
  }

  void aDesignIsApprovedAndHandedToTheWindow() {
    SlmTestKit::UseTheStandIn();
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    // The spy is connected before the start, so an early signal would be counted as well.
    QSignalSpy build(&chat, &AssistChat::BuildWanted);
    chat.StartDesign(QStringLiteral("Make a bracket with two holes"));
    QVERIFY(chat.designRunning);
    QTRY_VERIFY(!chat.designRunning);
    // designRunning turns false when the verb ends, but the last status comes from a separate
    // child, so it is waited for on its own.
    QTRY_COMPARE(chat.designStatus.status, QStringLiteral("awaiting"));
    QTRY_VERIFY(chat.designMessage->approve->isVisibleTo(chat.designMessage));
    const QString relative = QDir(project.path()).relativeFilePath(chat.designDir);
    QCOMPARE(chat.designMessage->text->Shown(),
             QStringLiteral("The brief is ready for your review in `%1/brief.md`. **Approve** to go on, or type what "
                            "to change and press **Send Back**.")
                 .arg(relative));
    QCOMPARE(chat.answeredModel, QStringLiteral("standin/small"));
    // A step row is three fields split by tabs: the name, the state and a detail. The detail is
    // empty here, so the row ends in a tab, and NoteBuilt fills it with "Pad1" further down.
    QCOMPARE(chat.designMessage->stepLines, QStringList{QStringLiteral("Brief\tWaiting for your approval\t")});
    QVERIFY(chat.designMessage->stepsToggle->isChecked());

    // Send Back with nothing typed runs nothing.
    chat.designMessage->sendBack->click();
    QCOMPARE(chat.Said(), QStringLiteral("Type what to change in the input, then press Send Back."));
    QVERIFY(!chat.designRunning);

    chat.designMessage->approve->click();
    QVERIFY(chat.designRunning);
    // A second press while the verb runs does nothing more.
    chat.Approve();
    QTRY_COMPARE(build.count(), 1);
    const QString records = QDir(chat.designDir).filePath(QStringLiteral("design/records"));
    // BuildWanted carries the request, the path of the part's record and the path of a study's
    // record, in that order. The third is empty because this design has no study record to hand
    // over.
    QCOMPARE(build.at(0).at(0).toString(), QStringLiteral("Make a bracket with two holes"));
    QCOMPARE(build.at(0).at(1).toString(), QDir(records).filePath(QStringLiteral("bracket.json")));
    QCOMPARE(build.at(0).at(2).toString(), QString());
    QVERIFY(chat.designBuilding);
    QCOMPARE(chat.designMessage->text->Shown(), QStringLiteral("Building **bracket** in the window."));
    QCOMPARE(chat.designMessage->stepLines.last(), QStringLiteral("Checked\t1 of 2 requirements proven\t"));
    // The verb has ended, but the part is still being built in the window, so nothing new may be
    // sent.
    QVERIFY(!chat.sendButton->isEnabled());

    // While a part is built, each event becomes a step row on the design's message.
    chat.NoteBuilt(QStringLiteral("Pad"), QStringLiteral("Pad 10 mm"), QStringLiteral("Pad1"));
    QVERIFY(chat.designMessage->stepLines.contains(QStringLiteral("Pad\tPad 10 mm\tPad1")));
    // The arguments are the success, the reason of a failure and the closing text. On success the
    // closing text replaces "Building".
    chat.BuildFinished(true, QString(), QStringLiteral("Built the bracket."));
    QVERIFY(!chat.designBuilding);
    QCOMPARE(chat.designMessage->text->Shown(), QStringLiteral("Built the bracket."));
    QVERIFY(chat.designMessage->copy->isEnabled());
    QVERIFY(chat.designMessage->retry->isVisibleTo(chat.designMessage));
    QVERIFY(chat.elapsedMs >= 0);
  }

  void aBlockedDesignSaysWhy() {
    SlmTestKit::UseTheStandIn();
    // A child process takes its environment when it starts, so this is set before the first verb.
    // The design still reaches the approval, and the block shows after Approve.
    qputenv("KESK_STANDIN_DESIGN_BLOCK", "The brief asks for two materials.");
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY(chat.designMessage->approve->isVisibleTo(chat.designMessage));
    chat.Approve();
    QTRY_COMPARE(chat.designMessage->refused->text(), QStringLiteral("The brief asks for two materials."));
    QVERIFY(!chat.designRunning);
    // A blocked design waits for no decision, so the row with Approve and Send Back has to go.
    QVERIFY(!chat.designMessage->decideRow->isVisibleTo(chat.designMessage));
  }

  void aPartNamedOutsideTheRecordsIsNotHandedOver() {
    SlmTestKit::UseTheStandIn();
    // Joined to the design's design/records folder, this name would climb three levels and end in
    // the project's designs folder, outside the design's own. The panel has to refuse it before it
    // emits BuildWanted.
    KeskTest::Env part("KESK_STANDIN_DESIGN_PART", "../../../outside");
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    QSignalSpy build(&chat, &AssistChat::BuildWanted);
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY(chat.designMessage->approve->isVisibleTo(chat.designMessage));
    chat.Approve();
    QTRY_VERIFY(chat.designMessage->refused->isVisibleTo(chat.designMessage));
    QCOMPARE(chat.designMessage->refused->text(),
             QStringLiteral("The design named its part ../../../outside, which is not a plain file name, so nothing was "
                            "built in the window. Its documents are in %1.")
                 .arg(QDir(project.path()).relativeFilePath(chat.designDir)));
    QCOMPARE(build.count(), 0);
    QVERIFY(!chat.designBuilding);
  }

  void sendBackCarriesTheChangeAndThePhase() {
    SlmTestKit::UseTheStandIn();
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY(chat.designMessage->sendBack->isVisibleTo(chat.designMessage));
    // Kept to show that a change gets a message of its own and the earlier one is not written
    // over.
    ChatMessage* first = chat.designMessage;
    chat.SetDraft(QStringLiteral("  Use aluminium  "));
    chat.SendBack();
    // The draft is cleared once the change has been taken.
    QCOMPARE(chat.Draft(), QString());
    QCOMPARE(chat.messages.size(), 4);
    QVERIFY(chat.designMessage != first);
    QTRY_VERIFY(!chat.designRunning);
    // The engine keeps the changes it was given in this file, so the check covers what reached it
    // and not only what the panel shows. The spaces around the typed text are gone by then.
    QFile kept(QDir(chat.designDir).filePath(QStringLiteral(".standin-design.json")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(kept.readAll()).object().value(QStringLiteral("changes")).toArray(),
             QJsonArray{QStringLiteral("Use aluminium")});
  }

  void buildEventsWithoutABuildAreSaid() {
    AssistChat chat(nullptr, false);
    // No design has started, so there is no message to add a step row to. The event is said on the
    // panel instead, without the third argument.
    chat.NoteBuilt(QStringLiteral("Pad"), QStringLiteral("Pad 10 mm"), QStringLiteral("Pad1"));
    QCOMPARE(chat.Said(), QStringLiteral("Pad: Pad 10 mm"));
  }

  void aFailedBuildKeepsTheTextWhenNothingIsSaid() {
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    // Set by hand, because a panel without an engine never reaches the build by itself.
    chat.designBuilding = true;
    // With neither a reason nor a closing text there is nothing to show, so the message keeps its
    // last text instead of turning blank.
    chat.BuildFinished(false, QString(), QString());
    QCOMPARE(chat.designMessage->text->Shown(), QStringLiteral("*Starting the design*"));
    QVERIFY(!chat.designMessage->refused->isVisibleTo(chat.designMessage));
    // BuildFinished clears the flag, so the second case has to set it again.
    chat.designBuilding = true;
    // Here a reason is given, so it takes the place of the text on the message.
    chat.BuildFinished(false, QStringLiteral("The spec holds no feature."), QString());
    QCOMPARE(chat.designMessage->refused->text(), QStringLiteral("The spec holds no feature."));
    QVERIFY(!chat.designMessage->text->isVisibleTo(chat.designMessage));
  }

  // Every verb gets the design's folder as a full path after "--project", even when the
  // folder's own name begins with "-"; send-back names the awaited phase from 0 up.
  void theVerbsGetTheFullFolderAndTheAwaitedPhase_data() {
    QTest::addColumn<int>("phase");
    QTest::addColumn<QStringList>("more");
    // Phase 0 is a real phase and -1 means that none is awaited. A test for "greater than 0" would
    // lose the first row's "--phase 0".
    QTest::newRow("phase 0") << 0 << QStringList{"--phase", "0"};
    QTest::newRow("no phase") << -1 << QStringList();
  }
  void theVerbsGetTheFullFolderAndTheAwaitedPhase() {
    QFETCH(int, phase);
    QFETCH(QStringList, more);
    SlmTestKit::UseTheStandIn();
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    ChatRules::Privacy any;
    any.mode = QStringLiteral("any");
    chat.SetPrivacy(any);
    // The panel's "together" reaches the engine as "--autonomy every", as the start command below
    // shows.
    chat.ShowAutonomy(QStringLiteral("together"), QString());
    StartRunLog();
    // A request without letters gives an empty slug, so the folder's name begins with "-". Only a
    // full path keeps the engine from reading it as an option.
    chat.StartDesign(QStringLiteral("?!"));
    QVERIFY(QDir::isAbsolutePath(chat.designDir));
    QVERIFY2(DesignFolderName(chat.designDir).startsWith(QLatin1Char('-')), qPrintable(chat.designDir));
    QTRY_VERIFY(chat.designMessage->sendBack->isVisibleTo(chat.designMessage));
    // Written over after the engine's own status has come. No events run before SendBack, so a
    // late status cannot put the old phase back.
    chat.designStatus.awaitingPhase = phase;
    chat.SetDraft(QStringLiteral("Thicker"));
    chat.SendBack();
    QTRY_VERIFY(!chat.designRunning);
    // Children still running could add to the log, so all of them are waited out before it is
    // stopped and read.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    StopRunLog();
    QCOMPARE(RunsOf({QStringLiteral("design"), QStringLiteral("start")}),
             (QList<QStringList>{{"design", "start", "?!", "--project", chat.designDir, "--autonomy", "every",
                                  "--privacy", "any"}}));
    // The awaited phase goes last and only when there is one. With phase 0 the command ends in
    // "--phase 0", and with -1 it ends at the folder.
    QCOMPARE(RunsOf({QStringLiteral("design"), QStringLiteral("send-back")}),
             (QList<QStringList>{QStringList{"design", "send-back", "Thicker", "--project", chat.designDir} + more}));
    for (const QStringList& status : RunsOf({QStringLiteral("design"), QStringLiteral("status")}))
      QCOMPARE(status, (QStringList{"design", "status", "--project", chat.designDir, "--json"}));
  }

  // A design that prints line after line asks for its status again and again, but never
  // runs more than one status child at a time, and the panel ends on the newest status.
  void aChattyRunAsksOneStatusAtATimeAndEndsOnTheNewest() {
    SlmTestKit::UseTheStandIn();
    KeskTest::Env chatty("KESK_STANDIN_DESIGN_CHATTY", "100");
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    // Children started while the panel was being built would be counted in the peak, so they have
    // to end first.
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, 60000);
    StartRunLog();
    int most = 0;
    QTimer watch;
    // The timer fires while the QTRY macros run the event loop, about once a millisecond, and
    // keeps the highest count seen. The count is declared before the timer, so it outlives the
    // lambda that refers to it.
    connect(&watch, &QTimer::timeout, [&most] { most = std::max(most, Engine::ChildrenHeld()); });
    watch.start(1);
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY_WITH_TIMEOUT(!chat.designRunning, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, 60000);
    watch.stop();
    StopRunLog();
    // The design's own child, one status child, the one asked as the design's verb ends,
    // and one that has ended but is not yet collected; a status child a line would be
    // dozens at once.
    QVERIFY2(most <= 4, qPrintable(QString::number(most)));
    const int asked = int(RunsOf({QStringLiteral("design"), QStringLiteral("status")}).size());
    // A status for each of the 100 lines and one for the end would make 101. A lower count shows
    // that requests made while a child was running were merged.
    QVERIFY2(asked >= 2 && asked < 101, qPrintable(QString::number(asked)));
    // Merged requests must not lose the last one, or the panel would stay on "running" with no
    // Approve button.
    QCOMPARE(chat.designStatus.status, QStringLiteral("awaiting"));
    QVERIFY(chat.designMessage->text->Shown().startsWith(QLatin1String("The brief is ready for your review in")));
    QCOMPARE(chat.designMessage->stepLines, QStringList{QStringLiteral("Brief\tWaiting for your approval\t")});
    QVERIFY(chat.designMessage->approve->isVisibleTo(chat.designMessage));
  }

  void anOlderStatusArrivingLastIsDropped() {
    SlmTestKit::UseTheStandIn();
    KeskTest::Env hold("KESK_STANDIN_DESIGN_STATUS_HOLD", "chat-status.hold");
    // This file and its ".go" partner steer one status child. While the file exists the next
    // status is held back, and ".go" lets it finish.
    const QString held = QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("chat-status.hold"));
    // A ".go" left by an earlier run would release the held status at once, and the order under
    // test would never occur.
    QFile::remove(held + QStringLiteral(".go"));
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    QSignalSpy build(&chat, &AssistChat::BuildWanted);
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY(chat.designMessage->approve->isVisibleTo(chat.designMessage));

    // This status reads "awaiting" and is held back until the design is done.
    Write(held, "");
    chat.PollDesign();
    // The file disappears when the child has picked it up. Approving before that could hold back a
    // newer status instead of this one.
    QTRY_VERIFY(!QFile::exists(held));
    chat.Approve();
    // BuildWanted shows that the panel has already acted on "done", so the held answer is now the
    // older one.
    QTRY_COMPARE(build.count(), 1);
    QCOMPARE(chat.designStatus.status, QStringLiteral("done"));
    Write(held + QStringLiteral(".go"), "");
    // Once no child is left the late answer has come in, so the checks below see its effect, if it
    // had any.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QCOMPARE(chat.designStatus.status, QStringLiteral("done"));
    QVERIFY(chat.designBuilding);
    QCOMPARE(chat.designMessage->text->Shown(), QStringLiteral("Building **bracket** in the window."));
    QVERIFY(!chat.designMessage->stepLines.contains(QStringLiteral("Brief\tWaiting for your approval\t")));
    QFile::remove(held + QStringLiteral(".go"));
  }

  // What the message shows when a design verb ends, by how it ended.
  void theEndOfAVerbIsSaidOnTheMessage_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("refusal");  // %1: the design folder within the project
    // An unfinished status, shared by the rows whose sentence depends on how the verb ended and
    // not on what the design says.
    const QByteArray running = R"({"status": "running", "strip": []})";
    QTest::newRow("stopped by the window") << running << true << -1 << "" << "Stopped. What the design wrote so far is in %1.";
    // The status gives no reason for the block, so the engine's error output is shown in its
    // place.
    QTest::newRow("blocked without a sentence")
        << QByteArray(R"({"status": "blocked", "strip": []})") << false << 1 << "The engine gave up." << "The engine gave up.";
    // The verb exits 0, but its geometry run ended with code 1. The run's own code decides whether
    // there is a part to build.
    QTest::newRow("done without a part")
        << QByteArray(R"({"status": "done", "strip": [], "runs": [{"id": "geometry-plate", "code": 1}]})") << false << 0
        << ""
        << "The design finished and no part of it built, so nothing was built in the window. Its documents are in %1.";
    // With no error output the sentence is made from the exit code, 3 in this row.
    QTest::newRow("failed quietly") << running << false << 3 << "" << "the engine exited 3 and said nothing";
  }
  void theEndOfAVerbIsSaidOnTheMessage() {
    QFETCH(QByteArray, status);
    QFETCH(bool, stopped);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QString, refusal);
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    QSignalSpy build(&chat, &AssistChat::BuildWanted);
    chat.StartDesign(QStringLiteral("Make a bracket"));
    // The outcome is read from the stored status as well as from the reply, so it is set before
    // DesignStopped. This panel runs no engine that could replace it.
    chat.designStatus = ChatRules::ReadDesign(QJsonDocument::fromJson(status).object());
    EngineReply reply;
    reply.ran = !stopped;
    reply.stopped = stopped;
    reply.exitCode = exitCode;
    reply.err = err;
    chat.DesignStopped(reply);
    const QString folder = QDir(project.path()).relativeFilePath(chat.designDir);
    // The reason stands alone on the message, as a sentence.
    QCOMPARE(chat.designMessage->refused->text(),
             Sentences::StandingAlone(refusal.contains(QLatin1String("%1")) ? refusal.arg(folder) : refusal));
    QVERIFY(chat.designMessage->refused->isVisibleTo(chat.designMessage));
    QCOMPARE(build.count(), 0);
    QVERIFY(!chat.designBuilding);
    QVERIFY(chat.designMessage->copy->isEnabled());
    QVERIFY(chat.designMessage->retry->isVisibleTo(chat.designMessage));
    QVERIFY(!chat.designMessage->decideRow->isVisibleTo(chat.designMessage));
  }

  void theStudyRecordGoesOnlyWhenItIsThere_data() {
    QTest::addColumn<bool>("written");
    QTest::newRow("in the records") << true;
    // The stress run ended with code 0, but its record is missing. The part must still be built,
    // with an empty study path.
    QTest::newRow("not there") << false;
  }
  void theStudyRecordGoesOnlyWhenItIsThere() {
    QFETCH(bool, written);
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    QSignalSpy build(&chat, &AssistChat::BuildWanted);
    chat.StartDesign(QStringLiteral("Make a plate"));
    const QString records = QDir(chat.designDir).filePath(QStringLiteral("design/records"));
    if (written) Write(QDir(records).filePath(QStringLiteral("plate.stress.json")), "{}");
    // The part's name is what follows "geometry-" in the run's id, so "geometry-plate" gives
    // plate.json and plate.stress.json. Both runs carry code 0, which leaves the file on disk as
    // the only difference between the rows.
    chat.designStatus = ChatRules::ReadDesign(SlmTestKit::Json(R"({"status": "done", "strip": [],
      "runs": [{"id": "geometry-plate", "code": 0}, {"id": "stress-plate", "code": 0}]})"));
    EngineReply done;
    done.ran = true;
    done.exitCode = 0;
    chat.DesignStopped(done);
    QCOMPARE(build.count(), 1);
    QCOMPARE(build.at(0).at(0).toString(), QStringLiteral("Make a plate"));
    // This file is never written in the test, and its path is handed over all the same. Only the
    // study record is looked for on disk.
    QCOMPARE(build.at(0).at(1).toString(), QDir(records).filePath(QStringLiteral("plate.json")));
    QCOMPARE(build.at(0).at(2).toString(), written ? QDir(records).filePath(QStringLiteral("plate.stress.json")) : QString());
    QVERIFY(chat.designBuilding);
    QCOMPARE(chat.sendButton->toolTip(), QStringLiteral("A design is being worked on. Stop it or wait."));
  }

  // The message text, the answering model and the step rows as the status says.
  void theMessageFollowsTheStatus_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<bool>("building");
    QTest::addColumn<QString>("text");  // %1: the design folder within the project
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("steps");
    const QString answers = QStringLiteral(
        "The brief has open questions. **Approve** takes each default; type a change and press **Send Back** to "
        "answer differently.");
    // The list of open questions is added after a line break, so with none open the text still
    // ends in that break.
    QTest::newRow("answers, none open")
        << QByteArray(R"({"status": "awaiting", "awaiting": {"phase": 0, "kind": "answers"},
                          "strip": [{"n": 0, "name": "brief", "state": "awaiting"}]})")
        << false << answers + QStringLiteral("\n") << "" << QStringList{"Brief\tWaiting for your answers\t"};
    // A question that already has an answer is left out, so only q1 is listed, with the default
    // that Approve would take.
    QTest::newRow("answers, one open")
        << QByteArray(R"({"status": "awaiting", "awaiting": {"phase": 0, "kind": "answers"},
                          "questions": [{"id": "q1", "question": "How thick?", "default": "3 mm", "answer": ""},
                                        {"id": "q2", "question": "Answered", "default": "x", "answer": "y"}],
                          "strip": [{"n": 0, "name": "brief", "state": "awaiting"}]})")
        << false << answers + QStringLiteral("\n\n- q1  How thick?  (default: 3 mm)") << ""
        << QStringList{"Brief\tWaiting for your answers\t"};
    // The text names the awaited phase 2 and its file. The model comes from the last record in the
    // strip, so "b" wins over "a", and the phase marked "later" gets no row.
    QTest::newRow("the later of two phases, the last model")
        << QByteArray(R"({"status": "awaiting", "awaiting": {"phase": 2, "kind": "review"},
            "strip": [{"n": 1, "name": "brief", "file": "brief.md", "state": "current",
                       "record": {"by": {"provider": "ollama", "model": "a"}}},
                      {"n": 2, "name": "geometry", "file": "geometry.md", "state": "awaiting",
                       "record": {"by": {"provider": "openai", "model": "b"}}},
                      {"n": 3, "name": "drawing", "state": "later"}]})")
        << false
        << "The geometry is ready for your review in `%1/geometry.md`. **Approve** to go on, or type what to change "
           "and press **Send Back**."
        << "openai/b" << QStringList{"Brief\tRunning\t", "Geometry\tWaiting for your approval\t"};
    // A phase marked "current" is the one being worked on: it gives both the text and a row that
    // reads "Running".
    QTest::newRow("running")
        << QByteArray(R"({"status": "running", "strip": [{"n": 1, "name": "geometry", "state": "current"}]})") << false
        << "*Working on the geometry*" << "" << QStringList{"Geometry\tRunning\t"};
    // A finished design without a build has no text of its own, so the line StartDesign wrote
    // stays. Without trace rows there is no "Checked" row either.
    QTest::newRow("done leaves the text, no trace no check")
        << QByteArray(R"({"status": "done", "strip": [{"n": 1, "name": "brief", "state": "done"}]})") << false
        << "*Starting the design*" << "" << QStringList{"Brief\tDone\t"};
    // Only rows marked "proven" count towards the first number and all rows towards the second, so
    // two proven and one open give "2 of 3".
    QTest::newRow("done with a trace")
        << QByteArray(R"({"status": "done", "strip": [{"n": 1, "name": "brief", "state": "done"}],
                          "trace": {"rows": [{"status": "proven"}, {"status": "proven"}, {"status": "open"}]}})")
        << false << "*Starting the design*" << ""
        << QStringList{"Brief\tDone\t", "Checked\t2 of 3 requirements proven\t"};
    // The only requirement is proven already, but the count waits until the design is done,
    // because later phases may still change it.
    QTest::newRow("awaiting with a trace is not checked yet")
        << QByteArray(R"({"status": "awaiting", "awaiting": {"phase": 1, "kind": "review"},
                          "strip": [{"n": 1, "name": "brief", "file": "brief.md", "state": "awaiting"}],
                          "trace": {"rows": [{"status": "proven"}]}})")
        << false
        << "The brief is ready for your review in `%1/brief.md`. **Approve** to go on, or type what to change and "
           "press **Send Back**."
        << "" << QStringList{"Brief\tWaiting for your approval\t"};
    // A run named "build-plate" gives the part's name as "geometry-plate" does. The building flag
    // then decides the text, even though the status is "done".
    QTest::newRow("building with a trace")
        << QByteArray(R"({"status": "done", "strip": [], "runs": [{"id": "build-plate", "code": 0}],
                          "trace": {"rows": [{"status": "open"}]}})")
        << true << "Building **plate** in the window." << "" << QStringList{"Checked\t0 of 1 requirements proven\t"};
  }
  void theMessageFollowsTheStatus() {
    QFETCH(QByteArray, status);
    QFETCH(bool, building);
    QFETCH(QString, text);
    QFETCH(QString, model);
    QFETCH(QStringList, steps);
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a plate"));
    // DrawDesign works from the stored status and the building flag, so setting both is enough to
    // draw any stage without a verb.
    chat.designStatus = ChatRules::ReadDesign(QJsonDocument::fromJson(status).object());
    chat.designBuilding = building;
    chat.DrawDesign();
    QCOMPARE(chat.designMessage->text->Shown(), text.contains(QLatin1String("%1"))
                                                    ? text.arg(QDir(project.path()).relativeFilePath(chat.designDir))
                                                    : text);
    QCOMPARE(chat.answeredModel, model);
    QCOMPARE(chat.designMessage->stepLines, steps);
    QVERIFY(chat.designMessage->stepsToggle->isChecked());
  }

  // Approve and Send Back do nothing while a verb runs, while the part is built, or
  // when the engine waits for nothing.
  void theDecisionsWaitTheirTurn_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("building");
    QTest::addColumn<QString>("status");
    // In the first two rows the status allows a decision, so only the flag can hold it back. The
    // last row clears both flags and leaves it to the status.
    QTest::newRow("a verb runs") << true << false << "awaiting";
    QTest::newRow("the part is built") << false << true << "awaiting";
    QTest::newRow("nothing awaited") << false << false << "running";
  }
  void theDecisionsWaitTheirTurn() {
    QFETCH(bool, running);
    QFETCH(bool, building);
    QFETCH(QString, status);
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a plate"));
    chat.designStatus.status = status;
    chat.designRunning = running;
    chat.designBuilding = building;
    // A marker: a verb that started or finished would write its own time here, so the value must
    // come through both calls unchanged.
    chat.elapsedMs = 1234;
    chat.SetDraft(QStringLiteral("Thicker"));
    chat.Approve();
    chat.SendBack();
    QCOMPARE(chat.elapsedMs, qint64(1234));
    QCOMPARE(chat.messages.size(), 2);
    // SendBack has to return before it takes the draft, or the typed change would be lost without
    // being sent.
    QCOMPARE(chat.Draft(), QStringLiteral("Thicker"));
    QCOMPARE(chat.designRunning, running);
    QCOMPARE(chat.Said(), QString());
  }

  // Finishing twice on one message connects its buttons once: one press, one send-back.
  void aMessageFinishedTwiceSendsBackOnce() {
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a plate"));
    // Set by hand, so that DesignStopped finds a decision to wait for and shows the Send Back
    // button.
    chat.designStatus.status = QStringLiteral("awaiting");
    EngineReply done;
    done.ran = true;
    done.exitCode = 0;
    chat.DesignStopped(done);
    // The second call finds the buttons of the same message already connected. Connecting them
    // again would make one click run SendBack twice.
    chat.DesignStopped(done);
    QVERIFY(chat.designMessage->sendBack->isVisibleTo(chat.designMessage));
    chat.SetDraft(QStringLiteral("Thicker"));
    chat.designMessage->sendBack->click();
    // Two messages from the start and two from one send-back make 4. A second send-back would add
    // more or, finding the draft empty, say that a change has to be typed, which the last check
    // would catch.
    QCOMPARE(chat.messages.size(), 4);
    QCOMPARE(chat.messages.at(2)->text->Shown(), QStringLiteral("Thicker"));
    QCOMPARE(chat.Said(), QString());
  }
};

KESK_TEST(AssistChatDesignTest)
#include "AssistChatDesignTest.moc"
