/*
 * Exercises a window's toolbar as a set of commands kept under text ids. Actions made with
 * MakeCommand or MakeChoice are looked up with ActionFor and run with PressCommand, which answers
 * true or leaves a reason in its text argument. The first test is one long sequence: its later
 * steps rely on the actions and counters set up by the earlier ones. The second follows the
 * Toolbars menu through a change of the window's main toolbar.
 */
#include "KeskTest.h"

#include "window/chrome/MainToolbar.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

class MainWindowToolbarTest : public QObject {
  Q_OBJECT

 private slots:
  void CommandsAndChoicesByIdAndPressed() {
    MainWindow w;
    int moves = 0;
    int picks = 0;
    QAction* snaps = w.toolbar().MakeCommand("snap.toggle", "Snaps", "S", true, [] {});
    QAction* move = w.toolbar().MakeCommand("transform.move", "Move", "Ctrl+Shift+M", false, [&moves] { ++moves; });
    QMenu filters;
    QAction* faces = w.toolbar().MakeChoice(&filters, "filter.Faces", "Faces", [&picks] { ++picks; });

    QCOMPARE(w.toolbar().ActionFor("transform.move"), move);
    // A command belongs to the window and is added to it, which is what lets its shortcut work
    // there. A choice belongs to its menu instead and stays out of the window's actions.
    QCOMPARE(move->parent(), &w);
    QVERIFY(w.actions().contains(move));
    QCOMPARE(move->shortcut(), QKeySequence("Ctrl+Shift+M"));
    QCOMPARE(move->property("handId").toString(), QStringLiteral("toolbar.transform.move"));
    QVERIFY(snaps->isCheckable());
    QVERIFY(faces->isCheckable());
    QCOMPARE(faces->parent(), &filters);
    QVERIFY(!w.actions().contains(faces));
    QCOMPARE(faces->property("handId").toString(), QStringLiteral("toolbar.filter.Faces"));
    QCOMPARE(w.toolbar().ActionFor("nothing"), nullptr);

    // Pressing a checkable command toggles it as its shortcut does.
    QString why;
    QVERIFY(w.toolbar().PressCommand("snap.toggle", why));
    QVERIFY(snaps->isChecked());
    QVERIFY(w.toolbar().PressCommand("transform.move", why));
    QCOMPARE(moves, 1);
    QVERIFY(w.toolbar().PressCommand("filter.Faces", why));
    QCOMPARE(picks, 1);
    QCOMPARE(why, QString());

    // Greyed: the refresh's reason comes back and nothing runs.
    move->setEnabled(false);
    move->setStatusTip("nothing is open in the viewport, so there is nothing to act on");
    QVERIFY(!w.toolbar().PressCommand("transform.move", why));
    QCOMPARE(why, QStringLiteral("nothing is open in the viewport, so there is nothing to act on"));
    QCOMPARE(moves, 1);
    QVERIFY(!w.toolbar().PressCommand("transform.spin", why));
    QCOMPARE(why, QStringLiteral("there is no command called transform.spin in this window"));

    // Sorted case-sensitively; a gone action stays listed but is not found.
    w.toolbar().MakeCommand("Zoom", "Zoom", QString(), false, [] {});
    delete faces;
    const QStringList ids = w.toolbar().ActionIds();
    QStringList sorted = ids;
    // QString's own order compares code units, so the capital Z puts "Zoom" ahead of
    // "filter.Faces"; an order blind to case would put it last.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(ids, sorted);
    for (const QString& id : QStringList{"Zoom", "filter.Faces", "snap.toggle", "transform.move"}) QVERIFY(ids.contains(id));
    QCOMPARE(w.toolbar().ActionFor("filter.Faces"), nullptr);
    QVERIFY(!w.toolbar().PressCommand("filter.Faces", why));
    QCOMPARE(why, QStringLiteral("there is no command called filter.Faces in this window"));

    // A later command under a held id replaces the first.
    QAction* again = w.toolbar().MakeCommand("transform.move", "Move Again", QString(), false, [] {});
    QCOMPARE(w.toolbar().ActionFor("transform.move"), again);
  }

  void ToolbarsMenu() {
    MainWindow w;
    QVERIFY(w.toolbar().mainToolbar);
    QCOMPARE(w.toolbar().ToolbarsMenu(), w.toolbar().mainToolbar->menu);
    // ToolbarsMenu() has to read this pointer at each call. A menu remembered from the first call
    // would fail both the null check and the check on the replacement.
    w.toolbar().mainToolbar = nullptr;
    QCOMPARE(w.toolbar().ToolbarsMenu(), nullptr);
    w.toolbar().mainToolbar = new MainToolbar(nullptr, &w);
    QCOMPARE(w.toolbar().ToolbarsMenu(), w.toolbar().mainToolbar->menu);
    QCOMPARE(w.toolbar().ToolbarsMenu()->title(), QStringLiteral("Toolbars"));
  }
};

KESK_TEST(MainWindowToolbarTest)
#include "MainWindowToolbarTest.moc"
