#pragma once
// The record the engine's render verb answers with and writes beside the subject as
// <name>.render.json, read strictly, and the state of one render as the render page
// shows it.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One entry of the record's parts.
struct RenderPartRow {
  QString name;
  QString path;
  QString sha256;
  QString mesh;
  int triangles = 0;
  std::array<double, 3> atMm{0, 0, 0};
  std::array<double, 3> axis{0, 0, 1};
  double angleDeg = 0;
  QString materialKind;
  QString colour;
  bool roughnessGiven = false;
  double roughness = 0;
};

// A render record as read; empty texts, zeros and false until read.
struct RenderFacts {
  bool read = false;
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  bool tessellatedWithGiven = false;
  QString tessellatedWith;
  bool ofGiven = false;
  QString ofPath;
  QString ofSha256;
  QList<RenderPartRow> parts;
  QString imagePath;
  QString imageSha256;
  int width = 0;
  int height = 0;
  qint64 bytes = 0;
  bool viewGiven = false;
  QString view;
  std::array<double, 3> atMm{0, 0, 0};
  std::array<double, 3> lookAtMm{0, 0, 0};
  double lensMm = 0;
  QString lighting;
  QString background;
  int samples = 0;
  int seed = 0;
  bool denoise = false;
  QString viewTransform;
  QString deviceAsked;
  QString deviceCycles;
  QStringList deviceUsed;
  bool threadsGiven = false;
  int threads = 0;
  int triangles = 0;
  QString ranOnWhere;
  QString ranOnSaid;
  bool ranOnFromGiven = false;
  QString ranOnFrom;
  double renderSeconds = 0;
  double wallSeconds = 0;
  QString sameImageWhen;
  QStringList askedFor;
  QStringList mismatches;
  QStringList notShown;
};

// What the render page shows of one render.
struct RenderShown {
  QString subject;     // absolute path of the file drawn; empty when nothing was chosen
  QString folder;      // the folder the record's image path is resolved against
  RenderFacts facts;   // empty until a render answered
  QString recordPath;  // the .render.json, once read
  QString reason;      // why there is no picture; empty after a good render
  QString verdict;     // the short heading of a failure; empty after a good render
};

// True when the record was accepted; else false with one sentence in why. On a
// refusal facts.read stays false.
bool ReadRenderRecord(const QJsonObject& record, RenderFacts& facts, QString& why);
