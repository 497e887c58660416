#include "KeskTest.h"

#include "RecordTestKit.h"
#include "common/ImportRecord.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using RecordTestKit::Fixture;
using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Good() {
  return Fixture("bracket.import.json");
}

// The smallest answer the engine can give: only what it always writes.
QJsonObject Least(const QString& reader) {
  return QJsonObject{{"engine", "e"},  {"reader", reader},
                     {"path", "/p/x"}, {"sha256", "ab"},
                     {"format", "F"},  {"volumeMm3", 0},
                     {"areaMm2", 0},   {"units", QJsonObject{{"declared", "mm"}, {"takenAs", "mm"}}}};
}

QStringList RowNames(const QList<ImportCautionRow>& rows) {
  QStringList names;
  for (const ImportCautionRow& row : rows) names << row.fields + " -> " + row.row;
  return names;
}

}  // namespace

class ImportRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsTheWholeAnswer() {
    ImportRecord r;
    QString reason = QStringLiteral("untouched");
    QVERIFY(ReadImportRecord(Good(), r, reason));
    QCOMPARE(reason, QStringLiteral("untouched"));
    QCOMPARE(r.engine, QStringLiteral("kernel 7.8"));
    QCOMPARE(r.reader, QStringLiteral("brep"));
    QCOMPARE(r.path, QStringLiteral("/p/bracket.step"));
    QCOMPARE(r.sha256, QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"));
    QCOMPARE(r.bytes, 48213);
    QCOMPARE(r.format, QStringLiteral("STEP AP214"));
    QCOMPARE(r.writtenBy, QStringLiteral("SolidShop 2024"));
    QCOMPARE(r.shapeType, QStringLiteral("compound"));
    QVERIFY(r.declaredSolidsTold);
    QCOMPARE(r.declaredSolids, 2);
    QVERIFY(!r.declaredFacetsTold);
    QCOMPARE(r.solids, 2);
    QCOMPARE(r.closedSolids, 1);
    QCOMPARE(r.openSolids, QList<int>{1});
    QVERIFY(r.invalidSolids.isEmpty());
    QCOMPARE(r.freeFaces, 3);
    QCOMPARE(r.faces, 44);
    QCOMPARE(r.edges, 120);
    QCOMPARE(r.vertices, 78);
    QCOMPARE(r.meshSelfIntersecting, -1);
    QCOMPARE(r.meshNonManifold, -1);
    QCOMPARE(r.meshFlippedFacets, -1);
    QCOMPARE(r.volumeMm3, 12500.5);
    QCOMPARE(r.areaMm2, 4200.25);
    QVERIFY(r.boxTold);
    QVERIFY((r.sizeMm == std::array<double, 3>{40, 20, 10}));
    QVERIFY((r.atMm == std::array<double, 3>{-20, -10, 0}));
    QCOMPARE(r.unitsDeclared, QStringLiteral("in"));
    QCOMPARE(r.unitsTakenAs, QStringLiteral("mm"));
    QCOMPARE(r.millimetresPerUnit, 25.4);
    QVERIFY(r.converted);
    QCOMPARE(r.lengthsAreOutBy, 0.0);
    QVERIFY(r.healingTold);
    QCOMPARE(r.minToleranceMm, 1e-7);
    QCOMPARE(r.meanToleranceMm, 0.0001);
    QCOMPARE(r.maxToleranceMm, 0.02);
    QVERIFY(r.declaredToleranceTold);
    QCOMPARE(r.declaredToleranceMm, 0.01);
    QVERIFY(r.widened);
    QCOMPARE(r.cautions.size(), 2);
    QCOMPARE(r.notTold, QStringList{"the file names no material"});
    QCOMPARE(r.unshown, QStringList{"colour"});
    QCOMPARE(r.unshownInside, QStringList({"healing.passes", "units.source"}));
  }

  void Refusals_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("member");
    const QJsonObject good = Good();
    QTest::newRow("engine absent") << Without(good, "engine") << "engine";
    QTest::newRow("engine empty") << With(good, "engine", "") << "engine";
    QTest::newRow("reader absent") << Without(good, "reader") << "reader";
    QTest::newRow("reader BREP") << With(good, "reader", "BREP") << "reader";
    QTest::newRow("reader step") << With(good, "reader", "step") << "reader";
    QTest::newRow("path absent") << Without(good, "path") << "path";
    QTest::newRow("path number") << With(good, "path", 3) << "path";
    QTest::newRow("sha256 absent") << Without(good, "sha256") << "sha256";
    QTest::newRow("format empty") << With(good, "format", "") << "format";
    QTest::newRow("volume text") << With(good, "volumeMm3", "12") << "volumeMm3";
    QTest::newRow("area absent") << Without(good, "areaMm2") << "areaMm2";
    QTest::newRow("units absent") << Without(good, "units") << "units";
    QTest::newRow("units array") << With(good, "units", QJsonArray{}) << "units";
    QTest::newRow("takenAs absent") << Without(good, "units.takenAs") << "units.takenAs";
    QTest::newRow("takenAs empty") << With(good, "units.takenAs", "") << "units.takenAs";
  }
  void Refusals() {
    QFETCH(QJsonObject, answer);
    QFETCH(QString, member);
    ImportRecord r;
    QString reason;
    QVERIFY(!ReadImportRecord(answer, r, reason));
    QCOMPARE(reason,
             QStringLiteral("the engine answered about this file without a \"%1\", so nothing here is a "
                            "reading of it")
                 .arg(member));
  }

  void WrongTypesReadAsDefaults() {
    QJsonObject a = Good();
    a.remove("healing");
    a["meshSelfIntersecting"] = false;
    a["meshNonManifold"] = "no";
    a["meshFlippedFacets"] = 2.5;
    a["openSolids"] = QJsonArray{1, "x", 3, 4.5, 1e12};
    a["bytes"] = 1234.9;
    a["sizeMm"] = QJsonArray{1, 2};
    a["solids"] = "2";
    a["faces"] = 3e9;
    a["declaredSolids"] = QJsonValue();
    ImportRecord r;
    QString reason;
    QVERIFY(ReadImportRecord(a, r, reason));
    QVERIFY(!r.healingTold);
    QCOMPARE(r.maxToleranceMm, 0.0);
    QCOMPARE(r.minToleranceMm, 0.0);
    QVERIFY(!r.widened);
    QCOMPARE(r.meshSelfIntersecting, 0);
    QCOMPARE(r.meshNonManifold, -1);
    QCOMPARE(r.meshFlippedFacets, 0);
    QCOMPARE(r.openSolids, (QList<int>{1, 3, 0, 0}));
    QCOMPARE(r.bytes, 1234);
    QVERIFY(!r.boxTold);
    QVERIFY((r.sizeMm == std::array<double, 3>{0, 0, 0}));
    QVERIFY((r.atMm == std::array<double, 3>{0, 0, 0}));
    QCOMPARE(r.solids, 0);
    QCOMPARE(r.faces, 0);
    QVERIFY(!r.declaredSolidsTold);

    a = With(Good(), "meshFlippedFacets", 3);
    a = With(a, "healing", QJsonObject{{"widened", true}, {"minToleranceMm", 1}});
    a = With(a, "bytes", 1e30);
    QVERIFY(ReadImportRecord(a, r, reason));
    QCOMPARE(r.meshFlippedFacets, 3);
    QVERIFY(!r.healingTold);
    QVERIFY(!r.widened);
    QCOMPARE(r.minToleranceMm, 0.0);
    QCOMPARE(r.bytes, 0);

    a = With(Good(), "bytes", -1e30);
    QVERIFY(ReadImportRecord(a, r, reason));
    QCOMPARE(r.bytes, 0);
  }

  void CautionRows_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QStringList>("rows");
    QJsonObject brep = Least("brep");
    brep["solids"] = 1;
    QJsonObject mesh = Least("mesh");
    mesh["meshClosed"] = true;
    QTest::newRow("clean brep") << brep << QStringList();
    QTest::newRow("clean mesh") << mesh << QStringList();
    QTest::newRow("no unit declared") << With(brep, "units.declared", "")
                                      << QStringList{"units.lengthsAreOutBy or units.declared -> units"};
    QTest::newRow("lengths out") << With(brep, "units.lengthsAreOutBy", 25.4)
                                 << QStringList{"units.lengthsAreOutBy or units.declared -> units"};
    QTest::newRow("widened") << With(brep, "healing", QJsonObject{{"maxToleranceMm", 1}, {"widened", true}})
                             << QStringList{"healing.widened -> tolerance"};
    QTest::newRow("open mesh, pieces") << With(With(mesh, "meshClosed", false), "components", 4)
                                       << QStringList{"mesh.closed -> mesh", "mesh.components -> mesh"};
    QTest::newRow("facets against declared") << With(With(mesh, "declaredFacets", 12), "facets", 10)
                                             << QStringList{"declaredFacets against facets -> declared"};
    QTest::newRow("mesh rows not for brep")
        << With(With(brep, "components", 4), "declaredFacets", 3) << QStringList();
    QTest::newRow("brep faults") << With(With(With(brep, "openSolids", QJsonArray{0}), "invalidSolids",
                                              QJsonArray{0}),
                                         "freeShells", 2)
                                 << QStringList{"openSolids -> faulty", "invalidSolids -> faulty",
                                                "freeShells -> topology"};
    QTest::newRow("no solids") << With(brep, "solids", 0) << QStringList{"solids -> solids"};
    QTest::newRow("declared 2, read 3") << With(With(brep, "solids", 3), "declaredSolids", 2)
                                        << QStringList{"declaredSolids against solids -> declared"};
    QTest::newRow("declared 0, read 3")
        << With(With(brep, "solids", 3), "declaredSolids", 0) << QStringList();
  }
  void CautionRows() {
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, rows);
    ImportRecord r;
    QString reason;
    QVERIFY2(ReadImportRecord(answer, r, reason), qPrintable(reason));
    QCOMPARE(RowNames(ImportCautionsThatAreRows(r)), rows);
  }

  void CautionsAreAllRows() {
    ImportRecord r;
    QString reason;
    QStringList named{"stale"};
    QVERIFY(ReadImportRecord(With(Least("brep"), "cautions", QJsonArray{"no solid"}), r, reason));
    QVERIFY(ImportCautionsAreAllRows(r, {"units", "solids"}, named, reason));
    QCOMPARE(named, QStringList{"solids"});
    QCOMPARE(reason, QString());

    r.cautions << "another";
    QVERIFY(!ImportCautionsAreAllRows(r, {"solids"}, named, reason));
    QVERIFY(named.isEmpty());
    QCOMPARE(reason,
             QStringLiteral("vedazuror sent 2 and the fields this window knows it writes cautions for come "
                            "to 1, so the mapping in ImportRecord is out of date against the seam"));

    QVERIFY(ReadImportRecord(With(With(Least("mesh"), "components", 4), "cautions", QJsonArray{"a", "b"}), r,
                             reason));
    QVERIFY(ImportCautionsAreAllRows(r, {"mesh"}, named, reason));
    QCOMPARE(named, QStringList{"mesh"});

    QVERIFY(!ImportCautionsAreAllRows(r, {"units"}, named, reason));
    QVERIFY(named.isEmpty());
    QCOMPARE(reason,
             QStringLiteral(
                 "mesh.closed is said to be shown by a row called \"mesh\" and no such row was drawn; "
                 "mesh.components is said to be shown by a row called \"mesh\" and no such row was drawn"));

    ImportRecord none;
    none.unitsDeclared = "mm";
    none.solids = 1;
    QVERIFY(ImportCautionsAreAllRows(none, {}, named, reason));
    QVERIFY(named.isEmpty());
  }

  void ParseImportFormats_data() {
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("formats");
    QTest::newRow("lowered, point dropped")
        << "cad import cannot read x.q. It opens .step, .stp, .STL." << QStringList{".step", ".stp", ".stl"};
    QTest::newRow("no opener") << "cad import cannot read x.q" << QStringList();
    QTest::newRow("opener case") << "it opens .step" << QStringList();
    QTest::newRow("a point only") << "It opens ." << QStringList();
    QTest::newRow("part without dot") << "It opens .step, stl" << QStringList();
    QTest::newRow("hyphen") << "It opens .step, .st-p" << QStringList();
    QTest::newRow("no blank after comma") << "It opens .step,.stl" << QStringList();
    QTest::newRow("trailing point after comma") << "It opens .step, ." << QStringList{".step"};
    QTest::newRow("first line only") << "It opens .step, .stl\nand also .obj" << QStringList{".step", ".stl"};
    QTest::newRow("second line") << "refused\nIt opens .3MF, .Øff..." << QStringList{".3mf", ".øff"};
    QTest::newRow("repeats kept") << "It opens .stl, .STL" << QStringList{".stl", ".stl"};
    QTest::newRow("letter past the basic plane")
        << QString::fromUtf8("It opens .\U00010400x") << QStringList{QString::fromUtf8(".\U00010428x")};
  }
  void ParseImportFormats() {
    QFETCH(QString, sentence);
    QFETCH(QStringList, formats);
    QCOMPARE(::ParseImportFormats(sentence), formats);
  }

  void FiltersAndBuiltInList() {
    QCOMPARE(ImportFormatsThisWindowKnows(), (QStringList{".step", ".stp", ".iges", ".igs", ".brep", ".brp",
                                                          ".stl", ".obj", ".ply", ".3mf", ".off"}));
    QCOMPARE(ImportFileFilter({".step", ".stl"}), QStringLiteral("Files the engine opens (*.step *.stl)"));
    QCOMPARE(ImportFileFilter({}), QStringLiteral("All files (*)"));
  }

  void ReaderForOpenPart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("reader");
    QTest::newRow("assembly") << "Gear.CADASM.JSON" << QByteArray("{}") << int(OpenPartReader::None);
    QTest::newRow("stp") << "gear.STP" << QByteArray() << int(OpenPartReader::Step);
    QTest::newRow("json") << "gear.json" << QByteArray() << int(OpenPartReader::Spec);
    QTest::newRow("stl") << "gear.stl" << QByteArray("ISO-10303-21;") << int(OpenPartReader::None);
    QTest::newRow("bare STEP with mark")
        << "gear" << QByteArray("\xEF\xBB\xBF   \nISO-10303-21;\nHEADER;") << int(OpenPartReader::Step);
    QTest::newRow("bare spec") << "gear" << QByteArray("  {\"kind\": 1}") << int(OpenPartReader::Spec);
    QTest::newRow("bare empty") << "gear" << QByteArray() << int(OpenPartReader::None);
    QTest::newRow("bare other") << "gear" << QByteArray("solid x") << int(OpenPartReader::None);
  }
  void ReaderForOpenPart() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, reader);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(int(::ReaderForOpenPart(file.fileName())), reader);
  }

  void ReaderForOpenPartNeverWaitsOnAFifo() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("part");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(int(::ReaderForOpenPart(fifo)), int(OpenPartReader::None));
    QCOMPARE(int(::ReaderForOpenPart(dir.filePath("missing"))), int(OpenPartReader::None));
  }

  void SolidsDrawingAndVerbs() {
    QCOMPARE(SolidOfImport("/p/Part.STEP"), QStringLiteral("/p/Part.STEP"));
    QCOMPARE(SolidOfImport("/p/part.stl"), QString());

    QString state;
    QString why;
    QVERIFY(ImportCanBeDrawn("/p/x.STL", state, why));
    QCOMPARE(state, QStringLiteral("loaded, behind this sheet: Back shows it"));
    QCOMPARE(why, QStringLiteral("an STL, and Runtime/Render/Mesh reads STL; Back to the viewport shows it"));
    QVERIFY(!ImportCanBeDrawn("x.Obj", state, why));
    QCOMPARE(state, QStringLiteral("not drawn"));
    QCOMPARE(why, QStringLiteral("Runtime/Render/Mesh reads STL only, so the OBJ is measured and not drawn"));
    QVERIFY(!ImportCanBeDrawn("x.igs", state, why));
    QCOMPARE(why, QStringLiteral("a IGS holds a solid and no triangles, and no verb here tessellates one"));
    QVERIFY(!ImportCanBeDrawn("/p.d/noSuffix", state, why));
    QCOMPARE(why,
             QStringLiteral(
                 "a file of this kind holds a solid and no triangles, and no verb here tessellates one"));

    const QList<ImportVerb> stl = VerbsForImport("/p/bracket.stl");
    QCOMPARE(stl.size(), 4);
    const QString notStep =
        QStringLiteral("bracket.stl is not STEP, and cadfiles settleStepInput places STEP solids only");
    QCOMPARE(stl[0].verb, QStringLiteral("Part > Section..."));
    QVERIFY(!stl[0].offered);
    QCOMPARE(stl[0].why, notStep);
    QCOMPARE(stl[1].verb, QStringLiteral("Part > Pattern..."));
    QVERIFY(!stl[1].offered);
    QCOMPARE(stl[1].why, notStep);
    QCOMPARE(stl[2].verb, QStringLiteral("Drawn in the viewport"));
    QVERIFY(stl[2].offered);
    QCOMPARE(stl[3].verb, QStringLiteral("Tools > Edit Part"));
    QVERIFY(!stl[3].offered);
    QCOMPARE(stl[3].why, QStringLiteral("bracket.stl was opened from a file, so there is no spec behind it"));

    const QList<ImportVerb> step = VerbsForImport("/p/%1.stp");
    QVERIFY(step[0].offered && step[1].offered && !step[2].offered);
    QCOMPARE(step[0].why, QStringLiteral("%1.stp is a STEP file, which is what this seam takes"));
  }
};

KESK_TEST(ImportRecordTest)
#include "ImportRecordTest.moc"
