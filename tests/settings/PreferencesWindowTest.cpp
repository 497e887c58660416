/*
 * Checks the preferences window's Keyboard page, its setup control, and how the window is placed
 * and reused. KeyboardFake stands in for the program's commands: Hand() gives the window a list to
 * show and a setter that logs each request and answers with an empty string or a refusal. The
 * helpers find controls by id and act on them, and the cases then compare the rows, the note and
 * the log. The source must be handed over before a window is built for its commands to be listed,
 * and cleanup() takes it away again.
 */
#include "KeskTest.h"

#include <QGuiApplication>
#include <QScreen>

#include "settings/PreferencesWindow.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// Three commands and a setter that keeps what it was told, refusing Ctrl+S for the
// one that does not hold it.
struct KeyboardFake {
  // Covers three shapes of row: a plain one, one in a submenu and without a shortcut, and one with
  // a single key.
  QList<PreferencesWindow::KeyRow> rows{
      {"file.save", "Save Project", "File", QKeySequence("Ctrl+S")},
      {"file.export-step", "Export STEP", "File > Export", QKeySequence()},
      {"view.frame-all", "Frame All", "View", QKeySequence("F")},
  };
  QStringList asked;

  void Hand() {
    PreferencesWindow::SetKeyboardSource(
        [this] { return rows; },
        [this](const QString& id, const QKeySequence& keys) {
          // Logged before the refusal is decided, so a refused request appears in asked as well.
          asked << QStringLiteral("%1=%2").arg(id, keys.toString());
          if (keys == QKeySequence("Ctrl+S") && id != QLatin1String("file.save"))
            return QStringLiteral("Ctrl+S is Save Project's shortcut: clear it there first.");
          return QString();
        });
  }
};

template <typename T>
T* KeyboardControl(PreferencesWindow& window, const char* id) {
  // Takes the first child of type T with that id and gives null when there is none; the callers
  // use the result unchecked.
  for (T* control : window.findChildren<T*>())
    if (KeskTest::HandIdOf(control) == QLatin1String(id)) return control;
  return nullptr;
}

QLabel* KeyboardNote(PreferencesWindow& window) {
  // The note is the one word-wrapped plain label under the key row, on the Keyboard page.
  QLabel* note = nullptr;
  // The tree's parent bounds the search, so wrapped labels on other pages are not considered.
  QWidget* page = KeyboardControl<QTreeWidget>(window, "preferences.keyboard.rows")->parentWidget();
  // If several labels matched, the last would win. A second word-wrapped plain label on this page
  // would make the choice depend on child order.
  for (QLabel* label : page->findChildren<QLabel*>())
    if (label->textFormat() == Qt::PlainText && label->wordWrap()) note = label;
  return note;
}

void SelectCommand(PreferencesWindow& window, const QString& label) {
  auto* tree = KeyboardControl<QTreeWidget>(window, "preferences.keyboard.rows");
  const QList<QTreeWidgetItem*> found = tree->findItems(label, Qt::MatchExactly, 0);
  // A failed QVERIFY here leaves this helper only; the calling case is marked as failed but runs
  // on with no new selection.
  QVERIFY(found.size() == 1);
  tree->setCurrentItem(found.first());
}

void PressKeys(PreferencesWindow& window, const QKeySequence& keys) {
  auto* editor = KeyboardControl<QKeySequenceEdit>(window, "preferences.keyboard.keys");
  editor->setKeySequence(keys);
  // Setting the sequence from code does not emit editingFinished, so it is sent by hand, as the
  // editor does when recording ends.
  emit editor->editingFinished();
}

}  // namespace

class PreferencesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The callbacks are the process's: none may outlive the fake it points into.
  void cleanup() {
    PreferencesWindow::SetKeyboardSource({}, {});
    PreferencesWindow::SetSetupOpener({});
  }

  void withoutASourceTheListIsEmptyAndNothingIsSet() {
    PreferencesWindow::SetKeyboardSource({}, {});
    PreferencesWindow window(nullptr);
    QCOMPARE(window.KeyboardSaid(), QStringList{});
    // The call answers with a text instead of failing, although a window object exists here that
    // was built directly and not through OpenWindow().
    QCOMPARE(PreferencesWindow::SetShortcutForCheck("file.save", QKeySequence("Ctrl+S")),
             QStringLiteral("No window to set it on."));
  }

  void theSearchReadsLabelsAndMenusNeverIds_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("said");
    // A row is said as label, menu and shortcut with tabs between them. The shortcut is in native
    // text, which differs between platforms, so it is worked out here and not written down.
    const QString save = "Save Project\tFile\t" + QKeySequence("Ctrl+S").toString(QKeySequence::NativeText);
    const QString step = "Export STEP\tFile > Export\t";
    const QString frame = "Frame All\tView\tF";
    QTest::newRow("nothing typed") << "" << QStringList{save, step, frame};
    // The blanks around the word are ignored and so is case: "  file " finds both "File" and "File
    // > Export".
    QTest::newRow("a menu, any case") << "  file " << QStringList{save, step};
    QTest::newRow("a label") << "frame" << QStringList{frame};
    // The label reads "Export STEP", with a blank where the id has a hyphen, so this text could
    // match nothing but the id.
    QTest::newRow("only an id") << "export-step" << QStringList{};
  }

  void theSearchReadsLabelsAndMenusNeverIds() {
    QFETCH(QString, search);
    QFETCH(QStringList, said);
    KeyboardFake fake;
    fake.Hand();
    PreferencesWindow window(nullptr);
    KeyboardControl<QLineEdit>(window, "preferences.keyboard.search")->setText(search);
    QCOMPARE(window.KeyboardSaid(), said);
  }

  void keysGoToTheSelectedCommandAndTheAnswerIsShown_data() {
    QTest::addColumn<QString>("command");  // empty: none selected
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("cleared");     // pressed Clear instead of keys
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("cell");     // the command's Shortcut cell afterwards
    QTest::addColumn<QStringList>("asked");
    // With no command selected the setter is not called at all, hence the empty log and the empty
    // note.
    QTest::newRow("nothing selected") << "" << QKeySequence("Ctrl+E") << false << "" << "" << QStringList{};
    QTest::newRow("set") << "Export STEP" << QKeySequence("Ctrl+E") << false << "Export STEP: Ctrl+E" << "Ctrl+E"
                         << QStringList{"file.export-step=Ctrl+E"};
    // The setter is asked, its refusal becomes the note word for word, and the cell stays blank as
    // before.
    QTest::newRow("refused") << "Export STEP" << QKeySequence("Ctrl+S") << false
                             << "Ctrl+S is Save Project's shortcut: clear it there first." << ""
                             << QStringList{"file.export-step=Ctrl+S"};
    // Clearing goes through the same setter with an empty sequence, which the log shows as nothing
    // after the equals sign.
    QTest::newRow("cleared") << "Frame All" << QKeySequence() << true << "Frame All: no shortcut" << ""
                             << QStringList{"view.frame-all="};
  }

  void keysGoToTheSelectedCommandAndTheAnswerIsShown() {
    QFETCH(QString, command);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, cleared);
    QFETCH(QString, note);
    QFETCH(QString, cell);
    QFETCH(QStringList, asked);
    KeyboardFake fake;
    fake.Hand();
    PreferencesWindow window(nullptr);
    if (!command.isEmpty()) SelectCommand(window, command);
    // The button is clicked for real, while keys go through the editor; both ways must end in the
    // setter handed over above.
    if (cleared)
      KeyboardControl<QPushButton>(window, "preferences.keyboard.clear")->click();
    else
      PressKeys(window, keys);
    QCOMPARE(fake.asked, asked);
    QCOMPARE(KeyboardNote(window)->text(), note);
    if (!command.isEmpty()) {
      auto* tree = KeyboardControl<QTreeWidget>(window, "preferences.keyboard.rows");
      QCOMPARE(tree->currentItem()->text(2), cell);
    }
  }

  void theKeyEditorTakesOneCombinationOnly() {
    KeyboardFake fake;
    fake.Hand();
    PreferencesWindow window(nullptr);
    auto* editor = KeyboardControl<QKeySequenceEdit>(window, "preferences.keyboard.keys");
    // A sequence of two combinations is cut to its first, so what the page passes on is a single
    // combination.
    editor->setKeySequence(QKeySequence("Ctrl+K, Ctrl+C"));
    QCOMPARE(editor->keySequence(), QKeySequence("Ctrl+K"));
  }

  void theSetupControlRunsTheOpenerAndSaysSo() {
    int opened = 0;
    // The lambda refers to a local of this case, so it is taken away again below before the case
    // ends.
    PreferencesWindow::SetSetupOpener([&opened] { ++opened; });
    PreferencesWindow window(nullptr);
    QSignalSpy wanted(&window, &PreferencesWindow::SetupWanted);
    window.AskSetup();
    QCOMPARE(opened, 1);
    QCOMPARE(wanted.count(), 1);
    // Without an opener the wish is still said.
    PreferencesWindow::SetSetupOpener({});
    window.AskSetup();
    QCOMPARE(opened, 1);
    QCOMPARE(wanted.count(), 2);
  }

  // It opens over the centre of the window it belongs to.
  void itOpensOverItsWindow() {
    KeyboardFake fake;
    fake.Hand();
    QWidget parent;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The parent reaches 250 + 1100 = 1350 across and 120 + 700 = 820 down, which leaves 50 and 40
    // pixels to spare at the smallest screen accepted.
    if (screen.width() < 1400 || screen.height() < 860) QSKIP("the screen is smaller than the window opened over it");
    parent.setGeometry(screen.left() + 250, screen.top() + 120, 1100, 700);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // A window left open by an earlier case would keep its place; this one opens anew.
    delete PreferencesWindow::OpenWindow(nullptr, QString());
    PreferencesWindow* shown = PreferencesWindow::OpenWindow(&parent, QString());
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Frame geometry is compared, title bar included, and only after both windows are exposed,
    // since the frame's size may be unknown before that.
    const QPoint apart = shown->frameGeometry().center() - parent.frameGeometry().center();
    // The limit is on the sum of both offsets: 5 across and 3 down passes, 5 and 4 does not.
    QVERIFY2(apart.manhattanLength() <= 8, qPrintable(QStringLiteral("%1, %2").arg(apart.x()).arg(apart.y())));
  }

  void thereIsOneWindowTurnedToThePageAsked() {
    KeyboardFake fake;
    fake.Hand();
    QWidget parent;
    PreferencesWindow* first = PreferencesWindow::OpenWindow(&parent, QString());
    QVERIFY(first->isVisible());
    // A different parent does not lead to a second window. The page is asked for as "Keyboard" and
    // reported by its id, "keyboard".
    QCOMPARE(PreferencesWindow::OpenWindow(nullptr, "Keyboard"), first);
    QCOMPARE(first->PageShown(), QStringLiteral("keyboard"));
    QVERIFY(!first->ShowPage("no such page"));
  }
};

KESK_TEST(PreferencesWindowTest)
#include "PreferencesWindowTest.moc"
