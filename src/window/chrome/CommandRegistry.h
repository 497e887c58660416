#pragma once

// The named commands of one main window: each has a dotted id, a label, a tip, a
// shortcut, a reason why it cannot run now and the function that runs it. The
// registry refuses malformed or clashing registrations with a sentence, runs a
// command only when nothing stands in its way, keeps one action per command up to
// date, finds a command by its shortcut and searches commands by words.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;

struct UserCommand {
  QString id;        // "view.normal-to"
  QString label;     // ends in "..." when the command opens a window
  QString tip;       // one sentence; the action's tooltip while the command can run
  QString tool;      // the tool-row tool the command drives, or empty
  QString shortcut;  // portable text ("Ctrl+K", "V, F"); empty for none
  std::function<QString()> whyNot;  // empty text (or no function) when it can run
  std::function<void()> run;
};

class CommandRegistry : public QObject {
  Q_OBJECT

 public:
  // The window's own registry, made on first use as its direct child; null for null.
  static CommandRegistry* For(QObject* window);
  // A shortcut parsed and written back in portable text; empty when it names no key.
  static QString NormalShortcut(const QString& shortcut);

  explicit CommandRegistry(QObject* parent = nullptr);

  // Empty text when stored, else the refusal sentence; nothing changes on a refusal.
  QString Register(const UserCommand& command);
  // Valid until the registry next changes; null for an id not registered.
  const UserCommand* Find(const QString& id) const;
  QString WhyNot(const QString& id) const;
  // Runs the command when nothing stands in its way; otherwise writes the reason.
  bool Run(const QString& id, QString* why = nullptr);
  // The command's action, made on first use (and again after a deletion).
  QAction* Action(const QString& id);
  void Note(const QString& id);
  void Refresh();
  // As Refresh, leaving out the commands that waits names.
  void Refresh(const std::function<bool(const UserCommand&)>& waits);
  QString SetShortcut(const QString& id, const QString& shortcut);
  QString CommandForShortcut(const QString& shortcut) const;
  // Ids whose label and tip hold every word of the text, in registration order.
  QStringList Search(const QString& text) const;

  QHash<QString, UserCommand> commands;
  QStringList order;
  QHash<QString, QPointer<QAction>> actions;

 signals:
  void commandRan(const QString& id);
  void commandChanged(const QString& id);
};
