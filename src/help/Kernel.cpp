#include "help/Kernel.h"

namespace Kernel {
namespace {

Said& Remembered() {
  static Said said;
  return said;
}

}  // namespace

void NoteAnswer(const QString& said, const QString& record, const QString& verb) {
  const QString trimmed = said.trimmed();
  if (trimmed.isEmpty()) return;
  Said& kept = Remembered();
  kept.engineSaid = trimmed;
  kept.fromRecord = record;
  kept.byVerb = verb.isEmpty() ? QStringLiteral("a cad verb") : verb;
}

Said LastSaid() { return Remembered(); }

}  // namespace Kernel
