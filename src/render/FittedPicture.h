#pragma once
// A picture shown whole on a scrolled page: drawn at its own size where that fits, and
// otherwise made smaller, its proportions kept, until it fits both the width it is
// given and the height of the page's visible area, so that no edge of it is cut off.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QScrollArea;

class FittedPicture : public QWidget {
 public:
  explicit FittedPicture(const QPixmap& picture, QWidget* parent = nullptr);

  // The size the picture is drawn at for a given width.
  QSize DrawnSize(int width) const;
  const QPixmap& Picture() const { return picture; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // The height of the visible part of the page the picture stands on, less the rows
  // above it when they are few, and a margin; no bound when it stands on no scrolled page.
  int HeightBound() const;
  // Holds the widget exactly as tall as the picture is drawn at its width: a scrolled
  // page squeezes a row that only asks for a height, and a squeezed picture is cut.
  void Fit();

  QPixmap picture;
  QPixmap scaled;
  QPointer<QScrollArea> page;
};
