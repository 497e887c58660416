#pragma once

// The engine's route record (.cadroute.json): a harness of wires or tubes, each route
// with its diameter, bend limits, lengths, turns and swept solid, each pair of routes
// with the closest approach the kernel measured and the polyline bracket that checks
// it, and the totals. Read strictly; the route sheet draws it.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QJsonObject;

struct CadRouteTurn {
  int index = 0;
  bool hasAt = false;
  std::array<double, 3> atMm{};
  double turnDeg = 0;
  double radiusMm = 0;
  double arcLengthMm = 0;
  double tangentMm = 0;
};

struct CadRoutePath {
  QString name;
  QString kind;
  double diameterMm = 0;
  double minBendRadiusMm = 0;
  bool hasMinBendRatio = false;
  double minBendRatio = 0;
  bool hasPolylineLength = false;
  double polylineLengthMm = 0;
  double routedLengthMm = 0;
  bool hasCornerSaving = false;
  double cornerSavingMm = 0;
  QList<CadRouteTurn> turns;
  bool hasArcOffPolyline = false;
  double arcOffPolylineMm = 0;
  bool hasPolylineOffArc = false;
  double polylineOffArcMm = 0;
  bool hasKernelLength = false;
  double kernelLengthMm = 0;
  bool hasLengthAgreement = false;
  double lengthAgreementMm = 0;
  bool hasSolids = false;
  int solids = 0;
  bool hasClosed = false;
  bool closed = false;
  bool hasVolume = false;
  double volumeMm3 = 0;
  bool hasSweptVolume = false;
  double sweptVolumeMm3 = 0;
  bool hasArea = false;
  double areaMm2 = 0;
};

struct CadRoutePair {
  QString a;
  QString b;
  double kernelDistanceMm = 0;
  bool hasAtA = false;
  std::array<double, 3> atAMm{};
  bool hasAtB = false;
  std::array<double, 3> atBMm{};
  double sumOfRadiiMm = 0;
  double gapMm = 0;
  bool hasOverlap = false;
  double overlapMm = 0;
  bool hasPolylineDistance = false;
  double polylineDistanceMm = 0;
  bool hasLowerBound = false;
  double lowerBoundMm = 0;
  bool hasUpperBound = false;
  double upperBoundMm = 0;
  bool hasWithinBounds = false;
  bool withinBounds = false;
};

struct CadRouteRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString stepPath;
  QString stepSha256;
  bool stepStampFlattened = false;
  QList<CadRoutePath> paths;
  QList<CadRoutePair> pairs;
  bool hasClosestPair = false;
  CadRoutePair closestPair;
  double totalLengthMm = 0;
  bool hasTotalPolylineLength = false;
  double totalPolylineLengthMm = 0;
  bool hasMinClearance = false;
  double minClearanceMm = 0;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;
  QStringList pathUnshown;
  QStringList pairUnshown;
  bool read = false;
};

// On false the record is empty and reason holds one sentence; on true reason is left
// as it was.
bool ReadCadRouteRecord(const QJsonObject& json, CadRouteRecord& record, QString& reason);

// A small length for the route sheet: "-" when not known, "< " and the figure of
// 0.000001 mm below that, else the figure at 6 places with its zeros kept.
QString RouteSmallMm(bool known, double mm);
