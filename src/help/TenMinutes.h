#pragma once

// How far the ten-minute tour on the bracket sample has come (open it, solve its stress
// study, read the answer), worked out from the disk and one layout setting, and the
// rows the tour, the sample cards and an open sample's steps are drawn from.

#include <QList>
#include <QString>

#include "help/FirstRunRows.h"
#include "common/Samples.h"

class QSettings;

struct TenMinutesFacts {
  bool shipped = false;
  bool engineFound = false;
  bool built = false;
  bool answered = false;
  bool answerRead = false;
  bool running = false;
  QString copy;
};

namespace TenMinutes {

// The tour's facts for the bracket's copy under parent, from the layout settings.
TenMinutesFacts Now(const QString& parent);
// The same from the given settings; engineFound and running stay false, for the window
// knows those.
TenMinutesFacts NowIn(QSettings& settings, const QString& parent);
// Remembers that the answer record at answerPath was read; nothing while the first run
// is forced.
void NoteRead(const QString& answerPath);
void NoteReadIn(QSettings& settings, const QString& answerPath);
// "path|modified ms" of a file; empty when it does not exist.
QString ReadStamp(const QString& path);

}  // namespace TenMinutes

// Always three rows: open the bracket, solve it, read the answer.
QList<FirstRunRow> TenMinuteRows(const TenMinutesFacts& facts);
// The run and read rows of a sample whose copy is copyDir; none for a sample without a step.
QList<FirstRunRow> SampleActionRows(const Sample& sample, const QString& copyDir, bool engineFound, bool running);
