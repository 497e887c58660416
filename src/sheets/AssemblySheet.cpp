/*
 * Draws one assembly record as rows of label, value and reason, and puts off that work until
 * somebody looks. Show stores a copy and clears drawn_; then Show itself, showEvent or
 * DrawBeforeRead, whichever comes first, runs Draw, which sets the flag again and adds the
 * sections in page order. Parts and joints go through InSteps, which draws one batch and leaves a
 * button for the next. Because those buttons act long after Draw has returned, the row drawers
 * read record_ by index, so record_ has to stay the record the page was drawn from.
 */
#include "sheets/AssemblySheet.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString AssemblyFigure(double value, const char* unit) {
  return FigureOfRecord(value, QLatin1String(unit), 6, Figures::Zeros::Trim);
}

// When has is false the numbers in v are not looked at, so an array of zeros left by a missing
// measurement cannot pass for a real 0, 0, 0.
QString AssemblyTriple(bool has, const std::array<double, 3>& v) {
  if (!has) return RecordFields::kNone;
  return FigureOfRecordJoined3(v[0], v[1], v[2], QStringLiteral(", "), QStringLiteral("mm"), 6,
                               Figures::Zeros::Trim);
}

// Each name the reader listed for one nested part of the record, written with its path.
void GatherAssemblyNames(QStringList& names, const QStringList& listed, const char* pattern) {
  // Appends to names, keeping order and repeats. The pattern holds one %1: "parts[].%1" with a
  // member called note gives "parts[].note".
  for (const QString& name : listed) names << QString::fromLatin1(pattern).arg(name);
}

}  // namespace

// These reasons are static objects set up at run time, and the order of such setup between source
// files is not fixed, so no static initialiser elsewhere should read them.
const QString AssemblySheet::WHY_STEP = QStringLiteral(
    "the STEP this assembly exported, and a digest two runs of one spec do agree on: the export stamp is "
    "flattened for that reason, and the row beside it states it as a fact.");
// The text points to a row above the parts, so it relies on Draw running DrawQualifications before
// DrawParts.
const QString AssemblySheet::WHY_DOCUMENT = QStringLiteral(
    "the FreeCAD document this solve wrote, which is what a person opens to move the assembly by hand. Its "
    "digest is not a digest two runs agree on, and the row above the parts says so.");
// "The row under this one" is the asked row that DrawPart adds straight after. Swapping the two
// calls there would make this reason and the next one point the wrong way.
const QString AssemblySheet::WHY_PART_PLACE = QStringLiteral(
    "where the solver left this part, in the assembly's own frame, beside how it is held there. Where the "
    "spec "
    "asked for it is the row under this one and never this cell: the record keeps the asked and reached "
    "placements in two fields so they never share a cell.");
const QString AssemblySheet::WHY_PART_ASKED = QStringLiteral(
    "where the spec put this part before the solve, how far the solver turned it, and the placed file's "
    "digest. Where it ended is the row above; whether the solver moved it is measured between the two rather "
    "than derived from either.");
const QString AssemblySheet::WHY_JOINT = QStringLiteral(
    "how far apart the two anchor frames ended in the directions this joint pins, in the engine's words. "
    "Then "
    "what the joint leaves free after the solve. An unmet joint is the solver reporting a conflict it could "
    "not resolve, not this window's judgement.");
// Shared by the volume and surface rows, so the wording has to fit both figures.
const QString AssemblySheet::WHY_MEASURED = QStringLiteral(
    "what the kernel measured off the exported assembly. It equals the sum of the parts only if they meet "
    "only at faces. It is one figure about one export and says nothing about a machine.");

AssemblySheet::AssemblySheet(QWidget* parent)
    : RecordPage(parent, "AssemblySheetInfo", "assembly sheet", QStringLiteral("Assembly"),
                 QStringLiteral("Solver message.")) {
  // At this point virtual calls reach this class's overrides, which they would not do from inside
  // the RecordPage constructor.
  Clear();
}

AssemblySheet::~AssemblySheet() = default;

// Clearing has to come first. DropShown sets drawn_ to true, so a Clear placed after the false
// would mark the new record as drawn and leave the page empty. Clearing first also takes the old
// page down before record_ changes, since old "more" buttons would otherwise index into the new
// record.
void AssemblySheet::Show(const AssemblyRecord& record) {
  Clear();
  record_ = record;
  drawn_ = false;
  // A hidden page stops here with drawn_ false and costs only the copy. A visible one gets no
  // further show event to trigger the drawing, so it has to be drawn now.
  if (isVisible()) {
    Draw();
    repaint();
  }
}

void AssemblySheet::showEvent(QShowEvent* event) {
  // Show events also arrive when a minimised window is restored. Without the flag each of them
  // would add all the rows again.
  if (!drawn_) Draw();
  QWidget::showEvent(event);
}

// True means nothing is waiting, not that rows exist. record_ keeps its old content, but neither
// showEvent nor DrawBeforeRead will draw it until Show supplies a record.
void AssemblySheet::DropShown() {
  drawn_ = true;
}

// Lets the text of a page that was never shown be read in full. A later show event then finds
// drawn_ true and adds nothing.
void AssemblySheet::DrawBeforeRead() {
  if (!drawn_) Draw();
}

void AssemblySheet::Draw() {
  // Set before any row is added, so a show event or a read that arrives during the drawing does
  // not start a second one. Draw removes nothing itself and counts on the page having been
  // cleared.
  drawn_ = true;
  DrawAssembly(record_);
  DrawQualifications(record_);
  DrawEngineSays(record_);
  DrawParts(record_);
  DrawJoints(record_);
  DrawReach(record_);
  DrawMeasured(record_);
  DrawUnshown(record_);
  frame_.Finish();
}

void AssemblySheet::DrawAssembly(const AssemblyRecord& record) {
  Heading(QStringLiteral("Assembly"));
  Row(QStringLiteral("name"), record.name, kInkValue);
  Row(QStringLiteral("engine"), record.engine, kInkSoft);
  ReasonedRow(
      QStringLiteral("AssemblySpec"), QStringLiteral("Definition checksum"),
      QStringLiteral("%1   saved %2").arg(record.specSha256, record.recordedAt),
      QStringLiteral("the digest of the spec this was assembled from. It finds the request again after the "
                     "file beside it is edited"),
      kInkDim);
  // The three values go into one arg call, which fills the places in a single pass. With chained
  // calls, a path that contains "%2" would have the digest written into it. The third value is
  // empty unless the record says the stamp was flattened.
  ReasonedRow(QStringLiteral("AssemblyStep"), QStringLiteral("step"),
              QStringLiteral("%1   sha256 %2%3")
                  .arg(record.stepPath, record.stepSha256,
                       record.stepStampFlattened ? QStringLiteral("   export stamp flattened") : QString()),
              WHY_STEP, kInkValue);
  ReasonedRow(QStringLiteral("AssemblyDocument"), QStringLiteral("document"),
              QStringLiteral("%1   sha256 %2").arg(record.documentPath, record.documentSha256), WHY_DOCUMENT,
              kInkValue);
}

void AssemblySheet::DrawQualifications(const AssemblyRecord& record) {
  Heading(QStringLiteral("This window adds"));
  ReasonedRow(
      QStringLiteral("AssemblyEnvelopeIsNot"), QStringLiteral("a reach envelope"), AssemblyEnvelopeIsNot(),
      QStringLiteral("the engine's own clause, unchanged: @kesk/verify writes it once; every reach row "
                     "reader sets it in its own frame instead of repeating it"),
      kInkSoft);
  frame_.DrawQualificationRows(AssemblyQualifications(record));
}

void AssemblySheet::DrawEngineSays(const AssemblyRecord& record) {
  Heading(QStringLiteral("Method"));
  // The empty fields supply the row shown when the list has no entries. No mismatches is a good
  // result and gets the normal ink, while an empty request below is a mere absence and is dimmed.
  SheetList mismatches;
  mismatches.label = QStringLiteral("mismatches");
  mismatches.item = QStringLiteral("Mismatch");
  mismatches.ink = kInkDim;
  mismatches.reason = QStringLiteral("Solver message.");
  mismatches.emptyName = QStringLiteral("Mismatches");
  mismatches.emptyLabel = QStringLiteral("mismatches");
  mismatches.emptyValue = QStringLiteral("No problems");
  mismatches.emptyInk = kInkValue;
  // Keeps "No problems" from being read as more than it is: it covers only the joints, figures and
  // sweeps that were asked for.
  mismatches.emptyReason = QStringLiteral(
      "every named joint was met, every asked figure was measured, and every asked sweep was clear; it is "
      "not a "
      "claim that the machine works");
  frame_.DrawList(mismatches, record.mismatches);

  SheetList asked;
  asked.label = QStringLiteral("asked for");
  asked.item = QStringLiteral("AskedFor");
  asked.ink = kInkValue;
  asked.reason = SheetRows::kEngineSentenceUnchanged;
  asked.emptyName = QStringLiteral("AskedFor");
  asked.emptyLabel = QStringLiteral("Requested");
  asked.emptyValue = QStringLiteral("nothing");
  asked.emptyInk = kInkDim;
  asked.emptyReason = QStringLiteral(
      "the spec stated no expected figure and asked for no sweep, so there was nothing to hold this assembly "
      "to");
  frame_.DrawList(asked, record.askedFor);
}

// Takes an index and reads record_, because a "more" button may call it long after the reference
// given to DrawParts has gone. The index must be below the number of parts.
void AssemblySheet::DrawPart(int index) {
  const AssemblyPart& part = record_.parts.at(index);
  // Dim only a part that nothing holds: neither grounded nor connected, and named by
  // no joint or by a joint that places rather than couples it.
  const bool held = part.grounded || part.connected || AssemblyReachStateOf(record_, part.name) == 0;
  ReasonedRow(QStringLiteral("AssemblyPart_%1").arg(part.name), part.name,
              AssemblyPartValueText(record_, part), WHY_PART_PLACE, held ? kInkValue : kInkDim);
  // The empty label makes this read as a continuation of the row above. It is dim whatever held
  // says, so the place reached stands out from the place asked for.
  ReasonedRow(QStringLiteral("AssemblyPartAsked_%1").arg(part.name), QString(), AssemblyPartAskedText(part),
              WHY_PART_ASKED, kInkDim);
}

void AssemblySheet::DrawParts(const AssemblyRecord& record) {
  Heading(QStringLiteral("Parts"));
  // An empty list still gets a row, so the reader can tell a record without parts from a page that
  // failed to load them.
  if (record.parts.isEmpty()) {
    ReasonedRow(
        QStringLiteral("AssemblyParts"), QStringLiteral("parts"), QStringLiteral("none"),
        QStringLiteral("this record places no part, which is a fact of the record and not a reader that "
                       "found nothing"),
        kInkDim);
    return;
  }
  // The count comes from the parameter but DrawPart reads record_. They agree because Draw passes
  // record_ itself; another record here could send the index past the end.
  InSteps(0, int(record.parts.size()), QStringLiteral("parts"), QStringLiteral("AssemblyPartsMore"),
          [this](int i) { DrawPart(i); });
}

void AssemblySheet::DrawJoint(int index) {
  const AssemblyJoint& joint = record_.joints.at(index);
  // Chosen once for both rows, so the faces of an unmet joint are dimmed along with it.
  const QColor& colour = joint.satisfied ? kInkValue : kInkDim;
  ReasonedRow(QStringLiteral("AssemblyJoint_%1").arg(joint.id),
              QStringLiteral("%1 %2").arg(joint.kind, joint.id), AssemblyJointValueText(joint), WHY_JOINT,
              colour);
  if (joint.hasFaces) {
    ReasonedRow(
        QStringLiteral("AssemblyJointFaces_%1").arg(joint.id), QStringLiteral("faces %1").arg(joint.id),
        AssemblyJointFacesText(joint),
        QStringLiteral("the face each end asked for and the face the kernel took. Then the angle between "
                       "their outward normals, and the asked gap or angle beside the measured one"),
        colour);
  }
}

void AssemblySheet::DrawJoints(const AssemblyRecord& record) {
  Heading(QStringLiteral("Joints"));
  if (record.joints.isEmpty()) {
    ReasonedRow(QStringLiteral("AssemblyJoints"), QStringLiteral("joints"), QStringLiteral("none"),
                QStringLiteral("this record holds no joint, so nothing here places one part against another"),
                kInkDim);
    return;
  }
  InSteps(0, int(record.joints.size()), QStringLiteral("joints"), QStringLiteral("AssemblyJointsMore"),
          [this](int i) { DrawJoint(i); });
}

void AssemblySheet::DrawReach(const AssemblyRecord& record) {
  // A record without reach gets no heading at all, unlike parts and joints, which say "none".
  if (!record.hasReach) return;
  Heading(QStringLiteral("Reach"));
  for (const AssemblyReach& entry : record.reach) {
    // The reason follows the outcome: a clear sweep has to explain why its blocker cell says N/A,
    // a blocked one what the volumes beside the blockers mean. Both end with the engine's clause
    // on what an envelope is not.
    const QString reason =
        entry.clear ? QStringLiteral(
                          "the sweep ran and no other placed solid met the envelope, so the blocker cell is "
                          "N/A, not a dash: a dash on this page is a figure nobody took. %1.")
                          .arg(AssemblyEnvelopeIsNot())
                    : QStringLiteral(
                          "the volume beside each blocker is how much of the envelope that solid took. The "
                          "kernel measured it as a boolean; this window computes nothing. %1.")
                          .arg(AssemblyEnvelopeIsNot());
    ReasonedRow(QStringLiteral("AssemblyReach_%1").arg(entry.part),
                QStringLiteral("%1 at %2").arg(entry.fastener, entry.part), AssemblyReachValueText(entry),
                reason, entry.clear ? kInkValue : kInkDim);
  }
}

void AssemblySheet::DrawMeasured(const AssemblyRecord& record) {
  Heading(QStringLiteral("Measured"));
  Row(QStringLiteral("kernel"), record.measuredEngine, kInkSoft);
  ReasonedRow(
      QStringLiteral("AssemblySolids"), QStringLiteral("solids"),
      QStringLiteral("%1   %2").arg(QString::number(record.solids),
                                    record.closed ? QStringLiteral("closed") : QStringLiteral("not closed")),
      QStringLiteral("solids that meet only at faces stay separate in the export. This count is what the "
                     "kernel found, not what the spec placed"),
      record.closed ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("AssemblyVolume"), QStringLiteral("volume"),
              AssemblyFigure(record.volumeMm3, "mm3"), WHY_MEASURED, kInkValue);
  ReasonedRow(QStringLiteral("AssemblyArea"), QStringLiteral("surface"),
              AssemblyFigure(record.areaMm2, "mm2"), WHY_MEASURED, kInkValue);
  // The flag picks the value, the reason and the ink together here and in the centre row. Changing
  // only one of them could set a dash beside a text that describes a measured box.
  ReasonedRow(QStringLiteral("AssemblySize"), QStringLiteral("Bounding Box"),
              AssemblyTriple(record.hasSize, record.sizeMm),
              record.hasSize
                  ? QStringLiteral("the box the whole export fits in, along the assembly's own axes")
                  : QStringLiteral("the kernel put no box round this shape, so the record states null; a "
                                   "dash here is a measurement that was not taken and not a box of no "
                                   "size"),
              record.hasSize ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("AssemblyCentre"), QStringLiteral("Centre of Mass"),
              AssemblyTriple(record.hasCentre, record.centreOfMassMm),
              record.hasCentre
                  ? QStringLiteral("the export's centre of mass at one density throughout. A machine "
                                   "of mixed materials has a different one")
                  : QStringLiteral("the kernel answered null for this shape. The dash is a measurement "
                                   "not taken, not the origin"),
              record.hasCentre ? kInkValue : kInkDim);
}

void AssemblySheet::DrawUnshown(const AssemblyRecord& record) {
  // Works on a copy, so the record keeps its own list. Top-level names stay bare and the six
  // nested lists get their path, so a member called note under a blocker shows as
  // "reach[].blockedBy[].note".
  QStringList names = record.unshown;
  GatherAssemblyNames(names, record.partUnshown, "parts[].%1");
  GatherAssemblyNames(names, record.jointUnshown, "joints[].%1");
  GatherAssemblyNames(names, record.reachUnshown, "reach[].%1");
  GatherAssemblyNames(names, record.envelopeUnshown, "reach[].envelope.%1");
  GatherAssemblyNames(names, record.blockerUnshown, "reach[].blockedBy[].%1");
  GatherAssemblyNames(names, record.measuredUnshown, "measured.%1");
  frame_.DrawUnshown(names);
}

// Draws entries start to end - 1 and, if some remain, a button that continues from end. With 250
// parts and kStep 100, the first call draws 0 to 99 and offers "Show 100 more of the 150 parts not
// listed"; the next draws 100 to 199 and offers 50 of 50; the third draws 200 to 249 and adds no
// button. Exactly 100 entries need no button either.
void AssemblySheet::InSteps(int start, int count, const QString& noun, const QString& buttonName,
                            const std::function<void(int)>& drawOne) {
  const int end = std::min(count, start + kStep);
  for (int i = start; i < end; ++i) drawOne(i);
  if (count <= start + kStep) return;

  QWidget* body = frame_.Body();
  QVBoxLayout* holder = frame_.Rows();
  auto* more = new QPushButton(
      QStringLiteral("Show %1 more of the %2 %3 not listed")
          .arg(QString::number(std::min(count - end, kStep)), QString::number(count - end), noun),
      body);
  more->setObjectName(buttonName);
  HandId(more, QStringLiteral("assembly-sheet.more-%1").arg(noun));
  Explain::For(more, frame_.Info(),
               QStringLiteral("drawn %1 at a time so the page opens at once; every one is in the record")
                   .arg(QString::number(kStep)));
  holder->addWidget(more, 0, Qt::AlignLeft);
  // The noun, the name and drawOne are captured by value, since the references passed in are long
  // gone by the time of the click. Using this as context ends the connection when the sheet is
  // destroyed.
  QObject::connect(more, &QPushButton::clicked, this,
                   [this, more, holder, end, count, noun, buttonName, drawOne] {
                     auto* container = new QWidget(frame_.Body());
                     auto* inner = new QVBoxLayout(container);
                     inner->setContentsMargins(0, 0, 0, 0);
                     inner->setSpacing(holder->spacing());
                     // The position must be looked up while the button is still in the layout.
                     // After removeWidget, indexOf would return -1 and insertWidget would append,
                     // putting the next parts below the joints and the measurements.
                     holder->insertWidget(holder->indexOf(more), container);
                     holder->removeWidget(more);
                     // Off the page at once, so its name is free for the next button; deleted once its
                     // own click is over.
                     more->hide();
                     more->setParent(nullptr);
                     more->deleteLater();
                     // Sends new rows into the container and keeps the layout used before. The
                     // call after InSteps hands that layout back; without it, whatever the frame
                     // draws next would land inside this batch.
                     QVBoxLayout* rows = frame_.DrawInto(inner);
                     InSteps(end, count, noun, buttonName, drawOne);
                     frame_.DrawInto(rows);
                   });
}
