/*
 * Tests the page that asks the engine's doctor which programs are installed and turns the answer
 * into rows. Turning to the page starts the first ask in a child process; doctorAsks counts the
 * asks and doctorDone tells when one has ended. The KESK_STANDIN_ variables shape the answer and
 * must be set before the ask they are meant for, since a process takes its environment when it
 * starts. Paths and limits go through the shared Preferences, which init resets along with the
 * static waiting time.
 */
#include "KeskTest.h"

#include "common/Preferences.h"
#include "settings/PreferencesWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The Simulation page against the real stand-in engine's doctor.

namespace {

// Returns null when no widget of that type has the id, which some tests use to prove that a
// program has no controls. Look controls up again after a new answer, because the rows are made
// from it.
template <typename T>
T* SimulationControl(QWidget& window, const QString& id) {
  for (T* control : window.findChildren<T*>())
    if (KeskTest::HandIdOf(control) == id) return control;
  return nullptr;
}

// The page publishes its form as a property holding a QObject pointer, hence the cast back to a
// form layout.
QFormLayout* SimulationForm(PreferencesWindow& window) {
  return qobject_cast<QFormLayout*>(window.simulationPage->property("engineForm").value<QObject*>());
}

// The form's rows as text: a label and its field's first text, or a full-width line.
QStringList SimulationRows(PreferencesWindow& window) {
  QStringList rows;
  QFormLayout* form = SimulationForm(window);
  for (int row = 0; row < form->rowCount(); ++row) {
    QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
    // A form row is either full width or has a label, and the "| " prefix keeps the two apart in
    // the result. A labelled row adds only its label's text, and a row with neither adds nothing.
    QLayoutItem* spanning = form->itemAt(row, QFormLayout::SpanningRole);
    if (spanning && spanning->widget())
      rows << QStringLiteral("| ") + qobject_cast<QLabel*>(spanning->widget())->text();
    else if (label && label->widget())
      rows << qobject_cast<QLabel*>(label->widget())->text();
  }
  return rows;
}

QString SimulationStatus(PreferencesWindow& window) {
  return window.doctorStatus ? window.doctorStatus->text() : QString();
}

// The note under a program's row, found from its path field.
QLabel* SimulationNote(PreferencesWindow& window, const QString& key) {
  QFormLayout* form = SimulationForm(window);
  auto* path = SimulationControl<QLineEdit>(window, QStringLiteral("preferences.engines.%1.path").arg(key));
  if (!path) return nullptr;
  // The path field is one part of a composite field, so the form knows the position of its parent,
  // not its own. The note is the full-width line directly below that row.
  int row = -1;
  QFormLayout::ItemRole role;
  form->getWidgetPosition(path->parentWidget(), &row, &role);
  return qobject_cast<QLabel*>(form->itemAt(row + 1, QFormLayout::SpanningRole)->widget());
}

// The smallest report that is accepted. The list of checks may be empty but has to be there, and
// since the program has no path it counts as not installed.
QByteArray SimulationReport(const QString& name, const QString& variable) {
  return QStringLiteral(R"({"checks":[],"machine":{"engines":[{"name":"%1","envVar":"%2","carries":"meshing"}]}})")
      .arg(name, variable)
      .toUtf8();
}

// Makes a script that runs and exits with 0 without printing anything, so the doctor can find it
// but learns no version. An empty result means the folder or the file could not be made.
QString SimulationProgram(const QString& path) {
  QFile file(path);
  if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly)) return QString();
  file.write("#!/bin/sh\nexit 0\n");
  file.close();
  // A newly written file is not executable, and without this permission it would not be found as a
  // program.
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// Emits the signal by hand, because changing the text from code does not count as finished
// editing.
void SimulationType(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->editingFinished();
}

// Opens the window on the Simulation page and waits for the doctor's first answer.
void SimulationShown(PreferencesWindow& window) {
  window.ShowPage(QStringLiteral("simulation"));
  QTRY_VERIFY(window.doctorDone);
}

// True once no process is left under the page, which means that every ask has ended, including one
// whose answer was dropped.
bool SimulationChildrenGone(PreferencesWindow& window) {
  return !window.simulationPage || window.simulationPage->findChildren<QProcess*>().isEmpty();
}

}  // namespace

class PreferencesWindowSimulationTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Preferences::The()->ResetAll();
    // The wait is static, and one test shortens it to 50 ms, so it is set back to 150 s before
    // each test.
    PreferencesWindow::SetDoctorWaitMs(150000);
  }

  void aReportOfOneProgramStandsAboveTheTimeLimit() {
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", SimulationReport("gmsh", "KESK_GMSH"));
    PreferencesWindow window(nullptr);
    // Building the window asks nothing, although the status already reads "Checking..."; the ask
    // starts when the page is turned to.
    QCOMPARE(window.doctorAsks, 0);
    QCOMPARE(SimulationStatus(window), QStringLiteral("Checking..."));
    SimulationShown(window);
    // The report names no path, so none of the one program is installed, and the noun is singular
    // for a count of 1.
    QCOMPARE(SimulationStatus(window), QStringLiteral("Installed: 0 of 1 program"));
    // The program's rows go in above the limit. The default limit of 900 s is longer than the
    // engine's 300 + 300 = 600 s, which decides how the sentence under it ends.
    QCOMPARE(SimulationRows(window),
             (QStringList{"gmsh", "| Not installed. Needed for meshing.", "Solver time limit",
                          "| This window stops a study after 900 s. The engine itself stops meshing at 300 s and solving at 300 s: "
                          "one solve ends within 600 s, and only a convergence series of several meshes runs long "
                          "enough to meet this limit.", "Programs"}));
    QCOMPARE(SimulationControl<QComboBox>(window, "preferences.engines.gmsh.how")->currentText(), QStringLiteral("Auto"));
    // With Auto there is no path to type, so the field is disabled until Path is chosen.
    QVERIFY(!SimulationControl<QLineEdit>(window, "preferences.engines.gmsh.path")->isEnabled());
    // The page that has an answer does not ask again by being turned to.
    window.ShowPage(QStringLiteral("units"));
    window.ShowPage(QStringLiteral("simulation"));
    QCOMPARE(window.doctorAsks, 1);
  }

  // The count above the rows and each row's note read the same fact: a program is
  // installed when the doctor names where it is, not when it merely has a row.
  void theCountSaysWhatTheRowsSay() {
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    // The three programs cover a path that is given, one that is empty and one that is absent.
    // Only the first counts as installed, which makes 1 of 3.
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT",
                      R"({"checks":[],"machine":{"engines":[)"
                      R"({"name":"gmsh","envVar":"KESK_GMSH","carries":"meshing","path":"/opt/gmsh/bin/gmsh"},)"
                      R"({"name":"Blender","envVar":"KESK_BLENDER","carries":"renders","path":""},)"
                      R"({"name":"CalculiX","envVar":"KESK_CCX","carries":"solves"}]}})");
    PreferencesWindow window(nullptr);
    SimulationShown(window);
    QCOMPARE(SimulationStatus(window), QStringLiteral("Installed: 1 of 3 programs"));
    // Each program takes two rows, its name and its note, so the first six rows cover all three.
    QCOMPARE(SimulationRows(window).mid(0, 6),
             (QStringList{"gmsh", "| Installed", "Blender", "| Not installed. Needed for renders.", "CalculiX",
                          "| Not installed. Needed for solves."}));
  }

  void theStatusSaysWhyThereAreNoRows_data() {
    QTest::addColumn<QByteArray>("switchName");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("status");
    // Three ways to end without rows: a valid report with no programs, a report refused for
    // lacking its checks, and output that is not JSON. The last two start with "No answer: ", and
    // the raw output is quoted when there is nothing better to say.
    QTest::newRow("no programs") << QByteArray("KESK_STANDIN_DOCTOR") << QByteArray("noprograms")
                                 << "No solvers reported.";
    QTest::newRow("refused report") << QByteArray("KESK_STANDIN_DOCTOR") << QByteArray("nochecks")
                                    << "No answer: Doctor answered without a list of checks";
    QTest::newRow("not json") << QByteArray("KESK_STANDIN_RUN_STDOUT") << QByteArray("hello") << "No answer: hello";
  }
  void theStatusSaysWhyThereAreNoRows() {
    QFETCH(QByteArray, switchName);
    QFETCH(QByteArray, value);
    QFETCH(QString, status);
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    // The data row chooses which variable to set, so each case changes one thing about the answer.
    KeskTest::Env chosen(switchName.constData(), value);
    PreferencesWindow window(nullptr);
    SimulationShown(window);
    QCOMPARE(SimulationStatus(window), status);
    // With no program rows above it, the time limit is the first row of the form.
    QCOMPARE(SimulationRows(window).first(), QStringLiteral("Solver time limit"));
  }

  // The rows are the programs the stand-in drives, each with what the doctor found of
  // it; a program the engine finds by a variable of its own has the controls to set it.
  void theStandInsProgramsHaveTheirHandIds() {
    // Makes the report include a Blender with a known version, so its row does not depend on what
    // the machine has installed.
    KeskTest::Env blender("KESK_STANDIN_BLENDER", "standin");
    PreferencesWindow window(nullptr);
    SimulationShown(window);
    QVERIFY2(SimulationStatus(window).startsWith("Installed: "), qPrintable(SimulationStatus(window)));
    for (const char* id : {"preferences.engines.blender.how", "preferences.engines.blender.path",
                           "preferences.engines.blender.browse", "preferences.engines.ffmpeg.how"})
      QVERIFY2(SimulationControl<QWidget>(window, id), id);
    QCOMPARE(SimulationRows(window).mid(0, 2), (QStringList{"Blender", "| Installed: 4.2.0 (stand-in)"}));
    // The tools of the studies follow, found where the system finds them, and no program
    // the stand-in does not drive has a row.
    const QStringList rows = SimulationRows(window);
    QVERIFY(rows.contains("gmsh"));
    QVERIFY(rows.contains("CalculiX"));
    QVERIFY(!rows.contains("FreeCAD"));
    QVERIFY(!rows.contains("physics Python"));
    // The kernel the engine loads is said to be loaded, never named by its library's file.
    bool loaded = false;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
      QVERIFY2(!label->text().contains(".so"), qPrintable(label->text()));
      loaded = loaded || label->text() == QLatin1String("Loaded by the engine");
    }
    // Whether the kernel is reported depends on the engine in use, so the test asks only that the
    // text and the row appear together or not at all.
    QCOMPARE(loaded, rows.contains("Open CASCADE"));
    // An id with nothing between its dots would mean that path controls were made for a program
    // without a key.
    QVERIFY(!SimulationControl<QWidget>(window, "preferences.engines..how"));
    // Whether gmsh is installed depends on the machine, so the same search of PATH is made here
    // and decides which note to expect.
    const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
    const QString gmshNote = rows.value(rows.indexOf("gmsh") + 1);
    QVERIFY2(gmsh.isEmpty() ? gmshNote.startsWith("| Not installed.") : gmshNote.startsWith("| Installed: gmsh "),
             qPrintable(gmshNote));
  }

  void aPathUnderTheHomeIsShownWithATildeAndStoredWhole() {
    // The program has to lie below the home folder, so that its path can be typed and shown with a
    // tilde.
    const QString program = SimulationProgram(QDir::home().filePath(QStringLiteral("bin/blender")));
    QVERIFY(!program.isEmpty());
    // No Blender where the system looks, so that Auto finds none.
    QTemporaryDir nowhere;
    KeskTest::Env path("PATH", nowhere.path().toUtf8());
    PreferencesWindow window(nullptr);
    SimulationShown(window);
    QCOMPARE(SimulationNote(window, "blender")->text(), QStringLiteral("Not installed. Needed for kesk render and kesk mesh."));
    auto* how = SimulationControl<QComboBox>(window, "preferences.engines.blender.how");
    // Path with nothing typed stores nothing and asks nothing.
    how->setCurrentIndex(1);
    QVERIFY(!Preferences::The()->Store().contains("engines/KESK_BLENDER"));
    // Still 1, the ask made when the page was first shown.
    QCOMPARE(window.doctorAsks, 1);
    // The spaces are trimmed and the tilde is replaced by the home folder before storing, so the
    // engine receives a full path.
    SimulationType(SimulationControl<QLineEdit>(window, "preferences.engines.blender.path"), " ~/bin/blender ");
    QCOMPARE(Preferences::The()->EnginePath("KESK_BLENDER"), program);
    // Storing the path starts a second ask at once, so the count rises before any answer has come.
    QCOMPARE(window.doctorAsks, 2);
    QTRY_VERIFY(window.doctorDone);
    // The engine's next answer finds the program the page named; it said no version.
    QCOMPARE(SimulationNote(window, "blender")->text(), QStringLiteral("Installed"));
    QCOMPARE(SimulationNote(window, "blender")->toolTip(), QStringLiteral("~/bin/blender"));
    QCOMPARE(SimulationControl<QLineEdit>(window, "preferences.engines.blender.path")->text(), QStringLiteral("~/bin/blender"));
    QCOMPARE(SimulationControl<QComboBox>(window, "preferences.engines.blender.how")->currentText(), QStringLiteral("Path"));

    // Auto clears the path and asks again.
    SimulationControl<QComboBox>(window, "preferences.engines.blender.how")->setCurrentIndex(0);
    // Choosing Auto removes the key altogether. The script still exists, but PATH leads to an
    // empty folder, so the next answer does not find it.
    QVERIFY(!Preferences::The()->Store().contains("engines/KESK_BLENDER"));
    QCOMPARE(window.doctorAsks, 3);
    QTRY_VERIFY(window.doctorDone);
    QCOMPARE(SimulationNote(window, "blender")->text(), QStringLiteral("Not installed. Needed for kesk render and kesk mesh."));
  }

  void aRelativePathIsRefusedUnderItsProgram() {
    PreferencesWindow window(nullptr);
    SimulationShown(window);
    // Path is chosen first, because the field takes no input while the program is on Auto.
    SimulationControl<QComboBox>(window, "preferences.engines.blender.how")->setCurrentIndex(1);
    SimulationType(SimulationControl<QLineEdit>(window, "preferences.engines.blender.path"), "bin/blender");
    QCOMPARE(SimulationNote(window, "blender")->text(),
             QStringLiteral("Not set: the path has to be absolute, because the engine runs in the project's folder, not "
                            "this one"));
    QVERIFY(!Preferences::The()->Store().contains("engines/KESK_BLENDER"));
    // A refused path changes nothing the engine would see, so no new ask is made and the count
    // stays at 1.
    QCOMPARE(window.doctorAsks, 1);
  }

  // The line under the limit says which limit ends a study first, the window's or the
  // engine's fixed 300 s for meshing and 300 s for solving, and follows the box at once.
  void theLimitsLineSaysWhichLimitEndsAStudyFirst_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("said");
    const QString engine = QStringLiteral(
        "The engine itself stops meshing at 300 s and solving at 300 s: one solve ends within 600 s");
    // The engine's two limits add up to 300 + 300 = 600 s, and that is where the sentence changes.
    // At 120 and 599 the window stops a long solve first; from 600 on a single solve ends by
    // itself before the window's limit.
    QTest::newRow("shorter than meshing") << 120
                                          << "This window stops a study after 120 s. " + engine +
                                                 "; at 120 s this window ends a long solve first.";
    QTest::newRow("just short of the engine's two") << 599
                                                     << "This window stops a study after 599 s. " + engine +
                                                            "; at 599 s this window ends a long solve first.";
    // 600 is the first value with the other ending, so together with 599 above it pins the
    // comparison on both sides.
    for (int seconds : {600, 7200})
      QTest::newRow(qPrintable(QString::number(seconds)))
          << seconds
          << QStringLiteral("This window stops a study after %1 s. ").arg(seconds) + engine +
                 ", and only a convergence series of several meshes runs long enough to meet this limit.";
  }
  void theLimitsLineSaysWhichLimitEndsAStudyFirst() {
    QFETCH(int, seconds);
    QFETCH(QString, said);
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", SimulationReport("gmsh", "KESK_GMSH"));
    PreferencesWindow window(nullptr);
    SimulationShown(window);
    SimulationControl<QSpinBox>(window, "preferences.engines.solver-time-limit")->setValue(seconds);
    QCOMPARE(Preferences::The()->SolverTimeLimitSeconds(), seconds);
    const QStringList rows = SimulationRows(window);
    // The row is found by its label, because the number of program rows above it depends on the
    // report. The sentence is the row right after it.
    const qsizetype at = rows.indexOf(QStringLiteral("Solver time limit"));
    QVERIFY2(at >= 0 && at + 1 < rows.size(), qPrintable(rows.join(u'|')));
    QCOMPARE(rows.at(at + 1), QStringLiteral("| ") + said);
    // A window opened on a stored limit says the same.
    PreferencesWindow next(nullptr);
    SimulationShown(next);
    QVERIFY(SimulationRows(next).contains(QStringLiteral("| ") + said));
  }

  void resetRemovesEveryPathAndTheLimitAndAsksAgain() {
    const QString program = SimulationProgram(QDir::home().filePath(QStringLiteral("bin/blender")));
    QString refused;
    // The path is stored before the window is built, so the page has to open with Path chosen.
    QVERIFY(Preferences::The()->SetEnginePath("KESK_BLENDER", program, refused));
    PreferencesWindow window(nullptr);
    SimulationShown(window);
    QCOMPARE(SimulationControl<QComboBox>(window, "preferences.engines.blender.how")->currentText(), QStringLiteral("Path"));
    // The limit is not in the store until it is changed; until then the default applies.
    QVERIFY(!Preferences::The()->Store().contains("engines/solverTimeLimit"));
    SimulationControl<QSpinBox>(window, "preferences.engines.solver-time-limit")->setValue(120);
    QCOMPARE(Preferences::The()->SolverTimeLimitSeconds(), 120);
    SimulationControl<QPushButton>(window, "preferences.engines.reset")->click();
    QVERIFY(!Preferences::The()->Store().contains("engines/KESK_BLENDER"));
    QVERIFY(!Preferences::The()->Store().contains("engines/solverTimeLimit"));
    // With the key removed the box shows the default of 900 again.
    QCOMPARE(SimulationControl<QSpinBox>(window, "preferences.engines.solver-time-limit")->value(), 900);
    // The removed path can change what the engine finds, so the reset asks a second time.
    QCOMPARE(window.doctorAsks, 2);
    QTRY_VERIFY(window.doctorDone);
    QCOMPARE(SimulationControl<QComboBox>(window, "preferences.engines.blender.how")->currentText(), QStringLiteral("Auto"));
  }

  void anAnswerToARebuiltPageChangesNothing() {
    // The doctor's answers wait at the gate, which stays shut: the checks below are made
    // while both asks go, and the window, gone, stops them.
    const KeskTest::RunGate gate("doctor-gate");
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    KeskTest::Env held("KESK_STANDIN_RUN_HOLD", gate.Name());
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", SimulationReport("gmsh", "KESK_GMSH"));
    // Constructed after the gate and the variables, so it is destroyed before them, while the gate
    // is still shut.
    PreferencesWindow window(nullptr);
    window.ShowPage(QStringLiteral("simulation"));
    // A QPointer turns null when its widget is deleted, which lets the test see the old page go
    // without touching it.
    QPointer<QWidget> old = window.simulationPage;
    window.ShowPage(QStringLiteral("units"));
    // The first ask is still waiting at this point, so its answer belongs to a page that is about
    // to be replaced.
    window.Rebuild(QStringLiteral("engines"));
    QVERIFY(window.simulationPage != old);
    // The new page is there at once, but the old one may live until the event loop has run, so its
    // end is waited for.
    QTRY_VERIFY(!old);
    QCoreApplication::processEvents();
    QCOMPARE(SimulationStatus(window), QStringLiteral("Checking..."));
    QCOMPARE(SimulationRows(window).first(), QStringLiteral("Solver time limit"));
    // The end of the old page must not mark the new one as answered; its own ask is still waiting.
    QVERIFY(!window.doctorDone);
  }

  // Asks may overlap; an answer to an earlier ask, coming last, would bring back the
  // engine's view from before the latest change.
  void theEarlierOfTwoOverlappingAnswersIsDropped() {
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    PreferencesWindow window(nullptr);
    window.ShowPage(QStringLiteral("simulation"));
    QTRY_VERIFY(window.doctorDone);
    {
      // The scope limits the delay and this report to the first ask. Its process starts with them,
      // while the second one starts without the delay and so answers first.
      KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "800");
      KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", SimulationReport("Before", "KESK_BEFORE"));
      window.AskDoctor();
    }
    {
      KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", SimulationReport("After", "KESK_AFTER"));
      window.AskDoctor();
    }
    QTRY_VERIFY(SimulationControl<QWidget>(window, "preferences.engines.after.how"));
    // The late process has to end before the check below means anything; checked any sooner, the
    // old rows would be missing simply because their answer had not come yet.
    QTRY_VERIFY(SimulationChildrenGone(window));
    // Lets anything still queued from the finished process run before the rows are read.
    QCoreApplication::processEvents();
    QVERIFY(!SimulationControl<QWidget>(window, "preferences.engines.before.how"));
    QCOMPARE(SimulationRows(window).first(), QStringLiteral("After"));
  }

  void theWaitEndsWithItsSentence() {
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "20000");
    // The answer would take 20 s and the wait is 50 ms, so the wait ends first. It is set before
    // the page is shown, because that starts the ask.
    PreferencesWindow::SetDoctorWaitMs(50);
    PreferencesWindow window(nullptr);
    window.ShowPage(QStringLiteral("simulation"));
    // The sentence says 150 s although the wait here was 50 ms, as its figure does not follow
    // SetDoctorWaitMs.
    QTRY_COMPARE(SimulationStatus(window), QStringLiteral("No answer in 150 s. Click Check Again."));
    // An ask that ran out of time counts as done, just as an answered one does.
    QVERIFY(window.doctorDone);
    // The sentence names the button beside it.
    QPushButton* again = SimulationControl<QPushButton>(window, "preferences.engines.ask-again");
    QVERIFY(again);
    // Compares with the button's own text, so renaming the button without changing the sentence
    // fails here.
    QVERIFY(SimulationStatus(window).endsWith(QStringLiteral("Click %1.").arg(again->text())));
  }
};

KESK_TEST(PreferencesWindowSimulationTest)
#include "PreferencesWindowSimulationTest.moc"
