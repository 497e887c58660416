#pragma once

#include "geometry/Mesh.h"

// The study field shown over the first part. The viewport derives from it; what is
// drawn from it lives with the field display.
class ViewportFieldState {
 public:
  virtual ~ViewportFieldState();

 protected:
  bool FieldDrawn() const { return fieldShown; }
  // A displacement result is shown, so the deformed mesh stands in for the first part.
  bool FieldDeformed() const { return fieldShown && fieldDeformed; }

  bool fieldShown = false;
  bool fieldDeformed = false;
  bool fieldGhostShown = false;  // the undeformed outline is drawn under a deformed field
  bool fieldUploadNeeded = false;
  Mesh fieldMesh;  // the mesh drawn, deformed when the field is
  MeshEdges fieldEdges;
};
