#include "KeskTest.h"

#include "commands/Feedback.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/SystemInfoContext.h"
#include "window/docks/SystemInfoFamily.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QtTest>

#include <functional>

// Lets a reply travel in a QVariant, as the test table's EngineReply column and QFETCH need. It
// has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(EngineReply)

namespace {

using KeskTest::HandIdOf;

// A file that cannot be opened reads as an empty text, which would pass a check that something is
// absent. Ask first for a text that must be there.
QString SystemInfoFileText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// Gives null when no action has the id, so callers verify the result before they trigger it.
QAction* SystemInfoHelpEntry(MainWindow& w, const QString& id) {
  for (QAction* action : w.findChildren<QAction*>())
    if (HandIdOf(action) == id) return action;
  return nullptr;
}

// Finds hidden dialogs too: one that was closed counts until it is deleted.
QList<QDialog*> ReportProblemDialogs(MainWindow& w) {
  QList<QDialog*> found;
  for (QDialog* dialog : w.findChildren<QDialog*>())
    if (HandIdOf(dialog) == QLatin1String("report-problem")) found << dialog;
  return found;
}

QPushButton* ReportProblemButton(QDialog* dialog, const QString& id) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (HandIdOf(button) == id) return button;
  return nullptr;
}

// Builds a reply that ran and exited with 0; a case that needs another exit code changes the copy
// it gets back.
EngineReply DoctorReplyOf(const QJsonObject& object) {
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = 0;
  reply.json = QJsonDocument(object);
  return reply;
}

// The memory is a double because JSON numbers are, and 17179869184 bytes are far beyond an int.
// The checks list has to be there, as a reply without one is refused as a whole. The environment
// entry is bait: the tests compare the complete list of lines, so a key that slipped through would
// fail them.
QJsonObject DoctorMachineReply(double memoryBytes, const QJsonArray& engines, int machineCores = 0) {
  QJsonObject machine{{"platform", "linux"},   {"arch", "x86_64"},          {"cpu", "Ryzen 7"},
                      {"cores", 8},            {"memoryBytes", memoryBytes}, {"engines", engines}};
  // Left out when 0, so the default reply looks like one from a doctor that does not tell the
  // machine's own count.
  if (machineCores > 0) machine.insert("machineCores", machineCores);
  return QJsonObject{{"checks", QJsonArray{QJsonObject{{"id", "engine"}, {"severity", "info"}}}},
                     {"machine", machine},
                     {"environment", QJsonObject{{"OPENAI_API_KEY", "sk-secret"}}}};
}

// What the family sees of a window: a plain main window, what it was told to say and
// refuse, and the answer to where a file goes.
class SystemInfoFakeWindow : public SystemInfoContext {
 public:
  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override {
    said << text;
    // Stays true once a warning was said, so one check at the end covers all that was said before.
    warned = warned || warning;
  }
  // Joined into one string, so a test can check the action and its reason with a single
  // comparison.
  void SayRefused(const QString& what, const QString& reason) override { refusals << what + QStringLiteral(": ") + reason; }
  void ShowOnInfoLine(const QString& text) override { said << text; }
  // With no viewport there is no renderer to ask, and the GPU line has to read "not read".
  ViewportWidget* Viewport() const override { return nullptr; }
  QString AskSaveFile(const QString& title, const QString& start, const QString& filter) override {
    // Without an answer set, this behaves as a dialog that was cancelled: an empty path.
    return askSave ? askSave(title, start, filter) : QString();
  }

  // Tests declare the fake window before the family built on it, so the family is destroyed first
  // and never outlives its host.
  QMainWindow host;
  QStringList said;
  QStringList refusals;
  bool warned = false;
  std::function<QString(const QString&, const QString&, const QString&)> askSave;
};

}  // namespace

class MainWindowSystemInfoTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function and each of its data rows, so the program folder is set before
  // an engine verb can start.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void HomeWrittenAsTilde_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("inside a longer text") << "/srv/h/al" << "Kesk 2.1 (/srv/h/al/src/kesk)" << "Kesk 2.1 (~/src/kesk)";
    QTest::newRow("ending the text") << "/srv/h/al" << "llvmpipe in /srv/h/al" << "llvmpipe in ~";
    QTest::newRow("every occurrence") << "/srv/h/al" << "/srv/h/al/a\n/srv/h/al/b" << "~/a\n~/b";
    // The home has to match whole folder names: "/srv/h/al" is also the start of "/srv/h/alice",
    // and a plain replace would give "~ice/x".
    QTest::newRow("a sibling folder") << "/srv/h/al" << "/srv/h/alice/x and /srv/h/al" << "/srv/h/alice/x and ~";
    QTest::newRow("case matters") << "/srv/h/al" << "/SRV/H/AL/x" << "/SRV/H/AL/x";
    // With "/" as home nothing is shortened; replacing it would turn each slash into a tilde and
    // give "~usr~bin~kesk".
    QTest::newRow("root as home") << "/" << "/usr/bin/kesk" << "/usr/bin/kesk";
  }
  void HomeWrittenAsTilde() {
    QFETCH(QString, home);
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(SystemInfoFamily::SystemInfoHomeless(text, home), written);
  }

  void EngineAndVersionLines_data() {
    QTest::addColumn<EngineReply>("reply");
    QTest::addColumn<QStringList>("lines");
    // One entry for each way an engine is written: a path inside the home, one in a sibling
    // folder, one elsewhere, no path at all, an empty path, and two libraries, with and without a
    // version. A missing and an empty path both read "not found". The version repeats the engine's
    // name, so "Open CASCADE 7.6.3" is cut to "7.6.3".
    const QJsonArray engines{QJsonObject{{"name", "kesk"}, {"path", "/srv/h/al/bin/kesk"}},
                             QJsonObject{{"name", "Blender"}, {"path", "/srv/h/alice/blender"}},
                             QJsonObject{{"name", "ffmpeg"}, {"path", "/usr/bin/ffmpeg"}},
                             QJsonObject{{"name", "FreeCAD"}}, QJsonObject{{"name", "gmsh"}, {"path", ""}},
                             QJsonObject{{"name", "Open CASCADE"},
                                         {"path", "/srv/h/al/Engine/libkesk-occt.so"},
                                         {"version", "Open CASCADE 7.6.3"}},
                             QJsonObject{{"name", "kernel"}, {"path", "/opt/k/libk.so.2"}}};
    // A library the engine loads is named by its kernel and version, never by its file.
    QTest::newRow("a report") << DoctorReplyOf(DoctorMachineReply(17179869184.0, engines))
                              << QStringList{"Platform  linux x86_64", "CPU  Ryzen 7, 8 cores", "Memory  16.0 GB",
                                             "kesk  ~/bin/kesk",       "Blender  /srv/h/alice/blender",
                                             "ffmpeg  /usr/bin/ffmpeg", "FreeCAD  not found", "gmsh  not found",
                                             "Open CASCADE  7.6.3",    "kernel  found, no version said"};
    // 1610612736 bytes divided by 1073741824 are 1.5, so a GB here is 1024 cubed, with one
    // decimal.
    EngineReply alert = DoctorReplyOf(DoctorMachineReply(1610612736.0, {}));
    alert.exitCode = 2;  // a doctor that finds an alert still answers its report
    QTest::newRow("an alert's exit") << alert
                                     << QStringList{"Platform  linux x86_64", "CPU  Ryzen 7, 8 cores", "Memory  1.5 GB"};
    // An engine held to 8 of the machine's 16 processors says both.
    QTest::newRow("processors held to fewer")
        << DoctorReplyOf(DoctorMachineReply(0, {}, 16))
        << QStringList{"Platform  linux x86_64", "CPU  Ryzen 7, 8 of 16 cores", "Memory  not measured"};
    // A doctor that did not measure the memory answers 0: the file says so, not 0 GB.
    QTest::newRow("memory not measured")
        << DoctorReplyOf(DoctorMachineReply(0, {}))
        << QStringList{"Platform  linux x86_64", "CPU  Ryzen 7, 8 cores", "Memory  not measured"};
    // The machine object is there, yet without checks none of its lines may appear: the refusal
    // stands alone.
    QTest::newRow("a refused report") << DoctorReplyOf(QJsonObject{{"machine", QJsonObject{}}})
                                      << QStringList{"not read: Doctor answered without a list of checks"};
    // Here the reason comes from the field reason, as no process ran that could have written an
    // error text.
    EngineReply notRun;
    notRun.reason = QStringLiteral("the Kesk command line was not found");
    QTest::newRow("not run") << notRun << QStringList{"not read: the Kesk command line was not found"};
    // This one ran but left no JSON, so its error text becomes the reason.
    EngineReply notJson;
    notJson.ran = true;
    notJson.exitCode = 1;
    notJson.err = QStringLiteral("doctor could not look at the machine");
    QTest::newRow("no JSON") << notJson << QStringList{"not read: doctor could not look at the machine"};
  }
  void EngineAndVersionLines() {
    QFETCH(EngineReply, reply);
    QFETCH(QStringList, lines);
    // The home is passed in, so the result does not hang on the HOME of whoever runs the test.
    QCOMPARE(SystemInfoFamily::SystemInfoEngines(reply, QStringLiteral("/srv/h/al")), lines);
  }

  void VersionText() {
    EngineReply said;
    said.ran = true;
    said.exitCode = 0;
    said.out = QStringLiteral("  Kesk 2.1.0\n");
    QCOMPARE(SystemInfoFamily::SystemInfoVersion(said), QStringLiteral("Kesk 2.1.0"));
    // The output still holds "Kesk 2.1.0" from the step before: a failed exit has to win over a
    // version that looks good.
    said.exitCode = 3;
    said.err = QStringLiteral("version is not known");
    QCOMPARE(SystemInfoFamily::SystemInfoVersion(said), QStringLiteral("not read: version is not known"));
  }

  // The menu entry asks where, reads both verbs of the stand-in and replaces the file
  // that was there; the home folder is "~" wherever it stands, and nothing of the doctor
  // reply but the machine and the engines reaches the file.
  void SavedFromTheMenu() {
    QTemporaryDir dir;
    const QString home = QDir(dir.path()).filePath(QStringLiteral("al"));
    QVERIFY(QDir().mkpath(home));
    // HOME is moved into the temporary folder before the window exists, so the folder offered, the
    // tildes and the file all stay inside it.
    KeskTest::Env homeEnv("HOME", home.toUtf8());
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", (home + QStringLiteral("/bin/ffmpeg")).toUtf8());
    // Documents is offered first, and the line names the folder the file went to.
    QVERIFY(QDir(home).mkpath(QStringLiteral("Documents")));
    // Both the path the dialog should offer and the answer given to it, so one comparison covers
    // the start folder and the file name.
    const QString path = QDir(home).filePath(QStringLiteral("Documents/kesk-system-info.txt"));
    {
      // The old file has 200 lines of 35 bytes, 7000 in all, so that text left over from it would
      // show after the new end. The block closes it before the save opens the same path.
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write(QByteArrayLiteral("an older file, longer than nothing\n").repeated(200));
    }
    MainWindow w;
    QStringList asked;
    // Stands in for the file dialog, which would otherwise block the test, and records what it was
    // asked with.
    w.bar().menuAsk.save = [&asked, path](const QString& title, const QString& start, const QString& filter) {
      asked << title << start << filter;
      return path;
    };
    QAction* entry = SystemInfoHelpEntry(w, QStringLiteral("help.save-system-info"));
    QVERIFY(entry);
    entry->trigger();
    // Exactly three strings, which also proves that the question came once.
    QCOMPARE(asked, (QStringList{"Save System Info", path, "Text (*.txt)"}));
    // Read straight after the trigger: the save has only begun, and its result comes through the
    // event loop.
    QCOMPARE(w.lastMessage, QStringLiteral("Reading system info..."));
    QTRY_COMPARE(w.lastMessage, QStringLiteral("Saved kesk-system-info.txt in ~/Documents"));
    QVERIFY(!w.voice().lastWarning);
    const QString text = SystemInfoFileText(path);
    QVERIFY2(text.contains(QStringLiteral("\nKesk engine  Kesk stand-in engine 0.1.0\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nMachine\nPlatform  ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nffmpeg  ~/bin/ffmpeg\n\nNo project content and no keys are in this "
                                          "file.\n")),
             qPrintable(text));
    // Nothing may follow the closing sentence, which fails if the old file was written over
    // without being cut to length.
    QVERIFY(text.endsWith(QStringLiteral("No project content and no keys are in this file.\n")));
    QVERIFY(!text.contains(home));
    QVERIFY(!text.contains(QStringLiteral("older file")));
    QVERIFY(!text.contains(QStringLiteral("No model can answer")));
  }

  // The window closed while the doctor runs: nothing is written and nothing is said.
  void WindowClosedMidChain() {
    QTemporaryDir dir;
    KeskTest::Env hold("KESK_STANDIN_HOLD", "gate");
    const QString gate = QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("gate"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kesk-system-info.txt"));
    // On the heap, because it has to go while the doctor is still running.
    auto* w = new MainWindow;
    w->systemInfo().SaveSystemInfo(path);
    // The held file shows that the chain has got as far as the doctor; deleting the window earlier
    // would test another step.
    QTRY_VERIFY(QFile::exists(gate + QStringLiteral(".doctor.held")));
    delete w;
    {
      // Creating the gate file lets the held doctor go on, now with no window to answer to.
      QFile open(gate);
      QVERIFY(open.open(QIODevice::WriteOnly));
    }
    // The verb has to end and its late reply has to be delivered before the missing file proves
    // anything; checked sooner, the file would be missing in either case.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!QFile::exists(path));
    // The gate lies in KESK_HOME and not in the temporary folder, so it is removed by hand; left
    // behind, it would be open already for a later test that holds at the same name.
    QFile::remove(gate);
  }

  void ReportAProblem() {
    MainWindow w;
    // Each question for a file is answered as cancelled, so the dialog's save button can be
    // clicked without a real file dialog.
    w.bar().menuAsk.save = [](const QString&, const QString&, const QString&) { return QString(); };
    QAction* entry = SystemInfoHelpEntry(w, QStringLiteral("help.report-a-problem"));
    QVERIFY(entry);
    entry->trigger();
    const QList<QDialog*> open = ReportProblemDialogs(w);
    QCOMPARE(open.size(), 1);
    QDialog* dialog = open.first();
    QVERIFY(dialog->isVisible());
    // Not modal, so the window can still be used while the steps are followed, and trigger() comes
    // back here with the dialog open.
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Report a Problem"));
    QCOMPARE(dialog->minimumWidth(), 460);
    auto* steps = dialog->findChild<QLabel*>();
    // A build that names no support address says where a report goes instead of a
    // made-up address, and has nothing to copy.
    const QString address = SystemInfoFamily::SupportAddress();
    const QString sendTo = address.isEmpty() ? QStringLiteral("whoever gave you this copy of Kesk: this build names "
                                                              "no support address")
                                             : address;
    QCOMPARE(steps->text(), QStringLiteral("1. Save System Info.\n2. Write what you did, what you expected and what "
                                           "happened.\n3. Send both to %1. Nothing is sent from Kesk.")
                                .arg(sendTo));
    QVERIFY(steps->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Sorted, because a button box orders its buttons by the platform's own layout.
    QStringList ids;
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) ids << HandIdOf(button);
    ids.sort();
    QCOMPARE(ids, (QStringList{"report-problem.close", "report-problem.copy-address",
                               "report-problem.save-system-info"}));

    QAbstractButton* copy = ReportProblemButton(dialog, QStringLiteral("report-problem.copy-address"));
    // Without an address the button is still there, disabled, and its handWhy property holds the
    // reason.
    QCOMPARE(copy->isEnabled(), !address.isEmpty());
    if (address.isEmpty()) {
      QCOMPARE(copy->property("handWhy").toString(), QStringLiteral("this build names no support address to copy"));
    } else {
      copy->click();
      QCOMPARE(QGuiApplication::clipboard()->text(), address);
      QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Address copied"));
    }
    // Its Save System Info asks where; cancelled, it says nothing.
    const QString before = w.voice().infoLineSaid;
    ReportProblemButton(dialog, QStringLiteral("report-problem.save-system-info"))->click();
    QCOMPARE(w.voice().infoLineSaid, before);

    // A second trigger opens a second dialog and does not raise the first.
    entry->trigger();
    QCOMPARE(ReportProblemDialogs(w).size(), 2);
    // Turns null when the dialog is deleted, which tells deleting from mere hiding. Do not touch
    // dialog after this wait.
    QPointer<QDialog> first(dialog);
    ReportProblemButton(dialog, QStringLiteral("report-problem.close"))->click();
    // Waited for, as the deletion need not be done when click() returns.
    QTRY_VERIFY(!first);
    QCOMPARE(ReportProblemDialogs(w).size(), 1);
  }
};

// The family on a window of its own: the file's lines and the save's refusals, without
// the main window behind them.
class SystemInfoFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void TheFifteenLines() {
    SystemInfoFakeWindow window;
    SystemInfoFamily family(window);
    const QString text =
        family.SystemInfoText(QStringLiteral("Kesk 2.1"), QStringLiteral("Platform  linux x86_64\nCPU  Ryzen, 8 cores"));
    QVERIFY(text.endsWith(QStringLiteral("\n\nNo project content and no keys are in this file.\n")));
    // Indexes 0 to 9 are the fixed lines, 10 to 13 a blank, the heading and the two machine lines,
    // 14 and 15 a blank and the closing sentence. The feed at the end adds an empty piece, 17 in
    // all.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 17);  // fifteen lines, the machine's two of them, and the last feed
    QCOMPARE(lines[0], QStringLiteral("Kesk system information"));
    QVERIFY(lines[1].startsWith(QStringLiteral("Written  ")));
    // "Written" and its two spaces are 9 characters, so the rest is the time alone.
    QVERIFY(QDateTime::fromString(lines[1].mid(9), Qt::ISODate).isValid());
    // "Kesk 2.1" loses its first word, as the line's label says it already.
    QCOMPARE(lines[2], QStringLiteral("Kesk engine  2.1"));
    // The build's date and time in the compiler's order: month, day, year, then the time.
    QCOMPARE(lines[3], QStringLiteral("Window build  %1").arg(SystemInfoFamily::BuildStamp()));
    // The pattern wants two digits for the day, so the fifth has to be written 05 and not as a
    // blank and a 5.
    const QRegularExpression stamp(QStringLiteral("^Window build  [A-Z][a-z]{2} \\d{2} \\d{4} \\d{2}:\\d{2}:\\d{2}$"));
    QVERIFY2(stamp.match(lines[3]).hasMatch(), qPrintable(lines[3]));
    QCOMPARE(lines[4], QStringLiteral("Qt  %1").arg(QString::fromLatin1(qVersion())));
    QCOMPARE(lines[5], QStringLiteral("System  %1").arg(QSysInfo::prettyProductName()));
    QCOMPARE(lines[6], QStringLiteral("Kernel  %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()));
    QCOMPARE(lines[7], QStringLiteral("CPU architecture  %1").arg(QSysInfo::currentCpuArchitecture()));
    QCOMPARE(lines[8], QStringLiteral("GPU  not read"));  // no viewport
    // Holds on a screen with a device pixel ratio of 1, which the tests are run on.
    QCOMPARE(lines[9], QStringLiteral("Screen scale  1"));
    QCOMPARE(lines.mid(10, 4), (QStringList{"", "Machine", "Platform  linux x86_64", "CPU  Ryzen, 8 cores"}));
    // An empty version still gets its line, so the lines after it keep their indexes.
    QCOMPARE(family.SystemInfoText(QString(), QString()).split(QLatin1Char('\n')).value(2),
             QStringLiteral("Kesk engine  not read"));
    // Each heading stands over what it heads: the machine under one, the engines under
    // the other.
    const QStringList both = family
                                 .SystemInfoText(QStringLiteral("Kesk engine 0.1.0-standin"),
                                                 QStringLiteral("Platform  linux x86_64\nCPU  c, 2 of 15 cores\nMemory  "
                                                                "23.5 GB\ngmsh  /usr/bin/gmsh  4.8.4"))
                                 .split(QLatin1Char('\n'));
    // The whole "Kesk engine" is cut from the answer here; otherwise the line would say it twice.
    QCOMPARE(both.value(2), QStringLiteral("Kesk engine  0.1.0-standin"));
    // A name that says it is a stand-in is kept whole, never cut to "stand-in engine".
    QCOMPARE(family.SystemInfoText(QStringLiteral("Kesk stand-in engine 0.1.0"), QString()).split(QLatin1Char('\n')).value(2),
             QStringLiteral("Kesk engine  Kesk stand-in engine 0.1.0"));
    // The lines come in as one text and are parted after the memory line: what follows goes under
    // "Engines" after a blank line. The text with two machine lines above had no such heading.
    QCOMPARE(both.mid(10), (QStringList{"", "Machine", "Platform  linux x86_64", "CPU  c, 2 of 15 cores",
                                        "Memory  23.5 GB", "", "Engines", "gmsh  /usr/bin/gmsh  4.8.4", "",
                                        "No project content and no keys are in this file.", ""}));
  }

  void RefusedAndCancelled() {
    QTemporaryDir dir;
    SystemInfoFakeWindow window;
    SystemInfoFamily family(window);
    // With no Documents folder the dialog starts at home.
    const QString home = QDir(dir.path()).filePath(QStringLiteral("h"));
    QVERIFY(QDir().mkpath(home));
    // The fresh home has no Documents folder, so the path offered below has to lie in the home
    // itself.
    KeskTest::Env homeEnv("HOME", home.toUtf8());
    // A cancelled dialog says nothing and runs nothing.
    QStringList asked;
    window.askSave = [&asked](const QString& title, const QString& start, const QString& filter) {
      asked << title << start << filter;
      return QString();
    };
    // An empty path means ask; the calls further down pass one and go on without a question.
    family.SaveSystemInfo(QString());
    QCOMPARE(asked, (QStringList{"Save System Info", QDir(home).filePath("kesk-system-info.txt"),
                                 "Text (*.txt)"}));
    // Even "Reading system info..." is missing, so the chain was never started.
    QVERIFY(window.said.isEmpty());
    QVERIFY(window.refusals.isEmpty());

    // A file that cannot be written is refused, and never said as saved.
    const QString plain = QDir(dir.path()).filePath(QStringLiteral("plain"));
    {
      QFile file(plain);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The parent of this path is a plain file, so opening it fails for any user, also for one whom
    // folder permissions do not stop.
    const QString inside = plain + QStringLiteral("/kesk-system-info.txt");
    family.SaveSystemInfo(inside);
    QCOMPARE(window.said, QStringList{"Reading system info..."});
    // The refusal comes only after the verbs have answered, as the file is written last.
    QTRY_COMPARE(window.refusals.size(), 1);
    QVERIFY2(window.refusals.first().startsWith(QStringLiteral("Saving system info: Could not write the file. ")),
             qPrintable(window.refusals.first()));
    QVERIFY(!QFile::exists(inside));
    // Compared once more after the refusal, to show that no "Saved" line came with it.
    QCOMPARE(window.said, QStringList{"Reading system info..."});

    // A doctor reply the reader refuses still gives a file, with the reason.
    KeskTest::Env doctor("KESK_STANDIN_DOCTOR", "nochecks");
    const QString path = QDir(dir.path()).filePath(QStringLiteral("info.txt"));
    family.SaveSystemInfo(path);
    // The folder is written in full, as it is the parent of the home set above and not inside it.
    // Until the save ends, the last thing said is still the reading line.
    QTRY_COMPARE(window.said.last(), QStringLiteral("Saved info.txt in %1").arg(dir.path()));
    // Still the one refusal from the save before: a refused doctor reply does not make the save
    // fail.
    QCOMPARE(window.refusals.size(), 1);
    QVERIFY(!window.warned);
    // The reason stands under "Engines", where the engine lines would be.
    QVERIFY(SystemInfoFileText(path).contains(
        QStringLiteral("\nEngines\nnot read: Doctor answered without a list of checks\n\nNo project")));
  }
};

// The renderer of the viewport's own context, under Xvfb with Mesa.
class MainWindowSystemInfoGpuTest : public QObject {
  Q_OBJECT

 private slots:
  void GpuLineNamesTheRenderer() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The renderer can be read only once the viewport has its OpenGL context, which comes some
    // time after the window is exposed.
    QTRY_VERIFY(w.viewport->isValid());
    // Index 8 is the GPU line; the two empty arguments change only the engine line above it and
    // what follows the fixed lines.
    const QString line = w.systemInfo().SystemInfoText(QString(), QString()).split(QLatin1Char('\n')).value(8);
    // llvmpipe is Mesa's software renderer, so this holds only where the test draws without a
    // graphics card.
    QVERIFY2(line.startsWith(QStringLiteral("GPU  ")) && line.contains(QStringLiteral("llvmpipe")), qPrintable(line));
  }
};

KESK_TEST(MainWindowSystemInfoTest)
KESK_TEST(SystemInfoFamilyTest)
KESK_GL_TEST(MainWindowSystemInfoGpuTest)
#include "MainWindowSystemInfoTest.moc"
