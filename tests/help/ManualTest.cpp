/*
 * Checks how the manual is found, listed, read and searched, and that the manual in docs/manual
 * matches the help tables and the window. Most tests build a small manual in a temporary folder
 * and point Manual at it through SetProgramFolder; the shipped-manual tests point it at the source
 * tree instead. The program folder is state shared by the whole process, so init sets it before
 * each test and cleanup sets it again after. Slots ending in _data supply the rows that the slot
 * of the same name fetches.
 */
#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "help/Manual.h"

#include <QTextBlock>
#include <QTextDocument>
#include "window/menus/HelpMenuFamily.h"
#include "window/Workspaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Creates the parent folders first, so a test can name a deep path directly. Opening with
// WriteOnly empties an existing file. The file closes when the helper returns, so the bytes are on
// disk before the next Manual call reads them.
void ManualWrite(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Flattens each hit to one string, such as "01-a.md:5 [Heading] mesh only", so one comparison
// checks file, line, heading, text and order together. Heading and text go in through one arg
// call, so a "%1" inside a heading is not taken as a place to fill.
QStringList ManualHitLines(const QList<Manual::Hit>& hits) {
  QStringList lines;
  for (const Manual::Hit& hit : hits) lines << QStringLiteral("%1:%2 [%3] %4").arg(hit.file).arg(hit.line).arg(hit.heading, hit.text);
  return lines;
}

}  // namespace

class ManualTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // The folder Manual takes as the program's own, two levels below the temporary folder so that
  // paths going up from it still land inside.
  QString program;

 private slots:
  void init() {
    program = dir.filePath("app/bin");
    QVERIFY(QDir().mkpath(program));
    Manual::Internal::SetProgramFolder(program);
  }
  // The temporary folder lives as long as the test object, so files written by one test would be
  // found by the next. Only app is removed: a test that writes beside it, as in docs/manual, must
  // tidy up itself.
  void cleanup() {
    QDir(dir.filePath("app")).removeRecursively();
    Manual::Internal::SetProgramFolder(QString());
  }

  void rootIsTheFirstFolderWithAReadme() {
    QCOMPARE(Manual::LookedIn().size(), 5);
    // The places are relative to app/bin, in order of preference: ../Content/Manual, docs/manual,
    // ../docs/manual, ../../docs/manual. The fifth is only counted here.
    QCOMPARE(Manual::LookedIn().mid(0, 4), QStringList({dir.filePath("app/Content/Manual"), dir.filePath("app/bin/docs/manual"),
                                                        dir.filePath("app/docs/manual"), dir.filePath("docs/manual")}));
    QVERIFY(Manual::Root().isEmpty());
    QVERIFY(Manual::Files().isEmpty());
    // Chapters without a README do not make a manual.
    ManualWrite(dir.filePath("app/docs/manual/01-a.md"), "# A\n");
    QVERIFY(Manual::Root().isEmpty());
    ManualWrite(dir.filePath("app/docs/manual/README.md"), "# Docs\n");
    QCOMPARE(Manual::Root(), dir.filePath("app/docs/manual"));
    // The earlier place wins although its README was written later, and the next call to Root sees
    // it, so an answer must not be kept from one call to the next.
    ManualWrite(dir.filePath("app/Content/Manual/README.md"), "# Content\n");
    QCOMPARE(Manual::Root(), dir.filePath("app/Content/Manual"));
  }

  void chaptersAreTheReadmeThenTheNumberedFilesInOrder() {
    const QString root = dir.filePath("app/Content/Manual");
    // Two digits, a dash and an .md ending in either case make a chapter. One digit, three digits,
    // letters and .txt are each left out, and so is the folder made below, although its name fits.
    for (const char* name : {"README.md", "10-ten.md", "09-nine.md", "01-one.MD", "1-short.md", "100-long.md",
                             "ab-letters.md", "02-notes.txt"})
      ManualWrite(root + "/" + name, "# x\n");
    QVERIFY(QDir().mkpath(root + "/03-folder.md"));
    QCOMPARE(Manual::Files(), QStringList({"README.md", "01-one.MD", "09-nine.md", "10-ten.md"}));
    QVERIFY(Manual::Text("../bin").isEmpty());
  }

  void headingsSkipFencedBlocksAndMalformedMarks() {
    ManualWrite(dir.filePath("app/Content/Manual/README.md"),
                "Intro\n"
                "## Two  \n"
                "####### seven\n"
                "#word\n"
                "#\ttab\n"
                "```\n"
                "# inside a fence\n"
                "```\n"
                "~~~\n"
                "# inside tildes\n"
                "~~~\n"
                "### `kesk cad build` and **bold**\n");
    const QList<Manual::Heading> headings = Manual::HeadingsOf("README.md");
    QStringList seen;
    for (const Manual::Heading& h : headings) seen << QStringLiteral("%1 %2 %3").arg(h.level).arg(h.text).arg(h.line);
    // A heading needs one to six marks and then a space, so seven marks, "#word" and the tab are
    // passed over. Only backtick fences hide their contents; a heading between tildes counts. Text
    // is trimmed but keeps its backticks and bold marks, and lines count from 1 over the whole
    // file, skipped ones included.
    QCOMPARE(seen, QStringList({"2 Two 2", "1 inside tildes 10", "3 `kesk cad build` and **bold** 12"}));
    QVERIFY(Manual::HasHeading("README.md", "`kesk cad build` and **bold**"));
    // HasHeading compares the heading as written in the file, so text that has been through Plain
    // does not match.
    QVERIFY(!Manual::HasHeading("README.md", "kesk cad build and bold"));
    // The first level-1 heading names the chapter; none, and the file name does.
    QCOMPARE(Manual::TitleOf("README.md"), QStringLiteral("inside tildes"));
    ManualWrite(dir.filePath("app/Content/Manual/01-a.md"), "## Only two\n");
    QCOMPARE(Manual::TitleOf("01-a.md"), QStringLiteral("01-a.md"));
    QCOMPARE(Manual::TitleOf("99-missing.md"), QStringLiteral("99-missing.md"));
  }

  void plainStripsLinksBackticksAndBold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("two links") << "[A](a.md) and [B](b.md#x)" << "A and B";
    QTest::newRow("backticks") << " 1.2 `kesk cad build` " << "1.2 kesk cad build";
    QTest::newRow("bold and link") << "**See** [the part](01-a-part.md)" << "See the part";
    // Only paired double asterisks, backticks and links are stripped; single asterisks,
    // underscores and hashes stay in the text.
    QTest::newRow("single marks stay") << "*one* _two_ # three" << "*one* _two_ # three";
  }
  void plainStripsLinksBackticksAndBold() {
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(Manual::Plain(text), plain);
  }

  // Links are drawn in a colour that reads on the dark page, not the palette's dark blue.
  void linksAreDrawnInTheReadableColour() {
    QTextDocument document;
    Manual::Draw(&document, QStringLiteral("The chapters: [A Part](01-part.md) and plain words."));
    QStringList anchors;
    // A block splits into fragments where the character format changes, so the link and the words
    // around it are visited separately.
    for (QTextBlock::iterator it = document.firstBlock().begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isAnchor())
        anchors << it.fragment().text() + QLatin1Char(' ') + format.foreground().color().name();
      else
        QVERIFY(format.foreground().color().name() != QLatin1String(Manual::kLinkColour));
    }
    // QColor::name gives lower-case "#rrggbb", so kLinkColour must be spelled that way for this to
    // match.
    QCOMPARE(anchors, QStringList{QStringLiteral("A Part ") + Manual::kLinkColour});
  }

  void searchFindsLinesWithEveryWord() {
    const QString root = dir.filePath("app/Content/Manual");
    ManualWrite(root + "/README.md", "# Read me\nnothing here\n");
    ManualWrite(root + "/01-a.md",
                "first line\n"
                "solve before the mesh\n"
                "resolved remeshing\n"
                "# Heading\n"
                "mesh only\n"
                "## Solve the MESH\n");
    ManualWrite(root + "/02-b.md", "mesh and solve again\n");
    // Words split on runs of spaces and match in any order, in either case and inside longer
    // words: "resolved remeshing" holds both "solve" and "mesh". A heading line counts as under
    // itself, and the heading starts empty again in each file, so 02-b.md:1 does not inherit
    // "Solve the MESH".
    QCOMPARE(ManualHitLines(Manual::Search("  MESH   solve ", 10)),
             QStringList({"01-a.md:2 [] solve before the mesh", "01-a.md:3 [] resolved remeshing",
                          "01-a.md:6 [Solve the MESH] ## Solve the MESH", "02-b.md:1 [] mesh and solve again"}));
    // The limit keeps the first hits in chapter and line order; a limit of 0, or a query of spaces
    // alone, gives none.
    QCOMPARE(ManualHitLines(Manual::Search("mesh solve", 1)), QStringList({"01-a.md:2 [] solve before the mesh"}));
    QVERIFY(Manual::Search("mesh", 0).isEmpty());
    QVERIFY(Manual::Search("   ", 10).isEmpty());
    QCOMPARE(ManualHitLines(Manual::Search("only", 10)), QStringList({"01-a.md:5 [Heading] mesh only"}));
  }

  // A line shown in a list is cut between words, never inside one, and says it was cut.
  void snippetEndsAtAWholeWord_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("most");
    QTest::addColumn<QString>("shown");
    // The ellipsis is a single character and counts towards the limit.
    const QString more(QChar(0x2026));
    QTest::newRow("fits") << "  does not install updates  " << 30 << "does not install updates";
    QTest::newRow("exactly") << "abcde fghij" << 11 << "abcde fghij";
    // The text up to "install" is 51 characters, 52 with the ellipsis, which fits in 53; "updates"
    // would not.
    QTest::newRow("mid-word") << "keeps nothing in cloud storage and does not install updates" << 53
                              << "keeps nothing in cloud storage and does not install" + more;
    // The cut falls back to "one, two," and the trailing comma is dropped before the ellipsis.
    QTest::newRow("comma before the cut") << "one, two, three four" << 12 << "one, two" + more;
    // With no space to fall back to, the word itself is cut: 7 letters and the ellipsis make 8.
    QTest::newRow("one long word") << QString(20, u'x') << 8 << QString(7, u'x') + more;
  }

  void snippetEndsAtAWholeWord() {
    QFETCH(QString, line);
    QFETCH(int, most);
    QFETCH(QString, shown);
    const QString snippet = Manual::Snippet(line, most);
    QCOMPARE(snippet, shown);
    QVERIFY(snippet.size() <= most);
  }

  void helpTablesFindTheirRows_data() {
    QTest::addColumn<QString>("handId");
    QTest::addColumn<QString>("heading");  // empty: no row
    QTest::newRow("longest prefix") << "tool-row.strength.mesh" << "Mesh and Solve";
    QTest::newRow("continues a prefix") << "tool-row.feature.shell.thick" << "1.3 The Part workspace";
    QTest::newRow("sketch panel with a dot") << "sketch-panel.line" << "Sketch tools";
    // The dot belongs to the prefix, so the bare panel name finds nothing.
    QTest::newRow("sketch panel without the dot") << "sketch-panel" << "";
    QTest::newRow("no prefix is whole") << "tool-row.strength" << "";
    QTest::newRow("capitals") << "TOOL-ROW.SKETCH" << "";
    QTest::newRow("empty") << "" << "";
  }
  void helpTablesFindTheirRows() {
    QFETCH(QString, handId);
    QFETCH(QString, heading);
    const Manual::CommandHelp* row = Manual::HelpForCommand(handId);
    // HelpForCommand returns null when no row fits. That becomes a null QString, which compares
    // equal to the empty heading in the data.
    QCOMPARE(row ? QString::fromUtf8(row->heading) : QString(), heading);
  }

  void panelsAreFoundByTheirExactName() {
    const Manual::PanelHelp* sample = Manual::HelpFor("SampleDock");
    QVERIFY(sample);
    QCOMPARE(QString::fromLatin1(sample->chapter), QStringLiteral("01-a-part.md"));
    QVERIFY(!Manual::HelpFor("outlinerdock"));
    QVERIFY(!Manual::HelpFor(""));
    // Both calls must return the same table, not a fresh copy each time.
    QCOMPARE(&Manual::CommandTable(), &Manual::CommandTable());
  }

  // Every section the tables name is in the manual shipped in docs/manual, so every
  // help button and hovered command opens where it points.
  void theShippedManualHoldsEveryNamedSection() {
    // From bin in the source tree, docs/manual is the third place looked in, so a README in either
    // earlier place would be read instead and fail the next check.
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
    QCOMPARE(Manual::Root(), QDir::cleanPath(QStringLiteral(KESK_SOURCE_DIR "/docs/manual")));
    // Misses are collected and compared once at the end, so a single run names every broken row.
    QStringList missing;
    for (const Manual::CommandHelp& row : Manual::CommandTable())
      if (!Manual::HasHeading(row.chapter, QString::fromUtf8(row.heading))) missing << row.prefix;
    for (const Manual::PanelHelp& row : Manual::PanelTable())
      if (!Manual::HasHeading(row.chapter, QString::fromUtf8(row.heading))) missing << row.panel;
    QCOMPARE(missing, QStringList());
  }

  // The manual names what the window names: every word the Simulation and Thermal tool
  // rows show, each tab's name and the panels' titles are found by the manual's own
  // search, and each chapter's title is the one Help > Chapters lists.
  void theShippedManualNamesWhatTheWindowShows() {
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
    ToolRow row(nullptr, nullptr);
    QStringList words;
    for (const ToolRowButton& button : std::as_const(row.buttons)) {
      if (button.space != QLatin1String("Strength") && button.space != QLatin1String("Thermal")) continue;
      words << button.id << button.label;
    }
    // Guards the loop above: if no button matched the two spaces, there would be no labels to
    // search for and the check for missing words would pass without testing them.
    QVERIFY(words.contains(QStringLiteral("Fixed Support")));
    for (const char* tab : {"Model", "Assemble", "Test", "Strength", "Thermal", "Media"})
      words << Workspaces::RibbonTabName(QString::fromLatin1(tab));
    words << QStringLiteral("Simulation panel") << QStringLiteral("Thermal panel") << QStringLiteral("Model Tree")
          << QStringLiteral("Properties") << QStringLiteral("Result Summary panel") << QStringLiteral("Mesh")
          << QStringLiteral("Solve");
    QStringList missing;
    // One hit is enough. A label of several words needs a single line holding all of them, though
    // not side by side.
    for (const QString& word : std::as_const(words))
      if (Manual::Search(word, 1).isEmpty() && !missing.contains(word)) missing << word;
    QCOMPARE(missing.join(QStringLiteral(", ")), QString());
    // TitleOf falls back to the file name, so a listed chapter that is missing or has no level-1
    // heading fails here too.
    for (const auto& chapter : HelpMenuFamily::HelpChapters())
      QCOMPARE(Manual::TitleOf(chapter.second), chapter.first);
    QVERIFY(!Manual::Search(QStringLiteral("fixed support"), 1).isEmpty());
  }

  // The window's drawing, CAM and scan menus each have a section that says how they are
  // used: the manual's search for what those menus show finds it.
  void theShippedManualExplainsTheDrawingCamAndScanMenus_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("heading");
    QTest::newRow("DXF") << "DXF" << "01-a-part.md" << "A drawing as DXF";
    QTest::newRow("the DXF export") << "Drawing as DXF" << "01-a-part.md" << "A drawing as DXF";
    QTest::newRow("G-code") << "G-code" << "09-the-window-by-name.md" << "Toolpaths and G-code";
    QTest::newRow("the G-code export") << "Export G-code" << "09-the-window-by-name.md" << "Toolpaths and G-code";
    QTest::newRow("a profile toolpath") << "Profile Toolpath" << "09-the-window-by-name.md" << "Toolpaths and G-code";
    QTest::newRow("scan") << "scan" << "09-the-window-by-name.md" << "9.17 Scans";
    QTest::newRow("importing a scan") << "Import Scan" << "09-the-window-by-name.md" << "9.17 Scans";
  }
  void theShippedManualExplainsTheDrawingCamAndScanMenus() {
    QFETCH(QString, words);
    QFETCH(QString, chapter);
    QFETCH(QString, heading);
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
    // Hits come in chapter order and stop at the limit, so a low limit could fill up before
    // 09-the-window-by-name.md is reached.
    const QList<Manual::Hit> hits = Manual::Search(words, 200);
    // Hits elsewhere are allowed; one must lie in the named chapter with the named section as its
    // heading. On failure the message lists all hits returned.
    QVERIFY2(std::any_of(hits.begin(), hits.end(),
                         [&](const Manual::Hit& hit) { return hit.file == chapter && hit.heading == heading; }),
             qPrintable(ManualHitLines(hits).join(u'\n')));
  }
};

// The .moc include has to stay below the class: Q_OBJECT is used in a .cpp file, so the generated
// code must be compiled here, after the declaration.
KESK_TEST(ManualTest)
#include "ManualTest.moc"
