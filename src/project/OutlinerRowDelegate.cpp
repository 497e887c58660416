/*
 * Keeps the style's row width and replaces only the height.
 */
#include "project/OutlinerRowDelegate.h"

QSize OutlinerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
}
