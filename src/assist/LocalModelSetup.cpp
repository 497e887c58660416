/*
 * Runs the engine's local model commands and folds what comes back into inputs, emitting Changed
 * so that panels can redraw. A report goes from Ask through the engine's reply to Feed. A download
 * goes from SetUp to FeedStart, then FeedLine for its output lines and FeedEnd when the process is
 * over, after which a new report is asked for. The flags asking and askAgain keep a single report
 * under way, and inputs.pulling admits a single download.
 */
#include "assist/LocalModelSetup.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

constexpr int kLocalReportAskMs = 120000;
constexpr int kLocalPullMs = 86400000;

}  // namespace

LocalModelSetup::LocalModelSetup(QObject* parent) : QObject(parent) {}

LocalModelSetup* LocalModelSetup::Instance() {
  // The application owns the object. The QPointer turns null when it is deleted, so no dangling
  // pointer is handed out.
  static QPointer<LocalModelSetup> one;
  if (!one) one = new LocalModelSetup(QCoreApplication::instance());
  return one;
}

void LocalModelSetup::Ask() {
  // Looked up afresh on each call, so an engine that appears or goes away is noticed.
  inputs.engine = !Engine::Locate().isEmpty();
  if (!inputs.engine) {
    emit Changed();
    return;
  }
  if (asking) return;
  asking = true;
  // An earlier answer stays marked as answered while the next report is under way, so panels keep
  // their facts instead of falling back to dashes.
  if (inputs.asked != LocalModelRecord::Asked::Answered) inputs.asked = LocalModelRecord::Asked::Asking;
  emit Changed();
  Engine::RunJsonAsync(
      this, {QStringLiteral("models"), QStringLiteral("local")},
      [this](const EngineReply& reply) {
        asking = false;
        // This reply was asked for before the state the caller wants, so it is dropped unread.
        // asking must already be false here, or Ask would return without asking.
        if (askAgain) {
          askAgain = false;
          Ask();
          return;
        }
        using LocalModelRecord::Asked;
        if (!reply.ran) {
          Feed(Asked::Failed, {}, reply.reason);
        } else if (reply.exitCode != 0) {
          Feed(Asked::Failed, {}, reply.sentence());
        } else if (reply.json.isObject()) {
          LocalModelRecord::Report report;
          QString why;
          if (LocalModelRecord::ReadReport(reply.json.object(), report, why))
            Feed(Asked::Answered, report, QString());
          else
            Feed(Asked::Refused, {}, why);
        } else {
          Feed(Asked::Refused, {},
               EngineReply::NotShaped(QStringLiteral("kesk models local"), QStringLiteral("a JSON object")));
        }
      },
      kLocalReportAskMs);
}

// Clears the download's fields only; the report stays. With ended false, PullWords no longer adds
// "--fresh".
void LocalModelSetup::ForgetDownload() {
  inputs.pullTier.clear();
  inputs.pullModel.clear();
  inputs.stepNote.clear();
  inputs.brokeOff.clear();
  inputs.freshNote.clear();
  inputs.hasProgress = false;
  inputs.ended = false;
  inputs.fresh = false;
  inputs.progress = LocalModelRecord::Event();
  inputs.end = LocalModelRecord::Event();
}

void LocalModelSetup::Again() {
  // The fields of a running download must survive, as its lines are still coming in.
  if (!inputs.pulling) ForgetDownload();
  AskAfresh();
}

void LocalModelSetup::AskAfresh() {
  if (asking)
    askAgain = true;
  else
    Ask();
}

void LocalModelSetup::Feed(LocalModelRecord::Asked asked, const LocalModelRecord::Report& report, const QString& why) {
  inputs.engine = true;
  inputs.asked = asked;
  inputs.askWhy = why;
  // After a failed or refused ask the last good report stays in place, so readers must look at
  // inputs.asked before they trust its figures as current.
  if (asked == LocalModelRecord::Asked::Answered) inputs.report = report;
  emit Changed();
}

// False leaves inputs untouched and puts the reason in why. True says only that the download was
// handed to the engine: how it went arrives through FeedEnd.
bool LocalModelSetup::SetUp(const QString& tier, QString& why) {
  if (inputs.pulling) {
    why = QStringLiteral("Download of %1 in progress. Wait for it to finish.").arg(inputs.pullModel);
    return false;
  }
  if (Engine::Locate().isEmpty()) {
    why = QStringLiteral("Kesk command line not found. Reinstall Kesk.");
    return false;
  }
  const std::optional<LocalModelRecord::Rung> rung = inputs.report.RungOf(tier);
  // Worked out before the reset, so that "--fresh" follows the end of the last download.
  const QStringList words = LocalModelRecord::PullWords(inputs, tier);
  FeedStart(tier, rung ? rung->model : QString());
  inputs.fresh = words.contains(QStringLiteral("--fresh"));
  // The child of this download, known once it has started; its end asks again only
  // while it is still the download in hand.
  auto child = std::make_shared<QPointer<QProcess>>();
  running = Engine::RunStreamingOut(
      this, words, [this](const QString& line) { FeedLine(line); },
      [this, child](const EngineReply& reply) {
        QString brokeOff;
        if (inputs.end.event.isEmpty()) brokeOff = reply.ran ? reply.sentence() : reply.reason;
        // Worked out before FeedEnd, whose signals may lead a listener to start another download
        // and so replace running.
        const bool ours = !child->isNull() && running.child == *child;
        FeedEnd(brokeOff);
        if (ours) AskAfresh();
      },
      kLocalPullMs);
  *child = running.child;
  return true;
}

void LocalModelSetup::FeedStart(const QString& tier, const QString& model) {
  ForgetDownload();
  inputs.pulling = true;
  inputs.pullTier = tier;
  inputs.pullModel = model;
  emit Changed();
}

// An unreadable line does not end the download: its sentence becomes the step note and later lines
// are read as usual.
void LocalModelSetup::FeedLine(const QString& line) {
  LocalModelRecord::Event event;
  QString why;
  if (!LocalModelRecord::ReadEvent(line, event, why)) {
    inputs.stepNote = why;
    emit Changed();
    return;
  }
  if (!event.model.isEmpty()) inputs.pullModel = event.model;
  if (event.event == QLatin1String("progress")) {
    inputs.hasProgress = true;
    inputs.progress = event;
  } else if (event.event == QLatin1String("step")) {
    inputs.stepNote = event.status;
    // Later steps overwrite stepNote, so the first status of a fresh download is kept apart.
    if (inputs.fresh && inputs.freshNote.isEmpty()) inputs.freshNote = event.status;
  } else if (event.event == QLatin1String("done") || event.event == QLatin1String("refused")) {
    // Only remembered here. The download counts as running until the process itself ends and
    // FeedEnd clears pulling.
    inputs.end = event;
  }
  emit Changed();
}

// The fields are settled before any signal goes out, so listeners of Changed and Registered find
// the download over. The brokeOff text is kept only if the engine sent no closing event of its
// own.
void LocalModelSetup::FeedEnd(const QString& brokeOff) {
  inputs.pulling = false;
  inputs.ended = true;
  inputs.brokeOff = inputs.end.event.isEmpty() ? brokeOff : QString();
  emit Changed();
  if (inputs.end.event == QLatin1String("done")) emit Registered(inputs.end.provider);
}

bool LocalModelSetup::Stop(QString& why) {
  if (inputs.pulling && running.Alive()) {
    // Only asks the process to end; pulling stays true until its end callback reaches FeedEnd.
    running.Interrupt();
    return true;
  }
  why = QStringLiteral("No download is running.");
  return false;
}
