// Body colours on the part in hand and on whole parts, a study's solver mesh drawn as a
// net of lines over the part, and the wheel zoom that glides over a few frames.

#include "viewport/ViewportWidget.h"

#include "common/FieldRecord.h"

#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

const Vec3 kSolverMeshInk{0.1f, 0.14f, 0.2f};

// One segment from a to b, both ends in one colour.
void Line(std::vector<GridVertex>& lines, const Vec3& a, const Vec3& b, const Vec3& colour) {
  lines.push_back({a.x, a.y, a.z, colour.x, colour.y, colour.z});
  lines.push_back({b.x, b.y, b.z, colour.x, colour.y, colour.z});
}

}  // namespace

// ---- face and part paint ----

void ViewportWidget::SetFaceColours(const QHash<int, Vec3>& colours) {
  if (faceColours.isEmpty() && colours.isEmpty()) return;
  faceColours = colours;
  update();
}

void ViewportWidget::SetPartPaint(int index, bool painted, const Vec3& colour) {
  if (index < 0 || size_t(index) >= parts.size()) return;
  parts[size_t(index)].painted = painted;
  parts[size_t(index)].paintColour = colour;
  update();
}

bool ViewportWidget::PartPaint(int index, Vec3& colour) const {
  if (index < 0 || size_t(index) >= parts.size() || !parts[size_t(index)].painted) return false;
  colour = parts[size_t(index)].paintColour;
  return true;
}

QList<ViewportWidget::ColourRun> ViewportWidget::FaceColourRuns(const Vec3& baseColour, int firstVertex) const {
  QList<ColourRun> runs;
  if (parts.empty()) return runs;
  const long long triangles = (long long)(Holder(parts.front()).mesh.vertices.size() / 3);
  if (faceRuns.empty()) {
    runs.append({firstVertex, int(3 * triangles), baseColour});
    return runs;
  }
  for (const Pick::FaceRun& run : faceRuns) {
    if (run.triangleCount < 1) continue;
    // A face table that does not fit the part's triangles draws none of its runs past them.
    if (run.firstTriangle < 0 || (long long)run.firstTriangle + run.triangleCount > triangles) continue;
    const auto painted = faceColours.constFind(run.face);
    runs.append({firstVertex + 3 * run.firstTriangle, 3 * run.triangleCount,
                 painted == faceColours.constEnd() ? baseColour : painted.value()});
  }
  return runs;
}

void ViewportWidget::DrawFaceColours(const Vec3& baseColour, int firstVertex, int colourLocation) {
  for (const ColourRun& run : FaceColourRuns(baseColour, firstVertex)) {
    glUniform3f(colourLocation, run.colour.x, run.colour.y, run.colour.z);
    DrawPartCorners(run.first, run.count);
  }
  glUniform3f(colourLocation, baseColour.x, baseColour.y, baseColour.z);
}

// ---- solver mesh overlay ----

void ViewportWidget::ShowSolverMesh(const FieldRecord& record) {
  solverLines.clear();
  solverTriangles = 0;
  solverUploadNeeded = true;
  if (record.vertices.isEmpty() || record.triangles.isEmpty()) {
    update();
    return;
  }
  const qsizetype points = record.vertices.size() / 3;
  solverTriangles = int(record.triangles.size() / 3);
  QSet<quint64> drawn;
  drawn.reserve(record.triangles.size());
  std::vector<GridVertex> lines;
  lines.reserve(size_t(record.triangles.size()) * 2);
  const float* xyz = record.vertices.constData();
  const qint32* corners = record.triangles.constData();
  for (int t = 0; t < solverTriangles; ++t) {
    const qint32* c = corners + 3 * qsizetype(t);
    // A triangle that names a vertex the record does not hold is left out whole.
    if (!std::all_of(c, c + 3, [points](qint32 k) { return k >= 0 && k < points; })) continue;
    for (int k = 0; k < 3; ++k) {
      const quint32 a = quint32(c[k]), b = quint32(c[(k + 1) % 3]);
      const quint64 key = (quint64(std::min(a, b)) << 32) | std::max(a, b);
      if (drawn.contains(key)) continue;
      drawn.insert(key);
      const float* p = xyz + 3 * qsizetype(a);
      const float* q = xyz + 3 * qsizetype(b);
      Line(lines, {p[0], p[1], p[2]}, {q[0], q[1], q[2]}, kSolverMeshInk);
    }
  }
  solverLines = std::move(lines);
  update();
}

void ViewportWidget::HideSolverMesh() {
  if (solverLines.empty() && solverTriangles == 0) return;
  solverLines.clear();
  solverTriangles = 0;
  solverUploadNeeded = true;
  update();
}

// The net is uploaded once when it changes; each frame only draws it, hidden behind
// nearer surfaces.
void ViewportWidget::DrawSolverMesh() {
  if (solverLines.empty() && !solverUploadNeeded) return;
  if (!solverArray.isCreated()) solverArray.create();
  if (!solverBuffer.isCreated()) {
    solverBuffer.create();
    solverUploadNeeded = true;
  }
  solverArray.bind();
  solverBuffer.bind();
  if (solverUploadNeeded) {
    solverBuffer.allocate(solverLines.data(), int(solverLines.size() * sizeof(GridVertex)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    solverVertexCount = int(solverLines.size());
    solverUploadNeeded = false;
  }
  if (solverVertexCount > 0) {
    handleProgram->bind();
    glUniformMatrix4fv(handleProgram->uniformLocation("uView"), 1, GL_FALSE, camera.ViewMatrix().m);
    glUniformMatrix4fv(handleProgram->uniformLocation("uProjection"), 1, GL_FALSE,
                       camera.ProjectionMatrix(ViewAspect()).m);
    handleProgram->setUniformValue("uNearMm", camera.NearMm());
    handleProgram->setUniformValue("uOrtho", camera.orthographic ? 1.0f : 0.0f);
    handleProgram->setUniformValue("uNudge", 1.0f);
    glLineWidth(std::min(1.0f, maxLineWidth));
    glDrawArrays(GL_LINES, 0, solverVertexCount);
    handleProgram->release();
  }
  solverArray.release();
  solverBuffer.release();
}

// ---- wheel glide ----

void ViewportWidget::Wheel(float steps, const QPointF& pixel, bool towardPointer) {
  if (!glideOn) {
    DollyToward(steps, pixel, towardPointer);
    return;
  }
  glidePixel = pixel;
  glideAtCursor = towardPointer;
  glide.amount += steps;
  if (!glideTimer) {
    glideTimer = new QTimer(this);
    glideTimer->setInterval(16);
    connect(glideTimer, &QTimer::timeout, this, &ViewportWidget::GlideTick);
  }
  // A turn during a glide only adds to what is left.
  if (glideTimer->isActive()) return;
  GlideTick();
  if (glide.amount != 0) glideTimer->start();
}

void ViewportWidget::GlideTick() {
  if (glide.amount != 0) DollyToward(glide.Tick(), glidePixel, glideAtCursor);
  if (glide.amount == 0 && glideTimer) glideTimer->stop();
}

bool ViewportWidget::GlideRunning() const {
  return glideTimer && glideTimer->isActive();
}
