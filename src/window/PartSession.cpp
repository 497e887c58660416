/*
 * Finds nodes in a part's spec tree, turns them into dotted addresses and back, and lists a node's
 * numbers as text fields. The two searches build an address key by key on the way down, in the
 * form NodeAt splits again. Both take their members from ShapeMembersOf, so its order decides
 * which of several matches comes first.
 */
#include "window/PartSession.h"

#include <QJsonArray>

#include <algorithm>

namespace {

const QString kSolid = QStringLiteral("solid");

// Keys in plain code-unit order, whatever order the object keeps them in.
QStringList SortedKeys(const QJsonObject& object) {
  QStringList keys = object.keys();
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The number as the window shows a field: up to 12 significant digits, no trailing
// zeros (0.30000000000000004 gives 0.3).
QString FieldValueText(double value) { return QString::number(value, 'g', 12); }

}  // namespace

// ---------------------------------------------------------------------------
// Spec tree addresses and node fields

bool IsSolidNode(const QJsonValue& value) {
  // The searches descend only into members that pass this test, so a node inside an array, or
  // inside a member object with no kind, is not reached by them.
  if (!value.isObject()) return false;
  const QJsonValue kind = value.toObject().value(QLatin1String("kind"));
  return kind.isString() && !kind.toString().isEmpty();
}

QJsonObject NodeAt(const QJsonObject& spec, const QString& address) {
  // Empty segments are kept on purpose: solid..a looks up the key "" and finds nothing.
  const QStringList segments = address.split(QLatin1Char('.'), Qt::KeepEmptyParts);
  if (segments.isEmpty() || segments.first() != kSolid) return QJsonObject();
  QJsonObject current = spec.value(kSolid).toObject();
  for (qsizetype i = 1; i < segments.size(); ++i) {
    const auto found = current.constFind(segments.at(i));
    if (found == current.constEnd()) return QJsonObject();
    // A number or text becomes an empty object here, so solid.a.radiusMm ends as an empty result,
    // as a missing key does. The kind is not checked: an object without one is returned as it
    // stands.
    current = found.value().toObject();
  }
  return current;
}

QStringList ShapeMembersOf(const QJsonObject& node) {
  static const QStringList first{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("of")};
  QStringList members;
  for (const QString& key : first)
    if (IsSolidNode(node.value(key))) members.append(key);
  for (const QString& key : SortedKeys(node)) {
    // Already handled above; without this skip a, b and of would be listed twice. Keys c, b and a
    // that all hold nodes come out as a, b, c.
    if (first.contains(key)) continue;
    if (IsSolidNode(node.value(key))) members.append(key);
  }
  return members;
}

QString FirstBodyUnder(const QJsonObject& node, const QString& address) {
  const QStringList members = ShapeMembersOf(node);
  if (!members.isEmpty()) {
    // A node that holds nodes is an operation, never itself the first body.
    for (const QString& key : members) {
      // Depth first: if solid holds a, and that node holds a leaf under its own a, the result is
      // solid.a.a, and b is not looked at.
      const QString found = FirstBodyUnder(node.value(key).toObject(), address + QLatin1Char('.') + key);
      if (!found.isEmpty()) return found;
    }
    return QString();
  }
  // Members have passed the kind test already, so this matters for the node the caller starts
  // from: a spec without a solid gives an empty text, not the address solid.
  return node.value(QLatin1String("kind")).toString().isEmpty() ? QString() : address;
}

QString FirstBodyAddress(const QJsonObject& spec) {
  return FirstBodyUnder(spec.value(kSolid).toObject(), kSolid);
}

QString AddressUnder(const QJsonObject& node, const QJsonObject& target, const QString& address) {
  // Stops an empty target from matching the empty root of a spec that has no solid.
  if (node.isEmpty()) return QString();
  // Equality is by value over the whole subtree, not by identity. With two identical bodies at
  // solid.a and solid.b the answer is solid.a, whichever one the caller meant.
  if (node == target) return address;
  for (const QString& key : ShapeMembersOf(node)) {
    const QString found = AddressUnder(node.value(key).toObject(), target, address + QLatin1Char('.') + key);
    if (!found.isEmpty()) return found;
  }
  return QString();
}

QString AddressOfNode(const QJsonObject& spec, const QJsonObject& node) {
  return AddressUnder(spec.value(kSolid).toObject(), node, kSolid);
}

QList<PartField> FieldsOfNode(const QJsonObject& node, const QString& address) {
  static const QString at = QStringLiteral("atMm");
  static const QString turn = QStringLiteral("rotateDeg");
  QStringList keys;
  for (const QString& key : SortedKeys(node))
    if (key != QLatin1String("kind") && key != at && key != turn) keys.append(key);
  // Position and turn come last: they place the node rather than shape it.
  if (node.contains(at)) keys.append(at);
  if (node.contains(turn)) keys.append(turn);

  QList<PartField> fields;
  for (const QString& key : keys) {
    const QJsonValue value = node.value(key);
    if (value.isArray()) {
      const QJsonArray list = value.toArray();
      if (list.isEmpty()) continue;
      const bool allNumbers =
          std::all_of(list.begin(), list.end(), [](const QJsonValue& element) { return element.isDouble(); });
      // One element that is not a number drops the whole list, so the indices shown always match
      // the positions in the spec. For sizeMm [10, 20.5] at solid.a, the second field is
      // sizeMm[1], addressed solid.a.sizeMm[1], with value 20.5.
      if (!allNumbers) continue;
      for (qsizetype i = 0; i < list.size(); ++i)
        fields.append(PartField{QStringLiteral("%1[%2]").arg(key, QString::number(i)),
                                QStringLiteral("%1.%2[%3]").arg(address, key, QString::number(i)),
                                FieldValueText(list.at(i).toDouble())});
    } else if (value.isDouble()) {
      fields.append(
          PartField{key, QStringLiteral("%1.%2").arg(address, key), FieldValueText(value.toDouble())});
    }
  }
  return fields;
}
