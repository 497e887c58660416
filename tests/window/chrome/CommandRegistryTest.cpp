/*
 * Exercises a registry that keeps a window's commands by id, with their shortcuts, actions and
 * search. Register and SetShortcut answer with a sentence when they refuse and with an empty
 * string when they accept. Run asks a command's whyNot before running it and emits commandRan
 * afterwards. Actions are made only when asked for, and from then on Note, Refresh and SetShortcut
 * keep them in step with their command.
 */
#include "KeskTest.h"

#include "window/chrome/CommandRegistry.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives the command a run that does nothing, because Register refuses one without a run. whyNot
// stays unset, which leaves the command free to run.
UserCommand Command(const QString& id, const QString& label, const QString& tip = QString(),
                    const QString& shortcut = QString()) {
  UserCommand command;
  command.id = id;
  command.label = label;
  command.tip = tip;
  command.shortcut = shortcut;
  command.run = [] {};
  return command;
}

}  // namespace

class CommandRegistryTest : public QObject {
  Q_OBJECT

 private slots:
  void OneRegistryPerWindow() {
    // A plain QObject is enough here: the registry needs only a parent to hang on.
    QObject window;
    CommandRegistry* registry = CommandRegistry::For(&window);
    QVERIFY(registry);
    QCOMPARE(registry->objectName(), QStringLiteral("keskCommandRegistry"));
    QCOMPARE(registry->parent(), &window);
    QCOMPARE(CommandRegistry::For(&window), registry);
    QCOMPARE(CommandRegistry::For(nullptr), nullptr);
    // A registry of a child does not stand for the window's own.
    QObject child(&window);
    // For does not climb to the parent's registry either: the child gets one of its own, although
    // the window already has one.
    CommandRegistry* inner = CommandRegistry::For(&child);
    QVERIFY(inner != registry);
    QCOMPARE(CommandRegistry::For(&window), registry);
  }

  // Where a command has several faults only the first is told. The first row lacks id, label and
  // run together, and hears only of the id.
  void RefusalsInCheckOrder_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no id, no label, nothing to run") << "" << "" << false << "" << "A command needs an id.";
    QTest::newRow("no label before nothing to run") << "edit.copy" << "" << false << "" << "Command edit.copy needs a label.";
    QTest::newRow("nothing to run before a repeat") << "edit.held" << "Held" << false << "" << "Command edit.held has nothing to run.";
    QTest::newRow("a repeat before a clash") << "edit.held" << "Other" << true << "Ctrl+H" << "Command edit.held is already registered.";
    // Both spellings are brought to one form before they are compared, and the sentence quotes
    // that form with the id of the holder.
    QTest::newRow("a clash in another spelling") << "edit.redo" << "Redo" << true << "ctrl+shift+z"
                                                 << "Ctrl+Shift+Z is already the shortcut of edit.held.";
  }
  void RefusalsInCheckOrder() {
    QFETCH(QString, id);
    QFETCH(QString, label);
    QFETCH(bool, runs);
    QFETCH(QString, shortcut);
    QFETCH(QString, reason);
    CommandRegistry registry;
    // The command that later rows repeat or clash with. The empty answer means it was accepted.
    QCOMPARE(registry.Register(Command("edit.held", "Held", "Holds", "Ctrl+Shift+Z")), QString());
    UserCommand command = Command(id, label, QString(), shortcut);
    // Command() always supplies a run, so the rows about a missing one have to take it away again.
    if (!runs) command.run = nullptr;
    QCOMPARE(registry.Register(command), reason);
    // Nothing of a refused command is stored, and the held one is as it was.
    QCOMPARE(registry.order, QStringList{"edit.held"});
    QCOMPARE(registry.commands.size(), 1);
    QCOMPARE(registry.Find("edit.held")->label, QStringLiteral("Held"));
    QCOMPARE(registry.Find("edit.held")->shortcut, QStringLiteral("Ctrl+Shift+Z"));
    // Rows that reuse edit.held find the first command under that id, so only the other ids can be
    // checked as absent. For the empty id the sentence reads "No command is registered as ."
    if (id != "edit.held") {
      QCOMPARE(registry.Find(id), nullptr);
      QCOMPARE(registry.WhyNot(id), QStringLiteral("No command is registered as %1.").arg(id));
    }
    // Neither registering nor looking up makes an action; that is left to Action().
    QVERIFY(registry.actions.isEmpty());
  }

  void ShortcutsAreNormalisedAndOnlyEqualOnesClash() {
    CommandRegistry registry;
    QSignalSpy changed(&registry, &CommandRegistry::commandChanged);
    QCOMPARE(registry.Register(Command("edit.redo", "Redo", QString(), "ctrl+shift+z")), QString());
    QCOMPARE(registry.Find("edit.redo")->shortcut, QStringLiteral("Ctrl+Shift+Z"));
    // A chord that begins another sequence is no clash.
    QCOMPARE(registry.Register(Command("file.keep", "Keep", QString(), "Ctrl+K")), QString());
    QCOMPARE(registry.Register(Command("file.keep-all", "Keep All", QString(), "ctrl+k, ctrl+s")), QString());
    QCOMPARE(registry.Find("file.keep-all")->shortcut, QStringLiteral("Ctrl+K, Ctrl+S"));
    QCOMPARE(registry.Register(Command("view.fit", "Fit", QString(), "v, f")), QString());
    QCOMPARE(registry.Find("view.fit")->shortcut, QStringLiteral("V, F"));

    // The lookup normalises what it is asked, and then matches whole sequences: Ctrl+K finds
    // file.keep and not file.keep-all, which only begins with it.
    QCOMPARE(registry.CommandForShortcut("CTRL+SHIFT+Z"), QStringLiteral("edit.redo"));
    QCOMPARE(registry.CommandForShortcut("Ctrl+K"), QStringLiteral("file.keep"));
    QCOMPARE(registry.CommandForShortcut("Ctrl+K, Ctrl+S"), QStringLiteral("file.keep-all"));
    QCOMPARE(registry.CommandForShortcut(""), QString());
    QCOMPARE(registry.CommandForShortcut("Ctrl+J"), QString());

    // The shortcut it holds, spelt otherwise: nothing changes, nothing is said.
    QCOMPARE(registry.SetShortcut("edit.redo", "shift+ctrl+z"), QString());
    // Still none after four registrations as well, so commandChanged tells of a changed command
    // and not of a new one.
    QCOMPARE(changed.size(), 0);
    // Another command's shortcut: refused, nothing changes.
    QCOMPARE(registry.SetShortcut("edit.redo", "ctrl+k"), QStringLiteral("Ctrl+K is already the shortcut of file.keep."));
    QCOMPARE(registry.Find("edit.redo")->shortcut, QStringLiteral("Ctrl+Shift+Z"));
    QCOMPARE(registry.SetShortcut("edit.nothing", "Ctrl+Q"), QStringLiteral("No command is registered as edit.nothing."));
    QCOMPARE(changed.size(), 0);

    // Cleared: the action follows and the change is said once.
    QAction* action = registry.Action("edit.redo");
    // The action is made before the shortcut is cleared, so that what follows shows a live action
    // being updated and not a new one built from the cleared command.
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QCOMPARE(registry.SetShortcut("edit.redo", ""), QString());
    QCOMPARE(registry.Find("edit.redo")->shortcut, QString());
    QVERIFY(action->shortcut().isEmpty());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("edit.redo"));
    // The freed shortcut can be taken again.
    QCOMPARE(registry.SetShortcut("view.fit", "Ctrl+Shift+Z"), QString());
    QCOMPARE(registry.CommandForShortcut("ctrl+shift+z"), QStringLiteral("view.fit"));
    // One signal for the clearing and one for the taking; the refused calls and the respelt
    // shortcut added none.
    QCOMPARE(changed.size(), 2);
  }

  void RunOnlyWhenNothingStandsInTheWay() {
    CommandRegistry registry;
    QSignalSpy ran(&registry, &CommandRegistry::commandRan);
    int calls = 0;
    // Captured by reference below, so the test can change the answer between runs. It works only
    // because whyNot is asked again at each Run.
    QString blocked = QStringLiteral("Open a part first.");
    UserCommand fillet = Command("part-design.fillet", "Fillet", "Round the selected edges");
    fillet.run = [&calls] { ++calls; };
    fillet.whyNot = [&blocked] { return blocked; };
    QCOMPARE(registry.Register(fillet), QString());

    QString why;
    QVERIFY(!registry.Run("part-design.fillet", &why));
    QCOMPARE(why, QStringLiteral("Open a part first."));
    // The reason is optional: a caller that wants only yes or no may leave the pointer out.
    QVERIFY(!registry.Run("part-design.fillet"));
    QVERIFY(!registry.Run("part-design.none", &why));
    QCOMPARE(why, QStringLiteral("No command is registered as part-design.none."));
    QCOMPARE(calls, 0);
    QCOMPARE(ran.size(), 0);

    blocked.clear();
    // A marker to show that a successful Run leaves the text alone. Callers must go by the
    // returned bool, since an old reason may still stand in the string.
    why = QStringLiteral("untouched");
    QVERIFY(registry.Run("part-design.fillet", &why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QCOMPARE(calls, 1);
    QCOMPARE(ran.size(), 1);
    QCOMPARE(ran.at(0).at(0).toString(), QStringLiteral("part-design.fillet"));
  }

  void ARunMayRegisterAndRunOthers() {
    CommandRegistry registry;
    QSignalSpy ran(&registry, &CommandRegistry::commandRan);
    int innerCalls = 0;
    UserCommand outer = Command("window.outer", "Outer");
    // Run is still busy with window.outer while this adds 64 commands. Growing a hash can move its
    // entries, so Run must not count on a reference into it across the call.
    outer.run = [&registry, &innerCalls] {
      // Many registrations grow the hash under the running command.
      for (int i = 0; i < 64; ++i) {
        UserCommand inner = Command(QStringLiteral("window.inner-%1").arg(i), "Inner");
        inner.run = [&innerCalls] { ++innerCalls; };
        registry.Register(inner);
      }
      registry.Run("window.inner-0");
    };
    QCOMPARE(registry.Register(outer), QString());
    QVERIFY(registry.Run("window.outer"));
    // Of the 64 registered inside, only window.inner-0 was run.
    QCOMPARE(innerCalls, 1);
    QCOMPARE(ran.size(), 2);
    // The signal follows the run: inner-0 begins and ends within outer, so it is told first.
    QCOMPARE(ran.at(0).at(0).toString(), QStringLiteral("window.inner-0"));
    QCOMPARE(ran.at(1).at(0).toString(), QStringLiteral("window.outer"));
  }

  void ActionMirrorsTheCommand() {
    CommandRegistry registry;
    int calls = 0;
    QString blocked;
    UserCommand normal = Command("view.normal-to", "Normal To", "Look straight at the selected face", "Ctrl+N");
    normal.run = [&calls] { ++calls; };
    normal.whyNot = [&blocked] { return blocked; };
    QCOMPARE(registry.Register(normal), QString());
    QCOMPARE(registry.Register(Command("window.messages", "Messages...", "Warnings and finished jobs")), QString());
    QVERIFY(registry.actions.isEmpty());
    QCOMPARE(registry.Action("view.nothing"), nullptr);

    QAction* action = registry.Action("view.normal-to");
    QVERIFY(action);
    // Asking again gives the same action, so every menu or button that uses the id shares one
    // state. The registry is its parent and deletes it with itself.
    QCOMPARE(registry.Action("view.normal-to"), action);
    QCOMPARE(action->parent(), &registry);
    QCOMPARE(action->objectName(), QStringLiteral("view.normal-to"));
    QCOMPARE(action->text(), QStringLiteral("Normal To"));
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QVERIFY(action->isEnabled());
    // While nothing stands in the way the status tip is empty and the tool tip is the command's
    // own; once blocked, both give the reason.
    QCOMPARE(action->statusTip(), QString());
    QCOMPARE(action->toolTip(), QStringLiteral("Look straight at the selected face"));

    // A refresh notes only commands that have a live action.
    blocked = QStringLiteral("Select a face first.");
    // The registry cannot see the answer of whyNot change. The action stays as it was until
    // Refresh, for the live actions, or Note, for one id, asks again.
    registry.Refresh();
    QVERIFY(!registry.actions.contains("window.messages"));
    QVERIFY(!action->isEnabled());
    QCOMPARE(action->statusTip(), QStringLiteral("Select a face first."));
    QCOMPARE(action->toolTip(), QStringLiteral("Select a face first."));
    // Triggering a greyed action's slot directly still runs nothing.
    emit action->triggered();
    // trigger() does nothing on a disabled action, but emitting the signal goes past that check.
    // The count stays at 0 because whyNot is asked on this path too.
    QCOMPARE(calls, 0);

    blocked.clear();
    registry.Note("view.normal-to");
    QVERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(calls, 1);

    // After a deletion the next call makes a fresh action, already noted.
    blocked = QStringLiteral("Select a face first.");
    // Others may delete the action while the registry lives, so the registry has to notice that it
    // is gone and not hand out the old pointer.
    delete action;
    QAction* fresh = registry.Action("view.normal-to");
    QVERIFY(fresh);
    QVERIFY(!fresh->isEnabled());
    QCOMPARE(fresh->toolTip(), QStringLiteral("Select a face first."));
    QCOMPARE(registry.Action("view.normal-to"), fresh);
  }

  // Each word must occur somewhere in the label or tip, in any case and also inside a longer word:
  // "fil" is found in Fillet.
  void SearchByWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("two words inside others") << "round fil" << QStringList{"part-design.fillet"};
    QTest::newRow("any order and case") << "EDGES fillet" << QStringList{"part-design.fillet"};
    // Found in "Round the selected edges" and in "Look straight at the selected face", but not in
    // the tip of window.messages.
    QTest::newRow("a word of two tips") << "the" << QStringList{"part-design.fillet", "view.normal-to"};
    QTest::newRow("a word of none") << "chamfer" << QStringList{};
    // With no words nothing is ruled out, and the ids come in the order of registration:
    // window.messages is first here, though it would be last by alphabet.
    QTest::newRow("blanks give every id") << "   \t " << QStringList{"window.messages", "part-design.fillet", "view.normal-to"};
    QTest::newRow("label and tip joined by a space") << "Fillet Round" << QStringList{"part-design.fillet"};
  }
  void SearchByWords() {
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    CommandRegistry registry;
    // The answers of Register are not checked here; a refused command would show as an id missing
    // from the row of blanks.
    registry.Register(Command("window.messages", "Messages...", "Warnings and finished jobs"));
    registry.Register(Command("part-design.fillet", "Fillet", "Round the selected edges"));
    registry.Register(Command("view.normal-to", "Normal To", "Look straight at the selected face"));
    QCOMPARE(registry.Search(text), ids);
  }
};

KESK_TEST(CommandRegistryTest)
#include "CommandRegistryTest.moc"
