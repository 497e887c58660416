#pragma once

// What the direct edit, push/pull and field tests share: a box part opened on the
// stand-in's part session, the requests the stand-in took, and a wait until every
// request asked so far has been answered, the last two as the bodies tests have them.

#include "BodiesTestKit.h"
#include "KeskTest.h"

#include "engine/EngineSession.h"
#include "window/MainWindow.h"
#include "window/part/PartSessionFamily.h"

#include <QJsonArray>
#include <QJsonObject>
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
  if (!BodiesKit::OpenPart(window, folder, spec)) return false;
  return QTest::qWaitFor(
      [&window] { return !window.partInHand.subshapes.isEmpty() && !window.partInHand.spec.isEmpty(); },
      20000);
}

using BodiesKit::Requests;

// "op" of each request, with "how" after a colon when it has one.
inline QStringList Ops(const QList<QJsonObject>& requests) {
  QStringList ops;
  for (const QJsonObject& request : requests) {
    const QString how = request.value("how").toString();
    ops << request.value("op").toString() + (how.isEmpty() ? QString() : ":" + how);
  }
  return ops;
}

using BodiesKit::Settled;

}  // namespace DirectTestKit
