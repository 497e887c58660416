// RecordIn on any standard output of a run: the first byte picks whether the child ran
// and how it ended, the rest is its output.

#include "FuzzTarget.h"
#include "engine/Engine.h"
#include "engine/RunReplies.h"

#include <QByteArray>
#include <QJsonDocument>

KESK_FUZZ_TARGET(record_in) {
  if (size == 0) return;
  EngineReply reply;
  reply.ran = (data[0] & 1) != 0;
  reply.exitCode = (data[0] & 2) != 0 ? 1 : 0;
  reply.out = QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
  if (reply.ran && reply.exitCode == 0) reply.json = QJsonDocument::fromJson(reply.out.toUtf8());
  for (const QString& member : {QStringLiteral("measured"), QStringLiteral("parts")}) {
    const QJsonObject record = RecordIn(reply, member);
    KESK_FUZZ_EXPECT(record.isEmpty() || record.contains(member));
    KESK_FUZZ_EXPECT(reply.ran || record.isEmpty());
  }
}
