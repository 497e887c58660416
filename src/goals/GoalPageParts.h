#pragma once

// Pieces the plan page's sources share: the flat button a planned row and a chosen
// value are drawn on, the colour of a state word, and the page's fixed colours.

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace GoalInk {

inline const QColor kLight{0xc0, 0xc0, 0xc0};
inline const QColor kDim{0x8a, 0x8f, 0x98};
inline const QColor kRed{0xef, 0x35, 0x35};
inline const QColor kBlue{0x00, 0x70, 0xe0};
inline const QColor kWhite{0xff, 0xff, 0xff};
inline const QColor kPale{0xc8, 0xc8, 0xc8};
inline const QColor kBadge{0x24, 0x24, 0x24};

// The colour of an engine state word.
QColor StateInk(const QString& state);

}  // namespace GoalInk

// A button whose content is laid out by the layout set on it; it paints only its
// background: a fill when checked or hovered, a bar of `bar` at its left when that is
// valid, and a frame while it has the keyboard focus.
class GoalRowButton : public QAbstractButton {
 public:
  explicit GoalRowButton(QWidget* parent);

  QColor bar;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};
