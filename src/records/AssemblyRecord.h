#pragma once

// The engine's assembly record (.cadasm.json): which parts were placed where, which
// joints held and what each leaves free, which fasteners a tool can reach, and what
// the kernel measured on the exported assembly. Read strictly; the cell texts are
// shared by the assembly page and the model tree.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QJsonObject;

struct AssemblyPart {
  QString name;
  QString kind;  // "assembly" marks a sub-assembly
  QString path;
  QString sha256;
  bool builtHere = false;
  bool hasAskedAt = false;
  std::array<double, 3> askedAtMm{};
  bool hasAskedRotate = false;
  std::array<double, 3> askedRotateDeg{};
  bool hasAt = false;
  std::array<double, 3> atMm{};
  double turnedDeg = 0;
  bool movedBySolver = false;
  bool grounded = false;
  bool connected = false;
  int solids = 0;
  double volumeMm3 = 0;
};

struct AssemblyJoint {
  QString id;
  bool nameIsText = false;
  QString name;
  QString kind;
  QString a;
  QString b;
  bool satisfied = false;
  QString leftFree;
  QString residual;
  bool hasFaces = false;
  QString faceAAsked;
  QString faceA;
  QString faceBAsked;
  QString faceB;
  bool hasNormals = false;
  double normalsDeg = 0;
  bool hasDistance = false;
  double distanceMm = 0;
  bool hasGap = false;
  double gapMm = 0;
  bool hasAngle = false;
  double angleDeg = 0;
};

struct AssemblyBlocker {
  QString part;
  double overlapMm3 = 0;
};

struct AssemblyReach {
  QString part;
  QString fastener;
  QString drivenBy;
  bool hasAxis = false;
  std::array<double, 3> axis{};
  bool hasFrom = false;
  std::array<double, 3> fromMm{};
  double acrossFlatsMm = 0;
  double clearanceFactor = 0;
  double radiusMm = 0;
  double lengthMm = 0;
  bool clear = false;
  QList<AssemblyBlocker> blockedBy;
};

struct AssemblyRecord {
  QString name;
  QString specSha256;
  QString engine;
  QString recordedAt;
  QString stepPath;
  QString stepSha256;
  QString documentPath;
  QString documentSha256;
  bool stepStampFlattened = false;
  bool documentByteStable = false;
  QList<AssemblyPart> parts;
  QList<AssemblyJoint> joints;
  bool hasReach = false;
  QList<AssemblyReach> reach;
  QString measuredEngine;
  int solids = 0;
  bool closed = false;
  double volumeMm3 = 0;
  double areaMm2 = 0;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
  bool hasCentre = false;
  std::array<double, 3> centreOfMassMm{};
  QStringList askedFor;
  QStringList mismatches;
  QStringList unshown;
  QStringList partUnshown;
  QStringList jointUnshown;
  QStringList reachUnshown;
  QStringList blockerUnshown;
  QStringList envelopeUnshown;
  QStringList measuredUnshown;
  bool read = false;
};

// On false the record is empty and reason holds one sentence; on true reason is
// left as it was.
bool ReadAssemblyRecord(const QJsonObject& json, AssemblyRecord& record, QString& reason);

QStringList AssemblyQualifications(const AssemblyRecord& record);

// How the record's joints reach a part: 2 no joint names it, 1 a joint places it,
// 0 only motion couplings name it.
int AssemblyReachStateOf(const AssemblyRecord& record, const QString& part);
QString AssemblyHeldText(const AssemblyRecord& record, const AssemblyPart& part);

QString AssemblyPartValueText(const AssemblyRecord& record, const AssemblyPart& part);
QString AssemblyPartAskedText(const AssemblyPart& part);
QString AssemblyJointValueText(const AssemblyJoint& joint);
QString AssemblyJointFacesText(const AssemblyJoint& joint);
QString AssemblyReachValueText(const AssemblyReach& reach);
QString AssemblyBlockedText(const AssemblyReach& reach);
QString AssemblyEnvelopeIsNot();
