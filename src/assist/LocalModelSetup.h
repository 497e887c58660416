#pragma once

// The one object of the program that talks to the engine about local models: it asks
// for the local model report, downloads one model size at a time through the streamed
// pull verb, stops a download on request, and keeps all it learns in `inputs`, saying
// every change with Changed.

#include "assistrecords/LocalModelRecord.h"
#include "engine/Engine.h"

#include <QObject>

class LocalModelSetup : public QObject {
  Q_OBJECT

 public:
  // The shared object, made on first use as a child of the application.
  static LocalModelSetup* Instance();

  void Ask();
  // Ask, for a caller that wants the state as it is now (a download ended, this computer
  // became the model host, a person pressed Refresh): a report already on its way was
  // asked for before, so one more is asked for when it comes.
  void AskAfresh();
  // Forgets a finished download, then asks again.
  void Again();
  bool SetUp(const QString& tier, QString& why);
  bool Stop(QString& why);

  // The steps by which answers and download lines change `inputs`.
  void Feed(LocalModelRecord::Asked asked, const LocalModelRecord::Report& report, const QString& why);
  void FeedStart(const QString& tier, const QString& model);
  void FeedLine(const QString& line);
  void FeedEnd(const QString& brokeOff);

  LocalModelRecord::Inputs inputs;

 signals:
  void Changed();
  void Registered(const QString& provider);

 private:
  explicit LocalModelSetup(QObject* parent);
  void ForgetDownload();

  Engine::Running running;
  bool asking = false;
  bool askAgain = false;
};
