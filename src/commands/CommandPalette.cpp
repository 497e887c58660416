/*
 * Filters a list of commands by typed words and runs the chosen one. Open copies the rows, fills
 * the list, sizes the panel and takes the focus; each edit of the search box then fills the list
 * again. List items carry an index into the stored rows, which pressing and reporting use to get
 * back to the command, so the rows and the list must change together. The event filter serves the
 * box, the list and, for a short while after opening, the whole application.
 */
#include "commands/CommandPalette.h"

#include "common/HandId.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPaletteLabelWidth = 220;
constexpr int kPaletteShownRows = 12;
constexpr int kPaletteMostWidth = 560;
constexpr int kPaletteTop = 64;

// 0 for the best match, 2 for a match through the menus only, -1 for none.
int PaletteTier(const CommandPalette::Row& row, const QStringList& words) {
  // No words typed means that all rows tie for best and are listed in their given order.
  if (words.isEmpty()) return 0;
  const auto holdsAll = [&words](const QString& text) {
    for (const QString& word : words)
      if (!text.contains(word, Qt::CaseInsensitive)) return false;
    return true;
  };
  // With "Export STEP" under "File > Export", the words "ex st" give 0, "step" gives 1 and "file
  // step" gives 2. Every word must be found, but only the first one decides between 0 and 1.
  if (holdsAll(row.label)) return row.label.startsWith(words.first(), Qt::CaseInsensitive) ? 0 : 1;
  if (holdsAll(row.label + QLatin1Char(' ') + row.path)) return 2;
  return -1;
}

}  // namespace

CommandPalette::CommandPalette(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("CommandPalette"));
  HandId(this, QStringLiteral("command-search"));
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  setStyleSheet(
      QStringLiteral("#CommandPalette { background: %1; border: 1px solid %2; border-radius: 4px; }")
          .arg(QColor(0x24, 0x24, 0x24).name(), QColor(0x4c, 0x4c, 0x4c).name()));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(6);

  box = new QLineEdit(this);
  box->setPlaceholderText(QStringLiteral("Search commands"));
  box->setClearButtonEnabled(true);
  HandId(box, QStringLiteral("command-search.box"));
  column->addWidget(box);

  rowsView = new QTreeWidget(this);
  rowsView->setColumnCount(2);
  rowsView->setHeaderHidden(true);
  rowsView->setRootIsDecorated(false);
  rowsView->setUniformRowHeights(true);
  rowsView->header()->setStretchLastSection(true);
  rowsView->setColumnWidth(0, kPaletteLabelWidth);
  HandId(rowsView, QStringLiteral("command-search.rows"));
  column->addWidget(rowsView);

  connect(box, &QLineEdit::textChanged, this, [this] { Fill(); });
  connect(rowsView, &QTreeWidget::itemActivated, this, [this] {
    QString reason;
    PressCurrent(reason);
  });
  // The popup goes when the focus leaves it, for another widget or another program.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The new focus widget is null when the program itself loses the focus.
    if (isVisible() && (!now || !isAncestorOf(now))) hide();
  });
  box->installEventFilter(this);
  rowsView->installEventFilter(this);
  hide();
}

void CommandPalette::Open(const QList<Row>& given) {
  rows = given;
  {
    // Clearing fills the list once, below, rather than at every signal.
    const QSignalBlocker quiet(box);
    box->clear();
  }
  // Filling comes before placing, since Place measures the first row to set the list's height.
  Fill();
  Place();
  show();
  raise();
  // The shortcut works in every window of the program: the search's window comes
  // forward so that what is typed next goes to the box.
  if (QWidget* top = window(); top && !top->isActiveWindow()) top->activateWindow();
  box->setFocus(Qt::OtherFocusReason);
  // The focus may not have arrived yet if the window is still being activated; until it does, keys
  // are caught application-wide.
  CatchKeys(!box->hasFocus());
}

void CommandPalette::CatchKeys(bool on) {
  // Installs and removals stay paired, so repeated calls are harmless.
  if (on == catchingKeys) return;
  catchingKeys = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

void CommandPalette::hideEvent(QHideEvent* event) {
  // Done here so that any way of hiding the panel also ends the catching of keys.
  CatchKeys(false);
  QFrame::hideEvent(event);
}

void CommandPalette::Type(const QString& text) {
  box->setText(text);
}

void CommandPalette::Fill() {
  rowsView->clear();
  const QStringList words = box->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // One list of row indices per tier, which keeps the given order within a tier.
  QList<int> tiers[3];
  for (int i = 0; i < rows.size(); ++i) {
    const int tier = PaletteTier(rows.at(i), words);
    if (tier >= 0) tiers[tier] << i;
  }
  const QColor greyed(0x6a, 0x6a, 0x6a);
  const QColor quiet(0x8a, 0x8f, 0x98);
  QHash<QString, int> sameLabel;
  // Counts all rows, not just the matching ones, so a name does not change as the user types.
  for (const Row& row : rows) ++sameLabel[row.label];
  for (const QList<int>& tier : tiers) {
    for (int i : tier) {
      const Row& row = rows.at(i);
      auto* item = new QTreeWidgetItem(rowsView);
      // A greyed row shows its reason where the others show their menus: when another
      // command has the same name, its own name says which menu it is in.
      const bool told = row.canRun || sameLabel.value(row.label) < 2 || row.path.isEmpty();
      item->setText(0, told ? row.label : QStringLiteral("%1 (%2)").arg(row.label, row.path));
      item->setToolTip(0, row.path);
      item->setData(0, Qt::UserRole, i);
      if (!row.canRun) item->setForeground(0, greyed);
      const QString second = row.canRun ? row.path : row.reason;
      item->setText(1, second);
      item->setToolTip(1, second);
      item->setForeground(1, quiet);
    }
  }
  // The best match is made current, so Enter runs it without any arrow key.
  if (rowsView->topLevelItemCount() > 0) rowsView->setCurrentItem(rowsView->topLevelItem(0));
}

void CommandPalette::Place() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  const int hint = rowsView->topLevelItemCount() > 0 ? rowsView->sizeHintForRow(0) : 0;
  // A row hint of 20 gives 12 * 20 + 4 = 244. The height is set on opening and not while typing,
  // so the panel does not jump as matches come and go.
  rowsView->setFixedHeight(hint >= 1 ? kPaletteShownRows * hint + 4 : 268);
  adjustSize();
  // A parent 1000 wide gives a panel of 560 at x 220; one 500 wide gives 460 at x 20.
  resize(std::min(parent->width() - 40, kPaletteMostWidth), sizeHint().height());
  move((parent->width() - width()) / 2, kPaletteTop);
}

bool CommandPalette::PressCurrent(QString& reason) {
  const QTreeWidgetItem* item = rowsView->currentItem();
  if (!item) {
    reason = QStringLiteral("No command matches the search.");
    return false;
  }
  const Row& row = rows.at(item->data(0, Qt::UserRole).toInt());
  if (row.canRun && row.action) {
    // Takes its own copy of the pointer, because what the action sets off may open the palette
    // again and replace the rows that the reference points into. Hiding first gets the panel out
    // of the way of whatever the action shows.
    QPointer<QAction> action = row.action;
    hide();
    action->activate(QAction::Trigger);
    return true;
  }
  reason = row.reason;
  // A refusal leaves the panel open and is announced by the signal, which is how the callers here
  // that drop the reason string still get it told.
  emit Refused(row.label, reason);
  return false;
}

QStringList CommandPalette::Said() const {
  QStringList lines;
  for (int i = 0; i < rowsView->topLevelItemCount(); ++i) {
    const Row& row = rows.at(rowsView->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    lines << (row.canRun ? QStringLiteral("%1\t%2").arg(row.label, row.path)
                         : QStringLiteral("%1\t%2\tgreyed\t%3").arg(row.label, row.path, row.reason));
  }
  return lines;
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event) {
  if (catchingKeys) {
    // The focus has reached the box, so keys now arrive by themselves and catching them further
    // would serve nothing.
    if (watched == box && event->type() == QEvent::FocusIn) CatchKeys(false);
    auto* elsewhere = qobject_cast<QWidget*>(watched);
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (catchingKeys && key && elsewhere && elsewhere != this && !isAncestorOf(elsewhere)) {
      const auto* typed = static_cast<QKeyEvent*>(event);
      if (event->type() == QEvent::ShortcutOverride) {
        // A plain key is typing, not a shortcut of the widget it landed on.
        if (typed->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        // Accepting the override makes Qt deliver the key as an ordinary press, which comes back
        // through this filter and is passed on to the box below.
        event->accept();
        return true;
      }
      QKeyEvent copy(QEvent::KeyPress, typed->key(), typed->modifiers(), typed->text(), typed->isAutoRepeat(),
                     ushort(typed->count()));
      // The copy passes through this filter again with the box as its target, so Enter, Escape and
      // the arrows work for caught keys too. Returning true keeps the original from the widget it
      // landed on.
      QCoreApplication::sendEvent(box, &copy);
      return true;
    }
  }
  // Escape puts the palette away: it keeps the key from the window's own Escape.
  if (event->type() == QEvent::ShortcutOverride && (watched == box || watched == rowsView) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    hide();
    return true;
  }
  // From the list only Escape is handled here; its arrows and Enter are left to the tree view.
  if (watched != box) return QFrame::eventFilter(watched, event);
  if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
    const int count = rowsView->topLevelItemCount();
    if (count > 0) {
      const int now = rowsView->indexOfTopLevelItem(rowsView->currentItem());
      // With three rows, Down on index 2 stays at 2 and Up on 0 stays at 0. With no current row
      // the index is -1, and either key goes to 0.
      const int next = std::clamp(now + (key->key() == Qt::Key_Up ? -1 : 1), 0, count - 1);
      rowsView->setCurrentItem(rowsView->topLevelItem(next));
    }
    return true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    QString reason;
    PressCurrent(reason);
    return true;
  }
  return QFrame::eventFilter(watched, event);
}
