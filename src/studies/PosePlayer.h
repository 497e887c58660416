#pragma once

#include "records/PosesRecord.h"

#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

// The strip under the viewport that plays a rig's pose track: a Play/Pause button, a
// scrub slider over the frames and the frame and time of the one drawn. It draws
// nothing itself; every frame to draw is announced through FrameWanted.
class PosePlayer : public QWidget {
  Q_OBJECT

 public:
  PosePlayer(QLabel* info, QWidget* parent = nullptr);

  // Loads the track and shows its first frame, stopped; a record without a read track
  // empties the strip.
  void Play(const PosesRecord& record);
  void SetRunning(bool running);
  bool Running() const;
  // Pauses and draws that frame (held within the track).
  void ShowFrame(int frame);
  void Forget();
  void Tick();
  bool Holds() const { return record.read; }
  int Frame() const { return current; }
  int IntervalMs() const { return timer ? timer->interval() : 0; }
  QString FrameSaid() const;
  QString TimeSaid() const;
  QString WhatItSays() const;

 signals:
  void FrameWanted(int frame);

 private:
  void Draw(int frame);
  void Redraw();

  PosesRecord record;
  int current = 0;
  QToolButton* button = nullptr;
  QSlider* scrub = nullptr;
  QLabel* frameLabel = nullptr;
  QLabel* timeLabel = nullptr;
  QTimer* timer = nullptr;
  QPointer<QLabel> info;
};
