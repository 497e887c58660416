#pragma once

// The assistant chat's pure rules: free functions over plain values, with no widget and
// no engine in them. Model picker rows, privacy and autonomy words, the design status,
// answer steps and build steps, study steps, answer text, attachments and
// conversations. They never fail: missing or mistyped JSON members read as empty,
// false or 0.

#include "assist/AskExchange.h"
#include "assist/SlmState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace ChatRules {

// ---- Model picker rows (ChatRules.cpp) ----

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

// One row of the model picker.
struct PickRow {
  QString group;    // "Auto", "This Machine", "Subscription", "Free Models", "Your Keys"
  QString label;    // the menu text, and the key the chat remembers the choice by
  QString where;    // where it runs or how it is paid for
  QString askWith;  // the model handed to a question; empty for automatic routing
  QString provider;
  QStringList models;
  bool enabled = true;
  QString why;      // why a greyed row cannot be chosen
  bool local = false;
  bool readsImages = false;
};

QList<TierRow> ReadTiers(const QJsonObject& answer);
// The first row that fits among the ready ones, else among the others; none when no
// row's verdict starts with "fits".
std::optional<TierRow> SizeToSetUp(const QList<TierRow>& rows);
// That no model is set up, and the first steps of setting one up in where.
QString NoModelSaid(const QList<TierRow>& tiers, const QString& where);
QList<PickRow> PickRows(const QList<SlmProvider>& providers, const QList<TierRow>& tiers, bool localOnly);
bool RunsHere(const SlmProvider& provider);
// The label of the row that answered, from "provider/model"; empty when none names it.
QString AnsweredBy(const QString& who, const QList<PickRow>& rows);
QString ParamSize(const QString& model);
QString Family(const QString& model);
QString LocalLabel(const QString& family, const QString& size);
QString SizeSaid(qint64 bytes);

// ---- Privacy and autonomy words (ChatRulesPrivacy.cpp) ----

struct Privacy {
  QString mode;  // "local", "any", or the public setting
  bool confidential = false;

  bool LocalOnly() const;
  QString Said() const;
};

QString DesignPrivacy(const Privacy& privacy);
QString AutonomyLabel(const QString& mode);
QString AutonomyMode(const QString& label);
QStringList AutonomyLabels();
QString DesignAutonomy(const QString& mode);

// ---- Answer steps and build steps (ChatRulesSteps.cpp) ----

// One row of a step list under an answer or a design.
struct StepRow {
  QString text;
  QString word;     // the state or kind ("Source", "Read", "Applied", a phase name)
  QString feature;  // the feature the row touches; empty when none
};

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

QList<StepRow> StepsOf(const AskExchange& exchange, const QList<PickRow>& rows);
QString FeatureOf(const QJsonObject& op);
QList<BuildStep> BuildSteps(const QJsonObject& spec);
QJsonObject FilletOp(const BuildStep& step, const QList<EdgeRow>& edges, QString& reason);
QString NoBuildableSteps();

// ---- Design status (ChatRulesDesign.cpp) ----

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
QList<StepRow> DesignSteps(const DesignStatus& status, const QList<PickRow>& rows);
QString DesignBy(const DesignStatus& status, const QList<PickRow>& rows);
QString PhaseWord(const QString& name);

// ---- Study steps and face matching (ChatRulesStudy.cpp) ----

QJsonArray StudyOps(const QJsonObject& study, QString& reason);
QString FacePlace(const QString& token);
QString SameFace(const QString& token, const QStringList& tokens);

// ---- Answer text rules (ChatRulesText.cpp) ----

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

// ---- Attachments (ChatRulesAttachments.cpp) ----

struct Attachment {
  qint32 kind = 0;  // 0 a file (--attach), 1 a record of the part (--source), 2 the part (--part)
  QString path;
  QString name;     // the file name without its last suffix
  QString label;    // "Image", "STEP", "PDF", "CSV", "Text" for kind 0
  qint64 bytes = -1;
};

bool Classify(const QString& path, Attachment& attachment, QString& reason);
QString ChipSaid(const Attachment& attachment);

// ---- Conversations (ChatRulesConversations.cpp) ----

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
QString NewConversationId(qint64 ms);

}  // namespace ChatRules
