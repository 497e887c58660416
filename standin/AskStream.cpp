// The streamed ask. The stand-in has no model: the provider the question names, or
// the first registered one, "answers" with a sentence that says so, streamed a word
// at a time on standard error as the window reads it: "RESET {model}", "THINK ...",
// "TOKEN "text"" per word, and "DONE {answer object}". With --dir the exchange is
// appended to the project's ask history assist/asks.jsonl, and with --conversation
// to the conversation's file in .kesk/conversations; each --attach file is kept as a
// source of the project (SourceVerbs.cpp).
//
// Test behaviour, by KESK_STANDIN_ASK_STREAM: "nodone" ends well without a DONE line;
// "fail" says "the stand-in was told to refuse the question" and exits 1; "broken"
// streams the tokens, then says "the model went away mid-answer" and exits 1.
// KESK_STANDIN_ASK_TOKEN_MS waits that long before each token (SIGINT ends the
// stream with "stopped" and exit 130). KESK_STANDIN_ASK_TOKENS streams that many tokens,
// the answer's words over and over, and answers with all of them (for a long stream).

#include "AskStream.h"

#include "SourceVerbs.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QString AskValueAfter(const QStringList& operands, const QString& flag) {
  const qsizetype at = operands.indexOf(flag);
  return at < 0 ? QString() : operands.value(at + 1);
}

QStringList AskValuesAfter(const QStringList& operands, const QString& flag) {
  QStringList values;
  for (qsizetype i = 0; i + 1 < operands.size(); ++i) {
    if (operands[i] == flag) values << operands[i + 1];
  }
  return values;
}

void AskEvent(const QString& kind, const QJsonValue& payload) {
  const QByteArray json = QJsonDocument(QJsonArray{payload}).toJson(QJsonDocument::Compact);
  Verbs::Say(kind + QLatin1Char(' ') + QString::fromUtf8(json.mid(1, json.size() - 2)));
}

// The model that answers: the one asked for when a registered provider serves it,
// else the first registered provider's first model. Empty when none answers.
QString AskAnswerer(const QString& wanted, QString& why) {
  QFile file(QDir(Verbs::DataFolder()).filePath("ai-setup.json"));
  QJsonArray providers;
  if (file.open(QIODevice::ReadOnly)) providers = QJsonDocument::fromJson(file.readAll()).object().value("providers").toArray();
  for (const QJsonValue& value : providers) {
    const QJsonObject provider = value.toObject();
    const QString id = provider.value("id").toString();
    if (id.isEmpty()) continue;
    const QString first = provider.value("models").toArray().at(0).toString();
    if (wanted.isEmpty()) return first.isEmpty() ? id + "/" + id : id + "/" + first;
    if (wanted == id) return first.isEmpty() ? id + "/" + id : id + "/" + first;
    if (wanted.startsWith(id + "/")) return wanted;
  }
  why = wanted.isEmpty() ? QString("no model provider is registered, so nothing can answer")
                         : QString("no model provider answers for %1").arg(wanted);
  return QString();
}

// One name that becomes a file name: a single path component that cannot climb out.
bool AskPlainName(const QString& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
         !name.startsWith('-') && !name.startsWith('.');
}

bool AskAppendHistory(const QString& dir, QJsonObject line, QString& why) {
  QDir project(dir);
  if (!project.mkpath("assist")) {
    why = QString("%1 could not be made").arg(project.filePath("assist"));
    return false;
  }
  QFile history(project.filePath("assist/asks.jsonl"));
  QString prev;
  if (history.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> lines = history.readAll().trimmed().split('\n');
    prev = QJsonDocument::fromJson(lines.last()).object().value("hash").toString();
    history.close();
  }
  line.insert("prev", prev);
  const QByteArray body = QJsonDocument(line).toJson(QJsonDocument::Compact);
  line.insert("hash", QString::fromLatin1(QCryptographicHash::hash(prev.toUtf8() + body, QCryptographicHash::Sha256)
                                              .toHex()
                                              .left(16)));
  if (!history.open(QIODevice::Append) ||
      history.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + "\n") < 0) {
    why = QString("%1 could not be written").arg(history.fileName());
    return false;
  }
  return true;
}

bool AskAppendConversation(const QString& dir, const QString& id, const QJsonArray& turns, QString& why) {
  QDir project(dir);
  project.mkpath(".kesk/conversations");
  const QString path = project.filePath(QString(".kesk/conversations/%1.json").arg(id));
  QJsonObject conversation{{"version", 1}, {"id", id}, {"turns", QJsonArray()}};
  QFile old(path);
  if (old.open(QIODevice::ReadOnly)) {
    const QJsonObject read = QJsonDocument::fromJson(old.readAll()).object();
    if (read.value("turns").isArray()) conversation = read;
  }
  QJsonArray all = conversation.value("turns").toArray();
  for (const QJsonValue& turn : turns) all.append(turn);
  conversation.insert("turns", all);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(conversation).toJson()) < 0 || !file.commit()) {
    why = QString("%1 could not be written").arg(path);
    return false;
  }
  return true;
}

}  // namespace

int AskStream(const QStringList& operands) {
  const QString question = operands.value(0);
  if (question.isEmpty() || question.startsWith("--")) {
    Verbs::Say("ask needs a question before its options");
    return 2;
  }
  const QString dir = AskValueAfter(operands, "--dir");
  const QString conversation = AskValueAfter(operands, "--conversation");
  if (!dir.isEmpty() && !QDir(dir).exists()) {
    Verbs::Say(QString("ask --dir needs an existing project folder, not %1").arg(dir));
    return 2;
  }
  if (!conversation.isEmpty() && !AskPlainName(conversation)) {
    Verbs::Say(QString("a conversation id is one plain name, not %1").arg(conversation));
    return 2;
  }
  const QString behaviour = qEnvironmentVariable("KESK_STANDIN_ASK_STREAM");
  if (behaviour == "fail") {
    Verbs::Say("the stand-in was told to refuse the question");
    return 1;
  }
  QString why;
  const QString model = AskAnswerer(AskValueAfter(operands, "--model"), why);
  if (model.isEmpty()) {
    Verbs::Say(why);
    return 1;
  }
  Verbs::HandleInterrupt(Verbs::OnInterrupt::Trap);
  const int tokenMs = qEnvironmentVariableIntValue("KESK_STANDIN_ASK_TOKEN_MS");
  const QString said = QString("The stand-in engine has no model to ask, so this is not an answer to: %1").arg(question);
  QStringList words = said.split(' ');
  const qsizetype tokens = qEnvironmentVariableIntValue("KESK_STANDIN_ASK_TOKENS");
  if (tokens > 0) {
    QStringList many;
    many.reserve(tokens);
    for (qsizetype i = 0; i < tokens; ++i) many << words[i % words.size()];
    words = many;
  }
  const QString answer = words.join(' ');
  AskEvent("RESET", QJsonObject{{"model", model}});
  AskEvent("THINK", QString("reading the question"));
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (!Verbs::Pause(tokenMs)) {
      Verbs::Say("stopped");
      return 130;
    }
    AskEvent("TOKEN", i + 1 < words.size() ? words[i] + ' ' : words[i]);
  }
  if (behaviour == "nodone") return 0;
  if (behaviour == "broken") {
    Verbs::Say("the model went away mid-answer");
    return 1;
  }
  const qsizetype slash = model.indexOf('/');
  const QString provider = model.left(slash);
  const QString modelName = model.mid(slash + 1);
  const QJsonArray sources = QJsonArray::fromStringList(AskValuesAfter(operands, "--source"));
  QJsonArray attachments;
  for (const QString& path : AskValuesAfter(operands, "--attach"))
    attachments.append(QJsonObject{{"name", QFileInfo(path).fileName()}, {"kind", "file"}, {"pages", -1}});
  const QJsonArray route{QJsonObject{{"provider", provider},
                                     {"model", modelName},
                                     {"why", "the only route the stand-in has"},
                                     {"caught", 0},
                                     {"checked", false}}};
  const QString unchecked = "the stand-in engine checks no claims";
  const QString say = "the stand-in engine answered without a model";
  const QJsonObject cost{{"spends", false}, {"usd", 0}, {"calls", 1}};
  const QJsonObject done{{"answer", answer},   {"model", model},         {"route", route},
                         {"escalated", false}, {"sources", sources},     {"attachments", attachments},
                         {"unchecked", unchecked}, {"cost", cost},       {"say", say}};
  AskEvent("DONE", done);
  if (dir.isEmpty()) return 0;
  // The engine keeps what a question carried, so that the project's kept sources list it.
  for (const QString& path : AskValuesAfter(operands, "--attach")) {
    QString unkept;
    KeepSource(dir, path, unkept);
  }
  const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  const QJsonObject line{{"kind", "ask"},
                         {"at", at},
                         {"question", question},
                         {"answer", answer},
                         {"say", say},
                         {"pick", QJsonObject{{"provider", provider}, {"model", modelName}, {"cost", cost}}},
                         {"grounds", sources},
                         {"attachments", attachments},
                         {"unchecked", unchecked},
                         {"route", route},
                         {"escalated", false}};
  if (!AskAppendHistory(dir, line, why)) {
    Verbs::Say(why);
    return 1;
  }
  if (!conversation.isEmpty()) {
    QJsonArray names;
    for (const QJsonValue& attachment : attachments) names.append(attachment.toObject().value("name"));
    const QJsonArray turns{QJsonObject{{"role", "user"}, {"text", question}, {"attachments", names}, {"at", at}},
                           QJsonObject{{"role", "assistant"}, {"text", answer}, {"model", model}, {"at", at}}};
    if (!AskAppendConversation(dir, conversation, turns, why)) {
      Verbs::Say(why);
      return 1;
    }
  }
  return 0;
}

// plan lines: the goal verbs note each plan in the same ask history.
bool AppendAskLine(const QString& dir, const QJsonObject& line, QString& why) {
  return AskAppendHistory(dir, line, why);
}
