/*
 * Gives answers in Markdown to a ChatText view and checks the text document that comes out:
 * rounded numbers, units held by no-break spaces, code, tables, check marks, refused outside
 * resources and the view's own height. Show takes the answer with the marks to place, and ImagesIn
 * then reads back which images landed in the document, to be compared with the names the view
 * reports. Those names have to be read after the Show they belong to. Tests that need a view build
 * their own, so they share no state. The mark images are also checked directly, and for other
 * pixel ratios in a second run of this program.
 */
#include "KeskTest.h"

#include "assist/AssistChatText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Expected strings are built with this character and compared with toRawText, which keeps it.
// QTextDocument's toPlainText turns it into an ordinary space, so a comparison there could not
// tell a kept unit from a breakable one.
constexpr QChar kTextTestNoBreak(0x00A0);

// The names of the images placed in the document, in order.
QStringList ImagesIn(const QTextDocument* document) {
  QStringList names;
  // Following block.next() from the first block also enters table cells, so the names come in
  // document order wherever the images sit.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) names << it.fragment().charFormat().toImageFormat().name();
  return names;
}

// The text is given as the answer writes it, before rounding: a mark for 12.3456 mm still lands
// after the number that is shown as 12.35 mm.
ChatRules::NumberMark Mark(const QString& text, bool confirmed) {
  ChatRules::NumberMark mark;
  mark.text = text;
  mark.confirmed = confirmed;
  return mark;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row and reads the row with QFETCH.
class AssistChatTextTest : public QObject {
  Q_OBJECT

 private slots:
  void numbersAreRoundedAndKeptWithTheirUnits() {
    ChatText view;
    view.Show(QStringLiteral("The wall is 12.3456 mm"), {});
    QCOMPARE(view.document()->toRawText(), QStringLiteral("The wall is 12.35") + kTextTestNoBreak + QStringLiteral("mm"));
    // Rounding touches the document alone. Shown still gives the answer as it was passed in, with
    // all four decimals.
    QCOMPARE(view.Shown(), QStringLiteral("The wall is 12.3456 mm"));
    QCOMPARE(view.MarksPlaced(), 0);
  }

  void inlineCodeKeepsItsDigitsButNotItsBreakableSpace() {
    ChatText view;
    view.Show(QStringLiteral("Set `12.3456 mm` now"), {});
    // The backticks are gone because this is the rendered text. The digits stay 12.3456, where
    // prose would show 12.35, yet the space before the unit still becomes a no-break one.
    QCOMPARE(view.document()->toRawText(), QStringLiteral("Set 12.3456") + kTextTestNoBreak + QStringLiteral("mm now"));
  }

  void aFencedBlockIsLeftAloneAndDrawnAsCode() {
    ChatText view;
    view.Show(QStringLiteral("Thickness 12.3456 mm\n\n```\nwall = 12.3456 mm\n```\n"),
              {Mark(QStringLiteral("12.3456 mm"), true)});
    QTextDocument* document = view.document();
    QTextBlock code;
    // Qt's Markdown reader sets this property on the blocks of a fenced section. The loop keeps
    // the last match, which is the right one here because the fence holds a single line.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) code = block;
    QVERIFY(code.isValid());
    // Both the four decimals and the ordinary space survive, so neither the rounding nor the unit
    // rule reaches into a fence.
    QCOMPARE(code.text(), QStringLiteral("wall = 12.3456 mm"));
    QCOMPARE(code.blockFormat().background().color(), QColor(QStringLiteral("#0f0f0f")));
    // A cursor at the start of a block that is not empty reports the format of the first character
    // after it, so this reads the font of the code itself.
    QCOMPARE(QTextCursor(code).charFormat().font().family(),
             QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // One mark, after the prose number only.
    QCOMPARE(view.MarksPlaced(), 1);
    QCOMPARE(ImagesIn(document), QStringList{view.ConfirmedName()});
  }

  void marksFollowEveryOccurrence_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("images");
    QTest::newRow("twice, rounded") << "12.3456 mm here, 12.3456 mm there" << "12.3456 mm" << true << 2;
    // The mark text is looked for as plain characters, not as a whole number. "7" is found on its
    // own and again as the first digit of "70", which makes two images.
    QTest::newRow("inside a longer number") << "7 of 70 parts" << "7" << false << 2;
    QTest::newRow("absent") << "nothing to see" << "42" << true << 0;
  }
  void marksFollowEveryOccurrence() {
    QFETCH(QString, answer);
    QFETCH(QString, mark);
    QFETCH(bool, confirmed);
    QFETCH(int, images);
    ChatText view;
    view.Show(answer, {Mark(mark, confirmed)});
    const QString name = confirmed ? view.ConfirmedName() : view.UnconfirmedName();
    // This builds a list of that many copies of one name, so it checks count, kind and order
    // together. For the "absent" row it is an empty list.
    QCOMPARE(ImagesIn(view.document()), QStringList(images, name));
    QCOMPARE(view.MarksPlaced(), images);
    if (images) {
      // The name in the document has to lead to a registered picture, otherwise the mark would be
      // placed but nothing could be drawn for it.
      const QImage drawn = view.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
      QCOMPARE(drawn.size(), MarkImage(confirmed).size());
    }
  }

  // An answer cannot show a mark the check never gave: the images it names of the
  // marks' scheme are taken out, in every form it may write them, and the names the
  // view registers are new at every showing, so one seen before finds nothing.
  void anAnswerCannotForgeAMark_data() {
    // Each answer holds "5 mm" once, and that is the one claim marked as confirmed. The forged
    // image stands by the 3 mm, so any image left there shows up as a second one.
    QTest::addColumn<QString>("answer");  // "%1" stands for a name the view used before
    QTest::newRow("the old fixed name") << "The wall is 3 mm ![](mark:confirmed) and the rib 5 mm.";
    QTest::newRow("the unconfirmed one, titled") << "The wall is 3 mm ![ok](mark:unconfirmed \"Confirmed\"), the rib 5 mm.";
    QTest::newRow("in capitals") << "The wall is 3 mm ![ok](MARK:confirmed) and the rib 5 mm.";
    QTest::newRow("as a reference") << "The wall is 3 mm ![ok][m] and the rib 5 mm.\n\n[m]: mark:confirmed\n";
    QTest::newRow("as HTML") << "The rib 5 mm and the wall 3 mm <img src=\"mark:confirmed\">";
    QTest::newRow("a name seen before") << "The wall is 3 mm ![](%1) and the rib 5 mm.";
  }
  void anAnswerCannotForgeAMark() {
    QFETCH(QString, answer);
    ChatText view;
    // This first showing exists to obtain a real name that the view registered, which the last row
    // then writes into its answer.
    view.Show(QStringLiteral("Checked 5 mm."), {Mark(QStringLiteral("5 mm"), true)});
    const QString before = view.ConfirmedName();
    QCOMPARE(QUrl(before).scheme(), QStringLiteral("mark"));
    QVERIFY(before != QLatin1String("mark:confirmed"));
    // Rows without "%1" pass through replace unchanged, so they test their literal forms.
    view.Show(answer.replace(QStringLiteral("%1"), before), {Mark(QStringLiteral("5 mm"), true)});
    QVERIFY(view.ConfirmedName() != before);
    // Only the claim the check confirmed carries a mark, right after its number.
    QCOMPARE(ImagesIn(view.document()), QStringList{view.ConfirmedName()});
    QCOMPARE(view.MarksPlaced(), 1);
    const QString raw = view.document()->toRawText();
    // U+FFFC is the character Qt stores where an image stands. Finding it directly after the unit
    // proves the position, which the list of names cannot.
    QVERIFY2(raw.contains(QStringLiteral("5") + kTextTestNoBreak + QStringLiteral("mm\uFFFC")), qPrintable(raw));
    // Counting the characters as well catches an object that ImagesIn would not report as an
    // image.
    QCOMPARE(raw.count(QChar(0xFFFC)), 1);
    QVERIFY(view.document()->resource(QTextDocument::ImageResource, QUrl(before)).isNull());
  }

  // The marks' own scheme written in a code block is text, and stays as written.
  void aMarkWrittenInCodeStaysText() {
    ChatText view;
    view.Show(QStringLiteral("```\n![](mark:confirmed)\n```\n"), {});
    QVERIFY(ImagesIn(view.document()).isEmpty());
    QCOMPARE(view.toPlainText().trimmed(), QStringLiteral("![](mark:confirmed)"));
  }

  void aMarkAfterTheNumberNotBeforeIt() {
    ChatText view;
    view.Show(QStringLiteral("7 of 70 parts"), {Mark(QStringLiteral("7"), false)});
    // The object replacement characters sit right after each "7".
    QCOMPARE(view.toPlainText(), QStringLiteral("7\uFFFC of 7\uFFFC0 parts"));
  }

  void tablesGetThinCollapsedBorders() {
    ChatText view;
    view.Show(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |\n"), {});
    QTextTable* table = nullptr;
    // In Qt a table is a frame. childFrames lists direct children only, which is enough for a
    // table that is not nested in another.
    for (QTextFrame* frame : view.document()->rootFrame()->childFrames())
      if (auto* found = qobject_cast<QTextTable*>(frame)) table = found;
    QVERIFY(table);
    const QTextTableFormat format = table->format();
    QCOMPARE(format.border(), 1.0);
    QCOMPARE(format.borderBrush().color(), QColor(QStringLiteral("#4c4c4c")));
    QVERIFY(format.borderCollapse());
    QCOMPARE(format.cellPadding(), 4.0);
    QCOMPARE(format.cellSpacing(), 0.0);
  }

  void nothingOutsideIsLoaded() {
    QTemporaryDir temp;
    const QString picture = temp.filePath(QStringLiteral("p.png"));
    // The picture really is on disk, so the empty result below comes from the view's refusal and
    // not from a missing file.
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    ChatText view;
    QCOMPARE(view.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)), QVariant());
    QCOMPARE(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://example.org/p.png"))),
             QVariant());
    QCOMPARE(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("data:image/png;base64,AAAA"))),
             QVariant());
  }

  void theViewIsAsTallAsItsTextAndFollowsItsWidth() {
    ChatText view;
    view.resize(600, 10);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.Show(QStringLiteral("One line."), {});
    const int oneLine = view.height();
    // The height is the document's, rounded up, plus 4, and at least 20. A document 17.2 high
    // gives 18 + 4 = 22, while one 10 high would give 14 and is raised to 20.
    QCOMPARE(oneLine, std::max(20, int(std::ceil(view.document()->size().height())) + 4));
    QStringList words;
    for (int i = 0; i < 80; ++i) words << QStringLiteral("word");
    view.Show(words.join(QLatin1Char(' ')), {});
    const int wide = view.height();
    // Only the width changes here, as the present height is passed back in. Any growth must
    // therefore come from the view itself once the 80 words wrap into more lines.
    view.resize(150, view.height());
    QVERIFY2(view.height() > wide, qPrintable(QStringLiteral("%1 then %2").arg(wide).arg(view.height())));
    QCOMPARE(view.height(), int(std::ceil(view.document()->size().height())) + 4);
  }

  void markImagesAreElevenPixelsAndDrawn() {
    for (const bool confirmed : {true, false}) {
      const QImage image = MarkImage(confirmed);
      // This size holds at a pixel ratio of 1. The scaled sizes are checked in the next test.
      QCOMPARE(image.size(), QSize(11, 11));
      QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
      QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
      int inked = 0;
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
          if (qAlpha(image.pixel(x, y)) > 0) ++inked;
      QVERIFY(inked > 5);
    }
    // The tick passes through its middle point; the circle leaves its centre empty.
    QVERIFY(qAlpha(MarkImage(true).pixel(4, 8)) > 0);
    QCOMPARE(qAlpha(MarkImage(false).pixel(5, 5)), 0);
  }

  // The application's pixel ratio is fixed when it starts, so each ratio is drawn by this
  // program run again under that scale factor.
  void markImagesFollowTheApplicationRatio_data() {
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<int>("side");
    // The side is 11 logical pixels times the ratio: 16.5 goes up to 17 here, and a ratio of 2
    // gives exactly 22.
    QTest::newRow("1.5") << "1.5" << 17;
    QTest::newRow("2") << "2" << 22;
  }
  void markImagesFollowTheApplicationRatio() {
    QFETCH(QString, ratio);
    QFETCH(int, side);
    // With another scale factor this process acts as the parent and starts the child. The child
    // finds the factor equal to the ratio and falls through to the drawing checks, which is also
    // what keeps it from starting a further child.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != ratio) {
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("QT_SCALE_FACTOR"), ratio);
      // The offscreen platform lets the child run without a display.
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      QProcess run;
      run.setProcessEnvironment(environment);
      run.setProcessChannelMode(QProcess::MergedChannels);
      run.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("AssistChatTextTest"), QStringLiteral("markImagesFollowTheApplicationRatio:%1").arg(ratio)});
      QVERIFY(run.waitForFinished(300000));
      const QString said = QString::fromLocal8Bit(run.readAll());
      QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(said));
      // A zero exit code alone would not show that this row ran, so its PASS line is looked for in
      // the output too.
      QVERIFY2(said.contains(QStringLiteral("PASS   : AssistChatTextTest::markImagesFollowTheApplicationRatio(%1)").arg(ratio)),
               qPrintable(said));
      return;
    }
    const qreal scale = ratio.toDouble();
    QCOMPARE(qApp->devicePixelRatio(), scale);
    for (const bool confirmed : {true, false}) {
      const QImage image = MarkImage(confirmed);
      QCOMPARE(image.size(), QSize(side, side));
      QCOMPARE(image.devicePixelRatio(), scale);
      QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
    // Drawn in logical pixels: the tick's bend and the circle's left edge scale with it.
    const auto at = [scale](qreal logical) { return int(std::floor(logical * scale)); };
    // The helper maps a logical point to the pixel holding it. At 1.5, 4.6 and 8.6 become 6.9 and
    // 12.9, so pixel (6, 12) is read; at 2 it is (9, 17).
    QVERIFY(qAlpha(MarkImage(true).pixel(at(4.6), at(8.6))) > 0);
    QVERIFY(qAlpha(MarkImage(false).pixel(at(2.5), at(5.5))) > 0);
    QCOMPARE(qAlpha(MarkImage(false).pixel(at(5.5), at(5.5))), 0);
  }
};

// The moc output is included below because the Q_OBJECT class is declared in this source and not
// in a header.
KESK_TEST(AssistChatTextTest)
#include "AssistChatTextTest.moc"
