/*
 * Turns the JSON of a surface record into a CadSurfaceRecord and words its figures for display.
 * ReadCadSurfaceRecord checks the required fields and the exported file's path, runs ReadShape
 * over both shapes, and copies the remaining fields once both have passed. The key lists name what
 * the reader knows, and what RecordFields::Extra makes of them is kept on the record as unshown
 * and innerUnshown. The text functions and CadSurfaceQualifications read no JSON: they work from
 * the filled structs and lean on the has flags to tell an absent value from a zero.
 */
#include "records/CadSurfaceRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonValue>

#include <algorithm>

namespace {

using RecordFields::Keys;

// Extra holds the record against this list to fill unshown, so a key the reader starts to use
// belongs here too.
const Keys& SurfaceTopKeys() {
  static const Keys keys{"name",     "specSha256", "engine",   "recordedAt", "step",
                         "stepStampFlattened", "built", "exported", "askedFor", "mismatches"};
  return keys;
}

// Only path is demanded by the reader; with sha256 empty, the digest line of
// CadSurfaceQualifications is left out.
const Keys& SurfaceFileKeys() {
  static const Keys keys{"path", "sha256"};
  return keys;
}

// The same eleven names that ReadShape demands. The two lists must change together, or a field
// that is read would also be handed on as unshown.
const Keys& SurfaceShapeDrawnKeys() {
  static const Keys keys{"kind",           "faces",       "shells", "solids", "areaMm2",  "volumeMm3",
                         "kernelVolumeMm3", "shellClosed", "valid",  "sizeMm", "openEdges"};
  return keys;
}

// None of these is demanded. They matter only where openEdges is an object.
const Keys& OpeningDrawnKeys() {
  static const Keys keys{"edges", "lengthMm", "fromMm", "toMm", "atMm"};
  return keys;
}

// A field that is absent or not an object comes back as an empty object, so a "built" written as a
// string is refused later by ReadShape for its missing fields.
QJsonObject SurfaceObject(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// Fills a local shape and assigns it at the end, so a refusal leaves the caller's shape as it was.
// The name serves only to word the reason.
bool ReadShape(const QJsonObject& json, CadSurfaceShape& shape, QString& reason, const QString& name) {
  const QStringList missing =
      RecordFields::Absent(json, {"kind", "faces", "shells", "solids", "areaMm2", "volumeMm3", "kernelVolumeMm3",
                                  "shellClosed", "valid", "sizeMm", "openEdges"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the %1 shape on the surface record is missing %2, which every shape cadsurface writes carries")
                 .arg(name, missing.join(QStringLiteral(", ")));
    return false;
  }
  CadSurfaceShape s;
  s.kind = RecordFields::Text(json, "kind");
  s.faces = RecordFields::Int(json, "faces");
  s.shells = RecordFields::Int(json, "shells");
  s.solids = RecordFields::Int(json, "solids");
  s.areaMm2 = RecordFields::Num(json, "areaMm2");
  // A volume written as null leaves the flag false, so SurfaceVolumeText shows the none mark
  // instead of a measured 0. shellClosed below works the same way.
  s.hasVolume = RecordFields::MaybeNumber(json, "volumeMm3", s.volumeMm3);
  s.kernelVolumeMm3 = RecordFields::Num(json, "kernelVolumeMm3");
  s.hasShellClosed = RecordFields::MaybeBool(json, "shellClosed", s.shellClosed);
  s.valid = RecordFields::Bool(json, "valid");
  s.hasSize = RecordFields::Vec3(json, "sizeMm", s.sizeMm);
  const QJsonValue openings = json.value(QLatin1String("openEdges"));
  // The field has to be present, but counts as openings only when it is an object; otherwise the
  // count and length stay 0 and the flag tells readers to ignore them.
  s.hasOpenings = openings.isObject();
  if (s.hasOpenings) {
    const QJsonObject o = openings.toObject();
    s.openEdgeCount = RecordFields::Int(o, "edges");
    s.openLengthMm = RecordFields::Num(o, "lengthMm");
    // Each point has its own flag, so one missing point blanks only its own place in the opening
    // line.
    s.hasOpenFrom = RecordFields::Vec3(o, "fromMm", s.openFromMm);
    s.hasOpenTo = RecordFields::Vec3(o, "toMm", s.openToMm);
    s.hasOpenAt = RecordFields::Vec3(o, "atMm", s.openAtMm);
  }
  shape = s;
  return true;
}

// Three tab-separated columns, then the reason on a second line. The texts are taken as Latin-1,
// so a character outside that set would come out garbled.
QString SurfaceLine(const char* topic, const char* answer, const char* fields, const char* why) {
  return QStringLiteral("%1\t%2\t%3\n%4")
      .arg(QLatin1String(topic), QLatin1String(answer), QLatin1String(fields), QLatin1String(why));
}

// Passes the same 6 and the same trimming as Point and SurfaceSizeText, so the figures of one
// record are written alike.
QString SurfaceFig(double value, const char* unit) {
  return FigureOfRecord(value, QLatin1String(unit), 6, Figures::Zeros::Trim);
}

// Without the flag, the default zeros of an unread point would be shown as the origin.
QString Point(const std::array<double, 3>& v, bool has) {
  if (!has) return RecordFields::kNone;
  return FigureOfRecordJoined3(v[0], v[1], v[2], QStringLiteral(", "), QStringLiteral("mm"), 6,
                               Figures::Zeros::Trim);
}

QString Counted(int n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(QString::number(n), QLatin1String(n == 1 ? one : many));
}

}  // namespace

// The record is reset first, so a reused one keeps nothing of its last reading. Every refusal sets
// a reason, and read turns true only as the last step.
bool ReadCadSurfaceRecord(const QJsonObject& json, CadSurfaceRecord& record, QString& reason) {
  record = CadSurfaceRecord();
  // specSha256 and recordedAt are not demanded, so a record without them still reads.
  const QStringList missing = RecordFields::Absent(
      json, {"name", "engine", "step", "stepStampFlattened", "built", "exported", "askedFor", "mismatches"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the surface record is missing %1, which every record cadsurface writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  const QJsonObject step = SurfaceObject(json, "step");
  // A step that is not an object also ends here, since its path then reads as empty.
  if (RecordFields::Text(step, "path").isEmpty()) {
    reason = QStringLiteral("the surface record names no exported file, so the second column has no shape on disk");
    return false;
  }
  const QJsonObject built = SurfaceObject(json, "built");
  const QJsonObject exported = SurfaceObject(json, "exported");
  // The built shape goes first, so when both are faulty the reason speaks of the built one.
  if (!ReadShape(built, record.built, reason, QStringLiteral("built"))) return false;
  if (!ReadShape(exported, record.exported, reason, QStringLiteral("exported"))) return false;

  record.name = RecordFields::Text(json, "name");
  record.specSha256 = RecordFields::Text(json, "specSha256");
  record.engine = RecordFields::Text(json, "engine");
  record.recordedAt = RecordFields::Text(json, "recordedAt");
  record.stepPath = RecordFields::Text(step, "path");
  record.stepSha256 = RecordFields::Text(step, "sha256");
  record.stepStampFlattened = RecordFields::Bool(json, "stepStampFlattened");
  record.askedFor = RecordFields::Sentences(json, "askedFor");
  record.mismatches = RecordFields::Sentences(json, "mismatches");
  record.unshown = RecordFields::Extra(json, SurfaceTopKeys());

  // The prefix says which object a leftover key sits in, so one under built is not confused with
  // its namesake under exported.
  QStringList inner = RecordFields::Extra(step, SurfaceFileKeys(), QStringLiteral("step."));
  inner += RecordFields::Extra(built, SurfaceShapeDrawnKeys(), QStringLiteral("built."));
  inner += RecordFields::Extra(exported, SurfaceShapeDrawnKeys(), QStringLiteral("exported."));
  if (record.built.hasOpenings)
    inner += RecordFields::Extra(SurfaceObject(built, "openEdges"), OpeningDrawnKeys(), QStringLiteral("built.openEdges."));
  if (record.exported.hasOpenings)
    inner += RecordFields::Extra(SurfaceObject(exported, "openEdges"), OpeningDrawnKeys(),
                                 QStringLiteral("exported.openEdges."));
  // Sorting puts built first, then exported, then step, although step was gathered first.
  std::sort(inner.begin(), inner.end());
  record.innerUnshown = inner;
  record.read = true;
  return true;
}

// The null checks look at the built shape alone. A default record yields the volume and shell
// lines, because its flags are false.
QStringList CadSurfaceQualifications(const CadSurfaceRecord& record) {
  QStringList lines;
  if (!record.built.hasVolume)
    lines << SurfaceLine("volume", "null", "built.volumeMm3, built.kernelVolumeMm3",
                  "this shape holds no solid, so the record's own volume is a field written as null; the kernel's "
                  "own answer beside it bounds nothing");
  if (!record.built.hasShellClosed)
    lines << SurfaceLine("shell", "null", "built.shellClosed",
                  "there is no shell here to be closed or open, which is what a lone face is; the dash is a field "
                  "written as null");
  // An empty kind stands for no exported shape, as on a default record.
  if (!record.exported.kind.isEmpty())
    lines << SurfaceLine("two shapes", "measured apart", "built, exported",
                  "the kernel's shape and the one the STEP on disk reads back as were measured separately; the "
                  "agreement column beside them is this window's own comparison and not a verdict the engine "
                  "reached");
  if (!record.stepSha256.isEmpty())
    lines << SurfaceLine("digest", "as recorded", "step.sha256",
                  "the digest is the one the run recorded, so it may be of a STEP that has since changed");
  return lines;
}

QString SurfaceShellText(const CadSurfaceShape& shape) {
  if (!shape.hasShellClosed) return RecordFields::kNone;
  return shape.shellClosed ? QStringLiteral("closed") : QStringLiteral("not closed");
}

QString SurfaceCountsText(const CadSurfaceShape& shape) {
  return QStringLiteral("%1, %2, %3")
      .arg(Counted(shape.faces, "face", "faces"), Counted(shape.shells, "shell", "shells"),
           Counted(shape.solids, "solid", "solids"));
}

QString SurfaceAreaText(const CadSurfaceShape& shape) {
  return SurfaceFig(shape.areaMm2, "mm2");
}

// Shown even when hasVolume is false; the volume line of CadSurfaceQualifications then explains
// how little it means.
QString SurfaceKernelVolumeText(const CadSurfaceShape& shape) {
  return SurfaceFig(shape.kernelVolumeMm3, "mm3");
}

QString SurfaceVolumeText(const CadSurfaceShape& shape) {
  return shape.hasVolume ? SurfaceFig(shape.volumeMm3, "mm3") : RecordFields::kNone;
}

QString SurfaceSizeText(const CadSurfaceShape& shape) {
  if (!shape.hasSize) return RecordFields::kNone;
  return FigureOfRecordJoined3(shape.sizeMm[0], shape.sizeMm[1], shape.sizeMm[2], QStringLiteral(" x "),
                               QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

// An unread point shows the none mark within the line; only missing openings replace the whole
// line.
QString SurfaceOpeningText(const CadSurfaceShape& shape) {
  if (!shape.hasOpenings) return RecordFields::kNone;
  return QStringLiteral("%1 %2    %3    inside %4 to %5    longest through %6")
      .arg(QString::number(shape.openEdgeCount),
           shape.openEdgeCount == 1 ? QStringLiteral("edge") : QStringLiteral("edges"),
           SurfaceFig(shape.openLengthMm, "mm"), Point(shape.openFromMm, shape.hasOpenFrom),
           Point(shape.openToMm, shape.hasOpenTo), Point(shape.openAtMm, shape.hasOpenAt));
}
