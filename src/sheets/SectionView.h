#pragma once

// Draws the outline of a plane section from the drawing its record names: the
// record's own figures in a caption, the drawing's loops filled and fitted into the
// view, and under them in which frame and at what scale they are drawn. When there is
// no outline it paints why. The figures come from the record, never from the drawing.

#include "records/SectionPath.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QWidget>

class QLabel;
class QPaintEvent;
class QResizeEvent;

// Where a drawing frame of the given size lands in a view of width W whose painting
// ends at B: pixels per drawing unit and the frame corner's place.
struct SectionFit {
  double scale = 0;
  QPointF origin;
};
SectionFit FitSection(double frameWidth, double frameHeight, int width, int bottom);


class SectionView : public QWidget {
  Q_OBJECT

 public:
  explicit SectionView(QWidget* parent);
  ~SectionView() override;

  // record: the section record as the engine writes it; folder: where its drawing
  // lies. True when an outline was read; false with the painted sentence in error.
  bool Show(const QJsonObject& record, const QString& folder, QString& error);
  void SayRefused(const QString& title, const QString& reason);
  void Clear();

  int PointsDrawn() const;
  // The outline loops held from the last drawing read.
  int LoopsDrawn() const { return int(loops_.size()); }
  int InfoRoom() const;
  // The two lines painted above the outline, as the hand and the tests read them.
  QString Title() const { return title_; }
  QString Caption() const { return caption_; }

  // The largest drawing read.
  static constexpr qint64 kMaxDrawingBytes = 64ll * 1024 * 1024;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* info_ = nullptr;
  QList<QPolygonF> loops_;
  QString title_;
  QString caption_;
  QString reason_;
  double viewBoxWidth_ = 0;
  double viewBoxHeight_ = 0;
};
