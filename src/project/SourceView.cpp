/*
 * Loads a record file into a read-only text, looks for a field in it and reports where it stands.
 * Show does the work and leaves the result in the members found, bandLine, column, linesCarrying
 * and why; NoteState only turns those members into label texts. The lookup has two stages: the
 * exact value by its field path, then any line that carries the path's last key.
 */
#include "project/SourceView.h"
#include "common/Figures.h"

#include "common/HandId.h"
#include "common/Style.h"
#include "common/CodeTokens.h"
#include "common/FieldSpans.h"
#include "project/SpecText.h"
#include "sheets/SheetRows.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

const QColor kSourceGrey(0x8a, 0x8f, 0x98);
const QColor kSourceLight(0xc8, 0xc8, 0xc8);
const QColor kFieldBand(0x00, 0x70, 0xe0, 70);

}  // namespace

SourceView::SourceView(QWidget* parent) : QWidget(parent) {
  const SheetRows::TextTop top = SheetRows::BuildTextTop(this, "SourceViewHeading", "SourceViewState");
  heading = top.title;
  heading->setToolTip(SheetRows::kRowCue);
  state = top.info;

  text = new SpecText(this);
  text->setObjectName(QStringLiteral("SourceViewText"));
  HandId(text, QStringLiteral("source.text"));
  text->setReadOnly(true);
  top.outer->addWidget(text, 1);

  auto* strip = new QWidget(this);
  strip->setAttribute(Qt::WA_StyledBackground, true);
  strip->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(0x2f, 0x2f, 0x2f).name()));
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(8, 5, 8, 5);
  info = new QLabel(strip);
  info->setObjectName(QStringLiteral("SourceViewInfo"));
  // Plain text keeps markup characters in a field name or reason from being rendered.
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setStyleSheet(Style::Ink(kSourceGrey, false));
  stripLayout->addWidget(info, 1);
  top.outer->addWidget(strip, 0);

  NoteState();
}

// The members change only after the file has been read, so a refused call leaves the page on the
// file it showed before.
bool SourceView::Show(const QString& file, const QString& field, QString& reason) {
  if (!QFileInfo::exists(file)) {
    reason = QStringLiteral("there is no file at %1, so no source was opened").arg(file);
    return false;
  }
  QByteArray bytes;
  if (!ReadTextFileForView(file, bytes, reason)) return false;
  path = file;
  fieldPath = field;

  // The old highlighter goes first, or two would colour the same document. On the first call the
  // pointer is null and delete does nothing.
  delete highlighter;
  highlighter = new SpecHighlighter(text->document(), CodeKindOf(path));
  text->setPlainText(QString::fromUtf8(bytes));
  text->FixLineHeight();

  // Searched in the document's own text, not in the bytes, because the span is used as cursor
  // positions. A multi-byte character, or a line break of two characters, would shift every later
  // byte offset.
  const QString shown = text->toPlainText();
  const FieldSpan span = FieldSpanInJson(shown, fieldPath);
  found = span.found;
  why = span.why;
  if (found) {
    linesCarrying = 1;
    column = span.column;
    bandLine = span.line;
  } else {
    // The key alone can stand on several lines; the first is banded and the number is kept for the
    // info line.
    const QList<int> lines = LinesCarryingKey(shown, LastNameInFieldPath(fieldPath));
    linesCarrying = static_cast<int>(lines.size());
    column = 0;
    // Lines count from 1 here, and 0 means that no line is banded.
    bandLine = lines.isEmpty() ? 0 : lines.first();
  }
  text->BandLine(bandLine, kFieldBand);

  QTextCursor cursor(text->document());
  if (found) {
    // The first call drops the anchor at the value's start, the second drags the selection to its
    // end.
    cursor.setPosition(span.start);
    cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
  } else if (bandLine > 0) {
    cursor = QTextCursor(text->document()->findBlockByNumber(bandLine - 1));
  }
  text->setTextCursor(cursor);
  // Without a target the cursor stays at the start and nothing is scrolled to the middle.
  if (found || bandLine > 0) text->centerCursor();
  NoteState();
  return true;
}

void SourceView::NoteState() {
  if (path.isEmpty()) {
    heading->setText(QStringLiteral("No record open"));
    state->setText(QStringLiteral("No source open"));
    info->setText(QStringLiteral("Source on a record page to open one"));
  } else {
    const QFileInfo file(path);
    heading->setText(file.fileName());
    state->setText(QStringLiteral("read only    %1    %2")
                       .arg(file.absolutePath(), Count(text->blockCount(), QStringLiteral("line"), QString())));
    const QString last = LastNameInFieldPath(fieldPath);
    if (fieldPath.isEmpty()) {
      info->setText(QStringLiteral("No field named"));
    } else if (found) {
      // One arg call with several strings fills all places in a single pass, so a "%2" inside the
      // field path is not taken for a place.
      info->setText(QStringLiteral("%1 at line %2, column %3, value selected")
                        .arg(fieldPath, QString::number(bandLine), QString::number(column)));
    } else if (bandLine > 0) {
      const QString more = linesCarrying > 1
                               ? QStringLiteral(", the first of %1 lines carrying it").arg(linesCarrying)
                               : QString();
      info->setText(
          QStringLiteral("%1  -  the key \"%2\" is on line %3%4").arg(why, last, QString::number(bandLine), more));
    } else {
      info->setText(QStringLiteral("%1  -  no line carries the key \"%2\" either").arg(why, last));
    }
  }
  info->setStyleSheet(Style::Ink(bandLine > 0 ? kSourceLight : kSourceGrey, false));
}

QString SourceView::Text() const {
  return text->toPlainText();
}

QString SourceView::SelectedText() const {
  // The document's paragraph separators read back as line feeds.
  return text->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

QString SourceView::InfoLine() const {
  return info->text();
}

bool SourceView::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, info, "control", "source view", name, reason);
}
