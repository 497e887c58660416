#pragma once

// The program's one top-level window and its composition root. It builds the families
// (window/<Name>Family.h, each seeing the window through window/<Name>Context.h, the
// window's answers in MainWindowContext) and keeps what is its own:
//
//   MainWindow.cpp          composition, lifetime, the voice said on the window
//   MainWindowEvents.cpp    events, the screen fit, the first paint, the context menu
//   MainWindowBuild.cpp     docks, tool row, the centre column and its stack, the
//                           Properties and Model trees as found
//   MainWindowChrome.cpp    menus and navigation tips kept up to date
//   MainWindowEmptyPart.cpp a new empty part, nobody at the window
//   MainWindowWiring.cpp    the view buttons and the hand overlay
//
// What has not left the window yet is declared below in blocks named for its family.

#include "common/Preferences.h"
#include "project/Project.h"
#include "window/PartOnSession.h"
#include "window/WindowFamilies.h"
#include "forms/KindFormPlace.h"
#include "commands/ContextEntry.h"
#include "window/Arrangement.h"
#include "window/CentreStack.h"
#include "common/LazyPanel.h"
#include "window/RecordKinds.h"
#include "commands/Subject.h"
#include "common/FieldRecord.h"
#include "records/PosesRecord.h"
#include "project/ModelRows.h"
#include "window/PartSession.h"
#include "window/MeasureWords.h"
#include "engine/EngineSession.h"
#include "engine/Engine.h"
#include "sketch/SketchFile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QPointF>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct SheetEdge;  // sheet family
// drawing: the record pages the openers fill
// video
class QAction;
class EngineSession;
class History;
class HandOverlay;
class ModelHand;
class MacroRecorder;
class NavCube;
class QDockWidget;
class QFileInfo;
struct EngineReply;
class QMenu;
class QKeySequence;
class QTimer;
class QTreeWidget;
class QListWidget;
class QVBoxLayout;
class RecordDock;
class SlmState;
class SectionView;
class ViewportWidget;
struct OpenDocument;

class MainWindow : public QMainWindow, public WindowFamilies {
  Q_OBJECT

 public:
  // The render family, not QWidget's painting into a device, is what the window's
  // render() means.
  using WindowFamilies::render;
  // ---- Composition and lifetime (MainWindow.cpp) ----
  MainWindow();
  ~MainWindow() override;

  // ---- Events and screen fit (MainWindowEvents.cpp) ----
  // Fits the window into its screen's available area now and once more on the next
  // pass of the event loop; a maximised or full-screen window is left alone, and a
  // window closed maximised is maximised again.
  void FitToScreen();
  // The layout settings key that says the window was closed maximised.
  static const QString kClosedMaximisedKey;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override;

  // ---- The one voice: the voice family's (voice()); these four, said from nearly
  //      everywhere, go to it (MainWindow.cpp) ----
  void SayEngine(const QString& text, bool warning);
  void ShowOnInfoLine(const QString& text);
  void SayRefused(const QString& what, const QString& reason);
  void RefreshStatus();

  // ---- Centre column (MainWindowBuild.cpp; the status bar is the voice family's) ----
  QStringList PropertiesSaid() const;
  void BuildViewport();
  void BuildDocks();

  // ---- The Assist page's holder (MainWindowBuild.cpp); the centre pages are
  //      PagesFamily's (pages()) ----
  // The Assist page's holder in the centre stack; null before it is added.
  QWidget* AssistPageNow() const;

  // ---- Chrome upkeep (MainWindowChrome.cpp) ----
  void NoteNavigation();
  void ViewportVerdictArrived(bool canDraw);
  void NoteWhatCanBeDrawn();

  // ---- A new empty part and nobody at the window (MainWindowEmptyPart.cpp) ----
  void NewEmptyPart();
  // Marks the window as having nobody at it; never cleared.
  void NobodyIsHere();

  // ---- Wiring of the viewport, docks and pages (MainWindowWiring.cpp) ----
  void PlaceViewButtons();
  QRect NavBarRect() const;
  QSize ViewportSize() const;
  void BuildNavBar();
  void BuildHandOverlay();
  void NoteHandStatus();

  // What the main toolbar reads of the window and its context answers.
  Arrangement arrangement;  // the project's layers and selection sets

  // ---- The window's side of the documents (DocumentsFamily): what it shows moves into a
  //      record and back (MainWindowDocumentsPark.cpp); the part build runs are
  //      RunsFamily's (runs()) ----
  void ParkWindowInto(OpenDocument& record);
  void PutBackFrom(OpenDocument& record);
  // True when the part in hand on its live session has a whole spec that differs from
  // the one its file was last written from.
  bool HandUnwritten() const;
  void ShowHomePage();
  void PutDownResultOfAnotherDocument();
  void PutAwayIdleSketchTab();
  QString openPath;  // the solid that sections, patterns and drawings work on; set by NoteWhatIsOpen
  QString openPathWhy;  // why nothing is open, as NoteWhatIsOpen was last told

  // A menu entry by its text as shown, from the menus' label index; null when none.
  QAction* MenuItem(const QString& text) const;
  // The first menu entry whose hand id is id, searched through the menu bar; null when none.
  QAction* Command(const QString& id) const;

  // ---- The voice's last message: said or held last; the voice's RefreshStatus shows it
  //      over the part summary. The window keeps it, as nearly everything reads it ----
  QString lastMessage;

  // The families are WindowFamilies' (window/WindowFamilies.h); the blocks below are
  // carried there as families land.
  // ---- Parts of the window that their families build ----
  History* history = nullptr;
  SlmState* slm = nullptr;
  // Null once the viewport is gone; a guarded pointer, because a connection to its
  // destruction would run while the window itself is being taken down.
  QPointer<ViewportWidget> viewport;
  QPointer<QWidget> centreColumn;
  QVBoxLayout* centreLayout = nullptr;
  QPointer<CentreStack> centreStack;
  RecordDock* resultsDock = nullptr;
  ModelHand* hand = nullptr;
  NavCube* navCube = nullptr;
  QTreeWidget* details = nullptr;   // the Properties tree, hand id "properties.rows"
  QTreeWidget* outliner = nullptr;  // the model tree, hand id "outliner.rows"
  // The model tree: the outliner, else the tree that carries its hand id.
  QTreeWidget* ModelTree() const;
  // The Properties tree: the details panel's, else the tree that carries its hand id.
  QTreeWidget* PropertiesTree() const;
  RecordDoorList doors;

  QString pendingWorkspace;  // asked for before the workspaces were started

  // The part in hand: its session (absent when none is open) and its spec.
  QPointer<EngineSession> session;
  QJsonObject partSpec;
  QString projectRoot;  // the open project folder, empty when none

  // The part in hand beside the part session (session above). Named so because hand
  // already names the model's hand.
  PartOnSession partInHand;
  // The Standard Part command asks for the engine's command line; a test may point
  // this elsewhere.
  std::function<QString()> locateEngine;

  // Composition bookkeeping.
  QElapsedTimer buildClock;
  // Counts the children that came to or left the window itself, so that a search of them
  // is done again only when they changed.
  quint64 directChildrenMoves = 0;
  bool remembersLast = false;  // turned on by start-up once the window is shown and fitted
  bool nobodyHere = false;

  // ---- The docks (their contents and handlers are DocksFamily's; the dock widgets,
  //      made by BuildDocks in MainWindowDocks.cpp, stay here for the many families
  //      that read them) and what the docks' handlers reach of other families ----
  void FitOnce();
  // Window operations whose families have not landed: each refuses with its sentence.
  bool SetRoundingRadius(const QString& text, QString& reason);
  // Whether the Properties last spoke of a feature, as panels().ShowHandDetails noted it.
  bool detailsShowFeature = false;

  QDockWidget* outlinerDock = nullptr;  // "OutlinerDock", "Model Tree"
  QDockWidget* detailsDock = nullptr;   // "DetailsDock", "Properties"
  QDockWidget* contentDock = nullptr;   // "ContentDock", "Content"
  QDockWidget* slmDock = nullptr;       // "SlmPanelDock", "SLM"
  QDockWidget* studyDock = nullptr;     // "StudyDock", "Simulation"
  QDockWidget* thermalDock = nullptr;   // "ThermalDock", "Thermal"
  QDockWidget* mediaDock = nullptr;     // "MediaDock", "Media"
  QListWidget* contentList = nullptr;   // "content.flat-list"
  bool fillingDetails = false;
  bool technicalOpen = false;
  // The part in hand's faces, edges and vertices, its name and its history position.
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
  QString verdictSaid;  // the last graphics verdict written to standard error
  QPointer<HandOverlay> handOverlay;  // drawn over the viewport, made by BuildHandOverlay

  // The Results menu's study report actions (MainWindowStudyReportMenu.cpp).
  void BuildStudyReportActions(QMenu* menu);

  // ---- answers family: spec verb runs, the part-level verbs, the build, import,
  //      assembly, rig, section and pattern answers, the Properties head pass and the
  //      panel fillers (MainWindowRunAnswers.cpp; the spec verbs, the import, the head
  //      pass and the fillers are AnswersFamily, answers()) ----
  // Runs the Drawing Sheet dialog (parent, part, spec out, edges, why no edges); true
  // when accepted. Null asks AskForDrawingSheet; a test puts its own answer here.
  std::function<bool(QWidget* parent, const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                     const QString& edgesRefused)>
      askForDrawingSheet;
  // The answers of the runs that build, section and pattern a part.
  void TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document);
  void TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                        const QString& folder, int document);
  void TookSection(const EngineReply& reply, const QFileInfo& solid);
  void TookPattern(const EngineReply& reply, const QFileInfo& solid);
  void TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig, int document);
  void TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document);
  // The section sheet's view of the outline.
  LazyPanel<SectionView> sectionView;
  // ---- panels family: PanelsFamily (window/PanelsFamily.h, reached as panels()) ----

  // ---- sketchmacro family: the window's one macro recorder, made with the window;
  //      the dimension box and the Properties tree offer it their acts ----
  MacroRecorder* macroRecorder = nullptr;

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
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Writes a construction step's time when KESK_TIMING is set and restarts the clock.
  void Mark(const char* step);
};

// New Part family (faces): a sample's folder, shipped or copied, takes no new parts.
bool OffersFolderIsASample(const QString& folder);
