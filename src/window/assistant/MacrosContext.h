#pragma once

// What MacrosFamily sees of the main window, and nothing more. AssistantAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

struct CentrePage;
class CentreStack;
class MacroRecorder;
class ModelHand;
class QMainWindow;

class MacrosContext {
 public:
  virtual ~MacrosContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual CentreStack* Centre() const = 0;
  virtual ModelHand* Hand() const = 0;
  virtual QString ProjectRoot() const = 0;
  // The window's one macro recorder; null before it is made.
  virtual MacroRecorder* Recorder() const = 0;
  // Whether no engine run, part or sketch session or parked document waits on the engine.
  virtual bool EngineIdle() const = 0;
  virtual void ShowPage(CentrePage& page, bool show, bool leaveHub) = 0;
  virtual bool PageShowing(const CentrePage& page) const = 0;
  // Works the subject out again and has the tool row and the workspace follow it.
  virtual void NoteSubjectNow() = 0;
  // Opens the file in the spec editor, saying why in the history; false with reason.
  virtual bool EditSpecFile(const QString& path, const QString& why, QString& reason) = 0;
};
