// The copy of the sky and the ground kept for a still view.

#include "viewport/ViewportWidget.h"

// Turning this on copies nothing yet; turning it off frees the buffers at once.
void ViewportWidget::KeepStillBackdrop(bool on) {
  keepBackdrop = on;
  if (!on) ReleaseBackdrop();
}

// Puts the kept picture into deepFramebuffer if it was made for an equal key. On false nothing has
// been drawn or bound, and the caller has to draw the backdrop itself.
bool ViewportWidget::BackdropFromCopy(const BackdropKey& key) {
  if (!backdropHeld || !(key == backdropKey)) return false;
  // A copy between buffers of one size, format and sample count is exact, sample by sample.
  const int w = key.view.width();
  const int h = key.view.height();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backdropFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, deepFramebuffer);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  // The blit needed separate read and draw bindings; this sets both back to the frame's buffer for
  // the drawing that follows.
  glBindFramebuffer(GL_FRAMEBUFFER, deepFramebuffer);
  return true;
}

// Copies whatever deepFramebuffer holds at the call, so it belongs after the backdrop is drawn and
// before anything is drawn over it.
void ViewportWidget::CopyBackdrop(const BackdropKey& key) {
  const Attachment& target = key.target;
  // The buffers depend on the target alone: a new view of the same target refills them without
  // making them again.
  if (!backdropHeld || !(target == backdropKey.target)) {
    ReleaseBackdrop();
    // The copy's colour takes the frame's own format: a copy between formats is refused
    // for buffers of many samples, and would round elsewhere.
    GLint format = GL_RGBA8;
    if (target.texture) {
      // The texture bound before the query is put back afterwards, so the caller's binding
      // survives.
      GLint bound = 0;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      glBindTexture(GL_TEXTURE_2D, target.name);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
      glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    } else {
      glBindRenderbuffer(GL_RENDERBUFFER, target.name);
      glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    }
    const auto store = [&](GLuint buffer, GLenum internal) {
      glBindRenderbuffer(GL_RENDERBUFFER, buffer);
      if (target.samples >= 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, target.samples, internal, target.width, target.height);
      else
        glRenderbufferStorage(GL_RENDERBUFFER, internal, target.width, target.height);
    };
    glGenRenderbuffers(1, &backdropColour);
    store(backdropColour, GLenum(format));
    glGenRenderbuffers(1, &backdropDepth);
    // A depth blit needs the same format at both ends, so this has to match the depth format of
    // deepFramebuffer.
    store(backdropDepth, GL_DEPTH_COMPONENT32F);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &backdropFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, backdropFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backdropColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, backdropDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, deepFramebuffer);
    // Without a complete framebuffer no copy is kept: backdropHeld stays false, BackdropFromCopy
    // answers false and the next call here tries again.
    if (!complete) {
      ReleaseBackdrop();
      return;
    }
  }
  const int w = key.view.width();
  const int h = key.view.height();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, deepFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backdropFramebuffer);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, deepFramebuffer);
  backdropKey = key;
  backdropHeld = true;
}

void ViewportWidget::ReleaseBackdrop() {
  // Cleared before the early returns, so the copy is out of use even when there is no context to
  // delete its buffers in.
  backdropHeld = false;
  if (backdropFramebuffer == 0 && backdropColour == 0 && backdropDepth == 0) return;
  if (!context()) return;
  // When called in the middle of a paint the context is already current and must remain so; it is
  // let go only if it was taken here.
  const bool current = QOpenGLContext::currentContext() == context();
  if (!current) makeCurrent();
  if (backdropFramebuffer != 0) glDeleteFramebuffers(1, &backdropFramebuffer);
  if (backdropColour != 0) glDeleteRenderbuffers(1, &backdropColour);
  if (backdropDepth != 0) glDeleteRenderbuffers(1, &backdropDepth);
  backdropFramebuffer = 0;
  backdropColour = 0;
  backdropDepth = 0;
  if (!current) doneCurrent();
}
