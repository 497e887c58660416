/*
 * Edits a part's spec tree by node requests and reports the faces its bodies leave. A request goes
 * through Takes, then Apply, which changes the caller's spec in place and, after a wrap, measures
 * the result through PartPreview or PartBoxes. Nodes are found by dotted address from the spec's
 * root, and FacesByNode prints addresses of the same form. Nothing is held between calls;
 * environment variables read on each call alter the answers.
 */
#include "PartNodes.h"

#include "PartBoxes.h"
#include "PartPreview.h"
#include "Verbs.h"

#include <QFile>
#include <QJsonDocument>

#include <QJsonArray>
#include <QStringList>

namespace {

// Walks one member per dot, so "solid.a" is the a operand of the solid. A missing member, a
// non-object or an empty key, which an empty address also gives, yields an empty object; callers
// test for that.
QJsonObject PartNodeAt(const QJsonObject& spec, const QString& address) {
  QJsonObject at = spec;
  for (const QString& key : address.split('.')) {
    if (key.isEmpty() || !at.value(key).isObject()) return QJsonObject();
    at = at.value(key).toObject();
  }
  return at;
}

bool PartNodeAdd(QJsonObject& spec, const QJsonObject& request, QString& why) {
  if (!request.value("node").isObject() ||
      request.value("node").toObject().value("kind").toString().isEmpty()) {
    why = "an added node needs a kind";
    return false;
  }
  QJsonObject node = request.value("node").toObject();
  const QString member = qEnvironmentVariable("KESK_STANDIN_ADD_MEMBER");
  // Set after the node is copied from the request, so it replaces a member of the same name.
  if (!member.isEmpty()) node.insert(member, true);
  if (spec.isEmpty()) spec = QJsonObject{{"name", "Part1"}};
  // The first body becomes the solid itself; each later one is fused on as b. After a second add,
  // the body that was at "solid" is at "solid.a", so addresses taken before an add no longer hold.
  const QJsonObject solid = spec.value("solid").toObject();
  if (solid.isEmpty())
    spec.insert("solid", node);
  else
    spec.insert("solid", QJsonObject{{"kind", "fuse"}, {"a", solid}, {"b", node}});
  return true;
}

bool PartNodeDrop(QJsonObject& spec, const QJsonObject& request, QString& why) {
  static const QStringList kinds{"fuse", "cut", "common", "compound", "xor", "slice"};
  const QString kind = request.value("kind").toString();
  if (!kinds.contains(kind)) {
    why = QString("\"%1\" is not a boolean the stand-in drops with").arg(kind);
    return false;
  }
  const QJsonObject a = PartNodeAt(spec, request.value("a").toString());
  const QJsonObject b = PartNodeAt(spec, request.value("b").toString());
  // The addresses are compared, not the nodes, so two identical bodies at different places may be
  // dropped together.
  if (a.isEmpty() || b.isEmpty() || request.value("a") == request.value("b")) {
    why = "a drop needs two different bodies of the part";
    return false;
  }
  // The new boolean replaces the whole solid; a and b are copies taken beforehand, so their
  // subtrees survive the insert.
  spec.insert("solid", QJsonObject{{"kind", kind}, {"a", a}, {"b", b}});
  return true;
}

// The addresses of the spec's bodies, depth first through a, b and of.
void PartNodeBodies(const QJsonObject& node, const QString& address, QStringList& out) {
  bool inner = false;
  for (const char* key : {"a", "b", "of"}) {
    if (!node.value(key).isObject()) continue;
    inner = true;
    PartNodeBodies(node.value(key).toObject(), address + "." + key, out);
  }
  // A node with no object under a, b or of is itself a body. A fuse of two plain nodes gives
  // "solid.a" and "solid.b".
  if (!inner) out.append(address);
}

}  // namespace

namespace PartNodes {

bool Takes(const QJsonObject& request) {
  const QString how = request.value("how").toString();
  if (how == "add" || how == "drop") return true;
  const QString kind = request.value("node").toObject().value("kind").toString();
  return how == "wrap" && (kind == "fillet" || kind == "chamfer");
}

// Any "how" other than add or drop is handled as a wrap, so ask Takes first. Only a wrap fills
// extra.
bool Apply(QJsonObject& spec, const QJsonObject& request, QJsonObject& extra, QString& why) {
  const QString how = request.value("how").toString();
  if (how == "add") return PartNodeAdd(spec, request, why);
  if (how == "drop") return PartNodeDrop(spec, request, why);
  // Wrap must come before the measuring below, which reads the changed spec.
  if (!PartPreview::Wrap(spec, request, why)) return false;
  // The new solid's facts, as the session measures every edit (the placeholder's one
  // figure with KESK_STANDIN_MODEL "boxes").
  extra.insert("measured", PartBoxes::On() ? QJsonValue(QJsonObject{{"volumeMm3", 900}})
                                           : PartPreview::HandFacts(spec).value("measured"));
  AddRolesMoved(extra);
  return true;
}

void AddRolesMoved(QJsonObject& extra) {
  bool ok = false;
  const int moved = qEnvironmentVariable("KESK_STANDIN_ROLES_MOVED").toInt(&ok);
  // Unset, unreadable, zero or negative counts leave extra without the member.
  if (!ok || moved <= 0) return;
  QJsonArray rows;
  for (int i = 1; i <= moved; ++i)
    rows.append(QJsonObject{{"from", QString("face%1").arg(i)}, {"to", QString("solid.of:face%1").arg(i)}});
  extra.insert("rolesMoved", rows);
}

bool PreviewSpec(const QJsonObject& request, QJsonObject& done, QString& why) {
  const QJsonObject candidate = request.value("spec").toObject();
  if (!candidate.value("solid").isObject()) {
    why = "the candidate spec has no solid";
    return false;
  }
  return PartPreview::Preview(candidate, done, why);
}

}  // namespace PartNodes

namespace PartNodes {

// Returns the exit code: 2 for wrong operands, 1 for a file without a usable spec, 0 once the JSON
// is printed.
int FacesByNode(const QStringList& operands) {
  if (operands.size() != 2 || operands.at(1) != "--by-node") {
    Verbs::Say("cad faces takes one spec file and --by-node");
    return 2;
  }
  QFile file(operands.at(0));
  const QJsonDocument read =
      file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
  if (!read.isObject() || !read.object().value("solid").isObject()) {
    Verbs::Say(QString("%1 holds no spec with a solid").arg(operands.at(0)));
    return 1;
  }
  const QString log = qEnvironmentVariable("KESK_STANDIN_FACES_LOG");
  // Logged only after the spec is accepted; a log that can't be opened doesn't stop the run.
  if (!log.isEmpty()) {
    QFile runs(log);
    if (runs.open(QIODevice::Append)) runs.write(operands.at(0).toUtf8() + '\n');
  }
  const QJsonObject spec = read.object();
  QStringList bodies;
  // The solid is an object here, so at least one body is found and the remainder below has a
  // nonzero divisor.
  PartNodeBodies(spec.value("solid").toObject(), "solid", bodies);
  QList<QJsonArray> faces(bodies.size());
  QList<double> areas(bodies.size(), 0.0);
  int dealt = 0;
  for (const QJsonValue& shape : PartPreview::Subshapes(spec).value("listed").toArray()) {
    const QJsonObject face = shape.toObject();
    if (face.value("kind").toString() != "face") continue;
    // Only faces advance the count. Six faces over two bodies go 0, 2, 4 to the first and 1, 3, 5
    // to the second.
    const int body = dealt++ % int(bodies.size());
    faces[body].append(QJsonObject{{"token", face.value("token")}, {"areaMm2", face.value("sizeMm")}});
    areas[body] += face.value("sizeMm").toDouble();
  }
  // Each node's area is the sum of its faces, and the part's figures are the session's
  // own, so the sentence on a node agrees with the Properties panel.
  QJsonArray nodes;
  for (int i = 0; i < bodies.size(); ++i)
    nodes.append(QJsonObject{
        {"address", bodies.at(i)}, {"kind", "body"}, {"areaMm2", areas.at(i)}, {"faces", faces.at(i)}});
  const QJsonObject facts = PartPreview::HandFacts(spec);
  const QJsonObject measured = facts.value("measured").toObject();
  Verbs::PrintJson(QJsonObject{{"name", spec.value("name")},
                               {"specSha256", facts.value("specSha256")},
                               {"engine", measured.value("engine")},
                               {"solids", measured.value("solids")},
                               {"faces", facts.value("faces")},
                               {"areaMm2", measured.value("areaMm2").toDouble(0)},
                               {"nodes", nodes},
                               {"unattributed", QJsonArray()}});
  return 0;
}

}  // namespace PartNodes
