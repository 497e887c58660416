#pragma once

// A field of a JSON text found as a place in the text, not as a parsed value: a small
// bracket-and-string scanner over the raw characters, so that the window can select
// a field's value, band its line, or open the file at that line. Keys are compared
// as written (escapes are not decoded).

#include <QList>
#include <QString>

// One step of a field path such as "parts[2].atMm": a name and its indices.
struct PathStep {
  QString name;
  QList<int> indices;

  bool operator==(const PathStep& other) const = default;
};

struct FieldSpan {
  bool found = false;
  int line = 0;    // 1-based line of the value's first character
  int column = 0;  // 1-based, in UTF-16 code units from the line start
  int start = 0;
  int length = 0;
  QString why;     // when not found, the sentence that says why
};

// False when the path is not one this window can read (an unclosed "[", an index
// that is not an int, no step at all).
bool ReadFieldPath(const QString& path, QList<PathStep>& steps);

FieldSpan FieldSpanInJson(const QString& text, const QString& path);

// The 1-based numbers of the lines that carry `key` as a key; only the first
// occurrence of the quoted key on a line decides.
QList<int> LinesCarryingKey(const QString& text, const QString& key);

QString LastNameInFieldPath(const QString& path);

// The name in the first «field "name"» of an engine refusal; empty when none.
QString FieldNamedInRefusal(const QString& sentence);
