#pragma once

// The engine's doctor reply as the whole workbench reads it: the findings about the
// installation and the machine block with the outside programs the engine drives.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct DoctorFinding {
  QString id;
  QString area;
  QString severity;
  QString message;
  QString fix;
  QString path;
};

struct DoctorEngine {
  QString name;
  bool hasPath = false;
  QString path;
  bool hasArchs = false;
  QStringList archs;
  QString carries;
  QString envVar;
};

struct DoctorReport {
  QList<DoctorFinding> checks;
  QString platform;
  QString arch;
  QString cpu;
  int cores = 0;
  qint64 memoryBytes = 0;
  bool hasFreeDisk = false;
  qint64 freeDiskBytes = 0;
  QList<DoctorEngine> engines;
  int alerts = 0;
  int warns = 0;
  int infos = 0;
  QStringList unshown;
  QStringList findingUnshown;
  QStringList engineUnshown;
  bool read = false;
};

// Strict: refuses, with one sentence in reason, a reply without its checks, with a
// finding that has no severity, or without its machine block.
bool ReadDoctorReport(const QJsonObject& reply, DoctorReport& report, QString& reason);
// 2 when a finding is an alert, else 0.
int DoctorExitCode(const DoctorReport& report);
// "-" when the architectures were not told, "none named" for an empty list, else the
// names joined by ", ".
QString DoctorArchsText(const DoctorEngine& engine);
