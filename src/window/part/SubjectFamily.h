#pragma once

// What the window shows now, gathered for the tool row and the assistant; the subject
// worked out from it and announced once per change; and the assistant's subject, which
// follows the model tree. The window owns it; it sees the window through its context only.

#include "commands/Subject.h"

#include <QObject>
#include <QString>

class SubjectContext;
struct SubjectFacts;

class SubjectFamily : public QObject {
  Q_OBJECT

 public:
  explicit SubjectFamily(SubjectContext& window);

  // The facts of what the window shows now, for the subject and the tool row.
  SubjectFacts SubjectFactsNow() const;
  // Works the subject out again and has the tool row follow it and the workspace.
  void NoteSubjectNow();
  // The assistant's subject: the row at address, named as the model tree names it, with
  // the project item it is, else the item open now; an empty address clears it.
  void NoteSubject(const QString& text, const QString& source);
  // The assistant's subject follows the model tree's current row.
  void RefreshSubject();
  // The subject announced last (tests set it).
  Subject subjectNow;

 signals:
  void SubjectChanged(const Subject& subject);

 private:
  bool subjectNoted = false;  // subjectNow holds a subject that was announced
  SubjectContext& window;
};
