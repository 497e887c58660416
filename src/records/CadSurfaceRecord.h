#pragma once

// The surface record (.cadsurface.json): a surface measured twice, as the kernel built
// it and as the exported STEP reads back, with the open edges of each.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>

struct CadSurfaceShape {
  QString kind;
  int faces = 0;
  int shells = 0;
  int solids = 0;
  double areaMm2 = 0;
  bool hasVolume = false;
  double volumeMm3 = 0;
  double kernelVolumeMm3 = 0;
  bool hasShellClosed = false;
  bool shellClosed = false;
  bool valid = false;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
  bool hasOpenings = false;
  int openEdgeCount = 0;
  double openLengthMm = 0;
  bool hasOpenFrom = false;
  std::array<double, 3> openFromMm{};
  bool hasOpenTo = false;
  std::array<double, 3> openToMm{};
  bool hasOpenAt = false;
  std::array<double, 3> openAtMm{};
};

struct CadSurfaceRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString stepPath;
  QString stepSha256;
  bool stepStampFlattened = false;
  CadSurfaceShape built;
  CadSurfaceShape exported;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;
  QStringList innerUnshown;
  bool read = false;
};

// On a refusal of the exported shape the built shape is already filled; callers drop
// any refused record.
bool ReadCadSurfaceRecord(const QJsonObject& json, CadSurfaceRecord& record, QString& reason);
QStringList CadSurfaceQualifications(const CadSurfaceRecord& record);

QString SurfaceShellText(const CadSurfaceShape& shape);
QString SurfaceCountsText(const CadSurfaceShape& shape);
QString SurfaceAreaText(const CadSurfaceShape& shape);
QString SurfaceKernelVolumeText(const CadSurfaceShape& shape);
QString SurfaceVolumeText(const CadSurfaceShape& shape);
QString SurfaceSizeText(const CadSurfaceShape& shape);
QString SurfaceOpeningText(const CadSurfaceShape& shape);
