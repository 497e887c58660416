#pragma once

// The read-only sheet of a standard-part record: the designation and its standard,
// one row per figure of the standard, what the built solid is and is not, what the
// kernel measured off the exported file, the configuration built, the files written,
// how the figures were established, and the members no row draws. It looks for no
// file on disk.

#include "records/PartBuildRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class PartBuildSheet : public RecordPage {
 public:
  explicit PartBuildSheet(QWidget* parent);
  ~PartBuildSheet() override;

  void Show(const PartBuildRecord& record);

  // The width of the figure column of the last Show.
  int FigureColumnWidth() const { return figureWidth_; }

  static const QString WHY_FIGURE;

 private:
  void DrawPart(const PartBuildRecord& record);
  void DrawQualifications(const PartBuildRecord& record);
  void DrawEngineSays(const PartBuildRecord& record);
  void DrawFigures(const PartBuildRecord& record);
  void FigureRow(const PartBuildDimension& dimension);
  void DrawGeometry(const PartBuildRecord& record);
  void DrawMeasured(const PartBuildRecord& record);
  void DrawConfiguration(const PartBuildRecord& record);
  void DrawFiles(const PartBuildRecord& record);
  void DrawEstablishedBy(const PartBuildRecord& record);
  void DrawUnshown(const PartBuildRecord& record);

  int figureWidth_ = 0;
};
