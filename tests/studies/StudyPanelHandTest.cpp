/*
 * Drives the stress and thermal study panels through calls that take names, tokens and text, and
 * checks the returned bool, the reason string and the panel's state after each call. The solve
 * tests write a small part file into a temporary folder, wait until the panel has measured it, set
 * faces and values, start, and wait again until the outcome is no longer the running one. They
 * then compare the settled record and the JSON study file written beside the part. Each test
 * builds its own panels, so what they share is the environment variable set before the first test
 * and removed after the last.
 */
#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A part file that the stand-in both measures (by its points) and meshes (by its words).
bool HandMeasuredPart(const QString& path) {
  // The two points are opposite corners of the box, so the measured size is 20-0 by 10-0 by 5-0;
  // whatItSays expects exactly "20 x 10 x 5 mm, 1 solid" from it. Change the points and that text
  // changes too.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // QFile::write returns -1 on failure, so the comparison turns a failed write into false. The
  // file closes when it goes out of scope, so the content is on disk before a caller hands the
  // path to a panel.
  return file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
                    "#2=CARTESIAN_POINT('',(20.,10.,5.));\n") > 0;
}

// A file that cannot be opened or parsed gives an empty object. Lookups in it then yield empty
// arrays and zeros, so a missing study file shows up as a failed comparison in the calling test,
// not as a crash.
QJsonObject HandSpecIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

// The study panels as the model's hand and the assistant's study acts drive them:
// controls by object name, faces by token, materials by card name, and the solve that
// the stand-in engine answers.
class StudyPanelHandTest : public QObject {
  Q_OBJECT

 private slots:
  // These tests pin the placeholder study's own figures and sentences, so the stand-in
  // answers with it in place of meshing and solving with gmsh and CalculiX.
  void initTestCase() { qputenv("KESK_STANDIN_STUDY_SOLVER", "placeholder"); }
  // qputenv changes the whole process, so the variable has to be taken away again or code run
  // later in the same process would still see it.
  void cleanupTestCase() { qunsetenv("KESK_STANDIN_STUDY_SOLVER"); }
  // Each row is one SetControl call on a fresh panel. An empty "shown" skips the look at the
  // control, which the rows that name no settable control depend on.
  void stressControlsAreSetByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("shown");  // the control's text afterwards, when it matters
    // StudyCase1 names a row, not a box, so the value goes to the first number box inside it. The
    // expected text is what the box displays, with its decimals and unit: "100" reads back as
    // "100.0 N".
    QTest::newRow("a row sets its first number box") << "StudyCase1" << "100" << true << "" << "100.0 N";
    QTest::newRow("a box by its own name") << "StudyPressure" << "2.5" << true << "" << "2.5000";
    // Two letters are not enough to tell the choices apart by eye: "a p" fits only "a pressure",
    // while the other two both begin with "a force".
    QTest::newRow("a choice by its start") << "StudyLoadKind" << "a p" << true << "" << "a pressure";
    // Each choice starts with the empty string, so the first one wins and the call succeeds.
    QTest::newRow("an empty choice is the first") << "StudyLoadKind" << "" << true << "" << "a force";
    QTest::newRow("no such choice") << "StudyLoadKind" << "torque" << false
                                    << "StudyLoadKind has no choice starting \"torque\"; it offers a force | a pressure "
                                       "| a force and moment through a coupling"
                                    << "a force";
    // A clamp both changes the box and returns false: 20000000 is above 1000, so the box ends at
    // 1000.000 and the reason says so. A caller cannot read false as "nothing changed".
    QTest::newRow("clamped to the range") << "StudyMeshSize" << "2e7" << false
                                          << "StudyMeshSize takes 0.01 to 1000 and 2e+07 is outside it, so it was "
                                             "clamped to 1000"
                                          << "1000.000";
    // Text that does not parse leaves the box alone, so it still shows the panel's default of
    // 4.000.
    QTest::newRow("not a number") << "StudyMeshSize" << "fine" << false << "StudyMeshSize takes a number and fine is not one"
                                  << "4.000";
    QTest::newRow("whole numbers only") << "StudyGiveUpAfter" << "6.5" << false
                                        << "StudyGiveUpAfter takes a whole number and 6.5 is not one" << "900 s";
    // The box moves here as well: 5 is under the lower limit, so it ends at 10 s. In the row
    // above, 6.5 is refused outright and the default of 900 s stays.
    QTest::newRow("a whole number out of range") << "StudyGiveUpAfter" << "5" << false
                                                 << "StudyGiveUpAfter takes 10 to 7200 and 5 is outside it" << "10 s";
    QTest::newRow("an exponent") << "StudyYoungs" << "7e4" << true << "" << "70000.0";
    QTest::newRow("past the top") << "StudyYoungs" << "2e7" << false
                                  << "StudyYoungs takes 1 to 1e+07 and 2e+07 is outside it, so it was clamped to 1e+07"
                                  << "10000000.0";
    QTest::newRow("past the ratio") << "StudyPoisson" << "0.6" << false
                                    << "StudyPoisson takes 0 to 0.49 and 0.6 is outside it, so it was clamped to 0.49"
                                    << "0.490";
    // 0.3333 lies between 0 and 0.49, but the box keeps three decimals and stores 0.333. The
    // stored value differs from the requested one, and that difference is reported with the same
    // sentence as a clamp and with false.
    QTest::newRow("past the decimals") << "StudyPoisson" << "0.3333" << false
                                       << "StudyPoisson takes 0 to 0.49 and 0.3333 is outside it, so it was clamped to "
                                          "0.333"
                                       << "0.333";
    QTest::newRow("a check box on by 1") << "StudyHarmonicOn" << "1" << true << "" << "on";
    // The word "yes" switches the box off and still counts as success with no reason, so a caller
    // has to send "1" to switch it on.
    QTest::newRow("a check box off by any other word") << "StudyHarmonicOn" << "yes" << true << "" << "off";
    QTest::newRow("a row with only a label") << "StudyFacesShare" << "x" << false
                                             << "StudyFacesShare is on the panel but is not a control this window can "
                                                "set from outside"
                                             << "";
    QTest::newRow("a label is no control") << "StudyFacesLine" << "x" << false
                                           << "StudyFacesLine is on the panel but is not a control this window can set "
                                              "from outside"
                                           << "";
    // A name that is not found gets a different sentence from a name that is found but cannot be
    // set, as in the two rows above.
    QTest::newRow("nothing by that name") << "StudyTorque" << "1" << false
                                          << "there is no control called StudyTorque on the study panel" << "";
  }
  void stressControlsAreSetByName() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, why);
    QFETCH(QString, shown);
    StudyPanel panel;
    QString reason;
    // The reason starts empty and must still be empty after a success, because the table expects
    // "" in those rows.
    QCOMPARE(panel.SetControl(name, value, reason), ok);
    QCOMPARE(reason, why);
    // This return has to come before the widget lookup: a row such as StudyFacesShare holds no
    // control, and the last branch below would call currentText on a null pointer.
    if (shown.isEmpty()) return;
    QWidget* named = panel.findChild<QWidget*>(name);
    QVERIFY(named);
    // The order of the branches matters. findChild searches only below the named widget, so a name
    // that belongs to the number box itself needs the cast in the next branch, and a row holding a
    // box is tried after that. Whatever is left is taken to contain a combo box, unchecked, so a
    // new table row with another kind of control needs its own branch.
    if (auto* check = named->findChild<QCheckBox*>()) {
      QCOMPARE(check->isChecked() ? QString("on") : QString("off"), shown);
    } else if (auto* box = qobject_cast<QAbstractSpinBox*>(named)) {
      QCOMPARE(box->text(), shown);
    } else if (auto* inner = named->findChild<QAbstractSpinBox*>()) {
      QCOMPARE(inner->text(), shown);
    } else {
      QCOMPARE(named->findChild<QComboBox*>()->currentText(), shown);
    }
  }

  // The panel described line by line: fresh, and settled under a server's refusal.
  void whatItSays() {
    // The cost lines are the same in both states except for the element size in %1: 4 mm with no
    // part open, 2 mm once the 20 x 10 x 5 part is measured. The 600 s ceiling is the sum of the
    // two 300 s limits named under it.
    const QString costs =
        "cost: StudyCostSolves  ->  1, at %1 mm elements, order 2\n"
        "      because: one mesh, solved once, so no figure it gives is known to have settled\n"
        "cost: StudyCostEngineCeiling  ->  600 s\n"
        "      because: 300 s for gmsh then 300 s for CalculiX; the 300 s is the engine's own and fixed\n"
        "cost: StudyCostRefusedPast  ->  -\n"
        "      because: The engine's limit on a mesh's nodes is a setting of the engine, stated here once it refuses a "
        "mesh for it. A refused study still takes its meshing time (277,495 nodes: 4.84 s).\n"
        "cost: StudyCostMeasured  ->  41,442 nodes 6.9 s 1.03 GB   |   147,929 nodes 54.4 s 4.79 GB   |   192,585 nodes "
        "97.2 s 5.40 GB\n"
        "      because: Measured on three studies. Actual cost depends on the part.\n";
    StudyPanel panel;
    QCOMPARE(panel.WhatItSays(),
             "part: No part: No part open\n"
             "measured: Nothing selected\n"
             "faces: -\n" +
                 costs.arg(4) +
                 "cost: StudyCostWrites  ->  No part selected\n"
                 "      because: No part selected.\n"
                 "cost: this window gives up at 900 s\n"
                 "the run button is: greyed\n"
                 "and the line under it says: Cannot solve: nothing is selected\n"
                 "and its reason box says: Cannot solve: No part open; a study is set up on the selection, never on a "
                 "typed file name.\n"
                 "outcome: \n"
                 "clock: \n"
                 "the engine's own lines, 0:");

    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(HandMeasuredPart(part));
    panel.SetSubject(part, QString());
    // Reading the part goes on after SetSubject returns. The macro keeps the event loop running
    // while it waits, for up to 60 seconds, and the measured line checked below depends on the
    // reading having finished.
    QTRY_VERIFY_WITH_TIMEOUT(!panel.ReadingSubject(), 60000);
    QString reason;
    QVERIFY(panel.TakeFace("restraint", "face:1", "Face1", {0, 0, 0}, reason));
    QVERIFY(panel.TakeFace("load", "face:2", "Face2", {0, 0, 5}, reason));
    // No material is given on purpose. Start accepts the study all the same, while the run button
    // stays greyed and its reason box still asks for the material, as the second expected text
    // shows.
    QVERIFY(panel.SetControl("StudyCase1Fz", "-300", reason));
    // A fixed clock of 20000 ms replaces the real one, so the line "stopped after 20 s" comes out
    // the same on each run.
    panel.ReadElapsedWith([] { return qint64(20000); });
    // The refusal is arranged before Start and the object stays in scope until the outcome has
    // settled, so the answer cannot change in the middle of the solve.
    KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "compute-host");
    QVERIFY(panel.Start(reason));
    QTRY_VERIFY_WITH_TIMEOUT(panel.OutcomeNow() != StudyPanel::Running, 60000);
    // The clock and the engine's lines are hidden once settled, and still said.
    QCOMPARE(panel.WhatItSays(),
             "part: plate\n"
             "measured: 20 x 10 x 5 mm, 1 solid\n"
             "faces: both faces are picked faces. Node count is reported after the solve.\n" +
                 costs.arg(2) +
                 "cost: StudyCostWrites  ->  Results saved with the part\n"
                 "      because: Results are saved with the part.\n"
                 "cost: this window gives up at 900 s\n"
                 "the run button is: greyed\n"
                 "and the line under it says: To solve, set the material.\n"
                 "and its reason box says: Cannot solve: Required: Material.\n"
                 "outcome: The Compute Host solver-2 refused the study: its queue is full.\n"
                 "clock: stopped after 20 s\n"
                 "the engine's own lines, 1:\n"
                 "  the Compute Host solver-2 refused the study: its queue is full\n"
                 "Run Locally: offered under the server's refusal");
  }

  // The one line on the study: empty until the load, both faces and the material are set.
  void theContextLine() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(HandMeasuredPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QString reason;
    StudyPanel::PickedFace bottom;
    bottom.token = "face:1";
    bottom.name = "Face1";
    StudyPanel::PickedFace top;
    top.token = "face:2";
    top.name = "Face2";
    top.planar = true;
    QVERIFY(panel.AddFaces("restraint", {bottom}, reason));
    QVERIFY(panel.AddFaces("load", {top}, reason));
    QVERIFY(panel.SetControl("StudyMaterialName", "Steel, as typed", reason));
    // Faces and material are set by now but the force is still zero, and that alone keeps the line
    // empty.
    QCOMPARE(panel.ContextLine(), QString());
    QVERIFY(panel.SetControl("StudyCase1Fz", "-200", reason));
    // The line gives the size of the force without its sign: -200 along z reads as 200 N.
    QCOMPARE(panel.ContextLine(), QString("200 N at Face2, fixed at Face1, Steel, as typed"));
    QVERIFY(panel.SetControl("StudyCase1Fx", "0.5", reason));
    // A small sideways part does not disturb the line. Together 0.5 and -200 make sqrt(0.25 +
    // 40000), about 200.0006 N, and the text still says 200 N.
    QCOMPARE(panel.ContextLine(), QString("200 N at Face2, fixed at Face1, Steel, as typed"));
  }

  // Naming a face or load row marks the choice that the readiness check reads, even when
  // refused; a material row marks it only when its value was taken.
  void namingARowMarksTheChoice_data() {
    // There is no column for success: an empty "why" means the call is expected to succeed.
    // "marked" is "load", "material" or empty for neither.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("marked");
    QTest::newRow("a refused load kind") << "StudyLoadKind" << "torque"
                                         << "StudyLoadKind has no choice starting \"torque\"; it offers a force | a "
                                            "pressure | a force and moment through a coupling"
                                         << "load";
    // The library has not been asked on this fresh panel, so the list is empty and the reason ends
    // in "it offers nothing yet". Even a card name that is valid later is refused at this point.
    QTest::newRow("a refused card") << "StudyMaterialChoice" << "Steel-S235"
                                    << "StudyMaterialChoice has no choice starting \"Steel-S235\"; it offers nothing yet"
                                    << "";
    QTest::newRow("a modulus that is no number") << "StudyYoungs" << "stiff"
                                                 << "StudyYoungs takes a number and stiff is not one" << "";
    // Clamping moves the number in the box but does not count as taking the value, so the material
    // stays unchosen.
    QTest::newRow("a clamped modulus") << "StudyYoungs" << "2e7"
                                       << "StudyYoungs takes 1 to 1e+07 and 2e+07 is outside it, so it was clamped to "
                                          "1e+07"
                                       << "";
    QTest::newRow("a modulus taken") << "StudyYoungs" << "7e4" << "" << "material";
    QTest::newRow("a material name taken") << "StudyMaterialName" << "Mine" << "" << "material";
    QTest::newRow("a refused mesh size") << "StudyMeshSize" << "x" << "StudyMeshSize takes a number and x is not one"
                                         << "";
  }
  void namingARowMarksTheChoice() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, why);
    QFETCH(QString, marked);
    StudyPanel panel;
    QString reason;
    QCOMPARE(panel.SetControl(name, value, reason), why.isEmpty());
    QCOMPARE(reason, why);
    QCOMPARE(panel.MaterialChosen(), marked == "material");
    QCOMPARE(panel.FixedChosen(), false);
    QCOMPARE(panel.LoadChosen(), marked == "load");
    // What the person reads under Solve: the material is still asked for until one is taken.
    QCOMPARE(panel.UnchosenWhy(false) == "Required: Material", marked != "material");
  }

  void thermalControlsAreSetByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("why");
    // Control names count boundaries from 1 and the flags count from 0, so ThermalBoundary1Kind
    // raises flag 0 and ThermalBoundary2Kind raises flag 1.
    QTest::addColumn<int>("boundary");  // the boundary whose set flag goes up, -1 none
    QTest::newRow("a kind by its start") << "ThermalBoundary1Kind" << "Conv" << true << "" << 0;
    // The refused kind still raises flag 0: naming the boundary is enough, whether or not the
    // value is accepted.
    QTest::newRow("starts are case-sensitive")
        << "ThermalBoundary1Kind" << "conv" << false
        << "ThermalBoundary1Kind has no choice starting \"conv\"; it offers Temperature | Convection" << 0;
    QTest::newRow("the second boundary") << "ThermalBoundary2Kind" << "Temperature" << true << "" << 1;
    // The flag follows the number in the name, not a control that was found, since no control with
    // this name exists.
    QTest::newRow("a missing name still marks its boundary")
        << "ThermalBoundary2Nothing" << "1" << false
        << "there is no control called ThermalBoundary2Nothing on the thermal panel" << 1;
    // 12.34567 is well inside 0.01 to 1000; it is the rounding to 12.346 that makes the call
    // return false. The mesh size belongs to no boundary, hence -1.
    QTest::newRow("rounded to its decimals")
        << "ThermalMeshSize" << "12.34567" << false
        << "ThermalMeshSize takes 0.01 to 1000 and 12.34567 is outside it, so it was clamped to 12.346" << -1;
    QTest::newRow("heat flow") << "ThermalPower" << "-40" << true << "" << -1;
  }
  void thermalControlsAreSetByName() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, why);
    QFETCH(int, boundary);
    ThermalPanel panel;
    QString reason;
    QCOMPARE(panel.SetControl(name, value, reason), ok);
    QCOMPARE(reason, why);
    // With -1 both comparisons expect false, so those rows also prove that no boundary was marked
    // by accident.
    QCOMPARE(panel.BoundarySet(0), boundary == 0);
    QCOMPARE(panel.BoundarySet(1), boundary == 1);
  }

  void facesAreTakenByToken() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(HandMeasuredPart(part));
    StudyPanel stress;
    ThermalPanel heat;
    QString reason;
    // With no part open both panels refuse a face whatever its token, each in its own words, and
    // the reason string is overwritten by each refusal.
    QVERIFY(!stress.TakeFace("restraint", "f1", "Face1", {0, 0, 0}, reason));
    QCOMPARE(reason, QString("No part open"));
    QVERIFY(!heat.TakeFace("hold", "f1", "Face1", {0, 0, 0}, {0, 0, 1}, reason));
    QCOMPARE(reason, QString("nothing with a solid behind it is open"));
    // A refused hold sets no boundary: the first stays the panel's default.
    QVERIFY(!heat.BoundarySet(0));
    QVERIFY(!heat.BoundarySet(1));

    stress.SetSubject(part, QString());
    heat.SetSubject(part, QString());
    // The reading flag is already up when SetSubject returns. Without that, the wait below could
    // pass at once, before anything had been measured.
    QVERIFY(stress.ReadingSubject());
    QTRY_VERIFY_WITH_TIMEOUT(!stress.ReadingSubject() && !heat.ReadingSubject(), 60000);
    QVERIFY(stress.Measured() && heat.Measured());

    QVERIFY(!stress.TakeFace("restraint", "", "Face1", {0, 0, 0}, reason));
    QCOMPARE(reason, QString("Selected face cannot be used."));
    QVERIFY(!stress.TakeFace("torque", "f1", "Face1", {0, 0, 0}, reason));
    QCOMPARE(reason, QString("Face role \"torque\" is not valid. Use Fixed, Force or Pressure."));
    QVERIFY(stress.TakeFace("restraint", "f1", "Face1 Plane 200 mm2", {0, 0, 0}, reason));
    QVERIFY(stress.FixedChosen());
    QCOMPARE(StudiesKit::ByHand<QComboBox>(stress, "study.held-on")->currentText(),
             QString("Selected face, Face1 Plane 200 mm2"));
    // The face that is fixed cannot also carry the load.
    QVERIFY(!stress.TakeFace("pressure", "f1", "Face1 Plane 200 mm2", {0, 0, 0}, reason));
    QCOMPARE(reason, QString("Face1 Plane 200 mm2 is already the Fixed face. Select a different face."));
    // The role also picks the load kind: "pressure" switches the list to "a pressure", and taking
    // the same face again as "load" switches it to "a force". Taking f2 a second time is no
    // conflict, because it is not the fixed face.
    QVERIFY(stress.TakeFace("pressure", "f2", "Face2", {0, 0, 5}, reason));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(stress, "study.load-kind")->currentText(), QString("a pressure"));
    QVERIFY(stress.TakeFace("load", "f2", "Face2", {0, 0, 5}, reason));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(stress, "study.load-kind")->currentText(), QString("a force"));
    QVERIFY(stress.LoadChosen());

    // Two holds: the second lands on the second boundary as a Temperature; a film there
    // turns it to Convection.
    QVERIFY(heat.TakeFace("hold", "f1", "Face1", {0, 0, 0}, {0, 0, -1}, reason));
    // The numbers given to PickedFor are slots, not boundary numbers: the first boundary's face is
    // in slot 0 and the second's in slot 4.
    QVERIFY(heat.TakeFace("hold", "f2", "Face2", {0, 0, 5}, {0, 0, 1}, reason));
    QCOMPARE(heat.PickedFor(0).token, QString("f1"));
    QCOMPARE(heat.PickedFor(4).token, QString("f2"));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(heat, "thermal.boundary-2.kind")->currentText(), QString("Temperature"));
    // With both boundaries in use, the film takes over the second one, so f3 replaces f2 in slot 4
    // instead of being refused.
    QVERIFY(heat.TakeFace("film", "f3", "Face3", {0, 0, 5}, {0, 0, 1}, reason));
    QCOMPARE(heat.PickedFor(4).token, QString("f3"));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(heat, "thermal.boundary-2.kind")->currentText(), QString("Convection"));
    // Heat put into a face held at a temperature would be thrown away by the engine.
    QVERIFY(!heat.TakeFace("power", "f1", "Face1", {0, 0, 0}, {0, 0, -1}, reason));
    QCOMPARE(reason, QString("Face1 is held at a Temperature, and a Heat Flow there would be discarded"));
    // f3 is accepted for the heat flow because its boundary is now Convection; the refusal above
    // concerns a face held at a Temperature.
    QVERIFY(heat.TakeFace("power", "f3", "Face3", {0, 0, 5}, {0, 0, 1}, reason));

    // Another part: the faces named on this one are gone.
    const QString other = folder.filePath("other.step");
    QVERIFY(HandMeasuredPart(other));
    // The picks are checked straight after this call with no wait, so they have to be cleared at
    // once and not when the new part has been read.
    heat.SetSubject(other, QString());
    QVERIFY(heat.PickedFor(0).token.isEmpty());
    QVERIFY(heat.PickedFor(1).token.isEmpty());
  }

  void materialsAreGivenByCardName() {
    StudyPanel stress;
    ThermalPanel heat;
    QString reason;
    // Until the library has answered, any card gets the loading sentence, even though nothing has
    // asked for the library yet on these panels. Asking is a separate step, made below.
    QVERIFY(!stress.SetBodyMaterial("Solid1", "Steel-S235", reason));
    QCOMPARE(reason, QString("Loading material library..."));
    QVERIFY(!heat.SetBodyMaterial("Solid1", "Steel-S235", reason));
    QCOMPARE(reason, QString("Loading material library..."));
    stress.AskTheMaterialLibrary();
    heat.AskTheMaterialLibrary();
    QTRY_VERIFY_WITH_TIMEOUT(stress.LibraryAnswered() && heat.LibraryAnswered(), 60000);
    QVERIFY2(stress.SetBodyMaterial("Solid1", "Steel-S235", reason), qPrintable(reason));
    QCOMPARE(stress.MaterialChosenName(), QString("Steel-S235"));
    QVERIFY(stress.MaterialChosen());
    QVERIFY(!stress.SetBodyMaterial("Solid1", "Unobtainium", reason));
    QCOMPARE(reason, QString("Unobtainium is not a structural material. Choose another material."));
    // Oak has no thermal figures, so the thermal panel does not offer it.
    QVERIFY(!heat.SetBodyMaterial("Solid1", "Oak", reason));
    QCOMPARE(reason, QString("Oak has no thermal conductivity. Choose another material."));
    QVERIFY2(heat.SetBodyMaterial("Solid1", "Steel-S235", reason), qPrintable(reason));
    // Choosing a thermal card starts a second reading, of the card itself. The conductivity is
    // reliable only after this flag drops, so the check for 50 has to follow the wait.
    QVERIFY(heat.ReadingCard());
    QTRY_VERIFY_WITH_TIMEOUT(!heat.ReadingCard(), 60000);
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(heat, "thermal.conductivity")->value(), 50.0);
  }

  // A stress study set up by name and by token solves through the engine's stress verb.
  void aStressSolveSettlesWithTheRecord() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(HandMeasuredPart(part));
    StudyPanel panel;
    QString reason;
    QVERIFY(!panel.Start(reason));
    QCOMPARE(reason, QString("no part is selected, so there is nothing to study"));
    panel.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.ReadingSubject(), 60000);
    QVERIFY(panel.TakeFace("restraint", "face:1", "Face1", {0, 0, 0}, reason));
    QVERIFY(panel.TakeFace("load", "face:2", "Face2", {0, 0, 5}, reason));
    QVERIFY(panel.SetControl("StudyCase1Fz", "-300", reason));
    // The spy has to be in place before Start, or early signals would be missed and the count of 3
    // below would fail.
    QSignalSpy settled(&panel, &StudyPanel::Settled);
    QVERIFY2(panel.Start(reason), qPrintable(reason));
    // Start returns while the study is still running, which is what lets the next call check that
    // a second Start is refused without disturbing the first.
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::Running));
    QVERIFY(!panel.Start(reason));
    QCOMPARE(reason, QString("A study is already solving."));
    QTRY_VERIFY_WITH_TIMEOUT(panel.OutcomeNow() != StudyPanel::Running, 60000);
    QVERIFY2(panel.OutcomeNow() == StudyPanel::Solved, qPrintable(panel.OutcomeText()));
    QCOMPARE(panel.LastSettlement().record.stress.vonMisesMaxMPa, 30.0);
    // A quick solve is checked on three finer meshes on its own before it settles.
    QVERIFY2(panel.LastSettlement().convergenceRun, qPrintable(panel.LastSettlement().convergenceWhy));
    // The time differs between runs and the notes are optional, so a pattern is matched: "Solved
    // in 0.4 s." passes, and so does "Solved in 0.4 s. 2 notes in Results."
    QVERIFY2(QRegularExpression("^Solved in [0-9.]+ s\\.( [0-9]+ notes? in Results\\.)?$")
                 .match(StudiesKit::ByHand<QLabel>(panel, "study.outcome")->text())
                 .hasMatch(),
             qPrintable(StudiesKit::ByHand<QLabel>(panel, "study.outcome")->text()));
    // The signal came three times for this one study, so a listener should not take the first one
    // as the end; OutcomeNow leaving Running is what the wait above relies on.
    QCOMPARE(settled.count(), 3);
    // The study file lies beside the part and takes its base name, so plate.step gives
    // plate.study.json.
    const QJsonObject spec = HandSpecIn(QDir(folder.path()).filePath("plate.study.json"));
    QCOMPARE(spec.value("restraint").toObject().value("faces").toArray(), QJsonArray({"face:1"}));
    QCOMPARE(spec.value("load").toObject().value("faces").toArray(), QJsonArray({"face:2"}));
    // Only Fz was set; the two untouched components are still written, as zeros, so the array has
    // three entries in x, y, z order.
    QCOMPARE(spec.value("load").toObject().value("forceN").toArray(), QJsonArray({0, 0, -300}));
  }

  void aThermalSolveSettlesWithTheRecord() {
    QTemporaryDir folder;
    const QString part = folder.filePath("fin.step");
    QVERIFY(HandMeasuredPart(part));
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.ReadingSubject(), 60000);
    QString reason;
    QVERIFY(panel.TakeFace("hold", "face:1", "Face1", {0, 0, 0}, {0, 0, -1}, reason));
    QVERIFY(panel.SetControl("ThermalBoundary1Temperature", "80", reason));
    QVERIFY(panel.SetControl("ThermalPower", "5", reason));
    // The kind is set after the temperature, and the file checked below still holds 80, so
    // choosing Temperature again must not reset the number already entered.
    QVERIFY(panel.SetControl("ThermalBoundary1Kind", "Temperature", reason));
    QVERIFY(panel.SetControl("ThermalMeshSize", "2", reason));
    StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->setCurrentIndex(0);  // Custom: typed values
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->setValue(45);
    // A refused name in the middle of the setup leaves the study usable: the Start on the next
    // line still succeeds.
    QVERIFY(panel.SetControl("StudyNothing", "2", reason) == false);
    QVERIFY2(panel.Start(reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(panel.OutcomeNow() != ThermalPanel::Solving, 60000);
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Solved));
    // Heat enters and the only boundary set here is the face held at 80, so that face is the
    // coldest place and the minimum equals the held temperature.
    QCOMPARE(panel.LastSettlement().record.temperature.minC, 80.0);
    const QJsonObject spec = HandSpecIn(QDir(folder.path()).filePath("fin.thermalstudy.json"));
    const QJsonObject hold = spec.value("holds").toArray().first().toObject();
    QCOMPARE(hold.value("faces").toArray(), QJsonArray({"face:1"}));
    QCOMPARE(hold.value("temperatureC").toDouble(), 80.0);
    QCOMPARE(spec.value("meshSizeMm").toDouble(), 2.0);
  }
};

// The class with Q_OBJECT is defined in this source file, not in a header, so the generated moc
// file has to be included after it; without that its meta-object code would be missing at link
// time.
KESK_TEST(StudyPanelHandTest)
#include "StudyPanelHandTest.moc"
