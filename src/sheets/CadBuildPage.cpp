/*
 * Turns a CadBuildRecord into headed rows by running a fixed series of section methods, each of
 * which reads the record by reference and adds to the one shared frame_. Show is the entry point,
 * and the order of its calls is the order on the page. Presence flags in the record, such as
 * hasVolume or declared, pick between explanations and inks, while the row itself is drawn either
 * way, so a missing value stays visible as missing. DrawFiles alone also takes the record's path,
 * because the on-disk rows and the triangle count look beside the record instead of in it.
 */
#include "sheets/CadBuildPage.h"

#include "common/RecordFields.h"

#include <QLabel>

namespace {

using RecordFields::kNone;

}  // namespace

// One label per tensor row, indexed by the same 0 to 2 that DrawMass passes to
// CadBuildInertiaRowText. The order here is therefore the row order of the tensor, and the array's
// size has to stay in step with the loop limit there.
const std::array<QString, 3> CadBuildPage::kInertiaRowNames{
    QStringLiteral("Ixx Ixy Ixz"), QStringLiteral("Iyx Iyy Iyz"), QStringLiteral("Izx Izy Izz")};

// The last argument is the prefix that the names of this page's reasoned rows begin with, as in
// CadBuildName or CadBuildMass.
CadBuildPage::CadBuildPage(QWidget* parent)
    : RecordPage(parent, "CadBuildPageInfo", "build page", QStringLiteral("CadBuild")) {}

CadBuildPage::~CadBuildPage() = default;

// Clear has to run before the first section, since the sections only add rows and a second record
// would otherwise land under the first. Finish closes the frame once the last row is in, so a new
// section belongs between the two.
void CadBuildPage::Show(const CadBuildRecord& record, const QString& recordPath) {
  Clear();
  DrawPart(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawMeasured(record);
  DrawMass(record);
  DrawConfiguration(record);
  DrawFiles(record, recordPath);
  DrawUnshown(record);
  frame_.Finish();
}

void CadBuildPage::DrawPart(const CadBuildRecord& r) {
  Heading(QStringLiteral("The part"));
  ReasonedRow(QStringLiteral("CadBuildName"), QStringLiteral("Part name"), r.name,
              QStringLiteral("the part's name in the spec. The STEP, the mesh and this record all carry it"),
              kInkBright);
  Row(QStringLiteral("Engine"), r.engine, kInkSoft);
  // The stamp is shown as the record holds it, with no parsing or change of time zone; OrNone
  // covers a record that has none.
  ReasonedRow(
      QStringLiteral("CadBuildRecorded"), QStringLiteral("Recorded"), OrNone(r.recordedAt),
      QStringLiteral("when this record was written, by the clock of the machine that wrote it. Copying, "
                     "syncing and restoring lose a file's modification time, so the moment is kept in the "
                     "record."),
      kInkDim);
}

// The qualifications are worked out from the record by CadBuildQualifications and only handed on
// here, so a change to their wording or conditions belongs in that function.
void CadBuildPage::DrawQualifications(const CadBuildRecord& r) {
  frame_.DrawQualifications(CadBuildQualifications(r));
}

void CadBuildPage::DrawEngineSays(const CadBuildRecord& r) {
  // Both lists are engine sentences shown unchanged. SheetList is filled by position, and several
  // neighbouring slots take strings, so two of them swapped would still compile and put the wrong
  // text on the page.
  Heading(QStringLiteral("Method"));
  frame_.DrawList(
      SheetList{
          QStringLiteral("Asked for"), QStringLiteral("Asked"), kInkValue,
          SheetRows::kEngineSentenceUnchanged, QStringLiteral("Asked"), QStringLiteral("Requested"), kNone,
          kInkDim,
          QStringLiteral("the spec's expect block asked only for the build, so the kernel's measurement was "
                         "held against nothing; a dash is an empty list and not an ask this window failed to "
                         "read")},
      r.askedFor);
  // An empty list is good news here, so its text is "No problems" in the value ink, where an empty
  // ask above gets the none mark in the dim ink.
  frame_.DrawList(
      SheetList{QStringLiteral("Mismatches"), QStringLiteral("Mismatch"), kInkDim,
                SheetRows::kEngineSentenceUnchanged, QStringLiteral("Mismatches"),
                QStringLiteral("Mismatches"), QStringLiteral("No problems"), kInkValue,
                QStringLiteral("the kernel measured the exported solid and every figure the spec asked "
                               "for was met")},
      r.mismatches);
}

// Volume, area, box and centre each have their own presence flag, and one can be missing while the
// others stand. The same flag must choose both the reason and the ink of its row; the text helper
// gets the whole record, not a bare number that could not tell absent from zero.
void CadBuildPage::DrawMeasured(const CadBuildRecord& r) {
  Heading(QStringLiteral("Measured Solid"));
  Row(QStringLiteral("Measured by"), r.measuredEngine, kInkSoft);
  // The solid count has no presence flag: a count of 0 is printed as 0 and keeps the value ink.
  ReasonedRow(
      QStringLiteral("CadBuildSolids"), QStringLiteral("Solids"), QString::number(r.solids),
      QStringLiteral("how many separate solids the kernel found in what it exported. One part spec builds "
                     "one."),
      kInkValue);
  // An open shell does not hide the volume. With closed false and hasVolume true the volume row
  // still shows its figure in the normal ink, and the warning about it stands in this row's
  // reason.
  ReasonedRow(QStringLiteral("CadBuildClosed"), QStringLiteral("Closed"), SheetFrame::YesNo(r.closed),
              r.closed ? QStringLiteral("the shell has no hole in it, so a volume can be taken off it")
                       : QStringLiteral("the shell has a hole, so any volume below is of a solid that is not "
                                        "watertight. Nothing downstream can print or mill it as is"),
              r.closed ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("CadBuildVolume"), QStringLiteral("Volume"), CadBuildVolumeText(r),
              r.hasVolume
                  ? QStringLiteral("read back off the exported STEP by the kernel, not computed from the "
                                   "numbers the spec asked for")
                  : QStringLiteral("the shape holds no solid, so the record carries no volume for it; a dash "
                                   "is a field written as null and not a part of no volume"),
              r.hasVolume ? kInkValue : kInkDim);
  // A record that states no area reads as a dash: a measured 0 would be a surface of nothing.
  ReasonedRow(
      QStringLiteral("CadBuildArea"), QStringLiteral("Surface area"), CadBuildAreaText(r),
      r.hasArea ? QStringLiteral("read back off the exported STEP by the kernel, the same run that took the "
                                 "volume")
                : QStringLiteral("the record states no surface area, so it carries none; a dash is a field "
                                 "left out or written as null and not a surface of nought"),
      r.hasArea ? kInkValue : kInkDim);
  ReasonedRow(
      QStringLiteral("CadBuildBox"), QStringLiteral("Bounding Box"), CadBuildBoxText(r),
      r.hasSize ? QStringLiteral("the box the exported solid fits in, measured by the kernel. Where the "
                                 "expect block asked for a size, the ask is under Engine says; this is what "
                                 "came out.")
                : QStringLiteral("the kernel wrote no bounding box, so the record carries none; a dash is a "
                                 "field written as null and not a box of nought by nought by nought"),
      r.hasSize ? kInkValue : kInkDim);
  ReasonedRow(
      QStringLiteral("CadBuildCentre"), QStringLiteral("Centre of Mass"), CadBuildCentreText(r),
      r.hasCentre
          ? QStringLiteral("where the kernel puts the exported solid's centre. This seam builds one "
                           "material at one density, so the geometric centre is also the centre of "
                           "mass.")
          : QStringLiteral("the kernel wrote no centre of mass, so the record carries none; a dash is "
                           "a field written as null and not a centre at the origin"),
      r.hasCentre ? kInkValue : kInkDim);
}

// Mass and inertia hang on two flags, hasMass for the mass and its density, hasInertia for the
// three tensor rows and the point they are about. With both false all six rows are still drawn,
// dim and with the reason for the gap, so the section never shrinks to a bare heading.
void CadBuildPage::DrawMass(const CadBuildRecord& r) {
  Heading(QStringLiteral("Mass and inertia"));
  ReasonedRow(QStringLiteral("CadBuildMass"), QStringLiteral("Mass"), CadBuildMassText(r),
              r.hasMass
                  ? QStringLiteral("what the part weighs at the density beside it. It is the measured volume "
                                   "times that density and carries no allowance of any kind (mass.kg)")
                  : QStringLiteral("the whole mass member is absent, which is the record's own way of saying "
                                   "the spec names no material. A part with no named material has no mass "
                                   "here, not a mass of zero (mass is absent)"),
              r.hasMass ? kInkBright : kInkDim);
  ReasonedRow(
      QStringLiteral("CadBuildDensity"), QStringLiteral("Density"), CadBuildDensityText(r),
      r.hasMass ? QStringLiteral("the density the mass was taken at, and the record's own word for where it "
                                 "came from. The card's name is not in the record, so this page does not "
                                 "name it (mass.densityKgM3, mass.source)")
                : QStringLiteral("no density, because no mass member is here to carry one; a dash rather "
                                 "than a nought, which would read as a material of no weight"),
      r.hasMass ? kInkValue : kInkDim);
  // Names count from 1 and the record's array from 0: the first pass draws CadBuildInertia1 and
  // cites inertia.kgMm2[0], the last draws CadBuildInertia3 and cites inertia.kgMm2[2].
  for (int row = 0; row < 3; ++row) {
    // The row number stands in both places of the sentence, ordinal letters and all.
    const QString reason =
        r.hasInertia
            ? QStringLiteral(
                  "row %1 of the tensor, which is the %1st equation of I . omega = L. The two words under "
                  "it say which tensor these nine figures are (inertia.kgMm2[%2])")
                  .arg(QString::number(row + 1), QString::number(row))
            : QStringLiteral(
                  "the whole inertia member is absent, for the same reason the mass is: the spec names no "
                  "material (inertia is absent)");
    ReasonedRow(QStringLiteral("CadBuildInertia%1").arg(row + 1), kInertiaRowNames[row],
                CadBuildInertiaRowText(r, row), reason, r.hasInertia ? kInkValue : kInkDim);
  }
  ReasonedRow(
      QStringLiteral("CadBuildInertiaAbout"), QStringLiteral("Taken about"), CadBuildInertiaAboutText(r),
      r.hasInertia ? QStringLiteral("the point the tensor is about and the frame its axes are in, both the "
                                    "record's own words. The same nine figures about the origin would be a "
                                    "different tensor (inertia.about, inertia.axes)")
                   : QStringLiteral("nothing to be about, because no tensor is here"),
      r.hasInertia ? kInkSoft : kInkDim);
}

void CadBuildPage::DrawConfiguration(const CadBuildRecord& r) {
  const PartBuildConfiguration& c = r.configuration;
  Heading(QStringLiteral("Configuration"));
  QString whichWhy;
  // Three states are told apart, and declared has to be tested first because named says something
  // only about a configuration that is there. Absent means the spec has none, declared and named
  // means a chosen set, and declared without a name means the spec's own numbers were built.
  if (!c.declared) {
    whichWhy = QStringLiteral(
        "the configuration member is absent, so the spec declares no configurations. It does "
        "not mean some were declared and none used (configuration is absent)");
  } else if (c.named) {
    whichWhy = QStringLiteral(
        "the named parameter set this run built. A configuration builds as <name>-<config>, so "
        "its STEP, its mesh and its record cannot land on the default's (configuration.name)");
  } else {
    whichWhy = QStringLiteral(
        "a null name is the spec's own numbers built, which is a real parameter set and not a "
        "missing name; the default keeps the spec's own name so nothing that already builds "
        "moves (configuration.name is null)");
  }
  ReasonedRow(QStringLiteral("CadBuildConfiguration"), QStringLiteral("Built as"),
              PartConfigurationNameText(c), whichWhy, c.declared ? kInkValue : kInkDim);
  // The ink asks for more than the reason does. A declared configuration with an empty parameter
  // list gets the declared explanation but the dim ink, since there is no value to read.
  ReasonedRow(
      QStringLiteral("CadBuildConfigurationParameters"), QStringLiteral("Parameters"),
      PartConfigurationParametersText(c),
      c.declared ? QStringLiteral("what every reference in the spec resolved to before the kernel saw it: "
                                  "anywhere a number stands, \"$name\" stands for one of these. Sorted by "
                                  "name, because a JSON object comes back sorted and the spec's own order is "
                                  "gone (configuration.parameters)")
                 : QStringLiteral("no parameters, because no configuration member is here to carry any; a "
                                  "dash rather than an empty list, which would read as a spec that declared "
                                  "some and resolved none"),
      c.declared && !c.parameters.isEmpty() ? kInkValue : kInkDim);
  // This row stays dim in both cases, because what it lists was not built or measured by this run.
  ReasonedRow(QStringLiteral("CadBuildConfigurationNotBuilt"), QStringLiteral("Not built by this run"),
              PartConfigurationNotBuiltText(c),
              c.declared
                  ? QStringLiteral("the configurations this spec declares that this run did not build. Each "
                                   "is a separate build with its own name, its own files and its own record; "
                                   "nothing about them is measured here (configuration.notBuilt)")
                  : QStringLiteral("nothing was left unbuilt, because the spec declares no configurations to "
                                   "leave"),
              kInkDim);
}

// Two kinds of statement are mixed here on purpose of comparison: paths and digests are what the
// run recorded, while the DrawOnDisk rows and the triangle count are about the files as they lie
// now. Both kinds follow the path they belong to, so a reader can set one against the other.
void CadBuildPage::DrawFiles(const CadBuildRecord& r, const QString& recordPath) {
  Heading(QStringLiteral("The files it wrote"));
  ReasonedRow(
      QStringLiteral("CadBuildSpecSha"), QStringLiteral("Definition checksum"), r.specSha256,
      QStringLiteral("the digest of the spec. Two builds of one part with equal digests were asked the same "
                     "question"),
      kInkDim);
  ReasonedRow(QStringLiteral("CadBuildStep"), QStringLiteral("STEP file"), r.stepPath,
              QStringLiteral(
                  "the exported solid: the authoritative geometry every figure above was measured off. The "
                  "path is relative to the project root"),
              kInkValue);
  frame_.DrawOnDisk(QStringLiteral("CadBuildStepOnDisk"), recordPath, r.stepPath, QStringLiteral("solid"));
  ReasonedRow(
      QStringLiteral("CadBuildStepSha"), QStringLiteral("STEP checksum"), r.stepSha256,
      QStringLiteral("the digest of that solid as the run recorded it. Nothing here opened the file to check "
                     "it still hashes to this."),
      kInkDim);
  ReasonedRow(QStringLiteral("CadBuildStamp"), QStringLiteral("Export time cleared"),
              SheetFrame::YesNo(r.stepStampFlattened),
              r.stepStampFlattened
                  ? QStringLiteral("the export time in the STEP header was flattened. Two builds of "
                                   "one spec write the same bytes, so their digests compare")
                  : QStringLiteral("the STEP header still carries the run's export time. The digest "
                                   "above differs between two builds of the same part"),
              r.stepStampFlattened ? kInkValue : kInkDim);
  // A record may name no mesh. The row then shows the none mark in dim ink, and the two lookups
  // below are still called with the empty path.
  ReasonedRow(
      QStringLiteral("CadBuildMesh"), QStringLiteral("Mesh file"), OrNone(r.stlPath),
      QStringLiteral("the tessellation written beside the solid for anything that draws triangles. It is not "
                     "what anything above was measured on."),
      r.stlPath.isEmpty() ? kInkDim : kInkValue);
  frame_.DrawOnDisk(QStringLiteral("CadBuildMeshOnDisk"), recordPath, r.stlPath, QStringLiteral("mesh"));
  // The count comes back with its own text and explanation, and counted says whether there is a
  // real number behind them. Only then does the row get the bright ink.
  const MeshTriangles triangles = TrianglesBesideTheRecord(recordPath, r.stlPath);
  ReasonedRow(QStringLiteral("CadBuildTriangles"), QStringLiteral("Triangles"), triangles.text, triangles.why,
              triangles.counted ? kInkBright : kInkDim);
  ReasonedRow(QStringLiteral("CadBuildMeshSha"), QStringLiteral("Mesh checksum"), OrNone(r.stlSha256),
              QStringLiteral(
                  "the digest of that mesh as the run recorded it. Nothing here re-hashed the file, so the "
                  "count above and this digest can be of two different states of it."),
              kInkDim);
}

// Both lists arrive with the record and are joined with the outer one first. The page does not
// work out what it left undrawn, so giving a member a row above does not by itself take it off
// this list.
void CadBuildPage::DrawUnshown(const CadBuildRecord& r) {
  frame_.DrawUnshown(r.unshown + r.innerUnshown);
}
