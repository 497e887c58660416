#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "common/Preferences.h"
#include "engine/KeyStore.h"
#include "help/UninstallDialog.h"
#include "common/Samples.h"
#include "engine/UninstallPlan.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A fresh data folder for one test function, inside the class's private home.
struct UninstallHome {
  // Declared before data, which is built from it: members are initialised in this order. The data
  // folder is one level down, so a test can put files beside it, such as an AppImage, that lie
  // outside what KESK_HOME names.
  QTemporaryDir dir{KeskTest::Home() + QStringLiteral("/uninstall-XXXXXX")};
  QString data = dir.filePath(QStringLiteral("kesk"));
  UninstallHome() {
    QDir().mkpath(data);
    // The destructor does not put the variable back. The next home overwrites it, so a test builds
    // its home before the dialog, whose engine run has to find this folder.
    qputenv("KESK_HOME", QFile::encodeName(data));
  }
  QString At(const QString& name) const { return QDir(data).filePath(name); }
};

// Creates the parent folders, then writes the given number of bytes and answers false when the
// open or the write falls short. The content is just the letter k repeated; the tests depend on
// the size, which comes back in the plan's lines.
bool UninstallPut(const QString& path, qint64 bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(QByteArray(bytes, 'k')) == bytes;
}

// Three items (a file, a folder, the AI set-up with the small local model), the
// person's exports, and another model on the machine.
void UninstallFill(const UninstallHome& home) {
  QVERIFY(UninstallPut(home.At("events.jsonl"), 5));
  // The two files add up to 1000 + 500 = 1500 bytes, which the plan shows for the whole folder as
  // 1.5 KB. Sizes count in thousands here, so the 2000 bytes of exports read 2.0 KB.
  QVERIFY(UninstallPut(home.At("checkpoints/one/a.bin"), 1000));
  QVERIFY(UninstallPut(home.At("checkpoints/b.bin"), 500));
  QFile setup(home.At("ai-setup.json"));
  QVERIFY(setup.open(QIODevice::WriteOnly));
  // Written by hand because its content matters: the installed entry is what brings up the offer
  // to remove one Ollama model as well. Expectations take this file's size from the disk or from
  // the dialog, so the text can change without breaking them.
  setup.write(R"({"local": {"installed": ["small"]}})");
  setup.close();
  QVERIFY(UninstallPut(home.At("exports/part.step"), 2000));
}

// Finds a button by its hand id and not by its text, which changes with the state, as from Cancel
// to Close. The search goes through all descendants, so buttons of a message box under the dialog
// are found too. An unknown id gives null, which most callers use without a check.
QPushButton* UninstallButton(const UninstallDialog& dialog, const QString& id) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (KeskTest::HandIdOf(button) == id) return button;
  return nullptr;
}

// The same search for other widget types. The null answer is useful in itself: it shows that the
// question about left-out items has gone.
template <typename T>
T* UninstallPart(const UninstallDialog& dialog, const QString& id) {
  for (T* part : dialog.findChildren<T*>())
    if (KeskTest::HandIdOf(part) == id) return part;
  return nullptr;
}

// The status is the first line of Said. Using value and not an index gives an empty string on an
// empty list, so a comparison fails instead of the test crashing.
QString UninstallStatus(const UninstallDialog& dialog) { return dialog.Said().value(0); }

// The keep list's row of the program itself, which stays until the system removes it.
QString UninstallProgramKept(const QString& folder = QCoreApplication::applicationDirPath()) {
  return "keep\t-\t" + folder + "\tthe Kesk program\tthe system removes it";
}

// True as soon as the status is no longer the reading line, so a refused plan counts as read too.
// Tests poll it with QTRY_VERIFY, which keeps the event loop turning while the child answers.
bool UninstallReadPlan(const UninstallDialog& dialog) {
  return UninstallStatus(dialog) != QStringLiteral("status\t") + UninstallDialog::WhyReading();
}

// The argument lists of the runs the stand-in logged in the data folder.
QList<QStringList> UninstallRuns(const QString& data) {
  QFile log(QDir(data).filePath("runs.log"));
  QList<QStringList> runs;
  if (!log.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : log.readAll().split('\n')) {
    // The text after the last line break is an empty piece, which would otherwise count as a run
    // without arguments.
    if (line.isEmpty()) continue;
    QStringList args;
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray()) args << arg.toString();
    runs << args;
  }
  return runs;
}

// Replaces the ending of the process with a list of the exit codes asked for, so that a click on
// Quit returns to the test. It must exist before the click. The destructor puts the real ending
// back, so keep it in the test's scope.
struct UninstallEnded {
  std::shared_ptr<QList<int>> codes = std::make_shared<QList<int>>();
  UninstallEnded() {
    // The handler shares ownership of the list through this copy and does not capture the object
    // itself, so the list lives as long as either of them.
    auto held = codes;
    UninstallDialog::SetEnd([held](int code) { held->append(code); });
  }
  ~UninstallEnded() { UninstallDialog::SetEnd(nullptr); }
};

}  // namespace

// The uninstall window over the stand-in engine as a real child: every test function
// has a data folder of its own, and the stand-in removes only inside it.
class UninstallDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // These settings are static and hold for the whole class. The engine's program folder is the
  // build's binary folder, where the child is looked up, and the project root is emptied.
  void initTestCase() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Engine::SetProjectRoot(QString());
    UninstallDialog::SetWaits({20000, 20000, 20000, 20000});
  }
  // Two separate settings are cleared: the folder the engine is started from, and the folder the
  // dialog names as the program's. Clearing the second also covers a test that stopped before it
  // could reset it.
  void cleanupTestCase() {
    Engine::Internal::SetProgramFolder(QString());
    UninstallDialog::SetProgramFolder(QString());
  }

  void thePlanIsShownAsTheEngineSaysIt() {
    UninstallHome home;
    UninstallFill(home);
    KeskTest::Env other("KESK_STANDIN_OLLAMA_OTHER", "mistral");
    UninstallDialog dialog(nullptr, {});
    // Compared before the event loop has turned, so this is the state the constructor leaves:
    // reading, nothing to remove yet, and Cancel as the default.
    QCOMPARE(dialog.Said(), QStringList({"status\tReading what Kesk wrote on this machine", "button\tRemove\tgreyed",
                                         "default\tCancel"}));
    QVERIFY(!UninstallButton(dialog, "uninstall.copy-data")->isEnabled());
    QVERIFY(UninstallButton(dialog, "uninstall.cancel")->autoDefault());
    QVERIFY(!UninstallButton(dialog, "uninstall.remove")->autoDefault());
    QTRY_VERIFY(UninstallReadPlan(dialog));

    // Worked out from the file on disk with the plan's own formatter, because the length of the
    // set-up text is not fixed in the test.
    const QString setupSize = UninstallPlan::Size(double(QFileInfo(home.At("ai-setup.json")).size()));
    QCOMPARE(dialog.Said(),
             QStringList({QStringLiteral("status\tKesk's own files on this machine, read from %1.").arg(home.data),
                          "remove\t" + setupSize + "\t" + home.At("ai-setup.json") + "\ta file of Kesk's",
                          "remove\t1.5 KB\t" + home.At("checkpoints") + "\ta folder of Kesk's",
                          "remove\t5 B\t" + home.At("events.jsonl") + "\ta file of Kesk's",
                          "keep\t2.0 KB\t" + home.At("exports") + "\twhat you exported\tyours",
                          UninstallProgramKept(), "button\tRemove 3 Items\tenabled", "default\tCancel"}));
    // The folder counts as one item, however many files it holds: set-up file, checkpoints and
    // event log make three. Exports are kept and not counted, and the model has its own tick box,
    // which starts unticked.
    QCOMPARE(dialog.RemoveCount(), 3);
    auto* models = UninstallPart<QCheckBox>(dialog, "uninstall.models");
    QVERIFY(models->isVisibleTo(&dialog));
    QVERIFY(!models->isChecked());
    QCOMPARE(models->text(), "Also remove the 1 Ollama model Kesk downloaded (1.9 GB): qwen2.5:3b");
    QVERIFY(UninstallButton(dialog, "uninstall.copy-data")->isEnabled());
    QLabel* notes = nullptr;
    // The notes are found by how their text starts. The model named in the environment must show
    // up here as the person's own and not in the tick box's text.
    for (QLabel* label : dialog.findChildren<QLabel*>())
      if (label->text().startsWith("mistral")) notes = label;
    QVERIFY(notes && notes->isVisibleTo(&dialog));
    QCOMPARE(notes->text(), "mistral: pulled by you\nThe program itself stays until the system removes it.");
    // The plan read nothing out of the folder.
    QVERIFY(QFile::exists(home.At("events.jsonl")));
  }

  // The rows cover two kinds of refusal. In the first two the engine turns down the folder; in the
  // others the answer is no plan, either because it is an array or because the exit code is 3.
  // With [1] the raw output becomes the status; with exit 3 the error text does.
  void aRefusedPlanLeavesOnlyClose_data() {
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QByteArray>("stdoutText");
    QTest::addColumn<QByteArray>("stderrText");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<QString>("status");
    const QString refused = QStringLiteral("the stand-in removes only a data folder named by KESK_HOME");
    QTest::newRow("the home folder itself") << "home" << QByteArray() << QByteArray() << QByteArray() << refused;
    QTest::newRow("the root") << "root" << QByteArray() << QByteArray() << QByteArray() << refused;
    QTest::newRow("an array") << "own" << QByteArray("[1]") << QByteArray() << QByteArray("0") << "[1]";
    QTest::newRow("exit not 0") << "own" << QByteArray("{}") << QByteArray("plan broke") << QByteArray("3")
                                << "plan broke";
  }
  // "own" matches neither of the folder branches below, so those rows keep the fresh folder that
  // UninstallHome set.
  void aRefusedPlanLeavesOnlyClose() {
    QFETCH(QString, dataFolder);
    QFETCH(QByteArray, stdoutText);
    QFETCH(QByteArray, stderrText);
    QFETCH(QByteArray, exitCode);
    QFETCH(QString, status);
    UninstallHome home;
    QVERIFY(UninstallPut(home.At("events.jsonl"), 5));
    // KESK_HOME is changed after the home is built, so the file made above stays at a known path
    // and can be checked at the end.
    if (dataFolder == "home") qputenv("KESK_HOME", QFile::encodeName(QDir::homePath()));
    if (dataFolder == "root") qputenv("KESK_HOME", "/");
    // Only the switches a row names are set: the stand-in reads an empty one as given.
    std::vector<std::unique_ptr<KeskTest::Env>> switches;
    if (!stdoutText.isNull()) switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_STDOUT", stdoutText));
    if (!stderrText.isNull()) switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_STDERR", stderrText));
    if (!exitCode.isNull()) switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_EXIT", exitCode));
    UninstallDialog dialog(nullptr, {});
    QTRY_VERIFY(UninstallReadPlan(dialog));
    QCOMPARE(dialog.Said(), QStringList({"status\t" + status, "button\tRemove\tgreyed", "default\tClose"}));
    QVERIFY(!UninstallButton(dialog, "uninstall.remove")->isVisibleTo(&dialog));
    QVERIFY(!UninstallButton(dialog, "uninstall.copy-data")->isEnabled());
    QString why;
    // Pressing is turned down with the reading reason even though the status line already shows
    // the refusal: without a plan, the dialog has nothing else to say about removal.
    QVERIFY(!dialog.PressRemove(why));
    QCOMPARE(why, UninstallDialog::WhyReading());
    // A refused plan is no plan: nothing recomputes the button from it.
    dialog.NoteRemove();
    QCOMPARE(dialog.Said().value(1), "button\tRemove\tgreyed");
    QVERIFY(QFile::exists(home.At("events.jsonl")));
  }

  // Without KESK_HOME the plan is read from .kesk in the home folder, where every verb
  // keeps its data, and it holds the window's settings too: what Kesk wrote is listed
  // and Remove takes it.
  void theDefaultDataFolderAndTheSettingsArePlanned_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("KESK_HOME unset") << false;
    QTest::newRow("KESK_HOME empty") << true;
  }
  // An empty KESK_HOME must behave like an unset one, so both rows expect the same lines.
  void theDefaultDataFolderAndTheSettingsArePlanned() {
    QFETCH(bool, named);
    UninstallHome own;
    if (named)
      qputenv("KESK_HOME", QByteArray());
    else
      qunsetenv("KESK_HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // A settings root of the test's own, set before the dialog is made, so that the settings
    // folder listed and removed holds just the 1500 bytes written below.
    QTemporaryDir settingsRoot(KeskTest::Home() + QStringLiteral("/config-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsRoot.path()));
    const QString data = QDir::home().filePath(QStringLiteral(".kesk"));
    const QString settings = QDir(settingsRoot.path()).filePath(QStringLiteral("Kesk"));
    QVERIFY(UninstallPut(QDir(data).filePath("events.jsonl"), 5));
    QVERIFY(UninstallPut(QDir(settings).filePath("KeskLayout.ini"), 1500));
    UninstallDialog dialog(nullptr, {});
    QTRY_VERIFY(UninstallReadPlan(dialog));
    QCOMPARE(dialog.Said(),
             QStringList({QStringLiteral("status\tKesk's own files on this machine, read from %1.").arg(data),
                          "remove\t5 B\t" + QDir(data).filePath("events.jsonl") + "\ta file of Kesk's",
                          "remove\t1.5 KB\t" + settings + "\tthe window's preferences, layout and command settings",
                          UninstallProgramKept(), "button\tRemove 2 Items\tenabled", "default\tCancel"}));
    QString why;
    QVERIFY2(dialog.PressRemove(why), qPrintable(why));
    QTRY_VERIFY(dialog.Said().contains("result\t2 items removed."));
    QVERIFY(!QFileInfo::exists(QDir(data).filePath("events.jsonl")));
    QVERIFY(!QFileInfo::exists(settings));
    // The removal takes the Kesk folder and stops there; the configuration root, which other
    // programs share, must still be a folder.
    QVERIFY(QFileInfo(settingsRoot.path()).isDir());
    qputenv("XDG_CONFIG_HOME", config);
    // This folder lies in the test home and not in the UninstallHome, so no destructor clears it.
    // Left in place, it would carry over into the next row.
    QDir(data).removeRecursively();
  }

  // What stays is listed, not only what the engine keeps in its data folder: the
  // person's projects (the projects folder, and a recent project kept elsewhere), the
  // copies of the samples, and the program itself until the system removes it.
  void whatStaysIsListed() {
    // Each kept line adds up its folder: 1200 + 800 = 2000 bytes gives 2.0 KB for the projects,
    // 300 B for the project elsewhere, and 40 + 2 = 42 B for the samples.
    UninstallHome home;
    QTemporaryDir places(KeskTest::Home() + QStringLiteral("/stays-XXXXXX"));
    const QString projects = places.filePath("Projects");
    QVERIFY(UninstallPut(projects + "/Plate/Plate.keskproj.json", 1200));
    QVERIFY(UninstallPut(projects + "/Plate/Plate.step", 800));
    QVERIFY(UninstallPut(places.filePath("Elsewhere/Bracket/Bracket.keskproj.json"), 300));
    Preferences::The()->SetProjectFolder(projects);
    Preferences::The()->ClearRecent();
    // Room for the four entries noted below, so that none pushes another out of the list.
    Preferences::The()->SetRecentCount(4);
    Preferences::The()->NoteRecent(projects + "/Plate/Plate.keskproj.json");
    Preferences::The()->NoteRecent(places.filePath("Elsewhere/Bracket/Bracket.keskproj.json"));
    // Nothing exists at this path, and the expected lines leave it out: a recent entry whose
    // project is gone is not listed as kept. The Plate entry gets no line of its own either,
    // because the projects folder already covers it.
    Preferences::The()->NoteRecent(places.filePath("Gone/Gone.keskproj.json"));
    // A sample's copy opened from the recent list is one of the samples' copies.
    Preferences::The()->NoteRecent(Samples::CopyParent() + "/bracket/bracket.keskproj.json");
    const QString samples = Samples::CopyParent();
    // The copies go to a fixed place outside this test's folders. It has to be empty first, or the
    // 42 B expected below would include someone else's files.
    QVERIFY(!QFileInfo::exists(samples));
    QVERIFY(UninstallPut(samples + "/bracket/README.md", 40));
    QVERIFY(UninstallPut(samples + "/bracket/bracket.keskproj.json", 2));
    UninstallDialog::SetProgramFolder("/opt/kesk/bin");
    UninstallDialog dialog(nullptr, {});
    QTRY_VERIFY(UninstallReadPlan(dialog));
    // Cleared before the comparison, which leaves the function when it fails. The plan has been
    // read by now, so its lines still name the copies.
    QDir(samples).removeRecursively();
    QStringList kept;
    for (const QString& line : dialog.Said())
      if (line.startsWith("keep\t")) kept << line;
    QCOMPARE(kept, (QStringList{"keep\t2.0 KB\t" + projects + "\tyour projects\tyours",
                                "keep\t300 B\t" + places.filePath("Elsewhere/Bracket") + "\tyour project Bracket\tyours",
                                "keep\t42 B\t" + samples + "\tyour copies of the samples\tyours",
                                "keep\t-\t/opt/kesk/bin\tthe Kesk program\tthe system removes it: sudo apt remove kesk"}));
    UninstallDialog::SetProgramFolder(QString());
    Preferences::The()->SetProjectFolder(QString());
    Preferences::The()->ClearRecent();
  }

  // An empty data folder shows both reasons in turn. While the plan is being read the press is
  // refused for that; once it is read, the count of 0 is the reason and the button stays greyed.
  void pressRemoveSaysWhyNot() {
    UninstallHome home;
    UninstallDialog dialog(nullptr, {});
    QString why;
    QVERIFY(!dialog.PressRemove(why));
    QCOMPARE(why, UninstallDialog::WhyReading());
    QTRY_VERIFY(UninstallReadPlan(dialog));
    QCOMPARE(dialog.RemoveCount(), 0);
    QCOMPARE(dialog.Said().mid(1),
             QStringList({UninstallProgramKept(), "button\tRemove 0 Items\tgreyed", "default\tCancel"}));
    QVERIFY(!dialog.PressRemove(why));
    QCOMPARE(why, "Nothing of Kesk's is left to remove.");
  }

  void copyMyDataFirstHoldsRemoveBack() {
    UninstallHome home;
    UninstallFill(home);
    QTemporaryDir into(KeskTest::Home() + "/into-XXXXXX");
    // Limits the switches to the takeout run, so the plan is still read without the delay. The
    // sleep of 1500 ms keeps the copy going long enough to look at the state in between.
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "takeout");
    KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", "1500");
    UninstallDialog dialog(nullptr, {});
    QTRY_VERIFY(UninstallReadPlan(dialog));
    // Stands in place of the folder chooser, which would wait for a person. Another caption gives
    // an empty path, which means cancelled, so no copy would start and the status check below
    // would fail.
    dialog.chooseFolder = [&into](QWidget*, const QString& caption) {
      return caption == QStringLiteral("Copy My Data To") ? into.path() : QString();
    };
    UninstallButton(dialog, "uninstall.copy-data")->click();
    QCOMPARE(UninstallStatus(dialog), "status\tCopying your data to " + into.path());
    QPushButton* remove = UninstallButton(dialog, "uninstall.remove");
    QVERIFY(!remove->isEnabled());
    QString why;
    QVERIFY(!dialog.PressRemove(why));
    QCOMPARE(why, "Your data is still being copied.");
    QTRY_COMPARE(UninstallStatus(dialog), "status\tYour data is copied to " + into.path() +
                                              ", but 2 items were not copied: checkpoints, exports.");
    QVERIFY(remove->isEnabled());
    // The button gave a reason while it was held back; with the copy over, an enabled button must
    // not go on showing it.
    QCOMPARE(remove->toolTip(), QString());
    QVERIFY(QFile::exists(QDir(into.path()).filePath("events.jsonl")));

    // A copy that fails says so and leaves removal possible.
    dialog.chooseFolder = [&into](QWidget*, const QString&) { return into.filePath("missing"); };
    UninstallButton(dialog, "uninstall.copy-data")->click();
    QTRY_COMPARE(UninstallStatus(dialog),
                 "status\tthere is no folder " + into.filePath("missing") + " to copy the data into");
    QVERIFY(remove->isEnabled());
  }

  // The copy's answer is read: what it left out, or an answer that cannot be read, is
  // said, and Remove then asks before anything goes; a whole copy lets Remove go at once.
  void whatTheCopyLeftOutIsAskedAbout_data() {
    QTest::addColumn<QByteArray>("answer");  // the copy's answer; null for the stand-in's own
    QTest::addColumn<QString>("status");     // %1 the folder
    QTest::addColumn<QString>("question");   // empty: Remove asks nothing
    QTest::newRow("three left out") << QByteArray() << "Your data is copied to %1, but 3 items were not copied: "
                                                       "checkpoints, exports, vault.key."
                                    << "The copy to %1 did not take 3 items: checkpoints, exports, vault.key. Remove "
                                       "Kesk's files anyway?";
    QTest::newRow("one left out") << QByteArray(R"({"dest": "d", "copied": [], "skipped": ["vault.key"]})")
                                  << "Your data is copied to %1, but 1 item was not copied: vault.key."
                                  << "The copy to %1 did not take 1 item: vault.key. Remove Kesk's files anyway?";
    QTest::newRow("unreadable") << QByteArray(R"({"copied": []})")
                                << "The copy to %1 answered in a form this window cannot read, so what it holds is "
                                   "not known: the copy names no destination and nothing copied, which every answer "
                                   "kesk takeout writes carries"
                                << "What the copy to %1 holds is not known. Remove Kesk's files anyway?";
    QTest::newRow("whole") << QByteArray(R"({"dest": "d", "copied": [], "skipped": []})")
                           << "Your data is copied to %1." << QString();
  }
  void whatTheCopyLeftOutIsAskedAbout() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, status);
    QFETCH(QString, question);
    UninstallHome home;
    UninstallFill(home);
    QVERIFY(UninstallPut(home.At("vault.key"), 32));
    QTemporaryDir into(KeskTest::Home() + "/into-XXXXXX");
    std::unique_ptr<KeskTest::Env> only;
    std::unique_ptr<KeskTest::Env> out;
    if (!answer.isNull()) {
      // The made-up answer is for the copy alone. Without this limit the plan and the removal
      // would get the same text as their output.
      only = std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_ONLY", "takeout");
      out = std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_STDOUT", answer);
    }
    UninstallDialog dialog(nullptr, {});
    QTRY_VERIFY(UninstallReadPlan(dialog));
    dialog.chooseFolder = [&into](QWidget*, const QString&) { return into.path(); };
    UninstallButton(dialog, "uninstall.copy-data")->click();
    QTRY_COMPARE(UninstallStatus(dialog), "status\t" + status.arg(into.path()));
    QString why;
    if (question.isEmpty()) {
      QVERIFY(dialog.PressRemove(why));
      QCOMPARE(UninstallStatus(dialog), "status\tRemoving");
      QVERIFY(!dialog.findChild<QMessageBox*>());
      // "default" turns to "other" when neither Cancel nor Remove is the default button any
      // longer, which marks the result page. Waiting for it lets the child finish before the home
      // is taken down.
      QTRY_VERIFY(dialog.Said().contains("default\tother"));
      return;
    }
    // Cancel leaves everything as it was.
    QVERIFY(dialog.PressRemove(why));
    QMessageBox* asked = UninstallPart<QMessageBox>(dialog, "uninstall.left-out");
    QVERIFY(asked);
    QCOMPARE(asked->text(), question.arg(into.path()));
    QCOMPARE(UninstallStatus(dialog), "status\t" + status.arg(into.path()));
    UninstallButton(dialog, "uninstall.left-out.cancel")->click();
    // The box may go only after a turn of the event loop, so its absence is polled.
    QTRY_VERIFY(!UninstallPart<QMessageBox>(dialog, "uninstall.left-out"));
    QCOMPARE(UninstallStatus(dialog), "status\t" + status.arg(into.path()));
    QVERIFY(UninstallButton(dialog, "uninstall.remove")->isEnabled());
    QCOMPARE(Engine::VerbsRunning(), 0);
    QVERIFY(QFile::exists(home.At("events.jsonl")));
    // Asked again, Remove Anyway goes on with the removal.
    QVERIFY(dialog.PressRemove(why));
    QTRY_VERIFY(UninstallButton(dialog, "uninstall.left-out.remove"));
    UninstallButton(dialog, "uninstall.left-out.remove")->click();
    QCOMPARE(UninstallStatus(dialog), "status\tRemoving");
    QTRY_VERIFY(dialog.Said().contains("default\tother"));
    QVERIFY(!QFile::exists(home.At("events.jsonl")));
  }

  // An empty choice leaves the window unchanged. A path starting with a dash is stopped before the
  // engine is started, since it would be read as an option there.
  void aCancelledOrRefusedChoiceStartsNoCopy_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("status");
    QTest::newRow("cancelled") << QString() << QString();
    QTest::newRow("an option") << "-rf"
                               << "-rf was not handed to the engine: it begins with \"-\", so the engine would read it "
                                  "as an option";
  }
  void aCancelledOrRefusedChoiceStartsNoCopy() {
    QFETCH(QString, chosen);
    QFETCH(QString, status);
    UninstallHome home;
    UninstallFill(home);
    UninstallDialog dialog(nullptr, {});
    QTRY_VERIFY(UninstallReadPlan(dialog));
    const QStringList before = dialog.Said();
    dialog.chooseFolder = [chosen](QWidget*, const QString&) { return chosen; };
    UninstallButton(dialog, "uninstall.copy-data")->click();
    // Starts from the lines before the click and changes at most the status, so any other line
    // that moved, such as a greyed button, fails the comparison.
    QStringList after = before;
    if (!status.isEmpty()) after[0] = "status\t" + status;
    QCOMPARE(dialog.Said(), after);
    QCOMPARE(Engine::VerbsRunning(), 0);
  }

  // A removal the running daemon refuses: Stop the Daemon comes up, a stuck daemon keeps
  // it, every press runs the hook again before the verb, and the keys stay stored.
  void aRefusedRemovalOffersToStopTheDaemon() {
    UninstallHome home;
    UninstallFill(home);
    QVERIFY(UninstallPut(home.At("daemon.pid"), 4));
    // The log is written into the data folder itself, so a later refused removal counts it: three
    // filled items and the log make 4.
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.log");
    QString why;
    QVERIFY2(KeyStore::Save("OPENAI_API_KEY", "sk-uninstall-0123456789", why), qPrintable(why));
    int hooked = 0;
    QList<int> runsAtHook;
    const QString data = home.data;
    UninstallDialog dialog(nullptr, [&hooked, &runsAtHook, data] {
      ++hooked;
      // Notes how many runs were logged when the hook was called. That gives the order: a count
      // that already included the new removal would mean the verb had gone first.
      runsAtHook << int(UninstallRuns(data).size());
    });
    QTRY_VERIFY(UninstallReadPlan(dialog));
    QVERIFY(dialog.Said().contains("keep\t4 B\t" + home.At("daemon.pid") + "\tthe daemon's process id\tthe daemon holds it"));
    QPushButton* stop = UninstallButton(dialog, "uninstall.stop-daemon");
    QPushButton* remove = UninstallButton(dialog, "uninstall.remove");

    QVERIFY(dialog.PressRemove(why));
    QCOMPARE(UninstallStatus(dialog), "status\tRemoving");
    QVERIFY(!UninstallButton(dialog, "uninstall.cancel")->isEnabled());
    QTRY_COMPARE(UninstallStatus(dialog), "status\tthe daemon is running; stop it with kesk daemon stop");
    QCOMPARE(KeyStore::Names(), QStringList({"OPENAI_API_KEY"}));
    QVERIFY(stop->isVisibleTo(&dialog));
    QVERIFY(remove->isEnabled());
    QCOMPARE(remove->text(), "Remove 4 Items");  // the run log joined the folder, the plan is not asked again
    QVERIFY(UninstallButton(dialog, "uninstall.cancel")->isEnabled());
    QCOMPARE(UninstallButton(dialog, "uninstall.cancel")->text(), "Cancel");

    {
      // Set inside a block, so that the second stop, further down, meets a daemon that does
      // answer.
      KeskTest::Env stuck("KESK_STANDIN_DAEMON_STUCK", "1");
      stop->click();
      QVERIFY(!stop->isEnabled());
      QTRY_COMPARE(UninstallStatus(dialog), "status\tthe daemon did not answer the stop and still runs");
      QVERIFY(stop->isVisibleTo(&dialog) && stop->isEnabled());
    }

    // Pressed again with the models ticked, the daemon still running.
    UninstallPart<QCheckBox>(dialog, "uninstall.models")->setChecked(true);
    QVERIFY(dialog.PressRemove(why));
    QTRY_VERIFY(remove->isEnabled());
    QCOMPARE(KeyStore::Names(), QStringList({"OPENAI_API_KEY"}));
    QCOMPARE(hooked, 2);
    const QList<QStringList> runs = UninstallRuns(home.data);
    QCOMPARE(runs, QList<QStringList>({{"uninstall", "--json"},
                                       {"uninstall", "--yes", "--json"},
                                       {"daemon", "stop"},
                                       {"uninstall", "--yes", "--models", "--json"}}));
    // The first press comes after the plan alone, so 1. The second comes after plan, refused
    // removal and failed stop, so 3. The removal each press starts is in neither count.
    QCOMPARE(runsAtHook, QList<int>({1, 3}));

    stop->click();
    QTRY_COMPARE(UninstallStatus(dialog), "status\tThe daemon is stopped.");
    QVERIFY(!stop->isVisibleTo(&dialog));
    QVERIFY(!QFile::exists(home.At("daemon.pid")));
    // Said ends with the button and then the default button while there is no result, so the
    // button is the line before the last.
    QCOMPARE(dialog.Said().value(dialog.Said().size() - 2), "button\tRemove 4 Items\tenabled");

    // A refusal naming the Daemon only in capitals offers nothing, and hides the button.
    stop->show();
    // Two words narrow the made-up answer to the real removal. The refused text matches on
    // "daemon" in small letters, so "Daemon busy" offers no stop.
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "uninstall --yes");
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", R"({"refused": "Daemon busy"})");
    QVERIFY(dialog.PressRemove(why));
    QTRY_COMPARE(UninstallStatus(dialog), "status\tDaemon busy");
    QVERIFY(!stop->isVisibleTo(&dialog));
    QVERIFY(QFile::exists(home.At("events.jsonl")));
    QCOMPARE(KeyStore::Names(), QStringList({"OPENAI_API_KEY"}));
    // The key outlived the refusals by design, so it is taken out here before the next test looks
    // at the stored names.
    QVERIFY(KeyStore::Forget("OPENAI_API_KEY", why));
  }

  // The planned items go; a folder outside the data folder, reached by links inside it,
  // keeps every file; the person's exports stay.
  void removalTakesOnlyThePlannedItems() {
    UninstallHome home;
    UninstallFill(home);
    QTemporaryDir outside(KeskTest::Home() + "/outside-XXXXXX");
    QVERIFY(UninstallPut(QDir(outside.path()).filePath("mine.txt"), 7));
    QVERIFY(UninstallPut(QDir(outside.path()).filePath("deep/more.txt"), 9));
    QVERIFY(QFile::link(outside.path(), home.At("linked")));
    // A second link, inside a folder that is removed as a whole. Emptying that folder must take
    // the link and not walk through it to the files outside.
    QVERIFY(QFile::link(outside.path(), home.At("checkpoints/one/inner-link")));
    UninstallDialog::SetProgramFolder("/usr/lib/kesk/bin");
    QString why;
    QVERIFY2(KeyStore::Save("OPENAI_API_KEY", "sk-uninstall-0123456789", why), qPrintable(why));
    int hooked = 0;
    UninstallDialog dialog(nullptr, [&hooked] { ++hooked; });
    QTRY_VERIFY(UninstallReadPlan(dialog));
    // The three filled items and the link at the top of the data folder. The inner link belongs to
    // checkpoints and is not counted.
    QCOMPARE(dialog.RemoveCount(), 4);
    UninstallPart<QCheckBox>(dialog, "uninstall.models")->setChecked(true);
    QVERIFY(dialog.PressRemove(why));
    QTRY_VERIFY(dialog.Said().contains("default\tother"));
    QCOMPARE(hooked, 1);
    QCOMPARE(KeyStore::Names(), QStringList());

    // Hidden and System are asked for so that dot files and links without a target would show up
    // as well; only exports may be left.
    QCOMPARE(QDir(home.data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({"exports"}));
    QVERIFY(QFile::exists(home.At("exports/part.step")));
    QVERIFY(QFile::exists(QDir(outside.path()).filePath("mine.txt")));
    QVERIFY(QFile::exists(QDir(outside.path()).filePath("deep/more.txt")));

    QCOMPARE(dialog.Said(),
             QStringList({"status\tKesk's files are removed. The program itself is removed by the system.",
                          "remove\t" + dialog.Said().value(1).section('\t', 1, 1) + "\t" + home.At("ai-setup.json") +
                              "\ta file of Kesk's",
                          "remove\t1.5 KB\t" + home.At("checkpoints") + "\ta folder of Kesk's",
                          "remove\t5 B\t" + home.At("events.jsonl") + "\ta file of Kesk's",
                          "remove\t0 B\t" + home.At("linked") + "\ta link",
                          "keep\t2.0 KB\t" + home.At("exports") + "\twhat you exported\tyours",
                          UninstallProgramKept("/usr/lib/kesk/bin"), "button\tRemove 4 Items\tgreyed", "default\tother",
                          "result\t4 items removed, and 1 Ollama model.", "program\tThe program is at /usr/lib/kesk/bin."}));
    for (const char* id : {"uninstall.remove", "uninstall.cancel", "uninstall.copy-data", "uninstall.stop-daemon",
                              "uninstall.program-act"})
      QVERIFY2(!UninstallButton(dialog, id)->isVisibleTo(&dialog), qPrintable(id));
    QPushButton* quit = UninstallButton(dialog, "uninstall.quit");
    QVERIFY(quit->isVisibleTo(&dialog) && quit->isDefault());
    QVERIFY(!UninstallPart<QWidget>(dialog, "uninstall.failed-list")->isVisibleTo(&dialog));

    // Put in place before the click; without it Quit would end the test program.
    UninstallEnded ended;
    quit->click();
    QCOMPARE(*ended.codes, QList<int>({0}));
  }

  // An AppImage path goes before the program folder, and an empty one counts as unset. For the
  // folder, the rows fix that the match is by leading text and by capitals: /opt/kesk-nightly gets
  // the apt line, /opt/Kesk just its path.
  void theProgramLineSaysHowTheProgramGoes_data() {
    QTest::addColumn<QByteArray>("appImage");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("line");
    QTest::newRow("an AppImage") << QByteArray("/home/p/Kesk.AppImage") << "/opt/kesk/bin"
                                 << "The program is /home/p/Kesk.AppImage. A desktop entry an AppImage integrator made "
                                    "is the integrator's to remove.";
    QTest::newRow("empty is unset") << QByteArray("") << "/opt/kesk/bin"
                                    << "Remove the program with:  sudo apt remove kesk";
    QTest::newRow("a prefix") << QByteArray() << "/opt/kesk-nightly" << "Remove the program with:  sudo apt remove kesk";
    QTest::newRow("other capitals") << QByteArray() << "/opt/Kesk" << "The program is at /opt/Kesk.";
  }
  void theProgramLineSaysHowTheProgramGoes() {
    QFETCH(QByteArray, appImage);
    QFETCH(QString, folder);
    QFETCH(QString, line);
    UninstallHome home;
    if (appImage.isNull())
      qunsetenv("APPIMAGE");
    else
      qputenv("APPIMAGE", appImage);
    UninstallDialog::SetProgramFolder(folder);
    UninstallDialog dialog(nullptr, {});
    // Hands the dialog a result directly, so the last page can be tested without running a
    // removal. One removed entry gives "1 item removed."
    dialog.ShowResult(QJsonObject{{"removed", QJsonArray{"a"}}});
    // Cleared before the checks so that a failing one does not leave the variable set for later
    // tests. The lines below still name the AppImage, so the dialog has taken the path by now.
    qunsetenv("APPIMAGE");
    QCOMPARE(dialog.Said().mid(dialog.Said().size() - 2), QStringList({"result\t1 item removed.", "program\t" + line}));
    QPushButton* act = UninstallButton(dialog, "uninstall.program-act");
    QCOMPARE(act->isVisibleTo(&dialog), !appImage.isEmpty());
    if (!appImage.isEmpty()) QCOMPARE(act->text(), "Move the AppImage to the Trash and Quit");
  }

  // One click does both steps: the file goes to the Trash, then the process is asked to end with
  // 0.
  void theAppImageGoesToTheTrash() {
    UninstallHome home;
    const QString file = QDir(home.dir.path()).filePath("Kesk-test.AppImage");
    QVERIFY(UninstallPut(file, 64));
    qputenv("APPIMAGE", QFile::encodeName(file));
    UninstallDialog dialog(nullptr, {});
    dialog.ShowResult(QJsonObject{{"removed", QJsonArray{}}});
    qunsetenv("APPIMAGE");
    UninstallEnded ended;
    UninstallButton(dialog, "uninstall.program-act")->click();
    QCOMPARE(*ended.codes, QList<int>({0}));
    QVERIFY(!QFile::exists(file));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    // Makes sure the Trash is the one inside the test home, not that of the person running the
    // tests.
    QVERIFY2(trash.startsWith(KeskTest::Home()), qPrintable(trash));
    QVERIFY(QFile::exists(trash + "/Kesk-test.AppImage"));
  }

  void onlyAPlainFileIsTrashed_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a missing path") << "missing";
    QTest::newRow("a link to a file") << "link";
  }
  // In each row the click must end nothing, say that the move failed, and leave Quit on show as
  // the way out. The target folder lies beside the link, so the test can see that its file was not
  // touched.
  void onlyAPlainFileIsTrashed() {
    QFETCH(QString, kind);
    UninstallHome home;
    const QString target = QDir(home.dir.path()).filePath("target");
    QVERIFY(UninstallPut(QDir(target).filePath("inside.txt"), 3));
    const QString path = QDir(home.dir.path()).filePath("Kesk.AppImage");
    if (kind == "folder") QVERIFY(QDir().mkpath(QDir(path).filePath("usr")));
    if (kind == "link") QVERIFY(QFile::link(QDir(target).filePath("inside.txt"), path));
    qputenv("APPIMAGE", QFile::encodeName(path));
    UninstallDialog dialog(nullptr, {});
    dialog.ShowResult(QJsonObject{{"removed", QJsonArray{}}});
    qunsetenv("APPIMAGE");
    UninstallEnded ended;
    UninstallButton(dialog, "uninstall.program-act")->click();
    QVERIFY(ended.codes->isEmpty());
    QCOMPARE(dialog.Said().last(), "program\t" + path + " could not be moved to the Trash.");
    // exists follows a link to its target, so isSymLink is asked too: the link itself must still
    // be there. Only the row without anything at the path expects false.
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), kind != "missing");
    QVERIFY(QFile::exists(QDir(target).filePath("inside.txt")));
    // A link moved to the Trash would keep the name Kesk.AppImage there, so the name is looked up
    // as well as the original place.
    QVERIFY(!QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files")
                 .exists("Kesk.AppImage"));
    QVERIFY(UninstallButton(dialog, "uninstall.quit")->isVisibleTo(&dialog));
  }

  // Quit ends the process for real with 0: one run of this program as a child.
  void quitEndsTheProcessWithZero() {
    if (qEnvironmentVariableIsSet("KESK_UNINSTALL_QUIT_CHILD")) {
      UninstallHome home;
      UninstallDialog dialog(nullptr, {});
      dialog.ShowResult(QJsonObject{{"removed", QJsonArray{"a"}}});
      UninstallButton(dialog, "uninstall.quit")->click();
      QFAIL("Quit came back");
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KESK_UNINSTALL_QUIT_CHILD", "1");
    // The child draws to no screen, so it does not depend on the display the parent uses.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"UninstallDialogTest", "quitEndsTheProcessWithZero"});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Exit code 0 is not enough by itself, since a function that simply passed would give it too;
    // the check of the output below tells the two apart.
    QCOMPARE(child.exitCode(), 0);
    // It ended inside the test function: the test library never said the function passed.
    QVERIFY2(!child.readAllStandardOutput().contains("PASS   : UninstallDialogTest::quitEndsTheProcessWithZero"),
             "the child finished its test function");
  }
};

KESK_TEST(UninstallDialogTest)

// The keys forgotten on removal are the real Secret Service's, inside the private
// keyring the test runs with (tests/support/with-keyring.sh).
class UninstallKeyringTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Leaves the choice of store to the default, and the next line drops what was loaded before.
    // Both must come before the first Save, or the keys could go to the store an earlier class
    // used.
    qunsetenv("KESK_KEYSTORE");
    KeyStore::ResetLoaded();
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    UninstallDialog::SetWaits({20000, 20000, 20000, 20000});
  }
  // Only the engine's folder is cleared, since this class sets no program folder on the dialog.
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  void removalForgetsEveryStoredKey() {
    UninstallHome home;
    QString why;
    QVERIFY2(KeyStore::Save("KESK_UNINSTALL_TEST_A_KEY", "sk-uninstall-a-0123456789", why), qPrintable(why));
    QVERIFY2(KeyStore::Save("KESK_UNINSTALL_TEST_B_KEY", "sk-uninstall-b-0123456789", why), qPrintable(why));
    // Confirms that both keys are stored before the removal; otherwise the empty list at the end
    // would prove nothing.
    QCOMPARE(KeyStore::Names(), QStringList({"KESK_UNINSTALL_TEST_A_KEY", "KESK_UNINSTALL_TEST_B_KEY"}));
    QVERIFY(UninstallPut(home.At("events.jsonl"), 5));
    UninstallDialog dialog(nullptr, {});
    QTRY_VERIFY(UninstallReadPlan(dialog));
    QVERIFY(dialog.PressRemove(why));
    // The data folder's file and the window's settings, where the key store keeps the
    // names of its keys.
    QTRY_VERIFY(dialog.Said().contains("result\t2 items removed."));
    QCOMPARE(KeyStore::Names(), QStringList());
    // Asks the keyring through another program, because an empty list of names only shows that the
    // key store has forgotten them, not that the secrets are gone.
    for (const char* name : {"KESK_UNINSTALL_TEST_A_KEY", "KESK_UNINSTALL_TEST_B_KEY"}) {
      QProcess lookup;
      // When secret-tool is not installed the path is empty, the start fails and so does the wait,
      // so the test fails instead of passing unseen.
      lookup.start(QStandardPaths::findExecutable("secret-tool"), {"lookup", "service", "Kesk", "variable", name});
      QVERIFY(lookup.waitForFinished(15000));
      // secret-tool ends with 1 when it finds no match; 0 would mean the secret is still stored.
      QCOMPARE(lookup.exitCode(), 1);
    }
  }
};

KESK_KEYRING_TEST(UninstallKeyringTest)

#include "UninstallDialogTest.moc"
