/*
 * Checks, string for string, the sentences a study record is turned into: its load, limits,
 * heading, factor of safety, qualifications and caveats. Small builders grow one record out of
 * another, and the data functions alter copies of them so that a row differs from its base by the
 * facts it is about. Units and decimal places are not arguments of the functions under test; they
 * sit in shared state behind Figures::Now(), which a test sets before the call and cleanup() puts
 * back. A changed word, comma or tab in a sentence therefore fails here.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "records/StudySentences.h"

#include <QTest>

// Test tables store their cells by meta-type, so addColumn and QFETCH need this for StudyRecord.
// The macro has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(StudyRecord)

namespace {

// The base record: solved, one mesh, no load, no convergence series and no yield. Its single
// material row and single case row matter, because later code writes to materials[0] and cases[0],
// and indexing an empty list would assert.
StudyRecord SingleMesh() {
  StudyRecord r;
  r.engine = QStringLiteral("kesk stress 0.9");
  r.mesh.elements = 2000;
  r.mesh.sizeMm = 2.5;
  r.mesh.bodies = 1;
  r.materials << StudyMaterialRow();
  r.cases << StudyCaseRow();
  r.solved = true;
  return r;
}

// Takes the peak's word and the singular flag separately, so that a test can set them against each
// other. It also states a yield, which keeps the no-yield qualification out of the lists built on
// it.
StudyRecord Converged(const QString& peak, bool singular) {
  StudyRecord r = SingleMesh();
  r.hasConvergence = true;
  r.convergence.meshes = 3;
  r.convergence.peak = peak;
  r.convergence.singular = singular;
  r.materials[0].material.hasYield = true;
  return r;
}

// The appended material row starts from its defaults, so the yield is set on both rows. Two
// materials without a single factor of safety are what bring out the null-factor qualification.
StudyRecord TwoBodies(bool yields) {
  StudyRecord r = Converged(QStringLiteral("settled"), false);
  r.mesh.bodies = 2;
  r.materials << StudyMaterialRow();
  r.materials[0].material.hasYield = yields;
  r.materials[1].material.hasYield = yields;
  return r;
}

// Setting a factor of safety silences the null-factor line that two materials would bring, which
// leaves the bodies line alone in the result. The body count goes to 3 while the materials stay at
// two, so the expected "3, uncut" can come from mesh.bodies but not from the material rows.
StudyRecord InContact(int pairs) {
  StudyRecord r = TwoBodies(true);
  r.stress.hasFactorOfSafety = true;
  r.mesh.bodies = 3;
  r.hasContact = true;
  for (int i = 0; i < pairs; ++i) r.contact.pairs << StudyContactPair();
  return r;
}

// A qualification is one string: label, value and record member parted by tabs, then a line break
// and the explanation. %1 takes the mesh size as the chosen units say it, for example "0.09843 in
// (2.5 mm)".
const QString kSingleMesh = QStringLiteral(
    "convergence\tsingle mesh at %1, not checked for convergence\tconvergence\nnothing finer than that mesh "
    "was solved, "
    "so nothing shows that this result holds as the mesh gets finer");
const QString kNoYield = QStringLiteral(
    "factor of safety\tnone computed\tmaterials[].material.yieldMPa\nno material in this study stated a "
    "yield, so none "
    "was computed at all");
// The count of 2 is written out, so this text fits records with exactly two material rows.
const QString kNullFactor = QStringLiteral(
    "factor of safety\tnull, 2 materials\tstress.factorOfSafety\nthere is no single factor of safety for "
    "this part; "
    "each material carries its own inside its own body");

}  // namespace

class StudySentencesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function and after each data row. Without it, inches or
  // four fixed places set by one row would carry over into the tests that follow.
  void cleanup() { Figures::Now() = Figures::Setting(); }

  void BodyForce() {
    StudyRecord r = SingleMesh();
    // Marker values: when there is no body load the function returns false and must leave the
    // caller's array as it was.
    double force[3] = {7, 8, 9};
    QVERIFY(!StudyBodyForceN(r, force));
    QCOMPARE(force[0], 7.0);
    QCOMPARE(force[2], 9.0);

    r.hasBodyLoads = true;
    r.bodyLoads.hasGravity = true;
    r.bodyLoads.gravity.weightN = {0, 0, -4.905};
    r.bodyLoads.spin.forceN = {100, 0, 0};  // not read: no spin
    QVERIFY(StudyBodyForceN(r, force));
    QCOMPARE(force[0], 0.0);
    QCOMPARE(force[1], 0.0);
    QCOMPARE(force[2], -4.905);

    // With both flags set the two forces add up by component: (0, 0, -4.905) and (100, 0, 0) give
    // (100, 0, -4.905). Before this line the spin force was already filled in, so the flag
    // decides, not the value.
    r.bodyLoads.hasSpin = true;
    QVERIFY(StudyBodyForceN(r, force));
    QCOMPARE(force[0], 100.0);
    QCOMPARE(force[2], -4.905);
  }

  // A factor keeps three significant figures, zeros among them, even with fixed places
  // chosen for figures.
  void Factor_data() {
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("said");
    QTest::newRow("places past the third figure") << 26.365 << -1 << "26.4";
    QTest::newRow("a whole factor") << 2.0 << -1 << "2.00";
    QTest::newRow("a zero the rounding made") << 27.03 << -1 << "27.0";
    QTest::newRow("below one") << 0.99 << -1 << "0.990";
    // Rounding to three figures gives 1230: the units digit becomes a zero that holds the place
    // and no decimals follow.
    QTest::newRow("large, no digits past three") << 1234.5 << -1 << "1230";
    QTest::newRow("fixed places are not a factor's") << 26.365 << 4 << "26.4";
    QTest::newRow("not a number") << qQNaN() << -1 << "-";
  }

  void Factor() {
    QFETCH(double, factor);
    QFETCH(int, decimals);
    QFETCH(QString, said);
    Figures::Now().decimals = decimals;
    QCOMPARE(StudyFactorSaid(factor), said);
  }

  void Model() {
    StudyRecord r = SingleMesh();
    QCOMPARE(StudyModelSaid(r), QStringLiteral("Linear elastic, small deflections"));
    r.hasPlastic = true;
    QCOMPARE(StudyModelSaid(r), QStringLiteral("Elastic-plastic"));
  }

  void Limits_data() {
    QTest::addColumn<StudyRecord>("record");
    // Held as an int and cast to Figures::System in the test. The rows use 0 for millimetres and
    // newtons, 2 for inches and pounds-force.
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("said");
    QTest::newRow("single mesh") << SingleMesh() << 0
                                 << "single mesh, not checked for convergence: 2000 elements at 2.5 mm";
    // 2.5 / 25.4 = 0.098425, said to four figures as 0.09843, with the millimetres kept in
    // brackets behind it.
    QTest::newRow("single mesh in inches")
        << SingleMesh() << 2 << "single mesh, not checked for convergence: 2000 elements at 0.09843 in (2.5 mm)";
    // Commas start at five digits: the 2000 elements above stay plain, 10218 becomes 10,218.
    StudyRecord fine = SingleMesh();
    fine.mesh.elements = 10218;
    QTest::newRow("a count past four digits grouped")
        << fine << 0 << "single mesh, not checked for convergence: 10,218 elements at 2.5 mm";
    // The singular flag outranks the word: the peak is given as "settled", yet the sentence says
    // it grows.
    QTest::newRow("singular") << Converged("settled", true) << 0
                              << "mesh convergence over 3 meshes: the peak grows with every refinement";
    QTest::newRow("settled") << Converged("settled", false) << 0 << "mesh convergence over 3 meshes: settled";
  }
  void Limits() {
    QFETCH(StudyRecord, record);
    QFETCH(int, system);
    QFETCH(QString, said);
    Figures::Now().system = Figures::System(system);
    QCOMPARE(StudyLimitsSaid(record), said);
  }

  void LoadCase_data() {
    QTest::addColumn<StudyRecord>("record");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing") << SingleMesh() << 0 << "none: nothing pushes the part";
    StudyRecord pressure = SingleMesh();
    pressure.hasLoad = true;
    pressure.load.askedForceN = {0, 0, -100};
    pressure.load.nodeCount = 25;
    pressure.load.hasPressure = true;
    // A force along an axis reads as the set-up says it, its size and that axis.
    QTest::newRow("force then pressure") << pressure << 0 << "100 N -Z on 25 nodes, a pressure";
    // 100 N / 4.44822 = 22.48 lbf. The direction and the node count do not change with the units.
    QTest::newRow("in inches") << pressure << 2 << "22.48 lbf -Z on 25 nodes, a pressure";
    StudyRecord sideways = SingleMesh();
    sideways.hasLoad = true;
    sideways.load.askedForceN = {2000, 0, 0};
    sideways.load.nodeCount = 9;
    QTest::newRow("four figures in inches") << sideways << 2 << "449.6 lbf +X on 9 nodes";
    // Round-off across a load below its four digits is no direction of its own.
    StudyRecord large = sideways;
    // At four digits the last place of 12000 stands for 10 N, so 0.5 N across it cannot show and
    // the load still reads as lying along +X.
    large.load.askedForceN = {12000, -0.5, 0};
    QTest::newRow("noise across the load") << large << 0 << "12,000 N +X on 9 nodes";
    // Off every axis it keeps its components, with no thousands commas among them.
    StudyRecord slanted = sideways;
    slanted.load.askedForceN = {12000, 0, -5000};
    QTest::newRow("slanted, components") << slanted << 0 << "12000, 0, -5000 N on 9 nodes";
    StudyRecord many = sideways;
    many.load.nodeCount = 17281;
    QTest::newRow("a node count grouped") << many << 0 << "2000 N +X on 17,281 nodes";
    StudyRecord all = pressure;
    all.load.hasCoupling = true;
    all.hasBodyLoads = true;
    // Two rows join the one from SingleMesh(), which makes 3 cases. Records with a single case get
    // no such clause, as the rows above show.
    all.cases << StudyCaseRow() << StudyCaseRow();
    QTest::newRow("everything")
        << all << 0 << "100 N -Z on 25 nodes, a pressure, through a coupling, a body load, 3 cases";
    StudyRecord bodyOnly = SingleMesh();
    bodyOnly.hasBodyLoads = true;
    QTest::newRow("body load alone") << bodyOnly << 0 << "a body load";
  }
  void LoadCase() {
    QFETCH(StudyRecord, record);
    QFETCH(int, system);
    QFETCH(QString, said);
    Figures::Now().system = Figures::System(system);
    QCOMPARE(StudyLoadCaseSaid(record), said);
  }

  // What a result is headed with comes from its record alone: its force and the faces
  // it names, its supports and its material.
  void Context_data() {
    QTest::addColumn<StudyRecord>("record");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing stated") << SingleMesh() << 0 << "";
    StudyRecord named = SingleMesh();
    named.hasLoad = true;
    // A 3-4-5 triangle: the root of 300² + 400² is 500 N. The heading gives the size alone,
    // without a direction, unlike the load case sentence.
    named.load.askedForceN = {0, -300, -400};
    named.load.nodeCount = 87;
    StudyNamedFace five;
    five.ref = QStringLiteral("Face 5");
    named.load.named << five;
    StudyRestraintRegion region;
    StudyNamedFace three;
    three.ref = QStringLiteral("Face 3");
    region.named << three;
    named.restraint.nodeCount = 120;
    named.restraint.regions << region;
    // The record holds the bare grade; the heading is expected to add the family and the standard
    // to it.
    named.materials[0].material.name = QStringLiteral("S235JR");
    QTest::newRow("faces named") << named << 0 << "500 N at Face 5; fixed at Face 3; Steel S235JR (EN 10025-2)";
    QTest::newRow("in inches") << named << 2 << "112.4 lbf at Face 5; fixed at Face 3; Steel S235JR (EN 10025-2)";
    StudyRecord counted = named;
    // With no face named, the load and the support both fall back to their node counts.
    counted.load.named.clear();
    counted.restraint.regions[0].named.clear();
    counted.load.nodeCount = 12345;
    QTest::newRow("only counts") << counted << 0 << "500 N on 12,345 nodes; fixed on 120 nodes; Steel S235JR (EN 10025-2)";
    StudyRecord cases = counted;
    cases.load.askedForceN = {0, 0, -100};
    // The case's 250 N beats the 100 N of the record's own load, so the heading has to look
    // through the cases for the largest.
    cases.cases[0].hasLoad = true;
    cases.cases[0].load.askedForceN = {0, 0, -250};
    cases.load.hasPressure = true;
    cases.load.pressure.pressureMPa = 1.5;
    cases.load.pressure.named << three << five;
    // A second, equal material row must not repeat the material in the heading.
    cases.materials << cases.materials[0];
    QTest::newRow("largest case, a pressure, one material once")
        << cases << 0 << "250 N on 12,345 nodes; 1.5 MPa at Face 3, Face 5; fixed on 120 nodes; Steel S235JR (EN 10025-2)";
  }
  void Context() {
    QFETCH(StudyRecord, record);
    QFETCH(int, system);
    QFETCH(QString, said);
    Figures::Now().system = Figures::System(system);
    QCOMPARE(StudyContextSaid(record), said);
  }

  void Qualifications_data() {
    QTest::addColumn<StudyRecord>("record");
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("single mesh, no yield")
        << SingleMesh() << 0 << QStringList{kSingleMesh.arg("2.5 mm"), kNoYield};
    QTest::newRow("single mesh in inches")
        << SingleMesh() << 2 << QStringList{kSingleMesh.arg("0.09843 in (2.5 mm)"), kNoYield};
    // An empty list is the expected result for a settled peak, one body and a stated yield:
    // nothing is left to qualify.
    QTest::newRow("settled over several meshes") << Converged("settled", false) << 0 << QStringList();

    // Brings out five lines at once and so fixes their order: peak, envelope, factor of safety,
    // yield, bodies. The singular flag again wins over the word "settled".
    StudyRecord loose = TwoBodies(false);
    loose.convergence.singular = true;
    loose.hasEnvelope = true;
    loose.envelope.cases = 2;
    loose.envelope.worstCase = QStringLiteral("down");
    QTest::newRow("singular, envelope, two loose bodies without yield")
        << loose << 0
        << QStringList{
               "peak\tsingular over 3 meshes\tconvergence.singular\nthere is no converged value, and none "
               "for "
               "any factor of safety off it",
               "envelope\tdown of 2 cases\tenvelope.worstCase\nthe displacement, reaction and applied load "
               "beside the peak are that one case's alone",
               kNullFactor, kNoYield,
               "bodies\t2, uncut, loose\tmesh.bodies, mesh.fragmented\nthey were NOT cut against each other, "
               "share no nodes, and this solved loose pieces rather than one part"};

    StudyRecord cut = TwoBodies(true);
    cut.convergence.peak = QStringLiteral("growing");
    cut.convergence.meshes = 4;
    // This flag alone turns "uncut, loose" into "cut" and swaps the explanation. Both materials
    // have a yield here, so the null factor stands without the no-yield line.
    cut.mesh.fragmented = true;
    QTest::newRow("growing peak, cut bodies")
        << cut << 0
        << QStringList{
               "peak\tgrowing over 4 meshes\tconvergence.peak\nit is not a settled number", kNullFactor,
               "bodies\t2, cut\tmesh.bodies, mesh.fragmented\nthey were cut against each other first, so the "
               "mesh is conformal where they touch and the joint carries load"};

    QTest::newRow("one contact pair")
        << InContact(1) << 0
        << QStringList{
               "bodies\t3, uncut, in contact\tmesh.bodies, mesh.fragmented\nthey were left uncut on purpose, "
               "and 1 contact pair solved between them where they touch"};
    // Paired with the row above to check "1 contact pair" against "2 contact pairs".
    QTest::newRow("two contact pairs")
        << InContact(2) << 0
        << QStringList{
               "bodies\t3, uncut, in contact\tmesh.bodies, mesh.fragmented\nthey were left uncut on purpose, "
               "and 2 contact pairs solved between them where they touch"};
  }
  void Qualifications() {
    QFETCH(StudyRecord, record);
    QFETCH(int, system);
    QFETCH(QStringList, lines);
    Figures::Now().system = Figures::System(system);
    QCOMPARE(WindowQualifications(record), lines);
  }

  void Caveats() {
    StudyRecord r = SingleMesh();
    StudyConverge series;
    series.mismatches = {"the mean kept growing"};
    // The last argument decides whether the series' mismatches are passed on; the series itself is
    // the same in both calls.
    QCOMPARE(EngineCaveats(r, series, false), QStringList());
    QCOMPARE(EngineCaveats(r, series, true), QStringList{"the mean kept growing"});
    // An unsolved record puts its own sentence first, then the record's mismatches, then those of
    // the series. Leaving the series out drops the last of the four lines, hence the 3 below.
    r.solved = false;
    r.mismatches = {"the reaction misses the load", "the peak sits on the restraint"};
    QCOMPARE(
        EngineCaveats(r, series, true),
        (QStringList{"the solve did not stand: the record says so itself", "the reaction misses the load",
                     "the peak sits on the restraint", "the mean kept growing"}));
    QCOMPARE(EngineCaveats(r, series, false).size(), 3);
  }
};

// The moc include that follows is needed because a Q_OBJECT class declared in a source file has
// its meta-object code compiled in with that file.
KESK_TEST(StudySentencesTest)
#include "StudySentencesTest.moc"
