#pragma once

// The stress study spec (".study.json") as the stress panel fills it before a mesh or
// a solve. The engine reads the file, so every key, its type and when it is written
// are part of the format (ToJson).

#include "records/BodyMaterial.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

using StudyVector = std::array<double, 3>;

struct StudyLoadCase {
  QString name;
  StudyVector forceN{};
};

struct StudyPlan {
  QString name;
  QString of;
  QList<BodyMaterial> materials;
  QString materialName;
  double youngsModulusMPa = 210000;
  double poissonsRatio = 0.3;
  double yieldMPa = 0;
  double densityKgM3 = 0;
  StudyVector restraintAtMm{0, 0, 0};
  StudyVector restraintNormal{1, 0, 0};
  double restraintToleranceMm = 0.01;
  StudyVector loadAtMm{0, 0, 0};
  StudyVector loadNormal{1, 0, 0};
  double loadToleranceMm = 0.01;
  QList<StudyLoadCase> loadCases;
  double meshSizeMm = 4;
  int elementOrder = 2;
  bool convergence = false;
  int meshes = 3;
  QList<double> sizesMm;
  double refineBy = 1.5;
  double settledWithin = 0.01;
  int budgetSeconds = 900;
  int bucklingModes = 0;
  int modalModes = 0;
  QString restraintFace;
  QString loadFace;
  QStringList restraintFaces;
  QStringList loadFaces;
  bool materialFromCard = false;
  QStringList holds;
  bool about = false;
  StudyVector aboutAtMm{0, 0, 0};
  StudyVector aboutAxis{0, 0, 1};
  QString loadKind = QStringLiteral("force");
  double pressureMPa = 0;
  StudyVector refMm{0, 0, 0};
  StudyVector momentNmm{0, 0, 0};
  bool harmonic = false;
  double fromHz = 100;
  double toHz = 1000;
  double stepHz = 100;
  double dampingRatio = 0.02;
  StudyVector harmonicForceN{0, 0, -10};
  bool fatigue = false;
  QString loading = QStringLiteral("fully-reversed");
  double stressRatioR = 0;
  double cycles = 1000000;
  double ultimateTensileMPa = 0;
  double enduranceLimitMPa = 0;
  bool snCurve = false;
  std::array<double, 2> snCycles{1000, 1000000};
  std::array<double, 2> snStressMPa{0, 0};
  bool plastic = false;
  QList<std::array<double, 2>> curve;  // true stress (MPa), plastic strain
  bool nlgeom = false;
  int mostIncrements = 0;
  QString plasticRefusal;
  bool vessel = false;
  double insideRadiusMm = 0;
  double wallThicknessMm = 0;
  double vesselPressureMPa = 0;
  QString ends = QStringLiteral("closed");
  double gMs2 = 0;
  StudyVector dirMm{0, 0, -1};

  QJsonObject ToJson() const;
  // The first reason the spec cannot be written, lower case and without a full stop;
  // empty when it can.
  QString WhyItCannotBeWritten() const;
  // Natural modes asked for and nothing pushing the part.
  bool ModalOnly() const;
};

QJsonArray TripleOut(const StudyVector& xyz);
