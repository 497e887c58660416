/*
 * Lays out one sensitivity study as headed rows: what was studied and solved, its limits, the
 * objective and its gradient, a trial step that tests the gradient, and then the field, mesh and
 * files behind them. Show clears the page, calls the Draw methods in reading order and finishes
 * the frame. The record is passed to each of them and not kept. Many values come ready as text
 * from the Sensitivity...Text functions, while this code picks the reason and the ink beside them,
 * so that a figure that is absent or fails its check also looks different.
 */
#include "sheets/SensitivityPage.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QLabel>

namespace {

// Despite the name the unit is the caller's, and the mesh volume passes "mm3". It is read as
// Latin-1, so a unit typed with a character outside ASCII in a UTF-8 source would come out
// garbled.
QString SensitivityMm(double value, const char* unit) {
  return FigureOfRecord(value, QString::fromLatin1(unit), 6, Figures::Zeros::Trim);
}

// Shared by the "before" and "after" rows, which have the same cause when they are empty. The
// other trial rows word their own reason, because each lacks something different.
const QString kSensitivityNoStep = QStringLiteral("no step was taken, so there is no before and after");

}  // namespace

SensitivityPage::SensitivityPage(QWidget* parent)
    : RecordPage(parent, "SensitivityPageInfo", "sensitivity page", QStringLiteral("Sensitivity")) {}

SensitivityPage::~SensitivityPage() = default;

// Clear goes first because the rows are only ever added, and Finish goes last, after the final
// row. The trial is drawn after the objective on purpose of reading: its reasons refer to values
// "above". recordPath is needed by DrawFiles alone, to look for the solid on disk.
void SensitivityPage::Show(const SensitivityRecord& record, const QString& recordPath) {
  Clear();
  DrawStudy(record);
  DrawQualifications(record);
  DrawCannot(record);
  DrawObjective(record);
  DrawTrial(record);
  DrawField(record);
  DrawMesh(record);
  DrawFiles(record, recordPath);
  DrawUnshown(record);
  frame_.Finish();
}

void SensitivityPage::DrawStudy(const SensitivityRecord& r) {
  Heading(QStringLiteral("The study"));
  ReasonedRow(QStringLiteral("SensitivityName"), QStringLiteral("name"), r.name,
              QStringLiteral("the name the spec gave this study, which is what the record beside it is called"),
              kInkBright);
  ReasonedRow(QStringLiteral("SensitivityEngine"), QStringLiteral("engine"), r.engine,
              QStringLiteral("the engine's own line, unchanged: what meshed, what solved, and over how many design "
                             "variables"),
              kInkSoft);
  // A study that stopped is still drawn in full. This row is what tells the reader that the
  // figures below don't rest on two finished solves, so it stands ahead of them all, dimmed, with
  // the reason changed to match.
  ReasonedRow(QStringLiteral("SensitivitySolved"), QStringLiteral("solved"), SheetFrame::YesNo(r.solved),
              r.solved ? QStringLiteral("both solves stood, so every figure below is off an answer CalculiX gave")
                       : QStringLiteral("a solve did not stand, so the figures below are of a study that stopped"),
              r.solved ? kInkValue : kInkDim);
  // The one value in this block passed through OrNone, so that a record without a time shows the
  // "none" mark and not a blank cell.
  Row(QStringLiteral("recorded"), OrNone(r.recordedAt), kInkDim);
}

void SensitivityPage::DrawQualifications(const SensitivityRecord& r) {
  frame_.DrawQualifications(SensitivityQualifications(r));
}

// Shows the engine's own sentences about what the study can't do, each with the same reason. The
// empty... members describe the single row that stands in when the list has no entries, so that a
// silent record reads as unusual and not as a study without limits.
void SensitivityPage::DrawCannot(const SensitivityRecord& r) {
  Heading(QStringLiteral("Limits"));
  SheetList list;
  list.label = QStringLiteral("cannot");
  list.item = QStringLiteral("Cannot");
  list.ink = kInkDim;
  list.reason = SheetRows::kEngineSentenceUnchanged;
  list.emptyName = QStringLiteral("Cannot");
  list.emptyLabel = QStringLiteral("cannot");
  list.emptyValue = RecordFields::kNone;
  list.emptyInk = kInkDim;
  list.emptyReason = QStringLiteral(
      "the record names nothing this study cannot do, which every record this seam writes carries five of");
  frame_.DrawList(list, r.cannot);
}

void SensitivityPage::DrawObjective(const SensitivityRecord& r) {
  Heading(QStringLiteral("The objective"));
  // The text carries value and unit together, since the objective may be a mass or a compliance
  // and the bare number would not tell which. The row after it says where the objective came from,
  // in the engine's words.
  ReasonedRow(QStringLiteral("SensitivityObjective"), QStringLiteral("objective"), SensitivityObjectiveText(r),
              QStringLiteral("what was minimised, its value on the part as it stands, and the unit the record states "
                             "it in. The number without the unit is neither a mass nor a compliance."),
              kInkBright);
  ReasonedRow(QStringLiteral("SensitivityObjectiveFrom"), QStringLiteral("which is"), r.objectiveFrom,
              SheetRows::kEngineSentenceUnchanged, kInkValue);
  // A length only, with no direction in it: two fields with quite different nodes to move can
  // share the same figure. The ends of the field, further down, are what point to places on the
  // part.
  ReasonedRow(QStringLiteral("SensitivityGradient"), QStringLiteral("gradient length"), SensitivityGradientText(r),
              QStringLiteral("how long the gradient vector is, as CalculiX printed it beside the objective. It says "
                             "how steep the field is and nothing about which way any one node should move."),
              kInkValue);
}

// Draws the same comparison rows whether or not a step was taken. Without a trial, each row keeps
// its place and label, and its reason says what is missing. This way two records can be compared
// row by row, and a skipped step can't pass for a page that was cut short.
void SensitivityPage::DrawTrial(const SensitivityRecord& r) {
  Heading(QStringLiteral("The trial step, and what it says about the gradient"));
  const bool trial = r.hasTrial;
  // Three cases in order of preference: a trial is described, a skipped one gives the engine's
  // reason, and a record with neither says so. The last two share a row name, so whoever looks the
  // row up finds it in both cases.
  if (trial) {
    ReasonedRow(QStringLiteral("SensitivityStep"), QStringLiteral("step"),
                QStringLiteral("%1    %2 nodes moved    largest %3")
                    .arg(SensitivityMm(r.trial.stepMm, "mm"), Figures::Whole(r.trial.movedNodes),
                         SensitivityMm(r.trial.largestMoveMm, "mm")),
                QStringLiteral("every design node moved along its outward normal by at most this. A descent step, "
                               "not a design move"),
                kInkValue);
  } else if (!r.trialSkipped.isEmpty()) {
    ReasonedRow(QStringLiteral("SensitivityTrialSkipped"), QStringLiteral("no trial step"), r.trialSkipped,
                SheetRows::kEngineSentenceUnchanged, kInkDim);
  } else {
    ReasonedRow(QStringLiteral("SensitivityTrialSkipped"), QStringLiteral("no trial step"), RecordFields::kNone,
                QStringLiteral("the record carries no trial and no reason for there being none, which is not a "
                               "state this seam writes"),
                kInkDim);
  }
  // Before, after, predicted and measured are dimmed together by the presence of the trial alone.
  // The ratio and the "lowered" row below choose their own ink, because they carry a verdict and
  // not just a figure.
  const QColor& figureInk = trial ? kInkValue : kInkDim;
  ReasonedRow(QStringLiteral("SensitivityBefore"), QStringLiteral("objective before"), SensitivityBeforeText(r),
              trial ? QStringLiteral("the first solve's answer, before any node moved") : kSensitivityNoStep,
              figureInk);
  ReasonedRow(QStringLiteral("SensitivityAfter"), QStringLiteral("objective after"), SensitivityAfterText(r),
              trial ? QStringLiteral("the second solve's answer, off the same deck with the same connectivity and "
                                     "the moved coordinates")
                    : kSensitivityNoStep,
              figureInk);
  // The prediction comes from the first gradient and the movements alone, without the second
  // solve. With two nodes of sensitivity -3 and -1, moved by 0.1 and 0.2, the sum is -0.3 - 0.2 =
  // -0.5.
  ReasonedRow(QStringLiteral("SensitivityPredicted"), QStringLiteral("predicted change"), SensitivityPredictedText(r),
              trial ? QStringLiteral("what the gradient predicted for that move: the sum over design nodes of "
                                     "sensitivity times movement")
                    : QStringLiteral("no step was taken, so the gradient promised nothing about one"),
              figureInk);
  // The measured change needs both solves, which is why it can test the prediction: the two
  // figures share the first solve, but only this one knows the answer after the nodes moved.
  ReasonedRow(QStringLiteral("SensitivityMeasured"), QStringLiteral("measured change"), SensitivityMeasuredText(r),
              trial ? QStringLiteral("what actually happened: the two objective values above, subtracted")
                    : QStringLiteral("no step was taken, so nothing was measured of one"),
              figureInk);
  // The ink is bright only when a trial exists and its agrees flag is set, and the flag is read
  // from the record; no band is applied here. A predicted drop of 2 and a measured drop of 1.9
  // give 0.95, close to one; a measured drop of 1 gives 0.5.
  ReasonedRow(QStringLiteral("SensitivityRatio"), QStringLiteral("measured over predicted"), SensitivityRatioText(r),
              trial ? QStringLiteral("the verdict on the gradient, and the band it is held to. One is a gradient that "
                                     "told the truth about its own step; far from one is a gradient that points the "
                                     "right way and lies about how far.")
                    : QStringLiteral("no step was taken, so there is no ratio to judge the gradient by"),
              trial && r.trial.agrees ? kInkValue : kInkDim);
  // Judged apart from the ratio: a step that promised a drop of 2 and gave a drop of 1 did lower
  // the objective, though it fell short by half. The flag is tested after trial, so that without a
  // step the answer is the "none" mark and not "no".
  ReasonedRow(QStringLiteral("SensitivityLowered"), QStringLiteral("lowered the objective"),
              trial ? SheetFrame::YesNo(r.trial.lowered) : RecordFields::kNone,
              trial ? QStringLiteral("whether the objective went down at all. That differs from whether the ratio "
                                     "above is in its band")
                    : QStringLiteral("no step was taken, so nothing was lowered or raised"),
              trial && r.trial.lowered ? kInkValue : kInkDim);
}

void SensitivityPage::DrawField(const SensitivityRecord& r) {
  Heading(QStringLiteral("The ends of the filtered field"));
  // The two ends are checked for presence one by one, since a record may hold either without the
  // other. The reason changes with the value because a dash could otherwise be taken for a
  // gradient of zero, which would say that moving the node has no effect.
  ReasonedRow(QStringLiteral("SensitivityLowest"), QStringLiteral("lowest"), SensitivityEndText(r.lowest),
              r.lowest.present
                  ? QStringLiteral("the node where the objective moves fastest per millimetre of outward growth, "
                                   "signed: negative is a node where growing the part there lowers the objective")
                  : QStringLiteral("the record wrote no lowest end. The dash is null, not a zero gradient"),
              r.lowest.present ? kInkValue : kInkDim);
  // Same sign convention as the lowest end. If the field has one sign throughout, the highest end
  // can be negative as well, so the sign has to be read from the value and not from the row's
  // label.
  ReasonedRow(QStringLiteral("SensitivityHighest"), QStringLiteral("highest"), SensitivityEndText(r.highest),
              r.highest.present
                  ? QStringLiteral("the other end of the same field, on the same sign convention: positive is a "
                                   "node where growing the part there raises the objective")
                  : QStringLiteral("the record wrote no highest end. The dash is null, not a zero gradient"),
              r.highest.present ? kInkValue : kInkDim);
}

void SensitivityPage::DrawMesh(const SensitivityRecord& r) {
  Heading(QStringLiteral("The mesh, and the design set"));
  ReasonedRow(QStringLiteral("SensitivityMesh"), QStringLiteral("mesh"), SensitivityMeshText(r),
              QStringLiteral("what gmsh drew of the solid. Two machines mesh the same solid with the same gmsh into "
                             "different counts. This is this machine's count."),
              kInkValue);
  // The size asked for, not one measured. Halving it makes a tetrahedral mesh of the same solid
  // roughly eight times as many elements, so it is the figure to look at first when two studies
  // differ widely in their counts.
  ReasonedRow(QStringLiteral("SensitivityMeshSize"), QStringLiteral("element size"), SensitivityMm(r.mesh.sizeMm, "mm"),
              QStringLiteral("the size the spec asked gmsh for, which is what was asked and not what every element "
                             "came out at"),
              kInkValue);
  // A check that needs no second solve: a 10 by 20 by 30 mm box should give 6000 mm3. On a curved
  // solid, flat-sided elements only come near the volume, so a small difference there is expected.
  ReasonedRow(QStringLiteral("SensitivityMeshVolume"), QStringLiteral("meshed volume"),
              SensitivityMm(r.mesh.volumeMm3, "mm3"),
              QStringLiteral("the volume of the tetrahedra, summed. A tetrahedral mesh of a box fills the box, so "
                             "this can be checked against the solid's volume."),
              kInkValue);
  // Both counts are shown because the share matters: nodes held by the restraint or the load can't
  // move, so the trial step and its predicted change speak for the free ones only.
  ReasonedRow(QStringLiteral("SensitivityDesign"), QStringLiteral("design nodes"), SensitivityDesignText(r),
              QStringLiteral("how many of the mesh's surface nodes were free to move, out of how many there are. The "
                             "ones left out are the ones the restraint and the load hold."),
              kInkBright);
  ReasonedRow(QStringLiteral("SensitivityFilter"), QStringLiteral("filter"),
              QStringLiteral("%1    %2").arg(SensitivityMm(r.filterRadiusMm, "mm"), r.filterCard),
              QStringLiteral("the radius the sensitivity field was smoothed over, and CalculiX's own card for the "
                             "method. The trial step moved the filtered field and not the raw one."),
              kInkValue);
  // Both counts are made strings so that one arg call fills both places. Given two integers, arg
  // would take the second as a field width and leave %2 standing in the text.
  ReasonedRow(QStringLiteral("SensitivitySolves"), QStringLiteral("solves"),
              QStringLiteral("%1    %2 design iterations").arg(QString::number(r.solves), QString::number(r.iterations)),
              QStringLiteral("how many times CalculiX was run, and how many design iterations were taken. Nothing "
                             "here iterates: one gradient, one trial step, and no design carried forward."),
              kInkSoft);
}

void SensitivityPage::DrawFiles(const SensitivityRecord& r, const QString& recordPath) {
  Heading(QStringLiteral("The part it studied"));
  // The path is shown as recorded, even if the solid has since moved. The row after it reports on
  // the disk, and gets the record's own path along with the solid's, as the recorded one is
  // relative.
  ReasonedRow(QStringLiteral("SensitivityOf"), QStringLiteral("of"), r.of.path,
              QStringLiteral("the solid this study was run on, as the run recorded its path relative to the project "
                             "root"),
              kInkValue);
  frame_.DrawOnDisk(QStringLiteral("SensitivityOfOnDisk"), recordPath, r.of.path, QStringLiteral("solid"));
  // A recorded digest, shown for comparison by hand. A solid that is found on disk in the row
  // above may have changed since the run, and nothing on this page would show it.
  ReasonedRow(QStringLiteral("SensitivityOfSha"), QStringLiteral("Part checksum"), r.of.sha256,
              QStringLiteral("the digest of that solid as the run recorded it. Nothing here opened the file to check "
                             "it still hashes to this."),
              kInkDim);
  // Covers the question and not the answer: two runs with equal digests had the same spec, but
  // their meshes and so their figures may still differ between machines.
  ReasonedRow(QStringLiteral("SensitivitySpecSha"), QStringLiteral("Definition checksum"), r.specSha256,
              QStringLiteral("the digest of the spec. Two runs of one study with equal digests were asked the same "
                             "question"),
              kInkDim);
}

// Joins the two lists with the top-level names first, in the order the record holds them. A member
// that gains a row on this page should leave these lists, or it would be both drawn and reported
// as not shown.
void SensitivityPage::DrawUnshown(const SensitivityRecord& r) { frame_.DrawUnshown(r.extra + r.extraNested); }
