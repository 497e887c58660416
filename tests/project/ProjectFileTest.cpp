/*
 * Runs Project and Witness against real files in temporary folders, then against in-memory edits
 * of items, revisions and placements. Input is put on disk as literal text, and written projects
 * are checked by parsing the JSON directly as well as through Project, so a slip shared by Read
 * and Write still shows. Refusals are checked by their sentence, and in several cases by comparing
 * the whole project with a copy taken beforehand. The slots share no state, so each can be run
 * alone.
 */
#include "KeskTest.h"

#include "projectfiles/Project.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "ProjectTestKit.h"

namespace {

using ProjectTestKit::Put;
using ProjectTestKit::Touch;

// Returns an empty array both for an empty file and for one that cannot be opened, so a missing
// file surfaces as a failed comparison in the caller.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// Text that does not parse gives an empty object. A check that a key is absent therefore proves
// little until some other key has been found present.
QJsonObject JsonOf(const QString& path) {
  return QJsonDocument::fromJson(Bytes(path)).object();
}

// Computes the expected digest without going through Witness, in the lower-case hex that witnesses
// are compared in.
QString Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The kind and name together form the key used for lookups: Item("a", ...) is found as "part:a".
// Spec, solid, uses, revisions and witness stay at their defaults, so a test sets the ones it is
// about.
ProjectItem Item(const QString& name, const QString& path) {
  ProjectItem item;
  item.name = name;
  item.kind = QStringLiteral("part");
  item.path = path;
  item.producedBy = QStringLiteral("cad build");
  item.engine = QStringLiteral("kernel 1");
  return item;
}

}  // namespace

class ProjectFileTest : public QObject {
  Q_OBJECT

 private slots:
  // In each sentence %1 stands for the path of the file, which is known once the test has made its
  // folder.
  void RefusesWhatIsNoProject_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("sentence");
    // The format must be a JSON number. Text that looks like one is refused, and quoted back
    // without its own quotes.
    QTest::newRow("string one") << QByteArray(R"({"keskProject": "1"})")
                                << QStringLiteral(
                                       "%1 says its format is \"1\", which is not a version number");
    QTest::newRow("zero") << QByteArray(R"({"keskProject": 0})")
                          << QStringLiteral("%1 says its format is \"0\", which is not a version number");
    QTest::newRow("minus three") << QByteArray(R"({"keskProject": -3})")
                                 << QStringLiteral(
                                        "%1 says its format is \"-3\", which is not a version number");
    // JSON has no separate integer type, so the value itself has to be whole: 1.5 is refused here,
    // while 1.0 is read as format 1 further down.
    QTest::newRow("fraction") << QByteArray(R"({"keskProject": 1.5})")
                              << QStringLiteral(
                                     "%1 says its format is \"1.5\", which is not a version number");
    // A null counts as a field that is present with a bad value, so it gets the version sentence
    // with empty quotes and not the one for a missing field.
    QTest::newRow("null") << QByteArray(R"({"keskProject": null})")
                          << QStringLiteral("%1 says its format is \"\", which is not a version number");
    QTest::newRow("newer") << QByteArray(R"({"keskProject": 2})")
                           << QStringLiteral(
                                  "%1 was written in format 2 and this window reads format 1, so it was "
                                  "not opened; a newer build of Kesk wrote it");
    // An array is valid JSON, so the parser has no complaint to pass on. The sentence then carries
    // the parser's text for "no error" and offset 0.
    QTest::newRow("array") << QByteArray(R"([{"keskProject": 1}])")
                           << QStringLiteral(
                                  "%1 is not JSON this window can read: no error occurred at character 0");
    // The text is 16 characters long counting the blank after the colon, so the reported position
    // is the end of the input.
    QTest::newRow("broken")
        << QByteArray(R"({"keskProject": )")
        << QStringLiteral("%1 is not JSON this window can read: unterminated object at character 16");
    QTest::newRow("no field") << QByteArray(R"({"name": "x"})")
                              << QStringLiteral(
                                     "%1 is JSON but not a Kesk project: it has no keskProject field, so "
                                     "this window has no reason to believe it wrote it");
  }
  // Starts from a project that already holds a name and an item, so a Read that clears or half
  // fills it before refusing is caught by the last comparison.
  void RefusesWhatIsNoProject() {
    QFETCH(QByteArray, text);
    QFETCH(QString, sentence);
    QTemporaryDir dir;
    const QString file = dir.filePath("p.keskproj.json");
    Put(file, text);
    Project project;
    project.name = QStringLiteral("kept");
    project.items.append(Item("a", "a.stl"));
    const Project before = project;
    QString reason;
    QVERIFY(!project.Read(file, reason));
    QCOMPARE(reason, sentence.arg(file));
    QCOMPARE(project, before);
  }

  void RefusesAFileThatCannotBeOpened() {
    QTemporaryDir dir;
    Project project;
    QString reason;
    QVERIFY(!project.Read(dir.filePath("none.keskproj.json"), reason));
    // The words after the colon are the operating system's own for a missing file, so this
    // expectation depends on the platform's wording.
    QCOMPARE(reason, QStringLiteral("%1 could not be opened: No such file or directory")
                         .arg(dir.filePath("none.keskproj.json")));
  }

  // One document gathers the lenient cases. A field of the wrong type falls back to its default
  // and an entry lacking what identifies it is dropped, yet neither makes Read refuse the file.
  void ReadsFormatOneAndDropsWhatHasNoName() {
    QTemporaryDir dir;
    const QString file = dir.filePath("p.keskproj.json");
    Put(file, R"({"keskProject": 1.0, "name": "bracket", "open": "part:a", "writtenAt": "t", "writtenBy": 7,
      "items": [
        {"kind": "part", "path": "x.stl"},
        {"name": "a", "kind": "part", "path": "a.stl", "spec": "a.json", "engine": ["e"],
         "witness": {"bytes": 12.9, "modified": "m", "sha256": null, "noHashBecause": "why"},
         "uses": [{"path": ""}, {"path": "u.stl", "witness": {"bytes": "3"}}],
         "revisions": [{"revision": 0}, {"revision": 2, "stepSha256": "s", "volumeMm3": 5.5, "what": "w"}]},
        "not an object",
        {"name": "a", "kind": "part", "path": "again.stl"}],
      "placements": [
        {"item": "part:a", "part": "", "atMm": [1, 2, 3]},
        {"item": "part:a", "part": "p", "atMm": [1, 2], "solverAtMm": [1, 2, 3, 4], "rotateDeg": [0, "x", 90]}],
      "assist": {"q": 1}, "arrangement": [], "colours": "red"})");
    Project project;
    QString reason;
    QVERIFY2(project.Read(file, reason), qPrintable(reason));
    QCOMPARE(project.path, file);
    QCOMPARE(project.format, 1);
    QCOMPARE(project.name, QStringLiteral("bracket"));
    QCOMPARE(project.open, QStringLiteral("part:a"));
    // writtenBy holds the number 7, which is not turned into the text "7".
    QCOMPARE(project.writtenBy, QString());
    // Of four entries two remain: the one without a name and the bare string are dropped, while
    // the second "a" is kept.
    QCOMPARE(project.items.size(), 2);
    const ProjectItem& a = project.items.at(0);
    QCOMPARE(a.engine, QString());
    QCOMPARE(a.spec, QStringLiteral("a.json"));
    // A fractional size is cut, not rounded: 12.9 becomes 12.
    QCOMPARE(a.witness.bytes, 12);
    QCOMPARE(a.witness.sha256, QString());
    QCOMPARE(a.witness.noHashBecause, QStringLiteral("why"));
    // The use with an empty path is dropped. The other one gives its size as the string "3", which
    // is not converted, so bytes is -1, the value for an unknown size.
    QCOMPARE(a.uses.size(), 1);
    QCOMPARE(a.uses.at(0).path, QStringLiteral("u.stl"));
    QCOMPARE(a.uses.at(0).witness.bytes, -1);
    // Revision 0 is dropped and revision 2 is kept, although it has no date or spec hash.
    QCOMPARE(a.revisions.size(), 1);
    QCOMPARE(a.revisions.at(0).revision, 2);
    QCOMPARE(a.revisions.at(0).volumeMm3, 5.5);
    // A repeated key is kept as read; lookups take the first.
    QCOMPARE(project.items.at(1).path, QStringLiteral("again.stl"));
    QCOMPARE(project.Find("part:a")->path, QStringLiteral("a.stl"));
    // The placement whose part is empty is dropped, even though its position is complete.
    QCOMPARE(project.placements.size(), 1);
    const PlacedPart& p = project.placements.at(0);
    // A vector with too few numbers is zero as a whole: [1, 2] does not become {1, 2, 0}. With too
    // many, the first three count, so [1, 2, 3, 4] gives {1, 2, 3}. A single bad element becomes 0
    // and leaves its neighbours alone, so [0, "x", 90] gives {0, 0, 90}.
    QCOMPARE(p.atMm, (Vec3{0, 0, 0}));
    QCOMPARE(p.solverAtMm, (Vec3{1, 2, 3}));
    QCOMPARE(p.rotateDeg, (Vec3{0, 0, 90}));
    QCOMPARE(project.assist, (QJsonObject{{"q", 1}}));
    // An array and a string stand where objects are expected, and both read as empty objects.
    QVERIFY(project.arrangement.isEmpty());
    QVERIFY(project.colours.isEmpty());
  }

  // Looks at the raw JSON instead of reading the project back, which pins the key names, the
  // omitted keys and the layout that other readers of the file meet.
  void WritesTheFileForm() {
    QTemporaryDir dir;
    const QString file = dir.filePath("shop.keskproj.json");
    // Eight bytes with the newline, which is the size expected in the witness below.
    Put(dir.filePath("a.stl"), "solid a\n");
    Project project;
    ProjectItem a = Item("a", dir.filePath("a.stl"));
    // This file is not on disk, so the use shows how a witness is written when there is nothing to
    // measure.
    a.uses.append({dir.filePath("gone.stl"), {}});
    a.revisions.append({1, "s", "p", 2.5, "t", "first"});
    project.Add(a);
    project.placements.append({"part:a", "p", {1, 2, 3}, {4, 5, 6}, {}});
    project.placements.append({"part:a", "q", {}, {}, {0, 0, 90}});
    QString reason;
    QVERIFY2(project.Write(file, "dazovived on Qt 6", reason), qPrintable(reason));
    const QJsonObject top = JsonOf(file);
    QCOMPARE(top.value("keskProject"), QJsonValue(1));
    // The project has no name, so one is taken from the file name with just its last suffix
    // removed: shop.keskproj.json gives shop.keskproj.
    QCOMPARE(top.value("name").toString(), QStringLiteral("shop.keskproj"));
    QCOMPARE(top.value("writtenBy").toString(), QStringLiteral("dazovived on Qt 6"));
    QCOMPARE(top.value("writtenAt").toString(), project.writtenAt);
    QVERIFY(QDateTime::fromString(project.writtenAt, Qt::ISODateWithMs).isValid());
    // A local time would parse as well, so the Z that marks UTC and the dot before the
    // milliseconds are checked separately.
    QVERIFY(project.writtenAt.endsWith('Z') && project.writtenAt.contains('.'));
    QVERIFY(top.value("note").toString().startsWith("The working set of a Kesk project."));
    // These sections are left out when empty, unlike items and placements, which are written as
    // empty lists.
    for (const char* absent : {"open", "assist", "arrangement", "colours", "studies"})
      QVERIFY2(!top.contains(absent), absent);
    const QJsonObject item = top.value("items").toArray().at(0).toObject();
    // The item was added with an absolute path. Since the file lies in the project's folder, it is
    // written relative to it.
    QCOMPARE(item.value("path").toString(), QStringLiteral("a.stl"));
    QVERIFY(!item.contains("spec") && !item.contains("record") && !item.contains("solid"));
    // The whole object is compared, which also shows that noHashBecause is left out when there is
    // a hash.
    QCOMPARE(
        item.value("witness").toObject(),
        (QJsonObject{
            {"bytes", 8}, {"modified", project.items.at(0).witness.modified}, {"sha256", Hex("solid a\n")}}));
    const QJsonObject use = item.value("uses").toArray().at(0).toObject();
    QCOMPARE(use.value("path").toString(), QStringLiteral("gone.stl"));
    // Without a hash the key is still written, as null, and noHashBecause appears beside it even
    // when it is empty.
    QCOMPARE(
        use.value("witness").toObject(),
        (QJsonObject{{"bytes", -1}, {"modified", ""}, {"sha256", QJsonValue::Null}, {"noHashBecause", ""}}));
    // QJsonObject gives its keys sorted, so this list must stay alphabetical when a key is added.
    QCOMPARE(item.value("revisions").toArray().at(0).toObject().keys(),
             (QStringList{"at", "revision", "specSha256", "stepSha256", "volumeMm3", "what"}));
    const QJsonArray placements = top.value("placements").toArray();
    // This placement has no turn, and the exact match shows that rotateDeg is then omitted. The
    // second placement has one, and it is written.
    QCOMPARE(placements.at(0).toObject(), (QJsonObject{{"item", "part:a"},
                                                       {"part", "p"},
                                                       {"atMm", QJsonArray{1, 2, 3}},
                                                       {"solverAtMm", QJsonArray{4, 5, 6}}}));
    QCOMPARE(placements.at(1).toObject().value("rotateDeg"), QJsonValue(QJsonArray{0, 0, 90}));
    // Four blanks a level, keys sorted.
    QVERIFY(Bytes(file).startsWith("{\n    \"items\": [\n"));
    // A successful write also updates the project in memory with the new path and the derived
    // name. It leaves format at 0, whereas Read set it to 1 in the test above.
    QCOMPARE(project.path, file);
    QCOMPARE(project.name, QStringLiteral("shop.keskproj"));
    QCOMPARE(project.format, 0);
  }

  // A reader can count on both lists being there even when nothing is in them. The name was set
  // beforehand, so it is kept and not replaced by one from the file name.
  void WritesAnEmptySetWithItsLists() {
    QTemporaryDir dir;
    Project project;
    project.name = QStringLiteral("n");
    QString reason;
    QVERIFY(project.Write(dir.filePath("e.keskproj.json"), "w", reason));
    const QJsonObject top = JsonOf(dir.filePath("e.keskproj.json"));
    QCOMPARE(top.keys(),
             (QStringList{"items", "keskProject", "name", "note", "placements", "writtenAt", "writtenBy"}));
    QCOMPARE(top.value("items"), QJsonValue(QJsonArray()));
    Project again;
    QVERIFY(again.Read(dir.filePath("e.keskproj.json"), reason));
    QCOMPARE(again.name, QStringLiteral("n"));
  }

  // Saves a project in one folder and then in another. A path is relative when its file lies under
  // the project's folder and absolute otherwise, so the move must rewrite both sorts.
  void StowsPathsAcrossFolders() {
    QTemporaryDir dir;
    const QString oldFolder = dir.filePath("old");
    const QString newFolder = dir.filePath("new");
    Put(oldFolder + "/parts/a.stl", "a");
    Put(newFolder + "/b.stl", "b");
    Put(dir.filePath("outside.step"), "s");
    Project project;
    QString reason;
    // Must come before the calls to Stow below: the write gives the project its folder, and
    // without one Stow returns absolute paths.
    QVERIFY(project.Write(oldFolder + "/p.keskproj.json", "w", reason));
    ProjectItem a = Item("a", project.Stow(oldFolder + "/parts/a.stl"));
    a.solid = project.Stow(dir.filePath("outside.step"));
    QCOMPARE(a.path, QStringLiteral("parts/a.stl"));
    QCOMPARE(a.solid, dir.filePath("outside.step"));
    project.Add(a);
    // Absolute at this point, because new/ lies outside the folder the project is still in.
    project.Add(Item("b", newFolder + "/b.stl"));
    // A study's choices are kept by their part's path, stowed as the items' are.
    project.studies = QJsonObject{{"parts/a.stl", QJsonObject{{"forceDirection", "-Z"}}},
                                  {newFolder + "/b.stl", QJsonObject{{"forceDirection", "+X"}}}};
    // Relative paths have to be expanded against the old folder before they are shortened against
    // the new one. Thus parts/a.stl becomes old/parts/a.stl in full, and new/b.stl becomes b.stl.
    QVERIFY(project.Write(newFolder + "/p.keskproj.json", "w", reason));
    const QJsonObject studies{{oldFolder + "/parts/a.stl", QJsonObject{{"forceDirection", "-Z"}}},
                              {"b.stl", QJsonObject{{"forceDirection", "+X"}}}};
    QCOMPARE(project.studies, studies);
    Project reread;
    QVERIFY2(reread.Read(newFolder + "/p.keskproj.json", reason), qPrintable(reason));
    QCOMPARE(reread.studies, studies);
    QCOMPARE(project.items.at(0).path, oldFolder + "/parts/a.stl");
    QCOMPARE(project.items.at(1).path, QStringLiteral("b.stl"));
    QCOMPARE(project.items.at(0).solid, dir.filePath("outside.step"));
    // Kept by its whole path, a file outside the folder is none of the project's: it is
    // neither resolved nor read for a witness.
    QCOMPARE(project.Resolve(project.items.at(0).path), QString());
    QString resolved;
    QVERIFY(!project.ResolveInside(project.items.at(0).path, resolved, reason));
    QCOMPARE(reason, oldFolder + "/parts/a.stl leads out of the folder that holds it, so it was not opened");
    // The file does exist in the old folder, so an empty witness here shows that it was not
    // measured.
    QCOMPARE(project.items.at(0).witness, Witness());
    QCOMPARE(project.Resolve(project.items.at(1).path), newFolder + "/b.stl");
    QCOMPARE(project.items.at(1).witness.sha256, Hex("b"));
    QCOMPARE(project.Directory(), newFolder);
    QCOMPARE(project.Stow(QString()), QString());
    Project fresh;
    // With no project folder, a relative path is completed from the current directory.
    QCOMPARE(fresh.Stow("rel.stl"), QDir::current().absoluteFilePath("rel.stl"));
    QCOMPARE(fresh.Directory(), QString());
  }

  // The limit itself is included: a file of exactly kHashLimit bytes is hashed, and one byte more
  // is not.
  void HashesUpToSixtyFourMebibytes() {
    QTemporaryDir dir;
    const QString exact = dir.filePath("exact.bin");
    const QString over = dir.filePath("over.bin");
    for (const auto& [path, size] :
         {std::pair{exact, Witness::kHashLimit}, std::pair{over, Witness::kHashLimit + 1}}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // Growing an empty file this way fills it with zero bytes, so the digest expected below is
      // that of kHashLimit zeros.
      QVERIFY(file.resize(size));
    }
    const Witness w = Witness::Of(exact);
    QCOMPARE(w.bytes, Witness::kHashLimit);
    QCOMPARE(w.sha256, QStringLiteral("3b6a07d0d404fab4e23b6d34bc6696a6a312dd92821332385e5af7c01c421351"));
    QCOMPARE(w.noHashBecause, QString());
    const Witness big = Witness::Of(over);
    // The size is still exact when the hash is given up. The sentence rounds it, so one byte over
    // the limit reads as 64 MB.
    QCOMPARE(big.bytes, Witness::kHashLimit + 1);
    QCOMPARE(big.sha256, QString());
    QCOMPARE(big.noHashBecause,
             QStringLiteral("this file is 64 MB, too large to read on the interface thread; its "
                            "size and time are the whole witness"));
    // A folder and a missing file both give the default witness, with no reason attached.
    QCOMPARE(Witness::Of(dir.path()), Witness());
    QCOMPARE(Witness::Of(dir.filePath("missing")), Witness());
  }

  void ALargeFileIsHashedOnceUntilItChanges() {
    QTemporaryDir dir;
    const QString path = dir.filePath("large.stl");
    QByteArray bytes(16 * 1024 * 1024, 'a');
    Put(path, bytes);
    const Witness first = Witness::Of(path);
    QCOMPARE(first.sha256, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(Witness::Of(path), first);
    // Rewritten in place to the same size, it is read again.
    bytes[0] = 'b';
    QFile file(path);
    // ReadWrite keeps the content, where WriteOnly would truncate it. One byte is replaced at the
    // start and the length stays at 16 MiB, so size alone cannot reveal the change.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(bytes.left(1)), qint64(1));
    // Closing flushes the buffered byte, which must reach the disk before the file is measured
    // again.
    file.close();
    QCOMPARE(Witness::Of(path).sha256,
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
  }

  void AFailedWriteLeavesEverythingWhole() {
    QTemporaryDir dir;
    Put(dir.filePath("a.stl"), "a");
    Project project;
    project.Add(Item("a", dir.filePath("a.stl")));
    QString reason;
    QVERIFY(project.Write(dir.filePath("p.keskproj.json"), "w", reason));
    const QByteArray onDisk = Bytes(dir.filePath("p.keskproj.json"));
    // The item's file now differs from its stored witness. A Write that refreshed witnesses in the
    // live project before failing would no longer equal the copy.
    Put(dir.filePath("a.stl"), "changed");
    const Project before = project;
    // A folder standing at the target path makes the write fail. Just the start of the reason is
    // compared, as its ending depends on which step gave up.
    QVERIFY(QDir().mkpath(dir.filePath("other/q.keskproj.json")));
    QVERIFY(!project.Write(dir.filePath("other/q.keskproj.json"), "w2", reason));
    QVERIFY2(reason.startsWith(dir.filePath("other/q.keskproj.json") + " could not be "), qPrintable(reason));
    QCOMPARE(project, before);
    QCOMPARE(Bytes(dir.filePath("p.keskproj.json")), onDisk);
  }

  void AddsRemovesAndFindsRevisions() {
    Project project;
    ProjectItem a = Item("a", "a.stl");
    a.revisions.append({1, "s1", "", 1, "", ""});
    a.revisions.append({2, "s2", "", 2, "", ""});
    QCOMPARE(project.Add(a), 0);
    QCOMPARE(project.Add(Item("b", "b.stl")), 1);
    ProjectItem again = Item("a", "a2.stl");
    // The key "part:a" is already taken, so the item is replaced at its old index. It brings no
    // revisions of its own, and the two existing ones are carried over.
    QCOMPARE(project.Add(again), 0);
    QCOMPARE(project.items.at(0).path, QStringLiteral("a2.stl"));
    QCOMPARE(project.items.at(0).revisions.size(), 2);
    again.revisions.append({7, "s7", "", 0, "", ""});
    // This time the item has a revision, and its list replaces the old one instead of being
    // merged: two become one.
    project.Add(again);
    QCOMPARE(project.items.at(0).revisions.size(), 1);
    // Puts revisions 1 and 2 back, so that the one added next makes three.
    project.Add(a);
    QVERIFY(project.AddRevision("part:a", {3, "s3", "", 0, "", ""}));
    QVERIFY(!project.AddRevision("part:none", {}));
    QString owner;
    int newest = 0;
    // The owner comes back as the bare name, not the key. The newest number belongs to the same
    // item: the step of revision 2 is found while 3 is the latest.
    const PartRevision* found = project.RevisionOfStep("s2", &owner, &newest);
    QVERIFY(found);
    QCOMPARE(found->revision, 2);
    QCOMPARE(owner, QStringLiteral("a"));
    QCOMPARE(newest, 3);
    // The two output pointers may be left out, and an empty hash finds nothing.
    QVERIFY(!project.RevisionOfStep(QString()));
    QVERIFY(!project.RevisionOfStep("nope"));

    project.open = QStringLiteral("part:b");
    project.SetPlacement("part:a", "p", {1, 1, 1}, {9, 9, 9});
    project.SetPlacement("part:b", "p", {1, 1, 1}, {9, 9, 9});
    // Removing an item takes its placements with it but leaves open alone when that names another
    // item. Removing the open item clears it.
    QVERIFY(project.Remove("part:a"));
    QCOMPARE(project.open, QStringLiteral("part:b"));
    QCOMPARE(project.placements.size(), 1);
    QVERIFY(project.Remove("part:b"));
    QCOMPARE(project.open, QString());
    QVERIFY(project.placements.isEmpty());
    QVERIFY(!project.Remove("part:b"));
    QCOMPARE(project.IndexOf("part:b"), -1);
  }

  void SetsPlacementsAndTurns() {
    Project project;
    project.SetPlacement("part:a", "p", {1, 2, 3}, {4, 5, 6});
    // The position changes, but the solver's position stays as first recorded: {4, 5, 6} is kept
    // and the zeros passed here are ignored.
    project.SetPlacement("part:a", "p", {7, 8, 9}, {0, 0, 0});
    // A placement exists, so just the turn is stored and {5, 5, 5} goes unused. For "q" below
    // there is none, so one is created with {2, 2, 2} as both its position and the solver's.
    project.SetTurn("part:a", "p", {0, 0, 45}, {5, 5, 5});
    project.SetTurn("part:a", "q", {90, 0, 0}, {2, 2, 2});
    QCOMPARE(project.placements.size(), 2);
    QCOMPARE(project.placements.at(0), (PlacedPart{"part:a", "p", {7, 8, 9}, {4, 5, 6}, {0, 0, 45}}));
    QCOMPARE(project.placements.at(1), (PlacedPart{"part:a", "q", {2, 2, 2}, {2, 2, 2}, {90, 0, 0}}));
    QCOMPARE(project.PlacementsFor("part:a").size(), 2);
    project.ClearPlacement("part:a", "p");
    // With "p" gone, "q" has moved up to index 0.
    QCOMPARE(project.PlacementsFor("part:a"), (QList<PlacedPart>{project.placements.at(0)}));
    project.Clear();
    QCOMPARE(project, Project());
  }
};

KESK_TEST(ProjectFileTest)
#include "ProjectFileTest.moc"
