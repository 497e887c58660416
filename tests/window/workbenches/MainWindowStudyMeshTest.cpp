#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/StepsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

template <typename Control>
Control* StudyMeshControl(const QWidget& panel, const QString& id) {
  for (Control* each : panel.findChildren<Control*>())
    if (KeskTest::HandIdOf(each) == id) return each;
  return nullptr;
}

// A STEP file as the stand-in writes it: its mesh verb meshes the box it describes.
bool StudyMeshPart(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n") > 0;
}

// A field record of two triangles sharing an edge, read.
FieldRecord StudyMeshTwoTriangles() {
  FieldRecord mesh;
  mesh.vertices = {0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0};
  mesh.triangles = {0, 1, 2, 1, 3, 2};
  mesh.read = true;
  return mesh;
}

}  // namespace

// The study panels' meshes drawn in the viewport: asked through ShowStudyMesh, drawn on
// each MeshMade, said on the info line, and undone and redone as user steps.
class MainWindowStudyMeshTest : public QObject {
  Q_OBJECT

 private slots:
  // These tests pin the placeholder study's own figures and sentences, so the stand-in
  // answers with it in place of meshing and solving with gmsh and CalculiX.
  void initTestCase() { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); }
  void cleanupTestCase() { qunsetenv("KESK_STANDIN_STUDY_SOLVER"); }
  void theStressMeshIsDrawnOnceAndUndone() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudyMeshPart(part));
    MainWindow window;
    // Every edit at one moment: sizes typed one after another are one step.
    window.steps().stepClock = [] { return qint64(0); };
    QVERIFY(window.viewport && window.study().studyPanel);
    // The panel connections are made from the event loop, after the docks.
    QCoreApplication::processEvents();
    window.study().studyPanel->SetSubject(part, QString());
    StudyMeshControl<QDoubleSpinBox>(*window.study().studyPanel, "study.element-size")->setValue(5);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Element size 5 mm"));
    QSignalSpy made(window.study().studyPanel, &StudyPanel::MeshMade);
    QString why;
    QVERIFY(window.study().ShowStudyMesh(false, why));
    QCOMPARE(window.lastMessage, QString("Generating mesh..."));
    // A second ask while meshing is refused, and connects nothing twice.
    QVERIFY(!window.study().ShowStudyMesh(false, why));
    QCOMPARE(why, QString("gmsh is meshing the part now"));
    QVERIFY(made.wait(120000));
    QCOMPARE(window.lastMessage, QString("Mesh: 135 nodes, 48 elements"));
    QCOMPARE(window.viewport->SolverMeshTriangles(), 56);
    QCOMPARE(window.steps().userUndo.size(), 2);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Mesh"));

    QVERIFY(window.steps().UndoUserStep(why));
    QCOMPARE(window.viewport->SolverMeshTriangles(), 0);
    QVERIFY(window.steps().RedoUserStep(why));
    QCOMPARE(window.viewport->SolverMeshTriangles(), 56);

    // A size that no longer matches clears the overlay and says so; the size is a step
    // of its own, and the mesh taken off with it none.
    StudyMeshControl<QDoubleSpinBox>(*window.study().studyPanel, "study.element-size")->setValue(3);
    QCOMPARE(window.viewport->SolverMeshTriangles(), 0);
    QCOMPARE(window.lastMessage, QString("Mesh out of date."));
    QCOMPARE(window.steps().userUndo.size(), 3);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Element size 3 mm"));
    // Back to the size it was made at: the size joins the one typed just before, and the
    // mesh drawn again is a step again.
    StudyMeshControl<QDoubleSpinBox>(*window.study().studyPanel, "study.element-size")->setValue(5);
    QCOMPARE(window.viewport->SolverMeshTriangles(), 56);
    QCOMPARE(window.steps().userUndo.size(), 4);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Mesh"));
  }

  // A mesh of one part says nothing of another part taken up after it, nor of that
  // part's element size fitted as it is measured: that part has no mesh to be out of
  // date. Its own part back, the mesh is drawn again.
  void aMeshOfAnotherPartIsNotOutOfDate() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    const QString other = folder.filePath("con-rod.step");
    QVERIFY(StudyMeshPart(part) && StudyMeshPart(other));
    MainWindow window;
    QCoreApplication::processEvents();
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QSignalSpy made(panel, &StudyPanel::MeshMade);
    QString why;
    QVERIFY(window.study().ShowStudyMesh(false, why));
    QVERIFY(made.wait(120000));
    QVERIFY2(window.lastMessage.startsWith("Mesh: "), qPrintable(window.lastMessage));
    window.SayEngine("Solved in 3.2 s.", false);
    panel->SetSubject(other, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured(), 60000);
    StudyMeshControl<QDoubleSpinBox>(*panel, "study.element-size")->setValue(4);
    QCOMPARE(window.lastMessage, QString("Solved in 3.2 s."));
    QCOMPARE(window.viewport->SolverMeshTriangles(), 0);
  }

  // Without the placeholder the mesh is gmsh's: the info line gives its counts and the
  // viewport draws its closed skin, every edge shared by two triangles.
  void theMeshDrawnIsGmshsOwn() {
    struct Real {
      Real() { qunsetenv("KESK_STANDIN_STUDY_SOLVER"); }
      ~Real() { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); }
    } real;
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudyMeshPart(part));
    MainWindow window;
    QCoreApplication::processEvents();
    window.study().studyPanel->SetSubject(part, QString());
    StudyMeshControl<QDoubleSpinBox>(*window.study().studyPanel, "study.element-size")->setValue(2);
    QSignalSpy made(window.study().studyPanel, &StudyPanel::MeshMade);
    QString why;
    QVERIFY(window.study().ShowStudyMesh(false, why));
    QVERIFY(made.wait(120000));
    const QStringList surfaces = QDir(folder.path()).entryList({"*.mesh-surface.json"});
    QCOMPARE(surfaces.size(), 1);
    QFile file(folder.filePath(surfaces.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray triangles = QJsonDocument::fromJson(file.readAll()).object().value("triangles").toArray();
    QCOMPARE(window.viewport->SolverMeshTriangles(), int(triangles.size() / 3));
    QMap<QPair<int, int>, int> edges;
    for (qsizetype t = 0; t < triangles.size(); t += 3)
      for (int c = 0; c < 3; ++c) {
        const int a = triangles[t + c].toInt(), b = triangles[t + (c + 1) % 3].toInt();
        ++edges[qMakePair(std::min(a, b), std::max(a, b))];
      }
    for (auto it = edges.constBegin(); it != edges.constEnd(); ++it) QCOMPARE(it.value(), 2);
    static const QRegularExpression counts(QStringLiteral("^Mesh: ([0-9,]+) nodes, ([0-9,]+) elements$"));
    QVERIFY2(counts.match(window.lastMessage).hasMatch(), qPrintable(window.lastMessage));
  }

  // A failed meshing is reported even though nothing is drawn, never as out of date.
  void aFailedMeshIsRefused() {
    QTemporaryDir folder;
    MainWindow window;
    QCoreApplication::processEvents();
    window.viewport->ShowSolverMesh(StudyMeshTwoTriangles());
    window.study().studyPanel->SetSubject(folder.filePath("gone.step"), QString());
    QSignalSpy made(window.study().studyPanel, &StudyPanel::MeshMade);
    QString why;
    QVERIFY(window.study().ShowStudyMesh(false, why));
    QVERIFY(made.wait(120000));
    QVERIFY(!window.study().studyPanel->MeshWhy().isEmpty());
    QCOMPARE(window.lastMessage, window.study().studyPanel->MeshWhy());
    QVERIFY(window.lastMessage.contains("gone.step"));
    QCOMPARE(window.viewport->SolverMeshTriangles(), 0);
    QVERIFY(window.steps().userUndo.isEmpty());
  }

  // The panels' own refusals come back as the reason.
  void refusalsOfThePanels() {
    MainWindow window;
    QString why;
    QVERIFY(!window.study().ShowStudyMesh(false, why));
    QCOMPARE(why, QString("No part open; Mesh meshes the selection"));
    // The tool row's Mesh asks the same panel.
    emit window.toolRows().toolRow->Chose("Strength/Mesh");
    QCOMPARE(window.lastMessage, QString("No part open; Mesh meshes the selection"));
    window.study().thermalPanel->SetSubject(QString(), "Two parts are selected");
    QVERIFY(!window.study().ShowStudyMesh(true, why));
    QCOMPARE(why, QString("Two parts are selected; Mesh meshes the selection"));
    QVERIFY(window.steps().userUndo.isEmpty());
  }

  void theThermalMeshAndItsSolve() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudyMeshPart(part));
    MainWindow window;
    QCoreApplication::processEvents();
    window.study().thermalPanel->SetSubject(part, QString());
    StudyMeshControl<QComboBox>(*window.study().thermalPanel, "thermal.material")->setCurrentIndex(0);  // Custom: typed values
    StudyMeshControl<QDoubleSpinBox>(*window.study().thermalPanel, "thermal.conductivity")->setValue(45);
    StudyMeshControl<QDoubleSpinBox>(*window.study().thermalPanel, "thermal.element-size")->setValue(10);
    QSignalSpy made(window.study().thermalPanel, &ThermalPanel::MeshMade);
    QString why;
    QVERIFY(window.study().ShowStudyMesh(true, why));
    QCOMPARE(window.lastMessage, QString("Meshing the part..."));
    QVERIFY(made.wait(120000));
    // The thermal sentence is said whole, element code and all.
    QCOMPARE(window.lastMessage, "Solve mesh: " + window.study().thermalPanel->MeshSaid());
    QVERIFY(window.lastMessage.contains("C3D10"));
    QCOMPARE(window.viewport->SolverMeshTriangles(), 2 * 2 * 2 + 2 * 2 * 2 + 2 * 2);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Mesh"));

    // Only the start of a solve hides the mesh.
    ThermalPanel::Settlement settled;
    settled.outcome = ThermalPanel::Solved;
    window.study().thermalPanel->Settle(settled);
    QCOMPARE(window.viewport->SolverMeshTriangles(), 20);
    settled.outcome = ThermalPanel::Solving;
    window.study().thermalPanel->Settle(settled);
    QCOMPARE(window.viewport->SolverMeshTriangles(), 0);
  }

  // A mesh made before anyone asked through the window is drawn too: the panel was
  // connected once the docks were built, and only once.
  void thePanelIsConnectedOnce() {
    MainWindow window;
    QCoreApplication::processEvents();
    window.study().WireStudyMeshPanels();
    emit window.study().studyPanel->MeshMade();
    // No mesh on hand and none failed: nothing drawn, nothing said, no step.
    QCOMPARE(window.viewport->SolverMeshTriangles(), 0);
    QVERIFY(window.steps().userUndo.isEmpty());
    window.bodies().NoteMeshStep(StudyMeshTwoTriangles());
    QCOMPARE(window.steps().userUndo.size(), 1);
    window.bodies().NoteMeshStep(FieldRecord());
    QCOMPARE(window.steps().userUndo.size(), 1);
    QString why;
    QVERIFY(window.steps().RedoUserStep(why) == false);
    QVERIFY(window.steps().UndoUserStep(why));
    QVERIFY(window.steps().RedoUserStep(why));
    QCOMPARE(window.viewport->SolverMeshTriangles(), 2);
  }

  // The thermal panel's own Mesh button, with nothing asked through the window: its mesh
  // is drawn and said all the same.
  void theThermalPanelsOwnMeshIsDrawn() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudyMeshPart(part));
    MainWindow window;
    QCoreApplication::processEvents();
    window.study().thermalPanel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 60000);
    StudyMeshControl<QComboBox>(*window.study().thermalPanel, "thermal.material")->setCurrentIndex(0);  // Custom: typed values
    StudyMeshControl<QDoubleSpinBox>(*window.study().thermalPanel, "thermal.conductivity")->setValue(45);
    StudyMeshControl<QDoubleSpinBox>(*window.study().thermalPanel, "thermal.element-size")->setValue(10);
    QSignalSpy made(window.study().thermalPanel, &ThermalPanel::MeshMade);
    QString why;
    QVERIFY2(window.study().thermalPanel->StartMesh(why), qPrintable(why));
    QVERIFY(made.wait(120000));
    QCOMPARE(window.viewport->SolverMeshTriangles(), 20);
    QCOMPARE(window.lastMessage, "Solve mesh: " + window.study().thermalPanel->MeshSaid());
    QCOMPARE(window.steps().UndoTitleNow(), QString("Mesh"));
  }

  // Each study's mesh shows with its own study only: the other study's workspace puts it
  // aside, and its own brings it back as the panel holds it then.
  void eachMeshShowsWithItsOwnStudy_data() {
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<bool>("staleMeanwhile");  // the part's file is written again while away
    QTest::newRow("stress") << false << false;
    QTest::newRow("thermal") << true << false;
    QTest::newRow("stress, out of date meanwhile") << false << true;
  }
  void eachMeshShowsWithItsOwnStudy() {
    QFETCH(bool, thermal);
    QFETCH(bool, staleMeanwhile);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudyMeshPart(part));
    MainWindow window;
    QCoreApplication::processEvents();
    Workspaces& arrangements = *window.workspacesSide().workspaces;
    const QString own = thermal ? QStringLiteral("Thermal") : QStringLiteral("Strength");
    const QString other = thermal ? QStringLiteral("Strength") : QStringLiteral("Thermal");
    const auto arrive = [&arrangements](const QString& name) {
      arrangements.current = name;
      emit arrangements.Applied(0);
    };
    arrive(own);
    QWidget* panel = thermal ? static_cast<QWidget*>(window.study().thermalPanel)
                             : static_cast<QWidget*>(window.study().studyPanel);
    if (thermal) {
      window.study().thermalPanel->SetSubject(part, QString());
      StudyMeshControl<QComboBox>(*panel, "thermal.material")->setCurrentIndex(0);
      StudyMeshControl<QDoubleSpinBox>(*panel, "thermal.conductivity")->setValue(45);
      StudyMeshControl<QDoubleSpinBox>(*panel, "thermal.element-size")->setValue(10);
    } else {
      window.study().studyPanel->SetSubject(part, QString());
      StudyMeshControl<QDoubleSpinBox>(*panel, "study.element-size")->setValue(5);
    }
    QSignalSpy made(panel, SIGNAL(MeshMade()));
    QString why;
    QVERIFY2(window.study().ShowStudyMesh(thermal, why), qPrintable(why));
    QVERIFY(made.wait(120000));
    const FieldRecord mesh =
        thermal ? window.study().thermalPanel->MeshDrawn() : window.study().studyPanel->MeshDrawn();
    const int triangles = int(mesh.triangles.size() / 3);
    QVERIFY(triangles > 0);
    QCOMPARE(window.viewport->SolverMeshTriangles(), triangles);

    arrive(other);
    QCOMPARE(window.viewport->SolverMeshTriangles(), 0);
    QVERIFY(window.viewport->SolverMeshLines().empty());
    // The other study's own mesh, never made, is not drawn in its stead.
    arrive(other);
    QVERIFY(window.viewport->SolverMeshLines().empty());
    if (staleMeanwhile) {
      QFile file(part);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write("ISO-10303-21; a box of 30 x 10 x 5 mm, made longer\n") > 0);
    }
    arrive(own);
    QCOMPARE(window.viewport->SolverMeshTriangles(), staleMeanwhile ? 0 : triangles);
  }

  // A mesh that finishes while the other study's workspace is in front is neither drawn
  // there nor said there; its own workspace draws it and says it. A mesh line said in its
  // own workspace leaves the info line when the other study's comes to the front.
  void aMeshFinishedAwayWaitsForItsOwnStudy_data() {
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<bool>("finishesAway");
    QTest::newRow("thermal, finished in Strength") << true << true;
    QTest::newRow("stress, finished in Thermal") << false << true;
    QTest::newRow("stress, its line left behind") << false << false;
    QTest::newRow("thermal, its line left behind") << true << false;
  }
  void aMeshFinishedAwayWaitsForItsOwnStudy() {
    QFETCH(bool, thermal);
    QFETCH(bool, finishesAway);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudyMeshPart(part));
    MainWindow window;
    QCoreApplication::processEvents();
    Workspaces& arrangements = *window.workspacesSide().workspaces;
    const QString own = thermal ? QStringLiteral("Thermal") : QStringLiteral("Strength");
    const QString other = thermal ? QStringLiteral("Strength") : QStringLiteral("Thermal");
    const auto arrive = [&arrangements](const QString& name) {
      arrangements.current = name;
      emit arrangements.Applied(0);
    };
    arrive(own);
    QWidget* panel = thermal ? static_cast<QWidget*>(window.study().thermalPanel)
                             : static_cast<QWidget*>(window.study().studyPanel);
    if (thermal) {
      window.study().thermalPanel->SetSubject(part, QString());
      StudyMeshControl<QComboBox>(*panel, "thermal.material")->setCurrentIndex(0);
      StudyMeshControl<QDoubleSpinBox>(*panel, "thermal.conductivity")->setValue(45);
      StudyMeshControl<QDoubleSpinBox>(*panel, "thermal.element-size")->setValue(10);
    } else {
      window.study().studyPanel->SetSubject(part, QString());
      StudyMeshControl<QDoubleSpinBox>(*panel, "study.element-size")->setValue(5);
    }
    QSignalSpy made(panel, SIGNAL(MeshMade()));
    QString why;
    QVERIFY2(window.study().ShowStudyMesh(thermal, why), qPrintable(why));
    if (finishesAway) arrive(other);
    QVERIFY(made.wait(120000));
    const FieldRecord mesh =
        thermal ? window.study().thermalPanel->MeshDrawn() : window.study().studyPanel->MeshDrawn();
    const int triangles = int(mesh.triangles.size() / 3);
    QVERIFY(triangles > 0);
    const QString line = thermal ? "Solve mesh: " + window.study().thermalPanel->MeshSaid()
                                 : QStringLiteral("Mesh: ");
    if (!finishesAway) {
      QVERIFY2(window.lastMessage.startsWith(line), qPrintable(window.lastMessage));
      arrive(other);
    }
    QCOMPARE(window.viewport->SolverMeshTriangles(), 0);
    QVERIFY2(!window.lastMessage.startsWith(line), qPrintable(window.lastMessage));
    arrive(own);
    QCOMPARE(window.viewport->SolverMeshTriangles(), triangles);
    if (finishesAway) QVERIFY2(window.lastMessage.startsWith(line), qPrintable(window.lastMessage));
  }

  void theWheelGlides() {
    MainWindow window;
    QVERIFY(window.viewport->GlideOn());
  }
};

KESK_TEST(MainWindowStudyMeshTest)
#include "MainWindowStudyMeshTest.moc"
