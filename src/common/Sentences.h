#pragma once

// Reasons travel as values, written to be joined after "Cannot x: ", so they begin in
// lower case. Where one is shown on its own (the info line, a panel's line, Messages)
// it reads as a sentence and begins with a capital; the name of a file, a unit or a
// word of the machinery it begins with is left as it is written.

#include <QString>

namespace Sentences {

// text with its first letter made a capital when text begins with a lower-case English
// word; otherwise text as it is. Only the opening is looked at: a reason joined after a
// colon further on keeps its own lower case.
QString StandingAlone(const QString& text);

// Whether word (the first run of text up to a blank, trailing punctuation taken off)
// is a word of prose rather than a file name, a unit, an option or a name of the code.
bool IsProseWord(const QString& word);

}  // namespace Sentences
