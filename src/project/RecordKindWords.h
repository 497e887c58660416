#pragma once

// A record kind as the panels are told of it, by the suffix of its file names: the
// content browser names files by a list of these, which the window hands it.

#include <QString>

struct RecordKindWords {
  QString suffix;      // without dots and without ".json": "cadthermal"
  QString phrase;      // the kind named for a person, with its article: "a thermal record"
  bool opens = false;  // this window has a page that opens the kind

  bool operator==(const RecordKindWords&) const = default;
};
