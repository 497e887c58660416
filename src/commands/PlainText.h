#pragma once

// Messages from the engine or from a failing step carry machinery with them (verbs,
// file names, paths, JSON, stack lines). Before such a message reaches a person it
// is cut back to its plain, human part.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace PlainText {

// The standard sentence shown when nothing plain is left of a message that must be said.
extern const char* const kSeeMessages;

// The first line of message in plain words. With mustSay, the result is empty only
// when that first line is, and a phrase cut back from a longer line ends in a period.
QString ForPerson(const QString& message, bool mustSay);

// The same for a message that names the person's own files, put there by the window
// itself: each of ownNames is read as one plain word and comes back as it was.
QString ForPerson(const QString& message, bool mustSay, const QStringList& ownNames);


// The technical-words pattern, compiled once for the life of the program.
const QRegularExpression& Internal();

}  // namespace PlainText
