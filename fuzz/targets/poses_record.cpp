// A pose track as the window opens it beside a motion record: ReadPosesRecordFile on
// the file.

#include "FuzzTarget.h"
#include "records/PosesRecord.h"

#include <QString>

#include <cmath>

KESK_FUZZ_TARGET(poses_record) {
  const QString path = QString::fromStdString(KeskFuzz::Scratch("run.poses.json", data, size));
  PosesRecord record;
  QString why;
  if (!ReadPosesRecordFile(path, record, why)) {
    KESK_FUZZ_EXPECT(!record.read && !why.isEmpty());
    return;
  }
  // What the viewport and the player index without checking again.
  KESK_FUZZ_EXPECT(record.read && record.frames >= 1 && !record.bodies.isEmpty());
  KESK_FUZZ_EXPECT(record.track.size() == qsizetype(record.frames) * record.bodies.size() * 7);
  KESK_FUZZ_EXPECT(record.frameEvery >= 1 && record.steps >= 1 && record.stepSeconds > 0);
  double position[3];
  double rotation[4];
  KESK_FUZZ_EXPECT(record.PoseAt(record.frames - 1, int(record.bodies.size()) - 1, position, rotation));
  KESK_FUZZ_EXPECT(!record.PoseAt(record.frames, 0, position, rotation));
  KESK_FUZZ_EXPECT(std::isfinite(PosesSecondsAt(record, record.frames + 5)));
}
