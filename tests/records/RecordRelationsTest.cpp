/*
 * Checks that relation lists are read from a record, that the key sets hold the names the readers
 * know, and that lists of numbers are written in the chosen unit system. The relation tests parse
 * literal JSON, read it into a list and compare that list flattened to one string. The formatting
 * tests write to Figures::Now(), a setting shared by the whole process, so it is put back to its
 * default around each test.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "records/RecordRelations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <limits>

namespace {

// Text that is not a JSON object gives an empty object here, not an error, so a typing slip in a
// row looks like a record without relations.
QJsonObject Parsed(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// An empty list gives "", while one relation with three empty members gives "||", so the two cases
// stay distinct in the tables.
QString Said(const QList<RecordRelation>& relations) {
  QStringList lines;
  for (const RecordRelation& r : relations) lines << QStringLiteral("%1|%2|%3").arg(r.from, r.kind, r.to);
  return lines.join(u';');
}

}  // namespace

class RecordRelationsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before and cleanup after each row, so a unit system set by one row cannot
  // leak into the next, even when a check fails halfway.
  void init() { Figures::Now() = Figures::Setting(); }
  void cleanup() { Figures::Now() = Figures::Setting(); }

  void ReadsRelations_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("relations");
    QTest::addColumn<QStringList>("unshown");
    QTest::newRow("absent") << "{}" << "" << QStringList();
    QTest::newRow("not an array") << R"({"relations": {"from": "a"}})" << "" << QStringList();
    // "note" stands in both elements but is listed once, and "Extra" sorts before it because upper
    // case has the lower code units.
    QTest::newRow("two, strays named once, upper case first")
        << R"({"relations": [{"from": "a.json", "kind": "built", "to": "a.step", "note": 1},
                             {"from": "a.step", "kind": "meshed", "to": "a.stl", "note": "x", "Extra": true}]})"
        << "a.json|built|a.step;a.step|meshed|a.stl" << QStringList{"relations[].Extra", "relations[].note"};
    // An element that is not an object still adds a relation, with all three members empty.
    QTest::newRow("element not an object") << R"({"relations": [3]})" << "||" << QStringList();
    // "from" and "kind" are known names, so a wrong type makes them empty but does not put them
    // among the unshown members.
    QTest::newRow("wrong types read empty, not named")
        << R"({"relations": [{"from": 4, "kind": null, "to": "b"}]})" << "||b" << QStringList();
  }
  void ReadsRelations() {
    QFETCH(QString, json);
    QFETCH(QString, relations);
    QFETCH(QStringList, unshown);
    QList<RecordRelation> read;
    QCOMPARE(ReadRecordRelations(Parsed(json.toUtf8().constData()), "relations", read), unshown);
    QCOMPARE(Said(read), relations);
  }

  void AppendsToTheCallersList() {
    // The reader adds to the list and does not clear it; a caller who wants only the new relations
    // must empty the list first.
    QList<RecordRelation> read{RecordRelation{"x", "y", "z"}};
    ReadRecordRelations(Parsed(R"({"relations": [{"from": "a", "kind": "b", "to": "c"}]})"), "relations", read);
    QCOMPARE(Said(read), QStringLiteral("x|y|z;a|b|c"));
  }

  void KeySetsAreTheDrawnNames() {
    QCOMPARE(RecordRelationKeys(), (QSet<QString>{"from", "kind", "to"}));
    QCOMPARE(KernelMeasuredKeys(),
             (QSet<QString>{"engine", "solids", "closed", "volumeMm3", "areaMm2", "sizeMm", "centreOfMassMm"}));
    // Both calls must return the same object, so a reference to the set may be kept and no new set
    // is built per call.
    QCOMPARE(&KernelMeasuredKeys(), &KernelMeasuredKeys());
  }

  void FormatsLists_data() {
    // The system and the zeros travel as plain ints and are cast back to their enums in the slot.
    // In these rows 0 is millimetres, 1 metres and 2 inches, and decimals of -1 means that no
    // preference is set.
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("zeros");
    QTest::addColumn<QString>("text");
    const double inf = std::numeric_limits<double>::infinity();
    const int trim = int(Figures::Zeros::Trim);
    const int keep = int(Figures::Zeros::Keep);
    QTest::newRow("mm") << 0 << -1 << QList<double>{1.5, 2.25} << ", " << "mm" << 6 << trim << "1.5, 2.25 mm";
    // Inches go by significant figures, not by the 6 places passed in: 1.5 / 25.4 is 0.0590551,
    // written 0.05906.
    QTest::newRow("inches, four figures") << 2 << -1 << QList<double>{1.5, 2.25} << ", " << "mm" << 6 << trim
                                          << "0.05906, 0.08858 in";
    QTest::newRow("metres, 9 places") << 1 << -1 << QList<double>{1.5, 2.25} << " + " << "mm" << 6 << trim
                                      << "0.0015 + 0.00225 m";
    QTest::newRow("celsius in mm") << 0 << -1 << QList<double>{20, 100} << ", " << "C" << 2 << trim
                                   << QStringLiteral("20, 100 \u00B0C");
    QTest::newRow("celsius in metres") << 1 << -1 << QList<double>{20.5} << ", " << "C" << 2 << trim
                                       << QStringLiteral("20.5 \u00B0C");
    // Fahrenheit goes with the inch system: 20 * 9 / 5 + 32 is 68, and 100 gives 212. The two
    // metric systems leave Celsius as it is.
    QTest::newRow("fahrenheit in inches") << 2 << -1 << QList<double>{20, 100} << ", " << "C" << 2 << trim
                                          << QStringLiteral("68, 212 \u00B0F");
    // The degree sign follows the last number directly, whereas "mm" is set off by a blank.
    QTest::newRow("degrees, no blank") << 0 << -1 << QList<double>{90, 45.5} << ", " << QStringLiteral("\u00B0") << 3
                                       << trim << QStringLiteral("90, 45.5\u00B0");
    QTest::newRow("no unit") << 0 << -1 << QList<double>{3, 4} << " x " << "" << 2 << keep << "3.00 x 4.00";
    // The preferred 2 decimals win over the 6 places of the call; Keep then pads 2 to 2.00, where
    // Trim in the next row leaves 2.
    QTest::newRow("preferred decimals replace places") << 0 << 2 << QList<double>{1.23456, 2} << ", " << "mm" << 6
                                                       << keep << "1.23, 2.00 mm";
    QTest::newRow("preferred decimals, trimmed") << 0 << 2 << QList<double>{1.23456, 2} << ", " << "mm" << 6 << trim
                                                 << "1.23, 2 mm";
    QTest::newRow("place readout") << 0 << -1 << QList<double>{10, 20.5, 0} << " x " << "mm" << 2 << keep
                                   << "10.00 x 20.50 x 0.00 mm";
    // Without values the unit is still written, blank included, so a caller who wants nothing
    // shown has to test for an empty list.
    QTest::newRow("empty list") << 0 << -1 << QList<double>{} << ", " << "mm" << 6 << trim << " mm";
    // Each value that is not finite becomes a dash on its own, and the numbers beside it are still
    // formatted.
    QTest::newRow("not finite") << 0 << -1 << QList<double>{1, inf, std::nan("")} << ", " << "mm" << 6 << trim
                                << "1, -, - mm";
    // At 6 places the value rounds to zero, and the minus sign must go with it.
    QTest::newRow("minus zero") << 0 << -1 << QList<double>{-0.0000000001} << ", " << "mm" << 6 << trim << "0 mm";
    // Rounding to 6 places leaves 0.000012, which is then written with an exponent as 1.2e-5.
    QTest::newRow("exponent") << 0 << -1 << QList<double>{0.00001234} << ", " << "mm" << 6 << trim
                              << "1.2e-5 mm";
  }
  void FormatsLists() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QList<double>, values);
    QFETCH(QString, separator);
    QFETCH(QString, unit);
    QFETCH(int, places);
    QFETCH(int, zeros);
    QFETCH(QString, text);
    // Must come before the call, since FigureList takes no unit system and reads it from this
    // shared setting.
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    QCOMPARE(FigureList(values, separator, unit, places, Figures::Zeros(zeros)), text);
  }
};

KESK_TEST(RecordRelationsTest)
#include "RecordRelationsTest.moc"
