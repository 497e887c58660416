#pragma once

#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

class EngineSession;

// The outcome of one verb run, whatever became of it.
struct EngineReply {
  bool ran = false;
  int exitCode = -1;
  QString out;
  QString err;
  QString reason;
  bool stopped = false;
  bool ranOut = false;
  // Ended by a signal sent from outside this window (SIGKILL, SIGTERM, SIGINT, SIGHUP):
  // someone or something stopped it, it did not crash.
  bool killed = false;
  // Ended by a signal of its own fault (SIGSEGV, SIGABRT, ...): it crashed.
  bool crashed = false;
  // The name of the signal that ended it ("SIGKILL", or "signal 40" for one without a
  // name here); empty for a child that exited by itself.
  QString signal;
  QJsonDocument json;

  QString sentence() const;
  static QString NotShaped(const QString& who, const QString& shape);
};

// The link to the Kesk command line: free functions over process-wide state that
// lives on the GUI thread.
namespace Engine {

using Done = std::function<void(const EngineReply&)>;
using OnLine = std::function<void(const QString&)>;

QString Locate();
bool IsScript(const QString& path);
QProcessEnvironment CleanedEnvironment(const QProcessEnvironment& from);
QProcessEnvironment VerbEnvironment();
// Keeps a provider's key in memory until the window closes and hands it, under the
// variable's name, to every engine child started from now on; never to other children
// and never into the window's own environment.
void KeepSessionKey(const QString& name, const QByteArray& value);
void SetProjectRoot(const QString& folder);
// The project folder was renamed from from to to: it is the root from now on, and every
// child asked for but still waiting for its turn to start begins in the renamed folder,
// not in the one gone.
void ProjectRootMoved(const QString& from, const QString& to);
QString ProjectRoot();
void SetPrivateWhen(std::function<bool(const QString&)> predicate);

void RunJsonAsync(QObject* owner, const QList<QString>& args, Done done, int timeoutMs);
void RunJsonAsyncIn(QObject* owner, const QString& folder, const QList<QString>& args, Done done,
                    int timeoutMs);
void RunReadableAsync(QObject* owner, const QList<QString>& args, Done done, int timeoutMs);
void RunHandedAsync(QObject* owner, const QString& folder, const QMap<QString, QString>& extra,
                    const QList<QString>& args, Done done, int timeoutMs);
EngineReply Run(const QList<QString>& args, int timeoutMs);
EngineReply RunJson(const QList<QString>& args, int timeoutMs);

// The handle of a streamed run.
struct Running {
  QPointer<QProcess> child;

  bool Alive() const;
  void Stop();
  void Interrupt();
};

Running RunStreaming(QObject* owner, const QList<QString>& args, OnLine onLine, Done done, int timeoutMs);
// The same in folder (the project root when empty), leaving the project root alone.
Running RunStreamingIn(QObject* owner, const QString& folder, const QList<QString>& args, OnLine onLine, Done done,
                       int timeoutMs);
Running RunStreamingOut(QObject* owner, const QList<QString>& args, OnLine onLine, Done done, int timeoutMs);

void StopAll();
int VerbsRunning();
int ChildrenHeld();
QString BusyStage(int thresholdMs);

bool HoldPrivacy(QObject* owner, const QString& wanted);

// How long the link waits on children. The defaults are the designed lengths;
// tests shorten them so that they need not outwait them.
struct Waits {
  int interruptKillMs = 5000;   // from SIGINT to the kill of a child still running
  int ranOutFallbackMs = 5000;  // from a time-out kill to the answer of a child that never ended
  int stopWaitMs = 2000;        // for a killed child to end (StopAll, Run)
  int sessionReadyMs = 120000;  // from the start of a session's child to its ready line
  int closedOutputMs = 2000;    // from a session child closing its output to its end
};
void SetWaits(const Waits& waits);
Waits CurrentWaits();

// How much of an engine's output the link keeps. No real answer comes near them; an
// engine that goes past them is stopped with a sentence that says so.
struct Limits {
  qint64 lineBytes = qint64(64) << 20;   // one line of a session or a streamed run
  qint64 keptBytes = qint64(256) << 20;  // all the output of a run that the link keeps
};
void SetLimits(const Limits& limits);
Limits CurrentLimits();

EngineSession* OpenSession(QObject* parent, const QList<QString>& args);

// A file or card name that a person, a file or the model's hand supplied, made safe
// to hand to the engine as one operand: a relative path beginning with "-" becomes
// "./name"; any other operand beginning with "-" is refused with a sentence in why.
bool Operand(const QString& name, QString& operand, QString& why);
// A value (an address, a path on another machine, a setting) is not a file here, so
// nothing makes one beginning with "-" safe: it is refused with the same sentence.
bool ValueOperand(const QString& value, QString& why);

}  // namespace Engine
