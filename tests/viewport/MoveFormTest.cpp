/*
 * Drives a MoveForm as a user or a caller would and compares what its boxes, lists, labels and
 * signals then show. Widgets are fetched by their hand id, so the checks do not depend on private
 * members or on the layout. The unit of length is shared state in Figures::Now(): a test that
 * wants another unit sets it before building its form, and cleanup puts a default setting back
 * afterwards. The forms are not put on screen, which is why visibility is asked with isHidden and
 * not with isVisible.
 */
#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "common/FigureBox.h"
#include "common/Figures.h"
#include "viewport/MoveForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Searches children at any depth, as findChildren does by default, and gives null when no T has
// the id. The checks for move.ok and move.cancel rest on that null.
template <class T>
T* MoveByHandId(const QWidget& form, const QString& id) {
  for (T* child : form.findChildren<T*>())
    if (KeskTest::HandIdOf(child) == id) return child;
  return nullptr;
}

// The letter completes the id, so "x" looks up move.x. A FigureBox is found here too, because
// findChildren also matches derived classes.
QDoubleSpinBox* MoveBox(const MoveForm& form, const char* letter) {
  return MoveByHandId<QDoubleSpinBox>(form, QStringLiteral("move.%1").arg(QLatin1String(letter)));
}

// Which of the three value boxes are shown, as letters.
QString MoveShownBoxes(const MoveForm& form) {
  QString out;
  // isHidden tells whether the form itself hid a box. isVisible would be false for all three,
  // since the parent form is not shown.
  for (const char* letter : {"x", "y", "z"})
    if (!MoveBox(form, letter)->isHidden()) out += QLatin1String(letter);
  return out;
}

}  // namespace

// The Move form's arrangement per type of move, its units and its signals.
class MoveFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each data row, even one that failed, so inches chosen by one row cannot leak into
  // the next test.
  void cleanup() { Figures::Now() = Figures::Setting(); }

  void eachTypeArrangesTheBoxes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("axisRow");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("points");
    QTest::addColumn<QString>("tip");
    // The systems travel as int because the column is declared int; the test casts them back to
    // Figures::System.
    const int mm = int(Figures::System::Millimetres), in = int(Figures::System::Inches),
              m = int(Figures::System::Metres);
    QTest::newRow("by distance") << "By Distance" << mm << 0 << "xyz" << false << false << " mm" << 3 << false << "";
    // The places shown follow the unit. The last place is 0.001 in millimetres, 0.00001 in inches
    // (0.000254 mm) and 0.000001 in metres (0.001 mm), so a larger unit does not show a length
    // more coarsely.
    QTest::newRow("by distance in inches") << "By Distance" << in << 0 << "xyz" << false << false << " in" << 5
                                           << false << "";
    QTest::newRow("to position in metres") << "To Position" << m << 0 << "xyz" << false << false << " m" << 6
                                           << false << "";
    // Axis index 1 is Y, which leaves the y box and the axis list on show.
    QTest::newRow("along axis Y") << "Along Axis" << mm << 1 << "y" << true << false << " mm" << 3 << false << "";
    QTest::newRow("free") << "Free" << mm << 0 << "xyz" << false << true << " mm" << 3 << false
                          << "Free: drag the handle. Choose By Distance to type.";
    QTest::newRow("point to point") << "Point to Point" << mm << 0 << "xyz" << false << true << " mm" << 3 << true
                                    << "Point to Point: the distance between the two picked points.";
    // Inches are set on purpose: an angle must keep its deg suffix and two places whatever the
    // unit of length.
    QTest::newRow("rotate in inches") << "Rotate" << in << 0 << "xyz" << false << false << " deg" << 2 << false
                                      << "";
  }

  void eachTypeArrangesTheBoxes() {
    QFETCH(QString, mode);
    QFETCH(int, system);
    QFETCH(int, axis);
    QFETCH(QString, shown);
    QFETCH(bool, axisRow);
    QFETCH(bool, readOnly);
    QFETCH(QString, suffix);
    QFETCH(int, decimals);
    QFETCH(bool, points);
    QFETCH(QString, tip);
    Figures::Now().system = Figures::System(system);
    MoveForm form;
    QString why;
    QVERIFY(form.SetModeNamed(mode, why));
    // The index can be set even while the list is hidden, so rows of other types run the same line
    // with 0.
    MoveByHandId<QComboBox>(form, "move.axis")->setCurrentIndex(axis);
    QCOMPARE(form.ModeName(), mode);
    QCOMPARE(MoveShownBoxes(form), shown);
    QCOMPARE(!MoveByHandId<QComboBox>(form, "move.axis")->isHidden(), axisRow);
    for (const char* letter : {"x", "y", "z"}) {
      QCOMPARE(MoveBox(form, letter)->isReadOnly(), readOnly);
      QCOMPARE(MoveBox(form, letter)->suffix(), suffix);
      QCOMPARE(qobject_cast<FigureBox*>(MoveBox(form, letter))->ShownPlaces(), decimals);
      QCOMPARE(MoveBox(form, letter)->toolTip(), tip);
    }
    QCOMPARE(!MoveByHandId<QLabel>(form, "move.points")->isHidden(), points);
    QCOMPARE(!MoveByHandId<QPushButton>(form, "move.pick-again")->isHidden(), points);
  }

  void aNewFormMovesByDistanceInMillimetres() {
    MoveForm form;
    QCOMPARE(form.windowTitle(), QString("Move"));
    // Index 2 counts from 0 into ModeNames, so it must stay in step with "By Distance" as the
    // third name there.
    QCOMPARE(form.ModeNow(), 2);
    QCOMPARE(form.ModeName(), QString("By Distance"));
    QCOMPARE(MoveForm::ModeNames(),
             (QStringList{"Free", "Along Axis", "By Distance", "To Position", "Point to Point", "Rotate"}));
    QCOMPARE(MoveShownBoxes(form), QString("xyz"));
    QVERIFY(MoveByHandId<QComboBox>(form, "move.axis")->isHidden());
    // A plain QDoubleSpinBox runs from 0 to 99.99 and would clamp negative or long moves, so the
    // form has to set this range itself.
    QCOMPARE(MoveBox(form, "x")->minimum(), -1000000.0);
    QCOMPARE(MoveBox(form, "x")->maximum(), 1000000.0);
    QVERIFY(MoveByHandId<QPushButton>(form, "move.ok"));
    QVERIFY(MoveByHandId<QPushButton>(form, "move.cancel"));
    QCOMPARE(MoveByHandId<QLabel>(form, "move.says")->styleSheet(), QString("color: #8a8f98;"));
  }

  void valuesAreMillimetresShownInThePreferredUnit() {
    Figures::Now().system = Figures::System::Inches;
    MoveForm form;
    // The factor turns millimetres into the unit in force, here inches: 25.4 mm times 1 / 25.4 is
    // shown as 1.00000 in.
    QCOMPARE(MoveForm::PerMm(), 1 / 25.4);
    form.ShowValues({25.4f, 50.8f, 0});
    QCOMPARE(MoveBox(form, "x")->text(), QString("1.00000 in"));
    QCOMPARE(MoveBox(form, "y")->text(), QString("2.00000 in"));
    // Values answers in millimetres again. The tolerance allows for float arithmetic on the way
    // through inches.
    QVERIFY(std::fabs(form.Values().y - 50.8f) < 1e-4f);
    // Angles are neither converted nor rounded to lengths.
    QString why;
    QVERIFY(form.SetModeNamed("Rotate", why));
    form.ShowValues({12.5f, -90, 45});
    // Inches are still in force here. A length conversion would have turned 12.5 into about 0.492.
    QCOMPARE(MoveBox(form, "x")->value(), 12.5);
    QCOMPARE(form.Values(), (Vec3{12.5f, -90, 45}));
  }

  // A figure typed with a unit of the move's kind is read, a length in a move and an
  // angle in a rotation; a bare number is in the unit shown; a unit of another kind is
  // refused on the status line and the box keeps what it held.
  void typedUnitsAreReadByKind_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("read");  // the value of X, in mm or degrees
    QTest::addColumn<QString>("says");
    const int mm = int(Figures::System::Millimetres), in = int(Figures::System::Inches);
    const QString length = "and this box takes a length (mm, cm, m, in, ft)";
    const QString angle = "and this box takes an angle (\u00B0, rad)";
    QTest::newRow("inches in a move") << "By Distance" << mm << "2 in" << 50.8 << "";
    // A bare 2 is taken as 2 in, and Values gives it back as 2 x 25.4 = 50.8 mm.
    QTest::newRow("bare number in inches") << "To Position" << in << "2" << 50.8 << "";
    // 10 mm is about 0.3937008 in. Even rounded to the five places shown it comes back as 9.99998
    // mm, inside the tolerance of the check.
    QTest::newRow("millimetres shown in inches") << "By Distance" << in << "10 mm" << 10.0 << "";
    // 0.5 rad x 180 / pi is 28.6479 degrees.
    QTest::newRow("radians in a rotation") << "Rotate" << mm << "0.5 rad" << 28.64788975654116 << "";
    // The expected 7.0 in the refused rows is the value the test puts into X before typing, which
    // shows that the refusal left the box alone.
    QTest::newRow("angle in a move") << "By Distance" << mm << "30 deg" << 7.0 << "X  \"30 deg\" is an angle, " + length;
    QTest::newRow("length in a rotation")
        << "Rotate" << in << "5 mm" << 7.0 << "X  \"5 mm\" is a length, " + angle;
    QTest::newRow("mass in a move") << "To Position" << in << "2 kg" << 7.0 << "X  \"2 kg\" is a mass, " + length;
  }
  void typedUnitsAreReadByKind() {
    QFETCH(QString, mode);
    QFETCH(int, system);
    QFETCH(QString, typed);
    QFETCH(double, read);
    QFETCH(QString, says);
    Figures::Now().system = Figures::System(system);
    MoveForm form;
    QString why;
    QVERIFY(form.SetModeNamed(mode, why));
    form.ShowValues({7, 0, 0});
    QDoubleSpinBox* x = MoveBox(form, "x");
    // Without the selection the keys would be inserted into the text already there instead of
    // replacing it.
    x->selectAll();
    QTest::keyClicks(x, typed);
    // Return ends the edit, so the typed text is read before the checks.
    QTest::keyClick(x, Qt::Key_Return);
    // The radian row also guards precision: 28.65, the angle at the two places a rotation shows,
    // would be off by 0.002 and fail.
    QVERIFY2(std::fabs(form.Values().x - read) < 1e-4, qPrintable(QString::number(form.Values().x)));
    QCOMPARE(form.Says(), says);
  }

  void signalsFollowTheUserNotTheForm() {
    MoveForm form;
    QSignalSpy edited(&form, &MoveForm::Edited);
    QSignalSpy mode(&form, &MoveForm::ModeChanged);
    QSignalSpy frame(&form, &MoveForm::FrameWanted);
    QSignalSpy pivot(&form, &MoveForm::PivotWanted);
    QSignalSpy cleared(&form, &MoveForm::PointsCleared);
    form.ShowValues({1, 2, 3});
    QCOMPARE(edited.count(), 0);
    // Three values typed together count as one edit, so a listener hears of the finished triple
    // once.
    form.TypeValues({4, 5, 6});
    QCOMPARE(edited.count(), 1);
    // Setting a box directly is heard as an edit, unlike ShowValues, which is how a caller fills
    // the form silently.
    MoveBox(form, "z")->setValue(9);
    QCOMPARE(edited.count(), 2);
    QString why;
    // Type names are matched with their case. A refused name fills why with the valid names and
    // sends no ModeChanged.
    QVERIFY(!form.SetModeNamed("rotate", why));
    QCOMPARE(why, QString("rotate is not a type of move. Use Free, Along Axis, By Distance, To Position, "
                          "Point to Point, Rotate."));
    QCOMPARE(mode.count(), 0);
    QVERIFY(form.SetModeNamed("Along Axis", why));
    QCOMPARE(mode.count(), 1);
    // Naming the type already in force succeeds but is not announced again.
    QVERIFY(form.SetModeNamed("Along Axis", why));
    QCOMPARE(mode.count(), 1);
    // The count is taken afresh so that the next check measures the axis change alone, whatever
    // the change of type sent.
    const int before = edited.count();
    MoveByHandId<QComboBox>(form, "move.axis")->setCurrentIndex(2);
    QCOMPARE(edited.count(), before + 1);
    QCOMPARE(form.AxisNow(), 2);
    QCOMPARE(MoveShownBoxes(form), QString("z"));

    // Showing a frame or pivot says nothing; an unknown one changes nothing.
    auto* frames = MoveByHandId<QComboBox>(form, "move.frame");
    form.ShowFrame("Local");
    QCOMPARE(frames->currentText(), QString("Local"));
    form.ShowFrame("Sideways");
    QCOMPARE(frames->currentText(), QString("Local"));
    form.ShowPivot("Origin");
    QCOMPARE(MoveByHandId<QComboBox>(form, "move.pivot")->currentText(), QString("Origin"));
    QCOMPARE(frame.count() + pivot.count(), 0);
    // A pick of the entry already shown is still asked for.
    emit frames->activated(1);
    QCOMPARE(frame.count(), 1);
    // The list hands over an index, and the form passes on the text of that entry: 1 becomes
    // "Local".
    QCOMPARE(frame.last().at(0).toString(), QString("Local"));
    emit MoveByHandId<QComboBox>(form, "move.pivot")->activated(2);
    QCOMPARE(pivot.last().at(0).toString(), QString("Picked Point"));
    QVERIFY(form.SetModeNamed("Point to Point", why));
    // click() works on a widget that is not on screen, as long as the button is enabled.
    MoveByHandId<QPushButton>(form, "move.pick-again")->click();
    QCOMPARE(cleared.count(), 1);
    form.ShowPoints("1, 2, 3 mm", "4, 5, 6 mm");
    QCOMPARE(MoveByHandId<QLabel>(form, "move.points")->text(), QString("From  1, 2, 3 mm\nTo  4, 5, 6 mm"));
  }

  void copyAndOkPermissions() {
    MoveForm form;
    auto* copy = MoveByHandId<QCheckBox>(form, "move.copy");
    form.SetCopy(true);
    QVERIFY(form.Copy());
    form.AllowCopy(false, "a copy of an assembly is not offered");
    // Withdrawing the permission also unticks the box, so no caller can read a copy that is not
    // allowed.
    QVERIFY(!form.Copy());
    QVERIFY(!copy->isEnabled());
    QCOMPARE(copy->toolTip(), QString("a copy of an assembly is not offered"));
    QCOMPARE(copy->property("handWhy").toString(), QString("a copy of an assembly is not offered"));
    // A tick asked for while copying is not allowed is ignored, not kept for later.
    form.SetCopy(true);
    QVERIFY(!form.Copy());
    form.AllowCopy(true, QString());
    // The reason must be gone, not merely blank: isValid is false when the property is unset.
    QVERIFY(!copy->property("handWhy").isValid());
    form.SetCopy(true);
    QVERIFY(form.Copy());

    form.AllowOk(false, "pick the second point");
    QVERIFY(!form.OkAllowed());
    auto* ok = MoveByHandId<QPushButton>(form, "move.ok");
    QCOMPARE(ok->toolTip(), QString("pick the second point"));
    QCOMPARE(ok->property("handWhy").toString(), QString("pick the second point"));
    form.AllowOk(true, QString());
    // Permission for OK follows the same pattern as for copying: the reason is on the button while
    // it is refused and cleared when it is granted.
    QVERIFY(form.OkAllowed());
    QVERIFY(!ok->property("handWhy").isValid());
    form.ShowSays("moving 2 parts");
    QCOMPARE(form.Says(), QString("moving 2 parts"));
  }
};

KESK_TEST(MoveFormTest)

#include "MoveFormTest.moc"
