/*
 * Reads the record of a built standard part into PartBuildRecord and words its figures for
 * display. ReadPartBuildRecord makes all its refusals before it fills a single field, then reads
 * the top level, the dimensions, the build and the measurements in turn. Each of those levels has
 * its own set of known keys, and whatever falls outside a set is kept by name in an unshown list.
 * The text functions below work from the filled record alone and use its has flags to tell a
 * missing figure from a zero.
 */
#include "records/PartBuildRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonValue>
#include <QSet>

#include <algorithm>

namespace {

using RecordFields::Keys;

// The key sets are statics inside functions, so each is built on first use and does not depend on
// the order in which files are initialised.
const Keys& PartBuildDimensionKeys() {
  static const Keys keys{"symbol", "means", "limit", "valueMm", "standard", "clause", "establishedBy"};
  return keys;
}

// The keys of the "build" object. "step", "stl", "measured" and "configuration" count as known
// here although they hold members of their own; for "measured" those are checked against the next
// set.
const Keys& BuildDrawnKeys() {
  static const Keys keys{"name", "specSha256", "engine", "recordedAt", "step", "stl", "stepStampFlattened",
                         "measured", "configuration", "askedFor", "mismatches"};
  return keys;
}

const Keys& PartBuildMeasuredKeys() {
  static const Keys keys{"engine", "solids", "closed", "volumeMm3", "areaMm2", "sizeMm", "centreOfMassMm"};
  return keys;
}

// "dimensions" and "build" are listed because their contents are checked elsewhere. Adding a
// top-level field to the reader means adding its key here too, or it is also reported as unshown.
const Keys& PartBuildTopDrawnKeys() {
  static const Keys keys{"designation", "family", "standard", "title", "recordedAt", "dimensions",
                         "geometryIs", "geometryIsNot", "build", "mismatches", "record"};
  return keys;
}

// A member that is absent or no object gives an empty object, so lookups can be chained without a
// test at each level.
QJsonObject PartBuildObject(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// The layout is three columns parted by tabs, then the explanation on a second line, so no
// argument may contain a tab or a line break. The texts are taken as Latin-1, one byte to a
// character, so they must stay plain ASCII. All four are put in by one arg call, so a percent sign
// in one is not taken for a placeholder.
QString PartBuildLine(const char* topic, const char* answer, const char* fields, const char* why) {
  return QStringLiteral("%1\t%2\t%3\n%4")
      .arg(QLatin1String(topic), QLatin1String(answer), QLatin1String(fields), QLatin1String(why));
}

}  // namespace

// Appends to both lists and clears neither. Names already in unshown go into seen first, so a
// second call with the same list adds no duplicates.
void ReadPartDimensions(const QJsonArray& array, QList<PartBuildDimension>& dimensions, QStringList& unshown) {
  QSet<QString> seen(unshown.begin(), unshown.end());
  for (const QJsonValue& item : array) {
    const QJsonObject o = item.toObject();
    PartBuildDimension d;
    d.symbol = RecordFields::Text(o, "symbol");
    d.means = RecordFields::Text(o, "means");
    d.limit = RecordFields::Text(o, "limit");
    d.valueMm = RecordFields::Num(o, "valueMm");
    d.standard = RecordFields::Text(o, "standard");
    // hasClause records whether the dimension gave a clause at all; PartBuildQualifications uses
    // it to decide whether to say that none did.
    d.hasClause = RecordFields::MaybeText(o, "clause", d.clause);
    d.establishedBy = RecordFields::Sentences(o, "establishedBy");
    dimensions.append(d);
    for (auto it = o.begin(); it != o.end(); ++it) {
      // A name is reported once however many dimensions carry it: "note" on five of them gives one
      // entry.
      if (PartBuildDimensionKeys().contains(it.key()) || seen.contains(it.key())) continue;
      seen.insert(it.key());
      unshown << it.key();
    }
  }
  // Sorts the whole list, including names the caller passed in, so the result does not depend on
  // the order of the dimensions.
  std::sort(unshown.begin(), unshown.end());
}

bool ReadPartBuildRecord(const QJsonObject& json, PartBuildRecord& record, QString& reason) {
  record = PartBuildRecord();
  // All absent members are gathered before refusing, so one sentence names them together.
  // "recordedAt" and "record" are not asked for, so a record without them is still read.
  const QStringList missing = RecordFields::Absent(
      json, {"designation", "family", "standard", "title", "dimensions", "geometryIs", "geometryIsNot", "build",
             "mismatches"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the part record is missing %1, which every record partsbuild writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  const QJsonValue dimensions = json.value(QLatin1String("dimensions"));
  // The check above proves only that the member exists; this one makes sure it is an array with
  // something in it.
  if (!dimensions.isArray() || dimensions.toArray().isEmpty()) {
    reason = QStringLiteral(
        "the part record carries no dimension, and a designation with no figures behind it cannot say what was "
        "built");
    return false;
  }
  const QJsonObject build = PartBuildObject(json, "build");
  // Only the presence of the STEP and of the measurement is required. A build without an "stl" is
  // accepted.
  if (!build.contains(QLatin1String("step")) || !build.contains(QLatin1String("measured"))) {
    reason = QStringLiteral(
        "the part record's build names no exported file or measurement. Nothing here was read back from a solid");
    return false;
  }

  // Nothing below refuses any more, so a record that gets this far is filled to the end.
  PartBuildRecord& r = record;
  r.designation = RecordFields::Text(json, "designation");
  r.family = RecordFields::Text(json, "family");
  r.standard = RecordFields::Text(json, "standard");
  r.title = RecordFields::Text(json, "title");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  r.geometryIs = RecordFields::Text(json, "geometryIs");
  r.geometryIsNot = RecordFields::Sentences(json, "geometryIsNot");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  r.recordPath = RecordFields::Text(PartBuildObject(json, "record"), "path");

  ReadPartDimensions(dimensions.toArray(), r.dimensions, r.dimensionUnshown);

  r.buildName = RecordFields::Text(build, "name");
  r.specSha256 = RecordFields::Text(build, "specSha256");
  r.engine = RecordFields::Text(build, "engine");
  r.buildRecordedAt = RecordFields::Text(build, "recordedAt");
  const QJsonObject step = PartBuildObject(build, "step");
  const QJsonObject stl = PartBuildObject(build, "stl");
  r.stepPath = RecordFields::Text(step, "path");
  r.stepSha256 = RecordFields::Text(step, "sha256");
  r.stlPath = RecordFields::Text(stl, "path");
  r.stlSha256 = RecordFields::Text(stl, "sha256");
  r.stepStampFlattened = RecordFields::Bool(build, "stepStampFlattened");
  r.askedFor = RecordFields::Sentences(build, "askedFor");
  r.buildMismatches = RecordFields::Sentences(build, "mismatches");
  r.buildUnshown = RecordFields::Extra(build, BuildDrawnKeys());

  // Given the whole build object, not just its "configuration" member.
  ReadBuildConfiguration(build, r.configuration);

  const QJsonObject measured = PartBuildObject(build, "measured");
  r.measuredEngine = RecordFields::Text(measured, "engine");
  r.solids = RecordFields::Int(measured, "solids");
  r.closed = RecordFields::Bool(measured, "closed");
  r.volumeMm3 = RecordFields::Num(measured, "volumeMm3");
  r.areaMm2 = RecordFields::Num(measured, "areaMm2");
  // The flags say whether three usable numbers were found. PartSizeText and PartCentreText test
  // them before touching the figures.
  r.hasSize = RecordFields::Vec3(measured, "sizeMm", r.sizeMm);
  r.hasCentre = RecordFields::Vec3(measured, "centreOfMassMm", r.centreOfMassMm);
  r.measuredUnshown = RecordFields::Extra(measured, PartBuildMeasuredKeys());

  r.unshown = RecordFields::Extra(json, PartBuildTopDrawnKeys());
  r.read = true;
  return true;
}

// Parts are set off by four blanks, and means and standard are left out together with their blanks
// when empty. With limit "max", no means and standard "A", the figure is followed by "max" and
// then "[A]".
QString PartDimensionText(const PartBuildDimension& dimension) {
  QString text = QStringLiteral("%1    %2")
                     .arg(FigureOfRecord(dimension.valueMm, QStringLiteral("mm"), 6, Figures::Zeros::Trim),
                          dimension.limit);
  if (!dimension.means.isEmpty()) text += QStringLiteral("    %1").arg(dimension.means);
  if (!dimension.standard.isEmpty()) text += QStringLiteral("    [%1]").arg(dimension.standard);
  return text;
}

QString PartSizeText(const PartBuildRecord& record) {
  // Without this test a record that has no size would be shown as 0 x 0 x 0.
  if (!record.hasSize) return RecordFields::kNone;
  return FigureOfRecordJoined3(record.sizeMm[0], record.sizeMm[1], record.sizeMm[2], QStringLiteral(" x "),
                               QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

QString PartCentreText(const PartBuildRecord& record) {
  if (!record.hasCentre) return RecordFields::kNone;
  return FigureOfRecordJoined3(record.centreOfMassMm[0], record.centreOfMassMm[1], record.centreOfMassMm[2],
                               QStringLiteral(", "), QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

// Keeps the order in which sentences first appear, which the set alone would lose. Dimensions
// citing A, B and then B, C give A, B, C.
QStringList PartEstablishedBy(const PartBuildRecord& record) {
  QStringList sentences;
  QSet<QString> seen;
  for (const PartBuildDimension& d : record.dimensions)
    for (const QString& sentence : d.establishedBy)
      if (!seen.contains(sentence)) {
        seen.insert(sentence);
        sentences << sentence;
      }
  return sentences;
}

QStringList PartBuildQualifications(const PartBuildRecord& record) {
  QStringList lines;
  const bool anyClause = std::any_of(record.dimensions.begin(), record.dimensions.end(),
                                     [](const PartBuildDimension& d) { return d.hasClause; });
  // any_of is false for an empty list, so without the first test a record with no dimensions would
  // be told that its figures lack clause numbers. A single dimension with a clause is enough to
  // drop the line.
  if (!record.dimensions.isEmpty() && !anyClause)
    lines << PartBuildLine("clause", "null", "dimensions[].clause",
                  "no figure above has a clause number. No copy of the standard was read where these tables were "
                  "written; what stands in its place is under Established by");
  // The STEP digest alone decides whether this line appears.
  if (!record.stepSha256.isEmpty())
    lines << PartBuildLine("digests", "as recorded", "build.step.sha256, build.stl.sha256",
                  "these are the digests the run recorded. A STEP and an STL may have changed since");
  if (!record.measuredEngine.isEmpty())
    lines << PartBuildLine("solid", "read off STEP", "build.measured",
                  "the kernel read these figures back from the exported file, not from the build inputs");
  // Goes with PartSizeText, which returns kNone on the same flag; this line explains the mark
  // shown there.
  if (!record.hasSize)
    lines << PartBuildLine("box", "null", "build.measured.sizeMm",
                  "the kernel wrote no bounding box. The dash is null, not a size of zero");
  return lines;
}
