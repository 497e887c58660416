// "cad mill <name>.mill.json --json": posts a real program "<name>.nc" for the spec's
// operation on the stand-in's box part (the first box the part's file describes, else
// one of 100 x 50 x 10 mm at the origin) and writes the milling record
// "<name>.cadcam.json" beside it. The program is a profile of rectangular passes round
// the part, a pocket of full G2 circles, a facing of zig-zag rows or a drilling with
// G81 (G83 with "peckMm"); the record's lengths, times, move counts and digest are
// those a reading of the written file gives, moves measured from the written figures.
//
//   KESK_STANDIN_SPEC_NO_RECORD     set: answers with exit 0 and writes nothing
//   KESK_STANDIN_SPEC_EXIT          a number: writes both and exits with it
//   KESK_STANDIN_MILL_NO_GCODE      set: the answer leaves out "gcode"
//   KESK_STANDIN_MILL_DIGEST_OFF    set: the program gets one byte more after its digest

#include "DescribedBoxes.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using MillPoint = std::array<double, 3>;

// Writes the program line by line and measures each move as a reader of the written
// figures does: from where the last move ended, in the figures as printed.
struct MillPoster {
  QStringList lines;
  MillPoint at{0, 0, 0};
  double feed = 0;
  double cutMm = 0;
  double rapidMm = 0;
  double arcMm = 0;
  double cutSeconds = 0;
  int rapidMoves = 0;
  int cutMoves = 0;
  int arcMoves = 0;
  int cycles = 0;

  static QString Fig(double v) { return QString::number(v, 'f', 4); }
  static double Printed(double v) { return Fig(v).toDouble(); }

  void Line(const QString& text) { lines << text; }
  void Record(const MillPoint& to, bool rapid, double length) {
    if (rapid) {
      rapidMm += length;
      ++rapidMoves;
    } else {
      cutMm += length;
      cutSeconds += length / feed * 60.0;
      ++cutMoves;
    }
    at = to;
  }
  void Straight(const MillPoint& to, bool rapid) {
    Record(to, rapid, std::sqrt(std::pow(to[0] - at[0], 2) + std::pow(to[1] - at[1], 2) + std::pow(to[2] - at[2], 2)));
  }
  // "G0" or "G1" to the given axes; the others stay.
  void Move(bool rapid, double x, double y, double z, bool hasX, bool hasY, bool hasZ, double withFeed = 0) {
    QString text = rapid ? QStringLiteral("G0") : QStringLiteral("G1");
    MillPoint to = at;
    if (hasX) {
      to[0] = Printed(x);
      text += QStringLiteral(" X") + Fig(x);
    }
    if (hasY) {
      to[1] = Printed(y);
      text += QStringLiteral(" Y") + Fig(y);
    }
    if (hasZ) {
      to[2] = Printed(z);
      text += QStringLiteral(" Z") + Fig(z);
    }
    if (!rapid && withFeed > 0) {
      feed = Printed(withFeed);
      text += QStringLiteral(" F") + Fig(withFeed);
    }
    Line(text);
    Straight(to, rapid);
  }
  void Rapid(double x, double y) { Move(true, x, y, 0, true, true, false); }
  void RapidZ(double z) { Move(true, 0, 0, z, false, false, true); }
  void Cut(double x, double y) { Move(false, x, y, 0, true, true, false); }
  void Plunge(double z, double plunge) { Move(false, 0, 0, z, false, false, true, plunge); }
  // One full clockwise circle round the centre, at the given feed.
  void Circle(double cx, double cy, double withFeed) {
    feed = Printed(withFeed);
    const double i = Printed(Printed(cx) - at[0]);
    const double j = Printed(Printed(cy) - at[1]);
    Line(QStringLiteral("G2 X%1 Y%2 I%3 J%4 F%5")
             .arg(Fig(at[0]), Fig(at[1]), Fig(i), Fig(j), Fig(withFeed)));
    const double radius = std::hypot(i, j);
    const double length = std::hypot(2 * M_PI * radius, 0.0);
    cutMm += length;
    arcMm += length;
    cutSeconds += length / feed * 60.0;
    ++cutMoves;
    ++arcMoves;
  }
  void CycleMove(double x, double y, double z, bool rapid) {
    const MillPoint to{x, y, z};
    if (to == at) return;
    Straight(to, rapid);
  }
  // One hole of a G81 or G83 cycle in G98 mode, as a reader walks it.
  void Hole(double x, double y, double depth, double retract, double peck, bool first, double withFeed) {
    x = Printed(x);
    y = Printed(y);
    depth = Printed(depth);
    retract = Printed(retract);
    feed = Printed(withFeed);
    if (first) {
      Line(peck > 0 ? QStringLiteral("G98 G83 X%1 Y%2 Z%3 R%4 Q%5 F%6")
                          .arg(Fig(x), Fig(y), Fig(depth), Fig(retract), Fig(peck), Fig(withFeed))
                    : QStringLiteral("G98 G81 X%1 Y%2 Z%3 R%4 F%5")
                          .arg(Fig(x), Fig(y), Fig(depth), Fig(retract), Fig(withFeed)));
    } else {
      Line(QStringLiteral("X%1 Y%2").arg(Fig(x), Fig(y)));
    }
    peck = Printed(peck);
    const double back = std::max(at[2], retract);
    if (at[2] < retract) CycleMove(at[0], at[1], retract, true);
    CycleMove(x, y, at[2], true);
    CycleMove(x, y, retract, true);
    if (peck > 0) {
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
    ++cycles;
  }
};

// The levels from just below the top down to the bottom, a step at most apart.
QList<double> MillLevels(double top, double bottom, double step) {
  QList<double> levels;
  step = std::max(step, 0.01);
  for (double z = top - step; z > bottom + 1e-9 && levels.size() < 1000; z -= step) levels << z;
  levels << bottom;
  return levels;
}

bool MillWrite(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QJsonArray MillBox(const MillPoint& lo, const MillPoint& hi) {
  return QJsonArray{lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
}

int MillVerb(const QStringList& args) {
  QStringList operands = Verbs::Operands(args, 2);
  operands.removeAll(QStringLiteral("--json"));
  if (operands.size() != 1) {
    Verbs::Say(QStringLiteral("cad mill takes one spec file"));
    return 2;
  }
  QFile specFile(operands.first());
  if (!specFile.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("cad mill could not read %1: %2").arg(operands.first(), specFile.errorString()));
    return 2;
  }
  const QJsonDocument document = QJsonDocument::fromJson(specFile.readAll());
  if (!document.isObject()) {
    Verbs::Say(QStringLiteral("cad mill: %1 holds no JSON object").arg(operands.first()));
    return 2;
  }
  const QJsonObject spec = document.object();
  const QString name = spec.value(QStringLiteral("name")).toString();
  // Everything is written in the folder the verb runs in, nowhere else.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith('.') ||
      name.startsWith('-')) {
    Verbs::Say(QStringLiteral("cad mill: the name %1 is not one file name").arg(name));
    return 2;
  }
  const QString engine = QStringLiteral("stand-in cad mill");
  if (!qEnvironmentVariableIsEmpty("KESK_STANDIN_SPEC_NO_RECORD")) {
    Verbs::PrintJson(QJsonObject{{"engine", engine}, {"gcode", QJsonValue()}, {"wrote", QJsonValue()}});
    return 0;
  }

  // The part: the first box its file describes, else the stand-in's plain box.
  const QString of = spec.value(QStringLiteral("of")).toString();
  MillPoint lo{0, 0, 0};
  MillPoint size{100, 50, 10};
  QString ofSha256;
  if (!of.isEmpty() && !of.contains('/')) {
    QFile part(of);
    if (part.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = part.read(64 << 20);
      ofSha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
      const QList<DescribedBoxes::Box> boxes = DescribedBoxes::Of(bytes.left(4096));
      if (!boxes.isEmpty()) {
        lo = boxes.first().lo;
        size = boxes.first().size;
      }
    }
  }
  const MillPoint hi{lo[0] + size[0], lo[1] + size[1], lo[2] + size[2]};

  const QJsonObject operation = spec.value(QStringLiteral("operation")).toObject();
  const QString kind = operation.value(QStringLiteral("kind")).toString(QStringLiteral("profile"));
  const QJsonObject cut = spec.value(QStringLiteral("cut")).toObject();
  const double diameter = spec.value(QStringLiteral("tool")).toObject().value(QStringLiteral("diameterMm")).toDouble(6);
  const double radius = diameter / 2;
  const double step = cut.value(QStringLiteral("stepDownMm")).toDouble(2.5);
  const double feed = cut.value(QStringLiteral("feedMmPerMin")).toDouble(600);
  const double plunge = cut.value(QStringLiteral("plungeMmPerMin")).toDouble(200);
  const double rapidRate = cut.value(QStringLiteral("rapidMmPerMin")).toDouble(3000);
  const int rpm = cut.value(QStringLiteral("spindleRpm")).toInt(12000);
  const double top = hi[2];
  const double bottom =
      cut.contains(QStringLiteral("finalDepthMm")) ? cut.value(QStringLiteral("finalDepthMm")).toDouble() : lo[2];
  const double clear = top + 5;
  const QString post = spec.value(QStringLiteral("post")).toString(QStringLiteral("linuxcnc"));

  MillPoster p;
  p.Line(QStringLiteral("%"));
  p.Line(QStringLiteral("(stand-in %1 of %2 for %3)").arg(kind, of.isEmpty() ? QStringLiteral("the box") : of, post));
  p.Line(QStringLiteral("G21 G90 G94 G17"));
  p.Line(QStringLiteral("M3 S%1").arg(rpm));
  p.RapidZ(clear);

  QList<double> levels;
  QJsonObject drill;
  if (kind == QLatin1String("drill")) {
    const double peck = operation.value(QStringLiteral("peckMm")).toDouble(0);
    const double inset = std::min({10.0, size[0] / 4, size[1] / 4});
    const QList<std::array<double, 2>> holes{{lo[0] + inset, lo[1] + inset},
                                             {hi[0] - inset, lo[1] + inset},
                                             {hi[0] - inset, hi[1] - inset},
                                             {lo[0] + inset, hi[1] - inset}};
    QJsonArray points;
    QJsonArray holeItems;
    const double hole = operation.value(QStringLiteral("holeDiameterMm")).toDouble(diameter);
    for (int i = 0; i < holes.size(); ++i) {
      p.Hole(holes[i][0], holes[i][1], bottom, top + 2, peck, i == 0, plunge);
      points.append(QJsonArray{holes[i][0], holes[i][1]});
      holeItems.append(QJsonObject{{"atMm", QJsonArray{holes[i][0], holes[i][1]}}, {"diameterMm", hole}});
    }
    p.Line(QStringLiteral("G80"));
    levels << bottom;
    drill = QJsonObject{{"holes", holeItems},
                        {"points", points},
                        {"canned", QJsonObject{{"G81", peck > 0 ? 0 : int(holes.size())},
                                               {"G83", peck > 0 ? int(holes.size()) : 0}}}};
  } else if (kind == QLatin1String("pocket")) {
    const double cx = (lo[0] + hi[0]) / 2;
    const double cy = (lo[1] + hi[1]) / 2;
    const double ring = std::max(std::min(size[0], size[1]) / 4 - radius, radius);
    levels = MillLevels(top, std::max(bottom, top - size[2] / 2), step);
    p.Rapid(cx + ring, cy);
    for (const double z : levels) {
      p.Plunge(z, plunge);
      p.Circle(cx, cy, feed);
    }
    p.RapidZ(clear);
  } else if (kind == QLatin1String("face")) {
    const double z = top - std::min(step, 0.5);
    levels << z;
    const double over = diameter * operation.value(QStringLiteral("stepOverPercent")).toDouble(50) / 100;
    p.Rapid(lo[0] - radius, lo[1]);
    p.Plunge(z, plunge);
    bool right = true;
    for (double y = lo[1]; y <= hi[1] + 1e-9; y += std::max(over, 0.1)) {
      p.Move(false, 0, y, 0, false, true, false, feed);
      p.Cut(right ? hi[0] + radius : lo[0] - radius, y);
      right = !right;
    }
    p.RapidZ(clear);
  } else {
    levels = MillLevels(top, bottom, step);
    const double x0 = lo[0] - radius;
    const double y0 = lo[1] - radius;
    const double x1 = hi[0] + radius;
    const double y1 = hi[1] + radius;
    p.Rapid(x0, y0);
    for (const double z : levels) {
      p.Plunge(z, plunge);
      p.Move(false, x1, y0, 0, true, true, false, feed);
      p.Cut(x1, y1);
      p.Cut(x0, y1);
      p.Cut(x0, y0);
    }
    p.RapidZ(clear);
  }
  p.Line(QStringLiteral("M5"));
  p.Line(QStringLiteral("M2"));
  p.Line(QStringLiteral("%"));
  const QByteArray program = p.lines.join(QLatin1Char('\n')).toUtf8() + '\n';
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex());

  const QString programName = QStringLiteral("%1.nc").arg(name);
  const QString recordName = QStringLiteral("%1.cadcam.json").arg(name);
  const double rapidSeconds = rapidRate > 0 ? p.rapidMm / rapidRate * 60.0 : 0;
  QJsonArray levelItems;
  for (const double z : levels) levelItems.append(z);
  QJsonObject record{
      {"name", name},
      {"specSha256", QString::fromLatin1(QCryptographicHash::hash(QJsonDocument(spec).toJson(QJsonDocument::Compact),
                                                                  QCryptographicHash::Sha256)
                                             .toHex())},
      {"engine", engine},
      {"recordedAt", "2026-12-01T10:00:00Z"},
      {"operation", kind},
      {"of", QJsonObject{{"path", of}, {"sha256", ofSha256}}},
      {"gcode", QJsonObject{{"path", programName}, {"sha256", digest}, {"lines", int(p.lines.size())}, {"post", post}}},
      {"tool", QJsonObject{{"diameterMm", diameter}, {"radiusMm", radius}}},
      {"stockMm", MillBox({lo[0] - 1, lo[1] - 1, lo[2]}, {hi[0] + 1, hi[1] + 1, hi[2]})},
      {"partMm", MillBox(lo, hi)},
      {"depths", QJsonObject{{"startMm", top},
                             {"finalMm", bottom},
                             {"stepDownAskedMm", step},
                             {"stepDownUsedMm", step},
                             {"maxDescentMm", step},
                             {"deepestCutMm", *std::min_element(levels.begin(), levels.end())},
                             {"passes", int(levels.size())},
                             {"levelsMm", levelItems}}},
      {"lengths", QJsonObject{{"cutMm", p.cutMm},
                              {"rapidMm", p.rapidMm},
                              {"arcMm", p.arcMm},
                              {"plannedByKernelMm", p.cutMm},
                              {"readBackByKernelMm", p.cutMm},
                              {"postDriftMm", 0},
                              {"arcRadiusDriftMm", 0}}},
      {"time", QJsonObject{{"feedMmPerMin", feed},
                           {"plungeMmPerMin", plunge},
                           {"rapidMmPerMin", rapidRate},
                           {"cutSeconds", p.cutSeconds},
                           {"rapidSeconds", rapidSeconds},
                           {"totalSeconds", p.cutSeconds + rapidSeconds},
                           {"kernelSeconds", p.cutSeconds + rapidSeconds},
                           {"toolChanges", 0}}},
      {"spindle", QJsonObject{{"rpm", rpm}, {"surfaceSpeedMPerMin", M_PI * diameter * rpm / 1000}}},
      {"clearance", QJsonObject{{"wantedMm", radius},
                                {"minMm", radius},
                                {"medianMm", radius},
                                {"maxMm", radius},
                                {"worstErrorMm", 0},
                                {"toleranceMm", 0.01},
                                {"checkedPoints", p.rapidMoves + p.cutMoves},
                                {"unslicedLevels", 0}}},
      {"moves", QJsonObject{{"total", p.rapidMoves + p.cutMoves},
                            {"rapid", p.rapidMoves},
                            {"cut", p.cutMoves},
                            {"arc", p.arcMoves},
                            {"cycles", p.cycles}}},
      {"relations", QJsonArray{QJsonObject{{"from", of}, {"kind", "milled"}, {"to", programName}}}},
      {"askedFor", QJsonArray{QStringLiteral("a %1 of the part").arg(kind)}},
      {"mismatches", QJsonArray{}}};
  if (!drill.isEmpty()) record.insert("drill", drill);

  const QByteArray written =
      qEnvironmentVariableIsEmpty("KESK_STANDIN_MILL_DIGEST_OFF") ? program : program + QByteArray("\n");
  if (!MillWrite(programName, written) ||
      !MillWrite(recordName, QJsonDocument(record).toJson(QJsonDocument::Indented))) {
    Verbs::Say(QStringLiteral("cad mill could not write %1 and %2").arg(programName, recordName));
    return 1;
  }
  QJsonObject answer{{"engine", engine}, {"gcode", programName}, {"wrote", recordName}};
  if (!qEnvironmentVariableIsEmpty("KESK_STANDIN_MILL_NO_GCODE")) answer.remove("gcode");
  Verbs::PrintJson(answer);
  bool given = false;
  const int exitCode = qEnvironmentVariableIntValue("KESK_STANDIN_SPEC_EXIT", &given);
  return given ? exitCode : 0;
}

}  // namespace

const Verbs::Registration cadMill({"cad", "mill"}, MillVerb);
