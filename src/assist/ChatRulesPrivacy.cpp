// The chat's privacy and autonomy words: the window's setting, the words on the chat's
// controls, and the words the engine's design verb takes.

#include "assist/ChatRules.h"

namespace ChatRules {
namespace {

struct AutonomyWords {
  const char* mode;   // the engine's word
  const char* label;  // the control's label
};

// In the order the engine's words are listed; the control lists them otherwise.
constexpr AutonomyWords kAutonomyWords[] = {{"solo", "Auto"}, {"together", "Every phase"}, {"checkin", "Key gates"}};

}  // namespace

bool Privacy::LocalOnly() const {
  if (mode == QLatin1String("local")) return true;
  if (mode == QLatin1String("any")) return false;
  return confidential;
}

QString Privacy::Said() const {
  if (mode == QLatin1String("local")) return QStringLiteral("Local only");
  if (mode == QLatin1String("any"))
    return confidential ? QStringLiteral("Confidential: any model") : QStringLiteral("Any model");
  return confidential ? QStringLiteral("Confidential: local only") : QStringLiteral("Cloud allowed");
}

QString DesignPrivacy(const Privacy& privacy) {
  if (privacy.LocalOnly()) return QStringLiteral("local");
  if (privacy.mode == QLatin1String("any")) return QStringLiteral("any");
  return QStringLiteral("cloud-ok");
}

QString AutonomyLabel(const QString& mode) {
  for (const AutonomyWords& words : kAutonomyWords) {
    if (mode == QLatin1String(words.mode)) return QString::fromLatin1(words.label);
  }
  return QString();
}

QString AutonomyMode(const QString& label) {
  for (const AutonomyWords& words : kAutonomyWords) {
    if (label == QLatin1String(words.label)) return QString::fromLatin1(words.mode);
  }
  return QString();
}

QStringList AutonomyLabels() {
  return {QStringLiteral("Auto"), QStringLiteral("Key gates"), QStringLiteral("Every phase")};
}

QString DesignAutonomy(const QString& mode) {
  if (mode == QLatin1String("solo")) return QStringLiteral("auto");
  if (mode == QLatin1String("together")) return QStringLiteral("every");
  return QStringLiteral("gates");
}

}  // namespace ChatRules
