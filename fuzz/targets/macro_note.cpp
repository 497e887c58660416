// The note and step count a listing shows of a macro file, whatever the bytes: never
// more steps than lines, and the note is the text of a note on a line of its own that
// is no request, the first such one.

#include "FuzzTarget.h"
#include "projectfiles/MacroFile.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(macro_note) {
  const QByteArray text = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
  const MacroFile::Summary summary = MacroFile::Summarise(text);
  const QList<QByteArray> lines = text.split('\n');
  KESK_FUZZ_EXPECT(summary.steps >= 0 && summary.steps <= lines.size());
  if (summary.note.isEmpty()) return;
  bool found = false;
  for (const QByteArray& line : lines) {
    const QJsonObject object = QJsonDocument::fromJson(line.trimmed()).object();
    if (object.contains(QStringLiteral("op")) || !object.contains(QStringLiteral("note"))) continue;
    const QString note = object.value(QStringLiteral("note")).toString();
    if (note.isEmpty()) continue;
    KESK_FUZZ_EXPECT(note == summary.note);
    found = true;
    break;
  }
  KESK_FUZZ_EXPECT(found);
}
