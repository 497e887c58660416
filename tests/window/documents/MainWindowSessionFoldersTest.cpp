/*
 * Checks what the window says after reading a project's folder, and which file path it proposes
 * for saving a project. The reading tests fill a temporary folder, point both the engine and the
 * window at it, start ReadProjectFolders and wait for its callback before looking at the messages.
 * Several tests change state outside the window, namely the engine's project root, an environment
 * variable and the preferences, so what one test leaves set would reach the next.
 */
#include "KeskTest.h"

#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "projectfiles/Project.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/part/PartRevisionRules.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Leaves an empty file at path, emptying one already there; the parent folder must exist. A
// failure ends the whole run through qFatal, since a QVERIFY in a free function would return only
// from that function and let the test go on.
void TouchFoldersFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

class MainWindowSessionFoldersTest : public QObject {
  Q_OBJECT

 private slots:
  void PartsAmongRows() {
    QJsonArray listed;
    // a.step and a.stl share a base name and make one part, sub/B.STP is another despite its
    // capitals and subfolder, and notes.txt is none: 2 parts in 4 rows.
    for (const char* path : {"a.step", "a.stl", "sub/B.STP", "notes.txt"}) listed.append(QJsonObject{{"path", path}});
    int rows = 0;
    QCOMPARE(PartRevisionRules::PartsAmongRows(listed, &rows), 2);
    QCOMPARE(rows, 4);
    // The row count is optional, and an empty list gives 0.
    QCOMPARE(PartRevisionRules::PartsAmongRows(QJsonArray()), 0);
  }

  // The engine's part list gives the ready sentence, the part files and the tooltip,
  // and then always runs, refused or not.
  void ProjectFoldersAreCounted_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("livePart");
    QTest::addColumn<QString>("later");  // said by another act while the list is on its way
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("tip");
    QTest::newRow("one part in two files")
        << QStringList{"a.step", "a.stl"} << false << QString() << "Ready  -  1 part" << "1 part in this project"
        << "1 part, a solid or a mesh each, among the 2 files listed in this project";
    // c.txt is on disk but not among the files the tooltip counts: three files are made, 2 are
    // listed. The preview and outline of the next row are listed, yet add no part.
    QTest::newRow("two parts") << QStringList{"a.step", "b.stl", "c.txt"} << false << QString() << "Ready  -  2 parts"
                               << "2 parts in this project"
                               << "2 parts, a solid or a mesh each, among the 2 files listed in this project";
    // The preview mesh beside a part and the outline a sketch writes are not parts.
    QTest::newRow("a part with its preview and a sketch's outline")
        << QStringList{"Part1.step", "Part1.stl", "Part1.preview.stl", "NewSketch.sketch.step"} << false
        << QString() << "Ready  -  1 part" << "1 part in this project"
        << "1 part, a solid or a mesh each, among the 4 files listed in this project";
    // The ready sentence still takes the count of 0, while the last message keeps the open part's
    // line.
    QTest::newRow("none while a part is open")
        << QStringList{} << true << QString() << "Ready  -  0 parts" << "alpha: no features yet"
        << "0 parts, a solid or a mesh each, among the 0 files listed in this project";
    // A save that renamed the folder asks for the list before it says what it wrote:
    // the count that comes after does not take the save's line.
    QTest::newRow("a save said while the list is on its way")
        << QStringList{"Part1.step"} << false << "Saved Part1 in /tmp"
        << "Ready  -  1 part"
        << "Saved Part1 in /tmp"
        << "1 part, a solid or a mesh each, among the 1 files listed in this project";
  }
  void ProjectFoldersAreCounted() {
    QFETCH(QStringList, files);
    QFETCH(bool, livePart);
    QFETCH(QString, later);
    QFETCH(QString, ready);
    QFETCH(QString, said);
    QFETCH(QString, tip);
    QTemporaryDir folder;
    for (const QString& file : files) TouchFoldersFile(folder.filePath(file));
    Engine::SetProjectRoot(folder.path());
    MainWindow window;
    // The window keeps its own root beside the engine's, so both are set to the same folder before
    // the read.
    window.projectRoot = folder.path();
    if (livePart) QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    // The open part's line, which the read says over only for a while.
    if (livePart) window.SayEngine("alpha: no features yet", false);
    // Connected before the read starts, so that no signal is missed.
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    bool ran = false;
    window.runs().ReadProjectFolders([&] { ran = true; });
    // Said before the wait below turns the event loop, so it falls between the request and the
    // handling of its answer.
    if (!later.isEmpty()) window.SayEngine(later, false);
    QTRY_VERIFY_WITH_TIMEOUT(ran, 60000);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(window.voice().readySentence, ready);
    QCOMPARE(window.lastMessage, said);
    QCOMPARE(window.voice().infoLine->toolTip(), tip);
    // The engine's root outlives this window and its temporary folder, so it is cleared for the
    // next test.
    Engine::SetProjectRoot(QString());
  }

  // A project read from its file says what it lists, as the way out's question names it,
  // not its parts alone.
  void AProjectFileSaysAllItLists_data() {
    QTest::addColumn<QStringList>("kinds");  // the items listed, by kind
    QTest::addColumn<QString>("said");
    QTest::newRow("a part alone") << QStringList{"part"} << "1 part in this project";
    QTest::newRow("a part, its drawing, a CAM program and a scan")
        << QStringList{"part", "caddrawsheet", "cadcam", "scan"}
        << "1 part, 1 drawing, 1 CAM program and 1 scan in this project";
  }
  void AProjectFileSaysAllItLists() {
    QFETCH(QStringList, kinds);
    QFETCH(QString, said);
    QTemporaryDir folder;
    TouchFoldersFile(folder.filePath("Part1.step"));
    Engine::SetProjectRoot(folder.path());
    MainWindow window;
    window.projectRoot = folder.path();
    // The project is filled in memory: the test writes no project file, and of the items listed
    // only Part1.step exists on disk.
    Project& listed = window.project().workingSet;
    listed.path = folder.filePath("Bench.keskproj.json");
    for (const QString& kind : kinds) {
      ProjectItem item;
      item.kind = kind;
      item.name = kind == QLatin1String("part") ? QStringLiteral("Part1") : kind;
      item.path = kind == QLatin1String("part") ? QStringLiteral("Part1.step") : kind + QStringLiteral(".json");
      listed.items.append(item);
    }
    bool ran = false;
    window.runs().ReadProjectFolders([&] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 60000);
    // Cleared before the comparisons, because a failed QCOMPARE returns from the test at once.
    Engine::SetProjectRoot(QString());
    QCOMPARE(window.lastMessage, said);
    // Even with four items listed the ready sentence counts parts alone, while the last message
    // names each kind.
    QCOMPARE(window.voice().readySentence, QStringLiteral("Ready  -  1 part"));
  }

  void RefusedListStillRunsOn() {
    QTemporaryDir folder;
    // The text set here is the reason expected in the window's message; it stays set until the
    // callback has run.
    qputenv("KESK_STANDIN_BOM_REFUSE", "the part list is locked");
    Engine::SetProjectRoot(folder.path());
    MainWindow window;
    window.projectRoot = folder.path();
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    bool ran = false;
    window.runs().ReadProjectFolders([&] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 60000);
    // Unset before the checks, so that a failed one does not leave later tests refused as well.
    qunsetenv("KESK_STANDIN_BOM_REFUSE");
    Engine::SetProjectRoot(QString());
    // A refusal still announces the project as loaded, exactly once.
    QCOMPARE(loaded.count(), 1);
    QVERIFY2(window.lastMessage.contains("the part list is locked"), qPrintable(window.lastMessage));
    QVERIFY(window.voice().lastWarning);
  }

  void SavePathIsProposed() {
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath("brackets"));
    MainWindow window;
    window.projectRoot = home.filePath("brackets");
    // With no name of its own, the project takes its folder's: brackets gives
    // brackets/brackets.keskproj.json. A name, once set, replaces only the file's part of the
    // path.
    QCOMPARE(window.project().ProposedProjectPath(), home.filePath("brackets/brackets.keskproj.json"));
    window.project().workingSet.name = "Gearbox";
    QCOMPARE(window.project().ProposedProjectPath(), home.filePath("brackets/Gearbox.keskproj.json"));
    window.projectRoot.clear();
    window.project().workingSet.name.clear();
    Preferences::The()->SetProjectFolder(home.filePath("projects"));
    // Without a project root the preferred folder stands in, and lends its name in the same way,
    // though it was never created here.
    QCOMPARE(window.project().ProposedProjectPath(), home.filePath("projects/projects.keskproj.json"));
    // The folder the window made for a new project is not where the dialog opens: it
    // opens beside it, with the project's name, until the project has its file.
    Preferences::The()->SetProjectFolder(QString());
    window.projectRoot = home.filePath("Kesk Projects/Untitled 2");
    QCOMPARE(window.project().ProposedProjectPath(), home.filePath("Kesk Projects/Untitled 2.keskproj.json"));
    window.project().workingSet.name = "Gearbox";
    QCOMPARE(window.project().ProposedProjectPath(), home.filePath("Kesk Projects/Gearbox.keskproj.json"));
    window.project().workingSet.path = home.filePath("Kesk Projects/Untitled 2/Gearbox.keskproj.json");
    // Once the project has a path, that path is proposed unchanged, inside the folder the earlier
    // proposals stayed beside.
    QCOMPARE(window.project().ProposedProjectPath(), home.filePath("Kesk Projects/Untitled 2/Gearbox.keskproj.json"));
  }
};

KESK_TEST(MainWindowSessionFoldersTest)
#include "MainWindowSessionFoldersTest.moc"
