/*
 * Turns the engine's JSON answers about an installation into the plain records of the header, and
 * a few of those values into text for display. Each reader clears its output first, then checks
 * the members it cannot do without and returns false with a sentence in reason at the first one
 * that fails; on success reason is left untouched. The record types that carry a read flag get it
 * set last, so a refused record can be partly filled but never says it was read. Members that a
 * reader does not use are collected by name in the unshown lists, measured against constant sets
 * of known names. Those sets are the only state kept between calls, so the functions can be called
 * in any order.
 */
#include "engine/InstallRecord.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"

namespace {

// The top-level members a reader does not draw, sorted, each once (member names are
// unique); every reader of this file lists its undrawn members through this one rule.
QStringList InstallUnshown(const QJsonObject& object, const RecordFields::Keys& drawn) {
  return RecordFields::Extra(object, drawn);
}

// The string elements of an array member, in order; the others, and a member that is
// not an array, give nothing.
QStringList InstallStrings(const QJsonObject& object, const char* key) { return RecordFields::Sentences(object, key); }

// A count of bytes or things, truncated toward zero; told only when it was a number. A
// number beyond what 64 bits hold reads as 0, as converting it would be undefined.
qint64 InstallWholeBytes(const QJsonValue& value, bool& told) {
  // Set before any return, so the caller's flag is valid on every path and never keeps an earlier
  // value.
  told = value.isDouble();
  if (!told) return 0;
  const double number = std::trunc(value.toDouble());
  // The limit lies just under 2^63, about 9.22e18, so the cast below always fits. With it 1536.9
  // gives 1536 and -2.7 gives -2, while 1e19 gives 0 with told still true: told means that a
  // number came, not that it fitted.
  if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
  return static_cast<qint64>(number);
}

// An override's value as the window shows it: a string as it is, a flag as a word, a
// number in its short form, and anything else as the compact JSON of {"v": value}, so
// that null, a list or a block is told apart from a text that spells it.
QString InstallOverrideValue(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.isDouble()) return Figures::Places(value.toDouble(), 6, Figures::Zeros::Trim);
  // A missing member shows as {} with no v inside, which keeps it apart from a null that was
  // really set and shows as {"v":null}.
  if (value.isUndefined()) return QStringLiteral("{}");
  // A JSON document holds an object or an array at its top, not a bare value, which is why the
  // value is wrapped in an object before it is written out.
  return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("v"), value}}).toJson(QJsonDocument::Compact));
}

}  // namespace

// Reads the checks first and the machine block second, so a reply refused for its machine block
// leaves the findings and their counts filled in while read stays false.
bool ReadDoctorReport(const QJsonObject& reply, DoctorReport& report, QString& reason) {
  // These sets must follow the reads below: a member that is newly read but not added here would
  // still be reported as unshown. They are static, so they are built on the first call only.
  static const RecordFields::Keys drawn{QStringLiteral("checks"), QStringLiteral("machine")};
  static const RecordFields::Keys findingDrawn{QStringLiteral("id"),      QStringLiteral("area"),
                                               QStringLiteral("severity"), QStringLiteral("message"),
                                               QStringLiteral("fix"),     QStringLiteral("path")};
  static const RecordFields::Keys engineDrawn{QStringLiteral("name"),    QStringLiteral("path"),
                                              QStringLiteral("archs"),   QStringLiteral("carries"),
                                              QStringLiteral("envVar"),  QStringLiteral("version")};
  // Starts from an empty report, since the counters and the lists below are added to and would
  // otherwise grow on top of an earlier reply.
  report = DoctorReport();
  const QJsonValue checks = reply.value(QStringLiteral("checks"));
  if (!checks.isArray()) {
    reason = QStringLiteral("Doctor answered without a list of checks");
    return false;
  }
  // An empty list of checks is accepted and simply gives no findings; only a missing list, or a
  // value that is not an array, is refused above.
  for (const QJsonValue& element : checks.toArray()) {
    // An element that is not an object turns into an empty one here, so it is refused below for
    // its missing severity rather than skipped.
    const QJsonObject object = element.toObject();
    DoctorFinding finding;
    finding.id = RecordFields::Text(object, "id");
    finding.area = RecordFields::Text(object, "area");
    if (!RecordFields::MaybeText(object, "severity", finding.severity)) {
      reason = QStringLiteral("Doctor sent a finding called %1 with no severity, so nothing says whether it stops "
                              "this install working")
                   .arg(finding.id.isEmpty() ? QStringLiteral("nothing") : finding.id);
      return false;
    }
    finding.message = RecordFields::Text(object, "message");
    finding.fix = RecordFields::Text(object, "fix");
    finding.path = RecordFields::Text(object, "path");
    // Only these three exact words are counted. A finding with another severity is still kept in
    // checks, so the three counters can add up to less than the length of the list.
    if (finding.severity == QLatin1String("alert")) ++report.alerts;
    if (finding.severity == QLatin1String("warn")) ++report.warns;
    if (finding.severity == QLatin1String("info")) ++report.infos;
    report.checks.append(finding);
    // Gathers the unused names of all findings in one list for the report, not one list for each
    // finding.
    RecordFields::ExtraAlso(report.findingUnshown, object, findingDrawn);
  }
  const QJsonValue machineValue = reply.value(QStringLiteral("machine"));
  if (!machineValue.isObject()) {
    reason = QStringLiteral(
        "Doctor answered without a machine block, which is the half of it a buyer on another architecture reads");
    return false;
  }
  const QJsonObject machine = machineValue.toObject();
  report.platform = RecordFields::Text(machine, "platform");
  report.arch = RecordFields::Text(machine, "arch");
  report.cpu = RecordFields::Text(machine, "cpu");
  report.cores = RecordFields::Int(machine, "cores");
  report.machineCores = RecordFields::Int(machine, "machineCores");
  bool told = false;
  report.memoryBytes = InstallWholeBytes(machine.value(QStringLiteral("memoryBytes")), told);
  // A zero counts as not measured here: a memory size of 1e19 comes back as 0 with told true, and
  // the second condition is what keeps hasMemory false.
  report.hasMemory = told && report.memoryBytes > 0;
  // Unlike the memory, 0 is a real answer for a full disk, so the flag follows directly from
  // whether a number was sent.
  report.freeDiskBytes = InstallWholeBytes(machine.value(QStringLiteral("freeDiskBytes")), report.hasFreeDisk);
  // The list of engines is optional: if it is missing or not an array, the loop runs zero times
  // and the reply is still accepted.
  for (const QJsonValue& element : machine.value(QStringLiteral("engines")).toArray()) {
    const QJsonObject object = element.toObject();
    DoctorEngine engine;
    engine.name = RecordFields::Text(object, "name");
    engine.hasPath = RecordFields::MaybeText(object, "path", engine.path);
    // Works on the text alone and does not look at the disk, so a program that is not there is no
    // error: /usr//bin/../bin/gmsh becomes /usr/bin/gmsh. An empty path stays empty, which
    // DoctorEngine::Found relies on to say that the program was not found.
    if (engine.hasPath) engine.path = QDir::cleanPath(QDir::fromNativeSeparators(engine.path));
    const QJsonValue archs = object.value(QStringLiteral("archs"));
    // Kept apart from the list itself, because a missing list and an empty one both leave archs
    // empty; DoctorArchsText needs the flag to word the two differently.
    engine.hasArchs = archs.isArray();
    engine.archs = InstallStrings(object, "archs");
    engine.carries = RecordFields::Text(object, "carries");
    engine.envVar = RecordFields::Text(object, "envVar");
    engine.version = RecordFields::Text(object, "version");
    report.engines.append(engine);
    RecordFields::ExtraAlso(report.engineUnshown, object, engineDrawn);
  }
  report.unshown = InstallUnshown(reply, drawn);
  // Reached only when no check above refused the reply, so a true value here vouches for the
  // findings and the machine block together.
  report.read = true;
  return true;
}

QString CoresSaid(int cores, int machineCores) {
  // The longer form needs both counts to be known and different: 2 and 15 give "2 of 15 cores".
  // With 0 and 8 the engine's count is unknown, so this is skipped and the line below falls back
  // to the machine's, "8 cores".
  if (machineCores > cores && cores > 0)
    return QStringLiteral("%1 of %2 cores").arg(QString::number(cores), QString::number(machineCores));
  // Also serves equal counts and an unknown machine count: 15 and 15 give "15 cores", 4 and 0 give
  // "4 cores". When neither was told the text is "0 cores".
  return QStringLiteral("%1 cores").arg(QString::number(cores > 0 ? cores : machineCores));
}

// Warnings do not change the code: three warns and no alert still give 0. A report that was never
// filled gives 0 too, so the result means something only after ReadDoctorReport returned true.
int DoctorExitCode(const DoctorReport& report) { return report.alerts > 0 ? 2 : 0; }

QString DoctorArchsText(const DoctorEngine& engine) {
  if (!engine.hasArchs) return RecordFields::kNone;
  if (engine.archs.isEmpty()) return QStringLiteral("none named");
  return engine.archs.join(QStringLiteral(", "));
}

// The required members are checked in the midst of the reading, not up front, so which fields are
// filled after a refusal depends on how far it came.
bool ReadSelfCheckReport(const QJsonObject& reply, SelfCheckReport& report, QString& reason) {
  static const RecordFields::Keys drawn{QStringLiteral("generated"), QStringLiteral("kesk"),
                                        QStringLiteral("build"),     QStringLiteral("machine"),
                                        QStringLiteral("data"),      QStringLiteral("checks"),
                                        QStringLiteral("summary")};
  static const RecordFields::Keys rowDrawn{QStringLiteral("id"), QStringLiteral("state"), QStringLiteral("detail"),
                                           QStringLiteral("ms")};
  report = SelfCheckReport();
  if (!RecordFields::MaybeText(reply, "generated", report.generated)) {
    reason = QStringLiteral("the self check answered without saying when it was generated");
    return false;
  }
  // Not required, unlike the time of generation before it: its absence refuses nothing.
  report.kesk = RecordFields::Text(reply, "kesk");
  // Present with any value, null included: only a text is a build to show.
  if (!reply.contains(QLatin1String("build"))) {
    reason = QStringLiteral("the self check answered without a build field");
    return false;
  }
  report.hasBuild = RecordFields::MaybeText(reply, "build", report.build);
  const QJsonValue machineValue = reply.value(QLatin1String("machine"));
  if (!machineValue.isObject()) {
    reason = QStringLiteral("the self check answered without a machine block");
    return false;
  }
  const QJsonObject machine = machineValue.toObject();
  report.platform = RecordFields::Text(machine, "platform");
  report.arch = RecordFields::Text(machine, "arch");
  report.release = RecordFields::Text(machine, "release");
  report.cpu = RecordFields::Text(machine, "cpu");
  report.runtime = RecordFields::Text(machine, "runtime");
  report.cores = RecordFields::Int(machine, "cores");
  report.machineCores = RecordFields::Int(machine, "machineCores");
  // The results of these two calls are dropped because the record has no flag for the RAM figures;
  // the free disk and the GPU below keep theirs, so that a missing value can be told from a real
  // one.
  RecordFields::MaybeNumber(machine, "ramGb", report.ramGb);
  RecordFields::MaybeNumber(machine, "freeRamGb", report.freeRamGb);
  report.hasDiskFree = RecordFields::MaybeNumber(machine, "diskFreeGb", report.diskFreeGb);
  report.hasGpu = RecordFields::MaybeText(machine, "gpu", report.gpu);

  // The data block is optional, and a value that is not an object gives no counts. Its member
  // names are not fixed: whatever the engine sends becomes a row, so a new count needs no change
  // here.
  const QJsonObject data = reply.value(QLatin1String("data")).toObject();
  QStringList names = data.keys();
  // Gives the rows one fixed order, by character code and so with capitals before small letters,
  // whatever order the engine wrote them in.
  std::sort(names.begin(), names.end());
  for (const QString& name : names) {
    SelfCheckReport::Count count;
    count.name = name;
    // A member that is not a number keeps its row with known false and value 0. From {"a": 12,
    // "b": "x"} come two rows, a known as 12 and b unknown.
    count.value = InstallWholeBytes(data.value(name), count.known);
    report.counts.append(count);
  }

  const QJsonValue checks = reply.value(QLatin1String("checks"));
  if (!checks.isArray()) {
    reason = QStringLiteral("the self check answered without a list of checks");
    return false;
  }
  for (const QJsonValue& element : checks.toArray()) {
    const QJsonObject object = element.toObject();
    SelfCheckRow row;
    row.id = RecordFields::Text(object, "id");
    // One check without a state refuses the whole reply. The rows before it are already in the
    // record by then, but the summary has not been read.
    if (!RecordFields::MaybeText(object, "state", row.state)) {
      reason = QStringLiteral("the self check sent a check called %1 with no state")
                   .arg(row.id.isEmpty() ? QStringLiteral("nothing") : row.id);
      return false;
    }
    row.detail = RecordFields::Text(object, "detail");
    row.ms = RecordFields::Int(object, "ms");
    report.checks.append(row);
    RecordFields::ExtraAlso(report.rowUnshown, object, rowDrawn);
  }

  const QJsonValue summaryValue = reply.value(QLatin1String("summary"));
  if (!summaryValue.isObject()) {
    reason = QStringLiteral("the self check answered without a summary, so nothing says how many of its checks failed");
    return false;
  }
  const QJsonObject summary = summaryValue.toObject();
  // The totals are taken as the engine told them and are not counted again from the rows, so
  // nothing here makes the two agree.
  report.ok = RecordFields::Int(summary, "ok");
  report.warn = RecordFields::Int(summary, "warn");
  report.fail = RecordFields::Int(summary, "fail");
  report.skip = RecordFields::Int(summary, "skip");
  report.unshown = InstallUnshown(reply, drawn);
  report.read = true;
  return true;
}

QString SelfCheckBuildText(const SelfCheckReport& report) {
  return report.hasBuild ? report.build : RecordFields::kNone;
}

// Only the presence of encrypted is required. The creation time and the key file's size have flags
// of their own, since a vault status may come without them.
bool ReadVaultAtRest(const QJsonObject& answer, VaultAtRest& vault, QString& reason) {
  static const RecordFields::Keys drawn{QStringLiteral("encrypted"), QStringLiteral("unlocked"),
                                        QStringLiteral("keyFile"),   QStringLiteral("algorithm"),
                                        QStringLiteral("kdf"),       QStringLiteral("created"),
                                        QStringLiteral("keyFileBytes")};
  vault = VaultAtRest();
  // Tests that the member is there, not what it holds. Without this test a reply that says nothing
  // about encryption would look the same as one that says the vault is not encrypted.
  if (!answer.contains(QLatin1String("encrypted"))) {
    reason = QStringLiteral(
        "the vault answered without saying whether it is encrypted, which is the one field every status it writes "
        "carries");
    return false;
  }
  vault.encrypted = RecordFields::Bool(answer, "encrypted");
  vault.unlocked = RecordFields::Bool(answer, "unlocked");
  vault.keyFile = RecordFields::Text(answer, "keyFile");
  vault.algorithm = RecordFields::Text(answer, "algorithm");
  vault.kdf = RecordFields::Text(answer, "kdf");
  vault.hasCreated = RecordFields::MaybeText(answer, "created", vault.created);
  vault.hasKeyFileBytes = RecordFields::MaybeNumber(answer, "keyFileBytes", vault.keyFileBytes);
  vault.unshown = InstallUnshown(answer, drawn);
  vault.read = true;
  return true;
}

// The one reader here that takes a whole document, as its answer is an array at the top. An empty
// array is a success with no overrides, while an object or an empty document is refused.
bool ReadConfigOverrides(const QJsonDocument& answer, QList<ConfigOverride>& overrides, QString& reason) {
  static const RecordFields::Keys drawn{QStringLiteral("scope"), QStringLiteral("target"), QStringLiteral("key"),
                                        QStringLiteral("value")};
  // Emptied before the shape is checked, so a refusal leaves no overrides from an earlier answer
  // behind.
  overrides.clear();
  if (!answer.isArray()) {
    reason = EngineReply::NotShaped(QStringLiteral("config overrides"), QStringLiteral("an array of values"));
    return false;
  }
  for (const QJsonValue& element : answer.array()) {
    const QJsonObject object = element.toObject();
    ConfigOverride entry;
    entry.scope = RecordFields::Text(object, "scope");
    entry.target = RecordFields::Text(object, "target");
    entry.key = RecordFields::Text(object, "key");
    entry.value = InstallOverrideValue(object.value(QLatin1String("value")));
    entry.unshown = InstallUnshown(object, drawn);
    // An element without a key is dropped without a refusal, and so is one that is not an object,
    // as it reads as an empty object: [{"key": "a"}, 5] gives one entry.
    if (!entry.key.isEmpty()) overrides.append(entry);
  }
  return true;
}

// Needs both counts and checks to be present, but takes each check inside the second as optional,
// with a flag in the record that says whether it came.
bool ReadDiagnosticsBundle(const QJsonObject& bundle, DiagnosticsBundle& record, QString& reason) {
  static const RecordFields::Keys drawn{QStringLiteral("kesk"),    QStringLiteral("platform"),
                                        QStringLiteral("arch"),    QStringLiteral("runtime"),
                                        QStringLiteral("counts"),  QStringLiteral("checks"),
                                        QStringLiteral("redactionNote")};
  static const RecordFields::Keys countsDrawn{QStringLiteral("vaultEntries"), QStringLiteral("checkpoints"),
                                              QStringLiteral("projectScopes"), QStringLiteral("sessionScopes"),
                                              QStringLiteral("eventLogBytes")};
  static const RecordFields::Keys checksDrawn{QStringLiteral("record"), QStringLiteral("canReadAgents"),
                                              QStringLiteral("matching")};
  // The window names the file before the verb runs; it stays whatever the bundle says.
  const QString file = record.file;
  record = DiagnosticsBundle();
  record.file = file;
  // Looks for presence only. A counts or checks member that is not an object passes and then reads
  // as an empty one, leaving its checks without their flags.
  if (!bundle.contains(QLatin1String("counts")) || !bundle.contains(QLatin1String("checks"))) {
    reason = QStringLiteral("the bundle carries no counts and no checks, which every support bundle carries");
    return false;
  }
  record.kesk = RecordFields::Text(bundle, "kesk");
  record.platform = RecordFields::Text(bundle, "platform");
  record.arch = RecordFields::Text(bundle, "arch");
  record.runtime = RecordFields::Text(bundle, "runtime");
  record.redactionNote = RecordFields::Text(bundle, "redactionNote");

  const QJsonObject counts = bundle.value(QLatin1String("counts")).toObject();
  record.vaultEntries = RecordFields::Int(counts, "vaultEntries");
  record.checkpoints = RecordFields::Int(counts, "checkpoints");
  record.projectScopes = RecordFields::Int(counts, "projectScopes");
  record.sessionScopes = RecordFields::Int(counts, "sessionScopes");
  RecordFields::MaybeNumber(counts, "eventLogBytes", record.eventLogBytes);

  const QJsonObject checks = bundle.value(QLatin1String("checks")).toObject();
  const QJsonValue recordCheck = checks.value(QLatin1String("record"));
  // When the check is null or missing, hasRecord stays false and intact keeps its default of
  // false, so intact must be read only after hasRecord; otherwise a record that was not checked
  // would pass for a broken one.
  if (recordCheck.isObject()) {
    const QJsonObject object = recordCheck.toObject();
    record.hasRecord = true;
    record.intact = RecordFields::Bool(object, "intact");
    record.lines = RecordFields::Int(object, "lines");
    record.hasBrokenAt = RecordFields::MaybeInt(object, "brokenAt", record.brokenAt);
  }
  const QJsonValue agentsCheck = checks.value(QLatin1String("canReadAgents"));
  // The same rule as for the record: without hasCanReadAgents the zeros in checked and blind are
  // defaults, not results.
  if (agentsCheck.isObject()) {
    const QJsonObject object = agentsCheck.toObject();
    record.hasCanReadAgents = true;
    record.worst = RecordFields::Text(object, "worst");
    record.checked = RecordFields::Int(object, "checked");
    record.blind = RecordFields::Int(object, "blind");
  }
  const QJsonValue matchingCheck = checks.value(QLatin1String("matching"));
  if (matchingCheck.isObject()) {
    const QJsonObject object = matchingCheck.toObject();
    record.hasMatching = true;
    record.ready = RecordFields::Bool(object, "ready");
    record.how = RecordFields::Text(object, "how");
    record.matchingName = RecordFields::Text(object, "name");
  }

  record.unshown = InstallUnshown(bundle, drawn);
  // The prefixes mark the block a name came from, so that an unused member of counts or checks is
  // not mistaken for one at the top of the bundle.
  RecordFields::ExtraAlso(record.unshown, counts, countsDrawn, QStringLiteral("counts."));
  RecordFields::ExtraAlso(record.unshown, checks, checksDrawn, QStringLiteral("checks."));
  record.read = true;
  return true;
}

// Requires the destination and the copied list to be present; skipped is optional and gives an
// empty list when it is missing.
bool ReadTakeoutCopy(const QJsonObject& answer, TakeoutCopy& copy, QString& reason) {
  static const RecordFields::Keys drawn{QStringLiteral("dest"), QStringLiteral("copied"), QStringLiteral("skipped")};
  static const RecordFields::Keys copiedDrawn{QStringLiteral("what"), QStringLiteral("from"),
                                              QStringLiteral("bytes")};
  copy = TakeoutCopy();
  if (!answer.contains(QLatin1String("dest")) || !answer.contains(QLatin1String("copied"))) {
    reason = QStringLiteral(
        "the copy names no destination and nothing copied, which every answer kesk takeout writes carries");
    return false;
  }
  copy.dest = RecordFields::Text(answer, "dest");
  copy.skipped = InstallStrings(answer, "skipped");
  // A copied member that is not an array gives no items and no refusal, because the check above
  // tests only that the member is there.
  for (const QJsonValue& element : answer.value(QLatin1String("copied")).toArray()) {
    const QJsonObject object = element.toObject();
    TakeoutCopied item;
    item.what = RecordFields::Text(object, "what");
    item.from = RecordFields::Text(object, "from");
    RecordFields::MaybeNumber(object, "bytes", item.bytes);
    item.unshown = InstallUnshown(object, copiedDrawn);
    // The same names go to two places: bare into the item's own list, for a view of that item, and
    // under the prefix copied[]. into the list for the whole answer.
    RecordFields::ExtraAlso(copy.unshown, object, copiedDrawn, QStringLiteral("copied[]."));
    copy.copied.append(item);
  }
  // Adds to the list instead of assigning it, since the loop has already put the items' names
  // there and an assignment would lose them.
  RecordFields::ExtraAlso(copy.unshown, answer, drawn);
  copy.read = true;
  return true;
}

QString InstallBytesText(double bytes) {
  // Not a count at all (JSON carries no such number, but a sum can overflow): no unit.
  if (!std::isfinite(bytes)) return RecordFields::kNone;
  const auto shown = [](double value, int places) { return Figures::Places(value, places, Figures::Zeros::Trim); };
  // The limits are powers of 1024 and each belongs to the larger unit: 1023 stays in B, 1024
  // becomes 1 KB and 1536 becomes 1.5 KB. A negative number is below every limit and so is shown
  // in B whatever its size.
  if (bytes < 1024.0) return QStringLiteral("%1 B").arg(shown(bytes, 6));
  if (bytes < 1048576.0) return QStringLiteral("%1 KB").arg(shown(bytes / 1024.0, 1));
  if (bytes < 1073741824.0) return QStringLiteral("%1 MB").arg(shown(bytes / 1048576.0, 1));
  // The last unit takes everything above it, so five times 1024 GB is shown as 5120 in GB.
  return QStringLiteral("%1 GB").arg(shown(bytes / 1073741824.0, 1));
}
