#pragma once

// The JSON files the model tree reads when a row is opened (assembly specs, part
// specs, sub-assembly records), cached so that a file many rows name is read and
// parsed once, and read again only when its size or time changes.

#include "project/ModelRows.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

class ModelFiles {
 public:
  struct Read {
    qint64 size = -1;            // -1: no file existed
    qint64 modifiedMs = 0;       // 0: no file existed
    QJsonObject json;            // empty when unopened, not JSON, not an object, or refused
    QHash<QString, int> byName;  // "parts" entries by "name", first wins
    bool indexed = false;
  };

  // Files larger than this are not read: a spec or record is a few kilobytes, and a
  // name inside a record must never make the window read a huge file.
  static constexpr qint64 kMaxBytes = 64ll * 1024 * 1024;

  // The cached read brought up to date; valid until the next call on this cache.
  const Read& Fresh(const QString& path, int* reads);
  QJsonObject Json(const QString& path, int* reads);
  // The entry of the file's "parts" whose "name" is name; empty when none.
  QJsonObject Placed(const QString& path, const QString& name, int* reads);

 private:
  QHash<QString, Read> files_;
};

// The child rows of a row that grows. folder: the record folder its file names are
// relative to (empty for a record given as bytes); reads counts files read from
// disk; files is the cache to read through (null: one of its own for this call).
QList<ModelRow> ModelChildrenOf(const ModelRow& row, const QString& folder, int* reads, ModelFiles* files);
