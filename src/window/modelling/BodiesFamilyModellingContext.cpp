// The modelling entries of the viewport's context list, the list of a place, its
// grouping into the top level and named submenus, the menu built from it, and the two
// text operations that read and choose the same entries without a menu.

#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/PartOnSession.h"

#include "commands/ToolRow.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "project/OutlinerPanel.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// A separator is an entry with an empty label and no run. The readers go by that empty label:
// BuildContextMenu draws a line for it, ContextMenuSaid passes over it, and the index in
// GroupViewportEntries leaves it out.
void ContextSeparator(QList<ContextEntry>& entries) {
  entries.append(ContextEntry());
}

// A menu action offered under the label given; an action the window does not have is
// left out.
void ContextActionEntry(QList<ContextEntry>& entries, const QString& label, QAction* action) {
  if (!action) return;
  ContextEntry entry;
  entry.label = label;
  entry.enabled = action->isEnabled();
  // The status tip of a disabled action doubles as the reason it is greyed, which BuildContextMenu
  // then shows as the row's tooltip.
  if (!entry.enabled) entry.whyNot = action->statusTip();
  entry.checkable = action->isCheckable();
  entry.checked = action->isChecked();
  // The entry can outlive the action, so it is held weakly and choosing the row after the action
  // is gone does nothing.
  QPointer<QAction> held(action);
  entry.run = [held] {
    if (held) held->activate(QAction::Trigger);
  };
  entries.append(std::move(entry));
}

// The action of that object name, found once and kept while it lives: the list is made
// on every right click, and a search of the window's objects costs more than the rest.
QAction* ContextNamedAction(const QObject& window, QPointer<QAction>& kept, const QString& name) {
  // The guarded pointer turns null when the action is destroyed, which brings on a new search, as
  // does a different name. A name that is not found leaves it null, so the next call searches
  // again.
  if (!kept || kept->objectName() != name) kept = window.findChild<QAction*>(name);
  return kept;
}

// An entry that can always act.
void ContextPlainEntry(QList<ContextEntry>& entries, const QString& label, const std::function<void()>& run,
                       bool checkable = false, bool checked = false) {
  ContextEntry entry;
  entry.label = label;
  entry.enabled = true;
  entry.run = run;
  entry.checkable = checkable;
  entry.checked = checked;
  entries.append(std::move(entry));
}

// The tool row's entry of that id, pressed from the menu: able exactly when pressing
// it would act, which a button that does not apply in this workspace does not.
void ContextToolEntry(BodiesFamily* family, BodiesContext& window, ToolRow* row, QList<ContextEntry>& entries,
                      const QString& id) {
  ContextEntry entry;
  entry.label = id;
  QString why;
  // This answer holds for the moment the list is made. Press decides again when the row is chosen,
  // and a refusal at that point is spoken through the window, since the greyed state may be out of
  // date by then.
  entry.enabled = row->CanPress(id, why);
  if (!entry.enabled) entry.whyNot = why;
  QPointer<BodiesFamily> held(family);
  QPointer<ToolRow> tools(row);
  BodiesContext* voice = &window;
  entry.run = [held, voice, tools, id] {
    if (!held || !tools) return;
    QString refused;
    if (!tools->Press(id, refused))
      voice->SayRefused(QStringLiteral("%1 from the viewport menu").arg(id), refused);
  };
  entries.append(std::move(entry));
}

// An entry whose run calls op and says its refusal under title.
ContextEntry ContextRunEntry(BodiesFamily* family, BodiesContext& window, const QString& label, bool enabled,
                             const QString& whyNot, const QString& title,
                             const std::function<bool(BodiesFamily*, BodiesContext&, QString&)>& op) {
  // The family and the context are handed to op as arguments, so an op need not capture either.
  // Only the family is held weakly; the context is a plain pointer used after the family is found
  // alive, so the context must live at least as long as the family does.
  ContextEntry entry;
  entry.label = label;
  entry.enabled = enabled;
  if (!enabled) entry.whyNot = whyNot;
  QPointer<BodiesFamily> held(family);
  BodiesContext* voice = &window;
  entry.run = [held, voice, title, op] {
    if (!held) return;
    QString why;
    if (!op(held, *voice, why)) voice->SayRefused(title, why);
  };
  return entry;
}

QIcon ContextSwatchIcon(const QColor& colour) {
  QPixmap square(14, 14);
  // An invalid colour stands for no colour and gets a dark square with a light outline, so that it
  // still shows as a swatch; a real colour gets a nearly black outline.
  square.fill(colour.isValid() ? colour : QColor(QStringLiteral("#2f2f2f")));
  QPainter painter(&square);
  painter.setPen(QColor(colour.isValid() ? QStringLiteral("#151515") : QStringLiteral("#8a8f98")));
  painter.drawRect(0, 0, 12, 12);
  // The painter has to let go of the pixmap before the icon takes its copy.
  painter.end();
  return QIcon(square);
}

}  // namespace

void BodiesFamily::ModelContextEntries(QList<ContextEntry>& entries) {
  ContextSeparator(entries);
  QString why;
  // One answer serves all the one-click kinds. Like each check in this method it only sets the
  // greyed state and its reason; the call made when the row is chosen can still refuse, and that
  // refusal is said under the entry's title.
  bool on = CanPlaceBodyHere(why);
  for (const QString& kind : HandModelling::OneClickKinds()) {
    // The point of the right click is captured by value, because by the time a row is chosen the
    // pointer has moved onto the menu. The body goes where the menu was asked for.
    const QPointF point = window.LastContextPoint();
    entries.append(ContextRunEntry(
        this, window, KindWord(kind), on, why, QStringLiteral("Cannot place %1").arg(kind),
        [kind, point](BodiesFamily* f, BodiesContext&, QString& refused) {
          return f->PlaceBodyAt(kind, point, refused);
        }));
  }
  // The reason is emptied before each check, so that words left by the previous check cannot
  // appear on an entry they do not belong to.
  why.clear();
  on = window.direct().CanPushPull(why);
  entries.append(ContextRunEntry(
      this, window, QStringLiteral("Push/Pull Face"), on, why, QStringLiteral("Pushing or pulling the picked face"),
      [](BodiesFamily*, BodiesContext& w, QString& refused) { return w.direct().PushPullPickedFace(refused); }));
  why.clear();
  on = window.direct().CanDirectEdit(why);
  for (const QString& kind : HandModelling::DirectKinds())
    entries.append(ContextRunEntry(
        this, window, HandModelling::DirectTitle(kind), on, why, QStringLiteral("Editing the picked face"),
        [kind](BodiesFamily*, BodiesContext& w, QString& refused) {
          return w.direct().OpenDirectTool(kind, refused);
        }));
  // A boolean needs at least two bodies in the part's spec: with one the row is greyed, with two
  // it can act.
  const bool twoBodies = HandModelling::BodiesOf(window.PartInHand().spec).size() > 1;
  entries.append(ContextRunEntry(
      this, window, KindWord(QStringLiteral("boolean")), twoBodies,
      QStringLiteral("Add two bodies to combine them."), QStringLiteral("Opening modelling options"),
      [](BodiesFamily* f, BodiesContext&, QString& refused) {
        return f->OpenPrecisionTool(QStringLiteral("boolean"), refused);
      }));
  why.clear();
  on = window.colours().CanColour(why);
  // The check's result is copied into this helper when it is created, so it must stay below the
  // CanColour call. It marks each entry as a swatch, and that flag, not the label, is what sends
  // the entry to the Colour submenu and gives it an icon.
  const auto colourEntry = [this, on, why](const QString& label, const QString& name, const QColor& colour) {
    ContextEntry entry = ContextRunEntry(
        this, window, label, on, why, QStringLiteral("Colouring the selection"),
        [name](BodiesFamily*, BodiesContext& w, QString& refused) {
          return w.colours().ColourSelection(name, refused);
        });
    entry.swatch = true;
    entry.colour = colour;
    return entry;
  };
  for (const HandModelling::Swatch& swatch : HandModelling::Swatches())
    entries.append(colourEntry(QStringLiteral("Colour %1").arg(swatch.name), swatch.name, swatch.colour));
  // The invalid colour here only selects the empty swatch picture; what ColourSelection receives
  // is the name "None".
  entries.append(colourEntry(QStringLiteral("No Colour"), QStringLiteral("None"), QColor()));
}

// The list is made afresh on each call from the state of the window, and the menu,
// ChooseContextRow and ContextMenuSaid all read it, so the three agree on what is offered. The
// tree's entries come back flat in the order appended, while the viewport's go through
// GroupViewportEntries. An unknown place, or a missing panel, viewport or tool row, gives an empty
// list.
QList<ContextEntry> BodiesFamily::ContextEntriesFor(const QString& place) {
  QList<ContextEntry> entries;
  if (place == QLatin1String("tree")) {
    auto* panel = qobject_cast<OutlinerPanel*>(window.ModelTree());
    if (!panel) return entries;
    ContextActionEntry(entries, QStringLiteral("Frame Selection"), window.FrameSelectionAction());
    ContextActionEntry(entries, QStringLiteral("Edit Part"), window.Command(QStringLiteral("part.edit-spec")));
    QPointer<OutlinerPanel> tree(panel);
    ContextEntry record;
    record.label = QStringLiteral("Open Record");
    // The greyed state follows the row chosen now, whereas OpenChosen acts on the row chosen when
    // the entry runs.
    record.enabled = !panel->ChosenRecord().isEmpty();
    if (!record.enabled) record.whyNot = panel->WhyNoRecord();
    record.run = [tree] {
      if (tree) tree->OpenChosen();
    };
    entries.append(std::move(record));
    ContextActionEntry(entries, QStringLiteral("Standard Part..."), window.StandardPartAction());
    ContextActionEntry(entries, QStringLiteral("Connections"), ContextNamedAction(window.Host(), contextConnections, QStringLiteral("ConnectionsAction")));
    ContextEntry copy;
    copy.label = QStringLiteral("Copy Address");
    copy.enabled = !panel->ChosenAddress().isEmpty();
    if (!copy.enabled) copy.whyNot = QStringLiteral("no row is chosen in the tree");
    // The row chosen when the entry is chosen, which a person may have changed since
    // the menu opened.
    copy.run = [tree] {
      if (!tree) return;
      const QString address = tree->ChosenAddress();
      // If no row is chosen any more, the clipboard keeps what it had.
      if (!address.isEmpty()) QGuiApplication::clipboard()->setText(address);
    };
    entries.append(std::move(copy));
    return entries;
  }
  ViewportWidget* viewport = window.Viewport();
  if (place != QLatin1String("viewport") || !viewport) return entries;
  ToolRow* toolRow = window.TheToolRow();
  if (!toolRow) return entries;
  entries.reserve(64);
  QPointer<BodiesFamily> held(this);
  QPointer<ToolRow> tools(toolRow);

  // Leaving the act that is on: an open move form is finished or given up from here;
  // another modal tool is ended, while a sketch and the panel modes have their own
  // ways out.
  if (window.MoveForm()) {
    // GroupViewportEntries recognises this label, "Cancel (Move)" and the opening "Done (" by
    // their exact text. Changing one here without changing it there would drop the row from the
    // menu. Only a failed OK is reported; the reason from a cancel is discarded.
    ContextPlainEntry(entries, QStringLiteral("OK (Move)"), [held] {
      QString why;
      if (held && !held->window.placing().FinishMove(true, why))
        held->window.SayRefused(QStringLiteral("Moving"), why);
    });
    ContextPlainEntry(entries, QStringLiteral("Cancel (Move)"), [held] {
      QString why;
      if (held) held->window.placing().FinishMove(false, why);
    });
    ContextSeparator(entries);
  } else {
    const QString mode = window.ModeOn();
    // A mode named X gives the row "Done (X)". Layout and Sketch get none, and neither does an
    // empty mode.
    if (!mode.isEmpty() && mode != QLatin1String("Layout") && mode != QLatin1String("Sketch")) {
      ContextPlainEntry(entries, QStringLiteral("Done (%1)").arg(mode), [held] {
        if (held) held->window.EscapeNearest();
      });
      ContextSeparator(entries);
    }
  }

  // Each name is both the row's label and the view passed to PressView, and the View submenu's
  // table must spell it the same way.
  for (const QString& name : {QStringLiteral("Fit"), QStringLiteral("Iso"), QStringLiteral("Top"),
                              QStringLiteral("Front"), QStringLiteral("Right")})
    ContextPlainEntry(entries, name, [tools, name] {
      if (tools) tools->PressView(name);
    });
  ContextActionEntry(entries, QStringLiteral("Frame Selection"), window.FrameSelectionAction());
  ContextSeparator(entries);
  // The label and the name pressed differ here: the row reads Perspective and presses "Persp". Its
  // tick is the camera's state when the list was made.
  ContextPlainEntry(
      entries, QStringLiteral("Perspective"),
      [tools] {
        if (tools) tools->PressView(QStringLiteral("Persp"));
      },
      true, !viewport->CameraNow().orthographic);
  ContextActionEntry(entries, QStringLiteral("Grid"), ContextNamedAction(window.Host(), contextGrid, QStringLiteral("ShowGrid")));
  ContextActionEntry(entries, QStringLiteral("Snap to Grid"), window.MenuItem(QStringLiteral("Snap to Grid")));
  ContextSeparator(entries);

  ContextEntry sketch;
  sketch.label = QStringLiteral("Sketch on Face");
  QString why;
  // Able or not is asked when the list is made, and PressSketchFace asks again through its own
  // refusal when the row is chosen.
  sketch.enabled = toolRow->CanSketchFace(why);
  if (!sketch.enabled) sketch.whyNot = why;
  sketch.run = [held, tools] {
    if (!held || !tools) return;
    QString refused;
    if (!tools->PressSketchFace(refused)) held->window.SayRefused(QStringLiteral("Opening a sketch on the picked face"), refused);
  };
  entries.append(std::move(sketch));
  for (const QString& id :
       {QStringLiteral("Force"), QStringLiteral("Pressure"), QStringLiteral("Fixed Support")})
    ContextToolEntry(this, window, toolRow, entries, id);
  ContextSeparator(entries);
  ContextToolEntry(this, window, toolRow, entries, QStringLiteral("Measure"));
  ViewportPartEntries(entries);
  ContextSeparator(entries);
  ContextActionEntry(entries, QStringLiteral("Standard Part..."), window.StandardPartAction());
  ContextActionEntry(entries, QStringLiteral("Connections"), ContextNamedAction(window.Host(), contextConnections, QStringLiteral("ConnectionsAction")));
  ContextToolEntry(this, window, toolRow, entries, QStringLiteral("Chamfer"));
  ContextToolEntry(this, window, toolRow, entries, QStringLiteral("Fillet"));
  ModelContextEntries(entries);
  // The order of appending above does not set the order of the menu, except among the swatches.
  // The tables in GroupViewportEntries do, and an entry that is neither a swatch, a way out of an
  // act nor named in them is left out, so a new row has to be added there too.
  return GroupViewportEntries(std::move(entries));
}

void BodiesFamily::SayFromContextMenu(const QString& sentence) {
  // Kept as the window's last word, or the next status refresh would put the part's
  // readout back over it before anyone could read it.
  window.SetLastWord(sentence, false);
  window.ShowOnInfoLine(sentence);
}

// The viewport is used here without a null check; ContextEntriesFor has already returned when
// there is none, and another caller would have to make sure of the same.
void BodiesFamily::ViewportPartEntries(QList<ContextEntry>& entries) {
  const QString nothing = QStringLiteral("nothing is selected in the viewport");
  ViewportWidget* viewport = window.Viewport();
  const int picked = viewport->SelectedPart();
  const bool hasPick = picked >= 0;
  const QString group = viewport->SelectedGroupName();
  // A selected group speaks for its parts: its name, when there is one, replaces the part's name
  // in the sentences and in the copied address.
  const QString name = group.isEmpty() ? viewport->PartName() : group;
  // Isolate, Hide and Show act on the parts selected when the menu was made, not on
  // whatever is selected by the time one of them is chosen.
  const QList<int> selection = viewport->SelectedParts();
  // The address of the node in hand lets Properties and Copy Address work when no part is picked
  // in the viewport.
  const QString node = window.PartInHand().nodeAddress;
  QPointer<BodiesFamily> held(this);
  QPointer<ViewportWidget> view(viewport);

  ContextEntry properties;
  properties.label = QStringLiteral("Properties");
  properties.enabled = hasPick || !node.isEmpty();
  if (!properties.enabled) properties.whyNot = nothing;
  properties.run = [held] {
    QDockWidget* details = held ? held->window.DetailsDock() : nullptr;
    if (!details) return;
    // Showing brings back a closed dock, and raising brings it in front of docks tabbed over it.
    // Both are needed for the panel to be seen.
    details->show();
    details->raise();
  };
  entries.append(std::move(properties));

  ContextEntry isolate;
  isolate.label = QStringLiteral("Isolate");
  // Isolating needs something left to hide: with four parts and two selected there are two others,
  // while with all four selected there are none and the row is greyed.
  isolate.enabled = hasPick && qsizetype(viewport->Parts().size()) > selection.size();
  if (!isolate.enabled) isolate.whyNot = hasPick ? QStringLiteral("Only one part shown.") : nothing;
  isolate.run = [held, view, selection, name] {
    if (!held || !view || !view->IsolateParts(selection)) return;
    // The hidden count is read after the isolation, so it includes the parts just hidden. Both
    // values go into one arg call, so a part name that contains "%2" is not itself filled in.
    held->SayFromContextMenu(QStringLiteral("%1 alone; the other %2 hidden, Show All on this menu brings them back")
                                 .arg(name, QString::number(view->HiddenParts())));
  };
  entries.append(std::move(isolate));

  // The picked part alone decides the direction for the whole selection. If it is hidden and
  // another selected part is visible, the row reads Show and both end up shown. The direction is
  // captured, so the act matches the label even if visibility changes in between.
  const bool showing = hasPick && viewport->PartHidden(picked);
  ContextEntry hide;
  hide.label = showing ? QStringLiteral("Show") : QStringLiteral("Hide");
  hide.enabled = hasPick;
  if (!hide.enabled) hide.whyNot = nothing;
  hide.run = [held, view, selection, name, showing] {
    if (!held || !view) return;
    for (int index : selection) view->SetPartHidden(index, !showing);
    held->SayFromContextMenu(showing ? QStringLiteral("%1 shown").arg(name)
                                     : QStringLiteral("%1 hidden; %2 hidden in all")
                                           .arg(name, QString::number(view->HiddenParts())));
  };
  entries.append(std::move(hide));

  ContextEntry all;
  all.label = QStringLiteral("Show All");
  all.enabled = viewport->HiddenParts() > 0;
  if (!all.enabled) all.whyNot = QStringLiteral("no part is hidden");
  all.run = [held, view] {
    if (!held || !view) return;
    view->ShowAllParts();
    held->SayFromContextMenu(QStringLiteral("every part shown"));
  };
  entries.append(std::move(all));

  ContextEntry copy;
  copy.label = QStringLiteral("Copy Address");
  // A picked part wins over the node in hand. Unlike the tree's Copy Address, the text is fixed
  // when the list is made, and it cannot be empty in a row that is able to act.
  const QString address = hasPick ? name : node;
  copy.enabled = !address.isEmpty();
  if (!copy.enabled) copy.whyNot = nothing;
  copy.run = [address] { QGuiApplication::clipboard()->setText(address); };
  entries.append(std::move(copy));
}

QList<ContextEntry> BodiesFamily::GroupViewportEntries(QList<ContextEntry> entries) {
  // Each entry is placed at most once (the names of the tables below are all different
  // and the swatches are named in none), so it can be moved rather than copied.
  QList<ContextEntry> grouped;
  grouped.reserve(entries.size());
  // The ways out of a running act come first and stay at the top level. They are copied, not
  // moved, so the index made next still reads whole entries.
  for (const ContextEntry& entry : entries)
    if (entry.label.startsWith(QLatin1String("Done (")) || entry.label == QLatin1String("OK (Move)") ||
        entry.label == QLatin1String("Cancel (Move)"))
      grouped.append(entry);
  // The first entry of each label, found once rather than searched for each name.
  QHash<QString, qsizetype> first;
  // The index holds positions in entries, so entries must not grow, shrink or be reordered until
  // the tables have been walked. On a repeated label the earlier entry wins and the later one is
  // not taken.
  first.reserve(entries.size());
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (!entries.at(i).label.isEmpty() && !first.contains(entries.at(i).label)) first.insert(entries.at(i).label, i);
  // Moves the entry of that label to the end of the grouped list and notes its submenu; an empty
  // submenu means the top level. A label with no entry is passed over, which is why Hide and Show
  // can both be named though only one of them is made.
  const auto take = [&entries, &grouped, &first](const QString& label, const QString& submenu) {
    const auto found = first.constFind(label);
    if (found == first.cend()) return;
    grouped.append(std::move(entries[*found]));
    grouped.last().submenu = submenu;
  };
  for (const QString& label :
       {QStringLiteral("Fillet"), QStringLiteral("Chamfer"), QStringLiteral("Push/Pull Face"),
        QStringLiteral("Sketch on Face"), QStringLiteral("Measure"), QStringLiteral("Isolate"),
        QStringLiteral("Hide"), QStringLiteral("Show"), QStringLiteral("Properties")})
    take(label, QString());
  // The order here is the order of the submenus and of the rows in them. A submenu none of whose
  // labels were found puts no entry in the list, so BuildContextMenu does not create it. Colour
  // has no labels because its rows are found by their swatch flag.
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
      // Swatches keep the order ModelContextEntries gave them, with the colours first and No
      // Colour last.
      for (ContextEntry& entry : entries) {
        if (!entry.swatch) continue;
        grouped.append(std::move(entry));
        grouped.last().submenu = submenu;
      }
      continue;
    }
    for (const QString& label : labels) take(label, submenu);
  }
  return grouped;
}

// The menu is made as a child of parent and returned without being shown; showing it is the
// caller's part. The rows' connections have this family as their context, so they end with it even
// if the menu lives on.
QMenu* BodiesFamily::BuildContextMenu(const QString& place, QWidget* parent) {
  auto* menu = new QMenu(parent);
  // A QMenu does not show its actions' tooltips unless asked, and the tooltips carry the reasons
  // for greyed rows. Each submenu needs the same setting for its own rows.
  menu->setToolTipsVisible(true);
  const QList<ContextEntry> entries = ContextEntriesFor(place);
  QPointer<QMenu> top(menu);
  const auto add = [this, top](QMenu* into, const ContextEntry& entry, bool inSubmenu) {
    QString shown = entry.label;
    // The prefix "Colour " is seven characters long, so "Colour Red" would be shown as "Red"
    // beside its swatch. "No Colour" does not begin with it and stays whole.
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
      // The run is copied because the list of entries is gone by the time a row is clicked.
      const std::function<void()> run = entry.run;
      connect(action, &QAction::triggered, this, [top, run, inSubmenu] {
        // For a row in a submenu the top menu is closed before the act starts, so the act does not
        // begin with the menu still open.
        if (inSubmenu && top) top->close();
        run();
      });
    }
    // The id is built from the full label, not from the shortened text of a swatch.
    HandId(action, QStringLiteral("context.") + ModelHand::Slug(entry.label));
  };
  // The hash has no order of its own, so this list remembers the submenus in the order they were
  // first met.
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
  // Submenus are added after all the plain rows, whatever their place in the list, and the
  // dividing line is drawn only when there is at least one.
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

// The label must match exactly and in full, so a swatch is chosen with its "Colour " prefix
// although the menu shows it without. False means no such row, or one that is greyed or has
// nothing to run. True means only that the row was run: a refusal during the run is said by the
// window and does not change the result.
bool BodiesFamily::ChooseContextRow(const QString& place, const QString& label) {
  for (const ContextEntry& entry : ContextEntriesFor(place)) {
    if (entry.label != label) continue;
    if (!entry.enabled || !entry.run) return false;
    entry.run();
    return true;
  }
  return false;
}

QStringList BodiesFamily::ContextMenuSaid(const QString& place) {
  QStringList lines;
  for (const ContextEntry& entry : ContextEntriesFor(place)) {
    if (entry.label.isEmpty()) continue;
    // Each line has four fields parted by tabs: the state, the label, the reason and the submenu.
    // The last two may be empty but their tabs remain, so Fit reads "able to act", "Fit", nothing,
    // "View".
    lines.append(QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(entry.enabled ? QStringLiteral("able to act") : QStringLiteral("greyed"),
                          entry.label, entry.whyNot, entry.submenu));
  }
  return lines;
}
