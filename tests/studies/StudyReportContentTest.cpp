/*
 * Builds report sheets from saved strength and thermal study records and compares their wording,
 * text for text, with what a reader should see. JSON fixtures are loaded, edited at a dotted path,
 * handed to the report builder for their kind with fixed owners and date, and the resulting
 * sections are flattened to strings. Most data-driven tests put an edited record in each row and
 * look up one value by section and label. Units and decimals live in one shared setting that is
 * put back before every test and every data row, so a test must set them in its own body. The last
 * tests go through the entry point that reads a file, and check that a refusal leaves an earlier
 * sheet as it was.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "common/Sidecar.h"
#include "records/StudyRecord.h"
#include "records/StudySentences.h"
#include "records/ThermalRecord.h"
#include "records/StudyReportContent.h"
#include "common/FieldRecord.h"
#include "records/StudyConverge.h"
#include "studies/StudySheet.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

namespace {

// The bytes come back exactly as stored, which the digest tests need. A missing fixture ends the
// whole run through qFatal, since a helper that returns a value cannot use QVERIFY, which returns
// nothing.
QByteArray Bytes(const QString& name) {
  QFile file(QStringLiteral(KESK_FIXTURES "/studies/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("fixture %s is missing", qPrintable(name));
  return file.readAll();
}

// Text that does not parse gives an empty object here, with no message. The fault then shows
// later, when a reader refuses the record for its missing members.
QJsonObject Object(const QString& name) {
  return QJsonDocument::fromJson(Bytes(name)).object();
}

// Sets (or, with an undefined value, removes) the member at a dotted path such as
// "restraint.regions[1].normal".
QJsonValue Set(const QJsonValue& at, QStringList steps, const QJsonValue& value) {
  // The list is taken by value, so each level of the recursion shortens its own copy. It must hold
  // at least one step; split() in With() gives one even for a path without a dot.
  const QString step = steps.takeFirst();
  // A member that is missing or is no object turns into an empty object here, so a path may create
  // its parents on the way down.
  QJsonObject object = at.toObject();
  const qsizetype open = step.indexOf(u'[');
  // "regions[1]" has its bracket at 7, so the key is "regions" and the text after the bracket,
  // "1]", loses its last character and gives index 1. One index per step is understood.
  if (open > 0) {
    const QString key = step.left(open);
    const int i = step.mid(open + 1).chopped(1).toInt();
    QJsonArray array = object.value(key).toArray();
    // The element must already exist, because QJsonArray does not grow when written through an
    // index. When steps remain, the element is rebuilt by the recursion and put back whole.
    array[i] = steps.isEmpty() ? value : Set(array.at(i), steps, value);
    // toArray() gave a copy, so without this line the changed element would be lost.
    object[key] = array;
  } else if (steps.isEmpty()) {
    // Undefined means remove, while QJsonValue::Null is written as a real null member.
    // ThermalOfOneBareBody depends on the difference when it sets stress and the mean temperature
    // to null.
    if (value.isUndefined())
      object.remove(step);
    else
      object[step] = value;
  } else {
    // Going down rewrites the parent even for a removal, so removing "a.b" from an object without
    // "a" leaves an empty "a" behind.
    object[step] = Set(object.value(step), steps, value);
  }
  return object;
}

// The object passed in is untouched and an edited copy comes back, so calls can be nested and one
// fixture can serve many data rows. A member whose own name holds a dot cannot be reached, since
// the path is split at every dot.
QJsonObject With(const QJsonObject& object, const QString& path, const QJsonValue& value) {
  return Set(object, path.split(u'.'), value).toObject();
}

// The undefined value travels down the path unchanged and picks the removing branch of Set() at
// the last step.
QJsonObject Without(const QJsonObject& object, const QString& path) {
  return With(object, path, QJsonValue(QJsonValue::Undefined));
}

// Each name is different, so a name that lands in the wrong field of the title block fails the
// comparison: the first must come out as the legal owner and the fourth as the approver.
ReportTemplate Owners() {
  return ReportTemplate{QStringLiteral("Kesk Works"), QStringLiteral("A. Maker"),
                        QStringLiteral("B. Checker"), QStringLiteral("C. Approver"), QString()};
}

// The edited object is serialised again, so the digest on the sheet belongs to the edited record
// and not to the fixture file. Tests that compare digests therefore call the builder themselves
// with the raw bytes. A refusal ends the run with the builder's own message, so a record passed
// here must be one the reader accepts.
StudyReportSheet Stress(const QJsonObject& json,
                        const QString& path = QStringLiteral("/p/bracket.cadstress.json")) {
  StudyReportSheet sheet;
  QString error;
  if (!StressReportFrom(json, QJsonDocument(json).toJson(), path, Owners(), QStringLiteral("2026-12-17"),
                        sheet, error))
    qFatal("refused: %s", qPrintable(error));
  return sheet;
}

// The thermal twin of Stress(), with the same owners and date, so a data row can pick either
// builder with one flag.
StudyReportSheet Thermal(const QJsonObject& json) {
  StudyReportSheet sheet;
  QString error;
  if (!ThermalReportFrom(json, QJsonDocument(json).toJson(), QStringLiteral("/p/plate.cadthermal.json"),
                         Owners(), QStringLiteral("2026-12-17"), sheet, error))
    qFatal("refused: %s", qPrintable(error));
  return sheet;
}

// One line per section title and one per row: "label | value | path".
QStringList Said(const ReportSection& section) {
  QStringList lines;
  // The three-argument arg() fills all places in one pass, so a percent sign with a digit inside a
  // value is not filled again. A row with no path ends in " | " with a trailing blank, which the
  // expected strings must keep.
  for (const ReportRow& row : section.rows)
    lines << QStringLiteral("%1 | %2 | %3").arg(row.label, row.value, row.path);
  return lines;
}

ReportSection Titled(const StudyReportSheet& sheet, const QString& title) {
  for (const ReportSection& section : sheet.sections)
    if (section.title == title) return section;
  // A missing section comes back with no rows, so a lookup in it ends in "<no row>" and the
  // comparison fails with readable text, with no index out of range.
  return ReportSection{QStringLiteral("<none>"), {}};
}

QStringList Titles(const StudyReportSheet& sheet) {
  QStringList titles;
  for (const ReportSection& section : sheet.sections) titles << section.title;
  return titles;
}

// The first row with the label wins. Labels can repeat, as "Support" does in the bracket's load
// case, so tests that care about a later one compare the list from Said() instead.
QString Value(const StudyReportSheet& sheet, const QString& title, const QString& label) {
  for (const ReportRow& row : Titled(sheet, title).rows)
    if (row.label == label) return row.value;
  // The marker tells a row that was left out from a row whose value is empty or a dash. Several
  // data rows expect this marker, because the rule they check is that no row is written.
  return QStringLiteral("<no row>");
}

// Both kinds of report share this order. Tests index sheet.sections by it: 0 is the part, 1 the
// load case, 2 the mesh, 3 the solver, 4 the results and 5 the traceability, so a new section
// moves those indexes.
const QStringList kOrder{"Part and material", "Load case", "Mesh", "Solver", "Results", "Traceability"};

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table, and the slot of
// the same name without the ending runs once per row. Renaming one of a pair means renaming the
// other.
class StudyReportContentTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and before each data row. Without it the inches
  // chosen by one test would leak into the next, whose expected strings are in millimetres.
  void init() { Figures::Now() = Figures::Setting(); }

  // The builder is called directly, not through Stress(), because the digest checked further down
  // must be that of the fixture's own bytes.
  void StressSheetOfTwoBodies() {
    const QByteArray bytes = Bytes(QStringLiteral("bracket.cadstress.json"));
    StudyReportSheet sheet;
    QString error;
    QVERIFY2(StressReportFrom(QJsonDocument::fromJson(bytes).object(), bytes,
                              QStringLiteral("/p/bracket.cadstress.json"), Owners(),
                              QStringLiteral("2026-12-17"), sheet, error),
             qPrintable(error));
    QCOMPARE(sheet.study, QStringLiteral("Strength"));
    QCOMPARE(sheet.name, QStringLiteral("bracket"));
    QCOMPARE(sheet.title, QStringLiteral("Strength study bracket"));
    QCOMPARE(sheet.units, QStringLiteral("mm, N, MPa"));
    QCOMPARE(sheet.material, QStringLiteral("2 materials, see section 1"));
    QCOMPARE(sheet.documentType, QStringLiteral("Report"));
    QCOMPARE(sheet.legalOwner, QStringLiteral("Kesk Works"));
    QCOMPARE(sheet.approvedBy, QStringLiteral("C. Approver"));
    QCOMPARE(sheet.dateOfIssue, QStringLiteral("2026-12-17"));
    // The title block names the part studied, not the file its results are kept in.
    QCOMPARE(sheet.source, QStringLiteral("bracket"));
    QCOMPARE(sheet.recordFile, QStringLiteral("bracket.cadstress.json"));
    QCOMPARE(sheet.recordedAt, QStringLiteral("2026-12-17T10:00:00Z"));
    // These three have no source in the record or among the owners handed in, so they must stay
    // empty and not be filled from the study's name.
    QVERIFY(sheet.identificationNumber.isEmpty() && sheet.partVersion.isEmpty() && sheet.revision.isEmpty());
    // Checked before any section is indexed, so that a section missing or out of place is reported
    // as such.
    QCOMPARE(Titles(sheet), kOrder);

    // Bodies are counted from 1 in the labels and from 0 in the record paths, so "Body 1" cites
    // materials[0]. Body 2 shows two ways to treat a missing figure: the yield keeps its row with
    // a dash and a reason, while the density has no row at all.
    QCOMPARE(Said(sheet.sections[0]),
             QStringList({
                 "Part | parts/bracket.step | of.path",
                 "Body 1 Material | Steel S235 | materials[0].material.name",
                 "Body 1 Material source | card | materials[0].material.source",
                 "Body 1 Young's modulus | 210000 MPa | materials[0].material.youngsModulusMPa",
                 "Body 1 Poisson's ratio | 0.3 | materials[0].material.poissonsRatio",
                 "Body 1 Yield strength | 235 MPa | materials[0].material.yieldMPa",
                 "Body 1 Density | 7850 kg/m\u00B3 | materials[0].material.densityKgM3",
                 "Body 2 Material | typed in by hand, no material card | materials[1].material.name",
                 "Body 2 Material source | not in the record: it does not say where the material came from | "
                 "materials[1].material.source",
                 "Body 2 Young's modulus | 69000 MPa | materials[1].material.youngsModulusMPa",
                 "Body 2 Poisson's ratio | 0.33 | materials[1].material.poissonsRatio",
                 "Body 2 Yield strength | -   the material states no yield | materials[1].material.yieldMPa",
             }));
    QCOMPARE(Said(sheet.sections[1]),
             QStringList({
                 "Support | held in x, y, z on the plane at 0, 0, 0 mm facing 0, 0, 1; 40 nodes | "
                 "restraint.regions[0]",
                 "Support | held in z on the point at 10.0, 0.5, 0.0 mm; 1 node | restraint.regions[1]",
                 "Pressure | 1.5 MPa on Face3 (Plane, 66.50 mm\u00B2); Face9 (Cylinder, 58.75 mm\u00B2); meshed as 2 "
                 "triangles on the part's surface, covering 125.2 mm\u00B2 | "
                 "load.pressure",
                 "Force | 100 N -Z on 12,345 nodes | load.askedForceN",
                 "Gravity | 0.5000 kg; weight 4.905 N -Z | bodyLoads.gravity",
                 "As run | a static solve | askedFor",
                 " | three modes | ",
             }));
    // Counts in this section are written without separators, 12345, although the force row of the
    // load case writes the same number of nodes as 12,345.
    QCOMPARE(Said(sheet.sections[2]), QStringList({
                                          "Element type | tetrahedra, 10 nodes each | mesh.elementType",
                                          "Element order | 2, quadratic | mesh.order",
                                          "Element size | 2.5 mm | mesh.sizeMm",
                                          "Smallest element | 0.75 mm | mesh.minSizeMm",
                                          "Nodes | 12345 | mesh.nodes",
                                          "Elements | 6789 | mesh.elements",
                                          "Bodies | 2 | mesh.bodies",
                                      }));
    QCOMPARE(Said(sheet.sections[3]), QStringList({
                                          "Solver | CalculiX 2.21 | ranOn.versions.ccx",
                                          "Mesher | gmsh 4.11.1 | ranOn.versions.gmsh",
                                          "Analysis | static, linear elastic, small strain | ",
                                          "Engine | kesk stress 0.9, which ran the mesher and the solver above | engine",
                                      }));
    // The factor agrees with the figures around it: 235 MPa of yield over a peak of 120.5 MPa is
    // 1.95. The peak is said to be an element value, which matters once a nodal peak is put beside
    // it.
    QCOMPARE(Said(sheet.sections[4]),
             QStringList({
                 "Peak von Mises stress (element) | 120.5 MPa at 0, 0, 1.25 mm, highest value at an element "
                 "integration point | stress.vonMisesMaxMPa",
                 "Factor of Safety | 1.95, governed by Steel S235 | stress.factorOfSafety",
                 "Peak displacement | 0.03512 mm at 40, 0, 5 mm | displacement.peakMagnitudeMm",
                 "Reaction force | 104.9 N +Z; balanced to within 0.01 % | reactionForceN",
                 "Lowest mode | 150.5 Hz | modal.frequenciesHz",
             }));
    // Worked out here over the raw bytes, of which the page prints the first 12 hex digits. The
    // shorter digests in the fixture, such as 5a5a, are printed whole.
    const QString sha =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    QCOMPARE(Said(sheet.sections[5]), QStringList({
                                          "Study | Strength study bracket on part bracket | ",
                                          "Results check | " + sha.left(12) +
                                              ", a code worked out from the saved results file; if that file "
                                              "changes, so does the code | ",
                                          "Study file check | 5a5a | specSha256",
                                          "Part file check | be01 | of.sha256",
                                          "Recorded at | 2026-12-17T10:00:00Z | recordedAt",
                                          "Solved | yes | solved",
                                      }));

    // The record is read a second time so that the expected limits can be built from the same
    // sentence functions the window uses. A change of wording there then needs no change here, but
    // a limit that is dropped or out of order still fails.
    StudyRecord record;
    QString why;
    QVERIFY(ReadStudyRecord(QJsonDocument::fromJson(bytes).object(), record, why));
    // The first expected limit is the single-mesh sentence, which holds just for a record without
    // a convergence study, so the fixture is checked for that first.
    QVERIFY(!record.hasConvergence);
    // The single mesh is said once, in words, with no record path cited.
    QStringList limits{QStringLiteral("mesh: single mesh at 2.5 mm, not checked for convergence; nothing "
                                      "finer than that mesh was solved, so nothing shows that this result holds "
                                      "as the mesh gets finer")};
    // The first qualification is skipped, since the report says the mesh in the sentence above. In
    // the rest, the first line holds a heading and a short value parted by a tab, and the lines
    // after it give the reason: "A", tab, "B", new line, "C" becomes "A: B; C".
    for (const QString& q : WindowQualifications(record).mid(1)) {
      QStringList lines = q.split(u'\n');
      const QStringList head = lines.takeFirst().split(u'\t');
      // value() gives an empty string for a missing index, so a heading without a tab shows up as
      // a failed comparison and not as a crash.
      limits << QStringLiteral("%1: %2; %3").arg(head.value(0), head.value(1), lines.join(u'\n'));
    }
    // These follow the window's qualifications in a fixed order, with the engine's own note last.
    // The whole list is compared, so a new limit has to be placed here as well.
    limits << "displacement: " + StudyDisplacementIsElastic() << "body loads: " + StudyBodyLoadsAreStatic()
           << "modes: " + StudyModesAreUndampedLinear() << "Engine: the reaction misses the load by 0.001 N";
    QCOMPARE(sheet.limits, limits);
  }

  // The digest is checked against a separate program, so a mistake shared by the report and a hash
  // worked out in this test could not hide.
  void RecordDigestIsOverTheBytesAsRead() {
    const QByteArray bytes = Bytes(QStringLiteral("bracket.cadstress.json"));
    QProcess sum;
    // The test needs sha256sum on the search path; where it is absent the wait fails.
    sum.start(QStringLiteral("sha256sum"), {QStringLiteral(KESK_FIXTURES "/studies/bracket.cadstress.json")});
    QVERIFY(sum.waitForFinished(30000));
    // The program prints the digest, blanks and then the file name, so the part before the first
    // blank is the digest.
    const QString expected = QString::fromLatin1(sum.readAllStandardOutput()).section(u' ', 0, 0);
    // A finished process may still have failed and printed nothing. The length check stops the
    // test here, before an empty string is used as the expected digest.
    QCOMPARE(expected.size(), 64);

    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    StudyReportSheet sheet;
    QString error;
    QVERIFY(StressReportFrom(json, bytes, QStringLiteral("bracket.cadstress.json"), {}, {}, sheet, error));
    QCOMPARE(sheet.recordSha256, expected);
    QByteArray changed = bytes;
    // The parsed object is passed unchanged next to the changed bytes, so a different digest can
    // come from the bytes alone and not from a record written out again.
    changed.replace("{\n  \"name\"", "{\n \"name\"");  // one blank outside any value
    // replace() does nothing when its pattern is absent. If the fixture were laid out differently,
    // this line would tell, where the later check would blame the digest.
    QVERIFY(changed != bytes);
    QVERIFY(StressReportFrom(json, changed, QStringLiteral("bracket.cadstress.json"), {}, {}, sheet, error));
    QVERIFY(sheet.recordSha256 != expected);
    QCOMPARE(sheet.recordSha256.size(), 64);
  }

  // Each row names the section and label to look up, so one test body serves edits to every part
  // of the sheet.
  void StressEdges_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    const QJsonObject b = Object(QStringLiteral("bracket.cadstress.json"));
    // With the regions gone the Support row falls back on the bare node count, which is what the
    // next four rows vary.
    const QJsonObject plain = Without(b, QStringLiteral("restraint.regions"));
    QTest::newRow("one node") << With(plain, "restraint.nodeCount", 1) << "Load case"
                              << "Support"
                              << "1 node held";
    // Four digits stay together and separators begin at five, so 1234 and 12345 stand on the two
    // sides of that rule.
    QTest::newRow("1234 nodes") << With(plain, "restraint.nodeCount", 1234) << "Load case"
                                << "Support"
                                << "1234 nodes held";
    QTest::newRow("12345 nodes") << With(plain, "restraint.nodeCount", 12345) << "Load case"
                                 << "Support"
                                 << "12,345 nodes held";
    QTest::newRow("seven digits") << With(plain, "restraint.nodeCount", 1234567) << "Load case"
                                  << "Support"
                                  << "1,234,567 nodes held";
    // A list with one entry keeps the "Body 1" prefix. The prefix depends on the material coming
    // from the list, not on how many bodies there are.
    QTest::newRow("one body") << With(b, "materials", QJsonArray{b["materials"].toArray().at(0)})
                              << "Part and material"
                              << "Body 1 Density"
                              << "7850 kg/m\u00B3";
    // The fixture's list of materials is still in this record. The single material wins over it,
    // and its labels carry no body number.
    const QJsonObject one = With(
        b, "material", QJsonObject{{"name", "S355"}, {"youngsModulusMPa", 210000}, {"poissonsRatio", 0.3}});
    QTest::newRow("one material") << one << "Part and material"
                                  << "Yield strength"
                                  << "-   the material states no yield";
    // A missing density leaves its row out, while the missing yield in the row before keeps its
    // place and says why: without a yield a reader would look for a factor of safety in vain.
    QTest::newRow("no density") << one << "Part and material"
                                << "Density"
                                << "<no row>";
    // The fixture's frequencies are still there; declaring three rigid modes is enough to take the
    // row away.
    QTest::newRow("rigid modes only") << With(b, "modal.rigidModes", 3) << "Results"
                                      << "Lowest mode"
                                      << "<no row>";
    // A file's full digest is for a program to check; the page shows its start.
    const QString digest = QStringLiteral("5d18d615b5509526ff480118153911b0584f4740e2a1c3d9b7f60a1e2d4c510d");
    QTest::newRow("study file digest") << With(b, "specSha256", digest) << "Traceability"
                                       << "Study file check"
                                       << "5d18d615b550";
    QTest::newRow("part file digest") << With(b, "of.sha256", digest) << "Traceability"
                                      << "Part file check"
                                      << "5d18d615b550";
    QTest::newRow("not solved") << With(b, "solved", false) << "Traceability"
                                << "Solved"
                                << "no";
    QTest::newRow("nothing asked") << Without(b, "askedFor") << "Load case"
                                   << "As run"
                                   << "<no row>";
    // The solver is still named when the record does not say what it ran on, and the missing
    // version is said in words.
    QTest::newRow("no versions") << Without(b, "ranOn") << "Solver"
                                 << "Solver"
                                 << "CalculiX, version not in the record";
    // The linear fixture says "static, linear elastic, small strain". With a plastic block present
    // neither "linear" nor "small strain" may remain.
    QTest::newRow("plastic analysis")
        << With(Object(QStringLiteral("bracket.cadstress.json")), "plastic",
                QJsonObject{{"curveFrom", "typed"},
                            {"curve", QJsonArray{QJsonArray{235, 0}, QJsonArray{300, 0.05}}},
                            {"nlgeom", true},
                            {"converged", true},
                            {"peakEquivalentPlasticStrain", 0.004},
                            {"increments",
                             QJsonObject{{"initial", 0.1}, {"maximum", 0.25}, {"most", 100}, {"taken", 14}}}})
        << "Solver"
        << "Analysis"
        << "static, elastic-plastic";
    QTest::newRow("no factor of safety") << Without(b, "stress.factorOfSafety") << "Results"
                                         << "Factor of Safety"
                                         << "-   the study worked out no factor of safety";
    // The engine is the program that ran the mesher and the solver above, as it names
    // itself, said once under the row's own word; it is never said to have meshed or solved.
    const QString ran = ", which ran the mesher and the solver above";
    // The word "engine" is dropped from the name because the row's label already says it.
    QTest::newRow("the engine") << With(b, "engine", "Kesk engine") << "Solver"
                                << "Engine"
                                << "Kesk" + ran;
    // The word is recognised whatever its capitals.
    QTest::newRow("the stand-in engine") << With(b, "engine", "Kesk stand-in Engine") << "Solver"
                                         << "Engine"
                                         << "Kesk stand-in" + ran;
    // The word can also stand in the middle. Blanks at the ends and doubled blanks go as well, so
    // " kesk  engine 1.2.3" becomes "kesk 1.2.3".
    QTest::newRow("a versioned engine") << With(b, "engine", " kesk  engine 1.2.3") << "Solver"
                                        << "Engine"
                                        << "kesk 1.2.3" + ran;
    // Dropping the word here would leave nothing to print, so a name that is nothing but the word
    // is kept.
    QTest::newRow("only the word") << With(b, "engine", "engine") << "Solver"
                                   << "Engine"
                                   << "engine" + ran;
    // With no name there is no program to speak of, so the dash stands alone, without the words
    // about running the mesher and the solver.
    QTest::newRow("a blank engine") << With(b, "engine", " ") << "Solver"
                                    << "Engine"
                                    << "-";
    QTest::newRow("no peak displacement") << Without(b, "displacement.peakMagnitudeMm") << "Results"
                                          << "Peak displacement"
                                          << "-   the study worked out no peak displacement";
  }

  // A solved figure prints as the panels print it: a force to a thousandth, a position to
  // four significant figures, and a figure below that resolution as 0, never as noise. The
  // balance of loads and supports is said against the
  // reaction, never as a force rounded to nothing.
  void FiguresInThePanelsPrintForm_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    const QJsonObject b = Object(QStringLiteral("bracket.cadstress.json"));
    // -35.4805584 becomes -35.48 at four significant figures, and -3.553e-15 becomes a plain 0
    // without a minus sign.
    QTest::newRow("a position with noise")
        << With(b, "displacement.peakAtMm", QJsonArray{-35.4805584, -3.553e-15, 15}) << false << "Peak displacement"
        << "0.03512 mm at -35.48, 0, 15 mm";
    QTest::newRow("a position on whole millimetres")
        << With(b, "displacement.peakAtMm", QJsonArray{40, -2e-9, 5.5}) << false << "Peak displacement"
        << "0.03512 mm at 40, 0, 5.5 mm";
    // The x and y parts are about 1e-10 N and print as 0, so the force counts as lying along one
    // axis and is said by size and direction, "1000 N +Z". The miss of 3.694e-5 N is far below a
    // ten-thousandth of 1000 N.
    const QJsonObject reacted = With(With(b, "reactionForceN", QJsonArray{1.114e-10, -7.885e-11, 1000.0}),
                                     "equilibriumOffN", 3.694e-5);
    QTest::newRow("a reaction with noise") << reacted << false << "Reaction force"
                                           << "1000 N +Z; balanced to within 0.01 %";
    // With more than one part left the three components are listed, each to a tenth: 0.12345 gives
    // 0.1 and 104.905 gives 104.9. The miss of 0.00126 N is about 0.0012 % of the reaction, inside
    // the 0.01 % that is said.
    QTest::newRow("a reaction off the axes")
        << With(With(b, "reactionForceN", QJsonArray{0.12345, -2, 104.905}), "equilibriumOffN", 0.00126) << false
        << "Reaction force"
        << "0.1, -2, 104.9 N; balanced to within 0.01 %";
    // 0.5 N out of 200 N is 0.25 %, beyond what counts as balanced, so both the amount and the
    // share are printed. The sign of the miss is dropped.
    QTest::newRow("a reaction that misses")
        << With(With(b, "reactionForceN", QJsonArray{0, 0, 200}), "equilibriumOffN", -0.5) << false << "Reaction force"
        << "200 N +Z; loads and supports miss balance by 0.5 N, 0.25 % of the reaction";
    // A reaction of zero gives nothing to take a share of, so the miss is printed in newtons
    // alone.
    QTest::newRow("no reaction, a miss") << With(With(b, "reactionForceN", QJsonArray{0, 0, 0}), "equilibriumOffN", 0.02)
                                         << false << "Reaction force"
                                         << "0 N; loads and supports miss balance by 0.02 N";
    const QJsonObject t = Object(QStringLiteral("plate.cadthermal.json"));
    // "<peak>" is a marker for the test body, not text from a report: this row checks where the
    // peak lies and leaves the rest of the cell to other tests.
    QTest::newRow("a hot spot") << With(t, "temperature.peakAtMm", QJsonArray{34.5194416, 14, -1e-13}) << true
                                << "Peak temperature" << "<peak>";
  }
  void FiguresInThePanelsPrintForm() {
    QFETCH(QJsonObject, json);
    QFETCH(bool, thermal);
    QFETCH(QString, label);
    QFETCH(QString, value);
    const QString shown = Value(thermal ? Thermal(json) : Stress(json), "Results", label);
    // The marker row looks for the place inside the cell: 34.5194416 must read 34.52, and -1e-13
    // must read 0 without a minus sign.
    if (value == QLatin1String("<peak>"))
      QVERIFY2(shown.contains(QStringLiteral(" at 34.52, 14, 0 mm")), qPrintable(shown));
    else
      QCOMPARE(shown, value);
  }

  void StressEdges() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, section);
    QFETCH(QString, label);
    QFETCH(QString, value);
    // Stress() ends the run when a record is refused, so each row must still be a record the
    // reader accepts.
    QCOMPARE(Value(Stress(json), section, label), value);
  }

  void StressMaterialCells() {
    const QJsonObject b = Object(QStringLiteral("bracket.cadstress.json"));
    QCOMPARE(Stress(With(b, "materials", QJsonArray{b["materials"].toArray().at(0)})).material,
             QStringLiteral("1 materials, see section 1"));
    // One material for the whole part puts its name straight into the title block, although the
    // list of materials is still in the record.
    const StudyReportSheet one = Stress(
        With(b, "material", QJsonObject{{"name", "S355"}, {"youngsModulusMPa", 1}, {"poissonsRatio", 0.3}}));
    QCOMPARE(one.material, QStringLiteral("S355"));
    // rows[0] names the part, so the material comes second. Its path has no index, since it was
    // read from the single material and not from the list.
    QCOMPARE(one.sections[0].rows[1].path, QStringLiteral("material.name"));
    // An empty material object counts as no material, so the sheet falls back on the list.
    QCOMPARE(Stress(With(b, "material", QJsonObject{})).material,
             QStringLiteral("2 materials, see section 1"));
  }

  // A card is named in the report as the window names it, in its rows, its title block
  // and the sentence of what governs the factor of safety, never by the card's file id.
  void MaterialsGoByTheNameTheWindowShows_data() {
    // "row" is the name in the material section, "cell" the one in the title block and "governed"
    // the one in the factor of safety, so a name changed in one place but not in the others fails.
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("governed");
    const QJsonObject b = Object(QStringLiteral("bracket.cadstress.json"));
    const QJsonObject steel{{"name", "Steel-S235"}, {"youngsModulusMPa", 210000}, {"poissonsRatio", 0.3},
                            {"yieldMPa", 235}};
    // Both the material and the sentence of what governs carry the card's id here, and both must
    // come out as the shown name. The factor 45.01 prints as 45.0, three significant figures like
    // 1.95.
    const QJsonObject one = With(With(With(b, "material", steel), "stress.governedBy", "the yield of Steel-S235"),
                                 "stress.factorOfSafety", 45.01);
    QTest::newRow("one card") << one << false << "Material" << "Steel S235" << "Steel S235"
                              << "45.0, governed by the yield of Steel S235";
    // A hyphen turns into a blank and an underscore into a slash, so "Steel-AISI_1020" reads
    // "Steel AISI/1020".
    QTest::newRow("an underscore") << With(With(one, "material.name", "Steel-AISI_1020"), "stress.governedBy",
                                           "the yield of Steel-AISI_1020")
                                   << false << "Material" << "Steel AISI/1020" << "Steel AISI/1020"
                                   << "45.0, governed by the yield of Steel AISI/1020";
    // An id that starts with "std:" is not merely respelled: it gains the word Steel and the
    // standard in brackets, and the sentence of what governs must follow.
    QTest::newRow("a structural steel")
        << With(With(one, "material.name", "std:S355JR"), "stress.governedBy", "the yield of std:S355JR") << false
        << "Material" << "Steel S355JR (EN 10025-2)" << "Steel S355JR (EN 10025-2)"
        << "45.0, governed by the yield of Steel S355JR (EN 10025-2)";
    // Only the name of the study's own material is replaced in the sentence. A name the record
    // does not list as a material keeps its hyphen.
    QTest::newRow("another's name left") << With(one, "stress.governedBy", "the yield of Copper-C101") << false
                                         << "Material" << "Steel S235" << "Steel S235"
                                         << "45.0, governed by the yield of Copper-C101";
    // With a list of materials the title block gives a count and points to section 1, while the
    // row and the factor of safety still use the shown name.
    QTest::newRow("a body's card") << b << false << "Body 1 Material" << "Steel S235"
                                   << "2 materials, see section 1" << "1.95, governed by Steel S235";
    const QJsonObject t = Object(QStringLiteral("plate.cadthermal.json"));
    // A thermal study of one body names the material in the title block; with two it gives the
    // number of bodies.
    QTest::newRow("one thermal body")
        << With(t, "bodies", QJsonArray{t["bodies"].toArray().at(0)}) << true << "Body 1 Material" << "Al 6061"
        << "Al 6061" << "";
    QTest::newRow("a thermal card") << With(t, "material", QJsonObject{{"name", "Steel-S235"}}) << true
                                    << "Material" << "Steel S235" << "Steel S235" << "";
  }
  void MaterialsGoByTheNameTheWindowShows() {
    QFETCH(QJsonObject, json);
    QFETCH(bool, thermal);
    QFETCH(QString, label);
    QFETCH(QString, row);
    QFETCH(QString, cell);
    QFETCH(QString, governed);
    const StudyReportSheet sheet = thermal ? Thermal(json) : Stress(json);
    QCOMPARE(Value(sheet, "Part and material", label), row);
    QCOMPARE(sheet.material, cell);
    // Thermal rows leave the governed column blank, because this sentence belongs to the strength
    // report.
    if (!thermal) QCOMPARE(Value(sheet, "Results", "Factor of Safety"), governed);
  }

  // The pressure and the force go with "load" and gravity goes with "bodyLoads", so nothing is
  // left that pushes the part. A case of zero stress replaces the fixture's results for each load
  // case.
  void StressWithNothingPushing() {
    QJsonObject json =
        Without(Without(Object(QStringLiteral("bracket.cadstress.json")), "load"), "bodyLoads");
    json = With(json, "cases",
                QJsonArray{QJsonObject{{"name", "none"}, {"stress", QJsonObject{{"vonMisesMaxMPa", 0}}}}});
    const StudyReportSheet sheet = Stress(json);
    // No section is dropped for lack of a load; the sheet keeps its six and explains itself inside
    // them.
    QCOMPARE(Titles(sheet), kOrder);
    // The two Support rows come first, so the row that speaks of the load is the third.
    QCOMPARE(Said(Titled(sheet, "Load case")).mid(2, 1),
             QStringList({"Load | none: nothing pushes the part | load"}));
    QCOMPARE(Said(Titled(sheet, "Results")).first(),
             QStringLiteral("Peak stress | -   nothing pushes this part | stress.vonMisesMaxMPa"));
    // The record still holds a factor of safety from the fixture. It must not be printed, as a
    // factor over no stress would mean nothing.
    QCOMPARE(Value(sheet, "Results", "Factor of Safety"), QStringLiteral("<no row>"));
  }

  // The nodal peak the window's colours and result summary lead with stands just before
  // the record's element peak, labelled as the nodal one; a part nothing pushes has no
  // peak to stand beside, so its results stay as they were.
  void TheNodalPeakStandsBesideTheElementPeak() {
    const QJsonObject b = Object(QStringLiteral("bracket.cadstress.json"));
    StudyReportSheet sheet = Stress(b);
    // Called after the sheet is built, as the nodal figure is handed in and does not come from the
    // record, which is why its row cites no path. 42.9812 prints as 42.98.
    ReportNodalPeak(sheet, 42.9812);
    const QStringList results = Said(Titled(sheet, "Results"));
    QCOMPARE(results.mid(0, 2),
             QStringList({"Peak von Mises stress (nodal) | 42.98 MPa, averaged at the nodes, as the colours show it"
                          " | ",
                          "Peak von Mises stress (element) | 120.5 MPa at 0, 0, 1.25 mm, highest value at an element "
                          "integration point | stress.vonMisesMaxMPa"}));
    // The same unloaded record as in StressWithNothingPushing, whose Results section opens with
    // "Peak stress" and a dash.
    QJsonObject idle = Without(Without(b, "load"), "bodyLoads");
    idle = With(idle, "cases", QJsonArray{QJsonObject{{"name", "none"}, {"stress", QJsonObject{{"vonMisesMaxMPa", 0}}}}});
    StudyReportSheet still = Stress(idle);
    const QStringList before = Said(Titled(still, "Results"));
    // With no element peak row in the section, the call must leave every row as it was.
    ReportNodalPeak(still, 42.98);
    QCOMPARE(Said(Titled(still, "Results")), before);
  }

  void StressCasesAndCoupling() {
    QJsonObject json = Object(QStringLiteral("bracket.cadstress.json"));
    // The second case has no load of its own, so it must be listed as having no point load and not
    // borrow the first case's force.
    json =
        With(json, "cases",
             QJsonArray{
                 QJsonObject{{"name", "down"},
                             {"load", QJsonObject{{"nodeCount", 3}, {"askedForceN", QJsonArray{0, 0, -100}}}},
                             {"stress", QJsonObject{{"vonMisesMaxMPa", 120.5}}}},
                 QJsonObject{{"name", "spin only"}, {"stress", QJsonObject{{"vonMisesMaxMPa", 8}}}}});
    // The force and the moment each lie along one axis, so each is said by size and direction: 100
    // N -Z and 500 N mm +Y.
    json = With(json, "load.coupling",
                QJsonObject{{"refMm", QJsonArray{10, 0, 0}},
                            {"forceN", QJsonArray{0, 0, -100}},
                            {"momentNmm", QJsonArray{0, 500, 0}},
                            {"faces", 8},
                            {"atMm", QJsonArray{10, 0, 0}}});
    const QStringList rows = Said(Titled(Stress(json), "Load case"));
    // The rows are searched and not compared as a whole list, so the fixture's supports and other
    // loads stay out of this test. A failure prints all the rows.
    QVERIFY2(
        rows.contains("Coupled load | 100 N -Z and 500 N mm +Y about 10, 0, 0 mm, on the point at 10, 0, 0 mm | "
                      "load.coupling"),
        qPrintable(rows.join('\n')));
    QVERIFY(rows.contains("Case down | 100 N -Z | cases"));
    QVERIFY(rows.contains("Case spin only | no point load | cases"));
  }

  // "Strength study " takes 15 characters, which leaves 49 of the 64 for the name. The cut is for
  // the title alone: sheet.name keeps all 60.
  void TitleIsCutTo64() {
    const QString name = QString(60, u'n');
    const StudyReportSheet sheet =
        Stress(With(Object(QStringLiteral("bracket.cadstress.json")), "name", name));
    QCOMPARE(sheet.title, QStringLiteral("Strength study ") + name.left(49));
    QCOMPARE(sheet.title.size(), 64);
    QCOMPARE(sheet.name, name);
  }

  // Starts from a full sheet, so that anything a refused build writes into it would show.
  void RefusalLeavesTheSheet() {
    StudyReportSheet sheet = Stress(Object(QStringLiteral("bracket.cadstress.json")));
    const QStringList before = Titles(sheet) + sheet.limits;
    QString error;
    // The mesh is a member the reader insists on. Without it the builder must refuse with the
    // reader's own words, which are fetched below and compared.
    const QJsonObject refused = Without(Object(QStringLiteral("bracket.cadstress.json")), "mesh");
    QVERIFY(!StressReportFrom(refused, "{}", QStringLiteral("x.cadstress.json"), {}, {}, sheet, error));
    StudyRecord record;
    QString why;
    QVERIFY(!ReadStudyRecord(refused, record, why));
    QCOMPARE(error, why);
    // The same sheet goes through a thermal refusal as well. The members that are missing are all
    // named in one message, so a person need not find them one at a time.
    QVERIFY(!ThermalReportFrom(QJsonObject{{"name", "x"}}, "{}", QStringLiteral("x.cadthermal.json"), {}, {},
                               sheet, error));
    QCOMPARE(error,
             QStringLiteral("the thermal record is missing of, bodies, mesh, temperature, which every record "
                            "cadthermal.ts writes carries"));
    QCOMPARE(Titles(sheet) + sheet.limits, before);
    QCOMPARE(sheet.title, QStringLiteral("Strength study bracket"));
  }

  // The thermal counterpart of StressSheetOfTwoBodies. It goes through Thermal(), so its digest is
  // not that of the fixture file and is left out of the comparisons.
  void ThermalSheetOfTwoBodies() {
    const StudyReportSheet sheet = Thermal(Object(QStringLiteral("plate.cadthermal.json")));
    QCOMPARE(sheet.study, QStringLiteral("Thermal"));
    QCOMPARE(sheet.title, QStringLiteral("Thermal study plate"));
    QCOMPARE(sheet.units, QStringLiteral("mm, W, \u00B0C"));
    QCOMPARE(sheet.material, QStringLiteral("2 bodies, see section 1"));
    QCOMPARE(sheet.source, QStringLiteral("plate"));
    QCOMPARE(Titles(sheet), kOrder);
    QCOMPARE(Said(sheet.sections[0]),
             QStringList({
                 "Part | parts/plate.step | of.path",
                 "Body 1 Material | Al 6061 | bodies[0].material.name",
                 "Body 1 Material source | card | bodies[0].material.source",
                 "Body 1 Conductivity | 167 W/m/K | bodies[0].material.conductivityWmK",
                 "Body 1 Density | 2700 kg/m\u00B3 | bodies[0].material.densityKgM3",
                 "Body 1 Specific heat | 896 J/kg/K | bodies[0].material.specificHeatJkgK",
                 "Body 2 Material | Copper | bodies[1].material.name",
                 "Body 2 Material source | not in the record: it does not say where the material came from | bodies[1].material.source",
                 "Body 2 Conductivity | 390 W/m/K | bodies[1].material.conductivityWmK",
             }));
    QCOMPARE(Said(sheet.sections[1]), QStringList({
                                          "Temperature | 20 \u00B0C on the plane at 0, 0, 0 mm facing -1, 0, "
                                          "0; 1234 nodes; 10.12 W flows in | "
                                          "holds[0]",
                                          "Heat flow | 10 W on the point at 5, 1, 2 mm; 1 node | power",
                                          "Convection | 25 W/m\u00B2/K to 22.5 \u00B0C on the plane at 0, 0, 2 mm "
                                          "facing 0, 0, 1; meshed as 3 triangles on the part's surface, covering "
                                          "300.0 mm\u00B2; "
                                          "2.500 W flows out | films[0]",
                                          "Heat flux | 100000 W/m\u00B2 on Face2 (Plane, 40.00 mm\u00B2); meshed as 1 "
                                          "triangle on the part's surface, covering 40.00 mm\u00B2; 4.000 W flows in | "
                                          "fluxes[0]",
                                          "Radiation | emissivity 0.85 to 20 \u00B0C on the point at 0, 5, 1 mm; meshed "
                                          "as 2 triangles on the part's surface, covering 20.00 mm\u00B2; 0.1250 W flows "
                                          "out | radiations[0]",
                                          "As run | a steady solve | askedFor",
                                      }));
    QCOMPARE(Said(sheet.sections[2]).first(), QStringLiteral("Element type | tetrahedra, 10 nodes each | mesh.elementType"));
    QCOMPARE(Said(sheet.sections[2]).size(), 6);  // no smallest element in this record
    // The fixture gives a version for the solver but none for the mesher. The mesher's row stays
    // and says so.
    QCOMPARE(Said(sheet.sections[3]), QStringList({
                                          "Solver | CalculiX 2.21 | ranOn.versions.ccx",
                                          "Mesher | gmsh, version not in the record | ranOn.versions.gmsh",
                                          "Analysis | steady conduction | ",
                                          "Engine | kesk thermal 0.9, which ran the mesher and the solver above | engine",
                                      }));
    // The factor is the hot yield over the hot stress, 61.5 over 49.2, which is 1.25. Both are
    // printed beside it together with the temperature they hold at.
    QCOMPARE(Said(sheet.sections[4]),
             QStringList({
                 "Peak temperature | 95.50 \u00B0C at 5, 1, 2 mm; on the heat source face | "
                 "temperature.peakC",
                 "Lowest temperature | 20.00 \u00B0C at 0, 0, 0 mm | temperature.minC",
                 "Mean temperature | 51.25 \u00B0C, over every node of the mesh | temperature.meanC",
                 "Heat balance | balanced to within 0.01 % | balanceOffW",
                 "Factor of Safety | 1.25   61.5000 MPa yield over 49.2000 MPa at 95.5000 \u00B0C | "
                 "stress.factorOfSafetyAtTemperature",
                 "Displacement | 0.01250 mm | stress.displacement",
             }));
    ThermalRecord record;
    QString why;
    QVERIFY(ReadCadThermalRecord(Object(QStringLiteral("plate.cadthermal.json")), record, why));
    // The longer sentences come from the same functions the window uses, called on the record read
    // above, while the short ones are spelled out. The order is part of the check: the mesh first
    // and the engine's notes last.
    QCOMPARE(sheet.limits, QStringList({
                               "single mesh, not checked for convergence: 800 elements at 1.5 mm",
                               "peak temperature: on the heat source face",
                               "melting point: not checked: no material in the library gives a melting point, so "
                               "no solved temperature is compared against one; this does not say that the part "
                               "stays below its melting point",
                               "conductivity: " + ThermalConductivityQualification(record),
                               "time: " + ThermalTransientQualification(record),
                               "bodies: 2, cut; they were cut against each other first, so the mesh is conformal "
                               "where they touch and the joint carries load",
                               "material: " + ThermalMaterialQualification(record),
                               "yield: " + ThermalYieldQualification(record),
                               "Engine: the balance is off by 0.00012 W",
                               "Engine: ",
                           }));
    // The first two rows are skipped; the second holds a digest of the serialised object, which
    // this test does not work out.
    QCOMPARE(Said(sheet.sections[5]).mid(2), QStringList({
                                                 "Study file check | 7c7c | specSha256",
                                                 "Part file check | ab02 | of.sha256",
                                                 "Recorded at | 2026-12-17T11:00:00Z | recordedAt",
                                                 "Solved | yes | solved",
                                             }));
  }

  // Bodies meshed apart are said so on a thermal report as on a stress report: each was
  // solved as a piece of its own; one body says nothing of it.
  void ThermalBodiesAreSaidAsAStressReportSaysThem_data() {
    QTest::addColumn<int>("bodies");
    QTest::addColumn<bool>("fragmented");
    QTest::addColumn<QString>("line");
    QTest::newRow("cut") << 2 << true
                         << "bodies: 2, cut; they were cut against each other first, so the mesh is conformal where "
                            "they touch and the joint carries load";
    QTest::newRow("loose") << 3 << false
                           << "bodies: 3, uncut, loose; they were NOT cut against each other, share no nodes, and "
                              "this solved loose pieces rather than one part";
    QTest::newRow("one body") << 1 << false << QString();
  }
  void ThermalBodiesAreSaidAsAStressReportSaysThem() {
    QFETCH(int, bodies);
    QFETCH(bool, fragmented);
    QFETCH(QString, line);
    QJsonObject record = Object(QStringLiteral("plate.cadthermal.json"));
    // The count in the sentence comes from mesh.bodies. The record's list of bodies stays at two,
    // yet the loose row must speak of three.
    QJsonObject mesh = record.value("mesh").toObject();
    mesh.insert("bodies", bodies);
    mesh.insert("fragmented", fragmented);
    record.insert("mesh", mesh);
    const QStringList said = Thermal(record).limits.filter(QRegularExpression("^bodies: "));
    // An empty expected line means that no limit may start with "bodies: ", not that an empty one
    // is expected.
    QCOMPARE(said, line.isEmpty() ? QStringList() : QStringList{line});
  }

  // Strips the record to what a reader still accepts, to show which rows stay with a reason and
  // which go.
  void ThermalOfOneBareBody() {
    QJsonObject json = Object(QStringLiteral("plate.cadthermal.json"));
    json = With(json, "bodies", QJsonArray{QJsonObject{{"material", QJsonObject{{"name", "Brass"}}}}});
    json = With(json, "mesh.bodies", 1);
    for (const char* key : {"holds", "power", "films", "fluxes", "radiations"}) json = Without(json, key);
    // Null here, not removed: a record that says it has no stress step must read as one that works
    // out temperatures only.
    json = With(json, "stress", QJsonValue::Null);
    json = With(json, "temperature.meanC", QJsonValue::Null);
    // With no boundary left nothing flows, and the balance is exact.
    json = With(json, "balanceOffW", 0);
    const StudyReportSheet sheet = Thermal(json);
    QCOMPARE(sheet.material, QStringLiteral("Brass"));
    QCOMPARE(Said(sheet.sections[0]), QStringList({
                                          "Part | parts/plate.step | of.path",
                                          "Body 1 Material | Brass | bodies[0].material.name",
                                          "Body 1 Material source | not in the record: it does not say where the material came from | "
                                          "bodies[0].material.source",
                                      }));
    // A study without boundaries says so in a row of its own, so the section is not taken for one
    // left empty by mistake.
    QCOMPARE(Said(sheet.sections[1]),
             QStringList({"Boundaries | none in the record | ", "As run | a steady solve | askedFor"}));
    QCOMPARE(Value(sheet, "Results", "Mean temperature"),
             QStringLiteral("-   the study worked out no mean temperature"));
    // The first four rows are the peak, the lowest, the mean and the heat balance. The two rows
    // about stress follow and explain why they hold no figure.
    QCOMPARE(Said(Titled(sheet, "Results")).mid(4),
             QStringList({"Factor of Safety | -   this study works out temperatures only, not stress | stress",
                          "Displacement | -   this study works out temperatures only, not displacement | "
                          "stress.displacement"}));
    for (const QString& line : sheet.limits)
      QVERIFY2(!line.startsWith("material: ") && !line.startsWith("yield: "), qPrintable(line));
    // The full fixture gives ten limits. One body drops the "bodies" line, and the absence of a
    // stress step drops "material" and "yield", which leaves seven.
    QCOMPARE(sheet.limits.size(), 7);
  }

  // Combines several rare shapes of a record: a solve over time, a stress step without results,
  // and one material for the whole part.
  void ThermalEdges() {
    QJsonObject json = Object(QStringLiteral("plate.cadthermal.json"));
    for (const char* key : {"holds", "power", "films", "fluxes", "radiations", "askedFor"})
      json = Without(json, key);
    json = With(json, "transient",
                QJsonObject{{"seconds", 60},
                            {"stepSeconds", 0.5},
                            {"initialC", 20},
                            {"points", QJsonArray{QJsonObject{{"timeS", 0}, {"peakC", 20}}}}});
    // The stress step is present but empty, unlike the null in ThermalOfOneBareBody, so the
    // reasons given must differ: here the step ran but has no figures.
    json = With(json, "stress", QJsonObject{{"displacement", QJsonObject{}}});
    json = With(json, "bodies[0].material", QJsonObject{{"name", "Al"}});
    json = With(json, "bodies[1].material", QJsonObject{{"name", "Cu"}});
    // The material given for the whole record wins over those of the two bodies, both in the title
    // block and in the first section.
    json = With(json, "material",
                QJsonObject{{"name", "Copper alloy"}, {"source", "card"}, {"conductivityWmK", 120}});
    const StudyReportSheet sheet = Thermal(json);
    QCOMPARE(sheet.material, QStringLiteral("Copper alloy"));
    // The part, the material and its source come before it, so the conductivity is the fourth row,
    // with no body number in its label.
    QCOMPARE(Said(sheet.sections[0]).at(3),
             QStringLiteral("Conductivity | 120 W/m/K | material.conductivityWmK"));
    // The "As run" row went with askedFor, and no row speaks of missing boundaries: the time row
    // is all that is left.
    QCOMPARE(Said(sheet.sections[1]),
             QStringList({"Time | 60 s in steps of 0.5 s from 20 \u00B0C | transient"}));
    QCOMPARE(Value(sheet, "Solver", "Analysis"), QStringLiteral("transient conduction"));
    QCOMPARE(Value(sheet, "Results", "Factor of Safety"),
             QStringLiteral("-   no material states its yield strength when hot"));
    QCOMPARE(Value(sheet, "Results", "Displacement"),
             QStringLiteral("-   the stress step worked out no peak displacement"));
    QVERIFY(sheet.limits.contains("yield: " +
                                  QStringLiteral("not compared; no material gives a yield strength against "
                                                 "temperature, so the stress is reported and not divided by a "
                                                 "strength")));
  }

  // A figure the record does not carry is said to be missing, never written as 0.
  void ThermalFiguresTheRecordLacks_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    const QJsonObject p = Object(QStringLiteral("plate.cadthermal.json"));
    // Each missing figure is named in its place in the sentence, and the place of the film, which
    // the record still has, is kept.
    QTest::newRow("film without area or heat")
        << Without(Without(Without(p, "films[0].areaMm2"), "films[0].heatInW"), "films[0].faces") << "Convection"
        << "25 W/m\u00B2/K to 22.5 \u00B0C on the plane at 0, 0, 2 mm facing 0, 0, 1; mesh triangles and area not "
           "in the record; heat flowing in not in the record";
    // The triangle count is still known, so only the area is said to be missing.
    QTest::newRow("flux without its area")
        << Without(p, "fluxes[0].areaMm2") << "Heat flux"
        << "100000 W/m\u00B2 on Face2 (Plane, 40.00 mm\u00B2); meshed as 1 triangle on the part's surface, area not in "
           "the record; 4.000 W flows in";
    QTest::newRow("hold without heat or place")
        << Without(Without(Without(p, "holds[0].heatOutW"), "holds[0].atMm"), "holds[0].normal") << "Temperature"
        << "20 \u00B0C on faces the record does not name; 1234 nodes; heat flowing out not in the record";
    QTest::newRow("hold on a named face")
        << With(With(With(Without(Without(p, "holds[0].atMm"), "holds[0].normal"), "holds[0].named",
                          QJsonArray{QJsonObject{{"ref", "Face 3"}, {"geometry", "Plane"}, {"areaMm2", 3449},
                                                 {"nodes", 88}}}),
                     "holds[0].faces", 205),
                "holds[0].areaMm2", 3473)
        << "Temperature"
        // The face's own area beside its name, the mesh's (its flat faces along the
        // face's hole) said as the mesh's.
        << "20 \u00B0C on Face 3 (Plane, 3449 mm\u00B2); 1234 nodes; meshed as 205 triangles on the part's surface, "
           "covering 3473 mm\u00B2; 10.12 W flows in";
    QTest::newRow("peak without its place")
        << Without(p, "temperature.peakAtMm") << "Peak temperature"
        << "95.50 \u00B0C, where is not in the record; on the heat source face";
    QTest::newRow("lowest without its place")
        << Without(p, "temperature.minAtMm") << "Lowest temperature"
        << "20.00 \u00B0C, where is not in the record";
    QTest::newRow("no heat balance")
        << Without(p, "balanceOffW") << "Heat balance" << "-   the record states no heat balance";
    // The tolerance follows from the largest flow in the fixture: a ten-thousandth of 10.12 W is
    // 0.001012 W.
    QTest::newRow("a heat balance beyond its tolerance")
        << With(p, "balanceOffW", 1.667) << "Heat balance"
        << "in and out differ by 1.667 W, more than the 0.001012 W allowed";
    QTest::newRow("more out than in") << With(p, "balanceOffW", -0.25) << "Heat balance"
                                      << "in and out differ by 0.25 W, more than the 0.001012 W allowed";
    // Within its tolerance, a ten-thousandth of the largest heat that flows, as the
    // stress report says a force balance: a share, not two figures of watts to divide.
    QTest::newRow("the solver's rounding") << With(p, "balanceOffW", 2.664e-8) << "Heat balance"
                                           << "balanced to within 0.01 %";
    // 0.0009 W is just inside the 0.001012 W allowed. With the 0.0015 W row below it brackets the
    // limit from both sides.
    QTest::newRow("finer than the loads' places") << With(p, "balanceOffW", 0.0009) << "Heat balance"
                                                  << "balanced to within 0.01 %";
    QTest::newRow("a balance that holds") << With(p, "balanceOffW", 0) << "Heat balance"
                                          << "balanced to within 0.01 %";
    QTest::newRow("just beyond its tolerance") << With(p, "balanceOffW", 0.0015) << "Heat balance"
                                               << "in and out differ by 0.0015 W, more than the 0.001012 W allowed";
  }
  void ThermalFiguresTheRecordLacks() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, label);
    QFETCH(QString, value);
    const StudyReportSheet sheet = Thermal(json);
    QString shown = Value(sheet, "Load case", label);
    // The label may sit in either section, so the results are searched when the load case has no
    // such row.
    if (shown == QLatin1String("<no row>")) shown = Value(sheet, "Results", label);
    QCOMPARE(shown, value);
  }

  // A heat balance beyond its tolerance is a limit of the result, said after the mesh's,
  // and the trace of the solve says it ran but did not settle; one within it, or at its
  // very edge below, adds no line and was solved plainly.
  void UnbalancedHeatIsALimit_data() {
    // One figure drives three places that must agree: the list of limits, the Solved row and, in
    // the rows above, the heat balance itself.
    QTest::addColumn<double>("off");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("solved");
    QTest::newRow("beyond") << 1.667
                            << "heat balance: in and out differ by 1.667 W, more than the 0.001012 W allowed, so "
                               "these temperatures are not a settled solution"
                            << "yes, not settled: heat in and out differ by 1.667 W, more than the 0.001012 W allowed";
    QTest::newRow("more out than in") << -0.25
                                      << "heat balance: in and out differ by 0.25 W, more than the 0.001012 W "
                                         "allowed, so these temperatures are not a settled solution"
                                      << "yes, not settled: heat in and out differ by 0.25 W, more than the "
                                         "0.001012 W allowed";
    QTest::newRow("within") << 0.0009 << "" << "yes";
  }
  void UnbalancedHeatIsALimit() {
    QFETCH(double, off);
    QFETCH(QString, line);
    QFETCH(QString, solved);
    const StudyReportSheet sheet = Thermal(With(Object(QStringLiteral("plate.cadthermal.json")), "balanceOffW", off));
    // The mesh sentence stays first whether or not the heat balances, so the balance line can only
    // come second.
    QCOMPARE(sheet.limits.value(0), QStringLiteral("single mesh, not checked for convergence: 800 elements at 1.5 mm"));
    // The comparison with the usual second limit proves that nothing was put in between.
    if (line.isEmpty())
      QCOMPARE(sheet.limits.value(1), QStringLiteral("peak temperature: on the heat source face"));
    else
      QCOMPARE(sheet.limits.value(1), line);
    // The starting text matches no expected value, so a missing Solved row fails and names itself.
    QString solvedSaid = "no Solved row";
    for (const ReportRow& row : Titled(sheet, "Traceability").rows)
      if (row.label == "Solved") solvedSaid = row.value;
    QCOMPARE(solvedSaid, solved);
  }

  // A digest or time the record does not carry leaves its row out of the section that traces the results.
  void RecordRowsWithNothingToSay() {
    // The three members removed each feed one row of the section. "Results check" stays, as it is
    // worked out from the bytes and not read from the record.
    QJsonObject json = Object(QStringLiteral("plate.cadthermal.json"));
    json = Without(Without(Without(json, "specSha256"), "of.sha256"), "recordedAt");
    QStringList labels;
    for (const ReportRow& row : Titled(Thermal(json), "Traceability").rows) labels << row.label;
    QCOMPARE(labels, QStringList({"Study", "Results check", "Solved"}));
  }

  // The mesh's element is named by its shape and nodes, and the mesh check is one limit line.
  void MeshSaidInWords_data() {
    QTest::addColumn<QString>("elementType");
    QTest::addColumn<QJsonValue>("convergence");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("firstLimit");
    const QString single = QStringLiteral(
        "mesh: single mesh at 2.5 mm, not checked for convergence; nothing finer than that mesh was "
        "solved, so nothing shows that this result holds as the mesh gets finer");
    // Undefined marks the rows that add no convergence study, and the test body skips the edit for
    // them.
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("quadratic") << "C3D10" << none << "tetrahedra, 10 nodes each" << single;
    QTest::newRow("linear") << "C3D4" << none << "tetrahedra, 4 nodes each" << single;
    // Words after the code do not disturb its reading.
    QTest::newRow("code and words") << "C3D10 quadratic" << none << "tetrahedra, 10 nodes each" << single;
    // A code without a known shape is printed as it stands, without a guess at its nodes.
    QTest::newRow("a code the window does not know") << "C3D20R" << none << "C3D20R" << single;
    // With a convergence study the sentence about a single mesh gives way to the number of meshes
    // and the verdict on the peak.
    QTest::newRow("converged")
        << "C3D10"
        << QJsonValue(QJsonObject{{"record", "b.cadconverge.json"}, {"meshes", 3}, {"peak", "settled"}})
        << "tetrahedra, 10 nodes each"
        << "mesh convergence over 3 meshes: settled";
  }

  void MeshSaidInWords() {
    QFETCH(QString, elementType);
    QFETCH(QJsonValue, convergence);
    QFETCH(QString, shown);
    QFETCH(QString, firstLimit);
    QJsonObject json = With(Object(QStringLiteral("bracket.cadstress.json")), "mesh.elementType", elementType);
    if (!convergence.isUndefined()) json = With(json, "convergence", convergence);
    const StudyReportSheet sheet = Stress(json);
    QCOMPARE(Value(sheet, "Mesh", "Element type"), shown);
    QCOMPARE(sheet.limits.first(), firstLimit);
    // Both forms of the mesh sentence contain "convergence", so counting that word finds a second
    // mesh line wherever it stands. A square bracket would be the sign of a record path that
    // slipped into the text.
    int meshLines = 0;
    for (const QString& line : sheet.limits) {
      if (line.contains(QLatin1String("convergence"))) ++meshLines;
      QVERIFY2(!line.contains(u'['), qPrintable(line));
    }
    QCOMPARE(meshLines, 1);
  }

  // Both reports follow the person's unit system, unit beside every figure.
  void ReportsFollowTheUnitSystem() {
    // Set before the sheets are built, because the figures are turned into text while building; a
    // sheet already made does not change.
    Figures::Now().system = Figures::System::Inches;
    const StudyReportSheet heat = Thermal(Object(QStringLiteral("plate.cadthermal.json")));
    QCOMPARE(heat.units, QStringLiteral("in, W, \u00B0F"));
    QCOMPARE(Value(heat, "Load case", "Heat flux"),
             QStringLiteral("31,700 BTU/(hr\u00B7ft\u00B2) on Face2 (Plane, 0.06200 in\u00B2); meshed as 1 triangle on the part's "
                            "surface, covering 0.06200 in\u00B2; 4.000 W flows in"));
    QCOMPARE(Value(heat, "Load case", "Temperature"),
             QStringLiteral("68 \u00B0F on the plane at 0, 0, 0 in facing -1, 0, 0; 1234 nodes; 10.12 W flows in"));
    QCOMPARE(Value(heat, "Results", "Peak temperature"),
             QStringLiteral("203.9 \u00B0F at 0.1969, 0.03937, 0.07874 in; on the heat source face"));
    QCOMPARE(Value(heat, "Mesh", "Element size"), QStringLiteral("0.05906 in"));
    // A mesh size whose rounding keeps a zero reads as the study panel reads it.
    QJsonObject coarse = Object(QStringLiteral("plate.cadthermal.json"));
    QJsonObject coarseMesh = coarse.value("mesh").toObject();
    coarseMesh.insert("sizeMm", 8);
    coarse.insert("mesh", coarseMesh);
    // 8 over 25.4 is 0.31496, which rounds to 0.3150 at four significant figures, and the last
    // zero is kept.
    QCOMPARE(Value(Thermal(coarse), "Mesh", "Element size"), QStringLiteral("0.3150 in"));
    QCOMPARE(Value(heat, "Part and material", "Body 1 Density"), QStringLiteral("0.09754 lb/in\u00B3"));
    const StudyReportSheet stress = Stress(Object(QStringLiteral("bracket.cadstress.json")));
    QCOMPARE(stress.units, QStringLiteral("in, lbf, psi"));
    // 235 MPa is about 34,084 psi, cut to four significant figures and grouped, 34,080.
    QCOMPARE(Value(stress, "Part and material", "Body 1 Yield strength"), QStringLiteral("34,080 psi"));
    QCOMPARE(Value(stress, "Load case", "Force"), QStringLiteral("22.48 lbf -Z on 12,345 nodes"));
    QCOMPARE(Value(stress, "Results", "Peak von Mises stress (element)"),
             QStringLiteral("17,480 psi at 0, 0, 0.04921 in, highest value at an element integration point"));
  }

  // Where a peak lies reads alike on the Results sheet and in the report, and as
  // Properties reads a point of the part: each coordinate as a length of the part reads,
  // so that the origin and a peak beside it, or a place in inches, come in one form.
  void APeakIsPlacedAsTheSheetPlacesIt_data() {
    QTest::addColumn<QJsonArray>("at");
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("placed");
    // In millimetres the third coordinate, 9.426, reads 9.43, two places at most. In inches it is
    // divided by 25.4 and given four significant figures, 0.3711.
    const QJsonArray peak{37.63, 19.261, 9.426};
    QTest::newRow("millimetres") << peak << int(Figures::System::Millimetres) << -1 << "37.63, 19.26, 9.43 mm";
    QTest::newRow("inches") << peak << int(Figures::System::Inches) << -1 << "1.481, 0.7583, 0.3711 in";
    QTest::newRow("two places chosen") << peak << int(Figures::System::Millimetres) << 2 << "37.63, 19.26, 9.43 mm";
    QTest::newRow("a zero the solver rounded off")
        << QJsonArray{157, -3.553e-15, 0} << int(Figures::System::Millimetres) << -1 << "157, 0, 0 mm";
    QTest::newRow("a zero beside tens")
        << QJsonArray{0, 10, 10} << int(Figures::System::Millimetres) << -1 << "0, 10, 10 mm";
    QTest::newRow("the origin") << QJsonArray{0, 0, 0} << int(Figures::System::Millimetres) << -1 << "0, 0, 0 mm";
    // 40 over 25.4 is 1.575 and 10 over 25.4 is 0.3937, so the inch row below holds four
    // significant figures on each side of 1.
    QTest::newRow("a corner in millimetres")
        << QJsonArray{40, 10, 0} << int(Figures::System::Millimetres) << -1 << "40, 10, 0 mm";
    // Properties gives this corner as 1.575, 0.3937 in; never 0.394 in beside it.
    QTest::newRow("a corner in inches")
        << QJsonArray{40, 10, 0} << int(Figures::System::Inches) << -1 << "1.575, 0.3937, 0 in";
  }
  void APeakIsPlacedAsTheSheetPlacesIt() {
    QFETCH(QJsonArray, at);
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, placed);
    // The sheet and the report both read this shared setting, so it is set before either is built;
    // init() puts it back for the next row.
    Figures::Now().system = Figures::System(system);
    Figures::Now().decimals = decimals;
    // The same point goes into the stress peak and the displacement peak, so one expected text
    // serves all four checks.
    QJsonObject json = With(Object(QStringLiteral("bracket.cadstress.json")), "stress.peakAtMm", at);
    json = With(json, "displacement.peakAtMm", at);
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(json, record, why), qPrintable(why));
    StudySheet sheet;
    // Only the study record carries data; the other arguments are default-built, so the places
    // searched for below come from the record.
    sheet.Show(record, StudyConverge(), false, QString(), FieldRecord(), QString());
    const QString said = sheet.WhatItSays();
    // The stress peak lies in an element and the displacement peak at a node, and the sheet words
    // them differently. Both must hold the same form of the point.
    for (const QString& words : {QStringLiteral("In the element at %1"), QStringLiteral("At the node at %1")})
      QVERIFY2(said.contains(words.arg(placed)), qPrintable(said));
    const StudyReportSheet report = Stress(json);
    const QString stress = Value(report, "Results", "Peak von Mises stress (element)");
    QVERIFY2(stress.contains(QStringLiteral(" at %1, highest value").arg(placed)), qPrintable(stress));
    QVERIFY2(Value(report, "Results", "Peak displacement").endsWith(QStringLiteral(" at %1").arg(placed)),
             qPrintable(Value(report, "Results", "Peak displacement")));
  }

  // Under inches a report says each figure with the digits the window gives it: a converted
  // material figure to four significant digits, a force by its size and the axis it points
  // along, a flow of heat by the way it goes.
  void InchFiguresAsTheWindowSaysThem_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    const QJsonObject b = Object(QStringLiteral("bracket.cadstress.json"));
    const QJsonObject t = Object(QStringLiteral("plate.cadthermal.json"));
    // 210000 MPa is about 30,457,900 psi, which four significant figures make 30,460,000. The
    // zeros are written out, with no exponent.
    QTest::newRow("modulus") << b << false << "Part and material" << "Body 1 Young's modulus" << "30,460,000 psi";
    QTest::newRow("modulus of the second body")
        << b << false << "Part and material" << "Body 2 Young's modulus" << "10,010,000 psi";
    QTest::newRow("yield") << b << false << "Part and material" << "Body 1 Yield strength" << "34,080 psi";
    QTest::newRow("load down") << With(b, "load.askedForceN", QJsonArray{0, 0, -500}) << false << "Load case"
                               << "Force" << "112.4 lbf -Z on 12,345 nodes";
    QTest::newRow("reaction up") << With(b, "reactionForceN", QJsonArray{0, 0, 500.0}) << false << "Results"
                                 << "Reaction force" << "112.4 lbf +Z; balanced to within 0.01 %";
    // The 1e-9 N along x must not turn the answer into a list of three components.
    QTest::newRow("reaction along -Z") << With(b, "reactionForceN", QJsonArray{1e-9, 0, -500.0}) << false
                                       << "Results" << "Reaction force" << "112.4 lbf -Z; balanced to within 0.01 %";
    // 300 N and 400 N are 67.44 and 89.92 lbf, each shown to a tenth like the newtons. Each
    // component keeps its own sign.
    QTest::newRow("reaction off the axes") << With(b, "reactionForceN", QJsonArray{300, 0, -400}) << false
                                           << "Results" << "Reaction force"
                                           << "67.4, 0, -89.9 lbf; balanced to within 0.01 %";
    // Mass and weight are converted apart: 0.5 kg is 1.102 lb, and 4.905 N is 1.103 lbf.
    QTest::newRow("weight") << b << false << "Load case" << "Gravity" << "1.102 lb; weight 1.103 lbf -Z";
    // A stiff part's small displacement reads as the result panel writes it.
    QTest::newRow("a small displacement")
        << With(b, "displacement.peakMagnitudeMm", 0.000711) << false << "Results" << "Peak displacement"
        << "0.00002799 in at 1.575, 0, 0.1969 in";
    QTest::newRow("a small displacement when hot")
        << With(t, "stress.displacement", QJsonObject{{"peakMagnitudeMm", 0.000711}}) << true << "Results"
        << "Displacement" << "0.00002799 in";
    QTest::newRow("heat coming in where held") << t << true << "Load case" << "Temperature"
                                               << "68 \u00B0F on the plane at 0, 0, 0 in facing -1, 0, 0; 1234 nodes; "
                                                  "10.12 W flows in";
    // The ratio has no unit and stays at 1.25, while the yield, the stress and the temperature
    // beside it are converted.
    QTest::newRow("safety factor when hot") << t << true << "Results" << "Factor of Safety"
                                            << "1.25   8920 psi yield over 7136 psi at 203.9 \u00B0F";
  }
  void InchFiguresAsTheWindowSaysThem() {
    QFETCH(QJsonObject, json);
    QFETCH(bool, thermal);
    QFETCH(QString, section);
    QFETCH(QString, label);
    QFETCH(QString, value);
    // This has to be set here and not in the data function, since init() runs after that function
    // and before each row.
    Figures::Now().system = Figures::System::Inches;
    QCOMPARE(Value(thermal ? Thermal(json) : Stress(json), section, label), value);
  }

  void FromFile_data() {
    // An empty error marks a row that should succeed, and an empty study one that should be
    // refused.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("study");
    QTest::addColumn<QString>("error");
    const QByteArray stress = Bytes(QStringLiteral("bracket.cadstress.json"));
    const QByteArray thermal = Bytes(QStringLiteral("plate.cadthermal.json"));
    QTest::newRow("stress") << "bracket.cadstress.json" << stress << "Strength"
                            << "";
    QTest::newRow("thermal") << "plate.cadthermal.json" << thermal << "Thermal"
                             << "";
    // The name holds both suffixes. The one at the very end decides, so the thermal reader is
    // used.
    QTest::newRow("thermal suffix wins") << "a.cadstress.json.cadthermal.json" << thermal << "Thermal"
                                         << "";
    // Suffixes are matched with their capitals, so this name is turned away before the content,
    // which is a good record, plays a part.
    QTest::newRow("capital suffix") << "bracket.CADSTRESS.json" << stress << ""
                                    << "bracket.CADSTRESS.json is not a stress or thermal result.";
    QTest::newRow("other suffix") << "bracket.json" << stress << ""
                                  << "bracket.json is not a stress or thermal result.";
    // Valid JSON that is no object gets a message of its own, apart from text that does not parse,
    // as in the next row.
    QTest::newRow("array") << "list.cadstress.json" << QByteArray("[1, 2]") << ""
                           << "list.cadstress.json could not be read: it holds no JSON object";
    QTest::newRow("broken") << "cut.cadstress.json" << QByteArray("{\"name\": ") << ""
                            << "cut.cadstress.json could not be read: unterminated object";
    // A strength record has "of" and "mesh" as well, so just the two members peculiar to a thermal
    // record are listed as missing.
    QTest::newRow("wrong reader") << "bracket.cadthermal.json" << stress << ""
                                  << "the thermal record is missing bodies, temperature, which every record "
                                     "cadthermal.ts writes carries";
  }

  void FromFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, study);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what is buffered; the report opens the same path on its own a few lines
    // below.
    file.close();

    StudyReportSheet sheet;
    // A title no report would produce, to show after a refusal that the sheet was not touched.
    sheet.title = QStringLiteral("earlier");
    QString said;
    const bool made = StudyReportFromFile(dir.filePath(name), {}, QStringLiteral("2026-12-17"), sheet, said);
    QCOMPARE(made, error.isEmpty());
    if (made) {
      QCOMPARE(sheet.study, study);
      QCOMPARE(sheet.recordFile, name);
      // The source comes from inside the record. The file with two suffixes is not called plate,
      // yet its sheet must say "plate".
      QCOMPARE(sheet.source, study == QLatin1String("Strength") ? QStringLiteral("bracket") : QStringLiteral("plate"));
      // The digest must be that of the bytes as written to disk, not of the JSON serialised again.
      QCOMPARE(sheet.recordSha256,
               QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    } else {
      QCOMPARE(said, error);
      QCOMPARE(sheet.title, QStringLiteral("earlier"));
    }
  }

  // The sheet is filled by a good file first, so the title checked at the end can only be left
  // over from that call.
  void MissingFileKeepsTheSheet() {
    StudyReportSheet sheet;
    QString error;
    QVERIFY(StudyReportFromFile(QStringLiteral(KESK_FIXTURES "/studies/plate.cadthermal.json"), {}, {}, sheet,
                                error));
    QVERIFY(!StudyReportFromFile(QStringLiteral("/nowhere/gone.cadstress.json"), {}, {}, sheet, error));
    // The message gives the file's name without its folder, followed by the system's own reason.
    QCOMPARE(error, QStringLiteral("gone.cadstress.json could not be opened: No such file or directory"));
    QCOMPARE(sheet.title, QStringLiteral("Thermal study plate"));
  }

  // A record larger than any record is never read into memory, and a pipe never holds
  // the window.
  void ARecordThatIsNoPlainFileOrPastTheCapIsNotRead_data() {
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("error");
    // One byte over is the smallest size that is refused. Both numbers are taken from the
    // constant, so the row follows if the cap is changed.
    QTest::newRow("past the cap") << false
                                  << QStringLiteral("huge.cadstress.json could not be opened: it holds %1 bytes and no "
                                                    "more than %2 are read")
                                         .arg(Sidecar::kMaxBytes + 1)
                                         .arg(Sidecar::kMaxBytes);
    QTest::newRow("a pipe") << true
                            << "huge.cadstress.json could not be opened: it is not a regular file";
  }
  void ARecordThatIsNoPlainFileOrPastTheCapIsNotRead() {
    QFETCH(bool, pipe);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.cadstress.json"));
    if (pipe) {
      // Opening a pipe for reading waits until something opens it for writing, and nothing does
      // here. If the kind of file were not checked first, this test would hang instead of failing.
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // resize() sets the length without writing content from memory, so the test needs no buffer
      // of that size.
      QVERIFY(file.resize(Sidecar::kMaxBytes + 1));
    }
    StudyReportSheet sheet;
    QString said;
    QVERIFY(!StudyReportFromFile(path, {}, {}, sheet, said));
    QCOMPARE(said, error);
  }
};

// The class is declared in a .cpp file with Q_OBJECT, so the .moc file that moc generates from it
// has to be included here, after the class. Without it the slots could not be found and the test
// would not link.
KESK_TEST(StudyReportContentTest)
#include "StudyReportContentTest.moc"
