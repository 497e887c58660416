#include "project/NextStep.h"

#include <QList>
#include <QPair>

namespace NextStep {

namespace {

// The study step's name, state and detail, or false when the line has fewer than three parts.
bool NextStepStudyLine(const QString& line, QString& name, QString& state, QString& detail) {
  const QStringList parts = line.split(QStringLiteral("  "), Qt::SkipEmptyParts);
  if (parts.size() < 3) return false;
  name = parts.at(1).trimmed();
  state = parts.at(2).trimmed();
  detail = parts.value(3).trimmed();
  return true;
}

QString NextStepOfStudy(const NextStepFacts& facts) {
  for (const QString& line : facts.studySteps) {
    QString name;
    QString state;
    QString detail;
    if (!NextStepStudyLine(line, name, state, detail)) continue;
    if (state != QLatin1String("needed") && state != QLatin1String("ready") && state != QLatin1String("running"))
      continue;
    // The first step still to be done decides, whatever comes after it.
    if (facts.studyReportReady) return {};
    if (state == QLatin1String("running")) return QStringLiteral("%1 running").arg(name);
    // A part begun empty is said to have no solid by the study's own line beside Solve,
    // so the hint does not say it a second time; a part in hand with a solid is on its
    // way to the study (read again after a rebuild), and has a solid whatever the step
    // says meanwhile.
    if (name == QLatin1String("Part"))
      return facts.partEmpty || facts.partSessionOpen ? QString() : QStringLiteral("Simulation: no solid in the part");
    // The body is the part in hand, or the one chosen in the panel: what is missing is its card.
    if (name == QLatin1String("Material")) return QStringLiteral("Material: choose a material");
    // The supports' and loads' faces on the tool row stay greyed until a face is picked:
    // the line says what comes first, then the face to press.
    if (name == QLatin1String("Fixed")) return QStringLiteral("Fixed Support: select faces, then Fixed");
    // Faces already taken for the load leave its value or its direction to be set.
    if (name == QLatin1String("Load") && detail == QLatin1String("No load value"))
      return QStringLiteral("Force: set the load value");
    if (name == QLatin1String("Load") && detail == QLatin1String("No load direction"))
      return QStringLiteral("Force: choose an axis");
    if (name == QLatin1String("Load")) return QStringLiteral("Force: select faces, then Force");
    return {};
  }
  return {};
}

}  // namespace

QString Line(const NextStepFacts& facts) {
  if (facts.page == QLatin1String("home")) return {};
  if (facts.placing) return QStringLiteral("Click to place   Esc: cancel");
  if (facts.sketching) {
    if (facts.sketchTool.isEmpty()) return QStringLiteral("Editing sketch   Esc: leave sketch");
    if (!facts.strokeUnderWay) {
      // A circle and a centre arc start where their centre is.
      const bool centred = facts.sketchTool == QLatin1String("Circle") || facts.sketchTool == QLatin1String("Centre Arc");
      return QStringLiteral("%1: %2   Esc: end tool")
          .arg(facts.sketchTool, centred                       ? QStringLiteral("centre")
                                 : facts.sketchToolClicks == 3 ? QStringLiteral("three points")
                                                               : QStringLiteral("first point"));
    }
    // The figure the line offers to type is the one the typed box asks for; a tool that
    // takes no figure offers none.
    static const QList<QPair<QString, QString>> kTyped{
        {QStringLiteral("Line"), QStringLiteral("a length")},
        {QStringLiteral("Circle"), QStringLiteral("a diameter")},
        {QStringLiteral("Rectangle"), QStringLiteral("a width and height")},
        {QStringLiteral("Polygon"), QStringLiteral("a radius")},
        {QStringLiteral("Tangent Arc"), QStringLiteral("a radius")}};
    for (const auto& [tool, figure] : kTyped)
      if (tool == facts.sketchTool)
        return QStringLiteral("%1: next point or type %2, Enter   Esc: end").arg(facts.sketchTool, figure);
    return QStringLiteral("%1: next point   Esc: end").arg(facts.sketchTool);
  }
  if (!facts.taskTitle.isEmpty()) return QStringLiteral("%1   Enter: OK   Esc: cancel").arg(facts.taskTitle);
  if (facts.page == QLatin1String("viewport") && facts.workspace == QLatin1String("Strength"))
    return NextStepOfStudy(facts);
  return {};
}

QString GuideLine(const NextStepFacts& facts) { return GuideLine(facts, StepsOf(facts)); }

QString GuideLine(const NextStepFacts& facts, const std::array<StepState, 3>& steps) {
  const QString line = Line(facts);
  if (!line.isEmpty()) return line;
  // Once the sketch is finished, drawing one is done: what is left is its extrude.
  if (steps[0] == StepState::Now && !facts.keptSketch.isEmpty())
    return QStringLiteral("Part: Extrude %1 to make the solid").arg(facts.keptSketch);
  if (steps[0] == StepState::Now) return QStringLiteral("Part: Create Sketch on XY, draw a closed profile, then Extrude it");
  if (steps[1] == StepState::Now)
    return QStringLiteral("Study: in Simulation, pick a face for Fixed and one for Force, then Solve");
  if (steps[2] == StepState::Now) return QStringLiteral("Report: press Report in Simulation to write the study report");
  return QStringLiteral("Done: the part is modelled, studied and reported");
}

std::array<StepState, 3> StepsOf(const NextStepFacts& facts) {
  // An empty part is not modelled yet, nor one whose first solid is only being tried in
  // an open form: its step stays the one to do now.
  const StepState model = !facts.partName.isEmpty() && facts.partSessionOpen && !facts.partEmpty && !facts.solidOnTrial
                              ? StepState::Done
                              : StepState::Now;
  const StepState study = facts.studyReportReady ? StepState::Done
                          : model == StepState::Done ? StepState::Now
                                                     : StepState::ToDo;
  const StepState report = facts.reportWritten      ? StepState::Done
                           : facts.studyReportReady ? StepState::Now
                                                    : StepState::ToDo;
  return {model, study, report};
}

std::array<StepState, 3> StepsReached(const std::array<StepState, 3>& now, const std::array<bool, 3>& doneBefore) {
  // The part's own step follows the part as it stands: a solid undone is to be made again.
  std::array<StepState, 3> steps = now;
  for (size_t i = 1; i < steps.size(); ++i) {
    if (steps[i] == StepState::Done || doneBefore[i]) {
      steps[i] = StepState::Done;
      continue;
    }
    steps[i] = steps[i - 1] == StepState::Done ? StepState::Now : StepState::ToDo;
  }
  return steps;
}

QString StateWord(StepState state) {
  switch (state) {
    case StepState::Done: return QStringLiteral("done");
    case StepState::Now: return QStringLiteral("now");
    default: return QStringLiteral("to do");
  }
}

QString SketchToolSaid(int tool) {
  // Numbered as the sketch's tool list: 2 Line .. 9 Tangent Arc.
  static const char* const kGuideToolNames[] = {"Line",     "Circle",  "Rectangle", "3-Point Arc",
                                                "Centre Arc", "Polygon", "Slot",      "Tangent Arc"};
  if (tool < 2 || tool > 9) return {};
  return QString::fromLatin1(kGuideToolNames[tool - 2]);
}

}  // namespace NextStep
