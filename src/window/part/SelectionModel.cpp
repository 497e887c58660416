/*
 * Holds a window's selection, its preselected item and the filter of kinds that may be picked, and
 * signals when one of them really changes. Code reaches the model through For, which keeps it as a
 * child of the window, so callers passing the same window share one state. New refs pass the
 * filter before they enter the selection or the preselection; removing through Remove, Keep or
 * Clear does not consult it. Narrowing the filter drops a preselection it no longer accepts but
 * leaves the selection alone.
 */
#include "window/part/SelectionModel.h"

#include <QStringList>

namespace {

// For both sets and looks for this name; if the two differed, each call would make another model.
constexpr char kObjectName[] = "keskSelectionModel";

SelectionRef Make(SelectionKind kind, const QString& name, int index) {
  SelectionRef ref;
  ref.kind = kind;
  ref.name = name;
  ref.index = index;
  return ref;
}

}  // namespace

// Kinds that are named whole carry index -1.
SelectionRef SelectionRef::Body(const QString& name) { return Make(SelectionKind::Body, name, -1); }
SelectionRef SelectionRef::Face(const QString& body, int number) { return Make(SelectionKind::Face, body, number); }
SelectionRef SelectionRef::Edge(const QString& body, int number) { return Make(SelectionKind::Edge, body, number); }
SelectionRef SelectionRef::Vertex(const QString& body, int number) {
  return Make(SelectionKind::Vertex, body, number);
}
SelectionRef SelectionRef::SketchEntity(const QString& sketch, int number) {
  return Make(SelectionKind::SketchEntity, sketch, number);
}
SelectionRef SelectionRef::TreeItem(const QString& address) { return Make(SelectionKind::TreeItem, address, -1); }

// Face 3 of a body called plate gives "plate.Face3". A sketch ref with a negative index stands for
// the whole sketch and gives the bare sketch name.
QString SelectionRef::Name() const {
  switch (kind) {
    case SelectionKind::Body: return name;
    case SelectionKind::Face: return QStringLiteral("%1.Face%2").arg(name, QString::number(index));
    case SelectionKind::Edge: return QStringLiteral("%1.Edge%2").arg(name, QString::number(index));
    case SelectionKind::Vertex: return QStringLiteral("%1.Vertex%2").arg(name, QString::number(index));
    case SelectionKind::SketchEntity:
      return index >= 0 ? QStringLiteral("%1.Entity%2").arg(name, QString::number(index)) : name;
    case SelectionKind::TreeItem: return QStringLiteral("tree:") + name;
  }
  return name;
}

// Looks through direct children only and creates the model on first use; the window owns it, and a
// null window gives null.
SelectionModel* SelectionModel::For(QObject* window) {
  if (!window) return nullptr;
  for (QObject* child : window->children()) {
    auto* model = qobject_cast<SelectionModel*>(child);
    if (model && model->objectName() == QLatin1String(kObjectName)) return model;
  }
  auto* model = new SelectionModel(window);
  model->setObjectName(QLatin1String(kObjectName));
  return model;
}

// Each kind has its own bit so that kinds combine in a mask. A tree item has none, which Accepts
// reads as not subject to the filter.
int SelectionModel::FilterBit(SelectionKind kind) {
  switch (kind) {
    case SelectionKind::Body: return 1;
    case SelectionKind::Face: return 2;
    case SelectionKind::Edge: return 4;
    case SelectionKind::Vertex: return 8;
    case SelectionKind::SketchEntity: return 16;
    case SelectionKind::TreeItem: return 0;
  }
  return 0;
}

// Bits outside kAllKinds are ignored. Mask 3 has no name of its own, so it is spelled from the
// table as "Faces, Bodies"; mask 0 gives an empty string.
QString SelectionModel::FilterName(int mask) {
  mask &= kAllKinds;
  switch (mask) {
    case 1: return QStringLiteral("Bodies");
    case 2: return QStringLiteral("Faces");
    case 4: return QStringLiteral("Edges");
    case 8: return QStringLiteral("Vertices");
    case 16: return QStringLiteral("Sketches");
    case kAllKinds: return QStringLiteral("All");
    default: break;
  }
  struct Named {
    int bit;
    const char* name;
  };
  static const Named kOrder[] = {{2, "Faces"}, {4, "Edges"}, {8, "Vertices"}, {1, "Bodies"}, {16, "Sketches"}};
  QStringList names;
  for (const Named& named : kOrder)
    if (mask & named.bit) names.append(QLatin1String(named.name));
  return names.join(QStringLiteral(", "));
}

SelectionModel::SelectionModel(QObject* parent) : QObject(parent) {}

bool SelectionModel::Accepts(SelectionKind kind) const {
  const int bit = FilterBit(kind);
  return bit == 0 || (filter & bit) != 0;
}

// True means the filter let the ref through, not that anything changed. The filter is tested
// before Toggle too, so a selected ref of a refused kind cannot be toggled off here.
bool SelectionModel::Apply(const SelectionRef& ref, Pick pick) {
  if (!Accepts(ref.kind)) return false;
  switch (pick) {
    case Pick::Replace:
      // Picking what is already the sole selection returns before the signal, sparing listeners a
      // change that is none.
      if (selection.size() == 1 && selection.front() == ref) return true;
      selection = {ref};
      break;
    case Pick::Add:
      if (selection.contains(ref)) return true;
      selection.append(ref);
      break;
    case Pick::Toggle:
      if (!selection.removeOne(ref)) selection.append(ref);
      break;
  }
  emit selectionChanged();
  return true;
}

// Keeps the given order, dropping duplicates and refused kinds; if nothing is accepted, the
// selection ends up empty.
void SelectionModel::Replace(const QList<SelectionRef>& refs) {
  QList<SelectionRef> taken;
  for (const SelectionRef& ref : refs)
    if (Accepts(ref.kind) && !taken.contains(ref)) taken.append(ref);
  if (taken == selection) return;
  selection = taken;
  emit selectionChanged();
}

void SelectionModel::Keep(const std::function<bool(const SelectionRef&)>& keep) {
  QList<SelectionRef> kept;
  for (const SelectionRef& ref : selection)
    if (keep(ref)) kept.append(ref);
  // Decided before selectionChanged is emitted, since a listener may alter the preselection.
  const bool dropPreselection = preselection && !keep(*preselection);
  // Refs are only ever left out, never altered or reordered, so equal sizes mean nothing changed.
  if (kept.size() != selection.size()) {
    selection = kept;
    emit selectionChanged();
  }
  if (dropPreselection) ClearPreselection();
}

bool SelectionModel::Remove(const SelectionRef& ref) {
  if (!selection.removeOne(ref)) return false;
  emit selectionChanged();
  return true;
}

void SelectionModel::Clear() {
  if (selection.isEmpty()) return;
  selection.clear();
  emit selectionChanged();
}

int SelectionModel::CountOf(SelectionKind kind) const {
  int count = 0;
  for (const SelectionRef& ref : selection)
    if (ref.kind == kind) ++count;
  return count;
}

// A refused ref also clears the earlier preselection, so no stale one stays behind.
bool SelectionModel::SetPreselection(const SelectionRef& ref) {
  if (!Accepts(ref.kind)) {
    ClearPreselection();
    return false;
  }
  if (preselection && *preselection == ref) return true;
  preselection = ref;
  emit preselectionChanged();
  return true;
}

void SelectionModel::ClearPreselection() {
  if (!preselection) return;
  preselection.reset();
  emit preselectionChanged();
}

void SelectionModel::SetFilter(int mask) {
  mask &= kAllKinds;
  // An empty mask would refuse every kind that has a bit, so it is taken as all kinds.
  if (mask == 0) mask = kAllKinds;
  if (mask == filter) return;
  filter = mask;
  // Runs after the new filter is stored, because Accepts reads it; preselectionChanged therefore
  // comes before filterChanged.
  if (preselection && !Accepts(preselection->kind)) ClearPreselection();
  emit filterChanged();
}

void SelectionModel::PushFilter(int mask) {
  // Stored even when the new mask equals the current one, so each push has its own pop.
  filterStack.append(filter);
  SetFilter(mask);
}

void SelectionModel::PopFilter() {
  // A pop without a push leaves the filter as it is.
  if (filterStack.isEmpty()) return;
  SetFilter(filterStack.takeLast());
}

// Counts by kind in the table's order, not the order of picking: an edge and then two faces give
// "2 faces, 1 edge". Nothing selected gives an empty string.
QString SelectionModel::Summary() const {
  struct Words {
    SelectionKind kind;
    const char* one;
    const char* many;
  };
  static const Words kWords[] = {
      {SelectionKind::Body, "body", "bodies"},
      {SelectionKind::Face, "face", "faces"},
      {SelectionKind::Edge, "edge", "edges"},
      {SelectionKind::Vertex, "vertex", "vertices"},
      {SelectionKind::SketchEntity, "sketch entity", "sketch entities"},
      {SelectionKind::TreeItem, "item", "items"},
  };
  QStringList parts;
  for (const Words& words : kWords) {
    const int count = CountOf(words.kind);
    if (count == 0) continue;
    parts.append(QStringLiteral("%1 %2").arg(QString::number(count),
                                             QLatin1String(count == 1 ? words.one : words.many)));
  }
  return parts.join(QStringLiteral(", "));
}
