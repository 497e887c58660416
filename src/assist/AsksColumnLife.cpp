// The life of a question of this run in the asks column: sent, streamed, answered or
// refused, and the refusals the project file keeps.

#include "assist/AsksColumn.h"

#include "assist/AnswerText.h"
#include "assistrecords/AskRecord.h"

#include <QJsonObject>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

using AsksKind = AskExchange::Kind;

// How long a frame of a streamed answer lasts, and how much of it showing the answer may
// take before the rest of the frame's pieces wait for its end.
constexpr qint64 kAsksStreamFrameMs = 40;
constexpr qint64 kAsksStreamBudgetMs = 8;

// A plan request in flight is also asking, with the goal "-"; a question's events never
// reach it.
bool AsksQuestionInFlight(const AskExchange& e) {
  return e.kind == AsksKind::Asking && e.goal != QLatin1String("-");
}

void AsksSplitWho(const QString& who, QString& provider, QString& model) {
  const qsizetype slash = who.indexOf(u'/');
  provider = slash < 0 ? QString() : who.left(slash);
  model = slash < 0 ? who : who.mid(slash + 1);
}

// The widget of that name the last redraw made: those of earlier redraws are still
// children until the event loop deletes them, and stand before it.
template <typename T>
T* AsksNewest(const QWidget* column, const QString& name) {
  const QList<T*> found = column->findChildren<T*>(name);
  return found.isEmpty() ? nullptr : found.last();
}

}  // namespace

void AsksColumn::Asking(const QString& question, const QList<QString>& grounds, const QString& who,
                        const QString& route, const QString& plan) {
  hashesAtAsk.clear();
  for (const AskExchange& line : std::as_const(fileAsks)) hashesAtAsk.insert(line.hash);
  AskExchange asking;
  asking.kind = AsksKind::Asking;
  asking.at = NowText();
  asking.question = question;
  asking.grounds = grounds;
  AsksSplitWho(who, asking.provider, asking.model);
  asking.sentSource = route;
  asking.sentPlan = plan;
  sentAt.insert(question, now().toUTC());
  liveAsks << asking;
  sent << Sent{question, route, plan};
  Merge();
}

void AsksColumn::Progress(const QString& text, const QString& who) {
  qsizetype live = liveAsks.size() - 1;
  while (live >= 0 && !AsksQuestionInFlight(liveAsks.at(live))) --live;
  if (live < 0) return;
  AskExchange& asking = liveAsks[live];
  asking.answer = text;
  if (!who.isEmpty()) AsksSplitWho(who, asking.provider, asking.model);
  qsizetype k = shown.size() - 1;
  while (k >= 0 && !AsksQuestionInFlight(shown.at(k))) --k;
  if (k < 0) return;
  AskExchange& drawn = shown[k];
  drawn.answer = text;
  const QString n = QString::number(k + 1);
  // The cells are looked up by name only when the last redraw left none on record: a
  // long history holds thousands of widgets.
  const auto cells = askingCells.constFind(int(k + 1));
  const bool known = cells != askingCells.constEnd();
  const QString stateWord = drawn.HeadState();
  QLabel* stateLabel = known ? cells->state.data() : AsksNewest<QLabel>(this, QStringLiteral("AssistAnswerState_%1").arg(n));
  if (stateLabel) stateLabel->setText(stateWord);
  const QString head = QStringLiteral("answer\t%1\t").arg(n);
  const auto restate = [&stateWord](QString& line) {
    line = QStringList(line.split(u'\t').mid(0, 5)).join(u'\t') + u'\t' + stateWord;
  };
  if (known && cells->line >= 0 && cells->line < said.size() && said.at(cells->line).startsWith(head)) {
    restate(said[cells->line]);
  } else {
    for (QString& line : said)
      if (line.startsWith(head)) restate(line);
  }
  if (!who.isEmpty()) {
    drawn.provider = asking.provider;
    drawn.model = asking.model;
    QLabel* whoLabel = known ? cells->who.data() : AsksNewest<QLabel>(this, QStringLiteral("AssistAnswerWho_%1").arg(n));
    if (whoLabel) whoLabel->setText(who);
  }
  AnswerText* view = known ? cells->text.data()
                           : static_cast<AnswerText*>(
                                 AsksNewest<QTextBrowser>(this, QStringLiteral("AssistAnswerText_%1").arg(n)));
  if (view) ShowStreamed(view, text);
}

void AsksColumn::ShowStreamed(AnswerText* view, const QString& text) {
  if (streamPending && streamView != view) ShowPendingStream();
  streamView = view;
  streamText = text;
  streamPending = true;
  if (!streamFrame.isValid() || streamFrame.elapsed() >= kAsksStreamFrameMs) {
    streamFrame.start();
    streamSpentNs = 0;
  }
  // A short answer shows every piece as it comes; a long one, whose showing takes a
  // noticeable time, would otherwise hold the window up with every piece.
  if (streamSpentNs < kAsksStreamBudgetMs * 1000000) {
    ShowPendingStream();
    return;
  }
  if (!streamTimer->isActive())
    streamTimer->start(int(std::max<qint64>(0, kAsksStreamFrameMs - streamFrame.elapsed())));
}

void AsksColumn::ShowPendingStream() {
  streamTimer->stop();
  if (!streamPending) return;
  streamPending = false;
  if (!streamView) return;
  QElapsedTimer took;
  took.start();
  streamView->Answer(streamText);
  streamSpentNs += took.nsecsElapsed();
}

void AsksColumn::Answered(const AskExchange& answer) {
  AskExchange taken = answer;
  for (qsizetype i = sent.size() - 1; i >= 0; --i) {
    if (sent.at(i).question != answer.question) continue;
    taken.sentSource = sent.at(i).route;
    taken.sentPlan = sent.at(i).plan;
    sent.removeAt(i);
    break;
  }
  for (qsizetype i = liveAsks.size() - 1; i >= 0; --i) {
    if (!AsksQuestionInFlight(liveAsks.at(i)) || liveAsks.at(i).question != answer.question) continue;
    liveAsks.removeAt(i);
    break;
  }
  answeredAwaiting << taken;
  ReadFile();
}

void AsksColumn::Refused(const QString& question, const QString& sentence, bool unreadable) {
  AskExchange refused;
  for (qsizetype i = liveAsks.size() - 1; i >= 0; --i) {
    if (!AsksQuestionInFlight(liveAsks.at(i)) || liveAsks.at(i).question != question) continue;
    refused = liveAsks.takeAt(i);
    break;
  }
  refused.kind = unreadable ? AsksKind::Unreadable : AsksKind::Refused;
  if (refused.at.isEmpty()) refused.at = NowText();
  refused.question = question;
  refused.refusal = sentence;
  refused.provider.clear();
  refused.model.clear();
  liveAsks << refused;
  Merge();
}

void AsksColumn::RestoreRefusals(const QJsonArray& saved) {
  liveAsks = AskRecord::ReadRefusals(saved);
  Merge();
}

QJsonArray AsksColumn::SavedRefusals() const {
  QJsonArray saved;
  for (const AskExchange& e : liveAsks) {
    if (e.kind != AsksKind::Refused && e.kind != AsksKind::Asking && e.kind != AsksKind::Unreadable) continue;
    saved.append(QJsonObject{
        {"at", e.at},
        {"question", e.question},
        {"answer", e.answer},
        {"sentence", e.kind == AsksKind::Asking
                         ? QStringLiteral("Answer incomplete: the window closed before it finished.")
                         : e.refusal},
        {"unreadable", e.kind == AsksKind::Unreadable}});
  }
  return saved;
}
