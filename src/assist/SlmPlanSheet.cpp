/*
 * Builds the panel's widgets once and then refills them from the assistant state each time that
 * state signals a change. Redraw counts refusals and sums the spending, then hands over to
 * RedrawEstimate, which also runs alone when only the estimate has moved. The estimate has two
 * faces that exclude each other: one register line while there is no priced answer, or two rows of
 * figures under a title. Figures, register line and table rows send their reasons to one shared
 * label, so that label has to exist before they are wired to it. Nothing here writes back to the
 * state.
 */
#include "assist/SlmPlanSheet.h"

#include "assist/SlmState.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "common/Sentences.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kPlanWhite(0xff, 0xff, 0xff);
const QColor kPlanTitle(0xc8, 0xc8, 0xc8);
const QColor kPlanPlain(0xc0, 0xc0, 0xc0);
const QColor kPlanQuiet(0x8a, 0x8f, 0x98);

// Used both by PlanIdle and as the info line's "idle" property, so the line reads the same
// whichever of the two puts it at rest.
const char kPlanIdle[] = "Hover a row for its reason";

QString PlanStyle(const QColor& colour, int px) {
  return QStringLiteral("color: %1; font-size: %2px;").arg(colour.name(), QString::number(px));
}

// Puts the info line at rest.
void PlanIdle(QLabel* label) {
  label->setText(QString::fromLatin1(kPlanIdle));
  label->setStyleSheet(QStringLiteral("color: %1;").arg(kPlanQuiet.name()));
}

// Gives a table row a reason: the column's tool tip, and the row's own reason when it
// has none yet.
void PlanSays(QTreeWidgetItem* item, int column, const QString& text) {
  // An empty reason leaves the row untouched, and ShowRowReason then finds nothing stored and puts
  // the info line at rest.
  if (text.isEmpty()) return;
  item->setToolTip(column, PlainTip(text));
  // The reason is stored on column 0 whichever column was given, because ShowRowReason looks only
  // there. The first text that is not empty wins: later calls for other columns add their tool
  // tips but leave the row's reason alone.
  if (item->data(0, SlmPlanSheet::kReasonRole).toString().isEmpty()) item->setData(0, SlmPlanSheet::kReasonRole, text);
}

// Sizes the table to hold at least one row and at most `rows` before it scrolls.
void PlanFitRows(QTreeWidget* tree, int rows) {
  // Qt gives -1 here for a table without rows, so a fixed height stands in and the sums below stay
  // positive.
  int row = tree->sizeHintForRow(0);
  if (row < 1) row = 21;
  // Before the sheet is first laid out the header has no height yet; its size hint
  // is what it will take, so the one row is not cut off.
  const int header = tree->header()->height() > 0 ? tree->header()->height() : tree->header()->sizeHint().height();
  // An empty table still counts as one row. `rows` must be at least 1, since clamp needs its lower
  // bound not to exceed the upper. With a header of 20, rows of 21, two items and a limit of 3,
  // the minimum is 20 + 21 + 6 = 47 and the maximum 20 + 6 + 42 = 68. With five items the maximum
  // stops at 20 + 6 + 63 = 89 and the rest scrolls.
  const int held = std::clamp(tree->topLevelItemCount(), 1, rows);
  tree->setMinimumHeight(header + row + 6);
  tree->setMaximumHeight(header + 6 + row * held);
}

// A figure's value, or "-" when the engine gave none.
QString PlanValue(const QString& text) { return text.isEmpty() ? RecordFields::kNone : text; }

}  // namespace

// Makes the box and its labels but puts the box in no layout: the caller adds `figure.box` to its
// own row. The returned struct holds plain pointers, while Qt's parent chain owns the widgets, so
// copies of the struct are cheap and must not outlive `parent`. Value and unit stay empty until
// SetFigure fills them.
SlmFigure MakeFigure(QWidget* parent, const QString& objectName, const QString& caption) {
  SlmFigure figure;
  figure.box = new QWidget(parent);
  figure.box->setObjectName(objectName);
  figure.box->setFocusPolicy(Qt::TabFocus);
  auto* column = new QVBoxLayout(figure.box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* line = new QWidget(figure.box);
  auto* lineLayout = new QHBoxLayout(line);
  lineLayout->setContentsMargins(0, 0, 0, 0);
  lineLayout->setSpacing(4);
  figure.value = new QLabel(line);
  figure.value->setTextFormat(Qt::PlainText);
  figure.value->setStyleSheet(PlanStyle(kPlanWhite, 16));
  figure.unit = new QLabel(line);
  figure.unit->setTextFormat(Qt::PlainText);
  figure.unit->setStyleSheet(PlanStyle(kPlanQuiet, 11));
  figure.unit->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  lineLayout->addWidget(figure.value);
  lineLayout->addWidget(figure.unit);
  lineLayout->addStretch(1);
  column->addWidget(line);
  figure.caption = new QLabel(caption, figure.box);
  figure.caption->setTextFormat(Qt::PlainText);
  figure.caption->setStyleSheet(QStringLiteral("color: %1;").arg(kPlanQuiet.name()));
  column->addWidget(figure.caption);
  return figure;
}

// Replaces the value, unit and caption together, so a box can change its meaning between redraws
// without keeping a stale caption. Only the value takes the colour; unit and caption keep the
// quiet one given by MakeFigure.
void SetFigure(const SlmFigure& figure, const QString& value, const QString& unit, const QString& caption,
               const QString& colour) {
  figure.value->setText(value);
  figure.value->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(colour, QString::number(16)));
  figure.unit->setText(unit);
  figure.caption->setText(caption);
  // Undoes an earlier hide, which is how the ceiling and slope boxes return after an estimate
  // without money. It does not show the row around the box, so RedrawEstimate does that
  // separately.
  figure.box->show();
}

// The state must not be null: the constructor connects to it and ends with a Redraw that reads it.
SlmPlanSheet::SlmPlanSheet(SlmState* shown, QWidget* parent) : QWidget(parent), state(shown) {
  setMinimumHeight(160);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  // The content follows the width of the scroll area. With the horizontal bar off, whatever does
  // not fit sideways could not be reached, which is why a least width is worked out further down.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(4);
  scroll->setWidget(content);

  // Created first because the Explain calls below need it, but added to the layout last, so it
  // sits at the foot of the panel. The minimum height and top alignment keep short reasons from
  // moving the rows above.
  infoLine = new QLabel(content);
  infoLine->setObjectName(QStringLiteral("SlmInfoLine"));
  infoLine->setTextFormat(Qt::PlainText);
  infoLine->setWordWrap(true);
  infoLine->setMinimumHeight(30);
  infoLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Leaving a figure puts the line at rest again rather than blank.
  infoLine->setProperty("idle", QString::fromLatin1(kPlanIdle));

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(6);
  buttons->addStretch(1);
  auto* unpin = new QPushButton(QStringLiteral("Unpin"), content);
  HandId(unpin, QStringLiteral("slm.pin-out"));
  Explain::For(unpin, infoLine, QStringLiteral("puts this panel in a window of its own, for a second monitor"));
  connect(unpin, &QPushButton::clicked, this, &SlmPlanSheet::PinOutAsked);
  buttons->addWidget(unpin);
  column->addLayout(buttons);

  title = new QLabel(content);
  title->setTextFormat(Qt::PlainText);
  title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kPlanTitle.name()));
  title->hide();
  column->addWidget(title);

  // The whole job comes from the estimate, while spent and refused come from the acts. All three
  // share this row, so hiding it hides the spending figures too.
  jobRow = new QWidget(content);
  auto* jobLayout = new QHBoxLayout(jobRow);
  jobLayout->setContentsMargins(0, 4, 0, 0);
  jobLayout->setSpacing(16);
  whole = MakeFigure(jobRow, QStringLiteral("SlmFigureWhole"), QStringLiteral("whole job"));
  spent = MakeFigure(jobRow, QStringLiteral("SlmFigureSpent"), QStringLiteral("spent"));
  refused = MakeFigure(jobRow, QStringLiteral("SlmFigureRefused"), QStringLiteral("refused"));
  for (const SlmFigure* figure : {&whole, &spent, &refused}) jobLayout->addWidget(figure->box);
  jobLayout->addStretch(1);
  Explain::For(refused.box, infoLine, QStringLiteral("How many of the things this window ran the engine refused."));
  column->addWidget(jobRow);

  cycleRow = new QWidget(content);
  auto* cycleLayout = new QHBoxLayout(cycleRow);
  cycleLayout->setContentsMargins(0, 2, 0, 4);
  cycleLayout->setSpacing(16);
  cycle = MakeFigure(cycleRow, QStringLiteral("SlmFigureCycle"), QStringLiteral("a cycle"));
  ceiling = MakeFigure(cycleRow, QStringLiteral("SlmFigureCeiling"), QStringLiteral("ceiling"));
  slope = MakeFigure(cycleRow, QStringLiteral("SlmFigureSlope"), QStringLiteral("per 1k written"));
  measured = MakeFigure(cycleRow, QStringLiteral("SlmFigureMeasured"), QStringLiteral("measured here"));
  for (const SlmFigure* figure : {&cycle, &ceiling, &slope, &measured}) cycleLayout->addWidget(figure->box);
  cycleLayout->addStretch(1);
  column->addWidget(cycleRow);

  registerRow = new QWidget(content);
  registerRow->setObjectName(QStringLiteral("SlmRegisterRow"));
  registerRow->setFocusPolicy(Qt::TabFocus);
  auto* registerLayout = new QHBoxLayout(registerRow);
  registerLayout->setContentsMargins(0, 4, 0, 4);
  registerLayout->setSpacing(8);
  registerName = new QLabel(registerRow);
  registerName->setObjectName(QStringLiteral("SlmRegisterName"));
  registerName->setStyleSheet(PlanStyle(kPlanQuiet, 11));
  registerValue = new QLabel(registerRow);
  registerValue->setObjectName(QStringLiteral("SlmRegisterValue"));
  registerValue->setStyleSheet(PlanStyle(kPlanPlain, 11));
  registerLayout->addWidget(registerName);
  registerLayout->addWidget(registerValue);
  registerLayout->addStretch(1);
  registerRow->hide();
  column->addWidget(registerRow);

  cheaperTable = new QTreeWidget(content);
  cheaperTable->setObjectName(QStringLiteral("SlmCheaperTable"));
  HandId(cheaperTable, QStringLiteral("slm.cheaper-route"));
  cheaperTable->setHeaderLabels({QStringLiteral("Cheaper route"), QStringLiteral("Saves a cycle, USD"),
                                 QStringLiteral("Quality")});
  cheaperTable->setRootIsDecorated(false);
  cheaperTable->setAlternatingRowColors(true);
  // Without mouse tracking Qt sends itemEntered only while a button is held down, and hovering
  // would not show a row's reason.
  cheaperTable->setMouseTracking(true);
  // The panel is narrow; a scroll bar under the rows would hide the one row it holds.
  cheaperTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cheaperTable->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  cheaperTable->header()->setMinimumSectionSize(84);
  cheaperTable->header()->setStretchLastSection(false);
  cheaperTable->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  cheaperTable->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  cheaperTable->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  column->addWidget(cheaperTable);
  // The panel is never narrower than the table's three heads at their least widths,
  // and the first column holds the sheet's own words for a table without a route, so
  // that neither is cut down to a few letters in a narrow dock.
  const QFontMetrics heads(cheaperTable->header()->font());
  const int ownWords = cheaperTable->fontMetrics().horizontalAdvance(QStringLiteral("No cheaper option"));
  int least = 0;
  // Each head needs its text plus 16 pixels, but never less than the 84 set as the minimum section
  // size. A text of 50 gives 66 and so counts as 84; a text of 110 counts as 126. The first column
  // also measures the longer of its heading and the sheet's own words.
  for (int head = 0; head < 3; ++head) {
    const int text = heads.horizontalAdvance(cheaperTable->headerItem()->text(head));
    least += std::max(84, (head == 0 ? std::max(text, ownWords) : text) + 16);
  }
  // Adds what surrounds the columns: the table frame on both sides, the content's left and right
  // margins of 8 each, and the vertical scroll bar, which takes its width from the content when it
  // appears.
  setMinimumWidth(least + 2 * cheaperTable->frameWidth() + 16 + scroll->verticalScrollBar()->sizeHint().width());
  column->addStretch(1);
  column->addWidget(infoLine);
  PlanIdle(infoLine);

  // Hovering and moving the current row by keyboard lead to the same handler. Clearing the table
  // can report a null current item, which the handler ignores.
  connect(cheaperTable, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) { ShowRowReason(item); });
  connect(cheaperTable, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { ShowRowReason(item); });

  // These three can alter the spending or the words about power and providers, so they refill
  // everything. A new estimate leaves the acts as they were and needs only the second half. The
  // call at the end fills the panel before any signal has come.
  connect(state, &SlmState::Changed, this, &SlmPlanSheet::Redraw);
  connect(state, &SlmState::PowerChanged, this, &SlmPlanSheet::Redraw);
  connect(state, &SlmState::ProvidersRead, this, &SlmPlanSheet::Redraw);
  connect(state, &SlmState::EstimateChanged, this, &SlmPlanSheet::RedrawEstimate);
  Redraw();
}

SlmPlanSheet::~SlmPlanSheet() = default;

void SlmPlanSheet::ShowRowReason(QTreeWidgetItem* item) {
  if (!item) return;
  const QString reason = item->data(0, kReasonRole).toString();
  if (reason.isEmpty()) {
    PlanIdle(infoLine);
    return;
  }
  infoLine->setText(Sentences::StandingAlone(reason));
  infoLine->setStyleSheet(QStringLiteral("color: %1;").arg(kPlanTitle.name()));
}

void SlmPlanSheet::Redraw() {
  // An act still running has `ok` unset without having been refused, so only ended acts count.
  int refusals = 0;
  for (const SlmAct& act : state->Acts())
    if (act.ended && !act.ok) ++refusals;
  SetFigure(refused, QString::number(refusals), QString(), QStringLiteral("refused"),
            (refusals == 0 ? kPlanWhite : kPlanQuiet).name());

  bool costKnown = false;
  bool spends = false;
  bool floor = false;
  int asksWithoutCost = 0;
  const double sum = state->Spent(costKnown, spends, floor, asksWithoutCost);
  QString reason;
  // The order of the cases matters. One known cost is enough for the first two, even when other
  // asks reported none; asks without a cost are mentioned only when no act has a known one. Two
  // acts with costs of 0.02 and 0.01, the second a floor, show 0.03 as "spent, at least", since
  // one floor makes the whole sum a floor.
  if (costKnown && spends) {
    SetFigure(spent, Figures::Places(sum, 6, Figures::Zeros::Keep), QStringLiteral("USD"),
              floor ? QStringLiteral("spent, at least") : QStringLiteral("spent, measured"), kPlanPlain.name());
    reason = floor ? QStringLiteral("the engine's figure, and a floor: something on the route could not be priced")
                   : QStringLiteral("the engine's own ledger figure, measured and not estimated");
  } else if (costKnown) {
    // A known cost that spends nothing is put in words, because a printed zero would read as a
    // price.
    SetFigure(spent, QStringLiteral("no money"), QString(), QStringLiteral("spent"), kPlanPlain.name());
    reason = QStringLiteral("the engine reported every model on every route runs on this machine; no price, not a zero");
  } else if (asksWithoutCost > 0) {
    SetFigure(spent, QStringLiteral("Unknown"), QString(), QStringLiteral("spent"), kPlanQuiet.name());
    reason = QStringLiteral(
                 "%1 reported no cost: refused before a call, or cut off mid-flight and billed for it; neither "
                 "is zero")
                 .arg(asksWithoutCost == 1 ? QStringLiteral("1 ask") : QStringLiteral("%1 asks").arg(asksWithoutCost));
  } else {
    SetFigure(spent, QStringLiteral("no money"), QString(), QStringLiteral("spent"), kPlanPlain.name());
    reason = QStringLiteral("No operation has reported a cost yet.");
  }
  Explain::For(spent.box, infoLine, reason);
  RedrawEstimate();
}

void SlmPlanSheet::RedrawEstimate() {
  const QString reason = state->EstimateWhy();
  const SlmEstimate& e = state->Estimate();
  // Both faces fill the table afresh, so the old rows go before the choice is made.
  cheaperTable->clear();

  // Both flags are needed: an answer without prices has no figures to show. The tests run from the
  // broadest cause to the narrowest. An estimate that was asked for, is not answered and has no
  // engine words ends as "asking"; with engine words it is "engine refused".
  if (!(e.answered && e.priced)) {
    QString value;
    if (!state->Power())
      value = QStringLiteral("off");
    else if (!e.asked)
      value = QStringLiteral("not asked");
    else if (e.answered)
      value = QStringLiteral("not priced");
    else if (!e.engineSaid.isEmpty())
      value = QStringLiteral("engine refused");
    else
      value = QStringLiteral("asking");
    jobRow->hide();
    cycleRow->hide();
    title->hide();
    registerName->setText(state->Power() ? QStringLiteral("Estimate") : QStringLiteral("AI Jobs"));
    registerValue->setText(value);
    registerRow->show();
    Explain::For(registerRow, infoLine, reason);
    // A placeholder row keeps the table from looking empty and carries the same reason as the
    // register line, so hovering either explains the missing figures.
    auto* row = new QTreeWidgetItem(cheaperTable, {QStringLiteral("Not compared")});
    row->setForeground(0, QBrush(kPlanQuiet));
    PlanSays(row, 0, reason);
    PlanFitRows(cheaperTable, 3);
    return;
  }

  registerRow->hide();
  jobRow->show();
  cycleRow->show();
  title->setText(e.noMoney ? QStringLiteral("Nothing priced, all local")
                           : (e.dated ? QStringLiteral("Dated price list") : QStringLiteral("Built-in seed list")));
  title->show();

  if (e.noMoney) {
    SetFigure(cycle, QStringLiteral("no money"), QString(), QStringLiteral("a cycle"), kPlanPlain.name());
    Explain::For(cycle.box, infoLine, QStringLiteral("%1  %2").arg(e.routeLine, e.cycleLowIs));
    // Without money there is neither a ceiling nor a slope to give. The measured box is reused for
    // the input tokens, and the other branch gives it back its own caption and unit.
    ceiling.box->hide();
    slope.box->hide();
    SetFigure(measured, PlanValue(e.inputTokens), QStringLiteral("input tokens"), QStringLiteral("a cycle"),
              kPlanQuiet.name());
    Explain::For(measured.box, infoLine, e.inputTokensIs);
  } else {
    SetFigure(cycle, PlanValue(e.cycleLow), QStringLiteral("USD"), QStringLiteral("a cycle"), kPlanQuiet.name());
    // All three texts go in through one arg call, so a percent marker inside an engine text is not
    // taken for a place to fill.
    Explain::For(cycle.box, infoLine, QStringLiteral("%1  %2  %3").arg(e.routeLine, e.cycleLowIs, e.pricesLine));
    SetFigure(ceiling, PlanValue(e.cycleCeiling), QStringLiteral("USD"), QStringLiteral("ceiling, a cycle"),
              kPlanQuiet.name());
    Explain::For(ceiling.box, infoLine, e.cycleCeilingIs);
    SetFigure(slope, PlanValue(e.perThousand), QStringLiteral("USD"), QStringLiteral("per 1k written"),
              kPlanQuiet.name());
    Explain::For(slope.box, infoLine, e.perThousandIs);
    const bool has = !e.measured.isEmpty();
    SetFigure(measured, has ? e.measured : QStringLiteral("none yet"), has ? QStringLiteral("USD") : QString(),
              QStringLiteral("measured here"), kPlanQuiet.name());
    Explain::For(measured.box, infoLine,
                 e.cannotKnow.isEmpty() ? e.measuredIs
                                        : QStringLiteral("%1  What this cannot know: %2")
                                              .arg(e.measuredIs, e.cannotKnow.join(QStringLiteral("  "))));
  }

  const QString cycles = QStringLiteral("whole job, %1 cycles").arg(e.cyclesNamed);
  // A missing total is tested before the case without money, so a local job without totals reads
  // "not totalled" and drops the cycle count from its caption. With "0.02" and "0.10" the value
  // becomes "0.02 to 0.10".
  if (e.wholeLow.isEmpty() || e.wholeCeiling.isEmpty())
    SetFigure(whole, QStringLiteral("not totalled"), QString(), QStringLiteral("whole job"), kPlanQuiet.name());
  else if (e.noMoney)
    SetFigure(whole, QStringLiteral("no money"), QString(), cycles, kPlanPlain.name());
  else
    SetFigure(whole, QStringLiteral("%1 to %2").arg(e.wholeLow, e.wholeCeiling), QStringLiteral("USD"), cycles,
              kPlanQuiet.name());
  Explain::For(whole.box, infoLine, e.wholeIs);

  for (const SlmCheaper& item : e.cheaper) {
    // The route "none" marks a row that says no cheaper route was found. Otherwise the general
    // label "Cheaper option" is dropped, as the table heading already says it: with route "r" the
    // row reads "r", while a label "Shorter" gives "Shorter  r".
    const bool none = item.route == QLatin1String("none");
    QString named;
    if (none)
      named = QStringLiteral("No cheaper option");
    else if (item.label == QLatin1String("Cheaper option"))
      named = item.route;
    else
      named = QStringLiteral("%1  %2").arg(item.label, item.route);
    auto* row = new QTreeWidgetItem(cheaperTable, {named, item.saves, item.quality});
    if (none) row->setForeground(0, QBrush(kPlanQuiet));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setForeground(1, QBrush(kPlanPlain));
    row->setForeground(2, QBrush(item.measurable ? kPlanPlain : kPlanQuiet));
    // Every column gets the tool tip, so the reason shows wherever the pointer rests; the row's
    // stored reason is set on the first pass.
    for (int column = 0; column < 3; ++column) PlanSays(row, column, item.detail);
  }
  PlanFitRows(cheaperTable, 3);
}
