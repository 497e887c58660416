#include "KeskTest.h"

#include "common/Figures.h"

#include "StudiesTestKit.h"
#include "project/NextStep.h"
#include "studies/StudyPanel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// The stress panel's faces, supports, loads and markers.
class StudyPanelTest : public QObject {
  Q_OBJECT

  template <typename Control>
  static Control* ByHand(const QWidget& panel, const QString& id) {
    for (Control* each : panel.findChildren<Control*>())
      if (KeskTest::HandIdOf(each) == id) return each;
    return nullptr;
  }

  static StudyPanel::PickedFace Face(int index, const QString& token, bool planar = true,
                                     std::array<double, 3> normal = {0, 0, 1}) {
    StudyPanel::PickedFace face;
    face.token = token;
    face.name = QStringLiteral("Face %1").arg(index);
    face.geometry = planar ? "Plane" : "Cylinder";
    face.index = index;
    face.planar = planar;
    face.normal = normal;
    face.size = 10;
    return face;
  }

 private slots:
  void addingFacesIsRefusedWithTheReason_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("why");
    QTest::newRow("unknown role") << "torque" << "Face role \"torque\" is not valid.";
    QTest::newRow("force onto a pressure") << "load" << "The study has a pressure. Remove its faces to add a force.";
    QTest::newRow("held by another role") << "pressure" << "Face 1 is already a Fixed face. Select a different face.";
    QTest::newRow("a pressure onto a force") << "force" << "The study has a force. Remove its faces to add a pressure.";
  }

  void addingFacesIsRefusedWithTheReason() {
    QFETCH(QString, role);
    QFETCH(QString, why);
    StudyPanel panel;
    panel.SetSubject("/p/bracket.step", QString());
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {Face(1, "t1")}, reason));
    if (role == "force") {
      QVERIFY(panel.AddFaces("load", {Face(2, "t2")}, reason));
      QVERIFY(!panel.AddFaces("pressure", {Face(4, "t4")}, reason));
    } else {
      QVERIFY(panel.AddFaces("pressure", {Face(2, "t2")}, reason));
      QVERIFY(!panel.AddFaces(role, {Face(1, "t1")}, reason));
    }
    QCOMPARE(reason, why);
    // The refusal leaves every list as it was.
    QCOMPARE(panel.FacesOf("restraint").size(), 1);
    QCOMPARE(panel.FacesOf("load").size() + panel.FacesOf("pressure").size(), 1);
  }

  // Faces added from the view make the support and the load steps done, on a part whose
  // sides are not measured (its choosers stay empty) too, so the next-step sentence
  // leaves each step once it is done.
  void facesFromTheViewDoTheirSteps() {
    StudyPanel panel;
    panel.SetSubject("/p/bracket.step", QString());
    auto next = [&panel] {
      NextStepFacts facts;
      facts.page = QStringLiteral("viewport");
      facts.workspace = QStringLiteral("Strength");
      facts.studySteps = panel.StepsSaid();
      return NextStep::Line(facts);
    };
    QString reason;
    QVERIFY2(panel.SetControl("StudyYoungs", "200000", reason), qPrintable(reason));
    QCOMPARE(next(), QStringLiteral("Fixed Support: select faces, then Fixed"));
    QVERIFY(panel.AddFaces("restraint", {Face(1, "t1")}, reason));
    QCOMPARE(panel.StepsSaid().value(2), QStringLiteral("3  Fixed  done  Fixed: Face 1"));
    QCOMPARE(next(), QStringLiteral("Force: select faces, then Force"));
    QVERIFY(panel.AddFaces("load", {Face(2, "t2")}, reason));
    // The face is taken; only its value is missing, and both the step and the sentence say so.
    QCOMPARE(panel.StepsSaid().value(3), QStringLiteral("4  Load  needed  No load value"));
    QCOMPARE(next(), QStringLiteral("Force: set the load value"));
    QVERIFY2(panel.SetForceValue(100, 0, false, reason), qPrintable(reason));
    QCOMPARE(panel.StepsSaid().value(3), QStringLiteral("4  Load  done  Force: 100 N -Z at Face 2"));
    QCOMPARE(next(), QString());
  }

  // A load whose faces are taken says what it still lacks, in the step, the next-step
  // sentence and the line beside Solve, until the force is whole.
  void aLoadSaysWhatItLacks_data() {
    QTest::addColumn<bool>("planar");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("why");
    QTest::newRow("a flat face, no value") << true << 0.0 << 0 << "4  Load  needed  No load value"
                                           << "Force: set the load value" << "Required: load value";
    QTest::newRow("a curved face, no value") << false << 0.0 << 0 << "4  Load  needed  No load value"
                                             << "Force: set the load value" << "Required: load value";
    QTest::newRow("a curved face along its normal")
        << false << 100.0 << 0 << "4  Load  needed  No load direction" << "Force: choose an axis"
        << "A curved face has no single normal. Choose an axis.";
    QTest::newRow("a curved face along -Z") << false << 100.0 << 6 << "4  Load  done  Force: 100 N -Z at Face 2"
                                            << "" << "";
  }
  void aLoadSaysWhatItLacks() {
    QFETCH(bool, planar);
    QFETCH(double, value);
    QFETCH(int, direction);
    QFETCH(QString, step);
    QFETCH(QString, line);
    QFETCH(QString, why);
    StudyPanel panel;
    panel.SetSubject("/p/bracket.step", QString());
    QString reason;
    QVERIFY2(panel.SetControl("StudyYoungs", "200000", reason), qPrintable(reason));
    QVERIFY(panel.AddFaces("restraint", {Face(1, "t1")}, reason));
    QVERIFY(panel.AddFaces("load", {Face(2, "t2", planar)}, reason));
    if (value > 0) QVERIFY2(panel.SetForceValue(value, direction, false, reason), qPrintable(reason));
    QCOMPARE(panel.StepsSaid().value(3), step);
    NextStepFacts facts;
    facts.page = QStringLiteral("viewport");
    facts.workspace = QStringLiteral("Strength");
    facts.studySteps = panel.StepsSaid();
    QCOMPARE(NextStep::Line(facts), line);
    QCOMPARE(panel.UnchosenWhy(false), why);
  }

  void whatTheFacesShare_data() {
    QTest::addColumn<int>("fixed");
    QTest::addColumn<int>("load");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("edge");
    QTest::newRow("opposite") << 0 << 1 << "Fixed face (x = 0 mm) and load face (x = 100 mm) are opposite." << false;
    QTest::newRow("an edge") << 0 << 2
                             << "Fixed face (x = 0 mm) and load face (y = -20 mm) share an edge (x = 0 mm, y = -20 mm). "
                                "Reaction excludes the shared nodes."
                             << true;
    QTest::newRow("the same side") << 5 << 5
                                   << "Fixed and load faces are the same face (z = 12.5 mm). Select different faces."
                                   << true;
    QTest::newRow("both picked") << 6 << 6 << "both faces are picked faces. Node count is reported after the solve."
                                 << false;
    QTest::newRow("the fixed one picked") << 6 << 3
                                          << "Fixed face is a selected face. Node count is reported after the solve."
                                          << false;
    QTest::newRow("the load picked") << 4 << 6
                                     << "Load face is a selected face. Node count is reported after the solve." << false;
  }
  void whatTheFacesShare() {
    QFETCH(int, fixed);
    QFETCH(int, load);
    QFETCH(QString, sentence);
    QFETCH(bool, edge);
    QCOMPARE(StudyPanel::FacesShareSentence(fixed, load, {0, -20, 0}, {100, 40, 12.5}), sentence);
    QCOMPARE(StudyPanel::FacesShareAnEdge(fixed, load), edge);
  }

  // Picked faces stand in the chooser's picked item; without them it falls back to its side.
  void pickedFacesInTheChooser() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    auto* pushed = ByHand<QComboBox>(panel, "study.pushed-on");
    QString reason;
    QVERIFY(panel.AddFaces("load", {Face(3, "t3")}, reason));
    QCOMPARE(pushed->currentText(), QString("Selected face, Face 3"));
    QVERIFY(panel.AddFaces("load", {Face(4, "t4")}, reason));
    QCOMPARE(pushed->currentText(), QString("Selected face, 2 faces"));
    QCOMPARE(pushed->currentData().toString(), QString("t3\nt4"));
    QCOMPARE(panel.PlanNow().loadFaces, (QStringList{"t3", "t4"}));
    // Adding load faces makes the force the one case again.
    ByHand<QSpinBox>(panel, "study.load-cases")->setValue(3);
    QVERIFY(panel.RemoveFace("load", 0, reason));
    QCOMPARE(ByHand<QSpinBox>(panel, "study.load-cases")->value(), 1);
    QVERIFY(panel.RemoveFace("load", 0, reason));
    QCOMPARE(pushed->count(), 6);
    QCOMPARE(pushed->currentIndex(), 1);
    QVERIFY(!panel.RemoveFace("load", 0, reason));
    QCOMPARE(reason, QString("No such face in the list."));
  }

  void facesNeedASubjectAndAFace() {
    StudyPanel panel;
    QString reason;
    QVERIFY(!panel.AddFaces("restraint", {Face(1, "t1")}, reason));
    QCOMPARE(reason, QString("No part open"));
    panel.SetSubject(QString(), QString());
    QVERIFY(!panel.AddFaces("restraint", {Face(1, "t1")}, reason));
    QCOMPARE(reason, QString("No part open."));
    panel.SetSubject(QString(), "No solid part is open");
    QVERIFY(!panel.AddFaces("restraint", {Face(1, "t1")}, reason));
    QCOMPARE(reason, QString("No solid part is open"));
    panel.SetSubject("/p/a.step", QString());
    QVERIFY(!panel.AddFaces("restraint", {}, reason));
    QCOMPARE(reason, QString("No face is picked."));
  }

  // Tokenless faces are skipped, faces already in the role stay once, and a face held
  // elsewhere refuses the whole pick: the faces before it are not taken either.
  void facesAreTakenOnceInOrder() {
    StudyPanel panel;
    panel.SetSubject("/p/a.step", QString());
    QSignalSpy changed(&panel, &StudyPanel::LoadsChanged);
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {Face(1, "t1"), Face(9, QString()), Face(1, "t1")}, reason));
    QCOMPARE(panel.FacesOf("restraint").size(), 1);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!panel.AddFaces("load", {Face(3, "t3"), Face(1, "t1")}, reason));
    QCOMPARE(reason, QString("Face 1 is already a Fixed face. Select a different face."));
    QVERIFY(panel.FacesOf("load").isEmpty());
    QCOMPARE(panel.LoadFaceLabel(), QString());
    QCOMPARE(changed.size(), 1);
    // Another part empties the lists.
    panel.SetSubject("/p/b.step", QString());
    QVERIFY(panel.FacesOf("restraint").isEmpty());
    QVERIFY(panel.FacesOf("load").isEmpty());
  }

  // A face picked again for the role that holds it is said and listed once, however the
  // second pick wrote it: the same token, the same figures written apart in their last
  // digits, or the same number on the same body; another face is taken.
  void aFaceAddedAgainIsSaidAndListedOnce_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("why");
    const QString said = "Face 6 (Body 1) is already a Fixed face.";
    QTest::newRow("the same token") << "face:Plane:1960:35,14,15:0,0,1:-:6" << 6 << 1 << said;
    QTest::newRow("the same figures") << "face:Plane:1960.0000001:35,14,15.00000001:0,0,1:-:6" << 6 << 1 << said;
    QTest::newRow("the same number") << "face:Plane:1959.5:35,14,15:0,0,1:-:6" << 6 << 1 << said;
    QTest::newRow("another face") << "face:Plane:1960:35,14,0:0,0,-1:-:5" << 5 << 2 << QString();
  }
  void aFaceAddedAgainIsSaidAndListedOnce() {
    QFETCH(QString, token);
    QFETCH(int, index);
    QFETCH(int, listed);
    QFETCH(QString, why);
    StudyPanel panel;
    panel.SetSubject("/p/a.step", QString());
    const auto picked = [](int number, const QString& named) {
      StudyPanel::PickedFace face = Face(number, named);
      face.solid = 1;
      face.name = QStringLiteral("Face %1 (Body 1)").arg(number);
      return face;
    };
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {picked(6, "face:Plane:1960:35,14,15:0,0,1:-:6")}, reason));
    QSignalSpy changed(&panel, &StudyPanel::LoadsChanged);
    QCOMPARE(panel.AddFaces("restraint", {picked(index, token)}, reason), why.isEmpty());
    QCOMPARE(reason, why);
    QCOMPARE(panel.FacesOf("restraint").size(), listed);
    QCOMPARE(changed.size(), listed - 1);
  }

  void supportKindFollowsTheFace_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QString>("support");
    QTest::newRow("pin") << "pin" << 0.0 << 0.0 << 1.0 << "radial, axial" << "pin";
    QTest::newRow("frictionless tie goes to x") << "frictionless" << 0.6 << -0.6 << 0.2 << "x" << "frictionless";
    QTest::newRow("frictionless z") << "frictionless" << 0.1 << 0.2 << -0.9 << "z" << "frictionless";
    QTest::newRow("fixed") << "fixed" << 0.0 << 0.0 << 1.0 << "x, y, z" << "fixed";
  }

  void supportKindFollowsTheFace() {
    QFETCH(QString, kind);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QString, holds);
    QFETCH(QString, support);
    StudyPanel panel;
    ByHand<QComboBox>(panel, "study.holds")->setCurrentText("x, z");
    QCOMPARE(panel.SupportKind(), QString("partial"));
    panel.SetSupportKind(kind, {x, y, z}, {1, 2, 3});
    QCOMPARE(ByHand<QComboBox>(panel, "study.holds")->currentText(), holds);
    QCOMPARE(panel.SupportKind(), support);
    QCOMPARE(panel.HeldAxis(), kind == "pin");
  }

  void forceDirection_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QList<double>>("direction");
    QTest::newRow("-Y") << 4 << false << QList<double>{0, -1, 0};
    QTest::newRow("-Y reversed") << 4 << true << QList<double>{0, 1, 0};
    QTest::newRow("against the normal") << 0 << false << QList<double>{0, 0, -1};
  }

  void forceDirection() {
    QFETCH(int, code);
    QFETCH(bool, reversed);
    QFETCH(QList<double>, direction);
    StudyPanel panel;
    panel.SetSubject("/p/a.step", QString());
    QString reason;
    QVERIFY(panel.AddFaces("load", {Face(2, "t2")}, reason));
    QVERIFY(panel.SetForceValue(200, code, reversed, reason));
    std::array<double, 3> out{};
    QVERIFY(panel.ForceVector(out, reason));
    QCOMPARE((QList<double>{out[0], out[1], out[2]}), direction);
  }

  void curvedOrSplayedFacesHaveNoNormal() {
    StudyPanel panel;
    panel.SetSubject("/p/a.step", QString());
    QString reason;
    std::array<double, 3> out{};
    QVERIFY(!panel.ForceVector(out, reason));
    QCOMPARE(reason, QString("No face"));
    const double fourDegrees = 4 * M_PI / 180, sixDegrees = 6 * M_PI / 180;
    QVERIFY(panel.AddFaces("load", {Face(1, "a"), Face(2, "b", true, {std::sin(fourDegrees), 0, std::cos(fourDegrees)})},
                           reason));
    QVERIFY(panel.ForceVector(out, reason));
    QVERIFY(panel.AddFaces("load", {Face(3, "c", true, {std::sin(sixDegrees), 0, std::cos(sixDegrees)})}, reason));
    QVERIFY(!panel.ForceVector(out, reason));
    QCOMPARE(reason, QString("The faces are not parallel. Choose an axis."));
    QVERIFY(!panel.SetForceValue(1, 7, false, reason));
    QCOMPARE(reason, QString("No such direction."));
  }

  // A force normal to its faces pushes into the face it is on now. Moved from the box's
  // top to its -x face (either face first), taken off its only face, or put on a side
  // chosen after that, the case the study is solved with and the arrows drawn are made
  // again from where the force then stands, never left along the top's normal; taken
  // off, it stands on no face the chooser happened to fall back to.
  void aNormalForceFollowsItsFaces_data() {
    QTest::addColumn<QStringList>("acts");  // "add -x", "remove top", "side -x"
    QTest::addColumn<QList<double>>("force");  // case 1 of the plan after the acts, N
    QTest::addColumn<int>("arrows");
    QTest::newRow("moved, the new face added first") << QStringList{"add -x", "remove top"} << QList<double>{500, 0, 0} << 1;
    QTest::newRow("moved, the old face taken first") << QStringList{"remove top", "add -x"} << QList<double>{500, 0, 0} << 1;
    QTest::newRow("taken off its only face") << QStringList{"remove top"} << QList<double>{0, 0, 0} << 0;
    QTest::newRow("onto a side chosen then") << QStringList{"remove top", "side -x"} << QList<double>{500, 0, 0} << 1;
  }

  void aNormalForceFollowsItsFaces() {
    QFETCH(QStringList, acts);
    QFETCH(QList<double>, force);
    QFETCH(int, arrows);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    auto* pushedOn = ByHand<QComboBox>(panel, "study.pushed-on");
    QVERIFY(pushedOn && pushedOn->count() >= 6);
    // A face of a side as the view picks it: a plane facing out of the side.
    const auto sideFace = [pushedOn](int side) {
      StudyPanel::PickedFace face;
      face.token = pushedOn->itemData(side, Qt::UserRole + 2).toStringList().value(0);
      face.name = QStringLiteral("Face %1").arg(side + 1);
      face.geometry = "Plane";
      face.index = side + 1;
      face.planar = true;
      face.normal = {0, 0, 0};
      face.normal[size_t(side / 2)] = side % 2 == 1 ? 1 : -1;
      face.size = 10;
      return face;
    };
    const StudyPanel::PickedFace top = sideFace(5);
    const StudyPanel::PickedFace minusX = sideFace(0);
    QVERIFY(!top.token.isEmpty() && !minusX.token.isEmpty());
    QString why;
    QVERIFY2(panel.AddFaces("load", {top}, why), qPrintable(why));
    QVERIFY2(panel.SetForceValue(500, 0, false, why), qPrintable(why));
    const auto planned = [&panel] {
      const StudyVector f = panel.PlanNow().loadCases.value(0).forceN;
      return QList<double>{f[0], f[1], f[2]};
    };
    QCOMPARE(planned(), (QList<double>{0, 0, -500}));
    for (const QString& act : std::as_const(acts)) {
      if (act == "add -x") QVERIFY2(panel.AddFaces("load", {minusX}, why), qPrintable(why));
      if (act == "remove top") {
        int index = -1;
        for (int i = 0; i < panel.FacesOf("load").size(); ++i)
          if (panel.FacesOf("load").at(i).token == top.token) index = i;
        QVERIFY2(panel.RemoveFace("load", index, why), qPrintable(why));
      }
      if (act == "side -x") QVERIFY2(panel.SetControl("StudyLoadFace", "the -x side", why), qPrintable(why));
      // Whatever stands between the acts is solvable as it reads: never the top's push.
      QVERIFY2(planned() != (QList<double>{0, 0, -500}), qPrintable(act));
    }
    QCOMPARE(planned(), force);
    QList<StudyGlyph> pushing = panel.Glyphs();
    pushing.removeIf([](const StudyGlyph& glyph) { return glyph.kind != 1; });
    QCOMPARE(pushing.size(), arrows);
    for (const StudyGlyph& arrow : std::as_const(pushing)) {
      QVERIFY(arrow.hasDirection);
      QCOMPARE((QList<double>{arrow.direction[0], arrow.direction[1], arrow.direction[2]}), (QList<double>{1, 0, 0}));
      QCOMPARE(arrow.label, QString("500 N"));
    }
  }

  // A force on faces that give it no direction says so in case 1, with its size and
  // the reason, in place of the three zeros its boxes hold; an axis chosen gives the
  // boxes their vector back.
  void aForceWithNoDirectionSaysSo_data() {
    QTest::addColumn<bool>("curved");
    QTest::addColumn<double>("force");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("givenZ");  // case 1's z as the assistant sets it; empty for none
    QTest::addColumn<QString>("said");    // empty: the boxes are shown
    QTest::addColumn<QList<double>>("boxes");
    const QList<double> zeros{0, 0, 0};
    QTest::newRow("faces not parallel") << false << 1000.0 << 0 << ""
                                        << "1000 N with no direction set. The faces are not parallel. Choose an axis."
                                        << zeros;
    QTest::newRow("a curved face, no value yet")
        << true << 0.0 << 0 << "" << "No direction set. A curved face has no single normal. Choose an axis." << zeros;
    QTest::newRow("an axis chosen") << false << 1000.0 << 5 << "" << "" << QList<double>{0, 0, 1000};
    QTest::newRow("the vector given") << false << 1000.0 << 0 << "-500" << "" << QList<double>{0, 0, -500};
  }
  void aForceWithNoDirectionSaysSo() {
    QFETCH(bool, curved);
    QFETCH(double, force);
    QFETCH(int, code);
    QFETCH(QString, givenZ);
    QFETCH(QString, said);
    QFETCH(QList<double>, boxes);
    StudyPanel panel;
    panel.SetSubject("/p/a.step", QString());
    QString reason;
    const double tenDegrees = 10 * M_PI / 180;
    QVERIFY(panel.AddFaces("load", {Face(1, "a"), Face(2, "b", !curved, {std::sin(tenDegrees), 0, std::cos(tenDegrees)})},
                           reason));
    QVERIFY(panel.SetForceValue(force, code, false, reason));
    if (!givenZ.isEmpty()) QVERIFY2(panel.SetControl("StudyCase1Fz", givenZ, reason), qPrintable(reason));
    auto* note = panel.findChild<QLabel*>("study.case-1.direction");
    auto* lines = panel.findChild<QWidget*>("study.case-1.forces");
    QVERIFY(note);
    QVERIFY(lines);
    QCOMPARE(note->text(), said);
    QCOMPARE(note->isHidden(), said.isEmpty());
    QCOMPARE(lines->isHidden(), !said.isEmpty());
    QList<double> held;
    for (const char* axis : {"x", "y", "z"})
      held << ByHand<QDoubleSpinBox>(panel, QStringLiteral("study.case-1.f%1").arg(QLatin1String(axis)))->value();
    QCOMPARE(held, boxes);
    // Taking the faces away leaves a case with no load faces: its boxes, not a sentence.
    QVERIFY(panel.RemoveFace("load", 1, reason));
    QVERIFY(panel.RemoveFace("load", 0, reason));
    QVERIFY(note->isHidden());
    QVERIFY(!lines->isHidden());
  }

  // What the panel draws and lists of a load follows the unit system and the one
  // setting of places: the glyph, the set-up line and the steps write the same figure.
  void loadFiguresFollowTheUnits_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("force");
    QTest::newRow("inches, 4 significant figures") << int(Figures::System::Inches) << -1 << "45.07 lbf";
    QTest::newRow("inches, 3 places") << int(Figures::System::Inches) << 3 << "45.074 lbf";
    QTest::newRow("millimetres, 4 significant figures") << int(Figures::System::Millimetres) << -1 << "200.5 N";
    QTest::newRow("millimetres, 2 places") << int(Figures::System::Millimetres) << 2 << "200.50 N";
  }
  void loadFiguresFollowTheUnits() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, force);
    Figures::Now().system = Figures::System(system);
    Figures::Now().decimals = decimals;
    StudyPanel panel;
    panel.SetSubject("/p/a.step", QString());
    QString reason;
    const bool held = panel.AddFaces("restraint", {Face(1, "t1")}, reason);
    const bool loaded = held && panel.AddFaces("load", {Face(2, "t2")}, reason) &&
                        panel.SetForceValue(200.5, 6, false, reason);
    const QList<StudyGlyph> glyphs = panel.Glyphs();
    ByHand<QLineEdit>(panel, "study.material-name")->setText("Steel");
    const QString context = panel.ContextLine();
    const QString steps = panel.StepsSaid().value(3);
    Figures::Now() = Figures::Setting();
    QVERIFY2(loaded, qPrintable(reason));
    QCOMPARE(glyphs.size(), 2);
    QCOMPARE(glyphs[1].label, force);
    QCOMPARE(context, QString("%1 at Face 2, fixed at Face 1, Steel").arg(force));
    QCOMPARE(steps, QString("4  Load  done  Force: %1 -Z at Face 2").arg(force));
  }

  // A pressure typed in its box is the figure its glyph says, as a force typed in its
  // case rows is: the box is what the study is written with.
  void aPressureTypedInItsBoxIsDrawn() {
    StudyPanel panel;
    panel.SetSubject("/p/a.step", QString());
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {Face(1, "t1")}, reason));
    QVERIFY2(panel.AddFaces("pressure", {Face(2, "t2")}, reason), qPrintable(reason));
    QVERIFY2(panel.SetPressureValue(2, reason), qPrintable(reason));
    QSignalSpy changed(&panel, &StudyPanel::SetupChanged);
    ByHand<QDoubleSpinBox>(panel, "study.pressure")->setValue(3.5);
    QVERIFY(!changed.isEmpty());
    const QList<StudyGlyph> glyphs = panel.Glyphs();
    QCOMPARE(glyphs.size(), 2);
    QCOMPARE(glyphs[1].kind, 2);
    QCOMPARE(glyphs[1].label, QString("3.5 MPa"));
  }

  void markersAndContextLine() {
    StudyPanel panel;
    panel.SetSubject("/p/a.step", QString());
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {Face(1, "t1")}, reason));
    QVERIFY(panel.AddFaces("load", {Face(2, "t2")}, reason));
    QCOMPARE(panel.ContextLine(), QString());  // no force yet
    QVERIFY(panel.SetForceValue(200.5, 6, false, reason));
    const QList<StudyGlyph> glyphs = panel.Glyphs();
    QCOMPARE(glyphs.size(), 2);
    QCOMPARE(glyphs[0].label, QString("Fixed"));
    QCOMPARE(glyphs[0].face, 1);
    QCOMPARE(glyphs[1].label, QString("200.5 N"));
    QVERIFY(glyphs[1].hasDirection);
    QCOMPARE(glyphs[1].direction[2], -1.0);
    QCOMPARE(panel.ContextLine(), QString());  // no material named
    ByHand<QLineEdit>(panel, "study.material-name")->setText("Steel");
    QCOMPARE(panel.ContextLine(), QString("200.5 N at Face 2, fixed at Face 1, Steel"));
    QVERIFY(panel.UsableMaterials().isEmpty());
  }

  void aRunningSolveKeepsTheSetup() {
    StudyPanel panel;
    QSignalSpy settled(&panel, &StudyPanel::Settled);
    StudyPanel::Settlement running;
    running.outcome = StudyPanel::Running;
    panel.Settle(running);
    QCOMPARE(settled.size(), 1);
    QString reason;
    QVERIFY(!panel.SetPressureValue(2, reason));
    QCOMPARE(reason, QString("A study is running. Its setup is not changed under it."));
  }
};

KESK_TEST(StudyPanelTest)
#include "StudyPanelTest.moc"
