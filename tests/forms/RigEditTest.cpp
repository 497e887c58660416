/*
 * Tests the editing of a rig spec, from the plain functions up to the dialog. ReadRigJoints takes
 * joints, base and name out of the spec, and RigEditArgs turns a set of wanted changes into
 * command arguments that name only what changes. RigEditForm joins the two: its widgets write into
 * the wanted changes, and its command line and trouble label follow each edit. One set of drive
 * and limit widgets serves all joints, so several tests switch between joints and check units and
 * stored figures.
 */
#include "KeskTest.h"

#include "common/Explain.h"
#include "forms/RigEditForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "FormsTestKit.h"

namespace {

using FormsTestKit::Hand;

using FormsTestKit::Json;

// The tests select joints by index: shoulder 0, slider 1, elbow 2. The slide stands between two
// hinges, so moving from either hinge to it changes the units. With no fixedBase, the base counts
// as fixed.
const char* kArm = R"({"rig": {"name": "arm", "joints": [
  {"name": "shoulder", "kind": "hinge"}, {"name": "slider", "kind": "slide"}, {"name": "elbow", "kind": "hinge"}]},
  "seconds": 2})";

}  // namespace

class RigEditTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadJoints_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("name");
    const QStringList none;
    QTest::newRow("no fixedBase is welded") << R"({"rig": {"name": "arm"}})" << true << none << none << true << "arm";
    QTest::newRow("fixedBase false") << R"({"rig": {"fixedBase": false}})" << true << none << none << false << "";
    // Only an absent fixedBase falls back to fixed. A value of the wrong type reads as false, so 1
    // means a free base here.
    QTest::newRow("fixedBase not boolean") << R"({"rig": {"fixedBase": 1}})" << true << none << none << false << "";
    QTest::newRow("name not text") << R"({"rig": {"name": 3}})" << true << none << none << true << "";
    // An entry that is not an object keeps its place as a blank name and kind, so positions in
    // both lists still match those in the spec.
    QTest::newRow("joints in order") << R"({"rig": {"joints": [{"name": "b", "kind": "slide"}, 7, {"name": "a"}]}})"
                                     << true << QStringList{"b", "", "a"} << QStringList{"slide", "", ""} << true << "";
    QTest::newRow("joints not array") << R"({"rig": {"joints": {}}})" << true << none << none << true << "";
    // On a refusal the two lists are emptied, but the base flag and the name keep what the caller
    // had in them.
    QTest::newRow("no rig") << R"({"seconds": 1})" << false << none << none << false << "kept";
    QTest::newRow("rig array") << R"({"rig": []})" << false << none << none << false << "kept";
    QTest::newRow("rig text") << R"({"rig": "arm"})" << false << none << none << false << "kept";
  }
  void ReadJoints() {
    QFETCH(QString, spec);
    QFETCH(bool, read);
    QFETCH(QStringList, names);
    QFETCH(QStringList, kinds);
    QFETCH(bool, fixed);
    QFETCH(QString, name);
    // Stale starting values make the difference between cleared and untouched visible: "old" must
    // disappear in every row, while "kept" survives only a refusal.
    QStringList gotNames{"old"}, gotKinds{"old"};
    bool gotFixed = false;
    QString gotName = "kept", reason;
    QCOMPARE(ReadRigJoints(Json(spec.toUtf8().constData()), gotNames, gotKinds, gotFixed, gotName, reason), read);
    QCOMPARE(gotNames, names);
    QCOMPARE(gotKinds, kinds);
    QCOMPARE(gotFixed, fixed);
    QCOMPARE(gotName, name);
    // The reason begins in mid-sentence, without a file name; the dialog puts the name in front,
    // as RefusedSpec checks.
    QCOMPARE(reason, read ? QString()
                          : QStringLiteral("carries no \"rig\" object. A spec is {\"rig\": {...}, \"seconds\": <s>, "
                                           "\"seed\": <n>, ...}"));
  }

  void Args() {
    // Default values stand for no change, so only the file and --json are handed over. Naming the
    // joints adds nothing by itself.
    RigEditWanted wanted;
    wanted.rig = "arm.rig.json";
    wanted.jointNames = {"shoulder", "elbow", "wrist"};
    QCOMPARE(RigEditArgs(wanted), (QStringList{"rig", "edit", "arm.rig.json", "--json"}));

    wanted.baseFixed = false;
    wanted.lift = 25;
    wanted.name = "arm edit";
    // Edited elbow first, then shoulder: the spec's order holds.
    wanted.jointEdits.insert("elbow", RigJointEdit{true, 3, 45, true, -12.125, 0.001});
    // The figures are, in order: drive on, hold, target, limit on, low, high. Drive is off here,
    // so the two 9s never show up and only --limit shoulder=0,90 comes out.
    wanted.jointEdits.insert("shoulder", RigJointEdit{false, 9, 9, true, 0, 90});
    // Both switches are off, so this entry adds no argument despite its figures.
    wanted.jointEdits.insert("wrist", RigJointEdit{false, 1, 2, false, 3, 4});
    QCOMPARE(RigEditArgs(wanted),
             (QStringList{"rig", "edit", "arm.rig.json", "--free-base", "--lift", "25", "--limit", "shoulder=0,90",
                          "--drive", "elbow=3,45", "--limit", "elbow=-12.125,0.001", "--name", "arm edit", "--json"}));

    // The base option depends on the difference between what was read and what is wanted: read as
    // free and wanted fixed gives --fixed-base. A lift of 0 and an empty name drop their options.
    wanted.baseFixedAsRead = false;
    wanted.baseFixed = true;
    wanted.lift = 0;
    wanted.name.clear();
    wanted.jointEdits.clear();
    QCOMPARE(RigEditArgs(wanted), (QStringList{"rig", "edit", "arm.rig.json", "--fixed-base", "--json"}));

    // A rig file whose name begins with a dash gets "./" in front, so that it cannot be taken for
    // an option.
    wanted.rig = "-x.rig.json";
    QCOMPARE(RigEditArgs(wanted).mid(0, 3), (QStringList{"rig", "edit", "./-x.rig.json"}));
    QCOMPARE(RigEditTrouble(wanted), QString());
    wanted.rig = "-x";  // an option, not a file: nothing is handed over
    // An empty argument list is how a refusal shows; the reason has to be fetched from
    // RigEditTrouble.
    QVERIFY(RigEditArgs(wanted).isEmpty());
    QCOMPARE(RigEditTrouble(wanted),
             QStringLiteral("-x was not handed to the engine: it begins with \"-\", so the engine would read it as an option"));
    QCOMPARE(RigHoldUnit("slide"), QStringLiteral("N"));
    QCOMPARE(RigTravelUnit("slide"), QStringLiteral("mm"));
    // The exact text "slide" selects force and length. An empty kind or "Slide" with a capital
    // falls to the units of a hinge.
    QCOMPARE(RigHoldUnit(""), QStringLiteral("N m"));
    QCOMPARE(RigTravelUnit("Slide"), QStringLiteral("deg"));
  }

  // The rig's figures stay in its own units, read typed with a unit of the row's kind:
  // a hinge's travel an angle and its hold a moment, a slide's a length and a force. A
  // unit of another kind is refused where the form's trouble stands.
  void TypedUnitsByJoint_data() {
    // The index of the joint in kArm, which decides the units the boxes take.
    QTest::addColumn<int>("joint");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("read");
    QTest::addColumn<QString>("trouble");  // the refusal, or empty
    const QString length = "and this box takes a length (mm, cm, m, in, ft)";
    // 0.5 times 180 / pi is 28.6479 degrees, given here to three places.
    QTest::newRow("hinge target in radians") << 2 << "target" << "0.5 rad" << 28.648 << "";
    // A refused entry leaves the box at 0, and the message opens with the label of the box and two
    // blanks.
    QTest::newRow("hinge target as a length")
        << 2 << "target" << "10 mm" << 0.0 << "Target  \"10 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    // The box holds newton metres, so 500 N mm divided by 1000 is 0.5.
    QTest::newRow("hinge hold in newton millimetres") << 2 << "hold" << "500 N mm" << 0.5 << "";
    QTest::newRow("hinge hold as a force")
        << 2 << "hold" << "5 N" << 0.0 << "Hold  \"5 N\" is a force, and this box takes a moment (N mm, N m, lbf in)";
    QTest::newRow("slide target in inches") << 1 << "target" << "1 in" << 25.4 << "";
    QTest::newRow("slide hold in kilonewtons") << 1 << "hold" << "2 kN" << 2000.0 << "";
    QTest::newRow("slide travel as a mass") << 1 << "low" << "3 kg" << 0.0 << "From  \"3 kg\" is a mass, " + length;
    // The lift belongs to the base and is a length for any joint: with a hinge selected, 1 cm
    // still reads as 10 mm.
    QTest::newRow("lift in centimetres") << 0 << "lift" << "1 cm" << 10.0 << "";
  }
  void TypedUnitsByJoint() {
    QFETCH(int, joint);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(double, read);
    QFETCH(QString, trouble);
    RigEditForm form(nullptr, "arm.rig.json", Json(kArm));
    Hand<QComboBox>(&form, "rig-edit.joint")->setCurrentIndex(joint);
    // Hold and target are disabled until the drive box is ticked, and a disabled box takes no
    // keys, so both switches go on before typing.
    Hand<QCheckBox>(&form, "rig-edit.drive")->setChecked(true);
    Hand<QCheckBox>(&form, "rig-edit.limit")->setChecked(true);
    auto* figure = Hand<QDoubleSpinBox>(&form, "rig-edit." + box);
    // Selecting everything lets the typed text replace the number and its suffix; Return then
    // commits it.
    figure->selectAll();
    QTest::keyClicks(figure, typed);
    QTest::keyClick(figure, Qt::Key_Return);
    // The tolerance is needed because the expected figures are rounded, as with 28.648 for
    // 28.6479.
    QVERIFY2(std::fabs(figure->value() - read) < 1e-3, qPrintable(QString::number(figure->value())));
    auto* said = Hand<QLabel>(&form, "rig-edit.trouble");
    // An accepted entry must not be quoted in the trouble label. The label's text is otherwise
    // left open.
    if (trouble.isEmpty()) {
      QVERIFY(!said->text().contains(typed));
    } else {
      QCOMPARE(said->text(), trouble);
    }
  }

  void StoreAndLoadAcrossJoints() {
    RigEditForm form(nullptr, "arm.rig.json", Json(kArm));
    QComboBox* joint = Hand<QComboBox>(&form, "rig-edit.joint");
    QCheckBox* drive = Hand<QCheckBox>(&form, "rig-edit.drive");
    QDoubleSpinBox* hold = Hand<QDoubleSpinBox>(&form, "rig-edit.hold");
    QDoubleSpinBox* target = Hand<QDoubleSpinBox>(&form, "rig-edit.target");
    QLabel* command = Hand<QLabel>(&form, "rig-edit.command");
    QCOMPARE(joint->itemText(1), QStringLiteral("slider  slide"));
    // The new name is proposed from the rig's own, arm plus "-edit", so the command carries --name
    // before anything is edited.
    QCOMPARE(Hand<QLineEdit>(&form, "rig-edit.name")->text(), QStringLiteral("arm-edit"));
    QCOMPARE(command->text(), QStringLiteral("kesk rig edit arm.rig.json --name arm-edit --json"));
    QCOMPARE(hold->suffix(), QStringLiteral(" N m"));
    QVERIFY(!hold->isEnabled());
    QCOMPARE(hold->toolTip(), QStringLiteral("used when its box above is ticked"));
    QCOMPARE(target->toolTip(), QStringLiteral("used when its box above is ticked"));

    joint->setCurrentIndex(2);  // elbow
    drive->setChecked(true);
    QVERIFY(hold->isEnabled());
    QVERIFY(hold->toolTip().isEmpty());
    // These figures belong to elbow. They have to survive the visit to slider below, where the
    // same two boxes show another joint.
    hold->setValue(3);
    target->setValue(45);
    joint->setCurrentIndex(1);  // slider: its own, untouched values
    QCOMPARE(hold->suffix(), QStringLiteral(" N"));
    QCOMPARE(target->suffix(), QStringLiteral(" mm"));
    QCOMPARE(Hand<QDoubleSpinBox>(&form, "rig-edit.low")->suffix(), QStringLiteral(" mm"));
    QVERIFY(!drive->isChecked());
    QCOMPARE(hold->value(), 0.0);
    QVERIFY(!form.wanted.jointEdits.contains("slider"));  // loading stored nothing
    hold->setValue(-5);
    QCOMPARE(hold->value(), 0.0);  // a hold never below 0
    Hand<QCheckBox>(&form, "rig-edit.limit")->setChecked(true);
    Hand<QDoubleSpinBox>(&form, "rig-edit.high")->setValue(12.5);
    Hand<QComboBox>(&form, "rig-edit.base")->setCurrentIndex(1);
    Hand<QDoubleSpinBox>(&form, "rig-edit.lift")->setValue(25);
    // The blanks at both ends are trimmed, and the command shows the name without quotes around
    // it.
    Hand<QLineEdit>(&form, "rig-edit.name")->setText(" arm two ");
    // slider comes before elbow although elbow was edited first, because the order is the spec's.
    // Its low end was never set and goes out as 0, giving slider=0,12.5.
    QCOMPARE(command->text(), QStringLiteral("kesk rig edit arm.rig.json --free-base --lift 25 --limit slider=0,12.5 "
                                             "--drive elbow=3,45 --name arm two --json"));
    // Coming back to elbow has to load the stored 3 and 45 over slider's figures.
    joint->setCurrentIndex(2);
    QVERIFY(drive->isChecked());
    QCOMPARE(hold->value(), 3.0);
    QCOMPARE(target->value(), 45.0);
    drive->setChecked(false);  // keeps an entry, adds nothing
    QVERIFY(form.wanted.jointEdits.contains("elbow"));
    QVERIFY(!command->text().contains("--drive"));

    // Clicking the button accepts the dialog and also leaves RunAfter true.
    Hand<QPushButton>(&form, "rig-edit.edit-it")->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(form.RunAfter());
  }

  void NoJoints() {
    // The rig has neither joints nor a name, so the name box stays empty and no --name is
    // proposed. Its base is read as free.
    RigEditForm form(nullptr, "base.rig.json", Json(R"({"rig": {"fixedBase": false}})"));
    const QString none =
        "this rig has no joint, so there is nothing to drive or limit; the base can still be freed or lifted";
    // The three controls are of different classes, so they are looked up as plain widgets. All
    // must give the same explanation for being disabled.
    for (const char* id : {"rig-edit.joint", "rig-edit.drive", "rig-edit.limit"}) {
      QWidget* control = Hand<QWidget>(&form, id);
      QVERIFY(!control->isEnabled());
      QCOMPARE(control->toolTip(), none);
    }
    QCOMPARE(Hand<QComboBox>(&form, "rig-edit.base")->currentText(), QStringLiteral("Free"));
    QVERIFY(Hand<QLineEdit>(&form, "rig-edit.name")->text().isEmpty());
    // Fixing a base that was read as free is a change in itself, so there is a command to run even
    // without joints.
    Hand<QComboBox>(&form, "rig-edit.base")->setCurrentIndex(0);
    QCOMPARE(Hand<QLabel>(&form, "rig-edit.command")->text(),
             QStringLiteral("kesk rig edit base.rig.json --fixed-base --json"));
    QVERIFY(Hand<QLabel>(&form, "rig-edit.trouble")->isHidden());
    QVERIFY(Hand<QPushButton>(&form, "rig-edit.edit-it")->isEnabled());
  }

  void RefusedSpec() {
    // The rig is an array, which the reader refuses. The dialog must still open, show the reason
    // behind the file's name, and block the edit button.
    RigEditForm form(nullptr, "odd.rig.json", Json(R"({"rig": [1]})"));
    QLabel* trouble = Hand<QLabel>(&form, "rig-edit.trouble");
    const QString said = "odd.rig.json carries no \"rig\" object. A spec is {\"rig\": {...}, \"seconds\": <s>, "
                         "\"seed\": <n>, ...}";
    QCOMPARE(trouble->text(), said);
    QVERIFY(!trouble->isHidden());
    QPushButton* edit = Hand<QPushButton>(&form, "rig-edit.edit-it");
    QVERIFY(!edit->isEnabled());
    QCOMPARE(edit->toolTip(), PlainTip(said));  // shown as it is, never as markup
  }

  void RefusedNewName_data() {
    // Each name would do something other than name a plain new file: climb to the parent folder,
    // look like an option, or point into a folder.
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../arm";
    QTest::newRow("option") << "-arm";
    QTest::newRow("slash") << "a/b";
  }
  void RefusedNewName() {
    QFETCH(QString, name);
    RigEditForm form(nullptr, "arm.rig.json", Json(kArm));
    Hand<QLineEdit>(&form, "rig-edit.name")->setText(name);
    QLabel* trouble = Hand<QLabel>(&form, "rig-edit.trouble");
    QVERIFY(!trouble->isHidden());
    // Just the opening is compared, with the name quoted as typed; the explanation after it can
    // vary.
    QVERIFY(trouble->text().startsWith(QString("\"%1\" cannot be a file name").arg(name)));
    QVERIFY(!Hand<QPushButton>(&form, "rig-edit.edit-it")->isEnabled());
    // An empty name is allowed: the trouble goes away and --name is dropped from the command.
    Hand<QLineEdit>(&form, "rig-edit.name")->clear();
    QVERIFY(trouble->isHidden());
    QCOMPARE(Hand<QLabel>(&form, "rig-edit.command")->text(), QStringLiteral("kesk rig edit arm.rig.json --json"));
  }
};

KESK_TEST(RigEditTest)
#include "RigEditTest.moc"
