#include "help/Manual.h"

void Manual::Draw(QTextDocument* document, const QString& markdown) {
  if (!document) return;
  document->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                   QTextDocument::MarkdownNoHTML));
}
