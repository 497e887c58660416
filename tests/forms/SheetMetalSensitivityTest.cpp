/*
 * Drives the Sheet Metal and Sensitivity dialogs and compares the JSON spec read from their
 * controls with expected JSON text. A test gets a dialog either as a struct of its controls from a
 * Build function, or as a bare QDialog from SpecDialogForShot whose controls are looked up by hand
 * id. It then types into the controls and has SheetMetalSpecFrom or SensitivitySpecFrom turn them
 * into a spec in millimetres, newtons and megapascals. The unit system is shared global state in
 * Figures::Now(), so a test that sets it does so before building the dialog and puts it back
 * through a scope guard. One more test runs the modal Ask functions, answering the dialog from a
 * callback queued beforehand.
 */
#include "FormsTestKit.h"
#include "KeskTest.h"

#include "common/Figures.h"
#include "forms/SpecActions.h"
#include "forms/SpecActionsKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>

#include <memory>

using FormsTestKit::Compact;
using FormsTestKit::Hand;
using FormsTestKit::Json;
using FormsTestKit::WhenModal;

namespace {

// The spec an untouched Sheet Metal dialog must give, in either unit system. AskedWhileModal
// reuses it with the name replaced, so a changed starting figure in the dialog has to be changed
// here too. Three legs go with two bends, one between each pair of neighbours.
const char* const kSpecPartsSheetMetal =
    R"({"name": "strip", "thicknessMm": 2, "widthMm": 40, "bendRadiusMm": 3, "legsMm": [30, 40, 30],
        "bends": [{"angleDeg": 90, "direction": "up"}, {"angleDeg": 90, "direction": "up"}]})";

// The spec an untouched Sensitivity dialog gives when the part's bounds are unknown, which is why
// both planes sit at the origin. The "of" member matches only when a test passes a path ending in
// bracket.json. It has ten top-level members, the count SensitivitySpecFromTheControls checks.
const char* const kSpecPartsSensitivity =
    R"({"name": "bracket sensitivity", "of": "bracket.json", "objective": "compliance",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3, "densityKgM3": 7850},
        "restraint": {"atMm": [0, 0, 0], "normal": [1, 0, 0]},
        "load": {"atMm": [0, 0, 0], "normal": [1, 0, 0], "forceN": [0, 0, -100]},
        "meshSizeMm": 4, "elementOrder": 2, "filterRadiusMm": 8, "trialStepMm": 0.1})";

// Makes bounds already marked as known. A test of unknown bounds either uses a default
// SpecPartBounds or clears the flag afterwards, as SensitivityPlanesFollowTheBounds does.
SpecPartBounds SpecPartsBounds(std::array<double, 3> low, std::array<double, 3> high) {
  SpecPartBounds bounds;
  bounds.known = true;
  bounds.minimum = low;
  bounds.maximum = high;
  return bounds;
}

// The controls of a Sensitivity dialog, found again by their hand ids.
SensitivityDialogParts SensitivityParts(QDialog* dialog) {
  // SpecDialogForShot hands back a bare dialog, while SensitivitySpecFrom needs the struct of
  // controls, so TypedUnits rebuilds that struct here. An id renamed in the dialog has to be
  // renamed in this list as well.
  SensitivityDialogParts parts;
  parts.dialog = dialog;
  parts.name = Hand<QLineEdit>(dialog, "sensitivity.name");
  parts.objective = Hand<QComboBox>(dialog, "sensitivity.objective");
  parts.youngs = Hand<QDoubleSpinBox>(dialog, "sensitivity.youngs");
  parts.poisson = Hand<QDoubleSpinBox>(dialog, "sensitivity.poisson");
  parts.density = Hand<QDoubleSpinBox>(dialog, "sensitivity.density");
  parts.heldPlane = Hand<QLineEdit>(dialog, "sensitivity.held-plane");
  parts.heldPlaneNormal = Hand<QLineEdit>(dialog, "sensitivity.held-plane-normal");
  parts.loadPlane = Hand<QLineEdit>(dialog, "sensitivity.load-plane");
  parts.loadPlaneNormal = Hand<QLineEdit>(dialog, "sensitivity.load-plane-normal");
  parts.force = Hand<QLineEdit>(dialog, "sensitivity.force");
  parts.meshSize = Hand<QDoubleSpinBox>(dialog, "sensitivity.mesh-size");
  parts.elementOrder = Hand<QComboBox>(dialog, "sensitivity.element-order");
  parts.filterRadius = Hand<QDoubleSpinBox>(dialog, "sensitivity.filter-radius");
  parts.trialStep = Hand<QDoubleSpinBox>(dialog, "sensitivity.trial-step");
  return parts;
}

// The last DialogNote of the dialog: the Sensitivity dialog's note under its form.
QString SpecPartsLowerNote(QDialog* dialog) {
  QString note;
  // Each match overwrites the one before, so the last label with this style wins. The style sheet
  // text must match exactly: if the dialog's notes are restyled, nothing matches and the result is
  // an empty string.
  for (QLabel* label : dialog->findChildren<QLabel*>())
    if (label->styleSheet() == QLatin1String("color: #c8c8c8;")) note = label->text();
  return note;
}

// The member of a spec at a path ("load/forceN"), as compact JSON in brackets.
QString SpecPartsMember(const QJsonObject& spec, const QString& path) {
  QJsonValue value = spec;
  // Walks down one object per path piece. A missing key gives an undefined value, whose toObject()
  // is empty, so a wrong path runs through without a crash and shows up as a mismatch in the
  // caller's comparison.
  for (const QString& key : path.split('/')) value = value.toObject().value(key);
  // A JSON document holds an array or an object, not a bare number, so the value is wrapped in an
  // array first. A number therefore reads "[2]" and a list gets double brackets, "[[0,0,-100]]".
  return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

}  // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one named the same plus
// _data, running it once per row of that table. Dialogs are built with no parent, so a test holds
// its dialog in a unique_ptr, which also frees it when a failed check returns early.
class SheetMetalSensitivityTest : public QObject {
  Q_OBJECT

 private slots:
  // The untouched dialogs by kind word, and the words that name none.
  void ShotSpecs_data() {
    QTest::addColumn<QString>("kind");
    // Whether the dialog is given the block from (-10,-5,0) to (90,5,20) or bounds left unknown.
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("spec");  // the whole spec, or for "sheet" the members checked
    QTest::newRow("sheet metal") << "sheetmetal" << false << Compact(Json(kSpecPartsSheetMetal));
    QTest::newRow("sensitivity, bounds unknown") << "sensitivity" << false << Compact(Json(kSpecPartsSensitivity));
    QJsonObject known = Json(kSpecPartsSensitivity);
    // With known bounds the held plane goes through the low corner of the box, (-10,-5,0).
    known["restraint"] = QJsonObject{{"atMm", QJsonArray{-10, -5, 0}}, {"normal", QJsonArray{1, 0, 0}}};
    // The load plane takes the high X but keeps the low Y and Z, so it reads (90,-5,0) and not the
    // high corner (90,5,20).
    known["load"] = QJsonObject{
        {"atMm", QJsonArray{90, -5, 0}}, {"normal", QJsonArray{1, 0, 0}}, {"forceN", QJsonArray{0, 0, -100}}};
    QTest::newRow("sensitivity, bounds known") << "sensitivity" << true << Compact(known);
    QTest::newRow("drawing sheet") << "sheet" << false
                                   << Compact(Json(R"({"name": "bracket drawing", "of": "bracket.json", "sheet": "A3"})"));
    // Kind words are matched exactly, so a difference in case or an extra letter names no dialog.
    // "{}" in the spec column stands for that outcome.
    QTest::newRow("another case") << "SheetMetal" << false << "{}";
    QTest::newRow("another word") << "sheets" << false << "{}";
    // Known bounds are passed here to show that they do not bring up a dialog without a kind word.
    QTest::newRow("no word") << "" << true << "{}";
  }
  void ShotSpecs() {
    QFETCH(QString, kind);
    QFETCH(bool, known);
    QFETCH(QString, spec);
    const SpecPartBounds bounds =
        known ? SpecPartsBounds({-10, -5, 0}, {90, 5, 20}) : SpecPartBounds();
    // The spec and the dialog come from two separate calls with the same arguments. The test
    // checks both, so the two functions have to agree on which words they know.
    QJsonObject read = SpecFromDialogForShot(kind, "/p/parts/bracket.json", bounds);
    if (kind == "sheet") {
      // Built with no edges: no dimension.
      QVERIFY(read.value("dimensions").toArray().isEmpty());
      // keys() returns a list of its own, so removing members from the object during the loop does
      // not disturb the iteration. What is left is the three members the "sheet" row names; the
      // drawing dialog's other defaults are not pinned here.
      for (const QString& key : read.keys())
        if (key != "name" && key != "of" && key != "sheet") read.remove(key);
    }
    QCOMPARE(Compact(read), spec);
    std::unique_ptr<QDialog> dialog(SpecDialogForShot(nullptr, kind, "/p/parts/bracket.json", bounds));
    // Works in both directions: an unknown word must give a null dialog, and a known one must give
    // a dialog.
    QCOMPARE(dialog == nullptr, spec == "{}");
    // The dialog is handed over built but not shown; showing it is left to the caller, as
    // TypedUnits does.
    if (dialog) QVERIFY(!dialog->isVisible());
  }

  // The K-factor is named only while its box is checked, and says when it is used.
  void KFactorFollowsItsCheckBox() {
    // The struct holds plain pointers into the dialog. With no parent given, the unique_ptr on the
    // next line is what deletes the dialog and its controls.
    const SheetMetalDialogParts parts = BuildSheetMetalDialog(nullptr);
    const std::unique_ptr<QDialog> owner(parts.dialog);
    QVERIFY(!parts.kFactor->isEnabled());
    QCOMPARE(parts.kFactor->toolTip(), QString("used when Name the k-factor is on"));
    // While the box is unchecked the member is absent altogether, not written as 0 or as the
    // default.
    QVERIFY(!SheetMetalSpecFrom(parts).contains("kFactor"));
    Hand<QCheckBox>(parts.dialog, "sheet-metal.name-the-k-factor")->click();
    QVERIFY(parts.kFactor->isEnabled());
    QCOMPARE(parts.kFactor->toolTip(), QString());
    // 0.44 is the figure the spin box starts with; checking the box is enough to bring it into the
    // spec.
    QCOMPARE(SheetMetalSpecFrom(parts).value("kFactor").toDouble(), 0.44);
    parts.kFactor->setValue(0.375);
    QCOMPARE(SheetMetalSpecFrom(parts).value("kFactor").toDouble(), 0.375);
    // Unchecks the same box that was found by its hand id above. The spin box was set to 0.375, so
    // this also shows that a changed figure is left out of the spec once the box is off.
    parts.nameTheKFactor->click();
    QVERIFY(!parts.kFactor->isEnabled());
    QCOMPARE(parts.kFactor->toolTip(), QString("used when Name the k-factor is on"));
    QVERIFY(!SheetMetalSpecFrom(parts).contains("kFactor"));
    // The unit belongs in the row's caption, so a suffix inside a spin box would state it twice.
    for (QDoubleSpinBox* spin : parts.dialog->findChildren<QDoubleSpinBox*>()) QCOMPARE(spin->suffix(), QString());
  }

  // The comma lists keep the order typed, skip empty pieces and read a word as 0,
  // whatever the person's locale; every bend takes the one direction.
  void SheetMetalLists_data() {
    QTest::addColumn<QString>("legs");
    QTest::addColumn<QString>("angles");
    // The index in the bend direction combo box: 0 is up, 1 is down.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("read");  // legsMm, then the bends and the name
    // The empty piece leaves no gap: "30,,40" gives two legs, [30,40], and not [30,0,40].
    QTest::newRow("an empty piece skipped") << "30,,40" << "90" << 0 << "strip" << R"([30,40] [[90,"up"]] strip)";
    // A word still counts as a piece, so "30, x" gives [30,0]. In the angles, spaces are trimmed,
    // the minus sign is kept and the blank pieces at the end add no bends.
    QTest::newRow("a word reads as 0") << "30, x" << " 45 , -90 ,, " << 0 << "strip"
                                       << R"([30,0] [[45,"up"],[-90,"up"]] strip)";
    // A piece holding nothing but spaces counts as empty, so " , " gives no bends at all.
    QTest::newRow("empty lists") << "" << " , " << 0 << "strip" << "[] [] strip";
    // The 20.5 is what makes the German locale matter, since a comma is the decimal sign there.
    // The row also shows the name being trimmed, "  tray " becoming "tray".
    QTest::newRow("down on every bend") << "10, 20.5, 10, 5" << "90, 45, 135" << 1 << "  tray "
                                        << R"([10,20.5,10,5] [[90,"down"],[45,"down"],[135,"down"]] tray)";
    // A name of spaces is trimmed to an empty string and still written. The expected text
    // therefore ends in the space that comes before the name.
    QTest::newRow("a blank name is written") << "30" << "" << 0 << "   " << "[30] [] ";
  }
  void SheetMetalLists() {
    QFETCH(QString, legs);
    QFETCH(QString, angles);
    QFETCH(int, direction);
    QFETCH(QString, name);
    QFETCH(QString, read);
    // A default-constructed QLocale takes the default in force at that moment, so this keeps the
    // old one to put back.
    const QLocale was;
    // Set before the dialog is built, so that building it, filling it and reading it all happen
    // under a locale that writes 20.5 as 20,5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const SheetMetalDialogParts parts = BuildSheetMetalDialog(nullptr);
    const std::unique_ptr<QDialog> owner(parts.dialog);
    parts.legs->setText(legs);
    parts.bendAngles->setText(angles);
    Hand<QComboBox>(parts.dialog, "sheet-metal.bend-direction")->setCurrentIndex(direction);
    parts.name->setText(name);
    const QJsonObject spec = SheetMetalSpecFrom(parts);
    // Put back before the first comparison, because a failed QCOMPARE returns from the function at
    // once and would leave German in force for the tests that follow.
    QLocale::setDefault(was);
    QStringList bends;
    // Writes each bend as [angle,"direction"], so a row can state legs, bends and name on one
    // line. QString::arg formats a number for %1 without the locale, so the text has a decimal
    // point.
    for (const QJsonValue& bend : spec.value("bends").toArray())
      bends << QString("[%1,\"%2\"]")
                   .arg(bend.toObject().value("angleDeg").toDouble())
                   .arg(bend.toObject().value("direction").toString());
    const QString said =
        QString::fromUtf8(QJsonDocument(spec.value("legsMm").toArray()).toJson(QJsonDocument::Compact)) + " [" +
        bends.join(',') + "] " + spec.value("name").toString();
    QCOMPARE(said, read);
    // toString() gives an empty string for a missing member too, so the comparison above cannot
    // tell a blank name from none. This check can.
    QVERIFY(spec.value("name").isString());
  }

  // The default planes at the two ends of the bounds along X, in six digits, a bound the
  // measuring's rounding left off zero read 0; the spec holds the bounds themselves.
  void SensitivityPlanesFollowTheBounds_data() {
    QTest::addColumn<bool>("known");
    QTest::addColumn<QList<double>>("box");  // low x, y, z, high x, y, z
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("note");
    // The held plane shows the low corner, and the load plane shows the high X with the low Y and
    // Z. The note names just the X of each.
    QTest::newRow("a box about the origin") << true << QList<double>{-10, -5, 0, 90, 5, 20} << "-10,-5,0" << "90,-5,0"
                                            << "Default planes: X = -10 mm and X = 90 mm. Mass needs a density.";
    // 12.3456789 is shown as 12.3457. The -1e-7 is small but still shown as it is, whereas the
    // last row's figures, 1e-20 and below, are shown as 0: the cut-off for rounding lies somewhere
    // between the two.
    QTest::newRow("six digits") << true << QList<double>{12.3456789, 0.5, -1e-7, 100, 2, 3}
                                << "12.3457,0.5,-1e-07" << "100,0.5,-1e-07"
                                << "Default planes: X = 12.3457 mm and X = 100 mm. Mass needs a density.";
    // The box holds real figures here, so the row fails if the dialog uses the bounds without
    // looking at the known flag.
    QTest::newRow("unknown") << false << QList<double>{1, 2, 3, 4, 5, 6} << "0,0,0" << "0,0,0"
                             << "Default planes at the origin. Mass needs a density.";
    // A block whose low faces the measuring left a rounding off zero.
    QTest::newRow("zero up to rounding") << true << QList<double>{-6.6791e-32, -5.96856e-32, 1e-20, 60, 40, 20}
                                         << "0,0,0" << "60,0,0"
                                         << "Default planes: X = 0 mm and X = 60 mm. Mass needs a density.";
  }
  void SensitivityPlanesFollowTheBounds() {
    QFETCH(bool, known);
    QFETCH(QList<double>, box);
    QFETCH(QString, held);
    QFETCH(QString, load);
    QFETCH(QString, note);
    SpecPartBounds bounds = SpecPartsBounds({box[0], box[1], box[2]}, {box[3], box[4], box[5]});
    // SpecPartsBounds always sets the flag, so the row's own value has to be written after it.
    bounds.known = known;
    const SensitivityDialogParts parts = BuildSensitivityDialog(nullptr, "/p/bracket.json", bounds);
    const std::unique_ptr<QDialog> owner(parts.dialog);
    QCOMPARE(Hand<QLineEdit>(parts.dialog, "sensitivity.held-plane")->text(), held);
    QCOMPARE(Hand<QLineEdit>(parts.dialog, "sensitivity.load-plane")->text(), load);
    QCOMPARE(SpecPartsLowerNote(parts.dialog), note);
    // Both normals point along +X whatever the bounds, since the two planes are the ends of the
    // part along X.
    QCOMPARE(parts.heldPlaneNormal->text(), QString("1,0,0"));
    QCOMPARE(parts.loadPlaneNormal->text(), QString("1,0,0"));
    // The engine gets the bounds themselves, not the figures shown for them.
    const QJsonObject spec = SensitivitySpecFrom(parts, "/p/bracket.json");
    const QList<double> heldAt = known ? QList<double>{box[0], box[1], box[2]} : QList<double>{0, 0, 0};
    // Built from box[3], box[1] and box[2]: high X, low Y, low Z.
    const QList<double> loadAt = known ? QList<double>{box[3], box[1], box[2]} : QList<double>{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      // QCOMPARE on two doubles allows a small relative difference. Seventeen significant digits
      // are enough to tell any two different doubles apart, so comparing the texts demands the
      // exact bound: 12.3456789 and not 12.3457, -6.6791e-32 and not 0.
      QCOMPARE(QString::number(spec.value("restraint").toObject().value("atMm").toArray().at(k).toDouble(), 'g', 17),
               QString::number(heldAt[k], 'g', 17));
      QCOMPARE(QString::number(spec.value("load").toObject().value("atMm").toArray().at(k).toDouble(), 'g', 17),
               QString::number(loadAt[k], 'g', 17));
    }
  }

  // The force read as three numbers; density 0 leaves the density out; the element
  // order is a whole number, not a text; "of" is the part's file name alone.
  void SensitivitySpecFromTheControls_data() {
    QTest::addColumn<QString>("force");
    QTest::addColumn<double>("density");
    // The text of the entry to choose in the element order combo box, not its index.
    QTest::addColumn<QString>("order");
    // QJsonObject keeps its keys sorted, so the material reads density, ratio, modulus whatever
    // the order in which they were written.
    QTest::addColumn<QString>("members");  // forceN and material as compact JSON
    // Components not typed are 0, so "5" is a force of 5 N along X.
    QTest::newRow("one number") << "5" << 7850.0 << "1"
                                << R"([5,0,0] {"densityKgM3":7850,"poissonsRatio":0.3,"youngsModulusMPa":210000})";
    // Density 0 removes the densityKgM3 key instead of writing a 0.
    QTest::newRow("a fourth ignored, no density") << "1,2,3,4" << 0.0 << "2"
                                                  << R"([1,2,3] {"poissonsRatio":0.3,"youngsModulusMPa":210000})";
    // An empty piece keeps its place here: "1,,3" gives [1,0,3]. The sheet metal lists drop it,
    // because there a piece is one more leg or bend, while here its position says which axis it
    // is.
    QTest::newRow("an empty piece") << "1,,3" << 2700.5 << "1"
                                    << R"([1,0,3] {"densityKgM3":2700.5,"poissonsRatio":0.3,"youngsModulusMPa":210000})";
    QTest::newRow("a word") << "1,down,-3.5" << 7850.0 << "2"
                            << R"([1,0,-3.5] {"densityKgM3":7850,"poissonsRatio":0.3,"youngsModulusMPa":210000})";
  }
  void SensitivitySpecFromTheControls() {
    QFETCH(QString, force);
    QFETCH(double, density);
    QFETCH(QString, order);
    QFETCH(QString, members);
    const SensitivityDialogParts parts = BuildSensitivityDialog(nullptr, "/p/parts/bracket.json", SpecPartBounds());
    const std::unique_ptr<QDialog> owner(parts.dialog);
    parts.force->setText(force);
    parts.density->setValue(density);
    parts.elementOrder->setCurrentText(order);
    const QJsonObject spec = SensitivitySpecFrom(parts, "/p/parts/bracket.json");
    const QJsonArray forceN = spec.value("load").toObject().value("forceN").toArray();
    QCOMPARE(QString::fromUtf8(QJsonDocument(forceN).toJson(QJsonDocument::Compact)) + " " +
                 Compact(spec.value("material").toObject()),
             members);
    // toInt() on a JSON string gives 0 and does not convert it, so a text "2" would fail below as
    // well; this check makes the cause plain.
    QVERIFY(spec.value("elementOrder").isDouble());
    QCOMPARE(spec.value("elementOrder").toInt(), order.toInt());
    QCOMPARE(spec.value("of").toString(), QString("bracket.json"));
    // The density sits inside "material", so leaving it out does not change this count.
    QCOMPARE(spec.size(), 10);
    for (QDoubleSpinBox* spin : parts.dialog->findChildren<QDoubleSpinBox*>()) QCOMPARE(spin->suffix(), QString());
  }

  // Every box and row of the two dialogs reads a figure typed with its unit: one of its
  // kind converted, a bare number in the unit the caption shows, one of another kind
  // refused with the sentence under the form, the figure as it was, and Fold or Solve
  // greyed while a row holds it.
  void TypedUnits_data() {
    QTest::addColumn<QString>("kind");
    // A Figures::System value carried as an int and cast back in the test.
    QTest::addColumn<int>("system");
    // The hand id without its dialog prefix; the test puts "sheet-metal." or "sensitivity." in
    // front.
    QTest::addColumn<QString>("hand");
    QTest::addColumn<QString>("typed");
    // A path for SpecPartsMember, which is why the next column's values carry an extra pair of
    // brackets.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("read");
    // The whole sentence expected under the form. Empty means the figure is accepted, and the test
    // decides from that whether the OK button should be enabled.
    QTest::addColumn<QString>("said");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    // The tail shared by the length refusals. It lists the same units in the same order whether
    // the dialog shows millimetres or inches.
    const QString length = "this box takes a length (mm, cm, m, in, ft)";
    const QString angle = "this box takes an angle (\u00B0, rad)";
    // 2 in is 2 x 25.4 = 50.8 mm, the bare 40 and 30 are millimetres, and the empty piece is
    // dropped, leaving three legs.
    QTest::newRow("legs in inches") << "sheetmetal" << mm << "legs"
                                    << "2 in, 40,, 30"
                                    << "legsMm"
                                    << "[[50.8,40,30]]"
                                    << "";
    // In a row of figures a refused piece reads as 0 and its neighbours are kept. The sentence
    // quotes that piece alone, not the whole row.
    QTest::newRow("legs refuse an angle") << "sheetmetal" << mm << "legs"
                                          << "30, 90 deg"
                                          << "legsMm"
                                          << "[[30,0]]"
                                          << "Legs, mm  \"90 deg\" is an angle, and " + length;
    QTest::newRow("legs refuse a force") << "sheetmetal" << mm << "legs"
                                         << "5 N"
                                         << "legsMm"
                                         << "[[0]]"
                                         << "Legs, mm  \"5 N\" is a force, and " + length;
    QTest::newRow("angles in degrees")
        << "sheetmetal" << mm << "bend-angles"
        << "45 deg, 90\u00B0"
        << "bends"
        << R"([[{"angleDeg":45,"direction":"up"},{"angleDeg":90,"direction":"up"}]])"
        << "";
    QTest::newRow("angles refuse a length") << "sheetmetal" << mm << "bend-angles"
                                            << "2 in"
                                            << "bends"
                                            << R"([[{"angleDeg":0,"direction":"up"}]])"
                                            << "Bend angles, deg  \"2 in\" is a length, and " + angle;
    QTest::newRow("angles refuse a force")
        << "sheetmetal" << mm << "bend-angles"
        << "90, 5 N"
        << "bends"
        << R"([[{"angleDeg":90,"direction":"up"},{"angleDeg":0,"direction":"up"}]])"
        << "Bend angles, deg  \"5 N\" is a force, and " + angle;
    // 0.25 x 25.4 = 6.35 mm.
    QTest::newRow("thickness in inches") << "sheetmetal" << mm << "thickness"
                                         << "0.25 in"
                                         << "thicknessMm"
                                         << "[6.35]"
                                         << "";
    // A spin box differs from a row: on a refusal it goes back to the figure it had, here the
    // starting 2, and not to 0.
    QTest::newRow("thickness refuses an angle") << "sheetmetal" << mm << "thickness"
                                                << "90 deg"
                                                << "thicknessMm"
                                                << "[2]"
                                                << "Thickness, mm  \"90 deg\" is an angle, and " + length;
    QTest::newRow("width refuses a force") << "sheetmetal" << mm << "width"
                                           << "5 N"
                                           << "widthMm"
                                           << "[40]"
                                           << "Width, mm  \"5 N\" is a force, and " + length;
    QTest::newRow("bend radius in centimetres") << "sheetmetal" << mm << "bend-radius"
                                                << "0.5 cm"
                                                << "bendRadiusMm"
                                                << "[5]"
                                                << "";
    // With inches shown, the bare 1 means 1 in, or 25.4 mm, while a typed unit overrides the
    // caption's: 2 in is 50.8 and 50 mm stays 50. The spec is in millimetres either way.
    QTest::newRow("legs bare in inches") << "sheetmetal" << in << "legs"
                                         << "1, 2 in, 50 mm"
                                         << "legsMm"
                                         << "[[25.4,50.8,50]]"
                                         << "";
    QTest::newRow("thickness bare in inches") << "sheetmetal" << in << "thickness"
                                              << "0.5"
                                              << "thicknessMm"
                                              << "[12.7]"
                                              << "";
    // The caption inside the sentence follows the unit system, "Legs, in" in place of "Legs, mm".
    QTest::newRow("legs refuse an angle in inches") << "sheetmetal" << in << "legs"
                                                    << "90 deg"
                                                    << "legsMm"
                                                    << "[[0]]"
                                                    << "Legs, in  \"90 deg\" is an angle, and " + length;
    // 200 GPa is 200 x 1000 = 200000 MPa.
    QTest::newRow("modulus in gigapascals") << "sensitivity" << mm << "youngs"
                                            << "200 GPa"
                                            << "material/youngsModulusMPa"
                                            << "[200000]"
                                            << "";
    QTest::newRow("modulus refuses a length")
        << "sensitivity" << mm << "youngs"
        << "2 in"
        << "material/youngsModulusMPa"
        << "[210000]"
        << "Young's modulus, MPa  \"2 in\" is a length, and this box takes a "
           "stress or pressure (MPa, kPa, Pa, GPa, psi, ksi, bar)";
    // A plain number has no unit in its caption, and the sentence names the unit typed, "is in N",
    // where the boxes with a unit name the kind, "is a force".
    QTest::newRow("ratio refuses a unit")
        << "sensitivity" << mm << "poisson"
        << "0.25 N"
        << "material/poissonsRatio"
        << "[0.3]"
        << "Poisson's ratio  \"0.25 N\" is in N, and this box takes a plain number";
    // 1 g/cm3 is 1000 kg/m3, so 7.85 becomes 7850.
    QTest::newRow("density in grams") << "sensitivity" << mm << "density"
                                      << "7.85 g/cm3"
                                      << "material/densityKgM3"
                                      << "[7850]"
                                      << "";
    // 1 in becomes 25.4 mm, and the third coordinate, not typed, is 0.
    QTest::newRow("held plane in inches") << "sensitivity" << mm << "held-plane"
                                          << "1 in, 0"
                                          << "restraint/atMm"
                                          << "[[25.4,0,0]]"
                                          << "";
    QTest::newRow("held plane refuses a force")
        << "sensitivity" << mm << "held-plane"
        << "5 N,0,0"
        << "restraint/atMm"
        << "[[0,0,0]]"
        << "Fixed Support plane, mm  \"5 N\" is a force, and " + length;
    // A refused component of the normal reads as 0 like any refused piece, which here leaves
    // [0,0,0]. The greyed Solve button is what keeps such a normal from being used.
    QTest::newRow("normal refuses a unit")
        << "sensitivity" << mm << "load-plane-normal"
        << "1 mm,0,0"
        << "load/normal"
        << "[[0,0,0]]"
        << "Load plane normal  \"1 mm\" is in mm, and this box takes a plain number";
    // The sign is kept through the conversion: -2 kN is -2000 N.
    QTest::newRow("force in kilonewtons") << "sensitivity" << mm << "force"
                                          << "0,0,-2 kN"
                                          << "load/forceN"
                                          << "[[0,0,-2000]]"
                                          << "";
    QTest::newRow("force refuses an angle")
        << "sensitivity" << mm << "force"
        << "90 deg"
        << "load/forceN"
        << "[[0,0,0]]"
        << "Force, N  \"90 deg\" is an angle, and this box takes a force (N, kN, lbf)";
    QTest::newRow("mesh size in inches") << "sensitivity" << mm << "mesh-size"
                                         << "0.25 in"
                                         << "meshSizeMm"
                                         << "[6.35]"
                                         << "";
    QTest::newRow("trial step refuses a force") << "sensitivity" << mm << "trial-step"
                                                << "5 N"
                                                << "trialStepMm"
                                                << "[0.1]"
                                                << "Trial step, mm  \"5 N\" is a force, and " + length;
    // A figure of the right kind can still be refused for its range. 0 lies below the smallest
    // step, 0.0001 mm, so the box keeps its starting 0.1 and the sentence gives the limits.
    QTest::newRow("trial step refuses zero") << "sensitivity" << mm << "trial-step"
                                             << "0"
                                             << "trialStepMm"
                                             << "[0.1]"
                                             << "Trial step, mm  \"0\" is outside what this box takes, 0.0001 mm to "
                                                "100 mm";
  }
  void TypedUnits() {
    QFETCH(QString, kind);
    QFETCH(int, system);
    QFETCH(QString, hand);
    QFETCH(QString, typed);
    QFETCH(QString, member);
    QFETCH(QString, read);
    QFETCH(QString, said);
    const Figures::System was = Figures::Now().system;
    // Has to come before the dialog is built, since its captions and starting figures are written
    // in the system in force at that time.
    Figures::Now().system = Figures::System(system);
    // Runs on every way out, including the early return of a failed check. It is declared before
    // the dialog, and locals are destroyed in reverse order, so the dialog is gone before the
    // system changes back.
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    // The kind word has no hyphen but the hand ids do.
    const QString prefix = kind == "sheetmetal" ? "sheet-metal" : "sensitivity";
    const QString part = "/p/bracket.json";
    std::unique_ptr<QDialog> dialog(SpecDialogForShot(nullptr, kind, part, SpecPartBounds()));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The same id is looked up as both types. The control is one or the other, so one of these two
    // comes back null and the test branches on which.
    auto* box = Hand<QDoubleSpinBox>(dialog.get(), prefix + "." + hand);
    auto* row = Hand<QLineEdit>(dialog.get(), prefix + "." + hand);
    if (box) {
      box->setFocus();
      // Selecting the starting figure makes the typed text replace it instead of being inserted
      // into it.
      box->selectAll();
      QTest::keyClicks(box, typed);
      // Return commits the figure and, if the box accepts it, also accepts the dialog. That is why
      // the visibility check further down expects a closed dialog for an accepted box.
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      QVERIFY(row);
      // A row gets its text set with no Return pressed, so the dialog stays open whether or not
      // the text is refused.
      row->setText(typed);
    }
    // SheetMetalDialogParts is filled by position, in the order its fields are declared. Several
    // neighbours share a type, so swapping two fields such as thickness and width would still
    // compile and read the wrong box. The dialog may already have closed by now, but the
    // unique_ptr keeps its controls alive to be read.
    const QJsonObject spec = kind == "sheetmetal"
                                 ? SheetMetalSpecFrom(SheetMetalDialogParts{
                                       dialog.get(), Hand<QLineEdit>(dialog.get(), "sheet-metal.name"),
                                       Hand<QDoubleSpinBox>(dialog.get(), "sheet-metal.thickness"),
                                       Hand<QDoubleSpinBox>(dialog.get(), "sheet-metal.width"),
                                       Hand<QDoubleSpinBox>(dialog.get(), "sheet-metal.bend-radius"),
                                       Hand<QCheckBox>(dialog.get(), "sheet-metal.name-the-k-factor"),
                                       Hand<QDoubleSpinBox>(dialog.get(), "sheet-metal.k-factor"),
                                       Hand<QLineEdit>(dialog.get(), "sheet-metal.legs"),
                                       Hand<QLineEdit>(dialog.get(), "sheet-metal.bend-angles"),
                                       Hand<QComboBox>(dialog.get(), "sheet-metal.bend-direction")})
                                 : SensitivitySpecFrom(SensitivityParts(dialog.get()), part);
    QCOMPARE(SpecPartsMember(spec, member), read);
    // Return on a refused figure leaves the dialog up, for the person to mend it.
    QCOMPARE(dialog->isVisible(), !box || !said.isEmpty());
    auto* refused = Hand<QLabel>(dialog.get(), prefix + ".refused");
    QVERIFY2(refused, "no sentence under the form");
    // After an accepted figure the dialog is hidden, and isVisible() would then be false for any
    // label in it. isVisibleTo(dialog) asks whether the label would show if the dialog did, so a
    // sentence left behind by mistake is still caught.
    QCOMPARE(refused->isVisibleTo(dialog.get()) ? refused->text() : QString(), said);
    // A figure refused is not one the person gave: Solve waits until they type again.
    QPushButton* ok = Hand<QPushButton>(dialog.get(), prefix + ".ok");
    QCOMPARE(ok->isEnabled(), said.isEmpty());
    // What follows concerns a refused box alone: an accepted one has closed the dialog, and rows
    // are not typed into again.
    if (!box || said.isEmpty()) return;
    // The disabled button gives the same sentence as its tooltip, so the reason can be read from
    // the button too.
    QCOMPARE(ok->toolTip(), said);
    box->setFocus();
    box->selectAll();
    // 0.2 is a plain number within the range of each box refused in the table. No Return is
    // pressed, so the button has to come back while the person is still typing.
    QTest::keyClicks(box, "0.2");
    QVERIFY(ok->isEnabled());
  }

  // Solve pressed straight from a box holding a figure it refuses leaves the dialog up
  // with the sentence: the figure the box went back to is not one the person gave.
  void SolveFromARefusedBoxDoesNotRun() {
    std::unique_ptr<QDialog> dialog(SpecDialogForShot(nullptr, "sensitivity", "/p/bracket.json", SpecPartBounds()));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* box = Hand<QDoubleSpinBox>(dialog.get(), "sensitivity.trial-step");
    QVERIFY(box);
    box->setFocus();
    box->selectAll();
    // No Return is pressed, so the box has not yet been made to commit this 0 when Solve is
    // clicked.
    QTest::keyClicks(box, "0");
    QTest::mouseClick(Hand<QPushButton>(dialog.get(), "sensitivity.ok"), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    // A QDialog that was never finished also reports Rejected, so together with the visibility
    // check this says the dialog was not accepted and is still waiting.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(Hand<QLabel>(dialog.get(), "sensitivity.refused")->text(),
             QString("Trial step, mm  \"0\" is outside what this box takes, 0.0001 mm to 100 mm"));
  }

  // In inches the captions and the starting figures read in inches, and a start left
  // alone reaches the spec as the millimetres it stands for.
  void InchesStartReadsBackExact() {
    const Figures::System was = Figures::Now().system;
    Figures::Now().system = Figures::System::Inches;
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    const SheetMetalDialogParts metal = BuildSheetMetalDialog(nullptr);
    const std::unique_ptr<QDialog> metalOwner(metal.dialog);
    // Starting figures are shown to four significant digits: 30 / 25.4 = 1.1811 reads 1.181 and 40
    // / 25.4 = 1.5748 reads 1.575.
    QCOMPARE(metal.legs->text(), QString("1.181, 1.575, 1.181"));
    QCOMPARE(metal.bendAngles->text(), QString("90, 90"));
    // 2 / 25.4 = 0.07874.
    QCOMPARE(metal.thickness->text(), QString("0.07874"));
    QStringList captions;
    auto* form = metal.dialog->findChild<QFormLayout*>();
    for (int at = 0; at < form->rowCount(); ++at)
      if (auto* label = qobject_cast<QLabel*>(form->itemAt(at, QFormLayout::LabelRole)->widget()))
        captions << label->text();
    QCOMPARE(captions.join(" | "), QString("Name | Thickness, in | Width, in | Bend radius, in | Legs, in | "
                                           "Bend angles, deg | Bend direction"));
    // Reading the shown text back would give 1.181 x 25.4 = 29.9974 mm. The spec must say 30, so
    // an untouched row has to yield the figure it started from and not its rounded text.
    QCOMPARE(Compact(SheetMetalSpecFrom(metal)), Compact(Json(kSpecPartsSheetMetal)));

    const SensitivityDialogParts parts =
        BuildSensitivityDialog(nullptr, "/p/bracket.json", SpecPartsBounds({-10, -5, 0}, {90, 5, 20}));
    const std::unique_ptr<QDialog> owner(parts.dialog);
    QCOMPARE(parts.heldPlane->text(), QString("-0.3937, -0.1969, 0"));
    // -100 N divided by 4.448 N per lbf is -22.48.
    QCOMPARE(parts.force->text(), QString("0, 0, -22.48"));
    QCOMPARE(SpecPartsLowerNote(parts.dialog),
             QString("Default planes: X = -0.3937 in and X = 3.543 in. Mass needs a density."));
    const QJsonObject spec = SensitivitySpecFrom(parts, "/p/bracket.json");
    // The same exactness for the planes: the shown -0.3937 in would read back as -9.99998 mm, not
    // -10.
    QCOMPARE(SpecPartsMember(spec, "restraint/atMm"), QString("[[-10,-5,0]]"));
    QCOMPARE(SpecPartsMember(spec, "load/forceN"), QString("[[0,0,-100]]"));
    QCOMPARE(SpecPartsMember(spec, "material/densityKgM3"), QString("[7850]"));
  }

  // A 40 x 20 x 10 mm block about X = 0, with its study's aluminium and with no material:
  // the planes at its two ends, the figures the study's or steel's said as such, in
  // millimetres and in inches, the spec in the study's own figures.
  void SensitivityStartsFromTheStudy_data() {
    QTest::addColumn<bool>("inches");
    QTest::addColumn<bool>("studied");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("youngs");
    QTest::addColumn<QString>("materialNote");
    QTest::addColumn<QString>("material");  // the spec's material, compact
    const QString mmPlanes = "Default planes: X = -20 mm and X = 20 mm. Mass needs a density.";
    const QString inPlanes = "Default planes: X = -0.7874 in and X = 0.7874 in. Mass needs a density.";
    const QString aluminium = "Material: Aluminium 6061-T6, as the study has it.";
    const QString steel = "The study names no material: these are steel's figures. Type the part's own, or "
                          "choose its material in the study first.";
    const QString aluminiumSpec = R"({"densityKgM3":2700,"poissonsRatio":0.33,"youngsModulusMPa":68900})";
    const QString steelSpec = R"({"densityKgM3":7850,"poissonsRatio":0.3,"youngsModulusMPa":210000})";
    // The youngs column is the box's text. In millimetres it is in MPa with one decimal,
    // "68900.0".
    QTest::newRow("mm, the study's aluminium") << false << true << "-20,-10,0" << "20,-10,0" << mmPlanes
                                               << "68900.0" << aluminium << aluminiumSpec;
    QTest::newRow("mm, no material") << false << false << "-20,-10,0" << "20,-10,0" << mmPlanes << "210000.0"
                                     << steel << steelSpec;
    // In inches the modulus is shown in psi without decimals: 68900 MPa x 145.0377 is about
    // 9993100. The material expected in the spec is the same as in the millimetre row.
    QTest::newRow("inches, the study's aluminium") << true << true << "-0.7874, -0.3937, 0" << "0.7874, -0.3937, 0"
                                                   << inPlanes << "9993100" << aluminium << aluminiumSpec;
    // Steel's 210000 MPa shown in psi is 30457925.
    QTest::newRow("inches, no material") << true << false << "-0.7874, -0.3937, 0" << "0.7874, -0.3937, 0"
                                         << inPlanes << "30457925" << steel << steelSpec;
  }
  void SensitivityStartsFromTheStudy() {
    QFETCH(bool, inches);
    QFETCH(bool, studied);
    QFETCH(QString, held);
    QFETCH(QString, load);
    QFETCH(QString, lower);
    QFETCH(QString, youngs);
    QFETCH(QString, materialNote);
    QFETCH(QString, material);
    const Figures::System was = Figures::Now().system;
    Figures::Now().system = inches ? Figures::System::Inches : Figures::System::Millimetres;
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    SpecPartMaterial studyMaterial;
    // Filled by position: known flag, name, modulus in MPa, Poisson's ratio, density in kg/m3.
    // Without a study it stays default-constructed, and the dialog then falls back to steel.
    if (studied) studyMaterial = {true, "Aluminium 6061-T6", 68900, 0.33, 2700};
    const SensitivityDialogParts parts = BuildSensitivityDialog(
        nullptr, "/p/block.step", SpecPartsBounds({-20, -10, 0}, {20, 10, 10}), studyMaterial);
    const std::unique_ptr<QDialog> owner(parts.dialog);
    QCOMPARE(parts.heldPlane->text(), held);
    QCOMPARE(parts.loadPlane->text(), load);
    QCOMPARE(SpecPartsLowerNote(parts.dialog), lower);
    QCOMPARE(parts.youngs->text(), youngs);
    QCOMPARE(Hand<QLabel>(parts.dialog, "sensitivity.material-note")->text(), materialNote);
    const QJsonObject spec = SensitivitySpecFrom(parts, "/p/block.step");
    // The material must come out unrounded in the inch rows as well, though the box shows it
    // converted to psi.
    QCOMPARE(Compact(spec.value("material").toObject()), material);
    // One expectation serves all four rows, since neither the unit shown nor the material may move
    // the planes.
    QCOMPARE(SpecPartsMember(spec, "restraint/atMm"), QString("[[-20,-10,0]]"));
    QCOMPARE(SpecPartsMember(spec, "load/atMm"), QString("[[20,-10,0]]"));
  }

  // Three figures in inches outrun a line edit's usual width: each row is wide enough for
  // its start once laid out and shows it from its first figure.
  void SensitivityPlaneRowsShowTheirWholeStart() {
    const Figures::System was = Figures::Now().system;
    Figures::Now().system = Figures::System::Inches;
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    // The low Z of -1.675 mm is -0.06594 in, which makes the held plane's text longer than whole
    // millimetres would.
    const SensitivityDialogParts parts = BuildSensitivityDialog(
        nullptr, "/p/puck.step", SpecPartsBounds({-20, -20, -1.675}, {20, 20, 20}));
    const std::unique_ptr<QDialog> owner(parts.dialog);
    parts.dialog->show();
    // A row gets its real width when the dialog is laid out, so the widths below mean nothing
    // before the dialog is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(parts.dialog));
    QCOMPARE(parts.heldPlane->text(), QString("-0.7874, -0.7874, -0.06594"));
    for (QLineEdit* row : {parts.heldPlane, parts.loadPlane, parts.force}) {
      const int frame = row->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, row);
      // The row must hold the text's width in its own font, a frame on both sides and 4 pixels to
      // spare. A failure prints the row's object name and the width it got.
      QVERIFY2(row->width() >= row->fontMetrics().horizontalAdvance(row->text()) + 2 * frame + 4,
               qPrintable(row->objectName() + " " + QString::number(row->width())));
      // QLineEdit::setText leaves the cursor at the end, which scrolls a long text so that its
      // start is hidden. The dialog has to move the cursor back to 0 for the first figure to show.
      QCOMPARE(row->cursorPosition(), 0);
    }
  }

  // The objective keeps the engine's word, with a plain sentence under it that follows
  // the choice.
  void SensitivityObjectiveIsSaidPlainly() {
    const SensitivityDialogParts parts = BuildSensitivityDialog(nullptr, "/p/block.step", SpecPartBounds());
    const std::unique_ptr<QDialog> owner(parts.dialog);
    auto* note = Hand<QLabel>(parts.dialog, "sensitivity.objective-note");
    QCOMPARE(parts.objective->currentText(), QString("compliance"));
    QCOMPARE(note->text(), QString("Compliance: how far the part gives under the force; less is stiffer."));
    // Choosing the entry from code has to update the sentence as well, so the note must follow the
    // combo box's change and not just a click by the person.
    parts.objective->setCurrentText("mass");
    QCOMPARE(note->text(), QString("Mass: how heavy the part is, from its density; less is lighter."));
    QCOMPARE(SensitivitySpecFrom(parts, "/p/block.step").value("objective").toString(), QString("mass"));
  }

  // Run modally: accepted, the spec is replaced; cancelled, the caller's is left.
  void AskedWhileModal_data() {
    QTest::addColumn<bool>("sheetMetal");
    QTest::addColumn<bool>("accept");
    QTest::newRow("sheet metal folded") << true << true;
    QTest::newRow("sheet metal cancelled") << true << false;
    QTest::newRow("sensitivity solved") << false << true;
    QTest::newRow("sensitivity cancelled") << false << false;
  }
  void AskedWhileModal() {
    QFETCH(bool, sheetMetal);
    QFETCH(bool, accept);
    const QString prefix = sheetMetal ? "sheet-metal" : "sensitivity";
    QString okText;
    // A QPointer turns null once its dialog is deleted, which lets the test check this after the
    // Ask function has returned.
    QPointer<QDialog> seen;
    // Has to be set up before the Ask call, which blocks until its dialog is closed. The captured
    // references stay valid because that call returns before the locals go out of scope.
    WhenModal([&okText, &seen, prefix, accept](QDialog* dialog) {
      seen = dialog;
      okText = Hand<QPushButton>(dialog, prefix + ".ok")->text();
      // The name is typed in the cancelled runs too, so a cancel that let edits through would be
      // noticed. The spaces around it must be trimmed from the accepted spec.
      Hand<QLineEdit>(dialog, prefix + ".name")->setText(" typed ");
      Hand<QPushButton>(dialog, prefix + (accept ? ".ok" : ".cancel"))->click();
    });
    QWidget parent;
    // A marker member that no dialog writes: it must survive a cancel untouched and be gone after
    // an accept.
    QJsonObject spec{{"kept", true}};
    const bool accepted = sheetMetal ? AskForSheetMetal(&parent, spec)
                                     : AskForSensitivity(&parent, "/p/bracket.json", SpecPartBounds(), spec);
    QCOMPARE(accepted, accept);
    QCOMPARE(okText, QString(sheetMetal ? "Fold" : "Solve"));
    // Both ways of closing must leave the dialog deleted by the time the Ask function returns.
    QVERIFY(seen.isNull());
    if (!accept) {
      // The extra parentheses keep the comma inside the braces from being taken as one between
      // macro arguments.
      QCOMPARE(spec, (QJsonObject{{"kept", true}}));
      return;
    }
    QJsonObject expected = Json(sheetMetal ? kSpecPartsSheetMetal : kSpecPartsSensitivity);
    expected["name"] = "typed";
    // Compares the whole object, so it fails if "kept" is still there: accepting replaces the
    // caller's spec and does not merge into it.
    QCOMPARE(Compact(spec), Compact(expected));
  }
};

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp file;
// without it the class's meta-object code would not be compiled in.
KESK_TEST(SheetMetalSensitivityTest)
#include "SheetMetalSensitivityTest.moc"
