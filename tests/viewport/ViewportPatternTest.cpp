/*
 * Checks how ShowPattern turns a JSON pattern record into parts and into a sentence about what was
 * drawn. Record builds the JSON, initTestCase writes the one seed mesh into a temporary folder,
 * and the tests pass that folder along so the seed can be looked up there. The folder is the only
 * state they share; Qt Test runs initTestCase first, and without its file no copy could be drawn.
 */
#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "engine/Engine.h"
#include "viewport/ViewportWidget.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace ViewportFixtures;

// Pattern records: every copy drawn from the seed's mesh where the record places it.
class ViewportPatternTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

  // The seed's centre of mass at x 100 is the reference for copies placed by their own centre. The
  // measured values are fixed and do not follow the number of copies, so a summary quoting them
  // shows they come from the record.
  static QJsonObject Record(const QJsonArray& copies, const QString& kind = "linear",
                            const QString& seed = "seed.step") {
    return {{"name", "row"},
            {"kind", kind},
            {"of", QJsonObject{{"path", seed}}},
            {"seed", QJsonObject{{"centreOfMassMm", QJsonArray{100, 0, 5}}}},
            {"measured", QJsonObject{{"solids", 3}, {"volumeMm3", 3000.0}}},
            {"copies", copies}};
  }

 private slots:
  void initTestCase() {
    Engine::SetProjectRoot(QString());
    // The record names seed.step, which is not written; the mesh is found by the same base name
    // beside it.
    QVERIFY(WriteStl(dir.filePath("seed.stl"), BoxTriangles({0, 0, 0}, {10, 10, 10})));
  }

  void summaries_data() {
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("summary");
    // A copy with only an index is still drawn, and using it twice counts as two copies.
    const QJsonObject one{{"index", 1}};
    QTest::newRow("one copy")
        << Record({one}) << true
        << "row: 1 linear copy, 1 drawn from the seed's mesh, 0 not drawn; the kernel measured "
           "the whole as 3 solids of 3000 mm³";
    QTest::newRow("two circular")
        << Record({one, one}, "circular") << true
        << "row: 2 circular copies, 2 drawn from the seed's mesh, 0 not drawn; the kernel "
           "measured the whole as 3 solids of 3000 mm³";
    // The kind is compared with regard to case, and a kind that is not recognised is described as
    // linear.
    QTest::newRow("capital C is linear")
        << Record({one, one}, "Circular") << true
        << "row: 2 linear copies, 2 drawn from the seed's mesh, 0 not drawn; the "
           "kernel measured the whole as 3 solids of 3000 mm³";
    QTest::newRow("no seed mesh")
        << Record({one, one}, "linear", "gone.step") << false
        << "row: 2 linear copies, 0 drawn from the seed's mesh, 2 not drawn; the kernel "
           "measured the whole as 3 solids of 3000 mm³";
    QTest::newRow("no copies") << Record({}) << false << "Pattern has no copies.";
  }

  void summaries() {
    QFETCH(QJsonObject, record);
    QFETCH(bool, drawn);
    QFETCH(QString, summary);
    ViewportWidget view;
    QString reason;
    QCOMPARE(view.ShowPattern(record, dir.path(), reason), drawn);
    QCOMPARE(reason, summary);
    QCOMPARE(view.DrawnSummary(), summary);
  }

  void copiesStandWhereTheRecordSays() {
    // Three ways to place a copy. An offset wins over a centre of mass, so the 999 is ignored;
    // without an offset the seed's centre is subtracted, 130 - 100 = 30; with neither, the copy
    // stays at the origin.
    QJsonObject record = Record(
        {QJsonObject{
             {"index", 1}, {"offsetMm", QJsonArray{30, 0, 0}}, {"centreOfMassMm", QJsonArray{999, 0, 5}}},
         QJsonObject{{"index", 2}, {"centreOfMassMm", QJsonArray{130, 0, 5}}},
         QJsonObject{{"index", 3}, {"turnedDeg", 45.0}}});
    // Without a name in the record, the parts are called pattern copy and a number.
    record.remove("name");
    ViewportWidget view;
    QString reason;
    QVERIFY(view.ShowPattern(record, dir.path(), reason));
    const auto& parts = view.Parts();
    QCOMPARE(parts.size(), size_t(3));
    QCOMPARE(parts[0].name, QString("pattern copy 1"));
    QCOMPARE(parts[0].atMm, (Vec3{30, 0, 0}));
    QCOMPARE(parts[1].atMm, (Vec3{30, 0, 0}));
    QCOMPARE(parts[2].atMm, (Vec3{0, 0, 0}));
    // Each copy holds its own copy of the seed's mesh.
    for (const ViewportPart& part : parts) {
      QCOMPARE(part.holder, -1);
      // Twelve triangles of three corners each.
      QCOMPARE(part.mesh.vertices.size(), size_t(36));
    }
    QCOMPARE(parts[2].why,
             QString("the record gives a turn of 45 degrees with no axis. It is drawn unturned at its "
                     "measured centre of mass"));
  }

  void aMissingSeedIsNamedForEveryCopy() {
    ViewportWidget view;
    QString reason;
    QVERIFY(
        !view.ShowPattern(Record({QJsonObject{{"index", 1}}}, "linear", "gone.step"), dir.path(), reason));
    // A copy that cannot be drawn still takes its place in the list, where it carries the reason.
    QCOMPARE(view.PartsNotDrawn().size(), 1);
    QCOMPARE(view.Parts()[0].why,
             QString("no mesh beside gone.step, and a pattern is one mesh repeated, so no copy is drawn"));
  }
};

KESK_TEST(ViewportPatternTest)
#include "ViewportPatternTest.moc"
