/*
 * Keeps a table of small line drawings keyed by toolbar name and turns them into icons. Each entry
 * is a function that composes its outline from the helpers above the table, so a path is built
 * when it is asked for, not when the table is. Icon tries this table first, pairing the outline
 * with a separate fill, and passes other names on to ToolGlyphs. The table is filled on first use
 * and only read afterwards, so the functions need no set-up call.
 */
#include "window/chrome/ToolbarGlyphs.h"

#include "commands/ToolGlyphs.h"

#include <QHash>
#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

using Build = std::function<QPainterPath()>;

// Starts with a move, as the other helpers do, so a new stroke is never joined to the one drawn
// before it.
void Line(QPainterPath& path, QPointF a, QPointF b) {
  path.moveTo(a);
  path.lineTo(b);
}

void Poly(QPainterPath& path, std::initializer_list<QPointF> points, bool closed = false) {
  // The first point moves and the rest draw; an open run of three points therefore gives two
  // strokes, which is how the arrowheads are made.
  bool first = true;
  for (const QPointF& point : points) {
    if (first)
      path.moveTo(point);
    else
      path.lineTo(point);
    first = false;
  }
  // Closing adds the edge from the last point back to the first, so callers don't repeat the first
  // corner.
  if (closed) path.closeSubpath();
}

// An arc that starts its own sub-path at its first point.
void MovedArc(QPainterPath& path, const QRectF& box, qreal start, qreal sweep) {
  path.arcMoveTo(box, start);
  path.arcTo(box, start, sweep);
}

// Dashes 2.5 units long every 4 units, the last one cut at the end.
void Dashed(QPainterPath& path, QPointF a, QPointF b) {
  const qreal length = QLineF(a, b).length();
  // Over 14 units the dashes start at 0, 4, 8 and 12, and the last runs only to 14 instead of
  // 14.5. When both ends coincide the length is 0 and the loop never runs, so the divisions by
  // length are not reached.
  for (qreal t = 0; t < length; t += 4) {
    path.moveTo(a + (b - a) * (t / length));
    path.lineTo(a + (b - a) * (std::min(t + 2.5, length) / length));
  }
}

void DashedLoop(QPainterPath& path, std::initializer_list<QPointF> corners) {
  const QList<QPointF> points(corners);
  // The remainder takes the last corner back to the first. Each side starts its dashes anew, so
  // every corner opens with a full dash or one cut by a short side.
  for (qsizetype i = 0; i < points.size(); ++i) Dashed(path, points[i], points[(i + 1) % points.size()]);
}

// The shared frame of the three set glyphs. It leaves x from 6 to 14 clear, and their inner
// strokes stay within 6.5 to 13.5.
void Brackets(QPainterPath& path) {
  Poly(path, {{6, 3}, {3, 3}, {3, 17}, {6, 17}});
  Poly(path, {{14, 3}, {17, 3}, {17, 17}, {14, 17}});
}

const QHash<QString, Build>& Table() {
  // A function-local static: the lambda runs once, on the first call, and later calls return the
  // same table. The keys are the exact names callers look up, so renaming one here sends the old
  // name to the fallback in Icon.
  static const QHash<QString, Build> table = [] {
    QHash<QString, Build> t;
    t.insert(QStringLiteral("Undo"), [] {
      QPainterPath p;
      // Qt measures arc angles in degrees, anticlockwise from three o'clock. This one goes from
      // (16.5, 12) over the top to (4.5, 12), where the arrowhead sits.
      MovedArc(p, QRectF(4.5, 6, 12, 12), 0, 180);
      Poly(p, {{2.3, 9.5}, {4.5, 12.5}, {6.7, 9.5}});
      return p;
    });
    t.insert(QStringLiteral("Redo"), [] {
      QPainterPath p;
      // The negative sweep runs clockwise, from (3.5, 12) over the top to (15.5, 12), making the
      // mirror image of Undo about x = 10.
      MovedArc(p, QRectF(3.5, 6, 12, 12), 180, -180);
      Poly(p, {{13.3, 9.5}, {15.5, 12.5}, {17.7, 9.5}});
      return p;
    });
    t.insert(QStringLiteral("Filter"), [] {
      QPainterPath p;
      Poly(p, {{3, 4}, {17, 4}, {11.5, 10.5}, {11.5, 16.5}, {8.5, 15}, {8.5, 10.5}}, true);
      return p;
    });
    t.insert(QStringLiteral("Select by Name"), [] {
      QPainterPath p;
      p.addRect(3, 4, 2, 2);
      p.addRect(3, 9, 2, 2);
      p.addRect(3, 14, 2, 2);
      Line(p, {8, 5}, {17, 5});
      Line(p, {8, 10}, {17, 10});
      Line(p, {8, 15}, {14, 15});
      return p;
    });
    t.insert(QStringLiteral("Rectangle Region"), [] {
      QPainterPath p;
      DashedLoop(p, {{3, 4}, {17, 4}, {17, 16}, {3, 16}});
      return p;
    });
    t.insert(QStringLiteral("Circle Region"), [] {
      QPainterPath p;
      // Twelve arcs of 18 degrees, one every 30, leave gaps of 12 degrees; the last covers 330 to
      // 348.
      for (int i = 0; i < 12; ++i) MovedArc(p, QRectF(3, 3, 14, 14), i * 30, 18);
      return p;
    });
    t.insert(QStringLiteral("Lasso Region"), [] {
      QPainterPath p;
      p.moveTo(6, 16);
      p.cubicTo(2, 12, 3, 4, 10, 4);
      p.cubicTo(17, 4, 18, 11, 12, 13);
      p.cubicTo(8, 14.5, 7, 12, 9, 11);
      return p;
    });
    t.insert(QStringLiteral("Paint Region"), [] {
      QPainterPath p;
      p.addEllipse(QRectF(3.5, 9.5, 7, 7));
      Line(p, {9.5, 10.5}, {17, 3});
      return p;
    });
    t.insert(QStringLiteral("Window"), [] {
      QPainterPath p;
      DashedLoop(p, {{2, 3}, {18, 3}, {18, 17}, {2, 17}});
      // FillOf repeats this rectangle's numbers; change both together or the fill slips out of its
      // outline.
      p.addRect(7, 7, 6, 6);
      return p;
    });
    t.insert(QStringLiteral("Crossing"), [] {
      QPainterPath p;
      DashedLoop(p, {{2, 3}, {13, 3}, {13, 17}, {2, 17}});
      // Spans x from 9 to 17 and so straddles the dashed edge at 13, where the Window box lies
      // wholly inside its frame. FillOf repeats these numbers too.
      p.addRect(9, 7, 8, 6);
      return p;
    });
    t.insert(QStringLiteral("Rotate"), [] {
      QPainterPath p;
      // The arc runs from 60 to 340 degrees, leaving an 80 degree opening. The arrowhead's tip is
      // at the arc's start, about (13.5, 3.9), not at its end.
      MovedArc(p, QRectF(3, 3, 14, 14), 60, 280);
      Poly(p, {{9.79563, 4.24300}, {13.5, 3.9}, {12.05941, 0.47003}});
      return p;
    });
    t.insert(QStringLiteral("Scale"), [] {
      QPainterPath p;
      p.addRect(3, 11, 6, 6);
      p.addRect(3, 3, 14, 14);
      Line(p, {9, 11}, {14.5, 5.5});
      Poly(p, {{13.93431, 9.17696}, {14.5, 5.5}, {10.82304, 6.06569}});
      return p;
    });
    t.insert(QStringLiteral("Type-In"), [] {
      QPainterPath p;
      p.addRect(QRectF(2.5, 7, 4.5, 6));
      p.addRect(QRectF(8, 7, 4.5, 6));
      p.addRect(QRectF(13.5, 7, 4.5, 6));
      return p;
    });
    t.insert(QStringLiteral("Coordinates"), [] {
      QPainterPath p;
      Line(p, {6, 14}, {17, 14});
      Poly(p, {{14, 16.2}, {17, 14}, {14, 11.8}});
      Line(p, {6, 14}, {6, 3});
      Poly(p, {{8.2, 6}, {6, 3}, {3.8, 6}});
      Line(p, {6, 14}, {2.5, 17.5});
      return p;
    });
    t.insert(QStringLiteral("Pivot"), [] {
      QPainterPath p;
      p.addEllipse(QRectF(5.5, 5.5, 9, 9));
      Line(p, {10, 2}, {10, 7});
      Line(p, {10, 13}, {10, 18});
      Line(p, {2, 10}, {7, 10});
      Line(p, {13, 10}, {18, 10});
      return p;
    });
    t.insert(QStringLiteral("Snap"), [] {
      QPainterPath p;
      p.moveTo(4, 3);
      p.lineTo(4, 10);
      // A plain arcTo keeps the magnet one closed outline. The pen already stands at the arc's
      // first point, (4, 10), so no joining line appears; the sweep passes under the centre to
      // (16, 10).
      p.arcTo(QRectF(4, 4, 12, 12), 180, 180);
      p.lineTo(16, 3);
      p.lineTo(12, 3);
      p.lineTo(12, 10);
      // The inner curve goes back the other way, from (12, 10) under the centre to (8, 10), hence
      // the negative sweep.
      p.arcTo(QRectF(8, 8, 4, 4), 0, -180);
      p.lineTo(8, 3);
      p.closeSubpath();
      Line(p, {4, 6.5}, {8, 6.5});
      Line(p, {12, 6.5}, {16, 6.5});
      return p;
    });
    t.insert(QStringLiteral("Angle Snap"), [] {
      QPainterPath p;
      Line(p, {3, 16}, {17, 16});
      Line(p, {3, 16}, {13, 4});
      // The box is centred on the corner (3, 16) with radius 8. The slanted line rises 12 over 10,
      // about 50 degrees, so the arc ends on it.
      MovedArc(p, QRectF(-5, 8, 16, 16), 0, 50);
      return p;
    });
    t.insert(QStringLiteral("Percent Snap"), [] {
      QPainterPath p;
      p.addEllipse(QRectF(3.5, 3.5, 5, 5));
      p.addEllipse(QRectF(11.5, 11.5, 5, 5));
      Line(p, {15.5, 3.5}, {4.5, 16.5});
      return p;
    });
    t.insert(QStringLiteral("Create Set"), [] {
      QPainterPath p;
      Brackets(p);
      Line(p, {10, 6.5}, {10, 13.5});
      Line(p, {6.5, 10}, {13.5, 10});
      return p;
    });
    t.insert(QStringLiteral("Selection Sets"), [] {
      QPainterPath p;
      Brackets(p);
      Line(p, {7, 7}, {13, 7});
      Line(p, {7, 10}, {13, 10});
      Line(p, {7, 13}, {13, 13});
      return p;
    });
    t.insert(QStringLiteral("Remove Set"), [] {
      QPainterPath p;
      Brackets(p);
      Line(p, {6.5, 10}, {13.5, 10});
      return p;
    });
    t.insert(QStringLiteral("Mirror"), [] {
      QPainterPath p;
      Dashed(p, {10, 2}, {10, 18});
      Poly(p, {{8, 5}, {8, 15}, {3, 15}}, true);
      Poly(p, {{12, 5}, {12, 15}, {17, 15}}, true);
      return p;
    });
    t.insert(QStringLiteral("Align"), [] {
      QPainterPath p;
      Line(p, {3, 2}, {3, 18});
      p.addRect(5, 4, 12, 4);
      p.addRect(5, 12, 8, 4);
      return p;
    });
    t.insert(QStringLiteral("Layers"), [] {
      QPainterPath p;
      Poly(p, {{10, 3}, {17, 6.5}, {10, 10}, {3, 6.5}}, true);
      // The lower sheets are open, showing just their front edges, each 3.5 units below the one
      // above.
      Poly(p, {{3, 10}, {10, 13.5}, {17, 10}});
      Poly(p, {{3, 13.5}, {10, 17}, {17, 13.5}});
      return p;
    });
    t.insert(QStringLiteral("Layer Manager"), [] {
      QPainterPath p;
      Poly(p, {{7, 3}, {12, 5.5}, {7, 8}, {2, 5.5}}, true);
      Poly(p, {{2, 9}, {7, 11.5}, {12, 9}});
      Poly(p, {{2, 12.5}, {7, 15}, {12, 12.5}});
      Line(p, {14.5, 5}, {18, 5});
      Line(p, {14.5, 10}, {18, 10});
      Line(p, {14.5, 15}, {18, 15});
      return p;
    });
    t.insert(QStringLiteral("Add to Layer"), [] {
      QPainterPath p;
      Poly(p, {{7, 4}, {12, 6.5}, {7, 9}, {2, 6.5}}, true);
      Poly(p, {{2, 11}, {7, 13.5}, {12, 11}});
      Line(p, {15.5, 9}, {15.5, 16});
      Line(p, {12, 12.5}, {18, 12.5});
      return p;
    });
    t.insert(QStringLiteral("Render Setup"), [] {
      QPainterPath p;
      Line(p, {3, 5}, {17, 5});
      // Each knob is 3.6 wide and centred on its rail: 3.2 + 1.8 gives y = 5 here.
      p.addEllipse(QRectF(5.2, 3.2, 3.6, 3.6));
      Line(p, {3, 10}, {17, 10});
      p.addEllipse(QRectF(11.2, 8.2, 3.6, 3.6));
      Line(p, {3, 15}, {17, 15});
      p.addEllipse(QRectF(7.2, 13.2, 3.6, 3.6));
      return p;
    });
    t.insert(QStringLiteral("Render"), [] {
      QPainterPath p;
      p.addRect(2, 6, 16, 11);
      p.addEllipse(QRectF(6.5, 8, 7, 7));
      // Left open because both ends rest on the body's top edge at y = 6.
      Poly(p, {{6, 6}, {7.5, 3.5}, {12.5, 3.5}, {14, 6}});
      return p;
    });
    t.insert(QStringLiteral("Last Render"), [] {
      QPainterPath p;
      p.addRect(2, 3, 16, 14);
      Poly(p, {{4, 15}, {8, 10}, {11, 13}, {13, 11}, {16, 15}});
      p.addEllipse(QRectF(12, 5, 3, 3));
      return p;
    });
    return t;
  }();
  return table;
}

}  // namespace

namespace ToolbarGlyphs {

QStringList Named() {
  QStringList names = Table().keys();
  // QHash hands out its keys in no fixed order, so the sort is what makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool Has(const QString& name) { return Table().contains(name); }

QPainterPath PathOf(const QString& name) {
  const auto found = Table().constFind(name);
  // The iterator is compared with the end of the same static table, and the stored builder runs
  // only when the name was found.
  return found == Table().constEnd() ? QPainterPath() : (*found)();
}

QPainterPath FillOf(const QString& name) {
  QPainterPath fill;
  if (name == QLatin1String("Window"))
    fill.addRect(7, 7, 6, 6);
  else if (name == QLatin1String("Crossing"))
    fill.addRect(9, 7, 8, 6);
  return fill;
}

QIcon Icon(const QString& name) {
  // Both branches pass 20, the side of the square the paths are drawn in.
  if (Has(name)) return ToolGlyphs::IconOf(PathOf(name), FillOf(name), 20);
  return ToolGlyphs::Icon(name, 20);
}

}  // namespace ToolbarGlyphs
