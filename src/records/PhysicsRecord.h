#pragma once

// A rig physics run record (".physics.json") as the window holds it: one simulation of
// a rig by the engine's physics, every figure a fact about one run of a model. The
// reader is strict about what every such record carries (its identity, a stated
// medium that agrees with the air members present, and the run's core) and lenient
// about the rest; every member it does not read is named in one of twelve lists.
//
// Beside the reader stand the texts the rig physics page builds from a record: the
// cells that combine several members of one entry, the air cell, the sentence the
// page rests on and the page's qualification lines.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One element of the run's "joints": the largest loads one joint carried.
struct PhysicsJointPeak {
  QString joint;
  double forceN = 0;
  double torqueNm = 0;  // possibly at another step than the force
};

// One element of "drives": a joint told to hold a position.
struct PhysicsDrive {
  QString joint;
  double commanded = 0;
  double reached = 0;
  bool hasReached = false;  // read back
  double heldWithinN = 0;
  bool settled = false;
  bool hasUnit = false;  // unit is not empty
  QString unit;
};

// One element of "thrusts".
struct PhysicsThrust {
  QString name;
  double thrustN = 0;
  std::array<double, 3> direction{0, 0, 0};
  bool hasDirection = false;
};

// One watched pair of the run's "clearance" object.
struct PhysicsClearancePair {
  QString a;
  QString b;
  double minGapM = 0;  // below zero when they interpenetrated
  double atSeconds = 0;
  double touchedAtSeconds = 0;
  bool hasTouchedAtSeconds = false;  // they met
};

// One element of "friction": a pair that rubbed.
struct PhysicsFrictionPair {
  QString a;
  QString b;
  double declared = 0;
  double measured = 0;
  bool hasMeasured = false;
  double error = 0;
  bool hasError = false;
  int slidingSteps = 0;
  bool hasSlidingSteps = false;
  double peakNormalN = 0;
};

// One element of "couplings": a geared pair of joints.
struct PhysicsCoupling {
  QString drive;
  QString driven;
  double ratio = 0;  // declared
  bool moved = false;
  double measuredRatio = 0;
  bool hasMeasuredRatio = false;
  double ratioError = 0;
  bool hasRatioError = false;
  double slipDeg = 0;
  bool hasSlipDeg = false;
  double slipMm = 0;
  bool hasSlipMm = false;
  double peakTorqueNm = 0;
  bool hasPeakTorqueNm = false;
  double peakForceN = 0;
  bool hasPeakForceN = false;
};

// One element of "trains": a chain of couplings.
struct PhysicsTrain {
  QString from;
  QString to;
  QStringList joints;
  double ratio = 0;  // product of the declared ratios
  double measuredRatio = 0;
  bool hasMeasuredRatio = false;
};

struct PhysicsRecord {
  // The record itself.
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;

  // "rig".
  QString base;
  int parts = 0;
  int rigJoints = 0;
  int thrusters = 0;
  int rigCouplings = 0;
  QString rigModelDigest;

  // "world": the medium.
  bool air = false;
  double densityKgM3 = 0;
  bool hasDensityKgM3 = false;
  double viscosityPaS = 0;
  bool hasViscosityPaS = false;
  std::array<double, 3> windMs{0, 0, 0};
  bool hasWindMs = false;
  double altitudeM = 0;
  bool hasAltitudeM = false;

  // "world.run".
  QString runEngine;
  QString binding;
  QString python;
  QString runModelDigest;
  double timestepMs = 0;
  int steps = 0;
  double seed = 0;
  double jitterMs = 0;
  double gravityMs2 = 0;
  bool hasGravityMs2 = false;
  double slopeDeg = 0;
  bool hasSlopeDeg = false;
  bool reproducible = false;
  QString stateDigest;
  double simSeconds = 0;
  bool fellOver = false;
  double maxTiltDeg = 0;
  double finalTiltDeg = 0;
  double travelledM = 0;
  double dropM = 0;  // negative when the base ended higher
  double peakContactN = 0;
  double peakSpeedMs = 0;
  bool hasPeakSpeedMs = false;
  double finalSpeedMs = 0;
  bool hasFinalSpeedMs = false;
  QStringList touched;
  QList<PhysicsJointPeak> joints;
  QList<PhysicsDrive> drives;
  QList<PhysicsThrust> thrusts;
  bool hasClearance = false;
  double measuredToM = 0;  // the engine's ceiling, not a distance it took
  QList<PhysicsClearancePair> pairs;
  bool hasFriction = false;
  QList<PhysicsFrictionPair> friction;
  bool hasCouplings = false;
  QList<PhysicsCoupling> couplings;
  bool hasTrains = false;
  QList<PhysicsTrain> trains;

  // The record itself again.
  QStringList askedFor;
  QStringList mismatches;
  QString poses;  // relative to the record's folder
  bool hasPoses = false;

  // Members not read, as bare names; the list says where they stand.
  QStringList unread;                // top level
  QStringList rigUnread;             // rig.
  QStringList worldUnread;           // world.
  QStringList runUnread;             // world.run.
  QStringList jointsUnread;          // world.run.joints[].
  QStringList drivesUnread;          // world.run.drives[].
  QStringList thrustsUnread;         // world.run.thrusts[].
  QStringList clearanceUnread;       // world.run.clearance.
  QStringList clearancePairsUnread;  // world.run.clearance.pairs[].
  QStringList frictionUnread;        // world.run.friction[].
  QStringList couplingsUnread;       // world.run.couplings[].
  QStringList trainsUnread;          // world.run.trains[].
};

// Fills the record from the top-level object of a physics record. On false the record
// is empty and why holds one sentence; why is written only then.
bool ReadPhysicsRecord(const QJsonObject& json, PhysicsRecord& record, QString& why);

// ---- texts of the rig physics page ----

// About five significant digits; "0" for zero of either sign, "-" when not finite.
QString PhysicsFine(double value);
// Metres as millimetres, at most four decimals.
QString PhysicsGapMm(double metres);
// The same gap with its unit, in the person's unit system: "1.2 mm", "0.047244 in".
QString PhysicsGapFigure(double metres);
// At most six decimals.
QString PhysicsRatio(double ratio);
// The pair never came within the reach: its smallest gap is at or beyond it.
bool PhysicsNeverWithinReach(const PhysicsClearancePair& pair, double reach);
// "none" in a vacuum, the density in air ("1.225 kg/m³" in the metric systems), "-" in
// air without a density.
QString PhysicsAirText(const PhysicsRecord& record);
// In a vacuum the four air members its shape has none of; in air nothing.
QStringList PhysicsAirMembersAbsent(const PhysicsRecord& record);
QString PhysicsWatchedValueText(const PhysicsClearancePair& pair, double reach);
QString PhysicsFrictionValueText(const PhysicsFrictionPair& pair);
QString PhysicsCouplingValueText(const PhysicsCoupling& coupling);
QString PhysicsTrainValueText(const PhysicsTrain& train);
// The engine's sentence that every physics page rests on.
QString PhysicsSheetBasis();
// The page's qualification lines: topic, answer and fields by tabs, a line break, then
// the explanation.
QStringList PhysicsQualifications(const PhysicsRecord& record);
