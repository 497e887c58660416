#pragma once

// The main window's named dock layouts. A workspace is a name, the window's saved
// dock state for it and a remembered viewport tab. Seven are built in, each with a
// recipe from which its layout is made whenever no saved state can be used; the user
// can save the present arrangement under a new name, delete workspaces and give a
// built-in one back its shipped shape. All of them live in the layout settings, group
// "Workspaces". GUI thread only.

#include "common/LayoutStore.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QRect>
#include <QStringList>

#include <functional>

class QDockWidget;
class QMainWindow;
class QSettings;
class QToolBar;

// Set on the main window while its docks stand as a kept layout gave them back, cleared
// while they stand as a workspace's recipe laid them out: the widths then are the
// person's, and a panel does not widen its column for its own rows.
inline constexpr char kColumnsKeptProperty[] = "keskColumnsKept";

struct Workspace {
  QString name;
  QByteArray docks;  // QMainWindow::saveState(0); empty when never captured or reset
  int tab = -1;      // the viewport tab remembered for it; -1 for none
  bool builtIn = false;
};

struct ShippedBuiltIn {
  QString name;
  int revision = 0;  // the store revision in which it was first shipped
};

class Workspaces : public QObject {
  Q_OBJECT

 public:
  // One dock's place in a recipe. Areas are Qt's numbers: 1 left, 2 right, 4 top, 8 bottom.
  struct PanelPlace {
    QString name;
    int area = 1;
    bool shown = false;
    double share = 1.0;  // of its area's length, among the area's docks that stand alone
    QString tabWith;     // the dock this one is tabbed over; empty when it stands alone
    bool raise = false;
  };

  struct Recipe {
    QString name;
    int sinceRevision = 0;
    int tab = -1;
    QHash<int, double> areaShares;  // thickness of each area as a share of the window
    QList<PanelPlace> panels;
    QString focus;  // the dock the workspace is for, which takes the column's height
  };

  // The revision every store is written with; older stores lose the saved states of
  // the built-ins, whose recipes changed since.
  static constexpr int kRevision = 10;

  Workspaces(QMainWindow* window, const QList<QDockWidget*>& docks, QObject* parent);

  void Start(const QString& wanted);
  void SwitchTo(const QString& name);
  bool SaveAs(const QString& name, QString& reason);
  bool Remove(const QString& name, QString& reason);
  bool ResetToBuiltIn(const QString& name, QString& reason);
  void Capture();
  // Keeps the layout as the person left it with a project about to be let go: what the
  // window puts away as it goes (the project's result, the Results dock) is no choice of
  // theirs, and a workspace left for the next project's in the same turn keeps this one.
  void KeepAsLeft();
  // Keeps the layout as it stands now that a page in the middle is about to hold the docks
  // aside (layoutAside): a workspace left, or the window closed, while it is in front keeps
  // the layout the person had before it came.
  void KeepBeforeAside();
  void Store() const;
  void Load();
  void Apply(const Workspace& workspace);
  void ApplyRecipe(const Recipe& recipe);
  // True when the focus dock was given its share; always gives it whatever it has.
  bool GiveFocusItsHeight(const Recipe& recipe, bool always);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Hides the panels in the tree's column that the recipe does not name.
  void PutAwayOthers(const Recipe& recipe);
  // Hides the panels whose tool is not in use (toolIdle), the tree coming forward where
  // one of them stood over it.
  void PutAwayIdleTools();
  void ResplitColumn(const QString& dockName);
  bool RoomIsEnough(QString& reason) const;
  // The window's size and the top of its middle, the band the side docks stand in.
  QRect DockRoom() const;
  QStringList DocksShown() const;
  QSize ViewportRoom() const;

  Workspace* Find(const QString& name);
  const Workspace* Find(const QString& name) const;
  bool Has(const QString& name) const;
  bool IsBuiltIn(const QString& name) const;
  QDockWidget* PanelNamed(const QString& name) const;
  const Recipe* RecipeFor(const QString& name) const;
  void NoteViewportTab(int tab) { viewportTab = tab; }
  int TabOfCurrent() const;
  QStringList Names() const;

  // The fixed tables of the workspace bar, the menus and the start page.
  static QStringList TaskMenus();
  static QStringList TaskMenusOf(const QString& name);
  static QString RibbonTabName(const QString& name);
  // The name a sentence gives a workspace: its tab's label, else its own name.
  static QString ShownName(const QString& name);
  // True for every workspace but the two studies': it shows the part itself, in its own
  // colours, and a study's result field and solver mesh are put away while it is in front.
  static bool ShowsThePartItself(const QString& name);
  static QIcon WorkspaceIcon(const QString& name);
  static QString WorkspaceAbout(const QString& name);

  static QList<Recipe> BuiltIns();
  static QList<ShippedBuiltIn> Shipped();

  QPointer<QMainWindow> window;
  QList<QPointer<QDockWidget>> managedDocks;
  QList<Workspace> workspaces;
  QStringList offered;
  QList<Recipe> recipes;
  QString current;
  int viewportTab = -1;
  bool started = false;
  bool liftPending = false;  // a lift of the focus panel waits for the next turn
  bool applying = false;
  // A kept layout restored into a column of another height than it was kept in (the
  // window not yet fitted to its screen, Home's page without the rows over the view):
  // restored again once the column is that height, so that its docks keep their sizes.
  QByteArray pendingDocks;
  // By workspace, the window's size and the top of its middle when its docks were kept:
  // their sizes hold for a column of that height. None when not known.
  QHash<QString, QRect> rooms;
  QRect pendingRoom;
  // The workspaces whose kept docks hold column widths the person left: given back from
  // the store at a start, or kept after a column was dragged. A layout kept from what a
  // recipe laid out is not one of them, so its panels still widen it for their rows.
  QSet<QString> widthsLeft;
  QStringList pendingShown;  // the docks shown when it was restored: another set, and it is not laid again
  // True while the column's split stands as a kept layout gave it back: the panel the
  // workspace is for keeps the height it was left at unless that leaves it a strip, for
  // the Result Summary the window sized for its rows, kept beside it, is no squeeze.
  bool keptSplit = false;
  // True when the workspace last applied was laid out from its recipe, not given back
  // from a kept layout: a first visit, or one reset to its shipped shape.
  bool laidFromRecipe = false;
  bool pendingCheck = false;
  // True while a page in the middle holds the docks aside (Home puts the panels away):
  // what stands on screen then is no layout of the workspace's, and is not kept as one.
  std::function<bool()> layoutAside;
  // The workspace whose layout KeepAsLeft kept, until the window's next turn.
  QString heldAsLeft;
  // True for a panel whose tool is not in use now, the Sketch dock with no sketch open: a
  // layout kept while the tool ran shows it, and would give it back empty over the tree.
  std::function<bool(const QDockWidget&)> toolIdle;

 signals:
  // The docks' layout is about to be kept: what a dock holds that is made late is made
  // now, for a hidden dock's contents are kept in its layout too.
  void AboutToKeep();
  void Changed();
  void Refused(const QString& reason);
  void Applied(int tab);
  // The workspace's kept layout was given back again once its column settled: it holds
  // the rows of tools as they stood when it was kept (hidden under Home, say), and what
  // shows them puts them as the window shows them now, as it does once a workspace is
  // applied.
  void LaidAgain();
};

// True when the group "Workspaces" holds any key or subgroup.
bool StoreEverWritten(QSettings& settings);
// The built-ins to add to a loaded list, in shipped order.
QStringList BuiltInsOwed(bool everWritten, int revision, const QStringList& offered, const QStringList& present,
                         const QList<ShippedBuiltIn>& shipped);

// The row of workspace tabs along the top of the window; refilled on every change.
QToolBar* MakeWorkspaceBar(QMainWindow* window, Workspaces* workspaces);
// While a drawing sheet is in front the row names it, checked in place of the workspace.
void MarkDrawingOnWorkspaceBar(QToolBar* bar, bool drawingInFront);
// The same for what is in front that is no workspace's: "Drawing" or "Scan", or empty
// when a workspace's own page is. A scan's tab puts the workspaces' tabs aside, as none
// of them has anything to do to a scan.
void MarkDocumentOnWorkspaceBar(QToolBar* bar, const QString& inFront);
// Whether a workspace bar of the window names a drawing sheet in front just now.
bool DrawingMarkedOnWorkspaceBar(const QMainWindow* window);
