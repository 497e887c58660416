/*
 * Checks what stands between a face picked in the viewport and a study that takes it: whether the
 * door is open, which faces a support kind accepts, and how the faces are worded. The earlier
 * tests call free functions on hand-made facts and faces, so rules and sentences are pinned
 * without a window. The later ones build a MainWindow and fill its subshapes by hand, as the list
 * the session named. The viewport knows picks by number, and a number becomes usable to a study
 * only through the entry with that index and its token. A refusal is a sentence for the person,
 * and an empty sentence means the door is open.
 */
#include "KeskTest.h"
#include "ResultsTestKit.h"

#include "commands/PlainText.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "commands/PlainText.h"
#include "window/workbenches/StudyFaceDoors.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every door open: an engine, a panel, a live session, a named face picked.
FaceDoorFacts DoorsOpen() {
  // Each row closes a door on this all-open set, so the sentence that comes back can be traced to
  // that change. The two reason texts are filled in even here, but are said only when the panel is
  // missing or no face is picked.
  FaceDoorFacts facts;
  facts.engineFound = true;
  facts.panel = true;
  facts.panelMissing = QStringLiteral("this window has no Simulation panel");
  facts.sessionAlive = true;
  facts.pickedFace = 3;
  facts.faceToken = QStringLiteral("face:3");
  facts.noFaceReason = QStringLiteral("Select a face first.");
  return facts;
}

PartSubshape DoorsAxisFace(int index, const QString& geometry, const QString& token, double x, double z) {
  PartSubshape face = ResultsFace(index, geometry, token, 100, 1);
  face.hasAxis = true;
  // The axis lies in the XZ plane, with Y fixed at zero, so x and z alone make it square to an
  // axis or tilted.
  face.axis = {x, 0, z};
  return face;
}

}  // namespace

// Whether picked faces can be given a study role, and the faces a support kind takes.
class StudyFaceDoorsTest : public QObject {
  Q_OBJECT

 private slots:
  void doorsInTheirOrder_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said");
    QTest::newRow("open") << "" << "";
    QTest::newRow("no engine") << "engine" << "the Kesk command line is not beside this window";
    QTest::newRow("no panel") << "panel" << "this window has no Simulation panel";
    QTest::newRow("no session") << "session"
                                << "no part is open for editing in this window, so there are no faces to pick for the "
                                   "study";
    QTest::newRow("ended session") << "ended" << "the kernel stopped: out of memory";
    QTest::newRow("export running") << "export" << "an export of this part is running";
    QTest::newRow("unnamed face")
        << "token"
        << "the faces of this part are still being read, so face 3 cannot be given to the study yet; pick it again in "
           "a moment";
    QTest::newRow("solve running") << "solving" << "a study is running, and its setup is not changed under it";
    QTest::newRow("no face picked") << "unpicked" << "Select a face first.";
  }
  // Alters the open facts as the row says and compares the first sentence the doors give.
  void doorsInTheirOrder() {
    QFETCH(QString, change);
    QFETCH(QString, said);
    FaceDoorFacts facts = DoorsOpen();
    if (change == "engine") facts.engineFound = false;
    // With no engine the panel is closed as well, yet the expected sentence is the engine's, which
    // proves the order of the two questions.
    if (change == "engine" || change == "panel") facts.panel = false;  // the engine is asked first
    // An ended session is also a session that is not alive. The reason it left behind takes the
    // place of the general sentence about no part being open.
    if (change == "session" || change == "ended") facts.sessionAlive = false;
    if (change == "ended") facts.sessionEnded = "the kernel stopped: out of memory";
    if (change == "export") facts.exportRunning = true;
    // The face stays picked as number 3 and only its token goes, so the sentence can still name
    // face 3 and ask for it to be picked again.
    if (change == "token") facts.faceToken.clear();
    if (change == "solving") facts.solveRunning = true;
    // Zero stands for no face. The token is left in place, so the number alone decides.
    if (change == "unpicked") facts.pickedFace = 0;
    QCOMPARE(FaceDoorSaid(facts), said);
    // The info line words every sentence for a person and cuts it at the first
    // technical word: the window's own sentences must reach the person whole. The
    // ended session's sentence is the engine's, which the cut is for.
    if (change != "ended") QCOMPARE(PlainText::ForPerson(said, true), said);
  }

  // Only the first face kept is checked against the kind; faces the session gave no
  // token are left out.
  void supportKinds_data() {
    // The picked numbers refer to the list in supportKinds(): 1 is a cone, 2 a tilted cylinder, 3
    // a plane facing down Z, 4 a cylinder along X, and 5 a plane with no token. Number 9 is not in
    // the list.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("kept");
    QTest::newRow("pin on a cone") << "pin" << QList<int>{1} << "Pin Support needs a cylindrical face, such as a bore." << 1;
    QTest::newRow("pin on a plane") << "pin" << QList<int>{3} << "Pin Support needs a cylindrical face, such as a bore."
                                    << 1;
    // The axis (0.199, 0, 0.98) leans about 11.5 degrees away from Z, which is too far to count as
    // square to it.
    QTest::newRow("pin on a tilted bore") << "pin" << QList<int>{2} << "Pin Support needs a face square to X, Y or Z."
                                          << 1;
    // The cone passes because it comes second. Picked the other way round, the cone would be the
    // face checked and the pin refused.
    QTest::newRow("pin on a square bore, then a cone") << "pin" << QList<int>{4, 1} << "" << 2;
    QTest::newRow("frictionless on a bore") << "frictionless" << QList<int>{4} << "Frictionless Support needs a flat face."
                                            << 1;
    QTest::newRow("frictionless on a plane") << "frictionless" << QList<int>{3} << "" << 1;
    // Of 1, 5 and 3, face 5 has no token and drops out, which leaves two. A fixed support takes
    // the cone, so it makes no demand on the shape.
    QTest::newRow("fixed on a cone") << "fixed" << QList<int>{1, 5, 3} << "" << 2;
    // When no picked face is left, the answer is the same as for an empty pick.
    QTest::newRow("no face with a token") << "fixed" << QList<int>{5, 9} << "Select a face first." << 0;
  }
  void supportKinds() {
    QFETCH(QString, kind);
    QFETCH(QList<int>, picked);
    QFETCH(QString, reason);
    QFETCH(int, kept);
    const QList<PartSubshape> faces{DoorsAxisFace(1, "Cone", "c1", 0, 1), DoorsAxisFace(2, "Cylinder", "c2", 0.199, 0.98),
                                    DoorsAxisFace(3, "Plane", "p3", 0, -1), DoorsAxisFace(4, "Cylinder", "c4", 1, 0),
                                    ResultsFace(5, "Plane", "", 10, 1)};
    QList<PartSubshape> taken;
    QString said;
    // The result must be true exactly when no reason is expected. The faces are kept even when the
    // kind is refused, as in the pin rows with a reason and a count of 1.
    QCOMPARE(StudyFacesForKind(picked, faces, kind, taken, said), reason.isEmpty());
    QCOMPARE(said, reason);
    QCOMPARE(taken.size(), kept);
  }

  void namesAndTitles() {
    QCOMPARE(StudyFaceDisplayName(ResultsFace(4, "Plane", "t", 1, 2)), QString("Face 4 (Body 2)"));
    // Body 0 means that no body is known, and the name then leaves the brackets out.
    QCOMPARE(StudyFaceDisplayName(ResultsFace(4, "Plane", "t", 1, 0)), QString("Face 4"));
    QCOMPARE(ThermalRoleTitle("film"), QString("Convection"));
    QCOMPARE(ThermalRoleTitle("boil"), QString());
    QCOMPARE(StudyTaskLabel("restraint"), QString("Fixed Support"));
    QCOMPARE(StudyTaskLabel("load"), QString("Force"));
    // Anything but restraint and load is labelled Pressure, so a mistyped role gets a label too,
    // unlike a thermal role, whose title is then empty.
    QCOMPARE(StudyTaskLabel("anything"), QString("Pressure"));
  }

  // The info line once faces are taken for a thermal role: one plain sentence.
  void thermalTakenSentences_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<QString>("said");
    QTest::newRow("held") << "hold" << QList<int>{3} << QString::fromUtf8("Face 3 (plane, 583.0 mm\u00B2) held at the temperature");
    QTest::newRow("cooled") << "film" << QList<int>{3} << QString::fromUtf8("Face 3 (plane, 583.0 mm\u00B2) cooled by convection");
    QTest::newRow("heated") << "power" << QList<int>{3} << QString::fromUtf8("Face 3 (plane, 583.0 mm\u00B2) takes the heat flow");
    // Several faces are listed by number, so 6 and 2 become "2, 6", with the verb in the plural
    // and no shape or area. A single face is described with its shape and its area to one decimal.
    QTest::newRow("several") << "flux" << QList<int>{6, 2} << "Faces 2, 6 take the heat flux";
    QTest::newRow("radiating") << "radiate" << QList<int>{3} << QString::fromUtf8("Face 3 (plane, 583.0 mm\u00B2) radiates heat");
    QTest::newRow("no role") << "boil" << QList<int>{3} << "";
  }
  void thermalTakenSentences() {
    QFETCH(QString, role);
    QFETCH(QList<int>, faces);
    QFETCH(QString, said);
    QList<PartSubshape> taken;
    // All the faces are planes of 583 mm², so the rows differ only in role and numbers.
    for (const int number : faces) taken << ResultsFace(number, "Plane", "t", 583, 0);
    QCOMPARE(ThermalTakenSentence(role, taken), said);
  }

  // The window's doors: the engine first, then a panel the window lacks.
  void windowDoors() {
    MainWindow window;
    // The hook is replaced so that the outcome does not depend on whether an engine is installed
    // on the machine.
    window.locateEngine = [] { return QString(); };
    QCOMPARE(window.study().WhyNoFaceDoor("restraint"), QString("the Kesk command line is not beside this window"));
    window.locateEngine = [] { return QStringLiteral("/opt/kesk/kesk"); };
    // Both panels are taken away, so that with an engine found the next question, the panel, is
    // the one that refuses.
    window.study().studyPanel = nullptr;
    window.study().thermalPanel = nullptr;
    QCOMPARE(window.study().WhyNoFaceDoor("load"), QString("this window has no Simulation panel"));
    QCOMPARE(window.study().WhyNoThermalFaceDoor("hold"), QString("this window has no Thermal panel"));
    QString reason;
    QVERIFY(!window.study().OpenStudyFaceTask("restraint", reason));
    QCOMPARE(reason, QString("this window has no Simulation panel"));
    reason.clear();
    // The same refusal has to come through the service called by its name, and not only through
    // the direct call. The reason was cleared first, so the earlier text cannot satisfy the check.
    QVERIFY(!window.toolRows().CallService("TakeFaceIntoStudy", {"restraint", "pin"}, reason));
    QCOMPARE(reason, QString("this window has no Simulation panel"));
  }

  // The picked faces as the doors name them, on a part whose four triangles are faces 1
  // to 4 and whose session named faces 1, 2 and 4.
  void pickedFacesForTheDoors() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("t.stl")));
    MainWindow window;
    QString reason;
    QVERIFY2(window.viewport->ShowPreview(folder.filePath("t.stl"), "t", ResultsTetraRuns(), reason), qPrintable(reason));
    // Face 3 is left out on purpose: the viewport can still pick it, but there is no token to hand
    // to a study.
    window.subshapes = {ResultsFace(1, "Plane", "f1", 52.5, 1), ResultsFace(2, "Cylinder", "f2", 12.566, 0),
                        ResultsFace(4, "Plane", "f4", 50, 1)};
    QString label;
    QString named;
    QString tokens;
    window.viewport->SelectFaces({3});
    QVERIFY(!window.study().PickedFaceForDoor(label, reason));
    QCOMPARE(reason, QString("face 3 is not in the list the session named"));

    window.viewport->SelectFaces({2});
    // The label gives shape and area, with 12.566 rounded to 12.57, while the shorter name leaves
    // both out.
    const PartSubshape* face = window.study().PickedFacesForDoor(label, named, tokens, reason);
    QVERIFY(face);
    QCOMPARE(face->index, 2);
    QCOMPARE(label, QString("Face 2, Cylinder, 12.57 mm\u00B2"));
    QCOMPARE(named, QString("Face 2"));
    QCOMPARE(tokens, QString("f2"));

    window.viewport->SelectFaces({4, 3, 1});
    // Tokens keep the order of the picks, f4 before f1, and face 3 drops out without refusing the
    // others.
    QCOMPARE(window.study().PickedFaceTokens(), (QStringList{"f4", "f1"}));
    face = window.study().PickedFacesForDoor(label, named, tokens, reason);
    QVERIFY(face);
    // The face handed back is the lowest-numbered one taken, not the first picked, and the labels
    // are sorted in the same way. Only the tokens, joined by line breaks, keep the order of
    // picking.
    QCOMPARE(face->index, 1);
    // Face 3 has no token, so the study takes only the two the session named.
    QCOMPARE(label, QString("Faces 1, 4"));
    QCOMPARE(named, QString("Faces 1, 4"));
    QCOMPARE(tokens, QString("f4\nf1"));
  }

  // Faces picked in a study's workspace were picked for that study: leaving it drops them,
  // so that the other study's loads never take them; faces picked while modelling are
  // still there, to be offered to the study entered.
  void picksStayWithTheirWorkspace_data() {
    // The workspace that the row titles call Simulation goes by the name Strength in the code. The
    // last row switches to the workspace already current, which is not leaving it, so the picks
    // stay.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Simulation to Thermal") << "Strength" << "Thermal" << false;
    QTest::newRow("Thermal to Simulation") << "Thermal" << "Strength" << false;
    QTest::newRow("Simulation to Model") << "Strength" << "Model" << false;
    QTest::newRow("Model to Thermal") << "Model" << "Thermal" << true;
    QTest::newRow("Thermal again") << "Thermal" << "Thermal" << true;
  }
  void picksStayWithTheirWorkspace() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("t.stl")));
    MainWindow window;
    Workspaces* spaces = window.workspacesSide().workspaces;
    QVERIFY(spaces);
    // Has to come before the picking, since what matters is the workspace in which the faces were
    // picked.
    spaces->SwitchTo(from);
    QCOMPARE(spaces->current, from);
    QString reason;
    QVERIFY2(window.viewport->ShowPreview(folder.filePath("t.stl"), "t", ResultsTetraRuns(), reason), qPrintable(reason));
    // All four faces have a token here, so after the switch the count of tokens must equal the
    // count of picks, 4 or 0.
    window.subshapes = {ResultsFace(1, "Plane", "f1", 52.5, 1), ResultsFace(2, "Plane", "f2", 12.5, 1),
                        ResultsFace(3, "Plane", "f3", 12.5, 1), ResultsFace(4, "Plane", "f4", 50, 1)};
    window.viewport->SelectFaces(window.viewport->AllFaces());
    QCOMPARE(window.viewport->PickedFaces().size(), 4);
    spaces->SwitchTo(to);
    QCOMPARE(spaces->current, to);
    QCOMPARE(window.viewport->PickedFaces().size(), kept ? 4 : 0);
    // Asked of the study as well as the viewport, so a pick cleared on screen cannot live on in
    // what a study would take.
    QCOMPARE(window.study().PickedFaceTokens().size(), kept ? 4 : 0);
  }
};

KESK_TEST(StudyFaceDoorsTest)
#include "StudyFaceDoorsTest.moc"
