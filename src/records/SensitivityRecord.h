#pragma once

// One shape sensitivity record (".cadsensitivity.json") as read: how an objective of
// the part changes when its surface grows outward, with the one trial step that tests
// the gradient. The engine writes the file; the window only reads it.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>

// One end of the filtered sensitivity field: the node where the objective falls, or
// rises, fastest per millimetre of outward growth.
struct SensitivityEnd {
  bool present = false;
  double perMm = 0;
  std::array<double, 3> atMm{};
  bool hasAtMm = false;
  int node = 0;
};

struct SensitivityRecord {
  QString name;
  QString engine;
  QString recordedAt;
  QString specSha256;
  struct Of {
    QString path;
    QString sha256;
  } of;
  QString objective;
  QString objectiveFrom;
  QString objectiveUnit;
  double objectiveValue = 0;
  double gradientLength = 0;
  struct Mesh {
    int nodes = 0;
    int elements = 0;
    QString elementType;
    double sizeMm = 0;
    int order = 0;
    double volumeMm3 = 0;
  } mesh;
  int designNodes = 0;
  int surfaceNodes = 0;
  double filterRadiusMm = 0;
  QString filterCard;
  SensitivityEnd lowest;
  SensitivityEnd highest;
  bool hasTrial = false;
  struct Trial {
    double stepMm = 0;
    int movedNodes = 0;
    double largestMoveMm = 0;
    double before = 0;
    double after = 0;
    double predicted = 0;
    double measured = 0;
    double measuredOverPredicted = 0;
    bool lowered = false;
    bool agrees = false;
    bool hasAgreesWithin = false;
    std::array<double, 2> agreesWithin{};
  } trial;
  QString trialSkipped;
  int iterations = 0;
  int solves = 0;
  bool solved = false;
  QStringList cannot;
  QStringList extra;
  QStringList extraNested;
};

// False with one sentence in reason when a member every record carries is missing or
// the cannot list is empty; the record is then in its reset state.
bool ReadSensitivityRecord(const QJsonObject& object, SensitivityRecord& record, QString& reason);

// The cell texts of the sensitivity page.
QString SensitivityDesignText(const SensitivityRecord& record);
QString SensitivityRatioText(const SensitivityRecord& record);
QString SensitivityMeshText(const SensitivityRecord& record);
QString SensitivityObjectiveText(const SensitivityRecord& record);
QString SensitivityBeforeText(const SensitivityRecord& record);
QString SensitivityAfterText(const SensitivityRecord& record);
QString SensitivityPredictedText(const SensitivityRecord& record);
QString SensitivityMeasuredText(const SensitivityRecord& record);
QString SensitivityGradientText(const SensitivityRecord& record);
QString SensitivityEndText(const SensitivityEnd& end);

// The lines the window adds: topic, answer and fields by tabs, a newline, the why.
QStringList SensitivityQualifications(const SensitivityRecord& record);
