#pragma once

// The read-only sheet of a measurement record: the one figure and how it was taken,
// what the window adds, the engine's sentences, every subshape it was taken of with
// the token that finds it again, the nearest points and the perpendicular separation,
// and the members no row draws. It opens no file.

#include "records/MeasureRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class MeasureSheet : public RecordPage {
 public:
  explicit MeasureSheet(QWidget* parent);
  ~MeasureSheet() override;

  void Show(const RuzEzidoraRecord& record);

  static const QString WHY_SIZE;
  static const QString WHY_TOKEN;

 private:
  void DrawFigure(const RuzEzidoraRecord& record);
  void DrawQualifications(const RuzEzidoraRecord& record);
  void DrawEngineSays(const RuzEzidoraRecord& record);
  void DrawSubshapes(const RuzEzidoraRecord& record);
  void DrawBetween(const RuzEzidoraRecord& record);
  void DrawUnshown(const RuzEzidoraRecord& record);
};
