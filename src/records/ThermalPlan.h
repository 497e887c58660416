#pragma once

// The thermal study spec (".thermalstudy.json") as the thermal panel fills it before a
// mesh or a solve. The engine reads the file, so every key, its type and when it is
// written are part of the format (ToJson).

#include "records/BodyMaterial.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Where a condition sits: one named face, several, or a plane within a tolerance.
struct ThermalPlaceOn {
  std::array<double, 3> atMm{0, 0, 0};
  std::array<double, 3> normal{1, 0, 0};
  double toleranceMm = 0.01;
  QString face;
  QStringList faces;
};

// kind 0: none, 1: a held temperature, any other: a film.
struct ThermalBoundary {
  int kind = 0;
  std::array<double, 3> atMm{0, 0, 0};
  std::array<double, 3> normal{1, 0, 0};
  double toleranceMm = 0.01;
  double temperatureC = 20;
  double filmWm2K = 500;
  double ambientC = 20;
  QString face;
  QStringList faces;
};

struct ThermalPlan {
  QString name;
  QString of;
  QString card;
  bool fromCard = false;
  double conductivityWmK = 0;
  QList<BodyMaterial> bodies;
  double densityKgM3 = 0;
  double specificHeatJkgK = 0;
  double youngsModulusMPa = 0;
  double poissonsRatio = 0;
  double thermalExpansionPerK = 0;
  std::array<ThermalBoundary, 2> boundaries{};
  double powerW = 0;
  ThermalPlaceOn powerOn;
  double fluxWm2 = 0;
  ThermalPlaceOn fluxOn;
  double emissivity = 0;
  double surroundC = 20;
  ThermalPlaceOn radiationOn;
  bool transient = false;
  double seconds = 60;
  double stepSeconds = 1;
  double initialC = 20;
  QList<double> stressAtS;
  QString stressAtSWhyNot;
  bool thermalStress = false;
  ThermalPlaceOn restraintOn;
  QString fixes = QStringLiteral("normal");
  double stressFreeC = 20;
  QString load = QStringLiteral("none");
  ThermalPlaceOn loadOn;
  std::array<double, 3> forceN{0, 0, 0};
  double pressureMPa = 0;
  double meshSizeMm = 4;
  int elementOrder = 2;

  QJsonObject ToJson() const;
  // The first reason the spec cannot be written, lower case and without a full stop;
  // empty when it can.
  QString WhyItCannotBeWritten() const;
};
