#pragma once

// Small readers of what a run left behind: the record an engine reply holds, and the
// change stamp of a file on disk.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct EngineReply;

// The JSON object of the reply that has member (presence only), from the parsed answer
// or else from the whole standard output; empty when the child never ran or neither
// holds it.
QJsonObject RecordIn(const EngineReply& reply, const QString& member);

// "size:mtime-ms" of the file (UTC milliseconds since the epoch); any change of size or
// modification time changes it. Compared as bytes.
QByteArray StepStamp(const QString& path);

class QWidget;

// A warning box titled "Kesk" with the sentence as plain text that waits for nobody:
// the answer's handler goes on while it shows.
void WarnInKeskBox(QWidget* parent, const QString& sentence);

// A file a reply names, relative to folder (an absolute path as it is): empty when the
// reply names none or no regular file is there.
QString FileNamedInReply(const QString& folder, const QString& named);

// The engine's sentence on a run whose answer is not taken: its words on standard error,
// else the "why" or "message" of the answer it printed; an answer that carries neither
// (only a record's name, say) is said as otherwise, never shown as the raw answer. A
// child that never ran, or output that is no answer, keeps the reply's own sentence.
QString EngineSentence(const EngineReply& reply, const QString& otherwise);
