// ReadReviewRecord on any JSON text, and the figure and limit texts the review page
// prints from what it read.

#include "FuzzTarget.h"
#include "records/ReviewAnswer.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

KESK_FUZZ_TARGET(review_answer) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  ReviewRecord record;
  QString reason;
  if (!ReadReviewRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(!record.ok && record.findings.isEmpty() && record.read.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(record.ok && reason.isEmpty());
  // The names the read entries and findings carry beyond their cells, each named once.
  for (const QStringList* names : {&record.readNotShown, &record.findingsNotShown})
    KESK_FUZZ_EXPECT(QSet<QString>(names->begin(), names->end()).size() == names->size());
  for (const ReviewThreshold& line : record.thresholds) KESK_FUZZ_EXPECT(!ReviewNumberText(line.value).isEmpty());
  for (const ReviewFinding& finding : record.findings) {
    const QString figure = ReviewFigureText(finding);
    const QString limit = ReviewLimitText(finding);
    KESK_FUZZ_EXPECT(finding.hasFigure || figure == QLatin1String("N/A"));
    KESK_FUZZ_EXPECT(finding.hasThreshold || limit == QLatin1String("N/A"));
    // No negative zero, and no bare trailing point.
    KESK_FUZZ_EXPECT(!figure.startsWith(QLatin1String("-0 ")) && figure != QLatin1String("-0"));
    KESK_FUZZ_EXPECT(!figure.section(u' ', 0, 0).endsWith(u'.'));
  }
}
