#include "KeskTest.h"

#include "engine/Engine.h"
#include "project/OutlinerPanel.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "sheets/MaterialsSheet.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QtTest>

namespace {

// The row of the tree's Bodies with that name, or null.
QTreeWidgetItem* StudyBodiesTreeRow(OutlinerPanel& tree, const QString& name) {
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    QTreeWidgetItem* head = tree.topLevelItem(i);
    if (head->text(0) != QLatin1String("Bodies")) continue;
    for (int c = 0; c < head->childCount(); ++c)
      if (head->child(c)->text(0) == name) return head->child(c);
  }
  return nullptr;
}

}  // namespace

// The study panels' bodies and the model tree.
class MainWindowStudyBodiesTest : public QObject {
  Q_OBJECT

 private slots:
  // A body chosen in the tree goes to the panel of the workspace in front, and what it
  // answers is said on the info line.
  void aBodyChosenInTheTreeIsPickedInThePanelInFront_data() {
    QTest::addColumn<QString>("workspace");
    QTest::newRow("Strength") << "Strength";
    QTest::newRow("Thermal") << "Thermal";
  }
  void aBodyChosenInTheTreeIsPickedInThePanelInFront() {
    QFETCH(QString, workspace);
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo(workspace);
    auto* tree = qobject_cast<OutlinerPanel*>(window.outliner);
    QVERIFY(tree);
    QString expected;
    if (workspace == QLatin1String("Strength"))
      QVERIFY(!window.study().studyPanel->PickBody(2, expected));
    else
      QVERIFY(!window.study().thermalPanel->PickBody(2, expected));
    QVERIFY(!expected.isEmpty());
    window.lastMessage.clear();
    emit tree->BodyChosen(2);
    QCOMPARE(window.lastMessage, expected);
  }

  // A part of two bodies open in the workspace in front: the panel lists them, the tree
  // shows them under Bodies, and the body chosen there is the panel's body of the
  // material chooser, said on the info line.
  void aBodyOfTwoChosenInTheTreeIsPicked_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("chooser");
    QTest::newRow("Strength") << "Strength" << "study.material-body";
    QTest::newRow("Thermal") << "Thermal" << "thermal.material-body";
  }
  void aBodyOfTwoChosenInTheTreeIsPicked() {
    QFETCH(QString, workspace);
    QFETCH(QString, chooser);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pair.step"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21; a box of 20 x 10 x 5 mm a box of 20 x 10 x 5 mm\n");
    file.close();
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), workspace);
    // As the panel of the workspace studies what is open once it can be seen.
    if (workspace == QLatin1String("Strength"))
      window.study().studyPanel->SetSubject(path, QString());
    else
      window.study().thermalPanel->SetSubject(path, QString());
    auto* tree = qobject_cast<OutlinerPanel*>(window.outliner);
    QVERIFY(tree);
    QTRY_VERIFY_WITH_TIMEOUT(StudyBodiesTreeRow(*tree, QStringLiteral("Solid2")), 60000);
    QVERIFY(StudyBodiesTreeRow(*tree, QStringLiteral("Solid1")));
    QComboBox* bodies = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>())
      if (box->property("handId").toString() == chooser) bodies = box;
    QVERIFY(bodies);
    QCOMPARE(bodies->count(), 2);
    QCOMPARE(bodies->currentIndex(), 0);

    tree->setCurrentItem(StudyBodiesTreeRow(*tree, QStringLiteral("Solid2")));
    QCOMPARE(window.lastMessage, QStringLiteral("Solid2  picked for its material"));
    QCOMPARE(bodies->currentIndex(), 1);
  }

  // A card assigned from the materials page to a part of two bodies goes to the body
  // chosen in the Body box: the sentence names that body and the one still without a
  // card, and the second assignment, to the other body, names it alone.
  void aCardAssignedNamesTheBodyItWentTo_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("study");
    QTest::newRow("Strength") << "Strength" << "stress";
    QTest::newRow("Thermal") << "Thermal" << "thermal";
  }
  void aCardAssignedNamesTheBodyItWentTo() {
    QFETCH(QString, workspace);
    QFETCH(QString, study);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pair.step"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21; a box of 20 x 10 x 5 mm a box of 20 x 10 x 5 mm\n");
    file.close();
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo(workspace);
    const bool heat = workspace == QLatin1String("Thermal");
    if (heat)
      window.study().thermalPanel->SetSubject(path, QString());
    else
      window.study().studyPanel->SetSubject(path, QString());
    const auto listed = [&] {
      return heat ? window.study().thermalPanel->BodiesListed() == 2 && window.study().thermalPanel->LibraryAnswered()
                  : window.study().studyPanel->BodiesListed() == 2 && window.study().studyPanel->LibraryAnswered();
    };
    QTRY_VERIFY_WITH_TIMEOUT(listed(), 60000);
    window.pages().ShowMaterialsSheet(true);
    emit window.pages().materialsSheet->AssignWanted(QStringLiteral("Steel-S235"));
    QCOMPARE(window.lastMessage,
             QStringLiteral("Steel S235 assigned to Solid1 in the %1 study; Solid2 has no material yet").arg(study));
    QString reason;
    QVERIFY2(heat ? window.study().thermalPanel->PickBody(2, reason) : window.study().studyPanel->PickBody(2, reason),
             qPrintable(reason));
    window.pages().ShowMaterialsSheet(true);
    emit window.pages().materialsSheet->AssignWanted(QStringLiteral("Steel-S235"));
    QCOMPARE(window.lastMessage, QStringLiteral("Steel S235 assigned to Solid2 in the %1 study").arg(study));
  }

  // A face picked in the viewport picks its solid in the panel of the study workspace in
  // front when that panel lists several bodies, and says so after the face; a pick the
  // panel refuses, or one in another workspace, says the face alone.
  void aFacePickedPicksItsBody_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<int>("solid");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("row");  // the body row chosen in the panels afterwards
    const QString face = QString::fromUtf8("Face 7: 12.50 mm\u00B2");
    QTest::newRow("Strength") << "Strength" << 2 << face + "  Solid2 in the Simulation panel" << 1;
    QTest::newRow("Thermal") << "Thermal" << 2 << face + "  Solid2 in the Thermal panel" << 1;
    QTest::newRow("a solid not listed") << "Thermal" << 5 << face << 0;
    QTest::newRow("no study in front") << "Model" << 2 << face << 0;
  }
  void aFacePickedPicksItsBody() {
    QFETCH(QString, workspace);
    QFETCH(int, solid);
    QFETCH(QString, said);
    QFETCH(int, row);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pair.step"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21; a box of 20 x 10 x 5 mm a box of 20 x 10 x 5 mm\n");
    file.close();
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo(workspace);
    window.study().studyPanel->SetSubject(path, QString());
    window.study().thermalPanel->SetSubject(path, QString());
    QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel->BodiesListed() == 2 && window.study().thermalPanel->BodiesListed() == 2, 60000);
    PartSubshape face;
    face.kind = QStringLiteral("face");
    face.index = 7;
    face.sizeMm = 12.5;
    face.token = QStringLiteral("face:Plane:12.5:0,0,0:0,0,1:-:7");
    face.solidIndex = solid;
    face.geometry = QStringLiteral("Plane");
    window.subshapes = {face};
    window.docks().TookFacePick(7, 3);
    QCOMPARE(window.lastMessage, said);
    const QString chooser = workspace == QLatin1String("Strength") ? "study.material-body" : "thermal.material-body";
    for (QComboBox* box : window.findChildren<QComboBox*>())
      if (box->property("handId").toString() == chooser) QCOMPARE(box->currentIndex(), row);
  }

  // A card given each body in the stress study is the thermal study's too, for a body
  // that has none there, and the thermal bodies line says where it came from; a body
  // given its own card in the thermal study keeps it.
  void theStressStudysBodyCardsReachTheThermalStudy() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pair.step"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21; a box of 20 x 10 x 5 mm a box of 20 x 10 x 5 mm\n");
    file.close();
    const QString own = QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("materials/Stiff.json"));
    const EngineReply added = Engine::RunJson({"materials", "add", "--name", "Stiff", "--density", "1000 kg/m^3",
                                               "--youngs", "2000 MPa", "--poisson", "0.3", "--yield", "50 MPa"},
                                              60000);
    QVERIFY2(added.ran && added.exitCode == 0, qPrintable(added.sentence()));
    const auto gone = qScopeGuard([&own] { QFile::remove(own); });
    MainWindow window;
    StudyPanel* stress = window.study().studyPanel;
    ThermalPanel* heat = window.study().thermalPanel;
    stress->AskTheMaterialLibrary();
    heat->AskTheMaterialLibrary();
    stress->SetSubject(path, QString());
    heat->SetSubject(path, QString());
    QTRY_VERIFY_WITH_TIMEOUT(stress->LibraryAnswered() && heat->LibraryAnswered() && stress->BodiesListed() == 2 &&
                                 heat->BodiesListed() == 2,
                             60000);
    QString why;
    // A card the thermal study cannot read (no conductivity) is none it takes.
    QVERIFY2(stress->SetBodyMaterial("Solid1", "Stiff", why), qPrintable(why));
    QCOMPARE(heat->BodiesSaid().value(0).section('\t', 0, 1), QString("Solid1\tnot set"));
    QVERIFY2(heat->SetBodyMaterial("Solid2", "Aluminium-6061-T6", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!heat->ReadingCard(), 60000);
    for (const char* body : {"Solid1", "Solid2"})
      QVERIFY2(stress->SetBodyMaterial(body, "Steel-S235", why), qPrintable(why));
    const auto cards = [heat] {
      QStringList said;
      for (const QString& line : heat->BodiesSaid()) said.append(line.section('\t', 0, 1));
      return said;
    };
    QTRY_COMPARE_WITH_TIMEOUT(cards(), (QStringList{"Solid1\tSteel-S235", "Solid2\tAluminium-6061-T6"}), 60000);
    QLabel* line = KeskTest::WithHandId<QLabel>(heat, "thermal.bodies");
    QVERIFY(line);
    QCOMPARE(line->text(), QString("Solid1   Steel S235, as in the stress study\nSolid2   Aluminium 6061-T6"));
  }

  // A part of two boxes, 10 mm apart or touching end to end, held on a face of the first
  // and pushed (stress) or heated (thermal) on the second: the panel of the workspace in
  // front says before any solve that a body apart from every held one has no answer,
  // naming it as the panel names its bodies; a box touching the held one is held
  // through it, and a box held on a face of its own is held.
  void aBodyHeldNowhereIsNotReadyToSolve_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QByteArray>("boxes");
    QTest::addColumn<bool>("bothHeld");
    QTest::addColumn<QString>("line");
    const QByteArray apart = "ISO-10303-21; a box of 20 x 10 x 5 mm a box of 20 x 10 x 5 mm\n";
    const QByteArray touching = "ISO-10303-21; a box of 20 x 10 x 5 mm a box of 20 x 10 x 5 mm at 20, 0, 0 mm\n";
    QTest::newRow("stress, apart, one held")
        << "Strength" << apart << false << "Cannot solve: Solid2 is held nowhere; add a support on one of its faces";
    QTest::newRow("stress, apart, each held") << "Strength" << apart << true << "Ready to solve";
    QTest::newRow("stress, touching, one held") << "Strength" << touching << false << "Ready to solve";
    QTest::newRow("thermal, apart, one held")
        << "Thermal" << apart << false
        << "Cannot solve: nothing sets the temperature of Solid2; hold one of its faces at a temperature or cool it "
           "by convection";
    QTest::newRow("thermal, apart, each held") << "Thermal" << apart << true << "Ready to solve";
    QTest::newRow("thermal, touching, one held") << "Thermal" << touching << false << "Ready to solve";
  }
  void aBodyHeldNowhereIsNotReadyToSolve() {
    QFETCH(QString, workspace);
    QFETCH(QByteArray, boxes);
    QFETCH(bool, bothHeld);
    QFETCH(QString, line);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pair.step"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(boxes);
    file.close();
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QString why;
    // Faces 1 to 6 are the first box's (-z first), 7 to 12 the second's.
    const QString held = bothHeld ? QStringLiteral("face:f1\nface:f7") : QStringLiteral("face:f1");
    QLabel* cannot = nullptr;
    if (workspace == QLatin1String("Strength")) {
      StudyPanel* panel = window.study().studyPanel;
      panel->AskTheMaterialLibrary();
      panel->SetSubject(path, QString());
      QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered() && panel->BodiesListed() == 2, 60000);
      for (const char* body : {"Solid1", "Solid2"})
        QVERIFY2(panel->SetBodyMaterial(body, "Steel-S235", why), qPrintable(why));
      QVERIFY2(panel->TakeFace("restraint", held, "held", {0, 0, 0}, why), qPrintable(why));
      QVERIFY2(panel->TakeFace("load", "face:f8", "Face8", {40, 5, 5}, why), qPrintable(why));
      QVERIFY2(panel->SetControl("StudyCase1Fz", "-300", why), qPrintable(why));
      cannot = KeskTest::WithHandId<QLabel>(panel, "study.cannot");
    } else {
      ThermalPanel* panel = window.study().thermalPanel;
      panel->AskTheMaterialLibrary();
      panel->SetSubject(path, QString());
      QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered() && panel->BodiesListed() == 2, 60000);
      for (const char* body : {"Solid1", "Solid2"})
        QVERIFY2(panel->SetBodyMaterial(body, "Aluminium-6061-T6", why), qPrintable(why));
      QVERIFY2(panel->TakeFace("hold", held, "held", {0, 0, 0}, {0, 0, -1}, why), qPrintable(why));
      QVERIFY2(panel->TakeFace("flux", "face:f8", "Face8", {40, 5, 5}, {0, 0, 1}, why), qPrintable(why));
      QVERIFY2(panel->SetControl("ThermalFlux", "2000", why), qPrintable(why));
      cannot = KeskTest::WithHandId<QLabel>(panel, "thermal.cannot");
    }
    QVERIFY(cannot);
    QTRY_COMPARE_WITH_TIMEOUT(cannot->text(), line, 60000);
  }
};

KESK_TEST(MainWindowStudyBodiesTest)

#include "MainWindowStudyBodiesTest.moc"
