// The project's ask history and a streamed ask's final answer, whatever the bytes: every
// readable line is counted once, what is not drawn is named once and sorted, and the
// head words of every exchange are one of the known forms.

#include "FuzzTarget.h"
#include "assistrecords/AskRecord.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

void AskFuzzCheck(const AskExchange& exchange) {
  KESK_FUZZ_EXPECT(std::is_sorted(exchange.notDrawn.begin(), exchange.notDrawn.end()));
  KESK_FUZZ_EXPECT(std::adjacent_find(exchange.notDrawn.begin(), exchange.notDrawn.end()) == exchange.notDrawn.end());
  for (const AskAttachment& attachment : exchange.attachments) KESK_FUZZ_EXPECT(attachment.pages >= -1);
  for (const AskClaim& claim : exchange.checked.details)
    KESK_FUZZ_EXPECT(claim.state == QLatin1String("supported") || claim.state == QLatin1String("contradicted") ||
                     claim.state == QLatin1String("no evidence") || claim.state == QLatin1String("not checked"));
  const QString head = exchange.HeadState();
  KESK_FUZZ_EXPECT(!head.isEmpty());
  KESK_FUZZ_EXPECT(exchange.model.isEmpty() == exchange.Who().isEmpty());
  for (const SlmHop& hop : exchange.route) KESK_FUZZ_EXPECT(!hop.State().isEmpty());
}

}  // namespace

KESK_FUZZ_TARGET(ask_record) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = QString::fromUtf8(bytes);
  int unreadable = -1;
  const QList<AskExchange> read = AskRecord::ReadAsks(text, unreadable);
  KESK_FUZZ_EXPECT(unreadable >= 0);
  qsizetype lines = 0;
  for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) ++lines;
  KESK_FUZZ_EXPECT(read.size() + unreadable == lines);
  for (const AskExchange& exchange : read) {
    KESK_FUZZ_EXPECT(exchange.kind == AskExchange::Kind::Ask || exchange.kind == AskExchange::Kind::Plan);
    AskFuzzCheck(exchange);
  }
  const AskExchange answered = AskRecord::FromAnswer(QStringLiteral("q"), QJsonDocument::fromJson(bytes).object());
  KESK_FUZZ_EXPECT(answered.routed && answered.question == QLatin1String("q"));
  AskFuzzCheck(answered);
}
