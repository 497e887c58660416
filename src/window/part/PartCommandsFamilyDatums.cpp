// Datums of the part in hand: planes, axes, points and coordinate systems that the
// engine keeps in the part's spec. The window keeps only the engine's last list of
// them, to draw them, to name new ones and to sketch on a datum plane.
#include "window/part/PartCommandsFamily.h"

#include "window/PartOnSession.h"
#include "window/part/PartCommandsContext.h"

#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"

#include <QJsonArray>

#include <cmath>
#include <numbers>

namespace {

using DatumVec = std::array<double, 3>;

// Computes plane and axis figures from picked subshapes, and keeps the window's copy of the
// engine's datum list. AddDatum sends one datum; the engine's answer then replaces datumList,
// which the viewport draws and from which DatumNames and NextDatumName read. The free functions
// are plain vector arithmetic on the subshape's centre and axis and touch no state.
QJsonArray DatumArray(const DatumVec& v) { return QJsonArray{v[0], v[1], v[2]}; }

DatumVec DatumCross(const DatumVec& a, const DatumVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double DatumDot(const DatumVec& a, const DatumVec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

const QString kDatumNoPart = QStringLiteral("No editable part. Open a part or create a body.");

}  // namespace

// The second point is the first moved by the axis: from (5, 5, 0) along (0, 0, 1) it is (5, 5, 1).
QJsonArray AxisAlong(const PartSubshape& face) {
  const DatumVec& p = face.hasCurveCentre ? face.curveCentreMm : face.centreMm;
  const DatumVec q{p[0] + face.axis[0], p[1] + face.axis[1], p[2] + face.axis[2]};
  return QJsonArray{DatumArray(p), DatumArray(q)};
}

// Averages the two centres, so faces centred at z 0 and z 20 give a plane at z 10. The normal is
// the first face's, so the order of the picks decides which way the plane looks.
QJsonObject MidplaneOf(const PartSubshape& first, const PartSubshape& second) {
  DatumVec mid{};
  for (int i = 0; i < 3; ++i) mid[size_t(i)] = (first.centreMm[size_t(i)] + second.centreMm[size_t(i)]) * 0.5;
  return QJsonObject{{QStringLiteral("originMm"), DatumArray(mid)}, {QStringLiteral("normal"), DatumArray(first.axis)}};
}

QJsonObject AngledPlaneThrough(const PartSubshape& edge, double angleDeg) {
  const DatumVec& d = edge.axis;
  // The helper must not run along the edge, or the cross product below would shrink to nothing and
  // the division by its length would fail. Edges close to Z therefore use X.
  const DatumVec u = std::fabs(d[2]) > 0.99 ? DatumVec{1, 0, 0} : DatumVec{0, 0, 1};
  DatumVec k = DatumCross(d, u);
  const double length = std::sqrt(DatumDot(k, k));
  for (double& c : k) c /= length;
  const double theta = angleDeg * std::numbers::pi / 180.0;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const DatumVec dk = DatumCross(d, k);
  const double along = DatumDot(d, k) * (1 - c);
  DatumVec n{};
  // Rodrigues' rotation of k about the edge. For an edge along (1, 0, 0), k is (0, -1, 0) at 0
  // degrees, and 90 degrees turns it to (0, 0, -1). The last term is zero but for rounding, as k
  // is perpendicular to d.
  for (size_t i = 0; i < 3; ++i) n[i] = k[i] * c + dk[i] * s + d[i] * along;
  return QJsonObject{{QStringLiteral("originMm"), DatumArray(edge.centreMm)},
                     {QStringLiteral("normal"), DatumArray(n)}};
}

bool PartCommandsFamily::AddDatum(const QJsonObject& datum, QString& reason) {
  EngineSession* session = window.Session();
  if (!session || !session->alive || window.PartInHand().spec.isEmpty()) {
    reason = kDatumNoPart;
    return false;
  }
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("part.datum")},
                            {QStringLiteral("how"), QStringLiteral("add")},
                            {QStringLiteral("datum"), datum}};
  const QPointer<PartCommandsFamily> self(this);
  const QString name = datum.value(QStringLiteral("name")).toString();
  session->Ask(request, [self, name](const EngineSession::Answer& answer) {
    if (!self) return;
    if (!answer.done) {
      // A refusal leaves datumList and the drawn datums as they were.
      self->window.TookHandRefusal(answer.reason);
      return;
    }
    self->window.TookHandAnswer(answer.answer);
    // The whole list is replaced, not appended to, so it follows the engine's order and content.
    self->datumList = answer.answer.value(QStringLiteral("datums")).toArray();
    if (self->window.Viewport()) self->window.Viewport()->SetDatums(self->datumList);
    self->window.SayEngine(QStringLiteral("Added %1").arg(name), false);
    // The preview is asked for only once the spec request has come back.
    self->window.AskPartSpec([self] {
      if (self) self->window.AskPartPreview();
    });
  });
  return true;
}

QStringList PartCommandsFamily::DatumNames(const QString& kind) const {
  QStringList names;
  for (const QJsonValue& entry : datumList) {
    const QJsonObject datum = entry.toObject();
    if (!kind.isEmpty() && datum.value(QStringLiteral("kind")).toString() != kind) continue;
    names << datum.value(QStringLiteral("name")).toString();
  }
  return names;
}

QString PartCommandsFamily::NextDatumName(const QString& kind) const {
  QString prefix = QStringLiteral("Point");
  if (kind == QLatin1String("plane")) prefix = QStringLiteral("Plane");
  if (kind == QLatin1String("axis")) prefix = QStringLiteral("Axis");
  if (kind == QLatin1String("cs")) prefix = QStringLiteral("CS");
  // Names of every kind are gathered, so an axis that was named "Plane1" makes the next plane
  // "Plane2".
  const QStringList taken = DatumNames(QString());
  // Gaps are filled: with Plane1 and Plane3 taken, the result is Plane2. The loop ends because the
  // list of taken names is finite.
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("%1%2").arg(prefix).arg(n);
    if (!taken.contains(name)) return name;
  }
}
