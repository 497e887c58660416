// The geometry library timed side by side with two general-purpose libraries,
// Open CASCADE (NURBS) and assimp (mesh files), on the same inputs in one
// process: each row prints our median, theirs, and the ratio ours / theirs
// (above 1 means we are slower). Readers are also timed cold, one read in a
// fresh process, since first touches of fresh memory are slow on some machines.
//
//   kesk_yardstick [repetitions]        the table
//   kesk_yardstick --cold WHO PATH      one read, its milliseconds on stdout

#include "geometry/Mesh.h"
#include "geometry/Numeric.h"
#include "geometry/Nurbs.h"
#include "geometry/Scan.h"
#include "geometry/SmoothAndEdge.h"

#include <assimp/scene.h>
#include <BSplSLib.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <assimp/Importer.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "../geometry/GeometryBenchInputs.h"

namespace {

// How many timed runs each median is taken over. main replaces it from the command line and keeps
// it at 1 or more, which Median relies on.
int gRepetitions = 5;

// Milliseconds on a clock that is never set back, so a change of the system time cannot spoil a
// measurement. Only the difference of two calls means anything.
double Now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Takes its own copy, so sorting leaves the caller's runs in order. An even count averages the
// middle two: 1, 2, 4, 9 gives 3. The list must not be empty.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Both medians, the two taking turns run by run, so that a change in the
// machine's load between them falls on both alike.
std::pair<double, double> TimeBoth(const std::function<void()>& ours, const std::function<void()>& theirs) {
  // One untimed run of each comes first, so that caches, lazy set-up and first touches of memory
  // are paid before timing. With 5 repetitions each side therefore runs 6 times.
  ours();
  theirs();
  std::vector<double> a, b;
  for (int r = 0; r < gRepetitions; ++r) {
    double start = Now();
    ours();
    a.push_back(Now() - start);
    start = Now();
    theirs();
    b.push_back(Now() - start);
  }
  return {Median(a), Median(b)};
}

// Each timed body leaves a result here. A volatile write has to happen, so the optimiser cannot
// drop the work that led to it.
volatile double gSink = 0;

// Both times are in milliseconds: 3 against 2 prints a ratio of 1.50. The flush shows each row as
// soon as it is measured, even when the output goes to a file or pipe.
void Row(const char* work, double ours, double theirs, const char* against) {
  std::printf("| %-44s | %9.2f ms | %9.2f ms | %6.2f x | %s\n", work, ours, theirs, ours / theirs, against);
  std::fflush(stdout);
}

// ---- NURBS

Handle(Geom_BSplineSurface) ToOcct(const NurbsSurface& s) {
  TColgp_Array2OfPnt poles(1, s.uCount, 1, s.vCount);
  TColStd_Array2OfReal weights(1, s.uCount, 1, s.vCount);
  for (int i = 0; i < s.uCount; ++i)
    for (int j = 0; j < s.vCount; ++j) {
      // Our poles lie in one flat list with v running fastest, while the other library counts from
      // 1. With vCount 4, i = 1 and j = 2 read entry 6 and fill pole (2, 3).
      const size_t k = size_t(i) * size_t(s.vCount) + size_t(j);
      poles.SetValue(i + 1, j + 1, gp_Pnt(s.poles[k].x, s.poles[k].y, s.poles[k].z));
      // An empty weight list marks a surface without weights. The ones written here only fill the
      // array, which is then left unused.
      weights.SetValue(i + 1, j + 1, s.weights.empty() ? 1.0 : s.weights[k]);
    }
  auto reals = [](const std::vector<double>& v) {
    TColStd_Array1OfReal a(1, int(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a.SetValue(int(i) + 1, v[i]);
    return a;
  };
  auto ints = [](const std::vector<int>& v) {
    TColStd_Array1OfInteger a(1, int(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a.SetValue(int(i) + 1, v[i]);
    return a;
  };
  // A patch without weights takes the constructor without them, so both libraries are timed on a
  // plain surface. Knots go in as distinct values, with their multiplicities beside them.
  if (s.weights.empty())
    return new Geom_BSplineSurface(poles, reals(s.uKnots), reals(s.vKnots), ints(s.uMults), ints(s.vMults),
                                   s.uDegree, s.vDegree);
  return new Geom_BSplineSurface(poles, weights, reals(s.uKnots), reals(s.vKnots), ints(s.uMults),
                                 ints(s.vMults), s.uDegree, s.vDegree);
}

void NurbsRows(bool rational) {
  const NurbsSurface ours = BenchNurbsPatch(rational);
  // Converted once, outside the timed bodies, so neither side pays for it.
  const Handle(Geom_BSplineSurface) theirs = ToOcct(ours);
  const std::vector<std::pair<double, double>> at = BenchScatteredParameters();
  const auto [a, b] = TimeBoth(
      [&] {
        double sum = 0;
        for (const auto& [u, v] : at) {
          const SurfacePoint p = SurfaceAt(ours, u, v);
          // Summing the point and all three second derivatives makes each of them needed, so none
          // can be skipped as unused. The other side adds up the same four values.
          sum += p.point.z + p.duu.z + p.duv.z + p.dvv.z;
        }
        gSink = sum;
      },
      [&] {
        double sum = 0;
        gp_Pnt p;
        gp_Vec du, dv, duu, dvv, duv;
        for (const auto& [u, v] : at) {
          theirs->D2(u, v, p, du, dv, duu, dvv, duv);
          sum += p.Z() + duu.Z() + duv.Z() + dvv.Z();
        }
        gSink = sum;
      });
  Row(rational ? "NURBS point + D1 + D2, rational bicubic, 4096" : "NURBS point + D1 + D2, bicubic, 4096", a,
      b, "Geom_BSplineSurface::D2");

  const int n = 256;
  auto tessellate = [&] {
    const SurfaceGrid grid = Tessellate(ours, n, n);
    gSink = grid.points.back().z;
  };
  // Takes the surface itself or its adaptor, since both offer D2 with the same arguments. The
  // parameters run from 0 / 255 to 255 / 255, so both ends of the 0 to 1 range are included.
  auto grid = [&](auto& surface) {
    double sum = 0;
    gp_Pnt p;
    gp_Vec du, dv, duu, dvv, duv;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        surface.D2(double(i) / (n - 1), double(j) / (n - 1), p, du, dv, duu, dvv, duv);
        sum += p.Z();
      }
    gSink = sum;
  };
  const auto [t, d2] = TimeBoth(tessellate, [&] { grid(*theirs); });
  GeomAdaptor_Surface adaptor(theirs);
  // Ours is timed again beside the adaptor instead of reusing t, so each ratio comes from runs
  // that took turns. The adaptor is built before timing and keeps its state from one run to the
  // next.
  const auto [t2, cached] = TimeBoth(tessellate, [&] { grid(adaptor); });
  Row(rational ? "Tessellate 256 x 256, rational" : "Tessellate 256 x 256", t, d2,
      "a Geom_BSplineSurface::D2 grid");
  Row(rational ? "Tessellate 256 x 256, rational" : "Tessellate 256 x 256", t2, cached,
      "a GeomAdaptor_Surface::D2 grid (span cache)");
}

// ---- files

std::string gFolder;

// A gently waved sheet, so that numbers are not all alike.
Mesh Sheet(int columns, int rows) {
  Mesh mesh = GenerateBenchmarkPlane(columns, rows, 1000);
  // Only the height changes, and it stays within 3 either way.
  for (Vertex& v : mesh.vertices.Flat())
    v.position.y = 3 * std::sin(v.position.x * 0.05f) * std::cos(v.position.z * 0.04f);
  return mesh;
}

// The writers put their file in gFolder, so main must have made that folder first. Removing the
// file is left to the caller.
std::string WriteBinaryStl(const Mesh& mesh) {
  const std::string path = gFolder + "/binary.stl";
  BenchWriteBinaryStl(mesh, path);
  return path;
}

std::string WriteAsciiStl(const Mesh& mesh) {
  const std::string path = gFolder + "/ascii.stl";
  BenchWriteAsciiStl(mesh, path, "yardstick");
  return path;
}

std::string WritePly(int side) {
  const std::string path = gFolder + "/grid.ply";
  BenchWritePly(side, path);
  return path;
}

// The ending of the path picks the reader, and anything but .ply is read as STL. A failed read
// ends the process with 1, which Cold sees when this runs in its child. The mesh is freed on
// return, so that is part of the time too.
void ReadOurs(const std::string& path) {
  Mesh mesh;
  std::string why;
  const bool ok = path.ends_with(".ply") ? LoadScanMesh(path, mesh, why) : LoadMeshFromSTL(path, mesh, why);
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    std::exit(1);
  }
  gSink = mesh.vertices.back().position.x;
}

void ReadTheirs(const std::string& path) {
  Assimp::Importer importer;
  // The 0 asks for no post-processing, so only the import itself is timed. The importer owns the
  // scene and frees it on return, inside the measured time.
  const aiScene* scene = importer.ReadFile(path, 0);
  if (!scene || scene->mNumMeshes == 0) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), importer.GetErrorString());
    std::exit(1);
  }
  gSink = scene->mMeshes[0]->mVertices[0].x;
}

// Into one buffer kept between warm runs: the page cache's copy speed alone.
void ReadFile(const std::string& path) {
  // The untimed first run in TimeBoth grows the buffer, and later runs on the same file find it
  // the right size. A cold run is a new process and pays for the growth.
  static std::vector<char> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  bytes.resize(std::filesystem::file_size(path));
  size_t done = 0;
  while (done < bytes.size()) {
    // One read may return fewer bytes than asked for, so the loop goes on from where the last one
    // stopped, until the file is complete or a read gives nothing.
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got <= 0) break;
    done += size_t(got);
  }
  ::close(fd);
  gSink = bytes.back();
}

void Run(const std::string& who, const std::string& path) {
  if (who == "ours")
    ReadOurs(path);
  else if (who == "theirs")
    ReadTheirs(path);
  else
    ReadFile(path);
}

// One read in a fresh process of this same program; the median of the repetitions.
double Cold(const char* self, const std::string& who, const std::string& path) {
  std::vector<double> runs;
  for (int r = 0; r < gRepetitions; ++r) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
      // The child's standard output becomes the pipe, so the time that main prints in its --cold
      // branch arrives here.
      dup2(pipeEnds[1], 1);
      close(pipeEnds[0]);
      // Replacing the process image gives the read fresh memory, though the file may still be in
      // the page cache. execl does not search PATH, so self must be a usable path. The child times
      // itself, so starting it is not counted.
      execl(self, self, "--cold", who.c_str(), path.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl failed. _exit skips the flushing of output buffers copied from the
      // parent, which could otherwise be written twice.
      _exit(127);
    }
    // The parent must drop its own write end, or the read below would wait forever on a child that
    // died without printing.
    close(pipeEnds[1]);
    char text[64] = {};
    // One byte is held back, so the zeroed buffer always ends the text for strtod.
    const ssize_t got = read(pipeEnds[0], text, sizeof text - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A missing or failed run stops the whole program, so that no median is taken over fewer runs
    // than stated.
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    runs.push_back(std::strtod(text, nullptr));
  }
  return Median(runs);
}

void ReaderRows(const char* self, const char* work, const std::string& path, bool againstFile) {
  const auto [ours, theirs] = TimeBoth([&] { ReadOurs(path); }, [&] { ReadTheirs(path); });
  Row((std::string(work) + ", warm").c_str(), ours, theirs, "assimp");
  // Kept, because the last row against the plain file read uses it again.
  const double oursCold = Cold(self, "ours", path);
  Row((std::string(work) + ", cold").c_str(), oursCold, Cold(self, "theirs", path), "assimp");
  if (againstFile) {
    // Writing the result's vertices into fresh memory, page by page as any plain fill
    // does; the reader asks for large pages, so it can beat this row.
    const size_t count = std::filesystem::file_size(path) / 50 * 3;
    // The count takes 50 bytes per facet, as in binary STL, and three vertices for each. For
    // 2,000,000 facets the file has 100,000,084 bytes, so the header adds one facet and count is
    // 6,000,003.
    const auto [ours2, fill] = TimeBoth([&] { ReadOurs(path); },
                                        [&] {
                                          std::vector<Vertex> vertices;
                                          vertices.reserve(count);
                                          for (size_t i = 0; i < count; ++i)
                                            vertices.push_back({{float(i), 0, 0}, {}});
                                          gSink = vertices.back().position.x;
                                        });
    Row((std::string(work) + ", warm").c_str(), ours2, fill, "filling the result's vertices alone");
    const auto [ours3, file] = TimeBoth([&] { ReadOurs(path); }, [&] { ReadFile(path); });
    Row((std::string(work) + ", warm").c_str(), ours3, file, "reading the file from the page cache");
    Row((std::string(work) + ", cold").c_str(), oursCold, Cold(self, "file", path),
        "reading the file from the page cache");
  }
}

// ---- welding

struct KeyHash {
  size_t operator()(const std::array<int64_t, 3>& k) const {
    // The multipliers make the order of the coordinates matter. With a bare xor, (1, 2, 0) and (2,
    // 1, 0) would share a hash, and a regular grid is full of such pairs.
    return std::hash<int64_t>()(k[0]) * 0x9e3779b97f4a7c15ULL ^
           std::hash<int64_t>()(k[1]) * 0xc2b2ae3d27d4eb4fULL ^ std::hash<int64_t>()(k[2]);
  }
};

// The plain way: a weld by unordered_map, then the edge table the same way.
void MapWeld(const Mesh& mesh, double step) {
  const size_t corners = mesh.vertices.size();
  std::unordered_map<std::array<int64_t, 3>, int32_t, KeyHash> welded;
  welded.reserve(corners / 4);
  std::vector<int32_t> weld(corners);
  for (size_t c = 0; c < corners; ++c) {
    const Vec3& p = mesh.vertices[c].position;
    // Points weld when they round to the same cell, not by their distance. With a step of 0.0001,
    // 0.00012 and 0.00014 both give 1, while 0.00016 gives 2.
    const std::array<int64_t, 3> key = {Numeric::RoundSaturate(p.x / step),
                                        Numeric::RoundSaturate(p.y / step),
                                        Numeric::RoundSaturate(p.z / step)};
    // A new key takes the map's size before insertion, so points are numbered 0, 1, 2 in order of
    // first sight. A known key keeps its number.
    weld[c] = welded.try_emplace(key, int32_t(welded.size())).first->second;
  }
  std::unordered_map<uint64_t, std::array<int32_t, 2>> edges;
  // Where two triangles share each edge, there are half as many edges as corners, so the table
  // need not grow while it fills.
  edges.reserve(corners / 2);
  for (size_t t = 0; t < corners / 3; ++t)
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t a = uint32_t(weld[3 * t + k]), b = uint32_t(weld[3 * t + (k + 1) % 3]);
      // The smaller end goes in the upper 32 bits, so 5 to 9 and 9 to 5 meet in one entry. It
      // starts with this triangle and -1 for no neighbour yet.
      const auto [it, fresh] = edges.try_emplace(uint64_t(std::min(a, b)) << 32 | std::max(a, b),
                                                 std::array<int32_t, 2>{int32_t(t), -1});
      // The second triangle takes the free place, and later ones on the same edge are not
      // recorded. An edge that keeps its -1 has a triangle on one side only.
      if (!fresh && it->second[1] < 0) it->second[1] = int32_t(t);
    }
  gSink = double(edges.size());
}

}  // namespace

int main(int argc, char** argv) {
  // The child's side of Cold: one read, with nothing but its time on standard output, since the
  // parent parses that text as a number.
  if (argc == 4 && std::string(argv[1]) == "--cold") {
    const double start = Now();
    Run(argv[2], argv[3]);
    std::printf("%.3f\n", Now() - start);
    return 0;
  }
  // Text that is not a number reads as 0 and is raised to 1.
  if (argc > 1) gRepetitions = std::max(1, std::atoi(argv[1]));
  std::string pattern = (std::filesystem::temp_directory_path() / "kesk-yardstick-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the string must be writable and holds
  // the real folder afterwards.
  if (!mkdtemp(pattern.data())) return 1;
  gFolder = pattern;

  std::printf("Medians of %d runs, one core; ratio = ours / theirs.\n\n", gRepetitions);
  std::printf("| %-44s | %12s | %12s | %8s | against\n", "work", "ours", "theirs", "ratio");
  NurbsRows(false);
  NurbsRows(true);

  // 500 by 200 cells of two triangles each. The file must stay until its rows are done, since the
  // cold children open it by path.
  const std::string ascii = WriteAsciiStl(Sheet(500, 200));  // 200,000 facets
  ReaderRows(argv[0], "ASCII STL, 200k facets", ascii, false);
  std::filesystem::remove(ascii);
  const std::string binary = WriteBinaryStl(Sheet(1000, 1000));  // 2,000,000 facets
  ReaderRows(argv[0], "binary STL, 2M facets", binary, true);
  std::filesystem::remove(binary);
  const std::string ply = WritePly(1000);  // 1,000,000 vertices
  ReaderRows(argv[0], "PLY, 1M vertices", ply, false);
  std::filesystem::remove(ply);

  {
    Mesh plane = GenerateBenchmarkPlane(1000, 1000, 1000);  // 2,000,000 triangles
    // Both sides get the same flat plane and 1e-4, and both end by counting edges.
    const auto [ours, theirs] = TimeBoth(
        [&] { gSink = double(SmoothAndEdge(plane, 25, 1e-4f).edges.size()); }, [&] { MapWeld(plane, 1e-4); });
    Row("SmoothAndEdge, 2M-triangle plane", ours, theirs, "an unordered_map weld and edge table");
  }
  std::filesystem::remove_all(gFolder);
  return 0;
}
