/*
 * Checks how sketches turn into JSON and come back, and how the engine's answers about a solved
 * sketch are read. Random sketches are written, parsed from text and read again, while fixed
 * sketches and fixtures pin the exact keys, words and defaults. A table of broken inputs then goes
 * to the three readers for the file, the record and the live state, comparing the refusal sentence
 * and what is left in the caller's variables. Output variables usually start with leftover
 * content, so a reader that adds to them or leaves them alone by mistake is noticed.
 */
#include "KeskTest.h"
#include "SketchTestSupport.h"

#include "projectfiles/SketchFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Ends the run through qFatal if the fixture cannot be opened. Text that opens but does not parse
// is not caught here: it gives an empty object, and the test then fails at the reader's own
// refusal.
QJsonObject Fixture(const char* name) {
  // The path is joined by placing two string literals side by side, so KESK_FIXTURES has to be
  // defined as a quoted literal.
  QFile file(QStringLiteral(KESK_FIXTURES "/sketch/%1").arg(QLatin1String(name)));
  if (!file.open(QIODevice::ReadOnly)) qFatal("no fixture %s", name);
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Stops on a typing mistake in a test's JSON. Without this the reader would be handed an empty
// object, and a row in the refusals table could be refused for another reason than the one it is
// about.
QJsonObject Parsed(const QByteArray& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError) qFatal("bad test JSON: %s", qPrintable(error.errorString()));
  return document.object();
}

// Writes the object as the window writes a sketch file and parses it again.
QJsonObject ThroughText(const QJsonObject& object) {
  // Going through text makes each double survive being printed and parsed, and each name survive
  // UTF-8. Comparing the object straight away would test neither.
  return QJsonDocument::fromJson(QJsonDocument(object).toJson(QJsonDocument::Indented)).object();
}

// A sketch with something in every field the file holds.
SketchDoc RandomSketch(QRandomGenerator& random, bool allNamed) {
  // Yields numbers of either sign between a thousandth and a million in scale: a draw of 0.75 with
  // exponent 2 gives 0.25 * 100 = 25. The upper bound 7 is left out, so sizes stay within 500000.
  // Radii come from here too and may be negative, which the file has to carry unchanged.
  auto number = [&random] { return (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-3, 7)); };
  SketchDoc doc;
  doc.SetPlane(SketchPlane(random.bounded(3)));
  // At least one piece is drawn, since the reader refuses a file without geometry.
  const int count = 1 + random.bounded(12);
  for (int i = 0; i < count; ++i) {
    switch (random.bounded(3)) {
      case 0: doc.AddLine({number(), number()}, {number(), number()}); break;
      case 1: doc.AddCircle({number(), number()}, number(), random.bounded(2) == 1); break;
      default: doc.AddArc({number(), number()}, number(), number(), number()); break;
    }
    if (random.bounded(4) == 0) doc.entities.back().construction = true;
  }
  int removed = 0;
  // Taking a piece out again keeps the ids from simply being positions in the list. It happens
  // before any constraint exists, so the removal cannot take constraints along with it.
  if (count > 2) doc.RemoveEntity(2, removed);
  // SomethingNew stands for a kind that has no meaning here: a kind is carried as text and has to
  // come back unchanged, not be refused.
  const char* kinds[] = {"Coincident", "Distance", "Angle", "Symmetric", "Block", "SomethingNew"};
  const int constraints = random.bounded(10);
  for (int i = 0; i < constraints; ++i) {
    SketchConstraint c;
    c.kind = kinds[random.bounded(6)];
    const int refs = random.bounded(4);
    // Ids run from -3 to 14. The negative ones are the origin (-1), the x axis (-2) and the y axis
    // (-3); 0 and ids above the number of pieces name nothing that was drawn, and still have to
    // come back as written.
    for (int r = 0; r < refs; ++r) c.refs.push_back({random.bounded(-3, 15), SketchAt(random.bounded(4))});
    c.hasValue = random.bounded(2) == 1;
    if (c.hasValue) {
      c.value = number();
      c.degrees = random.bounded(2) == 1;
    }
    // The accented letter checks the conversion between std::string and QString as UTF-8. Unless
    // allNamed is set, about one constraint in three stays unnamed, which changes how the whole
    // list is written.
    if (allNamed || random.bounded(3) != 0) c.name = "Constraint" + std::to_string(i + 1) + " é";
    doc.AddConstraint(c);
  }
  return doc;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// test of the same name. As the class is declared in a .cpp file, the code moc makes for it has to
// be included at the end.
class SketchFileTest : public QObject {
  Q_OBJECT

 private slots:
  void writingAndReadingBackKeepsTheSketch() {
    // A fixed seed repeats the same sequence of draws, so a failing round fails again on the next
    // run.
    QRandomGenerator random(37);
    for (int round = 0; round < 200; ++round) {
      const bool allNamed = round % 2 == 0;
      SketchDoc doc = RandomSketch(random, allNamed);
      // Every fifth round sits on a face with its own frame. The file holds no face, so the checks
      // below expect the sketch back on its principal plane with onFace off.
      if (round % 5 == 0) doc.PlaceOnFace(SketchFrame{{1, 2, 3}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, "Face3", "Sketch001");
      // Rounds 0, 3, 6 and so on make a pad. Heights such as 0.1 * 3 have no short exact form in
      // binary, so they test the number's trip through text.
      const SketchSolid solid{round % 3 == 0, 0.1 * round};
      // The name holds %1 on purpose: if it were ever used as a pattern for QString::arg, it would
      // come back changed.
      const QJsonObject written = ThroughText(SketchToJson(doc, "part %1", solid));

      SketchDoc back;
      // A line is already in the target, so a reader that appended to it would return one piece
      // too many.
      back.AddLine({9, 9}, {8, 8});
      QString name;
      // Starts with the opposite of what most rounds expect, so the reader has to write both
      // fields even when the file has no solid.
      SketchSolid solidBack{true, -1};
      QString why;
      QVERIFY2(SketchFromJson(written, back, name, solidBack, why), qPrintable(why));
      QCOMPARE(name, QString("part %1"));
      QCOMPARE(back.plane, doc.plane);
      QCOMPARE(back.onFace, false);
      // A fresh sketch set to the same plane supplies the frame to expect, as doc.frame itself may
      // be that of a face.
      SketchDoc onPlane;
      onPlane.SetPlane(doc.plane);
      QCOMPARE(back.frame, onPlane.frame);
      QCOMPARE(back.entities, doc.entities);
      bool anyUnnamed = false;
      for (const SketchConstraint& c : doc.constraints) anyUnnamed = anyUnnamed || c.name.empty();
      std::vector<SketchConstraint> expected = doc.constraints;
      // One unnamed constraint makes the writer leave out the names of the whole list. With
      // "Constraint1 é", "" and "Constraint3 é", three empty names come back.
      if (anyUnnamed)
        for (SketchConstraint& c : expected) c.name.clear();
      // The unit lives in the key of the value, valueMm or valueDeg. Without a value neither key
      // is written, so nothing can say degrees.
      for (SketchConstraint& c : expected)
        if (!c.hasValue) c.degrees = false;
      // Compared as text first, so that a mismatch prints readable constraints. The comparison
      // after it covers what that text leaves out, such as the names.
      QCOMPARE(Described(back.constraints), Described(expected));
      QCOMPARE(back.constraints, expected);
      QCOMPARE(solidBack.pad, solid.pad);
      // Without a pad the file has no solid, and the height falls back to 10 whatever it was
      // before.
      QCOMPARE(solidBack.heightMm, solid.pad ? solid.heightMm : 10.0);
      // The next id is not stored in the file. It follows from the last piece read: with ids 1, 3
      // and 4 the next is 5, so a new piece cannot take an id that constraints already use.
      QCOMPARE(back.nextId, doc.entities.back().id + 1);
    }
  }

  void theWrittenFormIsExact() {
    SketchDoc doc;
    // 1e-7 would become 0 and 0.1 might change if the writer rounded its numbers for display.
    doc.AddLine({0, 0.1}, {1e-7, 3});
    doc.AddCircle({2, 3}, 4, true);
    doc.AddArc({5, 6}, 7, 350, 10);
    // In the expected JSON below, a reference to a whole thing has no "at", and the ids -1, -2 and
    // -3 turn into the words origin, x-axis and y-axis.
    SketchConstraint named{"Constraint1", "Coincident", {{1, SketchAt::End}, {-1, SketchAt::Whole}}, false, 0, false};
    SketchConstraint unnamed{"", "Angle", {{1, SketchAt::Whole}, {-2, SketchAt::Whole}, {-3, SketchAt::Whole}},
                             true, 30, true};
    doc.AddConstraint(named);
    doc.AddConstraint(unnamed);
    // The first constraint appears without its name, because the second has none. "construction"
    // is written for the circle alone, where it is true.
    const QJsonObject expected = Parsed(R"({
      "name": "plate", "plane": "XY",
      "entities": [
        {"id": 1, "kind": "line", "fromMm": [0, 0.1], "toMm": [1e-7, 3]},
        {"id": 2, "kind": "circle", "centreMm": [2, 3], "radiusMm": 4, "construction": true},
        {"id": 3, "kind": "arc", "centreMm": [5, 6], "radiusMm": 7, "fromDeg": 350, "toDeg": 10}
      ],
      "constraints": [
        {"kind": "Coincident", "of": [{"of": 1, "at": "end"}, {"of": "origin"}]},
        {"kind": "Angle", "of": [{"of": 1}, {"of": "x-axis"}, {"of": "y-axis"}], "valueDeg": 30}
      ],
      "solid": {"kind": "pad", "heightMm": 2.5}
    })");
    // Comparing whole objects also fails on a key too many, not just on a wrong or absent one.
    QCOMPARE(SketchToJson(doc, "plate", {true, 2.5}), expected);
    // Only the file drops names that not every constraint has.
    QCOMPARE(SketchConstraintToJson(named).value("name").toString(), QString("Constraint1"));
    // Now both constraints are named, so the names go into the file.
    doc.constraints[1].name = "Constraint2";
    QCOMPARE(SketchToJson(doc, "plate", {}).value("constraints").toArray()[1].toObject().value("name").toString(),
             QString("Constraint2"));
    // The height of 30 does not matter while pad is off; the key is left out altogether.
    QVERIFY(!SketchToJson(doc, "plate", {false, 30}).contains("solid"));
    // Anything that is not a line or an arc is written as a circle.
    SketchEntity odd;
    odd.id = 8;
    // A value outside the named kinds, reached by a cast, takes the writer's fallback branch.
    odd.kind = SketchEntityKind(5);
    odd.radius = 2;
    QCOMPARE(SketchEntityToJson(odd), Parsed(R"({"id": 8, "kind": "circle", "centreMm": [0, 0], "radiusMm": 2})"));
    // An empty sketch can be written, but such a file opens nothing.
    SketchDoc empty;
    SketchDoc target;
    QString name;
    SketchSolid solid;
    QString why;
    // Writing and reading differ here: the writer takes a sketch with no pieces, and the reader
    // turns down what it wrote.
    QVERIFY(!SketchFromJson(ThroughText(SketchToJson(empty, "blank", {})), target, name, solid, why));
    QCOMPARE(why, QString("that sketch holds no geometry, so there is nothing to draw"));
    // "of" is written even as an empty array, and a value not in degrees goes under valueMm.
    const SketchConstraint distance{"", "Distance", {}, true, 12.5, false};
    QCOMPARE(SketchConstraintToJson(distance), Parsed(R"({"kind": "Distance", "of": [], "valueMm": 12.5})"));
  }

  void theFixtureReads() {
    SketchDoc doc;
    QString name;
    SketchSolid solid;
    QString why;
    QVERIFY2(SketchFromJson(Fixture("bracket.sketch.json"), doc, name, solid, why), qPrintable(why));
    QCOMPARE(name, QString("bracket"));
    QCOMPARE(doc.plane, SketchPlane::XZ);
    QCOMPARE(doc.entities.size(), size_t(4));
    QCOMPARE(doc.entities[3].kind, SketchEntityKind::Arc);
    QCOMPARE(doc.entities[3].construction, true);
    // A negative start angle is kept as it stands and not turned into 270.
    QCOMPARE(doc.entities[3].fromDeg, -90.0);
    // Four pieces but a next id of 8: the ids come from the file and may have gaps.
    QCOMPARE(doc.nextId, 8);
    // The angle of 0 degrees still shows its figure, so having a value is kept apart from the
    // value being zero.
    QCOMPARE(Described(doc.constraints),
             QStringList({"Coincident(1.start, -1.whole)", "Horizontal(1.whole)", "DistanceX(1.start, 1.end)=40mm",
                          "Angle(1.whole, -2.whole)=0deg", "PointOnObject(4.centre, -3.whole)",
                          "Diameter(4.whole)=8.5mm"}));
    QCOMPARE(doc.constraints[5].name, std::string("Constraint6"));
    QCOMPARE(solid.pad, true);
    QCOMPARE(solid.heightMm, 12.5);
  }

  void readingDetails_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("plane");
    QTest::addColumn<QStringList>("constraints");
    QTest::addColumn<bool>("construction");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<double>("height");
    // The closing brace of the entity is left off so that a row can add members to it. Each row
    // therefore goes on with a brace, or with a comma, the extra member and then the brace.
    const QByteArray line = R"({"id": 1, "kind": "line", "fromMm": [0, 0], "toMm": [1, 1])";
    QTest::newRow("no plane is XY") << QByteArray(R"({"name": "a", "entities": [)" + line + "}]}") << "XY"
                                    << QStringList() << false << false << 10.0;
    // A plane of another JSON type counts as not given, whereas a text that names no known plane
    // is refused; see the row for xy in the refusals.
    QTest::newRow("a plane that is no text is XY")
        << QByteArray(R"({"name": "a", "plane": 2, "entities": [)" + line + "}]}") << "XY" << QStringList() << false
        << false << 10.0;
    QTest::newRow("construction false reads as none")
        << QByteArray(R"({"name": "a", "plane": "YZ", "entities": [)" + line + R"(, "construction": false}]})") << "YZ"
        << QStringList() << false << false << 10.0;
    // Four cases in one list: valueMm beats valueDeg when both are there, a constraint without
    // "of" has no references, an unknown kind may refer to id 3 though only id 1 is drawn, and a
    // value given as text still counts as a value but reads as 0.
    QTest::newRow("millimetres win over degrees")
        << QByteArray(R"({"name": "a", "entities": [)" + line +
                      R"(}], "constraints": [{"kind": "Distance", "of": [{"of": 1}], "valueDeg": 5, "valueMm": 6},
                         {"kind": "Angle", "valueDeg": 7}, {"kind": "Mystery", "of": [{"of": 3, "at": "end"}]},
                         {"kind": "Radius", "valueMm": "9"}]})")
        << "XY"
        << QStringList{"Distance(1.whole)=6mm", "Angle()=7deg", "Mystery(3.end)", "Radius()=0mm"} << false << false
        << 10.0;
    // An empty "at" means the whole thing. The number 2.5 is no integer, so its id reads as 0 and
    // is not refused.
    QTest::newRow("references by word and number")
        << QByteArray(R"({"name": "a", "entities": [)" + line +
                      R"(}], "constraints": [{"kind": "Coincident", "of": [{"of": "origin"}, {"of": 3, "at": "end"},
                         {"of": "x-axis", "at": ""}, {"of": "y-axis"}, {"of": 2.5}]}]})")
        << "XY" << QStringList{"Coincident(-1.whole, 3.end, -2.whole, -3.whole, 0.whole)"} << false << false << 10.0;
    // An empty solid counts as none. A solid with members but without a kind is refused instead.
    QTest::newRow("an empty solid") << QByteArray(R"({"name": "a", "entities": [)" + line + R"(}], "solid": {}})")
                                    << "XY" << QStringList() << false << false << 10.0;
    // Here the height is 0 and not the 10 of a file without a solid: the default belongs to the
    // absent solid, not to the absent height.
    QTest::newRow("a pad without a height")
        << QByteArray(R"({"name": "a", "entities": [)" + line + R"(}], "solid": {"kind": "pad"}})") << "XY"
        << QStringList() << false << true << 0.0;
  }
  void readingDetails() {
    QFETCH(QByteArray, json);
    SketchDoc doc;
    QString name;
    // Starts as a pad of 99 mm, so rows that expect false and 10 show that the reader resets both
    // fields.
    SketchSolid solid{true, 99};
    QString why;
    QVERIFY2(SketchFromJson(Parsed(json), doc, name, solid, why), qPrintable(why));
    QTEST(QString::fromStdString(SketchDoc::PlaneName(doc.plane)), "plane");
    QTEST(Described(doc.constraints), "constraints");
    QTEST(doc.entities[0].construction, "construction");
    QTEST(solid.pad, "pad");
    QTEST(solid.heightMm, "height");
  }

  void refusals_data() {
    // The first column picks the function: "file" for SketchFromJson, "record" for
    // SketchRecordRead, "live" for SketchLiveStateRead.
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("why");
    const QByteArray line = R"({"id": 1, "kind": "line", "fromMm": [0, 0], "toMm": [1, 1]})";
    // Wraps a sound sketch around the part under test; rest has to begin with a comma because it
    // follows the entities.
    auto file = [&line](const QByteArray& rest) { return R"({"name": "n", "entities": [)" + line + "]" + rest + "}"; };
    auto withEntity = [](const QByteArray& entity) { return R"({"name": "n", "entities": [)" + entity + "]}"; };
    auto withRef = [&file](const QByteArray& ref) { return file(R"(, "constraints": [{"kind": "Block", "of": [)" + ref + "]}]"); };
    // The smallest solver state that is accepted, so rows using it get past that check and fail on
    // their geometry.
    const QByteArray solved = R"("solved": {"dof": 1})";

    QTest::newRow("no name") << "file" << QByteArray(R"({"name": "", "entities": [)" + line + "]}")
                             << "that file names no sketch, so there is nothing to open";
    // Plane names are matched with their case, and the sentence repeats the text from the file.
    QTest::newRow("plane in lower case") << "file" << QByteArray(R"({"name": "n", "plane": "xy", "entities": [)" + line + "]}")
                                         << "that sketch is drawn on xy, and this window draws on XY, XZ and YZ";
    QTest::newRow("no entities, some constraints")
        << "file" << QByteArray(R"({"name": "n", "entities": [], "constraints": [{"kind": "Block"}]})")
        << "that sketch holds no geometry, so there is nothing to draw";
    // An id is not converted from text, since constraints point at it by number.
    QTest::newRow("an id given as text")
        << "file" << withEntity(R"({"id": "7", "kind": "line", "fromMm": [0, 0], "toMm": [1, 1]})")
        << "a piece of geometry in that sketch carries no id, so nothing in it could be referred to again";
    // A point needs exactly two numbers; three are refused, not cut down to the first two.
    QTest::newRow("a line of three numbers")
        << "file" << withEntity(R"({"id": 7, "kind": "line", "fromMm": [0, 0, 0], "toMm": [1, 1]})")
        << "the line with id 7 does not say where it runs from and to";
    QTest::newRow("a line of texts") << "file"
                                     << withEntity(R"({"id": 7, "kind": "line", "fromMm": [0, 0], "toMm": ["1", "1"]})")
                                     << "the line with id 7 does not say where it runs from and to";
    QTest::newRow("a circle without radius") << "file" << withEntity(R"({"id": 2, "kind": "circle", "centreMm": [0, 0]})")
                                             << "the circle with id 2 does not say where it is or how big";
    QTest::newRow("an arc without an end angle")
        << "file" << withEntity(R"({"id": 3, "kind": "arc", "centreMm": [0, 0], "radiusMm": 1, "fromDeg": 0})")
        << "the arc with id 3 does not say where it is, how big, or between which two angles";
    // The file reader turns away geometry it cannot draw, because saving would lose it. The record
    // reader passes over the same kind, as its test further down shows.
    QTest::newRow("a spline") << "file" << withEntity(R"({"id": 4, "kind": "spline"})")
                              << "that sketch holds geometry the engine calls \"spline\". This window draws only lines, "
                                 "circles and arcs, so opening it would lose it";
    QTest::newRow("no kind") << "file" << withEntity(R"({"id": 4})")
                             << "that sketch holds geometry the engine calls \"nothing at all\". This window draws "
                                "only lines, circles and arcs, so opening it would lose it";
    QTest::newRow("a constraint of no kind") << "file" << file(R"(, "constraints": [{"of": []}])")
                                             << "a constraint in that sketch says nothing about what kind it is";
    QTest::newRow("the z axis") << "file" << withRef(R"({"of": "z-axis"})")
                                << "a constraint in that sketch is about z-axis, and this window knows an entity, the "
                                   "origin and the two axes";
    // A reference without "of" is refused, unlike one whose number is no integer, which reads as
    // 0.
    QTest::newRow("a reference to nothing") << "file" << withRef(R"({"at": "end"})")
                                            << "a constraint in that sketch is about nothing named, and this window "
                                               "knows an entity, the origin and the two axes";
    QTest::newRow("the middle of something") << "file" << withRef(R"({"of": 1, "at": "middle"})")
                                             << "a constraint in that sketch names the point \"middle\" of something, "
                                                "and this window knows start, end and centre";
    QTest::newRow("a revolve") << "file" << file(R"(, "solid": {"kind": "revolve", "heightMm": 3})")
                               << "that sketch makes its part by revolve. This window makes pads only, so opening it "
                                  "would change what it builds";
    // With no kind to quote, the sentence has nothing between "by" and the full stop.
    QTest::newRow("a solid of no kind") << "file" << file(R"(, "solid": {"heightMm": 3})")
                                        << "that sketch makes its part by . This window makes pads only, so opening "
                                           "it would change what it builds";
    QTest::newRow("record, dof as text") << "record" << QByteArray(R"({"solved": {"dof": "1"}})")
                                         << "the engine answered without saying what the solver did, so nothing was "
                                            "read back";
    QTest::newRow("live, empty solved") << "live" << QByteArray(R"({"solved": {}, "entities": []})")
                                        << "the engine answered without saying what the solver did, so nothing was "
                                           "read back";
    QTest::newRow("record, no solved") << "record" << QByteArray(R"({"geometry": []})")
                                       << "the engine answered without saying what the solver did, so nothing was "
                                          "read back";
    // The record lists its pieces under "geometry", the live state under "entities"; a row with
    // the wrong key would not reach the check on the piece.
    QTest::newRow("record, a line without its end")
        << "record" << QByteArray("{" + solved + R"(, "geometry": [{"id": 4, "kind": "line", "fromMm": [0, 0]}]})")
        << "the engine described the line with id 4 without saying where it is";
    QTest::newRow("live, a circle without its centre")
        << "live" << QByteArray("{" + solved + R"(, "entities": [{"id": 5, "kind": "circle", "radiusMm": 1}]})")
        << "the engine described the circle with id 5 without saying where it is";
    QTest::newRow("live, an arc centred on texts")
        << "live" << QByteArray("{" + solved + R"(, "entities": [{"id": 6, "kind": "arc", "centreMm": ["0", "0"]}]})")
        << "the engine described the arc with id 6 without saying where it is";
  }
  void refusals() {
    QFETCH(QString, reader);
    QFETCH(QByteArray, json);
    QString why;
    if (reader == "file") {
      SketchDoc doc;
      doc.AddLine({1, 2}, {3, 4});
      // The copy shows that a refused file leaves the open sketch as it was, both its pieces and
      // its next id.
      const SketchDoc before = doc;
      QString name = "old";
      SketchSolid solid{true, 3};
      QVERIFY(!SketchFromJson(Parsed(json), doc, name, solid, why));
      QCOMPARE(doc.entities, before.entities);
      QCOMPARE(doc.nextId, before.nextId);
      // The name is taken before anything is checked.
      QCOMPARE(name, Parsed(json).value("name").toString());
      // Only a refusal about the solid comes after the solid was reset.
      const bool aboutSolid = why.startsWith("that sketch makes its part by");
      // The solid went in as a pad of 3 mm. Refusals that come earlier leave it so; a refusal
      // about the solid finds it already back at no pad and 10 mm.
      QCOMPARE(solid.pad, !aboutSolid);
      QCOMPARE(solid.heightMm, aboutSolid ? 10.0 : 3.0);
    } else {
      SketchSolution solution;
      solution.said = "before";
      std::vector<SketchEntity> entities;
      std::vector<std::string> names{"kept"};
      const bool read = reader == "record" ? SketchRecordRead(Parsed(json), solution, entities, names, why)
                                           : SketchLiveStateRead(Parsed(json), solution, entities, names, why);
      QVERIFY(!read);
      // The names are untouched by a refusal at either stage.
      QCOMPARE(names, std::vector<std::string>{"kept"});
      // A bad solver state leaves the solution; a bad entity comes after it was read.
      const bool aboutGeometry = why.startsWith("the engine described");
      QCOMPARE(solution.answered, aboutGeometry);
      QCOMPARE(solution.said, aboutGeometry ? QString() : QString("before"));
    }
    QTEST(why, "why");
  }

  void theSketchRecordReads() {
    SketchSolution solution;
    // Three default pieces are there beforehand; a size of 4 further down shows that they were
    // replaced.
    std::vector<SketchEntity> entities(3);
    std::vector<std::string> names;
    QString why;
    QVERIFY2(SketchRecordRead(Fixture("bracket.cadsketch.json"), solution, entities, names, why), qPrintable(why));
    QCOMPARE(solution.answered, true);
    QCOMPARE(solution.said, QString("3 degrees of freedom left"));
    QCOMPARE(solution.dof, 3);
    QCOMPARE(solution.fullyConstrained, false);
    QCOMPARE(solution.ms, 1.75);
    QCOMPARE(solution.conflicting, QStringList());
    QCOMPARE(solution.redundant, QStringList{"Constraint4"});
    QCOMPARE(solution.partiallyRedundant, QStringList({"Constraint2", ""}));
    QCOMPARE(entities.size(), size_t(4));  // the spline is passed over
    QCOMPARE(entities[2].id, 4);
    QCOMPARE(entities[2].radius, 4.25);
    QCOMPARE(entities[3].construction, true);
    QCOMPARE(entities[3].toDeg, 0.0);
    // The unnamed constraint keeps its place as an empty text. Names are matched to constraints by
    // position, so dropping it would shift the ones after it.
    QCOMPARE(names, std::vector<std::string>({"Constraint1", "Constraint2", "Constraint3", "Constraint4",
                                              "Constraint5", ""}));
    // Six names for the fixture's six constraints: the sketch takes them.
    SketchDoc doc;
    QString name;
    SketchSolid solid;
    QVERIFY(SketchFromJson(Fixture("bracket.sketch.json"), doc, name, solid, why));
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int missing = -1;
    QCOMPARE(doc.TakeSolvedGeometry(entities, missing), 4);
    QCOMPARE(missing, 0);
    QVERIFY(doc.TakeConstraintNames(names));
    // Five names for six constraints are refused, as there is no telling which constraint lacks
    // one.
    names.pop_back();
    QVERIFY(!doc.TakeConstraintNames(names));
  }

  void theLiveStateReads() {
    SketchSolution solution;
    std::vector<SketchEntity> entities;
    std::vector<std::string> names;
    QString why;
    QVERIFY2(SketchLiveStateRead(Fixture("live-state.json"), solution, entities, names, why), qPrintable(why));
    QCOMPARE(solution.dof, 0);
    QCOMPARE(solution.fullyConstrained, true);
    QCOMPARE(solution.conflicting, QStringList{"Constraint9"});
    QCOMPARE(entities.size(), size_t(2));
    QCOMPARE(entities[0].id, 0);  // an id given as text is not looked at
    COMPARE_POINT(entities[0].to, SketchPointMm({3, 4}));
    QCOMPARE(entities[1].kind, SketchEntityKind::Circle);
    QCOMPARE(entities[1].radius, 0.0);
    QCOMPARE(names, std::vector<std::string>({"Constraint1", "Constraint2"}));

    // The least an answer can be: a count of freedoms.
    solution = SketchSolution();
    // The old sentence, two pieces and one name have to go even though the answer mentions none of
    // them.
    solution.said = "old";
    entities.resize(2);
    names = {"old"};
    QVERIFY(SketchLiveStateRead(Parsed(R"({"solved": {"dof": 0}})"), solution, entities, names, why));
    // Apart from answered, each field has to equal a newly made solution; dof is 0 in both.
    SketchSolution expected;
    expected.answered = true;
    QCOMPARE(solution, expected);
    QVERIFY(entities.empty());
    QVERIFY(names.empty());
  }

  void padPlaneAndKindWords() {
    // The second vector is written as xDir and the fourth as normal. The third is not written; it
    // follows from the others, since normal cross xDir gives (1, 0, 0) here.
    const SketchFrame frame{{1.5f, -2, 3}, {0, 0.6f, 0.8f}, {1, 0, 0}, {0, 0.8f, -0.6f}};
    // The frame holds floats, so 0.8f widens to a double slightly off 0.8. Writing plain 0.8 here
    // would not match, while 1.5, -2 and 3 are exact in both types.
    const QJsonObject expected{{"originMm", QJsonArray{1.5, -2.0, 3.0}},
                               {"normal", QJsonArray{0.0, double(0.8f), double(-0.6f)}},
                               {"xDir", QJsonArray{0.0, double(0.6f), double(0.8f)}}};
    QCOMPARE(PadPlaneOfFrame(frame), expected);
    // The match minds case, and a kind without an entry comes back as it is: "distancex" stays,
    // and so does the empty text.
    const QList<QPair<QString, QString>> words{{"DistanceX", "Horizontal Distance"}, {"DistanceY", "Vertical Distance"},
                                               {"PointOnObject", "Point on Object"}, {"Block", "Fixed"},
                                               {"Symmetric", "Symmetric"},           {"distancex", "distancex"},
                                               {"", ""}};
    for (const auto& [kind, readable] : words) QCOMPARE(SketchKindReadable(kind), readable);
  }
};

KESK_TEST(SketchFileTest)
#include "SketchFileTest.moc"
