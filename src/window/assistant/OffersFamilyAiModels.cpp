// The AI models page, opened for the project in hand: its privacy choice then applies
// to that project.
#include "assist/AiModelsPage.h"
#include "settings/PreferencesWindow.h"
#include "window/assistant/OffersFamily.h"
#include "window/assistant/OffersContext.h"

#include <QMainWindow>

void OffersFamily::OpenAiModels() {
  AiModelsPage::SetProject(window.ProjectRoot());
  PreferencesWindow::OpenWindow(&window.Host(), QStringLiteral("ai models"));
}
