// What the driver binned for a frame of a large part, let go once the frame is on screen.
//
// A software renderer (Mesa's llvmpipe, where a machine has no graphics card) sorts a
// frame's triangles into scenes of its own, tens of megabytes each for a part of a
// million triangles, and frees a scene only when it begins another in its place. After a
// frame of a large part nothing may be drawn for a while, and the part's scenes then
// stayed held, some or all of them as the frames that happened to follow decided: the
// window's memory after an open differed by as much from one open to the next. A few
// empty frames on a buffer of one pixel take each scene's place at once (its memory is
// kept in the heap for the next frame, see common/LargeBlocks.h); a driver that keeps
// no such scenes only clears a pixel.

#include "viewport/ViewportWidget.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

// More than the scenes a frame of the driver's is spread over.
constexpr int kEmptyFrames = 4;

}  // namespace

void ViewportWidget::ReleaseDriverScenes() {
  if (!releaseScenesAfterSwap || !context() || !isValid()) return;
  releaseScenesAfterSwap = false;
  makeCurrent();
  // Through the functions every context has, as the frame check does.
  QOpenGLFunctions* f = context()->functions();
  if (emptyFramebuffer == 0) {
    f->glGenRenderbuffers(1, &emptyFrameColour);
    f->glBindRenderbuffer(GL_RENDERBUFFER, emptyFrameColour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    f->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    f->glGenFramebuffers(1, &emptyFramebuffer);
    f->glBindFramebuffer(GL_FRAMEBUFFER, emptyFramebuffer);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, emptyFrameColour);
  }
  f->glBindFramebuffer(GL_FRAMEBUFFER, emptyFramebuffer);
  if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    for (int k = 0; k < kEmptyFrames; ++k) {
      f->glClear(GL_COLOR_BUFFER_BIT);
      f->glFlush();
    }
  }
  f->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void ViewportWidget::ReleaseEmptyFrame() {
  if (emptyFramebuffer == 0 && emptyFrameColour == 0) return;
  QOpenGLFunctions* f = context() ? context()->functions() : nullptr;
  if (f) {
    if (emptyFramebuffer != 0) f->glDeleteFramebuffers(1, &emptyFramebuffer);
    if (emptyFrameColour != 0) f->glDeleteRenderbuffers(1, &emptyFrameColour);
  }
  emptyFramebuffer = 0;
  emptyFrameColour = 0;
}
