/*
 * Drives JointForm over a fresh temporary project folder and checks which rows each joint kind
 * enables, what spec it previews and writes, and how it lists the flat faces of the chosen parts.
 * Faces come from STEP files through engine child processes, so their answers arrive later: those
 * tests write their fixtures first, choose a kind that uses faces, and then poll with a timeout.
 * The fixtures hold just box dimensions, from which the expected areas and centres follow. Env
 * objects are made before the form so that the engine runs it starts see the variable.
 */
#include "../engine/EngineTestSupport.h"
#include "KeskTest.h"

#include "common/Figures.h"
#include "forms/JointForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using EngineTestSupport::Env;

namespace {

// The style sheet is compared as a whole string, so a change to the form's trouble style has to be
// repeated here.
const QString kTroubleStyle = QStringLiteral(
    "background: transparent; color: #c0c0c0; border: 0; border-left: 3px solid #8a8f98; padding-left: 6px;");

// Makes missing folders on the way, so a path such as sub/arm.step needs no setup. The file is
// flushed and closed when it goes out of scope, so it is complete before a form can ask for it. A
// failed open ends the whole test run.
void Put(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a fixture");
  file.write(bytes);
}

// A STEP file as the stand-in writes it for a built box.
QByteArray BoxStep(int x, int y, int z) {
  // The chained arg calls fill the lowest numbered marker first, so x, y and z land in that order.
  // The DATA section is empty; the size stands only in the description.
  return QStringLiteral(
             "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of %1 x %2 x %3 mm, no solid "
             "data'),'2;1');\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n")
      .arg(x)
      .arg(y)
      .arg(z)
      .toUtf8();
}

}  // namespace

// The tests read and set JointForm's controls directly as members, so renaming one of them touches
// this class as well.
class JointFormTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test and each data row. Assigning the new folder destroys the one before,
  // which removes its files, so no fixture carries over.
  void init() {
    project = std::make_unique<QTemporaryDir>();
    QVERIFY(project->isValid());
  }

  // Each row lists which groups of controls a kind uses. The four kinds with faces take no
  // anchors; the others take anchors and no faces.
  void RowsFollowTheKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("faces");
    QTest::addColumn<bool>("pitch");
    QTest::addColumn<bool>("radii");
    QTest::addColumn<bool>("distance");
    QTest::addColumn<bool>("angle");
    // These five use the anchors alone: no faces, pitch, radii, distance or angle.
    for (const char* k : {"fixed", "revolute", "cylindrical", "slider", "ball"})
      QTest::newRow(k) << k << false << false << false << false << false;
    QTest::newRow("distance") << "distance" << true << false << false << true << false;
    QTest::newRow("parallel") << "parallel" << true << false << false << false << false;
    QTest::newRow("perpendicular") << "perpendicular" << true << false << false << false << false;
    QTest::newRow("angle") << "angle" << true << false << false << false << true;
    QTest::newRow("rack-pinion") << "rack-pinion" << false << true << false << false << false;
    QTest::newRow("screw") << "screw" << false << true << false << false << false;
    QTest::newRow("gears") << "gears" << false << false << true << false << false;
    QTest::newRow("belt") << "belt" << false << false << true << false << false;
  }
  void RowsFollowTheKind() {
    QFETCH(QString, kind);
    QFETCH(bool, faces);
    QFETCH(bool, pitch);
    QFETCH(bool, radii);
    QFETCH(bool, distance);
    QFETCH(bool, angle);
    JointForm form(nullptr, project->path(), {"a.step", "b.step"}, {}, {});
    QVERIFY(form.ChooseKind(kind));
    // The hints start with the kind in a raised first letter, as in "Rack-pinion joints use faces,
    // not anchors".
    const QString raised = kind.left(1).toUpper() + kind.mid(1);
    const QString useFaces = raised + " joints use faces, not anchors";
    const QString useAnchors = raised + " joints use anchors, not faces";
    // One box is sampled from each group of three, each at a different index, to stand for the
    // whole group.
    for (QDoubleSpinBox* box : {form.at[0], form.firstAnchor[1], form.secondAnchor[2]}) {
      QCOMPARE(box->isEnabled(), !faces);
      QCOMPARE(box->toolTip(), faces ? useFaces : QString());
    }
    // Faces are the reverse of anchors: for each kind one group is enabled without a tip, while
    // the other is disabled and its tip says why.
    for (QComboBox* box : {form.firstFace, form.secondFace}) {
      QCOMPARE(box->isEnabled(), faces);
      QCOMPARE(box->toolTip(), faces ? QString() : useAnchors);
    }
    QCOMPARE(form.anchorsUnused->isVisibleTo(&form), faces);
    QCOMPARE(form.facesUnused->isVisibleTo(&form), !faces);
    QCOMPARE(form.firstFacesListed->isVisibleTo(&form), faces);
    QCOMPARE(form.anchorsUnused->text(), useFaces);
    QCOMPARE(form.pitch->isEnabled(), pitch);
    // The kind goes into the message as it is spelled in the list, without the raised letter used
    // in the hints.
    QCOMPARE(form.pitch->toolTip(),
             pitch ? QString()
                   : QString("a %1 joint has no pitch: only a screw and a rack and pinion carry one, and the assembly "
                             "refuses a pitch on any other kind")
                         .arg(kind));
    // The two radii go together; one is checked for its state and the other for its tip.
    QCOMPARE(form.firstRadius->isEnabled(), radii);
    QCOMPARE(form.secondRadius->toolTip(),
             radii ? QString()
                   : QString("a %1 joint has no radii: FreeCAD holds a gear ratio as two measured radii and only gears "
                             "and a belt carry them")
                         .arg(kind));
    QCOMPARE(form.distance->isEnabled(), distance);
    // Distance and angle have a tip in both states: it explains the value when the kind uses it,
    // and otherwise names the kind that does.
    QCOMPARE(form.distance->toolTip(), distance ? QString("how far the second face stands in front of the first along "
                                                          "its outward normal, the two facing each other")
                                                : QString("only a distance joint has a distance"));
    QCOMPARE(form.angle->isEnabled(), angle);
    QCOMPARE(form.angle->toolTip(), angle ? QString("between the two faces' outward normals")
                                          : QString("only an angle joint has an angle"));
    // Compared with the function's own answer, so this checks that the label follows the kind and
    // not the wording itself.
    QCOMPARE(form.leavesFree->text(), WhatJointLeavesFree(kind));
  }

  void ChoosesKindsAndFaces() {
    JointForm form(nullptr, project->path(), {"a.step", "b.step"}, {}, {});
    // Kind names match by exact case. The refused choice leaves the form on its starting kind,
    // revolute.
    QVERIFY(!form.ChooseKind("Screw"));
    QCOMPARE(form.kind->currentText(), QString("revolute"));
    QCOMPARE(form.firstFace->currentData().toString(), QString("top"));
    QCOMPARE(form.secondFace->currentData().toString(), QString("bottom"));
    QCOMPARE(form.firstFace->itemData(1, Qt::ToolTipRole).toString(),
             QString("the flat face of the part whose outward normal points most nearly -z, the furthest out of those"));
    // The first argument is the side, 0 for the first part and 1 for the second. The kind is still
    // revolute, which disables the face boxes, yet a face can be chosen and shows up in Wanted.
    QVERIFY(form.ChooseFace(1, "+x"));
    QCOMPARE(form.Wanted().faceB, QString("+x"));
    // A refused face name leaves the former choice in place.
    QVERIFY(!form.ChooseFace(0, "Top"));
    QCOMPARE(form.Wanted().faceA, QString("top"));
  }

  void DefaultPartsAndNames() {
    JointForm both(nullptr, project->path(), {"a.step", "b.step"}, {}, {});
    QCOMPARE(both.firstPart->currentText(), QString("a.step"));
    QCOMPARE(both.secondPart->currentText(), QString("b.step"));
    QCOMPARE(both.firstName->text(), QString("a"));
    QCOMPARE(both.secondName->text(), QString("b"));
    // With b.step given as the first part, the second starts on a.step instead of repeating the
    // first.
    JointForm firstOnly(nullptr, project->path(), {"a.step", "b.step"}, "b.step", {});
    QCOMPARE(firstOnly.secondPart->currentText(), QString("a.step"));
    // Parts that are not in the offered list are taken as given, and their names are derived in
    // the same way.
    JointForm typed(nullptr, project->path(), {"a.step", "b.step"}, "c.step", "d.step");
    QCOMPARE(typed.firstName->text(), QString("c"));
    QCOMPARE(typed.secondName->text(), QString("d"));

    // A derived name follows its part; a typed one stays; an emptied one fills again.
    both.firstPart->setCurrentText("parts/Left Bracket 2.step");
    QCOMPARE(both.firstName->text(), QString("Left-Bracket-2"));
    // Once a name is typed, the next change of part must leave it alone, as the check after it
    // shows.
    both.firstName->setText("left");
    both.firstPart->setCurrentText("b.step");
    QCOMPARE(both.firstName->text(), QString("left"));
    // Emptying the name gives it back to the form, which fills it at the next change of part.
    both.firstName->clear();
    both.firstPart->setCurrentText("a.step");
    QCOMPARE(both.firstName->text(), QString("a"));
  }

  // The folder and the last suffix go, and each run of other characters becomes one hyphen: "a  +
  // b.step" gives a-b, and the inner dot of bracket.cadspec.json turns into a hyphen. Names are
  // cut at 32 characters. A name with nothing but hyphens, or nothing at all, falls back to
  // "part", while letters outside ASCII are kept.
  void NameOfParts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << "parts/Left Bracket 2.step" << "Left-Bracket-2";
    QTest::newRow("spec") << "bracket.cadspec.json" << "bracket-cadspec";
    QTest::newRow("hyphens only") << "---.step" << "part";
    QTest::newRow("nothing") << "" << "part";
    QTest::newRow("40 letters") << QString(40, 'q') + ".step" << QString(32, 'q');
    QTest::newRow("leading hyphen") << "-abc.step" << "-abc";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Zahnrad-Größe.step") << QString::fromUtf8("Zahnrad-Größe");
    QTest::newRow("runs") << "a  +  b.step" << "a-b";
  }
  void NameOfParts() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(NameOf(path), name);
  }

  void RefusesAndPreviews() {
    JointForm one(nullptr, project->path(), {"a.step"}, {}, {});
    // With a single part on offer both sides start on it, so both derived names are "a" and the
    // form refuses.
    QCOMPARE(one.secondPart->currentText(), QString("a.step"));
    QCOMPARE(one.preview->text(), QString("spec  -"));
    QVERIFY(!one.assemble->isEnabled());
    QCOMPARE(one.trouble->text(), QString("Both parts are \"a\": choose two different parts"));
    QVERIFY(one.trouble->isVisibleTo(&one));
    QCOMPARE(one.assemble->toolTip(), one.trouble->text());
    // Only the names have to differ. With the second one renamed, the same file may be used twice.
    one.secondName->setText("a2");
    QVERIFY(one.assemble->isEnabled());
    QVERIFY(!one.trouble->isVisibleTo(&one));

    JointForm form(nullptr, project->path(), {"a.step", "b.step"}, {}, {});
    form.ChooseKind("angle");
    // The angle starts at 0, which an angle joint refuses, so choosing the kind alone disables the
    // button until a value is set.
    QVERIFY(form.WhyItCannotBeWritten().startsWith("the angle is 0 degrees"));
    QVERIFY(!form.assemble->isEnabled());
    form.angle->setValue(30);
    QVERIFY(form.assemble->isEnabled());
    // Without the overlap check its tolerance has no use, so that box is disabled and the spec
    // below carries no interference member.
    form.overlap->setChecked(false);
    QVERIFY(!form.overlapAllowed->isEnabled());
    QCOMPARE(form.overlapAllowed->toolTip(), QString("no pair is measured for overlap, so there is no tolerance to declare"));
    // While the spec can be written, the preview text is the JSON itself, and it parses back to
    // what Wanted describes. When it cannot, the text is "spec  -".
    const QJsonObject shown = QJsonDocument::fromJson(form.preview->text().toUtf8()).object();
    QCOMPARE(shown, JointSpecJson(form.Wanted()));
    QCOMPARE(shown.value("joints").toArray().at(0).toObject().value("angleDeg").toDouble(), 30.0);
    QVERIFY(!shown.contains("interference"));

    // Both paths are made of permitted characters; they are refused for their parent steps,
    // whether at the start or further in.
    for (const QString& path : {QString("../x.step"), QString("a/../../x.step")}) {
      form.secondPart->setCurrentText(path);
      QCOMPARE(form.trouble->text(),
               QString("the second part is \"%1\", and this format takes a plain relative path of letters, digits, "
                       "dot, underscore, slash and hyphen")
                   .arg(path));
      QCOMPARE(form.preview->text(), QString("spec  -"));
    }
  }

  void Writes() {
    JointForm form(nullptr, project->path(), {"a.step", "b.step"}, {}, {});
    form.name->setText("rig");
    form.at[2]->setValue(5);
    // Goes through the button, so its connection to the writing is tested along with the file.
    form.assemble->click();
    const QString path = project->filePath("rig.asm.json");
    QCOMPARE(form.written, path);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject spec = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(spec, JointSpecJson(form.Wanted()));
    // Only the third coordinate was set, so the point is [0, 0, 5]. The default kind uses anchors,
    // which is why atMm appears in the joint.
    QCOMPARE(spec.value("joints").toArray().at(0).toObject().value("atMm").toArray(), (QJsonArray{0, 0, 5}));
  }

  void FailedWriteKeepsTheDialog() {
    // A folder already holds the name of the spec file, so opening it for writing fails without
    // needing special permissions.
    QVERIFY(QDir(project->path()).mkdir("held.asm.json"));
    JointForm form(nullptr, project->path(), {"a.step", "b.step"}, {}, {});
    form.name->setText("held");
    form.Write();
    const QString path = project->filePath("held.asm.json");
    QVERIFY2(form.trouble->text().startsWith(path + " could not be written: "), qPrintable(form.trouble->text()));
    // The text must be longer than its fixed beginning, so a reason has to follow the colon.
    QVERIFY(form.trouble->text().size() > (path + " could not be written: ").size());
    QVERIFY(form.trouble->isVisibleTo(&form));
    QCOMPARE(form.written, QString());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // The failed write must not have removed or replaced what was there.
    QVERIFY(QFileInfo(path).isDir());
  }

  // A direction within a tiny tolerance of a main axis gets that axis' name: 1.0000000005 is off
  // by 5e-10 and still counts as +x. Others are written with four decimals, 0.70711 as 0.7071. An
  // array that does not hold three numbers, or a missing value, gives "no normal".
  void Facings_data() {
    QTest::addColumn<QJsonValue>("axis");
    QTest::addColumn<QString>("facing");
    QTest::newRow("-z") << QJsonValue(QJsonArray{0, 0, -1}) << "-z";
    QTest::newRow("+x near 1") << QJsonValue(QJsonArray{1.0000000005, 0, 0}) << "+x";
    QTest::newRow("slanted") << QJsonValue(QJsonArray{0, 0.70711, 0.70711}) << "0, 0.7071, 0.7071";
    QTest::newRow("two numbers") << QJsonValue(QJsonArray{0, 1}) << "no normal";
    QTest::newRow("missing") << QJsonValue() << "no normal";
  }
  void Facings() {
    QFETCH(QJsonValue, axis);
    QFETCH(QString, facing);
    QCOMPARE(Facing(axis), facing);
  }

  // The spec is sub/arm.cadspec.json and names itself lever. Its STEP is sought beside it, first
  // under that name and then under the file's own: with both present lever.step wins, and with
  // arm.step alone that one is used. The last row puts lever.step in the project root, where it is
  // not found.
  void FindsTheStepOfASpec_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("note");
    QTest::newRow("lever") << QStringList{"sub/lever.step", "sub/arm.step"} << "faces  6 flat of lever.step";
    QTest::newRow("arm") << QStringList{"sub/arm.step"} << "faces  6 flat of arm.step";
    QTest::newRow("neither") << QStringList{"lever.step"} << "faces  sides only, arm.cadspec.json not built";
  }
  void FindsTheStepOfASpec() {
    QFETCH(QStringList, steps);
    QFETCH(QString, note);
    Put(project->filePath("sub/arm.cadspec.json"), R"({"name": "lever"})");
    for (const QString& step : steps) Put(project->filePath(step), BoxStep(10, 20, 30));
    JointForm form(nullptr, project->path(), {"a.step", "sub/arm.cadspec.json"}, "a.step", "sub/arm.cadspec.json");
    form.ChooseKind("distance");
    // The third row has no STEP to ask the engine about, so its note stands at once and the face
    // checks below do not apply.
    if (steps.size() == 1 && steps.at(0) == "lever.step") {
      QCOMPARE(form.secondFacesListed->text(), note);
      QCOMPARE(form.secondFacesListed->toolTip(),
               QString("the part spec has not been built in this project, so there is no STEP for the kernel to "
                       "list; a side still names a face of it"));
      return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(form.secondFacesListed->text(), note, 20000);
    // Eight sides come first, then the six flat faces of the box, which makes 14. Index 8 is
    // therefore the first listed face.
    QCOMPARE(form.secondFace->count(), 14);
    QCOMPARE(form.secondFace->itemData(8).toString(), QString("face:f1"));
    // The box is 10 by 20 by 30, so the bottom face measures 10 x 20 = 200 mm2.
    QCOMPARE(form.secondFace->itemText(8), QString("Face1  flat, %1, facing -z").arg(Figure(200, "mm2", 4)));
    // The second face is the top one: half of 10, half of 20, and the full height of 30.
    QCOMPARE(form.secondFace->itemData(9, Qt::ToolTipRole).toString(), QString("centre 5, 10, 30 mm"));
    QCOMPARE(form.secondFacesListed->styleSheet(), QString("color: #c8c8c8;"));
    QVERIFY(form.ChooseFace(1, "face:f2"));
    QCOMPARE(form.Wanted().faceB, QString("face:f2"));
    QVERIFY(form.assemble->isEnabled());
  }

  void SpecNameCannotLeadOut() {
    // A name read from the spec that would step out of the part's folder is no candidate.
    Put(project->filePath("sub/arm.cadspec.json"), R"({"name": "../outside"})");
    // This file lies exactly where the name would lead from sub, so "not built" shows that the
    // form did not go there and not merely that nothing was found.
    Put(project->filePath("outside.step"), BoxStep(1, 1, 1));
    JointForm form(nullptr, project->path(), {"sub/arm.cadspec.json", "b.step"}, {}, "");
    // Empties the second part, so that only the first side has something to look up.
    form.secondPart->setCurrentText("");
    form.ChooseKind("parallel");
    QCOMPARE(form.firstFacesListed->text(), QString("faces  sides only, arm.cadspec.json not built"));
  }

  void CountsCurvedFacesAndCapitals() {
    // Makes the engine report two curved faces in addition to the six flat ones.
    Env env{{"KESK_STANDIN_FACES_CURVED", "2"}};
    Put(project->filePath("left.step"), BoxStep(1, 2, 3));
    Put(project->filePath("LEVER.step"), BoxStep(1, 2, 3));
    // The spec has no name of its own and its suffix is in capitals. The form must still treat it
    // as a spec and find LEVER.step from the file name.
    Put(project->filePath("LEVER.JSON"), "{}");
    JointForm form(nullptr, project->path(), {"left.step", "LEVER.JSON"}, {}, {});
    form.ChooseKind("perpendicular");
    QTRY_COMPARE_WITH_TIMEOUT(form.firstFacesListed->text(), QString("faces  6 flat of left.step, 2 curved left out"),
                              20000);
    QTRY_COMPARE_WITH_TIMEOUT(form.secondFacesListed->text(), QString("faces  6 flat of LEVER.step, 2 curved left out"),
                              20000);
    // The curved faces are counted in the note but not offered: 8 sides and 6 flat faces.
    QCOMPARE(form.firstFace->count(), 14);
    QCOMPARE(form.firstFacesListed->toolTip(),
             QString("listed after the eight sides; these joints are measured between flat faces, and the engine "
                     "refuses a curved one by name"));
  }

  void FailureAndChoiceOnChange() {
    Put(project->filePath("a.step"), BoxStep(1, 2, 3));
    Put(project->filePath("b.step"), BoxStep(4, 5, 6));
    // missing.step is offered but never written, so asking for its faces has to fail.
    JointForm form(nullptr, project->path(), {"a.step", "b.step", "missing.step"}, {}, {});
    form.ChooseKind("distance");
    QTRY_COMPARE_WITH_TIMEOUT(form.firstFace->count(), 14, 20000);
    QVERIFY(form.ChooseFace(0, "face:f3"));
    form.firstPart->setCurrentText("missing.step");
    // The listed faces go as soon as the part changes, before the answer for the new part arrives;
    // the eight sides remain.
    QCOMPARE(form.firstFace->count(), 8);
    QCOMPARE(form.firstFace->currentData().toString(), QString("top"));  // a listed face went with its part
    QTRY_VERIFY_WITH_TIMEOUT(form.firstFacesListed->text().contains("could not be read"), 20000);
    QVERIFY(form.firstFacesListed->text().startsWith("faces  missing.step could not be read"));
    QCOMPARE(form.firstFacesListed->styleSheet(), kTroubleStyle);
    // A failed listing leaves the sides usable; it adds no entries.
    QCOMPARE(form.firstFace->count(), 8);

    // A side means the same for each part, so the choice outlives the change, unlike the listed
    // face above.
    QVERIFY(form.ChooseFace(0, "+x"));
    form.firstPart->setCurrentText("b.step");
    QCOMPARE(form.firstFace->currentData().toString(), QString("+x"));  // a side stays
  }

  void TakesOnlyTheLatestAnswer() {
    Put(project->filePath("a.step"), BoxStep(1, 2, 3));
    Put(project->filePath("b.step"), BoxStep(4, 5, 6));
    // Slows each engine run by 300 ms, so that the changes of part below happen while earlier
    // answers are still out.
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "300"}};
    JointForm form(nullptr, project->path(), {"a.step", "b.step"}, {}, "a.step");
    form.ChooseKind("distance");
    // The first side asks for A, B, then A again while the answers are out.
    form.firstPart->setCurrentText("b.step");
    form.firstPart->setCurrentText("a.step");
    // Waits until no child is held instead of waiting for the text. Otherwise the right text could
    // be seen before a late answer had its chance to overwrite it.
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, 20000);
    QCOMPARE(form.firstFacesListed->text(), QString("faces  6 flat of a.step"));
    QCOMPARE(form.firstFace->count(), 14);
    // The bottom area tells the parts apart: 1 x 2 = 2 mm2 for a.step, while b.step would give 4 x
    // 5 = 20 mm2.
    QCOMPARE(form.firstFace->itemText(8), QString("Face1  flat, %1, facing -z").arg(Figure(2, "mm2", 4)));

    // The other side lists its own part's faces.
    form.secondPart->setCurrentText("b.step");
    // Checked without waiting: the note about the listing must replace the old one in the same
    // call that changes the part.
    QCOMPARE(form.secondFacesListed->text(), QString("faces  listing b.step..."));
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, 20000);
    QCOMPARE(form.secondFace->count(), 14);
    QCOMPARE(form.secondFace->itemText(8), QString("Face1  flat, %1, facing -z").arg(Figure(20, "mm2", 4)));
  }

  // Deletes the form while its questions are unanswered. The children must still be let go, and an
  // answer must not reach the deleted form.
  void ClosedWhileAsking() {
    Put(project->filePath("a.step"), BoxStep(1, 2, 3));
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "300"}};
    auto* form = new JointForm(nullptr, project->path(), {"a.step", "b.step"}, {}, {});
    form->ChooseKind("distance");
    // One child for each side; b.step was not written, yet it is asked for all the same.
    QCOMPARE(Engine::ChildrenHeld(), 2);
    delete form;
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, 20000);
  }

 private:
  // Replaced in init, so a path taken from it is valid for one test only.
  std::unique_ptr<QTemporaryDir> project;
};

KESK_TEST(JointFormTest)
#include "JointFormTest.moc"
