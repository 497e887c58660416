// The window's own G-code reader on any bytes: a refusal is one sentence naming its
// line (or saying there is no move at all); an accepted reading has moves, sums that
// are the sums over those moves, lines within the text, and the drawing, timing and
// level helpers run on it.

#include "FuzzTarget.h"
#include "records/Gcode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Equal, or both undefined: far coordinates give infinite lengths and their differences.
bool GcodeFuzzSame(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

KESK_FUZZ_TARGET(gcode_read) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Gcode::Scan scan;
  if (!Gcode::Read(text, scan)) {
    KESK_FUZZ_EXPECT(scan.reason.rfind("line ", 0) == 0 ||
                     scan.reason == "the G-code holds no moves at all, so there is nothing to cut");
    return;
  }
  KESK_FUZZ_EXPECT(scan.reason.empty() && !scan.moves.empty());
  const long long lines = 1 + std::count(text.begin(), text.end(), '\n');
  double cut = 0;
  double rapid = 0;
  double arc = 0;
  double seconds = 0;
  int rapids = 0;
  int arcs = 0;
  int previousLine = 1;
  for (const Gcode::Move& move : scan.moves) {
    KESK_FUZZ_EXPECT(move.line >= previousLine && move.line <= lines);
    previousLine = move.line;
    if (move.rapid) {
      KESK_FUZZ_EXPECT(!move.arc && move.feedMmPerMin == 0);
      rapid += move.lengthMm;
      ++rapids;
    } else {
      KESK_FUZZ_EXPECT(move.feedMmPerMin > 0);
      cut += move.lengthMm;
      seconds += move.lengthMm / move.feedMmPerMin * 60.0;
      if (move.arc) {
        arc += move.lengthMm;
        ++arcs;
      }
    }
    const int pieces = Gcode::PiecesFor(move, 0.01);
    KESK_FUZZ_EXPECT(pieces >= 1 && pieces <= 4096);
    Gcode::PointAlong(move, 0.5);
  }
  KESK_FUZZ_EXPECT(GcodeFuzzSame(scan.cutMm, cut) && GcodeFuzzSame(scan.rapidMm, rapid) &&
                   GcodeFuzzSame(scan.arcMm, arc) && GcodeFuzzSame(scan.cutSeconds, seconds));
  KESK_FUZZ_EXPECT(scan.rapidMoves == rapids && scan.arcMoves == arcs &&
                   scan.cutMoves == int(scan.moves.size()) - rapids);
  KESK_FUZZ_EXPECT(!(scan.arcDriftMm < 0) && scan.toolChanges >= 0 && scan.cycles >= 0);
  const double all = Gcode::SecondsThrough(scan, int(scan.moves.size()) - 1, 3000);
  KESK_FUZZ_EXPECT(!(all < 0) && Gcode::SecondsThrough(scan, -1, 3000) == 0);
  int levelled = 0;
  for (const Gcode::Level& level : Gcode::LevelsOf(scan)) {
    KESK_FUZZ_EXPECT(level.moves >= 1 && std::isfinite(level.zMm));
    levelled += level.moves;
  }
  KESK_FUZZ_EXPECT(levelled <= scan.cutMoves);
}
