/*
 * Turns the JSON reply of the engine's doctor into a DoctorReport, and derives an exit code and an
 * architectures text from what was read. ReadDoctorReport resets the report, walks the findings,
 * then the machine block and its engines, and sets read as its last act, so a refusal can leave a
 * part-filled report whose read is still false. Keys it does not know at the top level, in a
 * finding or in an engine are kept by name in the three unshown lists.
 */
#include "help/InstallRecord.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/RecordFields.h"

namespace {

// The caller passes in drawn the keys it reads itself, so a key that a newer engine adds to its
// reply turns up here by name.
QStringList InstallUnshown(const QJsonObject& object, const QSet<QString>& drawn) {
  QStringList names;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!drawn.contains(it.key())) names.append(it.key());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Adds the names not yet there, keeping the list sorted and each name once.
void InstallUnshownAlso(QStringList& into, const QStringList& names) {
  for (const QString& name : names) {
    if (!into.contains(name)) into.append(name);
  }
  std::sort(into.begin(), into.end());
}

// A missing key, a null and a number all give the same empty text, so an optional field cannot
// make the reply refused.
QString InstallText(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isString() ? value.toString() : QString();
}

// told separates a reported 0 from a figure that is absent or not a number. A fraction is cut off:
// 1536.7 gives 1536.
qint64 InstallWholeBytes(const QJsonValue& value, bool& told) {
  told = value.isDouble();
  if (!told) return 0;
  const double number = std::trunc(value.toDouble());
  // The limit lies just under 2^63, about 9.22e18. Casting a double outside the range of qint64 is
  // undefined behaviour, so this test has to stay ahead of the cast.
  if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
  return static_cast<qint64>(number);
}

}  // namespace

bool ReadDoctorReport(const QJsonObject& reply, DoctorReport& report, QString& reason) {
  static const QSet<QString> drawn{QStringLiteral("checks"), QStringLiteral("machine")};
  static const QSet<QString> findingDrawn{QStringLiteral("id"),      QStringLiteral("area"),
                                          QStringLiteral("severity"), QStringLiteral("message"),
                                          QStringLiteral("fix"),     QStringLiteral("path")};
  static const QSet<QString> engineDrawn{QStringLiteral("name"), QStringLiteral("path"), QStringLiteral("archs"),
                                         QStringLiteral("carries"), QStringLiteral("envVar")};
  // A reused report would otherwise keep the findings, counts and unshown names of an earlier
  // reply, since the loops below only add.
  report = DoctorReport();
  const QJsonValue checks = reply.value(QStringLiteral("checks"));
  if (!checks.isArray()) {
    reason = QStringLiteral("Doctor answered without a list of checks");
    return false;
  }
  for (const QJsonValue& element : checks.toArray()) {
    const QJsonObject object = element.toObject();
    DoctorFinding finding;
    finding.id = InstallText(object, "id");
    finding.area = InstallText(object, "area");
    const QJsonValue severity = object.value(QStringLiteral("severity"));
    // An element that is no object reads as an empty one, so it is refused here too, under the
    // name "nothing".
    if (!severity.isString()) {
      reason = QStringLiteral("Doctor sent a finding called %1 with no severity, so nothing says whether it stops "
                              "this install working")
                   .arg(finding.id.isEmpty() ? QStringLiteral("nothing") : finding.id);
      return false;
    }
    finding.severity = severity.toString();
    finding.message = InstallText(object, "message");
    finding.fix = InstallText(object, "fix");
    finding.path = InstallText(object, "path");
    // A finding with another severity stays in checks but is counted nowhere, so the three counts
    // can add up to less than the list holds.
    if (finding.severity == QLatin1String("alert")) ++report.alerts;
    if (finding.severity == QLatin1String("warn")) ++report.warns;
    if (finding.severity == QLatin1String("info")) ++report.infos;
    report.checks.append(finding);
    InstallUnshownAlso(report.findingUnshown, InstallUnshown(object, findingDrawn));
  }
  const QJsonValue machineValue = reply.value(QStringLiteral("machine"));
  if (!machineValue.isObject()) {
    reason = QStringLiteral(
        "Doctor answered without a machine block, which is the half of it a buyer on another architecture reads");
    return false;
  }
  const QJsonObject machine = machineValue.toObject();
  report.platform = InstallText(machine, "platform");
  report.arch = InstallText(machine, "arch");
  report.cpu = InstallText(machine, "cpu");
  const QJsonValue cores = machine.value(QStringLiteral("cores"));
  if (cores.isDouble()) {
    const double count = cores.toDouble();
    // Whole numbers that fit an int pass: 8 gives 8, while 7.5 leaves cores at its default 0.
    if (count == std::trunc(count) && count >= std::numeric_limits<int>::min() &&
        count <= std::numeric_limits<int>::max()) {
      report.cores = static_cast<int>(count);
    }
  }
  bool told = false;
  report.memoryBytes = InstallWholeBytes(machine.value(QStringLiteral("memoryBytes")), told);
  report.freeDiskBytes = InstallWholeBytes(machine.value(QStringLiteral("freeDiskBytes")), report.hasFreeDisk);
  for (const QJsonValue& element : machine.value(QStringLiteral("engines")).toArray()) {
    const QJsonObject object = element.toObject();
    DoctorEngine engine;
    engine.name = InstallText(object, "name");
    const QJsonValue path = object.value(QStringLiteral("path"));
    engine.hasPath = path.isString();
    if (engine.hasPath) engine.path = QDir::cleanPath(QDir::fromNativeSeparators(path.toString()));
    const QJsonValue archs = object.value(QStringLiteral("archs"));
    // toArray gives an empty list for a missing value as well, so hasArchs is what keeps "not
    // told" apart from "told, but empty".
    engine.hasArchs = archs.isArray();
    for (const QJsonValue& arch : archs.toArray()) {
      if (arch.isString()) engine.archs.append(arch.toString());
    }
    engine.carries = InstallText(object, "carries");
    engine.envVar = InstallText(object, "envVar");
    report.engines.append(engine);
    InstallUnshownAlso(report.engineUnshown, InstallUnshown(object, engineDrawn));
  }
  report.unshown = InstallUnshown(reply, drawn);
  report.read = true;
  return true;
}

// Three warns without an alert still give 0, and so does a report that was never filled: look at
// read first.
int DoctorExitCode(const DoctorReport& report) { return report.alerts > 0 ? 2 : 0; }

QString DoctorArchsText(const DoctorEngine& engine) {
  if (!engine.hasArchs) return RecordFields::kNone;
  if (engine.archs.isEmpty()) return QStringLiteral("none named");
  return engine.archs.join(QStringLiteral(", "));
}
