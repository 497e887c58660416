/*
 * Turns the facts a study panel gathers into a list of steps, and proposes an element size and a
 * progress line for the same panel. Small builders each make one step from plain values; the two
 * public list functions call them in display order and build the Solve step last, from the steps
 * already in the list. A step marked Needed is therefore what holds Solve back, while Optional and
 * Done let it through. The functions keep no state of their own: the widgets and the fitting flag
 * belong to the caller.
 */
#include "studies/StudySteps.h"

#include "common/Explain.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/Style.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// An empty value is tested first, so a raised chosen flag cannot make an empty choice Done. A
// value not yet chosen stays Needed and is offered in the reason: "Steel" as an unchosen material
// gives "Default Steel. Required: Material".
StudyStep StepsChoice(const QString& title, const QString& value, bool chosen, const QString& notSet,
                      const QString& required) {
  if (value.isEmpty()) return {title, StudyStep::Needed, notSet, required};
  if (chosen) return {title, StudyStep::Done, value, QString()};
  // A default stands ready but still asks to be chosen.
  return {title, StudyStep::Needed, notSet, QStringLiteral("Default %1. %2").arg(value, required)};
}

}  // namespace

namespace {

StudyStep StepsPart(const QString& part, const QString& whyNoPart) {
  if (!part.isEmpty()) {
    // completeBaseName cuts at the last dot, so "rod.v2.step" shows as "rod.v2". A name such as
    // ".step" has nothing before its dot and is shown whole.
    const QString base = QFileInfo(part).completeBaseName();
    return {QStringLiteral("Part"), StudyStep::Done, base.isEmpty() ? part : base, QString()};
  }
  return {QStringLiteral("Part"), StudyStep::Needed, whyNoPart.isEmpty() ? QStringLiteral("No part open") : whyNoPart,
          QString()};
}

// The tests run from strongest to weakest: no usable size, then meshing now, then no mesh yet,
// then a mesh in date, then a stale one. Only the missing size is Needed. A missing or stale mesh
// is Optional, so neither stops the Solve step from reading Ready.
StudyStep StepsMesh(double elementSizeMm, bool sizeChosen, const QString& order, const QString& meshSaid,
                    const QString& meshMadeWith, bool meshStale, bool meshing) {
  const QString described = QStringLiteral("%1 elements, order %2").arg(FigureLengthChosen(elementSizeMm), order);
  const QString mesh = QStringLiteral("Mesh");
  if (!(elementSizeMm > 0)) return {mesh, StudyStep::Needed, QStringLiteral("No element size"), QString()};
  if (meshing) return {mesh, StudyStep::Running, QStringLiteral("%1; meshing now").arg(described), QString()};
  // Only the size fitted to the part is the default: a size someone chose reads as chosen.
  if (meshSaid.isEmpty())
    return {mesh, StudyStep::Optional, sizeChosen ? described : QStringLiteral("Default, %1").arg(described),
            QStringLiteral("Created when Solve runs")};
  if (!meshStale) return {mesh, StudyStep::Done, QStringLiteral("%2 (%1)").arg(described, meshSaid), QString()};
  return {mesh, StudyStep::Optional, QStringLiteral("%1. Mesh is out of date (made with %2).").arg(described, meshMadeWith),
          QString()};
}

// The first Needed step in list order is the one named: with Material and Load both open this says
// "Needs Material". The blocked reason comes after that search, so it shows only once no earlier
// step is Needed.
StudyStep StepsSolve(const QList<StudyStep>& before, const QString& blocked, bool solving) {
  if (solving) return {QStringLiteral("Solve"), StudyStep::Running, QString(), QString()};
  const auto needed = std::find_if(before.cbegin(), before.cend(),
                                   [](const StudyStep& step) { return step.state == StudyStep::Needed; });
  if (needed != before.cend())
    return {QStringLiteral("Solve"), StudyStep::Needed, QStringLiteral("Needs %1").arg(needed->title), QString()};
  if (!blocked.isEmpty()) return {QStringLiteral("Solve"), StudyStep::Needed, blocked, QString()};
  return {QStringLiteral("Solve"), StudyStep::Ready, QStringLiteral("Ready"), QString()};
}

}  // namespace

QList<StudyStep> StrengthSteps(const StrengthStepFacts& facts) {
  QList<StudyStep> steps;
  steps.append(StepsPart(facts.part, facts.whyNoPart));
  steps.append(StepsChoice(QStringLiteral("Material"), facts.material, facts.materialChosen,
                           QStringLiteral("Not assigned"), QStringLiteral("Required: Material")));
  steps.append(StepsChoice(QStringLiteral("Fixed"), facts.fixed, facts.fixedChosen, QStringLiteral("Not set"),
                           QStringLiteral("Required: Fixed Support face")));
  // Faces taken with no load made of them lack its value or its direction, not the
  // faces: the step asks for what is really missing.
  if (facts.load.isEmpty() && !facts.loadLacks.isEmpty())
    steps.append({QStringLiteral("Load"), StudyStep::Needed,
                  facts.loadLacks == QLatin1String("Required: load value") ? QStringLiteral("No load value")
                                                                           : QStringLiteral("No load direction"),
                  facts.loadLacks});
  else
    steps.append(StepsChoice(QStringLiteral("Load"), facts.load, facts.loadChosen, QStringLiteral("Not set"),
                             QStringLiteral("Required: Force or Pressure face")));
  steps.append(StepsMesh(facts.elementSizeMm, facts.sizeChosen, facts.order, facts.meshSaid, facts.meshMadeWith,
                         facts.meshStale, facts.meshing));
  // Must follow the other appends, since the Solve step judges just what the list holds when it is
  // called.
  steps.append(StepsSolve(steps, facts.blocked, facts.solving));
  return steps;
}

QList<StudyStep> ThermalSteps(const ThermalStepFacts& facts) {
  QList<StudyStep> steps;
  steps.append(StepsPart(facts.part, facts.whyNoPart));
  if (!facts.material.isEmpty()) {
    steps.append({QStringLiteral("Material"), StudyStep::Done, facts.material, QString()});
  } else if (!facts.materialBodies.isEmpty()) {
    // Which bodies still lack a card, not "Not set" over a card already given.
    QStringList unset;
    // The suffix " not set" is 8 characters long, hence the 8 chopped: "Lid not set" leaves "Lid"
    // for the joined list of bodies.
    for (const QString& line : facts.materialBodies)
      if (line.endsWith(QLatin1String(" not set"))) unset.append(line.chopped(8));
    steps.append({QStringLiteral("Material"), StudyStep::Needed,
                  QStringLiteral("%1 not set").arg(unset.join(QStringLiteral(", "))),
                  QStringLiteral("Required: Material for %1").arg(unset.join(QStringLiteral(", "))),
                  facts.materialBodies});
  } else {
    steps.append({QStringLiteral("Material"), StudyStep::Needed, QStringLiteral("Not assigned"),
                  QStringLiteral("Required: Material")});
  }
  const QString boundaries = QStringLiteral("Thermal Boundary Conditions");
  if (!facts.boundaries.isEmpty())
    steps.append({boundaries, StudyStep::Done, facts.boundaries.join(QStringLiteral("; ")), QString(), facts.boundaries});
  else
    steps.append({boundaries, StudyStep::Needed, QStringLiteral("Not set"),
                  QStringLiteral("Required: Temperature or Convection face")});
  const QString loads = QStringLiteral("Thermal Loads");
  // Loads already set win over the flags. Without them, loadsNeeded makes the row Needed and so
  // holds Solve; otherwise the row is Optional, and loadsNone merely changes its words.
  if (!facts.loads.isEmpty())
    steps.append({loads, StudyStep::Done, facts.loads.join(QStringLiteral("; ")), QString(), facts.loads});
  else if (facts.loadsNeeded)
    steps.append({loads, StudyStep::Needed, QStringLiteral("Not set"),
                  facts.loadsLack.isEmpty() ? QStringLiteral("Required: Heat Source or Heat Flux face")
                                            : facts.loadsLack});
  else if (!facts.loadsNone.isEmpty())
    steps.append({loads, StudyStep::Optional, QStringLiteral("None needed"),
                  QStringLiteral("%1; a Heat Source or Heat Flux face adds heat").arg(facts.loadsNone)});
  else
    steps.append({loads, StudyStep::Optional, QStringLiteral("None"), QStringLiteral("Heat Source or Heat Flux face")});
  steps.append(StepsMesh(facts.elementSizeMm, false, facts.order, facts.meshSaid, facts.meshMadeWith,
                         facts.meshStale, facts.meshing));
  steps.append(StepsSolve(steps, facts.blocked, facts.solving));
  return steps;
}

// Takes the larger of a size from the box's surface and one from its volume, then rounds up to one
// significant digit. A 100 by 50 by 10 box gives about 7.2 from the surface and 6.9 from the
// volume, so 8. A 200 cube gives about 31 and 37.6, so 40: the volume leads in bulky boxes, the
// surface in flat ones.
double DefaultElementSizeMm(double a, double b, double c) {
  // Written as "not above 0" so that a NaN side is refused as well.
  if (!(a > 0) || !(b > 0) || !(c > 0)) return 0;
  const double surface = std::sqrt(2 * (a * b + b * c + c * a) / 250);
  const double volume = std::cbrt(a * b * c / 150);
  const double f = std::max(surface, volume);
  // Very large sides can overflow the products to infinity, which has no usable power of ten
  // below.
  if (!std::isfinite(f) || !(f > 0)) return 0;
  const double g = std::pow(10.0, std::floor(std::log10(f)));
  // g is the power of ten at or below f. The tiny subtraction keeps rounding noise from adding a
  // step: 3.0000000001 stays 3 instead of becoming 4.
  return std::ceil(f / g - 0.000000001) * g;
}

void FitElementSizeToPart(QDoubleSpinBox* box, const double (&sizeMm)[3], bool leave, bool& fitting) {
  if (!box || leave) return;
  const double size = DefaultElementSizeMm(sizeMm[0], sizeMm[1], sizeMm[2]);
  if (!(size > 0)) return;
  // setValue emits its change signal before it returns, so the flag has to be up before the call
  // and down after it.
  fitting = true;
  box->setValue(size);
  fitting = false;
  box->setToolTip(PlainTip(QStringLiteral("%1 from the part's volume and surface size; Type to change.")
                               .arg(FigureLength(size))));
}

// The order of the branches decides the line. Anything running clears it, as does a solved study
// with no reason against solving. A stopped or failed solve is told only while reason is empty,
// stopped first; otherwise the short reason is worded, so "Required: Material" becomes "To solve,
// set the material."
void ShowStudyProgress(QLabel* progress, QLabel* status, bool solving, bool meshing, bool measuring,
                       const QString& reason, const QString& shortReason, bool solved, bool stopped, bool failed) {
  if (!progress) return;
  const bool busy = solving || meshing || measuring;
  const QString required = QStringLiteral("Required: ");
  QString text;
  if (busy || (solved && reason.isEmpty()))
    text.clear();
  else if (reason.isEmpty() && stopped)
    text = QStringLiteral("Last solve stopped; Solve starts it again");
  else if (reason.isEmpty() && failed)
    // The failure stands under this line: "Ready" over it read as if the solve had gone.
    text = QStringLiteral("Last solve gave no result; Solve tries again");
  else if (reason.isEmpty())
    text = QStringLiteral("Ready to solve");
  else if (shortReason.startsWith(required))
    text = QStringLiteral("To solve, set the %1.").arg(shortReason.mid(required.size()).toLower());
  else if (shortReason.endsWith(QLatin1Char('.')))
    text = shortReason;
  else
    text = QStringLiteral("Cannot solve: %1").arg(shortReason);
  progress->setText(text);
  // The line carries the short reason, the tip the full one.
  progress->setToolTip(PlainTip(reason));
  if (status) status->setToolTip(PlainTip(status->text()));
  progress->setStyleSheet(Style::Ink(!busy && !reason.isEmpty() ? QColor(138, 143, 152) : QColor(192, 192, 192), false));
}
