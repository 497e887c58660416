/*
 * Checks the delegate that draws a two-column property tree and the search box placed over a tree.
 * The delegate cases fill a small tree, have the delegate prepare a cell's style option through
 * OptionOf, and compare its text, rectangle or size hint, so nothing needs to be painted or shown.
 * The changes to units and break chances live in that option only; the item keeps its own text.
 * The search cases type into the line edit and read which rows are hidden.
 */
#include "KeskTest.h"

#include "window/docks/SidebarTools.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The delegate's option for one cell, as it would be drawn.
QStyleOptionViewItem OptionOf(const SidebarTools::PropertyDelegate& delegate, QTreeWidget& tree,
                              const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(tree.viewport());
  // The rectangle spans the full column from 0 at any depth, so an allowance for indentation has
  // to come from the delegate itself.
  option.rect = QRect(0, 0, tree.columnWidth(index.column()), 26);
  delegate.initStyleOption(&option, index);
  return option;
}

QTreeWidgetItem* Row(QTreeWidgetItem* parent, const QString& name, const QString& value) {
  auto* row = new QTreeWidgetItem(parent, QStringList{name, value});
  return row;
}

}  // namespace

class SidebarToolsTest : public QObject {
  Q_OBJECT

 private slots:
  void UnitsMoveFromNameToValue_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownValue");
    // The unit moved beside its figure is held to it by a no-break space.
    QTest::newRow("unit moved") << "Length, mm" << "12.5" << "Length" << "12.5\u00A0mm";
    // The unit is not added a second time; only the blank before it becomes a no-break space.
    QTest::newRow("value already carries it") << "Length, mm" << "12.5 mm" << "Length" << "12.5\u00A0mm";
    QTest::newRow("a suffix with blanks") << "Tolerance, parts per million" << "3"
                                          << "Tolerance, parts per million" << "3";
    QTest::newRow("a note") << "Note, see the assembly spec" << "x" << "Note, see the assembly spec" << "x";
    QTest::newRow("eight characters") << "Flow, abcdefgh" << "2" << "Flow" << "2\u00A0abcdefgh";
    QTest::newRow("nine characters") << "Flow, abcdefghi" << "2" << "Flow, abcdefghi" << "2";
    // The unit leaves the name all the same, but an empty value does not turn into a lone "kg".
    QTest::newRow("empty value stays empty") << "Mass, kg" << "" << "Mass" << "";
    QTest::newRow("squared unit in print") << "Area, mm2" << "4" << "Area" << QString::fromUtf8("4\u00A0mm\u00B2");
    // The value carries the unit in its plain spelling, "mm2", and must be recognised as having it
    // before the 2 is drawn as a raised one.
    QTest::newRow("squared value not given it twice") << "Area, mm2" << "4 mm2" << "Area"
                                                      << QString::fromUtf8("4\u00A0mm\u00B2");
  }

  void UnitsMoveFromNameToValue() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, shownName);
    QFETCH(QString, shownValue);
    QTreeWidget tree;
    tree.setColumnCount(2);
    // The delegate is on the stack with the tree as its parent. Declared after the tree, it is
    // destroyed first and leaves the tree's children, so the tree does not delete it again.
    SidebarTools::PropertyDelegate delegate(&tree);
    auto* row = new QTreeWidgetItem(QStringList{name, value});
    tree.addTopLevelItem(row);
    QCOMPARE(OptionOf(delegate, tree, tree.model()->index(0, 0)).text, shownName);
    QCOMPARE(OptionOf(delegate, tree, tree.model()->index(0, 1)).text, shownValue);
  }

  void HeadingRowsKeepTheirTextAndHeight() {
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.setColumnWidth(0, 150);
    SidebarTools::PropertyDelegate delegate(&tree);
    auto* heading = new QTreeWidgetItem(QStringList{QStringLiteral("Mass Properties, kg"), QString()});
    // This role is what marks a row as a heading; the plain row below is made without it.
    heading->setData(0, PropertyHeadingRole, true);
    // Wrapped like an ordinary name, this text would get 122 of the column's 150 pixels and run
    // over several lines. As a heading it keeps the full 150 and a single row of 26.
    heading->setText(0, QStringLiteral("Mass Properties, kg with a very long heading that would wrap many times"));
    auto* plain = new QTreeWidgetItem(QStringList{QStringLiteral("Mass"), QStringLiteral("1")});
    tree.addTopLevelItems({heading, plain});
    const QModelIndex head = tree.model()->index(0, 0);
    QCOMPARE(delegate.sizeHint(OptionOf(delegate, tree, head), head), QSize(150, 26));
    QCOMPARE(OptionOf(delegate, tree, head).text, heading->text(0));
    const QModelIndex mass = tree.model()->index(1, 0);
    QVERIFY(delegate.sizeHint(OptionOf(delegate, tree, mass), mass).height() >= 26);
  }

  void TextWrapsInTheColumnLessItsMargin_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("wrap");
    // The wrap width is the column less 28 pixels and less 20 for each level of depth, but not
    // under 60. So 80 - 28 = 52 is raised to 60, 200 - 28 gives 172, and 200 - 28 - 40 gives 132.
    QTest::newRow("80 wide wraps in 60, not 52") << 80 << 0 << 60;
    QTest::newRow("40 wide still 60") << 40 << 0 << 60;
    QTest::newRow("200 wide wraps in 172") << 200 << 0 << 172;
    // A name under two groups starts two indentation steps in.
    QTest::newRow("200 wide, two levels down, wraps in 132") << 200 << 2 << 132;
    QTest::newRow("128 wide, one level down, wraps in 80") << 128 << 1 << 80;
    QTest::newRow("100 wide, two levels down, still 60") << 100 << 2 << 60;
  }

  void TextWrapsInTheColumnLessItsMargin() {
    QFETCH(int, column);
    QFETCH(int, depth);
    QFETCH(int, wrap);
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.setColumnWidth(0, column);
    // Set here because the default step depends on the style, and the expected widths count 20
    // pixels a level.
    tree.setIndentation(20);
    SidebarTools::PropertyDelegate delegate(&tree);
    const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    QTreeWidgetItem* row = new QTreeWidgetItem(QStringList{words, QString()});
    tree.addTopLevelItem(row);
    // Each pass hangs a new row under the last one, so row ends as the innermost, with depth
    // ancestors.
    for (int level = 0; level < depth; ++level) row = new QTreeWidgetItem(row, QStringList{words, QString()});
    const QModelIndex index = tree.indexFromItem(row, 0);
    const QStyleOptionViewItem option = OptionOf(delegate, tree, index);
    const QSize hint = delegate.sizeHint(option, index);
    // Measured with the option's own font, so the expected height holds for whichever font the
    // machine has. The 10000 only leaves room for any number of lines; the hint adds 8 pixels and
    // is at least 26.
    const QRect wrapped = option.fontMetrics.boundingRect(QRect(0, 0, wrap, 10000), Qt::TextWordWrap, words);
    QCOMPARE(hint.width(), wrap);
    QCOMPARE(hint.height(), std::max(wrapped.height() + 8, 26));
  }

  // A file name or a time wraps in the value column instead of being cut at its edge;
  // words, numbers and units keep together.
  void LongValuesGetBreakChances_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // A zero-width space: it draws nothing, but a line may break there.
    const QString z(QChar(0x200B));
    // The T between date and time gets a break chance after it, while the colons and the point
    // before 396 get none, so the time stays in one piece.
    QTest::newRow("a time") << "2027-01-03T01:31:31.396Z" << "2027-01-03T" + z + "01:31:31.396Z";
    // A point followed by a letter gets a chance. In the sentence further down the point is
    // followed by a blank, where a line can break anyway, and nothing is added.
    QTest::newRow("a file name") << "Part1 drawing.caddrawsheet.json"
                                 << "Part1 drawing." + z + "caddrawsheet." + z + "json";
    QTest::newRow("a folder") << "~/Documents/Kesk_Projects" << "~/" + z + "Documents/" + z + "Kesk_" + z + "Projects";
    // Both rules meet here: the figure is tied to its unit by a no-break space, and the slash
    // inside the unit still gets a break chance.
    QTest::newRow("a figure") << "0.0100 mm/s" << "0.0100\u00A0mm/" + z + "s";
    QTest::newRow("a sentence") << "The item is on disk. Twice" << "The item is on disk. Twice";
    // Only the T between two digits gets a chance; the one that begins "Technical" does not.
    QTest::newRow("a word with a T") << "Technical 3T4" << "Technical 3T" + z + "4";
  }

  void LongValuesGetBreakChances() {
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // The function is checked alone first, then through the delegate, which must draw the same
    // text in the value column.
    QCOMPARE(SidebarTools::WithBreakChances(value), shown);
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.setColumnWidth(1, 150);
    SidebarTools::PropertyDelegate delegate(&tree);
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Written at"), value}));
    QCOMPARE(OptionOf(delegate, tree, tree.model()->index(0, 1)).text, shown);
    // The item keeps the value itself, for the search and for a copy.
    QCOMPARE(tree.topLevelItem(0)->text(1), value);
  }

  // Wrapped at its break chances, each of these values fits a narrow column whole.
  void LongValuesFitTheirColumn_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("a time") << "2027-01-03T01:31:31.396Z";
    QTest::newRow("a file name") << "drawing, Part1 drawing.caddrawsheet.json, made by Drawing sheet";
  }

  void LongValuesFitTheirColumn() {
    QFETCH(QString, value);
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.setColumnWidth(1, 130);
    SidebarTools::PropertyDelegate delegate(&tree);
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Part1 drawing"), value}));
    const QModelIndex index = tree.model()->index(0, 1);
    const QStyleOptionViewItem option = OptionOf(delegate, tree, index);
    const int width = delegate.sizeHint(option, index).width();
    const QRect laid = option.fontMetrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, option.text);
    // Word wrap does not split a piece without a break chance, so one piece too long would make
    // the laid text wider than the width it was given.
    QVERIFY2(laid.width() <= width, qPrintable(QStringLiteral("%1 wide in %2").arg(laid.width()).arg(width)));
    // More than one line high, which shows that the value did have to wrap and the width check was
    // not met by a short text.
    QVERIFY(laid.height() > option.fontMetrics.height());
  }

  // A figure keeps its unit on its line, and only a figure does: a word with a digit in
  // it ("Part1") or a figure before another figure may end a line as before.
  void AFigureKeepsItsUnit_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    const QString n(QChar(0x00A0));
    // Only the last figure is tied. The blanks after the commas stay ordinary, so the size can
    // still wrap between its figures.
    QTest::newRow("an overall size") << "114.12, 74.19, 10 mm" << "114.12, 74.19, 10" + n + "mm";
    QTest::newRow("grouped digits and a power") << QString("78,266 mm\u00B3") << "78,266" + n + "mm\u00B3";
    QTest::newRow("degrees") << QString("-20 \u00B0C") << "-20" + n + "\u00B0C";
    // The blank after "N" is an ordinary one again, and so is the one before the closing 3, which
    // has no unit after it.
    QTest::newRow("a load on a face") << "500 N at Face 3" << "500" + n + "N at Face 3";
    QTest::newRow("a word with a digit") << "Part1 drawing" << "Part1 drawing";
    QTest::newRow("figures in a row") << "10 20 30" << "10 20 30";
    QTest::newRow("a figure at the end") << "Face 3" << "Face 3";
  }
  void AFigureKeepsItsUnit() {
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(SidebarTools::WithBreakChances(value), shown);
  }

  // Laid out in a column too narrow for it whole, the overall size wraps before its last
  // figure, not between that figure and its unit.
  void AnOverallSizeWrapsBeforeItsFigure() {
    QTreeWidget tree;
    tree.setColumnCount(2);
    SidebarTools::PropertyDelegate delegate(&tree);
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Overall size"),
                                                         QStringLiteral("114.12, 74.19, 10 mm")}));
    const QModelIndex index = tree.model()->index(0, 1);
    const QStyleOptionViewItem option = OptionOf(delegate, tree, index);
    // As wide as the text less the half of its unit: it has to wrap somewhere.
    const int width = option.fontMetrics.horizontalAdvance(QStringLiteral("114.12, 74.19, 10 m"));
    QTextLayout layout(option.text, option.font);
    QTextOption wrap;
    // Breaks come at word boundaries only, and a no-break space is not one. A mode that also
    // breaks inside words could split the unit and hide what is tested.
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width decides how much text the line takes, so it must be set before the line's start
      // and length are read.
      line.setLineWidth(width);
      // Trimming drops the blank the line broke at; the no-break space inside "10 mm" is not at an
      // end and stays.
      lines << option.text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    QCOMPARE(lines, (QStringList{QStringLiteral("114.12, 74.19,"), QStringLiteral("10\u00A0mm")}));
  }

  void OnlyTheValueColumnGetsAnEditor() {
    QTreeWidget tree;
    tree.setColumnCount(2);
    SidebarTools::PropertyDelegate delegate(&tree);
    auto* row = new QTreeWidgetItem(QStringList{QStringLiteral("Width, mm"), QStringLiteral("10")});
    // The flag covers the whole item, both columns, so the refusal for column 0 has to come from
    // the delegate.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    tree.addTopLevelItem(row);
    QStyleOptionViewItem option;
    // The viewport is the editors' parent, but these pointers are destroyed before the tree and so
    // delete them first, once.
    std::unique_ptr<QWidget> name(delegate.createEditor(tree.viewport(), option, tree.model()->index(0, 0)));
    std::unique_ptr<QWidget> value(delegate.createEditor(tree.viewport(), option, tree.model()->index(0, 1)));
    QVERIFY(!name);
    QVERIFY(value);
    // The editable value is drawn inside its framed box.
    QStyleOptionViewItem framed;
    framed.rect = QRect(0, 0, 100, 26);
    delegate.initStyleOption(&framed, tree.model()->index(0, 1));
    // Six pixels are taken from either side: 100 - 12 leaves 88, starting at 6. The height is
    // untouched.
    QCOMPARE(framed.rect, QRect(6, 0, 88, 26));
  }

  void SearchShowsMatchesAndTheirParents() {
    QWidget holder;
    auto* tree = new QTreeWidget(&holder);
    tree->setColumnCount(2);
    // With an empty filter the box filters the tree itself. The tree was made in holder and is
    // moved into the returned box, as the parent check below shows.
    QWidget* box = SidebarTools::Searchable(tree, QStringLiteral("Search properties"),
                                            QStringLiteral("properties.search"), {});
    auto* search = box->findChild<QLineEdit*>();
    QVERIFY(search);
    QCOMPARE(search->placeholderText(), QStringLiteral("Search properties"));
    QCOMPARE(search->property("handId").toString(), QStringLiteral("properties.search"));
    QCOMPARE(tree->parentWidget(), box);

    auto* part = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Part"), QString()});
    auto* fasteners = Row(part, QStringLiteral("Fasteners"), QString());
    auto* bolt = Row(fasteners, QStringLiteral("Standard part"), QStringLiteral("M6 Bolt"));
    auto* boltChild = Row(bolt, QStringLiteral("Thread"), QStringLiteral("coarse"));
    auto* mass = Row(part, QStringLiteral("Mass"), QStringLiteral("1.2 kg"));
    auto* other = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Study"), QStringLiteral("none")});

    search->setText(QStringLiteral("bolt"));
    QVERIFY(!part->isHidden() && !fasteners->isHidden() && !bolt->isHidden());
    // "Part" and "Fasteners" do not contain the word; they are shown and opened only so that the
    // match beneath them can be reached.
    QVERIFY(part->isExpanded() && fasteners->isExpanded());
    // A match brings its ancestors with it, not its children: "Thread" does not match and is
    // hidden under a row that is shown.
    QVERIFY(boltChild->isHidden());
    QVERIFY(mass->isHidden() && other->isHidden());

    // Across the two columns, ignoring case.
    search->setText(QStringLiteral("mass 1"));
    QVERIFY(!mass->isHidden());
    QVERIFY(bolt->isHidden() && fasteners->isHidden());

    search->clear();
    for (QTreeWidgetItem* each : {part, fasteners, bolt, boltChild, mass, other}) QVERIFY(!each->isHidden());
  }

  void RefillAfterResetIsFilteredAgainButInsertedRowsAreNot() {
    QWidget holder;
    auto* tree = new QTreeWidget(&holder);
    tree->setColumnCount(2);
    QWidget* box = SidebarTools::Searchable(tree, QStringLiteral("Search"), QStringLiteral("x.search"), {});
    auto* search = box->findChild<QLineEdit*>();
    search->setText(QStringLiteral("bolt"));

    auto* inserted = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Mass"), QStringLiteral("2 kg")});
    // Gives a queued filtering its chance to run; without this the check below would pass merely
    // because nothing had happened yet.
    QCoreApplication::processEvents();
    QVERIFY(!inserted->isHidden());

    // Clearing resets the model, which is what brings the filter back. The row added next has the
    // same text as the one left showing before, so the reset is the only difference.
    tree->clear();
    auto* refilled = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Mass"), QStringLiteral("2 kg")});
    auto* bolt = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Bolt"), QStringLiteral("M6")});
    // The filtering comes through the event loop, once both new rows are in, hence the wait. Only
    // after it does the check on the bolt row mean anything.
    QTRY_VERIFY(refilled->isHidden());
    QVERIFY(!bolt->isHidden());
  }

  void AGivenFilterTakesTheText() {
    QWidget holder;
    auto* tree = new QTreeWidget(&holder);
    QStringList heard;
    QWidget* box = SidebarTools::Searchable(tree, QStringLiteral("Search parts and features"),
                                            QStringLiteral("outliner.search"),
                                            [&heard](const QString& text) { heard << text; });
    auto* row = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Gear")});
    box->findChild<QLineEdit*>()->setText(QStringLiteral("pin"));
    // One change of text gives exactly one call with the new text.
    QCOMPARE(heard, QStringList{QStringLiteral("pin")});
    // "Gear" does not contain "pin" and still shows: with a filter given, hiding rows is left to
    // that filter.
    QVERIFY(!row->isHidden());
  }

  // A tree made in a bare box of its own stays there: the box becomes the search box,
  // holding the search before the tree as one the tree moves into does. A box that has
  // a layout already is left alone.
  void ABareBoxTheTreeWasMadeInIsTheSearchBox() {
    QWidget holder;
    auto* bare = new QWidget(&holder);
    auto* tree = new QTreeWidget(bare);
    QWidget* box = SidebarTools::Searchable(tree, QStringLiteral("Search"), QStringLiteral("x.search"), {}, bare);
    QCOMPARE(box, bare);
    QCOMPARE(tree->parentWidget(), bare);
    auto* search = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(search);
    // The tree was the first child made in the box, so the search has to be put ahead of it;
    // appended in the usual way it would come after.
    QVERIFY(box->children().indexOf(search) < box->children().indexOf(tree));
    QCOMPARE(box->layout()->indexOf(search), 0);
    QCOMPARE(box->layout()->indexOf(tree), 1);

    auto* laidOut = new QWidget(&holder);
    new QVBoxLayout(laidOut);
    auto* other = new QTreeWidget(laidOut);
    QWidget* otherBox = SidebarTools::Searchable(other, QStringLiteral("Search"), QStringLiteral("y.search"), {}, laidOut);
    // A widget holds one layout at a time, so a box that has its own cannot take the search box's;
    // a new box is made and the tree moves into it.
    QVERIFY(otherBox != laidOut);
    QCOMPARE(other->parentWidget(), otherBox);
  }
};

KESK_TEST(SidebarToolsTest)
#include "SidebarToolsTest.moc"
