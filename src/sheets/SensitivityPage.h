#pragma once

// The read-only sheet of a shape sensitivity record: the study, what the window adds,
// what the study cannot do, the objective, the trial step and its verdict on the
// gradient, the ends of the filtered field, the mesh and design set, the part it
// studied and the members no row draws. It opens no file and keeps no record.

#include "records/SensitivityRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class SensitivityPage : public RecordPage {
 public:
  explicit SensitivityPage(QWidget* parent);
  ~SensitivityPage() override;

  // recordPath: the file the record was read from; it only serves the "Saved" row.
  void Show(const SensitivityRecord& record, const QString& recordPath);

 private:
  void DrawStudy(const SensitivityRecord& record);
  void DrawQualifications(const SensitivityRecord& record);
  void DrawCannot(const SensitivityRecord& record);
  void DrawObjective(const SensitivityRecord& record);
  void DrawTrial(const SensitivityRecord& record);
  void DrawField(const SensitivityRecord& record);
  void DrawMesh(const SensitivityRecord& record);
  void DrawFiles(const SensitivityRecord& record, const QString& recordPath);
  void DrawUnshown(const SensitivityRecord& record);
};
