#pragma once

// The built-in manual: a folder of Markdown chapters beside the program. These free
// functions find it, list the chapters in reading order, read their text and headings,
// strip the few marks that must not show in titles, draw Markdown and search every
// line. Nothing is cached, so a chapter edited on disk is seen at the next call.

#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace Manual {

struct Heading {
  int level = 0;
  QString text;  // as written, marks kept
  int line = 0;  // from 1
};

struct Hit {
  QString file;
  QString heading;  // the nearest heading at or above the line; empty above the first
  int line = 0;
  QString text;
};

// Which section of the manual explains a control (by hand id prefix) or a panel (by
// its object name). The heading is the raw heading text, marks included.
struct CommandHelp {
  const char* prefix;
  const char* chapter;
  const char* heading;
};

struct PanelHelp {
  const char* panel;
  const char* chapter;
  const char* heading;
};

// The manual folder: the first candidate that holds README.md; empty when none does.
QString Root();
// Every folder looked in, in order, existing or not.
QStringList LookedIn();
// README.md, then the numbered chapters in name order.
QStringList Files();
// A chapter's text; empty when it cannot be read.
QString Text(const QString& file);
// Text without links' targets, backticks and double asterisks, trimmed.
QString Plain(const QString& text);
QList<Heading> HeadingsOf(const QString& file);
bool HasHeading(const QString& file, const QString& heading);
// The plain text of the chapter's first level-1 heading, or the file name.
QString TitleOf(const QString& file);
// Replaces the document's content by the rendering of markdown: GitHub's dialect,
// with raw HTML switched off so that a file's markup can never inject anything.
// Links are drawn in kLinkColour, which reads on the dark page.
void Draw(QTextDocument* document, const QString& markdown);
inline constexpr char kLinkColour[] = "#8ab4f8";
// The lines that carry every word of text, in chapter and line order, at most limit.
QList<Hit> Search(const QString& text, int limit);
// A line as a list shows it in at most most characters: whole when it fits, else ended
// at the last whole word that fits, with an ellipsis, so that no word reads cut.
QString Snippet(const QString& line, int most);

const QList<CommandHelp>& CommandTable();
const QList<PanelHelp>& PanelTable();
// The row whose prefix is the longest start of handId; null when none.
const CommandHelp* HelpForCommand(const QString& handId);
// The row of the panel with exactly this object name; null when none.
const PanelHelp* HelpFor(const QString& name);

namespace Internal {
// The folder the manual is looked for from in place of the program's own; empty puts
// the program's folder back. For checks that bring their own manual.
void SetProgramFolder(const QString& folder);
}  // namespace Internal

}  // namespace Manual
