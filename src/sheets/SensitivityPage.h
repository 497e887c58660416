#pragma once

// The read-only sheet of a shape sensitivity record: the study, what the window adds,
// what the study cannot do, the objective, the trial step and its verdict on the
// gradient, the ends of the filtered field, the mesh and design set, the part it
// studied and the members no row draws. It opens no file and keeps no record.

#include "records/SensitivityRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class QLabel;

class SensitivityPage : public QWidget {
 public:
  explicit SensitivityPage(QWidget* parent);
  ~SensitivityPage() override;

  // recordPath: the file the record was read from; it only serves the "Saved" row.
  void Show(const SensitivityRecord& record, const QString& recordPath);
  void SayRefused(const QString& title, const QString& reason);
  void Clear();

  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);

 private:
  void Heading(const QString& text);
  QLabel* Row(const QString& label, const QString& value, const QColor& ink);
  QLabel* ReasonedRow(const QString& objectName, const QString& label, const QString& value,
                      const QString& reason, const QColor& ink);

  void DrawStudy(const SensitivityRecord& record);
  void DrawQualifications(const SensitivityRecord& record);
  void DrawCannot(const SensitivityRecord& record);
  void DrawObjective(const SensitivityRecord& record);
  void DrawTrial(const SensitivityRecord& record);
  void DrawField(const SensitivityRecord& record);
  void DrawMesh(const SensitivityRecord& record);
  void DrawFiles(const SensitivityRecord& record, const QString& recordPath);
  void DrawUnshown(const SensitivityRecord& record);

  SheetFrame frame_;
};
