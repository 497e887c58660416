/*
 * Turns the engine's JSON replies about file relations into lists of structs, and words a hop
 * count for display. Both readers work alike: they empty the list, refuse a reply that is not an
 * array, then walk the elements, drop those without their key texts and put the members outside a
 * fixed key set in unread. Each key set has to match what its reader takes, or a member would be
 * read and still be listed as unread.
 */
#include "records/RelationRecords.h"

#include "common/RecordFields.h"
#include "engine/Engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const RecordFields::Keys& RelationTouchedDrawnKeys() {
  static const RecordFields::Keys keys{QStringLiteral("id"), QStringLiteral("through"), QStringLiteral("hops"),
                                       QStringLiteral("why")};
  return keys;
}

const RecordFields::Keys& RelationEdgeDrawnKeys() {
  static const RecordFields::Keys keys{QStringLiteral("from"), QStringLiteral("kind"), QStringLiteral("to"),
                                       QStringLiteral("at"), QStringLiteral("by")};
  return keys;
}

// A member that is a JSON string gives its text; anything else gives empty text.
QString RelationText(const QJsonObject& element, const char* name) {
  const QJsonValue value = element.value(QLatin1String(name));
  return value.isString() ? value.toString() : QString();
}

}  // namespace

bool ReadRelationTouched(const QJsonDocument& reply, const QString& who, QList<RelationTouched>& list, QString& why) {
  list.clear();
  if (!reply.isArray()) {
    why = EngineReply::NotShaped(who, QStringLiteral("an array of what it touched"));
    return false;
  }
  for (const QJsonValue& value : reply.array()) {
    // An element that is not an object becomes an empty one here, so its id is empty and it is
    // skipped below without failing the reply.
    const QJsonObject element = value.toObject();
    RelationTouched touched;
    touched.id = RelationText(element, "id");
    if (touched.id.isEmpty()) continue;
    touched.through = RelationText(element, "through");
    touched.why = RelationText(element, "why");
    const QJsonValue hops = element.value(QLatin1String("hops"));
    // A number such as 1.5 is not whole, so hops goes back to 0 whatever the failed call left in
    // it. A missing hops, or one that is not a number, keeps the 0 it started with.
    if (hops.isDouble() && !RecordFields::WholeInt(hops.toDouble(), touched.hops)) touched.hops = 0;
    touched.unread = RecordFields::Extra(element, RelationTouchedDrawnKeys());
    list.append(touched);
  }
  return true;
}

bool ReadRelationEdges(const QJsonDocument& reply, QList<RelationEdge>& list, QString& why) {
  list.clear();
  if (!reply.isArray()) {
    why = EngineReply::NotShaped(QStringLiteral("relate list"), QStringLiteral("an array of edges"));
    return false;
  }
  for (const QJsonValue& value : reply.array()) {
    const QJsonObject element = value.toObject();
    RelationEdge edge;
    edge.from = RelationText(element, "from");
    edge.to = RelationText(element, "to");
    // An edge needs both ends; one that names a single file is dropped and the rest of the reply
    // is still read.
    if (edge.from.isEmpty() || edge.to.isEmpty()) continue;
    edge.kind = RelationText(element, "kind");
    edge.at = RelationText(element, "at");
    edge.by = RelationText(element, "by");
    edge.unread = RecordFields::Extra(element, RelationEdgeDrawnKeys());
    list.append(edge);
  }
  return true;
}

QString RelationHopsText(const RelationTouched& touched) {
  if (touched.hops == 1) return QStringLiteral("directly");
  return QStringLiteral("%1 steps away").arg(touched.hops);
}
