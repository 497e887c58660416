/*
 * Checks the wording built from a part's JSON spec: FieldEditTitle turns a field address and a
 * typed value into a step title, and FeatureNameAt turns an address into a feature's name. Both
 * are called directly on parsed literals, so no window is needed. The titles run as a table, one
 * row for each case.
 */
#include "KeskTest.h"

#include "window/part/FeatureWords.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class FeatureWordsTest : public QObject {
  Q_OBJECT

 private slots:
  // The step that sets a field names the feature as the tree does, the field in words
  // and the value with its unit.
  void FieldEditTitles_data() {
    QTest::addColumn<QByteArray>("spec");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("title");
    const QByteArray pad = R"({"solid": {"kind": "pad", "sketch": {}, "heightMm": 8}})";
    QTest::newRow("extrude height") << pad << "solid.heightMm" << " 15 " << "Extrude1 height 15 mm";
    // The pad holds no taperDeg, so this title must come from the address alone, without an
    // existing value to read.
    QTest::newRow("an angle") << pad << "solid.taperDeg" << "5" << "Extrude1 taper 5\u00B0";
    const QByteArray nested = R"({"solid": {"kind": "fillet", "radiusMm": 2, "of": {"kind": "box", "sizeMm": [10, 20, 5]}}})";
    // Index 2 of sizeMm is worded as the Z height, and the name comes from the nested box, not the
    // fillet around it.
    QTest::newRow("an element of a size") << nested << "solid.of.sizeMm[2]" << "8" << "Box1 height (Z) 8 mm";
    QTest::newRow("the outer feature") << nested << "solid.radiusMm" << "2.5" << "Fillet1 radius 2.5 mm";
    // An address outside the solid has no feature to name, so the fourth argument, "Plate", takes
    // its place.
    QTest::newRow("a field of the part") << nested << "name" << "Bracket" << "Plate name Bracket";
    // Only the first hyphen of the card's name becomes a space; the one before T6 stays.
    QTest::newRow("a material card") << nested << "material" << "Aluminium-6061-T6"
                                     << "Plate material Aluminium 6061-T6";
  }
  void FieldEditTitles() {
    QFETCH(QByteArray, spec);
    QFETCH(QString, address);
    QFETCH(QString, value);
    QFETCH(QString, title);
    QCOMPARE(FieldEditTitle(QJsonDocument::fromJson(spec).object(), address, value, "Plate"), title);
  }

  // A feature is named as the tree names it wherever the tree has its row.
  void FeatureNames() {
    const QJsonObject spec = QJsonDocument::fromJson(
        R"({"solid": {"kind": "cut", "a": {"kind": "pad", "sketch": {}, "heightMm": 8}, "b": {"kind": "cylinder", "radiusMm": 5, "heightMm": 20}}})")
                                 .object();
    QCOMPARE(FeatureNameAt(spec, "solid.a"), QString("Extrude1"));
    QCOMPARE(FeatureNameAt(spec, "solid"), QString("Cut1"));
    QCOMPARE(FeatureNameAt(spec, "solid.b"), QString("Cylinder1"));
    // The cut has no operand c, and an address that leads to no feature gives an empty name, not a
    // guess.
    QCOMPARE(FeatureNameAt(spec, "solid.c"), QString());
  }

};

KESK_TEST(FeatureWordsTest)
#include "FeatureWordsTest.moc"
