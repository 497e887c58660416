#pragma once

// The mesh convergence series of a stress study (".cadconverge.json"): the study
// solved on meshes each finer than the one before, and the engine's call on each
// quantity it judged. Members are named after the JSON members they come from.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct StudyConvergeMesh {
  double meshSizeMm = 0;
  int nodes = 0;
  int elements = 0;
  QString elementType;
  double tookSeconds = 0;
  double vonMisesMaxMPa = 0;
  double vonMisesMeanMPa = 0;
  double alongLoadMeanMm = 0;
  double equilibriumOffN = 0;
  bool hasPeakAtMm = false;
  std::array<double, 3> peakAtMm{};
  bool hasPeakToRestraintMm = false;
  double peakToRestraintMm = 0;
  bool hasPeakToLoadMm = false;
  double peakToLoadMm = 0;
};

struct StudyConvergeQuantity {
  QString what;
  QString field;
  QString unit;
  QList<double> values;
  QString verdict;
  QString says;
};

struct StudyConverge {
  QString name;
  QString engine;
  QString stressRecord;
  struct Plan {
    QList<double> sizesMm;
    int solves = 0;
    int perSolveSeconds = 0;
    int budgetSeconds = 0;
    int worstCaseSeconds = 0;
    QStringList says;
  } plan;
  QList<StudyConvergeMesh> meshes;
  QList<StudyConvergeQuantity> quantities;
  struct Peak {
    bool singular = false;
    bool decided = false;
    QStringList why;
  } peak;
  double settledWithin = 0;
  QStringList claims;
  QStringList doesNotClaim;
  QStringList askedFor;
  QStringList mismatches;
};

// False with one sentence in reason at the first missing piece; the series then
// holds what was read up to it. reason is left alone on success.
bool ReadStudyConverge(const QJsonObject& json, StudyConverge& series, QString& reason);

// One line on whether the peak stress settled; empty when the series holds no peak
// quantity it can judge (so a caller shows no line rather than a wrong one).
QString StudyConvergedSaid(const StudyConverge& series);

// Matches the series' mismatch sentences against the quantities it did not settle
// (and "the peak" when singular): 0 when they pair up one to one (fields then names
// them in order), 2 when fewer sentences were written than fields, 1 when more; on 1
// and 2 fields is empty and reason says why.
int SeriesCaveatsAgainstRows(const StudyConverge& series, QStringList& fields, QString& reason);
