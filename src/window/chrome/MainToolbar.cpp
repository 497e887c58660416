#include "window/chrome/MainToolbar.h"

#include "common/Explain.h"
#include "common/HandId.h"
#include "window/chrome/ToolbarGlyphs.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kHiddenKey = QStringLiteral("mainToolbar/hiddenGroups2");
const QString kShownKey = QStringLiteral("mainToolbar/shown");

// Opened afresh for every read and write, so that another window's change is seen.
std::unique_ptr<QSettings> Store() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"),
                                     QStringLiteral("DazoVived"));
}

// Only an absent key gives the defaults: a stored empty list shows every group.
QStringList HiddenGroups() {
  const auto store = Store();
  if (!store->contains(kHiddenKey)) return {QStringLiteral("sets"), QStringLiteral("layers")};
  return store->value(kHiddenKey).toStringList();
}

}  // namespace

MainToolbar::MainToolbar(QLabel* infoLine, QWidget* parent) : QToolBar(QStringLiteral("Main Toolbar"), parent) {
  this->infoLine = infoLine;
  setObjectName(QStringLiteral("MainToolbar"));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(20, 20));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setStyleSheet(
      QStringLiteral(
          "QToolBar { background: %1; border: 0; spacing: 0; padding: 0 6px; }"
          "QToolBar::separator { background: %2; width: 1px; margin: 6px %3px; }"
          "QToolBar QWidget { background: transparent; }"
          "QToolBar .QWidget:focus { border: 1px solid %8; }"
          "QToolButton { background: transparent; color: %4; border: none; padding: 0 4px; }"
          "QToolButton:hover:enabled { color: %5; background: %6; }"
          "QToolButton:checked { color: %5; background: %7; border-bottom: 2px solid %8; }"
          "QToolButton:disabled { color: %9; }"
          "QToolButton[popupMode=\"1\"] { padding-right: 12px; }"
          "QToolButton::menu-button { background: transparent; border: none; width: 10px; }")
          .arg(QStringLiteral("#242424"), QStringLiteral("#383838"), QStringLiteral("4"), QStringLiteral("#c0c0c0"),
               QStringLiteral("#ffffff"), QStringLiteral("#575757"), QStringLiteral("#2a3a4f"),
               QStringLiteral("#0070e0"), QStringLiteral("#6a6a6a")));

  menu = new QMenu(QStringLiteral("Toolbars"), this);
  menu->setToolTipsVisible(true);
  rowToggle = menu->addAction(QStringLiteral("Main Toolbar"));
  rowToggle->setCheckable(true);
  rowToggle->setChecked(RowWanted());
  HandId(rowToggle, QStringLiteral("view.toolbars.main-toolbar"));
  connect(rowToggle, &QAction::toggled, this, [this](bool on) { SetRowWanted(on); });
  menu->addSeparator();
}

MainToolbar::~MainToolbar() {
  // Left to the bar, each group would first be taken out of the window, a walk of the
  // window's whole focus chain; deleted here, it simply goes.
  for (const Group& group : std::as_const(groups)) delete group.box;
}

void MainToolbar::BeginGroup(const QString& key, const QString& title) {
  Group group;
  group.key = key;
  group.title = title;
  if (!groups.isEmpty()) group.separator = addSeparator();

  // Made without a parent and put on the bar while still empty: the bar takes a widget
  // out of its window before it places it, which walks the window's whole focus chain.
  group.box = new QWidget;
  group.box->setObjectName(QStringLiteral("MainToolbarGroup.%1").arg(key));
  group.placed = addWidget(group.box);
  auto* column = new QVBoxLayout(group.box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* rowWidget = new QWidget(group.box);
  group.row = new QHBoxLayout(rowWidget);
  group.row->setContentsMargins(0, 0, 0, 0);
  group.row->setSpacing(0);
  column->addWidget(rowWidget, 0, Qt::AlignHCenter);

  auto* caption = new QLabel(CaptionOf(title), group.box);
  caption->setObjectName(QStringLiteral("MainToolbarCaption.%1").arg(key));
  caption->setFixedHeight(12);
  caption->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  caption->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 600;")
                             .arg(QStringLiteral("#8a8f98"), QStringLiteral("9")));
  caption->setToolTip(title);
  column->addWidget(caption, 0, Qt::AlignHCenter);

  group.toggle = menu->addAction(title);
  group.toggle->setCheckable(true);
  const bool hidden = HiddenGroups().contains(key);
  group.toggle->setChecked(!hidden);
  if (group.separator) group.separator->setVisible(!hidden);
  group.placed->setVisible(!hidden);
  HandId(group.toggle, QStringLiteral("view.toolbars.%1").arg(key));
  connect(group.toggle, &QAction::toggled, this, [this, key](bool on) { SetGroupShown(key, on); });

  groups.append(group);
  currentGroup = key;
}

QToolButton* MainToolbar::AddCommand(QAction* action, const QString& glyph, const QString& id, bool menuOnly,
                                     bool withText) {
  auto* holder = new QWidget(PlaceParent());
  // Its focus ring is the bar's style sheet's: one sheet for every holder, not one each
  // to parse and to polish with.
  holder->setFocusPolicy(Qt::TabFocus);
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* button = new QToolButton(holder);
  button->setObjectName(QStringLiteral("MainToolbar.%1").arg(id));
  button->setIconSize(QSize(20, 20));
  button->setAutoRaise(true);
  HandId(button, QStringLiteral("toolbar-button.%1").arg(id));
  button->setFixedHeight(28);
  if (withText) {
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  } else {
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setMinimumWidth(28);
  }
  layout->addWidget(button, 0);

  if (action && action->menu()) {
    button->setMenu(action->menu());
    button->setPopupMode(menuOnly ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
  }
  if (!menuOnly && action) {
    connect(button, &QToolButton::clicked, action, [guarded = QPointer<QAction>(action)] {
      if (guarded) guarded->trigger();
    });
  }

  Entry entry;
  entry.id = id;
  entry.group = currentGroup;
  entry.glyph = glyph;
  entry.action = action;
  entry.button = button;
  entry.holder = holder;
  entry.placed = Place(holder);
  entries.append(entry);
  if (action) {
    connect(action, &QAction::changed, this, [this, id] {
      if (Entry* found = Find(id)) Sync(*found);
    });
  }
  Sync(entries.last());
  entries.last().placed->setVisible(CurrentGroupShown());
  return button;
}

void MainToolbar::AddField(QWidget* field, const QString& id) {
  auto* holder = new QWidget(PlaceParent());
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(2, 0, 4, 0);
  layout->addWidget(field, 0);
  Entry entry;
  entry.id = id;
  entry.group = currentGroup;
  entry.holder = holder;
  entry.placed = Place(holder);
  entries.append(entry);
  entry.placed->setVisible(CurrentGroupShown());
}

// The group's toggle holds what the store said when the group began (and every change
// since): asking the store again for each command would lock and read the file dozens
// of times while the window is built.
bool MainToolbar::CurrentGroupShown() const {
  if (const Group* group = CurrentGroup()) return !group->toggle || group->toggle->isChecked();
  return !HiddenGroups().contains(currentGroup);
}

const MainToolbar::Group* MainToolbar::CurrentGroup() const {
  for (const Group& group : groups)
    if (group.key == currentGroup) return &group;
  return nullptr;
}

// Made in the group's row it goes to: moved there after, each holder would be taken
// out of the bar and its style sheet applied again to all it holds.
QWidget* MainToolbar::PlaceParent() {
  const Group* group = CurrentGroup();
  return group ? group->row->parentWidget() : this;
}

QAction* MainToolbar::Place(QWidget* holder) {
  const Group* group = CurrentGroup();
  if (!group) return addWidget(holder);
  group->row->addWidget(holder, 0);
  return group->placed;
}

void MainToolbar::Sync(Entry& entry) {
  if (!entry.button || !entry.action) return;
  QAction* action = entry.action;
  QToolButton* button = entry.button;
  // The picture depends on the glyph alone (its states are drawn by the icon), so it
  // is made again only when the glyph changed: a refresh greys many buttons at once.
  if (button->property("drawnGlyph").toString() != entry.glyph || button->icon().isNull()) {
    button->setIcon(ToolbarGlyphs::Icon(entry.glyph));
    button->setProperty("drawnGlyph", entry.glyph);
  }
  const QString text = action->text().remove(QStringLiteral("..."));
  button->setText(text);
  button->setEnabled(action->isEnabled());
  button->setCheckable(action->isCheckable());
  if (action->isCheckable()) button->setChecked(action->isChecked());
  const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
  const QString tip = shortcut.isEmpty() ? text : QStringLiteral("%1  %2").arg(text, shortcut);
  const QString why = action->isEnabled() ? QString() : action->statusTip();
  button->setToolTip(why.isEmpty() ? tip : QStringLiteral("%1\n%2").arg(tip, why));
  button->setProperty("handWhy", why.isEmpty() ? QVariant() : QVariant(why));
  Explain::For(entry.holder, infoLine, why.isEmpty() ? tip : why);
}

void MainToolbar::SetGlyph(const QString& id, const QString& glyph) {
  Entry* entry = Find(id);
  if (!entry || entry->glyph == glyph) return;
  entry->glyph = glyph;
  Sync(*entry);
}

void MainToolbar::SetGroupShown(const QString& key, bool shown) {
  for (Group& group : groups) {
    if (group.key != key) continue;
    if (group.toggle->isChecked() != shown) {
      // The toggle's signal comes back here with the toggle in the wanted state.
      group.toggle->setChecked(shown);
      return;
    }
  }
  ShowGroup(key, shown);
  Keep();
}

void MainToolbar::ShowGroup(const QString& key, bool shown) {
  const bool byContext = contextHidden.contains(key);
  for (Group& group : groups)
    if (group.key == key && group.separator) group.separator->setVisible(shown && !byContext);
  for (Entry& entry : entries)
    if (entry.group == key && entry.placed) entry.placed->setVisible(shown && !byContext);
}

void MainToolbar::SetContextHidden(const QStringList& keys) {
  if (keys == contextHidden) return;
  contextHidden = keys;
  // Every group is shown again by its toggle; the person's list is then stored once, not
  // once per group: each store syncs the file to disk, and the list is the same for all.
  const QList<Group> all = groups;
  for (const Group& group : all) ShowGroup(group.key, group.toggle->isChecked());
  Keep();
}

bool MainToolbar::RowWanted() const { return Store()->value(kShownKey, true).toBool(); }

void MainToolbar::SetRowWanted(bool shown) {
  Store()->setValue(kShownKey, shown);
  if (rowToggle && rowToggle->isChecked() != shown) rowToggle->setChecked(shown);
  setVisible(shown);
}

QToolButton* MainToolbar::ButtonFor(const QString& id) const {
  const Entry* entry = Find(id);
  return entry ? entry->button : nullptr;
}

QString MainToolbar::GroupTitle(const QString& key) const {
  for (const Group& group : groups)
    if (group.key == key) return group.title;
  return QString();
}

bool MainToolbar::GroupShown(const QString& key) const {
  for (const Group& group : groups)
    if (group.key == key) return group.toggle->isChecked();
  return false;
}

QStringList MainToolbar::GroupKeys() const {
  QStringList keys;
  for (const Group& group : groups) keys.append(group.key);
  return keys;
}

QStringList MainToolbar::Shown() const {
  QStringList ids;
  for (const Entry& entry : entries)
    if (entry.placed && entry.placed->isVisible()) ids.append(entry.id);
  return ids;
}

QStringList MainToolbar::Said() const {
  QStringList lines;
  for (const Entry& entry : entries) {
    if (!entry.button || !entry.action) {
      lines.append(QStringLiteral("%1\t%2\tfield").arg(entry.group, entry.id));
      continue;
    }
    const QAction* action = entry.action;
    const QString state = !action->isCheckable() ? QStringLiteral("-")
                          : action->isChecked()  ? QStringLiteral("on")
                                                 : QStringLiteral("off");
    lines.append(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7")
                     .arg(entry.group, entry.id, entry.button->text(),
                          action->shortcut().toString(QKeySequence::PortableText),
                          action->isEnabled() ? QStringLiteral("can") : QStringLiteral("greyed"), state,
                          action->isEnabled() ? QString() : action->statusTip()));
  }
  return lines;
}

QString MainToolbar::CaptionOf(const QString& title) {
  if (title == QLatin1String("Selection")) return QStringLiteral("SELECT");
  if (title == QLatin1String("Snaps")) return QStringLiteral("MOVE SNAP");
  if (title == QLatin1String("Selection Sets")) return QStringLiteral("SETS");
  return title.toUpper();
}

void MainToolbar::Keep() const {
  QStringList hidden;
  for (const Group& group : groups)
    if (!group.toggle->isChecked()) hidden.append(group.key);
  Store()->setValue(kHiddenKey, hidden);
}

MainToolbar::Entry* MainToolbar::Find(const QString& id) {
  for (Entry& entry : entries)
    if (entry.id == id) return &entry;
  return nullptr;
}

const MainToolbar::Entry* MainToolbar::Find(const QString& id) const {
  for (const Entry& entry : entries)
    if (entry.id == id) return &entry;
  return nullptr;
}

void MainToolbar::contextMenuEvent(QContextMenuEvent* event) {
  menu->popup(event->globalPos());
  event->accept();
}
