/*
 * Builds hole and draft forms from a small field catalogue and checks which faces they offer and
 * how the hole rows steer one another. The catalogue is loaded once into the shared KindTable
 * before the first test, and the forms built afterwards depend on it. The first tests call
 * FaceChoices directly. The later ones change a form through Set, TakePick or its own widgets,
 * then read back row texts, visibility and the JSON that Node writes. Forms are built afresh
 * inside each test, so what one test types doesn't reach the next.
 */
#include "FaceRowsTestKit.h"
#include "FormsTestKit.h"
#include "KeskTest.h"

#include "partfacts/FieldLabel.h"
#include "forms/KindForm.h"
#include "forms/KindTable.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

namespace {

// The threads mix metric and inch sizes so that a standard has something to filter out. Two of
// them lack a tap drill in different ways: M6 gives 0 and #10-32 UNF has no tapMm key at all.
const char* kFaceCatalogue = R"({"kinds": [
  {"kind": "hole", "fields": [
    {"name": "thread", "holds": "text", "required": true, "choices": ["M3", "M6", "1/4-20 UNC", "#10-32 UNF"]},
    {"name": "fit", "holds": "text", "choices": ["clearance", "tap"]},
    {"name": "depthMm", "holds": "number", "low": 0.01, "high": 100000, "units": ["mm"]},
    {"name": "threadDepthMm", "holds": "number", "units": ["mm"]},
    {"name": "counterboreMm", "holds": "pair", "units": ["mm"]},
    {"name": "countersinkMm", "holds": "pair", "units": ["mm", "deg"]},
    {"name": "pointMm", "holds": "triple", "units": ["mm"]},
    {"name": "face", "holds": "text"},
    {"name": "of", "holds": "shape"}]},
  {"kind": "draft", "fields": [
    {"name": "neutralFace", "holds": "text"},
    {"name": "angleDeg", "holds": "number", "units": ["deg"]},
    {"name": "of", "holds": "shape"}]}],
  "faceRoles": {"top": "", "bottom": ""},
  "holeTable": {"M3": {"clearanceMm": 3.4, "tapMm": 2.5}, "M6": {"clearanceMm": 6.4, "tapMm": 0},
                "1/4-20 UNC": {"clearanceMm": 6.6, "tapMm": 5.1}, "#10-32 UNF": {"clearanceMm": 5}}})";

using FaceRowsTestKit::Plate;
using FaceRowsTestKit::PlatePlace;
using FormsTestKit::Compact;
using FormsTestKit::Hand;

// A fuse of a box and a cylinder: three nodes under the form.
const char* kFused = R"({"kind": "fuse", "a": {"kind": "box", "sizeMm": [1, 2, 3]},
                         "b": {"kind": "cylinder", "radiusMm": 2, "heightMm": 4}})";

QStringList Values(const QList<FaceChoice>& choices) {
  QStringList values;
  for (const FaceChoice& choice : choices) values << choice.value;
  return values;
}

// Asks isHidden rather than isVisible because these forms are never shown on screen, and isVisible
// would then be false for every row. A field with no row or no widget also counts as not shown.
bool Shown(KindForm& form, const QString& field) {
  const KindForm::Row* row = form.RowOf(field);
  return row && row->widget && !row->widget->isHidden();
}

// Only for fields that have a row with a line edit, since neither pointer is checked. Rows with a
// list of choices are read through their box instead.
QString Typed(KindForm& form, const QString& field) {
  return form.RowOf(field)->edit->text();
}

// Adds an empty string for a row without a QLabel, so a position in the list is also the row
// number in the layout. Hidden rows are listed too.
QStringList FormLabels(KindForm& form) {
  auto* layout = form.findChild<QFormLayout*>();
  QStringList labels;
  for (int i = 0; i < layout->rowCount(); ++i) {
    auto* item = layout->itemAt(i, QFormLayout::LabelRole);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    labels << (label ? label->text() : QString());
  }
  return labels;
}

}  // namespace

// Q_OBJECT in a .cpp file needs the moc output included after the class, which is why the file
// ends with that include. Each private slot is a test, apart from initTestCase and the _data slot
// that feeds order.
class FaceChoicesTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this slot before the others and runs no test if it fails, so a catalogue that Take
  // refuses shows up once, with its reason, and not as many broken forms.
  void initTestCase() {
    QString why;
    QVERIFY2(KindTable::Shared().Take(QJsonDocument::fromJson(kFaceCatalogue).object(), why),
             qPrintable(why));
  }

  // The values of a row are streamed in the order the columns are added here, and order() fetches
  // them by these names, so both places must change together.
  void order_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<bool>("withRoles");
    QTest::addColumn<QStringList>("values");
    const QStringList roles{"top", "bottom"};
    // Two roles for each of the three nodes, the fuse itself first and then its children a and b,
    // with the path growing from the solid.of passed in by order().
    const QStringList nodes{"node:solid.of:top",      "node:solid.of:bottom", "node:solid.of.a:top",
                            "node:solid.of.a:bottom", "node:solid.of.b:top",  "node:solid.of.b:bottom"};
    // Ten values in all: 2 roles, 6 node roles and 2 flat faces. The cylinder f3 is left out
    // because it is curved and not picked.
    QTest::newRow("nothing picked") << kFused << roles << "" << true
                                    << QStringList{"top", "bottom"} + nodes + QStringList{"f1", "f2"};
    // The picked face moves to the front and leaves its usual place at the end, so it is not
    // listed twice.
    QTest::newRow("flat face picked")
        << kFused << roles << "f2" << true << QStringList{"f2", "top", "bottom"} + nodes + QStringList{"f1"};
    // Without roles the node entries go as well as the plain ones. The curved f3 is offered here
    // only because it was picked.
    QTest::newRow("curved face picked, no roles row")
        << kFused << roles << "f3" << false << QStringList{"f3", "f1", "f2"};
    // An empty role list also removes the node entries, even with withRoles true, since each of
    // those pairs a node with a role.
    QTest::newRow("catalogue without roles")
        << kFused << QStringList() << "" << true << QStringList{"f1", "f2"};
    // The outer object has no kind, so no node entries appear, not even for the box inside it that
    // does have one.
    QTest::newRow("kind-less shape") << R"({"a": {"kind": "box"}})" << roles << "" << true
                                     << QStringList{"top", "bottom", "f1", "f2"};
    // A picked token that matches no face of the plate adds nothing.
    QTest::newRow("unknown pick") << "{}" << QStringList() << "zz" << true << QStringList{"f1", "f2"};
  }
  void order() {
    QFETCH(QString, shape);
    QFETCH(QStringList, roles);
    QFETCH(QString, picked);
    QFETCH(bool, withRoles);
    QFETCH(QStringList, values);
    const QJsonObject node = QJsonDocument::fromJson(shape.toUtf8()).object();
    // Comparing the whole list catches a wrong order or a duplicate as well as a missing value.
    QCOMPARE(Values(FaceChoices(node, "solid.of", roles, Plate(), picked, withRoles)), values);
  }

  void textsAndExplanations() {
    // One role and a curved pick give seven entries: f3, top, top for each of the three nodes, f1
    // and f2. The indexes below rely on that order.
    const QList<FaceChoice> choices =
        FaceChoices(FormsTestKit::Json(kFused), "solid.of", {"top"}, Plate(), "f3", true);
    QCOMPARE(choices[0].text, QString("Face 3, Cylinder, 94.24778 mm², picked"));
    QCOMPARE(choices[0].explanation, QString("the face picked in the viewport, by its token"));
    QCOMPARE(
        choices[1].explanation,
        QString(
            "the flat face of the shape under it that faces top most, and of those the one standing furthest "
            "that way; it is found again on every build"));
    QVERIFY(choices[2].text.endsWith(", top"));
    QVERIFY(choices[2].explanation.startsWith("the top face of "));
    QVERIFY(choices[2].explanation.endsWith(" as that node made it, at solid.of"));
    QCOMPARE(choices.last().text, QString("Face 2, Plane, 500 mm²"));
    QCOMPARE(choices.last().explanation,
             QString("a flat face by its token, which names it until the shape under it changes"));
    // The field name must match exactly: plurals, a capital or a trailing space are refused.
    QVERIFY(IsFaceField("face") && IsFaceField("neutralFace"));
    QVERIFY(!IsFaceField("faces") && !IsFaceField("openFaces") && !IsFaceField("Face "));
  }

  void refillKeepsOrFallsBack() {
    KindFormPlace place = PlatePlace(KindFormPlace::Feature);
    place.spec = QJsonObject{{"solid", FormsTestKit::Json(kFused)}};
    KindForm form("hole", place, "feature");
    const KindForm::Row* face = form.RowOf("face");
    // Two catalogue roles, six node roles from the fuse and its children, and two flat faces.
    QCOMPARE(form.FaceTexts("face").size(), 2 + 6 + 2);
    QString why;
    QVERIFY(form.Set("face", "bottom", why));
    // bottom is still among the choices after the refill, so it stays selected.
    form.FillFaces(*face);
    QCOMPARE(face->box->currentText(), QString("bottom"));
    QCOMPARE(form.FaceValue("face"), QString("bottom"));
    // A text typed by hand writes itself, trimmed, until a refill replaces it.
    QVERIFY(form.Set("face", "  face:Plane:9  ", why));
    QCOMPARE(form.FaceValue("face"), QString("face:Plane:9"));
    QCOMPARE(face->writesNote->toolTip(), QString("typed; a token Measure shows, or a role"));
    QCOMPARE(face->box->toolTip(), QString("Face face:Plane:9"));
    QCOMPARE(form.Node(why).value("face").toString(), QString("face:Plane:9"));
    // The typed token matches no entry, so this refill falls back to the first one, top.
    form.FillFaces(*face);
    QCOMPARE(face->box->currentText(), QString("top"));

    // A draft's neutral face offers only flat faces; with none the edit text empties.
    KindForm bare("draft", KindFormPlace(), "feature");
    const KindForm::Row* neutral = bare.RowOf("neutralFace");
    // A default place has no faces, and the roles of the catalogue are not offered for this field,
    // so the list is empty.
    QCOMPARE(bare.FaceTexts("neutralFace"), QStringList());
    QVERIFY(bare.Set("neutralFace", "f9", why));
    bare.FillFaces(*neutral);
    QCOMPARE(neutral->box->currentText(), QString());
    // An empty face text leaves the key out of the node instead of writing an empty string.
    QVERIFY(!bare.Node(why).contains("neutralFace"));
  }

  void childUnderOutsideAFeatureIsEmpty() {
    KindFormPlace place = PlatePlace(KindFormPlace::NewBody);
    place.spec = QJsonObject{{"solid", FormsTestKit::Json(kFused)}};
    KindForm form("hole", place, "feature");
    // The spec is the same as in the refill test, but a new body has no child under it. The six
    // node entries drop out and four of the ten remain.
    QCOMPARE(form.ChildUnder(), QJsonObject());
    QCOMPARE(form.FaceTexts("face"),
             (QStringList{"top", "bottom", "Face 1, Plane, 1200 mm²", "Face 2, Plane, 500 mm²"}));
  }

  void pickOfAnUnknownToken() {
    KindForm form("hole", PlatePlace(KindFormPlace::Feature), "feature");
    // The point is taken even though the token is unknown. The row rounds to two decimals, so
    // 7.126 reads 7.13 and -0.003 reads 0 without a minus sign, while the place keeps the
    // unrounded numbers.
    form.TakePick("zz", {0.004, -0.003, 7.126});
    QCOMPARE(form.Place().pickedFace, QString("zz"));
    QVERIFY(form.Place().hasPick);
    QCOMPARE(form.Place().pickMm[2], 7.126);
    QCOMPARE(Typed(form, "pointMm"), QString("0 mm, 0 mm, 7.13 mm"));
    // An unknown token leaves the face on the first choice and gives no edges to measure from.
    QCOMPARE(form.FaceValue("face"), QString("top"));
    QVERIFY(!form.EdgeDistance(1));
    // A known flat face is chosen by its token.
    form.TakePick("f1", {5, 6, 0});
    QCOMPARE(form.FaceValue("face"), QString("f1"));
    QCOMPARE(form.RowOf("face")->box->currentText(), QString("Face 1, Plane, 1200 mm², picked"));
  }

  // ---- The hole rows, on a place with the plate.

  void holeStartState() {
    KindForm form("hole", PlatePlace(KindFormPlace::Feature), "feature");
    auto* standard = Hand<QComboBox>(&form, "feature.hole.standard");
    auto* type = Hand<QComboBox>(&form, "feature.hole.type");
    auto* extent = Hand<QComboBox>(&form, "feature.hole.extent");
    QCOMPARE(standard->currentText(), QString("ISO metric"));
    QCOMPARE(type->currentText(), QString("Clearance"));
    auto* model = qobject_cast<QStandardItemModel*>(type->model());
    // The first entry is disabled, so the form has to start on a later one.
    QVERIFY(!model->item(0)->isEnabled());
    QCOMPARE(extent->currentText(), QString("Through All"));
    // Takes the wording from FieldLabel, so the list below checks the order of the rows and not
    // their text.
    auto label = [](const char* field) { return FieldLabel("hole", field); };
    // Standard and Type first, Extent right above the depth, the drill rows last.
    QCOMPARE(FormLabels(form),
             (QStringList{"Standard", "Type", label("thread"), label("fit"), "Extent", label("depthMm"),
                          label("threadDepthMm"), label("counterboreMm"), label("countersinkMm"),
                          label("pointMm"), label("face"), label("of"), "Drill", "Drill table"}));
    QVERIFY(!Shown(form, "fit") && !Shown(form, "depthMm") && !Shown(form, "threadDepthMm"));
    QVERIFY(!Shown(form, "counterboreMm") && !Shown(form, "countersinkMm") && Shown(form, "thread"));
    QCOMPARE(Typed(form, "depthMm"), QString("110 mm"));
    QString why;
    const QJsonObject node = form.Node(why);
    // Depth and fit are hidden here and still written, because Extent and Type set them. A hidden
    // row is therefore not always an unwritten one.
    QCOMPARE(node.value("depthMm").toDouble(), 110.0);
    QCOMPARE(node.value("fit").toString(), QString("clearance"));
    QCOMPARE(Hand<QLabel>(&form, "feature.hole.drill")->text(), QString("3.4 mm, M3 clearance"));

    // Rows follow the order of the thread choices: M3, M6, 1/4-20 UNC, #10-32 UNF. The two inch
    // rows start hidden because the standard is metric.
    auto* table = Hand<QTableWidget>(&form, "feature.hole.iso-table");
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Clearance, mm"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Tap, mm"));
    QCOMPARE(table->item(1, 2)->text(), QString("-"));  // a tap drill of 0
    QCOMPARE(table->item(3, 2)->text(), QString("-"));  // none given
    QCOMPARE(table->item(3, 1)->text(), QString("5"));
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(!table->isRowHidden(1) && table->isRowHidden(2) && table->isRowHidden(3));

    // With no subshapes Through All reaches 1000 mm.
    KindForm bare("hole", KindFormPlace(), "feature");
    QCOMPARE(Typed(bare, "depthMm"), QString("1000 mm"));
  }

  void tappedAndBack() {
    KindForm form("hole", PlatePlace(KindFormPlace::Feature), "feature");
    auto* type = Hand<QComboBox>(&form, "feature.hole.type");
    auto* extent = Hand<QComboBox>(&form, "feature.hole.extent");
    const QString started = form.RowOf("depthMm")->edit->text();
    extent->setCurrentText("Distance");
    QCOMPARE(Typed(form, "depthMm"), QString("10"));  // the depth Through All replaced
    QString why;
    // This depth must survive the switch to Through All, which puts its own 110 mm in the same
    // row. Tapped brings the 7 back further down.
    QVERIFY(form.Set("depthMm", "7", why));
    extent->setCurrentText("Through All");
    QCOMPARE(Typed(form, "depthMm"), started);

    // One change of type moves three things: Extent goes to Distance, the depth rows appear, and
    // the hidden fit becomes tap, which changes the drill from 3.4 to 2.5 mm.
    type->setCurrentText("Tapped");
    QCOMPARE(extent->currentText(), QString("Distance"));
    QVERIFY(Shown(form, "threadDepthMm") && Shown(form, "depthMm"));
    QCOMPARE(Typed(form, "depthMm"), QString("7"));
    QCOMPARE(form.RowOf("fit")->box->currentText(), QString("tap"));
    QCOMPARE(Hand<QLabel>(&form, "feature.hole.drill")->text(), QString("2.5 mm, M3 tap"));
    QVERIFY(form.Set("threadDepthMm", "4", why));
    QCOMPARE(form.Node(why).value("threadDepthMm").toDouble(), 4.0);

    // Going back undoes all of that, and the depth written is the 110 of Through All again, not
    // the 7 typed for Distance.
    type->setCurrentText("Clearance");
    QCOMPARE(extent->currentText(), QString("Through All"));
    QVERIFY(!Shown(form, "threadDepthMm") && !Shown(form, "depthMm"));
    QCOMPARE(form.RowOf("fit")->box->currentText(), QString("clearance"));
    QCOMPARE(form.Node(why).value("depthMm").toDouble(), 110.0);
  }

  void hiddenRowsAreNotRead() {
    KindForm form("hole", PlatePlace(KindFormPlace::Feature), "feature");
    auto* type = Hand<QComboBox>(&form, "feature.hole.type");
    QString why;
    type->setCurrentText("Counterbore");
    QVERIFY(Shown(form, "counterboreMm"));
    // Typed once and never again in this test: the text stays in the row while other types hide
    // it, is left out of the node meanwhile, and is written again when Counterbore returns.
    QVERIFY(form.Set("counterboreMm", "10, 2", why));
    QCOMPARE(Compact(QJsonObject{{"c", form.Node(why).value("counterboreMm")}}), QString(R"({"c":[10,2]})"));
    type->setCurrentText("Clearance");
    QVERIFY(!form.Node(why).contains("counterboreMm"));
    type->setCurrentText("Countersink");
    QVERIFY(!form.Node(why).contains("counterboreMm"));
    type->setCurrentText("Counterbore");
    QVERIFY(form.Node(why).contains("counterboreMm"));
  }

  void inchStandardFilters() {
    KindForm form("hole", PlatePlace(KindFormPlace::Feature), "feature");
    auto* standard = Hand<QComboBox>(&form, "feature.hole.standard");
    QComboBox* thread = form.RowOf("thread")->box;
    auto* model = qobject_cast<QStandardItemModel*>(thread->model());
    auto* view = qobject_cast<QListView*>(thread->view());
    auto* table = Hand<QTableWidget>(&form, "feature.hole.iso-table");
    standard->setCurrentText("ANSI inch (UNC/UNF)");
    // M3 does not belong to the inch standard, so the choice moves to the first size that does.
    QCOMPARE(thread->currentText(), QString("1/4-20 UNC"));
    QStringList enabled;
    for (int i = 0; i < thread->count(); ++i) {
      // Hiding a row only affects the popup list; arrow keys and the wheel skip an entry only when
      // it is disabled. Both must therefore agree for every size.
      QCOMPARE(view->isRowHidden(i), !model->item(i)->isEnabled());
      if (model->item(i)->isEnabled()) enabled << thread->itemText(i);
    }
    QCOMPARE(enabled, (QStringList{"1/4-20 UNC", "#10-32 UNF"}));
    QVERIFY(table->isRowHidden(0) && table->isRowHidden(1) && !table->isRowHidden(2) &&
            !table->isRowHidden(3));
    QCOMPARE(Hand<QLabel>(&form, "feature.hole.drill")->text(), QString("6.6 mm, 1/4-20 UNC clearance"));
    // Back to metric with an inch size chosen: the thread falls to None.
    standard->setCurrentText("ISO metric");
    QCOMPARE(thread->currentText(), QString("None"));
    QCOMPARE(Hand<QLabel>(&form, "feature.hole.drill")->text(),
             QString("no drill: the engine named none for None clearance"));
  }

  void drillClickSetsOnlyTheThread() {
    KindForm form("hole", PlatePlace(KindFormPlace::Feature), "feature");
    auto* table = Hand<QTableWidget>(&form, "feature.hole.iso-table");
    // Emitting the signal directly skips the table's own mouse handling, so the current row
    // checked below must come from the form. The cell is in the Tap column, yet the fit stays
    // clearance and the drill is 6.4 mm.
    emit table->cellClicked(1, 2);
    QCOMPARE(form.RowOf("thread")->box->currentText(), QString("M6"));
    QCOMPARE(form.RowOf("fit")->box->currentText(), QString("clearance"));
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(Hand<QLabel>(&form, "feature.hole.drill")->text(), QString("6.4 mm, M6 clearance"));
  }

  void edgeDistancesMoveThePoint() {
    KindFormPlace place = PlatePlace(KindFormPlace::Feature);
    // The pick is in the place before the form exists, so the constructor has to fill the point,
    // the face and the edge distances without a TakePick call.
    place.pickedFace = "f1";
    place.hasPick = true;
    place.pickMm = {29, 12.5, 0};
    KindForm form("hole", place, "feature");
    QCOMPARE(Typed(form, "pointMm"), QString("29 mm, 12.5 mm, 0 mm"));
    QCOMPARE(form.FaceValue("face"), QString("f1"));
    QDoubleSpinBox* first = form.EdgeDistance(1);
    QDoubleSpinBox* second = form.EdgeDistance(2);
    QVERIFY(first && second);
    QCOMPARE(first->property("handId").toString(), QString("feature.hole.edge-distance-1"));
    QCOMPARE(first->value(), 1.0);    // from the edge at x = 30
    QCOMPARE(second->value(), 12.5);  // from the edge at y = 0
    const QStringList labels = FormLabels(form);
    // The two distance rows must sit directly above the point they move, in this order.
    const qsizetype at = labels.indexOf("Distance from edge 1");
    QCOMPARE(labels.mid(at, 3),
             (QStringList{"Distance from edge 1", "Distance from edge 2", FieldLabel("hole", "pointMm")}));

    // Measured inwards from the edge at x = 30, so 30 - 5 gives x = 25, and y and z stay as they
    // were.
    first->setValue(5);  // 5 mm from the same edge, on the picked side
    QCOMPARE(Typed(form, "pointMm"), QString("25 mm, 12.5 mm, 0 mm"));
    // The second distance runs from y = 0 and so becomes y itself; the x = 25 from the first edit
    // must be kept.
    second->setValue(3.25);
    QCOMPARE(Typed(form, "pointMm"), QString("25 mm, 3.25 mm, 0 mm"));

    // A pick on the cylinder takes the distances away and adds none.
    form.TakePick("f3", {15, 0, 2});
    // The distance rows are gone after this pick, so the pointers first and second are not used
    // from here on. The point still follows the pick.
    QVERIFY(!form.EdgeDistance(1) && !form.EdgeDistance(2));
    QVERIFY(!FormLabels(form).contains("Distance from edge 1"));
    QCOMPARE(Typed(form, "pointMm"), QString("15 mm, 0 mm, 2 mm"));
  }
};

KESK_TEST(FaceChoicesTest)

#include "FaceChoicesTest.moc"
