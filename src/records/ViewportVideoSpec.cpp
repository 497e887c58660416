/*
 * Reads the spec of a viewport video member by member, putting a default in place of anything
 * absent or of the wrong type. The kind is read first because the defaults for pace and column,
 * and the source of the name, depend on it.
 */
#include "records/ViewportVideoSpec.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// A whole number that fits an int, else the default.
int VideoSpecWhole(const QJsonValue& value, int fallback) {
  // 48 is taken; 48.5, 3e9 and the text "48" give the fallback. Zero and negative whole numbers
  // pass through, so a caller must check the range it needs.
  if (!value.isDouble()) return fallback;
  const double number = value.toDouble();
  if (!std::isfinite(number) || std::floor(number) != number || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max())
    return fallback;
  return int(number);
}

QString VideoSpecText(const QJsonObject& spec, const char* key, const QString& fallback) {
  const QJsonValue value = spec.value(QLatin1String(key));
  return value.isString() ? value.toString() : fallback;
}

}  // namespace

ViewportVideoSpec ReadViewportVideoSpec(const QJsonObject& spec, const QString& fileName) {
  ViewportVideoSpec read;
  read.kind = VideoSpecText(spec, "kind", QString());
  const bool poses = read.kind == QLatin1String("poses");
  const QJsonArray resolution = spec.value(QLatin1String("resolution")).toArray();
  // Each side falls back alone, and reading past the end of the array gives an undefined value:
  // [1280] becomes 1280 by 1080.
  read.resolution = QSize(VideoSpecWhole(resolution.at(0), 1920), VideoSpecWhole(resolution.at(1), 1080));
  const QJsonValue fps = spec.value(QLatin1String("fps"));
  read.fps = fps.isDouble() ? fps.toDouble() : (poses ? 30.0 : 24.0);
  // "walk.take2.json" gives "walk". For poses this name is used even when the spec has one of its
  // own.
  const QString byFile = fileName.section(QLatin1Char('.'), 0, 0);
  read.name = poses ? byFile : VideoSpecText(spec, "name", byFile);
  read.field = VideoSpecText(spec, "field", QString());
  read.column = VideoSpecText(spec, "column",
                              read.kind == QLatin1String("steps") ? QStringLiteral("temperatureC")
                                                                   : QStringLiteral("vonMisesMPa"));
  const QJsonValue caseName = spec.value(QLatin1String("case"));
  // The flag tells an empty text from no text at all, as both leave caseName empty. hasScale does
  // the same below, where a scale written as a number counts as absent.
  read.hasCase = caseName.isString();
  read.caseName = caseName.toString();
  read.mode = VideoSpecWhole(spec.value(QLatin1String("mode")), 1);
  read.cycles = VideoSpecWhole(spec.value(QLatin1String("cycles")), 2);
  read.frames = VideoSpecWhole(spec.value(QLatin1String("frames")), 48);
  read.deform = VideoSpecText(spec, "deform", QStringLiteral("auto"));
  const QJsonValue scale = spec.value(QLatin1String("scale"));
  read.hasScale = scale.isString();
  read.scale = scale.toString();
  return read;
}
