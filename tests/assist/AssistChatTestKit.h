#pragma once

// What the chat panel's tests share: where the engine is (the stand-in, or nowhere),
// model providers of each kind, and a project folder with an ask history and
// conversation files.

#include "KeskTest.h"
#include "SlmTestKit.h"

#include "assist/AssistChat.h"
#include "assist/SlmState.h"
#include "engine/EngineInternal.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace AssistChatTestKit {

// No Kesk command line anywhere (the program folder is an empty folder of its own), and
// no model picked by an earlier test.
inline void NoEngine() {
  static QTemporaryDir nowhere;
  Engine::Internal::SetProgramFolder(nowhere.path());
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"))
      .remove(QStringLiteral("AssistChat/model"));
}

inline SlmProvider LocalProvider() {
  SlmProvider provider;
  provider.id = QStringLiteral("ollama");
  provider.name = QStringLiteral("Ollama");
  provider.kind = QStringLiteral("ollama");
  provider.endpoint = QStringLiteral("http://localhost:11434");
  provider.models = {QStringLiteral("llama3.1:8b")};
  return provider;
}

inline SlmProvider SubscriptionProvider() {
  SlmProvider provider;
  provider.id = QStringLiteral("claude");
  provider.name = QStringLiteral("Claude");
  provider.kind = QStringLiteral("claude-code");
  return provider;
}

inline SlmProvider KeyProvider() {
  SlmProvider provider;
  provider.id = QStringLiteral("openai");
  provider.name = QStringLiteral("OpenAI");
  provider.kind = QStringLiteral("openai");
  provider.endpoint = QStringLiteral("https://api.openai.com/v1");
  provider.needsKey = true;
  provider.keyPresent = true;
  provider.models = {QStringLiteral("gpt-x")};
  provider.readsImages = true;
  return provider;
}

inline const QString kLocalLabel = QStringLiteral("Local model Llama3.1, 8B");
inline const QString kSubscriptionLabel = QStringLiteral("Claude, your subscription");
inline const QString kKeyLabel = QStringLiteral("OpenAI, your key");

// The stand-in logs the arguments of every run it makes from here on, in a fresh log.
inline const char* kChatRunLog = "chat-runs.log";

inline void StartRunLog() {
  QDir(qEnvironmentVariable("KESK_HOME")).mkpath(QStringLiteral("."));
  QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kChatRunLog)));
  qputenv("KESK_STANDIN_RUN_LOG", kChatRunLog);
}

inline void StopRunLog() { qunsetenv("KESK_STANDIN_RUN_LOG"); }

// The arguments of every logged run whose first words are the given ones, in order.
inline QList<QStringList> RunsOf(const QStringList& first) {
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kChatRunLog)));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    QStringList args;
    for (const QJsonValue& value : QJsonDocument::fromJson(line).object().value(QStringLiteral("args")).toArray())
      args << value.toString();
    if (args.mid(0, first.size()) == first) runs << args;
  }
  return runs;
}

inline void Write(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

inline QByteArray AskLine(const QString& question, const QString& answer, const QString& hash, const QString& at) {
  return QJsonDocument(QJsonObject{{"kind", "ask"},
                                   {"at", at},
                                   {"question", question},
                                   {"answer", answer},
                                   {"hash", hash},
                                   {"pick", QJsonObject{{"provider", "ollama"}, {"model", "llama3.1:8b"}}}})
             .toJson(QJsonDocument::Compact) +
         "\n";
}

// One conversation file: its question and answer turns, in order.
inline void WriteConversation(const QString& project, const QString& id, const QList<QPair<QString, QString>>& pairs,
                              const QString& at) {
  QJsonArray turns;
  for (const auto& [question, answer] : pairs) {
    turns.append(QJsonObject{{"role", "user"}, {"text", question}, {"at", at}});
    turns.append(QJsonObject{{"role", "assistant"}, {"text", answer}, {"at", at}, {"model", "ollama/llama3.1:8b"}});
  }
  Write(QDir(project).filePath(QStringLiteral(".kesk/conversations/%1.json").arg(id)),
        QJsonDocument(QJsonObject{{"version", 1}, {"id", id}, {"turns", turns}}).toJson());
}

}  // namespace AssistChatTestKit
