#include "records/ConditionCarry.h"

#include "common/Figures.h"
#include "engine/Engine.h"
#include "partfacts/FaceWords.h"
#include "partfacts/PartSession.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>
#include <QMetaObject>

#include <cmath>

namespace {

constexpr int kCarryListingMs = 120000;

// The answer for a listed face found again: its token, its name as a pick of it is named,
// its centre and its normal when it is a plane.
FaceCarried CarriedOnto(int state, const QJsonObject& chosen, const PartSubshape& chosenShape, double best);

}  // namespace

QString FileStamp(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QString();
  return QStringLiteral("%1:%2").arg(QString::number(info.size()), QString::number(info.lastModified().toMSecsSinceEpoch()));
}

bool SameSubjectStill(const QString& path, const QString& note, const QString& subject, const QString& subjectNote,
                      bool known, const QString& stamp) {
  return !path.isEmpty() && path == subject && note == subjectNote && known && FileStamp(path) == stamp;
}

void ListFacesOf(QObject* owner, const QString& partPath,
                 std::function<void(bool ok, const QJsonArray& listed, const QString& sentence)> done) {
  const QFileInfo part(partPath);
  QString operand;
  QString refused;
  if (!Engine::Operand(part.fileName(), operand, refused)) {
    QMetaObject::invokeMethod(
        owner, [done, refused] { done(false, QJsonArray(), refused); }, Qt::QueuedConnection);
    return;
  }
  Engine::RunJsonAsyncIn(
      owner, part.absolutePath(), {QStringLiteral("cad"), QStringLiteral("faces"), QStringLiteral("--of"), operand},
      [done](const EngineReply& reply) {
        const bool ok = reply.ran && reply.exitCode == 0;
        const QJsonArray listed =
            ok ? reply.json.object().value(QLatin1String("listed")).toArray() : QJsonArray();
        done(ok, listed, reply.sentence());
      },
      kCarryListingMs);
}

FaceCarried CarryFace(const QString& oldToken, const QJsonArray& listed) {
  FaceCarried carried;
  PartSubshape old;
  // Several faces on several lines are no one face to find again.
  if (oldToken.contains(QLatin1Char('\n')) || !SubshapeOfToken(oldToken, old) || old.kind != QLatin1String("face"))
    return carried;
  // Only a face of the old kind and geometry can be kept or moved to, so a token that
  // does not begin with them is passed over unread: a revised part can list thousands.
  const QString sameSort = old.kind + QLatin1Char(':') + old.geometry + QLatin1Char(':');
  QJsonObject chosen;
  PartSubshape chosenShape;
  bool found = false;
  double best = 0;
  for (const QJsonValue& value : listed) {
    if (!value.isObject()) continue;
    const QJsonObject each = value.toObject();
    if (each.value(QLatin1String("kind")).toString() != QLatin1String("face")) continue;
    const QString token = each.value(QLatin1String("token")).toString();
    PartSubshape shape;
    if (!token.startsWith(sameSort) || !SubshapeOfToken(token, shape)) continue;
    if (SameSubshape(shape, old)) {
      carried.state = FaceCarried::Kept;
      chosen = each;
      chosenShape = shape;
      found = true;
      best = 0;
      break;
    }
    // A listed element called a face whose token names an edge is no face to move to.
    if (shape.kind != old.kind || shape.geometry != old.geometry || shape.hasAxis != old.hasAxis) continue;
    if (shape.hasAxis) {
      const double d = shape.axis[0] * old.axis[0] + shape.axis[1] * old.axis[1] + shape.axis[2] * old.axis[2];
      if (!(std::fabs(1 - d) <= 1e-6)) continue;
    }
    double squared = 0;
    for (size_t i = 0; i < 3; ++i) squared += (shape.centreMm[i] - old.centreMm[i]) * (shape.centreMm[i] - old.centreMm[i]);
    const double distance = std::sqrt(squared);
    // Centres too far apart to measure, or not numbers at all, say nothing of which is nearer.
    if (!std::isfinite(distance)) continue;
    if (found && !(distance < best)) continue;
    carried.state = FaceCarried::Moved;
    chosen = each;
    chosenShape = shape;
    found = true;
    best = distance;
  }
  if (!found) return FaceCarried();
  return CarriedOnto(carried.state, chosen, chosenShape, best);
}

FaceCarried FollowFace(const QString& oldToken, const QJsonArray& listed) {
  const FaceCarried same = CarryFace(oldToken, listed);
  if (same.state == FaceCarried::Kept) return same;
  PartSubshape old;
  if (oldToken.contains(QLatin1Char('\n')) || !SubshapeOfToken(oldToken, old) || old.kind != QLatin1String("face") ||
      old.index <= 0)
    return FaceCarried();
  for (const QJsonValue& value : listed) {
    const QJsonObject each = value.toObject();
    if (each.value(QLatin1String("kind")).toString() != QLatin1String("face")) continue;
    PartSubshape shape;
    if (!SubshapeOfToken(each.value(QLatin1String("token")).toString(), shape)) continue;
    if (shape.index != old.index || shape.kind != old.kind || shape.geometry != old.geometry ||
        shape.hasAxis != old.hasAxis)
      continue;
    if (shape.hasAxis) {
      double d = shape.axis[0] * old.axis[0] + shape.axis[1] * old.axis[1] + shape.axis[2] * old.axis[2];
      // A plane turned round faces another way; any other axis and its reverse are one line.
      if (shape.geometry != QLatin1String("Plane")) d = std::fabs(d);
      if (!(std::fabs(1 - d) <= 1e-6)) return FaceCarried();
    }
    return CarriedOnto(FaceCarried::Kept, each, shape, 0);
  }
  return FaceCarried();
}

namespace {

FaceCarried CarriedOnto(int state, const QJsonObject& chosen, const PartSubshape& chosenShape, double best) {
  FaceCarried carried;
  carried.state = state;
  carried.token = chosenShape.token;
  // Named as a pick of the face is named; a face the token numbers not goes by its ref.
  const QString ref =
      chosenShape.index > 0 ? FaceWords(chosenShape.index) : chosen.value(QLatin1String("ref")).toString();
  carried.ref = ref;
  carried.name = QStringLiteral("%1, %2, %3")
                     .arg(ref, chosen.value(QLatin1String("geometry")).toString(),
                          Figure(chosen.value(QLatin1String("sizeMm")).toDouble(), QStringLiteral("mm2"), 4));
  carried.centre = chosenShape.centreMm;
  if (chosenShape.hasAxis && chosenShape.geometry == QLatin1String("Plane")) {
    carried.plane = true;
    carried.normal = chosenShape.axis;
  }
  carried.distance = carried.state == FaceCarried::Moved ? best : 0;
  return carried;
}

}  // namespace

QString FaceTokenOfName(const QString& named, const QJsonArray& listed) {
  PartSubshape shape;
  if (SubshapeOfToken(named, shape)) return named;
  if (named.isEmpty()) return QString();
  for (const QJsonValue& value : listed) {
    const QJsonObject each = value.toObject();
    if (each.value(QLatin1String("kind")).toString() == QLatin1String("face") &&
        each.value(QLatin1String("ref")).toString() == named)
      return each.value(QLatin1String("token")).toString();
  }
  return QString();
}

QString CarriedSentence(const QString& label, const QString& oldName, const FaceCarried& carried) {
  switch (carried.state) {
    case FaceCarried::Kept:
      return QStringLiteral("%1: kept on the picked face, %2").arg(label, carried.name);
    case FaceCarried::Moved:
      // The nearest face may be the one picked, grown or shifted with the part: "moved
      // from Face 3 to Face 3" would say it went somewhere.
      if (!carried.ref.isEmpty() && (oldName == carried.ref || oldName.startsWith(carried.ref + QStringLiteral(", "))))
        return QStringLiteral("%1: kept on the picked face, %2, its centre now %3 from where it was")
            .arg(label, carried.name, Figure(carried.distance, QStringLiteral("mm"), 4));
      return QStringLiteral(
                 "%1: moved from %2 to %3, the nearest face of that geometry and direction, its centre %4 from the old "
                 "one")
          .arg(label, oldName, carried.name, Figure(carried.distance, QStringLiteral("mm"), 4));
    default:
      return QStringLiteral(
                 "%1: could not be kept, the revised part has no face of the geometry and direction of %2; pick its "
                 "face again")
          .arg(label, oldName);
  }
}

QString SideCarriedSentence(const QString& label, const QString& where, bool kept) {
  if (kept) return QStringLiteral("%1: kept on %2").arg(label, where);
  return QStringLiteral("%1: could not be kept, the revised part has no face on that side; choose one again").arg(label);
}
