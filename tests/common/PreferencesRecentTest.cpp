/*
 * Checks two records kept in a store: the list of recent project files and the notes about
 * autosaves of runs that ended early. The first half feeds paths to NoteRecent() and compares the
 * list, the stored key and the Changed signals. The second half files notes under ids of ended and
 * running processes, because LeftUnfinished() decides by the process and by the autosave file on
 * disk. ForgetAutosave() is then checked for the files it may delete and the notes it must drop.
 */
#include "KeskTest.h"

#include "PreferencesFixture.h"
#include "common/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

// Makes the parent folders first, then replaces any content with two bytes; a short write counts
// as failure.
bool Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write("{}") == 2;
}

}  // namespace

class PreferencesRecentTest : public QObject, public PreferencesFixture {
  Q_OBJECT

  // A note of another run, with its autosave file made (or not) inside the test folder.
  Preferences::Unfinished Note(qint64 id, const QString& name, const QString& at, bool made = true) {
    // Only builds the note, and the file unless made is false; the caller still has to pass it to
    // NoteAutosave(). The project file it names is not created.
    Preferences::Unfinished u;
    u.id = id;
    u.autosave = dir->filePath(name);
    u.project = dir->filePath("p.keskproj.json");
    u.at = at;
    u.items = 3;
    if (made) Touch(u.autosave);
    return u;
  }

  // Keeps the order of the notes, so one comparison covers both which are offered and in what
  // order.
  static QList<qint64> Ids(const QList<Preferences::Unfinished>& notes) {
    QList<qint64> ids;
    for (const Preferences::Unfinished& u : notes) ids << u.id;
    return ids;
  }

  // The id of a process that has ended and been reaped.
  static qint64 DeadProcess() {
    QProcess p;
    p.start("true", {});
    if (!p.waitForStarted()) return -1;
    // The id must be taken before the wait, since QProcess reports 0 once the process has ended.
    // The wait also reaps the child; a zombie would still look like a living process. The -1 above
    // is caught by the caller's test for ids above 0.
    const qint64 id = p.processId();
    p.waitForFinished();
    return id;
  }

 private slots:
  void init() { QVERIFY(OpenFreshStore()); }
  void cleanup() { CloseStore(); }

  void noteRecentKeepsAbsolutePathsNewestFirst() {
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    prefs->NoteRecent("rel/a.keskproj.json");
    // A relative path is completed from the current folder, and the file does not have to exist.
    const QString a = QDir::currentPath() + "/rel/a.keskproj.json";
    QCOMPARE(prefs->Recent(), QStringList{a});
    prefs->NoteRecent("/w/b.keskproj.json");
    // Noting a known path again moves it to the front instead of adding a second entry, and still
    // announces a change.
    prefs->NoteRecent(a);
    QCOMPARE(prefs->Recent(), QStringList({a, "/w/b.keskproj.json"}));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.last().at(0).toString(), QString("recent"));

    // Autosave files and empty paths are ignored without a signal, so the count stays at 3.
    prefs->NoteRecent("/w/c.keskproj.autosave.json");
    prefs->NoteRecent("");
    QCOMPARE(changed.count(), 3);
    QCOMPARE(prefs->Recent(), QStringList({a, "/w/b.keskproj.json"}));
    QCOMPARE(QSettings(File(), QSettings::IniFormat).value("files/recent").toStringList(),
             QStringList({a, "/w/b.keskproj.json"}));

    prefs->ClearRecent();
    QCOMPARE(changed.last().at(0).toString(), QString("recent"));
    QVERIFY(prefs->Recent().isEmpty());
  }

  void recentCountBoundsTheList() {
    for (const char* name : {"/w/1.json", "/w/2.json", "/w/3.json", "/w/4.json", "/w/5.json"}) {
      // The default count is 4, which would push out the first of the five paths.
      prefs->SetRecentCount(10);
      prefs->NoteRecent(name);
    }
    QCOMPARE(prefs->Recent().size(), 5);
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    // Lowering the count trims the stored list at once, not at the next note: of five paths the
    // two newest stay. The signal names "files", the group of the setting, and not "recent".
    prefs->SetRecentCount(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toString(), QString("files"));
    QCOMPARE(prefs->Store().value("files/recent").toStringList(), QStringList({"/w/5.json", "/w/4.json"}));

    // A count of 0 empties the stored list and keeps later notes out of it.
    prefs->SetRecentCount(0);
    prefs->NoteRecent("/w/6.json");
    QVERIFY(prefs->Recent().isEmpty());
    QVERIFY(prefs->Store().value("files/recent").toStringList().isEmpty());
  }

  void copiesOfSamplesAreOfferedWhileShown_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("offered");
    // The folder right below "Kesk Samples" is taken as the sample's id, and the path is offered
    // only if that id is among those shown. The other rows vary one thing each: an id not shown,
    // its case, another parent folder, and no id folder at all.
    QTest::newRow("shown sample") << "/home/u/Documents/Kesk Samples/v6/V6-v2.keskproj.json" << true;
    QTest::newRow("fixture sample") << "/home/u/Documents/Kesk Samples/bracket/bracket.keskproj.json"
                                    << false;
    QTest::newRow("retired sample") << "/x/Kesk Samples/old-engine/e.keskproj.json" << false;
    QTest::newRow("case of the id") << "/x/Kesk Samples/V6/e.keskproj.json" << false;
    QTest::newRow("other folder name") << "/home/u/Work/bracket/bracket.keskproj.json" << true;
    QTest::newRow("samples folder itself") << "/home/u/Documents/Kesk Samples/loose.keskproj.json" << true;
  }
  void copiesOfSamplesAreOfferedWhileShown() {
    QFETCH(QString, path);
    QFETCH(bool, offered);
    // Noted first, so it sits last in the list and must stay there whether or not the path above
    // it is hidden.
    prefs->NoteRecent("/w/mine.keskproj.json");
    prefs->NoteRecent(path);
    QCOMPARE(prefs->Recent().contains(path), offered);
    QCOMPARE(prefs->Recent().last(), QString("/w/mine.keskproj.json"));
    QCOMPARE(RecentStillOffered(path, {"v6", "cnc", "tokamak-coil", "con-rod"}), offered);
  }

  void leftUnfinishedOffersOnlyEndedRunsNewestFirst() {
    const qint64 dead = DeadProcess();
    const qint64 alsoDead = DeadProcess();
    QVERIFY(dead > 0 && alsoDead > 0);
    // The two times differ by one millisecond and the older note is filed first, so the order has
    // to come from the full time text.
    prefs->NoteAutosave(Note(dead, "older.keskproj.autosave.json", "2024-05-01T10:00:00.000Z"));
    prefs->NoteAutosave(Note(alsoDead, "newer.keskproj.autosave.json", "2024-05-01T10:00:00.001Z"));
    // This process and its parent are both running, so their notes must be held back. Their later
    // dates would put them at the front if they were offered.
    prefs->NoteAutosave(Note(QCoreApplication::applicationPid(), "own.keskproj.autosave.json", "2025-01-01"));
    prefs->NoteAutosave(Note(getppid(), "living.keskproj.autosave.json", "2025-01-01"));
    // The id lies above the highest one Linux hands out, so the process counts as ended and only
    // the missing file keeps the note back.
    prefs->NoteAutosave(Note(9000001, "gone.keskproj.autosave.json", "2025-01-01", false));

    const QList<Preferences::Unfinished> left = prefs->LeftUnfinished();
    QCOMPARE(Ids(left), QList<qint64>({alsoDead, dead}));
    QCOMPARE(left.last().autosave, dir->filePath("older.keskproj.autosave.json"));
    QCOMPARE(left.last().project, dir->filePath("p.keskproj.json"));
    QCOMPARE(left.last().items, 3);
    // A note whose file is gone is not offered, and stays.
    QVERIFY(prefs->Store().contains("recovery/9000001/autosave"));
  }

  void notesOfOtherRunsAreSeenAndOddGroupsReadAsZero() {
    // This first call makes the store read its file while there are no notes, so the call further
    // down must notice what was written in between.
    QVERIFY(prefs->LeftUnfinished().isEmpty());
    // Written by another run after this one read the file.
    Touch(dir->filePath("x.keskproj.autosave.json"));
    QFile other(File());
    QVERIFY(other.open(QIODevice::WriteOnly));
    // Raw ini text: a backslash separates nested groups, so these lines are the keys
    // recovery/run-a/autosave and recovery/run-a/at.
    other.write("[recovery]\nrun-a\\autosave=" + dir->filePath("x.keskproj.autosave.json").toUtf8() +
                "\nrun-a\\at=2024\n");
    other.close();
    const QList<Preferences::Unfinished> left = prefs->LeftUnfinished();
    QCOMPARE(left.size(), 1);
    // "run-a" is no number and the note has no item count, so both read as 0, yet the note is
    // still offered because its file exists.
    QCOMPARE(left.first().id, 0);
    QCOMPARE(left.first().items, 0);
  }

  void forgetDeletesOnlyAnAutosave() {
    // The notes stand for p.keskproj.json: only its own autosave, beside it, may go.
    const Preferences::Unfinished autosave = Note(41, ".p.keskproj.autosave.json", "2024");
    // For p.keskproj.json the matching autosave is .p.keskproj.autosave.json in the same folder.
    // Note 42 names a file that is no autosave, and 44 an autosave of another project, so both
    // files must survive.
    prefs->NoteAutosave(autosave);
    Preferences::Unfinished foreign = Note(42, "thesis.txt", "2024");
    prefs->NoteAutosave(foreign);
    prefs->NoteAutosave(Note(43, "never-made.keskproj.autosave.json", "2024", false));
    const Preferences::Unfinished another = Note(44, ".other.keskproj.autosave.json", "2024");
    prefs->NoteAutosave(another);

    // Note 43 has no file to delete; forgetting it must still remove the note.
    for (qint64 id : {41, 42, 43, 44}) prefs->ForgetAutosave(id);
    QVERIFY(!QFile::exists(autosave.autosave));
    QVERIFY(QFile::exists(foreign.autosave));
    QVERIFY(QFile::exists(another.autosave));
    prefs->Store().beginGroup("recovery");
    // All four notes are gone, also those whose files were kept. Within beginGroup() the child
    // groups are the ids themselves.
    QVERIFY(prefs->Store().childGroups().isEmpty());
    prefs->Store().endGroup();
  }
};

KESK_TEST(PreferencesRecentTest)
#include "PreferencesRecentTest.moc"
