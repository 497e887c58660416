#include "KeskTest.h"

#include "common/ElidedCombo.h"
#include "common/Style.h"
#include "window/docks/PropertyValueRoom.h"
#include "window/docks/SidebarTools.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTreeWidget>
#include <QtTest>

// A chosen material in the narrow Properties column reads whole when its labels or the
// window have width to give it, and the side column keeps its width when the centre has
// none to spare.
class PropertyValueRoomTest : public QObject {
  Q_OBJECT

 private slots:
  void WidensTheColumnForACutValue_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lack");  // -1: as the dock's first width leaves it
    QTest::addColumn<bool>("twoLines");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("dockKept");
    const QString longName = QStringLiteral("Aluminium 6061-T6 (EN 573-3)");
    const QString name = QStringLiteral("Aluminium 6061-T6");
    QTest::newRow("a wide window gives") << 1920 << longName << -1 << false << true << false;
    QTest::newRow("a narrow window keeps its centre") << 560 << longName << -1 << false << false << true;
    // As at 1366 x 768, where the ribbon over the view wants the side column's pixels.
    QTest::newRow("a few pixels come from the labels") << 560 << name << 4 << false << true << true;
    QTest::newRow("more than the labels have: two lines") << 560 << name << 40 << true << true << true;
  }
  void WidensTheColumnForACutValue() {
    QFETCH(int, windowWidth);
    QFETCH(QString, name);
    QFETCH(int, lack);
    QFETCH(bool, twoLines);
    QFETCH(bool, whole);
    QFETCH(bool, dockKept);
    QMainWindow window;
    window.setCentralWidget(new QWidget(&window));
    auto* dock = new QDockWidget(QStringLiteral("Properties"), &window);
    dock->setObjectName(QStringLiteral("DetailsDock"));
    auto* tree = new QTreeWidget(dock);
    tree->setColumnCount(2);
    tree->setColumnWidth(0, 128);
    auto* group = new QTreeWidgetItem(tree, QStringList{QStringLiteral("General")});
    auto* row = new QTreeWidgetItem(group, QStringList{QStringLiteral("Material"), QString()});
    new QTreeWidgetItem(group, QStringList{QStringLiteral("Appearance"), QStringLiteral("Default")});
    group->setExpanded(true);
    dock->setWidget(tree);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(windowWidth, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resizeDocks({dock}, {270}, Qt::Horizontal);
    auto* box = new ElidedCombo(tree);
    box->SetTwoLines(twoLines);
    box->addItem(name);
    tree->setItemWidget(row, 1, box);
    QTRY_VERIFY(box->isVisible() && box->width() > 0);
    QTRY_VERIFY(box->Shortfall() > 0);
    if (lack > 0) {
      window.resizeDocks({dock}, {dock->width() + box->Shortfall() - lack}, Qt::Horizontal);
      QTRY_COMPARE(box->Shortfall(), lack);
    }
    QCoreApplication::processEvents();
    const int before = dock->width();
    PropertyValueRoom::Give(box);
    if (twoLines) {
      // Broken at its space, in a row grown to hold both lines.
      QTRY_COMPARE_WITH_TIMEOUT(box->ShownLines(), (QStringList{"Aluminium", "6061-T6"}), 60000);
      QTRY_VERIFY(box->height() >= QComboBox().sizeHint().height() + box->fontMetrics().lineSpacing());
    } else if (whole) {
      QTRY_COMPARE_WITH_TIMEOUT(box->ShownText(), box->currentText(), 60000);
      QCOMPARE(box->Shortfall(), 0);
      QVERIFY(box->ShownLines().isEmpty());
    } else {
      QCoreApplication::processEvents();
      QVERIFY(box->ShownText() != box->currentText());
    }
    if (dockKept) QCOMPARE(dock->width(), before);
    // The labels stay whole: none is cut at a word.
    for (const QTreeWidgetItem* label : {row, group->child(1)})
      QVERIFY(tree->visualItemRect(label).isValid() &&
              tree->columnWidth(0) >= tree->fontMetrics().horizontalAdvance(label->text(0)) + 2 * tree->indentation());
  }

  // A column narrowed after the value found its room, by a drag or for the row over the
  // view, has its labels give again rather than cut the value; the column keeps the width
  // it was narrowed to. Narrowed past what the labels can give, the value takes two lines.
  void ANarrowedColumnHasItsLabelsGive_data() {
    QTest::addColumn<int>("lack");
    QTest::addColumn<bool>("twoLines");
    QTest::newRow("a few pixels") << 4 << false;
    QTest::newRow("more than the labels have") << 40 << true;
  }
  void ANarrowedColumnHasItsLabelsGive() {
    QFETCH(int, lack);
    QFETCH(bool, twoLines);
    QMainWindow window;
    window.setCentralWidget(new QWidget(&window));
    auto* dock = new QDockWidget(QStringLiteral("Properties"), &window);
    auto* tree = new QTreeWidget(dock);
    tree->setColumnCount(2);
    tree->setColumnWidth(0, 128);
    auto* group = new QTreeWidgetItem(tree, QStringList{QStringLiteral("General")});
    auto* row = new QTreeWidgetItem(group, QStringList{QStringLiteral("Material"), QString()});
    new QTreeWidgetItem(group, QStringList{QStringLiteral("Appearance"), QStringLiteral("Default")});
    group->setExpanded(true);
    dock->setWidget(tree);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(1366, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resizeDocks({dock}, {420}, Qt::Horizontal);
    auto* box = new ElidedCombo(tree);
    box->SetTwoLines(true);
    box->addItem(QStringLiteral("Aluminium 6061-T6"));
    tree->setItemWidget(row, 1, box);
    PropertyValueRoom::Give(box);
    PropertyValueRoom::Hold(box);
    QTRY_VERIFY(box->isVisible() && box->width() > 0);
    QTRY_VERIFY(box->Spare() > 0);
    QCoreApplication::processEvents();
    const int labels = tree->columnWidth(0);
    // Narrowed by a person: the value lacks lack pixels beside the labels as they stand.
    window.resizeDocks({dock}, {dock->width() - box->Spare() - lack}, Qt::Horizontal);
    QTRY_VERIFY(tree->columnWidth(0) < labels);
    const int narrowed = dock->width();
    if (twoLines)
      QTRY_COMPARE_WITH_TIMEOUT(box->ShownLines(), (QStringList{"Aluminium", "6061-T6"}), 60000);
    else
      QTRY_COMPARE_WITH_TIMEOUT(box->ShownText(), box->currentText(), 60000);
    QCOMPARE(dock->width(), narrowed);
    // No label is cut at a word.
    for (const QTreeWidgetItem* label : {row, group->child(1)}) {
      for (const QString& word : label->text(0).split(' '))
        QVERIFY(tree->columnWidth(0) >= tree->fontMetrics().horizontalAdvance(word) + 2 * tree->indentation());
    }
  }

  // In the rows as the program draws them, under its style sheet, a value too long for
  // its box reads whole on as many lines as the box's width takes, its row grown to hold
  // them inside the item's padding, rather than cut with an ellipsis.
  void AValueReadsWholeOnItsLinesInTheProgramsRows_data() {
    QTest::addColumn<int>("treeWidth");
    QTest::addColumn<int>("lines");
    QTest::newRow("two lines") << 260 << 2;
    QTest::newRow("three lines") << 200 << 3;
  }
  void AValueReadsWholeOnItsLinesInTheProgramsRows() {
    QFETCH(int, treeWidth);
    QFETCH(int, lines);
    QTreeWidget tree;
    tree.setStyleSheet(Style::Sheet());
    tree.setItemDelegate(new SidebarTools::PropertyDelegate(&tree));
    tree.setColumnCount(2);
    tree.setColumnWidth(0, 90);
    auto* group = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("General")});
    auto* row = new QTreeWidgetItem(group, QStringList{QStringLiteral("Material"), QString()});
    new QTreeWidgetItem(group, QStringList{QStringLiteral("Appearance"), QStringLiteral("Default")});
    group->setExpanded(true);
    auto* box = new ElidedCombo(&tree);
    box->SetTwoLines(true);
    const QString name = QStringLiteral("Steel S355JR (EN 10025-2)");
    box->addItem(name);
    tree.setItemWidget(row, 1, box);
    tree.resize(treeWidth, 300);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const auto shown = [box] {
      const QStringList on = box->ShownLines();
      return QStringLiteral("%1 line(s): %2 in a box %3 by %4")
          .arg(on.isEmpty() ? 1 : on.size())
          .arg(on.isEmpty() ? box->ShownText() : on.join(QLatin1Char(' ')))
          .arg(box->width())
          .arg(box->height());
    };
    QTRY_VERIFY2_WITH_TIMEOUT(box->ShownLines().size() == lines && box->ShownLines().join(QLatin1Char(' ')) == name,
                              qPrintable(shown()), 60000);
    // Each line within the box's room, and the box within its row.
    for (const QString& line : box->ShownLines()) QVERIFY(box->fontMetrics().horizontalAdvance(line) < box->width());
    QVERIFY(tree.visualItemRect(row).height() >= box->height());
  }
};

KESK_TEST(PropertyValueRoomTest)
#include "PropertyValueRoomTest.moc"
