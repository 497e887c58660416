#pragma once

// The program's one top-level window and its composition root. It makes the families
// (window/WindowFamilies.h holds them; each sees the window only through its own
// window/<room>/<Name>Context.h, which its room's answerer answers) and keeps the window's
// own: the building steps, the dock widgets and pages they make, the part in hand's facts
// that nearly every family reads, and the voice's last message.
//
//   MainWindow.cpp               composition, lifetime, the four words said on the window
//   MainWindowEvents.cpp         events, the screen fit, the first paint, the context menu
//   MainWindowBuild.cpp          the viewport, the centre column, the trees as found
//   MainWindowDocks.cpp          the dock widgets and what their handlers reach
//   MainWindowChrome.cpp         navigation tips, the graphics verdict, menu entries by name
//   MainWindowWiring.cpp         the view buttons and the hand overlay
//   MainWindowEmptyPart.cpp      a new empty part, nobody at the window
//   MainWindowDocumentsPark.cpp  what the window shows parked with a document and put back
//   MainWindowRunAnswers.cpp     the answers of the runs that build, section and pattern
//   MainWindowStudyReportMenu.cpp the study report's menu entries

#include "commands/Subject.h"
#include "common/FieldRecord.h"
#include "common/LazyPanel.h"
#include "projectfiles/Arrangement.h"
#include "window/CentreStack.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"
#include "window/WindowFamilies.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class EngineSession;
class HandOverlay;
class History;
class MacroRecorder;
class ModelHand;
class NavCube;
class QAction;
class QDockWidget;
class QFileInfo;
class QListWidget;
class QMenu;
class QTreeWidget;
class QVBoxLayout;
class RecordDock;
class SectionView;
class SlmState;
class ViewportWidget;
struct EngineReply;
struct OpenDocument;
struct SheetEdge;

class MainWindow : public QMainWindow, public WindowFamilies {
  Q_OBJECT

 public:
  // The render family, not QWidget's painting into a device, is what the window's
  // render() means.
  using WindowFamilies::render;

  // ---- Composition and lifetime (MainWindow.cpp) ----
  MainWindow();
  ~MainWindow() override;

  // ---- The voice is the voice family's (voice()); these four, said from nearly
  //      everywhere, go to it, and are not heard once the families are gone ----
  void SayEngine(const QString& text, bool warning);
  void ShowOnInfoLine(const QString& text);
  void SayRefused(const QString& what, const QString& reason);
  void RefreshStatus();
  // Said or held last; the voice's RefreshStatus shows it over the part summary. The
  // window keeps it, as nearly everything reads it.
  QString lastMessage;

  // ---- Events and screen fit (MainWindowEvents.cpp) ----
  // Fits the window into its screen's available area now and once more on the next
  // pass of the event loop, and again when the window manager's frame first shows; a
  // maximised or full-screen window is left alone, and a window closed maximised is
  // maximised again.
  void FitToScreen();
  void FitOnce();
  // Set by FitToScreen until the window manager's frame has been measured once.
  bool fitWhenFramed = false;
  // The layout settings key that says the window was closed maximised.
  static const QString kClosedMaximisedKey;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override;

  // ---- Building steps (MainWindowBuild.cpp, MainWindowDocks.cpp) ----
  void BuildViewport();
  void BuildDocks();
  QStringList PropertiesSaid() const;
  // The Assist page's holder in the centre stack; null before it is added.
  QWidget* AssistPageNow() const;
  // The model tree: the outliner, else the tree that carries its hand id.
  QTreeWidget* ModelTree() const;
  // The Properties tree: the details panel's, else the tree that carries its hand id.
  QTreeWidget* PropertiesTree() const;
  bool SetRoundingRadius(const QString& text, QString& reason);

  // ---- Chrome upkeep (MainWindowChrome.cpp) ----
  void NoteNavigation();
  void ViewportVerdictArrived(bool canDraw);
  void NoteWhatCanBeDrawn();
  // A menu entry by its text as shown, from the menus' label index; null when none.
  QAction* MenuItem(const QString& text) const;
  // The first menu entry whose hand id is id, searched through the menu bar; null when none.
  QAction* Command(const QString& id) const;
  // The Results menu's study report actions (MainWindowStudyReportMenu.cpp).
  void BuildStudyReportActions(QMenu* menu);

  // ---- The view buttons and the hand overlay (MainWindowWiring.cpp) ----
  void PlaceViewButtons();
  QRect NavBarRect() const;
  QSize ViewportSize() const;
  void BuildHandOverlay();
  void NoteHandStatus();

  // ---- A new empty part and nobody at the window (MainWindowEmptyPart.cpp) ----
  void NewEmptyPart();
  // Marks the window as having nobody at it; never cleared.
  void NobodyIsHere();

  // ---- The window's side of the documents (DocumentsFamily): what it shows moves into a
  //      record and back (MainWindowDocumentsPark.cpp) ----
  void ParkWindowInto(OpenDocument& record);
  void PutBackFrom(OpenDocument& record);
  // True when the part in hand on its live session has a whole spec that differs from
  // the one its file was last written from.
  bool HandUnwritten() const;
  void ShowHomePage();
  void PutDownResultOfAnotherDocument();
  void PutAwayIdleSketchTab();

  // ---- The answers of the runs that build, section and pattern a part
  //      (MainWindowRunAnswers.cpp; the spec verbs and the import are answers()') ----
  void TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document);
  void TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                        const QString& folder, int document);
  void TookSection(const EngineReply& reply, const QFileInfo& solid);
  void TookPattern(const EngineReply& reply, const QFileInfo& solid);
  void TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig, int document);
  void TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document);
  // Runs the Drawing Sheet dialog (parent, part, spec out, edges, why no edges); true
  // when accepted. Null asks AskForDrawingSheet; a test puts its own answer here.
  std::function<bool(QWidget* parent, const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                     const QString& edgesRefused)>
      askForDrawingSheet;
  // The Standard Part command asks for the engine's command line; a test may point
  // this elsewhere.
  std::function<QString()> locateEngine;

  // ---- What the building steps make, read by the families through their contexts ----
  History* history = nullptr;
  SlmState* slm = nullptr;
  // The window's one macro recorder; the dimension box and the Properties tree offer it
  // their acts.
  MacroRecorder* macroRecorder = nullptr;
  // Null once the viewport is gone; a guarded pointer, because a connection to its
  // destruction would run while the window itself is being taken down.
  QPointer<ViewportWidget> viewport;
  QPointer<QWidget> centreColumn;
  QVBoxLayout* centreLayout = nullptr;
  QPointer<CentreStack> centreStack;
  RecordDoorList doors;
  RecordDock* resultsDock = nullptr;
  ModelHand* hand = nullptr;
  NavCube* navCube = nullptr;
  QPointer<HandOverlay> handOverlay;  // drawn over the viewport, made by BuildHandOverlay
  QTreeWidget* details = nullptr;   // the Properties tree, hand id "properties.rows"
  QTreeWidget* outliner = nullptr;  // the model tree, hand id "outliner.rows"
  QDockWidget* outlinerDock = nullptr;  // "OutlinerDock", "Model Tree"
  QDockWidget* detailsDock = nullptr;   // "DetailsDock", "Properties"
  QDockWidget* contentDock = nullptr;   // "ContentDock", "Content"
  QDockWidget* slmDock = nullptr;       // "SlmPanelDock", "AI Jobs"
  QDockWidget* studyDock = nullptr;     // "StudyDock", "Simulation"
  QDockWidget* thermalDock = nullptr;   // "ThermalDock", "Thermal"
  QDockWidget* mediaDock = nullptr;     // "MediaDock", "Media"
  QListWidget* contentList = nullptr;   // "content.flat-list"
  // The section sheet's view of the outline.
  LazyPanel<SectionView> sectionView;

  // ---- The part in hand, as nearly every family reads it ----
  // Its session (absent when none is open) and its spec.
  QPointer<EngineSession> session;
  QJsonObject partSpec;
  QString projectRoot;  // the open project folder, empty when none
  // The part in hand beside the part session (session above). Named so because hand
  // already names the model's hand.
  PartOnSession partInHand;
  QString openPath;     // the solid that sections, patterns and drawings work on; set by NoteWhatIsOpen
  QString openPathWhy;  // why nothing is open, as NoteWhatIsOpen was last told
  Arrangement arrangement;  // the project's layers and selection sets
  // Its faces, edges and vertices, its name and its history position.
  QList<PartSubshape> subshapes;
  QString partName;
  int handAt = 0;
  int handOf = 0;
  int pickedVertex = -1;
  double probeYieldMPa = 0;  // the yield of the result probe's local factor of safety, 0 when unknown
  // The open study's field and the column the viewport shows (-1 none); the probe
  // sentence of a vertex comes from the field display.
  FieldRecord fieldRecord;
  int fieldColumnShown = -1;
  // The Properties rows being filled, their technical rows open, and whether they last
  // spoke of a feature, as panels().ShowHandDetails noted it.
  bool fillingDetails = false;
  bool technicalOpen = false;
  bool detailsShowFeature = false;

  // ---- Composition bookkeeping ----
  QElapsedTimer buildClock;
  // Counts the children that came to or left the window itself, so that a search of them
  // is done again only when they changed.
  quint64 directChildrenMoves = 0;
  bool remembersLast = false;  // turned on by start-up once the window is shown and fitted
  bool nobodyHere = false;
  QString verdictSaid;  // the last graphics verdict written to standard error

 signals:
  void ParametersChanged();
  void ProjectLoaded();
  void SubjectChanged(const Subject& subject);

 protected:
  void childEvent(QChildEvent* event) override;
  // The widgets that came to the window, counted in the order they came: the docks keep
  // their place in the Window menu however they are raised and tabbed.
  quint64 childrenBorn = 0;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Writes a construction step's time when KESK_TIMING is set and restarts the clock.
  void Mark(const char* step);
};

// A sample's folder, shipped or copied, takes no new parts.
bool OffersFolderIsASample(const QString& folder);
