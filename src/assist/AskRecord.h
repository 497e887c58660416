#pragma once

// Readers of the assistant's exchanges: the final answer object of a streamed ask and
// the project's ask history, one JSON object a line of kind "ask", "plan" or "acted".
// A member of the wrong type reads as its default; members not known are listed in
// notDrawn, never dropped.

#include "assist/AskExchange.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace AskRecord {

// The exchange of a finished streamed ask, stamped now in UTC; never fails.
AskExchange FromAnswer(const QString& question, const QJsonObject& answer);
// The same, stamped at the given time (written in UTC, with milliseconds and "Z").
AskExchange FromAnswer(const QString& question, const QJsonObject& answer, const QDateTime& now);
// One parsed history line; resets the exchange first. False when the line is not of
// a known kind.
bool FromLine(const QJsonObject& line, AskExchange& exchange);
// The whole history text: the readable lines in file order; unreadable counts the
// others (blank lines are neither read nor counted).
QList<AskExchange> ReadAsks(const QString& text, int& unreadable);
// The model hops of the "route" array of a final answer or an ask line.
QList<SlmHop> ReadHops(const QJsonObject& answer);
// The doctor report's sentence on working without a model; empty when absent.
QString WithoutModelSay(const QJsonObject& doctor);

}  // namespace AskRecord
