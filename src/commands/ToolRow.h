#pragma once

// The context-sensitive command strip above the centre page: titled panels of large
// icon-and-text buttons, of which only those that belong to the subject of the moment
// and the active workspace are drawn; each drawn entry that cannot act is greyed with
// one sentence that says why. The row acts by nothing itself: presses are announced
// by signal (Chose, Toggled, ...) and the main window answers. Beside the panels it
// owns the view buttons that its owner lays over the viewport. GUI thread only.

#include "commands/Subject.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QMenu;

struct ToolRowButton {
  QString id;
  QString label;
  // Guarded: the view cluster's boxes live on the viewport, which can go before the row.
  QPointer<QWidget> box;
  QPointer<QToolButton> button;  // the face; null for members
  bool ready = false;
  QString why;
  QList<SubjectKind> kinds;
  QString space;
  QPointer<QAction> item;  // a member's entry in its group's menu
  QString group;
  QStringList members;
  bool split = false;
  QString current;
  std::function<QString()> whyNot;
  QAction* action = nullptr;  // the toolbar action of a box straight on the toolbar
  int panel = -1;
  bool listOnly = false;
  QList<SubjectKind> listOnlyKinds;
  // Kept off the row (for its list-only kinds or every subject), yet offered in its
  // panel's list wherever it serves the subject.
  bool onList = false;
  QPointer<QAction> sourceAction;
  QPointer<QAbstractButton> sourceButton;
  QPointer<QWidget> sourceHolder;
};

class ToolRow : public QToolBar {
  Q_OBJECT

 public:
  struct Panel {
    QString name;
    QWidget* widget = nullptr;
    QHBoxLayout* row = nullptr;
    QToolButton* title = nullptr;
    QAction* action = nullptr;
    QAction* separator = nullptr;
  };

  struct BodyMenuItem {
    QString kind;  // lower case
    QAction* place = nullptr;
    QAction* byNumbers = nullptr;
  };

  static const QList<SubjectKind> kMaking;
  static const QList<SubjectKind> kPart;
  static const QList<SubjectKind> kPartFace;

  // viewHome: where the view buttons will be laid, when known now; they are made in it,
  // since a move of their styled box polishes every one of them once more.
  ToolRow(QLabel* info, QWidget* parent, QWidget* viewHome = nullptr);
  ~ToolRow() override;

  // ---- Lookups ----
  ToolRowButton* Find(const QString& id);
  const ToolRowButton* Find(const QString& id) const;
  // True for an entry of the row itself; the view cluster's buttons do not count.
  bool HasButton(const QString& id) const;
  QAction* MemberItem(const QString& id) const;
  QStringList MembersOf(const QString& id) const;
  QAction* BodyPlaceItem(const QString& kind) const;

  // ---- Where an entry applies, and why not ----
  static bool Applies(const ToolRowButton& entry, const Subject& subject);
  static bool InSpace(const ToolRowButton& entry, const Subject& subject, const QString& space);
  static bool FaceDrawnIn(const ToolRowButton& entry, const Subject& subject, const QString& space);
  bool FaceDrawn(const ToolRowButton& entry, const Subject& subject) const;
  // As drawn in the subject's own space (SpaceOf), for a subject that is not the row's.
  bool FaceDrawnFor(const ToolRowButton& entry, const Subject& subject) const;
  static QString WhyNotHere(const ToolRowButton& entry, const Subject& subject);
  // The sentence for a result's tool with no result to act on.
  static QString WhyNoResultYet();
  // A result held but left off the part (solved on another shape) is no result missing:
  // its tools say why it is not drawn in place of "nothing solved". Empty for none.
  void SetResultAway(const QString& why) { resultAway = why; }
  const QString& ResultAway() const { return resultAway; }
  // WhyNotHere for the entry against what it is judged by, with the held result's reason.
  QString WhyNotHereNow(const ToolRowButton& entry) const;
  static QStringList StandaloneKinds();

  static QString WhyNoSessionYet();
  static QString WhyNoDrop();
  static QString WhyNoDropOf(const QString& op);
  static QString WhyNoRegion();
  static QString WhyNoFillet();
  static QString WhyNoMeasurePart();
  static QString WhyNothingNamed();
  static QString WhyNoRestrainHere();
  static QString WhyNoLoadHere();
  static QString WhyNoPressureHere();
  static QString WhyNoHeatHere(const QString& kind);
  static QString WhyNoArc();
  static QString WhyNoCoincident();
  static QString WhyNoSketchFace();
  static QString WhyNoLiveSection();

  // ---- A subject given as text ----
  // A kind's name, optionally followed by "/" and a space ("Assembly/Test"); false, and
  // the subject untouched, when the text before the first "/" names no kind.
  static bool ParseSubject(const QString& text, Subject& subject);
  // The workspace a subject belongs to: "Model" for the model kinds, "Test" or "Assemble"
  // for the assembly kinds, the study kinds' own space, "Media"; empty for the rest.
  static QString SpaceOf(const Subject& subject);

  // ---- Entries made when first wanted ----
  // build makes entries that the row draws only for some subjects or workspaces. It runs
  // once, the first time the row is to show a subject and workspace that wanted accepts,
  // or an id that holds accepts is looked up and not found, whichever comes first. A
  // second build under the same name takes the place of the first; MadeNow drops it.
  void MakeLater(const QString& name, std::function<bool(const Subject&, const QString& space)> wanted,
                 std::function<bool(const QString&)> holds, std::function<void()> build);
  void MadeNow(const QString& name);
  bool Waiting(const QString& name) const;

  // ---- Following the subject and the workspace ----
  // The page in the middle, the workspace and the subject at once, drawn once.
  void Follow(bool pageInMiddle, const QString& space, const Subject& subject);
  void ShowFor(const Subject& subject);
  void SetSpace(const QString& space);
  void SetPageInMiddle(bool on);
  void Draw(const ToolRowButton& entry, bool show);
  void ListOnly(const QString& id, const QList<SubjectKind>& kinds);
  // Keeps the entry's face off the row for those subject kinds (every subject when there
  // are none), yet lists it in its panel's list wherever it serves the subject.
  void OnPanelListOnly(const QString& id, const QList<SubjectKind>& kinds = {});
  // In its panel's list for the subject: drawn, or kept to the list alone.
  bool Listed(const ToolRowButton& entry, const Subject& subject) const;
  void NotePanels();
  void TidyRules();
  void NoteApplies(const ToolRowButton& entry);
  // The subject an entry is greyed by: the row's own, but for a study's entries in its
  // workspace while a face or edge is picked on its result, which answer for the study.
  Subject JudgedBy(const ToolRowButton& entry) const;
  QAction* AddRule();

  // ---- Pressing ----
  bool CanAct(const QString& id, QString& why) const;
  // Ready and applying to what the row's workspace judges by: a menu entry that presses
  // the button is live exactly when the press would act.
  bool CanActHere(const QString& id, QString& why) const;
  bool CanPress(const QString& id, QString& why) const;
  // Why an entry that is off does not act, in one sentence.
  QString WhyOff(const ToolRowButton& entry) const;
  // The New Body entry of a kind, placed by numbers or not; the On Face entry.
  bool PressBody(const QString& kind, bool byNumbers, QString& why);
  bool CanSketchFace(QString& why) const;
  bool PressSketchFace(QString& why);
  // The Sketch menu's entries: "able to act" or "greyed", the text, the reason.
  QStringList SketchMenuSaid() const;
  bool Press(const QString& id, QString& why);
  bool PressView(const QString& id);

  // ---- Noting ----
  void Note(const QString& id, bool ready, const QString& why);
  void NoteGroup(const QString& groupId);
  // The On Face entry of the Sketch menu with the reason row under it, and the entry
  // "Sketch on Face".
  void NoteSketchFace(bool ready, const QString& why);
  // The New Body entry of one kind; its By Numbers entry keeps its own verdict.
  void NoteBody(const QString& kind, bool ready, const QString& why);
  void NoteMirrors();
  // One mirror's state from its source, as NoteMirrors does for every one.
  void NoteMirror(qsizetype index);
  // A group's face is lit while the tool of one of its members is on, as a face of its
  // own is checked: the person sees which tool is on whichever face holds it.
  void NoteGroupLit(const QString& groupId);
  void Watch(QObject* control);
  void AnswerAlsoTo(QObject* control, QObject* source);
  void NoteFilter(const QString& filter);
  // The pick-filter button that is down ("Vertex", "Edge", "Face", "Body"), or "Any".
  QString FilterSaid() const;
  void NoteProjection(bool orthographic);
  void SetDisplayRows(const QList<QAction*>& rows);
  void SetChecked(const QString& id, bool on);
  void SetMemberChecked(const QString& id, bool on);
  // A ready member's tooltip; a greyed one keeps its reason.
  void SetMemberTip(const QString& id, const QString& tip);
  // Takes every member out of the group and its menu; the group is then greyed.
  void ClearGroup(const QString& groupId);

  // ---- Readouts ----
  // Lines read "%1\t%2\t%3": "able to act" or "greyed" by the noted verdict, the label,
  // the reason; in Said, a ready entry that the selection greys reads greyed with why. Those about the whole row or a subject given as text first make what
  // still waits to be made, so that a workspace not yet shown reads as it will be drawn.
  QStringList Said() const;
  QStringList SaidFor(const QString& subject) const;
  QStringList RowFor(const QString& subject) const;
  QStringList FacesFor(const QString& subject) const;
  QStringList PanelsFor(const QString& subject) const;
  // Refills the panel's command menu, then reads it.
  QStringList PanelListSaid(const QString& panelName);
  QStringList SubjectsWithARow() const;
  QStringList Labels() const;
  QStringList ViewLabels() const;
  QStringList BodyMenuSaid() const;
  // The row does not fit: its extension button shows.
  bool Overflowing() const;
  // Fits the faces now where a change of the row or of its room has them fitted on the
  // next turn: for a frame about to be drawn that must show them as they stay.
  void FitFacesNow();

  // ---- Builders ----
  // sizeWhenDrawn: the caller draws the entry at once, and its face is sized when first
  // drawn rather than now.
  QWidget* AddButton(const QString& id, const QString& why, const QList<SubjectKind>& kinds, bool checkable,
                     bool withMenu, const QString& label, bool sizeWhenDrawn = false);
  void AddCommand(const QString& id, const QString& why, const QList<SubjectKind>& kinds, const QString& space,
                  const QString& label);
  void AddToggle(const QString& id, const QList<SubjectKind>& kinds, bool checked);
  void AddGroup(const QString& id, const QList<SubjectKind>& kinds, bool split, const QString& label);
  QAction* AddMember(const QString& group, const QString& member, const QString& label);
  void AddPlainInGroup(const QString& group, const QString& member, const QString& label, bool checkable);
  void AddGreyedInGroup(const QString& group, const QString& member, const QString& label, const QString& why);
  void MirrorAction(const QString& id, const QString& label, QAction* source, const QList<SubjectKind>& kinds,
                    const QString& space);
  void MirrorButton(const QString& id, const QString& label, QAbstractButton* source, QWidget* holder,
                    const QList<SubjectKind>& kinds, const QString& space);
  // A mirror whose button is made later, standing in its place now; BindMirror gives
  // it the button (a face not made yet is left to be made), and a press before that
  // runs reach, which is to make it.
  void MirrorButtonLater(const QString& id, const QString& label, const QList<SubjectKind>& kinds,
                         const QString& space, const std::function<void()>& reach);
  void BindMirror(const QString& id, QAbstractButton* source, QWidget* holder);
  void MirrorButtonInGroup(const QString& group, const QString& member, const QString& label, QAbstractButton* source,
                           QWidget* holder, const std::function<QString()>& whyNot, bool direct);
  // A group member standing without its source (its panel made later) takes it now; a
  // direct one presses the source when chosen. False when there was nothing to bind;
  // the caller watches the source and its holder.
  bool BindMemberMirror(const QString& member, QAbstractButton* source, QWidget* holder, bool direct);
  void BeginPanel(const QString& name);
  void FillPanelList(int index);
  // The list the row's "»" button opens: the tools of each drawn panel the row has no
  // room for, under the panel's title; made anew each time it opens.
  void FillMoreList();
  QToolButton* MoreButton() const;
  QMenu* MoreList() const { return moreList; }

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Where the faces at their full width would not all fit, the faces of the panels are
  // narrowed to their labels, and where those do not fit either, the fewest faces that
  // make room show their glyph alone, so that a laptop's screen still shows the whole row.
  bool TightFaces() const { return tightFaces; }
  // The width the row wanted, at its last fitting, for every face with its label.
  int LabelledWidth() const { return labelledWidth; }
  // The least width that keeps every face's label, the faces closed up as far as they go.
  int LeastLabelledWidth() const { return leastLabelledWidth; }

  QLabel* info = nullptr;
  // "ViewButtons"; in the view home given, or no parent until its owner places it, and
  // gone with that owner.
  QPointer<QWidget> viewBox;
  QAction* sketchOnFace = nullptr;
  QAction* sketchOnFaceWhy = nullptr;
  QList<BodyMenuItem> bodyItems;
  QList<ToolRowButton> buttons;
  QList<ToolRowButton> views;
  // Where each id sits in buttons (0 and up) or views (-1 and down), as a window's rows
  // look ids up thousands of times while it is built. Kept as entries are appended, and
  // made anew when ClearGroup takes entries out.
  QHash<QString, qsizetype> places;
  QList<Panel> panels;
  int currentPanel = -1;
  Subject subject;
  bool pageInMiddle = false;
  QString space;
  QString resultAway;
  bool mirrorsPending = false;

 signals:
  // The row's faces do not fit with their labels: labels more pixels would let them,
  // and glyphs more would let every face show its glyph alone (0 when they fit already).
  void RoomWanted(int labels, int glyphs);
  void BodyWanted(const QString& kind);
  void BodyByNumbersWanted(const QString& kind);
  void AllKindsWanted();
  void SketchWanted(const QString& plane);
  void SketchOnFaceWanted();
  void Chose(const QString& name);
  void ViewWanted(const QString& name);
  void PickFilterWanted(const QString& name);
  void Toggled(const QString& name, bool on);
  void MirrorsChanged();
  void FacePressed(QWidget* face);

 private:
  struct Later {
    QString name;
    std::function<bool(const Subject&, const QString&)> wanted;
    std::function<bool(const QString&)> holds;
    std::function<void()> build;
  };
  // True when the id was waiting to be made and now is.
  bool MadeOnAsking(const QString& id);
  void MakeWaiting(qsizetype index);
  // Makes everything still waiting, for the readouts of the whole row.
  void MakeAllWaiting() const;
  QList<Later> later;
  void BuildContents(QWidget* viewHome);
  void BuildNewBodyMenus(QToolButton* face);
  void BuildSketchMenu(QToolButton* face);
  void BuildViewCluster(QWidget* home);
  void AddViewButton(const QString& name, const QString& glyph, const QString& tip, const QString& why);
  void AddViewDivider();
  void GroupClicked(const QString& groupId);
  void MemberChosen(const QString& groupId, const QString& memberId);
  void QueueMirrorRefresh();
  void resizeEvent(QResizeEvent* event) override;
  // A row hidden while its faces or its room changed (another page in front) was not
  // fitted then: it is as it shows.
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Gives the "»" button the row's list in place of the tool bar's own.
  void KeepMoreList();
  QMenu* moreList = nullptr;
  static void ClearList(QMenu* menu);
  // A panel's tools, or one entry, as a list's entries; hand: their hand ids' stem.
  void ListPanel(QMenu* menu, int index, const QString& hand);
  void ListEntry(QMenu* menu, const ToolRowButton& entry, const QString& hand);
  void QueueFitFaces();
  void FitFaces();
  // A face shown by its glyph alone, its label in its tooltip, or with its label again.
  static void ShowBare(const ToolRowButton& entry, bool bare);
  static void ShowSidePad(const ToolRowButton& entry, int pad);
  bool tightFaces = false;
  int labelledWidth = 0;
  int leastLabelledWidth = 0;
  bool fitPending = false;
  static void SizeFace(QWidget* box, QToolButton* face, const QString& shown, bool withMenu);
  static void SizeWhenDrawn(const ToolRowButton& entry);
  void NotePlace(const QString& id);
  void PlaceAll();
  // The tooltip set on a menu entry; empty where none was set, where Qt would give the
  // entry's own text in its place.
  static QString TipSet(const QAction* entry);
  static QString MenuLine(const QAction* action, const QString& suffix);
};

// "tool-row.%1": the slug of the id, or of its two halves joined by a point when it
// holds a "/".
QString ToolRowHandId(const QString& id);
