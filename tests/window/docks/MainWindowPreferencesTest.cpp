/*
 * Checks how the main window keeps autosaves and offers them back after a loss, and how it follows
 * the preferences for autosave timing, recent projects, shortcuts and units. The tests set up a
 * window's working set or the shared Preferences object, call the window's family methods directly
 * and compare the answers with files, stored keys and what the widgets show. In recovery, control
 * runs from a note in the preferences, through the autosave file it names, to the box that opens
 * or discards it. Because the preferences outlive a test, the recovery notes are cleared before
 * each one.
 */
#include "KeskTest.h"
#include "UnitsBack.h"
#include "viewport/ViewportWidget.h"

#include "assist/AiSetupWizard.h"
#include "common/Preferences.h"
#include "settings/PreferencesWindow.h"
#include "window/chrome/CommandRegistry.h"
#include "window/documents/AutosaveFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PreferencesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/Workspaces.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Makes the parent folders first, so a caller can name a path in a folder that does not exist yet.
// An existing file is emptied by the open. If the open fails, qFatal ends the whole run, because a
// later check would otherwise fail far from the cause.
void PutAutosaveFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

// A note of a window that no longer runs (no process has so high an id), its
// autosave on disk.
Preferences::Unfinished DeadNote(const QString& folder, qint64 id, const QString& base, const QString& at,
                                 int items) {
  Preferences::Unfinished note;
  note.id = id;
  note.project = QDir(folder).filePath(base + ".keskproj.json");
  note.autosave = QDir(folder).filePath("." + base + ".keskproj.autosave.json");
  note.at = at;
  note.items = items;
  // An empty JSON object is enough here: the box test that uses these notes looks at names, times
  // and counts and discards the file, but does not open it as a project.
  PutAutosaveFile(note.autosave, "{}");
  Preferences::The()->NoteAutosave(note);
  return note;
}

ProjectItem MeshItem(const QString& name, const QString& path) {
  ProjectItem item;
  item.name = name;
  item.kind = QStringLiteral("mesh");
  item.path = path;
  return item;
}

// Holds the preferences' lock from a thread of its own, as another window writing them
// would, so that a window that comes to write them waits there as a window killed at
// that moment would stop. When it sees the window come to the lock it notes whether an
// autosave stands on disk that the preferences do not name, and lets go.
class AutosaveNoteWatch {
 public:
  // The order of the steps matters. Taking the lock first puts the lock file on disk for inotify
  // to watch, and keeps this object's own opening of it out of the events. The thread starts last,
  // when everything it reads is set. If a step fails, ready stays false and no thread runs, so a
  // test must check ready before it goes on; a lock already taken is let go by QLockFile's
  // destructor.
  AutosaveNoteWatch(const QString& store, const QString& autosave)
      : lock(store + QStringLiteral(".lock")), store(store), autosave(autosave) {
    held = lock.tryLock(0);
    watch = ::inotify_init1(IN_CLOEXEC);
    if (!held || watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(lock.fileName()).constData(), IN_OPEN) < 0)
      return;
    ready = true;
    thread = std::thread([this] { Watch(); });
  }
  // The join comes first, since the thread still uses the descriptor and the members until it
  // ends. After a constructor that gave up early there is no thread to join.
  ~AutosaveNoteWatch() {
    if (thread.joinable()) thread.join();
    if (watch >= 0) ::close(watch);
  }
  AutosaveNoteWatch(const AutosaveNoteWatch&) = delete;
  AutosaveNoteWatch& operator=(const AutosaveNoteWatch&) = delete;

  // Set before the thread starts and not touched by it, so it can be a plain bool; the two flags
  // below are written by the thread and read by the test.
  bool ready = false;
  std::atomic<bool> sawTheWindowCome{false};
  std::atomic<bool> autosaveWithoutNote{false};

 private:
  // Runs while the test's own thread is inside AutosaveNow. The window cannot write the store
  // until the lock is let go, so the store and the autosave are seen here just as a window killed
  // at this point would leave them.
  void Watch() {
    pollfd in{watch, POLLIN, 0};
    // The wait has an end: with no event in 60000 ms both flags stay false and the lock is still
    // let go, so the window is not held for good.
    if (::poll(&in, 1, 60000) == 1) {
      sawTheWindowCome = true;
      QFile written(store);
      // Looks for the bare file name, such as .rig.keskproj.autosave.json, in the raw bytes of the
      // store, without going through QSettings. A store that cannot be opened counts as one that
      // does not name the autosave.
      const bool noted = written.open(QIODevice::ReadOnly) &&
                         written.readAll().contains(QFileInfo(autosave).fileName().toUtf8());
      autosaveWithoutNote = QFileInfo::exists(autosave) && !noted;
    }
    lock.unlock();
  }

  // Named as QSettings names the lock of its settings file, the store's name with .lock added.
  // Under another name the window would not wait for it.
  QLockFile lock;
  const QString store;
  const QString autosave;
  bool held = false;
  int watch = -1;
  std::thread thread;
};

// Finds a button by its hand id and not by its text, so new wording does not break the lookup.
// Gives null when no button of the box carries the id.
QAbstractButton* ButtonWithHandId(QMessageBox* box, const QString& id) {
  for (QAbstractButton* button : box->buttons())
    if (KeskTest::HandIdOf(button) == id) return button;
  return nullptr;
}

}  // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without that ending runs once for each row and fetches the columns by name, so
// names and types must agree between the two.
class MainWindowPreferencesTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before every test and every data row. A note left by one of them would be
  // offered in the next and change its counts and order; sync writes the removal out at once.
  void init() {
    Preferences::The()->Store().remove("recovery");
    Preferences::The()->Store().sync();
  }

  void whereTheAutosaveGoes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("autosave");
    QTest::addColumn<QString>("project");
    QTest::newRow("project file") << "/w/gantry.keskproj.json"
                                  << ""
                                  << "/w/.gantry.keskproj.autosave.json"
                                  << "/w/gantry.keskproj.json";
    // The project suffix is known in lower case only: from Gantry.KESKPROJ.JSON just .JSON is
    // dropped, and the autosave's own ending is put after what remains.
    QTest::newRow("suffix in capitals") << "/w/Gantry.KESKPROJ.JSON"
                                        << ""
                                        << "/w/.Gantry.KESKPROJ.keskproj.autosave.json"
                                        << "/w/Gantry.KESKPROJ.JSON";
    QTest::newRow("never saved, in rig") << ""
                                         << "/w/rig"
                                         << "/w/rig/.rig.keskproj.autosave.json"
                                         << "/w/rig/rig.keskproj.json";
    // A path that is itself an autosave leads back to the same file and to the project it belongs
    // to, so no second dot or suffix is added to the name.
    QTest::newRow("read from an autosave") << "/w/rig/.rig.keskproj.autosave.json"
                                           << "/w/rig"
                                           << "/w/rig/.rig.keskproj.autosave.json"
                                           << "/w/rig/rig.keskproj.json";
    QTest::newRow("nowhere") << ""
                             << ""
                             << ""
                             << "untouched";
  }

  void whereTheAutosaveGoes() {
    QFETCH(QString, path);
    QFETCH(QString, root);
    QFETCH(QString, autosave);
    QFETCH(QString, project);
    MainWindow window;
    window.project().workingSet.path = path;
    window.projectRoot = root;
    // Starts as a word that is no path, so that the last row can tell an argument left alone from
    // one set to an empty string.
    QString stands = "untouched";
    QCOMPARE(window.autosave().AutosaveFileFor(&stands), autosave);
    QCOMPARE(stands, project);
  }

  void theAutosaveRefuses_data() {
    QTest::addColumn<bool>("items");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("reason");
    // Each row breaks one condition and keeps the other two, so the reason can come from that one
    // alone. The empty project, for example, has unsaved changes and a folder.
    QTest::newRow("empty") << false << true << "/w"
                           << "Project is empty.";
    QTest::newRow("saved") << true << false << "/w"
                           << "No changes since the last save.";
    QTest::newRow("nowhere") << true << true << ""
                             << "No project folder open. Use Save Project As.";
  }

  void theAutosaveRefuses() {
    QFETCH(bool, items);
    QFETCH(bool, unsaved);
    QFETCH(QString, root);
    QFETCH(QString, reason);
    MainWindow window;
    // Assist work alone does not count as something to autosave.
    window.project().workingSet.assist = QJsonObject{{"turns", 3}};
    if (items) window.project().workingSet.items.append(MeshItem("a", "a.stl"));
    window.project().unsaved = unsaved;
    window.projectRoot = root;
    QString why;
    QVERIFY(!window.autosave().AutosaveNow(why));
    QCOMPARE(why, reason);
  }

  void theAutosaveIsACopyAndNotedUnderThisProcess() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("rig");
    PutAutosaveFile(folder + "/a.stl", "solid");
    MainWindow window;
    window.projectRoot = folder;
    window.project().RememberProduced("a", "mesh", folder + "/a.stl", "", "", "", "opened", "", "", "");
    // A whole copy, compared again after the autosave: whatever AutosaveNow fills in for the file
    // must not reach the working set the user goes on with.
    const Project before = window.project().workingSet;
    QString why;
    QVERIFY2(window.autosave().AutosaveNow(why), qPrintable(why));
    const QString autosave = folder + "/.rig.keskproj.autosave.json";
    Project written;
    QVERIFY(written.Read(autosave, why));
    // No name is set in this test; the written one is that of the folder. The open item is given
    // as kind and name, so mesh and a make mesh:a.
    QCOMPARE(written.name, QStringLiteral("rig"));
    QCOMPARE(written.open, QStringLiteral("mesh:a"));
    QCOMPARE(window.project().workingSet, before);
    // An autosave does not count as a save: the project stays unsaved and its own file is not
    // created, although the note already names it.
    QVERIFY(window.project().unsaved);
    QVERIFY(!QFile::exists(folder + "/rig.keskproj.json"));
    // Notes are filed by process id, so a process 4321 would keep its autosave path under
    // recovery/4321/autosave.
    const QString group = QStringLiteral("recovery/%1/").arg(QCoreApplication::applicationPid());
    QCOMPARE(Preferences::The()->Store().value(group + "autosave").toString(), autosave);
    QCOMPARE(Preferences::The()->Store().value(group + "project").toString(), folder + "/rig.keskproj.json");
    // This window's own note is never offered to itself.
    QVERIFY(window.autosave().RecoveryOffered().isEmpty());
  }

  // A window lost at any moment of its autosave leaves no whole autosave unoffered:
  // stopped as it notes the autosave, it has no file on disk that the note misses. A
  // write that fails leaves the note as it was.
  void anAutosaveIsNeverOnDiskWithoutItsNote() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("rig");
    PutAutosaveFile(folder + "/a.stl", "solid");
    MainWindow window;
    window.projectRoot = folder;
    window.project().RememberProduced("a", "mesh", folder + "/a.stl", "", "", "", "opened", "", "", "");
    const QString autosave = folder + "/.rig.keskproj.autosave.json";
    QString why;
    {
      // The watch has a block of its own so that its thread has ended and the lock is free before
      // the checks further down read the preferences.
      AutosaveNoteWatch watch(Preferences::The()->StoreFile(), autosave);
      QVERIFY(watch.ready);
      QVERIFY2(window.autosave().AutosaveNow(why), qPrintable(why));
      // Watch sets both flags before it lets the lock go, so a window that had to wait for the
      // lock comes back with them settled. This check must stand beside the next one: if the
      // window never came to the lock, the second flag would be false without proving anything.
      QVERIFY(watch.sawTheWindowCome);
      QVERIFY(!watch.autosaveWithoutNote);
    }
    QVERIFY(QFile::exists(autosave));
    const qint64 self = QCoreApplication::applicationPid();
    const Preferences::Unfinished noted = Preferences::The()->AutosaveNote(self);
    QCOMPARE(noted.autosave, autosave);
    QCOMPARE(noted.items, 1);

    // With a folder where the autosave goes, the next one cannot be written: the note
    // stays as it was, and a window that had none keeps none.
    window.project().RememberProduced("b", "mesh", folder + "/a.stl", "", "", "", "opened", "", "", "");
    // A folder cannot be opened for writing as a file, so the write fails whatever rights the user
    // has. The file has to go first, because mkpath cannot make a folder where a file stands.
    QVERIFY(QFile::remove(autosave));
    QVERIFY(QDir().mkpath(autosave));
    QVERIFY(!window.autosave().AutosaveNow(why));
    // Another item has been produced since, and a note taken afresh would carry a later time. The
    // old time and count show that the failed write left the earlier note standing.
    QCOMPARE(Preferences::The()->AutosaveNote(self).at, noted.at);
    QCOMPARE(Preferences::The()->AutosaveNote(self).items, 1);
    Preferences::The()->DropAutosaveNote(self);
    QVERIFY(!window.autosave().AutosaveNow(why));
    // An id of 0 is the answer for a process without a note, so the failed autosave must not leave
    // behind a note for a file that was never written.
    QCOMPARE(Preferences::The()->AutosaveNote(self).id, qint64(0));
  }

  void theRecoveryBoxOffersTheNewestAndDiscardsOnlyIt_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("count");
    // The three rows cover the singular, a number of four digits written plainly, and a number of
    // five digits with a comma.
    QTest::newRow("one") << 1 << "1 item";
    QTest::newRow("four digits") << 1234 << "1234 items";
    QTest::newRow("five digits") << 12345 << "12,345 items";
  }

  void theRecoveryBoxOffersTheNewestAndDiscardsOnlyIt() {
    QFETCH(int, items);
    QFETCH(QString, count);
    QTemporaryDir dir;
    // The order offered follows the time in the notes, newest first: gantry from March comes
    // before old from January.
    const Preferences::Unfinished older =
        DeadNote(dir.path(), 999999901, "old", "2024-01-01T10:00:00.000Z", 2);
    const Preferences::Unfinished newer =
        DeadNote(dir.path(), 999999902, "gantry", "2024-03-04T05:06:07.000Z", items);
    // The note is written before its file: a window lost while it wrote the file leaves
    // the note's time beside the autosave before it, which is what the box offers.
    const QDateTime written = QDateTime::fromString("2024-03-04T05:04:07.000Z", Qt::ISODateWithMs);
    {
      QFile autosave(newer.autosave);
      // setFileTime needs an open file, and ReadWrite opens it without emptying it. The file's
      // time, 05:04:07, is two minutes before the note's 05:06:07, so the text of the box tells
      // which of the two it shows.
      QVERIFY(autosave.open(QIODevice::ReadWrite) && autosave.setFileTime(written, QFileDevice::FileModificationTime));
    }
    MainWindow window;
    QCOMPARE(window.autosave().RecoveryOffered(),
             (QStringList{
                 QStringLiteral("offer gantry.keskproj.json .gantry.keskproj.autosave.json %1").arg(items),
                 "offer old.keskproj.json .old.keskproj.autosave.json 2"}));
    window.autosave().OfferRecovery();
    auto* box = window.findChild<QMessageBox*>("RecoverProjectBox");
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Recover Project"));
    QCOMPARE(box->text(), QStringLiteral("gantry was not saved when Kesk last closed."));
    // The box shows local time, so the expected text is converted too; a fixed 05:04 would hold
    // only where local time equals UTC.
    const QString at = written.toLocalTime().toString("yyyy-MM-dd HH:mm");
    // The number that follow leaves out the autosave being shown: with two on offer it is 1.
    QCOMPARE(
        box->informativeText(),
        QStringLiteral("Autosave from %1 contains %2. Recover opens it and saves it as gantry.keskproj.json. "
                       "Discard deletes the autosave. 1 more autosaves follow.")
            .arg(at, count));
    QCOMPARE(box->buttons().size(), 2);
    QAbstractButton* discard = ButtonWithHandId(box, "recovery.discard");
    QVERIFY(discard && ButtonWithHandId(box, "recovery.recover"));
    discard->click();
    // Waits for the file to go, since the discard need not be finished when click returns. The
    // older file and its note must both remain.
    QTRY_VERIFY(!QFile::exists(newer.autosave));
    QVERIFY(QFile::exists(older.autosave));
    QCOMPARE(window.autosave().RecoveryOffered(), QStringList{"offer old.keskproj.json .old.keskproj.autosave.json 2"});
  }

  // A note under this very process id is another window's when it was written by a
  // process that started at another time: the id was given out again.
  void aNoteIsOwnOnlyWhenIdAndStartTimeMatch_data() {
    QTest::addColumn<qint64>("started");
    QTest::addColumn<bool>("offered");
    QTest::newRow("this process") << Preferences::ProcessStarted(QCoreApplication::applicationPid()) << false;
    // A start time of 1 cannot be that of the running process, so the note is another's and is
    // offered. In the next row 0 stands for no time kept, and the id alone then makes the note
    // this window's own.
    QTest::newRow("an earlier holder of the id") << qint64(1) << true;
    QTest::newRow("no start time kept") << qint64(0) << false;
  }

  void aNoteIsOwnOnlyWhenIdAndStartTimeMatch() {
    QFETCH(qint64, started);
    QFETCH(bool, offered);
    // Were the start time not readable and given as 0, the first row would be the same as the last
    // and test nothing of its own.
    QVERIFY(Preferences::ProcessStarted(QCoreApplication::applicationPid()) > 0);
    QTemporaryDir dir;
    Preferences::Unfinished note;
    note.id = QCoreApplication::applicationPid();
    note.project = dir.filePath("p.keskproj.json");
    note.autosave = dir.filePath(".p.keskproj.autosave.json");
    note.at = "2024-01-01T00:00:00.000Z";
    note.started = started;
    PutAutosaveFile(note.autosave, "{}");
    Preferences::The()->NoteAutosave(note);
    // init has emptied the notes, so the count speaks for this one note: 1 when it is taken for
    // another window's, 0 when it is taken for our own.
    QCOMPARE(Preferences::The()->LeftUnfinished().size(), offered ? 1 : 0);
  }

  void recoveringOpensTheAutosaveAndSavesItAsTheProject_data() {
    QTest::addColumn<bool>("box");
    // The two rows reach the recovery by a direct call and by the button of the box; the checks
    // after the branch are the same for both.
    QTest::newRow("asked") << false;
    QTest::newRow("through the box") << true;
  }

  void recoveringOpensTheAutosaveAndSavesItAsTheProject() {
    QFETCH(bool, box);
    const bool throughTheBox = box;
    QTemporaryDir dir;
    PutAutosaveFile(dir.filePath("a.stl"), "solid");
    // A real project is written here, because recovering reads the file and opens it. Its item is
    // named relative to the folder, where a.stl already stands.
    Project autosaved;
    autosaved.items.append(MeshItem("a", "a.stl"));
    const QString autosave = dir.filePath(".desk.keskproj.autosave.json");
    QString why;
    QVERIFY(autosaved.Write(autosave, "test", why));
    Preferences::Unfinished note;
    note.id = 999999903;
    note.project = dir.filePath("desk.keskproj.json");
    note.autosave = autosave;
    note.at = "2024-01-01T00:00:00.000Z";
    note.items = 1;
    Preferences::The()->NoteAutosave(note);
    MainWindow window;
    if (throughTheBox) {
      window.autosave().OfferRecovery();
      auto* box = window.findChild<QMessageBox*>("RecoverProjectBox");
      QVERIFY(box);
      // A click delivered twice recovers once.
      ButtonWithHandId(box, "recovery.recover")->click();
      // The second delivery is the box's signal itself, so it reaches the handler even if the
      // first click has closed the box.
      emit box->buttonClicked(ButtonWithHandId(box, "recovery.recover"));
      QTRY_VERIFY(QFile::exists(note.project));
      // Gives anything the second signal queued a chance to run before the check that no warning
      // was raised.
      QCoreApplication::processEvents();
      QVERIFY(!window.voice().lastWarning);
    } else {
      QVERIFY2(window.autosave().RecoverNewest(why), qPrintable(why));
    }
    QVERIFY(QFile::exists(note.project));
    // Once the project stands under the name the note gave, the autosave is gone, and the window
    // takes over that path and counts as saved.
    QVERIFY(!QFile::exists(autosave));
    QCOMPARE(window.project().workingSet.path, note.project);
    QVERIFY(!window.project().unsaved);
    // The note must be gone along with the file, so a second recovery finds nothing and says so.
    QVERIFY(!window.autosave().RecoverNewest(why));
    QCOMPARE(why, QStringLiteral("No autosave to recover."));
  }

  void theTimerFollowsThePreferencesAndTheProbe() {
    MainWindow window;
    window.autosave().WireAutosave();
    Preferences::The()->SetAutosave(true);
    Preferences::The()->SetAutosaveMinutes(0);
    window.autosave().RestartAutosave();
    // The minutes are held between 1 and 120: 0 gives 1 minute, 60000 ms, and 500 gives 120
    // minutes, 7200000 ms.
    QCOMPARE(window.autosave().autosaveTimer->interval(), 60000);
    Preferences::The()->SetAutosaveMinutes(500);
    window.autosave().RestartAutosave();
    QCOMPARE(window.autosave().autosaveTimer->interval(), 120 * 60000);
    Preferences::The()->SetAutosave(false);
    window.autosave().RestartAutosave();
    QVERIFY(!window.autosave().autosaveTimer->isActive());
    QTemporaryDir dir;
    // The probe answers 2 while the folder has no probe.stl and 0 once the file is there.
    QCOMPARE(window.autosave().AutosaveProbe(dir.path(), 10), 2);
    PutAutosaveFile(dir.filePath("probe.stl"), "solid");
    QCOMPARE(window.autosave().AutosaveProbe(dir.path(), 10), 0);
    // The 10 asked for is raised to 50 ms, and the timer runs even though autosave was switched
    // off in the preferences above.
    QCOMPARE(window.autosave().autosaveTimer->interval(), 50);
    QVERIFY(window.autosave().autosaveTimer->isActive());
  }
  void theRecentProjectsSubmenu() {
    QTemporaryDir dir;
    const QString home = QDir::homePath();
    const QString first = home + "/desk/a.keskproj.json";
    const QString missing = dir.filePath("gone.keskproj.json");
    // With a home of /home/u this is /home/ux/b.keskproj.json. A plain comparison of beginnings
    // would shorten it to ~x/b.keskproj.json, so the tooltip must show the full path.
    const QString third = home + "x/b.keskproj.json";  // begins with the home folder's name only
    PutAutosaveFile(first, "{}");
    PutAutosaveFile(third, "{}");
    Preferences::The()->ClearRecent();
    // Emptied first so that projects noted by other tests take no numbers, and with room for four
    // so that none of the three drops off.
    Preferences::The()->SetRecentCount(4);
    // The project noted last is listed first, so this order is the reverse of the numbers expected
    // below.
    for (const QString& path : {third, missing, first}) Preferences::The()->NoteRecent(path);
    MainWindow window;
    // The window wires its preferences as it is built: the submenu follows Open Sample.
    QVERIFY(window.preferences().recentMenu);
    QMenu* file = window.readouts().MenuNamed("File");
    QVERIFY(file);
    QAction* sample = nullptr;
    for (QAction* entry : file->actions())
      if (entry->text() == QLatin1String("Open Sample...")) sample = entry;
    QVERIFY(sample);
    QCOMPARE(file->actions().indexOf(window.preferences().recentMenu->menuAction()), file->actions().indexOf(sample) + 1);
    // Each entry becomes one string of id, text, state, tooltip and status tip, so a single
    // comparison covers their order as well. A missing project keeps its number but is switched
    // off and says why.
    QStringList said;
    for (QAction* entry : window.preferences().recentMenu->actions()) {
      if (entry->isSeparator()) continue;
      said << QStringLiteral("%1|%2|%3|%4|%5")
                  .arg(KeskTest::HandIdOf(entry), entry->text(), entry->isEnabled() ? "on" : "off",
                       entry->toolTip(), entry->statusTip());
    }
    QCOMPARE(said, (QStringList{"file.recent.1|1  a.keskproj.json|on|~/desk/a.keskproj.json|",
                                "file.recent.2|2  gone.keskproj.json  (missing)|off|" + missing +
                                    "|Project not found.",
                                "file.recent.3|3  b.keskproj.json|on|" + third + "|",
                                "file.recent.clear|Clear Recent|on|Clear Recent|"}));

    // Cleared, the lists follow the change.
    window.preferences().recentMenu->actions().last()->trigger();
    QTRY_COMPARE(window.preferences().recentMenu->actions().first()->text(), QStringLiteral("No Recent Projects"));
    Preferences::The()->SetRecentCount(0);
    // Filled by a direct call, so the check need not wait for the change to arrive. A count of 0
    // reads differently from a list that is merely empty.
    window.preferences().FillRecentMenu();
    QAction* none = window.preferences().recentMenu->actions().first();
    QCOMPARE(none->text(), QStringLiteral("Recent List Off"));
    QVERIFY(!none->isEnabled());
    QCOMPARE(none->property("handWhy").toString(),
             QStringLiteral("Preferences keeps no recent projects: Recent projects on its General page is 0"));
    QAction* clear = window.preferences().recentMenu->actions().last();
    QVERIFY(!clear->isEnabled());
    QCOMPARE(clear->statusTip(), QStringLiteral("List is empty."));
    QCOMPARE(clear->property("handWhy").toString(), QStringLiteral("the list is empty"));
  }

  void aShortcutHeldByAnotherCommandIsRefused() {
    MainWindow window;
    CommandRegistry* registry = CommandRegistry::For(&window);
    for (const char* id : {"test.first", "test.second"}) {
      UserCommand command;
      command.id = id;
      command.label = QStringLiteral("%1 Thing...").arg(id);
      command.run = [] {};
      // Register, like SetCommandShortcut below, answers with an empty string when it succeeds and
      // with a reason when it does not.
      QCOMPARE(registry->Register(command), QString());
    }
    QMenu* menu = window.menuBar()->addMenu("&Tools");
    menu->addAction(window.Command("test.first"));
    window.Command("test.first")->setProperty("handId", "test.first");
    menu->addAction(window.Command("test.second"));
    window.Command("test.second")->setProperty("handId", "test.second");
    QCOMPARE(window.preferences().SetCommandShortcut("test.first", QKeySequence("Ctrl+Alt+F9")), QString());
    QCOMPARE(LayoutStore().value("Shortcuts/test.first").toString(), QStringLiteral("Ctrl+Alt+F9"));
    // The message writes the keys in the platform's own way, so the expected text is built and not
    // fixed, while the store keeps the portable form. The label test.first Thing... appears
    // without its dots.
    QCOMPARE(window.preferences().SetCommandShortcut("test.second", QKeySequence("Ctrl+Alt+F9")),
             QKeySequence("Ctrl+Alt+F9").toString(QKeySequence::NativeText) +
                 " is test.first Thing's shortcut: clear it there first.");
    QVERIFY(window.Command("test.second")->shortcut().isEmpty());
    QCOMPARE(window.preferences().SetCommandShortcut("test.nothing", QKeySequence("Ctrl+J")),
             QStringLiteral("No command of that name."));
    QCOMPARE(window.preferences().SetCommandShortcut("test.first", QKeySequence()), QString());
    // A cleared shortcut stays in the store as an empty value. Asking contains first is what
    // proves it, since value gives an empty string for a key that is not there as well.
    QVERIFY(LayoutStore().contains("Shortcuts/test.first"));
    QCOMPARE(LayoutStore().value("Shortcuts/test.first").toString(), QString());
  }
  // The preferences window reaches the commands only through what the window handed
  // it, and learns when the window is gone.
  void thePreferencesWindowSetsShortcutsThroughTheWindow() {
    auto window = std::make_unique<MainWindow>();
    CommandRegistry* registry = CommandRegistry::For(window.get());
    UserCommand command;
    command.id = "test.hand";
    command.label = QStringLiteral("Hand Over...");
    command.run = [] {};
    QCOMPARE(registry->Register(command), QString());
    QMenu* menu = window->menuBar()->addMenu("&Tools");
    menu->addAction(window->Command("test.hand"));
    window->Command("test.hand")->setProperty("handId", "test.hand");
    // Puts a project into the recent list, so that the check below, that no line speaks of Recent,
    // has something to catch.
    Preferences::The()->NoteRecent(QDir::temp().filePath("r.keskproj.json"));

    // Opened without a parent, so it outlives the main window that is destroyed further down and
    // has to be deleted at the end.
    PreferencesWindow* preferences = PreferencesWindow::OpenWindow(nullptr, "keyboard");
    const QStringList said = preferences->KeyboardSaid();
    // A line holds the label and the menu parted by tabs, without the dots of Hand Over... and the
    // & of the menu's title.
    QVERIFY2(said.contains("Hand Over\tTools\t"), qPrintable(said.join('\n')));
    for (const QString& line : said) QVERIFY2(!line.contains("Recent"), qPrintable(line));

    QCOMPARE(PreferencesWindow::SetShortcutForCheck("test.hand", QKeySequence("Ctrl+Alt+F8")), QString());
    QCOMPARE(window->Command("test.hand")->shortcut(), QKeySequence("Ctrl+Alt+F8"));
    QCOMPARE(LayoutStore().value("Shortcuts/test.hand").toString(), QStringLiteral("Ctrl+Alt+F8"));
    // The setup control opens the window's AI setup.
    QVERIFY(!window->findChild<AiSetupWizard*>());
    preferences->AskSetup();
    AiSetupWizard* wizard = window->findChild<AiSetupWizard*>();
    QVERIFY(wizard);
    QVERIFY(wizard->isVisible());
    // From here on the preferences window is left without a main window: setting a shortcut must
    // answer with a reason instead of reaching for the window that is gone.
    window.reset();
    QCOMPARE(PreferencesWindow::SetShortcutForCheck("test.hand", QKeySequence("Ctrl+Alt+F7")),
             QStringLiteral("No window to set it on."));
    // Made after the window is gone, so it counts the second request alone: the signal still goes
    // out with no window left to open the setup.
    QSignalSpy wanted(preferences, &PreferencesWindow::SetupWanted);
    preferences->AskSetup();
    QCOMPARE(wanted.count(), 1);
    preferences->close();
    delete preferences;
  }

  // A unit system chosen in Preferences shows in the window while the window is open, and
  // Cancel takes it back out of the window as well as out of the store; OK keeps it.
  void cancelTakesTheChosenUnitsBackOutOfTheWindow_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("after");
    QTest::newRow("cancel") << false << "Grid  100.00 mm";
    // 100 mm divided by 25.4 is 3.937 in. The spacing itself does not change with the units, so
    // the label keeps it in brackets.
    QTest::newRow("ok") << true << "Grid  3.937 in (100 mm)";
  }
  void cancelTakesTheChosenUnitsBackOutOfTheWindow() {
    QFETCH(bool, ok);
    QFETCH(QString, after);
    // Declared before the window, so it is destroyed after it.
    const KeskTest::UnitsBack back;
    MainWindow window;
    // Size and eye are fixed so that the grid's spacing, and with it the label, is known. The
    // ground is updated before the status is refreshed, since the label reports the spacing drawn.
    window.viewport->resize(800, 600);
    window.viewport->PutEyeOn({0, 0, 1});
    window.viewport->UpdateDrawnGround();
    window.RefreshStatus();
    QCOMPARE(window.voice().gridLabel->text(), QStringLiteral("Grid  100.00 mm"));
    PreferencesWindow* preferences = PreferencesWindow::OpenWindow(&window, "units");
    auto* system = qobject_cast<QComboBox*>(preferences->Control("preferences.units.system"));
    QVERIFY(system);
    // Chosen by the value stored with the entry, so neither its position nor its shown text
    // matters.
    system->setCurrentIndex(system->findData(QStringLiteral("in")));
    // The new units must show before OK or Cancel is pressed; otherwise the cancel row would have
    // nothing to take back.
    QTRY_COMPARE_WITH_TIMEOUT(window.voice().gridLabel->text(), QStringLiteral("Grid  3.937 in (100 mm)"), 60000);
    if (ok) preferences->PressOk();
    else preferences->PressCancel();
    QVERIFY(!preferences->isVisible());
    QCOMPARE(Preferences::The()->UnitSystem(), ok ? QStringLiteral("in") : QStringLiteral("mm"));
    // In the ok row the label already reads so. In the cancel row it has to change once more,
    // which may come after PressCancel returns, so the check waits.
    QTRY_COMPARE_WITH_TIMEOUT(window.voice().gridLabel->text(), after, 60000);
    delete preferences;
  }

  // New units reopen the record in front in its own tab, never in a new one.
  void newUnitsReopenTheRecordInFrontInPlace() {
    MainWindow window;
    QVERIFY(window.docs().BeginDocument("record", "study", "/w/study.json"));
    // Called directly, in place of a change made in the preferences. One document with the same
    // path afterwards means the tab was used again, and the reopening flag must be down when the
    // call is over.
    window.preferences().PreferencesGroupChanged("units");
    QCOMPARE(window.docs().documents.size(), 1);
    QCOMPARE(window.docs().DocumentInFront()->path, QStringLiteral("/w/study.json"));
    QVERIFY(!window.projectLife().reopening);
  }
};

KESK_TEST(MainWindowPreferencesTest)
#include "MainWindowPreferencesTest.moc"
