/*
 * Checks the list of shortcuts a main window reports and the dialog that shows it. ShortcutsSaid()
 * gives tab-separated lines of key, command and places. The tests compare those lines directly,
 * then use their number as the row count the dialog's tree must show. Each test builds its own
 * MainWindow, so actions added in one do not reach the next.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "window/MainWindow.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The lines whose command field is exactly command.
QStringList ShortcutLinesFor(const MainWindow& w, const QString& command) {
  QStringList found;
  // section counts fields from zero, so 1, 1 is the command alone: "Ctrl+Shift+F9\tLoose
  // One\tWindow" yields "Loose One".
  for (const QString& line : w.selection().ShortcutsSaid())
    if (line.section('\t', 1, 1) == command) found << line;
  return found;
}

// Null while no shortcuts window is open. The tree belongs to that window, so the pointer is dead
// once the window closes.
QTreeWidget* ShortcutsRows(const MainWindow& w) {
  return w.selection().shortcutsWindow ? w.selection().shortcutsWindow->findChild<QTreeWidget*>() : nullptr;
}

}  // namespace

class MainWindowShortcutsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void ContextsAndCommands() {
    MainWindow w;
    // Added to the window but to no menu or bar, so its place reads "Window". The mnemonic "&" and
    // the trailing dots must be gone from the listed name.
    auto* loose = new QAction(QStringLiteral("&Loose One..."), &w);
    loose->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F9")));
    QAction* onBar = w.toolbar().MakeCommand("test.bar", "Bar Only", "Ctrl+Shift+F10", false, [] {});
    QAction* inEdit = w.toolbar().MakeCommand("test.edit", "Ignored Text", "Ctrl+Shift+F11", false, [] {});
    // The property outranks the action's own text, so no line may appear as "Ignored Text".
    inEdit->setProperty("toolbarTitle", QStringLiteral("Titled"));
    // A menu without a title adds no place: the action sits in both menus, yet only "Edit Stuff"
    // is named beside the toolbar.
    auto* untitled = new QMenu(&w);
    auto* edit = new QMenu(QStringLiteral("&Edit Stuff"), &w);
    untitled->addAction(inEdit);
    edit->addAction(inEdit);
    auto* two = new QAction(QStringLiteral("Two Keys"), &w);
    // Only the first key is listed; F8 must not produce a second row.
    two->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+F12")), QKeySequence(QStringLiteral("F8"))});
    auto* none = new QAction(QStringLiteral("No Key"), &w);
    Q_UNUSED(onBar);
    Q_UNUSED(none);

    QCOMPARE(ShortcutLinesFor(w, "Loose One"), QStringList{"Ctrl+Shift+F9\tLoose One\tWindow"});
    QCOMPARE(ShortcutLinesFor(w, "Bar Only"), QStringList{"Ctrl+Shift+F10\tBar Only\tMain Toolbar"});
    QCOMPARE(ShortcutLinesFor(w, "Titled"), QStringList{"Ctrl+Shift+F11\tTitled\tEdit Stuff, Main Toolbar"});
    QCOMPARE(ShortcutLinesFor(w, "Two Keys"), QStringList{"Ctrl+Shift+F12\tTwo Keys\tWindow"});
    QCOMPARE(ShortcutLinesFor(w, "No Key"), QStringList{});
  }

  // Each key the viewport answers is one row: a key an action carries too is listed under
  // the action's name with the viewport among its places, never twice under two names.
  void ViewportRowsAndOrder() {
    MainWindow w;
    const QStringList lines = w.selection().ShortcutsSaid();
    QStringList viewport;
    QStringList keys;
    for (const QString& line : lines) {
      keys << line.section('\t', 0, 0);
      // Splitting the places makes "Viewport" match as a whole place, not as part of a longer one.
      if (line.section('\t', 2).split(", ").contains("Viewport")) viewport << line;
    }
    QCOMPARE(viewport.size(), 20);
    for (const char* key : {"0", "1", "2", "3", "4", "5", "6", "Alt+1", "Alt+4", "Esc", "Num+5"})
      QCOMPARE(keys.count(QLatin1String(key)), 1);
    QVERIFY(viewport.contains("Esc\tClear Selection\tViewport"));
    QVERIFY(viewport.contains("Ctrl+Alt+7\tBottom View\tViewport"));
    // viewport was filtered in list order, so its first and last entries also pin the sorting.
    QCOMPARE(viewport.first(), QStringLiteral("0\tIsometric\tStandard Views, Viewport"));
    QVERIFY(viewport.contains("6\tLeft\tStandard Views, Viewport"));
    QCOMPARE(viewport.last(), QStringLiteral("Num+7\tTop View\tViewport"));
    QStringList sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(lines, sorted);
    // Every key starting with a digit comes before any starting with a letter.
    qsizetype lastDigit = -1;
    // The start values let the check hold when either kind of key is absent.
    qsizetype firstLetter = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (lines.at(i).at(0).isDigit()) lastDigit = i;
      if (lines.at(i).at(0).isLetter()) firstLetter = std::min(firstLetter, i);
    }
    QVERIFY(lastDigit < firstLetter);
  }

  void WindowOnceAndItsSearch() {
    MainWindow w;
    w.selection().ShowKeyboardShortcuts();
    // A QPointer turns null when the dialog is deleted, which is how the close is detected below.
    QPointer<QDialog> first = w.selection().shortcutsWindow;
    QVERIFY(first);
    QCOMPARE(first->windowTitle(), QStringLiteral("Keyboard Shortcuts"));
    w.selection().ShowKeyboardShortcuts();
    QCOMPARE(w.selection().shortcutsWindow.data(), first.data());
    QTreeWidget* rows = ShortcutsRows(w);
    QVERIFY(rows);
    QCOMPARE(rows->topLevelItemCount(), int(w.selection().ShortcutsSaid().size()));

    auto* search = first->findChild<QLineEdit*>();
    // The search trims and ignores case, so this finds the same 20 rows as the viewport test
    // counts.
    search->setText("  VIEWPORT ");
    QCOMPARE(rows->topLevelItemCount(), 20);
    search->setText("esc");
    bool clear = false;
    for (int i = 0; i < rows->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = rows->topLevelItem(i);
      QVERIFY(item->text(0).contains("esc", Qt::CaseInsensitive) ||
              item->text(1).contains("esc", Qt::CaseInsensitive) ||
              item->text(2).contains("esc", Qt::CaseInsensitive));
      if (item->text(0) == "Esc" && item->text(1) == "Clear Selection" && item->text(2) == "Viewport")
        clear = true;
    }
    QVERIFY(clear);
    // Blanks alone count as no filter and bring every row back.
    search->setText("   ");
    QCOMPARE(rows->topLevelItemCount(), int(w.selection().ShortcutsSaid().size()));

    // The window closes from its own button as well as from its frame.
    QAbstractButton* close = nullptr;
    for (QAbstractButton* button : first->findChildren<QAbstractButton*>())
      if (button->property("handId").toString() == "shortcuts.close") close = button;
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    close->click();
    // Deletion may wait for the event loop, so this keeps spinning it until the pointer clears.
    QTRY_VERIFY(first.isNull());
    QVERIFY(w.selection().shortcutsWindow.isNull());
    w.selection().ShowKeyboardShortcuts();
    QVERIFY(w.selection().shortcutsWindow);
  }
};

KESK_GL_TEST(MainWindowShortcutsTest)
#include "MainWindowShortcutsTest.moc"
