/*
 * Tests editing a rig through the window: choosing the rig file, filling in the modal form,
 * running the engine's "rig edit" and taking in its answer. A test writes a rig into a temporary
 * folder and arms a RigFormHand, which must happen before the form opens because the form blocks
 * its caller. It then starts the edit and waits for ProjectLoaded. After that it checks the run
 * log, the files on disk, the message and the working set. Environment variables, the log and the
 * engine's project root are shared by the whole process, so init and cleanup reset them around
 * each test.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "forms/RigEditForm.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const char* const kRigEditLog = "rigedit.log";

// The base starts fixed, so freeing it counts as a change. The elbow is the first joint and is the
// one the drive edit lands on. Tests also compare the old rig with these exact bytes to show that
// it was not rewritten.
const QByteArray kArmRig = R"({"rig": {"name": "arm", "base": "base", "fixedBase": true,
  "parts": [{"name": "base"}, {"name": "upper"}],
  "joints": [{"name": "elbow", "kind": "hinge"}, {"name": "slider", "kind": "slide"}]},
  "seconds": 2, "seed": 1})";

// A short write counts as a failure too. It ends the whole run, since a QVERIFY in here would
// return only from this helper and let the test go on without its file.
void WriteRigFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// An unreadable file gives an empty array, so a missing rig shows up as a failed comparison in the
// caller.
QByteArray RigFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The runs of the stand-in, {"args", "cwd"} each, whose first argument is first.
QList<QJsonObject> RigEditRuns(const QString& first) {
  QList<QJsonObject> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kRigEditLog)));
  // No log means that nothing has run yet, so the checks for "no runs" hold even when the program
  // was never started.
  if (!file.open(QIODevice::ReadOnly)) return runs;
  // The log has one JSON object on each line. The empty piece after the last line break parses to
  // an empty object, whose first argument reads as an empty string and so matches no command.
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject run = QJsonDocument::fromJson(line).object();
    if (run.value("args").toArray().at(0).toString() == first) runs << run;
  }
  return runs;
}

QStringList RigEditArgsOf(const QJsonObject& run) {
  QStringList args;
  for (const QJsonValue& v : run.value("args").toArray()) args << v.toString();
  return args;
}

// What the person does in the form once it is shown: fill is handed the form, then the
// form is accepted with its Edit Rig button or cancelled. rig is the rig named on the
// form's "Rig" row, empty when no form came.
struct RigFormHand {
  // May be left empty, in which case the form is accepted or cancelled with the values it opened
  // with.
  std::function<void(RigEditForm*)> fill;
  bool accept = true;
  QString rig;
  QString trouble;  // what the form said when it would not accept
  // Stays 0 when no form came, which is how a test tells "no form" from "form cancelled".
  int shown = 0;
  // Ends the wait with the hand, so that a form that never came leaves nothing behind.
  QObject alive;

  // Call it before whatever opens the form. The timer fires inside the modal form's own event
  // loop, while the call that opened it is still waiting. It serves one form, so a second form
  // needs another Arm. The lambda keeps a pointer to this object, which must stay where it is
  // until then.
  void Arm() {
    QTimer::singleShot(0, &alive, [this] {
      auto* form = qobject_cast<RigEditForm*>(QApplication::activeModalWidget());
      // If no rig edit form is the active modal window when the timer fires, the hand does nothing
      // and shown is not raised.
      if (!form) return;
      ++shown;
      rig = form->wanted.rig;
      if (fill) fill(form);
      if (!accept) {
        form->reject();
        return;
      }
      // The first button found is just a fallback. The loop replaces it with the button that
      // carries the Edit Rig id.
      auto* edit = form->findChild<QPushButton*>();
      for (QPushButton* button : form->findChildren<QPushButton*>())
        if (KeskTest::HandIdOf(button) == QLatin1String("rig-edit.edit-it")) edit = button;
      // The click is handled before this call returns, so a form still visible on the next line
      // has refused its values.
      edit->click();
      // A form that would not accept is closed so that the test goes on and fails.
      if (form->isVisible()) {
        for (QLabel* label : form->findChildren<QLabel*>())
          if (KeskTest::HandIdOf(label) == QLatin1String("rig-edit.trouble")) trouble = label->text();
        // The trouble text is read first. The test can then print it when EditRig returns false.
        form->reject();
      }
    });
  }
};

// The box is ticked by default, as RunAfterRunsTheNewRig shows. Tests that expect a single run
// clear it, or a "simulate" run would follow the edit.
void RunAfterOff(RigEditForm* form) { KeskTest::WithHandId<QCheckBox>(form, "rig-edit.run-after")->setChecked(false); }

}  // namespace

class MainWindowRigEditTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before every test function and every data row, so each row starts with no log
  // from the one before.
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QDir(qEnvironmentVariable("KESK_HOME")).mkpath(QStringLiteral("."));
    // Tests count the runs exactly, so lines left by an earlier row would make those counts wrong.
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kRigEditLog)));
    qputenv("KESK_STANDIN_RUN_LOG", kRigEditLog);
  }
  // Runs after a failed check as well. The canned output, error text and exit code would otherwise
  // answer the runs of later tests.
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_RUN_STDOUT", "KESK_STANDIN_RUN_STDERR",
                             "KESK_STANDIN_RUN_EXIT"})
      qunsetenv(name);
    // The project root belongs to the process, not to a window, so it outlives the MainWindow of
    // the test that set it.
    Engine::SetProjectRoot(QString());
  }

  // Which rig the form opens on: none in the folder, one, or several through the file
  // dialog (chosen or cancelled). Files of other kinds and folders are no rigs.
  void ChoosingTheRig_data() {
    // A name ending in a slash is made as a folder, any other name as a file with the arm rig in
    // it.
    QTest::addColumn<QStringList>("files");
    // An empty choice stands for a cancelled file dialog, or for a dialog that is never asked.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("formOn");
    QTest::addColumn<QString>("said");

    const QString none = "Drives and Limits: no rig in this project. Run Rig on an assembly writes one.";
    // Three near misses: the wrong ending, a further ending after .rig.json, and a folder with a
    // rig's name. None of them may count as a rig.
    QTest::newRow("none") << QStringList{"arm.json", "arm.rig.json.bak", "dir.rig.json/"} << "" << false << ""
                          << none;
    // With one rig there is nothing to choose, so the form opens without a file dialog.
    QTest::newRow("one") << QStringList{"arm.rig.json", "arm.json"} << "" << false << "arm.rig.json" << "";
    QTest::newRow("several, one chosen") << QStringList{"arm.rig.json", "leg.rig.json"} << "leg.rig.json" << true
                                         << "leg.rig.json" << "";
    QTest::newRow("several, none chosen")
        << QStringList{"arm.rig.json", "leg.rig.json"} << "" << true << "" << "";
  }
  void ChoosingTheRig() {
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    QFETCH(QString, formOn);
    QFETCH(QString, said);
    QTemporaryDir root;
    for (const QString& file : files) {
      if (file.endsWith('/'))
        QDir(root.path()).mkpath(file);
      else
        WriteRigFile(root.filePath(file), kArmRig);
    }
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = root.path();
    QStringList dialogs;
    // Takes the place of the file dialog and keeps its title, start folder and filter in one
    // string. The test can then check both whether it was asked and with what.
    w.bar().menuAsk.open = [&](const QString& title, const QString& start, const QString& filter) {
      dialogs << QStringList{title, start, filter}.join('|');
      return chosen.isEmpty() ? QString() : root.filePath(chosen);
    };
    // Clears whatever was said before, so that the rows expecting no message can compare with an
    // empty text.
    w.lastMessage.clear();
    RigFormHand hand;
    // This test is about which rig the form opens on, so the form is cancelled and no engine run
    // may follow.
    hand.accept = false;
    hand.Arm();
    w.bodies().EditRigDialog();
    QCOMPARE(hand.rig, formOn);
    QCOMPARE(hand.shown, formOn.isEmpty() ? 0 : 1);
    QCOMPARE(dialogs, asked ? QStringList{"Edit Rig|" + root.path() + "|Rigs (*.rig.json);;Rig specs (*.json)"}
                            : QStringList());
    QCOMPARE(w.lastMessage, said);
    if (!said.isEmpty()) QCOMPARE(w.voice().lastWarning, true);
    QVERIFY(RigEditRuns("rig").isEmpty());
  }

  // The edit runs in the rig's folder with the engine's project root left alone, writes
  // the new rig beside the old one, says it and remembers it unless items are being
  // reopened. An operand beginning with "-" is handed over as a path.
  void EditWritesTheNewRig_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<bool>("reopening");
    // The full argument list in order, so an extra, missing or misplaced option fails the row.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said");

    // Freeing the base, lifting by 25 and driving the elbow are the three changes. Hold 3 and
    // target 45 travel together as elbow=3,45, so the drive counts once.
    QTest::newRow("three changes")
        << "arm.rig.json" << true << false
        << QStringList{"rig",     "edit",       "arm.rig.json", "--free-base", "--lift", "25",
                       "--drive", "elbow=3,45", "--name",       "arm-edit",    "--json"}
        << "wrote arm-edit.rig.json, 3 changed";
    QTest::newRow("zero changes") << "arm.rig.json" << false << false
                                  << QStringList{"rig", "edit", "arm.rig.json", "--name", "arm-edit", "--json"}
                                  << "wrote arm-edit.rig.json, 0 changed";
    // The engine run and the message are the same as in the row before. The difference is that no
    // item is added to the working set.
    QTest::newRow("reopening items") << "arm.rig.json" << false << true
                                     << QStringList{"rig", "edit", "arm.rig.json", "--name", "arm-edit", "--json"}
                                     << "wrote arm-edit.rig.json, 0 changed";
    // The leading ./ keeps the file name from being read as an option.
    QTest::newRow("file beginning with a dash")
        << "-arm.rig.json" << false << false
        << QStringList{"rig", "edit", "./-arm.rig.json", "--name", "arm-edit", "--json"}
        << "wrote arm-edit.rig.json, 0 changed";
  }
  void EditWritesTheNewRig() {
    QFETCH(QString, file);
    QFETCH(bool, edits);
    QFETCH(bool, reopening);
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString folder = root.filePath("rigs");
    QDir().mkpath(folder);
    const QString rigPath = QDir(folder).filePath(file);
    WriteRigFile(rigPath, kArmRig);
    // The engine's root is a different folder from the rig's, so a run that used or changed the
    // root would show in the working folder or in the check after it.
    Engine::SetProjectRoot(elsewhere.path());
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = folder;
    w.bar().reopeningItems = reopening;
    const int itemsBefore = int(w.project().workingSet.items.size());
    // The spy is made before the edit starts, so a signal that comes early is still counted.
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    RigFormHand hand;
    // RunAfterOff comes before the early return, so the rows without edits also run "rig" alone.
    hand.fill = [edits](RigEditForm* form) {
      RunAfterOff(form);
      if (!edits) return;
      // Entry 1 of the base box is the free base, which becomes --free-base in the arguments and
      // fixedBase false in the written rig.
      KeskTest::WithHandId<QComboBox>(form, "rig-edit.base")->setCurrentIndex(1);
      KeskTest::WithHandId<QDoubleSpinBox>(form, "rig-edit.lift")->setValue(25);
      KeskTest::WithHandId<QCheckBox>(form, "rig-edit.drive")->setChecked(true);
      KeskTest::WithHandId<QDoubleSpinBox>(form, "rig-edit.hold")->setValue(3);
      KeskTest::WithHandId<QDoubleSpinBox>(form, "rig-edit.target")->setValue(45);
    };
    hand.Arm();
    // True means only that the edit was started. The result comes later through the event loop,
    // which is why the waiting message is checked first and the outcome after ProjectLoaded.
    QVERIFY2(w.bodies().EditRig(rigPath), qPrintable(hand.trouble));
    QCOMPARE(w.lastMessage, QString("Updating the rig..."));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 60000);
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.voice().lastWarning, false);
    QCOMPARE(Engine::ProjectRoot(), elsewhere.path());

    const QList<QJsonObject> runs = RigEditRuns("rig");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(RigEditArgsOf(runs[0]), args);
    // Compared as a canonical path, because a temporary folder may be reached through a symbolic
    // link while the process reports the real one.
    QCOMPARE(runs[0].value("cwd").toString(), QFileInfo(folder).canonicalFilePath());
    QVERIFY(RigEditRuns("simulate").isEmpty());

    // The old rig is as it was; the new one holds the edit.
    QCOMPARE(RigFileBytes(rigPath), kArmRig);
    const QString written = QDir(folder).filePath("arm-edit.rig.json");
    const QJsonObject rig = QJsonDocument::fromJson(RigFileBytes(written)).object().value("rig").toObject();
    QCOMPARE(rig.value("name").toString(), QString("arm-edit"));
    QCOMPARE(rig.value("fixedBase").toBool(), !edits);
    // Without edits the joint has no drive at all. A missing key reads as an empty object, so one
    // comparison covers both cases.
    QCOMPARE(rig.value("joints").toArray().at(0).toObject().value("drive").toObject(),
             edits ? (QJsonObject{{"hold", 3}, {"target", 45}}) : QJsonObject());

    if (reopening) {
      QCOMPARE(int(w.project().workingSet.items.size()), itemsBefore);
      return;
    }
    QCOMPARE(int(w.project().workingSet.items.size()), itemsBefore + 1);
    const ProjectItem& item = w.project().workingSet.items.last();
    QCOMPARE(item.name, QString("arm-edit.rig"));
    QCOMPARE(item.kind, QString("rig"));
    QCOMPARE(item.producedBy, QString("rig edit"));
    // The new rig is both the item's file and its spec, and both must resolve to the same path on
    // disk.
    QCOMPARE(w.project().workingSet.Resolve(item.path), written);
    QCOMPARE(w.project().workingSet.Resolve(item.spec), written);
    QCOMPARE(item.record, QString());
  }

  // With "Run the new rig" ticked the new rig runs at once, in its folder; the rig run's
  // answer is the one that says the project is loaded.
  void RunAfterRunsTheNewRig() {
    QTemporaryDir root;
    WriteRigFile(root.filePath("arm.rig.json"), kArmRig);
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = root.path();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    // No fill is set, so "Run the new rig" keeps its default tick and the form is accepted as it
    // opened.
    RigFormHand hand;
    hand.Arm();
    w.bodies().EditRigDialog();
    QCOMPARE(hand.shown, 1);
    // Waits on the log, because the second run starts only after the edit has answered and named
    // the new file.
    QTRY_COMPARE_WITH_TIMEOUT(RigEditRuns("simulate").size(), 1, 60000);
    const QJsonObject run = RigEditRuns("simulate").first();
    QCOMPARE(RigEditArgsOf(run), (QStringList{"simulate", "arm-edit.rig.json", "--json"}));
    QCOMPARE(run.value("cwd").toString(), QFileInfo(root.path()).canonicalFilePath());
    // Two runs took place but one signal is expected: the edit's answer leaves it to the rig run.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 60000);
    QCOMPARE(w.project().workingSet.items.last().name, QString("arm-edit.rig"));
  }

  // A "written" that is an absolute path is taken as it is, not joined to the folder.
  void AbsoluteWrittenIsTakenAsItIs() {
    QTemporaryDir root;
    QTemporaryDir other;
    WriteRigFile(root.filePath("arm.rig.json"), kArmRig);
    const QString elsewhere = other.filePath("far.rig.json");
    WriteRigFile(elsewhere, kArmRig);
    // The canned answer names a file in another folder. Its list of changes has one entry, which
    // gives the "1 changed" in the message.
    qputenv("KESK_STANDIN_RUN_STDOUT",
            QJsonDocument(QJsonObject{{"written", elsewhere}, {"editedFrom", QJsonObject{{"changes", QJsonArray{"x"}}}}})
                .toJson(QJsonDocument::Compact));
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    RigFormHand hand;
    hand.fill = RunAfterOff;
    hand.Arm();
    QVERIFY(w.bodies().EditRig(root.filePath("arm.rig.json")));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 60000);
    QCOMPARE(w.lastMessage, QString("wrote %1, 1 changed").arg(elsewhere));
    QCOMPARE(w.project().workingSet.Resolve(w.project().workingSet.items.last().path), elsewhere);
  }

  // Refusals: the rig file cannot be opened (no form, no run); the engine fails or
  // answers without "written" (refused with its sentence, the project loaded, nothing
  // remembered, the old rig untouched).
  void RefusalsAreSaid_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QString>("said");

    // The sentence comes from the error output when the program exits with 1.
    QTest::newRow("non-zero exit") << QByteArray() << QByteArray("the rig has no joint knee") << QByteArray("1")
                                   << "the rig has no joint knee";
    // An exit code of 0 is not enough: without "written" the edit counts as refused, and the error
    // output is what is said.
    QTest::newRow("exit 0 without written")
        << QByteArray(R"({"editedFrom": {"changes": []}})") << QByteArray("nothing was written") << QByteArray("0")
        << "nothing was written";
    // An empty "written" is treated like a missing one. As the error output is silent, the raw
    // standard output is said instead.
    QTest::newRow("exit 0, empty written, silent")
        << QByteArray(R"({"written": ""})") << QByteArray() << QByteArray("0") << R"({"written": ""})";
  }
  void RefusalsAreSaid() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, exit);
    QFETCH(QString, said);
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    WriteRigFile(root.filePath("arm.rig.json"), kArmRig);
    if (!out.isEmpty()) qputenv("KESK_STANDIN_RUN_STDOUT", out);
    if (!err.isEmpty()) qputenv("KESK_STANDIN_RUN_STDERR", err);
    qputenv("KESK_STANDIN_RUN_EXIT", exit);
    Engine::SetProjectRoot(elsewhere.path());
    MainWindow w;
    w.nobodyHere = true;
    const int itemsBefore = int(w.project().workingSet.items.size());
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    RigFormHand hand;
    hand.Arm();
    // Returns true even though the engine will refuse, since the run did start. The refusal is
    // seen in the message and the warning after the wait.
    QVERIFY(w.bodies().EditRig(root.filePath("arm.rig.json")));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 60000);
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.voice().lastWarning, true);
    QCOMPARE(Engine::ProjectRoot(), elsewhere.path());
    QCOMPARE(int(w.project().workingSet.items.size()), itemsBefore);
    // The run-after box was left ticked, so this shows that a refused edit also stops the run that
    // would have followed.
    QVERIFY(RigEditRuns("simulate").isEmpty());
    QCOMPARE(RigFileBytes(root.filePath("arm.rig.json")), kArmRig);
  }

  // The file is tried before the form is made, so EditRig returns false at once and the armed hand
  // finds nothing to fill in. The message ends with the system's own words for a missing file.
  void UnreadableRigOpensNoForm() {
    QTemporaryDir root;
    const QString missing = root.filePath("gone.rig.json");
    MainWindow w;
    w.nobodyHere = true;
    RigFormHand hand;
    hand.Arm();
    QVERIFY(!w.bodies().EditRig(missing));
    QCOMPARE(hand.shown, 0);
    QCOMPARE(w.lastMessage, QString("this window could not open %1: No such file or directory").arg(missing));
    QCOMPARE(w.voice().lastWarning, true);
    QVERIFY(RigEditRuns("rig").isEmpty());
  }

  // A cancelled form runs nothing.
  void CancelledFormRunsNothing() {
    QTemporaryDir root;
    WriteRigFile(root.filePath("arm.rig.json"), kArmRig);
    MainWindow w;
    RigFormHand hand;
    hand.accept = false;
    hand.Arm();
    // Cancelling gives false, the same answer as an unreadable rig. Here shown is 1, which tells
    // the two apart.
    QVERIFY(!w.bodies().EditRig(root.filePath("arm.rig.json")));
    QCOMPARE(hand.shown, 1);
    QVERIFY(RigEditRuns("rig").isEmpty());
  }

  // The rig an assembly run writes names its joints the way the rig edit form reads them.
  void AssembledRigReadsInTheForm() {
    QTemporaryDir root;
    // The joint has both an id, j1, and a name, elbow. The form's reader must end up with elbow,
    // so the two are kept different.
    WriteRigFile(root.filePath("top.json"),
                 R"({"parts": [{"name": "base", "path": "a.step"}, {"name": "arm", "path": "b.step"}],
                     "joints": [{"id": "j1", "name": "elbow", "kind": "hinge", "a": "base", "b": "arm"}]})");
    // The assembly and the rig written from it are named by bare file names, which are looked up
    // from this root.
    Engine::SetProjectRoot(root.path());
    const EngineReply reply = Engine::RunJson({"cad", "assemble", "top.json", "--rig", "--json"}, 30000);
    QVERIFY2(reply.ran && reply.exitCode == 0, qPrintable(reply.sentence()));
    QCOMPARE(reply.json.object().value("rig").toString(), QString("top.rig.json"));
    const QJsonObject spec = QJsonDocument::fromJson(RigFileBytes(root.filePath("top.rig.json"))).object();
    QStringList names;
    QStringList kinds;
    bool fixed = false;
    QString name;
    QString why;
    // Reads the name, the fixed base and the joints into the variables above. On failure the
    // reason is left in why and printed by the check.
    QVERIFY2(ReadRigJoints(spec, names, kinds, fixed, name, why), qPrintable(why));
    QCOMPARE(names, QStringList{"elbow"});
    QCOMPARE(kinds, QStringList{"hinge"});
    QCOMPARE(fixed, true);
    // The rig takes its name from the assembly file: top.json gives top.rig.json and a rig called
    // top.
    QCOMPARE(name, QString("top"));
  }

  // The Motion menu's entry opens the rig edit (the only rig opens its form at once).
  void MenuEntryOpensTheForm() {
    QTemporaryDir root;
    WriteRigFile(root.filePath("arm.rig.json"), kArmRig);
    MainWindow w;
    w.projectRoot = root.path();
    QAction* entry = w.Command("file.edit-rig");
    QVERIFY(entry);
    RigFormHand hand;
    hand.accept = false;
    hand.Arm();
    // Triggering calls the command directly and returns once the form is closed, so the hand's
    // record can be read on the next line.
    entry->trigger();
    QCOMPARE(hand.rig, QString("arm.rig.json"));
  }
};

KESK_TEST(MainWindowRigEditTest)
#include "MainWindowRigEditTest.moc"
