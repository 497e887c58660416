// The assistant state's cost estimate: the engine's estimate verb prices one cycle of a
// job, and the job over the cycle count named, from the files on disk and this
// machine's price list, without calling any model.

#include "assist/SlmState.h"
#include "engine/Engine.h"

#include <QJsonObject>

namespace {

// Milliseconds, so the engine gets two minutes to answer.
constexpr int kEstimateWaitMs = 120000;

}  // namespace

void SlmState::AskWhatACycleCosts() {
  QStringList words{QStringLiteral("estimate")};
  // With the step limit on and set to 8 the words become "estimate --steps 8"; with its flag off
  // the kept value is not sent.
  if (limits.stepsOn) words << QStringLiteral("--steps") << QString::number(limits.steps);
  // The old figures go before the signal below, so a view redrawing on it cannot show prices
  // worked out under earlier limits.
  estimate = SlmEstimate();
  estimate.asked = true;
  estimate.command = words;
  estimating = true;
  // Each run keeps the number it was started with. If run 2 starts while run 1 is out, the reply
  // to run 1 finds 1 against 2 and leaves the estimate alone, whichever reply comes first.
  const int number = ++estimateAsks;
  emit EstimateChanged();
  const int act = Began(words,
                        QStringLiteral("run it in a terminal beside this window: the command on this row, as it is "
                                       "written"),
                        QStringLiteral("this window"));
  Engine::RunJsonAsync(
      this, words,
      [this, act, number](const EngineReply& reply) {
        const bool ok = reply.ran && reply.exitCode == 0;
        if (number != estimateAsks) {
          // A later question owns the estimate now; this answer only closes its own act.
          Finished(act, ok, ok ? reply.out.trimmed() : reply.sentence(),
                   QStringLiteral("asked again before this came back, so the panel shows the later answer"));
          return;
        }
        // Cleared only after the number check; an outdated reply doing this would end the waiting
        // state while the later run is still out.
        estimating = false;
        if (ok) {
          estimate.answered = true;
          // Output that is not a JSON object is read as an empty one. This has to come before
          // Finished, which takes its sentence from the fields filled here.
          ReadEstimate(reply.json.isObject() ? reply.json.object() : QJsonObject());
          Finished(act, true, estimate.priced ? estimate.say : estimate.refusal,
                   QStringLiteral("kesk estimate, which reads the files on disk and this machine's price list and "
                                  "calls no model"));
        } else {
          estimate.answered = false;
          estimate.engineSaid = reply.sentence();
          estimate.readable = estimate.engineSaid;
          Finished(act, false, estimate.engineSaid, QStringLiteral("the engine's own sentence, unchanged"));
        }
        emit EstimateChanged();
      },
      kEstimateWaitMs);
}

void SlmState::ReadEstimate(const QJsonObject& answer) { CostEstimate::Read(answer, estimate); }

QString SlmState::Readable(const QJsonObject& answer) { return CostEstimate::Readable(answer); }

// The order of the tests matters: the refusal counts only once an answer was read, and the route
// and price lines only once that answer was priced.
QString SlmState::EstimateWhy() const {
  if (!power) return QStringLiteral("Local model off. No prices.");
  if (estimating) return QStringLiteral("Estimating cost...");
  if (!estimate.asked) return QStringLiteral("nothing asked of the engine about cost yet");
  if (!estimate.answered) return estimate.engineSaid;
  if (!estimate.priced) return estimate.refusal;
  return QStringLiteral("%1  %2").arg(estimate.routeLine, estimate.pricesLine).trimmed();
}

// Replaces the held estimate and returns a copy, without running the engine, logging an act or
// emitting a signal.
SlmEstimate SlmState::ReadEstimateForCheck(const QJsonObject& answer) {
  estimate = SlmEstimate();
  estimate.asked = true;
  estimate.answered = true;
  ReadEstimate(answer);
  return estimate;
}
