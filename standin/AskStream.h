#pragma once

#include <QStringList>

// `ask QUESTION --stream [--source S]... [--attach P]... [--model REF] [--private]
// [--dir FOLDER [--conversation ID | --continue]] [--part P] [--spend USD] [--minutes M]`:
// the streamed ask (see AskStream.cpp). operands: the arguments after "ask".
int AskStream(const QStringList& operands);
