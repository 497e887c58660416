#pragma once

// The read-only page of a plane section record: the cut, what the window adds, what
// was asked and what did not hold, the section's figures, its loops and how the
// drawing was made, the solid it cut, the files, and the members no row draws. It
// never opens the drawing; the section outline view draws it.

#include "records/CadSectionRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class QLabel;

class CadSectionPage : public QWidget {
 public:
  explicit CadSectionPage(QWidget* parent);
  ~CadSectionPage() override;

  // recordPath: the record file read, or empty for a record handed over without one.
  void Show(const CadSectionRecord& record, const QString& recordPath);
  void SayRefused(const QString& heading, const QString& reason);
  void Clear();

  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);

 private:
  void Heading(const QString& text);
  QLabel* Row(const QString& label, const QString& value, const QColor& ink);
  QLabel* ReasonedRow(const QString& objectName, const QString& label, const QString& value,
                      const QString& reason, const QColor& ink);

  void DrawCut(const CadSectionRecord& record);
  void DrawQualifications(const CadSectionRecord& record);
  void DrawEngineSays(const CadSectionRecord& record);
  void DrawMeasured(const CadSectionRecord& record);
  void DrawLoops(const CadSectionRecord& record);
  void DrawSolid(const CadSectionRecord& record);
  void DrawFiles(const CadSectionRecord& record, const QString& recordPath);
  void DrawUnshown(const CadSectionRecord& record);

  SheetFrame frame_;
};
