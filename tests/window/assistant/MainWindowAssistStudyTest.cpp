#include "KeskTest.h"

#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/assistant/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/part/NodesFamily.h"
#include "window/assistant/AssistFamilyStudy.h"
#include "window/part/PartSessionFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QJsonObject kStudyOpsBlock{{"name", "block"},
                                 {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

// Opens the block on the window's part session and waits until it is in hand.
bool StudyOpsOpenBlock(MainWindow& window, const QString& folder) {
  const QString path = QDir(folder).filePath("block.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(kStudyOpsBlock).toJson()) <= 0) return false;
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000) && window.session && window.session->alive;
}

// The token of the block's face or edge numbered index.
QString StudyOpsToken(const MainWindow& window, const QString& kind, int index) {
  for (const PartSubshape& each : window.subshapes)
    if (each.kind == kind && each.index == index) return each.token;
  return QString();
}

// Runs one study act to its end and gives its outcome: empty when it went through.
QString StudyOpsTake(MainWindow& window, const QJsonObject& op, const std::shared_ptr<int>& boundaries) {
  auto outcome = std::make_shared<QStringList>();
  window.assistSide().TakeAssistStudyOp(op, boundaries, [outcome](const QString& reason) { outcome->append(reason); });
  if (!QTest::qWaitFor([&] { return !outcome->isEmpty(); }, 60000)) return QStringLiteral("<no answer>");
  // Exactly one answer, also after the act's timers would have fired.
  QTest::qWait(120);
  return outcome->size() == 1 ? outcome->first() : QStringLiteral("<answered %1 times>").arg(outcome->size());
}

QJsonObject StudyOpsCondition(const QString& condition, const QJsonArray& faces, const QJsonObject& more = {}) {
  QJsonObject op{{"op", "study.condition"}, {"condition", condition}, {"faces", faces}};
  for (auto it = more.begin(); it != more.end(); ++it) op.insert(it.key(), it.value());
  return op;
}

}  // namespace

class MainWindowAssistStudyTest : public QObject {
  Q_OBJECT

 private slots:
  // These tests pin the placeholder study's own figures and sentences, so the stand-in
  // answers with it in place of meshing and solving with gmsh and CalculiX.
  void initTestCase() { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); }
  void cleanupTestCase() { qunsetenv("KESK_STANDIN_STUDY_SOLVER"); }
  void whenReadyPollsUntilReadyOrTheLimit_data() {
    QTest::addColumn<int>("readyAt");  // the poll on which ready first answers true; 0 never
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("polls");
    QTest::newRow("ready on the third poll") << 3 << 1000 << true << 3;
    QTest::newRow("the limit comes first") << 0 << 120 << false << 3;
    QTest::newRow("ready on the poll that reaches the limit") << 2 << 100 << true << 2;
  }
  void whenReadyPollsUntilReadyOrTheLimit() {
    QFETCH(int, readyAt);
    QFETCH(int, limitMs);
    QFETCH(bool, ready);
    QFETCH(int, polls);
    QObject owner;
    int asked = 0;
    QList<bool> answers;
    WhenReady(&owner, [&] { return ++asked == readyAt; }, limitMs, [&](bool now) { answers.append(now); });
    QCOMPARE(asked, 0);  // never within the call
    QTRY_COMPARE(answers.size(), 1);
    QTest::qWait(200);
    QCOMPARE(answers, QList<bool>{ready});
    QCOMPARE(asked, polls);
  }

  void withoutAPartTheExportNeverAnswers() {
    QTemporaryDir home;
    MainWindow window;
    window.assistSide().SetAssistExportLimitMs(300);
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Fixed Support", {"x"}), std::make_shared<int>(0)),
             QString("the export of the part for the study did not answer within 180 s"));
  }

  void conditionsReachThePanels() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(StudyOpsOpenBlock(window, folder.path()));
    const QString top = StudyOpsToken(window, "face", 6);
    const QString side = StudyOpsToken(window, "face", 1);
    const QString edge = StudyOpsToken(window, "edge", 1);
    QVERIFY(!top.isEmpty() && !side.isEmpty() && !edge.isEmpty());
    auto boundaries = std::make_shared<int>(0);

    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Fixed Support", {side}), boundaries), QString());
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QString("Strength"));
    QCOMPARE(window.study().studyPanel->FaceHeldFor("restraint"), side);
    QVERIFY(window.study().studyPanel->SubjectPath().endsWith(".step"));
    QCOMPARE(window.study().thermalPanel->SubjectPath(), window.study().studyPanel->SubjectPath());

    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Force", {top}, {{"forceN", QJsonArray{0, 0, -250.5}}}), boundaries),
             QString());
    QCOMPARE(window.study().studyPanel->findChild<QDoubleSpinBox*>("StudyCase1Fz")->value(), -250.5);
    QVERIFY(window.study().studyPanel->LoadChosen());
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Pressure", {top}, {{"pressureMPa", 1.5}}), boundaries),
             QString());
    QCOMPARE(window.study().studyPanel->findChild<QDoubleSpinBox*>("StudyPressure")->value(), 1.5);

    // Refusals, each with its sentence.
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Force", {top, side}), boundaries),
             QString("the Force names 2 faces, and the panel holds one face per condition"));
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Force", {}), boundaries),
             QString("the Force names 0 faces, and the panel holds one face per condition"));
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Fixed Support", {edge}), boundaries),
             QString("%1 is not a face the session named on this part").arg(edge));
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Torque", {top}), boundaries),
             QString("Torque is not a condition the Simulation or Thermal panel takes"));
    QCOMPARE(*boundaries, 0);

    // Two boundaries a run: the first Temperature holds, a Convection as the second is a
    // film, and a third is refused.
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Temperature", {side}, {{"temperatureC", 80}}), boundaries),
             QString());
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QString("Thermal"));
    QCOMPARE(StudyOpsTake(window,
                          StudyOpsCondition("Convection", {top}, {{"filmWm2K", 25}, {"ambientC", 21}}), boundaries),
             QString());
    QCOMPARE(*boundaries, 2);
    QCOMPARE(window.study().thermalPanel->PickedFor(0).token, side);
    QCOMPARE(window.study().thermalPanel->PickedFor(4).token, top);
    QCOMPARE(window.study().thermalPanel->findChild<QWidget*>("ThermalBoundary1Temperature")->findChild<QDoubleSpinBox*>()->value(),
             80.0);
    QCOMPARE(window.study().thermalPanel->findChild<QWidget*>("ThermalBoundary2Kind")->findChild<QComboBox*>()->currentText(),
             QString("Convection"));
    QCOMPARE(window.study().thermalPanel->findChild<QWidget*>("ThermalBoundary2Film")->findChild<QDoubleSpinBox*>()->value(),
             25.0);
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Temperature", {top}), boundaries),
             QString("the Thermal panel holds two boundaries, and this Temperature would be a third"));
    QCOMPARE(*boundaries, 3);
    // Heat put into a held face is the panel's own refusal, passed on unchanged.
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Heat Flow", {side}, {{"powerW", 5}}), std::make_shared<int>(0)),
             QString("Face 1 is held at a Temperature, and a Heat Flow there would be discarded"));
  }

  void aMaterialGoesToBothPanels() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(StudyOpsOpenBlock(window, folder.path()));
    // A card of the person's own with a yield strength and no thermal figures.
    QVERIFY(QDir().mkpath(qEnvironmentVariable("KESK_HOME") + "/materials"));
    QFile own(qEnvironmentVariable("KESK_HOME") + "/materials/Bar-steel.json");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write(R"({"name": "Bar-steel", "densityKgM3": 7850, "youngsModulusMPa": 205000, "poissonsRatio": 0.29,
                  "yieldStrengthMPa": 300, "family": "Steel"})");
    own.close();
    window.study().studyPanel->AskTheMaterialLibrary();
    window.study().thermalPanel->AskTheMaterialLibrary();
    QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel->LibraryAnswered() && window.study().thermalPanel->LibraryAnswered(), 60000);
    const QJsonObject steel{{"op", "study.condition"}, {"condition", "Material"}, {"body", "Solid1"},
                            {"material", "Steel-S235"}};
    QCOMPARE(StudyOpsTake(window, steel, std::make_shared<int>(0)), QString());
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QString("Thermal"));
    QCOMPARE(window.study().studyPanel->MaterialChosenName(), QString("Steel-S235"));
    QCOMPARE(window.study().thermalPanel->findChild<QWidget*>("ThermalMaterialChoice")->findChild<QComboBox*>()->currentText(),
             QString("Steel S235"));
    QVERIFY(!window.study().thermalPanel->ReadingCard());
    // The own card has no thermal figures: taken by the Strength panel only, which is enough.
    QJsonObject bar = steel;
    bar.insert("material", "Bar-steel");
    bar.insert("study", "strength");
    QCOMPARE(StudyOpsTake(window, bar, std::make_shared<int>(0)), QString());
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QString("Strength"));
    QCOMPARE(window.study().studyPanel->MaterialChosenName(), QString("Bar-steel"));
    QJsonObject none = steel;
    none.insert("material", "Unobtainium");
    QCOMPARE(StudyOpsTake(window, none, std::make_shared<int>(0)),
             QString("Unobtainium has no thermal conductivity. Choose another material."));
  }

  void aRunSolvesAndAnswersWithItsOutcome() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(StudyOpsOpenBlock(window, folder.path()));
    auto boundaries = std::make_shared<int>(0);
    const QJsonObject run{{"op", "study.run"},
                          {"spec", QJsonObject{{"material", QJsonObject{{"name", ""}}}, {"meshSizeMm", 2.5}}}};
    // Before any face is taken the choosers stand on the part's sides, the -x side held
    // and the +x side loaded, so the study solves on them: the -x side holds the block's
    // own first face.
    QCOMPARE(StudyOpsTake(window, run, boundaries), QString());
    QCOMPARE(window.study().studyPanel->SpecNow().value("restraint").toObject().value("faces").toArray(),
             QJsonArray{StudyOpsToken(window, "face", 1)});
    // The load it solved on is the form's case 1, taken as the load, which the panel then
    // shows as set.
    QVERIFY(window.study().studyPanel->LoadChosen());
    QCOMPARE(window.study().studyPanel->SpecNow().value("load").toObject().value("forceN").toArray(),
             (QJsonArray{0, 0, -200}));
    QCOMPARE(window.study().studyPanel->findChild<QWidget*>("StudyMeshSize")->findChild<QDoubleSpinBox*>()->value(), 2.5);
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Fixed Support", {StudyOpsToken(window, "face", 1)}), boundaries),
             QString());
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Force", {StudyOpsToken(window, "face", 2)},
                                                    {{"forceN", QJsonArray{0, 0, -100}}}),
                          boundaries),
             QString());
    QCOMPARE(StudyOpsTake(window, run, boundaries), QString());
    QCOMPARE(window.study().studyPanel->OutcomeNow(), int(StudyPanel::Solved));
    // A mesh size the panel does not take is the panel's refusal, and no solve starts.
    QJsonObject coarse = run;
    coarse.insert("spec", QJsonObject{{"meshSizeMm", 5000}});
    QCOMPARE(StudyOpsTake(window, coarse, boundaries),
             QString("StudyMeshSize takes 0.01 to 1000 and 5000 is outside it, so it was clamped to 1000"));
    QCOMPARE(window.study().studyPanel->OutcomeNow(), int(StudyPanel::Solved));
  }

  // The export's wait is over once the export answered: a solve that outlasts it ends
  // with its own outcome, never as an export that did not answer.
  void aLongSolveAfterAFastExportIsNoSilentExport() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(StudyOpsOpenBlock(window, folder.path()));
    auto boundaries = std::make_shared<int>(0);
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Fixed Support", {StudyOpsToken(window, "face", 1)}), boundaries),
             QString());
    QCOMPARE(StudyOpsTake(window, StudyOpsCondition("Force", {StudyOpsToken(window, "face", 2)},
                                                    {{"forceN", QJsonArray{0, 0, -100}}}),
                          boundaries),
             QString());
    window.assistSide().SetAssistExportLimitMs(300);
    // Every engine run from here on (the panel's reading and its solve) answers late;
    // the part session's export does not.
    const KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "700");
    const QJsonObject run{{"op", "study.run"}, {"spec", QJsonObject{{"meshSizeMm", 2.5}}}};
    QCOMPARE(StudyOpsTake(window, run, boundaries), QString());
    QCOMPARE(window.study().studyPanel->OutcomeNow(), int(StudyPanel::Solved));
  }
  // A new material chosen for the study rebuilds a part that has a spec file of its own:
  // between the edit and its build no STEP holds the part, and the faces picked in the
  // viewport for the support and the load come back on the rebuilt part once it is the
  // study's subject again.
  void aNewMaterialKeepsThePickedFaces() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.workspacesSide().SetWorkspace("Strength");
    QVERIFY(StudyOpsOpenBlock(window, folder.path()));
    QVERIFY(window.subshapes.size() >= 2);
    const auto built = [&window] {
      const ProjectItem* item = window.project().workingSet.Find("part:block");
      return item ? int(item->revisions.size()) : 0;
    };
    QStringList names;
    QString reason;
    for (const char* role : {"restraint", "load"}) {
      window.viewport->SelectFaces({int(names.size()) + 1});
      QVERIFY2(window.study().TakeFaceIntoStudy(role, reason, "fixed"), qPrintable(reason));
      QTRY_VERIFY2(window.study().studyPanel->FacesOf(role).size() == 1, qPrintable(window.lastMessage));
      names << window.study().studyPanel->FacesOf(role).first().name;
    }
    QTRY_VERIFY(window.study().studyPanel->Measured() && !window.study().studyPanel->Carrying());
    const int before = built();
    // What choosing a card in the panel does to the part's one material.
    QVERIFY2(window.nodes().SetPartField("material", "Aluminium-6061-T6", reason), qPrintable(reason));
    QTRY_COMPARE(built(), before + 1);
    QTRY_VERIFY(window.study().studyPanel->SubjectPath() == QDir(folder.path()).absoluteFilePath("block.step") &&
                window.study().studyPanel->Measured() && !window.study().studyPanel->Carrying());
    QCOMPARE(window.study().studyPanel->CarriedSentences(),
             (QStringList{"Fixed Support: kept on " + names[0], "Force: kept on " + names[1]}));
    QCOMPARE(window.study().studyPanel->FacesOf("restraint").size(), 1);
    QCOMPARE(window.study().studyPanel->FacesOf("load").size(), 1);
    QVERIFY(window.study().studyPanel->CarryNote().isEmpty());
  }
};

KESK_GL_TEST(MainWindowAssistStudyTest)
#include "MainWindowAssistStudyTest.moc"
