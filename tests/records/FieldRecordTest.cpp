/*
 * Checks how field records, JSON sidecars with a triangle mesh and columns of per-vertex values,
 * are read into a FieldRecord and how bad ones are refused. The refusal cases start from one good
 * fixture object, change or drop a single path, and compare the exact refusal text.
 * ReadFieldRecord takes a parsed object, while ReadFieldRecordFile takes a path and can also fail
 * on opening it. Records are reused or pre-filled in places to show that a read clears what was
 * left in them. Numbers in the expected texts, such as four vertices, come from the fixture, so
 * the two must change together.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "common/FieldRecord.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using RecordTestKit::Fixture;
using RecordTestKit::With;
using RecordTestKit::Without;

class FieldRecordTest : public QObject {
  Q_OBJECT

 private:
  static QJsonObject Good() { return Fixture("bracket.stress.field.json"); }

 private slots:
  void ReadsTheWholeSidecar() {
    FieldRecord record;
    // A successful read leaves the reason alone, which a non-empty starting value makes visible.
    QString why = QStringLiteral("untouched");
    QVERIFY(
        ReadFieldRecordFile(QStringLiteral(KESK_FIXTURES "/records/bracket.stress.field.json"), record, why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QVERIFY(record.read);
    // Twelve numbers are four corners of x, y and z, so the triangle indexes run from 0 to 3. 10.5
    // is exact in a float, so no rounding enters the comparison.
    QCOMPARE(record.vertices, (QList<float>{0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10.5f}));
    QCOMPARE(record.triangles, (QList<qint32>{0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2}));
    QCOMPARE(record.columns.size(), 2);

    const FieldColumn& first = record.columns[0];
    QCOMPARE(first.name, QStringLiteral("displacementMm"));
    QCOMPARE(first.unit, QStringLiteral("mm"));
    QVERIFY(first.hasCase);
    QCOMPARE(first.caseName, QStringLiteral("load_case-1"));
    QCOMPARE(first.min, 0.0);
    QCOMPARE(first.max, 0.125);
    QCOMPARE(first.mean, 0.05);
    QCOMPARE(first.values, (QList<double>{0, 0.025, 0.05, 0.125}));
    QCOMPARE(first.unshown, QStringList{"colour"});

    const FieldColumn& second = record.columns[1];
    QVERIFY(!second.hasCase);
    QCOMPARE(second.min, -1.5);
    QCOMPARE(second.max, 220.25);
    QCOMPARE(second.unshown, QStringList({"colour", "note"}));

    QCOMPARE(record.sourceRecord, QStringLiteral("bracket.cadstress.json"));
    QVERIFY(record.solverNamed);
    QCOMPARE(record.solver, QStringLiteral("CalculiX 2.21"));
    QCOMPARE(record.meshNodes, 1200);
    QCOMPARE(record.meshElements, 640);
    QCOMPARE(record.meshOrder, 2);
    QCOMPARE(record.unshown, QStringList{"generator"});
    // Nested keys are gathered by path with the column number left out, so colour, found in both
    // columns, is listed once.
    QCOMPARE(record.unshownInside,
             QStringList({"fields[].colour", "fields[].note", "source.host", "source.mesh.quality"}));
  }

  // Each row makes one change to the good object, and the expected text names the first check that
  // fails.
  void Refusals_data() {
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QString>("why");
    const QJsonObject good = Good();
    QTest::newRow("kind") << With(good, "kind", "poses") << "kind  poses  read as  field";
    QTest::newRow("protocol") << Without(good, "protocol") << "protocol  absent  read as  1";
    QTest::newRow("unitsMm false") << With(good, "unitsMm", false) << "unitsMm  false  read as  true";
    // For this key a text or a null is reported as false, just like a real false; "absent" is kept
    // for a missing key.
    QTest::newRow("unitsMm text") << With(good, "unitsMm", "true") << "unitsMm  false  read as  true";
    QTest::newRow("unitsMm null") << With(good, "unitsMm", QJsonValue()) << "unitsMm  false  read as  true";
    QTest::newRow("unitsMm absent") << Without(good, "unitsMm") << "unitsMm  absent  read as  true";
    // An object where an array belongs is reported in the same words as a missing key.
    QTest::newRow("vertices object") << With(good, "vertices", QJsonObject{})
                                     << "vertices  absent  read as  array";
    QTest::newRow("triangles absent") << Without(good, "triangles") << "triangles  absent  read as  array";
    QTest::newRow("fields absent") << Without(good, "fields") << "fields  absent  read as  array";
    // Ten is not a multiple of three: the fourth vertex would lack two of its numbers.
    QTest::newRow("ten vertex numbers")
        << With(good, "vertices", QJsonArray{0, 0, 0, 1, 0, 0, 0, 1, 0, 5}) << "vertices  10  per vertex  3";
    // Zero passes the multiple-of-three rule, so an empty list needs its own lower limit.
    QTest::newRow("no vertices") << With(good, "vertices", QJsonArray{}) << "vertices  0  least  1";
    QTest::newRow("triangle not whole")
        << With(good, "triangles", QJsonArray{0, 1, 2, 0, 1, 2, 3}) << "triangles  7  per triangle  3";
    // Four vertices allow indexes 0 to 3, so 4 is the first one out of range.
    QTest::newRow("index past vertices") << With(good, "triangles[5]", 4) << "triangles[5]  4  vertices  4";
    // An index that is not a whole 32-bit number becomes -1 before the range check, so 1.5, 1e12
    // and a text print as -1, while -3 is whole and prints as itself.
    QTest::newRow("fractional index") << With(good, "triangles[5]", 1.5) << "triangles[5]  -1  vertices  4";
    QTest::newRow("huge index") << With(good, "triangles[2]", 1e12) << "triangles[2]  -1  vertices  4";
    QTest::newRow("negative index") << With(good, "triangles[0]", -3) << "triangles[0]  -3  vertices  4";
    QTest::newRow("text index") << With(good, "triangles[0]", "NaN") << "triangles[0]  -1  vertices  4";
    QTest::newRow("no triangles") << With(good, "triangles", QJsonArray{}) << "triangles  0  least  1";
    QTest::newRow("no fields") << With(good, "fields", QJsonArray{}) << "fields  0  least  1";
    // A plain number has no name to read, so the refusal points at the name and not at the column.
    QTest::newRow("column not object")
        << With(good, "fields[1]", 5) << "fields[1].name  absent  read as  text";
    QTest::newRow("name empty") << With(good, "fields[0].name", "")
                                << "fields[0].name  absent  read as  text";
    QTest::newRow("min absent") << Without(good, "fields[1].min") << "fields[1].min  absent  read as  number";
    QTest::newRow("max text") << With(good, "fields[1].max", "220.25")
                              << "fields[1].max  absent  read as  number";
    QTest::newRow("mean absent") << Without(good, "fields[0].mean")
                                 << "fields[0].mean  absent  read as  number";
    // A column needs exactly one value per vertex: 3 and 5 both fail against 4, and a missing list
    // counts as 0.
    QTest::newRow("values short") << With(good, "fields[1].values", QJsonArray{1, 2, 3})
                                  << "fields[1].values  3  vertices  4";
    QTest::newRow("values long") << With(good, "fields[0].values", QJsonArray{0, 0.025, 0.05, 0.125, 0})
                                 << "fields[0].values  5  vertices  4";
    QTest::newRow("values absent") << Without(good, "fields[0].values") << "fields[0].values  0  vertices  4";
    QTest::newRow("null value") << With(good, "fields[0].values[2]", QJsonValue())
                                << "fields[0].values[2]  absent  read as  number";
    // Replacing the first value, 0, with 0.25 leaves 0.025 as the smallest while min still says 0.
    // The largest value is now 0.25 against a max of 0.125 as well, so the text also shows that
    // min is checked before max.
    QTest::newRow("min not the smallest")
        << With(good, "fields[0].values[0]", 0.25) << "fields[0].min  0  values min  0.025";
    QTest::newRow("max not the largest")
        << With(good, "fields[1].max", 220.3) << "fields[1].max  220.3  values max  220.25";
  }
  void Refusals() {
    QFETCH(QJsonObject, object);
    QFETCH(QString, why);
    FieldRecord record;
    // Starts out true so that the last check proves a refusal clears the flag.
    record.read = true;
    QString said;
    QVERIFY(!ReadFieldRecord(object, record, said));
    QCOMPARE(said, why);
    QVERIFY(!record.read);
  }

  void CaseAndSourceAreOptional() {
    QJsonObject object = With(Good(), "fields[1].case", QJsonValue());
    object.remove("source");
    FieldRecord record;
    QString why;
    QVERIFY(ReadFieldRecord(object, record, why));
    // The key is there but null, which counts as having a case, only with an empty name.
    QVERIFY(record.columns[1].hasCase);
    QCOMPARE(record.columns[1].caseName, QString());
    QVERIFY(record.sourceRecord.isEmpty());
    QVERIFY(!record.solverNamed);
    QCOMPARE(record.meshNodes, 0);
    QCOMPARE(record.unshownInside, QStringList({"fields[].colour", "fields[].note"}));

    // A solver named by something other than a text is not named; a mesh count that
    // is not a whole 32-bit number is not a count.
    object = With(Good(), "source.solver", 3);
    object = With(object, "source.mesh.nodes", 3e10);
    object = With(object, "source.mesh.elements", 640.5);
    // Wrong types inside source do not refuse the record. 3e10 is above the 32-bit limit of
    // 2147483647 and 640.5 has a fraction, so both counts come out as 0.
    QVERIFY(ReadFieldRecord(object, record, why));
    QVERIFY(!record.solverNamed);
    QCOMPARE(record.meshNodes, 0);
    QCOMPARE(record.meshElements, 0);
  }

  void ReadingAgainForgetsTheEarlierRecord() {
    FieldRecord record;
    QString why;
    QVERIFY(ReadFieldRecord(Good(), record, why));
    QVERIFY(!ReadFieldRecord(With(Good(), "fields", QJsonArray{}), record, why));
    QVERIFY(record.columns.isEmpty());
    QVERIFY(record.unshown.isEmpty());
    // The refusal came at fields, after the vertices were taken in, so a refused record can still
    // hold mesh data. Go by the return value or the read flag, not by filled lists.
    QCOMPARE(record.vertices.size(), 12);
  }

  void ColumnNamedIsExact() {
    FieldRecord record;
    QCOMPARE(record.ColumnNamed("vonMisesMPa"), -1);
    // The wanted name sits at 1 and 2, and the search must return the first match.
    for (const char* name : {"a", "vonMisesMPa", "vonMisesMPa"}) {
      FieldColumn column;
      column.name = name;
      record.columns << column;
    }
    QCOMPARE(record.ColumnNamed("vonMisesMPa"), 1);
    QCOMPARE(record.ColumnNamed("vonmisesmpa"), -1);
  }

  void FileLevelRefusalsNameTheFile() {
    QTemporaryDir dir;
    FieldRecord record;
    QString why;
    QVERIFY(!ReadFieldRecordFile(dir.filePath("gone.stress.field.json"), record, why));
    // The text gives the file name without its directory, then the system's own error wording, so
    // this string depends on the platform.
    QCOMPARE(why, QStringLiteral("gone.stress.field.json  unopened  because  No such file or directory"));
  }

  void ReadsAHundredThousandVertices() {
    constexpr int kSide = 317;  // 317 * 317 = 100489 vertices
    constexpr int kCount = kSide * kSide;
    QJsonArray vertices;
    QJsonArray values;
    for (int i = 0; i < kCount; ++i) {
      vertices << double(i % kSide) << double(i / kSide) << 0.5;
      // The product stays within int: the largest is 100488 * 7919 = 795764472. Quarters are exact
      // in binary, so the values can be compared for equality after the trip through JSON text.
      values << double((i * 7919) % 100003) / 4;
    }
    QJsonArray triangles;
    // Both loops stop one short because a cell needs a neighbour in the next column and the next
    // row. Cell 0 gives the triangles 0, 1, 317 and 1, 318, 317.
    for (int y = 0; y + 1 < kSide; ++y)
      for (int x = 0; x + 1 < kSide; ++x) {
        const int a = y * kSide + x;
        triangles << a << a + 1 << a + kSide << a + 1 << a + kSide + 1 << a + kSide;
      }
    // The reader refuses a min or max that is not the true extreme, so both are taken from the
    // array that is written out.
    double smallest = values.at(0).toDouble();
    double largest = smallest;
    for (const QJsonValue& v : values) {
      smallest = std::min(smallest, v.toDouble());
      largest = std::max(largest, v.toDouble());
    }
    // A mean of 1 is far from the average of these values and is still accepted: unlike min and
    // max, it is not compared with them.
    const QJsonObject object{{"kind", "field"},
                             {"protocol", 1},
                             {"unitsMm", true},
                             {"vertices", vertices},
                             {"triangles", triangles},
                             {"fields", QJsonArray{QJsonObject{{"name", "temperatureC"},
                                                               {"min", smallest},
                                                               {"max", largest},
                                                               {"mean", 1},
                                                               {"values", values}}}}};
    QTemporaryDir dir;
    QFile file(dir.filePath("big.thermal.field.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // Closing writes out buffered text; the reader opens the file by name and might otherwise find
    // it cut short.
    file.close();

    FieldRecord record;
    QString why;
    QVERIFY2(ReadFieldRecordFile(file.fileName(), record, why), qPrintable(why));
    QCOMPARE(record.vertices.size(), 3 * kCount);
    QCOMPARE(record.triangles.size(), 6 * (kSide - 1) * (kSide - 1));
    QCOMPARE(record.columns[0].values.size(), kCount);
    QCOMPARE(record.vertices[3 * (kCount - 1)], float(kSide - 1));
    QCOMPARE(record.vertices[3 * (kCount - 1) + 1], float(kSide - 1));
    // The last cell starts at 315 * 317 + 315 = 100170, so its second triangle is 100171, 100488,
    // 100487.
    QCOMPARE(record.triangles.mid(record.triangles.size() - 3),
             (QList<qint32>{kCount - kSide - 1, kCount - 1, kCount - 2}));
    // 12345 * 7919 = 97760055 leaves 57124 after division by 100003, and a quarter of that is
    // 14281.
    QCOMPARE(record.columns[0].values[12345], double((12345 * 7919) % 100003) / 4);
    QCOMPARE(record.columns[0].min, smallest);
    QCOMPARE(record.columns[0].max, largest);
  }
};

KESK_TEST(FieldRecordTest)
#include "FieldRecordTest.moc"
