#pragma once

#include <QStyledItemDelegate>

// The model tree's item delegate: every row is 20 pixels high, whatever the font,
// so that the status glyphs and icons line up.
class OutlinerRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  static constexpr int kRowHeight = 20;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
