/*
 * Finds the datum plane a sketch request names in the part's datum list and answers with that
 * plane's frame, deriving the normal from its two axes. No state is kept between calls: done is
 * written only on a match, why only when the list runs out.
 */
#include "PartDatums.h"

namespace PartDatums {

bool SketchOn(const QJsonArray& datums, const QJsonObject& request, QJsonObject& done, QString& why) {
  const QString name = request.value("plane").toObject().value("datum").toString();
  for (const QJsonValue& entry : datums) {
    const QJsonObject datum = entry.toObject();
    // A datum of another kind that shares the name is passed over, and the first match wins.
    if (datum.value("kind").toString() != "plane" || datum.value("name").toString() != name) continue;
    const QJsonObject frame = datum.value("frame").toObject();
    const QJsonArray x = frame.value("xAxisMm").toArray();
    const QJsonArray y = frame.value("yAxisMm").toArray();
    // The plane's normal: x cross y.
    const double n[3] = {x[1].toDouble() * y[2].toDouble() - x[2].toDouble() * y[1].toDouble(),
                         x[2].toDouble() * y[0].toDouble() - x[0].toDouble() * y[2].toDouble(),
                         x[0].toDouble() * y[1].toDouble() - x[1].toDouble() * y[0].toDouble()};
    // With x (1, 0, 0) and y (0, 0, 1) the normal comes out as (0, -1, 0). It is not rescaled, so
    // its length is 1 only for square unit axes.
    done = QJsonObject{{"sketch", request.value("sketch")},
                       {"originMm", frame.value("originMm")},
                       {"xAxisMm", x},
                       {"yAxisMm", y},
                       {"normalMm", QJsonArray{n[0], n[1], n[2]}},
                       {"rotateDeg", QJsonArray{0, 0, 0}}};
    return true;
  }
  why = QString("the part has no datum plane %1").arg(name);
  return false;
}

}  // namespace PartDatums
