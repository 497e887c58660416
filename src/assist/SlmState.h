#pragma once

// The assistant's one shared state of the window, as far as the window tells it what
// the person is looking at: the subject it grounds its answers on.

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
};

class SlmState : public QObject {
  Q_OBJECT

 public:
  explicit SlmState(QObject* parent = nullptr);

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

  // The log of acts, oldest first; only ever appended to, so an index stays good for
  // the state's life. Began gives the new act's index; Finished with an index outside
  // the log does nothing.
  int Began(const QStringList& words, const QString& handRoute, const QString& who);
  void Finished(int index, bool ok, const QString& said, const QString& note);
  const QList<SlmAct>& Acts() const { return acts; }

 signals:
  void SubjectChanged();
  void Changed();

 private:
  SlmSubject subject;
  bool subjectSet = false;
  bool watching = true;
  bool projectOpen = false;
  QList<SlmWatch> watched;
  QList<SlmAct> acts;
};
