// The hand's catalogue of controls: which objects of the shown windows count as
// controls and in which order, the ids given to menu entries, context menu entries and
// dialog controls that the window left unnamed, and the resolving of a request's name
// to exactly one control. The catalogue is cached until a hand id changes, a named
// object goes, an action comes or goes, or a window is shown or hidden.

#include "common/ModelHand.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QWidgetAction>

namespace {

QMenuBar* HandFindMenuBar(QWidget* window) {
  auto* main = qobject_cast<QMainWindow*>(window);
  // menuBar() would make one; a window without a menu bar simply has none to list.
  return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
}

void HandFindPrepare(QMenu* menu, QSet<QMenu*>& seen) {
  if (!menu || seen.contains(menu)) return;
  seen.insert(menu);
  emit menu->aboutToShow();
  // Looked at after the signal, so that entries it made are prepared too.
  for (QAction* action : menu->actions())
    if (QMenu* sub = action->menu()) HandFindPrepare(sub, seen);
}

bool HandFindOnMenuBar(const QWidget* widget) {
  for (const QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
    if (qobject_cast<const QMenuBar*>(up)) return true;
  return false;
}

// A control gone since the catalogue was built is on no screen at all.
bool HandFindShown(const ModelHand::Found& entry) {
  return entry.what && ModelHand::Describe(entry).value(QStringLiteral("shown")).toBool(true);
}

// Forgets the form by itself when it is destroyed.
QPointer<QWidget>& HandFindDocked() {
  static QPointer<QWidget> docked;
  return docked;
}

QString HandFindNoSuch(const QString& name) {
  return QStringLiteral("no control in this window is named %1 now; {\"op\":\"list\"} says which are").arg(name);
}

}  // namespace

QWidget* ModelHand::OpenDialog() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* docked = HandFindDocked().data(); docked && docked->isVisible()) return docked;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* chooser = qobject_cast<QFileDialog*>(top); chooser && chooser->isVisible()) return chooser;
  return nullptr;
}

void ModelHand::SetDockedDialog(QWidget* dialog) {
  HandFindDocked() = dialog;
}

QWidget* ModelHand::DockedDialog() {
  return HandFindDocked().data();
}

bool ModelHand::IsField(const QObject* object) {
  return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
         qobject_cast<const QComboBox*>(object) || qobject_cast<const QPlainTextEdit*>(object) ||
         qobject_cast<const QAbstractSlider*>(object);
}

void ModelHand::OpenMenus() {
  QMenuBar* bar = HandFindMenuBar(window);
  if (!bar) return;
  QSet<QMenu*> seen;
  for (QAction* action : bar->actions())
    if (QMenu* menu = action->menu()) HandFindPrepare(menu, seen);
}

void ModelHand::NameMenu(QMenu* menu, const QString& idPrefix, const QString& path, QList<Found>& list) {
  if (!menu) return;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (QMenu* sub = action->menu()) {
      // A submenu of itself would never end.
      if (sub == menu) continue;
      const QString title = Plain(sub->title());
      NameMenu(sub, idPrefix + u'.' + Slug(title), path + QStringLiteral(" > ") + title, list);
      continue;
    }
    if (IdOf(action).isEmpty()) HandId(action, idPrefix + u'.' + Slug(ActionLabel(action)));
    list.append(Found{action, IdOf(action), path});
  }
}

QList<ModelHand::Found> ModelHand::Controls() {
  QList<QWidget*> tops;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top == window || top->isVisible()) tops.append(top);
  if (catalogueBuilt && catalogueRevision == controlsRevision && tops == catalogueWindows) return catalogue;

  QList<Found> list;
  QSet<const QObject*> listed;
  if (QMenuBar* bar = HandFindMenuBar(window)) {
    for (QAction* action : bar->actions()) {
      QMenu* menu = action->menu();
      if (!menu) continue;
      const QString title = Plain(menu->title());
      NameMenu(menu, Slug(title), title, list);
    }
  }
  for (const Found& entry : list) listed.insert(entry.what.data());

  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* menu = qobject_cast<QMenu*>(top)) {
      // An open context menu, a button's drop-down or an open submenu of either.
      if (!menu->isVisible() || HandFindOnMenuBar(menu)) continue;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu()) continue;
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
          QWidget* shown = widgetAction->defaultWidget();
          if (!shown) continue;
          for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
            if (IdOf(button).isEmpty() || listed.contains(button)) continue;
            listed.insert(button);
            list.append(Found{button, IdOf(button), QStringLiteral("context menu")});
          }
          continue;
        }
        if (IdOf(action).isEmpty()) HandId(action, QStringLiteral("context.") + Slug(ActionLabel(action)));
        if (listed.contains(action)) continue;
        listed.insert(action);
        list.append(Found{action, IdOf(action), QStringLiteral("context menu")});
      }
      continue;
    }
    QString where;
    if (top == window) {
      where = QStringLiteral("window");
    } else if (!top->isVisible()) {
      continue;
    } else {
      where = top->windowTitle();
    }

    if (qobject_cast<QDialog*>(top) && top != window && !qobject_cast<QFileDialog*>(top)) {
      // The controls a dialog left unnamed are named by their text or object name; the
      // field count runs over every visible field without a hand id.
      int fields = 0;
      for (QWidget* control : top->findChildren<QWidget*>()) {
        if (!IdOf(control).isEmpty() || !control->isVisible()) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
          if (!button->text().isEmpty()) HandId(button, QStringLiteral("dialog.") + Slug(button->text()));
          continue;
        }
        QWidget* parent = control->parentWidget();
        if (!IsField(control) || qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)) continue;
        ++fields;
        HandId(control, control->objectName().isEmpty()
                            ? QStringLiteral("dialog.field-%1").arg(fields)
                            : QStringLiteral("dialog.") + Slug(control->objectName()));
      }
    }

    QList<QObject*> objects{top};
    objects += top->findChildren<QObject*>();
    for (QObject* object : objects) {
      if (listed.contains(object)) continue;
      const QString id = IdOf(object);
      if (id.isEmpty()) continue;
      listed.insert(object);
      list.append(Found{object, id, where});
    }
  }

  catalogue = list;
  catalogueWindows = tops;
  // Read after the build, so that the ids the build gave do not make it stale at once.
  catalogueRevision = controlsRevision;
  catalogueBuilt = true;
  return catalogue;
}

QList<QPair<QObject*, QString>> ModelHand::Named() {
  OpenMenus();
  QList<QPair<QObject*, QString>> named;
  for (const Found& entry : Controls())
    if (entry.what) named.append({entry.what.data(), entry.id});
  return named;
}

bool ModelHand::Pick(const QString& name, Found& picked, QJsonObject& reply) {
  const QString personsOnly = HandMayNotPress(name);
  if (!personsOnly.isEmpty()) {
    reply = Refuse(name, personsOnly);
    return false;
  }
  OpenMenus();
  const QList<Found> all = Controls();
  QList<Found> exact;
  for (const Found& entry : all)
    if (entry.id == name) exact.append(entry);

  QList<Found> candidates;
  bool exactShown = false;
  for (const Found& entry : exact) exactShown = exactShown || HandFindShown(entry);
  if (exactShown) {
    candidates = exact;
  } else {
    QList<Found> aliases;
    for (const Found& entry : all)
      if (entry.what && entry.what->property("handAlias").toStringList().contains(name)) aliases.append(entry);
    for (const Found& entry : aliases) {
      if (!HandFindShown(entry)) continue;
      candidates = {entry};
      break;
    }
    if (candidates.isEmpty()) candidates = !exact.isEmpty() ? exact : aliases;
  }
  if (candidates.isEmpty()) {
    reply = Refuse(name, HandFindNoSuch(name));
    return false;
  }

  // An action under two menus is one control on screen, not two.
  QList<Found> shown;
  QSet<const QObject*> seen;
  for (const Found& entry : candidates) {
    if (!HandFindShown(entry) || seen.contains(entry.what.data())) continue;
    seen.insert(entry.what.data());
    shown.append(entry);
  }
  if (shown.size() > 1) {
    reply = Refuse(name, QStringLiteral("%1 controls on screen are named %2, so which one is meant is not known")
                             .arg(QString::number(shown.size()), name));
    return false;
  }
  const Found chosen = shown.size() == 1 ? shown.first() : candidates.first();
  picked = chosen;
  found = chosen;

  if (!chosen.what) {
    // Described, it would read as neither shown nor greyed for a reason: say what happened.
    reply = Refuse(name, QStringLiteral("%1 went away while it was looked for").arg(name));
    return false;
  }
  const QString refuse = chosen.what->property("handRefuse").toString();
  if (!refuse.isEmpty()) {
    reply = Refuse(name, refuse);
    return false;
  }
  const QJsonObject state = Describe(chosen);
  if (!state.value(QStringLiteral("shown")).toBool(true)) {
    reply = Refuse(name, QStringLiteral("needs  it on screen, and it is put away"));
    return false;
  }
  if (!state.value(QStringLiteral("enabled")).toBool(false)) {
    reply = Refuse(name, state.value(QStringLiteral("why")).toString());
    reply.insert(QStringLiteral("state"), state);
    return false;
  }
  return true;
}

QWidget* ModelHand::PickWidget(const QString& name, Found& picked, QJsonObject& reply) {
  if (!Pick(name, picked, reply)) return nullptr;
  auto* widget = qobject_cast<QWidget*>(picked.what.data());
  if (!widget) reply = Refuse(name, QStringLiteral("this control is a menu row; use {\"op\":\"press\"}"));
  return widget;
}
