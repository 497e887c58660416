#pragma once

// The engine's mesh edit record (the answer of the mesh verb, also written beside the
// STL as "<name>.meshedit.json"), read strictly: a record that lacks a member its
// writer always writes, or that was written with online access, is refused with one
// sentence; members no page draws are listed, never dropped.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One reading of a mesh: its triangle count and what was measured with it.
struct MeshReadingRow {
  int triangles = 0;
  bool closed = false;
  bool hasVolume = false;
  double volumeMm3 = 0;
  bool hasArea = false;
  double areaMm2 = 0;
  bool hasBox = false;
  std::array<double, 3> boxMinMm{};
  std::array<double, 3> boxMaxMm{};
};

// One check the engine made after a step.
struct MeshCheckRow {
  QString says;
  bool holds = false;
  QString figures;
};

// One modifier as the engine ran it.
struct MeshStepRow {
  QString op;
  QString asked;  // the request for this step in words; may be empty
  MeshReadingRow after;
  bool toolRead = false;
  QString toolPath;
  MeshReadingRow toolReading;
  QList<MeshCheckRow> checks;
};

struct MeshEditFacts {
  bool read = false;
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString ofPath;
  QString ofSha256;
  QString outputPath;
  QString outputSha256;
  qint64 outputBytes = 0;
  MeshReadingRow before;
  QList<MeshStepRow> steps;
  MeshReadingRow after;
  MeshReadingRow readBack;
  QString readBackFormat;
  double seconds = 0;
  QStringList askedFor;
  QStringList mismatches;
  QStringList notShown;

  int ChecksHeld() const;
  int ChecksTotal() const;
};

bool ReadMeshEditRecord(const QJsonObject& record, MeshEditFacts& facts, QString& reason);
