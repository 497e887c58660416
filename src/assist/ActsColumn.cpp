/*
 * Keeps the acts a bound hand reports and shows them under a heading, above a strip with the Open
 * Log button. A Came signal leads to Add, which appends to rows, trims the list and draws just the
 * new act, while construction and Bind go through Redraw, which rebuilds the column from rows.
 * Both paths draw acts with AppendRow, which relies on the heading being the first item of the
 * layout, and end in RefreshSaid, so the text in said follows the widgets. rows and rowWidgets run
 * in step, oldest first, although the screen shows the newest first.
 */
#include "assist/ActsColumn.h"

#include "assist/AssistCells.h"
#include "assist/HandOverlay.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "project/History.h"
#include "project/HistoryWindow.h"
#include "sheets/SheetRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocalServer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kActsGrey(0x8a, 0x8f, 0x98);
const QColor kActsLight(0xc0, 0xc0, 0xc0);
const QColor kActsBlue(0x00, 0x70, 0xe0);

// A refused act gives its refusal; one that went through gives holds, or line when holds is empty.
// The result can be empty, which AppendRow draws as a grey dash.
QString ActsOutcome(const HandAct& act) {
  if (!act.ok) return act.refused;
  return act.holds.isEmpty() ? act.line : act.holds;
}

QString ActsTag(bool acting) { return acting ? QStringLiteral("acting") : QStringLiteral("This session"); }

}  // namespace

ActsColumn::ActsColumn(QLabel* info, QWidget* parent) : QWidget(parent), info(info) {
  setObjectName(QStringLiteral("AssistActs"));
  HandId(this, QStringLiteral("assist.acts.rows"));
  layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Redraw();
}

ActsColumn::~ActsColumn() = default;

// Dropping the old hand's connections first keeps an act from being added twice when the same hand
// is bound again. The closing Redraw renews the no-acts reason and the state of Open Log, which
// depend on the new pair.
void ActsColumn::Bind(ModelHand* boundHand, History* boundHistory) {
  if (hand) disconnect(hand, nullptr, this, nullptr);
  hand = boundHand;
  history = boundHistory;
  if (hand) {
    connect(hand, &ModelHand::Came, this, [this](const HandAct& act) { Add(act, QDateTime::currentDateTime()); });
    connect(hand, &ModelHand::Acting, this, [this](bool busy) { Acting(busy); });
  }
  Redraw();
}

void ActsColumn::Acting(bool busy) {
  // Stored even when there is no heading to update, since Redraw reads the flag when it builds the
  // next one.
  acting = busy;
  // The report lines take the new word at the next Add or Redraw.
  if (!headingTag) return;
  headingTag->setText(ActsTag(busy));
  headingTag->setStyleSheet(Style::Ink(busy ? kActsBlue : kActsGrey, false));
}

void ActsColumn::Redraw() {
  said.clear();
  // These are raw pointers to widgets about to be wiped, so the list is emptied here and refilled
  // by AppendRow.
  rowWidgets.clear();
  for (int i = 0; i < layout->count(); ++i)
    if (QWidget* widget = layout->itemAt(i)->widget()) DropHandIds(widget);
  AssistCells::Wipe(layout);
  headingTag = AssistCells::Heading(this, layout, said, QStringLiteral("Activity"), ActsTag(acting),
                                    acting ? kActsBlue : kActsGrey);
  if (rows.isEmpty()) {
    QLabel* none =
        AssistCells::Pairs(this, layout, said, QStringLiteral("acts"), QString(), {QStringLiteral("No actions")},
                           {kActsGrey}, false);
    noneRow = none->parentWidget();
    QString reason = QStringLiteral("No model can act in this window: it is not set up to take one.");
    if (hand)
      reason = hand->socketPath.isEmpty()
                   ? QStringLiteral("No model has acted in this window yet, and none can reach it now.")
                   : QStringLiteral("No model has acted in this window yet; a model reaches it through %1.")
                         .arg(hand->socketPath);
    SheetRows::MarkReasoned(none, info, QStringLiteral("AssistActsNone"), reason);
  } else {
    // Oldest first, because each call inserts at the top: for three rows the calls 0, 1, 2 leave
    // row 2 right under the heading.
    for (int i = 0; i < rows.size(); ++i) AppendRow(i);
  }

  QHBoxLayout* doorLayout = nullptr;
  QWidget* doors = AssistCells::Row(this, doorLayout);
  doors->setObjectName(QStringLiteral("AssistActsDoors"));
  doors->setFocusPolicy(Qt::TabFocus);
  doors->setAttribute(Qt::WA_StyledBackground, true);
  // The leading dot limits the rule to plain QWidget objects, so the focus border is not drawn on
  // the button inside.
  doors->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(kActsBlue.name()));
  auto* openLog = new QPushButton(QStringLiteral("Open Log"), doors);
  HandId(openLog, QStringLiteral("assist.acts.open-log"));
  const bool bound = history != nullptr;
  openLog->setEnabled(bound);
  openLog->setToolTip(bound ? QStringLiteral("Show everything the model did.") : QStringLiteral("Nothing has run yet."));
  openLog->setProperty("handWhy", bound ? QVariant() : QVariant(openLog->toolTip()));
  connect(openLog, &QPushButton::clicked, this, [this] {
    // history is a QPointer and may have become null since the button was drawn enabled, so the
    // click checks it again.
    if (history) ShowHistoryWindow(window(), history, QStringLiteral("model"));
  });
  doorLayout->addWidget(openLog);
  doorLayout->addStretch(1);
  layout->addSpacing(4);
  layout->addWidget(doors);
  layout->addStretch(1);
  RefreshSaid();
}

void ActsColumn::AppendRow(int index) {
  const Row& kept = rows.at(index);
  const HandAct& act = kept.act;
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("AssistAct_%1").arg(index + 1));
  auto* rowLayout = new QVBoxLayout(row);
  rowLayout->setContentsMargins(0, 2, 0, 2);
  rowLayout->setSpacing(0);

  QHBoxLayout* firstLayout = nullptr;
  QWidget* first = AssistCells::Row(row, firstLayout);
  // With its width hint ignored, a long act can be squeezed into the column instead of widening
  // it.
  first->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  firstLayout->addWidget(SheetRows::TextCell(first, kept.came.toString(QStringLiteral("HH:mm:ss")), kActsGrey, 52));
  firstLayout->addWidget(SheetRows::TextCell(first, HandOverlay::WhoOf(act), kActsGrey, 38));
  firstLayout->addWidget(SheetRows::TextCell(first, HandOverlay::VerbOf(act), act.ok ? kActsLight : kActsGrey, 62));
  QLabel* what = SheetRows::ValueCell(first, HandOverlay::WhatOf(act), kActsLight);
  what->setToolTip(PlainTip(act.id));
  firstLayout->addWidget(what, 1);
  rowLayout->addWidget(first);

  const QString outcome = ActsOutcome(act);
  auto* came = new QLabel(outcome.isEmpty() ? QStringLiteral("-") : outcome, row);
  came->setObjectName(QStringLiteral("AssistActCame_%1").arg(index + 1));
  came->setTextFormat(Qt::PlainText);
  came->setWordWrap(true);
  came->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The left indent of 90 is the sum of the 52 and 38 given to the time and who cells above.
  came->setContentsMargins(90, 0, 0, 2);
  came->setStyleSheet(Style::Ink(outcome.isEmpty() ? kActsGrey : kActsLight, false) + QStringLiteral(" font-size: 11px;"));
  came->setToolTip(PlainTip(act.whole.isEmpty() ? outcome : act.whole));
  rowLayout->addWidget(came);

  layout->insertWidget(1, row);
  rowWidgets << row;
}

void ActsColumn::Add(const HandAct& act, const QDateTime& came) {
  rows << Row{act, came};
  // Deleting the placeholder also nulls the QPointer, so later calls pass over it.
  if (noneRow) delete noneRow.data();
  // Trimming comes before drawing, since the index is taken from the final size: the 51st act
  // makes 51 rows, the oldest leaves both lists, and the new one is drawn from index 49.
  if (rows.size() > kRowsKept) {
    rows.removeFirst();
    if (!rowWidgets.isEmpty()) {
      QWidget* oldest = rowWidgets.takeFirst();
      DropHandIds(oldest);
      delete oldest;
    }
  }
  AppendRow(int(rows.size()) - 1);
  RefreshSaid();
}

void ActsColumn::RefreshSaid() {
  said.clear();
  said << QStringLiteral("heading\tActivity\t%1").arg(ActsTag(acting));
  if (rows.isEmpty()) said << QStringLiteral("acts\t\tnothing done");
  // Counts down so that the lines come in the order of the screen, newest first.
  for (qsizetype i = rows.size() - 1; i >= 0; --i) {
    const Row& kept = rows.at(i);
    said << QStringLiteral("act\t%1\t%2\t%3\t%4\t%5")
                .arg(kept.came.toString(QStringLiteral("HH:mm:ss")), HandOverlay::WhoOf(kept.act),
                     HandOverlay::VerbOf(kept.act), HandOverlay::WhatOf(kept.act), ActsOutcome(kept.act));
  }
  said << QStringLiteral("door\tOpen Log\t%1").arg(history ? QStringLiteral("able") : QStringLiteral("greyed"));
}
