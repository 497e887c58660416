// The keyboard shortcuts window: every key that does something in the window, read
// afresh from the live actions, with the viewport's own keys, and a search box.

#include "window/part/SelectionFamily.h"

#include "common/HandId.h"
#include "window/modelling/MeasureContext.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The key has to be spelled as QKeySequence's portable text spells it, because ShortcutsSaid
// compares the two as strings: "Ctrl+Alt+1" can match an action's shortcut, "Alt+Ctrl+1" never
// would.
struct ShortcutsViewportKey {
  const char* key;
  const char* command;
};

// The keys the viewport handles itself; no action carries them.
const ShortcutsViewportKey kShortcutsViewportKeys[] = {
    {"Alt+1", "Pick Vertices"},
    {"Alt+2", "Pick Edges"},
    {"Alt+3", "Pick Faces"},
    {"Alt+4", "Pick Bodies"},
    {"Num+0", "Iso View"},
    {"Num+1", "Front View"},
    {"Num+3", "Right View"},
    {"Num+7", "Top View"},
    {"Num+5", "Perspective or Orthographic"},
    {"0", "Iso View"},
    {"1", "Front View"},
    {"2", "Top View"},
    {"3", "Right View"},
    {"4", "Back View"},
    {"5", "Bottom View"},
    {"6", "Left View"},
    {"Ctrl+Alt+1", "Back View"},
    {"Ctrl+Alt+3", "Left View"},
    {"Ctrl+Alt+7", "Bottom View"},
    {"Esc", "Clear Selection"},
};

// Rebuilds the rows from tab-separated lines. The filter is looked for in the whole line, so
// typing "viewport" finds rows by their context as well as by key or command; blank text keeps
// every line.
void FillShortcutsList(QTreeWidget* list, const QStringList& lines, const QString& typed) {
  list->clear();
  const QString filter = typed.trimmed();
  for (const QString& line : lines) {
    if (!filter.isEmpty() && !line.contains(filter, Qt::CaseInsensitive)) continue;
    const QStringList fields = line.split(QLatin1Char('\t'));
    auto* item = new QTreeWidgetItem(list);
    // QStringList::value gives an empty string past the end, so a line with fewer than three
    // fields leaves blank cells.
    for (int column = 0; column < 3; ++column) item->setText(column, fields.value(column));
  }
  for (int column = 0; column < 3; ++column) list->resizeColumnToContents(column);
}

}  // namespace

// Works in three steps: the actions' lines, then the viewport's table merged into them by key,
// then the sort, which comes last because the merge both changes and appends lines.
QStringList SelectionFamily::ShortcutsSaid() const {
  QSet<const QAction*> toolbarCommands;
  // These QPointers turn null when their action is destroyed, hence the test.
  for (const QPointer<QAction>& action : window.toolbar().toolbarActions)
    if (action) toolbarCommands.insert(action.data());

  QStringList lines;
  for (const QAction* action : window.Host().findChildren<QAction*>()) {
    const QKeySequence key = action->shortcut();
    if (key.isEmpty()) continue;
    QString context = QStringLiteral("Window");
    // The first titled menu holding the action gives the context; an action in no such menu keeps
    // "Window".
    for (const QObject* place : action->associatedObjects()) {
      const auto* menu = qobject_cast<const QMenu*>(place);
      if (menu && !menu->title().isEmpty()) {
        context = menu->title().remove(QLatin1Char('&'));
        break;
      }
    }
    // An action under File that is also on the toolbar reads "File, Main Toolbar"; one with no
    // menu reads just "Main Toolbar".
    if (toolbarCommands.contains(action))
      context = context == QLatin1String("Window") ? QStringLiteral("Main Toolbar")
                                                   : context + QStringLiteral(", Main Toolbar");
    QString command = action->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    // A toolbarTitle property replaces the action's text as it stands, with no ampersand or dots
    // stripped.
    const QVariant title = action->property("toolbarTitle");
    if (title.isValid()) command = title.toString();
    lines << QStringLiteral("%1\t%2\t%3").arg(key.toString(QKeySequence::PortableText), command, context);
  }
  // A key the viewport answers that an action carries too is one key doing one thing:
  // it is listed once, under the action's name, with the viewport among its places.
  for (const ShortcutsViewportKey& row : kShortcutsViewportKeys) {
    const QString key = QLatin1String(row.key);
    const auto same = std::find_if(lines.begin(), lines.end(), [&key](const QString& line) {
      return line.section(QLatin1Char('\t'), 0, 0) == key;
    });
    // If an action in an Edit menu carries Esc, its line ends "Edit, Viewport" and the table's
    // "Clear Selection" is not listed.
    if (same != lines.end())
      *same += QStringLiteral(", Viewport");
    else
      lines << QStringLiteral("%1\t%2\tViewport").arg(key, QLatin1String(row.command));
  }
  // By code point of the whole line, as plain text.
  std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  return lines;
}

void SelectionFamily::ShowKeyboardShortcuts() {
  // The dialog deletes itself on close, which turns this QPointer null, so the next call builds a
  // fresh window.
  if (shortcutsWindow) {
    shortcutsWindow->raise();
    shortcutsWindow->activateWindow();
    return;
  }
  auto* dialog = new QDialog(&window.Host());
  dialog->setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(false);
  shortcutsWindow = dialog;

  auto* layout = new QVBoxLayout(dialog);
  auto* search = new QLineEdit(dialog);
  search->setPlaceholderText(QStringLiteral("Search"));
  search->setClearButtonEnabled(true);
  HandId(search, QStringLiteral("shortcuts.search"));
  auto* list = new QTreeWidget(dialog);
  list->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("Command"), QStringLiteral("Context")});
  list->setRootIsDecorated(false);
  list->setMinimumSize(520, 460);
  HandId(list, QStringLiteral("shortcuts.rows"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  HandId(buttons->button(QDialogButtonBox::Close), QStringLiteral("shortcuts.close"));
  // The Close button has the reject role, so the box reports it through rejected.
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(search);
  layout->addWidget(list);
  layout->addWidget(buttons);

  // The lines are gathered again on each edit, so a shortcut changed while the window is open
  // shows at the next keystroke. Both search and the captured list belong to the dialog.
  connect(search, &QLineEdit::textChanged, this,
          [this, list](const QString& typed) { FillShortcutsList(list, ShortcutsSaid(), typed); });
  FillShortcutsList(list, ShortcutsSaid(), QString());
  dialog->show();
}
