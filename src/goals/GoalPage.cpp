/*
 * Drives a page that shows one goal of the open project as a list of rows. SetProject picks the
 * first goal, OpenGoal checks its id, ReadDisk loads what is on disk at once, and ReadShow asks
 * the engine for the rest and redraws when the reply comes. File changes go through a short timer
 * to Settled, which repeats the two reads. Drawing works from shared members: haveShow chooses
 * between the plan and a "nothing" message, and haveCheck says whether check may be used. Code
 * that changes those members has to call Redraw afterwards, since the rows hold no state of their
 * own.
 */
#include "goals/GoalPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/Explain.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "goals/GoalPageParts.h"
#include "common/ModelHand.h"

// ---- pieces shared by the page's sources ----

QColor GoalInk::StateInk(const QString& state) {
  // Failure gets its own colour, while states that wait, were turned down or went out of date are
  // dimmed. A state not listed here, "done" among them, falls through to the light ink, so a new
  // state stays readable without an entry.
  if (state == QLatin1String("failed")) return kRed;
  if (state == QLatin1String("refused") || state == QLatin1String("asks") ||
      state == QLatin1String("stale") || state == QLatin1String("reverted"))
    return kDim;
  if (state == QLatin1String("window") || state == QLatin1String("pick") || state == QLatin1String("running"))
    return kBlue;
  return kLight;
}

GoalRowButton::GoalRowButton(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover, true);
}

// The row is a button filled with child widgets, so its size comes from their layout rather than
// from button text. Without a layout it asks for no space.
QSize GoalRowButton::sizeHint() const {
  return layout() ? layout()->sizeHint() : QSize(0, 0);
}

QSize GoalRowButton::minimumSizeHint() const {
  return layout() ? layout()->minimumSize() : QSize(0, 0);
}

bool GoalRowButton::hasHeightForWidth() const {
  return layout() && layout()->hasHeightForWidth();
}

// Lets wrapped text inside the row make it taller as the page narrows. Without a layout the answer
// is -1, Qt's value for a height that does not depend on width, which agrees with
// hasHeightForWidth returning false.
int GoalRowButton::heightForWidth(int width) const {
  return layout() ? layout()->totalHeightForWidth(width) : -1;
}

// Paints from the back forward: the fill, then the state bar over its left 3 pixels, then the
// focus outline over both. A checked row keeps its selection fill while hovered, because that test
// comes first.
void GoalRowButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (isChecked())
    painter.fillRect(rect(), QColor(0x2a, 0x3a, 0x4f));
  else if (underMouse())
    painter.fillRect(rect(), QColor(0x2f, 0x2f, 0x2f));
  if (bar.isValid()) painter.fillRect(QRect(0, 0, 3, height()), bar);
  if (hasFocus()) {
    painter.setPen(GoalInk::kBlue);
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one to stay inside the widget. A 200 by 30 row passes 199 by 29.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// The hover fill is read from underMouse() at paint time, so crossing the edge in either direction
// has to ask for a repaint.
void GoalRowButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  update();
}

void GoalRowButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

// ---- the page ----

namespace {

const QString kGoalOpenProjectFirst = QStringLiteral("Open a project first. Plans are saved in it.");

}  // namespace

// BuildPage comes first because it supplies the scroll area, rows layout and info line that
// everything below uses. The closing Redraw needs the chooser, doors and timers to exist already.
GoalPage::GoalPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GoalPage"));
  const SheetRows::Page frame = SheetRows::BuildPage(this, "GoalInfo");
  scroll = frame.scroll;
  rowsWidget = frame.body;
  rowsLayout = frame.rows;
  info = frame.info;
  HandId(info, QStringLiteral("goal.info"));
  HandId(rowsWidget, QStringLiteral("goal.rows"));
  rowsLayout->setContentsMargins(6, 6, 6, 6);
  rowsLayout->setSpacing(1);
  if (QWidget* bar = info->parentWidget(); bar && bar->layout())
    bar->layout()->setContentsMargins(8, 4, 8, 4);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* pageLayout = qobject_cast<QVBoxLayout*>(layout());

  // The reason is attached to this box and not to the combo box, because Redraw disables the combo
  // when there are no goals or a run is going, and a disabled widget takes no focus. The box stays
  // enabled and can still explain itself.
  chooserBox = new QWidget(this);
  chooserBox->setObjectName(QStringLiteral("GoalChooserBox"));
  auto* chooserLayout = new QHBoxLayout(chooserBox);
  chooserLayout->setContentsMargins(8, 6, 8, 6);
  chooser = new QComboBox(chooserBox);
  chooser->setObjectName(QStringLiteral("GoalChooser"));
  HandId(chooser, QStringLiteral("goal.open"));
  chooserLayout->addWidget(chooser, 1);
  TakesTabFocusForItsReason(chooserBox);
  Explain::For(chooserBox, info, WhyNoPlan());
  if (pageLayout) pageLayout->insertWidget(0, chooserBox);
  connect(chooser, &QComboBox::activated, this, [this](int index) { OpenGoal(chooser->itemText(index)); });

  BuildDoors(pageLayout);

  watcher = new QFileSystemWatcher(this);
  clock.setInterval(1000);
  connect(&clock, &QTimer::timeout, this, &GoalPage::NoteDoors);
  // Each change restarts this single-shot timer, so a burst of writes leads to one read once
  // things are quiet for 250 ms. Changes at 0, 100 and 200 ms give one read at about 450 ms.
  settle.setSingleShot(true);
  settle.setInterval(250);
  connect(&settle, &QTimer::timeout, this, &GoalPage::Settled);
  connect(watcher, &QFileSystemWatcher::fileChanged, this, [this] { settle.start(); });
  connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] { settle.start(); });

  Redraw();
}

QString GoalPage::WhyNoPlan() {
  return QStringLiteral("No plan is open. Use Plan to create one in the open project.");
}

QString GoalPage::WhyPickIsThePersons() {
  // One sentence for the Pick buttons and for the model's hand that is refused them.
  return ModelHand::PickIsThePersons();
}

QString GoalPage::ProjectName() const {
  // The path is cleaned first because a trailing slash would leave an empty file name:
  // "/work/demo/" gives "demo".
  return QFileInfo(QDir::cleanPath(projectDir)).fileName();
}

QStringList GoalPage::Dir() const {
  return {QStringLiteral("--dir"), projectDir};
}

QString GoalPage::RunningWhy() const {
  return QStringLiteral("running %1  %2")
      .arg(runningLabel, Clock(runningClock.isValid() ? runningClock.elapsed() : 0));
}

// Gate for ids that are about to become engine arguments. why is written only on refusal, so a
// caller must not read it after true. Both values go into a single arg call, so a "%2" inside a
// bad id is shown as typed and not filled in.
bool GoalPage::IdGoes(const QString& kind, const QString& id, QString& why) {
  if (GoalRecord::IsGoalId(id)) return true;
  why = QStringLiteral(
            "%1 was not handed to the engine: a %2 id is 1 to 32 lower-case letters, digits and hyphens, "
            "not starting with a hyphen")
            .arg(id, kind);
  return false;
}

// Refilling loses the current choice and leaves the first goal selected, so a caller with a goal
// open has to set the text again, as Settled does.
void GoalPage::FillChooser(const QStringList& goals) {
  const QSignalBlocker block(chooser);
  chooser->clear();
  chooser->addItems(goals);
}

// Forgets everything about the former project before listing the new one, so no row, check or
// answer carries over. Clearing goalId also makes a show reply still on its way fail its test in
// ReadShow.
void GoalPage::SetProject(const QString& dir) {
  projectDir = dir;
  goalId.clear();
  selectedRow.clear();
  haveShow = false;
  haveCheck = false;
  answer.clear();
  const QStringList goals = projectDir.isEmpty() ? QStringList() : GoalRecord::GoalsIn(projectDir);
  FillChooser(goals);
  Watch();
  if (!goals.isEmpty()) {
    OpenGoal(goals.first());
    return;
  }
  // State 4 lies outside the 0 to 3 range that Redraw hands to SayNothing, so this text becomes
  // the reason on the plain "no plan open" line.
  ShowNothing(projectDir.isEmpty()
                  ? kGoalOpenProjectFirst
                  : QStringLiteral("nothing to show: %1 holds no goals/ directory with a goal.json in it")
                        .arg(ProjectName()),
              static_cast<SheetRows::ReadState>(4));
}

// Order matters once the id is accepted: goalId is set first because the watch and both reads use
// it, and the disk is read before the engine is asked, so the disk data is in place when the reply
// redraws the page.
void GoalPage::OpenGoal(const QString& id) {
  QString why;
  if (!IdGoes(QStringLiteral("goal"), id, why)) {
    // Named by the Assist page or by an engine answer; never handed on as an operand.
    goalId.clear();
    selectedRow.clear();
    haveCheck = false;
    answer = why;
    answerWarns = true;
    // With goalId now empty this drops the watches on the former goal and keeps just the goals
    // directory.
    Watch();
    ShowNothing(why, static_cast<SheetRows::ReadState>(4));
    return;
  }
  goalId = id;
  selectedRow.clear();
  haveCheck = false;
  answer.clear();
  {
    const QSignalBlocker block(chooser);
    chooser->setCurrentText(id);
  }
  // The disk read renews the watch for this goal.
  ReadDisk();
  ReadShow();
}

// Rebuilds the whole watch list from projectDir and goalId, so it can be called again at any time
// without leaving paths of an earlier goal behind. Paths that do not exist yet are skipped; the
// next call picks them up.
void GoalPage::Watch() {
  if (const QStringList files = watcher->files(); !files.isEmpty()) watcher->removePaths(files);
  if (const QStringList dirs = watcher->directories(); !dirs.isEmpty()) watcher->removePaths(dirs);
  if (projectDir.isEmpty()) return;
  const QDir goals(QDir(projectDir).filePath(QStringLiteral("goals")));
  if (!QFileInfo(goals.path()).isDir()) return;
  watcher->addPath(goals.path());
  if (goalId.isEmpty()) return;
  const QString log = goals.filePath(goalId + QStringLiteral("/events.jsonl"));
  if (QFileInfo(log).isFile()) watcher->addPath(log);
  for (const char* folder : {"/revisions", "/proposed"}) {
    const QString path = goals.filePath(goalId + QLatin1String(folder));
    if (QFileInfo(path).isDir()) watcher->addPath(path);
  }
}

// Runs after file changes have gone quiet. Goals may have been added or removed, so the chooser is
// refilled and the open goal selected again before the reads.
void GoalPage::Settled() {
  // A run's own answer reads the goal again; a re-read now would race it.
  if (running) return;
  FillChooser(projectDir.isEmpty() ? QStringList() : GoalRecord::GoalsIn(projectDir));
  {
    const QSignalBlocker block(chooser);
    chooser->setCurrentText(goalId);
  }
  if (goalId.isEmpty()) {
    // The other path gets its watch renewed inside ReadDisk; with no goal open that read is
    // skipped, so it is done here.
    Watch();
    Redraw();
    return;
  }
  ReadDisk();
  ReadShow();
}

void GoalPage::ReadDisk() {
  ++diskReads;
  // Watched again before each read: the engine may have made the log since the last
  // watch, or replaced it by a rename, which ends the watch of the file that was there.
  // A change after this point is seen, and one before it is in what is read now.
  Watch();
  disk = GoalRecord::ReadDir(projectDir, goalId);
  const bool current = disk.chain.checkCurrent && !disk.chain.lastCheck.isEmpty();
  // A logged check is adopted only when none is held and the log still counts it as current. Once
  // the log says it is not current, a held check is dropped, including one handed in through
  // ShowRead.
  if (!haveCheck && current) {
    check = GoalRecord::CheckFromEvent(disk.chain.lastCheck);
    haveCheck = true;
    checkNote =
        QStringLiteral("the check logged at %1").arg(GoalRecord::Cell(disk.chain.lastCheck.value("at")));
  } else if (haveCheck && !disk.chain.checkCurrent) {
    haveCheck = false;
  }
}

// Asks the engine without blocking the page. showAsks numbers the requests, and the reply is
// matched on both number and goal: the number catches a newer request, the goal catches one that
// was closed with no new request made.
void GoalPage::ReadShow() {
  if (goalId.isEmpty() || projectDir.isEmpty() || !GoalRecord::IsGoalId(goalId)) return;
  const int ask = ++showAsks;
  const QString asked = goalId;
  Engine::RunJsonAsync(
      this, {QStringLiteral("goal"), QStringLiteral("show"), goalId, QStringLiteral("--dir"), projectDir},
      [this, asked, ask](const EngineReply& reply) {
        // Only the latest ask is answered: an older show of the same goal that comes
        // late would put back what the newer one replaced.
        if (ask != showAsks || goalId != asked) return;
        if (!reply.ran) {
          ShowNothing(reply.reason, SheetRows::ReadState::Refused);
          return;
        }
        // Exit codes 0, 2 and -2 go on to the parser, since their output may still hold a readable
        // plan. If it does not after -2, the reply's own reason is shown instead of the parser's
        // complaint.
        if (reply.exitCode != 0 && reply.exitCode != 2 && reply.exitCode != -2) {
          ShowNothing(reply.sentence(), SheetRows::ReadState::Refused);
          return;
        }
        GoalShowRead read;
        QString why;
        if (!GoalRecord::ReadShowText(reply.out, read, why)) {
          ShowNothing(reply.exitCode == -2 ? reply.reason : why, SheetRows::ReadState::Unreadable);
          return;
        }
        show = read;
        haveShow = true;
        nothingState = static_cast<int>(SheetRows::ReadState::Read);
        Redraw();
        emit Changed();
      },
      120000);
  // The "asking" message is drawn only when there is no plan on the page. During a refresh the
  // rows stay up until the reply replaces them, so the page does not flicker.
  if (!haveShow) {
    nothingState = static_cast<int>(SheetRows::ReadState::Asking);
    Redraw();
  }
}

// Puts ready-made reads on the page without asking the engine or reading the disk. A null given
// means there is no check, and one held from before is switched off.
void GoalPage::ShowRead(const GoalShowRead& read, const GoalOnDisk& onDisk, const GoalCheckRead* given) {
  show = read;
  haveShow = true;
  disk = onDisk;
  goalId = read.id;
  nothingState = static_cast<int>(SheetRows::ReadState::Read);
  if (given) {
    check = *given;
    haveCheck = true;
    checkNote = QStringLiteral("The check given to this page.");
  } else {
    haveCheck = false;
  }
  Redraw();
  emit Changed();
}

void GoalPage::ShowAnswer(const QString& text, bool warns) {
  answer = text.trimmed();
  answerWarns = warns;
  Redraw();
}

// Replaces the plan with a reason. Turning haveShow off is what sends Redraw down its "nothing"
// branch, so a failed refresh takes down the rows that were there.
void GoalPage::ShowNothing(const QString& why, SheetRows::ReadState state) {
  nothingState = static_cast<int>(state);
  haveShow = false;
  nothingWhy = why;
  Redraw();
  emit Changed();
}

// Counts rows whose state is exactly "done" against all rows: 3 done out of 7 gives "Plan  3 / 7".
QString GoalPage::StripWord() const {
  if (!HasPlan()) return QStringLiteral("Plan  none");
  qsizetype done = 0;
  for (const GoalRowRead& row : show.rows)
    if (row.state == QLatin1String("done")) ++done;
  return QStringLiteral("Plan  %1 / %2").arg(QString::number(done), QString::number(show.rows.size()));
}

QString GoalPage::InfoLine() const {
  return info ? info->text() : QString();
}

bool GoalPage::FocusControl(const QString& name, QString& why) {
  return SheetRows::Reach(this, info, "row", "plan page", name, why);
}

// The pointer leads into show.rows, so it goes bad as soon as show is replaced by a reply or by
// ShowRead. Use it at once and test for null; if ids repeat, the first row wins.
const GoalRowRead* GoalPage::RowById(const QString& id) const {
  for (const GoalRowRead& row : show.rows)
    if (row.id == id) return &row;
  return nullptr;
}

// A start time given as text is preferred over the local timer, which serves when that text is
// empty or does not parse. A start that lies ahead of this machine's clock counts as 0, not as a
// negative time.
qint64 GoalPage::RunningMs() const {
  if (!runningSince.isEmpty()) {
    const QDateTime since = QDateTime::fromString(runningSince, Qt::ISODateWithMs);
    if (since.isValid()) return qMax<qint64>(0, since.msecsTo(QDateTime::currentDateTimeUtc()));
  }
  return runningClock.isValid() ? runningClock.elapsed() : 0;
}

// Formats whole seconds as minutes and two-digit seconds: 65999 ms is 65 s and gives "1:05".
// Minutes do not roll over into hours, so 3725000 ms gives "62:05".
QString GoalPage::Clock(qint64 ms) {
  const qint64 s = qMax<qint64>(0, ms) / 1000;
  return QStringLiteral("%1:%2").arg(QString::number(s / 60),
                                     QStringLiteral("%1").arg(s % 60, 2, 10, QChar('0')));
}

// Adds one row and records it in saidLines as word, tab, text, so that list matches what is drawn
// as long as rows are added through here. An empty name leaves the cell without a reason attached.
QLabel* GoalPage::Line(QVBoxLayout* layout, const QString& word, const QString& text, const QColor& colour,
                       const QString& name, const QString& why, int indent) {
  auto* line = new QWidget(rowsWidget);
  auto* lineLayout = new QHBoxLayout(line);
  lineLayout->setContentsMargins(indent, 0, 0, 0);
  lineLayout->setSpacing(0);
  line->setMinimumHeight(22);
  QLabel* cell = SheetRows::ValueCell(line, text, colour);
  lineLayout->addWidget(cell, 1);
  layout->addWidget(line);
  saidLines.append(QStringLiteral("%1\t%2").arg(word, text));
  if (!name.isEmpty()) SheetRows::MarkReasoned(cell, info, name, why);
  return cell;
}

// The colour goes to the left bar alone and the text stays light, so a long sentence remains
// readable whatever its state. The style sheet set here replaces the one on the cell.
QLabel* GoalPage::Barred(QVBoxLayout* layout, const QString& word, const QString& text, const QColor& colour,
                         const QString& name, const QString& why, int indent) {
  QLabel* cell = Line(layout, word, text, GoalInk::kLight, name, why, indent);
  cell->setStyleSheet(
      QStringLiteral(
          "background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;")
          .arg(GoalInk::kLight.name(), colour.name()));
  return cell;
}

// Clears saidLines, rows and info line together and builds them afresh, so nothing from the last
// drawing lingers. The doors are refreshed last, after the rows stand.
void GoalPage::Redraw() {
  saidLines.clear();
  SheetRows::WipeLayout(rowsLayout);
  SheetRows::ResetInfo(info);

  const bool anyGoal = chooser->count() > 0;
  chooser->setEnabled(anyGoal && !running);
  const QString chooserWhy =
      anyGoal ? QStringLiteral("goals in %1").arg(ProjectName())
              : (projectDir.isEmpty() ? QStringLiteral("no project is open")
                                      : QStringLiteral("%1 holds no goal").arg(ProjectName()));
  Explain::For(chooserBox, info, chooserWhy);

  if (haveShow) {
    DrawHeader();
    DrawQuestions();
    for (const GoalRowRead& row : show.rows) DrawRow(row);
    DrawUnshown();
  } else {
    SheetRows::Heading(rowsLayout, rowsWidget, saidLines, QStringLiteral("Plan"), false);
    // nothingState is a plain int that can hold values outside 0 to 3. Those must not reach
    // SayNothing, so they get a default row instead.
    const SheetRows::NothingRow row =
        nothingState >= 0 && nothingState <= 3
            ? SheetRows::SayNothing(static_cast<SheetRows::ReadState>(nothingState), nothingWhy)
            : SheetRows::NothingRow{};
    if (row.shown) {
      Line(rowsLayout, QStringLiteral("nothing"), row.name, row.colour, QStringLiteral("GoalNothingState"),
           row.reason);
      Barred(rowsLayout, QStringLiteral("said"), row.value, row.colour, QStringLiteral("GoalNothing"),
             row.reason);
    } else {
      Line(rowsLayout, QStringLiteral("nothing"), QStringLiteral("no plan open"), GoalInk::kDim,
           QStringLiteral("GoalNothing"), nothingWhy.isEmpty() ? WhyNoPlan() : nothingWhy);
    }
    if (!answer.isEmpty())
      Barred(rowsLayout, QStringLiteral("answer"), answer, GoalInk::kDim, QStringLiteral("GoalAnswer"),
             SheetRows::kEngineSentenceUnchanged);
  }
  // Takes up the spare height so that a short list stays at the top.
  rowsLayout->addStretch(1);
  NoteDoors();
}

void GoalPage::DrawUnshown() {
  QStringList unshown = show.extra;
  // check may still hold an old value while haveCheck is false, so its members count only when the
  // flag is set. With {b, a} from show and {a, c} from check the line reads "a, b, c".
  if (haveCheck) unshown += check.extra;
  unshown.removeDuplicates();
  std::sort(unshown.begin(), unshown.end());
  if (unshown.isEmpty()) {
    Line(rowsLayout, QStringLiteral("unshown"), QStringLiteral("not shown  nothing"), GoalInk::kDim,
         QStringLiteral("GoalUnshown"),
         QStringLiteral("every member goal show and goal check wrote is read by this page"));
  } else {
    Line(rowsLayout, QStringLiteral("unshown"),
         QStringLiteral("not shown  %1").arg(unshown.join(QStringLiteral(", "))), GoalInk::kPale,
         QStringLiteral("GoalUnshown"),
         QStringLiteral(
             "members the engine wrote that this page draws no row for, named rather than dropped"));
  }
}

// Redraw rebuilds the rows, so the new row has no usable position yet. Scrolling waits for the
// event loop and then finds the row by name, not through a pointer that another redraw could
// outdate. An empty id clears the selection and leaves the scroll position alone.
void GoalPage::Select(const QString& rowId) {
  selectedRow = rowId;
  Redraw();
  QPointer<QScrollArea> area = scroll;
  QTimer::singleShot(0, this, [this, area, rowId] {
    if (!area || rowId.isEmpty()) return;
    // The rows laid out and the scroll range worked out before the row's place is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* row = rowsWidget->findChild<QWidget*>(QStringLiteral("GoalRow_%1").arg(rowId));
    // Leaves a 6 pixel gap above the row: one at y 300 scrolls to 294. The scroll bar clamps
    // values outside its range, so the first and last rows need no special case.
    if (row) area->verticalScrollBar()->setValue(row->y() - 6);
  });
  emit Changed();
}
