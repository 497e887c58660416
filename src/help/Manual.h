#pragma once

// The built-in manual's drawing of Markdown text (so far only what the sample panels use).

#include <QString>
#include <QTextDocument>

class Manual {
 public:
  // Replaces the document's content by the rendering of markdown: GitHub's dialect,
  // with raw HTML switched off so that a file's markup can never inject anything.
  static void Draw(QTextDocument* document, const QString& markdown);
};
