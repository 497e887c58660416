#pragma once

// The read-only view an assistant's answer is shown in: Markdown, code blocks in the
// fixed-pitch font, as tall as its text. It loads nothing an answer names (no image,
// no style sheet, from disk or the network) and follows no link.

#include <QTextBrowser>

class AnswerText : public QTextBrowser {
 public:
  explicit AnswerText(QWidget* parent);
  ~AnswerText() override;

  // Shows the text as Markdown and fits the view's height to it; called again as
  // streamed text arrives.
  void Answer(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void Fit();
};
