#include "KeskTest.h"
#include "UnitsBack.h"

#include "StudiesTestKit.h"
#include "common/Figures.h"
#include "commands/Feedback.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QMap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// The panel with its part measured, a fixed and a loaded face taken and a force set:
// what a solve needs.
bool SolveReady(StudyPanel& panel, const QString& part) {
  panel.SetSubject(part, QString());
  if (!QTest::qWaitFor([&panel] { return !panel.ReadingSubject(); }, 20000) || !panel.Measured()) return false;
  QString reason;
  return panel.TakeFace("restraint", "face:1", "Face1", {0, 0, 0}, reason) &&
         panel.TakeFace("load", "face:2", "Face2", {10, 5, 5}, reason) &&
         panel.SetControl("StudyCase1Fz", "-300", reason) && panel.SetControl("StudyYoungs", "210000", reason);
}

bool SolveSettles(StudyPanel& panel, int timeoutMs = 20000) {
  return QTest::qWaitFor([&panel] { return panel.OutcomeNow() != StudyPanel::Running; }, timeoutMs);
}

QLabel* SolveLine(const StudyPanel& panel, const char* id) {
  return StudiesKit::ByHand<QLabel>(panel, QString::fromLatin1(id));
}

// The stress runs the stand-in logged (KESK_STANDIN_STUDY_LOG), one line each.
QStringList SolveRunsLogged(const QString& log) {
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A process that is gone, or a zombie nobody reaps any more.
bool SolveProcessGone(qint64 pid) {
  if (::kill(pid_t(pid), 0) != 0) return true;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  return close > 0 && line.mid(close + 2, 1) == "Z";
}

// The parent of a process, read from its stat line; 0 when it is gone.
qint64 SolveParentOf(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0) return 0;
  const QList<QByteArray> fields = line.mid(close + 2).split(' ');
  return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// A stress record the reader takes, solved, with natural modes and no load.
QByteArray SolveModalRecord() {
  const QJsonObject record{
      {"name", "plate"},
      {"engine", "kesk stress (stand-in)"},
      {"of", QJsonObject{{"path", "plate.step"}}},
      {"materials", QJsonArray{QJsonObject{{"material", QJsonObject{{"youngsModulusMPa", 210000}, {"poissonsRatio", 0.3}}},
                                           {"vonMisesMaxMPa", 0},
                                           {"vonMisesMeanMPa", 0}}}},
      {"mesh", QJsonObject{{"sizeMm", 4}}},
      {"solved", true},
      {"displacement", QJsonObject{}},
      {"stress", QJsonObject{{"vonMisesMaxMPa", 0}}},
      {"cases", QJsonArray{QJsonObject{{"name", "modes"}, {"stress", QJsonObject{{"vonMisesMaxMPa", 0}}}}}},
      {"modal", QJsonObject{{"frequenciesHz", QJsonArray{0.01, 0.02, 812.5, 1500}},
                            {"rigidModes", 2},
                            {"rigidBelowHz", 1},
                            {"massKg", 0.0079},
                            {"restraint", "free"}}},
      {"mismatches", QJsonArray()}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// The controls of the set-up area that stand whole in its view, each with where its top
// stands in the view.
QMap<QString, int> SolveSetUpInView(const QScrollArea& area) {
  // Where a person sees it: in the area's view and in the window's, whatever scrolls.
  QMap<QString, int> shown;
  const QWidget* view = area.viewport();
  const QWidget* window = view->window();
  const QScrollArea* dock = qobject_cast<const QScrollArea*>(window);
  const QWidget* seen = dock ? dock->viewport() : window;
  for (const QWidget* control : area.widget()->findChildren<QWidget*>()) {
    const QString id = control->property("handId").toString();
    if (id.isEmpty() || !control->isVisible()) continue;
    const int top = control->mapTo(view, QPoint(0, 0)).y();
    const int onScreen = control->mapTo(seen, QPoint(0, 0)).y();
    if (top >= 0 && top + control->height() <= view->height() && onScreen >= 0 &&
        onScreen + control->height() <= seen->height())
      shown.insert(id, onScreen);
  }
  return shown;
}

// What of before is no longer where it stood, in a sentence; empty when all of it is.
QString SolveSetUpMoved(const QMap<QString, int>& before, const QMap<QString, int>& now) {
  QStringList moved;
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    if (now.value(it.key(), -1) != it.value())
      moved << QStringLiteral("%1 from %2 to %3").arg(it.key()).arg(it.value()).arg(now.value(it.key(), -1));
  return moved.join(QStringLiteral(", "));
}

}  // namespace

// The stress solve against the stand-in engine: every way it ends, with its sentence,
// colour and clock; stopping it and the time limit; Run Locally; the stage; the
// project root; and the convergence check after a quick solve or on the button.
class StudyPanelSolveTest : public QObject {
  Q_OBJECT

 private slots:
  // These tests pin the placeholder study's own figures and sentences, so the stand-in
  // answers with it in place of meshing and solving with gmsh and CalculiX.
  void initTestCase() { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); }
  void cleanupTestCase() { qunsetenv("KESK_STANDIN_STUDY_SOLVER"); }
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void everyEnding_data() {
    QTest::addColumn<QString>("answer");  // KESK_STANDIN_STUDY_ANSWER
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("door");
    // The outcome line under Solve reads each reason as a sentence of its own, and the
    // line over it says what the solve left: nothing once solved, else that it gave no
    // result, never "Ready to solve" over a failure.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("state");
    const QString grey = "#8a8f98";
    const QString none = "Last solve gave no result; Solve tries again";
    QTest::newRow("solved") << QString() << int(StudyPanel::Solved) << "Solved in 20.4 s. 1 note in Results, under Kesk Notes." << "#c0c0c0"
                            << false << "Solved in 20.4 s. 1 note in Results, under Kesk Notes." << "";
    QTest::newRow("not solved") << "unsolved" << int(StudyPanel::Failed)
                                << "Solve failed: the load found no nodes on the faces it names."
                                << "#ef3535" << false << "Solve failed: the load found no nodes on the faces it names."
                                << none;
    QTest::newRow("empty output") << "empty" << int(StudyPanel::Refused)
                                  << "the engine refused after 20 s, wrote no record and said nothing at all" << grey
                                  << false << "The engine refused after 20 s, wrote no record and said nothing at all."
                                  << none;
    QTest::newRow("standard error only") << "stderr" << int(StudyPanel::Refused)
                                         << "CalculiX stopped: the stiffness matrix is singular" << grey << false
                                         << "CalculiX stopped: the stiffness matrix is singular." << none;
    QTest::newRow("the compute host refused")
        << "compute-host" << int(StudyPanel::Refused) << "the Compute Host solver-2 refused the study: its queue is full"
        << grey << true << "The Compute Host solver-2 refused the study: its queue is full." << none;
    QTest::newRow("an array") << "array" << int(StudyPanel::Unreadable)
                              << "the stress solve stopped with code 0 and answered with something that is not JSON: "
                                 "no error occurred. Nothing on this screen is a measurement"
                              << grey << false
                              << "The stress solve stopped with code 0 and answered with something that is not JSON: "
                                 "no error occurred. Nothing on this screen is a measurement."
                              << none;
    QTest::newRow("not JSON") << "not-json" << int(StudyPanel::Unreadable)
                              << "the stress solve stopped with code 0 and answered with something that is not JSON: "
                                 "illegal value. Nothing on this screen is a measurement"
                              << grey << false
                              << "The stress solve stopped with code 0 and answered with something that is not JSON: "
                                 "illegal value. Nothing on this screen is a measurement."
                              << none;
    QTest::newRow("not a stress record")
        << "unreadable" << int(StudyPanel::Unreadable)
        << "the stress solve stopped with code 0 and answered with a record this window could not read: the study "
           "record carries no part it was a study of, so nothing on this page would be a measurement"
        << grey << false
        << "The stress solve stopped with code 0 and answered with a record this window could not read: the study "
           "record carries no part it was a study of, so nothing on this page would be a measurement."
        << none;
  }

  void everyEnding() {
    QFETCH(QString, answer);
    QFETCH(int, outcome);
    QFETCH(QString, said);
    QFETCH(QString, colour);
    QFETCH(bool, door);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    // Not quick: the answer settles as it is.
    panel.ReadElapsedWith([] { return qint64(20400); });
    KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", answer.toUtf8());
    QSignalSpy settled(&panel, &StudyPanel::Settled);
    QString why;
    QVERIFY2(panel.Start(why), qPrintable(why));
    QVERIFY(SolveSettles(panel));
    QCOMPARE(panel.OutcomeNow(), outcome);
    QCOMPARE(panel.OutcomeText(), said);
    QCOMPARE(settled.count(), 2);
    QVERIFY2(SolveLine(panel, "study.outcome")->styleSheet().contains(colour),
             qPrintable(SolveLine(panel, "study.outcome")->styleSheet()));
    QCOMPARE(SolveLine(panel, "study.elapsed")->text(),
             QStringLiteral("%1 after 20 s").arg(outcome == StudyPanel::Solved || outcome == StudyPanel::Failed
                                                    ? "finished"
                                                    : "stopped"));
    QVERIFY(SolveLine(panel, "study.elapsed")->isHidden());
    QVERIFY(SolveLine(panel, "study.progress")->isHidden());
    QCOMPARE(!StudiesKit::ByHand<QPushButton>(panel, "study.run-here")->isHidden(), door);
    QCOMPARE(panel.LastSettlement().notes, outcome == StudyPanel::Solved ? 1 : outcome == StudyPanel::Failed ? 3 : 0);
    QVERIFY(panel.Stage().isEmpty());
    QTEST(SolveLine(panel, "study.outcome")->text(), "line");
    QTEST(SolveLine(panel, "study.cannot")->text(), "state");
  }

  // An engine that dies during a solve, after its first lines: one killed from outside
  // the window is said as stopped by that signal, one that crashed as crashed; either
  // names the study as the person knows it, and its lines are messages, not a refusal.
  void anEngineThatDiesDuringASolve_data() {
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("said");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("killed") << QByteArray("kill") << int(StudyPanel::Stopped)
                            << "Stress Study stopped from outside Kesk by a signal (SIGKILL) after 20.4 s; no result, "
                               "what the engine had said is below (2 lines)"
                            << qint64(20400);
    // Half a second is not "after 0 s".
    QTest::newRow("killed at once") << QByteArray("kill") << int(StudyPanel::Stopped)
                                    << "Stress Study stopped from outside Kesk by a signal (SIGKILL) within a second; "
                                       "no result, what the engine had said is below (2 lines)"
                                    << qint64(480);
    QTest::newRow("crashed") << QByteArray("abort") << int(StudyPanel::Stopped)
                             << "Stress Study stopped after 20.4 s: the engine crashed (SIGABRT); no result, what the "
                                "engine had said is below (2 lines)"
                             << qint64(20400);
  }
  void anEngineThatDiesDuringASolve() {
    QFETCH(QByteArray, how);
    QFETCH(qint64, ms);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    panel.ReadElapsedWith([ms] { return ms; });
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad stress");
    KeskTest::Env lines("KESK_STANDIN_RUN_STDERR", "meshing the part\\n1200 nodes in the mesh\\n");
    KeskTest::Env dies("KESK_STANDIN_RUN_CRASH", how);
    QString why;
    QVERIFY2(panel.Start(why), qPrintable(why));
    QVERIFY(SolveSettles(panel));
    QTEST(panel.OutcomeNow(), "outcome");
    QTEST(panel.OutcomeText(), "said");
    QCOMPARE(panel.LastSettlement().engineLines, (QStringList{"meshing the part", "1200 nodes in the mesh"}));
    // The line over the outcome says the solve was stopped, never that the study is
    // ready as if nothing had happened, until the next solve starts.
    QLabel* state = SolveLine(panel, "study.cannot");
    QVERIFY(state);
    QCOMPARE(state->text(), QStringLiteral("Last solve stopped; Solve starts it again"));
    QVERIFY2(panel.Start(why), qPrintable(why));
    QCOMPARE(state->text(), QString());
    QVERIFY(SolveSettles(panel));
    QCOMPARE(state->text(), QStringLiteral("Last solve stopped; Solve starts it again"));
  }

  // The engine killed by someone outside the window halfway through a real solve: the
  // study says it was stopped by that signal and keeps what the engine had said as its
  // messages.
  void killedFromOutsideDuringASolve() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "slow");
      QString why;
      QVERIFY2(panel.Start(why), qPrintable(why));
    }
    // The engine notes the grandchild it starts, then says its first line.
    const QString noted = folder.filePath("plate.grandchild");
    QTRY_VERIFY_WITH_TIMEOUT(QFile(noted).size() > 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(panel.LinesSaid(), QStringList{"Meshing"}, 60000);
    QFile file(noted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 grandchild = file.readAll().trimmed().toLongLong();
    QVERIFY(grandchild > 1);
    const auto reap = qScopeGuard([grandchild] { ::kill(pid_t(grandchild), SIGKILL); });
    const qint64 engine = SolveParentOf(grandchild);
    QVERIFY(engine > 1);
    QCOMPARE(::kill(pid_t(engine), SIGKILL), 0);
    QVERIFY(SolveSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Stopped));
    QVERIFY2(QRegularExpression("^Stress Study stopped from outside Kesk by a signal \\(SIGKILL\\) (after [0-9.]+ s|within a "
                                "second); no "
                                "result, what the engine had said is below \\(1 line\\)$")
                 .match(panel.OutcomeText())
                 .hasMatch(),
             qPrintable(panel.OutcomeText()));
    QCOMPARE(panel.LastSettlement().engineLines.size(), 1);
  }

  // An engine killed from outside during a solve takes the tool it started with it,
  // whichever tool it was running: none goes on meshing or solving for nobody. The tool
  // here is one that would outlive the test, standing in for the real one on the PATH.
  void aToolGoesWithItsKilledEngine_data() {
    QTest::addColumn<QString>("tool");
    QTest::newRow("mesher") << "gmsh";
    QTest::newRow("solver") << "ccx";
  }
  void aToolGoesWithItsKilledEngine() {
    QFETCH(QString, tool);
    qputenv("KESK_STANDIN_STUDY_SOLVER", "gmsh and ccx");
    const auto placeholderAgain = qScopeGuard([] { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); });
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    QVERIFY(QDir(folder.path()).mkdir("bin"));
    const QString noted = folder.filePath(tool + ".pid");
    QFile script(folder.filePath("bin/" + tool));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 600\n").arg(noted).toUtf8());
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    KeskTest::Env path("PATH", (folder.filePath("bin") + ":" + qEnvironmentVariable("PATH")).toUtf8());
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    QString why;
    QVERIFY2(panel.Start(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(QFile(noted).size() > 0, 60000);
    QFile file(noted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 child = file.readAll().trimmed().toLongLong();
    QVERIFY(child > 1);
    const auto noneLeft = qScopeGuard([child] { ::kill(pid_t(child), SIGKILL); });
    // Its parent is the engine, killed as a person kills it from a terminal.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
    QVERIFY(stat.open(QIODevice::ReadOnly));
    const QByteArray line = stat.readAll();
    const qint64 engine = line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
    QVERIFY(engine > 1);
    QVERIFY(::kill(pid_t(engine), SIGKILL) == 0);
    QVERIFY(SolveSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Stopped));
    QTRY_VERIFY_WITH_TIMEOUT(SolveProcessGone(child), 60000);
  }

  // No engine beside the window: the solve never runs and says why.
  void noEngine() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    Engine::Internal::SetProgramFolder(folder.path());
    QString why;
    QVERIFY(panel.Start(why));
    QVERIFY(SolveSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Refused));
    QCOMPARE(panel.OutcomeText(),
             QString("the Kesk command line is not beside this window. Nothing was run, so "
                     "there is no answer here"));
  }

  // Stop kills the engine's whole process group: its grandchild too. The clock counts
  // up while it runs and says how long it ran once stopped.
  void stoppedWithItsGrandchild() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    QSignalSpy stages(&panel, &StudyPanel::StageChanged);
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "slow");
      QString why;
      QVERIFY2(panel.Start(why), qPrintable(why));
    }
    QCOMPARE(SolveLine(panel, "study.elapsed")->text(), QString("Elapsed: 0 s"));
    QCOMPARE(panel.Stage(), QString("Meshing"));
    QVERIFY(panel.BusyBarShown());
    const QString noted = folder.filePath("plate.grandchild");
    QTRY_VERIFY_WITH_TIMEOUT(QFile(noted).size() > 0, 60000);
    QFile file(noted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 grandchild = file.readAll().trimmed().toLongLong();
    QVERIFY(grandchild > 1);
    QVERIFY(!SolveProcessGone(grandchild));
    QTRY_COMPARE_WITH_TIMEOUT(SolveLine(panel, "study.elapsed")->text(), QString("Elapsed: 1 s"), 5000);
    QVERIFY(!StudiesKit::ByHand<QPushButton>(panel, "study.mesh")->isEnabled());
    panel.Stop();
    QVERIFY(SolveSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Stopped));
    QVERIFY2(QRegularExpression("^Stress Study stopped (after [0-9.]+ s|within a second), as you asked; no result, "
                                "what the engine had said is below \\(1 line\\)$")
                 .match(panel.OutcomeText())
                 .hasMatch(),
             qPrintable(panel.OutcomeText()));
    QVERIFY(SolveLine(panel, "study.elapsed")->text().startsWith("stopped after "));
    QTRY_VERIFY_WITH_TIMEOUT(SolveProcessGone(grandchild), 5000);
    QCOMPARE(stages.count(), 2);
    QCOMPARE(stages.at(0).first().toString(), QString("Meshing"));
    QCOMPARE(stages.at(1).first().toString(), QString());
    QVERIFY(!panel.BusyBarShown());
  }

  // The solve runs under the panel's own limit, here the least the box takes.
  void ranOutOfTheWindowsLimit() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    QString why;
    QVERIFY(!panel.SetControl("StudyGiveUpAfter", "9", why));
    QCOMPARE(StudiesKit::ByHand<QSpinBox>(panel, "study.window-gives-up-at")->value(), 10);
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "slow");
      QVERIFY2(panel.Start(why), qPrintable(why));
    }
    QVERIFY(SolveSettles(panel, 30000));
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::RanOut));
    // The engine link's clock is a coarse timer, which may end a 10 s limit a little early.
    QVERIFY2(QRegularExpression("^stopped by this window's limit after (9|1[0-9]) s\\. The engine was still working, "
                                "under a longer limit of its own$")
                 .match(panel.OutcomeText())
                 .hasMatch(),
             qPrintable(panel.OutcomeText()));
  }

  // Run Locally is offered under a server's refusal only and adds "--host local" to the
  // solve it starts; the next Solve has no host.
  void runLocally() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    const QString log = folder.filePath("runs.log");
    KeskTest::Env logged("KESK_STANDIN_STUDY_LOG", log.toUtf8());
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    panel.ReadElapsedWith([] { return qint64(20000); });
    QString why;
    QVERIFY(!panel.PressRunHere(why));
    QCOMPARE(why, QString("Run Locally is offered only under a refusal the server gave"));
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "compute-host");
      StudiesKit::ByHand<QPushButton>(panel, "study.run")->click();
      QVERIFY(SolveSettles(panel));
    }
    QVERIFY2(panel.WhatItSays().endsWith("\nRun Locally: offered under the server's refusal"),
             qPrintable(panel.WhatItSays().right(600)));
    QVERIFY2(panel.PressRunHere(why), qPrintable(why));
    QVERIFY(SolveSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Solved));
    QVERIFY(StudiesKit::ByHand<QPushButton>(panel, "study.run-here")->isHidden());
    StudiesKit::ByHand<QPushButton>(panel, "study.run")->click();
    QVERIFY(SolveSettles(panel));
    const QStringList runs = SolveRunsLogged(log);
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs.at(0), QString("cad stress plate.study.json --json"));
    QCOMPARE(runs.at(1), QString("cad stress plate.study.json --json --host local"));
    QCOMPARE(runs.at(2), QString("cad stress plate.study.json --json"));
  }

  // The solve runs in the part's folder while the window's project root stays where it
  // is, so that a verb started meanwhile runs there.
  void theProjectRootStaysDuringARun() {
    QTemporaryDir folder;
    QTemporaryDir project;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    Engine::SetProjectRoot(project.path());
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "slow");
      QString why;
      QVERIFY2(panel.Start(why), qPrintable(why));
    }
    QCOMPARE(Engine::ProjectRoot(), project.path());
    EngineReply echoed;
    bool answered = false;
    {
      KeskTest::Env echo("KESK_STANDIN_RUN_ECHO", "1");
      Engine::RunJsonAsync(
          &panel, {QStringLiteral("doctor")},
          [&](const EngineReply& reply) {
            echoed = reply;
            answered = true;
          },
          20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    QCOMPARE(QDir(echoed.json.object().value("cwd").toString()).canonicalPath(), QDir(project.path()).canonicalPath());
    QVERIFY(panel.SolveRunning());
    panel.Stop();
    QVERIFY(SolveSettles(panel));
    QCOMPARE(Engine::ProjectRoot(), project.path());
    Engine::SetProjectRoot(QString());
  }

  // A solve answered within 9999 ms is checked on three finer meshes on its own; the
  // lines the engine said show as the last four, and the stage follows its lines.
  void aQuickSolveIsChecked_data() {
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<bool>("checked");
    QTest::newRow("9999 ms") << qint64(9999) << true;
    QTest::newRow("10000 ms") << qint64(10000) << false;
  }

  void aQuickSolveIsChecked() {
    QFETCH(qint64, elapsedMs);
    QFETCH(bool, checked);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    const QString log = folder.filePath("runs.log");
    KeskTest::Env logged("KESK_STANDIN_STUDY_LOG", log.toUtf8());
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    panel.ReadElapsedWith([elapsedMs] { return elapsedMs; });
    QSignalSpy stages(&panel, &StudyPanel::StageChanged);
    QStringList said;
    connect(&panel, &StudyPanel::Settled, &panel, [&panel, &said] { said << panel.OutcomeText(); });
    QString why;
    QVERIFY(panel.Start(why));
    QVERIFY(SolveSettles(panel));
    QCOMPARE(SolveRunsLogged(log).size(), checked ? 2 : 1);
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Solved));
    QCOMPARE(panel.LastSettlement().convergenceRun, checked);
    QCOMPARE(panel.LastSettlement().record.hasConvergence, checked);
    QVERIFY(panel.SizesToCheck().isEmpty());
    QVERIFY(!panel.Converging());
    const QString seconds = "10";
    if (checked) {
      // Settled over three meshes: the single-mesh note is gone and no other takes its place.
      QCOMPARE(said, (QStringList{"Solving...", "Checking convergence...", "Solved in " + seconds + " s."}));
      // Six lines said by the check: the last four show.
      QCOMPARE(SolveLine(panel, "study.progress")->text(),
               QString("Solving\nSolving the mesh at 0.5 mm\nSolving the mesh at 0.35 mm\nSolving the mesh at 0.25 mm"));
      // The spec beside the part is the check's.
      QFile spec(folder.filePath("plate.study.json"));
      QVERIFY(spec.open(QIODevice::ReadOnly));
      QCOMPARE(QJsonDocument::fromJson(spec.readAll()).object().value("convergence").toObject().value("sizesMm").toArray(),
               (QJsonArray{0.5, 0.35, 0.25}));
    } else {
      QCOMPARE(said, (QStringList{"Solving...", "Solved in " + seconds + " s. 1 note in Results, under Kesk Notes."}));
    }
    // Meshing until the engine says its mesh has nodes, then solving.
    QVERIFY(stages.count() >= 3);
    QCOMPARE(stages.at(0).first().toString(), QString("Meshing"));
    QCOMPARE(stages.at(1).first().toString(), QString("Solving"));
    QCOMPARE(stages.last().first().toString(), QString());
    // The check leaves nothing to check again.
    QCOMPARE(StudiesKit::ByHand<QPushButton>(panel, "study.check-convergence")->isHidden(), checked);
  }

  // A check that does not stand gives the first result back, in memory: the Warning in
  // the message log says why.
  void aFailedCheckKeepsTheFirstResult() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    panel.ReadElapsedWith([] { return qint64(2500); });
    QString why;
    QVERIFY(panel.Start(why));
    // The first solve is on its way; the check that follows is not solved.
    KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "unsolved");
    QVERIFY(SolveSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Solved));
    QCOMPARE(panel.OutcomeText(), QString("Solved in 2.5 s. 1 note in Results, under Kesk Notes."));
    QVERIFY(panel.LastSettlement().record.solved);
    QVERIFY(!panel.LastSettlement().record.hasConvergence);
    QVERIFY(panel.LastSettlement().record.mismatches.isEmpty());
    const Feedback::Entry last = Feedback::For(&panel)->entries.last();
    QCOMPARE(last.level, Feedback::Warning);
    QCOMPARE(last.text, QString("Convergence was not checked"));
    QCOMPARE(last.detail, QString("The check's solve did not stand"));
    // What the check's solve wrote stays on disk.
    QFile record(folder.filePath("plate.cadstress.json"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(record.readAll()).object().value("solved").toBool(), false);
  }

  void theCheckButton() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part, "40 x 25 x 8"));
    StudyPanel panel;
    auto* button = StudiesKit::ByHand<QPushButton>(panel, "study.check-convergence");
    QString why;
    QVERIFY(!panel.CheckConvergence(why));
    QCOMPARE(why, QString("No solved study to check."));
    // A solved record on a part not measured: no size to start from.
    StudyPanel::Settlement solved;
    solved.outcome = StudyPanel::Solved;
    solved.record.solved = true;
    panel.Settle(solved);
    QVERIFY(panel.ConvergeSizes().isEmpty());
    QVERIFY(!panel.CheckConvergence(why));
    QCOMPARE(why, QString("Part not measured. No starting mesh size."));

    QVERIFY(SolveReady(panel, part));
    QCOMPARE(panel.ConvergeSizes(), (QList<double>{0.8, 0.56, 0.4}));
    panel.ReadElapsedWith([] { return qint64(60000); });
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "unsolved");
      QVERIFY(panel.Start(why));
      QVERIFY(SolveSettles(panel));
    }
    QVERIFY(button->isHidden());
    QVERIFY(!panel.CheckConvergence(why));
    QCOMPARE(why, QString("No solved study to check."));
    QVERIFY(panel.Start(why));
    QVERIFY(SolveSettles(panel));
    QVERIFY(!button->isHidden());
    button->click();
    QCOMPARE(panel.OutcomeText(), QString("Checking convergence..."));
    QCOMPARE(panel.SizesToCheck(), (QList<double>{0.8, 0.56, 0.4}));
    QVERIFY(SolveSettles(panel));
    QVERIFY(panel.LastSettlement().convergenceRun);
    QVERIFY(button->isHidden());
    // A refusal of the button settles the panel with it.
    button->show();
    button->click();
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Refused));
    QCOMPARE(panel.OutcomeText(), QString("No solved study to check."));
  }

  // The check's sizes stop at the first mesh estimated past the node bound, from the
  // solved mesh's node count and size; a check left with fewer than two is not run.
  void theCheckIsBoundedByNodes_data() {
    QTest::addColumn<int>("nodes");
    QTest::addColumn<double>("sizeMm");
    QTest::addColumn<QList<double>>("kept");
    QTest::addColumn<QString>("said");
    const QString bound = " nodes, and a check is limited to 60,000 nodes.";
    QTest::newRow("nothing known of the mesh") << 0 << 4.0 << QList<double>{1.5, 1.05, 0.75} << QString();
    QTest::newRow("all within") << 200 << 4.0 << QList<double>{1.5, 1.05, 0.75} << QString();
    QTest::newRow("the finest left out")
        << 1000 << 4.0 << QList<double>{1.5, 1.05}
        << "Convergence checked on 2 of 3 meshes: the next, 0.75 mm, would have about 150,000" + bound;
    QTest::newRow("one left is none")
        << 2000 << 4.0 << QList<double>{}
        << "Convergence not checked: a check needs a 1.05 mm mesh, about 110,000" + bound;
    QTest::newRow("the coarsest past it")
        << 5000 << 4.0 << QList<double>{} << "Convergence not checked: a check needs a 1.5 mm mesh, about 95,000" + bound;
  }

  void theCheckSaysItsSizeInThePersonsUnits() {
    Figures::Now().system = Figures::System::Inches;
    QString told;
    const QList<double> kept = StudyPanel::BoundedSizes({1.5, 1.05, 0.75}, 5000, 4.0, told);
    Figures::Now() = Figures::Setting();
    QVERIFY(kept.isEmpty());
    // The finer size is the window's round figure: in inches it reads rounded, with the one it is.
    QCOMPARE(told, QString("Convergence not checked: a check needs a 0.05906 in (1.5 mm) mesh, about 95,000 nodes, "
                           "and a check is limited to 60,000 nodes."));
  }

  void theCheckIsBoundedByNodes() {
    QFETCH(int, nodes);
    QFETCH(double, sizeMm);
    QFETCH(QList<double>, kept);
    QFETCH(QString, said);
    QString told;
    QCOMPARE(StudyPanel::BoundedSizes({1.5, 1.05, 0.75}, nodes, sizeMm, told), kept);
    QCOMPARE(told, said);
    // A part too thin for a hundredth of a millimetre gives a size of none.
    QVERIFY(StudyPanel::BoundedSizes({0, 0, 0}, 200, 4, told).isEmpty());
    QCOMPARE(told, QString("Convergence not checked: a 0 mm mesh has no size to mesh at."));
  }

  // A quick first solve of a plate, meshed and solved by the tools, whose check would
  // run into hundreds of thousands of nodes: no check runs, the panel says why and
  // offers none.
  void aPlateIsNotCheckedPastTheBound() {
    qputenv("KESK_STANDIN_STUDY_SOLVER", "gmsh and ccx");
    const auto placeholderAgain = qScopeGuard([] { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); });
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part, "70 x 28 x 15"));
    const QString log = folder.filePath("runs.log");
    KeskTest::Env logged("KESK_STANDIN_STUDY_LOG", log.toUtf8());
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QVERIFY(QTest::qWaitFor([&panel] { return !panel.ReadingSubject(); }, 20000) && panel.Measured());
    QString why;
    // Held at its left end, pushed down at its right.
    QVERIFY(panel.TakeFace("restraint", "face:f5", "Face5", {0, 14, 7.5}, why));
    QVERIFY(panel.TakeFace("load", "face:f6", "Face6", {70, 14, 7.5}, why));
    QVERIFY(panel.SetControl("StudyCase1Fz", "-300", why));
    QVERIFY(panel.SetControl("StudyYoungs", "210000", why));
    QCOMPARE(panel.ConvergeSizes(), (QList<double>{1.5, 1.05, 0.75}));
    panel.ReadElapsedWith([] { return qint64(2000); });
    QVERIFY(panel.Start(why));
    QVERIFY(SolveSettles(panel, 120000));
    QVERIFY2(panel.OutcomeNow() == StudyPanel::Solved, qPrintable(panel.LastSettlement().record.mismatches.join(" / ")));
    QVERIFY(panel.LastSettlement().record.mesh.nodes > 0);
    QCOMPARE(SolveRunsLogged(log).size(), 1);
    QVERIFY(!panel.Converging());
    const QRegularExpression said(
        "^Solved in 2 s\\..* Convergence not checked: a check needs a 1\\.5 mm mesh, about ([0-9,]+) nodes, and a "
        "check is limited to 60,000 nodes\\.$");
    const QRegularExpressionMatch matched = said.match(panel.OutcomeText());
    QVERIFY2(matched.hasMatch(), qPrintable(panel.OutcomeText()));
    // Said again under inches, the sentence gives the mesh in inches, on the line as in the settlement.
    Figures::Now().system = Figures::System::Inches;
    const KeskTest::UnitsBack millimetresAgain;
    panel.SayAgainInUnits();
    const QString inches = QStringLiteral(" Convergence not checked: a check needs a 0.05906 in (1.5 mm) mesh, about %1 "
                                          "nodes, and a check is limited to 60,000 nodes.").arg(matched.captured(1));
    QVERIFY2(panel.OutcomeText().endsWith(inches), qPrintable(panel.OutcomeText()));
    QVERIFY(StudiesKit::ByHand<QLabel>(panel, "study.outcome")->text().endsWith(inches));
    Figures::Now() = Figures::Setting();
    panel.SayAgainInUnits();
    QVERIFY2(said.match(panel.OutcomeText()).hasMatch(), qPrintable(panel.OutcomeText()));
    QVERIFY(StudiesKit::ByHand<QPushButton>(panel, "study.check-convergence")->isHidden());
    QVERIFY(!panel.CheckConvergence(why));
    QVERIFY(why.startsWith("Convergence not checked: a check needs a 1.5 mm mesh"));
    QVERIFY(!panel.Converging());
  }

  // A record of natural modes and no load settles with its lowest mode past the rigid
  // ones and is never checked for convergence.
  void aModalRecord() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    panel.ReadElapsedWith([] { return qint64(1234); });
    {
      KeskTest::Env answer("KESK_STANDIN_RUN_STDOUT", SolveModalRecord());
      QString why;
      QVERIFY(panel.Start(why));
    }
    QVERIFY(SolveSettles(panel));
    QVERIFY2(panel.OutcomeNow() == StudyPanel::Solved, qPrintable(panel.LastSettlement().record.mismatches.join(" / ")));
    QVERIFY2(panel.OutcomeText().startsWith("Solved in 1.2 s. Lowest mode: 812.5 Hz."), qPrintable(panel.OutcomeText()));
    QVERIFY(panel.SizesToCheck().isEmpty());
    QVERIFY(StudiesKit::ByHand<QPushButton>(panel, "study.check-convergence")->isHidden());
  }

  // The series a record names is read only from inside the run folder.
  void aSeriesNamedOutside() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SolveReady(panel, part));
    KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "series-out");
    QString why;
    QVERIFY(panel.Start(why));
    QVERIFY(SolveSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Solved));
    QVERIFY(!panel.LastSettlement().convergenceRun);
    QCOMPARE(panel.LastSettlement().convergenceWhy,
             QStringLiteral("../plate.cadconverge.json lies outside %1, where the record's files are meant to be, so it "
                            "was not read")
                 .arg(QDir(folder.path()).absolutePath()));
  }

  // The set-up scrolled to its end or part way down keeps its place through a solve:
  // what stood whole in its view stands where it stood while the study solves and once
  // its result has come, in a laptop's short dock and in a tall one.
  void aSolveKeepsTheSetUpsPlace_data() {
    QTest::addColumn<int>("tall");
    QTest::addColumn<bool>("atEnd");
    QTest::newRow("short dock, at the end") << 380 << true;
    QTest::newRow("short dock, part way down") << 380 << false;
    QTest::newRow("tall dock, at the end") << 560 << true;
  }
  void aSolveKeepsTheSetUpsPlace() {
    QFETCH(int, tall);
    QFETCH(bool, atEnd);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    QScrollArea dock;
    dock.setWidgetResizable(true);
    dock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new StudyPanel(dock.viewport());
    dock.setWidget(panel);
    dock.resize(340, tall);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QVERIFY(SolveReady(*panel, part));
    QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered(), 60000);
    auto* area = panel->findChild<QScrollArea*>("StudySetupArea");
    QVERIFY(area);
    const auto settle = [] {
      for (int round = 0; round < 6; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
      }
    };
    settle();
    QScrollBar* bar = area->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(atEnd ? bar->maximum() : bar->maximum() / 2);
    settle();
    const QMap<QString, int> before = SolveSetUpInView(*area);
    QVERIFY(!before.isEmpty());
    {
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad stress");
      KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "3000");
      QString why;
      QVERIFY2(panel->Start(why), qPrintable(why));
    }
    QTRY_COMPARE(panel->OutcomeNow(), int(StudyPanel::Running));
    settle();
    QTRY_COMPARE(SolveSetUpMoved(before, SolveSetUpInView(*area)), QString());
    QVERIFY(SolveSettles(*panel, 180000));
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    settle();
    QTRY_COMPARE(SolveSetUpMoved(before, SolveSetUpInView(*area)), QString());
  }

  // The line says under which of the Results dock's headings its notes stand.
  void answeredSaid_data() {
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("solver");
    QTest::addColumn<int>("kesk");
    QTest::addColumn<QString>("said");
    QTest::newRow("solver notes") << "Lowest mode: 812.5 Hz" << 2 << 0
                                  << "Solved in 12.3 s. Lowest mode: 812.5 Hz. 2 notes in Results, under Solver Notes.";
    QTest::newRow("the window's note") << QString() << 0 << 1 << "Solved in 12.3 s. 1 note in Results, under Kesk Notes.";
    QTest::newRow("both") << QString() << 1 << 2
                          << "Solved in 12.3 s. 3 notes in Results, under Solver Notes and Kesk Notes.";
    QTest::newRow("none") << QString() << 0 << 0 << "Solved in 12.3 s.";
  }
  void answeredSaid() {
    QFETCH(QString, extra);
    QFETCH(int, solver);
    QFETCH(int, kesk);
    QFETCH(QString, said);
    QCOMPARE(StudyPanel::AnsweredSaid("12.3", extra, solver, kesk), said);
  }
};

KESK_TEST(StudyPanelSolveTest)
#include "StudyPanelSolveTest.moc"
