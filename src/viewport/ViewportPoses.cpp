// Pose playback: a rig's bodies become the viewport's parts and are moved and turned
// frame by frame.

#include "viewport/ViewportWidget.h"

#include "geometry/SmoothAndEdge.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The box has to start inverted, low corner above high, for the first point to set both corners; a
// box starting at zero would always take in the origin.
void GrowPoseBounds(Mesh& mesh, const Vec3& p) {
  mesh.boxMin = {std::min(mesh.boxMin.x, p.x), std::min(mesh.boxMin.y, p.y), std::min(mesh.boxMin.z, p.z)};
  mesh.boxMax = {std::max(mesh.boxMax.x, p.x), std::max(mesh.boxMax.y, p.y), std::max(mesh.boxMax.z, p.z)};
}

// Sizes are full edge lengths and the body is centred on its own origin, so sizes 20, 10, 4 give
// corners at ±10, ±5, ±2.
Mesh BoxBody(const double* sizes) {
  const float hx = float(sizes[0] / 2), hy = float(sizes[1] / 2), hz = float(sizes[2] / 2);
  const Vec3 c[8] = {{-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, hy, -hz}, {-hx, hy, -hz},
                     {-hx, -hy, hz},  {hx, -hy, hz},  {hx, hy, hz},  {-hx, hy, hz}};
  // Corners run counter-clockwise seen from outside, which makes the cross product below point
  // outward: corners 0, 3, 2 give a normal along -z.
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {0, 4, 7, 3}};
  Mesh mesh;
  for (const auto& f : faces) {
    const Vec3 a = c[f[0]], b = c[f[1]], cc = c[f[2]], d = c[f[3]];
    const Vec3 n = (b - a).cross(cc - a).normalized();
    // Both triangles share the diagonal from a to cc. Corners are repeated, 36 vertices in all, so
    // that each face keeps its own flat normal.
    for (const Vec3& p : {a, b, cc, a, cc, d}) mesh.vertices.push_back({p, n});
  }
  mesh.boxMin = {-hx, -hy, -hz};
  mesh.boxMax = {hx, hy, hz};
  return mesh;
}

// The rotation matrix of a unit quaternion (w, x, y, z).
Mat3 Rotation(const double* q) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  Mat3 r;
  // Stored row by row, m[3 * row + column]. A quarter turn about z (w = z = 0.7071) gives m[1] =
  // -1 and m[3] = 1, taking +x to +y. Nothing here normalises q.
  r.m[0] = float(1 - 2 * (y * y + z * z));
  r.m[1] = float(2 * (x * y - w * z));
  r.m[2] = float(2 * (x * z + w * y));
  r.m[3] = float(2 * (x * y + w * z));
  r.m[4] = float(1 - 2 * (x * x + z * z));
  r.m[5] = float(2 * (y * z - w * x));
  r.m[6] = float(2 * (x * z - w * y));
  r.m[7] = float(2 * (y * z + w * x));
  r.m[8] = float(1 - 2 * (x * x + y * y));
  return r;
}

}  // namespace

// Everything is built in local lists first, so a body that fails to load returns false with a
// reason and leaves the shown parts and any current playback as they were.
bool ViewportWidget::PlayPoses(const PosesRecord& record, const QString& folder, QString& reason) {
  if (!record.read) {
    reason = QStringLiteral("poses  unread");
    return false;
  }
  QList<PoseLocal> bodies;
  std::vector<ViewportPart> made;
  for (const PoseBody& body : record.bodies) {
    PoseLocal local;
    if (body.stl) {
      const QString fileName = QFileInfo(body.stlPath).fileName();
      // Body files follow the record-path rule of every record the viewport reads: a
      // regular file below the size cap, inside the track's folder or the project.
      const QString path = RecordFileBeside(QDir(folder), body.stlPath);
      std::string why;
      if (path.isEmpty()) {
        reason = QStringLiteral("%1  %2  unread  %3")
                     .arg(body.name, fileName,
                          QStringLiteral("no regular file of that name inside the track's folder or the project"));
        return false;
      }
      if (!LoadMeshFromSTL(path.toStdString(), local.mesh, why)) {
        reason = QStringLiteral("%1  %2  unread  %3").arg(body.name, fileName, QString::fromStdString(why).trimmed());
        return false;
      }
      if (local.mesh.vertices.size() < 3) {
        reason = QStringLiteral("%1  %2  triangles  0").arg(body.name, fileName);
        return false;
      }
    } else {
      local.mesh = BoxBody(body.box);
    }
    local.edges = SmoothAndEdge(local.mesh, 25.0f, 1e-4f);
    local.boxMin = local.mesh.boxMin;
    local.boxMax = local.mesh.boxMax;
    ViewportPart part;
    part.name = body.name;
    part.path = body.stl ? body.stlPath : QString();
    part.mesh = local.mesh;
    part.edges = local.edges;
    part.fromMesh = true;
    part.hasBox = true;
    part.boxMin = local.mesh.boxMin;
    part.boxMax = local.mesh.boxMax;
    // Moved only after the part has taken its copies. Both lists grow together, so one index names
    // the same body in each.
    bodies.append(std::move(local));
    made.push_back(std::move(part));
  }
  poses = record;
  poseBodies = bodies;
  poseDrawnAt = QList<Vec3>(bodies.size(), Vec3{});
  poseDrawnQuat = QList<std::array<float, 4>>(bodies.size(), std::array<float, 4>{1, 0, 0, 0});
  // Read before the parts are replaced, because the old name is gone afterwards; an index out of
  // range gives an empty name.
  const int before = selectedPart;
  const QString nameBefore = before >= 0 && size_t(before) < parts.size() ? parts[size_t(before)].name : QString();
  parts = std::move(made);
  selectedPart = parts.empty() ? -1 : 0;
  hoveredPart = -1;
  alsoSelected.clear();
  selectedGroup.clear();
  faceRuns.clear();
  drawnSummary.clear();
  ForgetWhatWasLit();
  partsUploadNeeded = true;
  AnnounceSelection(before, nameBefore);
  // Without this reset, a new record started while frame 0 of another was showing would return
  // early and never be posed.
  poseFrame = -1;
  ShowPoseFrame(0);
  FitToParts();
  update();
  return true;
}

// Frames outside the record are clamped: with 100 frames, 250 shows 99 and -5 shows 0. Asking for
// the frame already shown does nothing.
void ViewportWidget::ShowPoseFrame(int frame) {
  if (poseBodies.isEmpty() || poses.frames <= 0) return;
  frame = std::clamp(frame, 0, poses.frames - 1);
  if (frame == poseFrame) return;
  poseFrame = frame;
  const int moved = std::min(int(poseBodies.size()), int(parts.size()));
  for (int i = 0; i < moved; ++i) {
    double position[3];
    double rotation[4];
    // A body without a pose at this frame stays as it was last drawn.
    if (!poses.PoseAt(frame, i, position, rotation)) continue;
    const Mat3 r = Rotation(rotation);
    const PoseLocal& body = poseBodies[i];
    ViewportPart& part = parts[size_t(i)];
    // Each frame turns the resting mesh afresh, so rounding does not build up and frames may be
    // shown in any order.
    part.mesh.vertices = body.mesh.vertices;
    part.mesh.boxMin = {1e30f, 1e30f, 1e30f};
    part.mesh.boxMax = {-1e30f, -1e30f, -1e30f};
    for (Vertex& v : part.mesh.vertices.Held()) {
      v.position = r * v.position;
      v.normal = r * v.normal;
      GrowPoseBounds(part.mesh, v.position);
    }
    part.boxMin = part.mesh.boxMin;
    part.boxMax = part.mesh.boxMax;
    part.edges = body.edges;
    for (Vec3& p : part.edges.points) p = r * p;
    for (Vec3& n : part.edges.faceNormals) n = r * n;
    // The previous runs belonged to the previous orientation.
    part.silhouette = SilhouetteRuns();
    // The position is kept apart from the vertices, which are only turned; adding it to them as
    // well would move the body twice.
    part.atMm = {float(position[0]), float(position[1]), float(position[2])};
    poseDrawnAt[i] = part.atMm;
    poseDrawnQuat[i] = {float(rotation[0]), float(rotation[1]), float(rotation[2]), float(rotation[3])};
  }
  partsUploadNeeded = true;
  update();
}

// Frame -1 means no pose is showing, and then the parts are left alone.
void ViewportWidget::HidePoses() {
  if (poseFrame == -1) return;
  poses = PosesRecord();
  poseFrame = -1;
  poseBodies.clear();
  poseDrawnAt.clear();
  poseDrawnQuat.clear();
  ClearParts();
}

Vec3 ViewportWidget::PoseDrawnAt(int body) const {
  if (body < 0 || body >= poseDrawnAt.size()) return {};
  return poseDrawnAt[body];
}

// The caller provides room for four floats; an unknown body reads as no turn.
void ViewportWidget::PoseDrawnQuat(int body, float* wxyz) const {
  if (body < 0 || body >= poseDrawnQuat.size()) {
    wxyz[0] = 1;
    wxyz[1] = wxyz[2] = wxyz[3] = 0;
    return;
  }
  for (int k = 0; k < 4; ++k) wxyz[k] = poseDrawnQuat[body][size_t(k)];
}

// The box is that of the turned mesh before it is moved: x from -2 to 4 with the body at 10 gives
// 1 + 10 = 11.
Vec3 ViewportWidget::PoseDrawnCentre(int body) const {
  if (body < 0 || size_t(body) >= parts.size()) return {};
  const ViewportPart& part = parts[size_t(body)];
  return (part.mesh.boxMin + part.mesh.boxMax) * 0.5f + part.atMm;
}
