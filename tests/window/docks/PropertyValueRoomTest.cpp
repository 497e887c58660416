#include "KeskTest.h"

#include "common/ElidedCombo.h"
#include "window/docks/PropertyValueRoom.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTreeWidget>
#include <QtTest>

// A chosen material in the narrow Properties column reads whole when the window has
// width to give it, and the column keeps its width when the centre has none to spare.
class PropertyValueRoomTest : public QObject {
  Q_OBJECT

 private slots:
  void WidensTheColumnForACutValue_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("whole");
    QTest::newRow("a wide window gives") << 1920 << true;
    QTest::newRow("a narrow window keeps its centre") << 560 << false;
  }
  void WidensTheColumnForACutValue() {
    QFETCH(int, windowWidth);
    QFETCH(bool, whole);
    QMainWindow window;
    window.setCentralWidget(new QWidget(&window));
    auto* dock = new QDockWidget(QStringLiteral("Properties"), &window);
    dock->setObjectName(QStringLiteral("DetailsDock"));
    auto* tree = new QTreeWidget(dock);
    tree->setColumnCount(2);
    tree->setColumnWidth(0, 128);
    auto* group = new QTreeWidgetItem(tree, QStringList{QStringLiteral("General")});
    auto* row = new QTreeWidgetItem(group, QStringList{QStringLiteral("Material"), QString()});
    group->setExpanded(true);
    dock->setWidget(tree);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(windowWidth, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resizeDocks({dock}, {270}, Qt::Horizontal);
    auto* box = new ElidedCombo(tree);
    box->addItem(QStringLiteral("Aluminium 6061-T6 (EN 573-3)"));
    tree->setItemWidget(row, 1, box);
    QTRY_VERIFY(box->isVisible() && box->width() > 0);
    QTRY_VERIFY(box->Shortfall() > 0);
    QCoreApplication::processEvents();
    const int before = dock->width();
    PropertyValueRoom::Give(box);
    if (whole) {
      QTRY_COMPARE_WITH_TIMEOUT(box->ShownText(), box->currentText(), 20000);
      QCOMPARE(box->Shortfall(), 0);
    } else {
      QCoreApplication::processEvents();
      QCOMPARE(dock->width(), before);
      QVERIFY(box->ShownText() != box->currentText());
    }
  }
};

KESK_TEST(PropertyValueRoomTest)
#include "PropertyValueRoomTest.moc"
