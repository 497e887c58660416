#pragma once

// The sketch as JSON: the sketch file the window writes for the engine's sketch
// verb and keeps in the project (".sketch.json"), the sketch record the verb answers
// with, and the sketch session's live state. Pure: no file is opened and no engine
// run here. Holds nothing of the window, so the readers are fuzzed on their own.

#include "projectfiles/Sketch.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// What a sketch file says the sketch builds.
struct SketchSolid {
  bool pad = false;
  double heightMm = 10;
};

// The solver's answer as the window keeps it.
struct SketchSolution {
  bool answered = false;
  QString said;
  int32_t dof = 0;
  bool fullyConstrained = false;
  QStringList conflicting;
  QStringList redundant;
  QStringList partiallyRedundant;
  double ms = 0;
  bool operator==(const SketchSolution&) const = default;
};

QJsonObject SketchToJson(const SketchDoc& sketch, const QString& name, const SketchSolid& solid);
QJsonObject SketchEntityToJson(const SketchEntity& entity);
QJsonObject SketchConstraintToJson(const SketchConstraint& constraint);
QJsonObject PadPlaneOfFrame(const SketchFrame& frame);
QString SketchKindReadable(const QString& kind);

bool SketchFromJson(const QJsonObject& object, SketchDoc& sketch, QString& name, SketchSolid& solid, QString& why);
bool SketchRecordRead(const QJsonObject& object, SketchSolution& solution, std::vector<SketchEntity>& entities,
                      std::vector<std::string>& names, QString& why);
bool SketchLiveStateRead(const QJsonObject& object, SketchSolution& solution, std::vector<SketchEntity>& entities,
                         std::vector<std::string>& names, QString& why);
