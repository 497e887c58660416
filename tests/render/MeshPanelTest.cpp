#include "KeskTest.h"
#include "RenderTestKit.h"

#include "engine/EngineInternal.h"
#include "render/BlenderState.h"
#include "render/MeshPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the text from the list widget and not from panel.steps, so the numbering and wording a
// person sees are what gets compared.
QStringList MeshListLines(const MeshPanel& panel) {
  QStringList lines;
  for (int i = 0; i < panel.stepsList->count(); ++i) lines << panel.stepsList->item(i)->text();
  return lines;
}

// The one Blender state has answered the stand-in's doctor.
void MeshBlenderAnswered() {
  // The state outlives each panel, so a question asked by an earlier test may still be open here.
  // QTRY_COMPARE keeps the event loop turning until pending is 0, which lets the answer arrive.
  BlenderState* state = BlenderState::The();
  QTRY_COMPARE(state->pending, 0);
}

// A panel on a cube "bracket.stl" in a fresh folder, with one Decimate step.
struct MeshReady {
  // Declared before panel on purpose: members are destroyed in reverse order, so the panel is gone
  // before its folder is deleted from disk.
  QTemporaryDir folder;
  MeshPanel panel{nullptr};
  QString stl;
  MeshReady() {
    // The panel is a member and so already exists at this point; waiting here lets Blender's
    // answer reach it before the STL and the step are put in.
    MeshBlenderAnswered();
    stl = folder.filePath("bracket.stl");
    QVERIFY(RenderTestKit::WriteCubeStl(stl));
    QString why;
    QVERIFY2(panel.Choose(stl, why), qPrintable(why));
    // The controls are untouched, so this adds "decimate, ratio 0.5". Tests that add more steps
    // find theirs from number 2 on.
    QVERIFY2(panel.AddStep(why), qPrintable(why));
  }
};

}  // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot without that ending, and QFETCH reads the current row by column name, so names and types
// must agree in both.
class MeshPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The folder is held outside the panel, and the next test points it at an empty one; setting
    // it here for each test keeps that from leaking into the rest.
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // The stand-in plays Blender only when asked to, and these tests edit meshes on it.
    qputenv("KESK_STANDIN_BLENDER", "standin");
  }

  void AFreshPanelSaysWhyItCannotEdit() {
    MeshBlenderAnswered();
    MeshPanel panel(nullptr);
    QCOMPARE(panel.stlValue->text(), QString("none"));
    QVERIFY(panel.stlValue->styleSheet().contains("#8a8f98"));
    QVERIFY(!panel.goButton->isEnabled());
    // The gate speaks twice: a short form on the note under the button, and the full sentence as
    // the button's reason. Both have to name the same obstacle.
    QCOMPARE(panel.cannotNote->text(), QString("No STL."));
    QCOMPARE(BlenderDoor::ReasonOf(&panel, "MeshGo"), QString("No STL open. Open or select an STL file."));
    QCOMPARE(panel.blenderValue->text(), QString("4.2.0 (stand-in)"));
    QVERIFY(BlenderDoor::ReasonOf(&panel, "MeshBlender").startsWith("At /"));
    // The argv line belongs to a run that was started; AnEditWritesItsSpecAndSettlesDone expects
    // it as the last line once there has been one.
    QVERIFY(!panel.WhatItSays().contains("argv:"));
    // The panel is never shown in these tests, so isVisible would be false throughout. isVisibleTo
    // asks whether the row would appear if the panel did.
    QVERIFY(panel.findChild<QWidget*>("MeshRatio")->isVisibleTo(&panel));
    QVERIFY(!panel.findChild<QWidget*>("MeshBoolean")->isVisibleTo(&panel));

    // Without the command line that is said first, whatever else is missing.
    QTemporaryDir empty;
    // The panel still has no STL, so a gate that checked in another order would leave "No STL." on
    // the note. Note is called by hand to have the gate judged again after the folder changed.
    Engine::Internal::SetProgramFolder(empty.path());
    panel.Note();
    QCOMPARE(panel.cannotNote->text(), QString("Kesk command line not found. Reinstall Kesk."));
  }

  void StepLines_data() {
    QTest::addColumn<QStringList>("controls");  // name=value pairs set in order
    QTest::addColumn<QString>("line");
    // Only the operation is set, so the ratio in the expected line is the panel's own default.
    QTest::newRow("decimate") << QStringList{"MeshOpBox=Decimate"} << "decimate, ratio 0.5";
    QTest::newRow("remesh") << QStringList{"MeshOpBox=Remesh", "MeshVoxelBox=2.25"} << "remesh, voxel 2.25 mm";
    QTest::newRow("smooth") << QStringList{"MeshOpBox=Smooth", "MeshFactorBox=0.25", "MeshIterationsBox=3"}
                            << "smooth, factor 0.25, 3 times";
    QTest::newRow("subdivide") << QStringList{"MeshOpBox=Subdivide", "MeshKindBox=simple", "MeshLevelsBox=2"}
                               << "subdivide, simple, 2 levels";
    // One level is written in the singular. The smooth line has no such form: RemovingTheLastStep
    // expects "1 times".
    QTest::newRow("subdivide once") << QStringList{"MeshOpBox=Subdivide", "MeshKindBox=simple", "MeshLevelsBox=1"}
                                    << "subdivide, simple, 1 level";
    // No tool.stl is created in the folder, so adding the step must not depend on the file being
    // there. "difference" is the default kind, and the blanks in " 0,0 , 5" are evened out to "0,
    // 0, 5".
    QTest::newRow("boolean") << QStringList{"MeshOpBox=Boolean", "MeshToolFile=tool.stl", "MeshToolAtBox= 0,0 , 5"}
                             << "boolean difference with tool.stl at 0, 0, 5 mm";
    // The empty piece between the two commas is skipped and 2e1 is read as 20, so "1,,2, 2e1"
    // gives three numbers.
    QTest::newRow("boolean in a subfolder")
        << QStringList{"MeshOpBox=Boolean", "MeshBooleanBox=union", "MeshToolFile=parts/tool.stl",
                       "MeshToolAtBox=1,,2, 2e1"}
        << "boolean union with parts/tool.stl at 1, 2, 20 mm";
  }

  void StepLines() {
    QFETCH(QStringList, controls);
    QFETCH(QString, line);
    MeshReady ready;
    for (const QString& pair : controls) {
      QString why;
      // Splits at the first equals sign only: "MeshVoxelBox=2.25" gives the name MeshVoxelBox and
      // the value 2.25, and a value could itself hold an equals sign. Each row sets the operation
      // first and its own boxes after it.
      QVERIFY2(ready.panel.SetControl(pair.section('=', 0, 0), pair.section('=', 1), why), qPrintable(why));
    }
    QString why;
    QVERIFY2(ready.panel.AddStep(why), qPrintable(why));
    QCOMPARE(MeshListLines(ready.panel), QStringList({"1. decimate, ratio 0.5", "2. " + line}));
    // Adding does not reset the controls, so the reason on Add Step still describes the step that
    // was just added.
    QCOMPARE(BlenderDoor::ReasonOf(&ready.panel, "MeshAdd"), QString("puts %1 at the end of the list").arg(line));
    QCOMPARE(ready.panel.steps.size(), 2);
  }

  void ToolPositions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::newRow("blanks around") << " 1 , 2,3 " << true;
    // Empty pieces do not count towards the three, so a doubled comma does no harm.
    QTest::newRow("an empty piece") << "1,,2, 3" << true;
    // The comma is the one separator read here: blanks and semicolons leave a single piece that is
    // no number.
    QTest::newRow("blanks only") << "1 2 3" << false;
    QTest::newRow("two") << "1, 2" << false;
    QTest::newRow("four") << "1, 2, 3, 4" << false;
    QTest::newRow("semicolons") << "1; 2; 3" << false;
    QTest::newRow("empty") << "" << false;
    // Three numbers are present, yet the text is refused: a piece that does not read as a number
    // is not skipped the way an empty one is.
    QTest::newRow("a word stops the reading") << "1, x, 2, 3" << false;
    QTest::newRow("an exponent") << "0.1e1, 2, 3e0" << true;
    // Not a place: the spec would carry null where a coordinate belongs.
    QTest::newRow("not a number") << "nan, 2, 3" << false;
    QTest::newRow("an infinity") << "1, -inf, 3" << false;
  }

  void ToolPositions() {
    QFETCH(QString, text);
    QFETCH(bool, read);
    // Starts at values no row expects, so a reader that returned true without filling the array
    // would be caught below.
    std::array<double, 3> at{-1, -1, -1};
    QCOMPARE(MeshToolAt(text, at), read);
    // The accepted rows all spell the same place in different ways, so one expected value serves
    // them. What the array holds after a refusal is not checked.
    if (read) QCOMPARE(at, (std::array<double, 3>{1, 2, 3}));
  }

  // A figure typed into a box is read as every figure box reads one: the voxel a length
  // with its unit, the ratio and the factor plain figures; a unit of another kind is
  // refused under Add Step and the box keeps what it held. The tool's place reads a
  // length typed with its unit.
  void TypedFiguresAreReadByKind_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("step");  // the step Add Step would put, or empty
    QTest::addColumn<QString>("note");  // the sentence under Add Step, or empty
    const QString length = "and this box takes a length (mm, cm, m, in, ft)";
    // Lengths are converted to millimetres: 0.1 in times 25.4 is 2.54 mm, and 0.2 cm is 2 mm.
    QTest::newRow("voxel in inches") << "Remesh" << "MeshVoxelBox" << "0.1 in" << "remesh, voxel 2.54 mm" << "";
    QTest::newRow("voxel in centimetres") << "Remesh" << "MeshVoxelBox" << "0.2 cm" << "remesh, voxel 2 mm" << "";
    // The two blanks after the label matter: the test cuts the note there to get the sentence
    // without its label.
    QTest::newRow("voxel as a mass")
        << "Remesh" << "MeshVoxelBox" << "2 kg" << "" << "Voxel  \"2 kg\" is a mass, " + length;
    QTest::newRow("ratio with a unit")
        << "Decimate" << "MeshRatioBox" << "0.3 mm" << "" << "Ratio  \"0.3 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("factor with a unit")
        << "Smooth" << "MeshFactorBox" << "0.4 s" << "" << "Factor  \"0.4 s\" is in s, and this box takes a plain number";
    // Units are read piece by piece: 1 in becomes 25.4, while the bare 0 and 2 are taken as
    // millimetres.
    QTest::newRow("tool at in inches")
        << "Boolean" << "MeshToolAtBox" << "1 in, 0, 2" << "boolean difference with tool.stl at 25.4, 0, 2 mm" << "";
    QTest::newRow("tool at as a force")
        << "Boolean" << "MeshToolAtBox" << "1, 2 N, 3" << "" << "Tool at  \"2 N\" is a force, " + length;
  }
  void TypedFiguresAreReadByKind() {
    QFETCH(QString, op);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, step);
    QFETCH(QString, note);
    MeshReady ready;
    QString said;
    QVERIFY(ready.panel.SetControl("MeshOpBox", op, said));
    // Set in every row though only Boolean uses it. Without a tool the Boolean rows would be
    // refused for the missing tool, and the position would never be judged.
    QVERIFY(ready.panel.SetControl("MeshToolFile", "tool.stl", said));
    QWidget* box = ready.panel.findChild<QWidget*>(control);
    // The tool's position is a line edit and takes the text at once. The figure boxes are spin
    // boxes and get real key presses, so that their own reading of typed text is what is tested.
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
      line->setText(typed);
    } else {
      auto* figures = qobject_cast<QDoubleSpinBox*>(box);
      // Selects what the box holds so that the typing replaces it; Return then commits the text.
      figures->selectAll();
      QTest::keyClicks(figures, typed);
      QTest::keyClick(figures, Qt::Key_Return);
    }
    QCOMPARE(ready.panel.addNote->text(), note);
    QJsonObject made;
    QString why;
    // A refused figure still leaves a step to be made, because the spin box keeps its former valid
    // value: "2 kg" in the voxel box gives true here. A refused tool position stays in its line
    // edit as typed, so "1, 2 N, 3" gives false.
    QCOMPARE(ready.panel.StepFromControls(made, why), !step.isEmpty() || qobject_cast<QLineEdit*>(box) == nullptr);
    if (!step.isEmpty()) QCOMPARE(MeshStepLine(made), step);
    // The hand sets the box as a person types it.
    if (qobject_cast<QLineEdit*>(box) || note.isEmpty()) return;
    QVERIFY(!ready.panel.SetControl(control, typed, said));
    // The same sentence comes back under the control's name in place of its label. For "Voxel
    // ..." the two blanks start at index 5, so mid(7) begins at the quoted text.
    QCOMPARE(said, control + ": " + note.mid(note.indexOf("  ") + 2));
  }

  void BooleanRefusals_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("why");
    const QString outside = "Tool STL must be in the mesh folder and have a plain file name.";
    QTest::newRow("no tool") << "" << "0, 0, 0" << "No tool STL selected. Select a second mesh to cut with.";
    QTest::newRow("parent folder") << "../tool.stl" << "0, 0, 0" << outside;
    // The path starts in a subfolder and only then climbs out, so looking at its first piece alone
    // would let it through.
    QTest::newRow("up and back in") << "parts/../../x/tool.stl" << "0, 0, 0" << outside;
    QTest::newRow("a blank") << "my tool.stl" << "0, 0, 0" << outside;
    QTest::newRow("too long") << QString(201, 'a') << "0, 0, 0" << outside;
    QTest::newRow("bad position") << "tool.stl" << "0 0 0" << "Tool position must be X, Y, Z in mm.";
  }

  void BooleanRefusals() {
    QFETCH(QString, tool);
    QFETCH(QString, at);
    QFETCH(QString, why);
    MeshReady ready;
    QString said;
    QVERIFY(ready.panel.SetControl("MeshOpBox", "Boolean", said));
    // The row without a tool leaves the control alone, so the panel is judged in the state where
    // no tool was ever set.
    if (!tool.isEmpty()) QVERIFY(ready.panel.SetControl("MeshToolFile", tool, said));
    // The line edit accepts text that is no position; the refusal comes from Add Step. That is why
    // SetControl is expected to succeed here for the bad position too.
    QVERIFY(ready.panel.SetControl("MeshToolAtBox", at, said));
    QVERIFY(!ready.panel.addButton->isEnabled());
    QCOMPARE(ready.panel.addNote->text(), why);
    QCOMPARE(BlenderDoor::ReasonOf(&ready.panel, "MeshAdd"), why);
    QString refused;
    // Called past the disabled button: the method has to refuse by itself, with the same words,
    // and leave the list with only the step MeshReady put there.
    QVERIFY(!ready.panel.AddStep(refused));
    QCOMPARE(refused, why);
    QCOMPARE(ready.panel.steps.size(), 1);
  }

  void RemovingTheLastStep() {
    MeshReady ready;
    QString why;
    QVERIFY(ready.panel.SetControl("MeshOpBox", "Smooth", why));
    QVERIFY(ready.panel.AddStep(why));
    // Adding the same step twice gives two entries; duplicates are neither merged nor refused.
    QVERIFY(ready.panel.AddStep(why));
    QCOMPARE(MeshListLines(ready.panel).last(), QString("3. smooth, factor 0.5, 1 times"));
    QVERIFY(ready.panel.RemoveLast(why));
    QCOMPARE(MeshListLines(ready.panel),
             QStringList({"1. decimate, ratio 0.5", "2. smooth, factor 0.5, 1 times"}));
    QVERIFY(ready.panel.RemoveLast(why));
    // This one takes the Decimate step that came with MeshReady, so the list is now empty and the
    // next removal has to fail with a reason.
    QVERIFY(ready.panel.RemoveLast(why));
    QVERIFY(!ready.panel.removeButton->isEnabled());
    QVERIFY(!ready.panel.RemoveLast(why));
    QCOMPARE(why, QString("No step to remove."));
  }

  void EditNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("one letter") << "a" << true;
    QTest::newRow("letter and digit") << "a1" << true;
    // The longest name allowed; the row with 33 characters is the first length refused.
    QTest::newRow("32 characters") << QString(32, 'x') << true;
    QTest::newRow("blanks around") << "  bracket  " << true;
    QTest::newRow("33 characters") << QString(33, 'x') << false;
    // Dash and underscore are refused at the front. Further in, a dash is fine, as the suggested
    // name "Part-no-7--copy-" shows.
    QTest::newRow("leading dash") << "-a" << false;
    QTest::newRow("leading underscore") << "_a" << false;
    QTest::newRow("a blank") << "a b" << false;
    QTest::newRow("a point") << "a.b" << false;
  }

  void EditNames() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    MeshReady ready;
    QString why;
    // A bad name is still put in the box and SetControl succeeds; it is the gate that then closes
    // the button.
    QVERIFY(ready.panel.SetControl("MeshNameBox", name, why));
    QCOMPARE(ready.panel.goButton->isEnabled(), valid);
    // The note is hidden exactly when the edit can start, so no old reason stands beside an
    // enabled button.
    QCOMPARE(ready.panel.cannotNote->isHidden(), valid);
    if (!valid) QCOMPARE(ready.panel.cannotNote->text(), QString("Name not valid."));
    if (valid)
      QCOMPARE(BlenderDoor::ReasonOf(&ready.panel, "MeshGo"),
               QString("writes %1.meshspec.json beside the STL and edits it on this machine; a mesh edit has no "
                       "server")
                   .arg(name.trimmed()));
  }

  void SuggestedNames_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    // Each character not allowed in a name becomes one dash: the blank and the bracket before
    // "copy" give two, and the closing bracket gives the last one.
    QTest::newRow("blanks and brackets") << "Part no 7 (copy).stl" << "Part-no-7--copy-";
    QTest::newRow("leading underscores") << "__base.stl" << "base";
    // "(1)" would become "-1-"; the leading dash is dropped because a name cannot start with one,
    // and the trailing dash may stay.
    QTest::newRow("a bracketed digit") << "(1).stl" << "1-";
    // Once the leading dashes are dropped nothing is left, so a fixed name is used.
    QTest::newRow("dashes only") << "---.stl" << "edited";
    QTest::newRow("40 characters") << QString(40, 'k') + ".stl" << QString(32, 'k');
    // Only the last suffix is taken off; the point that remains inside the name turns into a dash.
    QTest::newRow("two suffixes") << "bracket.left.stl" << "bracket-left";
  }

  void SuggestedNames() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(SuggestedEditName(file), name);
    // A suggestion has to pass the pattern for edit names, or choosing a file could fill the name
    // box with a name that is not valid.
    QVERIFY(kEditName.match(name).hasMatch());
  }

  void ControlsSetByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("why");  // empty: set
    QTest::addColumn<QString>("holds");
    QTest::newRow("an operation") << "MeshOpBox" << "Boolean" << "" << "Boolean";
    // Operations are matched with their exact case, and a refused one leaves the current choice
    // standing.
    QTest::newRow("an operation in lower case") << "MeshOpBox" << "boolean" << "MeshOpBox does not offer boolean"
                                                << "Decimate";
    // Numbers out of range are not refused but moved to the nearest end: 5 becomes 10 here, and a
    // ratio of 2 becomes 1 below.
    QTest::newRow("give up below its range") << "MeshGiveUpBox" << "5" << "" << "10";
    QTest::newRow("give up, not a number") << "MeshGiveUpBox" << "soon" << "" << "10";
    // A number too large for the box ends at 10 like a word does, not at the upper end of the
    // range.
    QTest::newRow("give up past 32 bits") << "MeshGiveUpBox" << "99999999999" << "" << "10";
    QTest::newRow("ratio above its range") << "MeshRatioBox" << "2" << "" << "1";
    QTest::newRow("overwrite true") << "MeshOverwriteBox" << "true" << "" << "true";
    // Only the exact word "true" ticks the box; other spellings are accepted without complaint and
    // leave it unticked.
    QTest::newRow("overwrite True") << "MeshOverwriteBox" << "True" << "" << "false";
    QTest::newRow("overwrite 1") << "MeshOverwriteBox" << "1" << "" << "false";
    // The list, the notes and the rows are widgets with names too, but they hold no value to set,
    // so they get the same answer as a name that does not exist.
    QTest::newRow("the list") << "MeshStepsList" << "x" << "Control MeshStepsList not available." << "";
    QTest::newRow("a note") << "MeshCannot" << "x" << "Control MeshCannot not available." << "";
    QTest::newRow("the info line") << "MeshPanelInfo" << "x" << "Control MeshPanelInfo not available." << "";
    QTest::newRow("a row") << "MeshRatio" << "x" << "Control MeshRatio not available." << "";
    QTest::newRow("no such control") << "MeshColourBox" << "x" << "Control MeshColourBox not available." << "";
  }

  void ControlsSetByName() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, why);
    QFETCH(QString, holds);
    MeshBlenderAnswered();
    MeshPanel panel(nullptr);
    QString said;
    QCOMPARE(panel.SetControl(name, value, said), why.isEmpty());
    QCOMPARE(said, why);
    // Only the control named in the row is looked at. Changing the operation must also swap the
    // rows: the boolean row for Boolean, the ratio row for Decimate.
    if (name == "MeshOpBox") {
      QCOMPARE(panel.opBox->currentText(), holds);
      QCOMPARE(panel.findChild<QWidget*>("MeshBoolean")->isVisibleTo(&panel), holds == "Boolean");
      QCOMPARE(panel.findChild<QWidget*>("MeshRatio")->isVisibleTo(&panel), holds == "Decimate");
    }
    if (name == "MeshGiveUpBox") QCOMPARE(QString::number(panel.giveUpBox->value()), holds);
    if (name == "MeshRatioBox") QCOMPARE(QString::number(panel.ratioBox->value()), holds);
    if (name == "MeshOverwriteBox") QCOMPARE(panel.overwriteBox->isChecked(), holds == "true");
  }

  void ToolFileNamesAFileBesideTheMesh() {
    MeshReady ready;
    QString why;
    QVERIFY(ready.panel.SetControl("MeshToolFile", "tool.stl", why));
    QCOMPARE(ready.panel.toolPath, ready.folder.filePath("tool.stl"));
    QCOMPARE(ready.panel.toolValue->text(), QString("tool.stl"));
    // With no STL open there is no mesh folder to start from, so a relative tool name is taken
    // from the current directory.
    MeshPanel bare(nullptr);
    QVERIFY(bare.SetControl("MeshToolFile", "tool.stl", why));
    QCOMPARE(bare.toolPath, QDir::current().absoluteFilePath("tool.stl"));
  }

  void ChoosingAndFollowing() {
    MeshReady ready;
    MeshPanel& panel = ready.panel;
    QString why;
    QVERIFY(panel.SetControl("MeshToolFile", "tool.stl", why));
    panel.overwriteBox->setChecked(true);
    // Planted by hand, so that the empty words after the file changes prove they were cleared and
    // not merely never set.
    panel.shown.words = "an earlier ending";
    QCOMPARE(panel.nameBox->text(), QString("bracket"));

    const QString other = ready.folder.filePath("Other Part.STL");
    QVERIFY(QFile::copy(ready.stl, other));
    // Made after the setup, so it counts only the changes that FollowFront causes.
    QSignalSpy changed(&panel, &MeshPanel::Changed);
    panel.FollowFront(other);
    QCOMPARE(panel.shown.stl, other);
    QCOMPARE(panel.shown.words, QString());
    QCOMPARE(panel.nameBox->text(), QString("Other-Part"));
    // A new STL replaces the name and clears the last ending, but the steps, the tool and
    // Overwrite carry over. The tool stays the same full path.
    QCOMPARE(panel.steps.size(), 1);
    QCOMPARE(panel.toolPath, ready.folder.filePath("tool.stl"));
    QVERIFY(panel.overwriteBox->isChecked());
    QCOMPARE(changed.size(), 1);

    // The same path, a file that is no STL, and an empty path change nothing.
    QFile text(ready.folder.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    for (const QString& path : {other, text.fileName(), QString()}) panel.FollowFront(path);
    QCOMPARE(panel.shown.stl, other);
    QCOMPARE(changed.size(), 1);

    QVERIFY(!panel.Choose(ready.folder.filePath("gone.stl"), why));
    QCOMPARE(why, QString("gone.stl not found."));
    QVERIFY(!panel.Choose(text.fileName(), why));
    QCOMPARE(why, QString("notes.txt is not an STL file. Select an STL file."));

    // A refusal settles like an ending.
    QSignalSpy settled(&panel, &MeshPanel::Settled);
    // Settle is called directly, with no run behind it, which is why the elapsed text reads 0 s.
    panel.Settle(BlenderDoor::Refused, "gone.stl not found.");
    QCOMPARE(settled.size(), 1);
    QCOMPARE(panel.footer.outcome->text(), QString("gone.stl not found."));
    QVERIFY(panel.footer.outcome->styleSheet().contains("#8a8f98"));
    QCOMPARE(panel.footer.elapsed->text(), QString("ended after 0 s"));
    QCOMPARE(panel.shown.heading, QString("Not edited"));
    QCOMPARE(panel.shown.words, QString("gone.stl not found."));
  }

  void AnEditWritesItsSpecAndSettlesDone() {
    MeshReady ready;
    MeshPanel& panel = ready.panel;
    QString why;
    QVERIFY(panel.goButton->isEnabled());
    QSignalSpy settled(&panel, &MeshPanel::Settled);
    QVERIFY2(panel.StartEdit(why), qPrintable(why));
    // StartEdit has returned but the event loop has not run since, so these lines check the panel
    // as it stands right after the start, before any answer from the engine.
    QCOMPARE(panel.footer.outcome->text(), QString("Editing bracket"));
    QCOMPARE(panel.footer.progress->text(), QString("Starting Blender..."));
    QVERIFY(!panel.goButton->isEnabled());
    QVERIFY(panel.stopButton->isEnabled());
    QCOMPARE(panel.addNote->text(), QString("Edit running"));

    // Read without waiting: the spec must be complete on disk by the time StartEdit returns.
    QFile spec(ready.folder.filePath("bracket.meshspec.json"));
    QVERIFY(spec.open(QIODevice::ReadOnly));
    // Compared as text, so the four-blank indent and the final line break count too. "of" holds
    // the bare file name, which ties the spec to the folder it lies in.
    QCOMPARE(QString::fromUtf8(spec.readAll()),
             QString("{\n    \"name\": \"bracket\",\n    \"of\": \"bracket.stl\",\n    \"ops\": [\n        {\n"
                     "            \"op\": \"decimate\",\n            \"ratio\": 0.5\n        }\n    ]\n}\n"));

    QTRY_COMPARE(settled.size(), 1);
    QCOMPARE(panel.lastOutcome, BlenderDoor::Done);
    // The cube has 12 triangles and the step's ratio is 0.5, so 6 remain.
    QCOMPARE(panel.footer.outcome->text(), QString("edited: 12 triangles to 6"));
    QCOMPARE(panel.footer.outcome->styleSheet(), QString("background: transparent; color: #c0c0c0; font-weight: bold;"));
    QVERIFY(panel.footer.elapsed->text().startsWith("finished after "));
    // The outcome line says what the edit did; no count of Blender's lines stands under it.
    QVERIFY(!panel.footer.progress->isVisibleTo(&panel));
    QVERIFY(panel.shown.facts.read);
    QCOMPARE(panel.shown.facts.before.triangles, 12);
    QVERIFY(panel.shown.facts.before.closed);
    QCOMPARE(panel.shown.facts.before.volumeMm3, 1000.0);
    QCOMPARE(panel.shown.record, ready.folder.filePath("bracket.meshedit.json"));
    QVERIFY(QFile::exists(ready.folder.filePath("bracket.mesh.stl")));
    const QStringList said = panel.WhatItSays().split('\n');
    QCOMPARE(said.last(), QString("argv: kesk mesh bracket.meshspec.json --json"));
    QVERIFY(said.contains("  step 1 of 1: decimate"));
    // The hidden progress line is reported as "nothing" and not left out of the text.
    QVERIFY(said.contains("and the line under it says: nothing"));

    // Again without Overwrite: the engine refuses to replace a mesh it did not write
    // in this run, and its own words reach the page.
    QVERIFY(panel.StartEdit(why));
    // The spy is never cleared, so its size is the number of endings so far: 2 here and 3 after
    // the last run.
    QTRY_COMPARE(settled.size(), 2);
    QCOMPARE(panel.lastOutcome, BlenderDoor::Refused);
    QCOMPARE(panel.footer.outcome->text(), QString("not edited"));
    QCOMPARE(panel.shown.heading, QString("Not edited"));
    QVERIFY2(panel.shown.words.contains("pass --force"), qPrintable(panel.shown.words));
    // The facts of the first run must not stand under the refusal of the second.
    QVERIFY(!panel.shown.facts.read);

    QVERIFY(panel.SetControl("MeshOverwriteBox", "true", why));
    QVERIFY(panel.StartEdit(why));
    QTRY_COMPARE(settled.size(), 3);
    QCOMPARE(panel.lastOutcome, BlenderDoor::Done);
    QCOMPARE(panel.lastArguments, QStringList({"mesh", "bracket.meshspec.json", "--json", "--force"}));
  }

  void AnAnswerThatIsNoRecord() {
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", "{\"name\":\"bracket\"}");
    MeshReady ready;
    QSignalSpy settled(&ready.panel, &MeshPanel::Settled);
    QString why;
    QVERIFY(ready.panel.StartEdit(why));
    QTRY_COMPARE(settled.size(), 1);
    QCOMPARE(ready.panel.lastOutcome, BlenderDoor::Unreadable);
    QCOMPARE(ready.panel.footer.outcome->text(), QString("record not readable"));
    QCOMPARE(ready.panel.shown.heading, QString("Record not readable"));
    QCOMPARE(ready.panel.shown.words, QString("the mesh record names no edit or no engine"));
  }

  void StoppingAnEdit() {
    // Thirty seconds is far longer than the waits in this test, so the edit cannot end by itself
    // before Stop is pressed.
    KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "30000");
    MeshReady ready;
    MeshPanel& panel = ready.panel;
    QSignalSpy settled(&panel, &MeshPanel::Settled);
    QString why;
    QVERIFY(panel.StartEdit(why));
    QVERIFY(!panel.removeButton->isEnabled());
    // Choosing another file stays possible during a run, while changing the steps does not.
    QVERIFY(panel.chooseFileButton->isEnabled());
    QCOMPARE(panel.cannotNote->text(), QString("An edit is running."));
    // One edit at a time, and the document in front is not followed meanwhile.
    QVERIFY(!panel.StartEdit(why));
    QCOMPARE(why, QString("One edit runs at a time from this panel; Stop in the footer gives up on it."));
    const QString other = ready.folder.filePath("other.stl");
    QVERIFY(QFile::copy(ready.stl, other));
    panel.FollowFront(other);
    QCOMPARE(panel.shown.stl, ready.stl);

    // Starting the process takes turns of the event loop; waiting until it is alive makes sure the
    // click stops a running edit.
    QTRY_VERIFY(panel.runHandle.Alive());
    panel.stopButton->click();
    QTRY_COMPARE(settled.size(), 1);
    QCOMPARE(panel.lastOutcome, BlenderDoor::Stopped);
    QCOMPARE(panel.footer.outcome->text(), QString("stopped"));
    QCOMPARE(panel.shown.heading, QString("Stopped"));
    QCOMPARE(panel.shown.words, QString("The edit was stopped from this window; nothing was kept."));
    QVERIFY(panel.footer.elapsed->text().startsWith("ended after "));
    QVERIFY(panel.goButton->isEnabled());
  }

  void TheWindowGivesUp() {
    KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "30000");
    MeshReady ready;
    MeshPanel& panel = ready.panel;
    panel.giveUpMsPerSecond = 1;  // the default 600 s become 600 ms
    QSignalSpy settled(&panel, &MeshPanel::Settled);
    QString why;
    QVERIFY(panel.StartEdit(why));
    // The limit the run started with is the one it ran out of, not the box's value by then.
    panel.giveUpBox->setValue(900);
    QTRY_COMPARE(settled.size(), 1);
    QCOMPARE(panel.lastOutcome, BlenderDoor::RanOut);
    QCOMPARE(panel.footer.outcome->text(), QString("clock ran out"));
    QCOMPARE(panel.shown.heading, QString("Clock ran out"));
    QCOMPARE(panel.shown.words, QString("This window gave up after 600 s, its own limit; nothing was kept."));
  }

  void TheGateTakesTheFirstReasonThatHolds() {
    MeshReady ready;
    MeshPanel& panel = ready.panel;
    BlenderState* blender = BlenderState::The();
    // A Blender row that names no path, with no check to say why.
    blender->found = false;
    blender->check.clear();
    QString why;
    QVERIFY(panel.RemoveLast(why));
    // Two reasons hold now, no steps and no Blender, and the missing steps come first. Adding a
    // step uncovers the second.
    QCOMPARE(panel.cannotNote->text(), QString("No steps."));
    QCOMPARE(BlenderDoor::ReasonOf(&panel, "MeshGo"),
             QString("The list of steps is empty; Add Step puts the operation above on it."));
    QVERIFY(panel.AddStep(why));
    QCOMPARE(panel.cannotNote->text(), QString("Blender not found. Install Blender."));
    QCOMPARE(BlenderDoor::ReasonOf(&panel, "MeshGo"), QString("Blender not found. Install Blender."));
    QVERIFY(!panel.goButton->isEnabled());
    // Besides reopening the button, this replaces the planted values with a real answer, so later
    // tests find the shared state in order.
    blender->Ask();
    QTRY_COMPARE(blender->pending, 0);
    QVERIFY(panel.goButton->isEnabled());
  }

  void ASpecThatCannotBeWrittenStartsNothing() {
    MeshReady ready;
    MeshPanel& panel = ready.panel;
    // A folder where the spec would go: the file cannot be put in its place.
    QVERIFY(QDir(ready.folder.path()).mkdir("bracket.meshspec.json"));
    QSignalSpy settled(&panel, &MeshPanel::Settled);
    panel.goButton->click();
    // No waiting: a spec that fails to be written settles inside the click itself.
    QCOMPARE(settled.size(), 1);
    QCOMPARE(panel.lastOutcome, BlenderDoor::Refused);
    const QString start = "bracket.meshspec.json could not be written beside the STL: ";
    const QString said = panel.footer.outcome->text();
    // The text after the colon varies with the system, so it is only required to exist.
    QVERIFY2(said.startsWith(start) && said.size() > start.size(), qPrintable(said));
    QVERIFY(panel.footer.outcome->styleSheet().contains("#8a8f98"));
    QCOMPARE(panel.shown.heading, QString("Not edited"));
    QCOMPARE(panel.shown.words, said);
    QVERIFY(!panel.Editing());
    // The arguments of a run are still empty, which shows the failure came before a command was
    // put together.
    QVERIFY(panel.lastArguments.isEmpty());
    QVERIFY(QFileInfo(ready.folder.filePath("bracket.meshspec.json")).isDir());
    QVERIFY(panel.goButton->isEnabled());
  }

  void FocusOnAMissingControl() {
    MeshBlenderAnswered();
    MeshPanel panel(nullptr);
    QString why;
    QVERIFY(!panel.FocusControl("MeshColourBox", why));
    QCOMPARE(why, QString("there is no control called MeshColourBox on the mesh panel"));
  }

  void BlenderMissingIsTheLastGate() {
    // Runs after init and so overrides the value set there. The shared state still holds the
    // earlier answer, hence the Ask below.
    KeskTest::Env missing("KESK_STANDIN_BLENDER", "missing");
    MeshReady ready;
    BlenderState::The()->Ask();
    QTRY_COMPARE(BlenderState::The()->pending, 0);
    const QString sentence =
        "Blender not found. Unavailable: Render Picture and Edit Mesh.\n"
        "fix: install Blender 4.2 or later from https://www.blender.org/download/, then press Check Again";
    QCOMPARE(ready.panel.cannotNote->text(), sentence);
    QCOMPARE(BlenderDoor::ReasonOf(&ready.panel, "MeshGo"), sentence);
    QCOMPARE(ready.panel.blenderValue->text(), QString("Not installed"));
    qputenv("KESK_STANDIN_BLENDER", "standin");
    BlenderState::The()->Ask();
    QTRY_VERIFY(ready.panel.goButton->isEnabled());
  }
};

KESK_TEST(MeshPanelTest)
#include "MeshPanelTest.moc"
