/*
 * Places a dock in a real main window and checks which page it reports, when it is visible and how
 * tall it becomes. Pages are added while the dock is hidden, and asking for one by its index is
 * what opens it. Heights are compared once the window is exposed, because the layout is not final
 * before that.
 */
#include "KeskTest.h"

#include "studies/RecordDock.h"

#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <QtTest>

class RecordDockTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensAtThreeTenths() {
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("part")));
    auto* dock = new RecordDock(&window);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    const int stress = dock->AddPage(new QLabel(QStringLiteral("stress")));
    const int thermal = dock->AddPage(new QLabel(QStringLiteral("thermal")));
    QCOMPARE(stress, 0);
    QCOMPARE(thermal, 1);
    QCOMPARE(dock->findChild<QStackedWidget*>(QStringLiteral("RecordStack"))->count(), 2);
    // The opening height follows from this one: 950 * 3 / 10 = 285, so a new window height means
    // new numbers in both 285 checks.
    window.resize(1200, 950);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.height(), 950);
    QCOMPARE(dock->windowTitle(), QStringLiteral("Results"));

    // Out of range: nothing changes, even while hidden.
    dock->ShowPage(-1);
    dock->ShowPage(2);
    QVERIFY(dock->isHidden());
    QCOMPARE(dock->CurrentPage(), 0);
    QVERIFY(!dock->Showing(0));

    dock->ShowPage(thermal);
    QVERIFY(dock->isVisible());
    QTRY_COMPARE(dock->height(), 285);
    QVERIFY(dock->Showing(thermal));
    QVERIFY(!dock->Showing(stress));

    // While open the dock keeps the height the user gave it.
    window.resizeDocks({dock}, {200}, Qt::Vertical);
    QTRY_COMPARE(dock->height(), 200);
    dock->ShowPage(stress);
    QCOMPARE(dock->CurrentPage(), stress);
    // Pending events run first, so a resize queued by the page change would show before the height
    // is compared.
    QCoreApplication::processEvents();
    QCOMPARE(dock->height(), 200);

    // Closed, it comes back at three tenths again.
    dock->close();
    QVERIFY(!dock->Showing(stress));
    dock->ShowPage(stress);
    QTRY_COMPARE(dock->height(), 285);
  }

  void OtherParentOnlyShows() {
    // The parent is a plain widget, not a QMainWindow, so no height is expected here.
    QWidget holder;
    auto* dock = new RecordDock(&holder);
    dock->AddPage(new QLabel(QStringLiteral("page")));
    dock->hide();
    holder.resize(400, 1000);
    holder.show();
    dock->ShowPage(0);
    QVERIFY(dock->isVisible());
    QVERIFY(dock->Showing(0));
  }
};

KESK_TEST(RecordDockTest)
#include "RecordDockTest.moc"
