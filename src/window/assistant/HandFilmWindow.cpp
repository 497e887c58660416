/*
 * Gives the hand film a widget and two callbacks, which hold the window through a QPointer and
 * answer empty or null once it is destroyed.
 */
#include "window/assistant/HandFilmWindow.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ReadoutsFamily.h"

HandFilmWindow HandFilmWindowOf(MainWindow* window) {
  const QPointer<MainWindow> held(window);
  HandFilmWindow seen;
  seen.widget = window;
  seen.asDrawn = [held] { return held ? held->readouts().AsDrawn() : QImage(); };
  seen.viewport = [held]() -> ViewportWidget* { return held ? held->viewport.data() : nullptr; };
  return seen;
}
