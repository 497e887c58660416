// The part's first frame made ready while a large part is read. A software GL compiles
// a program's code for each state it is drawn in at the first draw in that state; with
// nothing of the part drawn yet, that fell on the part's first frame, after the read.
// Here each program that frame uses draws once in the same state with every pixel cut
// away by an empty scissor, while the GUI thread only waits for the read.

#include "viewport/ViewportWidget.h"

#include <algorithm>

void ViewportWidget::ReadyPartDrawing() {
  if (warmth.done) return;
  warmth.wanted = true;
  update();
}

void ViewportWidget::ReadyPartDrawingAside() {
  for (int frame = 0; frame < 2; ++frame) {
    ReadyPartDrawing();
    grabFramebuffer();
    if (!context() || PartDrawingReadyForNextFrame()) break;
  }
  // The first frame of a large part just read goes to the widget's own buffer on a
  // software GL: its programs are compiled for that buffer too, or that frame would.
  if (!context() || frameSamples <= 1 || !ScenesInHeap() || warmth.drewPlainFrame) return;
  plainWarmFrame = true;
  ReadyPartDrawing();
  grabFramebuffer();
  plainWarmFrame = false;
  plainFrameNow = false;
  warmth.drewPlainFrame = context() != nullptr;
}

bool ViewportWidget::PartDrawingReadyForNextFrame() {
  if (!context()) return false;
  makeCurrent();
  const bool multisampled = glIsEnabled(GL_MULTISAMPLE);
  doneCurrent();
  return multisampled ? warmth.drewMultisampled : warmth.drewSingleSampled;
}

void ViewportWidget::ReleaseWarmth() {
  warmth.corners.destroy();
  warmth.indices.destroy();
  warmth.array.destroy();
  warmth.wanted = false;
  warmth.done = false;
  warmth.drewMultisampled = false;
  warmth.drewSingleSampled = false;
  warmth.drewPlainFrame = false;
}

void ViewportWidget::WarmPartDrawing(const Mat4& view, const Mat4& projection, float ortho) {
  warmth.wanted = false;
  if (warmth.done || partVertexCount > 0) {
    warmth.done = true;
    return;
  }
  if (!warmth.array.isCreated() && !warmth.array.create()) return;
  warmth.array.bind();
  if (!warmth.corners.isCreated()) {
    // One small triangle, each corner a position and a normal as the part's corners are.
    const float corners[18] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
    const quint32 order[3] = {0, 1, 2};
    if (!warmth.corners.create() || !warmth.indices.create()) {
      warmth.array.release();
      return;
    }
    warmth.corners.bind();
    warmth.corners.allocate(corners, sizeof corners);
    warmth.indices.bind();
    warmth.indices.allocate(order, sizeof order);
  }
  warmth.corners.bind();
  warmth.indices.bind();

  (glIsEnabled(GL_MULTISAMPLE) ? warmth.drewMultisampled : warmth.drewSingleSampled) = true;
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);

  // The faces, as DrawParts draws them in the style shown.
  int mode = 0;
  GLenum polygon = GL_FILL;
  if (drawStyle == 0) {
    mode = 2;
    polygon = GL_POINT;
  } else if (drawStyle == 1) {
    mode = 2;
    polygon = GL_LINE;
  } else if (drawStyle == 2) {
    mode = 2;
  } else if (drawStyle == 3) {
    mode = 1;
  }
  const Mat3 identity;
  partProgram->bind();
  glUniformMatrix4fv(partProgram->uniformLocation("uView"), 1, GL_FALSE, view.m);
  glUniformMatrix4fv(partProgram->uniformLocation("uProjection"), 1, GL_FALSE, projection.m);
  SetLightingOn(*partProgram, ortho);
  partProgram->setUniformValue("uDepthNudge", 1.0f);
  partProgram->setUniformValue("uMode", mode);
  partProgram->setUniformValue("uOffset", 0.0f, 0.0f, 0.0f);
  glUniformMatrix3fv(partProgram->uniformLocation("uOrient"), 1, GL_TRUE, identity.m);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  glPolygonMode(GL_FRONT_AND_BACK, polygon);
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  partProgram->release();

  // The feature edges (positions only) and the turning edges (each end with its way out),
  // at the plain and at the selected width, as DrawEdgesOnGpu draws them.
  if (edgeProgram->isLinked()) {
    edgeProgram->bind();
    glUniformMatrix4fv(edgeProgram->uniformLocation("uView"), 1, GL_FALSE, view.m);
    glUniformMatrix4fv(edgeProgram->uniformLocation("uProjection"), 1, GL_FALSE, projection.m);
    edgeProgram->setUniformValue("uNearMm", camera.NearMm());
    edgeProgram->setUniformValue("uOrtho", ortho);
    edgeProgram->setUniformValue("uNudge", 1.0001f);
    edgeProgram->setUniformValue("uViewportPx", 1.0f, 1.0f);
    edgeProgram->setUniformValue("uOffset", 0.0f, 0.0f, 0.0f);
    glUniformMatrix3fv(edgeProgram->uniformLocation("uOrient"), 1, GL_TRUE, identity.m);
    const Vec3 ink = EdgeInk();
    edgeProgram->setUniformValue("uInk", ink.x, ink.y, ink.z);
    for (const float width : {edgeWidthPx, wideLineWidthPx}) {
      glLineWidth(width);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
      glDisableVertexAttribArray(1);
      edgeProgram->setUniformValue("uShiftPx", 0.0f);
      glDrawArrays(GL_LINES, 0, 2);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
      edgeProgram->setUniformValue("uShiftPx", 0.5f * width);
      glDrawArrays(GL_LINES, 0, 2);
    }
    glDisableVertexAttribArray(1);
    edgeProgram->release();
  }
  warmth.array.release();
  warmth.corners.release();

  // The selected part's outline box, drawn through the line sets' own road.
  const GridVertex line[2] = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}};
  DrawLineSetWith(line, 2, 2, false, view, projection, 1.0f);

  if (!scissored) glDisable(GL_SCISSOR_TEST);
  glScissor(box[0], box[1], box[2], box[3]);
  // Drawn while hidden (behind the start page), the same draws met other states than on
  // screen: the part's first frame compiled its programs' code again after the read. So
  // it counts only on screen.
  warmth.done = isVisible();
}
