/*
 * Turns one standard-part record into a page of labelled rows, from the designation down to the
 * members that have no row. Show is the way in: it clears the page, runs the section methods in
 * reading order and finishes the frame, so each call replaces what the last one drew. The sections
 * write through the heading and row helpers they inherit, or hand whole lists to frame_, and they
 * work from the record alone. Among the sections the one piece of state kept is figureWidth_,
 * which DrawFigures sets before FigureRow reads it. Most rows pair their value with a reason, and
 * where a member may be missing both change together.
 */
#include "sheets/PartBuildSheet.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

using RecordFields::kNone;
// Shared by the lengths, the volume and the area, so that all of them treat zeros alike. Changing
// it here changes every figure that goes through FigureOfRecord on this sheet.
constexpr Figures::Zeros kPartBuildTrim = Figures::Zeros::Trim;

// DrawFigures measures this text to size the column and FigureRow prints it. Both must go through
// this function, or the column would be sized for a text other than the one shown.
QString FigureText(const PartBuildDimension& d) {
  return FigureOfRecord(d.valueMm, QStringLiteral("mm"), 6, kPartBuildTrim);
}

// Given as the reason on lists whose sentences come from the record, where the sentence itself is
// the explanation.
const QString kPartBuildSolverMessage = QStringLiteral("Solver message.");

}  // namespace

// One reason serves every figure row, because the parts it explains, from symbol to standard, sit
// in the same places on each of them.
const QString PartBuildSheet::WHY_FIGURE = QStringLiteral(
    "the standard's own symbol is on the left. On the right: the figure with its unit, whether it is "
    "nominal, "
    "maximum or minimum, what the symbol means, and its standard. No clause number is carried for it, and "
    "Established by says what was done instead.");

PartBuildSheet::PartBuildSheet(QWidget* parent)
    : RecordPage(parent, "PartBuildSheetInfo", "part sheet", QStringLiteral("PartBuild")) {}

PartBuildSheet::~PartBuildSheet() = default;

// The order of the calls is the order of the rows on the page. Several reasons speak of figures
// "above" or "below", so moving a section can make those sentences untrue.
void PartBuildSheet::Show(const PartBuildRecord& record) {
  // Clearing comes first because the sections only add rows; without it a second record would be
  // drawn under the first.
  Clear();
  DrawPart(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawFigures(record);
  DrawGeometry(record);
  DrawMeasured(record);
  DrawConfiguration(record);
  DrawFiles(record);
  DrawEstablishedBy(record);
  DrawUnshown(record);
  // Runs once, after the last section has placed its rows.
  frame_.Finish();
}

// Identifies the part before any figure is given. The title and the family are printed as the
// record holds them, while the time of recording goes through OrNone, which covers a record that
// has none.
void PartBuildSheet::DrawPart(const PartBuildRecord& r) {
  Heading(QStringLiteral("Part"));
  ReasonedRow(QStringLiteral("PartBuildDesignation"), QStringLiteral("designation"), r.designation,
              QStringLiteral("the designation this part was looked up by, as the library names it"),
              kInkBright);
  Row(QStringLiteral("title"), r.title, kInkValue);
  ReasonedRow(
      QStringLiteral("PartBuildStandard"), QStringLiteral("standard"), r.standard,
      QStringLiteral("the standard the figures below belong to. No copy of it was read on this machine, "
                     "which is why no figure carries a clause number."),
      kInkSoft);
  Row(QStringLiteral("family"), r.family, kInkDim);
  Row(QStringLiteral("recorded"), OrNone(r.recordedAt), kInkDim);
}

// The qualifications are worked out from the record by PartBuildQualifications; this method only
// passes them to the frame to be laid out.
void PartBuildSheet::DrawQualifications(const PartBuildRecord& r) {
  frame_.DrawQualifications(PartBuildQualifications(r));
}

// Draws three lists of sentences in the same way. An empty list still gets a row that says what
// being empty means, so "No problems" can be told from a list that was never drawn.
void PartBuildSheet::DrawEngineSays(const PartBuildRecord& r) {
  Heading(QStringLiteral("Method"));
  // The members of SheetList go by position. The first four describe the rows of a filled list:
  // label, row name, colour and reason. The other five describe the single row of an empty one:
  // row name, label, value, colour and reason. Most are strings, so two swapped by mistake would
  // still compile.
  frame_.DrawList(
      SheetList{QStringLiteral("mismatches"), QStringLiteral("Mismatch"), kInkDim, kPartBuildSolverMessage,
                QStringLiteral("Mismatches"), QStringLiteral("mismatches"), QStringLiteral("No problems"),
                kInkValue,
                QStringLiteral("everything the standard's figures asked of the kernel was measured in the "
                               "file it exported")},
      r.mismatches);
  // Kept apart from the list above even when both hold the same sentences, because they are two
  // keys of the record and each is accounted for.
  frame_.DrawList(
      SheetList{QStringLiteral("kernel mismatches"), QStringLiteral("KernelMismatch"), kInkDim,
                QStringLiteral("the engine's own sentence, unchanged, off the build's own list"),
                QStringLiteral("KernelMismatches"), QStringLiteral("kernel mismatches"),
                QStringLiteral("No problems"), kInkValue,
                QStringLiteral("the kernel found no miss between the given figures and its measurement "
                               "of the exported file. The record copies this list one level up, and both "
                               "keys are drawn.")},
      r.buildMismatches);
  // Here an empty list is dim and a filled one bright, the reverse of the two lists above: having
  // asked for nothing is the lesser case, while having no mismatches is the good one.
  frame_.DrawList(
      SheetList{QStringLiteral("asked for"), QStringLiteral("AskedFor"), kInkValue,
                QStringLiteral("the engine's own sentence, unchanged. It was computed from the standard's "
                               "figures above and handed to the kernel before the build ran."),
                QStringLiteral("AskedFor"), QStringLiteral("Requested"), QStringLiteral("nothing"), kInkDim,
                QStringLiteral("the build's expect block asked only for the build, so the measurements "
                               "below are the kernel's answer, not a check")},
      r.askedFor);
}

// Goes over the dimensions three times: to find the widest figure, to draw the rows at that width,
// and to collect the clause numbers. The width has to be final before the first row is made, since
// each row takes it as it is built.
void PartBuildSheet::DrawFigures(const PartBuildRecord& r) {
  Heading(QStringLiteral("Figures"));
  // One column for every figure, never narrower than a two-digit size.
  const QFontMetrics metrics = frame_.Body()->fontMetrics();
  // Starting from this text gives the column a floor. With no dimensions, or with only shorter
  // figures, the floor is the width used; a longer figure such as "12.5 mm" raises it.
  int widest = metrics.horizontalAdvance(QStringLiteral("00 mm"));
  for (const PartBuildDimension& d : r.dimensions)
    widest = std::max(widest, metrics.horizontalAdvance(FigureText(d)));
  // Two letters' width is added as a gap, so the widest figure does not run up against the limit
  // word beside it. The member is set anew on each Show and is what FigureColumnWidth reports.
  figureWidth_ = widest + metrics.horizontalAdvance(QStringLiteral("nn"));
  for (const PartBuildDimension& d : r.dimensions) FigureRow(d);

  // Only dimensions that carry a clause are listed, each after its symbol: symbol "k" with clause
  // "5.1" gives "k 5.1". A record where some have one and others do not therefore lists just those
  // that do.
  QStringList clauses;
  for (const PartBuildDimension& d : r.dimensions) {
    if (d.hasClause) clauses << QStringLiteral("%1 %2").arg(d.symbol, d.clause);
  }
  // No clause at all is stated as a row of its own, so the reader learns that the numbers are
  // absent rather than forgotten by the page.
  if (clauses.isEmpty()) {
    ReasonedRow(
        QStringLiteral("PartBuildClauses"), QStringLiteral("clauses"), kNone,
        QStringLiteral("no figure above has a clause number. No copy of the standard was read where these "
                       "tables were written; a dash here is a field written as null on every dimension"),
        kInkDim);
  } else {
    ReasonedRow(QStringLiteral("PartBuildClauses"), QStringLiteral("clauses"),
                clauses.join(QStringLiteral(", ")),
                QStringLiteral("the clause each figure was read out of, for the dimensions that carry one"),
                kInkValue);
  }
}

// Lays out one dimension as symbol, figure, limit and meaning. It relies on figureWidth_ having
// been set by DrawFigures, or the figures would not line up between rows.
void PartBuildSheet::FigureRow(const PartBuildDimension& d) {
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  QLabel* name = SheetRows::NameCell(row, d.symbol, false, 160);
  line->addWidget(name, 0);
  line->addWidget(SheetRows::NumberCell(row, FigureText(d), kInkBright, figureWidth_), 0);
  // The limit column is measured in the font of the name cell, not the body font used for the
  // figures. The word and its gap are the same for every row, so the column needs no pass over the
  // dimensions.
  const QFontMetrics nameMetrics = name->fontMetrics();
  const int limitWidth = nameMetrics.horizontalAdvance(QStringLiteral("nominal")) +
                         nameMetrics.horizontalAdvance(QStringLiteral("nn"));
  // Only the exact word counts as nominal; "Nominal" is not what the library writes.
  line->addWidget(SheetRows::TextCell(row, d.limit,
                                      d.limit == QStringLiteral("nominal") ? kInkValue : kInkDim, limitWidth),
                  0);
  // Works on a copy, so the record stays as it was. The standard is added in brackets only when
  // there is one, which avoids an empty "[]" at the end of the line.
  QString means = d.means;
  if (!d.standard.isEmpty()) means += QStringLiteral("    [%1]").arg(d.standard);
  QLabel* value = SheetRows::ValueCell(row, means, kInkValue);
  line->addWidget(value, 1);
  // The row's text is put together separately because the row is made of several cells. Both
  // values go into one arg call, which fills the places in a single pass, so a percent sign inside
  // a symbol is not taken for a place.
  frame_.PlaceRow(row, QStringLiteral("%1  %2").arg(d.symbol, PartDimensionText(d)));
  // The symbol is part of the row's name, which is what tells one figure's mark from the next when
  // all share the same reason.
  frame_.Mark(value, QStringLiteral("PartBuildFigure_%1").arg(d.symbol), WHY_FIGURE);
}

// Sets what the solid is beside what it leaves out. The second list has a row even when empty,
// since leaving nothing out is itself a statement about the record.
void PartBuildSheet::DrawGeometry(const PartBuildRecord& r) {
  Heading(QStringLiteral("Solid Summary"));
  ReasonedRow(QStringLiteral("PartBuildGeometryIs"), QStringLiteral("the solid is"), r.geometryIs,
              SheetRows::kEngineSentenceUnchanged, kInkValue);
  frame_.DrawList(
      SheetList{QStringLiteral("it is NOT"), QStringLiteral("GeometryIsNot"), kInkDim, kPartBuildSolverMessage,
                QStringLiteral("GeometryIsNot"), QStringLiteral("it is NOT"), kNone, kInkDim,
                QStringLiteral("the record names nothing this solid leaves out, which every record this "
                               "library writes carries at least one of")},
      r.geometryIsNot);
}

// Everything here is the kernel's reading of the exported file, kept apart from the standard's
// figures so that the two can be compared.
void PartBuildSheet::DrawMeasured(const PartBuildRecord& r) {
  Heading(QStringLiteral("Measured off the exported file"));
  Row(QStringLiteral("engine"), r.measuredEngine, kInkSoft);
  ReasonedRow(
      QStringLiteral("PartBuildSolids"), QStringLiteral("solids"), QString::number(r.solids),
      QStringLiteral("how many separate solids the kernel found in the file it exported. A standard part is "
                     "one."),
      kInkValue);
  // The volume is drawn whether or not the shell is closed. This row is what tells the reader how
  // far to trust it, so it has to stay above the volume.
  ReasonedRow(
      QStringLiteral("PartBuildClosed"), QStringLiteral("closed"), SheetFrame::YesNo(r.closed),
      r.closed ? QStringLiteral("the shell has no hole in it, so a volume can be taken off it")
               : QStringLiteral("the shell has a hole in it, so any volume below is of a solid that is not "
                                "watertight"),
      r.closed ? kInkValue : kInkDim);
  // Volume and area name their own cubic and square units; passing "mm" here would label them as
  // lengths.
  ReasonedRow(
      QStringLiteral("PartBuildVolume"), QStringLiteral("volume"),
      FigureOfRecord(r.volumeMm3, QStringLiteral("mm3"), 6, kPartBuildTrim),
      QStringLiteral("read back off the exported STEP by the kernel, not computed from the figures the part "
                     "was built from"),
      kInkValue);
  ReasonedRow(
      QStringLiteral("PartBuildArea"), QStringLiteral("surface area"),
      FigureOfRecord(r.areaMm2, QStringLiteral("mm2"), 6, kPartBuildTrim),
      QStringLiteral("read back off the exported STEP by the kernel, the same run that took the volume"),
      kInkValue);
  // The reason and the colour follow hasSize, so a missing box is dim and explained as missing. A
  // zero in its place would look like a measurement. The centre of mass below is handled the same
  // way, where the origin is a perfectly possible answer.
  ReasonedRow(
      QStringLiteral("PartBuildSize"), QStringLiteral("Bounding Box"), PartSizeText(r),
      r.hasSize
          ? QStringLiteral("the box the exported solid fits in, measured by the kernel. It is one of the "
                           "figures the standard's own numbers asked for, and the ask is under Engine "
                           "says.")
          : QStringLiteral("the kernel wrote no bounding box, so the record carries none; a dash here is "
                           "a field written as null and not a box of nought by nought by nought"),
      r.hasSize ? kInkValue : kInkDim);
  ReasonedRow(
      QStringLiteral("PartBuildCentre"), QStringLiteral("Centre of Mass"), PartCentreText(r),
      r.hasCentre
          ? QStringLiteral("where the kernel puts the exported solid's centre of mass. It is a figure "
                           "about this solid's shape and carries no density, because the library "
                           "carries no mass.")
          : QStringLiteral("the kernel wrote no centre of mass, so the record carries none; a dash "
                           "here is a field written as null and not a centre at the origin"),
      r.hasCentre ? kInkValue : kInkDim);
}

// Tells apart three cases that could look alike: no configurations declared, a named one built,
// and the spec's own numbers built under a null name. The flag declared is tested first, because
// named has a meaning only when the member is there.
void PartBuildSheet::DrawConfiguration(const PartBuildRecord& r) {
  const PartBuildConfiguration& c = r.configuration;
  Heading(QStringLiteral("Configuration"));
  QString whichWhy;
  if (!c.declared) {
    whichWhy = QStringLiteral(
        "the configuration member is absent, so the spec declares no configurations. It does "
        "not mean some were declared and none used (build.configuration is absent)");
  } else if (c.named) {
    whichWhy = QStringLiteral(
        "the named parameter set this run built. A configuration builds as <name>-<config>, so "
        "its STEP, its STL and its record cannot land on the default's "
        "(build.configuration.name)");
  } else {
    whichWhy = QStringLiteral(
        "a null name is the spec's own numbers built, which is a real parameter set and not a "
        "missing name; the default keeps the spec's own name so nothing that already builds "
        "moves (build.configuration.name is null)");
  }
  // The colour follows declared and not named, so a default build is as bright as a named one: a
  // null name is an answer, not a gap.
  ReasonedRow(QStringLiteral("PartBuildConfiguration"), QStringLiteral("which set"),
              PartConfigurationNameText(c), whichWhy, c.declared ? kInkValue : kInkDim);
  // The reason depends on declared alone, but the bright colour also needs at least one parameter.
  // A declared configuration with an empty set is thus dim and still explained as declared.
  ReasonedRow(
      QStringLiteral("PartBuildConfigurationParameters"), QStringLiteral("parameters"),
      PartConfigurationParametersText(c),
      c.declared ? QStringLiteral("what every reference in the spec resolved to before the kernel saw it: "
                                  "anywhere a number stands, \"$name\" stands for one of these. Sorted by "
                                  "name, because a JSON object comes back sorted and the spec's own order is "
                                  "gone (build.configuration.parameters)")
                 : QStringLiteral("no parameters, because no configuration member is here to carry any; a "
                                  "dash rather than an empty list, which would read as a spec that declared "
                                  "some and resolved none"),
      c.declared && !c.parameters.isEmpty() ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("PartBuildConfigurationNotBuilt"), QStringLiteral("not built by this run"),
              PartConfigurationNotBuiltText(c),
              c.declared
                  ? QStringLiteral("the configurations this spec declares that this run did not build. Each "
                                   "is a separate build with its own name, its own files and its own record; "
                                   "nothing about them is measured here (build.configuration.notBuilt)")
                  : QStringLiteral("nothing was left unbuilt, because the spec declares no configurations to "
                                   "leave"),
              kInkDim);
}

// Lists paths and digests as the run recorded them. No file is opened here, so a row is no
// evidence that the file still exists or still matches.
void PartBuildSheet::DrawFiles(const PartBuildRecord& r) {
  Heading(QStringLiteral("The files it wrote"));
  Row(QStringLiteral("build name"), r.buildName, kInkValue);
  ReasonedRow(QStringLiteral("PartBuildSpecSha"), QStringLiteral("Definition checksum"), r.specSha256,
              QStringLiteral("the digest of the part spec the standard's figures produced. Two builds of one "
                             "designation with equal digests were asked the same question"),
              kInkDim);
  Row(QStringLiteral("build engine"), r.engine, kInkSoft);
  Row(QStringLiteral("built"), OrNone(r.buildRecordedAt), kInkDim);
  ReasonedRow(QStringLiteral("PartBuildStep"), QStringLiteral("step"), r.stepPath,
              QStringLiteral("the exported STEP, as the run recorded its path relative to the project root"),
              kInkValue);
  ReasonedRow(
      QStringLiteral("PartBuildStepSha"), QStringLiteral("STEP checksum"), r.stepSha256,
      QStringLiteral("the digest of the STEP as the run recorded it. Nothing here opened that file to check "
                     "it still hashes to this."),
      kInkDim);
  ReasonedRow(QStringLiteral("PartBuildStl"), QStringLiteral("stl"), r.stlPath,
              QStringLiteral("the exported STL, as the run recorded its path relative to the project root"),
              kInkValue);
  ReasonedRow(QStringLiteral("PartBuildStlSha"), QStringLiteral("stl sha256"), r.stlSha256,
              QStringLiteral(
                  "the digest of the STL as the run recorded it. Nothing here opened that file to check it "
                  "still hashes to this."),
              kInkDim);
  // This flag decides how the STEP checksum above may be used: two builds can be compared by it
  // only when the stamp was flattened, so the reason changes with the value.
  ReasonedRow(QStringLiteral("PartBuildStamp"), QStringLiteral("stamp flattened"),
              SheetFrame::YesNo(r.stepStampFlattened),
              r.stepStampFlattened
                  ? QStringLiteral("the clock and tool version in the STEP header were flattened. "
                                   "Two builds of this designation write the same bytes, so their "
                                   "digests compare")
                  : QStringLiteral("the STEP header still carries the run's clock and tool version. "
                                   "The digest above differs between two builds of the same part"),
              r.stepStampFlattened ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("PartBuildRecordPath"), QStringLiteral("record"), OrNone(r.recordPath),
              QStringLiteral("where this record landed, as the run that wrote it recorded the path"),
              kInkDim);
}

// The sentences are gathered by PartEstablishedBy, and one may stand for several dimensions, so
// the number of lines need not match the number of figures.
void PartBuildSheet::DrawEstablishedBy(const PartBuildRecord& r) {
  Heading(QStringLiteral("Established by"));
  frame_.DrawList(
      SheetList{QStringLiteral("established"), QStringLiteral("Established"), kInkValue,
                QStringLiteral("the library's own sentence, unchanged. These are what stands in place of "
                               "a clause number, and one line may cover several of the figures above."),
                QStringLiteral("Established"), QStringLiteral("established"), kNone, kInkDim,
                QStringLiteral("no dimension on this record says how it was established, which every "
                               "dimension this library writes carries")},
      PartEstablishedBy(r));
}

// Accounts for members that were read but have no row. Each nested name is given its path, so
// "density" found under measured would read "build.measured.density" and not pass for a top-level
// member.
void PartBuildSheet::DrawUnshown(const PartBuildRecord& r) {
  QStringList names = r.unshown;
  for (const QString& name : r.dimensionUnshown) names << QStringLiteral("dimensions[].%1").arg(name);
  for (const QString& name : r.buildUnshown) names << QStringLiteral("build.%1").arg(name);
  for (const QString& name : r.measuredUnshown) names << QStringLiteral("build.measured.%1").arg(name);
  frame_.DrawUnshown(names);
}
