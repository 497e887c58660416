/*
 * Rebuilds each object along the path; the caller's object stays as it was.
 */
#include "project/SpecAddress.h"

QJsonObject ReplacedAtPath(const QJsonObject& object, const QStringList& segments, int depth,
                           const QJsonObject& replacement) {
  QJsonObject copy = object;
  // An empty address or a depth past its end changes nothing.
  if (depth < 0 || depth >= segments.size()) return copy;
  const QString& key = segments.at(depth);
  if (depth == segments.size() - 1) {
    copy.insert(key, replacement);
    return copy;
  }
  copy.insert(key, ReplacedAtPath(copy.value(key).toObject(), segments, depth + 1, replacement));
  return copy;
}
