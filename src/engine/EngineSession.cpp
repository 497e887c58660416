#include "engine/EngineSession.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <cmath>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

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

// A line's bytes with the blanks at its ends taken off as text trims them, and with any
// byte that is not UTF-8 read as text reads it. The common line, valid and with ASCII at
// both ends, is trimmed in place and parsed as it came, never held again as text.
QByteArray SessionLineTrimmed(QByteArray line) {
  line = std::move(line).trimmed();
  if (line.isEmpty()) return line;
  const bool asciiEnds = uchar(line.front()) < 0x80 && uchar(line.back()) < 0x80;
  if (asciiEnds && QByteArrayView(line).isValidUtf8()) return line;
  return QString::fromUtf8(line).trimmed().toUtf8();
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
  // The end lets the child go: killed, never waited for here, reaped when it is down.
  End("the window closed this session while it was being asked", false);
  LetChildGo(true);
  CloseOutput();
}

bool EngineSession::StartChild() {
  const QString enginePath = Engine::Locate();
  if (enginePath.isEmpty()) {
    End(NoEngine(), false);
    return false;
  }
  QProcess* process = new QProcess(this);
  process->setProperty("keskSession", true);
  process->setStandardOutputFile(QProcess::nullDevice());
  if (!folder.isEmpty()) process->setWorkingDirectory(folder);
  // Nothing the engine says on standard error reaches the session.
  process->setStandardErrorFile(QProcess::nullDevice());
  child = process;
  connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
    Finished(process, exitCode, status == QProcess::CrashExit);
  });
  connect(process, &QProcess::errorOccurred, this, [this, process, enginePath](QProcess::ProcessError error) {
    Errored(process, static_cast<int>(error), enginePath);
  });
  Engine::Internal::AddLiving(process);
  buffer.clear();
  scanned = 0;
  keepAliveOpenId = 0;
  CloseOutput();
  // Requests are held until the ready line meanwhile, as for any child that starts.
  // Told after this call returns when the child waits for the keyring first.
  auto started = std::make_shared<bool>(true);
  QPointer<EngineSession> self(this);
  Engine::Internal::WhenKeysRead(process, [this, self, process, enginePath, started] {
    if (self && process == child && alive) *started = LaunchChild(process, enginePath);
  });
  return self && *started;
}

bool EngineSession::LaunchChild(QProcess* process, const QString& enginePath) {
  // Standard output comes through a pipe of the session's own rather than through the
  // process object, which tells neither when the child closes it nor how to drop
  // what comes after the end.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0 || ::fcntl(fds[0], F_SETFL, O_NONBLOCK) != 0) {
    End(QString("the session's process was not started: no pipe could be made for it (%1)")
            .arg(QString::fromLocal8Bit(::strerror(errno))),
        false);
    return false;
  }
  process->setProcessEnvironment(Engine::VerbEnvironment());
  const int writeEnd = fds[1];
  Engine::Internal::Launch(process, enginePath, args, [writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
  ::close(writeEnd);
  outFd = fds[0];
  outWatch = new QSocketNotifier(outFd, QSocketNotifier::Read, this);
  connect(outWatch, &QSocketNotifier::activated, this, [this, process] { ReadOutput(process, false); });
  // A child that never says it is ready would keep every request waiting.
  const int allowanceMs = Engine::CurrentWaits().sessionReadyMs;
  QPointer<QProcess> started(process);
  QTimer::singleShot(allowanceMs, this, [this, started, allowanceMs] {
    if (!started || started != child || !alive || !ready.isEmpty()) return;
    End(QString("the session's process did not say it was ready inside %1 seconds")
            .arg(QString::number(allowanceMs / 1000.0)),
        false);
  });
  return true;
}

void EngineSession::CloseOutput() {
  // The watch may be the sender of the signal being handled: stopped now, deleted later.
  if (QSocketNotifier* watch = std::exchange(outWatch, nullptr)) {
    watch->setEnabled(false);
    watch->deleteLater();
  }
  if (outFd >= 0) ::close(std::exchange(outFd, -1));
}

// Reads what the child's output holds now (at most 1 MiB at a time, or all of it up to
// the line limit once the child has ended), then hands on its whole lines.
void EngineSession::ReadOutput(QProcess* from, bool all) {
  if (from != child || !alive || outFd < 0) return;
  const qint64 limit = Engine::CurrentLimits().lineBytes;
  bool atEnd = false;
  for (int chunks = 0; all || chunks < 16; ++chunks) {
    char chunk[65536];
    const ssize_t n = ::read(outFd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) atEnd = true;
    if (n <= 0) break;
    Engine::Internal::AppendInPlace(buffer, QByteArrayView(chunk, qsizetype(n)));
    // Something the child left behind may go on writing: no more than a line's worth is read.
    if (buffer.size() > limit) break;
  }
  if (atEnd && outWatch) outWatch->setEnabled(false);
  QPointer<EngineSession> self(this);
  while (true) {
    // Only the bytes that came since the last search are searched.
    const qsizetype feed = buffer.indexOf('\n', scanned);
    if (feed < 0 || feed > limit) {
      scanned = feed < 0 ? buffer.size() : feed;
      break;
    }
    // The line leaves the buffer whole or copied, whichever of it and the rest is the
    // smaller, so that a long line is never held twice.
    QByteArray line;
    if (feed >= buffer.size() - feed) {
      line = std::exchange(buffer, QByteArray());
      buffer = line.mid(feed + 1);
      line.truncate(feed);
    } else {
      line = buffer.left(feed);
      buffer.remove(0, feed + 1);
    }
    scanned = 0;
    line = SessionLineTrimmed(std::move(line));
    if (!line.isEmpty()) LineOfBytes(std::move(line));
    // A line may end, pause or destroy the session; the rest of this child's output is
    // then nobody's business.
    if (!self || !alive || child != from) return;
  }
  if (scanned > limit) {
    End(Engine::Internal::LineTooLong(), false);
    return;
  }
  if (atEnd) OutputClosed(from);
}

void EngineSession::TakeRemainder() {
  QByteArray line = SessionLineTrimmed(std::exchange(buffer, QByteArray()));
  scanned = 0;
  if (!line.isEmpty()) LineOfBytes(std::move(line));
}

void EngineSession::OutputClosed(QProcess* from) {
  if (from != child || !alive) return;
  CloseOutput();
  QPointer<EngineSession> self(this);
  // Nothing more can come: a last line without its line feed is whole.
  TakeRemainder();
  if (!self || from != child || !alive || from->state() == QProcess::NotRunning) return;
  // A child ends soon after its output closes; one that goes on running can answer nothing.
  QPointer<QProcess> closed(from);
  QTimer::singleShot(Engine::CurrentWaits().closedOutputMs, this, [this, closed] {
    if (!closed || closed != child || !alive || closed->state() == QProcess::NotRunning) return;
    End("the session's process closed its output and went on running", false);
  });
}

void EngineSession::Line(const QString& line) {
  LineOfBytes(line.toUtf8());
}

void EngineSession::LineOfBytes(QByteArray line) {
  static const QRegularExpression wrapper("^the [a-z ]+ session refused that: ");
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    // A character takes at most four bytes, so the first 160 are among the first 640.
    End(QString("the session answered with a line that is not JSON: %1")
            .arg(QString::fromUtf8(line.left(640)).left(160)),
        false);
    return;
  }
  // The answer holds what it needs of the line: its bytes go before anyone is answered.
  line = QByteArray();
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
    if (id == keepAliveOpenId) keepAliveOpenId = 0;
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

void EngineSession::Finished(QProcess* from, int exitCode, bool crashed) {
  if (from != child) {
    from->deleteLater();
    return;
  }
  QPointer<EngineSession> self(this);
  // What the child wrote last counts, a last line without its line feed included.
  ReadOutput(from, true);
  if (!self) return;
  if (from == child && alive) TakeRemainder();
  // A child let go meanwhile is deleted by the letting go.
  if (!self || from != child) return;
  child = nullptr;
  from->deleteLater();
  // After a crash exit the exit code is the number of the signal that ended the child:
  // one sent from outside stopped it, any other is a crash of its own.
  QString why;
  if (!crashed)
    why = QString("the session's process exited %1 without saying why").arg(exitCode);
  else if (Engine::Internal::SignalFromOutside(exitCode))
    why = QString("the engine was stopped from outside Kesk by a signal (%1)")
              .arg(Engine::Internal::SignalName(exitCode));
  else
    why = QString("the engine crashed (%1)").arg(Engine::Internal::SignalName(exitCode));
  End(why, false);
}

void EngineSession::LetChildGo(bool kill) {
  if (!child) return;
  const qint64 kernel = kill ? KernelPid() : 0;
  QProcess* process = std::exchange(child, nullptr);
  // Whatever it still writes goes nowhere: nothing piles up unread.
  CloseOutput();
  disconnect(process, nullptr, this, nullptr);
  // Not deleted with the session, whose destruction would then wait for it.
  process->setParent(nullptr);
  process->setProperty("keskOrphan", true);
  if (process->state() == QProcess::NotRunning) {
    process->deleteLater();
    return;
  }
  connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->closeWriteChannel();
  if (kill) {
    if (kernel > 1) ::kill(static_cast<pid_t>(kernel), SIGKILL);
    Engine::Internal::KillGroup(process->processId());
    process->kill();
    return;
  }
  // Paused for idleness, the child lets its kernel go and ends by itself; one that
  // does not is killed all the same.
  QTimer::singleShot(Engine::CurrentWaits().stopWaitMs, process, [process] {
    Engine::Internal::KillGroup(process->processId());
    process->kill();
  });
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
      waiting.append({id, clock.nsecsElapsed(), reviveAnswered});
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
    scanned = 0;
    keepAliveOpenId = 0;
    LetChildGo(false);
    return;
  }
  alive = false;
  this->reason = reason;
  // An ended session keeps nothing running: its child, its kernel, what they started.
  LetChildGo(true);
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

// A ready line that gave no start time, or one that cannot be a time, is no time at all:
// -1, which no start ever took.
double EngineSession::StartedMs() const {
  const QJsonValue started = ready.value("startedMs");
  const double ms = started.isDouble() ? started.toDouble() : -1;
  return std::isfinite(ms) && ms >= 0 ? ms : -1;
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
  const qint64 now = clock.nsecsElapsed();
  const qint64 period = qint64(keepAliveMs) * 1000000;
  // An engine that answers no keep-alive for a whole period answers nothing else either.
  if (keepAliveOpenId > 0 && now - keepAliveOpenNs >= period) {
    End(QString("the session's process answered no keep-alive request for %1 seconds")
            .arg(QString::number(keepAliveMs / 1000.0)),
        false);
    return;
  }
  if (now - lastWriteNs < period) return;
  ++keepAlivesSent;
  const qint64 id = nextId;
  Ask(keepAliveRequest, {});
  if (keepAliveOpenId == 0 && alive) {
    keepAliveOpenId = id;
    keepAliveOpenNs = now;
  }
}

void EngineSession::ReviveAfterIdle(std::function<QJsonObject()> revive,
                                    std::function<void(const EngineSession::Answer&)> answered) {
  this->revive = std::move(revive);
  reviveAnswered = std::move(answered);
}

bool EngineSession::IdleStop(const QString& reason) {
  return reason.contains(" seconds without a request, so it was stopped");
}

void EngineSession::Stop() {
  if (!alive) return;
  if (idleStopped) {
    revive = nullptr;
    reviveAnswered = nullptr;
    idleStopped = false;
    End("this session was closed while its kernel was let go for idleness", false);
    return;
  }
  if (!child) return;
  if (child->property(Engine::Internal::kAwaitingStart).toBool()) {
    End("this session was closed before its process started", false);
    return;
  }
  Write(QJsonObject{{"op", "session.stop"}}, nextId++);
  child->closeWriteChannel();
}

void EngineSession::Abandon(const QString& reason) {
  End(reason, false);
}
