#pragma once

// The measurement record (.ruzezidora.json): one figure the engine took of the
// subshapes it names on a part file, how the kernel got it and what the spec asked.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct RuzEzidoraSubshape {
  QString ref;
  QString kind;
  int index = 0;
  QString geometry;
  double sizeMm = 0;
  bool hasCentre = false;
  std::array<double, 3> centreMm{};
  bool hasAxis = false;
  std::array<double, 3> axis{};
  QString axisIs;
  bool hasRadius = false;
  double radiusMm = 0;
  QString token;
};

struct RuzEzidoraRecord {
  QString name;
  QString what;
  QString engine;
  QString recordedAt;
  QString ofPath;
  QString ofSha256;
  double value = 0;
  QString unit;
  QString method;
  QList<RuzEzidoraSubshape> subshapes;
  bool relocated = false;
  bool hasNearest = false;
  std::array<double, 3> nearestA{};
  std::array<double, 3> nearestB{};
  bool hasAlongNormal = false;
  double alongNormalMm = 0;
  QStringList askedFor;
  QStringList mismatches;
  QStringList cautions;
  QStringList unshown;
  QStringList subshapeUnshown;
  bool read = false;
};

bool ReadRuzEzidoraRecord(const QJsonObject& json, RuzEzidoraRecord& record, QString& reason);
QString MeasureValueText(const RuzEzidoraRecord& record);
QStringList MeasureQualifications(const RuzEzidoraRecord& record);
