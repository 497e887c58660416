#pragma once

// Names of members not drawn, gathered across the items of a long list (thousands of
// shapes or dimensions): each name once, in the order first met. The reader sorts its
// whole list once at the end, so a large record reads in linear time rather than
// sorting after every item.

#include "common/RecordFields.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

class ItemNames {
 public:
  void Add(const QJsonObject& item, const RecordFields::Keys& drawn, const QString& prefix) {
    for (auto it = item.begin(); it != item.end(); ++it) {
      if (drawn.contains(it.key())) continue;
      const QString named = prefix + it.key();
      if (seen_.contains(named)) continue;
      seen_.insert(named);
      names_ << named;
    }
  }
  const QStringList& Names() const { return names_; }

 private:
  QSet<QString> seen_;
  QStringList names_;
};
