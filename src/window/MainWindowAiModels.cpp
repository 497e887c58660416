// The AI models page, opened for the project in hand: its privacy choice then applies
// to that project.
#include "assist/AiModelsPage.h"
#include "settings/PreferencesWindow.h"
#include "window/MainWindow.h"

void MainWindow::OpenAiModels() {
  AiModelsPage::SetProject(projectRoot);
  PreferencesWindow::OpenWindow(this, QStringLiteral("ai models"));
}
