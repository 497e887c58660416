#pragma once

// The records the engine's video kernel writes beside what it makes out of a video: a
// still (one decoded frame written as a PNG, .videostill.json) and a cut (a span copied
// into a clip by stream copy, .videocut.json). Strict readers: a record without a
// member every such record carries is refused with one sentence, and the members no
// sheet draws are named rather than dropped.

#include <QJsonObject>
#include <QString>
#include <QStringList>

struct VideoStillRecord {
  QString name;
  QString engine;
  QString recordedAt;
  QString ofPath;    // the video the frame was decoded from, relative to the project root
  QString ofSha256;  // that video's digest as the run recorded it
  QStringList argv;  // absolute paths already replaced by file names
  double atSeconds = 0;  // the moment asked for
  QString outputPath;
  QString outputSha256;
  QString outputFormat;  // what the byte reader found in the file's header
  double outputBytes = 0;
  bool hasWidth = false;
  int width = 0;
  bool hasHeight = false;
  int height = 0;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;        // top-level members no row draws
  QStringList unshownOutput;  // members inside "output" no row draws, without a prefix
};

struct VideoCutRecord {
  QString name;
  QString engine;
  QString recordedAt;
  QString ofPath;
  QString ofSha256;
  QStringList argv;
  double fromSeconds = 0;
  double toSeconds = 0;
  double requestedSeconds = 0;
  bool hasMeasured = false;
  double measuredSeconds = 0;  // the length read off the clip that landed
  bool hasOffBy = false;
  double offBySeconds = 0;  // measured length less asked length
  QString outputPath;
  QString outputSha256;
  double outputBytes = 0;
  bool hasOutputSeconds = false;
  double outputSeconds = 0;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;
  QStringList unshownOutput;
};

// True when read; on false why holds one sentence and the record is left empty. why is
// written only on failure.
bool ReadVideoStillRecord(const QJsonObject& json, VideoStillRecord& record, QString& why);
bool ReadVideoCutRecord(const QJsonObject& json, VideoCutRecord& record, QString& why);

// What the window adds to a read record: "topic\tanswer\tfields\nexplanation" each.
QStringList VideoStillQualifications(const VideoStillRecord& record);
QStringList VideoCutQualifications(const VideoCutRecord& record);

// "%1 s" with the value to at most six places, or the dash when not present.
QString VideoSecondsText(bool present, double seconds);
// "%1 x %2 px" when both sides were sized, else the dash.
QString VideoPixelSizeText(const VideoStillRecord& record);
