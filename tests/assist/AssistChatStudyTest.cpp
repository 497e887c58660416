#include "KeskTest.h"

#include "assist/AssistChat.h"
#include "assist/AssistChatDock.h"
#include "assist/AssistChatMessage.h"
#include "assist/AssistChatText.h"
#include "assist/AssistPage.h"
#include "engine/EngineInternal.h"
#include "common/ModelHand.h"
#include "studies/StudyPanel.h"
#include "window/menus/MenuBarFamily.h"
#include "window/assistant/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "partfacts/PartSession.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Two faces of a plate as the part session names them: kind, geometry, size, centre,
// axis, the origin mark and the number.
const QString kChatStudyHeld = QStringLiteral("face:Plane:100:0,10,2.5:-1,0,0:-:1");
const QString kChatStudyPushed = QStringLiteral("face:Plane:600:15,10,5:0,0,1:-:3");

PartSubshape ChatStudyFace(const QString& token, int index) {
  PartSubshape face;
  face.kind = QStringLiteral("face");
  face.geometry = QStringLiteral("Plane");
  face.token = token;
  face.index = index;
  return face;
}

struct ChatStudyBench {
  MainWindow window;
  AssistChatDock* dock = nullptr;
  ChatMessage* message = nullptr;
  QObject holder;
  QStringList keys;
  QList<QList<AskAction>> handed;
  std::shared_ptr<AssistChatDock::BuildRun> run = std::make_shared<AssistChatDock::BuildRun>();

  explicit ChatStudyBench(const QString& studyPath) {
    dock = window.findChild<AssistChatDock*>();
    message = dock->chat->AddReply();
    dock->chat->designMessage = message;
    dock->chat->designBuilding = true;
    // The test answers the dock's applications itself.
    AssistPage* page = window.projectLife().TheAssistPage();
    QObject::disconnect(page, &AssistPage::ApplyWanted, &window.assistSide(), nullptr);
    QObject::connect(page, &AssistPage::ApplyWanted, &holder,
                     [this](const QString&, const QString& key, const QList<AskAction>& actions) {
                       keys.append(key);
                       handed.append(actions);
                     });
    window.partInHand.subshapes = {ChatStudyFace(kChatStudyHeld, 1), ChatStudyFace(kChatStudyPushed, 3)};
    run->request = QStringLiteral("a plate");
    run->name = QStringLiteral("plate");
    run->designFolder = QStringLiteral("plate");
    run->studyPath = studyPath;
    dock->run = run;
  }
};

QString ChatStudyWrite(const QString& path, const QJsonObject& study) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(QJsonDocument(study).toJson());
  return path;
}

QJsonObject ChatStudyOfPlate(const QJsonArray& held, const QJsonArray& pushed, const QJsonArray& forceN) {
  return QJsonObject{{"of", "plate.step"},
                     {"restraints", QJsonArray{QJsonObject{{"faces", held}}}},
                     {"load", QJsonObject{{"faces", pushed}, {"forceN", forceN}}},
                     {"material", QJsonObject{{"name", "Steel-S235"}}},
                     {"meshSizeMm", 3}};
}

// Shows the Strength panel's outcome line, which the wait reads through the hand.
QLabel* ChatStudyShowOutcome(MainWindow& window) {
  window.resize(1400, 900);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window) || !window.study().studyPanel) return nullptr;
  QLabel* line = nullptr;
  for (QLabel* each : window.study().studyPanel->findChildren<QLabel*>())
    if (KeskTest::HandIdOf(each) == QLatin1String("study.outcome")) line = each;
  if (!line) return nullptr;
  for (QWidget* up = line; up; up = up->parentWidget()) up->show();
  return line->isVisible() ? line : nullptr;
}

QStringList ChatStudyWords(const QList<AskAction>& actions) {
  QStringList words;
  for (const AskAction& action : actions) words.append(action.step);
  return words;
}

}  // namespace

// The study that ends a chat build: set up on the built part's faces through the Assist
// page and the Strength panel, solved, waited for, and summed up.
class AssistChatStudyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void aStudyThatCannotBeSetUpEndsTheRun_data() {
    QTest::addColumn<QJsonObject>("study");  // empty: the design has no study file
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("said");
    QTest::newRow("no study") << QJsonObject() << true
                              << "No study of the design solved on this part, so none was set up here.";
    QJsonObject other = ChatStudyOfPlate({kChatStudyHeld}, {kChatStudyPushed}, {0, 0, -10});
    other.insert("of", "Plate.step");
    QTest::newRow("of another part") << other << true
                                     << "The design's study plate.json is of Plate.step, not of plate, so none was "
                                        "set up here.";
    QJsonObject loose = other;
    loose.insert("of", "plate.step");
    loose.remove("restraints");
    QTest::newRow("held by nothing")
        << loose << true
        << "the design's study names no restraint face, so the Simulation panel has nothing to hold the part by";
    const QString missing = QStringLiteral("face:Cylinder:12:1,1,1:0,0,1:-:9");
    QTest::newRow("a face this part lacks")
        << ChatStudyOfPlate({kChatStudyHeld}, {missing}, {0, 0, -10}) << false
        << QStringLiteral("The design's study names a face this part does not have (%1), so the study was not set "
                          "up.")
               .arg(missing);
  }
  void aStudyThatCannotBeSetUpEndsTheRun() {
    QFETCH(QJsonObject, study);
    QFETCH(bool, ok);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString path = study.isEmpty() ? QString() : ChatStudyWrite(folder.filePath("plate.json"), study);
    ChatStudyBench bench(path);
    bench.dock->BuildStudy();
    QVERIFY(!bench.dock->run);
    QVERIFY(bench.keys.isEmpty());  // nothing was applied
    if (ok) {
      QVERIFY2(bench.message->text->Shown().contains(said), qPrintable(bench.message->text->Shown()));
    } else {
      QCOMPARE(bench.message->refused->text(), said);
    }
  }

  // The conditions go through the page, the first held face and the last force are
  // placed on the Strength panel, then the export and the solve are applied and the
  // study's outcome is waited for.
  void aStudyIsSetUpSolvedAndWaitedFor() {
    QTemporaryDir folder;
    QJsonObject study = ChatStudyOfPlate({kChatStudyHeld}, {kChatStudyPushed}, {1000, -250.5, 0});
    study.insert("restraints", QJsonArray{QJsonObject{{"faces", QJsonArray{kChatStudyHeld}}},
                                          QJsonObject{{"faces", QJsonArray{kChatStudyPushed}}}});
    ChatStudyBench bench(ChatStudyWrite(folder.filePath("plate.json"), study));
    bench.dock->SetStudyTickMs(20);
    bench.dock->BuildStudy();
    QCOMPARE(bench.keys.size(), 1);
    QCOMPARE(ChatStudyWords(bench.handed.at(0)),
             (QStringList{"Fixed Support on Face 1", "Fixed Support on Face 3", "Force 1000, -250.5, 0 N on Face 3"}));
    QCOMPARE(bench.handed.at(0).at(2).ops.at(0).toObject().value("faces").toArray(), QJsonArray{kChatStudyPushed});

    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(0), false, "one refused");
    QCOMPARE(bench.window.study().studyPanel->FixedFaceLabel(), ChatRules::FacePlace(kChatStudyHeld));
    QCOMPARE(bench.window.study().studyPanel->LoadFaceLabel(), ChatRules::FacePlace(kChatStudyPushed));
    QCOMPARE(bench.window.study().studyPanel->findChild<QDoubleSpinBox*>("StudyCase1Fx")->value(), 1000.0);
    QCOMPARE(bench.window.study().studyPanel->findChild<QDoubleSpinBox*>("StudyCase1Fy")->value(), -250.5);
    QCOMPARE(bench.keys.size(), 2);
    QCOMPARE(ChatStudyWords(bench.handed.at(1)),
             (QStringList{"Export the part for the study", "Solve the strength study on Steel-S235"}));
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(1), true, "applied");
    // This window's hand does not read labels yet, so no outcome comes back: the run
    // ends with the solve's answer.
    QTRY_VERIFY(!bench.dock->run);
    QVERIFY(bench.message->stepLines.contains("Study\tFixed Support on Face 1\t"));
    QVERIFY(!bench.run->landed.contains("Study1"));
    QCOMPARE(bench.message->refused->text(), QString("applied"));
  }

  // A force of other than three numbers still goes through the page, and the panel's
  // force is left as it was; the held face is placed all the same.
  void aForceOfTwoNumbersIsAppliedButNotPlaced() {
    QTemporaryDir folder;
    ChatStudyBench bench(
        ChatStudyWrite(folder.filePath("plate.json"), ChatStudyOfPlate({kChatStudyHeld}, {kChatStudyPushed}, {0, -5})));
    auto* fy = bench.window.study().studyPanel->findChild<QDoubleSpinBox*>("StudyCase1Fy");
    QVERIFY(fy);
    const double fyBefore = fy->value();
    const QString loadBefore = bench.window.study().studyPanel->LoadFaceLabel();
    QVERIFY(loadBefore != ChatRules::FacePlace(kChatStudyPushed));
    bench.dock->BuildStudy();
    QCOMPARE(bench.keys.size(), 1);
    const QJsonObject force = bench.handed.at(0).last().ops.at(0).toObject();
    QCOMPARE(force.value("condition").toString(), QString("Force"));
    QCOMPARE(force.value("forceN").toArray(), (QJsonArray{0, -5}));
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(0), true, QString());
    QCOMPARE(bench.window.study().studyPanel->FixedFaceLabel(), ChatRules::FacePlace(kChatStudyHeld));
    QCOMPARE(bench.window.study().studyPanel->LoadFaceLabel(), loadBefore);
    QCOMPARE(fy->value(), fyBefore);
    QCOMPARE(bench.keys.size(), 2);  // the export and the solve follow
  }

  // A refused solve with nothing to read ends with the solve's answer.
  void noOutcomeEndsWithTheSolvesAnswer() {
    QTemporaryDir folder;
    ChatStudyBench bench(
        ChatStudyWrite(folder.filePath("plate.json"), ChatStudyOfPlate({kChatStudyHeld}, {kChatStudyPushed}, {0, 0, -5})));
    bench.dock->SetStudyTickMs(20);
    bench.dock->BuildStudy();
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(0), true, QString());
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(1), false,
                                                             "the export was refused");
    QTRY_VERIFY(!bench.dock->run);
    QCOMPARE(bench.message->refused->text(), QString("the export was refused"));
  }

  // While the study's outcome trails off in an ellipsis the wait goes on; the outcome
  // it ends with is noted, and the Report press that the window refuses is said with
  // the first press's refusal, the build still ending well.
  void theWaitLastsWhileTheOutcomeTrailsOff_data() {
    QTest::addColumn<QString>("running");
    QTest::newRow("three full stops") << "Solving the strength study...";
    QTest::newRow("an ellipsis") << QString::fromUtf8("Solving the strength study\u2026");
  }
  void theWaitLastsWhileTheOutcomeTrailsOff() {
    QFETCH(QString, running);
    QTemporaryDir folder;
    ChatStudyBench bench(
        ChatStudyWrite(folder.filePath("plate.json"), ChatStudyOfPlate({kChatStudyHeld}, {kChatStudyPushed}, {0, 0, -5})));
    bench.window.projectRoot = folder.path();
    QLabel* outcome = ChatStudyShowOutcome(bench.window);
    QVERIFY(outcome);
    outcome->setText(running);
    bench.dock->SetStudyTickMs(5);
    bench.dock->BuildStudy();
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(0), true, QString());
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(1), true, QString());
    QVERIFY(bench.dock->studyWait);
    QSignalSpy ticks(bench.dock->studyWait.data(), &QTimer::timeout);
    while (ticks.count() < 5) QVERIFY(ticks.wait());
    QVERIFY(bench.dock->run);
    outcome->setText("Safety factor 2.4 at Face3");
    QTRY_VERIFY(!bench.dock->run);
    QVERIFY(bench.run->landed.contains("Study1"));
    QVERIFY(!bench.run->landed.contains("Report"));
    QVERIFY(bench.message->stepLines.contains("Study1\tSafety factor 2.4 at Face3\tStudy1"));
    // No study record is open, so the tool row's Report is refused, and so is every
    // study-report command of the menus: the row keeps the first refusal.
    const QString refusal = bench.window.hand->Answer(QJsonObject{{"op", "press"}, {"id", "tool-row.strength.report"}})
                                .value("refused")
                                .toString();
    QVERIFY(!refusal.isEmpty());
    QCOMPARE(bench.message->stepLines.last(), "Report\t" + refusal + "\t");
    QVERIFY(bench.message->text->Shown().endsWith("\n\nSafety factor 2.4 at Face3"));
    QVERIFY(bench.message->refused->text().isEmpty());
  }

  // The report the build ends with takes the strength study's own name beside its
  // record, and one there already is replaced only when the person says so; with
  // nobody at the window it is kept and the window's refusal is what the row says.
  void theReportTakesTheStudysOwnName_data() {
    QTest::addColumn<bool>("before");   // a report of that name is there already
    QTest::addColumn<QString>("answer");  // the person's answer to Replace Report; empty: nobody there
    QTest::addColumn<QString>("said");
    QTest::newRow("a first report") << false << "" << "Pressed Report; the window writes plate.stress.report.pdf";
    QTest::newRow("replaced") << true << "Replace" << "Pressed Report; the window writes plate.stress.report.pdf";
    QTest::newRow("kept") << true << "Keep It"
                          << "plate.stress.report.pdf is there already and was kept, so no new report was written";
    QTest::newRow("nobody at the window")
        << true << ""
        << "plate.stress.report.pdf is there already and nobody is at the window to say it may be replaced, so it "
           "was kept";
  }
  void theReportTakesTheStudysOwnName() {
    QFETCH(bool, before);
    QFETCH(QString, answer);
    QFETCH(QString, said);
    QTemporaryDir folder;
    ChatStudyBench bench(
        ChatStudyWrite(folder.filePath("plate.json"), ChatStudyOfPlate({kChatStudyHeld}, {kChatStudyPushed}, {0, 0, -5})));
    bench.window.projectRoot = folder.path();
    const QString record = ChatStudyWrite(folder.filePath("plate.cadstress.json"), QJsonObject{{"name", "plate"}});
    QVERIFY(!record.isEmpty());
    const QString old = folder.filePath("plate.stress.report.pdf");
    if (before) {
      QFile pdf(old);
      QVERIFY(pdf.open(QIODevice::WriteOnly));
      pdf.write("%PDF-1.4 the earlier report");
    }
    QStringList asked;
    if (!answer.isEmpty()) {
      bench.window.bar().menuAsk.item = [&asked, answer](const QString& title, const QString&, const QStringList&,
                                                   QString& chosen) {
        asked << title;
        chosen = answer;
        return true;
      };
    }
    bench.window.nobodyHere = before && answer.isEmpty();
    QLabel* outcome = ChatStudyShowOutcome(bench.window);
    QVERIFY(outcome);
    bench.window.study().stressRecordPath = record;
    bench.window.study().studyRecordOpenedLast = 0;
    bench.window.study().NoteStudyReport();
    outcome->setText("Safety factor 2.4 at Face3");
    bench.dock->SetStudyTickMs(5);
    bench.dock->BuildStudy();
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(0), true, QString());
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(1), true, QString());
    QTRY_VERIFY(!bench.dock->run);
    QCOMPARE(bench.message->stepLines.last(), "Report\t" + said + "\t");
    QCOMPARE(asked, before && !answer.isEmpty() ? QStringList{"Replace Report"} : QStringList());
    QVERIFY(!QFileInfo::exists(folder.filePath("plate.report.pdf")));
    bench.window.nobodyHere = false;
  }

  // A wait that runs out of ticks ends with what it then reads. Without a project folder
  // the report's PDF has nowhere to go: Report is not pressed, and the row says why.
  void theWaitEndsAfterItsTicksAndReportNeedsAProject() {
    QTemporaryDir folder;
    ChatStudyBench bench(
        ChatStudyWrite(folder.filePath("plate.json"), ChatStudyOfPlate({kChatStudyHeld}, {kChatStudyPushed}, {0, 0, -5})));
    QVERIFY(bench.dock->ProjectFolder().isEmpty());
    QLabel* outcome = ChatStudyShowOutcome(bench.window);
    QVERIFY(outcome);
    outcome->setText("Solving...");
    bench.dock->SetStudyTickMs(1);
    bench.dock->studyTicksMax = 4;
    QStringList acts;
    QObject::connect(bench.window.hand, &ModelHand::Came, &bench.holder,
                     [&acts](const HandAct& act) { acts << act.op + " " + act.id; });
    bench.dock->BuildStudy();
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(0), true, QString());
    bench.window.projectLife().TheAssistPage()->StepsApplied(bench.keys.at(1), true, QString());
    QTRY_VERIFY(!bench.dock->run);
    QVERIFY(!bench.dock->studyWait);
    QVERIFY(bench.message->stepLines.contains("Study1\tSolving...\tStudy1"));
    QCOMPARE(bench.message->stepLines.last(),
             QString("Report\tno project folder is open to keep the report in, so Report was not pressed\t"));
    QVERIFY(!acts.join("\n").contains("press"));
  }
};

KESK_GL_TEST(AssistChatStudyTest)
#include "AssistChatStudyTest.moc"
