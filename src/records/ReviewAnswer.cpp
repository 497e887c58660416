/*
 * Turns a review answer into a ReviewRecord and words its numbers for display. ReadReviewRecord
 * refuses an answer for missing members alone; after that check it copies what it finds and puts
 * the members outside its key sets in the matching not-shown list. ReviewFigureText and
 * ReviewLimitText each take one finding, use the has flag set during the read to choose between a
 * number and N/A, and build the text from ReviewNumberText and the unit.
 */
#include "records/ReviewAnswer.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

QString ReviewValueText(const QString& number, const QString& unit) {
  return unit.isEmpty() ? number : QStringLiteral("%1 %2").arg(number, unit);
}

// Drops trailing zeros after the point, and a bare trailing point.
QString ReviewTrimZeros(QString text) {
  while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) text.chop(1);
  // "1.500" ends as "1.5" and "2.000" as "2". "100" has no point, so its zeros stay.
  return text;
}

// Adds each member of an entry that no cell draws, once, in the order the entries are met;
// the page sorts the joined list itself when it draws it.
void ReviewNamesMet(QStringList& list, const QJsonObject& entry, const RecordFields::Keys& drawn) {
  for (auto it = entry.begin(); it != entry.end(); ++it)
    if (!drawn.contains(it.key()) && !list.contains(it.key())) list << it.key();
}

}  // namespace

bool ReadReviewRecord(const QJsonObject& object, ReviewRecord& record, QString& reason) {
  record = ReviewRecord();
  // recordedAt and asked are left out of this list, so an answer without them is accepted.
  const QStringList missing = RecordFields::Absent(object, {"name", "from", "thresholds", "read", "findings"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the review answer is missing %1, which every answer review writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  record.name = RecordFields::Text(object, "name");
  record.recordedAt = RecordFields::Text(object, "recordedAt");
  record.from = RecordFields::Text(object, "from");

  // QJsonObject iterates in ascending key order.
  const QJsonObject thresholds = object.value(QLatin1String("thresholds")).toObject();
  // A threshold that is not a number is kept by name, so the page can still report it, but its
  // value is dropped.
  for (auto it = thresholds.begin(); it != thresholds.end(); ++it) {
    if (it.value().isDouble())
      record.thresholds.append({it.key(), it.value().toDouble()});
    else
      record.thresholdsNotNumbers << it.key();
  }
  std::sort(record.thresholdsNotNumbers.begin(), record.thresholdsNotNumbers.end());

  static const RecordFields::Keys readKeys{QStringLiteral("file"), QStringLiteral("kind"), QStringLiteral("sha256")};
  for (const QJsonValue& value : object.value(QLatin1String("read")).toArray()) {
    const QJsonObject entry = value.toObject();
    record.read.append({RecordFields::Text(entry, "file"), RecordFields::Text(entry, "kind"),
                        RecordFields::Text(entry, "sha256")});
    ReviewNamesMet(record.readNotShown, entry, readKeys);
  }

  static const RecordFields::Keys findingKeys{QStringLiteral("kind"),   QStringLiteral("record"),
                                              QStringLiteral("field"),  QStringLiteral("figure"),
                                              QStringLiteral("unit"),   QStringLiteral("threshold"),
                                              QStringLiteral("says")};
  for (const QJsonValue& value : object.value(QLatin1String("findings")).toArray()) {
    const QJsonObject entry = value.toObject();
    ReviewFinding finding;
    finding.kind = RecordFields::Text(entry, "kind");
    finding.record = RecordFields::Text(entry, "record");
    finding.field = RecordFields::Text(entry, "field");
    // The flag keeps a figure of 0 apart from a finding that has no figure; threshold below works
    // the same way.
    finding.hasFigure = RecordFields::MaybeNumber(entry, "figure", finding.figure);
    finding.unit = RecordFields::Text(entry, "unit");
    finding.hasThreshold = RecordFields::MaybeNumber(entry, "threshold", finding.threshold);
    finding.says = RecordFields::Text(entry, "says");
    record.findings.append(finding);
    ReviewNamesMet(record.findingsNotShown, entry, findingKeys);
  }

  const QJsonValue asked = object.value(QLatin1String("asked"));
  // If asked is missing, null or of another type, record.asked stays false and the answer fields
  // keep their defaults.
  if (asked.isObject()) {
    const QJsonObject words = asked.toObject();
    record.asked = true;
    record.answer = RecordFields::Text(words, "answer");
    record.route = RecordFields::Text(words, "route");
    record.caught = RecordFields::Int(words, "caught");
    record.unchecked = RecordFields::Bool(words, "unchecked");
    static const RecordFields::Keys askedKeys{QStringLiteral("answer"), QStringLiteral("route"),
                                              QStringLiteral("caught"), QStringLiteral("unchecked")};
    record.askedNotShown = RecordFields::Extra(words, askedKeys);
  }

  static const RecordFields::Keys topKeys{QStringLiteral("name"),       QStringLiteral("recordedAt"),
                                          QStringLiteral("from"),       QStringLiteral("thresholds"),
                                          QStringLiteral("read"),       QStringLiteral("findings"),
                                          QStringLiteral("asked")};
  record.notShown = RecordFields::Extra(object, topKeys);
  record.ok = true;
  return true;
}

QString ReviewNumberText(double value) {
  if (!std::isfinite(value)) return QStringLiteral("-");
  int decimals = 17;
  // Looks for the fewest decimals that read back as the same double. 0.25 fails with none and with
  // one, and passes with two. If no count works, decimals stays at 17.
  for (int d = 0; d <= 17; ++d) {
    if (QString::number(value, 'f', d).toDouble() == value) {
      decimals = d;
      break;
    }
  }
  const double magnitude = std::fabs(value);
  // The position of the first significant digit relative to the point: 250 gives 3, 0.5 gives 0
  // and 0.05 gives -1. Zero is handled apart because its logarithm is minus infinity.
  const int before = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  // The second test keeps out zero, and also values so small that 17 decimals write them as zeros;
  // those go on to the fixed form and end as "0".
  if (magnitude < 1e-4 && QString::number(value, 'f', decimals).toDouble() != 0) {
    // 0.000025 needs 6 decimals and has before at -4, which leaves 2 significant digits.
    const int significant = std::clamp(before + decimals, 1, 9);
    const QString text = Figures::Exponent(value, significant);
    const qsizetype at = text.indexOf(u'e');
    if (at < 0) return text;
    // Trims the part before the e alone. Trimming the whole text would turn 2.5e-10 into 2.5e-1.
    return ReviewTrimZeros(text.left(at)) + text.mid(at);
  }
  // Holds the text to nine digits: 1234.56789012 has 4 before the point and 8 after, so decimals
  // drops to 5. With more than nine digits before the point, decimals becomes 0 and the whole part
  // is still written in full.
  if (before + decimals > 9) decimals = std::max(0, 9 - before);
  QString text = QString::number(value, 'f', decimals);
  // No negative zero.
  if (text.startsWith(u'-') && text.mid(1).toDouble() == 0) text.remove(0, 1);
  return ReviewTrimZeros(text);
}

QString ReviewFigureText(const ReviewFinding& finding) {
  return finding.hasFigure ? ReviewValueText(ReviewNumberText(finding.figure), finding.unit) : QStringLiteral("N/A");
}

// The limit is shown in the finding's own unit, the same one its figure uses.
QString ReviewLimitText(const ReviewFinding& finding) {
  return finding.hasThreshold ? ReviewValueText(ReviewNumberText(finding.threshold), finding.unit)
                              : QStringLiteral("N/A");
}

QString ReviewCannotOpen(const QString& kind, const QList<QString>& kinds) {
  if (kind.isEmpty())
    return QStringLiteral("the review's own read list names no kind for this file, so there is no page to send it to");
  // The match is exact, case included. The empty kind is dealt with first because the sentence
  // below would have no name to put in.
  if (kinds.contains(kind)) return QString();
  return QStringLiteral(
             "this window has no reading page for a %1 record, so there is nowhere to open it; the file is beside the "
             "others in the directory that was reviewed")
      .arg(kind);
}
