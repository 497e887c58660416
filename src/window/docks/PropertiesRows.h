#pragma once

// The Properties' rows, written anew whenever the part, the selection or a study says
// something new. A box open on a value when that happens is kept: the same row's box
// opens again in the new rows with what the person had typed, where it stood, and nothing
// half typed is taken as the row's figure.

#include <QString>
#include <QTreeWidget>

#include <optional>

class PropertiesRows : public QTreeWidget {
  Q_OBJECT

 public:
  explicit PropertiesRows(QWidget* parent);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) override;
  void reset() override;
  void commitData(QWidget* editor) override;

 private:
  // The open box's row, text and cursor, held until the rows are written.
  struct Held {
    QString row;
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
  };
  void HoldOpenBox();
  void OpenHeldBox();
  std::optional<Held> held;
  bool taking = false;
};
