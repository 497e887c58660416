/*
 * Fills the page for one section record: the cut, what was measured of it, its loops, the solid it
 * came from and the files. Show empties the page, runs the steps in reading order and finishes the
 * frame, handing the record to each step in turn. The path of the record goes along only to the
 * files step, which needs it for the drawing on disk. Where a value can be absent, its flag in the
 * record picks the ink, and often the text or reason too, so a null is not shown as a zero. The
 * steps share no stored values, but their sentences point at one another as "above" and "below",
 * which ties them to this order.
 */
#include "sheets/CadSectionPage.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QLabel>

namespace {

using RecordFields::kNone;
// Shortens the calls that format a figure directly on this page. The texts from the Section
// helpers do not go through it.
constexpr Figures::Zeros kTrim = Figures::Zeros::Trim;

}  // namespace

// Draws no rows; the page gets its content from Show.
CadSectionPage::CadSectionPage(QWidget* parent)
    : RecordPage(parent, "CadSectionPageInfo", "section page", QStringLiteral("CadSection")) {}

CadSectionPage::~CadSectionPage() = default;

// Clear comes first so that a second record replaces the first, and Finish comes last, once the
// rows are in place. The steps between follow the order their reasons assume.
void CadSectionPage::Show(const CadSectionRecord& record, const QString& recordPath) {
  Clear();
  DrawCut(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawMeasured(record);
  DrawLoops(record);
  DrawSolid(record);
  DrawFiles(record, recordPath);
  DrawUnshown(record);
  frame_.Finish();
}

void CadSectionPage::DrawCut(const CadSectionRecord& r) {
  Heading(QStringLiteral("The cut"));
  ReasonedRow(QStringLiteral("CadSectionName"), QStringLiteral("name"), r.name,
              QStringLiteral("the name the cut was given, which is what the drawing beside it is called"),
              kInkBright);
  // The reason describes the resolved unit normal, so the direction shown can differ in length
  // from the one entered: 0, 0, 5 as typed has the unit normal 0, 0, 1.
  ReasonedRow(
      QStringLiteral("CadSectionPlane"), QStringLiteral("plane"), SectionPlaneText(r),
      QStringLiteral("the plane as it was used: a point it passes through and the direction it faces. The "
                     "normal is the unit vector the seam resolved, not the one that was typed."),
      kInkValue);
  // Speaks of "that normal", meaning the one in the plane row, so the two rows have to stay
  // together. With a box running from 0 to 20 along the normal, an offset of 8 is a cut inside the
  // part.
  ReasonedRow(
      QStringLiteral("CadSectionReach"), QStringLiteral("sits at"), SectionReachText(r),
      QStringLiteral("the plane's offset along that normal, and where the solid's box starts and ends on it. "
                     "A cut inside the part reads as inside it here."),
      kInkValue);
  Row(QStringLiteral("engine"), r.engine, kInkSoft);
  Row(QStringLiteral("recorded"), OrNone(r.recordedAt), kInkDim);
}

// The sentences are worked out from the record by CadSectionQualifications; this step only hands
// them to the frame.
void CadSectionPage::DrawQualifications(const CadSectionRecord& r) {
  frame_.DrawQualifications(CadSectionQualifications(r));
}

// The two lists treat emptiness differently. No asks is an absence and gets a dim dash, while no
// mismatches is an outcome and gets "No problems" in the value ink.
void CadSectionPage::DrawEngineSays(const CadSectionRecord& r) {
  Heading(QStringLiteral("Method"));
  frame_.DrawList(
      SheetList{QStringLiteral("asked for"), QStringLiteral("Asked"), kInkValue,
                SheetRows::kEngineSentenceUnchanged, QStringLiteral("Asked"), QStringLiteral("Requested"),
                kNone, kInkDim,
                QStringLiteral(
                    "the cut had no expect block, so the figures below were held against nothing; a dash "
                    "is an empty list and not an ask this window failed to read")},
      r.askedFor);
  frame_.DrawList(SheetList{QStringLiteral("mismatches"), QStringLiteral("Mismatch"), kInkDim,
                            SheetRows::kEngineSentenceUnchanged, QStringLiteral("Mismatches"),
                            QStringLiteral("mismatches"), QStringLiteral("No problems"), kInkValue,
                            QStringLiteral("the cut the kernel took holds what the spec asked of it")},
                  r.mismatches);
}

// Area, extents and centroid each follow their own flag, because an open outline can have a length
// and extents and still bound no area. The perimeter has no flag and is drawn as a plain figure.
void CadSectionPage::DrawMeasured(const CadSectionRecord& r) {
  Heading(QStringLiteral("Section Measurements"));
  // The flag is tested twice, once for the reason and once for the ink. Both have to use the same
  // one, or a dash could come with the explanation of a measured area.
  ReasonedRow(
      QStringLiteral("CadSectionArea"), QStringLiteral("area"), SectionAreaText(r),
      r.hasArea ? QStringLiteral("the area of the face made from the closed wires, from the exact geometry, "
                                 "not the drawing's points")
                : QStringLiteral("the field is written as null because an open outline bounds no area, and "
                                 "this seam does not invent one; a nought would be a cut of no material"),
      r.hasArea ? kInkBright : kInkDim);
  // Sends the reader to the lengths in the table below, so DrawLoops has to stay after this step.
  ReasonedRow(QStringLiteral("CadSectionPerimeter"), QStringLiteral("perimeter"), SectionPerimeterText(r),
              QStringLiteral(
                  "how far round the cut goes, taken off the exact geometry. Every loop's own length is in "
                  "the table below and they add to this."),
              kInkBright);
  // Lets the reader check the perimeter against its parts: loops of 40 mm and 12.5 mm add to 52.5
  // mm, which should be the figure in the row above.
  ReasonedRow(QStringLiteral("CadSectionLoopSum"), QStringLiteral("which is"), SectionLoopSumText(r),
              QStringLiteral(
                  "the loops' own lengths, added. It is this window's arithmetic on loops[].lengthMm and it "
                  "lands on the perimeter above."),
              kInkValue);
  ReasonedRow(QStringLiteral("CadSectionExtents"), QStringLiteral("extents"), SectionExtentsText(r),
              r.hasExtents
                  ? QStringLiteral("how far the cut reaches in the cutting plane's own two directions")
                  : QStringLiteral("the record states no extents. A dash is null, not a cut of zero size"),
              r.hasExtents ? kInkValue : kInkDim);
  // Uses hasCentroid and not hasArea, so the row follows what the record says of the centroid
  // itself and infers nothing from the area.
  ReasonedRow(QStringLiteral("CadSectionCentroid"), QStringLiteral("centre of the cut"),
              SectionCentroidText(r),
              r.hasCentroid
                  ? QStringLiteral("where the middle of the cut face landed, in the model's own coordinates "
                                   "rather than in the drawing's")
                  : QStringLiteral("the record states no centroid, which is what it writes where there is "
                                   "no closed face to take one of"),
              r.hasCentroid ? kInkValue : kInkDim);
}

void CadSectionPage::DrawLoops(const CadSectionRecord& r) {
  Heading(QStringLiteral("The loops, and how the drawing was made"));
  // There is no return here, since the rows after the loops still apply to a cut without any. The
  // loop below then runs zero times.
  if (r.loops.isEmpty()) {
    ReasonedRow(
        QStringLiteral("CadSectionLoops"), QStringLiteral("loops"), kNone,
        QStringLiteral("the plane met the solid and no wire came of it, so there is nothing to draw; a dash "
                       "is an empty list and not a loop of nought length"),
        kInkDim);
  }
  // Counts from 0 in the list and from 1 on the page: the first entry gets the name
  // CadSectionLoop1 and the label "loop 1". The names follow position, so a loop's name changes if
  // the record lists the loops in another order.
  for (int i = 0; i < r.loops.size(); ++i) {
    ReasonedRow(
        QStringLiteral("CadSectionLoop%1").arg(i + 1), QStringLiteral("loop %1").arg(i + 1),
        SectionLoopText(r.loops[i]),
        QStringLiteral("whether this loop closed, its exact length, and how many points draw it in the SVG. "
                       "The last is about the picture only."),
        r.loops[i].closed ? kInkValue : kInkDim);
  }
  // Comes after the measurements because its reason says the figures above were read before the
  // outline was turned into points.
  ReasonedRow(QStringLiteral("CadSectionDeflection"), QStringLiteral("drawn to"),
              FigureOfRecord(r.outlineDeflectionMm, QStringLiteral("mm"), 6, kTrim),
              QStringLiteral(
                  "how far the drawn outline is allowed to sit from the true curve. An SVG has no B-spline, "
                  "so the picture is the wires discretised at this; the figures above were read before "
                  "that."),
              kInkSoft);
  // The inks are the other way round from the flags elsewhere on this page: yes is the dim case
  // here, because it means the outline is a face of the solid and not a cut through material.
  ReasonedRow(QStringLiteral("CadSectionOnBoundary"), QStringLiteral("on a face"),
              SheetFrame::YesNo(r.onTheBoundary),
              r.onTheBoundary
                  ? QStringLiteral("the plane lies on a face of the solid, so the outline is that face, not "
                                   "a cut through material. The seam records it because the two are "
                                   "indistinguishable in the picture.")
                  : QStringLiteral("the plane cuts through material rather than lying on a face, so the "
                                   "outline is of a cut"),
              r.onTheBoundary ? kInkDim : kInkValue);
}

// These rows are about the whole solid, not the cut. The reasons repeat that, because both parts
// of the page have an area and a centre that could be mixed up.
void CadSectionPage::DrawSolid(const CadSectionRecord& r) {
  Heading(QStringLiteral("The solid it cut"));
  // A separate member from the engine shown under "The cut", so the two rows can differ and
  // neither stands in for the other.
  Row(QStringLiteral("engine"), r.measuredEngine, kInkSoft);
  ReasonedRow(QStringLiteral("CadSectionSolids"), QStringLiteral("solids"), QString::number(r.solids),
              QStringLiteral("how many separate solids the kernel found in the file it cut"), kInkValue);
  // A shell that is not closed does not hide the volume. The reason qualifies the figure instead,
  // and the next row follows its own flag.
  ReasonedRow(
      QStringLiteral("CadSectionClosed"), QStringLiteral("closed"), SheetFrame::YesNo(r.closed),
      r.closed ? QStringLiteral("the shell has no hole in it, so a volume can be taken off it")
               : QStringLiteral("the shell has a hole in it, so the volume below is of a solid that is not "
                                "watertight"),
      r.closed ? kInkValue : kInkDim);
  // The flag is tested before the number is formatted, so a missing volume becomes a dash and
  // whatever the number field holds is never shown.
  ReasonedRow(
      QStringLiteral("CadSectionVolume"), QStringLiteral("volume"),
      r.hasVolume ? FigureOfRecord(r.volumeMm3, QStringLiteral("mm3"), 6, kTrim) : kNone,
      r.hasVolume
          ? QStringLiteral("what the kernel measured of the whole solid the cut was taken from, not of "
                           "the cut")
          : QStringLiteral("the shape holds no solid, so the record carries no volume for it; a dash "
                           "is a field written as null and not a part of no volume"),
      r.hasVolume ? kInkValue : kInkDim);
  // The whole solid's area and centre of mass, as the build sheet shows them, so that
  // every member the reader counts as drawn has its row.
  ReasonedRow(
      QStringLiteral("CadSectionSolidArea"), QStringLiteral("surface area"),
      FigureOfRecord(r.measuredAreaMm2, QStringLiteral("mm2"), 6, kTrim),
      QStringLiteral("read back off the exported STEP by the kernel, the same run that took the volume"),
      kInkValue);
  // Without the test, a centre that was never written could appear as a point at the origin, which
  // is a valid place for a centre of mass.
  ReasonedRow(
      QStringLiteral("CadSectionSolidCentre"), QStringLiteral("Centre of Mass"),
      r.hasCentre ? FigureJoined3(r.centreOfMassMm[0], r.centreOfMassMm[1], r.centreOfMassMm[2],
                                  QStringLiteral(", "), QStringLiteral("mm"), 6, kTrim)
                  : kNone,
      r.hasCentre
          ? QStringLiteral("where the kernel puts the exported solid's centre. This seam builds one "
                           "material at one density, so the geometric centre is also the centre of "
                           "mass.")
          : QStringLiteral("the kernel wrote no centre of mass, so the record carries none; a dash is "
                           "a field written as null and not a centre at the origin"),
      r.hasCentre ? kInkValue : kInkDim);
  // The sizes are joined with " by ", so 40, 20 and 5 read as 40 by 20 by 5 mm. The reason is the
  // same with or without a size; only the text and the ink follow the flag.
  ReasonedRow(QStringLiteral("CadSectionBox"), QStringLiteral("Bounding Box"),
              r.hasSize ? FigureJoined3(r.sizeMm[0], r.sizeMm[1], r.sizeMm[2], QStringLiteral(" by "),
                                        QStringLiteral("mm"), 6, kTrim)
                        : kNone,
              QStringLiteral(
                  "the box the whole solid sits in. The reach above is this box measured along the cutting "
                  "plane's own normal."),
              r.hasSize ? kInkValue : kInkDim);
}

// Most rows repeat what the run recorded, and their reasons are worded as recorded facts. The row
// on the drawing's presence is the exception and is left to the frame.
void CadSectionPage::DrawFiles(const CadSectionRecord& r, const QString& recordPath) {
  Heading(QStringLiteral("The files"));
  ReasonedRow(QStringLiteral("CadSectionOf"), QStringLiteral("of"), r.ofPath,
              QStringLiteral(
                  "the solid this cut was taken from, as the run recorded its path relative to the project "
                  "root"),
              kInkValue);
  // Dim ink marks the digests as reference material beside the paths, which use the value ink.
  ReasonedRow(
      QStringLiteral("CadSectionOfSha"), QStringLiteral("Part checksum"), r.ofSha256,
      QStringLiteral("the digest of that solid as the run recorded it. Nothing here opened the file to check "
                     "it still hashes to this."),
      kInkDim);
  ReasonedRow(
      QStringLiteral("CadSectionSvg"), QStringLiteral("drawing"), r.svgPath,
      QStringLiteral("the outline the seam drew, as the run recorded its path. It is the picture and not the "
                     "source of any figure above."),
      kInkValue);
  // The one use of recordPath. The drawing's path is stored as the run wrote it, so the frame is
  // given the record's own location along with it.
  frame_.DrawOnDisk(QStringLiteral("CadSectionSvgOnDisk"), recordPath, r.svgPath, QStringLiteral("drawing"));
  ReasonedRow(QStringLiteral("CadSectionSvgSha"), QStringLiteral("drawing sha256"), r.svgSha256,
              QStringLiteral("the digest of that drawing as the run recorded it"), kInkDim);
  ReasonedRow(
      QStringLiteral("CadSectionSpecSha"), QStringLiteral("Definition checksum"), r.specSha256,
      QStringLiteral("the digest of what was asked. Two runs of one cut with equal digests were asked the "
                     "same question"),
      kInkDim);
  QStringList relations;
  // Flattens each relation to "from kind to", in the order the record lists them. The kind is
  // copied without a lookup, so a new word needs no change here and shows up as written.
  for (const RecordRelation& relation : r.relations)
    relations << QStringLiteral("%1 %2 %3").arg(relation.from, relation.kind, relation.to);
  // With no relations the list falls back to a dim dash, and its reason says that a record of this
  // sort normally carries two.
  frame_.DrawList(
      SheetList{QStringLiteral("stands on"), QStringLiteral("Relation"), kInkValue,
                QStringLiteral("one relation the record states, in the engine's own words for the kind. A "
                               "word this window has no case for arrives on the page as itself."),
                QStringLiteral("Relations"), QStringLiteral("stands on"), kNone, kInkDim,
                QStringLiteral("the record states nothing this drawing stands on, which every record this "
                               "seam writes carries two of")},
      relations);
}

// The reader of the record decides what counts as undrawn, so a member it counts as drawn needs a
// row on this page. Removing such a row would leave the member out of both places.
void CadSectionPage::DrawUnshown(const CadSectionRecord& r) {
  frame_.DrawUnshown(r.unshown + r.innerUnshown);
}
