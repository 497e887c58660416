/*
 * Drives a CamWorkspace in memory and compares what it shows and says with exact strings: page
 * switching, the status line, the Run button, the G-code search, dialog names and the dock's
 * width. Each test builds what it needs afresh, so the slots can run in any order. Programs reach
 * the workspace by way of WritePair, which puts them in a temporary folder, and ShowProgram, which
 * loads the record it returns. Since wording is compared whole, a changed sentence in the
 * workspace has to be changed here too.
 */
#include "KeskTest.h"
#include "CamWorkspaceFixtures.h"

#include "cam/CamWorkspace.h"
#include "common/Style.h"
#include "project/SpecText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace CamWorkspaceFixtures;

namespace {

// A program of 120 moves: forty rounds of a rapid over, a plunge and a cut along.
QByteArray ShellLongText() {
  // The G21 G90 line holds no move, so the count is 40 rounds of 3 lines, the 120 that the tests
  // expect.
  QByteArray text = "G21 G90\n";
  for (int i = 0; i < 40; ++i)
    text += QByteArray("G0 X0 Y") + QByteArray::number(i) + "\nG1 Z-1 F200\nG1 X10 F600\n";
  return text;
}

}  // namespace

class CamWorkspaceShellTest : public QObject {
  Q_OBJECT

 private slots:
  // The stack starts on Job; a page is shown by its exact id or by its button.
  void PagesAreShownByTheirExactIds() {
    CamWorkspace w;
    QCOMPARE(w.objectName(), QString("CamWorkspace"));
    QCOMPARE(w.PageShown(), QString("job"));
    QStringList ids;
    for (QAbstractButton* button : w.pageButtons->buttons()) ids << KeskTest::HandIdOf(button);
    QCOMPARE(ids, QStringList({"cam.page.job", "cam.page.tools", "cam.page.operations", "cam.page.program"}));
    QVERIFY(w.pageButtons->button(0)->isChecked());

    // Ids are matched by case: the capital O makes this an unknown page, and both the page and the
    // checked button stay as they were.
    w.ShowPage("Operations");
    QCOMPARE(w.PageShown(), QString("job"));
    QVERIFY(w.pageButtons->button(0)->isChecked());
    w.ShowPage("operations");
    QCOMPARE(w.PageShown(), QString("operations"));
    QVERIFY(w.pageButtons->button(2)->isChecked());
    QCOMPARE(w.pages->currentIndex(), 2);

    // A click has to move the stack just as ShowPage does, and checking one button has to release
    // the one before it.
    w.pageButtons->button(3)->click();
    QCOMPARE(w.PageShown(), QString("program"));
    QVERIFY(!w.pageButtons->button(2)->isChecked());
  }

  void SaysPartToolsPageAndProgram() {
    CamWorkspace w;
    w.ShowPage("tools");
    QCOMPARE(w.WhatItSays(), QString("part none; tools 3; page tools"));

    QTemporaryDir dir;
    w.SetPart(dir.filePath("bracket.step"), QString());
    const QString record = WritePair(dir.path(), "bracket", ShellLongText());
    QVERIFY(w.ShowProgram(record));
    QCOMPARE(w.program.scan.moves.size(), size_t(120));
    // ScrubTo counts moves from 0 while the sentence counts from 1, so the first move reads
    // "scrubbed to 1".
    w.ScrubTo(0);
    // The status text is spliced in as it stands, so this line checks the order and joining of the
    // parts; only the start of the status is pinned below.
    QCOMPARE(w.WhatItSays(), "part bracket.step; tools 3; page program; program bracket.nc, 120 moves, scrubbed to 1; " +
                                 w.StatusSaid());
    QVERIFY(w.StatusSaid().startsWith("Posted bracket.nc: "));
  }

  // A refusal is said beside the grey bar; a run in progress takes the bar away and
  // keeps Run from acting until it has ended.
  void RefusalAndRunningLooks() {
    QTemporaryDir dir;
    CamWorkspace w;
    w.SetPart(dir.filePath("bracket.step"), QString());
    QVERIFY(w.runButton->isEnabled());
    w.Refused("the engine said no");
    QCOMPARE(w.StatusSaid(), QString("the engine said no"));
    // The bar is the label's whole style sheet, so one string comparison covers it, and an empty
    // sheet later means the bar is gone.
    QCOMPARE(w.statusLine->styleSheet(), Style::Barred(QColor(0x8a, 0x8f, 0x98)));
    QVERIFY(w.runButton->isEnabled());

    w.Running("running kesk cad mill bracketprofile.mill.json");
    QCOMPARE(w.statusLine->styleSheet(), QString());
    QCOMPARE(w.StatusSaid(), QString("running kesk cad mill bracketprofile.mill.json"));
    QVERIFY(!w.runButton->isEnabled());
    QCOMPARE(w.runButton->toolTip(), QString("an operation is running"));

    // Noted again while the run goes, Run stays off and says why until the run ends.
    w.SetEngineAvailable(true, QString());
    QVERIFY(!w.runButton->isEnabled());
    QCOMPARE(w.runButton->toolTip(), QString("an operation is running"));
    QCOMPARE(w.runReason->text(), QString("an operation is running"));
    // Availability told during a run is stored but must not replace the running reason. RunEnded
    // then applies it: here the engine is missing, so Run stays off with that reason instead of
    // coming back on.
    w.SetEngineAvailable(false, "the Kesk command line is not beside this window");
    w.RunEnded();
    QVERIFY(!w.engineAvailable);
    QVERIFY(!w.runButton->isEnabled());
    QCOMPARE(w.runReason->text(), QString("the Kesk command line is not beside this window"));
    w.SetEngineAvailable(true, QString());
    QVERIFY(w.runButton->isEnabled());
    QCOMPARE(w.runButton->toolTip(), QString());
  }

  // Searching ignores case, counts every occurrence and wraps once past the last.
  void FindCountsAndWraps() {
    QTemporaryDir dir;
    CamWorkspace w;
    // Lower case on purpose: the program holds only "G0", so a hit proves that case is ignored.
    w.searchBox->setText("g0");
    w.Find();
    QCOMPARE(w.findSaid->text(), QString());  // no program yet

    const QByteArray text = "G21\nG0 X1\nG1 X2 F100\nG0 X3\nG1 X4\nG0 X5\n";
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", text)));
    // Scrubbing leaves the cursor on the last move's line, past every G0 but the last.
    QCOMPARE(w.gcodeView->textCursor().blockNumber() + 1, 6);
    QStringList said;
    for (int i = 0; i < 4; ++i) {
      w.Find();
      said << w.findSaid->text();
    }
    QCOMPARE(said, QStringList({"line 6, 3 in all", "line 2, 3 in all", "line 4, 3 in all", "line 6, 3 in all"}));
    QCOMPARE(w.gcodeView->textCursor().selectedText(), QString("G0"));

    w.searchBox->setText("G83");
    w.Find();
    QCOMPARE(w.findSaid->text(), QString("none"));
    // An empty search is not a failed one: the answer is cleared, where a missing word says
    // "none".
    w.searchBox->clear();
    w.Find();
    QCOMPARE(w.findSaid->text(), QString());
  }

  // The rows pin the order of steps in DialogStem: drop the folder and the last suffix, keep
  // letters, digits, blanks, dashes and underscores, merge and trim blanks, cut to 24 characters,
  // fall back to "part" if nothing is left, then append the caller's suffix untouched.
  void DialogStemKeepsNameCharacters_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("stem");
    QTest::newRow("blank kept") << "/p/Bracket 2.step" << "profile" << "Bracket 2profile";
    QTest::newRow("a drawing keeps the part's words") << "/p/Side bracket.step" << " drawing" << "Side bracket drawing";
    QTest::newRow("a profile keeps the part's words") << "/p/Side bracket.step" << " profile" << "Side bracket profile";
    QTest::newRow("blanks at the ends and side by side") << "/p/ a  (b) .step" << "x" << "a bx";
    // 23 letters, a blank and "f" make 25 characters. The cut at 24 leaves the blank last, so
    // blanks must be trimmed after the cut as well.
    QTest::newRow("a blank at the cut goes") << "/p/" + QString(23, 'e') + " f.step" << "x" << QString(23, 'e') + "x";
    QTest::newRow("letters above 127 kept") << "/p/Häus (2).step" << "pocket" << "Häus 2pocket";
    QTest::newRow("digits of another script kept") << "/p/٣x.step" << "" << "٣x";
    // This letter takes two QChars in a QString, so a filter that tests one QChar at a time would
    // lose it.
    QTest::newRow("a letter outside the first plane kept whole") << "/p/a𝐀b.step" << "" << "a𝐀b";
    QTest::newRow("dash and underscore kept") << "/p/plate-2_b.stl" << "face" << "plate-2_bface";
    QTest::newRow("only the last suffix goes") << "/p/plate.v2.step" << "" << "platev2";
    QTest::newRow("only dots") << "/p/....step" << "drill" << "partdrill";
    QTest::newRow("only brackets") << "/p/(()).step" << "drill" << "partdrill";
    QTest::newRow("empty path") << "" << "profile" << "partprofile";
    QTest::newRow("24 characters stay") << "/p/" + QString(24, 'a') + ".step" << "x" << QString(24, 'a') + "x";
    QTest::newRow("25 characters cut to 24") << "/p/" + QString(25, 'b') + ".step" << "x" << QString(24, 'b') + "x";
    QTest::newRow("30 letters cut to 24") << "/p/" + QString("abcdefghijklmnopqrstuvwxyz1234") + ".step" << "profile"
                                          << "abcdefghijklmnopqrstuvwxprofile";
    // Without the dots three blanks remain and merge into one: 20 + 1 = 21 characters, which
    // leaves room for 3 of the 10 d's. Cutting before filtering would give another result.
    QTest::newRow("counted after dropping") << "/p/" + QString(20, 'c') + " . . " + QString(10, 'd') + ".step" << ""
                                            << QString(20, 'c') + " " + QString(3, 'd');
    QTest::newRow("the suffix is not filtered") << "/p/a.step" << " x!" << "a x!";
    QTest::newRow("a sheet of bracket.json") << "/p/bracket.json" << "sheet" << "bracketsheet";
    QTest::newRow("a sheet of bracket.part.json") << "/p/bracket.part.json" << "sheet" << "bracketpartsheet";
    QTest::newRow("nothing left of #.json") << "/p/#.json" << "sheet" << "partsheet";
    QTest::newRow("brackets dropped, blanks kept") << "/p/my part (old).json" << "sheet" << "my part oldsheet";
  }
  void DialogStemKeepsNameCharacters() {
    QFETCH(QString, path);
    QFETCH(QString, suffix);
    QFETCH(QString, stem);
    QCOMPARE(DialogStem(path, suffix), stem);
  }

  // The dock gets room for the sample line in the listing's font beside its gutter.
  void WidthWantedFitsTheSampleLine() {
    CamWorkspace w;
    const QFontMetrics metrics(w.gcodeView->font());
    // The sum mirrors WidthWanted: sample text, gutter, two margins of 8, the scroll bar, and the
    // frame on both sides. Font and style are asked at run time, so the test holds on machines
    // with other metrics.
    const int expected = metrics.horizontalAdvance("G2 X-3.0000 Y20.0000 Z8.5000 I3.0000 J-0.0000 F600.0000") +
                         w.gcodeView->GutterWidth() + 8 + 8 + w.style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                         2 * w.gcodeView->frameWidth();
    QCOMPARE(w.WidthWanted(), expected);
    QVERIFY(w.WidthWanted() > metrics.horizontalAdvance("G2 X-3.0000 Y20.0000 Z8.5000 I3.0000 J-0.0000 F600.0000"));
  }
};

KESK_TEST(CamWorkspaceShellTest)
#include "CamWorkspaceShellTest.moc"
