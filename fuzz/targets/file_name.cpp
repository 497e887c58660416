// The one file-name rule on any name a person, a record or the model's hand may type:
// a name it lets pass always lies inside its folder, and a refusal always says why.

#include "FuzzTarget.h"
#include "common/FileNames.h"

#include <QFileInfo>
#include <QString>

KESK_FUZZ_TARGET(file_name) {
  const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString folder = QStringLiteral("/kesk-fuzz/folder");
  QString why;
  const bool safe = FileNameIsSafe(name, why);
  KESK_FUZZ_EXPECT(safe == why.isEmpty());
  QString path, joinedWhy;
  const bool joined = FileInFolder(folder, name, path, joinedWhy);
  if (safe) {
    KESK_FUZZ_EXPECT(joined);
    KESK_FUZZ_EXPECT(QFileInfo(path).absolutePath() == folder);
  } else {
    KESK_FUZZ_EXPECT(!joined && joinedWhy == why);
  }
}
