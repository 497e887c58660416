// A macro file as the player reads it, whatever the bytes: every step is a line object
// with "op" or "wait", in line order, carrying its own line's number; a refusal names
// the first line that is no JSON object, and everything above it reads; the listing
// counts the same requests.

#include "FuzzTarget.h"
#include "projectfiles/MacroFile.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

KESK_FUZZ_TARGET(macro_file) {
  const QByteArray text = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
  const QList<QByteArray> lines = text.split('\n');
  QList<QJsonObject> steps;
  int line = -1;
  QString error;
  const bool read = MacroFile::ReadSteps(text, steps, line, error);
  if (!read) {
    KESK_FUZZ_EXPECT(steps.isEmpty());
    KESK_FUZZ_EXPECT(line >= 1 && line <= lines.size());
    KESK_FUZZ_EXPECT(!error.isEmpty());
    const QByteArray named = lines.at(line - 1).trimmed();
    KESK_FUZZ_EXPECT(!named.isEmpty() && !named.startsWith('#'));
    KESK_FUZZ_EXPECT(!QJsonDocument::fromJson(named).isObject());
    // The refused line is the first one: the lines above it read.
    QList<QJsonObject> above;
    int aboveLine = -1;
    QString aboveError;
    KESK_FUZZ_EXPECT(MacroFile::ReadSteps(lines.mid(0, line - 1).join('\n'), above, aboveLine, aboveError));
    return;
  }
  KESK_FUZZ_EXPECT(line == 0 && error.isEmpty());
  int last = 0;
  int requests = 0;
  for (QJsonObject step : steps) {
    const int at = step.value(MacroFile::LineMember()).toInt(-1);
    KESK_FUZZ_EXPECT(at > last && at <= lines.size());
    last = at;
    const bool request = step.contains(QStringLiteral("op"));
    KESK_FUZZ_EXPECT(request || step.contains(QStringLiteral("wait")));
    if (request) ++requests;
    // The step is its line's object, its number added.
    QJsonObject own = QJsonDocument::fromJson(lines.at(at - 1).trimmed()).object();
    own.insert(MacroFile::LineMember(), at);
    KESK_FUZZ_EXPECT(own == step);
  }
  KESK_FUZZ_EXPECT(MacroFile::Summarise(text).steps == requests);
}
