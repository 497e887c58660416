#pragma once

// The read-only sheet of a video cut record: the span asked of ffmpeg, the length read
// back off the clip and by how much it differs, the clip written and the command that
// made it, what the window adds, and the members no row draws. It opens no file.

#include "records/VideoRecords.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class VideoCutSheet : public RecordPage {
 public:
  explicit VideoCutSheet(QWidget* parent);
  ~VideoCutSheet() override;

  void Show(const VideoCutRecord& record);

 private:
  void DrawCut(const VideoCutRecord& record);
  void DrawQualifications(const VideoCutRecord& record);
  void DrawEngineSays(const VideoCutRecord& record);
  void DrawAsked(const VideoCutRecord& record);
  void DrawMeasured(const VideoCutRecord& record);
  void DrawWritten(const VideoCutRecord& record);
  void DrawCommand(const VideoCutRecord& record);
  void DrawUnshown(const VideoCutRecord& record);
};

// The size of a file as the record states it: "%1 bytes", truncated toward zero and in
// plain digits without separators.
QString VideoBytesText(double bytes);
