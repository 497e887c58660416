// The floor of the workbench's first paint: a bare main window of the same size and
// style, timed the way the workbench times itself, from the start of main to the first
// paint, and closed at once.

#include "common/Style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStyleFactory>
#include <QSurfaceFormat>
#include <QTimer>

#include <cstdio>

namespace {

class BareWindow : public QMainWindow {
 public:
  explicit BareWindow(qint64 reference) : reference(reference) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QMainWindow::paintEvent(event);
    if (said) return;
    said = true;
    QElapsedTimer now;
    now.start();
    std::fprintf(stderr, "KESK_TIMING first-window-paint %lld ms\n",
                 static_cast<long long>(now.msecsSinceReference() - reference));
    std::fflush(stderr);
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }

 private:
  qint64 reference;
  bool said = false;
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer startClock;
  startClock.start();
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(4);
  QSurfaceFormat::setDefaultFormat(format);
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setStyleSheet(Style::Sheet());
  BareWindow window(startClock.msecsSinceReference());
  window.resize(1600, 1000);
  window.show();
  return app.exec();
}
