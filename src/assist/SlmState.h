#pragma once

// The assistant's one shared state of the window: whether it is on, what the person is
// looking at, the limits of a job, the project items it keeps notes about, the log of
// acts, the model providers the engine reported and what one cycle would cost. Views
// read it and redraw on its signals; every change goes through its operations.

#include "assistrecords/AskExchange.h"
#include "assistrecords/CostEstimate.h"
#include "assistrecords/ProviderList.h"
#include "engine/Engine.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The item the assistant's answers are about: seven texts.
struct SlmSubject {
  QString itemKind;    // the project item's kind, when its name is the address
  QString address;
  QString kind;        // the kind as the caller gave it ("the outliner", "the viewport")
  QString rowName;     // the model tree row's name
  QString record;      // the absolute path of the record the item names
  QString producedBy;
  QString engine;

  // "nothing selected", or what is selected and where, with the model tree's note.
  QString Say() const;
  // What an answer about the subject could be checked against.
  QString Ground() const;

  friend bool operator==(const SlmSubject& a, const SlmSubject& b) {
    return a.itemKind == b.itemKind && a.address == b.address && a.kind == b.kind && a.rowName == b.rowName &&
           a.record == b.record && a.producedBy == b.producedBy && a.engine == b.engine;
  }
};

// One project item the window keeps the assistant told about: its name, its kind,
// which record lies beside it and what made it.
struct SlmWatch {
  QString name;
  QString kind;
  QString record;
  QString madeBy;

  friend bool operator==(const SlmWatch& a, const SlmWatch& b) {
    return a.name == b.name && a.kind == b.kind && a.record == b.record && a.madeBy == b.madeBy;
  }
};

// One entry of the log of acts: an engine run made for the person, by a model or by
// the window itself, with how it ended.
struct SlmAct {
  QString time;        // local time it began, "HH:mm:ss"
  QStringList words;   // the engine command words, without the program name
  QString handRoute;   // how a person does the same by hand, in the window's words
  QString who;         // who asked ("you", "this window")
  QString model;
  QString said;        // the outcome, in the window's words
  QString note;        // whose sentence the outcome is, in the window's words
  bool ended = false;
  bool ok = false;
  bool costKnown = false;
  bool spends = false;
  bool usdIsFloor = false;
  double usd = 0;

  // The words as a person would type them ("kesk ..."), see SlmState::AsTyped.
  QString Typed() const;
};

// The limits a job runs under; each applies only while its flag is set, and its value
// is kept while the flag is off.
struct SlmLimits {
  bool moneyOn = false;
  double usd = 1.0;
  bool timeOn = false;
  int minutes = 10;
  bool stepsOn = false;
  int steps = 8;

  // The limits in one sentence ("none set" when none is).
  QString Say() const;
  // One line per set limit on how the engine holds it; empty when none is set.
  QString WhatIsEnforced() const;
  // The flags a question carries: "--spend" with four decimals, "--minutes"; the step
  // limit gives none, since the ask verb holds no step count.
  QStringList AskFlags() const;
};

// The running or last question.
struct SlmAsk {
  bool asked = false;     // there is a question to show
  bool running = false;   // its engine child is still streaming
  bool answered = false;  // a final answer was read
  bool refused = false;   // the engine did not run or ended with a failure
  bool unshaped = false;  // the engine ended well but gave no answer object
  QString question;
  // The project folder it was asked in: its answer is of that project alone.
  QString dir;
  QString refusal;        // why there is no answer, in the window's words
  QJsonObject answerObject;
  QString text;           // the streamed tokens so far, then the final answer
  QString model;
  QList<SlmHop> route;
  bool escalated = false;
  QString escalationBlocked;
  int sources = 0;
  QString unchecked;
  int claims = 0;
  int supported = 0;
  int weak = 0;
  int unsupported = 0;
  QStringList caught;
  bool costKnown = false;
  bool spends = false;
  bool usdIsFloor = false;
  double usd = 0;
  int calls = 0;
};

// What goes with a question besides its text.
struct SlmAskOptions {
  QStringList sources;      // "--source" each
  QStringList attachments;  // "--attach" each
  QString model;            // "--model"; empty lets the engine choose
  bool keepPrivate = false; // "--private"
  QString dir;              // "--dir", the project folder
  QString part;             // "--part"
  bool newConversation = false;  // no "--continue"
  QString conversation;     // "--conversation"
};

// One step a model proposes. Nothing fills the list of them yet: no verb this window
// can run produces a proposal (see SlmState::ProposalsWhy).
struct SlmProposal {
  QString what;        // the step in words
  QString why;         // why it is proposed
  QString handRoute;   // how a person does the same by hand
  QStringList words;   // the engine command words that would carry it out
  QString undo;        // how it is taken back
};

class SlmState : public QObject {
  Q_OBJECT

 public:
  // The working mode while on: the person asks about the selection and decides.
  enum class Way { Together = 0 };

  explicit SlmState(QObject* parent = nullptr);

  // Turning on reads the providers and then asks what a cycle costs; turning off
  // forgets both. A running question is left to end by itself.
  void TurnOn(bool on);
  bool Power() const { return power; }
  void Work(Way next);
  Way WayNow() const { return way; }
  // A question's engine child is running.
  bool Asking() const { return asking; }

  // Whether a question may start now; else the sentence that says why in why.
  bool CanAsk(QString& why) const;
  // Starts a question on the engine's streamed ask verb, or logs why it cannot start
  // (see SlmStateAsk.cpp). One question runs at a time.
  void Ask(const QString& question, const SlmAskOptions& options);
  void Ask(const QString& question, const QStringList& sources);
  // Interrupts the running question's child; nothing when none runs.
  void StopAsk();
  // Reads a final answer object of the ask verb.
  static SlmAsk ReadAsk(const QJsonObject& answer);
  // Shows a recorded answer as the answer to the current question.
  void ShowRecordedAsk(const QJsonObject& answer);
  // The running or last question.
  const SlmAsk& AskNow() const { return ask; }
  // One line of the running question's stream, as the engine link hands it over: a
  // kind word, one blank and a JSON payload.
  void AskLine(const QString& line);
  // The command words of a question (without the program name). False, with the
  // sentence in why, when a file name of the options would read as an option.
  bool AskWords(const QString& question, const SlmAskOptions& options, QStringList& words, QString& why) const;
  // The words as a person would type them at a terminal.
  static QString AsTyped(const QStringList& words);

  // Emits LimitsChanged always; a changed step limit asks the cost again while on.
  void SetLimits(const SlmLimits& next);
  const SlmLimits& Limits() const { return limits; }

  // The providers: read again by running the engine's models verb, or taken as given.
  void AskAboutProviders();
  void ReadProviders() { AskAboutProviders(); }
  void ShowProviders(const QList<SlmProvider>& list);
  const QList<SlmProvider>& Providers() const { return providers; }
  bool ProvidersHaveBeenRead() const { return providersRead; }
  const QString& ProvidersRefusal() const { return providersRefusal; }
  // Reads the models verb's answer: one provider per element, in order.
  static QList<SlmProvider> ReadProviderList(const QJsonArray& answer) { return ProviderList::Read(answer); }
  // How many readings of the providers were started; the number of the latest one.
  int ProviderAsks() const { return providerAsks; }

  // The cost question (see SlmStateEstimate.cpp).
  void AskWhatACycleCosts();
  void ReadEstimate(const QJsonObject& answer);
  static QString Readable(const QJsonObject& answer);
  QString EstimateWhy() const;
  SlmEstimate ReadEstimateForCheck(const QJsonObject& answer);
  const SlmEstimate& Estimate() const { return estimate; }
  bool Estimating() const { return estimating; }
  int EstimateAsks() const { return estimateAsks; }

  // Money spent over the log of acts, with whether any act carried a cost, whether it
  // was money, whether a figure is a floor, and how many finished asks carried none.
  double Spent(bool& costKnown, bool& spends, bool& floor, int& asksWithoutCost) const;

  void SetSubject(const SlmSubject& subject);
  void ClearSubject();
  bool HasSubject() const { return subjectSet; }
  const SlmSubject& SubjectNow() const { return subject; }

  // The window's project items. Kept only while watching is on; the first call notes
  // that a project is open either way.
  void SetWatched(const QList<SlmWatch>& items);
  void Watch(bool on);
  bool Watching() const { return watching; }
  const QList<SlmWatch>& Watched() const { return watched; }
  bool ProjectOpen() const { return projectOpen; }
  // Why the watched list is empty, in one sentence.
  QString WatchedWhy() const;

  // Proposed steps: a list that no operation fills, and why it is empty.
  const QList<SlmProposal>& Proposals() const { return proposals; }
  QString ProposalsWhy() const;

  // The log of acts, oldest first; only ever appended to, so an index stays good for
  // the state's life. Began gives the new act's index; Finished with an index outside
  // the log does nothing.
  int Began(const QStringList& words, const QString& handRoute, const QString& who);
  void Finished(int index, bool ok, const QString& said, const QString& note);
  // The cost an answer carried, set on its act before the act is finished; an index
  // outside the log does nothing.
  void Cost(int index, bool spends, bool usdIsFloor, double usd);
  const QList<SlmAct>& Acts() const { return acts; }

 signals:
  void PowerChanged();
  void EstimateChanged();
  void SubjectChanged();
  void LimitsChanged();
  void Changed();
  void ProvidersRead();
  void AskChanged();

 private:
  bool power = false;
  Way way = Way::Together;
  SlmLimits limits;
  QList<SlmProvider> providers;
  SlmEstimate estimate;
  bool estimating = false;
  int estimateAsks = 0;
  bool providersRead = false;
  QString providersRefusal;
  // Readings of the providers may overlap (turning on, a local model registered, a view
  // asking again): only the answer to the latest one is taken.
  int providerAsks = 0;
  // Set by the streamed ask while its child runs.
  bool asking = false;
  SlmAsk ask;
  Engine::Running askRun;
  // The running question's last DONE payload and last streamed line of no known kind.
  QJsonObject finalAnswer;
  QString otherLine;
  // StopAsk was called for the running question: an engine that ends by itself on the
  // interrupt was still stopped by the window.
  bool askStopAsked = false;

  void AskEnded(const EngineReply& reply, int act, const QString& question);
  SlmSubject subject;
  bool subjectSet = false;
  bool watching = true;
  bool projectOpen = false;
  QList<SlmWatch> watched;
  QList<SlmProposal> proposals;
  QList<SlmAct> acts;
};
