#include "window/assistant/OffersFamily.h"

#include "assist/AiSetupWizard.h"
#include "common/Preferences.h"
#include "help/FirstRun.h"
#include "window/assistant/OffersContext.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>

OffersFamily::OffersFamily(OffersContext& window) : window(window) {}

OffersFamily::~OffersFamily() = default;

void OffersFamily::SayAiSetupApplied(const QStringList& lines) {
  const bool allOk = std::all_of(lines.begin(), lines.end(),
                                 [](const QString& line) { return line.endsWith(QStringLiteral(": ok")); });
  if (allOk) {
    window.SayEngine(QStringLiteral("AI setup saved"), false);
  } else {
    window.SayEngine(lines.join(QStringLiteral("; ")), true);
  }
}

namespace {

// One AI setup at a time for the whole program; the wizard clears it when it goes.
QPointer<AiSetupWizard>& OffersAiSetupAlive() {
  static QPointer<AiSetupWizard> alive;
  return alive;
}

}  // namespace

void OffersFamily::OfferAiSetupOnFirstRun() {
  if (Preferences::The()->AiSetupDone()) return;
  // Only a first run is offered the setup unasked: at a later start, nothing open, the
  // start page's AI Setup is the offer and the wizard waits to be asked for.
  if (!FirstRun::OpensHere()) return;
  // The first-run page is where a first run begins, and the offer is made over it: a
  // row on the page alone was read past, and no later start offers the setup by itself.
  // Nor over work: with a project or a document open (a project reopened at the second
  // start, say) the start page offers the setup and the wizard waits to be asked for.
  if (!window.ProjectRoot().isEmpty() || window.DocumentCount() > 0) return;
  // A dialog the person is answering is not interrupted: the offer looks again later.
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(aiOfferRetryMs, this, [this] { OfferAiSetupOnFirstRun(); });
    return;
  }
  OpenAiSetup();
}

AiSetupWizard* OffersFamily::OpenAiSetup() {
  QPointer<AiSetupWizard>& wizard = OffersAiSetupAlive();
  if (!wizard) {
    wizard = new AiSetupWizard(&window.Host(), window.ProjectRoot());
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    connect(wizard, &AiSetupWizard::Applied, this, &OffersFamily::SayAiSetupApplied);
    // Cancel stores none of the wizard's choices, but it answers the offer: a person
    // who said no is not asked again at every start. The setup stays in its menu.
    connect(wizard, &QDialog::rejected, this, [] { Preferences::The()->SetAiSetupDone(true); });
  }
  wizard->show();
  wizard->raise();
  wizard->activateWindow();
  return wizard;
}
