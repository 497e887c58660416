#pragma once

// The model providers registered on this machine as the engine's models verb lists them:
// the record of one provider and the reader of the verb's answer, a pure function of it,
// so that the assistant state and the fuzzer read the very same way.

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// One model provider as the engine's models verb reports it; members named after the
// answer's keys.
struct SlmProvider {
  QString id;
  QString name;
  QString kind;
  bool keyPresent = false;
  bool needsKey = false;
  QStringList models;
  QString endpoint;
  QString keyEnv;
  QStringList tags;
  QString tier;
  bool readsImages = false;
  QStringList imageModels;

  // "no key needed", "key present" or "key MISSING".
  QString KeySaid() const;
};

namespace ProviderList {

// One provider per element of the answer, in order. An element that is not an object is
// a provider with every member empty; a list item that is not text is an empty text.
QList<SlmProvider> Read(const QJsonArray& answer);

}  // namespace ProviderList
