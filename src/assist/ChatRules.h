#pragma once

// The assistant chat's pure rules: free functions over plain values, with no widget and
// no engine in them. Model picker rows, privacy and autonomy words, the design status,
// answer steps and build steps, study steps, answer text, attachments and
// conversations. They never fail: missing or mistyped JSON members read as empty,
// false or 0. The rules that read outside data live in ChatReaders (the base), which
// this header brings in.

#include "assistrecords/AskExchange.h"
#include "assistrecords/ChatReaders.h"
#include "assistrecords/LocalModelRecord.h"
#include "assist/SlmState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ChatRules {

// ---- Model picker rows (ChatRules.cpp) ----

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

// The first row that fits among the ready ones, else among the others; none when no
// row's verdict starts with "fits".
std::optional<TierRow> SizeToSetUp(const QList<TierRow>& rows);
// That no model is set up, and the first steps of setting one up in where, naming only
// the controls that page shows for what Ollama is here.
QString NoModelSaid(const QList<TierRow>& tiers, const QString& where,
                    LocalModelRecord::OllamaHere ollama = LocalModelRecord::OllamaHere::Missing);
QList<PickRow> PickRows(const QList<SlmProvider>& providers, const QList<TierRow>& tiers, bool localOnly,
                        LocalModelRecord::OllamaHere ollama = LocalModelRecord::OllamaHere::Missing);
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

// ---- Answer steps (ChatRulesSteps.cpp; the build steps in ChatReaders.cpp) ----

// One row of a step list under an answer or a design.
struct StepRow {
  QString text;
  QString word;     // the state or kind ("Source", "Read", "Applied", a phase name)
  QString feature;  // the feature the row touches; empty when none
};

QList<StepRow> StepsOf(const AskExchange& exchange, const QList<PickRow>& rows);
QString FeatureOf(const QJsonObject& op);
QString NoBuildableSteps();

// ---- Design status (ChatRulesDesign.cpp; reading it in ChatReaders.cpp) ----

QList<StepRow> DesignSteps(const DesignStatus& status, const QList<PickRow>& rows);
QString DesignBy(const DesignStatus& status, const QList<PickRow>& rows);
QString PhaseWord(const QString& name);

// ---- Study steps and face matching (ChatRulesStudy.cpp) ----

QJsonArray StudyOps(const QJsonObject& study, QString& reason);
QString FacePlace(const QString& token);
QString SameFace(const QString& token, const QStringList& tokens);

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

}  // namespace ChatRules
