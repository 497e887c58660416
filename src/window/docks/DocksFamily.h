#pragma once

// The docks' contents and handlers in the window: the model tree's eye column and its
// Space key, the Properties' edits and the rows they follow, the panels tabbed into the
// tree column and kept inside the screen, the media panel of the Media dock with the
// media page drawn from it, and the viewport's picks told to the rest of the window.
// The dock widgets themselves are made by the window's building steps and stay the
// window's, since many families read them. The window owns the family; it sees the
// window through its context only.

#include "common/LazyPanel.h"
#include "window/documents/RunTie.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class DocksContext;
class MediaPanel;
class MediaSheet;
class QDockWidget;
class QTreeWidget;
class QTreeWidgetItem;
struct ModelRow;
struct Placement;

class DocksFamily : public QObject {
  Q_OBJECT

 public:
  explicit DocksFamily(DocksContext& window);

  // ---- The model tree's eye column and its Space key ----
  // Whether a viewport part named name is shown by a model tree row with this key.
  static bool KeyMatchesPart(const QString& key, const QString& name);
  // 1 all matching parts shown, 0 all hidden, 2 mixed, -1 empty key or none matches.
  int VisibilityOf(const QString& key) const;
  // Hides or shows every matching part without the viewport announcing it.
  void SetHidden(const QString& key, bool hidden);
  // Space on the viewport or the model tree: the tree's row first, else the part.
  void ToggleVisibility();
  // The info line's word on what Space did to name: hidden, or shown again.
  void SayKeyHid(const QString& name, bool hidden);
  // The model tree's eye column refreshed once per burst of inserted rows.
  void ScheduleEyeRefresh();
  // Refreshes the eye column now, with the parts' names indexed for its whole pass.
  void RefreshEyesNow();
  // The model tree's connections to the window: its eye refresh, Space and its choice
  // of row; made when the model tree is placed in its dock.
  void WireModelTree(QTreeWidget* tree);
  // The eye column's refresh; the model tree gives it when it is placed in its dock.
  std::function<void()> refreshEyes;
  // The parts' names in order with their index, held only while the eye column asks
  // row after row (the names cannot change meanwhile); empty otherwise.
  std::vector<std::pair<QString, int>> eyeIndex;
  // The visibility key of a model tree row ("*" for the whole part); the model tree
  // gives it when it is placed in its dock.
  std::function<QString(QTreeWidgetItem*)> visibilityKeyOf;

  // ---- The Properties ----
  // The head of the Properties written once per burst of changed rows.
  void ScheduleDetailsHead();
  bool detailsHeadPending = false;
  // Fills the Properties with a placed part's or sub-assembly's lines; false, leaving
  // them as they were, when the row has none. folder: the model tree's record folder.
  bool ShowPlacementDetailsFor(const ModelRow& row, const QString& folder);
  // The same for the model tree's chosen row.
  bool ShowPlacementDetails();
  void DetailsItemChanged(QTreeWidgetItem* item, int column);
  // A click on a Properties row: a group's heading folds or unfolds it, an editable
  // value opens its box with the figure chosen.
  void DetailsClicked(QTreeWidgetItem* item, int column);
  // The field whose figure was just entered in the Properties while the keyboard was
  // there; its row is the current one again once the rows are written anew, its box closed.
  QString enteredField;
  void ChooseTheEnteredFieldAgain();
  // The Properties follow a selection that turns them to or from a feature.
  void DetailsFollowSelection();

  // ---- Docks placed and kept on the screen ----
  // Tabs the dock into the left tree column, shows and raises it.
  void TabIntoTreeColumn(QDockWidget* dock);
  // A side dock that shows is fitted into its column, at once and once more on the
  // next turn.
  void WatchDockFit(QDockWidget* dock);
  // Tabs shown side docks together until the window's least height fits its screen.
  void KeepDocksOnScreen();
  // A panel opened into the column where the manual reads stacked with it takes the
  // manual's place: the manual waits behind it as a tab.
  void ManualGivesWayTo(QDockWidget* opened);
  // On a screen narrower than the window's built width, the view stays at least as wide
  // as the side columns together and two fifths of the window high: the side columns,
  // then the docks below it, give up room down to their least whenever the centre or the
  // view resizes, and side columns that still do not fit join as tabs; watched once the
  // centre and the view are made.
  void WatchCentreShare();
  void KeepCentreShareSoon();
  void KeepCentreShare();
  // The most a panel opened alone in the right column may take and leave the view that
  // share; -1 where the screen holds the window at the width it is built for.
  int RightColumnWithinShare() const;
  // A Simulation or Thermal panel in front keeps its set-up readable (DockReadableHeight)
  // whenever it lays out, resizes or comes to the front: the docks stacked with it give
  // that room down to their least, and two of them share one place as tabs where they
  // have not so much; watched as the panel's dock is made.
  void WatchSetUpReadable(QDockWidget* dock);
  void KeepSetUpReadableSoon();
  void KeepSetUpReadable();
  // A set-up panel a person resized by its separator keeps that height until it is shown
  // again: the rows moving inside it after the hand lets go do not take the split back.
  QList<QPointer<QObject>> setUpSplitByHand;

  // ---- The media panel of the Media dock and the media page ----
  LazyPanel<MediaPanel> mediaPanel;
  // The page's sheet, made with the page table; null before.
  LazyPanel<MediaSheet> mediaSheet;
  // Draws the media panel's state on the page; nothing without either of them.
  void ShowMediaShown();
  // A media run that ended said on the info line.
  void MediaSettled();
  // The media panel just made writes its films into the open project's folder.
  void LeadFilmsIntoProject(MediaPanel* panel);
  // Another project taken up: the media panel, and the page drawn from it, let go of what
  // they showed of the project left.
  void ForgetTheProjectsMedia();
  // The project's folder set: the media panel's notes say where a film goes from now on.
  void NoteTheProjectsFolder();
  // The media run settling now began in a project left since: it goes on in that
  // project's folder, and neither its page nor its line comes up over the next project.
  bool MediaRunOfAProjectLeft() const;
  // The project the media run going began in, while one goes.
  RunTie mediaTie;
  bool mediaRunTied = false;
  QString mediaTieRoot;

  // ---- The viewport's handlers, connected once the viewport is built ----
  void WireViewport();
  void TookFacePick(int face, int triangle);
  // A part or body row clicked in the model tree: the whole body is what is selected.
  void TookWholeBodyChosen(const QString& name);
  void TookVertexPick(int vertex);
  void TookFieldProbe(bool over, int vertex);
  void TookPartSelected(int index, const QString& name);
  void TookSelectionCleared();
  void TookPartMoved();
  // A placement drawn in the viewport, placed clear of the other parts as a body.
  void TookPlaceFinished(const Placement& placed);
  // Whether the Properties hold the row the last face pick added to them.
  bool ShowsPickedFaceRow() const;
  // The last picked face said again in the unit system chosen now: on the info line
  // while it still tells of the pick, and in the Properties' row of the pick, which is
  // added again when rowWanted and a redraw of the Properties took it away.
  void SayPickedFaceAgain(bool rowWanted);

  // "Connected model: %1 %2" for the assist page; empty with no session.
  static QString ConnectionLine(int sessions);
  // The undo history's actor while the hand acts ("plan" or "model") and after.
  static QString ActorWhile(bool acting, const QString& handActor);

 private:
  DocksContext& window;
  // The docks shown since the last fit, latest last, and whether a fit waits.
  QList<QPointer<QDockWidget>> dockFitShown;
  bool dockFitPending = false;
  // The side dock shown last, whose column gives up width first; whether a share waits.
  QPointer<QDockWidget> shareLatest;
  bool centreSharePending = false;
  // Whether a keeping of the set-up's rows waits for the next turn.
  bool setUpReadablePending = false;
  // The face the last pick told of, and the sentence it was told in; -1 and empty when
  // the pick told of no face the part's facts name.
  int faceSaid = -1;
  QString faceSentence;
  // Every face picked when the last pick was told, so a unit change tells all of them again.
  QList<int> facesSaid;
  // Where the pointer last probed the field, so a unit change reads it again where the
  // pointer stands: the readout kept the old unit until the pointer moved.
  bool probeOver = false;
  int probeVertex = -1;
  bool probeReadStale = false;  // the reading on show carries the out-of-date mark
};
