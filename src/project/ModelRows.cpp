/*
 * Turns part records, assembly records and spec nodes into the rows of the model tree, each with
 * its figures, note, ink and address. A spec's solid is either nested as it is written or, through
 * ModelRowsOfHistory, laid out flat with the innermost node first. An assembly gives one row per
 * part, with each joint hung under one of the parts it connects. Rows that can grow carry only the
 * file name and keys needed to read their children later; nothing here opens those files. Data
 * that is missing or unusable becomes a row from Nothing, so the tree shows the reason in its
 * place.
 */
#include "project/ModelRows.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "project/SpecNames.h"
#include "records/AssemblyRecord.h"
#include "partfacts/PartSession.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>

namespace {

const QString kThree = QStringLiteral("   ");

// A missing member and one that is not an object both come back empty, so callers need only test
// isEmpty.
QJsonObject ObjectOf(const QJsonObject& json, const QString& name) {
  return json.value(name).toObject();
}

// One node on the chain ModelRowsOfHistory follows: the member name it was reached by, its
// address, and the member that leads further in. chain is empty at the innermost node.
struct Step {
  QJsonObject node;
  QString key;
  QString address;
  QString chain;
};

}  // namespace

ModelRow Nothing(const QString& state, const QString& what, const QString& note, const QString& address) {
  ModelRow row;
  row.name = QStringLiteral("nothing");
  row.kind = QStringLiteral("nothing");
  row.ink = ModelInk::Note;
  row.figures = QStringLiteral("%1  %2").arg(state, what);
  row.note = note;
  row.address = address;
  return row;
}

// An empty list still adds a row, a checked one carrying the sentence, so that a clean result is
// shown and not merely implied. Otherwise each mismatch gets a fault row of its own, addressed
// #mismatch0, #mismatch1 and so on.
void AddMismatches(QList<ModelRow>& rows, const QStringList& mismatches, const QString& sentence) {
  if (mismatches.isEmpty()) {
    ModelRow row;
    row.name = QStringLiteral("mismatch");
    row.kind = QStringLiteral("mismatch");
    row.figures = QStringLiteral("none");
    row.note = sentence;
    row.address = QStringLiteral("#mismatch");
    row.ink = ModelInk::Checked;
    rows.append(row);
    return;
  }
  for (int i = 0; i < mismatches.size(); ++i) {
    ModelRow row;
    row.name = QStringLiteral("mismatch");
    row.kind = QStringLiteral("mismatch");
    row.figures = mismatches.at(i);
    row.note = mismatches.at(i);
    row.address = QStringLiteral("#mismatch%1").arg(i);
    row.ink = ModelInk::Fault;
    rows.append(row);
  }
}

// Returns the part's row followed by the mismatch rows beside it, or a single explaining row when
// the record has no measurement. An empty spec means none was given.
QList<ModelRow> ModelRowsOfPart(const QJsonObject& record, const QJsonObject& spec) {
  const QString name = RecordFields::Text(record, "name");
  const QJsonObject measured = ObjectOf(record, QStringLiteral("measured"));
  if (measured.isEmpty()) {
    return {Nothing(
        QStringLiteral("none"), QStringLiteral("measured"),
        QStringLiteral("the engine built %1 and the record it returned carries no measurement").arg(name),
        name)};
  }
  ModelRow part;
  part.kind = QStringLiteral("part");
  part.name = name;
  part.address = name;
  part.visibilityKey = name;
  const bool closed = RecordFields::Bool(measured, "closed");
  part.figures = QStringList{Solids(RecordFields::Int(measured, "solids")),
                             closed ? QStringLiteral("closed") : QStringLiteral("not closed"),
                             QStringLiteral("volume ") + Volume(RecordFields::Num(measured, "volumeMm3"))}
                     .join(kThree);
  const QJsonObject step = ObjectOf(record, QStringLiteral("step"));
  part.note = QStringLiteral("%1\n%2\nsha256 %3")
                  .arg(RecordFields::Text(record, "engine"), RecordFields::Text(step, "path"),
                       RecordFields::Text(step, "sha256"));
  // A body that is not closed is marked as a fault even when the record lists no mismatch.
  part.ink = closed ? ModelInk::Plain : ModelInk::Fault;
  if (spec.isEmpty()) {
    part.children.append(
        Nothing(QStringLiteral("none"), QStringLiteral("spec"),
                QStringLiteral("the cad build record carries the spec's digest, not the spec. The node "
                               "tree is in the spec file, and this window was given none"),
                name + QStringLiteral(".solid")));
  } else {
    // Addresses below a lone part are paths within its spec, such as solid.of, without the part's
    // name in front.
    part.children = ModelRowsOfHistory(ObjectOf(spec, QStringLiteral("solid")), QStringLiteral("solid"),
                                       QStringLiteral("solid"));
  }
  QList<ModelRow> rows{part};
  QStringList mismatches;
  // An entry that is not a string turns into empty text but still counts, so the list is not taken
  // for empty.
  for (const QJsonValue& m : record.value(QLatin1String("mismatches")).toArray()) mismatches << m.toString();
  AddMismatches(rows, mismatches, QStringLiteral("the kernel measured everything the spec asked for"));
  return rows;
}

// Gives exactly one row, whether the node is readable or not; ModelRowsOfHistory relies on that
// when it takes the first. The node's shape members become children by recursion, each address
// extending its parent's: member a of solid is solid.a.
QList<ModelRow> ModelRowsOfSolid(const QJsonObject& node, const QString& key, const QString& address) {
  if (node.isEmpty() || RecordFields::Text(node, "kind").isEmpty()) {
    return {Nothing(
        QStringLiteral("unreadable"), key,
        QStringLiteral("%1 of this spec is not a shape: cadspec's CadNode carries a kind and this one does "
                       "not, so there is nothing here to name")
            .arg(address),
        address)};
  }
  ModelRow row;
  row.kind = QStringLiteral("solid");
  row.name = SolidRowName(node);
  row.address = address;
  row.figures = QStringLiteral("-");
  row.ink = ModelInk::Muted;
  // What the spec asked for goes into the note, while the figures stay a dash, so that a requested
  // number is not read as a measured one.
  QStringList asked;
  for (const PartField& field : FieldsOfNode(node, address))
    asked << QStringLiteral("%1 %2").arg(field.label, field.value);
  row.note =
      QStringLiteral(
          "%1 of the node above, at %2\nasked for: %3\nthe kernel measured this part as one solid. No verb "
          "measures a single node of a spec, so there is no figure here")
          .arg(key, address,
               asked.isEmpty() ? QStringLiteral("nothing this node carries a number for")
                               : asked.join(QStringLiteral(", ")));
  for (const QString& m : ShapeMembersOf(node)) {
    row.children.append(
        ModelRowsOfSolid(node.value(m).toObject(), m, QStringLiteral("%1.%2").arg(address, m)));
  }
  return {row};
}

// Builds the fixed origin rows without looking at any record. With the prefix gear the addresses
// are gear/origin, gear/origin/XY for a plane and gear/origin/X-axis for an axis.
ModelRow OriginRow(const QString& prefix) {
  ModelRow origin;
  origin.name = QStringLiteral("Origin");
  origin.kind = QStringLiteral("origin");
  origin.address = prefix + QStringLiteral("/origin");
  origin.note = QStringLiteral("The part's origin planes and axes. Double-click a plane to sketch on it.");
  for (const char* plane : {"XY", "XZ", "YZ"}) {
    ModelRow row;
    const QString p = QLatin1String(plane);
    row.name = QStringLiteral("%1 Plane").arg(p);
    row.kind = QStringLiteral("plane");
    row.address = origin.address + u'/' + p;
    row.note = QStringLiteral("Double-click to create a sketch on the %1 plane.").arg(p);
    origin.children.append(row);
  }
  for (const char* axis : {"X", "Y", "Z"}) {
    ModelRow row;
    const QString a = QLatin1String(axis);
    row.name = QStringLiteral("%1 Axis").arg(a);
    row.kind = QStringLiteral("axis");
    row.address = origin.address + u'/' + a + QStringLiteral("-axis");
    row.note = QStringLiteral("The part's %1 axis.").arg(a);
    origin.children.append(row);
  }
  return origin;
}

// Lists a spec's solid in the order it is built up. The walk starts at the outermost node and
// follows its base inward, by the member of or else a. If solid has an of, and that node has a and
// b, the rows are solid.of.a, solid.of and solid, with solid.of.b as a child of the second.
QList<ModelRow> ModelRowsOfHistory(const QJsonObject& solid, const QString& key, const QString& address) {
  QList<Step> steps;
  QJsonObject node = solid;
  QString k = key;
  QString at = address;
  while (!node.isEmpty() && !RecordFields::Text(node, "kind").isEmpty()) {
    const QStringList members = ShapeMembersOf(node);
    const QString chain = members.contains(QLatin1String("of"))  ? QStringLiteral("of")
                          : members.contains(QLatin1String("a")) ? QStringLiteral("a")
                                                                 : QString();
    // Prepending turns the walk from the outside in into rows from the inside out.
    steps.prepend(Step{node, k, at, chain});
    if (chain.isEmpty()) break;
    node = node.value(chain).toObject();
    k = chain;
    at = at + u'.' + chain;
  }
  // Reached when the outermost value is itself no shape; the call then gives the row that says so.
  if (steps.isEmpty()) return ModelRowsOfSolid(solid, key, address);
  QList<ModelRow> rows;
  for (const Step& step : steps) {
    ModelRow row = ModelRowsOfSolid(step.node, step.key, step.address).first();
    // The call above built the whole subtree. The chain member has a row of its own on this level,
    // so the children are dropped and added again without it.
    row.children.clear();
    for (const QString& m : ShapeMembersOf(step.node)) {
      if (m == step.chain) continue;
      row.children.append(ModelRowsOfSolid(step.node.value(m).toObject(), m, step.address + u'.' + m));
    }
    rows.append(row);
  }
  return rows;
}

// The prefix decides the form of the result. An empty one gives a single assembly row with
// everything beneath it; otherwise the record is a sub-assembly opened under an existing row, and
// its rows are returned bare. spec names the file in which the parts' placements are looked up.
QList<ModelRow> ModelRowsOfAssembly(const QJsonObject& json, const QString& prefix, const QString& spec) {
  AssemblyRecord record;
  QString reason;
  if (!ReadAssemblyRecord(json, record, reason)) {
    return {Nothing(QStringLiteral("unreadable"), QStringLiteral("record"), reason, prefix)};
  }
  if (record.parts.isEmpty()) {
    return {Nothing(
        QStringLiteral("none"), QStringLiteral("parts"),
        QStringLiteral("the engine assembled %1 and the record it returned names no parts").arg(record.name),
        prefix)};
  }
  const QJsonObject tree = ObjectOf(json, QStringLiteral("tree"));
  // The tree's entries by leaf name, to be matched with the part names below. When a leaf occurs
  // twice, the later entry replaces the earlier.
  QHash<QString, QJsonObject> childrenByLeaf;
  for (const QJsonValue& c : tree.value(QLatin1String("children")).toArray()) {
    const QJsonObject child = c.toObject();
    childrenByLeaf.insert(RecordFields::Text(child, "leaf"), child);
  }

  QList<ModelRow> rows;
  for (const AssemblyPart& part : record.parts) {
    ModelRow row;
    const bool sub = part.kind == QLatin1String("assembly");
    row.name = part.name;
    row.kind = part.kind.isEmpty() ? QStringLiteral("part") : part.kind;
    // Part gear is addressed gear at the top and pump/gear within the sub-assembly pump, so equal
    // names in different assemblies stay apart.
    row.address = prefix.isEmpty() ? part.name : QStringLiteral("%1/%2").arg(prefix, part.name);
    row.visibilityKey = row.address;
    const QString held = AssemblyHeldText(record, part);
    QStringList figures{held, Solids(part.solids), Volume(part.volumeMm3),
                        QStringLiteral("at ") + Millimetres(part.atMm, part.hasAt)};
    if (part.movedBySolver) figures << QStringLiteral("moved by the solver");
    row.figures = figures.join(kThree);
    const QString how = sub              ? QStringLiteral(" (a sub-assembly, assembled here)")
                        : part.builtHere ? QStringLiteral(" (built here)")
                                         : QString();
    row.note = QStringLiteral("%1%2\nasked at %3\nsha256 %4")
                   .arg(QFileInfo(part.path).fileName(), how, Millimetres(part.askedAtMm, part.hasAskedAt),
                        part.sha256);
    // A part neither grounded nor connected is held by nothing, and that outranks having been
    // moved by the solver.
    row.ink = (!part.grounded && !part.connected) ? ModelInk::Fault
              : part.movedBySolver                ? ModelInk::Note
                                                  : ModelInk::Plain;
    const QString position = Millimetres(part.atMm, part.hasAt);
    // Each fact is a label and a value with a tab between them.
    row.facts = QStringList{
        QStringLiteral("Name\t%1").arg(part.name),
        QStringLiteral("Kind\t%1").arg(sub ? QStringLiteral("Sub-assembly") : QStringLiteral("Part")),
        QStringLiteral("Part file\t%1").arg(part.path),
        QStringLiteral("Position\t%1").arg(position),
        QStringLiteral("Rotation\t%1")
            .arg(part.hasAskedRotate
                     ? FigureJoined3(part.askedRotateDeg[0], part.askedRotateDeg[1], part.askedRotateDeg[2],
                                     QStringLiteral(", "), QStringLiteral("deg"), 2, Figures::Zeros::Keep)
                     : RecordFields::kNone),
        QStringLiteral("Held\t%1").arg(held),
        QStringLiteral("Solids\t%1").arg(part.solids),
        QStringLiteral("Volume\t%1").arg(Volume(part.volumeMm3))};
    if (part.movedBySolver) row.facts << QStringLiteral("Placement\tmoved by the solver");
    if (!sub) {
      // Nothing is read yet: ModelChildrenOf later opens source and looks there for the part
      // called placedAs. Without a spec name there is nothing to open, so the row does not grow.
      row.source = spec;
      row.placedAs = part.name;
      row.grows = !spec.isEmpty();
      if (spec.isEmpty()) {
        row.note += QStringLiteral(
            "\nthis record's tree names no source spec, so the part spec behind this solid cannot be found");
      }
    } else {
      // A sub-assembly grows from its own record, not from the spec its sibling parts share. One
      // without an entry in the tree gets an empty object here.
      const QJsonObject child = childrenByLeaf.value(part.name);
      const QString own = RecordFields::Text(child, "record");
      row.record = own;
      row.source = own;
      // Handed back as the prefix when the sub-assembly is opened. It is what makes that call
      // return bare rows with addresses below this one.
      row.childPrefix = row.address;
      row.grows = !own.isEmpty();
      if (!own.isEmpty()) {
        row.note += QStringLiteral("\n%1 of %2 met in its own solve, and its own record is %3")
                        .arg(QString::number(RecordFields::Int(child, "jointsMet")),
                             Count(RecordFields::Int(child, "jointsTotal"), QStringLiteral("joint"), QString()), own);
      } else {
        row.note += QStringLiteral(
            "\nthis record's tree names no record file for this sub-assembly, so its contents are in no file "
            "this "
            "window has");
      }
    }
    rows.append(row);
  }

  QHash<QString, bool> groundedByName;
  for (const AssemblyPart& part : record.parts) groundedByName.insert(part.name, part.grounded);
  // Positions, not pointers, because rows may still grow and move while joints are added. The
  // first row of a name takes its joints, and joint rows appended later are not in this index.
  QHash<QString, int> rowByName;
  for (int i = 0; i < rows.size(); ++i) {
    if (!rowByName.contains(rows.at(i).name)) rowByName.insert(rows.at(i).name, i);
  }

  for (const AssemblyJoint& joint : record.joints) {
    ModelRow row;
    row.kind = QStringLiteral("joint");
    row.name = QStringLiteral("%1 joint %2").arg(joint.kind, joint.id);
    row.address = prefix.isEmpty() ? QStringLiteral("#%1").arg(joint.id)
                                   : QStringLiteral("%1#%2").arg(prefix, joint.id);
    row.figures =
        QStringLiteral("%1 to %2   %3 (%4)")
            .arg(joint.a, joint.b, joint.satisfied ? QStringLiteral("met") : QStringLiteral("NOT met"),
                 joint.residual);
    const bool groundedA = groundedByName.value(joint.a, false);
    const bool groundedB = groundedByName.value(joint.b, false);
    // A joint hangs under its grounded side. Only when b is grounded and a is not does it go under
    // b; with both grounded, or neither, it goes under a.
    const bool underB = !groundedA && groundedB;
    const QString under = underB ? joint.b : joint.a;
    const QString other = underB ? joint.a : joint.b;
    const QString first =
        (!groundedA && !groundedB)
            ? QStringLiteral("neither %1 nor %2 is grounded in this record").arg(joint.a, joint.b)
            : QStringLiteral("it grounds %1 against %2, which this record grounds").arg(other, under);
    QString value = AssemblyJointValueText(joint);
    if (joint.hasFaces) value += u'\n' + AssemblyJointFacesText(joint);
    row.note = QStringLiteral("%1\n%2").arg(first, value);
    row.ink = joint.satisfied ? ModelInk::Checked : ModelInk::Fault;
    // A joint that names a part this record lacks is kept as a fault row at the end of the list,
    // and its note is replaced by the reason.
    const auto at = rowByName.constFind(under);
    if (at != rowByName.constEnd()) {
      rows[*at].children.append(row);
    } else {
      row.note = QStringLiteral("this record places no part called %1, so this joint hangs under nothing")
                     .arg(under);
      row.ink = ModelInk::Fault;
      rows.append(row);
    }
  }
  // The row that was opened already stands for the sub-assembly, so the summary row and the
  // mismatch rows are made for the top record only.
  if (!prefix.isEmpty()) return rows;

  ModelRow assembly;
  assembly.kind = QStringLiteral("assembly");
  assembly.name = record.name;
  assembly.address = QStringLiteral("#%1").arg(record.name);
  assembly.record = RecordFields::Text(tree, "record");
  assembly.figures = QStringList{Solids(record.solids),
                                 record.closed ? QStringLiteral("closed") : QStringLiteral("not closed"),
                                 QStringLiteral("volume ") + Volume(record.volumeMm3)}
                         .join(kThree);
  assembly.note = QStringLiteral("%1\n%2\nsha256 %3\nassembled %4")
                      .arg(record.engine, record.stepPath, record.stepSha256, record.recordedAt);
  assembly.ink = record.closed ? ModelInk::Plain : ModelInk::Fault;
  assembly.children = rows;
  // Unlike those of a lone part, these rows go inside the assembly's row, after its parts, so that
  // the result stays a single root.
  AddMismatches(
      assembly.children, record.mismatches,
      QStringLiteral("every joint was met and everything the spec asked for was measured in the assembly"));
  return {assembly};
}

// Counts rows at every level: one part with two childless children gives 3. Children not yet read
// from their file are not included.
int ModelRowCount(const QList<ModelRow>& rows) {
  int count = 0;
  for (const ModelRow& row : rows) count += 1 + ModelRowCount(row.children);
  return count;
}

// The number of levels: 0 for an empty list, 1 for rows without children, 2 once one of them has a
// child.
int ModelDepth(const QList<ModelRow>& rows) {
  int depth = 0;
  for (const ModelRow& row : rows) depth = std::max(depth, 1 + ModelDepth(row.children));
  return depth;
}
