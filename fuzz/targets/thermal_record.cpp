// ReadCadThermalRecord on any JSON text; every accepted record is put into words.

#include "FuzzTarget.h"
#include "records/ThermalRecord.h"

#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>

KESK_FUZZ_TARGET(thermal_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  ThermalRecord record;
  QString reason;
  if (!ReadCadThermalRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(!record.isRead);
    return;
  }
  KESK_FUZZ_EXPECT(reason.isEmpty() && record.isRead);
  KESK_FUZZ_EXPECT(std::is_sorted(record.notDrawn.begin(), record.notDrawn.end()));
  KESK_FUZZ_EXPECT(std::is_sorted(record.meshNotDrawn.begin(), record.meshNotDrawn.end()));
  KESK_FUZZ_EXPECT(std::is_sorted(record.stressNotDrawn.begin(), record.stressNotDrawn.end()));
  KESK_FUZZ_EXPECT(!record.notDrawn.contains(QStringLiteral("material")));
  KESK_FUZZ_EXPECT(record.hasStress || !record.hasFactorOfSafety);
  for (const ThermalBody& body : record.bodies) {
    KESK_FUZZ_EXPECT(body.named == !body.materialName.isEmpty());
    KESK_FUZZ_EXPECT(body.hasConductivityByC || body.conductivityByC.isEmpty());
    KESK_FUZZ_EXPECT(body.yieldByC.present || body.yieldByC.points.isEmpty());
  }
  KESK_FUZZ_EXPECT(!ThermalPeakQualifier(record.temperature).isEmpty());
  KESK_FUZZ_EXPECT(ThermalLimitsSaid(record).startsWith(QStringLiteral("single mesh")));
  KESK_FUZZ_EXPECT(ThermalLimitsSaid(record).endsWith(QStringLiteral("; not solved")) == !record.solved);
  KESK_FUZZ_EXPECT(!ThermalFactorOfSafetyValueText(record.factorOfSafetyAtTemperature).isEmpty());
  KESK_FUZZ_EXPECT(!ThermalConductivityQualification(record).isEmpty());
  KESK_FUZZ_EXPECT(!ThermalMaterialQualification(record).isEmpty());
  KESK_FUZZ_EXPECT(!ThermalYieldQualification(record).isEmpty());
  KESK_FUZZ_EXPECT(ThermalTransientQualification(record).startsWith(QStringLiteral("solved to ")) ==
                   record.hasTransient);
}
