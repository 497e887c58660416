/*
 * Checks how a saved project is compared with the files on disk. The first slot pits pairs of
 * witnesses against each other without touching files. The later slots put real files in a
 * temporary folder, let Project::Write record what it finds there, alter the files or the items,
 * and compare the notes that CheckAgainstDisk returns. Write has to run before the check, since it
 * gives the project its folder and fills in the witnesses that the check holds against the disk.
 */
#include "KeskTest.h"

#include "projectfiles/Project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

#include "ProjectTestKit.h"

namespace {

using ProjectTestKit::Put;
using ProjectTestKit::Touch;

// These are the SHA-256 digests of the one-byte texts "a" and "b", so files that Put fills with
// those letters must hash to them. The expected sentences carry their first 12 characters.
const QString kDigestA = QStringLiteral("ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb");
const QString kDigestB = QStringLiteral("3e23e8160039594a33894f6564e1b1348bbd7a0088d42c4acb73eeaed59c009d");

}  // namespace

class DiskCheckTest : public QObject {
  Q_OBJECT

 private slots:
  // The saved witness is on the left and the current one on the right, and an empty sentence means
  // nothing to report. When both carry a digest, the digest alone decides, so a new size and time
  // with equal digests stays silent.
  void ComparesWitnesses_data() {
    QTest::addColumn<Witness>("saved");
    QTest::addColumn<Witness>("now");
    QTest::addColumn<QString>("sentence");
    const Witness a{1, "t1", kDigestA, ""};
    QTest::newRow("same") << a << a << QString();
    QTest::newRow("same digest, new time and size") << a << Witness{9, "t2", kDigestA, ""} << QString();
    QTest::newRow("changed bytes") << a << Witness{2, "t2", kDigestB, ""}
                                   << QStringLiteral(
                                          "sha256 ca978112ca1b at t1  ->  3e23e8160039 now, 1 B  ->  2 B");
    // Digests are cut to 12 characters for display, and one that is already shorter must come
    // through whole. Size and time are equal here, so the differing digest is enough to report a
    // change.
    QTest::newRow("short digest") << Witness{1, "t1", "abc", ""} << Witness{1, "t1", "abd", ""}
                                  << QStringLiteral("sha256 abc at t1  ->  abd now, 1 B  ->  1 B");
    // With no digest on one side, the comparison falls back to size and time. Both match here, so
    // nothing is reported, while the next row differs in both and says that it was judged
    // unhashed.
    QTest::newRow("no digest now, same size and time") << a << Witness{1, "t1", "", "big"} << QString();
    QTest::newRow("no digest now, new time")
        << a << Witness{70000000, "t2", "", "big"}
        << QStringLiteral("unhashed, by size and time: 1 B at t1  ->  70000000 B at t2");
    // An empty witness on either side gives no sentence. A caller therefore can't read silence as
    // proof that a file is unchanged, and CheckAgainstDisk has its own note for an item saved
    // without a witness.
    QTest::newRow("no saved witness") << Witness{} << a << QString();
    QTest::newRow("no witness now") << a << Witness{} << QString();
  }
  void ComparesWitnesses() {
    QFETCH(Witness, saved);
    QFETCH(Witness, now);
    QFETCH(QString, sentence);
    QCOMPARE(saved.DifferenceFrom(now), sentence);
  }

  void ChecksFilesAgainstTheDisk() {
    QTemporaryDir dir;
    const QString root = dir.path();
    Put(root + "/same.stl", "a");
    Put(root + "/changed.stl", "a");
    Put(root + "/gone.stl", "a");
    Put(root + "/bare.stl", "a");
    Put(root + "/folder.stl", "a");
    Put(root + "/host.stl", "a");
    Put(root + "/used/kept.step", "a");
    Put(root + "/used/lost.step", "a");
    Put(root + "/used/edited.step", "a");
    Project project;
    // The order of this list fixes the indexes used below: changed is 1, gone is 2, bare is 3 and
    // host is 5. It also fixes the order of the expected notes.
    for (const char* name : {"same", "changed", "gone", "bare", "folder", "host"}) {
      ProjectItem item;
      item.name = QLatin1String(name);
      item.kind = QStringLiteral("part");
      item.path = root + "/" + name + ".stl";
      project.Add(item);
    }
    ProjectItem& host = project.items[5];
    host.uses = {
        {root + "/used/kept.step", {}}, {root + "/used/lost.step", {}}, {root + "/used/edited.step", {}}};
    // The item whose own file will vanish also uses a file that will vanish. The notes below hold
    // one entry for it, so a missing item is not followed by notes on what it is drawn from.
    project.items[2].uses = {{root + "/used/lost.step", {}}};
    QString reason;
    QVERIFY(project.Write(root + "/p.keskproj.json", "w", reason));
    // Write has just stored the witnesses in this same object, so an immediate check must find
    // nothing. This is the baseline for the changes that follow.
    QVERIFY(project.CheckAgainstDisk().isEmpty());

    // Here the bytes stay "a" and the digest still matches, so no note may appear for this item.
    Touch(root + "/same.stl", 100);
    Put(root + "/changed.stl", "b");
    QFile::remove(root + "/gone.stl");
    project.items[3].witness = Witness();
    QFile::remove(root + "/folder.stl");
    // A directory now stands where the file was. The path still exists, so it must not be called
    // gone, and the list below has no note for it at all.
    QDir().mkpath(root + "/folder.stl");
    QFile::remove(root + "/used/lost.step");
    Put(root + "/used/edited.step", "b");
    // The copy is taken after the edits to items, so the comparison after the check shows that
    // checking changes nothing in the project. It also supplies the saved times for the expected
    // sentences.
    const Project before = project;

    const QList<StaleNote> notes = project.CheckAgainstDisk();
    QCOMPARE(project, before);
    const QString changedAt = before.items[1].witness.modified;
    const QString editedAt = before.items[5].uses[2].witness.modified;
    // QCOMPARE leaves the slot when it fails, so the indexing below is not reached with too short
    // a list.
    QCOMPARE(notes.size(), 5);
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. The last field is true in the notes for missing files and false for changed or
    // unwitnessed ones.
    QCOMPARE(
        notes[0],
        (StaleNote{"changed",
                   QStringLiteral("changed was sha256 ca978112ca1b at %1  ->  3e23e8160039 now, 1 B  ->  1 B")
                       .arg(changedAt),
                   false}));
    QCOMPARE(
        notes[1],
        (StaleNote{"gone", "gone is named by this project and is not on disk: " + root + "/gone.stl", true}));
    QCOMPARE(notes[2],
             (StaleNote{"bare", "bare was saved with no witness, so whether it changed since cannot be told",
                        false}));
    // Both remaining notes belong to one item, in the order of its uses, and the untouched
    // kept.step adds none. Used files are named relative to the project folder, although they were
    // given by whole path.
    QCOMPARE(notes[3],
             (StaleNote{"host", "host is drawn from used/lost.step, which is no longer on disk", true}));
    QCOMPARE(
        notes[4],
        (StaleNote{"host",
                   QStringLiteral("host is drawn from used/edited.step, which was sha256 ca978112ca1b at "
                                  "%1  ->  3e23e8160039 now, 1 B  ->  1 B")
                       .arg(editedAt),
                   false}));
  }

  // Files a project names outside its folder, by "..", by a whole path or through a
  // link, are findings of their own, and are read neither by the check nor by a write.
  void APathThatLeadsOutIsNeverRead() {
    QTemporaryDir dir;
    // The project sits one level below the temporary folder, so that "../secret.txt" leads to a
    // real file that could be read.
    const QString folder = dir.filePath("p");
    const QString outside = dir.filePath("secret.txt");
    Put(outside, "root:x:0:0");
    Put(folder + "/own.stl", "a");
    QVERIFY(QFile::link(outside, folder + "/link.stl"));
    Project project;
    QString reason;
    QVERIFY(project.Write(folder + "/p.keskproj.json", "w", reason));
    // The digest is that of "a", not of the outside file's text. Had a write hashed that file, the
    // stored witness would no longer equal this one.
    const Witness earlier{10, "t1", kDigestA, ""};
    for (const QString& path : {QStringLiteral("../secret.txt"), outside, QStringLiteral("link.stl")}) {
      ProjectItem item;
      item.name = path;
      item.kind = QStringLiteral("mesh");
      item.path = path;
      item.witness = earlier;
      project.items.append(item);
    }
    ProjectItem own;
    own.name = QStringLiteral("own");
    own.kind = QStringLiteral("part");
    own.path = QStringLiteral("own.stl");
    // With a fresh witness the item's own file matches, so the one note expected for it comes from
    // the path it uses.
    own.witness = Witness::Of(folder + "/own.stl");
    own.uses = {{QStringLiteral("../secret.txt"), earlier}};
    project.items.append(own);

    // Non-blocking mode matters for the read at the end: with no event queued it returns -1 at
    // once instead of waiting forever.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    // The watch follows the file itself, so an open through the link or through ".." would be
    // recorded too. It is set after the setup has finished writing the file.
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(outside).constData(), IN_OPEN) >= 0);
    const QString leads = QStringLiteral("%1 leads out of the folder that holds it, so it was not opened");
    QCOMPARE(project.CheckAgainstDisk(),
             (QList<StaleNote>{{"../secret.txt", leads.arg("../secret.txt"), true},
                               {outside, leads.arg(outside), true},
                               {"link.stl", leads.arg("link.stl"), true},
                               {"own", leads.arg("../secret.txt"), true}}));
    // Writing must succeed despite the outside paths and leave their earlier witnesses as they
    // were, both on items and on a used file.
    QVERIFY2(project.Write(folder + "/p.keskproj.json", "w", reason), qPrintable(reason));
    for (const ProjectItem& item : project.items) {
      if (item.name != QLatin1String("own")) QCOMPARE(item.witness, earlier);
    }
    QCOMPARE(project.items.last().uses.first().witness, earlier);
    char events[4096];
    // A result of -1 means that no open event was queued during the check or the write. A single
    // open would make the read return a positive byte count.
    QCOMPARE(::read(watch, events, sizeof events), ssize_t(-1));
    ::close(watch);
  }
};

KESK_TEST(DiskCheckTest)
#include "DiskCheckTest.moc"
