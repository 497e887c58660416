#pragma once

// Writes an animation of an off-screen viewport as an MP4: ffmpeg (found through the
// engine's doctor) reads raw RGBA frames on its standard input, one frame drawn per
// turn of the event loop, and the video's record is written beside it when ffmpeg is
// done. A video never replaces a file that is there.

#include "common/FieldRecord.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <QImage>

#include <functional>
#include <memory>

class QProcess;
class ViewportVideoPipe;
class ViewportWidget;

// What to draw and where: copied whole into the writer.
struct ViewportVideoAsk {
  QString animation;  // "grow", "mode", "steps" or "poses"; any other text is drawn as steps
  int frames = 48;
  double fps = 24;
  int cycles = 2;  // oscillations over the whole video (mode)
  int mode = 1;    // the mode shown, from 1
  QSize size{1920, 1080};
  double frequencyHz = -1;  // negative: none
  double poseStepSeconds = 0;  // seconds between two frames of the pose track (poses)
  double largestMm = -1;  // negative: the viewport's own largest move
  bool outOfDate = false;  // the result is of an earlier set-up
  QString name;
  QString of;      // the file animated (the field sidecar or the poses record)
  QString record;  // the record the file belongs to; empty when none
  QString videoPath;
  QString recordPath;
  QString ffmpeg;
  QString askedBy;
  QStringList mismatches;  // known ways the video departs from the ask
};

class ViewportVideo : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(bool ok, const QString& sentence, const QJsonObject& record)>;

  // Takes the viewport over (it is deleted with the writer); nothing starts yet.
  ViewportVideo(QObject* parent, ViewportWidget* viewport, const ViewportVideoAsk& ask, Done done);
  ~ViewportVideo() override;

  // Calls back once with ffmpeg's path and an empty reason, or an empty path and why.
  static void FindFfmpeg(QObject* owner, std::function<void(const QString& path, const QString& reason)> found);
  // The path or reason of a doctor answer, as FindFfmpeg reads it.
  static void FfmpegOfDoctor(const QJsonObject& doctor, QString& path, QString& reason);

  void Start();
  void Stop();
  // Started and not yet finished.
  bool Writing() const { return running && !finished; }

  static QStringList EncoderArgs(const QString& listing, const QSize& size, double fps, QString& encoder,
                                 bool& repeatable);
  static double PhaseOf(const QString& animation, int frame, int frames, int cycles);
  // The pose track's frame shown in video frame `frame`, and the video frames that show
  // a whole track of trackFrames frames.
  static int PoseFrameOf(int frame, double fps, double stepSeconds, int trackFrames);
  static int PoseVideoFrames(double fps, double stepSeconds, int trackFrames);
  static double JsHypot3(double x, double y, double z);
  static double LargestDisplacementOf(const FieldRecord& field, int column);
  // Four significant figures, as the frames and the summary show numbers.
  static QString Sig4(double x);
  // ffmpeg's -framerate: six decimals at most, trailing zeros and point removed.
  static QString FpsText(double fps);

 signals:
  void Progress(int drawn, int total);

 private:
  void ChooseEncoder();
  void StartEncoder(const QStringList& encoderArgs);
  void NextFrame();
  void DrawFrame(int frame, QJsonObject& entry);
  void DrawFieldFrame(int frame, QJsonObject& entry, QStringList& figures);
  // Reads the frame back, paints its figure lines and writes it into ffmpeg's pipe.
  void SendFrame(int frame, const QStringList& figures);
  // Draws the scene once and reads it into frameImage as a grab of it converted to RGBA
  // would hold it; false where that cannot be done here, and the frame is grabbed.
  bool ReadFrameBack();
  void ReleaseReadBack();
  // Bytes handed to ffmpeg that it has not yet taken.
  qint64 FramesWaiting() const;
  void Fail(const QString& reason);
  void Finish(int exitCode);

  QPointer<ViewportWidget> viewport;  // owned; guarded, since its window may delete it first
  ViewportVideoAsk ask;
  Done done;
  QPointer<QProcess> encoderChild;
  QString encoder;
  bool repeatable = false;
  int written = 0;
  bool running = false;
  bool finished = false;
  bool encoderStarted = false;
  QJsonArray frameEntries;
  double drawTotalMs = 0;
  double pipeTotalMs = 0;
  QElapsedTimer runClock;
  QElapsedTimer tailClock;
  QString ffmpegSaid;
  QString rendererSaid;
  // The frame as read back and sent, reused from frame to frame.
  QImage frameImage;
  // Where a multisampled frame is resolved before it is read.
  unsigned int resolveFramebuffer = 0;
  unsigned int resolveColour = 0;
  QSize resolveSize;
  // ffmpeg's standard input, written by a thread of its own; null where no such pipe
  // could be made, and the frames go through the child's own channel.
  std::unique_ptr<ViewportVideoPipe> pipe;
};
