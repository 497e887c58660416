#include "KeskTest.h"

#include "common/Preferences.h"
#include "engine/EngineSession.h"
#include "projectfiles/Project.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets the stand-in's behaviour for the sessions a test opens, and takes it back.
class SessionTestEnv {
 public:
  // Keeps the pointer and not the text, so the name must outlive this object; the tests pass
  // string literals.
  SessionTestEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  // Runs Drop() even if the test has already called it; unsetting a variable that is not set does
  // no harm.
  ~SessionTestEnv() { Drop(); }
  // Takes the value away now, for the sessions started from here on.
  void Drop() { qunsetenv(name); }
  // A copy's destructor would unset the variable while the first object still counted on it.
  SessionTestEnv(const SessionTestEnv&) = delete;
  SessionTestEnv& operator=(const SessionTestEnv&) = delete;

 private:
  const char* name;
};

// Makes an empty file, or empties one already there; the folder it goes in must exist. It aborts
// through qFatal because a QVERIFY in a helper returns only from the helper, and the test would
// run on without its file.
void TouchSessionFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
}

// Gone, or dead and waiting for its parent to reap it.
bool SessionGone(qint64 pid) {
  // Linux only: /proc has an entry for a pid as long as the process runs or waits to be reaped, so
  // a stat file that does not open counts as gone.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  // The process name stands in parentheses and may itself hold spaces or a ')', so the search goes
  // from the end. In "12 (a) b) Z 1" the last ')' is the one before " Z", and the state letter
  // sits two places after it. A line with no ')' counts as still running.
  const qsizetype close = line.lastIndexOf(')');
  return close >= 0 && line.mid(close + 2, 1) == "Z";
}

// A spec with a solid in it, compared whole, so a part that kept it can be told from a fresh one,
// whose spec is empty.
const QJsonObject kSessionSpec{{"name", "bracket"},
                               {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{10, 10, 10}}}}};

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot with the same name before the ending.
class MainWindowSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void NextPartNameSkipsItemsAndFiles_data() {
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QString>("expected");
    const QStringList none;
    QTest::newRow("nothing") << true << none << none << none << "Part1";
    QTest::newRow("item and step") << true << QStringList{"Part1"} << QStringList{"Part2.step"} << none << "Part3";
    // The whole double ending is taken off here: Part2.cadspec.json uses up the name Part2, so the
    // next free one is Part3.
    QTest::newRow("json and spec") << true << none << QStringList{"Part1.json", "Part2.cadspec.json"} << none
                                   << "Part3";
    QTest::newRow("other files do not count") << true << none << QStringList{"Part1.stl", "Part1"} << none
                                              << "Part1";
    // Part2.step does lie in the temporary folder, but the window is not told of that folder, so
    // only the item Part1 counts and Part2 is free.
    QTest::newRow("no folder: only items") << false << QStringList{"Part1"} << QStringList{"Part2.step"} << none
                                           << "Part2";
    // An empty part just begun has no file and no item, only its tab.
    QTest::newRow("open in a tab") << true << none << none << QStringList{"Part1", "Part2"} << "Part3";
  }
  // Starts no session: items and documents go straight into the window's lists, so the result
  // depends only on the four sources in the row.
  void NextPartNameSkipsItemsAndFiles() {
    QFETCH(bool, withFolder);
    QFETCH(QStringList, items);
    QFETCH(QStringList, files);
    QFETCH(QStringList, open);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    for (const QString& file : files) TouchSessionFile(folder.filePath(file));
    MainWindow window;
    if (withFolder) window.projectRoot = folder.path();
    for (const QString& name : items) {
      ProjectItem item;
      item.name = name;
      item.kind = QStringLiteral("part");
      // No such file is written, so in the "item and step" row Part1 is taken by the item alone.
      item.path = name + QStringLiteral(".step");
      window.project().workingSet.items.append(item);
    }
    for (const QString& name : open) {
      OpenDocument document;
      // The same kind that a parked part session's document carries in SecondPartParksTheFirst.
      document.kind = QStringLiteral("part on the kernel");
      document.name = name;
      document.title = name;
      window.docs().documents.append(document);
    }
    QCOMPARE(window.partSession().NextPartName(), expected);
  }

  void NewUntitledProjectMakesTheNextFreeFolder() {
    QTemporaryDir home;
    // Neither "deep" nor "Projects" exists yet, so the first call has to make the whole path. The
    // file written below relies on that.
    const QString projects = home.filePath("deep/Projects");
    Preferences::The()->SetProjectFolder(projects);
    MainWindow window;
    QString why;
    QCOMPARE(window.partSession().NewUntitledProject(why), projects + "/Untitled");
    QVERIFY(QFileInfo(projects + "/Untitled").isDir());
    // A file takes a name as much as a folder; there is never an "Untitled 1".
    TouchSessionFile(projects + "/Untitled 2");
    QCOMPARE(window.partSession().NewUntitledProject(why), projects + "/Untitled 3");
    // Nothing was put in place between these two calls, so moving on from 3 to 4 shows that the
    // call makes the folder and does not just pick a name.
    QCOMPARE(window.partSession().NewUntitledProject(why), projects + "/Untitled 4");
    QVERIFY(why.isEmpty());
    QVERIFY(!QFileInfo::exists(projects + "/Untitled 1"));
  }

  // A new part in a folder the window made, left with nothing in it, leaves no folder
  // behind once the window has gone; a folder that holds something, or that was there
  // before, stays as it is.
  void AnUntitledFolderLeftEmptyGoesWithTheWindow_data() {
    QTest::addColumn<bool>("written");   // a file put into the folder the window made
    QTest::addColumn<bool>("wasThere");  // an empty "Untitled" there before the window
    QTest::addColumn<QStringList>("left");
    QTest::newRow("nothing made") << false << false << QStringList{};
    QTest::newRow("a file written in it") << true << false << QStringList{"Untitled"};
    QTest::newRow("an empty folder there before") << false << true << QStringList{"Untitled"};
  }
  void AnUntitledFolderLeftEmptyGoesWithTheWindow() {
    QFETCH(bool, written);
    QFETCH(bool, wasThere);
    QFETCH(QStringList, left);
    QTemporaryDir home;
    const QString projects = home.filePath("Projects");
    QVERIFY(QDir().mkpath(projects));
    if (wasThere) QVERIFY(QDir(projects).mkdir("Untitled"));
    Preferences::The()->SetProjectFolder(projects);
    {
      MainWindow window;
      window.NewEmptyPart();
      // The session must be up before the block ends, so that the window's teardown is tried with
      // a running engine and not with one still starting.
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
      const QString made = window.projectRoot;
      // The folder must be a direct child of the projects folder, or the listing after the block
      // would not show whether it was left behind.
      QCOMPARE(QFileInfo(made).absolutePath(), projects);
      if (written) TouchSessionFile(QDir(made).filePath("notes.txt"));
    }
    // Read only after the block has destroyed the window, since the clean-up belongs to its going.
    // Files and folders are both listed, so a stray file would fail the comparison too.
    QCOMPARE(QDir(projects).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), left);
    // Preferences outlives this test, so it must not go on pointing into a temporary folder that
    // is about to be deleted.
    Preferences::The()->SetProjectFolder(QString());
  }

  // A folder cannot be made where a plain file has the name, so the call returns an empty path and
  // puts the reason, with the full path, into why.
  void NewUntitledProjectThatCannotBeMade() {
    QTemporaryDir home;
    // The projects folder's place is taken by a file.
    TouchSessionFile(home.filePath("Projects"));
    Preferences::The()->SetProjectFolder(home.filePath("Projects"));
    MainWindow window;
    QString why;
    QCOMPARE(window.partSession().NewUntitledProject(why), QString());
    QCOMPARE(why, QString("The projects folder %1 could not be made.").arg(home.filePath("Projects")));
  }

  // A second part parks the first session with its document; the new part starts fresh.
  void SecondPartParksTheFirst() {
    QTemporaryDir first;
    QTemporaryDir second;
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(first.path(), "alpha"));
    // A QPointer turns null when the session is deleted, so the later check can tell a parked
    // session from a destroyed one.
    QPointer<EngineSession> alpha = window.session;
    QVERIFY(alpha);
    QCOMPARE(alpha->folder, first.path());
    QTRY_VERIFY_WITH_TIMEOUT(!alpha->ready.isEmpty(), 60000);
    // Set by hand to values a fresh part does not have, so that both mistakes show: losing them
    // when alpha is parked, or leaking them into beta.
    window.partInHand.spec = kSessionSpec;
    window.partInHand.loadMs = 12;
    window.partInHand.historyOf = 3;
    window.lastMessage = "alpha said";

    QVERIFY(window.partSession().StartPartSessionIn(second.path(), "beta"));
    QVERIFY(window.session);
    QVERIFY(window.session != alpha);
    QVERIFY(alpha && alpha->alive);
    QCOMPARE(window.docs().documents.size(), 2);
    // A reference into the list, good only while no document is added or removed; the test opens
    // nothing after this.
    const OpenDocument& parked = window.docs().documents.first();
    QCOMPARE(parked.kind, QString("part on the kernel"));
    QCOMPARE(parked.sessionChild.data(), alpha.data());
    QCOMPARE(parked.partSession.name, QString("alpha"));
    QCOMPARE(parked.partSession.spec, kSessionSpec);
    QCOMPARE(parked.engineSaid, QString("alpha said"));

    QCOMPARE(window.partInHand.name, QString("beta"));
    QCOMPARE(window.partInHand.folder, second.path());
    QVERIFY(window.partInHand.spec.isEmpty());
    // -1 means not measured, which differs from a real 0 ms; the timing rows show it as N/A.
    QCOMPARE(window.partInHand.loadMs, -1.0);
    QCOMPARE(window.partInHand.previewMs, -1.0);
    QCOMPARE(window.partInHand.subshapesMs, -1.0);
    QCOMPARE(window.partInHand.historyOf, 0);
    QVERIFY(window.lastMessage.isEmpty());
    // Addresses are compared, not contents: the caller must get the very part that the document or
    // the window holds, so that changes to it reach the right one.
    QVERIFY(window.partSession().PartHeldBy(alpha) == &window.docs().documents.first().partSession);
    QVERIFY(window.partSession().PartHeldBy(window.session) == &window.partInHand);
  }

  // The end of a parked session is its document's; the end of the front one is the window's.
  void EndWhileParkedAndInFront() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    QPointer<EngineSession> alpha = window.session;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "beta"));
    window.lastMessage = "beta working";
    // End is called directly, so no engine has to fail. The checks follow without a wait, so the
    // message must be routed before End returns.
    alpha->End("alpha went away", false);
    QCOMPARE(window.docs().documents.first().engineSaid, QString("alpha went away"));
    QCOMPARE(window.lastMessage, QString("beta working"));

    window.session->End("beta went away", false);
    QCOMPARE(window.lastMessage, QString("beta went away"));
    QVERIFY(window.voice().infoLine);
    QCOMPARE(window.voice().infoLine->toolTip(), QString("beta went away"));
    // The end of the session does not take the part away: beta stays in hand with its name.
    QCOMPARE(window.partInHand.name, QString("beta"));
  }

  // A refused document tab changes nothing.
  void RefusedTabLeavesThePartAlone() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    QPointer<EngineSession> alpha = window.session;
    // A busy front document refuses to be left, which makes the second start fail. The refusal has
    // to come before the window touches its session or part, as the checks below hold both to
    // their old values.
    window.docs().DocumentBusy(window.docs().DocumentInFront()->id, true, "a run");
    window.partInHand.spec = kSessionSpec;
    QVERIFY(!window.partSession().StartPartSessionIn(folder.path(), "beta"));
    QCOMPARE(window.session.data(), alpha.data());
    QCOMPARE(window.partInHand.name, QString("alpha"));
    QCOMPARE(window.partInHand.spec, kSessionSpec);
    QCOMPARE(window.docs().documents.size(), 1);
    // Null here means alpha was not parked: the window still holds the session itself.
    QVERIFY(window.docs().documents.first().sessionChild.isNull());
  }

  // Closing answers what waits with the window's sentence and runs no handler.
  void CloseDoorAnswersWhatWaits() {
    QTemporaryDir folder;
    // Holds back the engine's ready for three seconds, so the question below is still waiting when
    // the session is closed.
    SessionTestEnv slow("KESK_STANDIN_READY_MS", "3000");
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    QPointer<EngineSession> alpha = window.session;
    QString answered;
    alpha->Ask(QJsonObject{{"op", "part.spec"}}, [&](const EngineSession::Answer& answer) { answered = answer.reason; });
    window.lastMessage = "kept";
    window.partSession().StopPartSession();
    // The window lets go of the session at once, but the object is deleted later through the event
    // loop, which is why alpha's check at the end waits.
    QVERIFY(!window.session);
    QCOMPARE(answered, QString("this window closed the session while it was being asked"));
    QCOMPARE(window.lastMessage, QString("kept"));
    QTRY_VERIFY(!alpha);
  }

  // Two refusals with their own sentences: no session at all, then a session whose kernel is not
  // ready yet. The delay keeps the second case from turning into a real kill.
  void KillKernelRefusals() {
    MainWindow window;
    QString why;
    QVERIFY(!window.partSession().KillKernel(why));
    QCOMPARE(why, QString("No part open."));

    QTemporaryDir folder;
    SessionTestEnv slow("KESK_STANDIN_READY_MS", "3000");
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    QVERIFY(!window.partSession().KillKernel(why));
    QCOMPARE(why, QString("Geometry service not running."));
  }

  void KillKernelEndsTheSession() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    // The kernel's pid is asked for only after ready has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!window.session->ready.isEmpty(), 60000);
    const qint64 kernel = window.session->KernelPid();
    // Without this the test could pass for nothing: /proc/0/stat does not exist, so SessionGone(0)
    // is true at once.
    QVERIFY(kernel > 1);
    QString why;
    QVERIFY2(window.partSession().KillKernel(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(SessionGone(kernel), 60000);
  }

  // The idle revive reloads the part of the document that holds the session, and says
  // so once the engine answered it.
  void IdleReviveReloadsTheHoldersPart() {
    QTemporaryDir folder;
    // Long enough that the revived kernel takes its reload before it idles again, even
    // in a slow build on a loaded machine.
    SessionTestEnv idle("KESK_STANDIN_IDLE_MS", "3000");
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    QPointer<EngineSession> alpha = window.session;
    window.partInHand.spec = kSessionSpec;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "beta"));
    // Beta gets a spec of its own, so reloading the front part in place of alpha's would show in
    // the held request below.
    window.partInHand.spec = QJsonObject{{"name", "beta"}};
    QTRY_VERIFY_WITH_TIMEOUT(alpha->idleStopped, 60000);
    idle.Drop();

    bool answered = false;
    alpha->Ask(QJsonObject{{"op", "part.spec"}}, [&](const EngineSession::Answer&) { answered = true; });
    // Asking a stopped session queues two requests: the reload first, then the question. The other
    // way round, the question would reach a kernel with no part in it.
    QCOMPARE(alpha->held.size(), 2);
    QCOMPARE(alpha->held[0].first, (QJsonObject{{"op", "part.load"}, {"spec", kSessionSpec}}));
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    // Alpha's reload is reported by name even though beta is the part in front.
    QCOMPARE(window.lastMessage, QString("alpha reloaded"));
  }

  void IdleReviveOfAnEmptyPartSaysNothing() {
    QTemporaryDir folder;
    SessionTestEnv idle("KESK_STANDIN_IDLE_MS", "300");
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    // Set before the idle stop, so the last check covers the stop as well as the revive: neither
    // may say anything.
    window.lastMessage = "before";
    QTRY_VERIFY_WITH_TIMEOUT(window.session->idleStopped, 60000);
    // The revived kernel keeps its usual idle time: one let go again before it took the
    // request would end the session and say so.
    idle.Drop();
    bool answered = false;
    window.session->Ask(QJsonObject{{"op", "part.spec"}}, [&](const EngineSession::Answer&) { answered = true; });
    // Only the question is held: the part has no spec, so there is nothing to load before it.
    // Compare the two held in IdleReviveReloadsTheHoldersPart.
    QCOMPARE(window.session->held.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    QCOMPARE(window.lastMessage, QString("before"));
  }

  // Follows one window through four states: no project refuses, a project starts a session, a live
  // session is used again, and an ended one refuses with the reason it ended.
  void SessionForNewBody() {
    MainWindow window;
    QString why;
    QVERIFY(!window.partSession().SessionForNewBody(why));
    QCOMPARE(why, QString("No project open. Use File > Open Project."));

    QTemporaryDir folder;
    window.projectRoot = folder.path();
    // The earlier refusal is still in why, and would hide what the next calls write there.
    why.clear();
    QVERIFY(window.partSession().SessionForNewBody(why));
    QVERIFY(window.session && window.session->alive);
    QCOMPARE(window.partInHand.name, QString("part"));
    QCOMPARE(window.partInHand.folder, folder.path());
    QCOMPARE(window.lastMessage, QString("part: no features yet"));
    QPointer<EngineSession> first = window.session;
    QVERIFY(window.partSession().SessionForNewBody(why));
    QCOMPARE(window.session.data(), first.data());

    // An ended session is said, and no new one is started.
    first->End("the engine stopped", false);
    QVERIFY(!window.partSession().SessionForNewBody(why));
    QCOMPARE(why, QString("the engine stopped"));
    QCOMPARE(window.session.data(), first.data());
  }

  void HandSessionForAFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named") << "sub/bracket.cadspec.json" << "Bracket A" << "Bracket A";
    // Only the last ending is dropped here, so ".cadspec" stays in the name, unlike in
    // NextPartName, where Part2.cadspec.json counts as Part2.
    QTest::newRow("after the file") << "sub/bracket.cadspec.json" << "" << "bracket.cadspec";
    QTest::newRow("step") << "sub/plate.step" << "" << "plate";
  }
  void HandSessionForAFile() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    // Only the folder is made, not the file: the session starts from the path alone, and runs in
    // the file's own folder.
    QVERIFY(QDir(folder.path()).mkpath("sub"));
    MainWindow window;
    QVERIFY(window.partSession().BeginHandSession(QFileInfo(folder.filePath(file)), name));
    QCOMPARE(window.partInHand.name, expected);
    QCOMPARE(window.partInHand.folder, folder.filePath("sub"));
    QCOMPARE(window.partInHand.specFile, folder.filePath(file));
    QCOMPARE(window.session->folder, folder.filePath("sub"));
    QCOMPARE(window.lastMessage, "Opening " + QFileInfo(file).fileName());
  }

  void EmptySessionNamesThePartAfterTheProject() {
    QTemporaryDir folder;
    TouchSessionFile(folder.filePath("Part1.step"));
    MainWindow window;
    window.projectRoot = folder.path();
    // An empty name asks for the next free one. Part1.step is in the project folder, so the part
    // becomes Part2.
    window.partSession().OpenEmptySession(folder.path(), QString());
    QCOMPARE(window.partInHand.name, QString("Part2"));
    QCOMPARE(window.session->folder, folder.path());
    QCOMPARE(window.lastMessage, QString("Part2: no features yet"));
  }

  // A part opened again with only its saved sketches says it holds them, as its tree
  // shows them under it.
  void AnEmptyPartSaysTheSketchesItHolds_data() {
    QTest::addColumn<QStringList>("sketches");
    QTest::addColumn<QString>("said");
    QTest::newRow("none") << QStringList{} << "Part2: no features yet";
    QTest::newRow("one") << QStringList{"Sketch1.sketch.json"} << "Part2: no solid yet; it holds Sketch1";
    // The names lose ".sketch.json" and are joined with commas, with "and" before the last one.
    QTest::newRow("three") << QStringList{"Sketch1.sketch.json", "Sketch2.sketch.json", "Slot.sketch.json"}
                           << "Part2: no solid yet; it holds Sketch1, Sketch2 and Slot";
  }
  void AnEmptyPartSaysTheSketchesItHolds() {
    QFETCH(QStringList, sketches);
    QFETCH(QString, said);
    QTemporaryDir folder;
    MainWindow window;
    window.projectRoot = folder.path();
    // The spec file and the sketches are not on disk, so the sentence comes from the names passed
    // in.
    window.partSession().OpenEmptySessionOf(folder.path(), "Part2", folder.filePath("Part2.cadspec.json"), sketches);
    QCOMPARE(window.lastMessage, said);
  }
};

KESK_TEST(MainWindowSessionTest)
#include "MainWindowSessionTest.moc"
