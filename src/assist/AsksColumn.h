#pragma once

// The Assist page's column of the project's questions and what came of them: the ask
// history the engine keeps in the project (assist/asks.jsonl), merged with what this
// run of the window asked and the file does not hold yet. Each exchange is drawn as its
// question row and, under it, its answer or, for a plan line, the plan block and the
// goal card on which the plan's open questions are answered and saved.

#include "assistrecords/AskExchange.h"
#include "goals/GoalRecord.h"
#include "common/ModelHand.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class AnswerText;
class QFileSystemWatcher;
class QLabel;
class QTimer;
class QVBoxLayout;
class SlmState;

class AsksColumn : public QWidget {
  Q_OBJECT

 public:
  // A question in flight with the route and plan texts the ask box chose for it.
  struct Sent {
    QString question;
    QString route;
    QString plan;
  };
  // A label that shows how long a question in flight has waited, the time it counts
  // from, and the index in said of the line that carries the same time (any index
  // outside said means none).
  struct Clock {
    QPointer<QLabel> label;
    QDateTime since;
    qsizetype line = -1;
  };
  // One act of the model's hand and the UTC time it happened.
  struct Step {
    HandAct act;
    QDateTime at;
  };

  AsksColumn(SlmState* state, QLabel* infoLine, QWidget* parent);
  ~AsksColumn() override;

  // The history file, relative to the project folder.
  static constexpr const char* kAsksFile = "assist/asks.jsonl";

  // Points the column at a project folder (empty when none), watches its history file
  // and reads it.
  void Read(const QString& project);
  // The life of a question of this run: sent (who is "provider/model" or a model alone),
  // its streamed answer so far, then its answer or its refusal.
  void Asking(const QString& question, const QList<QString>& grounds, const QString& who, const QString& route,
              const QString& plan);
  void Progress(const QString& text, const QString& who);
  void Answered(const AskExchange& answer);
  void Refused(const QString& question, const QString& sentence, bool unreadable);
  // This run's refusals, and the questions still in flight as incomplete ones, as the
  // project file keeps them.
  void RestoreRefusals(const QJsonArray& saved);
  QJsonArray SavedRefusals() const;
  // One act of the model's hand, at the time its request began; the column keeps the
  // last 50 in time order and draws them among the questions.
  void AddStep(const HandAct& act, const QDateTime& began);
  static constexpr int kStepsKept = 50;
  // A plan was asked for a goal not made yet; then its end, with the new goal's id or
  // the sentence why there is none.
  void PlanAsking(const QString& intent);
  void PlanAnswered(bool ok, const QString& goal, const QString& sentence);
  void SetCompact(bool on);
  // The goal card drawn for a goal, or null.
  QWidget* CardOf(const QString& goal) const;
  // Takes the exchanges as if the history file held them.
  void ShowLines(const QList<AskExchange>& lines, int unreadable, bool found);

  // The goal's show answer: fetched from the engine, handed in by the plan page, or
  // fetched again on request.
  void AskGoal(const QString& goal);
  void RefreshGoal(const QString& goal);
  void ShowGoal(const QString& goal, const GoalShowRead& show);
  // Saves typed values ("row.field=value" each) with one goal edit run per row, one
  // run after the other.
  void RunSets(const QString& goal, QStringList sets);
  // The Set door of a goal's card.
  void SaveTyped(const QString& goal);

  // Starts or ends the applying state of an answer's steps, keeps or clears the
  // sentence said about it, and redraws.
  void Applying(const QString& key, bool on, const QString& sentence);
  // Per source digest, the passages quoted by the last exchange shown that read it.
  QHash<QString, int> QuotedBySha() const;
  // Who answered, with the provider's tags and host through the out-arguments.
  QString HeadWho(const AskExchange& e, QString& tags, QString& host) const;
  QString DemoWho(const AskExchange& e, QString& tags, QString& host) const;

  // The key of an exchange: its hash, else "live:" and its question.
  static QString KeyOf(const AskExchange& exchange);
  // The unit shown for a question's field name, or empty.
  static QString UnitOf(const QString& name);

  // The readout lines as drawn.
  const QStringList& Lines() const { return said; }
  const QList<AskExchange>& Shown() const { return shown; }
  QString Project() const { return project; }

  QSet<QString> applyingKeys;
  QMap<QString, QString> applyingSaid;
  QLabel* infoLine = nullptr;
  QList<AskExchange> fileAsks;
  QList<AskExchange> liveAsks;
  QList<AskExchange> answeredAwaiting;
  QMap<QString, AskExchange> answeredByHash;
  QSet<QString> hashesAtAsk;
  QList<Sent> sent;
  bool fileFound = false;
  int unreadableLines = 0;
  QList<Step> steps;
  QSet<int> openSteps;
  bool compact = false;
  QMap<QString, QDateTime> sentAt;
  QSet<int> openAnswers;
  QMap<QString, GoalShowRead> goalShows;
  QMap<QString, QString> goalRefusals;
  int goalAsksRunning = 0;
  QMap<QString, QPointer<QWidget>> cards;
  QMap<QString, QMap<QString, QString>> goalEdits;
  QMap<QString, QStringList> goalEditSaid;
  bool goalEditRunning = false;
  QStringList materials;
  bool materialsAsked = false;
  QList<Clock> clocks;
  QTimer* clock = nullptr;
  // The time now, in UTC; tests set a clock of their own.
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

 signals:
  void OpenPlan(const QString& goal);
  void PlanAgain(const QString& intent);
  void Grew();
  void Said(const QString& sentence, bool failed);
  // The person asked to apply an answer's proposed steps: its question, its key and
  // the steps, in order.
  void ApplyWanted(const QString& question, const QString& key, const QList<AskAction>& steps);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReadFile();
  void MatchAnswers();
  void Merge();
  void Redraw();
  void Tick();
  // Shows a streamed text on its answer card: at once while showing costs little,
  // else at most once a frame, the latest text last.
  void ShowStreamed(AnswerText* view, const QString& text);
  void ShowPendingStream();
  void DrawStep(const Step& step, int n);
  // Draws the widgets of the cards of shown[k], k in run with its signature, that waited
  // in the column until seen.
  void DrawSeen(QWidget* card, const QList<QPair<qsizetype, QString>>& run);
  // The question and answer of shown[k] drawn in a holder of their own, no line said.
  QWidget* DrawHeld(QWidget* parent, qsizetype k);
  // What a card's lines from said[from] on and the rest it shows come to, as one text.
  QString CardSignature(const AskExchange& e, qsizetype from) const;
  QString NowText() const;
  void DrawQuestion(const AskExchange& e, int n);
  void DrawAnswer(const AskExchange& e, int n);
  void DrawSteps(const AskExchange& e, int n, QWidget* block, QVBoxLayout* blockLayout);
  void DrawPlan(const AskExchange& e, int n, bool newest);
  void DrawCard(const AskExchange& e, const GoalShowRead& show);

  // How many of the newest exchanges every redraw draws at once.
  static constexpr qsizetype kDrawnAtOnce = 6;
  // How many older cards wait together.
  static constexpr qsizetype kWaitingRun = 10;

  SlmState* state = nullptr;
  QVBoxLayout* layout = nullptr;
  // While set, the draw functions say their lines and make no widgets.
  bool linesOnly = false;
  // The last redraw left the newest cards waiting, the column being out of sight.
  bool newestWait = false;
  // The cards drawn in holders, by their signature.
  QHash<QString, QPointer<QWidget>> drawnCards;
  QFileSystemWatcher* watcher = nullptr;
  QStringList said;
  QString project;
  QList<AskExchange> shown;
  int shownCount = 0;
  // The cells of each question in flight as the last redraw drew them, and the index of
  // its answer line in said, by its number.
  struct AskingCells {
    QPointer<QLabel> state;
    QPointer<QLabel> who;
    QPointer<AnswerText> text;
    qsizetype line = -1;
  };
  QHash<int, AskingCells> askingCells;
  // The card a stream is shown on, the text it waits to show, the frame under way and
  // the time its showings took so far.
  QPointer<AnswerText> streamView;
  QString streamText;
  bool streamPending = false;
  QElapsedTimer streamFrame;
  qint64 streamSpentNs = 0;
  QTimer* streamTimer = nullptr;
};
