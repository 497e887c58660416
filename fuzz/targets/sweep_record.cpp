// ReadSweepRecord on any JSON text, and the figure texts the sweep sheet draws from
// what it accepts.

#include "FuzzTarget.h"
#include "records/SweepRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

// Checks an accepted record from the outside in: its air mode, then each run against that mode,
// then the summary texts and the lists of names not drawn. A refusal needs only a reason.
KESK_FUZZ_TARGET(sweep_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  SweepRecord record;
  QString why;
  if (!ReadSweepRecord(document.object(), record, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(why.isEmpty());
  // What the sheet draws without checking again.
  KESK_FUZZ_EXPECT(!record.parameter.isEmpty() && !record.values.isEmpty() && !record.runs.isEmpty());
  KESK_FUZZ_EXPECT(record.air == SweepRecord::kAirNone || record.air == SweepRecord::kAirHeld ||
                   record.air == SweepRecord::kAirSwept);
  // Held air must give a density, and swept air must name what it is swept over. Viscosity and
  // altitude may appear only with held air.
  KESK_FUZZ_EXPECT(record.air != SweepRecord::kAirHeld || record.hasDensity);
  KESK_FUZZ_EXPECT(record.air != SweepRecord::kAirSwept || !record.over.isEmpty());
  KESK_FUZZ_EXPECT(record.air == SweepRecord::kAirHeld || (!record.hasViscosity && !record.hasAltitude));
  for (const SweepRunRow& row : record.runs) {
    // The mode decides this for the whole sweep, so rows can't differ from one another.
    KESK_FUZZ_EXPECT(row.airSaid == (record.air == SweepRecord::kAirSwept));
    // A run outside air keeps a density of exactly 0, and one without a record keeps an empty
    // digest.
    KESK_FUZZ_EXPECT(row.inAir || row.densityKgM3 == 0);
    KESK_FUZZ_EXPECT(row.hasRecord || row.recordDigest.isEmpty());
    for (double x : {row.value, row.worstTiltDeg, row.dropM, row.peakSpeedMs, row.densityKgM3})
      KESK_FUZZ_EXPECT(!SweepFine(x).isEmpty() && !SweepN(x).isEmpty());
  }
  KESK_FUZZ_EXPECT(!SweepAirText(record).isEmpty() && !SweepRepeatText(record).isEmpty());
  KESK_FUZZ_EXPECT(!SweepPct(record.uprightFraction).isEmpty());
  KESK_FUZZ_EXPECT(SweepQualifications(record).size() <= 1);
  // Each list of names not drawn holds each name once, sorted.
  for (const QStringList* names :
       {&record.notDrawn, &record.rigNotDrawn, &record.questionNotDrawn, &record.heldNotDrawn,
        &record.worldNotDrawn, &record.runsNotDrawn, &record.missedNotDrawn, &record.summaryNotDrawn}) {
    // The strict comparison rejects a repeat, which a plain sorted check would let through. Lists
    // of no or one name pass without a comparison.
    for (qsizetype i = 1; i < names->size(); ++i) KESK_FUZZ_EXPECT(names->at(i - 1) < names->at(i));
  }
}
