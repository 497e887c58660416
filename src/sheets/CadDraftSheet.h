#pragma once

// The read-only sheet of a draft layout record: the layout, what the window adds,
// what the engine said, the shapes and the dimensions as two tables, the sheet's
// extents, the drawing files it wrote, and the members no row draws. Nothing on this
// page looks at the disk, and nothing of the record is kept after Show.

#include "records/CadDraftRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

#include <array>

class CadDraftSheet : public RecordPage {
 public:
  explicit CadDraftSheet(QWidget* parent);
  ~CadDraftSheet() override;

  void Show(const CadDraftRecord& record);

  // "polyline, 3 edges"; one edge is "edge".
  static QString ShapeKindText(const CadDraftShape& shape);
  // "x, y, z mm" when present, else the dash.
  static QString Point(const std::array<double, 3>& xyz, bool present);

  static const QString WHY_SHAPE;
  static const QString WHY_DIMENSION;

 private:
  void Columns(int firstWidth, int secondWidth, const QString& first, const QString& second,
               const QString& third, int nameWidth);
  void ShapeRow(const CadDraftShape& shape);
  void DimensionRow(const CadDraftDimension& dimension);

  void DrawLayout(const CadDraftRecord& record);
  void DrawQualifications(const CadDraftRecord& record);
  void DrawEngineSays(const CadDraftRecord& record);
  void DrawShapes(const CadDraftRecord& record);
  void DrawDimensions(const CadDraftRecord& record);
  void DrawSheet(const CadDraftRecord& record);
  void DrawFiles(const CadDraftRecord& record);
  void DrawUnshown(const CadDraftRecord& record);

  int shapeKindWidth_ = 0;
  int shapeLengthWidth_ = 0;
  int dimensionOfWidth_ = 0;
  int dimensionFigureWidth_ = 0;
};
