#include "KeskTest.h"
#include "ResultsTestKit.h"
#include "ScanTestKit.h"

#include "commands/SubjectFacts.h"
#include "commands/ToolRow.h"
#include "engine/EngineSession.h"
#include "sketch/SketchPanel.h"
#include "sheets/ThermalSheet.h"
#include "studies/StudySheet.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/part/SubjectFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The field fixture with its von Mises column renamed to a temperature column.
bool SubjectTemperatureField(const QString& path) {
  QFile fixture(QStringLiteral(KESK_FIXTURES "/records/bracket.stress.field.json"));
  if (!fixture.open(QIODevice::ReadOnly)) return false;
  QByteArray text = fixture.readAll();
  text.replace("\"vonMisesMPa\"", "\"temperatureC\"");
  QFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

}  // namespace

// The facts of what the window shows and the subject announced from them (the
// assistant's subject from the model tree is SubjectFamilyTest's).
class MainWindowSubjectTest : public QObject {
  Q_OBJECT

 private slots:
  // A drawn column's name tells a thermal result from a strength one; a pick after the
  // field was read marks the result as picked on, and with no result nothing does.
  void resultFacts_data() {
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<bool>("withField");
    QTest::addColumn<QString>("kind");
    QTest::newRow("temperature column") << true << true << "Thermal";
    QTest::newRow("displacement column") << false << true << "Strength";
    QTest::newRow("no field") << false << false << "";
  }
  void resultFacts() {
    QFETCH(bool, temperature);
    QFETCH(bool, withField);
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    if (temperature)
      QVERIFY(SubjectTemperatureField(folder.filePath("b.field.json")));
    else
      QVERIFY(ResultsCopyField(folder.filePath("b.field.json")));
    MainWindow window;
    window.study().ReadFieldBeside(folder.path(), "bracket.step", withField, "b.field.json");
    QString reason;
    if (withField) QVERIFY2(window.study().PickFieldColumn(1, reason), qPrintable(reason));
    SubjectFacts facts = window.subject().SubjectFactsNow();
    QCOMPARE(facts.resultShown, withField);
    QCOMPARE(facts.resultStudy, kind);
    QVERIFY(!facts.pickedSinceResult);
    QCOMPARE(facts.face, -1);

    // The viewport's own part, with its faces, for a pick.
    QVERIFY2(window.viewport->ShowPreview(folder.filePath("bracket.stl"), "bracket", ResultsTetraRuns(), reason),
             qPrintable(reason));
    window.subshapes = {ResultsFace(2, "Plane", "face:2", 50, 1)};
    QSignalSpy changed(&window, &MainWindow::SubjectChanged);
    window.viewport->SelectFaces({2});
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().first().value<Subject>().kind, SubjectKind::Face);
    facts = window.subject().SubjectFactsNow();
    QCOMPARE(facts.pickedSinceResult, withField);
    QCOMPARE(facts.face, 2);
    QCOMPARE(facts.faceToken, QString("face:2"));
    QCOMPARE(facts.partCount, 1);
    QCOMPARE(ResolveSubject(facts).kind, SubjectKind::Face);
  }

  // A results page in view counts as a shown result only while it holds one: not the
  // empty page, a refusal or a stop.
  void resultPageFacts_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<QString>("kind");
    QTest::newRow("stress record") << "stress" << true << "Strength";
    QTest::newRow("stress refusal") << "stress" << false << "";
    QTest::newRow("thermal record") << "thermal" << true << "Thermal";
    QTest::newRow("thermal refusal") << "thermal" << false << "";
  }
  void resultPageFacts() {
    QFETCH(QString, page);
    QFETCH(bool, holds);
    QFETCH(QString, kind);
    MainWindow window;
    window.show();
    if (page == "stress") {
      if (holds)
        window.study().studySheet->Show(StudyRecord(), StudyConverge(), false, QString(), FieldRecord(), QString());
      else
        window.study().studySheet->SayRefused("Solve failed", "no mesh");
      window.study().ShowStudySheet(true);
    } else {
      if (holds)
        window.study().thermalSheet->Show(ThermalRecord(), FieldRecord(), QString());
      else
        window.study().thermalSheet->SayRefused("Solve failed", "no mesh");
      window.study().ShowThermalSheet(true);
    }
    const SubjectFacts facts = window.subject().SubjectFactsNow();
    QCOMPARE(facts.resultShown, holds);
    QCOMPARE(facts.resultStudy, kind);
  }

  // An open sketch tells how many of its entities are picked and the name typed for it.
  void sketchFacts() {
    MainWindow window;
    SubjectFacts facts = window.subject().SubjectFactsNow();
    QVERIFY(!facts.sketchOpen);
    window.viewport->SetSketchPicks({1, 4});
    QCOMPARE(window.subject().SubjectFactsNow().sketchPicked, 0);
    window.viewport->StartSketch(SketchPlane::XY);
    window.sketch().sketchPanel->SetName("  Rib profile ");
    window.viewport->SetSketchPicks({1, 4, 6});
    facts = window.subject().SubjectFactsNow();
    QVERIFY(facts.sketchOpen);
    QCOMPARE(facts.sketchPicked, 3);
    QCOMPARE(facts.sketchName, QString("Rib profile"));
  }

  // A scan with a mesh in the viewport is the subject when nothing else is.
  void aScanInTheViewport() {
    QTemporaryDir folder;
    QVERIFY(ScanTestKit::WriteScanSheet(folder.filePath("sheet.obj"), 0, 0, 10, 5, 1));
    MainWindow window;
    QVERIFY(!window.subject().SubjectFactsNow().scanShown);
    QString reason;
    QVERIFY2(window.viewport->LoadScan(folder.filePath("sheet.obj"), reason), qPrintable(reason));
    const SubjectFacts facts = window.subject().SubjectFactsNow();
    QVERIFY(facts.scanShown);
    QCOMPARE(facts.scanName, QString("sheet.obj"));
    window.subject().NoteSubjectNow();
    QCOMPARE(window.subject().subjectNow.kind, SubjectKind::Scan);
    QCOMPARE(window.subject().subjectNow.name, QString("sheet.obj"));
  }

  // A subject that did not change is not announced again; the Assist workspace gives
  // the tool row the Model space, and the body in hand counts while the part session
  // lives.
  void subjectAnnouncedOncePerChange() {
    MainWindow window;
    QVERIFY(window.workspacesSide().workspaces);
    QVERIFY(window.toolRows().toolRow);
    window.workspacesSide().workspaces->SwitchTo("Assist");
    QSignalSpy changed(&window, &MainWindow::SubjectChanged);
    window.partSpec = QJsonObject{{"name", "plate"}};
    window.partInHand.nodeAddress = "solid";
    window.subject().NoteSubjectNow();
    QCOMPARE(changed.size(), 0);
    auto* session = new EngineSession(&window);
    session->alive = true;
    window.session = session;
    window.subject().NoteSubjectNow();
    window.subject().NoteSubjectNow();
    QCOMPARE(changed.size(), 1);
    const Subject said = changed.first().first().value<Subject>();
    QCOMPARE(said.kind, SubjectKind::Body);
    QCOMPARE(said.name, QString("solid"));
    QCOMPARE(said.space, QString());
    QCOMPARE(window.toolRows().toolRow->space, QString("Model"));
    QCOMPARE(ResolveSubject(window.subject().SubjectFactsNow()), said);
    session->alive = false;
    window.subject().NoteSubjectNow();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.last().first().value<Subject>().kind, SubjectKind::Nothing);
  }

  // An empty part open on the session greys the part's tools for what it lacks, not for
  // a part not open; with no part at all they still ask for one.
  void anEmptyPartGreysThePartToolsForWhatItLacks() {
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Model");
    window.pages().ShowViewportPage();
    auto* session = new EngineSession(&window);
    session->alive = true;
    window.session = session;
    window.partInHand.name = "Part1";
    window.subject().NoteSubjectNow();
    QCOMPARE(window.subject().subjectNow.kind, SubjectKind::Nothing);
    QCOMPARE(window.subject().subjectNow.name, QString("Part1"));
    for (const char* id : {"Measure", "Study"}) {
      const ToolRowButton* tool = window.toolRows().toolRow->Find(id);
      QVERIFY2(tool && tool->box, id);
      QVERIFY(tool->button && !tool->button->isEnabled());
      QCOMPARE(tool->box->toolTip(), QString("An empty part. Create a sketch to start it."));
    }
    session->alive = false;
    window.subject().NoteSubjectNow();
    QCOMPARE(window.toolRows().toolRow->Find("Measure")->box->toolTip(), QString("Open or create a part first."));
  }

  // In the Simulation workspace the subject is the study being set up, whatever is loaded
  // or picked: the row's greyed Solve says why it cannot solve, not that it does not fit.
  void theSimulationWorkspaceSetsAStudyUp() {
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Strength");
    window.pages().ShowViewportPage();
    window.subject().NoteSubjectNow();
    QCOMPARE(window.subject().subjectNow.kind, SubjectKind::StudySetup);
    QCOMPARE(window.subject().subjectNow.space, QString("Strength"));
    const ToolRowButton* solve = window.toolRows().toolRow->Find("Strength/Run");
    QVERIFY(solve && solve->box);
    QVERIFY(!solve->box->isHidden());
    QVERIFY(window.toolRows().toolRow->panels.at(solve->panel).action->isVisible());
    QVERIFY(!solve->ready);
    QVERIFY(!solve->why.isEmpty());
    QCOMPARE(solve->box->toolTip(), solve->why);
  }

  // A study's workspace picks faces for its supports and loads: a click there with every
  // kind allowed takes a face, never an edge; the modelling workspace takes edges again.
  void aStudysWorkspacePicksFaces_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<int>("filter");
    QTest::newRow("Simulation") << "Strength" << int(ViewportWidget::PickFilter::Face);
    QTest::newRow("Thermal") << "Thermal" << int(ViewportWidget::PickFilter::Face);
    QTest::newRow("Part") << "Model" << int(ViewportWidget::PickFilter::Any);
  }
  void aStudysWorkspacePicksFaces() {
    QFETCH(QString, workspace);
    QFETCH(int, filter);
    MainWindow window;
    QVERIFY(window.viewport);
    window.workspacesSide().workspaces->SwitchTo(workspace == "Model" ? "Strength" : "Model");
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QCOMPARE(int(window.viewport->ClickFilterNow()), filter);
  }
};

KESK_GL_TEST(MainWindowSubjectTest)
#include "MainWindowSubjectTest.moc"
