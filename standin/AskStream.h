#pragma once

#include <QStringList>

// `ask QUESTION --stream [--source S]... [--attach P]... [--model REF] [--private]
// [--dir FOLDER [--conversation ID | --continue]] [--part P] [--spend USD] [--minutes M]`:
// the streamed ask (see AskStream.cpp). operands: the arguments after "ask".
int AskStream(const QStringList& operands);

// plan lines: appends one line to the project's ask history assist/asks.jsonl, chained
// to the line before it by "prev" and "hash".
class QJsonObject;
class QString;
bool AppendAskLine(const QString& dir, const QJsonObject& line, QString& why);
