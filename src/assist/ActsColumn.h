#pragma once

// The Assist page's "Activity" column: what the model's hand did in the window during
// this run, newest on top, at most 50 acts, with a door to the undo history filtered
// to the model's acts. It lives in memory only.

#include "common/ModelHand.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class History;
class QLabel;
class QVBoxLayout;

class ActsColumn : public QWidget {
 public:
  // One kept act and the local time the column received it.
  struct Row {
    HandAct act;
    QDateTime came;
  };
  static constexpr int kRowsKept = 50;

  ActsColumn(QLabel* info, QWidget* parent);
  ~ActsColumn() override;

  // Follows the hand's acts (either may be null); the kept rows stay.
  void Bind(ModelHand* hand, History* history);
  void Add(const HandAct& act, const QDateTime& came);
  void Redraw();
  void AppendRow(int index);
  void RefreshSaid();

  QLabel* info = nullptr;
  QVBoxLayout* layout = nullptr;
  QStringList said;
  QList<Row> rows;
  QList<QWidget*> rowWidgets;
  QPointer<QWidget> noneRow;
  QPointer<ModelHand> hand;
  QPointer<History> history;
  bool acting = false;
  QPointer<QLabel> headingTag;

 private:
  void Acting(bool busy);
};
