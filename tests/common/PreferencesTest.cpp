/*
 * Checks the single settings of a store from three sides: what a getter makes of stored text, what
 * a setter writes and announces, and what a second store reads from a copy of the file. Getters()
 * maps names to calls, so that table rows can pick a getter and the restart test can walk through
 * them all. Further tests cover settings that reach other code or depend on a folder: units, zoom
 * at the cursor and the privacy level of a project. The last class looks at where the shared store
 * keeps its file.
 */
#include "KeskTest.h"

#include "PreferencesFixture.h"
#include "common/Figures.h"
#include "common/Preferences.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Getter = std::function<QVariant(const Preferences&)>;

// One table serves both the limits test and the restart test, so a getter added here is also
// compared after a restart. ZoomSpeed is widened to double to match the expected values, and
// AiPrivacy is asked without a project, which gives the default level. The map is built on first
// use and lives until the process ends.
const QMap<QString, Getter>& Getters() {
  static const QMap<QString, Getter> getters = {
      {"UnitSystem", [](const Preferences& p) { return QVariant(p.UnitSystem()); }},
      {"Decimals", [](const Preferences& p) { return QVariant(p.Decimals()); }},
      {"ZoomSpeed", [](const Preferences& p) { return QVariant(double(p.ZoomSpeed())); }},
      {"InvertZoom", [](const Preferences& p) { return QVariant(p.InvertZoom()); }},
      {"ZoomAtCursorChoice", [](const Preferences& p) { return QVariant(p.ZoomAtCursorChoice()); }},
      {"Autosave", [](const Preferences& p) { return QVariant(p.Autosave()); }},
      {"AutosaveMinutes", [](const Preferences& p) { return QVariant(p.AutosaveMinutes()); }},
      {"ProjectFolder", [](const Preferences& p) { return QVariant(p.ProjectFolder()); }},
      {"RecentCount", [](const Preferences& p) { return QVariant(p.RecentCount()); }},
      {"AssistantControl", [](const Preferences& p) { return QVariant(p.AssistantControl()); }},
      {"AiSetupDone", [](const Preferences& p) { return QVariant(p.AiSetupDone()); }},
      {"AiPrivacy", [](const Preferences& p) { return QVariant(p.AiPrivacy(QString())); }},
      {"DeveloperTools", [](const Preferences& p) { return QVariant(p.DeveloperTools()); }},
      {"CommandInTooltips", [](const Preferences& p) { return QVariant(p.CommandInTooltips()); }},
      {"SolverTimeLimitSeconds", [](const Preferences& p) { return QVariant(p.SolverTimeLimitSeconds()); }},
  };
  return getters;
}

// A file that cannot be opened reads as empty text, so a search for a written line fails as it
// should.
QString FileText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

}  // namespace

class PreferencesTest : public QObject, public PreferencesFixture {
  Q_OBJECT

 private slots:
  // Runs before each data row too, so a setter row starts from defaults and its first call is a
  // real change.
  void init() { QVERIFY(OpenFreshStore()); }
  void cleanup() { CloseStore(); }

  void getterReadsStoredValuesWithinLimits_data() {
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");  // null: nothing stored
    QTest::addColumn<QVariant>("expected");
    // A default-constructed QString is null, which the test tells apart from an empty text: null
    // stores nothing, while "" would be stored.
    const QString none;
    QTest::newRow("system default") << "UnitSystem"
                                    << "units/system" << none << QVariant("mm");
    QTest::newRow("system m") << "UnitSystem"
                              << "units/system"
                              << "m" << QVariant("m");
    QTest::newRow("system in") << "UnitSystem"
                               << "units/system"
                               << "in" << QVariant("in");
    // Names of unit systems are matched exactly. Neither a capital letter nor a trailing blank is
    // forgiven, and both rows fall back to "mm".
    QTest::newRow("system upper M") << "UnitSystem"
                                    << "units/system"
                                    << "M" << QVariant("mm");
    QTest::newRow("system trailing blank") << "UnitSystem"
                                           << "units/system"
                                           << "m " << QVariant("mm");
    // The default of -1 is also the lower limit; the range runs from -1 to 6.
    QTest::newRow("decimals default") << "Decimals"
                                      << "units/decimals" << none << QVariant(-1);
    QTest::newRow("decimals 9") << "Decimals"
                                << "units/decimals"
                                << "9" << QVariant(6);
    QTest::newRow("decimals -5") << "Decimals"
                                 << "units/decimals"
                                 << "-5" << QVariant(-1);
    // A word converts to 0, which lies inside the range, so the result is 0 and not the default
    // -1.
    QTest::newRow("decimals word") << "Decimals"
                                   << "units/decimals"
                                   << "two" << QVariant(0);
    QTest::newRow("zoom default") << "ZoomSpeed"
                                  << "navigation/zoomSpeed" << none << QVariant(1.0);
    // The speed is held between 0.25 and 4.
    QTest::newRow("zoom high") << "ZoomSpeed"
                               << "navigation/zoomSpeed"
                               << "10" << QVariant(4.0);
    QTest::newRow("zoom low") << "ZoomSpeed"
                              << "navigation/zoomSpeed"
                              << "0.1" << QVariant(0.25);
    QTest::newRow("zoom word") << "ZoomSpeed"
                               << "navigation/zoomSpeed"
                               << "fast" << QVariant(0.25);
    // A comparison with NaN is false, so a plain minimum and maximum may let it through. It has to
    // end at the lower limit like a word does.
    QTest::newRow("zoom nan") << "ZoomSpeed"
                              << "navigation/zoomSpeed"
                              << "nan" << QVariant(0.25);
    QTest::newRow("invert default") << "InvertZoom"
                                    << "navigation/invertZoom" << none << QVariant(false);
    QTest::newRow("cursor default") << "ZoomAtCursorChoice"
                                    << "navigation/zoomAtCursor" << none << QVariant("style");
    QTest::newRow("cursor off") << "ZoomAtCursorChoice"
                                << "navigation/zoomAtCursor"
                                << "off" << QVariant("off");
    // Only the exact lower-case words count; "ON" reads as the default "style".
    QTest::newRow("cursor ON") << "ZoomAtCursorChoice"
                               << "navigation/zoomAtCursor"
                               << "ON" << QVariant("style");
    QTest::newRow("autosave default") << "Autosave"
                                      << "files/autosave" << none << QVariant(true);
    QTest::newRow("minutes default") << "AutosaveMinutes"
                                     << "files/autosaveMinutes" << none << QVariant(10);
    // Minutes are held between 1 and 120, so a stored 0 does not mean "off".
    QTest::newRow("minutes 0") << "AutosaveMinutes"
                               << "files/autosaveMinutes"
                               << "0" << QVariant(1);
    // The word becomes 0 and is raised to 1; the default of 10 is for a missing key only.
    QTest::newRow("minutes word") << "AutosaveMinutes"
                                  << "files/autosaveMinutes"
                                  << "ten" << QVariant(1);
    QTest::newRow("minutes 500") << "AutosaveMinutes"
                                 << "files/autosaveMinutes"
                                 << "500" << QVariant(120);
    QTest::newRow("folder default") << "ProjectFolder"
                                    << "files/projectFolder" << none << QVariant(QString());
    QTest::newRow("recent count default") << "RecentCount"
                                          << "files/recentCount" << none << QVariant(4);
    // The count is held between 0 and 20, and 0 is a valid count that keeps no list.
    QTest::newRow("recent count -3") << "RecentCount"
                                     << "files/recentCount"
                                     << "-3" << QVariant(0);
    QTest::newRow("recent count 25") << "RecentCount"
                                     << "files/recentCount"
                                     << "25" << QVariant(20);
    QTest::newRow("control default") << "AssistantControl"
                                     << "ai/assistantControl" << none << QVariant(false);
    QTest::newRow("setup default") << "AiSetupDone"
                                   << "ai/setupDone" << none << QVariant(false);
    QTest::newRow("privacy default") << "AiPrivacy"
                                     << "ai/privacy" << none << QVariant("local");
    QTest::newRow("privacy any") << "AiPrivacy"
                                 << "ai/privacy"
                                 << "any" << QVariant("any");
    // An unknown level, or a known one in the wrong case as in the next row, reads as "local", the
    // level that keeps prompts here.
    QTest::newRow("privacy unknown") << "AiPrivacy"
                                     << "ai/privacy"
                                     << "cloud" << QVariant("local");
    QTest::newRow("privacy case") << "AiPrivacy"
                                  << "ai/privacy"
                                  << "Public" << QVariant("local");
    QTest::newRow("developer default") << "DeveloperTools"
                                       << "general/developerTools" << none << QVariant(false);
    QTest::newRow("tooltips default") << "CommandInTooltips"
                                      << "general/commandInTooltips" << none << QVariant(true);
    // An ini file holds text, so the word "false" has to be read as a bool and not as a text that
    // is present.
    QTest::newRow("tooltips false") << "CommandInTooltips"
                                    << "general/commandInTooltips"
                                    << "false" << QVariant(false);
    QTest::newRow("solver default") << "SolverTimeLimitSeconds"
                                    << "engines/solverTimeLimit" << none << QVariant(900);
    // Seconds are held between 10 and 7200.
    QTest::newRow("solver 5") << "SolverTimeLimitSeconds"
                              << "engines/solverTimeLimit"
                              << "5" << QVariant(10);
    QTest::newRow("solver 10000") << "SolverTimeLimitSeconds"
                                  << "engines/solverTimeLimit"
                                  << "10000" << QVariant(7200);
  }
  void getterReadsStoredValuesWithinLimits() {
    QFETCH(QString, getter);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QVariant, expected);
    // Written by Qt under the key's own name and parsed afresh from disk.
    if (!stored.isNull()) {
      {
        // The inner block ends the life of seed, whose destructor writes the file; without it the
        // copy below could miss the value. The copy gets a name of its own because QSettings
        // shares the parsed content of a path within a process.
        QSettings seed(dir->filePath("seed.ini"), QSettings::IniFormat);
        seed.setValue(key, stored);
      }
      QVERIFY(QFile::copy(dir->filePath("seed.ini"), dir->filePath("stored.ini")));
    }
    // For rows with nothing stored this file does not exist, so the store opens empty and the
    // getter shows its default.
    const auto read = Preferences::OpenSeparate(dir->filePath("stored.ini"));
    // A name missing from the table gives an empty std::function, and calling that throws, so a
    // misspelt row cannot pass.
    const QVariant got = Getters().value(getter)(*read);
    // Only the zoom speed rows hold a double. They go through the floating-point QCOMPARE, which
    // allows for tiny rounding differences.
    if (expected.typeId() == QMetaType::Double)
      QCOMPARE(got.toDouble(), expected.toDouble());
    else
      QCOMPARE(got, expected);
  }

  // Each row runs its setter twice: the first call writes the line to the file at once
  // and announces the group; the second announces again only where the setter
  // does not compare.
  void settersWriteThroughAndAnnounce_data() {
    // This column is also the key into the setters map of the test, so the text must be the same
    // in both places, argument included.
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("group");  // empty: announces nothing
    QTest::addColumn<bool>("always");
    QTest::newRow("unit system") << "SetUnitSystem in"
                                 << "system=in"
                                 << "units" << false;
    // Limits are applied before writing: 9 reaches the file as 6. The other limited rows show the
    // same, such as 10 written as 4 for the zoom speed.
    QTest::newRow("decimals limited") << "SetDecimals 9"
                                      << "decimals=6"
                                      << "units" << false;
    QTest::newRow("zoom speed") << "SetZoomSpeed 2.5"
                                << "zoomSpeed=2.5"
                                << "navigation" << false;
    QTest::newRow("zoom speed limited") << "SetZoomSpeed 10"
                                        << "zoomSpeed=4"
                                        << "navigation" << false;
    QTest::newRow("invert zoom") << "SetInvertZoom"
                                 << "invertZoom=true"
                                 << "navigation" << false;
    QTest::newRow("zoom at cursor on") << "SetZoomAtCursorChoice on"
                                       << "zoomAtCursor=on"
                                       << "navigation" << false;
    QTest::newRow("autosave") << "SetAutosave"
                              << "autosave=false"
                              << "files" << false;
    QTest::newRow("autosave minutes") << "SetAutosaveMinutes 0"
                                      << "autosaveMinutes=1"
                                      << "files" << false;
    // The setter is given "  /work//a/b/ ", so the line also shows that outer blanks, the doubled
    // slash and the trailing one are removed.
    QTest::newRow("project folder") << "SetProjectFolder"
                                    << "projectFolder=/work/a/b"
                                    << "files" << false;
    QTest::newRow("recent count") << "SetRecentCount 25"
                                  << "recentCount=20"
                                  << "files" << false;
    QTest::newRow("assistant control") << "SetAssistantControl"
                                       << "assistantControl=true"
                                       << "ai" << false;
    // This setting is written but announced to nobody, like the tooltips row below; the empty
    // group makes the test expect no signal from either call.
    QTest::newRow("setup done") << "SetAiSetupDone"
                                << "setupDone=true"
                                << "" << false;
    // "local" is what an empty store answers anyway, yet the setter writes and announces it, and
    // does so again on the second call.
    QTest::newRow("privacy") << "SetAiPrivacy"
                             << "privacy=local"
                             << "ai" << true;
    QTest::newRow("confidential") << "SetAiProjectConfidential"
                                  << "confidential=true"
                                  << "ai" << true;
    QTest::newRow("developer tools") << "SetDeveloperTools"
                                     << "developerTools=true"
                                     << "general" << false;
    QTest::newRow("tooltips") << "SetCommandInTooltips"
                              << "commandInTooltips=false"
                              << "" << false;
    QTest::newRow("solver low") << "SetSolverTimeLimitSeconds 5"
                                << "solverTimeLimit=10"
                                << "engines" << false;
    QTest::newRow("solver high") << "SetSolverTimeLimitSeconds 10000"
                                 << "solverTimeLimit=7200"
                                 << "engines" << false;
    // A look is written as many keys; the edge width stands for them all here. SetLook() does not
    // compare with the old look, so both calls announce.
    QTest::newRow("look") << "SetLook"
                          << "edgeWidth=1.25"
                          << "display" << true;
  }
  void settersWriteThroughAndAnnounce() {
    QFETCH(QString, setter);
    QFETCH(QString, line);
    QFETCH(QString, group);
    QFETCH(bool, always);
    Preferences& p = *prefs;
    const QMap<QString, std::function<void()>> setters = {
        {"SetUnitSystem in",
         [&] {
           // QVERIFY returns from the lambda only, but the failure is still recorded against the
           // running row.
           QString r;
           QVERIFY(p.SetUnitSystem("in", r));
         }},
        {"SetDecimals 9", [&] { p.SetDecimals(9); }},
        {"SetZoomSpeed 2.5", [&] { p.SetZoomSpeed(2.5f); }},
        {"SetZoomSpeed 10", [&] { p.SetZoomSpeed(10.f); }},
        {"SetInvertZoom", [&] { p.SetInvertZoom(true); }},
        {"SetZoomAtCursorChoice on", [&] { p.SetZoomAtCursorChoice("on"); }},
        {"SetAutosave", [&] { p.SetAutosave(false); }},
        {"SetAutosaveMinutes 0", [&] { p.SetAutosaveMinutes(0); }},
        {"SetProjectFolder", [&] { p.SetProjectFolder("  /work//a/b/ "); }},
        {"SetRecentCount 25", [&] { p.SetRecentCount(25); }},
        {"SetAssistantControl", [&] { p.SetAssistantControl(true); }},
        {"SetAiSetupDone", [&] { p.SetAiSetupDone(true); }},
        {"SetAiPrivacy", [&] { p.SetAiPrivacy("local", QString()); }},
        {"SetAiProjectConfidential", [&] { p.SetAiProjectConfidential("/work/p", true); }},
        {"SetDeveloperTools", [&] { p.SetDeveloperTools(true); }},
        {"SetCommandInTooltips", [&] { p.SetCommandInTooltips(false); }},
        {"SetSolverTimeLimitSeconds 5", [&] { p.SetSolverTimeLimitSeconds(5); }},
        {"SetSolverTimeLimitSeconds 10000", [&] { p.SetSolverTimeLimitSeconds(10000); }},
        {"SetLook", [&] { p.SetLook(ViewLook::Defaults()); }},
    };
    // Needed before operator[], which would add an empty function for an unknown name, and calling
    // that throws.
    QVERIFY(setters.contains(setter));
    QSignalSpy changed(prefs.get(), &Preferences::Changed);

    // Nothing calls sync() between this and the reading of the file, so the setter itself must
    // have written it.
    setters[setter]();
    // Nested keys are written with backslashes inside their group's section.
    const QRegularExpression written("(^|\n|\\\\)" + QRegularExpression::escape(line) + "\n");
    // The pattern wants a line start or a backslash before the key and a line end after the value.
    // So "decimals=6" matches neither a longer key nor a value such as 60, while
    // "confidential=true" is found below its nested group. On failure the whole file is printed.
    QVERIFY2(FileText(File()).contains(written), qPrintable(FileText(File())));
    QStringList groups;
    for (const QList<QVariant>& args : changed) groups << args.at(0).toString();
    QCOMPARE(groups, group.isEmpty() ? QStringList() : QStringList{group});

    setters[setter]();
    // Where the setter compares, the count stays at what the first call gave, 1 or 0; where it
    // does not, the second call adds one signal and makes it 2.
    QCOMPARE(changed.count(), always ? 2 : groups.size());
  }

  // A copy of the file is parsed afresh, as the next run of the window reads it.
  void everySettingSurvivesARestart() {
    // Each value set below differs from the default of its getter, so a setting lost on the way
    // shows up as a difference.
    QString reason;
    QVERIFY(prefs->SetUnitSystem("m", reason));
    prefs->SetDecimals(2);
    prefs->SetZoomSpeed(0.5f);
    prefs->SetInvertZoom(true);
    prefs->SetZoomAtCursorChoice("off");
    prefs->SetAutosave(false);
    prefs->SetAutosaveMinutes(7);
    prefs->SetProjectFolder("/work/projects");
    prefs->SetRecentCount(6);
    // The comma and the blank matter: an ini file separates list entries by commas, so this one
    // path must not come back as two.
    prefs->NoteRecent("/work/projects/a, b.keskproj.json");
    prefs->SetAssistantControl(true);
    prefs->SetAiSetupDone(true);
    // Without a folder this sets the default level. The next two calls give one folder a level and
    // a confidential mark of its own, so both kinds of entry have to survive.
    prefs->SetAiPrivacy("public", QString());
    prefs->SetAiPrivacy("any", "/work/projects");
    prefs->SetAiProjectConfidential("/work/projects", true);
    prefs->SetDeveloperTools(true);
    prefs->SetCommandInTooltips(false);
    prefs->SetSolverTimeLimitSeconds(120);
    // The setter can refuse a path and say why in reason, so its result is checked. /bin/sh is a
    // program that exists on Unix systems.
    QVERIFY(prefs->SetEnginePath("KESK_TEST_RESTART", "/bin/sh", reason));

    const QString copy = dir->filePath("next-run.ini");
    QVERIFY(QFile::copy(File(), copy));
    // Opened under another path, because a second QSettings on the same path would share the
    // content already in memory.
    const auto next = Preferences::OpenSeparate(copy);
    for (auto it = Getters().cbegin(); it != Getters().cend(); ++it)
      QVERIFY2(it.value()(*next) == it.value()(*prefs), qPrintable(it.key()));
    // The loop only shows that both stores agree, which would also hold if neither had taken the
    // value. From here on the values themselves are named.
    QCOMPARE(next->DeveloperTools(), true);
    QCOMPARE(next->CommandInTooltips(), false);
    QCOMPARE(next->Recent(), QStringList{"/work/projects/a, b.keskproj.json"});
    // The level was set on the folder above, so a subfolder inherits it. The next line asks with a
    // trailing slash and must find the same entry.
    QCOMPARE(next->AiPrivacy("/work/projects/specs"), QString("any"));
    QCOMPARE(next->AiProjectConfidential("/work/projects/"), true);
    QCOMPARE(next->EnginePath("KESK_TEST_RESTART"), QString("/bin/sh"));
  }

  void zoomSpeedBelowItsStepIsNoChange() {
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    // The speed starts at 1, and a difference of 0.00005 is too small to count, so nothing is
    // written or announced. The step of 0.1 further down does count.
    prefs->SetZoomSpeed(1.00005f);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!prefs->Store().contains("navigation/zoomSpeed"));
    prefs->SetZoomSpeed(1.1f);
    QCOMPARE(changed.count(), 1);
    // The float nearest to 1.1 is about 1.1000000238, which is why the stored text below is longer
    // than the number that was set.
    QCOMPARE(prefs->ZoomSpeed(), 1.1f);
    // Written in full, so that the next run reads back the very same float.
    QCOMPARE(QSettings(File(), QSettings::IniFormat).value("navigation/zoomSpeed").toString(),
             QString("1.100000023841858"));
  }

  void unitsReachTheFigureSetting() {
    QString reason;
    // A refused system leaves the old one in place and explains itself in reason; the full
    // sentence is compared, so a change of its wording has to be made here too.
    QVERIFY(!prefs->SetUnitSystem("km", reason));
    QCOMPARE(reason, QString("there is no unit system called km; this window has mm, m and in"));
    QCOMPARE(prefs->UnitSystem(), QString("mm"));

    QVERIFY(prefs->SetUnitSystem("in", reason));
    prefs->SetDecimals(3);
    // Figures::Now() takes no store: the setters pass units and decimals on to this setting, so it
    // must follow at once.
    QCOMPARE(Figures::Now().system, Figures::System::Inches);
    QCOMPARE(Figures::Now().decimals, 3);
    QVERIFY(prefs->SetUnitSystem("m", reason));
    QCOMPARE(Figures::Now().system, Figures::System::Metres);

    // Raw writes go past the setters. The figure setting still holds metres and 3 decimals until a
    // store is opened on the file.
    prefs->Store().setValue("units/system", "in");
    prefs->Store().setValue("units/decimals", 12);
    // Puts the raw values on disk before the second store reads them.
    prefs->Store().sync();
    // Opening a store is enough to pass its units on, with the limits applied: the stored 12
    // arrives as 6.
    auto reopened = Preferences::OpenSeparate(File());
    QCOMPARE(Figures::Now().system, Figures::System::Inches);
    QCOMPARE(Figures::Now().decimals, 6);
  }

  void projectFolderIsCleanedAndBlanksClearIt() {
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    // Blanks count as no folder, and there is none yet, so this is no change and gives no signal.
    prefs->SetProjectFolder("   ");
    QCOMPARE(changed.count(), 0);
    prefs->SetProjectFolder(" /work//a/./b/ ");
    QCOMPARE(prefs->ProjectFolder(), QString("/work/a/b"));
    // Clearing removes the key instead of storing an empty text. The two signals come from setting
    // the folder and from clearing it.
    prefs->SetProjectFolder("   ");
    QCOMPARE(changed.count(), 2);
    QVERIFY(!QSettings(File(), QSettings::IniFormat).contains("files/projectFolder"));
  }

  void zoomAtCursorFollowsTheChoice() {
    // With the default choice "style" the argument is handed back unchanged; "on" and "off"
    // override it.
    QCOMPARE(prefs->ZoomAtCursor(true), true);
    QCOMPARE(prefs->ZoomAtCursor(false), false);
    prefs->SetZoomAtCursorChoice("off");
    QCOMPARE(prefs->ZoomAtCursor(true), false);
    prefs->SetZoomAtCursorChoice("on");
    QCOMPARE(prefs->ZoomAtCursor(false), true);
  }

  // Settings rows: "folder=level" or "folder=level+confidential", folders under the
  // temporary root; "*" is the default level.
  void privacyFollowsTheProjectFolder_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("project");  // under the root; "" is no project
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("stayHere");
    // Without any entry the level is "local", and prompts stay here.
    QTest::newRow("empty store") << QStringList() << "proj"
                                 << "local" << true;
    // The confidential mark does not alter the level, which still reads "public", but it keeps
    // prompts here on its own. The next row has the same level without the mark and lets them
    // leave.
    QTest::newRow("public and confidential") << QStringList{"proj=public+confidential"} << "proj"
                                             << "public" << true;
    QTest::newRow("public, not confidential") << QStringList{"proj=public"} << "proj"
                                              << "public" << false;
    QTest::newRow("subfolder of a confidential project")
        << QStringList{"proj=public+confidential"} << "proj/specs/brackets"
        << "public" << true;
    // An entry on a folder above the project goes before the default level, even when that default
    // is more open.
    QTest::newRow("subfolder of a local project") << QStringList{"*=any", "proj=local"} << "proj/specs"
                                                  << "local" << true;
    // The nearest folder with a level of its own decides: proj/open is closer to proj/open/x than
    // proj is.
    QTest::newRow("subfolder with its own level")
        << QStringList{"proj=local", "proj/open=any"} << "proj/open/x"
        << "any" << false;
    QTest::newRow("written with a trailing separator") << QStringList{"proj=public"} << "proj/"
                                                       << "public" << false;
    // The path cleans up to plain "proj", so both the level and the mark of that folder apply.
    QTest::newRow("written with dot segments")
        << QStringList{"proj=public+confidential"} << "proj/./specs/../"
        << "public" << true;
    QTest::newRow("default any") << QStringList{"*=any"} << "proj"
                                 << "any" << false;
    // An unknown level on a folder counts as "local". It is not skipped in favour of the default
    // "any", so a misspelt entry cannot open a project up.
    QTest::newRow("unknown project level") << QStringList{"*=any", "proj=cloud"} << "proj/specs"
                                           << "local" << true;
    QTest::newRow("unknown default level") << QStringList{"*=everywhere"} << "proj"
                                           << "local" << true;
    QTest::newRow("public without a project") << QStringList{"*=public"} << ""
                                              << "public" << false;
    // "project" begins with the letters of "proj" but is a folder beside it. Comparing paths as
    // bare prefixes would hand it the level "any".
    QTest::newRow("neighbour is not inside") << QStringList{"proj=any"} << "project"
                                             << "local" << true;
  }
  void privacyFollowsTheProjectFolder() {
    QFETCH(QStringList, settings);
    QFETCH(QString, project);
    QFETCH(QString, level);
    QFETCH(bool, stayHere);
    // None of these folders is made on disk, so the entries have to be found from the path text
    // alone.
    const QString root = dir->filePath("root");
    for (const QString& row : settings) {
      const QString folder = row.section('=', 0, 0);
      // For "proj=public+confidential" the folder is "proj" and the value "public+confidential".
      // The part before "+" is the level, and the mark is set by a second call.
      const QString value = row.section('=', 1);
      const QString path = folder == "*" ? QString() : root + "/" + folder;
      prefs->SetAiPrivacy(value.section('+', 0, 0), path);
      if (value.endsWith("+confidential")) prefs->SetAiProjectConfidential(path, true);
    }
    // An empty project has to stay empty; joined to the root it would ask about the root folder
    // and not about having no project.
    const QString asked = project.isEmpty() ? QString() : root + "/" + project;
    QCOMPARE(prefs->AiPrivacy(asked), level);
    QCOMPARE(prefs->AiPromptsStayHere(asked), stayHere);
  }

  void relativeAndAbsoluteProjectShareTheirKeys() {
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
    // The relative name must be completed when it is stored, because the lookup below uses the
    // full path from another current folder.
    prefs->SetAiPrivacy("any", "proj");
    // Put back before the comparison: QCOMPARE leaves the function on failure, and later tests
    // would then run in a folder that is deleted.
    QDir::setCurrent(before);
    QCOMPARE(prefs->AiPrivacy(dir->filePath("proj")), QString("any"));
  }
};

// The store file is chosen from KESK_PREFERENCES once, when the store is first used.
class PreferencesStoreFileTest : public QObject {
  Q_OBJECT

 private slots:
  void emptyVariableMeansTheUserScopeFile() {
    // Kept for two uses: to tell whether the store was opened before this test, and to set the
    // variable again at the end.
    const QString given = qEnvironmentVariable("KESK_PREFERENCES");
    qputenv("KESK_PREFERENCES", "");
    // If this is the first use in the process, the store picks its file now, while the variable is
    // empty.
    const QString file = Preferences::The()->StoreFile();
    // The store still sits on the file named by the variable, so it was opened before the variable
    // was emptied and there is nothing left to check.
    if (file == given) QSKIP("the store was opened by an earlier test class of this process");
    // A variable that is set but empty counts like one that is not set: the file is the one in the
    // user's settings folder, here below the test home.
    QCOMPARE(file, KeskTest::Home() + "/settings/Kesk/KeskPreferences.ini");
    qputenv("KESK_PREFERENCES", given.toUtf8());
    // Setting the variable again must not move a store that is already open; its file stays the
    // one chosen first.
    QCOMPARE(Preferences::The()->StoreFile(), file);
  }
};

KESK_TEST(PreferencesTest)
KESK_TEST(PreferencesStoreFileTest)
#include "PreferencesTest.moc"
