#pragma once

// What the tests that build one family of the window on a fake of its context share.

#include "engine/EngineSession.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <cstdlib>

namespace FamilyFakes {

// A fake context's answer to a question the case must not ask: the test stops there,
// naming the family and what it reached.
[[noreturn]] inline void Reached(const char* family, const char* what) {
  qFatal("%s reached %s, which this case must not touch", family, what);
  std::abort();
}

// A session that runs no child: alive until it is ended, or ended with its reason, so
// that it answers every request with that reason on the next turn of the event loop.
inline EngineSession* SessionWithoutChild(QObject* parent, bool alive, const QString& reason = QString()) {
  auto* session = new EngineSession(parent);
  session->alive = alive;
  session->reason = reason;
  return session;
}

}  // namespace FamilyFakes
