#pragma once

// The read-only page of a plane section record: the cut, what the window adds, what
// was asked and what did not hold, the section's figures, its loops and how the
// drawing was made, the solid it cut, the files, and the members no row draws. It
// never opens the drawing; the section outline view draws it.

#include "records/CadSectionRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class CadSectionPage : public RecordPage {
 public:
  explicit CadSectionPage(QWidget* parent);
  ~CadSectionPage() override;

  // recordPath: the record file read, or empty for a record handed over without one.
  void Show(const CadSectionRecord& record, const QString& recordPath);

 private:
  void DrawCut(const CadSectionRecord& record);
  void DrawQualifications(const CadSectionRecord& record);
  void DrawEngineSays(const CadSectionRecord& record);
  void DrawMeasured(const CadSectionRecord& record);
  void DrawLoops(const CadSectionRecord& record);
  void DrawSolid(const CadSectionRecord& record);
  void DrawFiles(const CadSectionRecord& record, const QString& recordPath);
  void DrawUnshown(const CadSectionRecord& record);
};
