#include "engine/KeyStore.h"

#include "EngineTestSupport.h"
#include "KeskTest.h"

#include <QElapsedTimer>
#include <QTimer>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// These classes run inside a private D-Bus session with its own unlocked
// gnome-keyring (tests/support/with-keyring.sh), never against a person's keyring.

namespace {

const QString kNoKeyStore = QStringLiteral(
    "No key store found. Install secret-tool (package libsecret-tools), or set the variable before starting "
    "Kesk.");
const QString kUnlock =
    QStringLiteral("secret-tool did not answer in 15 s. Unlock the keyring and try again.");
const QString kWithout =
    QStringLiteral("Engine runs go ahead without the saved API keys until Kesk is started again: ");

struct ToolAnswer {
  int code = -1;
  QString out;
};

// Found before any test puts a fake secret-tool first on the search path.
const QString kRealTool = QStandardPaths::findExecutable("secret-tool");

// The keyring daemon answers at the machine's pace, which a loaded machine makes slow;
// the wait ends as soon as secret-tool does.
constexpr int kToolWaitMs = 120000;

// Asks the real keyring directly, past the key store.
ToolAnswer RealTool(const QStringList& args, const QByteArray& input = {}) {
  QProcess tool;
  tool.start(kRealTool, args);
  ToolAnswer answer;
  // Ends when the tool has started or could not be: no time bound needed.
  if (!tool.waitForStarted(-1)) return answer;
  tool.write(input);
  tool.closeWriteChannel();
  if (!tool.waitForFinished(kToolWaitMs)) {
    qWarning("secret-tool %s did not end in %d s", qPrintable(args.value(0)), kToolWaitMs / 1000);
    tool.kill();
    tool.waitForFinished(-1);
    return answer;
  }
  answer.code = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  answer.out = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  return answer;
}

ToolAnswer Lookup(const QString& name) {
  return RealTool({"lookup", "service", "Kesk", "variable", name});
}

bool PutInKeyring(const QString& name, const QByteArray& value) {
  return RealTool({"store", "--label", "Kesk " + name, "service", "Kesk", "variable", name}, value).code == 0;
}

QString NameFilePath() {
  return KeskTest::Home() + "/settings/Kesk/DazoVived.ini";
}

// The list as a later process would read it from disk: a copy is read, so that
// this process's own settings cache cannot answer in its place.
QStringList NamesOnDisk() {
  QTemporaryDir copy;
  const QString path = copy.filePath("copy.ini");
  if (!QFile::copy(NameFilePath(), path)) return {"(no settings file)"};
  return QSettings(path, QSettings::IniFormat).value("apiKeys/names").toStringList();
}

}  // namespace

class KeyStoreKeyringTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qunsetenv("KESK_KEYSTORE");
    QVERIFY(!kRealTool.isEmpty());
    // A list left by an earlier version, written before this process opens it;
    // it holds a name that is no longer accepted.
    {
      QSettings earlier(NameFilePath(), QSettings::IniFormat);
      earlier.setValue("apiKeys/names", QStringList({"LD_PRELOAD", "LEGACY_API_KEY"}));
    }
    QVERIFY(PutInKeyring("LD_PRELOAD", "/tmp/not-a-key.so"));
    QVERIFY(PutInKeyring("LEGACY_API_KEY", "legacy-0123456789"));
  }

  void listedKeysAreReadOnce() {
    QCOMPARE(KeyStore::StoreName(), "Secret Service");
    QString reason;
    QVERIFY(KeyStore::Available(reason));
    QCOMPARE(KeyStore::Names(), QStringList({"LD_PRELOAD", "LEGACY_API_KEY"}));

    QProcessEnvironment environment;
    KeyStore::AddTo(environment);
    QCOMPARE(environment.keys(), QStringList({"LEGACY_API_KEY"}));
    QCOMPARE(environment.value("LEGACY_API_KEY"), "legacy-0123456789");

    // Later runs take the held value and ask the keyring no more.
    QVERIFY(PutInKeyring("LEGACY_API_KEY", "changed-0123456789"));
    QProcessEnvironment later;
    KeyStore::AddTo(later);
    QCOMPARE(later.value("LEGACY_API_KEY"), "legacy-0123456789");

    // A name that is refused today can still be forgotten.
    QVERIFY(KeyStore::Forget("LD_PRELOAD", reason));
    QCOMPARE(Lookup("LD_PRELOAD").code, 1);
    QVERIFY(KeyStore::Forget("LEGACY_API_KEY", reason));
    QCOMPARE(Lookup("LEGACY_API_KEY").code, 1);
    QCOMPARE(NamesOnDisk(), QStringList());
  }

  void saveLookupForget() {
    QString reason;
    QVERIFY(KeyStore::Save("OPENAI_API_KEY", "sk-first-0123456789", reason));
    QCOMPARE(reason, QString());
    QCOMPARE(Lookup("OPENAI_API_KEY").out, "sk-first-0123456789");
    const QStringList found =
        RealTool({"search", "service", "Kesk", "variable", "OPENAI_API_KEY"}).out.split('\n');
    QVERIFY2(found.contains("label = Kesk OPENAI_API_KEY"), qPrintable(found.join(" | ")));
    QCOMPARE(NamesOnDisk(), QStringList({"OPENAI_API_KEY"}));

    QVERIFY(KeyStore::Save("ANTHROPIC_API_KEY", "ant-0123456789", reason));
    QVERIFY(KeyStore::Save("OPENAI_API_KEY", "sk-second-0123456789", reason));
    QCOMPARE(Lookup("OPENAI_API_KEY").out, "sk-second-0123456789");
    QCOMPARE(NamesOnDisk(), QStringList({"OPENAI_API_KEY", "ANTHROPIC_API_KEY"}));

    // A fresh load reads the keyring, not what this process held.
    QVERIFY(PutInKeyring("OPENAI_API_KEY", "sk-third-0123456789"));
    KeyStore::ResetLoaded();
    QProcessEnvironment environment;
    KeyStore::AddTo(environment);
    QCOMPARE(environment.value("OPENAI_API_KEY"), "sk-third-0123456789");
    QCOMPARE(environment.value("ANTHROPIC_API_KEY"), "ant-0123456789");

    QVERIFY(KeyStore::Forget("OPENAI_API_KEY", reason));
    QCOMPARE(Lookup("OPENAI_API_KEY").code, 1);
    QCOMPARE(Lookup("OPENAI_API_KEY").out, QString());
    QCOMPARE(NamesOnDisk(), QStringList({"ANTHROPIC_API_KEY"}));
    KeyStore::ResetLoaded();
    QProcessEnvironment later;
    KeyStore::AddTo(later);
    QCOMPARE(later.keys(), QStringList({"ANTHROPIC_API_KEY"}));

    // An item already gone from the keyring is still forgotten from the list.
    QCOMPARE(RealTool({"clear", "service", "Kesk", "variable", "ANTHROPIC_API_KEY"}).code, 0);
    QVERIFY(KeyStore::Forget("ANTHROPIC_API_KEY", reason));
    QCOMPARE(reason, QString());
    QVERIFY(KeyStore::Names().isEmpty());
    QCOMPARE(NamesOnDisk(), QStringList());
  }

  // A key whose name cannot be listed would be lost at the next start: the save
  // fails and the keyring is left as it was.
  void saveFailsWhenTheListCannotBeWritten() {
    QVERIFY(QFile::remove(NameFilePath()));
    QVERIFY(QDir().mkpath(NameFilePath()));  // a folder where the file must go
    QString reason;
    QVERIFY(!KeyStore::Save("MISTRAL_API_KEY", "mis-0123456789", reason));
    QCOMPARE(reason, "The key was not kept: the list of saved keys in " + NameFilePath() +
                         " could not be written.");
    QVERIFY(!KeyStore::Has("MISTRAL_API_KEY"));
    QCOMPARE(Lookup("MISTRAL_API_KEY").code, 1);
    QProcessEnvironment environment;
    KeyStore::AddTo(environment);
    QVERIFY(!environment.contains("MISTRAL_API_KEY"));
    QVERIFY(QDir(NameFilePath()).removeRecursively());
    QVERIFY2(KeyStore::Save("MISTRAL_API_KEY", "mis-0123456789", reason), qPrintable(reason));
    QCOMPARE(NamesOnDisk(), QStringList({"MISTRAL_API_KEY"}));
  }
};

KESK_KEYRING_TEST(KeyStoreKeyringTest)

// The store against secret-tools that misbehave, placed first on the search path.
class KeyStoreToolTest : public QObject {
  Q_OBJECT

 public:
  KeyStoreToolTest() : path_(qgetenv("PATH")) {}

 private:
  const QByteArray path_;
  QTemporaryDir tools_;
  int folders_ = 0;

  // Writes a secret-tool script into a fresh folder and puts that folder first on
  // the search path; a null script leaves the folder empty and alone on the path.
  QString UseTool(const QByteArray& script) {
    const QString folder = tools_.filePath(QString::number(++folders_));
    QDir().mkpath(folder);
    const QString tool = folder + "/secret-tool";
    if (script.isNull()) {
      qputenv("PATH", QFile::encodeName(folder));
      return tool;
    }
    QFile file(tool);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(script);
    file.close();
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(folder) + ':' + path_);
    return tool;
  }

  // The key every test after the first starts with, saved through the real tool.
  static bool SaveKept() {
    QString reason;
    return KeyStore::Has("KEPT_API_KEY") || KeyStore::Save("KEPT_API_KEY", "kept-first-0123456789", reason);
  }

  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }

 private slots:
  void initTestCase() {
    qunsetenv("KESK_KEYSTORE");
    QVERIFY(tools_.isValid());
  }

  void cleanup() {
    qputenv("PATH", path_);
    KeyStore::SetFinishWaitMs(15000);
    KeyStore::SetNotice({});
    KeyStore::ResetLoaded();
  }

  void listAnswersWithoutTheTool() {
    const QByteArray marking = "#!/bin/sh\ntouch \"$0.ran\"\n";
    QString tool = UseTool(marking);
    QProcessEnvironment environment;
    environment.insert("KEEP", "1");
    KeyStore::AddTo(environment);
    QCOMPARE(environment.keys(), QStringList({"KEEP"}));
    QVERIFY(!QFile::exists(tool + ".ran"));

    qputenv("PATH", path_);
    QVERIFY(SaveKept());
    tool = UseTool(marking);
    QVERIFY(KeyStore::Has("KEPT_API_KEY"));
    QCOMPARE(KeyStore::Names(), QStringList({"KEPT_API_KEY"}));
    QVERIFY(!QFile::exists(tool + ".ran"));
  }

  // What the tool is handed for each of its three uses: the value only ever on
  // standard input, with no line feed added.
  void toolIsHandedNamesAndValue() {
    QVERIFY(SaveKept());
    const QString tool = UseTool(
        "#!/bin/sh\n"
        "printf '%s\\n' \"$@\" > \"$0.$1.args\"\n"
        "cat > \"$0.$1.input\"\n"
        "if [ \"$1\" = lookup ]; then printf '  looked-up-0123456789 \\n'; fi\n");

    QProcessEnvironment environment;
    KeyStore::AddTo(environment);
    QCOMPARE(Read(tool + ".lookup.args"), "lookup\nservice\nKesk\nvariable\nKEPT_API_KEY\n");
    QCOMPARE(Read(tool + ".lookup.input"), "");
    QCOMPARE(environment.value("KEPT_API_KEY"), "looked-up-0123456789");

    QString reason;
    QVERIFY(KeyStore::Save("OTHER_API_KEY", "other-0123456789", reason));
    QCOMPARE(Read(tool + ".store.args"),
             "store\n--label\nKesk OTHER_API_KEY\nservice\nKesk\nvariable\nOTHER_API_KEY\n");
    QCOMPARE(Read(tool + ".store.input"), "other-0123456789");

    QVERIFY(KeyStore::Forget("OTHER_API_KEY", reason));
    QCOMPARE(Read(tool + ".clear.args"), "clear\nservice\nKesk\nvariable\nOTHER_API_KEY\n");
    QCOMPARE(KeyStore::Names(), QStringList({"KEPT_API_KEY"}));
  }

  void failuresChangeNothing_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refusing") << QByteArray(
                                     "#!/bin/sh\ncat >/dev/null\n"
                                     "echo '  Cannot create an item in a locked collection ' >&2\nexit 1\n")
                              << "secret-tool refused it: Cannot create an item in a locked collection";
    QTest::newRow("hanging") << QByteArray("#!/bin/sh\nexec sleep 60\n") << kUnlock;
    QTest::newRow("cannot start") << QByteArray("#!/nonexistent/interpreter\n")
                                  << "secret-tool did not start.";
    QTest::newRow("missing") << QByteArray() << kNoKeyStore;
  }

  void failuresChangeNothing() {
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    QVERIFY(SaveKept());
    QProcessEnvironment before;
    KeyStore::AddTo(before);
    QCOMPARE(before.value("KEPT_API_KEY"), "kept-first-0123456789");

    UseTool(script);
    KeyStore::SetFinishWaitMs(200);
    QString why;
    QCOMPARE(KeyStore::Available(why), !script.isNull());
    QVERIFY(!KeyStore::Save("KEPT_API_KEY", "kept-second-0123456789", why));
    QCOMPARE(why, reason);
    why.clear();
    QVERIFY(!KeyStore::Save("NEW_API_KEY", "new-0123456789", why));
    QCOMPARE(why, reason);
    why.clear();
    QVERIFY(!KeyStore::Forget("KEPT_API_KEY", why));
    QCOMPARE(why, reason);

    QVERIFY(KeyStore::Has("KEPT_API_KEY"));
    QCOMPARE(KeyStore::Names(), QStringList({"KEPT_API_KEY"}));
    QCOMPARE(NamesOnDisk(), QStringList({"KEPT_API_KEY"}));
    QProcessEnvironment after;
    KeyStore::AddTo(after);
    QCOMPARE(after.keys(), QStringList({"KEPT_API_KEY"}));
    QCOMPARE(after.value("KEPT_API_KEY"), "kept-first-0123456789");
    QCOMPARE(Lookup("KEPT_API_KEY").out, "kept-first-0123456789");
  }

  // Only a load that could not ask at all is tried again at the next run: a keyring
  // that refused or kept silent is asked once while the window runs.
  void whichFailedLoadsAreRetried_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("retried");
    QTest::newRow("missing") << QByteArray() << true;
    QTest::newRow("hanging") << QByteArray("#!/bin/sh\nexec sleep 60\n") << false;
    QTest::newRow("refusing") << QByteArray(
                                     "#!/bin/sh\necho 'Cannot get secret of a locked object' >&2\nexit 1\n")
                              << false;
    QTest::newRow("cannot start") << QByteArray("#!/nonexistent/interpreter\n") << false;
    // A lookup that ran and found nothing is a finished load.
    QTest::newRow("found nothing") << QByteArray("#!/bin/sh\nexit 1\n") << false;
  }

  void whichFailedLoadsAreRetried() {
    QFETCH(QByteArray, script);
    QFETCH(bool, retried);
    QVERIFY(SaveKept());
    KeyStore::ResetLoaded();

    UseTool(script);
    KeyStore::SetFinishWaitMs(200);
    QProcessEnvironment first;
    KeyStore::AddTo(first);
    QVERIFY(!first.contains("KEPT_API_KEY"));

    qputenv("PATH", path_);
    KeyStore::SetFinishWaitMs(15000);
    QProcessEnvironment next;
    KeyStore::AddTo(next);
    QCOMPARE(next.value("KEPT_API_KEY"), retried ? QString("kept-first-0123456789") : QString());
  }

  // A keyring that refused or kept silent is not asked again while the window runs:
  // runs go ahead without the keys, and the message log hears so once. A key saved or
  // forgotten meanwhile takes effect at once.
  void refusalHoldsOffLookups_data() {
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("told");
    QTest::newRow("hanging") << QByteArray("exec sleep 60\n") << kWithout + kUnlock;
    QTest::newRow("refusing") << QByteArray("echo 'Cannot get secret of a locked object' >&2\nexit 1\n")
                              << kWithout + "secret-tool refused it: Cannot get secret of a locked object";
  }
  void refusalHoldsOffLookups() {
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, told);
    QVERIFY(SaveKept());
    KeyStore::ResetLoaded();
    QStringList said;
    KeyStore::SetNotice([&said](const QString& sentence) { said << sentence; });
    const QString tool = UseTool("#!/bin/sh\necho \"$1\" >> \"$0.runs\"\n" + behaviour);
    KeyStore::SetFinishWaitMs(200);
    for (int run = 0; run < 3; ++run) {
      QProcessEnvironment environment;
      KeyStore::AddTo(environment);
      QVERIFY(!environment.contains("KEPT_API_KEY"));
    }
    QCOMPARE(Read(tool + ".runs"), "lookup\n");
    QCOMPARE(said, QStringList{told});

    // The real keyring may be slow on a busy machine: give it the designed wait again.
    qputenv("PATH", path_);
    KeyStore::SetFinishWaitMs(15000);
    QString reason;
    QVERIFY2(KeyStore::Save("NEW_API_KEY", "new-0123456789", reason), qPrintable(reason));
    QProcessEnvironment saved;
    KeyStore::AddTo(saved);
    QCOMPARE(saved.value("NEW_API_KEY"), "new-0123456789");
    QVERIFY(!saved.contains("KEPT_API_KEY"));
    QVERIFY2(KeyStore::Forget("NEW_API_KEY", reason), qPrintable(reason));
    QProcessEnvironment forgotten;
    KeyStore::AddTo(forgotten);
    QVERIFY(!forgotten.contains("NEW_API_KEY"));
    QCOMPARE(said.size(), 1);

    // A fresh start asks the keyring again.
    KeyStore::ResetLoaded();
    QProcessEnvironment later;
    KeyStore::AddTo(later);
    QCOMPARE(later.value("KEPT_API_KEY"), "kept-first-0123456789");
  }

  // The longest time between two turns of the event loop while engine runs wait for a
  // keyring that never answers: no run holds the loop for the keyring. The link is
  // asked once; every run is answered once, without the key; the log hears it once,
  // and later runs start at once.
  void silentKeyringHoldsUpNoRun() {
    QVERIFY(SaveKept());
    KeyStore::ResetLoaded();
    QStringList said;
    KeyStore::SetNotice([&said](const QString& sentence) { said << sentence; });
    const QString tool = UseTool("#!/bin/sh\necho \"$1\" >> \"$0.runs\"\nexec sleep 60\n");
    // Longer than the bound below, so that a run that waited on this thread shows.
    KeyStore::SetFinishWaitMs(2500);
    QTemporaryDir engineFolder;
    QVERIFY(EngineTestSupport::ScriptEngine(engineFolder.path(),
                                            "#!/bin/sh\nprintf 'key=%s' \"$KEPT_API_KEY\"\n"));
    EngineTestSupport::ProgramFolder located(engineFolder.path());

    QElapsedTimer sinceTurn;
    qint64 longestMs = 0;
    QTimer heartbeat;
    heartbeat.setInterval(10);
    connect(&heartbeat, &QTimer::timeout, this, [&] { longestMs = qMax(longestMs, sinceTurn.restart()); });
    QObject owner;
    EngineTestSupport::Replies replies;
    QStringList lines;
    QElapsedTimer clock;
    clock.start();
    sinceTurn.start();
    heartbeat.start();
    for (int run = 0; run < 3; ++run) Engine::RunReadableAsync(&owner, {"ask"}, replies.Catch(), 30000);
    Engine::RunStreamingOut(
        &owner, {"chat"}, [&lines](const QString& line) { lines << line; }, replies.Catch(), 30000);
    longestMs = qMax(longestMs, sinceTurn.restart());
    QCOMPARE(Engine::VerbsRunning(), 4);
    QTRY_COMPARE(replies.got.size(), 4);
    QVERIFY2(clock.elapsed() >= 2000, "the runs did not wait for the keyring");
    QVERIFY2(longestMs < 1000, qPrintable(QString("the event loop stood still for %1 ms").arg(longestMs)));
    for (const EngineReply& reply : replies.got) {
      QVERIFY2(reply.ran && reply.exitCode == 0, qPrintable(reply.sentence()));
    }
    QCOMPARE(replies.got[0].out, "key=");
    QCOMPARE(lines, QStringList{"key="});
    QCOMPARE(Read(tool + ".runs"), "lookup\n");
    QCOMPARE(said, QStringList{kWithout + kUnlock});

    replies.got.clear();
    Engine::RunReadableAsync(&owner, {"ask"}, replies.Catch(), 30000);
    QTRY_COMPARE(replies.got.size(), 1);
    QCOMPARE(Read(tool + ".runs"), "lookup\n");
    QCOMPARE(said.size(), 1);
  }

  // Runs started while the keyring is being read all get the key it gives, from one
  // lookup; once read, a run asks nothing.
  void runsWaitForTheKeys() {
    QVERIFY(SaveKept());
    KeyStore::ResetLoaded();
    const QString tool =
        UseTool("#!/bin/sh\necho \"$1\" >> \"$0.runs\"\nsleep 0.3\nprintf 'slow-0123456789'\n");
    QTemporaryDir engineFolder;
    QVERIFY(EngineTestSupport::ScriptEngine(engineFolder.path(),
                                            "#!/bin/sh\nprintf 'key=%s' \"$KEPT_API_KEY\"\n"));
    EngineTestSupport::ProgramFolder located(engineFolder.path());
    QObject owner;
    EngineTestSupport::Replies replies;
    for (int run = 0; run < 3; ++run) Engine::RunReadableAsync(&owner, {"ask"}, replies.Catch(), 30000);
    QVERIFY(KeyStore::MustRead());
    QTRY_COMPARE(replies.got.size(), 3);
    for (const EngineReply& reply : replies.got) QCOMPARE(reply.out, "key=slow-0123456789");
    QVERIFY(!KeyStore::MustRead());
    Engine::RunReadableAsync(&owner, {"ask"}, replies.Catch(), 30000);
    QTRY_COMPARE(replies.got.size(), 4);
    QCOMPARE(replies.got[3].out, "key=slow-0123456789");
    QCOMPARE(Read(tool + ".runs"), "lookup\n");
  }

  // A run stopped, stopped with all others, or left by its owner while it waits for the
  // keyring never starts, and is answered as stopped at most once.
  void runsEndedWhileWaiting_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answered");
    QTest::newRow("stop") << "stop" << true;
    QTest::newRow("interrupt") << "interrupt" << true;
    QTest::newRow("stop all") << "stop all" << true;
    QTest::newRow("owner gone") << "owner gone" << false;
  }
  void runsEndedWhileWaiting() {
    QFETCH(QString, how);
    QFETCH(bool, answered);
    QVERIFY(SaveKept());
    KeyStore::ResetLoaded();
    UseTool("#!/bin/sh\nexec sleep 60\n");
    KeyStore::SetFinishWaitMs(300);
    QTemporaryDir engineFolder;
    QVERIFY(EngineTestSupport::ScriptEngine(engineFolder.path(), "#!/bin/sh\ntouch \"$0.started\"\n"));
    EngineTestSupport::ProgramFolder located(engineFolder.path());
    auto owner = std::make_unique<QObject>();
    EngineTestSupport::Replies replies;
    Engine::Running running = Engine::RunStreaming(owner.get(), {"cad", "build"}, {}, replies.Catch(), 30000);
    QVERIFY(running.Alive());
    QCOMPARE(Engine::BusyStage(0), "Rebuilding");
    if (how == "stop")
      running.Stop();
    else if (how == "interrupt")
      running.Interrupt();
    else if (how == "stop all")
      Engine::StopAll();
    else
      owner.reset();
    // Once the keyring has answered, a run that was still waiting would have started.
    QTRY_VERIFY(!KeyStore::MustRead());
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QVERIFY(!QFile::exists(engineFolder.filePath("kesk.started")));
    QCOMPARE(replies.got.size(), answered ? 1 : 0);
    if (answered) {
      QVERIFY(replies.got[0].stopped);
      QCOMPARE(replies.got[0].reason, "cad was stopped by this window before it finished");
    }
    QVERIFY(!running.Alive());
  }

  // A session opened while the keyring is read starts its engine, with the key, once
  // the keyring has answered, and answers what was asked meanwhile; one closed before
  // then ends without starting.
  void sessionsWaitForTheKeys() {
    QVERIFY(SaveKept());
    KeyStore::ResetLoaded();
    UseTool("#!/bin/sh\nsleep 0.3\nprintf 'slow-0123456789'\n");
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, EngineTestSupport::kPart);
    QVERIFY(session->alive);
    QVERIFY(KeyStore::MustRead());
    EngineTestSupport::Heard spec;
    session->Ask(EngineTestSupport::Op("part.spec"), spec.Callback());
    QTRY_COMPARE(spec.answers.size(), 1);
    QVERIFY2(spec.answers[0].done, qPrintable(spec.answers[0].reason));
    QFile environ(QString("/proc/%1/environ").arg(session->child->processId()));
    QVERIFY(environ.open(QIODevice::ReadOnly));
    QVERIFY(environ.readAll().split('\0').contains("KEPT_API_KEY=slow-0123456789"));

    KeyStore::ResetLoaded();
    UseTool("#!/bin/sh\nexec sleep 60\n");
    KeyStore::SetFinishWaitMs(300);
    EngineSession* closed = Engine::OpenSession(&owner, EngineTestSupport::kPart);
    QSignalSpy ended(closed, &EngineSession::Ended);
    closed->Stop();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(closed->reason, "this session was closed before its process started");
    QTRY_VERIFY(!KeyStore::MustRead());
    QVERIFY(!closed->child);
    session->Abandon("the test is over");
  }
};

KESK_KEYRING_TEST(KeyStoreToolTest)

#include "KeyStoreKeyringTest.moc"
