// The six doors under the plan page's rows. A door is open or greyed, and a greyed door
// always says why, on a holder that takes the focus, so the reason reads even while the
// button itself is disabled. The doors are worked out from the page's state alone.

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Explain.h"
#include "common/HandId.h"
#include "goals/GoalPage.h"
#include "common/ModelHand.h"

namespace {

// Builds one door: a holder widget with a single button in it, placed in one cell of the grid. The
// button is returned and its parent is the holder; GoalSayDoor and DoorsSaid both reach the holder
// through parentWidget(), so the button must stay directly inside it. A door starts greyed with
// the no-plan reason until NoteDoors settles it.
QPushButton* GoalDoor(QWidget* box, QGridLayout* grid, int row, int column, const QString& label,
                      const QString& handId, QLabel* infoLine, bool primary) {
  auto* holder = new QWidget(box);
  auto* holderLayout = new QHBoxLayout(holder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  // Dots and hyphens become underscores in the object name: "goal.run-to-check" gives
  // "GoalDoor_goal_run_to_check". The hand id itself keeps its own spelling.
  QString name = handId;
  name.replace(QLatin1Char('.'), QLatin1Char('_'));
  name.replace(QLatin1Char('-'), QLatin1Char('_'));
  holder->setObjectName(QStringLiteral("GoalDoor_%1").arg(name));
  TakesTabFocusForItsReason(holder);
  auto* button = new QPushButton(label, holder);
  button->setEnabled(false);
  HandId(button, handId);
  if (primary) button->setProperty("primary", true);
  holderLayout->addWidget(button);
  Explain::For(holder, infoLine, GoalPage::WhyNoPlan());
  grid->addWidget(holder, row, column);
  return button;
}

// Settles the button's state, label and reason together. An open door passes an empty reason, so
// the sentence from an earlier greyed state is not handed on.
void GoalSayDoor(QPushButton* button, QLabel* infoLine, bool open, const QString& label, const QString& why) {
  button->setEnabled(open);
  button->setText(label);
  if (QWidget* holder = button->parentWidget()) Explain::For(holder, infoLine, open ? QString() : why);
}

}  // namespace

// Builds the doors as three rows of two. The info label has to exist before this runs, because
// each door is handed the pointer as it stands at this moment.
void GoalPage::BuildDoors(QVBoxLayout* pageLayout) {
  auto* box = new QWidget(this);
  box->setObjectName(QStringLiteral("GoalDoors"));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setSpacing(4);
  approveDoor =
      GoalDoor(box, grid, 0, 0, QStringLiteral("Approve"), QStringLiteral("goal.approve"), info, true);
  planThisDoor = GoalDoor(box, grid, 0, 1, QStringLiteral("Plan this..."), QStringLiteral("plan.plan-this"),
                          info, false);
  runStepDoor =
      GoalDoor(box, grid, 1, 0, QStringLiteral("Run Step"), QStringLiteral("goal.run-step"), info, false);
  runToCheckDoor = GoalDoor(box, grid, 1, 1, QStringLiteral("Run to Check"),
                            QStringLiteral("goal.run-to-check"), info, false);
  editStepDoor =
      GoalDoor(box, grid, 2, 0, QStringLiteral("Edit Step"), QStringLiteral("goal.edit-step"), info, false);
  revertDoor = GoalDoor(box, grid, 2, 1, QStringLiteral("Revert to Here"),
                        QStringLiteral("goal.revert-to-step"), info, false);
  approveDoor->setProperty("handRefuse", ModelHand::ApproveIsThePersons());
  // Index 2 makes the doors the third item of the page layout, so what is added to that layout
  // before this call decides where they appear.
  if (pageLayout) pageLayout->insertWidget(2, box);

  connect(approveDoor, &QPushButton::clicked, this, [this] { Approve(); });
  connect(planThisDoor, &QPushButton::clicked, this, [this] { emit PlanThisWanted(); });
  connect(runStepDoor, &QPushButton::clicked, this, [this] { RunStep(); });
  connect(runToCheckDoor, &QPushButton::clicked, this, [this] { RunToCheck(); });
  // The empty argument means that no particular field was pressed, so EditStep leaves ", at ..."
  // out of its announcement.
  connect(editStepDoor, &QPushButton::clicked, this, [this] { EditStep(QString()); });
  connect(revertDoor, &QPushButton::clicked, this, [this] { RevertToHere(); });
}

// Derives a few facts from the held read and the goal's folder, then gives each door a list of
// reasons in order of priority; the first one that holds greys the door. It returns at once while
// the doors are not built yet.
void GoalPage::NoteDoors() {
  if (!approveDoor) return;
  // The derived facts.
  const bool noPlan = !(haveShow && show.hasPlan);
  const bool folderRead = !disk.dir.isEmpty();
  // Both accounts of the log must be whole. Without a folder read, the engine's answer decides
  // alone.
  const bool logWhole = !noPlan && show.chainOk && (!folderRead || disk.chain.ok);
  // Revision 0 counts as approved; only a negative number means that no revision is.
  const bool approved = !noPlan && show.revision >= 0;
  bool awaiting = false;
  // With the folder read, a newer unapproved proposal counts as awaiting even when an earlier
  // revision is approved. From the engine's answer alone, a proposal awaits only while no revision
  // is approved.
  if (!noPlan)
    awaiting = folderRead ? disk.latestProposal > 0 && !disk.LatestProposalApproved()
                          : show.revision < 0 && show.proposal >= 0;
  const int nextIndex = approved ? GoalRecord::NextToRun(show) : -1;
  // Points into show.rows, so it holds only as long as the held read is not replaced.
  const GoalRowRead* next = nextIndex >= 0 ? &show.rows.at(nextIndex) : nullptr;
  const int nextChecked = next ? GoalRecord::NextCheckedRow(show, nextIndex) : -1;
  const GoalRowRead* selected = RowById(selectedRow);
  if (selectedRow.isEmpty()) selected = nullptr;

  // The shared reasons.
  const QString runningWhy = RunningWhy();
  const QString noPlanWhy = haveShow ? QStringLiteral("Nothing is proposed for this plan yet.")
                                     : (nothingWhy.isEmpty() ? WhyNoPlan() : nothingWhy);
  const QString damagedWhy = QStringLiteral("The plan log is damaged. Nothing runs until it is repaired.");
  const QString notApprovedWhy =
      awaiting ? QStringLiteral("proposal %1 is proposed; approve it first").arg(show.proposal)
               : QStringLiteral("Nothing is proposed or approved.");
  // Stays empty unless the next row is refused, asks or is a pick. Run Step is greyed by all
  // three, Run to Check only by the first two.
  QString blockedWhy;
  if (next && (next->plannedState == QLatin1String("refused") ||
               next->plannedState == QLatin1String("asks") || next->plannedState == QLatin1String("pick")))
    blockedWhy = QStringLiteral("%1 is %2: %3; nothing after it ran")
                     .arg(next->id,
                          next->plannedState == QLatin1String("pick") ? QStringLiteral("the person's pick")
                                                                      : next->plannedState,
                          next->said);

  // The first reason that holds; empty when the door is open.
  const auto first = [&](std::initializer_list<std::pair<bool, QString>> reasons) {
    // Order matters: a running action hides every other reason, and the later sentences can count
    // on the earlier conditions being false.
    for (const auto& [holds, why] : reasons)
      if (holds) return why;
    return QString();
  };

  QString why =
      first({{running, runningWhy},
             {noPlan, noPlanWhy},
             {!logWhole, damagedWhy},
             {!awaiting, QStringLiteral("proposal %1 is approved, as rev %2")
                             .arg(QString::number(show.proposal), QString::number(show.revision))}});
  // The count of revision files plus one: the engine's next number only while the
  // numbers have no gaps.
  GoalSayDoor(
      approveDoor, info, why.isEmpty(),
      awaiting ? QStringLiteral("Approve rev %1").arg(disk.revisions.size() + 1) : QStringLiteral("Approve"),
      why);

  why = first({{running, runningWhy},
               {noPlan, noPlanWhy},
               {!logWhole, damagedWhy},
               {!approved, notApprovedWhy},
               {!next, QStringLiteral("every row of %1 is done").arg(show.id)},
               {!blockedWhy.isEmpty(), blockedWhy}});
  QString label = QStringLiteral("Run Step");
  // The label counts along while a step runs: 65 seconds reads "Run Step  1:05". This is tested
  // before the window case, so a running step keeps its clock whatever row is next.
  if (running && runningLabel.startsWith(QLatin1String("step")))
    label = QStringLiteral("Run Step  %1").arg(Clock(RunningMs()));
  else if (next && next->does == QLatin1String("window"))
    label = QStringLiteral("Press Step");
  GoalSayDoor(runStepDoor, info, why.isEmpty(), label, why);

  // Every sentence in the list is built before any condition is tested, hence the null checks on
  // next inside the texts as well. When no row is left to run, the last three conditions are false
  // and the door stays open.
  why = first({{running, runningWhy},
               {noPlan, noPlanWhy},
               {!logWhole, damagedWhy},
               {!approved, notApprovedWhy},
               {next && (next->plannedState == QLatin1String("refused") ||
                         next->plannedState == QLatin1String("asks")),
                blockedWhy},
               {next && next->does == QLatin1String("window"),
                next ? QStringLiteral("%1 is a press in the window; Press Step presses it").arg(next->id)
                     : QString()},
               {next && next->state != QLatin1String("pick") && nextChecked == -1,
                next ? QStringLiteral("no row from %1 on carries a check").arg(next->id) : QString()}});
  // A clock that was never started has no usable elapsed time, so it counts as 0 and reads "0:00".
  label =
      running && runningLabel == QLatin1String("check")
          ? QStringLiteral("Run to Check  %1").arg(Clock(runningClock.isValid() ? runningClock.elapsed() : 0))
          : QStringLiteral("Run to Check");
  GoalSayDoor(runToCheckDoor, info, why.isEmpty(), label, why);

  // EditStep itself returns early while this door is disabled, so these reasons also govern calls
  // that do not come from the button.
  why = first(
      {{running, runningWhy},
       {noPlan, noPlanWhy},
       {!logWhole, damagedWhy},
       {!approved,
        QStringLiteral("nothing of %1 is approved yet, and an edit makes a revision of an approved plan")
            .arg(show.id)},
       {!selected, QStringLiteral("select the row to edit")},
       {selected && EditTarget(*selected).isEmpty(),
        selected ? QStringLiteral("%1 is %2 and carries no values to edit")
                       .arg(selected->id, selected->does == QLatin1String("window")
                                              ? QStringLiteral("a press in the window")
                                              : QStringLiteral("a row with no spec"))
                 : QString()}});
  GoalSayDoor(editStepDoor, info, why.isEmpty(), QStringLiteral("Edit Step"), why);

  // Any selected row will do here, including one with no values to edit.
  why = first({{running, runningWhy},
               {noPlan, noPlanWhy},
               {!logWhole, damagedWhy},
               {!approved,
                QStringLiteral("nothing of %1 is approved yet, so there is nothing to revert").arg(show.id)},
               {!selected, QStringLiteral("Select the row to go back to.")}});
  GoalSayDoor(revertDoor, info, why.isEmpty(), QStringLiteral("Revert to Here"), why);

  // Neither a missing plan nor a damaged log closes this door; it needs only an open project and
  // no running action.
  why = first({{running, runningWhy},
               {projectDir.isEmpty(), QStringLiteral("Open a project first. Plans are saved in it.")}});
  GoalSayDoor(planThisDoor, info, why.isEmpty(), QStringLiteral("Plan this..."), why);

  // Locked during an action, so that the goal cannot be switched through the chooser while it
  // runs.
  if (chooser) chooser->setEnabled(chooser->count() > 0 && !running);

  // Only a run with a recorded start time takes over the info line; other actions leave its text
  // alone.
  if (info && running && !runningSince.isEmpty()) {
    // The start is shown in local time, so 10:00:00 UTC reads 12:00:00 two hours east of it. A
    // text that does not parse shows as "-", with the raw text still in the brackets.
    const QDateTime since = QDateTime::fromString(runningSince, Qt::ISODateWithMs);
    info->setText(QStringLiteral("%1 running %2 since %3 (%4)")
                      .arg(runningRow, Clock(RunningMs()),
                           since.isValid() ? since.toLocalTime().toString(QStringLiteral("HH:mm:ss"))
                                           : QStringLiteral("-"),
                           runningSince));
  }
}

// Reads the doors back from the widgets instead of working them out again, so the lines are as
// current as the last NoteDoors. BuildDoors must have run first.
QStringList GoalPage::DoorsSaid() const {
  QStringList lines;
  for (QPushButton* door :
       {approveDoor, runStepDoor, runToCheckDoor, editStepDoor, revertDoor, planThisDoor}) {
    const QWidget* holder = door->parentWidget();
    lines.append(QStringLiteral("%1\t%2\t%3")
                     .arg(door->text(), door->isEnabled() ? QStringLiteral("able") : QStringLiteral("greyed"),
                          holder ? holder->toolTip() : QString()));
  }
  return lines;
}
