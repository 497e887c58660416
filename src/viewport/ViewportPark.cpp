// A document's viewport content parked while another document is shown, restored when
// it comes back, and copied for a second viewport.

#include "viewport/ViewportWidget.h"

#include <utility>

std::shared_ptr<ViewportHeld> ViewportWidget::ParkDocument() {
  // The working column of an animation is never parked.
  StopFieldAnimation();
  auto held = std::make_shared<ViewportHeld>();
  held->camera = camera;
  held->parts = std::move(parts);
  parts.clear();
  held->selectedPart = selectedPart;
  held->drawnSummary = drawnSummary;
  held->faceRuns = faceRuns;
  held->litFace = litFace;
  held->litFaceAlso = litFaceAlso;
  // The faces picked with the lit one come back with it, so the document says the
  // same several faces it was left with, never the lit one alone.
  held->pickedFaces = pickedFaces;
  held->partEdges = partEdges;
  held->litEdge = litEdge;
  held->litEdgesAlso = litEdgesAlso;
  held->field = std::move(FieldState());
  held->poses = poses;
  held->poseFrame = poseFrame;
  held->poseBodies = std::move(poseBodies);
  held->poseDrawnAt = std::move(poseDrawnAt);
  held->poseDrawnQuat = std::move(poseDrawnQuat);
  held->framedOnce = framedOnce;
  poseFrame = -1;
  poses = PosesRecord();
  poseBodies.clear();
  poseDrawnAt.clear();
  poseDrawnQuat.clear();
  // The kernel edges stay with the viewport although clearing the parts forgets them.
  const QList<PartSubshape> keptEdges = partEdges;
  ClearParts();
  partEdges = keptEdges;
  HideField();
  framedOnce = false;
  // What is drawn over the part and the scan go with their document.
  held->toolpath = std::exchange(toolpathPieces, {});
  held->toolRadius = toolRadius;
  held->toolMove = std::exchange(toolMove, -1);
  held->toolAt = toolAt;
  held->toolpathMark = std::exchange(toolpathMark, {});
  held->scanCurrent = scanCurrent;
  held->controlNet = std::exchange(controlNet, false);
  held->scanLook = std::exchange(scanLook, ScanLook::Plain);
  held->scan = std::move(scanDoc);
  CloseScan();
  held->finishedSketch = std::exchange(finishedSketch, SketchDoc());
  held->finishedSketchShown = std::exchange(finishedSketchShown, false);
  return held;
}

void ViewportWidget::RestoreDocument(const std::shared_ptr<ViewportHeld>& held) {
  if (!held) return;
  ClearParts();
  HideField();
  camera = held->camera;
  const int before = selectedPart;
  parts = std::move(held->parts);
  held->parts.clear();
  selectedPart = held->selectedPart >= 0 && size_t(held->selectedPart) < parts.size() ? held->selectedPart : -1;
  drawnSummary = held->drawnSummary;
  faceRuns = held->faceRuns;
  litFace = held->litFace;
  litFaceAlso = held->litFaceAlso;
  pickedFaces = litFace >= 1 ? held->pickedFaces : QList<int>{};
  FieldState() = std::move(held->field);
  held->field = ViewportFieldState();
  poses = held->poses;
  poseFrame = held->poseFrame;
  poseBodies = std::move(held->poseBodies);
  poseDrawnAt = std::move(held->poseDrawnAt);
  poseDrawnQuat = std::move(held->poseDrawnQuat);
  held->poseBodies.clear();
  held->poseDrawnAt.clear();
  held->poseDrawnQuat.clear();
  framedOnce = held->framedOnce;
  if (!held->partEdges.isEmpty()) SetPartEdges(held->partEdges);
  litEdge = held->litEdge;
  litEdgesAlso = held->litEdgesAlso;
  partsUploadNeeded = true;
  fieldVertexCount = 0;
  if (column >= 0) fieldUploadNeeded = true;
  toolpathPieces = std::move(held->toolpath);
  held->toolpath.clear();
  toolRadius = held->toolRadius;
  toolMove = held->toolMove;
  toolAt = held->toolAt;
  toolpathMark = std::exchange(held->toolpathMark, {});
  CloseScan();
  scanDoc = std::move(held->scan);
  controlNet = held->controlNet;
  scanLook = held->scanLook;
  scanCurrent = scanDoc && held->scanCurrent < scanDoc->surfaces.size() ? held->scanCurrent : -1;
  finishedSketch = std::exchange(held->finishedSketch, SketchDoc());
  finishedSketchShown = std::exchange(held->finishedSketchShown, false);
  ScanChanged();
  AnnounceSelection(before, QString());
  SayAgainUnderPointer();
  update();
}

std::shared_ptr<ViewportHeld> ViewportWidget::CopyDocument() const {
  auto held = std::make_shared<ViewportHeld>();
  held->camera = camera;
  held->parts = parts;
  held->selectedPart = selectedPart;
  held->drawnSummary = drawnSummary;
  held->faceRuns = faceRuns;
  held->litFace = litFace;
  held->litFaceAlso = litFaceAlso;
  held->partEdges = partEdges;
  held->litEdge = litEdge;
  held->litEdgesAlso = litEdgesAlso;
  held->field = FieldState();
  held->poses = poses;
  held->poseFrame = poseFrame;
  held->poseBodies = poseBodies;
  held->poseDrawnAt = poseDrawnAt;
  held->poseDrawnQuat = poseDrawnQuat;
  held->framedOnce = framedOnce;
  return held;
}
