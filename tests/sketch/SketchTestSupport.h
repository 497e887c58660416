#pragma once

// Small helpers shared by the sketch tests: points printed in failures, and
// constraints written as one short line so that tables can state them exactly.

#include "projectfiles/Sketch.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <vector>

Q_DECLARE_METATYPE(SketchPointMm)

inline char* toString(const SketchPointMm& p) {
  return QTest::toString(QStringLiteral("(%1, %2)").arg(p.u, 0, 'g', 17).arg(p.v, 0, 'g', 17));
}

inline bool Near(const SketchPointMm& a, const SketchPointMm& b, double tol = 1e-9) {
  return std::fabs(a.u - b.u) <= tol && std::fabs(a.v - b.v) <= tol;
}

#define COMPARE_POINT(actual, expected)                                                                  \
  do {                                                                                                   \
    const SketchPointMm actualPoint = (actual);                                                          \
    const SketchPointMm expectedPoint = (expected);                                                      \
    if (!Near(actualPoint, expectedPoint)) QCOMPARE(actualPoint, expectedPoint);                         \
  } while (false)

inline QString AtWord(SketchAt at) {
  switch (at) {
    case SketchAt::Start: return "start";
    case SketchAt::End: return "end";
    case SketchAt::Centre: return "centre";
    default: return "whole";
  }
}

// "Kind(ref, ref)" with an "=value" and "mm" or "deg" when it carries a value,
// e.g. "Coincident(5.end, -1.whole)" or "Angle(6.whole, 1.whole)=45deg".
inline QString Described(const SketchConstraint& c) {
  QStringList refs;
  for (const SketchRef& r : c.refs) refs << QStringLiteral("%1.%2").arg(r.entity).arg(AtWord(r.at));
  QString text = QStringLiteral("%1(%2)").arg(QString::fromStdString(c.kind), refs.join(", "));
  if (c.hasValue)
    text += QStringLiteral("=%1%2").arg(QString::number(c.value, 'g', QLocale::FloatingPointShortest), c.degrees ? "deg" : "mm");
  return text;
}

inline QStringList Described(const std::vector<SketchConstraint>& list) {
  QStringList lines;
  for (const SketchConstraint& c : list) lines << Described(c);
  return lines;
}
