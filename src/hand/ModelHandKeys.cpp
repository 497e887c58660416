// The hand's keyboard: one key chord on a control, as a person's keyboard gives it. The
// control and its ancestors have the first say through the shortcut-override event,
// then a window shortcut bound to the chord acts, and only when neither takes it does
// the control get the key itself.

#include "common/ModelHand.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

namespace {

// The shortcut's context lets it act on a key pressed in the target.
bool HandKeysReaches(const QAction* action, const QWidget* target) {
  const Qt::ShortcutContext context = action->shortcutContext();
  if (context == Qt::ApplicationShortcut || context == Qt::WindowShortcut) return true;
  for (const QObject* shown : action->associatedObjects()) {
    if (shown == target) return true;
    if (context != Qt::WidgetWithChildrenShortcut) continue;
    for (const QWidget* up = target; up; up = up->parentWidget())
      if (up == shown) return true;
  }
  return false;
}

// The first enabled action whose shortcuts hold the chord and reach the target: the
// window's actions in the order of its object tree, then those added to the target and
// to each widget around it.
QAction* HandKeysShortcut(QWidget* window, QWidget* target, const QKeySequence& chord) {
  QList<QAction*> candidates = window->findChildren<QAction*>();
  for (QWidget* up = target; up; up = up->parentWidget()) candidates += up->actions();
  QSet<QAction*> seen;
  for (QAction* action : candidates) {
    if (seen.contains(action)) continue;
    seen.insert(action);
    if (action->isEnabled() && action->shortcuts().contains(chord) && HandKeysReaches(action, target))
      return action;
  }
  return nullptr;
}

// Return or Enter that the target leaves to its dialog, which presses its default
// button: a text area takes the key as a line break, a push button that presses on
// Return presses itself.
bool HandKeysGoesToTheDialog(const QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (modifiers & ~Qt::KeypadModifier) return false;
  if (qobject_cast<const QPlainTextEdit*>(target) || qobject_cast<const QTextEdit*>(target)) return false;
  const auto* button = qobject_cast<const QPushButton*>(target);
  return !(button && (button->autoDefault() || button->isDefault()));
}

}  // namespace

QJsonObject ModelHand::KeyChord(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  Found picked;
  QJsonObject reply;
  QPointer<QWidget> control = PickWidget(id, picked, reply);
  if (!control) return reply;
  const QString keys = request.value(QStringLiteral("keys")).toString().trimmed();
  if (keys.isEmpty())
    return Refuse(id, QStringLiteral("needs  \"keys\": a chord such as F, Escape or Ctrl+Z"));
  const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
  const QKeyCombination combination = sequence.isEmpty() ? QKeyCombination() : sequence[0];
  const int key = int(combination.key());
  if (sequence.count() != 1 || key == 0 || key == Qt::Key_unknown)
    return Refuse(id,
                  QStringLiteral("needs  one key chord such as F, Escape or Ctrl+Shift+Z, and %1 is not one")
                      .arg(keys));
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();

  EmitAct(QStringLiteral("key"), id, true, QString());
  control->setFocus(Qt::ShortcutFocusReason);
  // A printable key with at most Shift writes its character; anything else writes nothing.
  QString text;
  if (key >= 32 && key <= 126 && !(modifiers & ~Qt::ShiftModifier)) {
    const QChar character(key);
    text = modifiers & Qt::ShiftModifier ? QString(character) : QString(character.toLower());
  }
  QPointer<QWidget> target = QApplication::focusWidget();
  if (!target) target = control;

  QJsonObject done{{QStringLiteral("ok"), true}, {QStringLiteral("id"), id}, {QStringLiteral("keys"), keys}};
  QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
  override.ignore();
  QCoreApplication::sendEvent(target, &override);
  if (!override.isAccepted() && window && target) {
    if (QAction* action = HandKeysShortcut(window, target, QKeySequence(combination))) {
      // A shortcut reaches its action as a press would: one kept for the person is
      // refused, and neither it nor the key acts.
      const QString persons = KeptForThePerson(action);
      if (!persons.isEmpty()) return Refuse(id, persons);
      const QString label = action->text().remove(QLatin1Char('&'));
      action->trigger();
      done.insert(QStringLiteral("via"), QStringLiteral("shortcut %1").arg(label));
      done.insert(QStringLiteral("said"), Said());
      return done;
    }
  }
  if (target && HandKeysGoesToTheDialog(target, key, modifiers)) {
    const QString persons = ReturnReachesThePersons(target);
    if (!persons.isEmpty()) return Refuse(id, persons);
  }
  bool handled = false;
  if (target) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    handled = press.isAccepted();
  }
  if (target) {
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
  }
  done.insert(QStringLiteral("via"), QStringLiteral("widget"));
  done.insert(QStringLiteral("handled"), handled);
  done.insert(QStringLiteral("said"), Said());
  return done;
}
