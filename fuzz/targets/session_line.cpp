// The answer lines of an engine session, on a ready session with no child and a
// few requests waiting: each line of the input is one line of the child's output.

#include "FuzzTarget.h"
#include "engine/EngineSession.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <array>

KESK_FUZZ_TARGET(session_line) {
  // Outlives the session, whose destruction answers what is still waiting.
  std::array<int, 3> calls{};
  {
    EngineSession session(nullptr);
    session.ready = QJsonObject{{"ready", true}, {"engine", "fuzz"}, {"pid", 0}};
    for (qint64 id = 1; id <= qint64(calls.size()); ++id) {
      session.waiting.append({id, 0, [&calls, id](const EngineSession::Answer& answer) {
                                ++calls[size_t(id - 1)];
                                KESK_FUZZ_EXPECT(answer.done || answer.answer.isEmpty());
                              }});
    }
    session.nextId = qint64(calls.size()) + 1;

    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& bytes : input.split('\n')) {
      const QString line = QString::fromUtf8(bytes).trimmed();
      if (!line.isEmpty()) session.Line(line);
      if (!session.alive) break;
    }
    KESK_FUZZ_EXPECT(session.alive || (!session.reason.isEmpty() && session.waiting.isEmpty()));
  }
  // Every request is answered once: by its line, by the end, or by the destruction.
  for (const int n : calls) KESK_FUZZ_EXPECT(n == 1);
}
