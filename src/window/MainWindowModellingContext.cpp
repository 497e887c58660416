// The modelling entries of the viewport's context list, the list of a place, its
// grouping into the top level and named submenus, the menu built from it, and the two
// text operations that read and choose the same entries without a menu.

#include "window/MainWindow.h"

#include "assist/ModelHand.h"
#include "commands/ToolRow.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// Makes the viewport's context list and turns it into a menu or into text. ContextEntriesFor
// gathers a flat list, ModelContextEntries adds the modelling part, and GroupViewportEntries then
// picks entries by label into the top level and submenus. BuildContextMenu, ChooseContextRow and
// ContextMenuSaid all start from that grouped list, so they agree on what is offered. Whether an
// entry is enabled is settled when the list is built, while its action runs later through guarded
// pointers and can still be refused.
void ContextSeparator(QList<ContextEntry>& entries) {
  entries.append(ContextEntry());
}

// The tool row's entry of that id, pressed from the menu.
void ContextToolEntry(MainWindow* window, ToolRow* row, QList<ContextEntry>& entries, const QString& id) {
  ContextEntry entry;
  entry.label = id;
  QString why;
  // The id serves as label too, so it must match the text GroupViewportEntries looks for.
  entry.enabled = row->CanAct(id, why);
  if (!entry.enabled) entry.whyNot = why;
  QPointer<MainWindow> held(window);
  QPointer<ToolRow> tools(row);
  entry.run = [held, tools, id] {
    if (!held || !tools) return;
    QString refused;
    if (!tools->Press(id, refused))
      held->SayRefused(QStringLiteral("%1 from the viewport menu").arg(id), refused);
  };
  entries.append(entry);
}

// An entry whose run calls op and says its refusal under title.
ContextEntry ContextRunEntry(MainWindow* window, const QString& label, bool enabled, const QString& whyNot,
                             const QString& title, const std::function<bool(MainWindow*, QString&)>& op) {
  // whyNot is kept only for a disabled entry, so callers may pass a reason without checking first.
  ContextEntry entry;
  entry.label = label;
  entry.enabled = enabled;
  if (!enabled) entry.whyNot = whyNot;
  QPointer<MainWindow> held(window);
  entry.run = [held, title, op] {
    if (!held) return;
    QString why;
    if (!op(held, why)) held->SayRefused(title, why);
  };
  return entry;
}

// An invalid colour, as "No Colour" passes, gives a dark square with a light outline. The 12 by 12
// rectangle drawn with a one-pixel pen covers pixels 0 to 12 and so stays inside the 14-pixel
// square.
QIcon ContextSwatchIcon(const QColor& colour) {
  QPixmap square(14, 14);
  square.fill(colour.isValid() ? colour : QColor(QStringLiteral("#2f2f2f")));
  QPainter painter(&square);
  painter.setPen(QColor(colour.isValid() ? QStringLiteral("#151515") : QStringLiteral("#8a8f98")));
  painter.drawRect(0, 0, 12, 12);
  // The painter must let go of the pixmap before the icon takes its copy.
  painter.end();
  return QIcon(square);
}

}  // namespace

// Each check is asked once and its answer shared by its group of entries. The reason is cleared in
// between, so one group never shows the refusal of another.
void MainWindow::ModelContextEntries(QList<ContextEntry>& entries) {
  ContextSeparator(entries);
  QString why;
  bool on = CanPlaceBodyHere(why);
  for (const QString& kind : HandModelling::OneClickKinds()) {
    // Copied now, because a later right-click may move lastContextPoint before this entry runs.
    const QPointF point = lastContextPoint;
    entries.append(ContextRunEntry(
        this, KindWord(kind), on, why, QStringLiteral("Cannot place %1").arg(kind),
        [kind, point](MainWindow* w, QString& refused) { return w->PlaceBodyAt(kind, point, refused); }));
  }
  why.clear();
  on = CanPushPull(why);
  entries.append(ContextRunEntry(
      this, QStringLiteral("Push/Pull Face"), on, why, QStringLiteral("Pushing or pulling the picked face"),
      [](MainWindow* w, QString& refused) { return w->PushPullPickedFace(refused); }));
  why.clear();
  on = CanDirectEdit(why);
  for (const QString& kind : HandModelling::DirectKinds())
    entries.append(ContextRunEntry(
        this, HandModelling::DirectTitle(kind), on, why, QStringLiteral("Editing the picked face"),
        [kind](MainWindow* w, QString& refused) { return w->OpenDirectTool(kind, refused); }));
  // One body leaves the entry greyed; two or more enable it.
  const bool twoBodies = HandModelling::BodiesOf(partInHand.spec).size() > 1;
  entries.append(ContextRunEntry(
      this, KindWord(QStringLiteral("boolean")), twoBodies, QStringLiteral("Add two bodies to combine them."),
      QStringLiteral("Opening modelling options"), [](MainWindow* w, QString& refused) {
        return w->OpenPrecisionTool(QStringLiteral("boolean"), refused);
      }));
  why.clear();
  on = CanColour(why);
  // Captures on and why by value, so it has to be defined after CanColour has filled them.
  const auto colourEntry = [this, on, why](const QString& label, const QString& name, const QColor& colour) {
    ContextEntry entry = ContextRunEntry(
        this, label, on, why, QStringLiteral("Colouring the selection"),
        [name](MainWindow* w, QString& refused) { return w->ColourSelection(name, refused); });
    // The grouping collects colours by this flag, not by label, so new swatches need no change
    // there.
    entry.swatch = true;
    entry.colour = colour;
    return entry;
  };
  for (const HandModelling::Swatch& swatch : HandModelling::Swatches())
    entries.append(colourEntry(QStringLiteral("Colour %1").arg(swatch.name), swatch.name, swatch.colour));
  // The label is "No Colour", but the name handed to ColourSelection is "None".
  entries.append(colourEntry(QStringLiteral("No Colour"), QStringLiteral("None"), QColor()));
}

// Any other place, or a missing viewport or tool row, gives an empty list; the menu is then empty
// and ChooseContextRow returns false.
QList<ContextEntry> MainWindow::ContextEntriesFor(const QString& place) {
  QList<ContextEntry> entries;
  if (place != QLatin1String("viewport") || !viewport || !toolRow) return entries;
  // The modal tool that is on can be ended from here; a sketch and the panel modes have
  // their own ways out.
  const QString mode = ModeOn();
  if (!mode.isEmpty() && mode != QLatin1String("Layout") && mode != QLatin1String("Sketch")) {
    ContextEntry done;
    // The grouping recognises this entry by its "Done (" prefix, so both texts must change
    // together.
    done.label = QStringLiteral("Done (%1)").arg(mode);
    done.enabled = true;
    QPointer<MainWindow> held(this);
    done.run = [held] {
      if (held) held->EscapeNearest();
    };
    entries.append(done);
  }
  for (const QString& view : {QStringLiteral("Fit"), QStringLiteral("Iso"), QStringLiteral("Top"),
                              QStringLiteral("Front"), QStringLiteral("Right")}) {
    ContextEntry entry;
    entry.label = view;
    entry.enabled = true;
    QPointer<ToolRow> tools(toolRow);
    entry.run = [tools, view] {
      if (tools) tools->PressView(view);
    };
    entries.append(entry);
  }
  ContextSeparator(entries);
  for (const QString& id :
       {QStringLiteral("Force"), QStringLiteral("Pressure"), QStringLiteral("Fixed Support")})
    ContextToolEntry(this, toolRow, entries, id);
  ContextSeparator(entries);
  ContextToolEntry(this, toolRow, entries, QStringLiteral("Measure"));
  ContextSeparator(entries);
  ContextToolEntry(this, toolRow, entries, QStringLiteral("Chamfer"));
  ContextToolEntry(this, toolRow, entries, QStringLiteral("Fillet"));
  ModelContextEntries(entries);
  return GroupViewportEntries(entries);
}

// Works as a filter as well as a sorter: an entry that is neither named below nor a swatch is
// dropped, separators included. A new entry must therefore be listed here to be seen.
QList<ContextEntry> MainWindow::GroupViewportEntries(const QList<ContextEntry>& entries) {
  QList<ContextEntry> grouped;
  for (const ContextEntry& entry : entries)
    if (entry.label.startsWith(QLatin1String("Done (")) || entry.label == QLatin1String("OK (Move)") ||
        entry.label == QLatin1String("Cancel (Move)"))
      grouped.append(entry);
  // Copies the first entry with that label and does nothing if there is none, so the lists may
  // name entries that are not on offer.
  const auto take = [&entries, &grouped](const QString& label, const QString& submenu) {
    for (const ContextEntry& entry : entries) {
      if (entry.label != label) continue;
      ContextEntry placed = entry;
      placed.submenu = submenu;
      grouped.append(placed);
      return;
    }
  };
  for (const QString& label :
       {QStringLiteral("Fillet"), QStringLiteral("Chamfer"), QStringLiteral("Push/Pull Face"),
        QStringLiteral("Sketch on Face"), QStringLiteral("Measure"), QStringLiteral("Isolate"),
        QStringLiteral("Hide"), QStringLiteral("Show"), QStringLiteral("Properties")})
    take(label, QString());
  // The order here is the order of the submenus. Colour has no labels because its entries are
  // taken by their swatch flag.
  const QList<QPair<QString, QStringList>> submenus{
      {QStringLiteral("Add Body"),
       {QStringLiteral("Box"), QStringLiteral("Cylinder"), QStringLiteral("Sphere"), QStringLiteral("Cone"),
        QStringLiteral("Torus")}},
      {QStringLiteral("Direct Edit"),
       {QStringLiteral("Move Face"), QStringLiteral("Offset Face"), QStringLiteral("Delete Face"),
        QStringLiteral("Blend Faces")}},
      {QStringLiteral("Colour"), {}},
      {QStringLiteral("View"),
       {QStringLiteral("Fit"), QStringLiteral("Iso"), QStringLiteral("Top"), QStringLiteral("Front"),
        QStringLiteral("Right"), QStringLiteral("Frame Selection"), QStringLiteral("Perspective"),
        QStringLiteral("Grid"), QStringLiteral("Snap to Grid")}},
      {QStringLiteral("Study Anchor"),
       {QStringLiteral("Fixed Support"), QStringLiteral("Force"), QStringLiteral("Pressure")}},
      {QStringLiteral("Assembly"),
       {QStringLiteral("Boolean"), QStringLiteral("Show All"), QStringLiteral("Copy Address"),
        QStringLiteral("Standard Part..."), QStringLiteral("Connections")}}};
  for (const auto& [submenu, labels] : submenus) {
    if (submenu == QLatin1String("Colour")) {
      for (const ContextEntry& entry : entries) {
        if (!entry.swatch) continue;
        ContextEntry placed = entry;
        placed.submenu = submenu;
        grouped.append(placed);
      }
      continue;
    }
    for (const QString& label : labels) take(label, submenu);
  }
  return grouped;
}

// The menu belongs to parent; it is only built here, and showing it is left to the caller.
QMenu* MainWindow::BuildContextMenu(const QString& place, QWidget* parent) {
  auto* menu = new QMenu(parent);
  // Qt menus hide tooltips by default, and the reason for a greyed entry is shown in one.
  menu->setToolTipsVisible(true);
  const QList<ContextEntry> entries = ContextEntriesFor(place);
  QPointer<QMenu> top(menu);
  const auto add = [this, top](QMenu* into, const ContextEntry& entry, bool inSubmenu) {
    QString shown = entry.label;
    // "Colour " is seven characters long, so only the colour's name is left under the Colour
    // submenu. "No Colour" lacks the prefix and stays whole.
    if (entry.swatch && shown.startsWith(QLatin1String("Colour "))) shown = shown.mid(7);
    QAction* action =
        entry.swatch ? into->addAction(ContextSwatchIcon(entry.colour), shown) : into->addAction(shown);
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.checkable);
    action->setChecked(entry.checked);
    if (!entry.enabled) {
      action->setToolTip(PlainTip(entry.whyNot));
      action->setStatusTip(entry.whyNot);
    }
    if (entry.run) {
      // A copy, since the list of entries is gone by the time the action is triggered.
      const std::function<void()> run = entry.run;
      connect(action, &QAction::triggered, this, [top, run, inSubmenu] {
        // The whole menu closes before the entry runs, so a dialog it opens does not come up under
        // an open menu. The guard covers a menu already deleted.
        if (inSubmenu && top) top->close();
        run();
      });
    }
    // Made from the full label, not the shortened one, so the id keeps the "Colour" part.
    HandId(action, QStringLiteral("context.") + ModelHand::Slug(entry.label));
  };
  // Remembers the submenus in the order first met, which the hash does not keep.
  QStringList names;
  QHash<QString, QList<ContextEntry>> held;
  for (const ContextEntry& entry : entries) {
    if (!entry.submenu.isEmpty()) {
      if (!names.contains(entry.submenu)) names.append(entry.submenu);
      held[entry.submenu].append(entry);
    } else if (entry.label.isEmpty()) {
      menu->addSeparator();
    } else {
      add(menu, entry, false);
    }
  }
  if (!names.isEmpty()) {
    menu->addSeparator();
    for (const QString& name : names) {
      QMenu* sub = menu->addMenu(name);
      sub->setToolTipsVisible(true);
      for (const ContextEntry& entry : held.value(name)) add(sub, entry, true);
    }
  }
  return menu;
}

// Takes the entry's full label, with "Colour " in front for a colour. False means the label is
// unknown or the entry cannot act; true means only that it was run, as a later refusal is said in
// the window.
bool MainWindow::ChooseContextRow(const QString& place, const QString& label) {
  for (const ContextEntry& entry : ContextEntriesFor(place)) {
    if (entry.label != label) continue;
    if (!entry.enabled || !entry.run) return false;
    entry.run();
    return true;
  }
  return false;
}

QStringList MainWindow::ContextMenuSaid(const QString& place) {
  QStringList lines;
  for (const ContextEntry& entry : ContextEntriesFor(place)) {
    if (entry.label.isEmpty()) continue;
    // One line per entry with four tab-separated fields: Fit gives "able to act", "Fit", an empty
    // reason and "View". Passing all four texts in one arg call keeps a percent sign in a reason
    // from being read as a placeholder.
    lines.append(QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(entry.enabled ? QStringLiteral("able to act") : QStringLiteral("greyed"),
                          entry.label, entry.whyNot, entry.submenu));
  }
  return lines;
}
