/*
 * Derives the short state words and the model's name from values already filled in, changing
 * nothing. Both state functions test the most decisive condition first, so the order of their
 * returns matters.
 */
#include "assistrecords/AskExchange.h"

#include <algorithm>

QString SlmHop::State() const {
  // Without an answer the count in caught means nothing, so only the prefix of why is consulted.
  if (!answered) return why.startsWith(QLatin1String("refused:")) ? QStringLiteral("refused") : QStringLiteral("no answer");
  if (!checked) return QStringLiteral("Not checked");
  if (caught <= 0) return QStringLiteral("ok");
  return QStringLiteral("caught %1").arg(caught);
}

QString AskExchange::Who() const {
  if (model.isEmpty()) return QString();
  // The engine's test model answers when no real one is installed.
  if (model == QLatin1String("mock")) return QStringLiteral("A model that is not installed");
  if (provider.isEmpty()) return model;
  return QStringLiteral("%1/%2").arg(provider, model);
}

QString AskExchange::HeadState() const {
  switch (kind) {
    case Kind::Plan:
      return QStringLiteral("proposed");
    case Kind::Refused:
      return QStringLiteral("refused");
    case Kind::Asking:
      return answer.isEmpty() ? QStringLiteral("Thinking\u2026") : QStringLiteral("Responding\u2026");
    case Kind::Unreadable:
      return QStringLiteral("unreadable");
    case Kind::Ask:
      break;
  }
  // A stated reason for not checking outranks whatever counts are present.
  if (unchecked == QLatin1String("refused")) return QStringLiteral("Model refused");
  if (!unchecked.isEmpty()) return QStringLiteral("Not checked");
  if (!checked.present || checked.claims == 0) return QStringLiteral("Not checked");
  qsizetype open = 0;
  if (!checked.details.isEmpty()) {
    open = std::count_if(checked.details.cbegin(), checked.details.cend(),
                         [](const AskClaim& claim) { return claim.state != QLatin1String("supported"); });
  } else {
    // Without details the larger of two tallies is used: weak 1, unsupported 1 and three caught
    // sentences give 3. With details, each claim not "supported" counts as open.
    open = std::max<qsizetype>(qsizetype(checked.weak) + checked.unsupported, checked.caught.size());
  }
  if (open == 0) return QStringLiteral("Source claims supported");
  return QStringLiteral("%1 %2 not found in the records")
      .arg(QString::number(open), open == 1 ? QStringLiteral("claim") : QStringLiteral("claims"));
}
