#include "assist/AnswerText.h"

#include <QFontDatabase>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace {

// The document itself reads any file a relative or file address names when the view
// gives nothing back, so it is told to load nothing as well.
class AnswerDocument : public QTextDocument {
 public:
  explicit AnswerDocument(QObject* parent) : QTextDocument(parent) {
    setDefaultStyleSheet(QStringLiteral("pre, code { font-family: monospace; }"));
    // The view is read-only: keeping every streamed edit for an undo would only grow.
    setUndoRedoEnabled(false);
  }

 protected:
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Reads the Markdown into the document and sets each code block in the fixed-pitch font.
void AnswerRead(QTextDocument* doc, const QString& markdown) {
  doc->setMarkdown(markdown);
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
}

// Whether the text read so far ends in a block that what follows a blank line can never
// join: not a list, a quotation or a table.
bool AnswerEndsClosed(const QTextDocument* doc) {
  const QTextBlock last = doc->lastBlock();
  return last.length() > 1 && !last.textList() && !last.blockFormat().hasProperty(QTextFormat::BlockQuoteLevel);
}

constexpr qsizetype kAnswerNoCut = -1;
constexpr qsizetype kAnswerUncuttable = -2;

// Whether a plain paragraph begins at that place of the text: a letter, and no cell
// bar on its first line that could make it a table's head.
bool AnswerOpensParagraph(const QString& text, qsizetype at) {
  if (at >= text.size() || !text.at(at).isLetter()) return false;
  const qsizetype newline = text.indexOf(u'\n', at);
  return !QStringView(text).mid(at, newline < 0 ? -1 : newline - at).contains(u'|');
}

// The last place after from where a plain paragraph begins, after a blank line and
// outside any code fence; what stands before it reads the same whatever follows. A text
// with a line that opens raw HTML (which may run over blank lines) or defines a link
// target (which reaches back to earlier lines) is never cut.
qsizetype AnswerLastCut(const QString& text, qsizetype from) {
  qsizetype cut = kAnswerNoCut;
  bool fenced = false;
  QChar fenceChar;
  qsizetype fenceLength = 0;
  bool afterBlank = false;
  for (qsizetype pos = from; pos < text.size();) {
    const qsizetype newline = text.indexOf(u'\n', pos);
    const qsizetype eol = newline >= 0 ? newline : text.size();
    const QStringView line = QStringView(text).mid(pos, eol - pos);
    qsizetype indent = 0;
    int columns = 0;
    while (indent < line.size() && (line[indent] == u' ' || line[indent] == u'\t')) {
      columns += line[indent] == u'\t' ? 4 : 1;
      ++indent;
    }
    const QStringView rest = line.mid(indent);
    qsizetype run = 0;
    const QChar lead = rest.isEmpty() ? QChar() : rest[0];
    if (lead == u'`' || lead == u'~')
      while (run < rest.size() && rest[run] == lead) ++run;
    if (fenced) {
      if (columns <= 3 && lead == fenceChar && run >= fenceLength && rest.mid(run).trimmed().isEmpty())
        fenced = false;
    } else {
      if (columns <= 3 && (lead == u'<' || lead == u'[')) return kAnswerUncuttable;
      if (afterBlank && pos > from && AnswerOpensParagraph(text, pos)) cut = pos;
      // Opening fences are taken at any depth, closing ones only as the reader does: a
      // cut is then missed at worst, never made inside a code block.
      if (run >= 3 && !(lead == u'`' && rest.mid(run).contains(u'`'))) {
        fenced = true;
        fenceChar = lead;
        fenceLength = run;
      }
    }
    afterBlank = rest.trimmed().isEmpty();
    pos = eol + 1;
  }
  return cut;
}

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

void AnswerText::Append(QTextDocument* doc, const QTextDocument& part) {
  QTextCursor end(doc);
  end.movePosition(QTextCursor::End);
  end.insertBlock();
  const int first = end.position();
  end.insertFragment(QTextDocumentFragment(&part));
  // The fragment brings the text and formats of its blocks, but its first block takes
  // the format of the block it lands in.
  QTextCursor block(doc);
  block.setPosition(first);
  block.setBlockFormat(part.begin().blockFormat());
  block.setBlockCharFormat(part.begin().charFormat());
}

void AnswerText::Answer(const QString& text) {
  // The paragraph at the settled start may still be growing: it must still open one.
  const bool grows = settled > 0 && QStringView(text).left(settled) == QStringView(shown).left(settled) &&
                     AnswerOpensParagraph(text, settled);
  const qsizetype cut = AnswerLastCut(text, grows ? settled : 0);
  if (grows && cut != kAnswerUncuttable) {
    // Only what follows the settled start is read again, and laid out again.
    QTextDocument* doc = document();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    edit.setPosition(settledAt - 1);
    edit.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    if (cut > settled) {
      AnswerDocument part(nullptr);
      AnswerRead(&part, text.mid(settled, cut - settled));
      if (AnswerEndsClosed(&part)) {
        Append(doc, part);
        settledAt = doc->characterCount();
        settled = cut;
      }
    }
    AnswerDocument rest(nullptr);
    AnswerRead(&rest, text.mid(settled));
    Append(doc, rest);
    edit.endEditBlock();
  } else {
    // A fresh document is filled before the view lays it out: replacing the text of one
    // already laid out costs many times more on a long answer.
    auto* doc = new AnswerDocument(this);
    settled = 0;
    if (cut > 0) {
      AnswerRead(doc, text.left(cut));
      if (AnswerEndsClosed(doc)) {
        settledAt = doc->characterCount();
        settled = cut;
        AnswerDocument rest(nullptr);
        AnswerRead(&rest, text.mid(cut));
        Append(doc, rest);
      } else {
        AnswerRead(doc, text);
      }
    } else {
      AnswerRead(doc, text);
    }
    const QPointer<QTextDocument> old = document();
    setDocument(doc);
    if (old && old != doc) delete old;
  }
  shown = text;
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
  // Setting the width lays the whole document out again, even the same width.
  const qreal width = std::max(1, viewport()->width());
  if (document()->textWidth() != width) document()->setTextWidth(width);
  const int height = int(std::ceil(document()->size().height())) + 8;
  setFixedHeight(std::max(24, height));
}
