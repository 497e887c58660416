#pragma once

// The plan page: one goal of the open project, as its folder holds it and as the
// engine accounts for it. It lists the project's goals in a chooser, reads the chosen
// goal's folder itself, asks the engine for its show answer, and lays out, top to
// bottom: the header lines, the questions strip, one row per planned step, the list of
// members it does not draw and, below the rows, six doors. It watches the goal's
// files and reads them again shortly after they change, so that whatever the engine
// does from any process shows up here.
//
// The page's state is public: the main window reads the open goal and its read for the
// Assist page, and the goal actions run through the engine set the running state and
// the answer.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "records/GoalRecord.h"
#include "sheets/SheetRows.h"

class History;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
struct EngineReply;

class GoalPage : public QWidget {
  Q_OBJECT

 public:
  explicit GoalPage(QWidget* parent);

  // ---- the page's public face ----
  void SetProject(const QString& projectDir);
  void OpenGoal(const QString& id);
  // Shows a given read without asking the engine; a given check is held as the page's.
  void ShowRead(const GoalShowRead& read, const GoalOnDisk& disk = GoalOnDisk(),
                const GoalCheckRead* check = nullptr);
  // Shows a sentence as the page's answer; `warns` when it reports a failure or refusal.
  void ShowAnswer(const QString& text, bool warns);
  // "Plan  <done> / <rows>" while a read with a plan is held, else "Plan  none".
  QString StripWord() const;
  bool HasPlan() const { return haveShow && show.hasPlan; }
  bool FocusControl(const QString& name, QString& why);
  QString InfoLine() const;
  // The page's description for the model's hand: one tab-separated line per line drawn.
  const QStringList& Said() const { return saidLines; }
  // Shows that there is nothing, and why. A state past the four read states (4) is
  // "no goal to ask about", which has no sheet row of its own.
  void ShowNothing(const QString& why, SheetRows::ReadState state);
  void Select(const QString& rowId);
  void Redraw();
  const GoalRowRead* RowById(const QString& id) const;
  // Milliseconds the current run has taken: from the engine's start time of a handed
  // step when there is one, else from the page's own clock.
  qint64 RunningMs() const;
  // "--dir" and the project folder, the last two arguments of every goal verb.
  QStringList Dir() const;
  // "running <label>  m:ss": why nothing else starts while an action of the page runs.
  QString RunningWhy() const;
  // A goal, row or candidate id handed to the engine as an operand: the goal id rule,
  // so that no id can read as an option or a path; false with a sentence otherwise.
  static bool IdGoes(const QString& kind, const QString& id, QString& why);

  static QString WhyNoPlan();
  static QString WhyPickIsThePersons();
  // "m:ss": whole minutes without leading zeros, seconds in two digits.
  static QString Clock(qint64 ms);

  // One labelled line in `layout`; its cell is returned.
  QLabel* Line(QVBoxLayout* layout, const QString& word, const QString& text, const QColor& colour,
               const QString& name, const QString& why, int indent = 0);
  // A line whose text is light grey with a bar in `colour` at its left.
  QLabel* Barred(QVBoxLayout* layout, const QString& word, const QString& text, const QColor& colour,
                 const QString& name, const QString& why, int indent = 0);

  // ---- rows ----
  void DrawRow(const GoalRowRead& row);
  void DrawChecks(const GoalRowRead& row);
  void DrawRanking(const GoalRowRead& row);

  // ---- doors ----
  // Settles every door's open state, label and reason, the chooser, and the info line
  // while a handed step runs. Worked out from the page's state alone.
  void NoteDoors();
  // One line per door: label, "able" or "greyed", and its reason.
  QStringList DoorsSaid() const;

  // ---- step drafts and edits ----
  // What a row's draft edits: its recipe's name, else its id when it has a spec.
  QString EditTarget(const GoalRowRead& row) const;
  // Writes the selected row's draft and announces it; `at` is the field pressed.
  void EditStep(const QString& at);
  // Handles a saved file; false when it is not a draft this program wrote.
  bool DraftSaved(const QString& path);
  static bool IsDraft(const QString& path);
  // "kesk-goal-drafts" in this user's runtime folder (the cache folder when the session
  // names none): drafts and said files never lie where another user can reach them.
  static QString DraftDir();
  // Makes the drafts folder when it is missing (mode 0700) and checks that it is a
  // folder of this user's own, not a link and closed to everyone else; false with a
  // sentence when it is not, and nothing may be written there.
  static bool MakeDraftDir(QString& why);
  // Writes a file of the drafts folder whole (mode 0600), after removing what stood at
  // the path, so that neither a planted link nor an old file is written through.
  static bool WriteDraftFile(const QString& path, const QByteArray& bytes, QString& why);
  // The draft file of a goal and target, always directly inside the drafts folder.
  static QString DraftPath(const QString& goal, const QString& target);
  // The "--set" pairs that turn `before` into `after`, members deleted in `after` left
  // out. False with a sentence when a member's name would make its path ambiguous.
  static bool ChangedLeaves(const QString& path, const QJsonValue& before, bool hasBefore,
                            const QJsonValue& after, QStringList& arguments, QString& why);

  // ---- actions through the engine's goal verbs ----
  void Plan(const QString& intent);
  void RunStep();
  void RunHandedStep();
  void RecordHandedRun(const GoalPreparedRead& prepared, const EngineReply& ran);
  void RunToCheck();
  void Step(int count, bool thenCheck);
  void Check();
  void Approve();
  void Pick(const QString& row, const QString& candidate);
  void RevertToHere();
  void PressRecorded(const QString& row, const QString& said);
  void RunSentenceVerb(const QStringList& arguments, const QString& label,
                       std::function<void(bool ok, const QString& answer)> then);
  void Began(const QString& label);
  void Ended();

  // ---- state ----
  QString projectDir;
  QString goalId;
  QString selectedRow;
  History* history = nullptr;
  GoalShowRead show;
  bool haveShow = false;
  GoalOnDisk disk;
  GoalCheckRead check;
  bool haveCheck = false;
  QString checkNote;
  QString answer;
  bool answerWarns = false;
  QString nothingWhy;
  int nothingState = 4;
  bool running = false;
  QString runningLabel;
  QElapsedTimer runningClock;
  QString runningSince;
  QString runningRow;
  // While a handed step runs, the goal it was prepared for.
  QString runningGoal;
  QTimer clock;
  QTimer settle;
  QFileSystemWatcher* watcher = nullptr;
  QComboBox* chooser = nullptr;
  QWidget* chooserBox = nullptr;
  QScrollArea* scroll = nullptr;
  QWidget* rowsWidget = nullptr;
  QVBoxLayout* rowsLayout = nullptr;
  QLabel* info = nullptr;
  QPushButton* approveDoor = nullptr;
  QPushButton* runStepDoor = nullptr;
  QPushButton* runToCheckDoor = nullptr;
  QPushButton* editStepDoor = nullptr;
  QPushButton* revertDoor = nullptr;
  QPushButton* planThisDoor = nullptr;
  QStringList saidLines;

  // Counts of the page's own reads, for the settle timer's one re-read per burst; the
  // number of the latest show ask is also the one answer the page takes.
  int diskReads = 0;
  int showAsks = 0;

 signals:
  void StepRan(const GoalRowRead& row, const QString& project);
  void WindowPress(const QString& action, const QString& row);
  void DraftOpened(const QString& path, const QString& because);
  void EditAnswered(bool ok);
  void PlanThisWanted();
  void PlanAnswered(bool ok, const QString& sentence);
  void AnswerAsksWanted(const QString& goal);
  // What the page shows changed.
  void Changed();

 private:
  void BuildDoors(QVBoxLayout* pageLayout);
  void Watch();
  void ReadDisk();
  void ReadShow();
  void Settled();
  void FillChooser(const QStringList& goals);
  void DrawHeader();
  void DrawQuestions();
  void DrawUnshown();
  QString ProjectName() const;
};
