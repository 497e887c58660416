/*
 * Lays one surface record out as a page of rows, rebuilt from nothing on each Show. The Draw
 * methods run in a fixed order, which is the order the reader sees, and between them they share
 * only the frame and columnWidth_. DrawShapes measures that width from the texts it is about to
 * print, and Columns and CompareRow then use it, so the measuring has to come before either call.
 * Agreement between the kernel's shape and the exported one is judged on the printed texts, not on
 * the numbers behind them.
 */
#include "sheets/CadSurfaceSheet.h"

#include "common/RecordFields.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

using RecordFields::kNone;

}  // namespace

// DrawShapes puts this in place of the %1 at the head of each comparison reason, so a change here
// changes the reason of every compared row. It is a QString built at program start, so another
// file's static initialiser must not count on it being ready.
const QString CadSurfaceSheet::WHY_COMPARE = QStringLiteral(
    "the field is on the left. Then what the kernel made, what the STEP on disk reads back as, and whether "
    "the two "
    "match. The last column is this window's comparison of two record fields, not an engine verdict.");

// No record is drawn here. Until the first Show there are no compared rows, and ColumnWidth
// answers 0.
CadSurfaceSheet::CadSurfaceSheet(QWidget* parent)
    : RecordPage(parent, "CadSurfaceSheetInfo", "surface sheet", QStringLiteral("CadSurface")) {}

CadSurfaceSheet::~CadSurfaceSheet() = default;

// Clear comes before the first row and Finish after the last. A new section belongs between them,
// at the place where it should be read.
void CadSurfaceSheet::Show(const CadSurfaceRecord& record) {
  Clear();
  DrawSurface(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawShapes(record);
  DrawOpenings(record);
  DrawFile(record);
  DrawUnshown(record);
  frame_.Finish();
}

void CadSurfaceSheet::DrawSurface(const CadSurfaceRecord& r) {
  Heading(QStringLiteral("Surface"));
  ReasonedRow(
      QStringLiteral("CadSurfaceName"), QStringLiteral("name"), r.name,
      QStringLiteral("the name the spec gave this surface, which is what the STEP beside it is called"),
      kInkBright);
  ReasonedRow(
      QStringLiteral("CadSurfaceEngine"), QStringLiteral("engine"), r.engine,
      QStringLiteral("the kernel that made it, and which of the three ways it was made. The engine names the "
                     "algorithm here because a loft and a filled face are not the same operation."),
      kInkSoft);
  Row(QStringLiteral("recorded"), OrNone(r.recordedAt), kInkDim);
}

void CadSurfaceSheet::DrawQualifications(const CadSurfaceRecord& r) {
  // The qualifications are worked out from the record on each draw and handed straight to the
  // frame, so this page keeps no copy that could go stale.
  frame_.DrawQualifications(CadSurfaceQualifications(r));
}

void CadSurfaceSheet::DrawEngineSays(const CadSurfaceRecord& r) {
  Heading(QStringLiteral("Method"));
  // The mismatches are handed over before the asked-for list, so what missed is placed above what
  // was asked. Each list carries its own words and reason for being empty, because an empty list
  // means something different in each.
  frame_.DrawList(
      SheetList{QStringLiteral("mismatches"), QStringLiteral("Mismatch"), kInkDim,
                QStringLiteral("Solver message."), QStringLiteral("Mismatches"), QStringLiteral("mismatches"),
                QStringLiteral("No problems"), kInkValue,
                QStringLiteral("everything the spec asked of this surface was measured on the surface "
                               "itself and none of it disagreed")},
      r.mismatches);
  frame_.DrawList(
      SheetList{QStringLiteral("asked for"), QStringLiteral("AskedFor"), kInkValue,
                QStringLiteral("the engine's own sentence, unchanged. It is what the spec asked before the "
                               "kernel ran, and the figures below are what it measured afterwards."),
                QStringLiteral("AskedFor"), QStringLiteral("Requested"), QStringLiteral("nothing"), kInkDim,
                QStringLiteral("the spec's expect block asked nothing, so every figure below is the "
                               "kernel's measurement, not a check")},
      r.askedFor);
}

// Compares the built shape with the exported one. Every text is made once, up front, because the
// column width depends on the widest of them and must be known before the first cell is placed.
void CadSurfaceSheet::DrawShapes(const CadSurfaceRecord& r) {
  const CadSurfaceShape& b = r.built;
  const CadSurfaceShape& e = r.exported;
  // Built and exported texts alternate, so pair n sits at 2n and 2n+1: area is pair 1, at texts[2]
  // and texts[3]. A text inserted in the middle shifts every later index used below. The two kinds
  // come last and are there for the width only, as their row reads the shapes directly.
  const QStringList texts{SurfaceCountsText(b),
                          SurfaceCountsText(e),
                          SurfaceAreaText(b),
                          SurfaceAreaText(e),
                          SurfaceVolumeText(b),
                          SurfaceVolumeText(e),
                          SurfaceKernelVolumeText(b),
                          SurfaceKernelVolumeText(e),
                          SurfaceShellText(b),
                          SurfaceShellText(e),
                          SurfaceSizeText(b),
                          SurfaceSizeText(e),
                          b.kind,
                          e.kind};
  const QFontMetrics metrics = frame_.Body()->fontMetrics();
  // The sample figure is a floor, so a record whose cells are nearly all dashes still gets columns
  // of a readable width.
  int widest = metrics.horizontalAdvance(QStringLiteral("00000 mm3"));
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  // Four letters of padding keep the two value columns apart. If the widest text is 90 pixels and
  // the padding 32, both columns are 122 wide.
  columnWidth_ = widest + metrics.horizontalAdvance(QStringLiteral("nnnn"));

  Heading(QStringLiteral("Shape"));
  Columns(QStringLiteral("the kernel made"), QStringLiteral("the step holds"), QStringLiteral("agreement"));
  // Each sentence passed in must hold a %1. Without it, arg has nothing to replace, Qt logs a
  // warning and the shared explanation is missing from the row.
  const auto why = [](const char* sentence) { return QString::fromUtf8(sentence).arg(WHY_COMPARE); };
  CompareRow(QStringLiteral("CadSurfaceKind"), QStringLiteral("kind"), b.kind, e.kind,
             why("%1 It is what the kernel calls the shape: a Face, a Shell, a Solid or a Compound."));
  CompareRow(QStringLiteral("CadSurfaceCounts"), QStringLiteral("counts"), texts[0], texts[1],
             why("%1 Faces, shells and solids, in the record's own order."));
  CompareRow(QStringLiteral("CadSurfaceArea"), QStringLiteral("area"), texts[2], texts[3],
             why("%1 A surface has an area whether or not it holds anything."));
  CompareRow(QStringLiteral("CadSurfaceVolume"), QStringLiteral("volume"), texts[4], texts[5],
             why("%1 A dash here is null because the shape holds no solid. It is not a volume of zero."));
  CompareRow(
      QStringLiteral("CadSurfaceKernelVolume"), QStringLiteral("kernel answers"), texts[6], texts[7],
      why("%1 What Part.Shape.Volume said, whatever the shape turned out to be. Where the row above is a "
          "dash, this figure bounds nothing."));
  CompareRow(QStringLiteral("CadSurfaceShell"), QStringLiteral("shell"), texts[8], texts[9],
             why("%1 A dash is null because there is no shell, as with a lone face. It is not a shell that "
                 "failed to "
                 "close."));
  // Validity is compared as its yes or no word, like any other printed text. These words are not
  // among the measured texts above, so they have no say in the column width.
  CompareRow(
      QStringLiteral("CadSurfaceValid"), QStringLiteral("valid"), SheetFrame::YesNo(b.valid),
      SheetFrame::YesNo(e.valid),
      why("%1 Part.makeFilledFace returns an invalid zero-area face instead of failing, so the kernel's "
          "isValid is read before anything is kept."));
  CompareRow(QStringLiteral("CadSurfaceSize"), QStringLiteral("bounding box"), texts[10], texts[11],
             why("%1 A dash is a field written as null and not a box of nought by nought by nought."));
}

// Draws the head line of the comparison. The empty name cell has the same 160 as the one in
// CompareRow and the two heads use columnWidth_, which keeps each head above its values. Change
// these widths in both methods together. The last column has no fixed width and takes the rest of
// the line.
void CadSurfaceSheet::Columns(const QString& first, const QString& second, const QString& third) {
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, QString(), false, 160), 0);
  line->addWidget(SheetRows::HeadCell(row, first, columnWidth_, false), 0);
  line->addWidget(SheetRows::HeadCell(row, second, columnWidth_, false), 0);
  line->addWidget(SheetRows::HeadCell(row, third, 0, false), 1);
  frame_.PlaceRow(row, QStringLiteral("  %1    %2    %3").arg(first, second, third));
}

// Compares what the reader sees. If 12.3401 and 12.3404 were both printed as 12.34, the verdict
// would be "same", and the same number printed in two ways would be "differs".
void CadSurfaceSheet::CompareRow(const QString& name, const QString& label, const QString& kernelText,
                                 const QString& stepText, const QString& reason) {
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, label, false, 160), 0);
  for (const QString& text : {kernelText, stepText}) {
    QLabel* cell = SheetRows::TextCell(row, text, text == kNone ? kInkDim : kInkValue, columnWidth_);
    // Lets a figure be selected with the mouse and copied out of the page.
    cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(cell, 0);
  }
  // Two printed texts agree or not; both absent is no agreement to speak of.
  QString verdict;
  // Two dashes must be caught before the equality test, which would otherwise call them "same".
  // One dash beside a figure falls through and reads "differs", which is what a value lost or
  // gained in the export should show.
  if (kernelText == kNone && stepText == kNone)
    verdict = kNone;
  else
    verdict = kernelText == stepText ? QStringLiteral("same") : QStringLiteral("differs");
  QLabel* cell = SheetRows::ValueCell(row, verdict, kInkDim);
  line->addWidget(cell, 1);
  frame_.PlaceRow(row, QStringLiteral("%1  %2    %3    %4").arg(label, kernelText, stepText, verdict));
  // The reason hangs on the verdict cell, not on the two value cells.
  frame_.Mark(cell, name, reason);
}

// The heading follows the built shape alone, while each row below picks its reason from its own
// shape's flags. The two rows can therefore explain themselves differently under one heading.
void CadSurfaceSheet::DrawOpenings(const CadSurfaceRecord& r) {
  Heading(r.built.hasShellClosed ? QStringLiteral("Open Edges")
                                 : QStringLiteral("The boundary of this face"));
  const CadSurfaceShape& b = r.built;
  QString builtWhy;
  // The missing opening is tested first, because the other two sentences describe four figures
  // that are not there in that case. After that, a shape without a shell-closed field is treated
  // as a lone face.
  if (!b.hasOpenings) {
    builtWhy = QStringLiteral(
        "no edge of this shape belongs to one face only, so the record carries no opening; a "
        "dash here is a field written as null");
  } else if (b.hasShellClosed) {
    builtWhy = QStringLiteral(
        "the count of edges on one face only, their total length, their bounding box and a "
        "point on the longest");
  } else {
    builtWhy = QStringLiteral(
        "every edge of a lone face belongs to one face only. These four figures are its "
        "boundary, not a shell that failed to close");
  }
  ReasonedRow(QStringLiteral("CadSurfaceOpenBuilt"), QStringLiteral("the kernel's"), SurfaceOpeningText(b),
              builtWhy, kInkDim);
  // The same three-way choice is made again from the exported shape's flags. Reusing the built
  // shape's answer would give a wrong reason whenever the export changed the shape.
  const CadSurfaceShape& e = r.exported;
  QString exportedWhy;
  if (!e.hasOpenings) {
    exportedWhy = QStringLiteral(
        "no edge of the exported shape belongs to one face only, so the record carries no "
        "opening; a dash here is a field written as null");
  } else if (e.hasShellClosed) {
    exportedWhy = QStringLiteral(
        "the same four figures taken again off the file on disk, which is the shape a later "
        "run will see");
  } else {
    exportedWhy = QStringLiteral(
        "the same four figures read again off the file on disk. For a lone face they are its "
        "boundary");
  }
  ReasonedRow(QStringLiteral("CadSurfaceOpenExported"), QStringLiteral("the STEP's"), SurfaceOpeningText(e),
              exportedWhy, kInkDim);
}

void CadSurfaceSheet::DrawFile(const CadSurfaceRecord& r) {
  Heading(QStringLiteral("The file it wrote"));
  ReasonedRow(
      QStringLiteral("CadSurfaceSpecSha"), QStringLiteral("Definition checksum"), r.specSha256,
      QStringLiteral("the digest of the surface spec. Two runs of one surface with equal digests were asked "
                     "the same question"),
      kInkDim);
  ReasonedRow(
      QStringLiteral("CadSurfaceStep"), QStringLiteral("step"), r.stepPath,
      QStringLiteral("the exported STEP, as the run recorded its path relative to the project root. The "
                     "on-disk column above was measured off this file after it was written."),
      kInkValue);
  ReasonedRow(QStringLiteral("CadSurfaceStepSha"), QStringLiteral("STEP checksum"), r.stepSha256,
              QStringLiteral(
                  "the digest of the STEP as the run recorded it. Nothing here opened that file to check it "
                  "still hashes to this."),
              kInkDim);
  // One flag chooses the word, the reason and the colour. The three tests must stay in step, or
  // the row would explain the opposite of what it prints.
  ReasonedRow(QStringLiteral("CadSurfaceStamp"), QStringLiteral("stamp flattened"),
              SheetFrame::YesNo(r.stepStampFlattened),
              r.stepStampFlattened
                  ? QStringLiteral("the clock and tool version in the STEP header were flattened. "
                                   "Two runs of this surface write the same bytes, so their digests "
                                   "compare")
                  : QStringLiteral("the STEP header still carries the run's clock and tool version. "
                                   "The digest above differs between two runs of the same surface"),
              r.stepStampFlattened ? kInkValue : kInkDim);
}

void CadSurfaceSheet::DrawUnshown(const CadSurfaceRecord& r) {
  // The two lists are joined with the record's own first and the inner ones after, so the frame
  // gets a single list to draw.
  frame_.DrawUnshown(r.unshown + r.innerUnshown);
}
