/*
 * Shows the assistant's questions and answers as a column of cards and keeps a tab-separated text
 * line for nearly every row beside them. Lines of the project's asks file, exchanges still in
 * flight and answers waiting for their file line meet in Merge(), which builds shown and calls
 * Redraw(). Redraw() says the lines of each plain question and answer first, makes a signature of
 * them, and reuses the old card when the signature is the same. Older cards of a long history wait
 * in placeholder runs that call back into DrawSeen() once painted. The drawing methods share
 * layout, said and linesOnly, so whoever swaps or sets one of these has to put it back before
 * anything else draws.
 */
#include "assist/AsksColumn.h"

#include "assist/AnswerText.h"
#include "assistrecords/AskRecord.h"
#include "assist/AssistCells.h"
#include "assist/SlmState.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "sheets/SheetRows.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QPushButton>
#include <QTimer>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace AssistCells;

namespace {

// The form with milliseconds is tried first, then plain ISO. Text that fits neither gives an
// invalid time, which callers must test before they compare or subtract.
QDateTime AsksWhenOf(const QString& at) {
  QDateTime when = QDateTime::fromString(at, Qt::ISODateWithMs);
  if (!when.isValid()) when = QDateTime::fromString(at, Qt::ISODate);
  return when;
}

// The time is turned from its own zone to local time: 10:00 UTC reads "12:00" on a computer two
// hours ahead. An unreadable time gives "-".
QString AsksClockOf(const QString& at) {
  const QDateTime when = AsksWhenOf(at);
  return when.isValid() ? when.toLocalTime().toString(QStringLiteral("HH:mm")) : QStringLiteral("-");
}

// The whole seconds waited since a time until now, never below 0.
QString AsksWaitedFor(const QDateTime& since, const QDateTime& now) {
  // secsTo() gives 0 for an invalid time, so without this test a missing start would read as "0 s"
  // instead of "-".
  if (!since.isValid()) return QStringLiteral("-");
  // The explicit qint64 is needed because secsTo() returns that type and the 0 is an int. If the
  // clock is set back to 5 seconds before the start, -5 becomes "0 s".
  return QStringLiteral("%1 s").arg(std::max<qint64>(0, since.secsTo(now)));
}

// The sources that were also attachments first, then the others, each once.
QStringList AsksOrderedGrounds(const AskExchange& e) {
  // For grounds a, b, a, c with c attached, first is [c] and second is [a, b, a], and the result
  // is c, a, b. The file's order holds within both groups.
  QSet<QString> refs;
  for (const AskAttachment& attachment : e.attachments) refs.insert(attachment.ref);
  QStringList first;
  QStringList second;
  for (const QString& ground : e.grounds) (refs.contains(ground) ? first : second) << ground;
  QStringList ordered;
  for (const QString& ground : first + second)
    if (!ordered.contains(ground)) ordered << ground;
  return ordered;
}

// Makes a wrapped, selectable label and adds it to the layout. Plain text is set because a QLabel
// otherwise guesses the format, and a question holding tags would be rendered instead of shown as
// typed.
void AsksText(QWidget* parent, QVBoxLayout* layout, const QString& text, const QColor& colour,
              const QString& objectName) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(objectName);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setStyleSheet(Style::Ink(colour, false));
  layout->addWidget(label);
}

// A run of cards a person has not seen yet: it stands in at a likely height and has
// their widgets drawn once it is first painted, after the paint.
class AsksLaterCard : public QWidget {
 public:
  // The minimum height stands for cards that do not exist yet, 150 for each: a run of 4 takes 600,
  // so the scroll range is roughly right before anything is drawn.
  AsksLaterCard(QWidget* parent, qsizetype cards, std::function<void(QWidget*)> drawing)
      : QWidget(parent), draw(std::move(drawing)) {
    setMinimumHeight(int(cards) * kLikelyHeight);
  }

 protected:
  // Child widgets are not made inside the paint itself: the zero timer runs once control is back
  // in the event loop, and is dropped if this widget is deleted first. The flag is set before
  // that, so a second paint in between cannot queue a second drawing, which would fill the card
  // twice.
  void paintEvent(QPaintEvent*) override {
    if (asked) return;
    asked = true;
    QTimer::singleShot(0, this, [this] { draw(this); });
  }

 private:
  static constexpr int kLikelyHeight = 150;
  std::function<void(QWidget*)> draw;
  bool asked = false;
};

}  // namespace

AsksColumn::AsksColumn(SlmState* slm, QLabel* info, QWidget* parent) : QWidget(parent), infoLine(info), state(slm) {
  layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  watcher = new QFileSystemWatcher(this);
  // Both signals lead to a full reread. The directory signal catches an asks file that appears or
  // is replaced after the watch was set.
  connect(watcher, &QFileSystemWatcher::fileChanged, this, [this] { ReadFile(); });
  connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] { ReadFile(); });
  // The cards show who answered, which the provider list names.
  if (state) connect(state, &SlmState::ProvidersRead, this, [this] { Redraw(); });
  clock = new QTimer(this);
  // Counts the seconds of questions in flight. Redraw() starts it when it has drawn a waiting cell
  // and stops it when there is none.
  clock->setInterval(1000);
  connect(clock, &QTimer::timeout, this, [this] { Tick(); });
  streamTimer = new QTimer(this);
  // Fires once for each start. Redraw() stops it, because cards drawn anew need no delayed update.
  streamTimer->setSingleShot(true);
  connect(streamTimer, &QTimer::timeout, this, [this] { ShowPendingStream(); });
  // Draws the empty column. It must come last here, as Redraw() uses the layout and stops both
  // timers.
  Redraw();
}

AsksColumn::~AsksColumn() = default;

// Merge() sorts live exchanges by comparing these stamps as text. That equals time order as long
// as they share one format and one zone, which UTC with milliseconds gives.
QString AsksColumn::NowText() const { return now().toUTC().toString(Qt::ISODateWithMs); }

// An exchange is known by its hash, and until it has one by "live:" and its question, so unhashed
// exchanges with the same question share a key. The key leads to the applying state and is part of
// the card signature.
QString AsksColumn::KeyOf(const AskExchange& exchange) {
  return exchange.hash.isEmpty() ? QStringLiteral("live:%1").arg(exchange.question) : exchange.hash;
}

// Turns the column to a project folder; an empty one means no project, so nothing is watched and
// no file is read. Reading the same folder again keeps the exchanges in flight, the matched
// answers and the open details, while a different folder drops them, since they belong to the
// former project.
void AsksColumn::Read(const QString& folder) {
  if (folder != project) {
    liveAsks.clear();
    answeredAwaiting.clear();
    answeredByHash.clear();
    goalShows.clear();
    cards.clear();
    goalEdits.clear();
    goalEditSaid.clear();
    openAnswers.clear();
  }
  project = folder;
  // The old watches go first, or changes in the former project would still cause rereads here. The
  // test keeps Qt from warning about an empty list.
  const QStringList watched = watcher->files() + watcher->directories();
  if (!watched.isEmpty()) watcher->removePaths(watched);
  if (!project.isEmpty()) {
    const QString file = QDir(project).filePath(QString::fromLatin1(kAsksFile));
    const QString folderOfFile = QFileInfo(file).absolutePath();
    // The watcher cannot take a path that does not exist, so the project folder stands in while
    // the folder of the asks file is missing.
    watcher->addPath(QFileInfo(folderOfFile).isDir() ? folderOfFile : project);
    if (QFileInfo::exists(file)) watcher->addPath(file);
  }
  ReadFile();
}

// Reads the file from the start each time instead of appending, so changed and removed lines are
// followed too. Everything is reset first: a file that cannot be opened leaves no lines and
// fileFound false, and the heading then says "This session".
void AsksColumn::ReadFile() {
  fileAsks.clear();
  fileFound = false;
  unreadableLines = 0;
  if (!project.isEmpty()) {
    const QString path = QDir(project).filePath(QString::fromLatin1(kAsksFile));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      fileFound = true;
      fileAsks = AskRecord::ReadAsks(QString::fromUtf8(file.readAll()), unreadableLines);
      // The watcher lets go of a file that is removed or renamed, which is how many programs save.
      // Adding the path again on a read keeps later changes coming.
      if (!watcher->files().contains(path)) watcher->addPath(path);
    }
  }
  // Has to run before Merge(), which looks up the answers paired here by hash.
  MatchAnswers();
  // Asks for the goals of plan lines that goalShows does not hold yet; a goal already held is not
  // asked for again when the file changes.
  for (const AskExchange& line : std::as_const(fileAsks))
    if (line.kind == AskExchange::Kind::Plan && !line.goal.isEmpty() && !goalShows.contains(line.goal))
      AskGoal(line.goal);
  Merge();
}

// Pairs each waiting answer with the file line written for it, by question text, so that one
// exchange does not show as two. Plan and acted lines take no answer, nor does a line that already
// has one or whose hash is in hashesAtAsk. That last test keeps an answer off an older line with
// the same question.
void AsksColumn::MatchAnswers() {
  for (const AskExchange& line : std::as_const(fileAsks)) {
    if (line.kind == AskExchange::Kind::Plan || line.acted) continue;
    if (answeredByHash.contains(line.hash) || hashesAtAsk.contains(line.hash)) continue;
    for (qsizetype i = 0; i < answeredAwaiting.size(); ++i) {
      if (answeredAwaiting.at(i).question != line.question) continue;
      // takeAt() gives the answer to this line alone. The loop must end here, as the later indexes
      // have moved; with two equal questions waiting, the first in the list goes to the first free
      // line.
      answeredByHash.insert(line.hash, answeredAwaiting.takeAt(i));
      break;
    }
  }
}

// Builds shown from the file lines in file order, followed by the live exchanges in order of time,
// and draws it. The file lists themselves are left as read.
void AsksColumn::Merge() {
  shown.clear();
  shown.reserve(fileAsks.size() + liveAsks.size() + answeredAwaiting.size());
  for (const AskExchange& line : std::as_const(fileAsks)) {
    shown << line;
    const auto matched = answeredByHash.constFind(line.hash);
    if (matched != answeredByHash.constEnd()) {
      // These members are taken from the matched answer and replace the line's own; all others
      // stay as the file has them.
      AskExchange& copy = shown.last();
      copy.routed = matched->routed;
      copy.route = matched->route;
      copy.escalated = matched->escalated;
      copy.limitsSay = matched->limitsSay;
      copy.sentSource = matched->sentSource;
      copy.sentPlan = matched->sentPlan;
    }
  }
  QList<AskExchange> live = liveAsks + answeredAwaiting;
  // A stable sort keeps exchanges with equal stamps in their present order, those of liveAsks
  // before those of answeredAwaiting.
  std::stable_sort(live.begin(), live.end(),
                   [](const AskExchange& a, const AskExchange& b) { return a.at < b.at; });
  shown << live;
  Redraw();
  // Any change of the count is told, a smaller one too. The signal follows Redraw(), so a listener
  // finds the new cards in place.
  if (shown.size() != shownCount) {
    shownCount = int(shown.size());
    emit Grew();
  }
}

// Puts the given lines in place of those read from the file, until the next ReadFile().
// MatchAnswers() is not run here, so waiting answers stay separate entries, while pairs made
// earlier still apply through their hash.
void AsksColumn::ShowLines(const QList<AskExchange>& lines, int unreadable, bool found) {
  fileAsks = lines;
  unreadableLines = unreadable;
  fileFound = found;
  Merge();
}

// Shows a plan question at once, before any line for it is in the file. The entry stays in
// liveAsks until PlanAnswered() takes it out.
void AsksColumn::PlanAsking(const QString& intent) {
  AskExchange asking;
  asking.kind = AskExchange::Kind::Asking;
  asking.at = NowText();
  asking.question = intent;
  // The goal "-" tells a plan question in flight from an ordinary one: PlanAnswered() searches for
  // it and DrawQuestion() shows the "plan" tag by it.
  asking.goal = QStringLiteral("-");
  liveAsks << asking;
  Merge();
}

// Ends the newest plan question in flight. On success its entry is dropped and the file's plan
// line takes its place; on refusal the same entry comes back as Refused with its question and time
// kept.
void AsksColumn::PlanAnswered(bool ok, const QString& goal, const QString& sentence) {
  AskExchange plan;
  // Searches from the end, so with two plan questions waiting the later one is taken.
  for (qsizetype i = liveAsks.size() - 1; i >= 0; --i) {
    if (liveAsks.at(i).kind == AskExchange::Kind::Asking && liveAsks.at(i).goal == QLatin1String("-")) {
      plan = liveAsks.takeAt(i);
      break;
    }
  }
  if (ok) {
    RefreshGoal(goal);
    // The engine has written the plan line by now.
    ReadFile();
    return;
  }
  plan.kind = AskExchange::Kind::Refused;
  // Nothing was waiting if the time is empty; the refusal is still shown, stamped now and without
  // a question.
  if (plan.at.isEmpty()) plan.at = NowText();
  plan.refusal = sentence;
  liveAsks << plan;
  Merge();
}

// An unchanged flag costs no redraw. The flag is part of CardSignature(), so after a real change
// no card drawn in the other mode is reused.
void AsksColumn::SetCompact(bool on) {
  if (on == compact) return;
  compact = on;
  Redraw();
}

// Gives null for a goal without a card. The table is emptied at the start of each Redraw(), so a
// result is good until the next one and should not be stored.
QWidget* AsksColumn::CardOf(const QString& goal) const {
  const auto found = cards.constFind(goal);
  return found == cards.constEnd() ? nullptr : found->data();
}

// Returns the name for the head line and fills tags and host from the provider with the same id.
// Both are cleared first, so an unknown provider leaves them empty and not with the caller's old
// values. With a rung "t1" and a name "abc" the result is "T1  abc"; without a name it is "-".
QString AsksColumn::HeadWho(const AskExchange& e, QString& tags, QString& host) const {
  tags.clear();
  host.clear();
  if (state) {
    for (const SlmProvider& provider : state->Providers()) {
      if (provider.id != e.provider) continue;
      tags = provider.tags.join(QStringLiteral("  "));
      host = AssistCells::HostOf(provider.endpoint);
    }
  }
  // The host the exchange itself reports wins over the provider's endpoint, unless it is empty or
  // just "local".
  if (!e.ranOnHost.isEmpty() && e.ranOnHost != QLatin1String("local")) host = e.ranOnHost;
  const QString who = e.Who();
  if (who.isEmpty()) return QStringLiteral("-");
  return e.rung.isEmpty() ? who : QStringLiteral("%1  %2").arg(e.rung.toUpper(), who);
}

QString AsksColumn::DemoWho(const AskExchange& e, QString& tags, QString& host) const {
  return HeadWho(e, tags, host);
}

// Rebuilds the column in a single pass over shown, with steps placed between by time. Finished
// cards are first taken out of the old rows, then the rest is wiped, each card is reused, drawn or
// left waiting, and at last the cards nobody claimed are deleted. Both ways out have to call
// dropKept() and settle the clock.
void AsksColumn::Redraw() {
  // The clocks hold indexes into said, and askingCells holds indexes and cells of the former
  // drawing, so all of them are emptied together.
  said.clear();
  cards.clear();
  clocks.clear();
  // The cards drawn now carry the latest streamed text already.
  streamPending = false;
  streamTimer->stop();
  askingCells.clear();
  // The cards of the last redraw, by what they said: one that says the same again is
  // moved into place, not drawn anew. Taken out of their rows first, they outlive the wipe.
  QHash<QString, QPointer<QWidget>> kept = std::exchange(drawnCards, {});
  for (const QPointer<QWidget>& card : std::as_const(kept)) {
    if (!card) continue;
    // A card drawn straight into the column just leaves the layout. One drawn inside a waiting run
    // is a child of that run and would be deleted with it, so it is moved to the column first.
    if (card->parentWidget() == this)
      layout->removeWidget(card);
    else
      card->setParent(this);
  }
  Wipe(layout);
  // Reused cards were taken out of kept, so what is left has no place any more. It is hidden at
  // once because deleteLater() waits for the event loop, and until then the widget would still be
  // painted over the column.
  const auto dropKept = [&kept] {
    for (const QPointer<QWidget>& card : std::as_const(kept)) {
      if (!card) continue;
      card->hide();
      card->deleteLater();
    }
  };
  Heading(this, layout, said, QStringLiteral("Questions"),
          fileFound ? QStringLiteral("%1  %2").arg(QString::fromLatin1(kAsksFile)).arg(fileAsks.size())
                    : QStringLiteral("This session"),
          kGrey);
  if (unreadableLines > 0) {
    QLabel* cell = Pairs(this, layout, said, QStringLiteral("asks"), QStringLiteral("unreadable"),
                         {QStringLiteral("%1 lines").arg(unreadableLines)}, {kRed}, false);
    SheetRows::MarkReasoned(cell, infoLine, QStringLiteral("AssistAsksUnreadable"),
                            QStringLiteral("%1: lines that are not an ask or a plan line")
                                .arg(QString::fromLatin1(kAsksFile)));
  }
  // Steps without any question are still drawn, so the column counts as empty when both lists are.
  // This way out skips the end of the method and therefore drops the old cards and stops the clock
  // itself.
  if (shown.isEmpty() && steps.isEmpty()) {
    const bool open = !project.isEmpty();
    QLabel* cell = Pairs(this, layout, said, QStringLiteral("asks"), QString(),
                         {open ? QStringLiteral("No questions") : QStringLiteral("No project open")}, {kGrey}, false);
    SheetRows::MarkReasoned(cell, infoLine, QStringLiteral("AssistAsksNone"),
                            open ? QStringLiteral("%1  lines 0").arg(QString::fromLatin1(kAsksFile))
                                 : QStringLiteral("Project -"));
    layout->addStretch(1);
    dropKept();
    // No question waits in an empty column: its clock has nothing left to count.
    clock->stop();
    return;
  }
  // The newest plan line of each goal carries the goal's card.
  QMap<QString, qsizetype> newestOf;
  // insert() replaces an earlier index: with plan lines of one goal at 2 and 5, the map ends at 5,
  // and that line alone carries the card.
  for (qsizetype k = 0; k < shown.size(); ++k)
    if (shown.at(k).kind == AskExchange::Kind::Plan) newestOf.insert(shown.at(k).goal, k);
  // The hand's steps stand among the questions by their time: those before a question
  // above it, those while it was in flight or before its answer between it and its card.
  qsizetype cursor = 0;
  // The older cards wait in runs of a few, so that a long history makes few widgets.
  QList<QPair<qsizetype, QString>> waiting;
  const auto drawWaiting = [this, &waiting] {
    if (waiting.isEmpty()) return;
    // The run is copied because the list is emptied right below, while the card uses it much
    // later. This must be called before any other widget goes into the layout, or the waiting
    // cards would land below newer ones.
    const QList<QPair<qsizetype, QString>> run = waiting;
    layout->addWidget(new AsksLaterCard(this, run.size(), [this, run](QWidget* card) { DrawSeen(card, run); }));
    waiting.clear();
  };
  const auto drawBefore = [this, &cursor, &drawWaiting](const QDateTime& limit) {
    // Relies on steps being in order of time, as it stops at the first one not before the limit.
    // An invalid limit means no limit and places all that are left. The cursor moves forward only,
    // so no step is drawn twice.
    while (cursor < steps.size() && (!limit.isValid() || steps.at(cursor).at < limit)) {
      drawWaiting();
      DrawStep(steps.at(cursor), int(cursor + 1));
      ++cursor;
    }
  };
  // The newest cards of a column in sight are drawn at once, where it opens; an older
  // one waits with its lines said until a person scrolls to it, and so do all cards of a
  // long history while the column is out of sight. Plans, questions in flight and cards
  // with the hand's steps inside them are always drawn.
  const bool longHistory = shown.size() > kDrawnAtOnce;
  // If kDrawnAtOnce were 10, a visible column with 25 exchanges would get 15 here and draw indexes
  // 15 to 24 at once. Out of sight it gets 25, so each card that is not reused waits.
  const qsizetype drawnFrom = !longHistory ? 0 : isVisible() ? shown.size() - kDrawnAtOnce : shown.size();
  // Remembers that even the newest cards were left waiting; showEvent() redraws because of it.
  newestWait = longHistory && !isVisible();
  for (qsizetype k = 0; k < shown.size(); ++k) {
    const AskExchange& e = shown.at(k);
    const int n = int(k + 1);
    // The times place the hand's steps only: once all are placed, none is read.
    const bool placing = cursor < steps.size();
    const QDateTime when = placing ? AsksWhenOf(e.at) : QDateTime();
    // The span of an exchange runs from when it was sent, if sentAt knows the question, to its own
    // stamp. Sent at 10:00:00 and stamped 10:00:20, a step at 09:59:50 stands above the question
    // and one at 10:00:05 between question and answer.
    const QDateTime start = !placing                      ? QDateTime()
                            : sentAt.contains(e.question) ? sentAt.value(e.question)
                                                          : when;
    if (start.isValid()) drawBefore(start);
    // Steps before the start were placed just above, so the next one lies inside the span if it
    // comes before the stamp. Such a card is drawn in the open column and not held as one widget,
    // because the step has to go between its two blocks.
    const bool stepInside = cursor < steps.size() && when.isValid() && when > start && steps.at(cursor).at < when;
    if (!stepInside && e.kind != AskExchange::Kind::Plan && e.kind != AskExchange::Kind::Asking) {
      // The first round says the lines without making widgets. It runs for reused and waiting
      // cards as well, since said was emptied and has to list them all, and the signature is made
      // of the lines added from this index on.
      const qsizetype from = said.size();
      linesOnly = true;
      DrawQuestion(e, n);
      DrawAnswer(e, n);
      linesOnly = false;
      const QString signature = CardSignature(e, from);
      // take() removes the card from kept, so it cannot be placed twice and dropKept() will not
      // delete it. An unknown signature and a widget deleted meanwhile both give null here.
      QPointer<QWidget> card = kept.take(signature);
      if (!card && k < drawnFrom) {
        waiting << qMakePair(k, signature);
        if (waiting.size() == kWaitingRun) drawWaiting();
        continue;
      }
      // Older waiting cards go into the layout before this newer one, which keeps the order of
      // shown.
      drawWaiting();
      if (!card) card = DrawHeld(this, k);
      layout->addWidget(card);
      // Registers the card for the next Redraw(), reused ones included, as the table was emptied
      // at the start.
      drawnCards.insert(signature, card);
      continue;
    }
    // Plans, questions in flight and cards with steps inside come here. They are not put in
    // drawnCards and so are drawn anew on each redraw.
    drawWaiting();
    DrawQuestion(e, n);
    // A question in flight has no end yet, so the steps up to the next exchange stand under it, or
    // all that remain if it is the last.
    if (e.kind == AskExchange::Kind::Asking)
      drawBefore(k + 1 < shown.size() ? AsksWhenOf(shown.at(k + 1).at) : QDateTime());
    else if (when.isValid() && when > start)
      drawBefore(when);
    if (e.kind == AskExchange::Kind::Plan)
      DrawPlan(e, n, newestOf.value(e.goal, -1) == k);
    else
      DrawAnswer(e, n);
  }
  drawWaiting();
  // Places the steps later than all questions at the end of the column.
  drawBefore(QDateTime());
  layout->addStretch(1);
  dropKept();
  // A running timer is not started again, because start() begins its interval anew, and frequent
  // redraws would keep putting off the next second.
  if (clocks.isEmpty())
    clock->stop();
  else if (!clock->isActive())
    clock->start();
}

void AsksColumn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Drawn before the first paint, the newest cards have their true heights where the
  // column is scrolled to. They are laid out only now, which can be long after the
  // history grew while out of sight, so the page is told again to follow them.
  if (!newestWait) return;
  // The widget counts as visible by now, so this redraw draws the newest cards at once and clears
  // newestWait; later show events then do nothing more.
  Redraw();
  emit Grew();
}

// The lines to compare are those from index from to the end, so it must be called right after the
// card's lines were said. They hold the card's number, so a card that moves to another number is
// drawn anew, which its object names need as well.
QString AsksColumn::CardSignature(const AskExchange& e, qsizetype from) const {
  // The lines hold nearly all a card shows; the key, time and limits sentence stand for
  // its tooltips and clock, and the compact flag for where its tags go.
  QStringList parts{KeyOf(e), e.at, e.limitsSay, compact ? QStringLiteral("compact") : QString()};
  parts << said.mid(from);
  // A control character keeps the parts apart: "ab" and "c" must not give the same text as "a" and
  // "bc".
  return parts.join(QChar(0x1f));
}

// Draws question and answer of shown[k] into one holder widget, which the caller places.
// DrawQuestion() and DrawAnswer() add to the member layout, so that is swapped for the holder's
// and put back. It is not for a question in flight, whose clock would take its line index from the
// swapped said.
QWidget* AsksColumn::DrawHeld(QWidget* parent, qsizetype k) {
  auto* holder = new QWidget(parent);
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  holderLayout->setSpacing(layout->spacing());
  // Its lines were said already.
  QVBoxLayout* columnLayout = std::exchange(layout, holderLayout);
  // The second set of lines goes into this empty list and is thrown away when the column's own is
  // put back; otherwise each held card would be listed twice.
  QStringList columnSaid = std::exchange(said, {});
  DrawQuestion(shown.at(k), int(k + 1));
  DrawAnswer(shown.at(k), int(k + 1));
  said = std::move(columnSaid);
  layout = columnLayout;
  return holder;
}

// Fills a waiting run once it has been seen. The indexes in the run point into shown as it was
// when the run was made, so it must still belong to the present drawing.
void AsksColumn::DrawSeen(QWidget* card, const QList<QPair<qsizetype, QString>>& run) {
  // A run of an earlier redraw has left the column, and its exchanges may have too.
  if (layout->indexOf(card) < 0 || run.isEmpty() || run.last().first >= shown.size()) return;
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  cardLayout->setSpacing(layout->spacing());
  for (const auto& [k, signature] : run) {
    QWidget* held = DrawHeld(card, k);
    cardLayout->addWidget(held);
    // Enters the card under the signature made when it was left waiting, so the next Redraw() can
    // take it out of this run and keep it.
    drawnCards.insert(signature, held);
  }
  // Lifts the guessed height; otherwise short cards would leave a gap below them.
  card->setMinimumHeight(0);
}

// Updates the waiting cells in place, which spares a redraw each second. Entries whose label is
// gone are passed over, and when none is left the clock stops itself.
void AsksColumn::Tick() {
  bool any = false;
  for (const Clock& entry : std::as_const(clocks)) {
    if (!entry.label) continue;
    any = true;
    entry.label->setText(AsksWaitedFor(entry.since, now()));
    // Keeps the text in step with the label: the first three fields of the "waited" line stay, and
    // the fourth changes, say from "4 s" to "5 s". The range test guards the stored index.
    if (entry.line >= 0 && entry.line < said.size())
      said[entry.line] = QStringList(said.at(entry.line).split(u'\t').mid(0, 3)).join(u'\t') + u'\t' +
                         entry.label->text();
  }
  if (!any) clock->stop();
}

// Says the question's lines first and then, unless linesOnly is set, draws the block. Anything
// shown that can change should also reach the lines or CardSignature(), or a reused card would
// keep the old state.
void AsksColumn::DrawQuestion(const AskExchange& e, int n) {
  const bool plan = e.kind == AskExchange::Kind::Plan || e.goal == QLatin1String("-");
  QStringList names;
  for (const QString& ground : AsksOrderedGrounds(e)) names << QFileInfo(ground).fileName();
  said << QStringLiteral("question\t%1\t%2\t%3")
              .arg(QString::number(n), plan ? QStringLiteral("plan") : QStringLiteral("ask"), e.question);
  if (!e.grounds.isEmpty())
    said << QStringLiteral("question-ground\t%1\t%2").arg(QString::number(n), names.join(QStringLiteral("  ")));
  if (linesOnly) return;

  QVBoxLayout* blockLayout = nullptr;
  QFrame* block = Block(this, QStringLiteral("AssistQuestion_%1").arg(n), blockLayout);
  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = Row(block, rowLayout);
  rowLayout->addWidget(SheetRows::TextCell(row, AsksClockOf(e.at), kGrey, 40));
  rowLayout->addWidget(SheetRows::TextCell(row, QStringLiteral("you"), kGrey, 0));
  if (plan) rowLayout->addWidget(SheetRows::TextCell(row, QStringLiteral("plan"), kLight, 0));
  if (e.acted) rowLayout->addWidget(SheetRows::TextCell(row, QStringLiteral("applied"), kLight, 0));
  rowLayout->addStretch(1);
  blockLayout->addWidget(row);
  AsksText(block, blockLayout, e.question, kWhite, QStringLiteral("AssistQuestionText_%1").arg(n));
  if (!e.grounds.isEmpty()) {
    QHBoxLayout* groundsLayout = nullptr;
    QWidget* grounds = Row(block, groundsLayout);
    // The row ignores its wished width, so long file names cannot force the column wider.
    grounds->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    groundsLayout->addWidget(SheetRows::TextCell(grounds, QStringLiteral("Sources"), kGrey, 72));
    // Three names at most become chips: five sources give three chips and "2 more". The line in
    // said lists them all.
    for (int i = 0; i < names.size() && i < 3; ++i) {
      auto* chip = new QLabel(names.at(i), grounds);
      chip->setTextFormat(Qt::PlainText);
      chip->setStyleSheet(
          QStringLiteral("background: %1; color: %2; border: 1px solid %2; border-radius: 2px; padding: 0 4px;")
              .arg(kPanel.name(), kGrey.name()) +
          QStringLiteral(" font-size: %1px;").arg(11));
      groundsLayout->addWidget(chip);
    }
    if (names.size() > 3)
      groundsLayout->addWidget(
          SheetRows::TextCell(grounds, QStringLiteral("%1 more").arg(names.size() - 3), kGrey, 0));
    groundsLayout->addStretch(1);
    blockLayout->addWidget(grounds);
  }
  layout->addWidget(block);
}


namespace {

QString AsksNumber(int n) { return QString::number(n); }

QString AsksSmallFont() { return QStringLiteral(" font-size: %1px;").arg(11); }

// The machine an answer ran on, as a person reads it: this computer for the loopback.
QString AsksHostCell(const QString& host) {
  if (host.startsWith(QLatin1String("ssh://"))) return host.mid(6);
  const QString name = host.section(u':', 0, 0);
  if (name == QLatin1String("127.0.0.1") || name == QLatin1String("localhost") || host == QLatin1String("::1") ||
      host.startsWith(QLatin1String("::1:")))
    return QStringLiteral("this computer");
  return name;
}

// Picks the colour by kind first; for the other kinds an unchecked reason means grey. The last
// test reads the wording of HeadState(), so a change of that sentence has to be made here as well.
QColor AsksStateColour(const AskExchange& e) {
  switch (e.kind) {
    case AskExchange::Kind::Plan:
    case AskExchange::Kind::Asking:
      return kSilver;
    case AskExchange::Kind::Refused:
      return kGrey;
    case AskExchange::Kind::Unreadable:
      return kRed;
    default:
      break;
  }
  if (!e.unchecked.isEmpty()) return kGrey;
  return e.HeadState().endsWith(QLatin1String("not found in the records")) ? kSilver : kGrey;
}

QColor AsksHopColour(const QString& hopState) {
  if (hopState == QLatin1String("ok")) return kSilver;
  if (hopState == QLatin1String("refused")) return kRed;
  return kGrey;
}

// Unlike AsksText(), this neither adds the label to a layout nor makes it selectable; the caller
// does what it needs.
QLabel* AsksWrapped(QWidget* parent, const QString& text, const QString& style) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(style);
  return label;
}

}  // namespace

// Each part is said as a line in any case and drawn as widgets when linesOnly is off. Refused,
// unreadable and unanswered exchanges leave early; each way out has to add the block to the layout
// when drawing, or it would stay an unplaced child of the column.
void AsksColumn::DrawAnswer(const AskExchange& e, int n) {
  using Kind = AskExchange::Kind;
  const QString number = AsksNumber(n);
  // A card not drawn yet still says all its lines: its widgets wait until it is seen.
  const bool draw = !linesOnly;
  QVBoxLayout* blockLayout = nullptr;
  // Stays null while only lines are said, so each use of the block needs the draw test.
  // DrawSteps() is given the null too and tests linesOnly itself.
  QFrame* block = draw ? Block(this, QStringLiteral("AssistAnswer_%1").arg(n), blockLayout) : nullptr;
  const QColor stateColour = AsksStateColour(e);
  const bool answered = e.kind != Kind::Plan && e.kind != Kind::Refused && e.kind != Kind::Asking &&
                        e.kind != Kind::Unreadable;

  QString tags;
  QString host;
  // An applied exchange names no model, so tags and host stay empty for it.
  const QString who = e.acted ? QStringLiteral("applied by you, measured by the kernel") : DemoWho(e, tags, host);
  const QString head = e.HeadState();
  const QDateTime since = e.kind == Kind::Asking ? AsksWhenOf(e.at) : QDateTime();
  const QString waitedText = e.kind == Kind::Asking ? AsksWaitedFor(since, now()) : QString();

  QLabel* stateCell = nullptr;
  QLabel* whoCell = nullptr;
  if (draw) {
    QHBoxLayout* rowLayout = nullptr;
    QWidget* row = Row(block, rowLayout);
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rowLayout->addWidget(SheetRows::TextCell(row, AsksClockOf(e.at), kGrey, 40));
    whoCell = SheetRows::TextCell(row, who, who == QLatin1String("-") ? kGrey : kWhite, 0);
    whoCell->setObjectName(QStringLiteral("AssistAnswerWho_%1").arg(n));
    whoCell->setWordWrap(true);
    whoCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QString whoTip = e.attached          ? QStringLiteral("This model was added separately.")
                     : !e.rung.isEmpty() ? QStringLiteral("Local tier: %1.").arg(e.rung)
                                         : QStringLiteral("This model has no local tier.");
    // An ignored width takes only what a stretch leaves it: the who line takes the free
    // room itself, so that it is never squeezed away, and still wraps in a narrow column.
    rowLayout->addWidget(whoCell, 1);
    if (!tags.isEmpty()) {
      if (compact)
        whoTip += u'\n' + tags;
      else
        rowLayout->addWidget(SheetRows::TextCell(row, tags, kGrey, 0));
    }
    whoCell->setToolTip(PlainTip(whoTip));
    if (!host.isEmpty()) rowLayout->addWidget(SheetRows::TextCell(row, AsksHostCell(host), kGrey, 0));
    rowLayout->addStretch(0);
    stateCell = SheetRows::TextCell(row, head, stateColour, 0);
    stateCell->setObjectName(QStringLiteral("AssistAnswerState_%1").arg(n));
    rowLayout->addWidget(stateCell);
    if (e.kind == Kind::Asking) {
      QLabel* waiting = SheetRows::TextCell(row, waitedText, kGrey, 0);
      waiting->setObjectName(QStringLiteral("AssistAskingFor_%1").arg(n));
      waiting->setToolTip(QStringLiteral("Seconds since the question was sent."));
      rowLayout->addWidget(waiting);
      // The "waited" line follows the "answer" line, so it takes the index after it.
      clocks << Clock{waiting, since, said.size() + 1};
    }
    if (answered && !e.answer.isEmpty()) {
      auto* copy = new QToolButton(row);
      copy->setText(QStringLiteral("Copy"));
      copy->setAutoRaise(true);
      copy->setToolTip(QStringLiteral("Copy the answer text."));
      HandId(copy, QStringLiteral("assist.asks.%1.copy").arg(n));
      // The text is copied into the click handler, because e belongs to shown, which Merge()
      // rebuilds while a reused card and its button live on.
      const QString text = e.answer;
      connect(copy, &QToolButton::clicked, copy, [text] { QApplication::clipboard()->setText(text); });
      rowLayout->addWidget(copy);
    }
    blockLayout->addWidget(row);
  }
  // The index of the "answer" line is kept in askingCells beside the state, name and text cells,
  // so all that belongs to a running answer is found by its number.
  const qsizetype answerLine = said.size();
  said << QStringLiteral("answer\t%1\t%2\t%3\t%4\t%5").arg(number, who, tags, host, head);
  if (e.kind == Kind::Asking) said << QStringLiteral("waited\t%1\t%2\t%3").arg(number, who, waitedText);

  // A question in flight gets its text widget even while the answer is empty, as askingCells has
  // to hold it.
  if (draw && (!e.answer.isEmpty() || e.kind == Kind::Asking)) {
    auto* text = new AnswerText(block);
    text->setObjectName(QStringLiteral("AssistAnswerText_%1").arg(n));
    HandId(text, QStringLiteral("assist.asks.%1.answer").arg(n));
    blockLayout->addWidget(text);
    text->Answer(e.answer);
    if (e.kind == Kind::Asking) askingCells.insert(n, AskingCells{stateCell, whoCell, text, answerLine});
  }
  if (answered && !e.actions.isEmpty()) DrawSteps(e, n, block, blockLayout);

  if (e.kind == Kind::Refused || e.kind == Kind::Unreadable) {
    if (draw) {
      auto* refusal = AsksWrapped(block, e.refusal, Style::Barred(e.kind == Kind::Unreadable ? kRed : kGrey));
      refusal->setObjectName(QStringLiteral("AssistRefusal_%1").arg(n));
      refusal->setTextInteractionFlags(Qt::TextSelectableByMouse);
      blockLayout->addWidget(refusal);
      layout->addWidget(block);
    }
    said << QStringLiteral("refusal\t%1\t%2").arg(number, e.refusal);
    return;
  }
  if (answered) said << QStringLiteral("text\t%1\t%2").arg(number, e.answer);

  QString decided;
  if (answered && !e.decision.isEmpty()) {
    // A decision that already reads as a sentence with " chose " is used as it is. Otherwise
    // "rule" with a reported cost and no spending becomes "Chosen by rule: no paid call."
    const QString how = e.decision.contains(QLatin1String(" chose "))
                            ? e.decision
                            : QStringLiteral("Chosen by %1:").arg(e.decision);
    const QString paid = !e.cost.present ? QStringLiteral("cost not reported.")
                         : e.cost.spends ? QStringLiteral("a paid call.")
                                         : QStringLiteral("no paid call.");
    decided = QStringLiteral("%1 %2").arg(how, paid);
  }
  const QList<QPair<QString, QString>> notes = {{QStringLiteral("decided"), decided},
                                                {QStringLiteral("context"), e.promptNote},
                                                {QStringLiteral("conversation"), e.carriedSay},
                                                {QStringLiteral("location"), e.ranOnSay}};
  // Empty notes are neither drawn nor said. The first member serves as the line's key and as part
  // of the label's id.
  for (const auto& note : notes) {
    if (note.second.isEmpty()) continue;
    if (draw) {
      QLabel* label = AsksWrapped(block, note.second, Style::Ink(kGrey, false));
      HandId(label, QStringLiteral("assist.asks.%1.%2").arg(number, note.first));
      if (note.first == QLatin1String("decided") && !e.rule.isEmpty()) label->setToolTip(PlainTip(e.rule));
      blockLayout->addWidget(label);
    }
    said << QStringLiteral("%1\t%2\t%3").arg(note.first, number, note.second);
  }
  // Appears under the same condition as the claim counts further down, so an answer that was not
  // checked does not carry this sentence.
  if (draw && answered && e.checked.present && e.unchecked.isEmpty()) {
    auto* scope = new QLabel(QStringLiteral("Source check only. Engineering suitability, load conditions and mesh "
                                            "convergence are not established by this check."),
                             block);
    scope->setWordWrap(true);
    HandId(scope, QStringLiteral("assist.asks.%1.check-scope").arg(n));
    blockLayout->addWidget(scope);
  }

  QVBoxLayout* stripLayout = nullptr;
  QWidget* strip = nullptr;
  if (draw) {
    blockLayout->addSpacing(4);
    strip = Strip(block, e.kind == Kind::Asking ? kGrey : stateColour, stripLayout);
    QToolButton* details = Expander(block, QStringLiteral("Answer Details"), strip, openAnswers.contains(n),
                                    QStringLiteral("assist.asks.%1.details").arg(n));
    // Whether the details are open is remembered by card number, so a card drawn anew opens the
    // way it was left.
    connect(details, &QToolButton::toggled, this, [this, n](bool open) {
      if (open)
        openAnswers.insert(n);
      else
        openAnswers.remove(n);
    });
    blockLayout->addWidget(details);
    blockLayout->addWidget(strip);
  }

  QStringList fold;
  const QString topic = QStringLiteral("strip\t%1").arg(n);
  // A key-and-value row of the strip, or its line alone while the card waits.
  const auto pairs = [draw](QWidget* parent, QVBoxLayout* column, QStringList& lines, const QString& rowTopic,
                            const QString& key, const QStringList& values, const QList<QColor>& colours) -> QLabel* {
    // Pairs() appends the line itself while drawing; otherwise the line is built here as topic,
    // key and values with tabs between. The result is null without drawing, so test it before
    // calling through it, as the hop rows do.
    if (draw) return Pairs(parent, column, lines, rowTopic, key, values, colours, true);
    lines << QStringLiteral("%1\t%2\t%3").arg(rowTopic, key, values.join(u'\t'));
    return nullptr;
  };
  // Nothing is known yet about an exchange in flight, so each row shows "-" and the method ends
  // here.
  if (e.kind == Kind::Asking) {
    for (const char* key : {"cost", "ground", "checked", "route"})
      pairs(strip, stripLayout, fold, topic, QLatin1String(key), {QStringLiteral("-")}, {kGrey});
    said << fold;
    if (draw) layout->addWidget(block);
    return;
  }

  // What it cost.
  QStringList cost;
  // No report gives "-", a paid call its amount, and an unpaid one "none" with the reason. A model
  // ending in ":free" counts as free pool even with a subscription provider, and what is neither
  // reads "local". One unpaid call to "m:free" gives none, free pool, calls 1.
  if (!e.cost.present) {
    cost << QStringLiteral("-");
  } else if (e.cost.spends) {
    cost << Usd(e.cost.usd, e.cost.usdIsFloor);
  } else {
    const bool subscription = e.provider == QLatin1String("claude-code") || e.provider == QLatin1String("codex") ||
                              e.provider == QLatin1String("gemini-cli");
    cost << QStringLiteral("none")
         << (e.model.endsWith(QLatin1String(":free")) ? QStringLiteral("free pool")
             : subscription                           ? QStringLiteral("subscription")
                                                      : QStringLiteral("local"));
  }
  if (e.cost.present) cost << QStringLiteral("calls %1").arg(e.cost.calls);
  if (e.cost.unpricedCalls > 0) cost << QStringLiteral("%1 unpriced").arg(e.cost.unpricedCalls);
  cost << (e.sentPlan.isEmpty() ? QStringLiteral("-") : QStringLiteral("plan %1").arg(e.sentPlan));
  SheetRows::MarkReasoned(pairs(strip, stripLayout, fold, topic, QStringLiteral("cost"), cost, {}), infoLine,
                          QStringLiteral("AssistCost_%1").arg(n),
                          !e.limitsSay.isEmpty()
                              ? e.limitsSay
                              : QStringLiteral("Paid calls: %1.")
                                    .arg(e.cost.spends ? QStringLiteral("true") : QStringLiteral("false")));

  // The sources it was asked with, and what it read of each.
  {
    QHBoxLayout* groundsLayout = nullptr;
    QWidget* grounds = nullptr;
    if (draw) {
      grounds = Row(strip, groundsLayout);
      grounds->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      QLabel* key = SheetRows::TextCell(grounds, QStringLiteral("Sources"), kGrey, 72);
      key->setStyleSheet(Style::Ink(kGrey, false) + AsksSmallFont());
      groundsLayout->addWidget(key);
    }
    const QStringList ordered = AsksOrderedGrounds(e);
    const QString count =
        e.grounds.isEmpty()
            ? QStringLiteral("-")
            : QStringLiteral("%1 %2").arg(QString::number(e.grounds.size()),
                                          e.grounds.size() == 1 ? QStringLiteral("record") : QStringLiteral("records"));
    if (draw) {
      QLabel* countCell = SheetRows::TextCell(grounds, count, e.grounds.isEmpty() ? kGrey : kSilver, 0);
      countCell->setStyleSheet(countCell->styleSheet() + AsksSmallFont());
      groundsLayout->addWidget(countCell);
    }
    const QDateTime when = AsksWhenOf(e.at);
    QStringList readout;
    // Three sources are shown and the rest are counted; the tooltip of the "more" cell lists all
    // the paths.
    for (int k = 0; k < ordered.size() && k < 3; ++k) {
      const QString& path = ordered.at(k);
      QString name = QFileInfo(path).fileName();
      QString tip = path;
      for (const AskAttachment& read : e.attachments) {
        if (read.ref != path) continue;
        // Once the source was also an attachment, the figures of its reading replace the path in
        // the tooltip. A page count below 0 means unknown and shows "-".
        tip = QStringLiteral("reader %1  pages %2  offered %3 of %4  cut %5  quoted %6  kept %7")
                  .arg(read.reader.isEmpty() ? QStringLiteral("-") : read.reader,
                       read.pages < 0 ? QStringLiteral("-") : QString::number(read.pages),
                       QString::number(read.offered), QString::number(read.chars), QString::number(read.cut),
                       QString::number(read.quoted.size()), read.kept);
        if (!read.quoted.isEmpty()) name += QStringLiteral("  %1 quoted").arg(read.quoted.size());
      }
      const QFileInfo file(path);
      const bool exists = file.exists();
      // Stale means the file changed after the answer: answered at 10:00 and written at 10:05. A
      // missing file or an unreadable time is never stale. The word also goes into the line, so
      // the next Redraw() sees another signature and draws the card anew.
      const bool stale = when.isValid() && exists && file.lastModified() > when;
      if (draw) {
        QPushButton* chip = Chip(grounds, stale ? QStringLiteral("%1  stale").arg(name) : name, kGrey,
                                 QStringLiteral("assist.asks.%1.ground.%2").arg(n).arg(k + 1));
        chip->setToolTip(PlainTip(stale ? QStringLiteral("%1\nResults changed after this answer").arg(tip) : tip));
        // A web source has no local file to find, so it stays clickable by its prefix; any other
        // missing path is disabled.
        chip->setEnabled(exists || path.startsWith(QLatin1String("http")));
        // The path is copied, since the list it comes from ends with this call; the project is
        // read when the chip is clicked.
        connect(chip, &QPushButton::clicked, this, [this, path] { OpenSource(this, path, project); });
        groundsLayout->addWidget(chip);
      }
      readout << (stale ? QStringLiteral("%1 stale").arg(name) : name);
    }
    if (ordered.size() > 3) {
      const QString more = QStringLiteral("%1 more").arg(ordered.size() - 3);
      if (draw) {
        QLabel* moreCell = SheetRows::TextCell(grounds, more, kGrey, 0);
        moreCell->setToolTip(PlainTip(ordered.join(u'\n')));
        groundsLayout->addWidget(moreCell);
      }
      readout << more;
    }
    if (draw) {
      groundsLayout->addStretch(1);
      stripLayout->addWidget(grounds);
    }
    fold << QStringLiteral("strip\t%1\tground\t%2\t%3").arg(number, count, readout.join(QStringLiteral("  ")));
  }

  // How its claims were checked against the sources.
  const AskChecked& checked = e.checked;
  // A reason in unchecked outranks any counts, so the row then says "Not verified" with that
  // reason.
  const bool wasChecked = checked.present && e.unchecked.isEmpty();
  // Weak and unsupported claims are added up in the row: 5 claims with 3 supported, 1 weak and 1
  // unsupported read "2 not found". The explanation attached below keeps the two apart.
  QLabel* checkedCell =
      wasChecked
          ? pairs(strip, stripLayout, fold, topic, QStringLiteral("checked"),
                  {QStringLiteral("%1 %2").arg(QString::number(checked.claims),
                                               checked.claims == 1 ? QStringLiteral("claim") : QStringLiteral("claims")),
                   QStringLiteral("%1 supported").arg(checked.supported),
                   QStringLiteral("%1 not found").arg(checked.weak + checked.unsupported)},
                  {kSilver, kSilver, kSilver})
          : pairs(strip, stripLayout, fold, topic, QStringLiteral("checked"),
                  {e.unchecked.isEmpty() ? QStringLiteral("-") : QStringLiteral("Not verified  %1").arg(e.unchecked)},
                  {kGrey});
  SheetRows::MarkReasoned(checkedCell, infoLine, QStringLiteral("AssistChecked_%1").arg(n),
                          wasChecked ? QStringLiteral("claims %1  supported %2  weak %3  not found %4")
                                           .arg(checked.claims)
                                           .arg(checked.supported)
                                           .arg(checked.weak)
                                           .arg(checked.unsupported)
                                     : QStringLiteral("unchecked"));
  for (int k = 0; k < checked.details.size(); ++k) {
    const AskClaim& claim = checked.details.at(k);
    if (draw) {
      QLabel* label = AsksWrapped(strip,
                                  QStringLiteral("%1:  %2\nSource: %3\n%4")
                                      .arg(claim.state, claim.text,
                                           claim.source.isEmpty() ? QStringLiteral("None") : claim.source,
                                           claim.reason),
                                  QString());
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
      HandId(label, QStringLiteral("assist.asks.%1.claim.%2").arg(n).arg(k + 1));
      stripLayout->addWidget(label);
    }
    fold << QStringLiteral("claim\t%1\t%2\t%3\t%4").arg(number, claim.state, claim.text, claim.source);
  }
  // The caught sentences are a fallback: when there are claim details, these are neither drawn nor
  // said.
  if (checked.details.isEmpty()) {
    for (int k = 0; k < checked.caught.size(); ++k) {
      if (draw) {
        auto* caught = new AnswerText(strip);
        caught->setObjectName(QStringLiteral("AssistCaught_%1_%2").arg(n).arg(k + 1));
        HandId(caught, QStringLiteral("assist.asks.%1.caught.%2").arg(n).arg(k + 1));
        caught->setStyleSheet(Style::Ink(kSilver, false) + AsksSmallFont());
        stripLayout->addWidget(caught);
        caught->Answer(checked.caught.at(k));
      }
      fold << QStringLiteral("caught\t%1\t%2").arg(number, checked.caught.at(k));
    }
  }

  // Which models it went through.
  const QString routeHow = !e.decision.isEmpty()     ? e.decision
                           : !e.sentSource.isEmpty() ? e.sentSource
                                                     : QStringLiteral("-");
  // An exchange without a known route shows "-", while a known but empty one shows "0 hops". The
  // list of models below needs at least one hop.
  SheetRows::MarkReasoned(
      pairs(strip, stripLayout, fold, topic, QStringLiteral("route"),
            {e.routed ? QStringLiteral("%1 %2").arg(QString::number(e.route.size()),
                                                    e.route.size() == 1 ? QStringLiteral("hop") : QStringLiteral("hops"))
                      : QStringLiteral("-"),
             routeHow},
            {}),
      infoLine, QStringLiteral("AssistRoute_%1").arg(n),
      e.rule.isEmpty() ? QStringLiteral("No routing reason available.") : e.rule);
  if (e.routed && !e.route.isEmpty()) {
    // Both stay null when only lines are said; pairs() does not touch them in that case.
    QWidget* hops = nullptr;
    QVBoxLayout* hopsLayout = nullptr;
    if (draw) {
      hops = new QWidget(strip);
      hopsLayout = new QVBoxLayout(hops);
      hopsLayout->setContentsMargins(0, 0, 0, 0);
      hopsLayout->setSpacing(0);
      stripLayout->addWidget(
          Expander(strip, QStringLiteral("Models Used"), hops, false, QStringLiteral("assist.asks.%1.route").arg(n)));
      stripLayout->addWidget(hops);
    }
    for (const SlmHop& hop : e.route) {
      const QString hopState = hop.State();
      QLabel* why = pairs(hops, hopsLayout, fold, QStringLiteral("hop\t%1").arg(n),
                          QStringLiteral("%1/%2").arg(hop.provider, hop.model), {hopState, hop.why},
                          {AsksHopColour(hopState), kGrey});
      if (why) why->setToolTip(PlainTip(hop.why));
    }
  }
  if (e.escalated)
    pairs(strip, stripLayout, fold, topic, QStringLiteral("escalated"), {QStringLiteral("on a catch")}, {kSilver});

  // What the engine said on the side.
  QStringList sideSaid;
  if (!e.blocked.isEmpty()) sideSaid << e.blocked;
  for (const AskAttachment& read : e.attachments) {
    if (!read.cutSay.isEmpty()) sideSaid << read.cutSay;
    if (!read.unseen.isEmpty()) sideSaid << read.unseen;
  }
  for (int k = 0; k < sideSaid.size(); ++k) {
    if (draw) {
      QLabel* label = AsksWrapped(strip, sideSaid.at(k), Style::Barred(kGrey) + AsksSmallFont());
      label->setObjectName(QStringLiteral("AssistSaid_%1_%2").arg(n).arg(k + 1));
      stripLayout->addWidget(label);
    }
    fold << QStringLiteral("said\t%1\t%2").arg(number, sideSaid.at(k));
  }
  if (!e.notDrawn.isEmpty())
    pairs(strip, stripLayout, fold, topic, QStringLiteral("Not Shown"), {e.notDrawn.join(QStringLiteral(", "))},
          {kLight});
  // The strip's lines join the column's last, after the answer, steps and notes.
  said << fold;
  if (draw) layout->addWidget(block);
}

// A later exchange replaces the count of an earlier one: a source quoted 4 times in an old answer
// and once in the newest gives 1. The counts are not added up.
QHash<QString, int> AsksColumn::QuotedBySha() const {
  QHash<QString, int> quoted;
  for (const AskExchange& e : shown)
    for (const AskAttachment& read : e.attachments) quoted.insert(read.sha256, int(read.quoted.size()));
  return quoted;
}

// Draws the steps of an answer with what became of them. An applied exchange carries its own
// outcomes; for an answer they are collected from the applied exchanges that point back to it.
void AsksColumn::DrawSteps(const AskExchange& e, int n, QWidget* block, QVBoxLayout* blockLayout) {
  QMap<int, AskAction> outcome;
  if (e.acted) {
    for (const AskAction& action : e.actions) outcome.insert(action.n, action);
  } else if (!e.hash.isEmpty()) {
    // The search covers the whole of shown, and a later outcome for the same step number replaces
    // an earlier one. An answer without a hash is left out, as it would match any applied exchange
    // whose of is empty.
    for (const AskExchange& other : std::as_const(shown))
      if (other.acted && other.of == e.hash)
        for (const AskAction& action : other.actions) outcome.insert(action.n, action);
  }
  const QString key = KeyOf(e);
  const bool applying = applyingKeys.contains(key);
  const QString question = e.question;
  const QString number = AsksNumber(n);
  QList<AskAction> proposed;
  for (const AskAction& action : e.actions) {
    const QString s = QString::number(action.n);
    const auto recorded = outcome.constFind(action.n);
    const bool known = recorded != outcome.constEnd();
    QString word;
    QColor colour = kGrey;
    // A step counts as unrunnable if it was refused or has no operations.
    const bool unrunnable = action.refused.isEmpty() ? action.ops.isEmpty() : true;
    // A recorded outcome decides first, so a runnable step that was tried shows "applied" or "not
    // applied" even while others run. An unrunnable proposal stays "refused" whatever is recorded
    // for its number.
    if ((e.acted || !unrunnable) && known) {
      word = recorded->ok ? QStringLiteral("applied") : QStringLiteral("not applied");
      colour = recorded->ok ? kSilver : kGrey;
    } else if (e.acted) {
      word = QStringLiteral("not applied");
    } else if (unrunnable) {
      word = QStringLiteral("refused");
    } else if (applying) {
      // The state belongs to the whole exchange: each runnable step without an outcome shows it,
      // and none of them gets an Apply button until the run ends.
      word = QStringLiteral("Running step\u2026");
      colour = kSilver;
    } else {
      word = QStringLiteral("proposed");
      proposed << action;
    }
    const QString line = e.acted                    ? action.step
                         : !action.refused.isEmpty() ? action.refused
                         : !action.ops.isEmpty()     ? action.step
                                                     : QString();
    if (!linesOnly) {
      QHBoxLayout* rowLayout = nullptr;
      QWidget* row = Row(block, rowLayout);
      row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      QLabel* text = AsksWrapped(row, QStringLiteral("Step %1  %2").arg(s, line),
                                 Style::Ink(word == QLatin1String("refused") ? kGrey : kWhite, false));
      text->setObjectName(QStringLiteral("AssistActStep_%1_%2").arg(number, s));
      text->setTextInteractionFlags(Qt::TextSelectableByMouse);
      text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      rowLayout->addWidget(text, 1);
      QLabel* stateCell = SheetRows::TextCell(row, word, colour, 0);
      stateCell->setObjectName(QStringLiteral("AssistActState_%1_%2").arg(number, s));
      rowLayout->addWidget(stateCell);
      if (word == QLatin1String("proposed")) {
        auto* apply = new QToolButton(row);
        apply->setText(QStringLiteral("Apply"));
        apply->setAutoRaise(true);
        apply->setToolTip(QStringLiteral("Apply this step to the part. Undo takes it back."));
        HandId(apply, QStringLiteral("assist.asks.%1.apply.%2").arg(number, s));
        // A copy for the click handler, which outlives both the loop and the exchange. The key
        // goes along so that the receiver can name this exchange again in Applying().
        const AskAction one = action;
        connect(apply, &QToolButton::clicked, this,
                [this, question, key, one] { emit ApplyWanted(question, key, {one}); });
        rowLayout->addWidget(apply);
      }
      blockLayout->addWidget(row);
    }
    said << QStringLiteral("act\t%1\t%2\t%3\t%4").arg(number, s, word, line);
    // The reason of a failed step stands right below it, and is left out when none was recorded.
    if (known && !recorded->ok && !recorded->refused.isEmpty()) {
      if (!linesOnly)
        AsksText(block, blockLayout, recorded->refused, kGrey, QStringLiteral("AssistActWhy_%1_%2").arg(number, s));
      said << QStringLiteral("act-why\t%1\t%2\t%3").arg(number, s, recorded->refused);
    }
  }
  // A single proposed step has its own button, so this one appears from two on. It hands over the
  // steps in the order of the answer, without those refused or already tried.
  if (proposed.size() > 1 && !linesOnly) {
    QHBoxLayout* rowLayout = nullptr;
    QWidget* row = Row(block, rowLayout);
    rowLayout->addStretch(1);
    auto* all = new QToolButton(row);
    all->setText(QStringLiteral("Apply All"));
    all->setAutoRaise(true);
    all->setToolTip(QStringLiteral("Apply every proposed step, in order. Undo takes each back."));
    HandId(all, QStringLiteral("assist.asks.%1.apply-all").arg(n));
    connect(all, &QToolButton::clicked, this,
            [this, question, key, proposed] { emit ApplyWanted(question, key, proposed); });
    rowLayout->addWidget(all);
    blockLayout->addWidget(row);
  }
  if (proposed.size() > 1) said << QStringLiteral("act-all\t%1\t%2").arg(number).arg(proposed.size());
  // The sentence last given to Applying() for this exchange; it stays under the steps until a call
  // with an empty sentence removes it.
  const auto sentence = applyingSaid.constFind(key);
  if (sentence != applyingSaid.constEnd()) {
    if (!linesOnly) AsksText(block, blockLayout, *sentence, kGrey, QStringLiteral("AssistActRefused_%1").arg(n));
    said << QStringLiteral("act-refused\t%1\t%2").arg(number, *sentence);
  }
}

// Sets or clears the running state of one exchange, named by the key that ApplyWanted carried. The
// sentence is replaced on each call, so an empty one takes away what was said before.
void AsksColumn::Applying(const QString& key, bool on, const QString& sentence) {
  if (on)
    applyingKeys.insert(key);
  else
    applyingKeys.remove(key);
  if (sentence.isEmpty())
    applyingSaid.remove(key);
  else
    applyingSaid.insert(key, sentence);
  // The exchanges are the same, so no Merge() is needed. The new words change the lines of this
  // card and with them its signature, so it is drawn anew while other finished cards can be
  // reused.
  Redraw();
}
