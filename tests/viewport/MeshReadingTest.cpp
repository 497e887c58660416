#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "geometry/SmoothAndEdge.h"
#include "viewport/MeshReading.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ViewportFixtures;

// Mesh files read on worker threads, with the progress dialog and its Stop.
class MeshReadingTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { SetMeshReadingPatienceMs(400); }

  void threads_data() {
    QTest::addColumn<unsigned>("reported");
    QTest::addColumn<int>("files");
    QTest::addColumn<unsigned>("threads");
    QTest::newRow("one file") << 8u << 1 << 1u;
    QTest::newRow("three files on eight threads") << 8u << 3 << 3u;
    QTest::newRow("forty files on eight threads") << 8u << 40 << 8u;
    QTest::newRow("a machine that reports none") << 0u << 40 << 1u;
    QTest::newRow("no files") << 8u << 0 << 0u;
  }

  void threads() {
    QFETCH(unsigned, reported);
    QFETCH(int, files);
    QFETCH(unsigned, threads);
    QCOMPARE(MeshReaderThreads(reported, size_t(files)), threads);
  }

  void noFilesReadNothing() {
    std::vector<ReadMesh> results(3);
    QCOMPARE(ReadMeshFiles(nullptr, {}, results), 0);
    QVERIFY(results.empty());
  }

  void severalFilesAreReadInOrder() {
    QTemporaryDir dir;
    std::vector<QString> paths;
    for (int i = 0; i < 6; ++i) {
      paths.push_back(dir.filePath(QString("part %1 ü.stl").arg(i)));
      QVERIFY(WriteStl(paths.back(), BoxTriangles({0, 0, 0}, {float(i + 1), 1, 1})));
    }
    paths.push_back(dir.filePath("empty.stl"));
    QVERIFY(WriteEmptyStl(paths.back()));
    paths.push_back(dir.filePath("missing.stl"));
    QWidget parent;
    std::vector<ReadMesh> results;
    QCOMPARE(ReadMeshFiles(&parent, paths, results), 8);
    QCOMPARE(results.size(), size_t(8));
    for (int i = 0; i < 6; ++i) {
      QVERIFY(results[size_t(i)].read);
      QCOMPARE(results[size_t(i)].reason, std::string());
      QCOMPARE(results[size_t(i)].mesh.boxMax.x, float(i + 1));
      QCOMPARE(results[size_t(i)].edges.edges.size(), size_t(18));
    }
    QVERIFY(!results[6].read);
    QCOMPARE(results[6].reason, std::string("STL parsed but contained no triangles"));
    QVERIFY(!results[7].read);
    QCOMPARE(QString::fromStdString(results[7].reason), "could not open " + paths[7]);
  }

  void aLargeFileIsReadWhileTheLoopRuns() {
    QTemporaryDir dir;
    const QString large = dir.filePath("large.stl");
    QVERIFY(WriteStl(large, PlaneCorners(300)));
    QVERIFY(QFileInfo(large).size() >= kMeshReadAsideBytes);
    // The loop runs while the file is read; a second read asked meanwhile is refused.
    bool answered = false;
    QString refused;
    // The turns asked here capture this test's locals, so they must not outlive it.
    QObject untilHere;
    QTimer::singleShot(0, &untilHere, [&] {
      answered = true;
      ReadMesh inner;
      QVERIFY(!ReadOneMesh(large, inner, refused));
      QVERIFY(!inner.read);
    });
    ReadMesh read;
    QString none;
    QVERIFY(ReadOneMesh(large, read, none));
    QVERIFY(answered);
    QCOMPARE(refused, QString("mesh files are already being read for this window; wait until that reading ends"));
    QVERIFY(read.read);
    QCOMPARE(read.mesh.vertices.size(), size_t(6 * 300 * 300));
    // The edges are those of the mesh as read, and the mesh, held compact, reads corner
    // for corner as the smoothed mesh read flat.
    Mesh again;
    std::string why;
    QVERIFY(LoadMeshFromSTL(QFile::encodeName(large).toStdString(), again, why));
    QCOMPARE(read.edges.edges.size(), SmoothAndEdge(again, 25, 1e-4f).edges.size());
    // With nothing to take the mesh early, it comes whole.
    QVERIFY(!read.edgesToCome);
    QVERIFY(read.mesh.vertices.IsCompact());
    QVERIFY(!again.vertices.IsCompact());
    QVERIFY(read.mesh.vertices == again.vertices);

    // A small file is read there and then, and a file that is no mesh says why.
    const QString small = dir.filePath("small.stl");
    QVERIFY(WriteStl(small, BoxTriangles({0, 0, 0}, {2, 1, 1})));
    bool turned = false;
    QTimer::singleShot(0, &untilHere, [&] { turned = true; });
    QVERIFY(ReadOneMesh(small, read, none));
    QVERIFY(!turned);
    QVERIFY(read.read);
    QCOMPARE(read.mesh.vertices.size(), size_t(36));
    QVERIFY(ReadOneMesh(dir.filePath("missing.stl"), read, none));
    QVERIFY(!read.read);
    QCOMPARE(QString::fromStdString(read.reason), "could not open " + dir.filePath("missing.stl"));
  }

  // A large file's read is handed on inside the wait, ahead of what was queued meanwhile:
  // an event posted before the hand-over is answered after the hook took the mesh, in
  // the same turn, and the hook is handed it once; a small file is never handed on.
  void aLargeReadIsHandedOnAheadOfWhatWasQueued() {
    QTemporaryDir dir;
    const QString large = dir.filePath("large.stl");
    QVERIFY(WriteStl(large, PlaneCorners(300)));
    // An event that posts itself again at every turn stands for the frames and layouts
    // queued while the file is read.
    struct QueuedWhileReading : QObject {
      const int* handed = nullptr;
      bool sawHanded = false;
      bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (*handed > 0) sawHanded = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return true;
      }
    };
    int handed = 0;
    Mesh taken;
    QueuedWhileReading queued;
    queued.handed = &handed;
    QCoreApplication::postEvent(&queued, new QEvent(QEvent::User));
    const auto take = [&](ReadMesh& read) {
      ++handed;
      taken = std::move(read.mesh);
    };
    ReadMesh read;
    QString none;
    QVERIFY(ReadOneMesh(large, read, none, take));
    QVERIFY(queued.sawHanded);
    QCOMPARE(handed, 1);
    QCOMPARE(taken.vertices.size(), size_t(6 * 300 * 300));
    QVERIFY(read.read);
    QCOMPARE(read.mesh.vertices.size(), size_t(0));
    QCoreApplication::removePostedEvents(&queued);

    const QString small = dir.filePath("small.stl");
    QVERIFY(WriteStl(small, BoxTriangles({0, 0, 0}, {2, 1, 1})));
    QVERIFY(ReadOneMesh(small, read, none, take));
    QCOMPARE(handed, 1);
    QCOMPARE(read.mesh.vertices.size(), size_t(36));
  }

  // A large file's mesh is handed on smoothed and compact before its edges, which come
  // through the hand-over's edges to come, as the mesh read on its own has them; the wait
  // ends only once they are found, whether the read began at the wait or ahead of it.
  void aLargeReadHandsItsMeshOnBeforeItsEdges_data() {
    QTest::addColumn<bool>("ahead");
    QTest::newRow("read begun at the wait") << false;
    QTest::newRow("read begun ahead") << true;
  }

  void aLargeReadHandsItsMeshOnBeforeItsEdges() {
    QFETCH(bool, ahead);
    QTemporaryDir dir;
    const QString large = dir.filePath("large.stl");
    QVERIFY(WriteStl(large, PlaneCorners(300)));
    Mesh again;
    std::string why;
    QVERIFY(LoadMeshFromSTL(QFile::encodeName(large).toStdString(), again, why));
    const MeshEdges expected = SmoothAndEdge(again, 25, 1e-4f);
    int handed = 0;
    bool edgesThen = true;
    Mesh taken;
    std::shared_ptr<EdgesToCome> toCome;
    const auto take = [&](ReadMesh& read) {
      ++handed;
      edgesThen = !read.edges.edges.empty();
      taken = std::move(read.mesh);
      toCome = read.edgesToCome;
    };
    std::optional<MeshReadAhead> begun;
    if (ahead) begun.emplace(large);
    ReadMesh read;
    QString none;
    QVERIFY(ReadOneMesh(large, read, none, take));
    begun.reset();
    QVERIFY(read.read);
    QCOMPARE(handed, 1);
    QVERIFY(!edgesThen);
    QVERIFY(taken.vertices.IsCompact());
    QVERIFY(taken.vertices == again.vertices);
    QVERIFY(toCome);
    const MeshEdges edges = toCome->Take();
    QCOMPARE(edges.edges.size(), expected.edges.size());
    QCOMPARE(edges.boundaryCount, expected.boundaryCount);
    QCOMPARE(edges.boundaryCount, 4 * 300);
    QCOMPARE(edges.points.size(), expected.points.size());
    QCOMPARE(edges.faceNormals.size(), size_t(2 * 300 * 300));
    // Taken once: a second taker gets none.
    QCOMPARE(toCome->Take().edges.size(), size_t(0));
  }

  // A read begun ahead gives what a read begun at the open gives, and only for its own
  // file as it was when the read began.
  void aReadBegunAheadServesOnlyItsOwnFileUnchanged() {
    QTemporaryDir dir;
    const QString first = dir.filePath("first.stl"), second = dir.filePath("second.stl");
    QVERIFY(WriteStl(first, PlaneCorners(300)));
    QVERIFY(WriteStl(second, PlaneCorners(310)));
    ReadMesh read;
    QString none;
    {
      const MeshReadAhead ahead(first);
      QVERIFY(ReadOneMesh(first, read, none));
    }
    QVERIFY(read.read);
    QCOMPARE(read.mesh.vertices.size(), size_t(6 * 300 * 300));
    QVERIFY(read.mesh.vertices.IsCompact());
    {
      const MeshReadAhead ahead(first);
      QVERIFY(ReadOneMesh(second, read, none));
    }
    QCOMPARE(read.mesh.vertices.size(), size_t(6 * 310 * 310));
    {
      const MeshReadAhead ahead(first);
      QVERIFY(WriteStl(first, PlaneCorners(320)));
      QVERIFY(ReadOneMesh(first, read, none));
    }
    QCOMPARE(read.mesh.vertices.size(), size_t(6 * 320 * 320));
  }

  void stopLeavesTheFilesNotTaken() {
    QTemporaryDir dir;
    // Each worker first takes a pipe that no one writes to yet, and waits there: no file
    // is read before Stop, however fast the workers run beside the window's loop. The
    // pipes are opened for writing only once Stop has been taken, one turn later.
    const unsigned workers = MeshReaderThreads(std::thread::hardware_concurrency(), 60 + 64);
    std::vector<QString> paths;
    std::vector<QByteArray> pipes;
    for (unsigned i = 0; i < workers; ++i) {
      pipes.push_back(QFile::encodeName(dir.filePath(QString("held%1.stl").arg(i))));
      QCOMPARE(::mkfifo(pipes.back().constData(), 0600), 0);
      paths.push_back(QFile::decodeName(pipes.back()));
    }
    for (int i = 0; i < 60; ++i) {
      paths.push_back(dir.filePath(QString("plane%1.stl").arg(i)));
      QVERIFY(WriteStl(paths.back(), PlaneCorners(100, float(i))));
    }
    SetMeshReadingPatienceMs(0);
    QWidget parent;
    parent.show();
    QString refused;
    QString title;
    QString label;
    bool innerRead = true;
    bool stopped = false;
    std::vector<bool> released(pipes.size(), false);
    QTimer press;
    press.setInterval(1);
    connect(&press, &QTimer::timeout, this, [&] {
      if (stopped) {
        for (size_t i = 0; i < pipes.size(); ++i) {
          if (released[i]) continue;
          const int fd = ::open(pipes[i].constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd < 0) continue;  // its worker has not reached it yet
          ::close(fd);
          released[i] = true;
        }
        return;
      }
      QProgressDialog* dialog = parent.findChild<QProgressDialog*>();
      if (!dialog) return;
      title = dialog->windowTitle();
      label = dialog->labelText();
      // A second read while the first waits is refused, not run inside it.
      std::vector<ReadMesh> inner;
      if (ReadMeshFiles(&parent, {paths.back()}, inner, &refused) == 0) innerRead = inner[0].read;
      dialog->cancel();
      stopped = true;
    });
    press.start();
    std::vector<ReadMesh> results;
    const int done = ReadMeshFiles(&parent, paths, results);
    QVERIFY(stopped);
    QCOMPARE(title, QString("Opening assembly"));
    QVERIFY2(label.startsWith("Reading mesh files: "), qPrintable(label));
    QVERIFY(!innerRead);
    QCOMPARE(refused, QString("mesh files are already being read for this window; wait until that reading ends"));
    // A worker finished at most its pipe, which holds no bytes (one that began after Stop
    // took nothing); every file was left.
    QVERIFY2(done <= int(workers), qPrintable(QString::number(done)));
    for (size_t i = 0; i < results.size(); ++i) {
      QVERIFY(!results[i].read);
      if (i >= workers) QCOMPARE(results[i].reason, std::string(kReadingStopped));
    }
    QVERIFY(!parent.findChild<QProgressDialog*>());
  }
};

KESK_TEST(MeshReadingTest)

#include "MeshReadingTest.moc"
