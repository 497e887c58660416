#pragma once

// The page on which the person asks the assistant about the open project and follows
// what comes of it: the Asks column with the ask box below it, and beside them the
// Ground column, the Model and Cost column and the Activity column. While no language
// model is set up the page offers a connection choice. The page does no assistant work
// of its own: it wires the columns together, keeps the project folder, saves and
// restores its member of the project file, attaches files and links, asks the engine's
// review for the Ground column and describes itself to the model's hand.

#include "assist/AssistActs.h"
#include "assistrecords/AssistRecord.h"
#include "common/ModelHand.h"
#include "records/ReviewAnswer.h"
#include "sheets/SheetRows.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ActsColumn;
class QDateTime;
struct EngineReply;
class AsksColumn;
class GroundColumn;
class History;
class LocalModelStep;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QDragEnterEvent;
class QDropEvent;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class RoutePanel;
class SlmState;

class AssistPage : public QWidget {
  Q_OBJECT

 public:
  AssistPage(SlmState* state, QWidget* parent);

  // Reads everything the page shows for a project (empty when none is open) and asks
  // the engine's review for the Ground column.
  void Read(const QString& project);
  // Sets the project folder and brings the ask box up to date; reads nothing.
  void ProjectIs(const QString& project);
  QString Folder() const { return project; }

  // The page's member of the project file: "draft", "ground", "attachments", "refusals".
  QJsonObject SaveState() const;
  // Gives the page back that member; not counted as an edit by the person.
  void RestoreState(const QJsonObject& saved);
  // Work the project should keep: a question being written, asks, attachments or choices.
  bool HasWork() const;

  // Lays the page out for the right-side dock (true) or as a page of its own.
  void SetDocked(bool docked);
  bool Docked() const { return docked; }

  // Ties the Activity and Asks columns to the model's hand; either may be null.
  void BindHand(ModelHand* hand, History* history);
  // An act of the hand that came, at came, before the page was made.
  void TakeHandAct(const HandAct& act, const QDateTime& came);
  // The outcome of steps handed out through ApplyWanted, matched by the answer's key.
  void StepsApplied(const QString& key, bool ok, const QString& why);

  // Puts text in the question field, ready to be edited or sent.
  void Prefill(const QString& text);
  // Focuses the question field with its whole text selected, to be typed over.
  void FocusPlan();
  QString Draft() const;
  QString InfoLine() const;

  // Refreshes a goal's card in the asks column and scrolls it into view.
  void ShowAsksOf(const QString& goal);
  // A region picked in the viewport, as an attachment of the next question.
  void AddGround(const QString& label, const QList<QString>& faces, const QString& note);
  // Attaches a file or a link to the next question.
  void Attach(const QString& pathOrLink);
  // Attach: the link typed in the question field, else a file chosen in a dialog.
  void AttachPressed();
  QList<QString> Sources() const;
  QList<QString> Attachments() const;

  // The line of model sessions connected to the window's hand; the empty text hides it.
  void NoteConnectedModel(const QString& text);
  QString ConnectedModel() const;
  // Keeps the asks column at its end while its new cards are laid out, until the
  // person moves it or a card is shown.
  void ScrollToNewest();

  void ShowReview(SheetRows::ReadState state, const ReviewRecord& review, const QString& reason);
  void ShowBudget(const AssistBudget& budget);
  void ShowStats(SheetRows::ReadState state, const QList<AssistStatRow>& rows, const QString& reason);
  void ShowCostRecord(const AssistCostRecord& record);

  // Readout lines for the model's hand: the columns' lines, then the ask box's.
  QList<QString> WhatItSays() const;
  // One line per model hop of the state's running or last question.
  QList<QString> RouteSaid() const;
  // Focuses the row or control of that object name; says what the info line says.
  bool FocusControl(const QString& name, QString& said);
  // Nothing on the page is still being read or run.
  bool Settled() const;

  // Sends a question with the sources, attachments, model and privacy the box shows;
  // an empty text changes nothing, and a question that may not be asked now stays in
  // the field with the reason on the info line.
  void Send(const QString& text);
  // Plans asked from the page: the request leaves as PlanAsked and its end comes back
  // through ShowPlanAnswer; the asks column shows both.
  void AskPlan(const QString& text);
  void ShowPlanAnswer(bool ok, const QString& sentence);
  bool PlanAsking() const { return planAsking; }

  // Replaces the page's own question row by a line that points to the Assistant panel,
  // with a button that runs openAssistant; once.
  void SetAskElsewhere(std::function<void()> openAssistant);
  // Where the question being written lives while asking is elsewhere: read gives its
  // text, put gives it back. The project keeps it as the page's draft.
  void KeepDraftElsewhere(std::function<QString()> read, std::function<void(const QString&)> put);
  // The person edited that question: the project's member changed.
  void DraftEditedElsewhere();
  // The question being written emptied, here and where the person asks.
  void ClearQuestion();
  bool AsksElsewhere() const { return askElsewhere; }

  // The column of the project's questions, plans and answers.
  AsksColumn* Asks() const { return asks; }
  GroundColumn* Ground() const { return ground; }
  RoutePanel* Route() const { return route; }
  // The file that describes the part in hand for a question; empty when there is none.
  QString PartFile() const { return partForAsk ? partForAsk() : QString(); }

  // Set by the main window: writes the part open in the window for the assistant and
  // returns its path, or the empty text when there is none.
  std::function<QString()> partForAsk;

 signals:
  // Something that belongs in the project file changed.
  void StateEdited();
  // The person asks for a plan of this text.
  void PlanAsked(const QString& text);
  // The person wants to see a goal's plan.
  void OpenPlanWanted(const QString& goal);
  // The person wants the models settings.
  void ModelsWanted();
  // The person pins the page to the right-side dock (true), or unpins it.
  void PinWanted(bool on);
  // The person asks for the page in the centre.
  void PageWanted();
  // The person applies an answer's proposed steps; key names the answer.
  void ApplyWanted(const QString& question, const QString& key, const QList<AskAction>& steps);
  // The outcome of an ApplyWanted, as StepsApplied heard it.
  void StepsLanded(const QString& key, bool ok, const QString& why);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildConnectionChoice(QVBoxLayout* column);
  void UseThisComputer();
  void NoteConnectionChoice();
  void NoteLocalStrip();
  void FillChooser();
  void HideAskRow();
  void BuildAskBox(QVBoxLayout* column);
  void NoteAskBox();
  void TakeAsk();
  void SetLimitsFromBoxes();
  void TakeReview(const QString& asked, const EngineReply& reply);
  void AddHandStep(const HandAct& act, const QDateTime& came);

 public:
  // The page's parts, read by the hand's readout and by tests.
  SlmState* state = nullptr;
  QLabel* info = nullptr;
  RoutePanel* route = nullptr;
  AsksColumn* asks = nullptr;
  GroundColumn* ground = nullptr;
  ActsColumn* acts = nullptr;
  QScrollArea* asksScroll = nullptr;
  QWidget* connectionChoice = nullptr;
  QWidget* examples = nullptr;
  QWidget* side = nullptr;
  QLabel* connectionReason = nullptr;
  bool localChosen = false;
  LocalModelStep* localStep = nullptr;
  QString project;
  SheetRows::ReadState reviewState = SheetRows::ReadState::NotAsked;
  ReviewRecord review;
  bool docked = false;
  bool askElsewhere = false;
  std::function<QString()> draftRead;
  std::function<void(const QString&)> draftPut;
  bool puttingDraft = false;  // the draft given back by a restore is no edit
  QWidget* elsewhereRow = nullptr;
  QVBoxLayout* mainColumn = nullptr;
  QHBoxLayout* bodyRow = nullptr;
  QWidget* paneHead = nullptr;
  QHBoxLayout* paneHeadLayout = nullptr;
  QPushButton* pinButton = nullptr;
  QPushButton* openPageButton = nullptr;
  QToolButton* panelDetails = nullptr;
  QLabel* connectedLabel = nullptr;

  // The ask box.
  QWidget* askBox = nullptr;
  QVBoxLayout* askBoxLayout = nullptr;
  QWidget* modelRow = nullptr;
  QComboBox* chooser = nullptr;
  QCheckBox* privateBox = nullptr;
  QDoubleSpinBox* usdBox = nullptr;
  QSpinBox* minutesBox = nullptr;
  QWidget* chipsRow = nullptr;
  QHBoxLayout* chipsLayout = nullptr;
  QLineEdit* question = nullptr;
  QHBoxLayout* questionRow = nullptr;
  QPushButton* attachButton = nullptr;
  QPushButton* askButton = nullptr;
  QPushButton* stopButton = nullptr;
  QPushButton* planButton = nullptr;
  QStringList boxLines;
  QString boxReason;
  QString progressText;
  QString askedWho;
  QStringList chipsMade;
  bool freshAsk = false;
  QJsonObject lastAnswer;
  QString lastRefusal;
  bool planAsking = false;

 private:
  void StopFollowingNewest();

  QPointer<ModelHand> boundHand;
  // Alive while the asks column follows its end.
  QPointer<QObject> newestFollower;
};
