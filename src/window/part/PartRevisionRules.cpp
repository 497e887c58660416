/*
 * Compares revisions of a part spec and words the differences, and also counts parts, titles
 * document tabs and keeps panels from scrolling sideways. The spec functions walk the tree of
 * solid nodes through the members ShapeMembersOf names. A node is addressed by a dotted path that
 * starts at "solid", which NodeAt follows back into either revision. HolesNoLongerThroughSaid cuts
 * up the sentences HolesNoLongerThrough builds, so the wording of the two belongs together.
 * Nothing is kept between calls, and HoldFromScrollingSideways is the one function here that
 * changes widgets.
 */
#include "window/part/PartRevisionRules.h"

#include "common/Figures.h"
#include "common/Samples.h"
#include "project/SpecNames.h"
#include "partfacts/PartSession.h"

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QString>
#include <QStringList>

namespace PartRevisionRules {

int PartsAmongRows(const QJsonArray& listed, int* rows) {
  QSet<QString> parts;
  for (const QJsonValue& row : listed) {
    const QString path = row.toObject().value(QStringLiteral("path")).toString();
    const QString lower = path.toLower();
    if (!lower.endsWith(QLatin1String(".step")) && !lower.endsWith(QLatin1String(".stp")) &&
        !lower.endsWith(QLatin1String(".stl")))
      continue;
    // The folder and the letter case stay in the stem: a/gear.step and b/gear.step are two parts,
    // and so are Gear.step and gear.step. Lower case serves only to test the endings.
    const QString stem = path.left(path.lastIndexOf(u'.'));
    // A part's preview mesh and a sketch's outline are files of a part or a sketch, not
    // parts of their own.
    const QString lowerStem = stem.toLower();
    if (lowerStem.endsWith(QLatin1String(".preview")) || lowerStem.endsWith(QLatin1String(".sketch"))) continue;
    parts.insert(stem);
  }
  if (rows) *rows = static_cast<int>(listed.size());
  return static_cast<int>(parts.size());
}

}  // namespace PartRevisionRules

namespace {

// A JSON value as the change sentences write it.
QString RevisionShown(const QJsonValue& value) {
  if (value.isUndefined() || value.isNull()) return QStringLiteral("none");
  if (value.isDouble()) {
    // The fewest places that read back as the very same number.
    const double number = value.toDouble();
    // 12.25 does not read back with 0 or 1 places and stops at 2. The 17 stands when no count
    // reads back, as for 1e-20, which fixed notation writes as zeros.
    int places = 17;
    for (int p = 0; p <= 17; ++p) {
      if (QString::number(number, 'f', p).toDouble() == number) {
        places = p;
        break;
      }
    }
    return Figures::Places(number, places, Figures::Zeros::Trim);
  }
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.isArray()) {
    QStringList parts;
    for (const QJsonValue& element : value.toArray()) parts << RevisionShown(element);
    return parts.join(QStringLiteral(", "));
  }
  return QStringLiteral("an object");
}

// Walks both trees side by side and adds a line for each plain member that differs. A changed
// kind, or a node present on one side only, sets structural, which is never cleared again; the
// caller then drops the lines gathered so far.
void RevisionCompare(const QJsonObject& before, const QJsonObject& after, QStringList& changes, bool& structural) {
  if (before.value(QStringLiteral("kind")) != after.value(QStringLiteral("kind"))) {
    structural = true;
    return;
  }
  // The names of both sides are merged, so a member that was added or taken away is seen too: its
  // missing side is undefined and reads as "none". Sorting gives the sentences a steady order.
  QStringList names = before.keys() + after.keys();
  names.sort(Qt::CaseSensitive);
  names.removeDuplicates();
  for (const QString& name : names) {
    const QJsonValue was = before.value(name);
    const QJsonValue now = after.value(name);
    const bool wasNode = IsSolidNode(was);
    const bool nowNode = IsSolidNode(now);
    if (wasNode && nowNode) {
      RevisionCompare(was.toObject(), now.toObject(), changes, structural);
    } else if (wasNode != nowNode) {
      structural = true;
    } else if (was != now) {
      // The four texts are filled in by one arg call, so a "%1" inside a name or value is not
      // taken for a place to fill. A height going from 10 to 12 ends in "heightMm 10 -> 12".
      changes << QStringLiteral("%1 %2 %3 -> %4").arg(SolidRowName(after), name, RevisionShown(was), RevisionShown(now));
    }
  }
}

// A value that is no solid node counts 0, so a missing solid gives 0; a hole with a pad as its one
// shape member gives 2.
int RevisionCountNodes(const QJsonValue& value) {
  if (!IsSolidNode(value)) return 0;
  const QJsonObject node = value.toObject();
  int count = 1;
  for (const QString& member : ShapeMembersOf(node)) count += RevisionCountNodes(node.value(member));
  return count;
}

// Lists a hole before those beneath it. With a hole at "solid" and another in its "of" member,
// found receives "solid" and then "solid.of".
void RevisionHoleAddresses(const QJsonObject& node, const QString& address, QStringList& found) {
  if (node.value(QStringLiteral("kind")).toString() == QLatin1String("hole")) found << address;
  for (const QString& member : ShapeMembersOf(node))
    RevisionHoleAddresses(node.value(member).toObject(), address + QLatin1Char('.') + member, found);
}

// The role of a hole's face and the address of the node it belongs to; false unless the
// face is a top or a bottom.
bool RevisionFaceOf(const QJsonObject& hole, const QString& address, QString& role, QString& nodeAddress) {
  const QString face = hole.value(QStringLiteral("face")).toString();
  // "node:solid.of:top" has its last colon at 13, so the address is the 8 characters from 5,
  // "solid.of", and the role is "top". A last colon at 5 or before means that the address or the
  // role's colon is missing.
  if (face.startsWith(QLatin1String("node:"))) {
    const qsizetype last = face.lastIndexOf(u':');
    if (last <= 5) return false;
    nodeAddress = face.mid(5, last - 5);
    role = face.mid(last + 1);
  } else {
    // A face given by its role alone belongs to the node the hole is cut in, its "of" member.
    nodeAddress = address + QStringLiteral(".of");
    role = face;
  }
  return role == QLatin1String("top") || role == QLatin1String("bottom");
}

QString RevisionMm(double mm) {
  return FigureAt(mm, QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

}  // namespace

namespace PartRevisionRules {

// Only the name and the solid are compared. A structural change outranks the single changes, the
// name included, and is told by node counts alone.
QString DescribeSpecChange(const QJsonObject& before, const QJsonObject& after) {
  QStringList changes;
  bool structural = false;
  const QJsonValue nameBefore = before.value(QStringLiteral("name"));
  const QJsonValue nameAfter = after.value(QStringLiteral("name"));
  if (nameBefore != nameAfter)
    changes << QStringLiteral("name %1 -> %2").arg(RevisionShown(nameBefore), RevisionShown(nameAfter));
  const QJsonValue solidBefore = before.value(QStringLiteral("solid"));
  const QJsonValue solidAfter = after.value(QStringLiteral("solid"));
  if (IsSolidNode(solidBefore) && IsSolidNode(solidAfter))
    RevisionCompare(solidBefore.toObject(), solidAfter.toObject(), changes, structural);
  else if (solidBefore != solidAfter)
    structural = true;
  if (structural)
    return QStringLiteral("the tree went from %1 to %2 nodes")
        .arg(QString::number(RevisionCountNodes(solidBefore)), QString::number(RevisionCountNodes(solidAfter)));
  // Five changes are told as the first two and "3 more".
  if (changes.size() > 2)
    return QStringLiteral("%1; %2 and %3 more").arg(changes[0], changes[1], QString::number(changes.size() - 2));
  return changes.join(QStringLiteral("; "));
}

// Goes down through the first shape member of each node until one has none: from a hole in a pad
// it ends at the pad and reads its heightMm. A missing or non-numeric figure gives -1, as does a
// kind without a known thickness.
double ThicknessUnder(const QJsonObject& spec, const QString& address, QString* kind) {
  QJsonObject node = NodeAt(spec, address);
  // A malformed spec cannot make the walk run on.
  for (int step = 0; step < 64 && !node.isEmpty(); ++step) {
    const QStringList members = ShapeMembersOf(node);
    if (members.isEmpty()) break;
    node = node.value(members.first()).toObject();
  }
  const QString reached = node.value(QStringLiteral("kind")).toString();
  if (kind) *kind = reached;
  if (reached == QLatin1String("pad") || reached == QLatin1String("cylinder"))
    return node.value(QStringLiteral("heightMm")).toDouble(-1);
  if (reached == QLatin1String("box")) {
    // The third size is the thickness: [40, 30, 5] gives 5.
    const QJsonArray size = node.value(QStringLiteral("sizeMm")).toArray();
    return size.size() == 3 ? size.at(2).toDouble(-1) : -1;
  }
  return -1;
}

// Holes are paired by address, not by name or position, so an address that held no hole before the
// edit is passed over.
QStringList HolesNoLongerThrough(const QJsonObject& before, const QJsonObject& after) {
  QStringList said;
  const QJsonObject solid = after.value(QStringLiteral("solid")).toObject();
  if (solid.isEmpty()) return said;
  QStringList addresses;
  RevisionHoleAddresses(solid, QStringLiteral("solid"), addresses);
  for (const QString& address : addresses) {
    const QJsonObject now = NodeAt(after, address);
    const QJsonObject was = NodeAt(before, address);
    if (was.value(QStringLiteral("kind")).toString() != QLatin1String("hole")) continue;
    QString roleNow, nodeNow, roleWas, nodeWas;
    // The thickness is measured between top and bottom, so a hole set on another face, in either
    // revision, cannot be judged by it.
    if (!RevisionFaceOf(now, address, roleNow, nodeNow) || !RevisionFaceOf(was, address, roleWas, nodeWas)) continue;
    QString body;
    const double thickNow = ThicknessUnder(after, nodeNow, &body);
    const double thickWas = ThicknessUnder(before, nodeWas);
    // This also drops the -1 that ThicknessUnder gives when it cannot tell.
    if (!(thickNow > 0) || !(thickWas > 0)) continue;
    const double depthNow = now.value(QStringLiteral("depthMm")).toDouble(0);
    const double depthWas = was.value(QStringLiteral("depthMm")).toDouble(0);
    // A depth equal to the thickness counts as through. A 10 mm hole in a 10 mm pad that grows to
    // 15 mm is reported, since 10 >= 10 before and 10 < 15 now; one that was already blind is not.
    if (!(depthWas >= thickWas && depthNow < thickNow)) continue;
    const QJsonArray offset = now.value(QStringLiteral("offsetMm")).toArray();
    const QString at = offset.size() == 2
                           ? QStringLiteral(" at %1, %2").arg(RevisionShown(offset.at(0)), RevisionShown(offset.at(1)))
                           : QString();
    said << QStringLiteral("%1%2 is %3 deep in the %4 %5 now, so it no longer goes through")
                .arg(SolidRowName(now), at, RevisionMm(depthNow), RevisionMm(thickNow), body);
  }
  return said;
}

// When several holes share the same depth and body, their common ending is said once and only the
// names and places are listed. Endings that differ leave the sentences whole, joined by
// semicolons.
QString HolesNoLongerThroughSaid(const QJsonObject& before, const QJsonObject& after) {
  const QStringList said = HolesNoLongerThrough(before, after);
  if (said.isEmpty()) return QString();
  if (said.size() == 1) return said.first();
  const QString is = QStringLiteral(" is ");
  // The ending starts after the first " is " of a sentence. This marker and the " now," below come
  // from the text put together in HolesNoLongerThrough, and the three must change together.
  const auto tailOf = [&is](const QString& sentence) {
    const qsizetype at = sentence.indexOf(is);
    return at < 0 ? QString() : sentence.mid(at + is.size());
  };
  const QString tail = tailOf(said.first());
  bool same = said.first().contains(is);
  for (const QString& sentence : said) same = same && sentence.contains(is) && tailOf(sentence) == tail;
  if (!same) return said.join(QStringLiteral("; "));
  QStringList heads;
  for (const QString& sentence : said) heads << sentence.left(sentence.indexOf(is));
  // "10 mm deep in the 15 mm pad now, so it no longer goes through" is cut before " now,", because
  // the joint sentence has already said the rest.
  const qsizetype cut = tail.indexOf(QLatin1String(" now,"));
  return QStringLiteral("%1 holes no longer go through, each %2: %3")
      .arg(QString::number(said.size()), cut < 0 ? tail : tail.left(cut), heads.join(QStringLiteral("; ")));
}

}  // namespace PartRevisionRules

namespace PartRevisionRules {

QString RolesMovedSaid(const QJsonArray& rows) {
  QStringList moved;
  for (const QJsonValue& row : rows) {
    const QString from = row.toObject().value(QLatin1String("from")).toString();
    const QString to = row.toObject().value(QLatin1String("to")).toString();
    if (!from.isEmpty() && !to.isEmpty()) moved.append(QStringLiteral("%1 to %2").arg(from, to));
  }
  if (moved.isEmpty()) return QString();
  // The count is of the rows kept, not of those given.
  return QStringLiteral("%1 face name%2 moved under the new node: %3")
      .arg(QString::number(moved.size()), moved.size() == 1 ? QString() : QStringLiteral("s"),
           moved.join(QStringLiteral("; ")));
}

}  // namespace PartRevisionRules

namespace PartRevisionRules {

// Only the file name is looked at, and its ending must match in letter case.
QString StudyWord(const QString& path) {
  const QString file = QFileInfo(path).fileName();
  if (file.endsWith(QLatin1String(".cadthermal.json"))) return QStringLiteral("heat");
  if (file.endsWith(QLatin1String(".cadstress.json"))) return QStringLiteral("stress");
  return QString();
}

// For a study the file name is tried first and a sample's title then replaces it; clashes are
// settled on the result. A study at bracket.load.cadthermal.json becomes "bracket heat".
QString DocumentTitle(const QString& kind, const QString& name, const QString& path, const QStringList& inUse) {
  QString title = name;
  const QString word = kind == QLatin1String("study") ? StudyWord(path) : QString();
  if (!word.isEmpty()) title = QStringLiteral("%1 %2").arg(QFileInfo(path).fileName().section(u'.', 0, 0), word);
  // A shipped sample's answer is read by the sample's name, as its dock and its result
  // are headed, not by the file its maker named after the load case.
  if (kind == QLatin1String("study"))
    if (const Sample* sample = Samples::AnswerAt(path)) title = QStringLiteral("%1: answer").arg(sample->title);
  if (!inUse.contains(title)) return title;
  // A suffix is added only on a clash. With "gear" in use, a part on the kernel becomes "gear
  // (editable)", and if that is taken too, "gear (editable) 2". A kind not named here is its own
  // suffix.
  QString suffix = kind;
  if (kind == QLatin1String("part on the kernel")) suffix = QStringLiteral("(editable)");
  if (kind == QLatin1String("part")) suffix = QStringLiteral("built");
  const QString candidate = QStringLiteral("%1 %2").arg(title, suffix);
  if (!inUse.contains(candidate)) return candidate;
  // Ends because the titles in use are finite, so some number is free.
  for (int n = 2;; ++n) {
    const QString numbered = QStringLiteral("%1 %2").arg(candidate, QString::number(n));
    if (!inUse.contains(numbered)) return numbered;
  }
}

// Searches the panel's descendants at every depth, not the panel itself; a null panel holds
// nothing and gives 0.
int HoldFromScrollingSideways(QWidget* panel) {
  if (!panel) return 0;
  int held = 0;
  for (QAbstractScrollArea* area : panel->findChildren<QAbstractScrollArea*>()) {
    // A bar that is always off marks an area not meant to move sideways; the others keep their
    // scrolling.
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) continue;
    // Only a QScrollArea has a content widget whose width wish can be ignored; its vertical policy
    // is kept. Other scrolling views get just the hold on the bar.
    if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget()) {
      QWidget* content = scroll->widget();
      content->setSizePolicy(QSizePolicy(QSizePolicy::Ignored, content->sizePolicy().verticalPolicy()));
    }
    // Focus moving to a control past the right edge would scroll the area by itself.
    QScrollBar* bar = area->horizontalScrollBar();
    // Setting 0 raises valueChanged once more, and the test for 0 ends it there. With the bar as
    // context the connection goes when the bar does.
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [bar](int value) {
      if (value != 0) bar->setValue(0);
    });
    ++held;
  }
  return held;
}

}  // namespace PartRevisionRules
