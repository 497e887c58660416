/*
 * Turns the viewport's state into the JSON the model's hand reads. ViewportHandState fills a
 * HandViewportView and gives it to HandStateOf, which looks up face and edge indices among the
 * subshapes and writes each through SubshapeForHand. Nothing is kept between calls. A face or edge
 * that is not there is written as null, while the region, node and sketch blocks are left out
 * altogether when they do not apply, so a reader has to test for those keys.
 */
#include "window/MainWindowHandState.h"

#include "sketch/SketchShapes.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/ReadoutsContext.h"
#include "window/chrome/ReadoutsFamily.h"

#include <QJsonArray>

namespace {

QJsonArray Three(const std::array<double, 3>& xyz) { return QJsonArray{xyz[0], xyz[1], xyz[2]}; }

// Gives one entry per index, in the order given. An index with no face becomes null rather than
// being dropped, so the array stays in step with the list: 4 and 9 with only 4 known give an
// object and a null.
QJsonArray Faces(const QList<int>& indices, const QList<PartSubshape>& subshapes) {
  QJsonArray faces;
  for (int index : indices) faces.append(SubshapeForHand(FaceByIndex(subshapes, index)));
  return faces;
}

// The key that holds the coordinates also tells the kind: a line from (0, 0) to (10, 5) is "line":
// [0, 0, 10, 5], while an arc or circle gives one point and a radius.
QJsonObject Entity(const SketchEntity& e) {
  QJsonObject out{{QStringLiteral("id"), e.id}};
  switch (e.kind) {
    case SketchEntityKind::Line:
      out.insert(QStringLiteral("line"), QJsonArray{e.from.u, e.from.v, e.to.u, e.to.v});
      break;
    case SketchEntityKind::Arc:
      out.insert(QStringLiteral("arc"), QJsonArray{e.from.u, e.from.v});
      out.insert(QStringLiteral("radiusMm"), e.radius);
      out.insert(QStringLiteral("fromDeg"), e.fromDeg);
      out.insert(QStringLiteral("toDeg"), e.toDeg);
      break;
    // Every kind but Line and Arc is written as a circle, so a new entity kind needs a case of its
    // own.
    default:
      out.insert(QStringLiteral("circle"), QJsonArray{e.from.u, e.from.v});
      out.insert(QStringLiteral("radiusMm"), e.radius);
      break;
  }
  if (e.construction) out.insert(QStringLiteral("construction"), true);
  return out;
}

}  // namespace

QJsonValue SubshapeForHand(const PartSubshape* subshape) {
  if (!subshape) return QJsonValue(QJsonValue::Null);
  QJsonObject out{{QStringLiteral("index"), subshape->index},
                  {QStringLiteral("geometry"), subshape->geometry},
                  {QStringLiteral("sizeMm"), subshape->sizeMm},
                  {QStringLiteral("centreMm"), Three(subshape->centreMm)},
                  {QStringLiteral("token"), subshape->token}};
  // Axis and radius are written only when the subshape has them, so an absent key is not mistaken
  // for a zero.
  if (subshape->hasAxis) out.insert(QStringLiteral("axis"), Three(subshape->axis));
  if (subshape->hasRadius) out.insert(QStringLiteral("radiusMm"), subshape->radiusMm);
  return out;
}

QJsonObject HandStateOf(const HandViewportView& view, const QList<PartSubshape>& subshapes) {
  // -1 is no index at all; FaceByIndex would give null for it too, but say it plainly.
  auto face = [&](int index) { return index < 0 ? QJsonValue(QJsonValue::Null) : SubshapeForHand(FaceByIndex(subshapes, index)); };
  auto edge = [&](int index) { return index < 0 ? QJsonValue(QJsonValue::Null) : SubshapeForHand(EdgeByIndex(subshapes, index)); };
  QJsonObject state{
      {QStringLiteral("under"),
       QJsonObject{{QStringLiteral("face"), face(view.preselectedFace)}, {QStringLiteral("edge"), edge(view.preselectedEdge)}}},
      {QStringLiteral("picked"),
       QJsonObject{{QStringLiteral("face"), face(view.litFace)}, {QStringLiteral("edge"), edge(view.pickedEdge)}}},
      {QStringLiteral("triangles"), view.triangles},
      {QStringLiteral("parts"), view.parts},
      {QStringLiteral("dragging"), view.dragging},
  };
  // A region that is no longer armed is still reported as long as it has a ground text.
  if (view.regionArmed || !view.regionGround.isEmpty()) {
    // QRect's right() is left + width - 1, hence the + 1 below: left 10 and width 200 give right
    // 209, and 209 - 10 + 1 = 200. A default rectangle comes out as 0 by 0.
    const QRect& r = view.regionRect;
    state.insert(QStringLiteral("region"),
                 QJsonObject{{QStringLiteral("armed"), view.regionArmed},
                             {QStringLiteral("px"), QJsonArray{r.right() - r.left() + 1, r.bottom() - r.top() + 1}},
                             {QStringLiteral("faces"), Faces(view.regionFaces, subshapes)},
                             {QStringLiteral("ground"), view.regionGround},
                             {QStringLiteral("record"), view.regionRecord}});
  }
  if (!view.nodeAddress.isEmpty()) {
    state.insert(QStringLiteral("node"), QJsonObject{{QStringLiteral("address"), view.nodeAddress},
                                                     {QStringLiteral("faces"), Faces(view.nodeFaces, subshapes)},
                                                     {QStringLiteral("said"), view.nodeSaid},
                                                     {QStringLiteral("waiting"), view.nodeWaiting}});
  }
  const HandSketchView& sketch = view.sketch;
  // The keys snap, glyphs, glyphsPicked, typed and sketch come and go together with the open
  // sketch.
  if (sketch.open) {
    const SketchSnapHit& snap = sketch.snap;
    state.insert(QStringLiteral("snap"),
                 QJsonObject{{QStringLiteral("kind"), QString::fromUtf8(SketchSnapName(snap.kind))},
                             {QStringLiteral("id"), snap.entity},
                             {QStringLiteral("other"), snap.other},
                             {QStringLiteral("at"), QJsonArray{snap.point.u, snap.point.v}}});
    QJsonArray drawn;
    for (const SketchEntity& e : sketch.doc.entities) drawn.append(Entity(e));
    QJsonArray picked;
    for (int id : sketch.picks) picked.append(id);
    const int constraints = static_cast<int>(sketch.doc.constraints.size());
    QJsonArray marks;
    for (int index : sketch.marksPicked) {
      // An index outside the constraints is passed over, so glyphsPicked can be shorter than the
      // picks: with 5 constraints, 0, 5 and -1 leave only the first. The test must stay ahead of
      // the cast, which would turn -1 into a huge index.
      if (index < 0 || index >= constraints) continue;
      const SketchConstraint& c = sketch.doc.constraints[static_cast<size_t>(index)];
      const QString name = c.name.empty() ? QStringLiteral("(unnamed)") : QString::fromStdString(c.name);
      // Both values go into one arg call, so a name that itself contains "%2" is not filled in a
      // second time.
      marks.append(QStringLiteral("%1 %2").arg(name, QString::fromStdString(c.kind)));
    }
    state.insert(QStringLiteral("glyphs"), QJsonArray::fromStringList(sketch.glyphs));
    state.insert(QStringLiteral("glyphsPicked"), marks);
    state.insert(QStringLiteral("typed"), sketch.typed);
    state.insert(QStringLiteral("sketch"),
                 QJsonObject{{QStringLiteral("plane"), QString::fromStdString(SketchDoc::PlaneName(sketch.doc.plane))},
                             {QStringLiteral("drawn"), drawn},
                             {QStringLiteral("picked"), picked},
                             {QStringLiteral("constraints"), constraints},
                             {QStringLiteral("tool"), QString::fromUtf8(SketchToolName(sketch.tool))},
                             {QStringLiteral("placesTaken"), sketch.placesTaken},
                             {QStringLiteral("placesWanted"), SketchToolTakes(sketch.tool)}});
  }
  return state;
}

QJsonObject ReadoutsFamily::ViewportHandState() const {
  // The viewport gives its drawn counts here; its picks, region and sketch, and the
  // window's part facts, join as their readers land. Until then they read as nothing.
  HandViewportView view;
  // Without a viewport the counts keep the defaults of HandViewportView.
  if (const ViewportWidget* viewport = window.Viewport()) {
    view.triangles = viewport->TriangleCount();
    view.parts = static_cast<int>(viewport->Parts().size());
  }
  // The subshape list is empty here, so any face or edge index put in the view would be written as
  // null: picks are of use only together with the part's subshapes.
  return HandStateOf(view, QList<PartSubshape>());
}
