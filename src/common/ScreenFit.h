#pragma once

// Keeps every dialog, and every window that belongs to another, inside the screen it is
// shown on: one whose contents would make it wider or taller than the screen's free area,
// or that a window manager's title bar pushes past it, is held to that area and placed
// within it, so that its buttons stay where the person can press them.

#include <QObject>

class QWidget;

class ScreenFit : public QObject {
 public:
  explicit ScreenFit(QObject* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Holds one window to the free area of its screen, now and as it grows.
  static void Fit(QWidget* window);

  // Places a window over the centre of the window it belongs to, as a dialog is placed,
  // and within the screen; a window with no parent is left where it is.
  static void CentreOverParent(QWidget* window);

  // A dialog about to open: at most nine tenths of its screen's free area each way, so
  // that it never runs from edge to edge of a small screen, and placed over the centre of
  // the window it belongs to.
  static void OpenOverParent(QWidget* window);
};
