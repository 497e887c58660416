#pragma once

// What the direct edit, push/pull and field tests share: a box part opened on the
// stand-in's part session, the requests the stand-in took, and a wait until every
// request asked so far has been answered.

#include "KeskTest.h"

#include "engine/EngineSession.h"
#include "window/MainWindow.h"
#include "window/part/PartSessionFamily.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace DirectTestKit {

using KeskTest::Env;

inline const QJsonObject& BoxSpec() {
  static const QJsonObject spec{{"name", "block"},
                                {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
  return spec;
}

// Opens the 20 x 10 x 5 box on a part session; true once its preview and faces are in.
inline bool OpenBox(MainWindow& window, const QTemporaryDir& folder, const QJsonObject& spec = BoxSpec()) {
  const QString path = folder.filePath("block.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(spec).toJson());
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  if (!loaded.wait(20000) || !window.session || !window.session->alive) return false;
  return QTest::qWaitFor(
      [&window] { return !window.partInHand.subshapes.isEmpty() && !window.partInHand.spec.isEmpty(); },
      20000);
}

// The requests the stand-in took, without their ids.
inline QList<QJsonObject> Requests(const QString& log) {
  QList<QJsonObject> out;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    QJsonObject request = QJsonDocument::fromJson(line).object();
    request.remove("id");
    out << request;
  }
  return out;
}

// "op" of each request, with "how" after a colon when it has one.
inline QStringList Ops(const QList<QJsonObject>& requests) {
  QStringList ops;
  for (const QJsonObject& request : requests) {
    const QString how = request.value("how").toString();
    ops << request.value("op").toString() + (how.isEmpty() ? QString() : ":" + how);
  }
  return ops;
}

// Waits until every request asked so far has been answered and its answer handled (the
// answers that ask more included), then asks a request of its own and waits for its
// answer: the stand-in has logged everything the act asked, and the settling request
// is the last line of its log.
inline bool Settled(MainWindow& window) {
  if (!window.session) return false;
  const bool quiet = QTest::qWaitFor(
      [&window] { return !window.session || (window.session->waiting.isEmpty() && window.session->held.isEmpty()); },
      30000);
  if (!quiet || !window.session) return false;
  bool back = false;
  window.session->Ask(QJsonObject{{"op", "part.spec"}},
                      [&back](const EngineSession::Answer&) { back = true; });
  return QTest::qWaitFor([&back] { return back; }, 30000);
}

}  // namespace DirectTestKit
