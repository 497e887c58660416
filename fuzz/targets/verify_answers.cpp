// The five verification readers on any JSON text: each either refuses with a sentence
// and a record that is not complete, or reads a complete record whose lists of members
// not shown are sorted and free of repeats, and whose texts are never empty.

#include "FuzzTarget.h"
#include "records/VerifyAnswers.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace {

bool VerifyListClean(const QStringList& list) {
  // The sort test lets equal neighbours through, so the set's size catches repeats: "a", "a", "b"
  // is sorted, but its 3 entries make a set of 2. An empty list passes.
  return std::is_sorted(list.begin(), list.end(), [](const QString& a, const QString& b) { return a < b; }) &&
         list.size() == QSet<QString>(list.begin(), list.end()).size();
}

}  // namespace

KESK_FUZZ_TARGET(verify_answers) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  // A top-level array leaves this object empty, so one input cannot give both the object readers
  // and the survey reader something to read.
  const QJsonObject json = document.object();
  QString why;

  ProveAnswer prove;
  if (ReadProveAnswer(json, prove, why)) {
    KESK_FUZZ_EXPECT(prove.complete && VerifyListClean(prove.notShown));
    KESK_FUZZ_EXPECT(!VerifyMeasuredText(prove.hasMeasured, prove.measuredCaught, prove.measuredFalseClaims).isEmpty());
  } else {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !prove.complete);
  }

  // The sentence is shared by the readers and emptied before each one; otherwise a refusal that
  // said nothing would pass on the sentence of the refusal before it.
  why.clear();
  CheckAnswer check;
  if (ReadCheckAnswer(json, check, why)) {
    KESK_FUZZ_EXPECT(check.complete && VerifyListClean(check.notShown));
    KESK_FUZZ_EXPECT(check.hasOk || check.hasSkipped);
  } else {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !check.complete && check.catches.isEmpty());
  }
  // Outside the branch above, so a refused check must give these three texts as well.
  for (const QString& text : {VerifyOkText(check), VerifyCatchesText(check), VerifyClaimsText(check)})
    KESK_FUZZ_EXPECT(!text.isEmpty());

  why.clear();
  HarnessSurvey survey;
  // The survey takes the document itself because its top level is an array. An accepted one has a
  // row for each element, so an element that cannot be read may not be dropped silently.
  if (ReadHarnessSurvey(document, survey, why))
    KESK_FUZZ_EXPECT(survey.complete && document.isArray() && survey.rows.size() == document.array().size());
  else
    KESK_FUZZ_EXPECT(!why.isEmpty() && !survey.complete);
  // Checked after a refusal too: whatever the reader had gathered by then must still be sorted and
  // free of repeats.
  KESK_FUZZ_EXPECT(VerifyListClean(survey.notShown));
  for (const HarnessRow& row : survey.rows) KESK_FUZZ_EXPECT(!VerifySessionsText(row).isEmpty());

  why.clear();
  CheckerReport checker;
  if (ReadCheckerReport(json, checker, why))
    KESK_FUZZ_EXPECT(checker.complete && VerifyListClean(checker.notShown));
  else
    KESK_FUZZ_EXPECT(!why.isEmpty() && !checker.complete);
  KESK_FUZZ_EXPECT(VerifyListClean(checker.tierNotShown) && VerifyListClean(checker.scoreNotShown));

  why.clear();
  HonestyReport honesty;
  if (ReadHonestyReport(json, honesty, why))
    KESK_FUZZ_EXPECT(honesty.complete && VerifyListClean(honesty.notShown));
  else
    KESK_FUZZ_EXPECT(!why.isEmpty() && !honesty.complete);
  KESK_FUZZ_EXPECT(VerifyListClean(honesty.windowNotShown));
  for (const HonestyGroup& group : honesty.groups) {
    // Each group holds exactly four windows, even in a report that was refused, and each of their
    // rates must give a text at the report's own smallest denominator.
    KESK_FUZZ_EXPECT(group.windows.size() == 4);
    for (const HonestyWindow& window : group.windows)
      for (const HonestyRate* rate : {&window.falseAlarmRate, &window.unverifiableRate, &window.evidenceCoverage})
        KESK_FUZZ_EXPECT(!VerifyRateText(*rate, honesty.minDenominator).isEmpty());
  }
}
