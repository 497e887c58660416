// ReadStudyRecord on any JSON text; every accepted record is put into words, and every
// number it holds is written in each form the stress results sheet writes numbers in.

#include "FuzzTarget.h"
#include "common/Figures.h"
#include "records/StudySentences.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <algorithm>

namespace {

// Appends the numbers found at any depth to the caller's list, in the order the walk meets them,
// and passes over strings, booleans and nulls. The recursion goes as deep as the JSON nests, which
// Qt's parser limits.
void StudyRecordNumbers(const QJsonValue& value, QList<double>& numbers) {
  if (value.isDouble()) {
    numbers << value.toDouble();
  } else if (value.isArray()) {
    for (const QJsonValue& each : value.toArray()) StudyRecordNumbers(each, numbers);
  } else if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) StudyRecordNumbers(it.value(), numbers);
  }
}

// The figure forms of the sheet that the base holds, in each unit system.
void StudyRecordFigures(const QList<double>& numbers) {
  // The unit system is shared state that outlasts this call, so the whole setting is copied before
  // the loop changes it.
  const Figures::Setting kept = Figures::Now();
  for (const Figures::System system :
       {Figures::System::Millimetres, Figures::System::Metres, Figures::System::Inches}) {
    Figures::Now().system = system;
    for (const double v : numbers) {
      // One number gets 40 checks per unit system: 5 digit counts, 3 place counts, 2 plain forms
      // and 3 forms for each of 10 units. Three systems make 120.
      for (const int digits : {-1, 0, 3, 4, 17})
        KESK_FUZZ_EXPECT(!Figures::JsExponential(v, digits).isEmpty());
      for (const int places : {0, 3, 6})
        KESK_FUZZ_EXPECT(!Figures::Places(v, places, Figures::Zeros::Trim).isEmpty());
      KESK_FUZZ_EXPECT(!Figures::Number(v, 4).isEmpty() && !Figures::Number(v, 6).isEmpty());
      for (const char* unit : {"mm", "mm2", "mm3", "MPa", "MPa/mm", "N", "N mm", "kg", "Hz", "C"}) {
        const QString u = QLatin1String(unit);
        KESK_FUZZ_EXPECT(!Figure(v, u, 4).isEmpty());
        KESK_FUZZ_EXPECT(!FigureAt(v, u, 3, Figures::Zeros::Trim).isEmpty());
        // The joined form gets both signs and a third of the value together: 3 gives 3, -3 and 1.
        KESK_FUZZ_EXPECT(
            !FigureJoined3(v, -v, v / 3, QStringLiteral(", "), u, 4, Figures::Zeros::Trim).isEmpty());
      }
    }
  }
  // Without this the next input would start in inches, the last system of the loop.
  Figures::Now() = kept;
}

}  // namespace

// Checks first that sections marked present hold what the sentences need, then builds the
// sentences, and last formats the numbers. A refused record stops before all three.
KESK_FUZZ_TARGET(study_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  StudyRecord record;
  QString reason;
  if (!ReadStudyRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(reason.isEmpty());
  KESK_FUZZ_EXPECT(!record.name.isEmpty() && !record.engine.isEmpty() && !record.of.path.isEmpty());
  KESK_FUZZ_EXPECT(!record.materials.isEmpty() && !record.cases.isEmpty());
  for (const StudyCaseRow& row : record.cases) KESK_FUZZ_EXPECT(!row.name.isEmpty());
  // At least one of the three must be present; the lines below tie each flag to the data it
  // promises.
  KESK_FUZZ_EXPECT(record.hasLoad || record.hasBodyLoads || record.hasModal);
  KESK_FUZZ_EXPECT(!record.hasLoad || record.displacement.hasAlongLoadMeanMm);
  KESK_FUZZ_EXPECT(!record.hasBodyLoads || record.bodyLoads.hasGravity || record.bodyLoads.hasSpin);
  KESK_FUZZ_EXPECT(!record.hasBuckling || !record.buckling.modes.isEmpty());
  KESK_FUZZ_EXPECT(!record.hasModal ||
                   (!record.modal.frequenciesHz.isEmpty() && !record.modal.restraint.isEmpty()));
  KESK_FUZZ_EXPECT(!record.hasContact || !record.contact.pairs.isEmpty());
  KESK_FUZZ_EXPECT(!record.hasHarmonic || !record.harmonic.points.isEmpty());
  KESK_FUZZ_EXPECT(!record.hasFatigue ||
                   (!record.fatigue.loading.isEmpty() && !record.fatigue.fatigueStrengthFrom.isEmpty()));
  // Asked without hasFatigue, so the rule also binds a record that has no fatigue section.
  KESK_FUZZ_EXPECT(!record.fatigue.hasSn || !record.fatigue.sn.pointsMPa.isEmpty());
  KESK_FUZZ_EXPECT(!record.hasVessel || !record.vessel.applies.isEmpty());
  KESK_FUZZ_EXPECT(!record.hasPlastic ||
                   (!record.plastic.curve.isEmpty() && !record.plastic.curveFrom.isEmpty()));
  // Sorted here allows equal neighbours, so a repeated name would pass.
  KESK_FUZZ_EXPECT(std::is_sorted(record.unreadMembers.begin(), record.unreadMembers.end()));
  KESK_FUZZ_EXPECT(std::is_sorted(record.unreadInnerMembers.begin(), record.unreadInnerMembers.end()));

  double force[3] = {0, 0, 0};
  // The return value alone tells whether there is a body force; the vector's contents are not
  // checked.
  KESK_FUZZ_EXPECT(StudyBodyForceN(record, force) == record.hasBodyLoads);
  KESK_FUZZ_EXPECT(!StudyModelSaid(record).isEmpty());
  KESK_FUZZ_EXPECT(!StudyLimitsSaid(record).isEmpty());
  KESK_FUZZ_EXPECT(!StudyLoadCaseSaid(record).isEmpty());
  for (const QString& line : WindowQualifications(record))
    KESK_FUZZ_EXPECT(line.count(u'\t') >= 2 && line.contains(u'\n'));
  const StudyConverge series;
  // The empty series adds nothing even with the flag set, so the count is the record's own: two
  // mismatches in an unsolved record give 3.
  const QStringList caveats = EngineCaveats(record, series, true);
  KESK_FUZZ_EXPECT(caveats.size() == record.mismatches.size() + (record.solved ? 0 : 1));

  QList<double> numbers;
  // Walks the raw document, not the record, so numbers in members the reader doesn't know are
  // formatted too.
  StudyRecordNumbers(document.object(), numbers);
  StudyRecordFigures(numbers);
}
