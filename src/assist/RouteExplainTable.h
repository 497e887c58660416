#pragma once

// The candidate models of one route explanation as a small table: which one the engine
// chose, which are blocked, each one's mode, price per million tokens and the engine's
// sentence about it. Each candidate's button offers that model for the question at
// hand; the table only announces the choice. It keeps the lines it says to the model's
// hand, rebuilt by every Show.

#include "assistrecords/AskRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class RouteExplainTable : public QWidget {
  Q_OBJECT

 public:
  // info: the page's info label, on which the row of an empty list shows its reason;
  // handPrefix: the prefix of the candidate buttons' hand ids.
  RouteExplainTable(QLabel* info, const QString& handPrefix, QWidget* parent);
  ~RouteExplainTable() override;

  // Draws the candidates afresh; reasonWhenEmpty is why there are none.
  void Show(const QList<AskRecord::Candidate>& candidates, const QString& reasonWhenEmpty);

 signals:
  // A candidate's button was pressed: its provider/model.
  void Chosen(const QString& model);

 public:
  QLabel* info = nullptr;
  QString handPrefix;
  QVBoxLayout* rows = nullptr;
  QStringList said;
};
