#pragma once

// Readers of the assistant's exchanges: the final answer object of a streamed ask and
// the project's ask history, one JSON object a line of kind "ask", "plan" or "acted";
// and three more answers of the engine about the assistant: one source it read, the
// sources kept for a project and which model a task goes to. A member of the wrong
// type reads as its default; members not known are listed in notDrawn, never dropped.

#include "assistrecords/AskExchange.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace AskRecord {

// The engine's account of one source it read for the assistant.
struct SourceRead {
  QString ref;      // the source as the engine names it
  QString reader;   // the reader the engine used
  QString kind;
  QString sheet;
  QString refused;  // why the engine refused to read it
  QString note;
  int pages = -1;   // -1 unless a whole number
  qint64 bytes = 0;
  int chars = 0;
  QString format;   // of "facts"
  int width = 0;
  int height = 0;
  QStringList notDrawn;
};

// One source kept for a project.
struct Kept {
  QString sha256;
  QString kept;
  QString origin;
  QString name;
  QString keptAt;
  QString kind;
  QString reader;
  qint64 bytes = 0;
  int chars = 0;
  int pages = -1;
};

struct KeptList {
  QString dir;
  QList<Kept> kept;
  QStringList notDrawn;
};

// One candidate model of a route explanation.
struct Candidate {
  QString provider;
  QString model;
  QString mode;       // the engine's mode, or "refused" when the candidate is blocked
  QString say;        // its sentence, or the block's when blocked
  bool chosen = false;
  bool refused = false;  // "blocked" is an object with members
  bool hasPrice = false;
  double pricePer1M = 0;  // US dollars a million tokens
  QString planId;
  QString blockKind;
};

// The engine's explanation of which model a task goes to.
struct Explained {
  QString provider;
  QString model;
  QString source;
  QString why;
  QString task;        // the task class the choice is for
  QString cost;
  QString refused;
  QString blockedSay;
  QString waitUntil;
  QString host;
  QString planId;
  QString planState;
  QString budgetUsd;   // written trimmed to 6 places; empty unless a number
  QString budgetPeriod;
  QStringList rules;   // "%1 %2": ">" decided, "." matches, " " neither; then the rule
  QStringList plans;   // the plan id of each entry
  QString ceiling;     // "%1 USD  %2"
  QList<Candidate> candidates;
  QStringList notDrawn;
};

// Each reader resets the record first; on refusal it stays at its defaults and why
// holds the one sentence, which is left untouched on success.
bool ReadSource(const QJsonObject& answer, SourceRead& read, QString& why);
bool ReadKept(const QJsonObject& answer, KeptList& list, QString& why);
bool ReadExplain(const QJsonObject& answer, Explained& explained, QString& why);
// The short label of a kept source: "PDF", "PDF %1 pages", its kind or "-".
QString KeptSays(const Kept& kept);

// The exchange of a finished streamed ask, stamped now in UTC; never fails.
AskExchange FromAnswer(const QString& question, const QJsonObject& answer);
// The same, stamped at the given time (written in UTC, with milliseconds and "Z").
AskExchange FromAnswer(const QString& question, const QJsonObject& answer, const QDateTime& now);
// One parsed history line; resets the exchange first. False when the line is not of
// a known kind.
bool FromLine(const QJsonObject& line, AskExchange& exchange);
// The whole history text: the readable lines in file order; unreadable counts the
// others (blank lines are neither read nor counted).
QList<AskExchange> ReadAsks(const QString& text, int& unreadable);
// The model hops of the "route" array of a final answer or an ask line.
QList<SlmHop> ReadHops(const QJsonObject& answer);
// The refusals a project file keeps for the asks column: one exchange of kind Refused,
// or Unreadable when "unreadable" is true, per object whose "question" and "sentence"
// are texts, with its at, question, answer and sentence (as refusal); others are skipped.
QList<AskExchange> ReadRefusals(const QJsonArray& saved);
// The doctor report's sentence on working without a model; empty when absent.
QString WithoutModelSay(const QJsonObject& doctor);

}  // namespace AskRecord
