#include "KeskTest.h"
#include "UnitsBack.h"

#include "StudiesTestKit.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "engine/Engine.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

// A panel whose part the stand-in measured as a box, ready to solve.
bool ThermalSolveReady(ThermalPanel& panel, const QString& part) {
  if (!StudiesKit::WriteBoxPart(part)) return false;
  panel.SetSubject(part, QString());
  if (!QTest::qWaitFor([&panel] { return panel.Measured() && panel.LibraryAnswered(); }, 30000)) return false;
  StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->setCurrentIndex(0);  // Custom: typed values
  StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->setValue(50);
  // A film on the second side, so that the part is more than one held temperature.
  StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-2.kind")->setCurrentIndex(2);
  return true;
}

// Puts the engine's project root back when a test ends, however it ends.
struct ThermalRootKept {
  QString was = Engine::ProjectRoot();
  ~ThermalRootKept() { Engine::SetProjectRoot(was); }
};

bool ThermalSettles(ThermalPanel& panel, int timeoutMs = 30000) {
  return QTest::qWaitFor([&panel] { return panel.OutcomeNow() != ThermalPanel::Solving; }, timeoutMs);
}

QString ThermalLine(const ThermalPanel& panel, const char* id) {
  return StudiesKit::ByHand<QLabel>(panel, QString::fromLatin1(id))->text();
}

QStringList ThermalRunsLogged(const QString& log) {
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool ThermalProcessGone(qint64 pid) {
  if (::kill(pid_t(pid), 0) != 0) return true;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  return close > 0 && line.mid(close + 2, 1) == "Z";
}

}  // namespace

// The thermal panel's solve: how each ending of the engine's run is settled, stopping and
// the window's own limit, Run Locally, and the instants to strain at.
class ThermalPanelSolveTest : public QObject {
  Q_OBJECT

 private slots:
  // These tests pin the placeholder study's own figures and sentences, so the stand-in
  // answers with it in place of meshing and solving with gmsh and CalculiX.
  void initTestCase() { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); }
  void cleanupTestCase() { qunsetenv("KESK_STANDIN_STUDY_SOLVER"); }
  // Every ending the stand-in can give: the outcome, the sentence, the outcome line's
  // text and colour, the line above it, the elapsed line and whether Run Locally is
  // offered. The outcome line reads as a sentence whatever clause the reason came as, and
  // the line above it never calls a run that did not come through ready.
  void endings_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("refuse");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("above");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("elapsed");
    QTest::addColumn<bool>("runHere");
    const QColor light(192, 192, 192);
    const QColor slate(138, 143, 152);
    const QString failed = "Last solve gave no result; Solve tries again";
    const QString refused = "Last solve gave no result; Solve tries again";
    const QString unread = "Last solve gave no result; Solve tries again";
    QTest::newRow("solved") << QByteArray() << QByteArray() << int(ThermalPanel::Solved)
                            << "^Solved: max \\S+ \\S*C, 125 nodes, 2.4 s$" << "^Solved: max \\S+ \\S*C, 125 nodes, 2.4 s$"
                            << QString() << light << "^Solved in 2.4 s$" << false;
    // Solved, but heat in and out do not balance: the line says so from its first words,
    // not as a plain success, and so does the line that says how long it took.
    const QString unbalanced = "^Solved, out of balance: max \\S+ \\S*C, 125 nodes, 2.4 s; heat in and out differ by "
                               "2.5 W, more than the \\S+ W allowed, so these temperatures are not a settled solution$";
    QTest::newRow("solved, out of balance")
        << QByteArray("unbalanced") << QByteArray() << int(ThermalPanel::Solved) << unbalanced << unbalanced
        << QString() << light << "^Solved, out of balance, in 2.4 s$" << false;
    QTest::newRow("not solved") << QByteArray("unsolved") << QByteArray() << int(ThermalPanel::Failed)
                                << "^Heat solve failed: a boundary found no nodes on the faces it names\\.$"
                                << "^Heat solve failed: a boundary found no nodes on the faces it names\\.$" << failed
                                << QColor(239, 53, 53) << "^Not solved, after 2.4 s$" << false;
    QTest::newRow("compute host") << QByteArray("compute-host") << QByteArray() << int(ThermalPanel::Refused)
                                  << "^the Compute Host solver-2 refused the study: its queue is full$"
                                  << "^The Compute Host solver-2 refused the study: its queue is full\\.$" << refused
                                  << slate << "^Refused after 2.4 s$" << true;
    QTest::newRow("said on stderr only") << QByteArray("stderr") << QByteArray() << int(ThermalPanel::Refused)
                                         << "^CalculiX stopped: the stiffness matrix is singular$"
                                         << "^CalculiX stopped: the stiffness matrix is singular\\.$" << refused << slate
                                         << "^Refused after 2.4 s$" << false;
    QTest::newRow("said nothing") << QByteArray("empty") << QByteArray() << int(ThermalPanel::Refused)
                                  << "^the engine refused after 2.4 s, wrote no record and said nothing at all$"
                                  << "^The engine refused after 2.4 s, wrote no record and said nothing at all\\.$"
                                  << refused << slate << "^Refused after 2.4 s$" << false;
    QTest::newRow("held node") << QByteArray("held-node") << QByteArray() << int(ThermalPanel::Refused)
                               << "on a held node"
                               << "^[A-Z].*on a held node.* / fix: heat a face that shares no edge with a temperature "
                                  "boundary face\\.$"
                               << refused << slate << "^Refused after 2.4 s$" << false;
    // An address is no word of prose: it keeps its lower case.
    QTest::newRow("refused on ssh") << QByteArray() << QByteArray("ssh://solver-2 could not be reached")
                                    << int(ThermalPanel::Refused) << "^ssh://solver-2 could not be reached$"
                                    << "^ssh://solver-2 could not be reached\\.$" << refused << slate
                                    << "^Refused after 2.4 s$" << true;
    QTest::newRow("an array") << QByteArray("array") << QByteArray() << int(ThermalPanel::Unreadable)
                              << "^the heat solve stopped with code 0 and answered with something that is not JSON: "
                                 ".*\\. Nothing on this screen is a measurement$"
                              << "^The heat solve stopped with code 0 and answered with something that is not JSON: "
                                 ".*\\. Nothing on this screen is a measurement\\.$"
                              << unread << slate << "^Ended after 2.4 s$" << false;
    QTest::newRow("not json") << QByteArray("not-json") << QByteArray() << int(ThermalPanel::Unreadable)
                              << "^the heat solve stopped with code 0 and answered with something that is not JSON: "
                              << "^The heat solve stopped with code 0 and answered with something that is not JSON: "
                                 ".*[.!?]$"
                              << unread << slate << "^Ended after 2.4 s$" << false;
    QTest::newRow("not a record") << QByteArray("unreadable") << QByteArray() << int(ThermalPanel::Unreadable)
                                  << "^the heat solve stopped with code 0 and answered with a record this window "
                                     "could not read: .+"
                                  << "^The heat solve stopped with code 0 and answered with a record this window "
                                     "could not read: .+[.!?]$"
                                  << unread << slate << "^Ended after 2.4 s$" << false;
  }
  void endings() {
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, refuse);
    QFETCH(int, outcome);
    QFETCH(QString, said);
    QFETCH(QString, shown);
    QFETCH(QString, above);
    QFETCH(QColor, colour);
    QFETCH(QString, elapsed);
    QFETCH(bool, runHere);
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    panel.ReadRunTimeWith([] { return qint64(2400); });
    QSignalSpy settled(&panel, &ThermalPanel::Settled);
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", answer);
      KeskTest::Env refusal("KESK_STANDIN_STUDY_REFUSE", refuse);
      QString why;
      QVERIFY2(panel.Start(why), qPrintable(why));
    }
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Solving));
    QCOMPARE(panel.LastSettlement().said, QString("solving the heat study on block.step"));
    QCOMPARE(ThermalLine(panel, "thermal.elapsed"), QString("Elapsed: 0 s"));
    QVERIFY(ThermalSettles(panel));
    QCOMPARE(panel.OutcomeNow(), outcome);
    const QString sentence = panel.LastSettlement().said;
    QVERIFY2(QRegularExpression(said).match(sentence).hasMatch(), qPrintable(sentence));
    auto* line = StudiesKit::ByHand<QLabel>(panel, "thermal.outcome");
    QVERIFY2(QRegularExpression(shown).match(line->text()).hasMatch(), qPrintable(line->text()));
    QCOMPARE(line->text().contains(" / fix: "), sentence.contains("on a held node"));
    QCOMPARE(line->styleSheet(), Style::Ink(colour, false));
    QCOMPARE(ThermalLine(panel, "thermal.cannot"), above);
    // What the run settled on is read once, not again among the engine's lines under it.
    if (outcome != int(ThermalPanel::Solved))
      QVERIFY2(!ThermalLine(panel, "thermal.progress").contains(sentence.simplified()),
               qPrintable(ThermalLine(panel, "thermal.progress")));
    QVERIFY2(QRegularExpression(elapsed).match(ThermalLine(panel, "thermal.elapsed")).hasMatch(),
             qPrintable(ThermalLine(panel, "thermal.elapsed")));
    QCOMPARE(StudiesKit::ByHand<QPushButton>(panel, "thermal.run-here")->isVisibleTo(&panel), runHere);
    QCOMPARE(settled.count(), 2);
    QCOMPARE(panel.LastSettlement().runFolder, QFileInfo(folder.path()).absoluteFilePath());
    // A record that reads is kept, solved or not.
    QCOMPARE(panel.LastSettlement().record.isRead,
             outcome == int(ThermalPanel::Solved) || outcome == int(ThermalPanel::Failed));
  }

  // How long a solve took is said as it was: a quick one as under a second, never as 0 s.
  void theTimeASolveTook_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("took");     // the end of the solved sentence
    QTest::addColumn<QString>("elapsed");  // the line under it
    QTest::newRow("a few milliseconds") << qint64(40) << "125 nodes, under a second" << "Solved in under a second";
    QTest::newRow("just under a second") << qint64(999) << "125 nodes, under a second" << "Solved in under a second";
    QTest::newRow("a second") << qint64(1000) << "125 nodes, 1 s" << "Solved in 1 s";
    QTest::newRow("a minute and more") << qint64(61240) << "125 nodes, 61.2 s" << "Solved in 61.2 s";
  }
  void theTimeASolveTook() {
    QFETCH(qint64, ms);
    QFETCH(QString, took);
    QFETCH(QString, elapsed);
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    panel.ReadRunTimeWith([ms] { return ms; });
    QString why;
    QVERIFY2(panel.Start(why), qPrintable(why));
    QVERIFY(ThermalSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Solved));
    QVERIFY2(panel.LastSettlement().said.endsWith(took), qPrintable(panel.LastSettlement().said));
    QCOMPARE(ThermalLine(panel, "thermal.elapsed"), elapsed);
    // The engine's lines are said in a designer's words.
    QVERIFY2(ThermalLine(panel, "thermal.progress").contains("Mesh made: 125 nodes"),
             qPrintable(ThermalLine(panel, "thermal.progress")));
    // Read from the top, the runner says what happened in the order it happened: the
    // engine's meshing and solving, then the outcome, then how long it took.
    panel.resize(420, 1400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const auto top = [&panel](const char* id) {
      const QLabel* line = StudiesKit::ByHand<QLabel>(panel, QString::fromLatin1(id));
      return line->mapTo(&panel, QPoint(0, 0)).y();
    };
    QVERIFY2(top("thermal.progress") < top("thermal.outcome"),
             qPrintable(QString("%1 %2").arg(top("thermal.progress")).arg(top("thermal.outcome"))));
    QVERIFY(top("thermal.outcome") < top("thermal.elapsed"));
  }

  // Faces picked for a role and written in the study come back named by their numbers,
  // as the pick was named, when the part is studied again.
  void pickedFacesComeBackByTheirNumbers() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    {
      ThermalPanel panel;
      QVERIFY(ThermalSolveReady(panel, part));
      QString why;
      QVERIFY2(panel.TakeFace("flux", "face:Plane:100:10,0,2.5:0,-1,0:-:3\nface:Plane:200:10,5,5:0,0,1:-:6",
                              "Faces 3, 6", {10, 0, 2.5}, {0, -1, 0}, why),
               qPrintable(why));
      QVERIFY2(panel.SetControl("ThermalFlux", "2000", why), qPrintable(why));
      QVERIFY2(panel.Start(why), qPrintable(why));
      QVERIFY(ThermalSettles(panel));
    }
    ThermalPanel again;
    again.SetSubject(part, QString());
    QTRY_VERIFY(again.Measured() && !again.RestoringSetup());
    auto* flux = StudiesKit::ByHand<QComboBox>(again, "thermal.flux-on");
    QCOMPARE(flux->currentText(), QString("Selected face, Faces 3, 6"));
  }

  // A unit system chosen after the solve rewrites the solved sentence's peak at once,
  // and the engine's lines above it.
  void theSolvedSentenceFollowsANewUnitSystem() {
    const KeskTest::UnitsBack back;
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.element-size")->setValue(10);
    QString why;
    QVERIFY2(panel.Start(why), qPrintable(why));
    QVERIFY(ThermalSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Solved));
    QVERIFY2(ThermalLine(panel, "thermal.progress").contains("Meshing at 10 mm"),
             qPrintable(ThermalLine(panel, "thermal.progress")));
    const double peak = panel.LastSettlement().record.temperature.peakC;
    auto* line = StudiesKit::ByHand<QLabel>(panel, "thermal.outcome");
    QVERIFY2(line->text().startsWith(QString("Solved: max %1, ").arg(Figure(peak, "C", 4))), qPrintable(line->text()));
    QVERIFY(Preferences::The()->SetUnitSystem("in", why));
    const QString inF = QString("Solved: max %1, ").arg(Figure(peak, "C", 4));
    QVERIFY(inF.contains("\u00B0F"));
    QVERIFY2(line->text().startsWith(inF), qPrintable(line->text()));
    QVERIFY2(panel.LastSettlement().said.startsWith(inF), qPrintable(panel.LastSettlement().said));
    const QString lines = ThermalLine(panel, "thermal.progress");
    QVERIFY2(lines.contains("Meshing at 0.3937 in") && !lines.contains(" mm"), qPrintable(lines));
  }

  // A solved study says so once: no "Ready to solve" over the outcome, and the engine's
  // lines end with the solver done, not with the step it began.
  void aSolvedStudySaysItOnce() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    QString why;
    QVERIFY2(panel.Start(why), qPrintable(why));
    QVERIFY(ThermalSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Solved));
    QCOMPARE(StudiesKit::ByHand<QLabel>(panel, "thermal.cannot")->text(), QString());
    QVERIFY(!panel.ProgressLines().isEmpty());
    QCOMPARE(panel.ProgressLines().constLast(), QString("Solver finished"));
  }

  // A solve with no mesh made first meshes inside its run: once solved, the tree's Mesh
  // row says the mesh was made, with the size it was made with, as the stress study's does.
  void aSolveThatMeshedSaysItsMeshWasMade() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    const auto meshRow = [&panel] {
      const QStringList rows = panel.StepsView()->TreeSaid();
      const auto row = std::find_if(rows.cbegin(), rows.cend(), [](const QString& line) { return line.startsWith("Mesh\t"); });
      return row == rows.cend() ? QString() : row->mid(5);
    };
    const QString before = meshRow();
    QVERIFY2(before.startsWith("Default, ") && before.endsWith(" elements"), qPrintable(before));
    QString why;
    QVERIFY2(panel.Start(why), qPrintable(why));
    QVERIFY(ThermalSettles(panel, 180000));
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Solved));
    QCOMPARE(meshRow(), QString("Generated, ") + before.mid(9));
  }

  // Run Locally starts the same solve with the engine told to stay on this machine, and
  // the window's project root is not moved to the part's folder for it.
  void runLocallyAndTheProjectRoot() {
    QTemporaryDir folder;
    QTemporaryDir root;
    const ThermalRootKept kept;
    Engine::SetProjectRoot(root.path());
    const QString log = folder.filePath("runs.log");
    KeskTest::Env logged("KESK_STANDIN_STUDY_LOG", log.toUtf8());
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "compute-host");
      QString why;
      QVERIFY2(panel.Start(why), qPrintable(why));
      QCOMPARE(Engine::ProjectRoot(), root.path());
      QVERIFY(ThermalSettles(panel));
    }
    auto* runHere = StudiesKit::ByHand<QPushButton>(panel, "thermal.run-here");
    QVERIFY(runHere->isVisibleTo(&panel));
    runHere->click();
    QCOMPARE(Engine::ProjectRoot(), root.path());
    QVERIFY(ThermalSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Solved));
    QVERIFY(!runHere->isVisibleTo(&panel));
    const QStringList runs = ThermalRunsLogged(log);
    QCOMPARE(runs.size(), 2);
    QVERIFY2(!runs.at(0).contains("--host"), qPrintable(runs.at(0)));
    QVERIFY2(runs.at(1).endsWith("--json --host local"), qPrintable(runs.at(1)));
  }

  // Whoever starts the solve, Solve or Run Locally (and the assistant through Start), is
  // held back by what greys Solve: a part still being measured, or one that could not be
  // measured, writes no spec and runs nothing.
  void aSolveWaitsForTheMeasuredPart_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("why");
    const QString measuring("block.step is being measured; until it answers there are no faces to hold or cool");
    const QString refused("the part could not be measured: the part is locked");
    QTest::newRow("being measured, Start") << "measuring" << "Start" << measuring;
    QTest::newRow("being measured, Run Locally") << "measuring" << "Run Locally" << measuring;
    QTest::newRow("not measured, Start") << "refused" << "Start" << refused;
    QTest::newRow("not measured, Run Locally") << "refused" << "Run Locally" << refused;
  }
  void aSolveWaitsForTheMeasuredPart() {
    QFETCH(QString, state);
    QFETCH(QString, via);
    QFETCH(QString, why);
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    const QString log = folder.filePath("runs.log");
    KeskTest::Env logged("KESK_STANDIN_STUDY_LOG", log.toUtf8());
    std::vector<std::unique_ptr<KeskTest::Env>> switches;
    switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_ONLY", "cad import"));
    if (state == "measuring") switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_SLEEP_MS", "60000"));
    if (state == "refused") {
      switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_STDERR", "the part is locked"));
      switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_EXIT", "1"));
    }
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    if (state == "refused") QTRY_VERIFY(!panel.ReadingSubject() && panel.LibraryAnswered());
    QVERIFY(!panel.Measured());
    StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->setCurrentIndex(0);  // Custom: typed values
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->setValue(50);
    QSignalSpy settled(&panel, &ThermalPanel::Settled);
    if (via == "Start") {
      QString said;
      QVERIFY(!panel.Start(said));
      QCOMPARE(said, why);
      QCOMPARE(settled.size(), 0);
    } else {
      StudiesKit::ByHand<QPushButton>(panel, "thermal.run-here")->click();
      QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Refused));
      QCOMPARE(panel.LastSettlement().said, why);
    }
    QVERIFY(QDir(folder.path()).entryList({"*.thermalstudy.json"}).isEmpty());
    QVERIFY(ThermalRunsLogged(log).isEmpty());
  }

  // Stop kills the engine's whole process group, and the panel refuses a second solve
  // while the first runs.
  void stoppedWithItsGrandchild() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    QString why;
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "slow");
      QVERIFY2(panel.Start(why), qPrintable(why));
    }
    QVERIFY(!panel.Start(why));
    QCOMPARE(why, QString("A study is already solving."));
    const QDir there(folder.path());
    QTRY_VERIFY(!there.entryList({"*.grandchild"}).isEmpty() &&
                QFile(there.filePath(there.entryList({"*.grandchild"}).first())).size() > 0);
    QFile file(there.filePath(there.entryList({"*.grandchild"}).first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 grandchild = file.readAll().trimmed().toLongLong();
    QVERIFY(grandchild > 1);
    QTRY_COMPARE(panel.ProgressLines().size(), 1);
    panel.ReadRunTimeWith([] { return qint64(1500); });
    panel.Stop();
    QVERIFY(ThermalSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Stopped));
    const QString said = panel.LastSettlement().said;
    QCOMPARE(said, QString("Thermal Study stopped after 1.5 s, as you asked; no result, the 1 line it had written is below"));
    QCOMPARE(ThermalLine(panel, "thermal.elapsed"), QString("Stopped after 1.5 s"));
    QVERIFY(!panel.LastSettlement().record.isRead);
    QTRY_VERIFY(ThermalProcessGone(grandchild));
  }

  void ranOutOfTheWindowsLimit() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    panel.SetGivesUpAfterForTest(1);
    panel.ReadRunTimeWith([] { return qint64(1000); });
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "slow");
      QString why;
      QVERIFY2(panel.Start(why), qPrintable(why));
    }
    QVERIFY(ThermalSettles(panel));
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::TimedOut));
    QVERIFY2(QRegularExpression("^stopped by this window's limit after [0-9]+ s\\. The engine was still working, "
                                "under a longer limit of its own$")
                 .match(panel.LastSettlement().said)
                 .hasMatch(),
             qPrintable(panel.LastSettlement().said));
    QCOMPARE(ThermalLine(panel, "thermal.elapsed"), QString("Stopped after 1 s"));
  }

  // A study a project kept as "thermalstudy.thermalstudy.json" is still its part's
  // study when the part is studied again; one of another part is not taken.
  void aStudyKeptUnderTheDoubledNameStillOpens_data() {
    QTest::addColumn<QString>("of");
    QTest::addColumn<bool>("taken");
    QTest::newRow("of this part") << "block.step" << true;
    QTest::newRow("of another part") << "other.step" << false;
  }
  void aStudyKeptUnderTheDoubledNameStillOpens() {
    QFETCH(QString, of);
    QFETCH(bool, taken);
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    QFile doubled(folder.filePath("thermalstudy.thermalstudy.json"));
    QVERIFY(doubled.open(QIODevice::WriteOnly));
    doubled.write(QJsonDocument(QJsonObject{{"name", "thermalstudy"},
                                            {"of", of},
                                            {"material", QJsonObject{{"conductivityWmK", 123}}}})
                      .toJson());
    doubled.close();
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured() && panel.LibraryAnswered() && !panel.RestoringSetup(), 60000);
    QCOMPARE(panel.PlanNow().conductivityWmK == 123.0, taken);
    QCOMPARE(panel.PlanNow().name, QString("block"));
  }

  // Read back beside its part, the first boundary is said as it was before: the
  // panel's default while nobody set it, the person's once they did.
  void theFirstBoundaryReadsBackAsItWasSet_data() {
    QTest::addColumn<double>("heldAt");
    QTest::addColumn<bool>("byDefault");
    QTest::newRow("left as the panel filled it") << 20.0 << true;
    QTest::newRow("held at 35") << 35.0 << false;
  }
  void theFirstBoundaryReadsBackAsItWasSet() {
    QFETCH(double, heldAt);
    QFETCH(bool, byDefault);
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QString said;
    {
      ThermalPanel panel;
      QVERIFY(ThermalSolveReady(panel, part));
      if (!byDefault) {
        auto* held = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.boundary-1.held-at");
        held->setValue(heldAt);
        emit held->editingFinished();  // as typing it ends
      }
      said = panel.StepFactsNow(QString(), false).boundaries.value(0);
      QCOMPARE(said.startsWith("Default: Temperature "), byDefault);
      QString there;
      QString fileName;
      QString operand;
      QString why;
      QVERIFY2(panel.WriteSpecBeside(there, fileName, operand, why), qPrintable(why));
    }
    ThermalPanel again;
    again.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(again.Measured() && again.LibraryAnswered() && !again.RestoringSetup(), 60000);
    QCOMPARE(again.StepFactsNow(QString(), false).boundaries.value(0), said);
    QCOMPARE(again.BoundarySet(0), !byDefault);
  }

  // The spec goes beside the part under the study's name, naming the part by its file
  // name alone; a study left at the form's starting name is named after its part, as the
  // others are; a blank name and a spec that cannot be saved refuse.
  void theSpecBesideThePart() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    auto* name = StudiesKit::ByHand<QLineEdit>(panel, "thermal.named");
    name->setText("thermalstudy");
    QString there;
    QString fileName;
    QString operand;
    QString why;
    QVERIFY2(panel.WriteSpecBeside(there, fileName, operand, why), qPrintable(why));
    QCOMPARE(there, QFileInfo(folder.path()).absoluteFilePath());
    QCOMPARE(fileName, QString("block.thermalstudy.json"));
    QFile written(folder.filePath(fileName));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QJsonObject spec = QJsonDocument::fromJson(written.readAll()).object();
    QCOMPARE(spec.value("name").toString(), QString("block"));
    QCOMPARE(spec.value("of").toString(), QString("block.step"));
    QCOMPARE(spec.value("material").toObject().value("conductivityWmK").toDouble(), 50.0);
    written.close();

    name->setText("   ");
    QVERIFY(!panel.WriteSpecBeside(there, fileName, operand, why));
    QCOMPARE(why, QString("the study has no name, and the record file is named after it"));

    // A folder standing where the spec would go: the save fails and says so.
    name->setText("held");
    QVERIFY(QDir(folder.path()).mkdir("held.thermalstudy.json"));
    QVERIFY(!panel.WriteSpecBeside(there, fileName, operand, why));
    QVERIFY2(why.startsWith("Cannot save held.thermalstudy.json: "), qPrintable(why));
    QVERIFY(!panel.Start(why));
    QVERIFY2(why.startsWith("Cannot save held.thermalstudy.json: "), qPrintable(why));
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::NotRun));
  }

  // The mesh drawn is the one made for the element size, order and part file as they
  // stand now; going back to what it was made for makes it current again.
  void theMeshAgainstItsSizeOrderAndStamp() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, part));
    auto* size = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.element-size");
    auto* order = StudiesKit::ByHand<QComboBox>(panel, "thermal.element-order");
    size->setValue(4);
    QVERIFY(!panel.MeshStale());
    QSignalSpy made(&panel, &ThermalPanel::MeshMade);
    QString why;
    QVERIFY2(panel.StartMesh(why), qPrintable(why));
    QVERIFY(made.wait(120000));
    QVERIFY2(!panel.MeshSaid().isEmpty(), qPrintable(panel.MeshWhy()));
    QVERIFY(!panel.MeshStale());
    QVERIFY(!panel.MeshDrawn().vertices.isEmpty());
    size->setValue(3);
    QVERIFY(panel.MeshStale());
    QVERIFY(panel.MeshDrawn().vertices.isEmpty());
    size->setValue(4);
    QVERIFY(!panel.MeshStale());
    order->setCurrentIndex(order->currentIndex() == 0 ? 1 : 0);
    QVERIFY(panel.MeshStale());
    order->setCurrentIndex(order->currentIndex() == 0 ? 1 : 0);
    QVERIFY(!panel.MeshStale());
    // The part saved again with other sizes, and taken anew: a new stamp.
    QVERIFY(StudiesKit::WriteBoxPart(part, "30 x 10 x 5"));
    QFile(part).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    panel.SetSubject(part, QString());
    QVERIFY(panel.MeshStale());
    QVERIFY(panel.MeshDrawn().vertices.isEmpty());
  }

  // The Cost section states the engine's limit on a mesh's nodes only as the engine states
  // it: none before, the figure of its refusal after, never a figure of its own.
  void theNodeLimitIsTheEnginesOwn() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalSolveReady(panel, folder.filePath("block.step")));
    const auto limit = [&panel] {
      const QWidget* row = panel.findChild<QWidget*>(QStringLiteral("ThermalCostRefusedPast"));
      return row->findChildren<QLabel*>().last()->text();
    };
    QCOMPARE(limit(), QString("-"));
    // The engine's own mesher weighs the size against its limit; the placeholder does not.
    qunsetenv("KESK_STANDIN_STUDY_SOLVER");
    const auto placeholder = qScopeGuard([] { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); });
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.element-size")->setValue(0.05);
    QSignalSpy made(&panel, &ThermalPanel::MeshMade);
    QString why;
    QVERIFY2(panel.StartMesh(why), qPrintable(why));
    QVERIFY(made.wait(120000));
    QVERIFY2(panel.MeshWhy().contains("more than the 150,000 a mesh may have here"), qPrintable(panel.MeshWhy()));
    QCOMPARE(limit(), QString("150,000 nodes"));
  }

  // The instants to strain at: comma pieces, blank ones dropped; one that is not a
  // number empties the list and blocks only a transient study.
  void theInstantsToStrainAt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("instants");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QString() << QList<double>() << QString();
    QTest::newRow("blank piece") << "2, ,5" << QList<double>{2, 5} << QString();
    QTest::newRow("points and blanks") << " 0.5 ,,12.25, " << QList<double>{0.5, 12.25} << QString();
    QTest::newRow("not a number") << "2, x" << QList<double>()
                                  << "the instants to strain at read \"x\", which is not a number of seconds";
    QTest::newRow("decimal comma") << "1;5" << QList<double>()
                                   << "the instants to strain at read \"1;5\", which is not a number of seconds";
  }
  void theInstantsToStrainAt() {
    QFETCH(QString, text);
    QFETCH(QList<double>, instants);
    QFETCH(QString, error);
    ThermalPanel panel;
    StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->setCurrentIndex(0);  // Custom: typed values
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->setValue(50);
    StudiesKit::ByHand<QLineEdit>(panel, "thermal.strained-at")->setText(text);
    ThermalPlan steady = panel.PlanNow();
    steady.of = "block.step";
    QCOMPARE(steady.stressAtS, instants);
    QCOMPARE(steady.stressAtSWhyNot, error);
    QCOMPARE(steady.WhyItCannotBeWritten(), QString());
    StudiesKit::ByHand<QCheckBox>(panel, "thermal.transient")->setChecked(true);
    ThermalPlan transient = panel.PlanNow();
    transient.of = "block.step";
    QCOMPARE(transient.WhyItCannotBeWritten(), error);
  }
};

KESK_TEST(ThermalPanelSolveTest)
#include "ThermalPanelSolveTest.moc"
