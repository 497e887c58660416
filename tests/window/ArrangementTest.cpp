/*
 * Checks the layers and selection sets of an Arrangement through its public calls, without a
 * window or an engine. Each test builds its own Arrangement, so no state passes between tests.
 * Changes answer true or false and put the sentence for the user into a string passed in, which
 * stays empty when there is nothing to say. Results are compared through ToJson, the stored form,
 * and Said, one tab-separated line per layer or set, so a change to either format shows up in
 * several tests. Methods ending in _data supply the rows that Qt Test runs through the method of
 * the same name.
 */
#include "KeskTest.h"

#include "projectfiles/Arrangement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Text that does not parse gives an empty object without any message, so a typo in the expected
// JSON shows up only as a failed comparison.
QJsonObject Json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

}  // namespace

class ArrangementTest : public QObject {
  Q_OBJECT

 private slots:
  void FreshIsEmpty() {
    Arrangement fresh;
    QVERIFY(fresh.IsEmpty());
    // Objects compare by key, so the order of the keys in this text does not matter, while the
    // order inside arrays does.
    QCOMPARE(fresh.ToJson(), Json(R"({"current":"0","sets":[],"layers":[
        {"name":"0","visible":true,"locked":false,"colour":"#8a8f98","parts":[]}]})"));
    // The two tabs in a row hold the place of the empty parts list. The word current is a further
    // field that only the current layer's line has.
    QCOMPARE(fresh.Said(), QStringList{"layer\t0\tshown\topen\t#8a8f98\t\tcurrent"});
    // split keeps empty fields, so the count is layer, name, shown, open, colour, parts and
    // current. A reader can rely on parts being the sixth field even when it is empty.
    QCOMPARE(fresh.Said().front().split('\t').size(), 7);
  }

  void WhatMakesItNotEmpty_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("empty");
    // The only row that stays empty: a new colour on layer 0 does not count as content, while
    // hiding or locking it does. The number in each row selects the case in the switch of the test
    // method.
    QTest::newRow("layer 0 coloured") << 0 << true;
    QTest::newRow("layer 0 hidden") << 1 << false;
    QTest::newRow("layer 0 locked") << 2 << false;
    QTest::newRow("a part on layer 0") << 3 << false;
    QTest::newRow("a set") << 4 << false;
    QTest::newRow("a second layer") << 5 << false;
  }
  void WhatMakesItNotEmpty() {
    QFETCH(int, change);
    QFETCH(bool, empty);
    Arrangement arrangement;
    QString reason;
    switch (change) {
      case 0: QVERIFY(arrangement.SetColour("0", QColor("#ff0000"), "#ff0000", reason)); break;
      case 1: QVERIFY(arrangement.SetVisible("0", false, reason)); break;
      case 2: QVERIFY(arrangement.SetLocked("0", true, reason)); break;
      case 3: QVERIFY(arrangement.Assign({"p1"}, "0", reason)); break;
      case 4: QVERIFY(arrangement.AddSet("Holes", {"face:3"}, reason)); break;
      case 5: QVERIFY(arrangement.AddLayer("Frame", QColor(), reason)); break;
    }
    // A change that succeeds leaves the reason untouched. A null QString equals an empty one, so
    // this holds for either.
    QCOMPARE(reason, QString());
    QCOMPARE(arrangement.IsEmpty(), empty);
  }

  // An empty reason in a row means the name is accepted.
  void Names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString x48(48, QLatin1Char('x'));
    const QString x49(49, QLatin1Char('x'));
    QTest::newRow("empty") << "" << "layer" << "a layer needs a name";
    // Spaces and tabs are trimmed before the name is tested, so blanks count as no name. The kind
    // is worked into the sentence as given.
    QTest::newRow("blanks") << " \t " << "selection set" << "a selection set needs a name";
    QTest::newRow("48") << x48 << "layer" << "";
    // The limit applies to the trimmed name: 51 characters come in here, 48 remain, and that is
    // allowed.
    QTest::newRow("48 with spaces around") << "  " + x48 + " " << "layer" << "";
    // The sentence quotes the trimmed name, without the leading space, and gives its trimmed
    // length.
    QTest::newRow("49") << " " + x49 << "layer"
                        << QStringLiteral("a layer name is 48 characters at most, and \"%1\" is 49").arg(x49);
    // The two characters of %1 and 47 letters make 49. The name must come out literally: with
    // chained arg calls, a %1 inside it would be taken for a placeholder and replaced by the next
    // argument. The expected text is joined with plus signs for the same reason.
    QTest::newRow("49 with %1 inside") << "%1" + QString(47, 'y') << "selection set"
                                       << QStringLiteral("a selection set name is 48 characters at most, and \"%1") +
                                              QString(47, 'y') + "\" is 49";
    QTest::newRow("any character") << "Frame/°\"*" << "layer" << "";
  }
  void Names() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Called without an Arrangement, so it judges only the name itself. Whether a name is already
    // taken is decided by the calls that add or rename, as the refusals below show.
    QCOMPARE(Arrangement::WhyNotAName(name, kind), reason);
  }

  // Every refusal leaves the arrangement as it was and says one sentence.
  void Refusals_data() {
    // The row's number for the switch in the test method, so the two lists have to be kept in
    // step.
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("reason");
    QTest::newRow("add a taken name, trimmed") << 0 << "there is already a layer called Frame";
    QTest::newRow("add a blank name") << 1 << "a layer needs a name";
    QTest::newRow("rename layer 0") << 2
        << "layer 0 keeps its name, so a part on no other layer always has one place to be";
    // Both the new name and the layer are wrong here, and the sentence about the name wins, which
    // fixes the order of the two checks.
    QTest::newRow("rename to a bad name before a missing layer") << 3 << "a layer needs a name";
    QTest::newRow("rename a missing layer") << 4 << "Layer Roof not found.";
    // The new name is given with a leading space and is trimmed before the comparison, so it
    // collides with layer 0.
    QTest::newRow("rename to 0") << 5 << "there is already a layer called 0";
    QTest::newRow("remove layer 0") << 6 << "layer 0 is where a part on no other layer is, so it stays";
    // Frame exists but frame does not: layer names are case-sensitive.
    QTest::newRow("remove a missing layer") << 7 << "Layer frame not found.";
    QTest::newRow("show a missing layer") << 8 << "Layer Roof not found.";
    QTest::newRow("lock a missing layer") << 9 << "Layer Roof not found.";
    QTest::newRow("colour a missing layer") << 10 << "Layer Roof not found.";
    QTest::newRow("a bad colour") << 11 << "#zz is not a colour";
    QTest::newRow("current a missing layer") << 12 << "Layer Roof not found.";
    QTest::newRow("assign to a missing layer") << 13 << "Layer Roof not found.";
    QTest::newRow("assign nothing") << 14 << "no part is selected, so nothing was put on the layer";
    // The set Holes exists by then, and an empty member list must not replace or empty it.
    QTest::newRow("a set without members, before the set is looked at") << 15
        << "nothing is selected, so a set of it would hold nothing";
    QTest::newRow("a set without a name") << 16 << "a selection set needs a name";
    QTest::newRow("remove a missing set") << 17 << "there is no selection set called holes";
  }
  void Refusals() {
    QFETCH(int, op);
    QFETCH(QString, reason);
    Arrangement arrangement;
    QString why;
    QVERIFY(arrangement.AddLayer("Frame", QColor("#102030"), why));
    QVERIFY(arrangement.Assign({"p1"}, "Frame", why));
    QVERIFY(arrangement.AddSet("Holes", {"face:1"}, why));
    // Taken after the setup and compared at the end, so a refused call that changed something
    // halfway is caught.
    const QJsonObject before = arrangement.ToJson();
    // Starts as true so that a row whose number has no case below fails instead of passing
    // unnoticed.
    bool done = true;
    switch (op) {
      case 0: done = arrangement.AddLayer(" Frame ", QColor(), why); break;
      case 1: done = arrangement.AddLayer("  ", QColor(), why); break;
      case 2: done = arrangement.RenameLayer("0", "Ground", why); break;
      case 3: done = arrangement.RenameLayer("Roof", " ", why); break;
      case 4: done = arrangement.RenameLayer("Roof", "Attic", why); break;
      case 5: done = arrangement.RenameLayer("Frame", " 0", why); break;
      case 6: done = arrangement.RemoveLayer("0", why); break;
      case 7: done = arrangement.RemoveLayer("frame", why); break;
      case 8: done = arrangement.SetVisible("Roof", false, why); break;
      case 9: done = arrangement.SetLocked("Roof", true, why); break;
      case 10: done = arrangement.SetColour("Roof", QColor("red"), "red", why); break;
      // The string cannot be read as a colour, so fromString gives an invalid QColor and SetColour
      // refuses it, quoting the text passed beside it. AddLayer treats an invalid QColor
      // differently: it takes it to mean the default colour.
      case 11: done = arrangement.SetColour("Frame", QColor::fromString(QStringLiteral("#zz")), "#zz", why); break;
      case 12: done = arrangement.SetCurrent("Roof", why); break;
      case 13: done = arrangement.Assign({"p2"}, "Roof", why); break;
      case 14: done = arrangement.Assign({}, "Frame", why); break;
      case 15: done = arrangement.AddSet("Holes", {}, why); break;
      case 16: done = arrangement.AddSet("", {"part:p1"}, why); break;
      case 17: done = arrangement.RemoveSet("holes", why); break;
    }
    QVERIFY(!done);
    QCOMPARE(why, reason);
    QCOMPARE(arrangement.ToJson(), before);
  }

  void LayersAreMadeRenamedAndRemoved() {
    Arrangement arrangement;
    QString reason;
    QVERIFY(arrangement.AddLayer("  Frame  ", QColor(), reason));
    // Differs from the first layer only in case and is accepted as a layer of its own, which makes
    // three with layer 0.
    QVERIFY(arrangement.AddLayer("frame", QColor("#FF8000"), reason));
    QCOMPARE(arrangement.layers.size(), 3);
    QCOMPARE(arrangement.layers[1].name, QStringLiteral("Frame"));
    QCOMPARE(arrangement.layers[1].colour, Arrangement::DefaultColour());
    QCOMPARE(arrangement.layers[2].colour, QColor(255, 128, 0));
    // Adding a layer does not make it current.
    QCOMPARE(arrangement.current, QStringLiteral("0"));

    // A rename to its own name with spaces around changes nothing.
    QVERIFY(arrangement.SetCurrent("Frame", reason));
    QVERIFY(arrangement.Assign({"p1", "p2"}, "Frame", reason));
    // The check for taken names must not count the layer being renamed, or this call would be
    // refused.
    QVERIFY(arrangement.RenameLayer("Frame", " Frame ", reason));
    QCOMPARE(arrangement.layers[1].name, QStringLiteral("Frame"));
    // The current layer carries current along, and keeps its place and parts.
    QVERIFY(arrangement.RenameLayer("Frame", "Chassis", reason));
    QCOMPARE(arrangement.current, QStringLiteral("Chassis"));
    QCOMPARE(arrangement.layers[1].name, QStringLiteral("Chassis"));
    QCOMPARE(arrangement.layers[1].parts, (QStringList{"p1", "p2"}));
    QCOMPARE(arrangement.LayerOf("p2"), QStringLiteral("Chassis"));
    // A part that no layer lists belongs to layer 0, so LayerOf has an answer for unknown parts
    // too.
    QCOMPARE(arrangement.LayerOf("p9"), QStringLiteral("0"));

    // Removing moves the parts to layer 0 behind its own, once each.
    QVERIFY(arrangement.Assign({"p0", "p2"}, "0", reason));
    // Assigning to one layer takes the part off the other: p2 has left Chassis and only p1
    // remains.
    QCOMPARE(arrangement.layers[1].parts, QStringList{"p1"});
    QVERIFY(arrangement.Assign({"p1", "p2"}, "Chassis", reason));
    // Sets up the removal: layer 0 now holds p0 and p2, and Chassis keeps p1. Removing Chassis
    // then appends p1, which gives p0, p2, p1.
    QVERIFY(arrangement.Assign({"p0", "p2"}, "0", reason));
    QCOMPARE(arrangement.layers[0].parts, (QStringList{"p0", "p2"}));
    QVERIFY(arrangement.RemoveLayer("Chassis", reason));
    QCOMPARE(arrangement.layers.size(), 2);
    QCOMPARE(arrangement.layers[0].parts, (QStringList{"p0", "p2", "p1"}));
    QCOMPARE(arrangement.layers[1].name, QStringLiteral("frame"));
    // Chassis was current when it was removed, so current falls back to layer 0.
    QCOMPARE(arrangement.current, QStringLiteral("0"));
    QVERIFY(arrangement.RemoveLayer("frame", reason));
    // Only layer 0 is left, but it lists parts, and that is enough to count as not empty.
    QVERIFY(!arrangement.IsEmpty());
    QCOMPARE(reason, QString());
  }

  void AssignMovesPartsToTheEnd() {
    Arrangement arrangement;
    QString reason;
    QVERIFY(arrangement.AddLayer("A", QColor(), reason));
    QVERIFY(arrangement.AddLayer("B", QColor(), reason));
    QVERIFY(arrangement.Assign({"p1", "p2", "p3"}, "A", reason));
    QVERIFY(arrangement.Assign({"p4", "p1"}, "B", reason));
    // Takes p1 back from B, leaving p4 there, and adds it to A once although it is named twice: A
    // goes from p2, p3 to p2, p3, p1.
    QVERIFY(arrangement.Assign({"p1", "p1"}, "A", reason));
    QCOMPARE(arrangement.FindLayer("A")->parts, (QStringList{"p2", "p3", "p1"}));
    QCOMPARE(arrangement.FindLayer("B")->parts, QStringList{"p4"});
    // The part is already on A, yet it still moves to the end, so assigning again changes the
    // order.
    QVERIFY(arrangement.Assign({"p2"}, "A", reason));
    QCOMPARE(arrangement.FindLayer("A")->parts, (QStringList{"p3", "p1", "p2"}));
    QCOMPARE(reason, QString());
  }

  void SetsAreMadeReplacedAndRemoved() {
    Arrangement arrangement;
    QString reason;
    QVERIFY(arrangement.AddSet(" Holes ", {"face:3", "face:3", "part:p1"}, reason));
    QVERIFY(arrangement.AddSet("Ribs", {"node:features.2"}, reason));
    // A set name that is already taken replaces the members and keeps the set's place in the list,
    // where AddLayer would refuse. The first set was stored under its trimmed name, so this finds
    // it and the count stays at two.
    QVERIFY(arrangement.AddSet("Holes", {"face:9"}, reason));
    QCOMPARE(arrangement.sets.size(), 2);
    QCOMPARE(arrangement.sets[0].name, QStringLiteral("Holes"));
    QCOMPARE(arrangement.sets[0].members, QStringList{"face:9"});
    QCOMPARE(arrangement.FindSet("Ribs")->members, QStringList{"node:features.2"});
    // Set names are case-sensitive as well, and a name that is not found gives a null pointer.
    QCOMPARE(arrangement.FindSet("ribs"), nullptr);
    QVERIFY(arrangement.RemoveSet("Holes", reason));
    QCOMPARE(arrangement.sets.size(), 1);
    QCOMPARE(arrangement.sets[0].name, QStringLiteral("Ribs"));
    QCOMPARE(reason, QString());
  }

  void RoundTrip() {
    Arrangement arrangement;
    QString reason;
    // The alpha of 0x80 is there to be dropped on the way out.
    QVERIFY(arrangement.AddLayer("Frame", QColor(0xAB, 0xCD, 0xEF, 0x80), reason));
    QVERIFY(arrangement.AddLayer("Glass", QColor(), reason));
    QVERIFY(arrangement.Assign({"p1", "p2"}, "Frame", reason));
    QVERIFY(arrangement.SetVisible("Glass", false, reason));
    QVERIFY(arrangement.SetLocked("0", true, reason));
    QVERIFY(arrangement.SetCurrent("Glass", reason));
    QVERIFY(arrangement.AddSet("Holes", {"face:3", "part:p1"}, reason));
    const QJsonObject json = arrangement.ToJson();
    // Colours go out as lower-case #rrggbb, without alpha.
    QCOMPARE(json["layers"].toArray()[1].toObject()["colour"].toString(), QStringLiteral("#abcdef"));
    // Parts and members are joined with commas inside one field. Lines of layers that are not
    // current end after the parts, so the line of layer 0 ends in a tab.
    QCOMPARE(arrangement.Said(), (QStringList{"layer\t0\tshown\tlocked\t#8a8f98\t",
                                              "layer\tFrame\tshown\topen\t#abcdef\tp1,p2",
                                              "layer\tGlass\thidden\topen\t#8a8f98\t\tcurrent",
                                              "set\tHoles\tface:3,part:p1"}));

    Arrangement back;
    QVERIFY(back.FromJson(json, reason));
    QCOMPARE(reason, QString());
    // Compared in the written form, because the alpha of Frame is not stored and the colours in
    // memory need not be equal after the round trip.
    QCOMPARE(back.ToJson(), json);
    QCOMPARE(back.Said(), arrangement.Said());
  }

  void FromJsonEdges_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("reason");
    // Missing keys are no error: the defaults apply and no reason is given.
    QTest::newRow("empty object is fresh") << "{}" << QStringList{"layer\t0\tshown\topen\t#8a8f98\t\tcurrent"} << "";
    // Layer 0 is added in front when the list lacks it, and a current layer that does not exist
    // becomes 0. In the parts, the empty string and the number 3 are dropped without a word, and
    // the short colour #ABC widens to #aabbcc.
    QTest::newRow("layer 0 put first when missing, unknown current")
        << R"({"layers":[{"name":"Frame","colour":"#ABC","parts":["p1","",3,"p2"]}],"current":"Roof"})"
        << QStringList{"layer\t0\tshown\topen\t#8a8f98\t\tcurrent", "layer\tFrame\tshown\topen\t#aabbcc\tp1,p2"} << "";
    // The text "no" and the number 1 are not booleans, so layer 0 keeps its defaults of shown and
    // open. A colour name is accepted and written as hex, while an unknown one falls back to the
    // default colour.
    QTest::newRow("only JSON booleans count, colour names and bad colours")
        << R"({"layers":[{"name":"0","visible":"no","locked":1,"colour":"steelblue"},
                         {"name":"B","visible":false,"locked":true,"colour":"nonsense"}],"current":"B"})"
        << QStringList{"layer\t0\tshown\topen\t#4682b4\t", "layer\tB\thidden\tlocked\t#8a8f98\t\tcurrent"} << "";
    // Reading neither trims names nor refuses duplicates, so two layers named with a single space
    // both stay, although AddLayer would accept neither. Members given as a string instead of an
    // array read as none.
    QTest::newRow("names taken as they stand")
        << R"({"layers":[{"name":" "},{"name":" "}],"sets":[{"name":"S","members":"part:p1"}]})"
        << QStringList{"layer\t0\tshown\topen\t#8a8f98\t\tcurrent", "layer\t \tshown\topen\t#8a8f98\t",
                       "layer\t \tshown\topen\t#8a8f98\t", "set\tS\t"}
        << "";
    // The object without a name and the bare text both count as layers without a name, which makes
    // the 2 in the sentence.
    QTest::newRow("a nameless layer is left out, the rest kept")
        << R"({"layers":[{"name":"A","parts":["p1"]},{"visible":false},"text"],
               "sets":[{"name":"S","members":["part:p1"]}],"current":"A"})"
        << QStringList{"layer\t0\tshown\topen\t#8a8f98\t", "layer\tA\tshown\topen\t#8a8f98\tp1\tcurrent",
                       "set\tS\tpart:p1"}
        << "The arrangement of this project leaves out 2 layers without a name; the other layers and sets were read.";
    QTest::newRow("a nameless set is left out, the rest kept")
        << R"({"layers":[{"name":"A"}],"sets":[{"members":["face:1"]},{"name":"S","members":["face:2"]}]})"
        << QStringList{"layer\t0\tshown\topen\t#8a8f98\t\tcurrent", "layer\tA\tshown\topen\t#8a8f98\t",
                       "set\tS\tface:2"}
        << "The arrangement of this project leaves out 1 selection set without a name; the other layers and sets "
           "were read.";
    // An empty name counts as no name, unlike the single space above. The sentence joins both
    // counts, each with its own singular or plural.
    QTest::newRow("both left out") << R"({"layers":[{"name":""}],"sets":[{"name":""},{"name":""}]})"
                                   << QStringList{"layer\t0\tshown\topen\t#8a8f98\t\tcurrent"}
                                   << "The arrangement of this project leaves out 1 layer and 2 selection sets without "
                                      "a name; the other layers and sets were read.";
  }
  void FromJsonEdges() {
    QFETCH(QString, json);
    QFETCH(QStringList, said);
    QFETCH(QString, reason);
    Arrangement arrangement;
    QString why;
    // Whatever was there before is replaced whole.
    QVERIFY(arrangement.AddLayer("Old", QColor(), why));
    QVERIFY(arrangement.AddSet("Old", {"part:x"}, why));
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Stops a row with mistyped JSON here, as it would otherwise be read as an empty object.
    QVERIFY(document.isObject());
    // Succeeds even when entries are left out. The notice about them comes through the string, so
    // a caller that looks only at the result misses it.
    QVERIFY(arrangement.FromJson(document.object(), why));
    QCOMPARE(why, reason);
    QCOMPARE(arrangement.Said(), said);
  }
};

KESK_TEST(ArrangementTest)
#include "ArrangementTest.moc"
