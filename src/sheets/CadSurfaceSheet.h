#pragma once

// The read-only sheet of a surface record: the surface, what the window adds, what the
// spec asked and what missed, the kernel's shape beside the shape the exported STEP
// reads back as with this window's agreement of each printed pair, the open edges of
// each, the file written, and the members no row draws. It opens no file.

#include "records/CadSurfaceRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class CadSurfaceSheet : public RecordPage {
 public:
  explicit CadSurfaceSheet(QWidget* parent);
  ~CadSurfaceSheet() override;

  void Show(const CadSurfaceRecord& record);

  // The width of the two value columns of the last Show.
  int ColumnWidth() const { return columnWidth_; }

  static const QString WHY_COMPARE;

 private:
  void DrawSurface(const CadSurfaceRecord& record);
  void DrawQualifications(const CadSurfaceRecord& record);
  void DrawEngineSays(const CadSurfaceRecord& record);
  void DrawShapes(const CadSurfaceRecord& record);
  void Columns(const QString& first, const QString& second, const QString& third);
  void CompareRow(const QString& name, const QString& label, const QString& kernelText,
                  const QString& stepText, const QString& reason);
  void DrawOpenings(const CadSurfaceRecord& record);
  void DrawFile(const CadSurfaceRecord& record);
  void DrawUnshown(const CadSurfaceRecord& record);

  int columnWidth_ = 0;
};
