#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QProcess;
class QSocketNotifier;
class QTimer;

// One long-lived engine child spoken to in JSON lines: a ready line first, then one
// answer line per request, matched by the request's id.
class EngineSession : public QObject {
  Q_OBJECT

 public:
  struct Answer {
    bool done = false;
    QJsonObject answer;
    QString reason;
    bool alive = false;
    double ms = 0;
  };

  struct Waiting {
    qint64 id = 0;
    qint64 askedNs = 0;
    std::function<void(const EngineSession::Answer&)> callback;
  };

  explicit EngineSession(QObject* parent);
  ~EngineSession() override;

  bool StartChild();
  void Ask(const QJsonObject& request, std::function<void(const EngineSession::Answer&)> callback);
  void Write(const QJsonObject& request, qint64 id);
  void Line(const QString& line);
  void End(const QString& reason, bool engineSaid);
  QString EngineNamed() const;
  // How long the engine took to say it was ready, as its ready line says; -1 when it did not say.
  double StartedMs() const;
  qint64 KernelPid() const;

  void KeepAlive(const QJsonObject& request, int ms);
  // answered, when set, gets the engine's answer to the revive request.
  void ReviveAfterIdle(std::function<QJsonObject()> revive,
                       std::function<void(const EngineSession::Answer&)> answered = {});
  static bool IdleStop(const QString& reason);
  void Stop();
  void Abandon(const QString& reason);

  QList<QString> args;
  QString folder;
  std::function<QJsonObject()> revive;
  std::function<void(const EngineSession::Answer&)> reviveAnswered;
  bool idleStopped = false;
  QProcess* child = nullptr;
  QElapsedTimer clock;
  QByteArray buffer;  // bytes, so that a character split between two reads stays whole
  qsizetype scanned = 0;  // leading bytes of buffer known to hold no line feed
  QJsonObject ready;
  bool alive = true;
  QString reason;
  qint64 nextId = 1;
  QList<Waiting> waiting;
  QList<QPair<QJsonObject, qint64>> held;
  QTimer* keepAliveTimer = nullptr;
  QJsonObject keepAliveRequest;
  int keepAliveMs = 100000;
  qint64 lastWriteNs = 0;
  int keepAlivesSent = 0;
  // The read end of the current child's standard output, and its watch; -1 and null
  // when there is none.
  int outFd = -1;
  QSocketNotifier* outWatch = nullptr;
  // The first keep-alive request not answered yet, and when it was sent; 0 for none.
  qint64 keepAliveOpenId = 0;
  qint64 keepAliveOpenNs = 0;

 signals:
  void Ready();
  void Ended(const QString& sentence);

 private:
  bool LaunchChild(QProcess* process, const QString& enginePath);
  void ReadOutput(QProcess* from, bool all);
  void CloseOutput();
  void TakeRemainder();
  // Line, for the bytes of a line as they came.
  void LineOfBytes(QByteArray line);
  void OutputClosed(QProcess* from);
  void Finished(QProcess* from, int exitCode, bool crashed);
  void LetChildGo(bool kill);
  void Errored(QProcess* from, int error, const QString& enginePath);
  void Tick();
  void AnswerLater(const std::function<void(const EngineSession::Answer&)>& callback);
};
