// The "privacy:" line of the engine's config.yaml, read from any text.

#include "FuzzTarget.h"
#include "engine/EngineInternal.h"

#include <QString>

KESK_FUZZ_TARGET(privacy_line) {
  const QString mode =
      Engine::Internal::PrivacyIn(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  KESK_FUZZ_EXPECT(!mode.isEmpty());
}
