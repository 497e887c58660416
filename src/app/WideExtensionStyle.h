#pragma once

#include <QList>
#include <QPalette>
#include <QProxyStyle>

// The platform style with a wider tool bar overflow button, easier to hit than the
// narrow one Fusion draws, and check boxes and radio buttons whose empty box stands
// out of the dark sheet: Fusion rims them a shade darker than the window, which on a
// near-black window is no rim at all.
//
// Arrows are drawn with a palette that keeps one identity for the same colours. The
// style sheet hands each paint of a button with a background (a ribbon tool with its
// menu, the view's display button) a palette copied afresh, and Fusion keeps the arrow's
// picture in Qt's pixmap cache under a name that carries that palette's identity: every
// paint left a name no paint would ask for again, and Qt keeps names after the pictures
// go, some 20 KB a round of work.
class WideExtensionStyle : public QProxyStyle {
 public:
  // Takes ownership of base, as QProxyStyle does.
  explicit WideExtensionStyle(QStyle* base);

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

  // The palette an arrow is drawn with: one equal to palette that was handed out
  // before, so that the same colours always give the same cache identity.
  QPalette ArrowPalette(const QPalette& palette) const;

 private:
  // Few colour sets ever draw arrows; the oldest goes once this many are kept.
  static constexpr int kArrowPalettesKept = 32;
  mutable QList<QPalette> arrowPalettes;
};
