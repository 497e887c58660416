#pragma once

// The installation records the engine answers with, read strictly: the doctor reply
// (findings about the installation and the machine block with the outside programs the
// engine drives) as the whole workbench reads it, the self check, the vault's state at
// rest, the configuration overrides, the support bundle and the data copy. Plain values
// and free functions of the base, so that any bytes can be fed to every reader.

#include <QJsonDocument>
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
  // As the program said it ("gmsh 4.8.4"); empty when the doctor did not tell it.
  QString version;
  // Installed: the doctor named where the program is, not merely that it looked.
  bool Found() const { return hasPath && !path.isEmpty(); }
};

struct DoctorReport {
  QList<DoctorFinding> checks;
  QString platform;
  QString arch;
  QString cpu;
  // The processors the engine may use, and the machine's own (0 when not told).
  int cores = 0;
  int machineCores = 0;
  qint64 memoryBytes = 0;
  // False when the doctor did not measure the memory: a machine never has none.
  bool hasMemory = false;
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
// The processors told as a person reads them: "2 of 15 cores" when a run may use fewer
// than the machine holds, else "15 cores"; the engine's own count when it told no other.
QString CoresSaid(int cores, int machineCores);
// 2 when a finding is an alert, else 0.
int DoctorExitCode(const DoctorReport& report);
// "-" when the architectures were not told, "none named" for an empty list, else the
// names joined by ", ".
QString DoctorArchsText(const DoctorEngine& engine);

// One check of the self check, as the engine wrote it.
struct SelfCheckRow {
  QString id;
  QString state;
  QString detail;
  int ms = 0;
};

struct SelfCheckReport {
  // One member of the reply's data block: known only when it was a number.
  struct Count {
    QString name;
    bool known = false;
    qint64 value = 0;
  };

  QString generated;
  QString kesk;
  bool hasBuild = false;
  QString build;
  QString platform;
  QString arch;
  QString release;
  QString cpu;
  QString runtime;
  // As the doctor's: the processors the engine may use, and the machine's.
  int cores = 0;
  int machineCores = 0;
  double ramGb = 0;
  double freeRamGb = 0;
  bool hasDiskFree = false;
  double diskFreeGb = 0;
  bool hasGpu = false;
  QString gpu;
  QList<Count> counts;
  QList<SelfCheckRow> checks;
  int ok = 0;
  int warn = 0;
  int fail = 0;
  int skip = 0;
  QStringList unshown;
  QStringList rowUnshown;
  bool read = false;
};

// Strict: refuses, in reading order, a reply without its time of generation, its build
// field, its machine block, its list of checks (or with a check that has no state) or
// its summary; what was read before a refusal stays in the record.
bool ReadSelfCheckReport(const QJsonObject& reply, SelfCheckReport& report, QString& reason);
// The build, or "-" when the reply gave none as text.
QString SelfCheckBuildText(const SelfCheckReport& report);

// The engine's memory vault at rest: the methods and the key file's place and size,
// never a key or a pass phrase.
struct VaultAtRest {
  bool encrypted = false;
  bool unlocked = false;
  QString keyFile;
  QString algorithm;
  QString kdf;
  bool hasCreated = false;
  QString created;
  bool hasKeyFileBytes = false;
  double keyFileBytes = 0;
  QStringList unshown;
  bool read = false;
};

// One configuration value set for a single project or session.
struct ConfigOverride {
  QString scope;
  QString target;
  QString key;
  QString value;
  QStringList unshown;
};

// The support bundle that the engine writes into a file the window chose.
struct DiagnosticsBundle {
  QString file;
  QString kesk;
  QString platform;
  QString arch;
  QString runtime;
  int vaultEntries = 0;
  int checkpoints = 0;
  int projectScopes = 0;
  int sessionScopes = 0;
  double eventLogBytes = 0;
  bool hasRecord = false;
  bool intact = false;
  int lines = 0;
  bool hasBrokenAt = false;
  int brokenAt = 0;
  bool hasCanReadAgents = false;
  QString worst;
  int checked = 0;
  int blind = 0;
  bool hasMatching = false;
  bool ready = false;
  QString how;
  QString matchingName;
  QString redactionNote;
  QStringList unshown;
  bool read = false;
};

// One item of the person's data that the takeout copied.
struct TakeoutCopied {
  QString what;
  QString from;
  double bytes = 0;
  QStringList unshown;
};

struct TakeoutCopy {
  QString dest;
  QList<TakeoutCopied> copied;
  QStringList skipped;
  QStringList unshown;
  bool read = false;
};

// Refuses an answer without the member encrypted.
bool ReadVaultAtRest(const QJsonObject& answer, VaultAtRest& vault, QString& reason);
// Refuses a document that is not an array; keeps only the elements with a key.
bool ReadConfigOverrides(const QJsonDocument& answer, QList<ConfigOverride>& overrides, QString& reason);
// Refuses a bundle without counts or without checks; the record's file is kept as the
// caller set it, whatever the bundle holds.
bool ReadDiagnosticsBundle(const QJsonObject& bundle, DiagnosticsBundle& record, QString& reason);
// Refuses an answer without its destination or without its list of what was copied.
bool ReadTakeoutCopy(const QJsonObject& answer, TakeoutCopy& copy, QString& reason);
// A byte count as a short text: B, KB, MB or GB, with no unit above GB.
QString InstallBytesText(double bytes);
