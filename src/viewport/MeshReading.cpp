#include "viewport/MeshReading.h"

#include "common/Sidecar.h"
#include "geometry/SmoothAndEdge.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

int patienceMs = 400;
// GUI thread only: the wait below runs the event loop, through which engine answers,
// timers and the model's hand can ask for another read.
bool reading = false;

const QString kAlreadyReading =
    QStringLiteral("mesh files are already being read for this window; wait until that reading ends");

struct OneRead {
  ReadMesh mesh;
};

// The reading, the edges and the weld the drawing uploads, all from the one mesh read.
// A large file, read aside while the window waits for it, finds its edges on a second
// thread: meanwhile the window has little else for the processor to do. compacted, when
// given, gets the mesh as soon as it is smoothed and compact, while the edges may still
// be found beside; it may take the mesh, which the rest of the read no longer touches.
OneRead ReadAndWeld(const std::string& name, bool aside, const std::function<void(Mesh&)>& compacted = {}) {
  OneRead one;
  const bool loaded = LoadMeshFromSTL(name, one.mesh.mesh, one.mesh.reason);
  one.mesh.read = loaded && one.mesh.mesh.vertices.size() >= 3;
  if (one.mesh.read) {
    // Held compact from here on: the weld's numbers become the mesh's own, and the
    // upload draws them as they are. Made so as soon as the corners are smoothed, while
    // the edges may still be found beside.
    CornerWeld weld;
    Mesh& mesh = one.mesh.mesh;
    one.mesh.edges = SmoothAndEdge(mesh, 25, 1e-4f, &weld, aside, [&mesh, &weld, &compacted] {
      mesh.vertices.Compact(std::move(weld.shared), weld.first);
      if (compacted) compacted(mesh);
    });
  }
  return one;
}

// The one read begun ahead, GUI thread only; taken when the same file, as large and as
// old as when it began, is asked for.
// What a read aside hands its wait. The worker leaves its result here and, where a wait
// has begun, posts that wait an event ahead of the others queued: the frames, layouts
// and updates posted meanwhile then come after the part is in the view, in one frame
// with it, not before it one by one.
// The smoothed mesh comes first (early), its edges once they are found (done); a mesh
// given early leaves the read's own result without it, and its edges go to edgesToCome.
struct ReadHandOver {
  std::mutex mutex;
  bool early = false;
  bool done = false;
  Mesh earlyMesh;
  std::shared_ptr<EdgesToCome> edgesToCome;
  OneRead one;
  QObject* waiter = nullptr;
};

const QEvent::Type kReadHandedOver = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kMeshHandedOver = QEvent::Type(QEvent::registerEventType());

std::shared_ptr<ReadHandOver> ReadAside(const std::string& name) {
  auto hand = std::make_shared<ReadHandOver>();
  // The result goes through the hand-over alone: nothing waits on the future.
  (void)QtConcurrent::run([name, hand] {
    std::shared_ptr<EdgesToCome> edgesToCome;
    OneRead one = ReadAndWeld(name, true, [&hand, &edgesToCome](Mesh& mesh) {
      edgesToCome = std::make_shared<EdgesToCome>();
      std::lock_guard<std::mutex> lock(hand->mutex);
      hand->earlyMesh = std::move(mesh);
      hand->edgesToCome = edgesToCome;
      hand->early = true;
      if (hand->waiter)
        QCoreApplication::postEvent(hand->waiter, new QEvent(kMeshHandedOver), Qt::HighEventPriority);
    });
    if (edgesToCome) edgesToCome->Give(std::move(one.mesh.edges));
    std::lock_guard<std::mutex> lock(hand->mutex);
    hand->one = std::move(one);
    hand->done = true;
    if (hand->waiter)
      QCoreApplication::postEvent(hand->waiter, new QEvent(kReadHandedOver), Qt::HighEventPriority);
  });
  return hand;
}

// What the hand-over holds once done, whole: a mesh given early and not taken is put back
// with its edges, found by then. Called with the hand-over's mutex held.
OneRead WholeRead(ReadHandOver& hand) {
  OneRead one = std::move(hand.one);
  if (hand.early) {
    one.mesh.mesh = std::move(hand.earlyMesh);
    one.mesh.edges = hand.edgesToCome->Take();
    hand.early = false;
  }
  return one;
}

// Ends the wait's loop when the read is handed over, taking the read out of the
// hand-over at once and handing it to the caller's hook before the rest of that turn:
// the frames and layouts queued meanwhile run in the same turn, after it, and so show
// what the hook set.
class ReadHandOverWaiter : public QObject {
 public:
  ReadHandOverWaiter(QEventLoop& loop, ReadHandOver& hand, OneRead& into, const std::function<void(ReadMesh&)>& hook)
      : loop(loop), hand(hand), into(into), hook(hook) {}
  bool event(QEvent* e) override {
    if (e->type() == kMeshHandedOver) {
      TakeEarly();
      return true;
    }
    if (e->type() != kReadHandedOver) return QObject::event(e);
    {
      std::lock_guard<std::mutex> lock(hand.mutex);
      hand.waiter = nullptr;
      if (tookEarly) {
        // The mesh went to the hook; what is left says how the read ended.
        into.mesh.reason = std::move(hand.one.mesh.reason);
      } else {
        into = WholeRead(hand);
      }
    }
    took = true;
    loop.quit();
    if (hook && !tookEarly) hook(into.mesh);
    return true;
  }
  // The smoothed mesh, handed to the hook with its edges to come, once and only where
  // there is a hook to draw it meanwhile; so too where the edges were found first, so
  // that the hook always meets a read aside in one form.
  void TakeEarly() {
    if (!hook || tookEarly) return;
    {
      std::lock_guard<std::mutex> lock(hand.mutex);
      if (!hand.early) return;
      into.mesh.mesh = std::move(hand.earlyMesh);
      into.mesh.edgesToCome = hand.edgesToCome;
      into.mesh.read = true;
      hand.early = false;
      hand.edgesToCome.reset();
    }
    tookEarly = true;
    hook(into.mesh);
  }
  bool took = false;
  bool tookEarly = false;

 private:
  QEventLoop& loop;
  ReadHandOver& hand;
  OneRead& into;
  const std::function<void(ReadMesh&)>& hook;
};

// Waits for the read while the event loop runs, so that the window keeps drawing and
// answering input meanwhile; then gives what it read.
OneRead TakeWhenHandedOver(ReadHandOver& hand, const std::function<void(ReadMesh&)>& hook) {
  OneRead one;
  QEventLoop loop;
  ReadHandOverWaiter waiter(loop, hand, one, hook);
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(hand.mutex);
    waiting = !hand.done;
    if (waiting)
      hand.waiter = &waiter;
    else
      one = WholeRead(hand);
  }
  if (!waiting) return one;
  // A read begun ahead may have smoothed its mesh before this wait began.
  waiter.TakeEarly();
  if ((loop.exec(), waiter.took)) return one;
  // The loop was ended from elsewhere (the application quitting) before the hand-over:
  // the worker must no longer post to this waiter, which goes with this call, and the
  // caller gets what there is, a read not ended being one that did not read. A mesh
  // the hook took early keeps its edges to come.
  std::lock_guard<std::mutex> lock(hand.mutex);
  hand.waiter = nullptr;
  if (hand.done && !waiter.tookEarly) one = WholeRead(hand);
  return one;
}

struct Ahead {
  bool live = false;
  QString path;
  qint64 size = -1;
  QDateTime modified;
  std::shared_ptr<ReadHandOver> hand;
};
Ahead ahead;

struct Shared {
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable changed;
  int done = 0;
  unsigned running = 0;
};

// Workers see only the file names and their own result entries, never a widget.
void Work(const std::vector<std::string>& names, std::vector<ReadMesh>& results, Shared& shared) {
  for (;;) {
    const size_t i = shared.next.fetch_add(1);
    if (i >= names.size() || shared.stop.load()) {
      std::lock_guard<std::mutex> lock(shared.mutex);
      --shared.running;
      shared.changed.notify_all();
      return;
    }
    ReadMesh& entry = results[i];
    entry.reason.clear();
    const bool loaded = LoadMeshFromSTL(names[i], entry.mesh, entry.reason);
    entry.read = loaded && entry.mesh.vertices.size() >= 3;
    if (entry.read) {
      CornerWeld weld;
      entry.edges = SmoothAndEdge(entry.mesh, 25, 1e-4f, &weld);
      entry.mesh.vertices.Compact(std::move(weld.shared), weld.first);
    }
    {
      std::lock_guard<std::mutex> lock(shared.mutex);
      ++shared.done;
      shared.changed.notify_all();
    }
  }
}

}  // namespace

void EdgesToCome::Give(MeshEdges found) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    edges = std::move(found);
    done = true;
  }
  given.notify_all();
}

MeshEdges EdgesToCome::Take() {
  std::unique_lock<std::mutex> lock(mutex);
  given.wait(lock, [this] { return done; });
  if (taken) return MeshEdges();
  taken = true;
  return std::move(edges);
}

unsigned MeshReaderThreads(unsigned reported, size_t files) {
  const unsigned threads = reported == 0 ? 1u : reported;
  return files < threads ? unsigned(files) : threads;
}

void SetMeshReadingPatienceMs(int ms) {
  patienceMs = ms < 0 ? 0 : ms;
}

int ReadMeshFiles(QWidget* parent, const std::vector<QString>& paths, std::vector<ReadMesh>& results,
                  QString* refused) {
  results.assign(paths.size(), ReadMesh());
  for (ReadMesh& entry : results) entry.reason = kReadingStopped;
  if (reading) {
    const QString sentence = kAlreadyReading;
    for (ReadMesh& entry : results) entry.reason = sentence.toStdString();
    if (refused) *refused = sentence;
    return 0;
  }
  if (paths.empty()) return 0;
  reading = true;

  std::vector<std::string> names;
  names.reserve(paths.size());
  for (const QString& path : paths) names.push_back(QFile::encodeName(path).toStdString());

  Shared shared;
  const unsigned count = MeshReaderThreads(std::thread::hardware_concurrency(), paths.size());
  shared.running = count;
  std::vector<std::thread> workers;
  workers.reserve(count);
  for (unsigned t = 0; t < count; ++t) workers.emplace_back(Work, std::cref(names), std::ref(results), std::ref(shared));

  bool allEnded = false;
  {
    std::unique_lock<std::mutex> lock(shared.mutex);
    allEnded = shared.changed.wait_for(lock, std::chrono::milliseconds(patienceMs),
                                       [&] { return shared.running == 0; });
  }
  if (!allEnded) {
    // The parent may go away while events run; the dialog is its child and goes with it.
    QPointer<QWidget> over(parent);
    QPointer<QProgressDialog> dialog = new QProgressDialog(QString(), QStringLiteral("Stop"), 0,
                                                           int(paths.size()), parent);
    dialog->setWindowTitle(QStringLiteral("Opening assembly"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    for (;;) {
      int done = 0;
      {
        std::lock_guard<std::mutex> lock(shared.mutex);
        done = shared.done;
        if (shared.running == 0) break;
      }
      if (dialog) {
        dialog->setLabelText(QStringLiteral("Reading mesh files: %1 of %2. Parts not read when stopped are drawn "
                                            "as their measured box.")
                                 .arg(QString::number(done), QString::number(paths.size())));
        dialog->setValue(done);
      }
      QApplication::processEvents();
      if (!dialog || dialog->wasCanceled() || (parent && !over)) shared.stop.store(true);
      std::unique_lock<std::mutex> lock(shared.mutex);
      shared.changed.wait_for(lock, std::chrono::milliseconds(30), [&] { return shared.running == 0; });
    }
    delete dialog.data();
  }
  for (std::thread& worker : workers) worker.join();
  reading = false;
  return shared.done;
}

bool ReadOneMesh(const QString& path, ReadMesh& result, QString& refused) {
  return ReadOneMesh(path, result, refused, {});
}

bool ReadOneMesh(const QString& path, ReadMesh& result, QString& refused,
                 const std::function<void(ReadMesh&)>& handedOver) {
  if (reading) {
    refused = kAlreadyReading;
    return false;
  }
  const std::string name = QFile::encodeName(path).toStdString();
  const QFileInfo info(path);
  std::shared_ptr<ReadHandOver> begun;
  if (ahead.live && ahead.hand && ahead.path == path && ahead.size == info.size() &&
      ahead.modified == info.lastModified())
    begun = ahead.hand;
  ahead.hand.reset();
  OneRead one;
  if (!begun && info.size() < kMeshReadAsideBytes) {
    one = ReadAndWeld(name, false);
  } else {
    reading = true;
    const std::shared_ptr<ReadHandOver> hand = begun ? begun : ReadAside(name);
    one = TakeWhenHandedOver(*hand, handedOver);
    reading = false;
  }
  result = std::move(one.mesh);
  return true;
}

MeshReadAhead::MeshReadAhead(const QString& path) {
  if (ahead.live) return;
  const QFileInfo info(path);
  // A small file reads faster than the window gets ready; one that is no regular file
  // is refused by the open before any read.
  if (!info.isFile() || info.size() < kMeshReadAsideBytes || info.size() > Sidecar::kMaxBytes) return;
  began = true;
  ahead.live = true;
  ahead.path = path;
  ahead.size = info.size();
  ahead.modified = info.lastModified();
  const std::string name = QFile::encodeName(path).toStdString();
  ahead.hand = ReadAside(name);
}

MeshReadAhead::~MeshReadAhead() {
  if (!began) return;
  // A read not taken up ends on its worker; what it read goes with it.
  ahead = Ahead();
}
