// The refusals a project file keeps for the asks column, whatever the JSON: each kept
// refusal is refused or unreadable and names no model, and its five members saved
// again read back as the same refusal.

#include "FuzzTarget.h"
#include "assistrecords/AskRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(ask_refusals) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonArray saved = QJsonDocument::fromJson(bytes).array();
  const QList<AskExchange> read = AskRecord::ReadRefusals(saved);
  KESK_FUZZ_EXPECT(read.size() <= saved.size());
  for (const AskExchange& refused : read) {
    KESK_FUZZ_EXPECT(refused.kind == AskExchange::Kind::Refused || refused.kind == AskExchange::Kind::Unreadable);
    KESK_FUZZ_EXPECT(refused.provider.isEmpty() && refused.model.isEmpty() && refused.hash.isEmpty());
  }
  // What was saved reads back the same.
  QJsonArray back;
  for (const AskExchange& refused : read)
    back.append(QJsonObject{{"at", refused.at},
                            {"question", refused.question},
                            {"answer", refused.answer},
                            {"sentence", refused.refusal},
                            {"unreadable", refused.kind == AskExchange::Kind::Unreadable}});
  const QList<AskExchange> twice = AskRecord::ReadRefusals(back);
  KESK_FUZZ_EXPECT(twice.size() == read.size());
  for (qsizetype i = 0; i < twice.size(); ++i)
    KESK_FUZZ_EXPECT(twice.at(i).kind == read.at(i).kind && twice.at(i).question == read.at(i).question &&
                     twice.at(i).refusal == read.at(i).refusal && twice.at(i).at == read.at(i).at);
}
