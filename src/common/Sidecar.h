#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Files the engine writes beside its records (field, poses, strip sidecars): opened
// as one JSON object, checked for kind and protocol, and refused with one line of
// four parts joined by two blanks.
namespace Sidecar {

// Files larger than this are not read: a record that names a huge file (or a FIFO or
// a device) must never hang the window.
constexpr qint64 kMaxBytes = 512ll * 1024 * 1024;

// The bytes of the file at path when it is a regular file of at most kMaxBytes; false
// with the system's or this reader's reason otherwise. A FIFO or a device never stalls it.
bool ReadCapped(const QString& path, QByteArray& bytes, QString& error);

// Why a capped read refused, for a caller that words its own sentence.
enum class CapFault { None, Unopened, NotRegular, TooLarge, Unread };

// The same with a cap of the caller's (at most kMaxBytes), saying which check refused.
bool ReadCapped(const QString& path, qint64 cap, QByteArray& bytes, QString& error, CapFault& fault);

// The file at path as one JSON object. Only a regular file of at most kMaxBytes is
// read. On false, object is empty and why is "<file>  unopened  because  <error>" or
// "<file>  not JSON  because  <error>".
bool OpenObject(const QString& path, QJsonObject& object, QString& why);

// kind exactly kind and protocol the number 1; on false why is the line that disagrees.
bool KindAndProtocol(const QJsonObject& object, const char* kind, QString& why);

// The shortest plain text of x that reads back as exactly x.
QString Exact(double x);

// "%1  %2  %3  %4": what, what the file holds, the relation, what was wanted.
QString Disagree(const QString& what, const QString& holds, const QString& relation, const QString& wanted);

// A file named inside a record, resolved against the folder it is meant to lie in
// (a sidecar beside its study record). A name that leads out of that folder, by
// "..", by an absolute path or through a symbolic link, is refused with a sentence,
// and so is an empty name.
bool Inside(const QString& folder, const QString& named, QString& path, QString& why);

// Whether the file a record was made of, looked for by its file name in folder, is now
// another file than the one the record hashed: false while it is that file, and when
// there is no file there or no hash to judge it by.
bool ChangedSince(const QString& folder, const QString& named, const QString& sha256);

}  // namespace Sidecar
