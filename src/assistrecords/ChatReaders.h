#pragma once

// The assistant chat's rules that read what comes from outside the window: the engine's
// tiers and design status answers, a design's part spec, the part's edges, the
// conversation files, and the words of answers and typed requests. Plain records and
// pure functions, held in the base so that the fuzz targets reach them; ChatRules.h
// includes this header, so the chat sees one set of rules. They never fail: missing or
// mistyped JSON members read as empty, false or 0.

#include "assistrecords/AskExchange.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace ChatRules {

// ---- Local model sizes ----

// One local model size of the engine's tiers answer.
struct TierRow {
  QString tier;
  QString name;
  QString model;
  QString status;
  bool installed = false;
  QString verdict;  // the "verdict" of the row's "fit"
  double sizeBytes = 0;
};

QList<TierRow> ReadTiers(const QJsonObject& answer);

// ---- Build steps ----

// One step of rebuilding a design's part in the window.
struct BuildStep {
  QString said;
  QJsonObject op;  // the part session request; empty for a fillet step until FilletOp
  bool fillet = false;
  QString plane;   // fillet steps: the base sketch's plane
  double cornerXMm = 0;
  double cornerYMm = 0;
  double radiusMm = 0;
  double heightMm = 0;  // 0 or less when the spec gave none
};

// One edge of the built part as the part session lists it.
struct EdgeRow {
  QString token;
  QString geometry;  // "Line" for a straight edge
  std::array<double, 3> centreMm{0, 0, 0};
  double sizeMm = 0;
};

QList<BuildStep> BuildSteps(const QJsonObject& spec);
QJsonObject FilletOp(const BuildStep& step, const QList<EdgeRow>& edges, QString& reason);

// ---- Design status ----

struct DesignPhase {
  int n = 0;
  QString name;
  QString file;
  QString state;  // "done", "current", "awaiting", "blocked" or another engine word
  QString provider;
  QString model;
};

struct DesignRunRow {
  QString id;  // "geometry-", "build-", "stress-" followed by a name
  QString verb;
  QString said;
  QString why;
  int phase = -1;
  int code = -1;
  QStringList files;
};

struct DesignStatus {
  bool present = false;
  QString idea;
  QString status;
  int phase = 0;
  int awaitingPhase = -1;
  QString awaitingKind;  // "answers", or anything else for approval
  QString blocked;
  QList<DesignPhase> phases;
  QList<DesignRunRow> runs;
  QStringList questions;
  int proven = 0;
  int traced = 0;

  // The part the design built; empty when none.
  QString Part() const;
  // The file of the strength study the design solved; empty when none.
  QString StudyFile() const;
};

// 0 for a question, 1 for a new design, 2 for a change to the part in hand.
int IntentOf(const QString& text, bool partInHand);
DesignStatus ReadDesign(const QJsonObject& answer);

// ---- Answer text rules ----

// One number of an answer that a checked claim names.
struct NumberMark {
  QString text;            // with its unit; no-break spaces made ordinary
  bool confirmed = false;  // every claim naming it was supported
  QString state;           // the state word of the claim that decided the mark
};

QString RoundNumbers(const QString& text);
QString RoundMarkdown(const QString& markdown);
QString KeepUnitsTogether(const QString& markdown);
QString UnitsPattern();
QList<NumberMark> MarksFor(const QString& answer, const QList<AskClaim>& claims);
// The program or language that code in the answer is written for; empty when none.
QString ForeignCode(const QString& answer);
QString Tip(const QString& what, const QString& keys, const QString& more);
QString KeysSaid(const QString& keys);
QString TitleOf(const QString& text);
QString CheckSaid(const AskExchange& exchange);
QString ElapsedSaid(qint64 ms);

// ---- Conversations ----

struct Turn {
  QString role;  // "user", "assistant", or another role that is never paired
  QString text;
  QStringList attachments;
  QString model;
  QString at;
};

struct Conversation {
  QString id;
  QString title;
  QString at;
  QList<Turn> turns;
  QStringList hashes;     // per question-and-answer pair: the tied history hash, or empty
  QStringList takenBack;  // hashes the person took back with Edit
};

extern const char* const kEarlier;

Conversation ReadConversationFile(const QJsonObject& object);
QList<Conversation> Group(const QList<AskExchange>& exchanges, QList<Conversation> conversations);
QList<AskExchange> ExchangesOf(const Conversation& conversation, const QList<AskExchange>& exchanges);
bool Matches(const Conversation& conversation, const QList<AskExchange>& exchanges, const QString& query);
// The same over many conversations of one history: the history indexed once by hash
// (a later exchange replacing an earlier one of the same hash), so that each
// conversation costs its own pairs and not the whole history.
QHash<QString, qsizetype> ExchangesByHash(const QList<AskExchange>& exchanges);
QList<AskExchange> ExchangesOf(const Conversation& conversation, const QList<AskExchange>& exchanges,
                               const QHash<QString, qsizetype>& byHash);
bool Matches(const Conversation& conversation, const QList<AskExchange>& exchanges,
             const QHash<QString, qsizetype>& byHash, const QString& query);
QString NewConversationId(qint64 ms);

}  // namespace ChatRules
