/*
 * Turns the engine's JSON into typed records, and those records into the words a person reads.
 * ReadReport takes a whole report and ReadEvent one line of a download's output; both reset their
 * result first, refuse input that lacks the required shape with a sentence in why, and otherwise
 * give a missing or mistyped field a default. What RecordFields::Extra finds beyond the listed
 * keys is kept in notTold and is no reason to refuse. The later functions format sizes, rates,
 * times and first steps, and PullWords builds the arguments that start a download.
 */
#include "assist/LocalModelRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace LocalModelRecord {
namespace {

// A missing key, a null or a number gives an empty text, so a caller cannot tell "not sent" from
// "sent empty".
QString LocalReportText(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isString() ? value.toString() : QString();
}

// Only a JSON true counts: the text "true" or the number 1 reads as false.
bool LocalReportBool(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isBool() && value.toBool();
}

// The caller picks the default, so that "not told" can stay apart from zero: freeDiskBytes falls
// back to -1, memoryBytes to 0.
double LocalReportNumber(const QJsonObject& object, const char* name, double otherwise) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isDouble() ? value.toDouble() : otherwise;
}

// Gives 1 for true, 0 for false and -1 when the engine did not say. Compare the result with a
// value: used as a plain condition, -1 would count as true.
int LocalReportTriState(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isBool() ? (value.toBool() ? 1 : 0) : -1;
}

// An element that is not a string becomes an empty text instead of being dropped, so those after
// it keep their index. RungSays finds its sentence by index.
QStringList LocalReportTexts(const QJsonObject& object, const char* name) {
  QStringList texts;
  const QJsonValue value = object.value(QLatin1String(name));
  if (!value.isArray()) return texts;
  for (const QJsonValue& element : value.toArray()) texts << (element.isString() ? element.toString() : QString());
  return texts;
}

// The line of a refusal: long lines are quoted only in part.
QString LocalEventQuoted(const QString& line) { return line.size() > 120 ? line.left(120) : line; }

}  // namespace

// Returns a copy of the first rung with this tier, so a second rung of the same tier is never
// found. An unknown tier, or a report not yet filled, gives nullopt.
std::optional<Rung> Report::RungOf(const QString& tier) const {
  for (const Rung& rung : rungs)
    if (rung.tier == tier) return rung;
  return std::nullopt;
}

QString Report::RungSays(const QString& tier) const {
  for (int i = 0; i < rungs.size(); ++i) {
    if (rungs[i].tier != tier) continue;
    // Two general sentences stand before those of the rungs, so the rung at index 1 has its
    // sentence at says[3]. A list too short for that gives an empty text.
    return i + 2 < says.size() ? says[i + 2] : QString();
  }
  return QString();
}

// The three required parts are checked before any field is filled, so on false the report is an
// empty one and only why tells something. On success why is left as it was.
bool ReadReport(const QJsonObject& reply, Report& report, QString& why) {
  report = Report();
  const QJsonValue machineValue = reply.value(QLatin1String("machine"));
  const QJsonValue ollamaValue = reply.value(QLatin1String("ollama"));
  const QJsonValue rungsValue = reply.value(QLatin1String("rungs"));
  // A missing key reads as an undefined value and fails here too. An empty rungs array passes, as
  // only the shape counts.
  if (!machineValue.isObject() || !ollamaValue.isObject() || !rungsValue.isArray()) {
    why = QStringLiteral("The engine returned incomplete machine and model details.");
    return false;
  }
  QStringList notTold = RecordFields::Extra(
      reply, {QStringLiteral("machine"), QStringLiteral("ollama"), QStringLiteral("rungs"), QStringLiteral("present"),
              QStringLiteral("setUp"), QStringLiteral("says")});

  const QJsonObject machine = machineValue.toObject();
  report.platform = LocalReportText(machine, "platform");
  report.arch = LocalReportText(machine, "arch");
  report.appleSilicon = LocalReportBool(machine, "appleSilicon");
  report.memoryBytes = LocalReportNumber(machine, "memoryBytes", 0);
  report.memoryKind = LocalReportText(machine, "memoryKind");
  report.modelsDir = LocalReportText(machine, "modelsDir");
  report.freeDiskBytes = LocalReportNumber(machine, "freeDiskBytes", -1);
  const QJsonValue gpus = machine.value(QLatin1String("gpus"));
  // Keeps "no list sent" (-1) apart from "a list with no entries" (0).
  report.gpus = gpus.isArray() ? int(gpus.toArray().size()) : -1;
  notTold << RecordFields::Extra(machine,
                                 {QStringLiteral("platform"), QStringLiteral("arch"), QStringLiteral("appleSilicon"),
                                  QStringLiteral("memoryBytes"), QStringLiteral("memoryKind"),
                                  QStringLiteral("modelsDir"), QStringLiteral("freeDiskBytes"), QStringLiteral("gpus")},
                                 QStringLiteral("machine."));

  const QJsonObject ollama = ollamaValue.toObject();
  report.ollamaEndpoint = LocalReportText(ollama, "endpoint");
  report.ollamaAnswering = LocalReportBool(ollama, "answering");
  report.ollamaVersion = LocalReportText(ollama, "version");
  report.ollamaPath = LocalReportText(ollama, "path");
  const QJsonValue models = ollama.value(QLatin1String("models"));
  if (models.isArray())
    for (const QJsonValue& model : models.toArray()) report.ollamaModels << LocalReportText(model.toObject(), "name");
  notTold << RecordFields::Extra(ollama,
                                 {QStringLiteral("endpoint"), QStringLiteral("answering"), QStringLiteral("version"),
                                  QStringLiteral("models"), QStringLiteral("path")},
                                 QStringLiteral("ollama."));

  // Built once and shared by all rungs. A field newly read in the loop below has to be named here
  // too, or it is handed to notTold as an extra.
  static const RecordFields::Keys rungKeys{
      QStringLiteral("tier"),       QStringLiteral("letter"),    QStringLiteral("model"),  QStringLiteral("why"),
      QStringLiteral("holds"),      QStringLiteral("present"),   QStringLiteral("fits"),   QStringLiteral("registered"),
      QStringLiteral("diskHolds"),  QStringLiteral("onCard"),    QStringLiteral("diskBytes")};
  for (const QJsonValue& element : rungsValue.toArray()) {
    const QJsonObject object = element.toObject();
    Rung rung;
    rung.tier = LocalReportText(object, "tier");
    // RungOf finds a rung by its tier, so one without a tier is left out, and its other keys are
    // not looked at.
    if (rung.tier.isEmpty()) continue;
    rung.letter = LocalReportText(object, "letter");
    rung.model = LocalReportText(object, "model");
    rung.why = LocalReportText(object, "why");
    rung.holds = LocalReportBool(object, "holds");
    rung.present = LocalReportBool(object, "present");
    rung.fits = LocalReportBool(object, "fits");
    rung.registered = LocalReportBool(object, "registered");
    rung.diskHolds = LocalReportTriState(object, "diskHolds");
    rung.onCard = LocalReportTriState(object, "onCard");
    rung.diskBytes = LocalReportNumber(object, "diskBytes", 0);
    report.rungs.append(rung);
    // The prefix carries no index, so several rungs can give the same name; it is added once.
    for (const QString& name : RecordFields::Extra(object, rungKeys, QStringLiteral("rungs[].")))
      if (!notTold.contains(name)) notTold << name;
  }

  report.present = LocalReportTexts(reply, "present");
  report.says = LocalReportTexts(reply, "says");
  const QJsonValue setUp = reply.value(QLatin1String("setUp"));
  // The setUp part is optional: without it both fields stay empty from the reset above.
  if (setUp.isObject()) {
    report.setUpTier = LocalReportText(setUp.toObject(), "tier");
    report.setUpCommand = LocalReportText(setUp.toObject(), "command");
  }
  // Sorting makes the order independent of which part of the reply was read first.
  std::sort(notTold.begin(), notTold.end());
  report.notTold = notTold;
  return true;
}

// The line must be one complete JSON object; an empty line or an array is refused. On false the
// event holds its defaults at most, never fields of an earlier line.
bool ReadEvent(const QString& line, Event& event, QString& why) {
  event = Event();
  const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
  if (!document.isObject()) {
    why = QStringLiteral("The model download returned unreadable progress: %1").arg(LocalEventQuoted(line));
    return false;
  }
  const QJsonObject object = document.object();
  event.event = LocalReportText(object, "event");
  // The event's name is the one required field, since LocalModelSetup::FeedLine chooses by it what
  // to do with the rest.
  if (event.event.isEmpty()) {
    why = QStringLiteral("The model download returned incomplete progress: %1").arg(LocalEventQuoted(line));
    return false;
  }
  event.tier = LocalReportText(object, "tier");
  event.model = LocalReportText(object, "model");
  event.endpoint = LocalReportText(object, "endpoint");
  event.version = LocalReportText(object, "version");
  event.doneBytes = LocalReportNumber(object, "doneBytes", 0);
  event.totalBytes = LocalReportNumber(object, "totalBytes", 0);
  // For the rate and the time left, -1 means not told, and ProgressText then leaves those parts
  // out. The byte counts fall back to 0 instead.
  event.bytesPerSecond = LocalReportNumber(object, "bytesPerSecond", -1);
  event.secondsLeft = LocalReportNumber(object, "secondsLeft", -1);
  event.resumedFromBytes = LocalReportNumber(object, "resumedFromBytes", 0);
  event.status = LocalReportText(object, "status");
  event.bytes = LocalReportNumber(object, "bytes", 0);
  event.seconds = LocalReportNumber(object, "seconds", 0);
  event.provider = LocalReportText(object, "provider");
  event.added = LocalReportBool(object, "added");
  event.reason = LocalReportText(object, "reason");
  event.say = LocalReportText(object, "say");
  event.notTold = RecordFields::Extra(
      object, {QStringLiteral("event"), QStringLiteral("tier"), QStringLiteral("model"), QStringLiteral("endpoint"),
               QStringLiteral("version"), QStringLiteral("doneBytes"), QStringLiteral("totalBytes"),
               QStringLiteral("bytesPerSecond"), QStringLiteral("secondsLeft"), QStringLiteral("resumedFromBytes"),
               QStringLiteral("status"), QStringLiteral("bytes"), QStringLiteral("seconds"), QStringLiteral("provider"),
               QStringLiteral("added"), QStringLiteral("reason"), QStringLiteral("say")});
  return true;
}

// Counts in decimal units: 250000000 bytes give "250.0 MB", 4700000000 give "4.70 GB".
QString Gb(double bytes) {
  if (bytes < 1e9) return QStringLiteral("%1 MB").arg(Figures::Places(bytes / 1e6, 1, Figures::Zeros::Keep));
  return QStringLiteral("%1 GB").arg(Figures::Places(bytes / 1e9, 2, Figures::Zeros::Keep));
}

QString Rate(double bytesPerSecond) {
  if (!std::isfinite(bytesPerSecond)) return QStringLiteral("-");
  return QStringLiteral("%1 MB/s").arg(Figures::Places(bytesPerSecond / 1e6, 1, Figures::Zeros::Keep));
}

QString Left(double seconds) {
  // Has to come before the clamp: a NaN would not be brought into the range by it, and has no
  // whole number to round to.
  if (!std::isfinite(seconds)) return QStringLiteral("-");
  // An engine's guess of thousands of years is still a number of hours to show, and
  // must stay inside the integer it is counted in.
  seconds = std::clamp(seconds, 0.0, 1e15);
  // Never shows "0 s": 0.3 seconds left reads "1 s".
  if (seconds < 60) return QStringLiteral("%1 s").arg(std::max<long long>(1, std::llround(seconds)));
  const long long minutes = static_cast<long long>(seconds / 60);
  // From an hour on the seconds are dropped: 3700 s is 61 whole minutes and reads "1 h 1 min".
  if (minutes > 59) return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
  return QStringLiteral("%1 min %2 s").arg(minutes).arg(std::llround(seconds - 60.0 * double(minutes)));
}

QString ProgressText(const Event& event) {
  QStringList parts;
  parts << QStringLiteral("%1 of %2").arg(Gb(event.doneBytes), Gb(event.totalBytes));
  long long percent = 0;
  if (event.totalBytes > 0) {
    // Rounds down, so 100% appears only when the bytes are all there: 999.6 of 1000 gives 999
    // thousandths and then 99%. The clamp holds a count beyond the total at 100%, and a total of 0
    // never gets here and stays at 0%.
    const double permille = std::clamp(std::floor(event.doneBytes / event.totalBytes * 1000.0), 0.0, 1000.0);
    if (std::isfinite(permille)) percent = static_cast<long long>(permille) / 10;
  }
  parts << QStringLiteral("%1%").arg(percent);
  if (event.bytesPerSecond > 0) parts << Rate(event.bytesPerSecond);
  // Zero seconds left is still shown, as "1 s left", while a rate of zero is left out above. The
  // default of -1 drops either part.
  if (event.secondsLeft >= 0) parts << QStringLiteral("%1 left").arg(Left(event.secondsLeft));
  if (event.resumedFromBytes > 0) parts << QStringLiteral("resumed at %1").arg(Gb(event.resumedFromBytes));
  return parts.join(QStringLiteral("  "));
}

QString FirstSteps(const QString& label, double downloadBytes) {
  // This divides by 1073741824, not by the 1e9 of Gb: 5368709120 bytes read "about 5.0 GB" here.
  // The note is used only together with a label.
  const QString note =
      downloadBytes > 0
          ? QStringLiteral(" (about %1 GB download)")
                .arg(Figures::Places(downloadBytes / 1073741824.0, 1, Figures::Zeros::Keep))
          : QString();
  const QString second = label.isEmpty() ? QStringLiteral("2. Press Set Up beside a model size that fits this computer.")
                                         : QStringLiteral("2. Press Set Up %1%2.").arg(label, note);
  return QStringLiteral(
             "1. Install Ollama, a free program that runs AI models on this computer (Install Ollama opens its "
             "download page). ") +
         second;
}

// The words for one tier are "models local pull", the tier and "--json". "--fresh" joins them only
// if the last download has ended, was of this same tier and closed with the reason "partial";
// another tier starts without it.
QStringList PullWords(const Inputs& inputs, const QString& tier) {
  QStringList words{QStringLiteral("models"), QStringLiteral("local"), QStringLiteral("pull"), tier,
                    QStringLiteral("--json")};
  if (inputs.ended && tier == inputs.pullTier && inputs.end.reason == QLatin1String("partial"))
    words << QStringLiteral("--fresh");
  return words;
}

}  // namespace LocalModelRecord
