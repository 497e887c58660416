/*
 * Runs tables of kinds and field names through KindTitle, KindBlurb, FieldStart and FieldLabel and
 * compares each returned text exactly. A slot ending in _data fills the rows, and Qt Test then
 * calls the slot of the same name without the ending once per row, so the column names and types
 * must match its QFETCH lines. The tests share no state, so their order does not matter.
 */
#include "KeskTest.h"

#include "partfacts/FieldLabel.h"

#include <QtTest>

class KindTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void titles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("entry") << "xor" << "XOR";
    QTest::newRow("mirror") << "mirror" << "Mirrored";
    QTest::newRow("offset") << "offset" << "3D Offset";
    QTest::newRow("scale") << "scale" << "Scaled";
    // Some kinds have a title of their own that the raised first letter would not give: "pad"
    // would come out as "Pad".
    QTest::newRow("pad as a designer says it") << "pad" << "Extrude";
    QTest::newRow("fuse as a designer says it") << "fuse" << "Union";
    QTest::newRow("shell as the rule would") << "shell" << "Shell";
    QTest::newRow("rule") << "fillet" << "Fillet";
    // Only the first letter changes: no blank is put before the inner capital, so the result is
    // not "Split Face".
    QTest::newRow("only the first raised") << "splitFace" << "SplitFace";
    // The lookup is case-sensitive. "xor" has its own title "XOR", while "Xor" misses it and goes
    // through the first-letter rule, which leaves it as it is.
    QTest::newRow("capital kept") << "Xor" << "Xor";
    QTest::newRow("non-latin") << "ärm" << "Ärm";
    QTest::newRow("empty") << "" << "";
  }
  void titles() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QCOMPARE(KindTitle(kind), title);
  }

  void blurbs_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("blurb");
    QTest::newRow("box") << "box" << "A rectangular block.";
    QTest::newRow("pad") << "pad"
                         << "A closed outline on a plane, raised along its normal; it may grow and taper as it rises.";
    QTest::newRow("hole") << "hole" << "Hole (ISO 273)";
    QTest::newRow("shell") << "shell" << "Shell: faces to remove";
    QTest::newRow("pattern") << "pattern" << "Copies in a line, or turned about an axis.";
    // A kind without a blurb gives an empty text, not its title.
    QTest::newRow("none") << "rib" << "";
    QTest::newRow("case counts") << "Box" << "";
  }
  void blurbs() {
    QFETCH(QString, kind);
    QFETCH(QString, blurb);
    QCOMPARE(KindBlurb(kind), blurb);
  }

  void starts_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::newRow("box") << "box" << "sizeMm" << "80, 40, 8";
    QTest::newRow("revolve") << "revolve" << "profileMm" << "10, 0; 20, 0; 20, 30; 10, 30";
    QTest::newRow("loft") << "loft" << "sectionsMm"
                          << "0, 0, 0; 40, 0, 0; 40, 40, 0; 0, 40, 0 | 10, 10, 30; 30, 10, 30; 30, 30, 30; 10, 30, 30";
    QTest::newRow("pad sketch") << "pad" << "sketch" << "0, 0; 80, 0; 80, 40; 0, 40";
    // The kind takes part in the lookup as well as the field: depthMm starts at 10 for a hole and
    // at 0.6 for a thread.
    QTest::newRow("hole depth") << "hole" << "depthMm" << "10";
    QTest::newRow("thread depth") << "thread" << "depthMm" << "0.6";
    QTest::newRow("pattern count") << "pattern" << "count" << "2";
    QTest::newRow("field of another kind") << "cylinder" << "sizeMm" << "";
    QTest::newRow("case counts") << "Box" << "sizeMm" << "";
  }
  void starts() {
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, start);
    // The start must be the same in each of these modes. A failing QCOMPARE returns from the slot,
    // so the first mode that differs ends the row.
    for (auto mode : {KindFormPlace::Any, KindFormPlace::NewBody, KindFormPlace::Feature})
      QCOMPARE(FieldStart(mode, kind, field), start);
  }

  void moreLabels_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::newRow("pattern step") << "pattern" << "stepMm" << "Step, mm";
    QTest::newRow("step elsewhere") << "box" << "stepMm" << "Step, mm";
    QTest::newRow("step deg everywhere") << "box" << "stepDeg" << "Turn between copies, degrees";
    QTest::newRow("counterbore") << "hole" << "counterboreMm" << "Counterbore, mm";
    QTest::newRow("hole thread") << "hole" << "thread" << "Size";
    QTest::newRow("hole fit") << "hole" << "fit" << "Fit";
    QTest::newRow("fit elsewhere") << "box" << "fit" << "Fit";
    QTest::newRow("thread radius") << "thread" << "angleDeg" << "Flank angle, degrees";
    // Only the last unit becomes the part after the comma. "tiltMmDeg" loses Deg to ", degrees",
    // and the Mm before it stays in the label as the word "mm".
    QTest::newRow("mm before deg") << "" << "tiltMmDeg" << "Tilt mm, degrees";
    QTest::newRow("sides") << "prism" << "sidesCount" << "Sides";
    QTest::newRow("point") << "hole" << "pointMm" << "Point, mm";
  }
  void moreLabels() {
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QCOMPARE(FieldLabel(kind, field), label);
  }
};

KESK_TEST(KindTextsTest)
#include "KindTextsTest.moc"
