// Feature and turning edges of every part on the GPU, the coloured edge states of the
// open part collected on the CPU, and the line sets every overlay draws with.

#include "viewport/ViewportWidget.h"

#include <algorithm>

namespace {

const Vec3 kEdgeSurface{184 / 255.f, 189 / 255.f, 199 / 255.f};
const Vec3 kEdgeAlsoTaken{64 / 255.f, 87 / 255.f, 111 / 255.f};
const Vec3 kGhostInk{138 / 255.f, 143 / 255.f, 152 / 255.f};

// Adds one line as two vertices, each with its position followed by the line's colour: the 24
// bytes a vertex that DrawLineSetWith describes to OpenGL.
void Push(std::vector<GridVertex>& list, const Vec3& a, const Vec3& b, const Vec3& c) {
  list.push_back({a.x, a.y, a.z, c.x, c.y, c.z});
  list.push_back({b.x, b.y, b.z, c.x, c.y, c.z});
}

}  // namespace

Vec3 ViewportWidget::EdgeInk() const {
  return drawStyle == 2 ? kEdgeSurface : Ink().edge;
}

// Walks the runs in turn, each covering firstTriangle up to but not including firstTriangle +
// triangleCount. A triangle in none of them gives -1, which no face number of 1 or more can equal.
int ViewportWidget::FaceOfTriangle(int triangle) const {
  for (const Pick::FaceRun& run : faceRuns)
    if (triangle >= run.firstTriangle && triangle < run.firstTriangle + run.triangleCount) return run.face;
  return -1;
}

std::vector<PieceBox> SelectionBoxesOf(const ViewportPart& part) {
  const std::vector<PieceBox> whole{{part.boxMin, part.boxMax}};
  // Only an unscaled mesh with geometry of its own is divided into pieces; others are shown by
  // their one box.
  if (!part.fromMesh || part.holder >= 0 || !(part.scale == Mat3{})) return whole;
  const std::uint64_t stamp = EdgeSampleStamp(part.edges) ^ std::uint64_t(part.mesh.vertices.size());
  // The search for pieces is kept in the part, although it comes in as const, and is repeated only
  // when the stamp of its edges and vertex count changes.
  if (!part.piecesFound || part.piecesStamp != stamp) {
    part.pieceBoxes = MeshPieceBoxes(part.mesh, part.edges);
    part.piecesStamp = stamp;
    part.piecesFound = true;
  }
  if (part.pieceBoxes.size() < 2) return whole;
  // The turn is applied to a copy. The kept boxes stay unturned, so turning the part again neither
  // needs a new search nor adds up.
  std::vector<PieceBox> boxes = part.pieceBoxes;
  // The corners go in as copies because the same call writes its results into box.lo and box.hi.
  if (part.turned)
    for (PieceBox& box : boxes) Placing::TurnedBox(Vec3(box.lo), Vec3(box.hi), part.turn, box.lo, box.hi);
  return boxes;
}

// Gathers the sharp edges of all parts into one list and builds their silhouette runs, without
// touching OpenGL. The result is indexed like parts, so UploadEdges needs the same list in the
// same order.
PartEdgeLines EdgeLinesOf(const std::vector<ViewportPart>& parts) {
  PartEdgeLines lines;
  lines.silhouettes.resize(parts.size());
  lines.spans.resize(parts.size());
  std::vector<float>& points = lines.points;
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    // A part held by an earlier one shares that part's lines; its own span stays empty and is
    // filled in from the holder on upload.
    if (part.holder >= 0 && size_t(part.holder) < i) continue;
    const int first = int(points.size() / 6);
    for (const MeshEdge& edge : part.edges.edges) {
      if (!edge.sharp) continue;
      const Vec3& a = part.edges.End0(edge);
      const Vec3& b = part.edges.End1(edge);
      points.insert(points.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
    }
    lines.spans[i] = {first, int(points.size() / 6) - first};
    lines.silhouettes[i] = BuildSilhouetteRuns(part.edges);
  }
  return lines;
}

void ViewportWidget::UploadEdges(PartEdgeLines lines) {
  for (size_t i = 0; i < parts.size(); ++i) {
    ViewportPart& part = parts[i];
    // The holder comes earlier in the list, so its range has already been set by this same loop.
    if (part.holder >= 0 && size_t(part.holder) < i) {
      part.firstEdge = parts[size_t(part.holder)].firstEdge;
      part.edgeCount = parts[size_t(part.holder)].edgeCount;
      continue;
    }
    part.firstEdge = lines.spans[i][0];
    part.edgeCount = lines.spans[i][1];
    part.silhouette = std::move(lines.silhouettes[i]);
  }
  const std::vector<float>& points = lines.points;
  edgeArray.bind();
  edgeBuffer.bind();
  edgeBuffer.allocate(points.data(), int(points.size() * sizeof(float)));
  edgeBuffer.release();
  edgeArray.release();
}

// Works in two passes: first the turning edges of the visible parts are gathered for the present
// eye into one buffer, then each part is drawn with its fixed edges from edgeBuffer and its own
// range of turning ones.
void ViewportWidget::DrawEdgesOnGpu(const Mat4& view, const Mat4& projection) {
  if (!edgeProgram->isLinked()) return;
  const Vec3 eye = camera.FacingEye();
  struct Range {
    size_t part;
    int first;
    int count;
  };
  // The list is a member so that its memory is reused from frame to frame.
  std::vector<float>& turning = turningPoints;
  turning.clear();
  std::vector<Range> ranges;
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    if (!part.fromMesh || part.hidden || part.layerHidden) continue;
    if (i == 0 && FieldDeformed() && !undeformedShown) continue;
    const ViewportPart& holder = Holder(part);
    // Here six floats are one vertex, not one line as in the spans of the fixed edges. So
    // range.first and range.count go to glDrawArrays as they are, while firstEdge and edgeCount
    // are doubled.
    const int first = int(turning.size() / 6);
    if (!holder.silhouette.candidates.empty())
      SilhouetteLinesOutward(holder.edges, holder.silhouette, ToLocal(part, eye), turning);
    ranges.push_back({i, first, int(turning.size() / 6) - first});
  }
  edgeProgram->bind();
  glUniformMatrix4fv(edgeProgram->uniformLocation("uView"), 1, GL_FALSE, view.m);
  glUniformMatrix4fv(edgeProgram->uniformLocation("uProjection"), 1, GL_FALSE, projection.m);
  edgeProgram->setUniformValue("uNearMm", camera.NearMm());
  edgeProgram->setUniformValue("uOrtho", camera.orthographic ? 1.0f : 0.0f);
  edgeProgram->setUniformValue("uNudge", 1.0001f);
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  edgeProgram->setUniformValue("uViewportPx", float(std::max(1, viewport[2])), float(std::max(1, viewport[3])));
  edgeArray.bind();
  glEnableVertexAttribArray(0);
  turningBuffer.bind();
  const int bytes = int(turning.size() * sizeof(float));
  // The buffer grows to at least twice its size, so a slowly rising count does not allocate at
  // each frame: 1200 bytes wanted of a 1000 byte buffer make it 2000. A buffer whose real size
  // differs from the noted one is allocated again.
  if (bytes > turningBufferBytes || turningBuffer.size() != turningBufferBytes) {
    turningBufferBytes = std::max(bytes, 2 * turningBufferBytes);
    turningBuffer.allocate(turningBufferBytes);
  }
  if (bytes > 0) turningBuffer.write(0, turning.data(), bytes);
  // A hovered face or edge is marked on its own; the whole body lights up only when neither is
  // under the pointer.
  const bool somethingHovered = preselectedFace >= 1 || preselectedEdge >= 1;
  const Mat3 identity;
  for (const Range& range : ranges) {
    const ViewportPart& part = parts[range.part];
    Vec3 colour = EdgeInk();
    float width = edgeWidthPx;
    if (BodyDrawnSelected(int(range.part))) {
      colour = Ink().selected;
      width = wideLineWidthPx;
    } else if (int(range.part) == hoveredPart && !somethingHovered) {
      colour = Ink().preselected;
      width = wideLineWidthPx;
    } else if (range.part == 0 && FieldDeformed() && undeformedShown) {
      colour = kGhostInk;
    }
    edgeProgram->setUniformValue("uOffset", part.atMm.x, part.atMm.y, part.atMm.z);
    // GL_TRUE has OpenGL transpose the matrix, as Mat3 is stored row by row; the Mat4 uniforms
    // above go in as they stand.
    glUniformMatrix3fv(edgeProgram->uniformLocation("uOrient"), 1, GL_TRUE, (part.turned ? part.turn : identity).m);
    edgeProgram->setUniformValue("uInk", colour.x, colour.y, colour.z);
    glLineWidth(width);
    if (part.edgeCount > 0) {
      edgeBuffer.bind();
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
      // The fixed edges carry positions only, so the second attribute must be off, or it would
      // read past their data with the layout of the turning edges.
      glDisableVertexAttribArray(1);
      edgeProgram->setUniformValue("uShiftPx", 0.0f);
      glDrawArrays(GL_LINES, 2 * part.firstEdge, 2 * part.edgeCount);
    }
    if (range.count > 0) {
      turningBuffer.bind();
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
      glEnableVertexAttribArray(1);
      // The second half of each turning vertex goes along as attribute 1, and the shift is set to
      // half the width; the fixed edges, without that attribute, set it to 0.
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
      edgeProgram->setUniformValue("uShiftPx", 0.5f * width);
      glDrawArrays(GL_LINES, range.first, range.count);
    }
  }
  glDisableVertexAttribArray(1);
  turningBuffer.release();
  edgeArray.release();
  edgeProgram->release();
}

// Tells whether CollectEdges would find any marked edge, so that DrawEdges can skip its walk over
// the edges. Marks exist on the first part alone.
bool ViewportWidget::EdgeStatesLit() const {
  if (parts.empty()) return false;
  const ViewportPart& part = parts[0];
  if (!part.fromMesh || part.hidden || part.layerHidden) return false;
  const bool faces = !faceRuns.empty() && (preselectedFace >= 1 || litFace >= 1 || litFaceAlso >= 1);
  // edgeOfSegment runs parallel to the mesh's edges. When the lengths differ it belongs to other
  // edges, and the marks by edge number are left out.
  const bool kernel = (litEdge >= 1 || preselectedEdge >= 1 || !litEdgesAlso.isEmpty()) &&
                      edgeOfSegment.size() == Holder(part).edges.edges.size();
  return faces || kernel;
}

// Sorts edges into sets by the way they are drawn. With all false, only marked edges of the first
// part are taken, as the plain ones are drawn on the GPU; with all true, plain edges of all
// visible parts join them. onlyLitFaces leaves the unmarked edges out.
void ViewportWidget::CollectEdges(bool onlyLitFaces, bool all, EdgeSets& sets) const {
  const Vec3 eye = camera.FacingEye();
  const Vec3 ink = EdgeInk();
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    const ViewportPart& holder = Holder(part);
    const MeshEdges& set = holder.edges;
    const std::vector<MeshEdge>& edges = set.edges;
    if (!part.fromMesh || edges.empty() || part.hidden || part.layerHidden) continue;
    bool ghost = false;
    bool faceStates = false;
    bool kernelStates = false;
    if (i == 0) {
      if (FieldDeformed()) {
        if (!undeformedShown) continue;
        ghost = true;
      }
      faceStates = !faceRuns.empty();
      kernelStates = (litEdge >= 1 || preselectedEdge >= 1 || !litEdgesAlso.isEmpty()) &&
                     edgeOfSegment.size() == edges.size();
    } else if (!all) {
      continue;
    }
    const Vec3 localEye = ToLocal(part, eye);
    const bool selectedBody = BodyDrawnSelected(int(i));
    for (size_t e = 0; e < edges.size(); ++e) {
      const MeshEdge& edge = edges[e];
      auto borders = [&](int face) {
        if (!faceStates || face < 1) return false;
        const bool first = FaceOfTriangle(edge.face0) == face;
        const bool second = edge.face1 >= 0 && FaceOfTriangle(edge.face1) == face;
        // An edge borders the face when exactly one of its two sides belongs to it: edges inside
        // the face have both sides there and drop out, while an open edge with a single triangle
        // counts.
        return first != second;
      };
      const bool hoverFace = borders(preselectedFace);
      const bool litFaceEdge = borders(litFace);
      const bool alsoFaceEdge = borders(litFaceAlso);
      const int kernel = kernelStates ? edgeOfSegment[e] : -1;
      const bool isLit = kernel >= 1 && kernel == litEdge;
      const bool isTaken = kernel >= 1 && litEdgesAlso.contains(kernel);
      const bool isHovered = kernel >= 1 && kernel == preselectedEdge;
      // Passed on to EdgeIsDrawn, so that a marked edge is judged differently from one that has no
      // mark.
      const bool forced = hoverFace || litFaceEdge || alsoFaceEdge || isLit || isTaken || isHovered;
      if (!EdgeIsDrawn(set, edge, localEye, forced, false)) continue;
      if (onlyLitFaces && !isLit && !isTaken && !hoverFace && !litFaceEdge && !alsoFaceEdge && !isHovered) continue;
      std::vector<GridVertex>* list = nullptr;
      Vec3 colour;
      // The order of these cases is the order of precedence. Each edge goes into one set only, so
      // an edge that is both lit and hovered is drawn once, as lit, and counted once.
      if (isLit) {
        list = &sets.litEdges;
        colour = Ink().selected;
      } else if (isTaken) {
        list = &sets.litEdges;
        colour = kEdgeAlsoTaken;
      } else if (litFaceEdge) {
        list = &sets.litFaceEdges;
        colour = Ink().selected;
      } else if (alsoFaceEdge) {
        list = &sets.litFaceEdges;
        colour = kEdgeAlsoTaken;
      } else if (hoverFace || isHovered) {
        list = &sets.hoverFaceEdges;
        colour = Ink().preselected;
      } else if (all && selectedBody) {
        list = &sets.selectedBodyEdges;
        colour = Ink().selected;
      } else if (all) {
        list = &sets.plainEdges;
        colour = ghost ? kGhostInk : ink;
      } else {
        continue;
      }
      Push(*list, ToWorld(part, set.End0(edge)), ToWorld(part, set.End1(edge)), colour);
    }
  }
  // The deformed shape has edges of its own, kept in the first part's frame. The eye is moved back
  // by the offset for the test, and the ends are moved forward by it for the drawing.
  if (FieldDeformed() && !onlyLitFaces) {
    const Vec3 offset = parts.empty() ? Vec3{} : parts[0].atMm;
    for (const MeshEdge& edge : drawnEdges.edges)
      if (EdgeIsDrawn(drawnEdges, edge, eye - offset, false, false))
        Push(sets.plainEdges, drawnEdges.End0(edge) + offset, drawnEdges.End1(edge) + offset, ink);
  }
}

void ViewportWidget::DrawEdges(bool onlyLitFaces) {
  const Mat4 view = camera.ViewMatrix();
  const Mat4 projection = camera.ProjectionMatrix(ViewAspect());
  EdgeSets sets;
  // CollectEdges runs over each edge on the CPU, so it is called only when there is a mark or a
  // deformed shape to draw.
  if (EdgeStatesLit() || FieldDeformed()) CollectEdges(onlyLitFaces, false, sets);
  DrawLineSetWith(sets.hoverFaceEdges.data(), int(sets.hoverFaceEdges.size()), markLineWidthPx, false, view,
                  projection, 1.0001f);
  DrawLineSetWith(sets.litFaceEdges.data(), int(sets.litFaceEdges.size()), wideLineWidthPx, false, view, projection,
                  1.0001f);
  if (!onlyLitFaces) DrawEdgesOnGpu(view, projection);
  DrawLineSetWith(sets.plainEdges.data(), int(sets.plainEdges.size()), edgeWidthPx, false, view, projection, 1.0001f);
  // Drawn last and without the depth test, so a lit edge shows through the surfaces in front of it
  // and is not covered by the other lines.
  DrawLineSetWith(sets.litEdges.data(), int(sets.litEdges.size()), wideLineWidthPx, true, view, projection, 1.0001f);
}

int ViewportWidget::EdgesDrawn() const {
  if (drawStyle != 2 && drawStyle != 5) return 0;
  EdgeSets sets;
  // Counts by the same sorting with all true, which stands in for the lines the GPU draws; two
  // vertices make one edge.
  CollectEdges(false, true, sets);
  const size_t vertices = sets.plainEdges.size() + sets.selectedBodyEdges.size() + sets.litEdges.size() +
                          sets.hoverFaceEdges.size() + sets.litFaceEdges.size();
  return int(vertices / 2);
}

void ViewportWidget::LightVertex(int first, int second) {
  litVertex = first;
  litVertexAlso = second;
  update();
}

void ViewportWidget::DrawLineSet(const void* vertices, int count, float width, bool onTop) {
  DrawLineSetWith(vertices, count, width, onTop, camera.ViewMatrix(), camera.ProjectionMatrix(ViewAspect()), 1.0f);
}

// Draws count vertices, not lines, in pairs from GridVertex data. The buffer is filled anew at
// each call, so the caller's array need only live until the return.
void ViewportWidget::DrawLineSetWith(const void* vertices, int count, float width, bool onTop, const Mat4& view,
                                     const Mat4& projection, float nudge) {
  if (count < 1) return;
  handleArray.bind();
  handleBuffer.bind();
  handleBuffer.allocate(vertices, count * int(sizeof(GridVertex)));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  handleProgram->bind();
  glUniformMatrix4fv(handleProgram->uniformLocation("uView"), 1, GL_FALSE, view.m);
  glUniformMatrix4fv(handleProgram->uniformLocation("uProjection"), 1, GL_FALSE, projection.m);
  handleProgram->setUniformValue("uNearMm", camera.NearMm());
  handleProgram->setUniformValue("uOrtho", camera.orthographic ? 1.0f : 0.0f);
  handleProgram->setUniformValue("uNudge", nudge);
  glLineWidth(std::min(width, maxLineWidth));
  // Depth testing is switched on again afterwards, not restored to an earlier state, so this
  // expects to be called with it on.
  if (onTop) glDisable(GL_DEPTH_TEST);
  glDrawArrays(GL_LINES, 0, count);
  if (onTop) glEnable(GL_DEPTH_TEST);
  handleProgram->release();
  handleArray.release();
  handleBuffer.release();
}
