// What is selected and lit in the view, the part session's previews with their face
// table, and the kernel's edges matched to the drawn mesh.

#include "viewport/ViewportWidget.h"

#include "viewport/Region.h"

#include "common/Sidecar.h"
#include "geometry/SmoothAndEdge.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The kernel edges near each point of space, so that a mesh edge is compared only with
// kernel edges that could hold it. An edge can take a segment only when the segment's
// middle lies within 0.05 mm of it, so each kernel edge is listed in every cell its
// box, grown by more than that, touches. Each cell keeps the kernel's order, so the
// choice among candidates is the one the whole list would give.
class KernelEdgeCells {
 public:
  explicit KernelEdgeCells(const QList<PartSubshape>& shapes) {
    struct Boxed {
      qsizetype at;
      Vec3 lo, hi;
    };
    std::vector<Boxed> boxed;
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (qsizetype i = 0; i < shapes.size(); ++i) {
      const PartSubshape& s = shapes.at(i);
      if (s.kind != QLatin1String("edge")) continue;
      Vec3 a{1e30f, 1e30f, 1e30f}, b{-1e30f, -1e30f, -1e30f};
      auto grow = [&](const Vec3& p) {
        a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
        b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
      };
      Vec3 from, to;
      if (KernelEdgeEnds(s, from, to)) {
        grow(from);
        grow(to);
      }
      for (const Vec3& p : s.curvePointsMm) grow(p);
      if (a.x > b.x) continue;  // nothing a segment could lie along
      const Vec3 margin{0.1f, 0.1f, 0.1f};
      a = a - margin;
      b = b + margin;
      boxed.push_back({i, a, b});
      lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
      hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    }
    if (boxed.empty()) return;
    origin = lo;
    const Vec3 extent = hi - lo;
    size = std::max({extent.x, extent.y, extent.z}) / 64;
    if (!(size > 0.5f)) size = 0.5f;
    for (const Boxed& box : boxed) {
      const Key a = KeyOf(box.lo), b = KeyOf(box.hi);
      for (int x = a.x; x <= b.x; ++x)
        for (int y = a.y; y <= b.y; ++y)
          for (int z = a.z; z <= b.z; ++z) cells[Hash({x, y, z})].append(shapes.at(box.at));
    }
  }

  // The candidates for a segment with this middle; null when there are none.
  const QList<PartSubshape>* Near(const Vec3& middle) const {
    if (cells.empty()) return nullptr;
    const auto found = cells.find(Hash(KeyOf(middle)));
    return found == cells.end() ? nullptr : &found->second;
  }

 private:
  struct Key {
    int x, y, z;
  };
  Key KeyOf(const Vec3& p) const {
    auto at = [&](float v, float o) { return int(std::clamp(std::floor((v - o) / size), -1.0f, 65.0f)); };
    return {at(p.x, origin.x), at(p.y, origin.y), at(p.z, origin.z)};
  }
  static qint64 Hash(const Key& k) { return (qint64(k.x + 2) * 128 + (k.y + 2)) * 128 + (k.z + 2); }

  Vec3 origin;
  float size = 1;
  std::unordered_map<qint64, QList<PartSubshape>> cells;
};

bool TableHas(const std::vector<Pick::FaceRun>& runs, int face) {
  for (const Pick::FaceRun& run : runs)
    if (run.face == face) return true;
  return false;
}

}  // namespace

void ViewportWidget::SetPickFilter(PickFilter filter) {
  const int now = int(filter);
  preselectedFace = -1;
  preselectedEdge = -1;
  // With the face under the pointer no longer lit, the part under it would be tinted
  // whole and read as selected (Escape after a measurement): nothing stays lit under
  // the pointer until it moves again.
  if (hoveredPart >= 0) {
    hoveredPart = -1;
    emit PartHovered(QString());
    update();
  }
  if (now == pickFilter) return;
  pickFilter = now;
  update();
}

void ViewportWidget::LightFace(int face) {
  const int lit = TableHas(faceRuns, face) ? face : -1;
  if (lit < 1 && !nodeFaces.isEmpty()) {
    nodeFaces.clear();
    update();
  }
  // The lit face is the last of the picks: with it out, the others are no selection
  // either, and left behind they would still be counted as picked.
  if (lit < 1 && !pickedFaces.isEmpty()) {
    pickedFaces.clear();
    update();
  }
  if (lit != litFace) {
    litFace = lit;
    update();
  }
}

void ViewportWidget::LightFaceAlso(int face) {
  const int lit = TableHas(faceRuns, face) ? face : -1;
  if (lit == litFaceAlso) return;
  litFaceAlso = lit;
  update();
}

void ViewportWidget::LightNodeFaces(const QList<int>& faces) {
  QList<int> now;
  for (const Pick::FaceRun& run : faceRuns)
    if (faces.contains(run.face) && !now.contains(run.face)) now.append(run.face);
  if (now == nodeFaces) return;
  nodeFaces = now;
  update();
}

void ViewportWidget::SelectFaces(const QList<int>& faces) {
  QList<int> taken;
  for (int face : faces)
    if (face >= 1 && !taken.contains(face) && TableHas(faceRuns, face)) taken.append(face);
  pickedFaces.clear();
  litFace = -1;
  if (taken.isEmpty()) {
    update();
    emit FacePicked(-1, -1);
    return;
  }
  const int last = taken.takeLast();
  LightFace(last);
  pickedFaces = taken;
  update();
  emit FacePicked(last, -1);
}

void ViewportWidget::LightEdge(int edge, const QList<int>& others) {
  litEdge = edge >= 1 && EdgeByIndex(partEdges, edge) ? edge : -1;
  litEdgesAlso.clear();
  for (int other : others)
    if (other != litEdge && EdgeByIndex(partEdges, other)) litEdgesAlso.append(other);
  update();
}

QList<int> ViewportWidget::PickedFaces() const {
  QList<int> faces = pickedFaces;
  if (litFace >= 1 && !faces.contains(litFace)) faces.append(litFace);
  return faces;
}

QList<int> ViewportWidget::AllFaces() const {
  QList<int> faces;
  for (const Pick::FaceRun& run : faceRuns)
    if (!faces.contains(run.face)) faces.append(run.face);
  return faces;
}

QList<int> ViewportWidget::FacesInsideRegion(const QRect& rect) const {
  if (faceRuns.empty() || !OpenPartShown()) return {};
  const QRect r = rect.normalized();
  const ViewportPart& part = parts.front();
  // Each face's visibility is one ray through a screen grid of the triangles, not a scan
  // of the whole mesh per face.
  const std::vector<int> found =
      RegionPick::FacesInsideRect(part.mesh, part.atMm, faceRuns, ViewProjectionNow(), float(width()),
                                  float(height()), float(r.left()), float(r.top()), float(r.right()),
                                  float(r.bottom()));
  return QList<int>(found.begin(), found.end());
}

bool ViewportWidget::NormalToSelection(QString* why) {
  if (litFace < 1 || faceRuns.empty() || parts.empty()) {
    if (why) *why = QStringLiteral("select a face first");
    return false;
  }
  const ViewportPart& first = parts.front();
  const Mesh& mesh = Holder(first).mesh;
  Vec3 direction;
  for (const Pick::FaceRun& run : faceRuns) {
    if (run.face != litFace || run.triangleCount < 1) continue;
    const size_t vertex = size_t(run.firstTriangle) * 3;
    if (run.firstTriangle >= 0 && vertex + 2 < mesh.vertices.size()) {
      direction = mesh.vertices[vertex].normal;
      if (first.turned) direction = first.turn * direction;
    }
    break;
  }
  if (direction.length() < 1e-6f) {
    if (why) *why = QStringLiteral("the selected face has no direction to look along");
    return false;
  }
  camera.PutEyeOn(direction);
  update();
  return true;
}

QString ViewportWidget::HoveredPartName() const {
  if (hoveredPart < 0 || size_t(hoveredPart) >= parts.size()) return {};
  return parts[size_t(hoveredPart)].name;
}

void ViewportWidget::PreselectPart(const QPointF& pointer) {
  if (parts.empty() || SketchOpen() || placementArmed) {
    if (hoveredPart >= 0) {
      hoveredPart = -1;
      emit PartHovered(QString());
      update();
    }
    return;
  }
  // The viewport's own monotonic clock: a wall clock stepping back would stall hovering.
  const qint64 now = clock.elapsed();
  if (partPickMs > 6 && now - partPickAt < 120) return;
  QElapsedTimer timer;
  timer.start();
  // Parts are lit under the pointer only while clicks may take them.
  const int found = ScopeTakesParts() ? PartUnderPixel(float(pointer.x()), float(pointer.y())) : -1;
  partPickAt = now;
  partPickMs = double(timer.nsecsElapsed()) / 1e6;
  if (found == hoveredPart) return;
  hoveredPart = found;
  emit PartHovered(HoveredPartName());
  update();
}

void ViewportWidget::Preselect(float x, float y) {
  const PickFilter filter = ClickFilterNow();
  if (filter == PickFilter::Vertex) {
    preselectedVertex = VertexUnderPixel(x, y);
    preselectedFace = -1;
    preselectedEdge = -1;
    update();
    return;
  }
  preselectedVertex = -1;
  QElapsedTimer timer;
  timer.start();
  int edge = -1, face = -1;
  if (filter == PickFilter::Any || filter == PickFilter::Edge) {
    bool onEdge = false;
    QString kind;
    edge = EdgeUnderPixel(x, y, onEdge, kind);
  }
  if ((filter == PickFilter::Any || filter == PickFilter::Face) && edge < 1 && !faceRuns.empty())
    face = FaceUnderPixel(x, y);
  preselectMs = double(timer.nsecsElapsed()) / 1e6;
  if (face != preselectedFace || edge != preselectedEdge) {
    preselectedFace = face;
    preselectedEdge = edge;
    update();
  }
}

// ---- previews and kernel edges ----

bool ViewportWidget::ShowPreview(const QString& stlPath, const QString& name, const QList<PartFaceRun>& runs,
                                 QString& reason) {
  // The path comes from the engine's answer: a FIFO, a device or a huge file must not hang the window.
  const QFileInfo info(stlPath);
  if (info.exists() && !(info.isFile() && info.size() <= Sidecar::kMaxBytes)) {
    reason = QStringLiteral("%1 is not a regular file of at most %2 MB, so it was not read")
                 .arg(stlPath, QString::number(Sidecar::kMaxBytes / (1024 * 1024)));
    return false;
  }
  Mesh mesh;
  std::string why;
  if (!LoadMeshFromSTL(QFile::encodeName(stlPath).toStdString(), mesh, why)) {
    reason = QString::fromUtf8(why.data(), qsizetype(why.size()));
    return false;
  }
  if (mesh.vertices.size() < 3) {
    reason =
        QStringLiteral("%1 read as a mesh with no triangles in it, so there is nothing to draw").arg(stlPath);
    return false;
  }
  qint64 covered = 0;
  for (const PartFaceRun& run : runs) covered += run.count;
  const qint64 triangles = qint64(mesh.vertices.size() / 3);
  if (covered != triangles) {
    reason = QStringLiteral("the face table covers %1 triangles and the mesh holds %2")
                 .arg(QString::number(covered), QString::number(triangles));
    return false;
  }
  ViewportPart part;
  part.name = name;
  part.path = stlPath;
  part.boxMin = mesh.boxMin;
  part.boxMax = mesh.boxMax;
  part.edges = SmoothAndEdge(mesh, 25, 1e-4f);
  part.mesh = std::move(mesh);
  part.fromMesh = true;
  part.hasBox = true;

  const int before = selectedPart;
  const QString nameBefore =
      before >= 0 && size_t(before) < parts.size() ? parts[size_t(before)].name : QString();
  const bool keepSelection = before >= 0 && BodyDrawnSelected(before);
  const bool wasEmpty = parts.empty();
  parts.clear();
  parts.push_back(std::move(part));
  selectedPart = keepSelection ? 0 : -1;
  hoveredPart = -1;
  alsoSelected.clear();
  selectedGroup.clear();
  drawnSummary.clear();
  faceRuns.clear();
  for (const PartFaceRun& run : runs) faceRuns.push_back({run.face, run.first, run.count});
  ForgetWhatWasLit();
  partsUploadNeeded = true;
  if (wasEmpty) FitToParts();
  update();
  AnnounceSelection(before, nameBefore);
  SayAgainUnderPointer();
  return true;
}

void ViewportWidget::ForgetPartEdges() {
  partEdges.clear();
  litVertex = -1;
  litVertexAlso = -1;
  preselectedVertex = -1;
  litEdge = -1;
  litEdgesAlso.clear();
  edgeOfSegment.clear();
  segmentsMatched = 0;
  edgeMatchMs = 0;
}

void ViewportWidget::SetPartEdges(const QList<PartSubshape>& edges) {
  ForgetPartEdges();
  partEdges = edges;
  if (!OpenPartShown()) {
    update();
    return;
  }
  QElapsedTimer timer;
  timer.start();
  const ViewportPart& part = parts.front();
  edgeOfSegment.assign(part.edges.edges.size(), -1);
  const KernelEdgeCells cells(partEdges);
  for (size_t i = 0; i < part.edges.edges.size(); ++i) {
    const MeshEdge& edge = part.edges.edges[i];
    const QList<PartSubshape>* near = cells.Near(part.edges.Middle(edge));
    if (!near) continue;
    double distance = 0;
    const int found = KernelEdgeOfSegment(*near, part.edges.End0(edge), part.edges.End1(edge), 0.001, distance);
    edgeOfSegment[i] = found;
    if (found > 0) ++segmentsMatched;
  }
  edgeMatchMs = double(timer.nsecsElapsed()) / 1e6;
  update();
}

QImage ViewportWidget::GrabWithoutSelection() {
  // Put aside by hand, not through the setters: nothing of the person's selection
  // changes, so nobody is told of it.
  const int part = selectedPart, hovered = hoveredPart, face = litFace, faceAlso = litFaceAlso;
  const int hoverFace = preselectedFace, hoverEdge = preselectedEdge, hoverVertex = preselectedVertex;
  const int edge = litEdge, vertex = litVertex, vertexAlso = litVertexAlso;
  const QList<int> also = alsoSelected, edgesAlso = litEdgesAlso, picked = pickedFaces, region = regionFaces,
                   nodes = nodeFaces;
  const QRect rect = regionRect;
  selectedPart = hoveredPart = litFace = litFaceAlso = -1;
  preselectedFace = preselectedEdge = preselectedVertex = -1;
  litEdge = litVertex = litVertexAlso = -1;
  alsoSelected.clear();
  litEdgesAlso.clear();
  pickedFaces.clear();
  regionFaces.clear();
  nodeFaces.clear();
  regionRect = QRect();
  const QImage picture = grabFramebuffer();
  selectedPart = part;
  hoveredPart = hovered;
  litFace = face;
  litFaceAlso = faceAlso;
  preselectedFace = hoverFace;
  preselectedEdge = hoverEdge;
  preselectedVertex = hoverVertex;
  litEdge = edge;
  litVertex = vertex;
  litVertexAlso = vertexAlso;
  alsoSelected = also;
  litEdgesAlso = edgesAlso;
  pickedFaces = picked;
  regionFaces = region;
  nodeFaces = nodes;
  regionRect = rect;
  update();
  return picture;
}

QImage ViewportWidget::GrabWithoutSelectionShaped(const QSize& shape) {
  const QSize was = size();
  if (shape.width() < 1 || shape.height() < 1 || was.width() < 1 || was.height() < 1) return GrabWithoutSelection();
  const double wanted = double(shape.width()) / shape.height();
  const double have = double(was.width()) / was.height();
  // Near enough the shape asked, the view is drawn as it stands.
  if (have <= wanted * 1.15 && have >= wanted / 1.15) return GrabWithoutSelection();
  // As many pixels as the view has, and never fewer than a picture on a page needs.
  const double area = std::max(double(was.width()) * was.height(), 640.0 * 640.0 / wanted);
  const int width = int(std::lround(std::sqrt(area * wanted)));
  const int height = std::max(1, int(std::lround(width / wanted)));
  resize(width, height);
  const QImage picture = GrabWithoutSelection();
  resize(was);
  update();
  return picture;
}
