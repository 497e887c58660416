// The view cube over the viewport.

#include "viewport/NavCube.h"

#include "common/HandId.h"
#include "viewport/ViewportWidget.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QColor kBack(47, 47, 47);
const QColor kRim(56, 56, 56);
const QColor kHoverBack(87, 87, 87);
const QColor kHighlight(14, 134, 255);
// Margin around a depth of zero. A face seen edge-on has a depth that rounding may leave slightly
// above zero, and this keeps it from counting as shown.
constexpr double kShown = 0.0001;

// Absorbs float rounding in the components, which are about 1 in size.
bool Near(float a, float b) {
  return std::fabs(a - b) <= 0.001f;
}

bool Same(const Vec3& a, const Vec3& b) {
  return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

// Tells what a direction stands for: 1 is a face, 2 an edge, 3 a corner and 0 nothing. The exact
// test against zero holds because the directions come from face normals, corners and half sums of
// two corners, whose components are exactly -1, 0 or 1.
int NonZero(const Vec3& v) {
  return (v.x != 0 ? 1 : 0) + (v.y != 0 ? 1 : 0) + (v.z != 0 ? 1 : 0);
}

QIcon HouseIcon() {
  QPixmap pixmap(32, 32);
  // 32 device pixels at a ratio of 2 make a 16 by 16 drawing area, which the coordinates below
  // assume and the button's icon size matches.
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(192, 192, 192), 1.6, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.drawPolyline(QPolygonF({QPointF(1.5, 8.5), QPointF(8, 2), QPointF(14.5, 8.5)}));
  painter.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(3.5, 14), QPointF(12.5, 14), QPointF(12.5, 7)}));
  painter.drawPolyline(
      QPolygonF({QPointF(6.5, 14), QPointF(6.5, 10.5), QPointF(9.5, 10.5), QPointF(9.5, 14)}));
  painter.end();
  return QIcon(pixmap);
}

// Drops a perpendicular from p and clamps its foot to the segment, so past an end the distance is
// to that end. With a (0,0), b (10,0) and p (13,4), t is 1.3, clamped to 1, and the distance is 5.
// A segment of no length is measured as the point a.
double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF ab = b - a;
  const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
  double t = len2 > 0 ? ((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF foot = a + ab * t;
  return std::hypot(p.x() - foot.x(), p.y() - foot.y());
}

}  // namespace

// The index of a face is shared with the tables in FaceTextAxes and the arrays in Projected, so
// the order must change in all of them together. Z points up and Front looks towards -Y.
const NavCube::Face NavCube::kFaces[6] = {
    {{0, 0, 1}, "Top"},  {{0, 0, -1}, "Bottom"}, {{0, -1, 0}, "Front"},
    {{0, 1, 0}, "Back"}, {{1, 0, 0}, "Right"},   {{-1, 0, 0}, "Left"},
};

NavCube::NavCube(ViewportWidget* viewport, QWidget* parent) : QWidget(parent), view(viewport) {
  setObjectName(QStringLiteral("NavCube"));
  // The 26 pixels under the square hold the home button: a gap of 4 and its height of 22.
  setFixedSize(side, side + 26);
  setAttribute(Qt::WA_StyledBackground, false);
  setAttribute(Qt::WA_TranslucentBackground, true);
  setAutoFillBackground(false);
  setMouseTracking(true);
  setToolTip(tr("View cube. Click a face, edge or corner; drag to orbit; right-click for more."));
  HandId(this, QStringLiteral("viewport.nav-cube"));

  home = new QToolButton(this);
  home->setObjectName(QStringLiteral("NavCubeHome"));
  home->setFixedSize(22, 22);
  home->setToolTip(tr("Home view, fit to everything"));
  home->setToolButtonStyle(Qt::ToolButtonIconOnly);
  home->setAutoRaise(false);
  home->setStyleSheet(
      QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 3px; "
                     "padding: 2px; }QToolButton:hover { background: %3; }")
          .arg(kBack.name(), kRim.name(), kHoverBack.name()));
  home->setIcon(HouseIcon());
  home->setIconSize(QSize(16, 16));
  home->move((side - 22) / 2, side + 4);
  HandId(home, QStringLiteral("viewport.nav-home"));
  connect(home, &QToolButton::clicked, this, [this] { emit ViewWanted(QStringLiteral("Home")); });

  if (view) {
    connect(view, &ViewportWidget::FrameDrawn, this, &NavCube::FollowView);
    // The filter brings the view's resizes to FitTo. The first FitTo has to follow the making of
    // home, which it moves.
    view->installEventFilter(this);
    FitTo(view->size());
  }
}

// The rotation part of the view matrix, row by row, out of its column-by-column storage. The
// translation is left out, so a camera that only shifts does not count as turned. Without a view
// it is the identity.
NavCube::Turn NavCube::TurnOfView() const {
  Turn turn{1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (!view) return turn;
  const Mat4 m = view->CameraNow().ViewMatrix();
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) turn[size_t(3 * row + column)] = m.m[4 * column + row];
  return turn;
}

void NavCube::FollowView() {
  // Each frame the view draws ends here: a frame that left the camera's turn as the cube
  // shows it would only draw the cube again, and the window's picture with it, once more
  // after the frame is out. A cube not drawn yet draws the turn of its time when it is.
  if (!drawnTurn || *drawnTurn == TurnOfView()) return;
  update();
}

// Runs the whole drawing once and throws the picture away, so that what it loads on first use is
// ready. drawnTurn stays unset, since nothing has reached the screen, and a cube already painted
// returns at once.
void NavCube::ReadyFirstPaint() {
  if (drawnTurn || side <= 0) return;
  // Into an image of its own, never through the widget: drawn as a widget, the cube
  // would first lay out and set up the view it sits on, which readies itself later.
  QImage aside(side, side, QImage::Format_ARGB32_Premultiplied);
  aside.fill(Qt::transparent);
  QPainter painter(&aside);
  Paint(painter);
}

void NavCube::FitTo(const QSize& viewportSize) {
  const double k = std::min(viewportSize.width(), viewportSize.height()) / 700.0;
  // The side follows the viewport's shorter edge between 72 and 120 pixels. An edge of 560 gives k
  // = 0.8 and a side of 96; 400 gives 72 and 1000 gives 120. At k = 0.6 both branches meet at 72,
  // so the size does not jump.
  const double wanted = k < 0.6 ? 72.0 : (k > 1.0 ? 120.0 : 120.0 * k);
  const int rounded = int(std::round(wanted));
  if (rounded == side) return;
  side = rounded;
  setFixedSize(side, side + 26);
  home->move((side - 22) / 2, side + 4);
  update();
}

// Bits 0, 1 and 2 of the index choose the sign of x, y and z: 5 is binary 101 and gives (1, -1,
// 1). Two corners share an edge exactly when their indices differ in one bit, which Resolve relies
// on.
Vec3 NavCube::Corner(int i) {
  return {(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
}

// For each face the cross product of right and up is the outward normal, so the label is not
// mirrored when seen from outside. An index out of range leaves both vectors untouched.
void NavCube::FaceTextAxes(int face, Vec3& right, Vec3& up) {
  static const Vec3 kRight[6] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  static const Vec3 kUp[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  if (face < 0 || face > 5) return;
  right = kRight[face];
  up = kUp[face];
}

NavCube::Projected NavCube::Project() const {
  Vec3 right{1, 0, 0}, up{0, 1, 0}, toViewer{0, 0, 1};
  if (view) {
    const Mat4 m = view->CameraNow().ViewMatrix();
    // The rows of the view matrix's rotation are the camera's axes in world coordinates, so a dot
    // product with each gives a direction's place in the view.
    right = {m.m[0], m.m[4], m.m[8]};
    up = {m.m[1], m.m[5], m.m[9]};
    toViewer = {m.m[2], m.m[6], m.m[10]};
  }
  const double h = side * 0.5;
  // A corner lies at most sqrt(3) from the centre, so it reaches 1.732 * 0.27 = 0.468 of the side
  // and stays inside the square in any turn. For a side of 120 that is 56 of the 60 pixels
  // available.
  const double s = side * 0.27;
  Projected out;
  auto place = [&](const Vec3& d, QPointF& pixel, double& depth, Vec3* inView) {
    const Vec3 v{right.dot(d), up.dot(d), toViewer.dot(d)};
    // No perspective is applied, whatever the camera uses. The y term is subtracted because pixels
    // count downwards.
    pixel = QPointF(h + v.x * s, h - v.y * s);
    depth = v.z;
    if (inView) *inView = v;
  };
  for (int i = 0; i < 8; ++i) place(Corner(i), out.corners[i], out.cornerDepth[i], nullptr);
  for (int f = 0; f < 6; ++f)
    place(kFaces[f].normal, out.faceCentres[f], out.faceDepth[f], &out.faceNormals[f]);
  return out;
}

// Meant for a face turned to the viewer, as both callers check first; edge-on, its corners fall on
// a line and the angles no longer order them around it.
QPolygonF NavCube::FacePolygon(const Projected& projected, int face) {
  QList<QPointF> points;
  for (int i = 0; i < 8; ++i)
    if (Corner(i).dot(kFaces[face].normal) > 0.5f) points.append(projected.corners[i]);
  const QPointF c = projected.faceCentres[face];
  // In index order the outline would cross itself: Top's corners 4, 5, 6, 7 run in a zigzag.
  // Sorting by angle around the centre puts them in order along the rim.
  std::stable_sort(points.begin(), points.end(), [&](const QPointF& a, const QPointF& b) {
    return std::atan2(a.y() - c.y(), a.x() - c.x()) < std::atan2(b.y() - c.y(), b.x() - c.x());
  });
  return QPolygonF(points);
}

// Tries corners, then edges, then faces, because a point near a corner lies near edges and on a
// face as well, and the smaller target would otherwise never be hit. A miss returns an empty name
// and leaves direction unwritten.
QString NavCube::Resolve(const QPointF& p, Vec3* direction) const {
  const Projected pr = Project();
  int corner = -1;
  // Reach in pixels, the same for every cube size; only a strictly smaller distance counts, so of
  // two equal ones the lower index wins.
  double best = 9;
  for (int i = 0; i < 8; ++i) {
    if (pr.cornerDepth[i] < -kShown) continue;
    const double d = std::hypot(p.x() - pr.corners[i].x(), p.y() - pr.corners[i].y());
    if (d < best) {
      best = d;
      corner = i;
    }
  }
  if (corner >= 0) {
    if (direction) *direction = Corner(corner);
    return DirectionName(Corner(corner));
  }
  int edgeA = -1, edgeB = -1;
  best = 6;
  for (int a = 0; a < 7; ++a) {
    for (int b = a + 1; b < 8; ++b) {
      const int diff = a ^ b;
      // Keeps pairs that differ in one bit: 4 and 5 are joined by an edge, 3 and 4 (difference 7)
      // are opposite corners.
      if (diff != 1 && diff != 2 && diff != 4) continue;
      // The sum is twice the depth of the edge's middle, so an edge whose middle lies behind the
      // cube's centre is not offered.
      if (pr.cornerDepth[a] + pr.cornerDepth[b] < -kShown) continue;
      const QPointF ab = pr.corners[b] - pr.corners[a];
      if (ab.x() * ab.x() + ab.y() * ab.y() < 1e-9) continue;
      const double d = DistanceToSegment(p, pr.corners[a], pr.corners[b]);
      if (d < best) {
        best = d;
        edgeA = a;
        edgeB = b;
      }
    }
  }
  if (edgeA >= 0) {
    // The axis along the edge cancels out: corners 4 and 5 give (0, -1, 1), named "Top-Front".
    const Vec3 mid = (Corner(edgeA) + Corner(edgeB)) * 0.5f;
    if (direction) *direction = mid;
    return DirectionName(mid);
  }
  std::array<int, 6> order{0, 1, 2, 3, 4, 5};
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return pr.faceDepth[a] > pr.faceDepth[b]; });
  for (int f : order) {
    if (!(pr.faceDepth[f] > kShown)) continue;
    if (FacePolygon(pr, f).containsPoint(p, Qt::OddEvenFill)) {
      if (direction) *direction = kFaces[f].normal;
      return QString::fromLatin1(kFaces[f].name);
    }
  }
  return {};
}

QString NavCube::ViewAt(const QPointF& p) const {
  return Resolve(p, nullptr);
}

Vec3 NavCube::DirectionAt(const QPointF& p) const {
  Vec3 direction;
  if (Resolve(p, &direction).isEmpty()) return {};
  return direction;
}

// Single faces and the one corner called "Iso" come first, as their names are those of whole
// views. Any other direction is spelled in the fixed order top or bottom, front or back, right or
// left, so (-1, -1, 1) is "Top-Front-Left".
QString NavCube::DirectionName(const Vec3& v) {
  for (const Face& face : kFaces)
    if (Same(v, face.normal)) return QString::fromLatin1(face.name);
  if (Same(v, {1, -1, 1})) return QStringLiteral("Iso");
  QStringList words;
  if (v.z > 0.5f) words << QStringLiteral("Top");
  if (v.z < -0.5f) words << QStringLiteral("Bottom");
  if (v.y < -0.5f) words << QStringLiteral("Front");
  if (v.y > 0.5f) words << QStringLiteral("Back");
  if (v.x > 0.5f) words << QStringLiteral("Right");
  if (v.x < -0.5f) words << QStringLiteral("Left");
  return words.join(QLatin1Char('-'));
}

QStringList NavCube::FacesShown() const {
  const Projected pr = Project();
  QStringList names;
  for (int f = 0; f < 6; ++f)
    if (pr.faceDepth[f] > kShown) names << QString::fromLatin1(kFaces[f].name);
  return names;
}

QString NavCube::WhatItSays() const {
  return QStringLiteral("nav cube  faces shown %1  home at %2,%3")
      .arg(FacesShown().join(QStringLiteral(", ")), QString::number(home->x()), QString::number(home->y()));
}

bool NavCube::eventFilter(QObject* watched, QEvent* event) {
  // The size is taken from the event, and the event is passed on, so the view still handles its
  // own resize.
  if (watched == view && event->type() == QEvent::Resize) FitTo(static_cast<QResizeEvent*>(event)->size());
  return QWidget::eventFilter(watched, event);
}

void NavCube::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed = true;
  dragging = false;
  pressAt = event->position().toPoint();
  lastAt = pressAt;
}

void NavCube::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (!pressed) {
    const Vec3 now = DirectionAt(event->position());
    // Tracking delivers every pointer move, so a repaint is asked for only when the part under the
    // pointer changes.
    if (!(now == hover)) {
      hover = now;
      update();
    }
    return;
  }
  if (!view) return;
  const QPoint step = at - lastAt;
  // Moved along even while the press still counts as a click, so the drag starts without a jump.
  // Pressed at (10,10), a move to (12,11) is a length of 3 and turns nothing; the next, to
  // (14,11), orbits by (2,0) and not by (4,1).
  lastAt = at;
  if (!dragging) {
    if ((at - pressAt).manhattanLength() <= 3) return;
    dragging = true;
  }
  view->CameraNow().Orbit(float(step.x()), float(step.y()));
  view->update();
  update();
}

void NavCube::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed) return;
  pressed = false;
  // The end of a drag chooses nothing, even when the pointer rests on a face. The flag is cleared
  // by the next press.
  if (dragging) return;
  Vec3 direction;
  const QString name = Resolve(event->position(), &direction);
  if (name.isEmpty() || !view) return;
  // Faces and "Iso" go out as named views for the listener to carry out; the other edges and
  // corners are turned to directly here.
  if (NonZero(direction) <= 1 || name == QLatin1String("Iso")) {
    emit ViewWanted(name);
    return;
  }
  view->PutEyeOn(direction);
}

void NavCube::leaveEvent(QEvent* event) {
  hover = {};
  update();
  QWidget::leaveEvent(event);
}

void NavCube::paintEvent(QPaintEvent*) {
  // Recorded with each real paint, as FollowView compares the camera with it to decide whether the
  // cube is out of date.
  drawnTurn = TurnOfView();
  QPainter painter(this);
  Paint(painter);
}

// Draws the square only, back to front, and changes no state, so that ReadyFirstPaint can run it
// on an image.
void NavCube::Paint(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  QColor back = kBack;
  back.setAlphaF(0.9f);
  painter.setPen(QPen(kRim, 1));
  painter.setBrush(back);
  painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 4, 4);

  const Projected pr = Project();
  std::array<int, 6> order{0, 1, 2, 3, 4, 5};
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return pr.faceDepth[a] < pr.faceDepth[b]; });
  // Scales label units to pixels so that 50 units are half a face's edge; the 100 by 100 text box
  // below thus covers the face exactly.
  const double unit = 0.27 * side / 50;
  // A label axis goes to the screen as the cube's projection carries it (y down).
  Vec3 right{1, 0, 0}, up{0, 1, 0};
  if (view) {
    const Mat4 m = view->CameraNow().ViewMatrix();
    right = {m.m[0], m.m[4], m.m[8]};
    up = {m.m[1], m.m[5], m.m[9]};
  }
  auto screen = [&](const Vec3& d) { return QPointF(right.dot(d), -up.dot(d)); };
  for (int f : order) {
    if (!(pr.faceDepth[f] > kShown)) continue;
    // Depth is 1 for a face seen straight on and falls to 0 edge-on, which shades it from 87 down
    // to 47. At 0.2 or less the label is left out, as it would be squeezed past reading.
    const double t = std::clamp(pr.faceDepth[f], 0.0, 1.0);
    const int shade = 47 + int(40 * t);
    QColor fill(shade, shade, shade);
    fill.setAlphaF(0.92f);
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    painter.setBrush(fill);
    painter.drawPolygon(FacePolygon(pr, f), Qt::OddEvenFill);
    if (t <= 0.2) continue;
    Vec3 labelRight, labelUp;
    FaceTextAxes(f, labelRight, labelUp);
    const QPointF xAxis = screen(labelRight) * unit;
    const QPointF yAxis = screen(labelUp) * -unit;  // the label's downward axis is minus up
    painter.save();
    // Lays the label in the plane of the face, slanting with it. It is combined with the painter's
    // present transform, not put in its place, so any offset or scale already set still holds.
    painter.setTransform(
        QTransform(xAxis.x(), xAxis.y(), yAxis.x(), yAxis.y(), pr.faceCentres[f].x(), pr.faceCentres[f].y()),
        true);
    QFont font = this->font();
    font.setWeight(QFont::Medium);
    font.setPixelSize(26);
    const QString name = QString::fromLatin1(kFaces[f].name);
    const double advance = QFontMetricsF(font).horizontalAdvance(name);
    // 2210 is 26 * 85, so a name wider than 85 units at size 26 is shrunk to about 85: a width of
    // 104 gives size 21, which is 84 wide.
    if (advance > 85) font.setPixelSize(std::max(6, int(2210 / advance)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(-50, -50, 100, 100), Qt::AlignCenter, name);
    painter.restore();
  }

  const int n = NonZero(hover);
  if (n == 0) return;
  QColor soft = kHighlight;
  soft.setAlphaF(0.55f);
  if (n == 1) {
    for (int f = 0; f < 6; ++f) {
      // The cube may have turned since the pointer last moved, so a hovered face that now looks
      // away is not lit.
      if (kFaces[f].normal.dot(hover) > 0.5f && pr.faceDepth[f] > kShown) {
        painter.setPen(QPen(kHighlight, 1.5));
        painter.setBrush(soft);
        painter.drawPolygon(FacePolygon(pr, f), Qt::OddEvenFill);
      }
    }
    return;
  }
  QList<int> gathered;
  for (int i = 0; i < 8; ++i) {
    const Vec3 c = Corner(i);
    // A zero component accepts either sign, so an edge gathers its two ends and a corner only
    // itself: (0, -1, 1) gives corners 4 and 5.
    const bool match = (hover.x == 0 || c.x == hover.x) && (hover.y == 0 || c.y == hover.y) &&
                       (hover.z == 0 || c.z == hover.z);
    if (match) gathered.append(i);
  }
  painter.setPen(QPen(kHighlight, 3, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  if (n == 2 && gathered.size() == 2) painter.drawLine(pr.corners[gathered[0]], pr.corners[gathered[1]]);
  if (n == 3 && gathered.size() == 1) {
    painter.setBrush(kHighlight);
    painter.drawEllipse(pr.corners[gathered[0]], 4, 4);
  }
}

void NavCube::contextMenuEvent(QContextMenuEvent* event) {
  if (!view) return;
  auto* menu = new QMenu(this);
  // popup returns at once, so the menu lives on the heap and deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(tr("Home"), this, [this] { emit ViewWanted(QStringLiteral("Home")); });
  menu->addAction(tr("Fit All"), this, [this] { emit ViewWanted(QStringLiteral("Fit")); });
  QAction* normal = menu->addAction(tr("Normal To Face"), this, [this] {
    QString reason;
    if (!view->NormalToSelection(&reason)) emit Refused(reason);
  });
  normal->setShortcut(QKeySequence(Qt::Key_N));
  if (view->PickedFaces().isEmpty()) {
    normal->setEnabled(false);
    normal->setToolTip(tr("select a face first"));
  }
  // The label names the projection not in use now; the request sent is the same for both.
  menu->addAction(view->CameraNow().orthographic ? tr("Perspective") : tr("Orthographic"), this,
                  [this] { emit ViewWanted(QStringLiteral("Persp")); });
  menu->popup(event->globalPos());
}
