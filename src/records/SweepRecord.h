#pragma once

// A rig sweep record (".sweep.json"): one rig run many times while one condition moves
// over a range and every other condition is held. The reader is strict about what the
// engine's sweep writer always writes, names that writer in its refusals, checks no kind
// or protocol member (the file is a sweep record because it was opened as one), and
// keeps, per object of the record, the members the sweep sheet draws no row for.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One run of the sweep that completed.
struct SweepRunRow {
  int index = 0;  // the run's number in the sweep, from 0
  double value = 0;
  double seed = 0;
  bool fellOver = false;
  double worstTiltDeg = 0;
  bool hasDrop = false;
  double dropM = 0;  // height lost over the run; negative when it ended higher
  bool hasPeakSpeed = false;
  double peakSpeedMs = 0;
  double peakTorqueNm = 0;
  QString peakTorqueJoint;
  bool reproducible = false;
  QString stateDigest;
  bool hasModelDigest = false;
  QString modelDigest;
  bool hasRecord = false;
  QString record;  // the run's own record, as the row writes its path
  QString recordDigest;
  bool airSaid = false;  // only a sweep over the air says it per row
  bool inAir = false;
  double densityKgM3 = 0;
};

// One run the sweep asked for and never simulated.
struct SweepMissedRow {
  int index = 0;
  QString why;  // the engine's reason
};

struct SweepSpread {
  double mean = 0;
  double sd = 0;
  double min = 0;
  double max = 0;
};

struct SweepRecord {
  enum Air { kAirNone = 0, kAirHeld = 1, kAirSwept = 2 };

  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;

  QString rigBase;
  int rigParts = 0;
  int rigJoints = 0;
  int rigThrusters = 0;
  bool rigHasModelDigest = false;
  QString rigModelDigest;

  QString parameter;
  QString unit;
  double fromValue = 0;
  double toValue = 0;
  double baseSeed = 0;
  QList<double> values;

  bool heldHasModelDigest = false;
  bool hasSeed = false;
  double seed = 0;
  bool hasGravity = false;
  double gravityMs2 = 0;
  bool hasSlope = false;
  double slopeDeg = 0;
  bool hasPush = false;
  double pushMs = 0;
  bool hasTimestep = false;
  double timestepMs = 0;
  bool hasSteps = false;
  int steps = 0;

  int air = kAirNone;
  bool hasDensity = false;
  double densityKgM3 = 0;
  bool hasViscosity = false;
  double viscosityPaS = 0;
  bool hasAltitude = false;
  double altitudeM = 0;
  QString over;  // swept air: which air parameter moved

  QList<SweepRunRow> runs;
  QList<SweepMissedRow> missed;
  SweepSpread tilt;    // worst lean over the runs, degrees
  SweepSpread torque;  // peak joint torque over the runs, N m
  int asked = 0;
  int completed = 0;
  int uprightCount = 0;
  double uprightFraction = 0;
  double uprightLoFraction = 0;
  double uprightHiFraction = 0;
  int notReproducible = 0;

  QStringList askedFor;
  QStringList mismatches;

  // Bare member names the sheet draws no row for, per object of the record; the
  // sheet adds each object's path when it names them.
  QStringList notDrawn;
  QStringList rigNotDrawn;
  QStringList questionNotDrawn;
  QStringList heldNotDrawn;
  QStringList worldNotDrawn;
  QStringList runsNotDrawn;
  QStringList missedNotDrawn;
  QStringList summaryNotDrawn;
};

// True when the record was read whole; otherwise one sentence in why, and the record
// holds what was read before the refusal (the caller shows only the refusal).
bool ReadSweepRecord(const QJsonObject& json, SweepRecord& record, QString& why);

// About five significant digits; "0" for zero.
QString SweepFine(double x);
// At most three decimals, trailing zeros trimmed.
QString SweepN(double x);
// A fraction of 1 as a percentage with at most two decimals.
QString SweepPct(double fraction);

QString SweepRepeatText(const SweepRecord& record);
QString SweepAirText(const SweepRecord& record);
// The record's qualification lines: topic, short answer and fields separated by tabs,
// a line break, then one line of explanation.
QStringList SweepQualifications(const SweepRecord& record);
