/*
 * Turns one sweep record into a page of headings and rows, most figures with a reason beside them.
 * Show clears the page, runs nine Draw steps in a fixed order and closes with the frame's Finish;
 * the steps pass nothing to one another and read the record they are handed. The helpers in the
 * unnamed namespace make the row texts, taking lengths, speeds, torques and swept values through
 * Figures into the unit system in force, so a change of units shows once the record is drawn
 * again. A value the record may lack has a flag of its own, and the flag, not a nought, decides
 * between a figure and a dash or a fact left out.
 */
#include "sheets/SweepSheet.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "sheets/SheetRows.h"

#include <QColor>
#include <QLabel>

#include <algorithm>

namespace {

// These four equal kPlain, kMuted, kPale and kRed of SheetRows.h but are typed out here, so a
// change to that palette does not reach this page by itself.
const QColor kSweepValue{0xc0, 0xc0, 0xc0};
const QColor kSweepDim{0x8a, 0x8f, 0x98};
const QColor kSweepEngine{0xc8, 0xc8, 0xc8};
const QColor kSweepNotRepeated{0xef, 0x35, 0x35};

// The word a run row puts before its own value of the swept condition.
QString SweepRunLabel(const QString& parameter) {
  // A seed sweep has no word here: DrawRuns and SweepVariedText test for it before they ask. A
  // name that is none of these three falls through to the push, so a new kind of sweep needs its
  // line here and in SweepConditionLabel, or its rows will speak of a push.
  if (parameter == QLatin1String("slopeDeg")) return QStringLiteral("slope");
  if (parameter == QLatin1String("altitudeM")) return QStringLiteral("altitude");
  if (parameter == QLatin1String("airDensityKgM3")) return QStringLiteral("air density");
  return QStringLiteral("push");
}

// The words the "varied" row puts before the range.
QString SweepConditionLabel(const QString& parameter) {
  // The slope and push words are the row names DrawHeld uses for the same conditions, so a
  // condition goes by one name whether it was swept or held.
  if (parameter == QLatin1String("slopeDeg")) return QStringLiteral("ground slope");
  if (parameter == QLatin1String("altitudeM")) return QStringLiteral("altitude");
  if (parameter == QLatin1String("airDensityKgM3")) return QStringLiteral("air density");
  return QStringLiteral("starting push");
}

// The sweep's own unit as the table of units knows it: its metres are a rig's metres,
// which stay metres in both metric systems.
QString SweepUnitKey(const QString& unit) {
  // The result is a key for the Figures calls, not text to print; SweepVariedText asks DisplayUnit
  // for the words it shows.
  return unit == QLatin1String("m") ? Figures::kKeptMetres() : unit;
}

// A figure of the sweep in the person's unit system, to three places.
QString SweepFigure(double value, const QString& unit) {
  // Fits torques, speeds and lengths. Densities and the viscosity go through SweepFine instead,
  // since three places would wear a value such as 0.000018 down to 0.
  return FigureAt(value, unit, 3, Figures::Zeros::Trim);
}

// Gives the value of the varied row. A seed sweep has no range to state, so it returns early with
// the runs simulated, not the runs asked for: 20 completed on base seed 7 reads "20 seeds drawn
// from base seed 7".
QString SweepVariedText(const SweepRecord& r) {
  if (r.parameter == QLatin1String("seed"))
    return QStringLiteral("%1 seeds drawn from base seed %2")
        .arg(QString::number(r.completed), SweepN(r.baseSeed));
  // Densities are small numbers whose last digits matter; every other end reads to
  // three decimals.
  const bool density = r.parameter == QLatin1String("airDensityKgM3");
  // Key and system are fetched once, so that both ends and the unit word after them are converted
  // alike; a word from another system beside these numbers would misstate the range.
  const QString unit = SweepUnitKey(r.unit);
  const Figures::System system = Figures::Now().system;
  // The ends are converted by hand because the range prints two bare numbers and one unit after
  // them. That unit is read off a converted 0 further down: the number is thrown away and .unit
  // says what the system shows this key as.
  const double fromShown = Figures::InSystem(r.fromValue, unit, system).value;
  const double toShown = Figures::InSystem(r.toValue, unit, system).value;
  const QString from = density ? SweepFine(fromShown) : SweepN(fromShown);
  const QString to = density ? SweepFine(toShown) : SweepN(toShown);
  return QStringLiteral("%1 %2 to %3 %4, every run on seed %5")
      .arg(SweepConditionLabel(r.parameter), from, to,
           Figures::DisplayUnit(Figures::InSystem(0, unit, system).unit), SweepN(r.baseSeed));
}

// Joins the facts that follow a run's verdict with commas. Lean, torque and state digest are in
// every such line; drop, air and model join it where the record gives cause, so a field the row
// lacks leaves neither a dash nor an empty place between commas.
QString SweepRunFacts(const SweepRecord& r, const SweepRunRow& row) {
  QStringList facts;
  facts << QStringLiteral("leaned %1 degrees at worst").arg(SweepN(row.worstTiltDeg));
  // The joint brings its own leading words and space, so a row that names no joint ends cleanly at
  // the torque.
  facts << QStringLiteral("peak torque %1%2")
               .arg(SweepFigure(row.peakTorqueNm, QStringLiteral("Nm")),
                    row.peakTorqueJoint.isEmpty() ? QString()
                                                  : QStringLiteral(" through %1").arg(row.peakTorqueJoint));
  // The sign of dropM becomes a word and the size is printed without it: -0.2 reads as 0.2 m
  // higher, 0.2 as 0.2 m lower, and exactly 0 takes the lower branch. The peak speed is the tail
  // of this fact, so it is printed just where there is a drop to hang it on.
  if (row.hasDrop) {
    facts << QStringLiteral("ended %1 %2%3")
                 .arg(SweepFigure(std::abs(row.dropM), Figures::kKeptMetres()),
                      row.dropM >= 0 ? QStringLiteral("lower") : QStringLiteral("higher"),
                      row.hasPeakSpeed ? QStringLiteral(" at up to %1")
                                             .arg(SweepFigure(row.peakSpeedMs, QStringLiteral("m/s")))
                                       : QString());
  }
  // airSaid is asked before inAir: without it, a row that says nothing about its air would read as
  // a run in vacuum whenever inAir is false.
  if (row.airSaid)
    facts << (row.inAir ? QStringLiteral("in air %1")
                              .arg(FigureWith(row.densityKgM3, QStringLiteral("kg/m3"), SweepFine))
                        : QStringLiteral("in vacuum"));
  // A digest the whole sweep holds in common is not repeated on its runs; a run prints its own
  // where the record holds none for them together.
  if (!r.heldHasModelDigest && row.hasModelDigest) facts << QStringLiteral("model %1").arg(row.modelDigest);
  facts << QStringLiteral("state %1").arg(row.stateDigest);
  return facts.join(QStringLiteral(", "));
}

}  // namespace

SweepSheet::SweepSheet(QWidget* parent)
    : RecordPage(parent, "SweepSheetInfo", "sweep sheet", QStringLiteral("Sweep"),
                 QStringLiteral("Solver message.")) {
  // The page starts in the same cleared state from which Show begins a record.
  Clear();
}

SweepSheet::~SweepSheet() = default;

QString SweepSheet::Plural(int n, const QString& one, const QString& many) {
  return Count(n, one, many);
}

// The frame draws the heading and this looks the label up afterwards, as the last QLabel directly
// under the body. Qt lists children in the order they were added, so this has to run before
// anything else adds a label there. It gives null when the body has no such label.
QLabel* SweepSheet::Heading(const QString& text) {
  frame_.Heading(text);
  const QList<QLabel*> labels = frame_.Body()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  return labels.isEmpty() ? nullptr : labels.last();
}

// The order of the steps is part of the wording. Reasons point up and down the page: the runs row
// sends the reader to the missed runs below, the repeats row to the run rows below, and the
// altitude row to the air above. A step moved past the one it points to makes its sentence untrue.
// Clear comes first so that nothing of the last record stays, and Finish comes once the last row
// is in.
void SweepSheet::Show(const SweepRecord& record) {
  Clear();
  DrawSweep(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawAir(record);
  DrawHeld(record);
  DrawCameBack(record);
  DrawRuns(record);
  DrawMissed(record);
  DrawUnshown(record);
  frame_.Finish();
}

void SweepSheet::DrawSweep(const SweepRecord& r) {
  Heading(QStringLiteral("Sweep"));
  Row(QStringLiteral("name"), r.name, kSweepValue);
  Row(QStringLiteral("engine"), r.engine, kSweepEngine);
  ReasonedRow(
      QStringLiteral("SweepSpec"), QStringLiteral("Definition checksum"),
      QStringLiteral("%1   saved %2").arg(r.specSha256, r.recordedAt),
      QStringLiteral("a sweep has no one input file of its own the way one run has: this digest of the sweep "
                     "spec is what makes the request findable again"),
      kSweepDim);
  ReasonedRow(QStringLiteral("SweepRig"), QStringLiteral("rig"),
              QStringLiteral("base %1, %2, %3, %4")
                  .arg(r.rigBase, Plural(r.rigParts, QStringLiteral("part"), QStringLiteral("parts")),
                       Plural(r.rigJoints, QStringLiteral("joint"), QStringLiteral("joints")),
                       Plural(r.rigThrusters, QStringLiteral("thruster"), QStringLiteral("thrusters"))),
              QStringLiteral("the same rig every run of this sweep was built from"), kSweepValue);
  // With one digest for the rig, the model is stated once here. Without it the swept parameter is
  // taken to be part of the model, the row names that parameter as the record spells it, and
  // SweepRunFacts prints the digests run by run.
  if (r.rigHasModelDigest) {
    ReasonedRow(QStringLiteral("SweepModel"), QStringLiteral("model"), r.rigModelDigest,
                QStringLiteral("the XML and every mesh's bytes: every run of this sweep used this one model"),
                kSweepDim);
  } else {
    ReasonedRow(QStringLiteral("SweepModel"), QStringLiteral("model"), QStringLiteral("one per run"),
                QStringLiteral("%1 is part of the loaded model, so each run is its own model, named below")
                    .arg(r.parameter),
                kSweepValue);
  }
  ReasonedRow(
      QStringLiteral("SweepVaried"), QStringLiteral("varied"), SweepVariedText(r),
      QStringLiteral("what this sweep asked, and the range it moved the parameter over; nineteen conditions "
                     "were held while this one changed. That separates a sweep from twenty runs of one rig"),
      kSweepValue);
  // Both counts are shown even when they agree. 20 asked for and 18 simulated turns the row dim,
  // and DrawMissed is where the two others are accounted for.
  ReasonedRow(
      QStringLiteral("SweepRuns"), QStringLiteral("runs"),
      QStringLiteral("%1 asked for, %2 simulated").arg(r.asked).arg(r.completed),
      QStringLiteral("a sweep that simulated fewer runs than asked has holes, named below as missed runs"),
      r.completed == r.asked ? kSweepValue : kSweepDim);
}

void SweepSheet::DrawQualifications(const SweepRecord& r) {
  const QStringList lines = SweepQualifications(r);
  frame_.DrawQualifications(lines);
  // An empty list gets a row that says none, so that silence is not mistaken for a part of the
  // page that failed to draw.
  if (lines.isEmpty()) {
    ReasonedRow(
        QStringLiteral("SweepQualificationsNone"), QStringLiteral("qualifications"), QStringLiteral("none"),
        QStringLiteral("nothing about this record's own shape needed a note beyond the fields drawn below"),
        kSweepValue);
  }
}

void SweepSheet::DrawEngineSays(const SweepRecord& r) {
  Heading(QStringLiteral("Method"));
  // The braces fill the list's settings by position, so a text put in the wrong place still
  // compiles. The two lists give their colours in opposite order, dim then plain here and plain
  // then dim below: a mismatch is the exception in the first, a missing request in the second.
  frame_.DrawList(
      {QStringLiteral("mismatches"), QStringLiteral("Mismatch"), kSweepDim, QStringLiteral("Solver message."),
       QStringLiteral("Mismatches"), QStringLiteral("mismatches"), QStringLiteral("No problems"), kSweepValue,
       QStringLiteral("every run this sweep asked for was simulated and repeated from its own seed")},
      r.mismatches);
  frame_.DrawList({QStringLiteral("asked for"), QStringLiteral("AskedFor"), kSweepValue,
                   SheetRows::kEngineSentenceUnchanged, QStringLiteral("AskedFor"),
                   QStringLiteral("Requested"), QStringLiteral("nothing"), kSweepDim,
                   QStringLiteral("this record carries no restatement of what it asked")},
                  r.askedFor);
}

// The record's air has three shapes, and the rows differ with the shape: a vacuum names the
// members it lacks, a held fluid states its figures, and a swept one leaves the density to the run
// rows. Each case returns by itself, so a new shape needs its own case or it lands in the default
// row.
void SweepSheet::DrawAir(const SweepRecord& r) {
  Heading(QStringLiteral("Air"));
  switch (r.air) {
    case SweepRecord::kAirNone:
      ReasonedRow(QStringLiteral("SweepAir"), QStringLiteral("air"), SweepAirText(r),
                  QStringLiteral(
                      "sweeprecord gives a vacuum no density member, as record does. This row prints none, "
                      "not 0 kg/m³: there is no member here to read a nought out of"),
                  kSweepDim);
      ReasonedRow(
          QStringLiteral("SweepAirAbsent"), QStringLiteral("not in this record"),
          QStringLiteral("densityKgM3, viscosityPaS, windMs, altitudeM"),
          QStringLiteral("the vacuum shape has none of these members, so none is a row of dashes above: the "
                         "absence is the fact"),
          kSweepDim);
      return;
    case SweepRecord::kAirHeld:
      ReasonedRow(QStringLiteral("SweepAir"), QStringLiteral("air"), SweepAirText(r),
                  QStringLiteral(
                      "the fluid every run of this sweep held, stated once, above every figure it touches"),
                  kSweepValue);
      ReasonedRow(QStringLiteral("SweepViscosity"), QStringLiteral("viscosity"),
                  r.hasViscosity ? FigureWith(r.viscosityPaS, QStringLiteral("Pa s"), SweepFine)
                                 : RecordFields::kNone,
                  QStringLiteral("held the same across every run of this sweep"),
                  r.hasViscosity ? kSweepValue : kSweepDim);
      // hasAltitude decides, not the number, because 0 m is a real altitude: sea level. The flag
      // picks value, reason and colour together, so the three cannot disagree.
      ReasonedRow(
          QStringLiteral("SweepAltitude"), QStringLiteral("altitude"),
          r.hasAltitude ? SweepFigure(r.altitudeM, Figures::kKeptMetres()) : RecordFields::kNone,
          r.hasAltitude
              ? QStringLiteral("metres above sea level, standard atmosphere, the same for every run")
              : QStringLiteral("a density has many altitudes, so the height is carried only when the caller "
                               "named one; the air above was stated directly and this is a dash, not a sea "
                               "level"),
          r.hasAltitude ? kSweepValue : kSweepDim);
      return;
    case SweepRecord::kAirSwept:
      ReasonedRow(
          QStringLiteral("SweepAir"), QStringLiteral("air"), SweepAirText(r),
          QStringLiteral("the one condition this sweep swept: there is no single density to state, so every "
                         "run below carries its own"),
          kSweepValue);
      ReasonedRow(
          QStringLiteral("SweepAirOver"), QStringLiteral("swept parameter"), r.over,
          QStringLiteral("which of the two air parameters this sweep moved; the other is held fixed the way "
                         "any condition not being swept is"),
          kSweepValue);
      return;
    default:
      // Only a record no reader accepted has another air; the row still says so.
      ReasonedRow(QStringLiteral("SweepAir"), QStringLiteral("air"), SweepAirText(r),
                  QStringLiteral("this record does not say which air its runs were in"), kSweepDim);
      return;
  }
}

// Draws a row for each of the five conditions whether or not the record holds it, with a dash and
// the cause of the gap where it does not. The condition that was swept thus stays visible as one
// not held.
void SweepSheet::DrawHeld(const SweepRecord& r) {
  Heading(QStringLiteral("Held"));
  // The value text is made by the caller before carried is looked at, so for a missing field it is
  // formatted and then dropped. The texts are decoded as Latin-1 and have to stay plain ASCII: a
  // character such as a superscript three would come out as two wrong ones.
  const auto held = [this](const char* rowName, const char* name, bool carried, const QString& value,
                           const char* reasonCarried, const char* reasonNot) {
    ReasonedRow(QString::fromLatin1(rowName), QString::fromLatin1(name),
                carried ? value : RecordFields::kNone,
                QString::fromLatin1(carried ? reasonCarried : reasonNot), carried ? kSweepValue : kSweepDim);
  };
  held("SweepHeldSeed", "seed", r.hasSeed, SweepN(r.seed), "the one seed every run of this sweep shared",
       "the seed is what this sweep varied, so no one seed is held; each run's own is on its own row below");
  held("SweepHeldGravity", "gravity", r.hasGravity, SweepFigure(r.gravityMs2, QStringLiteral("m/s2")),
       "the value the model carried on every run of this sweep",
       "this record was written before gravity was carried as a held field, so it states no value; a dash "
       "here is "
       "a missing field and not a run without gravity");
  held("SweepHeldSlope", "ground slope", r.hasSlope, QStringLiteral("%1 deg").arg(SweepN(r.slopeDeg)),
       "one flat ground plane, tilted by this many degrees, the same on every run",
       "the ground's slope is what this sweep varied, or this record predates the field; either way a dash "
       "here is "
       "not flat ground");
  held("SweepHeldPush", "starting push", r.hasPush, SweepFigure(r.pushMs, QStringLiteral("m/s")),
       "the push on the base at the start, the same on every run of this sweep",
       "the starting push is what this sweep varied, so no one value is held");
  // The clock needs both members: with steps but no timestep the row is a dash, not half a
  // statement.
  held("SweepHeldSteps", "clock", r.hasSteps && r.hasTimestep,
       QStringLiteral("%1 steps of %2 ms").arg(QString::number(r.steps), SweepN(r.timestepMs)),
       "simulated seconds, the same on every run of this sweep",
       "this record predates the clock being carried as a held field, so it states none");
}

void SweepSheet::DrawCameBack(const SweepRecord& r) {
  Heading(QStringLiteral("Answer"));
  // The number that fell is worked out, not read: 20 completed with 17 upright gives "17 of 20, 3
  // fell over". The subtraction is done in 64 bits. The fraction and the ends of its interval come
  // from the record as they stand and are only formatted here.
  ReasonedRow(
      QStringLiteral("SweepStayedUp"), QStringLiteral("stayed up"),
      QStringLiteral("%1 of %2, %3 fell over")
          .arg(QString::number(r.uprightCount), QString::number(r.completed),
               QString::number(qint64(r.completed) - r.uprightCount)),
      QStringLiteral("%1 percent of these runs, and at this many runs the 95 percent interval on that "
                     "fraction is %2 to %3 percent, an interval on this model's runs and not on any machine")
          .arg(SweepPct(r.uprightFraction), SweepPct(r.uprightLoFraction), SweepPct(r.uprightHiFraction)),
      r.uprightCount == r.completed ? kSweepValue : kSweepDim);
  ReasonedRow(QStringLiteral("SweepWorstLean"), QStringLiteral("worst lean"),
              QStringLiteral("mean %1 degrees").arg(SweepN(r.tilt.mean)),
              QStringLiteral("%1 to %2 degrees across these %3 runs")
                  .arg(SweepN(r.tilt.min), SweepN(r.tilt.max), QString::number(r.completed)),
              kSweepValue);
  // The row carries mean and spread, and the reason carries the smallest and largest, so the
  // extremes are read by pointing at the row.
  ReasonedRow(QStringLiteral("SweepPeakTorque"), QStringLiteral("peak torque"),
              QStringLiteral("mean %1, sd %2")
                  .arg(SweepFigure(r.torque.mean, QStringLiteral("Nm")),
                       SweepFigure(r.torque.sd, QStringLiteral("Nm"))),
              QStringLiteral("%1, through any one joint, across these %2 runs")
                  .arg(FigureJoined2(r.torque.min, r.torque.max, QStringLiteral(" to "), QStringLiteral("Nm"),
                                     3, Figures::Zeros::Trim),
                       QString::number(r.completed)),
              kSweepValue);
  ReasonedRow(QStringLiteral("SweepRepeats"), QStringLiteral("repeats"), SweepRepeatText(r),
              QStringLiteral(
                  "the engine steps every run twice from its own seed and compares the two final states; a "
                  "run that did not repeat says so here and its own row below is coloured for it"),
              r.notReproducible == 0 ? kSweepValue : kSweepDim);
}

void SweepSheet::DrawRuns(const SweepRecord& r) {
  Heading(QStringLiteral("Runs:  %1").arg(r.runs.size()));
  const bool bySeed = r.parameter == QLatin1String("seed");
  for (const SweepRunRow& row : r.runs) {
    // The swept value is converted to the shown unit but printed without it; the unit stands in
    // the varied row at the head of the page. A seed is a label, not a quantity, and is not
    // converted.
    const QString parameter =
        bySeed
            ? QStringLiteral("seed %1").arg(SweepN(row.seed))
            : QStringLiteral("%1 %2").arg(
                  SweepRunLabel(r.parameter),
                  SweepFine(Figures::InSystem(row.value, SweepUnitKey(r.unit), Figures::Now().system).value));
    const QString value =
        QStringLiteral("%1, %2   %3")
            .arg(parameter, row.fellOver ? QStringLiteral("fell over") : QStringLiteral("stayed up"),
                 SweepRunFacts(r, row));
    const QColor colour = row.fellOver ? kSweepDim : row.reproducible ? kSweepValue : kSweepNotRepeated;
    const QString reason =
        row.hasRecord ? QStringLiteral("the whole run behind this row is %1, sha256 %2")
                            .arg(row.record, row.recordDigest)
                      : QStringLiteral(
                            "this row has no path to its run because it predates that field. It is not a "
                            "run this window invented");
    // The row names the run as people count, from 1.
    const QString number = QString::number(qint64(row.index) + 1);
    // Index 0 gives the row name SweepRun1 and the words "run 1". The 1 is added in 64 bits so
    // that the largest index does not overflow.
    ReasonedRow(QStringLiteral("SweepRun%1").arg(number), QStringLiteral("run %1").arg(number), value, reason,
                colour);
  }
}

void SweepSheet::DrawMissed(const SweepRecord& r) {
  Heading(QStringLiteral("Missed"));
  if (r.missed.isEmpty()) {
    ReasonedRow(QStringLiteral("SweepMissedNone"), QStringLiteral("missed"), QStringLiteral("none"),
                QStringLiteral("every run this sweep asked for was simulated"), kSweepValue);
    return;
  }
  for (qsizetype k = 0; k < r.missed.size(); ++k) {
    const SweepMissedRow& missed = r.missed[k];
    // Two counts are at work: the row name counts places in this list, the words on the page give
    // the run's place in the sweep. If the first missed run has index 7, its row is SweepMissed1
    // and reads "run 8", on the same count as the rows of DrawRuns.
    ReasonedRow(QStringLiteral("SweepMissed%1").arg(k + 1),
                QStringLiteral("run %1").arg(QString::number(qint64(missed.index) + 1)), missed.why,
                QStringLiteral("the engine's own reason this run is counted in nothing on this page"),
                kSweepDim);
  }
}

void SweepSheet::DrawUnshown(const SweepRecord& r) {
  Heading(QStringLiteral("Not shown on this page"));
  // A copy, because the list is added to and sorted while the record is const.
  QStringList names = r.notDrawn;
  // Puts the member's path before its name, so that equal names from different parts of the record
  // stay apart: a name x from the runs becomes "world.runs[].x". The sort has to come after this,
  // so that members of one part stand together.
  const auto under = [&names](const QStringList& list, const QString& pattern) {
    for (const QString& name : list) names << pattern.arg(name);
  };
  under(r.rigNotDrawn, QStringLiteral("rig.%1"));
  under(r.questionNotDrawn, QStringLiteral("question.%1"));
  under(r.heldNotDrawn, QStringLiteral("held.%1"));
  under(r.worldNotDrawn, QStringLiteral("world.%1"));
  under(r.runsNotDrawn, QStringLiteral("world.runs[].%1"));
  under(r.missedNotDrawn, QStringLiteral("world.missed[].%1"));
  under(r.summaryNotDrawn, QStringLiteral("world.summary.%1"));
  // UTF-16 code unit order, so capitals come before small letters whatever the locale.
  std::sort(names.begin(), names.end());
  if (names.isEmpty()) {
    ReasonedRow(QStringLiteral("SweepUnshown"), QStringLiteral("Not Shown"), QStringLiteral("nothing"),
                QStringLiteral("All result fields are shown above."), kSweepValue);
    return;
  }
  ReasonedRow(
      QStringLiteral("SweepUnshown"), QStringLiteral("Not Shown"), names.join(QStringLiteral(", ")),
      QStringLiteral("fields this record carries that this page draws no row for, named rather than dropped; "
                     "a record the reader never sees looks like evidence and is not"),
      kSweepEngine);
}
