/*
 * Checks the tools page of CamWorkspace against the cam-tools.json file in the part's folder.
 * SetPart picks the folder and loads its table, or falls back to three starter tools; edits in the
 * boxes, AddTool and RemoveTool then change the list in memory and write the file. The tests
 * follow each change through the places that must agree: w.tools, the table widget, the
 * operation's tool choice, the kept line and the bytes on disk. Unit system and style sheet are
 * set outside the workspace, so tests that change them arrange for their return first.
 */
#include "KeskTest.h"
#include "UnitsBack.h"
#include "CamWorkspaceFixtures.h"
#include "HeadingsWhole.h"

#include "cam/CamWorkspace.h"
#include "common/Figures.h"
#include "common/Style.h"
#include "common/WrappedHeader.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace CamWorkspaceFixtures;

namespace {

// Everything but number, kind and diameter is fixed, so expected rows can rely on 3 flutes, 900
// feed and 15000 rpm. Nothing is checked here, which lets a test build a tool that the loader must
// refuse, such as a drill of diameter 0.
QJsonObject ToolsPageTool(int number, const char* kind, double diameter) {
  return QJsonObject{{"number", number},     {"kind", kind},          {"diameterMm", diameter}, {"flutes", 3},
                     {"feedMmPerMin", 900}, {"plungeMmPerMin", 300}, {"spindleRpm", 15000}};
}

QByteArray ToolsPageTable(const QJsonArray& tools) {
  return QJsonDocument(QJsonObject{{"tools", tools}}).toJson();
}

// The table widget's rows, their cells joined by "|".
QStringList ToolsPageRows(const CamWorkspace& w) {
  // The 6 is the number of columns compared, so a column added to the table needs a change here
  // and in the expected strings.
  QStringList rows;
  for (int i = 0; i < w.toolTable->topLevelItemCount(); ++i) {
    QStringList cells;
    for (int c = 0; c < 6; ++c) cells << w.toolTable->topLevelItem(i)->text(c);
    rows << cells.join('|');
  }
  return rows;
}

// Reads the list in memory, in its own order; ToolsPageNumbersIn reads the same numbers from disk,
// and tests compare both to show that they agree.
QList<int> ToolsPageNumbers(const CamWorkspace& w) {
  QList<int> numbers;
  for (const Cam::Tool& tool : w.tools) numbers << tool.number;
  return numbers;
}

// A table that ToolsFromJson refuses gives {-1}, which cannot be mistaken for an empty table or
// for the numbers a test expects.
QList<int> ToolsPageNumbersIn(const QString& path) {
  QList<Cam::Tool> read;
  QString why;
  if (!Cam::ToolsFromJson(QJsonDocument::fromJson(ReadFile(path)).object(), read, why)) return {-1};
  QList<int> numbers;
  for (const Cam::Tool& tool : read) numbers << tool.number;
  return numbers;
}

}  // namespace

class CamWorkspaceToolsTest : public QObject {
  Q_OBJECT

 private slots:
  // In the dock's width every heading of the tool table and every figure under it reads
  // whole, with no sideways scroll: at the dock's width beside a part on a laptop, at its
  // least, and wide enough for every heading to stand level.
  void TheHeadingsAndFiguresReadWholeInTheDocksWidth_data() {
    QTest::addColumn<bool>("inches");
    QTest::addColumn<int>("width");  // 0: the workspace's least
    QTest::addColumn<bool>("level");
    // Two units at two widths, and the least width in millimetres, make five rows. Inches get 310
    // where millimetres get 290. Only the wide rows demand level headings; in the others they may
    // be turned.
    for (const bool inches : {false, true}) {
      const char* units = inches ? "inches" : "millimetres";
      QTest::addRow("%s, as on a laptop", units) << inches << (inches ? 310 : 290) << false;
      QTest::addRow("%s, wide", units) << inches << 480 << true;
    }
    QTest::newRow("millimetres, at the least width") << false << 0 << false;
  }
  void TheHeadingsAndFiguresReadWholeInTheDocksWidth() {
    QFETCH(bool, inches);
    QFETCH(int, width);
    QFETCH(bool, level);
    // Made before the unit system is changed, and alive until the test returns. The setting lies
    // outside the workspace, so it would otherwise reach later tests.
    const KeskTest::UnitsBack back;
    if (inches) Figures::Now().system = Figures::System::Inches;
    // Seen as in the workbench, under its one style sheet.
    qApp->setStyleSheet(Style::Sheet());
    // The style sheet belongs to the whole application. A failing QVERIFY or QCOMPARE returns from
    // the function at once, so a plain reset at the end could be skipped; the guard runs on every
    // return. Being declared before w, it also runs after w is destroyed.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    QTemporaryDir dir;
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    // The height is fixed, as only the width matters here. A width of 0 in the data row asks for
    // the layout's own minimum.
    w.resize(width > 0 ? width : w.minimumSizeHint().width(), 560);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowPage("tools");
    QTRY_VERIFY(w.toolTable->topLevelItemCount() > 0);
    const QHeaderView* header = w.toolTable->header();
    // Polled, because the header may settle only after events have run. The cut headings are
    // joined into one string, so a failure names them.
    QTRY_COMPARE(KeskTest::HeadingsCut(*header).join("; "), QString());
    QCOMPARE(w.toolTable->horizontalScrollBar()->maximum(), 0);
    const auto* wrapped = qobject_cast<const WrappedHeader*>(header);
    QVERIFY(wrapped);
    // Lists the headings that do not stand level; an empty string means that all of them do. It is
    // asked anew on each poll, and once more for the failure message below.
    const auto turnedNow = [&] {
      QStringList turned;
      for (int c = 0; c < header->count(); ++c)
        if (wrapped->Turned(c)) turned << w.toolTable->headerItem()->text(c);
      return turned.join(", ");
    };
    if (level) QTRY_COMPARE(turnedNow(), QString());
    // Asked again without waiting: the layout may have changed while the level headings were
    // awaited, and must still cut nothing.
    QCOMPARE(KeskTest::HeadingsCut(*header).join("; "), QString());
    const QString turned = turnedNow();
    // The figures: each cell's text within its cell, clear of the cell's edges.
    const QFontMetrics metrics(w.toolTable->font());
    for (int row = 0; row < w.toolTable->topLevelItemCount(); ++row) {
      QTreeWidgetItem* item = w.toolTable->topLevelItem(row);
      for (int c = 0; c < header->count(); ++c) {
        // visualItemRect gives the whole row, so it is crossed with the column's strip. The
        // strip's height of 1 << 16, or 65536 px, only has to reach below the last row.
        const QRect cell = w.toolTable->visualItemRect(item).intersected(
            QRect(header->sectionViewportPosition(c), 0, header->sectionSize(c), 1 << 16));
        // Two conditions: the text and 4 px to spare fit the cell, so a figure 30 px wide needs a
        // cell of at least 34, and the cell itself ends inside the viewport.
        QVERIFY2(metrics.horizontalAdvance(item->text(c)) + 4 <= cell.width() &&
                     cell.right() < w.toolTable->viewport()->width(),
                 qPrintable(QString("%1 in %2 px at %3, turned %4")
                                .arg(item->text(c))
                                .arg(cell.width())
                                .arg(cell.left())
                                .arg(turned)));
      }
    }
  }

  // A file that is absent, unreadable, empty or wrong gives the three starter tools and kept =
  // false, with a sentence naming the reason. Only a table read in full is kept.
  void LoadsTheFoldersTable_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("tools");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("said");
    QTest::newRow("no file") << "none" << 3 << false
                             << "Starter tools; the first edit keeps them in cam-tools.json beside the part";
    QTest::newRow("an empty table") << "empty" << 3 << false
                                    << "Starter tools, not kept: cam-tools.json holds an empty table";
    QTest::newRow("not a JSON object") << "array" << 3 << false
                                       << "Starter tools, not kept: cam-tools.json holds no \"tools\" list";
    // One bad tool refuses the whole table: tool 1 is good, yet the result is the three starters
    // and not a list of one.
    QTest::newRow("a table with a bad tool")
        << "bad" << 3 << false << "Starter tools, not kept: tool 2 in cam-tools.json has no diameterMm between 0.1 and 200";
    QTest::newRow("not a file that can be read")
        << "folder" << 3 << false
        << "Starter tools, not kept: cam-tools.json is there and this window could not open it: it is not a regular file";
    QTest::newRow("a good table") << "good" << 2 << true << "Kept in cam-tools.json beside the part";
  }
  void LoadsTheFoldersTable() {
    QFETCH(QString, setup);
    QFETCH(int, tools);
    QFETCH(bool, kept);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString table = QDir(dir.path()).filePath("cam-tools.json");
    // Bytes stay empty for "none" and "folder", and so no file is written for either.
    QByteArray bytes;
    if (setup == "empty") bytes = ToolsPageTable({});
    if (setup == "array") bytes = "[{\"tools\": []}]";
    if (setup == "bad") bytes = ToolsPageTable({ToolsPageTool(1, "ball", 3), ToolsPageTool(2, "drill", 0)});
    if (setup == "good") bytes = ToolsPageTable({ToolsPageTool(4, "ball", 3), ToolsPageTool(7, "drill", 8.5)});
    if (!bytes.isEmpty()) QVERIFY(WriteFile(table, bytes));
    // A folder by the table's name exists but cannot be read as a file, which tells "there but
    // unreadable" from "not there".
    if (setup == "folder") QVERIFY(QDir(dir.path()).mkdir("cam-tools.json"));

    CamWorkspace w;
    // The part file is never created; the table is found from the path alone.
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    QCOMPARE(w.ToolsFolder(), QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(w.tools.size(), tools);
    QCOMPARE(w.toolsKept, kept);
    QCOMPARE(w.toolsKeptSaid->text(), said);
    QCOMPARE(w.ToolsSaid(), said);
    QCOMPARE(w.toolTable->topLevelItemCount(), tools);
    // Loading never writes: what was there stays, and nothing new appears.
    if (setup == "none") QVERIFY(!QFileInfo::exists(table));
    // Matters most for the refused tables: falling back to starters must not overwrite a file that
    // its owner may still want to mend.
    if (!bytes.isEmpty()) QCOMPARE(ReadFile(table), bytes);
    if (setup == "good") {
      QCOMPARE(ToolsPageRows(w), QStringList({"T4|ball|3 mm|3|900|15000", "T7|drill|8.5 mm|3|900|15000"}));
      QCOMPARE(w.opTool->itemText(1), QString("T7 8.5 mm drill"));
    }
  }

  // In inches the list's diameters and feeds and the chip load are in inches, and the
  // operation's tool choice names each tool as the list reads it; the kept table stays in
  // millimetres.
  void ToolsInInches() {
    const KeskTest::UnitsBack back;
    Figures::Now().system = Figures::System::Inches;
    QTemporaryDir dir;
    const QString table = QDir(dir.path()).filePath("cam-tools.json");
    // The diameters are exact in inches: 3.175 / 25.4 = 0.125 and 6.35 / 25.4 = 0.25. The feed is
    // 900 / 25.4 = 35.43 in/min, and the chip load 900 / (15000 x 3) = 0.02 mm, or 0.000787 in.
    const QByteArray bytes = ToolsPageTable({ToolsPageTool(4, "ball", 3.175), ToolsPageTool(7, "drill", 6.35)});
    QVERIFY(WriteFile(table, bytes));
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    QCOMPARE(ToolsPageRows(w), QStringList({"T4|ball|0.125 in|3|35.43|15000", "T7|drill|0.25 in|3|35.43|15000"}));
    QCOMPARE(w.toolTable->headerItem()->text(4), QString("Feed, in/min"));
    QCOMPARE(w.opTool->itemText(1), QString("T7 0.25 in drill"));
    QCOMPARE(w.chipLoad->text(), QString("0.000787 in per tooth"));
    QCOMPARE(ReadFile(table), bytes);
  }

  // The editor shows the chosen tool and its two figures; every change writes the file.
  void EditsAreKeptAtOnce() {
    QTemporaryDir dir;
    const QString table = QDir(dir.path()).filePath("cam-tools.json");
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    // The first starter tool is chosen from the outset. With 2 flutes and a feed of 600, its chip
    // load is 600 / (12000 x 2) = 0.025 mm, and its surface speed is pi x 6 x 12000 / 1000 =
    // 226.195 m/min.
    QCOMPARE(w.toolDiameter->value(), 6.0);
    QCOMPARE(w.toolSpeed->value(), 12000);
    QCOMPARE(w.chipLoad->text(), QString("0.025 mm per tooth"));
    QCOMPARE(w.surfaceSpeed->text(), QString("226.195 m/min"));
    QVERIFY(!QFileInfo::exists(table));

    // One change in the box has to reach the row, the surface speed, the file and the tool choice
    // with no save step. At 8 mm the speed becomes pi x 8 x 12000 / 1000 = 301.593 m/min, while
    // the chip load does not depend on the diameter.
    w.toolDiameter->setValue(8);
    QVERIFY(w.toolsKept);
    QCOMPARE(ToolsPageRows(w).first(), QString("T1|end mill|8 mm|2|600|12000"));
    QCOMPARE(w.surfaceSpeed->text(), QString("301.593 m/min"));
    QList<Cam::Tool> read;
    QString why;
    QVERIFY(Cam::ToolsFromJson(QJsonDocument::fromJson(ReadFile(table)).object(), read, why));
    QCOMPARE(read.first().diameterMm, 8.0);
    QCOMPARE(w.opTool->itemText(0), QString("T1 8 mm end mill"));

    // Another row chosen fills the editor and writes nothing.
    const QByteArray written = ReadFile(table);
    // Filling the editor sets the same boxes that a user edits, so those changes must not be taken
    // for edits of the newly chosen tool. The file's unchanged bytes are the check.
    w.toolTable->setCurrentItem(w.toolTable->topLevelItem(2));
    QCOMPARE(w.toolIndex, 2);
    QCOMPARE(w.toolKind->currentText(), QString("drill"));
    QCOMPARE(w.toolDiameter->value(), 5.0);
    QCOMPARE(w.chipLoad->text(), QString("0.025 mm per tooth"));
    QCOMPARE(ReadFile(table), written);

    // A kind that cannot run the chosen operation greys it in the Tool choice.
    w.toolKind->setCurrentIndex(0);
    QCOMPARE(w.tools.at(2).kind, Cam::ToolKind::EndMill);
    QCOMPARE(Cam::ToolsFromJson(QJsonDocument::fromJson(ReadFile(table)).object(), read, why), true);
    QCOMPARE(read.at(2).kind, Cam::ToolKind::EndMill);
    QCOMPARE(w.opTool->itemText(2), QString("T3 5 mm end mill"));
    // Four edits in a row, each starting from the result of the last, must all end up in the file
    // and leave the number at 3. The chip load is then 800 / (10000 x 4) = 0.02 mm.
    w.toolFlutes->setValue(4);
    w.toolFeed->setValue(800);
    w.toolPlunge->setValue(120);
    w.toolSpeed->setValue(10000);
    QVERIFY(Cam::ToolsFromJson(QJsonDocument::fromJson(ReadFile(table)).object(), read, why));
    QCOMPARE(read.at(2).flutes, 4);
    QCOMPARE(read.at(2).feedMmPerMin, 800.0);
    QCOMPARE(read.at(2).plungeMmPerMin, 120.0);
    QCOMPARE(read.at(2).spindleRpm, 10000);
    QCOMPARE(read.at(2).number, 3);
    QCOMPARE(w.chipLoad->text(), QString("0.02 mm per tooth"));
  }

  void AddsAndRemovesTools() {
    QTemporaryDir dir;
    const QString table = QDir(dir.path()).filePath("cam-tools.json");
    QVERIFY(WriteFile(table, ToolsPageTable({ToolsPageTool(1, "end mill", 6), ToolsPageTool(2, "ball", 3),
                                            ToolsPageTool(4, "drill", 5)})));
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    // The new tool takes the lowest free number, 3 in the gap between 2 and 4, but goes to the end
    // of the list and becomes the chosen one. Its figures are those of the first starter tool, not
    // copied from a neighbour.
    w.AddTool();
    QCOMPARE(ToolsPageNumbers(w), QList<int>({1, 2, 4, 3}));
    QCOMPARE(w.toolIndex, 3);
    QCOMPARE(ToolsPageRows(w).last(), QString("T3|end mill|6 mm|2|600|12000"));
    QCOMPARE(w.toolTable->currentItem(), w.toolTable->topLevelItem(3));
    QCOMPARE(ToolsPageNumbersIn(table), QList<int>({1, 2, 4, 3}));

    // The last row removed: the new last row is chosen.
    w.RemoveTool();
    QCOMPARE(ToolsPageNumbers(w), QList<int>({1, 2, 4}));
    QCOMPARE(w.toolIndex, 2);
    QCOMPARE(w.toolKind->currentText(), QString("drill"));
    // The first row removed: the row that moved up is chosen.
    w.toolTable->setCurrentItem(w.toolTable->topLevelItem(0));
    w.RemoveTool();
    QCOMPARE(ToolsPageNumbers(w), QList<int>({2, 4}));
    QCOMPARE(w.toolIndex, 0);
    QCOMPARE(w.toolKind->currentText(), QString("ball"));
    QCOMPARE(ToolsPageNumbersIn(table), QList<int>({2, 4}));
    QVERIFY(w.removeToolButton->isEnabled());
    QCOMPARE(w.removeToolButton->toolTip(), QString());

    // From two tools to one: the button goes off and its tooltip gives the reason. The call after
    // it goes to RemoveTool directly, so the method itself must refuse to empty the list, on
    // screen and on disk.
    w.RemoveTool();
    QCOMPARE(ToolsPageNumbers(w), QList<int>({4}));
    QVERIFY(!w.removeToolButton->isEnabled());
    QCOMPARE(w.removeToolButton->toolTip(), QString("a job keeps at least one tool"));
    w.RemoveTool();  // a click that still arrives
    QCOMPARE(ToolsPageNumbers(w), QList<int>({4}));
    QCOMPARE(ToolsPageNumbersIn(table), QList<int>({4}));
  }

  // The kept line says where the table is, in each of its four sentences.
  void TheKeptLineSaysWhereTheTableIs() {
    QTemporaryDir dir;
    CamWorkspace w;
    QCOMPARE(w.toolsKeptSaid->text(), QString("Starter tools; the table is kept beside a part once one is open"));
    // With no part open the edit lives in memory only. Opening a part then loads for its folder,
    // so the list goes from 4 tools back to the 3 starters and the added one is gone.
    w.AddTool();
    QCOMPARE(w.tools.size(), 4);
    QCOMPARE(w.toolsKeptSaid->text(),
             QString("Starter tools, not kept: no part is open, so there is no folder to keep the table in"));
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    QCOMPARE(w.tools.size(), 3);
    QCOMPARE(w.toolsKeptSaid->text(),
             QString("Starter tools; the first edit keeps them in cam-tools.json beside the part"));
    // The starter tool has 2 flutes, so 3 is a real change; a spin box sends no signal when set to
    // the value it already has.
    w.toolFlutes->setValue(3);
    QCOMPARE(w.toolsKeptSaid->text(), QString("Kept in cam-tools.json beside the part"));
  }

  // Parts of one folder share its table; the same part again changes nothing.
  void APartOfTheSameFolderReadsTheSameTable() {
    QTemporaryDir dir;
    const QString table = QDir(dir.path()).filePath("cam-tools.json");
    QVERIFY(WriteFile(table, ToolsPageTable({ToolsPageTool(5, "end mill", 10)})));
    const QByteArray bytes = ReadFile(table);
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "bracket", ProfileText())));
    // With only 5 taken, the lowest free number is 1, hence {5, 1}. Choosing row 0 afterwards
    // moves the choice off the new tool, so a reload that reset or moved it could be noticed.
    w.AddTool();
    w.toolTable->setCurrentItem(w.toolTable->topLevelItem(0));
    // The same path again must leave the tools, the chosen row and the loaded program alone,
    // whatever the second argument says.
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), "ignored while a part is open");
    QCOMPARE(ToolsPageNumbers(w), QList<int>({5, 1}));
    QCOMPARE(w.toolIndex, 0);
    QVERIFY(w.program.read);

    // The file is put back to one tool behind the workspace's back. Another part in the same
    // folder must read it again, giving {5} instead of the {5, 1} in memory, and must drop the
    // program of the part before.
    QVERIFY(WriteFile(table, bytes));
    w.SetPart(QDir(dir.path()).filePath("lid.step"), QString());
    QCOMPARE(ToolsPageNumbers(w), QList<int>({5}));
    QVERIFY(w.toolsKept);
    QVERIFY(!w.program.read);
    QCOMPARE(ReadFile(table), bytes);
  }

  // A write that fails keeps the file that was there whole and is never said as kept;
  // the table in memory keeps the change, and the next change tries again.
  void AFailedWriteKeepsTheEarlierTable_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the disk is full") << "full";
    QTest::newRow("the folder is gone") << "gone";
  }
  void AFailedWriteKeepsTheEarlierTable() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    // A folder inside the temporary one, so that it can be removed while QTemporaryDir keeps its
    // own.
    const QString folder = QDir(dir.path()).filePath("job");
    QVERIFY(QDir().mkpath(folder));
    const QString table = QDir(folder).filePath("cam-tools.json");
    QVERIFY(WriteFile(table, ToolsPageTable({ToolsPageTool(1, "end mill", 6)})));
    const QByteArray earlier = ReadFile(table);
    CamWorkspace w;
    w.SetPart(QDir(folder).filePath("bracket.step"), QString());
    QVERIFY(w.toolsKept);
    if (how == "gone") QVERIFY(QDir(folder).removeRecursively());
    {
      // The cap is made only for the "full" case and ends with this block, so the later edit can
      // be written. It must not surround the reads and writes that the test does itself.
      std::unique_ptr<FileSizeCap> cap;
      if (how == "full") cap = std::make_unique<FileSizeCap>(16);
      w.toolDiameter->setValue(9);
    }
    QVERIFY(!w.toolsKept);
    QVERIFY2(w.toolsNote.startsWith("this window could not write cam-tools.json: "), qPrintable(w.toolsNote));
    // Longer than the fixed opening, so some reason must follow the colon; its wording depends on
    // the system and is not pinned.
    QVERIFY(w.toolsNote.size() > QString("this window could not write cam-tools.json: ").size());
    QCOMPARE(w.toolsKeptSaid->text(), "Starter tools, not kept: " + w.toolsNote);
    QCOMPARE(w.tools.first().diameterMm, 9.0);
    if (how == "full") {
      QCOMPARE(ReadFile(table), earlier);
      // Hidden files are listed too, so a half-written temporary file left beside the table would
      // fail the test.
      QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"cam-tools.json"}));
      // 10 differs from the 9 still in memory, so the box reports a change and the write is tried
      // again, now without the cap.
      w.toolDiameter->setValue(10);
      QVERIFY(w.toolsKept);
      QCOMPARE(ToolsPageRows(w).first(), QString("T1|end mill|10 mm|3|900|15000"));
    } else {
      // A failed write must not bring the removed folder back.
      QVERIFY(!QFileInfo::exists(folder));
    }
  }
};

KESK_TEST(CamWorkspaceToolsTest)
#include "CamWorkspaceToolsTest.moc"
