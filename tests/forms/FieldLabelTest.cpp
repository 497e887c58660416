/*
 * Checks the text FieldLabel gives for a kind and field name, one table row per case. The rows
 * show an entry for the kind and field together winning over one for the field alone, and names
 * without an entry being split into words with the unit taken from the suffix.
 */
#include "KeskTest.h"

#include "partfacts/FieldLabel.h"

#include <QTest>

class FieldLabelTest : public QObject {
  Q_OBJECT

 private slots:
  void Labels_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::newRow("field entry") << "box" << "sizeMm" << "Size, mm";
    QTest::newRow("field entry, no kind") << "" << "atMm" << "Position, mm";
    QTest::newRow("kind entry wins") << "cone" << "radius1Mm" << "Radius at the bottom, mm";
    QTest::newRow("kind entry wins over field") << "thread" << "radiusMm" << "Core radius, mm";
    // The cone's wording does not leak to other kinds: here radius1Mm is split by rule into
    // "Radius 1" and its unit.
    QTest::newRow("kind entry only for its kind") << "cylinder" << "radius1Mm" << "Radius 1, mm";
    QTest::newRow("kind entry needs the kind") << "" << "radius1Mm" << "Radius 1, mm";
    QTest::newRow("kind-only key") << "pattern" << "count" << "Copies";
    QTest::newRow("kind-only key elsewhere") << "box" << "count" << "Count";
    QTest::newRow("entry without unit") << "hole" << "countersinkMm" << "Countersink";
    QTest::newRow("case counts") << "Cone" << "radius1Mm" << "Radius 1, mm";
    QTest::newRow("outer radius") << "tube" << "outerRadiusMm" << "Outer radius, mm";
    QTest::newRow("degrees") << "draft" << "angleDeg" << "Angle, degrees";
    QTest::newRow("height") << "box" << "heightMm" << "Height, mm";
    QTest::newRow("wire radius") << "coil" << "wireRadiusMm" << "Wire radius, mm";
    QTest::newRow("no unit") << "prism" << "sides" << "Sides";
    // Traced: the suffix Mm becomes ", mm", the digits 12 stay one word, and the capital A starts
    // a new word in lower case.
    QTest::newRow("digits stay together") << "" << "step12AMm" << "Step 12 a, mm";
    // MM is not the suffix Mm, so each capital M becomes a word of its own.
    QTest::newRow("underscore kept") << "" << "my_valueMM" << "My_value m m";
    QTest::newRow("lower deg is no unit") << "" << "angledeg" << "Angledeg";
    QTest::newRow("only the suffix") << "" << "Mm" << ", mm";
    QTest::newRow("only deg") << "" << "Deg" << ", degrees";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("non-latin capital") << "" << "wertÄhnlich" << "Wert ähnlich";
    QTest::newRow("arabic-indic digit") << "" << "side\u0663" << "Side \u0663";
    // The %1 has to come out as typed, which fails if the name is used as a pattern for
    // QString::arg.
    QTest::newRow("percent stays") << "" << "x%1Mm" << "X% 1, mm";
  }
  void Labels() {
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QCOMPARE(FieldLabel(kind, field), label);
  }
};

KESK_TEST(FieldLabelTest)
#include "FieldLabelTest.moc"
