#include "KeskTest.h"

#include "engine/Engine.h"
#include "project/ContentBrowser.h"
#include "window/documents/RecordKinds.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sys/stat.h>

namespace {

// Creates the parent folders and replaces a file that is already there. A failure to open aborts
// the whole run, since the checks after it would speak of a folder that was never set up. The file
// closes on return, so its bytes are written out before the browser looks.
void Touch(const QString& folder, const QString& path, const QByteArray& bytes = QByteArray()) {
  const QString full = QDir(folder).filePath(path);
  QDir().mkpath(QFileInfo(full).path());
  QFile file(full);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(full));
  file.write(bytes);
}

// A reply that ran with exit code 0 counts as an answer; CountsOnlyWhatApplies sets exit code 1 to
// get the other case. The rows sit under parts, the counts deeper under parts and counted, and the
// artifacts at the top.
EngineReply Reply(const QJsonArray& rows, const QJsonArray& artifacts, const QJsonObject& counts = {}) {
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = 0;
  reply.json = QJsonDocument(QJsonObject{
      {"parts", QJsonObject{{"rows", rows}, {"counted", QJsonObject{{"counts", counts}}}}},
      {"artifacts", artifacts},
  });
  return reply;
}

QJsonObject Row(const QString& path, const QString& state, const QString& why = {}, const QString& kind = {}) {
  return QJsonObject{{"path", path}, {"state", state}, {"why", why}, {"kind", kind}};
}

// The pointer leads into fileRows, so it holds only until the rows are rebuilt by ShowProject or
// by a walk after a change on disk; look the file up again after either. Null means that the file
// is not a row.
const ContentBrowser::File* RowOf(const ContentBrowser& browser, const QString& path) {
  for (const ContentBrowser::File& file : browser.fileRows) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

QStringList Paths(const ContentBrowser& browser) {
  QStringList paths;
  for (const ContentBrowser::File& file : browser.fileRows) paths << file.path;
  return paths;
}

// fileList holds the tiles of the chosen folder only, so null can mean that the file is in another
// folder and not that the project lacks it. Choose the folder first.
QListWidgetItem* Tile(const ContentBrowser& browser, const QString& path) {
  for (int i = 0; i < browser.fileList->count(); ++i) {
    if (browser.fileList->item(i)->data(ContentBrowser::PathRole).toString() == path) return browser.fileList->item(i);
  }
  return nullptr;
}

// Changes the current item, which is what the browser acts on, so no mouse click is needed. An
// empty folder picks the project's top. A name that matches no item leaves the choice as it was
// and reports nothing.
void ChooseFolder(ContentBrowser& browser, const QString& folder) {
  for (QTreeWidgetItemIterator it(browser.folderTree); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toString() == folder) browser.folderTree->setCurrentItem(*it);
  }
}

}  // namespace

class ContentBrowserTest : public QObject {
  Q_OBJECT

 private slots:
  void NamesFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("group");
    QTest::newRow("solid in capitals") << "b.STEP" << "a solid" << "STEP" << 2;
    QTest::newRow("mesh") << "scan/knob.stl" << "a mesh" << "STL" << 3;
    QTest::newRow("picture") << "Part1.render.png" << "a picture" << "PNG" << 5;
    QTest::newRow("cad document") << "drawing.fcstd" << "a CAD document" << "FCD" << 4;
    QTest::newRow("drawing document") << "x.drawing.fcstd" << "a drawing document" << "FCD" << 4;
    QTest::newRow("project") << "p/site.keskproj.json" << "a Kesk project" << "PROJ" << 0;
    QTest::newRow("record in capitals") << "out/A.CADBUILD.JSON" << "a build record" << "REC" << 1;
    QTest::newRow("record without opener") << "x.caddraw.json" << "a drawing record" << "REC" << 1;
    QTest::newRow("settings") << "conf.json" << "a settings file" << "JSON" << 5;
    // The files a project makes are named by what they are, whatever they hold inside.
    QTest::newRow("part spec") << "Part2.cadspec.json" << "a part spec" << "SPEC" << 0;
    QTest::newRow("stress study") << "Part1.study.json" << "a stress study" << "STDY" << 0;
    // The dot ahead of a double suffix counts: .thermalstudy.json also ends in study.json but must
    // not be taken for a stress study. The same holds for .cadsketch.json and .sketch.json below.
    QTest::newRow("thermal study") << "Part1.thermalstudy.json" << "a thermal study" << "STDY" << 0;
    QTest::newRow("render record") << "Part1.render.json" << "a render record" << "REC" << 1;
    QTest::newRow("film") << "frames.mp4" << "a video" << "MP4" << 5;
    QTest::newRow("report") << "Part1.stress.pdf" << "a PDF document" << "PDF" << 4;
    QTest::newRow("milling job") << "Part1profile.mill.json" << "a milling job" << "SPEC" << 0;
    QTest::newRow("toolpath") << "Part1profile.nc" << "a toolpath" << "NC" << 4;
    QTest::newRow("stress field") << "Part1.stress.field.json" << "a result field" << "REC" << 1;
    QTest::newRow("film record") << "frames.mp4.timelapse.json" << "a film record" << "REC" << 1;
    QTest::newRow("review") << "Day plate.review.json" << "a design review" << "REC" << 1;
    QTest::newRow("sketch") << "Sketch1.sketch.json" << "a sketch" << "SKT" << 0;
    QTest::newRow("sketch record") << "Sketch1.cadsketch.json" << "a sketch record" << "REC" << 1;
    QTest::newRow("note in capitals") << "NOTES.MD" << "a note" << "MD" << 5;
    QTest::newRow("gz") << "archive.tar.gz" << "a file" << "GZ" << 5;
    // The tag is the suffix in capitals, cut to four letters. A name that has no suffix is tagged
    // FILE, and neither the leading dot of .env nor a dot in a folder's name starts one.
    QTest::newRow("long suffix") << "long.extension" << "a file" << "EXTE" << 5;
    QTest::newRow("dot file") << ".env" << "a file" << "FILE" << 5;
    QTest::newRow("no suffix") << "Makefile" << "a file" << "FILE" << 5;
    QTest::newRow("dot in a folder") << "v1.2/Makefile" << "a file" << "FILE" << 5;
  }
  void NamesFiles() {
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(QString, tag);
    QFETCH(int, group);
    QString gotKind, gotTag;
    int gotGroup = -1;
    ContentBrowser::Classify(path, RecordKindTable(), gotKind, gotTag, gotGroup);
    QCOMPARE(gotKind, kind);
    QCOMPARE(gotTag, tag);
    QCOMPARE(gotGroup, group);
    QCOMPARE(ContentBrowser::NamedAs(path, RecordKindTable()), kind);
  }

  void StartsWithNoProject() {
    // The browser takes over the list it is given: it becomes the parent, and so deletes it, and
    // it hides it. For finds the browser from that hidden list as well as from the browser's own,
    // so code that holds only the list can still reach it.
    auto* flat = new QListWidget;
    ContentBrowser browser(flat, nullptr);
    QCOMPARE(flat->parent(), &browser);
    QVERIFY(flat->isHidden());
    QCOMPARE(ContentBrowser::For(flat), &browser);
    QCOMPARE(ContentBrowser::For(browser.fileList), &browser);
    QCOMPARE(ContentBrowser::For(nullptr), nullptr);
    QCOMPARE(browser.whereLine->text(), QStringLiteral("No project open"));
    QCOMPARE(browser.saysLine->text(), QStringLiteral("Open a project for its folders"));
    QCOMPARE(browser.folderTree->property("handId").toString(), QStringLiteral("content.folders"));
    QCOMPARE(browser.fileList->property("handId").toString(), QStringLiteral("content.files"));
  }

  // Engine rows, then artifacts, then the walk; each path once.
  void MergesTheThreeSources() {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/site");
    Touch(root, "parts/a.step");
    Touch(root, "parts/b.stl");
    Touch(root, "notes.md");
    // The name begins with two dots but lies in the project; a test for the parent folder that
    // looked only at the first two characters would drop it. The walk skips dot names, so it is a
    // row only because the engine lists it.
    Touch(root, "..foo.step");
    Touch(dir.path(), "outside.step");
    ContentBrowser browser(nullptr, nullptr);
    browser.recordKinds = RecordKindTable();
    // The first row for a.step makes its entry and the second adds no other. The empty path and
    // the three spellings of outside.step (through the parent, absolute, and through parts and
    // back out) give no row. gone.step is not on the disk, yet it stays because the engine names
    // it.
    const QJsonArray rows{
        Row("parts/a.step", "stale", "older than its spec", "part"),
        Row("parts/a.step", "failed"),
        Row("", "current"),
        Row("../outside.step", "current"),
        Row(dir.path() + "/outside.step", "current"),
        Row("parts/../../outside.step", "current"),
        Row("..foo.step", "current"),
        Row("gone.step", "current"),
    };
    // A location may be absolute or relative to the project. For a.step the entry of t2 ends up in
    // force over that of t1 and replaces the state and reason from the part list, while the kind
    // part is kept. b.stl has an empty status, so it gets no row here and comes last, from the
    // walk.
    const QJsonArray artifacts{
        QJsonObject{{"location", root + "/parts/a.step"}, {"status", "refuted"}, {"updatedAt", "t1"}},
        QJsonObject{{"location", root + "/parts/a.step"}, {"status", "verified"}, {"updatedAt", "t2"}},
        QJsonObject{{"location", dir.path() + "/outside.step"}, {"status", "verified"}, {"updatedAt", "t"}},
        QJsonObject{{"location", root + "/parts/b.stl"}, {"status", ""}, {"updatedAt", "t"}},
        QJsonObject{{"location", "out/c.step"}, {"status", "partial"}, {"updatedAt", "t3"}},
    };
    browser.ShowProject(root, Reply(rows, artifacts, QJsonObject{{"solids", 7}, {"meshes", 3}}));
    QCOMPARE(Paths(browser), (QStringList{"parts/a.step", "..foo.step", "gone.step", "out/c.step", "notes.md",
                                          "parts/b.stl"}));
    const ContentBrowser::File* a = RowOf(browser, "parts/a.step");
    QCOMPARE(a->state, QStringLiteral("verified"));
    QCOMPARE(a->why, QStringLiteral("recorded as \"verified\" by the engine, last checked t2"));
    QCOMPARE(a->engineKind, QStringLiteral("part"));
    QCOMPARE(a->folder, QStringLiteral("parts"));
    QCOMPARE(a->name, QStringLiteral("a.step"));
    QCOMPARE(a->kind, QStringLiteral("a solid"));
    QCOMPARE(RowOf(browser, "out/c.step")->why, QStringLiteral("recorded as \"partial\" by the engine, last checked t3"));
    QVERIFY(RowOf(browser, "parts/b.stl")->state.isEmpty());
    // The 6 files are three from the part list, out/c.step from the artifacts and two from the
    // walk, which are the two not listed. The 8 is the length of the part list as sent, with its
    // repeated and refused rows, and the 10 is 7 solids plus 3 meshes.
    QCOMPARE(browser.countLine, QStringLiteral("files in the project  6        listed by Kesk  8  of  10 counted        with a "
                                               "recorded status  3        not listed by Kesk  2"));
  }

  // A new project's folder is shown empty; what a save writes into it afterwards is
  // shown as it is written, and the folder is followed when the save renames it.
  void ShowsFilesAsTheyAreWritten() {
    QTemporaryDir dir;
    const QString root = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(root));
    ContentBrowser browser(nullptr, nullptr);
    browser.recordKinds = RecordKindTable();
    // A short wait keeps the test quick. The browser is also shown before the files are written,
    // because a change made while it is hidden waits until it shows.
    browser.SetRewalkWaitMs(10);
    browser.show();
    browser.ShowProject(root, Reply({}, {}));
    QCOMPARE(browser.saysLine->text(), QStringLiteral("Folder is empty        files in the project  0        listed by Kesk  0"));

    Touch(root, "Part1.step");
    Touch(root, "Untitled.keskproj.json");
    // The change on disk reaches the browser through the event loop, so this has to poll; a plain
    // compare would still see the empty folder.
    QTRY_COMPARE(browser.saysLine->text(),
                 QStringLiteral("files in the project  2        listed by Kesk  0        not listed by Kesk  2"));
    QCOMPARE(browser.whereLine->text(), QStringLiteral("Untitled  -  2 files"));
    QVERIFY(Tile(browser, "Part1.step"));
    QCOMPARE(RowOf(browser, "Untitled.keskproj.json")->kind, QStringLiteral("a Kesk project"));

    const QString renamed = dir.filePath("Plate");
    QVERIFY(QDir().rename(root, renamed));
    // The folder must already have its new name on disk. FolderMoved brings the label up to date
    // before it returns, so the compare after it does not wait, and both files are still counted
    // without another call to ShowProject.
    browser.FolderMoved(root, renamed);
    QCOMPARE(browser.projectFolder, renamed);
    QCOMPARE(browser.whereLine->text(), QStringLiteral("Plate  -  2 files"));
    // Taking a file away shows that the new path is being watched, not the old one.
    QFile::remove(QDir(renamed).filePath("Part1.step"));
    QTRY_COMPARE(browser.whereLine->text(), QStringLiteral("Plate  -  1 files"));
    QVERIFY(!Tile(browser, "Part1.step"));
  }

  // Shown again, the project keeps what the engine said of its files and the folder the
  // person is looking at; a change while the browser is hidden is walked when it shows.
  void ShowsAgainKeepingTheEnginesWordsAndTheFolderInView() {
    QTemporaryDir dir;
    const QString root = dir.filePath("site");
    Touch(root, "parts/a.step");
    Touch(root, "notes.md");
    ContentBrowser browser(nullptr, nullptr);
    browser.SetRewalkWaitMs(10);
    browser.show();
    browser.ShowProject(root, Reply({Row("parts/a.step", "current", "as built")}, {}));
    QCOMPARE(browser.whereLine->text(), QStringLiteral("parts  -  1 files"));
    // Moving to the top makes a choice that the next walk could lose: if it chose the folder
    // afresh, the label would go back to parts, which holds the file with a state.
    ChooseFolder(browser, QString());
    QCOMPARE(browser.whereLine->text(), QStringLiteral("site  -  1 files"));

    // The walk after this write has no new engine reply, so a.step must keep its state and reason
    // from the first one, and b.step, which that reply did not know, gets none.
    Touch(root, "parts/b.step");
    QTRY_VERIFY(RowOf(browser, "parts/b.step"));
    QCOMPARE(browser.whereLine->text(), QStringLiteral("site  -  1 files"));
    QCOMPARE(RowOf(browser, "parts/a.step")->state, QStringLiteral("current"));
    QCOMPARE(RowOf(browser, "parts/a.step")->why, QStringLiteral("as built"));
    QVERIFY(RowOf(browser, "parts/b.step")->state.isEmpty());

    browser.hide();
    Touch(root, "parts/c.step");
    browser.show();
    QTRY_VERIFY(RowOf(browser, "parts/c.step"));
  }

  void CountsOnlyWhatApplies() {
    QTemporaryDir dir;
    Touch(dir.path(), "a.step");
    ContentBrowser browser(nullptr, nullptr);
    // Items that would say nothing are left out: the 1 counted solid equals the 1 listed row, so
    // there is no "of", and nothing is unlisted. The state current comes from the part list, not
    // from an artifact, so it is no recorded status.
    browser.ShowProject(dir.path(), Reply(QJsonArray{Row("a.step", "current")}, {}, QJsonObject{{"solids", 1}}));
    QCOMPARE(browser.countLine, QStringLiteral("files in the project  1        listed by Kesk  1"));

    EngineReply failed;
    failed.ran = true;
    failed.exitCode = 1;
    failed.err = QStringLiteral("the project folder is not readable\nsecond line");
    browser.ShowProject(dir.path(), failed);
    QCOMPARE(browser.countLine,
             QStringLiteral("the engine did not answer, so nothing here carries a state: the project folder is not readable"));
    QCOMPARE(browser.saysLine->text(), browser.countLine);
    // The walk still finds the file, but the state from the earlier reply must not be kept for it
    // once a later reply has failed.
    QVERIFY(RowOf(browser, "a.step")->state.isEmpty());
    // One long line without a break: the reason is cut to 160 characters so that the label stays
    // bounded.
    failed.err = QString(300, u'x');
    browser.ShowProject(dir.path(), failed);
    QCOMPARE(browser.countLine.size(), QStringLiteral("the engine did not answer, so nothing here carries a state: ").size() + 160);
  }

  // The files the project's own file names are Kesk's as much as the engine's part list
  // is: a project of a sketch and an unbuilt part, which the part list does not name, is
  // not said to be files nobody lists. Each file counts once, and a named file that is
  // missing or outside the folder is no file of the project.
  void TheProjectsOwnFilesAreListed() {
    QTemporaryDir dir;
    for (const char* name : {"Bench.keskproj.json", "Part1.cadspec.json", "Sketch1.sketch.json",
                             "Sketch1.cadsketch.json", "Bench.review.json", "a.step"})
      Touch(dir.path(), name);
    ContentBrowser browser(nullptr, nullptr);
    // Both absolute paths and paths from the project folder are accepted. Five of these seven
    // names count: a.step is also in the engine's list and counts once, gone.step is missing and
    // ../elsewhere.step is outside. With the review left over, 5 and 1 make the 6 files.
    browser.listedByProject = [&dir] {
      return QStringList{QDir(dir.path()).filePath("Bench.keskproj.json"), "Part1.cadspec.json",
                         QDir(dir.path()).filePath("Sketch1.sketch.json"), "Sketch1.cadsketch.json", "a.step",
                         "gone.step", "../elsewhere.step"};
    };
    browser.ShowProject(dir.path(), Reply(QJsonArray{Row("a.step", "current")}, {}));
    QCOMPARE(browser.countLine, QStringLiteral("files in the project  6        listed by Kesk  5        "
                                               "not listed by Kesk  1"));
    QVERIFY(!RowOf(browser, "gone.step"));
    // What the project lists is asked again at every showing: a save that lists the
    // review is counted at the next walk.
    browser.listedByProject = [] { return QStringList{"Bench.review.json"}; };
    // This reply has no rows, so a.step is no longer listed either and only the review counts: 1
    // and 5.
    browser.ShowProject(dir.path(), Reply({}, {}));
    QCOMPARE(browser.countLine, QStringLiteral("files in the project  6        listed by Kesk  1        "
                                               "not listed by Kesk  5"));
  }

  void WalksWithinBounds() {
    QTemporaryDir dir;
    QString deep = QStringLiteral("d1");
    // Builds d1/d2 and so on down to d13. Sections 0 to 11 of it are the first twelve folders, so
    // twelve.txt sits at the deepest level the walk reaches and thirteen.txt one level below.
    for (int i = 2; i <= 13; ++i) deep += QStringLiteral("/d%1").arg(i);
    Touch(dir.path(), deep.section(u'/', 0, 11) + "/twelve.txt");
    Touch(dir.path(), deep + "/thirteen.txt");
    // node_modules is skipped at the top and inside lib alike, but only in this exact spelling, so
    // z.js is found. Names that begin with a dot are skipped, be they folder or file.
    Touch(dir.path(), "node_modules/x.js");
    Touch(dir.path(), "lib/node_modules/y.js");
    Touch(dir.path(), "Node_modules/z.js");
    Touch(dir.path(), ".git/config");
    Touch(dir.path(), ".hidden");
    QStringList found;
    ContentBrowser::WalkDisk(dir.path(), QString(), found, 0);
    QCOMPARE(found, (QStringList{"Node_modules/z.js", deep.section(u'/', 0, 11) + "/twelve.txt"}));
  }

  void StopsTheWalkAtItsCap() {
    QTemporaryDir dir;
    // The loop includes kWalkCap itself, so there is one file more than the walk may take. The
    // numbers are padded to five digits to make name order the same as number order; f/20000.txt
    // is then the last and the one left out.
    for (int i = 0; i <= ContentBrowser::kWalkCap; ++i) Touch(dir.path(), QStringLiteral("f/%1.txt").arg(i, 5, 10, QLatin1Char('0')));
    ContentBrowser browser(nullptr, nullptr);
    browser.ShowProject(dir.path(), Reply({}, {}));
    QCOMPARE(browser.fileRows.size(), 20000);
    QVERIFY(!RowOf(browser, "f/20000.txt"));
    QVERIFY(browser.countLine.endsWith(QStringLiteral("        the folder search stopped at  20000")));
  }

  void ChoosesTheFirstFolderAndShowsTiles() {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/site");
    for (const char* name : {"a.md", "b.md", "c.md"}) Touch(root, QStringLiteral("big/") + QLatin1String(name));
    Touch(root, "big/deeper/inner/e.md");
    Touch(root, "small/x.step");
    Touch(root, "small/y.step");
    ContentBrowser browser(nullptr, nullptr);
    browser.ShowProject(root, Reply({}, {}));
    // Without states the folder with the most files opens first.
    QCOMPARE(browser.folderTree->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("big"));
    QCOMPARE(browser.whereLine->text(), QStringLiteral("big  -  3 files"));
    QCOMPARE(browser.fileList->count(), 3);
    QTreeWidgetItem* top = browser.folderTree->topLevelItem(0);
    QCOMPARE(top->text(0), QStringLiteral("site"));
    // The second column counts the files directly in a folder, not those below it: site shows 0
    // though six files lie further down.
    QCOMPARE(top->text(1), QStringLiteral("0"));
    QCOMPARE(top->childCount(), 2);
    QTreeWidgetItem* deeper = top->child(0)->child(0);
    QCOMPARE(deeper->text(0), QStringLiteral("deeper"));
    QCOMPARE(deeper->text(1), QStringLiteral("0"));
    QCOMPARE(deeper->toolTip(0), QStringLiteral("big/deeper"));
    QCOMPARE(deeper->child(0)->text(1), QStringLiteral("1"));

    // One stated file in the small folder wins.
    browser.ShowProject(root, Reply(QJsonArray{Row("small/x.step", "failed", "the kernel refused", "part")}, {}));
    QCOMPARE(browser.whereLine->text(), QStringLiteral("small  -  2 files"));
    QListWidgetItem* x = Tile(browser, "small/x.step");
    // The tile has three lines: name, kind and state. The reason and the engine's kind are kept
    // for the tooltip, and the state's colour goes on both the text and the dot of the icon.
    QCOMPARE(x->text(), QStringLiteral("x.step\na solid\nfailed"));
    QCOMPARE(x->toolTip(), QStringLiteral("small/x.step\na solid\nfailed, kind part\nthe kernel refused"));
    QCOMPARE(x->foreground().color(), QColor(239, 53, 53));
    QListWidgetItem* y = Tile(browser, "small/y.step");
    QCOMPARE(y->text(), QStringLiteral("y.step\na solid\nnot checked"));
    QCOMPARE(y->toolTip(), QStringLiteral("small/y.step\na solid\nKesk's list of the project's files does not name this "
                                          "file, so nothing has been checked about it"));
    QCOMPARE(y->foreground().style(), Qt::NoBrush);
    QCOMPARE(y->data(ContentBrowser::KindRole).toString(), QStringLiteral("a solid"));
    // The dot of a tile without a state is dark.
    const QImage tile = y->icon().pixmap(64, 64).toImage();
    QCOMPARE(tile.pixelColor(54, 10), QColor(56, 56, 56));
    QCOMPARE(x->icon().pixmap(64, 64).toImage().pixelColor(54, 10), QColor(239, 53, 53));

    // The top of the project: empty.
    ChooseFolder(browser, QString());
    QCOMPARE(browser.whereLine->text(), QStringLiteral("site  -  0 files"));
    QCOMPARE(browser.saysLine->text(), QStringLiteral("Folder is empty        %1").arg(browser.countLine));

    // An empty project selects the top.
    QTemporaryDir none;
    browser.ShowProject(none.path(), Reply({}, {}));
    // No folder holds a file, so there is none to prefer and the top item becomes the current one.
    QCOMPARE(browser.folderTree->currentItem(), browser.folderTree->topLevelItem(0));
    QCOMPARE(browser.saysLine->text(), QStringLiteral("Folder is empty        files in the project  0        listed by Kesk  0"));
  }

  void LooksIntoSettingsFiles() {
    QTemporaryDir dir;
    // It has both solid and rig, and solid decides. In the next file rig decides over parts in the
    // same way, so the order in which the keys are looked for matters.
    Touch(dir.path(), "part.json", R"({"solid": {}, "rig": {}})");
    Touch(dir.path(), "rig.json", R"({"rig": {}, "parts": []})");
    Touch(dir.path(), "asm.json", R"({"parts": []})");
    // It has parts as an assembly does, but its name already says what it is, and the name comes
    // before the contents.
    Touch(dir.path(), "Part1.render.json", R"({"parts": [], "seconds": 2.7})");
    Touch(dir.path(), "list.json", R"([1, 2])");
    // The value alone is kLookLimit bytes long, so the file is over the limit, and it stays a
    // settings file although it has a solid key.
    Touch(dir.path(), "big.json", "{\"solid\": \"" + QByteArray(ContentBrowser::kLookLimit, 'x') + "\"}");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here, so a browser that opened it like any other .json file would hang in ShowProject.
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath("x.json")).constData(), 0600) == 0);
    ContentBrowser browser(nullptr, nullptr);
    // The engine names the FIFO; the look-up must not wait on it.
    browser.ShowProject(dir.path(), Reply(QJsonArray{Row("x.json", "current")}, {}));
    QCOMPARE(RowOf(browser, "part.json")->kind, QStringLiteral("a part spec"));
    QCOMPARE(RowOf(browser, "part.json")->tag, QStringLiteral("SPEC"));
    QCOMPARE(RowOf(browser, "part.json")->group, 0);
    QCOMPARE(RowOf(browser, "rig.json")->kind, QStringLiteral("a rig spec"));
    QCOMPARE(RowOf(browser, "asm.json")->kind, QStringLiteral("an assembly spec"));
    QCOMPARE(RowOf(browser, "Part1.render.json")->kind, QStringLiteral("a render record"));
    for (const char* plain : {"list.json", "big.json", "x.json"}) {
      QCOMPARE(RowOf(browser, plain)->kind, QStringLiteral("a settings file"));
      // specRead is true even where nothing was recognised: it says that the file has been dealt
      // with, not that it is a spec.
      QVERIFY(RowOf(browser, plain)->specRead);
    }
  }

  void Activates_data() {
    QTest::addColumn<QString>("path");
    // Empty means that no signal may be sent, and only the line of text is checked.
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("says");
    // A second file in the folder beside the one double-clicked, and the file the signal
    // names when it is not the one double-clicked.
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QString>("opened");
    const QString none;
    QTest::newRow("project") << "p.keskproj.json" << "project" << "Opening p.keskproj.json" << none << none;
    QTest::newRow("part spec") << "part.json" << "build" << "Building part.json" << none << none;
    // A padded sketch holds a solid as a part spec does, and is still a sketch.
    QTest::newRow("padded sketch") << "pad.sketch.json" << "edit" << "Opening pad.sketch.json in the sketcher" << none
                                   << none;
    QTest::newRow("mesh") << "m.stl" << "open" << "Opening m.stl" << none << none;
    QTest::newRow("record") << "r.CADBUILD.json" << "record" << "Opening r.CADBUILD.json" << none << none;
    QTest::newRow("record without opener") << "d.caddraw.json" << "edit"
                                           << "Opening d.caddraw.json in the editor (a drawing record)" << none << none;
    // The sketch verb's record stands for the sketch it was written beside: it opens that
    // sketch in the sketcher, never the verb's answer in an editor.
    QTest::newRow("sketch record") << "Sketch1.cadsketch.json" << "edit" << "Opening Sketch1.sketch.json in the sketcher"
                                   << "Sketch1.sketch.json" << "Sketch1.sketch.json";
    QTest::newRow("sketch record in a folder")
        << "parts/Arm.cadsketch.json" << "edit" << "Opening parts/Arm.sketch.json in the sketcher"
        << "parts/Arm.sketch.json" << "parts/Arm.sketch.json";
    QTest::newRow("sketch record, its sketch gone")
        << "Sketch1.cadsketch.json" << ""
        << "Sketch1.cadsketch.json  a sketch record  -  its sketch Sketch1.sketch.json is not in the folder, so "
           "there is no sketch to open"
        << none << none;
    QTest::newRow("yaml") << "c.yaml" << "edit" << "Opening c.yaml in the editor" << none << none;
    QTest::newRow("note in capitals") << "NOTES.MD" << "" << "NOTES.MD  a note  -  cannot be opened" << none << none;
    QTest::newRow("solid") << "s.step" << "" << "s.step  a solid  -  cannot be opened" << none << none;
    QTest::newRow("picture") << "i.png" << "" << "i.png  a picture  -  cannot be opened" << none << none;
  }
  void Activates() {
    QFETCH(QString, path);
    QFETCH(QString, signal);
    QFETCH(QString, says);
    QFETCH(QString, beside);
    QFETCH(QString, opened);
    if (opened.isEmpty()) opened = path;
    QTemporaryDir dir;
    // Each .json file but the project gets a solid key, so the sketch and record rows also show
    // that the name decides ahead of the contents.
    Touch(dir.path(), path,
          path.endsWith(".json") && !path.contains("keskproj") ? QByteArray(R"({"solid": {}})") : QByteArray());
    if (!beside.isEmpty()) Touch(dir.path(), beside, QByteArray(R"({"entities": []})"));
    ContentBrowser browser(nullptr, nullptr);
    browser.recordKinds = RecordKindTable();
    QSignalSpy build(&browser, &ContentBrowser::BuildRequested);
    QSignalSpy open(&browser, &ContentBrowser::OpenRequested);
    QSignalSpy project(&browser, &ContentBrowser::ProjectRequested);
    QSignalSpy edit(&browser, &ContentBrowser::EditRequested);
    QSignalSpy record(&browser, &ContentBrowser::RecordRequested);
    browser.ShowProject(dir.path(), Reply({}, {}));
    // QFileInfo gives "." for a path without a folder, while the tree marks the top with an empty
    // string. The folder has to be chosen first, as only its files have tiles.
    ChooseFolder(browser, QFileInfo(path).path() == "." ? QString() : QFileInfo(path).path());
    QListWidgetItem* tile = Tile(browser, path);
    QVERIFY(tile);
    // Sends the list's own signal in place of a double click, so the test needs no mouse positions
    // or visible window.
    browser.fileList->itemDoubleClicked(tile);
    const QMap<QString, QSignalSpy*> spies{
        {"build", &build}, {"open", &open}, {"project", &project}, {"edit", &edit}, {"record", &record}};
    for (auto it = spies.cbegin(); it != spies.cend(); ++it) {
      // All five spies are checked, so a double click that sent the right signal and another one
      // as well would fail.
      QCOMPARE(it.value()->size(), it.key() == signal ? 1 : 0);
      if (it.key() == signal) QCOMPARE(it.value()->at(0).at(0).toString(), QDir(dir.path()).filePath(opened));
    }
    QCOMPARE(browser.saysLine->text(), says);
  }

  // A tile says the engine's state in the words a designer reads; the colour and the
  // tooltip keep the engine's own.
  void TilesSayTheStateInTheirOwnWords_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("said");
    QTest::newRow("current") << "current" << "up to date";
    QTest::newRow("stale") << "stale" << "out of date";
    QTest::newRow("verified") << "verified" << "checked";
    QTest::newRow("refuted") << "refuted" << "check failed";
    QTest::newRow("partial") << "partial" << "partly made";
    QTest::newRow("could not run") << "could-not-run" << "could not run";
    QTest::newRow("a word without a saying") << "flagged" << "flagged";
  }
  void TilesSayTheStateInTheirOwnWords() {
    QFETCH(QString, state);
    QFETCH(QString, said);
    QTemporaryDir dir;
    Touch(dir.path(), "a.step");
    ContentBrowser browser(nullptr, nullptr);
    browser.ShowProject(dir.path(), Reply({Row("a.step", state, "as built", "part")}, {}));
    QListWidgetItem* tile = Tile(browser, "a.step");
    QVERIFY(tile);
    QCOMPARE(tile->text(), QStringLiteral("a.step\na solid\n%1").arg(said));
    QCOMPARE(tile->toolTip(), QStringLiteral("a.step\na solid\n%1, kind part\nas built").arg(state));
  }

  // The stand-in's part list, as the window hands it over, with its two faults.
  void ReadsTheEnginesPartList_data() {
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("countLine");
    QTest::newRow("plain") << QByteArray() << QByteArray()
                           << "files in the project  3        listed by Kesk  2        with a recorded status  1        "
                              "not listed by Kesk  1";
    // The list has one row more than in the plain case. Listed goes from 2 to 3, but the project
    // still has 3 files and 1 unlisted, as a row outside the folder is counted but not shown.
    QTest::newRow("outside") << QByteArray("KESK_STANDIN_BOM_OUTSIDE") << QByteArray("1")
                             << "files in the project  3        listed by Kesk  3        with a recorded status  1        "
                                "not listed by Kesk  1";
    QTest::newRow("refused") << QByteArray("KESK_STANDIN_BOM_REFUSE") << QByteArray("the folder cannot be read")
                             << "the engine did not answer, so nothing here carries a state: the folder cannot be read";
  }
  void ReadsTheEnginesPartList() {
    QFETCH(QByteArray, fault);
    QFETCH(QByteArray, value);
    QFETCH(QString, countLine);
    QVERIFY2(!Engine::Locate().isEmpty(), "the stand-in is not beside the tests");
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/site");
    Touch(root, "parts/a.step");
    Touch(root, "parts/b.stl");
    Touch(root, "notes.md");
    Touch(dir.path(), "outside.step");
    // Set before the engine starts, as a process gets its environment when it is started, and
    // taken away after the reply so that the next row runs without the fault.
    if (!fault.isEmpty()) qputenv(fault.constData(), value);
    QList<EngineReply> replies;
    QObject owner;
    Engine::RunJsonAsyncIn(
        &owner, root, {"bom", "--parts"}, [&replies](const EngineReply& reply) { replies << reply; }, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 30000);
    if (!fault.isEmpty()) qunsetenv(fault.constData());
    ContentBrowser browser(nullptr, nullptr);
    browser.ShowProject(root, replies.first());
    // Without an answer every file comes from the walk, in name order.
    QCOMPARE(Paths(browser), fault == "KESK_STANDIN_BOM_REFUSE"
                                 ? (QStringList{"notes.md", "parts/a.step", "parts/b.stl"})
                                 : (QStringList{"parts/a.step", "parts/b.stl", "notes.md"}));
    QCOMPARE(browser.countLine, countLine);
    if (fault != "KESK_STANDIN_BOM_REFUSE") {
      QCOMPARE(RowOf(browser, "parts/a.step")->state, QStringLiteral("verified"));
      QCOMPARE(RowOf(browser, "parts/b.stl")->engineKind, QStringLiteral("mesh"));
    }
  }

  void PicksSelectedTiles() {
    QTemporaryDir dir;
    Touch(dir.path(), "a.step");
    Touch(dir.path(), "b.step");
    ContentBrowser browser(nullptr, nullptr);
    browser.ShowProject(dir.path(), Reply({}, {}));
    Tile(browser, "b.step")->setSelected(true);
    Tile(browser, "a.step")->setSelected(true);
    // The tiles were selected b first, then a; size and membership are checked, so the order of
    // the picked paths is left open.
    QCOMPARE(browser.PickedFiles().size(), 2);
    QVERIFY(browser.PickedFiles().contains("a.step"));
  }
};

KESK_TEST(ContentBrowserTest)
#include "ContentBrowserTest.moc"
