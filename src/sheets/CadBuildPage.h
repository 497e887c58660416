#pragma once

// The read-only sheet of a part build record: the part, what the window adds, what
// the spec asked for and what missed, what the kernel measured off the exported
// solid, mass and inertia, the configuration built, the files written (with what
// lies beside the record now and the mesh's triangles counted from disk), and the
// members no row draws. Nothing of the record is kept after Show.

#include "records/CadBuildRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;

class CadBuildPage : public QWidget {
 public:
  explicit CadBuildPage(QWidget* parent);
  ~CadBuildPage() override;

  // recordPath: the record file read, or empty for a record handed over without one.
  void Show(const CadBuildRecord& record, const QString& recordPath);
  void SayRefused(const QString& heading, const QString& reason);
  void Clear();

  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);

  static const std::array<QString, 3> kInertiaRowNames;

 private:
  void Heading(const QString& text);
  QLabel* Row(const QString& label, const QString& value, const QColor& ink);
  QLabel* ReasonedRow(const QString& objectName, const QString& label, const QString& value,
                      const QString& reason, const QColor& ink);

  void DrawPart(const CadBuildRecord& record);
  void DrawQualifications(const CadBuildRecord& record);
  void DrawEngineSays(const CadBuildRecord& record);
  void DrawMeasured(const CadBuildRecord& record);
  void DrawMass(const CadBuildRecord& record);
  void DrawConfiguration(const CadBuildRecord& record);
  void DrawFiles(const CadBuildRecord& record, const QString& recordPath);
  void DrawUnshown(const CadBuildRecord& record);

  SheetFrame frame_;
};
