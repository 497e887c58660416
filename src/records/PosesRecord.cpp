#include "records/PosesRecord.h"

bool PosesRecord::PoseAt(int frame, int body, double* position, double* rotation) const {
  if (frame < 0 || frame >= frames || body < 0 || body >= bodies.size()) return false;
  const qsizetype at = (qsizetype(frame) * bodies.size() + body) * 7;
  if (at + 7 > track.size()) return false;
  for (int i = 0; i < 3; ++i) position[i] = track[at + i];
  for (int i = 0; i < 4; ++i) rotation[i] = track[at + 3 + i];
  return true;
}
