#include "KeskTest.h"
#include "MenusTestKit.h"

#include "commands/ToolRow.h"
#include "viewport/ViewportWidget.h"
#include "window/MainToolbar.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Every action of the window whose shortcuts act window-wide: the window's own, the
// menu bar's entries and the toolbar's commands, each once.
QList<QAction*> WindowWideActions(MainWindow& w) {
  QList<QAction*> found;
  for (QAction* action : w.findChildren<QAction*>()) {
    if (action->shortcuts().isEmpty()) continue;
    if (action->shortcutContext() == Qt::WidgetShortcut) continue;
    if (!found.contains(action)) found << action;
  }
  return found;
}

}  // namespace

class MainWindowToolbarCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // No two window-wide shortcuts are equal, and none is Alt with the mnemonic of a
  // menu-bar title, which would take the key from the menu bar.
  void ShortcutsAndMnemonicsNeverMeet() {
    MainWindow w;
    QHash<QString, QString> owner;
    for (QAction* action : WindowWideActions(w)) {
      for (const QKeySequence& key : action->shortcuts()) {
        const QString text = key.toString(QKeySequence::PortableText);
        const QString who = action->text() + " (" + KeskTest::HandIdOf(action) + ")";
        QVERIFY2(!owner.contains(text), qPrintable(text + ": " + owner.value(text) + " and " + who));
        owner.insert(text, who);
      }
    }
    for (QAction* top : w.menuBar()->actions()) {
      const QString title = top->text();
      const qsizetype amp = title.indexOf('&');
      if (amp < 0 || amp + 1 >= title.size()) continue;
      const QString alt = QKeySequence("Alt+" + title.mid(amp + 1, 1).toUpper()).toString(QKeySequence::PortableText);
      QVERIFY2(!owner.contains(alt), qPrintable(alt + ": " + owner.value(alt) + " and the menu " + title));
    }
  }
};

KESK_TEST(MainWindowToolbarCommandsTest)
#include "MainWindowToolbarCommandsTest.moc"
