// ReadCadThermalRecord on any JSON text, and the texts the result panel and the
// thermal report put an accepted record into.

#include "FuzzTarget.h"
#include "records/ThermalRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(thermal_record) {
  // The bytes are wrapped without a copy, which holds because they are parsed at once. Anything
  // that is not a JSON object becomes an empty object, so the reader is still run, with no keys.
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  ThermalRecord record;
  QString reason;
  if (!ReadCadThermalRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(!record.isRead);
    return;
  }
  const double tolerance = ThermalBalanceToleranceW(record);
  // A transient record must give exactly 0, any other at least 1e-9. A NaN fails either arm, since
  // each comparison with it is false.
  KESK_FUZZ_EXPECT(record.hasTransient ? tolerance == 0 : tolerance >= 1e-9);
  KESK_FUZZ_EXPECT(!ThermalLoadCaseSaid(record).isEmpty());
  KESK_FUZZ_EXPECT(ThermalModelSaid(record).startsWith(record.engine));
  // The text is dropped: the call only has to return on whatever an accepted record holds. The
  // same goes for the qualification calls at the end.
  ThermalLimitsSaid(record);
  KESK_FUZZ_EXPECT(ThermalPeakValueText(record.temperature).endsWith(ThermalPeakQualifier(record.temperature)));
  for (const ThermalTransientPoint& point : record.transientPoints)
    KESK_FUZZ_EXPECT(!ThermalTransientPointQualifier(point).isEmpty());
  for (const ThermalBody& body : record.bodies) {
    KESK_FUZZ_EXPECT(ThermalConductivityByCValueText(body.conductivityByC).endsWith(QStringLiteral("source typed")));
    for (const ThermalTable* table : {&body.youngsModulusByC, &body.expansionByC, &body.yieldByC})
      KESK_FUZZ_EXPECT(ThermalMaterialTableValueText(*table, QStringLiteral("MPa")).contains(QStringLiteral("   source ")));
  }
  for (const ThermalRadiation& radiation : record.radiations)
    KESK_FUZZ_EXPECT(ThermalEmissivityValueText(radiation.emissivity).endsWith(QStringLiteral(" (typed)")));
  ThermalConductivityQualification(record);
  ThermalMaterialQualification(record);
  ThermalYieldQualification(record);
  ThermalTransientQualification(record);
  // Asked for only when the record has the factor, so the text of an absent one is not exercised
  // here.
  if (record.hasFactorOfSafety) ThermalFactorOfSafetyValueText(record.factorOfSafetyAtTemperature);
}
