/*
 * Hands Markdown to the answer view and checks the document, the height and the link behaviour
 * that result. Plain Qt classes serve as the reference: a text browser that does load pictures,
 * and a text document that reads the same Markdown in one go. The view sets its own height from
 * its document, so the tests give it a width first and then compare heights. The longest test
 * feeds an answer in growing pieces and requires the same document at each step as one reading of
 * that piece gives.
 */
#include "KeskTest.h"

#include "assist/AnswerText.h"

#include <QFontDatabase>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// Reaches the view's resource loader, as the document would.
struct AnswerTextProbe : AnswerText {
  // No parent is passed, so each probe is owned by the test that declares it.
  AnswerTextProbe() : AnswerText(nullptr) {}
  using AnswerText::loadResource;
};

// The font of the first block that is, or is not, a code block.
QFont AnswerTextFontOf(const QTextDocument* document, bool code) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // An indented block has no fence, so the fence property alone would miss it; the language
    // property is looked at as well.
    const QTextBlockFormat format = block.blockFormat();
    const bool isCode = format.hasProperty(QTextFormat::BlockCodeFence) ||
                        format.hasProperty(QTextFormat::BlockCodeLanguage);
    // The length of a block counts its closing separator, so 1 means an empty block, which has no
    // fragment to take a font from. When no block qualifies, the caller gets a default font.
    if (isCode == code && block.length() > 1) return block.begin().fragment().charFormat().font();
  }
  return {};
}

}  // namespace

class AnswerTextTest : public QObject {
  Q_OBJECT

 private slots:
  void anAnswerLoadsNothingItNames() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    // The picture is really written to disk, so a view that tried to load it would succeed. A
    // missing file would let the checks below pass for the wrong reason.
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    const QUrl onDisk = QUrl::fromLocalFile(picture);
    const QUrl onNet(QStringLiteral("https://example.test/x.png"));
    const QString markdown = QStringLiteral("See ![p](%1) and ![n](%2).").arg(onDisk.toString(), onNet.toString());

    QTextBrowser plain;  // the same Markdown in a plain browser does load the file
    plain.setMarkdown(markdown);
    QVERIFY(plain.document()->resource(QTextDocument::ImageResource, onDisk).isValid());

    AnswerText text(nullptr);
    text.resize(300, 50);
    text.Answer(markdown);
    // Painting the view gives it the occasion to ask for the pictures. The checks after it then
    // ask the document directly, which would pass the request on to the view.
    text.grab();
    QVERIFY(!text.document()->resource(QTextDocument::ImageResource, onDisk).isValid());
    QVERIFY(!text.document()->resource(QTextDocument::ImageResource, onNet).isValid());
    QVERIFY(!text.document()->resource(QTextDocument::StyleSheetResource, onDisk).isValid());
  }

  void theHeightFollowsTheText() {
    AnswerText text(nullptr);
    text.resize(300, 10);
    text.show();
    text.Answer(QString());
    // The height is the document height rounded up plus 8, and at least 24. A document 15 high
    // would give 23 and so 24; one 61.3 high gives 62 + 8 = 70. The later checks leave out the
    // minimum because their texts are taller than that.
    QCOMPARE(text.height(), std::max(24, int(std::ceil(text.document()->size().height())) + 8));
    text.Answer(QStringLiteral("one line\n\n```\nwall = 3 mm\n```\n"));
    const int shortHeight = text.height();
    QCOMPARE(shortHeight, int(std::ceil(text.document()->size().height())) + 8);
    QTextBlock code = text.document()->begin();
    while (code.isValid() && !code.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) code = code.next();
    QVERIFY(code.isValid());
    QCOMPARE(code.begin().fragment().charFormat().font().family(),
             QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QString longer;
    for (int i = 0; i < 40; ++i) longer += QStringLiteral("The wall of rib %1 is 3 mm thick. ").arg(i);
    text.Answer(longer);
    const int wide = text.height();
    QVERIFY(wide > shortHeight);
    // Only the width changes here, the current height being passed back in. The narrower lines
    // wrap more often, so the view has to measure itself again on a resize and not just on a new
    // answer.
    text.resize(120, text.height());
    QVERIFY(text.height() > wide);
    QCOMPARE(text.height(), int(std::ceil(text.document()->size().height())) + 8);
  }

  void codeBlocksAreFixedPitch_data() {
    QTest::addColumn<QString>("markdown");
    // The three forms are marked differently in the document: a bare fence, a fence with a
    // language, and indentation without any fence.
    QTest::newRow("fenced") << QStringLiteral("The wall:\n\n```\nwall = 3 mm\n```\n\nThat is all.");
    QTest::newRow("fenced with a language") << QStringLiteral("The wall:\n\n```python\nwall = 3\n```\n\nThat is all.");
    QTest::newRow("indented") << QStringLiteral("The wall:\n\n    wall = 3 mm\n\nThat is all.");
  }
  void codeBlocksAreFixedPitch() {
    QFETCH(QString, markdown);
    AnswerText text(nullptr);
    text.resize(300, 50);
    text.Answer(markdown);
    const QFont code = AnswerTextFontOf(text.document(), true);
    QCOMPARE(code.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // The family alone would not show that the font is flagged as fixed pitch, so both are
    // checked. The prose check guards against the whole document being switched to that font.
    QVERIFY(code.fixedPitch());
    const QFont prose = AnswerTextFontOf(text.document(), false);
    QVERIFY(!prose.fixedPitch());
  }

  void nothingIsLoadedAndLinksAreNotFollowed() {
    AnswerTextProbe text;
    // The loader is called directly with a web address, a relative name and a local file for each
    // type, so the refusal does not depend on what a document happens to ask for.
    for (int type : {int(QTextDocument::ImageResource), int(QTextDocument::StyleSheetResource),
                     int(QTextDocument::HtmlResource), int(QTextDocument::MarkdownResource)})
      for (const QUrl& url : {QUrl(QStringLiteral("https://example.test/x.png")), QUrl(QStringLiteral("x.png")),
                              QUrl::fromLocalFile(QStringLiteral("/etc/hostname"))})
        QVERIFY(!text.loadResource(type, url).isValid());
    // With openLinks off the browser still emits anchorClicked but does not move to the target.
    // The click further down relies on both halves.
    QVERIFY(!text.openLinks());
    QVERIFY(!text.openExternalLinks());
    QCOMPARE(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(text.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // An ignored width lets the layout decide how wide the view is, and a fixed height keeps the
    // layout from stretching or squeezing what the view set for itself. With both scroll bars off,
    // text beyond that height could not be reached.
    QCOMPARE(text.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(text.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    text.resize(300, 50);
    text.show();
    text.Answer(QStringLiteral("[the spec](other.md) and more"));
    const QString before = text.toMarkdown();
    QSignalSpy clicked(&text, &QTextBrowser::anchorClicked);
    const QRect first = text.cursorRect(QTextCursor(text.document()));
    // The link starts at the first character, so a point four pixels right of the first cursor
    // position lies on it. The cursor rectangle is in viewport coordinates, which is why the click
    // goes to the viewport.
    QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, first.center() + QPoint(4, 0));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toUrl(), QUrl(QStringLiteral("other.md")));
    // Unchanged text and an empty source show that the click was reported without the browser
    // opening other.md.
    QCOMPARE(text.toMarkdown(), before);
    QVERIFY(text.source().isEmpty());
  }

  // A streamed answer is handed each longer text in turn; at every step the view must
  // read as if it had been handed that text alone.
  void aGrowingAnswerReadsAsAWholeOne_data() {
    QTest::addColumn<QString>("markdown");
    // A blank line inside a fence does not end the code, so text such as "Looks like prose" has to
    // stay code although it follows one.
    QTest::newRow("paragraphs and code") << QStringLiteral(
        "The wall is **3 mm**.\n\nIt holds.\n\n```cpp\nwall = 3;\n\nLooks like prose\n```\n\nAfter the code.\n\n"
        "Last words with `code`.\n\n```\nwall = 4;\n   \nAlso like prose\n```\n\nDone.\n");
    // A blank line does not end a list item either: the indented "still a" belongs to the item
    // above it.
    QTest::newRow("lists") << QStringLiteral(
        "- one\n- two\n\nAfter the list.\n\n1. first\n2. second\n\nThen more **bold** text.\n\n- a\n\n  still a\n\n"
        "Out\n");
    // The second table has no outer bars. "Pad | 10" is a plain paragraph until the line of dashes
    // arrives and turns it into a table head, so text already shown has to change.
    QTest::newRow("table") << QStringLiteral(
        "Sizes:\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nAfter the table.\n\nPad | 10\n---|---\nx | y\n\nEnd.\n");
    QTest::newRow("quote and headings") << QStringLiteral(
        "# Title\n\n> quoted\n\nPlain after.\n\nSub\n---\n\n> again\nlazy\n\nLast *line*.\n");
    QTest::newRow("fences of each kind") << QStringLiteral(
        "```x```\n\nWord\n\n~~~\nin\n\nFence text\n  ~~~\n\nStill in\n~~~~\n\nOut.\n\n    indented\n\nProse.\n");
    // The target of [w] comes two paragraphs after its use, so a paragraph that looked finished
    // becomes a link later.
    QTest::newRow("link targets and html") << QStringLiteral(
        "See [w].\n\nText here.\n\n[w]: http://x.test\n\nMore.\n\n<div>\n\nraw\n\n</div>\n\nEnd.\n");
  }
  void aGrowingAnswerReadsAsAWholeOne() {
    QFETCH(QString, markdown);
    AnswerText streamed(nullptr);
    streamed.resize(260, 50);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The text grows by five characters, or by one after a line break. For "- one\n- two\n" the
    // lengths are 1, 6, 7 and 12, so pieces end in the middle of markup as well as at line ends.
    for (qsizetype end = 1; end <= markdown.size(); end += (markdown.at(end - 1) == u'\n' ? 1 : 5)) {
      const QString text = markdown.left(end);
      streamed.Answer(text);
      AnswerText fresh(nullptr);
      fresh.resize(260, 50);
      fresh.Answer(text);
      // The whole text read at once, its code blocks in the fixed font.
      QTextDocument whole;
      // The default font is part of the HTML and of the layout, so the reference takes it from the
      // view before the two are compared.
      whole.setDefaultFont(streamed.document()->defaultFont());
      whole.setMarkdown(text);
      for (QTextBlock block = whole.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().hasProperty(QTextFormat::BlockCodeFence) &&
            !block.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage))
          continue;
        QTextCursor cursor(block);
        // The last position of a block is its separator; the selection stops before it, so the
        // code font goes on the characters alone.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextCharFormat code;
        code.setFont(fixed);
        code.setFontFixedPitch(true);
        // Merging keeps the other properties of the text, where setting the format would drop them
        // and make the HTML differ.
        cursor.mergeCharFormat(code);
      }
      // The sizes can be compared only when both documents wrap at the same width.
      whole.setTextWidth(streamed.document()->textWidth());
      for (const AnswerText* view : {&streamed, &fresh}) {
        QCOMPARE(view->document()->toHtml(), whole.toHtml());
        QCOMPARE(view->document()->size(), whole.size());
      }
    }
  }

  void answeringTwiceIsAnsweringOnce() {
    const QString markdown = QStringLiteral("# Wall\n\nThe wall is *3 mm*.\n\n```\nwall = 3\n```\n");
    AnswerText once(nullptr);
    AnswerText twice(nullptr);
    for (AnswerText* text : {&once, &twice}) {
      text->resize(260, 50);
      text->show();
    }
    once.Answer(markdown);
    twice.Answer(markdown);
    // The same text a second time must neither append to the document nor change the height.
    twice.Answer(markdown);
    QCOMPARE(twice.toHtml(), once.toHtml());
    QCOMPARE(twice.height(), once.height());
    QVERIFY(!twice.verticalScrollBar()->isVisible());
  }
};

KESK_TEST(AnswerTextTest)
#include "AnswerTextTest.moc"
