/*
 * Checks the pure functions behind modelling by hand, which take a part as a JSON tree and return
 * addresses, a changed tree, a request or a text. The first class covers the tree: finding bodies,
 * keeping colours, and moving or resizing a body together with the tools built on it. The second
 * covers the requests for face and edge edits, the push and pull arithmetic and the reports shown
 * with a preview. Results are compared as compact JSON text, so both sides pass through the same
 * writer.
 */
#include "KeskTest.h"
#include "UnitsBack.h"
#include "GeometryMetaTypes.h"

#include "common/Figures.h"
#include "viewport/HandModelling.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>


namespace {

// A fixture that does not parse ends the run through qFatal. Otherwise it would become an empty
// object, which many of these functions accept as a part without bodies.
QJsonObject Obj(const char* json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
  if (error.error != QJsonParseError::NoError) qFatal("bad fixture: %s", json);
  return document.object();
}

// QJsonObject keeps its keys sorted, so two objects with the same content give the same text
// whatever order they were written in.
QString Compact(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Parsing the expected JSON and writing it again removes its line breaks and sorts its keys, so
// rows can be laid out for reading.
QString Compact(const char* json) {
  return Compact(Obj(json));
}

QStringList AddressesOf(const QList<HandModelling::BodyAt>& bodies) {
  QStringList out;
  for (const HandModelling::BodyAt& body : bodies) out.append(body.address);
  return out;
}

// The box stands with one corner at the origin and spans 0 to 10 on each axis. The clearances in
// the rows below are worked out from that.
const char* kBox = R"({"kind":"box","sizeMm":[10,10,10]})";

// A box at the origin with a cut tool b; the tool's JSON is spliced in.
QJsonObject CutWith(const char* tool) {
  // The box is always a and the tool always b, so rows built this way address them as solid.a and
  // solid.b.
  QJsonObject solid{{"kind", "cut"}, {"a", Obj(kBox)}, {"b", Obj(tool)}};
  return QJsonObject{{"solid", solid}};
}

}  // namespace

// Tests that read or rewrite the part tree. An address is the path of keys from the root, such as
// solid.of.a, with an index in brackets where a field is a list.
class HandModellingSpecTest : public QObject {
  Q_OBJECT

 private slots:
  void bodiesAndTheirAddresses() {
    QVERIFY(HandModelling::BodiesOf(QJsonObject()).isEmpty());
    QVERIFY(HandModelling::BodiesOf(Obj(R"({"solid":{}})")).isEmpty());
    QCOMPARE(HandModelling::BodyAddressFor(Obj(R"({"solid":{}})"), "solid"), QString());

    const QJsonObject lone = Obj(R"({"solid":{"kind":"box","sizeMm":[20,20,20]}})");
    const QList<HandModelling::BodyAt> one = HandModelling::BodiesOf(lone);
    QCOMPARE(AddressesOf(one), QStringList{"solid"});
    // The key is the body's own JSON in compact form. Any change to size or place makes another
    // key, which is why colours have to be carried over.
    QCOMPARE(HandModelling::BodyKey(one.first().node), QString(R"({"kind":"box","sizeMm":[20,20,20]})"));

    // The text puts b before a, yet a is found first, as the keys are walked in sorted order. The
    // fillet and the union are operations and not bodies, and neither the sketch, which has no
    // kind, nor the note, whose kind is empty, counts as one.
    const QJsonObject fillet = Obj(R"({"solid":{"kind":"fillet","radiusMm":1,"of":{"kind":"union",
        "b":{"kind":"cylinder","radiusMm":2,"heightMm":3},"a":{"kind":"box","sizeMm":[1,2,3],
        "sketch":{"plane":"xy"}},"note":{"kind":""}}}})");
    QCOMPARE(AddressesOf(HandModelling::BodiesOf(fillet)), (QStringList{"solid.of.a", "solid.of.b"}));
    // An address that names an operation resolves to the first body beneath it.
    QCOMPARE(HandModelling::BodyAddressFor(fillet, "solid.of"), QString("solid.of.a"));
    QCOMPARE(HandModelling::BodyAddressFor(fillet, "solid.of.b"), QString("solid.of.b"));
    // An address inside a body resolves upwards to that body.
    QCOMPARE(HandModelling::BodyAddressFor(fillet, "solid.of.a.sketch"), QString("solid.of.a"));
    // Addresses match by whole steps and by exact case. solid.ofx merely begins like solid.of and
    // must find nothing, and the same goes for Solid.of below.
    QCOMPARE(HandModelling::BodyAddressFor(fillet, "solid.ofx"), QString());
    QCOMPARE(HandModelling::BodyAddressFor(fillet, "solid.of.note"), QString());
    QCOMPARE(HandModelling::BodyAddressFor(fillet, "Solid.of"), QString());
    QCOMPARE(HandModelling::BodyAddressFor(fillet, ""), QString());
  }

  void swatches() {
    const QList<HandModelling::Swatch>& swatches = HandModelling::Swatches();
    QStringList said;
    for (const HandModelling::Swatch& s : swatches) said << s.name + ' ' + s.colour.name();
    QCOMPARE(said, (QStringList{"Red #c8483e", "Orange #d98a2b", "Yellow #d6c445", "Green #4e9f55", "Teal #3a9c95",
                                "Sky #6fb8e6", "Violet #8b6bc8", "Pink #d46a9c"}));
    // The same list object comes back each time, so a reference taken from one call matches the
    // next.
    QCOMPARE(&HandModelling::Swatches(), &swatches);
  }

  void coloursFollowTheOneRewrittenBody() {
    const QJsonObject three = Obj(R"({"solid":{"kind":"union","a":{"kind":"union",
        "a":{"kind":"box","sizeMm":[1,1,1]},"b":{"kind":"box","sizeMm":[2,2,2]}},
        "b":{"kind":"box","sizeMm":[3,3,3]}}})");
    const QString one = R"({"kind":"box","sizeMm":[1,1,1]})";
    const QString two = R"({"kind":"box","sizeMm":[2,2,2]})";
    // Written as BodyKey writes it, with atMm sorted to the front. In any other key order it would
    // not match the map.
    const QString moved = R"({"atMm":[5,0,0],"kind":"box","sizeMm":[1,1,1]})";

    // One body moved: its colour goes to the new key and the old entry stays.
    QJsonObject after = three;
    after["solid"] = Obj(R"({"kind":"union","a":{"kind":"union",
        "a":{"kind":"box","sizeMm":[1,1,1],"atMm":[5,0,0]},"b":{"kind":"box","sizeMm":[2,2,2]}},
        "b":{"kind":"box","sizeMm":[3,3,3]}})");
    QHash<QString, QString> colours{{one, "#c8483e"}};
    // True means that the map was changed. Exactly one key has gone and one has appeared, so the
    // two can be paired.
    QVERIFY(HandModelling::FollowColours(three, after, colours));
    QCOMPARE(colours, (QHash<QString, QString>{{one, "#c8483e"}, {moved, "#c8483e"}}));

    // The new body already has a colour: it keeps it.
    colours = {{one, "#c8483e"}, {moved, "#4e9f55"}};
    QVERIFY(!HandModelling::FollowColours(three, after, colours));
    QCOMPARE(colours.value(moved), QString("#4e9f55"));

    // The old body had none; an empty map.
    colours = {{two, "#c8483e"}};
    QVERIFY(!HandModelling::FollowColours(three, after, colours));
    QCOMPARE(colours.size(), 1);
    colours.clear();
    QVERIFY(!HandModelling::FollowColours(three, after, colours));
    QVERIFY(colours.isEmpty());

    // Two bodies moved at once carry neither colour.
    QJsonObject both = three;
    both["solid"] = Obj(R"({"kind":"union","a":{"kind":"union",
        "a":{"kind":"box","sizeMm":[1,1,1],"atMm":[5,0,0]},"b":{"kind":"box","sizeMm":[2,2,2],"atMm":[5,0,0]}},
        "b":{"kind":"box","sizeMm":[3,3,3]}})");
    colours = {{one, "#c8483e"}, {two, "#d98a2b"}};
    // Two keys have gone and two have appeared, and nothing tells which belongs to which. Carrying
    // a colour here could paint the wrong body, so the map is left alone.
    QVERIFY(!HandModelling::FollowColours(three, both, colours));
    QCOMPARE(colours.size(), 2);

    // A body added without changing the others carries nothing.
    QJsonObject added = three;
    added["solid"] = Obj(R"({"kind":"union","a":{"kind":"union","a":{"kind":"box","sizeMm":[1,1,1]},
        "b":{"kind":"box","sizeMm":[2,2,2]}},"b":{"kind":"box","sizeMm":[3,3,3]},"c":{"kind":"sphere","radiusMm":1}})");
    colours = {{one, "#c8483e"}};
    // There is a new key but none has gone, so the sphere has no predecessor to take a colour
    // from.
    QVERIFY(!HandModelling::FollowColours(three, added, colours));

    // Two equal boxes share one key: moving one leaves the key present, so nothing is gone.
    const QJsonObject twins = Obj(R"({"solid":{"kind":"union","a":{"kind":"box","sizeMm":[1,1,1]},
        "b":{"kind":"box","sizeMm":[1,1,1]}}})");
    const QJsonObject twinMoved = Obj(R"({"solid":{"kind":"union","a":{"kind":"box","sizeMm":[1,1,1]},
        "b":{"kind":"box","sizeMm":[1,1,1],"atMm":[5,0,0]}}})");
    colours = {{one, "#c8483e"}};
    QVERIFY(!HandModelling::FollowColours(twins, twinMoved, colours));
    QCOMPARE(colours.size(), 1);
  }

  void aMovedBodyCarriesTheToolsBuiltOnIt_data() {
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<QString>("address");
    QTest::addColumn<Vec3>("rotateDeg");
    QTest::addColumn<Vec3>("atMm");
    QTest::addColumn<QString>("expected");
    // Counts the tools that went along, without the body that was moved.
    QTest::addColumn<int>("carried");
    QTest::addColumn<QString>("refusal");

    const char* cylinder = R"({"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[5,5,0]})";
    // The box goes from x = 0 to 20 and the cylinder from 5 to 25. Its y and z stay as they were.
    QTest::newRow("cut tool moves with the box")
        << CutWith(cylinder) << "solid.a" << Vec3{0, 0, 0} << Vec3{20, 0, 0}
        << Compact(R"({"solid":{"kind":"cut","a":{"kind":"box","sizeMm":[10,10,10],"atMm":[20,0,0]},
              "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[25,5,0]}}})")
        << 1 << "";
    // The cylinder's near side is at 12.0005 - 2 = 10.0005, which is 0.0005 from the box face at
    // 10 and still counts as touching. The next row leaves 0.002 and does not, so the limit lies
    // between the two.
    QTest::newRow("tool 0.0005 mm clear is carried")
        << CutWith(R"({"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[12.0005,5,0]})") << "solid.a"
        << Vec3{0, 0, 0} << Vec3{0, 0, 1}
        << Compact(R"({"solid":{"kind":"cut","a":{"kind":"box","sizeMm":[10,10,10],"atMm":[0,0,1]},
              "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[12.0005,5,1]}}})")
        << 1 << "";
    QTest::newRow("tool 0.002 mm clear is not")
        << CutWith(R"({"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[12.002,5,0]})") << "solid.a"
        << Vec3{0, 0, 0} << Vec3{0, 0, 1} << "" << 0 << "nothing was built on that body";
    // A quarter turn about z takes the tool's place (5, 5) to (-5, 5). The tool also gets the
    // rotation itself, so that it keeps its attitude to the box.
    QTest::newRow("turned body turns its tool")
        << CutWith(cylinder) << "solid.a" << Vec3{0, 0, 90} << Vec3{0, 0, 0}
        << Compact(R"({"solid":{"kind":"cut","a":{"kind":"box","sizeMm":[10,10,10],"atMm":[0,0,0],
              "rotateDeg":[0,0,90]},"b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[-5,5,0],
              "rotateDeg":[0,0,90]}}})")
        << 1 << "";
    // The second box touches the first at z = 10, but it is a body in its own right and stays
    // where it is. The next row has a loft in the same position, and that is carried.
    QTest::newRow("a fused box is never carried")
        << Obj(R"({"solid":{"kind":"fuse","a":{"kind":"box","sizeMm":[10,10,10]},
              "b":{"kind":"box","sizeMm":[4,4,4],"atMm":[2,2,10]}}})")
        << "solid.a" << Vec3{0, 0, 0} << Vec3{1, 0, 0} << "" << 0 << "nothing was built on that body";
    QTest::newRow("a fused loft touching the body is")
        << Obj(R"({"solid":{"kind":"fuse","a":{"kind":"box","sizeMm":[10,10,10]},
              "b":{"kind":"loft","atMm":[3,3,10],"sectionsMm":[[[0,0,0],[4,0,0],[4,4,0]],[[0,0,5],[4,0,5],[4,4,5]]]}}})")
        << "solid.a" << Vec3{0, 0, 0} << Vec3{20, 0, 0}
        << Compact(R"({"solid":{"kind":"fuse","a":{"kind":"box","sizeMm":[10,10,10],"atMm":[20,0,0]},
              "b":{"kind":"loft","atMm":[23,3,10],"sectionsMm":[[[0,0,0],[4,0,0],[4,4,0]],[[0,0,5],[4,0,5],[4,4,5]]]}}})")
        << 1 << "";
    // The outer tool touches only the inner tool, which sticks out of the body.
    QTest::newRow("nested cuts, nearest first")
        << Obj(R"({"solid":{"kind":"cut","a":{"kind":"cut","a":{"kind":"box","sizeMm":[10,10,10]},
              "b":{"kind":"cylinder","radiusMm":2,"heightMm":20,"atMm":[5,5,0]}},
              "b":{"kind":"cylinder","radiusMm":1,"heightMm":10,"atMm":[5,5,15]}}})")
        << "solid.a.a" << Vec3{0, 0, 0} << Vec3{1, 2, 3}
        << Compact(R"({"solid":{"kind":"cut","a":{"kind":"cut","a":{"kind":"box","sizeMm":[10,10,10],"atMm":[1,2,3]},
              "b":{"kind":"cylinder","radiusMm":2,"heightMm":20,"atMm":[6,7,3]}},
              "b":{"kind":"cylinder","radiusMm":1,"heightMm":10,"atMm":[6,7,18]}}})")
        << 2 << "";
    // The tool hangs on the cut above the fillet, so the search must climb past the fillet to find
    // it. The tiny negative shift is rounded off, and atMm reads plain 0.
    QTest::newRow("a fillet on the body is passed")
        << Obj(R"({"solid":{"kind":"cut","a":{"kind":"fillet","radiusMm":1,"of":{"kind":"box","sizeMm":[10,10,10]}},
              "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[5,5,0]}}})")
        << "solid.a.of" << Vec3{0, 0, 0} << Vec3{-0.0000001f, 0, 0}
        << Compact(R"({"solid":{"kind":"cut","a":{"kind":"fillet","radiusMm":1,"of":{"kind":"box","sizeMm":[10,10,10],
              "atMm":[0,0,0]}},"b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[5,5,0]}}})")
        << 1 << "";
    // Here the address does exist but names an operation, while the next row names nothing at all.
    // Both get the same refusal.
    QTest::newRow("a cut is not a body") << CutWith(cylinder) << "solid" << Vec3{0, 0, 0} << Vec3{1, 0, 0} << ""
                                         << 0 << "that is not a body";
    QTest::newRow("no such node") << CutWith(cylinder) << "solid.c" << Vec3{0, 0, 0} << Vec3{1, 0, 0} << "" << 0
                                  << "that is not a body";
    QTest::newRow("a lone box carries nothing")
        << Obj(R"({"solid":{"kind":"box","sizeMm":[10,10,10]}})") << "solid" << Vec3{0, 0, 0} << Vec3{1, 0, 0}
        << "" << 0 << "nothing was built on that body";
  }
  void aMovedBodyCarriesTheToolsBuiltOnIt() {
    QFETCH(QJsonObject, spec);
    QFETCH(QString, address);
    QFETCH(Vec3, rotateDeg);
    QFETCH(Vec3, atMm);
    QFETCH(QString, expected);
    QFETCH(int, carried);
    QFETCH(QString, refusal);
    const HandModelling::CarriedEdit edit = HandModelling::CarriedPlacement(spec, address, rotateDeg, atMm);
    // A refused edit has an empty spec, which Compact would write as {}. It is mapped to an empty
    // string so that rows can leave the expected text blank.
    QCOMPARE(edit.spec.isEmpty() ? QString() : Compact(edit.spec), expected);
    QCOMPARE(edit.carried, carried);
    QCOMPARE(edit.refusal, refusal);
  }

  void oneFieldSetCarriesOrStretches_data() {
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("carried");
    QTest::addColumn<QString>("refusal");

    // Three tools on a box: inside at local x 5, beyond the far face at 12, behind the base at -3.
    const QJsonObject three = Obj(R"({"solid":{"kind":"cut","a":{"kind":"cut","a":{"kind":"cut",
        "a":{"kind":"box","sizeMm":[10,10,10]},
        "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[5,5,0]}},
        "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[12,5,0]}},
        "b":{"kind":"cylinder","radiusMm":3,"heightMm":10,"atMm":[-3,5,0]}}})");
    // The box grows from 10 to 20. The tool at 5 lies inside and scales to 10, the one at 12 is
    // beyond the far face and shifts by the added 10 to 22, and the one at -3 stays because the
    // base does not move. It still counts, which makes three.
    QTest::newRow("box wider")
        << three << "solid.a.a.a.sizeMm[0]" << 20.0
        << Compact(R"({"solid":{"kind":"cut","a":{"kind":"cut","a":{"kind":"cut",
              "a":{"kind":"box","sizeMm":[20,10,10]},
              "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[10,5,0]}},
              "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[22,5,0]}},
              "b":{"kind":"cylinder","radiusMm":3,"heightMm":10,"atMm":[-3,5,0]}}})")
        << 3 << "";
    // Setting a place moves the body and its tool alike: y goes from 0 to 7.5 for the box and from
    // 5 to 12.5 for the tool. The box had no atMm, so the other two entries are filled in with 0.
    QTest::newRow("a typed place")
        << CutWith(R"({"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[5,5,0]})") << "solid.a.atMm[1]" << 7.5
        << Compact(R"({"solid":{"kind":"cut","a":{"kind":"box","sizeMm":[10,10,10],"atMm":[0,7.5,0]},
              "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[5,12.5,0]}}})")
        << 1 << "";
    QTest::newRow("a typed place with nothing on it")
        << Obj(R"({"solid":{"kind":"box","sizeMm":[10,10,10]}})") << "solid.atMm[0]" << 1.0 << "" << 0
        << "nothing was built on that body";

    // A cylinder standing in a taller cylinder: its height grows with the body's far face.
    QTest::newRow("cylinder taller")
        << Obj(R"({"solid":{"kind":"cut","a":{"kind":"cylinder","radiusMm":10,"heightMm":10,"atMm":[0,0,2]},
              "b":{"kind":"box","sizeMm":[2,2,4],"atMm":[0,0,10]}}})")
        << "solid.a.heightMm" << 15.0
        << Compact(R"({"solid":{"kind":"cut","a":{"kind":"cylinder","radiusMm":10,"heightMm":15,"atMm":[0,0,2]},
              "b":{"kind":"box","sizeMm":[2,2,4],"atMm":[0,0,14]}}})")
        << 1 << "";

    const char* loft = R"({"solid":{"kind":"fuse","a":{"kind":"box","sizeMm":[10,10,10]},
        "b":{"kind":"loft","atMm":[3,3,10],"sectionsMm":[[[0,0,0],[4,0,0],[4,4,0]],[[0,0,5],[4,0,5],[4,4,5]]]}}})";
    // The loft sits on the top face, so it rises from 10 to 20 with it. Its sections are not
    // stretched along the axis that was resized.
    QTest::newRow("a loft along the resized axis keeps its length")
        << Obj(loft) << "solid.a.sizeMm[2]" << 20.0
        << Compact(R"({"solid":{"kind":"fuse","a":{"kind":"box","sizeMm":[10,10,20]},
              "b":{"kind":"loft","atMm":[3,3,20],"sectionsMm":[[[0,0,0],[4,0,0],[4,4,0]],[[0,0,5],[4,0,5],[4,4,5]]]}}})")
        << 1 << "";
    // Doubling the width takes the loft's place from x = 3 to 6 and its section corners from 4 to
    // 8. Depth and height stay the same.
    QTest::newRow("a loft across it stretches")
        << Obj(loft) << "solid.a.sizeMm[0]" << 20.0
        << Compact(R"({"solid":{"kind":"fuse","a":{"kind":"box","sizeMm":[20,10,10]},
              "b":{"kind":"loft","atMm":[6,3,10],"sectionsMm":[[[0,0,0],[8,0,0],[8,4,0]],[[0,0,5],[8,0,5],[8,4,5]]]}}})")
        << 1 << "";

    // Fields that are malformed, out of range, absent from a box or not on a body. They give an
    // empty spec and also an empty refusal, unlike a valid field with nothing built on the body,
    // which gets a reason.
    const QStringList ignored{"solid.a.a.a.sizeMm[3]", "solid.a.a.a.sizeMm[-1]", "solid.a.a.a.sizeMm[x]",
                              "solid.a.a.a.sizeMm[]",  "solid.a.a.a.sizeMm1]",  "solid.a.a.a.heightMm",
                              "solid.a.a.a.sizeMm",    "solid.a.a.a.colour",    "solid.a.a.sizeMm[0]",
                              "sizeMm[0]"};
    for (const QString& field : ignored) QTest::newRow(qPrintable(field)) << three << field << 20.0 << "" << 0 << "";
    // A size has to be above zero, so 0 and -5 are passed over without a message, as is a place
    // that is not finite.
    QTest::newRow("size of 0") << three << "solid.a.a.a.sizeMm[0]" << 0.0 << "" << 0 << "";
    QTest::newRow("negative size") << three << "solid.a.a.a.sizeMm[0]" << -5.0 << "" << 0 << "";
    QTest::newRow("not finite") << three << "solid.a.a.a.atMm[0]" << std::numeric_limits<double>::infinity() << ""
                                << 0 << "";
    QTest::newRow("a height on a box is not carried")
        << three << "solid.a.a.a.heightMm" << 5.0 << "" << 0 << "";
  }
  void oneFieldSetCarriesOrStretches() {
    QFETCH(QJsonObject, spec);
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QFETCH(int, carried);
    QFETCH(QString, refusal);
    const HandModelling::CarriedEdit edit = HandModelling::CarriedField(spec, field, value);
    QCOMPARE(edit.spec.isEmpty() ? QString() : Compact(edit.spec), expected);
    QCOMPARE(edit.carried, carried);
    QCOMPARE(edit.refusal, refusal);
  }

  void featuresAndTheWholePart() {
    const QJsonObject one = CutWith(R"({"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[5,5,0]})");
    // The relation goes one way: the cylinder is built on the box, but nothing is built on the
    // cylinder.
    QCOMPARE(HandModelling::FeaturesOn(one, "solid.a"), QStringList{"solid.b"});
    QVERIFY(HandModelling::FeaturesOn(one, "solid.b").isEmpty());
    QVERIFY(HandModelling::FeaturesOn(one, "solid").isEmpty());
    // Moving the box takes the cylinder along and no other body is left, so this amounts to moving
    // the whole part.
    QVERIFY(HandModelling::CarriesWholePart(one, "solid.a"));
    QVERIFY(!HandModelling::CarriesWholePart(one, "solid.b"));
    // A second body apart from the cut: the box no longer carries the whole part.
    const QJsonObject more = Obj(R"({"solid":{"kind":"union","a":{"kind":"cut","a":{"kind":"box","sizeMm":[10,10,10]},
        "b":{"kind":"cylinder","radiusMm":2,"heightMm":10,"atMm":[5,5,0]}},"b":{"kind":"sphere","radiusMm":1,"atMm":[50,0,0]}}})");
    QCOMPARE(HandModelling::FeaturesOn(more, "solid.a.a"), QStringList{"solid.a.b"});
    // The sphere at x = 50 would stay behind.
    QVERIFY(!HandModelling::CarriesWholePart(more, "solid.a.a"));
    const QJsonObject lone = Obj(R"({"solid":{"kind":"box","sizeMm":[10,10,10]}})");
    // A single body is the whole part even though it carries no features.
    QVERIFY(HandModelling::CarriesWholePart(lone, "solid"));
  }
};

// Tests that need no placement in a tree: what is sent for an edit, the drag arithmetic and the
// wording of readouts and reports.
class HandModellingRequestTest : public QObject {
  Q_OBJECT

 private slots:
  void directEditRequests_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("turn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("move") << "moveface" << false
                          << Compact(R"({"op":"part.node","how":"wrap","address":"solid","node":{"kind":"moveface",
                                "of":{"kind":"$here"},"faces":["f1","f2"],"moveMm":[1.5,-2,0]}})");
    // A turn sends the angle and the edge in place of moveMm, so a request does not hold both.
    QTest::newRow("turn") << "moveface" << true
                          << Compact(R"({"op":"part.node","how":"wrap","address":"solid","node":{"kind":"moveface",
                                "of":{"kind":"$here"},"faces":["f1","f2"],"turnDeg":12.5,"aboutEdge":"e7"}})");
    // The turn flag has a meaning for moveface alone. An offset sends its distance and leaves the
    // angle and the edge out.
    QTest::newRow("offset, turn ignored")
        << "offsetface" << true
        << Compact(R"({"op":"part.node","how":"wrap","address":"solid","node":{"kind":"offsetface",
              "of":{"kind":"$here"},"faces":["f1","f2"],"distanceMm":-0.25}})");
    // These kinds send just the faces. MoveFace is here because kinds are matched by exact case:
    // it is passed on as written but gets none of the fields of moveface.
    for (const char* kind : {"deleteface", "blend", "MoveFace"})
      QTest::newRow(kind) << kind << false
                          << Compact(QJsonObject{{"op", "part.node"},
                                                 {"how", "wrap"},
                                                 {"address", "solid"},
                                                 {"node", QJsonObject{{"kind", kind},
                                                                      {"of", QJsonObject{{"kind", "$here"}}},
                                                                      {"faces", QJsonArray{"f1", "f2"}}}}});
  }
  void directEditRequests() {
    QFETCH(QString, kind);
    QFETCH(bool, turn);
    QFETCH(QString, expected);
    // Every field is filled in for every row, so the expected text shows which ones a kind lets
    // through.
    HandModelling::DirectAsk ask;
    ask.kind = kind;
    ask.faces = QStringList{"f1", "f2"};
    ask.turn = turn;
    ask.moveMm = {1.5, -2, 0};
    ask.turnDeg = 12.5;
    ask.aboutEdge = "e7";
    ask.distanceMm = -0.25;
    QCOMPARE(Compact(HandModelling::DirectEdit(ask)), expected);
  }

  void kindsAndTitles() {
    QCOMPARE(HandModelling::DirectKinds(), (QStringList{"moveface", "offsetface", "deleteface", "blend"}));
    QStringList titles;
    for (const QString& kind : HandModelling::DirectKinds()) titles << HandModelling::DirectTitle(kind);
    QCOMPARE(titles, (QStringList{"Move Face", "Offset Face", "Delete Face", "Blend Faces"}));
    // An unknown kind has an empty title, and another case counts as unknown.
    QCOMPARE(HandModelling::DirectTitle("MoveFace"), QString());
  }

  void edgeEditRequests() {
    const QJsonArray edges{"e1", "e2"};
    // Both options are switched on in each call, so the kind decides. A fillet takes the second
    // radius of 3 and ignores the angle.
    QCOMPARE(Compact(HandModelling::EdgeEdit("fillet", 2, true, 3, true, 45, true, edges)),
             Compact(R"({"op":"part.node","how":"wrap","address":"solid","node":{"kind":"fillet","of":{"kind":"$here"},
                 "edges":["e1","e2"],"radiusMm":2,"tangentChain":true,"radius2Mm":3}})"));
    // A chamfer given both a second size and an angle sends the angle and drops the 3.
    QCOMPARE(Compact(HandModelling::EdgeEdit("chamfer", 1.5, true, 3, true, 30, false, edges)),
             Compact(R"({"op":"part.node","how":"wrap","address":"solid","node":{"kind":"chamfer","of":{"kind":"$here"},
                 "edges":["e1","e2"],"distanceMm":1.5,"tangentChain":false,"angleDeg":30}})"));
    // With a capital letter the kind matches neither case: the size goes out as distanceMm and
    // both options are left out.
    QCOMPARE(Compact(HandModelling::EdgeEdit("Fillet", 1, true, 3, true, 30, false, edges)),
             Compact(R"({"op":"part.node","how":"wrap","address":"solid","node":{"kind":"Fillet","of":{"kind":"$here"},
                 "edges":["e1","e2"],"distanceMm":1,"tangentChain":false}})"));
  }

  void pushPullAndDrag() {
    const QString nothing = "a push or a pull of 0 mm changes nothing, so nothing was sent";
    // Half a millionth of a millimetre either way counts as no movement, and so do infinity and
    // not-a-number. They all come back with no kind, a size of 0 and the same reason.
    for (double d : {0.0, 5e-7, -5e-7, std::numeric_limits<double>::infinity(), std::nan("")}) {
      const HandModelling::PushPullFeature f = HandModelling::PushPullFor(d);
      QCOMPARE(f.kind, QString());
      QCOMPARE(f.sizeMm, 0.0);
      QCOMPARE(f.reason, nothing);
    }
    // The sign picks the feature, and the size is handed over as a positive length: -3 becomes a
    // pocket of 3.
    HandModelling::PushPullFeature f = HandModelling::PushPullFor(-3);
    QCOMPARE(f.kind, QString("pocket"));
    QCOMPARE(f.sizeMm, 3.0);
    QCOMPARE(f.reason, QString());
    f = HandModelling::PushPullFor(2.5);
    QCOMPARE(f.kind, QString("pad"));
    QCOMPARE(f.sizeMm, 2.5);

    // The first pair is the drag in pixels, the second is how far 1 mm along the normal goes on
    // screen. A normal that points straight at the viewer has no length there, and the answer is 0
    // instead of a division by zero.
    QCOMPARE(HandModelling::DragAlongNormalMm(30, 40, 0, 0, 1), 0.0);
    QCOMPARE(HandModelling::DragAlongNormalMm(13, 0, 10, 0, 0), 1.3);
    // The last argument is the snap step, and 0 turns snapping off. 13 pixels at 10 per mm is 1.3
    // mm, which goes to 1.5 in steps of 0.5.
    QCOMPARE(HandModelling::DragAlongNormalMm(13, 0, 10, 0, 0.5), 1.5);
    // -1.25 lies halfway between -1 and -1.5 and is rounded away from zero.
    QCOMPARE(HandModelling::DragAlongNormalMm(-12.5, 0, 10, 0, 0.5), -1.5);
    QCOMPARE(HandModelling::DragAlongNormalMm(0, 20, 0, -10, 0), -2.0);

    // A retry uses ten times the tolerance, held between 0.0001 and 1: 0.05 gives 0.5, while 0.2
    // would give 2 and is cut to 1.
    QCOMPARE(HandModelling::RetryTolerance(0), 0.0001);
    QCOMPARE(HandModelling::RetryTolerance(0.00001), 0.0001);
    QCOMPARE(HandModelling::RetryTolerance(0.05), 0.5);
    QCOMPARE(HandModelling::RetryTolerance(0.2), 1.0);
  }

  void readoutsInMillimetresAndInches() {
    {
      // The block ends this object's life before the one for inches is made, so the two settings
      // do not overlap.
      const KeskTest::UnitsBack pinned(Figures::System::Millimetres);
      QCOMPARE(HandModelling::PushPullSaid(-2.5), QString("push 2.5 mm"));
      // Zero counts as a pull, so the word push appears for negative distances.
      QCOMPARE(HandModelling::PushPullSaid(0), QString("pull 0 mm"));
      QCOMPARE(HandModelling::PushPullSaid(12.345), QString("pull 12.35 mm"));
    }
    const KeskTest::UnitsBack pinned(Figures::System::Inches);
    // 2.5 / 25.4 = 0.0984.
    QCOMPARE(HandModelling::PushPullSaid(-2.5), QString("push 0.0984 in"));
  }

  void directReports() {
    const KeskTest::UnitsBack pinned(Figures::System::Inches);  // the direct report writes its own units
    const auto report = [](const char* json) { return HandModelling::DirectReport(Obj(json)); };
    // Without a report there is no sentence on the operation, and a missing volume is written as
    // 0.
    QCOMPARE(report("{}"), QString("Preview volume: 0 mm³. Apply keeps this shape."));
    // Of the two reports the last one is described, and the offset before it does not appear.
    // 1012.345 is cut to four figures, while 123456.7 is shown whole with a thousands separator.
    QCOMPARE(report(R"({"volumeMm3":123456.7,"directReports":[
        {"operation":"offsetface","faces":[1],"distanceMm":9},
        {"operation":"moveface","how":"turn","faces":[1,2],"turnDeg":12.5,"volumeBeforeMm3":1000,"volumeAfterMm3":1012.345}]})"),
             QString("Turned 2 faces by 12.5 degrees about the edge.\n"
                     "Volume 1000 mm³ before, 1012 mm³ after.\n"
                     "Preview volume: 123,457 mm³. Apply keeps this shape."));
    // The report has no volumes before and after, so both are written as 0. Several distances
    // along the normal are joined by commas.
    QCOMPARE(report(R"({"volumeMm3":0.00002,"directReports":[{"operation":"moveface","faces":["f"],"alongNormalMm":[1.25,3]}]})"),
             QString("Moved 1 face along its normal: 1.25, 3 mm.\n"
                     "Volume 0 mm³ before, 0 mm³ after.\n"
                     "Preview volume: 2e-5 mm³. Apply keeps this shape."));
    // section() takes the first line, as the volume lines that follow are covered above.
    QCOMPARE(report(R"({"directReports":[{"operation":"moveface","how":"feature","faces":[]}]})").section('\n', 0, 0),
             QString("Moved the feature of 0 faces as one piece."));
    QCOMPARE(report(R"({"directReports":[{"operation":"offsetface","faces":[1],"distanceMm":-0.5}]})").section('\n', 0, 0),
             QString("Offset 1 face by -0.5 mm."));
    QCOMPARE(report(R"({"directReports":[{"operation":"deleteface","faces":[1,2,3]}]})").section('\n', 0, 0),
             QString("Removed 3 faces and closed the gap."));
    QCOMPARE(report(R"({"directReports":[{"operation":"blend","faces":[1,2],"sides":4,"blendVolumeMm3":0.5,
        "seamDeviationDeg":0.5}]})").section('\n', 0, 0),
             QString("Blend of 4 sides adds 0.5 mm³; tangent to the faces beyond within 0.500 degrees."));
    // An operation that is not known gets no sentence of its own, but its volumes are still
    // reported.
    QCOMPARE(report(R"({"volumeMm3":5,"directReports":[{"operation":"wobble","volumeBeforeMm3":2,"volumeAfterMm3":3}]})"),
             QString("Volume 2 mm³ before, 3 mm³ after.\nPreview volume: 5 mm³. Apply keeps this shape."));
  }

  void precisionReports() {
    // One answer for both unit systems. The sliver's centre has two coordinates, and the third is
    // to be read as 0.
    const char* answer = R"({"volumeMm3":8000,
        "edgeReports":[{"operation":"fillet","edges":["e1"]},{"operation":"chamfer","edges":["e1","e2"]}],
        "booleanReports":[{"operation":"cut","toleranceMm":0.001,"sliverThresholdMm3":0.5,
          "slivers":[{"solid":2,"volumeMm3":0.125,"centreMm":[1.5,2]}]}]})";
    {
      const KeskTest::UnitsBack pinned(Figures::System::Millimetres);
      QCOMPARE(HandModelling::PrecisionReport(QJsonObject()),
               QString("Preview volume: 0 mm\u00B3. Apply keeps this shape."));
      // Here each edge report gets its own line, with edge or edges chosen by the count.
      QCOMPARE(HandModelling::PrecisionReport(Obj(answer)),
               QString("fillet: 1 edge selected.\n"
                       "chamfer: 2 edges selected.\n"
                       "cut: tolerance 0.001000 mm.\n"
                       "Small-solid threshold: 0.5000 mm\u00B3; 1 found.\n"
                       "Solid 2: 0.1250 mm\u00B3 at (1.5, 2, 0 mm).\n"
                       "Preview volume: 8000 mm\u00B3. Apply keeps this shape."));
      // The answer has no slivers list at all, which reads as 0 found.
      QCOMPARE(HandModelling::PrecisionReport(Obj(R"({"volumeMm3":1,"booleanReports":[{"operation":"fuse",
          "toleranceMm":0.01,"sliverThresholdMm3":1}]})")),
               QString("fuse: tolerance 0.01000 mm.\n"
                       "Small-solid threshold: 1.000 mm\u00B3; 0 found.\n"
                       "Preview volume: 1.000 mm\u00B3. Apply keeps this shape."));
    }
    const KeskTest::UnitsBack pinned(Figures::System::Inches);
    // Lengths are divided by 25.4 and volumes by 25.4 cubed, about 16387. The tolerance of 0.001
    // mm becomes 3.937e-5 in, and 8000 mm³ becomes 0.4882 in³. Using the length factor for a
    // volume would show up here at once.
    QCOMPARE(HandModelling::PrecisionReport(Obj(answer)),
             QString("fillet: 1 edge selected.\n"
                     "chamfer: 2 edges selected.\n"
                     "cut: tolerance 3.937e-5 in.\n"
                     "Small-solid threshold: 3.051e-5 in\u00B3; 1 found.\n"
                     "Solid 2: 7.628e-6 in\u00B3 at (0.05906, 0.07874, 0 in).\n"
                     "Preview volume: 0.4882 in\u00B3. Apply keeps this shape."));
  }
};

KESK_TEST(HandModellingSpecTest)
KESK_TEST(HandModellingRequestTest)
#include "HandModellingTest.moc"
