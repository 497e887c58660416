#include "engine/Engine.h"
#include "common/Figures.h"
#include "engine/LinesBelow.h"

#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "engine/KeyStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// EngineReply

QString EngineReply::sentence() const {
  if (!ran) return reason;
  const QString saidErr = err.trimmed();
  if (!saidErr.isEmpty()) return saidErr;
  const QString saidOut = out.trimmed();
  if (!saidOut.isEmpty()) return saidOut;
  // A run that ended by itself has a reason only when its output was not what was
  // asked for: that says more than its exit code.
  if (!reason.isEmpty()) return reason;
  return QString("the engine exited %1 and said nothing").arg(exitCode);
}

QString EngineReply::NotShaped(const QString& who, const QString& shape) {
  return QString("%1 answered with something that is not %2").arg(who, shape);
}

namespace Engine {
namespace {

// Process-wide state of the link, GUI thread only. Kept on the heap and never
// freed, so that children destroyed late at exit still find it.
struct State {
  QString projectRoot;
  std::function<bool(const QString&)> privateWhen;
  QString located;
  QString programFolder;  // empty: the window's own program folder
  QList<QProcess*> living;
  QList<QPointer<EngineSession>> sessions;
  // How to answer a run as stopped when StopAll has cut its child off from its
  // own handlers.
  QHash<QProcess*, std::function<void(QProcess*)>> answerStopped;
  Waits waits;
  Limits limits;
  // Keys handed over for this run of the window only, by the name of the variable the
  // engine reads them from; they reach engine children and no other child.
  QMap<QString, QByteArray> sessionKeys;
};

State& S() {
  static State* state = new State;
  return *state;
}

// The state that the handlers of one asynchronous run share.
struct Ask {
  bool answered = false;
  QPointer<QTimer> clock;
};

// What a run keeps of its child's output, counted as it arrives, so that no answer
// has to read it all again to know its size.
struct Kept {
  QByteArray out;
  QByteArray err;
  qint64 Total() const { return out.size() + err.size(); }
};

const char* const kStopped = "keskStopped";
const char* const kRanOut = "keskRanOut";
const char* const kBusySince = "keskBusySince";
const char* const kSession = "keskSession";
// Set when Interrupt sent SIGINT: a child that the signal ends was stopped by the
// window, not crashed.
const char* const kInterrupted = "keskInterrupted";
// Set when the child's owner is gone: nobody else deletes it.
const char* const kOrphan = "keskOrphan";

bool Flag(const QObject* object, const char* name) {
  return object->property(name).toBool();
}

// A child waiting for the keyring or for its turn to start is a run under way, though
// nothing is started yet.
bool Busy(const QProcess* child) {
  return child->state() != QProcess::NotRunning || Flag(child, Internal::kAwaitingStart);
}

// Takes a child off its wait to start: it will not be started. True when it was
// waiting.
bool CancelStart(QProcess* child) {
  if (!Flag(child, Internal::kAwaitingStart)) return false;
  child->setProperty(Internal::kAwaitingStart, QVariant());
  return true;
}

QString NoVerbRan() {
  return Internal::NotFound("Nothing was run, so there is no answer here");
}

QString StoppedWhy(const QString& verb) {
  return QString("%1 was stopped by this window before it finished").arg(verb);
}

QString RanOutWhy(const QString& verb, int timeoutMs) {
  return QString("the engine did not finish %1 inside %2 seconds and was stopped")
      .arg(verb, QString::number(timeoutMs / 1000));
}

QString GaveUpWhy(const QString& verb, int timeoutMs) {
  return QString("this window gave up on %1 after %2 seconds and stopped it")
      .arg(verb, QString::number(timeoutMs / 1000));
}

QString TooMuchWhy(const QString& verb) {
  return QString("the engine wrote more than %1 of output while running %2, so it was stopped")
      .arg(Internal::Size(S().limits.keptBytes), verb);
}

QString LineTooLongWhy(const QString& verb) {
  return QString("%1 while running %2, so it was stopped").arg(Internal::LineTooLong(), verb);
}

// Ends a child for good: everything in its process group, and itself.
void KillRun(QProcess* child) {
  Internal::KillGroup(child->processId());
  child->kill();
}

QString DidNotStart(const QString& enginePath, const QString& error) {
  return QString("the engine at %1 did not start: %2").arg(enginePath, error);
}

bool IsFolder(const QString& path) {
  return QFileInfo(path).isDir();
}

EngineReply ParseJson(EngineReply reply, const QString& who) {
  if (!reply.ran || reply.exitCode != 0) return reply;
  // A run that ended well and wrote nothing gave no answer at all; the parser's own
  // words for an empty text would call it a malformed one.
  if (reply.out.trimmed().isEmpty()) {
    reply.json = QJsonDocument();
    reply.exitCode = -2;
    reply.reason = QString("%1 ended without an answer: it exited 0 and wrote nothing").arg(who);
    return reply;
  }
  QJsonParseError error;
  reply.json = QJsonDocument::fromJson(reply.out.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) {
    reply.json = QJsonDocument();
    reply.exitCode = -2;
    reply.reason = EngineReply::NotShaped(who, QString("JSON: %1").arg(error.errorString()));
  }
  return reply;
}

QProcess* NewChild(QObject* owner) {
  auto* child = new QProcess;
  QObject::connect(owner, &QObject::destroyed, child, [child] {
    if (CancelStart(child) || !Busy(child)) {
      child->deleteLater();
      return;
    }
    Internal::KillGroup(child->processId());
    child->kill();
    // Deleted once it has ended, so that its destruction does not wait on it.
    child->setProperty(kOrphan, true);
    QObject::connect(child, &QProcess::finished, child, &QObject::deleteLater);
  });
  Internal::AddLiving(child);
  return child;
}

Done AnswerOnce(QProcess* child, const std::shared_ptr<Ask>& ask, Done done) {
  QPointer<QProcess> weak(child);
  return [weak, ask, done](const EngineReply& reply) {
    if (ask->answered) return;
    ask->answered = true;
    if (ask->clock) ask->clock->deleteLater();
    if (weak && !Busy(weak)) weak->deleteLater();
    if (done) {
      const Done call = done;  // the handler holding this wrapper may go with the caller's work
      call(reply);
    }
  };
}

void AnswerFailedStart(QObject* owner, QProcess* child, const Done& answer, const QString& enginePath) {
  QObject::connect(child, &QProcess::errorOccurred, owner,
                   [owner, child, answer, enginePath](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     EngineReply reply;
                     reply.reason = DidNotStart(enginePath, child->errorString());
                     child->deleteLater();
                     // Posted, since a failed start can be told inside the runner itself.
                     QTimer::singleShot(0, owner, [answer, reply] { answer(reply); });
                   });
}

void StartClock(QObject* owner, QProcess* child, const std::shared_ptr<Ask>& ask, int timeoutMs,
                const Done& answer, const QString& why) {
  if (timeoutMs <= 0) return;
  auto* clock = new QTimer(owner);
  clock->setSingleShot(true);
  clock->setInterval(timeoutMs);
  ask->clock = clock;
  QPointer<QProcess> weak(child);
  QObject::connect(clock, &QTimer::timeout, clock, [clock, weak, ask, answer, why] {
    if (ask->answered) return;
    if (weak) {
      weak->setProperty(kRanOut, true);
      if (Busy(weak)) KillRun(weak);
    }
    QTimer::singleShot(S().waits.ranOutFallbackMs, clock, [ask, answer, why] {
      if (ask->answered) return;
      EngineReply reply;
      reply.ranOut = true;
      reply.reason = why;
      answer(reply);
    });
  });
  clock->start();
}

// Lets StopAll answer the run of child as stopped once it has cut the child off.
void AnswerWhenStopped(QProcess* child, QObject* owner, const Done& answer, const QString& verb) {
  QPointer<QObject> guard(owner);
  S().answerStopped.insert(child, [guard, answer, verb](QProcess* killed) {
    if (!guard) return;
    EngineReply reply;
    reply.stopped = true;
    reply.ranOut = killed && Flag(killed, kRanOut);
    reply.reason = StoppedWhy(verb);
    answer(reply);
  });
}

// Keeps what the child writes on one channel as it arrives. Past the limit of kept
// output the child is stopped and the run answered with a sentence that says so;
// whatever comes after the answer is read and dropped.
void KeepOutput(QObject* owner, QProcess* child, QProcess::ProcessChannel channel,
                const std::shared_ptr<Kept>& kept, const std::shared_ptr<Ask>& ask, const Done& answer,
                const QString& verb) {
  const bool out = channel == QProcess::StandardOutput;
  const auto signal = out ? &QProcess::readyReadStandardOutput : &QProcess::readyReadStandardError;
  QObject::connect(child, signal, owner, [child, out, kept, ask, answer, verb] {
    const QByteArray bytes = out ? child->readAllStandardOutput() : child->readAllStandardError();
    if (ask->answered) return;
    Internal::AppendInPlace(out ? kept->out : kept->err, bytes);
    if (kept->Total() <= S().limits.keptBytes) return;
    KillRun(child);
    // Nothing kept is an answer any more: let it go now rather than when the child ends.
    kept->out = QByteArray();
    kept->err = QByteArray();
    EngineReply reply;
    reply.reason = TooMuchWhy(verb);
    answer(reply);
  });
}

// The reply of a child that did not end by itself, as its properties tell why.
// The run as it was asked: its leading words ("cad stress"), up to its first option or
// operand, at most two.
QString RunNamed(const QList<QString>& args) {
  static const QRegularExpression word(QStringLiteral("^[a-z][a-z0-9-]*$"));
  QStringList words;
  for (const QString& arg : args) {
    if (words.size() == 2 || !word.match(arg).hasMatch()) break;
    words.append(arg);
  }
  if (words.isEmpty() && !args.isEmpty()) words.append(args.first());
  return words.join(QLatin1Char(' '));
}

// What the engine was doing, as a designer says it: the run's own words ("cad stress")
// are the engine's, and stay for runs no designer starts by name.
QString RunInWords(const QString& run) {
  static const QHash<QString, QString> words{
      {QStringLiteral("cad stress"), QStringLiteral("solving a stress study")},
      {QStringLiteral("cad thermal"), QStringLiteral("solving a thermal study")},
      {QStringLiteral("cad modal"), QStringLiteral("solving a vibration study")},
      {QStringLiteral("cad build"), QStringLiteral("building the part")},
      {QStringLiteral("cad mesh"), QStringLiteral("meshing the part")},
      {QStringLiteral("cad mill"), QStringLiteral("making the tool path")},
      {QStringLiteral("cad draw"), QStringLiteral("making the drawing")},
      {QStringLiteral("cad import"), QStringLiteral("importing the file")},
      {QStringLiteral("cad scan"), QStringLiteral("reading the scan")},
  };
  const QString said = words.value(run);
  return said.isEmpty() ? QStringLiteral("running %1").arg(run) : said;
}

// A child that ended by a signal: stopped or timed out by this window, killed from
// outside it (a person, the system short of memory), or crashed. tail follows the
// sentence of the last two.
void FillCrashed(EngineReply& reply, const QProcess* child, const QString& stoppedWhy,
                 const QString& ranOutWhy, const QString& run, const QString& tail) {
  reply.stopped = Flag(child, kStopped) || Flag(child, kInterrupted);
  reply.ranOut = Flag(child, kRanOut);
  // After a crash exit the exit code is the number of the signal that ended the child.
  const int signal = child->exitCode();
  reply.signal = Internal::SignalName(signal);
  if (reply.stopped) {
    reply.reason = stoppedWhy;
  } else if (reply.ranOut) {
    reply.reason = ranOutWhy;
  } else if (Internal::SignalFromOutside(signal)) {
    reply.killed = true;
    reply.reason = QString("the engine was stopped from outside Kesk by a signal (%1) while %2%3")
                       .arg(reply.signal, RunInWords(run), tail);
  } else {
    reply.crashed = true;
    reply.reason = QString("the engine crashed while %1%2").arg(RunInWords(run), tail);
  }
}

// A run that cannot start is answered without a child: no engine inside the call,
// a working folder gone through the event loop. True when it was answered.
bool Refused(QObject* owner, const QString& engine, const QList<QString>& args, const QString& dir,
             const Done& done) {
  if (engine.isEmpty()) {
    EngineReply reply;
    reply.reason = NoVerbRan();
    if (done) done(reply);
    return true;
  }
  if (!dir.isEmpty() && !IsFolder(dir)) {
    EngineReply reply;
    reply.reason = Internal::FolderGone(Internal::Named(args), dir);
    QTimer::singleShot(0, owner, [done, reply] {
      if (done) done(reply);
    });
    return true;
  }
  return false;
}

// Hooks up the answers that every run shares (failed start, time-out, stop by
// StopAll), then starts the child in the verb environment, with extra on top, once
// the keyring is read.
void StartAnswered(QObject* owner, QProcess* child, const std::shared_ptr<Ask>& ask, const Done& answer,
                   const QString& engine, const QString& verb, int timeoutMs, const QString& ranOutWhy,
                   const QList<QString>& args, const QMap<QString, QString>& extra = {}) {
  AnswerWhenStopped(child, owner, answer, verb);
  // Known before the start, so that a run waiting to start shows its stage.
  child->setArguments(args);
  // The time-out counts from the engine's start, not from the wait before it.
  auto launch = [owner, child, ask, answer, engine, timeoutMs, ranOutWhy, args] {
    AnswerFailedStart(owner, child, answer, engine);
    StartClock(owner, child, ask, timeoutMs, answer, ranOutWhy);
    Internal::Launch(child, engine, args);
  };
  Internal::WhenKeysRead(child, [child, extra, launch] {
    QProcessEnvironment environment = VerbEnvironment();
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it) environment.insert(it.key(), it.value());
    child->setProcessEnvironment(environment);
    Internal::LaunchInTurn(child, launch);
  });
}

void Spawn(QObject* owner, const QList<QString>& args, bool json, Done done, int timeoutMs,
           const QString& folder, const QMap<QString, QString>& extra) {
  const QString engine = Locate();
  const QString verb = args.isEmpty() ? QString() : args.first();
  const QString dir = folder.isEmpty() ? S().projectRoot : folder;
  if (Refused(owner, engine, args, dir, done)) return;

  QProcess* child = NewChild(owner);
  if (!dir.isEmpty()) child->setWorkingDirectory(dir);
  QList<QString> childArgs = args;
  // A caller that passes "--json" itself is not given it twice.
  if (json && (childArgs.isEmpty() || childArgs.last() != QLatin1String("--json"))) childArgs.append("--json");

  auto ask = std::make_shared<Ask>();
  auto kept = std::make_shared<Kept>();
  const Done answer = AnswerOnce(child, ask, std::move(done));
  KeepOutput(owner, child, QProcess::StandardOutput, kept, ask, answer, verb);
  KeepOutput(owner, child, QProcess::StandardError, kept, ask, answer, verb);
  QObject::connect(child, &QProcess::finished, owner,
                   [child, ask, kept, answer, verb, run = RunNamed(args), json, timeoutMs](int exitCode,
                                                                                       QProcess::ExitStatus status) {
                     if (ask->answered) {
                       child->deleteLater();
                       return;
                     }
                     Internal::AppendInPlace(kept->out, child->readAllStandardOutput());
                     Internal::AppendInPlace(kept->err, child->readAllStandardError());
                     EngineReply reply;
                     if (kept->Total() > S().limits.keptBytes) {
                       reply.reason = TooMuchWhy(verb);
                     } else if (status == QProcess::CrashExit) {
                       const QString bytes = Count(kept->out.size(), QStringLiteral("byte"), QString());
                       FillCrashed(reply, child, StoppedWhy(verb), RanOutWhy(verb, timeoutMs), run,
                                   QString(", after %1 of output; nothing it had written so far is "
                                           "an answer")
                                       .arg(bytes));
                     } else {
                       reply.ran = true;
                       reply.exitCode = exitCode;
                       reply.out = QString::fromUtf8(kept->out);
                       reply.err = QString::fromUtf8(kept->err);
                       if (json) reply = ParseJson(reply, verb);
                     }
                     QPointer<QProcess> weak(child);
                     answer(reply);
                     if (weak) weak->deleteLater();
                   });
  StartAnswered(owner, child, ask, answer, engine, verb, timeoutMs, RanOutWhy(verb, timeoutMs), childArgs, extra);
}

Running Stream(QObject* owner, const QList<QString>& args, OnLine onLine, Done done, int timeoutMs,
               bool linesOnOut, const QString& folder) {
  const QString engine = Locate();
  const QString verb = args.isEmpty() ? QString() : args.first();
  const QString root = folder.isEmpty() ? S().projectRoot : folder;
  if (Refused(owner, engine, args, root, done)) return {};

  QProcess* child = NewChild(owner);
  if (!root.isEmpty()) child->setWorkingDirectory(root);

  // Bytes, so that a character split between two reads is decoded whole; `scanned`
  // of them are known to hold no line feed, so that a long line is searched once.
  auto pending = std::make_shared<QByteArray>();
  auto scanned = std::make_shared<qsizetype>(0);
  auto kept = std::make_shared<Kept>();
  auto collected = std::make_shared<QString>();
  auto ask = std::make_shared<Ask>();
  QPointer<QObject> guard(owner);
  const Done final = [guard, done](const EngineReply& reply) {
    if (guard && done) done(reply);
  };
  const Done answer = AnswerOnce(child, ask, final);

  auto readLines = [child, pending, scanned, collected, onLine, guard, ask, answer, verb, linesOnOut] {
    const auto read = [child, linesOnOut] {
      return linesOnOut ? child->readAllStandardOutput() : child->readAllStandardError();
    };
    if (!guard || ask->answered) {
      read();  // dropped
      return;
    }
    Internal::AppendInPlace(*pending, read());
    const qint64 limit = S().limits.lineBytes;
    while (guard && !ask->answered) {
      const qsizetype end = pending->indexOf('\n', *scanned);
      if (end < 0 || end > limit) {
        *scanned = end < 0 ? pending->size() : end;
        break;
      }
      const QString line = QString::fromUtf8(pending->constData(), end);
      pending->remove(0, end + 1);
      *scanned = 0;
      if (line.trimmed().isEmpty()) continue;
      collected->append(line + '\n');
      // Only the latest lines are kept for the answer of a run that fails: an engine
      // may stream for hours.
      if (qint64(collected->size()) * 2 > S().limits.keptBytes)
        collected->remove(0, collected->indexOf('\n', collected->size() / 2) + 1);
      if (onLine) onLine(line);
    }
    // A long line's room goes with it, rather than staying for the rest of the stream.
    if (pending->isEmpty() && pending->capacity() > qsizetype(1) << 20) *pending = QByteArray();
    if (!guard || ask->answered || *scanned <= limit) return;
    pending->clear();
    *scanned = 0;
    KillRun(child);
    EngineReply reply;
    reply.reason = LineTooLongWhy(verb);
    answer(reply);
  };
  if (linesOnOut)
    QObject::connect(child, &QProcess::readyReadStandardOutput, owner, readLines);
  else
    QObject::connect(child, &QProcess::readyReadStandardError, owner, readLines);
  // The other channel is kept whole for the answer, within the limit of kept output.
  KeepOutput(owner, child, linesOnOut ? QProcess::StandardError : QProcess::StandardOutput, kept, ask, answer,
             verb);

  QObject::connect(child, &QProcess::finished, owner,
                   [child, pending, kept, collected, onLine, guard, ask, answer, verb, run = RunNamed(args),
                    timeoutMs, linesOnOut, readLines](int exitCode, QProcess::ExitStatus status) {
                     if (!ask->answered && guard) readLines();
                     if (ask->answered || !guard) {
                       child->deleteLater();
                       return;
                     }
                     // An unfinished last line is a line only when the engine ended by
                     // itself; a killed engine was cut off in the middle of it.
                     const QString last = QString::fromUtf8(*pending);
                     pending->clear();
                     if (status == QProcess::NormalExit && !last.trimmed().isEmpty()) {
                       if (onLine) onLine(last);
                       collected->append(last);
                     }
                     if (ask->answered || !guard) {
                       child->deleteLater();
                       return;
                     }
                     Internal::AppendInPlace(kept->out, child->readAllStandardOutput());
                     Internal::AppendInPlace(kept->err, child->readAllStandardError());
                     EngineReply reply;
                     reply.out = QString::fromUtf8(kept->out);
                     reply.err = QString::fromUtf8(kept->err);
                     if (kept->Total() > S().limits.keptBytes) {
                       reply = EngineReply();
                       reply.reason = TooMuchWhy(verb);
                     } else if (status == QProcess::NormalExit) {
                       QString& lineText = linesOnOut ? reply.out : reply.err;
                       if (exitCode != 0 && lineText.trimmed().isEmpty()) lineText = *collected;
                       reply.ran = true;
                       reply.exitCode = exitCode;
                     } else {
                       FillCrashed(reply, child, StoppedWhy(verb), GaveUpWhy(verb, timeoutMs), run, QString());
                     }
                     QPointer<QProcess> weak(child);
                     answer(reply);
                     if (weak) weak->deleteLater();
                   });
  StartAnswered(owner, child, ask, answer, engine, verb, timeoutMs, GaveUpWhy(verb, timeoutMs), args);
  return Running{child};
}

QString StageOf(const QString& first, const QString& second) {
  if (first == "cad") {
    if (second == "stress" || second == "thermal" || second == "sensitivity") return "Solving";
    if (second == "mesh") return "Meshing";
    if (second == "import") return "Importing";
    if (second == "export") return "Exporting";
    if (second == "assemble") return "Opening";
    return "Rebuilding";
  }
  if (first == "physics") return "Solving";
  if (first == "report") return "Writing Report";
  if (first == "render") return "Rendering";
  if (first == "media") return second.startsWith('-') ? QString() : QString("Rendering");
  return {};
}

// Reads the stamp of when object was first seen busy, setting it to now when absent.
qint64 BusySince(QObject* object, qint64 now) {
  const QVariant since = object->property(kBusySince);
  if (since.isValid()) return since.toLongLong();
  object->setProperty(kBusySince, now);
  return now;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with the sessions

namespace Internal {

QString SignalName(int signal) {
  switch (signal) {
    case SIGKILL:
      return QStringLiteral("SIGKILL");
    case SIGTERM:
      return QStringLiteral("SIGTERM");
    case SIGINT:
      return QStringLiteral("SIGINT");
    case SIGHUP:
      return QStringLiteral("SIGHUP");
    case SIGSEGV:
      return QStringLiteral("SIGSEGV");
    case SIGABRT:
      return QStringLiteral("SIGABRT");
    case SIGBUS:
      return QStringLiteral("SIGBUS");
    case SIGFPE:
      return QStringLiteral("SIGFPE");
    case SIGILL:
      return QStringLiteral("SIGILL");
    default:
      return QStringLiteral("signal %1").arg(signal);
  }
}

bool SignalFromOutside(int signal) {
  return signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP;
}

QString NotFound(const QString& notDone) {
  return QString("the Kesk command line is not beside this window. %1")
      .arg(notDone);
}

QString Named(const QList<QString>& args) {
  if (args.isEmpty()) return {};
  if (args.size() >= 2) {
    const QString& second = args[1];
    if (!second.isEmpty() && !second.startsWith('-') && !second.contains('/') && !second.contains('.'))
      return args[0] + ' ' + second;
  }
  return args[0];
}

QString FolderGone(const QString& name, const QString& folder) {
  return QString("%1 was not run: the folder it runs in, %2, is not there any more").arg(name, folder);
}

void AppendInPlace(QByteArray& into, QByteArrayView bytes) {
  // Reserving grows the block itself; the append then finds room.
  if (into.capacity() - into.size() < bytes.size())
    into.reserve(std::max(2 * into.capacity(), into.size() + bytes.size()));
  into.append(bytes);
}

QString Size(qint64 bytes) {
  if (bytes > 0 && bytes % (1 << 20) == 0) return QString("%1 MiB").arg(bytes >> 20);
  if (bytes > 0 && bytes % (1 << 10) == 0) return QString("%1 KiB").arg(bytes >> 10);
  return QString("%1 bytes").arg(bytes);
}

QString LineTooLong() {
  return QString("the engine wrote a line longer than %1").arg(Size(S().limits.lineBytes));
}

void Launch(QProcess* child, const QString& enginePath, const QList<QString>& args,
            std::function<void()> inChild) {
  // An engine ends with the window that started it, however the window ends: the
  // system sends it SIGTERM then. It does so when the thread that started the child
  // ends, so only a child started on the main thread, which lasts as long as the
  // program, is given the signal.
  const QCoreApplication* application = QCoreApplication::instance();
  const bool endsWithWindow = application && QThread::currentThread() == application->thread();
  const pid_t window = ::getpid();
  child->setChildProcessModifier([inChild, endsWithWindow, window] {
    ::setpgid(0, 0);
    if (endsWithWindow) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      // A window gone before the line above would never send it.
      if (::getppid() != window) ::_exit(1);
    }
    if (inChild) inChild();
  });
  if (IsScript(enginePath))
    child->start("node", QList<QString>{enginePath} + args, QIODevice::ReadWrite);
  else
    child->start(enginePath, args, QIODevice::ReadWrite);
}

void WhenKeysRead(QProcess* child, std::function<void()> start) {
  if (!KeyStore::MustRead()) {
    start();
    return;
  }
  child->setProperty(kAwaitingStart, true);
  QPointer<QProcess> weak(child);
  KeyStore::ReadThen(child, [weak, start] {
    if (weak && CancelStart(weak)) start();
  });
}

namespace {

// How long starting children may hold up one turn of the event loop: each start forks
// the window, and hundreds asked at once would otherwise freeze it for seconds.
constexpr qint64 kStartsPerTurnNs = 8 * 1000 * 1000;

struct Launches {
  QElapsedTimer turn;  // since the first start of this turn
  bool turnOpen = false;
  bool drainPosted = false;
  QList<QPair<QPointer<QProcess>, std::function<void()>>> queue;
};

Launches& L() {
  static Launches* launches = new Launches;
  return *launches;
}

void OpenTurn() {
  Launches& l = L();
  if (l.turnOpen) return;
  l.turnOpen = true;
  l.turn.start();
  QTimer::singleShot(0, [] { L().turnOpen = false; });
}

void Drain() {
  Launches& l = L();
  l.drainPosted = false;
  l.turnOpen = false;
  OpenTurn();
  while (!l.queue.isEmpty() && l.turn.nsecsElapsed() < kStartsPerTurnNs) {
    const auto [child, launch] = l.queue.takeFirst();
    if (child && CancelStart(child)) launch();
  }
  if (!l.queue.isEmpty() && !l.drainPosted) {
    l.drainPosted = true;
    // A timer rather than a posted call, so that input and paints come in between.
    QTimer::singleShot(1, [] { Drain(); });
  }
}

}  // namespace

void LaunchInTurn(QProcess* child, std::function<void()> launch) {
  Launches& l = L();
  OpenTurn();
  if (l.queue.isEmpty() && l.turn.nsecsElapsed() < kStartsPerTurnNs) {
    launch();
    return;
  }
  child->setProperty(kAwaitingStart, true);
  l.queue.append({QPointer<QProcess>(child), std::move(launch)});
  if (!l.drainPosted) {
    l.drainPosted = true;
    QTimer::singleShot(1, [] { Drain(); });
  }
}

void AddLiving(QProcess* child) {
  S().living.append(child);
  QObject::connect(child, &QObject::destroyed, [child] {
    S().living.removeAll(child);
    S().answerStopped.remove(child);
  });
}

void AddSession(EngineSession* session) {
  S().sessions.append(session);
}

void KillGroup(qint64 pid) {
  // 0 and 1 would reach this window's own group or every process there is.
  if (pid > 1) ::kill(-static_cast<pid_t>(pid), SIGKILL);
}

void SetProgramFolder(const QString& folder) {
  S().programFolder = folder;
  S().located.clear();
}

QProcessEnvironment VerbEnvironmentFrom(const QProcessEnvironment& window,
                                        const std::function<void(QProcessEnvironment&)>& addKeys) {
  QProcessEnvironment environment = CleanedEnvironment(window);
  if (addKeys) addKeys(environment);
  // A stored key never brings back what cleaning keeps from the engine.
  environment = CleanedEnvironment(environment);
  const auto& predicate = S().privateWhen;
  if (!predicate || predicate(S().projectRoot))
    environment.insert("KESK_PRIVACY", "local");
  else if (environment.value("KESK_PRIVACY") != "local")
    environment.insert("KESK_PRIVACY", "any");
  else
    environment.insert("KESK_PRIVACY", "local");
  return environment;
}

}  // namespace Internal

// ---------------------------------------------------------------------------
// Location and environment

QString Locate() {
  State& s = S();
  if (qgetenv("KESK_TIMING") != "baseline" && !s.located.isEmpty() && QFileInfo(s.located).isFile())
    return s.located;
  const QString programFolder =
      s.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : s.programFolder;
  const QDir here(programFolder);
  for (const char* name : {"kesk", "kesk.exe", "Engine/kesk"}) {
    const QFileInfo candidate(here.filePath(QString::fromLatin1(name)));
    if (candidate.isFile() && candidate.isExecutable()) {
      s.located = candidate.absoluteFilePath();
      return s.located;
    }
  }
  QDir up(programFolder);
  for (int i = 0; i < 4; ++i) {
    const QFileInfo script(up.filePath("packages/cli/dist/index.js"));
    if (script.isFile()) {
      s.located = script.absoluteFilePath();
      return s.located;
    }
    if (up.isRoot() || !up.cdUp()) break;
  }
  return {};
}

bool IsScript(const QString& path) {
  return path.endsWith(".js") || path.endsWith(".mjs");
}

QProcessEnvironment CleanedEnvironment(const QProcessEnvironment& from) {
  QProcessEnvironment cleaned = from;
  for (const QString& name : from.keys()) {
    if (name.startsWith("NODE_") && name != "NODE_EXTRA_CA_CERTS") cleaned.remove(name);
  }
  if (cleaned.contains("KESK_HOME") && cleaned.value("KESK_HOME").isEmpty()) cleaned.remove("KESK_HOME");
  return cleaned;
}

QProcessEnvironment VerbEnvironment() {
  return Internal::VerbEnvironmentFrom(
      QProcessEnvironment::systemEnvironment(),
      [](QProcessEnvironment& environment) {
        KeyStore::AddTo(environment);
        const QMap<QString, QByteArray>& kept = S().sessionKeys;
        for (auto key = kept.cbegin(); key != kept.cend(); ++key)
          environment.insert(key.key(), QString::fromUtf8(key.value()));
      });
}

void KeepSessionKey(const QString& name, const QByteArray& value) {
  S().sessionKeys.insert(name, value);
}

void SetProjectRoot(const QString& folder) {
  S().projectRoot = folder;
}

QString ProjectRoot() {
  return S().projectRoot;
}

void ProjectRootMoved(const QString& from, const QString& to) {
  S().projectRoot = to;
  if (from.isEmpty()) return;
  for (QProcess* child : std::as_const(S().living)) {
    if (!child || !Flag(child, Internal::kAwaitingStart)) continue;
    const QString dir = child->workingDirectory();
    if (dir == from || dir.startsWith(from + QLatin1Char('/'))) child->setWorkingDirectory(to + dir.mid(from.size()));
  }
}

void SetPrivateWhen(std::function<bool(const QString&)> predicate) {
  S().privateWhen = std::move(predicate);
}

void SetWaits(const Waits& waits) {
  S().waits = waits;
}

Waits CurrentWaits() {
  return S().waits;
}

void SetLimits(const Limits& limits) {
  S().limits = limits;
}

Limits CurrentLimits() {
  return S().limits;
}

bool Operand(const QString& name, QString& operand, QString& why) {
  if (!name.startsWith('-')) {
    operand = name;
    return true;
  }
  // A file name carries a folder or a suffix; a bare word after "-" is an option.
  if (name.contains('/') || name.contains('.')) {
    operand = "./" + name;
    return true;
  }
  return ValueOperand(name, why);
}

bool ValueOperand(const QString& value, QString& why) {
  if (!value.startsWith('-')) return true;
  why = QString(
            "%1 was not handed to the engine: it begins with \"-\", so the engine would read it as an option")
            .arg(value);
  return false;
}

// ---------------------------------------------------------------------------
// One-shot runs

void RunJsonAsync(QObject* owner, const QList<QString>& args, Done done, int timeoutMs) {
  Spawn(owner, args, true, std::move(done), timeoutMs, QString(), {});
}

void RunJsonAsyncIn(QObject* owner, const QString& folder, const QList<QString>& args, Done done,
                    int timeoutMs) {
  Spawn(owner, args, true, std::move(done), timeoutMs, folder, {});
}

void RunReadableAsync(QObject* owner, const QList<QString>& args, Done done, int timeoutMs) {
  Spawn(owner, args, false, std::move(done), timeoutMs, QString(), {});
}

void RunHandedAsync(QObject* owner, const QString& folder, const QMap<QString, QString>& extra,
                    const QList<QString>& args, Done done, int timeoutMs) {
  Spawn(owner, args, false, std::move(done), timeoutMs, folder, extra);
}

EngineReply Run(const QList<QString>& args, int timeoutMs) {
  EngineReply reply;
  const QString engine = Locate();
  if (engine.isEmpty()) {
    reply.reason = NoVerbRan();
    return reply;
  }
  const QString root = S().projectRoot;
  if (!root.isEmpty() && !IsFolder(root)) {
    reply.reason = Internal::FolderGone(Internal::Named(args), root);
    return reply;
  }
  QProcess child;
  child.setProcessEnvironment(VerbEnvironment());
  if (!root.isEmpty()) child.setWorkingDirectory(root);
  Internal::Launch(&child, engine, args);
  if (!child.waitForStarted(5000)) {
    reply.reason = DidNotStart(engine, child.errorString());
    return reply;
  }
  if (child.waitForFinished(timeoutMs > 0 ? timeoutMs : -1)) {
    reply.ran = true;
    reply.exitCode = child.exitCode();
    reply.out = QString::fromUtf8(child.readAllStandardOutput());
    reply.err = QString::fromUtf8(child.readAllStandardError());
    return reply;
  }
  KillRun(&child);
  child.waitForFinished(S().waits.stopWaitMs);
  reply.reason = RanOutWhy(args.isEmpty() ? QString() : args.first(), timeoutMs);
  return reply;
}

EngineReply RunJson(const QList<QString>& args, int timeoutMs) {
  return ParseJson(Run(args + QList<QString>{"--json"}, timeoutMs),
                   args.isEmpty() ? QString() : args.first());
}

// ---------------------------------------------------------------------------
// Streamed runs and running children

Running RunStreaming(QObject* owner, const QList<QString>& args, OnLine onLine, Done done, int timeoutMs) {
  return Stream(owner, args, std::move(onLine), std::move(done), timeoutMs, false, QString());
}

Running RunStreamingIn(QObject* owner, const QString& folder, const QList<QString>& args, OnLine onLine, Done done,
                       int timeoutMs) {
  return Stream(owner, args, std::move(onLine), std::move(done), timeoutMs, false, folder);
}

Running RunStreamingOut(QObject* owner, const QList<QString>& args, OnLine onLine, Done done, int timeoutMs) {
  return Stream(owner, args, std::move(onLine), std::move(done), timeoutMs, true, QString());
}

bool Running::Alive() const {
  return child && Busy(child);
}

// A run still waiting to start is answered as stopped at once: it has no child to end.
bool StopBeforeStart(QProcess* child) {
  if (!CancelStart(child)) return false;
  child->setProperty(kStopped, true);
  if (const auto answer = S().answerStopped.value(child)) answer(child);
  return true;
}

void Running::Stop() {
  if (!Alive()) return;
  if (StopBeforeStart(child)) return;
  child->setProperty(kStopped, true);
  KillRun(child);
}

void Running::Interrupt() {
  if (!Alive()) return;
  if (StopBeforeStart(child)) return;
  const qint64 pid = child->processId();
  if (pid <= 1) return;
  child->setProperty(kInterrupted, true);
  ::kill(static_cast<pid_t>(pid), SIGINT);
  QPointer<QProcess> weak = child;
  QTimer::singleShot(S().waits.interruptKillMs, child, [weak] {
    if (!weak || !Busy(weak)) return;
    weak->setProperty(kStopped, true);
    KillRun(weak);
  });
}

void StopAll() {
  const QList<QProcess*> taken = std::exchange(S().living, {});
  QList<QPair<QPointer<QProcess>, std::function<void(QProcess*)>>> toAnswer;
  for (QProcess* child : taken) {
    if (!child) continue;
    QObject::disconnect(child, &QProcess::finished, nullptr, nullptr);
    QObject::disconnect(child, &QProcess::errorOccurred, nullptr, nullptr);
    QObject::disconnect(child, &QProcess::readyReadStandardOutput, nullptr, nullptr);
    QObject::disconnect(child, &QProcess::readyReadStandardError, nullptr, nullptr);
    const bool unstarted = CancelStart(child);
    if (!unstarted && !Busy(child)) continue;
    if (!unstarted) {
      Internal::KillGroup(child->processId());
      child->kill();
      child->waitForFinished(S().waits.stopWaitMs);
    }
    if (Flag(child, kOrphan)) child->deleteLater();
    const auto answer = S().answerStopped.value(child);
    if (answer) toAnswer.append({child, answer});
  }
  // Answered only once every child is down, since an answer may start new work.
  for (const auto& [child, answer] : toAnswer) answer(child.data());
  const QList<QPointer<EngineSession>> sessions = S().sessions;
  for (const QPointer<EngineSession>& session : sessions) {
    if (session && session->alive) session->Abandon(StoppedWhy(Internal::Named(session->args)));
  }
}

int VerbsRunning() {
  int count = 0;
  for (QProcess* child : S().living) {
    if (child && !Flag(child, kSession) && Busy(child)) ++count;
  }
  return count;
}

int ChildrenHeld() {
  return S().living.size();
}

QString BusyStage(int thresholdMs) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const QList<QProcess*> children = S().living;
  for (QProcess* child : children) {
    if (!child || Flag(child, kSession) || !Busy(child)) continue;
    if (now - BusySince(child, now) < thresholdMs) continue;
    QList<QString> args = child->arguments();
    if (!args.isEmpty() && IsScript(args.first())) args.removeFirst();
    const QString stage = StageOf(args.value(0), args.value(1));
    if (!stage.isEmpty()) return stage;
  }
  S().sessions.removeAll(QPointer<EngineSession>());
  const QList<QPointer<EngineSession>> sessions = S().sessions;
  for (const QPointer<EngineSession>& session : sessions) {
    if (!session) continue;
    // A session paused for idleness has no ready line, yet nothing of it is starting.
    if (!session->alive || session->idleStopped ||
        (!session->ready.isEmpty() && session->waiting.size() + session->held.size() == 0)) {
      session->setProperty(kBusySince, QVariant());
      continue;
    }
    if (now - BusySince(session, now) >= thresholdMs)
      return session->ready.isEmpty() ? QString("Starting") : QString("Rebuilding");
  }
  return {};
}

// ---------------------------------------------------------------------------
// Privacy and sessions

QString Internal::PrivacyIn(const QString& text) {
  static const QRegularExpression line("^privacy:\\s*(\\S+)\\s*$", QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(text);
  return match.hasMatch() ? match.captured(1) : QStringLiteral("local");
}

bool HoldPrivacy(QObject* owner, const QString& wanted) {
  const QString home = qEnvironmentVariable("KESK_HOME");
  const QString folder = home.isEmpty() ? QDir::home().filePath(".kesk") : home;
  QString current = "local";
  QFile config(QDir(folder).filePath("config.yaml"));
  if (config.open(QIODevice::ReadOnly)) current = Internal::PrivacyIn(QString::fromUtf8(config.readAll()));
  if (current == wanted) return false;
  RunJsonAsync(
      owner, {"config", "set", "privacy", wanted}, [](const EngineReply&) {}, 120000);
  return true;
}

EngineSession* OpenSession(QObject* parent, const QList<QString>& args) {
  auto* session = new EngineSession(parent);
  if (Locate().isEmpty()) {
    session->alive = false;
    session->reason = Internal::NotFound("No session was opened");
    return session;
  }
  const QString root = S().projectRoot;
  if (!root.isEmpty() && !IsFolder(root)) {
    session->alive = false;
    session->reason = Internal::FolderGone(Internal::Named(args), root);
    return session;
  }
  session->args = args;
  session->folder = root;
  session->StartChild();
  Internal::AddSession(session);
  return session;
}

}  // namespace Engine

QString EngineLinesBelow(qsizetype count) {
  if (count <= 0) return QStringLiteral("the engine had said nothing yet");
  if (count == 1) return QStringLiteral("the 1 line it had written is below");
  return QStringLiteral("the %1 lines it had written are below").arg(count);
}
