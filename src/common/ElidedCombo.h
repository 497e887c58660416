#pragma once

// A choice box whose current value is cut short with an ellipsis, at a whole character,
// when the box stands narrower than the value, for a box in a narrow column: the value
// stays whole (currentText() gives all of it) and leads its tool tip while it is cut.
// A choice may carry a shorter form of itself (kShortRole), which the closed box shows
// whole in place of the cut value; the list and the tool tip still give the whole.

#include <QComboBox>

class ElidedCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit ElidedCombo(QWidget* parent = nullptr);

  static constexpr int kShortRole = Qt::UserRole + 40;

  // The current value as the box shows it now.
  QString ShownText() const;
  // How many pixels wider the box would need to be to show its current value whole.
  int Shortfall() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};
