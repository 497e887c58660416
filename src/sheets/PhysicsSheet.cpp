/*
 * Turns the record of one physics run, with the motion track saved beside it when there is one,
 * into a page of rows that each hold a name, a value and mostly a reason. Show clears the page,
 * keeps the track and draws the sections in a fixed order; SayRefused puts a single refusal row
 * there instead. The sections add rows through Heading, Row and ReasonedRow, which share page_ for
 * the widgets and lines_ for the text that WhatItSays returns. A missing member is drawn as a dim
 * dash with its own reason, so it cannot be taken for a measured zero. Picking the poses row, by
 * mouse or key, comes back through eventFilter and is passed on as the PosesPicked signal.
 */
#include "sheets/PhysicsSheet.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using RecordFields::kNone;

const QColor kPhysicsValue{0xc0, 0xc0, 0xc0};  // a figure the record carries
const QColor kPhysicsNames{0xc8, 0xc8, 0xc8};  // the engine, rows that list names
const QColor kPhysicsDim{0x8a, 0x8f, 0x98};    // missing, stated absent, fell over, did not repeat
const QColor kPhysicsRed{0xef, 0x35, 0x35};    // a named track this window could not read

// For numbers that are not converted to the person's units: degrees, milliseconds, the seed and
// the parts of a direction. Quantities with a convertible unit go through PhysicsFigure instead.
QString PhysicsAt(double value, int places) {
  return SheetRows::Trimmed(value, places);
}

// A figure of the record in the person's unit system, to the sheet's places.
QString PhysicsFigure(double value, const QString& unit, int places) {
  return FigureAt(value, unit, places, Figures::Zeros::Trim);
}

// The reason given where the cell already holds a full sentence from elsewhere: a refusal, or one
// of the run's mismatches.
const QString kPhysicsSolverMessage = QStringLiteral("Solver message.");

}  // namespace

// Used for both outcomes of the repeats row, since it explains how the check was made and not how
// it came out.
const QString PhysicsSheet::WHY_REPEATS = QStringLiteral(
    "the engine was stepped twice from this seed and the two final states were compared. Reproducibility is "
    "measured here, not promised, and a run that did not repeat says so in the engine's own mismatch.");
// Shared by the air row and the viscosity row, the latter even when its value is a dash.
const QString PhysicsSheet::WHY_AIR = QStringLiteral(
    "the fluid the run happened in, stated once above the figures that depend on it, so it cannot disagree "
    "with "
    "itself");
// Replaces WHY_AIR when the record has no air, where a density of zero would look like a figure
// someone had stated.
const QString PhysicsSheet::WHY_AIR_NONE = QStringLiteral(
    "MuJoCo defaults its option density to zero, so a run that says nothing about the air happens in a "
    "vacuum. "
    "record:20-35 gives a vacuum no density member. This row prints none, not 0 kg/m³, because there is no "
    "member "
    "to read.");
// Goes with the row that prints the size of the change without its sign and puts the direction
// into a word.
const QString PhysicsSheet::WHY_DROP = QStringLiteral(
    "the base's own height at the end against its height at the start. A machine that climbed carries a "
    "negative "
    "drop, and this row says higher rather than printing a double negative.");
// Also serves as the opening of the longer reason given when a joint states no unit, so it has to
// read well with another sentence after it.
const QString PhysicsSheet::WHY_DRIVE = QStringLiteral(
    "what a driven joint was told to do beside what it did, never a verdict: whether stopping short is a "
    "failure "
    "depends on what the machine is for. Reached says not read back, not zero, when the joint could not be "
    "read. A "
    "zero would read as no motion.");
// Given for every thruster, including one whose direction is missing from the record.
const QString PhysicsSheet::WHY_THRUST = QStringLiteral(
    "the force read back from the loaded model, not the spec's ask. Its direction is in the part's "
    "build-time "
    "frame, which the force turns with");

// "1 run", "0 runs".
QString PhysicsSheet::Plural(int n, const QString& one, const QString& many) {
  return Count(n, one, many);
}

// Joins the three components with no unit, because a direction is not a quantity to convert.
QString PhysicsSheet::Vec(const std::array<double, 3>& v) {
  return QStringLiteral("%1, %2, %3").arg(PhysicsAt(v[0], 6), PhysicsAt(v[1], 6), PhysicsAt(v[2], 6));
}

// The page has to be built before Clear runs, since Clear works on the rows and the info line that
// BuildPage returns.
PhysicsSheet::PhysicsSheet(QWidget* parent) : QWidget(parent) {
  page_ = SheetRows::BuildPage(this, "PhysicsSheetInfo");
  Clear();
}

PhysicsSheet::~PhysicsSheet() = default;

// ---- the frame ----

QLabel* PhysicsSheet::Heading(const QString& text) {
  // Headings go into lines_ along with the rows, so the text from WhatItSays keeps the same
  // sections as the page.
  return SheetRows::Heading(page_.rows, page_.body, lines_, text, true);
}

// Returns the value's label so that a caller can attach more to it. ReasonedRow marks it with a
// reason, and DrawPoses also makes it clickable.
QLabel* PhysicsSheet::Row(const QString& name, const QString& value, const QColor& colour) {
  return SheetRows::TwoCellRow(page_.body, page_.rows, lines_, name, value, colour, false);
}

// Takes two names because they do different work: rowName identifies the row, while name is what
// the reader sees. In a list, the visible name is empty from the second row on, so only rowName
// tells those rows apart.
void PhysicsSheet::ReasonedRow(const QString& rowName, const QString& name, const QString& value,
                               const QString& reason, const QColor& colour) {
  SheetRows::MarkReasoned(Row(name, value, colour), page_.info, rowName, reason);
}

// Text and widgets are emptied together; if one were left behind, WhatItSays would describe rows
// that are no longer on the page. The stored track is not touched, as Show replaces it before
// anything reads it.
void PhysicsSheet::Clear() {
  lines_.clear();
  SheetRows::ClearRows(page_.rows, page_.info);
}

// Clears first, so figures of an earlier run cannot stay on the page beside the refusal of a later
// one.
void PhysicsSheet::SayRefused(const QString& heading, const QString& reason) {
  Clear();
  Heading(heading);
  ReasonedRow(QStringLiteral("PhysicsRefused"), QStringLiteral("refused"), reason, kPhysicsSolverMessage,
              kPhysicsDim);
  // Takes up the spare height below, which keeps the single row at the top of the page.
  page_.rows->addStretch(1);
}

bool PhysicsSheet::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, page_.info, "row", "physics sheet", name, reason);
}

// Gives an empty string when there is no info label, so callers need not check for one.
QString PhysicsSheet::InfoLine() const {
  return page_.info ? page_.info->text() : QString();
}

QString PhysicsSheet::WhatItSays() const {
  return lines_.join(u'\n');
}

// ---- the page ----

void PhysicsSheet::Show(const PhysicsRecord& record, const PosesRecord& poses, const QString& posesWhy) {
  // The rows are only ever added at the end, so the page must be empty before the first section is
  // drawn.
  Clear();
  // Stored before the sections run because DrawPoses receives only the record and reads the track,
  // and the reason it could not be read, from these members.
  poses_ = poses;
  posesWhy_ = posesWhy;
  DrawRun(record);
  DrawPoses(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawAir(record);
  DrawConditions(record);
  DrawCameBack(record);
  // These sections vanish with their headings when the record lacks the member. The others are
  // drawn every time and state an absence in a row, as DrawPoses does for a run without motion.
  if (record.hasClearance) DrawWatched(record);
  if (record.hasFriction) DrawFriction(record);
  DrawLoads(record);
  if (record.hasCouplings) DrawCouplings(record);
  if (record.hasTrains) DrawTrains(record);
  DrawUnshown(record);
  page_.rows->addStretch(1);
  // Paints at once instead of waiting for the event loop, so the new page is on screen when Show
  // returns.
  repaint();
}

// Covers what was run and whether it can be run again: the name, the digests of the spec and the
// model, the clock, the seed and the result of the repeat.
void PhysicsSheet::DrawRun(const PhysicsRecord& r) {
  Heading(QStringLiteral("Run"));
  Row(QStringLiteral("name"), r.name, kPhysicsValue);
  Row(QStringLiteral("engine"), r.engine, kPhysicsNames);
  ReasonedRow(QStringLiteral("PhysicsSpec"), QStringLiteral("Definition checksum"),
              QStringLiteral("%1   saved %2").arg(r.specSha256, r.recordedAt),
              QStringLiteral("a run has no input file, so this digest of the spec is what makes the request "
                             "findable again"),
              kPhysicsDim);
  // One row sums up the rig, with each count worded by Plural, so one part and two joints read "1
  // part" and "2 joints".
  ReasonedRow(
      QStringLiteral("PhysicsRig"), QStringLiteral("rig"),
      QStringLiteral("base %1, %2, %3, %4, %5")
          .arg(r.base, Plural(r.parts, QStringLiteral("part"), QStringLiteral("parts")),
               Plural(r.rigJoints, QStringLiteral("joint"), QStringLiteral("joints")),
               Plural(r.thrusters, QStringLiteral("thruster"), QStringLiteral("thrusters")),
               Plural(r.rigCouplings, QStringLiteral("coupling"), QStringLiteral("couplings"))),
      QStringLiteral("the part the rest hangs from gets the free joint, so fell over and travelled are "
                     "about it"),
      kPhysicsValue);
  ReasonedRow(
      QStringLiteral("PhysicsModel"), QStringLiteral("model"), r.rigModelDigest,
      QStringLiteral("the XML and every mesh's bytes: recutting a part changes it, so two runs carrying one "
                     "digest really are the same model"),
      kPhysicsDim);
  // All three numbers are printed as the record has them and none is worked out here. A run of
  // 5000 steps of 2 ms should carry 10 simulated seconds, so the row lets the reader check the
  // record against itself.
  ReasonedRow(
      QStringLiteral("PhysicsClock"), QStringLiteral("clock"),
      QStringLiteral("%1 steps of %2 ms, %3 simulated seconds")
          .arg(QString::number(r.steps), PhysicsAt(r.timestepMs, 3), PhysicsAt(r.simSeconds, 6)),
      QStringLiteral("simulated seconds, which are the step count times the timestep and are not seconds of "
                     "anybody's clock"),
      kPhysicsValue);
  // The seed is printed with no decimal places and next to the push it drives, because with a push
  // of zero the seed has no effect on the run.
  ReasonedRow(
      QStringLiteral("PhysicsSeed"), QStringLiteral("seed"),
      QStringLiteral("%1   starting push %2")
          .arg(PhysicsAt(r.seed, 0), PhysicsFigure(r.jitterMs, QStringLiteral("m/s"), 6)),
      QStringLiteral("the push on the base at the start is drawn from this seed; a push of zero means the "
                     "run starts from rest and the seed changes nothing"),
      kPhysicsValue);
  // The digest of the final state appears only when both runs agreed. If they differed there is no
  // single final state to name, so the row gives just the seed.
  ReasonedRow(QStringLiteral("PhysicsRepeats"), QStringLiteral("repeats"),
              r.reproducible ? QStringLiteral("yes, both runs from seed %1 ended in state %2")
                                   .arg(PhysicsAt(r.seed, 0), r.stateDigest)
                             : QStringLiteral("no, from seed %1").arg(PhysicsAt(r.seed, 0)),
              WHY_REPEATS, r.reproducible ? kPhysicsValue : kPhysicsDim);
}

// Has three outcomes: the run saved no motion, the record names a track that could not be read, or
// the track is there and can be played. The first two draw one row and return, so only a readable
// track gets a row that answers a pick.
void PhysicsSheet::DrawPoses(const PhysicsRecord& r) {
  if (!r.hasPoses) {
    ReasonedRow(
        QStringLiteral("PhysicsPoses"), QStringLiteral("poses"), kNone,
        QStringLiteral("no poses member on this record: the run was not asked for its motion, so nothing "
                       "was written beside it"),
        kPhysicsDim);
    return;
  }
  if (!poses_.read) {
    // Shows why the track could not be read, or the name from the record when no reason was given,
    // so the cell says something in either case. Red is kept for this case because a named track
    // that fails to read is a problem, while a run without one is not.
    ReasonedRow(
        QStringLiteral("PhysicsPoses"), QStringLiteral("poses"), posesWhy_.isEmpty() ? r.poses : posesWhy_,
        QStringLiteral("the record names a sidecar this window could not read as a track; the cell carries "
                       "what disagreed, in the file's own terms"),
        kPhysicsRed);
    return;
  }
  // Built with Row and marked by hand because the label is needed below, and ReasonedRow does not
  // return it.
  QLabel* cell = Row(QStringLiteral("poses"), PosesRowText(poses_, r.poses), kPhysicsValue);
  SheetRows::MarkReasoned(
      cell, page_.info, QStringLiteral("PhysicsPoses"),
      QStringLiteral("pick: plays this run in the viewport, with the frame and the time under it"));
  // The cell and its row both answer the pick: a click lands on either, keys on the row.
  cell->setProperty("posesPick", true);
  // The hand cursor shows that this cell can be picked. The filter brings its events to
  // eventFilter, which acts only on widgets that carry the posesPick property, so the property and
  // the filter have to be set together.
  cell->setCursor(Qt::PointingHandCursor);
  cell->installEventFilter(this);
  if (QWidget* row = cell->parentWidget()) {
    row->setProperty("posesPick", true);
    row->installEventFilter(this);
  }
  // Joins the names left unread at the top of the track with those left unread inside it, and
  // sorts them so the row does not depend on the order in which they were found.
  QStringList unread = poses_.unread + poses_.unreadInside;
  std::sort(unread.begin(), unread.end());
  if (unread.isEmpty()) {
    ReasonedRow(QStringLiteral("PhysicsPosesUnshown"), QStringLiteral("poses not shown"),
                QStringLiteral("nothing"),
                QStringLiteral("every member the track carries is read by this window"), kPhysicsValue);
  } else {
    ReasonedRow(
        QStringLiteral("PhysicsPosesUnshown"), QStringLiteral("poses not shown"),
        unread.join(QStringLiteral(", ")),
        QStringLiteral("members the track carries that this window reads nothing of, named rather than "
                       "dropped; a measurement the reader never sees looks like evidence and is not"),
        kPhysicsNames);
  }
}

// Turns a left click or a key press on the poses row into PosesPicked. Other events, and widgets
// without the property, go on as if no filter were there.
bool PhysicsSheet::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->property("posesPick").toBool()) return QWidget::eventFilter(watched, event);
  // The type is tested before the cast, which is valid only for a mouse event. Acting on the
  // release leaves the press free to start a text selection.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    emit PosesPicked();
    // The cell still gets the release, so selecting its text keeps working.
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return and Enter are separate keys in Qt, the second being the one on the keypad, so both
    // are listed.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      emit PosesPicked();
      // Returning true ends the key press here. Otherwise the same key could go on to the row or
      // its parents and set off something else, such as scrolling with the space bar.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Puts the basis sentence first and then the qualifications worked out from the record, so the
// reader meets the limits of the run before its figures.
void PhysicsSheet::DrawQualifications(const PhysicsRecord& r) {
  Heading(QStringLiteral("This window adds"));
  ReasonedRow(
      QStringLiteral("PhysicsBasis"), QStringLiteral("basis"), PhysicsSheetBasis(),
      QStringLiteral("the engine's own sentence, unchanged: sheet prints it first on every physics sheet, "
                     "before any figure that depends on it"),
      kPhysicsNames);
  const QStringList qualifications = PhysicsQualifications(r);
  // The width is taken over all the qualifications before the first row is made, so that every row
  // gets the same value column.
  const int width = SheetRows::QualificationValueWidth(page_.body, qualifications);
  for (int i = 0; i < qualifications.size(); ++i) {
    const SheetRows::Qualification q = SheetRows::ReadQualification(qualifications[i]);
    QLabel* cell = SheetRows::QualificationRow(page_.body, page_.rows, lines_, q, width);
    // Rows are numbered from 1, so the second qualification is named PhysicsQualification2.
    SheetRows::MarkReasoned(cell, page_.info, QStringLiteral("PhysicsQualification%1").arg(i + 1),
                            SheetRows::QualificationWhy(q));
  }
}

// Draws the run's mismatches and what was asked of it. For each list either the empty row or the
// loop produces output, never both.
void PhysicsSheet::DrawEngineSays(const PhysicsRecord& r) {
  Heading(QStringLiteral("Method"));
  if (r.mismatches.isEmpty()) {
    ReasonedRow(
        QStringLiteral("PhysicsMismatches"), QStringLiteral("mismatches"), QStringLiteral("No problems"),
        QStringLiteral("the run repeated from its own seed and nothing about it was left unchecked; it is "
                       "not a claim that the model is the machine"),
        kPhysicsValue);
  }
  // Each sentence has its own row, and only the first shows the label. Three mismatches give
  // PhysicsMismatch1 to PhysicsMismatch3, with "mismatches" printed once beside the first. The
  // list of requests below and the touched list in DrawCameBack follow the same pattern.
  for (int i = 0; i < r.mismatches.size(); ++i) {
    ReasonedRow(QStringLiteral("PhysicsMismatch%1").arg(i + 1),
                i == 0 ? QStringLiteral("mismatches") : QString(), r.mismatches[i], kPhysicsSolverMessage,
                kPhysicsDim);
  }
  if (r.askedFor.isEmpty()) {
    ReasonedRow(
        QStringLiteral("PhysicsAskedFor"), QStringLiteral("Requested"), QStringLiteral("nothing"),
        QStringLiteral("no thruster pushed and no joint was driven in this run, so there was nothing to ask "
                       "of it"),
        kPhysicsDim);
  }
  for (int i = 0; i < r.askedFor.size(); ++i) {
    ReasonedRow(QStringLiteral("PhysicsAskedFor%1").arg(i + 1),
                i == 0 ? QStringLiteral("asked for") : QString(), r.askedFor[i],
                SheetRows::kEngineSentenceUnchanged, kPhysicsValue);
  }
}

// A run in a vacuum and a run in air have different members. In a vacuum the missing ones are
// named in a single row and the method returns; viscosity, wind and altitude are drawn only when
// there is air.
void PhysicsSheet::DrawAir(const PhysicsRecord& r) {
  Heading(QStringLiteral("Air"));
  ReasonedRow(QStringLiteral("PhysicsAir"), QStringLiteral("air"), PhysicsAirText(r),
              r.air ? WHY_AIR : WHY_AIR_NONE, r.air ? kPhysicsValue : kPhysicsDim);
  if (!r.air) {
    ReasonedRow(
        QStringLiteral("PhysicsAirAbsent"), QStringLiteral("not in this record"),
        PhysicsAirMembersAbsent(r).join(QStringLiteral(", ")),
        QStringLiteral("the vacuum shape has none of these members, so none is a row of dashes above: the "
                       "absence is the fact"),
        kPhysicsDim);
    return;
  }
  // Formatted by PhysicsFine and not to six places like the figures around it. The viscosity of
  // ordinary air is about 0.0000181 Pa s, which six places would cut to 0.000018.
  ReasonedRow(QStringLiteral("PhysicsViscosity"), QStringLiteral("viscosity"),
              r.hasViscosityPaS ? FigureWith(r.viscosityPaS, QStringLiteral("Pa s"), PhysicsFine) : kNone,
              WHY_AIR, r.hasViscosityPaS ? kPhysicsValue : kPhysicsDim);
  // The three components are formatted together under one unit. Still air is a present value of
  // zero and is printed as such; the dash is only for a record with no wind member.
  ReasonedRow(
      QStringLiteral("PhysicsWind"), QStringLiteral("wind"),
      r.hasWindMs ? FigureJoined3(r.windMs[0], r.windMs[1], r.windMs[2], QStringLiteral(", "),
                                  QStringLiteral("m/s"), 6, Figures::Zeros::Trim)
                  : kNone,
      QStringLiteral("the wind the run happened in, in the world's own frame; still air is a wind of nought "
                     "and is a figure this record does carry"),
      r.hasWindMs ? kPhysicsValue : kPhysicsDim);
  // Altitude is missing whenever the caller gave the density directly. Filling in zero would claim
  // sea level, so value, reason and colour all follow hasAltitudeM.
  ReasonedRow(QStringLiteral("PhysicsAltitude"), QStringLiteral("altitude"),
              r.hasAltitudeM ? PhysicsFigure(r.altitudeM, Figures::kKeptMetres(), 6) : kNone,
              r.hasAltitudeM
                  ? QStringLiteral(
                        "metres above sea level, standard atmosphere: one standard day, and the height the "
                        "density and the viscosity above were read off")
                  : QStringLiteral(
                        "a density has many altitudes, so the height is carried only when the caller "
                        "named one; the air above was stated directly and this is a dash, not a sea level"),
              r.hasAltitudeM ? kPhysicsValue : kPhysicsDim);
}

// Gravity and slope may be missing from a record, and for both zero is a real setting: a run
// without gravity, or flat ground. The flags, not the values, therefore decide between a figure
// and a dash.
void PhysicsSheet::DrawConditions(const PhysicsRecord& r) {
  Heading(QStringLiteral("Conditions"));
  ReasonedRow(
      QStringLiteral("PhysicsGravity"), QStringLiteral("gravity"),
      r.hasGravityMs2 ? PhysicsFigure(r.gravityMs2, QStringLiteral("m/s2"), 6) : kNone,
      r.hasGravityMs2
          ? QStringLiteral("the value the model carries, including the default that was applied when the "
                           "spec said nothing")
          : QStringLiteral(
                "this record was written before gravity was carried, so it states no value; a dash "
                "here is a missing field and not a run without gravity"),
      r.hasGravityMs2 ? kPhysicsValue : kPhysicsDim);
  // The angle is written with "deg" directly and so does not pass through the unit conversion that
  // gravity does.
  ReasonedRow(
      QStringLiteral("PhysicsSlope"), QStringLiteral("ground slope"),
      r.hasSlopeDeg ? QStringLiteral("%1 deg").arg(PhysicsAt(r.slopeDeg, 6)) : kNone,
      r.hasSlopeDeg
          ? QStringLiteral("one flat ground plane, tilted by this many degrees, which is the one number that "
                           "answers on a slope")
          : QStringLiteral("this record was written before the slope was carried, so it states no value; a "
                           "dash here is a missing field and not flat ground"),
      r.hasSlopeDeg ? kPhysicsValue : kPhysicsDim);
}

// Gives the outcome of the run for the base: whether it stayed up, how it leaned and moved, how
// hard it hit and what touched what.
void PhysicsSheet::DrawCameBack(const PhysicsRecord& r) {
  Heading(QStringLiteral("Answer"));
  // The verdict is taken from the record's fellOver flag. The angle in the reason is only text
  // here, and nothing compares it with the tilts printed below.
  ReasonedRow(
      QStringLiteral("PhysicsUpright"), QStringLiteral("upright"),
      r.fellOver ? QStringLiteral("fell over") : QStringLiteral("stayed up"),
      QStringLiteral("past 60 degrees from upright a body is not standing. This verdict is drawn there"),
      r.fellOver ? kPhysicsDim : kPhysicsValue);
  ReasonedRow(QStringLiteral("PhysicsFinalTilt"), QStringLiteral("final tilt"),
              QStringLiteral("%1 deg").arg(PhysicsAt(r.finalTiltDeg, 6)),
              QStringLiteral("how far from upright the base ended, at the instant the clock stopped"),
              kPhysicsValue);
  // Differs from the final tilt whenever the base recovered: one that leaned 40 degrees and
  // settled at 5 shows 5 in the row above and 40 here.
  ReasonedRow(
      QStringLiteral("PhysicsWorstLean"), QStringLiteral("worst lean"),
      QStringLiteral("%1 deg").arg(PhysicsAt(r.maxTiltDeg, 6)),
      QStringLiteral("the furthest from upright the base reached at any step of this run, which is not where "
                     "it ended"),
      kPhysicsValue);
  ReasonedRow(QStringLiteral("PhysicsTravelled"), QStringLiteral("travelled"),
              PhysicsFigure(r.travelledM, Figures::kKeptMetres(), 6),
              QStringLiteral("how far the base moved across the ground in this run"), kPhysicsValue);
  // The sign becomes a word and the figure loses it. A dropM of -0.2 is a climb of 0.2 metres and
  // reads as "higher", while a positive value, or exactly zero, reads as "lower".
  ReasonedRow(QStringLiteral("PhysicsDrop"), QStringLiteral("height change"),
              QStringLiteral("%1 %2").arg(PhysicsFigure(std::fabs(r.dropM), Figures::kKeptMetres(), 6),
                                          r.dropM < 0 ? QStringLiteral("higher") : QStringLiteral("lower")),
              WHY_DROP, kPhysicsValue);
  // A base that never moved has a peak speed of zero, which is a result, so a dash is kept for
  // records that carry no speed. The final speed below has its own flag and follows the same rule.
  ReasonedRow(
      QStringLiteral("PhysicsPeakSpeed"), QStringLiteral("peak speed"),
      r.hasPeakSpeedMs ? PhysicsFigure(r.peakSpeedMs, QStringLiteral("m/s"), 6) : kNone,
      r.hasPeakSpeedMs
          ? QStringLiteral("the base's own fastest moment through the world in this run, which is what a "
                           "terminal velocity is read off")
          : QStringLiteral(
                "this record was written before the base's speed was carried, so it states none; a "
                "dash here is a missing field and not a run that never moved"),
      r.hasPeakSpeedMs ? kPhysicsValue : kPhysicsDim);
  ReasonedRow(QStringLiteral("PhysicsFinalSpeed"), QStringLiteral("final speed"),
              r.hasFinalSpeedMs ? PhysicsFigure(r.finalSpeedMs, QStringLiteral("m/s"), 6) : kNone,
              r.hasFinalSpeedMs
                  ? QStringLiteral(
                        "how fast the base was moving when the clock stopped, which is one instant and not "
                        "a settled state")
                  : QStringLiteral(
                        "this record was written before the base's speed was carried, so it states none; a "
                        "dash here is a missing field and not a run that ended at rest"),
              r.hasFinalSpeedMs ? kPhysicsValue : kPhysicsDim);
  ReasonedRow(QStringLiteral("PhysicsPeakContact"), QStringLiteral("hardest contact"),
              PhysicsFigure(r.peakContactN, QStringLiteral("N"), 6),
              QStringLiteral("the largest force through any one contact at any step of this run"),
              kPhysicsValue);
  // A run without contact gets a row of its own, so that an empty list is not mistaken for one
  // that failed to load.
  if (r.touched.isEmpty()) {
    ReasonedRow(
        QStringLiteral("PhysicsTouched"), QStringLiteral("touched"), QStringLiteral("nothing"),
        QStringLiteral("no two geometries touched at any step of this run. That is a fact of the run, not a "
                       "reader failure"),
        kPhysicsDim);
  }
  for (int i = 0; i < r.touched.size(); ++i) {
    ReasonedRow(QStringLiteral("PhysicsTouched%1").arg(i + 1), i == 0 ? QStringLiteral("touched") : QString(),
                r.touched[i],
                QStringLiteral("what touched what in this run, as the engine named the two geometries"),
                kPhysicsValue);
  }
}

// Shows how close each watched pair came. The reach is drawn first because the rows below can be
// understood only against it.
void PhysicsSheet::DrawWatched(const PhysicsRecord& r) {
  Heading(QStringLiteral("Watched pairs"));
  ReasonedRow(
      QStringLiteral("PhysicsWatchReach"), QStringLiteral("measured to"), PhysicsGapFigure(r.measuredToM),
      QStringLiteral("how far the engine was asked to look. A pair at this figure was never inside the "
                     "measured reach. The figure is the engine's ceiling, not a distance it took"),
      kPhysicsDim);
  for (const PhysicsClearancePair& pair : r.pairs) {
    QString reason;
    QColor colour = kPhysicsDim;
    // The order of the tests matters. A pair that met is settled by its time of contact, whatever
    // its smallest gap was. Of the rest, one that never came within reach has no measured
    // distance, and only what remains has a real smallest gap.
    if (pair.hasTouchedAtSeconds) {
      reason = QStringLiteral(
          "the first step where the gap reached zero or the engine reported contact. The overlap after it is "
          "the "
          "engine's soft contact letting them interpenetrate, not a measurement of either shape.");
    } else if (PhysicsNeverWithinReach(pair, r.measuredToM)) {
      // With a reach of 0.5 metres, a gap that came back as 0.5 says only that the pair stayed at
      // least that far apart.
      reason = QStringLiteral(
          "the smallest gap came back at the reach above. The two were never closer, so this row states the "
          "ceiling, not a measured distance.");
    } else {
      reason = QStringLiteral(
          "the smallest signed distance between the two at any step, and the instant it was smallest. The "
          "met cell "
          "is a dash because this pair has no touchedAtSeconds: they never met.");
      // Only a gap that was really measured gets the bright colour; a contact and a gap at the
      // ceiling both stay dim.
      colour = kPhysicsValue;
    }
    // Both names go into the row's name, since one part may be watched against several others.
    ReasonedRow(QStringLiteral("PhysicsWatched_%1_%2").arg(pair.a, pair.b),
                QStringLiteral("%1 / %2").arg(pair.a, pair.b), PhysicsWatchedValueText(pair, r.measuredToM),
                reason, colour);
  }
}

// Separates three cases in which a coefficient may or may not exist: sliding could not be judged
// at all, the pair slid and was measured, or it never slid.
void PhysicsSheet::DrawFriction(const PhysicsRecord& r) {
  Heading(QStringLiteral("Rubbed pairs"));
  for (const PhysicsFrictionPair& pair : r.friction) {
    QString reason;
    // Tested first because without a count of sliding steps it is unknown whether the pair slid,
    // so neither of the other two reasons could be given truthfully.
    if (!pair.hasSlidingSteps) {
      reason = QStringLiteral(
          "this build's engine binding gave no relative speed at the contact. No step counts as sliding and "
          "no "
          "coefficient was measured. So the sliding step count is a dash, not the zero of a pair that stood "
          "still.");
    } else if (pair.hasMeasured) {
      reason = QStringLiteral(
          "the tangential contact force opposing the slide over the normal force. Taken at every sliding "
          "step and "
          "reported as the median. The declared figure is the one the engine combined for the pair, not the "
          "one "
          "the spec asked for.");
    } else {
      reason = QStringLiteral(
          "the two never slid, so no coefficient was measured: a nought here would read as a surface that "
          "gripped "
          "perfectly, which is a different fact from one nobody measured. The load is still measured, "
          "because a "
          "resting body does stand on something.");
    }
    ReasonedRow(QStringLiteral("PhysicsRubbed_%1_%2").arg(pair.a, pair.b),
                QStringLiteral("%1 / %2").arg(pair.a, pair.b), PhysicsFrictionValueText(pair), reason,
                pair.hasMeasured ? kPhysicsValue : kPhysicsDim);
  }
}

// Draws three groups: the loads on joints, the thrusters and the driven joints. Their headings
// stay even when a list is empty, and a row of "none" then says why there is nothing.
void PhysicsSheet::DrawLoads(const PhysicsRecord& r) {
  Heading(QStringLiteral("Joint peaks"));
  if (r.joints.isEmpty()) {
    ReasonedRow(QStringLiteral("PhysicsJoints"), QStringLiteral("joints"), QStringLiteral("none"),
                QStringLiteral("the engine reported no joint load in this rig. It is a one-part rig, not an "
                               "unmeasured load"),
                kPhysicsDim);
  }
  // Force and torque are separate maxima over the whole run. A joint may peak in force at one step
  // and in torque at another, so the two must not be combined as one load.
  for (const PhysicsJointPeak& joint : r.joints) {
    ReasonedRow(
        QStringLiteral("PhysicsJoint_%1").arg(joint.joint), joint.joint,
        QStringLiteral("%1   %2").arg(PhysicsFigure(joint.forceN, QStringLiteral("N"), 6),
                                      PhysicsFigure(joint.torqueNm, QStringLiteral("Nm"), 6)),
        QStringLiteral("the largest force and torque this joint carried at any step of this run, which is "
                       "not one moment: the two peaks may be at different steps"),
        kPhysicsValue);
  }

  Heading(QStringLiteral("Thrusters"));
  if (r.thrusts.isEmpty()) {
    ReasonedRow(QStringLiteral("PhysicsThrusts"), QStringLiteral("thrusters"), QStringLiteral("none"),
                QStringLiteral("nothing pushed in this run, so there is no force to state"), kPhysicsDim);
  }
  // The force is printed even when the direction is missing; the dash takes the place of the
  // vector and the whole row turns dim.
  for (const PhysicsThrust& thrust : r.thrusts) {
    ReasonedRow(QStringLiteral("PhysicsThrust_%1").arg(thrust.name), thrust.name,
                QStringLiteral("%1 along %2")
                    .arg(PhysicsFigure(thrust.thrustN, QStringLiteral("N"), 6),
                         thrust.hasDirection ? Vec(thrust.direction) : kNone),
                WHY_THRUST, thrust.hasDirection ? kPhysicsValue : kPhysicsDim);
  }

  Heading(QStringLiteral("Driven joints"));
  if (r.drives.isEmpty()) {
    ReasonedRow(
        QStringLiteral("PhysicsDrives"), QStringLiteral("driven"), QStringLiteral("none"),
        QStringLiteral("no joint in this rig was told to hold a position, so there is nothing commanded to "
                       "compare against"),
        kPhysicsDim);
  }
  for (const PhysicsDrive& drive : r.drives) {
    // A figure without a unit is printed bare: nothing here knows what to convert it from.
    const auto driven = [&drive](double value) {
      return drive.unit.isEmpty() ? PhysicsAt(value, 6) : PhysicsFigure(value, drive.unit, 6);
    };
    // A joint that could not be read gets words in place of a number, because a reached value of
    // zero would look like a joint that did not move.
    const QString reached = drive.hasReached ? QStringLiteral("reached %1").arg(driven(drive.reached))
                                             : QStringLiteral("not read back");
    // A joint told to go to 30 degrees that was not read back and had not settled reads "commanded
    // 30 deg, not read back", followed by its force limit and "still moving". The force limit is
    // always in newtons, so it is converted even when the joint states no unit. The bright colour
    // needs both a settled joint and a value read back.
    ReasonedRow(
        QStringLiteral("PhysicsDrive_%1").arg(drive.joint), drive.joint,
        QStringLiteral("commanded %1, %2, held within %3, %4")
            .arg(driven(drive.commanded), reached, PhysicsFigure(drive.heldWithinN, QStringLiteral("N"), 6),
                 drive.settled ? QStringLiteral("at rest") : QStringLiteral("still moving")),
        drive.hasUnit ? WHY_DRIVE
                      : QStringLiteral("%1 This record states no unit for this joint, so the figures are "
                                       "printed bare: it is millimetres for a slide and degrees for a hinge, "
                                       "and nothing here picks one.")
                            .arg(WHY_DRIVE),
        drive.settled && drive.hasReached ? kPhysicsValue : kPhysicsDim);
  }
}

// Sets the declared ratio of each geared pair beside the measured one. Show calls it only when the
// record carries couplings.
void PhysicsSheet::DrawCouplings(const PhysicsRecord& r) {
  Heading(QStringLiteral("Geared joints"));
  for (const PhysicsCoupling& c : r.couplings) {
    // The flag moved decides the reason and the colour, because a ratio needs some travel to
    // divide by: a drive joint that turned 10 while the driven one turned 5 gives 0.5, and with no
    // travel there is nothing to measure.
    ReasonedRow(
        QStringLiteral("PhysicsGeared_%1_%2").arg(c.drive, c.driven),
        QStringLiteral("%1 to %2").arg(c.drive, c.driven), PhysicsCouplingValueText(c),
        c.moved ? QStringLiteral("the ratio is the driven joint's travel per unit of the drive joint's, and "
                                 "the declared one is a request: the engine holds it with a soft constraint. "
                                 "The slip measures that softness, not any gear.")
                : QStringLiteral("the drive joint did not move in this run, so no ratio was measured and "
                                 "nothing loaded the constraint. The four dashes are members the record left "
                                 "out for that reason; a ratio from one small number over another would be "
                                 "noise."),
        c.moved ? kPhysicsValue : kPhysicsDim);
  }
}

// A train is a chain of couplings whose ratios multiply: two hops of 0.5 make 0.25. One hop
// without a measured ratio leaves the whole chain without one, and the declared product is not put
// in its place.
void PhysicsSheet::DrawTrains(const PhysicsRecord& r) {
  Heading(QStringLiteral("Gear trains"));
  for (const PhysicsTrain& t : r.trains) {
    ReasonedRow(
        QStringLiteral("PhysicsTrain_%1_%2").arg(t.from, t.to), QStringLiteral("%1 to %2").arg(t.from, t.to),
        PhysicsTrainValueText(t),
        t.hasMeasuredRatio
            ? QStringLiteral("the product of the ratios along the chain, declared beside measured the way a "
                             "single coupling is. Both are products of the rows above and neither is a "
                             "second measurement.")
            : QStringLiteral("one hop of this chain moved too little to measure its ratio. There is no "
                             "product, so the cell is a dash, not the declared figure."),
        t.hasMeasuredRatio ? kPhysicsValue : kPhysicsDim);
  }
}

// Names the members that have no row, each with its path in the record. Unread members of the pose
// track are not included, as DrawPoses lists those beside the track.
void PhysicsSheet::DrawUnshown(const PhysicsRecord& r) {
  Heading(QStringLiteral("Not shown on this page"));
  QStringList names = r.unread;
  // Captures names by reference, so each call adds to the same list. A member "damping" found
  // among the drives becomes "world.run.drives[].damping".
  const auto with = [&names](const QStringList& list, const QString& pattern) {
    for (const QString& name : list) names << pattern.arg(name);
  };
  with(r.rigUnread, QStringLiteral("rig.%1"));
  with(r.worldUnread, QStringLiteral("world.%1"));
  with(r.runUnread, QStringLiteral("world.run.%1"));
  with(r.jointsUnread, QStringLiteral("world.run.joints[].%1"));
  with(r.drivesUnread, QStringLiteral("world.run.drives[].%1"));
  with(r.thrustsUnread, QStringLiteral("world.run.thrusts[].%1"));
  with(r.clearanceUnread, QStringLiteral("world.run.clearance.%1"));
  with(r.clearancePairsUnread, QStringLiteral("world.run.clearance.pairs[].%1"));
  with(r.frictionUnread, QStringLiteral("world.run.friction[].%1"));
  with(r.couplingsUnread, QStringLiteral("world.run.couplings[].%1"));
  with(r.trainsUnread, QStringLiteral("world.run.trains[].%1"));
  // Code-unit order, so a nested name sorts among the top-level ones by its path.
  std::sort(names.begin(), names.end());
  // Tested after all the lists are joined, so "nothing" is claimed only when none of the levels
  // had a name left over.
  if (names.isEmpty()) {
    ReasonedRow(QStringLiteral("PhysicsUnshown"), QStringLiteral("Not Shown"), QStringLiteral("nothing"),
                QStringLiteral("every field this record carries has a row above"), kPhysicsValue);
    return;
  }
  ReasonedRow(
      QStringLiteral("PhysicsUnshown"), QStringLiteral("Not Shown"), names.join(QStringLiteral(", ")),
      QStringLiteral("fields this record carries that this page draws no row for, named rather than dropped; "
                     "a record the reader never sees looks like evidence and is not"),
      kPhysicsNames);
}
