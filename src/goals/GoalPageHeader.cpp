// The top of the plan page: what the goal is and where it stands, and the strip that
// offers to answer the plan's questions.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Explain.h"
#include "common/HandId.h"
#include "goals/GoalPage.h"
#include "goals/GoalPageParts.h"

namespace {

// Puts the top of the plan page into rowsLayout from two readings of the same goal: show, which is
// the engine's answer, and disk, which is what this window read from the goal's folder. DrawHeader
// settles what the two say about a waiting proposal and about the log, and falls back on show
// alone while disk.dir is empty. DrawQuestions adds one strip whose button emits a signal and
// changes nothing here. Both append below whatever the layout already holds, so the order of calls
// is the order on screen.
QString GoalHeaderBool(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

void GoalPage::DrawHeader() {
  QLabel* intent = Line(rowsLayout, QStringLiteral("goal"), show.intent, GoalInk::kWhite,
                        QStringLiteral("GoalIntent"), QStringLiteral("Goal as entered"));
  intent->setStyleSheet(SheetRows::Ink(GoalInk::kWhite, true) + QStringLiteral(" font-size: 13px;"));

  // Meta: the revision in force and a proposal waiting for approval.
  const int rev = show.revision;
  // A negative number means there is none, so revision 0 and proposal 0 are real ones and the
  // tests on them use >= 0.
  const int proposal = show.proposal;
  const bool folderRead = !disk.dir.isEmpty();
  // Once the folder is read, the disk decides: its latest proposal waits unless it is approved,
  // even while a revision is in force. With show alone, a proposal counts as waiting just when no
  // revision exists: rev -1 with proposal 2 is pending, rev 1 with proposal 2 is not.
  const bool pending =
      folderRead ? disk.latestProposal > 0 && !disk.LatestProposalApproved() : rev < 0 && proposal >= 0;
  // Revision 1 with proposal 2 pending reads "rev 1  proposal 2  proposed"; without a revision the
  // leading gap is dropped, and with neither the text stays empty.
  QString meta = rev >= 0 ? QStringLiteral("rev %1").arg(rev) : QString();
  if (pending)
    meta +=
        (meta.isEmpty() ? QStringLiteral("proposal %1  proposed") : QStringLiteral("  proposal %1  proposed"))
            .arg(proposal);
  // The texts go into one arg call, which fills the places in a single pass, so a "%2" inside a
  // recorded reason stays as written.
  const QString metaWhy =
      !disk.revisions.isEmpty()
          ? QStringLiteral("rev %1: %2, by %3")
                .arg(QString::number(disk.revisions.last().number), disk.revisions.last().reason,
                     disk.revisions.last().by)
          : QStringLiteral("proposal %1 is written and nothing is approved").arg(proposal);
  QLabel* metaCell =
      Line(rowsLayout, QStringLiteral("meta"), meta, GoalInk::kLight, QStringLiteral("GoalMeta"), metaWhy);
  if (pending) metaCell->setStyleSheet(SheetRows::Ink(GoalInk::kLight) + QStringLiteral(" font-size: 13px;"));

  Line(rowsLayout, QStringLiteral("by"), QStringLiteral("by %1").arg(show.by), GoalInk::kDim,
       QStringLiteral("GoalBy"), QStringLiteral("Who proposed this plan, as recorded."));

  // Counts of the rows in each state, in a fixed order of the state words.
  QStringList plain;
  QStringList rich;
  // A state word missing from this list gets no count, though its row is still in the total that
  // the explanation gives. Three done and two ready rows read "3 done  2 ready".
  for (const char* word :
       {"done", "running", "ready", "window", "pick", "asks", "stale", "failed", "refused", "reverted"}) {
    const QString state = QString::fromLatin1(word);
    qsizetype count = 0;
    for (const GoalRowRead& row : show.rows)
      if (row.state == state) ++count;
    if (count == 0) continue;
    plain.append(QStringLiteral("%1 %2").arg(QString::number(count), state));
    rich.append(QStringLiteral("<span style='color:%1'>%2</span> %3")
                    .arg(GoalInk::StateInk(state).name(), QString::number(count), state));
  }
  QLabel* counts =
      Line(rowsLayout, QStringLiteral("meta"), plain.join(QStringLiteral("  ")), GoalInk::kLight,
           QStringLiteral("GoalCounts"),
           QStringLiteral("%1 rows, each state as goal show worked it out").arg(show.rows.size()));
  // The label was made with the plain text and now takes the coloured one. Rich text folds runs of
  // spaces into one, so the gap is written with non-breaking spaces.
  counts->setTextFormat(Qt::RichText);
  counts->setText(rich.join(QStringLiteral("&nbsp;&nbsp;")));

  // The log, as the engine and as this window read it.
  const bool broken = !show.chainOk || (folderRead && !disk.chain.ok);
  // One reader finding a break is enough. The disk's verdict counts once the folder was read,
  // because before that it says nothing about the log.
  if (!broken) {
    Line(rowsLayout, QStringLiteral("chain"), QStringLiteral("log  %1 events  intact").arg(show.chainEvents),
         GoalInk::kDim, QStringLiteral("GoalChain"),
         QStringLiteral("goals/%1/events.jsonl, hash chain checked by goal show and again by this window")
             .arg(show.id));
  } else {
    // When the disk names no broken event, the one after those show counted is named: 7 events
    // give event 8.
    const int at = disk.chain.brokenAt > 0 ? disk.chain.brokenAt : show.chainEvents + 1;
    Barred(
        rowsLayout, QStringLiteral("chain"), QStringLiteral("chain broken at event %1").arg(at),
        GoalInk::kRed, QStringLiteral("GoalChain"),
        QStringLiteral(
            "goals/%1/events.jsonl: line %2 does not follow from the line before it (goal show says "
            "chain ok %3, this window's own reading says %4); every Run, Approve, Edit and Revert is "
            "greyed until the log is whole")
            .arg(show.id, QString::number(at), GoalHeaderBool(show.chainOk), GoalHeaderBool(disk.chain.ok)));
  }

  for (const GoalVariantRead& variant : show.variants) {
    // Refused variants alone are listed, each with the refusal sentence under its name.
    if (variant.refused.isEmpty()) continue;
    Line(rowsLayout, QStringLiteral("variant"), QStringLiteral("variant %1  refused").arg(variant.name),
         GoalInk::kDim, QStringLiteral("GoalVariant_%1").arg(variant.name),
         variant.why.isEmpty() ? QStringLiteral("variant") : variant.why);
    Barred(rowsLayout, QStringLiteral("said"), variant.refused, GoalInk::kDim,
           QStringLiteral("GoalVariantSaid_%1").arg(variant.name), SheetRows::kEngineSentenceUnchanged, 32);
  }

  if (!answer.isEmpty())
    Barred(rowsLayout, QStringLiteral("answer"), answer, GoalInk::kDim, QStringLiteral("GoalAnswer"),
           SheetRows::kEngineSentenceUnchanged);

  if (haveCheck) {
    // The failed and unanswered totals come with the check, but the held ones are counted here
    // over the results of every row; a pass of 1 is what counts as held.
    int held = 0;
    for (const auto& entry : check.results)
      for (const GoalCheckResult& result : entry.second)
        if (result.pass == 1) ++held;
    Line(rowsLayout, QStringLiteral("meta"),
         QStringLiteral("checks  %1 held  %2 failed  %3 not answered")
             .arg(QString::number(held), QString::number(check.failed), QString::number(check.unanswered)),
         check.failed == 0 ? GoalInk::kLight : GoalInk::kDim, QStringLiteral("GoalCheckSummary"), checkNote);
  }
}

// Treats the named questions and the free question texts as one list, so two of the first and one
// of the second read "3 asks". With neither, no strip is drawn.
void GoalPage::DrawQuestions() {
  const qsizetype n = show.questions.size() + show.questionTexts.size();
  if (n == 0) return;
  auto* strip = new QWidget(rowsWidget);
  strip->setObjectName(QStringLiteral("GoalAsks"));
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  stripLayout->addWidget(
      SheetRows::TextCell(strip,
                          QStringLiteral("%1 %2").arg(
                              QString::number(n), n == 1 ? QStringLiteral("ask") : QStringLiteral("asks")),
                          GoalInk::kDim, 0));
  auto* answerButton = new QPushButton(QStringLiteral("Answer..."), strip);
  HandId(answerButton, QStringLiteral("goal.answer-asks"));
  // goalId is read when the button is pressed, not when the strip is drawn.
  connect(answerButton, &QPushButton::clicked, this, [this] { emit AnswerAsksWanted(goalId); });
  stripLayout->addWidget(answerButton);
  stripLayout->addStretch(1);
  rowsLayout->addWidget(strip);
  QStringList asked;
  // A named question is listed as row and name, such as "s2.cutoff"; the free texts follow as they
  // are.
  for (const GoalQuestion& question : show.questions)
    asked.append(QStringLiteral("%1.%2").arg(question.row, question.name));
  asked += show.questionTexts;
  Explain::For(strip, info, asked.join(QStringLiteral("  ")));
  saidLines.append(QStringLiteral("ask\t%1 asks\tAnswer...").arg(n));
}
