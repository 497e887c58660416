#include "KeskTest.h"

#include "window/MainWindowMenusKit.h"
#include "window/menus/MenuBook.h"
#include "window/menus/MenuBookContext.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QtTest>

namespace {

// The book's window: a plain main window with a menu bar, the refusals it was told, and
// whether the tool row and the Sketch dock's panel have been made.
class MenuBookFakeWindow : public MenuBookContext {
 public:
  QMainWindow& Host() override { return host; }
  void SayRefused(const QString& what, const QString& reason) override { refusals << what + QStringLiteral(": ") + reason; }
  bool ToolRowReached() const override { return rowReached; }
  bool SketchPanelReached() const override { return panelReached; }

  QMainWindow host;
  QStringList refusals;
  bool rowReached = true;
  bool panelReached = true;
};

}  // namespace

// The menu bar's book on a window of its own: what its entries say and do, without the
// main window behind them.
class MenuBookTest : public QObject {
  Q_OBJECT

 private slots:
  // A refused run says what refused and why under the entry's act; a refusal without a
  // reason and a run that works say nothing.
  void TriedEntriesSayTheirRefusal_data() {
    QTest::addColumn<bool>("works");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("refused with a reason") << false << "no part is open" << QStringList{"Shell: no part is open"};
    QTest::newRow("refused without one") << false << "" << QStringList{};
    QTest::newRow("done") << true << "ignored" << QStringList{};
  }
  void TriedEntriesSayTheirRefusal() {
    QFETCH(bool, works);
    QFETCH(QString, reason);
    QFETCH(QStringList, said);
    MenuBookFakeWindow window;
    MenuBook book(window);
    QMenu* menu = window.host.menuBar()->addMenu(QStringLiteral("Part"));
    int runs = 0;
    QAction* entry = book.MenuTry(menu, QStringLiteral("Shell..."), QStringLiteral("part.shell"), QStringLiteral("Shell"),
                                  [&](QString& why) {
                                    ++runs;
                                    why = reason;
                                    return works;
                                  },
                                  {});
    QCOMPARE(entry->property("handId").toString(), QStringLiteral("part.shell"));
    entry->trigger();
    QCOMPARE(runs, 1);
    QCOMPARE(window.refusals, said);
  }

  // Opening a menu asks each entry why not: a reason greys and explains it, one that
  // says "Not available" takes it out, and a submenu left with nothing is hidden; the
  // answer is whether the menu shows anything. An entry gone leaves the table.
  void NotingAMenuGreysExplainsAndHides() {
    MenuBookFakeWindow window;
    MenuBook book(window);
    QMenu* menu = window.host.menuBar()->addMenu(QStringLiteral("Tools"));
    QString why = QStringLiteral("open a part first");
    QAction* greyed = book.MenuAct(menu, QStringLiteral("Measure"), QStringLiteral("tools.measure"), {}, [&] { return why; });
    QMenu* inner = menu->addMenu(QStringLiteral("Render"));
    QString innerWhy = QStringLiteral("Not available in this build");
    QAction* hidden = book.MenuAct(inner, QStringLiteral("Render Now"), QStringLiteral("render.now"), {}, [&] { return innerWhy; });

    QVERIFY(book.NoteMenu(menu));
    QVERIFY(!greyed->isEnabled());
    QCOMPARE(greyed->toolTip(), why);
    QCOMPARE(greyed->statusTip(), why);
    QVERIFY(!hidden->isVisible());
    QVERIFY(!inner->menuAction()->isVisible());

    // Every entry hidden, the menu shows nothing.
    why = QStringLiteral("Not available here");
    QVERIFY(!book.NoteMenu(menu));

    why.clear();
    innerWhy.clear();
    QVERIFY(book.NoteMenu(menu));
    QVERIFY(greyed->isEnabled() && greyed->isVisible());
    QVERIFY(greyed->statusTip().isEmpty());
    QVERIFY(hidden->isVisible() && inner->menuAction()->isVisible());

    QCOMPARE(book.whyNots.size(), 2);
    delete greyed;
    QCOMPARE(book.whyNots.size(), 1);
    QVERIFY(!book.NoteMenu(nullptr));
  }

  // Until the window first notes its commands nothing is asked; then an entry that reads
  // the tool row waits for the row, and is asked once the row's readers are noted.
  void ToolRowReadersWaitForTheRow() {
    MenuBookFakeWindow window;
    window.rowReached = false;
    MenuBook book(window);
    QMenu* menu = window.host.menuBar()->addMenu(QStringLiteral("Sketch"));
    int rowAsked = 0;
    QAction* reader = book.MenuAct(menu, QStringLiteral("Line"), QStringLiteral("sketch.line"), {}, [&] {
      ++rowAsked;
      return QStringLiteral("the row has no Line tool");
    });
    reader->setProperty(MenusKit::kReadsToolRow, true);
    QAction* plain = book.MenuAct(menu, QStringLiteral("Finish"), QStringLiteral("sketch.finish"), {},
                                  [] { return QStringLiteral("no sketch is open"); });

    book.NoteCommands();
    book.NoteToolRowReaders();
    QVERIFY(plain->isEnabled() && reader->isEnabled());
    QCOMPARE(rowAsked, 0);

    book.commandsNoted = true;
    book.NoteCommands();
    QVERIFY(!plain->isEnabled());
    QCOMPARE(plain->toolTip(), QStringLiteral("no sketch is open"));
    QVERIFY(reader->isEnabled());
    QCOMPARE(rowAsked, 0);

    window.rowReached = true;
    book.NoteToolRowReaders();
    QCOMPARE(rowAsked, 1);
    QVERIFY(!reader->isEnabled());
    QCOMPARE(reader->toolTip(), QStringLiteral("the row has no Line tool"));
  }

  // The lookups walk the host's menu bar: entries by hand id and by label, their paths,
  // and the ids in menu order; a gap is never shown and stays out of the menus' lists.
  void LookupsWalkTheMenuBar() {
    MenuBookFakeWindow window;
    MenuBook book(window);
    QMenu* file = window.host.menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* view = window.host.menuBar()->addMenu(QStringLiteral("&View"));
    QAction* open = book.MenuAct(file, QStringLiteral("Open..."), QStringLiteral("file.open"), {}, {});
    QMenu* panels = view->addMenu(QStringLiteral("&Panels"));
    QAction* tree = book.MenuAct(panels, QStringLiteral("Model Tree"), QStringLiteral("view.tree"), {}, {});
    QAction* gap = book.MenuGap(view, QStringLiteral("Stereo"), QStringLiteral("view.stereo"), QStringLiteral("not yet"));

    QCOMPARE(book.Command(QStringLiteral("view.tree")), tree);
    QCOMPARE(book.Command(QStringLiteral("file.open")), open);
    QCOMPARE(book.CommandIds(), (QStringList{"file.open", "view.tree"}));
    QCOMPARE(book.MenuItemPaths(QStringLiteral("view.tree")), QStringList{"View > Panels > Model Tree"});
    QVERIFY(!gap->isVisible() && !gap->isEnabled());
    QCOMPARE(gap->toolTip(), QStringLiteral("not yet"));
    QCOMPARE(gap->parent(), view);
    QVERIFY(book.MenuItemPaths(QStringLiteral("view.stereo")).isEmpty());

    // The label index is empty until built, and keeps the first entry of a label.
    QVERIFY(!book.MenuItem(QStringLiteral("Open...")));
    book.MenuAct(view, QStringLiteral("Open..."), QStringLiteral("view.open"), {}, {});
    book.IndexMenuItems();
    QCOMPARE(book.MenuItem(QStringLiteral("Open...")), open);
    QCOMPARE(book.MenuItem(QStringLiteral("Model Tree")), tree);
    QCOMPARE(book.MenuBarShown(), (QStringList{"File", "View"}));
  }
};

KESK_TEST(MenuBookTest)
#include "MenuBookTest.moc"
