// The viewport's part list: naming, hiding, isolating, placing and counting parts,
// and handing a shared mesh over before a part's own mesh is changed.

#include "viewport/ViewportWidget.h"

namespace {

// Tests the sign before the cast, because -1 stands for no part and would become a huge size_t. An
// empty list makes every index invalid.
bool Valid(const std::vector<ViewportPart>& parts, int index) {
  return index >= 0 && size_t(index) < parts.size();
}

}  // namespace

QString ViewportWidget::PartNameAt(int index) const {
  return Valid(parts, index) ? parts[size_t(index)].name : QString();
}

QString ViewportWidget::PartName() const {
  return PartNameAt(selectedPart);
}

Vec3 ViewportWidget::PartPosition() const {
  return PlacementOf(selectedPart);
}

// An invalid index gives the zero vector, which a caller can't tell from a part that stands at the
// origin.
Vec3 ViewportWidget::PlacementOf(int index) const {
  return Valid(parts, index) ? parts[size_t(index)].atMm : Vec3{};
}

// Only the offset changes. The mesh stays in the part's own frame, so no new upload is asked for,
// just a repaint.
void ViewportWidget::SetPlacement(int index, const Vec3& atMm) {
  if (!Valid(parts, index)) return;
  parts[size_t(index)].atMm = atMm;
  emit PartMoved();
  update();
}

bool ViewportWidget::SetPartHidden(int index, bool hidden) {
  if (!Valid(parts, index)) return false;
  parts[size_t(index)].hidden = hidden;
  emit VisibilityChanged();
  update();
  return true;
}

bool ViewportWidget::PartHidden(int index) const {
  return Valid(parts, index) && parts[size_t(index)].hidden;
}

// Overwrites the hidden flag of every part, so what was hidden before is not remembered;
// ShowAllParts then shows all of them, not the earlier state.
bool ViewportWidget::IsolatePart(int index) {
  if (!Valid(parts, index)) return false;
  for (size_t i = 0; i < parts.size(); ++i) parts[i].hidden = int(i) != index;
  emit VisibilityChanged();
  update();
  return true;
}

// One valid index is enough and invalid ones are ignored: with three parts, {1, 9} hides 0 and 2.
// With no valid index it returns before touching a flag, since going on would hide everything.
bool ViewportWidget::IsolateParts(const QList<int>& indices) {
  bool any = false;
  for (int index : indices) any = any || Valid(parts, index);
  if (!any) return false;
  for (size_t i = 0; i < parts.size(); ++i) parts[i].hidden = !indices.contains(int(i));
  emit VisibilityChanged();
  update();
  return true;
}

void ViewportWidget::ShowAllParts() {
  for (ViewportPart& part : parts) part.hidden = false;
  emit VisibilityChanged();
  update();
}

// Counts the parts' own flags only; a part kept out of view by layerHidden is not in the number.
int ViewportWidget::HiddenParts() const {
  int hidden = 0;
  for (const ViewportPart& part : parts) hidden += part.hidden ? 1 : 0;
  return hidden;
}

// The first exact match wins, so a later part with the same name can't be reached by name.
int ViewportWidget::IndexOfPart(const QString& name) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == name) return int(i);
  return -1;
}

// An unknown name leaves the selection as it was, whereas SelectPart clears it when given an
// invalid index.
bool ViewportWidget::SelectPartNamed(const QString& name) {
  const int index = IndexOfPart(name);
  if (index < 0) return false;
  SelectPart(index);
  return true;
}

// The selection as the part list needs it; what a click selects and how it is lit
// belongs with the picking.
void ViewportWidget::SelectPart(int index) {
  if (!Valid(parts, index)) index = -1;
  // Read before the group is cleared below, so that choosing the part already selected is still
  // announced when it had been selected as a group.
  const bool groupWasSet = !selectedGroup.isEmpty();
  alsoSelected.clear();
  selectedGroup.clear();
  if (index == selectedPart && !groupWasSet) return;
  selectedPart = index;
  if (index < 0)
    emit SelectionCleared();
  else
    emit PartSelected(index, parts[size_t(index)].name);
  update();
}

bool ViewportWidget::BodyDrawnSelected(int index) const {
  if (!Valid(parts, index)) return false;
  if (index != selectedPart && !alsoSelected.contains(index)) return false;
  // On the first part a lit face, edge or vertex takes the highlight in place of the whole body.
  // Faces and edges count as lit from 1 up, vertices from 0.
  if (index == 0) {
    const bool somethingLit = litFace >= 1 || litFaceAlso >= 1 || !pickedFaces.isEmpty() || litEdge >= 1 ||
                              !litEdgesAlso.isEmpty() || litVertex >= 0 || litVertexAlso >= 0;
    if (somethingLit) return false;
  }
  return true;
}

void ViewportWidget::ForgetWhatWasLit() {
  regionFaces.clear();
  nodeFaces.clear();
  preselectedVertex = -1;
  // Picked faces are numbers in the face table that goes with the part: kept, they
  // would name faces of whatever part is drawn next.
  pickedFaces.clear();
  litFace = -1;
  litFaceAlso = -1;
  preselectedFace = -1;
  preselectedEdge = -1;
  litVertex = -1;
  litVertexAlso = -1;
  regionRect = QRect();
  // The part's kernel edges go with it.
  ForgetPartEdges();
}

// The window's selection model follows the viewport's signals: every change of the
// selected part is said, however it came about.
void ViewportWidget::AnnounceSelection(int before, const QString& nameBefore) {
  if (selectedPart < 0) {
    if (before >= 0) emit SelectionCleared();
    return;
  }
  const QString name = parts[size_t(selectedPart)].name;
  // The name is compared as well as the index, because after the list is replaced the same index
  // can hold another part.
  if (selectedPart != before || name != nameBefore) emit PartSelected(selectedPart, name);
}

void ViewportWidget::ClearParts() {
  const int before = selectedPart;
  parts.clear();
  selectedPart = -1;
  hoveredPart = -1;
  alsoSelected.clear();
  selectedGroup.clear();
  drawnSummary.clear();
  faceRuns.clear();
  ForgetWhatWasLit();
  partsUploadNeeded = true;
  update();
  // Announced only after the list and selection are reset, so that a slot reading them sees the
  // empty state.
  AnnounceSelection(before, QString());
  SayAgainUnderPointer();
}

void ViewportWidget::TakeParts(std::vector<ViewportPart>&& list) {
  const int before = selectedPart;
  parts = std::move(list);
  selectedPart = -1;
  hoveredPart = -1;
  alsoSelected.clear();
  partsUploadNeeded = true;
  // Must follow the move of the new list into parts, which is what the camera is to be fitted to.
  FitToParts();
  update();
  AnnounceSelection(before, QString());
  SayAgainUnderPointer();
}

// Follows one link, not a chain, so a holder must have a mesh of its own; OwnMesh keeps it so by
// pointing sharers at the heir. The reference lives only as long as the list is not resized or
// replaced.
const ViewportPart& ViewportWidget::Holder(const ViewportPart& part) const {
  if (Valid(parts, part.holder)) return parts[size_t(part.holder)];
  return part;
}

// A shared mesh counts once for each part drawing it: 12 triangles held by one part and shared by
// two more make 36.
qint64 ViewportWidget::TriangleCount() const {
  qint64 count = 0;
  for (const ViewportPart& part : parts) count += qint64(Holder(part).mesh.vertices.size() / 3);
  return count;
}

qint64 ViewportWidget::EdgeCount() const {
  qint64 count = 0;
  for (const ViewportPart& part : parts) count += qint64(Holder(part).edges.edges.size());
  return count;
}

// Reads each part's own edges, not its holder's, so the time for a shared mesh is added once.
// OwnMesh zeroes buildMs in its copies for the same reason.
double ViewportWidget::EdgeBuildMs() const {
  double ms = 0;
  for (const ViewportPart& part : parts) ms += part.edges.buildMs;
  return ms;
}

Vec3 ViewportWidget::EyeNow() const {
  const Vec3 eye = camera.FacingEye();
  return parts.empty() ? eye : eye - parts[0].atMm;
}

Vec3 ViewportWidget::ToWorld(const ViewportPart& part, const Vec3& p) {
  return (part.turned ? part.turn * p : p) + part.atMm;
}

// Undoes ToWorld in reverse order, offset first and then turn. The transpose is the inverse only
// while turn is a pure rotation.
Vec3 ViewportWidget::ToLocal(const ViewportPart& part, const Vec3& p) {
  const Vec3 moved = p - part.atMm;
  return part.turned ? part.turn.Transposed() * moved : moved;
}

// Makes a part's mesh free to change: sharers of it get a copy, a mesh it borrows is copied in,
// and its turn is baked into the vertices. The part looks the same in the world afterwards.
void ViewportWidget::OwnMesh(int index) {
  if (index < 0 || size_t(index) >= parts.size()) return;
  // Hand the mesh over to the first later sharer; the others follow it.
  int heir = -1;
  // Only later parts are searched, since a holder comes before its sharers. If 1, 2 and 3 share 0,
  // then 1 gets the copy and 2 and 3 now point to 1.
  for (size_t i = size_t(index) + 1; i < parts.size(); ++i) {
    if (parts[i].holder != index) continue;
    if (heir < 0) {
      heir = int(i);
      parts[i].mesh = parts[size_t(index)].mesh;
      parts[i].edges = parts[size_t(index)].edges;
      parts[i].edges.buildMs = 0;
      parts[i].holder = -1;
    } else {
      parts[i].holder = heir;
    }
  }
  if (heir >= 0) partsUploadNeeded = true;
  ViewportPart& part = parts[size_t(index)];
  if (part.holder >= 0) {
    // Copied rather than moved, because the holder and any other sharers go on drawing from it.
    const ViewportPart& holder = Holder(part);
    Mesh mesh = holder.mesh;
    MeshEdges edges = holder.edges;
    edges.buildMs = 0;
    part.mesh = std::move(mesh);
    part.edges = std::move(edges);
    part.holder = -1;
    if (!part.turned) {
      partsUploadNeeded = true;
      return;
    }
  } else if (!part.turned) {
    return;
  }
  const Mat3 turn = part.turn;
  Mesh& mesh = part.mesh;
  // The box starts inside out so that the first vertex sets both corners. An empty mesh skips this
  // and keeps its box.
  if (!mesh.vertices.empty()) {
    mesh.boxMin = {1e30f, 1e30f, 1e30f};
    mesh.boxMax = {-1e30f, -1e30f, -1e30f};
  }
  // Each vertex as held: a compact mesh's vertices are turned once each and stay shared.
  for (Vertex& v : mesh.vertices.Held()) {
    v.position = turn * v.position;
    v.normal = turn * v.normal;
    mesh.boxMin = {std::min(mesh.boxMin.x, v.position.x), std::min(mesh.boxMin.y, v.position.y),
                   std::min(mesh.boxMin.z, v.position.z)};
    mesh.boxMax = {std::max(mesh.boxMax.x, v.position.x), std::max(mesh.boxMax.y, v.position.y),
                   std::max(mesh.boxMax.z, v.position.z)};
  }
  if (!mesh.vertices.empty()) {
    part.boxMin = mesh.boxMin;
    part.boxMax = mesh.boxMax;
  }
  // The edge data turns with the mesh; otherwise lines and silhouettes would no longer match the
  // surface.
  for (Vec3& p : part.edges.points) p = turn * p;
  for (Vec3& n : part.edges.faceNormals) n = turn * n;
  // The turn now lives in the vertices, so leaving it set would make ToWorld and the drawing apply
  // it twice.
  part.turn = Mat3();
  part.turned = false;
  partsUploadNeeded = true;
}
