// `relate affects <file> --json`, `relate needs <file> --json`, `relate list --json`:
// the machine's record of relations between files. The record is "relations.json" in
// the data folder, a JSON array of edges {"from", "kind", "to", "at", "by"}; a missing
// record holds no edge. An edge from A to B means B is made from A: a change to A
// affects B, and B needs A. affects and needs walk the edges breadth first and name
// each file reached once, with the file it was reached through and how many edges away
// it is, carrying any further members of the edge that reached it; list answers the
// edges as recorded.
//
// Test behaviour (unset by default):
//   KESK_STANDIN_RELATE_OBJECT  the question ("affects", "needs" or "list") answered
//                               with a JSON object rather than an array
//   KESK_STANDIN_RELATE_FAIL    the question that fails: a sentence on standard error
//                               and exit code 3

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

QJsonArray RelateRecordedEdges() {
  QFile file(QDir(Verbs::DataFolder()).filePath("relations.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).array();
}

// The files reached from file over the edges, forward (affects) or backward (needs).
QJsonArray RelateWalk(const QJsonArray& edges, const QString& file, bool forward) {
  const QString near = forward ? "from" : "to";
  const QString far = forward ? "to" : "from";
  QJsonArray reached;
  QSet<QString> seen{file};
  QStringList front{file};
  for (int hops = 1; !front.isEmpty(); ++hops) {
    QStringList next;
    for (const QString& at : front) {
      for (const QJsonValue& value : edges) {
        const QJsonObject edge = value.toObject();
        const QString other = edge.value(far).toString();
        if (edge.value(near).toString() != at || other.isEmpty() || seen.contains(other)) continue;
        seen.insert(other);
        next << other;
        const QString kind = edge.value("kind").toString().isEmpty() ? "related to" : edge.value("kind").toString();
        QJsonObject touched{{"id", other},
                            {"through", at},
                            {"hops", hops},
                            {"why", QString("%1 %2 %3").arg(edge.value("from").toString(), kind,
                                                           edge.value("to").toString())}};
        // What the record says of the edge beyond its five members travels with the file.
        for (auto it = edge.constBegin(); it != edge.constEnd(); ++it)
          if (!QStringList{"from", "kind", "to", "at", "by"}.contains(it.key())) touched.insert(it.key(), it.value());
        reached.append(touched);
      }
    }
    front = next;
  }
  return reached;
}

int Relate(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  const QString question = operands.value(0);
  if (question != "affects" && question != "needs" && question != "list") {
    Verbs::Say("relate asks affects <file>, needs <file> or list");
    return 2;
  }
  if (question != "list" && operands.value(1).isEmpty()) {
    Verbs::Say(QString("relate %1 needs a file").arg(question));
    return 2;
  }
  if (qEnvironmentVariable("KESK_STANDIN_RELATE_FAIL") == question) {
    Verbs::Say(QString("the relation record could not answer %1").arg(question));
    return 3;
  }
  if (qEnvironmentVariable("KESK_STANDIN_RELATE_OBJECT") == question) {
    Verbs::PrintJson(QJsonObject{{"error", "not an array"}});
    return 0;
  }
  const QJsonArray edges = RelateRecordedEdges();
  if (question == "list")
    Verbs::PrintJson(edges);
  else
    Verbs::PrintJson(RelateWalk(edges, operands.value(1), question == "affects"));
  return 0;
}

const Verbs::Registration relate({"relate"}, Relate);

}  // namespace
