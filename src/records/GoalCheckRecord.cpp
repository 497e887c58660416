// The engine's answers after a goal moves: its checks and rankings, the steps it ran,
// and the argument list of a step the window runs itself; and the two rules by which
// the plan page chooses the rows a run starts at and stops at.

#include <QJsonArray>
#include <QSet>

#include "common/RecordFields.h"
#include "records/GoalRecord.h"

namespace {

// Keeps three outcomes apart: true gives 1, false gives 0, and a missing, null or non-boolean
// value gives -1. A "pass" of the number 1 is therefore -1, not held. The return value says
// whether there was an answer; the callers here go by pass instead.
bool GoalCheckPass(const QJsonObject& object, int& pass) {
  const QJsonValue value = object.value(QLatin1String("pass"));
  pass = value.isBool() ? (value.toBool() ? 1 : 0) : -1;
  return value.isBool();
}

// Shared by plan rows and ranking candidates, so unknown keys from both land in the one extra list
// under the same prefix. An item that is not an object reads as an empty one and still yields a
// result, with pass -1, so the list keeps the length and order of the array.
QList<GoalCheckResult> GoalReadResults(const QJsonArray& items, QStringList& extra) {
  static const RecordFields::Keys resultKeys{"name", "pass", "value", "shows", "from", "said"};
  QList<GoalCheckResult> results;
  for (const QJsonValue& item : items) {
    const QJsonObject object = item.toObject();
    GoalCheckResult result;
    result.name = RecordFields::Text(object, "name");
    GoalCheckPass(object, result.pass);
    result.shows = RecordFields::Text(object, "shows");
    result.from = RecordFields::Sentences(object, "from");
    result.said = RecordFields::Text(object, "said");
    result.hasValue = RecordFields::MaybeNumber(object, "value", result.value);
    RecordFields::ExtraAlso(extra, object, resultKeys, QStringLiteral("result."));
    results << result;
  }
  return results;
}

}  // namespace

QString GoalCheckResult::PassWord() const {
  if (pass == 1) return QStringLiteral("held");
  if (pass == 0) return QStringLiteral("FAILED");
  return QStringLiteral("not answered");
}

// The first entry with this name wins: if CheckFromEvent grouped rows A, B, A, asking for A gives
// the first group. The pointer leads into this object's own list, so it holds only while the
// object lives and its results are unchanged; null means no such row.
const QList<GoalCheckResult>* GoalCheckRead::ResultsFor(const QString& row) const {
  for (const auto& entry : results)
    if (entry.first == row) return &entry.second;
  return nullptr;
}

const GoalRanking* GoalCheckRead::RankingFor(const QString& row) const {
  for (const GoalRanking& ranking : rankings)
    if (ranking.row == row) return &ranking;
  return nullptr;
}

namespace GoalRecord {

// Only the two arrays are required; both may be empty. A refusal leaves read emptied and sets
// reason, while success leaves reason untouched. The failed and unanswered totals are the engine's
// own figures, not counted from the results as CheckFromEvent does.
bool ReadCheck(const QJsonObject& answer, GoalCheckRead& read, QString& reason) {
  read = GoalCheckRead();
  if (!answer.value(QLatin1String("rows")).isArray() || !answer.value(QLatin1String("rankings")).isArray()) {
    reason = QStringLiteral("The engine returned no plan steps or rankings.");
    return false;
  }
  static const RecordFields::Keys topKeys{"rows", "rankings", "failed", "unanswered"};
  read.extra = RecordFields::Extra(answer, topKeys);
  read.failed = RecordFields::Int(answer, "failed");
  read.unanswered = RecordFields::Int(answer, "unanswered");

  static const RecordFields::Keys rowKeys{"row", "results"};
  const QJsonArray rows = answer.value(QLatin1String("rows")).toArray();
  for (const QJsonValue& item : rows) {
    const QJsonObject row = item.toObject();
    RecordFields::ExtraAlso(read.extra, row, rowKeys, QStringLiteral("rows."));
    read.results.append(
        {RecordFields::Text(row, "row"), GoalReadResults(row.value(QLatin1String("results")).toArray(), read.extra)});
  }

  static const RecordFields::Keys rankingKeys{"row", "orders", "picked", "order"};
  static const RecordFields::Keys entryKeys{"candidate", "change", "standing", "value", "results", "said"};
  const QJsonArray rankings = answer.value(QLatin1String("rankings")).toArray();
  for (const QJsonValue& item : rankings) {
    const QJsonObject object = item.toObject();
    GoalRanking ranking;
    ranking.row = RecordFields::Text(object, "row");
    ranking.orders = RecordFields::Text(object, "orders");
    ranking.picked = RecordFields::Text(object, "picked");
    RecordFields::ExtraAlso(read.extra, object, rankingKeys, QStringLiteral("rankings."));
    const QJsonArray order = object.value(QLatin1String("order")).toArray();
    for (const QJsonValue& candidate : order) {
      const QJsonObject entryObject = candidate.toObject();
      GoalRankEntry entry;
      entry.candidate = RecordFields::Text(entryObject, "candidate");
      entry.change = RecordFields::Text(entryObject, "change");
      entry.standing = RecordFields::Text(entryObject, "standing");
      entry.hasValue = RecordFields::MaybeNumber(entryObject, "value", entry.value);
      entry.results = GoalReadResults(entryObject.value(QLatin1String("results")).toArray(), read.extra);
      entry.said = RecordFields::Text(entryObject, "said");
      RecordFields::ExtraAlso(read.extra, entryObject, entryKeys, QStringLiteral("order."));
      ranking.order << entry;
    }
    read.rankings << ranking;
  }
  return true;
}

// An event lists its results flat, each naming its row, so they are regrouped here into the shape
// ReadCheck gives. Nothing is refused: absent arrays leave an empty read. Unknown keys are not
// gathered, and a result's from and a ranking's orders stay at their defaults.
GoalCheckRead CheckFromEvent(const QJsonObject& event) {
  GoalCheckRead read;
  const QJsonArray results = event.value(QLatin1String("results")).toArray();
  for (const QJsonValue& item : results) {
    const QJsonObject object = item.toObject();
    GoalCheckResult result;
    result.name = RecordFields::Text(object, "name");
    GoalCheckPass(object, result.pass);
    result.shows = RecordFields::Text(object, "shows");
    result.said = RecordFields::Text(object, "said");
    // Counted while reading, since no totals are taken from the event: passes of true, false and
    // null give failed 1 and unanswered 1.
    if (result.pass == 0) ++read.failed;
    if (result.pass == -1) ++read.unanswered;
    const QString row = RecordFields::Text(object, "row");
    // Only neighbours merge: a row named again after another keeps a second entry.
    if (!read.results.isEmpty() && read.results.last().first == row)
      read.results.last().second << result;
    else
      read.results.append({row, {result}});
  }
  const QJsonArray rankings = event.value(QLatin1String("rankings")).toArray();
  for (const QJsonValue& item : rankings) {
    const QJsonObject object = item.toObject();
    GoalRanking ranking;
    ranking.row = RecordFields::Text(object, "row");
    ranking.picked = RecordFields::Text(object, "picked");
    const QJsonArray order = object.value(QLatin1String("order")).toArray();
    for (const QJsonValue& candidate : order) {
      const QJsonObject entryObject = candidate.toObject();
      GoalRankEntry entry;
      entry.candidate = RecordFields::Text(entryObject, "candidate");
      entry.standing = RecordFields::Text(entryObject, "standing");
      entry.hasValue = RecordFields::MaybeNumber(entryObject, "value", entry.value);
      ranking.order << entry;
    }
    read.rankings << ranking;
  }
  return read;
}

// The ran array must be present but may be empty, which reads as a success with no steps; stopped
// can then hold the engine's words on why.
bool ReadStep(const QJsonObject& answer, GoalStepRead& read, QString& reason) {
  read = GoalStepRead();
  if (!answer.value(QLatin1String("ran")).isArray()) {
    reason = QStringLiteral("The engine did not identify the steps it ran.");
    return false;
  }
  static const RecordFields::Keys topKeys{"ran", "stopped"};
  read.extra = RecordFields::Extra(answer, topKeys);
  read.stopped = RecordFields::Text(answer, "stopped");
  static const RecordFields::Keys ranKeys{"row", "state", "said"};
  const QJsonArray ran = answer.value(QLatin1String("ran")).toArray();
  for (const QJsonValue& item : ran) {
    const QJsonObject object = item.toObject();
    read.ran << GoalStepRead::Ran{RecordFields::Text(object, "row"), RecordFields::Text(object, "state"),
                                  RecordFields::Text(object, "said")};
    RecordFields::ExtraAlso(read.extra, object, ranKeys, QStringLiteral("ran."));
  }
  return true;
}

// The answer takes one of three forms, tried in order: an argument list to run, a step the engine
// ran itself, or a reason for stopping. The order matters when keys occur together: with argv
// present, ran and stopped are not looked at.
bool ReadPrepared(const QJsonObject& answer, GoalPreparedRead& read, QString& reason) {
  read = GoalPreparedRead();
  if (answer.isEmpty()) {
    reason = QStringLiteral("The engine returned unreadable step instructions.");
    return false;
  }
  if (answer.contains(QLatin1String("argv"))) {
    read.row = RecordFields::Text(answer, "row");
    read.n = RecordFields::Int(answer, "n");
    const QJsonValue revision = answer.value(QLatin1String("revision"));
    int whole = 0;
    read.revision = revision.isDouble() && RecordFields::WholeInt(revision.toDouble(), whole) ? whole : -1;
    const QJsonArray argv = answer.value(QLatin1String("argv")).toArray();
    // An item that is not a string becomes an empty argument instead of being skipped, so those
    // after it keep their positions.
    for (const QJsonValue& item : argv) read.argv << item.toString();
    read.cwd = RecordFields::Text(answer, "cwd");
    const QJsonObject env = answer.value(QLatin1String("env")).toObject();
    for (auto it = env.begin(); it != env.end(); ++it) read.env.insert(it.key(), it.value().toString());
    read.preparedAt = RecordFields::Text(answer, "preparedAt");
    // Also catches an argv that is not an array, since it reads as an empty list. The fields read
    // so far stay filled on this refusal, so callers must go by the return value.
    if (read.argv.isEmpty() || read.row.isEmpty()) {
      reason = QStringLiteral("The engine returned incomplete step instructions.");
      return false;
    }
    return true;
  }
  if (answer.contains(QLatin1String("ran"))) {
    read.ranInstead = true;
    // Only the first step is kept. With an empty array, at(0) gives an undefined value and so an
    // empty object, and the call still succeeds.
    const QJsonObject first = answer.value(QLatin1String("ran")).toArray().at(0).toObject();
    read.ranRow = RecordFields::Text(first, "row");
    read.ranSaid = RecordFields::Text(first, "said");
    read.stopped = RecordFields::Text(answer, "stopped");
    return true;
  }
  if (answer.contains(QLatin1String("stopped"))) {
    read.stopped = RecordFields::Text(answer, "stopped");
    return true;
  }
  reason = QStringLiteral("The engine returned no step or reason for stopping.");
  return false;
}

// Gives the index of the first row neither done nor blocked, or -1 when there is none or the
// revision is negative. Only rows in a fan-out group can be blocked, so a failed row outside one
// is itself returned. With a done, b failed in a group, c in a group after b, and d ungrouped
// after c, b and c are passed over and the answer is 3.
int NextToRun(const GoalShowRead& show) {
  if (show.revision < 0) return -1;
  QSet<QString> blocked;
  for (const GoalRowRead& row : show.rows) {
    if (row.fanOutGroup.isEmpty()) continue;
    // A refused row blocks only if it had started; one refused before that stays eligible to run.
    bool isBlocked = row.state == QLatin1String("failed") ||
                     (row.state == QLatin1String("refused") && !row.startedAt.isEmpty());
    // Blocking spreads in this single forward pass, so it reaches a row only when the row it waits
    // for stands earlier in the list.
    for (const QString& before : row.after) isBlocked = isBlocked || blocked.contains(before);
    if (isBlocked) blocked.insert(row.id);
  }
  for (qsizetype i = 0; i < show.rows.size(); ++i) {
    const GoalRowRead& row = show.rows.at(i);
    if (row.state != QLatin1String("done") && !blocked.contains(row.id)) return int(i);
  }
  return -1;
}

// The search includes from itself, so a checked starting row is its own stop. A from of -1 gives
// -1, which lets the result of NextToRun be passed straight in.
int NextCheckedRow(const GoalShowRead& show, int from) {
  if (from < 0 || from >= show.rows.size()) return -1;
  for (qsizetype i = from; i < show.rows.size(); ++i) {
    const GoalRowRead& row = show.rows.at(i);
    // A pick row ends the search even without checks: from 1, with row 1 unchecked and row 2 a
    // pick, the answer is 2.
    if (!row.checks.isEmpty() || row.does == QLatin1String("pick")) return int(i);
  }
  return -1;
}

}  // namespace GoalRecord
