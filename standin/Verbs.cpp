#include "Verbs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdio>
#include <vector>

namespace Verbs {
namespace {

struct Entry {
  QStringList words;
  Handler handler;
};

std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

}  // namespace

Registration::Registration(const QStringList& words, Handler handler) {
  Table().push_back({words, std::move(handler)});
}

Handler Find(const QStringList& args) {
  const Entry* best = nullptr;
  for (const Entry& entry : Table()) {
    if (entry.words.size() > args.size()) continue;
    bool match = true;
    for (int i = 0; i < entry.words.size() && match; ++i) match = entry.words[i] == args[i];
    if (match && (!best || entry.words.size() > best->words.size())) best = &entry;
  }
  return best ? best->handler : Handler();
}

bool WantsJson(const QStringList& args) { return !args.isEmpty() && args.last() == "--json"; }

void PrintJson(const QJsonValue& value) {
  QByteArray bytes;
  if (value.isObject())
    bytes = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
  else if (value.isArray())
    bytes = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
  else
    bytes = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Say(const QString& sentence) {
  const QByteArray bytes = sentence.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace Verbs
