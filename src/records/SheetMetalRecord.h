/*
 * Holds the parsed record as plain values and declares the one reader that fills it, with the
 * functions that turn it into text. Call ReadSheetMetalRecord first and use the rest when it
 * returns true. Lengths, areas and volumes are in the unit their names end with, and figures are
 * kept as recorded, with no rounding.
 */
#pragma once

// The sheet metal record (.cadsheetmetal.json): a part folded from one strip, with its
// legs and bends, the flat blank it is cut from, the folded volume worked out and
// measured, and the stretch check between blank and folded part.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct SheetMetalBend {
  qint32 index = 0;
  double angleDeg = 0;
  // Read from the file beside angleDeg; neither is worked out from the other.
  double angleRad = 0;
  double radiusMm = 0;
  QString direction;
  double kFactor = 0;
  // Where kFactor came from. A text starting with "handbook" is counted in the qualifications.
  QString kFactorFrom;
  double allowanceMm = 0;
};

// The stretch of the flat blank that one bend takes up; its width is that bend's allowance.
struct SheetMetalBendPlace {
  qint32 index = 0;
  double startMm = 0;
  double endMm = 0;
};

struct SheetMetalRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString stepPath;
  QString stepSha256;
  bool stepStampFlattened = false;
  double thicknessMm = 0;
  double widthMm = 0;
  // In order along the strip: leg i comes just before bend i.
  QList<double> legsMm;
  QList<SheetMetalBend> bends;
  QString allowanceFormula;
  QString kFactorSource;
  double flatLengthMm = 0;
  double flatWidthMm = 0;
  double flatAreaMm2 = 0;
  double flatOutlineLengthMm = 0;
  double closedFormVolumeMm3 = 0;
  double toleranceMm3 = 0;
  QString measuredEngine;
  qint32 solids = 0;
  bool closed = false;
  // Test this before using volumeMm3, whose 0 may be only the default.
  bool hasVolume = false;
  double volumeMm3 = 0;
  double areaMm2 = 0;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
  bool hasCentre = false;
  std::array<double, 3> centreOfMassMm{};
  double blankVolumeMm3 = 0;
  // From the stretch object, and separate from volumeMm3, which comes from folded.measured.
  double foldedVolumeMm3 = 0;
  double differenceMm3 = 0;
  double boundMm3 = 0;
  QStringList mismatches;
  QStringList unshown;
  // Unknown members of nested objects, with their path in front, sorted.
  QStringList innerUnshown;
  bool read = false;
};

// Returns false with a sentence in reason, leaving the record at its defaults.
bool ReadSheetMetalRecord(const QJsonObject& json, SheetMetalRecord& record, QString& reason);
QStringList SheetMetalQualifications(const SheetMetalRecord& record);
QString SheetMetalFlatSumText(const SheetMetalRecord& record);
QList<SheetMetalBendPlace> SheetMetalBendPlaces(const SheetMetalRecord& record);

QString SheetMetalThicknessText(const SheetMetalRecord& record);
QString SheetMetalWidthText(const SheetMetalRecord& record);
QString SheetMetalLegsText(const SheetMetalRecord& record);
QString SheetMetalFlatText(const SheetMetalRecord& record);
QString SheetMetalFlatAreaText(const SheetMetalRecord& record);
QString SheetMetalStretchText(const SheetMetalRecord& record);
QString BendAngleText(const SheetMetalBend& bend);
QString BendKText(const SheetMetalBend& bend);
QString BendRadiusText(const SheetMetalBend& bend);
QString BendAllowanceText(const SheetMetalBend& bend);
