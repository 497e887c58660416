/*
 * Draws the column of sources from the rows held in items: a heading, a row per source with a
 * check box, a detail and a menu, and an Attach button at the foot. Redraw wipes the layout and
 * builds it afresh, while DrawRow makes a single row and wires its controls to SetOn, Drop,
 * ReadStored and OnlyThis. Next to the widgets the drawing fills lines, a text copy of what the
 * column shows. The choices live in the map on, keyed by slug, and not in the check boxes, so they
 * outlast a redraw.
 */
#include "assist/GroundColumn.h"

#include "assist/AssistCells.h"
#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/HandId.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The default covers Pending rows: attached to the next question but not yet sent with one.
QString GroundKindWord(int kind) {
  switch (kind) {
    case GroundColumn::Item::Review:
      return QStringLiteral("record");
    case GroundColumn::Item::Kept:
      return QStringLiteral("kept");
    case GroundColumn::Item::Region:
      return QStringLiteral("region");
    default:
      return QStringLiteral("not sent");
  }
}

// A greyed control carries its reason for the model's hand; one that can act carries none.
void GroundWhy(QObject* control, bool enabled, const QString& why) {
  // Setting an invalid QVariant removes a dynamic property, so an enabled control ends up with no
  // handWhy at all instead of an empty one.
  control->setProperty("handWhy", enabled || why.isEmpty() ? QVariant() : QVariant(why));
}

}  // namespace

void GroundColumn::Redraw() {
  using SheetRows::ReadState;
  // WindowWords must run once per set of rows. DropKept redraws without a Rebuild, and without
  // this flag the reasons already worded would be put through it a second time. Rebuild clears the
  // flag when it makes new items.
  if (!reasonsWorded) {
    for (Item& item : items) item.reason = WindowWords(item.reason);
    reasonsWorded = true;
  }
  // The text copy is started again with the widgets; otherwise each redraw would add its rows
  // below the old ones.
  lines.clear();
  // The old controls leave the hand's reach now, though they are deleted only later (a
  // check box redraws the column from inside its own toggle).
  for (int i = 0; i < layout->count(); ++i)
    if (QWidget* widget = layout->itemAt(i)->widget()) DropHandIds(widget);
  // The loop above has to come first, because it finds the old widgets through the layout that
  // this call empties.
  AssistCells::Wipe(layout);

  AssistCells::Heading(this, layout, lines, QStringLiteral("Sources"),
                       QStringLiteral("%1 on").arg(QString::number(OnCount())), AssistCells::kGrey);

  // With no rows the column still says why: no project, a list still out, a failed list, or a
  // project with nothing saved. The texts set first are those for an empty dir.
  if (items.isEmpty()) {
    QString value = QStringLiteral("No project open");
    QColor colour = AssistCells::kGrey;
    QString reason = QStringLiteral("Project -");
    if (!dir.isEmpty()) {
      const bool failed = keptState == ReadState::Refused || keptState == ReadState::Unreadable;
      const SheetRows::NothingRow nothing = SheetRows::SayNothing(keptState, keptReason);
      if (keptState == ReadState::Asking || reviewState == ReadState::Asking)
        value = QStringLiteral("asking");
      else if (failed)
        value = nothing.name;
      else
        value = QStringLiteral("Nothing saved");
      if (failed) colour = nothing.colour;
      // A failed list gives the engine's reason. Otherwise the counts are shown, so a project with
      // nothing in it reads "Saved 0  results 0".
      reason = failed ? keptReason
                      : QStringLiteral("Saved %1  results %2")
                            .arg(QString::number(kept.kept.size()), QString::number(review.read.size()));
    }
    QLabel* cell = AssistCells::Pairs(this, layout, lines, QStringLiteral("ground"), QString(), {value}, {colour},
                                      false);
    SheetRows::MarkReasoned(cell, infoLine, QStringLiteral("AssistGroundNone"), reason);
  }

  for (const Item& item : items) DrawRow(item);

  // Source details that could not be drawn are named in a row of their own, so that they do not
  // vanish silently.
  if (!kept.notDrawn.isEmpty()) {
    QLabel* cell = AssistCells::Pairs(this, layout, lines, QStringLiteral("ground"), QStringLiteral("Not Shown"),
                                      {kept.notDrawn.join(QStringLiteral(", "))}, {AssistCells::kLight}, false);
    SheetRows::MarkReasoned(cell, infoLine, QStringLiteral("AssistGroundUnshown"),
                            QStringLiteral("The engine returned additional source details that this window cannot "
                                           "display."));
  }

  QHBoxLayout* attachLayout = nullptr;
  QWidget* attachRow = AssistCells::Row(this, attachLayout);
  auto* attach = new QPushButton(QStringLiteral("Attach..."), attachRow);
  HandId(attach, QStringLiteral("assist.ground.attach"));
  const bool open = !dir.isEmpty();
  attach->setEnabled(open);
  attach->setToolTip(open ? QStringLiteral("Attach a file or a link to the next question.")
                          : QStringLiteral("Open a project first."));
  // Reads the tool tip back, so it has to follow setToolTip. The same sentence then serves the
  // person and the model's hand.
  GroundWhy(attach, open, attach->toolTip());
  connect(attach, &QPushButton::clicked, this, [this] { emit AttachWanted(); });
  attachLayout->addWidget(attach);
  attachLayout->addStretch(1);
  layout->addSpacing(4);
  layout->addWidget(attachRow);
  layout->addStretch(1);
}

// Builds one row and appends its text line. The item is a reference into items, which Rebuild
// clears, so the handlers below capture copies of the slug, the path or the whole item and never
// the reference.
void GroundColumn::DrawRow(const Item& item) {
  const QString slug = item.slug;
  // A stored attachment nobody read goes out with nothing; its choice waits for the read.
  const bool chosen = on.value(slug, true) && !item.unread;
  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = AssistCells::Row(this, rowLayout);
  row->setObjectName(QStringLiteral("AssistGround_%1").arg(slug));

  auto* box = new QCheckBox(item.name, row);
  HandId(box, QStringLiteral("assist.ground.%1").arg(slug));
  box->setChecked(chosen);
  // Says whether the source itself can be chosen. A running question also greys the box, but is
  // kept apart so that the tool tip can tell the two causes from each other.
  const bool choosable = !item.refused && !item.busy && !item.unread;
  box->setEnabled(choosable && !askRunning);
  box->setToolTip(PlainTip(askRunning && choosable ? QStringLiteral("This question is using these sources.")
                                                   : item.reason));
  // Comes after setEnabled and setToolTip because it reads both back from the box.
  GroundWhy(box, box->isEnabled(), box->toolTip());
  // Ignored drops the text's own width from the layout, so a long name cannot push the column
  // wider; the minimum of 80 keeps the box usable. Width is then shared 3 to 2 with the detail.
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  box->setMinimumWidth(80);
  // Connected after setChecked, so that drawing the stored choice does not come back as a toggle
  // and call SetOn.
  connect(box, &QCheckBox::toggled, this, [this, slug](bool now) { SetOn(slug, now); });
  rowLayout->addWidget(box, 3);

  QLabel* detail = SheetRows::TextCell(row, item.detail, item.colour, 0);
  detail->setToolTip(PlainTip(item.reason));
  detail->setMinimumWidth(0);
  detail->setWordWrap(true);
  // Keeps the height-for-width that word wrap asks for, so that a long detail grows its
  // row instead of being cut at one line.
  QSizePolicy detailPolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  detailPolicy.setHeightForWidth(true);
  detail->setSizePolicy(detailPolicy);
  rowLayout->addWidget(detail, 2);

  auto* menuButton = new QToolButton(row);
  HandId(menuButton, QStringLiteral("assist.ground.%1.menu").arg(slug));
  menuButton->setText(QStringLiteral("..."));
  menuButton->setAutoRaise(true);
  menuButton->setPopupMode(QToolButton::InstantPopup);
  menuButton->setProperty("groundMenu", true);
  menuButton->setFixedHeight(20);
  auto* menu = new QMenu(menuButton);
  menu->setToolTipsVisible(true);
  menuButton->setMenu(menu);
  rowLayout->addWidget(menuButton, 0);

  const bool isLink = item.open.startsWith(QLatin1String("http://")) || item.open.startsWith(QLatin1String("https://"));
  QAction* openAction = menu->addAction(QStringLiteral("Open"));
  HandId(openAction, QStringLiteral("assist.ground.%1.open").arg(slug));
  // A link cannot be looked up on the disk, so it counts as openable by its prefix alone. A local
  // path must exist at the time of drawing.
  openAction->setEnabled(!item.open.isEmpty() && (isLink || QFileInfo::exists(item.open)));
  const QString target = item.open;
  connect(openAction, &QAction::triggered, this, [this, target] { AssistCells::OpenSource(this, target, dir); });

  if (item.unread) {
    QAction* readAction = menu->addAction(QStringLiteral("Read"));
    HandId(readAction, QStringLiteral("assist.ground.%1.read").arg(slug));
    // Marks the action with the sentence that keeps this read for the person; the other actions in
    // the menu carry no such property.
    readAction->setProperty("handRefuse", ReadStoredIsThePersons());
    const QString stored = item.attach;
    connect(readAction, &QAction::triggered, this, [this, stored] { ReadStored(stored); });
  }

  QAction* dropAction = menu->addAction(QStringLiteral("Drop"));
  HandId(dropAction, QStringLiteral("assist.ground.%1.remove").arg(slug));
  // Review rows belong to the project's record and cannot be dropped here. While one drop is
  // running the action is greyed on all rows, as DropKept sets dropping and redraws.
  dropAction->setEnabled(item.kind != Item::Review && !dropping);
  // For a kept source the tip shows the first 12 characters of its digest, the same 12 that
  // DropKept sends to the engine.
  const QString dropTip = item.kind == Item::Kept
                              ? QStringLiteral("Remove the kept attachment %1.").arg(item.id.left(12))
                          : item.kind == Item::Review ? QStringLiteral("This source belongs to the project review.")
                                                      : item.open;
  dropAction->setToolTip(PlainTip(dropTip));
  if (item.kind == Item::Review) GroundWhy(dropAction, false, dropTip);
  // Captures the item by value: Drop ends in a Rebuild that clears items, and a reference into
  // that list would dangle.
  connect(dropAction, &QAction::triggered, this, [this, item] { Drop(item); });

  QAction* askAction = menu->addAction(QStringLiteral("Ask About This"));
  HandId(askAction, QStringLiteral("assist.ground.%1.ask").arg(slug));
  askAction->setEnabled(choosable);
  connect(askAction, &QAction::triggered, this, [this, slug] { OnlyThis(slug); });

  row->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is a child of the button, not of the handler below, so the guarded pointer lets the
  // handler see when it has gone.
  const QPointer<QMenu> rowMenu(menu);
  // A right click anywhere on the row opens the same menu as its button, so there is only one set
  // of actions to keep up to date.
  connect(row, &QWidget::customContextMenuRequested, row, [row, rowMenu](const QPoint& at) {
    if (rowMenu) rowMenu->popup(row->mapToGlobal(at));
  });
  row->setFocusPolicy(Qt::TabFocus);
  row->setAttribute(Qt::WA_StyledBackground, true);
  row->setProperty("groundRow", true);
  Explain::For(row, infoLine, item.reason);

  layout->addWidget(row);
  // The four values go in through a single arg call, so a "%1" inside a file name is left as it is
  // and not filled in by a later value. A chosen three-page PDF gives the tab-separated fields
  // ground, on, not sent, its name, and "PDF 3 pages  not sent".
  lines << QStringLiteral("ground\t%1\t%2\t%3\t%4")
               .arg(chosen ? QStringLiteral("on") : QStringLiteral("off"), GroundKindWord(item.kind),
                    item.name, item.detail);
}
