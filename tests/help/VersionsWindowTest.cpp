#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/VersionsReply.h"
#include "help/VersionsWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// This folder must be one that can be lost, since init deletes it with all it holds before each
// test.
QString VersionsData() { return qEnvironmentVariable("KESK_HOME"); }

// Looks the button up by its version and not by its row. A refill replaces the buttons, so call
// this again after one instead of keeping the pointer. Null means the version has no button, as
// for the running one.
QPushButton* VersionsButton(VersionsWindow* window, const QString& version) {
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (KeskTest::HandIdOf(button) == QStringLiteral("versions.download.") + version) return button;
  return nullptr;
}

// The table as "version | date | change | file | file tip | size | button state".
QStringList VersionsTable(VersionsWindow* window) {
  // Takes columns 0, 3 and 4, the tip of column 3 and the state of the button in column 5. Columns
  // 1 and 2 are left out, so a change in them does not show when two results are compared.
  QStringList rows;
  QTableWidget* table = window->table;
  for (int at = 0; at < table->rowCount(); ++at) {
    // A cell without a widget gives null, which the cast passes on and the row shows as "no
    // button".
    auto* button = qobject_cast<QPushButton*>(table->cellWidget(at, 5));
    rows << QStringList{table->item(at, 0)->text(), table->item(at, 3)->text(), table->item(at, 3)->toolTip(),
                        table->item(at, 4)->text(),
                        button ? (button->isEnabled() ? "Download" : "greyed") : "no button"}
                .join(" | ");
  }
  return rows;
}

// The argument lists of the runs the stand-in logged.
QList<QStringList> VersionsRuns() {
  QList<QStringList> runs;
  QFile log(QDir(VersionsData()).filePath(QStringLiteral("runs.log")));
  // The log does not exist until a run has been logged, so a file that cannot be opened counts as
  // no runs.
  if (!log.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : log.readAll().split('\n')) {
    // Splitting after the last newline leaves an empty piece that is not a run.
    if (line.isEmpty()) continue;
    QStringList args;
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray()) args << arg.toString();
    runs << args;
  }
  return runs;
}

// Builds the reply of an engine run that started and ended. The parsed json is filled in for exit
// 0 alone, so after another exit code a reader finds the JSON text just in out.
EngineReply VersionsReplyOf(int exitCode, const QByteArray& out, const QString& err = QString()) {
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = exitCode;
  reply.out = QString::fromUtf8(out);
  reply.err = err;
  if (exitCode == 0) reply.json = QJsonDocument::fromJson(out);
  return reply;
}

// Check for Versions pressed once the window's first read of the list kept here is
// answered: that read's reply refills the table whenever it comes, after a check's too.
// The check is waited on as long as the window itself waits for the engine's answer;
// true once the check's list is in the table.
bool CheckedAfterTheFirstRead(VersionsWindow* window) {
  // Default waits, which are the window's own as long as no test has changed them with SetWaits.
  // The ten seconds added below let the window's own timeout show first.
  const VersionsWindow::Waits waits;
  const QString reading = QStringLiteral("reading the list of versions kept on this machine...");
  // The status leaves this text once the first read has ended, whether it was read or failed.
  if (!QTest::qWaitFor([window, &reading] { return window->status->text() != reading; }, waits.listMs + 10000))
    return false;
  window->check->click();
  return QTest::qWaitFor([window] { return window->check->isEnabled(); }, waits.checkMs + 10000) &&
         window->table->rowCount() == 4;
}

}  // namespace

// Every window is shown with parent as its parent, so one that a failed test leaves open is
// deleted with it in cleanup.
class VersionsWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> parent;

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // A list kept by an earlier test would be read by the next window, and "No versions listed
    // yet" would not appear.
    QDir(VersionsData()).removeRecursively();
    QDir().mkpath(VersionsData());
    parent = std::make_unique<QWidget>();
  }
  void cleanup() {
    // The windows go first, as deleting them ends the runs they started; the last step here then
    // waits until none is left. A run that lived on would work in the folder that the next init
    // empties.
    parent.reset();
    // These are set with qputenv, which lasts for the whole process, so they would otherwise reach
    // the engine runs of later tests.
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_UPDATES_CORRUPT", "KESK_STANDIN_RUN_SLEEP_MS"})
      qunsetenv(name);
    VersionsWindow::SetWaits({});
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
  }

  // Nothing kept yet; Check for Versions asks, then lists the stand-in's versions.
  void FirstReadThenCheck() {
    VersionsWindow* window = ShowVersionsWindow(parent.get());
    QCOMPARE(window->parent(), parent.get());
    QCOMPARE(window->objectName(), QStringLiteral("VersionsWindow"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Kesk  -  Versions"));
    QCOMPARE(window->size(), QSize(900, 560));
    QCOMPARE(KeskTest::HandIdOf(window), QStringLiteral("versions"));
    QCOMPARE(window->layout()->contentsMargins(), QMargins(12, 12, 12, 12));
    // No event has been handled since the window was shown, so the first read's reply cannot have
    // arrived and the text is still the opening one.
    QCOMPARE(window->status->text(), QStringLiteral("reading the list of versions kept on this machine..."));
    QCOMPARE(window->table->columnCount(), 6);
    QCOMPARE(window->table->horizontalHeaderItem(5)->text(), QString());
    QVERIFY(window->said->maximumHeight() == 120 && window->said->isReadOnly());
    QCOMPARE(window->said->placeholderText(), QString("messages about downloading a new version appear here"));
    QCOMPARE(window->check->toolTip(), VersionsWindow::CheckSends());
    // The tip tells the person what a check sends, so it has to name the host that is asked.
    QVERIFY(VersionsWindow::CheckSends().contains(VersionsWindow::kReleaseHost));
    QTRY_COMPARE(window->status->text(), QStringLiteral("No versions listed yet"));
    QCOMPARE(window->status->toolTip(), QStringLiteral("Check for Versions fetches the list of released versions."));
    QCOMPARE(window->table->rowCount(), 0);
    QVERIFY(window->check->isEnabled());

    window->check->click();
    // Greyed within the click itself, so a second press cannot start another check while this one
    // runs.
    QVERIFY(!window->check->isEnabled());
    QCOMPARE(window->status->text(), "asking " + VersionsWindow::kReleaseHost + " which versions exist...");
    QTRY_COMPARE(window->status->text(), QStringLiteral("Any version, older or newer"));
    QCOMPARE(window->status->toolTip(), QStringLiteral("A download is saved and checked; nothing installs by itself."));
    QVERIFY(window->check->isEnabled());
    const QStringList rows = VersionsTable(window);
    QCOMPARE(rows.size(), 4);
    QVERIFY2(rows[0].startsWith(QStringLiteral("0.2.0 | kesk-0.2.0-linux-x86_64.AppImage | Checksum ")),
             qPrintable(rows[0]));
    QVERIFY2(rows[0].endsWith(QStringLiteral(" | 1.2 MB | Download")), qPrintable(rows[0]));
    QVERIFY2(rows[1].startsWith(QStringLiteral("0.1.0  (current) | ")), qPrintable(rows[1]));
    // A version without a file keeps a greyed button whose tip gives the reason. The dash stands
    // in the table where the row's size text is empty.
    QCOMPARE(rows[3], QStringLiteral("0.0.5 | no file for this machine |  | - | greyed"));
    QCOMPARE(VersionsButton(window, "0.0.5")->toolTip(), QStringLiteral("this version has no file for this machine"));
    QCOMPARE(VersionsButton(window, "0.2.0")->toolTip(),
             QStringLiteral("saves this version's file and checks its sha256; nothing installs"));
    // The version running here is never offered for download.
    QVERIFY2(rows[1].endsWith(QStringLiteral(" | no button")), qPrintable(rows[1]));
    QVERIFY(!VersionsButton(window, "0.1.0"));
    // The list the check fetched is the one kept: a new window reads it.
    VersionsWindow* again = ShowVersionsWindow(parent.get());
    // Each call opens a window of its own. This one's check is not pressed, so its rows can come
    // just from the kept list.
    QVERIFY(again != window);
    QTRY_COMPARE(VersionsTable(again), rows);
  }

  // The running version is listed from the start, without a check, and offers no download.
  void TheRunningVersionIsListedAtOnce() {
    VersionsWindow* window = ShowVersionsWindow(parent.get(), QStringLiteral("0.1"));
    // Compared before any event is handled, so this row comes from the version passed in and not
    // from an engine reply.
    QCOMPARE(VersionsTable(window), QStringList{"0.1  (current) | running on this machine |  | - | no button"});
    QCOMPARE(window->table->item(0, 5)->text(), QString());
    QTRY_COMPARE(window->status->text(),
                 QStringLiteral("Kesk 0.1 is running here; Check for Versions lists the released versions"));
    // The first read found an empty list, and the refill it caused must keep the running version's
    // row.
    QCOMPARE(VersionsTable(window), QStringList{"0.1  (current) | running on this machine |  | - | no button"});
    // A list that marks its own current version shows that one in its place.
    window->check->click();
    QTRY_COMPARE(window->status->text(), QStringLiteral("Any version, older or newer"));
    const QStringList rows = VersionsTable(window);
    // Four rows and not five: the row for 0.1 is gone although the list writes its current version
    // as 0.1.0, so equal text is not what decides it.
    QCOMPARE(rows.size(), 4);
    QVERIFY2(rows[1].startsWith(QStringLiteral("0.1.0  (current) | ")), qPrintable(rows[1]));
    QVERIFY2(rows[1].endsWith(QStringLiteral(" | no button")), qPrintable(rows[1]));
  }

  // A check answered before the first read: each reply refills in the order it came.
  void CheckWhileTheFirstReadRuns() {
    KeskTest::Env hold("KESK_STANDIN_HOLD", "gate");
    const QString gate = QDir(VersionsData()).filePath("gate");
    VersionsWindow* window = ShowVersionsWindow(parent.get());
    // This file shows that the first read has started and is being held. Pressing the check
    // earlier would leave the order of the two replies to chance.
    QTRY_VERIFY(QFile::exists(gate + ".updates.held"));
    window->check->click();
    QTRY_COMPARE(window->table->rowCount(), 4);
    QVERIFY(window->check->isEnabled());
    // Creating the empty gate file is enough to release the held read.
    QFile open(gate);
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.close();
    // The late reply carries an empty list, and it replaces the four rows the check had brought.
    QTRY_COMPARE(window->status->text(), QStringLiteral("No versions listed yet"));
    QCOMPARE(window->table->rowCount(), 0);
    QVERIFY(window->check->isEnabled());
  }

  // What the window reads of a release list, row by row.
  void ReleaseListReplies_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("rows");  // "version | file | tip | size"; unread: the table unchanged
    // The size is pasted in as raw JSON, so a row can give a number such as 512 or, with its own
    // quotes, a text.
    const auto file = [](const char* size) {
      return QByteArray(R"({"platform": "linux", "file": "k.AppImage", "sha256": "ab12", "size": )") + size + "}";
    };
    const auto one = [](const QByteArray& files) {
      return QByteArray(R"({"versions": [{"version": "1.0", "date": "2027-01-01", "notes": "n", "files": [)") + files +
             "]}]}";
    };
    // An object without versions counts as read and empty, not as a failure, so the table would be
    // cleared.
    QTest::newRow("no versions") << 0 << QByteArray(R"({"other": 1})") << "No versions listed yet" << QStringList{};
    // Of several files for linux the last one counts. The platform is compared with case, so
    // "Linux" is passed over, and 4096 / 1024 gives 4 KB.
    QTest::newRow("two linux files, the second shown")
        << 0
        << QByteArray(R"({"versions": [{"version": "1.0", "current": true, "files": [
             {"platform": "linux", "file": "first", "sha256": "aa", "size": 10},
             {"platform": "Linux", "file": "capital", "sha256": "cc", "size": 10},
             {"platform": "linux", "file": "second", "sha256": "bb", "size": 4096}]}]})")
        << "Any version, older or newer" << QStringList{"1.0  (current) | second | Checksum bb | 4 KB"};
    QTest::newRow("a size that is text") << 0 << one(file(R"("12 MB")")) << "Any version, older or newer"
                                         << QStringList{"1.0 | k.AppImage | Checksum ab12 | size not listed"};
    // Half a KB is shown as 1 KB, so a small file does not appear as 0 KB.
    QTest::newRow("512 bytes") << 0 << one(file("512")) << "Any version, older or newer"
                               << QStringList{"1.0 | k.AppImage | Checksum ab12 | 1 KB"};
    // Sizes here go by 1024, unlike the uninstall texts. The unit follows the exact count: 1048575
    // is one byte short of 1048576, so it stays in KB and rounds to 1024.
    QTest::newRow("a byte under 1 MiB") << 0 << one(file("1048575")) << "Any version, older or newer"
                                        << QStringList{"1.0 | k.AppImage | Checksum ab12 | 1024 KB"};
    QTest::newRow("1 MiB") << 0 << one(file("1048576")) << "Any version, older or newer"
                           << QStringList{"1.0 | k.AppImage | Checksum ab12 | 1.0 MB"};
    QTest::newRow("5.5 MiB") << 0 << one(file("5767168")) << "Any version, older or newer"
                             << QStringList{"1.0 | k.AppImage | Checksum ab12 | 5.5 MB"};
    // With no file for linux the size stays empty; "size not listed" is for a file whose size is
    // not a number.
    QTest::newRow("only another platform") << 0 << one(R"({"platform": "macos", "file": "k.dmg", "size": 5})")
                                           << "Any version, older or newer"
                                           << QStringList{"1.0 | no file for this machine |  | "};
    // This is valid JSON with exit 0, yet it is refused because the outermost value has to be an
    // object.
    QTest::newRow("not an object") << 0 << QByteArray("[1, 2]")
                                   << "Not read: updates answered with something that is not an object"
                                   << QStringList{"unread"};
    QTest::newRow("exit 1") << 1 << QByteArray() << "Not read: the list is locked" << QStringList{"unread"};
  }

  void ReleaseListReplies() {
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, status);
    QFETCH(QStringList, rows);
    // The error text goes with every row, so the rows with exit 0 also show that it is ignored
    // there. Its trailing newline must not reach the status.
    const VersionsList list = VersionsReply::FromReply(VersionsReplyOf(exitCode, out, QStringLiteral("the list is locked\n")));
    QCOMPARE(list.status, status);
    if (rows == QStringList{"unread"}) {
      // The read flag tells a list that failed from one that is empty: both have no rows, but a
      // failed one must leave the table alone.
      QVERIFY(!list.read);
      QVERIFY(list.rows.isEmpty());
      return;
    }
    QVERIFY(list.read);
    QStringList read;
    for (const VersionRow& row : list.rows) read << QStringList{row.versionText, row.fileText, row.fileTip, row.sizeText}.join(" | ");
    QCOMPARE(read, rows);
  }

  // A reply that cannot be read leaves the rows and their buttons as they were.
  void AnUnreadListKeepsTheTable() {
    VersionsWindow* window = ShowVersionsWindow(parent.get());
    QTRY_COMPARE(window->status->text(), QStringLiteral("No versions listed yet"));
    window->check->click();
    QTRY_COMPARE(window->table->rowCount(), 4);
    const QStringList before = VersionsTable(window);
    // Set after the first check has filled the table, so that just the second check fails.
    KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "1");
    KeskTest::Env err("KESK_STANDIN_RUN_STDERR", "the release service is not reachable");
    window->check->click();
    QTRY_COMPARE(window->status->text(), QStringLiteral("Not read: the release service is not reachable"));
    // The button must come back after a failure too, or the person could not try again.
    QVERIFY(window->check->isEnabled());
    QCOMPARE(VersionsTable(window), before);
  }

  void WhatADownloadSaid_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("said");
    QTest::newRow("saved, nothing said") << 0
                                         << QByteArray(R"({"ok": true, "said": [], "version": "1.0", "path": "/d/k",
                                              "sha256": "ab", "install": "Run it yourself."})")
                                         << "Kesk 1.0 saved to /d/k\nsha256 ab, matching the signed release list.\n"
                                            "Nothing was installed. Run it yourself.";
    // What the engine said comes first, one line for each entry, and the three lines about the
    // saved file follow.
    QTest::newRow("saved, two lines said")
        << 0
        << QByteArray(R"({"ok": true, "said": ["fetched", "from the mirror"], "version": "1.0", "path": "/d/k",
             "sha256": "ab", "install": "Run it."})")
        << "fetched\nfrom the mirror\nKesk 1.0 saved to /d/k\nsha256 ab, matching the signed release list.\n"
           "Nothing was installed. Run it.";
    // The why is found although exit 1 leaves the reply's json empty, so GetSaid has to take it
    // from out. It also goes before the error text.
    QTest::newRow("refused with exit 1") << 1 << QByteArray(R"({"ok": false, "why": "Kesk 9 is not listed"})")
                                         << "Kesk 9 is not listed";
    // Neither value has the right type: "yes" is not true and 3 is not text. The error text is
    // then used.
    QTest::newRow("refused without a why") << 1 << QByteArray(R"({"ok": "yes", "why": 3})") << "the download stopped";
    // Exit 0 alone does not count as saved; without an object that says ok, the error text is
    // shown.
    QTest::newRow("not JSON") << 0 << QByteArray("fetched it") << "the download stopped";
  }

  void WhatADownloadSaid() {
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, said);
    QCOMPARE(GetSaid(VersionsReplyOf(exitCode, out, QStringLiteral("the download stopped"))), said);
  }

  // A download against the stand-in: the saved file holds the digest the list signed.
  void DownloadSavesACheckedFile_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("corrupt");
    QTest::addColumn<QString>("said");  // "=saved" for the saved file's lines
    QTest::newRow("saved") << "0.2.0" << false << "=saved";
    QTest::newRow("a corrupt digest") << "0.0.9" << true << "the file of Kesk 0.0.9 came with sha256 ";
    QTest::newRow("no file for linux") << "0.0.5" << false
                                       << "Kesk 0.0.5 has no file for linux in the signed release list";
  }

  void DownloadSavesACheckedFile() {
    QFETCH(QString, version);
    QFETCH(bool, corrupt);
    QFETCH(QString, said);
    VersionsWindow* window = ShowVersionsWindow(parent.get());
    QVERIFY2(CheckedAfterTheFirstRead(window), qPrintable(window->status->text()));
    // Set after the check, so the list is fetched as usual and the setting meets the download
    // alone.
    if (corrupt) qputenv("KESK_STANDIN_UPDATES_CORRUPT", "1");
    const QString path =
        QDir(VersionsData()).filePath(QStringLiteral("downloads/kesk-%1-linux-x86_64.AppImage").arg(version));
    // A greyed button is not pressed by a person; the hand or a stale list still may.
    window->Download(version, VersionsButton(window, version));
    // Compared right after the call, before the engine's answer can be handled, so the message
    // must be set by Download itself.
    QCOMPARE(window->said->toPlainText(), QStringLiteral("fetching Kesk %1...").arg(version));
    QVERIFY(!VersionsButton(window, version)->isEnabled());
    // Waits for any other text, so a wrong answer fails in the comparisons below, which print it,
    // and not as a timeout here.
    QTRY_VERIFY(window->said->toPlainText() != QStringLiteral("fetching Kesk %1...").arg(version));
    if (said == QLatin1String("=saved")) {
      QFile saved(path);
      QVERIFY(saved.open(QIODevice::ReadOnly));
      const QString digest = QString::fromLatin1(QCryptographicHash::hash(saved.readAll(), QCryptographicHash::Sha256).toHex());
      const QStringList lines = window->said->toPlainText().split(u'\n');
      // One line said by the engine, then the three about the saved file, which makes the indexes
      // below 1 to 3.
      QCOMPARE(lines.size(), 4);
      QCOMPARE(lines[1], QStringLiteral("Kesk %1 saved to %2").arg(version, path));
      QCOMPARE(lines[2], QStringLiteral("sha256 %1, matching the signed release list.").arg(digest));
      // The digest worked out from the saved bytes must also be the one listed. Row 0 is 0.2.0,
      // the one version in the data that is saved, so another saved version would need its own row
      // number here.
      QVERIFY2(window->table->item(0, 3)->toolTip().endsWith(digest), qPrintable(window->table->item(0, 3)->toolTip()));
      QVERIFY(lines[3].startsWith(QStringLiteral("Nothing was installed. ")));
      QVERIFY(VersionsButton(window, version)->isEnabled());
    } else {
      QVERIFY2(window->said->toPlainText().startsWith(said), qPrintable(window->said->toPlainText()));
      // A refused download must leave nothing under the final name, where it could be taken for a
      // checked file.
      QVERIFY(!QFile::exists(path));
    }
  }

  // Versions the window does not hand on as they stand, or that the list does not hold.
  void DownloadOfAnUnlistedOrOptionVersion() {
    // Set before the window opens, so its first read and the check are logged too and the count
    // below includes them.
    qputenv("KESK_STANDIN_RUN_LOG", "runs.log");
    VersionsWindow* window = ShowVersionsWindow(parent.get());
    QVERIFY2(CheckedAfterTheFirstRead(window), qPrintable(window->status->text()));
    const int runs = VersionsRuns().size();
    QString why;
    QString operand;
    // Fetches the engine's own reason for refusing this text, so the test does not repeat its
    // wording.
    QVERIFY(!Engine::Operand(QStringLiteral("--all"), operand, why));
    window->Download(QStringLiteral("--all"), nullptr);
    QCOMPARE(window->said->toPlainText(), why);
    QCOMPARE(Engine::VerbsRunning(), 0);
    // The version is refused before a run starts. Handed on, "--all" could be read as an option
    // and not as a version.
    QCOMPARE(VersionsRuns().size(), runs);

    window->Download(QStringLiteral("7.0"), nullptr);
    QTRY_COMPARE(window->said->toPlainText(), QStringLiteral("Kesk 7.0 is not in the signed release list on this machine"));
    // An unlisted version that is no option does reach the engine, which is the one to refuse it.
    // The version stands as an argument of its own right after --get.
    QCOMPARE(VersionsRuns().last(), (QStringList{"updates", "--get", "7.0", "--json"}));
  }

  // The window closes as a dialog does, by its own button or by Escape, and ends the
  // check it still runs.
  void ClosesByItsButtonOrEscape_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Escape") << true;
  }
  void ClosesByItsButtonOrEscape() {
    QFETCH(bool, escape);
    // The guarded pointer turns null when the window is deleted, which is how the test sees that
    // closing does more than hide it.
    QPointer<VersionsWindow> window = ShowVersionsWindow(parent.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->closeButton->text(), QStringLiteral("Close"));
    QCOMPARE(KeskTest::HandIdOf(window->closeButton), QStringLiteral("versions.close"));
    QVERIFY(window->closeButton->isVisible() && window->closeButton->isEnabled());
    QTRY_VERIFY(window->check->isEnabled());
    // A process takes its environment when it starts, so the variable is needed just around the
    // click. It keeps the check running for 20 seconds, long enough for the window to close first.
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "20000");
    window->check->click();
    qunsetenv("KESK_STANDIN_RUN_SLEEP_MS");
    QTRY_COMPARE(Engine::VerbsRunning(), 1);
    if (escape) {
      window->activateWindow();
      // Activation is up to the window system and may take a moment, so it is waited for before
      // the key is sent.
      QTRY_VERIFY(window->isActiveWindow());
      QTest::keyClick(window, Qt::Key_Escape);
    } else {
      window->closeButton->click();
    }
    QTRY_VERIFY(window.isNull());
    // The wait is shorter than the 20 seconds the run would sleep, so zero is reached in time just
    // if closing ended it.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
  }

  // A refill while a download runs leaves the new button alone; a closed window hears nothing.
  void ARefillAndAClosedWindow() {
    VersionsWindow* window = ShowVersionsWindow(parent.get());
    QVERIFY2(CheckedAfterTheFirstRead(window), qPrintable(window->status->text()));
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "20000");
    // Guarded because the refill below deletes this button while its download still runs.
    QPointer<QPushButton> pressed = VersionsButton(window, "0.2.0");
    pressed->click();
    QVERIFY(!pressed->isEnabled());
    qunsetenv("KESK_STANDIN_RUN_SLEEP_MS");
    // Started after the sleep was unset, so this check is answered while the download is still
    // asleep.
    window->check->click();
    QTRY_VERIFY(!pressed);
    QTRY_VERIFY(window->check->isEnabled());
    // The new button for the same version starts enabled; the running download greyed the old one
    // and does not carry over.
    QVERIFY(VersionsButton(window, "0.2.0")->isEnabled());
    // The check has ended, so the one run left is the download, which the refill must not stop.
    QCOMPARE(Engine::VerbsRunning(), 1);
    QPointer<VersionsWindow> closing(window);
    window->close();
    QTRY_VERIFY(!closing);
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(Engine::ChildrenHeld(), 0);
    // The download was ended in its sleep, before it had made its folder.
    QVERIFY(!QDir(VersionsData()).exists(QStringLiteral("downloads")));
  }
};

KESK_TEST(VersionsWindowTest)

#include "VersionsWindowTest.moc"
