/*
 * Checks the page that lays out one CAD build record: its text in order, and the value, ink and
 * tooltip of its rows. Bracket loads a fixture, With and Without change copies of it, Read turns
 * the JSON into a record, and Show draws that at once, even on a hidden page. Show also takes the
 * record file's path: empty means nothing is looked for on disk, while a real path makes the page
 * look for the STEP and the mesh in that folder and count triangles. Replaced or cleared rows may
 * wait for Qt's deferred deletion, so tests call Flush before checking that they are gone.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/FileNames.h"
#include "common/Figures.h"
#include "records/CadBuildRecord.h"
#include "sheets/CadBuildPage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

// The texts and figures expected below come from this fixture, so a change to that file moves many
// tests at once.
QJsonObject Bracket() {
  return RecordTestKit::Fixture(QStringLiteral("bracket.cadbuild.json"));
}

// A refused record ends the whole run with the reader's reason, so a failure here means bad test
// data and not a fault in the page's rows.
CadBuildRecord Read(const QJsonObject& json) {
  CadBuildRecord record;
  QString why;
  if (!ReadCadBuildRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// Carries out every pending deleteLater. No event loop runs between the steps of a test, so
// without this the old rows would still be children of the page and a lookup by name could find
// them.
void Flush() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The value cell of a two-cell row, found by the row's object name.
using SheetsTestKit::ValueOf;

// The lines WhatItSays gives from the heading up to the next heading.
QStringList Block(const QString& said, const QString& heading, const QStringList& headings) {
  // A heading matches only as a whole line, so the same words inside a row's text do not start or
  // end a block.
  const QStringList lines = said.split('\n');
  const qsizetype from = lines.indexOf(heading);
  // A missing heading gives the same empty list as a heading with no rows, so a caller that needs
  // the heading has to expect some line under it.
  if (from < 0) return {};
  QStringList block;
  // The last section has no heading after it, so its block runs to the end of the text.
  for (qsizetype i = from + 1; i < lines.size() && !headings.contains(lines[i]); ++i) block << lines[i];
  return block;
}

// Must name every heading the page draws, spelled as on the page; with one left out, the block
// before it would run on into the next section.
const QStringList kHeadings{"The part",           "This window adds",      "Method",
                            "Measured Solid",     "Mass and inertia",      "Configuration",
                            "The files it wrote", "Not shown on this page"};

// A closed box of 12 triangles as a binary STL.
QByteArray BinaryBox() {
  // The corners of a unit cube: 0 to 3 go round the bottom and 4 to 7 stand above them in the same
  // order.
  static const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Each pair of triangles covers one side, so six sides make the 12 triangles. The corners of
  // each run anticlockwise seen from outside, which makes every side face outwards.
  static const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                   {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  // A binary STL opens with 80 free bytes. Spaces keep it from starting with "solid", the word
  // that opens an ASCII file.
  QByteArray bytes(80, ' ');
  // Append makes the stream write after the header; WriteOnly would start at the front and
  // overwrite it.
  QDataStream out(&bytes, QIODevice::Append);
  // STL numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
  out.setByteOrder(QDataStream::LittleEndian);
  // By default the stream writes even a float as 8 bytes. Single precision gives the 4 bytes the
  // format needs.
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  out << quint32(12);
  for (const auto& face : faces) {
    // A triangle is a normal, three corners and a 16-bit field: 12 + 36 + 2 = 50 bytes. The normal
    // is left at zero. The whole file is then 80 + 4 + 12 * 50 = 684 bytes.
    out << 0.0f << 0.0f << 0.0f;
    for (int corner : face) out << corners[corner][0] << corners[corner][1] << corners[corner][2];
    out << quint16(0);
  }
  return bytes;
}

// The smallest whole ASCII mesh: one facet, closed by its own endsolid line.
const QByteArray kAsciiTriangle =
    "solid t\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 0\n "
    "endloop\nendfacet\n"
    "endsolid t\n";

// A short write counts as a failure too. The file is closed when it goes out of scope, so its
// bytes are on disk before the page looks for it.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

const QString kRefusedWhy = QStringLiteral(
    "These results could not be read. names what it could not read; it is not an engine refusal");

}  // namespace

// Each test builds its own page, so the figure setting is the state they could pass to one
// another.
class CadBuildPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Needed because the inches test changes the shared setting and does not put it back.
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    CadBuildPage page(nullptr);
    // The empty path means there is no folder to look in, which is why both "Saved" rows and the
    // triangle count are dashes below.
    page.Show(Read(Bracket()), QString());
    // The figures hang together: 40 by 30 by 20 mm is 24000 mm³, and at 7850 kg/m³ that weighs
    // 0.1884 kg. Parameters are listed by name, so height comes before width.
    const QStringList expected{
        "The part",
        "Part name  bracket",
        "Engine  kesk 0.9 (cad kernel)",
        "Recorded  2026-12-17T10:00:00Z",
        "This window adds",
        "the two files  one is the geometry  step.path, stl.path",
        "the figures  read back, not restated  measured",
        "the mass  one density throughout  mass.densityKgM3",
        "the tensor  about the centre of mass  inertia.about, inertia.axes",
        "the triangle count  counted here, now  stl.path",
        "the step  stamp flattened  stepStampFlattened",
        "the digests  as recorded  step.sha256, stl.sha256",
        "Method",
        "Asked for  width 40",
        "Mismatches  No problems",
        "Measured Solid",
        "Measured by  kernel 7.7",
        "Solids  1",
        "Closed  yes",
        "Volume  24000 mm³",
        "Surface area  5200.5 mm²",
        "Bounding Box  40 by 30 by 20 mm",
        "Centre of Mass  20, 15, 10 mm",
        "Mass and inertia",
        "Mass  0.1884 kg",
        "Density  7850 kg/m³    card steel",
        "Ixx Ixy Ixz  22.61, 0, 0 kg mm²",
        "Iyx Iyy Iyz  0, 31.4, 0 kg mm²",
        "Izx Izy Izz  0, 0, 39.25 kg mm²",
        "Taken about  centre of mass    spec axes",
        "Configuration",
        "Built as  wide",
        "Parameters  height 20.5, width 40",
        "Not built by this run  narrow",
        "The files it wrote",
        "Definition checksum  9f2c4a0d3e6b1c8f7a5e4d3c2b1a09f8e7d6c5b4a3928170f6e5d4c3b2a19081",
        "STEP file  bracket.step",
        "Saved  -",
        "STEP checksum  aa11",
        "Export time cleared  yes",
        "Mesh file  bracket.stl",
        "Saved  -",
        "Triangles  -",
        "Mesh checksum  bb22",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    QCOMPARE(page.WhatItSays().split('\n'), expected);
    QCOMPARE(page.findChild<QLabel*>("SheetCue")->text(), QString("The part"));
    // Without a record file every "Saved" row says nobody looked.
    QCOMPARE(
        page.findChild<QWidget*>("CadBuildStepOnDisk")->toolTip(),
        QString(
            "this page was handed a record and not a file, so nothing here looked for the solid on disk. A "
            "dash is a question nobody asked and not a file that is missing."));
    // A dash for a question nobody asked is dim, like a dash for a value the record lacks.
    QCOMPARE(ValueOf(page, "CadBuildMeshOnDisk")->styleSheet(), SheetRows::Ink(kInkDim));
  }

  // Under inches the measured figures read at four significant figures, as a measured
  // length does, not at the record's places shifted along.
  void InchesReadAtFourFigures() {
    // Set before Show, because the figures are turned into text while the page draws.
    Figures::Now().system = Figures::System::Inches;
    CadBuildPage page(nullptr);
    page.Show(Read(Bracket()), QString());
    // 24000 mm³ over 16387.064 is 1.4646, read as 1.465 in³; 20 mm over 25.4 is 0.7874 in. Four
    // significant figures give three decimals above one and four below it.
    QCOMPARE(Block(page.WhatItSays(), "Measured Solid", kHeadings),
             (QStringList{"Measured by  kernel 7.7", "Solids  1", "Closed  yes", "Volume  1.465 in³",
                          "Surface area  8.061 in²", "Bounding Box  1.575 by 1.181 by 0.7874 in",
                          "Centre of Mass  0.7874, 0.5906, 0.3937 in"}));
    // 0.1884 kg over 0.45359 is 0.41535, which rounds to 0.4154 lb. first needs at least one line,
    // so a missing section stops the run here.
    QCOMPARE(Block(page.WhatItSays(), "Mass and inertia", kHeadings).first(), QString("Mass  0.4154 lb"));
  }

  // Each case draws one record and looks at one row: the text of its value, the ink of that text
  // and the tooltip that gives the reason.
  void RowsCarryValueInkAndReason_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QString>("reason");

    const QJsonObject bracket = Bracket();
    // Both members go together, as they do for a spec that names no material, and this one record
    // serves all the cases about that.
    const QJsonObject noMaterial = Without(Without(bracket, "mass"), "inertia");
    QTest::newRow("name") << bracket << "CadBuildName"
                          << "bracket" << kInkBright
                          << "the part's name in the spec. The STEP, the mesh and this record all carry it";
    // The value and the ink say the time is missing; the reason still explains what the field is
    // for.
    QTest::newRow("recorded absent")
        << Without(bracket, "recordedAt") << "CadBuildRecorded"
        << "-" << kInkDim
        << "when this record was written, by the clock of the machine that wrote it. "
           "Copying, syncing and restoring lose a file's modification time, so the "
           "moment is kept in the record.";
    // Where a figure is read from one member, the reason ends with that member's path in brackets.
    QTest::newRow("mass")
        << bracket << "CadBuildMass"
        << "0.1884 kg" << kInkBright
        << "what the part weighs at the density beside it. It is the measured volume times that "
           "density and carries no allowance of any kind (mass.kg)";
    // The row stays when the member is absent and says why in words, so a missing mass cannot be
    // read as a mass of zero.
    QTest::newRow("mass absent")
        << noMaterial << "CadBuildMass"
        << "-   the spec names no material, so no mass was taken" << kInkDim
        << "the whole mass member is absent, which is the record's own way of saying the "
           "spec names no material. A part with no named material has no mass here, not a "
           "mass of zero (mass is absent)";
    QTest::newRow("density absent")
        << noMaterial << "CadBuildDensity"
        << "-   the spec names no material, so no density was read" << kInkDim
        << "no density, because no mass member is here to carry one; a dash rather than "
           "a nought, which would read as a material of no weight";
    // Row names count from 1 and the record's array from 0, so CadBuildInertia2 shows
    // inertia.kgMm2[1].
    QTest::newRow("second tensor row")
        << bracket << "CadBuildInertia2"
        << "0, 31.4, 0 kg mm²" << kInkValue
        << "row 2 of the tensor, which is the 2st equation of I . omega = L. The two "
           "words under it say which tensor these nine figures are (inertia.kgMm2[1])";
    QTest::newRow("tensor absent")
        << noMaterial << "CadBuildInertia3"
        << "-   the spec names no material, so no tensor was taken" << kInkDim
        << "the whole inertia member is absent, for the same reason the mass is: the spec "
           "names no material (inertia is absent)";
    QTest::newRow("about absent") << noMaterial << "CadBuildInertiaAbout"
                                  << "-   the spec names no material, so no tensor was taken" << kInkDim
                                  << "nothing to be about, because no tensor is here";
    // Two members share this cell, the point and then the frame, with four spaces between them.
    QTest::newRow("about")
        << bracket << "CadBuildInertiaAbout"
        << "centre of mass    spec axes" << kInkSoft
        << "the point the tensor is about and the frame its axes are in, both the record's own "
           "words. The same nine figures about the origin would be a different tensor "
           "(inertia.about, inertia.axes)";
    // False is a stated answer and not a gap, so it reads "no"; it is dim because the volume below
    // then belongs to a solid that is not watertight.
    QTest::newRow("open shell")
        << With(bracket, "measured.closed", false) << "CadBuildClosed"
        << "no" << kInkDim
        << "the shell has a hole, so any volume below is of a solid that is not watertight. "
           "Nothing downstream can print or mill it as is";
    QTest::newRow("volume null")
        << With(bracket, "measured.volumeMm3", QJsonValue::Null) << "CadBuildVolume"
        << "-" << kInkDim
        << "the shape holds no solid, so the record carries no volume for it; a dash is a "
           "field written as null and not a part of no volume";
    // Here the member is left out, where the volume case writes null; both must come out as a dim
    // dash.
    QTest::newRow("area absent")
        << Without(bracket, "measured.areaMm2") << "CadBuildArea"
        << "-" << kInkDim
        << "the record states no surface area, so it carries none; a dash is a field left "
           "out or written as null and not a surface of nought";
    QTest::newRow("area")
        << bracket << "CadBuildArea"
        << "5200.5 mm²" << kInkValue
        << "read back off the exported STEP by the kernel, the same run that took the volume";
    QTest::newRow("box null")
        << With(bracket, "measured.sizeMm", QJsonValue::Null) << "CadBuildBox"
        << "-" << kInkDim
        << "the kernel wrote no bounding box, so the record carries none; a dash is a field "
           "written as null and not a box of nought by nought by nought";
    QTest::newRow("centre null")
        << With(bracket, "measured.centreOfMassMm", QJsonValue::Null) << "CadBuildCentre"
        << "-" << kInkDim
        << "the kernel wrote no centre of mass, so the record carries none; a dash is a "
           "field written as null and not a centre at the origin";
    // One record for two cases: a null name beside an empty set of parameters.
    const QJsonObject nullName = With(bracket, "configuration",
                                      QJsonObject{{"name", QJsonValue::Null}, {"parameters", QJsonObject{}}});
    // A null name is a real answer, the spec's own numbers, so the row is a sentence in normal ink
    // and not a dim dash.
    QTest::newRow("configuration null name")
        << nullName << "CadBuildConfiguration"
        << "the spec's own numbers, which this spec names none of" << kInkValue
        << "a null name is the spec's own numbers built, which is a real parameter set and not a missing "
           "name; the "
           "default keeps the spec's own name so nothing that already builds moves (configuration.name is "
           "null)";
    QTest::newRow("no parameters")
        << nullName << "CadBuildConfigurationParameters"
        << "-   the spec declares configurations and names no parameters" << kInkDim
        << "what every reference in the spec resolved to before the kernel saw it: "
           "anywhere a number stands, \"$name\" stands for one of these. Sorted by name, "
           "because a JSON object comes back sorted and the spec's own order is gone "
           "(configuration.parameters)";
    // Differs from the null name above: with the whole member gone, the spec declares no
    // configurations.
    QTest::newRow("configuration absent") << Without(bracket, "configuration") << "CadBuildConfiguration"
                                          << "-   the spec declares no configurations at all" << kInkDim
                                          << "the configuration member is absent, so the spec declares no "
                                             "configurations. It does not mean some were "
                                             "declared and none used (configuration is absent)";
    // An empty list means nothing was left out, so the dash comes with a sentence to say so.
    QTest::newRow("all built")
        << With(bracket, "configuration.notBuilt", QJsonArray{}) << "CadBuildConfigurationNotBuilt"
        << "-   this run built every configuration the spec declares" << kInkDim
        << "the configurations this spec declares that this run did not build. Each is a "
           "separate build with its own name, its own files and its own record; nothing "
           "about them is measured here (configuration.notBuilt)";
    QTest::newRow("stamp kept")
        << With(bracket, "stepStampFlattened", false) << "CadBuildStamp"
        << "no" << kInkDim
        << "the STEP header still carries the run's export time. The digest above differs "
           "between two builds of the same part";
    // The whole stl object is replaced, so the digest goes along with the path, and the next two
    // cases can share the record.
    const QJsonObject noMesh = With(bracket, "stl", QJsonObject{{"path", ""}});
    QTest::newRow("no mesh path")
        << noMesh << "CadBuildMesh"
        << "-" << kInkDim
        << "the tessellation written beside the solid for anything that draws triangles. "
           "It is not what anything above was measured on.";
    QTest::newRow("no mesh digest")
        << noMesh << "CadBuildMeshSha"
        << "-" << kInkDim
        << "the digest of that mesh as the run recorded it. Nothing here re-hashed the "
           "file, so the count above and this digest can be of two different states of "
           "it.";
  }
  void RowsCarryValueInkAndReason() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, row);
    CadBuildPage page(nullptr);
    page.Show(Read(json), QString());
    QLabel* cell = ValueOf(page, row);
    // Checked before use, so a misspelt row name fails with that name and does not crash on a null
    // cell.
    QVERIFY2(cell, qPrintable(row));
    // QTEST compares with the current data row's column of that name, so "value" and "reason" need
    // no QFETCH.
    QTEST(cell->text(), "value");
    QFETCH(QColor, ink);
    QCOMPARE(cell->styleSheet(), SheetRows::Ink(ink));
    // The reason sits on the row widget, the cell's parent, so the tooltip is the same over the
    // row's name and its value.
    QTEST(cell->parentWidget()->toolTip(), "reason");
  }

  // Without a material the two sentences part ways: the one about mass stays with new words, and
  // the one about the tensor is dropped.
  void NoMaterialSaysSoInTheQualifications() {
    CadBuildPage page(nullptr);
    page.Show(Read(Without(Without(Bracket(), "mass"), "inertia")), QString());
    const QStringList adds = Block(page.WhatItSays(), "This window adds", kHeadings);
    QVERIFY(adds.contains("the mass  no material named  mass, inertia"));
    // Joined into one string because this looks for words inside a line, while contains on a list
    // would need the whole line to match.
    QVERIFY(!adds.join('\n').contains("the tensor"));
  }

  void ListsDrawOneRowPerSentence_data() {
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("mismatches");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("names");

    // An empty list still draws one row, under a name without a number. The empty request list is
    // also labelled "Requested" and not "Asked for".
    QTest::newRow("both empty") << QStringList{} << QStringList{}
                                << QStringList{"Requested  -", "Mismatches  No problems"}
                                << QStringList{"CadBuildAsked", "CadBuildMismatches"};
    QTest::newRow("one and one") << QStringList{"width 40"} << QStringList{"width was 39.5"}
                                 << QStringList{"Asked for  width 40", "Mismatches  width was 39.5"}
                                 << QStringList{"CadBuildAsked1", "CadBuildMismatch1"};
    // Only the first of several sentences carries the label; the others stand as bare text, but
    // each row has its own number.
    QTest::newRow("three asked") << QStringList{"a", "b", "c"} << QStringList{}
                                 << QStringList{"Asked for  a", "b", "c", "Mismatches  No problems"}
                                 << QStringList{"CadBuildAsked1", "CadBuildAsked2", "CadBuildAsked3",
                                                "CadBuildMismatches"};
  }
  void ListsDrawOneRowPerSentence() {
    QFETCH(QStringList, asked);
    QFETCH(QStringList, mismatches);
    QFETCH(QStringList, names);
    QJsonObject json = With(Bracket(), "askedFor", QJsonArray::fromStringList(asked));
    json = With(json, "mismatches", QJsonArray::fromStringList(mismatches));
    CadBuildPage page(nullptr);
    page.Show(Read(json), QString());
    QTEST(Block(page.WhatItSays(), "Method", kHeadings), "lines");
    for (const QString& name : names) QVERIFY2(page.findChild<QWidget*>(name), qPrintable(name));
    // Numbering starts at 1, so no row ends in 0.
    QCOMPARE(page.findChild<QWidget*>("CadBuildAsked0"), nullptr);
    if (!asked.isEmpty()) {
      QCOMPARE(ValueOf(page, "CadBuildAsked1")->styleSheet(), SheetRows::Ink(kInkValue));
      // The engine's sentences are shown as they are, and the tooltip shared by such rows says so.
      QCOMPARE(page.findChild<QWidget*>("CadBuildAsked1")->toolTip(), SheetRows::kEngineSentenceUnchanged);
    } else {
      QCOMPARE(ValueOf(page, "CadBuildAsked")->styleSheet(), SheetRows::Ink(kInkDim));
    }
    // A mismatch is dim, while a request above keeps the normal ink.
    if (!mismatches.isEmpty())
      QCOMPARE(ValueOf(page, "CadBuildMismatch1")->styleSheet(), SheetRows::Ink(kInkDim));
  }

  // Two of the added members lie inside others. Their dotted paths must fall between the top-level
  // names, so the page has to sort full paths and not go level by level.
  void NamesUnshownMembersInCharacterOrder() {
    QJsonObject json = With(Bracket(), "zeta", 1);
    json = With(json, "Alpha", 2);
    json = With(json, "step.extra", 3);
    json = With(json, "measured.Foo", 4);
    CadBuildPage page(nullptr);
    page.Show(Read(json), QString());
    QLabel* cell = ValueOf(page, "CadBuildUnshown");
    QVERIFY(cell);
    QCOMPARE(cell->text(), QString("Alpha, measured.Foo, step.extra, zeta"));
    QCOMPARE(cell->styleSheet(), SheetRows::Ink(kInkSoft));
    QCOMPARE(
        cell->parentWidget()->toolTip(),
        QString("fields this record carries that this page draws no row for, named rather than dropped; a "
                "record the reader never sees looks like evidence and is not"));

    // The same page now gets a record with nothing unread, so both the ink and the reason of this
    // row have to change back.
    page.Show(Read(Bracket()), QString());
    // Both drawings use the same row name, so the first row must really be gone before the lookup.
    Flush();
    QCOMPARE(ValueOf(page, "CadBuildUnshown")->styleSheet(), SheetRows::Ink(kInkValue));
    QCOMPARE(page.findChild<QWidget*>("CadBuildUnshown")->toolTip(),
             QString("every field this record carries has a row above"));
  }

  // The sentences under "This window adds" are numbered from 1 in the order drawn, and each
  // tooltip ends with the members it rests on.
  void QualificationRowsAreNumberedWithTheirReasons() {
    CadBuildPage page(nullptr);
    page.Show(Read(Bracket()), QString());
    QWidget* first = page.findChild<QWidget*>("CadBuildQualification1");
    QVERIFY(first);
    QCOMPARE(
        first->toolTip(),
        QString(
            "The STEP is the authoritative solid and every figure under The solid was measured off it; the "
            "STL beside it is a tessellation for anything that draws triangles and is not what anything is "
            "measured on. This window's own, not the engine's, and read off the record's own field "
            "(step.path, stl.path)."));
    // Seven is the number of lines the bracket has in that section in the whole-record test; a new
    // sentence moves this bound and that list together.
    QVERIFY(page.findChild<QWidget*>("CadBuildQualification7"));
    QCOMPARE(page.findChild<QWidget*>("CadBuildQualification8"), nullptr);
  }

  // The names and the count are separate columns because finding a file and reading it are
  // separate answers.
  void FilesBesideTheRecord_data() {
    QTest::addColumn<QByteArray>("stl");  // empty: no mesh file
    QTest::addColumn<bool>("step");
    QTest::addColumn<QString>("stepSaved");
    QTest::addColumn<QString>("meshSaved");
    QTest::addColumn<QString>("triangles");
    QTest::addColumn<QColor>("trianglesInk");

    // A file found beside the record is named with the record's folder after it.
    QTest::newRow("binary") << BinaryBox() << true << "bracket.step"
                            << "bracket.stl"
                            << "12 triangles" << kInkBright;
    QTest::newRow("ascii") << kAsciiTriangle << true << "bracket.step"
                           << "bracket.stl" << "1 triangles" << kInkBright;
    // The file is there, so its name is still shown; only the count turns to "unreadable". It
    // opens with "solid" like the ASCII case but holds no facet that can be read.
    QTest::newRow("corrupt") << QByteArray("solid x\nfacet nonsense\n") << true << "bracket.step"
                             << "bracket.stl"
                             << "unreadable" << kInkDim;
    // An empty stl and a false step leave the record alone in the folder, as when it is copied
    // away without its files.
    QTest::newRow("moved without its files") << QByteArray() << false << "not beside the record"
                                             << "not beside the record"
                                             << "not beside the record" << kInkDim;
  }
  void FilesBesideTheRecord() {
    QFETCH(QByteArray, stl);
    QFETCH(bool, step);
    QTemporaryDir dir;
    const QString record = dir.filePath("bracket.cadbuild.json");
    // The figures shown come from Bracket and not from this text; the path is what leads the page
    // to the folder.
    Write(record, "{}");
    if (step) Write(dir.filePath("bracket.step"), "STEP\n");
    if (!stl.isEmpty()) Write(dir.filePath("bracket.stl"), stl);

    CadBuildPage page(nullptr);
    page.Show(Read(Bracket()), record);
    QFETCH(QString, stepSaved);
    QFETCH(QString, meshSaved);
    // The temporary folder differs on every run, so a data row cannot hold its name. It is added
    // here for file names alone; "not beside the record" passes through as it is.
    const auto besideRecordSaid = [&dir](const QString& name) {
      return name.endsWith(".step") || name.endsWith(".stl") ? QString("%1 in %2").arg(name, FolderForPerson(dir.path()))
                                                              : name;
    };
    QCOMPARE(ValueOf(page, "CadBuildStepOnDisk")->text(), besideRecordSaid(stepSaved));
    QCOMPARE(ValueOf(page, "CadBuildMeshOnDisk")->text(), besideRecordSaid(meshSaved));
    QTEST(ValueOf(page, "CadBuildTriangles")->text(), "triangles");
    QFETCH(QColor, trianglesInk);
    QCOMPARE(ValueOf(page, "CadBuildTriangles")->styleSheet(), SheetRows::Ink(trianglesInk));
    // What the run recorded stays shown whatever lies on disk.
    QCOMPARE(ValueOf(page, "CadBuildStep")->text(), QString("bracket.step"));
    // The digest is the one in the record and is not taken from the file, so it reads bb22 even
    // for a corrupt or absent mesh.
    QCOMPARE(ValueOf(page, "CadBuildMeshSha")->text(), QString("bb22"));
    // False only in the case with no files at all, so the mesh is missing too and the reason names
    // the file that was looked for.
    if (!step) {
      QCOMPARE(
          page.findChild<QWidget*>("CadBuildTriangles")->toolTip(),
          QString("bracket.stl is named by the record but is not in the record's directory, so there is no "
                  "mesh to count"));
    }
  }

  // The record has a real folder here but gives no mesh path. The row must then read "-", the
  // answer for nothing to look for, and not "not beside the record".
  void NoMeshPathIsNotAMissingMesh() {
    QTemporaryDir dir;
    const QString record = dir.filePath("bracket.cadbuild.json");
    Write(record, "{}");
    CadBuildPage page(nullptr);
    page.Show(Read(With(Bracket(), "stl", QJsonObject{{"path", ""}})), record);
    QCOMPARE(ValueOf(page, "CadBuildMeshOnDisk")->text(), QString("-"));
    QCOMPARE(
        page.findChild<QWidget*>("CadBuildMeshOnDisk")->toolTip(),
        QString(
            "the record states no path for the mesh, so there is nothing to look for beside it. A dash is a "
            "question nobody asked and not a file that is missing."));
    // The count follows the same rule: with no path there is no file to open, so it is neither
    // "unreadable" nor a missing mesh.
    QCOMPARE(ValueOf(page, "CadBuildTriangles")->text(), QString("-"));
    QCOMPARE(
        page.findChild<QWidget*>("CadBuildTriangles")->toolTip(),
        QString("the record states no path for the mesh, so there is nothing to open and count. A dash is a "
                "question nobody asked and not a mesh that is missing."));
  }

  void RefusalAndClearing() {
    CadBuildPage page(nullptr);
    // A page that was given nothing has no text at all, not even headings.
    QCOMPARE(page.WhatItSays(), QString());
    // No record was shown before this, so a refusal has to draw its heading and row by itself.
    page.SayRefused("Opening build results", "the build record names no solid on disk");
    QCOMPARE(page.WhatItSays(),
             QString("Opening build results\nrefused  the build record names no solid on disk"));
    QLabel* cell = ValueOf(page, "CadBuildRefused");
    QVERIFY(cell);
    QCOMPARE(cell->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(cell->parentWidget()->toolTip(), kRefusedWhy);

    page.Clear();
    // Clear empties the text at once, but the refusal's widget may live until deferred deletion
    // runs, so the lookup below needs this.
    Flush();
    QCOMPARE(page.WhatItSays(), QString());
    QCOMPARE(page.findChild<QWidget*>("CadBuildRefused"), nullptr);
  }

  void ASecondShowReplacesTheFirst() {
    CadBuildPage page(nullptr);
    page.Show(Read(Bracket()), QString());
    // The second record differs in its name and has no requests, so a row left from the first
    // drawing shows either as a double or as a numbered request.
    page.Show(Read(With(With(Bracket(), "name", "plate"), "askedFor", QJsonArray{})), QString());
    Flush();
    const QStringList lines = page.WhatItSays().split('\n');
    QCOMPARE(lines.count("The part"), 1);
    QCOMPARE(lines[1], QString("Part name  plate"));
    // findChildren counts every row of this name, where findChild would stop at the first and hide
    // a double.
    QCOMPARE(page.findChildren<QWidget*>("CadBuildName").size(), 1);
    QCOMPARE(page.findChild<QWidget*>("CadBuildAsked1"), nullptr);
    QCOMPARE(page.findChildren<QLabel*>("SheetCue").size(), 1);
    QCOMPARE(page.findChild<QLabel*>("SheetCue")->text(), QString("The part"));
  }

  void FocusControlGivesTheRowsReason() {
    CadBuildPage page(nullptr);
    page.resize(700, 500);
    page.Show(Read(Bracket()), QString());
    page.show();
    // A row can take the keyboard focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&page));

    QString said;
    // On failure the text names the row that was asked for, so the caller can see what was
    // misspelt.
    QVERIFY(!page.FocusControl("Nowhere", said));
    QCOMPARE(said, QString("there is no row called Nowhere on the build page"));
    // "engine" is a plain row: it has no name to reach it by.
    QVERIFY(!page.FocusControl("engine", said));
    QCOMPARE(said, QString("there is no row called engine on the build page"));
    QVERIFY2(page.FocusControl("CadBuildMeshSha", said), qPrintable(said));
    // This is the row's tooltip with its first letter made a capital, since here it is read as a
    // sentence of its own.
    const QString why =
        "The digest of that mesh as the run recorded it. Nothing here re-hashed the file, so the "
        "count above and this digest can be of two different states of it.";
    QCOMPARE(said, why);
    // InfoLine must give the same sentence as FocusControl, so the two cannot drift apart.
    QCOMPARE(page.InfoLine(), why);
  }
};

// Like any class with Q_OBJECT in a .cpp, this one needs moc's code included below it to link.
KESK_TEST(CadBuildPageTest)
#include "CadBuildPageTest.moc"
