#pragma once

// The page on which the person asks the assistant about the open project. This form
// of the page holds the question being written and keeps the page's member of the
// project file: the draft, the source choices, the attachments and the refused
// questions. Choices and attachments are kept as the project handed them, so that
// saving writes back exactly what opening read; the refusals are the asks column's.

#include "assist/AssistActs.h"
#include "assist/ModelHand.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AsksColumn;
class History;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class SlmState;

class AssistPage : public QWidget {
  Q_OBJECT

 public:
  AssistPage(SlmState* state, QWidget* parent);

  // Takes up a project folder (empty when none is open).
  void Read(const QString& project);
  void ProjectIs(const QString& project);
  QString Folder() const { return project; }

  // The page's member of the project file: "draft", "ground", "attachments", "refusals".
  QJsonObject SaveState() const;
  // Gives the page back that member; not counted as an edit by the person.
  void RestoreState(const QJsonObject& saved);
  // Work the project should keep: a question being written, attachments or choices.
  bool HasWork() const;

  // Puts text in the question field, ready to be edited or sent.
  void Prefill(const QString& text);
  // Focuses the question field with its whole text selected, to be typed over.
  void FocusPlan();
  QString Draft() const;
  QString InfoLine() const;

  // Shows the line of model sessions connected to the window's hand in the page's head;
  // the empty text hides it.
  void NoteConnectedModel(const QString& text);
  QString ConnectedModel() const;

  // The page lays itself out for the right-side dock (true) or the centre.
  void SetDocked(bool docked);
  bool Docked() const { return docked; }

  // Where the page gets the file that describes the part in hand for a question; the
  // function returns an empty path when there is no part to describe.
  void SetPartProvider(std::function<QString()> provider);
  QString PartFile() const;

  // The outcome of steps handed out through ApplyWanted, matched by the answer's key;
  // an empty sentence when they were recorded.
  void StepsApplied(const QString& key, bool ok, const QString& sentence);

  // Ties the page to the model's hand and the undo history; either may be null. Every
  // act the hand reports as come back becomes a step of the asks column, at the moment
  // its request began.
  void BindHand(ModelHand* hand, History* history);

  // Plans asked from the page: the request leaves as PlanAsked and its end comes back
  // through ShowPlanAnswer; the asks column shows both.
  void AskPlan(const QString& text);
  void ShowPlanAnswer(bool ok, const QString& sentence);
  bool PlanAsking() const { return planAsking; }
  // Refreshes a goal's card in the asks column and scrolls it into view.
  void ShowAsksOf(const QString& goal);
  // Keeps the asks column at its end while its new cards are laid out.
  void ScrollToNewest();
  // The column of the project's questions, plans and answers.
  AsksColumn* Asks() const { return asks; }

 signals:
  // Something that belongs in the project file changed.
  void StateEdited();
  // The person applies an answer's proposed steps; key names the answer.
  void ApplyWanted(const QString& question, const QString& key, const QList<AskAction>& actions);
  // The outcome of an ApplyWanted, as StepsApplied heard it.
  void Applied(const QString& key, bool ok, const QString& sentence);
  // The person pins the page to the right-side dock, or unpins it.
  void PinWanted(bool pinned);
  // The person asks for the page in the centre.
  void PageWanted();
  // The person asks for a plan of this text.
  void PlanAsked(const QString& text);
  // The person wants to see a goal's plan.
  void OpenPlanWanted(const QString& goal);
  // The person wants the models settings.
  void ModelsWanted();

 private:
  void BuildPlanParts();
  // The head's pin reads as the form the page is in; Open Page shows only in the dock.
  void NoteDockedHead();
  void FillChooser();
  void NotePlanDoor();

  SlmState* state = nullptr;
  QLabel* info = nullptr;
  QLabel* connectedLabel = nullptr;
  QPushButton* openPageButton = nullptr;
  QPushButton* pinButton = nullptr;
  QLineEdit* question = nullptr;
  AsksColumn* asks = nullptr;
  QScrollArea* asksScroll = nullptr;
  QComboBox* chooser = nullptr;
  QPushButton* planButton = nullptr;
  bool planAsking = false;
  QString project;
  QJsonObject groundChoices;
  QJsonArray attachments;
  bool docked = false;
  std::function<QString()> partProvider;
  QPointer<ModelHand> boundHand;
  QPointer<History> boundHistory;

  // ---- chat dock: asking handed over to the Assistant panel ----
 public:
  // Replaces the page's own question row by a line that points to the Assistant panel,
  // with a button that runs openAssistant; once.
  void SetAskElsewhere(std::function<void()> openAssistant);
  bool AsksElsewhere() const { return askElsewhere; }

 private:
  bool askElsewhere = false;
  QWidget* elsewhereRow = nullptr;
  // ---- end chat dock ----
};
