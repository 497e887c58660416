/*
 * Holds one drawing sheet as plain values and declares the functions that fill it and turn it into
 * text. ReadDrawingSheetRecord takes the JSON into a DrawingSheetRecord and reports by its bool
 * and a reason; the text functions then take the record, or one view, dimension or absent entry
 * from its lists, by const reference. Numbers start at 0 and texts start empty, so several
 * optional values carry a has flag beside them that tells a recorded 0 or empty text from none.
 */
#pragma once

// The drawing sheet record (.caddrawsheet.json): a technical drawing of a solid, with
// its page and scale, the projected views, the dimensions the kernel and TechDraw each
// measured, the asked-for dimensions that were not placed, the title block and the
// solid's measured figures.

#include "records/RecordRelations.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct DrawingSheetView {
  QString name;
  // While this is false, zeros in direction are only the starting value: a vector of three zeros
  // points nowhere.
  bool hasDirection = false;
  std::array<double, 3> direction{};
  std::array<double, 3> xDirection{};
  std::array<double, 2> atMm{};
  std::array<double, 2> cellMm{};
  int edgesVisible = 0;
  double widthMm = 0;
  double heightMm = 0;
  std::array<double, 2> expectedMm{};
};

struct DrawingSheetDimension {
  QString svgId;
  // The view is held as text, not as a pointer into the record's views, so copying or reordering
  // the lists leaves nothing dangling.
  QString view;
  QString of;
  QString kind;
  QString unit;
  double valueMm = 0;
  double techDrawMm = 0;
  double agreementMm = 0;
  QString subshapeRef;
  QString subshapeKind;
  QString subshapeGeometry;
  QString subshapeToken;
  int subshapeIndex = 0;
  double subshapeSizeMm = 0;
  // Needed because subshapeRadiusMm starts at 0, which by itself would look like a measured
  // radius.
  bool hasSubshapeRadius = false;
  double subshapeRadiusMm = 0;
  bool relocated = false;
  int viewEdge = 0;
  std::array<double, 2> atMm{};
  std::array<double, 2> fromMm{};
  std::array<double, 2> toMm{};
};

struct DrawingSheetAbsent {
  QString view;
  QString of;
  QString kind;
  QString why;
};

struct DrawingSheetRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString techDraw;
  QString recordedAt;
  QString ofPath;
  QString ofSha256;
  QString svgPath;
  QString svgSha256;
  QString documentPath;
  QString documentSha256;
  bool documentByteStable = false;
  QString sheet;
  bool hasPageMm = false;
  std::array<double, 2> pageMm{};
  double scale = 0;
  QString scaleLabel;
  QString scaleRule;
  QString arrangement;
  QString titleDrawing;
  QString titleSheet;
  QString titleScale;
  QString titleUnits;
  QString titleOf;
  QString titleOfSha256;
  QString titleDrawnAt;
  QString titleDrawnWith;
  bool hasPart = false;
  QString part;
  bool hasNumber = false;
  QString number;
  bool hasMaterial = false;
  QString material;
  bool hasFinish = false;
  QString finish;
  bool hasDrawnBy = false;
  QString drawnBy;
  QList<DrawingSheetView> views;
  QList<DrawingSheetDimension> dimensions;
  QList<DrawingSheetAbsent> absent;
  QString measuredEngine;
  int solids = 0;
  bool closed = false;
  bool hasVolume = false;
  double volumeMm3 = 0;
  double areaMm2 = 0;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
  bool hasCentre = false;
  std::array<double, 3> centreOfMassMm{};
  QList<RecordRelation> relations;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;
  QStringList innerUnshown;
  // Starts false, so a record that was merely constructed does not pass for one that was read.
  bool read = false;
};

bool ReadDrawingSheetRecord(const QJsonObject& json, DrawingSheetRecord& out, QString& reason);
QStringList DrawingSheetQualifications(const DrawingSheetRecord& record);

// Taking the flag and the text apart lets one function serve each optional title pair, from
// hasPart and part to hasDrawnBy and drawnBy.
QString SheetTitleFieldText(bool has, const QString& text);
QString SheetScaleText(const DrawingSheetRecord& record);
QString SheetPageText(const DrawingSheetRecord& record);
QString SheetKernelText(const DrawingSheetDimension& dimension);
QString SheetTechDrawText(const DrawingSheetDimension& dimension);
QString SheetAgreementText(const DrawingSheetDimension& dimension);
QString SheetDimensionOfText(const DrawingSheetDimension& dimension);
QString SheetAbsentOfText(const DrawingSheetAbsent& absent);
QString SheetDimensionWhereText(const DrawingSheetDimension& dimension);
QString SheetViewLookText(const DrawingSheetView& view);
QString SheetViewSizeText(const DrawingSheetView& view);
QString SheetViewExpectedText(const DrawingSheetView& view);
QString SheetViewAtText(const DrawingSheetView& view);
