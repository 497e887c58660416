#pragma once

// The Properties' rows, written anew whenever the part, the selection or a study says
// something new. A box open on a value when that happens is kept: the same row's box
// opens again in the new rows with what the person had typed, where it stood, and nothing
// half typed is taken as the row's figure. A row that does not fit whole at the foot of
// the rows waits out of sight below, instead of showing its top half. The label column
// widens to hold its labels on one line where the values beside it keep their room.

#include <QString>
#include <QTreeWidget>

#include <optional>
#include <utility>

class PropertiesRows : public QTreeWidget {
  Q_OBJECT

 public:
  explicit PropertiesRows(QWidget* parent);
  ~PropertiesRows() override;

  // The pixels the rows have beyond their labels on one line and their values whole,
  // less than 0 where they lack that much; 0 once a person has sized the label column,
  // as the side column then widens no more for them.
  int SpareBesideLabels() const;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) override;
  void reset() override;
  void commitData(QWidget* editor) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The open box's row, text and cursor, held until the rows are written.
  struct Held {
    QString row;
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
  };
  void RowsChanged();
  void ScheduleFitLabels();
  bool rowsChanged = false;
  void FitLabels();
  // The widths the widest label on one line and the widest value take.
  std::pair<int, int> LabelsAndValues() const;
  bool fitPending = false;
  int fittedTo = 0;
  // A person who drags the column's edge sets its width from then on.
  bool personSized = false;
  void HoldOpenBox();
  void OpenHeldBox();
  std::optional<Held> held;
  bool taking = false;
};
