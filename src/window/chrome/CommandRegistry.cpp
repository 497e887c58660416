/*
 * Stores commands by id and puts every run, shortcut change and action update through the same few
 * checks. Register fills a hash for lookup and a list that keeps registration order; the two grow
 * together, so loops over the list can look up each id without a null check. WhyNot is the single
 * gate: Run obeys it, and Note turns its sentence into the enabled state and tips of the command's
 * action. Actions are made lazily and do not follow their command by themselves, so Note or
 * Refresh must be called when a reason may have changed.
 */
#include "window/chrome/CommandRegistry.h"

#include <QAction>
#include <QKeySequence>

namespace {

constexpr char kObjectName[] = "keskCommandRegistry";

QString NotRegistered(const QString& id) {
  return QStringLiteral("No command is registered as %1.").arg(id);
}

// The two-argument form of arg fills both places in one pass, so a percent sign in the shortcut is
// not taken for a placeholder.
QString Clash(const QString& shortcut, const QString& holder) {
  return QStringLiteral("%1 is already the shortcut of %2.").arg(shortcut, holder);
}

}  // namespace

// The class and the object name must both match, so a registry constructed directly under the same
// parent is passed over. The new one is a child of the window, which deletes it.
CommandRegistry* CommandRegistry::For(QObject* window) {
  if (!window) return nullptr;
  for (QObject* child : window->children()) {
    auto* registry = qobject_cast<CommandRegistry*>(child);
    if (registry && registry->objectName() == QLatin1String(kObjectName)) return registry;
  }
  auto* registry = new CommandRegistry(window);
  registry->setObjectName(QLatin1String(kObjectName));
  return registry;
}

// Parsing and writing back gives one spelling per shortcut, so plain string comparison suffices:
// "ctrl+k" and "Ctrl+K" both become "Ctrl+K".
QString CommandRegistry::NormalShortcut(const QString& shortcut) {
  return QKeySequence::fromString(shortcut, QKeySequence::PortableText).toString(QKeySequence::PortableText);
}

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

QString CommandRegistry::Register(const UserCommand& command) {
  if (command.id.isEmpty()) return QStringLiteral("A command needs an id.");
  if (command.label.isEmpty()) return QStringLiteral("Command %1 needs a label.").arg(command.id);
  if (!command.run) return QStringLiteral("Command %1 has nothing to run.").arg(command.id);
  if (commands.contains(command.id)) return QStringLiteral("Command %1 is already registered.").arg(command.id);
  UserCommand stored = command;
  stored.shortcut = NormalShortcut(command.shortcut);
  // An empty shortcut skips the clash test, so many commands can go without one.
  if (!stored.shortcut.isEmpty()) {
    const QString holder = CommandForShortcut(stored.shortcut);
    // A clashing shortcut refuses the whole command, so nothing is half-registered.
    if (!holder.isEmpty()) return Clash(stored.shortcut, holder);
  }
  commands.insert(stored.id, stored);
  order.append(stored.id);
  return QString();
}

const UserCommand* CommandRegistry::Find(const QString& id) const {
  const auto found = commands.constFind(id);
  return found == commands.constEnd() ? nullptr : &*found;
}

// An unknown id also yields a sentence, which is why Run can use Find's result unchecked once the
// reason is empty.
QString CommandRegistry::WhyNot(const QString& id) const {
  const UserCommand* command = Find(id);
  if (!command) return NotRegistered(id);
  return command->whyNot ? command->whyNot() : QString();
}

// The reason is asked afresh here instead of trusting the action's last enabled state. On success
// why is left untouched, and commandRan follows only after the function has returned.
bool CommandRegistry::Run(const QString& id, QString* why) {
  const QString reason = WhyNot(id);
  if (!reason.isEmpty()) {
    if (why) *why = reason;
    return false;
  }
  // A copy: the run function may register commands and so move the stored one.
  const std::function<void()> run = Find(id)->run;
  run();
  emit commandRan(id);
  return true;
}

QAction* CommandRegistry::Action(const QString& id) {
  const UserCommand* command = Find(id);
  if (!command) return nullptr;
  // The guarded pointer turns null when the action is deleted elsewhere, so a stale entry leads to
  // a new action that replaces it in the hash.
  const QPointer<QAction> live = actions.value(id);
  if (live) return live;
  auto* action = new QAction(command->label, this);
  action->setObjectName(id);
  // Captures the id and not the command pointer, which a later registration could leave dangling.
  connect(action, &QAction::triggered, this, [this, id] {
    QString why;
    Run(id, &why);
  });
  // Must come before Note, which finds the action through this hash.
  actions.insert(id, action);
  Note(id);
  return action;
}

// Does nothing until the action exists, so a refresh does not call whyNot for commands that have
// no action yet.
void CommandRegistry::Note(const QString& id) {
  QAction* action = actions.value(id);
  const UserCommand* command = Find(id);
  if (!action || !command) return;
  const QString reason = WhyNot(id);
  action->setText(command->label);
  action->setShortcut(QKeySequence::fromString(command->shortcut, QKeySequence::PortableText));
  action->setEnabled(reason.isEmpty());
  // MainToolbar::Sync reads the status tip back as the reason a button is greyed, so it stays
  // empty while the command can run.
  action->setStatusTip(reason);
  action->setToolTip(reason.isEmpty() ? command->tip : reason);
}

void CommandRegistry::Refresh() {
  for (const QString& id : order) Note(id);
}

void CommandRegistry::Refresh(const std::function<bool(const UserCommand&)>& waits) {
  // An empty waits leaves nothing out; it is tested first because calling an empty std::function
  // throws. A command left out keeps its last state until it is next noted.
  for (const QString& id : order)
    if (const UserCommand* command = Find(id); command && !(waits && waits(*command))) Note(id);
}

QString CommandRegistry::SetShortcut(const QString& id, const QString& shortcut) {
  if (!commands.contains(id)) return NotRegistered(id);
  const QString normal = NormalShortcut(shortcut);
  if (!normal.isEmpty()) {
    const QString holder = CommandForShortcut(normal);
    // The command may be its own holder, so setting its present shortcut again is no clash; it
    // returns below without a signal.
    if (!holder.isEmpty() && holder != id) return Clash(normal, holder);
  }
  // The contains check above matters here: operator[] would insert a blank command for an unknown
  // id, absent from order.
  UserCommand& command = commands[id];
  if (command.shortcut == normal) return QString();
  command.shortcut = normal;
  Note(id);
  emit commandChanged(id);
  return QString();
}

QString CommandRegistry::CommandForShortcut(const QString& shortcut) const {
  const QString normal = NormalShortcut(shortcut);
  if (normal.isEmpty()) return QString();
  // Whole texts are compared, so "V" does not match a command holding "V, F".
  for (const QString& id : order)
    if (Find(id)->shortcut == normal) return id;
  return QString();
}

// Words match as parts of words, in either case and any order: "nor vi" finds "Normal View". Blank
// text gives no words, so every id is returned.
QStringList CommandRegistry::Search(const QString& text) const {
  const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList found;
  for (const QString& id : order) {
    const UserCommand* command = Find(id);
    // The space keeps a word from matching across the join of label and tip.
    const QString haystack = command->label + QLatin1Char(' ') + command->tip;
    bool all = true;
    for (const QString& word : words) {
      if (!haystack.contains(word, Qt::CaseInsensitive)) {
        all = false;
        break;
      }
    }
    if (all) found.append(id);
  }
  return found;
}
