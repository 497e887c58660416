// A study's supports and loads over the view (a stress study's, or a thermal study's
// held faces and heat): the study marks, the face tints of the shaded pass and the
// symbols spread over each glyph's face.

#include "viewport/ViewportWidget.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// The part of a label's room that its text, centred in it, inks.
QRectF StudyLabelInked(const QPainter& painter, const QRectF& room, const QString& text) {
  const double wide = painter.fontMetrics().horizontalAdvance(text) + 4.0;
  return QRectF(room.center().x() - wide / 2, room.top(), wide, room.height());
}

const Vec3 kFixedTint{0.20f, 0.68f, 0.38f};
const Vec3 kForceTint{0.93f, 0.52f, 0.14f};
const Vec3 kPressureTint{0.62f, 0.40f, 0.88f};
const Vec3 kStudiedTint{0.0f, 112 / 255.f, 224 / 255.f};

const QColor kMarkBlue(14, 134, 255);
const QColor kMarkDark(21, 21, 21);
const QColor kMarkWhite(255, 255, 255);
const QColor kOutline("#151515");

const float kBary[7][3] = {{0.333f, 0.333f, 0.334f}, {0.6f, 0.2f, 0.2f},   {0.2f, 0.6f, 0.2f},
                           {0.2f, 0.2f, 0.6f},       {0.45f, 0.45f, 0.1f}, {0.1f, 0.45f, 0.45f},
                           {0.45f, 0.1f, 0.45f}};

// The distance from p to the segment a..b.
float ToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float along = ab.dot(ab);
  float t = along > 0 ? (p - a).dot(ab) / along : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return (p - (a + ab * t)).length();
}

// For each spot, how far it stands from the rim of the face the triangles make, as a
// share of the farthest any spot stands: the rim is the edges that only one of them has,
// the outline and the rims of its holes. A spot a fifth as far as the farthest is clear
// of the rim, so that a symbol on a face with a hole stands on material and not on the
// hole's edge, pointing into nothing. A face with no rim (a closed surface) has every
// spot as deep as the farthest.
std::vector<float> DepthInFace(const std::vector<std::array<Vec3, 3>>& triangles, const std::vector<Vec3>& spots) {
  using Key = std::array<long long, 6>;
  const auto key = [](const Vec3& a, const Vec3& b) {
    const auto q = [](float v) { return std::llround(double(v) * 1e4); };
    Key one{q(a.x), q(a.y), q(a.z), q(b.x), q(b.y), q(b.z)};
    Key other{q(b.x), q(b.y), q(b.z), q(a.x), q(a.y), q(a.z)};
    return std::min(one, other);
  };
  std::map<Key, std::pair<int, std::pair<Vec3, Vec3>>> edges;
  for (const std::array<Vec3, 3>& t : triangles)
    for (int i = 0; i < 3; ++i) {
      const Vec3& a = t[size_t(i)];
      const Vec3& b = t[size_t((i + 1) % 3)];
      auto& [count, ends] = edges[key(a, b)];
      ++count;
      ends = {a, b};
    }
  std::vector<std::pair<Vec3, Vec3>> rim;
  for (const auto& [k, edge] : edges)
    if (edge.first == 1) rim.push_back(edge.second);
  std::vector<float> depth(spots.size(), 1.0f);
  if (rim.empty()) return depth;
  std::vector<float> distance(spots.size(), 0.0f);
  float farthest = 0;
  for (size_t i = 0; i < spots.size(); ++i) {
    float d = 1e30f;
    for (const auto& [a, b] : rim) d = std::min(d, ToSegment(spots[i], a, b));
    distance[i] = d;
    farthest = std::max(farthest, d);
  }
  if (!(farthest > 0)) return depth;
  for (size_t i = 0; i < spots.size(); ++i) depth[i] = distance[i] / farthest;
  return depth;
}

const float kClearOfRim = 0.2f;
// The first symbol stands where the face has material all round it: the spot nearest the
// face's centre is, on a face with a hole at its centre, at the very edge of the hole.
const float kDeepInFace = 0.5f;

Vec3 V(const double* a) {
  return {float(a[0]), float(a[1]), float(a[2])};
}

QColor InkOf(int kind) {
  switch (kind) {
    case 0: return QColor("#4cc26e");
    case 1: return QColor("#f28524");
    case 10: return QColor("#e5484d");
    case 11: return QColor("#ff6f3c");
    case 12: return QColor("#f5b82e");
    case 13: return QColor("#36b3e0");
    case 14: return QColor("#e8d44d");
    default: return QColor("#a066e0");
  }
}

int SamplesOf(int kind) {
  if (kind == 0 || kind == 10) return 1;
  if (kind == 1 || kind == 11 || kind == 14) return 5;
  if (kind == 12 || kind == 13) return 9;
  return 16;
}

// A held face is drawn as a support is: a wedge standing on the face.
bool StandsOnTheFace(int kind) {
  return kind == 0 || kind == 10;
}

// Heat a face gives off (to the air or the surroundings) leaves it along its normal.
bool LeavesTheFace(int kind) {
  return kind == 13 || kind == 14;
}

Vec3 TintOf(int kind) {
  if (kind == 0) return kFixedTint;
  if (kind == 1) return kForceTint;
  if (kind >= 10 && kind <= 14) {
    const QColor ink = InkOf(kind);
    return {float(ink.redF()), float(ink.greenF()), float(ink.blueF())};
  }
  return kPressureTint;
}

double Length(const QPointF& p) {
  return std::hypot(p.x(), p.y());
}

// The filled head of a load's arrow drawn from tail to tip: as wide as half its length,
// which on an arrow of a full length reaches well past the shaft on either side.
QPolygonF LoadArrowHead(const QLineF& arrow) {
  const QPointF t = arrow.p1();
  const QPointF h = arrow.p2();
  const double length = Length(h - t);
  if (length <= 0) return {};
  const QPointF u = (h - t) / length;
  const QPointF w(-u.y(), u.x());
  const double headLength = std::min(length / 2, 11.0);
  const QPointF B = h - headLength * u;
  return QPolygonF{h, B + headLength / 2 * w, B - headLength / 2 * w};
}

}  // namespace

// ---- study marks ----

void ViewportWidget::SetStudyMarks(const QList<StudyMark>& marks) {
  studyMarks = marks;
  update();
}

void ViewportWidget::DrawStudyMarks(QPainter& painter) {
  studyLabelsDrawn.clear();
  studyArrowsDrawn.clear();
  if (studyMarks.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setWeight(QFont::Weight(600));
  painter.setFont(font);
  for (const StudyMark& mark : studyMarks) {
    const Vec3 at = V(mark.atMm);
    if (mark.isLoad) {
      QPointF head, tail;
      const float L = float(std::max(1.5 * mark.sizeMm, 12.0));
      if (!PixelForGround(at, head) || !PixelForGround(at - V(mark.direction) * L, tail)) continue;
      const double length = Length(head - tail);
      if (length < 1) continue;
      const QPointF u = (head - tail) / length;
      const QPointF p(-u.y(), u.x());
      for (int k = -1; k <= 1; ++k) {
        const QPointF o = 14.0 * k * p;
        painter.setPen(QPen(kMarkDark, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(tail + o, head + o);
        painter.setPen(QPen(kMarkBlue, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(tail + o, head + o);
        studyArrowsDrawn.emplace_back(tail + o, head + o);
        const QPolygonF arrow{head + o, head + o - 10 * u + 5 * p, head + o - 10 * u - 5 * p};
        painter.setBrush(kMarkBlue);
        painter.drawPolygon(arrow);
        painter.setBrush(Qt::NoBrush);
      }
      const QRectF room(tail.x() - 60, tail.y() - 22, 120, 16);
      HaloText(painter, room, Qt::AlignCenter, mark.label, kMarkWhite);
      studyLabelsDrawn.push_back(StudyLabelInked(painter, room, mark.label));
    } else {
      QPointF base, tip;
      const float L = float(std::max(0.6 * mark.sizeMm, 6.0));
      if (!PixelForGround(at, base) || !PixelForGround(at + V(mark.normal) * L, tip)) continue;
      const double length = Length(tip - base);
      const QPointF n = length > 1 ? (tip - base) / length : QPointF(0, -1);
      const QPointF p(-n.y(), n.x());
      const QPointF apex = base + 16 * n;
      const QPolygonF wedge{base, apex + 9 * p, apex - 9 * p};
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(kMarkDark, 3));
      painter.drawPolygon(wedge);
      painter.setPen(QPen(kMarkWhite, 1.5));
      painter.drawPolygon(wedge);
      painter.drawLine(apex + 13 * p, apex - 13 * p);
      for (int i = -2; i <= 2; ++i) {
        const QPointF from = apex + 5.0 * i * p;
        painter.drawLine(from, from + 6 * n - 4 * p);
      }
      const QRectF room(apex.x() + 14 * n.x() - 60, apex.y() + 14 * n.y() - 8, 120, 16);
      HaloText(painter, room, Qt::AlignCenter, mark.label, kMarkWhite);
      studyLabelsDrawn.push_back(StudyLabelInked(painter, room, mark.label));
    }
  }
  painter.restore();
}

// ---- glyphs and tints ----

void ViewportWidget::SetStudyGlyphs(const QList<StudyGlyph>& glyphs) {
  studyGlyphs = glyphs;
  update();
}

void ViewportWidget::SetStudyBodyFaces(const QList<int>& faces) {
  studyBodyFaces = faces;
  update();
}

void ViewportWidget::TakeFaceRuns(const QList<PartFaceRun>& runs) {
  faceRuns.clear();
  for (const PartFaceRun& run : runs) faceRuns.push_back({run.face, run.first, run.count});
  update();
}

bool ViewportWidget::StudyFaceTint(int face, Vec3& tint) const {
  for (const StudyGlyph& glyph : studyGlyphs) {
    if (glyph.face != face) continue;
    tint = TintOf(glyph.kind);
    return true;
  }
  if (studyBodyFaces.contains(face)) {
    tint = kStudiedTint;
    return true;
  }
  return false;
}

std::vector<ViewportWidget::Sample> ViewportWidget::SpreadOver(const StudyGlyph& glyph) const {
  std::vector<Sample> picks;
  if (glyph.face < 1 || parts.size() != 1 || !parts.front().fromMesh) return picks;
  const Pick::FaceRun* run = nullptr;
  for (const Pick::FaceRun& r : faceRuns)
    if (r.face == glyph.face) run = &r;  // the last run of a face number counts
  if (!run || run->triangleCount <= 0) return picks;
  const ViewportPart& part = parts.front();
  const Mesh& mesh = Holder(part).mesh;
  // A turned part stands turned in the world: its samples take the turn too, so that
  // the symbols sit on the faces the shaded pass draws.
  std::vector<Sample> spread;
  std::vector<std::array<Vec3, 3>> triangles;
  std::vector<Vec3> spots;
  double sum = 0;
  for (int t = std::max(run->firstTriangle, 0);
       t < run->firstTriangle + run->triangleCount && size_t(3 * t + 2) < mesh.vertices.size(); ++t) {
    const std::array<Vertex, 3> v = mesh.vertices.Triangle(size_t(t));
    Vec3 normal = (v[0].normal + v[1].normal + v[2].normal).normalized();
    if (part.turned) normal = (part.turn * normal).normalized();
    triangles.push_back({v[0].position, v[1].position, v[2].position});
    for (const Vertex& corner : v)
      sum += double(corner.position.x) + 3.0 * double(corner.position.y) + 7.0 * double(corner.position.z);
    for (const auto& w : kBary) {
      const Vec3 spot = v[0].position * w[0] + v[1].position * w[1] + v[2].position * w[2];
      spots.push_back(spot);
      spread.push_back({ToWorld(part, spot), normal});
    }
  }
  if (spread.empty()) return picks;
  const RimClearance* known = nullptr;
  for (const RimClearance& c : rimClearances)
    if (c.face == glyph.face && c.first == run->firstTriangle && c.count == run->triangleCount && c.sum == sum &&
        c.depth.size() == spots.size())
      known = &c;
  if (!known) {
    // Only the faces of the glyphs drawn now are kept.
    if (rimClearances.size() > 32) rimClearances.clear();
    std::erase_if(rimClearances, [&](const RimClearance& c) { return c.face == glyph.face; });
    rimClearances.push_back({glyph.face, run->firstTriangle, run->triangleCount, sum, DepthInFace(triangles, spots)});
    known = &rimClearances.back();
  }
  std::vector<Sample> candidates;
  std::vector<bool> deep;
  for (size_t i = 0; i < spread.size(); ++i)
    if (known->depth[i] >= kClearOfRim) {
      candidates.push_back(spread[i]);
      deep.push_back(known->depth[i] >= kDeepInFace);
    }
  if (candidates.empty()) return picks;
  // Distances are compared squared: the order, and so every pick, is the same.
  const auto squared = [](const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return d.dot(d);
  };
  const Vec3 centre = V(glyph.centreMm);
  size_t first = 0;
  float nearest = 1e30f;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!deep[i]) continue;
    const float d = squared(candidates[i].at, centre);
    if (d < nearest) {
      nearest = d;
      first = i;
    }
  }
  std::vector<float> kept(candidates.size(), 1e30f);
  size_t next = first;
  const int wanted = SamplesOf(glyph.kind);
  while (true) {
    picks.push_back(candidates[next]);
    if (int(picks.size()) >= wanted) break;
    const Vec3 at = candidates[next].at;
    size_t farthest = 0;
    float largest = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
      const float d = std::min(kept[i], squared(candidates[i].at, at));
      kept[i] = d;
      if (d > largest) {
        largest = d;
        farthest = i;
      }
    }
    if (largest <= 1e-8f) break;  // 1e-4 mm, squared
    next = farthest;
  }
  return picks;
}

void ViewportWidget::DrawStudyLoads(QPainter& painter) {
  studyGlyphsDrawn.clear();
  if (studyGlyphs.isEmpty() || faceRuns.empty() || parts.size() != 1 || !parts.front().fromMesh) return;
  const Vec3 eye = camera.FacingEye();
  const Mesh& mesh = Holder(parts.front()).mesh;
  const float size = std::max((mesh.boxMax - mesh.boxMin).length(), 1.0f);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font = painter.font();
  font.setPixelSize(12);
  font.setWeight(QFont::Weight(600));
  painter.setFont(font);
  // The points the smallest and largest values' figures are led from: a label written
  // on one of them hid the point and ran into the figure's leader.
  std::vector<QPointF> marked;
  if (fieldMarkers && FieldShown()) {
    for (const bool largest : {false, true}) {
      int node = -1;
      QPointF at;
      if (FieldMarkerAt(largest, node, at)) marked.push_back(at);
    }
  }
  // A support or a held face is drawn once, on its face where the eye sees the face's
  // front: the spot nearest the face's centre among spots spread over the face that face
  // the eye. The centre of a curved face, a bore's on its axis, is not on the face, and
  // the one spot nearest it could face away (the near side of a bore), which drew no
  // wedge and no label at all on a face the shaded pass tints.
  // A face turned away from the eye on every spot (the far end of a block seen from its
  // near corner) would have no mark at all, and a study held there would look held
  // nowhere: its support is drawn dashed at the spot nearest the face's centre, seen
  // through the part, as a drawing shows a hidden edge.
  bool seenThrough = false;
  const auto supportSpot = [this, &eye, &seenThrough](const StudyGlyph& glyph) {
    StudyGlyph spread = glyph;
    spread.kind = 2;
    const Vec3 centre = V(glyph.centreMm);
    std::vector<Sample> facing;
    std::vector<Sample> behind;
    for (const Sample& s : SpreadOver(spread)) {
      std::vector<Sample>& nearest = (eye - s.at).dot(s.normal) <= 0 ? behind : facing;
      if (nearest.empty() || (s.at - centre).length() < (nearest.front().at - centre).length()) nearest = {s};
    }
    seenThrough = facing.empty() && !behind.empty();
    return seenThrough ? behind : facing;
  };
  for (const StudyGlyph& glyph : studyGlyphs) {
    seenThrough = false;
    const std::vector<Sample> picks = StandsOnTheFace(glyph.kind) ? supportSpot(glyph) : SpreadOver(glyph);
    if (picks.empty()) continue;
    // A load on a face turned away from the eye on every spot is drawn as its support
    // would be, dashed and seen through the part: heat or a force that shows nowhere
    // reads as no load at all.
    if (!StandsOnTheFace(glyph.kind))
      seenThrough = std::none_of(picks.begin(), picks.end(), [&eye](const Sample& s) { return (eye - s.at).dot(s.normal) > 0; });
    const QColor ink = InkOf(glyph.kind);
    bool placed = false;
    QPointF anchor;
    // Which way the support stands, and where it stands, for its label to stand off it;
    // a load's label stands off its own arrows the same way, back along them.
    QPointF along(0, -1);
    QRectF standing;
    const size_t arrowsBefore = studyArrowsDrawn.size();
    for (const Sample& s : picks) {
      if ((eye - s.at).dot(s.normal) <= 0 && !seenThrough) continue;
      QPointF p0;
      if (!PixelForGround(s.at, p0)) continue;
      const bool support = StandsOnTheFace(glyph.kind);
      Vec3 dir = s.normal;
      if (!support) {
        dir = glyph.kind == 1 && glyph.hasDirection ? V(glyph.direction).normalized()
              : LeavesTheFace(glyph.kind)           ? s.normal
                                                    : -s.normal;
        if (dir.length() < 1e-6f) continue;
      }
      QPointF unit;
      const bool unitProjects = PixelForGround(s.at + dir, unit);
      if (!support && !unitProjects) continue;
      float L = 0;
      if (unitProjects) {
        const double pxPerMm = Length(unit - p0);
        L = pxPerMm < 0.02 ? 0.3f * size : std::min(float(40 / pxPerMm), 0.6f * size);
      }
      if (support) {
        QPointF foot;
        if (!PixelForGround(s.at + s.normal * (0.45f * L), foot)) continue;
        const QPointF v = foot - p0;
        const QPointF u = Length(v) > 1 ? v / Length(v) : QPointF(0, -1);
        const QPointF w(-u.y(), u.x());
        const QPointF B = p0 + 18 * u;
        const QPolygonF wedge{p0, B + 10 * w, B - 10 * w};
        const Qt::PenStyle stroke = seenThrough ? Qt::DashLine : Qt::SolidLine;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kOutline, 4, stroke, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPolygon(wedge);
        painter.setPen(QPen(ink, 2, stroke, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPolygon(wedge);
        painter.drawLine(B + 15 * w, B - 15 * w);
        for (int k = -2; k <= 2; ++k) {
          const QPointF from = B + 6.0 * k * w;
          painter.drawLine(from, from + 7 * u - 4 * w);
        }
        anchor = B + 18 * u;
        along = u;
        QPolygonF reach = wedge;
        reach << B + 15 * w << B - 15 * w << B + 12 * w + 7 * u - 4 * w << B - 12 * w + 7 * u - 4 * w;
        standing = reach.boundingRect().adjusted(-2, -2, 2, 2);
        studyGlyphsDrawn.push_back(standing);
        placed = true;
        continue;
      }
      if (L <= 0) continue;
      const float c = dir.dot(s.normal);
      QPointF t, h;
      bool ok = true;
      if (c < -0.2f) {
        ok = PixelForGround(s.at - dir * L, t);
        h = p0;
      } else if (c > 0.2f) {
        t = p0;
        ok = PixelForGround(s.at + dir * L, h);
      } else {
        ok = PixelForGround(s.at - dir * (L / 2), t) && PixelForGround(s.at + dir * (L / 2), h);
      }
      if (!ok) continue;
      const double length = Length(h - t);
      if (length >= 3) {
        const QPointF u = (h - t) / length;
        const QPointF B = h - std::min(length / 2, 11.0) * u;
        const Qt::PenStyle stroke = seenThrough ? Qt::DashLine : Qt::SolidLine;
        painter.setPen(QPen(kOutline, 5, stroke, Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(t, B);
        painter.setPen(QPen(ink, 2.6, stroke, Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(t, B);
        painter.setBrush(ink);
        painter.setPen(QPen(kOutline, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolygon(LoadArrowHead(QLineF(t, h)));
        painter.setBrush(Qt::NoBrush);
        studyArrowsDrawn.emplace_back(t, h);
      }
      if (!placed) {
        anchor = length > 1 ? t + 12 * (t - h) / length : t;
        if (length > 1) along = (t - h) / length;
        placed = true;
      }
    }
    // A load's label stands beside the middle of its own arrows, off them sideways: stood
    // off back along them, past a bundle spread over a bore, it came to rest far along
    // the part, by the other end's support, as if it were that end's.
    if (placed && standing.isNull() && studyArrowsDrawn.size() > arrowsBefore) {
      QPointF middle(0, 0);
      QPointF way(0, 0);
      for (size_t i = arrowsBefore; i < studyArrowsDrawn.size(); ++i) {
        middle += studyArrowsDrawn[i].center();
        way += studyArrowsDrawn[i].p2() - studyArrowsDrawn[i].p1();
      }
      middle /= double(studyArrowsDrawn.size() - arrowsBefore);
      const QPointF u = Length(way) > 1e-6 ? way / Length(way) : QPointF(1, 0);
      QPointF side(-u.y(), u.x());
      // Above arrows that lie across the view, to the right of arrows that stand up in it.
      if (std::abs(side.y()) > 0.2 ? side.y() > 0 : side.x() < 0) side = -side;
      anchor = middle;
      along = side;
    }
    if (placed && !glyph.label.isEmpty()) {
      // A film or a radiating face says two figures: the label is as wide as it needs.
      const double wide = std::max(120.0, painter.fontMetrics().horizontalAdvance(glyph.label) + 8.0);
      QRectF rect(anchor.x() - wide / 2, anchor.y() - 8, wide, 16);
      // A support seen edge on lays its wedge across, where its label's middle would
      // write over it: the label goes on out the way the wedge points until it is clear.
      // Beside a load's arrows it keeps off their shafts' outlines and off their heads,
      // which stand out from the shaft further than the shaft's own width: a label kept
      // off the shafts alone wrote over the head of the arrow next to it.
      const auto overOwnArrows = [this, arrowsBefore](const QRectF& inked) {
        const QRectF near = inked.adjusted(-3, -3, 3, 3);
        const QPolygonF nearHead(inked.adjusted(-2, -2, 2, 2));
        for (size_t i = arrowsBefore; i < studyArrowsDrawn.size(); ++i) {
          const QLineF& arrow = studyArrowsDrawn[i];
          const int steps = std::max(1, int(std::ceil(arrow.length() / 2.0)));
          for (int k = 0; k <= steps; ++k)
            if (near.contains(arrow.pointAt(double(k) / steps))) return true;
          if (nearHead.intersects(LoadArrowHead(arrow))) return true;
        }
        return false;
      };
      // Nor over a label drawn before it: a load's "500 N" came to rest on the "Fixed" of
      // a support beside it, each readable alone.
      const auto overEarlierLabel = [this](const QRectF& inked) {
        const QRectF near = inked.adjusted(-2, -2, 2, 2);
        return std::any_of(studyLabelsDrawn.cbegin(), studyLabelsDrawn.cend(),
                           [&near](const QRectF& label) { return near.intersects(label); });
      };
      const auto overMarked = [&marked](const QRectF& inked) {
        const QRectF near = inked.adjusted(-8, -8, 8, 8);
        return std::any_of(marked.cbegin(), marked.cend(), [&near](const QPointF& at) { return near.contains(at); });
      };
      // A pixel at a time, so that the label comes to rest as close as it is clear.
      for (int step = 0; step < 240; ++step) {
        const QRectF inked = StudyLabelInked(painter, rect, glyph.label);
        if (!(standing.isNull() ? overOwnArrows(inked) : inked.intersects(standing)) && !overEarlierLabel(inked) &&
            !overMarked(inked))
          break;
        rect.translate(along);
      }
      // Nor does it write over the legend's lines, which stand at the view's right: it
      // steps left of what the legend drew, clear of it by the legend's own few pixels.
      for (int step = 0; step < 64; ++step) {
        const QRect near = StudyLabelInked(painter, rect, glyph.label).toRect().adjusted(-3, -3, 3, 3);
        const auto under = std::find_if(legendInk.cbegin(), legendInk.cend(),
                                        [&near](const QRect& ink) { return near.intersects(ink); });
        if (under == legendInk.cend() || rect.left() <= 0) break;
        rect.translate(std::min(-1, under->left() - near.right() - 1), 0);
      }
      painter.setPen(kOutline);
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (dx != 0 || dy != 0) painter.drawText(rect.translated(dx, dy), Qt::AlignCenter, glyph.label);
      painter.setPen(ink);
      painter.drawText(rect, Qt::AlignCenter, glyph.label);
      studyLabelsDrawn.push_back(StudyLabelInked(painter, rect, glyph.label));
    }
  }
  painter.restore();
}
