// ParseImportFormats on any sentence of the engine.

#include "FuzzTarget.h"
#include "common/ImportRecord.h"

#include <QString>

KESK_FUZZ_TARGET(import_formats) {
  const QStringList formats =
      ParseImportFormats(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  // Each suffix becomes a file filter pattern "*<suffix>".
  for (const QString& suffix : formats) KESK_FUZZ_EXPECT(suffix.size() >= 2 && suffix.startsWith('.'));
  ImportFileFilter(formats);
}
