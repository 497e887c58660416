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

//
// The first frame of a part just read meets a heap that holds none of those scenes, and
// took the pages for them from the system one fault at a time while the window waited:
// some tens of milliseconds for a million triangles. A binary STL says its triangles in
// its head, so the heap they will fill is taken while the file is still read, when the
// window has nothing else to do, and held until that frame is on screen
// (common/LargeBlocks.h).

#include "viewport/ViewportWidget.h"

#include "common/AfterFirstPaint.h"
#include "common/LargeBlocks.h"
#include "geometry/Mesh.h"

#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>

#include <utility>

namespace {

// The longest the start's later steps wait for a part's first frame.
constexpr int kMostStartStepsHeldMs = 10000;

// More than the scenes a frame of the driver's is spread over, twice over: after four, one
// open in three of a million-triangle part still found a scene of some 20 MB held, as
// measured from outside.
constexpr int kEmptyFrames = 8;

// The driver takes for each frame the first of its scenes not at work, and lets go of
// what a scene held only as it takes it again. Handed over one after another to an idle
// driver, the empty frames each took the first scene again as often as not, and the
// other scenes of the large frame stayed held, some or all as the moment decided: the
// window held some 20 bytes a triangle more after one open of a million-triangle part
// than after the next. The first empty frame is cleared on a buffer wide enough to keep
// the driver at it while the small ones are handed over, so that each of those takes
// the next scene; once all are drawn one more takes the first, and the wide buffer goes.
constexpr int kWideEmptyFrameSide = 1024;

// What the driver's frame of a large part takes from the heap a triangle, the scenes it
// bins into while earlier ones are filled, with room to spare: held at half this, the
// frame met more faults again.
constexpr std::size_t kFrameHeapBytesPerTriangle = 128;

}  // namespace

bool ViewportWidget::ScenesInHeap() const {
  return renderer.contains(QLatin1String("llvmpipe")) || renderer.contains(QLatin1String("softpipe"));
}

void ViewportWidget::HoldHeapWhileReading(const QString& path) {
  // Only a software renderer bins each frame's triangles in the heap; a view that cannot
  // draw, or is not on screen, draws no frame to let the heap go.
  if (!ScenesInHeap() || !verdict.canDraw || !isVisible() || heldHeap != HeldHeap::None || HeapHeld()) return;
  // The facets of a binary STL fit 32 bits, so their heap fits a size.
  const std::uint64_t triangles = BinaryStlFacets(QFile::encodeName(path).toStdString());
  if (triangles == 0) return;
  HoldHeapFor(std::size_t(triangles) * kFrameHeapBytesPerTriangle);
  heldHeap = HeldHeap::WhileRead;
}

void ViewportWidget::HoldStartStepsUntilDrawn() {
  // A view not on screen draws no frame to let them go.
  if (!isVisible() || startStepsHeld) return;
  startStepsHeld = true;
  HoldAfterFirstPaint(this, true);
  // However the frame fails to come (the window hidden meanwhile), they go on in time.
  QTimer::singleShot(kMostStartStepsHeldMs, this, [this] { LetStartStepsGo(); });
}

void ViewportWidget::LetStartStepsGo() {
  if (!startStepsHeld) return;
  startStepsHeld = false;
  HoldAfterFirstPaint(this, false);
}

void ViewportWidget::KeepHeapUntilDrawn(bool drawn) {
  if (!drawn) LetStartStepsGo();
  if (heldHeap != HeldHeap::WhileRead) return;
  if (drawn)
    heldHeap = HeldHeap::UntilDrawn;
  else
    LetHeapGo();
}

void ViewportWidget::LetHeapGo() {
  if (heldHeap == HeldHeap::None) return;
  heldHeap = HeldHeap::None;
  LetHeldHeapGo();
}

void ViewportWidget::GiveBackHeapSoon() {
  if (!ScenesInHeap()) return;
  // The heap such a frame filled and freed is kept for the next frame while the part is
  // turned; once the view rests it is given back. Measured from outside, the window
  // held some 40 bytes a triangle of a million-triangle part more than it uses.
  if (!heapGiveBack) {
    heapGiveBack = new QTimer(this);
    heapGiveBack->setSingleShot(true);
    connect(heapGiveBack, &QTimer::timeout, this, [] { GiveBackFreeHeap(); });
  }
  heapGiveBack->start(heapGiveBackMs);
}

void ViewportWidget::LetHeapGoDrawnWhileReading() {
  if (!std::exchange(heapDrawnWhileReading, false) || heldHeap != HeldHeap::UntilDrawn) return;
  LetHeapGo();
  GiveBackHeapSoon();
}

void ViewportWidget::ReleaseDriverScenes() {
  // A plain frame (single-sampled, see plainPartFrameWanted) is followed at once by the
  // anti-aliased one, which the heap and the start's steps wait for too.
  if (plainFrameNow) {
    update();
    return;
  }
  // The frame just shown uploaded and drew the part the heap was held for. Shown while
  // the read's wait still ran (the faces drawn before the edges were handed over), the
  // heap goes once that wait has ended, as the open's own frames go on meanwhile.
  const bool drawn = heldHeap == HeldHeap::UntilDrawn && partsUploadedSinceRead;
  if (drawn && readingAside) heapDrawnWhileReading = true;
  const bool letGo = drawn && !readingAside;
  if (letGo) LetHeapGo();
  if (partsUploadedSinceRead) LetStartStepsGo();
  if (letGo || releaseScenesAfterSwap) GiveBackHeapSoon();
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
  GLuint wideColour = 0, wideFramebuffer = 0;
  f->glGenRenderbuffers(1, &wideColour);
  f->glBindRenderbuffer(GL_RENDERBUFFER, wideColour);
  f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWideEmptyFrameSide, kWideEmptyFrameSide);
  f->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  f->glGenFramebuffers(1, &wideFramebuffer);
  f->glBindFramebuffer(GL_FRAMEBUFFER, wideFramebuffer);
  f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, wideColour);
  const bool wide = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (wide) {
    f->glClear(GL_COLOR_BUFFER_BIT);
    f->glFlush();
  }
  f->glBindFramebuffer(GL_FRAMEBUFFER, emptyFramebuffer);
  if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    for (int k = 0; k < kEmptyFrames; ++k) {
      f->glClear(GL_COLOR_BUFFER_BIT);
      f->glFlush();
    }
    if (wide) {
      // The scene the wide frame took holds the wide buffer until it is taken again.
      f->glFinish();
      f->glClear(GL_COLOR_BUFFER_BIT);
      f->glFlush();
    }
  }
  f->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
  f->glDeleteFramebuffers(1, &wideFramebuffer);
  f->glDeleteRenderbuffers(1, &wideColour);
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
