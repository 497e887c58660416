#include "projectfiles/MacroFile.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace MacroFile {

QString LineMember() { return QStringLiteral("macroLine"); }

bool ReadSteps(const QByteArray& text, QList<QJsonObject>& steps, int& line, QString& error) {
  steps.clear();
  line = 0;
  error.clear();
  const QString op = QStringLiteral("op");
  const QString wait = QStringLiteral("wait");
  const QList<QByteArray> lines = text.split('\n');
  QList<QJsonObject> read;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray trimmed = lines[i].trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(trimmed, &parse);
    if (!document.isObject()) {
      line = int(i + 1);
      // A line that is JSON but no object has the parser's words for no error.
      error = parse.errorString();
      return false;
    }
    QJsonObject object = document.object();
    if (!object.contains(op) && !object.contains(wait)) continue;
    object.insert(LineMember(), int(i + 1));
    read.append(object);
  }
  steps = read;
  return true;
}

Summary Summarise(const QByteArray& text) {
  Summary summary;
  const QString op = QStringLiteral("op");
  const QString note = QStringLiteral("note");
  for (const QByteArray& line : text.split('\n')) {
    // A line that is no object reads as an empty one: neither a step nor a note.
    const QJsonObject object = QJsonDocument::fromJson(line.trimmed()).object();
    if (object.contains(op))
      ++summary.steps;
    else if (summary.note.isEmpty() && object.contains(note))
      summary.note = object.value(note).toString();
  }
  return summary;
}

}  // namespace MacroFile
