#pragma once

#include <QProxyStyle>

// The platform style with a wider tool bar overflow button, easier to hit than the
// narrow one Fusion draws, and check boxes and radio buttons whose empty box stands
// out of the dark sheet: Fusion rims them a shade darker than the window, which on a
// near-black window is no rim at all.
class WideExtensionStyle : public QProxyStyle {
 public:
  // Takes ownership of base, as QProxyStyle does.
  explicit WideExtensionStyle(QStyle* base);

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
