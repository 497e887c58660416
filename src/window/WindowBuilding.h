#pragma once

#include <QSet>

class QObject;

// Marks a window as being built for as long as it lives (held through the window's
// constructor): what the start notes may leave a lazy panel for later while it lasts,
// where any later ask makes the panel and answers in its words.
class WindowBuilding {
 public:
  explicit WindowBuilding(const QObject* window) : window(window) { Windows().insert(window); }
  ~WindowBuilding() { Windows().remove(window); }
  WindowBuilding(const WindowBuilding&) = delete;
  WindowBuilding& operator=(const WindowBuilding&) = delete;

  static bool Now(const QObject* window) { return Windows().contains(window); }

 private:
  static QSet<const QObject*>& Windows() {
    static QSet<const QObject*> building;
    return building;
  }
  const QObject* window;
};
