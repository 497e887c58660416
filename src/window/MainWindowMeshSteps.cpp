// A solver mesh drawn in the viewport as a user step: undo hides it, redo shows the
// same mesh again from the step's own copy.

#include "window/MainWindow.h"
#include "window/StepsFamily.h"

#include "viewport/ViewportWidget.h"

#include <QPointer>

void MainWindow::NoteMeshStep(const FieldRecord& mesh) {
  if (!mesh.read) return;
  QPointer<MainWindow> window(this);
  steps().PushUserStep(
      QStringLiteral("Mesh"), false,
      [window](QString&) {
        if (window && window->viewport) window->viewport->HideSolverMesh();
        return true;
      },
      [window, mesh](QString&) {
        if (window && window->viewport) window->viewport->ShowSolverMesh(mesh);
        return true;
      });
}
