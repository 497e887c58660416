// The "»" button at the row's end: when the row has no room for every drawn panel, the
// tool bar hides the panels that do not fit and shows this button. Its own list would
// name only the dividers between them, a menu with no entry in it, so the row gives it
// one that lists each hidden panel's tools under the panel's title, as the panel's own
// list does: each live or greyed with its reason, and pressing one presses its face.

#include "commands/ToolRow.h"

#include "common/ModelHand.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

QToolButton* ToolRow::MoreButton() const {
  return findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
}

void ToolRow::KeepMoreList() {
  QToolButton* more = MoreButton();
  if (!more) return;
  if (!moreList) {
    moreList = new QMenu(this);
    moreList->setObjectName(QStringLiteral("ToolRowMore"));
    moreList->setToolTipsVisible(true);
    connect(moreList, &QMenu::aboutToShow, this, &ToolRow::FillMoreList);
  }
  more->setMenu(moreList);
  more->setPopupMode(QToolButton::InstantPopup);
}

void ToolRow::FillMoreList() {
  if (!moreList) return;
  ClearList(moreList);
  for (QAction* action : actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    QWidget* shown = widgetForAction(action);
    if (!shown || !shown->isHidden()) continue;
    for (int i = 0; i < panels.size(); ++i) {
      if (panels[i].action != action) continue;
      // The panel's title heads its tools, as under them on the row; a section's own
      // text is not drawn under the row's look.
      auto* title = new QLabel(panels[i].name);
      title->setObjectName(QStringLiteral("ToolRowMore.%1").arg(panels[i].name));
      title->setStyleSheet(
          QStringLiteral("color: #8a8f98; font-size: 9px; font-weight: 600; padding: 6px 8px 2px 8px;"));
      auto* heading = new QWidgetAction(moreList);
      heading->setText(panels[i].name);
      heading->setDefaultWidget(title);
      moreList->addAction(heading);
      ListPanel(moreList, i, QStringLiteral("tool-row.more.%1").arg(ModelHand::Slug(panels[i].name)));
    }
    // A face set straight on the row, in no panel, stands in the list by itself.
    for (const ToolRowButton& entry : std::as_const(buttons))
      if (entry.action == action && entry.button) ListEntry(moreList, entry, QStringLiteral("tool-row.more"));
  }
}

void ToolRow::changeEvent(QEvent* event) {
  QToolBar::changeEvent(event);
  // Moved under another parent, the tool bar hands the button its own list again.
  if (event->type() == QEvent::ParentChange) KeepMoreList();
}
