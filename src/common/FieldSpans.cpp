/*
 * Finds the place in a JSON text that a field path such as fields[2].min names, working on the raw
 * characters so that the answer can be given as an offset, a line and a column. ReadFieldPath cuts
 * the path into steps, and FieldSpanInJson follows them inwards, narrowing one span from the
 * outermost value to the named one with EndOfValue to jump over what lies between. The remaining
 * functions work on plain text: they look up the lines that carry a key, and take a field's name
 * out of a path or a refusal sentence.
 */
#include "common/FieldSpans.h"
#include "common/Figures.h"

#include "common/CodeTokens.h"

#include <QRegularExpression>
#include <QStringView>

namespace {

bool IsBlank(QChar c) {
  return c.isSpace();
}

// Returns the text's size when only blanks are left, so callers test the index before they read a
// character there.
int SkipWhite(QStringView text, int at) {
  const int n = static_cast<int>(text.size());
  while (at < n && IsBlank(text[at])) ++at;
  return at;
}

// The index just after the JSON value that begins at `at`, or -1.
int EndOfValue(QStringView text, int at) {
  const int n = static_cast<int>(text.size());
  if (at < 0 || at >= n) return -1;
  const QChar c = text[at];
  bool closed = false;
  if (c == u'"') {
    const int end = CodeEndOfQuoted(text, at, u'"', closed);
    return closed ? end : -1;
  }
  if (c == u'[' || c == u'{') {
    int depth = 0;
    int j = at;
    while (j < n) {
      const QChar d = text[j];
      if (d == u'"') {
        // A quoted text is jumped over whole, so that a bracket inside it, as in {"a": "}"}, does
        // not change the depth.
        j = CodeEndOfQuoted(text, j, u'"', closed);
        if (!closed) return -1;
        continue;
      }
      if (d == u'[' || d == u'{') {
        ++depth;
      } else if (d == u']' || d == u'}') {
        if (--depth == 0) return j + 1;
      }
      ++j;
    }
    return -1;
  }
  // A number, true, false or null has no closing mark and runs to the next comma, closing bracket
  // or blank. Where one of these stands at once, as after the colon in {"a":,}, there is no value
  // and the result is -1.
  int j = at;
  while (j < n) {
    const QChar d = text[j];
    if (d == u']' || d == u'}' || d == u',' || IsBlank(d)) break;
    ++j;
  }
  return j == at ? -1 : j;
}

int LineOf(QStringView text, int at) {
  return 1 + static_cast<int>(text.left(at).count(u'\n'));
}

}  // namespace

// The path "fields[2].min" gives the step fields with the index 2 and then the step min. Empty
// brackets count as [0], a path that opens with a bracket gives a step with an empty name, and
// extra dots are passed over. A path that yields no step is refused; steps may hold the earlier
// ones when a later bracket is bad.
bool ReadFieldPath(const QString& path, QList<PathStep>& steps) {
  steps.clear();
  const int n = static_cast<int>(path.size());
  int i = 0;
  while (i < n) {
    if (path[i] == u'.') {
      ++i;
      continue;
    }
    PathStep step;
    const int from = i;
    while (i < n && path[i] != u'.' && path[i] != u'[') ++i;
    step.name = path.mid(from, i - from);
    while (i < n && path[i] == u'[') {
      const int close = static_cast<int>(path.indexOf(u']', i + 1));
      if (close < 0) return false;
      const QString index = path.mid(i + 1, close - i - 1).trimmed();
      int value = 0;
      if (!index.isEmpty()) {
        bool ok = false;
        value = index.toInt(&ok, 10);
        if (!ok) return false;
      }
      step.indices << value;
      i = close + 1;
    }
    steps << step;
  }
  return !steps.isEmpty();
}

FieldSpan FieldSpanInJson(const QString& text, const QString& path) {
  FieldSpan span;
  // Starts from a fresh span, so a refusal carries its reason and no position.
  auto refuse = [&span](const QString& why) {
    span = FieldSpan();
    span.why = why;
    return span;
  };
  if (path.isEmpty()) return refuse(QStringLiteral("no field path was named, so nothing was looked for"));
  QList<PathStep> steps;
  if (!ReadFieldPath(path, steps)) return refuse(QStringLiteral("%1 is not a field path this window can read").arg(path));

  const QStringView view(text);
  const int n = static_cast<int>(view.size());
  int current = SkipWhite(view, 0);
  if (current >= n || (view[current] != u'{' && view[current] != u'['))
    return refuse(QStringLiteral("%1 names nothing here: this file does not open with { or [").arg(path));
  int currentEnd = EndOfValue(view, current);
  if (currentEnd < 0)
    return refuse(QStringLiteral("%1 names nothing here: the file's outermost value does not close").arg(path));

  QString walked;
  auto walkedName = [&walked] { return walked.isEmpty() ? QStringLiteral("the file's outermost value") : walked; };

  for (const PathStep& step : steps) {
    // The name is empty only where the path opens with a bracket, as in "[0].name"; the indexes
    // then apply to the outermost value itself.
    if (!step.name.isEmpty()) {
      if (view[current] != u'{')
        return refuse(QStringLiteral("%1 names nothing here: %2 is not an object").arg(path, walkedName()));
      bool found = false;
      bool backslash = false;
      int j = current + 1;
      while (true) {
        j = SkipWhite(view, j);
        if (j >= n || view[j] != u'"') break;
        bool closed = false;
        const int keyEnd = CodeEndOfQuoted(view, j, u'"', closed);
        if (!closed) break;
        // keyEnd lies just after the closing quote, so the two quotes come off the length: "min"
        // from 5 to 10 leaves 3 characters.
        const QStringView key = view.mid(j + 1, keyEnd - j - 2);
        if (key.contains(u'\\')) backslash = true;
        j = SkipWhite(view, keyEnd);
        if (j >= n || view[j] != u':') break;
        j = SkipWhite(view, j + 1);
        const int valueEnd = EndOfValue(view, j);
        if (valueEnd < 0) break;
        // The first key that matches is taken, and a later one of the same name in this object is
        // not looked at.
        if (key == step.name) {
          current = j;
          currentEnd = valueEnd;
          found = true;
          break;
        }
        j = SkipWhite(view, valueEnd);
        if (j < n && view[j] == u',') {
          ++j;
          continue;
        }
        break;
      }
      if (!found) {
        // No key matched, so current still points at the object that was searched, and the line is
        // where that object opens.
        const QString line = QString::number(LineOf(view, current));
        if (backslash)
          return refuse(QStringLiteral("%1 names nothing here: a key of the object at line %2 is spelled with a "
                                       "backslash and this window compares the bytes")
                            .arg(path, line));
        return refuse(
            QStringLiteral("%1 names nothing here: the object at line %2 carries no key \"%3\"").arg(path, line, step.name));
      }
      if (!walked.isEmpty()) walked += u'.';
      walked += step.name;
    }
    for (const int wanted : step.indices) {
      if (view[current] != u'[')
        return refuse(QStringLiteral("%1 names nothing here: %2 is not an array").arg(path, walkedName()));
      int count = 0;
      int elementStart = -1;
      int elementEnd = -1;
      bool broken = false;
      int j = current + 1;
      while (true) {
        j = SkipWhite(view, j);
        if (j >= n || view[j] == u']') break;
        const int end = EndOfValue(view, j);
        if (end < 0) {
          broken = true;
          break;
        }
        // The walk goes on after the wanted element, so count covers the whole array for the
        // refusal, and an element further on without a readable end refuses the path too. In [10,
        // 20, 30] the index 1 takes 20, while 3 finds nothing and the reason speaks of three
        // elements.
        if (count == wanted) {
          elementStart = j;
          elementEnd = end;
        }
        ++count;
        j = SkipWhite(view, end);
        if (j < n && view[j] == u',') {
          ++j;
          continue;
        }
        break;
      }
      if (broken || elementStart < 0)
        return refuse(QStringLiteral("%1 names nothing here: %2 holds %3, so [%4] names none")
                          .arg(path, walkedName(), Count(count, QStringLiteral("element"), QString()),
                               QString::number(wanted)));
      current = elementStart;
      currentEnd = elementEnd;
      walked += QStringLiteral("[%1]").arg(wanted);
    }
  }

  span.found = true;
  span.start = current;
  span.length = currentEnd - current;
  span.line = LineOf(view, current);
  // On the first line there is no line break to find; the -1 becomes 0, the start of the text. A
  // value at offset 12 in a line that starts at 10 has column 3.
  const int lineStart = static_cast<int>(view.left(current).lastIndexOf(u'\n')) + 1;
  span.column = current - lineStart + 1;
  return span;
}

QList<int> LinesCarryingKey(const QString& text, const QString& key) {
  QList<int> lines;
  if (key.isEmpty()) return lines;
  const QString quoted = u'"' + key + u'"';
  int number = 0;
  for (const QStringView line : QStringView(text).tokenize(u'\n')) {
    ++number;
    const qsizetype at = line.indexOf(quoted);
    if (at < 0) continue;
    // The colon tells a key from a value: the line "unit": "min" does not count for the key min.
    // It has to follow on the same line, with nothing but blanks before it.
    if (line.mid(at + quoted.size()).trimmed().startsWith(u':')) lines << number;
  }
  return lines;
}

QString LastNameInFieldPath(const QString& path) {
  static const QRegularExpression cuts(QStringLiteral("[.\\[\\]]"));
  const QStringList pieces = path.split(cuts);
  for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
    const QString piece = pieces[i].trimmed();
    if (!piece.isEmpty()) return piece;
  }
  return QString();
}

// Takes the first quoted name that follows the word field, so a sentence with field "min" gives
// min. Without such a name the result is empty.
QString FieldNamedInRefusal(const QString& sentence) {
  static const QRegularExpression pattern(QStringLiteral("field \"([^\"]+)\""));
  const QRegularExpressionMatch match = pattern.match(sentence);
  return match.hasMatch() ? match.captured(1) : QString();
}
