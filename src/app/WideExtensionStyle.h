#pragma once

#include <QProxyStyle>

// The platform style with a wider tool bar overflow button, easier to hit than the
// narrow one Fusion draws.
class WideExtensionStyle : public QProxyStyle {
 public:
  // Takes ownership of base, as QProxyStyle does.
  explicit WideExtensionStyle(QStyle* base);

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};
