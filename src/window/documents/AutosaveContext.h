#pragma once

// What AutosaveFamily sees of the main window, and nothing more. DocumentsAnswers
// answers it from the window; a test of the family may answer it with a small fake.

#include <QString>

class AssistPage;
class ProjectFamily;
class ProjectLifeFamily;
class QMainWindow;

class AutosaveContext {
 public:
  virtual ~AutosaveContext() = default;

  // The window the recovery box is shown over.
  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The working set, its unsaved mark and the item shown, which the autosave copies.
  virtual ProjectFamily& project() = 0;
  virtual QString ProjectRoot() const = 0;
  virtual void SetProjectRoot(const QString& folder) = 0;
  // The command line the project's file says it was written by.
  virtual QString ShellSays() const = 0;
  // The Assist page, whose work the autosave keeps; null when it was never made.
  virtual AssistPage* TheAssistPage() const = 0;
  virtual bool NobodyHere() const = 0;
  // Marks the window as having nobody at it, as an unattended probe does.
  virtual void NobodyIsHere() = 0;
  // The project's life: a recovery opens the autosave and saves it as the project.
  virtual ProjectLifeFamily& projectLife() = 0;
};
