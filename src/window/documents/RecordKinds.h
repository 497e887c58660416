#pragma once

// The record kinds the window knows by the suffix of their file names, as other
// panels are told of them (the content browser names files by this list), with the
// window's opener of each.

#include "project/RecordKindWords.h"

#include <QList>
#include <QString>

class RecordOpenersFamily;

// One row of the window's record kind table. A kind the window opens has a refusal
// title and names the page it shows on; its opener is none while that page has not
// joined the window. Kinds without a title cannot be opened here.
struct RecordDoor {
  const char* suffix;
  const char* phrase;
  void (RecordOpenersFamily::*opener)(const QString& path);
  const char* title;
  const char* page;
};

// The twenty rows, in table order; the first eighteen are kinds the window opens.
const QList<RecordDoor>& RecordDoorTable();

// The window's twenty record kinds in table order; the first eighteen have openers.
QList<RecordKindWords> RecordKindTable();
