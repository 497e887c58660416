#pragma once

// The built-in manual's drawing of Markdown text (so far only what the sample panels use).

#include <QString>
#include <QTextDocument>

class Manual {
 public:
  // Replaces the document's content by the rendering of markdown: GitHub's dialect,
  // with raw HTML switched off so that a file's markup can never inject anything.
  static void Draw(QTextDocument* document, const QString& markdown);

  // panelhelp family: the help tables and titles that the panels' title bars and the
  // hovered-command help read. The samples family builds them; until it lands they are
  // declared here and answer "no section" (MainWindowMenusNotBuilt.cpp).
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
  static QString Plain(const QString& text);
  static QString TitleOf(const QString& file);
  static const CommandHelp* HelpForCommand(const QString& handId);
  static const PanelHelp* HelpFor(const QString& name);
};
