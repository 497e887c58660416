/*
 * Splits a line of JSON, YAML, TypeScript or Python into runs to be coloured, each a start, a
 * length and an ink. CodeRunsOf picks the reader for the language: JSON and YAML lines are read on
 * their own, while the other two go through one reader driven by a CodeGrammar. That reader needs
 * the lines in order, with the carryOut of one given as the carryIn of the next, because a comment
 * or string may span several. Runs come out left to right without overlapping, and text that needs
 * no colour gets none.
 */
#include "common/CodeTokens.h"

#include <QStringList>

// The signs are not among these marks, so in JSON a + or - with no number after it gets no run.
const QString kJsonPunctuation = QStringLiteral("{}[],:");
const QString kCodePunctuation = QStringLiteral("{}[]()<>;,.:?=+-*/%!&|^~@");

namespace {

bool AsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool AsciiDigit(QChar c) {
  const char16_t u = c.unicode();
  return u >= '0' && u <= '9';
}

bool White(QChar c) {
  return c.isSpace();
}

// Settles both where a word ends and whether a number is glued to what stands before it. Past
// ASCII the Unicode class decides, so é carries a word on.
bool IdentifierChar(QChar c) {
  if (c.unicode() > 0x7f) return c.isLetterOrNumber();
  return AsciiLetter(c) || AsciiDigit(c) || c == u'_' || c == u'$';
}

// Digits are left out here, though IdentifierChar takes them: a word may contain one but not begin
// with one.
bool WordStart(QChar c) {
  if (c.unicode() > 0x7f) return c.isLetter();
  return AsciiLetter(c) || c == u'_' || c == u'$';
}

// Turns the half-open range from..to into a start and a length. An empty range, such as a blank
// line inside a block comment, adds no run.
void Emit(QList<CodeRun>& runs, int from, int to, CodeInk ink) {
  if (to > from) runs.append({from, to - from, ink});
}

// An empty marker means the grammar has no such comment. Without the check startsWith would accept
// it at any position, and the block comment branch of CodeLineRuns would loop without moving on.
bool StartsAt(QStringView line, int at, const QString& what) {
  return !what.isEmpty() && line.mid(at).startsWith(what);
}

// A number, a word or a mark at `at`; returns where it stopped (`at` when nothing
// was consumed).
int RunOfNumberWordOrMark(QStringView line, int at, const QSet<QString>& words, const QString& marks,
                          QList<CodeRun>& runs) {
  const int n = static_cast<int>(line.size());
  // i looks past a sign while at stays on it, so -5 becomes one run. If no number follows, the
  // tests further down start again from at.
  int i = at;
  if (i < n && (line[i] == u'+' || line[i] == u'-')) ++i;
  const bool number =
      i < n && (AsciiDigit(line[i]) || (line[i] == u'.' && i + 1 < n && AsciiDigit(line[i + 1])));
  if (number) {
    int end = i;
    // After the prefix any letters, digits and underscores are taken, whether or not they suit the
    // base, so 0xFFn is one run.
    if (line[i] == u'0' && i + 1 < n && QStringView(u"xXbBoO").contains(line[i + 1])) {
      end = i + 2;
      while (end < n) {
        const QChar c = line[end];
        const bool part = c.unicode() > 0x7f ? c.isLetterOrNumber() : (AsciiLetter(c) || AsciiDigit(c) || c == u'_');
        if (!part) break;
        ++end;
      }
    } else {
      while (end < n && (AsciiDigit(line[end]) || line[end] == u'_')) ++end;
      // The point needs a digit after it: in 1.toFixed only the 1 is the number, and the point is
      // left to be read as a mark.
      if (end + 1 < n && line[end] == u'.' && AsciiDigit(line[end + 1])) {
        ++end;
        while (end < n && (AsciiDigit(line[end]) || line[end] == u'_')) ++end;
      }
      // k tries the exponent ahead, and end follows only once a digit is found: 1.5e-3 is one run
      // of six characters, while 2em stops after the 2.
      if (end < n && (line[end] == u'e' || line[end] == u'E')) {
        int k = end + 1;
        if (k < n && (line[k] == u'+' || line[k] == u'-')) ++k;
        if (k < n && AsciiDigit(line[k])) {
          while (k < n && AsciiDigit(line[k])) ++k;
          end = k;
        }
      }
    }
    // A number glued to an identifier is part of it (x1, a-1 is a, -, 1).
    if (at == 0 || !IdentifierChar(line[at - 1])) {
      Emit(runs, at, end, CodeInk::Number);
      return end;
    }
  }
  if (at < n && WordStart(line[at])) {
    int end = at + 1;
    while (end < n && IdentifierChar(line[end])) ++end;
    // A word not in the list is still consumed whole, without a run; otherwise the "in" at the end
    // of "begin" could be coloured as a word of its own.
    if (words.contains(line.mid(at, end - at).toString())) Emit(runs, at, end, CodeInk::Literal);
    return end;
  }
  if (at < n && marks.contains(line[at])) {
    Emit(runs, at, at + 1, CodeInk::Punctuation);
    return at + 1;
  }
  // Returning at tells the caller that nothing matched, and the caller then steps one character
  // itself so that its loop goes on.
  return at;
}

QList<CodeRun> JsonRuns(QStringView line) {
  QList<CodeRun> runs;
  const int n = static_cast<int>(line.size());
  int i = 0;
  while (i < n) {
    const QChar c = line[i];
    if (White(c)) {
      ++i;
      continue;
    }
    if (c == u'"') {
      bool closed = false;
      const int end = CodeEndOfQuoted(line, i, u'"', closed);
      CodeInk ink = CodeInk::String;
      // A closed string is a key if a colon comes next on this line, past any white space. A
      // string left open stays a plain string up to the line's end.
      if (closed) {
        int j = end;
        while (j < n && White(line[j])) ++j;
        if (j < n && line[j] == u':') ink = CodeInk::Key;
      }
      Emit(runs, i, end, ink);
      i = end;
      continue;
    }
    const int stop = RunOfNumberWordOrMark(line, i, NotationLiterals(), kJsonPunctuation, runs);
    i = stop == i ? i + 1 : stop;
  }
  return runs;
}

// Looks for one bare key at the start, past the indent and any "- " of nested lists, then reads
// the rest as values. In "- name: 5" i moves to 2, name becomes a key from 2 up to 6, and the 5 a
// number. A quoted key comes out as a string.
QList<CodeRun> YamlRuns(QStringView line) {
  QList<CodeRun> runs;
  const int n = static_cast<int>(line.size());
  int i = 0;
  while (i < n && line[i] == u' ') ++i;
  while (n - i >= 2 && line[i] == u'-' && line[i + 1] == u' ') i += 2;
  if (i < n) {
    const QChar c = line[i];
    const bool keyStart = c.unicode() > 0x7f ? c.isLetter() : (AsciiLetter(c) || c == u'_');
    if (keyStart) {
      int k = i + 1;
      while (k < n) {
        const QChar d = line[k];
        const bool part = d.unicode() > 0x7f
                              ? d.isLetterOrNumber()
                              : (AsciiLetter(d) || AsciiDigit(d) || d == u'_' || d == u'-' || d == u'.');
        if (!part) break;
        ++k;
      }
      if (k < n) {
        int j = k;
        while (j < n && line[j] == u' ') ++j;
        if (j < n && line[j] == u':') {
          Emit(runs, i, k, CodeInk::Key);
          // i passes the word only when a colon has confirmed it as a key. Otherwise the loop
          // below reads the same word again, which is how a bare true or null gets its colour.
          i = k;
        }
      }
    }
  }
  // With no marks given, the colon after a key and the brackets of a list are stepped over without
  // a run.
  static const QString noMarks;
  while (i < n) {
    const QChar c = line[i];
    if (c == u'#') {
      Emit(runs, i, n, CodeInk::Comment);
      break;
    }
    if (c == u'"' || c == u'\'') {
      bool closed = false;
      const int end = CodeEndOfQuoted(line, i, c, closed);
      Emit(runs, i, end, CodeInk::String);
      i = end;
      continue;
    }
    const int stop = RunOfNumberWordOrMark(line, i, NotationLiterals(), noMarks, runs);
    i = stop == i ? i + 1 : stop;
  }
  return runs;
}

// First finishes what the line before left open, then reads the rest from i. carryOut stays None
// unless something is still open at the line's end. carryIn is a copy, so a caller may pass the
// same variable for both.
QList<CodeRun> CodeLineRuns(const CodeGrammar& g, QStringView line, CodeCarry carryIn, CodeCarry& carryOut) {
  QList<CodeRun> runs;
  carryOut = CodeCarry::None;
  const int n = static_cast<int>(line.size());
  int i = 0;

  // A carry that this grammar has no use for matches none of these branches, and the line is then
  // read as code from its start.
  if (carryIn == CodeCarry::InBlockComment && !g.blockOpen.isEmpty()) {
    const int at = static_cast<int>(line.indexOf(g.blockClose));
    if (at < 0) {
      Emit(runs, 0, n, CodeInk::Comment);
      carryOut = CodeCarry::InBlockComment;
      return runs;
    }
    i = at + static_cast<int>(g.blockClose.size());
    Emit(runs, 0, i, CodeInk::Comment);
  } else if (carryIn == CodeCarry::InTemplate && g.backtickStrings) {
    bool closed = false;
    // The opening quote stands on an earlier line, so -1 takes its place and the search begins at
    // character 0.
    const int end = CodeEndOfQuoted(line, -1, u'`', closed);
    Emit(runs, 0, end, CodeInk::String);
    if (!closed) {
      carryOut = CodeCarry::InTemplate;
      return runs;
    }
    i = end;
  } else if ((carryIn == CodeCarry::InTripleSingle || carryIn == CodeCarry::InTripleDouble) && g.tripleQuotes) {
    const QString three = carryIn == CodeCarry::InTripleSingle ? QStringLiteral("'''") : QStringLiteral("\"\"\"");
    const int at = static_cast<int>(line.indexOf(three));
    if (at < 0) {
      Emit(runs, 0, n, CodeInk::String);
      carryOut = carryIn;
      return runs;
    }
    i = at + 3;
    Emit(runs, 0, i, CodeInk::String);
  }

  // A string whose quote stands at p, its run starting at s; false when the line is done.
  auto string = [&](int p, int s) {
    const QChar q = line[p];
    // Three quotes are tried first, or they would read as an empty string followed by the start of
    // another.
    if (g.tripleQuotes && p + 2 < n && line[p + 1] == q && line[p + 2] == q) {
      const QString three(3, q);
      const int at = static_cast<int>(line.indexOf(three, p + 3));
      if (at < 0) {
        Emit(runs, s, n, CodeInk::String);
        carryOut = q == u'\'' ? CodeCarry::InTripleSingle : CodeCarry::InTripleDouble;
        return false;
      }
      Emit(runs, s, at + 3, CodeInk::String);
      i = at + 3;
      return true;
    }
    bool closed = false;
    const int end = CodeEndOfQuoted(line, p, q, closed);
    Emit(runs, s, end, CodeInk::String);
    i = end;
    // Of the strings with a single quote mark, only a template goes on into the next line. One
    // left open with ' or " ends with its own line, and the next is read as code.
    if (!closed && q == u'`') carryOut = CodeCarry::InTemplate;
    return closed;
  };

  while (i < n) {
    const QChar c = line[i];
    if (White(c)) {
      ++i;
      continue;
    }
    // Comments are tried before marks because / is itself a mark: // would otherwise come out as
    // punctuation.
    if (StartsAt(line, i, g.lineComment)) {
      Emit(runs, i, n, CodeInk::Comment);
      return runs;
    }
    if (StartsAt(line, i, g.blockOpen)) {
      const int at = static_cast<int>(line.indexOf(g.blockClose, i + g.blockOpen.size()));
      if (at < 0) {
        Emit(runs, i, n, CodeInk::Comment);
        carryOut = CodeCarry::InBlockComment;
        return runs;
      }
      const int end = at + static_cast<int>(g.blockClose.size());
      Emit(runs, i, end, CodeInk::Comment);
      i = end;
      continue;
    }
    if (c == u'"' || c == u'\'' || (g.backtickStrings && c == u'`')) {
      if (!string(i, i)) return runs;
      continue;
    }
    if (g.stringPrefixes && WordStart(c)) {
      int k = i + 1;
      while (k < n && IdentifierChar(line[k])) ++k;
      // A prefix is one or two letters of the set directly before a quote, and the string's run
      // starts at its first letter: rb'x' is one run of five characters. Any other word falls
      // through and is read again below.
      bool prefix = k < n && (line[k] == u'\'' || line[k] == u'"') && k - i <= 2;
      for (int j = i; prefix && j < k; ++j) prefix = QStringView(u"rRbBuUfF").contains(line[j]);
      if (prefix) {
        if (!string(k, i)) return runs;
        continue;
      }
    }
    const int stop = RunOfNumberWordOrMark(line, i, g.words, g.marks, runs);
    i = stop == i ? i + 1 : stop;
  }
  return runs;
}

}  // namespace

// Matched with case, so True gets no run in JSON or YAML.
const QSet<QString>& NotationLiterals() {
  static const QSet<QString> words{QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("null")};
  return words;
}

const QSet<QString>& PythonWords() {
  static const QSet<QString> words = [] {
    // The pieces are joined before the split, so each but the last must end in a space, or two
    // words would fuse into one.
    const QStringList list = QStringLiteral(
                                 "False None True and as assert async await break class continue def del elif else "
                                 "except finally for from global if import in is lambda nonlocal not or pass raise "
                                 "return try while with yield")
                                 .split(u' ');
    return QSet<QString>(list.begin(), list.end());
  }();
  return words;
}

const QSet<QString>& TypeScriptWords() {
  static const QSet<QString> words = [] {
    const QStringList list =
        QStringLiteral(
            "abstract any as asserts async await bigint boolean break case catch class const constructor continue "
            "declare default delete do else enum export extends false finally for from function get global if "
            "implements import in infer instanceof interface is keyof let namespace never new null number object of "
            "override private protected public readonly require return satisfies set static string super switch "
            "symbol this throw true try type typeof undefined unique unknown var void while with yield")
            .split(u' ');
    return QSet<QString>(list.begin(), list.end());
  }();
  return words;
}

const CodeGrammar& TypeScriptGrammar() {
  static const CodeGrammar grammar{QStringLiteral("//"), QStringLiteral("/*"), QStringLiteral("*/"), true, false,
                                   false, TypeScriptWords(), kCodePunctuation};
  return grammar;
}

const CodeGrammar& PythonGrammar() {
  static const CodeGrammar grammar{QStringLiteral("#"), QString(), QString(), false, true, true, PythonWords(),
                                   kCodePunctuation};
  return grammar;
}

// The point is looked for after the last slash, so v1.2/README has no suffix and is Plain, while
// A.PY is Python and a file named just .json is Json.
CodeKind CodeKindOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  const QString name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return CodeKind::Plain;
  const QString suffix = name.mid(dot + 1).toLower();
  if (suffix == u"json") return CodeKind::Json;
  if (suffix == u"yaml" || suffix == u"yml") return CodeKind::Yaml;
  static const QSet<QString> script{QStringLiteral("ts"), QStringLiteral("tsx"), QStringLiteral("mts"),
                                    QStringLiteral("cts"), QStringLiteral("js"),  QStringLiteral("mjs"),
                                    QStringLiteral("cjs"), QStringLiteral("jsx")};
  if (script.contains(suffix)) return CodeKind::TypeScript;
  if (suffix == u"py") return CodeKind::Python;
  return CodeKind::Plain;
}

QString CodeKindName(CodeKind kind) {
  switch (kind) {
    case CodeKind::Json:
      return QStringLiteral("json");
    case CodeKind::Yaml:
      return QStringLiteral("yaml");
    case CodeKind::TypeScript:
      return QStringLiteral("typescript");
    case CodeKind::Python:
      return QStringLiteral("python");
    default:
      return QStringLiteral("plain");
  }
}

QString CodeInkName(CodeInk ink) {
  switch (ink) {
    case CodeInk::Key:
      return QStringLiteral("key");
    case CodeInk::String:
      return QStringLiteral("string");
    case CodeInk::Number:
      return QStringLiteral("number");
    case CodeInk::Literal:
      return QStringLiteral("literal");
    case CodeInk::Punctuation:
      return QStringLiteral("punctuation");
    default:
      return QStringLiteral("comment");
  }
}

// An ink without a case gets the comment colour, just as CodeInkName gives it the comment name, so
// a new ink needs a case in both.
QColor CodeInkColour(CodeInk ink) {
  switch (ink) {
    case CodeInk::Key:
      return QColor(0x9c, 0xdc, 0xfe);
    case CodeInk::String:
      return QColor(0xce, 0x91, 0x78);
    case CodeInk::Number:
      return QColor(0xb5, 0xce, 0xa8);
    case CodeInk::Literal:
      return QColor(0x56, 0x9c, 0xd6);
    case CodeInk::Punctuation:
      return QColor(0xd4, 0xd4, 0xd4);
    default:
      return QColor(0x6a, 0x99, 0x55);
  }
}

QList<CodeRun> CodeRunsOf(CodeKind kind, QStringView line, CodeCarry carryIn, CodeCarry& carryOut) {
  // The JSON, YAML and plain paths never set carryOut, so it is cleared here lest an old value
  // reach the next line.
  carryOut = CodeCarry::None;
  switch (kind) {
    case CodeKind::Json:
      return JsonRuns(line);
    case CodeKind::Yaml:
      return YamlRuns(line);
    case CodeKind::TypeScript:
      return CodeLineRuns(TypeScriptGrammar(), line, carryIn, carryOut);
    case CodeKind::Python:
      return CodeLineRuns(PythonGrammar(), line, carryIn, carryOut);
    default:
      return {};
  }
}

// The JSON line "a": 1 is spelled 0+3 key, 3+1 punctuation, 5+1 number. No runs give an empty
// text.
QString CodeRunsSpelled(const QList<CodeRun>& runs) {
  QStringList parts;
  parts.reserve(runs.size());
  for (const CodeRun& run : runs)
    parts << QStringLiteral("%1+%2 %3").arg(QString::number(run.start), QString::number(run.length), CodeInkName(run.ink));
  return parts.join(QStringLiteral(", "));
}

// Returns the position just past the closing quote, or the line's length with closed false. In
// "a\"b" the backslash at 2 skips the quote at 3, and the one at 5 closes, giving 6.
int CodeEndOfQuoted(QStringView line, int openAt, QChar quote, bool& closed) {
  closed = false;
  const int n = static_cast<int>(line.size());
  for (int i = openAt + 1; i < n; ++i) {
    if (line[i] == u'\\') {
      // A backslash at the very end takes i past n, which ends the loop, and the result is still
      // n.
      ++i;
      continue;
    }
    if (line[i] == quote) {
      closed = true;
      return i + 1;
    }
  }
  return n;
}
