/*
 * Feeds one catalogue to the shared KindTable and checks KindForm over it: which rows a kind gets,
 * how typed text is read, and the JSON node that comes out. Most tests follow one path: build a
 * form for a kind and a place, type with Set, then call Node, which gives the object or an empty
 * one with a reason. The table is shared by the whole process and must be filled before a form is
 * built. The preferred unit system is shared too, so the tests that change it do so through
 * Preferred, which puts it back.
 */
#include "FormsTestKit.h"
#include "KeskTest.h"

#include "common/Figures.h"
#include "forms/KindForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A catalogue with every family of value row, taken once for the test process.
const char* kCatalogue = R"({"kinds": [
  {"kind": "box", "fields": [
    {"name": "sizeMm", "holds": "triple", "required": true, "low": 0.01, "high": 1000, "units": ["mm"]},
    {"name": "atMm", "holds": "triple", "units": ["mm"]},
    {"name": "rotateDeg", "holds": "triple", "units": ["deg"]}]},
  {"kind": "opt", "fields": [
    {"name": "lengthMm", "holds": "number", "units": ["mm"]},
    {"name": "note", "holds": "text"},
    {"name": "keep", "holds": "text", "choices": ["inside", "outside"]},
    {"name": "offsetMm", "holds": "pair", "units": ["mm"]},
    {"name": "cornerMm", "holds": "pair", "units": ["mm"]},
    {"name": "pathMm", "holds": "outline", "units": ["mm"]},
    {"name": "solid", "holds": "kind"}]},
  {"kind": "flags", "fields": [
    {"name": "ruled", "holds": "boolean"},
    {"name": "count", "holds": "whole"},
    {"name": "heightMm", "holds": "number", "units": ["mm"]},
    {"name": "angleDeg", "holds": "number", "units": ["deg"]}]},
  {"kind": "odd", "fields": [{"name": "sizeMm", "holds": "triple"}, {"name": "gauge", "holds": "gauge"}]},
  {"kind": "hole", "fields": [
    {"name": "thread", "holds": "text", "required": true, "choices": ["M3", "M6", "1/4-20 UNC"]},
    {"name": "fit", "holds": "text", "choices": ["clearance", "tap"]},
    {"name": "depthMm", "holds": "number", "low": 0.01, "high": 500, "units": ["mm"]},
    {"name": "counterboreMm", "holds": "pair", "units": ["mm"]},
    {"name": "countersinkMm", "holds": "pair", "units": ["mm", "deg"]},
    {"name": "pointMm", "holds": "triple", "units": ["mm"]},
    {"name": "face", "holds": "text"},
    {"name": "of", "holds": "shape"}]},
  {"kind": "fillet", "fields": [
    {"name": "radiusMm", "holds": "number", "units": ["mm"]},
    {"name": "edges", "holds": "names"},
    {"name": "of", "holds": "shape"}]},
  {"kind": "revolve", "fields": [{"name": "profileMm", "holds": "outline", "units": ["mm"]}]},
  {"kind": "loft", "fields": [{"name": "sectionsMm", "holds": "outline", "units": ["mm"]}]}],
  "holeTable": {"M3": {"clearanceMm": 3.4, "tapMm": 2.5}}})";

using FormsTestKit::Compact;

// The layout ties the label to the row's widget, so the label is looked up from there. The two
// marker texts tell a missing row from a row without a label when a comparison fails.
QString LabelOf(const KindForm& form, const QString& field) {
  const KindForm::Row* row = form.RowOf(field);
  if (!row) return QStringLiteral("(no row)");
  auto* layout = form.findChild<QFormLayout*>();
  auto* label = layout ? qobject_cast<QLabel*>(layout->labelForField(row->widget)) : nullptr;
  return label ? label->text() : QStringLiteral("(no label)");
}

// The preferred unit system for one test, put back after it.
class Preferred {
 public:
  // The initialiser saves the old system before the body overwrites it. Declare the object before
  // the form, because the form takes its units when it is built.
  explicit Preferred(Figures::System system) : old(Figures::Now().system) { Figures::Now().system = system; }
  // A destructor is used because a failing QVERIFY or QCOMPARE returns from the test early, which
  // would skip a reset at the end and leave later tests in the wrong units.
  ~Preferred() { Figures::Now().system = old; }

 private:
  Figures::System old;
};

// Only the mode is set; a default KindFormPlace is used where the mode does not matter.
KindFormPlace Place(KindFormPlace::Mode mode) {
  KindFormPlace place;
  place.mode = mode;
  return place;
}

}  // namespace

// The tests share the one catalogue but each builds its own form, so typed values do not carry
// over between them.
class KindFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QString why;
    QVERIFY2(KindTable::Shared().Take(QJsonDocument::fromJson(kCatalogue).object(), why), qPrintable(why));
    // No engine word gives a field the form fills itself; the window marks one so.
    KindField& solid = KindTable::Shared().kinds["opt"].fields.last();
    // Guards the reference taken to the last field: if a field is added to opt after solid, this
    // fails instead of marking the wrong one.
    QCOMPARE(solid.name, QString("solid"));
    // Changes the shared table through a reference, so the opt forms built after this see it.
    solid.holds = FieldHolds::Kind;
  }

  void emptyOptionalRowsGiveOnlyTheKind() {
    KindForm form("opt", KindFormPlace(), "feature");
    // A text set beforehand shows that Node leaves the reason alone when it succeeds.
    QString why = "untouched";
    const QJsonObject node = form.Node(why);
    QCOMPARE(Compact(node), QString(R"({"kind":"opt"})"));
    QCOMPARE(why, QString("untouched"));
    QVERIFY(form.RowOf("pathMm")->edit->text().isEmpty());
    // The field the form fills itself has no row; every other field has one.
    QVERIFY(!form.RowOf("solid"));
    // opt has seven fields, and the one the form fills itself gets no row, which leaves six.
    QCOMPARE(form.findChild<QFormLayout*>()->rowCount(), 6);
  }

  void valuesAsWritten() {
    KindForm form("flags", KindFormPlace(), "feature");
    QString why;
    // An unchecked box still writes false; 0 is written too.
    QVERIFY(form.Set("count", "0", why));
    QVERIFY(form.Set("heightMm", "0", why));
    // angleDeg was left empty and so is missing from the node. The members are in key order, as
    // QJsonObject sorts them.
    QCOMPARE(Compact(form.Node(why)), QString(R"({"count":0,"heightMm":0,"kind":"flags","ruled":false})"));
    form.findChild<QCheckBox*>()->setChecked(true);
    // Blanks around the number are dropped.
    QVERIFY(form.Set("angleDeg", " 12.5 ", why));
    // A name with a dollar sign is passed on as text, even though this place defines no
    // parameters.
    QVERIFY(form.Set("heightMm", "$lift", why));
    QCOMPARE(Compact(form.Node(why)),
             QString(R"({"angleDeg":12.5,"count":0,"heightMm":"$lift","kind":"flags","ruled":true})"));
  }

  // Both the height and the angle are bad. The reason names the height because its field comes
  // first in the catalogue, and the valid count does not make it into a partial node.
  void firstRefusalWins() {
    KindForm form("flags", KindFormPlace(), "feature");
    QString why;
    QVERIFY(form.Set("count", "2", why));
    QVERIFY(form.Set("heightMm", "tall", why));
    QVERIFY(form.Set("angleDeg", "wide", why));
    QCOMPARE(Compact(form.Node(why)), QString("{}"));
    QCOMPARE(why, QString("Height, mm  \"tall\" is not a number"));
  }

  // Each row types one text into one field of the kind flags. An empty node with a reason means
  // refused; both empty means the field is simply left out.
  void numbers_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("node");  // empty: refused
    QTest::addColumn<QString>("why");
    // A whole number may be written with a fraction of zero or an exponent, as long as its value
    // is whole.
    QTest::newRow("whole 3.0") << "count" << "3.0" << R"("count":3)" << "";
    QTest::newRow("whole 1e2") << "count" << "1e2" << R"("count":100)" << "";
    QTest::newRow("whole -7") << "count" << "-7" << R"("count":-7)" << "";
    QTest::newRow("whole 3.5") << "count" << "3.5" << "" << "Count  \"3.5\" is not a whole number";
    // The largest 32-bit signed value is 2147483647, so 3000000000 does not fit and is refused,
    // not wrapped.
    QTest::newRow("whole past 32 bits") << "count" << "3000000000" << ""
                                        << "Count  \"3000000000\" is not a whole number";
    QTest::newRow("whole with unit") << "count" << "3 mm" << "" << "Count  \"3 mm\" is not a whole number";
    QTest::newRow("whole name") << "count" << " $n " << R"("count":"$n")" << "";
    QTest::newRow("number with unit") << "heightMm" << "2 cm" << R"("heightMm":20)" << "";
    // The reason quotes no more than 16 characters of the text, here a to p out of a to t.
    QTest::newRow("number cut at 16") << "heightMm" << "abcdefghijklmnopqrst" << ""
                                      << "Height, mm  \"abcdefghijklmnop\" is not a number";
    // A known unit of the wrong sort gets its own message, which says what was given and which
    // units the box takes.
    QTest::newRow("number, wrong unit") << "heightMm" << "3 kg" << ""
                                        << "Height, mm  \"3 kg\" is a mass, and this box takes a length (mm, cm, m, "
                                           "in, ft)";
    QTest::newRow("angle, length unit") << "angleDeg" << "3 mm" << ""
                                        << "Angle, degrees  \"3 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    // The untouched check box still writes its false, so the expected node is the kind and ruled
    // alone.
    QTest::newRow("blanks leave it out") << "heightMm" << "   " << "" << "";
  }
  void numbers() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, node);
    QFETCH(QString, why);
    KindForm form("flags", KindFormPlace(), "feature");
    QString reason;
    QVERIFY(form.Set(field, text, reason));
    const QString got = Compact(form.Node(reason));
    // The reason column decides which way the row goes, since an empty node column alone could
    // also mean a field left out.
    if (why.isEmpty()) {
      const QString expected = node.isEmpty() ? QString(R"({"kind":"flags","ruled":false})")
                                              : "{" + node + R"(,"kind":"flags","ruled":false})";
      // Members come in key order, so the field may stand before or after "kind".
      QCOMPARE(got, Compact(QJsonDocument::fromJson(expected.toUtf8()).object()));
    } else {
      QCOMPARE(got, QString("{}"));
      QCOMPARE(reason, why);
    }
  }

  // A unit belongs to its own entry: in "1, 2, 3 cm" only the 3 becomes 30. Names may stand among
  // the numbers, but the count of three and the numbers beside them are still checked. With a name
  // in the list, a wrong count is worded as values instead of numbers.
  void triples_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");  // empty: refused
    QTest::addColumn<QString>("why");
    QTest::newRow("three") << "1, 2, 3 cm" << "[1,2,30]" << "";
    QTest::newRow("a name") << "1, $a, 3" << R"([1,"$a",3])" << "";
    QTest::newRow("names only") << "$x,$y , $z" << R"(["$x","$y","$z"])" << "";
    QTest::newRow("a name, too few") << "1, $a" << "" << "Position, mm  takes 3 values separated by commas";
    QTest::newRow("a name, bad number") << "1, $a, x" << "" << "Position, mm  \"x\" is not a number";
    QTest::newRow("too few") << "1, 2" << ""
                             << "Position, mm  takes 3 numbers separated by commas, and \"1, 2\" has 2";
  }
  void triples() {
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, why);
    KindForm form("box", KindFormPlace(), "feature");
    QString reason;
    QVERIFY(form.Set("atMm", text, reason));
    const QJsonObject node = form.Node(reason);
    if (value.isEmpty()) {
      QVERIFY(node.isEmpty());
      QCOMPARE(reason, why);
    } else {
      QCOMPARE(QString::fromUtf8(QJsonDocument(node.value("atMm").toArray()).toJson(QJsonDocument::Compact)), value);
    }
  }

  // Set has to act like typing or choosing: a real change sends Edited once, while a refusal or an
  // unchanged text sends nothing.
  void setsRowsAsAPersonWould() {
    KindForm form("hole", Place(KindFormPlace::Feature), "feature");
    QSignalSpy edited(&form, &KindForm::Edited);
    QString why;
    QVERIFY(form.Set("fit", "tap", why));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(form.RowOf("fit")->box->currentText(), QString("tap"));
    QVERIFY(!form.Set("fit", "loose", why));
    // The reason lists the box's entries, with None among them, and the former choice stays.
    QCOMPARE(why, QString("fit has no entry loose; it has None, clearance, tap"));
    QCOMPARE(form.RowOf("fit")->box->currentText(), QString("tap"));
    QVERIFY(!form.Set("fit", "Tap", why));  // exact entries only
    QVERIFY(!form.Set("bore", "1", why));
    QCOMPARE(why, QString("a hole has no field bore here"));
    // The part before the dot must be a field of the kind. There is no field depth, only depthMm,
    // so this is refused as unknown.
    QVERIFY(!form.Set("depth.more", "1", why));
    QCOMPARE(why, QString("a hole has no field depth.more here"));
    QVERIFY(!form.Set("fit.more", "x", why));
    QCOMPARE(why, QString("fit.more is not a row a person types into"));
    // Six refusals have come since the first change, and none of them sent a signal.
    QCOMPARE(edited.count(), 1);
    // Parts fall back to the row's own edit when the row has no such box.
    QVERIFY(form.Set("depthMm.more", "5", why));
    QVERIFY(form.Set("pointMm.plane", "1, 2, 3", why));
    QVERIFY(!form.Set("face.from", "top", why));  // a face row has no source box and no edit
    QCOMPARE(why, QString("face.from is not a row a person types into"));
    QVERIFY(form.Set("face", "top", why));  // the face box takes typed text
    // One each for fit, depthMm, pointMm and face.
    QCOMPARE(edited.count(), 4);
    QVERIFY(form.Set("depthMm", "5", why));  // no change, no signal
    QCOMPARE(edited.count(), 4);
    // The of and thread members were not typed: in Feature mode of starts as $here, and the
    // required thread starts on its first choice. The empty rows are left out.
    QCOMPARE(Compact(form.Node(why)),
             QString(R"({"depthMm":5,"face":"top","fit":"tap","kind":"hole","of":{"kind":"$here"},)"
                     R"("pointMm":[1,2,3],"thread":"M3"})"));
  }

  // A check box has no text to type, so Set refuses it. The test of written values switches the
  // box through the widget instead.
  void checkRowIsNotTyped() {
    KindForm form("flags", KindFormPlace(), "feature");
    QString why;
    QVERIFY(!form.Set("ruled", "yes", why));
    QCOMPARE(why, QString("ruled is not a row a person types into"));
  }

  void choices() {
    KindForm form("hole", Place(KindFormPlace::Feature), "feature");
    const KindForm::Row* thread = form.RowOf("thread");
    const KindForm::Row* fit = form.RowOf("fit");
    // A required choice starts on its first choice, an optional one on None.
    QCOMPARE(thread->box->currentText(), QString("M3"));
    // None is the first entry even for a required choice, so the start on M3 is a deliberate
    // selection and not the box's first item.
    QCOMPARE(thread->box->itemText(0), QString("None"));
    QCOMPARE(thread->box->toolTip(), QString("M3 M6 1/4-20 UNC, required"));
    // A hole's type chooses its fit: Clearance at the start.
    QCOMPARE(fit->box->currentText(), QString("clearance"));
    QCOMPARE(fit->box->toolTip(), QString("clearance or tap, may be left out"));
    QString why;
    // None is typed like any other entry, and the node then carries no thread.
    QVERIFY(form.Set("thread", "None", why));
    QVERIFY(!form.Node(why).contains("thread"));
  }

  void placeholdersAndTips() {
    KindForm hole("hole", Place(KindFormPlace::Feature), "feature");
    // The hint names what the two numbers are. Both fields are pairs, but the second countersink
    // number is in degrees and is therefore called an angle.
    QCOMPARE(hole.RowOf("counterboreMm")->edit->placeholderText(), QString("diameter, depth (optional)"));
    QCOMPARE(hole.RowOf("countersinkMm")->edit->placeholderText(), QString("diameter, angle (optional)"));
    QCOMPARE(hole.RowOf("pointMm")->edit->placeholderText(), QString("x, y, z (optional)"));
    QCOMPARE(hole.RowOf("depthMm")->edit->placeholderText(), QString("Optional"));
    QCOMPARE(hole.RowOf("depthMm")->edit->toolTip(), QString("takes 0.01 to 500 mm"));
    // The hand id is the prefix given to the form, the kind and the field, joined with dots and in
    // lower case.
    QCOMPARE(hole.RowOf("depthMm")->edit->property("handId").toString(), QString("feature.hole.depthmm"));
    QCOMPARE(hole.RowOf("of")->widget->property("handId").toString(), QString("feature.hole.of"));
    // This place has no parameters, so there is nothing to resolve and the row gets no note.
    QVERIFY(!hole.RowOf("depthMm")->resolvedNote);
    KindForm opt("opt", KindFormPlace(), "new-part");
    QCOMPARE(opt.RowOf("offsetMm")->edit->placeholderText(), QString("u, v (optional)"));
    // offsetMm and cornerMm have the same catalogue entry apart from their names, so the "u, v"
    // hint depends on the field's name; a pair that is not known by name gets the general wording.
    QCOMPARE(opt.RowOf("cornerMm")->edit->placeholderText(), QString("two numbers (optional)"));
    QCOMPARE(opt.RowOf("pathMm")->edit->placeholderText(), QString("x, y, z; x, y, z  one point per semicolon"));
    QCOMPARE(opt.RowOf("keep")->box->property("handId").toString(), QString("new-part.opt.keep"));
  }

  // A place with a parameter gives number rows a note with the value behind a name. It exists from
  // the start, empty and hidden, and appears once $w is typed and resolves to 12.5 mm.
  void resolvedNote() {
    KindFormPlace place;
    place.parameters = QJsonDocument::fromJson(R"([{"name": "w", "value": 12.5, "unit": "mm"}])").array();
    KindForm form("flags", place, "feature");
    const KindForm::Row* height = form.RowOf("heightMm");
    QVERIFY(height->resolvedNote);
    QCOMPARE(height->resolvedNote->property("handId").toString(), QString("feature.flags.heightmm.resolved"));
    QCOMPARE(height->resolvedNote->text(), QString());
    QVERIFY(height->resolvedNote->isHidden());
    QString why;
    QVERIFY(form.Set("heightMm", "$w", why));
    QCOMPARE(height->resolvedNote->text(), QString("= 12.5 mm"));
    QVERIFY(!height->resolvedNote->isHidden());
    // A check row cannot hold a name, so it gets no note even when the place has parameters.
    QVERIFY(!form.RowOf("ruled")->resolvedNote);
  }

  // The catalogue has no rib. The form still builds, shows the reason in place of rows and gives
  // an empty node; Set answers with its own message about the field.
  void unknownKindIsRefused() {
    KindForm form("rib", Place(KindFormPlace::Feature), "feature");
    QString why;
    QCOMPARE(Compact(form.Node(why)), QString("{}"));
    QCOMPARE(why, QString("the engine names no kind \"rib\""));
    QCOMPARE(form.findChild<QLabel*>()->text(), QString("the engine names no kind \"rib\""));
    QVERIFY(!form.Set("depthMm", "1", why));
    QCOMPARE(why, QString("a rib has no field depthMm here"));
  }

  // The catalogue gives gauge a sort of value the form has no control for. Its row is a disabled
  // label without a hand id, so the gap is visible to a person and cannot be typed into.
  void unshownFieldRefusesEveryNode() {
    KindForm form("odd", KindFormPlace(), "feature");
    const KindForm::Row* gauge = form.RowOf("gauge");
    QVERIFY(gauge);
    auto* label = qobject_cast<QLabel*>(gauge->widget);
    QVERIFY(label);
    QCOMPARE(label->text(), QString("no way to set gauge here"));
    QVERIFY(!label->isEnabled());
    QVERIFY(!label->property("handId").isValid());
    QString why;
    // The other field is filled correctly, so the refusal can only come from gauge.
    QVERIFY(form.Set("sizeMm", "1, 2, 3", why));
    QVERIFY(form.Node(why).isEmpty());
    QCOMPARE(why, QString("this dialog has no way to set its gauge"));
  }

  // The first column is the number of the unit system: 0 for mm, 1 for m, 2 for inches. In the
  // last row only the third figure changes: 1 inch gives 25.4 mm, while 80 and 40 must stay exact
  // although they are shown rounded.
  void unitsOfTheRows_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("edited");  // the start with its last figure typed over
    QTest::addColumn<QString>("node");
    QTest::newRow("mm") << 0 << "Size, mm" << "80, 40, 8" << "Size, mm  \"x\" is not a number" << "80, 40, 1"
                        << R"({"kind":"box","sizeMm":[80,40,1]})";
    QTest::newRow("m") << 1 << "Size, m" << "0.08, 0.04, 0.008" << "Size, m  \"x\" is not a number"
                       << "0.08, 0.04, 1" << R"({"kind":"box","sizeMm":[80,40,1000]})";
    QTest::newRow("in") << 2 << "Size, in" << "3.15, 1.575, 0.315" << "Size, in  \"x\" is not a number"
                        << "3.15, 1.575, 1" << R"({"kind":"box","sizeMm":[80,40,25.4]})";
  }
  void unitsOfTheRows() {
    QFETCH(int, system);
    QFETCH(QString, label);
    QFETCH(QString, start);
    QFETCH(QString, why);
    QFETCH(QString, edited);
    QFETCH(QString, node);
    // Set before the form is built, so that its labels and starting texts come out in this system.
    Preferred preferred(static_cast<Figures::System>(system));
    KindForm form("box", Place(KindFormPlace::NewBody), "feature");
    QCOMPARE(LabelOf(form, "sizeMm"), label);
    // Angles do not follow the length system; they stay in degrees.
    QCOMPARE(LabelOf(form, "rotateDeg"), QString("Rotation, degrees"));
    // The start is shown in the person's unit, rounded for people ...
    QCOMPARE(form.RowOf("sizeMm")->edit->text(), start);
    QString reason;
    // ... and reads back as the same millimetres in every system, as do the figures left
    // alone beside one typed over.
    QCOMPARE(Compact(form.Node(reason)), QString(R"({"kind":"box","sizeMm":[80,40,8]})"));
    QVERIFY(form.Set("sizeMm", edited, reason));
    QCOMPARE(Compact(form.Node(reason)), node);
    // Units that are written out are taken as they are, whatever the preferred one, so the inch
    // and the mm entries pass and the mass is what gets refused.
    QVERIFY(form.Set("sizeMm", "2 in, 50 mm, 8 kg", reason));
    QVERIFY(form.Node(reason).isEmpty());
    QCOMPARE(reason, label + "  \"8 kg\" is a mass, and this box takes a length (mm, cm, m, in, ft)");
    // Puts a valid size back, since a bad sizeMm would refuse the whole node and hide the atMm
    // values checked next.
    QVERIFY(form.Set("sizeMm", start, reason));
    QVERIFY(form.Set("atMm", "1, 2, 0.5", reason));
    // Millimetres in one preferred unit. In inches, 0.5 typed without a unit has to come out as
    // 12.7 mm.
    const double inPreferred = system == 0 ? 1 : system == 1 ? 1000 : 25.4;
    const QJsonArray at = form.Node(reason).value("atMm").toArray();
    QCOMPARE(at.at(0).toDouble(), 1 / (1 / inPreferred));
    QCOMPARE(at.at(2).toDouble(), 0.5 / (1 / inPreferred));
    QVERIFY(form.Set("sizeMm", "x, 1, 1", reason));
    QVERIFY(form.Node(reason).isEmpty());
    QCOMPARE(reason, why);
  }

  // Unlike the triples above, outlines stay in millimetres in both the mm and the inch system, so
  // their labels, starting texts and nodes are the same in each row.
  void pointListsKeepMillimetres_data() {
    QTest::addColumn<int>("system");
    QTest::newRow("mm") << 0;
    QTest::newRow("in") << 2;
  }
  void pointListsKeepMillimetres() {
    QFETCH(int, system);
    Preferred preferred(static_cast<Figures::System>(system));
    QString why;
    KindForm revolve("revolve", Place(KindFormPlace::NewBody), "feature");
    QCOMPARE(LabelOf(revolve, "profileMm"), QString("Profile corners, mm"));
    QCOMPARE(revolve.RowOf("profileMm")->edit->text(), QString("10, 0; 20, 0; 20, 30; 10, 30"));
    QCOMPARE(Compact(revolve.Node(why)), QString(R"({"kind":"revolve","profileMm":[[10,0],[20,0],[20,30],[10,30]]})"));
    // A revolve profile has two numbers per corner, so three are refused with the offending point
    // quoted.
    QVERIFY(revolve.Set("profileMm", "1, 2, 3", why));
    QVERIFY(revolve.Node(why).isEmpty());
    QCOMPARE(why, QString("Profile corners, mm  takes 2 numbers separated by commas, and \"1, 2, 3\" has 3"));

    KindForm loft("loft", Place(KindFormPlace::NewBody), "feature");
    QCOMPARE(LabelOf(loft, "sectionsMm"), QString("Sections, mm"));
    // Sections are nested one level deeper than a profile: sections, then points, then numbers.
    // The start is a 40 mm square at height 0 and a 20 mm square centred above it at height 30.
    QCOMPARE(Compact(loft.Node(why)),
             QString(R"({"kind":"loft","sectionsMm":[[[0,0,0],[40,0,0],[40,40,0],[0,40,0]],)"
                     R"([[10,10,30],[30,10,30],[30,30,30],[10,30,30]]]})"));
    // The bar separates sections. Point lists take plain numbers only, so a written unit is
    // refused even when it is mm itself.
    QVERIFY(loft.Set("sectionsMm", "0, 0, 0 | 1 mm, 0, 0", why));
    QVERIFY(loft.Node(why).isEmpty());
    QCOMPARE(why, QString("Sections, mm  \"1 mm\" is in mm, and this box takes a plain number"));
  }
};

KESK_TEST(KindFormTest)
#include "KindFormTest.moc"
