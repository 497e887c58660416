#include "KeskTest.h"
#include "MenusTestKit.h"

#include "commands/CommandPalette.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QtTest>

using MenusTestKit::EntryById;

class MainWindowToolbarSearchTest : public QObject {
  Q_OBJECT

 private slots:
  // The window's whole menu bar: labels without dots and ampersands, the menus as the
  // path, and neither the search itself, gaps nor hidden entries.
  void SearchesTheMenuBar() {
    MainWindow w;
    QVERIFY(!w.CommandSearchShown());
    QString reason;
    QVERIFY(!w.CommandSearchPress(reason));
    QCOMPARE(reason, QString("Command Search is not open."));

    const QStringList all = w.CommandSearchSaid(QString());
    QVERIFY(w.CommandSearchShown());
    QCOMPARE(all.first().section('\t', 0, 1), QString("New Part\tFile"));
    for (const QString& line : all) {
      QVERIFY2(!line.startsWith("Command Search\t"), qPrintable(line));
      QVERIFY2(!line.startsWith("Duplicate\t"), qPrintable(line));
      QVERIFY2(!line.section('\t', 0, 0).contains("...") && !line.section('\t', 0, 0).contains('&'),
               qPrintable(line));
    }
    QVERIFY(all.contains("History\tEdit"));
    QVERIFY(all.contains("Trim\tSketch > Modify\tgreyed\tNo sketch is active."));

    const QStringList fil = w.CommandSearchSaid("fil");
    QVERIFY(!fil.isEmpty());
    QVERIFY2(fil.first().startsWith("Fil", Qt::CaseInsensitive), qPrintable(fil.first()));
  }

  // A greyed entry pressed says why through the window and keeps the popup.
  void GreyedPressIsRefused() {
    MainWindow w;
    w.CommandSearchSaid("trim");
    QString reason;
    w.lastMessage.clear();
    QVERIFY(!w.CommandSearchPress(reason));
    QCOMPARE(reason, QString("No sketch is active."));
    QCOMPARE(w.lastMessage, QString("No sketch is active."));
    QVERIFY(w.CommandSearchShown());
    QCOMPARE(w.CommandSearchSaid("nothing like this").size(), 0);
    QVERIFY(!w.CommandSearchPress(reason));
    QCOMPARE(reason, QString("No command matches the search."));
  }
};

KESK_TEST(MainWindowToolbarSearchTest)
#include "MainWindowToolbarSearchTest.moc"
