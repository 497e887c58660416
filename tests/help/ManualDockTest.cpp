/*
 * Runs a ManualDock against a small manual written to disk anew for each case, and compares what
 * the dock reports with what its child widgets show. The init slot points Manual at the written
 * folder before a case makes its dock, and cleanup deletes the folder again, so cases may add or
 * remove chapters freely. Cases find the tree, search box, hit list and text browser by type with
 * findChild, act on them, then read shownChapter, shownHeading, Hits and InfoLine. One case reads
 * the manual under KESK_SOURCE_DIR instead, because it needs many chapters with long titles.
 */
#include "KeskTest.h"

#include "help/Manual.h"
#include "help/ManualDock.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

namespace {

// A failed QVERIFY marks the case failed but returns from this helper only, so the caller carries
// on. The file is closed when the function ends, so its bytes are on disk before a dock reads
// them.
void ManualDockWrite(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The 120 filler lines push both sections well below the first screen, so reaching one takes real
// scrolling. Both headings carry marks, because the cases tell a heading's source text from the
// text it is drawn with.
QByteArray ManualDockLongChapter() {
  QByteArray text = "# Part One\n\n";
  for (int i = 0; i < 120; ++i) text += "Filler line " + QByteArray::number(i) + " of the chapter.\n\n";
  text += "## Deep *section*\n\nwhere the words are.\n\n## Last `one`\n\nthe very end with mesh and solve.\n";
  // The 150 letters form one word that cannot fit in a hit's row, so the cut has to fall before
  // it, after "and on".
  text += "A line that goes on and on " + QByteArray(150, 'x') + " mesh\n";
  // Text after the last section leaves room to scroll its heading right to the top of the view.
  for (int i = 0; i < 60; ++i) text += "\nTrailing line " + QByteArray::number(i) + ".\n";
  return text;
}

}  // namespace

class ManualDockTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

 private slots:
  // Qt Test calls this before each case and each data row. The program folder is app/bin and the
  // manual lies in app/Content/Manual, so the manual is found from beside the program folder.
  void init() {
    Manual::Internal::SetProgramFolder(dir.filePath("app/bin"));
    const QString root = dir.filePath("app/Content/Manual");
    ManualDockWrite(root + "/README.md", "# Welcome\n\nRead [part one](01-one.md#deep) first.\n\n## How\n\nmesh in the readme\n");
    ManualDockWrite(root + "/01-one.md", ManualDockLongChapter());
  }
  // Deletes the whole app folder, since dir itself lives as long as the test object and would
  // carry a changed manual into the next case.
  void cleanup() {
    QDir(dir.filePath("app")).removeRecursively();
    Manual::Internal::SetProgramFolder(QString());
  }

  // The manual is read when the dock first shows, not when it is made.
  void startsOnTheReadmeWithItsContents() {
    ManualDock dock;
    dock.resize(800, 500);
    QCOMPARE(dock.objectName(), QStringLiteral("ManualDock"));
    auto* contents = dock.findChild<QTreeWidget*>();
    QVERIFY(dock.shownChapter.isEmpty());
    QCOMPARE(contents->topLevelItemCount(), 0);
    dock.show();
    QCOMPARE(dock.shownChapter, QStringLiteral("README.md"));
    QCOMPARE(dock.InfoLine(), QStringLiteral("Welcome"));
    QCOMPARE(contents->topLevelItemCount(), 2);
    QCOMPARE(contents->topLevelItem(1)->text(0), QStringLiteral("Part One"));
    // Level-2 headings only, without their marks.
    QCOMPARE(contents->topLevelItem(1)->childCount(), 2);
    QCOMPARE(contents->topLevelItem(1)->child(1)->text(0), QStringLiteral("Last one"));
  }

  // Beside a chapter, the contents are narrow, and each chapter's title reads whole: a
  // title longer than the pane is wrapped onto more lines, never cut.
  void chapterTitlesReadWhole() {
    // Replaces the folder set in init, whose two short titles would never need wrapping.
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
    ManualDock dock;
    dock.resize(600, 600);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    auto* contents = dock.findChild<QTreeWidget*>();
    QVERIFY(contents->topLevelItemCount() > 10);
    const QFontMetrics metrics(contents->font());
    // Counts the titles that reach the wrapping check; if none were too long, the loop would pass
    // without testing anything.
    int wrapped = 0;
    for (int i = 0; i < contents->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = contents->topLevelItem(i);
      const QRect place = contents->visualItemRect(item);
      const QString title = item->text(0);
      QVERIFY2(!title.contains(QChar(0x2026)), qPrintable(title));
      // n lines take n line spacings less one leading, so the leading is added back before
      // dividing. With a spacing of 16 and a leading of 1, two lines are 31 tall and (31 + 1) / 16
      // gives 2.
      const int lines = (place.height() + metrics.leading()) / metrics.lineSpacing();
      if (metrics.horizontalAdvance(title) > place.width()) {
        // Longer than the pane: as many lines as it needs there, and more than one.
        const QRect needed = metrics.boundingRect(QRect(0, 0, place.width() - 8, 10000), Qt::TextWordWrap, title);
        // The needed height is measured 8 pixels narrower than the row, which can only ask for as
        // many lines or more, and the height of 10000 keeps the measurement from being limited
        // downwards.
        QVERIFY2(lines >= 2 && place.height() >= needed.height(),
                 qPrintable(QStringLiteral("%1: %2 px tall, %3 wide").arg(title).arg(place.height()).arg(place.width())));
        ++wrapped;
      }
    }
    // The pane is narrow enough here that the long titles are the ones wrapped.
    QVERIFY(wrapped > 0);
  }

  // A dock too narrow for the contents beside a chapter stacks them, so the chapter reads
  // across the dock's width; made wide again, they stand side by side.
  void aNarrowDockStacksTheContentsOverTheChapter() {
    ManualDock dock;
    dock.resize(300, 700);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    auto* text = dock.findChild<QTextBrowser*>();
    auto* splitter = dock.findChild<QSplitter*>();
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    // Of 300 pixels, more than 250 must go to the text, which a contents pane beside it would not
    // allow.
    QVERIFY2(text->width() > 250, qPrintable(QString::number(text->width())));
    dock.resize(900, 700);
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
  }

  // The folder is removed before the dock is made, and the dock is never shown, so InfoLine and
  // Open must both give the sentence without a show.
  void noManualSaysWhereItLooked() {
    QDir(dir.filePath("app")).removeRecursively();
    ManualDock dock;
    QVERIFY(dock.shownChapter.isEmpty());
    const QString sentence = QStringLiteral("The manual was not found beside this window. Looked in %1.")
                                 .arg(Manual::LookedIn().join(QStringLiteral(", ")));
    QCOMPARE(dock.InfoLine(), sentence);
    QString why;
    QVERIFY(!dock.Open("README.md", QString(), why));
    QCOMPARE(why, sentence);
    QVERIFY(!dock.HeadingOnScreen());
  }

  void openRefusesWhatTheManualLacks_data() {
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("why");
    QTest::newRow("no chapter") << "02-two.md" << "" << "02-two.md is not a chapter in %1";
    QTest::newRow("no section") << "01-one.md" << "Nowhere" << "01-one.md has no section called Nowhere";
    // This section exists in the file, but no drawn heading matches its text with the asterisks.
    // Open returns false with a reason even though the chapter does open, so false does not mean
    // that nothing changed.
    QTest::newRow("drawn otherwise")
        << "01-one.md" << "Deep *section*"
        << "01-one.md has a section called Deep *section*, but the manual drew no heading Deep *section*. The "
           "chapter opens at its top";
  }
  void openRefusesWhatTheManualLacks() {
    QFETCH(QString, chapter);
    QFETCH(QString, heading);
    QFETCH(QString, why);
    ManualDock dock;
    QString reason;
    QVERIFY(!dock.Open(chapter, heading, reason));
    // The root is filled in here because Qt Test runs the data function before init has set the
    // folder. Rows without %1 skip arg, which would print a warning.
    QCOMPARE(reason, why.contains("%1") ? why.arg(Manual::Root()) : why);
  }

  void openScrollsToTheHeadingWithoutDrawingAgain() {
    ManualDock dock;
    dock.resize(800, 300);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QString why;
    QVERIFY(dock.Open("01-one.md", "Last `one`", why));
    QVERIFY(dock.headingReached);
    QCOMPARE(dock.InfoLine(), QStringLiteral("Part One  >  Last one"));
    // Retries while events are handled, as the scroll position may settle only after Open has
    // returned.
    QTRY_COMPARE(dock.TopLine(), QStringLiteral("Last one"));
    QVERIFY(dock.HeadingOnScreen());
    auto* text = dock.findChild<QTextBrowser*>();
    const QTextDocument* drawn = text->document();
    const int blocks = drawn->blockCount();
    // Marks the first block, whose state is -1 unless set. Drawing the chapter again would replace
    // the blocks and lose the 7, so finding it afterwards proves the document was kept.
    text->document()->firstBlock().setUserState(7);
    QVERIFY(dock.Open("01-one.md", QString(), why));
    QCOMPARE(text->document()->firstBlock().userState(), 7);  // not drawn again
    QCOMPARE(text->document()->blockCount(), blocks);
    QCOMPARE(dock.InfoLine(), QStringLiteral("Part One"));
    QTRY_COMPARE(dock.TopLine(), QStringLiteral("Part One"));
  }

  // A click opens an item; moving the current item with the keyboard opens nothing.
  void contentsOpenOnAClickOnly() {
    ManualDock dock;
    dock.resize(800, 500);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    auto* contents = dock.findChild<QTreeWidget*>();
    QTreeWidgetItem* chapter = contents->topLevelItem(1);
    // A child of a collapsed item has no visible rectangle, so the clicks below would have nowhere
    // to land.
    chapter->setExpanded(true);
    contents->setCurrentItem(chapter->child(1));
    QCOMPARE(dock.shownChapter, QStringLiteral("README.md"));
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(chapter->child(0)).center());
    QCOMPARE(dock.shownChapter, QStringLiteral("01-one.md"));
    // shownHeading keeps the heading as the file writes it, marks included, and is set even when
    // no drawn heading was found.
    QCOMPARE(dock.shownHeading, QStringLiteral("Deep *section*"));
    QVERIFY(dock.InfoLine().contains("drew no heading Deep *section*"));
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(chapter->child(1)).center());
    QCOMPARE(dock.shownHeading, QStringLiteral("Last `one`"));
    QCOMPARE(dock.InfoLine(), QStringLiteral("Part One  >  Last one"));
  }

  void searchListsHitsAndSaysHowMany() {
    ManualDock dock;
    auto* search = dock.findChild<QLineEdit*>();
    auto* pages = dock.findChild<QStackedWidget*>();
    // Blanks around the words and their case do not affect the search, but the info line quotes
    // the words trimmed and in the case typed.
    search->setText("  MESH ");
    QCOMPARE(pages->currentIndex(), 1);
    // One line of the README and two of the long chapter carry the word: "the very end with mesh
    // and solve." and the overlong line.
    QCOMPARE(dock.Hits(), 3);
    QCOMPARE(dock.InfoLine(), QStringLiteral("3 lines carry \"MESH\""));
    auto* hits = dock.findChild<QListWidget*>();
    QCOMPARE(hits->item(0)->text(), QStringLiteral("RE  How\nmesh in the readme"));
    const QString cut = hits->item(2)->text().section('\n', 1);
    // A line too long for the list ends at its last whole word that fits, and says it goes on.
    QCOMPARE(cut, QStringLiteral("A line that goes on and on") + QChar(0x2026));
    QVERIFY(hits->item(2)->toolTip().startsWith("01-one.md, line "));

    // A heading's line reads as it does in the chapter, without its marks.
    search->setText("last one");
    QCOMPARE(dock.Hits(), 1);
    QCOMPARE(hits->item(0)->text(), QStringLiteral("01  Last one\nLast one"));
    QCOMPARE(dock.InfoLine(), QStringLiteral("1 line carries \"last one\""));

    // "mesh" alone has hits, but a line must carry both words, so nothing is listed.
    search->setText("mesh nowhere");
    QCOMPARE(dock.InfoLine(), QStringLiteral("no line in the manual carries every word of \"mesh nowhere\""));
    search->setText("   ");
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(dock.InfoLine(), QStringLiteral("2 chapters in %1").arg(QDir::toNativeSeparators(Manual::Root())));

    // A manual of its README alone counts one chapter.
    QVERIFY(QFile::remove(dir.filePath("app/Content/Manual/01-one.md")));
    // Typing and clearing a search makes the info line anew after the file has gone.
    search->setText("x");
    search->clear();
    QCOMPARE(dock.InfoLine(), QStringLiteral("1 chapter in %1").arg(QDir::toNativeSeparators(Manual::Root())));
  }

  // A chapter whose title carries its number reads that number once, in the hit's row
  // and in the info line once the hit is opened; a section's row still names its chapter.
  void aNumberedTitleReadsOnce_data() {
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("said");
    QTest::newRow("the chapter's own lines") << "supported" << "13  Platforms\nLinux is supported."
                                              << "13  Platforms";
    QTest::newRow("a section's lines") << "package" << "13  Installing\nInstall the package."
                                       << "13  Platforms  >  Installing";
    // Only the chapter's own number is dropped as a repeat; the 4 differs from 13, so it stays
    // part of the section's title.
    QTest::newRow("a title with another number") << "kept" << "13  4 Old Ones\nNothing is kept."
                                                 << "13  Platforms  >  4 Old Ones";
  }

  void aNumberedTitleReadsOnce() {
    QFETCH(QString, searched);
    QFETCH(QString, row);
    QFETCH(QString, said);
    // Written before the dock is made, so the dock reads it with the other chapters. Each searched
    // word stands on one line of the whole manual, which makes item 0 the expected hit.
    ManualDockWrite(dir.filePath("app/Content/Manual/13-platforms.md"),
                    "# 13  Platforms\n\nLinux is supported.\n\n## Installing\n\nInstall the package.\n\n"
                    "## 4 Old Ones\n\nNothing is kept.\n");
    ManualDock dock;
    dock.resize(800, 500);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    dock.findChild<QLineEdit*>()->setText(searched);
    auto* hits = dock.findChild<QListWidget*>();
    QCOMPARE(dock.Hits(), 1);
    QCOMPARE(hits->item(0)->text(), row);
    QTest::mouseClick(hits->viewport(), Qt::LeftButton, {}, hits->visualItemRect(hits->item(0)).center());
    QCOMPARE(dock.shownChapter, QStringLiteral("13-platforms.md"));
    QCOMPARE(dock.InfoLine(), said);
  }

  void linksOpenChaptersOnly_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("said");  // empty: the chapter opened
    QTest::newRow("chapter with a fragment") << "01-one.md#deep" << "";
    // Only the last part of the path has to name a chapter; the folder before it is ignored.
    QTest::newRow("folder before the chapter") << "other/01-one.md" << "";
    QTest::newRow("capitals") << "01-one.MD" << "01-one.MD is outside the manual, so it is not opened from here";
    QTest::newRow("web") << "https://example.com/a.md"
                         << "https://example.com/a.md is outside the manual, so it is not opened from here";
    QTest::newRow("anchor") << "#how" << "#how is outside the manual, so it is not opened from here";
  }
  void linksOpenChaptersOnly() {
    QFETCH(QString, link);
    QFETCH(QString, said);
    ManualDock dock;
    auto* text = dock.findChild<QTextBrowser*>();
    // Emitting the signal stands in for a click, so the page needs no layout. A refused link still
    // leaves the README as the shown chapter, although the dock was never shown.
    emit text->anchorClicked(QUrl(link));
    QCOMPARE(dock.shownChapter, said.isEmpty() ? QStringLiteral("01-one.md") : QStringLiteral("README.md"));
    QCOMPARE(dock.InfoLine(), said.isEmpty() ? QStringLiteral("Part One") : said);
  }
};

KESK_TEST(ManualDockTest)
#include "ManualDockTest.moc"
