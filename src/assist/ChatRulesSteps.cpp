// The steps of an answer as the chat lists them under it, and the feature each one
// touches. The steps that rebuild a design's part are made in ChatReaders.cpp.

#include "assist/ChatRules.h"
#include "assistrecords/ChatRulesKit.h"

#include "common/RecordFields.h"

#include <QFileInfo>

namespace ChatRules {

// Builds the rows listed under an answer, in a fixed order: who answered, escalation, what was not
// run, what was read, each action, and the result of the check. StepsOf walks one AskExchange and
// leaves out rows that would have no text, apart from attachments and actions, which always get
// one. For an action it asks FeatureOf which feature its operations touch, and it words the
// outcome from the acted, ok and refused fields. Nothing is kept between calls.
QList<StepRow> StepsOf(const AskExchange& exchange, const QList<PickRow>& rows) {
  QList<StepRow> steps;
  const QString by = AnsweredBy(exchange.Who(), rows);
  if (!by.isEmpty()) steps << StepRow{by, QStringLiteral("Source"), QString()};
  if (exchange.escalated)
    steps << StepRow{QStringLiteral("Stronger model, after the first answer failed its check"),
                     QStringLiteral("Escalated"), QString()};
  if (!exchange.blocked.isEmpty()) steps << StepRow{exchange.blocked, QStringLiteral("Not run"), QString()};
  for (const QString& source : exchange.grounds) {
    // Cuts at the first dot, so "/a/bracket.review.json" reads "bracket". A dot file such as
    // ".notes" leaves an empty name and gets no row.
    const QString name = QFileInfo(source).completeBaseName().section(QLatin1Char('.'), 0, 0);
    if (!name.isEmpty()) steps << StepRow{name, QStringLiteral("Read"), QString()};
  }
  for (const AskAttachment& attachment : exchange.attachments) {
    steps << StepRow{QFileInfo(attachment.name).completeBaseName(), QStringLiteral("Read"), QString()};
    if (!attachment.cutSay.isEmpty()) steps << StepRow{attachment.cutSay, QStringLiteral("Note"), QString()};
    if (!attachment.unseen.isEmpty()) steps << StepRow{attachment.unseen, QStringLiteral("Note"), QString()};
  }
  for (const AskAction& action : exchange.actions) {
    StepRow row;
    row.text = action.step.isEmpty() ? Kit::TitleCase(action.tool) : action.step;
    // The row holds one feature, so the first operation that names one wins.
    for (const QJsonValue& op : action.ops) {
      row.feature = FeatureOf(op.toObject());
      if (!row.feature.isEmpty()) break;
    }
    // While the exchange has not been acted on, ok is not looked at: an action is either proposed
    // or already refused.
    if (!exchange.acted) {
      if (action.refused.isEmpty()) {
        row.word = QStringLiteral("Proposed");
      } else {
        row.word = QStringLiteral("Refused");
        row.text = action.step.isEmpty() ? action.refused : QStringLiteral("%1. %2").arg(action.step, action.refused);
      }
    } else if (action.ok) {
      row.word = QStringLiteral("Applied");
    } else {
      row.word = QStringLiteral("Not applied");
      if (!action.refused.isEmpty()) row.text += QStringLiteral(". %1").arg(action.refused);
    }
    steps << row;
  }
  const QString check = CheckSaid(exchange);
  if (!check.isEmpty()) steps << StepRow{check, QStringLiteral("Checked"), QString()};
  return steps;
}

// A node's own name comes first, then its kind in title case. Without a node, the address decides.
QString FeatureOf(const QJsonObject& op) {
  const QJsonObject node = op.value(QLatin1String("node")).toObject();
  if (!node.isEmpty()) {
    const QString name = RecordFields::Text(node, "name");
    return name.isEmpty() ? Kit::TitleCase(RecordFields::Text(node, "kind")) : name;
  }
  const QString address = RecordFields::Text(op, "address");
  if (address.isEmpty()) return QString();
  const QStringList parts = address.split(QLatin1Char('.'));
  // The feature is the last segment but one: "part.hole1.diameter" gives "hole1", while an address
  // with no dot gives nothing.
  return parts.size() < 2 ? QString() : parts.at(parts.size() - 2);
}

QString NoBuildableSteps() {
  return QStringLiteral("The model did not produce buildable steps. Try a stronger model or rephrase.");
}

}  // namespace ChatRules
