#pragma once

// One thermal study record (".cadthermal.json") as the window holds it once read, and
// the texts that put it into words. Members are named after the JSON members they
// come from; a member a record may lack has a flag named has<Member>, and its value
// stays 0 while the flag is false. Every structure is a plain value.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

using ThermalTriple = std::array<double, 3>;

struct ThermalTablePoint {
  double temperatureC = 0;
  double value = 0;
};

struct ThermalTable {
  bool present = false;
  QList<ThermalTablePoint> points;
  QString source;
};

struct ThermalConductivityPoint {
  double temperatureC = 0;
  double conductivityWmK = 0;
};

struct ThermalBody {
  bool named = false;
  QString materialName;
  double conductivityWmK = 0;
  bool hasConductivityByC = false;
  QList<ThermalConductivityPoint> conductivityByC;
  QString conductivityByCSource;
  bool hasDensity = false;
  double densityKgM3 = 0;
  bool hasSpecificHeat = false;
  double specificHeatJkgK = 0;
  ThermalTable youngsModulusByC;
  ThermalTable expansionByC;
  ThermalTable yieldByC;
  bool hasInside = false;
  ThermalTriple insideMm{};
  int elements = 0;
  int nodes = 0;
  bool hasVolume = false;  // a single body's record may leave its volume out
  double volumeMm3 = 0;
  double minC = 0;
  double maxC = 0;
  bool hasMeanC = false;
  double meanC = 0;
};

struct ThermalInterface {
  int first = 0;
  int second = 0;
  int sharedNodes = 0;
};

struct ThermalHold {
  // The faces the engine names under the condition ("Face 3"), in its order; empty when
  // it names none.
  QStringList faceRefs;
  bool hasAt = false;
  ThermalTriple atMm{};
  ThermalTriple normal{};
  double temperatureC = 0;
  int nodeCount = 0;
  double heatOutW = 0;
};

struct ThermalFace {
  QStringList faceRefs;
  ThermalTriple atMm{};
  ThermalTriple normal{};
  int faces = 0;
  double areaMm2 = 0;
  bool hasHeatInW = false;
  double heatInW = 0;
  QStringList sharedWith;
  bool hasMeanC = false;
  double meanC = 0;
};

struct ThermalFilm : ThermalFace {
  double filmWm2K = 0;
  double ambientC = 0;
};

struct ThermalFlux : ThermalFace {
  double fluxWm2 = 0;
  double askedW = 0;
};

struct ThermalRadiation : ThermalFace {
  double emissivity = 0;
  double surroundC = 0;
};

struct ThermalField {
  double peakC = 0;
  double minC = 0;
  bool hasMeanC = false;
  double meanC = 0;
  bool peakIsHeld = false;
  bool peakOnPower = false;
  bool peakOnFilm = false;
  bool peakOnFlux = false;
  bool peakOnRadiation = false;
  // On a face of the skin no condition sits on: insulated, not inside the part.
  bool peakOnInsulatedFace = false;
};

struct ThermalTransientPoint {
  double timeS = 0;
  double peakC = 0;
  bool hasMeanC = false;
  double meanC = 0;
  bool peakIsHeld = false;
  bool peakOnPower = false;
};

struct ThermalFactorOfSafetyAtTemperature {
  double min = 0;
  bool hasAt = false;
  ThermalTriple atMm{};
  double atC = 0;
  double yieldThereMPa = 0;
  double vonMisesThereMPa = 0;
};

struct ThermalRecord {
  QString name;
  QString engine;
  QString specSha256;
  QString recordedAt;
  // The tools the engine ran the study with ("ranOn" "versions"), empty where not said.
  QString ranOnCcx;
  QString ranOnGmsh;
  QString ofPath;
  QString ofSha256;
  QList<ThermalBody> bodies;
  QList<ThermalInterface> interfaces;
  int meshNodes = 0;
  int meshElements = 0;
  QString elementType;
  double sizeMm = 0;
  int order = 0;
  int meshBodies = 0;
  bool fragmented = false;
  QList<ThermalHold> holds;
  bool hasPower = false;
  QStringList powerFaceRefs;
  int powerNodeCount = 0;
  double askedW = 0;
  double perNodeW = 0;
  bool hasPowerMeanC = false;
  double powerMeanC = 0;
  QList<ThermalFilm> films;
  QList<ThermalFlux> fluxes;
  QList<ThermalRadiation> radiations;
  bool hasBalanceOffW = false;
  double balanceOffW = 0;
  bool solved = false;
  // The engine's own sentences on what kept the solve from standing, in its order.
  QStringList mismatches;
  ThermalField temperature;
  bool hasTransient = false;
  double seconds = 0;
  double stepSeconds = 0;
  double initialC = 0;
  QList<ThermalTransientPoint> transientPoints;
  bool hasStress = false;
  bool hasFactorOfSafety = false;
  ThermalFactorOfSafetyAtTemperature factorOfSafetyAtTemperature;
  bool hasField = false;
  QString field;
  QStringList notDrawn;
  QStringList meshNotDrawn;
  QStringList stressNotDrawn;
  bool isRead = false;
};

// Reads the record's top-level object. False with one sentence in why when a member
// that the engine's thermal writer always writes is missing, or a saved time carries
// no peak; isRead then stays false and the record must not be shown.
bool ReadCadThermalRecord(const QJsonObject& json, ThermalRecord& record, QString& why);

// Why a record that did not solve has no temperatures, in sentences a designer reads:
// faces the part no longer has are named as the window names them, and a record that
// gives no reason says so. Empty for a solved record.
QStringList ThermalWhyNotSolved(const ThermalRecord& record);

// Where the peak temperature sits, and whether the solver found it or was given it.
QString ThermalPeakQualifier(const ThermalField& field);
// A saved time only knows whether its peak was held or on the power.
QString ThermalTransientPointQualifier(const ThermalTransientPoint& point);
// The qualifier, three blanks and the peak.
QString ThermalPeakValueText(const ThermalField& field);
QString ThermalConductivityByCValueText(const QList<ThermalConductivityPoint>& points);
// Each point at the fewest places that give back its very double, and the table's source.
QString ThermalMaterialTableValueText(const ThermalTable& table, const QString& unit);
QString ThermalEmissivityValueText(double emissivity);
QString ThermalFactorOfSafetyValueText(const ThermalFactorOfSafetyAtTemperature& value);
QString ThermalLimitsSaid(const ThermalRecord& record);
// "engine; steady conduction" or "engine; transient conduction".
QString ThermalModelSaid(const ThermalRecord& record);
// The heat loads joined by ", ", or "none".
QString ThermalLoadCaseSaid(const ThermalRecord& record);
// What was studied, as the record itself says: each held temperature, heat source,
// film, flux and radiation with its figures, then the material, parts joined by "; ";
// empty when the record says none of them. A result is headed with it.
QString ThermalContextSaid(const ThermalRecord& record);
// How far heat in and out may miss balance, in W; 0 (no limit) for a transient record.
double ThermalBalanceToleranceW(const ThermalRecord& record);

// Whether a steady record's heat in and out miss balance by the tolerance or more: its
// temperatures are then no settled solution, however the solver ended.
bool ThermalOutOfBalance(const ThermalRecord& record);
// How far heat in and out differ, with its unit, as every line that gives the balance
// writes it: at the places of the loads' figures or at a tenth of the tolerance where that
// is finer, so that the solver's rounding below it reads 0; with no tolerance (a study in
// time) to four significant figures, never a bare 0 for heat that did flow.
QString ThermalBalanceOffSaid(const ThermalRecord& record);
// The tolerance the balance is held to, to four significant figures with its unit.
QString ThermalBalanceAllowedSaid(const ThermalRecord& record);
// The balance in words, one sentence wherever the window or its report gives it: "0 W
// within tolerance (0.001 W allowed)" for an error that reads as 0; "in and out differ by 0.0009 W, within the 0.001 W allowed"; "... more than
// the 0.001 W allowed"; or "in and out differ by 0.2 W" with no tolerance. Empty when the
// record states no balance.
QString ThermalBalanceSaid(const ThermalRecord& record);
// One short line that says a solved record's temperatures are no settled solution, with
// how far its heat is out; empty for a record that balances or was not solved.
QString ThermalNotSettledSaid(const ThermalRecord& record);
// Why such a line is said, against the tolerance the record's heat is held to.
QString ThermalNotSettledWhy(const ThermalRecord& record);
QString ThermalMeltingValue();
QString ThermalMeltingReason();
QString ThermalConductivityQualification(const ThermalRecord& record);
QString ThermalMaterialQualification(const ThermalRecord& record);
QString ThermalYieldQualification(const ThermalRecord& record);
QString ThermalTransientQualification(const ThermalRecord& record);
