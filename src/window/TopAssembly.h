#pragma once

#include <QJsonObject>
#include <QString>

// Assembly records of a project folder: the one to open when the folder is taken up
// without a project file.

// A record named by the engine as a regular file of at most 64 MiB, read as one JSON
// object; an empty object when it is anything else (missing, a FIFO, too large, not
// an object).
QJsonObject AssemblyRecordOnDisk(const QString& path);

// Among the folder's "*.cadasm.json" files, those no other names as a sub-assembly:
// the one named after the folder wins at once, else the largest; empty when none.
QString TopAssemblyRecordIn(const QString& folder);
