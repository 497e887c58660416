#pragma once

// The records of the engine's media verbs as the media panel reads them: what a file
// is, how loud it is, what film a directory of frames made, and which formats the
// media reader takes. Strict readers: a record without its defining members is
// refused with one sentence.

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A level the engine may write as a number, or as null for silence.
struct MediaLevel {
  bool known = false;
  bool silent = false;
  double value = 0.0;
};

// A count the answer may carry: known when the member is a number.
struct MediaCount {
  bool known = false;
  qint64 value = 0;
};

// A yes-or-no the answer may carry: known when the member is true or false.
struct MediaYesNo {
  bool known = false;
  bool value = false;
};

// A figure the answer may carry: known when the member is a number.
struct MediaNumber {
  bool known = false;
  double value = 0.0;
};

// Levels per channel, in the file's channel order: known when the member is an array;
// an entry that is not a number is a silent channel (its value 0).
struct MediaChannels {
  bool known = false;
  QList<bool> silent;
  QList<double> values;
};

struct MediaFacts {
  QString file;
  QString sha256;
  QString family;
  QString format;
  QString colourProfile;
  QString videoCodec;
  QString audioCodec;
  QString loudnessBy;
  QString boundingBox;
  QString units;
  qint64 bytes = 0;
  // The canvas and, for animations, the frame as displayed: known when both numbers are.
  bool sizeKnown = false;
  qint64 width = 0;
  qint64 height = 0;
  bool displayedSizeKnown = false;
  qint64 displayedWidth = 0;
  qint64 displayedHeight = 0;
  MediaCount bitDepth;
  MediaCount frames;
  MediaCount sampleRate;
  MediaCount channels;
  MediaCount triangles;
  MediaCount vertices;
  MediaYesNo alpha;
  bool audioKnown = false;  // whether the reader said if there is a sound track
  bool audio = false;
  MediaYesNo lossless;
  MediaYesNo watertight;
  MediaYesNo manifold;
  MediaNumber seconds;
  bool secondsEstimated = false;
  MediaNumber frameRate;
  MediaLevel integratedLufs;
  MediaLevel truePeakDbfs;
  QStringList notMeasured;  // the reader's sentences about questions it did not answer
  QStringList unshown;      // members of the answer this window has no row for
  bool read = false;
};

// One span of silence in a loudness measurement; each end is given only when the
// engine wrote a number for it.
struct MediaSilence {
  bool startGiven = false;
  double startS = 0.0;
  bool endGiven = false;
  double endS = 0.0;
};

struct MediaLoudness {
  QString engine;
  MediaLevel integratedLufs;
  MediaLevel truePeakDbfs;
  MediaLevel rangeLu;
  MediaChannels peakDbfs;
  MediaChannels truePeakDbtp;
  MediaNumber silenceThresholdDb;
  MediaNumber silenceMinSeconds;
  QStringList filtersMissing;  // filters the ffmpeg that ran lacked
  QString record;              // the record file's path; empty when none was written
  QString recordSaid;          // the engine's sentence about the record when it wrote none
  QStringList argv;            // the command line the engine ran
  QStringList unshown;
  bool read = false;
  // video: the silences and the momentary maximum, which the media strip marks.
  bool silencesGiven = false;  // "silences" was an array
  QList<MediaSilence> silences;
  bool momentaryMaxGiven = false;
  double momentaryMaxLufs = 0.0;
};

struct MediaFilm {
  struct Gap {
    int afterIndex = 0;
    double seconds = 0.0;
  };
  QString output;
  QString outputSha256;
  QString engine;
  QString record;
  QString momentsFrom;
  int frames = 0;
  int framesRead = 0;
  int framesNotImages = 0;
  double fps = 0.0;
  double spanSeconds = 0.0;
  double playedSeconds = 0.0;
  bool gapsKnown = false;
  QList<Gap> gaps;
  MediaFacts measured;
  bool measuredRead = false;
  QStringList unshown;
  bool read = false;
  bool dry = false;
};

struct MediaFormats {
  bool answered = false;
  bool listed = false;
  QStringList read;                         // the suffixes the reader takes
  QList<QPair<QString, QString>> refused;   // extension and what it is
  QString answer;                           // the reply's sentence when nothing was listed
};

bool ReadMediaFacts(const QJsonObject& answer, MediaFacts& facts, QString& why);
bool ReadMediaLoudness(const QJsonObject& answer, MediaLoudness& loudness, QString& why);
bool ReadMediaFilm(const QJsonObject& answer, MediaFilm& film, QString& why);
bool ReadMediaFormats(const QJsonObject& answer, MediaFormats& formats, QString& why);

// The file dialog filter for media files: the formats read when they are listed.
QString MediaOpenFilter(const MediaFormats& formats);
