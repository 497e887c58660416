#pragma once

// The rules of a one-joint assembly spec (.asm.json), free of any widget: the joint
// kinds the window offers, the side names a joint face may take, why a wanted joint
// cannot be written yet, and the spec itself once it can.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>

struct JointWanted {
  QString name;
  QString fileA;
  QString nameA;
  QString fileB;
  QString nameB;
  bool groundFirst = true;
  QString kind = QStringLiteral("revolute");
  bool hasAt = false;
  std::array<double, 3> atMm{};
  bool hasAnchorA = false;
  std::array<double, 3> anchorAMm{};
  bool hasAnchorB = false;
  std::array<double, 3> anchorBMm{};
  double pitchMm = 0;
  double radiusMm = 0;
  double radius2Mm = 0;
  QString faceA;
  QString faceB;
  double distanceMm = 0;
  double angleDeg = 0;
  bool interference = true;
  double tolMm3 = 1;
};

const QStringList& JointKinds();
const QStringList& JointFaceRoles();
bool JointPlacedByFaces(const QString& kind);
bool JointCarriesMotion(const QString& kind);
QString WhatJointLeavesFree(const QString& kind);
QString WhyJointCannotBeWritten(const JointWanted& wanted);
QJsonObject JointSpecJson(const JointWanted& wanted);
