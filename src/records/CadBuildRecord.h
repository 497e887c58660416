#pragma once

// The build record the engine writes beside a part spec after "cad build"
// ("<name>.cadbuild.json"): what was built from which spec, the STEP solid and STL mesh
// it wrote, what the kernel measured on the exported solid, mass and inertia when the
// spec names a material, the configuration built, and what was asked for and did not
// match. Read strictly; the cells, qualifications and the mesh count beside the
// record are what the build record sheet shows.

#include "records/BuildConfiguration.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>

struct CadBuildRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString stepPath;
  QString stepSha256;
  QString stlPath;
  QString stlSha256;
  bool stepStampFlattened = false;
  QString measuredEngine;
  int solids = 0;
  bool closed = false;
  bool hasVolume = false;
  double volumeMm3 = 0;
  // A record that states no area shows the dash, not a measured 0.
  bool hasArea = false;
  double areaMm2 = 0;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
  bool hasCentre = false;
  std::array<double, 3> centreOfMassMm{};
  bool hasMass = false;
  double massKg = 0;
  double densityKgM3 = 0;
  QString massSource;
  bool hasInertia = false;
  std::array<double, 9> inertiaKgMm2{};  // row by row
  QString inertiaAbout;
  QString inertiaAxes;
  PartBuildConfiguration configuration;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;       // top-level members not drawn, bare
  QStringList innerUnshown;  // nested members not drawn, with their path
  bool read = false;
};

// True when the record was accepted; false with one sentence in why and the record in
// its empty state. Only two things refuse: an absent always-written member and a
// record that names no solid on disk.
bool ReadCadBuildRecord(const QJsonObject& json, CadBuildRecord& record, QString& why);

// The lines the sheet prints under its rows: topic, tab, short answer, tab, fields,
// line break, explanation; only those whose condition holds, never none.
QStringList CadBuildQualifications(const CadBuildRecord& record);

QString CadBuildVolumeText(const CadBuildRecord& record);
QString CadBuildAreaText(const CadBuildRecord& record);
QString CadBuildBoxText(const CadBuildRecord& record);
QString CadBuildCentreText(const CadBuildRecord& record);
QString CadBuildMassText(const CadBuildRecord& record);
QString CadBuildDensityText(const CadBuildRecord& record);
QString CadBuildInertiaAboutText(const CadBuildRecord& record);
// row 0, 1 or 2 of the tensor; "-" for any other row.
QString CadBuildInertiaRowText(const CadBuildRecord& record, int row);

// The triangles of the mesh beside the record: a figure the record does not hold,
// counted from the file on disk at each call.
struct MeshTriangles {
  bool counted = false;
  int triangles = 0;
  QString text = QStringLiteral("-");
  QString why;
};

// Looks only for the file name of stlPath, in the record file's own folder, and reads
// only a regular file there of no more than the sidecar cap.
MeshTriangles TrianglesBesideTheRecord(const QString& recordPath, const QString& stlPath);
