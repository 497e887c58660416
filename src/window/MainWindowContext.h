#pragma once

// The window's answer to what its families ask of it: the window's own signals, one
// object that every family's Events() returns, and one answerer a room, each deriving
// from the contexts of that room's families only (window/<room>/<Room>Answers.h). A
// question several rooms ask is answered once, in WindowAnswers. Adding a question to a
// family's context touches its room's answerer alone.

#include "window/WindowEvents.h"

#include <memory>

class MainWindow;
class WindowAnswers;
class AssistantAnswers;
class ChromeAnswers;
class DocksAnswers;
class DocumentsAnswers;
class MenusAnswers;
class ModellingAnswers;
class PartAnswers;
class TaskMenusAnswers;
class WorkbenchesAnswers;

class MainWindowContext final : public WindowEvents {
 public:
  explicit MainWindowContext(MainWindow& window);
  ~MainWindowContext() override;
  MainWindowContext(const MainWindowContext&) = delete;
  MainWindowContext& operator=(const MainWindowContext&) = delete;

  std::unique_ptr<WindowAnswers> shared;
  std::unique_ptr<MenusAnswers> menus;
  std::unique_ptr<TaskMenusAnswers> taskmenus;
  std::unique_ptr<DocumentsAnswers> documents;
  std::unique_ptr<PartAnswers> part;
  std::unique_ptr<ModellingAnswers> modelling;
  std::unique_ptr<WorkbenchesAnswers> workbenches;
  std::unique_ptr<AssistantAnswers> assistant;
  std::unique_ptr<ChromeAnswers> chrome;
  std::unique_ptr<DocksAnswers> docks;
};
