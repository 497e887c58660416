#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "render/BlenderDoor.h"
#include "render/BlenderState.h"
#include "render/RenderServerPage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVector3D>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

QString ServerPageData(const QString& name) { return QDir(qEnvironmentVariable("KESK_HOME")).filePath(name); }

// The engine's configuration as the stand-in keeps it: one "key: value" line a setting.
void ServerPageHolds(const QStringList& lines) {
  // Opening a file for writing does not create its folder, so the folder has to be there first.
  QDir().mkpath(qEnvironmentVariable("KESK_HOME"));
  QFile file(ServerPageData("config.yaml"));
  // A failed QVERIFY returns from this helper only; the failure is recorded, but the calling test
  // goes on.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write((lines.join('\n') + '\n').toUtf8());
}

QString ServerPageConfig() {
  QFile file(ServerPageData("config.yaml"));
  // A missing file reads the same as an empty one, so a test can look at the configuration before
  // anything was saved.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The runs the stand-in logged, as their arguments and working folders.
QList<QJsonObject> ServerPageRuns() {
  QList<QJsonObject> runs;
  QFile file(ServerPageData("runs.jsonl"));
  // init() removes the log, so no file means no run so far; the empty list lets callers poll for
  // the first run.
  if (!file.open(QIODevice::ReadOnly)) return runs;
  // The log holds one JSON object a line, and the split leaves an empty piece after the last line
  // break, which is skipped.
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.trimmed().isEmpty()) runs << QJsonDocument::fromJson(line).object();
  return runs;
}

// Keeps the whole argument list of each "config set" call in log order, so a comparison checks the
// order of the saves as well as their content. mid() returns what there is when a run has fewer
// than two arguments.
QList<QStringList> ServerPageSets() {
  QList<QStringList> sets;
  for (const QJsonObject& run : ServerPageRuns()) {
    const QStringList args = run.value("args").toVariant().toStringList();
    if (args.mid(0, 2) == QStringList{"config", "set"}) sets << args;
  }
  return sets;
}

// The working folder of the first render in the log, or an empty string while none is logged.
// Tests poll it to learn that the render has started and where its files lie.
QString ServerPageRenderFolder() {
  for (const QJsonObject& run : ServerPageRuns())
    if (run.value("args").toArray().first().toString() == "render") return run.value("cwd").toString();
  return QString();
}

// The process group of pid, from /proc; 0 when it is gone.
qint64 ServerPageGroupOf(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  // The second field is the command name in parentheses, which may hold blanks and parentheses
  // itself, so the split starts past the last ')'. From "42 (a b) S 1 40" it gives S, 1, 40: the
  // state, the parent and the group.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  return fields.size() > 2 && fields[0] != "Z" ? fields[2].toLongLong() : 0;
}

// Whether any process of the group still runs (zombies count as ended).
bool ServerPageGroupAlive(qint64 group) {
  // A process that ends between the listing and the read gives group 0, so asking for group 0
  // could match it. The caller checks that its group is above 1 first.
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool number = false;
    // /proc also holds entries that are not processes, such as "self"; the flag tells them from a
    // pid, since a failed conversion gives 0.
    const qint64 pid = entry.toLongLong(&number);
    if (number && ServerPageGroupOf(pid) == group) return true;
  }
  return false;
}

// The value of a fact row: its last label, after the name cell.
QString ServerPageText(RenderServerPage* page, const char* row) {
  QWidget* found = page->findChild<QWidget*>(row);
  // A missing row comes back as a text that names it, so the comparison fails readably instead of
  // crashing on a null pointer.
  return found ? found->findChildren<QLabel*>().last()->text() : QString("no row %1").arg(row);
}

// Reads one pid a line. A file that is not there yet gives an empty list, so the size can be
// polled.
QList<qint64> ServerPagePids(const QString& path) {
  QList<qint64> pids;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly))
    for (const QByteArray& line : file.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) pids << line.trimmed().toLongLong();
  return pids;
}

// The page's readout with the test's answer, whose times vary, put as "-".
QString ServerPageSaidTimeless(RenderServerPage* page) {
  // The answer sits in the middle of the readout, so ^ and $ must match at line breaks. Only an
  // answer that starts with "reached" is replaced; any other text stays and is compared as it is.
  static const QRegularExpression answer("^answer: reached .*$", QRegularExpression::MultilineOption);
  return page->WhatItSays().replace(answer, "answer: -");
}

bool ServerPageDim(RenderServerPage* page, const char* row) {
  // Dimness is read from the grey in the label's style sheet. Unlike ServerPageText, this needs
  // the row to exist.
  return page->findChild<QWidget*>(row)->findChildren<QLabel*>().last()->styleSheet().contains("#8a8f98");
}

QString ServerPageLine(const QString& said, const QString& head) {
  for (const QString& line : said.split('\n'))
    if (line.startsWith(head)) return line;
  return QString();
}

}  // namespace

// Qt Test runs a slot once for each row that its _data twin adds, with init() and cleanup() around
// every row, so each row starts with a new page and no log or configuration.
class RenderServerPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window;
  // A folder without an engine in it; the "unplug" step makes it the program folder. It is deleted
  // along with the test object.
  QTemporaryDir nowhere;

  // A page in a window of its own, made once the shared state has read the engine.
  RenderServerPage* Made() {
    BlenderState::The()->Ask();
    window = std::make_unique<QWidget>();
    window->resize(520, 900);
    // The window is the parent and so owns the page; the returned pointer is good until window is
    // reset.
    auto* page = new RenderServerPage(window.get());
    // On failure QTRY_VERIFY does a plain return, which a function that returns a pointer cannot
    // compile, so a void lambda holds it. After a timeout the failure is recorded and the page is
    // still returned.
    [&] { QTRY_VERIFY(page->Settled()); }();
    return page;
  }

 private slots:
  void init() {
    // The stand-in plays Blender only when asked to, and these tests render on it.
    qputenv("KESK_STANDIN_BLENDER", "standin");
    // Set anew before each row, because cleanup() resets it and one step of NotesInEveryState
    // points it elsewhere.
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    qputenv("KESK_STANDIN_RUN_LOG", "runs.jsonl");
    QFile::remove(ServerPageData("runs.jsonl"));
    QFile::remove(ServerPageData("config.yaml"));
  }
  void cleanup() {
    // The page goes first, so by the time StopAll ends the remaining runs there is no page left to
    // react to their end.
    window.reset();
    Engine::StopAll();
    qunsetenv("KESK_STANDIN_RUN_LOG");
    Engine::Internal::SetProgramFolder(QString());
  }

  // held is the configuration on disk, typed is a list of "box=value", device is the text the
  // device box then shows, changes is a list of "key=value", and kept is a text the configuration
  // must contain after the save.
  void FillAndChanges_data() {
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("kept");
    // The blanks are trimmed before the comparison, so the box equals the held value and there is
    // nothing to save.
    QTest::newRow("host with blanks") << QStringList{"render.host: ssh://me@box"}
                                      << QStringList{"RenderHostBox=  ssh://me@box  "} << "not set" << QStringList{}
                                      << "render.host: ssh://me@box";
    QTest::newRow("an emptied box") << QStringList{"render.host: ssh://me@box"} << QStringList{"RenderHostBox="}
                                    << "not set" << QStringList{"render.host="} << "render.host: \n";
    // A held device that the list does not offer must still be shown, must not count as a change,
    // and must outlive the save of another key.
    QTest::newRow("a device the list lacks")
        << QStringList{"render.device: vulkan", "render.host: ssh://me@box"} << QStringList{"RenderGpuBox=1"}
        << "vulkan" << QStringList{"render.gpu=1"} << "render.device: vulkan";
    QTest::newRow("two cards") << QStringList{} << QStringList{"RenderGpuBox=0,1"} << "not set"
                               << QStringList{"render.gpu=0,1"} << "render.gpu: 0,1";
    QTest::newRow("a path with =") << QStringList{"render.blender: /opt/b"} << QStringList{"RenderBlenderBox=/opt/b=4/blender"}
                                   << "not set" << QStringList{"render.blender=/opt/b=4/blender"}
                                   << "render.blender: /opt/b=4/blender";
    // The choice "not set" is sent as an empty value, never as those words.
    QTest::newRow("a device in the list") << QStringList{"render.device: cuda"}
                                          << QStringList{"RenderServerDeviceBox=not set"} << "not set"
                                          << QStringList{"render.device="} << "render.device: \n";
  }

  // Each change is sent whole, key by key, and nothing unchanged goes with it.
  void FillAndChanges() {
    QFETCH(QStringList, held);
    QFETCH(QStringList, typed);
    QFETCH(QString, device);
    QFETCH(QStringList, changes);
    QFETCH(QString, kept);
    ServerPageHolds(held);
    RenderServerPage* page = Made();
    for (const QString& set : typed) {
      QString why;
      // Only the first "=" splits box from value: "RenderBlenderBox=/opt/b=4/blender" gives
      // "/opt/b=4/blender", since section('=', 1) takes everything from the second piece on.
      QVERIFY2(page->SetControl(set.section('=', 0, 0), set.section('=', 1), why), qPrintable(why));
    }
    QCOMPARE(page->findChild<QComboBox*>("RenderServerDeviceBox")->currentText(), device);
    QCOMPARE(page->Changes(), changes);
    QCOMPARE(page->Edited(), !changes.isEmpty());
    QString why;
    if (changes.isEmpty()) {
      QVERIFY(!page->PressSave(why));
      QCOMPARE(why, QString("Nothing differs from what the engine holds."));
      return;
    }
    QCOMPARE(BlenderDoor::ReasonOf(page, "RenderServerSave"), "saves " + changes.join(", "));
    QVERIFY(page->PressSave(why));
    QTRY_VERIFY(page->Settled());
    QList<QStringList> sent;
    // Rebuilds the expected calls from the changes: "render.gpu=0,1" becomes config set render.gpu
    // 0,1, one call a key in the order of Changes().
    for (const QString& change : changes)
      sent << QStringList{"config", "set", change.section('=', 0, 0), change.section('=', 1)};
    QCOMPARE(ServerPageSets(), sent);
    QVERIFY2(ServerPageConfig().contains(kept), qPrintable(ServerPageConfig()));
    QCOMPARE(page->Changes(), QStringList{});
  }

  // doing names the step taken before the checks. An empty saveNote or testNote means that button
  // is enabled; otherwise it is the reason the button is greyed.
  void NotesInEveryState_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("doing");
    QTest::addColumn<QString>("saveNote");
    QTest::addColumn<QString>("testNote");
    QTest::addColumn<bool>("refresh");
    const QString none = "The Kesk command line is not beside this window.";
    QTest::newRow("no command line") << "ssh://me@box" << "unplug" << none << none << true;
    QTest::newRow("saving") << "ssh://me@box" << "save" << "Saving." << "Saving." << false;
    QTest::newRow("testing") << "ssh://me@box" << "test" << "A test is running." << "A test is running." << true;
    QTest::newRow("unsaved") << "ssh://me@box" << "type" << "" << "The test reads the saved settings; Save first."
                             << true;
    QTest::newRow("no machine") << "" << "" << "Nothing differs from what the engine holds."
                                << "No machine is set, so there is nothing to reach." << true;
    QTest::newRow("SSH in capitals") << "SSH://me@box" << "" << "Nothing differs from what the engine holds."
                                     << "No machine is set, so there is nothing to reach." << true;
    QTest::newRow("local") << "local" << "" << "Nothing differs from what the engine holds."
                           << "No machine is set, so there is nothing to reach." << true;
    QTest::newRow("a server") << "ssh://me@box" << "" << "Nothing differs from what the engine holds." << "" << true;
  }

  void NotesInEveryState() {
    QFETCH(QString, host);
    QFETCH(QString, doing);
    QFETCH(QString, saveNote);
    QFETCH(QString, testNote);
    QFETCH(bool, refresh);
    if (!host.isEmpty()) ServerPageHolds({"render.host: " + host});
    // Made() has to settle while a sleep of 60 seconds is already set, far beyond the five seconds
    // QTRY_VERIFY waits by default. So the sleep is tied to the one command the row may hold open:
    // "config set" for the saving row, "render" for the others.
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", doing == "save" ? "config set" : "render");
    KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "60000");
    RenderServerPage* page = Made();
    // The readout gives the notes of greyed buttons only while the page is visible, so the window
    // has to be shown before the lines are compared.
    window->show();
    QString why;
    if (doing == "unplug") {
      // The engine is taken away after the page has read it once, so the row must go from a known
      // host to "not read", with the shared state's problem as its reason.
      Engine::Internal::SetProgramFolder(nowhere.path());
      BlenderState::The()->Ask();
      QCOMPARE(ServerPageText(page, "RenderServerHostNow"), QString("not read"));
      QCOMPARE(BlenderDoor::ReasonOf(page, "RenderServerHostNow"), BlenderState::The()->configProblem);
    } else if (doing == "save") {
      QVERIFY(page->SetControl("RenderGpuBox", "1", why));
      QVERIFY(page->PressSave(why));
    } else if (doing == "test") {
      QVERIFY(page->PressTest(why));
    } else if (doing == "type") {
      QVERIFY(page->SetControl("RenderGpuBox", "1", why));
    }
    auto* save = page->findChild<QPushButton*>();
    // The buttons are told apart by position: Save, Test, Refresh. The count is checked so that an
    // added button fails here rather than shifting the indexes.
    const QList<QPushButton*> buttons = page->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(save->isEnabled(), saveNote.isEmpty());
    QCOMPARE(buttons[1]->isEnabled(), testNote.isEmpty());
    QCOMPARE(buttons[2]->isEnabled(), refresh);
    const QString said = page->WhatItSays();
    QCOMPARE(ServerPageLine(said, "Save is: "),
             saveNote.isEmpty() ? QString("Save is: able to act") : "Save is: greyed (" + saveNote + ")");
    QCOMPARE(ServerPageLine(said, "Test is: "),
             testNote.isEmpty() ? QString("Test is: able to act") : "Test is: greyed (" + testNote + ")");
    // When Save is enabled its reason lists the changes instead, which FillAndChanges checks.
    if (!saveNote.isEmpty()) QCOMPARE(BlenderDoor::ReasonOf(page, "RenderServerSave"), saveNote);
    QCOMPARE(BlenderDoor::ReasonOf(page, "RenderServerTest"),
             testNote.isEmpty() ? QString("renders a 20 mm cube at 64 x 64 px, one sample, on ssh://me@box's "
                                          "processor, in a scratch directory deleted afterwards; the engine asks "
                                          "that machine's Blender for its version first")
                                : testNote);
    // A refused press from the hand returns the greyed button's note.
    if (!saveNote.isEmpty()) {
      QVERIFY(!page->PressSave(why));
      QCOMPARE(why, saveNote);
    }
    if (!testNote.isEmpty()) {
      QVERIFY(!page->PressTest(why));
      QCOMPARE(why, testNote);
    }
  }

  // The rows differ in who turns the host down. In the first the engine refuses it, so the call is
  // in the log, the saved row is dim and the typed text stays. In the second the page holds the
  // value back, so only render.gpu is sent and the host box is refilled. In both, the second key
  // is still saved.
  void SavesGoOnPastARefusal_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("refuse");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QList<QStringList>>("sent");
    QTest::addColumn<bool>("dim");
    QTest::addColumn<QString>("hostAfter");
    QTest::newRow("the engine refuses the first")
        << "ssh://me@box" << QByteArray("render.host")
        << QStringList{"render.host: render.host: nothing was set, the stand-in does not take that value",
                       "render.gpu: set"}
        << QList<QStringList>{{"config", "set", "render.host", "ssh://me@box"}, {"config", "set", "render.gpu", "0"}}
        << true << "ssh://me@box";
    QTest::newRow("a value that reads as an option")
        << "-oProxyCommand=x" << QByteArray()
        << QStringList{"render.host: -oProxyCommand=x was not handed to the engine: it begins with \"-\", so the "
                       "engine would read it as an option",
                       "render.gpu: set"}
        << QList<QStringList>{{"config", "set", "render.gpu", "0"}} << false << "";
  }

  void SavesGoOnPastARefusal() {
    QFETCH(QString, host);
    QFETCH(QByteArray, refuse);
    QFETCH(QStringList, saved);
    QFETCH(QList<QStringList>, sent);
    QFETCH(bool, dim);
    QFETCH(QString, hostAfter);
    KeskTest::Env refusing("KESK_STANDIN_CONFIG_REFUSE", refuse);
    RenderServerPage* page = Made();
    QString why;
    QVERIFY(page->SetControl("RenderHostBox", host, why));
    QVERIFY(page->SetControl("RenderGpuBox", "0", why));
    QVERIFY(page->PressSave(why));
    QTRY_VERIFY(page->Settled());
    QCOMPARE(ServerPageSets(), sent);
    QCOMPARE(ServerPageText(page, "RenderServerSaved"), saved.join('\n'));
    QCOMPARE(ServerPageDim(page, "RenderServerSaved"), dim);
    // A refused save keeps what was typed; one the engine took in full refills the boxes.
    QCOMPARE(page->findChild<QLineEdit*>("RenderHostBox")->text(), hostAfter);
    QCOMPARE(page->findChild<QLineEdit*>("RenderGpuBox")->text(), QString("0"));
    QCOMPARE(ServerPageText(page, "RenderServerGpuNow"), QString("0"));
    // render.gpu was taken in, so the refused host is the one difference left, ready to be saved
    // again.
    if (dim) QCOMPARE(page->Changes(), QStringList{"render.host=" + host});
  }

  // Typing before the first answers are in is replaced by them; Refresh keeps it.
  void RefillOnlyOnceTheAnswersAreIn() {
    ServerPageHolds({"render.host: ssh://me@box"});
    BlenderState::The()->Ask();
    window = std::make_unique<QWidget>();
    // Built without Made(), which would wait for the answers and leave no moment for early typing.
    // No events are processed between here and setText, so the answers cannot slip in first.
    auto* page = new RenderServerPage(window.get());
    QVERIFY(!page->Settled());
    auto* host = page->findChild<QLineEdit*>("RenderHostBox");
    host->setText("typed early");
    QTRY_VERIFY(page->Settled());
    QCOMPARE(host->text(), QString("ssh://me@box"));
    host->setText("typed late");
    // Index 2 is Refresh. click() runs its handler at once, so the page counts as unsettled on the
    // next line.
    page->findChildren<QPushButton*>()[2]->click();
    QVERIFY(!page->Settled());
    QTRY_VERIFY(page->Settled());
    QCOMPARE(host->text(), QString("typed late"));
  }

  // An empty refused text means the control takes the value. Then why must stay empty and the page
  // must count as edited; a refusal must leave it unedited.
  void SetControlForTheHand_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refused");
    QTest::newRow("a device in capitals") << "RenderServerDeviceBox" << "CUDA"
                                          << "RenderServerDeviceBox does not offer CUDA";
    QTest::newRow("a row, not a box") << "RenderServerHost" << "ssh://me@box"
                                      << "there is no control called RenderServerHost on the render server page";
    QTest::newRow("a device") << "RenderServerDeviceBox" << "cuda" << "";
    QTest::newRow("a box") << "RenderBlenderBox" << "/opt/blender" << "";
  }

  void SetControlForTheHand() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, refused);
    RenderServerPage* page = Made();
    QString why;
    QCOMPARE(page->SetControl(name, value, why), refused.isEmpty());
    QCOMPARE(why, refused);
    QCOMPARE(page->Edited(), refused.isEmpty());
  }

  void ATestThatReaches() {
    ServerPageHolds({"render.host: ssh://me@box"});
    // This variable makes the difference to ARefusedTestSaysTheEnginesWords, which uses the same
    // host without it and is turned down.
    KeskTest::Env reach("KESK_STANDIN_SERVER", "reach");
    RenderServerPage* page = Made();
    QString why;
    QVERIFY2(page->PressTest(why), qPrintable(why));
    // Read before any event is processed, so this is the text the press itself puts up.
    QCOMPARE(ServerPageText(page, "RenderServerTestSaid"), QString("reaching the machine"));
    QVERIFY(!page->PressTest(why));
    QCOMPARE(why, QString("A test is running."));
    QTRY_VERIFY(page->Settled());
    const QString answer = ServerPageText(page, "RenderServerTestSaid");
    // The times have at most three decimals and no trailing zero: "3 s" and "1.25 s" match, "1.50
    // s" does not.
    static const QRegularExpression shape(
        "^reached the stand-in on this machine, in place of ssh://me@box; Cycles on CPU \\([^()]+\\), render "
        "\\d+(\\.\\d{0,2}[1-9])? s, wall \\d+(\\.\\d{0,2}[1-9])? s$");
    QVERIFY2(shape.match(answer).hasMatch(), qPrintable(answer));
    QCOMPARE(ServerPageText(page, "RenderServerThere"), QString("Blender 3.4.1 (through the Kesk stand-in engine)"));
    QCOMPARE(ServerPageText(page, "RenderServerSame"),
             QString("the stand-in reached no far machine: this machine's Blender rendered it, and the same spec "
                     "gives the same picture here"));
    QVERIFY(ServerPageDim(page, "RenderServerSame"));
    // The reason behind the row is the log of the run, with the answer as its last line after at
    // least one other.
    const QStringList log = BlenderDoor::ReasonOf(page, "RenderServerTestSaid").split('\n');
    QCOMPARE(log.last(), answer);
    QVERIFY(log.size() > 1);
    const QString folder = ServerPageRenderFolder();
    QVERIFY(!folder.isEmpty());
    // The scratch folder must be gone by the time the page is settled. Its path is still known
    // from the log, which lies outside it.
    QVERIFY(!QFileInfo::exists(folder));
    // The spec is named without a folder, so it is found through the working folder of the run.
    QCOMPARE(ServerPageRuns().last().value("args").toVariant().toStringList(),
             (QStringList{"render", "server-test.renderspec.json", "--json"}));
  }

  void ARefusedTestSaysTheEnginesWords() {
    ServerPageHolds({"render.host: ssh://me@box"});
    RenderServerPage* page = Made();
    QString why;
    QVERIFY(page->PressTest(why));
    QTRY_VERIFY(page->Settled());
    QCOMPARE(ServerPageText(page, "RenderServerTestSaid"),
             QString("the stand-in engine reaches no render host: it renders on this machine only, with --host local"));
    QCOMPARE(ServerPageText(page, "RenderServerThere"), QString("-"));
    QVERIFY(!QFileInfo::exists(ServerPageRenderFolder()));
  }

  // The subject and spec are read while the run is under way, from the folder it runs in.
  void TheCubeAndSpecAndAnEndWithoutAnAnswer_data() {
    // Either Engine::StopAll() ends the run, or the page's own limit of 3000 ms does. Both must
    // leave the same texts and no folder.
    QTest::addColumn<bool>("stopped");
    QTest::newRow("stopped") << true;
    QTest::newRow("ran out") << false;
  }

  void TheCubeAndSpecAndAnEndWithoutAnAnswer() {
    QFETCH(bool, stopped);
    ServerPageHolds({"render.host: ssh://me@box"});
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "render");
    KeskTest::Env lines("KESK_STANDIN_RUN_STDERR",
                        "reaching ssh://me@box\\nasking Blender\\n" + QByteArray(200, 'p').replace("p", "\\p"));
    RenderServerPage* page = Made();
    // Set before the press that starts the run. With 0 the run is still there when StopAll is
    // called.
    page->testTimeoutMs = stopped ? 0 : 3000;
    QString why;
    QVERIFY(page->PressTest(why));
    // The files can be read only while the run is under way, as the folder is deleted at its end.
    QTRY_VERIFY(!ServerPageRenderFolder().isEmpty());
    const QDir folder(ServerPageRenderFolder());

    QFile cube(folder.filePath("cube.stl"));
    QVERIFY(cube.open(QIODevice::ReadOnly));
    const QByteArray bytes = cube.readAll();
    // A binary STL has an 80-byte header, a 4-byte count and 50 bytes a facet: 80 + 4 + 12 * 50 =
    // 684.
    QCOMPARE(bytes.size(), 684);
    QCOMPARE(bytes.left(80), QByteArray(80, '\0'));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 80), quint32(12));
    // Copies the bytes instead of casting the pointer, because facets of 50 bytes leave floats off
    // their 4-byte alignment: the second facet starts at 134.
    const auto at = [&bytes](int offset) {
      float value = 0;
      std::memcpy(&value, bytes.constData() + offset, 4);
      return value;
    };
    for (int facet = 0; facet < 12; ++facet) {
      const int base = 84 + facet * 50;
      // The stored normal is zero, which leaves the direction of a facet to the order of its
      // corners; that order is checked below.
      for (int k = 0; k < 3; ++k) QCOMPARE(at(base + 4 * k), 0.0f);
      QVector3D corner[3];
      for (int v = 0; v < 3; ++v) {
        for (int k = 0; k < 3; ++k) {
          // Skips the 12-byte normal, then 12 bytes a corner and 4 an axis. For the first facet,
          // corner 2, axis y: 84 + 12 + 24 + 4 = 124.
          const float c = at(base + 12 + 12 * v + 4 * k);
          QVERIFY(c == 0.0f || c == 20.0f);
          corner[v][k] = c;
        }
      }
      // The cross product follows the corner order and must point away from the cube's centre at
      // (10, 10, 10). A facet on z = 20 has an outward z of 20 - 10 = 10, so its normal must point
      // up. A facet with no area gives 0 and fails too.
      const QVector3D normal = QVector3D::crossProduct(corner[1] - corner[0], corner[2] - corner[0]);
      const QVector3D outward = (corner[0] + corner[1] + corner[2]) / 3 - QVector3D(10, 10, 10);
      QVERIFY2(QVector3D::dotProduct(normal, outward) > 0, qPrintable(QString::number(facet)));
      QCOMPARE(bytes.mid(base + 48, 2), QByteArray(2, '\0'));
    }
    QFile specFile(folder.filePath("server-test.renderspec.json"));
    QVERIFY(specFile.open(QIODevice::ReadOnly));
    const QByteArray specText = specFile.readAll();
    // The spec must be written indented; compact JSON would have no line break before a key.
    QVERIFY(specText.contains("\n    \""));
    const QJsonObject spec = QJsonDocument::fromJson(specText).object();
    // Compares the whole object, so an extra key fails as well as a missing one; the order of the
    // keys does not count.
    QCOMPARE(spec, (QJsonObject{{"name", "server-test"},
                                {"of", "cube.stl"},
                                {"resolution", QJsonArray{64, 64}},
                                {"samples", 1},
                                {"device", "cpu"}}));

    // Each poll calls Note() and drops its result before it reads the reason. Waiting for the
    // second line makes sure both have arrived before the run is ended.
    QTRY_VERIFY((page->Note(), BlenderDoor::ReasonOf(page, "RenderServerTestSaid").contains("asking Blender")));
    if (stopped) Engine::StopAll();
    QTRY_VERIFY(page->Settled());
    QCOMPARE(ServerPageText(page, "RenderServerTestSaid"), QString("not reached"));
    QCOMPARE(BlenderDoor::ReasonOf(page, "RenderServerTestSaid"), QString("reaching ssh://me@box\nasking Blender"));
    // QDir holds just the path, so exists() looks at the disk again.
    QVERIFY(!folder.exists());
  }

  void ThePageGoesWithItsTest() {
    ServerPageHolds({"render.host: ssh://me@box"});
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "render");
    KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "60000");
    RenderServerPage* page = Made();
    QString why;
    {
      // A process gets its environment when it starts, so the variable is needed only around the
      // press.
      KeskTest::Env grandchildren("KESK_STANDIN_RUN_GRANDCHILDREN", "pids.txt");
      QVERIFY(page->PressTest(why));
    }
    QTRY_VERIFY(!ServerPageRenderFolder().isEmpty());
    const QDir folder(ServerPageRenderFolder());
    // Waits for both pids, as the file may appear before the second one is in it.
    QTRY_COMPARE(ServerPagePids(folder.filePath("pids.txt")).size(), 2);
    // Read before the window goes, because the file lies in the folder that is deleted with the
    // page.
    const QList<qint64> pids = ServerPagePids(folder.filePath("pids.txt"));
    const qint64 group = ServerPageGroupOf(pids.first());
    // 0 would mean that the process had already ended, and the check after the reset would then
    // prove nothing.
    QVERIFY(group > 1);
    QVERIFY(ServerPageGroupAlive(group));
    // Deletes the page in the middle of its test. The folder must be gone at once, while the
    // processes, grandchildren included, get a moment to end.
    window.reset();
    QVERIFY(!folder.exists());
    QTRY_VERIFY(!ServerPageGroupAlive(group));
  }

  void WhatItSaysBeforeAndAfter() {
    ServerPageHolds({"render.host: ssh://me@box", "render.blender: /opt/blender"});
    KeskTest::Env reach("KESK_STANDIN_SERVER", "reach");
    RenderServerPage* page = Made();
    const QString here = "      because: found at " + QDir(KESK_BIN_DIR).filePath("Engine/kesk");
    // The steps below replace entries by index, so a line added to the readout shifts them. The
    // fields line ends in a blank because the card box is empty.
    const QStringList before{"render.host: ssh://me@box",
                             "render.blender: /opt/blender",
                             "render.device: not set",
                             "render.gpu: not set",
                             "fields: machine ssh://me@box, blender /opt/blender, device not set, card ",
                             "Save is: greyed",
                             "saved: -",
                             "Test is: able to act",
                             "answer: -",
                             "blender there: -",
                             "blender here: 4.2.0 (stand-in)",
                             here,
                             "same picture: -"};
    QCOMPARE(page->WhatItSays(), before.join('\n'));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList shown = before;
    // Once the page is visible the same line also carries the note, and nothing else in the
    // readout changes.
    shown[5] = "Save is: greyed (Nothing differs from what the engine holds.)";
    QCOMPARE(page->WhatItSays(), shown.join('\n'));

    QString why;
    QVERIFY(page->PressTest(why));
    QTRY_VERIFY(page->Settled());
    // Checked on the real readout, because the comparison below puts "-" for this answer and so
    // matches the untouched entry 8.
    QVERIFY2(page->WhatItSays().contains("\nanswer: reached the stand-in on this machine, in place of ssh://me@box; "),
             qPrintable(page->WhatItSays()));
    shown[9] = "blender there: Blender 3.4.1 (through the Kesk stand-in engine)";
    shown[12] = "same picture: the stand-in reached no far machine: this machine's Blender rendered it, and the "
                "same spec gives the same picture here";
    QCOMPARE(ServerPageSaidTimeless(page), shown.join('\n'));

    // The blanks are trimmed, so the value saved and shown is "1".
    QVERIFY(page->SetControl("RenderGpuBox", " 1 ", why));
    QVERIFY(page->SetControl("RenderServerDeviceBox", "cpu", why));
    QVERIFY(page->PressSave(why));
    QTRY_VERIFY(page->Settled());
    shown[2] = "render.device: cpu";
    shown[3] = "render.gpu: 1";
    shown[4] = "fields: machine ssh://me@box, blender /opt/blender, device cpu, card 1";
    // One entry covers two lines of the readout. The device comes first although the card was
    // typed first: saves follow the page's order of settings, not the order of typing.
    shown[6] = "saved: render.device: set\nrender.gpu: set";
    QCOMPARE(ServerPageSaidTimeless(page), shown.join('\n'));
    // The note goes again when the page is hidden, so it follows visibility and not merely the
    // first showing.
    window->hide();
    QCOMPARE(ServerPageLine(page->WhatItSays(), "Save is: "), QString("Save is: greyed"));
  }
};

// The moc file is included below because a class with Q_OBJECT that is declared in a .cpp needs
// its generated code in the same translation unit.
KESK_TEST(RenderServerPageTest)
#include "RenderServerPageTest.moc"
