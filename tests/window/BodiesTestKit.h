#pragma once

#include "KeskTest.h"

// What the tests of new bodies, task forms, rounding and colours share: a part opened on
// the stand-in's session, the requests the stand-in took, a wait for everything asked
// to be answered, an environment setting held for one test, and a session without a
// child whose answers a test writes itself.

#include "engine/EngineSession.h"
#include "projectfiles/Sketch.h"
#include "window/MainWindow.h"
#include "window/part/PartSessionFamily.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(std::vector<SketchEntity>)

namespace BodiesKit {

using KeskTest::Env;

// Writes the spec as <name>.cadspec.json in folder and opens it as the part in hand.
inline bool OpenPart(MainWindow& window, const QTemporaryDir& folder, const QJsonObject& spec,
                     const QString& name = QStringLiteral("block")) {
  const QString path = folder.filePath(name + QStringLiteral(".cadspec.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(spec).toJson());
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  // The build is a real engine run: under the sanitizers on a busy machine it takes long
  // past the 20 s a quiet one needs, and the wait ends as soon as the part is in.
  return loaded.wait(90000) && window.session && window.session->alive;
}

// The requests the stand-in took, in order, without their ids.
inline QList<QJsonObject> Requests(const QString& log) {
  QList<QJsonObject> out;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    QJsonObject request = QJsonDocument::fromJson(line).object();
    request.remove(QStringLiteral("id"));
    out << request;
  }
  return out;
}

inline QList<QJsonObject> RequestsOf(const QString& log, const QString& op) {
  QList<QJsonObject> out;
  for (const QJsonObject& request : Requests(log))
    if (request.value(QStringLiteral("op")).toString() == op) out << request;
  return out;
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
  // Held by the callback: the session answers it as it ends, also after a wait that
  // gave up and left this frame.
  const auto back = std::make_shared<bool>(false);
  window.session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.spec")}},
                      [back](const EngineSession::Answer&) { *back = true; });
  return QTest::qWaitFor([&back] { return *back; }, 30000);
}

// A session with no child behind it, ready at once: what it is asked goes nowhere, and
// the test answers by id with Answer.
inline EngineSession* ChildlessSession(MainWindow& window) {
  auto* session = new EngineSession(&window);
  session->Line(QStringLiteral("{\"ready\":true}"));
  window.session = session;
  return session;
}

inline void Answer(EngineSession* session, qint64 id, const QJsonObject& done) {
  session->Line(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                            {QStringLiteral("alive"), true},
                                                            {QStringLiteral("done"), done}})
                                      .toJson(QJsonDocument::Compact)));
}

}  // namespace BodiesKit
