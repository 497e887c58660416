// ReadStudyConverge on any JSON text; every accepted series is said and matched.

#include "FuzzTarget.h"
#include "records/StudySentences.h"

#include <QByteArray>
#include <QJsonDocument>

// Sends an accepted series through its sentence, its match against the rows and its caveats. A
// refusal needs only a reason; the series it leaves behind is not looked at.
KESK_FUZZ_TARGET(study_converge) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  StudyConverge series;
  QString reason;
  if (!ReadStudyConverge(document.object(), series, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(reason.isEmpty());
  KESK_FUZZ_EXPECT(!series.name.isEmpty() && !series.meshes.isEmpty() && !series.quantities.isEmpty());
  for (const StudyConvergeQuantity& quantity : series.quantities)
    KESK_FUZZ_EXPECT(!quantity.what.isEmpty() && !quantity.verdict.isEmpty());

  const QString said = StudyConvergedSaid(series);
  KESK_FUZZ_EXPECT(said.isEmpty() || said.endsWith(QStringLiteral("% change from the previous mesh")));
  QStringList fields;
  QString why;
  const int matched = SeriesCaveatsAgainstRows(series, fields, why);
  // No match found (0) needs one field per mismatch and no reason; 1 or 2 needs the reverse, a
  // reason and no fields. Any other value fails.
  KESK_FUZZ_EXPECT(matched == 0 ? fields.size() == series.mismatches.size() && why.isEmpty()
                                : (matched == 1 || matched == 2) && fields.isEmpty() && !why.isEmpty());
  const StudyRecord record;
  // The untouched record brings one caveat of its own, and the flag adds the series' mismatches:
  // with three of them, 1 and then 4.
  KESK_FUZZ_EXPECT(EngineCaveats(record, series, false).size() == 1);
  KESK_FUZZ_EXPECT(EngineCaveats(record, series, true).size() == 1 + series.mismatches.size());
}
