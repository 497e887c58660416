#pragma once

// Helpers shared by the engine link's run tests, which start the real stand-in.

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTest>

namespace EngineTestSupport {

// Sets environment variables for one test and puts the old values back after it.
class Env {
 public:
  Env() = default;
  Env(std::initializer_list<std::pair<const char*, QByteArray>> values) {
    for (const auto& [name, value] : values) Set(name, value);
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;
  ~Env() {
    for (auto it = old.constBegin(); it != old.constEnd(); ++it) {
      if (it.value().has_value)
        qputenv(it.key().constData(), it.value().value);
      else
        qunsetenv(it.key().constData());
    }
  }
  void Set(const char* name, const QByteArray& value) {
    Remember(name);
    qputenv(name, value);
  }
  void Unset(const char* name) {
    Remember(name);
    qunsetenv(name);
  }

 private:
  struct Old {
    bool has_value = false;
    QByteArray value;
  };
  void Remember(const char* name) {
    if (!old.contains(name)) old.insert(name, {qEnvironmentVariableIsSet(name), qgetenv(name)});
  }
  QMap<QByteArray, Old> old;
};

// Every reply a run gave, so that a test can tell one answer from two.
struct Replies {
  QList<EngineReply> got;
  Engine::Done Catch() {
    return [this](const EngineReply& reply) { got.append(reply); };
  }
};

// The arguments that open a part session.
inline const QList<QString> kPart{"cad", "part", "--session"};

// Collects the answers given to one request. The list is owned by the callbacks too:
// a session that outlives a failed test answers what it still owes as it ends, after
// this collector's frame is gone.
struct Heard {
  std::shared_ptr<QList<EngineSession::Answer>> kept = std::make_shared<QList<EngineSession::Answer>>();
  QList<EngineSession::Answer>& answers = *kept;
  std::function<void(const EngineSession::Answer&)> Callback() {
    return [kept = kept](const EngineSession::Answer& answer) { *kept << answer; };
  }
};

inline QJsonObject Op(const QString& op) { return QJsonObject{{"op", op}}; }

// How long a test waits for a session's answer: the first answer comes only after the
// child said it was ready, which the link itself allows sessionReadyMs for on a loaded
// machine, and the work asked for comes on top.
inline int AnswerWaitMs() { return Engine::CurrentWaits().sessionReadyMs + 30000; }

// Asks once and waits for the answer. What the answer fills is held by the callback: an
// answer that comes after the wait gave up (a session answers all it still owes as it
// ends) must find it alive, not this frame, which is gone by then.
inline EngineSession::Answer AskAndWait(EngineSession* session, const QJsonObject& request) {
  struct Caught {
    EngineSession::Answer answer;
    bool came = false;
  };
  const auto caught = std::make_shared<Caught>();
  session->Ask(request, [caught](const EngineSession::Answer& answer) {
    caught->answer = answer;
    caught->came = true;
  });
  if (!QTest::qWaitFor([&caught] { return caught->came; }, AnswerWaitMs()))
    qWarning("no answer to %s", qPrintable(request.value("op").toString()));
  return caught->answer;
}

// True when the process no longer runs (gone, or a zombie nobody has reaped yet).
inline bool Gone(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  const char state = close >= 0 && close + 2 < text.size() ? text[close + 2] : 'X';
  return state == 'Z' || state == 'X';
}

inline QList<qint64> Pids(const QString& file) {
  QFile f(file);
  QList<qint64> pids;
  if (!f.open(QIODevice::ReadOnly)) return pids;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.trimmed().isEmpty()) pids << line.trimmed().toLongLong();
  return pids;
}

// Processes still running whose environment holds mark ("NAME=value"): what children
// and grandchildren of this test are left. Zombies count as ended.
inline QList<qint64> Marked(const QByteArray& mark) {
  QList<qint64> found;
  const qint64 self = QCoreApplication::applicationPid();
  const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (!ok || pid == self) continue;
    QFile environ(QString("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly)) continue;
    if (environ.readAll().split('\0').contains(mark) && !Gone(pid)) found << pid;
  }
  return found;
}

// The open descriptors of this process.
inline int Descriptors() {
  return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size());
}

// Writes an executable script named kesk into folder, to stand as the engine.
inline bool ScriptEngine(const QString& folder, const QByteArray& script) {
  QFile file(QDir(folder).filePath("kesk"));
  if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()) return false;
  file.close();
  return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Engine::Locate looks in folder for as long as it lives, then in the program's own.
class ProgramFolder {
 public:
  explicit ProgramFolder(const QString& folder) { Engine::Internal::SetProgramFolder(folder); }
  ~ProgramFolder() { Engine::Internal::SetProgramFolder(QString()); }
};

// The waits of the link, shortened for one test.
class ShortWaits {
 public:
  explicit ShortWaits(const Engine::Waits& waits) : old(Engine::CurrentWaits()) { Engine::SetWaits(waits); }
  ~ShortWaits() { Engine::SetWaits(old); }

 private:
  Engine::Waits old;
};

// The sketch entities of a widthMm x depthMm rectangle from the origin: four lines, ids 1 to 4.
inline QJsonArray RectangleEntities(double widthMm, double depthMm) {
  const QList<QPointF> corners{{0, 0}, {widthMm, 0}, {widthMm, depthMm}, {0, depthMm}};
  QJsonArray entities;
  for (int i = 0; i < 4; ++i)
    entities.append(QJsonObject{{"id", i + 1},
                                {"kind", "line"},
                                {"fromMm", QJsonArray{corners[i].x(), corners[i].y()}},
                                {"toMm", QJsonArray{corners[(i + 1) % 4].x(), corners[(i + 1) % 4].y()}}});
  return entities;
}

// The sketch entities of a plate: the rectangle above, and a round hole of radiusMm at
// centreMm as the circle with id 5.
inline QJsonArray PlateWithHoleEntities(double widthMm, double depthMm, QPointF centreMm, double radiusMm) {
  QJsonArray entities = RectangleEntities(widthMm, depthMm);
  entities.append(QJsonObject{{"id", 5},
                              {"kind", "circle"},
                              {"centreMm", QJsonArray{centreMm.x(), centreMm.y()}},
                              {"radiusMm", radiusMm}});
  return entities;
}

}  // namespace EngineTestSupport
