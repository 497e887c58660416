#pragma once

// The nine number fields of a material card, in the order the card detail, the
// card form and the card reader share. Values are typed and sent in the field's own
// unit; a box at 0 means "not set".

#include <array>

struct MaterialField {
  const char* key;       // the list's field key
  const char* option;    // the engine's option for it
  const char* label;     // the field in words
  const char* unit;      // the unit it is typed and sent in; empty for a ratio
  int group;             // 0 Elastic, 1 Strength, 2 Thermal, 3 Expansion
  bool required;         // a new card needs it
  const char* rowName;   // the form row's object name
  double maximum;        // the number box's range is 0 to this
  int decimals;          // the number box's decimals
};

inline constexpr std::array<MaterialField, 9> kMaterialFields{{
    {"Density", "--density", "density", "kg/m^3", 0, true, "MaterialAddDensity", 200000, 2},
    {"YoungsModulus", "--youngs", "youngs modulus", "MPa", 0, true, "MaterialAddYoungs", 10000000, 2},
    {"PoissonRatio", "--poisson", "poisson ratio", "", 0, true, "MaterialAddPoisson", 0.5, 4},
    {"ShearModulus", "--shear", "shear modulus", "MPa", 0, false, "MaterialAddShear", 10000000, 2},
    {"YieldStrength", "--yield", "yield strength", "MPa", 1, false, "MaterialAddYield", 10000000, 2},
    {"UltimateTensileStrength", "--tensile", "ultimate tensile", "MPa", 1, false, "MaterialAddTensile", 10000000, 2},
    {"ThermalConductivity", "--conductivity", "conductivity", "W/m/K", 2, false, "MaterialAddConductivity", 100000,
     4},
    {"SpecificHeat", "--specific-heat", "specific heat", "J/kg/K", 2, false, "MaterialAddSpecificHeat", 100000, 2},
    {"ThermalExpansionCoefficient", "--expansion", "expansion", "1/K", 3, false, "MaterialAddExpansion", 1, 8},
}};

inline constexpr std::array<const char*, 4> kMaterialGroups{{"Elastic", "Strength", "Thermal", "Expansion"}};
