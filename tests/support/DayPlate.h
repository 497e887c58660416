#pragma once

// The designer's day plate as a part spec: 70 x 28 mm, 15 mm thick, with a 20 mm hole
// through it at (35, 14), sketched on XY and padded.

#include <QJsonArray>
#include <QJsonObject>

inline QJsonObject DayPlatePart() {
  QJsonArray entities;
  const double corners[5][2] = {{0, 0}, {70, 0}, {70, 28}, {0, 28}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    entities.append(QJsonObject{{"id", i + 1},
                                {"kind", "line"},
                                {"fromMm", QJsonArray{corners[i][0], corners[i][1]}},
                                {"toMm", QJsonArray{corners[i + 1][0], corners[i + 1][1]}}});
  entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{35, 14}}, {"radiusMm", 10}});
  return QJsonObject{{"name", "plate"},
                     {"solid", QJsonObject{{"kind", "pad"},
                                           {"heightMm", 15},
                                           {"sketch", QJsonObject{{"plane", "XY"}, {"entities", entities}}}}}};
}
