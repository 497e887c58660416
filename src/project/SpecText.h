#pragma once

// The monospaced code view shared by the spec editor, the record source view and the
// G-code view: a line-number gutter, the band of the cursor's line and one coloured
// band line, and a highlighter that colours the text by its kind.

#include "common/CodeTokens.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QWidget>

class SpecText;

// Reads a text file that a person or a record named: only a regular file below the
// size cap, so that a FIFO, a device or a huge file never hangs the window. On
// failure `why` is "%1 would not open for reading: %2" with the path.
bool ReadTextFileForView(const QString& path, QByteArray& bytes, QString& why);
inline constexpr qint64 kTextFileCap = 64ll * 1024 * 1024;

class SpecGutter : public QWidget {
  Q_OBJECT

 public:
  explicit SpecGutter(SpecText* text);

  QSize sizeHint() const override;

  SpecText* text = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class SpecText : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit SpecText(QWidget* parent);

  int GutterWidth() const;
  void BandLine(int line, const QColor& colour);
  void PaintGutter(QPaintEvent* event);
  // Every block of the document gets the fixed line height; setPlainText drops it.
  void FixLineHeight();
  // Lines longer than the view wrap at a word (anywhere in a word longer than the view),
  // never scrolling sideways; each line a line wraps onto shows kContinued in the gutter
  // where a line's number would stand.
  void WrapMarked();
  // What the gutter shows beside visual line `line` of block: the line's number on its
  // first, kContinued on the lines it wraps onto.
  QString GutterText(const QTextBlock& block, int line) const;
  static constexpr QChar kContinued = QChar(0x21AA);

  SpecGutter* gutter = nullptr;
  int bandLine = 0;
  QColor bandColour;

  static constexpr int kLineHeight = 19;

 public slots:
  void NoteGutterWidth();
  void ScrollGutter(const QRect& rect, int dy);
  void MarkCurrentLine();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class SpecHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  SpecHighlighter(QTextDocument* document, CodeKind kind);

  CodeKind kind = CodeKind::Plain;

 protected:
  void highlightBlock(const QString& line) override;
};
