#pragma once

// Engine records read straight from disk for the project: a record as one JSON
// object, and the top assembly record of a folder.

#include <QJsonObject>
#include <QString>

// A record file as one JSON object; empty when it is not a regular file under the
// sidecar size cap, cannot be read, or does not hold an object.
QJsonObject RecordOnDisk(const QString& path);

// The folder's top assembly record: of its "*.cadasm.json" files (any case), the one
// no other uses as a sub-assembly, named like the folder or else the largest (the
// first by name among equals). Empty when there is none.
QString TopAssemblyRecordIn(const QString& folder);
