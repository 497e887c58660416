#pragma once

// Films the window while the model's hand works in it: numbered PNG frames of the
// whole window, each with the time it stays on screen, a play list in the form of
// ffmpeg's concat demuxer ("frames.txt") and the hand acts marked on the film's clock
// ("marks.json"). It makes no video itself. The PNGs are written by tasks on the global
// thread pool, so a frame costs the GUI thread only the drawing.

#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class ViewportWidget;
struct HandAct;
struct HandFilmSaves;

// What the film sees of the window it films: the window, whose coordinates the marks
// are in; its picture as drawn, viewport and overlays in; and the viewport that the
// camera moves turn (null when there is none).
struct HandFilmWindow {
  QPointer<QWidget> widget;
  std::function<QImage()> asDrawn;
  std::function<ViewportWidget*()> viewport;
};

class HandFilm {
 public:
  explicit HandFilm(HandFilmWindow window);
  ~HandFilm();

  bool Start(const QString& folder, QString& reason);
  void Frame(int ms);
  void Hold(int ms);
  void Orbit(double dx, double dy, int ms);
  void Zoom(double amount, int ms);
  void Mark(const HandAct& act);
  void Stop();

  HandFilmWindow window;
  QString folder;
  bool filming = false;
  qint64 clock = 0;
  int frameCount = 0;
  QStringList lines;
  QJsonArray marks;

 private:
  // The pictures still to be saved, shared with the pool's tasks that save them.
  std::shared_ptr<HandFilmSaves> saves;

  // One smooth camera move of ms, 30 frames to the second of film time; step gets the
  // eased fractions of the step before and of this one.
  template <typename Step>
  void Move(int ms, Step step);
};
