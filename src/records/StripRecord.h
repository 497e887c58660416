#pragma once

// A film strip: pictures taken from a video at known moments, with the length of the
// source and the engine that made them, as a small record (kind "strip") that another
// record names in its "of" object under "strip". Here are its strict reader, the marks
// a video still or cut puts on the strip with their readout lines, the mapping between
// seconds and pixels of the strip's axis, and the texts of what the marks state at a
// moment. Plain data and free functions without state.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct VideoCutRecord;
struct VideoStillRecord;

struct StripFrame {
  double atS = 0;     // the picture's moment in the source's seconds
  QString pngPath;    // as the record writes it
  QString path;       // resolved against the record's folder; empty when read without one
  QStringList notShown;
};

struct StripRecord {
  double seconds = 0;  // the source's length, above 0
  int widthPx = 0;
  QList<StripFrame> frames;
  QString sourceFile;
  QString sourceEngine;
  QStringList notShown;        // top-level members not drawn
  QStringList notShownInside;  // "frames[].x" and "source.x", each once, sorted
  bool read = false;
};

struct StripMark {
  QString label;  // "at", "in", "out", "asked", "silence"
  double atS = 0;  // the moment, or the start of the span
  bool span = false;
  double endS = 0;  // the span's end; 0 for a moment
};

struct StripMarks {
  QList<StripMark> marks;
  QStringList lines;  // readout lines reported with the strip's own
};

// folder: the record's absolute folder; when given, every picture must be a regular file
// there. False with a reason of four fields joined by two blanks; what was read before
// the failed check stays in the record, with read false.
bool ReadStripRecord(const QJsonObject& json, const QString& folder, StripRecord& record, QString& reason);
bool ReadStripRecordFile(const QString& path, StripRecord& record, QString& reason);

// The path a record's of.strip names, or empty text.
QString StripNamedBy(const QJsonObject& json);
// The same read from a record file; empty when it does not open as one JSON object.
QString StripNamedByFile(const QString& path);

// Pixel offset on an axis of that width for a moment of a source of that length.
int StripXAt(double at, double length, int width);
// The moment at a pixel offset of the axis.
double StripSecondsAtX(int x, double length, int width);

// "%1  %2 s".
QString StripValueText(const QString& label, double seconds);
// What the marks state at the moment: a span holding it, else a moment mark within the
// tolerance, else the dash.
QString StripValuesAt(const StripMarks& marks, double at, double tolerance);
// One summary line of the record.
QString StripRowText(const StripRecord& record, const QString& label);

StripMarks StripMarksOfStill(const VideoStillRecord& record);
StripMarks StripMarksOfCut(const VideoCutRecord& record);
