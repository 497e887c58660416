#pragma once

// The person's Undo and Redo: one user step per act, whatever took part in it, the
// history's acts folded into the step they belong to, and the part session's own edit
// history travelled as steps.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class EngineSession;
class StepsContext;
struct HistoryStepRow;

class StepsFamily : public QObject {
  Q_OBJECT

 public:
  explicit StepsFamily(StepsContext& window);
  ~StepsFamily() override;

  // One thing the person did as one act, with what takes it back and does it again.
  struct UserStep {
    QString title;
    bool absorbsActs = false;  // history acts right after it fold into it (hand edits)
    qint64 madeAtMs = 0;
    int foldedActs = 0;
    std::function<bool(QString& why)> undo;
    std::function<bool(QString& why)> redo;
    bool mirrorsAct = false;  // the step of an act of the history, which lists it itself
    QString by = QString();   // who did it, in the history's words ("person", "model")
    int act = -1;             // the history's act a mirroring step stands for, by its place
    QList<int> foldedIndices = QList<int>();  // the places of the acts folded into it, oldest first
    QString foldsWith = QString();  // the value its edits set; a new edit of it soon after joins it
    quint64 serial = 0;             // in the order the steps were made, across every document
    QString setUpOf = QString();    // the study set-up it edits, by SetUpKey; empty for none
    // The one value it sets (empty when it sets more than one, or does not say), with that
    // value before and after it in a form that compares exactly: later steps of the same
    // value say where it stands now, and one that ends where the first began changed it
    // back.
    QString sets = QString();
    QString setsFrom = QString();
    QString setsTo = QString();
  };
  // The steps in force and the steps taken back of the document in front, newest last.
  // Each document keeps its own: Undo on a part never takes back what was done on another.
  QList<UserStep> userUndo;
  QList<UserStep> userRedo;
  // Parks the lists of the document that was in front and brings forward those of the one
  // in front now; the Edit menu and every undo and redo call it first.
  void FollowFront();
  // Whether a document behind the one in front holds steps.
  bool OtherDocumentsHoldSteps() const { return !parkedSteps.isEmpty(); }
  // The steps Undo can take back, on every document: what the way out counts as actions.
  int UndoableSteps() const {
    int count = int(userUndo.size());
    for (const ParkedSteps& parked : parkedSteps) count += int(parked.undo.size());
    return count;
  }
  // The steps in force now are the project's state at a save: the ones made after it are
  // what the person did since, and the way out names them.
  void NoteSavedPoint() {
    savedBelow = nextSerial;
    closedSinceSave.clear();
  }
  // The titles of the steps in force on the document `on` that were made since the last
  // save, oldest first; the part's own edits only when `handEdits`.
  QStringList TitlesSinceSave(const QString& on, bool handEdits) const;
  // The titles of the history's acts that steps in force stand for and that were done
  // since the last save, on every document, oldest first.
  QStringList ActsSinceSave() const;
  // The study of the part whose spec is subject, as the steps that edit its set-up are marked.
  static QString SetUpKey(bool heat, const QString& subject);
  // The titles of the steps in force that edit one of the set-ups `setUpsOf` and were
  // made since the last save, on every document, oldest first.
  QStringList SetUpTitlesSinceSave(const QStringList& setUpsOf) const;
  // Whether the history's act at `index` is the document in front's to show: not one that
  // a step of another document stands for.
  bool ShowsAct(int index) const;
  bool replayingHand = false;  // the next history answer is a step's replay, not a new edit
  QString handStepTitle;       // the title the edit on its way announced; empty for none
  // What the edit on its way changes in the window besides the part (the sketch an
  // extrusion takes): given back with the step's undo and taken again with its redo, as
  // each travel is asked. Goes with handStepTitle.
  std::function<void(bool back)> handStepAlso;
  void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                    std::function<bool(QString&)> redo);
  // An edit of one value (foldsWith) as a step: one made within kFoldActsMs of the step
  // of the last edit of that same value joins it, so that a spin box's arrow clicked in a
  // row is one step from the value before the first click to the value after the last.
  // sets, from and to name the value it changes and that value before and after, as
  // UserStep keeps them; empty when the step does not say.
  void PushFoldingStep(const QString& foldsWith, const QString& title, std::function<bool(QString&)> undo,
                       std::function<bool(QString&)> redo, const QString& setUpOf = QString(),
                       const QString& sets = QString(), const QString& from = QString(),
                       const QString& to = QString());
  // The part session a step was made on. A part whose session stopped and was started
  // again on its own tab keeps its steps: they are handed on to the new session, which
  // holds the part as it stood but none of the old session's edit history.
  // A part's first body taken back gives its tab a new session with the empty part: the
  // steps after that body were all taken back first, and are done again on the new one by
  // loading the part as each left it (reloads).
  struct StepSession {
    QPointer<EngineSession> session;
    bool startedAgain = false;
    bool reloads = false;
  };
  std::shared_ptr<StepSession> SessionOfStep(EngineSession* session);
  void HandStepsOn(EngineSession* from, EngineSession* to);
  // Runs restart, which gives the part in hand a new session, and hands the steps of the
  // session before it on to the new one, to be done again by reloading.
  void HandStepsReloadOn(const std::function<void()>& restart);
  bool UndoUserStep(QString& why);
  bool RedoUserStep(QString& why);
  void ForgetUserSteps();
  // The document `on` is closed: its steps go, and with them what their undo and redo
  // held of it (its sketches, its bodies' answers). Parked, they were never reached again
  // and kept Undo from the project's acts.
  // The titles of its edits made since the last save are kept under keptAs (when not
  // empty): its files hold those edits still, and the way out names them.
  void ForgetStepsOf(const QString& on, const QString& keptAs = QString());
  // Mirrors the history's newest acts as user steps, or folds them into the newest step
  // (a hand edit's own acts, an "Add" or "Update" that goes with it); at every Changed.
  void NoteHistoryStep();
  // How soon after a step an act still counts as part of it: any act after a hand
  // edit, an "Add" or "Update" after any step.
  static constexpr qint64 kFoldActsMs = 1499;
  // The time steps are made and compared at, in ms since the epoch; tests set it, the
  // system clock otherwise.
  std::function<qint64()> stepClock;
  bool handBuildAnswering = false;  // while a built revision's answer is recorded
  QString UndoTitleNow() const;
  QString RedoTitleNow() const;
  // Called with the session's history before and after each hand answer that carries it.
  void NoteHandStep(int oldAt, int oldOf, int at, int of);
  bool UndoHandEdit(QString& reason);
  bool RedoHandEdit(QString& reason);
  // Whether the part session in front, standing at `at`, has a position of the person's
  // own below it for Undo to travel back to without a step.
  bool HandTravelsBackFrom(int at) const;
  // Edit > Undo and Edit > Redo: user steps, then the part session, then the history.
  bool UndoOne(QString& reason);
  bool RedoOne(QString& reason);
  // Edit > History...: the history's acts with the steps that have none of their own,
  // as they stand whenever either changes.
  void ShowHistoryWindow();
  QList<HistoryStepRow> HistoryRows() const;

 signals:
  // A step was pushed, taken back, done again or forgotten.
  void StepsChanged();

 private:
  QStringList TitlesSinceSaveWhere(const std::function<bool(const UserStep&)>& keep) const;
  qint64 StepClockMs() const;
  // The newest step is a hand edit whose revision is still being built or recorded:
  // the project acts that build adds are that edit's, however long it took.
  bool NewestStepInFlight() const;
  bool TravelHandHistory(const QString& op, QString& reason);

  struct ParkedSteps {
    QList<UserStep> undo;
    QList<UserStep> redo;
  };
  QHash<QString, ParkedSteps> parkedSteps;  // by the document they were made on
  // The titles of a closed document's steps since the last save, each with whether it
  // is an edit of the part, by the name ForgetStepsOf kept them under.
  QHash<QString, QList<QPair<QString, bool>>> closedSinceSave;
  QList<std::weak_ptr<StepSession>> stepSessions;
  QString frontOn;                          // the document userUndo and userRedo belong to
  quint64 nextSerial = 1;
  quint64 savedBelow = 1;                   // the serial the first step after the last save gets

  StepsContext& window;
  bool replayingStep = false;  // while a step's own undo or redo runs
  QString travelSaid;          // "Undo ..." or "Redo ..." to say once the travelled part is drawn
  int actsSeen = 0;            // acts on the history's undo stack when the window last looked
  int redoActsSeen = 0;        // acts on the history's redo stack then
};
