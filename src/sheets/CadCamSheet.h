#pragma once

// The read-only sheet of a milling record: the job, what the window adds, what the
// engine said, the files it read and wrote, the tool and spindle, the stock and part
// boxes, the depths, lengths and times read back out of the posted G-code, how far
// the path keeps from the solid, the relations, and the members no row draws. The
// sheet reads no file and keeps nothing of the record after Show, so the CAM
// workspace can hand it a record it loaded itself.

#include "records/CadCamRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class CadCamSheet : public RecordPage {
 public:
  explicit CadCamSheet(QWidget* parent);
  ~CadCamSheet() override;

  void Show(const CadCamRecord& record);

  static const QString WHY_BOX;

 private:
  void Columns(const QString& first, const QString& second, const QString& third);
  void BoxRow(const QString& name, const QString& label, const double (&box)[6], const QString& reason);

  void DrawJob(const CadCamRecord& record);
  void DrawQualifications(const CadCamRecord& record);
  void DrawEngineSays(const CadCamRecord& record);
  void DrawFiles(const CadCamRecord& record);
  void DrawTool(const CadCamRecord& record);
  void DrawBoxes(const CadCamRecord& record);
  void DrawDepths(const CadCamRecord& record);
  void DrawLengths(const CadCamRecord& record);
  void DrawTime(const CadCamRecord& record);
  void DrawClearance(const CadCamRecord& record);
  void DrawRelations(const CadCamRecord& record);
  void DrawUnshown(const CadCamRecord& record);

  int boxColumnWidth_ = 0;
};
