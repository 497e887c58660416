/*
 * The constructor sorts a mesh's triangles into a flat array of box nodes, halving each range
 * until at most eight triangles are left in a leaf, and notes the mesh's storage, vertex count and
 * stamp. Nearest walks those nodes with a ray moved into the mesh's frame, then runs the real
 * triangle test with the unmoved ray on corners read from the mesh. The tree holds triangle
 * indices but no corners, so Nearest depends on being given the mesh the tree was built from; Fits
 * answers that question beforehand.
 */
#include "viewport/TriangleTree.h"

#include "geometry/Pick.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kLeafSize = 8;

// One triangle during the build. The items are shuffled by the splits, so index keeps the
// triangle's number in the mesh.
struct Item {
  float lo[3];
  float hi[3];
  float centre[3];
  std::int32_t index;
};

// The slab test of a box widened by margin; NaN never passes. tmin starts at 0, as the
// triangle test takes only hits in front of the origin.
bool RayMeetsBox(const float origin[3], const float inverse[3], const bool flat[3], const float lo[3],
                 const float hi[3], float margin, float best, float& enter) {
  float tmin = 0;
  float tmax = best;
  for (int a = 0; a < 3; ++a) {
    const float low = lo[a] - margin;
    const float high = hi[a] + margin;
    // A ray parallel to these two planes has no usable inverse: it passes only if its origin
    // already lies between them, and then this axis leaves tmin and tmax alone.
    if (flat[a]) {
      if (!(origin[a] >= low && origin[a] <= high)) return false;
      continue;
    }
    float t1 = (low - origin[a]) * inverse[a];
    float t2 = (high - origin[a]) * inverse[a];
    // A ray running towards lower values meets the high plane first. With planes at 2 and 4,
    // origin 10 and direction -1, t1 and t2 come out as 8 and 6 and are swapped to enter at 6 and
    // leave at 8.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (!(tmin <= tmax)) return false;
  }
  enter = tmin;
  return true;
}

}  // namespace

TriangleTree::TriangleTree(const Mesh& mesh) {
  storage = mesh.vertices.Held().data();
  vertexCount = mesh.vertices.size();
  stamp = Stamp(mesh);
  const std::size_t n = mesh.vertices.size() / 3;
  if (n == 0) return;
  std::vector<Item> items(n);
  float extent = 0;
  for (std::size_t t = 0; t < n; ++t) {
    Item& item = items[t];
    for (int a = 0; a < 3; ++a) {
      item.lo[a] = 1e30f;
      item.hi[a] = -1e30f;
    }
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = mesh.vertices[3 * t + k].position;
      const float c[3] = {p.x, p.y, p.z};
      for (int a = 0; a < 3; ++a) {
        // The running bound must stay the first argument: std::min and std::max then return it
        // when the corner is NaN, so a NaN is passed over instead of spreading into the box.
        item.lo[a] = std::min(item.lo[a], c[a]);
        item.hi[a] = std::max(item.hi[a], c[a]);
        if (std::isfinite(c[a])) extent = std::max(extent, std::fabs(c[a]));
      }
    }
    for (int a = 0; a < 3; ++a) {
      item.centre[a] = 0.5f * (item.lo[a] + item.hi[a]);
      // A corner that is not a number never meets a ray; its triangle only needs a place.
      if (!std::isfinite(item.centre[a])) item.centre[a] = 0;
    }
    item.index = std::int32_t(t);
  }
  // The triangle test runs on corners moved by the offset in single precision; the boxes
  // are widened by far more than that rounding, so the tree never drops a hit.
  margin = std::max(extent, 1.0f) * 1e-4f;
  order.resize(n);
  // Only an estimate: 1000 triangles reserve 252 nodes, while halving gives 128 leaves and 255
  // nodes in all. The vector may grow, so nodes are addressed by index and no reference is held
  // across a push_back.
  nodes.reserve(2 * (n / kLeafSize + 1));
  nodes.push_back({});
  struct Task {
    std::size_t node, begin, end;
  };
  std::vector<Task> tasks{{0, 0, n}};
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    Node node;
    // The bounds of the centres, not of the boxes, choose the axis, because the split below orders
    // the items by centre.
    float clo[3] = {1e30f, 1e30f, 1e30f}, chi[3] = {-1e30f, -1e30f, -1e30f};
    for (int a = 0; a < 3; ++a) {
      node.lo[a] = 1e30f;
      node.hi[a] = -1e30f;
    }
    for (std::size_t i = task.begin; i < task.end; ++i) {
      const Item& item = items[i];
      for (int a = 0; a < 3; ++a) {
        node.lo[a] = std::min(node.lo[a], item.lo[a]);
        node.hi[a] = std::max(node.hi[a], item.hi[a]);
        clo[a] = std::min(clo[a], item.centre[a]);
        chi[a] = std::max(chi[a], item.centre[a]);
      }
    }
    // A triangle with a NaN corner has an empty box: the whole-box bounds keep it reachable.
    const bool finite = std::isfinite(node.lo[0]) && std::isfinite(node.hi[0]) && node.lo[0] <= node.hi[0];
    if (!finite)
      for (int a = 0; a < 3; ++a) {
        node.lo[a] = -1e30f;
        node.hi[a] = 1e30f;
      }
    const std::size_t count = task.end - task.begin;
    if (count <= std::size_t(kLeafSize)) {
      // Pending tasks cover disjoint ranges, so no later split moves these items and the leaf can
      // refer to order by the same positions.
      for (std::size_t i = task.begin; i < task.end; ++i) order[i] = items[i].index;
      node.first = std::int32_t(task.begin);
      node.count = std::int32_t(count);
      nodes[task.node] = node;
      continue;
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
      if (chi[a] - clo[a] > chi[axis] - clo[axis]) axis = a;
    // The split is by position, not by coordinate: 9 items give 4 and 5. Neither half is empty
    // even when all the centres coincide, so the loop ends and the depth stays logarithmic.
    const std::size_t middle = task.begin + count / 2;
    // The items themselves are split, so each pass reads them in order.
    std::nth_element(items.begin() + std::ptrdiff_t(task.begin), items.begin() + std::ptrdiff_t(middle),
                     items.begin() + std::ptrdiff_t(task.end), [axis](const Item& x, const Item& y) {
                       // Ties are broken by index, so which triangles fall in which half does not
                       // depend on how the library orders equal centres.
                       return x.centre[axis] < y.centre[axis] ||
                              (x.centre[axis] == y.centre[axis] && x.index < y.index);
                     });
    // The children take the next two slots, side by side, so that first alone finds both. The
    // index has to be read before the two are pushed.
    node.first = std::int32_t(nodes.size());
    node.count = 0;
    nodes[task.node] = node;
    nodes.push_back({});
    nodes.push_back({});
    tasks.push_back({std::size_t(node.first), task.begin, middle});
    tasks.push_back({std::size_t(node.first) + 1, middle, task.end});
  }
}

std::uint64_t TriangleTree::Stamp(const Mesh& mesh) {
  std::uint64_t h = 1469598103934665603ull;
  const std::size_t n = mesh.vertices.size();
  auto mix = [&h](const Vec3& p) {
    std::uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    for (std::uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
  };
  mix(mesh.boxMin);
  mix(mesh.boxMax);
  if (n == 0) return h;
  const std::size_t samples = std::min<std::size_t>(n, 64);
  // The samples run evenly from the first vertex to the last: with 127 vertices, k = 1 takes
  // vertex 2 and k = 63 takes vertex 126. Up to 64 vertices, each one is sampled; the inner max
  // avoids dividing by zero for a single vertex.
  for (std::size_t k = 0; k < samples; ++k) mix(mesh.vertices[k * (n - 1) / std::max<std::size_t>(samples - 1, 1)].position);
  return h;
}

bool TriangleTree::Fits(const Mesh& mesh) const {
  // The kept pointer is compared, not read through, and the corners are hashed only once the
  // storage and the count agree.
  return mesh.vertices.Held().data() == storage && mesh.vertices.size() == vertexCount &&
         Stamp(mesh) == stamp;
}

bool TriangleTree::Nearest(const Ray& ray, const Mesh& mesh, const Vec3& offset, float& t, int& triangle) const {
  if (mesh.vertices.size() < 3 || nodes.empty()) return false;
  float boxT = 0;
  if (!Pick::Box(ray, mesh.boxMin + offset, mesh.boxMax + offset, boxT)) return false;
  // The boxes are in the mesh's frame: the ray is moved there for the pruning only.
  const float origin[3] = {ray.origin.x - offset.x, ray.origin.y - offset.y, ray.origin.z - offset.z};
  const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  // Moving the ray's origin rounds more the farther the mesh stands, so the slack grows with the
  // offset: an extent of 50 and an offset of 1000 give 0.005 + 0.1.
  const float slack = margin + 1e-4f * std::max({std::fabs(offset.x), std::fabs(offset.y), std::fabs(offset.z)});
  float inverse[3];
  bool flat[3];
  for (int a = 0; a < 3; ++a) {
    // Written as a negation so that a NaN direction counts as flat too.
    flat[a] = !(std::fabs(direction[a]) >= 1e-12f);
    inverse[a] = flat[a] ? 0 : 1.0f / direction[a];
  }
  float best = 1e30f;
  std::int64_t bestIndex = -1;
  std::int32_t stack[128];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes[std::size_t(stack[--depth])];
    float enter = 0;
    // The bound is a little beyond the best hit, so a box holding an equally distant triangle is
    // still opened and the lower index can win.
    if (!RayMeetsBox(origin, inverse, flat, node.lo, node.hi, slack, best * 1.0001f + slack, enter)) continue;
    if (node.count > 0) {
      for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
        const std::int32_t index = order[std::size_t(i)];
        const std::array<Vertex, 3> v = mesh.vertices.Triangle(std::size_t(index));
        float hit = 0;
        if (Pick::Triangle(ray, v[0].position + offset, v[1].position + offset, v[2].position + offset, hit) &&
            (hit < best || (hit == best && index < bestIndex))) {
          best = hit;
          bestIndex = index;
        }
      }
      continue;
    }
    if (depth + 2 > 128) {
      // Deeper than any balanced tree of this size: never reached, kept safe.
      continue;
    }
    // The nearer child last, so it is taken first.
    const Node& a = nodes[std::size_t(node.first)];
    const Node& b = nodes[std::size_t(node.first) + 1];
    float ea = 0, eb = 0;
    // These two tests only order the children; the bound by the best hit is applied when a child
    // is popped, by which time best may have shrunk.
    const bool hitA = RayMeetsBox(origin, inverse, flat, a.lo, a.hi, slack, 1e30f, ea);
    const bool hitB = RayMeetsBox(origin, inverse, flat, b.lo, b.hi, slack, 1e30f, eb);
    if (hitA && hitB) {
      if (ea <= eb) {
        stack[depth++] = node.first + 1;
        stack[depth++] = node.first;
      } else {
        stack[depth++] = node.first;
        stack[depth++] = node.first + 1;
      }
    } else if (hitA) {
      stack[depth++] = node.first;
    } else if (hitB) {
      stack[depth++] = node.first + 1;
    }
  }
  if (bestIndex < 0) return false;
  t = best;
  triangle = int(bestIndex);
  return true;
}
