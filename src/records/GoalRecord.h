#pragma once

// A goal as the engine keeps it and as the window reads it: the window's own check of
// a goal's hash-chained log, one goal's folder on disk, and the engine's answers about a
// goal (its show answer, its checks, the steps it ran and the argument list of a step
// the window runs itself). Readers are strict about what the engine always writes and
// list every member they do not take, by dotted path, in `extra`.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// The window's own verdict on a goal's log.
struct GoalChainRead {
  bool ok = true;           // every non-blank line verified
  int events = 0;           // lines verified
  int brokenAt = 0;         // the failing line, counted from 1 over non-blank lines; 0 while ok
  QString head;             // the hash of the last verified line
  QStringList kinds;        // `kind` of each verified line
  QStringList revertedTo;   // `to` of each verified "reverted" line
  QJsonObject lastCheck;    // the last verified "checked" line, whole
  bool checkCurrent = false;  // no step, edit, revert, pick or approval since that check
};

// One revision file of a goal.
struct GoalRevisionOnDisk {
  int number = 0;
  QString reason;
  QString by;
  int fromProposal = -1;
};

// One goal as found in its folder.
struct GoalOnDisk {
  QString id;
  QString dir;
  QString intent;
  QString reason;  // empty when the goal was found
  QList<GoalRevisionOnDisk> revisions;
  int latestProposal = 0;
  GoalChainRead chain;

  // The newest proposal is the one the last revision came from.
  bool LatestProposalApproved() const;
};

// One value the plan chose for a step, and why.
struct GoalWhy {
  QString field;
  QString value;  // the cell text of the value, or its printed form for a number
  QString why;
  QString by;
  bool valueIsText = false;
  QString kind;
};

// One check the plan sets on a step.
struct GoalCheckPlanned {
  QString name;
  QString kind;
  QString formula;
  QString record;
  QString field;
  QString test;  // "<op> <value>[ within <tolerance>]", or the op alone for "empty" and "present"
};

// One candidate of a pick step.
struct GoalCandidatePlanned {
  QString name;
  QStringList rows;
  QString change;
  QStringList checks;
};

// One variant the plan weighed.
struct GoalVariantRead {
  QString name;
  QString why;
  QString refused;
};

// One question the plan asks.
struct GoalQuestion {
  QString row;
  QString name;
  QString says;
  QString kind;
};

// One planned row, with the run facts of the engine's matching run item.
struct GoalRowRead {
  int n = 0;      // the row's place in the planned rows, counted from 1
  QString id;     // rows, check results and rankings are matched by it
  QString does;   // "pick" marks a pick row, "window" a press in the window
  QString action;
  QStringList argv;
  QString recipe;
  QString recipeAs;
  QJsonObject params;
  QJsonObject spec;
  QStringList after;
  QStringList outputs;
  QString note;
  QString asks;
  QList<GoalWhy> why;
  QList<GoalCheckPlanned> checks;
  QString fanOutGroup;
  QString fanOutCandidate;
  QString pickGroup;
  QString pickOrders;
  int pickOrderBy = -1;
  QList<GoalCandidatePlanned> candidates;
  QString plannedState;
  QString state;  // the row's own state, replaced by the run's when a run matches
  QString said;
  bool hasSaid = false;
  QString startedAt;
  double durationMs = -1.0;
};

// The engine's account of one goal (its show answer).
struct GoalShowRead {
  QString id;
  bool chainOk = false;
  int chainEvents = 0;
  QString chainSaid;
  int brokenAt = -1;
  int proposal = -1;
  int revision = -1;  // the approved revision in force; -1 when nothing is approved
  QString intent;
  QString by;
  QString chosen;
  QList<GoalRowRead> rows;
  QList<GoalVariantRead> variants;
  QStringList questionTexts;
  QList<GoalQuestion> questions;
  bool hasCost = false;
  double usd = 0.0;
  bool usdIsFloor = false;
  bool spends = false;
  int calls = 0;
  QStringList extra;
  bool hasPlan = false;  // the engine's "planned" member was a non-empty object
};

// One check result.
struct GoalCheckResult {
  QString name;
  int pass = -1;  // 1 held, 0 failed, -1 not answered
  QString shows;
  QStringList from;
  QString said;
  bool hasValue = false;
  double value = 0.0;

  // "held", "FAILED" or "not answered".
  QString PassWord() const;
};

// One candidate in a ranking.
struct GoalRankEntry {
  QString candidate;
  QString change;
  QString standing;
  bool hasValue = false;
  double value = 0.0;
  QList<GoalCheckResult> results;
  QString said;
};

// The ranking of the candidates of one pick row.
struct GoalRanking {
  QString row;
  QString orders;
  QString picked;  // empty while none is picked
  QList<GoalRankEntry> order;
};

// A goal's check results and rankings.
struct GoalCheckRead {
  QList<QPair<QString, QList<GoalCheckResult>>> results;
  QList<GoalRanking> rankings;
  int failed = 0;
  int unanswered = 0;
  QStringList extra;

  // The results of the first entry for the row (exact id), or null. Valid while this
  // read is neither changed nor destroyed.
  const QList<GoalCheckResult>* ResultsFor(const QString& row) const;
  const GoalRanking* RankingFor(const QString& row) const;
};

// The rows a step run (or a recorded handed run) ran.
struct GoalStepRead {
  struct Ran {
    QString row;
    QString state;
    QString said;
  };
  QList<Ran> ran;
  QString stopped;
  QStringList extra;
};

// The argument list of a step the window runs itself, or what the engine did instead.
struct GoalPreparedRead {
  QString row;
  int n = 0;
  int revision = -1;
  QStringList argv;
  QString cwd;
  QMap<QString, QString> env;
  QString preparedAt;
  QString stopped;
  bool ranInstead = false;
  QString ranRow;
  QString ranSaid;
};

namespace GoalRecord {

// The canonical text of a whole JSON text (members sorted by key, no white space,
// scalars as written); false, out untouched, when the text is not one JSON value.
bool Canonical(const QString& text, QString& out);
// The text of a number as a script engine prints it; "null" for NaN and infinities.
QString JsNumber(double d);
// The window's check of a whole event log.
GoalChainRead ReadChain(const QString& text);

// The goal ids of a project, the goal whose log changed last first.
QStringList GoalsIn(const QString& projectDir);
// One goal as read from its folder.
GoalOnDisk ReadDir(const QString& projectDir, const QString& id);
// "1 to 32 lower-case letters, digits and hyphens, not starting with a hyphen".
bool IsGoalId(const QString& id);

// The engine's printed output as one JSON object; empty when it is none.
QJsonObject ObjectOut(const QString& printed);
// The text of any JSON value in a cell.
QString Cell(const QJsonValue& value);

// The show answer. Refused when `id` is not a string or `chain` not an object.
bool ReadShow(const QJsonObject& answer, GoalShowRead& read, QString& reason);
// The show answer from the verb's whole printed output, keeping every number of the
// plan's value reasons as the engine spelled it.
bool ReadShowText(const QString& printed, GoalShowRead& read, QString& reason);

bool ReadCheck(const QJsonObject& answer, GoalCheckRead& read, QString& reason);
// A check result rebuilt from a "checked" event of the log; never fails.
GoalCheckRead CheckFromEvent(const QJsonObject& event);
bool ReadStep(const QJsonObject& answer, GoalStepRead& read, QString& reason);
bool ReadPrepared(const QJsonObject& answer, GoalPreparedRead& read, QString& reason);

// The index of the row the next Run starts at, or -1.
int NextToRun(const GoalShowRead& show);
// The index of the first row from `from` on that carries a check or is a pick, or -1.
int NextCheckedRow(const GoalShowRead& show, int from);

}  // namespace GoalRecord
