// A posted program loaded beside a fixed milling record, as the Program page loads the
// pair: any bytes either load whole, with this window's reading and the digest of the
// bytes, or fail with the G-code reader's one sentence and the record still read; the
// disagreements can always be listed.

#include "FuzzTarget.h"
#include "records/CamJob.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <cstring>
#include <string>

namespace {

const char kCamProgramRecord[] = R"json({"name": "plate-profile", "specSha256": "c1",
 "engine": "kesk cad mill 0.9: Path.Profile", "recordedAt": "2026-12-01T10:00:00Z", "operation": "profile",
 "of": {"path": "plate.step", "sha256": "a1"},
 "gcode": {"path": "/elsewhere/part.nc", "sha256": "b2", "lines": 420, "post": "grbl"},
 "tool": {"diameterMm": 6, "radiusMm": 3}, "stockMm": [-1, -1, 0, 101, 51, 10], "partMm": [0, 0, 0, 100, 50, 10],
 "depths": {"startMm": 10, "finalMm": 0, "stepDownAskedMm": 5, "stepDownUsedMm": 5, "maxDescentMm": 5,
            "deepestCutMm": 0, "passes": 3, "levelsMm": [10, 5, 0]},
 "lengths": {"cutMm": 948, "rapidMm": 120, "arcMm": 56.5, "plannedByKernelMm": 948.1, "readBackByKernelMm": 948,
             "postDriftMm": 0.1, "arcRadiusDriftMm": 0.001},
 "time": {"feedMmPerMin": 600, "plungeMmPerMin": 200, "rapidMmPerMin": 3000, "cutSeconds": 94.8,
          "rapidSeconds": 2.4, "totalSeconds": 97.2, "kernelSeconds": 101.5, "toolChanges": 0},
 "spindle": {"rpm": 12000, "surfaceSpeedMPerMin": 226.2},
 "clearance": {"wantedMm": 3, "minMm": 2.999, "medianMm": 3, "maxMm": 3.001, "worstErrorMm": 0.001,
               "toleranceMm": 0.01, "checkedPoints": 300, "unslicedLevels": 0},
 "moves": {"total": 40, "rapid": 10, "cut": 30, "arc": 4, "cycles": 0},
 "relations": [], "askedFor": ["an outside profile"], "mismatches": []})json";

}  // namespace

KESK_FUZZ_TARGET(cam_program) {
  static const QString record = QString::fromStdString(KeskFuzz::Scratch(
      "part.cadcam.json", reinterpret_cast<const uint8_t*>(kCamProgramRecord), std::strlen(kCamProgramRecord)));
  KeskFuzz::Scratch("part.nc", data, size);
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

  Cam::Program program;
  const bool loaded = Cam::LoadProgram(record, program);
  KESK_FUZZ_EXPECT(program.record.read && program.recordPath == record && program.gcodePath.endsWith("/part.nc"));
  KESK_FUZZ_EXPECT(program.sha256 ==
                   QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
  KESK_FUZZ_EXPECT(program.gcodeText == QString::fromUtf8(bytes));
  KESK_FUZZ_EXPECT(loaded == program.read && loaded == program.reason.isEmpty());
  if (!loaded) KESK_FUZZ_EXPECT(program.reason == QString::fromStdString(program.scan.reason));

  const QStringList said = Cam::ParseDisagreements(program);
  // The record's digest is never that of the bytes, so its sentence always ends the list.
  KESK_FUZZ_EXPECT(!said.isEmpty() && said.size() <= 11);
  KESK_FUZZ_EXPECT(said.last() == QStringLiteral("the G-code on disk is not the file the record hashed: sha256 %1, "
                                                 "the record b2")
                                      .arg(program.sha256.left(12)));
}
