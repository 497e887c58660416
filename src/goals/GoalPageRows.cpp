// The planned rows of the plan page: one flat button per row, the engine's sentence on
// it, its checks, the ranking of a pick row and, for the selected row, its note, what it
// runs and the values the plan chose, each pressable to edit it.

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "goals/GoalPage.h"
#include "goals/GoalPageParts.h"
#include "common/ModelHand.h"

namespace {

// Draws a planned row as a flat button followed by the lines that belong to it, all appended to
// rowsLayout from top to bottom. DrawRow leads: it adds the button and the engine's sentence,
// calls DrawChecks and DrawRanking, and goes on to the note, command and chosen values for the
// selected row alone. Results are read from check when haveCheck is set; otherwise the planned
// checks and candidates are shown in their place. What is drawn by hand here also gets a
// tab-separated line in saidLines, which has to change along with the widgets. Presses come back
// through Select, EditStep and Pick.
QString GoalRowGlyph(const QString& state) {
  if (state == QLatin1String("done")) return QStringLiteral("\u2713");
  if (state == QLatin1String("failed")) return QStringLiteral("\u25A0");
  if (state == QLatin1String("refused")) return QStringLiteral("\u25B2");
  if (state == QLatin1String("asks")) return QStringLiteral("?");
  if (state == QLatin1String("window")) return QStringLiteral("\u25B7");
  if (state == QLatin1String("pick")) return QStringLiteral("\u25C6");
  if (state == QLatin1String("stale")) return QStringLiteral("~");
  if (state == QLatin1String("reverted")) return QStringLiteral("\u21BA");
  if (state == QLatin1String("running")) return QStringLiteral("\u25B6");
  // "ready" and any word not named above get the hollow square.
  return QStringLiteral("\u25A1");
}

// Pads to two digits, so 3 becomes "03" and 12 stays; 100 keeps its three digits.
QString GoalRowNumber(int n) {
  return QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
}

// What the row runs, in words: the press, the pick or the command line.
QString GoalRowReason(const GoalRowRead& row) {
  if (row.does == QLatin1String("window"))
    return QStringLiteral("a press of %1 in this window").arg(row.action);
  if (row.does == QLatin1String("pick"))
    return QStringLiteral("the person picks one of the candidates of %1").arg(row.pickGroup);
  // The arguments are joined with bare spaces and no quoting: this is text to read, not a line to
  // hand to a shell.
  return QStringLiteral("kesk %1").arg(row.argv.join(QLatin1Char(' ')));
}

// A long value may break after these characters.
QString GoalValueBreakable(const QString& value) {
  QString out;
  out.reserve(value.size() + 8);
  for (const QChar c : value) {
    out.append(c);
    // U+200B has no width but lets the label wrap there: "cut=0.5" may break after "=" and after
    // ".". The result holds extra characters, so it is for display; the line in saidLines keeps
    // the plain value.
    if (QStringLiteral(",:[{.=/").contains(c)) out.append(QChar(0x200B));
  }
  return out;
}

// A column cell of `width` pixels whose text is wider (a running clock, "not
// answered") widens for it, with `room` to spare, rather than losing its end or
// touching the next cell.
void GoalCellFits(QLabel* cell, int width, int room) {
  // For a cell of 64 with room 4, a text 80 pixels wide gives 84, while one of 58 needs 62 and
  // changes nothing. The text is measured in the label's current font, so text and style must be
  // set first.
  const int wanted = cell->fontMetrics().horizontalAdvance(cell->text()) + room;
  if (wanted > width) cell->setFixedWidth(wanted);
}

// Callers cast the button's layout back to QHBoxLayout to fill it, so the layout made here must
// stay of that type.
GoalRowButton* GoalRowShell(QWidget* parent) {
  auto* button = new GoalRowButton(parent);
  auto* inner = new QHBoxLayout(button);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(0);
  // Tab reaches the button but a mouse press does not give it the focus, so the focus frame is
  // left to keyboard use.
  button->setFocusPolicy(Qt::TabFocus);
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(22);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return button;
}

QString GoalScore(const GoalRankEntry& entry) {
  // A missing value shows as a dash, so it can't be taken for a score of 0.
  if (!entry.hasValue) return QStringLiteral("-");
  return Figures::TrimZeros(Figures::Number(entry.value, 6));
}

}  // namespace

void GoalPage::DrawRow(const GoalRowRead& row) {
  // This page's own run overrides the state the engine gave: glyph, ink and state text all follow
  // from the word chosen here. A run whose label is not "step" and a row id marks no row.
  const bool isRunning = running && runningLabel == QStringLiteral("step %1").arg(row.id);
  const QString state = isRunning ? QStringLiteral("running") : row.state;
  const QColor ink = GoalInk::StateInk(state);
  // The empty test keeps a row without an id from looking selected when nothing is.
  const bool selected = !selectedRow.isEmpty() && selectedRow == row.id;

  GoalRowButton* button = GoalRowShell(rowsWidget);
  button->setCheckable(true);
  button->setChecked(selected);
  button->setObjectName(QStringLiteral("GoalRow_%1").arg(row.id));
  HandId(button, QStringLiteral("goal.row.%1").arg(row.id));
  if (state == QLatin1String("stale")) button->bar = GoalInk::kDim;

  // A window row shows the action to press, which says more than the word "window".
  const QString does = row.does == QLatin1String("window") ? row.action : row.does;
  auto* inner = static_cast<QHBoxLayout*>(button->layout());
  const QString runningText = QStringLiteral("running %1").arg(Clock(RunningMs()));
  inner->addWidget(SheetRows::TextCell(
      button, QStringLiteral("%1 %2").arg(GoalRowGlyph(state), GoalRowNumber(row.n)), ink, 32));
  QLabel* stateCell = SheetRows::TextCell(button, isRunning ? runningText : state, ink, 64);
  const bool badge = state == QLatin1String("stale") || state == QLatin1String("reverted");
  if (badge)
    stateCell->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border: 1px solid %2; border-radius: 2px; padding: 0 4px;")
            .arg(GoalInk::kBadge.name(), ink.name()));
  // Called after the style is set. A badge has 4 pixels of padding and 1 of border on each side,
  // 10 together, so 12 leaves 2 to spare.
  GoalCellFits(stateCell, 64, badge ? 12 : 4);
  inner->addWidget(stateCell);
  inner->addWidget(SheetRows::TextCell(button, row.id, GoalInk::kLight, 90));
  inner->addWidget(SheetRows::TextCell(button, does, GoalInk::kDim, 0), 1);
  rowsLayout->addWidget(button);

  QString saidState = isRunning ? runningText : state;
  // The start time is ISO text and is shown in local time. One that does not parse is left out,
  // and the row still says that it is running.
  if (isRunning && !runningSince.isEmpty()) {
    const QDateTime since = QDateTime::fromString(runningSince, Qt::ISODateWithMs);
    if (since.isValid())
      saidState += QStringLiteral("  since %1").arg(since.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
  }
  saidLines.append(
      QStringList{QStringLiteral("row"), GoalRowNumber(row.n), row.id, does, saidState}.join('\t'));

  const QString reason = GoalRowReason(row);
  Explain::For(button, info, reason);
  // The handlers outlive this call and row is a reference, so they hold a copy of the id.
  const QString id = row.id;
  // Pressing the selected row again clears the selection. selectedRow is compared at the time of
  // the press.
  connect(button, &QAbstractButton::clicked, this,
          [this, id] { Select(selectedRow == id ? QString() : id); });

  const QString said = row.said.trimmed();
  // A done or ready row keeps its sentence back until it is selected; in every other state,
  // running included, the sentence shows at once.
  if (row.hasSaid && !said.isEmpty() &&
      (selected || (state != QLatin1String("done") && state != QLatin1String("ready"))))
    Barred(rowsLayout, QStringLiteral("said"), said, ink, QStringLiteral("GoalSaid_%1").arg(row.id),
           SheetRows::kEngineSentenceUnchanged, 32);

  // These two stand before the return below, so checks and rankings show for unselected rows too.
  DrawChecks(row);
  DrawRanking(row);

  if (!selected) return;
  if (!row.note.isEmpty())
    Line(rowsLayout, QStringLiteral("note"), row.note, GoalInk::kDim,
         QStringLiteral("GoalNote_%1").arg(row.id), QStringLiteral("Why the recipe took this route."), 32);
  Line(rowsLayout, QStringLiteral("argv"), reason, GoalInk::kDim, QStringLiteral("GoalArgv_%1").arg(row.id),
       QStringLiteral("What this row runs."), 32);

  // An empty target means that none of this row's values can be edited.
  const QString target = EditTarget(row);
  // Collects each chooser once, in order of first appearance, so that values can be grouped under
  // them: choosers A, B, A give two groups, with the first and third values under A.
  QStringList bys;
  for (const GoalWhy& why : row.why)
    if (!bys.contains(why.by)) bys.append(why.by);
  for (int i = 0; i < bys.size(); ++i) {
    const QString& by = bys.at(i);
    // A name with a slash is taken for a model unless it starts with "person": "a/b" is one,
    // "person/b" is not. It changes the explanation alone.
    const bool model = by.contains(QLatin1Char('/')) && !by.startsWith(QLatin1String("person"));
    Line(rowsLayout, QStringLiteral("by"), QStringLiteral("by %1").arg(by), GoalInk::kDim,
         QStringLiteral("GoalBy_%1_%2").arg(row.id).arg(i),
         model ? QStringLiteral("Choices made by this model.") : QStringLiteral("Who chose these values."),
         32);
    for (const GoalWhy& why : row.why) {
      if (why.by != by) continue;
      GoalRowButton* value = GoalRowShell(rowsWidget);
      value->setObjectName(QStringLiteral("GoalParam_%1_%2").arg(row.id, why.field));
      HandId(value,
             QStringLiteral("goal.param.%1").arg(ModelHand::Slug(row.id + QLatin1Char(' ') + why.field)));
      auto* valueLayout = static_cast<QHBoxLayout*>(value->layout());
      // The same 32 pixels as the glyph column above, so the field names start under the state
      // words.
      valueLayout->addSpacing(32);
      valueLayout->addWidget(SheetRows::TextCell(value, why.field, GoalInk::kDim, 92));
      QLabel* valueCell = SheetRows::TextCell(value, GoalValueBreakable(why.value), GoalInk::kLight, 0);
      valueCell->setWordWrap(true);
      valueLayout->addWidget(valueCell, 1);
      rowsLayout->addWidget(value);
      QStringList line{QStringLiteral("value"), why.field, why.value, why.by};
      // The kind is a fifth column, present just when there is one.
      if (!why.kind.isEmpty()) line.append(why.kind);
      saidLines.append(line.join('\t'));

      const QString tag = why.kind.isEmpty() ? QString() : QStringLiteral("  [%1]").arg(why.kind);
      // A value can be pressed when the row has an edit target and the value's kind is empty,
      // "must" or "assumed". Any other kind, "derived" among them, is shown for reading.
      const bool pressable = !target.isEmpty() && (why.kind.isEmpty() || why.kind == QLatin1String("must") ||
                                                   why.kind == QLatin1String("assumed"));
      QString valueWhy;
      if (pressable)
        valueWhy = QStringLiteral("%1%2  (press to edit %3)").arg(why.why, tag, target);
      else if (why.kind == QLatin1String("derived"))
        valueWhy = QStringLiteral("%1  [derived: worked out by the recipe, never set]").arg(why.why);
      else
        valueWhy = why.why + tag;
      Explain::For(value, info, valueWhy);
      // The value stays a button in looks but gets a plain cursor and no click handler; the loop
      // goes on to the next value.
      if (!pressable) {
        value->setCursor(Qt::ArrowCursor);
        continue;
      }
      const QString field = why.field;
      // Select comes first because EditStep is told the field but not the row.
      connect(value, &QAbstractButton::clicked, this, [this, id, field] {
        Select(id);
        EditStep(field);
      });
    }
  }
}

// Goes by the planned checks and looks up a result for each by name, so a result that no planned
// check names is not drawn. results is null when nothing was checked or when the check holds none
// for this row.
void GoalPage::DrawChecks(const GoalRowRead& row) {
  const QList<GoalCheckResult>* results = haveCheck ? check.ResultsFor(row.id) : nullptr;
  int k = 0;
  for (const GoalCheckPlanned& planned : row.checks) {
    // Counts from 1 and goes into the object names, which keeps them apart when two checks of a
    // row share a name.
    ++k;
    const GoalCheckResult* result = nullptr;
    // The search does not stop at a match, so of several results with the same name the last one
    // is shown.
    if (results)
      for (const GoalCheckResult& candidate : *results)
        if (candidate.name == planned.name) result = &candidate;

    auto* line = new QWidget(rowsWidget);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(32, 0, 0, 0);
    lineLayout->setSpacing(0);
    QString word;
    QColor wordInk = GoalInk::kDim;
    if (result) {
      word = result->PassWord().toLower();
      if (result->pass == 1) wordInk = GoalInk::kLight;
    } else {
      // Without a result, a done row says that it was not checked, while a row that has not got
      // that far shows a dash.
      word = row.state == QLatin1String("done") ? QStringLiteral("Not checked") : QStringLiteral("-");
    }
    QLabel* wordCell = SheetRows::TextCell(line, word, wordInk, 76);
    GoalCellFits(wordCell, 76, 6);
    lineLayout->addWidget(wordCell);
    QLabel* nameCell = SheetRows::ValueCell(line, planned.name, GoalInk::kLight);
    lineLayout->addWidget(nameCell, 1);
    rowsLayout->addWidget(line);
    saidLines.append(QStringList{QStringLiteral("check"), row.id, planned.name, word}.join('\t'));

    // Before a result exists the plan itself is shown: field "mean" with test ">= 0.5" reads
    // "mean, wanted >= 0.5". A derived check shows its formula in place of the field.
    const QString shown =
        result ? result->shows
               : QStringLiteral("%1, wanted %2")
                     .arg(planned.kind == QLatin1String("derived") ? planned.formula : planned.field,
                          planned.test);
    QString why;
    // A result that names no sources falls back on the note of the check as a whole.
    if (result)
      why = result->from.isEmpty() ? checkNote : result->from.join(QStringLiteral("; "));
    else
      why = QStringLiteral("Not checked yet. Run to Check checks it after this row.");
    SheetRows::MarkReasoned(nameCell, info, QStringLiteral("GoalCheck_%1_%2").arg(row.id).arg(k), why);

    const QColor shownInk = result ? GoalInk::kLight : GoalInk::kDim;
    QLabel* shows = Line(rowsLayout, QStringLiteral("shows"), shown, shownInk,
                         QStringLiteral("GoalShows_%1_%2").arg(row.id).arg(k),
                         result ? QStringLiteral("The check result, unchanged.")
                                : QStringLiteral("The planned check. Its result shows after it runs."),
                         40);
    shows->setStyleSheet(SheetRows::Ink(shownInk) + QStringLiteral(" font-size: %1px;").arg(11));
    if (result && !result->said.isEmpty())
      Barred(rowsLayout, QStringLiteral("said"), result->said, GoalInk::kDim,
             QStringLiteral("GoalCheckSaid_%1_%2").arg(row.id).arg(k), SheetRows::kEngineSentenceUnchanged,
             40);
  }
}

// Adds nothing unless the row is a pick. With a ranking, its entries are drawn in their order;
// without one, the planned candidates are drawn unranked. Both go through candidateLine, so the
// two forms keep the same columns.
void GoalPage::DrawRanking(const GoalRowRead& row) {
  if (row.does != QLatin1String("pick")) return;
  const GoalRanking* ranking = haveCheck ? check.RankingFor(row.id) : nullptr;
  const QString picked = ranking ? ranking->picked : QString();
  // The ranking's own account of its order wins over the planned one, which serves until there is
  // a ranking.
  const QString orders = ranking && !ranking->orders.isEmpty() ? ranking->orders : row.pickOrders;
  const QString standing = !ranking           ? QStringLiteral("not ranked yet")
                           : picked.isEmpty() ? QStringLiteral("not picked yet")
                                              : QStringLiteral("picked %1").arg(picked);
  Line(rowsLayout, QStringLiteral("rank"), QStringLiteral("ranked by code  %1").arg(standing),
       GoalInk::kLight, QStringLiteral("GoalRanking_%1").arg(row.id), orders, 32);

  const bool approved = show.revision >= 0;
  // The same test of the log as in the header: show must find it whole, and so must the disk if
  // the folder was read.
  const bool whole = show.chainOk && (disk.dir.isEmpty() || disk.chain.ok);

  // Captures by reference, which holds because it is called before this method returns; the click
  // handler inside takes copies instead. A rank of 0 stands for unranked and is drawn as a dash.
  const auto candidateLine = [&](int rank, const QString& candidate, const QString& standingWord,
                                 const QString& score, const QString& detail, bool ran) {
    auto* line = new QWidget(rowsWidget);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(8, 0, 0, 0);
    lineLayout->setSpacing(0);
    line->setMinimumHeight(22);
    lineLayout->addWidget(SheetRows::NumberCell(line, rank == 0 ? QStringLiteral("-") : QString::number(rank),
                                                GoalInk::kDim, 18));
    // A disabled button takes no keyboard focus, so the reason for the greying hangs on this
    // holder, which stays enabled and can be reached by Tab.
    auto* holder = new QWidget(line);
    holder->setFixedWidth(62);
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 4, 0);
    const bool isPicked = !picked.isEmpty() && picked == candidate;
    auto* pick = new QPushButton(isPicked ? QStringLiteral("Picked") : QStringLiteral("Pick"), holder);
    holderLayout->addWidget(pick);
    lineLayout->addWidget(holder);
    QLabel* nameCell = SheetRows::TextCell(line, candidate, GoalInk::kLight, 40);
    lineLayout->addWidget(nameCell);
    lineLayout->addWidget(SheetRows::TextCell(
        line, standingWord, standingWord == QLatin1String("passes") ? GoalInk::kLight : GoalInk::kDim, 56));
    // The column grows with the score: a text of 40 pixels stays at 56, one of 60 gets 72.
    const int scoreWidth = qMax(56, QFontMetrics(line->font()).horizontalAdvance(score) + 12);
    lineLayout->addWidget(SheetRows::NumberCell(line, score, GoalInk::kLight, scoreWidth));
    lineLayout->addStretch(1);

    HandId(pick, QStringLiteral("goal.pick.%1").arg(candidate));
    pick->setProperty("handRefuse", WhyPickIsThePersons());
    TakesTabFocusForItsReason(holder);
    holder->setObjectName(QStringLiteral("GoalPick_%1").arg(candidate));

    // The first reason that applies is the one given, so an unapproved plan with a run going on
    // speaks of the run. Text left empty is what enables the button.
    QString greyed;
    if (running)
      greyed = QStringLiteral("running %1").arg(runningLabel);
    else if (!approved)
      greyed = QStringLiteral("nothing of %1 is approved yet, and a pick is made in an approved plan")
                   .arg(show.id);
    else if (!whole)
      greyed = QStringLiteral("The plan log is damaged, so nothing is saved to it.");
    else if (isPicked)
      greyed = QStringLiteral("%1 is picked already").arg(candidate);
    else if (!ran)
      greyed = detail;
    // The picked candidate is disabled too, so the same pick is not made twice.
    pick->setEnabled(greyed.isEmpty());
    Explain::For(holder, info,
                 greyed.isEmpty() ? QStringLiteral("picks %1 at %2").arg(candidate, row.id) : greyed);
    const QString rowId = row.id;
    connect(pick, &QPushButton::clicked, this, [this, rowId, candidate] { Pick(rowId, candidate); });

    rowsLayout->addWidget(line);
    // The last column says "picked" before it looks at the button, since the picked one is greyed
    // as well.
    saidLines.append(QStringList{QStringLiteral("rank"),
                                 rank == 0 ? QStringLiteral("-") : QString::number(rank), candidate,
                                 standingWord, score,
                                 isPicked            ? QStringLiteral("picked")
                                 : pick->isEnabled() ? QStringLiteral("able")
                                                     : QStringLiteral("greyed")}
                         .join('\t'));
    SheetRows::MarkReasoned(nameCell, info, QStringLiteral("GoalCandidate_%1_%2").arg(row.id, candidate),
                            detail);
  };

  if (!ranking) {
    for (const GoalCandidatePlanned& planned : row.candidates)
      candidateLine(
          0, planned.name, QStringLiteral("not ranked"), QStringLiteral("-"),
          QStringLiteral("%1; not ranked yet: Run to Check ranks the candidates").arg(planned.change), false);
    return;
  }
  // Ranks are places in the ranking's list, counted from 1; nothing is sorted here, and equal
  // scores still get different numbers.
  int rank = 0;
  for (const GoalRankEntry& entry : ranking->order) {
    ++rank;
    QString change = entry.change;
    // An entry that does not say what it changed borrows the text of the planned candidate with
    // the same name.
    if (change.isEmpty())
      for (const GoalCandidatePlanned& planned : row.candidates)
        if (planned.name == entry.candidate) change = planned.change;
    QStringList parts{change};
    if (!entry.said.isEmpty()) parts.append(entry.said);
    for (const GoalCheckResult& result : entry.results)
      parts.append(QStringLiteral("%1 %2: %3").arg(result.PassWord().toLower(), result.name, result.shows));
    // Just the standing "did not run" holds back the pick here; a candidate that ran and did not
    // pass can still be picked.
    candidateLine(rank, entry.candidate, entry.standing, GoalScore(entry), parts.join(QStringLiteral("; ")),
                  entry.standing != QLatin1String("did not run"));
  }
}
