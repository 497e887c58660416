#pragma once

// The rows of the first-run page and of the sample lists: one plain record for a fact
// (a name with a short answer) or an action (a button), always with the sentence that
// explains it, built by pure functions from what is known on disk and from the doctor.

#include <QList>
#include <QString>

#include "engine/InstallRecord.h"
#include "sheets/SheetRows.h"

struct FirstRunRow {
  enum Tone : qint32 { Ready = 0, Waiting = 1, Missing = 2, Done = 3 };

  QString name;
  QString value;
  QString reason;
  qint32 tone = Ready;
  // What a done row is called beside its button: the word the Sample dock's said line
  // uses for the same state ("Built", "Answered"), so that one state reads as one word.
  QString doneWord;
  bool acts = false;
  bool enabled = false;
  QString id;
};

// What the window knows of its own installation when the rows are built.
struct FirstRunPlaces {
  bool engineFound = false;
  bool sampleThere = false;
  QString sampleDir;
};

// A row for each outside program the doctor names (one row saying why there is none
// while it is not read, or when it names none), then open a project, open a part and
// the sample.
QList<FirstRunRow> BuildFirstRunRows(SheetRows::ReadState doctorState, const DoctorReport& report,
                                     const QString& doctorReason, const FirstRunPlaces& places);
// A copy of the first row with exactly this id; a default row when none has it.
FirstRunRow FirstRunRowNamed(const QList<FirstRunRow>& rows, const QString& id);
// One card row per listed sample, for copies under parent.
QList<FirstRunRow> SampleCardRows(bool engineFound, const QString& parent);
