#include "window/Workspaces.h"

#include "window/OneLayoutPass.h"
#include "window/docks/DockScroll.h"
#include "common/KeptFile.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QString kGroup = QStringLiteral("Workspaces");

// The eleven places every recipe starts from: the outliner's share s of the left
// column, and the dock that the focus step will lift over the details.
QList<Workspaces::PanelPlace> BasePlaces(double s, const QString& focus) {
  const QString outliner = QStringLiteral("OutlinerDock");
  auto focused = [&focus](const char* name) { return focus == QLatin1String(name); };
  return {
      {outliner, 1, true, s, QString(), false},
      {QStringLiteral("DetailsDock"), 1, true, 1 - s, QString(), false},
      {QStringLiteral("SketchDock"), 1, false, s, outliner, false},
      {QStringLiteral("StudyDock"), 1, focused("StudyDock"), s, outliner, focused("StudyDock")},
      {QStringLiteral("ThermalDock"), 1, focused("ThermalDock"), s, outliner, focused("ThermalDock")},
      {QStringLiteral("MediaDock"), 1, focused("MediaDock"), s, outliner, focused("MediaDock")},
      {QStringLiteral("ResultDock"), 1, false, s, outliner, false},
      {QStringLiteral("RecordDock"), 8, false, 1.0, QString(), false},
      {QStringLiteral("SlmPanelDock"), 2, false, 0.3, QString(), false},
      {QStringLiteral("PlanDock"), 2, true, 1.0, QString(), false},
      {QStringLiteral("ContentDock"), 8, false, 1.0, QString(), false},
  };
}

// The details give way to the focus dock, which stands alone under the outliner.
void Focus(QList<Workspaces::PanelPlace>& places, const QString& focus) {
  for (Workspaces::PanelPlace& place : places) {
    if (place.name == QLatin1String("DetailsDock")) place.shown = false;
    if (place.name == focus) {
      place.tabWith.clear();
      place.raise = false;
      place.share = 0.66;
    }
  }
}

Workspaces::Recipe MakeRecipe(const char* name, int since, int tab, double s, const char* focus) {
  Workspaces::Recipe recipe;
  recipe.name = QString::fromLatin1(name);
  recipe.sinceRevision = since;
  recipe.tab = tab;
  recipe.areaShares = {{1, 0.185}, {2, 0.02}, {8, 0.14}};
  const QString focusName = focus ? QString::fromLatin1(focus) : QString();
  recipe.panels = BasePlaces(s, focusName);
  recipe.focus = focusName;
  if (!focusName.isEmpty()) Focus(recipe.panels, focusName);
  return recipe;
}

Qt::DockWidgetArea AreaOf(int area) { return static_cast<Qt::DockWidgetArea>(area); }

// The window's middle and the pages stacked in it, held still while a workspace is applied.
QLayout* MiddleOf(const QMainWindow* window) {
  return window && window->centralWidget() ? window->centralWidget()->layout() : nullptr;
}

QLayout* PagesOf(const QMainWindow* window) {
  const QWidget* middle = window ? window->centralWidget() : nullptr;
  const auto* pages = middle ? middle->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  return pages ? pages->layout() : nullptr;
}

bool MaximisedOrFull(const QMainWindow* window) { return window && (window->isMaximized() || window->isFullScreen()); }

// A restore or a recipe must never leave the window larger than it was.
void UndoGrowth(QMainWindow* window, int w0, int h0) {
  if (!window || MaximisedOrFull(window)) return;
  if (window->width() > w0 || window->height() > h0) {
    const QSize least = window->minimumSizeHint();
    window->resize(std::max(w0, least.width()), std::max(h0, least.height()));
  }
}

}  // namespace

// ---- The store ----

bool StoreEverWritten(QSettings& settings) {
  settings.beginGroup(kGroup);
  const bool written = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
  settings.endGroup();
  return written;
}

QStringList BuiltInsOwed(bool everWritten, int revision, const QStringList& offered, const QStringList& present,
                         const QList<ShippedBuiltIn>& shipped) {
  QStringList owed;
  for (const ShippedBuiltIn& builtIn : shipped) {
    if (offered.contains(builtIn.name) || present.contains(builtIn.name)) continue;
    // A store from before the offered list knew every built-in of its own revision:
    // one missing from it was deleted there.
    if (everWritten && offered.isEmpty() && builtIn.revision <= revision) continue;
    owed << builtIn.name;
  }
  return owed;
}

QList<Workspaces::Recipe> Workspaces::BuiltIns() {
  QList<Recipe> list{
      MakeRecipe("Model", 0, 1, 0.45, nullptr),
      MakeRecipe("Assemble", 0, 5, 0.62, nullptr),
      MakeRecipe("Test", 0, 4, 0.3, nullptr),
      // A study's or a film's panel holds the steps and the form beside the view and takes
      // two thirds of the column; the model tree keeps a third, room for the part's rows
      // on a laptop's short column too.
      MakeRecipe("Strength", 1, 1, 0.34, "StudyDock"),
      MakeRecipe("Thermal", 1, 1, 0.34, "ThermalDock"),
      MakeRecipe("Media", 0, 1, 0.34, "MediaDock"),
      MakeRecipe("Assist", 2, -1, 0.45, nullptr),
  };
  // Media's panels for a render and its mesh join the tree's tabs when they are opened
  // there: they belong to it as the study panels belong to theirs.
  for (Recipe& recipe : list) {
    if (recipe.name != QLatin1String("Media")) continue;
    for (const char* name : {"RenderDock", "MeshDock"})
      recipe.panels.append({QString::fromLatin1(name), 1, false, 0.34, QStringLiteral("OutlinerDock"), false});
  }
  for (PanelPlace& place : list.last().panels) {
    place.shown = place.name == QLatin1String("PlanDock");
    // A sketch's panel stands in the assistant's column here: a second column at the
    // other side would leave the view too narrow for the sketch's row.
    if (place.name == QLatin1String("SketchDock")) {
      place.area = 2;
      place.tabWith = QStringLiteral("PlanDock");
    }
  }
  return list;
}

QList<ShippedBuiltIn> Workspaces::Shipped() {
  QList<ShippedBuiltIn> shipped;
  for (const Recipe& recipe : BuiltIns()) shipped.append({recipe.name, recipe.sinceRevision});
  return shipped;
}

// ---- Construction ----

Workspaces::Workspaces(QMainWindow* window, const QList<QDockWidget*>& docks, QObject* parent)
    : QObject(parent), window(window) {
  for (QDockWidget* dock : docks) managedDocks.append(dock);
  recipes = BuiltIns();
  Load();
  // A window made shorter takes the height from the panel lowest in the column, which on a
  // study's workspace is the study's own panel.
  if (window) window->installEventFilter(this);
  for (QDockWidget* dock : docks) {
    if (!dock) continue;
    // A study's panel squeezed by a panel shown above it or by a tree that grew is given
    // its share back (GiveFocusItsHeight).
    dock->installEventFilter(this);
    connect(dock, &QDockWidget::visibilityChanged, this, [this, guarded = QPointer<QDockWidget>(dock)](bool visible) {
      if (visible || applying) return;
      // Hidden behind another tab keeps the toggle checked; closed clears it. Which of
      // the two it was is known only after this turn of the event loop.
      QTimer::singleShot(0, this, [this, guarded] {
        if (guarded && !guarded->toggleViewAction()->isChecked()) ResplitColumn(guarded->objectName());
      });
    });
  }
}

void Workspaces::Load() {
  QSettings& settings = LayoutStore();
  const bool everWritten = StoreEverWritten(settings);
  workspaces.clear();
  rooms.clear();
  settings.beginGroup(kGroup);
  const int size = settings.beginReadArray(QStringLiteral("kept"));
  for (int i = 0; i < size; ++i) {
    settings.setArrayIndex(i);
    Workspace workspace;
    workspace.name = settings.value(QStringLiteral("name")).toString();
    if (workspace.name.isEmpty()) continue;
    workspace.docks = settings.value(QStringLiteral("docks")).toByteArray();
    workspace.tab = settings.value(QStringLiteral("tab"), -1).toInt();
    workspace.builtIn = settings.value(QStringLiteral("builtIn"), false).toBool();
    if (const QRect room = settings.value(QStringLiteral("room")).toRect(); room.isValid()) rooms[workspace.name] = room;
    workspaces.append(workspace);
  }
  settings.endArray();
  current = settings.value(QStringLiteral("current")).toString();
  offered = settings.value(QStringLiteral("offered")).toStringList();
  const int revision = settings.value(QStringLiteral("revision"), 0).toInt();
  settings.endGroup();

  if (revision < kRevision) {
    for (Workspace& workspace : workspaces)
      if (workspace.builtIn) workspace.docks.clear();
  }
  widthsLeft.clear();
  for (const Workspace& workspace : std::as_const(workspaces))
    if (!workspace.docks.isEmpty()) widthsLeft.insert(workspace.name);
  const QStringList owed = BuiltInsOwed(everWritten, revision, offered, Names(), Shipped());
  for (const Recipe& recipe : std::as_const(recipes)) {
    if (!offered.contains(recipe.name)) offered << recipe.name;
    if (owed.contains(recipe.name)) workspaces.append({recipe.name, QByteArray(), recipe.tab, true});
  }
  if (!Find(current) && !workspaces.isEmpty()) current = workspaces.first().name;
}

void Workspaces::Store() const {
  QSettings& settings = LayoutStore();
  settings.beginGroup(kGroup);
  settings.remove(QStringLiteral("kept"));
  settings.beginWriteArray(QStringLiteral("kept"), int(workspaces.size()));
  for (int i = 0; i < workspaces.size(); ++i) {
    settings.setArrayIndex(i);
    settings.setValue(QStringLiteral("name"), workspaces[i].name);
    settings.setValue(QStringLiteral("docks"), workspaces[i].docks);
    settings.setValue(QStringLiteral("tab"), workspaces[i].tab);
    settings.setValue(QStringLiteral("builtIn"), workspaces[i].builtIn);
    if (rooms.value(workspaces[i].name).isValid())
      settings.setValue(QStringLiteral("room"), rooms.value(workspaces[i].name));
    else
      settings.remove(QStringLiteral("room"));
  }
  settings.endArray();
  settings.setValue(QStringLiteral("offered"), offered);
  settings.setValue(QStringLiteral("revision"), kRevision);
  settings.setValue(QStringLiteral("current"), current);
  settings.endGroup();
  KeptFile::SyncSettings(settings);
}

// ---- Lookups ----

Workspace* Workspaces::Find(const QString& name) {
  for (Workspace& workspace : workspaces)
    if (workspace.name == name) return &workspace;
  return nullptr;
}

const Workspace* Workspaces::Find(const QString& name) const {
  for (const Workspace& workspace : workspaces)
    if (workspace.name == name) return &workspace;
  return nullptr;
}

bool Workspaces::Has(const QString& name) const { return Find(name) != nullptr; }

bool Workspaces::IsBuiltIn(const QString& name) const {
  const Workspace* workspace = Find(name);
  return workspace && workspace->builtIn;
}

QDockWidget* Workspaces::PanelNamed(const QString& name) const {
  for (const QPointer<QDockWidget>& dock : managedDocks)
    if (dock && dock->objectName() == name) return dock;
  return nullptr;
}

const Workspaces::Recipe* Workspaces::RecipeFor(const QString& name) const {
  for (const Recipe& recipe : recipes)
    if (recipe.name == name) return &recipe;
  return nullptr;
}

int Workspaces::TabOfCurrent() const {
  const Workspace* workspace = Find(current);
  return workspace ? workspace->tab : -1;
}

QStringList Workspaces::Names() const {
  QStringList names;
  for (const Workspace& workspace : workspaces) names << workspace.name;
  return names;
}

// ---- Switching ----

void Workspaces::Start(const QString& wanted) {
  if (started) {
    if (!wanted.isEmpty()) SwitchTo(wanted);
    return;
  }
  started = true;
  if (!wanted.isEmpty() && Find(wanted)) current = wanted;
  if (!Find(current) && !workspaces.isEmpty()) current = workspaces.first().name;
  // A copy: the handlers of the signals that applying sends may change the list.
  if (const Workspace* workspace = Find(current)) {
    const Workspace target = *workspace;
    Apply(target);
  }
  emit Changed();
}

void Workspaces::SwitchTo(const QString& name) {
  if (applying || !Find(name)) return;
  if (name == current && started) return;
  // The docks, then what follows the workspace (the rows and strips around the view, the
  // page and the docks it brings) change the room in the middle one after another: the
  // middle and its pages are laid out once, when all of it is done.
  const OneColumnPass once(MiddleOf(window), PagesOf(window));
  if (started) Capture();
  current = name;
  // A copy: applying may run handlers that change the list.
  const Workspace target = *Find(name);
  Apply(target);
  Store();
  emit Changed();
}

void Workspaces::Capture() {
  if (applying || !window) return;
  Workspace* workspace = Find(current);
  if (!workspace) return;
  if (viewportTab >= 0) workspace->tab = viewportTab;
  if (!heldAsLeft.isEmpty() && heldAsLeft == current) return;
  if (layoutAside && layoutAside()) return;
  emit AboutToKeep();
  workspace->docks = window->saveState(0);
  rooms[workspace->name] = DockRoom();
  if (window->property(kColumnsKeptProperty).toBool())
    widthsLeft.insert(workspace->name);
  else
    widthsLeft.remove(workspace->name);
  // What stands now is what is kept: a restore still waiting for its column is dropped.
  pendingDocks.clear();
}

void Workspaces::KeepAsLeft() {
  if (!started) return;
  Capture();
  heldAsLeft = current;
  QTimer::singleShot(0, this, [this] { heldAsLeft.clear(); });
}

void Workspaces::KeepBeforeAside() {
  // A layout given back and still waiting for its column is the one kept already: laid
  // out in a column of another height, it is no choice of the person's.
  if (!started || !pendingDocks.isEmpty()) return;
  const std::function<bool()> aside = std::exchange(layoutAside, {});
  Capture();
  layoutAside = aside;
}

bool Workspaces::SaveAs(const QString& name, QString& reason) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) {
    reason = QStringLiteral("a workspace needs a name");
    return false;
  }
  if (Find(trimmed)) {
    reason = QStringLiteral("there is already a workspace called %1").arg(trimmed);
    return false;
  }
  Capture();
  emit AboutToKeep();
  workspaces.append({trimmed, window ? window->saveState(0) : QByteArray(), viewportTab, false});
  rooms[trimmed] = DockRoom();
  if (window && window->property(kColumnsKeptProperty).toBool()) widthsLeft.insert(trimmed);
  current = trimmed;
  Store();
  emit Changed();
  return true;
}

bool Workspaces::Remove(const QString& name, QString& reason) {
  if (!Find(name)) {
    reason = QStringLiteral("there is no workspace called %1").arg(name);
    return false;
  }
  if (workspaces.size() == 1) {
    reason = QStringLiteral("this is the only workspace left, and the window has to be arranged some way");
    return false;
  }
  for (int i = 0; i < workspaces.size(); ++i) {
    if (workspaces[i].name != name) continue;
    workspaces.removeAt(i);
    break;
  }
  if (current == name) {
    current = workspaces.first().name;
    const Workspace first = workspaces.first();
    Apply(first);
  }
  Store();
  emit Changed();
  return true;
}

bool Workspaces::ResetToBuiltIn(const QString& name, QString& reason) {
  Workspace* workspace = Find(name);
  if (!workspace) {
    reason = QStringLiteral("there is no workspace called %1").arg(name);
    return false;
  }
  const Recipe* recipe = RecipeFor(name);
  if (!recipe) {
    reason = QStringLiteral("%1 was made here, so there is no shipped shape to go back to").arg(name);
    return false;
  }
  workspace->docks.clear();
  rooms.remove(name);
  widthsLeft.remove(name);
  workspace->tab = recipe->tab;
  if (name == current) pendingDocks.clear();
  if (name == current) {
    applying = true;
    if (window) window->setProperty(kColumnsKeptProperty, false);
    ApplyRecipe(*recipe);
    applying = false;
  }
  Store();
  emit Changed();
  return true;
}

// ---- Laying out ----

void Workspaces::Apply(const Workspace& workspace) {
  if (!window) return;
  const OneColumnPass once(MiddleOf(window), PagesOf(window));
  applying = true;
  const int w0 = window->width();
  const int h0 = window->height();

  QString reason;
  bool fromRecipe = workspace.docks.isEmpty();
  pendingDocks.clear();
  if (!fromRecipe) {
    if (window->restoreState(workspace.docks, 0)) {
      fromRecipe = !RoomIsEnough(reason);
      // Qt shares a taller or shorter column out unevenly, and the next keep would take
      // that as the person's: the layout is laid again once the column is as it was kept.
      const QRect kept = rooms.value(workspace.name);
      if (!fromRecipe && kept.isValid() && DockRoom() != kept) {
        pendingDocks = workspace.docks;
        pendingRoom = kept;
        if (QWidget* middle = window->centralWidget()) middle->installEventFilter(this);
      }
    } else {
      fromRecipe = true;
      reason = QStringLiteral("%1 could not be restored, so its starting shape was used instead").arg(workspace.name);
    }
  }
  keptSplit = !fromRecipe;
  laidFromRecipe = fromRecipe;
  if (fromRecipe) {
    // A layout the user saved has no recipe of its own: it starts as Model does.
    const Recipe* recipe = RecipeFor(workspace.name);
    ApplyRecipe(recipe ? *recipe : recipes.first());
  }
  window->setProperty(kColumnsKeptProperty, !fromRecipe && widthsLeft.contains(workspace.name));

  if (const Recipe* recipe = RecipeFor(workspace.name); recipe && !recipe->focus.isEmpty()) PutAwayOthers(*recipe);

  for (const QPointer<QDockWidget>& dock : std::as_const(managedDocks)) {
    if (!dock) continue;
    if (dock->isFloating() && !dock->isVisible()) dock->show();
    if (dock->property("keskEmpty").toBool() && dock->isVisible()) dock->hide();
    dock->toggleViewAction()->setEnabled(true);
  }
  PutAwayIdleTools();

  pendingShown = DocksShown();

  UndoGrowth(window, w0, h0);
  QTimer::singleShot(0, window, [guarded = QPointer<QMainWindow>(window), w0, h0] { UndoGrowth(guarded, w0, h0); });
  if (const Recipe* recipe = RecipeFor(workspace.name); recipe && !recipe->focus.isEmpty()) {
    // The window settles its split only after this turn: a lift begun now is made again then.
    const bool lifted = GiveFocusItsHeight(*recipe, false);
    const QString name = workspace.name;
    QTimer::singleShot(0, this, [this, name, lifted] {
      if (const Recipe* later = RecipeFor(name); later && current == name) GiveFocusItsHeight(*later, lifted);
    });
  }

  applying = false;
  const Workspace* after = Find(workspace.name);
  emit Applied(after ? after->tab : -1);
  if (!reason.isEmpty()) emit Refused(reason);
}

// A panel opened on another workspace and left in the column, the Render panel tabbed
// over the tree say, would stand as a panel of its own above the tree and leave the
// study's panel a strip: a study's workspace holds only its own panels in the column.
void Workspaces::PutAwayOthers(const Recipe& recipe) {
  for (const QPointer<QDockWidget>& dock : std::as_const(managedDocks)) {
    if (!dock || dock->isHidden() || dock->isFloating()) continue;
    if (window->dockWidgetArea(dock) != Qt::LeftDockWidgetArea) continue;
    const bool listed = std::any_of(recipe.panels.begin(), recipe.panels.end(),
                                    [&dock](const PanelPlace& place) { return place.name == dock->objectName(); });
    if (!listed) dock->hide();
  }
}

// A layout kept while a sketch was open (at a quit, or on leaving the workspace for
// another) holds the Sketch dock shown and in front of the tree; given back with no sketch
// open, it stood there empty, saying "No sketch open", over the part's tree.
void Workspaces::PutAwayIdleTools() {
  if (!toolIdle || !window) return;
  QDockWidget* tree = PanelNamed(QStringLiteral("OutlinerDock"));
  bool stoodOverTree = false;
  for (const QPointer<QDockWidget>& dock : std::as_const(managedDocks)) {
    if (!dock || dock->isHidden() || !toolIdle(*dock)) continue;
    if (tree && window->tabifiedDockWidgets(dock).contains(tree)) stoodOverTree = true;
    dock->hide();
  }
  // The group's tab in front would otherwise be whichever one Qt takes next.
  if (stoodOverTree && !tree->isHidden()) tree->raise();
}

QSize Workspaces::ViewportRoom() const {
  if (!window || !window->centralWidget()) return QSize(-1, -1);
  if (window->layout()) window->layout()->activate();
  return window->centralWidget()->size();
}

bool Workspaces::RoomIsEnough(QString& reason) const {
  if (!window || !window->isVisible()) return true;
  const QSize room = ViewportRoom();
  if (room.width() >= 480 && room.height() >= 320) return true;
  reason = QStringLiteral("that layout left the viewport %1 by %2, under the %3 by %4 minimum. The starting layout was used")
               .arg(room.width())
               .arg(room.height())
               .arg(480)
               .arg(320);
  return false;
}

QRect Workspaces::DockRoom() const {
  if (!window || !window->centralWidget()) return QRect();
  const int top = window->centralWidget()->y();
  return QRect(0, top, window->width(), window->height() - top);
}

QStringList Workspaces::DocksShown() const {
  QStringList shown;
  for (const QPointer<QDockWidget>& dock : managedDocks)
    if (dock && !dock->isHidden()) shown << dock->objectName();
  return shown;
}

namespace {

struct AreaSizes {
  QList<QPointer<QDockWidget>> docks;
  QList<int> thickness;
  QList<int> cross;
  Qt::Orientation along = Qt::Horizontal;
};

void ResizeArea(QMainWindow* window, const AreaSizes& sizes) {
  QList<QDockWidget*> docks;
  for (const QPointer<QDockWidget>& dock : sizes.docks) {
    if (!dock) return;
    docks << dock;
  }
  window->resizeDocks(docks, sizes.thickness, sizes.along);
  if (docks.size() > 1) {
    window->resizeDocks(docks, sizes.cross, sizes.along == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
  }
}

}  // namespace

void Workspaces::ApplyRecipe(const Recipe& recipe) {
  if (!window) return;
  keptSplit = false;
  const int w = window->width();
  const int h = window->height();

  // 1. Dock every place that exists, shown or hidden; the shown ones that stand alone
  // are sized per area.
  QList<int> areaOrder;
  QHash<int, QList<QDockWidget*>> sizing;
  // A panel opened in another workspace, the Render panel say, is not this one's: laid
  // out from its shape a workspace shows the panels it names and no others.
  for (const QPointer<QDockWidget>& dock : std::as_const(managedDocks)) {
    if (!dock || dock->isHidden()) continue;
    const bool placed = std::any_of(recipe.panels.begin(), recipe.panels.end(),
                                    [&dock](const PanelPlace& place) { return place.name == dock->objectName(); });
    if (!placed) dock->hide();
  }
  for (const PanelPlace& place : recipe.panels) {
    QDockWidget* dock = PanelNamed(place.name);
    if (!dock) continue;
    dock->setFloating(false);
    window->addDockWidget(AreaOf(place.area), dock);
    if (!place.shown) {
      dock->hide();
      continue;
    }
    const bool empty = dock->property("keskEmpty").toBool();
    if (empty) {
      dock->hide();
    } else {
      dock->show();
    }
    if (!empty && place.tabWith.isEmpty()) {
      if (!areaOrder.contains(place.area)) areaOrder << place.area;
      sizing[place.area] << dock;
    }
  }
  // 2. Tabs: the place's dock becomes a tab over the one it is tabbed with.
  for (const PanelPlace& place : recipe.panels) {
    if (place.tabWith.isEmpty()) continue;
    QDockWidget* under = PanelNamed(place.tabWith);
    QDockWidget* over = PanelNamed(place.name);
    if (under && over) window->tabifyDockWidget(under, over);
  }
  // 3. Raised docks come to the front of their tab groups.
  for (const PanelPlace& place : recipe.panels) {
    if (!place.raise) continue;
    if (QDockWidget* dock = PanelNamed(place.name)) dock->raise();
  }
  // 4. Sizes, area by area.
  for (int area : std::as_const(areaOrder)) {
    const QList<QDockWidget*>& docks = sizing[area];
    const double share = recipe.areaShares.value(area, 0.2);
    double total = 0;
    for (const PanelPlace& place : recipe.panels)
      if (place.area == area && place.shown && place.tabWith.isEmpty()) total += place.share;
    if (total <= 0) total = 1;
    const bool across = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    int thickness = across ? int(h * share) : int(w * share);
    if (area == Qt::LeftDockWidgetArea) thickness = std::max(thickness, 300);
    const int crossLength = across ? w : h;
    AreaSizes sizes;
    sizes.along = across ? Qt::Vertical : Qt::Horizontal;
    for (QDockWidget* dock : docks) {
      double fraction = 1.0 / docks.size();
      for (const PanelPlace& place : recipe.panels) {
        if (place.name == dock->objectName()) {
          fraction = place.share / total;
          break;
        }
      }
      sizes.docks << dock;
      sizes.thickness << thickness;
      sizes.cross << int(crossLength * fraction);
    }
    ResizeArea(window, sizes);
    // The window settles its layout only after this turn; the sizes are asked again then,
    // while this is still the workspace shown: asked after another's kept layout was given
    // back, they laid this one's split over it.
    QTimer::singleShot(0, this, [this, guarded = QPointer<QMainWindow>(window), sizes, laidOut = current] {
      if (guarded && current == laidOut) ResizeArea(guarded, sizes);
    });
  }
  // 5. A workspace that never had a tab takes its recipe's.
  if (Workspace* workspace = Find(recipe.name); workspace && workspace->tab < 0) workspace->tab = recipe.tab;
}

bool Workspaces::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The type is asked before the guard: see below.
  if ((type == QEvent::Resize || type == QEvent::Move) && !pendingDocks.isEmpty() && !pendingCheck && window &&
      ((watched == window && type == QEvent::Resize) ||
       (watched == window->centralWidget() && (type == QEvent::Move || type == QEvent::Resize)))) {
    pendingCheck = true;
    // The column is measured once the window has laid itself out after this event.
    QTimer::singleShot(0, this, [this] {
      pendingCheck = false;
      if (pendingDocks.isEmpty() || !window || applying || DockRoom() != pendingRoom) return;
      // A separator being dragged, or a panel opened or closed since, is the person's
      // layout from now on.
      if (QGuiApplication::mouseButtons() != Qt::NoButton || DocksShown() != pendingShown) {
        pendingDocks.clear();
        return;
      }
      const QByteArray docks = pendingDocks;
      pendingDocks.clear();
      applying = true;
      window->restoreState(docks, 0);
      for (const QPointer<QDockWidget>& dock : std::as_const(managedDocks))
        if (dock && dock->property("keskEmpty").toBool() && dock->isVisible()) dock->hide();
      PutAwayIdleTools();
      applying = false;
      emit LaidAgain();
    });
  }
  // The type is asked first: while the window is being destroyed its children's events
  // still reach this filter, and the guard's pointer is no main window any more by then.
  if (event->type() == QEvent::Resize && watched == window && started && !applying) {
    const auto* resized = static_cast<const QResizeEvent*>(event);
    if (resized->oldSize().height() != resized->size().height()) {
      const QString name = current;
      // The docks take their new heights when the window lays itself out, after this event.
      QTimer::singleShot(0, this, [this, name] {
        if (const Recipe* recipe = RecipeFor(name); recipe && !recipe->focus.isEmpty() && current == name && !applying)
          GiveFocusItsHeight(*recipe, false);
      });
    }
  }
  // A side column resized while a button is held is one the person dragged: its width
  // is theirs from now on.
  if (type == QEvent::Resize && started && !applying && window && watched != window &&
      QGuiApplication::mouseButtons() != Qt::NoButton) {
    const auto* resized = static_cast<const QResizeEvent*>(event);
    auto* dock = qobject_cast<QDockWidget*>(watched);
    // A panel resized by the person: their layout from now on.
    if (dock && !dock->isFloating() && resized->oldSize().isValid() &&
        resized->oldSize().width() != resized->size().width()) {
      const Qt::DockWidgetArea area = window->dockWidgetArea(dock);
      if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        window->setProperty(kColumnsKeptProperty, true);
    }
  }
  // Not while a separator is dragged: a split the person makes is theirs.
  if (event->type() == QEvent::Resize && started && !applying && watched != window &&
      QGuiApplication::mouseButtons() == Qt::NoButton) {
    const auto* resized = static_cast<const QResizeEvent*>(event);
    const Recipe* recipe = RecipeFor(current);
    if (recipe && !recipe->focus.isEmpty() && watched->objectName() == recipe->focus &&
        resized->size().height() < resized->oldSize().height() && !liftPending) {
      liftPending = true;
      const QString name = current;
      QTimer::singleShot(0, this, [this, name] {
        liftPending = false;
        if (const Recipe* later = RecipeFor(name); later && current == name && !applying) GiveFocusItsHeight(*later, false);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

// A study's panel is what its workspace is for: a kept layout, or a model tree grown
// since, that leaves it a strip under the tree gives it back its share of the column.
// A split the person chose that still leaves it most of that share is kept.
bool Workspaces::GiveFocusItsHeight(const Recipe& recipe, bool always) {
  if (!window || !window->isVisible()) return false;
  QDockWidget* focus = PanelNamed(recipe.focus);
  QDockWidget* tree = PanelNamed(QStringLiteral("OutlinerDock"));
  if (!focus || !tree || focus->isHidden() || tree->isHidden() || focus->isFloating() || tree->isFloating()) return false;
  if (window->dockWidgetArea(focus) != window->dockWidgetArea(tree)) return false;
  if (window->tabifiedDockWidgets(focus).contains(tree)) return false;
  // A panel the workspace does not hold, the Render panel tabbed over the tree say, keeps
  // the height it was given: the lift moves height between the workspace's own panels only.
  const auto holdsOnlyItsOwn = [this, &recipe](QDockWidget* dock) {
    for (const QDockWidget* other : window->tabifiedDockWidgets(dock)) {
      if (other->isHidden()) continue;
      // The Result Summary a solve opens over the tree is the study's own too.
      const bool own = std::any_of(recipe.panels.begin(), recipe.panels.end(), [other](const PanelPlace& place) {
        return (place.shown || place.name == QLatin1String("ResultDock")) && place.name == other->objectName();
      });
      if (!own) return false;
    }
    return true;
  };
  if (!holdsOnlyItsOwn(tree) || !holdsOnlyItsOwn(focus)) return false;
  // Laid out only now that the lift is the workspace's to make: laying the window out
  // early would fix a height another panel asked for before the window settles it.
  if (window->layout()) window->layout()->activate();
  double treeShare = 0;
  double focusShare = 0;
  for (const PanelPlace& place : recipe.panels) {
    if (place.name == tree->objectName()) treeShare = place.share;
    if (place.name == focus->objectName()) focusShare = place.share;
  }
  if (treeShare + focusShare <= 0) return false;
  // In places, the rows of tabs included: a height asked of a page in front of its tabs
  // is its place's (DockPlaceHeight).
  const int treeRow = DockPlaceHeight(*window, tree) - tree->height();
  const int focusRow = DockPlaceHeight(*window, focus) - focus->height();
  const int column = focus->height() + tree->height() + treeRow + focusRow;
  const int share = int(column * focusShare / (treeShare + focusShare));
  int wanted = share;
  // On a laptop's short column the tree's share was its header over two rows: where the
  // panel keeps its least beside it, the tree keeps room for the part's first rows. A tree
  // behind the Result Summary's tab is not measured: its height is the one it last stood at.
  const bool treeInFront = !tree->visibleRegion().isEmpty();
  const int treeRoom = treeInFront ? DockTreeRoom(tree) : 0;
  const int focusLeast = std::max(focus->minimumSizeHint().height(), focus->minimumHeight());
  const bool roomForBoth = treeInFront && column - treeRoom >= focusLeast + focusRow;
  if (roomForBoth) wanted = std::min(wanted, column - treeRoom);
  // The tree's place against its room: a tree in front of the Result Summary's tab gives
  // the tabs' row of its place, and asked for its room it comes out that row short.
  const bool treeSqueezed = roomForBoth && tree->height() + treeRow < treeRoom;
  const int focusPlace = focus->height() + focusRow;
  // Short of its share by more than a twentieth, the panel is given it: at two thirds of
  // the column a quarter short left the tree half of it.
  if (!always && !treeSqueezed && focusPlace * 20 >= share * 19) return false;
  // A split given back as it was left stands, short of a panel left a strip: below its
  // least, or under a third of its share. A panel the person dragged down to a strip
  // still stands above its least, and is what the lift is for. A tree kept short of its
  // rows stands too: this is looked at on any resize, and a lift made only when one
  // happened to come after the layout was given back, its rows or the study's answer
  // already in, brought the column back in one shape on a quiet machine and in another
  // on a busy one.
  const bool aStrip = focus->height() < focusLeast || focusPlace * 3 < share;
  if (!always && keptSplit && !aStrip) return false;
  window->resizeDocks({tree, focus}, {column - wanted, wanted}, Qt::Vertical);
  // The split moves only on the window's next layout pass; until then the separator is
  // drawn, and grabbed, where the panel stood before the lift, and a drag begun there
  // lands in the panel instead of on the separator.
  if (window->layout()) window->layout()->activate();
  return true;
}

void Workspaces::ResplitColumn(const QString& dockName) {
  if (!window) return;
  const Recipe* recipe = RecipeFor(current);
  if (!recipe) return;
  bool tabbed = false;
  for (const PanelPlace& place : recipe->panels)
    if (place.name == dockName && !place.tabWith.isEmpty()) tabbed = true;
  if (!tabbed) return;
  QList<QDockWidget*> docks;
  QList<int> heights;
  for (const PanelPlace& place : recipe->panels) {
    if (place.area != Qt::LeftDockWidgetArea || !place.tabWith.isEmpty() || !place.shown) continue;
    QDockWidget* dock = PanelNamed(place.name);
    if (!dock || !dock->isVisible()) continue;
    docks << dock;
    heights << int(window->height() * place.share);
  }
  if (docks.size() > 1) window->resizeDocks(docks, heights, Qt::Vertical);
}
