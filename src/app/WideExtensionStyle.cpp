#include "app/WideExtensionStyle.h"

#include <QStyleOption>

WideExtensionStyle::WideExtensionStyle(QStyle* base) : QProxyStyle(base) {}

int WideExtensionStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == QStyle::PM_ToolBarExtensionExtent) return 32;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void WideExtensionStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
  if (option && (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton)) {
    // Fusion rims the box with the window colour darkened and fills it with the base
    // colour: a light window colour gives a grey rim, and the fields' own grey fills it.
    // Fusion reads a check box's option as a button's, so the copy keeps that kind.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    QStyleOptionButton asButton;
    QStyleOption asPlain;
    QStyleOption* lit = button ? static_cast<QStyleOption*>(&asButton) : &asPlain;
    if (button)
      asButton = *button;
    else
      asPlain = *option;
    const bool enabled = option->state & State_Enabled;
    lit->palette.setColor(QPalette::Window, enabled ? QColor(0xb0, 0xb4, 0xbc) : QColor(0x70, 0x70, 0x70));
    lit->palette.setColor(QPalette::Base, QColor(0x38, 0x38, 0x38));
    QProxyStyle::drawPrimitive(element, lit, painter, widget);
    return;
  }
  if (option && (element == PE_IndicatorArrowUp || element == PE_IndicatorArrowDown ||
                 element == PE_IndicatorArrowLeft || element == PE_IndicatorArrowRight)) {
    const QPalette kept = ArrowPalette(option->palette);
    if (kept.cacheKey() != option->palette.cacheKey()) {
      QStyleOption steady(*option);
      steady.palette = kept;
      QProxyStyle::drawPrimitive(element, &steady, painter, widget);
      return;
    }
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QPalette WideExtensionStyle::ArrowPalette(const QPalette& palette) const {
  for (const QPalette& kept : arrowPalettes) {
    // Equal brushes are not enough: what Fusion reads of a palette goes by its resolve
    // mask too, so both must match for the kept one to draw the same arrow.
    if (kept.cacheKey() == palette.cacheKey() ||
        (kept.resolveMask() == palette.resolveMask() && kept == palette))
      return kept;
  }
  if (arrowPalettes.size() >= kArrowPalettesKept) arrowPalettes.removeFirst();
  arrowPalettes.append(palette);
  return arrowPalettes.last();
}
