#pragma once

// The standard part record (.partbuild.json): a part built from a standard's own
// tables, every figure the standard gave for it, what the geometry is and is not, the
// build and what the kernel measured back off the exported STEP.

#include "records/BuildConfiguration.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct PartBuildDimension {
  QString symbol;
  QString means;
  QString limit;
  double valueMm = 0;
  QString standard;
  bool hasClause = false;
  QString clause;
  QStringList establishedBy;
};

struct PartBuildRecord {
  QString designation;
  QString family;
  QString standard;
  QString title;
  QString recordedAt;
  QList<PartBuildDimension> dimensions;
  QString geometryIs;
  QStringList geometryIsNot;
  QString buildName;
  QString specSha256;
  QString engine;
  QString buildRecordedAt;
  QString stepPath;
  QString stepSha256;
  QString stlPath;
  QString stlSha256;
  bool stepStampFlattened = false;
  QString measuredEngine;
  qint32 solids = 0;
  bool closed = false;
  double volumeMm3 = 0;
  double areaMm2 = 0;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
  bool hasCentre = false;
  std::array<double, 3> centreOfMassMm{};
  PartBuildConfiguration configuration;
  QStringList askedFor;
  QStringList buildMismatches;
  QStringList mismatches;
  QString recordPath;
  // Bare member names; the sheet puts "dimensions[].", "build." or "build.measured." before them.
  QStringList unshown;
  QStringList dimensionUnshown;
  QStringList buildUnshown;
  QStringList measuredUnshown;
  bool read = false;
};

bool ReadPartBuildRecord(const QJsonObject& json, PartBuildRecord& record, QString& reason);
// Appends one dimension per element and the elements' members not drawn (each once, sorted).
void ReadPartDimensions(const QJsonArray& array, QList<PartBuildDimension>& dimensions, QStringList& unshown);
QString PartDimensionText(const PartBuildDimension& dimension);
QString PartSizeText(const PartBuildRecord& record);
QString PartCentreText(const PartBuildRecord& record);
QStringList PartEstablishedBy(const PartBuildRecord& record);
QStringList PartBuildQualifications(const PartBuildRecord& record);
