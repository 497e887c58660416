#pragma once

// The assistant's one shared state of the window, as far as the window tells it what
// the person is looking at: the subject it grounds its answers on.

#include <QObject>
#include <QString>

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

class SlmState : public QObject {
  Q_OBJECT

 public:
  explicit SlmState(QObject* parent = nullptr);

  void SetSubject(const SlmSubject& subject);
  void ClearSubject();
  bool HasSubject() const { return subjectSet; }
  const SlmSubject& SubjectNow() const { return subject; }

 signals:
  void SubjectChanged();

 private:
  SlmSubject subject;
  bool subjectSet = false;
};
