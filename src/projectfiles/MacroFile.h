#pragma once

// Reading the text of a macro file: the step lines that the player hands to the hand,
// and the step count and note that a listing shows. A macro is a file of the project
// that anyone may have written, so these take any bytes; they live in the base, where
// a file can be read without a window.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace MacroFile {

// A macro file larger than this is not read: a file put in the macros folder must never
// hang the window or fill its memory.
constexpr qint64 kMaxBytes = 16ll * 1024 * 1024;

// The member each step carries with the number of its line, counted from 1 over every
// line of the file, blank and comment lines among them.
QString LineMember();

// The steps of the text, in order: every line object with "op" (a request) and every one
// with "wait" and no "op" (a pause), each with its line number added. Lines that are
// blank or begin with "#" once trimmed, and objects with neither member, are no steps.
// False at the first line that is not a JSON object, with steps empty, that line's
// number in line and the parser's words in error.
bool ReadSteps(const QByteArray& text, QList<QJsonObject>& steps, int& line, QString& error);

// What a listing shows of a macro: the lines whose object has "op", and the text of the
// first "note" on a line object without "op" (empty when none).
struct Summary {
  int steps = 0;
  QString note;
};
Summary Summarise(const QByteArray& text);

}  // namespace MacroFile
