// ReadStudyRecord on any JSON text; every accepted record is put into words.

#include "FuzzTarget.h"
#include "records/StudySentences.h"

#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>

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
  KESK_FUZZ_EXPECT(!record.fatigue.hasSn || !record.fatigue.sn.pointsMPa.isEmpty());
  KESK_FUZZ_EXPECT(!record.hasVessel || !record.vessel.applies.isEmpty());
  KESK_FUZZ_EXPECT(!record.hasPlastic ||
                   (!record.plastic.curve.isEmpty() && !record.plastic.curveFrom.isEmpty()));
  KESK_FUZZ_EXPECT(std::is_sorted(record.unreadMembers.begin(), record.unreadMembers.end()));
  KESK_FUZZ_EXPECT(std::is_sorted(record.unreadInnerMembers.begin(), record.unreadInnerMembers.end()));

  double force[3] = {0, 0, 0};
  KESK_FUZZ_EXPECT(StudyBodyForceN(record, force) == record.hasBodyLoads);
  KESK_FUZZ_EXPECT(!StudyModelSaid(record).isEmpty());
  KESK_FUZZ_EXPECT(!StudyLimitsSaid(record).isEmpty());
  KESK_FUZZ_EXPECT(!StudyLoadCaseSaid(record).isEmpty());
  for (const QString& line : WindowQualifications(record))
    KESK_FUZZ_EXPECT(line.count(u'\t') >= 2 && line.contains(u'\n'));
  const StudyConverge series;
  const QStringList caveats = EngineCaveats(record, series, true);
  KESK_FUZZ_EXPECT(caveats.size() == record.mismatches.size() + (record.solved ? 0 : 1));
}
