// The design status as the chat shows it: a step row per phase, and who did the work.
// Reading the status answer and the intent of a typed request are in ChatReaders.cpp.

#include "assist/ChatRules.h"
#include "assistrecords/ChatRulesKit.h"

namespace ChatRules {

QList<StepRow> DesignSteps(const DesignStatus& status, const QList<PickRow>& rows) {
  QList<StepRow> steps;
  for (const DesignPhase& phase : status.phases) {
    QString text;
    if (phase.state == QLatin1String("done")) {
      const QString by = phase.provider.isEmpty()
                             ? QString()
                             : AnsweredBy(QStringLiteral("%1/%2").arg(phase.provider, phase.model), rows);
      text = by.isEmpty() ? QStringLiteral("Done") : QStringLiteral("Done by %1").arg(by);
    } else if (phase.state == QLatin1String("current")) {
      text = QStringLiteral("Running");
    } else if (phase.state == QLatin1String("awaiting")) {
      text = status.awaitingKind == QLatin1String("answers") ? QStringLiteral("Waiting for your answers")
                                                              : QStringLiteral("Waiting for your approval");
    } else if (phase.state == QLatin1String("blocked")) {
      text = status.blocked.isEmpty() ? QStringLiteral("Stopped") : QStringLiteral("Stopped: %1").arg(status.blocked);
    } else {
      continue;
    }
    steps << StepRow{text, PhaseWord(phase.name), QString()};
  }
  return steps;
}

QString DesignBy(const DesignStatus& status, const QList<PickRow>& rows) {
  QString by;
  for (const DesignPhase& phase : status.phases) {
    if (!phase.provider.isEmpty()) by = AnsweredBy(QStringLiteral("%1/%2").arg(phase.provider, phase.model), rows);
  }
  return by;
}

QString PhaseWord(const QString& name) {
  return Kit::TitleCase(name);
}

}  // namespace ChatRules
