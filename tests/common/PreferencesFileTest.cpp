/*
 * Takes preferences out to a file and back in, and resets them by group or all at once. A round
 * trip has to restore the shared settings, while the recent projects and the AI privacy stay out
 * of the exported file and are not changed by an import. Failed exports and refused imports must
 * leave what was there before. The program variable and the navigation preset belong to the
 * process rather than to a store, so init() sets them back before each test.
 */
#include "KeskTest.h"

#include "PreferencesFixture.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "common/Navigation.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {

// Takes the first argument of each recorded signal in the order sent, so a comparison also catches
// a group that is signalled twice or out of turn.
QStringList Groups(const QSignalSpy& spy) {
  QStringList groups;
  for (const QList<QVariant>& args : spy) groups << args.at(0).toString();
  return groups;
}

// The order counts: a full reset and an import that is taken both signal these six in this order,
// even when the file held a single setting. The AI settings have no entry, as neither touches
// them.
const QStringList kAllGroups = {"units", "navigation", "display", "files", "engines", "general"};

// A short write counts as a failure too; the file is closed, and its buffer written out, when f
// goes out of scope.
bool Write(const QString& path, const QByteArray& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A file that cannot be opened reads as empty, so a comparison with known text fails for it as
// well.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class PreferencesFileTest : public QObject, public PreferencesFixture {
  Q_OBJECT

  QString tool;

 private slots:
  void init() {
    QVERIFY(OpenFreshStore());
    // The path has to name an existing file with the execute bit, or SetEnginePath() and the
    // imports would refuse it.
    tool = dir->filePath("freecadcmd");
    QVERIFY(Write(tool, "#!/bin/sh\n"));
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qunsetenv("KESK_FREECAD");
    QString reason;
    QVERIFY(Navigation::The()->Use("kesk", reason));
  }
  void cleanup() { CloseStore(); }

  void exportResetImportGivesTheSameSettingsBack() {
    QString reason;
    QVERIFY(prefs->SetUnitSystem("in", reason));
    prefs->SetZoomSpeed(2.5f);
    ViewLook look = ViewLook::Defaults();
    // The default is 4 samples, so 8 shows both that the reset took effect and that the import
    // undid it.
    look.samples = 8;
    prefs->SetLook(look);
    prefs->SetAutosaveMinutes(30);
    prefs->SetRecentCount(10);
    // Six projects fit while the count is 10. The reset brings the count back to 4, which leaves
    // numbers 6, 5, 4 and 3, the newest first.
    for (int i = 1; i <= 6; ++i) prefs->NoteRecent(QString("/w/%1.keskproj.json").arg(i));
    QVERIFY(prefs->SetEnginePath("KESK_FREECAD", tool, reason));
    prefs->SetSolverTimeLimitSeconds(60);
    prefs->SetDeveloperTools(true);
    prefs->SetAiPrivacy("any", QString());
    QVERIFY(Navigation::The()->Use("blender", reason));

    const QString exported = dir->filePath("kesk-preferences.ini");
    QVERIFY(prefs->ExportTo(exported, reason));
    QSettings file(exported, QSettings::IniFormat);
    QCOMPARE(file.value("navigation/preset").toString(), QString("blender"));
    QCOMPARE(file.value("engines/KESK_FREECAD").toString(), tool);
    QVERIFY(!file.contains("files/recent"));
    QVERIFY(!file.contains("ai/privacy"));

    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    prefs->ResetAll();
    QCOMPARE(Groups(changed), kAllGroups);
    QCOMPARE(prefs->UnitSystem(), QString("mm"));
    // The figures keep a unit system of their own, which has to follow the preferences on a reset
    // and on an import.
    QCOMPARE(Figures::Now().system, Figures::System::Millimetres);
    QCOMPARE(prefs->look.samples, 4);
    QCOMPARE(prefs->DeveloperTools(), false);
    QCOMPARE(prefs->SolverTimeLimitSeconds(), 900);
    // init() had removed the variable, so giving back its earlier value means unsetting it.
    QVERIFY(!qEnvironmentVariableIsSet("KESK_FREECAD"));
    QCOMPARE(Navigation::The()->Current(), QString("kesk"));
    const QStringList firstFour = {"/w/6.keskproj.json", "/w/5.keskproj.json", "/w/4.keskproj.json",
                                   "/w/3.keskproj.json"};
    QCOMPARE(prefs->Recent(), firstFour);
    QCOMPARE(prefs->AiPrivacy(QString()), QString("any"));

    // Without this the groups of the reset would still stand before those of the import.
    changed.clear();
    QVERIFY(prefs->ImportFrom(exported, reason));
    // An import can succeed and still give a reason, naming settings it did not take; an empty one
    // shows that nothing was turned down.
    QCOMPARE(reason, QString());
    QCOMPARE(Groups(changed), kAllGroups);
    QCOMPARE(prefs->UnitSystem(), QString("in"));
    QCOMPARE(Figures::Now().system, Figures::System::Inches);
    QCOMPARE(prefs->ZoomSpeed(), 2.5f);
    QCOMPARE(prefs->look.samples, 8);
    QCOMPARE(prefs->AutosaveMinutes(), 30);
    QCOMPARE(prefs->RecentCount(), 10);
    QCOMPARE(prefs->SolverTimeLimitSeconds(), 60);
    QCOMPARE(prefs->DeveloperTools(), true);
    QCOMPARE(qEnvironmentVariable("KESK_FREECAD"), tool);
    QCOMPARE(Navigation::The()->Current(), QString("blender"));
    // The count is 10 again, but the two projects the reset dropped do not return, because the
    // file never held the list.
    QCOMPARE(prefs->Recent(), firstFour);
  }

  void exportHoldsOnlyTheSharedGroupsAndThePreset() {
    // These calls leave a confidential project, a recent project and an autosave note in the
    // store, none of which may reach the file.
    prefs->SetAiProjectConfidential("/w/p", true);
    prefs->NoteRecent("/w/p.keskproj.json");
    Preferences::Unfinished note;
    note.id = 77;
    note.autosave = "/w/p.keskproj.autosave.json";
    prefs->NoteAutosave(note);
    QString reason;
    const QString exported = dir->filePath("out.ini");
    QVERIFY(prefs->ExportTo(exported, reason));
    QSettings file(exported, QSettings::IniFormat);
    // Settings that were never changed are not written out; the preset is, even when it is the one
    // a test starts with.
    QCOMPARE(file.allKeys(), QStringList{"navigation/preset"});
    QCOMPARE(file.value("navigation/preset").toString(), QString("kesk"));
  }

  // A file bigger than the process may write makes every write fail, for root as well.
  void failedExportLeavesTheEarlierFileWhole() {
    const QString exported = dir->filePath("kept.ini");
    const QByteArray earlier = "[units]\nsystem=m\n";
    QVERIFY(Write(exported, earlier));
    prefs->SetDeveloperTools(true);

    rlimit was{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &was), 0);
    rlimit small = was;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    // Eight bytes are fewer than any group heading and setting together need.
    small.rlim_cur = 8;
    // Writing past the limit raises this signal, which ends the process by default; when it is
    // ignored, the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString reason;
    // The result is checked only after the limit and the handler are back: a failing check returns
    // from the test at once and would leave the whole process under the eight byte limit.
    const bool wrote = prefs->ExportTo(exported, reason);
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!wrote);
    QCOMPARE(reason, QString("Could not write the file. Choose a folder you can write to."));
    QCOMPARE(Read(exported), earlier);
    // The whole list is compared, so a partly written file left under another visible name would
    // show.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files),
             QStringList({"freecadcmd", "kept.ini", "preferences.ini"}));
  }

  void exportIntoAMissingFolderFails() {
    QString reason;
    // Export does not create the folders on the way, and gives the same reason as for a write that
    // fails.
    QVERIFY(!prefs->ExportTo(dir->filePath("no/such/folder/out.ini"), reason));
    QCOMPARE(reason, QString("Could not write the file. Choose a folder you can write to."));
  }

  // "@" in the file stands for the path of a runnable program, "#" for the test folder.
  void importRefusals_data() {
    QTest::addColumn<QString>("file");  // null: the test folder itself
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("freecad");  // KESK_FREECAD afterwards
    QTest::newRow("folder") << QString() << false
                            << "No such file. Choose a preferences file exported from Kesk."
                            << "";
    // The heading's bracket is never closed, which makes the file malformed; that gets another
    // reason than a well-formed file with nothing to take.
    QTest::newRow("not ini") << "[units\nsystem=in\n"
                             << false << "Not a preferences file. Choose one exported from Kesk."
                             << "";
    QTest::newRow("only ai") << "[ai]\nprivacy=any\n"
                             << false << "The file holds no Kesk preferences."
                             << "";
    QTest::newRow("only the recent list") << "[files]\nrecent=/x/a.keskproj.json\n"
                                          << false << "The file holds no Kesk preferences."
                                          << "";
    // An unknown preset is passed over without being named in the reason, unlike a refused engine
    // path.
    QTest::newRow("unknown preset") << "[navigation]\npreset=maya\n"
                                    << false << "The file holds no Kesk preferences."
                                    << "";
    // A setting equal to the present one still counts as taken, so all groups are signalled
    // although nothing differs.
    QTest::newRow("preset in use") << "[navigation]\npreset=kesk\n"
                                   << true << ""
                                   << "";
    QTest::newRow("group name case") << "[Units]\nsystem=in\n"
                                     << false << "The file holds no Kesk preferences."
                                     << "";
    QTest::newRow("program") << "[engines]\nKESK_FREECAD=@\n"
                             << true << ""
                             << "@";
    // The quotes keep the blanks when the INI file is parsed, so it is the import that has to trim
    // them.
    QTest::newRow("program with blanks") << "[engines]\nKESK_FREECAD=\"  @ \"\n"
                                         << true << ""
                                         << "@";
    // The prefix alone is not enough to be accepted. With nothing else in the file the import
    // fails, and the reason joins both sentences.
    QTest::newRow("not a program variable") << "[engines]\nKESK_HOME=@\n"
                                            << false
                                            << "The file holds no Kesk preferences. These settings were not "
                                               "taken: engines/KESK_HOME (KESK_HOME is "
                                               "not a variable the engine reads for a program)."
                                            << "";
    // The unit system is good, so the import is taken; the two refused settings are listed with
    // their own reasons, parted by a semicolon.
    QTest::newRow("relative program")
        << "[units]\nsystem=in\n[engines]\nKESK_FREECAD=bin/freecadcmd\nKESK_PRIVACY=@\n"
        << true
        << "These settings were not taken: engines/KESK_FREECAD (the path has to be absolute, because the "
           "engine "
           "runs in the project's folder, not this one); engines/KESK_PRIVACY (KESK_PRIVACY is not a "
           "variable the "
           "engine reads for a program)."
        << "";
    QTest::newRow("missing program")
        << "[units]\nsystem=in\n[engines]\nKESK_FREECAD=#/none\n"
        << true
        << "These settings were not taken: engines/KESK_FREECAD (there is no file at "
           "#/none)."
        << "";
    QTest::newRow("folder as program")
        << "[units]\nsystem=in\n[engines]\nKESK_FREECAD=#\n"
        << true
        << "These settings were not taken: engines/KESK_FREECAD (# is not a program "
           "this machine can run)."
        << "";
    // QSettings reads a backslash in an INI key as a step into a group, so this arrives as
    // engines/KESK/KESK_FREECAD, and the part after engines/ is no known variable.
    QTest::newRow("nested engine key")
        << "[units]\nsystem=in\n[engines]\nKESK\\KESK_FREECAD=@\n"
        << true
        << "These settings were not taken: engines/KESK/KESK_FREECAD (KESK/KESK_FREECAD "
           "is not a variable the engine reads for a program)."
        << "";
    // An unquoted comma makes QSettings return a list of strings, which is refused as a whole
    // although both entries are runnable.
    QTest::newRow("list of paths")
        << "[units]\nsystem=in\n[engines]\nKESK_FREECAD=@, @\n"
        << true
        << "These settings were not taken: engines/KESK_FREECAD (the value is not one "
           "path)."
        << "";
  }
  void importRefusals() {
    QFETCH(QString, file);
    QFETCH(bool, taken);
    QFETCH(QString, reason);
    QFETCH(QString, freecad);
    // The text is taken by value because replace() changes it in place; file, reason and expected
    // variable all pass through here, so their paths agree.
    auto fill = [this](QString text) { return text.replace("@", tool).replace("#", dir->path()); };
    prefs->SetAiPrivacy("local", QString());
    prefs->NoteRecent("/w/kept.keskproj.json");
    qunsetenv("KESK_HOME");
    qunsetenv("KESK_PRIVACY");
    QString path = dir->path();
    // Only a null string stands for the folder row; the path then stays the test folder, which
    // exists but is no file.
    if (!file.isNull()) {
      path = dir->filePath("import.ini");
      QVERIFY(Write(path, fill(file).toUtf8()));
    }
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    QString why;
    QCOMPARE(prefs->ImportFrom(path, why), taken);
    QCOMPARE(why, fill(reason));
    QCOMPARE(Groups(changed), taken ? kAllGroups : QStringList());
    QCOMPARE(qEnvironmentVariable("KESK_FREECAD"), fill(freecad));
    QVERIFY(!qEnvironmentVariableIsSet("KESK_HOME"));
    QVERIFY(!qEnvironmentVariableIsSet("KESK_PRIVACY"));
    QCOMPARE(prefs->AiPrivacy(QString()), QString("local"));
    QCOMPARE(prefs->Recent(), QStringList{"/w/kept.keskproj.json"});
    // EnginesSet() must agree with the environment: a refused path may not be remembered either.
    QCOMPARE(prefs->EnginesSet(), freecad.isEmpty() ? QStringList() : QStringList{"KESK_FREECAD"});
  }

  void importOfAMissingFileTakesNothing() {
    QString why;
    QVERIFY(!prefs->ImportFrom(dir->filePath("none.ini"), why));
    QCOMPARE(why, QString("No such file. Choose a preferences file exported from Kesk."));
  }

  void resetFilesKeepsTheFirstFourRecentProjects() {
    prefs->SetRecentCount(10);
    prefs->SetAutosave(false);
    for (int i = 1; i <= 7; ++i) prefs->NoteRecent(QString("/w/%1.json").arg(i));
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    prefs->Reset("files");
    QCOMPARE(Groups(changed), QStringList{"files"});
    // Read from the store itself, to show that the list was cut there and not just shortened for
    // display: of seven projects, 7 to 4 remain.
    QCOMPARE(prefs->Store().value("files/recent").toStringList(),
             QStringList({"/w/7.json", "/w/6.json", "/w/5.json", "/w/4.json"}));
    QCOMPARE(prefs->RecentCount(), 4);
    QCOMPARE(prefs->Autosave(), true);

    // With no projects to keep, the reset has to leave the key out.
    prefs->ClearRecent();
    prefs->Reset("files");
    QVERIFY(!QSettings(File(), QSettings::IniFormat).contains("files/recent"));
  }

  void resetOfOtherGroupsChangesNothing() {
    prefs->SetAiPrivacy("any", QString());
    prefs->SetDeveloperTools(true);
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    // "general" is signalled by ResetAll(), which also turns the developer tools off, but given
    // alone it does nothing here. "Units" fails on its capital letter, and an empty name is not
    // taken to mean all groups.
    for (const char* group : {"ai", "recovery", "general", "Units", ""}) prefs->Reset(group);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(prefs->AiPrivacy(QString()), QString("any"));
    QCOMPARE(prefs->DeveloperTools(), true);
  }
};

KESK_TEST(PreferencesFileTest)
#include "PreferencesFileTest.moc"
