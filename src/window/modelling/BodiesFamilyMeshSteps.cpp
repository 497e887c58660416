// A solver mesh drawn in the viewport as a user step: undo hides it, redo shows the
// same mesh again from the step's own copy.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"

#include "common/FieldRecord.h"
#include "viewport/ViewportWidget.h"

#include <QPointer>

void BodiesFamily::NoteMeshStep(const FieldRecord& mesh) {
  if (!mesh.read) return;
  QPointer<BodiesFamily> self(this);
  window.PushUserStep(
      QStringLiteral("Mesh"), false,
      [self](QString&) {
        if (self && self->window.Viewport()) self->window.Viewport()->HideSolverMesh();
        return true;
      },
      [self, mesh](QString&) {
        if (self && self->window.Viewport()) self->window.Viewport()->ShowSolverMesh(mesh);
        return true;
      });
}
