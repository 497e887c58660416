#pragma once

// What the AI menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

#include <functional>

class AssistPage;
class ModelHand;
class PlanFamily;
class SlmHubFamily;
class SlmState;
class MenuBook;
class QMainWindow;
class QWidget;
class Workspaces;

class AiMenuContext {
 public:
  virtual ~AiMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual QString ProjectRoot() const = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  // The answer a test puts in place of the text question; empty when a person answers.
  virtual std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const = 0;
  virtual QString CurrentWorkspace() const = 0;
  // The Assist page (null until made), made when it is not, and its widget in the
  // centre stack (null before it is added).
  virtual AssistPage* TheAssistPage() const = 0;
  virtual void EnsureAssistPage() = 0;
  virtual QWidget* AssistPageHolder() const = 0;
  virtual ModelHand* Hand() const = 0;
  virtual SlmState* Slm() const = 0;
  virtual PlanFamily& plans() = 0;
  virtual SlmHubFamily& slmHub() = 0;
};
