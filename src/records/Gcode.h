#pragma once

// The window's own reading of a posted program, move by move: it measures lengths and
// cutting time itself instead of taking the engine's word for them. One dialect is
// read: absolute coordinates, arcs in XY given by their centre, the drilling cycles
// G81 and G83, millimetres or inches. Standard C++ only, so the fuzz targets and the
// base benchmarks read it without the window.

#include <array>
#include <string>
#include <vector>

namespace Gcode {

// One straight or circular move. All lengths in mm, feeds in mm/min, angles in
// radians; fields a move has no use for stay 0 or false.
struct Move {
  bool rapid = false;
  std::array<double, 3> from{0, 0, 0};
  std::array<double, 3> to{0, 0, 0};
  double lengthMm = 0;  // an arc's is the helical length
  double feedMmPerMin = 0;  // 0 for a rapid move
  bool arc = false;
  double centreX = 0;
  double centreY = 0;
  double radiusMm = 0;  // the mean of the start and the end radius
  double sweepRad = 0;  // signed, negative clockwise
  int line = 0;  // 1-based line of the text that made the move
};

// What one reading found.
struct Scan {
  std::vector<Move> moves;
  double cutMm = 0;
  double rapidMm = 0;
  double arcMm = 0;  // a part of cutMm
  double cutSeconds = 0;
  int toolChanges = 0;
  // Work offsets chosen (G54 to G59.3): a program with none runs in whichever offset the
  // machine has active, which the person setting it up must be told.
  int workOffsets = 0;
  double arcDriftMm = 0;  // the largest difference between an arc's end and start radius
  int rapidMoves = 0;
  int cutMoves = 0;  // arcs included
  int arcMoves = 0;
  int cycles = 0;  // drilling cycles run, one a hole
  bool inch = false;  // a G20 appeared somewhere
  // The leading moves that start where the program has not yet put the tool on every
  // axis: the reading starts from 0 on an axis it has not been told, which the machine
  // need not be at, so these moves measure a travel the program does not say.
  int unheldMoves = 0;
  std::string reason;  // UTF-8; the refusal, else empty
};

// One flat cutting level.
struct Level {
  double zMm = 0;
  double lengthMm = 0;
  double arcMm = 0;
  int moves = 0;
};

// The moves of the text, which is read whole or refused with one sentence naming the
// line; scan is emptied first, and a refusal leaves the moves read before it.
bool Read(const std::string& text, Scan& scan);

// The point at the fraction t (0 to 1) of a move.
std::array<double, 3> PointAlong(const Move& move, double t);

// The straight pieces, 1 to 4096, that draw a move within toleranceMm.
int PiecesFor(const Move& move, double toleranceMm);

// Seconds from the first move through move upTo (zero-based, inclusive); rapid moves
// take time only at a rapid rate above 0.
double SecondsThrough(const Scan& scan, int upTo, double rapidMmPerMin);

// The flat cutting levels, in the order first met.
std::vector<Level> LevelsOf(const Scan& scan);

}  // namespace Gcode
