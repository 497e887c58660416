/*
 * Feeds short G-code programs to Gcode::Read and checks the scan it fills, then checks the
 * functions that work on a finished scan or a single move. For the reading rows, both the scan and
 * the expected sums become text through the same helpers, so a failure prints as two readable
 * lines and rounding falls alike on both sides. Programs meant to be read go through a helper that
 * ends the run on a refusal, while the refusal test calls Gcode::Read itself to see the reason and
 * the moves left behind. Lengths are in millimetres, feeds in millimetres a minute and times in
 * seconds, whatever unit the program is written in.
 */
#include "KeskTest.h"

#include "records/Gcode.h"

#include <QStringList>
#include <QTest>

#include <cmath>
#include <string>

namespace {

constexpr double kGcodeTestPi = 3.141592653589793;

// Anything smaller than 1e-12 is written as a plain 0, so rounding residue or a negative zero
// can't turn an expected "0" into "1.2e-16" or "-0". The rest keeps nine significant figures:
// minus pi reads -3.14159265.
QString GcodeTestNumber(double x) {
  return QString::number(std::fabs(x) < 1e-12 ? 0.0 : x, 'g', 9);
}

// Each move as "r", "c" or "a" (rapid, cut, arc), its end point, and an arc's sweep;
// a move's start is the end of the one before, checked on its own.
QString GcodeTestMoves(const Gcode::Scan& scan) {
  QStringList said;
  for (const Gcode::Move& m : scan.moves) {
    QString move = QStringLiteral("%1 %2 %3 %4")
                       .arg(m.rapid ? "r" : (m.arc ? "a" : "c"), GcodeTestNumber(m.to[0]), GcodeTestNumber(m.to[1]),
                            GcodeTestNumber(m.to[2]));
    // The sign of the sweep is what tells the direction: below zero is clockwise (G2), above zero
    // counter-clockwise (G3).
    if (m.arc) move += QStringLiteral(" sweep %1").arg(GcodeTestNumber(m.sweepRad));
    said.append(move);
  }
  return said.join(QStringLiteral("; "));
}

QString GcodeTestSums(const Gcode::Scan& scan) {
  return QStringLiteral("cut %1 rapid %2 arc %3 s %4 drift %5 | %6 rapid %7 cut %8 arc %9 cycles %10 tools %11%12")
      .arg(GcodeTestNumber(scan.cutMm), GcodeTestNumber(scan.rapidMm), GcodeTestNumber(scan.arcMm),
           GcodeTestNumber(scan.cutSeconds), GcodeTestNumber(scan.arcDriftMm), QString::number(scan.moves.size()),
           QString::number(scan.rapidMoves), QString::number(scan.cutMoves), QString::number(scan.arcMoves),
           QString::number(scan.cycles), QString::number(scan.toolChanges), scan.inch ? " inch" : "");
}

// Puts the expected figures into a Scan and prints it with the overload above, so the two texts
// can't differ in format. An arc counts as a cut too: a lone half circle of radius 5 has its
// length in both cut and arc, with cuts 1 and arcs 1.
QString GcodeTestSums(double cut, double rapid, double arc, double seconds, int moves, int rapids, int cuts, int arcs,
                      int cycles = 0, int tools = 0, bool inch = false, double drift = 0) {
  Gcode::Scan scan;
  scan.cutMm = cut;
  scan.rapidMm = rapid;
  scan.arcMm = arc;
  scan.cutSeconds = seconds;
  scan.arcDriftMm = drift;
  // The formatter reads just the number of moves, so default ones will do.
  scan.moves.resize(size_t(moves));
  scan.rapidMoves = rapids;
  scan.cutMoves = cuts;
  scan.arcMoves = arcs;
  scan.cycles = cycles;
  scan.toolChanges = tools;
  scan.inch = inch;
  return GcodeTestSums(scan);
}

// For programs that must be read: qFatal ends the whole test run, so callers can use the scan
// without checking it. A program expected to be refused must not come through here.
Gcode::Scan GcodeTestRead(const char* text) {
  Gcode::Scan scan;
  if (!Gcode::Read(text, scan)) qFatal("refused: %s", scan.reason.c_str());
  return scan;
}

Gcode::Move GcodeTestArc(double radius, double sweep) {
  Gcode::Move arc;
  arc.arc = true;
  arc.radiusMm = radius;
  arc.sweepRad = sweep;
  return arc;
}

}  // namespace

class GcodeReadTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsMoves_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("sums");
    const double pi = kGcodeTestPi;
    // X1 in inches is 25.4 mm and F10 is 254 mm/min. After G21 the tool goes on 4.6 mm to X30 at
    // that same 254 mm/min, so the feed is not read anew in the new unit. The inch flag stays set
    // although the program ends in millimetres.
    QTest::newRow("inch, then millimetres again")
        << QByteArray("G20\nG1 X1 F10\nG21\nG1 X30") << "c 25.4 0 0; c 30 0 0"
        << GcodeTestSums(30, 0, 0, (25.4 + 4.6) / 254 * 60, 2, 0, 2, 0, 0, 0, true);
    QTest::newRow("rapid before any feed, G90 changes nothing")
        << QByteArray("G90\nG0 X5 Y-2") << "r 5 -2 0" << GcodeTestSums(0, std::hypot(5, 2), 0, 0, 1, 1, 0, 0);
    // G1 without an axis word makes no move, but it and the feed stay in force for X3: 3 mm at 100
    // mm/min is 1.8 s. T1 without M6 is no tool change.
    QTest::newRow("a feed alone, a mode alone, then a move")
        << QByteArray("F100\nG1\nS12000 M3 T1 H1 P2 N5\nX3") << "c 3 0 0" << GcodeTestSums(3, 0, 0, 1.8, 1, 0, 1, 0);
    QTest::newRow("zero-length moves are kept")
        << QByteArray("G0 X0\nG1 Z0 F50") << "r 0 0 0; c 0 0 0" << GcodeTestSums(0, 0, 0, 0, 2, 1, 1, 0);
    QTest::newRow("half circle clockwise")
        << QByteArray("G2 X10 Y0 I5 J0 F100") << "a 10 0 0 sweep -3.14159265"
        << GcodeTestSums(5 * pi, 0, 5 * pi, 5 * pi / 100 * 60, 1, 0, 1, 1);
    // An arc that ends where it starts is a whole turn, not a move of no length; the centre is 5
    // mm off, so the path is 10 pi.
    QTest::newRow("full circle counter-clockwise")
        << QByteArray("G3 X0 Y0 I5 F100") << "a 0 0 0 sweep 6.28318531"
        << GcodeTestSums(10 * pi, 0, 10 * pi, 10 * pi / 100 * 60, 1, 0, 1, 1);
    QTest::newRow("full circle clockwise")
        << QByteArray("G2 X0 Y0 I5 F100") << "a 0 0 0 sweep -6.28318531"
        << GcodeTestSums(10 * pi, 0, 10 * pi, 10 * pi / 100 * 60, 1, 0, 1, 1);
    // The turn is 10 pi long in XY and drops 2 mm, so the path is the hypotenuse of the two, about
    // 31.48 mm. F120 is 2 mm a second, hence the division by 2.
    QTest::newRow("helix measured along its path")
        << QByteArray("G0 X5\nG3 X5 Y0 Z-2 I-5 F120") << "r 5 0 0; a 5 0 -2 sweep 6.28318531"
        << GcodeTestSums(std::hypot(10 * pi, 2), 5, std::hypot(10 * pi, 2), std::hypot(10 * pi, 2) / 2, 2, 1, 1, 1);
    // Under G90.1 I0 is the place X0, and the J left out takes the start's Y of 0, so the centre
    // is the origin. After G91.1, I0 J-10 counts from the start at 0, 10 and reaches the same
    // centre. Each quarter is 5 pi long.
    QTest::newRow("absolute centres, a missing J at the start's")
        << QByteArray("G90.1 G0 X10\nG3 X0 Y10 I0 F100\nG91.1\nG2 X10 Y0 I0 J-10")
        << "r 10 0 0; a 0 10 0 sweep 1.57079633; a 10 0 0 sweep -1.57079633"
        << GcodeTestSums(10 * pi, 10, 10 * pi, 10 * pi / 100 * 60, 3, 1, 2, 2);
    {
      // The start is 5 mm from the centre and the end about 5.025, so the drift is about 0.025 mm.
      // The length is the sweep times the mean of both radii. The start lies at angle pi, and
      // turning clockwise to atan2(0.5, 5) gives a sweep of about -3.042.
      const double end = std::hypot(5, 0.5);
      const double sweep = std::atan2(0.5, 5) - pi;
      const double length = -sweep * (5 + end) / 2;
      QTest::newRow("an arc's end off its circle is drift, radius the mean")
          << QByteArray("G2 X10 Y0.5 I5 F100") << "a 10 0.5 0 sweep " + GcodeTestNumber(sweep)
          << GcodeTestSums(length, 0, length, length / 100 * 60, 1, 0, 1, 1, 0, 0, false, end - 5);
    }
    // With no G99 the tool goes back to the height it had before the cycle, here 10. The cut runs
    // from R1 to Z-5, 6 mm, which takes 3.6 s at 100 mm/min.
    QTest::newRow("G81 returning to the start height")
        << QByteArray("G0 Z10\nG81 X10 Y10 Z-5 R1 F100") << "r 0 0 10; r 10 10 10; r 10 10 1; c 10 10 -5; r 10 10 10"
        << GcodeTestSums(6, 10 + std::hypot(10, 10) + 9 + 15, 0, 3.6, 5, 4, 1, 0, 1);
    // X20 alone drills again with the Z and R still in force. G99 leaves the tool at R, so the
    // trip to the next hole is made at height 1 and needs no second drop to R; G80 ends the cycle
    // before the last G0.
    QTest::newRow("G81 returning to R, then the next hole modally")
        << QByteArray("G0 Z10\nG99 G81 X10 Y10 Z-5 R1 F100\nX20\nG80\nG0 Z10")
        << "r 0 0 10; r 10 10 10; r 10 10 1; c 10 10 -5; r 10 10 1; r 20 10 1; c 20 10 -5; r 20 10 1; r 20 10 10"
        << GcodeTestSums(12, 10 + std::hypot(10, 10) + 9 + 6 + 10 + 6 + 9, 0, 7.2, 9, 7, 2, 0, 2);
    // Each peck goes Q below the last depth, returns to R, then drops by rapid to the depth
    // already cut. From R1 that is three strokes of 2 mm; from R3 it is four, so 14 mm are cut in
    // all. Within a cycle, steps that go nowhere are left out, so no XY move shows here, unlike
    // the zero-length G0 and G1 kept above.
    QTest::newRow("G83 pecking, R alone runs a hole where the tool is")
        << QByteArray("G0 Z10\nG83 X0 Y0 Z-5 R1 Q2 F100\nR3")
        << "r 0 0 10; r 0 0 1; c 0 0 -1; r 0 0 1; r 0 0 -1; c 0 0 -3; r 0 0 1; r 0 0 -3; c 0 0 -5; r 0 0 10; "
           "r 0 0 3; c 0 0 1; r 0 0 3; r 0 0 1; c 0 0 -1; r 0 0 3; r 0 0 -1; c 0 0 -3; r 0 0 3; r 0 0 -3; "
           "c 0 0 -5; r 0 0 10"
        << GcodeTestSums(6 + 8, (10 + 9 + 2 + 2 + 4 + 4 + 15) + (7 + 2 + 2 + 4 + 4 + 6 + 6 + 15), 0, 14 * 0.6, 22, 15,
                         7, 0, 2);
    // The tool stands below R, so it rises to R before it travels to X4. It also returns to R
    // afterwards, not to the lower height of -2 it started from.
    QTest::newRow("a cycle line below R rises first")
        << QByteArray("G0 Z-2\nG81 X4 Z-3 R1 F60") << "r 0 0 -2; r 0 0 1; r 4 0 1; c 4 0 -3; r 4 0 1"
        << GcodeTestSums(4, 2 + 3 + 4 + 4, 0, 4, 5, 4, 1, 0, 1);
    // A semicolon inside brackets starts no comment, while one outside drops the X9 after it.
    // Lower case and a blank between letter and number are accepted, and the stray 1e5 changes
    // nothing. X7 counts despite the unclosed bracket. X- has no number, and of X3 and X4 the
    // later wins. M6 and M06 are the two tool changes, and G76 adds no move.
    QTest::newRow("comments, blanks and numbering")
        << QByteArray("%\n\n(setup; no semicolon here) G0 X2\nN10 G1 X1 F100 (move) ; X9\ng1x .5y-2.5 f 60 1e5\n"
                      "G1 X7 (unclosed\nG0 X- Y2 X3 X4\nM6 T2\nM06\nG76\n  G0 Z1\r\n")
        << "r 2 0 0; c 1 0 0; c 0.5 -2.5 0; c 7 -2.5 0; r 4 2 0; r 4 2 1"
        << GcodeTestSums(1 + std::hypot(0.5, 2.5) + 6.5, 2 + std::hypot(3, 4.5) + 1, 0,
                         1.0 / 100 * 60 + std::hypot(0.5, 2.5) + 6.5, 6, 3, 3, 0, 0, 2);
  }

  void ReadsMoves() {
    QFETCH(QByteArray, text);
    QFETCH(QString, moves);
    QFETCH(QString, sums);
    const Gcode::Scan scan = GcodeTestRead(text.constData());
    QCOMPARE(GcodeTestMoves(scan), moves);
    QCOMPARE(GcodeTestSums(scan), sums);
    QCOMPARE(QString::fromStdString(scan.reason), QString());
    // Each move starts where the one before ended, and rapid moves carry no feed.
    std::array<double, 3> at{0, 0, 0};
    for (const Gcode::Move& m : scan.moves) {
      // The arrays are compared exactly, so a move's start must be the very numbers of the end
      // before it, and the first must start at the origin.
      QCOMPARE(m.from, at);
      at = m.to;
      QVERIFY(m.rapid ? m.feedMmPerMin == 0 : m.feedMmPerMin > 0);
    }
  }

  // Line numbers start at 1 and count percent, comment and blank lines, so the moves sit on 3, 5
  // and 6. The arc starts at 25.4 mm and I1 adds an inch, which puts the centre at 50.8 with a
  // radius of 25.4.
  void KeepsLinesAndFeeds() {
    const Gcode::Scan scan = GcodeTestRead("%\n(start)\nG20 G1 X1 F10\n\nG2 X3 I1 F20\nG21 G0 Z5\n");
    QCOMPARE(scan.moves.size(), size_t(3));
    QCOMPARE(scan.moves[0].line, 3);
    QCOMPARE(scan.moves[0].feedMmPerMin, 254.0);
    QCOMPARE(scan.moves[1].line, 5);
    QCOMPARE(scan.moves[1].feedMmPerMin, 508.0);
    QCOMPARE(scan.moves[1].centreX, 50.8);
    QCOMPARE(scan.moves[1].centreY, 0.0);
    QCOMPARE(scan.moves[1].radiusMm, 25.4);
    QCOMPARE(scan.moves[2].line, 6);
    QCOMPARE(scan.moves[2].to[2], 5.0);
  }

  // The number that opens a row's name groups rows by the kind of refusal. movesBefore is how many
  // moves the scan still holds from before the refused line; the refused line itself adds none.
  void Refuses_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("movesBefore");
    QTest::newRow("1 letters only") << QByteArray("G0 X1\n  FOO (x) ; y\n") << "line 2 of the G-code is not made of words this reads: FOO" << 1;
    QTest::newRow("1 an unclosed comment stays")
        << QByteArray("(open x") << "line 1 of the G-code is not made of words this reads: (open x" << 0;
    QTest::newRow("2 G91, counting skipped lines")
        << QByteArray("G0 X1\n%\n\n(c)\nG90 G91") << "line 5 switches the G-code to incremental moves, and this seam reads absolute ones only" << 1;
    QTest::newRow("3 G18") << QByteArray("G18") << "line 1 moves the arc plane off XY, and this seam measures arcs in XY only" << 0;
    QTest::newRow("3 G19") << QByteArray("G19 X1") << "line 1 moves the arc plane off XY, and this seam measures arcs in XY only" << 0;
    QTest::newRow("4 G82") << QByteArray("G82 X1 Z-1 R1 F10")
                           << "line 1 is a G82 cycle, and this seam reads the drilling cycles G81 and G83 only" << 0;
    QTest::newRow("4 G73") << QByteArray("G73") << "line 1 is a G73 cycle, and this seam reads the drilling cycles G81 and G83 only" << 0;
    QTest::newRow("4 G86.5 within 84 to 89")
        << QByteArray("G86.5") << "line 1 is a G86 cycle, and this seam reads the drilling cycles G81 and G83 only" << 0;
    QTest::newRow("5 an arc by its radius") << QByteArray("G2 X10 Y0 R5 F100")
                                            << "line 1 gives an arc by its radius, and this seam measures arcs given by their centre" << 0;
    // G80 ends the cycle, so this R is no longer a retract plane. The hole before it left four
    // moves: up to R, across, down and back.
    QTest::newRow("5 an R word on any line outside a cycle")
        << QByteArray("G81 X1 Z-1 R1 F10\nG80 R2") << "line 2 gives an arc by its radius, and this seam measures arcs given by their centre" << 4;
    QTest::newRow("6 a move with no mode") << QByteArray("X5") << "line 1 moves before any G0, G1, G2 or G3 said how, so nothing could be measured" << 0;
    QTest::newRow("7 cutting with no feed") << QByteArray("G0 X1\nG1 X5") << "line 2 cuts with no feed rate in force, so nothing could put a time on it" << 1;
    // Feed is checked before the radius: the same arc with a feed in force is refused for its
    // centre, as in the first row of kind 8.
    QTest::newRow("7 before an arc's radius")
        << QByteArray("G2 X1 I0 J0") << "line 1 cuts with no feed rate in force, so nothing could put a time on it" << 0;
    QTest::newRow("7 a feed of 0") << QByteArray("G1 X1 F0") << "line 1 cuts with no feed rate in force, so nothing could put a time on it" << 0;
    QTest::newRow("7 a cycle with no feed, after its other checks")
        << QByteArray("G81 X1 Z-1 R1") << "line 1 cuts with no feed rate in force, so nothing could put a time on it" << 0;
    QTest::newRow("8 an arc with no radius") << QByteArray("F100\nG2 X1 I0 J0")
                                             << "line 2 is an arc whose centre is where it starts, so it has no radius" << 0;
    QTest::newRow("9 no Z") << QByteArray("G81 X1 R1 F100") << "line 1 starts a drilling cycle with no Z in force, so its depth is unknown" << 0;
    QTest::newRow("9 no R") << QByteArray("G81 X1 Z-1 F100") << "line 1 starts a drilling cycle with no R in force, so its depth is unknown" << 0;
    QTest::newRow("9 a depth alone runs the cycle")
        << QByteArray("G81\nZ-1") << "line 2 starts a drilling cycle with no R in force, so its depth is unknown" << 0;
    QTest::newRow("10 upward") << QByteArray("G81 X1 Z2 R1 F100") << "line 1 drills upward, from a retract plane below its bottom" << 0;
    QTest::newRow("11 no Q") << QByteArray("G83 X1 Z-5 R1 F100") << "line 1 is a G83 with no peck depth Q above nought" << 0;
    // G81 takes no notice of Q0, but the value stays in force and is refused once G83 needs it.
    QTest::newRow("11 Q of 0, after a G81 hole")
        << QByteArray("G81 X1 Z-5 R1 Q0 F100\nG83 X2") << "line 2 is a G83 with no peck depth Q above nought" << 4;
    const QString tooMany = QStringLiteral(
        "line %1 is a G83 whose peck depth Q would take more than 10000 strokes to reach its bottom");
    QTest::newRow("a tiny Q under a deep hole")
        << QByteArray("G0 X1\nG83 X0 Y0 Z-100 R0 Q0.000000001 F100") << tooMany.arg(2) << 1;
    // Near 1e17 neighbouring doubles are 16 apart, so taking 1 off leaves the height as it was and
    // pecking would never get deeper. The one move left is the G0.
    QTest::newRow("a Q lost in the rounding of a far start")
        << QByteArray("G0 Z100000000000000000\nG83 X0 Y0 Z0 R100000000000000000 Q1 F100") << tooMany.arg(2) << 1;
    // 625.0625 / 0.0625 is exactly 10001, one stroke past the limit that PecksUpToTheBound
    // reaches.
    QTest::newRow("10001 strokes") << QByteArray("G83 X0 Y0 Z-625.0625 R0 Q0.0625 F100") << tooMany.arg(1) << 0;
    // 35 bytes hold 10000 + 32 x 35 strokes: the first hole takes 10000 and leaves the
    // second too few, though each alone would do.
    QTest::newRow("the strokes of a short program in all")
        << QByteArray("G83 X0 Y0 Z-625 R0 Q0.0625 F100\nX0\n")
        << "line 2 is a G83 that would bring the program's drilling strokes past 11120, which no posted program of its "
           "length makes"
        << 29999;
    const QString nothing = QStringLiteral("the G-code holds no moves at all, so there is nothing to cut");
    QTest::newRow("12 empty") << QByteArray() << nothing << 0;
    QTest::newRow("12 comments and percent lines") << QByteArray("%\n(only a comment)\n; and another\n%\n") << nothing << 0;
    QTest::newRow("12 modes and counters only") << QByteArray("G21 G90 G17\nF100\nM6 T1\nS1000 M3") << nothing << 0;
    // With R, Z and the tool all at 0, each step of the cycle is left out, so the program counts
    // as empty; Z equal to R is not taken as drilling upward.
    QTest::newRow("12 a cycle that goes nowhere") << QByteArray("G81 Z0 R0 F10") << nothing << 0;
  }

  void Refuses() {
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QFETCH(int, movesBefore);
    Gcode::Scan scan;
    // A reason left from an earlier reading must be replaced, not kept or added to.
    scan.reason = "earlier";
    QVERIFY(!Gcode::Read(text.toStdString(), scan));
    QCOMPARE(QString::fromStdString(scan.reason), reason);
    QCOMPARE(int(scan.moves.size()), movesBefore);
  }

  void PecksUpToTheBound() {
    // 625 mm in pecks of 1/16 mm, exact in binary: ten thousand strokes, every one kept.
    const Gcode::Scan scan = GcodeTestRead("G83 X0 Y0 Z-625 R0 Q0.0625 F100");
    QCOMPARE(scan.cutMoves, 10000);
    // Each stroke but the last is followed by a rapid up and one back down, the last by one up.
    // There is no drop to R, as the tool already stands there.
    QCOMPARE(scan.rapidMoves, 2 * 9999 + 1);
    QCOMPARE(scan.cutMm, 625.0);
    QCOMPARE(scan.cycles, 1);
  }

  void PointsAlongAMove() {
    const Gcode::Scan scan = GcodeTestRead("G1 X4 Y2 Z-2 F100\nG2 X14 Y2 Z0 I5 J0");
    QCOMPARE(Gcode::PointAlong(scan.moves[0], 0.25), (std::array<double, 3>{1, 0.5, -0.5}));
    QCOMPARE(Gcode::PointAlong(scan.moves[0], 1), scan.moves[0].to);
    // The arc runs clockwise from 4, 2 round the centre 9, 2, so halfway is its top at 9, 7, while
    // Z climbs evenly from -2 to 0 and is at -1.
    const std::array<double, 3> top = Gcode::PointAlong(scan.moves[1], 0.5);
    QVERIFY(std::fabs(top[0] - 9) < 1e-12 && std::fabs(top[1] - 7) < 1e-12 && top[2] == -1);
    const std::array<double, 3> end = Gcode::PointAlong(scan.moves[1], 1);
    QVERIFY(std::fabs(end[0] - 14) < 1e-12 && std::fabs(end[1] - 2) < 1e-12 && end[2] == 0);
  }

  void CountsPieces_data() {
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("sweep");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("pieces");
    const double pi = kGcodeTestPi;
    QTest::newRow("radius within the tolerance: pi a piece") << 1.0 << 2.5 * pi << 2.0 << 3;
    QTest::newRow("radius at the tolerance") << 2.0 << -2 * pi << 2.0 << 2;
    // A chord that strays 0.01 mm from a 10 mm circle spans 2 acos(1 - 0.001), about 0.0894 rad.
    // Pi holds 35.1 of those, rounded up to 36.
    QTest::newRow("chords of 0.01 mm on 10 mm") << 10.0 << -pi << 0.01 << 36;
    QTest::newRow("held at 4096") << 1e6 << 2 * pi << 1e-9 << 4096;
    QTest::newRow("no tolerance") << 5.0 << 0.5 << 0.0 << 4096;
    // The count fits a smallest step of 0.000001 rad: 0.0012345 holds 1234.5 of them, rounded up
    // to 1235. The row above would need 500000 such steps and is held at 4096.
    QTest::newRow("a tolerance below 0") << 5.0 << 0.0012345 << -1.0 << 1235;
    QTest::newRow("no sweep") << 5.0 << 0.0 << 0.01 << 1;
    // NaN and infinity have no defined conversion to int in C++, so each needs a settled answer:
    // one piece for NaN, the upper limit for infinity.
    QTest::newRow("an undefined sweep") << 5.0 << std::nan("") << 0.01 << 1;
    QTest::newRow("an endless sweep") << 5.0 << HUGE_VAL << 0.01 << 4096;
  }

  void CountsPieces() {
    QFETCH(double, radius);
    QFETCH(double, sweep);
    QFETCH(double, tolerance);
    QFETCH(int, pieces);
    QCOMPARE(Gcode::PiecesFor(GcodeTestArc(radius, sweep), tolerance), pieces);
    QCOMPARE(Gcode::PiecesFor(Gcode::Move(), tolerance), 1);
  }

  // The leading moves that leave from an axis the program has not given yet: a start
  // the reading took as 0, not a place the program put the tool.
  void CountsTheMovesBeforeTheFirstGivenPlace_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("unheld");
    QTest::newRow("all three on the first line") << QByteArray("G0 X1 Y2 Z3\nG1 X4 F100\n") << 1;
    // The second move gives X and Y but still leaves from where they were unknown, so it counts
    // too.
    QTest::newRow("the clearance first, then the place")
        << QByteArray("G21 G90\nG0 Z15\nG0 X-8 Y4\nG1 Z0 F100\nG1 X8\n") << 2;
    QTest::newRow("an axis at a time") << QByteArray("G0 Z5\nG0 X1\nG0 Y1\nG1 Z0 F100\n") << 3;
    QTest::newRow("an axis at nought is still given") << QByteArray("G0 X0 Y0 Z0\nG0 Z5\n") << 1;
    // Y is never given, so all the moves count.
    QTest::newRow("never all three") << QByteArray("G0 Z5\nG1 X3 F100\nG1 X6\n") << 3;
    QTest::newRow("an arc from the clearance")
        << QByteArray("G0 X5 Z2\nG2 X5 Y0 I-5 J0 F100\nG1 X0\n") << 2;
    QTest::newRow("a cycle at a given height")
        << QByteArray("G0 Z10\nG81 X4 Y4 Z-2 R1 F100\nX8\nG80\n") << 2;
    // The cycle's Z is the bottom of the hole and does not count as giving the tool's height. Its
    // three moves and the three G0 moves after it all count, the last because it still leaves from
    // that height.
    QTest::newRow("a cycle where it stands, back to a height never given")
        << QByteArray("G81 Z-2 R1 F100\nG80\nG0 X1 Y1\nG0 X2\nG0 Z3\n") << 6;
  }
  void CountsTheMovesBeforeTheFirstGivenPlace() {
    QFETCH(QByteArray, text);
    QFETCH(int, unheld);
    QCOMPARE(GcodeTestRead(text.constData()).unheldMoves, unheld);
  }

  void TimesThroughAMove() {
    // 60 mm at 600 mm/min, a 30 mm rapid, then 10 mm at 100 mm/min.
    const Gcode::Scan scan = GcodeTestRead("G1 X60 F600\nG0 X30\nG1 X30 Y10 F100");
    // An index before the first move gives no time, and one past the end, such as 1000 below,
    // gives the whole program's.
    QCOMPARE(Gcode::SecondsThrough(scan, -1, 3000), 0.0);
    QCOMPARE(Gcode::SecondsThrough(scan, 0, 3000), 6.0);
    // The rapid adds 30 mm at the given 3000 mm/min, 0.6 s. With a rapid rate of 0 or less, as
    // further down, rapids add no time and the 12 s of cutting remain.
    QCOMPARE(Gcode::SecondsThrough(scan, 1, 3000), 6.6);
    QCOMPARE(Gcode::SecondsThrough(scan, 2, 3000), 12.6);
    QCOMPARE(Gcode::SecondsThrough(scan, 1000, 3000), 12.6);
    QCOMPARE(Gcode::SecondsThrough(scan, 2, 0), 12.0);
    QCOMPARE(Gcode::SecondsThrough(scan, 2, -5), 12.0);
    QCOMPARE(Gcode::SecondsThrough(Gcode::Scan(), 5, 3000), 0.0);
  }

  void FindsFlatLevels() {
    // Plunges and rapids are no level; 0.00005 joins the level at 0 and -2.00009 the one
    // at -2; a move at 0.00008, near both 0 and 0.00015, joins the later of them.
    const Gcode::Scan scan = GcodeTestRead(
        "G1 Z0 F100\nX10\nG2 X0 I-5\nG1 Z-2\nX10\nG0 X0\nG1 Z0.00005\nX10\nZ1\nZ0.00015\nX0\nZ1\nZ0.00008\nX10\n"
        "Z-2.00009\nX0");
    const std::vector<Gcode::Level> levels = Gcode::LevelsOf(scan);
    QCOMPARE(levels.size(), size_t(3));
    QCOMPARE(levels[0].zMm, 0.0);
    // The four are the opening G1 Z0, which goes nowhere but is still a flat cut, X10, the half
    // circle, and the X10 cut at 0.00005.
    QCOMPARE(levels[0].moves, 4);
    QVERIFY(std::fabs(levels[0].lengthMm - (20 + 5 * kGcodeTestPi)) < 1e-9);
    QVERIFY(std::fabs(levels[0].arcMm - 5 * kGcodeTestPi) < 1e-9);
    // Levels come in the order they are first cut, not by height, and each keeps the height of its
    // first move, so the later cut at -2.00009 does not shift this one.
    QCOMPARE(levels[1].zMm, -2.0);
    QCOMPARE(levels[1].moves, 2);
    QCOMPARE(levels[1].lengthMm, 20.0);
    QCOMPARE(levels[1].arcMm, 0.0);
    QCOMPARE(levels[2].zMm, 0.00015);
    QCOMPARE(levels[2].moves, 2);
    QCOMPARE(levels[2].lengthMm, 20.0);
    QVERIFY(Gcode::LevelsOf(Gcode::Scan()).empty());
  }
};

// The class with Q_OBJECT is declared in this source file, not in a header, so its moc output has
// to be included after it.
KESK_TEST(GcodeReadTest)
#include "GcodeReadTest.moc"
