/*
 * Holds one layout record in plain value types, with the reader that fills it and the functions
 * that word it for display. Numbers start at 0 and flags at false, so a has flag must be checked
 * before the value beside it is used.
 */
#pragma once

// The draft layout record (.caddraft.json): the 2D shapes laid out on a working plane,
// the dimensions measured on them beside the figures the spec asked for, and totals.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct CadDraftShape {
  QString name;
  QString kind;
  bool closed = false;
  int edges = 0;
  double lengthMm = 0;
  // False for a null area; areaMm2 is then not a measurement.
  bool hasArea = false;
  double areaMm2 = 0;
  bool hasFrom = false;
  std::array<double, 3> fromMm{};
  bool hasTo = false;
  std::array<double, 3> toMm{};
};

struct CadDraftDimension {
  QString of;
  QString kind;
  // Shown only for dimensions of kind length.
  int edge = 0;
  double measuredMm = 0;
  bool hasFrom = false;
  std::array<double, 3> fromMm{};
  bool hasTo = false;
  std::array<double, 3> toMm{};
  // False when no figure was asked for, which differs from asking for 0.
  bool hasExpect = false;
  double expectMm = 0;
};

struct CadDraftRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString plane;
  QString svgPath;
  QString svgSha256;
  QString dxfPath;
  QString dxfSha256;
  QList<CadDraftShape> shapes;
  QList<CadDraftDimension> dimensions;
  // A count, not the texts of the notes.
  int notes = 0;
  int totalShapes = 0;
  int totalClosed = 0;
  double totalLengthMm = 0;
  double totalAreaMm2 = 0;
  bool hasExtents = false;
  std::array<double, 2> extentsMm{};
  double outlineDeflectionMm = 0;
  QString dxfHolds;
  QStringList askedFor;
  QStringList mismatches;
  // Unknown top-level names; those inside nested objects go to innerUnshown with a prefix.
  QStringList unshown;
  QStringList innerUnshown;
  // Set only once the whole record has been filled.
  bool read = false;
};

bool ReadCadDraftRecord(const QJsonObject& json, CadDraftRecord& out, QString& reason);
QStringList CadDraftQualifications(const CadDraftRecord& record);

QString DraftDimensionOfText(const CadDraftDimension& dimension);
QString DraftLengthText(const CadDraftShape& shape);
QString DraftAreaText(const CadDraftShape& shape);
QString DraftMeasuredText(const CadDraftDimension& dimension);
QString DraftAskedText(const CadDraftDimension& dimension);
QString DraftExtentsText(const CadDraftRecord& record);
