#pragma once

// The milling record (.cadcam.json): one milling job as the engine ran it, with the
// depths, lengths and times measured off the posted g-code beside the kernel's own
// figures, the clearance of the path against the solid, and the stock and part boxes.

#include "records/RecordRelations.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Not zero-initialised throughout: the reader starts from these defaults, and a
// refused record keeps them.
struct CadCamRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString operation;
  QString ofPath;
  QString ofSha256;
  QString gcodePath;
  QString gcodeSha256;
  int gcodeLines = 0;
  QString gcodePost;
  double toolDiameterMm = 0;
  double toolRadiusMm = 0;
  bool hasStock = false;
  double stockMm[6] = {0, 0, 0, 0, 0, 0};
  bool hasPart = false;
  double partMm[6] = {0, 0, 0, 0, 0, 0};
  double startMm = 0;
  double finalMm = 0;
  double stepDownAskedMm = 0;
  double stepDownUsedMm = 0;
  double maxDescentMm = 0;
  double deepestCutMm = 0;
  int passes = 0;
  QList<double> levelsMm;
  double cutMm = 0;
  double rapidMm = 0;
  double arcMm = 0;
  double plannedByKernelMm = 0;
  double readBackByKernelMm = 0;
  double postDriftMm = 0;
  double arcRadiusDriftMm = 0;
  double feedMmPerMin = 0;
  double plungeMmPerMin = 0;
  double rapidMmPerMin = 0;
  double cutSeconds = 0;
  double rapidSeconds = 0;
  double totalSeconds = 0;
  bool hasKernelSeconds = false;
  double kernelSeconds = 0;
  int toolChanges = 0;
  double rpm = 0;
  double surfaceSpeedMPerMin = 0;
  bool hasClearance = false;
  double wantedMm = 0;
  double minMm = 0;
  double medianMm = 0;
  double maxMm = 0;
  double worstErrorMm = 0;
  double toleranceMm = 0;
  int checkedPoints = 0;
  int unslicedLevels = 0;
  bool hasMoves = false;
  int movesTotal = 0;
  int movesRapid = 0;
  int movesCut = 0;
  int movesArc = 0;
  int movesCycles = 0;
  QString opKind = QStringLiteral("profile");
  QStringList opPicked;
  double stockMarginMm = 1.0;
  QString origin = QStringLiteral("part");
  QString units = QStringLiteral("mm");
  bool hasSweep = false;
  double sweepLevelMm = 0;
  double sweepLengthMm = 0;
  double clearedMm2 = 0;
  double boundMm2 = 0;
  double targetMm2 = 0;
  double areaOverStepOverMm = 0;
  int rows = -1;
  int rowsExpected = -1;
  bool hasDrillPoints = false;
  int drillHoles = 0;
  int drillPoints = 0;
  int cannedG81 = 0;
  int cannedG83 = 0;
  QList<RecordRelation> relations;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;
  QStringList innerUnshown;
  bool read = false;
};

bool ReadCadCamRecord(const QJsonObject& json, CadCamRecord& record, QString& reason);
// An array of at least six items: the first six as numbers (a non-number reads 0).
bool MaybeBox6(const QJsonObject& json, const char* key, double (&box)[6]);
QStringList CadCamQualifications(const CadCamRecord& record);

// The levels cut at, to the thousandth of a millimetre the CAM job gives a depth;
// converted, four significant figures.
QString CamLevelsText(const CadCamRecord& record);
QString CamKernelSecondsText(const CadCamRecord& record);
// A machining time in one form wherever the window shows one: whole seconds (halves
// away from zero) as hours, minutes and seconds, the parts that are nought left out
// ("3 min 8 s", "1 h 5 s", "47 s"); "under 1 s" for less than a half above nought, "0 s"
// for none and "-" for a time that is not a number.
QString CamTimeText(double seconds);
// One corner of a box, to the places of the levels.
QString CamCornerText(const double (&box)[6], bool nearest);
QString CamSizeText(const double (&box)[6]);
