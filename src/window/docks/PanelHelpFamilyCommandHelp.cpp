// Command tooltips and help for the hovered command.
#include "window/docks/PanelHelpFamily.h"

#include "common/Preferences.h"
#include "help/Manual.h"
#include "window/docks/PanelHelpContext.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

// ---- Command tooltips and help for the hovered command ----
// Every tooltip of the application can name the command's shortcut and hand id, so that
// a person learns both where they already look; the key that opens the manual first
// tries the section of the control under the pointer.

namespace {

// The application-wide filter that puts the command lines into tooltips. It reads the
// preference at every tooltip, so turning it off takes effect at the next one.
class TooltipLines : public QObject {
 public:
  using QObject::QObject;
  ~TooltipLines() override = default;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    Preferences* preferences = Preferences::The();
    if (!preferences || !preferences->CommandInTooltips()) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    const QString text = CommandTooltip(widget, help->pos());
    if (text.isEmpty()) return false;
    QToolTip::showText(help->globalPos(), text, widget);
    return true;
  }
};

// The tooltip Qt gives an action that has none of its own: its text without "&" and
// without one trailing "...".
bool IsDefaultActionTip(const QAction* action) {
  const QString tip = action->toolTip();
  if (tip == action->text()) return true;
  QString plain = action->text();
  plain.remove(QLatin1Char('&'));
  if (plain.endsWith(QLatin1String("..."))) plain.chop(3);
  return tip == plain;
}

}  // namespace

// One filter for the whole process, made when the first window builds its Help menu.
void InstallTooltipLines() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  qApp->installEventFilter(new TooltipLines(qApp));
}

QString CommandTooltip(QWidget* widget, const QPoint& pos) {
  if (!widget) return QString();
  QAction* action = nullptr;
  QString tip;
  auto* menu = qobject_cast<QMenu*>(widget);
  if (menu) {
    action = menu->actionAt(pos);
    if (!action || action->isSeparator() || action->menu()) return QString();
    if (!IsDefaultActionTip(action)) tip = action->toolTip();
  } else {
    tip = widget->toolTip();
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
      action = button->defaultAction();
      if (action && tip.isEmpty()) tip = action->toolTip();
    }
  }
  QString id = action ? action->property("handId").toString() : QString();
  if (id.isEmpty()) id = widget->property("handId").toString();
  const QString shortcut = action ? action->shortcut().toString(QKeySequence::NativeText) : QString();
  if (id.isEmpty()) return QString();
  if (!menu && tip.isEmpty() && shortcut.isEmpty()) return QString();
  QStringList lines;
  if (!tip.isEmpty()) lines << tip;
  if (!shortcut.isEmpty()) lines << QStringLiteral("Shortcut: %1").arg(shortcut);
  lines << QStringLiteral("Command: %1").arg(id);
  return lines.join(QLatin1Char('\n'));
}

QString HoveredHandId(QWidget* widget) {
  QString id;
  for (QObject* object = widget; object; object = object->parent()) {
    if (qobject_cast<QMenu*>(object)) return QString();
    id = object->property("handId").toString();
    if (id.isEmpty())
      if (auto* button = qobject_cast<QToolButton*>(object); button && button->defaultAction())
        id = button->defaultAction()->property("handId").toString();
    // A control inside a panel never borrows the hand id of something outside it.
    if (!id.isEmpty() || qobject_cast<QDockWidget*>(object)) break;
  }
  return id;
}

bool PanelHelpFamily::HelpForHoveredCommand() {
  const QString id = HoveredHandId(QApplication::widgetAt(QCursor::pos()));
  if (id.isEmpty()) return false;
  const Manual::CommandHelp* row = Manual::HelpForCommand(id);
  if (!row) return false;
  const QString heading = QString::fromLatin1(row->heading);
  QString why;
  if (window.ShowManualAt(QString::fromLatin1(row->chapter), heading, why)) {
    window.ShowOnInfoLine(QStringLiteral("Manual: %1").arg(Manual::Plain(heading)));
  } else {
    window.SayRefused(QStringLiteral("Opening the manual"), why);
  }
  return true;
}
