#pragma once

// The read-only view an assistant's answer is shown in: Markdown, code blocks in the
// fixed-pitch font, as tall as its text. It loads nothing an answer names (no image,
// no style sheet, from disk or the network) and follows no link.

#include <QString>
#include <QTextBrowser>

class QTextDocument;

class AnswerText : public QTextBrowser {
 public:
  explicit AnswerText(QWidget* parent);
  ~AnswerText() override;

  // Shows the text as Markdown and fits the view's height to it; called again as
  // streamed text arrives. A text that only grows the one shown reads again only what
  // follows the last paragraph that cannot change any more.
  void Answer(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void Fit();
  // Appends a document read apart as blocks of their own at the document's end.
  static void Append(QTextDocument* doc, const QTextDocument& part);

  // The text shown; the length of its start that stays as it is drawn while the text
  // only grows; and where in the document the blocks of the rest begin.
  QString shown;
  qsizetype settled = 0;
  int settledAt = 0;
};
