#pragma once

// The read-only sheet of a video still record: the moment one frame was asked for, the
// picture written and how the byte reader sized it, the command that made it, what the
// window adds, and the members no row draws. It opens no file.

#include "records/VideoRecords.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class VideoStillSheet : public RecordPage {
 public:
  explicit VideoStillSheet(QWidget* parent);
  ~VideoStillSheet() override;

  void Show(const VideoStillRecord& record);

 private:
  void DrawStill(const VideoStillRecord& record);
  void DrawQualifications(const VideoStillRecord& record);
  void DrawEngineSays(const VideoStillRecord& record);
  void DrawAsked(const VideoStillRecord& record);
  void DrawWritten(const VideoStillRecord& record);
  void DrawCommand(const VideoStillRecord& record);
  void DrawUnshown(const VideoStillRecord& record);
};
