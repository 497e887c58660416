#pragma once

// A folder renamed under the panels (an untitled project saved under its own name): the
// paths a panel keeps inside it become the same paths in the renamed folder, so that
// what it writes lands where its part now is, and the part it is shown next is the one
// it already holds.

#include <QHash>
#include <QSet>
#include <QString>

namespace MovedPaths {

inline void Move(QString& path, const QString& from, const QString& to) {
  if (from.isEmpty() || from == to) return;
  if (path == from || path.startsWith(from + QLatin1Char('/'))) path = to + path.mid(from.size());
}

template <typename Value>
void MoveKeys(QHash<QString, Value>& kept, const QString& from, const QString& to) {
  QHash<QString, Value> moved;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    QString key = it.key();
    Move(key, from, to);
    moved.insert(key, std::move(it.value()));
  }
  kept = std::move(moved);
}

inline void MoveAll(QSet<QString>& kept, const QString& from, const QString& to) {
  QSet<QString> moved;
  for (QString path : kept) {
    Move(path, from, to);
    moved.insert(path);
  }
  kept = std::move(moved);
}

}  // namespace MovedPaths
