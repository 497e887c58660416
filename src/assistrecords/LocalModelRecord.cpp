/*
 * Reads the engine's JSON about this computer, its Ollama and the local model sizes into plain
 * records, and works out from them what a view of a model size says and which button it offers.
 * ReadReport and ReadEvent blank their record first, fill it through field readers that tolerate
 * missing members, and keep in notTold what RecordFields::Extra returns for the names they know.
 * Step joins the report with the state of a download, both held in Inputs, and takes the first
 * case that matches, so the order of its cases matters. PullWords reads the same ended download,
 * which ties the "Start Afresh" button to the --fresh word. The other functions write sizes,
 * rates, times and install steps as text.
 */
#include "assistrecords/LocalModelRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace LocalModelRecord {
namespace {

// Missing, null and mistyped members all read as empty, so callers need only test for emptiness.
QString LocalReportText(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isString() ? value.toString() : QString();
}

// Only a JSON true counts: the text "true" and the number 1 both read as false.
bool LocalReportBool(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isBool() && value.toBool();
}

// The caller picks the value for a missing number. Where 0 is a real answer, as with free disk
// space or seconds left, the readers pass -1 to keep the two apart.
double LocalReportNumber(const QJsonObject& object, const char* name, double otherwise) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isDouble() ? value.toDouble() : otherwise;
}

// 1 for true, 0 for false and -1 when the engine did not tell, so that "no" and "not told" stay
// distinct.
int LocalReportTriState(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isBool() ? (value.toBool() ? 1 : 0) : -1;
}

// An element that is not text becomes an empty entry instead of being dropped. RungSays and Step
// find sentences by their place in the list, and dropping one would shift all that follow.
QStringList LocalReportTexts(const QJsonObject& object, const char* name) {
  QStringList texts;
  const QJsonValue value = object.value(QLatin1String(name));
  if (!value.isArray()) return texts;
  for (const QJsonValue& element : value.toArray()) texts << (element.isString() ? element.toString() : QString());
  return texts;
}

// The line of a refusal: long lines are quoted only in part.
QString LocalEventQuoted(const QString& line) { return line.size() > 120 ? line.left(120) : line; }

// Download progress in thousandths, held within 0..1000; nothing is done of nothing.
int LocalStepPermille(const Event& progress) {
  // Written as a negated comparison so that NaN is caught along with 0 and negative totals, before
  // anything is divided.
  if (!(progress.totalBytes > 0)) return 0;
  // Cut down and not rounded, so 1000 is not reached before the last byte: 1.5 GB of 4 GB gives
  // 375, and 3.9999 GB of 4 GB gives 999. NaN is checked before the cast, because the clamp lets
  // it through and casting it to an integer is undefined.
  const double permille = std::floor(progress.doneBytes / progress.totalBytes * 1000.0);
  if (std::isnan(permille)) return 0;
  return int(std::clamp(permille, 0.0, 1000.0));
}

// The size a view of the whole machine is about: the running or last download's, else
// the one the engine would set up, else the first downloaded one that still wants
// registering, else the first downloaded, else the first this computer holds.
QString LocalStepChosenTier(const Inputs& inputs) {
  // A download decides before the report is looked at, so the view stays with that size while it
  // runs and after it has ended, even when no report has been read.
  if (inputs.pulling || inputs.ended) return inputs.pullTier;
  if (inputs.asked != Asked::Answered) return QString();
  const Report& report = inputs.report;
  if (!report.setUpTier.isEmpty()) return report.setUpTier;
  for (const Rung& rung : report.rungs)
    if (rung.present && !rung.registered) return rung.tier;
  for (const Rung& rung : report.rungs)
    if (rung.present) return rung.tier;
  for (const Rung& rung : report.rungs)
    if (rung.holds) return rung.tier;
  return QString();
}

}  // namespace

// Gives a copy of the first size with this name, or nothing when the report has none, which is
// also the case for a report not yet read.
std::optional<Rung> Report::RungOf(const QString& tier) const {
  for (const Rung& rung : rungs)
    if (rung.tier == tier) return rung;
  return std::nullopt;
}

// The sentences are matched by place. The first two are not about a single size, so the size at
// index i has the one at i + 2: the third size, at index 2, has says[4]. A list that is too short
// gives an empty text.
QString Report::RungSays(const QString& tier) const {
  for (int i = 0; i < rungs.size(); ++i) {
    if (rungs[i].tier != tier) continue;
    return i + 2 < says.size() ? says[i + 2] : QString();
  }
  return QString();
}

// On failure the report is left blank and why holds the sentence to show. On success why is not
// touched, so the caller must go by the returned value.
bool ReadReport(const QJsonObject& reply, Report& report, QString& why) {
  report = Report();
  const QJsonValue machineValue = reply.value(QLatin1String("machine"));
  const QJsonValue ollamaValue = reply.value(QLatin1String("ollama"));
  const QJsonValue rungsValue = reply.value(QLatin1String("rungs"));
  // Only the kinds of these three members are required. An empty list of sizes passes, and Step
  // then finds no size to offer.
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
  // Missing memory reads as 0, but missing free disk space as -1, because a full disk is a real
  // answer of 0.
  report.memoryBytes = LocalReportNumber(machine, "memoryBytes", 0);
  report.memoryKind = LocalReportText(machine, "memoryKind");
  report.modelsDir = LocalReportText(machine, "modelsDir");
  report.freeDiskBytes = LocalReportNumber(machine, "freeDiskBytes", -1);
  const QJsonValue gpus = machine.value(QLatin1String("gpus"));
  // -1 means the engine gave no list of graphics cards, 0 that the list was empty.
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
  // One entry for each listed model, empty when it has no name. Without a list there are no
  // entries.
  if (models.isArray())
    for (const QJsonValue& model : models.toArray()) report.ollamaModels << LocalReportText(model.toObject(), "name");
  notTold << RecordFields::Extra(ollama,
                                 {QStringLiteral("endpoint"), QStringLiteral("answering"), QStringLiteral("version"),
                                  QStringLiteral("models"), QStringLiteral("path")},
                                 QStringLiteral("ollama."));

  // Built on the first call and kept, since the same names serve every size of every report.
  static const RecordFields::Keys rungKeys{
      QStringLiteral("tier"),       QStringLiteral("letter"),    QStringLiteral("model"),  QStringLiteral("why"),
      QStringLiteral("holds"),      QStringLiteral("present"),   QStringLiteral("fits"),   QStringLiteral("registered"),
      QStringLiteral("diskHolds"),  QStringLiteral("onCard"),    QStringLiteral("diskBytes")};
  for (const QJsonValue& element : rungsValue.toArray()) {
    const QJsonObject object = element.toObject();
    Rung rung;
    rung.tier = LocalReportText(object, "tier");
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
    // Several sizes can carry the same extra member, so its name is added only when the list does
    // not hold it yet.
    for (const QString& name : RecordFields::Extra(object, rungKeys, QStringLiteral("rungs[].")))
      if (!notTold.contains(name)) notTold << name;
  }

  report.present = LocalReportTexts(reply, "present");
  report.says = LocalReportTexts(reply, "says");
  const QJsonValue setUp = reply.value(QLatin1String("setUp"));
  // Without a "setUp" object the tier stays empty, and LocalStepChosenTier goes on to search the
  // sizes themselves.
  if (setUp.isObject()) {
    report.setUpTier = LocalReportText(setUp.toObject(), "tier");
    report.setUpCommand = LocalReportText(setUp.toObject(), "command");
  }
  // Names from the different levels were gathered in turn; sorting gives one order that does not
  // depend on how the engine arranged its sizes.
  std::sort(notTold.begin(), notTold.end());
  report.notTold = notTold;
  return true;
}

// Takes one line of the download's output, which must be a JSON object by itself. On failure the
// event is blank again, with why quoting at most 120 characters of the line.
bool ReadEvent(const QString& line, Event& event, QString& why) {
  event = Event();
  const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
  // Covers text that does not parse as well as valid JSON that is an array.
  if (!document.isObject()) {
    why = QStringLiteral("The model download returned unreadable progress: %1").arg(LocalEventQuoted(line));
    return false;
  }
  const QJsonObject object = document.object();
  event.event = LocalReportText(object, "event");
  // The event word is the only member a line must have; all others fall back to their empty
  // values.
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
  // -1 marks a rate or a remaining time that was not told. ProgressText then leaves that part out,
  // yet still shows a remaining time of 0.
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

// Counts in decimal units: 250,000,000 bytes read "250.0 MB" and 4,700,000,000 read "4.70 GB".
QString Gb(double bytes) {
  if (bytes < 1e9) return QStringLiteral("%1 MB").arg(Figures::Places(bytes / 1e6, 1, Figures::Zeros::Keep));
  return QStringLiteral("%1 GB").arg(Figures::Places(bytes / 1e9, 2, Figures::Zeros::Keep));
}

QString Rate(double bytesPerSecond) {
  if (!std::isfinite(bytesPerSecond)) return QStringLiteral("-");
  return QStringLiteral("%1 MB/s").arg(Figures::Places(bytesPerSecond / 1e6, 1, Figures::Zeros::Keep));
}

QString Left(double seconds) {
  if (!std::isfinite(seconds)) return QStringLiteral("-");
  // An engine's guess of thousands of years is still a number of hours to show, and
  // must stay inside the integer it is counted in.
  seconds = std::clamp(seconds, 0.0, 1e15);
  // At least one second is shown, so 0.2 reads "1 s" and not "0 s".
  if (seconds < 60) return QStringLiteral("%1 s").arg(std::max<long long>(1, std::llround(seconds)));
  // Whole minutes, cut down. 200 seconds are 3 minutes with 20 seconds over, "3 min 20 s". 3725
  // seconds are 62 minutes, which pass 59 and read "1 h 2 min", with the seconds dropped.
  const long long minutes = static_cast<long long>(seconds / 60);
  if (minutes > 59) return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
  return QStringLiteral("%1 min %2 s").arg(minutes).arg(std::llround(seconds - 60.0 * double(minutes)));
}

// The parts are joined by two spaces, as in "1.50 GB of 4.00 GB  37%  25.0 MB/s  1 min 40 s left".
// Rate, time left and resume point appear only when the engine gave a usable number.
QString ProgressText(const Event& event) {
  QStringList parts;
  parts << QStringLiteral("%1 of %2").arg(Gb(event.doneBytes), Gb(event.totalBytes));
  long long percent = 0;
  if (event.totalBytes > 0) {
    // The same cut to thousandths as in LocalStepPermille, so the text agrees with the view's
    // permille: 375 is shown as 37%. A result that is not finite leaves the percentage at 0.
    const double permille = std::clamp(std::floor(event.doneBytes / event.totalBytes * 1000.0), 0.0, 1000.0);
    if (std::isfinite(permille)) percent = static_cast<long long>(permille) / 10;
  }
  parts << QStringLiteral("%1%").arg(percent);
  if (event.bytesPerSecond > 0) parts << Rate(event.bytesPerSecond);
  if (event.secondsLeft >= 0) parts << QStringLiteral("%1 left").arg(Left(event.secondsLeft));
  if (event.resumedFromBytes > 0) parts << QStringLiteral("resumed at %1").arg(Gb(event.resumedFromBytes));
  return parts.join(QStringLiteral("  "));
}

QString SetUpStep(const QString& label, double downloadBytes) {
  const QString note =
      downloadBytes > 0
          ? QStringLiteral(" (about %1 GB download)")
                .arg(Figures::Places(downloadBytes / 1073741824.0, 1, Figures::Zeros::Keep))
          : QString();
  return label.isEmpty() ? QStringLiteral("Press Set Up beside a model size that fits this computer.")
                         : QStringLiteral("Press Set Up %1%2.").arg(label, note);
}

// The numbering "1. " and ". 2. " is what StepsOnLines looks for, so a change to this wording has
// to keep those marks.
QString FirstSteps(const QString& label, double downloadBytes) {
  return QStringLiteral(
             "1. Install Ollama, a free program that runs AI models on this computer (Install Ollama opens its "
             "download page). 2. ") +
         SetUpStep(label, downloadBytes);
}

// Text that does not start with "1. " comes back unchanged. Otherwise the marks are sought from 2
// up to 9, and the first number not found ends the search.
QString StepsOnLines(const QString& text) {
  if (!text.startsWith(QLatin1String("1. "))) return text;
  QString lines = text;
  // A step begins where a sentence ends and the next number follows: "page). 2. Press".
  for (int next = 2; next <= 9; ++next) {
    const QString mark = QStringLiteral(". %1. ").arg(next);
    const int at = lines.indexOf(mark);
    if (at < 0) break;
    // The space after the full stop is overwritten by the line feed, so the text keeps its length
    // and the number opens the new line.
    lines[at + 1] = QLatin1Char('\n');
  }
  return lines;
}

// The tiers answer wins when it says Ollama answers. Otherwise the report decides, and until one
// has been read the result is Missing. A known path without an answer means that Ollama is there
// but not running.
OllamaHere OllamaHereFrom(bool tiersSayAnswering, const Inputs& inputs) {
  if (tiersSayAnswering) return OllamaHere::Answering;
  if (inputs.asked != Asked::Answered) return OllamaHere::Missing;
  if (inputs.report.ollamaAnswering) return OllamaHere::Answering;
  return inputs.report.ollamaPath.isEmpty() ? OllamaHere::Missing : OllamaHere::NotRunning;
}

QStringList PullWords(const Inputs& inputs, const QString& tier) {
  QStringList words{QStringLiteral("models"), QStringLiteral("local"), QStringLiteral("pull"), tier,
                    QStringLiteral("--json")};
  // The word is added only for the very size whose download ended as "partial", the case in which
  // Step names its button "Start Afresh". A pull of any other size goes without it.
  if (inputs.ended && tier == inputs.pullTier && inputs.end.reason == QLatin1String("partial"))
    words << QStringLiteral("--fresh");
  return words;
}

// The cases run from the most pressing to the plainest: no engine, this size's running download,
// its ended download, a failed question, one still open, Ollama not answering, no size found, and
// last the size's own state. Each of them returns, so a later case may rely on the earlier ones
// not being true.
View Step(const Inputs& inputs, const QString& tier) {
  View view;
  if (!inputs.engine) {
    view.state = QStringLiteral("no engine");
    view.says = QStringLiteral("The Kesk engine is missing, so this operation cannot run.");
    return view;
  }
  // A tier passed in asks about one size; the one chosen here for the machine does not
  // make the view a size's view.
  const bool given = !tier.isEmpty();
  view.tier = given ? tier : LocalStepChosenTier(inputs);
  const Report& report = inputs.report;
  // There may be no row even for a named size, for instance when a download runs before a report
  // has been read. The model name then comes from the download, and the letter from the tier name.
  const std::optional<Rung> rung = view.tier.isEmpty() ? std::nullopt : report.RungOf(view.tier);
  if (rung && !rung->letter.isEmpty())
    view.letter = rung->letter;
  else if (view.tier == QLatin1String("ultra"))
    view.letter = QStringLiteral("Ultra");
  else
    view.letter = view.tier.toUpper();
  view.model = rung ? rung->model : inputs.pullModel;
  // "present" is tested before "fits", so a downloaded size reads "Downloaded" even if the engine
  // says it does not fit.
  if (rung)
    view.fit = rung->present ? QStringLiteral("Downloaded")
                             : rung->fits ? QStringLiteral("Fits, not downloaded") : QStringLiteral("Does not fit");
  // The size's own sentence is the starting note. Cases that show this sentence in says clear the
  // note again, so that it does not appear twice.
  view.note = report.RungSays(view.tier);
  const QString setUpWords = QStringLiteral("Set Up %1").arg(view.letter);
  // Another size's download does not count here. It matters only at the end, where it holds this
  // size's button back.
  const bool thisDownload = !view.tier.isEmpty() && view.tier == inputs.pullTier;

  if (thisDownload && inputs.pulling) {
    view.state = QStringLiteral("pulling");
    view.fit.clear();
    view.stoppable = true;
    view.showsProgress = true;
    view.says = inputs.stepNote;
    view.note = inputs.freshNote;
    if (inputs.hasProgress) {
      view.permille = LocalStepPermille(inputs.progress);
      view.progress = ProgressText(inputs.progress);
    } else {
      // No progress has come yet, so the total is not known and permille is not set.
      view.progress = QStringLiteral("0 of -");
    }
    return view;
  }

  if (thisDownload && inputs.ended) {
    // Switched on for all the ended cases at once; only "done" takes it back, as nothing is left
    // to press.
    view.buttonAble = true;
    // A text here goes before the end event, which is then not read at all.
    if (!inputs.brokeOff.isEmpty()) {
      view.state = QStringLiteral("broke off");
      view.says = inputs.brokeOff;
      view.button = setUpWords;
      return view;
    }
    view.says = inputs.end.say;
    view.note = inputs.freshNote;
    if (inputs.end.event == QLatin1String("done")) {
      view.state = QStringLiteral("done");
      // Set without asking the report, whose row for this size may have been read before the
      // download ended.
      view.fit = QStringLiteral("Downloaded");
      view.buttonAble = false;
      return view;
    }
    // The reason picks both the state and the button. "disk" and "ollama" offer "Check Again"
    // instead of another set-up. A reason not listed here, an empty one included, reads as
    // "refused".
    const QString& reason = inputs.end.reason;
    if (reason == QLatin1String("partial")) {
      view.state = QStringLiteral("partial");
      view.button = QStringLiteral("Start Afresh");
    } else if (reason == QLatin1String("stopped")) {
      view.state = QStringLiteral("stopped");
      view.button = setUpWords;
      // A stopped download keeps its last progress on view. 375 thousandths are written as 37%, by
      // whole-number division. If no progress ever came, no progress is shown.
      if (inputs.hasProgress) {
        view.showsProgress = true;
        view.permille = LocalStepPermille(inputs.progress);
        view.progress = QStringLiteral("stopped at %1 of %2  %3%")
                            .arg(Gb(inputs.progress.doneBytes), Gb(inputs.progress.totalBytes),
                                 QString::number(view.permille / 10));
      }
    } else if (reason == QLatin1String("disk")) {
      view.state = QStringLiteral("disk");
      view.button = QStringLiteral("Check Again");
    } else if (reason == QLatin1String("ollama")) {
      view.state = QStringLiteral("Ollama not installed");
      view.button = QStringLiteral("Check Again");
    } else {
      view.state = QStringLiteral("refused");
      view.button = setUpWords;
    }
    return view;
  }

  if (inputs.asked == Asked::Failed || inputs.asked == Asked::Refused) {
    view.state = QStringLiteral("unanswered");
    view.says = inputs.askWhy;
    view.button = QStringLiteral("Check Again");
    view.buttonAble = true;
    return view;
  }
  // Past this point the report has been read, and the cases below can go by its fields.
  if (inputs.asked != Asked::Answered) {
    view.state = QStringLiteral("asking");
    view.says = QStringLiteral("Checking local models.");
    return view;
  }

  // The second sentence is taken as the one about Ollama; a shorter list leaves it empty.
  const QString ollamaSays = report.says.size() >= 2 ? report.says[1] : QString();
  if (!report.ollamaAnswering) {
    view.state = report.ollamaPath.isEmpty() ? QStringLiteral("Ollama not installed")
                                             : QStringLiteral("Ollama not running");
    view.says = ollamaSays;
    // A view of one size keeps that size's sentence and names its set-up button, with the Ollama
    // sentence as the reason beside it. buttonAble is not switched on here, unlike in the
    // machine's view below.
    if (given) {
      view.says = report.RungSays(view.tier);
      view.note.clear();
      view.button = setUpWords;
      view.buttonWhy = ollamaSays;
      return view;
    }
    // The machine's view is about Ollama now and not about a size, so note and fit go. If Ollama
    // is not installed, the install steps replace its sentence, naming the chosen size and its
    // download when there is one.
    view.note.clear();
    view.fit.clear();
    view.button = QStringLiteral("Check Again");
    view.buttonAble = true;
    if (report.ollamaPath.isEmpty())
      view.says = rung ? FirstSteps(view.letter, rung->diskBytes) : FirstSteps(QString(), 0);
    return view;
  }

  // The last sentence counts as the closing one only when there are more than the first two.
  const QString mainSays = report.says.size() > 2 ? report.says.last() : QString();
  // Either no size could be chosen for the machine, or the named one is not in the report. The
  // code below reads the row without a further check.
  if (!rung) {
    view.state = QStringLiteral("none fits");
    view.says = mainSays;
    return view;
  }
  // Downloaded and registered leaves nothing to set up, so no button is named.
  if (rung->present && rung->registered) {
    view.state = QStringLiteral("present");
    view.says = report.RungSays(view.tier);
    view.note.clear();
    return view;
  }
  view.button = setUpWords;
  // Tested before "holds", because a downloaded size only wants registering and gets its button
  // whatever "holds" says. "holds" decides the state here, while the fit text above comes from
  // "fits".
  if (rung->present) {
    view.state = QStringLiteral("not registered");
    view.buttonAble = true;
  } else if (rung->holds) {
    view.state = QStringLiteral("ready");
    view.buttonAble = true;
  } else {
    view.state = QStringLiteral("Does not fit");
    view.buttonWhy = report.RungSays(view.tier);
  }
  if (given) {
    view.says = report.RungSays(view.tier);
    view.note.clear();
  } else {
    // The machine's view shows the closing sentence and keeps the size's own as the note, unless
    // both are the same text.
    view.says = mainSays;
    if (view.note == view.says) view.note.clear();
  }
  // Ollama takes one download at a time: another size's download greys this one.
  if (view.buttonAble && inputs.pulling) {
    // Only a view of a given size gets here while a download runs: without one,
    // LocalStepChosenTier picks the downloading size, and that case has returned above.
    view.buttonAble = false;
    view.buttonWhy = QStringLiteral("A download of %1 is running. Ollama takes one at a time.").arg(inputs.pullModel);
  }
  return view;
}

QString OllamaDownloadPage() { return QStringLiteral("https://ollama.com/download"); }

}  // namespace LocalModelRecord
