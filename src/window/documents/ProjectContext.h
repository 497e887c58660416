#pragma once

// What ProjectFamily sees of the main window, and nothing more. DocumentsAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

class EngineSession;
class History;
class MacrosFamily;
struct PartOnSession;
class QLabel;
class QMainWindow;

class ProjectContext {
 public:
  virtual ~ProjectContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual History* TheHistory() const = 0;
  // The Kesk command line's path; empty when it is not beside the window.
  virtual QString EnginePath() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString ProjectRoot() const = 0;
  virtual bool ExportBusy() const = 0;
  // The macros' family, which follows the project's folder.
  virtual MacrosFamily& macros() = 0;
  // The window's chrome brought up to the project's state: its title, the folder
  // display names are told against, the Home page's recent list, the modified mark and
  // the plan page's project.
  virtual void NoteProjectChrome() = 0;
  // The hidden project label on the status bar; null until built.
  virtual QLabel* ProjectLabel() const = 0;
  // The assistant's subject worked out again from the model tree's current row.
  virtual void RefreshSubject() = 0;
  // The assistant told which of the project's items it watches.
  virtual void NoteWatched() = 0;
  // The person's steps in force now are the ones the project file holds.
  virtual void NoteStepsSaved() = 0;
};
