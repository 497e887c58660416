#pragma once

// The record written beside a video that this window's viewport drew off screen
// (.viewportvideo.json). Strict reader: a record that lacks a member every such record
// carries, or holds one of the wrong type, is refused with one sentence.

#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct ViewportVideoFrame {
  int index = 0;
  QStringList figures;
  double drawMs = 0;
  double at = 0;
};

struct ViewportVideoRecord {
  QString name;
  QString rendererSaid;
  QString recordedAt;
  QString askedBy;
  QString animation;
  QString ofPath;
  QString ofSha256;
  QString ofRecord;  // empty when the record names none (null)
  QList<ViewportVideoFrame> frames;
  double fps = 0;
  QSize resolution;
  double secondsPerFrame = 0;
  double pipeSecondsPerFrame = 0;
  double encodeTailSeconds = 0;
  double wallSeconds = 0;
  QString videoPath;
  QString videoSha256;
  QString encoder;
  bool repeatable = false;
  QString ffmpeg;
  QStringList mismatches;
  bool hasFrequency = false;
  double frequencyHz = -1;
  bool hasScale = false;  // autoScale and largestMm, written for field animations
  double autoScale = 0;
  double largestMm = 0;
  bool read = false;
};

bool ReadViewportVideoRecord(const QJsonObject& object, ViewportVideoRecord& record, QString& why);
