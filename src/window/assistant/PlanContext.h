#pragma once

// What PlanFamily sees of the main window, and nothing more. AssistantAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

class AssistFamily;
class History;
class ModelHand;
class ProjectFamily;
class QJsonObject;
class QMainWindow;
class SpecEditor;
class ViewportWidget;

class PlanContext {
 public:
  virtual ~PlanContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual History* TheHistory() const = 0;
  virtual ModelHand* Hand() const = 0;
  virtual QString ProjectRoot() const = 0;
  // A document of its own for the file, in a tab brought forward; false with why.
  virtual bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) = 0;
  virtual void ShowStartPage(bool show) = 0;
  virtual void ShowSectionSheet(bool show) = 0;
  virtual void SetWorkspace(const QString& name) = 0;
  virtual class OffersFamily& offers() = 0;
  // The assistant side, whose Assist page the plans are joined to.
  virtual AssistFamily& assistSide() = 0;
  // The spec page's editor (null without one), and that page shown or left.
  virtual SpecEditor* TheSpecEditor() const = 0;
  virtual void ShowSpecEditor(bool show) = 0;
  // A part's build record shown in the panels, and the window told what is open (the
  // STEP file beside it, or why there is none).
  virtual void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  // The record openers of the Open menu, each for its kind of record file.
  virtual void OpenThermalRecordFile(const QString& path) = 0;
  virtual void OpenStudyRecordFile(const QString& path) = 0;
  virtual void OpenAssemblyRecordFile(const QString& path) = 0;
  virtual void OpenPhysicsRecordFile(const QString& path) = 0;
  // The project's family: its working set, saved marks and produced files.
  virtual ProjectFamily& project() = 0;
};
