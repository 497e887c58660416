#include "settings/MyServerPage.h"
#include "settings/MyServerPageKit.h"

#include <QLabel>
#include <QPushButton>

namespace {

const int kMyServerSetupMs = 3600 * 1000;
// The first line ("Setting up ...") and the latest lines of the engine's output.
const int kMyServerSetupKept = 40;

}  // namespace

bool MyServerPage::PressSetup(QString& reason) {
  // A greyed button's reason line says why; it is read back before anything changes.
  if (setupButton && !setupButton->isEnabled()) {
    reason = setupReason->text();
    return false;
  }
  const QString where = Address();
  QString why;
  if (!Engine::ValueOperand(where, why)) {
    setupLines = QStringList{QStringLiteral("Not set up: ") + why};
    Note();
    reason = why;
    return false;
  }
  settingUp = true;
  setupLines = QStringList{QStringLiteral("Setting up %1...").arg(where)};
  Note();
  setupRun = Engine::RunStreamingOut(
      this, {QStringLiteral("server"), QStringLiteral("setup"), where},
      [this](const QString& line) {
        const QString kept = line.trimmed();
        if (kept.isEmpty()) return;
        setupLines << kept;
        if (setupLines.size() > kMyServerSetupKept) setupLines.removeAt(1);
        Note();
      },
      [this](const EngineReply& reply) {
        settingUp = false;
        if (!reply.ran || reply.exitCode != 0)
          setupLines << QStringLiteral("Not set up: ") + MyServerPageKit::LastLine(reply.sentence());
        refillWhenRead = true;
        Ask();
      },
      kMyServerSetupMs);
  return true;
}
