/*
 * Checks an extrusion from both ends: the functions that turn gathered settings into a new part
 * spec, and the dialog that gathers those settings. The fixtures at the top give a profile, a box
 * and one face, and the expected specs are built from the same constants as the input, so a
 * comparison shows just what the extrusion changed. The dialog tests set its public controls
 * directly, without showing the dialog, and read the result through labels, enabled states, the
 * preview timer and Settings(). A running preview timer stands for a preview that has been asked
 * for, so some tests stop it first to see whether the next step starts it.
 */
#include "KeskTest.h"

#include "forms/ExtrudeDialog.h"
#include "project/SpecAddress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The one face these tests offer. The dialog shows it as "Face 3", takes it by the pick number 3
// and gives this same text back as the face token.
const QString kExtrudeFace3 = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:3");
const QJsonObject kExtrudeProfile{{"plane", "XY"},
                                  {"entities", QJsonArray{QJsonObject{{"id", 1}, {"kind", "line"}}}}};
const QJsonObject kExtrudeBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};

// A pad on the shared profile with extra members laid over it. An extra member with the same key
// replaces the basic one. The order of insertion does not matter, because QJsonObject compares by
// key and value.
QJsonObject ExtrudePad(const QJsonObject& extra) {
  QJsonObject pad{{"kind", "pad"}, {"sketch", kExtrudeProfile}};
  for (auto it = extra.begin(); it != extra.end(); ++it) pad.insert(it.key(), it.value());
  return pad;
}

QList<PartSubshape> ExtrudeFaces() {
  PartSubshape face;
  // If the token cannot be read the list is empty and no failure is reported here. It would show
  // later, when the dialog refuses the pick of face 3.
  if (!SubshapeOfToken(kExtrudeFace3, face)) return {};
  return {face};
}

// The opening of a new extrusion: address, parent kind and node stay at their defaults.
// EditOpensOnTheNode starts from the same opening and fills in those three, which turns it into an
// edit.
ExtrudeOpening ExtrudeNew(bool hasSolid, bool cut) {
  ExtrudeOpening opening;
  opening.hasSolid = hasSolid;
  opening.cutWanted = cut;
  opening.profileLabel = "Sketch2";
  opening.support = "XY plane";
  opening.subshapes = ExtrudeFaces();
  return opening;
}

QString ItemTip(QComboBox* box, int index) {
  // A QComboBox uses a QStandardItemModel unless it is given another model. With another one the
  // cast would give null and this line would crash, and so would an index past the last item.
  return qobject_cast<QStandardItemModel*>(box->model())->item(index)->toolTip();
}

bool ItemOn(QComboBox* box, int index) {
  return qobject_cast<QStandardItemModel*>(box->model())->item(index)->isEnabled();
}

}  // namespace

// The test tables keep their values in a QVariant, which needs these enums declared as metatypes.
// The macro has to stand at global scope, outside the unnamed namespace, and before the first
// addColumn that uses the type.
Q_DECLARE_METATYPE(ExtrudeSide)
Q_DECLARE_METATYPE(ExtrudeExtent)

class ExtrudeDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The spec an extrusion gives, from the settings the dialog gathers.
  void Candidates_data() {
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<ExtrudeSide>("side");
    QTest::addColumn<ExtrudeExtent>("extent");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<bool>("onFace");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("taper");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("partName");
    QTest::addColumn<QJsonObject>("expected");
    const auto one = ExtrudeSide::OneSide;
    const auto distance = ExtrudeExtent::Distance;
    // The pad expected wherever the settings ask for nothing special. Its 12 is the distance that
    // Candidates() sets for every row, and no direction, taper or symmetry is written while each
    // has its plain value.
    const QJsonObject pad12 = ExtrudePad({{"heightMm", 12}});
    QTest::newRow("first body of an empty part takes the part's name")
        << QJsonObject() << one << distance << false << false << "add" << 0.0 << ""
        << "Bracket" << QJsonObject{{"name", "Bracket"}, {"solid", pad12}};
    // With no solid there is nothing to cut from, so the operation is ignored and the pad itself
    // becomes the solid.
    QTest::newRow("a cut on an empty part is still its first body")
        << QJsonObject() << one << distance << false << false << "cut" << 0.0 << ""
        << "Part1" << QJsonObject{{"name", "Part1"}, {"solid", pad12}};
    // The part name is used when the spec has none. Here the spec is already called "Arm", so
    // "Other" is dropped and the units stay beside the new solid.
    QTest::newRow("a spec without a solid keeps its members")
        << QJsonObject{{"name", "Arm"}, {"units", "mm"}} << one << distance << false << false << "add" << 0.0
        << ""
        << "Other" << QJsonObject{{"name", "Arm"}, {"units", "mm"}, {"solid", pad12}};
    // The old root becomes a and the new pad b. The order matters most for a cut, where b is taken
    // away from a.
    QTest::newRow("join fuses with the old root")
        << QJsonObject{{"name", "A"}, {"solid", kExtrudeBox}} << one << distance << false << false << "add"
        << 0.0 << ""
        << "A"
        << QJsonObject{{"name", "A"},
                       {"solid", QJsonObject{{"kind", "fuse"}, {"a", kExtrudeBox}, {"b", pad12}}}};
    QTest::newRow("cut cuts from the old root")
        << QJsonObject{{"name", "A"}, {"solid", kExtrudeBox}} << one << distance << false << false << "cut"
        << 0.0 << ""
        << "A"
        << QJsonObject{{"name", "A"},
                       {"solid", QJsonObject{{"kind", "cut"}, {"a", kExtrudeBox}, {"b", pad12}}}};
    // The limit is on the size of the taper without its sign: 0.005 is left out and -0.01 is
    // written.
    QTest::newRow("a taper under a hundredth is none")
        << QJsonObject() << one << distance << false << false << "add" << 0.005 << ""
        << "P" << QJsonObject{{"name", "P"}, {"solid", pad12}};
    QTest::newRow("a hundredth of taper is written, with its sign")
        << QJsonObject() << one << distance << false << false << "add" << -0.01 << ""
        << "P" << QJsonObject{{"name", "P"}, {"solid", ExtrudePad({{"heightMm", 12}, {"taperDeg", -0.01}})}};
    QTest::newRow("flip reverses") << QJsonObject() << one << distance << true << false << "add" << 0.0 << ""
                                   << "P"
                                   << QJsonObject{{"name", "P"},
                                                  {"solid",
                                                   ExtrudePad({{"heightMm", 12}, {"direction", "reverse"}})}};
    // On a face, a cut starts out reversed and a join does not; flip then turns round whichever
    // came out. So a cut that is flipped has two reversals that cancel, and its pad carries no
    // direction, as the next row shows.
    QTest::newRow("a cut on a face runs into the part")
        << QJsonObject() << one << distance << false << true << "cut" << 0.0 << ""
        << "P"
        << QJsonObject{{"name", "P"}, {"solid", ExtrudePad({{"heightMm", 12}, {"direction", "reverse"}})}};
    QTest::newRow("a cut on a face flipped runs out")
        << QJsonObject() << one << distance << true << true << "cut" << 0.0 << ""
        << "P" << QJsonObject{{"name", "P"}, {"solid", pad12}};
    QTest::newRow("a join on a face runs out")
        << QJsonObject() << one << distance << false << true << "add" << 0.0 << ""
        << "P" << QJsonObject{{"name", "P"}, {"solid", pad12}};
    QTest::newRow("symmetric") << QJsonObject() << ExtrudeSide::Symmetric << distance << false << false
                               << "add" << 0.0 << ""
                               << "P"
                               << QJsonObject{{"name", "P"},
                                              {"solid", ExtrudePad({{"heightMm", 12}, {"symmetric", true}})}};
    // Two sides are two pads fused: a runs the first distance, 12, and b the second, 4, the
    // opposite way. Flipping exchanges the directions but not the lengths, so here a is reversed
    // and b is plain.
    QTest::newRow("two sides flipped: the second side runs the other way by Distance 2")
        << QJsonObject() << ExtrudeSide::TwoSides << distance << true << false << "add" << 0.0 << ""
        << "P"
        << QJsonObject{{"name", "P"},
                       {"solid", QJsonObject{{"kind", "fuse"},
                                             {"a", ExtrudePad({{"heightMm", 12}, {"direction", "reverse"}})},
                                             {"b", ExtrudePad({{"heightMm", 4}})}}}};
    // Both pads take the length 70 given as throughAllMm, and the distances 12 and 4 are not used.
    // The operation is cut, but the spec is empty, so the fused pair becomes the first body.
    QTest::newRow("through all runs both sides the through-all length")
        << QJsonObject() << ExtrudeSide::TwoSides << ExtrudeExtent::ThroughAll << false << false << "cut"
        << 0.0 << ""
        << "P"
        << QJsonObject{
               {"name", "P"},
               {"solid", QJsonObject{{"kind", "fuse"},
                                     {"a", ExtrudePad({{"heightMm", 70}})},
                                     {"b", ExtrudePad({{"heightMm", 70}, {"direction", "reverse"}})}}}};
    // The face decides how far the pad runs, so heightMm is absent although a distance of 12 is
    // set. The other rows are given the same face token too, and it must not appear in their
    // result.
    QTest::newRow("up to face names the face and no height")
        << QJsonObject{{"name", "A"}, {"solid", kExtrudeBox}} << one << ExtrudeExtent::UpToFace << false
        << false << "add" << 0.0 << ""
        << "A"
        << QJsonObject{{"name", "A"},
                       {"solid", QJsonObject{{"kind", "fuse"},
                                             {"a", kExtrudeBox},
                                             {"b", ExtrudePad({{"upToFace", kExtrudeFace3}})}}}};
    // The address "solid.b" leads to the pad inside the cut. The row asks for "add", yet the
    // expected root is still a cut: with an address the operation is not applied, and a and the
    // part's name are left alone.
    const QJsonObject cutRoot{{"kind", "cut"}, {"a", kExtrudeBox}, {"b", ExtrudePad({{"heightMm", 3}})}};
    QTest::newRow("an edit replaces only its pad; the root stays a cut")
        << QJsonObject{{"name", "A"}, {"solid", cutRoot}} << one << distance << false << false << "add" << 0.0
        << "solid.b"
        << "A"
        << QJsonObject{{"name", "A"},
                       {"solid", QJsonObject{{"kind", "cut"}, {"a", kExtrudeBox}, {"b", pad12}}}};
  }

  void Candidates() {
    QFETCH(QJsonObject, spec);
    QFETCH(ExtrudeSide, side);
    QFETCH(ExtrudeExtent, extent);
    QFETCH(bool, flip);
    QFETCH(bool, onFace);
    QFETCH(QString, operation);
    QFETCH(double, taper);
    QFETCH(QString, address);
    QFETCH(QString, partName);
    QFETCH(QJsonObject, expected);
    ExtrudeSettings settings;
    settings.spec = spec;
    settings.side = side;
    settings.extent = extent;
    // The lengths are the same for every row and all different, so a number in a result shows
    // which setting it came from.
    settings.distanceMm = 12;
    settings.distance2Mm = 4;
    settings.throughAllMm = 70;
    settings.flip = flip;
    settings.onFace = onFace;
    settings.operation = operation;
    settings.taperDeg = taper;
    settings.faceToken = kExtrudeFace3;
    settings.address = address;
    settings.partName = partName;
    settings.profile = kExtrudeProfile;
    QCOMPARE(ExtrudeCandidate(settings), expected);
  }

  void ThroughAll_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<double>("length");
    const auto measured = [](const QJsonValue& size) {
      return QJsonObject{{"measured", QJsonObject{{"sizeMm", size}}}};
    };
    // The diagonal of 10, 20, 20 is the root of 900, which is 30, and twice that plus 10 gives 70.
    // In the next row "x" counts as 0, so 0, 3, 4 has the diagonal 5 and the length is 20.
    QTest::newRow("twice the diagonal and ten") << measured(QJsonArray{10, 20, 20}) << 70.0;
    QTest::newRow("an entry that is no number counts as 0") << measured(QJsonArray{"x", 3, 4}) << 20.0;
    // The size must have exactly three entries. With two, with four or with no measure at all, the
    // length falls back to 1000.
    QTest::newRow("two numbers") << measured(QJsonArray{100, 0}) << 1000.0;
    QTest::newRow("four numbers") << measured(QJsonArray{1, 2, 3, 4}) << 1000.0;
    QTest::newRow("no measure") << QJsonObject() << 1000.0;
  }

  void ThroughAll() {
    QFETCH(QJsonObject, answer);
    QFETCH(double, length);
    QCOMPARE(ThroughAllLength(answer), length);
  }

  // A replacement that runs through absent or non-object members makes them objects.
  void ReplacementMakesItsWay() {
    const QJsonObject node{{"kind", "pad"}};
    // The 5 under "solid" cannot hold members, so an object takes its place and "of" is made
    // inside it, down to the node at "b". The name beside the path is kept.
    QCOMPARE(ReplacedAtPath(QJsonObject{{"name", "A"}, {"solid", 5}}, {"solid", "of", "b"}, 0, node),
             (QJsonObject{{"name", "A"}, {"solid", QJsonObject{{"of", QJsonObject{{"b", node}}}}}}));
    // From depth 1 the first segment is skipped.
    QCOMPARE(ReplacedAtPath(QJsonObject{{"a", 1}}, {"solid", "a"}, 1, node), (QJsonObject{{"a", node}}));
  }

  // The rows a new extrusion opens with, on an empty part and on a part with a solid.
  void NewExtrusionOpens_data() {
    QTest::addColumn<bool>("hasSolid");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("operationOn");
    QTest::addColumn<QString>("operationTip");
    QTest::addColumn<bool>("throughAllOn");
    QTest::addColumn<bool>("upToFaceOn");
    QTest::newRow("first body") << false << false << "New Body" << false
                                << "The first body of a part is a new body." << false << false;
    // A wish to cut gives way on an empty part: the operation is New Body and locked, just as in
    // the row above. Through All stays off as well, since it goes with Cut.
    QTest::newRow("first body with cut wanted")
        << false << true << "New Body" << false << "The first body of a part is a new body." << false
        << false;
    QTest::newRow("join") << true << false << "Join" << true
                          << "Joins the extrusion to the part, or cuts it away." << false << true;
    QTest::newRow("cut") << true << true << "Cut" << true
                         << "Joins the extrusion to the part, or cuts it away." << true << true;
  }

  void NewExtrusionOpens() {
    QFETCH(bool, hasSolid);
    QFETCH(bool, cut);
    QFETCH(QString, operation);
    QFETCH(bool, operationOn);
    QFETCH(QString, operationTip);
    QFETCH(bool, throughAllOn);
    QFETCH(bool, upToFaceOn);
    // The dialog is built but not shown, which is why the hidden rows below are tested with
    // isHidden() and not with isVisible().
    ExtrudeDialog d(nullptr, ExtrudeNew(hasSolid, cut));
    QCOMPARE(d.windowTitle(), QString("Extrude"));
    QCOMPARE(KeskTest::HandIdOf(&d), QString("extrude"));
    QCOMPARE(d.profileLabel->text(), QString("Sketch2"));
    QVERIFY(d.supportLabel);
    QCOMPARE(d.supportLabel->text(), QString("XY plane"));
    QCOMPARE(d.operation->currentText(), operation);
    QCOMPARE(d.operation->isEnabled(), operationOn);
    QCOMPARE(d.operation->toolTip(), operationTip);
    // Extent holds Distance at index 0, Through All at 1 and Up to Face at 2. A choice that does
    // not apply stays in the list, disabled, with a tooltip that gives the reason.
    QCOMPARE(ItemOn(d.extent, 1), throughAllOn);
    QCOMPARE(ItemTip(d.extent, 1), throughAllOn ? QString() : QString("Through All applies to Cut."));
    QCOMPARE(ItemOn(d.extent, 2), upToFaceOn);
    QCOMPARE(ItemTip(d.extent, 2), upToFaceOn ? QString() : QString("Up to Face needs a part to run to."));
    QCOMPARE(d.distance->value(), 10.0);
    QVERIFY(d.faceRow->isHidden() && d.faceCaption->isHidden());
    QVERIFY(d.distance2->isHidden() && d.distance2Caption->isHidden());
    QVERIFY(d.ok->isEnabled());
    QCOMPARE(KeskTest::HandIdOf(d.ok), QString("extrude.ok"));
    QCOMPARE(KeskTest::HandIdOf(d.buttons->button(QDialogButtonBox::Cancel)), QString("extrude.cancel"));
    // Opening the dialog already asks for a preview. Tests that want to see whether a single step
    // starts the timer have to stop it first.
    QVERIFY(d.previewTimer->isActive());
  }

  // Through All under Cut says so; leaving Cut takes Extent back to Distance.
  void ThroughAllFollowsCut() {
    ExtrudeDialog d(nullptr, ExtrudeNew(true, true));
    d.extent->setCurrentIndex(1);
    QCOMPARE(d.said->text(), QString("Through All: cuts through the whole part."));
    QVERIFY(!d.distance->isEnabled());
    // Through All cannot outlive Cut: changing the operation disables the choice and also moves
    // Extent off it, which clears the message and makes the distance editable again.
    d.operation->setCurrentIndex(1);
    QCOMPARE(d.extent->currentText(), QString("Distance"));
    QVERIFY(!ItemOn(d.extent, 1));
    QCOMPARE(d.said->text(), QString());
    QVERIFY(d.distance->isEnabled());
  }

  // Up to Face runs on one side to one face: OK waits for a face, a pick of one the part
  // has sets it and previews, Clear takes it away without a preview.
  void UpToFaceWaitsForAFace() {
    ExtrudeDialog d(nullptr, ExtrudeNew(true, false));
    d.direction->setCurrentIndex(2);
    QVERIFY(!d.distance2->isHidden() && !d.distance2Caption->isHidden());
    // A value that is not the default, so that the check after the switch shows that the second
    // distance is only hidden and keeps its 7.
    d.distance2->setValue(7);
    QVERIFY(!d.TakeFacePick(3));  // not while Extent is Distance
    // Up to Face overrides the two sides chosen above: Direction goes back to One Side and is
    // locked, and the second distance disappears with it.
    d.extent->setCurrentIndex(2);
    QCOMPARE(d.direction->currentText(), QString("One Side"));
    QVERIFY(!d.direction->isEnabled());
    QCOMPARE(d.direction->toolTip(), QString("Up to Face runs to one face, on one side."));
    QVERIFY(d.distance2->isHidden() && d.distance2Caption->isHidden());
    QCOMPARE(d.distance2->value(), 7.0);
    QVERIFY(!d.faceRow->isHidden() && !d.faceCaption->isHidden());
    QVERIFY(!d.distance->isEnabled());
    QVERIFY(!d.ok->isEnabled());
    QCOMPARE(d.ok->toolTip(), QString("Requires a face"));

    // The changes above may have left a preview waiting. With the timer stopped, finding it active
    // later can only come from the pick being tested.
    d.previewTimer->stop();
    // Face 3 is the only face in the opening. 0 and 4 are therefore refused, and a refused pick
    // neither sets a face nor starts a preview.
    QVERIFY(!d.TakeFacePick(0));
    QVERIFY(!d.TakeFacePick(4));  // a face the part does not hold
    QVERIFY(!d.previewTimer->isActive());
    QVERIFY(d.TakeFacePick(3));
    QVERIFY(d.previewTimer->isActive());
    QCOMPARE(d.faceLabel->text(), QString("Face 3"));
    QVERIFY(d.ok->isEnabled());
    QCOMPARE(d.ok->toolTip(), QString());
    QCOMPARE(d.Settings(ExtrudeSettings()).faceToken, kExtrudeFace3);

    d.previewTimer->stop();
    d.faceClear->click();
    QCOMPARE(d.faceLabel->text(), QString("None"));
    QVERIFY(!d.ok->isEnabled());
    // Without a face there is nothing to run to, so clearing it disables OK and starts no preview.
    // The token in Settings() becomes empty again.
    QVERIFY(!d.previewTimer->isActive());
    QCOMPARE(d.Settings(ExtrudeSettings()).faceToken, QString());

    // Back on Distance a face is no longer required, so OK is enabled although the face was
    // cleared.
    d.extent->setCurrentIndex(0);
    QVERIFY(d.direction->isEnabled());
    QCOMPARE(d.direction->toolTip(), QString());
    QVERIFY(d.ok->isEnabled());
  }

  // An edited pad opens on its own values; its operation is what its parent made it.
  void EditOpensOnTheNode_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("parentKind");
    QTest::addColumn<QJsonObject>("node");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("extent");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<double>("taper");
    QTest::addColumn<QString>("face");
    // The height 3.456 opens as 3.46 because the box holds two decimals. Rows whose pad has no
    // heightMm open on 10, the same distance a new extrusion starts with.
    QTest::newRow("the root pad") << "solid"
                                  << "" << ExtrudePad({{"heightMm", 3.456}}) << "New Body"
                                  << "One Side"
                                  << "Distance" << 3.46 << false << 0.0 << "None";
    QTest::newRow("b of a cut") << "solid.b"
                                << "cut" << ExtrudePad({{"direction", "reverse"}, {"taperDeg", 2.5}}) << "Cut"
                                << "One Side"
                                << "Distance" << 10.0 << true << 2.5 << "None";
    // Only the b side of a cut or fuse was joined or cut by its parent. The a side is the body
    // that b is applied to, so it reads as New Body although the parent is a cut.
    QTest::newRow("a of a cut") << "solid.a"
                                << "cut" << ExtrudePad({{"symmetric", true}}) << "New Body"
                                << "Symmetric"
                                << "Distance" << 10.0 << false << 0.0 << "None";
    // Two cases in one row: a pad with atMm and no "symmetric" member opens as Symmetric, and a
    // height of 12345 is held to 10000, the most the distance box takes.
    QTest::newRow("b of a fuse") << "solid.b"
                                 << "fuse" << ExtrudePad({{"atMm", QJsonArray{0, 0, 0}}, {"heightMm", 12345}})
                                 << "Join"
                                 << "Symmetric"
                                 << "Distance" << 10000.0 << false << 0.0 << "None";
    QTest::newRow("up to a face") << "solid.b"
                                  << "fuse" << ExtrudePad({{"upToFace", kExtrudeFace3}}) << "Join"
                                  << "One Side"
                                  << "Up to Face" << 10.0 << false << 0.0 << "Face 3";
  }

  void EditOpensOnTheNode() {
    QFETCH(QString, address);
    QFETCH(QString, parentKind);
    QFETCH(QJsonObject, node);
    QFETCH(QString, operation);
    QFETCH(QString, direction);
    QFETCH(QString, extent);
    QFETCH(double, distance);
    QFETCH(bool, flip);
    QFETCH(double, taper);
    QFETCH(QString, face);
    ExtrudeOpening opening = ExtrudeNew(true, false);
    // Setting the address is what makes this an edit: the title changes, the support label is not
    // created and its pointer stays null, and the operation is locked for every row, even though
    // the part has a solid.
    opening.address = address;
    opening.parentKind = parentKind;
    opening.node = node;
    opening.profileLabel = "Sketch1";
    ExtrudeDialog d(nullptr, opening);
    QCOMPARE(d.windowTitle(), QString("Edit Extrude"));
    QCOMPARE(d.profileLabel->text(), QString("Sketch1"));
    QVERIFY(!d.supportLabel);
    QCOMPARE(d.operation->currentText(), operation);
    QVERIFY(!d.operation->isEnabled());
    QCOMPARE(d.operation->toolTip(), QString("The operation is kept from when the extrusion was made."));
    QCOMPARE(d.direction->currentText(), direction);
    QCOMPARE(d.extent->currentText(), extent);
    QCOMPARE(d.distance->value(), distance);
    QCOMPARE(d.flip->isChecked(), flip);
    QCOMPARE(d.taper->value(), taper);
    QCOMPARE(d.faceLabel->text(), face);
    QVERIFY(d.ok->isEnabled());
  }

  // A burst of changes gives one preview, the pause after the last of them.
  void BurstGivesOnePreview() {
    ExtrudeDialog d(nullptr, ExtrudeNew(true, false));
    // The wait is shortened before the changes, so that each of them restarts the timer with 50
    // ms. The 5000 below is just the longest the test waits for the timeout.
    d.SetPreviewWaitMs(50);
    QSignalSpy fired(d.previewTimer, &QTimer::timeout);
    // Five distances, 11 to 15, and then the flip follow each other without returning to the event
    // loop, so the timer cannot fire between them. The preview already waiting since the dialog
    // opened is absorbed as well, which leaves one timeout.
    for (int i = 1; i <= 5; ++i) d.distance->setValue(10 + i);
    d.flip->setChecked(true);
    QVERIFY(fired.wait(5000));
    QCOMPARE(fired.size(), 1);
    // The timer does not run again by itself after firing. Settings() then holds the last values
    // of the burst, 15 and flipped, and gives Join as the word "add" that the spec functions take.
    QVERIFY(!d.previewTimer->isActive());
    const ExtrudeSettings s = d.Settings(ExtrudeSettings());
    QCOMPARE(s.distanceMm, 15.0);
    QVERIFY(s.flip);
    QCOMPARE(s.operation, QString("add"));
  }
};

KESK_TEST(ExtrudeDialogTest)
#include "ExtrudeDialogTest.moc"
