#include "engine/EngineSession.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {

QString NoEngine() {
  return Engine::Internal::NotFound("No session was opened");
}

// A JSON number as a whole 64-bit value, truncated; false for a number that does not
// fit, whose conversion would be undefined.
bool Whole(const QJsonValue& value, qint64& whole) {
  if (!value.isDouble()) return false;
  const double number = std::trunc(value.toDouble());
  if (!std::isfinite(number) || number < -0x1p63 || number >= 0x1p63) return false;
  whole = static_cast<qint64>(number);
  return true;
}

// The parent process of pid, from /proc; 0 when it cannot be read.
qint64 ParentOf(qint64 pid) {
  QFile file(QString("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = file.read(4096);
  // The command name is in parentheses and may itself hold spaces and parentheses.
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0) return 0;
  const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
  if (fields.size() < 2) return 0;
  bool ok = false;
  const qint64 parent = fields[1].toLongLong(&ok);
  return ok ? parent : 0;
}

}  // namespace

EngineSession::EngineSession(QObject* parent) : QObject(parent) {
  clock.start();
}

EngineSession::~EngineSession() {
  End("the window closed this session while it was being asked", false);
  if (!child) return;
  QObject::disconnect(child, &QProcess::finished, nullptr, nullptr);
  QObject::disconnect(child, &QProcess::errorOccurred, nullptr, nullptr);
  QObject::disconnect(child, &QProcess::readyReadStandardOutput, nullptr, nullptr);
  if (child->state() == QProcess::NotRunning) return;
  child->closeWriteChannel();
  if (!child->waitForFinished(finishWaitMs)) {
    child->kill();
    child->waitForFinished(finishWaitMs);
  }
}

void EngineSession::SetFinishWait(int ms) {
  finishWaitMs = ms;
}

bool EngineSession::StartChild() {
  const QString enginePath = Engine::Locate();
  if (enginePath.isEmpty()) {
    End(NoEngine(), false);
    return false;
  }
  QProcess* process = new QProcess(this);
  process->setProperty("keskSession", true);
  if (!folder.isEmpty()) process->setWorkingDirectory(folder);
  process->setProcessEnvironment(Engine::VerbEnvironment());
  // Nothing the engine says on standard error reaches the session.
  process->setStandardErrorFile(QProcess::nullDevice());
  child = process;
  connect(process, &QProcess::readyReadStandardOutput, this, [this, process] { ReadOutput(process); });
  connect(process, &QProcess::finished, this,
          [this, process](int exitCode, QProcess::ExitStatus) { Finished(process, exitCode); });
  connect(process, &QProcess::errorOccurred, this, [this, process, enginePath](QProcess::ProcessError error) {
    Errored(process, static_cast<int>(error), enginePath);
  });
  Engine::Internal::AddLiving(process);
  Engine::Internal::Launch(process, enginePath, args);
  return true;
}

void EngineSession::ReadOutput(QProcess* from) {
  // Output of an earlier child, or of any child once the session has ended, is left unread.
  if (from != child || !alive) return;
  buffer += from->readAllStandardOutput();
  QPointer<EngineSession> self(this);
  qsizetype feed;
  while ((feed = buffer.indexOf('\n')) >= 0) {
    const QString line = QString::fromUtf8(buffer.constData(), feed).trimmed();
    buffer.remove(0, feed + 1);
    if (!line.isEmpty()) Line(line);
    // A line may end, pause or destroy the session; the rest of this child's output is
    // then nobody's business.
    if (!self || !alive || child != from) return;
  }
}

void EngineSession::Line(const QString& line) {
  static const QRegularExpression wrapper("^the [a-z ]+ session refused that: ");
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    End(QString("the session answered with a line that is not JSON: %1").arg(line.left(160)), false);
    return;
  }
  const QJsonObject object = document.object();
  const QJsonValue stoppedValue = object.value("stopped");
  const QString stopped = stoppedValue.toString();

  if (ready.isEmpty()) {
    if (object.value("ready") == QJsonValue(true)) {
      ready = object;
      const QList<QPair<QJsonObject, qint64>> queued = std::exchange(held, {});
      for (const auto& [request, id] : queued) Write(request, id);
      emit Ready();
      return;
    }
    End(stoppedValue.isString() && !stopped.isEmpty() ? stopped : "the session did not say it was ready",
        object.contains("stopped"));
    return;
  }

  const bool stillAlive = object.value("alive") == QJsonValue(true);
  QPointer<EngineSession> self(this);
  qint64 id = 0;
  if (Whole(object.value("id"), id)) {
    for (qsizetype i = 0; i < waiting.size(); ++i) {
      if (waiting[i].id != id) continue;
      const Waiting entry = waiting.takeAt(i);
      Answer answer;
      answer.alive = stillAlive;
      answer.ms = double(clock.nsecsElapsed() - entry.askedNs) / 1e6;
      if (object.contains("done")) {
        answer.done = true;
        answer.answer = object.value("done").toObject();
      } else {
        answer.reason = stopped;
        const QRegularExpressionMatch prefix = wrapper.match(answer.reason);
        if (prefix.hasMatch()) answer.reason.remove(0, prefix.capturedLength());
      }
      if (entry.callback) entry.callback(answer);
      break;
    }
  }
  if (!self || stillAlive) return;
  if (stopped.isEmpty())
    End("the session said it is no longer alive and gave no reason", false);
  else
    End(stopped, true);
}

void EngineSession::Finished(QProcess* from, int exitCode) {
  from->deleteLater();
  if (from != child) return;
  child = nullptr;
  End(QString("the session's process exited %1 without saying why").arg(exitCode), false);
}

void EngineSession::Errored(QProcess* from, int error, const QString& enginePath) {
  if (from != child) return;
  if (error != QProcess::FailedToStart && from->state() != QProcess::NotRunning) return;
  const QString sentence = QString("the engine at %1 did not start: %2").arg(enginePath, from->errorString());
  QTimer::singleShot(0, this, [this, sentence] { End(sentence, false); });
}

void EngineSession::AnswerLater(const std::function<void(const EngineSession::Answer&)>& callback) {
  if (!callback) return;
  Answer answer;
  answer.reason = reason;
  QTimer::singleShot(0, this, [callback, answer] { callback(answer); });
}

void EngineSession::Ask(const QJsonObject& request,
                        std::function<void(const EngineSession::Answer&)> callback) {
  if (!alive) {
    AnswerLater(callback);
    return;
  }
  if (idleStopped) {
    idleStopped = false;
    QPointer<EngineSession> self(this);
    const bool started = StartChild();
    if (!self) return;
    if (!started) {
      AnswerLater(callback);
      return;
    }
    const QJsonObject reload = revive ? revive() : QJsonObject();
    if (!self) return;
    if (!alive) {
      AnswerLater(callback);
      return;
    }
    if (!reload.isEmpty()) {
      const qint64 id = nextId++;
      waiting.append({id, clock.nsecsElapsed(), {}});
      held.append({reload, id});
    }
  }
  const qint64 id = nextId++;
  waiting.append({id, clock.nsecsElapsed(), std::move(callback)});
  if (ready.isEmpty())
    held.append({request, id});
  else
    Write(request, id);
}

void EngineSession::Write(const QJsonObject& request, qint64 id) {
  QJsonObject line = request;
  line.insert("id", QJsonValue(id));
  if (child) child->write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
  lastWriteNs = clock.nsecsElapsed();
}

void EngineSession::End(const QString& reason, bool engineSaid) {
  if (!alive) return;
  if (engineSaid && revive && waiting.isEmpty() && held.isEmpty() && IdleStop(reason)) {
    // The engine let the kernel go for idleness: a pause, taken back up by the next request.
    idleStopped = true;
    ready = QJsonObject();
    buffer.clear();
    if (child) child->closeWriteChannel();
    child = nullptr;
    return;
  }
  alive = false;
  this->reason = reason;
  const QList<Waiting> taken = std::exchange(waiting, {});
  held.clear();
  QPointer<EngineSession> self(this);
  for (const Waiting& entry : taken) {
    if (!entry.callback) continue;
    Answer answer;
    answer.reason = reason;
    entry.callback(answer);
    if (!self) return;
  }
  emit Ended(reason);
}

QString EngineSession::EngineNamed() const {
  const QJsonValue engine = ready.value("engine");
  return engine.isString() ? engine.toString() : QString();
}

double EngineSession::StartedMs() const {
  const QJsonValue started = ready.value("startedMs");
  return started.isDouble() ? started.toDouble() : 0;
}

// The window may kill the process named here, so only a process that the session's own
// child started qualifies: never init, never the window itself, never a stranger.
qint64 EngineSession::KernelPid() const {
  qint64 pid = 0;
  if (!child || !Whole(ready.value("pid"), pid)) return 0;
  if (pid <= 1 || pid == QCoreApplication::applicationPid()) return 0;
  const qint64 top = child->processId();
  if (top <= 1) return 0;
  qint64 at = pid;
  for (int hops = 0; hops < 4096 && at > 1; ++hops) {
    at = ParentOf(at);
    if (at == top) return pid;
  }
  return 0;
}

void EngineSession::KeepAlive(const QJsonObject& request, int ms) {
  keepAliveRequest = request;
  if (!keepAliveTimer) {
    keepAliveTimer = new QTimer(this);
    connect(keepAliveTimer, &QTimer::timeout, this, &EngineSession::Tick);
  }
  keepAliveMs = ms;
  keepAliveTimer->start(ms < 8 ? 1 : ms / 4);
}

void EngineSession::Tick() {
  if (!alive || ready.isEmpty() || !child) return;
  if (clock.nsecsElapsed() - lastWriteNs < qint64(keepAliveMs) * 1000000) return;
  ++keepAlivesSent;
  Ask(keepAliveRequest, {});
}

void EngineSession::ReviveAfterIdle(std::function<QJsonObject()> revive) {
  this->revive = std::move(revive);
}

bool EngineSession::IdleStop(const QString& reason) {
  return reason.contains(" seconds without a request, so it was stopped");
}

void EngineSession::Stop() {
  if (!alive) return;
  if (idleStopped) {
    revive = nullptr;
    idleStopped = false;
    End("this session was closed while its kernel was let go for idleness", false);
    return;
  }
  if (!child) return;
  Write(QJsonObject{{"op", "session.stop"}}, nextId++);
  child->closeWriteChannel();
}

void EngineSession::Abandon(const QString& reason) {
  End(reason, false);
}
