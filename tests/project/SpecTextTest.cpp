/*
 * Checks the spec editor's line number gutter, its multi-line comment colouring and its one banded
 * line. The tests build a fresh SpecText, set plain text and read the result back from the widget,
 * its viewport or the document's blocks, so none depends on another. Colour checks go through
 * Colours, which turns a block's layout formats into one comparable string.
 */
#include "KeskTest.h"

#include "common/CodeTokens.h"
#include "project/SpecText.h"

#include <QFontMetrics>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// "start+length #colour" for each coloured range of a line, as the highlighter left it.
QString Colours(const QTextBlock& block) {
  QStringList said;
  // A syntax highlighter stores its colours in the block's layout and not in the document's
  // character formats, so a cursor's charFormat would not show them.
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    said << QStringLiteral("%1+%2 %3").arg(range.start).arg(range.length).arg(range.format.foreground().color().name());
  return said.join(QStringLiteral(", "));
}

QString NumberedLines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines << QStringLiteral("line %1").arg(i);
  return lines.join(u'\n');
}

}  // namespace

class SpecTextTest : public QObject {
  Q_OBJECT

 private slots:
  // The gutter has room for at least three digits: 99 and 999 lines give the same width, and 1000
  // lines need a fourth. The viewport's left edge has to move by the same amount, or text would
  // run under the numbers.
  void GutterGrowsWithTheLineCount() {
    SpecText text(nullptr);
    const int nine = QFontMetrics(text.font()).horizontalAdvance(u'9');
    text.setPlainText(NumberedLines(99));
    QCOMPARE(text.GutterWidth(), 3 * nine + 18);
    text.setPlainText(NumberedLines(999));
    QCOMPARE(text.GutterWidth(), 3 * nine + 18);
    QCOMPARE(text.viewport()->geometry().left() - text.contentsRect().left(), 3 * nine + 18);
    text.setPlainText(NumberedLines(1000));
    QCOMPARE(text.GutterWidth(), 4 * nine + 18);
    QCOMPARE(text.viewport()->geometry().left() - text.contentsRect().left(), 4 * nine + 18);
  }

  // A block comment opened on one line colours the next, and closing it on the first
  // line recolours the lines after it.
  void TheCarryRecoloursFollowingLines() {
    SpecText text(nullptr);
    auto* highlighter = new SpecHighlighter(text.document(), CodeKind::TypeScript);
    text.setPlainText(QStringLiteral("/* a\nb */ 1\nc"));
    const QString comment = CodeInkColour(CodeInk::Comment).name();
    const QString number = CodeInkColour(CodeInk::Number).name();
    QCOMPARE(Colours(text.document()->findBlockByNumber(0)), "0+4 " + comment);
    QCOMPARE(Colours(text.document()->findBlockByNumber(1)), "0+4 " + comment + ", 5+1 " + number);
    QCOMPARE(text.document()->findBlockByNumber(1).userState(), int(CodeCarry::None));

    QTextCursor end(text.document()->findBlockByNumber(0));
    end.movePosition(QTextCursor::EndOfBlock);
    // Only the first block is edited; the second changes colour because the carry into it is now
    // None.
    end.insertText(QStringLiteral(" */"));
    QCOMPARE(Colours(text.document()->findBlockByNumber(0)), "0+7 " + comment);
    // "*" and "/" are two marks side by side, one range of the same colour.
    QCOMPARE(Colours(text.document()->findBlockByNumber(1)),
             "2+2 " + CodeInkColour(CodeInk::Punctuation).name() + ", 5+1 " + number);
    QCOMPARE(highlighter->kind, CodeKind::TypeScript);
  }

  void BandsOneLineAtATime() {
    SpecText text(nullptr);
    text.setPlainText(QStringLiteral("a\nb\nc"));
    const QColor band(0x8a, 0x8f, 0x98, 70);
    text.BandLine(2, band);
    QCOMPARE(text.extraSelections().size(), 2);
    QCOMPARE(text.extraSelections()[1].cursor.blockNumber(), 1);
    QCOMPARE(text.extraSelections()[1].format.background().color(), band);
    // The text has three lines, so 4 removes the old band and draws none, as 0 does.
    text.BandLine(4, band);
    QCOMPARE(text.extraSelections().size(), 1);
    text.BandLine(0, band);
    QCOMPARE(text.bandLine, 0);
    QCOMPARE(text.extraSelections().size(), 1);
  }
};

KESK_TEST(SpecTextTest)
#include "SpecTextTest.moc"
