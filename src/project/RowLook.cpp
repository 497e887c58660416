/*
 * Turns a row's plain values into what the tree paints. RowDrawing builds a vector outline from a
 * key, RowType picks a word from the row's kind, and StatusGlyph wraps the bitmaps of StatusPixmap
 * in an icon. The three entry points do not call each other; the icon table inside StatusGlyph is
 * the one thing that outlives a call.
 */
#include "project/RowLook.h"

#include "project/SpecNames.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

// Drawing coordinates run from 0 to 16 at either ratio. At ratio 2 the bitmap is 32 pixels wide,
// and the dot from 5 to 11 covers pixels 10 to 22.
QPixmap StatusPixmap(int ink, int ratio) {
  QPixmap pixmap(16 * ratio, 16 * ratio);
  pixmap.fill(Qt::transparent);
  // Set before the painter opens, since the painter takes its scale from the pixmap.
  pixmap.setDevicePixelRatio(ratio);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (ink == int(ModelInk::Note)) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(138, 143, 152));
    painter.drawEllipse(QRectF(5, 5, 6, 6));
  } else if (ink == int(ModelInk::Fault)) {
    painter.fillRect(QRectF(4, 4, 8, 8), QColor(239, 53, 53));
  } else {
    // Any ink other than Note and Fault ends up with the tick.
    QPen pen(QColor(192, 192, 192), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF tick[] = {{4, 8.5}, {7, 11.5}, {12, 4.5}};
    painter.drawPolyline(tick, 3);
  }
  return pixmap;
}

}  // namespace

// Each moveTo starts a separate stroke, so parts of a figure are not joined by stray lines. An
// unknown key passes every branch and leaves the path empty.
QPainterPath RowDrawing(const QString& key) {
  QPainterPath p;
  if (key == QLatin1String("cylinder")) {
    p.addEllipse(QRectF(4, 3, 12, 4));
    p.moveTo(4, 5);
    p.lineTo(4, 15);
    p.moveTo(16, 5);
    p.lineTo(16, 15);
    p.moveTo(4, 15);
    // Angles run counterclockwise from the right, so 180 plus 180 goes from (4, 15) through the
    // bottom (10, 17) to (16, 15). The moveTo before it stands on the arc's start, which avoids a
    // connecting line.
    p.arcTo(QRectF(4, 13, 12, 4), 180, 180);
  } else if (key == QLatin1String("sphere")) {
    p.addEllipse(QRectF(3, 3, 14, 14));
    p.addEllipse(QRectF(3, 8, 14, 4));
  } else if (key == QLatin1String("plane")) {
    p.moveTo(5, 5);
    p.lineTo(17, 5);
    p.lineTo(15, 15);
    p.lineTo(3, 15);
    p.closeSubpath();
  } else if (key == QLatin1String("axis")) {
    p.moveTo(3, 17);
    p.lineTo(17, 3);
    p.moveTo(17, 3);
    p.lineTo(12, 4);
    p.moveTo(17, 3);
    p.lineTo(16, 8);
  } else if (key == QLatin1String("origin")) {
    p.moveTo(4, 16);
    p.lineTo(16, 16);
    p.moveTo(4, 16);
    p.lineTo(4, 4);
    p.moveTo(4, 16);
    p.lineTo(11, 9);
    p.addEllipse(QRectF(2.5, 14.5, 3, 3));
  } else if (key == QLatin1String("cone")) {
    p.moveTo(10, 3);
    p.lineTo(3.5, 15);
    p.moveTo(10, 3);
    p.lineTo(16.5, 15);
    // The ellipse is centred on y 15 and spans x 3.5 to 16.5, so both sides meet it at its widest
    // points.
    p.addEllipse(QRectF(3.5, 13, 13, 4));
  } else if (key == QLatin1String("hole")) {
    p.addRect(QRectF(3, 3, 14, 14));
    p.addEllipse(QRectF(6.5, 6.5, 7, 7));
  } else if (key == QLatin1String("mirror")) {
    p.moveTo(10, 2.5);
    p.lineTo(10, 17.5);
    p.moveTo(8, 5);
    p.lineTo(3, 15);
    p.lineTo(8, 15);
    p.closeSubpath();
    p.moveTo(12, 5);
    p.lineTo(17, 15);
    p.lineTo(12, 15);
    p.closeSubpath();
  } else if (key == QLatin1String("assembly")) {
    p.addRect(QRectF(2.5, 9.5, 7, 7));
    p.addRect(QRectF(10.5, 9.5, 7, 7));
    p.addRect(QRectF(6.5, 2.5, 7, 7));
  } else if (key == QLatin1String("torus")) {
    p.addEllipse(QRectF(2.5, 6, 15, 8));
    p.addEllipse(QRectF(7, 8.5, 6, 3));
  } else if (key == QLatin1String("shell")) {
    p.addRect(QRectF(3, 3, 14, 14));
    p.addRect(QRectF(6, 6, 8, 8));
  } else if (key == QLatin1String("drawing")) {
    // A sheet with its title block in the corner.
    p.addRect(QRectF(2.5, 4, 15, 12));
    p.addRect(QRectF(10.5, 12, 7, 4));
  } else if (key == QLatin1String("view")) {
    // An outline seen square on, with its centre lines.
    p.addRect(QRectF(4, 6, 12, 8));
    p.moveTo(10, 4);
    p.lineTo(10, 16);
    p.moveTo(2, 10);
    p.lineTo(18, 10);
  }
  return p;
}

QString RowType(const ModelRow& row, bool topLevel) {
  const QString& kind = row.kind;
  if (kind == QLatin1String("solid")) {
    // A solid is typed by the first word of its name, without case or trailing digits: "Box12
    // left" gives "box". A name of digits alone gives an empty word.
    QString word = row.name.section(u' ', 0, 0).toLower();
    while (!word.isEmpty() && word.back().isDigit()) word.chop(1);
    return SolidNoun(word);
  }
  if (kind == QLatin1String("sketchref")) return QStringLiteral("Sketch");
  if (kind == QLatin1String("origin")) return QStringLiteral("Origin");
  if (kind == QLatin1String("plane")) return QStringLiteral("Plane");
  if (kind == QLatin1String("axis")) return QStringLiteral("Axis");
  if (kind == QLatin1String("assembly"))
    return topLevel ? QStringLiteral("Assembly") : QStringLiteral("Sub-assembly");
  if (kind == QLatin1String("joint")) return QStringLiteral("Joint");
  if (kind == QLatin1String("nothing")) return QString();
  if (kind == QLatin1String("body")) return QStringLiteral("Body");
  // A drawing's rows are its sheet and the views on it, never a part.
  if (kind == QLatin1String("drawing")) return QStringLiteral("Drawing");
  if (kind == QLatin1String("view")) return QStringLiteral("View");
  // Any kind not listed above counts as a part.
  return QStringLiteral("Part");
}

QIcon StatusGlyph(ModelInk ink) {
  const int value = int(ink);
  // Relies on the numeric order of ModelInk: values up to Muted have no glyph, larger ones do.
  if (value <= int(ModelInk::Muted)) return QIcon();
  // Made once per ink and kept: a tree of thousands of rows asks for few icons.
  static QHash<int, QIcon> made;
  const auto found = made.constFind(value);
  if (found != made.constEnd()) return *found;
  QIcon icon;
  // Two sizes let QIcon pick a sharp bitmap on normal and on double-density screens.
  icon.addPixmap(StatusPixmap(value, 1));
  icon.addPixmap(StatusPixmap(value, 2));
  made.insert(value, icon);
  return icon;
}
