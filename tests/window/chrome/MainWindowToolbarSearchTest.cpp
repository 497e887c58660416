#include "KeskTest.h"
#include "MenusTestKit.h"

#include "commands/CommandPalette.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QSet>
#include <QTreeWidget>
#include <QtTest>

using MenusTestKit::EntryById;

class MainWindowToolbarSearchTest : public QObject {
  Q_OBJECT

 private slots:
  // The window's whole menu bar: labels without dots and ampersands, the menus as the
  // path, and neither the search itself, gaps nor hidden entries.
  void SearchesTheMenuBar() {
    MainWindow w;
    QVERIFY(!w.toolbar().CommandSearchShown());
    QString reason;
    QVERIFY(!w.toolbar().CommandSearchPress(reason));
    QCOMPARE(reason, QString("Command Search is not open."));

    const QStringList all = w.toolbar().CommandSearchSaid(QString());
    QVERIFY(w.toolbar().CommandSearchShown());
    QCOMPARE(all.first().section('\t', 0, 1), QString("New Part\tFile"));
    for (const QString& line : all) {
      QVERIFY2(!line.startsWith("Command Search\t"), qPrintable(line));
      QVERIFY2(!line.startsWith("Duplicate\t"), qPrintable(line));
      QVERIFY2(!line.section('\t', 0, 0).contains("...") && !line.section('\t', 0, 0).contains('&'),
               qPrintable(line));
    }
    QVERIFY(all.contains("History\tEdit"));
    QVERIFY(all.contains("Trim\tSketch > Modify\tgreyed\tNo sketch is active."));

    const QStringList fil = w.toolbar().CommandSearchSaid("fil");
    QVERIFY(!fil.isEmpty());
    QVERIFY2(fil.first().startsWith("Fil", Qt::CaseInsensitive), qPrintable(fil.first()));
  }

  // A greyed entry pressed says why through the window and keeps the popup.
  void GreyedPressIsRefused() {
    MainWindow w;
    w.toolbar().CommandSearchSaid("trim");
    QString reason;
    w.lastMessage.clear();
    QVERIFY(!w.toolbar().CommandSearchPress(reason));
    QCOMPARE(reason, QString("No sketch is active."));
    QCOMPARE(w.lastMessage, QString("No sketch is active."));
    QVERIFY(w.toolbar().CommandSearchShown());
    QCOMPARE(w.toolbar().CommandSearchSaid("nothing like this").size(), 0);
    QVERIFY(!w.toolbar().CommandSearchPress(reason));
    QCOMPARE(reason, QString("No command matches the search."));
  }

  // Each command stands in the list once, and two commands of one name are told apart
  // where the list shows a reason in place of their menus.
  void EachCommandOnceAndToldApart() {
    MainWindow w;
    w.toolbar().CommandSearchSaid(QString());
    const QTreeWidget* view = w.toolbar().commandPalette->rowsView;
    QSet<QAction*> actions;
    QSet<QString> lines;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = view->topLevelItem(i);
      QAction* action = w.toolbar().commandPalette->rows.at(item->data(0, Qt::UserRole).toInt()).action;
      const QString line = item->text(0) + '\t' + item->text(1);
      QVERIFY2(!actions.contains(action), qPrintable(line));
      QVERIFY2(!lines.contains(line), qPrintable(line));
      actions.insert(action);
      lines.insert(line);
    }
    w.toolbar().CommandSearchSaid("fillet");
    QStringList shown;
    for (int i = 0; i < view->topLevelItemCount(); ++i) shown << view->topLevelItem(i)->text(0);
    QCOMPARE(shown, QStringList({"Fillet (Sketch > Modify)", "Fillet (Part)", "Variable Fillet"}));
  }
};

KESK_TEST(MainWindowToolbarSearchTest)

// The search opened from another window: it takes the keyboard of a real X server,
// which no other test may share meanwhile.
class MainWindowSearchTypingTest : public QObject {
  Q_OBJECT

 private slots:
  // The shortcut works from another window of the program; what is typed at once,
  // while that window still has the keyboard, goes to the search and to nothing else.
  void TypedAtOnceReachesTheSearch() {
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* dock = w.findChild<QDockWidget*>("DetailsDock");
    QVERIFY(dock);
    dock->setFloating(true);
    dock->show();
    dock->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dock));
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : dock->findChildren<QLineEdit*>())
      if (KeskTest::HandIdOf(edit) == "properties.search") field = edit;
    QVERIFY(field);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(w.toolbar().CommandSearchShown());
    QTest::keyClicks(field, "fil");
    QCOMPARE(w.toolbar().commandPalette->box->text(), QString("fil"));
    QCOMPARE(field->text(), QString());
    // Once the search's window has the keyboard, keys go to the box by themselves.
    QTRY_VERIFY(w.toolbar().commandPalette->box->hasFocus());
    QTest::keyClicks(w.toolbar().commandPalette->box, "let");
    QCOMPARE(w.toolbar().commandPalette->box->text(), QString("fillet"));
    QVERIFY(w.toolbar().CommandSearchShown());
    QCOMPARE(field->text(), QString());
  }
};

KESK_GL_ALONE_TEST(MainWindowSearchTypingTest)
#include "MainWindowToolbarSearchTest.moc"
