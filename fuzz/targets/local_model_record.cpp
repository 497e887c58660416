// The engine's local model report and the lines of a model download, read strictly:
// whatever the bytes, a refusal says one of its sentences and leaves nothing half-read,
// and a report read names what it does not draw once, sorted. What was read is fed into
// the window's local model state as the setup feeds it, and every view of it names one
// of the state words with its progress within 0..1000.

#include "FuzzTarget.h"
#include "assistrecords/LocalModelRecord.h"

#include <QJsonDocument>

#include <algorithm>

namespace {

void LocalFuzzViews(const LocalModelRecord::Inputs& inputs) {
  static const QStringList states{
      "no engine", "pulling",     "broke off",  "done",          "partial",        "stopped",
      "disk",      "refused",     "unanswered", "asking",        "Ollama not installed",
      "Ollama not running",       "none fits",  "present",       "not registered", "ready", "Does not fit"};
  QStringList tiers{QString(), inputs.pullTier};
  for (const LocalModelRecord::Rung& rung : inputs.report.rungs) tiers << rung.tier;
  for (const QString& tier : tiers) {
    const LocalModelRecord::View view = LocalModelRecord::Step(inputs, tier);
    KESK_FUZZ_EXPECT(states.contains(view.state));
    KESK_FUZZ_EXPECT(view.permille >= 0 && view.permille <= 1000);
    KESK_FUZZ_EXPECT(!view.stoppable || view.state == QLatin1String("pulling"));
    KESK_FUZZ_EXPECT(tier.isEmpty() || view.tier == tier);
  }
}

// One line of a download, taken as the setup takes it.
void LocalFuzzTake(LocalModelRecord::Inputs& inputs, const QString& line) {
  LocalModelRecord::Event event;
  QString why;
  if (!LocalModelRecord::ReadEvent(line, event, why)) {
    inputs.stepNote = why;
    return;
  }
  if (!event.model.isEmpty()) inputs.pullModel = event.model;
  if (event.event == QLatin1String("progress")) {
    inputs.hasProgress = true;
    inputs.progress = event;
  } else if (event.event == QLatin1String("step")) {
    inputs.stepNote = event.status;
    if (inputs.fresh && inputs.freshNote.isEmpty()) inputs.freshNote = event.status;
  } else if (event.event == QLatin1String("done") || event.event == QLatin1String("refused")) {
    inputs.end = event;
  }
}

}  // namespace

KESK_FUZZ_TARGET(local_model_record) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  LocalModelRecord::Report report;
  QString why;
  if (LocalModelRecord::ReadReport(QJsonDocument::fromJson(bytes).object(), report, why)) {
    KESK_FUZZ_EXPECT(why.isEmpty());
    KESK_FUZZ_EXPECT(std::is_sorted(report.notTold.begin(), report.notTold.end()));
    KESK_FUZZ_EXPECT(std::adjacent_find(report.notTold.begin(), report.notTold.end()) == report.notTold.end());
    for (const LocalModelRecord::Rung& rung : report.rungs) {
      KESK_FUZZ_EXPECT(!rung.tier.isEmpty());
      KESK_FUZZ_EXPECT(report.RungOf(rung.tier).has_value());
      KESK_FUZZ_EXPECT(rung.diskHolds >= -1 && rung.diskHolds <= 1 && rung.onCard >= -1 && rung.onCard <= 1);
      report.RungSays(rung.tier);
    }
  } else {
    KESK_FUZZ_EXPECT(why == QLatin1String("The engine returned incomplete machine and model details."));
    KESK_FUZZ_EXPECT(report.rungs.isEmpty() && report.freeDiskBytes == -1 && report.gpus == -1);
  }

  // The report as an answer, then the bytes as the lines of a download of each size
  // (or of the first line's tier when the report holds none), followed to its end.
  LocalModelRecord::Inputs inputs;
  if (!report.rungs.isEmpty()) {
    inputs.asked = LocalModelRecord::Asked::Answered;
    inputs.report = report;
  } else {
    inputs.asked = size % 2 ? LocalModelRecord::Asked::Refused : LocalModelRecord::Asked::Asking;
  }
  LocalFuzzViews(inputs);
  const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  QStringList pulled;
  for (const LocalModelRecord::Rung& rung : report.rungs) pulled << rung.tier;
  if (pulled.isEmpty()) {
    LocalModelRecord::Event first;
    QString unread;
    pulled << (LocalModelRecord::ReadEvent(lines.first(), first, unread) ? first.tier : QStringLiteral("small"));
  }
  for (const QString& tier : pulled.mid(0, 4)) {
    LocalModelRecord::Inputs pulling = inputs;
    pulling.fresh = LocalModelRecord::PullWords(pulling, tier).contains(QStringLiteral("--fresh"));
    pulling.pulling = true;
    pulling.ended = false;
    pulling.pullTier = tier;
    pulling.pullModel = report.RungOf(tier) ? report.RungOf(tier)->model : QString();
    for (const QString& line : lines.mid(0, 64)) {
      LocalFuzzTake(pulling, line);
      LocalFuzzViews(pulling);
    }
    pulling.pulling = false;
    pulling.ended = true;
    pulling.brokeOff = pulling.end.event.isEmpty() ? QStringLiteral("the engine exited 1 and said nothing") : QString();
    LocalFuzzViews(pulling);
    pulling.engine = false;
    KESK_FUZZ_EXPECT(LocalModelRecord::Step(pulling, QString()).tier.isEmpty());
  }

  LocalModelRecord::Event event;
  why.clear();
  const QString line = QString::fromUtf8(bytes);
  if (LocalModelRecord::ReadEvent(line, event, why)) {
    KESK_FUZZ_EXPECT(why.isEmpty() && !event.event.isEmpty());
    KESK_FUZZ_EXPECT(LocalModelRecord::ProgressText(event).contains(QLatin1String(" of ")));
  } else {
    KESK_FUZZ_EXPECT(why.startsWith(QLatin1String("The model download returned ")));
    KESK_FUZZ_EXPECT(why.size() <= 70 + 120);
  }
}
