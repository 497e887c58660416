#pragma once

// A push button whose text is cut short with an ellipsis when the button stands
// narrower than the text, for a button that shares a row with others: its text stays
// whole (text() gives all of it) and leads its tool tip while it is cut.

#include <QPushButton>

class ElidedButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ElidedButton(QWidget* parent = nullptr);

  // Room for the first few letters and the ellipsis.
  QSize minimumSizeHint() const override;
  // The text as the button shows it now.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};
