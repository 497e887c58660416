#pragma once

// The model's hand: an outside model (or a script) driving the window over a local
// socket that only the window's own user can open, guarded by a token written beside
// it; inside the window the macro player, the goal page's plans and the assistant chat
// hand it the same requests. It finds controls by their hand ids, describes them,
// reads the window and acts on controls as a person would.
//
// The families of the hand live in their own files, beside this header in common/ the
// part the base needs and the rest in hand/:
//   ModelHand.cpp            words, paths, tokens, a peer's lines, replies, refusals
//   ModelHandServe.cpp       listening, peers, lines, deferred answers, dispatch
//   ModelHandActs.cpp        the bookkeeping around each act and its signals
//   ModelHandWindowOps.cpp   list, say, close and shot
//   ModelHandFind.cpp        the catalogue of controls and resolving a name
//   ModelHandDescribe.cpp    describing one control, rows of views, surfaces
//   ModelHandRead.cpp        reading what a part of the window shows
//   ModelHandPointer.cpp     click, drag, hover and the mouse events
//   ModelHandPress.cpp       press, select, the cell click and file choosers
//   ModelHandType.cpp        type and choose
//   ModelHandKeys.cpp        key chords
//   ModelHandWheel.cpp       wheel and scroll

#include "common/HandId.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QAction;
class QIODevice;
class QLocalServer;
class QLocalSocket;
class QMenu;
class QWidget;

// One act of the hand on a control, as the overlay draws it, the acts column lists it,
// macros leave it out or keep it, and the chat notes it.
struct HandAct {
  QString op;                // the request's op ("press", "type", "click", "drag", ...)
  QString id;                // the hand id the request named
  QString label;             // the picked control's label, as its description gives it
  QString where;             // where the control was found, or the caption of the button showing an action
  QRect rect;                // the shown widget's rectangle on the screen; null when none
  QPointF at;                // the pointer's point on the screen; (0, 0) when none
  QList<QPointF> path;       // the pointer's path on the screen (a drag's track)
  bool ok = true;            // carried out, or refused
  QString refused;           // the refusal sentence when not ok
  QString who;               // the actor: "script", "socket peer %1", "macro", "plan", "assistant"
  QPointer<QWidget> widget;  // the widget that showed the act
  QString line;              // the info line's sentence after the act
  QString whole;             // the info line's whole sentence after the act
  QString holds;             // what the control holds after the act, or the typed text
  QString row;               // the request's "row"
  qint64 tookMs = -1;        // from the start of the act until its work came; -1 until known
};

// The named points of a drawing widget: the names a request may use, the function that
// turns a value given under a name into a pixel of the widget (false with one sentence),
// and the function that says what the widget shows now. Any of them may be empty; a
// registration that lists names has a point function.
struct HandPointer {
  std::function<bool(const QString& name, const QJsonArray& value, QPointF& point, QString& reason)> point;
  QStringList names;
  std::function<QJsonObject()> shows;
};

class ModelHand : public QObject {
  Q_OBJECT

 public:
  // While the hand's events are delivered, a file chooser they open is the toolkit's own,
  // which the "file" op can fill; the desktop's chooser is out of the hand's reach.
  class OwnChoosers {
   public:
    OwnChoosers() : was(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)) {
      QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    }
    ~OwnChoosers() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, was); }
    OwnChoosers(const OwnChoosers&) = delete;
    OwnChoosers& operator=(const OwnChoosers&) = delete;

   private:
    bool was;
  };

  // One control as the catalogue lists it: a weak reference to the object (a widget,
  // an action or another object carrying a hand id), its hand id, and where it sits.
  struct Found {
    QPointer<QObject> what;
    QString id;
    QString where;
  };

  // Built over the main window, with the function that says the window's state and the
  // one that draws it; not listening yet. The actor is "script".
  explicit ModelHand(QWidget* window, std::function<QJsonObject()> said = {}, std::function<QImage()> picture = {});
  ~ModelHand() override;

  // Counts actions coming and going anywhere in the application; stops nothing.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // ---- words (ModelHand.cpp) ----
  // The hand-id word for a visible label, such as back-to-the-viewport; may be empty.
  static QString Slug(const QString& label);

  // ---- the socket and its token ----
  // "window.sock" in the data folder: KESK_HOME when set, else ~/.kesk.
  static QString DefaultPath();
  // The folder "shots" beside the socket, where the hand's pictures are written.
  static QString ShotsFolder();
  // The token file beside a socket path.
  static QString TokenPathFor(const QString& path);
  // The request with "token" filled from the token file beside the socket, for a client
  // built on this code; unchanged when the file cannot be read.
  static QJsonObject WithToken(const QJsonObject& request, const QString& socketPath);
  // Serves on path with a fresh token beside it; false with one sentence in why, and
  // nothing of the hand changed when another window answers there already.
  bool Listen(const QString& path, QString& why);
  // Stops serving, removes the token file and forgets the token.
  void StopListening();
  bool Listening() const { return server != nullptr; }
  // Takes one accepted connection as a peer.
  void Serve(QLocalSocket* socket);
  // Writes one reply line to the socket, with the request's "seq" when it carried one
  // (undefined: none); nothing when the socket is gone or no longer connected.
  void Reply(QLocalSocket* socket, QJsonObject reply, const QJsonValue& seq);

  // What the next line a peer sent comes to, before any window is asked: no complete
  // line yet, a peer to cut off, a blank line, a refusal the server gives by itself, or
  // a request (without its token) for the window to answer.
  struct PeerLine {
    enum class Kind { Waiting, CutOff, Blank, Refused, Request };
    Kind kind = Kind::Waiting;
    QJsonObject request;                                 // Request: the request, its token taken out
    QString id;                                          // Refused: the id the refusal carries
    QString refused;                                     // Refused: the sentence
    QJsonValue seq = QJsonValue(QJsonValue::Undefined);  // the request's "seq"; undefined when none
  };
  // Takes at most one line from what a peer sent: frames it, cuts off a peer that sent
  // more than limit bytes without a line end, parses it, checks the token and the op.
  PeerLine TakeLine(QIODevice& from, qint64 limit = kLineLimit) const;
  // True for the ops of the protocol, compared exactly.
  static bool IsOp(const QString& op);
  // "needs  an op of list, press, ..., and %1 is none of them".
  static QString WhyNoSuchOp(const QString& op);
  // Makes a folder and the parents it lacks, each one it makes open to its owner only;
  // a folder that is there already is left as it is.
  static bool MakePrivateFolder(const QString& folder);

  // ---- answering ----
  // The reply to one request without its token; the act ops go through the bookkeeping.
  QJsonObject Answer(const QJsonObject& request);
  // The reply of the request's op, carried out now.
  QJsonObject AnswerNow(const QJsonObject& request);
  // Answer carried out for the actor name ("macro", "plan", "assistant").
  QJsonObject AnswerAs(const QString& name, const QJsonObject& request);
  // {"ok": false, "id": id, "refused": why, "said": the window's state}.
  QJsonObject Refuse(const QString& id, const QString& why) const;
  // The window's state, or an empty object when the hand has no state function.
  QJsonObject Said() const;

  // ---- controls that are the person's ----
  // The sentence that keeps a control for the person, or empty when the hand may act.
  static QString HandMayNotPress(const QString& id);
  // The sentence that keeps this object for the person (its "handRefuse", or the rule of
  // its hand id), or empty: what an act reaches on the way (a shortcut it triggers, the
  // default button Return presses) must not be kept for the person either.
  static QString KeptForThePerson(const QObject* object);
  // The sentence of the dialog's default button that Return in this field would press,
  // when that button is kept for the person; empty otherwise.
  static QString ReturnReachesThePersons(const QWidget* field);
  static QString PickIsThePersons();
  static QString ApproveIsThePersons();
  static QString AssistantControlIsThePersons();
  static QString WhyNoToken();

  // ---- acts (ModelHandActs.cpp) ----
  // Announces one act on the control last picked, before it takes effect.
  void EmitAct(const QString& op, const QString& id, bool ok, const QString& refused);

  // ---- the catalogue (ModelHandFind.cpp) ----
  // Every control of the shown windows, in catalogue order; names unnamed menu entries,
  // context menu entries and dialog controls on the way.
  QList<Found> Controls();
  // Lets every menu of the window fill itself as it does before it opens.
  void OpenMenus();
  // The live objects of the catalogue with their hand ids, in catalogue order.
  QList<QPair<QObject*, QString>> Named();
  // Appends the entries of one menu and its submenus, naming the unnamed ones.
  void NameMenu(QMenu* menu, const QString& idPrefix, const QString& path, QList<Found>& list);
  // The one control a name means, or false with the refusal in reply.
  bool Pick(const QString& name, Found& picked, QJsonObject& reply);
  // Pick, for the ops that point, turn or press keys on a widget: null with the refusal
  // in reply when nothing is picked or the pick is a menu row.
  QWidget* PickWidget(const QString& name, Found& picked, QJsonObject& reply);

  // ---- describing (ModelHandDescribe.cpp) ----
  // What the control is, what it shows and if a person could use it now.
  static QJsonObject Describe(const Found& found);

  // ---- reading (ModelHandRead.cpp) ----
  QJsonObject Read(const QJsonObject& request);

  // ---- the window's ops (ModelHandWindowOps.cpp) ----
  QJsonObject List(const QJsonObject& request);
  QJsonObject Close(const QJsonObject& request);
  QJsonObject Shot(const QJsonObject& request);

  // ---- acting on controls ----
  // click, drag and hover at a point or a named point (ModelHandPointer.cpp).
  QJsonObject Point(const QJsonObject& request, const QString& op);
  // press, select, the click on a named row, and filling an open file chooser
  // (ModelHandPress.cpp).
  QJsonObject Press(const QJsonObject& request);
  QJsonObject Select(const QJsonObject& request);
  QJsonObject ClickCell(const QJsonObject& request);
  QJsonObject ChooseFile(const QJsonObject& request);
  // type and choose (ModelHandType.cpp).
  QJsonObject Type(const QJsonObject& request);
  QJsonObject Choose(const QJsonObject& request);
  // one key chord (ModelHandKeys.cpp).
  QJsonObject KeyChord(const QJsonObject& request);
  // wheel and scroll (ModelHandWheel.cpp).
  QJsonObject Wheel(const QJsonObject& request);
  QJsonObject Scroll(const QJsonObject& request);

  // ---- labels, shared by the catalogue and the descriptions ----
  // The text with its mnemonic marks removed ("&&" stays one "&"), trimmed.
  static QString Plain(const QString& text);
  // True for a field whose text is the person's alone (a password or key field): what
  // it holds is never told, recorded or shown by the hand.
  static bool HidesText(const QObject* control);
  // Plain, less one trailing "..." or "…": the label a toolkit shows as an action's
  // default tooltip.
  static QString QtDefaultTip(const QString& text);
  // The label of a menu entry: its "plainLabel" property when set, else its text, Plain.
  static QString ActionLabel(const QAction* action);
  // The object's "handId" property; empty when absent.
  static QString IdOf(const QObject* object);
  // Line edits, spin boxes, combo boxes, plain text areas and sliders.
  static bool IsField(const QObject* object);
  // The dialog in front: the active modal window, else the docked feature form, else the
  // first visible file chooser; null when none.
  static QWidget* OpenDialog();
  // The form docked in the task panel, which counts as the open dialog while it shows;
  // its panel says which one it is, as the hand knows no form of its own.
  static void SetDockedDialog(QWidget* dialog);
  // The form last docked, shown or not; null once it is gone.
  static QWidget* DockedDialog();

  // ---- rows of item views ----
  // At most limit row texts of a tree or list widget (depth first); empty for other views.
  static QJsonArray RowsOf(QAbstractItemView* view, int limit);
  // The nth row (from 0) whose text is text, at column, with its ancestors expanded; an
  // invalid index when there is none.
  static QModelIndex RowNamed(QAbstractItemView* view, const QString& text, int nth, int column);
  // "needs  a row, one of: ..." with the view's first 20 rows.
  static QString NoSuchRow(QAbstractItemView* view);

  // ---- surfaces with named points ----
  // The registry, shared by every hand.
  static QHash<const QWidget*, HandPointer>& Pointers();

  // ---- reading ----
  // Appends the lines that widget and the widgets inside it show, up to cap lines.
  static void TextOf(QWidget* widget, QJsonArray& lines, int cap);

  // ---- events delivered to controls ----
  // One mouse event at a pixel of the widget, delivered at once.
  static void Mouse(QWidget* widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  // A press and a release at one point.
  static void Click(QWidget* widget, const QPointF& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  // Press, release, double-click, release with the left button.
  static void DoubleClick(QWidget* widget, const QPoint& at);
  // A key press and release for each character of text.
  static void TypeKeys(QWidget* widget, const QString& text);
  // Commits a field: clears its focus, or tells it the focus left.
  static void LeaveField(QWidget* widget);

  // ---- state ----
  QPointer<QWidget> window;
  std::function<QJsonObject()> said;
  std::function<QImage()> picture;
  // The open project folder, empty when none is open (or when nothing tells it): a file
  // chooser writes only inside it or the shots folder, and a macro chooses files only
  // inside it.
  std::function<QString()> projectFolder;
  QLocalServer* server = nullptr;
  QString socketPath;  // the full name served on; empty while not listening
  QByteArray token;    // 64 lower-case hexadecimal characters; empty while not listening
  QString tokenPath;   // the token file of the last successful Listen; empty when none
  // Told after each step of writing the token file ("removed", "created", "written",
  // "closed"), so that a watcher can look at the file between the steps.
  std::function<void(const QString& step)> tokenFileStep;
  int peers = 0;       // sockets connected now
  int lastPeer = 0;    // the running number of the last peer; never reused
  QString who = QStringLiteral("script");  // the actor of the acts carried out now

  // The act bookkeeping: act requests under way, acts whose engine work is awaited,
  // the innermost act's "row", and the act announced at each depth.
  int depth = 0;
  int awaited = 0;
  QString row;
  QHash<int, HandAct> actAtDepth;
  // The control the current act picked, and the pointer's point and path on the screen.
  Found found;
  QPointF at;
  QList<QPointF> pointerPath;

  // The catalogue as last built, the shown top-level windows it was built over, and the
  // controls revision it was built at.
  QList<Found> catalogue;
  QList<QWidget*> catalogueWindows;
  quint64 catalogueRevision = 0;
  bool catalogueBuilt = false;

  // How long Listen waits for another window to answer its probe.
  static constexpr int kProbeMs = 100;
  // A peer that sends more than this without a line end is cut off.
  static constexpr qint64 kLineLimit = 1048576;
  // How often a deferred answer looks for a dialog the act opened, and how often an act
  // looks at the engine work it started.
  static constexpr int kOpenedWatchMs = 50;
  static constexpr int kEngineWatchMs = 10;

 signals:
  // An act, announced before it takes effect; its outcome once its work has come;
  // whether any act is under way or awaited; the number of connected peers.
  void Acted(const HandAct& act);
  void Came(const HandAct& act);
  void Acting(bool on);
  void PeersChanged(int now);

 private:
  // The lines that have arrived on a socket.
  void ReadLines(QLocalSocket* socket);
  // Answers an op that may open a dialog from the event loop, replying "opened" early
  // when a new dialog or popup shows while it runs.
  void AnswerDeferred(QLocalSocket* socket, const QJsonObject& request, const QJsonValue& seq);
  // True when the request's "token" is the one this window wrote.
  bool TokenMatches(const QJsonValue& given) const;
};

// Registers the widget's named points, replacing an earlier registration; a destroyed
// widget leaves the registry by itself.
void HandPointerOn(QWidget* widget, const HandPointer& pointer);
