/*
 * Works the Section and Pattern dialogs through their controls and checks the argument list each
 * one hands back. Each test first gives WhenModal the steps to take in the dialog, then calls
 * AskForSectionPlane or AskForPatternRule, which returns true when the dialog was accepted and
 * false when it was cancelled. What the steps see is copied into locals and compared after that
 * call. The unit system in Figures::Now() is shared state, so the test that changes it puts it
 * back.
 */
#include "FormsTestKit.h"
#include "KeskTest.h"

#include "common/Figures.h"
#include "forms/PartActions.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>

using FormsTestKit::Hand;
using FormsTestKit::WhenModal;


// Controls are found by hand ids such as "section.axis" or "pattern.ok", so renaming an id in a
// dialog breaks these tests even when the dialog works as before.
class PartActionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each choice of the Section dialog against the arguments it hands on.
  void SectionArguments_data() {
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("at");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    // Marks a text box that the test leaves alone, so that the dialog's own starting text is what
    // gets read. An empty string could not serve, since emptying a box is a case of its own below.
    const QString keep = "keep";
    // Axis index 2 is z, and 5.0 is written without decimals as "z=5". The name is made from the
    // file name in the path: bracket.json gives "bracket cut".
    QTest::newRow("defaults") << true << 2 << 5.0 << keep << keep << keep
                              << QStringList{"--plane", "z=5", "--name", "bracket cut"};
    QTest::newRow("x at 12.345") << true << 0 << 12.345 << keep << keep << "  cut-a "
                                 << QStringList{"--plane", "x=12.345", "--name", "cut-a"};
    // A name of blanks only is trimmed to nothing, and then --name is left out altogether rather
    // than passed with an empty value.
    QTest::newRow("y below zero, no name") << true << 1 << -250.0 << keep << keep << "   "
                                           << QStringList{"--plane", "y=-250"};
    QTest::newRow("half a millimetre") << true << 2 << 0.5 << keep << keep << ""
                                       << QStringList{"--plane", "z=0.5"};
    QTest::newRow("point and direction") << false << 2 << 5.0 << keep << keep << keep
                                         << QStringList{"--at", "0,0,5", "--normal", "0,0,1", "--name", "bracket cut"};
    // Typed texts are passed on trimmed; the engine judges them, an empty one included.
    QTest::newRow("an emptied point") << false << 2 << 5.0 << "" << " -1, 0 ,2 " << ""
                                      << QStringList{"--at", "", "--normal", "-1, 0 ,2"};
  }
  void SectionArguments() {
    QFETCH(bool, aligned);
    QFETCH(int, axis);
    QFETCH(double, at);
    QFETCH(QString, point);
    QFETCH(QString, normal);
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    // The steps are handed over before the dialog is asked for, because the call below does not
    // return until the dialog is answered. The row's values are captured by copy.
    WhenModal([=](QDialog* dialog) {
      if (!aligned) Hand<QRadioButton>(dialog, "section.point-and-direction")->click();
      // Axis and distance are set even when point and direction was chosen. Setters work on
      // disabled widgets, so those rows also show that the group not chosen adds nothing to the
      // arguments.
      Hand<QComboBox>(dialog, "section.axis")->setCurrentIndex(axis);
      Hand<QDoubleSpinBox>(dialog, "section.at")->setValue(at);
      if (point != "keep") Hand<QLineEdit>(dialog, "section.point-on-it")->setText(point);
      if (normal != "keep") Hand<QLineEdit>(dialog, "section.direction-it-faces")->setText(normal);
      if (name != "keep") Hand<QLineEdit>(dialog, "section.name")->setText(name);
      Hand<QPushButton>(dialog, "section.ok")->click();
    });
    // Starts with a stale entry, so the comparison fails if the dialog appends to the list instead
    // of replacing it.
    QList<QString> out{"old"};
    QVERIFY(AskForSectionPlane(nullptr, "/p/bracket.json", out));
    QCOMPARE(out, args);
  }

  void PatternArguments_data() {
    QTest::addColumn<bool>("line");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("turn");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("defaults") << true << 4 << "keep" << 0 << 45.0 << "keep"
                              << QStringList{"--count", "4", "--step", "20,0,0", "--name", "bracket row"};
    QTest::newRow("a typed step, no name") << true << 7 << " 0, -15 ,0 " << 0 << 45.0 << " "
                                           << QStringList{"--count", "7", "--step", "0, -15 ,0"};
    // QSpinBox::setValue brings a figure outside its range to the nearest end, so 500 copies
    // become 200 and, in the next row, 1 copy becomes 2.
    QTest::newRow("copies kept to 200") << true << 500 << "keep" << 0 << 45.0 << ""
                                        << QStringList{"--count", "200", "--step", "20,0,0"};
    QTest::newRow("copies kept to 2") << true << 1 << "keep" << 0 << 45.0 << ""
                                      << QStringList{"--count", "2", "--step", "20,0,0"};
    // The 30 degrees are set in the box, yet neither --step-deg nor --angle may appear: turn 0 is
    // the full circle, where the number of copies alone fixes the spacing.
    QTest::newRow("a full circle takes no degrees")
        << false << 4 << "keep" << 0 << 30.0 << "keep"
        << QStringList{"--count", "4", "--axis", "0,0,1", "--about", "0,0,0", "--name", "bracket row"};
    // The turn choice decides which argument carries the degrees: index 1 gives --step-deg, the
    // angle from one copy to the next, and index 2 in the next row gives --angle, the whole
    // spread, with its sign kept.
    QTest::newRow("degrees between copies") << false << 6 << "keep" << 1 << 22.5 << ""
                                            << QStringList{"--count", "6",     "--axis",     "0,0,1",
                                                           "--about", "0,0,0", "--step-deg", "22.5"};
    QTest::newRow("spread over, negative") << false << 3 << "keep" << 2 << -90.0 << "ring"
                                           << QStringList{"--count", "3",     "--axis",  "0,0,1", "--about",
                                                          "0,0,0",   "--angle", "-90",   "--name", "ring"};
  }
  void PatternArguments() {
    QFETCH(bool, line);
    QFETCH(int, copies);
    QFETCH(QString, step);
    QFETCH(int, turn);
    QFETCH(double, degrees);
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    // The order of the steps does not follow what is enabled: the turn and the degrees are also
    // set in rows along a line, where their group is disabled, and must then leave no trace in the
    // arguments.
    WhenModal([=](QDialog* dialog) {
      Hand<QSpinBox>(dialog, "pattern.copies")->setValue(copies);
      if (!line) Hand<QRadioButton>(dialog, "pattern.about-an-axis")->click();
      if (step != "keep") Hand<QLineEdit>(dialog, "pattern.step")->setText(step);
      Hand<QComboBox>(dialog, "pattern.turn")->setCurrentIndex(turn);
      Hand<QDoubleSpinBox>(dialog, "pattern.degrees")->setValue(degrees);
      if (name != "keep") Hand<QLineEdit>(dialog, "pattern.name")->setText(name);
      Hand<QPushButton>(dialog, "pattern.ok")->click();
    });
    QList<QString> out;
    QVERIFY(AskForPatternRule(nullptr, "/p/bracket.json", out));
    QCOMPARE(out, args);
  }

  // The group of the choice not taken is disabled with a tip saying when it is used,
  // and the tip goes when it is enabled again.
  void SectionGroupsFollowTheChoice() {
    QStringList seen;
    WhenModal([&seen](QDialog* dialog) {
      const auto look = [&seen, dialog](const char* when) {
        // The groups are reached as the direct parents of a control inside them. Wrapping such a
        // control in another container would make this look at the wrong widget.
        QWidget* axisGroup = Hand<QComboBox>(dialog, "section.axis")->parentWidget();
        QWidget* pointGroup = Hand<QLineEdit>(dialog, "section.point-on-it")->parentWidget();
        // isEnabled also counts a disabled ancestor. The texts go to one arg call, which fills the
        // places in a single pass, so a percent sign in a tip would not be taken for a place.
        seen << QString("%1: axis %2 '%3', point %4 '%5'")
                    .arg(when, axisGroup->isEnabled() ? "on" : "off", axisGroup->toolTip(),
                         pointGroup->isEnabled() ? "on" : "off", pointGroup->toolTip());
      };
      look("opened");
      Hand<QRadioButton>(dialog, "section.point-and-direction")->click();
      look("point");
      Hand<QRadioButton>(dialog, "section.axis-aligned-plane")->click();
      look("axis again");
      Hand<QPushButton>(dialog, "section.cancel")->click();
    });
    // A cancelled dialog must leave the caller's list untouched, so it starts with something that
    // can be compared afterwards.
    QList<QString> args{"--plane", "x=1"};
    QVERIFY(!AskForSectionPlane(nullptr, "/p/a.step", args));
    QCOMPARE(args, (QList<QString>{"--plane", "x=1"}));
    QCOMPARE(seen, (QStringList{"opened: axis on '', point off 'used when Point and direction is chosen'",
                                "point: axis off 'used when An axis-aligned plane is chosen', point on ''",
                                "axis again: axis on '', point off 'used when Point and direction is chosen'"}));
  }

  void PatternGroupsFollowTheChoice() {
    QStringList seen;
    WhenModal([&seen](QDialog* dialog) {
      auto* degrees = Hand<QDoubleSpinBox>(dialog, "pattern.degrees");
      auto* turn = Hand<QComboBox>(dialog, "pattern.turn");
      // Three states are recorded here, since the degrees box depends on two choices: the axis
      // group must be chosen, and the turn must be one that takes degrees.
      const auto look = [&seen, dialog, degrees](const char* when) {
        QWidget* lineGroup = Hand<QLineEdit>(dialog, "pattern.step")->parentWidget();
        QWidget* axisGroup = Hand<QLineEdit>(dialog, "pattern.axis")->parentWidget();
        seen << QString("%1: line %2 '%3', axis %4 '%5', degrees %6 '%7'")
                    .arg(when, lineGroup->isEnabled() ? "on" : "off", lineGroup->toolTip(),
                         axisGroup->isEnabled() ? "on" : "off", axisGroup->toolTip(),
                         degrees->isEnabled() ? "on" : "off", degrees->toolTip());
      };
      look("opened");
      Hand<QRadioButton>(dialog, "pattern.about-an-axis")->click();
      look("axis");
      turn->setCurrentIndex(1);
      look("between");
      // Turn 2 takes degrees, so the box has no tip of its own any more. Going back to the line
      // then disables it through the group, which is why the last look expects "degrees off ''"
      // with the reason on the group alone.
      turn->setCurrentIndex(2);
      Hand<QRadioButton>(dialog, "pattern.along-a-line")->click();
      look("line, spread");
      // Closes the dialog without its Cancel button, which must count as a refusal too: false is
      // returned and the list stays as it was.
      dialog->reject();
    });
    QList<QString> args{"kept"};
    QVERIFY(!AskForPatternRule(nullptr, "/p/a.step", args));
    QCOMPARE(args, QList<QString>{"kept"});
    const QString axisTip = "used when About an axis is chosen";
    const QString lineTip = "used when Along a line is chosen";
    const QString circleTip = "a full circle takes no degrees";
    QCOMPARE(seen, (QStringList{QString("opened: line on '', axis off '%1', degrees off '%2'").arg(axisTip, circleTip),
                                QString("axis: line off '%1', axis on '', degrees off '%2'").arg(lineTip, circleTip),
                                QString("between: line off '%1', axis on '', degrees on ''").arg(lineTip),
                                QString("line, spread: line on '', axis off '%1', degrees off ''").arg(axisTip)}));
  }

  // The frame: title, verb word, the default name made from the spec's name, and no
  // hand id on the dialog itself.
  // The rows of figures read a unit typed with a figure into the millimetres the engine
  // takes; one of another kind is refused under the form and Cut or Repeat is greyed.
  void TypedUnits_data() {
    QTest::addColumn<bool>("section");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("args");  // empty: refused
    QTest::addColumn<QString>("said");
    const int mm = int(Figures::System::Millimetres);
    // One inch is 25.4 mm, and "5 mm" is already in the engine's unit, so "1 in, 0, 5 mm" is
    // handed on as "25.4,0,5", without units or blanks.
    QTest::newRow("a point in inches")
        << true << mm << "point-on-it"
        << "1 in, 0, 5 mm" << QStringList{"--at", "25.4,0,5", "--normal", "0,0,1"} << "";
    // A refusal starts with the label of the row and quotes only the figure at fault, not the
    // whole typed text.
    QTest::newRow("a point refuses a force")
        << true << mm << "point-on-it"
        << "5 N, 0, 0" << QStringList{}
        << "Point on it, mm  \"5 N\" is a force, and this box takes a length (mm, cm, m, in, ft)";
    // A direction has no unit, so even a length in mm, which the point would take, is refused
    // here.
    QTest::newRow("a direction refuses a length")
        << true << mm << "direction-it-faces"
        << "0, 0, 1 mm" << QStringList{}
        << "Direction it faces  \"1 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("a step in inches")
        << false << mm << "step"
        << "2 in, 0, 0" << QStringList{"--count", "4", "--step", "50.8,0,0"} << "";
    // A bare figure is read in the system now in force, so 1 becomes 25.4 under inches.
    QTest::newRow("a step bare in inches")
        << false << int(Figures::System::Inches) << "step"
        << "1, 0, 0" << QStringList{"--count", "4", "--step", "25.4,0,0"} << "";
    // A box nobody touched must give back its exact start, not its shown text read again. Rounded
    // to three places, 20 mm is 0.787 in, which would come back as 19.9898.
    QTest::newRow("a step left as shown in inches")
        << false << int(Figures::System::Inches) << "step"
        << "keep" << QStringList{"--count", "4", "--step", "20,0,0"} << "";
    // Two faults at once: an angle, and only two figures where a step has three. The message
    // expected is the one about the angle.
    QTest::newRow("a step refuses an angle")
        << false << mm << "step"
        << "20, 90 deg" << QStringList{}
        << "Step, mm  \"90 deg\" is an angle, and this box takes a length (mm, cm, m, in, ft)";
  }
  void TypedUnits() {
    QFETCH(bool, section);
    QFETCH(int, system);
    QFETCH(QString, hand);
    QFETCH(QString, typed);
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    const Figures::System was = Figures::Now().system;
    Figures::Now().system = Figures::System(system);
    // The system is shared by whatever reads Figures::Now(), and a failing QCOMPARE returns early,
    // so a scope guard puts it back on each way out. A plain assignment at the end would be
    // skipped by a failure and upset later tests.
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    const QString prefix = section ? "section" : "pattern";
    QString shown;
    bool greyed = false;
    // The outer locals are captured by reference so that shown and greyed can be filled in. They
    // outlive the dialog, which is answered before the call below returns.
    WhenModal([&, prefix](QDialog* dialog) {
      if (section) Hand<QRadioButton>(dialog, "section.point-and-direction")->click();
      if (typed != "keep") Hand<QLineEdit>(dialog, prefix + "." + hand)->setText(typed);
      auto* refused = Hand<QLabel>(dialog, prefix + ".refused");
      // isVisibleTo asks whether the label would show if the dialog did. A label that is hidden
      // counts as saying nothing, whatever text it still holds.
      shown = refused && refused->isVisibleTo(dialog) ? refused->text() : QString();
      auto* ok = Hand<QPushButton>(dialog, prefix + ".ok");
      greyed = !ok->isEnabled();
      // Clicking a disabled button does nothing, so pressing a greyed OK would leave the dialog
      // open and the call below waiting. Cancel is pressed then instead.
      Hand<QPushButton>(dialog, prefix + (greyed ? ".cancel" : ".ok"))->click();
    });
    QList<QString> out;
    const bool asked = section ? AskForSectionPlane(nullptr, "/p/bracket.json", out)
                               : AskForPatternRule(nullptr, "/p/bracket.json", out);
    QCOMPARE(shown, said);
    // The button must be greyed exactly when something is said under the form.
    QCOMPARE(greyed, !said.isEmpty());
    QCOMPARE(asked, !args.isEmpty());
    // The default name is checked elsewhere, so the list is cut at --name. Without a --name,
    // indexOf gives -1, and mid with a length of -1 takes the whole list.
    if (asked) QCOMPARE(out.mid(0, out.indexOf("--name")), args);
  }

  void DialogFrames_data() {
    QTest::addColumn<bool>("section");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ok");
    QTest::newRow("section") << true << "/p/bracket.json" << "Section" << "bracket cut" << "Cut";
    // Nothing of "#" can be kept in a name, so the default falls back to "part".
    QTest::newRow("section, nothing to keep") << true << "/p/#.json" << "Section" << "part cut" << "Cut";
    // The brackets are dropped and the blanks stay, so "my part (old)" becomes "my part old"
    // before " row" is added.
    QTest::newRow("pattern") << false << "/p/my part (old).json" << "Pattern" << "my part old row" << "Repeat";
    // The part taken from the file name is cut to 24 characters: 30 letters become 24, and " row"
    // makes 28 in all.
    QTest::newRow("pattern, a long name") << false << "/p/" + QString(30, 'a') + ".json" << "Pattern"
                                          << QString(24, 'a') + " row" << "Repeat";
  }
  void DialogFrames() {
    QFETCH(bool, section);
    QFETCH(QString, spec);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QString, ok);
    const QString prefix = section ? "section" : "pattern";
    // Collects what the dialog shows as plain copies, to be compared once it is closed. A QCOMPARE
    // inside the lambda would only return from the lambda and leave the dialog open.
    struct {
      QString title;
      QString name;
      QString okText;
      bool dialogHasHand = false;
    } look;
    WhenModal([&look, prefix](QDialog* dialog) {
      look.title = dialog->windowTitle();
      look.name = Hand<QLineEdit>(dialog, prefix + ".name")->text();
      look.okText = Hand<QPushButton>(dialog, prefix + ".ok")->text();
      look.dialogHasHand = !KeskTest::HandIdOf(dialog).isEmpty();
      Hand<QPushButton>(dialog, prefix + ".cancel")->click();
    });
    QList<QString> args;
    // One failing check covers both dialogs: after Cancel the call must return false, and the list
    // below must still be empty.
    QVERIFY(!(section ? AskForSectionPlane(nullptr, spec, args) : AskForPatternRule(nullptr, spec, args)));
    QCOMPARE(look.title, title);
    QCOMPARE(look.name, name);
    QCOMPARE(look.okText, ok);
    QVERIFY(!look.dialogHasHand);
    QVERIFY(args.isEmpty());
  }
};

KESK_TEST(PartActionsTest)
#include "PartActionsTest.moc"
