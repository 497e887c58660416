#include "records/Gcode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <system_error>

namespace Gcode {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInchMm = 25.4;
// A peck drilling cycle takes at most this many strokes to its bottom. A real program
// never comes near it; without it a tiny Q under a deep hole made billions of moves, and
// a Q lost in the rounding of a far depth made no progress at all.
constexpr int kMostPeckStrokes = 10000;
// The peck strokes of one program in all: that many again, and this many for every byte
// of its text. A hole line of a real program is some fifteen bytes and takes a few dozen
// strokes; with the bound of one cycle alone, a few hundred bytes of "X0" lines under a
// deep cycle made millions of moves, and a few thousand bytes made gigabytes of them.
constexpr unsigned long long kPeckStrokesAByte = 32;
constexpr int kMostPieces = 4096;
constexpr double kFlatMm = 1e-4;
constexpr size_t kMostReserved = size_t(1) << 22;

struct Word {
  char letter;
  double value;
};

bool GcodeBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool GcodeDigit(char c) {
  return c >= '0' && c <= '9';
}

bool GcodeLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The digits of [begin, end), with at most one point, as a decimal number with a point
// for its separator whatever the process's locale says. A number too large for a
// double reads as infinity and one too small as 0, as the C library reads them.
double GcodeNumber(const char* begin, const char* end) {
  double value = 0;
  const std::from_chars_result read = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (read.ec == std::errc::result_out_of_range) {
    for (const char* c = begin; c != end && *c != '.'; ++c)
      if (*c != '0') return HUGE_VAL;
    return 0;
  }
  return value;
}

// The digits of a number as they are scanned. Most numbers of a posted program have a
// few digits: with at most 15 of them after the leading zeros and at most 22 after the
// point, the digits and the power of ten are exact doubles and one division rounds as
// the full reading does; longer numbers are read in full.
struct GcodeDigits {
  unsigned long long digits = 0;
  int significant = 0;
  void Take(char c) {
    if (digits == 0 && c == '0') return;
    if (significant < 16) digits = digits * 10 + unsigned(c - '0');
    ++significant;
  }
  double Value(int afterPoint, const char* begin, const char* end) const {
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (significant <= 15 && afterPoint <= 22) return afterPoint == 0 ? double(digits) : double(digits) / kTens[afterPoint];
    return GcodeNumber(begin, end);
  }
};

// The words of a cleaned line: a letter, blanks, an optional sign and a number. A letter
// with no number after it is dropped, and so is whatever is not a letter.
void WordsOf(std::string_view line, std::vector<Word>& words) {
  words.clear();
  const char* const text = line.data();
  const size_t n = line.size();
  size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (!GcodeLetter(c)) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < n && GcodeBlank(text[j])) ++j;
    bool negative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      negative = text[j] == '-';
      ++j;
    }
    const size_t start = j;
    GcodeDigits digits;
    while (j < n && GcodeDigit(text[j])) digits.Take(text[j++]);
    size_t end = j;
    int afterPoint = 0;
    if (j < n && text[j] == '.') {
      size_t k = j + 1;
      while (k < n && GcodeDigit(text[k])) {
        digits.Take(text[k++]);
        ++afterPoint;
      }
      if (j > start || k > j + 1) end = k;
    }
    if (end == start) {
      ++i;
      continue;
    }
    const double value = digits.Value(afterPoint, text + start, text + end);
    words.push_back({char(c & ~0x20), negative ? -value : value});
    i = end;
  }
}

std::string_view GcodeTrimmed(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && GcodeBlank(text[begin])) ++begin;
  while (end > begin && GcodeBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// A line without its comments: each "(" with a ")" later on the line goes with it and
// leaves one blank, an unclosed "(" stays; then everything from ";" on leaves one blank.
std::string_view GcodeUncommented(std::string_view raw, std::string& cleaned) {
  if (raw.find('(') == std::string_view::npos && raw.find(';') == std::string_view::npos) return raw;
  cleaned.clear();
  size_t i = 0;
  while (i < raw.size()) {
    const char c = raw[i];
    if (c == '(') {
      const size_t close = raw.find(')', i + 1);
      if (close == std::string_view::npos) {
        cleaned.append(raw.substr(i));
        break;
      }
      cleaned.push_back(' ');
      i = close + 1;
      continue;
    }
    cleaned.push_back(c);
    ++i;
  }
  const size_t semicolon = cleaned.find(';');
  if (semicolon != std::string::npos) {
    cleaned.resize(semicolon);
    cleaned.push_back(' ');
  }
  return cleaned;
}

enum class Motion { None, Rapid, Line, Clockwise, Counter, Drill, Peck };

using Point = std::array<double, 3>;

// The modal state of one reading, kept from line to line.
class GcodeReading {
 public:
  GcodeReading(Scan& scan, size_t textBytes)
      : scan(scan), strokesLeft(kMostPeckStrokes + kPeckStrokesAByte * textBytes), strokesInAll(strokesLeft) {}

  bool Line(std::string_view raw, int number);

 private:
  bool Refuse(const std::string& rest) {
    scan.reason = "line " + std::to_string(lineNumber) + rest;
    return false;
  }
  bool Noted(char letter) const { return (noted >> (letter - 'A')) & 1u; }
  double Value(char letter) const { return values[letter - 'A']; }
  void Note(char letter, double value) {
    noted |= 1u << (letter - 'A');
    values[letter - 'A'] = value;
  }
  bool GWord(double g);
  // Counted before the move joins the list: a move counts while every one before it did
  // and its start is not yet given on all three axes.
  void NoteHeld() {
    if (held != 7u && scan.unheldMoves == int(scan.moves.size())) ++scan.unheldMoves;
  }
  unsigned AxesNoted() const {
    return (Noted('X') ? 1u : 0u) | (Noted('Y') ? 2u : 0u) | (Noted('Z') ? 4u : 0u);
  }
  void Record(const Point& to, bool rapid, double lengthMm) {
    NoteHeld();
    Move& move = scan.moves.emplace_back();
    move.rapid = rapid;
    move.from = at;
    move.to = to;
    move.lengthMm = lengthMm;
    move.line = lineNumber;
    if (rapid) {
      scan.rapidMm += lengthMm;
      ++scan.rapidMoves;
    } else {
      move.feedMmPerMin = feed;
      scan.cutMm += lengthMm;
      scan.cutSeconds += lengthMm / feed * 60.0;
      ++scan.cutMoves;
    }
    at = to;
  }
  void Straight(const Point& to, bool rapid) {
    const double dx = to[0] - at[0];
    const double dy = to[1] - at[1];
    const double dz = to[2] - at[2];
    Record(to, rapid, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  // A move of a drilling cycle, left out when it goes nowhere.
  void CycleMove(double x, double y, double z, bool rapid) {
    const Point to{x, y, z};
    if (to == at) return;
    Straight(to, rapid);
  }
  bool Arc(const Point& to);
  bool Cycle();

  Scan& scan;
  std::vector<Word> words;
  std::string cleaned;
  int lineNumber = 0;
  unsigned noted = 0;
  double values[26] = {};

  Point at{0, 0, 0};
  unsigned held = 0;  // the axes of at that the program has given: x 1, y 2, z 4
  double unit = 1;
  Motion motion = Motion::None;
  double feed = 0;
  bool absoluteCentres = false;
  bool returnToRetract = false;
  bool hasDepth = false;
  bool hasRetract = false;
  bool hasPeck = false;
  double depth = 0;
  double retract = 0;
  double peck = 0;
  unsigned long long strokesLeft;
  const unsigned long long strokesInAll;
};

bool GcodeReading::GWord(double g) {
  if (g == 0)
    motion = Motion::Rapid;
  else if (g == 1)
    motion = Motion::Line;
  else if (g == 2)
    motion = Motion::Clockwise;
  else if (g == 3)
    motion = Motion::Counter;
  else if (g == 81)
    motion = Motion::Drill;
  else if (g == 83)
    motion = Motion::Peck;
  else if (g == 80)
    motion = Motion::None;
  else if (g == 90.1)
    absoluteCentres = true;
  else if (g == 91.1)
    absoluteCentres = false;
  else if (g == 98)
    returnToRetract = false;
  else if (g == 99)
    returnToRetract = true;
  else if (g == 91)
    return Refuse(" switches the G-code to incremental moves, and this seam reads absolute ones only");
  else if (g == 18 || g == 19)
    return Refuse(" moves the arc plane off XY, and this seam measures arcs in XY only");
  else if (g == 73 || g == 82 || (g >= 84 && g <= 89))
    return Refuse(" is a G" + std::to_string(int(g)) +
                  " cycle, and this seam reads the drilling cycles G81 and G83 only");
  return true;
}

bool GcodeReading::Line(std::string_view raw, int number) {
  lineNumber = number;
  const std::string_view line = GcodeTrimmed(GcodeUncommented(raw, cleaned));
  if (line.empty() || line == "%") return true;
  WordsOf(line, words);
  if (words.empty())
    return Refuse(" of the G-code is not made of words this reads: " + std::string(line));

  for (const Word& w : words) {
    if (w.letter != 'G') continue;
    if (w.value == 20) {
      unit = kInchMm;
      scan.inch = true;
    } else if (w.value == 21) {
      unit = 1;
    } else if (w.value >= 54 && w.value < 59.35) {
      ++scan.workOffsets;
    }
  }
  noted = 0;
  for (const Word& w : words) {
    switch (w.letter) {
      case 'G':
        if (!GWord(w.value)) return false;
        break;
      case 'M':
        if (w.value == 6) ++scan.toolChanges;
        break;
      case 'H':
      case 'N':
      case 'P':
      case 'S':
      case 'T':
        break;
      default:
        Note(w.letter, w.value * unit);
    }
  }
  if (noted == 0) return true;
  if (Noted('F')) feed = Value('F');
  const bool drilling = motion == Motion::Drill || motion == Motion::Peck;
  if (Noted('R') && !drilling)
    return Refuse(" gives an arc by its radius, and this seam measures arcs given by their centre");
  if (drilling) return Cycle();
  if (!Noted('X') && !Noted('Y') && !Noted('Z')) return true;
  if (motion == Motion::None)
    return Refuse(" moves before any G0, G1, G2 or G3 said how, so nothing could be measured");
  const Point to{Noted('X') ? Value('X') : at[0], Noted('Y') ? Value('Y') : at[1],
                 Noted('Z') ? Value('Z') : at[2]};
  if (motion != Motion::Rapid && feed <= 0)
    return Refuse(" cuts with no feed rate in force, so nothing could put a time on it");
  if (motion == Motion::Rapid || motion == Motion::Line) {
    Straight(to, motion == Motion::Rapid);
    held |= AxesNoted();
    return true;
  }
  if (!Arc(to)) return false;
  held |= AxesNoted();
  return true;
}

bool GcodeReading::Arc(const Point& to) {
  const double x0 = at[0];
  const double y0 = at[1];
  double cx = 0;
  double cy = 0;
  if (absoluteCentres) {
    cx = Noted('I') ? Value('I') : x0;
    cy = Noted('J') ? Value('J') : y0;
  } else {
    cx = x0 + (Noted('I') ? Value('I') : 0.0);
    cy = y0 + (Noted('J') ? Value('J') : 0.0);
  }
  const double r0 = std::hypot(x0 - cx, y0 - cy);
  const double r1 = std::hypot(to[0] - cx, to[1] - cy);
  if (r0 < 1e-9) return Refuse(" is an arc whose centre is where it starts, so it has no radius");
  const double drift = std::fabs(r1 - r0);
  if (drift > scan.arcDriftMm) scan.arcDriftMm = drift;

  const bool clockwise = motion == Motion::Clockwise;
  double sweep = std::atan2(to[1] - cy, to[0] - cx) - std::atan2(y0 - cy, x0 - cx);
  if (std::fabs(to[0] - x0) < 1e-9 && std::fabs(to[1] - y0) < 1e-9) {
    sweep = clockwise ? -2 * kPi : 2 * kPi;
  } else if (clockwise) {
    while (sweep > 0) sweep -= 2 * kPi;
  } else {
    while (sweep < 0) sweep += 2 * kPi;
  }
  const double radius = (r0 + r1) / 2;
  const double length = std::hypot(sweep * radius, to[2] - at[2]);

  NoteHeld();
  Move& move = scan.moves.emplace_back();
  move.from = at;
  move.to = to;
  move.lengthMm = length;
  move.feedMmPerMin = feed;
  move.arc = true;
  move.centreX = cx;
  move.centreY = cy;
  move.radiusMm = radius;
  move.sweepRad = sweep;
  move.line = lineNumber;
  scan.cutMm += length;
  scan.arcMm += length;
  scan.cutSeconds += length / feed * 60.0;
  ++scan.cutMoves;
  ++scan.arcMoves;
  at = to;
  return true;
}

bool GcodeReading::Cycle() {
  if (Noted('Z')) {
    depth = Value('Z');
    hasDepth = true;
  }
  if (Noted('R')) {
    retract = Value('R');
    hasRetract = true;
  }
  if (Noted('Q')) {
    peck = Value('Q');
    hasPeck = true;
  }
  if (!Noted('X') && !Noted('Y') && !Noted('Z') && !Noted('R')) return true;
  if (!hasDepth) return Refuse(" starts a drilling cycle with no Z in force, so its depth is unknown");
  if (!hasRetract) return Refuse(" starts a drilling cycle with no R in force, so its depth is unknown");
  if (depth > retract) return Refuse(" drills upward, from a retract plane below its bottom");
  const bool pecking = motion == Motion::Peck;
  if (pecking && (!hasPeck || peck <= 0)) return Refuse(" is a G83 with no peck depth Q above nought");
  if (feed <= 0) return Refuse(" cuts with no feed rate in force, so nothing could put a time on it");
  if (pecking) {
    // Counted before any move is made, so that a refused cycle leaves none behind.
    double previous = retract;
    int strokes = 1;
    for (;; ++strokes) {
      const double next = std::max(depth, previous - peck);
      if (next == depth) break;
      if (!(next < previous) || strokes >= kMostPeckStrokes)
        return Refuse(" is a G83 whose peck depth Q would take more than " + std::to_string(kMostPeckStrokes) +
                      " strokes to reach its bottom");
      previous = next;
    }
    if (unsigned(strokes) > strokesLeft)
      return Refuse(" is a G83 that would bring the program's drilling strokes past " + std::to_string(strokesInAll) +
                    ", which no posted program of its length makes");
    strokesLeft -= unsigned(strokes);
  }

  const double x = Noted('X') ? Value('X') : at[0];
  const double y = Noted('Y') ? Value('Y') : at[1];
  const double back = returnToRetract ? retract : std::max(at[2], retract);
  // The return level is given only when it is R or the height the tool came at was.
  const bool backHeld = returnToRetract || (held & 4u);
  if (at[2] < retract) {
    CycleMove(at[0], at[1], retract, true);
    held |= 4u;
  }
  CycleMove(x, y, at[2], true);
  held |= AxesNoted() & 3u;
  CycleMove(x, y, retract, true);
  held |= 4u;
  if (pecking) {
    double previous = retract;
    for (;;) {
      const double next = std::max(depth, previous - peck);
      CycleMove(x, y, next, false);
      if (next == depth) break;
      CycleMove(x, y, retract, true);
      CycleMove(x, y, next, true);
      previous = next;
    }
  } else {
    CycleMove(x, y, depth, false);
  }
  CycleMove(x, y, back, true);
  if (!backHeld) held &= ~4u;
  ++scan.cycles;
  return true;
}

}  // namespace

bool Read(const std::string& text, Scan& scan) {
  scan = Scan();
  GcodeReading reading(scan, text.size());
  const char* data = text.data();
  const size_t size = text.size();
  // Room for a move every 16 bytes, more than a posted program's lines make, so that a
  // long program is not copied as its list grows; held to a bound, so that a large text
  // of few moves sets little aside.
  scan.moves.reserve(std::min(size / 16 + 16, kMostReserved));
  size_t begin = 0;
  int number = 0;
  while (begin < size) {
    const void* newline = std::memchr(data + begin, '\n', size - begin);
    const size_t end = newline ? size_t(static_cast<const char*>(newline) - data) : size;
    if (!reading.Line(std::string_view(data + begin, end - begin), ++number)) return false;
    begin = end + 1;
  }
  if (scan.moves.empty()) {
    scan.reason = "the G-code holds no moves at all, so there is nothing to cut";
    return false;
  }
  return true;
}

std::array<double, 3> PointAlong(const Move& move, double t) {
  const double z = move.from[2] + t * (move.to[2] - move.from[2]);
  if (!move.arc)
    return {move.from[0] + t * (move.to[0] - move.from[0]), move.from[1] + t * (move.to[1] - move.from[1]), z};
  const double angle =
      std::atan2(move.from[1] - move.centreY, move.from[0] - move.centreX) + t * move.sweepRad;
  return {move.centreX + move.radiusMm * std::cos(angle), move.centreY + move.radiusMm * std::sin(angle), z};
}

int PiecesFor(const Move& move, double toleranceMm) {
  if (!move.arc) return 1;
  const double r = move.radiusMm;
  double most = kPi;
  if (r > toleranceMm) {
    most = 2 * std::acos(1 - toleranceMm / r);
    // Also where a tolerance below 0 leaves no angle at all.
    if (!(most > 1e-6)) most = 1e-6;
  }
  const double pieces = std::ceil(std::fabs(move.sweepRad) / most);
  // Compared before the conversion, which an infinite or undefined count would break.
  if (!(pieces >= 1)) return 1;
  if (pieces >= kMostPieces) return kMostPieces;
  return int(pieces);
}

double SecondsThrough(const Scan& scan, int upTo, double rapidMmPerMin) {
  const long long last = static_cast<long long>(scan.moves.size()) - 1;
  const long long through = std::min<long long>(upTo, last);
  double seconds = 0;
  for (long long i = 0; i <= through; ++i) {
    const Move& move = scan.moves[size_t(i)];
    if (!move.rapid)
      seconds += move.lengthMm / move.feedMmPerMin * 60.0;
    else if (rapidMmPerMin > 0)
      seconds += move.lengthMm / rapidMmPerMin * 60.0;
  }
  return seconds;
}

std::vector<Level> LevelsOf(const Scan& scan) {
  std::vector<Level> levels;
  // The levels by height, to find the ones near a move without walking them all. Any
  // two lie more than the flatness apart, so few stand near any one height.
  std::multimap<double, size_t> byHeight;
  for (const Move& move : scan.moves) {
    if (move.rapid) continue;
    const double z = move.to[2];
    if (!(std::fabs(z - move.from[2]) <= kFlatMm)) continue;
    size_t found = levels.size();
    for (auto it = byHeight.lower_bound(z - 2 * kFlatMm); it != byHeight.end() && it->first <= z + 2 * kFlatMm; ++it)
      if (std::fabs(it->first - z) <= kFlatMm && (found == levels.size() || it->second > found)) found = it->second;
    if (found == levels.size()) {
      levels.push_back(Level{z, 0, 0, 0});
      byHeight.emplace(z, found);
    }
    Level& level = levels[found];
    level.lengthMm += move.lengthMm;
    if (move.arc) level.arcMm += move.lengthMm;
    ++level.moves;
  }
  return levels;
}

}  // namespace Gcode
