#include "media/HandFilm.h"

#include "common/KeptFile.h"
#include "common/ModelHand.h"
#include "viewport/ViewportWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

// The film's pictures waiting for their PNG, saved by tasks of the global pool, one
// for every six processors (at least one): a task saves pictures until none is left.
// Encoding on every thread of the pool would take the processors that the next
// picture's drawing (the viewport's software renderer among them) needs, so a frame
// would cost the GUI thread more than its picture.
struct HandFilmSaves {
  std::mutex lock;
  std::deque<std::pair<QImage, QString>> waiting;
  int savers = 0;
  int most = std::max(1, QThread::idealThreadCount() / 6);
};

namespace {

void HandFilmSaveAll(const std::shared_ptr<HandFilmSaves>& saves) {
  for (;;) {
    std::pair<QImage, QString> next;
    {
      const std::lock_guard<std::mutex> hold(saves->lock);
      if (saves->waiting.empty()) {
        --saves->savers;
        return;
      }
      next = std::move(saves->waiting.front());
      saves->waiting.pop_front();
    }
    // Whether the save worked is not looked at.
    next.first.save(next.second, "PNG", 85);
  }
}

// A point on the screen in the picture's pixels: to the nearest whole pixel, into the
// window's coordinates, then times the device pixel ratio.
QJsonArray HandFilmPair(const QWidget* window, const QPointF& onScreen, double ratio) {
  const QPoint local = window->mapFromGlobal(onScreen.toPoint());
  return QJsonArray{qlonglong(std::llround(local.x() * ratio)), qlonglong(std::llround(local.y() * ratio))};
}

void HandFilmPump(int ms, int slice) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, slice);
}

}  // namespace

HandFilm::HandFilm(HandFilmWindow seen) : window(std::move(seen)), saves(std::make_shared<HandFilmSaves>()) {}

// Pictures still waiting are saved by the tasks that hold the queue.
HandFilm::~HandFilm() = default;

bool HandFilm::Start(const QString& where, QString& reason) {
  if (filming) Stop();
  if (!QDir().mkpath(where)) {
    reason = QStringLiteral("could not make %1").arg(where);
    return false;
  }
  folder = QDir(where).absolutePath();
  filming = true;
  clock = 0;
  frameCount = 0;
  lines.clear();
  marks = QJsonArray();
  return true;
}

void HandFilm::Frame(int ms) {
  if (ms <= 0 || !window.widget) return;
  const QImage picture = window.asDrawn();
  const QString name = QStringLiteral("f%1.png").arg(frameCount, 6, 10, QLatin1Char('0'));
  ++frameCount;
  const QString path = QDir(folder).filePath(name);
  // The queue holds a shared copy of the picture, not a deep one.
  bool startSaver = false;
  {
    const std::lock_guard<std::mutex> hold(saves->lock);
    saves->waiting.emplace_back(picture, path);
    if (saves->savers < saves->most) {
      ++saves->savers;
      startSaver = true;
    }
  }
  if (startSaver) {
    std::shared_ptr<HandFilmSaves> queue = saves;
    QThreadPool::globalInstance()->start([queue] { HandFilmSaveAll(queue); });
  }
  lines << QStringLiteral("file '%1'\nduration %2").arg(name, QString::number(ms / 1000.0, 'f', 4));
  clock += ms;
}

void HandFilm::Hold(int ms) {
  if (!filming) return;
  // The window settles first: a hand act's repaint may still be queued.
  HandFilmPump(150, 10);
  Frame(ms);
}

template <typename Step>
void HandFilm::Move(int ms, Step step) {
  const int steps = std::max(1, int(std::lround(ms * 30.0 / 1000.0)));
  const qint64 start = clock;
  double before = 0;
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps;
    const double eased = t * t * (3 - 2 * t);
    step(before, eased);
    before = eased;
    if (ViewportWidget* viewport = window.widget ? window.viewport() : nullptr) viewport->update();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Each frame lasts until the clock reaches step i of a 30-a-second grid from the
    // start, so the durations never drift from the move's length.
    Frame(int(start + std::llround(i * 1000.0 / 30.0) - clock));
  }
}

void HandFilm::Orbit(double dx, double dy, int ms) {
  if (!filming || !window.widget || !window.viewport()) return;
  Move(ms, [this, dx, dy](double before, double now) {
    if (ViewportWidget* viewport = window.viewport())
      viewport->CameraNow().Orbit(float(dx * now - dx * before), float(dy * now - dy * before));
  });
}

void HandFilm::Zoom(double amount, int ms) {
  if (!filming || !window.widget || !window.viewport()) return;
  Move(ms, [this, amount](double before, double now) {
    if (ViewportWidget* viewport = window.viewport())
      viewport->DollyToward(float(amount * now - amount * before),
                            QPointF(viewport->width() / 2.0, viewport->height() / 2.0), false);
  });
}

void HandFilm::Mark(const HandAct& act) {
  if (!filming || !window.widget) return;
  const QWidget* shown = window.widget.data();
  const double ratio = shown->devicePixelRatioF();
  QJsonObject mark{{QStringLiteral("t"), clock}, {QStringLiteral("op"), act.op}, {QStringLiteral("id"), act.id}};
  if (act.op == QLatin1String("drag") && act.path.size() > 1) {
    QJsonArray path;
    for (const QPointF& point : act.path) path.append(HandFilmPair(shown, point, ratio));
    mark.insert(QStringLiteral("path"), path);
    mark.insert(QStringLiteral("at"), path.last());
  } else if (act.at != QPointF(0, 0)) {
    mark.insert(QStringLiteral("at"), HandFilmPair(shown, act.at, ratio));
  } else if (act.rect.right() >= act.rect.left() && act.rect.bottom() >= act.rect.top()) {
    mark.insert(QStringLiteral("at"), HandFilmPair(shown, QPointF(act.rect.center()), ratio));
  } else {
    return;
  }
  marks.append(mark);
}

void HandFilm::Stop() {
  if (!filming) return;
  filming = false;
  QThreadPool::globalInstance()->waitForDone();
  QString list = lines.join(QLatin1Char('\n'));
  if (!lines.isEmpty()) list += QLatin1Char('\n') + lines.last().section(QLatin1Char('\n'), 0, 0);
  list += QLatin1Char('\n');
  // Skipped without a word when they cannot be written; the frames stay.
  QSaveFile played(QDir(folder).filePath(QStringLiteral("frames.txt")));
  if (played.open(QIODevice::WriteOnly)) {
    played.write(list.toUtf8());
    KeptFile::Commit(played);
  }
  QSaveFile marked(QDir(folder).filePath(QStringLiteral("marks.json")));
  if (!marked.open(QIODevice::WriteOnly)) return;
  marked.write(QJsonDocument(QJsonObject{{QStringLiteral("clockMs"), clock},
                                         {QStringLiteral("frames"), frameCount},
                                         {QStringLiteral("marks"), marks}})
                   .toJson(QJsonDocument::Indented));
  KeptFile::Commit(marked);
}
