/*
 * Keeps a fixed list of navigation presets and remembers which one is in use. Build fills the list
 * once, with labels and order taken from two tables, and Presets hands out that one list from then
 * on. Use changes the current id, stores it in an ini file and emits Changed; the constructor
 * reads the stored id back. A Chord is matched against held input by Holds, compared with other
 * chords by Weight and put into words by Say, which Describe uses to write a preset out as text.
 */
#include "common/KeptFile.h"
#include "common/Navigation.h"

#include <QKeySequence>
#include <QSettings>

#include <algorithm>
#include <bit>

namespace {

// The modifiers that count when chords are compared. Others Qt may report, such as the keypad one,
// are masked out and cannot spoil a match.
constexpr Qt::KeyboardModifiers kFour =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

struct LabelRow {
  const char* id;
  const char* label;
};

// Rows are found by id, so their order has no effect here; kOrder decides the order of the
// presets.
const LabelRow kLabels[] = {
    {"kesk", "Kesk"},
    {"solidworks", "Industry compatible"},
    {"inventor", "F4 Orbit, Middle Pan"},
    {"fusion", "Shift Orbit, Middle Pan"},
    {"freecad", "Middle and Left Orbit"},
    {"blender", "Middle Orbit, Shift Pan"},
    {"siemensnx", "Middle Orbit, Middle-Right Pan"},
    {"mayagesture", "Alt Orbit, Alt Pan"},
    {"unity", "Alt Orbit, Middle Pan"},
    {"unreal", "Alt Orbit, Right-Drag Fly"},
};

// The place in this array is the sort key of a preset. An id missing here would get -1 from
// OrderOf and come before all the others.
const char* const kOrder[] = {"kesk",    "solidworks", "inventor",    "fusion", "freecad",
                              "blender", "siemensnx",  "mayagesture", "unity",  "unreal"};

// Opened at the first call and then shared by every Navigation object, so that they read and write
// through one QSettings.
QSettings& Store() {
  static QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"),
                         QStringLiteral("DazoVived"));
  return store;
}

const QString kKey = QStringLiteral("navigation/preset");

// Names the buttons in a fixed order, left, middle, right. Other buttons add no word, and no
// buttons give an empty text.
QString ButtonWords(Qt::MouseButtons buttons, const QString& separator) {
  QStringList words;
  if (buttons & Qt::LeftButton) words << QStringLiteral("left");
  if (buttons & Qt::MiddleButton) words << QStringLiteral("middle");
  if (buttons & Qt::RightButton) words << QStringLiteral("right");
  return words.join(separator);
}

// A chord that needs all the given buttons, with no either-or buttons and no ignored modifiers.
Chord Drag(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}, int key = 0) {
  return Chord{buttons, {}, modifiers, {}, key};
}

int OrderOf(const QString& id) {
  for (int i = 0; i < int(std::size(kOrder)); ++i)
    if (id == QLatin1String(kOrder[i])) return i;
  return -1;
}

QString LabelOf(const QString& id) {
  for (const LabelRow& row : kLabels)
    if (id == QLatin1String(row.id)) return QString::fromLatin1(row.label);
  return id;
}

QList<NavPreset> Build() {
  QList<NavPreset> presets;
  // The reference points into the list, and the next append may move the elements. Finish one
  // preset before adding the next, as the blocks below do.
  auto add = [&presets](const char* id) -> NavPreset& {
    presets.append(NavPreset{});
    presets.last().id = QString::fromLatin1(id);
    return presets.last();
  };

  {
    // What a block leaves out keeps the defaults of NavPreset: two fingers orbit, Shift with two
    // fingers pans, the wheel zooms and F frames.
    NavPreset& p = add("kesk");
    p.orbit = Drag(Qt::LeftButton);
    p.pan = Drag(Qt::MiddleButton);
    p.zoomAtCursor = true;
    p.note = QStringLiteral("Kesk's own");
  }
  {
    NavPreset& p = add("unreal");
    p.orbit = Drag(Qt::LeftButton, Qt::AltModifier);
    // Alt is ignored, so a middle drag pans with or without it. With Drag, Holds would refuse the
    // chord while Alt is down.
    p.pan = Chord{Qt::MiddleButton, {}, {}, Qt::AltModifier, 0};
    p.dragZoom = Drag(Qt::RightButton, Qt::AltModifier);
    p.twoFingers = Gesture::Orbit;
    p.shiftTwoFingers = Gesture::Orbit;
    p.leftHeldTwoFingers = Gesture::Pan;
    p.pinchTowardPointer = false;
    p.note = QStringLiteral("as in Unreal Engine 5.8");
    p.source = QStringLiteral("read");
  }
  {
    NavPreset& p = add("freecad");
    // Middle plus either left or right. Middle and left held together also satisfy the pan chord
    // below, but this one weighs 2 against 1, so Weight can tell them apart.
    p.orbit = Chord{Qt::MiddleButton, Qt::LeftButton | Qt::RightButton, {}, {}, 0};
    p.pan = Drag(Qt::MiddleButton);
    p.twoFingers = Gesture::Pan;
    p.shiftTwoFingers = Gesture::Orbit;
    p.zoomAtCursor = true;
    p.frameKeys = QStringLiteral("V, S");
    p.note = QStringLiteral("as in FreeCAD 1.1");
    p.source = QStringLiteral("read");
    // The text must equal the name Describe gives the line, or the line shows the preset's source
    // instead of "convention".
    p.conventional = {QStringLiteral("Shift+two fingers")};
  }
  {
    NavPreset& p = add("mayagesture");
    p.orbit = Drag(Qt::LeftButton, Qt::AltModifier);
    p.pan = Drag(Qt::MiddleButton, Qt::AltModifier);
    p.dragZoom = Drag(Qt::RightButton, Qt::AltModifier);
    p.twoFingers = Gesture::Pan;
    p.shiftTwoFingers = Gesture::Orbit;
    p.zoomAtCursor = true;
    p.frameKeys = QStringLiteral("V, S");
    p.note = QStringLiteral("as in FreeCAD's Maya style");
    p.source = QStringLiteral("read");
  }
  {
    NavPreset& p = add("unity");
    p.orbit = Drag(Qt::LeftButton, Qt::AltModifier);
    p.pan = Drag(Qt::MiddleButton);
    p.dragZoom = Drag(Qt::RightButton, Qt::AltModifier);
    p.twoFingers = Gesture::Zoom;
    p.shiftTwoFingers = Gesture::Zoom;
    p.note = QStringLiteral("as in the Unity 6.5 manual");
    p.source = QStringLiteral("read");
    p.conventional = {QStringLiteral("pinch")};
  }
  {
    NavPreset& p = add("blender");
    p.orbit = Drag(Qt::MiddleButton);
    p.pan = Drag(Qt::MiddleButton, Qt::ShiftModifier);
    p.zoomAtCursor = true;
    p.note = QStringLiteral("as in FreeCAD's Blender style");
  }
  {
    NavPreset& p = add("siemensnx");
    p.orbit = Drag(Qt::MiddleButton);
    // Both buttons are needed. With both held the orbit chord holds as well, at weight 1 against 2
    // here.
    p.pan = Drag(Qt::MiddleButton | Qt::RightButton);
    p.zoomAtCursor = true;
    p.note = QStringLiteral("as in FreeCAD's NX style");
  }
  {
    NavPreset& p = add("solidworks");
    p.orbit = Drag(Qt::MiddleButton);
    p.pan = Drag(Qt::MiddleButton, Qt::ControlModifier);
    p.dragZoom = Drag(Qt::MiddleButton, Qt::ShiftModifier);
    p.zoomAtCursor = true;
    p.note = QStringLiteral("as in FreeCAD's SolidWorks style");
  }
  {
    NavPreset& p = add("inventor");
    // The key is part of the chord: a left drag without F4 held does not orbit in this preset.
    p.orbit = Drag(Qt::LeftButton, {}, Qt::Key_F4);
    p.orbitAlt = Drag(Qt::MiddleButton, Qt::ShiftModifier);
    p.pan = Drag(Qt::MiddleButton);
    p.panAlt = Drag(Qt::LeftButton, {}, Qt::Key_F2);
    p.dragZoom = Drag(Qt::LeftButton, {}, Qt::Key_F3);
    p.zoomAtCursor = true;
    p.note = QStringLiteral("F-key navigation, as in Inventor");
  }
  {
    NavPreset& p = add("fusion");
    p.orbit = Drag(Qt::MiddleButton, Qt::ShiftModifier);
    p.pan = Drag(Qt::MiddleButton);
    p.zoomAtCursor = true;
    p.note = QStringLiteral("Shift and middle orbit, as in Fusion");
  }

  for (NavPreset& p : presets) p.label = LabelOf(p.id);
  // The blocks above stand in another order than the one shown; here kOrder takes effect, putting
  // "kesk" first, which Now relies on for its fallback.
  std::stable_sort(presets.begin(), presets.end(),
                   [](const NavPreset& a, const NavPreset& b) { return OrderOf(a.id) < OrderOf(b.id); });
  return presets;
}

QString Line(const QString& name, const Chord& first, const Chord& second) {
  QString said = first.Say();
  // An alternative without buttons is unset and is left out, where Say would have written
  // "nothing".
  if (second.buttons || second.anyOf) said += QStringLiteral(", ") + second.Say();
  return QStringLiteral("%1  %2").arg(name, said);
}

}  // namespace

QString Say(Gesture gesture) {
  switch (gesture) {
    case Gesture::Orbit:
      return QStringLiteral("orbit");
    case Gesture::Pan:
      return QStringLiteral("pan");
    case Gesture::Zoom:
      return QStringLiteral("zoom");
    case Gesture::Nothing:
      break;
  }
  return QStringLiteral("nothing");
}

bool Chord::Holds(Qt::MouseButtons held, Qt::KeyboardModifiers mods, int heldKey) const {
  // An unset chord has no buttons and must hold for no input; without this test it would match
  // whenever no modifier is down.
  if (!buttons && !anyOf) return false;
  // A key of 0 asks for none, and then whatever key is held makes no difference.
  if (key != 0 && key != heldKey) return false;
  // All of these buttons must be down, but further ones may be too, so several chords of a preset
  // can hold at once.
  if ((held & buttons) != buttons) return false;
  if (anyOf && !(held & anyOf)) return false;
  // Modifiers must match exactly, apart from the ignored ones: a plain middle drag fails while
  // Shift is down, which keeps it apart from Shift and middle.
  const Qt::KeyboardModifiers counted = kFour & ~ignored;
  return (mods & counted) == (modifiers & counted);
}

// Counts how much a chord asks for, so that the more particular of two holding chords can be
// found. Alt and left give 2; middle with left or right gives 2, as anyOf adds one however many
// buttons it lists.
int Chord::Weight() const {
  int weight = std::popcount(unsigned(buttons.toInt()));
  if (anyOf) ++weight;
  weight += std::popcount(unsigned((modifiers & kFour & ~ignored).toInt()));
  if (key != 0) ++weight;
  return weight;
}

// Modifiers come first, then the key, then the buttons: "Shift+middle", "F4+left", or
// "middle+(left or right)" when anyOf is set.
QString Chord::Say() const {
  if (!buttons && !anyOf) return QStringLiteral("nothing");
  QStringList words;
  const Qt::KeyboardModifiers named = modifiers & ~ignored;
  if (named & Qt::ShiftModifier) words << QStringLiteral("Shift");
  if (named & Qt::ControlModifier) words << QStringLiteral("Ctrl");
  if (named & Qt::AltModifier) words << QStringLiteral("Alt");
  if (named & Qt::MetaModifier) words << QStringLiteral("Meta");
  // The portable form does not change with the language of the desktop.
  if (key != 0) words << QKeySequence(key).toString(QKeySequence::PortableText);
  QString held = ButtonWords(buttons, QStringLiteral("+"));
  if (anyOf) {
    const QString any = ButtonWords(anyOf, QStringLiteral(" or "));
    held = held.isEmpty() ? any : held + QStringLiteral("+(") + any + QLatin1Char(')');
  }
  if (!held.isEmpty()) words << held;
  return words.join(QLatin1Char('+'));
}

QString Describe(const NavPreset& preset, const QString& prefix) {
  QStringList lines;
  lines << Line(QStringLiteral("orbit"), preset.orbit, preset.orbitAlt);
  lines << Line(QStringLiteral("pan"), preset.pan, preset.panAlt);
  lines << Line(QStringLiteral("drag zoom"), preset.dragZoom, preset.dragZoomAlt);
  lines << QStringLiteral("wheel  %1")
               .arg(preset.wheelZooms ? QStringLiteral("zoom") : QStringLiteral("nothing"));
  // Without wheel zoom the line would say nothing, so it is left out.
  if (preset.wheelZooms)
    lines << QStringLiteral("zoom at cursor  %1")
                 .arg(preset.zoomAtCursor ? QStringLiteral("on") : QStringLiteral("off"));
  auto pad = [&preset](const QString& name, const QString& value) {
    // A name listed in conventional overrides the source of the whole preset for that line.
    const QString from = preset.conventional.contains(name) ? QStringLiteral("convention") : preset.source;
    return QStringLiteral("%1  %2  %3").arg(name, value, from);
  };
  lines << pad(QStringLiteral("pinch"), preset.pinchTowardPointer ? QStringLiteral("toward pointer")
                                                                  : QStringLiteral("toward middle"));
  lines << pad(QStringLiteral("two fingers"), Say(preset.twoFingers));
  lines << pad(QStringLiteral("Shift+two fingers"), Say(preset.shiftTwoFingers));
  if (preset.leftHeldTwoFingers != Gesture::Nothing)
    lines << pad(QStringLiteral("left held+two fingers"), Say(preset.leftHeldTwoFingers));
  lines << pad(QStringLiteral("rotate"), QStringLiteral("ignored"));
  lines << QStringLiteral("frame  %1").arg(preset.frameKeys);
  // Done before joining, so that every line gets the prefix and not just the first.
  for (QString& line : lines) line.prepend(prefix);
  return lines.join(QLatin1Char('\n'));
}

// A stored id is taken only if a preset has it; otherwise "kesk" stays current and the store is
// left as it is.
Navigation::Navigation(QObject* parent) : QObject(parent), current(QStringLiteral("kesk")) {
  const QString stored = Store().value(kKey, QStringLiteral("kesk")).toString();
  for (const NavPreset& p : Presets())
    if (p.id == stored) current = stored;
}

Navigation* Navigation::The() {
  static Navigation one;
  return &one;
}

const QList<NavPreset>& Navigation::Presets() {
  static const QList<NavPreset> presets = Build();
  return presets;
}

QString Navigation::NameOf(const QString& id) {
  for (const NavPreset& p : Presets())
    if (p.id == id) return p.label;
  return id;
}

// The reference stays good for the rest of the run, as the list is built once and never changed.
// The first preset serves as fallback should no id match.
const NavPreset& Navigation::Now() const {
  const QList<NavPreset>& presets = Presets();
  for (const NavPreset& p : presets)
    if (p.id == current) return p;
  return presets.first();
}

// Returns false, with the known ids in reason, when no preset has the id. On success reason is
// left untouched.
bool Navigation::Use(const QString& id, QString& reason) {
  QStringList ids;
  for (const NavPreset& p : Presets()) {
    if (p.id != id) {
      ids << p.id;
      continue;
    }
    // Choosing the preset already in use writes nothing and emits nothing.
    if (current == id) return true;
    current = id;
    // The new id is already current and goes to the store before the signal, so a slot that calls
    // Now gets the new preset.
    Store().setValue(kKey, id);
    KeptFile::SyncSettings(Store());
    emit Changed();
    return true;
  }
  // Reached only when no preset matched, so ids holds the full list by now.
  reason =
      QStringLiteral("there is no navigation preset called %1; this window has %2").arg(id, ids.join(", "));
  return false;
}
