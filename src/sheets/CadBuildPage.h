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

class CadBuildPage : public RecordPage {
 public:
  explicit CadBuildPage(QWidget* parent);
  ~CadBuildPage() override;

  // recordPath: the record file read, or empty for a record handed over without one.
  void Show(const CadBuildRecord& record, const QString& recordPath);

  static const std::array<QString, 3> kInertiaRowNames;

 private:
  void DrawPart(const CadBuildRecord& record);
  void DrawQualifications(const CadBuildRecord& record);
  void DrawEngineSays(const CadBuildRecord& record);
  void DrawMeasured(const CadBuildRecord& record);
  void DrawMass(const CadBuildRecord& record);
  void DrawConfiguration(const CadBuildRecord& record);
  void DrawFiles(const CadBuildRecord& record, const QString& recordPath);
  void DrawUnshown(const CadBuildRecord& record);
};
