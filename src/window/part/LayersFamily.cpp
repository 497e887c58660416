// The window's commands on its layers and selection sets: each change is taken as
// JSON before and after, recorded as one act of the undo history, kept in the
// project's "arrangement" member, applied to the viewport's parts and said. Beside
// them: selecting what a set or a layer names, the toolbar's two choice menus and the
// arrangement taken from a project that was opened.

#include "window/part/LayersFamily.h"

#include "window/chrome/ToolbarFamily.h"
#include "window/part/LayersContext.h"

#include "common/Explain.h"
#include "common/ModelHand.h"
#include "project/History.h"
#include "projectfiles/Project.h"
#include "viewport/ViewportWidget.h"
#include "projectfiles/Arrangement.h"
#include "window/PartOnSession.h"

#include <QAction>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>

namespace {

// A menu entry's text shows names from the project file as they are: a "&" in them
// is no shortcut mark.
QString LayersMenuText(const QString& name) {
  // Qt draws a doubled "&&" as one "&", so a layer named "Top&Bottom" goes in as "Top&&Bottom" and
  // reads as it was named.
  QString text = name;
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// On and off as a person, a macro or the model's hand may write them; nothing else
// is taken, so a typing slip never hides or unlocks a layer unasked.
bool LayersSwitchOf(const QString& value, bool& on) {
  // Case and outer spaces do not count, so " ON " is taken as on. The output is written just when
  // the answer is true; on false it keeps the caller's value.
  const QString word = value.trimmed().toLower();
  if (word == QLatin1String("on") || word == QLatin1String("true") || word == QLatin1String("1") ||
      word == QLatin1String("yes")) {
    on = true;
    return true;
  }
  if (word == QLatin1String("off") || word == QLatin1String("false") || word == QLatin1String("0") ||
      word == QLatin1String("no")) {
    on = false;
    return true;
  }
  return false;
}

QString LayersColourText(const QColor& colour) {
  return colour.name(QColor::HexRgb).toLower();
}

}  // namespace

// Keeps a reference, not a copy, so the context has to outlive this object and the undo steps that
// call back into it.
LayersFamily::LayersFamily(LayersContext& window) : window(window) {}

// The text passed in typed is the suggestion shown in the prompt. After a cancel typed no longer
// holds that suggestion, so a caller must stop on false and not read it.
bool LayersFamily::AskName(const QString& title, QWidget* parent, QString& typed) {
  if (const auto ask = window.TextAsk()) return ask(title, QStringLiteral("Name"), typed);
  bool ok = false;
  typed = QInputDialog::getText(parent, title, QStringLiteral("Name"), QLineEdit::Normal, typed, &ok);
  return ok;
}

// Makes a set from what the toolbar reports as selected now. The name goes to the arrangement as
// typed, while the choice, the undo title and the message use the trimmed form.
bool LayersFamily::CreateSelectionSet(const QString& name, QString& reason) {
  Arrangement& arrangement = window.TheArrangement();
  // The snapshot has to be taken before AddSet, since it is what undo puts back. A refusal returns
  // before ArrangementChanged, so no act is recorded and nothing is said.
  const QJsonObject before = arrangement.ToJson();
  const QStringList members = window.toolbar().SelectionMembers();
  if (!arrangement.AddSet(name, members, reason)) return false;
  const QString trimmed = name.trimmed();
  // Set before ArrangementChanged, which ends by refreshing the toolbar; set later, that refresh
  // would still see the former choice.
  window.toolbar().chosenSet = trimmed;
  ArrangementChanged(
      QStringLiteral("Create Selection Set %1").arg(trimmed),
      QStringLiteral("selection set %1 holds %2").arg(trimmed, members.join(QStringLiteral(", "))), before);
  return true;
}

bool LayersFamily::RemoveSelectionSet(const QString& name, QString& reason) {
  Arrangement& arrangement = window.TheArrangement();
  // An empty name means that no set is chosen, which gets its own advice in place of the
  // arrangement's refusal.
  if (name.isEmpty()) {
    reason = QStringLiteral("No selection set chosen. Choose one under Selection Sets.");
    return false;
  }
  const QJsonObject before = arrangement.ToJson();
  if (!arrangement.RemoveSet(name, reason)) return false;
  // Cleared ahead of the toolbar refresh in ArrangementChanged, so the toolbar is not left naming
  // a set that is gone.
  window.toolbar().chosenSet.clear();
  ArrangementChanged(QStringLiteral("Remove Selection Set %1").arg(name),
                     QStringLiteral("Selection set %1 removed").arg(name), before);
  return true;
}

// Adds a layer and makes it current as one act: the snapshot precedes both changes, so a single
// undo takes the layer away and brings back the former current layer.
bool LayersFamily::NewLayer(const QString& name, const QColor& colour, QString& reason) {
  Arrangement& arrangement = window.TheArrangement();
  const QJsonObject before = arrangement.ToJson();
  if (!arrangement.AddLayer(name, colour, reason)) return false;
  const QString trimmed = name.trimmed();
  QString unused;
  arrangement.SetCurrent(trimmed, unused);
  // Looked up again so that the message gives the colour the arrangement really holds; the default
  // colour stands in if the lookup finds nothing.
  const Layer* made = arrangement.FindLayer(trimmed);
  ArrangementChanged(QStringLiteral("New Layer %1").arg(trimmed),
                     QStringLiteral("Layer %1 created, %2, current")
                         .arg(trimmed, LayersColourText(made ? made->colour : Arrangement::DefaultColour())),
                     before);
  return true;
}

// One entry for every layer property, used by the menu and the Layer Manager alike. Each branch
// makes its change and words the message, and the shared end records it. Each refusal returns
// early with a reason, so a refused change never reaches the undo history.
bool LayersFamily::ChangeLayer(const QString& layer, const QString& what, const QString& value,
                               QString& reason) {
  Arrangement& arrangement = window.TheArrangement();
  const QJsonObject before = arrangement.ToJson();
  QString said;
  if (what == QLatin1String("shown") || what == QLatin1String("locked")) {
    bool on = false;
    // The word is checked before the arrangement is touched. For "shown" with "off" the layer is
    // hidden; for "shown" with "offf" the call is refused and the layer stays as it was.
    if (!LayersSwitchOf(value, on)) {
      reason =
          QStringLiteral("\"%1\" is neither on nor off; write on, true, 1 or yes, or off, false, 0 or no")
              .arg(value);
      return false;
    }
    if (what == QLatin1String("shown")) {
      if (!arrangement.SetVisible(layer, on, reason)) return false;
      said =
          QStringLiteral("Layer %1 %2").arg(layer, on ? QStringLiteral("shown") : QStringLiteral("hidden"));
    } else {
      if (!arrangement.SetLocked(layer, on, reason)) return false;
      said = QStringLiteral("Layer %1 %2")
                 .arg(layer, on ? QStringLiteral("locked") : QStringLiteral("unlocked"));
    }
  } else if (what == QLatin1String("colour")) {
    // Both the parsed colour and the raw text are handed over. Text that Qt cannot read as a
    // colour gives an invalid QColor, and SetColour decides whether to accept it.
    if (!arrangement.SetColour(layer, QColor::fromString(value), value, reason)) return false;
    said = QStringLiteral("Layer %1 colour %2").arg(layer, value);
  } else if (what == QLatin1String("name")) {
    if (!arrangement.RenameLayer(layer, value, reason)) return false;
    said = QStringLiteral("Layer %1 renamed %2").arg(layer, value.trimmed());
  } else if (what == QLatin1String("current")) {
    if (!arrangement.SetCurrent(layer, reason)) return false;
    said = QStringLiteral("Layer %1 current").arg(layer);
  } else if (what == QLatin1String("remove")) {
    if (!arrangement.RemoveLayer(layer, reason)) return false;
    said = QStringLiteral("Layer %1 deleted. Its parts moved to layer 0.").arg(layer);
  } else {
    reason = QStringLiteral("%1 is not a layer property.").arg(what);
    return false;
  }
  ArrangementChanged(QStringLiteral("Layer %1").arg(layer), said, before);
  return true;
}

// Puts the parts selected in the viewport on a layer. Without a viewport the list is empty, and it
// is left to Assign to accept or refuse an empty list.
bool LayersFamily::AssignSelectionToLayer(const QString& layer, QString& reason) {
  Arrangement& arrangement = window.TheArrangement();
  ViewportWidget* const viewport = window.Viewport();
  QStringList parts;
  if (viewport)
    for (int index : viewport->SelectedParts()) parts << viewport->PartNameAt(index);
  const QJsonObject before = arrangement.ToJson();
  if (!arrangement.Assign(parts, layer, reason)) return false;
  ArrangementChanged(QStringLiteral("Add to Layer %1").arg(layer),
                     QStringLiteral("%1 on layer %2").arg(parts.join(QStringLiteral(", ")), layer), before);
  return true;
}

// The shared end of each command here that changes the arrangement. The caller takes the earlier
// snapshot before its change and calls this after it succeeded; the later snapshot is taken here,
// so the arrangement must already be in its final state.
void LayersFamily::ArrangementChanged(const QString& title, const QString& said, const QJsonObject& before) {
  Arrangement& arrangement = window.TheArrangement();
  History* const history = window.TheHistory();
  const QJsonObject after = arrangement.ToJson();
  // An arrangement that counts as empty is kept in the project as an empty object, not as its
  // written-out default. RestoreArrangement follows the same rule, so undo leaves the project
  // member in the same form.
  window.WorkingSet().arrangement = arrangement.IsEmpty() ? QJsonObject() : after;
  ApplyArrangement();
  if (history) {
    // Both steps hold whole snapshots by value, so undo needs no knowledge of which property
    // changed: hiding a layer and deleting one are put back the same way. Without a history the
    // change still stands, but cannot be undone.
    history->Did(
        title, said,
        [this, before] {
          RestoreArrangement(before);
          return true;
        },
        [this, after] {
          RestoreArrangement(after);
          return true;
        });
  }
  window.MarkChanged();
  window.SayEngine(said, false);
  window.toolbar().NoteMainToolbar();
}

// Runs inside undo and redo, so it must not go through ArrangementChanged: that would record a new
// act while the history is stepping through its own.
void LayersFamily::RestoreArrangement(const QJsonObject& captured) {
  Arrangement& arrangement = window.TheArrangement();
  QString unused;
  arrangement.FromJson(captured, unused);
  window.WorkingSet().arrangement = arrangement.IsEmpty() ? QJsonObject() : captured;
  // Undoing the creation of a set removes the set that was just chosen. The choice is dropped
  // then, but kept when the restored arrangement still has a set of that name.
  if (!window.toolbar().chosenSet.isEmpty() && !arrangement.FindSet(window.toolbar().chosenSet)) window.toolbar().chosenSet.clear();
  ApplyArrangement();
  window.MarkChanged();
  window.toolbar().NoteMainToolbar();
}

// Loads the arrangement from the project member, the reverse direction of ArrangementChanged. It
// neither records an act nor marks the project changed, because opening a project is not an edit.
void LayersFamily::TookArrangementFromProject() {
  Arrangement& arrangement = window.TheArrangement();
  QString warning;
  arrangement.FromJson(window.WorkingSet().arrangement, warning);
  if (!warning.isEmpty()) window.SayEngine(warning, true);
  // The choice belonged to the arrangement held before, and a set of the same name in this project
  // would be a different one.
  window.toolbar().chosenSet.clear();
  ApplyArrangement();
  window.toolbar().NoteMainToolbar();
}

// Pushes hidden, locked and colour state from the layers to the viewport's parts. It changes
// nothing in the arrangement, so it can be repeated freely.
void LayersFamily::ApplyArrangement() {
  Arrangement& arrangement = window.TheArrangement();
  ViewportWidget* const viewport = window.Viewport();
  // States are set by index below, so names and indexes must come from this one list. With no
  // viewport the list is empty and the loop never reaches the null pointer.
  arrangedParts = viewport ? viewport->PartNames() : QStringList();
  // Each part's layer, found once: the first layer that lists the part, as LayerOf
  // finds it, else layer "0".
  QHash<QString, const Layer*> layerOfPart;
  // The first layer to list a part wins: if "Frame" and then "Covers" both list part A, A takes
  // its state from "Frame". The map holds pointers into the layers, so they must not change before
  // this method ends.
  for (const Layer& layer : std::as_const(arrangement.layers))
    for (const QString& part : layer.parts)
      if (!layerOfPart.contains(part)) layerOfPart.insert(part, &layer);
  const Layer* zero = arrangement.FindLayer(QStringLiteral("0"));
  for (int index = 0; index < arrangedParts.size(); ++index) {
    const Layer* layer = layerOfPart.value(arrangedParts.at(index), zero);
    if (!layer) continue;
    // The channels are fractions from 0 to 1, so pure red becomes {1, 0, 0}.
    const Vec3 colour{float(layer->colour.redF()), float(layer->colour.greenF()),
                      float(layer->colour.blueF())};
    // The viewport takes "hidden" where the layer stores "visible", hence the negation. The flag
    // before the colour is false for layer "0" and true for the others.
    viewport->SetPartLayerState(index, !layer->visible, layer->locked, layer->name != QLatin1String("0"),
                                colour);
  }
}

// Makes a set the chosen one and selects its members. The set stays chosen even when SelectMembers
// then refuses because none of them is on screen.
bool LayersFamily::ChooseSelectionSet(const QString& name, QString& reason) {
  Arrangement& arrangement = window.TheArrangement();
  const SelectionSet* set = arrangement.FindSet(name);
  if (!set) {
    reason = QStringLiteral("Selection set %1 not found.").arg(name);
    return false;
  }
  window.toolbar().chosenSet = name;
  // Copied because selecting emits signals and refreshes the toolbar; the pointer into the
  // arrangement should not be relied on through that.
  const QStringList members = set->members;
  return SelectMembers(members, reason);
}

// Asks LayerOf for each part in the viewport instead of reading the layer's own list. Choosing
// layer "0" therefore also finds parts that no layer lists, and listed parts that the viewport
// lacks are left out.
bool LayersFamily::SelectLayerParts(const QString& layer, QString& reason) {
  Arrangement& arrangement = window.TheArrangement();
  ViewportWidget* const viewport = window.Viewport();
  QStringList members;
  if (viewport) {
    const QStringList names = viewport->PartNames();
    for (const QString& name : names)
      if (arrangement.LayerOf(name) == layer) members << QStringLiteral("part:%1").arg(name);
  }
  if (members.isEmpty()) {
    reason = QStringLiteral("Layer %1 has no visible parts.").arg(layer);
    return false;
  }
  return SelectMembers(members, reason);
}

// Sorts the members by kind, then selects what was found. Partial success counts as success: with
// one of three members found, the answer is true and the other two are named on the info line.
// Parts add up, but there is one face and one node, so the last one found of each wins.
bool LayersFamily::SelectMembers(const QStringList& members, QString& reason) {
  ViewportWidget* const viewport = window.Viewport();
  QList<int> parts;
  int face = 0;
  bool faceFound = false;
  QString node;
  QStringList notOnScreen;
  for (const QString& member : members) {
    // Split at the first colon alone, so a part name may hold colons: "part:a:b" is the part
    // "a:b". Text without a colon is taken whole as the kind.
    const qsizetype colon = member.indexOf(QLatin1Char(':'));
    const QString kind = colon < 0 ? member : member.left(colon);
    const QString rest = colon < 0 ? QString() : member.mid(colon + 1);
    if (kind == QLatin1String("part")) {
      const int index = viewport ? viewport->IndexOfPart(rest) : -1;
      // A part on a locked layer is refused even though the viewport has it, and the list says
      // why.
      if (index >= 0 && !viewport->PartLocked(index))
        parts << index;
      else
        notOnScreen << (index >= 0 ? QStringLiteral("%1 (its layer is locked)").arg(rest) : rest);
    } else if (kind == QLatin1String("face")) {
      bool whole = false;
      int number = rest.toInt(&whole, 10);
      if (!whole) number = 0;
      if (FaceByIndex(window.PartInHand().subshapes, number)) {
        face = number;
        faceFound = true;
      } else {
        notOnScreen << QStringLiteral("face %1").arg(rest);
      }
    } else if (kind == QLatin1String("node")) {
      if (!window.PartInHand().spec.isEmpty() && !NodeAt(window.PartInHand().spec, rest).isEmpty())
        node = rest;
      else
        notOnScreen << rest;
    } else {
      notOnScreen << member;
    }
  }
  if (parts.isEmpty() && !faceFound && node.isEmpty()) {
    reason = QStringLiteral("none of it is on screen: %1").arg(notOnScreen.join(QStringLiteral(", ")));
    return false;
  }
  if (!parts.isEmpty()) {
    // The first part goes in as the main selection and the rest as additions: indexes 4, 7, 9
    // become 4 and then [7, 9]. Entries exist just when a viewport answered, so the pointer is not
    // null here.
    viewport->SelectPart(parts.first());
    viewport->SetAlsoSelected(parts.mid(1));
  }
  if (faceFound && face > 0 && viewport) {
    viewport->LightFace(face);
    int triangle = 0;
    for (const PartFaceRun& run : std::as_const(window.PartInHand().faceRuns))
      if (run.face == face) triangle = run.first;
    // The viewport's own signal is raised from here so that whatever listens for a picked face
    // learns of this one too. It carries the first triangle of the face's run, or 0 when no run
    // names the face.
    emit viewport->FacePicked(face, triangle);
  }
  if (!node.isEmpty()) window.ShowNodeAt(node);
  const QString selected = members.join(QStringLiteral("  "));
  window.ShowOnInfoLine(notOnScreen.isEmpty() ? QStringLiteral("Selected  %1").arg(selected)
                                              : QStringLiteral("Selected  %1  not on screen  %2")
                                                    .arg(selected, notOnScreen.join(QStringLiteral(", "))));
  window.toolbar().NoteMainToolbar();
  return true;
}

// Needed before a rebuild, since entries left in place would appear twice.
void LayersFamily::EmptyChoiceMenu(QMenu* menu) {
  if (!menu) return;
  QHash<QString, QPointer<QAction>>& table = window.toolbar().toolbarActions;
  // A copy of the list, since removing actions changes the menu's own.
  const QList<QAction*> entries = menu->actions();
  for (QAction* entry : entries) {
    for (auto it = table.begin(); it != table.end();) {
      // The table entry goes before the action does, so a command name cannot lead to a discarded
      // menu entry.
      if (it.value() == entry)
        it = table.erase(it);
      else
        ++it;
    }
    menu->removeAction(entry);
    // Deletion waits for the event loop, because a rebuild may be reached from the handler of the
    // very entry being removed.
    entry->deleteLater();
  }
}

// Fills the menu anew from the arrangement's sets and ticks the chosen one. It does nothing when
// the toolbar has no such action or the action has no menu.
void LayersFamily::RebuildSetsMenu() {
  Arrangement& arrangement = window.TheArrangement();
  QAction* choose = window.toolbar().ActionFor(QStringLiteral("sets.choose"));
  QMenu* menu = choose ? choose->menu() : nullptr;
  if (!menu) return;
  EmptyChoiceMenu(menu);
  for (const SelectionSet& set : std::as_const(arrangement.sets)) {
    // The handler runs long after this loop, so it captures its own copy of the name and looks the
    // set up again when clicked.
    const QString name = set.name;
    QAction* entry = window.toolbar().MakeChoice(menu, QStringLiteral("sets.choose.%1").arg(ModelHand::Slug(name)),
                                       LayersMenuText(name), [this, name] {
                                         QString why;
                                         if (!ChooseSelectionSet(name, why))
                                           window.SayRefused(QStringLiteral("Choosing %1").arg(name), why);
                                         window.toolbar().NoteMainToolbar();
                                       });
    entry->setChecked(name == window.toolbar().chosenSet);
    entry->setToolTip(PlainTip(set.members.join(QStringLiteral(", "))));
  }
  if (arrangement.sets.isEmpty()) {
    // A disabled entry keeps the menu from opening blank. It is removed with the others at the
    // next rebuild, as EmptyChoiceMenu goes by the menu's actions.
    QAction* none = menu->addAction(QStringLiteral("No Sets"));
    none->setEnabled(false);
    const QString tip = QStringLiteral("No selection sets. Use Create Selection Set.");
    none->setStatusTip(tip);
    none->setToolTip(tip);
  }
}

// Works like RebuildSetsMenu, but a choice here goes through ChangeLayer and so becomes an
// undoable act, while choosing a set is not recorded.
void LayersFamily::RebuildLayersMenu() {
  Arrangement& arrangement = window.TheArrangement();
  QAction* current = window.toolbar().ActionFor(QStringLiteral("layers.current"));
  QMenu* menu = current ? current->menu() : nullptr;
  if (!menu) return;
  EmptyChoiceMenu(menu);
  for (const Layer& layer : std::as_const(arrangement.layers)) {
    const QString name = layer.name;
    QAction* entry =
        window.toolbar().MakeChoice(menu, QStringLiteral("layers.current.%1").arg(ModelHand::Slug(name)),
                          LayersMenuText(name), [this, name] {
                            QString why;
                            if (!ChangeLayer(name, QStringLiteral("current"), QString(), why))
                              window.SayRefused(QStringLiteral("Choosing the current layer"), why);
                          });
    entry->setChecked(name == arrangement.current);
    // Reads for example "3 parts, hidden, locked"; the last piece is left out for an unlocked
    // layer.
    entry->setToolTip(QStringLiteral("%1 parts, %2%3")
                          .arg(QString::number(layer.parts.size()),
                               layer.visible ? QStringLiteral("shown") : QStringLiteral("hidden"),
                               layer.locked ? QStringLiteral(", locked") : QString()));
  }
}

void LayersFamily::AskCreateSelectionSet() {
  Arrangement& arrangement = window.TheArrangement();
  // With two sets present the prompt suggests "Set 3".
  QString typed = QStringLiteral("Set %1").arg(arrangement.sets.size() + 1);
  if (!AskName(QStringLiteral("Create Selection Set"), &window.Host(), typed)) return;
  QString why;
  if (!CreateSelectionSet(typed, why)) window.SayRefused(QStringLiteral("Creating a selection set"), why);
  window.toolbar().NoteMainToolbar();
}
