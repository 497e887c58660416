#pragma once

#include <QOpenGLBuffer>
#include <QOpenGLVertexArrayObject>

// What the view keeps to make its part's first frame ready before the part is there:
// a triangle and a line of its own to draw with, and whether this context drew them.
struct PartDrawingWarmth {
  QOpenGLVertexArrayObject array;
  QOpenGLBuffer corners{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer indices{QOpenGLBuffer::IndexBuffer};
  // Asked for the next frame: a large part is being read.
  bool wanted = false;
  // This context has drawn on screen in every state the part's first frame draws in.
  bool done = false;
  // The draws were made with multisampling on, and with it off: a context's first frame
  // starts with it on, and Qt's painter leaves it as its last hint had it.
  bool drewMultisampled = false;
  bool drewSingleSampled = false;
  // The frame was also drawn into the widget's own single-sampled buffer, where a
  // software GL draws the first frame of a large part just read.
  bool drewPlainFrame = false;
};
