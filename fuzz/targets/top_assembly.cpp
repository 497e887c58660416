// TopAssemblyRecordIn over a folder of assembly records cut from the input: the bytes
// up to each NUL byte are one record file, named by their order and, when the record
// starts with a letter, by that letter too, so that stems repeat and parts name them.

#include "FuzzTarget.h"
#include "records/RecordsOnDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

KESK_FUZZ_TARGET(top_assembly) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QTemporaryDir root;
  if (!root.isValid()) return;
  const QString folder = root.filePath(QStringLiteral("a"));
  QDir().mkpath(folder);
  const QList<QByteArray> records = bytes.split('\0');
  for (qsizetype i = 0; i < records.size() && i < 16; ++i) {
    const QByteArray& record = records.at(i);
    const QChar first = record.isEmpty() ? QChar(u'x') : QChar::fromLatin1(record.at(0));
    const QString stem = first.isLetter() ? QString(first) : QString::number(i);
    const QString name = i % 3 == 2 ? QStringLiteral("%1.%2.CADASM.json").arg(stem).arg(i)
                                    : QStringLiteral("%1.%2.cadasm.json").arg(stem).arg(i);
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(record);
  }
  const QString chosen = TopAssemblyRecordIn(folder);
  if (chosen.isEmpty()) return;
  // Only a record file of the folder itself is ever chosen.
  KESK_FUZZ_EXPECT(QFileInfo(chosen).absolutePath() == QFileInfo(folder).absoluteFilePath());
  KESK_FUZZ_EXPECT(chosen.endsWith(QStringLiteral(".cadasm.json"), Qt::CaseInsensitive));
  KESK_FUZZ_EXPECT(QFileInfo(chosen).isFile());
}
