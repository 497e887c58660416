#pragma once

#include <QSurfaceFormat>
#include <QWidget>

// Shows a top-level window with its own surface asked without samples or depth: that
// surface only shows what the widgets drew, the viewport drawing into buffers of its own
// with the samples asked, and so it and the contexts that put it together cost the first
// paint far less. The viewport took its format when it was made, and what is made later
// asks the program's format again.
inline void ShowWithPlainSurface(QWidget& window) {
  const QSurfaceFormat programFormat = QSurfaceFormat::defaultFormat();
  QSurfaceFormat windowFormat = programFormat;
  windowFormat.setSamples(0);
  windowFormat.setDepthBufferSize(0);
  windowFormat.setStencilBufferSize(0);
  QSurfaceFormat::setDefaultFormat(windowFormat);
  window.show();
  QSurfaceFormat::setDefaultFormat(programFormat);
}
