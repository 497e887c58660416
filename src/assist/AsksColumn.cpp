#include "assist/AsksColumn.h"

#include "assist/AskRecord.h"
#include "assist/AsksColumnCells.h"
#include "assist/SlmState.h"
#include "common/Style.h"
#include "sheets/SheetRows.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

using namespace AsksColumnCells;

namespace {

QString AsksNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

QDateTime AsksWhenOf(const QString& at) {
  QDateTime when = QDateTime::fromString(at, Qt::ISODateWithMs);
  if (!when.isValid()) when = QDateTime::fromString(at, Qt::ISODate);
  return when;
}

QString AsksClockOf(const QString& at) {
  const QDateTime when = AsksWhenOf(at);
  return when.isValid() ? when.toLocalTime().toString(QStringLiteral("HH:mm")) : QStringLiteral("-");
}

// The sources that were also attachments first, then the others, each once.
QStringList AsksOrderedGrounds(const AskExchange& e) {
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

}  // namespace

AsksColumn::AsksColumn(SlmState* slm, QLabel* info, QWidget* parent) : QWidget(parent), infoLine(info), state(slm) {
  layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  watcher = new QFileSystemWatcher(this);
  connect(watcher, &QFileSystemWatcher::fileChanged, this, [this] { ReadFile(); });
  connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] { ReadFile(); });
  // The cards show who answered, which the provider list names.
  if (state) connect(state, &SlmState::ProvidersRead, this, [this] { Redraw(); });
  Redraw();
}

AsksColumn::~AsksColumn() = default;

QString AsksColumn::KeyOf(const AskExchange& exchange) {
  return exchange.hash.isEmpty() ? QStringLiteral("live:%1").arg(exchange.question) : exchange.hash;
}

void AsksColumn::Read(const QString& folder) {
  if (folder != project) {
    liveAsks.clear();
    answeredAwaiting.clear();
    answeredByHash.clear();
    goalShows.clear();
    cards.clear();
    goalEdits.clear();
    goalEditSaid.clear();
  }
  project = folder;
  const QStringList watched = watcher->files() + watcher->directories();
  if (!watched.isEmpty()) watcher->removePaths(watched);
  if (!project.isEmpty()) {
    const QString file = QDir(project).filePath(QString::fromLatin1(kAsksFile));
    const QString folderOfFile = QFileInfo(file).absolutePath();
    watcher->addPath(QFileInfo(folderOfFile).isDir() ? folderOfFile : project);
    if (QFileInfo::exists(file)) watcher->addPath(file);
  }
  ReadFile();
}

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
      if (!watcher->files().contains(path)) watcher->addPath(path);
    }
  }
  MatchAnswers();
  for (const AskExchange& line : std::as_const(fileAsks))
    if (line.kind == AskExchange::Kind::Plan && !line.goal.isEmpty() && !goalShows.contains(line.goal))
      AskGoal(line.goal);
  Merge();
}

void AsksColumn::MatchAnswers() {
  for (const AskExchange& line : std::as_const(fileAsks)) {
    if (line.kind == AskExchange::Kind::Plan || line.acted) continue;
    if (answeredByHash.contains(line.hash) || hashesAtAsk.contains(line.hash)) continue;
    for (qsizetype i = 0; i < answeredAwaiting.size(); ++i) {
      if (answeredAwaiting.at(i).question != line.question) continue;
      answeredByHash.insert(line.hash, answeredAwaiting.takeAt(i));
      break;
    }
  }
}

void AsksColumn::Merge() {
  shown.clear();
  for (const AskExchange& line : std::as_const(fileAsks)) {
    AskExchange copy = line;
    const auto matched = answeredByHash.constFind(line.hash);
    if (matched != answeredByHash.constEnd()) {
      copy.routed = matched->routed;
      copy.route = matched->route;
      copy.escalated = matched->escalated;
      copy.limitsSay = matched->limitsSay;
      copy.sentSource = matched->sentSource;
      copy.sentPlan = matched->sentPlan;
    }
    shown << copy;
  }
  QList<AskExchange> live = liveAsks + answeredAwaiting;
  std::stable_sort(live.begin(), live.end(),
                   [](const AskExchange& a, const AskExchange& b) { return a.at < b.at; });
  shown << live;
  Redraw();
  if (shown.size() != shownCount) {
    shownCount = int(shown.size());
    emit Grew();
  }
}

void AsksColumn::ShowLines(const QList<AskExchange>& lines, int unreadable, bool found) {
  fileAsks = lines;
  unreadableLines = unreadable;
  fileFound = found;
  Merge();
}

void AsksColumn::PlanAsking(const QString& intent) {
  AskExchange asking;
  asking.kind = AskExchange::Kind::Asking;
  asking.at = AsksNow();
  asking.question = intent;
  asking.goal = QStringLiteral("-");
  liveAsks << asking;
  Merge();
}

void AsksColumn::PlanAnswered(bool ok, const QString& goal, const QString& sentence) {
  AskExchange plan;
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
  if (plan.at.isEmpty()) plan.at = AsksNow();
  plan.refusal = sentence;
  liveAsks << plan;
  Merge();
}

void AsksColumn::SetCompact(bool on) {
  if (on == compact) return;
  compact = on;
  Redraw();
}

QWidget* AsksColumn::CardOf(const QString& goal) const {
  const auto found = cards.constFind(goal);
  return found == cards.constEnd() ? nullptr : found->data();
}

QString AsksColumn::DemoWho(const AskExchange& e) const {
  const QString who = e.Who();
  if (who.isEmpty()) return QStringLiteral("-");
  return e.rung.isEmpty() ? who : QStringLiteral("%1  %2").arg(e.rung.toUpper(), who);
}

void AsksColumn::Redraw() {
  said.clear();
  cards.clear();
  Wipe(layout);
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
  if (shown.isEmpty()) {
    const bool open = !project.isEmpty();
    QLabel* cell = Pairs(this, layout, said, QStringLiteral("asks"), QString(),
                         {open ? QStringLiteral("No questions") : QStringLiteral("No project open")}, {kGrey}, false);
    SheetRows::MarkReasoned(cell, infoLine, QStringLiteral("AssistAsksNone"),
                            open ? QStringLiteral("%1  lines 0").arg(QString::fromLatin1(kAsksFile))
                                 : QStringLiteral("Project -"));
    layout->addStretch(1);
    return;
  }
  // The newest plan line of each goal carries the goal's card.
  QMap<QString, qsizetype> newestOf;
  for (qsizetype k = 0; k < shown.size(); ++k)
    if (shown.at(k).kind == AskExchange::Kind::Plan) newestOf.insert(shown.at(k).goal, k);
  for (qsizetype k = 0; k < shown.size(); ++k) {
    const AskExchange& e = shown.at(k);
    const int n = int(k + 1);
    DrawQuestion(e, n);
    if (e.kind == AskExchange::Kind::Plan)
      DrawPlan(e, n, newestOf.value(e.goal, -1) == k);
    else
      DrawAnswer(e, n);
  }
  layout->addStretch(1);
}

void AsksColumn::DrawQuestion(const AskExchange& e, int n) {
  QVBoxLayout* blockLayout = nullptr;
  QFrame* block = Block(this, QStringLiteral("AssistQuestion_%1").arg(n), blockLayout);
  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = Row(block, rowLayout);
  rowLayout->addWidget(SheetRows::TextCell(row, AsksClockOf(e.at), kGrey, 40));
  rowLayout->addWidget(SheetRows::TextCell(row, QStringLiteral("you"), kGrey, 0));
  const bool plan = e.kind == AskExchange::Kind::Plan || e.goal == QLatin1String("-");
  if (plan) rowLayout->addWidget(SheetRows::TextCell(row, QStringLiteral("plan"), kLight, 0));
  if (e.acted) rowLayout->addWidget(SheetRows::TextCell(row, QStringLiteral("applied"), kLight, 0));
  rowLayout->addStretch(1);
  blockLayout->addWidget(row);
  AsksText(block, blockLayout, e.question, kWhite, QStringLiteral("AssistQuestionText_%1").arg(n));
  said << QStringLiteral("question\t%1\t%2\t%3")
              .arg(QString::number(n), plan ? QStringLiteral("plan") : QStringLiteral("ask"), e.question);
  if (!e.grounds.isEmpty()) {
    QHBoxLayout* groundsLayout = nullptr;
    QWidget* grounds = Row(block, groundsLayout);
    grounds->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    groundsLayout->addWidget(SheetRows::TextCell(grounds, QStringLiteral("Sources"), kGrey, 72));
    QStringList names;
    for (const QString& ground : AsksOrderedGrounds(e)) names << QFileInfo(ground).fileName();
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
    said << QStringLiteral("question-ground\t%1\t%2").arg(QString::number(n), names.join(QStringLiteral("  ")));
  }
  layout->addWidget(block);
}

// The short card of an exchange that is not a plan line: who, how it stands, and its
// text or the sentence why there is none.
void AsksColumn::DrawAnswer(const AskExchange& e, int n) {
  QVBoxLayout* blockLayout = nullptr;
  QFrame* block = Block(this, QStringLiteral("AssistAnswer_%1").arg(n), blockLayout);
  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = Row(block, rowLayout);
  const QString who = DemoWho(e);
  const QString head = e.HeadState();
  QLabel* whoCell = SheetRows::TextCell(row, who, who == QLatin1String("-") ? kGrey : kWhite, 0);
  whoCell->setObjectName(QStringLiteral("AssistAnswerWho_%1").arg(n));
  rowLayout->addWidget(whoCell);
  rowLayout->addStretch(1);
  const bool unreadable = e.kind == AskExchange::Kind::Unreadable;
  QLabel* stateCell = SheetRows::TextCell(row, head, unreadable ? kRed : kGrey, 0);
  stateCell->setObjectName(QStringLiteral("AssistAnswerState_%1").arg(n));
  rowLayout->addWidget(stateCell);
  blockLayout->addWidget(row);
  said << QStringLiteral("answer\t%1\t%2\t%3\t%4\t%5").arg(QString::number(n), who, QString(), QString(), head);
  if (!e.answer.isEmpty() || e.kind == AskExchange::Kind::Asking)
    AsksText(block, blockLayout, e.answer, kSilver, QStringLiteral("AssistAnswerText_%1").arg(n));
  if (e.kind == AskExchange::Kind::Refused || unreadable) {
    auto* refusal = new QLabel(e.refusal, block);
    refusal->setObjectName(QStringLiteral("AssistRefusal_%1").arg(n));
    refusal->setTextFormat(Qt::PlainText);
    refusal->setWordWrap(true);
    refusal->setTextInteractionFlags(Qt::TextSelectableByMouse);
    refusal->setStyleSheet(Style::Barred(unreadable ? kRed : kGrey));
    blockLayout->addWidget(refusal);
    said << QStringLiteral("refusal\t%1\t%2").arg(QString::number(n), e.refusal);
  }
  layout->addWidget(block);
}
