#pragma once

// The read-only sheet of a measurement record: the one figure and how it was taken,
// what the window adds, the engine's sentences, every subshape it was taken of with
// the token that finds it again, the nearest points and the perpendicular separation,
// and the members no row draws. It opens no file.

#include "records/MeasureRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class QLabel;

class MeasureSheet : public QWidget {
 public:
  explicit MeasureSheet(QWidget* parent);
  ~MeasureSheet() override;

  void Show(const RuzEzidoraRecord& record);
  void SayRefused(const QString& heading, const QString& reason);
  void Clear();

  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);

  static const QString WHY_SIZE;
  static const QString WHY_TOKEN;

 private:
  void Heading(const QString& text);
  QLabel* Row(const QString& label, const QString& value, const QColor& ink);
  QLabel* ReasonedRow(const QString& objectName, const QString& label, const QString& value,
                      const QString& reason, const QColor& ink);

  void DrawFigure(const RuzEzidoraRecord& record);
  void DrawQualifications(const RuzEzidoraRecord& record);
  void DrawEngineSays(const RuzEzidoraRecord& record);
  void DrawSubshapes(const RuzEzidoraRecord& record);
  void DrawBetween(const RuzEzidoraRecord& record);
  void DrawUnshown(const RuzEzidoraRecord& record);

  SheetFrame frame_;
};
