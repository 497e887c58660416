/*
 * Gives the JSON of a stress study a typed C++ shape: the reader takes the top-level object and
 * fills a StudyRecord in place, so later code works with named values instead of JSON lookups. The
 * small types declared first are rows of its lists or parts of its larger values. Numbers, flags
 * and triples all carry initialisers, so a fresh record is fully defined before reading starts;
 * the defaults left after a refusal rest on that. Check the returned bool first, then the has
 * flag, then the value.
 */
#pragma once

// One stress study record (".cadstress.json") as the window holds it once read.
// Members are named after the JSON members they come from; a nested object's
// members sit in a nested value of the same name (load.pressure.pressureMPa). A
// member a record may lack has a flag named has<Member>, and its value stays 0 while
// the flag is false. The record is a plain value, filled only by ReadStudyRecord.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

using StudyTriple = std::array<double, 3>;

struct StudyMaterialRow {
  bool hasInsideMm = false;
  // The braces matter: a std::array of doubles without them would hold indeterminate numbers, and
  // code that skipped the flag would read garbage rather than zeros.
  StudyTriple insideMm{};
  // A type apart from StudyRecord::Material, despite the shared name, so one can't be assigned to
  // the other. This one has no hasModulus flag.
  struct Material {
    QString name;
    double youngsModulusMPa = 0;
    double poissonsRatio = 0;
    bool hasYield = false;
    double yieldMPa = 0;
  } material;
  int elements = 0;
  double volumeMm3 = 0;
  double vonMisesMaxMPa = 0;
  double vonMisesMeanMPa = 0;
  // Test this before showing the factor: with the flag false the 0 means that no factor was given,
  // and printed as it stands it would look like a part with no strength at all.
  bool hasFactorOfSafety = false;
  double factorOfSafety = 0;
};

struct StudyNamedFace {
  QString ref;
  bool relocated = false;
  QString geometry;
  double areaMm2 = 0;
  int nodes = 0;
  int surfaceFaces = 0;
};

// An empty named list means only that no faces were named; the region can still hold nodes, so use
// nodeCount to judge its size.
struct StudyRestraintRegion {
  int nodeCount = 0;
  QStringList holds;
  QString kind;
  bool hasAtMm = false;
  StudyTriple atMm{};
  QList<StudyNamedFace> named;  // the part faces the region holds, when the record names them
};

struct StudyBucklingMode {
  double factor = 0;
  double criticalLoadN = 0;
};

struct StudyHarmonicPoint {
  double hz = 0;
  double peakDisplacementMm = 0;
  // The two places have separate flags because displacement and von Mises stress can peak at
  // different points of the part; one may be present without the other.
  bool hasPeakAtMm = false;
  StudyTriple peakAtMm{};
  double peakVonMisesMPa = 0;
  bool hasVonMisesAtMm = false;
  StudyTriple vonMisesAtMm{};
  double overStaticDisplacement = 0;
  double overStaticVonMises = 0;
  double onePointMagnification = 0;
};

struct StudyContactPair {
  StudyTriple a{};
  StudyTriple b{};
  bool hasFrictionCoefficient = false;
  double frictionCoefficient = 0;
  int dependentNodes = 0;
  int independentFaces = 0;
  int pairedNodes = 0;
  int closedNodes = 0;
  int openNodes = 0;
  double peakPressureMPa = 0;
  // A pressure per millimetre, not a pressure: at 1000 MPa per mm, a movement of 0.002 mm answers
  // to 2 MPa.
  double stiffnessMPaPerMm = 0;
};

struct StudySnPoint {
  double cycles = 0;
  double stressMPa = 0;
};

struct StudyFatigueLine {
  double correctedAlternatingMPa = 0;
  double factorOfSafety = 0;
  // Kept apart from beyondEnduranceLimit, so a line can lack a life without the 0 in
  // cyclesToFailure being taken for immediate failure. The count is a double since long lives
  // overflow an int: 10,000,000,000 cycles is past the 32-bit limit of 2,147,483,647.
  bool hasCyclesToFailure = false;
  double cyclesToFailure = 0;
  bool beyondEnduranceLimit = false;
};

struct StudyFatigue {
  QString loadCase;
  double peakVonMisesMPa = 0;
  bool hasPeakAtMm = false;
  StudyTriple peakAtMm{};
  QString loading;
  double stressRatioR = 0;
  double cycles = 0;
  double alternatingMPa = 0;
  double meanMPa = 0;
  QString material;
  double ultimateTensileMPa = 0;
  bool hasEnduranceLimitMPa = false;
  double enduranceLimitMPa = 0;
  bool hasSn = false;
  struct Sn {
    QList<StudySnPoint> pointsMPa;
    double aMPa = 0;
    double b = 0;
  } sn;
  double fatigueStrengthMPa = 0;
  QString fatigueStrengthFrom;
  // Both lines share one type, so code that shows one can show the other; each has its own factor
  // and its own life flag.
  StudyFatigueLine goodman;
  StudyFatigueLine gerber;
};

struct StudyPlasticPoint {
  double trueStressMPa = 0;
  double plasticStrain = 0;
};

// The load has a flag here but the reaction does not, unlike in StudyRecord, so a zero reaction in
// a row can't be told from one left at its default.
struct StudyCaseRow {
  QString name;
  bool hasLoad = false;
  struct Load {
    int nodeCount = 0;
    StudyTriple askedForceN{};
  } load;
  StudyTriple reactionForceN{};
  double equilibriumOffN = 0;
  struct Displacement {
    double alongLoadMeanMm = 0;
  } displacement;
  struct Stress {
    double vonMisesMaxMPa = 0;
    bool hasPeakAtMm = false;
    StudyTriple peakAtMm{};
  } stress;
};

struct StudyRecord {
  QString name;
  QString engine;
  QString specSha256;
  QString recordedAt;
  struct Of {
    QString path;
    QString sha256;
  } of;
  // The versions of the tools the engine ran, as it wrote them; empty when it did not say.
  struct RanOn {
    QString ccx;
    QString gmsh;
  } ranOn;

  struct Material {
    // Breaks the has<Member> naming, as hasYield does: no member is called modulus, and the value
    // it speaks for is youngsModulusMPa. A search for the usual flag name finds nothing.
    bool hasModulus = false;
    QString name;
    double youngsModulusMPa = 0;
    double poissonsRatio = 0;
    bool hasYield = false;
    double yieldMPa = 0;
  } material;

  QList<StudyMaterialRow> materials;
  struct Mesh {
    int nodes = 0;
    int elements = 0;
    QString elementType;
    double sizeMm = 0;
    int order = 0;
    int bodies = 0;
    bool fragmented = false;
  } mesh;
  struct Restraint {
    int nodeCount = 0;
    QList<StudyRestraintRegion> regions;
  } restraint;

  bool hasLoad = false;
  struct Load {
    int nodeCount = 0;
    StudyTriple askedForceN{};
    QList<StudyNamedFace> named;  // the part faces the force is spread over, when the record names them
    // Pressure and coupling have independent flags inside the load, so test hasLoad first and then
    // each of them. Both false leaves askedForceN as the description of the load.
    bool hasPressure = false;
    struct Pressure {
      // One MPa is one newton per square millimetre, so pressure times areaMm2 gives newtons with
      // no conversion: 2 MPa over 150 mm2 is 300 N.
      double pressureMPa = 0;
      int faces = 0;
      double areaMm2 = 0;
      QList<StudyNamedFace> named;
    } pressure;
    bool hasCoupling = false;
    struct Coupling {
      StudyTriple refMm{};
      StudyTriple forceN{};
      StudyTriple momentNmm{};
      int faces = 0;
      bool hasTranslationMm = false;
      StudyTriple translationMm{};
      bool hasRotationRad = false;
      // In radians, so convert before showing degrees: 0.01 rad is about 0.573 degrees.
      StudyTriple rotationRad{};
      QList<StudyNamedFace> named;
    } coupling;
  } load;

  bool hasReactionMomentNmm = false;
  StudyTriple reactionMomentNmm{};
  // Has no flag of its own. At its default of 0 it looks like perfect balance, so consult
  // hasReactionMomentNmm before trusting it; equilibriumOffN below needs hasReactionForceN in the
  // same way.
  double momentEquilibriumOffNmm = 0;
  bool hasReactionForceN = false;
  StudyTriple reactionForceN{};
  double equilibriumOffN = 0;
  bool solved = false;

  bool hasBuckling = false;
  struct Buckling {
    QList<StudyBucklingMode> modes;
    double appliedLoadN = 0;
    // Text, as in Modal, and not the Restraint struct with its node count and regions.
    QString restraint;
  } buckling;

  bool hasModal = false;
  struct Modal {
    QList<double> frequenciesHz;
    int rigidModes = 0;
    double rigidBelowHz = 0;
    double massKg = 0;
    QString restraint;
  } modal;

  bool hasBodyLoads = false;
  struct BodyLoads {
    bool hasGravity = false;
    struct Gravity {
      double gMs2 = 0;
      bool hasDirMm = false;
      StudyTriple dirMm{};
      // Kilograms times m/s2 give newtons, although lengths elsewhere are in millimetres: 2 kg at
      // 9.81 is 19.62 N.
      double massKg = 0;
      bool hasWeightN = false;
      StudyTriple weightN{};
    } gravity;
    bool hasSpin = false;
    struct Spin {
      bool hasAxisMm = false;
      StudyTriple axisMm{};
      bool hasThroughMm = false;
      StudyTriple throughMm{};
      double radPerS = 0;
      bool hasForceN = false;
      StudyTriple forceN{};
      double pullN = 0;
    } spin;
  } bodyLoads;

  bool hasHarmonic = false;
  struct Harmonic {
    double dampingRatio = 0;
    StudyTriple forceN{};
    StudyTriple staticForceN{};
    bool sameLoadAsStatic = false;
    int modesUsed = 0;
    double firstNaturalHz = 0;
    double resonantMagnification = 0;
    double staticPeakDisplacementMm = 0;
    double staticPeakVonMisesMPa = 0;
    QList<StudyHarmonicPoint> points;
    // Displacement and stress each keep their own peak frequency, since the two curves need not
    // top out together; don't pair peakVonMisesMPa with this one.
    double peakAtHz = 0;
    double peakDisplacementMm = 0;
    double peakVonMisesAtHz = 0;
    double peakVonMisesMPa = 0;
  } harmonic;

  bool hasContact = false;
  struct Contact {
    QList<StudyContactPair> pairs;
  } contact;

  bool hasFatigue = false;
  StudyFatigue fatigue;

  bool hasVessel = false;
  struct Vessel {
    double insideRadiusMm = 0;
    double wallThicknessMm = 0;
    double outsideRadiusMm = 0;
    double pressureMPa = 0;
    // Held as read, like the radii and thickness: the struct derives none of them from the others,
    // so changing one leaves the rest as they were.
    double radiusOverThickness = 0;
    QString applies;
    double thinWallAtOrAbove = 0;
    struct ThinWall {
      double hoopMPa = 0;
      double longitudinalMPa = 0;
      double vonMisesMPa = 0;
    } thinWall;
    struct Lame {
      double hoopAtInsideMPa = 0;
      double hoopAtOutsideMPa = 0;
      double radialAtInsideMPa = 0;
      double longitudinalMPa = 0;
      double vonMisesAtInsideMPa = 0;
    } lame;
    double peakVonMisesMPa = 0;
    double formulaVonMisesMPa = 0;
    double peakOverFormula = 0;
    QString ends;
  } vessel;

  bool hasPlastic = false;
  struct Plastic {
    QList<StudyPlasticPoint> curve;
    QString curveFrom;
    bool nlgeom = false;
    struct Increments {
      double initial = 0;
      double maximum = 0;
      int most = 0;
      int taken = 0;
    } increments;
    bool converged = false;
    double peakEquivalentPlasticStrain = 0;
    bool hasFirstYieldAtMm = false;
    StudyTriple firstYieldAtMm{};
    bool hasLoadAtFirstYield = false;
    double loadAtFirstYield = 0;
  } plastic;

  struct Displacement {
    bool hasAlongLoadMeanMm = false;
    double alongLoadMeanMm = 0;
    double alongLoadMinMm = 0;
    double alongLoadMaxMm = 0;
    // Speaks for peakMagnitudeMm; the place of the peak has its own flag, so a size can be known
    // without a position.
    bool hasPeak = false;
    double peakMagnitudeMm = 0;
    bool hasPeakAtMm = false;
    StudyTriple peakAtMm{};
    // Whether the record says on which side of the loaded faces the peak lies: a record
    // silent on it says nothing either way.
    bool saysPeakOnLoadPlane = false;
    // Means something only when saysPeakOnLoadPlane is true. The pair gives three answers: false
    // and false is silence, true and false is off the plane, true and true is on it.
    bool peakOnLoadPlane = false;
    bool hasLoadCentroidMm = false;
    StudyTriple loadCentroidMm{};
    double loadCentroidOffMm = 0;
    bool hasAtLoadCentroidMm = false;
    StudyTriple atLoadCentroidMm{};
    bool hasAlongLoadAtCentroidMm = false;
    double alongLoadAtCentroidMm = 0;
  } displacement;

  struct Stress {
    double vonMisesMaxMPa = 0;
    bool hasPeakAtMm = false;
    StudyTriple peakAtMm{};
    bool hasFactorOfSafety = false;
    double factorOfSafety = 0;
    QString governedBy;
  } stress;

  QList<StudyCaseRow> cases;
  bool hasEnvelope = false;
  struct Envelope {
    // A count, whereas the record's own cases member is the list of rows.
    int cases = 0;
    QString worstCase;
    double vonMisesMeanMPa = 0;
  } envelope;

  bool hasConvergence = false;
  struct Convergence {
    // Text, not a nested StudyRecord.
    QString record;
    int meshes = 0;
    QString peak;
    bool singular = false;
  } convergence;

  // Separates a record with no field member from one whose field is an empty string, which the
  // QString alone would not show.
  bool hasField = false;
  QString field;
  QStringList askedFor;
  QStringList mismatches;
  QStringList unreadMembers;
  QStringList unreadInnerMembers;
};

// Reads the record's top-level object. False with one sentence in why when a member
// the engine's stress verb always writes is missing; why is left alone on success.
// A refused record keeps what was read before the refusal and defaults after it.
bool ReadStudyRecord(const QJsonObject& object, StudyRecord& record, QString& why);
