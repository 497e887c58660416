#pragma once

// The record kinds the window knows by the suffix of their file names, as other
// panels are told of them: the content browser names files by this list.

#include <QList>
#include <QString>

struct RecordKindWords {
  QString suffix;  // without dots and without ".json": "cadthermal"
  QString phrase;  // the kind named for a person, with its article: "a thermal record"
  bool opens = false;  // this window has a page that opens the kind

  bool operator==(const RecordKindWords&) const = default;
};

// The window's twenty record kinds in table order; the first eighteen have openers.
QList<RecordKindWords> RecordKindTable();
