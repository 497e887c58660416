#pragma once

#include "common/FieldRecord.h"
#include "geometry/Mesh.h"

// The study field shown over the first part: the record, the column drawn, the rest
// and drawn meshes and the deformation chosen. The viewport derives from it, and a
// parked document holds a whole copy, so everything that travels with a document's
// field lives here and nothing else does.
class ViewportFieldState {
 public:
  ViewportFieldState();
  ViewportFieldState(const ViewportFieldState&) = default;
  ViewportFieldState(ViewportFieldState&&) noexcept = default;
  ViewportFieldState& operator=(const ViewportFieldState&) = default;
  ViewportFieldState& operator=(ViewportFieldState&&) noexcept = default;
  virtual ~ViewportFieldState();

  FieldRecord record;
  int column = -1;
  QString peakName;
  double peakValue = 0;
  Mesh drawn;
  QList<int> drawnNodes;
  Mesh rest;
  int components[3] = {-1, -1, -1};
  int scaleChoice = 3;  // 0 actual, 1 x10, 2 x100, 3 auto
  double scale = 1;
  MeshEdges drawnEdges;

  // The field state as a whole, for parking and copying a document.
  ViewportFieldState& FieldState() { return *this; }
  const ViewportFieldState& FieldState() const { return *this; }

 protected:
  bool FieldDrawn() const { return column >= 0 && column < record.columns.size(); }
  // A displacement result is shown, so the deformed mesh stands in for the first part.
  bool FieldDeformed() const { return FieldDrawn() && components[0] >= 0; }
};
