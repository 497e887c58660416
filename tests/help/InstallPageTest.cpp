/*
 * Drives the installation window and reads back what it shows. Some cases let the page ask the
 * command line in the program folder, scripted through environment variables; others take the
 * command line away, let the page settle on refusals, and hand ready-made replies to its Took
 * handlers. Results are read by cell text, ink colour, section state and WhatItSays. The program
 * folder and the waits are process-wide, so init sets them before each case. A page asks as soon
 * as it is built, so scripting comes before construction, and settling before a fed answer.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "help/InstallPage.h"
#include "sheets/SheetRows.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using State = InstallPage::State;
using Section = InstallPage::Section;

// The value cell of a row: by its object name, or, after "=", by the text of its name
// cell for a plain row.
QLabel* InstallPageCell(const InstallPage& page, const QString& row) {
  QWidget* holder = nullptr;
  // A row without an object name is found by its label: =Key file looks for a name cell that reads
  // Key file, and the holder is the widget around that cell. With two equal labels the last one
  // found wins.
  if (row.startsWith(QLatin1Char('='))) {
    for (QLabel* name : page.findChildren<QLabel*>())
      if (name->property("sheetCell").toString() == QLatin1String("name") && name->text() == row.mid(1))
        holder = name->parentWidget();
  } else {
    holder = page.findChild<QWidget*>(row);
  }
  // Null means that the page has no such row, which the draws case uses to check that a row is
  // absent.
  if (!holder) return nullptr;
  for (QLabel* cell : holder->findChildren<QLabel*>())
    if (cell->property("sheetCell").toString() == QLatin1String("value")) return cell;
  return nullptr;
}

// Reads the ink back by looking for each known colour's hex name in the cell's style sheet; the
// first one found is the answer. A null cell, or a sheet with none of the four, gives an empty
// string.
QString InstallPageInk(const QLabel* cell) {
  const QString sheet = cell ? cell->styleSheet() : QString();
  for (const QColor& colour : {SheetRows::kPlain, SheetRows::kMuted, SheetRows::kRed, SheetRows::kPale})
    if (sheet.contains(colour.name())) return colour.name();
  return QString();
}

// The said lines from a heading up to the next of the given headings.
QStringList InstallPageBlock(const InstallPage& page, const QString& heading, const QString& next) {
  const QStringList lines = page.WhatItSays().split(QLatin1Char('\n'));
  const qsizetype from = lines.indexOf(heading);
  const qsizetype to = lines.indexOf(next, from + 1);
  if (from < 0 || to < 0) return {};
  return lines.mid(from + 1, to - from - 1);
}

// A reply as the engine link gives it for a child that ran.
EngineReply InstallPageReply(const QByteArray& out, int exitCode = 0) {
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = exitCode;
  reply.out = QString::fromUtf8(out);
  // The JSON is parsed for an exit of 0 only. With another code a handler gets the text in out and
  // an untouched json, as with the doctor's exit of 2 below.
  if (exitCode == 0) reply.json = QJsonDocument::fromJson(out);
  return reply;
}

// A template with two gaps, not valid JSON until both are filled. %MACHINE% sits after the last
// field of the machine object, so what goes in must be empty or begin with a comma; %SUMMARY%
// takes a whole object. The count called odd is text, and the git check has a state in capitals
// and no detail, which later rows rely on.
const QByteArray kInstallSelfCheck = R"({"generated": "2026-01-02T03:04:05Z", "kesk": "9.1", "build": "b7",
  "machine": {"platform": "linux", "arch": "x86_64", "cpu": "c", "cores": 8, "runtime": "r",
              "ramGb": 16, "freeRamGb": 3.5 %MACHINE%},
  "data": {"files": 4, "odd": "x"},
  "checks": [{"id": "disk", "state": "ok", "detail": "d", "ms": 3}, {"id": "git", "state": "OK", "ms": 1}],
  "summary": %SUMMARY%})";

QByteArray InstallSelfCheck(const QByteArray& machine, const QByteArray& summary) {
  QByteArray text = kInstallSelfCheck;
  text.replace("%MACHINE%", machine);
  text.replace("%SUMMARY%", summary);
  return text;
}

// The byte figures are whole in units of 1024: 17179869184 is 16 x 1024^3, shown as 16 GB, and
// 1610612736 is 1.5 x 1024^3, shown as 1.5 GB free. Later cases replace parts of this text, so its
// spelling and spacing must stay as they are.
const QByteArray kInstallDoctor = R"({"checks": %CHECKS%,
  "machine": {"platform": "linux", "arch": "arm64", "cpu": "c", "cores": 4, "memoryBytes": 17179869184,
              "freeDiskBytes": 1610612736, "engines": %ENGINES%}})";

QByteArray InstallDoctor(const QByteArray& checks, const QByteArray& engines = "[]") {
  QByteArray text = kInstallDoctor;
  text.replace("%CHECKS%", checks);
  text.replace("%ENGINES%", engines);
  return text;
}

const QByteArray kInstallAlert = R"([{"id": "gpu", "area": "render", "severity": "alert", "message": "m", "fix": "f"}])";

// %RECORD% takes a whole object. The 2048 bytes of log are shown as 2 KB, and the scopes as 2
// project, 1 session.
const QByteArray kInstallBundle = R"({"kesk": "9.1", "counts": {"projectScopes": 2, "sessionScopes": 1,
  "eventLogBytes": 2048}, "checks": {"record": %RECORD%, "matching": {"ready": true, "how": "by meaning"}},
  "redactionNote": "counts only"})";

}  // namespace

// noEngine is an empty temporary folder: pointed at it, the page finds no command line. It lives
// as long as the test object, so the path stays valid across cases.
class InstallPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir noEngine;

  // A page that never settles makes QTRY_VERIFY return from this helper alone, so the case goes on
  // after the failure is recorded.
  static void InstallPageSettle(InstallPage& page) {
    QTRY_VERIFY(page.Settled());
    // New rows show on the next turn of the event loop, when the old ones are gone.
    QCoreApplication::processEvents();
    // Replaced rows are removed with deferred deletion, which processEvents leaves undone. Until
    // it is sent by hand, a search by object name could still find the old row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Without a command line every ask comes back refused at once, so that a test feeds
  // the answers it wants.
  void UseEngine(bool present) {
    Engine::Internal::SetProgramFolder(present ? QStringLiteral(KESK_BIN_DIR) : noEngine.path());
  }

  QString HomeFile(const QString& name) const { return QDir(KeskTest::Home()).filePath(name); }

 private slots:
  void init() {
    // Both are process-wide: a case that took the engine away or shortened a wait would otherwise
    // pass that on to the next one.
    UseEngine(true);
    InstallPage::SetWaits(InstallPage::Waits());
  }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  void opensAskingAndSettlesOnceAllFourAnswered() {
    InstallPage page(nullptr);
    QCOMPARE(page.objectName(), QStringLiteral("InstallWindow"));
    QCOMPARE(page.windowTitle(), QStringLiteral("Kesk  -  Installation"));
    // The page asks in its constructor, so it says asking before it is shown. Four sections ask;
    // the bundle and the copy only show a dash, as they wait for a person.
    QCOMPARE(page.WhatItSays(), QStringLiteral("Self check\nstate  asking\nHealth check\nstate  asking\nSettings in force\n"
                                               "state  asking\nSupport Bundle\nBundle  -\nYour data\nstate  asking\n"
                                               "Copy  -"));
    QVERIFY(!page.Settled());
    // A section that asks nothing on opening starts as Read, so it does not hold up Settled.
    QCOMPARE(page.Where(Section::Bundle), State::Read);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    InstallPageSettle(page);
    for (Section section : {Section::SelfCheck, Section::Doctor, Section::Config, Section::Vault})
      QCOMPARE(page.Where(section), State::Read);
    // Nothing asked the two acts yet: their rows still say so.
    QString why;
    // FocusControl uses why both ways: on success it is the row's explanation, which InfoLine then
    // shows too, and on failure it says that no such row exists.
    QVERIFY2(page.FocusControl(QStringLiteral("BundleNothing"), why), qPrintable(why));
    QCOMPARE(why, QStringLiteral("No support bundle yet. Click the button below to create one."));
    QVERIFY2(page.FocusControl(QStringLiteral("TakeoutNothing"), why), qPrintable(why));
    QCOMPARE(why, QStringLiteral("Nothing copied yet. Click the button below to copy everything."));
    QVERIFY2(page.FocusControl(QStringLiteral("DoctorExit"), why), qPrintable(why));
    QCOMPARE(why, InstallPage::WHY_DOCTOR_EXIT);
    QCOMPARE(page.InfoLine(), InstallPage::WHY_DOCTOR_EXIT);
    // Beside a check: the checks that ran here, and no others.
    QVERIFY2(page.FocusControl(QStringLiteral("SelfCheck_disk-free"), why), qPrintable(why));
    // The sentence is built from the checks that ran, three of them here, with ids such as
    // disk-free told as words: disk free.
    QCOMPARE(why, QStringLiteral("The 3 checks this product ran against its own install: data folder, data folder "
                                 "writable and disk free."));
    QVERIFY(!page.FocusControl(QStringLiteral("Nope"), why));
    QCOMPARE(why, QStringLiteral("there is no row called Nope on the installation page"));
    auto* bundle = page.findChild<QPushButton*>(QStringLiteral("InstallWriteBundle"));
    // A tooltip on these buttons is the reason for being greyed, so an enabled one has none.
    QVERIFY(bundle && bundle->isEnabled() && bundle->toolTip().isEmpty());
    QCOMPARE(KeskTest::HandIdOf(bundle), QStringLiteral("install.write-a-support-bundle"));
    QCOMPARE(KeskTest::HandIdOf(page.findChild<QPushButton*>(QStringLiteral("InstallCopyData"))),
             QStringLiteral("install.copy-my-data"));
  }

  // The engine's own answer names a key file only where one is in the data folder: the
  // row never sends a person to a file that is not there, and never shows what it holds.
  void theKeyFileRowNamesOnlyAFileThatIsThere_data() {
    QTest::addColumn<bool>("keyThere");
    QTest::newRow("no key in the data folder") << false;
    QTest::newRow("a key in the data folder") << true;
  }
  void theKeyFileRowNamesOnlyAFileThatIsThere() {
    QFETCH(bool, keyThere);
    const QDir data(qEnvironmentVariable("KESK_HOME"));
    QVERIFY(QDir().mkpath(data.path()));
    const QString key = data.filePath(QStringLiteral("vault.key"));
    // Both rows start without a key, so one left by an earlier run cannot answer for the row that
    // has none.
    QFile::remove(key);
    const QByteArray secret("k3y-bytes-never-shown");
    if (keyThere) {
      QFile file(key);
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(secret) == secret.size());
    }
    InstallPage page(nullptr);
    InstallPageSettle(page);
    QCOMPARE(page.Where(Section::Vault), State::Read);
    QLabel* cell = InstallPageCell(page, QStringLiteral("=Key file"));
    QVERIFY2(cell, qPrintable(page.WhatItSays()));
    QCOMPARE(cell->text(), keyThere ? QFileInfo(key).absoluteFilePath() : QStringLiteral("-"));
    QCOMPARE(InstallPageInk(cell), keyThere ? SheetRows::kPlain.name() : SheetRows::kMuted.name());
    QCOMPARE(InstallPageCell(page, QStringLiteral("VaultCreated"))->text() != QLatin1String("-"), keyThere);
    QVERIFY(!page.WhatItSays().contains(QString::fromLatin1(secret)));
    QFile::remove(key);
  }

  // The rows that are a bare word or a dash say what they mean on the info line; until a
  // row is pointed at, the line says so, and it says so again once the row is left.
  void theInfoLineSaysWhereEachRowIsExplained() {
    auto* page = new InstallPage(nullptr);
    QPointer<InstallPage> held(page);
    const QString cue = SheetRows::kRowCue + QLatin1Char('.');
    QCOMPARE(page->InfoLine(), cue);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    InstallPageSettle(*page);
    // Neither showing the page nor its answers coming in may put a row's text on the line.
    QCOMPARE(page->InfoLine(), cue);
    QString why;
    QVERIFY2(page->FocusControl(QStringLiteral("VaultKeyFile"), why), qPrintable(why));
    QCOMPARE(why, QStringLiteral("The file that holds the key to your data when it is encrypted. A dash means there "
                                 "is no key file."));
    QVERIFY2(page->FocusControl(QStringLiteral("VaultAtRest"), why), qPrintable(why));
    QVERIFY(why.startsWith(QLatin1String("Whether the memory vault is encrypted on disk.")));
    // Focus moves from the row to a button, which counts as leaving the row. The cue may come back
    // a little later, so the test waits for it.
    page->findChild<QPushButton*>(QStringLiteral("InstallCopyData"))->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(page->InfoLine(), cue, 60000);
    delete page;
  }

  void closesOnEscape() {
    // Escape closes the page and closing deletes it, so the page is made with new and is not
    // touched after the key press; the QPointer turns null once the deletion has happened.
    auto* page = new InstallPage(nullptr);
    QPointer<InstallPage> held(page);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    page->activateWindow();
    QTRY_VERIFY(page->isActiveWindow());
    QTest::keyClick(page, Qt::Key_Escape);
    QTRY_VERIFY(held.isNull());
  }

  // One verb scripted at a time; the other three answer as usual.
  void eachAskOutcome_data() {
    QTest::addColumn<QString>("only");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<bool>("late");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    // An exit of 2 with a report that can be read is an answer and not a refusal: the section is
    // Read and the exit row tells what the code means.
    QTest::newRow("doctor exits 2 with a whole report")
        << "doctor" << InstallDoctor(kInstallAlert) << QByteArray("2") << false << int(Section::Doctor)
        << int(State::Read) << "DoctorExit" << "an alert stops work here";
    // Two failures that must stay apart: output of the wrong shape with exit 0 is Unreadable,
    // while the next row, with no output and exit 1, is Refused.
    QTest::newRow("doctor answers [] with 0")
        << "doctor" << QByteArray("[]") << QByteArray("0") << false << int(Section::Doctor)
        << int(State::Unreadable) << "DoctorSection"
        << "Doctor exited 0 and answered with something that is not JSON: no error occurred";
    QTest::newRow("doctor says nothing and exits 1")
        << "doctor" << QByteArray() << QByteArray("1") << false << int(Section::Doctor) << int(State::Refused)
        << "DoctorSection" << "the engine exited 1 and said nothing";
    QTest::newRow("self check answers an array")
        << "selfcheck" << QByteArray("[]") << QByteArray("0") << false << int(Section::SelfCheck)
        << int(State::Unreadable) << "SelfCheckSection"
        << "the self check answered with something that is not a JSON object";
    QTest::newRow("vault answers an array")
        << "vault status" << QByteArray("[1]") << QByteArray("0") << false << int(Section::Vault)
        << int(State::Unreadable) << "VaultSection"
        << "the vault answered without saying whether it is encrypted, which is the one field every status it "
           "writes carries";
    // The expected sentence is made by NotShaped itself, so this row checks that the page uses it
    // and not how it is worded.
    QTest::newRow("settings answer an object")
        << "config overrides" << QByteArray(R"({"key": "units"})") << QByteArray("0") << false
        << int(Section::Config) << int(State::Unreadable) << "ConfigSection"
        << EngineReply::NotShaped(QStringLiteral("config overrides"), QStringLiteral("an array of values"));
    // The child sleeps 60 seconds against a wait of 1000 ms, so it is stopped, and the sentence
    // names the wait in whole seconds: inside 1 seconds.
    QTest::newRow("self check outruns its time")
        << "selfcheck" << QByteArray() << QByteArray() << true << int(Section::SelfCheck) << int(State::Refused)
        << "SelfCheckSection" << "the engine did not finish selfcheck inside 1 seconds and was stopped";
  }
  void eachAskOutcome() {
    QFETCH(QString, only);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, exit);
    QFETCH(bool, late);
    QFETCH(int, section);
    QFETCH(int, state);
    QFETCH(QString, row);
    QFETCH(QString, value);
    // Set before the page is built, since its constructor asks at once, and held as locals so that
    // they last through the whole case.
    KeskTest::Env onlyThis("KESK_STANDIN_RUN_ONLY", only.toUtf8());
    KeskTest::Env stdOut("KESK_STANDIN_RUN_STDOUT", out);
    KeskTest::Env code("KESK_STANDIN_RUN_EXIT", exit);
    KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", late ? "60000" : "");
    if (late) {
      InstallPage::Waits waits;
      // Only the self check's wait is shortened; the other three verbs keep the usual time and
      // still answer.
      waits.selfCheckMs = 1000;
      InstallPage::SetWaits(waits);
    }
    InstallPage page(nullptr);
    InstallPageSettle(page);
    const QList<Section> asked{Section::SelfCheck, Section::Doctor, Section::Config, Section::Vault};
    // The scripted verb must end in its own state and the other three in Read: one failure stays
    // in its section.
    for (Section each : asked)
      QCOMPARE(int(page.Where(each)), each == Section(section) ? state : int(State::Read));
    QLabel* cell = InstallPageCell(page, row);
    QVERIFY2(cell, qPrintable(row));
    QCOMPARE(cell->text(), value);
    // An exit of 2 with an alert agrees with the report: no second exit row.
    QVERIFY(!page.findChild<QWidget*>(QStringLiteral("DoctorExitDisagrees")));
    if (Section(section) == Section::Doctor && State(state) != State::Read)
      QVERIFY(!page.WhatItSays().contains(QStringLiteral("\nEngines\n")));
  }

  void withoutTheCommandLineEverythingIsRefusedAndBothActsGreyed() {
    UseEngine(false);
    InstallPage page(nullptr);
    InstallPageSettle(page);
    // The wording of the refusal is taken from the page and compared again below, so the case
    // needs no copy of the sentence.
    const QString reason = InstallPageCell(page, QStringLiteral("DoctorSection"))->text();
    QVERIFY(!reason.isEmpty());
    for (Section section : {Section::SelfCheck, Section::Doctor, Section::Config, Section::Vault})
      QCOMPARE(page.Where(section), State::Refused);
    for (const char* name : {"InstallWriteBundle", "InstallCopyData"}) {
      auto* button = page.findChild<QPushButton*>(QLatin1String(name));
      QVERIFY(!button->isEnabled());
      QCOMPARE(button->toolTip(), QStringLiteral("the Kesk command line is not beside this window"));
      QCOMPARE(button->statusTip(), button->toolTip());
    }
    // Called directly, the copy still starts, and comes back not run.
    QString why;
    // True means that the copy was started, not that it worked. With no command line to run, the
    // refusal comes through the Takeout section, with the same sentence as the other refusals.
    QVERIFY(page.CopyData(QStringLiteral("/tmp"), why));
    QTRY_COMPARE(page.Where(Section::Takeout), State::Refused);
    QCOMPARE(InstallPageCell(page, QStringLiteral("TakeoutSection"))->text(), reason);
  }

  // Answers fed to the window's handlers: a row's value and colour; an empty value is a
  // row that must not be there.
  void draws_data() {
    // answer and exitCode make up the reply, row is looked up as in InstallPageCell, and colour is
    // compared only when value is filled.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("colour");
    const QString bright = SheetRows::kPlain.name();
    const QString dim = SheetRows::kMuted.name();
    const QString alarm = SheetRows::kRed.name();
    // The answer holds two checks and a count of 10, so a summary of 10 passed shows that the
    // figures are the engine's and not counted again from the list.
    const QByteArray allOk = R"({"ok": 10, "warn": 0, "fail": 0, "skip": 0})";
    // A failure outranks the rest: one failure gives the alarm colour, warnings alone give the dim
    // one, and neither gives the bright one.
    QTest::newRow("a failure is alarm") << "selfcheck"
                                        << InstallSelfCheck("", R"({"ok": 10, "warn": 0, "fail": 1, "skip": 0})")
                                        << 0 << "SelfSummary" << "10 passed   0 warnings   1 failed   0 skipped" << alarm;
    QTest::newRow("warnings are dim") << "selfcheck"
                                      << InstallSelfCheck("", R"({"ok": 10, "warn": 2, "fail": 0, "skip": 0})") << 0
                                      << "SelfSummary" << "10 passed   2 warnings   0 failed   0 skipped" << dim;
    QTest::newRow("all ok is bright") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "SelfSummary"
                                      << "10 passed   0 warnings   0 failed   0 skipped" << bright;
    // States are compared by exact case. OK is not known, so it is shown as it came and dim, while
    // ok becomes passed in the next row.
    QTest::newRow("ok in capitals is dim") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "SelfCheck_git"
                                           << "OK" << dim;
    QTest::newRow("ok is bright") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "SelfCheck_disk"
                                  << "passed   d" << bright;
    QByteArray quick = InstallSelfCheck("", allOk);
    // The text replaced has to match the template letter for letter, or nothing changes and the
    // row tests the wrong answer. A check of 0 ms shows no time, and the id data-folder is
    // labelled Data folder.
    quick.replace(R"({"id": "disk", "state": "ok", "detail": "d", "ms": 3})",
                  R"({"id": "data-folder", "state": "skip", "detail": "d", "ms": 0})");
    QTest::newRow("a check too quick to time") << "selfcheck" << quick << 0 << "=Data folder" << "skipped   d"
                                               << dim;
    QByteArray slow = InstallSelfCheck("", allOk);
    // This changes the disk check alone, as the git check took 1 ms. 2500 ms is shown as 2.5 s,
    // where the 3 ms of the plain disk row is left out.
    slow.replace(R"("ms": 3})", R"("ms": 2500})");
    QTest::newRow("a check a person waits for") << "selfcheck" << slow << 0 << "SelfCheck_disk"
                                                << "passed   d   took 2.5 s" << bright;
    QTest::newRow("no disk figure") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "SelfDisk" << "-" << dim;
    QTest::newRow("disk figure") << "selfcheck" << InstallSelfCheck(R"(, "diskFreeGb": 120.04)", allOk) << 0
                                 << "SelfDisk" << "120 GB free" << bright;
    QTest::newRow("memory") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "SelfMemory"
                            << "3.5 of 16 GB free" << bright;
    QTest::newRow("a count that is not a number") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "=odd"
                                                  << "-" << dim;
    QTest::newRow("no release") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "=OS kernel" << "-" << dim;
    QTest::newRow("a count named for people")
        << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "=Files in the data folder" << "4" << dim;
    QByteArray abi = InstallSelfCheck("", allOk);
    abi.replace("\"build\": \"b7\"", "\"build\": \"stand-in x86_64-little_endian-lp64\"");
    // The version as the engine gives it, without its build's developer name.
    QTest::newRow("a build's processor family") << "selfcheck" << abi << 0 << "=Kesk version" << "9.1" << bright;
    QTest::newRow("a build without an ABI") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "=Kesk version"
                                            << "9.1" << bright;
    QByteArray tagged = InstallSelfCheck("", allOk);
    tagged.replace("\"kesk\": \"9.1\"", "\"kesk\": \"0.1.0-standin\"");
    QTest::newRow("a version with a build tag") << "selfcheck" << tagged << 0 << "=Kesk version" << "0.1.0" << bright;
    // The answer gives 03:04:05 UTC. The expected text goes through the same change to local time,
    // so the row holds in any time zone; seconds are not shown.
    QTest::newRow("the moment it was made")
        << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "=Generated"
        << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm") << dim;
    // The engine's count of its own overrides is not the window's settings changed.
    QByteArray overrides = InstallSelfCheck("", allOk);
    overrides.replace("\"files\": 4,", "\"files\": 4, \"overrides\": 0,");
    // An empty value asks that the row be absent: the field overrides may show up neither as
    // settings changed nor under its own key.
    QTest::newRow("no count of overrides") << "selfcheck" << overrides << 0 << "=settings changed" << "" << dim;
    QTest::newRow("nor under its own name") << "selfcheck" << overrides << 0 << "=overrides" << "" << dim;
    QTest::newRow("no gpu named") << "selfcheck" << InstallSelfCheck("", allOk) << 0 << "=Graphics card" << "-"
                                  << dim;
    QTest::newRow("a gpu named") << "selfcheck" << InstallSelfCheck(R"(, "gpu": "Radeon 7")", allOk) << 0
                                 << "=Graphics card" << "Radeon 7" << bright;

    // The reply and the report disagree here. The exit row reads the code, 0, as nothing stopping
    // work, but in alarm, and a second row gives 2, the code that an alert calls for.
    QTest::newRow("exit 0 with an alert") << "doctor" << InstallDoctor(kInstallAlert) << 0 << "DoctorExit" << "nothing stops work here"
                                          << alarm;
    QTest::newRow("the recorded exit code") << "doctor" << InstallDoctor(kInstallAlert) << 0
                                            << "DoctorExitDisagrees" << "2" << alarm;
    QTest::newRow("exit 2 agrees") << "doctor" << InstallDoctor(kInstallAlert) << 2 << "DoctorExitDisagrees" << ""
                                   << "";
    const QByteArray warnOnly = R"([{"id": "d", "area": "disk", "severity": "warn", "message": "m", "fix": "f"}])";
    // Zero is said as no, and one warning stays singular. Warnings make the count dim and leave
    // the exit row bright, as they do not stop work.
    QTest::newRow("warnings only") << "doctor" << InstallDoctor(warnOnly) << 0 << "DoctorFound"
                                   << "no alert   1 warning   no note" << dim;
    QTest::newRow("warnings only exit") << "doctor" << InstallDoctor(warnOnly) << 0 << "DoctorExit" << "nothing stops work here"
                                        << bright;
    // A finding is named by its area and then its id; when the two are the same word, as in the
    // engine finding further down, it is said once.
    QTest::newRow("a warning finding") << "doctor" << InstallDoctor(warnOnly) << 0 << "DoctorFinding1" << "about the disk, d"
                                       << dim;
    QTest::newRow("an alert finding") << "doctor" << InstallDoctor(kInstallAlert) << 0 << "DoctorFinding1"
                                      << "about the render, gpu" << alarm;
    QTest::newRow("one alert counted") << "doctor" << InstallDoctor(kInstallAlert) << 0 << "DoctorFound"
                                       << "1 alert   no warning   no note" << alarm;
    const QByteArray sameWords = R"([{"id": "engine", "area": "engine", "severity": "info", "message": "m", "fix": "f"}])";
    QTest::newRow("an id that is its area") << "doctor" << InstallDoctor(sameWords) << 0 << "DoctorFinding1"
                                            << "about the engine" << dim;
    QTest::newRow("machine figures") << "doctor" << InstallDoctor("[]") << 0 << "=Machine"
                                     << "linux arm64   c   4 cores   16 GB" << bright;
    QByteArray unmeasured = InstallDoctor("[]");
    // A figure of 0 bytes means not measured and is said so, in place of 0 GB.
    unmeasured.replace("17179869184", "0");
    QTest::newRow("memory not measured") << "doctor" << unmeasured << 0 << "=Machine"
                                         << "linux arm64   c   4 cores   memory not measured" << bright;
    // A run held to fewer processors than the machine has says both.
    QByteArray held = InstallDoctor("[]");
    // machineCores is named only when it differs: 2 beside 15 gives 2 of 15 cores, and 4 beside 4
    // gives 4 cores.
    held.replace(R"("cores": 4,)", R"("cores": 2, "machineCores": 15,)");
    QTest::newRow("processors held to fewer") << "doctor" << held << 0 << "=Machine"
                                              << "linux arm64   c   2 of 15 cores   16 GB" << bright;
    QByteArray all = InstallDoctor("[]");
    all.replace(R"("cores": 4,)", R"("cores": 4, "machineCores": 4,)");
    QTest::newRow("every processor") << "doctor" << all << 0 << "=Machine" << "linux arm64   c   4 cores   16 GB"
                                     << bright;
    QTest::newRow("self check held to fewer") << "selfcheck" << InstallSelfCheck(R"(, "machineCores": 15)", allOk) << 0
                                              << "=Machine" << "linux x86_64   c   8 of 15 cores   r" << bright;
    QTest::newRow("disk figures") << "doctor" << InstallDoctor("[]") << 0 << "DoctorDisk" << "1.5 GB free"
                                  << bright;
    QTest::newRow("no engines") << "doctor" << InstallDoctor("[]") << 0 << "DoctorEngines" << "-" << dim;
    QTest::newRow("no findings") << "doctor" << InstallDoctor("[]") << 0 << "DoctorFindings" << "None" << bright;
    // Three engines against a machine of arm64. gmsh is built for x86_64 alone, so its
    // architecture gets a row in alarm; ccx lists arm64 among its two and FreeCAD lists nothing,
    // so neither gets one.
    const QByteArray engines = R"([{"name": "gmsh", "path": "/opt/gmsh/bin/libgmsh.so", "archs": ["x86_64"], "envVar": "KESK_GMSH",
         "version": "gmsh 4.11"},
        {"name": "ccx", "archs": ["x86_64", "arm64"], "envVar": "KESK_CCX"},
        {"name": "FreeCAD", "envVar": "KESK_FREECAD"}])";
    QTest::newRow("another architecture") << "doctor" << InstallDoctor("[]", engines) << 0
                                          << "DoctorEngineArch_KESK_GMSH" << "x86_64" << alarm;
    // A build for this machine's processor is not said again for every program.
    QTest::newRow("this architecture") << "doctor" << InstallDoctor("[]", engines) << 0
                                       << "DoctorEngineArch_KESK_CCX" << "" << "";
    QTest::newRow("architectures not told") << "doctor" << InstallDoctor("[]", engines) << 0
                                            << "DoctorEngineArch_KESK_FREECAD" << "" << "";
    QTest::newRow("a version beside the name") << "doctor" << InstallDoctor("[]", engines) << 0 << "=gmsh"
                                               << "gmsh 4.11" << bright;
    QTest::newRow("no version of a program not found") << "doctor" << InstallDoctor("[]", engines) << 0
                                                       << "=FreeCAD" << "-" << dim;
    // With no path in the answer the row shows a dash, followed by the engine's envVar in
    // brackets.
    QTest::newRow("no path") << "doctor" << InstallDoctor("[]", engines) << 0 << "DoctorEnginePath_KESK_FREECAD"
                             << "- (KESK_FREECAD)" << dim;
    // A program found is told by the file the engine runs or loads.
    QTest::newRow("a path as the program run") << "doctor" << InstallDoctor("[]", engines) << 0
                                               << "DoctorEnginePath_KESK_GMSH" << "/opt/gmsh/bin/libgmsh.so" << dim;

    QTest::newRow("no overrides") << "config" << QByteArray("[]") << 0 << "ConfigCount" << "0" << dim;
    const QByteArray three = R"([{"scope": "project", "target": "p", "key": "a", "value": "1"},
        {"scope": "session", "target": "s", "key": "b", "value": "2"}, {"scope": "project", "target": "q", "key": "c", "value": "3"}])";
    QTest::newRow("three overrides") << "config" << three << 0 << "ConfigCount" << "3" << bright;
    // Overrides are numbered from 1 in the order given, and a row shows the value, the scope and
    // the target: the second reads 2, session, s.
    QTest::newRow("the second override") << "config" << three << 0 << "ConfigOverride2" << "2    session    s"
                                         << bright;
    QTest::newRow("the third override") << "config" << three << 0 << "ConfigOverride3" << "3    project    q"
                                        << bright;

    // One line is singular and 12345 lines are grouped as 12,345. The intact record has no
    // brokenAt, so that row is a dash; the broken one gives 7.
    QByteArray intact = kInstallBundle;
    intact.replace("%RECORD%", R"({"intact": true, "lines": 1})");
    QByteArray broken = kInstallBundle;
    broken.replace("%RECORD%", R"({"intact": false, "lines": 12345, "brokenAt": 7})");
    QTest::newRow("one line intact") << "bundle" << intact << 0 << "=Record" << "1 line, intact" << bright;
    QTest::newRow("never broken") << "bundle" << intact << 0 << "BundleBrokenAt" << "-" << dim;
    QTest::newRow("12,345 lines broken") << "bundle" << broken << 0 << "=Record" << "12,345 lines, broken" << dim;
    QTest::newRow("broken at") << "bundle" << broken << 0 << "BundleBrokenAt" << "7" << dim;
    QTest::newRow("matching") << "bundle" << broken << 0 << "BundleMatching" << "ready    by meaning" << bright;
    QTest::newRow("scopes") << "bundle" << broken << 0 << "=Scopes" << "2 project, 1 session" << bright;
    QTest::newRow("log") << "bundle" << broken << 0 << "=Log" << "2 KB" << bright;

    QTest::newRow("plain text vault") << "vault" << QByteArray(R"({"encrypted": false, "keyFile": "/k"})") << 0
                                      << "VaultAtRest" << "Plain text" << dim;
    // Encrypted, with a key path and nothing more about the file: the path is shown, but dim.
    QTest::newRow("key file without a size") << "vault" << QByteArray(R"({"encrypted": true, "keyFile": "/k"})")
                                             << 0 << "=Key file" << "/k" << dim;
    // The answer has no skipped field at all, which is shown as a dash; in the next answer the two
    // names are joined with a comma.
    QTest::newRow("nothing skipped") << "takeout" << QByteArray(R"({"dest": "/d", "copied": []})") << 0
                                     << "TakeoutSkipped" << "-" << dim;
    const QByteArray two = R"({"dest": "/d", "copied": [{"what": "events", "bytes": 10}], "skipped": ["a", "b"]})";
    QTest::newRow("two skipped") << "takeout" << two << 0 << "TakeoutSkipped" << "a, b" << dim;
    QTest::newRow("one copied") << "takeout" << two << 0 << "=events" << "10 B" << bright;
  }
  void draws() {
    QFETCH(QString, section);
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(QString, colour);
    // With no command line the page's own asks are refused at once. Once it has settled, no late
    // reply can write over the answer fed below.
    UseEngine(false);
    InstallPage page(nullptr);
    InstallPageSettle(page);
    const EngineReply reply = InstallPageReply(answer, exitCode);
    if (section == QLatin1String("selfcheck")) page.TookSelfCheck(reply);
    if (section == QLatin1String("doctor")) page.TookDoctor(reply);
    if (section == QLatin1String("config")) page.TookConfig(reply);
    if (section == QLatin1String("vault")) page.TookVault(reply);
    if (section == QLatin1String("takeout")) page.TookTakeout(reply);
    if (section == QLatin1String("bundle")) {
      // TookBundle reads the bundle from the file that WriteBundle was given, so the answer goes
      // into that file, which must be closed first.
      QFile file(HomeFile(QStringLiteral("bundle.json")));
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(answer) == answer.size());
      file.close();
      QString why;
      QVERIFY(page.WriteBundle(file.fileName(), why));  // refused by the link at once: no command line
      page.TookBundle(reply);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QLabel* cell = InstallPageCell(page, row);
    if (value.isEmpty()) {
      QVERIFY2(!cell, qPrintable(row));
      return;
    }
    QVERIFY2(cell, qPrintable(page.WhatItSays()));
    QCOMPARE(cell->text(), value);
    QCOMPARE(InstallPageInk(cell), colour);
  }

  // One figure for one thing: the disk once both answers are in, and the viewport's
  // graphics card where the engine names none, as System Info names it, with a reason
  // that says so in a whole sentence.
  void bothAnswersAgree() {
    UseEngine(false);
    InstallPage page(nullptr);
    InstallPageSettle(page);
    const QByteArray allOk = R"({"ok": 10, "warn": 0, "fail": 0, "skip": 0})";
    // The two answers give the same disk figure, 1.5 GB. Once both are in, the doctor's row goes
    // and the self check's row stays.
    page.TookDoctor(InstallPageReply(InstallDoctor("[]")));
    page.TookSelfCheck(InstallPageReply(InstallSelfCheck(R"(, "diskFreeGb": 1.5)", allOk)));
    // The renderer comes in after the answer that named no card, and the row must still take it
    // up.
    page.SetViewportRenderer("llvmpipe (LLVM 15.0.6, 256 bits)");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!InstallPageCell(page, "DoctorDisk"));
    QCOMPARE(InstallPageCell(page, "SelfDisk")->text(), QString("1.5 GB free"));
    QCOMPARE(InstallPageCell(page, "SelfGpu")->text(), QString("llvmpipe (LLVM 15.0.6, 256 bits)"));
    QCOMPARE(page.findChild<QWidget*>("SelfGpu")->toolTip(),
             QStringLiteral("The engine named no graphics card, so this is the one the viewport draws with."));
    // The renderer is still set, so this shows that a card named by the engine goes before it.
    page.TookSelfCheck(InstallPageReply(InstallSelfCheck(R"(, "gpu": "Radeon 7")", allOk)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(InstallPageCell(page, "SelfGpu")->text(), QString("Radeon 7"));
    QCOMPARE(page.findChild<QWidget*>("SelfGpu")->toolTip(), QStringLiteral("The graphics card the engine found."));
  }

  void findingRowsAndWhatIsNotShown() {
    UseEngine(false);
    InstallPage page(nullptr);
    InstallPageSettle(page);
    page.TookDoctor(InstallPageReply(InstallDoctor(
        R"([{"id": "a", "area": "x", "severity": "warn", "message": "m", "fix": "f", "extra": 1},
            {"id": "b", "area": "y", "severity": "info", "message": "n", "fix": "g", "path": "/p", "extra": 2}])",
        R"([{"name": "e", "envVar": "KESK_E", "extra": 3}])")));
    // A finding is a line with severity, area and id, then its message, its fix and, where given,
    // its path. warn is told as Warning and info as Note; the extra field shows nowhere.
    QCOMPARE(InstallPageBlock(page, QStringLiteral("Findings"), QStringLiteral("Settings in force")),
             QStringList({"Warning  about the x, a", "m", "f", "Note  about the y, b", "n", "g", "/p"}));
    page.TookTakeout(InstallPageReply(R"({"dest": "/d", "copied": [{"what": "w", "x": 1}, {"what": "v", "x": 2}]})"));
    page.TookConfig(InstallPageReply(R"([{"key": "a", "note": 1}, {"key": "b", "note": 2}])"));
    // Fields the page has no row for are left out, never listed by their keys.
    const QString says = page.WhatItSays();
    for (const char* key : {"Not shown on this page", "config.note", "doctor.check.extra", "takeout.copied"})
      QVERIFY2(!says.contains(QLatin1String(key)), key);
  }

  void actsRefuseWithoutChangingAnything() {
    InstallPage page(nullptr);
    InstallPageSettle(page);
    // Taken once the page has settled, to show that a refused call is told through why alone and
    // changes no row.
    const QString before = page.WhatItSays();
    QString why;
    QVERIFY(!page.WriteBundle(QString(), why));
    QCOMPARE(why, QStringLiteral("No file name given."));
    QVERIFY(!page.CopyData(QString(), why));
    QCOMPARE(why, QStringLiteral("No folder given."));
    // A name the engine would read as an option never reaches it.
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.log");
    QVERIFY(!page.CopyData(QStringLiteral("-rf"), why));
    QCOMPARE(why, QStringLiteral("-rf was not handed to the engine: it begins with \"-\", so the engine would read "
                                 "it as an option"));
    QVERIFY(!page.WriteBundle(QStringLiteral("--help"), why));
    QVERIFY(why.startsWith(QStringLiteral("--help was not handed to the engine")));
    QCOMPARE(page.WhatItSays(), before);
    QCOMPARE(page.Where(Section::Bundle), State::Read);
    QCOMPARE(Engine::VerbsRunning(), 0);
    // The log would be written by a verb that ran, so its absence shows that the refusal came
    // before the engine was started.
    QVERIFY(!QFile::exists(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("runs.log"))));

    // Cancelled dialogs leave the page as it was; a refused press says why in its section.
    page.ask.save = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
    // ask holds the dialogs that the buttons use; replacing both keeps real ones from opening, and
    // an empty string means cancelled.
    page.ask.folder = [](QWidget*, const QString&, const QString&) { return QString(); };
    page.findChild<QPushButton*>(QStringLiteral("InstallWriteBundle"))->click();
    page.findChild<QPushButton*>(QStringLiteral("InstallCopyData"))->click();
    QCOMPARE(page.WhatItSays(), before);
    QStringList asked;
    page.ask.folder = [&asked](QWidget*, const QString& caption, const QString& start) {
      asked << caption << start;
      // The same kind of bad name ends differently through the button than through a direct call:
      // no caller takes the reason, so the section turns Refused and shows it, and the button
      // stays usable.
      return QStringLiteral("-x");
    };
    page.findChild<QPushButton*>(QStringLiteral("InstallCopyData"))->click();
    QCOMPARE(asked, QStringList({"Copy Data", QDir::homePath()}));
    QCOMPARE(page.Where(Section::Takeout), State::Refused);
    QVERIFY(InstallPageCell(page, QStringLiteral("TakeoutSection"))->text().startsWith(QStringLiteral("-x was not")));
    QVERIFY(page.findChild<QPushButton*>(QStringLiteral("InstallCopyData"))->isEnabled());
  }

  void aBundleIsWrittenAndReadBack() {
    InstallPage page(nullptr);
    InstallPageSettle(page);
    QStringList asked;
    const QString file = HomeFile(QStringLiteral("out.json"));
    page.ask.save = [&asked, file](QWidget*, const QString& caption, const QString& start, const QString& filter) {
      asked << caption << start << filter;
      return file;
    };
    auto* button = page.findChild<QPushButton*>(QStringLiteral("InstallWriteBundle"));
    button->click();
    QCOMPARE(asked, QStringList({"Support Bundle", QDir::home().filePath(QStringLiteral("kesk-diagnostics.json")),
                                 "Bundles (*.json)"}));
    // The state changes within the click itself, before the event loop turns, so the checks down
    // to the second call need no wait.
    QCOMPARE(page.Where(Section::Bundle), State::Asking);
    QVERIFY(!page.Settled());
    QVERIFY(page.WhatItSays().contains(QStringLiteral("Support Bundle\nBundle  -\n")));
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->toolTip(), QStringLiteral("a bundle is being written already"));
    QString why;
    // The greyed button is not the only guard: a direct call is refused too while the first bundle
    // is being written.
    QVERIFY(!page.WriteBundle(file, why));
    QCOMPARE(why, QStringLiteral("Bundle already being written."));
    QTRY_COMPARE(page.Where(Section::Bundle), State::Read);
    QVERIFY(button->isEnabled());
    QCOMPARE(InstallPageCell(page, QStringLiteral("=Bundle"))->text(), file);
    QCOMPARE(InstallPageCell(page, QStringLiteral("BundleRedaction"))->text(),
             QStringLiteral("This bundle holds counts and checks only: no keys, no vault entries and no project "
                            "content."));

    // A second bundle shows the asking row until its own reply.
    QVERIFY(page.WriteBundle(file, why));
    QCOMPARE(InstallPageCell(page, QStringLiteral("=Bundle"))->text(), QStringLiteral("-"));
    QVERIFY(InstallPageCell(page, QStringLiteral("BundleAsking")));
    QTRY_VERIFY(page.Settled());
  }

  // The engine runs in the project's folder; a relative name is still the file beside
  // the window that the window reads back.
  void aRelativeFileIsTheOneWrittenAndRead() {
    QTemporaryDir here;
    QTemporaryDir project;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here.path()));
    Engine::SetProjectRoot(project.path());
    InstallPage page(nullptr);
    InstallPageSettle(page);
    QString why;
    QVERIFY(page.WriteBundle(QStringLiteral("rel.json"), why));
    // Waits only for the end of the ask and checks the outcome later, so that the project root and
    // the current folder are put back before a compare can leave the function.
    QTRY_VERIFY(page.Where(Section::Bundle) != State::Asking);
    Engine::SetProjectRoot(QString());
    // Read from QDir::current() while it still points at the temporary folder, and not from
    // here.path(), whose spelling may differ where the path has a link in it.
    const QString expected = QDir::current().filePath(QStringLiteral("rel.json"));
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(page.Where(Section::Bundle), State::Read);
    QCOMPARE(InstallPageCell(page, QStringLiteral("=Bundle"))->text(), expected);
    QVERIFY(QFile::exists(expected));
    QVERIFY(!QFile::exists(QDir(project.path()).filePath(QStringLiteral("rel.json"))));
  }

  // The verb exits 0 without writing; the window reads what the test left in the file.
  void aBundleFileThatCannotBeRead_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    QTest::newRow("not JSON") << QByteArray("not json") << "not JSON";
    QTest::newRow("no counts, no checks")
        << QByteArray("{}") << "the bundle carries no counts and no checks, which every support bundle carries";
  }
  void aBundleFileThatCannotBeRead() {
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    KeskTest::Env onlyThis("KESK_STANDIN_RUN_ONLY", "diagnostics");
    // With exit 0 the verb counts as done, so only reading the file can show that the bundle is
    // bad.
    KeskTest::Env code("KESK_STANDIN_RUN_EXIT", "0");
    InstallPage page(nullptr);
    InstallPageSettle(page);
    QFile file(HomeFile(QStringLiteral("left.json")));
    // The file must be in place before WriteBundle, since the scripted verb leaves it as it is.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    QString said;
    QVERIFY(page.WriteBundle(file.fileName(), said));
    QTRY_COMPARE(page.Where(Section::Bundle), State::Unreadable);
    const QString shown = InstallPageCell(page, QStringLiteral("BundleSection"))->text();
    QVERIFY2(shown.contains(why), qPrintable(shown));
    QCOMPARE(InstallPageInk(InstallPageCell(page, QStringLiteral("BundleSection"))), SheetRows::kRed.name());
  }

  void aCopyIsMadeOrRefused() {
    QVERIFY(QDir().mkpath(qEnvironmentVariable("KESK_HOME")));
    QFile kept(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("notes.txt")));
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("hello") == 5);
    kept.close();
    const QString into = HomeFile(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(into));
    {
      // The block ends the first page before the verb is scripted, so only the second page sees
      // the failing copy.
      InstallPage page(nullptr);
      InstallPageSettle(page);
      QString why;
      QVERIFY(page.CopyData(into, why));
      QVERIFY(why.isEmpty());
      QVERIFY(page.WhatItSays().contains(QStringLiteral("Copy  -")));
      QVERIFY(!page.CopyData(into, why));
      QCOMPARE(why, QStringLiteral("Copy already running."));
      QTRY_COMPARE(page.Where(Section::Takeout), State::Read);
      QCOMPARE(InstallPageCell(page, QStringLiteral("=Copied to"))->text(), into);
      QCOMPARE(InstallPageCell(page, QStringLiteral("=notes.txt"))->text(), QStringLiteral("5 B"));
    }
    KeskTest::Env onlyThis("KESK_STANDIN_RUN_ONLY", "takeout");
    // What the child wrote to its error output becomes the section's text when it exits 1.
    KeskTest::Env err("KESK_STANDIN_RUN_STDERR", "the folder is full");
    KeskTest::Env code("KESK_STANDIN_RUN_EXIT", "1");
    InstallPage page(nullptr);
    InstallPageSettle(page);
    page.ask.folder = [into](QWidget*, const QString&, const QString&) { return into; };
    auto* button = page.findChild<QPushButton*>(QStringLiteral("InstallCopyData"));
    button->click();
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->toolTip(), QStringLiteral("a copy is running already"));
    QTRY_COMPARE(page.Where(Section::Takeout), State::Refused);
    QCOMPARE(InstallPageCell(page, QStringLiteral("TakeoutSection"))->text(), QStringLiteral("the folder is full"));
    QVERIFY(button->isEnabled());
    QVERIFY(button->toolTip().isEmpty());
  }

  void twoWindowsAndClosingOneWhileItCopies() {
    KeskTest::Env onlyThis("KESK_STANDIN_RUN_ONLY", "takeout");
    // The copy would take 60 seconds, so it is still running when the first window closes.
    KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "60000");
    // Two calls give two separate windows, each with its own sections, and closing one deletes it;
    // hence the QPointers.
    QPointer<InstallPage> first = ShowInstallWindow(nullptr);
    QPointer<InstallPage> second = ShowInstallWindow(nullptr);
    InstallPageSettle(*first);
    InstallPageSettle(*second);
    const QString said = second->WhatItSays();
    QString why;
    QVERIFY(first->CopyData(HomeFile(QString()), why));
    QCOMPARE(Engine::VerbsRunning(), 1);
    QCOMPARE(second->Where(Section::Takeout), State::Read);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    // Closing the window has to stop its child: the count falls to 0 long before the 60 seconds
    // are over. ChildrenHeld must fall to 0 as well.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QCOMPARE(second->WhatItSays(), said);
    QVERIFY(second->Settled());
    delete second;
  }
};

KESK_TEST(InstallPageTest)

#include "InstallPageTest.moc"
