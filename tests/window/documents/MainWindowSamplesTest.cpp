#include "KeskTest.h"
#include "DocumentsTestKit.h"
#include "common/MaterialsRecord.h"

#include <QComboBox>

#include "engine/EngineInternal.h"
#include "help/Manual.h"
#include "help/ManualDock.h"
#include "help/SampleDock.h"
#include "common/Samples.h"
#include "project/History.h"
#include "window/assistant/GuideFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "engine/EngineSession.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "commands/ToolRow.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QDockWidget>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTabBar>
#include <QScrollArea>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QJsonObject>
#include <QtTest>

namespace {

void SamplesWinWrite(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Ships a listed sample beside the test's own program folder: its main file and README.
void SamplesWinShip(const QString& program, const QString& id, const QByteArray& main = "{}") {
  const Sample* sample = Samples::Find(id);
  QVERIFY(sample);
  const QString folder = QDir(program).filePath("../Content/Samples/" + id);
  SamplesWinWrite(folder + "/" + sample->mainFile, main);
  SamplesWinWrite(folder + "/README.md", "# " + sample->title.toUtf8() + "\n\nA sample.\n");
}

// A stand-in rod in folder, its stress study held on one face and pulled on another in
// typed steel, given to panel as its part and measured there.
void SamplesWinRodOnPanel(const QString& folder, StudyPanel& panel) {
  SamplesWinWrite(QDir(folder).filePath("con-rod.step"), "ISO-10303-21; a box of 80 x 20 x 8 mm\n");
  SamplesWinWrite(QDir(folder).filePath("rod-compression-tension.cadstress.spec.json"),
                  R"({"name":"rod-compression-tension","of":"con-rod.step",)"
                  R"("material":{"name":"Steel","youngsModulusMPa":210000,"poissonsRatio":0.3,"yieldMPa":250},)"
                  R"("restraint":{"kind":"face","faces":["Face5"]},)"
                  R"("load":{"kind":"face","faces":["Face6"],"forceN":[2000,0,0]}})");
  panel.SetSubject(QDir(folder).filePath("con-rod.step"), QString());
  QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
}

// The con-rod sample as it ships opened in w on screen, under workspace.
bool SamplesWinShippedRod(MainWindow& w, const QString& workspace) {
  w.nobodyHere = true;
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return false;
  w.samples().OpenSample("con-rod");
  w.workspacesSide().SetWorkspace(workspace);
  return true;
}

// The shipped rod under Strength in a laptop's 1366 x 768 window, its study panel once
// the dock has said the rod is built (until then its Solve is held: "A sample is already
// running.") and the panel has measured the rod and taken its load face; null when it
// does not come to that.
StudyPanel* SamplesWinRodOnALaptop(MainWindow& w) {
  w.resize(1366, 768);
  if (!SamplesWinShippedRod(w, QStringLiteral("Strength"))) return nullptr;
  StudyPanel* panel = w.study().studyPanel;
  const bool ready = panel && QTest::qWaitFor(
                                  [panel, &w] {
                                    return !w.samples().sampleRunning && panel->Measured() && !panel->Carrying() &&
                                           panel->FacesOf("load").size() == 1;
                                  },
                                  60000);
  return ready ? panel : nullptr;
}

// The word beside the Sample dock's Solve ("Answered" once it has answered), and its
// button; null when the dock shows no Solve.
QPushButton* SamplesWinDockSolve(MainWindow& w, QString* beside = nullptr) {
  for (QPushButton* button : w.samples().sampleDock->findChildren<QPushButton*>()) {
    QWidget* holder = button->parentWidget();
    if (!button->property("handId").isValid() || !holder || holder->objectName() != QLatin1String("SampleRun"))
      continue;
    const auto* done = holder->parentWidget()->findChild<QLabel*>(QStringLiteral("SampleRunDone"));
    if (beside) *beside = done ? done->text() : QStringLiteral("(no word)");
    return button;
  }
  return nullptr;
}

// How many times the words the Sample dock shows over its README say it answered.
int SamplesWinAnsweredSaid(MainWindow& w) {
  int said = 0;
  for (const QLabel* label : w.samples().sampleDock->findChildren<QLabel*>())
    if (label->isVisibleTo(w.samples().sampleDock)) said += label->text().count(QStringLiteral("answered"), Qt::CaseInsensitive);
  return said;
}

// A record cut off while it was written.
const QByteArray kSamplesWinTorn = R"({"name": "rod-compression-tension", "solved": tr)";

QSettings SamplesWinLayout() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
}

QByteArray DiscardRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not there)");
}

// The rod's files a change of its material writes: its spec, and what its build wrote.
QStringList DiscardRodFiles(const QString& copy) {
  QStringList files;
  for (const char* name : {"con-rod.json", "con-rod.step", "con-rod.stl", "con-rod.cadbuild.json"})
    files << QDir(copy).filePath(QLatin1String(name));
  return files;
}

// Answers the next message box with the button of that text, keeping what it said.
void DiscardAnswer(QObject* owner, const QString& answer, QString* said) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, said] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    *said = box->informativeText();
    poll->stop();
    for (QAbstractButton* button : box->buttons())
      if (button->text().remove(QLatin1Char('&')) == answer) {
        button->click();
        return;
      }
    box->reject();
  });
  poll->start(10);
}

bool DiscardRodSettled(MainWindow& w) {
  return w.session && w.session->alive && w.session->waiting.isEmpty() && !w.partInHand.committing &&
         !w.partInHand.spec.isEmpty();
}

}  // namespace

class MainWindowSamplesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString program;

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    program = dir.filePath("app/bin");
    QVERIFY(QDir().mkpath(program));
    Samples::Internal::SetProgramFolder(program);
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
  }
  void cleanup() {
    QDir(dir.filePath("app")).removeRecursively();
    QDir(Samples::CopyParent()).removeRecursively();
    SamplesWinLayout().clear();
  }

  // The sample's part names a card on the engine's shelf, so that its Properties read
  // the card's name and a mass, as a part given a material by a person does.
  void theSamplePartNamesACardOnTheShelf() {
    QFile file(QStringLiteral(KESK_SOURCE_DIR "/resources/samples/con-rod/con-rod.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString material = QJsonDocument::fromJson(file.readAll()).object().value("material").toString();
    const EngineReply reply = Engine::RunJson({"materials", "list"}, 30000);
    QVERIFY2(reply.ran && reply.exitCode == 0, qPrintable(reply.sentence()));
    QList<MaterialEntry> cards;
    QString why;
    QVERIFY2(ReadMaterialEntries(reply.json, cards, why), qPrintable(why));
    QStringList names;
    for (const MaterialEntry& card : cards) names << card.name;
    QVERIFY2(names.contains(material), qPrintable(material + " not in " + names.join(", ")));
  }

  void openingRefuses_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("why");
    QTest::newRow("unknown") << "nope" << false << "there is no sample called nope";
    QTest::newRow("a verb runs") << "cnc" << true
                                 << "a sample's verb is running now; opening another would move the project out from "
                                    "under it";
    QTest::newRow("not shipped") << "v6" << false << "V6 Engine sample not found. Reinstall Kesk.";
  }
  void openingRefuses() {
    QFETCH(QString, id);
    QFETCH(bool, running);
    QFETCH(QString, why);
    SamplesWinShip(program, "cnc");
    MainWindow w;
    w.samples().sampleRunning = running;
    w.samples().OpenSample(id);
    QCOMPARE(w.lastMessage, why);
    QVERIFY(w.samples().currentSampleId.isEmpty());
    QVERIFY(w.samples().sampleDock->isHidden());
    QVERIFY(!QFileInfo::exists(Samples::CopyParent() + "/" + id));
  }

  // A sample with a ready record opens it without a build, and the copy is one act of
  // the history that leaves a saved window saved.
  void aReadyRecordOpensWithoutABuild() {
    SamplesWinShip(program, "cnc");
    MainWindow w;
    QVERIFY(!w.project().unsaved);
    w.samples().OpenSample("cnc");
    const QString copy = Samples::CopyParent() + "/cnc";
    QCOMPARE(w.projectRoot, copy);
    QCOMPARE(w.samples().currentSampleId, QStringLiteral("cnc"));
    QCOMPARE(w.samples().currentSampleFolder, copy);
    QVERIFY(QFileInfo::exists(copy + "/README.md"));
    QVERIFY(!w.samples().sampleDock->isHidden());
    QVERIFY(!w.samples().sampleRunning);
    QVERIFY(SamplesWinLayout().value("ReadingPanels/SampleDock/shown").toBool());
    QCOMPARE(w.history->acts.size(), 1);
    QCOMPARE(w.history->acts.first().title, QStringLiteral("Copy the CNC Machining Centre sample"));
    QVERIFY(!w.history->acts.first().undoable);
    QVERIFY(!w.project().unsaved);
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Opened CNC Machining Centre"));
    QVERIFY(!w.samples().sampleWarned);
    QVERIFY(w.samples().sampleDock->WhatItSays().contains("said  Opened CNC Machining Centre"));
    QVERIFY(w.readouts().ResultPanelSaid().contains("No result open: a sample was opened"));

    // The second opening finds the copy and adds nothing to the history.
    w.samples().OpenSample("cnc");
    QCOMPARE(w.history->acts.size(), 1);
  }

  // Getting Started over a sample starts in a new project of the person's: the sample's
  // folder keeps exactly the files it had, and the part goes into the new project.
  void gettingStartedLeavesTheSampleAsItWas() {
    SamplesWinShip(program, "cnc");
    MainWindow w;
    w.samples().OpenSample("cnc");
    const QString copy = Samples::CopyParent() + "/cnc";
    QCOMPARE(w.projectRoot, copy);
    const auto listing = [](const QString& folder) {
      QStringList files;
      QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
      while (walk.hasNext()) {
        const QFileInfo file(walk.next());
        files << QStringLiteral("%1 %2").arg(QDir(folder).relativeFilePath(file.filePath())).arg(file.size());
      }
      files.sort();
      return files;
    };
    const QStringList before = listing(copy);
    w.guide().FirstPartGuided();
    QVERIFY(QDir::cleanPath(w.projectRoot) != QDir::cleanPath(copy));
    QCOMPARE(QDir(w.projectRoot).dirName(), QStringLiteral("Untitled"));
    QCOMPARE(w.partInHand.folder, w.projectRoot);
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QCOMPARE(w.lastMessage, QStringLiteral("Getting Started closed the sample cnc, which nothing is added to, and "
                                           "opened the empty part Part1 in the new project Untitled; a save keeps "
                                           "the part once it holds a sketch or a body"));
    QCOMPARE(listing(copy), before);
  }

  // A copy that holds its project file is reopened when built, and built otherwise.
  void aCopyWithItsProjectIsReopenedOrBuilt_data() {
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("said");
    QTest::newRow("built") << true << "Reopened con-rod";
    QTest::newRow("not built") << false << "Built the part con-rod";
  }
  void aCopyWithItsProjectIsReopenedOrBuilt() {
    QFETCH(bool, built);
    QFETCH(QString, said);
    SamplesWinShip(program, "con-rod");
    const QString copy = Samples::CopyParent() + "/con-rod";
    SamplesWinWrite(copy + "/con-rod.keskproj.json", R"({"keskProject": 1})");
    SamplesWinWrite(copy + "/con-rod.json", R"({"name": "con-rod", "solid": {"kind": "box", "sizeMm": [80, 20, 8]}})");
    if (built) SamplesWinWrite(copy + "/con-rod.cadbuild.json", "{}");
    MainWindow w;
    w.samples().sampleBuildPollMs = 5;
    w.samples().OpenSample("con-rod");
    QCOMPARE(w.projectRoot, copy);
    for (const History::Act& act : w.history->acts) QVERIFY(!act.title.startsWith("Copy the"));  // nothing copied
    QTRY_VERIFY(!w.samples().sampleRunning);
    QCOMPARE(w.samples().sampleSaid, said);
    QVERIFY(!w.samples().sampleWarned);
    QVERIFY(QFileInfo::exists(copy + "/con-rod.cadbuild.json"));
    // The part built is drawn, and nothing is selected that the tree does not show
    // selected.
    if (!built) QVERIFY(!w.viewport->Parts().empty());
    QCOMPARE(w.viewport->SelectedPart(), -1);
  }

  // A study sample opens in its own study's workspace, whichever was in front; a sample
  // with no study leaves the workspace as it was.
  void aSampleOpensInItsStudysWorkspace_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("stress study from Thermal") << "con-rod" << "Thermal" << "Strength";
    QTest::newRow("stress study from Model") << "con-rod" << "Model" << "Strength";
    QTest::newRow("no study") << "cnc" << "Thermal" << "Thermal";
  }
  void aSampleOpensInItsStudysWorkspace() {
    QFETCH(QString, id);
    QFETCH(QString, before);
    QFETCH(QString, after);
    SamplesWinShip(program, id);
    const Sample* sample = Samples::Find(id);
    const QString copy = Samples::CopyParent() + "/" + id;
    SamplesWinWrite(copy + "/" + id + ".keskproj.json", R"({"keskProject": 1})");
    SamplesWinWrite(copy + "/" + sample->mainFile, "{}");
    SamplesWinWrite(Samples::BuiltRecord(*sample, copy), "{}");
    MainWindow w;
    w.pages().ShowViewportPage();
    w.workspacesSide().workspaces->Start(QString());
    w.workspacesSide().SetWorkspace(before);
    w.samples().OpenSample(id);
    QCOMPARE(w.samples().currentSampleId, id);
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), after);
    QVERIFY(!w.samples().sampleDock->isHidden());
  }

  // A part whose build is refused ends the wait and says it was not built.
  void aPartThatDoesNotBuildSaysSo() {
    SamplesWinShip(program, "con-rod", "not a spec");
    MainWindow w;
    w.samples().sampleBuildPollMs = 5;
    w.samples().OpenSample("con-rod");
    QVERIFY(w.samples().sampleRunning);
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Building"));
    QTRY_VERIFY(!w.samples().sampleRunning);
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Not built: the kernel's sentence is on the sheet"));
    QVERIFY(w.samples().sampleWarned);
    // Running on a copy that is not built is not offered.
    QVERIFY(w.samples().sampleDock->WhatItSays().contains("stress study  Solve  greyed"));
  }

  void runningASample_data() {
    QTest::addColumn<QByteArray>("refuse");   // the stand-in's refusal, or empty
    QTest::addColumn<QByteArray>("instead");  // how the stand-in's solve answers, or empty
    QTest::addColumn<QString>("left");        // the answer file before the run: "", "old", "fresh", "torn"
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("warned");
    const QByteArray refused("no solver here");
    QTest::newRow("answered") << QByteArray() << QByteArray() << "" << "Answered" << false;
    QTest::newRow("the engine refuses") << refused << QByteArray() << "" << "no solver here" << true;
    QTest::newRow("an old answer does not count") << refused << QByteArray() << "old" << "no solver here" << true;
    // A fresh record is no answer of a run that failed, nor one that does not read whole.
    QTest::newRow("a failed run's fresh record does not count")
        << refused << QByteArray() << "fresh" << "no solver here" << true;
    QJsonParseError torn{};
    QJsonDocument::fromJson(kSamplesWinTorn, &torn);
    QTest::newRow("a record that does not read whole does not count")
        << QByteArray() << QByteArray("unreadable") << "torn"
        << "rod-compression-tension.cadstress.json  not JSON  because  " + torn.errorString() << true;
  }
  void runningASample() {
    QFETCH(QByteArray, refuse);
    QFETCH(QByteArray, instead);
    QFETCH(QString, left);
    QFETCH(QString, said);
    QFETCH(bool, warned);
    QTemporaryDir copy;
    // Held and loaded on faces, so that the placeholder's record is solved: an unsolved
    // study ends with 1, which is no answer.
    SamplesWinWrite(copy.filePath("rod-compression-tension.cadstress.spec.json"),
                    R"({"name":"rod-compression-tension","restraint":{"faces":["Face5"]},)"
                    R"("load":{"faces":["Face6"],"forceN":[2000,0,0]}})");
    const QString answer = copy.filePath("rod-compression-tension.cadstress.json");
    if (!left.isEmpty()) SamplesWinWrite(answer, left == "torn" ? kSamplesWinTorn : QByteArray("{}"));
    if (left == "old") {
      QFile old(answer);
      QVERIFY(old.open(QIODevice::ReadWrite));
      QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    KeskTest::Env env("KESK_STANDIN_RUNS_REFUSE", refuse);
    KeskTest::Env answering("KESK_STANDIN_STUDY_ANSWER", instead);
    MainWindow w;
    const QString root = Engine::ProjectRoot();
    w.samples().currentSampleId = "con-rod";
    w.samples().currentSampleFolder = copy.path();
    if (left == "torn") {
      // The torn record stands for one the run itself left: written after the run began,
      // however long the window took to start on a busy machine.
      QFile torn(answer);
      QVERIFY(torn.open(QIODevice::ReadWrite));
      QVERIFY(torn.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    w.samples().RunSample("con-rod");
    QVERIFY(w.samples().sampleRunning);
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Running"));
    // One verb at a time.
    w.samples().RunSample("con-rod");
    QCOMPARE(w.lastMessage, QStringLiteral("A sample is already running."));
    QTRY_VERIFY(!w.samples().sampleRunning);
    QCOMPARE(w.samples().sampleSaid, said);
    QCOMPARE(w.samples().sampleWarned, warned);
    QCOMPARE(w.lastMessage, warned ? said : QStringLiteral("Kesk stand-in engine"));
    QCOMPARE(Engine::ProjectRoot(), root);
    if (!warned) QVERIFY(QFileInfo(answer).lastModified() > QDateTime::currentDateTime().addSecs(-60));
  }

  // The sample's solve answers in the study panel of its part as a solve run there would:
  // the part solved, its set-up read from the sample's spec.
  void aSamplesSolveIsThePartsStudy() {
    QTemporaryDir copy;
    MainWindow w;
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    SamplesWinRodOnPanel(copy.path(), *panel);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::NotRun));
    w.samples().currentSampleId = "con-rod";
    w.samples().currentSampleFolder = copy.path();
    QString notRun;
    QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(w, "con-rod", notRun), qPrintable(notRun));
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Answered"));
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    // Nothing of it is saved with the project yet.
    QCOMPARE(panel->OutcomeText(), QStringLiteral("Results of the solve just run."));
    QCOMPARE(panel->MaterialChosenName(), QStringLiteral("Steel"));
    // The study's typed steel is listed by its name, and chosen.
    QStringList chosen;
    for (const QComboBox* box : panel->findChildren<QComboBox*>())
      if (box->property("handId").toString() == "study.material")
        chosen << QString::number(box->currentIndex()) + " " + box->currentText();
    QCOMPARE(chosen, QStringList{"0 Steel"});
    QVERIFY2(!panel->CannotWhy().contains("a side with no face"), qPrintable(panel->CannotWhy()));
  }

  // A solve from the Simulation panel that leaves the sample's answer is taken by the
  // dock as its own step's is: Read Answer opens, and the dock says it was answered.
  void aSolveFromThePanelAnswersTheSample() {
    QTemporaryDir copy;
    MainWindow w;
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    SamplesWinRodOnPanel(copy.path(), *panel);
    if (QTest::currentTestFailed()) return;
    w.samples().currentSampleId = "con-rod";
    w.samples().currentSampleFolder = copy.path();
    QString notRun;
    QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(w, "con-rod", notRun), qPrintable(notRun));
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    // The panel solves the same study again, the dock still on what opening said.
    w.samples().sampleSaid = QStringLiteral("Built the part con-rod");
    const StudyPanel::Settlement solved = panel->LastSettlement();
    panel->Settle(solved);
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Answered"));
    // The dock says the answer itself: the load, that it holds, and by what factor.
    QVERIFY2(w.samples().sampleDock->WhatItSays().contains(
                 "said  At 2000 N it holds, with a factor of safety of "),
             qPrintable(w.samples().sampleDock->WhatItSays()));
    QVERIFY2(w.samples().sampleDock->WhatItSays().contains("answer  Read Answer  enabled"),
             qPrintable(w.samples().sampleDock->WhatItSays()));
  }

  // A sample solved after it was opened shows its answer in its study's workspace: the
  // line that said no result was open goes. In the heat study's workspace the stress
  // field is not drawn, and the line says where it is kept.
  void aSolvedSampleShowsItsAnswer_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("said");
    QTest::newRow("its own workspace") << "Strength" << true << "V6 Connecting Rod: Static Stress";
    QTest::newRow("the heat study's workspace")
        << "Thermal" << false << "no heat result open here: the stress answer is kept on the Simulation workspace";
  }
  void aSolvedSampleShowsItsAnswer() {
    QFETCH(QString, workspace);
    QFETCH(bool, drawn);
    QFETCH(QString, said);
    QTemporaryDir copy;
    MainWindow w;
    w.pages().ShowViewportPage();
    w.workspacesSide().workspaces->Start(QString());
    w.workspacesSide().SetWorkspace(workspace);
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    SamplesWinRodOnPanel(copy.path(), *panel);
    if (QTest::currentTestFailed()) return;
    w.study().ForgetTheResult(QStringLiteral("No result open: a sample was opened"));
    w.samples().currentSampleId = "con-rod";
    w.samples().currentSampleFolder = copy.path();
    w.samples().RunSample("con-rod");
    QTRY_VERIFY_WITH_TIMEOUT(w.readouts().ResultPanelSaid().contains(said), 60000);
    QVERIFY(!w.readouts().ResultPanelSaid().join('\n').contains("No result open"));
    QCOMPARE(w.viewport->FieldShown() != nullptr, drawn);
    // Its own workspace draws it.
    w.workspacesSide().SetWorkspace(QStringLiteral("Strength"));
    QVERIFY(w.viewport->FieldShown());
    QVERIFY(w.readouts().ResultPanelSaid().contains("V6 Connecting Rod: Static Stress"));
  }

  void aSampleWithoutAVerbIsNotRun() {
    MainWindow w;
    w.samples().RunSample("v6");
    QCOMPARE(w.lastMessage, QStringLiteral("the V6 Engine sample opens its shipped record and has no verb to run"));
    QVERIFY(!w.samples().sampleRunning);
  }

  void readingAnAnswerThatIsNotThere() {
    MainWindow w;
    w.samples().SampleStep("TenMinutesRead");
    const QString folder = QDir::toNativeSeparators(Samples::CopyParent() + "/bracket");
    QCOMPARE(w.lastMessage,
             QStringLiteral("bracket-side-load.cadstress.json is not in %1: the stress study has not answered there yet")
                 .arg(folder));
  }

  // A loaded folder that is a sample's copy makes that sample current.
  void aLoadedCopyIsRecognised() {
    const Sample* gantry = Samples::Find("gantry");
    const QString copy = Samples::CopyDir(*gantry, Samples::CopyParent());
    QVERIFY(QDir().mkpath(copy));
    MainWindow w;
    w.projectRoot = copy + "/";
    w.samples().NoteSampleDockAfterLayout();
    QCOMPARE(w.samples().currentSampleId, QStringLiteral("gantry"));
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Reopened gantry"));
    QVERIFY(!w.samples().sampleDock->isHidden());
  }

  void aStudySampleFollowsTheStudyWorkspaces() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.workspacesSide().workspaces->Start(QString());
    w.workspacesSide().SetWorkspace(QStringLiteral("Thermal"));
    w.samples().currentSampleId = "heatsink";
    w.samples().currentSampleFolder = dir.filePath("heatsink");
    w.samples().sampleDock->show();
    w.workspacesSide().SetWorkspace(QStringLiteral("Model"));
    // Whatever the workspace's own layout did with it, a study sample's dock goes.
    w.samples().sampleDock->show();
    emit w.workspacesSide().workspaces->Applied(-1);
    QVERIFY(w.samples().sampleDock->isHidden());
    QVERIFY(w.samples().sampleDockSetAside);
    w.workspacesSide().SetWorkspace(QStringLiteral("Thermal"));
    QVERIFY(!w.samples().sampleDock->isHidden());
    QVERIFY(!w.samples().sampleDockSetAside);
  }

  void theManualOpensAtAPanelsSection() {
    MainWindow w;
    QVERIFY(w.samples().manualDock->isHidden());
    w.samples().OpenPanelHelp("SampleDock");
    QVERIFY(!w.samples().manualDock->isHidden());
    QCOMPARE(w.samples().manualDock->shownChapter, QStringLiteral("01-a-part.md"));
    QCOMPARE(w.samples().manualDock->shownHeading, QStringLiteral("1.2 Building a part"));
    QVERIFY(w.samples().manualDock->headingReached);
    QVERIFY(SamplesWinLayout().value("ReadingPanels/ManualDock/shown").toBool());
    w.samples().OpenPanelHelp("NoSuchDock");
    QCOMPARE(w.lastMessage, QStringLiteral("NoSuchDock has no section of the manual named for it, so nothing was opened"));
  }

  void cancellingTheDialogOpensNothing() {
    SamplesWinShip(program, "cnc");
    MainWindow w;
    w.samples().OpenSampleDialog();
    auto* dialog = w.findChild<QDialog*>();
    QVERIFY(dialog);
    auto* list = dialog->findChild<QListWidget*>();
    list->setCurrentRow(0);
    auto* box = dialog->findChild<QDialogButtonBox*>();
    QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    QVERIFY(!KeskTest::HandIdOf(cancel).isEmpty());
    cancel->click();
    QVERIFY(KeskTest::HandIdOf(cancel).isEmpty());
    QVERIFY(KeskTest::HandIdOf(list).isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(w.samples().currentSampleId.isEmpty());
    QVERIFY(!QFileInfo::exists(Samples::CopyParent() + "/cnc"));
  }

  // The dialog's card says what Open will do until the copy is made, and that it was
  // copied and built only once the copy holds its built record.
  void theCardSaysWhatHasHappened_data() {
    QTest::addColumn<QString>("copy");  // "none", "copied" or "built"
    QTest::addColumn<QString>("card");
    QTest::newRow("before Open") << "none" << "Open copies it into Kesk Samples/con-rod and builds it.";
    QTest::newRow("copied, not built") << "copied" << "Opens the copy in Kesk Samples/con-rod as it is.";
    QTest::newRow("copied and built") << "built"
                                      << "Copied into Kesk Samples/con-rod and built; Open opens that copy as it is.";
  }
  void theCardSaysWhatHasHappened() {
    QFETCH(QString, copy);
    QFETCH(QString, card);
    SamplesWinShip(program, "con-rod");
    const QString folder = Samples::CopyParent() + "/con-rod";
    if (copy != "none") SamplesWinWrite(folder + "/con-rod.json", "{}");
    if (copy == "built") SamplesWinWrite(folder + "/con-rod.cadbuild.json", "{}");
    MainWindow w;
    w.samples().OpenSampleDialog();
    auto* dialog = w.findChild<QDialog*>();
    QVERIFY(dialog);
    auto* list = dialog->findChild<QListWidget*>();
    QVERIFY(list && list->count() == 1);
    const QString expected = Samples::SummarySaid(*Samples::Find("con-rod")) + ". " + card;
    QCOMPARE(list->item(0)->toolTip(), expected);
    bool shown = false;
    for (QLabel* label : dialog->findChildren<QLabel*>()) shown = shown || label->text() == expected;
    QVERIFY(shown);
    dialog->reject();
  }

  void theDialogOpensTheChosenSampleAfterClosing() {
    SamplesWinShip(program, "cnc");
    MainWindow w;
    w.samples().OpenSampleDialog();
    auto* dialog = w.findChild<QDialog*>();
    QVERIFY(dialog);
    auto* list = dialog->findChild<QListWidget*>();
    // Only the shipped sample is listed, so the first row can be opened at once.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("CNC Machining Centre"));
    QCOMPARE(list->item(0)->toolTip(), QStringLiteral("Assembly, 1016 parts. Open copies it into Kesk Samples/cnc and builds it."));
    QPushButton* open = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == "samples.open") open = button;
    QVERIFY(open);
    QVERIFY(open->isEnabled());
    open->click();
    QVERIFY(KeskTest::HandIdOf(list).isEmpty());
    QVERIFY(w.samples().currentSampleId.isEmpty());
    QTRY_COMPARE(w.samples().currentSampleId, QStringLiteral("cnc"));
  }

  // With no sample beside the program the dialog lists none and says why Open is greyed.
  void theDialogOffersNoSampleThatIsNotThere() {
    MainWindow w;
    w.samples().OpenSampleDialog();
    auto* dialog = w.findChild<QDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QListWidget*>()->count(), 0);
    QPushButton* open = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == "samples.open") open = button;
    QVERIFY(open);
    QVERIFY(!open->isEnabled());
    QCOMPARE(open->property("handWhy").toString(),
             QStringLiteral("No samples are installed beside this copy of Kesk, so there is none to open."));
    dialog->reject();
  }
};

// The reading panels' keys and widths need the window on screen, with its viewport.
class MainWindowReadingPanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
  }
  void cleanup() {
    QDir(Samples::CopyParent()).removeRecursively();
    SamplesWinLayout().clear();
  }

  // Closed with its key, the Sample dock stays closed after the next layout.
  void theSampleDockKeyIsRemembered() {
    const QString copy = Samples::CopyDir(*Samples::Find("gantry"), Samples::CopyParent());
    QVERIFY(QDir().mkpath(copy));
    MainWindow w;
    w.resize(1600, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowViewportPage();
    w.projectRoot = copy;
    w.samples().NoteSampleDockAfterLayout();
    QTRY_VERIFY(w.samples().sampleDock->isVisible());
    w.samples().sampleDock->toggleViewAction()->trigger();
    QVERIFY(w.samples().sampleDock->isHidden());
    QCOMPARE(SamplesWinLayout().value("ReadingPanels/SampleDock/shown").toBool(), false);
    w.samples().NoteSampleDockAfterLayout();
    QVERIFY(w.samples().sampleDock->isHidden());
  }

  // Home shows no panels: the manual left open, and put back by a layout applied while
  // Home is in front (a project reopened from the Home page's recent list, say), waits
  // with the panels Home put away and comes back with them as the view comes forward.
  void theManualWaitsBehindHome() {
    MainWindow w;
    w.resize(1366, 740);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowViewportPage();
    ManualDock* manual = w.samples().manualDock;
    manual->toggleViewAction()->trigger();
    QTRY_VERIFY(manual->isVisible());
    w.pages().ShowStartPage(true);
    QTRY_VERIFY(w.pages().OnHomePage() && manual->isHidden());
    w.samples().NoteSampleDockAfterLayout();
    KeskTest::SettleLayout(w);
    QVERIFY2(manual->isHidden(), "the manual stands over the Home page");
    w.pages().ShowViewportPage();
    QTRY_VERIFY(manual->isVisible());
  }

  // The manual opened by its key or from the Help menu reads in a tab of the panels'
  // column at its own width, the view keeping as much as the columns beside it, and takes
  // most of the column's height; another tab brought in front, or the manual closed, the
  // column has its width back and the view its room.
  void theManualReadsAtItsWidthWhileInFront_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("a whole 1920 screen, by its key") << QSize(1920, 1050) << true;
    QTest::newRow("the window a 1920 screen opens with, from the menu") << QSize(1600, 950) << false;
    QTest::newRow("a laptop's screen, by its key") << QSize(1366, 740) << true;
  }
  void theManualReadsAtItsWidthWhileInFront() {
    QFETCH(QSize, size);
    QFETCH(bool, byKey);
    MainWindow w;
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowViewportPage();
    KeskTest::SettleLayout(w);
    auto* tree = w.findChild<QDockWidget*>("OutlinerDock");
    QVERIFY(tree && tree->isVisible());
    const int column = tree->width();
    QVERIFY2(column < 560, qPrintable(QString::number(column)));
    const int view = w.centralWidget()->width();
    ManualDock* manual = w.samples().manualDock;
    if (byKey) {
      manual->toggleViewAction()->trigger();
    } else {
      QString why;
      QVERIFY2(w.samples().ShowManualAt("README.md", QString(), why), qPrintable(why));
    }
    QTRY_VERIFY(manual->isVisible() && !manual->visibleRegion().isEmpty());
    QCOMPARE(manual->shownChapter, QStringLiteral("README.md"));
    QVERIFY(SamplesWinLayout().value("ReadingPanels/ManualDock/shown").toBool());
    const auto said = [&] {
      return QStringLiteral("the column %1 wide before, the manual %2 by %3 at x %4, the tree at x %5, the view %6 wide of %7")
          .arg(column)
          .arg(manual->width())
          .arg(manual->height())
          .arg(manual->x())
          .arg(tree->x())
          .arg(w.centralWidget()->width())
          .arg(view);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(manual->width() == 560, qPrintable(said()), 60000);
    KeskTest::SettleLayout(w);
    QVERIFY2(manual->width() == 560 && manual->x() == tree->x(), qPrintable(said()));
    QCOMPARE(SamplesWinLayout().value("ReadingPanels/columnBeforeManual").toInt(), column);
    // The view keeps at least as much as the columns beside it.
    const QRect centre(w.centralWidget()->mapTo(&w, QPoint(0, 0)), w.centralWidget()->size());
    QVERIFY2(centre.width() >= centre.left() - 6 + std::max(0, w.width() - centre.right() - 1 - 6), qPrintable(said()));
    int columnHigh = 0;
    for (QDockWidget* dock : w.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
      if (dock->isVisible() && !dock->visibleRegion().isEmpty() && dock->x() == manual->x() &&
          w.dockWidgetArea(dock) == Qt::LeftDockWidgetArea)
        columnHigh += dock->height();
    QVERIFY2(manual->height() * 2 >= columnHigh, qPrintable(said() + QStringLiteral(", the column %1 high").arg(columnHigh)));

    // A tab of the column brought in front of the manual has the column's width, and the
    // manual brought back reads at its own again.
    QDockWidget* behind = nullptr;
    for (QDockWidget* tab : w.tabifiedDockWidgets(manual))
      if (!behind && tab->toggleViewAction()->isChecked()) behind = tab;
    QVERIFY(behind);
    behind->raise();
    QTRY_VERIFY(!behind->visibleRegion().isEmpty() && manual->visibleRegion().isEmpty());
    QTRY_VERIFY2_WITH_TIMEOUT(behind->width() == column, qPrintable(said()), 60000);
    manual->raise();
    QTRY_VERIFY2_WITH_TIMEOUT(!manual->visibleRegion().isEmpty() && manual->width() == 560, qPrintable(said()), 60000);

    manual->toggleViewAction()->trigger();
    QVERIFY(manual->isHidden());
    QVERIFY(!SamplesWinLayout().value("ReadingPanels/ManualDock/shown").toBool());
    QTRY_VERIFY2_WITH_TIMEOUT(tree->width() == column, qPrintable(said()), 60000);
    KeskTest::SettleLayout(w);
    QCOMPARE(tree->width(), column);
    QVERIFY(std::abs(w.centralWidget()->width() - view) <= 1);
  }

};

// The samples as they ship, opened on the real engine in a window on screen.
class MainWindowShippedSamplesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // The samples that ship beside the program.
    Samples::Internal::SetProgramFolder(QString());
  }
  void cleanup() {
    QDir(Samples::CopyParent()).removeRecursively();
    Engine::SetProjectRoot(QString());
  }

  // The shipped rod's study holds what its README says: the big end's 24 mm bore held,
  // the small end's 14 mm bore pulled along the beam, and each glyph drawn on its bore.
  void theShippedRodIsHeldAndPulledByItsBores() {
    MainWindow w;
    QVERIFY(SamplesWinShippedRod(w, QStringLiteral("Strength")));
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && panel->FacesOf("restraint").size() == 1 &&
                                 panel->FacesOf("load").size() == 1,
                             60000);
    const auto bore = [](const StudyPanel::PickedFace& face) {
      return QStringLiteral("%1 %2 mm2 at x %3")
          .arg(face.geometry, QString::number(qRound(face.size)), QString::number(qRound(face.centre[0])));
    };
    QCOMPARE(bore(panel->FacesOf("restraint").first()), QStringLiteral("Cylinder 1508 mm2 at x 0"));
    QCOMPARE(bore(panel->FacesOf("load").first()), QStringLiteral("Cylinder 880 mm2 at x 150"));
    QStringList glyphs;
    for (const StudyGlyph& glyph : panel->Glyphs())
      glyphs << QStringLiteral("%1 on %2").arg(glyph.kind).arg(glyph.face);
    QCOMPARE(glyphs, (QStringList{QStringLiteral("0 on %1").arg(panel->FacesOf("restraint").first().index),
                                  QStringLiteral("1 on %1").arg(panel->FacesOf("load").first().index)}));
    const QString load = QStringLiteral("Loads\tForce: 2000 N +X at Face 8 (Body 1)");
    QVERIFY2(panel->StepsView()->TreeSaid().contains(load), qPrintable(panel->StepsView()->TreeSaid().join('\n')));
    QCOMPARE(panel->CannotWhy(), QString());

    // Solved from the sample's dock, the study stays as it was set up: solvable again.
    QString notRun;
    QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(w, "con-rod", notRun), qPrintable(notRun));
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Answered"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->OutcomeNow(), int(StudyPanel::Solved), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    QVERIFY2(panel->StepsView()->TreeSaid().contains(load), qPrintable(panel->StepsView()->TreeSaid().join('\n')));
    QCOMPARE(panel->CannotWhy(), QString());
  }

  // Under Thermal the rod's big end is held at 20 C on the face its study names: the
  // boundary names that face as the window names a face, and the bore the view tints is
  // the bore it labels, redrawn after the study moved to another workspace and back.
  void theRodsHeldBoreIsLabelledWhereItIsTinted() {
    MainWindow w;
    w.resize(1366, 768);
    QVERIFY(SamplesWinShippedRod(w, QStringLiteral("Thermal")));
    ThermalPanel* panel = w.study().thermalPanel;
    QVERIFY(panel);
    const auto held = [&w] {
      for (const StudyGlyph& glyph : w.viewport->StudyGlyphsDrawn())
        if (glyph.kind == 10) return glyph.face;
      return 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && held() > 0 &&
                                 w.viewport->AllFaces().contains(held()),
                             60000);
    const int face = held();
    QCOMPARE(panel->PickedFor(0).name, QStringLiteral("Face %1").arg(face));
    Vec3 tint;
    // Away from Thermal the bore is neither tinted nor labelled; back under it, both.
    for (const char* workspace : {"Thermal", "Model", "Thermal"}) {
      const bool thermal = QLatin1String(workspace) == QLatin1String("Thermal");
      w.workspacesSide().SetWorkspace(QLatin1String(workspace));
      QTRY_COMPARE_WITH_TIMEOUT(w.viewport->StudyFaceTint(face, tint), thermal, 60000);
      w.viewport->grabFramebuffer();
      QVERIFY2(w.viewport->studyLabelsDrawn.size() == (thermal ? 1u : 0u), workspace);
    }
  }

  // The rod's pull typed again in its case row is what the viewport's label on its arrow
  // says: the label stayed at the pull the study came with.
  void theRodsPullTypedAgainIsWhatItsArrowSays() {
    MainWindow w;
    QVERIFY(SamplesWinShippedRod(w, QStringLiteral("Strength")));
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    const auto pull = [&w] {
      for (const StudyGlyph& glyph : w.viewport->StudyGlyphsDrawn())
        if (glyph.kind == 1) return glyph.label;
      return QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && !pull().isEmpty(), 60000);
    QCOMPARE(pull(), QStringLiteral("2000 N"));
    QDoubleSpinBox* along = nullptr;
    for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == QLatin1String("study.case-1.fx")) along = box;
    QVERIFY(along);
    along->setValue(3000);
    QTRY_COMPARE(pull(), QStringLiteral("3000 N"));
  }

  // The rod solved from its dock and its answer read on a laptop's screen: the stress
  // field is on the part's tab and on the record's. Thermal taken with the record in front, and the part's tab
  // brought forward there, draws no stress on the part: that field is the Strength
  // workspace's, and comes back there.
  void theRodsStressAnswerStaysOnStrength() {
    MainWindow w;
    StudyPanel* panel = SamplesWinRodOnALaptop(w);
    QVERIFY(panel);
    QString notRun;
    QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(w, "con-rod", notRun), qPrintable(notRun));
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    // The height the panel settles at beside the result, once the summary has taken its own.
    KeskTest::SettleLayout(w);
    const int panelHigh = w.studyDock->height();
    w.samples().ReadSampleAnswer("con-rod");
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().documents.size(), 2, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().CurrentDocument(), 2, 60000);
    // The answer's Results dock opens under the view, and the study panel keeps its
    // height in the column beside it.
    QTRY_VERIFY_WITH_TIMEOUT(w.resultsDock->isVisible(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.studyDock->height(), panelHigh, 60000);
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Thermal"));
    QVERIFY(!w.viewport->FieldShown());
    QString why;
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY(!w.viewport->FieldShown());
    QCOMPARE(w.study().shownStudyKind, QString());
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    QCOMPARE(w.study().shownStudyKind, QStringLiteral("Strength"));
  }

  // Read Answer with the answer's tab open already brings that tab forward: no second
  // tab of the same record, and the Results dock stays where it stood.
  void readAnswerBringsItsOpenTabForward_data() {
    QTest::addColumn<bool>("fromThePart");  // the part's tab in front when it is pressed
    QTest::newRow("the answer in front") << false;
    QTest::newRow("the part in front") << true;
  }
  void readAnswerBringsItsOpenTabForward() {
    QFETCH(bool, fromThePart);
    MainWindow w;
    StudyPanel* panel = SamplesWinRodOnALaptop(w);
    QVERIFY(panel);
    QString notRun;
    QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(w, "con-rod", notRun), qPrintable(notRun));
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Answered"));
    // Read Answer is pressed once the answer is on the part, as a person sees it there.
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    w.samples().ReadSampleAnswer("con-rod");
    QTRY_VERIFY2_WITH_TIMEOUT(w.docs().documents.size() == 2, qPrintable(w.lastMessage), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().CurrentDocument(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.resultsDock->isVisible(), 60000);
    KeskTest::SettleLayout(w);
    const QRect dockAt = w.resultsDock->geometry();
    QString why;
    if (fromThePart) {
      QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
      KeskTest::SettleLayout(w);
    }
    w.samples().ReadSampleAnswer("con-rod");
    QCOMPARE(w.docs().CurrentDocument(), 2);
    KeskTest::SettleLayout(w);
    QCOMPARE(w.docs().documents.size(), 2);
    QVERIFY(w.resultsDock->isVisible());
    QCOMPARE(w.resultsDock->geometry(), dockAt);
    QCOMPARE(w.lastMessage, QString("rod-compression-tension.cadstress.json is open already: its tab is in front."));
  }

  // The rod solved from its dock, its answer opened in a tab of its own and the part's
  // tab brought forward again: nothing was changed, so the result is the part's as it
  // stands, and is not called out of date, in the steps or in the dock.
  void theRodsFreshAnswerIsNotOutOfDateOnItsPart_data() {
    QTest::addColumn<double>("force");  // the load set after the solve, N
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("read");  // the answer read into its tab before the change
    QTest::newRow("another figure") << 2500.0 << 1 << false << true;
    QTest::newRow("another direction") << 2000.0 << 2 << false << true;
    QTest::newRow("reversed") << 2000.0 << 1 << true << true;
    // The force's boxes typed with the same figure the other way round.
    QTest::newRow("its boxes turned") << 2000.0 << -1 << false << true;
    QTest::newRow("another direction, the answer not read") << 2000.0 << 2 << false << false;
  }
  void theRodsFreshAnswerIsNotOutOfDateOnItsPart() {
    QFETCH(double, force);
    QFETCH(int, direction);
    QFETCH(bool, reversed);
    QFETCH(bool, read);
    MainWindow w;
    StudyPanel* panel = SamplesWinRodOnALaptop(w);
    QVERIFY(panel);
    QString notRun;
    QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(w, "con-rod", notRun), qPrintable(notRun));
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Answered"));
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    QString why;
    if (read) {
      w.samples().ReadSampleAnswer("con-rod");
      QTRY_COMPARE_WITH_TIMEOUT(w.docs().documents.size(), 2, 60000);
      QTRY_COMPARE_WITH_TIMEOUT(w.docs().CurrentDocument(), 2, 60000);
      QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    }
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && !panel->PartLeftBehind(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    KeskTest::SettleLayout(w);
    QVERIFY2(!panel->StepsView()->OutOfDate(), qPrintable(panel->StepsView()->TreeSaid().join('\n')));
    // Another load is another set-up: its result is out of date until the load is back,
    // and the dock says so beside Solve rather than that the sample answered.
    const auto dockSaid = [&w] {
      for (const QString& line : w.samples().sampleDock->WhatItSays().split('\n'))
        if (line.startsWith("said  ")) return line;
      return QString("no said line");
    };
    QVERIFY2(dockSaid().startsWith("said  At 2000 N it holds, with a factor of safety of "), qPrintable(dockSaid()));
    QString beside;
    QVERIFY(SamplesWinDockSolve(w, &beside));
    QCOMPARE(beside, QString("Answered"));
    // Said once, beside Solve: the answer's sentence under the rows says what it is.
    QCOMPARE(SamplesWinAnsweredSaid(w), 1);
    if (direction >= 0) {
      QVERIFY2(panel->SetForceValue(force, direction, reversed, why), qPrintable(why));
    } else {
      const QJsonArray solved = panel->SetupNow().value("load").toObject().value("forceN").toArray();
      QCOMPARE(solved.size(), 3);
      for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>()) {
        const QString id = box->property("handId").toString();
        if (!id.startsWith("study.case-1.f")) continue;
        const int k = id.right(1).toInt() - 1;
        box->setValue(-solved[k].toDouble());
        emit box->editingFinished();
      }
    }
    QTRY_VERIFY2_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), qPrintable(w.samples().sampleDock->WhatItSays()), 60000);
    QCOMPARE(dockSaid(), QString("said  Out of date - Solve again"));
    // Nor does the word beside Solve say the sample answered.
    QVERIFY(SamplesWinDockSolve(w, &beside));
    QCOMPARE(beside, QString());
    QVERIFY2(panel->SetForceValue(2000, 1, false, why), qPrintable(why));
    QVERIFY(!panel->StepsView()->OutOfDate());
    QVERIFY2(dockSaid().startsWith("said  At 2000 N it holds, with a factor of safety of "), qPrintable(dockSaid()));
    QVERIFY(SamplesWinDockSolve(w, &beside));
    QCOMPARE(beside, QString("Answered"));
    QCOMPARE(SamplesWinAnsweredSaid(w), 1);
  }

  // The rod solved, then its pull set to another figure and reversed in the study panel:
  // the dock's Solve, which solves the sample as it ships, would put the panel back to
  // that and lose the edits. It solves the study as it is set up instead, saying so, and
  // keeps the edits; the dock then answers for that load, not as the sample's answer.
  void theDocksSolveKeepsTheStudysEdits() {
    MainWindow w;
    StudyPanel* panel = SamplesWinRodOnALaptop(w);
    QVERIFY(panel);
    QString notRun;
    QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(w, "con-rod", notRun), qPrintable(notRun));
    QCOMPARE(w.samples().sampleSaid, QStringLiteral("Answered"));
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    const auto dockSaid = [&w] {
      for (const QString& line : w.samples().sampleDock->WhatItSays().split('\n'))
        if (line.startsWith("said  ")) return line;
      return QString("no said line");
    };
    QVERIFY2(dockSaid().startsWith("said  At 2000 N it holds, with a factor of safety of "),
             qPrintable(dockSaid()));
    QPushButton* solve = SamplesWinDockSolve(w);
    QVERIFY(solve);
    QTRY_VERIFY_WITH_TIMEOUT((solve = SamplesWinDockSolve(w)) && solve->isEnabled(), 60000);
    QString why;
    QVERIFY2(panel->SetForceValue(2669, 1, true, why), qPrintable(why));
    const QJsonObject edited = panel->LoadValuesNow();
    QTRY_VERIFY_WITH_TIMEOUT(w.project().unsaved, 60000);
    QTRY_VERIFY_WITH_TIMEOUT((solve = SamplesWinDockSolve(w)) && solve->isEnabled() &&
                                 w.samples().sampleDock->findChild<QWidget*>("SampleRun")->toolTip().contains(
                                     "this Solve solves it as it is set up now"),
                             60000);
    QCOMPARE(dockSaid(), QString("said  Out of date - Solve again"));
    solve->click();
    QTRY_COMPARE_WITH_TIMEOUT(panel->OutcomeNow(), int(StudyPanel::Solved), 180000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->SolveUnderWay(), 60000);
    // The edits are what was solved, and still the study's.
    QCOMPARE(panel->LoadValuesNow(), edited);
    QVERIFY(w.project().unsaved);
    QTRY_VERIFY2_WITH_TIMEOUT(dockSaid().startsWith("said  Answered for 2669 N, not the sample's 2000 N: at 2669 N it holds"),
                              qPrintable(dockSaid()), 60000);
    QString beside;
    QVERIFY((solve = SamplesWinDockSolve(w, &beside)) && solve->isEnabled());
    QCOMPARE(beside, QString());
  }

  // Opened again while its copy is the project, the rod keeps its answer on show: the
  // summary does not say that no result is open while the study panel holds one.
  void theRodOpenedAgainKeepsItsAnswerOnShow() {
    MainWindow w;
    StudyPanel* panel = SamplesWinRodOnALaptop(w);
    QVERIFY(panel);
    QString notRun;
    QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(w, "con-rod", notRun), qPrintable(notRun));
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    w.samples().OpenSample("con-rod");
    QTRY_VERIFY_WITH_TIMEOUT(!w.samples().sampleRunning && panel->Measured() && !panel->Carrying(), 60000);
    KeskTest::SettleLayout(w);
    QVERIFY2(!w.readouts().ResultPanelSaid().join('\n').contains("No result open"),
             qPrintable(w.readouts().ResultPanelSaid().join('\n')));
    QVERIFY(w.viewport->FieldShown());
    QVERIFY2(w.samples().sampleDock->WhatItSays().contains("said  Reopened con-rod. At 2000 N it holds"),
             qPrintable(w.samples().sampleDock->WhatItSays()));
  }

  // Tabbed with the study panel under Strength, the Sample dock stands alone under
  // Thermal: the tabs of the group it left go with it, and no strip of tabs is left
  // over its title or any other panel's.
  void noTabsAreLeftOfAGroupAWorkspaceUndid() {
    MainWindow w;
    StudyPanel* panel = SamplesWinRodOnALaptop(w);
    QVERIFY(panel);
    const auto tabsLeft = [&w] {
      QStringList left;
      for (QTabBar* bar : w.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisible() && bar->count() < 2) left << (bar->count() ? bar->tabText(0) : QStringLiteral("none"));
      return left.join(QStringLiteral(", "));
    };
    for (const char* workspace : {"Thermal", "Strength", "Thermal"}) {
      w.workspacesSide().workspaces->SwitchTo(QLatin1String(workspace));
      QTRY_COMPARE_WITH_TIMEOUT(tabsLeft(), QString(), 60000);
    }
  }

  // A new part asked for while an answer of the rod is on its way is refused, and the
  // window stays on the rod's project rather than going on to one whose part never came.
  void aNewPartWaitsForTheRodsAnswer() {
    MainWindow w;
    QVERIFY(SamplesWinShippedRod(w, QStringLiteral("Model")));
    const QString copy = Samples::CopyParent() + "/con-rod";
    QTRY_COMPARE_WITH_TIMEOUT(w.openPath, QDir(copy).filePath("con-rod.step"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.session->waiting.isEmpty(), 60000);
    const QString root = QDir::cleanPath(w.projectRoot);
    const int documents = w.docs().documents.size();
    w.session->Ask(QJsonObject{{"op", "part.spec"}}, [](const EngineSession::Answer&) {});
    w.NewEmptyPart();
    QCOMPARE(QDir::cleanPath(w.projectRoot), root);
    QCOMPARE(w.docs().documents.size(), documents);
    QCOMPARE(w.openPath, QDir(copy).filePath("con-rod.step"));
  }

  // The rod is of one steel wherever it is read: the part's card is the stress study's
  // material, and the thermal study, which has none of its own, starts with it too,
  // whichever study is opened first.
  void theShippedRodIsOfItsPartsSteelInBothStudies_data() {
    QTest::addColumn<bool>("strengthFirst");
    QTest::newRow("Strength, then Thermal") << true;
    QTest::newRow("Thermal, then Strength") << false;
  }
  void theShippedRodIsOfItsPartsSteelInBothStudies() {
    QFETCH(bool, strengthFirst);
    MainWindow w;
    QVERIFY(SamplesWinShippedRod(w, strengthFirst ? QStringLiteral("Strength") : QStringLiteral("Thermal")));
    const QString materials = QStringLiteral("Materials\tSteel S235");
    const auto strength = [&w, &materials] {
      w.workspacesSide().SetWorkspace(QStringLiteral("Strength"));
      StudyPanel* stress = w.study().studyPanel;
      QVERIFY(stress);
      QTRY_VERIFY_WITH_TIMEOUT(stress->Measured() && !stress->Carrying() && stress->LibraryAnswered() &&
                                   stress->FacesOf("load").size() == 1,
                               60000);
      QTRY_VERIFY2_WITH_TIMEOUT(stress->PlanNow().materialFromCard &&
                                    stress->PlanNow().materialName == QStringLiteral("Steel-S235"),
                                qPrintable(stress->StepsView()->TreeSaid().join('\n')), 60000);
      QVERIFY2(stress->StepsView()->TreeSaid().contains(materials),
               qPrintable(stress->StepsView()->TreeSaid().join('\n')));
    };
    const auto thermal = [&w, &materials] {
      w.workspacesSide().SetWorkspace(QStringLiteral("Thermal"));
      ThermalPanel* heat = w.study().thermalPanel;
      QVERIFY(heat);
      QTRY_VERIFY2_WITH_TIMEOUT(heat->Measured() && heat->PlanNow().fromCard &&
                                    heat->PlanNow().card == QStringLiteral("Steel-S235"),
                                qPrintable(heat->StepsView()->TreeSaid().join('\n')), 60000);
      QTRY_VERIFY2_WITH_TIMEOUT(heat->StepsView()->TreeSaid().contains(materials),
                                qPrintable(heat->StepsView()->TreeSaid().join('\n')), 60000);
    };
    if (strengthFirst) {
      strength();
      if (QTest::currentTestFailed()) return;
      thermal();
    } else {
      thermal();
      if (QTest::currentTestFailed()) return;
      strength();
    }
  }

  // A material chosen in Properties is written to the rod's files at once. Leaving with
  // Discard leaves every one of them as it was before the change; leaving with Save keeps
  // the change.
  void theWayOutsAnswerDecidesWhatTheRodsFilesHold_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("material");
    QTest::newRow("discard") << "Discard" << "Steel-S235";
    QTest::newRow("save") << "Save" << "Aluminium-6061-T6";
  }
  void theWayOutsAnswerDecidesWhatTheRodsFilesHold() {
    QFETCH(QString, answer);
    QFETCH(QString, material);
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.samples().OpenSample("con-rod");
    const QString copy = Samples::CopyParent() + "/con-rod";
    QTRY_VERIFY_WITH_TIMEOUT(DiscardRodSettled(w) && w.openPath == QDir(copy).filePath("con-rod.step"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.project().unsaved, 60000);
    QHash<QString, QByteArray> before;
    for (const QString& file : DiscardRodFiles(copy)) before.insert(file, DiscardRead(file));
    const QString spec = QDir(copy).filePath("con-rod.json");
    QCOMPARE(QJsonDocument::fromJson(before.value(spec)).object().value("material").toString(),
             QStringLiteral("Steel-S235"));

    w.panels().OnBodyMaterialChosen(QStringLiteral("Aluminium-6061-T6"));
    QTRY_VERIFY_WITH_TIMEOUT(DiscardRead(spec).contains("Aluminium-6061-T6"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(DiscardRodSettled(w), 60000);
    QVERIFY(w.project().unsaved);

    w.nobodyHere = false;
    QString said;
    DiscardAnswer(&w, answer, &said);
    QVERIFY(w.projectLife().KeepWorkFirst([](bool) {}));
    QVERIFY(!said.isEmpty());
    QCOMPARE(QJsonDocument::fromJson(DiscardRead(spec)).object().value("material").toString(), material);
    if (answer == QLatin1String("Discard")) {
      for (const QString& file : DiscardRodFiles(copy))
        QVERIFY2(DiscardRead(file) == before.value(file), qPrintable(QFileInfo(file).fileName()));
    } else {
      QVERIFY(!w.project().unsaved);
    }
  }
};


// On a laptop's 1366 x 768 screen, the window fitted to it as at start.
class MainWindowLaptopReadingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
  }
  void cleanup() { SamplesWinLayout().clear(); }

  // The manual's key beside a new part reads the manual in the panels' column at its own
  // width; a sketch started then gets the column's whole height and at least its own
  // least size, the manual waiting behind it as a tab.
  void theManualReadsAtItsWidthAndMakesWayForASketch() {
    MainWindow w;
    w.NobodyIsHere();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.FitToScreen();
    QTRY_COMPARE(w.size(), QSize(1366, 768));
    w.NewEmptyPart();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QTRY_VERIFY(w.toolRows().toolRow && w.toolRows().toolRow->isVisible());
    ManualDock* manual = w.samples().manualDock;
    KeskTest::SettleLayout(w);
    manual->toggleViewAction()->trigger();
    QTRY_VERIFY(manual->isVisible() && !manual->visibleRegion().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(manual->width(), 560, 60000);
    KeskTest::SettleLayout(w);
    QVERIFY2(w.viewport->width() >= 560, qPrintable(QString::number(w.viewport->width())));

    emit w.toolRows().toolRow->SketchWanted(QStringLiteral("XY"));
    QDockWidget* sketch = w.sketch().sketchDock;
    QTRY_VERIFY(w.sketch().SketchOpen() && sketch->isVisible());
    auto* scroll = qobject_cast<QScrollArea*>(sketch->widget());
    QVERIFY(scroll && scroll->widget());
    const QSize least = scroll->widget()->minimumSizeHint();
    const auto squeezed = [&] {
      const QSize room = scroll->viewport()->size();
      if (!sketch->visibleRegion().isEmpty() && room.width() >= least.width() && room.height() >= least.height())
        return QString();
      return QStringLiteral("the sketch panel has %1 by %2 of its least %3 by %4")
          .arg(room.width())
          .arg(room.height())
          .arg(least.width())
          .arg(least.height());
    };
    QTRY_COMPARE(squeezed(), QString());
    QVERIFY(w.tabifiedDockWidgets(sketch).contains(manual));
    QVERIFY(manual->toggleViewAction()->isChecked());
    QCoreApplication::processEvents();
    QCOMPARE(squeezed(), QString());
  }
};

KESK_TEST(MainWindowSamplesTest)
KESK_GL_TEST(MainWindowReadingPanelsTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopReadingTest)
KESK_GL_TEST(MainWindowShippedSamplesTest)
#include "MainWindowSamplesTest.moc"
