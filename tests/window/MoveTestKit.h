#pragma once

#include "BodiesTestKit.h"
#include "KeskTest.h"

// What the tests of the placement tools share: a part opened on the stand-in's part
// session with its request log, viewport parts with known boxes, and reading the log.

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/part/PartSessionFamily.h"
#include "window/chrome/ToolbarFamily.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace MoveTestKit {

using KeskTest::Env;

// The requests the stand-in took since the log was last emptied, without their ids.
using BodiesKit::Requests;

inline QStringList Ops(const QString& log) {
  QStringList ops;
  for (const QJsonObject& request : Requests(log)) ops << request.value("op").toString();
  return ops;
}

inline void EmptyLog(const QString& log) {
  QFile file(log);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot empty %s", qPrintable(log));
}

// Opens spec as the part in hand on a stand-in session whose requests go to log, and
// waits until it is drawn; the log is emptied afterwards.
inline bool OpenPart(MainWindow& window, QTemporaryDir& folder, const QJsonObject& spec, const QString& log) {
  const QString path = folder.filePath(spec.value("name").toString() + ".cadspec.json");
  QFile file(path);
  const QByteArray bytes = QJsonDocument(spec).toJson();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  if (!loaded.wait(120000)) return false;
  EmptyLog(log);
  return window.toolbar().LivePartInHand();
}

// One viewport part: a name, a position and a box relative to it.
struct Shown {
  QString name;
  Vec3 at;
  Vec3 boxMin;
  Vec3 boxMax;
  bool hasBox = true;
};

inline void ShowParts(ViewportWidget& viewport, const QList<Shown>& shown) {
  std::vector<ViewportPart> parts;
  for (const Shown& each : shown) {
    ViewportPart part;
    part.name = each.name;
    part.atMm = each.at;
    part.hasBox = each.hasBox;
    part.boxMin = each.boxMin;
    part.boxMax = each.boxMax;
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
}

inline bool Near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  return (a - b).length() <= tolerance;
}

}  // namespace MoveTestKit
