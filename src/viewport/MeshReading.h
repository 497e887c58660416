#pragma once

#include "geometry/CornerWeld.h"
#include "geometry/Mesh.h"

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QWidget;

// The edges of a mesh handed over before they were all found: the smoothed, compact
// mesh can be drawn meanwhile. Given once by the reader's worker; Take waits for them.
// Safe from any thread.
class EdgesToCome {
 public:
  void Give(MeshEdges found);
  MeshEdges Take();

 private:
  std::mutex mutex;
  std::condition_variable given;
  bool done = false;
  bool taken = false;
  MeshEdges edges;
};

// One mesh file read by ReadMeshFiles.
struct ReadMesh {
  Mesh mesh;
  MeshEdges edges;
  // Set where the mesh was handed over before its edges: they come through here, and
  // edges stays empty.
  std::shared_ptr<EdgesToCome> edgesToCome;
  std::string reason;  // UTF-8; empty after a good read
  bool read = false;
};

// The sentence every file keeps that no worker took before Stop was pressed.
inline constexpr const char* kReadingStopped = "reading was stopped before this file";

// How many workers read files: the hardware threads reported (1 when 0), never more
// than the files.
unsigned MeshReaderThreads(unsigned reported, size_t files);

// How long the GUI thread waits before it shows the progress dialog (400 ms); a test
// may shorten it.
void SetMeshReadingPatienceMs(int ms);

// Reads STL files on worker threads while the GUI thread waits; after a moment a
// window-modal "Opening assembly" dialog over parent shows the progress and offers
// Stop. results gets one entry per path, in order; the result is the number of files
// finished (fewer than the paths when Stop was pressed). While the dialog is up the
// event loop runs, so a second call from inside it is refused: it returns 0, every
// entry keeps read false, and refused (when given) gets the sentence.
int ReadMeshFiles(QWidget* parent, const std::vector<QString>& paths, std::vector<ReadMesh>& results,
                  QString* refused = nullptr);

// Waits for future while the event loop runs, so that the window keeps drawing and
// answering input meanwhile.
template <typename T>
void WaitWhileAnswering(const QFuture<T>& future) {
  if (future.isFinished()) return;
  QFutureWatcher<T> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(future);
  loop.exec();
}

// From this size on, one mesh file is read on a worker while the window answers; a
// smaller one reads faster than a person could do anything meanwhile.
inline constexpr qint64 kMeshReadAsideBytes = 4 * 1024 * 1024;

// One STL file read with its edges made and held compact, on a worker while the
// event loop runs when the file is large (on the calling thread otherwise). Refused,
// as ReadMeshFiles is, while another read for the window is under way: false, with
// refused said. Otherwise true, result telling whether the file read.
bool ReadOneMesh(const QString& path, ReadMesh& result, QString& refused);
// The same, with handedOver given what a file read aside read as soon as the wait learns
// it is read: in that turn of the event loop, ahead of the frames and layouts queued
// meanwhile, which then show what it set. It may take what it needs from the read;
// result is what it left. It runs inside the wait's loop, so it sets only its own
// object's state (no signal, no wait, no dialog): the rest is done once the call has
// returned. A small file, read on the calling thread, is not handed to it.
// A file read aside is handed over as soon as its mesh is smoothed and compact, while its
// edges are still being found: what it is given then has edgesToCome set in place of
// edges, and the wait goes on until they are found, so that a frame drawn meanwhile
// draws the part's faces beside the edges' finding and waits for them only to draw them.
bool ReadOneMesh(const QString& path, ReadMesh& result, QString& refused,
                 const std::function<void(ReadMesh&)>& handedOver);

// The read of a large mesh file begun on a worker before the window is ready to show it,
// so that what the window does first (a tab, the view's first drawing) runs beside the
// read. While it lives, ReadOneMesh of the same file, unchanged since, takes up that read
// in place of starting its own; otherwise the read is dropped. GUI thread only; one at a
// time (a second begun meanwhile leaves the first alone and reads nothing ahead).
class MeshReadAhead {
 public:
  explicit MeshReadAhead(const QString& path);
  ~MeshReadAhead();
  MeshReadAhead(const MeshReadAhead&) = delete;
  MeshReadAhead& operator=(const MeshReadAhead&) = delete;
  // Whether this read began: a file large enough to be read aside, and no other read ahead.
  bool Began() const { return began; }

 private:
  bool began = false;
};
