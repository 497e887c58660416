// ReadViewportVideoSpec on any JSON text: it never refuses, and what it reads is a
// whole-number resolution or the default and the defaults of what is absent.

#include "FuzzTarget.h"
#include "records/ViewportVideoSpec.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

KESK_FUZZ_TARGET(viewport_video_spec) {
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();
  const ViewportVideoSpec spec = ReadViewportVideoSpec(json, QStringLiteral("beam.video.json"));
  // A missing resolution, or one that is not an array, gives an empty array, and reading past its
  // end gives an undefined value. Each side therefore falls back alone: [640] expects 640 by 1080.
  const QJsonArray resolution = json.value("resolution").toArray();
  const int defaults[2] = {1920, 1080};
  const int read[2] = {spec.resolution.width(), spec.resolution.height()};
  for (int k = 0; k < 2; ++k) {
    const QJsonValue given = resolution.at(k);
    // The range is tested before the conversion below, because converting a double outside int's
    // range is undefined. 640.0 counts as whole; 640.5 expects the default.
    const bool whole = given.isDouble() && std::floor(given.toDouble()) == given.toDouble() &&
                       given.toDouble() >= -2147483648.0 && given.toDouble() <= 2147483647.0;
    KESK_FUZZ_EXPECT(whole ? read[k] == int(given.toDouble()) : read[k] == defaults[k]);
  }
  // Tested only when no number was given: the default rate depends on the kind read, 30 for
  // "poses" and 24 for any other.
  KESK_FUZZ_EXPECT(json.value("fps").isDouble() || spec.fps == (spec.kind == QLatin1String("poses") ? 30.0 : 24.0));
  KESK_FUZZ_EXPECT(json.value("frames").isDouble() || spec.frames == 48);
  KESK_FUZZ_EXPECT(json.value("deform").isString() || spec.deform == QLatin1String("auto"));
  KESK_FUZZ_EXPECT(!spec.name.isEmpty() || json.value("name").isString());
}
