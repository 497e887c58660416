// ReadPhysicsRecord on any JSON text, and the cell texts the physics sheet draws from
// what it read.

#include "FuzzTarget.h"
#include "records/PhysicsRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(physics_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  PhysicsRecord record;
  QString why;
  if (!ReadPhysicsRecord(document.object(), record, why)) {
    // A refusal leaves nothing of the record behind.
    KESK_FUZZ_EXPECT(!why.isEmpty());
    KESK_FUZZ_EXPECT(record.name.isEmpty() && record.joints.isEmpty() && record.unread.isEmpty());
    KESK_FUZZ_EXPECT(!record.air && !record.hasPoses && !record.hasClearance);
    return;
  }
  KESK_FUZZ_EXPECT(why.isEmpty());
  // In air the density is always there; a vacuum carries no air member at all.
  KESK_FUZZ_EXPECT(record.air ? record.hasDensityKgM3 && PhysicsAirText(record) != QStringLiteral("-")
                              : !record.hasViscosityPaS && !record.hasWindMs && !record.hasAltitudeM);
  KESK_FUZZ_EXPECT(record.air == PhysicsAirMembersAbsent(record).isEmpty());
  KESK_FUZZ_EXPECT(record.hasClearance || record.pairs.isEmpty());
  KESK_FUZZ_EXPECT(record.hasFriction || record.friction.isEmpty());
  KESK_FUZZ_EXPECT(record.hasCouplings || record.couplings.isEmpty());
  KESK_FUZZ_EXPECT(record.hasTrains || record.trains.isEmpty());
  KESK_FUZZ_EXPECT(!PhysicsFine(record.densityKgM3).isEmpty());
  for (const PhysicsClearancePair& pair : record.pairs)
    KESK_FUZZ_EXPECT(!PhysicsWatchedValueText(pair, record.measuredToM).isEmpty());
  for (const PhysicsFrictionPair& pair : record.friction)
    KESK_FUZZ_EXPECT(PhysicsFrictionValueText(pair).startsWith(QStringLiteral("declared ")));
  for (const PhysicsCoupling& coupling : record.couplings)
    KESK_FUZZ_EXPECT(PhysicsCouplingValueText(coupling).startsWith(QStringLiteral("declared ")));
  for (const PhysicsTrain& train : record.trains) KESK_FUZZ_EXPECT(!PhysicsTrainValueText(train).isEmpty());
  for (const PhysicsDrive& drive : record.drives) KESK_FUZZ_EXPECT(drive.hasUnit == !drive.unit.isEmpty());
  // Each list of names not read holds each name once, sorted.
  for (const QStringList* names :
       {&record.unread, &record.rigUnread, &record.worldUnread, &record.runUnread, &record.jointsUnread,
        &record.drivesUnread, &record.thrustsUnread, &record.clearanceUnread, &record.clearancePairsUnread,
        &record.frictionUnread, &record.couplingsUnread, &record.trainsUnread}) {
    for (qsizetype i = 1; i < names->size(); ++i) KESK_FUZZ_EXPECT(names->at(i - 1) < names->at(i));
  }
  KESK_FUZZ_EXPECT(!record.unread.contains(QStringLiteral("poses")));
}
