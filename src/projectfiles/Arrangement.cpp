/*
 * Keeps a project's layers and selection sets in two lists and refuses changes that would break
 * their rules. A change that can be refused makes its checks first, fills in the reason and
 * returns false with the lists untouched. Clear makes layer 0, the methods here neither rename nor
 * remove it, and FromJson adds it when the data has none, so code that falls back on it can count
 * on finding it. The current layer is held by name, so renaming or removing a layer has to update
 * it too. ToJson and FromJson carry the state to and from JSON, and Said gives it as lines of
 * text.
 */
#include "projectfiles/Arrangement.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

const QString kZero = QStringLiteral("0");

QString NotFound(const QString& name) { return QStringLiteral("Layer %1 not found.").arg(name); }

QString Taken(const QString& name) { return QStringLiteral("there is already a layer called %1").arg(name); }

// The form is #rrggbb in lower case, so the default colour (138, 143, 152) becomes #8a8f98. Alpha
// is not written, so a translucent colour reads back opaque.
QString ColourText(const QColor& colour) { return colour.name(QColor::HexRgb).toLower(); }

// Shown and open come from the defaults of Layer, and IsEmpty tests for just that state.
Layer FreshZero() {
  Layer zero;
  zero.name = kZero;
  zero.colour = Arrangement::DefaultColour();
  return zero;
}

// The non-empty strings of an array, in order; anything else reads as no strings.
QStringList StringsOf(const QJsonValue& value) {
  QStringList strings;
  const QJsonArray array = value.toArray();
  for (const QJsonValue& element : array)
    if (element.isString() && !element.toString().isEmpty()) strings.append(element.toString());
  return strings;
}

// Only a JSON true or false counts: a "visible" of 0 or "false" is no boolean and takes the value
// for a missing one.
bool BoolOf(const QJsonValue& value, bool missing) { return value.isBool() ? value.toBool() : missing; }

}  // namespace

QString Arrangement::WhyNotAName(const QString& name, const QString& kind) {
  // The length is measured without the outer spaces because the callers store the trimmed name. It
  // counts UTF-16 units: 48 pass, 49 are refused, and a character outside the basic plane counts
  // as two.
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("a %1 needs a name").arg(kind);
  if (trimmed.size() > kLongestName)
    return QStringLiteral("a %1 name is %2 characters at most, and \"%3\" is %4")
        .arg(kind, QString::number(kLongestName), trimmed, QString::number(trimmed.size()));
  return QString();
}

Arrangement::Arrangement() { Clear(); }

void Arrangement::Clear() {
  layers = {FreshZero()};
  sets.clear();
  current = kZero;
}

bool Arrangement::IsEmpty() const {
  // The size test also guards front(), which needs an element.
  if (!sets.isEmpty() || layers.size() != 1) return false;
  const Layer& only = layers.front();
  return only.parts.isEmpty() && only.visible && !only.locked && current == kZero;
}

const Layer* Arrangement::FindLayer(const QString& name) const {
  for (const Layer& layer : layers)
    if (layer.name == name) return &layer;
  return nullptr;
}

// The pointer leads into the list itself, so it holds only until a layer is added or removed or
// the list is replaced; look the layer up again after that.
Layer* Arrangement::Find(const QString& name) {
  for (Layer& layer : layers)
    if (layer.name == name) return &layer;
  return nullptr;
}

const SelectionSet* Arrangement::FindSet(const QString& name) const {
  for (const SelectionSet& set : sets)
    if (set.name == name) return &set;
  return nullptr;
}

// A part that no layer lists counts as on layer 0, so layer 0 need not name it. If two layers list
// a part, the earlier one wins.
QString Arrangement::LayerOf(const QString& part) const {
  for (const Layer& layer : layers)
    if (layer.parts.contains(part)) return layer.name;
  return kZero;
}

bool Arrangement::AddLayer(const QString& name, const QColor& colour, QString& reason) {
  const QString why = WhyNotAName(name, QStringLiteral("layer"));
  if (!why.isEmpty()) {
    reason = why;
    return false;
  }
  const QString trimmed = name.trimmed();
  // The trimmed name is compared, case and all: " Walls " is refused beside "Walls", while "walls"
  // is accepted.
  if (FindLayer(trimmed)) {
    reason = Taken(trimmed);
    return false;
  }
  Layer layer;
  layer.name = trimmed;
  // An invalid colour is replaced by the default here, whereas SetColour refuses it.
  layer.colour = colour.isValid() ? colour : DefaultColour();
  layers.append(layer);
  return true;
}

bool Arrangement::RenameLayer(const QString& name, const QString& newName, QString& reason) {
  if (name == kZero) {
    reason = QStringLiteral("layer 0 keeps its name, so a part on no other layer always has one place to be");
    return false;
  }
  const QString why = WhyNotAName(newName, QStringLiteral("layer"));
  if (!why.isEmpty()) {
    reason = why;
    return false;
  }
  Layer* layer = Find(name);
  if (!layer) {
    reason = NotFound(name);
    return false;
  }
  const QString trimmed = newName.trimmed();
  // The first test lets a layer keep its own name: renaming "A" to " A " would otherwise find the
  // layer itself and be refused as taken.
  if (trimmed != name && FindLayer(trimmed)) {
    reason = Taken(trimmed);
    return false;
  }
  layer->name = trimmed;
  if (current == name) current = trimmed;
  return true;
}

bool Arrangement::RemoveLayer(const QString& name, QString& reason) {
  if (name == kZero) {
    reason = QStringLiteral("layer 0 is where a part on no other layer is, so it stays");
    return false;
  }
  const Layer* layer = FindLayer(name);
  if (!layer) {
    reason = NotFound(name);
    return false;
  }
  // Copied before the removal, since the layer pointer is of no use once its element has left the
  // list.
  const QStringList moved = layer->parts;
  for (qsizetype i = 0; i < layers.size(); ++i) {
    if (layers[i].name == name) {
      layers.removeAt(i);
      break;
    }
  }
  // Looked up only now, because removing an element can shift the others. The moved parts go
  // behind those already there: layer 0 with a, b taking over b, c ends as a, b, c.
  Layer* zero = Find(kZero);
  for (const QString& part : moved)
    if (!zero->parts.contains(part)) zero->parts.append(part);
  if (current == name) current = kZero;
  return true;
}

bool Arrangement::SetVisible(const QString& name, bool visible, QString& reason) {
  Layer* layer = Find(name);
  if (!layer) {
    reason = NotFound(name);
    return false;
  }
  layer->visible = visible;
  return true;
}

bool Arrangement::SetLocked(const QString& name, bool locked, QString& reason) {
  Layer* layer = Find(name);
  if (!layer) {
    reason = NotFound(name);
    return false;
  }
  layer->locked = locked;
  return true;
}

// colourText serves only the refusal, as an invalid QColor cannot say what was asked for.
bool Arrangement::SetColour(const QString& name, const QColor& colour, const QString& colourText, QString& reason) {
  Layer* layer = Find(name);
  if (!layer) {
    reason = NotFound(name);
    return false;
  }
  if (!colour.isValid()) {
    reason = QStringLiteral("%1 is not a colour").arg(colourText);
    return false;
  }
  layer->colour = colour;
  return true;
}

bool Arrangement::SetCurrent(const QString& name, QString& reason) {
  if (!FindLayer(name)) {
    reason = NotFound(name);
    return false;
  }
  current = name;
  return true;
}

bool Arrangement::Assign(const QStringList& parts, const QString& name, QString& reason) {
  if (!FindLayer(name)) {
    reason = NotFound(name);
    return false;
  }
  if (parts.isEmpty()) {
    reason = QStringLiteral("no part is selected, so nothing was put on the layer");
    return false;
  }
  // Taking the parts off every layer first, the target included, keeps each on one layer. Parts
  // already on the target move to its end: a, b, c assigned a again becomes b, c, a.
  for (Layer& layer : layers)
    layer.parts.removeIf([&parts](const QString& part) { return parts.contains(part); });
  Layer* target = Find(name);
  for (const QString& part : parts)
    if (!target->parts.contains(part)) target->parts.append(part);
  return true;
}

bool Arrangement::AddSet(const QString& name, const QStringList& members, QString& reason) {
  const QString why = WhyNotAName(name, QStringLiteral("selection set"));
  if (!why.isEmpty()) {
    reason = why;
    return false;
  }
  if (members.isEmpty()) {
    reason = QStringLiteral("nothing is selected, so a set of it would hold nothing");
    return false;
  }
  const QString trimmed = name.trimmed();
  // A name already in use is no error for a set: its members are replaced and it keeps its place
  // in the list.
  for (SelectionSet& set : sets) {
    if (set.name == trimmed) {
      set.members = members;
      return true;
    }
  }
  sets.append(SelectionSet{trimmed, members});
  return true;
}

bool Arrangement::RemoveSet(const QString& name, QString& reason) {
  for (qsizetype i = 0; i < sets.size(); ++i) {
    if (sets[i].name == name) {
      sets.removeAt(i);
      return true;
    }
  }
  reason = QStringLiteral("there is no selection set called %1").arg(name);
  return false;
}

QJsonObject Arrangement::ToJson() const {
  QJsonArray layerArray;
  for (const Layer& layer : layers) {
    QJsonObject object;
    object.insert(QStringLiteral("name"), layer.name);
    object.insert(QStringLiteral("visible"), layer.visible);
    object.insert(QStringLiteral("locked"), layer.locked);
    object.insert(QStringLiteral("colour"), ColourText(layer.colour));
    object.insert(QStringLiteral("parts"), QJsonArray::fromStringList(layer.parts));
    layerArray.append(object);
  }
  QJsonArray setArray;
  for (const SelectionSet& set : sets) {
    QJsonObject object;
    object.insert(QStringLiteral("name"), set.name);
    object.insert(QStringLiteral("members"), QJsonArray::fromStringList(set.members));
    setArray.append(object);
  }
  QJsonObject object;
  object.insert(QStringLiteral("layers"), layerArray);
  object.insert(QStringLiteral("current"), current);
  object.insert(QStringLiteral("sets"), setArray);
  return object;
}

bool Arrangement::FromJson(const QJsonObject& object, QString& reason) {
  // Cleared before anything is read, so an empty object leaves a fresh arrangement.
  Clear();
  if (object.isEmpty()) return true;

  // A layer or set without a name is skipped alone: failing the whole read would
  // leave the window on a fresh arrangement, and the next save would then lose every
  // other layer and set of the project.
  int skippedLayers = 0;
  int skippedSets = 0;
  QList<Layer> readLayers;
  for (const QJsonValue& element : object.value(QStringLiteral("layers")).toArray()) {
    const QJsonObject item = element.toObject();
    Layer layer;
    layer.name = item.value(QStringLiteral("name")).toString();
    if (layer.name.isEmpty()) {
      ++skippedLayers;
      continue;
    }
    layer.visible = BoolOf(item.value(QStringLiteral("visible")), true);
    layer.locked = BoolOf(item.value(QStringLiteral("locked")), false);
    const QColor colour = QColor::fromString(item.value(QStringLiteral("colour")).toString());
    layer.colour = colour.isValid() ? colour : DefaultColour();
    layer.parts = StringsOf(item.value(QStringLiteral("parts")));
    readLayers.append(layer);
  }
  bool hasZero = false;
  for (const Layer& layer : readLayers) hasZero = hasZero || layer.name == kZero;
  // Added at the front when missing; a layer 0 that was read keeps its place and settings.
  if (!hasZero) readLayers.prepend(FreshZero());

  QList<SelectionSet> readSets;
  for (const QJsonValue& element : object.value(QStringLiteral("sets")).toArray()) {
    const QJsonObject item = element.toObject();
    SelectionSet set;
    set.name = item.value(QStringLiteral("name")).toString();
    if (set.name.isEmpty()) {
      ++skippedSets;
      continue;
    }
    set.members = StringsOf(item.value(QStringLiteral("members")));
    readSets.append(set);
  }

  layers = readLayers;
  sets = readSets;
  const QString named = object.value(QStringLiteral("current")).toString(kZero);
  // FindLayer searches the layers just assigned, so this has to follow that assignment. A current
  // layer that was skipped or never listed gives way to layer 0.
  current = FindLayer(named) ? named : kZero;

  QStringList skipped;
  if (skippedLayers > 0)
    skipped.append(QStringLiteral("%1 %2").arg(QString::number(skippedLayers),
                                               skippedLayers == 1 ? QStringLiteral("layer") : QStringLiteral("layers")));
  if (skippedSets > 0)
    skipped.append(QStringLiteral("%1 %2").arg(
        QString::number(skippedSets), skippedSets == 1 ? QStringLiteral("selection set") : QStringLiteral("selection sets")));
  // Reason is set only when something was left out, and the result is still true, so a caller has
  // to look at both. Two layers and one set without names give "2 layers and 1 selection set".
  if (!skipped.isEmpty())
    reason = QStringLiteral("The arrangement of this project leaves out %1 without a name; the other layers and sets were read.")
                 .arg(skipped.join(QStringLiteral(" and ")));
  return true;
}

QStringList Arrangement::Said() const {
  QStringList lines;
  for (const Layer& layer : layers) {
    // The last place brings its own tab, so only the current layer's line has the extra field. All
    // places are filled in one pass, so a name containing %2 stays as it is.
    lines.append(QStringLiteral("layer\t%1\t%2\t%3\t%4\t%5%6")
                     .arg(layer.name, layer.visible ? QStringLiteral("shown") : QStringLiteral("hidden"),
                          layer.locked ? QStringLiteral("locked") : QStringLiteral("open"), ColourText(layer.colour),
                          layer.parts.join(QLatin1Char(',')),
                          layer.name == current ? QStringLiteral("\tcurrent") : QString()));
  }
  for (const SelectionSet& set : sets)
    lines.append(QStringLiteral("set\t%1\t%2").arg(set.name, set.members.join(QLatin1Char(','))));
  return lines;
}
