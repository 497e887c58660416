/*
 * Fills an ImportRecord by hand, shows it on an ImportSheet and compares the sheet's text and ink
 * with what is expected. Mesh() and Brep() give the baseline records, and a table row copies one
 * and changes the fields whose wording it is about. WhatItSays() returns the sheet as text, which
 * the tests split at newlines and search for whole lines, so the blanks inside a line count too.
 * Figures::Now() holds the unit system for the whole program, so init() puts it back to a default
 * Setting before each test and each table row.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/Figures.h"
#include "sheets/ImportSheet.h"

#include <QLabel>
#include <QTest>

namespace {

// The figures fit a 10 mm cube: 10 x 10 x 10 = 1000 mm³, 6 x 100 = 600 mm², two triangles on each
// of 6 faces, and a binary STL of 84 + 12 x 50 = 684 bytes. A check set to 0 means it ran and
// found nothing; the rows below use -1 for a check that was not made.
ImportRecord Mesh() {
  ImportRecord r;
  r.engine = "vedazuror 2.1";
  r.reader = "mesh";
  r.path = "part.stl";
  r.sha256 = "abc";
  r.bytes = 684;
  r.format = "stl";
  r.facets = 12;
  r.points = 8;
  r.components = 1;
  r.meshClosed = true;
  r.meshSelfIntersecting = 0;
  r.meshNonManifold = 0;
  r.meshFlippedFacets = 0;
  r.volumeMm3 = 1000;
  r.areaMm2 = 600;
  r.unitsDeclared = "mm";
  r.unitsTakenAs = "mm";
  return r;
}

// Starts from Mesh(), so what is not set here, such as units, volume, size in bytes and the mesh
// checks, keeps the mesh's values. The topology is that of two cubes: 2 x 6 faces, 2 x 12 edges, 2
// x 8 vertices.
ImportRecord Brep() {
  ImportRecord r = Mesh();
  r.reader = "brep";
  r.path = "part.step";
  r.format = "step";
  r.writtenBy = "a modeller";
  r.solids = 2;
  r.closedSolids = 2;
  r.faces = 12;
  r.edges = 24;
  r.vertices = 16;
  r.shapeType = "COMPOUND";
  return r;
}

}  // namespace

// Lets a whole record be a column of a test table, as addColumn and QFETCH find the type through
// Qt's meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ImportRecord)

class ImportSheetTest : public QObject {
  Q_OBJECT

  // The colour of the value cell of the row with this object name.
  static QString ValueInk(ImportSheet& sheet, const QString& objectName) {
    // A missing row or cell gives a short text that equals no expected style sheet, so the
    // comparison fails with the reason in its message. The value cell is taken to be the last
    // label that findChildren returns for the row.
    QWidget* row = sheet.findChild<QWidget*>(objectName);
    if (!row) return "no row";
    const QList<QLabel*> cells = row->findChildren<QLabel*>();
    return cells.isEmpty() ? "no cell" : cells.last()->styleSheet();
  }

 private slots:
  // Qt Test calls this before each table row as well, so the system and decimals set by Tol() do
  // not reach the next row.
  void init() { Figures::Now() = Figures::Setting(); }

  void Plural_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << "1 piece";
    QTest::newRow("none") << 0 << "0 pieces";
    QTest::newRow("two") << 2 << "2 pieces";
    // The singular goes with exactly 1, so both 0 and -1 take the plural.
    QTest::newRow("minus one") << -1 << "-1 pieces";
  }
  void Plural() {
    QFETCH(int, n);
    // The leading :: is needed, because inside the class the slot's own name hides the free
    // function.
    QTEST(::Plural(n, "piece", "pieces"), "text");
  }

  void Tol_data() {
    QTest::addColumn<double>("mm");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 0.5 << 0 << "0.5 mm";
    QTest::newRow("one") << 1.0 << 0 << "1 mm";
    QTest::newRow("small") << 0.0123 << 0 << "0.0123 mm";
    QTest::newRow("commas above four digits") << 12345.0 << 0 << "12,345 mm";
    QTest::newRow("four digits keep no comma") << 1234.0 << 0 << "1234 mm";
    QTest::newRow("exponent") << 0.00005 << 0 << "5e-5 mm";
    QTest::newRow("zero") << 0.0 << 0 << "0 mm";
    // The column holds a plain int that Tol() casts to Figures::System. 1 / 25.4 = 0.03937, which
    // reads 0.0394 at three significant digits.
    QTest::newRow("inches") << 1.0 << 2 << "0.0394 in";
  }
  void Tol() {
    QFETCH(double, mm);
    QFETCH(int, system);
    Figures::Now().system = static_cast<Figures::System>(system);
    Figures::Now().decimals = 1;  // the preferred decimals do not apply here
    QTEST(::Tol(mm), "text");
  }

  // The lines of a row are a selection, in no order, of what the sheet must say, each matched
  // whole. rowName and ink pick one row of the sheet and the style its value must have.
  void Records_data() {
    QTest::addColumn<ImportRecord>("record");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("rowName");
    QTest::addColumn<QString>("ink");

    QTest::newRow("closed mesh") << Mesh()
                                 << QStringList{"file  part.stl   stl   684 B",
                                                "units  mm declared",
                                                "mesh  12 triangles, 8 points, 1 piece, closed",
                                                "tests  crossing itself no, manifold yes, 0 facing the wrong way",
                                                "volume  1000 mm³        surface 600 mm²",
                                                "tolerance  Not measured",
                                                "cautions  none",
                                                "Not Shown  nothing: every fact vedazuror 2.1 sent about the file is on this sheet",
                                                "project  an imported mesh, listed in the project"}
                                 << "ImportMeshTests" << SheetRows::Ink(SheetRows::kPlain);
    // volumeMm3 is still 1000 here, yet the sheet must print a dash in muted ink, since an open
    // mesh encloses no volume; the surface stays. Both cautions are accounted for by the mesh row,
    // so that row is named once.
    ImportRecord open = Mesh();
    open.meshClosed = false;
    open.components = 2;
    open.cautions = {"the mesh is open", "the mesh is in 2 pieces"};
    QTest::newRow("open mesh in pieces")
        << open
        << QStringList{"mesh  12 triangles, 8 points, 2 pieces, NOT closed", "volume  -        surface 600 mm²",
                       "cautions  2, and every one of them is a row above: mesh"}
        << "ImportVolume" << SheetRows::Ink(SheetRows::kMuted);
    // The text at an STL's head is shown as the header it is, never as the file's writer.
    ImportRecord header = Mesh();
    header.format = "STL (binary)";
    header.writtenBy = "good cube";
    // Two entries give "2 questions"; the rows further down with a single entry check the
    // singular.
    header.notTold = {"one", "two"};
    QTest::newRow("an STL's header")
        << header
        << QStringList{"file  part.stl   STL (binary), header \"good cube\"   684 B",
                       "unknown  2 questions vedazuror 2.1 could not answer"}
        << "ImportUnshown" << SheetRows::Ink(SheetRows::kPlain);
    // A check that was not made must not read as passed. The one that was made keeps its answer,
    // the other two are gathered after "not checked:", and the row turns muted.
    ImportRecord unstated = Mesh();
    unstated.meshNonManifold = -1;
    unstated.meshFlippedFacets = -1;
    QTest::newRow("checks unstated are not clean")
        << unstated << QStringList{"tests  crossing itself no; not checked: manifold, facing the wrong way"}
        << "ImportMeshTests" << SheetRows::Ink(SheetRows::kMuted);
    // An engine that checks manifold alone says so, and names the two it did not check.
    ImportRecord manifoldOnly = Mesh();
    manifoldOnly.meshSelfIntersecting = -1;
    manifoldOnly.meshFlippedFacets = -1;
    manifoldOnly.notTold = {"Kesk engine does not check whether a mesh crosses itself or has triangles "
                            "facing the wrong way"};
    QTest::newRow("manifold alone checked")
        << manifoldOnly
        << QStringList{"tests  manifold yes; not checked: crossing itself, facing the wrong way",
                       "unknown  1 question vedazuror 2.1 could not answer",
                       "Kesk engine does not check whether a mesh crosses itself or has triangles facing "
                       "the wrong way"}
        << "ImportMeshTests" << SheetRows::Ink(SheetRows::kMuted);
    // With none of the three checks made, the row shrinks to "Not measured" and does not list them
    // one by one.
    ImportRecord unmeasured = Mesh();
    unmeasured.meshSelfIntersecting = -1;
    unmeasured.meshNonManifold = -1;
    unmeasured.meshFlippedFacets = -1;
    QTest::newRow("not measured") << unmeasured << QStringList{"tests  Not measured"} << "ImportMeshTests"
                                  << SheetRows::Ink(SheetRows::kMuted);

    // The three cautions are the open solids 1 and 3 and the invalid solid 2. The cautions row
    // must also name the declared row, where the file's 1 solid stands against the 3 read, though
    // no caution sentence mentions it.
    ImportRecord faulty = Brep();
    faulty.openSolids = {1, 3};
    faulty.closedSolids = 0;
    faulty.solids = 3;
    faulty.invalidSolids = {2};
    faulty.cautions = {"solid 1 is open", "solid 3 is open", "solid 2 is invalid"};
    faulty.declaredSolidsTold = true;
    faulty.declaredSolids = 1;
    QTest::newRow("faulty b-rep")
        << faulty
        << QStringList{"file  part.step   step by a modeller   684 B", "solids  3, 0 closed, handed back as COMPOUND",
                       "declared  1 solid", "faulty  not closed 1, 3   invalid 2",
                       "topology  12 faces, 24 edges, 16 vertices, 0 loose shells, 0 loose surfaces",
                       "cautions  3, and every one of them is a row above: faulty, declared"}
        << "ImportVolume" << SheetRows::Ink(SheetRows::kPlain);
    // With no invalid solids the line still ends in the three blanks that set the two parts apart.
    // The match is exact, so trimming the line on either side would fail this row.
    ImportRecord onlyOpen = Brep();
    onlyOpen.openSolids = {1, 3};
    onlyOpen.closedSolids = 1;
    QTest::newRow("open only keeps three blanks")
        << onlyOpen << QStringList{"solids  2, 1 closed, handed back as COMPOUND", "faulty  not closed 1, 3   "}
        << "ImportUnits" << SheetRows::Ink(SheetRows::kPlain);
    // A length of 1 inch taken as 1 mm is 25.4 times too small, hence "25.4x small". The record
    // gives no tolerance promised by the file, which the sheet states as "file promises none", and
    // widened is what reads as "geometry moved yes".
    ImportRecord healed = Brep();
    healed.healingTold = true;
    healed.maxToleranceMm = 0.5;
    healed.meanToleranceMm = 0.0123;
    healed.widened = true;
    healed.unitsDeclared = "inch";
    healed.unitsTakenAs = "mm";
    healed.lengthsAreOutBy = 25.4;
    healed.cautions = {"units were not converted", "tolerance widened"};
    QTest::newRow("healing and units")
        << healed
        << QStringList{"units  inch declared, NOT converted, lengths 25.4x small",
                       "tolerance  0.5 mm max, 0.0123 mm mean, file promises none, geometry moved yes",
                       "cautions  2, and every one of them is a row above: units, tolerance"}
        << "ImportTolerance" << SheetRows::Ink(SheetRows::kMuted);
    // No field of this record accounts for the caution, so the count is 1 sent against 0 known and
    // the sentence is printed in full. Its tags and its %1 must come out as typed, neither
    // rendered nor filled in by a later arg(). The two lists of unshown fields are merged and
    // sorted into one line.
    ImportRecord unmapped = Brep();
    unmapped.cautions = {"a <b>caution</b> with %1 in it"};
    unmapped.notTold = {"writer unknown"};
    unmapped.unshown = {"zeta", "alpha"};
    unmapped.unshownInside = {"healing.minToleranceMm"};
    QTest::newRow("caution not mapped")
        << unmapped
        << QStringList{"cautions  1, and this window cannot account for them: vedazuror sent 1 and the fields this "
                       "window knows it writes cautions for come to 0, so the mapping in ImportRecord is out of date "
                       "against the seam. Every one is printed below in full.",
                       "a <b>caution</b> with %1 in it", "unknown  1 question vedazuror 2.1 could not answer",
                       "writer unknown",
                       "Not Shown  alpha, healing.minToleranceMm, zeta", "project  an imported STEP file, listed in the project"}
        << "ImportCaution1" << SheetRows::Ink(SheetRows::kMuted);
  }
  void Records() {
    QFETCH(ImportRecord, record);
    QFETCH(QStringList, lines);
    QFETCH(QString, rowName);
    QFETCH(QString, ink);
    ImportSheet sheet(nullptr);
    // The empty third argument is what gives "viewport  not said" below. A line that is not found
    // prints the whole sheet in the failure message.
    sheet.Show(record, "/work/parts", QString());
    const QStringList said = sheet.WhatItSays().split('\n');
    for (const QString& line : lines) QVERIFY2(said.contains(line), qPrintable(line + "\n---\n" + said.join('\n')));
    QCOMPARE(ValueInk(sheet, rowName), ink);
    QVERIFY(said.contains("folder  /work/parts"));
    QVERIFY(said.contains("viewport  not said"));
  }

  // A scan's volume, surface and box read as Properties reads a part's, in the system chosen.
  void FiguresReadAsPropertiesReadThem_data() {
    // Figures are cut to four significant digits and lose their trailing zeros: 30.0042 reads 30.
    // In inches, 9876.54321 / 16387.064 = 0.6027 in³ and 48.3217 / 25.4 = 1.902 in.
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("millimetres") << int(Figures::System::Millimetres)
                                 << QStringList{"volume  9877 mm³        surface 4322 mm²",
                                                "box  48.32 x 30 x 12.5 mm at -24.16, -15, 0 mm"};
    QTest::newRow("inches") << int(Figures::System::Inches)
                            << QStringList{"volume  0.6027 in³        surface 6.699 in²",
                                           "box  1.902 x 1.181 x 0.4921 in at -0.9512, -0.5906, 0 in"};
  }
  void FiguresReadAsPropertiesReadThem() {
    QFETCH(int, system);
    QFETCH(QStringList, lines);
    const KeskTest::UnitsBack back;
    Figures::Now().system = static_cast<Figures::System>(system);
    ImportRecord scan = Mesh();
    scan.volumeMm3 = 9876.54321;
    scan.areaMm2 = 4321.98765;
    scan.boxTold = true;
    scan.sizeMm = {48.3217, 30.0042, 12.5};
    // The position is the box's low corner: twice 24.16085 is 48.3217, so the box is centred on
    // the origin in x and y and stands on z = 0.
    scan.atMm = {-24.16085, -15.0021, 0};
    ImportSheet sheet(nullptr);
    sheet.Show(scan, "/work/scans", QString());
    const QStringList said = sheet.WhatItSays().split('\n');
    for (const QString& line : lines) QVERIFY2(said.contains(line), qPrintable(line + "\n---\n" + said.join('\n')));
  }

  void TheVerbRowsAreNamed() {
    ImportSheet sheet(nullptr);
    sheet.Show(Brep(), QString(), "drawn as a solid");
    QVERIFY(sheet.findChild<QWidget*>("ImportVerbSection"));
    QVERIFY(sheet.findChild<QWidget*>("ImportVerbPattern"));
    QVERIFY(sheet.findChild<QWidget*>("ImportVerbEditPart"));
    QVERIFY(sheet.WhatItSays().split('\n').contains("viewport  drawn as a solid"));
  }

  void ARefusalReplacesTheLastImport() {
    ImportSheet sheet(nullptr);
    sheet.Show(Mesh(), "/work", QString());
    sheet.SayRefused("Import of part.stl", "the file is <empty>");
    QCOMPARE(sheet.WhatItSays(),
             QString("Import of part.stl\nImport Failed  the file is <empty>\nImported  None\nProject  Unchanged"));
    // No event loop runs between SayRefused() and this line, so the old rows must already be out
    // of the sheet's children. A row merely marked with deleteLater() would still be found here.
    QVERIFY(!sheet.findChild<QWidget*>("ImportUnits"));
  }
};

// The moc output is included below because a class with Q_OBJECT is defined in this .cpp and not
// in a header.
KESK_TEST(ImportSheetTest)
#include "ImportSheetTest.moc"
