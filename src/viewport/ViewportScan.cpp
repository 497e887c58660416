#include "viewport/ViewportWidget.h"

#include "common/Figures.h"
#include "geometry/Scan.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// ---- the open scan and the state of its fitted surfaces ----

namespace {

// The grid density every surface is sampled at, each way.
constexpr int kScanSurfaceSamples = 56;
// The current surface's tint while its control net is shown.
constexpr Vec3 kScanHighlightBlue{0.0f, 112.0f / 255.0f, 224.0f / 255.0f};

ScanVertex ScanVertexOf(const Vec3& position, const Vec3& normal, const Vec3& colour) {
  return {position.x, position.y, position.z, normal.x, normal.y, normal.z, colour.x, colour.y, colour.z};
}

// The reader counts facets as a binary STL lays them out; a file far shorter than its
// header's count says nothing to a designer by the facet it stopped at, whose count is
// the header's bytes, whatever they were. What is so: the triangles the header promises,
// the few the file's bytes could hold, and so what the file is. Empty for any other
// reason, which is said as the reader gives it.
QString CutShortSaid(const QString& path, const QString& reason) {
  static const QString kTruncated = QStringLiteral("binary STL truncated at facet ");
  if (!reason.startsWith(kTruncated)) return {};
  const qsizetype of = reason.lastIndexOf(QLatin1String(" of "));
  bool read = false;
  const qulonglong promised = of < 0 ? 0 : reason.mid(of + 4).toULongLong(&read);
  const qint64 bytes = QFileInfo(path).size();
  if (!read || bytes < 84) return {};
  const qint64 holds = (bytes - 84) / 50;
  return QStringLiteral("its header promises %1, but its %2 hold at most %3, so the file is cut short or is not an "
                        "STL file")
      .arg(Count(qint64(promised), QStringLiteral("triangle"), QStringLiteral("triangles")),
           Count(bytes, QStringLiteral("byte"), QStringLiteral("bytes")), Figures::Whole(holds));
}

Vec3 ScanSingle(const P3& p) {
  return {float(p.x), float(p.y), float(p.z)};
}

}  // namespace

bool ViewportWidget::LoadScan(const QString& path, QString& reason) {
  std::unique_ptr<ScanDoc> doc = ReadScan(path, reason);
  if (!doc) return false;
  TakeScan(std::move(doc), path);
  return true;
}

std::unique_ptr<ScanDoc> ViewportWidget::ReadScan(const QString& path, QString& reason) {
  auto doc = std::make_unique<ScanDoc>();
  std::string why;
  if (!LoadScanMesh(path.toStdString(), doc->mesh, why)) {
    // A reason about "the file" is said of the file by its name, as opening a part says
    // it: one sentence, not a refusal inside another.
    const QString read = QString::fromStdString(why);
    const QString cut = CutShortSaid(path, read);
    const QString said = cut.isEmpty() ? read : cut;
    const QString name = QFileInfo(path).fileName();
    reason = said.startsWith(QLatin1String("the file ")) ? QStringLiteral("%1 %2").arg(name, said.mid(9))
                                                         : QStringLiteral("%1 could not be read as a scan: %2").arg(name, said);
    return nullptr;
  }
  return doc;
}

void ViewportWidget::TakeScan(std::unique_ptr<ScanDoc> doc, const QString& path) {
  doc->path = path;
  doc->name = QFileInfo(path).fileName();
  static int loadings = 0;
  doc->serial = ++loadings;
  scanDoc = std::move(doc);
  // The index points into the document's own mesh, which never moves from here on.
  scanDoc->index.Build(scanDoc->mesh);
  // A new scan starts bare; the opacity, a handle drag's axis and the rectangle on
  // screen are the viewport's and stay.
  controlNet = false;
  scanTool = ScanTool::None;
  scanLook = ScanLook::Plain;
  scanCurrent = -1;
  poleU = -1;
  poleV = -1;
  scanPicks.clear();
  scanNeedsUpload = true;
  ScanChanged();
  FrameAll();
}

void ViewportWidget::CloseScan() {
  scanDoc.reset();
  scanPicks.clear();
  surfaceGrids.clear();
  surfaceDeviations.clear();
  scanTool = ScanTool::None;
  scanCurrent = -1;
  // The next paint empties both buffers.
  scanNeedsUpload = true;
  surfacesNeedUpload = true;
  update();
}

void ViewportWidget::ScanChanged() {
  surfaceGrids.clear();
  surfaceDeviations.clear();
  double low = 1e30, high = -1e30;
  if (scanDoc) {
    const QList<ScanSurface>& surfaces = scanDoc->surfaces;
    surfaceGrids.reserve(surfaces.size());
    surfaceDeviations.reserve(surfaces.size());
    for (const ScanSurface& surface : surfaces) {
      // An unsound surface keeps its place, so that both lists stay aligned with the surfaces.
      if (!NurbsSurfaceProblem(surface.nurbs).empty()) {
        surfaceGrids.append(SurfaceGrid());
        surfaceDeviations.append(ScanDeviation());
        continue;
      }
      surfaceGrids.append(Tessellate(surface.nurbs, kScanSurfaceSamples, kScanSurfaceSamples));
      const SurfaceGrid& grid = surfaceGrids.last();
      surfaceDeviations.append(scanLook == ScanLook::Deviation ? ScanModel::Deviation(scanDoc->index, grid)
                                                               : ScanDeviation());
      for (double k : grid.gaussian) {
        low = std::min(low, k);
        high = std::max(high, k);
      }
    }
    const int count = int(surfaces.size());
    if (scanCurrent >= count) scanCurrent = count > 0 ? 0 : -1;
  }
  if (low > high) low = high = 0;
  curvatureMin = low;
  curvatureMax = high;
  surfacesNeedUpload = true;
  update();
}

void ViewportWidget::SetScanTool(ScanTool tool) {
  scanTool = tool;
  scanRegionDragging = false;
  scanRegion = QRect();
  if (tool != ScanTool::CurveOnScan) scanPicks.clear();
  update();
}

void ViewportWidget::ClearScanPicks() {
  scanPicks.clear();
  update();
}

void ViewportWidget::SetScanOpacity(float opacity) {
  scanOpacity = std::clamp(opacity, 0.05f, 1.0f);
  update();
}

void ViewportWidget::SetScanLook(ScanLook look) {
  scanLook = look;
  ScanChanged();
}

void ViewportWidget::SetControlNet(bool on) {
  controlNet = on;
  if (!on) {
    poleU = -1;
    poleV = -1;
  }
}

void ViewportWidget::SetScanCurrent(int index) {
  scanCurrent = scanDoc && index >= 0 && index < int(scanDoc->surfaces.size()) ? index : -1;
  poleU = -1;
  poleV = -1;
}

// ---- the scan's two buffers ----

void ViewportWidget::FillScanBuffer(QOpenGLVertexArrayObject& array, QOpenGLBuffer& buffer,
                                    const std::vector<ScanVertex>& vertices) {
  if (!array.isCreated()) array.create();
  if (!buffer.isCreated()) buffer.create();
  array.bind();
  buffer.bind();
  buffer.allocate(vertices.data(), int(vertices.size() * sizeof(ScanVertex)));
  for (int attribute = 0; attribute < 3; ++attribute) {
    glVertexAttribPointer(GLuint(attribute), 3, GL_FLOAT, GL_FALSE, GLsizei(sizeof(ScanVertex)),
                          reinterpret_cast<void*>(qintptr(12 * attribute)));
    glEnableVertexAttribArray(GLuint(attribute));
  }
  array.release();
  buffer.release();
}

void ViewportWidget::UploadScan() {
  std::vector<ScanVertex> vertices;
  if (scanDoc) {
    vertices.reserve(scanDoc->mesh.vertices.size());
    for (const Vertex& v : scanDoc->mesh.vertices) vertices.push_back(ScanVertexOf(v.position, v.normal, kScanInk));
  }
  FillScanBuffer(scanArray, scanBuffer, vertices);
  scanVertexCount = int(vertices.size());
  scanNeedsUpload = false;
}

double ViewportWidget::ScanDeviationRange() const {
  double range = 0.001;
  for (const ScanDeviation& deviation : surfaceDeviations)
    if (deviation.ok) range = std::max({range, std::fabs(deviation.minMm), std::fabs(deviation.maxMm)});
  return range;
}

void ViewportWidget::UploadSurfaces() {
  // One range serves every surface, so that equal colours mean equal distances.
  const double range = ScanDeviationRange();
  const Vec3 tint = kSurfaceInk + (kScanHighlightBlue - kSurfaceInk) * 0.25f;
  std::vector<ScanVertex> vertices;
  for (qsizetype i = 0; i < surfaceGrids.size(); ++i) {
    const SurfaceGrid& grid = surfaceGrids.at(i);
    if (grid.points.empty() || grid.nu < 2 || grid.nv < 2) continue;
    const bool highlighted = i == scanCurrent && controlNet;
    const ScanDeviation* deviation = i < surfaceDeviations.size() ? &surfaceDeviations.at(i) : nullptr;
    const bool byDeviation = scanLook == ScanLook::Deviation && deviation && deviation->ok &&
                             deviation->distancesMm.size() == qsizetype(grid.points.size());
    const bool byCurvature = scanLook == ScanLook::Curvature && grid.gaussian.size() == grid.points.size();
    auto put = [&](int r, int c) {
      const size_t k = size_t(r) * size_t(grid.nv) + size_t(c);
      Vec3 colour = highlighted ? tint : kSurfaceInk;
      if (byDeviation)
        colour = ScanModel::DeviationColour(deviation->distancesMm.at(qsizetype(k)), range);
      else if (byCurvature)
        colour = ScanModel::CurvatureColour(grid.gaussian[k], curvatureMin, curvatureMax);
      const P3 n = k < grid.normals.size() ? grid.normals[k] : P3();
      vertices.push_back(ScanVertexOf(ScanSingle(grid.points[k]), ScanSingle(n), colour));
    };
    vertices.reserve(vertices.size() + size_t(grid.nu - 1) * size_t(grid.nv - 1) * 6);
    for (int r = 1; r < grid.nu; ++r) {
      for (int c = 1; c < grid.nv; ++c) {
        put(r - 1, c - 1);
        put(r, c - 1);
        put(r, c);
        put(r - 1, c - 1);
        put(r, c);
        put(r - 1, c);
      }
    }
  }
  FillScanBuffer(surfaceArray, surfaceBuffer, vertices);
  surfaceVertexCount = int(vertices.size());
  surfacesNeedUpload = false;
}

std::vector<ScanVertex> ViewportWidget::ScanBufferNow(bool surfaces) {
  QOpenGLBuffer& buffer = surfaces ? surfaceBuffer : scanBuffer;
  const int count = surfaces ? surfaceVertexCount : scanVertexCount;
  std::vector<ScanVertex> out;
  if (!context() || !buffer.isCreated() || count <= 0) return out;
  makeCurrent();
  out.resize(size_t(count));
  buffer.bind();
  if (!buffer.read(0, out.data(), int(out.size() * sizeof(ScanVertex)))) out.clear();
  buffer.release();
  doneCurrent();
  return out;
}

const ScanSurface* ViewportWidget::CurrentSurface() const {
  if (!scanDoc || scanCurrent < 0 || scanCurrent >= int(scanDoc->surfaces.size())) return nullptr;
  return &scanDoc->surfaces[scanCurrent];
}

int ViewportWidget::ChosenPoleIndex() const {
  const ScanSurface* surface = CurrentSurface();
  if (!surface || poleU < 0 || poleV < 0) return -1;
  const NurbsSurface& net = surface->nurbs;
  const int index = poleU * net.vCount + poleV;
  // The net may have been replaced since the point was chosen.
  if (poleU >= net.uCount || poleV >= net.vCount || size_t(index) >= net.poles.size()) return -1;
  return index;
}
