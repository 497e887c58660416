// The window's answer to its families, composed: its signals passed on, and the answerers.

#include "window/MainWindowContext.h"
#include "window/MainWindow.h"
#include "window/WindowAnswers.h"
#include "window/assistant/AssistantAnswers.h"
#include "window/chrome/ChromeAnswers.h"
#include "window/docks/DocksAnswers.h"
#include "window/documents/DocumentsAnswers.h"
#include "window/menus/MenusAnswers.h"
#include "window/modelling/ModellingAnswers.h"
#include "window/part/PartAnswers.h"
#include "window/taskmenus/TaskMenusAnswers.h"
#include "window/workbenches/WorkbenchesAnswers.h"

// Builds the shared answerer first and hands it by reference to the nine room answerers. Members
// are initialised in the order the class declares them, not the order of this list, so shared must
// stay declared first; it is then also destroyed last, after those given a reference to it.
// WindowAnswers receives this object while the other pointers are still null, so its constructor
// must not reach through them.
MainWindowContext::MainWindowContext(MainWindow& window)
    : shared(std::make_unique<WindowAnswers>(window, *this)),
      menus(std::make_unique<MenusAnswers>(window, *shared)),
      taskmenus(std::make_unique<TaskMenusAnswers>(window, *shared)),
      documents(std::make_unique<DocumentsAnswers>(window, *shared)),
      part(std::make_unique<PartAnswers>(window, *shared)),
      modelling(std::make_unique<ModellingAnswers>(window, *shared)),
      workbenches(std::make_unique<WorkbenchesAnswers>(window, *shared)),
      assistant(std::make_unique<AssistantAnswers>(window, *shared)),
      chrome(std::make_unique<ChromeAnswers>(window, *shared)),
      docks(std::make_unique<DocksAnswers>(window, *shared)) {
  // Each signal is relayed under the same name, and Qt drops the connection when either object is
  // destroyed. Anything the window emitted before this point is not replayed.
  connect(&window, &MainWindow::ParametersChanged, this, &WindowEvents::ParametersChanged);
  connect(&window, &MainWindow::ProjectLoaded, this, &WindowEvents::ProjectLoaded);
  connect(&window, &MainWindow::SubjectChanged, this, &WindowEvents::SubjectChanged);
}

// Made and dropped here, where every answerer is a whole type.
MainWindowContext::~MainWindowContext() = default;
