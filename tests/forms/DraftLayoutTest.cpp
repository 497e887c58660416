/*
 * Checks how a draft layout is read, described, written as JSON and drawn, first through the free
 * functions and then through the dialog that uses them. The dialog tests build a DraftLayoutForm
 * without showing it, find its controls by hand id, drive them as a user would, and compare both
 * the lists on screen and the public wanted layout behind them. The picture tests go round the
 * controls: they put a layout straight into wanted, render the picture widget into an image and
 * probe single pixels. Each test builds its own form or layout, so nothing carries over from one
 * to the next.
 */
#include "KeskTest.h"

#include "forms/DraftLayoutForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "FormsTestKit.h"

namespace {

using FormsTestKit::Hand;
using FormsTestKit::Rows;
using FormsTestKit::Compact;

// Makes a shape with just its kind and name set and the other fields at their defaults. Several
// tests rely on those defaults, such as a polygon's 6 sides, a line that starts at 0,0 and a
// circle of radius 0.
DraftShapeWanted Shape(const QString& kind, const QString& name) {
  DraftShapeWanted shape;
  shape.kind = kind;
  shape.name = name;
  return shape;
}

// The picture of a layout, 280 by 200 pixels.
QImage Picture(const DraftLayoutWanted& layout) {
  DraftLayoutForm form(nullptr);
  // The layout is assigned without telling the form, which works because the widget has not
  // painted yet: the render below is its first paint, and it finds the new layout in place.
  form.wanted = layout;
  QWidget* picture = Hand<QWidget>(&form, "draft-layout.picture");
  picture->setParent(nullptr);  // out of the dialog's layout, so its size holds
  picture->resize(280, 200);
  // A new QImage has uninitialised pixels. PictureOfNothing compares whole images, so it depends
  // on the render painting every one of the 280 by 200, background included.
  QImage image(280, 200, QImage::Format_ARGB32);
  picture->render(&image);
  // Taking the widget out of the form also took it out of the form's ownership. Handing it back
  // lets the form delete it on return; without this each call would leak one widget.
  picture->setParent(&form);
  return image;
}

// An outline passes through (x, y), give or take the antialiased pixel beside it.
bool Lit(const QImage& image, int x, int y) {
  // A line centred on a whole coordinate spreads over the pixels on both sides of it, so four are
  // looked at: Lit(image, 16, 120) reads x 15 and 16 at y 119 and 120. One of them brighter than
  // 60 is enough. x and y must be at least 1, or the pixel read falls outside the image.
  for (int dx = -1; dx <= 0; ++dx)
    for (int dy = -1; dy <= 0; ++dy)
      if (qGray(image.pixel(x + dx, y + dy)) > 60) return true;
  return false;
}

}  // namespace

// The slots ending in _data fill the table for the slot of the same name, which Qt Test then runs
// once per row. A column added there must be fetched under the same name and type in the test.
class DraftLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void Points_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("good");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("why");
    QTest::newRow("three") << "0,0; 40,0; 40,20" << true << 3 << "";
    QTest::newRow("trailing semicolon") << "0,0; 40,0; 40,20;" << true << 3 << "";
    // A piece with no characters between semicolons is dropped, so two points remain. The row
    // "blank piece kept" differs by one space: that piece is not empty, so it is read as point 2,
    // fails, and is quoted trimmed as "".
    QTest::newRow("empty piece dropped") << "0,0;;1,1" << true << 2 << "";
    QTest::newRow("empty text") << "" << true << 0 << "";
    QTest::newRow("only semicolons") << ";;" << true << 0 << "";
    QTest::newRow("exponent and sign") << "-1.5e2, +3" << true << 1 << "";
    QTest::newRow("blank piece kept") << "0,0; ;1,1" << false << 0 << "point 2, \"\", is not two numbers x,y";
    QTest::newRow("three fields") << "1,2,3" << false << 0 << "point 1, \"1,2,3\", is not two numbers x,y";
    QTest::newRow("empty field") << "1," << false << 0 << "point 1, \"1,\", is not two numbers x,y";
    QTest::newRow("one field") << "1;2" << false << 0 << "point 1, \"1\", is not two numbers x,y";
    // The first point is good, yet the expected count is 0: one bad piece refuses the whole text,
    // and the points read before it are not handed back. The reason counts pieces from 1.
    QTest::newRow("later bad") << "0,0; x" << false << 0 << "point 2, \"x\", is not two numbers x,y";
    QTest::newRow("not finite") << "inf,0" << false << 0 << "point 1, \"inf,0\", is not two numbers x,y";
    // A field may carry a length unit, and mixing units within one point is accepted. An angle
    // unit is refused with a reason of its own, which says what the box takes, rather than with
    // the general "not two numbers" wording.
    QTest::newRow("lengths with their units") << "0,0; 1 in, 2 cm" << true << 2 << "";
    QTest::newRow("an angle refused")
        << "0,0; 1, 90 deg" << false << 0
        << "point 2: \"90 deg\" is an angle, and this box takes a length (mm, cm, m, in, ft)";
  }
  void Points() {
    QFETCH(QString, text);
    QFETCH(bool, good);
    QFETCH(int, count);
    QFETCH(QString, why);
    // The list starts with a stray point to show that it is replaced, not added to. "0,0; 40,0;
    // 40,20" must leave 3 points and not 4, and a refused text must leave none.
    QList<QPointF> points{QPointF(9, 9)};
    QString reason;
    QCOMPARE(ParseDraftPoints(text, points, reason), good);
    QCOMPARE(points.size(), count);
    QCOMPARE(reason, why);
  }

  void ReadPointsInOrder() {
    QList<QPointF> points;
    QString why;
    // Spaces round the pieces and round each number are ignored, and x comes before y: " 40 , -2.5
    // " gives (40, -2.5).
    QVERIFY(ParseDraftPoints(" 0,0; 40 , -2.5 ", points, why));
    QCOMPARE(points, (QList<QPointF>{QPointF(0, 0), QPointF(40, -2.5)}));
  }

  void MembersAndLabels_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("why");
    // An empty answer means that the kind takes the member. Otherwise the sentence is put together
    // from the kind's label in lower case, the members it does take and the one asked for, which
    // is why polyline is spoken of as a wire.
    QTest::newRow("taken") << "rectangle" << "widthMm" << "";
    QTest::newRow("circle no width") << "circle" << "widthMm" << "a circle takes atMm, radiusMm and no widthMm";
    QTest::newRow("arc article") << "arc" << "atMm" << "a arc 3 points takes fromMm, throughMm, toMm and no atMm";
    QTest::newRow("wire") << "polyline" << "atMm" << "a wire takes pointsMm, closed and no atMm";
    // Kinds and members are matched by exact case. "Circle" is not the kind "circle", so it has no
    // members to list, and "Sides" in the next row is not the polygon's "sides".
    QTest::newRow("unknown kind") << "Circle" << "atMm" << "a circle takes  and no atMm";
    QTest::newRow("member case") << "polygon" << "Sides" << "a polygon takes atMm, radiusMm, sides and no Sides";
  }
  void MembersAndLabels() {
    QFETCH(QString, kind);
    QFETCH(QString, member);
    QFETCH(QString, why);
    QCOMPARE(WhyDraftMemberUnused(kind, member), why);
  }

  void KindsInOrder() {
    QCOMPARE(DraftShapeKinds(), (QStringList{"rectangle", "circle", "polygon", "line", "polyline", "arc"}));
    QStringList labels;
    for (const QString& kind : DraftShapeKinds()) labels << DraftKindLabel(kind);
    QCOMPARE(labels, (QStringList{"Rectangle", "Circle", "Polygon", "Line", "Wire", "Arc 3 Points"}));
    // An unknown kind is not an error here: its label is the kind itself and its member list is
    // empty. The wording and the JSON of such a shape fall back in the same way.
    QCOMPARE(DraftKindLabel("spline"), QStringLiteral("spline"));
    QVERIFY(DraftMembersOf("spline").isEmpty());
  }

  void Said() {
    DraftShapeWanted rectangle = Shape("rectangle", "shape1");
    rectangle.widthMm = 80;
    rectangle.heightMm = 12.25;
    QCOMPARE(DraftShapeSaid(rectangle), QStringLiteral("Rectangle shape1 80 x 12.25"));
    DraftShapeWanted circle = Shape("circle", "c");
    // A number that does not end is cut to eight threes, while 12.25 and 80 above are written
    // without padding zeros.
    circle.radiusMm = 1.0 / 3;
    QCOMPARE(DraftShapeSaid(circle), QStringLiteral("Circle c r0.33333333"));
    DraftShapeWanted polygon = Shape("polygon", "shape3");
    polygon.radiusMm = 10;
    QCOMPARE(DraftShapeSaid(polygon), QStringLiteral("Polygon shape3 6 sides r10"));
    DraftShapeWanted line = Shape("line", "shape4");
    line.toMm = {40, 0};
    QCOMPARE(DraftShapeSaid(line), QStringLiteral("Line shape4 0,0 to 40,0"));
    DraftShapeWanted wire = Shape("polyline", "shape5");
    wire.pointsMm = {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)};
    QCOMPARE(DraftShapeSaid(wire), QStringLiteral("Wire shape5 3 points"));
    wire.closed = true;
    QCOMPARE(DraftShapeSaid(wire), QStringLiteral("Wire shape5 3 points closed"));
    DraftShapeWanted arc = Shape("arc", "a");
    arc.throughMm = {0, -10};
    QCOMPARE(DraftShapeSaid(arc), QStringLiteral("Arc 3 Points a via 0,-10"));
    QCOMPARE(DraftShapeSaid(Shape("spline", "s")), QStringLiteral("spline s"));

    // The text names the edge for a length and leaves it out for a radius, even though the radius
    // below is given edge 3. The place is added when the flag before it is true: here "at 10,-5",
    // and nothing for the radius with its flag false.
    DraftDimensionWanted length{"shape1", "length", 2, true, {10, -5}};
    QCOMPARE(DraftDimensionSaid(length), QStringLiteral("length of shape1 edge 2 at 10,-5"));
    DraftDimensionWanted radius{"shape2", "radius", 3, false, {1, 1}};
    QCOMPARE(DraftDimensionSaid(radius), QStringLiteral("radius of shape2"));
  }

  void ShapeJson_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("json");
    // QJsonObject keeps its keys sorted, so the expected texts list them alphabetically and not in
    // the order they were set. Whole numbers come out without a decimal point, as 3 and not 3.0.
    QTest::newRow("rectangle") << "rectangle"
                               << R"({"atMm":[1,2],"heightMm":4,"kind":"rectangle","name":"s","widthMm":3})";
    QTest::newRow("circle") << "circle" << R"({"atMm":[1,2],"kind":"circle","name":"s","radiusMm":10})";
    QTest::newRow("polygon") << "polygon"
                             << R"({"atMm":[1,2],"kind":"polygon","name":"s","radiusMm":10,"sides":5})";
    QTest::newRow("line") << "line" << R"({"fromMm":[5,6],"kind":"line","name":"s","toMm":[9,0.5]})";
    QTest::newRow("wire") << "polyline" << R"({"closed":true,"kind":"polyline","name":"s","pointsMm":[[0,0],[4,0.25]]})";
    QTest::newRow("arc") << "arc"
                         << R"({"fromMm":[5,6],"kind":"arc","name":"s","throughMm":[7,8],"toMm":[9,0.5]})";
    // With a kind it does not know, the writer still gives the kind and the name but none of the
    // measures, although the test sets all of them.
    QTest::newRow("unknown") << "Circle" << R"({"kind":"Circle","name":"s"})";
  }
  void ShapeJson() {
    QFETCH(QString, kind);
    QFETCH(QString, json);
    // Every field set, so only the kind decides what is written.
    DraftShapeWanted shape = Shape(kind, "s");
    shape.atMm = {1, 2};
    shape.widthMm = 3;
    shape.heightMm = 4;
    shape.radiusMm = 10;
    shape.sides = 5;
    shape.fromMm = {5, 6};
    shape.throughMm = {7, 8};
    shape.toMm = {9, 0.5};
    shape.pointsMm = {QPointF(0, 0), QPointF(4, 0.25)};
    shape.closed = true;
    QCOMPARE(Compact(DraftShapeJson(shape)), json);
  }

  void OpenWireHasNoClosedKey() {
    DraftShapeWanted wire = Shape("polyline", "w");
    // An open wire leaves the key out instead of writing false. The points are written even when
    // there are none, as an empty array.
    QCOMPARE(Compact(DraftShapeJson(wire)), QStringLiteral(R"({"kind":"polyline","name":"w","pointsMm":[]})"));
  }

  void LayoutJson() {
    DraftLayoutWanted layout;
    QCOMPARE(Compact(DraftLayoutJson(layout)),
             QStringLiteral(R"({"dimensions":[],"name":"","notes":[],"plane":"xy","shapes":[]})"));
    // This layout has two troubles, no shapes and an empty name, and the answer speaks of the
    // shapes: that check comes first. It is why NameMustBeAFileName adds a circle before it tries
    // its names.
    QCOMPARE(WhyDraftCannotBeWritten(layout), QStringLiteral("the layout draws nothing, so nothing was drafted"));
    layout.name = "plate";
    layout.plane = "xz";
    layout.shapes << Shape("circle", "c");
    // Both dimensions hold the place 3,4, but the first has its flag false, so its JSON has no
    // atMm. Unlike the spoken form, the JSON gives the edge for a radius too.
    layout.dimensions << DraftDimensionWanted{"c", "radius", 1, false, {3, 4}}
                      << DraftDimensionWanted{"c", "length", 2, true, {3, 4}};
    layout.notes << DraftNoteWanted{"hole", {1.5, 2}};
    QCOMPARE(Compact(DraftLayoutJson(layout)),
             QStringLiteral(R"({"dimensions":[{"edge":1,"kind":"radius","of":"c"},{"atMm":[3,4],"edge":2,"kind":"length","of":"c"}],)"
                            R"("name":"plate","notes":[{"atMm":[1.5,2],"text":"hole"}],"plane":"xz",)"
                            R"("shapes":[{"atMm":[0,0],"kind":"circle","name":"c","radiusMm":0}]})"));
    // One shape is enough to write the layout, even this circle of radius 0. The check asks
    // whether there are shapes, not whether they would show in the picture.
    QCOMPARE(WhyDraftCannotBeWritten(layout), QString());
  }

  void NameMustBeAFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("parent") << "../x";
    QTest::newRow("option") << "-x";
  }
  void NameMustBeAFileName() {
    QFETCH(QString, name);
    DraftLayoutWanted layout;
    layout.name = name;
    layout.shapes << Shape("circle", "c");
    QVERIFY(WhyDraftCannotBeWritten(layout).startsWith(QString("\"%1\" cannot be a file name").arg(name)));
  }

  // ---- the dialog

  void FreshDialog() {
    DraftLayoutForm form(nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("New Draft Layout"));
    QCOMPARE(form.wanted.name, QStringLiteral("layout"));
    QPushButton* draft = Hand<QPushButton>(&form, "draft-layout.draft-it");
    QVERIFY(!draft->isEnabled());
    QCOMPARE(draft->property("primary").toBool(), true);
    QLabel* trouble = Hand<QLabel>(&form, "draft-layout.trouble");
    QCOMPARE(trouble->text(), QStringLiteral("the layout draws nothing, so nothing was drafted"));
    // The form is never shown, so isVisible() would be false for every control. isHidden() asks
    // instead whether the control itself was hidden, which can be tested without a window.
    QVERIFY(!trouble->isHidden());
    QCOMPARE(Hand<QLabel>(&form, "draft-layout.spec")->text(),
             QStringLiteral(R"({"dimensions":[],"name":"layout","notes":[],"plane":"xy","shapes":[]})"));
    // This tooltip also shows that the form opens on the rectangle: a control the current kind has
    // no use for carries the sentence from WhyDraftMemberUnused.
    QCOMPARE(Hand<QDoubleSpinBox>(&form, "draft-layout.radius")->toolTip(),
             QStringLiteral("a rectangle takes atMm, widthMm, heightMm and no radiusMm"));
    QVERIFY(!Hand<QDoubleSpinBox>(&form, "draft-layout.dimension-at-x")->isEnabled());
  }

  void FollowKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("rectangle") << "rectangle" << QStringList{"at-x", "at-y", "width", "height"};
    QTest::newRow("circle") << "circle" << QStringList{"at-x", "at-y", "radius"};
    QTest::newRow("polygon") << "polygon" << QStringList{"at-x", "at-y", "radius", "sides"};
    QTest::newRow("line") << "line" << QStringList{"from-x", "from-y", "to-x", "to-y"};
    QTest::newRow("wire") << "polyline" << QStringList{"points", "closed"};
    QTest::newRow("arc") << "arc"
                         << QStringList{"from-x", "from-y", "through-x", "through-y", "to-x", "to-y"};
  }
  void FollowKind() {
    QFETCH(QString, kind);
    QFETCH(QStringList, enabled);
    DraftLayoutForm form(nullptr);
    QComboBox* tool = Hand<QComboBox>(&form, "draft-layout.kind");
    // Kinds are looked up by item data, as the visible labels differ from them: "polyline" is
    // listed as "Wire". An unknown kind would give index -1 and leave no kind selected.
    tool->setCurrentIndex(tool->findData(kind));
    const QStringList all{"at-x", "at-y", "width", "height", "radius", "sides", "from-x", "from-y",
                          "through-x", "through-y", "to-x", "to-y", "points", "closed"};
    for (const QString& word : all) {
      QWidget* control = Hand<QWidget>(&form, "draft-layout." + word);
      QVERIFY2(control, qPrintable(word));
      QCOMPARE(control->isEnabled(), enabled.contains(word));
      QCOMPARE(control->isHidden(), false);
      // A control is either enabled with no tooltip or disabled with one that says why, and it is
      // not hidden in either case. The list above names all 14 controls so that those which must
      // be off are checked as well.
      QCOMPARE(control->toolTip().isEmpty(), enabled.contains(word));
    }
    if (kind == "polyline")
      QCOMPARE(Hand<QWidget>(&form, "draft-layout.at-x")->toolTip(),
               QStringLiteral("a wire takes pointsMm, closed and no atMm"));
  }

  void AddAndRemoveCascade() {
    DraftLayoutForm form(nullptr);
    QComboBox* tool = Hand<QComboBox>(&form, "draft-layout.kind");
    QPushButton* addShape = Hand<QPushButton>(&form, "draft-layout.add-shape");
    QPushButton* addDimension = Hand<QPushButton>(&form, "draft-layout.add-dimension");
    QComboBox* of = Hand<QComboBox>(&form, "draft-layout.dimension-of");
    QComboBox* dimensionKind = Hand<QComboBox>(&form, "draft-layout.dimension-kind");
    QListWidget* shapes = Hand<QListWidget>(&form, "draft-layout.shapes");
    QListWidget* dimensions = Hand<QListWidget>(&form, "draft-layout.dimensions");
    QLineEdit* shapeName = Hand<QLineEdit>(&form, "draft-layout.shape-name");

    addDimension->click();  // no shape yet: nothing
    QVERIFY(form.wanted.dimensions.isEmpty());

    addShape->click();
    // Adding a shape moves the proposed name on, from shape1 to shape2. The test counts on this
    // for the circle below, which it adds without typing a name.
    QCOMPARE(shapeName->text(), QStringLiteral("shape2"));
    QVERIFY(Hand<QPushButton>(&form, "draft-layout.draft-it")->isEnabled());
    tool->setCurrentIndex(tool->findData("circle"));
    addShape->click();
    QCOMPARE(Rows(shapes), (QStringList{"Rectangle shape1 80 x 40", "Circle shape2 r10"}));

    of->setCurrentIndex(0);
    addDimension->click();
    of->setCurrentIndex(1);
    dimensionKind->setCurrentText("radius");
    addDimension->click();
    of->setCurrentIndex(0);
    // The kind goes back to length before the edge is set, since choosing radius puts the edge at
    // 1 and disables its box.
    dimensionKind->setCurrentText("length");
    Hand<QSpinBox>(&form, "draft-layout.dimension-edge")->setValue(3);
    addDimension->click();
    QCOMPARE(Rows(dimensions),
             (QStringList{"length of shape1 edge 1", "radius of shape2", "length of shape1 edge 3"}));

    shapes->setCurrentRow(0);
    // Dimensions point to shapes by name, so removing shape1 must take both of its lengths along,
    // edges 1 and 3, and leave the radius of shape2. The choice of shapes to measure shrinks with
    // it.
    Hand<QPushButton>(&form, "draft-layout.remove-shape")->click();
    QCOMPARE(Rows(shapes), QStringList{"Circle shape2 r10"});
    QCOMPARE(Rows(dimensions), QStringList{"radius of shape2"});
    QCOMPARE(form.wanted.dimensions.size(), 1);
    QCOMPARE(of->count(), 1);
    QCOMPARE(of->itemText(0), QStringLiteral("shape2"));
    QCOMPARE(shapeName->text(), QStringLiteral("shape3"));  // left as it was

    // With no row selected the button still removes a shape, here the one that is left. Its radius
    // goes too, and as the layout is empty again the draft button is disabled.
    shapes->setCurrentRow(-1);
    Hand<QPushButton>(&form, "draft-layout.remove-shape")->click();
    QVERIFY(form.wanted.shapes.isEmpty());
    QVERIFY(form.wanted.dimensions.isEmpty());
    QVERIFY(!Hand<QPushButton>(&form, "draft-layout.draft-it")->isEnabled());
  }

  void BadWireAddsNothing() {
    DraftLayoutForm form(nullptr);
    QComboBox* tool = Hand<QComboBox>(&form, "draft-layout.kind");
    tool->setCurrentIndex(tool->findData("polyline"));
    QLineEdit* points = Hand<QLineEdit>(&form, "draft-layout.points");
    points->setText("0,0; x");
    Hand<QPushButton>(&form, "draft-layout.add-shape")->click();
    QLabel* trouble = Hand<QLabel>(&form, "draft-layout.shape-trouble");
    QVERIFY(!trouble->isHidden());
    QCOMPARE(trouble->text(), QStringLiteral("point 2, \"x\", is not two numbers x,y"));
    QVERIFY(form.wanted.shapes.isEmpty());
    // After a refusal the text stays as typed, ready to be corrected, and the proposed name does
    // not move on, because no shape has used it.
    QCOMPARE(points->text(), QStringLiteral("0,0; x"));
    QCOMPARE(Hand<QLineEdit>(&form, "draft-layout.shape-name")->text(), QStringLiteral("shape1"));

    // An empty points box is not a refusal: it reads as zero points, so a wire with none is added.
    // The earlier trouble must disappear as soon as an add succeeds.
    points->clear();
    Hand<QPushButton>(&form, "draft-layout.add-shape")->click();
    QVERIFY(trouble->isHidden());
    QCOMPARE(Rows(Hand<QListWidget>(&form, "draft-layout.shapes")), QStringList{"Wire shape1 0 points"});
  }

  void RepeatedShapeNameRefused() {
    DraftLayoutForm form(nullptr);
    QLineEdit* shapeName = Hand<QLineEdit>(&form, "draft-layout.shape-name");
    Hand<QPushButton>(&form, "draft-layout.add-shape")->click();
    // The name box has already moved on to shape2, so the clash has to be typed. The spaces show
    // that names are trimmed before they are compared.
    shapeName->setText(" shape1 ");
    Hand<QPushButton>(&form, "draft-layout.add-shape")->click();
    QCOMPARE(form.wanted.shapes.size(), 1);
    QLabel* trouble = Hand<QLabel>(&form, "draft-layout.shape-trouble");
    QVERIFY(!trouble->isHidden());
    QCOMPARE(trouble->text(), QStringLiteral("another shape is called \"shape1\" already, and a dimension finds "
                                             "its shape by name: choose another name"));
  }

  void DimensionKindSwitchesEdge() {
    DraftLayoutForm form(nullptr);
    QSpinBox* edge = Hand<QSpinBox>(&form, "draft-layout.dimension-edge");
    QComboBox* kind = Hand<QComboBox>(&form, "draft-layout.dimension-kind");
    edge->setValue(5);
    kind->setCurrentText("radius");
    // A circle has one edge, so choosing radius resets the edge from 5 to 1 and locks it. Going
    // back to length unlocks the box but does not bring the 5 back.
    QCOMPARE(edge->value(), 1);
    QVERIFY(!edge->isEnabled());
    QCOMPARE(edge->toolTip(), QStringLiteral("a radius or a diameter is taken off the circle's one edge"));
    kind->setCurrentText("length");
    QVERIFY(edge->isEnabled());
    QCOMPARE(edge->value(), 1);
    QVERIFY(edge->toolTip().isEmpty());
  }

  void NotesAndName() {
    DraftLayoutForm form(nullptr);
    QLineEdit* text = Hand<QLineEdit>(&form, "draft-layout.note-text");
    text->setText("   ");
    Hand<QPushButton>(&form, "draft-layout.add-note")->click();
    QVERIFY(form.wanted.notes.isEmpty());
    text->setText(" M6 ");
    Hand<QDoubleSpinBox>(&form, "draft-layout.note-at-x")->setValue(2.5);
    Hand<QPushButton>(&form, "draft-layout.add-note")->click();
    QCOMPARE(Rows(Hand<QListWidget>(&form, "draft-layout.notes")), QStringList{"M6 at 2.5,0"});
    QVERIFY(text->text().isEmpty());

    // The shape is needed for the name checks that follow: without it the trouble would be that
    // nothing is drawn, and the draft button would stay disabled whatever the name.
    Hand<QPushButton>(&form, "draft-layout.add-shape")->click();
    Hand<QLineEdit>(&form, "draft-layout.name")->setText("../x");
    QPushButton* draft = Hand<QPushButton>(&form, "draft-layout.draft-it");
    QVERIFY(!draft->isEnabled());
    QVERIFY(Hand<QLabel>(&form, "draft-layout.trouble")->text().startsWith("\"../x\" cannot be a file name"));
    Hand<QLineEdit>(&form, "draft-layout.name")->setText(" plate ");
    QCOMPARE(form.wanted.name, QStringLiteral("plate"));
    QVERIFY(draft->isEnabled());
    draft->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
  }

  // ---- the picture

  void PictureOfARectangle() {
    DraftLayoutWanted layout;
    DraftShapeWanted rectangle = Shape("rectangle", "r");
    rectangle.widthMm = 80;
    rectangle.heightMm = 40;
    layout.shapes << rectangle;
    const QImage image = Picture(layout);
    // 3.1 pixels per millimetre: x 16 to 264, y 184 up to 60.
    QVERIFY(Lit(image, 16, 120));
    QVERIFY(Lit(image, 264, 120));
    QVERIFY(Lit(image, 140, 60));
    QVERIFY(Lit(image, 140, 184));
    // The dark probes stand 4 or 5 pixels outside the outline, far enough to miss its soft edge
    // but close enough to catch a wrong scale or margin. The last probe, at the middle, shows that
    // the shape is not filled.
    QVERIFY(!Lit(image, 12, 120));
    QVERIFY(!Lit(image, 269, 120));
    QVERIFY(!Lit(image, 140, 55));
    QVERIFY(!Lit(image, 140, 189));
    QVERIFY(!Lit(image, 140, 120));
  }

  void PictureOfAnArcBulges() {
    DraftLayoutWanted layout;
    DraftShapeWanted arc = Shape("arc", "a");
    arc.fromMm = {10, 0};
    arc.throughMm = {0, 10};
    arc.toMm = {-10, 0};
    layout.shapes << arc;
    const QImage up = Picture(layout);
    // 12.4 pixels per millimetre; the ends at the bottom, the top of the bulge at y 60.
    QVERIFY(Lit(up, 140, 60));
    QVERIFY(!Lit(up, 140, 184));
    // With the middle point below, the layout spans y -10 to 0, so the ends move to the top of the
    // picture, at y 60, and the bulge to y 184. Nothing is lit at (140, 60), as the ends are not
    // joined by a line.
    layout.shapes[0].throughMm = {0, -10};
    const QImage down = Picture(layout);
    QVERIFY(Lit(down, 140, 184));
    QVERIFY(!Lit(down, 140, 60));
  }

  void PictureOfNothing() {
    const QImage none = Picture(DraftLayoutWanted());
    DraftLayoutWanted dot;
    dot.shapes << Shape("circle", "c");  // radius 0
    QCOMPARE(Picture(dot), none);
    DraftShapeWanted circle = Shape("circle", "c");
    circle.radiusMm = 5;
    DraftLayoutWanted round;
    round.shapes << circle;
    QVERIFY(Picture(round) != none);
    // Only the words at the top left: the rest of the picture is background.
    bool litBelow = false;
    // The loops stop at the first bright pixel. They start at y 40, below the words, so a change
    // that lets the words reach lower would fail here.
    for (int y = 40; y < 200 && !litBelow; ++y)
      for (int x = 0; x < 280 && !litBelow; ++x) litBelow = qGray(none.pixel(x, y)) > 60;
    QVERIFY(!litBelow);
  }
};

KESK_TEST(DraftLayoutTest)
#include "DraftLayoutTest.moc"
