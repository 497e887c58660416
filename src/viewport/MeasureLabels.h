#pragma once

#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>

// Where a distance's boxes sit on screen: the "A" and "B" tags beside their points and
// the value on the dimension line. A short distance puts its points close together, and
// a tag is then pushed sideways off the value box (and off the other tag) so each is
// read whole.
struct DistanceLabels {
  QRectF a, b, value;
};

QRectF LabelRect(const QFontMetricsF& metrics, const QPointF& centre, const QString& text);
DistanceLabels PlaceDistanceLabels(const QFontMetricsF& metrics, const QPointF& a, const QPointF& b,
                                   const QPointF& offset, const QString& value);
