#pragma once

#include "geometry/Mesh.h"

#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;
class QToolButton;
class ViewportWidget;

// The small cube that floats over the viewport and shows which way the camera looks.
// A click on a face, edge or corner turns the camera to it; a drag orbits; Home and
// a context menu offer the home view, fitting, normal to the face and the projection.
// Named views are asked for by signal; the main window carries them out.
class NavCube : public QWidget {
  Q_OBJECT

 public:
  struct Face {
    Vec3 normal;
    const char* name;
  };
  static const Face kFaces[6];

  struct Projected {
    QPointF corners[8];
    double cornerDepth[8] = {};
    QPointF faceCentres[6];
    double faceDepth[6] = {};
    Vec3 faceNormals[6];
  };

  NavCube(ViewportWidget* view, QWidget* parent);

  void FitTo(const QSize& viewportSize);
  // Draws the cube once aside, as its first paint on screen would: that first paint
  // loads the font its face names are drawn in, which took some 40 ms of the program's
  // first open of a large part, while the part's read wanted the processor.
  void ReadyFirstPaint();
  int Side() const { return side; }
  Projected Project() const;
  static QPolygonF FacePolygon(const Projected& projected, int face);
  QString Resolve(const QPointF& p, Vec3* direction) const;
  QString ViewAt(const QPointF& p) const;
  Vec3 DirectionAt(const QPointF& p) const;
  static QString DirectionName(const Vec3& v);
  static Vec3 Corner(int i);
  static void FaceTextAxes(int face, Vec3& right, Vec3& up);
  QStringList FacesShown() const;
  QString WhatItSays() const;
  Vec3 Hover() const { return hover; }

 signals:
  void ViewWanted(const QString& name);
  void Refused(const QString& reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The rotation of the view's camera, row by row: all the cube shows of the camera.
  using Turn = std::array<float, 9>;
  Turn TurnOfView() const;
  void Paint(QPainter& painter) const;
  void FollowView();

  std::optional<Turn> drawnTurn;
  Vec3 hover;
  int side = 120;
  ViewportWidget* view = nullptr;
  QToolButton* home = nullptr;
  QPoint pressAt;
  QPoint lastAt;
  bool pressed = false;
  bool dragging = false;
};
