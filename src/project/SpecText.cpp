/*
 * Reads text files under a size cap and shows text in a plain text edit with a line-number gutter,
 * marked lines and syntax colours. SpecText owns the gutter widget, which passes its size and
 * painting back to SpecText. Signals from the edit keep the gutter's width, scroll position and
 * the current-line mark in step. SpecHighlighter colours one block at a time and hands multi-line
 * state on through Qt's block states.
 */
#include "project/SpecText.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

const QColor kPanel(0x1a, 0x1a, 0x1a);
const QColor kGutterGrey(0x8a, 0x8f, 0x98);
const QColor kGutterLight(0xc8, 0xc8, 0xc8);

}  // namespace

// Returns true with the content in bytes, or false with a full sentence in why. On success why is
// left as it was.
bool ReadTextFileForView(const QString& path, QByteArray& bytes, QString& why) {
  // Path and reason are filled in by one two-argument call, so a path that itself contains "%2" is
  // not substituted again.
  const QString sentence = QStringLiteral("%1 would not open for reading: %2");
  const QFileInfo info(path);
  // Also catches a missing path, a folder or a pipe, before any attempt to open it.
  if (!info.isFile()) {
    why = sentence.arg(path, QStringLiteral("it is not a regular file"));
    return false;
  }
  if (info.size() > kTextFileCap) {
    why = sentence.arg(path, QStringLiteral("it holds %1 bytes, and this window shows text files of up to %2 bytes")
                                 .arg(QString::number(info.size()), QString::number(kTextFileCap)));
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = sentence.arg(path, file.errorString());
    return false;
  }
  // The file may have grown since it was looked at: never read past the cap.
  bytes = file.read(kTextFileCap + 1);
  // The one extra byte requested above is what tells a file of exactly the cap, which is accepted,
  // from a longer one. The partial content is cleared so that a caller cannot show it.
  if (bytes.size() > kTextFileCap) {
    bytes.clear();
    why = sentence.arg(path, QStringLiteral("it holds more than %1 bytes, and this window shows text files of up to "
                                            "%1 bytes")
                                 .arg(QString::number(kTextFileCap)));
    return false;
  }
  return true;
}

SpecGutter::SpecGutter(SpecText* text) : QWidget(text), text(text) {}

QSize SpecGutter::sizeHint() const {
  return QSize(text->GutterWidth(), 0);
}

// The painting lives in SpecText because the block geometry it needs is protected in
// QPlainTextEdit.
void SpecGutter::paintEvent(QPaintEvent* event) {
  text->PaintGutter(event);
}

SpecText::SpecText(QWidget* parent) : QPlainTextEdit(parent) {
  // Asked for by name; where it is missing the monospace hint picks the system's.
  QFont font(QStringLiteral("Droid Sans Mono"));
  font.setFamilies({QStringLiteral("Droid Sans Mono")});
  font.setPointSize(14);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setWeight(QFont::Normal);
  setFont(font);
  // Tab stops are measured in pixels, so they are worked out from the font chosen above: four
  // blanks wide.
  setTabStopDistance(4 * QFontMetricsF(font).horizontalAdvance(u' '));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  FixLineHeight();
  setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 0;  selection-background-color: "
                               "%3; selection-color: %4; }")
                    .arg(QColor(0x0f, 0x0f, 0x0f).name(), QColor(0xc0, 0xc0, 0xc0).name(),
                         QColor(0x00, 0x70, 0xe0).name(), QColor(0xff, 0xff, 0xff).name()));
  // The gutter has to exist before the connections and calls below, since ScrollGutter and
  // resizeEvent use it without a check. As a child of this widget it is deleted with it.
  gutter = new SpecGutter(this);
  connect(this, &QPlainTextEdit::blockCountChanged, this, &SpecText::NoteGutterWidth);
  connect(this, &QPlainTextEdit::updateRequest, this, &SpecText::ScrollGutter);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &SpecText::MarkCurrentLine);
  NoteGutterWidth();
  MarkCurrentLine();
}

// Formats the blocks present at the time of the call. Merging changes only the line height and
// keeps other block properties, but it still counts as a change to the document.
void SpecText::FixLineHeight() {
  QTextBlockFormat format;
  format.setLineHeight(kLineHeight, QTextBlockFormat::FixedHeight);
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(format);
}

void SpecText::WrapMarked() {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Only the first visual line of a block carries its number, counted from 1; wrapped lines below it
// carry the continuation mark.
QString SpecText::GutterText(const QTextBlock& block, int line) const {
  return line == 0 ? QString::number(block.blockNumber() + 1) : QString(kContinued);
}

int SpecText::GutterWidth() const {
  int digits = 1;
  for (int count = qMax(1, blockCount()); count >= 10; count /= 10) ++digits;
  digits = qMax(3, digits);
  return digits * fontMetrics().horizontalAdvance(u'9') + 18;
}

void SpecText::NoteGutterWidth() {
  setViewportMargins(GutterWidth(), 0, 0, 0);
}

void SpecText::ScrollGutter(const QRect& rect, int dy) {
  // A scroll moves the pixels already painted; otherwise only the strip beside the changed text is
  // repainted.
  if (dy != 0) {
    gutter->scroll(0, dy);
  } else {
    gutter->update(0, rect.y(), gutter->width(), rect.height());
  }
  if (rect.contains(viewport()->rect())) NoteGutterWidth();
}

void SpecText::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect inside = contentsRect();
  // The gutter lies in the left margin that NoteGutterWidth reserves, so both must take their
  // width from GutterWidth.
  gutter->setGeometry(QRect(inside.left(), inside.top(), GutterWidth(), inside.height()));
}

void SpecText::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter);
  painter.fillRect(event->rect(), kPanel);
  painter.setFont(font());
  const int cursorBlock = textCursor().blockNumber();
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  int bottom = top + qRound(blockBoundingRect(block).height());
  const int width = GutterWidth();
  const int height = fontMetrics().height();
  // Walks down from the first visible block and stops below the area to repaint, so the cost does
  // not grow with the length of the file.
  while (block.isValid() && top <= event->rect().bottom()) {
    if (block.isVisible() && bottom >= event->rect().top()) {
      painter.setPen(block.blockNumber() == cursorBlock ? kGutterLight : kGutterGrey);
      // A block without a layout or laid-out lines counts as one line and still gets its number;
      // lineAt is only asked for later lines.
      const int lines = block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
      for (int line = 0; line < lines; ++line) {
        const int y = line == 0 ? top : top + qRound(block.layout()->lineAt(line).y());
        painter.drawText(0, y, width - 8, height, Qt::AlignRight, GutterText(block, line));
      }
    }
    block = block.next();
    top = bottom;
    bottom = top + qRound(blockBoundingRect(block).height());
  }
}

// Rebuilds both marks each time, because setExtraSelections replaces the whole list.
void SpecText::MarkCurrentLine() {
  QList<QTextEdit::ExtraSelection> bands;
  QTextEdit::ExtraSelection current;
  current.format.setBackground(kPanel);
  current.format.setProperty(QTextFormat::FullWidthSelection, true);
  current.cursor = textCursor();
  // A full-width mark needs only a position. Without clearing, a selection over several lines
  // would tint them all.
  current.cursor.clearSelection();
  bands << current;
  // bandLine counts from 1 and blocks from 0. A number outside the document, such as 0, shows no
  // band.
  if (bandLine >= 1 && bandLine <= blockCount()) {
    QTextEdit::ExtraSelection band;
    band.format.setBackground(bandColour);
    band.format.setProperty(QTextFormat::FullWidthSelection, true);
    band.cursor = QTextCursor(document()->findBlockByNumber(bandLine - 1));
    bands << band;
  }
  setExtraSelections(bands);
}

// The line and colour are stored so that the band survives later cursor moves, which rebuild the
// marks.
void SpecText::BandLine(int line, const QColor& colour) {
  bandLine = line;
  bandColour = colour;
  MarkCurrentLine();
}

SpecHighlighter::SpecHighlighter(QTextDocument* document, CodeKind kind) : QSyntaxHighlighter(document), kind(kind) {
  // The base constructor coloured nothing yet (kind was not set when it ran).
  rehighlight();
}

void SpecHighlighter::highlightBlock(const QString& line) {
  const int above = previousBlockState();
  // Qt reports -1 when there is no block above or it has no state yet. That, like any number past
  // the last known carry, starts the line afresh; InTripleDouble must therefore stay the highest
  // carry value.
  const CodeCarry carryIn =
      above < 0 || above > static_cast<int>(CodeCarry::InTripleDouble) ? CodeCarry::None : static_cast<CodeCarry>(above);
  CodeCarry carryOut = CodeCarry::None;
  const QList<CodeRun> runs = CodeRunsOf(kind, line, carryIn, carryOut);
  for (const CodeRun& run : runs) setFormat(run.start, run.length, CodeInkColour(run.ink));
  // When this state differs from the previous one, Qt highlights the next block too, so opening a
  // multi-line string recolours the lines below it.
  setCurrentBlockState(static_cast<int>(carryOut));
}
