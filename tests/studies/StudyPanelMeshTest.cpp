#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "engine/Engine.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QJsonObject StudySpecIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

// Both study panels mesh the part through the engine's mesh verb (the stand-in plays
// it) and keep the mesh against the size, the order and the part file it was made for.
class StudyPanelMeshTest : public QObject {
  Q_OBJECT

 private slots:
  // These tests pin the placeholder study's own figures and sentences, so the stand-in
  // answers with it in place of meshing and solving with gmsh and CalculiX.
  void initTestCase() { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); }
  void cleanupTestCase() { qunsetenv("KESK_STANDIN_STUDY_SOLVER"); }
  void theStressMeshAndWhenItGoesStale() {
    QTemporaryDir folder;
    const QString part = folder.filePath("Bracket v2.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QString why;
    QVERIFY(!panel.StartMesh(why));
    // A new panel's note on why it has no part.
    QCOMPARE(why, QString("No part open; Mesh meshes the selection"));
    panel.SetSubject(part, QString());
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.element-size")->setValue(5);
    QSignalSpy made(&panel, &StudyPanel::MeshMade);
    QVERIFY(panel.StartMesh(why));
    QVERIFY(!panel.StartMesh(why));
    QCOMPARE(why, QString("gmsh is meshing the part now"));
    const QJsonObject spec = StudySpecIn(QDir(folder.path()).filePath("Bracket v2.study.json"));
    QCOMPARE(spec.value("of").toString(), QString("Bracket v2.step"));
    QCOMPARE(spec.value("meshSizeMm").toDouble(), 5.0);
    QCOMPARE(spec.value("elementOrder").toInt(), 2);
    QVERIFY(made.wait(120000));
    // A box of 20 x 10 x 5 mm in 5 mm cells: 4 x 2 x 1 cells, quadratic nodes.
    QCOMPARE(panel.MeshSaid(), QString("135 nodes, 48 C3D10 elements, edges 5 to 7.07 mm, worst quality 0.71"));
    QCOMPARE(panel.InfoLine(), QString("Mesh: 135 nodes, 48 elements"));
    QVERIFY(panel.MeshWhy().isEmpty());
    QCOMPARE(panel.MeshDrawn().triangles.size(), 3 * 56);
    QVERIFY(!panel.MeshStale());

    // Each change of the size or order with a mesh on hand asks the window to look again.
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.element-size")->setValue(4);
    QCOMPARE(made.count(), 2);
    QVERIFY(panel.MeshStale());
    QVERIFY(!panel.MeshDrawn().read);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.element-size")->setValue(5);
    QVERIFY(!panel.MeshStale());
    StudiesKit::ByHand<QComboBox>(panel, "study.element-order")->setCurrentIndex(0);
    QCOMPARE(made.count(), 4);
    QVERIFY(panel.MeshStale());
    StudiesKit::ByHand<QComboBox>(panel, "study.element-order")->setCurrentIndex(1);
    QVERIFY(panel.MeshDrawn().read);
    // The part file changed on disk: the mesh no longer belongs to it.
    QVERIFY(StudiesKit::WriteBoxPart(part, "20 x 10 x 50"));
    QVERIFY(panel.MeshStale());
  }

  // The spec is written whole or not at all, and the run leaves the window's project
  // root where it was.
  void theSpecIsWrittenWholeAndTheRootStays() {
    QTemporaryDir folder;
    const QString part = folder.filePath("Bracket.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    const QString root = Engine::ProjectRoot();
    StudyPanel panel;
    panel.SetSubject(part, QString());
    // A folder in the spec's place: nothing can be written there.
    QVERIFY(QDir(folder.path()).mkdir("Bracket.study.json"));
    QString why;
    QVERIFY(!panel.StartMesh(why));
    QVERIFY2(why.startsWith("Cannot save Bracket.study.json: "), qPrintable(why));
    QVERIFY(QDir(folder.path()).rmdir("Bracket.study.json"));
    QSignalSpy made(&panel, &StudyPanel::MeshMade);
    QVERIFY(panel.StartMesh(why));
    QCOMPARE(Engine::ProjectRoot(), root);
    QVERIFY(made.wait(120000));
    QCOMPARE(Engine::ProjectRoot(), root);
    QVERIFY(panel.MeshWhy().isEmpty());
  }

  void aFailedMeshLeavesNoMesh() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QSignalSpy made(&panel, &StudyPanel::MeshMade);
    QString why;
    QVERIFY(panel.StartMesh(why));
    QVERIFY(made.wait(120000));
    QVERIFY(!panel.MeshSaid().isEmpty());
    QVERIFY(QFile::remove(part));
    QVERIFY(panel.StartMesh(why));
    QVERIFY(made.wait(120000));
    QVERIFY(panel.MeshSaid().isEmpty());
    QVERIFY(!panel.MeshDrawn().read);
    QVERIFY(!panel.MeshStale());
    QVERIFY2(panel.MeshWhy().contains("plate.step, which is not in this folder"), qPrintable(panel.MeshWhy()));
    QCOMPARE(panel.InfoLine(), "Mesh: " + panel.MeshWhy());
  }

  // Both panels grey Mesh while the study cannot run, and a refused start says why.
  void theMeshButtonsSayWhyNot() {
    StudyPanel stress;
    QVERIFY(!StudiesKit::ByHand<QPushButton>(stress, "study.mesh")->isEnabled());
    QCOMPARE(stress.findChild<QWidget*>("StudyMeshNow")->toolTip(), QString("Cannot mesh: No part open"));
    ThermalPanel thermal;
    thermal.SetSubject(QString(), "Two parts are selected");
    QVERIFY(!StudiesKit::ByHand<QPushButton>(thermal, "thermal.mesh")->isEnabled());
    QCOMPARE(thermal.findChild<QWidget*>("ThermalMeshNow")->toolTip(),
             QString("Cannot mesh: Two parts are selected; Mesh meshes the selection"));
    QString why;
    QVERIFY(!thermal.StartMesh(why));
    QCOMPARE(why, QString("Two parts are selected; Mesh meshes the selection"));
  }

  void aSolveRunningRefusesTheMesh() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel stress;
    stress.SetSubject(part, QString());
    StudyPanel::Settlement running;
    running.outcome = StudyPanel::Running;
    stress.Settle(running);
    ThermalPanel thermal;
    thermal.SetSubject(part, QString());
    ThermalPanel::Settlement solving;
    solving.outcome = ThermalPanel::Solving;
    thermal.Settle(solving);
    QString why;
    QVERIFY(!stress.StartMesh(why));
    QCOMPARE(why, QString("a study is running in this window, and it meshes the part itself"));
    why.clear();
    QVERIFY(!thermal.StartMesh(why));
    QCOMPARE(why, QString("a study is running in this window, and it meshes the part itself"));
    QVERIFY(!QFile::exists(folder.filePath("plate.study.json")));
  }

  void theThermalMesh() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    QString why;
    // The plan's own refusal: nothing written, nothing run.
    QVERIFY(!panel.StartMesh(why));
    QCOMPARE(why, QString("no material is chosen, so the study has no conductivity to work with"));
    QVERIFY(!QFile::exists(folder.filePath("plate.thermalstudy.json")));
    StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->setCurrentIndex(0);  // Custom: typed values
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->setValue(45);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.element-size")->setValue(10);
    StudiesKit::ByHand<QComboBox>(panel, "thermal.element-order")->setCurrentIndex(0);
    QSignalSpy made(&panel, &ThermalPanel::MeshMade);
    QVERIFY(panel.StartMesh(why));
    const QJsonObject spec = StudySpecIn(folder.filePath("plate.thermalstudy.json"));
    QCOMPARE(spec.value("of").toString(), QString("plate.step"));
    QCOMPARE(spec.value("name").toString(), QString("plate"));
    QCOMPARE(spec.value("elementOrder").toInt(), 1);
    QVERIFY(made.wait(120000));
    // 2 x 1 x 1 cells of the 20 x 10 x 5 box, linear nodes; the sentence is kept whole.
    QCOMPARE(panel.MeshSaid(), QString("12 nodes, 12 C3D4 elements, edges 5 to 14.14 mm, worst quality 0.35"));
    QCOMPARE(panel.InfoLine(), "Mesh: " + panel.MeshSaid());
    QVERIFY(panel.MeshDrawn().read);
    // The part saved again and set anew as the subject: a new stamp, a stale mesh.
    QVERIFY(StudiesKit::WriteBoxPart(part, "20 x 10 x 50"));
    QVERIFY(!panel.MeshStale());
    panel.SetSubject(part, QString());
    QVERIFY(panel.MeshStale());
    QVERIFY(!panel.MeshDrawn().read);
  }
};

KESK_TEST(StudyPanelMeshTest)
#include "StudyPanelMeshTest.moc"
