// Counting the triangles of the mesh beside a build record, which the build record
// page does on the GUI thread each time it shows: a 1,000,000-triangle binary STL and
// a 100,000-triangle ASCII one, against a bare read of the same file and against the
// triangle count a binary header states, checked with the file's size.
#include "records/CadBuildRecord.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

struct MeshFile {
  QTemporaryDir dir;
  QString record;
  QString path;
  qint64 bytes = 0;

  MeshFile(int triangles, bool binary) {
    record = dir.filePath(QStringLiteral("part.cadbuild.json"));
    path = dir.filePath(QStringLiteral("part.stl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    if (binary) {
      QByteArray header(80, ' ');
      file.write(header);
      QDataStream out(&file);
      out.setByteOrder(QDataStream::LittleEndian);
      out.setFloatingPointPrecision(QDataStream::SinglePrecision);
      out << quint32(triangles);
      for (int i = 0; i < triangles; ++i) {
        const float x = float(i % 1000);
        const float y = float(i / 1000);
        out << 0.0f << 0.0f << 1.0f << x << y << 0.0f << x + 1 << y << 0.0f << x << y + 1 << 0.0f << quint16(0);
      }
    } else {
      file.write("solid bench\n");
      for (int i = 0; i < triangles; ++i) {
        const int x = i % 1000;
        const int y = i / 1000;
        file.write(QStringLiteral("facet normal 0 0 1\n outer loop\n  vertex %1 %2 0\n  vertex %3 %2 0\n  vertex %1 %4 "
                                  "0\n endloop\nendfacet\n")
                       .arg(QString::number(x), QString::number(y), QString::number(x + 1), QString::number(y + 1))
                       .toLatin1());
      }
      file.write("endsolid bench\n");
    }
    file.close();
    bytes = QFileInfo(path).size();
  }
};

MeshFile& Binary() {
  static MeshFile file(1000000, true);
  return file;
}

MeshFile& Ascii() {
  static MeshFile file(100000, false);
  return file;
}

void Count(benchmark::State& state, MeshFile& mesh, int expected) {
  for (auto _ : state) {
    const MeshTriangles answer = TrianglesBesideTheRecord(mesh.record, QStringLiteral("part.stl"));
    if (answer.triangles != expected) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(answer);
  }
  state.SetBytesProcessed(state.iterations() * mesh.bytes);
}

void BareRead(benchmark::State& state, MeshFile& mesh) {
  for (auto _ : state) {
    QFile file(mesh.path);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
    const QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.constData());
  }
  state.SetBytesProcessed(state.iterations() * mesh.bytes);
}

void BM_CountBinaryMillion(benchmark::State& state) { Count(state, Binary(), 1000000); }
void BM_BareReadBinaryMillion(benchmark::State& state) { BareRead(state, Binary()); }

// What a binary STL states of itself: the count in its header, believed when the
// file's size agrees with it.
void BM_HeaderCountBinaryMillion(benchmark::State& state) {
  MeshFile& mesh = Binary();
  for (auto _ : state) {
    QFile file(mesh.path);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
    const QByteArray head = file.read(84);
    quint32 count = 0;
    std::memcpy(&count, head.constData() + 80, 4);
    const bool agrees = file.size() == 84 + qint64(count) * 50;
    if (!agrees || count != 1000000) state.SkipWithError("header disagrees");
    benchmark::DoNotOptimize(count);
  }
}

void BM_CountAsciiHundredThousand(benchmark::State& state) { Count(state, Ascii(), 100000); }
void BM_BareReadAsciiHundredThousand(benchmark::State& state) { BareRead(state, Ascii()); }

}  // namespace

BENCHMARK(BM_CountBinaryMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadBinaryMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderCountBinaryMillion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountAsciiHundredThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadAsciiHundredThousand)->Unit(benchmark::kMillisecond);
