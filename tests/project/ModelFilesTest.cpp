/*
 * Exercises how a model row is opened into its child rows: ModelChildrenOf takes a row and a
 * folder, reads the JSON files the row leads to, and answers with rows, or with a single row whose
 * figures and note say why there are none. A ModelFiles handed from call to call serves as the
 * cache, and the reads counter shows when a file was really read. Each test function works on its
 * own copy of the fixtures, so files that one adds or touches do not reach another.
 */
#include "KeskTest.h"

#include "project/ModelFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "ProjectTestKit.h"

namespace {

using ProjectTestKit::Put;
using ProjectTestKit::Touch;

// The project fixtures copied into a folder of their own.
void CopyFixtures(const QString& to) {
  // KESK_FIXTURES must be a string literal, since it is joined to "/project" at compile time. Only
  // files directly in that folder are copied, not subfolders.
  const QDir from(QStringLiteral(KESK_FIXTURES "/project"));
  for (const QString& name : from.entryList(QDir::Files)) QFile::copy(from.filePath(name), to + '/' + name);
}

// One name serves as name, address and placedAs, so an expected address such as base.solid is the
// row's own address with the node's path added.
ModelRow Placed(const QString& name, const QString& source = QStringLiteral("rig.asm.json")) {
  ModelRow row;
  row.name = name;
  row.kind = QStringLiteral("part");
  row.address = name;
  row.source = source;
  row.placedAs = name;
  row.grows = true;
  return row;
}

// The first arg call fills %1 to %3 in one pass and the second fills the %4 left over. The note is
// not part of the line, so tests that care about it compare it separately.
QString Line(const ModelRow& row) {
  return QStringLiteral("%1 | %2 | %3 | %4").arg(row.name, row.figures, row.address).arg(int(row.ink));
}

QStringList Lines(const QList<ModelRow>& rows) {
  QStringList lines;
  for (const ModelRow& row : rows) lines << Line(row);
  return lines;
}

}  // namespace

class ModelFilesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Named after the test function, not the data row, so all rows of a data-driven test share one
  // folder. QFile::copy does not overwrite, so a file changed by one row would stay changed for
  // the next.
  QString folder_;

 private slots:
  void init() {
    folder_ = dir_.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    QDir().mkpath(folder_);
    CopyFixtures(folder_);
  }

  void OpensPlacedParts() {
    ModelFiles files;
    int reads = 0;
    QCOMPARE(Lines(ModelChildrenOf(Placed("base"), folder_, &reads, &files)),
             QStringList{"Box 40 x 40 x 5 | - | base.solid | 1"});
    // The spec names arm twice: the first entry wins.
    QCOMPARE(Lines(ModelChildrenOf(Placed("arm"), folder_, &reads, &files)),
             (QStringList{"Cylinder r3 h30 | - | arm.solid.of | 1", "Fillet r1 | - | arm.solid | 1"}));
    // Three reads for two parts: rig.asm.json once, then one spec for each part. Without the
    // shared cache the second call would read rig.asm.json again.
    QCOMPARE(reads, 3);
  }

  // The figures tell the cases apart: "none" where there is nothing to look in, "absent" for a
  // file that is not there, "unreadable" for one that is there but is no JSON object. These rows
  // end in ink 2, while rows that opened have 1.
  void SaysWhyAPartHasNoRows_data() {
    QTest::addColumn<QString>("placedAs");
    QTest::addColumn<QString>("source");
    // "." stands for the test's own folder, which cannot be named here because Qt Test runs the
    // data function before init sets folder_. An empty string is passed on as it is and means no
    // folder is known.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("note");
    const QString spec = QStringLiteral("rig.asm.json");
    QTest::newRow("no source") << "base"
                               << ""
                               << "."
                               << "nothing | none  file | base | 2"
                               << "its own note";
    QTest::newRow("no folder")
        << "base" << spec << ""
        << "nothing | none  folder | base | 2"
        << "this window got the record as bytes, not a file, so it does not know which directory "
           "rig.asm.json is in";
    QTest::newRow("placed by nothing")
        << "nobody" << spec << "."
        << "nothing | none  placement | nobody | 2"
        << "rig.asm.json places nothing called nobody, so the record and its spec disagree "
           "about this assembly";
    QTest::newRow("placed as assembly")
        << "hand" << spec << "."
        << "nothing | none  spec | hand | 2"
        << "rig.asm.json places hand as hand.asm.json, a file this project did not build "
           "from a spec. There is no node tree to draw";
    QTest::newRow("placed as step")
        << "bolt" << spec << "."
        << "nothing | none  spec | bolt | 2"
        << "rig.asm.json places bolt as bolt.step, a file this project did not build from a "
           "spec. There is no node tree to draw";
    QTest::newRow("spec absent")
        << "missing" << spec << "."
        << "nothing | absent  spec | missing | 2"
        << "rig.asm.json names missing.cadspec.json as the spec of missing and that file is not "
           "beside it";
    QTest::newRow("spec unreadable")
        << "broken" << spec << "."
        << "nothing | unreadable  spec | broken | 2"
        << "rig.asm.json names broken.cadspec.json as the spec of broken and that file did "
           "not read as a JSON object";
    QTest::newRow("file absent")
        << "base"
        << "none.asm.json"
        << "."
        << "nothing | absent  file | base | 2"
        << "none.asm.json is named by the record above this row and is not beside the record";
    // The same broken file as in "spec unreadable", but now as the row's source, so opening stops
    // one step earlier and the figures say "file" instead of "spec".
    QTest::newRow("file unreadable")
        << "base"
        << "broken.cadspec.json"
        << "."
        << "nothing | unreadable  file | base | 2"
        << "broken.cadspec.json is named by the record above this row and did not read as a "
           "JSON object";
  }
  void SaysWhyAPartHasNoRows() {
    QFETCH(QString, placedAs);
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(QString, line);
    QFETCH(QString, note);
    ModelRow row = Placed(placedAs, source);
    // Set for every case, though only "no source" expects it back; the others thereby show that
    // their reason replaces a note already there.
    row.note = QStringLiteral("its own note");
    const QList<ModelRow> rows = ModelChildrenOf(row, folder == "." ? folder_ : folder, nullptr, nullptr);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(Line(rows.at(0)), line);
    QCOMPARE(rows.at(0).note, note);
  }

  void OpensASubAssembly() {
    ModelRow hand;
    hand.name = QStringLiteral("hand");
    hand.kind = QStringLiteral("assembly");
    hand.address = QStringLiteral("hand");
    hand.source = QStringLiteral("hand.cadasm.json");
    hand.childPrefix = QStringLiteral("hand");
    ModelFiles files;
    int reads = 0;
    const QList<ModelRow> rows = ModelChildrenOf(hand, folder_, &reads, &files);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).address, QStringLiteral("hand/palm"));
    QCOMPARE(rows.at(0).source, QStringLiteral("hand.asm.json"));
    // The second child is opened in turn, and its node's address still starts with hand/, so the
    // prefix is carried down through the levels.
    QCOMPARE(Lines(ModelChildrenOf(rows.at(1), folder_, &reads, &files)),
             QStringList{"Cylinder r1 h8 | - | hand/finger.solid | 1"});
    QCOMPARE(reads, 3);
  }

  void FallsBackOnAMesh() {
    Put(folder_ + "/parts/gear.stl", "solid");
    const ModelRow gear = Placed("gear", "specs/gear.asm.json");
    QList<ModelRow> rows = ModelChildrenOf(gear, folder_, nullptr, nullptr);
    QCOMPARE(Lines(rows), QStringList{"nothing | meshonly  file | gear | 1"});
    QCOMPARE(rows.at(0).note, QStringLiteral("specs/gear.asm.json is not in this project; the part is drawn "
                                             "from its mesh (parts/gear.stl is here)"));
    // parts/gear.stl is still there, so the changed note shows that base/ is preferred when both
    // hold a mesh.
    Put(folder_ + "/base/gear.stl", "solid");
    rows = ModelChildrenOf(gear, folder_, nullptr, nullptr);
    QCOMPARE(rows.at(0).note, QStringLiteral("specs/gear.asm.json is not in this project; the part is drawn "
                                             "from its mesh (base/gear.stl is here)"));
  }

  void ReadsAFileAgainOnlyWhenItChanges() {
    ModelFiles files;
    int reads = 0;
    ModelChildrenOf(Placed("base"), folder_, &reads, &files);
    ModelChildrenOf(Placed("base"), folder_, &reads, &files);
    // The first call reads rig.asm.json and the spec of base; the second reads nothing.
    QCOMPARE(reads, 2);
    Touch(folder_ + "/rig.asm.json", 50);
    ModelChildrenOf(Placed("base"), folder_, &reads, &files);
    // Only the touched rig.asm.json is read again, 2 + 1 = 3; the spec still comes from the cache.
    QCOMPARE(reads, 3);
    // A missing file is cached too, until it appears.
    const QString late = folder_ + "/late.json";
    QVERIFY(files.Json(late, &reads).isEmpty());
    QVERIFY(files.Json(late, &reads).isEmpty());
    QCOMPARE(reads, 4);
    // A size of -1 marks a file that is not there, so once the file is written its size no longer
    // matches what was cached.
    QCOMPARE(files.Fresh(late, &reads).size, -1);
    Put(late, R"({"parts": [{"name": "x", "spec": "1"}, {"name": "x", "spec": "2"}]})");
    QCOMPARE(files.Placed(late, "x", &reads).value("spec").toString(), QStringLiteral("1"));
    QCOMPARE(reads, 5);
    // A name that is not placed gives an empty object, answered from the cached file, so the count
    // stays at 5.
    QVERIFY(files.Placed(late, "y", &reads).isEmpty());
    QCOMPARE(reads, 5);
  }

  // Opening a FIFO to read normally waits until something opens it to write. Nothing does here, so
  // a plain open would hang the test; the row must come back as unreadable, not absent, since the
  // path exists.
  void AnswersAFifoAtOnce() {
    const QString fifo = folder_ + "/pipe.asm.json";
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QList<ModelRow> rows = ModelChildrenOf(Placed("base", "pipe.asm.json"), folder_, nullptr, nullptr);
    QCOMPARE(Lines(rows), QStringList{"nothing | unreadable  file | base | 2"});
  }
};

KESK_TEST(ModelFilesTest)
#include "ModelFilesTest.moc"
