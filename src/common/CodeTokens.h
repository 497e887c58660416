#pragma once

// The line tokenizer that colours text in the window: JSON, YAML, TypeScript (and
// JavaScript) and Python, one line at a time. The only state passed from one line
// to the next is the carry: which multi-line construct the line above left open.
// Everything here is pure; the tables are built once, on first use, and shared.

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

enum class CodeKind { Plain = 0, Json = 1, Yaml = 2, TypeScript = 3, Python = 4 };

enum class CodeInk { Key = 0, String = 1, Number = 2, Literal = 3, Punctuation = 4, Comment = 5 };

// One coloured run of a line; start and length count UTF-16 code units.
struct CodeRun {
  int start = 0;
  int length = 0;
  CodeInk ink = CodeInk::Key;

  bool operator==(const CodeRun& other) const = default;
};

enum class CodeCarry { None = 0, InBlockComment = 1, InTemplate = 2, InTripleSingle = 3, InTripleDouble = 4 };

// What a code language looks like to the tokenizer.
struct CodeGrammar {
  QString lineComment;
  QString blockOpen;   // empty: no block comments
  QString blockClose;
  bool backtickStrings = false;
  bool tripleQuotes = false;
  bool stringPrefixes = false;
  QSet<QString> words;
  QString marks;
};

extern const QString kJsonPunctuation;
extern const QString kCodePunctuation;

const QSet<QString>& NotationLiterals();
const QSet<QString>& PythonWords();
const QSet<QString>& TypeScriptWords();
const CodeGrammar& TypeScriptGrammar();
const CodeGrammar& PythonGrammar();

CodeKind CodeKindOf(const QString& path);
QString CodeKindName(CodeKind kind);
QString CodeInkName(CodeInk ink);
QColor CodeInkColour(CodeInk ink);

// The runs of one line (without its line break), in increasing start order and never
// overlapping; carryOut receives what the line leaves open.
QList<CodeRun> CodeRunsOf(CodeKind kind, QStringView line, CodeCarry carryIn, CodeCarry& carryOut);

// "start+length ink" for each run, joined by ", ".
QString CodeRunsSpelled(const QList<CodeRun>& runs);

// Where a string that opens at openAt ends: the index just after its closing quote
// (closed true), or the line's length (closed false). A backslash skips the next
// character.
int CodeEndOfQuoted(QStringView line, int openAt, QChar quote, bool& closed);
