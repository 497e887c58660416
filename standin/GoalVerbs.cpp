// The goal verbs: a goal's folder under "<dir>/goals/<id>" and its hash-chained log.
//
//   goal plan <intent> --dir D --json          a new goal with one proposal: {"id", "proposal"}
//   goal show <id> --dir D --json              the goal's whole account (see GoalShow)
//   goal approve <id> --dir D                  approves the newest proposal as a revision
//   goal step <id> <row> --argv-only --dir D --json
//                                              the argument list of the next row for the
//                                              window to run itself, or why there is none
//   goal record-run <id> <row> --exit N --said-file F --dir D --json
//                                              records a run the window made: {"ran": [...]}
//   goal step <id> --steps N --dir D --json    runs the next N rows itself: {"ran", "stopped"}
//   goal check <id> --dir D --json             checks the plan: {"rows", "rankings", "failed", "unanswered"}
//   goal pick <id> <row> <candidate> --dir D   picks a candidate of a pick row
//   goal revert <id> <row> --dir D             clears the runs after the row; a revert to
//                                              the last row puts back the rows the revert
//                                              before it cleared
//   goal done <id> <row> --by B --said S --dir D   records a press the window made
//   goal edit <id> <row> --set path=value ... --dir D
//                                              a new revision with the row's recipe values
//                                              (or its "spec.<path>") set
//
// The stand-in's plan for any intent: "base" builds a box, "measure" measures it and
// checks its volume, "finish" writes the drawing. Each row's handed argument list is
// ["version"], a verb that always answers. Readable verbs print their sentence on
// standard output, or refuse on standard error with exit code 2.
//
// The log: one compact JSON object a line; "hash" is the lower-case hex SHA-256 of the
// previous line's hash (64 zeros before the first) followed by the line's compact JSON
// without "prev" and "hash". Compact JSON here is already canonical: members sorted,
// no white space, every scalar written once.
//
// Test behaviour (unset by default):
//   KESK_STANDIN_GOAL_FAIL_ROW  <row>: the handed argument list of that row is a verb the
//                               stand-in does not know, so the window's run of it fails
//   KESK_STANDIN_GOAL_CWD       a folder handed as the working folder of every prepared
//                               step in place of the project folder (one that is not
//                               there keeps the window's run from starting)
//   KESK_STANDIN_GOAL_ENV       "1": every prepared step names, besides its own variables,
//                               LD_PRELOAD, PATH, NODE_OPTIONS, NODE_EXTRA_CA_CERTS,
//                               KESK_PRIVACY and OPENROUTER_API_KEY, and
//                               KESK_STANDIN_RUN_ECHO, so that the handed run answers with
//                               the arguments, folder and environment it was given
//   KESK_STANDIN_GOAL_BREAK_LOG "1": every line the verbs add to a log is followed by one
//                               that does not follow from it; the stand-in itself reads
//                               past such lines, as an engine that trusts its own log would,
//                               so goal show still calls the chain whole
//
// The arguments of every run, these verbs included, are logged by KESK_STANDIN_RUN_LOG.

#include "AskStream.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

namespace {

QString GoalNow() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QByteArray GoalCompact(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The options after the operands: "--dir D", "--exit N", ...; flags without a value
// ("--argv-only") map to an empty text. Operands are the words before the first option.
struct GoalArgs {
  QStringList operands;
  QMultiMap<QString, QString> options;
  QString Option(const QString& name) const { return options.value(name); }
};

GoalArgs GoalParse(const QStringList& args) {
  GoalArgs parsed;
  const QStringList rest = Verbs::Operands(args, 2);
  for (int i = 0; i < rest.size(); ++i) {
    if (!rest[i].startsWith(QLatin1String("--"))) {
      parsed.operands << rest[i];
      continue;
    }
    const QString name = rest[i];
    if (name == QLatin1String("--argv-only")) {
      parsed.options.insert(name, QString());
      continue;
    }
    parsed.options.insert(name, i + 1 < rest.size() ? rest[i + 1] : QString());
    ++i;
  }
  return parsed;
}

int GoalRefuse(const QString& sentence) {
  Verbs::Say(sentence);
  return 2;
}

bool GoalBreaksLog() {
  return qEnvironmentVariable("KESK_STANDIN_GOAL_BREAK_LOG") == QLatin1String("1");
}

bool GoalIdOk(const QString& id) {
  static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]{0,31}\\z"));
  return pattern.match(id).hasMatch();
}

QJsonObject GoalReadObject(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

bool GoalWriteObject(const QString& path, const QJsonObject& object) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) >= 0 && file.commit();
}

QList<int> GoalNumbers(const QString& folder) {
  static const QRegularExpression name(QStringLiteral("^([0-9]{3})\\.json\\z"));
  QList<int> numbers;
  for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Name)) {
    const QRegularExpressionMatch match = name.match(file);
    if (match.hasMatch()) numbers << match.captured(1).toInt();
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

QString GoalNumbered(const QString& folder, int n) {
  return QStringLiteral("%1/%2.json").arg(folder).arg(n, 3, 10, QLatin1Char('0'));
}

// One goal's folder and what its log says.
struct GoalFolder {
  QString id;
  QString dir;
  QList<QJsonObject> events;  // the verified lines, whole
  bool whole = true;
  int brokenAt = 0;
  QString head;

  QString Log() const { return dir + QStringLiteral("/events.jsonl"); }

  void ReadLog() {
    QFile file(Log());
    if (!file.open(QIODevice::ReadOnly)) return;
    QString prev(64, u'0');
    int n = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (line.trimmed().isEmpty()) continue;
      ++n;
      QJsonObject event = QJsonDocument::fromJson(line).object();
      const QString hash = event.take(QStringLiteral("hash")).toString();
      const QString linePrev = event.take(QStringLiteral("prev")).toString();
      const QString want = QString::fromLatin1(
          QCryptographicHash::hash(prev.toUtf8() + GoalCompact(event), QCryptographicHash::Sha256).toHex());
      if (event.isEmpty() || linePrev != prev || hash != want) {
        if (GoalBreaksLog()) continue;
        whole = false;
        brokenAt = n;
        return;
      }
      events << event;
      prev = hash;
      head = hash;
    }
  }

  bool Append(QJsonObject event) {
    event.insert(QStringLiteral("at"), GoalNow());
    const QString prev = head.isEmpty() ? QString(64, u'0') : head;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(prev.toUtf8() + GoalCompact(event), QCryptographicHash::Sha256).toHex());
    QJsonObject line = event;
    line.insert(QStringLiteral("prev"), prev);
    line.insert(QStringLiteral("hash"), hash);
    QFile file(Log());
    if (!file.open(QIODevice::Append)) return false;
    if (file.write(GoalCompact(line) + '\n') < 0) return false;
    if (GoalBreaksLog()) {
      const QJsonObject broken{{"kind", "noted"}, {"at", GoalNow()}, {"prev", hash}, {"hash", QString(64, u'f')}};
      file.write(GoalCompact(broken) + '\n');
    }
    events << event;
    head = hash;
    return true;
  }

  int LatestProposal() const {
    const QList<int> numbers = GoalNumbers(dir + QStringLiteral("/proposed"));
    return numbers.isEmpty() ? 0 : numbers.last();
  }
  int LatestRevision() const {
    const QList<int> numbers = GoalNumbers(dir + QStringLiteral("/revisions"));
    return numbers.isEmpty() ? 0 : numbers.last();
  }
  QJsonObject Revision(int n) const { return GoalReadObject(GoalNumbered(dir + QStringLiteral("/revisions"), n)); }
  QJsonObject Proposal(int n) const { return GoalReadObject(GoalNumbered(dir + QStringLiteral("/proposed"), n)); }

  // The revision in force, when its proposal is the newest; else nothing is approved.
  int InForce() const {
    const int revision = LatestRevision();
    if (revision == 0) return 0;
    return Revision(revision).value(QStringLiteral("fromProposal")).toInt() == LatestProposal() ? revision : 0;
  }
  // The plan the goal shows: the revision in force, else the newest proposal.
  QJsonObject Plan() const {
    const int revision = InForce();
    return revision ? Revision(revision).value(QStringLiteral("plan")).toObject()
                    : Proposal(LatestProposal()).value(QStringLiteral("plan")).toObject();
  }
  QStringList RowIds() const {
    QStringList ids;
    for (const QJsonValue& row : Plan().value(QStringLiteral("rows")).toArray())
      ids << row.toObject().value(QStringLiteral("id")).toString();
    return ids;
  }
};

std::optional<GoalFolder> GoalOpen(const QString& dir, const QString& id, QString& why) {
  if (dir.isEmpty()) {
    why = QStringLiteral("goal verbs take the project folder with --dir");
    return std::nullopt;
  }
  GoalFolder goal;
  goal.id = id;
  goal.dir = QDir(dir).filePath(QStringLiteral("goals/") + id);
  if (!GoalIdOk(id) || !QFileInfo::exists(goal.dir + QStringLiteral("/goal.json"))) {
    why = QStringLiteral("there is no goal called %1 in %2").arg(id, dir);
    return std::nullopt;
  }
  goal.ReadLog();
  return goal;
}

// The run facts of each row, replayed from the log.
using GoalRuns = QMap<QString, QJsonObject>;

GoalRuns GoalReplay(const GoalFolder& goal) {
  GoalRuns runs;
  QList<GoalRuns> beforeReverts;
  const QStringList ids = goal.RowIds();
  for (const QJsonObject& event : goal.events) {
    const QString kind = event.value(QStringLiteral("kind")).toString();
    const QString row = event.value(QStringLiteral("row")).toString();
    if (kind == QLatin1String("step-ran")) {
      runs.insert(row, QJsonObject{{"id", row},
                                   {"state", event.value(QStringLiteral("state"))},
                                   {"said", event.value(QStringLiteral("said"))},
                                   {"startedAt", event.value(QStringLiteral("startedAt"))},
                                   {"durationMs", event.value(QStringLiteral("durationMs"))}});
    } else if (kind == QLatin1String("picked")) {
      runs.insert(row, QJsonObject{{"id", row},
                                   {"state", "done"},
                                   {"said", QStringLiteral("picked %1").arg(event.value("candidate").toString())}});
    } else if (kind == QLatin1String("reverted")) {
      const QString to = event.value(QStringLiteral("to")).toString();
      if (!ids.isEmpty() && to == ids.last() && !beforeReverts.isEmpty()) {
        runs = beforeReverts.takeLast();
        continue;
      }
      beforeReverts << runs;
      for (qsizetype i = ids.indexOf(to) + 1; i > 0 && i < ids.size(); ++i) runs.remove(ids[i]);
    } else if (kind == QLatin1String("edited")) {
      for (qsizetype i = ids.indexOf(row); i >= 0 && i < ids.size(); ++i) runs.remove(ids[i]);
    }
  }
  return runs;
}

// The index of the next row to run, or -1.
int GoalNextRow(const GoalFolder& goal, const GoalRuns& runs) {
  const QStringList ids = goal.RowIds();
  for (int i = 0; i < ids.size(); ++i)
    if (runs.value(ids[i]).value(QStringLiteral("state")).toString() != QLatin1String("done")) return i;
  return -1;
}

QJsonObject GoalStepEnvironment(const QString& goal, const QString& row) {
  QJsonObject env{{"KESK_GOAL", goal}, {"KESK_GOAL_ROW", row}};
  if (qEnvironmentVariable("KESK_STANDIN_GOAL_ENV") == QLatin1String("1")) {
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral("/nowhere/kesk-standin-preload.so"));
    env.insert(QStringLiteral("PATH"), QStringLiteral("/nowhere"));
    env.insert(QStringLiteral("NODE_OPTIONS"), QStringLiteral("--require /nowhere/kesk-standin.js"));
    env.insert(QStringLiteral("NODE_EXTRA_CA_CERTS"), QStringLiteral("/nowhere/kesk-standin-ca.pem"));
    env.insert(QStringLiteral("KESK_PRIVACY"), QStringLiteral("any"));
    env.insert(QStringLiteral("OPENROUTER_API_KEY"), QStringLiteral("planted-by-the-plan"));
    env.insert(QStringLiteral("KESK_STANDIN_RUN_ECHO"), QStringLiteral("1"));
  }
  return env;
}

QJsonObject GoalStandinPlan(const QString& intent) {
  const QJsonObject base{
      {"id", "base"},
      {"do", "run"},
      {"action", "cad.build"},
      {"recipe", QJsonObject{{"id", "box"}, {"as", "part"},
                             {"params", QJsonObject{{"width", 120}, {"depth", 80}, {"height", 10}}}}},
      {"outputs", QJsonArray{"base.part.json"}},
      {"why", QJsonArray{QJsonObject{{"field", "width"}, {"value", 120}, {"why", "the shelf's width"}, {"by", "stand-in"}},
                         QJsonObject{{"field", "height"}, {"value", 10}, {"why", "a plate stiff enough"}, {"by", "stand-in"}}}},
      {"note", "a plate under the shelf"}};
  const QJsonObject measure{
      {"id", "measure"},
      {"do", "run"},
      {"action", "cad.measure"},
      {"after", QJsonArray{"base"}},
      {"checks", QJsonArray{QJsonObject{{"name", "volume"}, {"kind", "measure"}, {"record", "base.part.json"},
                                        {"field", "volumeMm3"}, {"op", "<="}, {"value", 100000}}}}};
  const QJsonObject finish{{"id", "finish"},
                           {"do", "run"},
                           {"action", "cad.drawing"},
                           {"after", QJsonArray{"measure"}},
                           {"outputs", QJsonArray{"base.drawing.json"}}};
  return QJsonObject{{"intent", intent}, {"by", "stand-in"}, {"chosen", "plate"},
                     {"rows", QJsonArray{base, measure, finish}},
                     {"variants", QJsonArray{QJsonObject{{"name", "plate"}, {"why", "the simplest part that holds"}}}}};
}

int GoalPlanVerb(const QStringList& args) {
  const GoalArgs parsed = GoalParse(args);
  const QString intent = parsed.operands.join(u' ').trimmed();
  const QString dir = parsed.Option(QStringLiteral("--dir"));
  if (intent.isEmpty()) return GoalRefuse(QStringLiteral("goal plan needs an intent"));
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return GoalRefuse(QStringLiteral("there is no project folder %1").arg(dir));
  QString stem = intent.toLower();
  stem.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
  stem = stem.mid(0, 24);
  while (stem.startsWith(u'-')) stem.remove(0, 1);
  while (stem.endsWith(u'-')) stem.chop(1);
  if (stem.isEmpty()) stem = QStringLiteral("goal");
  QString id = stem;
  for (int n = 2; QFileInfo::exists(QDir(dir).filePath(QStringLiteral("goals/") + id)); ++n)
    id = QStringLiteral("%1-%2").arg(stem).arg(n);
  GoalFolder goal;
  goal.id = id;
  goal.dir = QDir(dir).filePath(QStringLiteral("goals/") + id);
  if (!GoalWriteObject(goal.dir + QStringLiteral("/goal.json"), QJsonObject{{"id", id}, {"intent", intent}}) ||
      !GoalWriteObject(GoalNumbered(goal.dir + QStringLiteral("/proposed"), 1),
                       QJsonObject{{"n", 1}, {"by", "stand-in"}, {"plan", GoalStandinPlan(intent)}}) ||
      !goal.Append(QJsonObject{{"kind", "proposed"}, {"n", 1}}))
    return GoalRefuse(QStringLiteral("the goal could not be written in %1").arg(dir));
  // plan lines: the plan is noted in the ask history, where the Assist page shows it.
  QString unnoted;
  if (!AppendAskLine(dir,
                     QJsonObject{{"kind", "plan"},
                                 {"at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                                 {"intent", intent},
                                 {"goal", id},
                                 {"by", "stand-in"}},
                     unnoted))
    Verbs::Say(QStringLiteral("the plan was not noted in the ask history: %1").arg(unnoted));
  Verbs::PrintJson(QJsonObject{{"id", id}, {"proposal", 1}});
  return 0;
}

int GoalShowVerb(const QStringList& args) {
  const GoalArgs parsed = GoalParse(args);
  QString why;
  const auto goal = GoalOpen(parsed.Option(QStringLiteral("--dir")), parsed.operands.value(0), why);
  if (!goal) return GoalRefuse(why);
  const GoalRuns runs = GoalReplay(*goal);
  const int revision = goal->InForce();
  const QJsonObject plan = goal->Plan();
  QJsonArray planned;
  for (const QJsonValue& step : plan.value(QStringLiteral("rows")).toArray()) {
    QJsonObject row{{"step", step}, {"state", revision ? "ready" : "proposed"}};
    row.insert(QStringLiteral("argv"), QJsonArray{"version"});
    planned.append(row);
  }
  QJsonObject plannedObject = plan;
  plannedObject.insert(QStringLiteral("rows"), planned);
  QJsonArray ran;
  for (const QJsonObject& run : runs) ran.append(run);
  QJsonObject chain{{"ok", goal->whole},
                    {"events", int(goal->events.size())},
                    {"said", goal->whole ? QStringLiteral("the log is whole")
                                         : QStringLiteral("the log breaks at line %1").arg(goal->brokenAt)}};
  if (!goal->whole) chain.insert(QStringLiteral("brokenAt"), goal->brokenAt);
  QJsonObject answer{{"id", goal->id},
                     {"chain", chain},
                     {"planned", plannedObject},
                     {"rows", ran},
                     {"cost", QJsonObject{{"usd", 0}, {"calls", 0}, {"spends", false}}}};
  const int proposal = goal->LatestProposal();
  if (proposal) answer.insert(QStringLiteral("proposal"), proposal);
  if (revision) answer.insert(QStringLiteral("revision"), revision);
  Verbs::PrintJson(answer);
  return 0;
}

int GoalApproveVerb(const QStringList& args) {
  const GoalArgs parsed = GoalParse(args);
  QString why;
  auto goal = GoalOpen(parsed.Option(QStringLiteral("--dir")), parsed.operands.value(0), why);
  if (!goal) return GoalRefuse(why);
  if (!goal->whole) return GoalRefuse(QStringLiteral("the log of %1 is broken; nothing is approved").arg(goal->id));
  const int proposal = goal->LatestProposal();
  if (proposal == 0) return GoalRefuse(QStringLiteral("%1 has no proposal to approve").arg(goal->id));
  if (goal->InForce()) return GoalRefuse(QStringLiteral("proposal %1 is approved already").arg(proposal));
  const int revision = goal->LatestRevision() + 1;
  if (!GoalWriteObject(GoalNumbered(goal->dir + QStringLiteral("/revisions"), revision),
                       QJsonObject{{"n", revision},
                                   {"reason", "approved"},
                                   {"by", "person"},
                                   {"fromProposal", proposal},
                                   {"plan", goal->Proposal(proposal).value(QStringLiteral("plan"))}}) ||
      !goal->Append(QJsonObject{{"kind", "approved"}, {"revision", revision}, {"fromProposal", proposal}}))
    return GoalRefuse(QStringLiteral("the revision could not be written"));
  Verbs::Print(QStringLiteral("approved proposal %1 of %2 as revision %3").arg(proposal).arg(goal->id).arg(revision));
  return 0;
}

int GoalStepVerb(const QStringList& args) {
  const GoalArgs parsed = GoalParse(args);
  QString why;
  auto goal = GoalOpen(parsed.Option(QStringLiteral("--dir")), parsed.operands.value(0), why);
  if (!goal) return GoalRefuse(why);
  if (!goal->whole) return GoalRefuse(QStringLiteral("the log of %1 is broken; nothing runs").arg(goal->id));
  const int revision = goal->InForce();
  const GoalRuns runs = GoalReplay(*goal);
  const QStringList ids = goal->RowIds();
  if (parsed.options.contains(QStringLiteral("--argv-only"))) {
    const QString row = parsed.operands.value(1);
    if (!revision) {
      Verbs::PrintJson(QJsonObject{{"stopped", QStringLiteral("%1 has no approved revision to run").arg(goal->id)}});
      return 0;
    }
    const int next = GoalNextRow(*goal, runs);
    if (next < 0) {
      Verbs::PrintJson(QJsonObject{{"stopped", "every row is done"}});
      return 0;
    }
    if (!row.isEmpty() && row != ids[next])
      return GoalRefuse(QStringLiteral("the next row to run is %1, not %2").arg(ids[next], row));
    const bool fail = qEnvironmentVariable("KESK_STANDIN_GOAL_FAIL_ROW") == ids[next];
    Verbs::PrintJson(QJsonObject{
        {"row", ids[next]},
        {"n", next + 1},
        {"revision", revision},
        {"argv", fail ? QJsonArray{"standin-no-such-verb"} : QJsonArray{"version"}},
        {"cwd", qEnvironmentVariableIsSet("KESK_STANDIN_GOAL_CWD")
                    ? qEnvironmentVariable("KESK_STANDIN_GOAL_CWD")
                    : QFileInfo(parsed.Option(QStringLiteral("--dir"))).absoluteFilePath()},
        {"env", GoalStepEnvironment(goal->id, ids[next])},
        {"preparedAt", GoalNow()}});
    return 0;
  }
  bool counted = false;
  const int count = parsed.Option(QStringLiteral("--steps")).toInt(&counted);
  if (!counted || count < 1) return GoalRefuse(QStringLiteral("goal step takes --steps with a count of at least 1"));
  QJsonObject answer;
  QJsonArray ran;
  if (!revision) {
    answer.insert(QStringLiteral("stopped"), QStringLiteral("%1 has no approved revision to run").arg(goal->id));
  } else {
    int next = GoalNextRow(*goal, runs);
    for (int n = 0; n < count && next >= 0; ++n) {
      const QString started = GoalNow();
      const QString said = QStringLiteral("%1 ran in the stand-in").arg(ids[next]);
      goal->Append(QJsonObject{{"kind", "step-ran"}, {"row", ids[next]}, {"state", "done"}, {"said", said},
                               {"by", "engine"}, {"startedAt", started}, {"durationMs", 1}});
      ran.append(QJsonObject{{"row", ids[next]}, {"state", "done"}, {"said", said}});
      next = GoalNextRow(*goal, GoalReplay(*goal));
    }
    if (next < 0) answer.insert(QStringLiteral("stopped"), "every row is done");
  }
  answer.insert(QStringLiteral("ran"), ran);
  Verbs::PrintJson(answer);
  return 0;
}

int GoalRecordRunVerb(const QStringList& args) {
  const GoalArgs parsed = GoalParse(args);
  QString why;
  auto goal = GoalOpen(parsed.Option(QStringLiteral("--dir")), parsed.operands.value(0), why);
  if (!goal) return GoalRefuse(why);
  const QString row = parsed.operands.value(1);
  if (!goal->RowIds().contains(row)) return GoalRefuse(QStringLiteral("%1 has no row %2").arg(goal->id, row));
  bool numbered = false;
  const int exit = parsed.Option(QStringLiteral("--exit")).toInt(&numbered);
  if (!numbered) return GoalRefuse(QStringLiteral("goal record-run takes --exit with the run's exit code"));
  QFile saidFile(parsed.Option(QStringLiteral("--said-file")));
  QString said;
  if (saidFile.open(QIODevice::ReadOnly)) said = QString::fromUtf8(saidFile.read(4096)).trimmed();
  const QString state = exit == 0 ? QStringLiteral("done") : QStringLiteral("failed");
  if (exit != 0) said = said.section(u'\n', -1).trimmed();
  goal->Append(QJsonObject{{"kind", "step-ran"}, {"row", row}, {"state", state}, {"said", said}, {"exit", exit},
                           {"by", "window"}});
  Verbs::PrintJson(QJsonObject{{"ran", QJsonArray{QJsonObject{{"row", row}, {"state", state}, {"said", said}}}}});
  return 0;
}

int GoalCheckVerb(const QStringList& args) {
  const GoalArgs parsed = GoalParse(args);
  QString why;
  auto goal = GoalOpen(parsed.Option(QStringLiteral("--dir")), parsed.operands.value(0), why);
  if (!goal) return GoalRefuse(why);
  const GoalRuns runs = GoalReplay(*goal);
  QJsonArray rows;
  QJsonArray flat;
  int failed = 0;
  int unanswered = 0;
  for (const QJsonValue& item : goal->Plan().value(QStringLiteral("rows")).toArray()) {
    const QJsonObject step = item.toObject();
    const QJsonArray checks = step.value(QStringLiteral("checks")).toArray();
    if (checks.isEmpty()) continue;
    const QString row = step.value(QStringLiteral("id")).toString();
    QJsonArray results;
    for (const QJsonValue& check : checks) {
      const QJsonObject planned = check.toObject();
      QJsonObject result{{"name", planned.value(QStringLiteral("name"))}};
      const bool built = runs.value(QStringLiteral("base")).value(QStringLiteral("state")).toString() == QLatin1String("done");
      if (built) {
        // The stand-in's box: width x depth x height of the base row's recipe.
        QJsonObject params;
        for (const QJsonValue& other : goal->Plan().value(QStringLiteral("rows")).toArray())
          if (other.toObject().value(QStringLiteral("id")).toString() == QLatin1String("base"))
            params = other.toObject().value(QStringLiteral("recipe")).toObject().value(QStringLiteral("params")).toObject();
        const double volume = params.value("width").toDouble() * params.value("depth").toDouble() *
                              params.value("height").toDouble();
        const bool pass = volume <= planned.value(QStringLiteral("value")).toDouble();
        result.insert(QStringLiteral("pass"), pass);
        result.insert(QStringLiteral("value"), volume);
        result.insert(QStringLiteral("shows"), QStringLiteral("%1 mm3").arg(volume));
        result.insert(QStringLiteral("from"), QJsonArray{"base.part.json"});
        result.insert(QStringLiteral("said"), pass ? QStringLiteral("within the limit") : QStringLiteral("over the limit"));
        failed += pass ? 0 : 1;
      } else {
        result.insert(QStringLiteral("pass"), QJsonValue::Null);
        result.insert(QStringLiteral("said"), QStringLiteral("base has not run"));
        ++unanswered;
      }
      results.append(result);
      QJsonObject logged = result;
      logged.insert(QStringLiteral("row"), row);
      flat.append(logged);
    }
    rows.append(QJsonObject{{"row", row}, {"results", results}});
  }
  goal->Append(QJsonObject{{"kind", "checked"}, {"results", flat}, {"rankings", QJsonArray()}});
  Verbs::PrintJson(QJsonObject{{"rows", rows}, {"rankings", QJsonArray()}, {"failed", failed}, {"unanswered", unanswered}});
  return 0;
}

// The sentence verbs that only need a known row: pick, revert, done.
int GoalRowVerb(const QStringList& args, const QString& kind) {
  const GoalArgs parsed = GoalParse(args);
  QString why;
  auto goal = GoalOpen(parsed.Option(QStringLiteral("--dir")), parsed.operands.value(0), why);
  if (!goal) return GoalRefuse(why);
  if (!goal->whole) return GoalRefuse(QStringLiteral("the log of %1 is broken; nothing changes").arg(goal->id));
  const QString row = parsed.operands.value(1);
  if (!goal->RowIds().contains(row)) return GoalRefuse(QStringLiteral("%1 has no row %2").arg(goal->id, row));
  if (kind == QLatin1String("picked")) {
    return GoalRefuse(QStringLiteral("%1 is no pick row; there is nothing to pick").arg(row));
  }
  if (kind == QLatin1String("reverted")) {
    goal->Append(QJsonObject{{"kind", "reverted"}, {"to", row}});
    Verbs::Print(QStringLiteral("reverted %1 to %2").arg(goal->id, row));
    return 0;
  }
  const QString said = parsed.Option(QStringLiteral("--said"));
  goal->Append(QJsonObject{{"kind", "step-ran"}, {"row", row}, {"state", "done"}, {"said", said},
                           {"by", parsed.Option(QStringLiteral("--by"))}});
  Verbs::Print(QStringLiteral("recorded %1 as done").arg(row));
  return 0;
}

int GoalEditVerb(const QStringList& args) {
  const GoalArgs parsed = GoalParse(args);
  QString why;
  auto goal = GoalOpen(parsed.Option(QStringLiteral("--dir")), parsed.operands.value(0), why);
  if (!goal) return GoalRefuse(why);
  if (!goal->whole) return GoalRefuse(QStringLiteral("the log of %1 is broken; nothing is edited").arg(goal->id));
  const int revision = goal->InForce();
  if (!revision) return GoalRefuse(QStringLiteral("%1 has no approved revision to edit").arg(goal->id));
  const QString row = parsed.operands.value(1);
  const QStringList sets = parsed.options.values(QStringLiteral("--set"));
  if (sets.isEmpty()) return GoalRefuse(QStringLiteral("goal edit takes at least one --set path=value"));
  QJsonObject plan = goal->Plan();
  QJsonArray rows = plan.value(QStringLiteral("rows")).toArray();
  qsizetype at = -1;
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (rows[i].toObject().value(QStringLiteral("id")).toString() == row) at = i;
  if (at < 0) return GoalRefuse(QStringLiteral("%1 has no row %2").arg(goal->id, row));
  QJsonObject step = rows[at].toObject();
  QJsonObject recipe = step.value(QStringLiteral("recipe")).toObject();
  QJsonObject params = recipe.value(QStringLiteral("params")).toObject();
  QJsonObject spec = step.value(QStringLiteral("spec")).toObject();
  for (const QString& set : sets) {
    const QString path = set.section(u'=', 0, 0);
    const QString text = set.section(u'=', 1);
    const QJsonDocument parsedValue = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(text).toUtf8());
    const QJsonValue value = parsedValue.isArray() ? parsedValue.array().at(0) : QJsonValue(text);
    if (path.isEmpty() || (path.contains(u'.') && !path.startsWith(QLatin1String("spec."))))
      return GoalRefuse(QStringLiteral("the stand-in edits a recipe value or spec.<name>, not %1").arg(path));
    if (path.startsWith(QLatin1String("spec.")))
      spec.insert(path.mid(5), value);
    else
      params.insert(path, value);
  }
  recipe.insert(QStringLiteral("params"), params);
  if (!recipe.isEmpty() && step.contains(QStringLiteral("recipe"))) step.insert(QStringLiteral("recipe"), recipe);
  if (!spec.isEmpty()) step.insert(QStringLiteral("spec"), spec);
  rows[at] = step;
  plan.insert(QStringLiteral("rows"), rows);
  const int next = goal->LatestRevision() + 1;
  if (!GoalWriteObject(GoalNumbered(goal->dir + QStringLiteral("/revisions"), next),
                       QJsonObject{{"n", next},
                                   {"reason", QStringLiteral("edited %1").arg(row)},
                                   {"by", "person"},
                                   {"fromProposal", goal->Revision(revision).value(QStringLiteral("fromProposal"))},
                                   {"plan", plan}}) ||
      !goal->Append(QJsonObject{{"kind", "edited"}, {"row", row}, {"revision", next}}))
    return GoalRefuse(QStringLiteral("the revision could not be written"));
  Verbs::Print(QStringLiteral("revision %1 of %2 sets %3").arg(next).arg(goal->id, sets.join(QStringLiteral(", "))));
  return 0;
}

const Verbs::Registration kGoalPlan({"goal", "plan"}, GoalPlanVerb);
const Verbs::Registration kGoalShow({"goal", "show"}, GoalShowVerb);
const Verbs::Registration kGoalApprove({"goal", "approve"}, GoalApproveVerb);
const Verbs::Registration kGoalStep({"goal", "step"}, GoalStepVerb);
const Verbs::Registration kGoalRecordRun({"goal", "record-run"}, GoalRecordRunVerb);
const Verbs::Registration kGoalCheck({"goal", "check"}, GoalCheckVerb);
const Verbs::Registration kGoalPick({"goal", "pick"}, [](const QStringList& args) { return GoalRowVerb(args, "picked"); });
const Verbs::Registration kGoalRevert({"goal", "revert"},
                                      [](const QStringList& args) { return GoalRowVerb(args, "reverted"); });
const Verbs::Registration kGoalDone({"goal", "done"}, [](const QStringList& args) { return GoalRowVerb(args, "done"); });
const Verbs::Registration kGoalEdit({"goal", "edit"}, GoalEditVerb);

}  // namespace
