// ReadCadBuildRecord on any JSON text, with the configuration and relation readers it
// shares with other records, and every cell and qualification the sheet draws.

#include "FuzzTarget.h"
#include "records/CadBuildRecord.h"
#include "records/RecordRelations.h"

#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Equal neighbours pass here, so {"a", "a"} counts as sorted; a list that must also be free of
// repeats needs a check of its own.
bool CadBuildListSorted(const QStringList& list) {
  return std::is_sorted(list.begin(), list.end(), [](const QString& a, const QString& b) { return a < b; });
}

}  // namespace

KESK_FUZZ_TARGET(cad_build_record) {
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();

  PartBuildConfiguration configuration;
  // Nothing is returned to branch on, so the checks below must hold for every input, declared or
  // not.
  ReadBuildConfiguration(json, configuration);
  KESK_FUZZ_EXPECT(configuration.declared || (configuration.parameters.isEmpty() && configuration.notBuilt.isEmpty()));
  // Null is stricter to tell than empty: the name and not-built texts may be blank but must be
  // set, while the parameters text must hold words.
  KESK_FUZZ_EXPECT(!PartConfigurationNameText(configuration).isNull());
  KESK_FUZZ_EXPECT(!PartConfigurationParametersText(configuration).isEmpty());
  KESK_FUZZ_EXPECT(!PartConfigurationNotBuiltText(configuration).isNull());

  QList<RecordRelation> relations;
  const QStringList strays = ReadRecordRelations(json, "relations", relations);
  KESK_FUZZ_EXPECT(CadBuildListSorted(strays));
  // The set drops repeats, so {"a", "a"} gives 2 against 1 and fails.
  KESK_FUZZ_EXPECT(strays.size() == QSet<QString>(strays.begin(), strays.end()).size());

  CadBuildRecord record;
  QString why;
  if (!ReadCadBuildRecord(json, record, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty());
    // A refusal must not leave a half-filled record behind, as a caller could draw it.
    KESK_FUZZ_EXPECT(!record.read && record.name.isEmpty() && record.unshown.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(record.read && !record.stepPath.isEmpty());
  KESK_FUZZ_EXPECT(CadBuildListSorted(record.unshown) && CadBuildListSorted(record.innerUnshown));
  KESK_FUZZ_EXPECT(!CadBuildQualifications(record).isEmpty());
  // Five rows are asked for, from -1 to 3, so the row text must give words for a negative row
  // number as well.
  for (int row = -1; row <= 3; ++row) KESK_FUZZ_EXPECT(!CadBuildInertiaRowText(record, row).isEmpty());
  for (const QString& cell :
       {CadBuildVolumeText(record), CadBuildAreaText(record), CadBuildBoxText(record), CadBuildCentreText(record),
        CadBuildMassText(record), CadBuildDensityText(record), CadBuildInertiaAboutText(record)})
    KESK_FUZZ_EXPECT(!cell.isEmpty());
}
