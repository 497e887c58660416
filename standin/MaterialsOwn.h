#pragma once

// The user's own material cards: written by `materials add`, `materials edit` and
// `materials import` under the data folder, listed and shown beside the shelf.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace MaterialsOwn {

// The own cards as `materials list` entries (library "own").
QJsonArray ListEntries();

// The own card called name, as `materials show` answers it; false when there is none.
bool Show(const QString& name, QJsonObject& card);

}  // namespace MaterialsOwn

// The nine figures of a material card: its key, the words the list says, the unit the
// figure is given in, its JSON member and its command option (without "--").
struct MaterialFigure {
  const char* key;
  const char* label;
  const char* unit;
  const char* json;
  const char* option;
};
inline constexpr MaterialFigure kMaterialFigures[9] = {
    {"Density", "density", "kg/m^3", "densityKgM3", "density"},
    {"YoungsModulus", "youngs modulus", "MPa", "youngsModulusMPa", "youngs"},
    {"PoissonRatio", "poisson ratio", "", "poissonsRatio", "poisson"},
    {"ShearModulus", "shear modulus", "MPa", "shearModulusMPa", "shear"},
    {"YieldStrength", "yield strength", "MPa", "yieldStrengthMPa", "yield"},
    {"UltimateTensileStrength", "ultimate tensile", "MPa", "ultimateTensileMPa", "tensile"},
    {"ThermalConductivity", "conductivity", "W/m/K", "thermalConductivityWmK", "conductivity"},
    {"SpecificHeat", "specific heat", "J/kg/K", "specificHeatJkgK", "specific-heat"},
    {"ThermalExpansionCoefficient", "expansion", "1/K", "thermalExpansionPerK", "expansion"},
};

namespace MaterialsShelf {

// The shipped card called name, as `materials show` answers it (in RecordVerbs.cpp).
bool Show(const QString& name, QJsonObject& card);

// The density of the material a part names: its own card, a shipped card, or a standard
// steel grade as the study panel names one ("std:S235JR"); false, with why, when no card
// gives one. source says which card gave it.
bool Density(const QString& name, double& kgM3, QString& source, QString& why);

}  // namespace MaterialsShelf
