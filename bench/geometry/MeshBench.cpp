// Hot paths of the mesh side of the geometry library: STL reading, welding and
// edging, silhouettes per frame, and the scan grid index.

#include "common/LargeBlocks.h"
#include "geometry/FreshMemory.h"
#include "geometry/Mesh.h"
#include "geometry/Scan.h"
#include "geometry/ScanIndex.h"
#include "geometry/Silhouette.h"
#include "geometry/SmoothAndEdge.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "GeometryBenchInputs.h"

namespace {

// The heap as the workbench sets it at its start (KeepLargeBlocksMapped), which these
// numbers are read in: a block of kLargeBlockBytes or more is mapped on its own and given
// back when freed. Left to itself, glibc moved a mesh of up to 32 MB into the heap after
// the first was freed, and every later read of a 200,000-facet file reused warm pages the
// workbench never hands it.
const bool meshBenchHeapAsTheWorkbench = [] {
  mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes));
  mallopt(M_TRIM_THRESHOLD, int(kKeptFreeHeapBytes));
  return true;
}();

// A private scratch folder, removed at exit. The name is never destroyed: a static string
// made while the exit handler is registered is destroyed before the handler runs, which
// then removed nothing and left some 190 MB of files behind each run.
const std::string& Scratch() {
  static const std::string* const folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kesk-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return new std::string(pattern);
  }();
  static const bool removedAtExit = [] {
    std::atexit([] { std::filesystem::remove_all(*folder); });
    return true;
  }();
  (void)removedAtExit;
  return *folder;
}

std::string WriteBinary(const Mesh& mesh, const std::string& name) {
  const std::string path = Scratch() + "/" + name;
  BenchWriteBinaryStl(mesh, path);
  return path;
}

std::string WriteAscii(const Mesh& mesh, const std::string& name) {
  const std::string path = Scratch() + "/" + name;
  BenchWriteAsciiStl(mesh, path, "bench");
  return path;
}

void ReadStlOnce(benchmark::State& state, const std::string& path) {
  Mesh mesh;
  std::string reason;
  if (!LoadMeshFromSTL(path, mesh, reason)) state.SkipWithError(reason.c_str());
  benchmark::DoNotOptimize(mesh.vertices.Held().data());
}

void ReadStl(benchmark::State& state, const std::string& path) {
  const auto bytes = int64_t(std::filesystem::file_size(path));
  for (auto _ : state) ReadStlOnce(state, path);
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ReadBinaryStl(benchmark::State& state) {
  static const std::string path = WriteBinary(GenerateBenchmarkPlane(500, 500, 100), "plane.stl");
  ReadStl(state, path);  // 500,000 facets, 25 MB
}
BENCHMARK(BM_ReadBinaryStl)->Unit(benchmark::kMillisecond);

// A gently waved sheet of 2 x columns x rows facets, so that the numbers are not all alike.
Mesh WavedSheet(int columns, int rows) {
  Mesh mesh = GenerateBenchmarkPlane(columns, rows, 1000);
  for (Vertex& v : mesh.vertices.Flat())
    v.position.y = 3 * std::sin(v.position.x * 0.05f) * std::cos(v.position.z * 0.04f);
  return mesh;
}

// The sheet file of about facets facets, written once for each size.
const std::string& SheetStl(int64_t facets) {
  static std::map<int64_t, std::string> paths;
  auto found = paths.find(facets);
  if (found == paths.end()) {
    const int columns = facets >= 1000000 ? 1000 : 500;
    const int rows = int(facets / (2 * columns));
    found = paths
                .emplace(facets,
                         WriteBinary(WavedSheet(columns, rows), "sheet-" + std::to_string(facets) + ".stl"))
                .first;
  }
  return found->second;
}

// The reader of a binary STL against its floor, a plain read of the same file into
// memory the program keeps. BM_ReadSheetStl over BM_ReadSheetFile is what the reading
// itself costs; the reader also writes 72 bytes of vertices for every 50 read, into
// memory it takes fresh from the system as the program does.
void BM_ReadSheetStl(benchmark::State& state) {
  ReadStl(state, SheetStl(state.range(0)));
}
BENCHMARK(BM_ReadSheetStl)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);

int OpenSheet(benchmark::State& state, const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) state.SkipWithError("the sheet file did not open");
  return fd;
}

// 128 KiB read at a time into a buffer that stays in the cache. It starts on a cache line:
// the system's copy into one that starts 8 to 24 bytes past a page, where a block of its
// own mapping starts, ran several times slower on this machine's processors.
constexpr size_t kSheetPiece = 128 * 1024;
alignas(64) char sheetPiece[kSheetPiece];

// The file read as a program reads a file it means to use: whole, into memory of its own
// that it holds after the read, taken fresh from the system as the reader takes its
// vertices (unzeroed, with the same advice for large pages), and let go at the end as the
// reader's mesh is. Anything that keeps a file's bytes costs at least this. The bytes pass
// through the cached piece, as the reader's do: one read straight into the fresh memory,
// which the system then fills a fault at a time, took half as long again on this machine.
void ReadIntoKeptMemory(benchmark::State& state, const std::string& path) {
  const int fd = OpenSheet(state, path);
  if (fd < 0) return;
  const size_t size = size_t(std::filesystem::file_size(path));
  std::unique_ptr<char[]> kept(new char[size]);
  FreshMemory::PreferLargePages(kept.get(), size);
  size_t got = 0;
  ssize_t r;
  while (got < size && (r = ::read(fd, sheetPiece, std::min(kSheetPiece, size - got))) > 0) {
    std::memcpy(kept.get() + got, sheetPiece, size_t(r));
    got += size_t(r);
  }
  if (got != size) state.SkipWithError("the sheet file did not read");
  benchmark::DoNotOptimize(kept[size - 1]);
  ::close(fd);
}

// The system's copy of the file alone: its bytes handed over the cached piece with no
// look at them and nothing kept, below what any reader of the file can reach.
void StreamThrough(benchmark::State& state, const std::string& path) {
  const int fd = OpenSheet(state, path);
  if (fd < 0) return;
  ssize_t got;
  while ((got = ::read(fd, sheetPiece, kSheetPiece)) > 0) benchmark::DoNotOptimize(sheetPiece[got - 1]);
  if (got < 0) state.SkipWithError("the sheet file did not read");
  ::close(fd);
}

void BM_ReadSheetFile(benchmark::State& state) {
  const std::string& path = SheetStl(state.range(0));
  const auto bytes = std::filesystem::file_size(path);
  for (auto _ : state) ReadIntoKeptMemory(state, path);
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_ReadSheetFile)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);

// The reader and the two reads above by turns, one of each an iteration, so that what this
// machine's neighbours do to its memory meets all alike: run one after the other, a few
// seconds apart, their quotient moved from 1.1 to 1.9 between runs of the same build.
// "over_floor" is the reader's time over the plain read into kept memory, both summed
// over the run; "over_stream" the same over the system's copy alone.
void BM_ReadSheetStlBesideFile(benchmark::State& state) {
  const std::string& path = SheetStl(state.range(0));
  using Clock = std::chrono::steady_clock;
  Clock::duration reader{};
  Clock::duration floor{};
  Clock::duration stream{};
  for (auto _ : state) {
    const auto start = Clock::now();
    ReadStlOnce(state, path);
    const auto read = Clock::now();
    ReadIntoKeptMemory(state, path);
    const auto kept = Clock::now();
    StreamThrough(state, path);
    const auto end = Clock::now();
    reader += read - start;
    floor += kept - read;
    stream += end - kept;
  }
  const double n = double(std::max<int64_t>(state.iterations(), 1));
  const auto ms = [n](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  state.counters["reader_ms"] = ms(reader);
  state.counters["floor_ms"] = ms(floor);
  state.counters["stream_ms"] = ms(stream);
  state.counters["over_floor"] = floor.count() > 0 ? double(reader.count()) / double(floor.count()) : 0;
  state.counters["over_stream"] = stream.count() > 0 ? double(reader.count()) / double(stream.count()) : 0;
}
BENCHMARK(BM_ReadSheetStlBesideFile)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);

void BM_ReadAsciiStl(benchmark::State& state) {
  static const std::string path = WriteAscii(GenerateBenchmarkPlane(250, 200, 100), "plane-ascii.stl");
  ReadStl(state, path);  // 100,000 facets
}
BENCHMARK(BM_ReadAsciiStl)->Unit(benchmark::kMillisecond);

// A scan's binary PLY of 1,000,000 vertices and about 2,000,000 triangles, read with its
// smooth normals rebuilt.
void BM_ReadPly(benchmark::State& state) {
  static const std::string path = [] {
    const std::string at = Scratch() + "/grid.ply";
    BenchWritePly(1000, at);
    return at;
  }();
  const auto bytes = int64_t(std::filesystem::file_size(path));
  for (auto _ : state) {
    Mesh mesh;
    std::string reason;
    if (!LoadScanMesh(path, mesh, reason)) state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(mesh.vertices.Held().data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadPly)->Unit(benchmark::kMillisecond);

void BM_SmoothAndEdge(benchmark::State& state) {
  static Mesh plane = GenerateBenchmarkPlane(1000, 1000, 1000);  // 2,000,000 triangles
  for (auto _ : state) {
    const MeshEdges edges = SmoothAndEdge(plane, 25, 1e-4f);
    benchmark::DoNotOptimize(edges.edges.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(plane.vertices.size() / 3));
}
BENCHMARK(BM_SmoothAndEdge)->Unit(benchmark::kMillisecond);

// A UV sphere of 2 x rings x segments triangles less the pole fans, appended
// to mesh around centre; with noise each vertex moves along its radius by up
// to noise x radius (a scanned look).
void AddSphere(Mesh& mesh, const Vec3& centre, int rings, int segments, float radius, float noise) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> jitter(-noise, noise);
  std::vector<Vec3> grid(size_t(rings + 1) * size_t(segments));
  for (int r = 0; r <= rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const float theta = 3.14159265f * float(r) / float(rings);
      const float phi = 6.2831853f * float(s) / float(segments);
      const float rr = radius * (1 + (r == 0 || r == rings ? 0 : jitter(random)));
      grid[size_t(r) * size_t(segments) + size_t(s)] =
          centre + Vec3{rr * std::sin(theta) * std::cos(phi), rr * std::sin(theta) * std::sin(phi),
                        rr * std::cos(theta)};
    }
  }
  auto at = [&](int r, int s) { return grid[size_t(r) * size_t(segments) + size_t(s % segments)]; };
  auto add = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = (b - a).cross(c - a).normalized();
    for (const Vec3& p : {a, b, c}) mesh.vertices.push_back({p, n});
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      if (r != 0) add(at(r, s), at(r + 1, s), at(r, s + 1));
      if (r != rings - 1) add(at(r, s + 1), at(r + 1, s), at(r + 1, s + 1));
    }
  }
}

void SilhouetteFrame(benchmark::State& state, Mesh& sphere, bool outward = false) {
  const MeshEdges edges = SmoothAndEdge(sphere, 25, 1e-4f);
  const SilhouetteRuns runs = BuildSilhouetteRuns(edges);
  std::vector<float> lines;
  lines.reserve(1 << 20);
  for (auto _ : state) {
    lines.clear();
    if (outward)
      SilhouetteLinesOutward(edges, runs, {300, 200, 150}, lines);
    else
      SilhouetteLines(edges, runs, {300, 200, 150}, lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["triangles"] = double(sphere.vertices.size() / 3);
  state.counters["candidates"] = double(runs.candidates.size());
  state.counters["lines"] = double(lines.size() / (outward ? 12 : 6));
}

// A finely divided smooth sphere has no candidates at all (neighbouring faces
// lie within 5 degrees), so the smooth case is a field of 441 coarse spheres,
// 7.5 degrees from face to face: every edge a candidate, about 1,000,000 triangles.
void BM_SilhouetteLinesSphere(benchmark::State& state) {
  Mesh field;
  for (int a = 0; a < 21; ++a)
    for (int b = 0; b < 21; ++b) AddSphere(field, {a * 25.0f, b * 25.0f, 0}, 24, 48, 10, 0);
  SilhouetteFrame(state, field);
}
BENCHMARK(BM_SilhouetteLinesSphere)->Unit(benchmark::kMicrosecond);

// The same field as the viewport finds it every frame: each end with its way out.
void BM_SilhouetteLinesOutwardSphere(benchmark::State& state) {
  Mesh field;
  for (int a = 0; a < 21; ++a)
    for (int b = 0; b < 21; ++b) AddSphere(field, {a * 25.0f, b * 25.0f, 0}, 24, 48, 10, 0);
  SilhouetteFrame(state, field, true);
}
BENCHMARK(BM_SilhouetteLinesOutwardSphere)->Unit(benchmark::kMicrosecond);

void BM_SilhouetteLinesNoisySphere(benchmark::State& state) {
  Mesh sphere;
  AddSphere(sphere, {}, 500, 1000, 100, 0.0002f);  // about 1,000,000 triangles
  SilhouetteFrame(state, sphere);
}
BENCHMARK(BM_SilhouetteLinesNoisySphere)->Unit(benchmark::kMicrosecond);

const Mesh& Panel() {
  static const Mesh panel = MakeScanPanel(700, 700, 400, 320, 0.3f, 11);  // 980,000 triangles
  return panel;
}

void BM_ScanIndexBuild(benchmark::State& state) {
  Panel();  // made once, outside the timing
  for (auto _ : state) {
    ScanIndex index;
    index.Build(Panel());
    benchmark::DoNotOptimize(index.cellTriangles.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(Panel().vertices.size() / 3));
}
BENCHMARK(BM_ScanIndexBuild)->Unit(benchmark::kMillisecond);

void BM_ScanIndexRay(benchmark::State& state) {
  ScanIndex index;
  index.Build(Panel());
  std::mt19937 random(1);
  std::uniform_real_distribution<float> x(0, 400), y(0, 320), tilt(-0.3f, 0.3f);
  int hits = 0;
  for (auto _ : state) {
    const ScanHit hit =
        index.Ray({x(random), y(random), 200}, Vec3{tilt(random), tilt(random), -1}.normalized());
    hits += hit.hit;
  }
  state.counters["hitRate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_ScanIndexRay);

// Points up to spread mm off the panel's surface: deviation checks sit near
// it, while far points make the shell search visit many empty cells.
void ScanIndexNearest(benchmark::State& state, float spread) {
  ScanIndex index;
  index.Build(Panel());
  std::mt19937 random(2);
  std::uniform_real_distribution<float> x(0, 400), y(0, 320), off(-spread, spread);
  for (auto _ : state) {
    const float px = x(random), py = y(random);
    float signedDistance = 0;
    benchmark::DoNotOptimize(
        index.Nearest({px, py, ScanPanelHeight(px, py, 400, 320) + off(random)}, signedDistance));
  }
}

void BM_ScanIndexNearestClose(benchmark::State& state) {
  ScanIndexNearest(state, 1);
}
BENCHMARK(BM_ScanIndexNearestClose);

void BM_ScanIndexNearestFar(benchmark::State& state) {
  ScanIndexNearest(state, 40);
}
BENCHMARK(BM_ScanIndexNearestFar);

}  // namespace
