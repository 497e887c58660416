#pragma once

// Playing a macro file back through the model's hand: the whole file is read and
// checked first, then its steps go to the hand one at a time as the actor "macro",
// at least 150 ms apart, waiting while the engine is busy, and the run ends at the
// first step the hand refuses.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ModelHand;

class MacroPlayer : public QObject {
  Q_OBJECT

 public:
  // idle says whether the engine is idle; empty counts as always idle.
  MacroPlayer(ModelHand* hand, std::function<bool()> idle, QObject* parent);

  // Reads the file and starts the run; false with one sentence in why, nothing played.
  bool Play(const QString& path, QString& why);
  // Ends a running play as failed, with the reason in the final sentence.
  void Stop(const QString& reason);

  bool Playing() const { return playing; }
  QString Said() const { return said; }

  // How long a busy engine is waited for after the last step, and how far apart the
  // steps are at least; tests shorten them.
  void SetBusyLimitMs(qint64 ms) { busyLimitMs = ms; }
  void SetGapMs(int ms) { gapMs = ms; }

 signals:
  void Changed();
  void Finished(bool ok, const QString& said);

 private:
  void Next();
  void Later(int ms);
  void Carry(const QJsonObject& step, int line);
  QString FileName() const;

  QPointer<ModelHand> hand;
  std::function<bool()> idle;
  QList<QJsonObject> steps;
  int taken = 0;
  bool playing = false;
  QString said;
  QString path;
  QElapsedTimer runClock;
  QElapsedTimer stepClock;
  qint64 runMs = 0;
  qint64 busyLimitMs = 180000;
  int gapMs = 150;
  quint64 run = 0;  // numbers the runs, so that a call posted by an ended run does nothing
};
