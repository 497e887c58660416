// The Model and Cost column's sections after the model choice: the reason for it, what
// the model costs, the project's budget, the track record of earlier calls and the
// free models the engine has registered.

#include "assist/RoutePanel.h"

#include "assist/AssistCells.h"
#include "assist/RouteExplainTable.h"
#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Style.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kSectionDim(0x8a, 0x8f, 0x98);
const QColor kSectionValue(0xc0, 0xc0, 0xc0);
const QColor kSectionSkipped(0xef, 0x35, 0x35);

// Lets a row show a dash or "none" where the engine gave no text, so an empty value never leaves a
// blank that looks like a drawing failure.
QString SectionOr(const QString& text, const QString& instead) { return text.isEmpty() ? instead : text; }

QString SectionUsd(double amount) { return QStringLiteral("%1 USD").arg(Figures::Places(amount, 6, Figures::Zeros::Keep)); }

// "%1/%2 ... $0 ...": the free model's line as the section shows it.
QString SectionFreeModel(const QJsonObject& element) {
  QStringList roles;
  for (const QJsonValue& role : element.value(QLatin1String("roles")).toArray()) roles << role.toString();
  bool evidence = false;
  for (const QJsonValue& value : element.value(QLatin1String("evidence")).toArray()) {
    const QJsonObject found = value.toObject();
    if (found.value(QLatin1String("verifiedGood")).toDouble() > 0 || found.value(QLatin1String("caught")).toDouble() > 0)
      evidence = true;
  }
  const QString state = element.value(QLatin1String("state")).toString();
  // The retry text carries its own leading newline, so in any state but cooldown it is empty and
  // the line built below ends after the evidence words, with no blank line left over.
  const QString retry = state == QLatin1String("cooldown")
                            ? QStringLiteral("\nRetry: %1 (%2)")
                                  .arg(element.value(QLatin1String("retryAt")).toString(),
                                       element.value(QLatin1String("retrySource")).toString())
                            : QString();
  // All six values go into one arg call, which fills the places in a single pass; chained calls
  // would also replace a "%2" that happened to stand inside a provider or model name. With
  // provider a, model b, state ready and roles x and y, the result is "a/b", then "ready | $0 | x,
  // y", then the evidence words.
  return QStringLiteral("%1/%2\n%3 | $0 | %4\n%5%6")
      .arg(element.value(QLatin1String("provider")).toString(), element.value(QLatin1String("model")).toString(), state,
           roles.join(QStringLiteral(", ")),
           evidence ? QStringLiteral("Checker evidence recorded") : QStringLiteral("Not checked"), retry);
}

// Fold uses this both to add the line and to find it again when the expander is toggled, so the
// two spellings must come from this one place.
QString SectionExpanderLine(const QString& name, bool open) {
  return QStringLiteral("expander\t%1\t%2").arg(name, open ? QStringLiteral("open") : QStringLiteral("closed"));
}

}  // namespace

// A folding section: its expander and its body, added to the column, and, when it has a
// said name, its expander line added to said. A fold does not redraw, so the line is
// rewritten in place with it: what the model's hand reads stays what is shown.
QWidget* RoutePanel::Fold(const QString& caption, const QString& handId, bool& open, int spacingBefore, int bottom,
                          bool ownSpacing, const QString& saidName, QVBoxLayout*& body) {
  // The holder is the body's parent widget and the thing the expander folds. Callers make their
  // labels children of the returned holder and add them to body, which is set here, so body may be
  // null on entry.
  auto* holder = new QWidget(this);
  body = new QVBoxLayout(holder);
  body->setContentsMargins(0, 0, 0, bottom);
  if (!ownSpacing) body->setSpacing(0);
  QToolButton* expander = AssistCells::Expander(this, caption, holder, open, handId);
  // Remembers where the expander line will stand before it is added; -1 means the section has no
  // said name and the toggle leaves said alone.
  const qsizetype line = saidName.isEmpty() ? -1 : said.size();
  if (line >= 0) said << SectionExpanderLine(saidName, open);
  // The open flag is captured by reference and written long after Fold has returned, so callers
  // must pass one that outlives the expander, never a local. The line index is captured by value,
  // as it was at drawing time.
  connect(expander, &QToolButton::toggled, this, [this, &open, line, saidName](bool now) {
    open = now;
    // said may have been refilled since this expander was drawn, so the index alone proves
    // nothing. The line is rewritten just when it is still in range and still holds this section's
    // line in the opposite state; a section opened now must find its "closed" line there.
    if (line >= 0 && line < said.size() && said[line] == SectionExpanderLine(saidName, !now))
      said[line] = SectionExpanderLine(saidName, now);
  });
  if (spacingBefore > 0) column->addSpacing(spacingBefore);
  column->addWidget(expander, 0, Qt::AlignLeft);
  column->addWidget(holder);
  return holder;
}

// Draws nothing at all, not even the expander, until an explanation has been read. The reason
// comes first, then four label rows, then the table of candidates, and said receives them in that
// same order.
void RoutePanel::DrawWhy() {
  if (explainState != SheetRows::ReadState::Read) return;
  QVBoxLayout* body = nullptr;
  QWidget* holder =
      Fold(QStringLiteral("Reason"), QStringLiteral("assist.route.why"), whyOpen, 6, 4, false, QStringLiteral("Why"), body);

  auto* why = new QLabel(SectionOr(worded.why, QStringLiteral("-")), holder);
  why->setObjectName(QStringLiteral("AssistRouteWhy"));
  // The reason is shown as plain text so that any angle brackets in it appear as written and are
  // not taken for markup.
  why->setTextFormat(Qt::PlainText);
  why->setWordWrap(true);
  why->setStyleSheet(Style::Ink(kSectionValue, false));
  body->addWidget(why);
  said << QStringLiteral("why\t%1").arg(worded.why);

  const auto row = [&](const QString& label, const QString& value) {
    AssistCells::Pairs(holder, body, said, QStringLiteral("why"), label, {value}, {kSectionValue}, false);
  };
  row(QStringLiteral("task"), SectionOr(explained.task, QStringLiteral("-")));
  row(QStringLiteral("rules"), SectionOr(explained.rules.join(QStringLiteral("  ")), QStringLiteral("none")));
  row(QStringLiteral("plans"), SectionOr(explained.plans.join(QStringLiteral("  ")), QStringLiteral("none")));
  row(QStringLiteral("ceiling"), SectionOr(explained.ceiling, QStringLiteral("none")));

  // Show has to run before said is extended at the end, because the table's own said lines are
  // copied from it there. A candidate chosen in the table goes to CandidateChosen on the panel.
  auto* table = new RouteExplainTable(info, QStringLiteral("assist.route.candidate"), holder);
  table->Show(explained.candidates, worded.why);
  connect(table, &RouteExplainTable::Chosen, this, &RoutePanel::CandidateChosen);
  body->addWidget(table);
  said << table->said;
}

void RoutePanel::DrawCost() {
  if (explainState != SheetRows::ReadState::Read) return;
  QVBoxLayout* body = nullptr;
  QWidget* holder =
      Fold(QStringLiteral("Cost"), QStringLiteral("assist.route.cost"), costOpen, 0, 4, false, QStringLiteral("Cost"), body);

  // The user's choice wins over the model the engine explained. Both are compared in the form
  // "provider/model", so the candidate loop below can use one string for either case; with neither
  // present the string stays empty and no candidate is looked for.
  QString model = chosen;
  if (model.isEmpty() && !explained.model.isEmpty())
    model = QStringLiteral("%1/%2").arg(explained.provider, explained.model);
  // Points into explained.candidates, so it holds just while that list is unchanged, which is the
  // length of this method. The loop does not stop at a hit: if two candidates share a provider and
  // model, the later one is used.
  const AskRecord::Candidate* matched = nullptr;
  if (!model.isEmpty())
    for (const AskRecord::Candidate& candidate : explained.candidates)
      if (QStringLiteral("%1/%2").arg(candidate.provider, candidate.model) == model) matched = &candidate;

  // Pairs makes the row and Reasoned then gives that same row its object name and its explanation,
  // so the rows of this section differ in their arguments alone.
  const auto row = [&](const QString& label, const QString& value, const QColor& colour, const QString& objectName,
                       const QString& reason) {
    Reasoned(AssistCells::Pairs(holder, body, said, QStringLiteral("cost"), label, {value}, {colour}, false),
             objectName, reason);
  };
  // Tells whether the user made the choice, not whether a candidate was found: with nothing
  // chosen, matched can still point to the explained model, and its mode and price are shown.
  const bool picked = !chosen.isEmpty();
  row(QStringLiteral("model"), SectionOr(model, QStringLiteral("-")), kSectionValue, QStringLiteral("AssistCostModel"),
      picked ? QStringLiteral("Use %1 for this question.").arg(chosen) : QStringLiteral("Choose a model to see its cost."));
  row(QStringLiteral("mode"), matched ? matched->mode : QStringLiteral("-"),
      matched && matched->refused ? kSectionDim : kSectionValue, QStringLiteral("AssistCostMode"),
      matched ? matched->say : QStringLiteral("No cost is listed for this model."));
  // A candidate without a price shows a dash and not 0, since 0 would read as a free model.
  row(QStringLiteral("USD/1M"),
      matched && matched->hasPrice ? SheetRows::Trimmed(matched->pricePer1M, 4) : QStringLiteral("-"), kSectionValue,
      QStringLiteral("AssistCostRate"), QStringLiteral("Price per million words, input plus output."));
  // For a model the user picked, the plan comes from its candidate entry, because the explained
  // plan belongs to the engine's own choice. Without a pick, the explained plan is shown together
  // with its state.
  QString plan;
  if (picked)
    plan = matched ? SectionOr(matched->planId, QStringLiteral("-")) : QStringLiteral("-");
  else
    plan = explained.planId.isEmpty() ? QStringLiteral("-")
                                      : QStringLiteral("%1  %2").arg(explained.planId, explained.planState);
  row(QStringLiteral("plan"), plan, kSectionValue, QStringLiteral("AssistCostPlan"),
      picked ? QStringLiteral("The plan covering this candidate.") : QStringLiteral("The plan covering this model."));
  row(QStringLiteral("Job Limit"),
      explained.budgetUsd.isEmpty() ? QStringLiteral("-")
                                    : QStringLiteral("%1 USD  %2").arg(explained.budgetUsd, explained.budgetPeriod),
      kSectionValue, QStringLiteral("AssistCostJobCap"), QStringLiteral("The spending limit for this question."));

  auto* note = new QLabel(QStringLiteral("Model prices. Each answer shows its actual cost."), holder);
  note->setObjectName(QStringLiteral("AssistCostNoEstimate"));
  note->setWordWrap(true);
  note->setStyleSheet(Style::Ink(kSectionDim, false) + QStringLiteral(" font-size: %1px;").arg(11));
  body->addWidget(note);
  said << QStringLiteral("cost\testimate\t%1").arg(note->text());
}

// Unlike the other sections this one does not fold: its heading and rows go straight into the
// column and are drawn in every read state, with dashes where there is no figure yet.
void RoutePanel::DrawBudget() {
  column->addSpacing(6);
  AssistCells::Heading(this, column, said, QStringLiteral("Budget"), QString(), kSectionDim);
  QString reason;
  // There is no default case, and each state listed sets a reason, so the rows below have
  // something to explain their dashes with. A state added to the enum needs its own case here.
  switch (budgetState) {
    case SheetRows::ReadState::NotAsked:
      reason = QStringLiteral("state -");
      break;
    case SheetRows::ReadState::Asking:
      reason = QStringLiteral("Status: working");
      break;
    case SheetRows::ReadState::Read:
      reason = QStringLiteral("Project %1").arg(budget.project);
      break;
    case SheetRows::ReadState::Refused:
    case SheetRows::ReadState::Unreadable:
      reason = worded.budgetReason;
      break;
  }
  // A budget held from an earlier answer is not this answer: only a read one is shown.
  const bool known = budgetState == SheetRows::ReadState::Read && budget.known;
  // Each flag builds on the one before: a cap counts only in a known budget, and being over counts
  // only where there is a cap. A project without a cap therefore shows what was spent and dashes
  // for Cap and Remaining.
  const bool capped = known && budget.hasCap;
  const bool over = capped && budget.overCap;
  const auto row = [&](const QString& label, const QString& value, const QColor& colour, const QString& objectName,
                       const QString& rowReason) {
    Reasoned(AssistCells::Pairs(this, column, said, QStringLiteral("budget"), label, {value}, {colour}, false),
             objectName, rowReason);
  };
  row(QStringLiteral("Spent today"), known ? AssistCells::Usd(budget.spent, false) : QStringLiteral("-"),
      kSectionValue, QStringLiteral("AssistBudgetSpent"), reason);
  row(QStringLiteral("Cap"), capped ? AssistCells::Usd(budget.cap, false) : QStringLiteral("-"), kSectionValue,
      QStringLiteral("AssistBudgetCap"), reason);
  // When over the cap, this row is dimmed and its explanation changes to the overCap flag; the two
  // rows above keep the general reason.
  row(QStringLiteral("Remaining"), capped ? AssistCells::Usd(budget.remaining, false) : QStringLiteral("-"),
      over ? kSectionDim : kSectionValue, QStringLiteral("AssistBudgetRemaining"),
      over ? QStringLiteral("overCap true") : reason);
}

void RoutePanel::DrawTrackRecord() {
  QVBoxLayout* body = nullptr;
  QWidget* holder = Fold(QStringLiteral("Track Record"), QStringLiteral("assist.route.track-record"), trackRecordOpen,
                         6, 0, false, QStringLiteral("Track Record"), body);
  // Rows are gathered here and added to said at the end of the method. Fold has already put the
  // expander line into said, so that line stays above them.
  QStringList lines;
  // The placeholder depends on the list and not on the read state: rows held from an earlier
  // answer keep being drawn while a new one is being asked for. An empty list reads "no rows"
  // after an answer, "asking" while waiting and a dash otherwise.
  if (stats.isEmpty()) {
    const QString value = statsState == SheetRows::ReadState::Read     ? QStringLiteral("no rows")
                          : statsState == SheetRows::ReadState::Asking ? QStringLiteral("asking")
                                                                       : QStringLiteral("-");
    const bool failed =
        statsState == SheetRows::ReadState::Refused || statsState == SheetRows::ReadState::Unreadable;
    Reasoned(AssistCells::Pairs(holder, body, lines, QStringLiteral("track"), QStringLiteral("Calls"), {value},
                                {kSectionDim}, false),
             QStringLiteral("AssistTrackNone"),
             failed ? worded.statsReason : QStringLiteral("The measured results of earlier model calls."));
  }
  for (const AssistStatRow& stat : stats) {
    QHBoxLayout* line = nullptr;
    QWidget* row = AssistCells::Row(holder, line);
    const QString named = QStringLiteral("%1/%2").arg(stat.provider, stat.model);
    QLabel* name = SheetRows::TextCell(row, named, kSectionValue, 0);
    name->setToolTip(PlainTip(QStringLiteral("%1  %2").arg(stat.task, stat.Reason())));
    line->addWidget(name, 1);
    // The figures are turned into text once and used both for the cells and for the said line
    // below, so the two cannot round differently.
    const QString calls = QString::number(stat.calls);
    const QString good = SheetRows::Trimmed(stat.good, 1);
    const QString caught = SheetRows::Trimmed(stat.caught, 1);
    for (const QString& figure : {calls, good, caught}) line->addWidget(SheetRows::NumberCell(row, figure, kSectionValue, 40));
    const QString state = stat.State();
    line->addWidget(
        SheetRows::TextCell(row, state, state == QLatin1String("skipped") ? kSectionSkipped : kSectionDim, 56));
    body->addWidget(row);
    lines << QStringLiteral("track\t%1\t%2/%3\t%4\t%5\t%6\t%7")
                 .arg(stat.task, stat.provider, stat.model, calls, good, caught, state);
  }

  const auto record = [&](const QString& label, const QString& value, const QColor& colour, const QString& objectName,
                          const QString& reason) {
    Reasoned(AssistCells::Pairs(holder, body, lines, QStringLiteral("track"), label, {value}, {colour}, false),
             objectName, reason);
  };
  // A record can be known and still have no ratio; then its own note explains the dash. With no
  // record at all, the explanation is the fixed "Results -".
  if (!costRecord.known || !costRecord.hasRatio) {
    record(QStringLiteral("Recorded"), QStringLiteral("-"), kSectionDim, QStringLiteral("AssistRecorded"),
           costRecord.known ? costRecord.note : QStringLiteral("Results -"));
  } else {
    record(QStringLiteral("Recorded"), SectionUsd(costRecord.recordedUsdAtPaidRate), kSectionValue,
           QStringLiteral("AssistRecorded"),
           QStringLiteral("%1  ratios.atNonFreeListPrice.recordedUsdAtPaidRate").arg(costRecord.fileName));
    // Scope or note may be empty, and trimming removes the two joining spaces that would then be
    // left at one end.
    record(QStringLiteral("At frontier"), SectionUsd(costRecord.wouldHaveCostAtFrontierForSameCloudTokensUsd),
           kSectionValue, QStringLiteral("AssistAtFrontier"),
           QStringLiteral("%1  %2").arg(costRecord.scope, costRecord.note).trimmed());
    record(QStringLiteral("Measured"), costRecord.measuredAt, kSectionValue, QStringLiteral("AssistMeasured"),
           QStringLiteral("%1  measuredAt").arg(costRecord.fileName));
  }
  said << lines;
}

// Fold gets an empty said name here, so this section adds no expander line to said, and it keeps
// the layout's default spacing between the models where the other sections set it to zero.
void RoutePanel::DrawFreePool() {
  QVBoxLayout* body = nullptr;
  QWidget* holder =
      Fold(QStringLiteral("Free Models"), QStringLiteral("assist.route.free"), freePoolOpen, 0, 0, true, QString(), body);
  // The button is added before the check for an empty pool, so the list can be asked for even when
  // there is nothing to show.
  auto* refresh = new QPushButton(QStringLiteral("Refresh"), holder);
  HandId(refresh, QStringLiteral("assist.route.free.refresh"));
  connect(refresh, &QPushButton::clicked, this, &RoutePanel::RefreshFreePool);
  body->addWidget(refresh, 0, Qt::AlignLeft);
  if (freePool.isEmpty()) {
    auto* none = new QLabel(freePoolReason.isEmpty() ? QStringLiteral("Refresh to read the registered free models.")
                                                     : WindowWords(freePoolReason),
                            holder);
    none->setTextFormat(Qt::PlainText);
    none->setWordWrap(true);
    body->addWidget(none);
    return;
  }
  // Numbers start at 1 and follow the order of the pool. The label's hand id and its said line
  // carry the same number, so "free 2" in said is the label assist.route.free.2; after a refresh
  // that number may stand for another model.
  int number = 0;
  for (const QJsonValue& value : freePool) {
    ++number;
    const QString text = SectionFreeModel(value.toObject());
    auto* label = new QLabel(text, holder);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    HandId(label, QStringLiteral("assist.route.free.%1").arg(number));
    body->addWidget(label);
    said << QStringLiteral("free\t%1\t%2").arg(QString::number(number), text);
  }
}
