#include "app/WideExtensionStyle.h"

WideExtensionStyle::WideExtensionStyle(QStyle* base) : QProxyStyle(base) {}

int WideExtensionStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == QStyle::PM_ToolBarExtensionExtent) return 32;
  return QProxyStyle::pixelMetric(metric, option, widget);
}
