#pragma once

// The offers made to a person at the window: the AI setup offered on the first run,
// the setup wizard (one for the whole program) and the AI models page.

#include <QObject>
#include <QStringList>

class AiSetupWizard;
class OffersContext;

class OffersFamily : public QObject {
  Q_OBJECT

 public:
  explicit OffersFamily(OffersContext& window);
  ~OffersFamily() override;

  void OfferAiSetupOnFirstRun();
  AiSetupWizard* OpenAiSetup();
  void OpenAiModels();
  // What the AI setup wizard's settings runs came to: saved, or the lines as a warning.
  void SayAiSetupApplied(const QStringList& lines);

  // How long the AI setup offer waits for a modal dialog to close before it looks again.
  int aiOfferRetryMs = 1000;

 private:
  OffersContext& window;
};
