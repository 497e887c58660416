#pragma once

// A choice box whose current value is cut short with an ellipsis, at a whole character,
// when the box stands narrower than the value, for a box in a narrow column: the value
// stays whole (currentText() gives all of it) and leads its tool tip while it is cut.

#include <QComboBox>

class ElidedCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit ElidedCombo(QWidget* parent = nullptr);

  // The current value as the box shows it now.
  QString ShownText() const;
  // How many pixels wider the box would need to be to show its current value whole.
  int Shortfall() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};
