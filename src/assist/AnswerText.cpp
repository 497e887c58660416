#include "assist/AnswerText.h"

#include <QFontDatabase>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// The document itself reads any file a relative or file address names when the view
// gives nothing back, so it is told to load nothing as well.
class AnswerDocument : public QTextDocument {
 public:
  explicit AnswerDocument(QObject* parent) : QTextDocument(parent) {
    setDefaultStyleSheet(QStringLiteral("pre, code { font-family: monospace; }"));
  }

 protected:
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

AnswerText::AnswerText(QWidget* parent) : QTextBrowser(parent) {
  setDocument(new AnswerDocument(this));
  setFrameShape(QFrame::NoFrame);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

AnswerText::~AnswerText() = default;

void AnswerText::Answer(const QString& text) {
  // A fresh document is filled before the view lays it out: replacing the text of one
  // already laid out costs many times more on a long answer.
  auto* doc = new AnswerDocument(this);
  doc->setMarkdown(text);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  QTextCursor batch(doc);
  batch.beginEditBlock();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat format = block.blockFormat();
    if (!format.hasProperty(QTextFormat::BlockCodeFence) && !format.hasProperty(QTextFormat::BlockCodeLanguage))
      continue;
    QTextCursor cursor(block);
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    QTextCharFormat code;
    code.setFont(fixed);
    code.setFontFixedPitch(true);
    cursor.mergeCharFormat(code);
  }
  batch.endEditBlock();
  const QPointer<QTextDocument> old = document();
  setDocument(doc);
  if (old && old != doc) delete old;
  Fit();
}

void AnswerText::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  Fit();
}

// An answer names pictures and style sheets by any path or address it likes; none is
// ever fetched.
QVariant AnswerText::loadResource(int, const QUrl&) { return {}; }

void AnswerText::Fit() {
  document()->setTextWidth(std::max(1, viewport()->width()));
  const int height = int(std::ceil(document()->size().height())) + 8;
  setFixedHeight(std::max(24, height));
}
