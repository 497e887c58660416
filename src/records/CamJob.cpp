/*
 * Carries a machining job between JSON, the window and the finished program. The tool table is
 * written out and range-checked on the way back in, and MillSpec turns an ask into the spec object
 * or gives a reason why not. LoadProgram reads a record, then the G-code beside it, and hashes and
 * scans the same bytes; ParseDisagreements afterwards sets that scan against the record's own
 * figures. Sizes shown to a person follow the shared setting in Figures::Now(), while the numbers
 * written to JSON do not.
 */
#include "records/CamJob.h"

#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/Sidecar.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Cam {
namespace {

constexpr double kCamPi = 3.141592653589793;

// The tool table's numbers: each must be a JSON number within its range.
struct ToolRange {
  // Both the JSON field looked up and the name given in the refusal.
  const char* key;
  double least;
  double most;
};
// The order of the rows is fixed: ToolsFromJson picks its values by position, numbers[0] to
// numbers[5]. Both ends of a range are allowed.
constexpr ToolRange kToolRanges[] = {
    {"number", 1, 999},          {"diameterMm", 0.1, 200},     {"flutes", 1, 32},
    {"feedMmPerMin", 1, 100000}, {"plungeMmPerMin", 1, 100000}, {"spindleRpm", 1, 200000},
};

// The text cut to its first count characters, a pair of UTF-16 halves counting as one,
// so that a cut never leaves half a character behind.
QString FirstCharacters(const QString& text, int count) {
  // Here at counts UTF-16 units while taken counts characters: with count 1, a text that starts
  // with a surrogate pair is cut at 2. A lone half counts as one.
  qsizetype at = 0;
  for (int taken = 0; taken < count && at < text.size(); ++taken)
    at += (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
  return text.left(at);
}

// Six significant digits, enough to write the limits in kToolRanges plainly: 200000 stays
// "200000", whereas 1000000 would read "1e+06".
QString CamFigure(double value) {
  return QString::number(value, 'g', 6);
}

// A size in millimetres keeps the digits it was given; converted, it reads with the places
// the window gives every length in that system ("0.2362 in"), not the six a conversion makes.
bool CamSizeConverted() {
  // The 0 is a dummy; only the unit that comes back is looked at, so the converter itself decides
  // whether millimetres are shown.
  return Figures::InSystem(0, QStringLiteral("mm"), Figures::Now().system).unit != QLatin1String("mm");
}

// Two figures that disagree as a person reads them: four significant figures, more where
// four would read alike, so that a disagreement never shows one figure twice.
std::pair<QString, QString> DisagreeingFigures(double window, double engine, const QString& unit) {
  // One system is taken for both figures, which is why the unit of w can serve for e too.
  const Figures::System system = Figures::Now().system;
  const Figures::Converted w = Figures::InSystem(window, unit, system);
  const Figures::Converted e = Figures::InSystem(engine, unit, system);
  const QString shownUnit = Figures::InPrint(Figures::DisplayUnit(w.unit));
  QString a, b;
  // Both texts start empty and so equal, which makes the loop run at least once. 100.01 and 100.02
  // both read 100.0 at four digits and part at five. Values still alike at twelve digits are
  // returned alike.
  for (int digits = 4; digits <= 12 && a == b; ++digits) {
    a = Figures::Internal::Joined(Figures::Number(w.value, digits), shownUnit);
    b = Figures::Internal::Joined(Figures::Number(e.value, digits), shownUnit);
  }
  return {a, b};
}

}  // namespace

// These names are also what the tools file stores, so changing one would make saved tables
// unreadable to KindFromName.
QString KindName(ToolKind kind) {
  switch (kind) {
    case ToolKind::EndMill:
      return QStringLiteral("end mill");
    case ToolKind::Ball:
      return QStringLiteral("ball");
    case ToolKind::Drill:
      return QStringLiteral("drill");
  }
  return QString();
}

// Matches exactly, case included, against KindName's own answers. A new kind must join this list
// as well as that switch. On no match, kind is left alone.
bool KindFromName(const QString& name, ToolKind& kind) {
  for (const ToolKind k : {ToolKind::EndMill, ToolKind::Ball, ToolKind::Drill}) {
    if (name == KindName(k)) {
      kind = k;
      return true;
    }
  }
  return false;
}

// Feed divided by the teeth that pass in a minute: 600 mm/min at 12000 rpm with 2 flutes gives
// 0.025 mm. The product is made in double so that it cannot overflow an int, and a zero speed or
// flute count gives 0 instead of a division by zero.
double ChipLoadMm(const Tool& tool) {
  if (tool.spindleRpm > 0 && tool.flutes > 0)
    return tool.feedMmPerMin / (double(tool.spindleRpm) * double(tool.flutes));
  return 0;
}

// Circumference times turns per minute, with 1000 taking millimetres to metres: 6 mm at 12000 rpm
// is about 226 m/min.
double SurfaceSpeedMPerMin(const Tool& tool) {
  return kCamPi * tool.diameterMm * tool.spindleRpm / 1000.0;
}

int NextToolNumber(const QList<Tool>& tools) {
  // Among n tools a number from 1 to n + 1 is always free.
  std::vector<bool> taken(size_t(tools.size()) + 2, false);
  // Numbers outside 1 to n + 1 cannot affect the answer and are passed over: tools 1, 2 and 50
  // give 3.
  for (const Tool& tool : tools)
    if (tool.number >= 1 && tool.number < qsizetype(taken.size())) taken[size_t(tool.number)] = true;
  // The search needs no bound, because one of the slots 1 to n + 1 is still false. An empty table
  // gives 1.
  int n = 1;
  while (taken[size_t(n)]) ++n;
  return n;
}

// With millimetres shown, this reads like "T1 6 mm end mill".
QString ToolLabel(const Tool& tool) {
  return QStringLiteral("T%1 %2 %3").arg(QString::number(tool.number), ToolSizeName(tool.diameterMm), KindName(tool.kind));
}

// The millimetre name is used when nothing is converted, when decimals is zero or more, or when
// TypedInUnit finds no typed figure for the size.
QString ToolSizeName(double mm) {
  // A cutter is named by the size it is sold as: a 6 mm end mill converted to
  // "0.2362 in" reads as a tool no one owns. Shown in inches, one whose size is a figure
  // typed in inches (6.35 mm, a quarter inch) was made as an inch tool and reads so.
  if (CamSizeConverted() && Figures::Now().decimals < 0) {
    const Figures::Converted c = Figures::InSystem(mm, QStringLiteral("mm"), Figures::Now().system);
    const QString typed = Figures::Internal::TypedInUnit(c.value);
    if (!typed.isEmpty()) return Figures::Internal::Joined(typed, Figures::InPrint(Figures::DisplayUnit(c.unit)));
  }
  return QStringLiteral("%1 mm").arg(CamFigure(mm));
}

QString SizeText(double mm) {
  // Converted, a tool or a job reads as the depths beside it: one millimetre, one text.
  if (CamSizeConverted()) return LengthText(mm);
  // Passes 6 where LengthText passes 3, so a tool's size keeps digits that a depth would lose.
  return FigureAt(mm, QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

// LengthText asks for this only when nothing is converted, and so gets 3 there.
int LengthPlaces() {
  return CamSizeConverted() ? 2 : 3;
}

QString LengthText(double mm) {
  if (!CamSizeConverted()) return FigureAt(mm, QStringLiteral("mm"), LengthPlaces(), Figures::Zeros::Trim);
  const Figures::Setting& now = Figures::Now();
  // Four significant figures need 3 minus the exponent in decimal places: an exponent of -2 needs
  // 5. When that exceeds FigureLengthPlaces(), the fixed form is used instead. Zero and non-finite
  // values are kept out of the exponent step, having no magnitude to measure.
  const double shown = Figures::InSystem(mm, QStringLiteral("mm"), now.system).value;
  // Four significant figures of a small length would go past the machine's last place.
  if (now.decimals < 0 && std::isfinite(shown) && shown != 0 &&
      3 - Figures::Internal::MagnitudeExponent(shown) > FigureLengthPlaces())
    return FigureAt(mm, QStringLiteral("mm"), 2, Figures::Zeros::Trim);
  return FigureLength(mm);
}

// One tool of each kind. The values are positional, so reordering the fields of Tool would move
// these numbers to other fields.
QList<Tool> StarterTools() {
  return {Tool{1, ToolKind::EndMill, 6, 2, 600, 200, 12000}, Tool{2, ToolKind::Ball, 3, 2, 400, 150, 16000},
          Tool{3, ToolKind::Drill, 5, 2, 150, 150, 3000}};
}

// Nothing is checked on the way out: the values must already lie within kToolRanges for
// ToolsFromJson to take the table back.
QJsonObject ToolsToJson(const QList<Tool>& tools) {
  QJsonArray list;
  for (const Tool& tool : tools)
    list.append(QJsonObject{{QStringLiteral("number"), tool.number},
                            {QStringLiteral("kind"), KindName(tool.kind)},
                            {QStringLiteral("diameterMm"), tool.diameterMm},
                            {QStringLiteral("flutes"), tool.flutes},
                            {QStringLiteral("feedMmPerMin"), tool.feedMmPerMin},
                            {QStringLiteral("plungeMmPerMin"), tool.plungeMmPerMin},
                            {QStringLiteral("spindleRpm"), tool.spindleRpm}});
  return QJsonObject{{QStringLiteral("tools"), list}};
}

// All or nothing: tools are gathered in a local list, and one bad entry refuses the file and
// leaves the caller's table untouched. An empty list is accepted and empties the table.
bool ToolsFromJson(const QJsonObject& json, QList<Tool>& tools, QString& reason) {
  const QJsonValue list = json.value(QLatin1String("tools"));
  if (!list.isArray()) {
    reason = QStringLiteral("%1 holds no \"tools\" list").arg(kToolsFile);
    return false;
  }
  const QJsonArray array = list.toArray();
  QList<Tool> read;
  read.reserve(array.size());
  for (qsizetype i = 0; i < array.size(); ++i) {
    // An entry that is not an object becomes an empty one and is refused below for having no
    // number.
    const QJsonObject item = array.at(i).toObject();
    double numbers[std::size(kToolRanges)] = {};
    for (size_t k = 0; k < std::size(kToolRanges); ++k) {
      const ToolRange& range = kToolRanges[k];
      const QJsonValue value = item.value(QLatin1String(range.key));
      // The range test is negated as a whole so that a NaN would be refused too. A number written
      // as a string, such as "6", is not a double and fails as well.
      if (!value.isDouble() || !(value.toDouble() >= range.least && value.toDouble() <= range.most)) {
        reason = QStringLiteral("tool %1 in %2 has no %3 between %4 and %5")
                     .arg(QString::number(i + 1), kToolsFile, QLatin1String(range.key), CamFigure(range.least),
                          CamFigure(range.most));
        return false;
      }
      numbers[k] = value.toDouble();
    }
    Tool tool;
    const QString kind = item.value(QLatin1String("kind")).toString();
    // A missing kind reads as an empty text and is refused here. The quoted text is cut to 32
    // characters to keep the message short.
    if (!KindFromName(kind, tool.kind)) {
      reason = QStringLiteral("tool %1 in %2 is a \"%3\", and the table knows end mill, ball and drill")
                   .arg(QString::number(i + 1), kToolsFile, FirstCharacters(kind, 32));
      return false;
    }
    // The whole numbers are cut toward zero: 2.7 is tool 2.
    tool.number = int(numbers[0]);
    tool.diameterMm = numbers[1];
    // The range was tested before the cut, so 0.9 flutes is refused and never becomes 0.
    tool.flutes = int(numbers[2]);
    tool.feedMmPerMin = numbers[3];
    tool.plungeMmPerMin = numbers[4];
    tool.spindleRpm = int(numbers[5]);
    read.append(tool);
  }
  tools = read;
  return true;
}

QString OpName(OpKind op) {
  switch (op) {
    case OpKind::Profile:
      return QStringLiteral("Profile");
    case OpKind::PocketShape:
      return QStringLiteral("Pocket Shape");
    case OpKind::Face:
      return QStringLiteral("Face");
    case OpKind::Drilling:
      return QStringLiteral("Drilling");
  }
  return QString();
}

// The word MillSpec writes as the operation's kind. It is not OpName in lower case: "Pocket Shape"
// becomes "pocket" and "Drilling" becomes "drill".
QString OpWord(OpKind op) {
  switch (op) {
    case OpKind::Profile:
      return QStringLiteral("profile");
    case OpKind::PocketShape:
      return QStringLiteral("pocket");
    case OpKind::Face:
      return QStringLiteral("face");
    case OpKind::Drilling:
      return QStringLiteral("drill");
  }
  return QString();
}

// Knows the names of OpName, not the words of OpWord: "Pocket Shape" is found and "pocket" is not.
// On no match, op is left alone.
bool OpFromName(const QString& name, OpKind& op) {
  for (const OpKind k : {OpKind::Profile, OpKind::PocketShape, OpKind::Face, OpKind::Drilling}) {
    if (name == OpName(k)) {
      op = k;
      return true;
    }
  }
  return false;
}

// An empty text means the pairing can run. An end mill passes for every operation, Drilling
// included; a drill passes for Drilling alone, and a ball for none.
QString WhyKindCannotRun(ToolKind kind, OpKind op) {
  if (kind == ToolKind::EndMill) return QString();
  if (kind == ToolKind::Drill) {
    if (op == OpKind::Drilling) return QString();
    return QStringLiteral("a drill only plunges; the engine's %1 cuts sideways with an end mill").arg(OpName(op));
  }
  return QStringLiteral(
      "a ball end mill cannot be used yet: the milling cuts with a flat end mill, and Drilling with a drill");
}

// A refusal returns an empty object with the reason set. On success the reason is empty, since the
// first statement overwrites whatever the caller had in it.
QJsonObject MillSpec(const MillAsk& ask, QString& reason) {
  reason = WhyKindCannotRun(ask.tool.kind, ask.op);
  if (!reason.isEmpty()) return QJsonObject();
  // Profile and Face may go without faces; a pocket may not, nor may drilling unless it goes by
  // diameter.
  if (ask.op == OpKind::PocketShape && ask.faces.isEmpty()) {
    reason = QStringLiteral("the pocket names no floor. Pick the pocket's floor face in the viewport and add it");
    return QJsonObject();
  }
  if (ask.op == OpKind::Drilling && !ask.byDiameter && ask.faces.isEmpty()) {
    reason = QStringLiteral(
        "the drilling names no hole. Pick a hole's face in the viewport and add it, or drill by diameter");
    return QJsonObject();
  }

  QJsonObject cut;
  // Drilling has no step down; its counterpart is peckMm, written under the operation.
  if (ask.op != OpKind::Drilling) cut.insert(QStringLiteral("stepDownMm"), ask.stepDownMm);
  cut.insert(QStringLiteral("feedMmPerMin"), ask.tool.feedMmPerMin);
  cut.insert(QStringLiteral("plungeMmPerMin"), ask.tool.plungeMmPerMin);
  cut.insert(QStringLiteral("spindleRpm"), ask.tool.spindleRpm);
  cut.insert(QStringLiteral("rapidMmPerMin"), ask.rapidMmPerMin);
  if (ask.stopShort) cut.insert(QStringLiteral("finalDepthMm"), ask.finalDepthMm);

  // Of the tool, only the diameter goes here; its feeds and spindle speed are already in cut, and
  // its number and flutes are not passed on.
  QJsonObject spec{{QStringLiteral("name"), ask.name},
                   {QStringLiteral("of"), ask.of},
                   {QStringLiteral("tool"), QJsonObject{{QStringLiteral("diameterMm"), ask.tool.diameterMm}}},
                   {QStringLiteral("cut"), cut},
                   {QStringLiteral("post"), ask.post}};

  // Side "outside" and direction "climb" are left unsaid in the spec; other values are written as
  // given, without a check here.
  const bool climb = ask.direction == QLatin1String("climb");
  QJsonObject operation{{QStringLiteral("kind"), OpWord(ask.op)}};
  switch (ask.op) {
    case OpKind::Profile:
      if (ask.side != QLatin1String("outside")) operation.insert(QStringLiteral("side"), ask.side);
      if (!climb) operation.insert(QStringLiteral("direction"), ask.direction);
      if (!ask.faces.isEmpty()) operation.insert(QStringLiteral("faces"), QJsonArray::fromStringList(ask.faces));
      if (!ask.edges.isEmpty()) operation.insert(QStringLiteral("edges"), QJsonArray::fromStringList(ask.edges));
      break;
    case OpKind::PocketShape:
    case OpKind::Face:
      // For a pocket this test holds already, because an empty list was refused above; it matters
      // for Face.
      if (!ask.faces.isEmpty()) operation.insert(QStringLiteral("faces"), QJsonArray::fromStringList(ask.faces));
      operation.insert(QStringLiteral("stepOverPercent"), ask.stepOverPercent);
      if (!climb) operation.insert(QStringLiteral("direction"), ask.direction);
      break;
    case OpKind::Drilling:
      // The diameter wins: when byDiameter is set, any picked faces are left out of the spec.
      if (ask.byDiameter)
        operation.insert(QStringLiteral("holeDiameterMm"), ask.holeDiameterMm);
      else
        operation.insert(QStringLiteral("faces"), QJsonArray::fromStringList(ask.faces));
      if (ask.peck) operation.insert(QStringLiteral("peckMm"), ask.peckMm);
      break;
  }
  // A plain profile is what the engine does unasked, so its spec says nothing of it.
  const bool plain = ask.op == OpKind::Profile && ask.side == QLatin1String("outside") && climb &&
                     ask.faces.isEmpty() && ask.edges.isEmpty();
  // One picked edge is enough to make a profile not plain, and the operation is then written with
  // its kind and edges.
  if (!plain) spec.insert(QStringLiteral("operation"), operation);

  QJsonObject job;
  // The comparison is exact, which works because 1.0 has an exact double. A margin of 1, origin
  // "part" and units "mm" together leave out the job object altogether.
  if (ask.stockMarginMm != 1.0) job.insert(QStringLiteral("stockMarginMm"), ask.stockMarginMm);
  if (ask.origin != QLatin1String("part")) job.insert(QStringLiteral("origin"), ask.origin);
  if (ask.units != QLatin1String("mm")) job.insert(QStringLiteral("units"), ask.units);
  if (!job.isEmpty()) spec.insert(QStringLiteral("job"), job);
  return spec;
}

QStringList Origins() {
  return {QStringLiteral("part"), QStringLiteral("stock-corner"), QStringLiteral("stock-centre")};
}

// These strings go into the spec unchanged; PostLabel supplies the spelling shown to people.
QStringList Posts() {
  return {QStringLiteral("linuxcnc"), QStringLiteral("grbl")};
}

// An unlisted post is shown under its own name instead of a blank.
QString PostLabel(const QString& post) {
  if (post == QLatin1String("linuxcnc")) return QStringLiteral("LinuxCNC");
  if (post == QLatin1String("grbl")) return QStringLiteral("Grbl");
  return post;
}

QStringList Units() {
  return {QStringLiteral("mm"), QStringLiteral("inch")};
}

// Every failure leaves a reason and read false, but what was filled before it stays: when the
// G-code cannot be opened, the record is still there.
bool LoadProgram(const QString& recordPath, Program& program) {
  program = Program();
  program.recordPath = recordPath;
  const QFileInfo recordFile(recordPath);

  // Both files are read only as regular files under the cap: a record naming a FIFO or
  // a device must not hang the window.
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(recordPath, bytes, error)) {
    program.reason = QStringLiteral("this window could not open %1: %2").arg(recordFile.fileName(), error);
    return false;
  }
  // Text that does not parse gives a null document, so it fails the same test as a top-level
  // array.
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  if (!document.isObject()) {
    program.reason = QStringLiteral("%1 is not a JSON object").arg(recordFile.fileName());
    return false;
  }
  QString why;
  if (!ReadCadCamRecord(document.object(), program.record, why)) {
    program.reason = why;
    return false;
  }

  // Looked for beside the record whatever folder the record names, so that a moved
  // pair still reads and a record cannot point the window elsewhere.
  program.gcodePath =
      QDir(recordFile.absolutePath()).filePath(QFileInfo(program.record.gcodePath).fileName());
  bytes.clear();
  if (!Sidecar::ReadCapped(program.gcodePath, bytes, error)) {
    program.reason =
        QStringLiteral("the record names %1 and this window could not open it: %2").arg(program.record.gcodePath, error);
    return false;
  }
  // Hashed from the raw bytes, since decoding to UTF-8 text can replace invalid ones. A digest
  // that differs from the record's is not refused here; ParseDisagreements reports it.
  program.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  program.gcodeText = QString::fromUtf8(bytes);

  // The length is passed explicitly, so a zero byte in the file does not end the text early.
  if (!Gcode::Read(std::string(bytes.constData(), size_t(bytes.size())), program.scan)) {
    program.reason = QString::fromStdString(program.scan.reason);
    return false;
  }
  program.read = true;
  return true;
}

// Works from what LoadProgram stored and reads nothing from disk again. An empty list means that
// nothing compared here differs.
QStringList ParseDisagreements(const Program& program) {
  const Gcode::Scan& scan = program.scan;
  const CadCamRecord& record = program.record;
  QStringList said;
  // A difference equal to the tolerance still agrees. A NaN on either side fails the comparison
  // and so is reported.
  const auto lengths = [&said](const char* label, double window, double engine, double within, const char* unit) {
    if (std::fabs(window - engine) <= within) return;
    const std::pair<QString, QString> figures = DisagreeingFigures(window, engine, QString::fromLatin1(unit));
    said.append(QStringLiteral("%1: this window reads %2, the engine %3")
                    .arg(QLatin1String(label), figures.first, figures.second));
  };
  // The tolerance is half a unit in the sixth decimal: 12.3456784 agrees with 12.345678 but not
  // with 12.345679. For seconds it is half a unit in the third.
  lengths("cut length", scan.cutMm, record.cutMm, 5e-7, "mm");
  lengths("rapid length", scan.rapidMm, record.rapidMm, 5e-7, "mm");
  lengths("arc length", scan.arcMm, record.arcMm, 5e-7, "mm");
  lengths("cutting time", scan.cutSeconds, record.cutSeconds, 5e-4, "s");
  // A record without move counts skips only these; tool changes and the digest are compared
  // regardless.
  if (record.hasMoves) {
    const auto counts = [&said](const char* label, qint64 window, qint64 engine) {
      if (window != engine)
        said.append(QStringLiteral("%1: this window counts %2, the engine %3")
                        .arg(QLatin1String(label), QString::number(window), QString::number(engine)));
    };
    counts("moves", qint64(scan.moves.size()), record.movesTotal);
    counts("rapid moves", scan.rapidMoves, record.movesRapid);
    counts("cutting moves", scan.cutMoves, record.movesCut);
    counts("arcs", scan.arcMoves, record.movesArc);
    counts("drilling cycles", scan.cycles, record.movesCycles);
  }
  if (scan.toolChanges != record.toolChanges)
    said.append(QStringLiteral("tool changes: this window reads %1, the engine %2")
                    .arg(QString::number(scan.toolChanges), QString::number(record.toolChanges)));
  // The whole digests are compared as text, case included, and the first 12 characters of each are
  // shown.
  if (program.sha256 != record.gcodeSha256)
    said.append(QStringLiteral("the G-code on disk is not the file the record hashed: sha256 %1, the record %2")
                    .arg(program.sha256.left(12), record.gcodeSha256.left(12)));
  return said;
}

}  // namespace Cam
