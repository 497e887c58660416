#pragma once

// The Model and Cost column: which model the next question would go to and why, what
// it would cost, how much of the project's budget is left, how earlier model calls
// fared and which free models exist, with Pin and Unpin for the engine's ask route.
// It reads all of it from the Kesk command line and the newest routing-cost record,
// keeps the answers, and redraws the whole column from them on every change.

#include "assistrecords/AskRecord.h"
#include "assistrecords/AssistRecord.h"
#include "sheets/SheetRows.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QWidget;
class SlmState;

class RoutePanel : public QWidget {
  Q_OBJECT

 public:
  // info: the page's info label, on which every row shows its reason.
  RoutePanel(SlmState* state, QLabel* info, QWidget* parent);
  ~RoutePanel() override;

  // Reads everything the column shows for a project folder; askPrivately: the route is
  // explained for a question that stays on this machine.
  void Read(const QString& folder, bool askPrivately);
  // Asks the route explanation again.
  void ReadExplain(bool askPrivately);

  void ShowExplain(SheetRows::ReadState state, const AskRecord::Explained& explanation, const QString& reason);
  // Keeps the doctor's sentence for the life of the column; an empty one changes nothing.
  void ShowWithoutModel(const QString& sentence);
  void ShowBudget(SheetRows::ReadState state, const AssistBudget& answer, const QString& reason);
  void ShowStats(SheetRows::ReadState state, const QList<AssistStatRow>& rows, const QString& reason);
  void ShowCostRecord(const AssistCostRecord& record);
  // The model chosen in the ask box, as provider/model; empty when none is.
  void SetChosen(const QString& model);
  void ShowFreePool(const QJsonArray& pool, const QString& reason);

  // Nothing is in flight: no answer is asked for, no doctor awaited, no pin running.
  bool Settled() const;
  // The estimated cost of the next call, "-" unless the explanation is read and has one.
  QString NextSays() const;

  // Runs a route verb that pins or unpins the ask route, then reads the route again.
  void RunPin(const QStringList& words);
  // Asks the engine for its free models (the Free Models section's Refresh).
  void RefreshFreePool();

  void Redraw();

  // The sections, in the order Redraw draws them.
  void DrawPick();
  void DrawWhy();
  void DrawCost();
  void DrawBudget();
  void DrawTrackRecord();
  void DrawFreePool();

 signals:
  void ModelsWanted();
  void CandidateChosen(const QString& model);
  void RouteChanged();

 public:
  SlmState* slmState = nullptr;
  QLabel* info = nullptr;
  QVBoxLayout* column = nullptr;
  QStringList said;
  QString directory;
  bool askPrivately = false;
  QString chosen;
  SheetRows::ReadState explainState = SheetRows::ReadState::NotAsked;
  QString explainReason;
  AskRecord::Explained explained;
  QString withoutModel;
  bool doctorAsked = false;
  SheetRows::ReadState budgetState = SheetRows::ReadState::NotAsked;
  QString budgetReason;
  AssistBudget budget;
  SheetRows::ReadState statsState = SheetRows::ReadState::NotAsked;
  QString statsReason;
  QList<AssistStatRow> stats;
  AssistCostRecord costRecord;
  QString pinSaid;
  bool pinning = false;
  bool whyOpen = false;
  bool trackRecordOpen = false;
  bool costOpen = false;
  bool freePoolOpen = false;
  QJsonArray freePool;
  QString freePoolReason;

  // Each kind of run is numbered: a project read again, or a route read again after a
  // pin, may have an older run of the same verb still out, and only the answer of the
  // latest run of a kind is kept.
  int explainAsks = 0;
  int budgetAsks = 0;
  int statsAsks = 0;
  int freePoolAsks = 0;

 private:
  // The stored reasons as drawn, in the window's words; made afresh by every redraw so
  // that the stored texts stay as they were read.
  struct Worded {
    QString explainReason;
    QString budgetReason;
    QString statsReason;
    QString withoutModel;
    QString why;
  };
  Worded worded;

  QWidget* Fold(const QString& caption, const QString& handId, bool& open, int spacingBefore, int bottom,
                bool ownSpacing, const QString& saidName, QVBoxLayout*& body);
  void Reasoned(QLabel* cell, const QString& objectName, const QString& reason);
  void ReadCostRecordFile();
};
