#pragma once

// A choice box whose current value is cut short with an ellipsis, at a whole character,
// when the box stands narrower than the value, for a box in a narrow column: the value
// stays whole (currentText() gives all of it) and leads its tool tip while it is cut.
// A choice may carry a shorter form of itself (kShortRole), which the closed box shows
// whole in place of the cut value; the list and the tool tip still give the whole. A box
// in a row that grows with it may show the value on as many lines as it takes, broken at
// its spaces, before it cuts it.

#include <QComboBox>

class ElidedCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit ElidedCombo(QWidget* parent = nullptr);

  static constexpr int kShortRole = Qt::UserRole + 40;

  // The current value as the box shows it now.
  QString ShownText() const;
  // How many pixels wider the box would need to be to show its current value whole on
  // one line.
  int Shortfall() const;
  // How many pixels narrower the box could be and still show its current value whole on
  // one line; 0 when it is cut already.
  int Spare() const;
  // Lets the value take two lines, or more where two are too narrow for it, when one is
  // too narrow; the box then asks for the height of them all, and the item view it
  // stands in lays its rows out again.
  void SetTwoLines(bool on);
  // The value's lines as the box shows them; empty while it shows one, as it does until
  // it stands as tall as all of them.
  QStringList ShownLines() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The lines the value would take at the box's width, whatever its height; empty where
  // one holds it.
  QStringList WantedLines() const;
  // Asks for the height the value now needs when its count of lines changes.
  void NoteLines();
  bool twoLines = false;
  int linesNoted = 0;
};
