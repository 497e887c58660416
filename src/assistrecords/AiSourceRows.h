#pragma once

// Every source of language models the AI models page lists, built from five engine
// answers: the OpenRouter free pool, subscription tools, models Ollama holds, and paid
// API providers. A row carries what it shows, the verb its Add button runs, the verb to
// run once a key is saved, and what its key button and Use for chooser need.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct AiModelRow {
  QString part;  // "free", "tool", "local" or "api": the section it stands in
  QString id;
  QString name;
  QString status;
  QString usage;
  QString detail;
  bool added = false;
  QStringList addArgs;
  QString whyNotAdd;
  QString ref;
  QString usedFor;  // "thinking", "volume" or "off" once added
  bool cloud = false;
  bool keyPresent = false;
  QString keyEnv;
  QStringList addAfterKey;
};

// The provider kinds the engine's add verb takes by name with a key variable, and the
// engine's job sites of thinking work and of volume work.
namespace AiSource {
extern const QStringList kKinds;
extern const QStringList kThinkingSites;
extern const QStringList kVolumeSites;
}  // namespace AiSource

QList<AiModelRow> AiModelRowsFrom(const QJsonObject& survey, const QJsonArray& providers, const QJsonObject& budget,
                                  const QJsonArray& routes, const QJsonArray& freeModels);
bool IsFreePool(const QJsonObject& provider);
QString RefOf(const QJsonObject& provider);
// Where the key store keeps keys, for sentences: "in the system keyring".
QString KeptIn();
QString UsedFor(const QString& ref, const QJsonArray& routes);
QString PlanUsage(const QString& kind, const QJsonObject& budget);
