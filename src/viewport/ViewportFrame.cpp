// The anti-aliased frame the view draws into, held at the largest size it has had.

#include "viewport/ViewportWidget.h"

#include <QOpenGLContext>
#include <QPainter>

#include <algorithm>

bool ViewportWidget::BindOwnFrame(int w, int h) {
  frameView = QSize(w, h);
  frameInUse = false;
  const GLuint own = defaultFramebufferObject();
  if (frameColour == 0 || w > deepSeen.width || h > deepSeen.height) {
    // Grown only: a view made smaller draws into a corner of the larger buffers.
    const int heldW = std::max(w, deepSeen.width);
    const int heldH = std::max(h, deepSeen.height);
    ReleaseOwnFrame();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int samples = std::clamp(frameSamples, 1, std::max(1, int(most)));
    const auto store = [&](GLuint& buffer, GLenum internal) {
      glGenRenderbuffers(1, &buffer);
      glBindRenderbuffer(GL_RENDERBUFFER, buffer);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, heldW, heldH);
    };
    store(frameColour, GL_RGBA8);
    store(deepDepthBuffer, GL_DEPTH_COMPONENT32F);
    // Qt's painter clips and fills its paths with the stencil alone, so its buffer holds a
    // byte a sample rather than four; a driver that takes no stencil without a depth
    // beside it gets the two together.
    store(frameStencil, GL_STENCIL_INDEX8);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (deepFramebuffer == 0) glGenFramebuffers(1, &deepFramebuffer);
    glGenFramebuffers(1, &paintFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, paintFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
      glDeleteRenderbuffers(1, &frameStencil);
      store(frameStencil, GL_DEPTH24_STENCIL8);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameStencil);
    }
    const bool paintComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, deepFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, deepDepthBuffer);
    deepComplete = paintComplete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    deepSeen = Attachment{frameColour, false, heldW, heldH, samples};
    deepMade = true;
  }
  if (!deepComplete) {
    glBindFramebuffer(GL_FRAMEBUFFER, own);
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, deepFramebuffer);
  frameInUse = true;
  return true;
}

void ViewportWidget::ReleaseOwnFrame() {
  paintDevice.reset();
  if (frameColour != 0) glDeleteRenderbuffers(1, &frameColour);
  if (frameStencil != 0) glDeleteRenderbuffers(1, &frameStencil);
  if (deepDepthBuffer != 0) glDeleteRenderbuffers(1, &deepDepthBuffer);
  if (paintFramebuffer != 0) glDeleteFramebuffers(1, &paintFramebuffer);
  frameColour = 0;
  frameStencil = 0;
  deepDepthBuffer = 0;
  paintFramebuffer = 0;
  deepSeen = Attachment();
  deepMade = false;
  deepComplete = false;
  frameInUse = false;
}

namespace {

// Qt's painter on a device of its own, which puts the frame's framebuffer back whenever
// the painter takes the context again.
class FramePaintDevice : public QOpenGLPaintDevice {
 public:
  FramePaintDevice(QOpenGLFunctions_3_3_Core* gl, const GLuint* framebuffer) : gl(gl), framebuffer(framebuffer) {}
  void ensureActiveTarget() override { gl->glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer); }

 private:
  QOpenGLFunctions_3_3_Core* gl;
  const GLuint* framebuffer;
};

}  // namespace

QPaintDevice* ViewportWidget::PaintTarget() {
  if (!frameInUse) {
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    return this;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, paintFramebuffer);
  if (!paintDevice)
    paintDevice = std::make_unique<FramePaintDevice>(static_cast<QOpenGLFunctions_3_3_Core*>(this), &paintFramebuffer);
  paintDevice->setSize(frameView);
  paintDevice->setDevicePixelRatio(devicePixelRatioF());
  return paintDevice.get();
}

void ViewportWidget::TakeWidgetLook(QPainter& painter) {
  // What a painter begun on the widget itself starts with.
  if (painter.device() == this) return;
  painter.setLayoutDirection(layoutDirection());
  painter.setPen(QPen(palette().brush(foregroundRole()), 1));
  painter.setBackground(palette().brush(backgroundRole()));
  painter.setFont(QFont(font(), painter.device()));
}

void ViewportWidget::ResolveOwnFrame() {
  const GLuint own = defaultFramebufferObject();
  if (frameInUse) {
    const int w = frameView.width();
    const int h = frameView.height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, paintFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, own);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, own);
}
