#pragma once

// The engine's sentences name command lines that a person at a terminal would
// type; before the window shows one it rewords it into the window's own words.

#include <QList>
#include <QString>

struct EngineWordsRow {
  const char* pattern;      // a regular expression
  const char* replacement;  // \1, \2 ... insert the captured groups
  const char* example;      // a sentence the row rewords; documentation only
};

// The rows in order: each row sees the text that the rows before it left.
const QList<EngineWordsRow>& EngineWordsTable();

QString WindowWords(const QString& text);

// An engine line as the window shows it while a run goes: in the window's words, and
// every figure with a millimetre-based unit (4 mm, 500 N, 20 °C) in the person's units.
// A figure in a unit the person's system keeps stays as the engine wrote it.
QString WindowWordsInUnits(const QString& text);

// Whether the text still shows an engine command line or a long option.
bool SaysACommandLine(const QString& text);
