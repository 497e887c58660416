// Both ends of the engine's design flow as the chat sees it: whether a typed request
// asks for a new part, and what the design status answer says.

#include "assist/ChatRules.h"
#include "assist/ChatRulesKit.h"

#include "common/RecordFields.h"

#include <QRegularExpression>
#include <QSet>

namespace ChatRules {
namespace {

const QSet<QString>& DesignMakeVerbs() {
  static const QSet<QString> words{"design", "build", "create", "make", "model", "draw", "sketch", "generate"};
  return words;
}

const QSet<QString>& DesignChangeVerbs() {
  static const QSet<QString> words{
      "make",   "change",  "set",    "add",    "remove",  "delete", "increase", "decrease", "reduce",
      "raise",  "lower",   "thicken", "thin",  "round",   "fillet", "chamfer",  "drill",    "cut",
      "extend", "shorten", "lengthen", "move", "resize",  "scale",  "shell",    "hollow",   "widen",
      "narrow", "put",     "use",    "fix",    "load",    "apply",  "run",      "solve",    "study",
      "turn",   "rotate",  "offset", "pocket", "pad",     "extrude", "mirror"};
  return words;
}

const QSet<QString>& DesignAskWords() {
  static const QSet<QString> words{"what",  "why",     "how",       "which",     "who",      "when",
                                   "where", "is",      "are",       "does",      "do",       "did",
                                   "can",   "could",   "should",    "would",     "will",     "explain",
                                   "summarize", "summarise", "describe", "tell",  "list",     "show",
                                   "compare", "find",  "check",     "review",    "evaluate", "estimate"};
  return words;
}

// A whole number, else the value that stands for missing: an exit code written as
// text must not read as 0, a success.
int DesignWhole(const QJsonObject& object, const char* name, int missing) {
  const QJsonValue value = object.value(QLatin1String(name));
  int whole = 0;
  return value.isDouble() && RecordFields::WholeInt(value.toDouble(), whole) ? whole : missing;
}

}  // namespace

int IntentOf(const QString& text, bool partInHand) {
  static const QRegularExpression split(QStringLiteral("[^a-z0-9\\-]+"));
  const QString trimmed = text.trimmed();
  const QString lower = trimmed.toLower();
  const QStringList words = lower.split(split, Qt::SkipEmptyParts);
  if (words.isEmpty()) return 0;
  const bool please = words.first() == QLatin1String("please");
  const QString verb = please && words.size() >= 2 ? words.at(1) : words.first();
  const qsizetype e = please ? 1 : 0;
  bool newPart = lower.contains(QLatin1String("new part"));
  if (!newPart && DesignMakeVerbs().contains(verb)) {
    for (qsizetype i = e + 1; i <= e + 3 && i < words.size(); ++i) {
      if (words.at(i) == QLatin1String("a") || words.at(i) == QLatin1String("an")) newPart = true;
    }
  }
  if (newPart) return 1;
  if (trimmed.endsWith(QLatin1Char('?'))) return 0;
  if (DesignAskWords().contains(verb)) return 0;
  if (DesignChangeVerbs().contains(verb)) return partInHand ? 2 : 1;
  return 0;
}

DesignStatus ReadDesign(const QJsonObject& answer) {
  DesignStatus status;
  const QJsonValue strip = answer.value(QLatin1String("strip"));
  if (!strip.isArray()) return status;
  status.present = true;
  status.idea = RecordFields::Text(answer, "idea");
  status.status = RecordFields::Text(answer, "status");
  status.blocked = RecordFields::Text(answer, "blocked");
  status.phase = RecordFields::Int(answer, "phase");
  const QJsonObject awaiting = answer.value(QLatin1String("awaiting")).toObject();
  if (!awaiting.isEmpty()) {
    status.awaitingPhase = DesignWhole(awaiting, "phase", -1);
    status.awaitingKind = RecordFields::Text(awaiting, "kind");
  }
  for (const QJsonValue& item : strip.toArray()) {
    const QJsonObject object = item.toObject();
    const QJsonObject by =
        object.value(QLatin1String("record")).toObject().value(QLatin1String("by")).toObject();
    status.phases << DesignPhase{RecordFields::Int(object, "n"),     RecordFields::Text(object, "name"),
                                 RecordFields::Text(object, "file"), RecordFields::Text(object, "state"),
                                 RecordFields::Text(by, "provider"), RecordFields::Text(by, "model")};
  }
  for (const QJsonValue& item : answer.value(QLatin1String("runs")).toArray()) {
    const QJsonObject object = item.toObject();
    DesignRunRow run;
    run.id = RecordFields::Text(object, "id");
    run.verb = RecordFields::Text(object, "verb");
    run.said = RecordFields::Text(object, "said");
    run.why = RecordFields::Text(object, "why");
    run.phase = DesignWhole(object, "phase", -1);
    run.code = DesignWhole(object, "code", -1);
    run.files = RecordFields::Sentences(object, "files");
    status.runs << run;
  }
  for (const QJsonValue& item : answer.value(QLatin1String("questions")).toArray()) {
    const QJsonObject object = item.toObject();
    if (!RecordFields::Text(object, "answer").isEmpty()) continue;
    status.questions << QStringLiteral("%1  %2  (default: %3)")
                            .arg(RecordFields::Text(object, "id"), RecordFields::Text(object, "question"),
                                 RecordFields::Text(object, "default"));
  }
  const QJsonArray rows = answer.value(QLatin1String("trace")).toObject().value(QLatin1String("rows")).toArray();
  for (const QJsonValue& item : rows) {
    ++status.traced;
    if (RecordFields::Text(item.toObject(), "status") == QLatin1String("proven")) ++status.proven;
  }
  return status;
}

QList<StepRow> DesignSteps(const DesignStatus& status, const QList<PickRow>& rows) {
  QList<StepRow> steps;
  for (const DesignPhase& phase : status.phases) {
    QString text;
    if (phase.state == QLatin1String("done")) {
      const QString by = phase.provider.isEmpty()
                             ? QString()
                             : AnsweredBy(QStringLiteral("%1/%2").arg(phase.provider, phase.model), rows);
      text = by.isEmpty() ? QStringLiteral("Done") : QStringLiteral("Done by %1").arg(by);
    } else if (phase.state == QLatin1String("current")) {
      text = QStringLiteral("Running");
    } else if (phase.state == QLatin1String("awaiting")) {
      text = status.awaitingKind == QLatin1String("answers") ? QStringLiteral("Waiting for your answers")
                                                              : QStringLiteral("Waiting for your approval");
    } else if (phase.state == QLatin1String("blocked")) {
      text = status.blocked.isEmpty() ? QStringLiteral("Stopped") : QStringLiteral("Stopped: %1").arg(status.blocked);
    } else {
      continue;
    }
    steps << StepRow{text, PhaseWord(phase.name), QString()};
  }
  return steps;
}

QString DesignBy(const DesignStatus& status, const QList<PickRow>& rows) {
  QString by;
  for (const DesignPhase& phase : status.phases) {
    if (!phase.provider.isEmpty()) by = AnsweredBy(QStringLiteral("%1/%2").arg(phase.provider, phase.model), rows);
  }
  return by;
}

QString PhaseWord(const QString& name) {
  return Kit::TitleCase(name);
}

QString DesignStatus::Part() const {
  QString built;
  for (const DesignRunRow& run : runs) {
    if (run.code != 0) continue;
    if (run.id.startsWith(QLatin1String("geometry-"))) return run.id.mid(9);
    if (run.id.startsWith(QLatin1String("build-"))) built = run.id.mid(6);
  }
  return built;
}

QString DesignStatus::StudyFile() const {
  QString study;
  for (const DesignRunRow& run : runs) {
    if (run.code == 0 && run.id.startsWith(QLatin1String("stress-"))) study = run.id.mid(7) + QStringLiteral(".stress.json");
  }
  return study;
}

}  // namespace ChatRules
