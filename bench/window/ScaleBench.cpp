// The viewport and the window at scale, each against the floor a person could not beat:
//   viewport_orbit  one orbiting frame of a closed sphere of about a million (and a hundred
//                   thousand) triangles in the real view, against a bare OpenGL 3.3 core
//                   program drawing the same sphere as one indexed list with the same light
//   viewport_open   a million-triangle binary STL from the file to the first frame that shows
//                   it, against reading and welding the file alone
//   first_paint     the program's own first paint (KESK_TIMING), median of five starts,
//                   against a bare main window of the same style started the same way
// The soak of the whole window lives in WindowSoakBench.cpp.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window
//   --benchmark_filter='viewport_|first_paint'

#include "geometry/CornerWeld.h"
#include "geometry/Mesh.h"
#include "geometry/SmoothAndEdge.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QOpenGLBuffer>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <memory>
#include <utility>
#include <vector>

#include "BenchApp.h"
#include "BenchMeshes.h"

namespace {

constexpr float kScalePi = 3.14159265358979f;

// A closed sphere of 2 x slices x (stacks - 1) triangles, smooth everywhere, with three
// unshared corners a triangle as the readers give it.
Mesh ScaleSphere(int slices, int stacks, float radius) {
  Mesh mesh;
  auto at = [&](int i, int j) {
    const float theta = kScalePi * float(j) / float(stacks);
    const float phi = 2 * kScalePi * float(i % slices) / float(slices);
    return Vec3{radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                radius * std::cos(theta)};
  };
  auto corner = [&](const Vec3& p) {
    mesh.vertices.push_back({p, p.normalized()});
    GrowBox(mesh.boxMin, mesh.boxMax, p);
  };
  mesh.vertices.reserve(size_t(6) * size_t(slices) * size_t(stacks));
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      const Vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      if (j > 0) {
        corner(a);
        corner(b);
        corner(d);
      }
      if (j < stacks - 1) {
        corner(d);
        corner(b);
        corner(c);
      }
    }
  return mesh;
}

// The view and the floor draw at the same size, so that their ratio is of the same pixels.
constexpr int kScaleWidth = 1280;
constexpr int kScaleHeight = 800;

void ScaleOrbitOurs(benchmark::State& state) {
  BenchApp();
  const int slices = int(state.range(0));
  ViewportWidget view;
  if (!BenchViewShown(view, state)) return;
  std::vector<ViewportPart> parts;
  parts.push_back(BenchPartOf(ScaleSphere(slices, slices / 2, 200), QStringLiteral("sphere")));
  view.TakeParts(std::move(parts));
  const double triangles = double(view.TriangleCount());
  view.DrawOneFrameMs();  // the upload
  for (auto _ : state) {
    view.CameraNow().Orbit(6, 1);
    state.SetIterationTime(view.DrawOneFrameMs() / 1000);
  }
  state.counters["triangles"] = triangles;
  if (qEnvironmentVariableIsSet("SHOTS")) view.grabFramebuffer().save(QString("/tmp/ours-%1.png").arg(slices));
}

// The least a program can do to show the same sphere: welded corners, one index list,
// the view's light, one depth test, no sky, grid or edges.
class ScaleFloorView : public QOpenGLWidget, protected QOpenGLFunctions_3_3_Core {
 public:
  explicit ScaleFloorView(const Mesh& mesh) {
    const CornerWeld weld = WeldCorners(mesh.vertices);
    for (const std::uint32_t c : weld.first) corners.push_back(mesh.vertices[c]);
    indices.assign(weld.shared.begin(), weld.shared.end());
  }
  ~ScaleFloorView() override {
    makeCurrent();
    target.reset();
    array.destroy();
    vertexBuffer.destroy();
    indexBuffer.destroy();
    doneCurrent();
  }
  Camera camera;
  int samples = 0;
  double DrawOneFrameMs() {
    makeCurrent();
    QElapsedTimer timer;
    timer.start();
    paintGL();
    glFinish();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    doneCurrent();
    return ms;
  }

 protected:
  void initializeGL() override {
    initializeOpenGLFunctions();
    program.addShaderFromSourceCode(QOpenGLShader::Vertex,
                                    "#version 330 core\n"
                                    "layout(location = 0) in vec3 inPosition;\n"
                                    "layout(location = 1) in vec3 inNormal;\n"
                                    "uniform mat4 uViewProjection;\n"
                                    "out vec3 vWorld;\n"
                                    "out vec3 vNormal;\n"
                                    "void main() {\n"
                                    "  vWorld = inPosition;\n"
                                    "  vNormal = inNormal;\n"
                                    "  gl_Position = uViewProjection * vec4(inPosition, 1.0);\n"
                                    "}\n");
    program.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                    "#version 330 core\n"
                                    "in vec3 vWorld;\n"
                                    "in vec3 vNormal;\n"
                                    "uniform vec3 uEye;\n"
                                    "out vec4 outColour;\n"
                                    "void main() {\n"
                                    "  vec3 toEye = normalize(uEye - vWorld);\n"
                                    "  vec3 n = length(vNormal) > 1e-8 ? normalize(vNormal) : toEye;\n"
                                    "  if (!gl_FrontFacing) n = -n;\n"
                                    "  float fill = 0.3 + 0.14 * (0.5 + 0.5 * n.z);\n"
                                    "  float key = 0.52 * max(0.0, dot(n, normalize(vec3(0.4, 0.6, 0.8))));\n"
                                    "  float rim = 0.1 * pow(1.0 - abs(dot(n, toEye)), 3.0);\n"
                                    "  outColour = vec4(vec3(0.72, 0.74, 0.77) * min(1.0, fill + key + rim), 1.0);\n"
                                    "}\n");
    program.link();
    array.create();
    array.bind();
    vertexBuffer.create();
    vertexBuffer.bind();
    vertexBuffer.allocate(corners.data(), int(corners.size() * sizeof(Vertex)));
    indexBuffer.create();
    indexBuffer.bind();
    indexBuffer.allocate(indices.data(), int(indices.size() * sizeof(quint32)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    array.release();
  }
  void paintGL() override {
    // Colour and a depth buffer alone, at the samples the view draws with.
    const QSize pixels = size() * devicePixelRatioF();
    if (!target || target->size() != pixels) {
      QOpenGLFramebufferObjectFormat kind;
      kind.setSamples(samples);
      kind.setAttachment(QOpenGLFramebufferObject::Depth);
      target = std::make_unique<QOpenGLFramebufferObject>(pixels, kind);
    }
    target->bind();
    glViewport(0, 0, int(width() * devicePixelRatioF()), int(height() * devicePixelRatioF()));
    // The view's reversed depth, so that both draw the same frames through the same camera.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glClearDepth(0.0);
    glClearColor(0.9f, 0.92f, 0.94f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Mat4 viewProjection =
        camera.ProjectionMatrix(float(width()) / float(std::max(1, height()))) * camera.ViewMatrix();
    const Vec3 eye = camera.FacingEye();
    program.bind();
    glUniformMatrix4fv(program.uniformLocation("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    program.setUniformValue("uEye", QVector3D(eye.x, eye.y, eye.z));
    array.bind();
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    array.release();
    program.release();
    target->release();
    if (qEnvironmentVariableIsSet("SHOTS")) shot = target->toImage();
  }

 public:
  QImage shot;

 private:

 private:
  std::vector<Vertex> corners;
  std::vector<quint32> indices;
  QOpenGLShaderProgram program;
  std::unique_ptr<QOpenGLFramebufferObject> target;
  QOpenGLVertexArrayObject array;
  QOpenGLBuffer vertexBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer indexBuffer{QOpenGLBuffer::IndexBuffer};
};

void ScaleOrbitFloor(benchmark::State& state) {
  BenchApp();
  const int slices = int(state.range(0));
  // The mesh and the camera the real view draws the same sphere with.
  Mesh sphere;
  Camera camera;
  int samples = 0;
  {
    ViewportWidget framer;
    if (!BenchViewShown(framer, state)) return;
    std::vector<ViewportPart> parts;
    parts.push_back(BenchPartOf(ScaleSphere(slices, slices / 2, 200), QStringLiteral("sphere")));
    framer.TakeParts(std::move(parts));
    sphere = framer.Parts().front().mesh;
    camera = framer.CameraNow();
    samples = framer.format().samples();
  }
  ScaleFloorView view(sphere);
  view.camera = camera;
  view.samples = samples;
  view.resize(kScaleWidth, kScaleHeight);
  view.show();
  QElapsedTimer waited;
  waited.start();
  while (!view.isValid() && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!view.isValid()) {
    state.SkipWithError("no OpenGL 3.3 core context here");
    return;
  }
  view.DrawOneFrameMs();
  for (auto _ : state) {
    view.camera.Orbit(6, 1);
    state.SetIterationTime(view.DrawOneFrameMs() / 1000);
  }
  state.counters["triangles"] = double(sphere.vertices.size() / 3);
  if (qEnvironmentVariableIsSet("SHOTS")) view.shot.save(QString("/tmp/floor-%1.png").arg(slices));
}

// A binary STL of the million-triangle sphere, written once.
QString ScaleSphereFile() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const Mesh mesh = ScaleSphere(1000, 500, 200);
    QByteArray bytes(80, ' ');
    const quint32 count = quint32(mesh.vertices.size() / 3);
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    bytes.reserve(84 + qsizetype(count) * 50);
    for (size_t t = 0; t < mesh.vertices.size(); t += 3) {
      const Vec3 n = (mesh.vertices[t + 1].position - mesh.vertices[t].position)
                         .cross(mesh.vertices[t + 2].position - mesh.vertices[t].position)
                         .normalized();
      const float facet[12] = {n.x,
                               n.y,
                               n.z,
                               mesh.vertices[t].position.x,
                               mesh.vertices[t].position.y,
                               mesh.vertices[t].position.z,
                               mesh.vertices[t + 1].position.x,
                               mesh.vertices[t + 1].position.y,
                               mesh.vertices[t + 1].position.z,
                               mesh.vertices[t + 2].position.x,
                               mesh.vertices[t + 2].position.y,
                               mesh.vertices[t + 2].position.z};
      bytes.append(reinterpret_cast<const char*>(facet), sizeof facet);
      bytes.append(2, '\0');
    }
    const QString file = dir.filePath("sphere.stl");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) std::abort();
    return file;
  }();
  return path;
}

double ScaleResidentBytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() < 2 ? -1 : fields[1].toDouble() * double(sysconf(_SC_PAGESIZE));
}

void ScaleOpenOurs(benchmark::State& state) {
  BenchApp();
  const QString path = ScaleSphereFile();
  ViewportWidget view;
  if (!BenchViewShown(view, state)) return;
  view.DrawOneFrameMs();
  const double before = ScaleResidentBytes();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QString reason;
    if (!view.OpenPart(path, reason)) {
      state.SkipWithError(reason.toStdString().c_str());
      return;
    }
    view.DrawOneFrameMs();
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
  }
  // What the shown sphere holds, the drawing's buffers in Mesa's memory included.
  malloc_trim(0);
  state.counters["bytes_per_triangle"] = (ScaleResidentBytes() - before) / double(view.TriangleCount());
  state.counters["triangles"] = double(view.TriangleCount());
  // What the view itself holds of it, by the storage each kind has taken; the rest of
  // bytes_per_triangle is the drawing's buffers and what Mesa keeps for them.
  const ViewportPart& shown = view.Parts().front();
  const double triangles = std::max(1.0, double(view.TriangleCount()));
  state.counters["mesh_bytes"] = double(shown.mesh.vertices.HeldBytes()) / triangles;
  state.counters["edges_bytes"] = double(shown.edges.edges.capacity() * sizeof(MeshEdge) +
                                         (shown.edges.points.size() + shown.edges.faceNormals.size()) * sizeof(Vec3)) /
                                  triangles;
  state.counters["weld_bytes"] =
      shown.weld ? double((shown.weld->shared.capacity() + shown.weld->first.capacity()) * sizeof(std::uint32_t)) /
                       triangles
                 : 0;
}

void ScaleOpenFloor(benchmark::State& state) {
  const std::string path = QFile::encodeName(ScaleSphereFile()).toStdString();
  for (auto _ : state) {
    Mesh mesh;
    std::string why;
    LoadMeshFromSTL(path, mesh, why);
    benchmark::DoNotOptimize(SmoothAndEdge(mesh, 25, 1e-4f));
  }
}

// The median of five first paints that the program says on stderr with KESK_TIMING;
// phases, when given, gets the steps the median start said it took.
double ScaleMedianFirstPaintMs(const QString& program, const QStringList& arguments, const QString& home,
                               QStringList* phases = nullptr) {
  std::vector<std::pair<double, QStringList>> times;
  for (int i = 0; i < 5; ++i) {
    // Each start in a home of its own, as fresh as a first start.
    const QString fresh = QStringLiteral("%1/%2-%3").arg(home, QFileInfo(program).fileName()).arg(i);
    QDir().mkpath(fresh);
    QByteArray err;
    const double ms = BenchFirstPaintOf(program, arguments, fresh, QByteArray(), err);
    QStringList steps;
    for (const QString& line : QString::fromUtf8(err).split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1String("KESK_TIMING "))) steps << line.mid(12);
    if (ms >= 0) times.emplace_back(ms, steps);
  }
  if (times.empty()) return -1;
  std::sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (phases) *phases = times[times.size() / 2].second;
  return times[times.size() / 2].first;
}

void ScaleFirstPaint(benchmark::State& state) {
  BenchApp();
  const QString program = QCoreApplication::applicationDirPath() + "/dazovived";
  QTemporaryDir home;
  for (auto _ : state) {
    QStringList phases;
    const double ours = ScaleMedianFirstPaintMs(program, {}, home.path(), &phases);
    if (ours < 0) {
      state.SkipWithError("the workbench said no first paint");
      return;
    }
    const double bare =
        ScaleMedianFirstPaintMs(QCoreApplication::applicationDirPath() + "/kesk_bench_bare_window", {}, home.path());
    if (bare < 0) {
      state.SkipWithError("the bare window said no first paint");
      return;
    }
    state.SetIterationTime(ours / 1000);
    state.counters["bare_ms"] = bare;
    state.counters["ours_ms"] = ours;
    state.counters["ratio"] = ours / std::max(1e-3, bare);
    // Where the median start's time went, step by step.
    std::fprintf(stderr, "first_paint: ours %.0f ms, the bare window %.0f ms, %.1fx; the median start's steps: %s\n",
                 ours, bare, ours / std::max(1e-3, bare), qPrintable(phases.join(QStringLiteral(", "))));
  }
}

}  // namespace

BENCHMARK(ScaleOrbitOurs)->Name("viewport_orbit/ours")->Arg(1000)->Arg(316)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ScaleOrbitFloor)->Name("viewport_orbit/floor")->Arg(1000)->Arg(316)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ScaleOpenOurs)->Name("viewport_open/ours")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScaleOpenFloor)->Name("viewport_open/floor")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScaleFirstPaint)->Name("first_paint")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
