#pragma once

// The view that shows one chat message's text: Markdown rendered with fixed-width code
// on a dark band, thin table borders, numbers kept on one line with their units and a
// small mark after each number a checked claim names. It loads nothing from outside and
// is always exactly as tall as its text; it never scrolls.

#include "assist/ChatRules.h"

#include <QImage>
#include <QList>
#include <QTextBrowser>

// The picture of a number mark: a tick when confirmed, an open circle otherwise, 11
// logical pixels square on a transparent ground at the application's pixel ratio.
QImage MarkImage(bool confirmed);

class ChatText : public QTextBrowser {
 public:
  explicit ChatText(QWidget* parent = nullptr);
  ~ChatText() override;

  void Show(const QString& markdown, const QList<ChatRules::NumberMark>& marks);
  const QString& Shown() const { return shown; }
  int MarksPlaced() const { return marksPlaced; }
  // The names under which the last showing registered its two mark images.
  const QString& ConfirmedName() const { return confirmedName; }
  const QString& UnconfirmedName() const { return unconfirmedName; }

  QVariant loadResource(int type, const QUrl& url) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitHeight();

  QString shown;
  int marksPlaced = 0;
  QString confirmedName;
  QString unconfirmedName;
};
