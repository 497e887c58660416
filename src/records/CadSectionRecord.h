#pragma once

// The section record (.cadsection.json): a part cut by a plane, with the cut's area,
// perimeter, loops, extents, centroid, the solid's reach along the plane's normal, the
// solid as the kernel measured it and the drawing of the cut beside the record.

#include "records/RecordRelations.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct CadSectionLoop {
  bool closed = false;
  double lengthMm = 0;
  int outlinePoints = 0;
};

struct CadSectionRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString ofPath;
  QString ofSha256;
  QString svgPath;
  QString svgSha256;
  bool hasAt = false;
  std::array<double, 3> atMm{};
  bool hasNormal = false;
  std::array<double, 3> normal{};
  double offsetMm = 0;
  bool hasArea = false;
  double areaMm2 = 0;
  double perimeterMm = 0;
  QList<CadSectionLoop> loops;
  bool hasExtents = false;
  std::array<double, 2> extentsMm{};
  bool hasCentroid = false;
  std::array<double, 3> centroidMm{};
  bool hasReach = false;
  std::array<double, 2> reachMm{};
  bool onTheBoundary = false;
  double outlineDeflectionMm = 0;
  QString measuredEngine;
  int solids = 0;
  bool closed = false;
  bool hasVolume = false;
  double volumeMm3 = 0;
  double measuredAreaMm2 = 0;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
  bool hasCentre = false;
  std::array<double, 3> centreOfMassMm{};
  QList<RecordRelation> relations;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;
  QStringList innerUnshown;
  bool read = false;
};

bool ReadCadSectionRecord(const QJsonObject& json, CadSectionRecord& record, QString& reason);
QStringList CadSectionQualifications(const CadSectionRecord& record);

QString SectionAreaText(const CadSectionRecord& record);
QString SectionPerimeterText(const CadSectionRecord& record);
QString SectionLoopText(const CadSectionLoop& loop);
QString SectionExtentsText(const CadSectionRecord& record);
QString SectionReachText(const CadSectionRecord& record);
QString SectionPlaneText(const CadSectionRecord& record);
QString SectionCentroidText(const CadSectionRecord& record);
QString SectionLoopSumText(const CadSectionRecord& record);
