// A release list and a download reply, whatever the bytes: the first byte chooses the
// exit code by its low bit (the seeds begin "0" or "1"), the rest is the engine's standard output. Every
// version read gets its six cells, a checksum tooltip only beside a file, a size only
// with a file; an unread list says why; what a download said is always a text.

#include "FuzzTarget.h"
#include "engine/VersionsReply.h"

#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(versions_reply) {
  if (size == 0) return;
  const int exitCode = data[0] & 1;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = exitCode;
  reply.out = QString::fromUtf8(bytes);
  // The engine link parses only a child that exited 0; so does this.
  if (exitCode == 0) reply.json = QJsonDocument::fromJson(bytes);

  const VersionsList list = VersionsReply::FromReply(reply);
  if (!list.read) {
    KESK_FUZZ_EXPECT(list.rows.isEmpty());
    KESK_FUZZ_EXPECT(list.status.startsWith(QLatin1String("Not read: ")) && list.status.size() > 10);
  } else {
    KESK_FUZZ_EXPECT(exitCode == 0 && reply.json.isObject());
    KESK_FUZZ_EXPECT(list.status == QLatin1String(list.rows.isEmpty() ? "No versions listed yet"
                                                                      : "Any version, older or newer"));
    for (const VersionRow& row : list.rows) {
      KESK_FUZZ_EXPECT(row.versionText == row.name || row.versionText == row.name + QLatin1String("  (current)"));
      if (row.hasFile) {
        KESK_FUZZ_EXPECT(row.fileTip.startsWith(QLatin1String("Checksum ")));
        KESK_FUZZ_EXPECT(row.sizeText == QLatin1String("size not listed") || row.sizeText.endsWith(QLatin1String(" KB")) ||
                         row.sizeText.endsWith(QLatin1String(" MB")));
      } else {
        KESK_FUZZ_EXPECT(row.fileTip.isEmpty() && row.sizeText.isEmpty());
        KESK_FUZZ_EXPECT(row.fileText == QLatin1String("no file for this machine"));
      }
    }
  }
  const QString said = GetSaid(reply);
  // The reader parses the text as it was taken in, invalid UTF-8 replaced.
  const QJsonDocument printed = QJsonDocument::fromJson(reply.out.toUtf8());
  if (!printed.isObject())
    KESK_FUZZ_EXPECT(said == reply.sentence() && !said.isEmpty());
  else if (printed.object().value(QLatin1String("ok")).toBool())
    KESK_FUZZ_EXPECT(said.contains(QLatin1String(" matching the signed release list.\nNothing was installed. ")));
}
