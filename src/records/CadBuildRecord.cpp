/*
 * Checks and reads a CAD build record, then words what its sheet shows. ReadCadBuildRecord fills
 * one plain structure in which separate flags say whether a figure was stated at all, and the text
 * functions turn those flags into a figure or a dash. Members that the reader does not know are
 * collected by name, so nothing in a record is dropped silently. TrianglesBesideTheRecord stands
 * apart from the rest: it opens a mesh file on disk and takes paths, not the record structure.
 */
#include "records/CadBuildRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "geometry/Mesh.h"
#include "records/RecordRelations.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <string>

namespace {

using RecordFields::Keys;

// These key sets list the members the reader knows; what is left over ends up in unshown or
// innerUnshown. A field newly read from the record needs its key here too. The top set is wider
// than the list of required members: recordedAt, stepStampFlattened, mass, inertia and
// configuration may be absent.
const Keys& CadBuildTopKeys() {
  static const Keys keys{QStringLiteral("name"),       QStringLiteral("specSha256"),
                         QStringLiteral("engine"),     QStringLiteral("recordedAt"),
                         QStringLiteral("step"),       QStringLiteral("stl"),
                         QStringLiteral("stepStampFlattened"), QStringLiteral("measured"),
                         QStringLiteral("mass"),       QStringLiteral("inertia"),
                         QStringLiteral("configuration"), QStringLiteral("askedFor"),
                         QStringLiteral("mismatches")};
  return keys;
}

const Keys& FileKeys() {
  static const Keys keys{QStringLiteral("path"), QStringLiteral("sha256")};
  return keys;
}

const Keys& MassKeys() {
  static const Keys keys{QStringLiteral("kg"), QStringLiteral("densityKgM3"), QStringLiteral("source")};
  return keys;
}

const Keys& InertiaKeys() {
  static const Keys keys{QStringLiteral("kgMm2"), QStringLiteral("about"), QStringLiteral("axes")};
  return keys;
}

const Keys& ConfigurationKeys() {
  static const Keys keys{QStringLiteral("name"), QStringLiteral("parameters"), QStringLiteral("notBuilt")};
  return keys;
}

// A missing member, or one that is not an object, comes back as an empty object, so the readers
// need no check of their own.
QJsonObject Member(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// Nine numbers, three rows of three; false at the first row or item that is not.
bool ReadTensor(const QJsonValue& value, std::array<double, 9>& out) {
  // Anything but an array becomes an empty one, which the size test refuses.
  const QJsonArray rows = value.toArray();
  if (rows.size() != 3) return false;
  // Filled aside and copied out at the end, so a tensor that breaks off in its last row leaves out
  // untouched.
  std::array<double, 9> read{};
  for (int r = 0; r < 3; ++r) {
    const QJsonValue row = rows.at(r);
    if (!row.isArray() || row.toArray().size() != 3) return false;
    const QJsonArray items = row.toArray();
    for (int c = 0; c < 3; ++c) {
      if (!items.at(c).isDouble()) return false;
      // Row by row: row 1, column 2 goes to index 5.
      read[r * 3 + c] = items.at(c).toDouble();
    }
  }
  out = read;
  return true;
}

// The tabs and the line break are the separators the sheet's line is made of, so no topic, answer
// or fields text may contain one.
QString Line(const QString& topic, const QString& answer, const QString& fields, const QString& explanation) {
  return topic + u'\t' + answer + u'\t' + fields + u'\n' + explanation;
}

// The tensor's rows and its frame say the same when the spec names no material.
QString NoTensor() {
  return QStringLiteral("%1   the spec names no material, so no tensor was taken").arg(RecordFields::kNone);
}

// The figure cells below share this mode, so they treat zeros alike.
const Figures::Zeros kTrim = Figures::Zeros::Trim;

}  // namespace

// Refusals come first, then the fields are read in the order of the record's members, then the
// unknown names are gathered. The record is emptied at the start and assigned once at the end, so
// a caller who gets false sees an empty record with read still false.
bool ReadCadBuildRecord(const QJsonObject& json, CadBuildRecord& record, QString& why) {
  record = CadBuildRecord();
  const QStringList absent = RecordFields::Absent(
      json, {"name", "specSha256", "engine", "step", "stl", "measured", "askedFor", "mismatches"});
  if (!absent.isEmpty()) {
    why = QStringLiteral("the build record is missing %1, which every record cadbuild writes carries")
              .arg(absent.join(QStringLiteral(", ")));
    return false;
  }
  const QJsonObject step = Member(json, "step");
  const QJsonObject stl = Member(json, "stl");
  // Only the STEP path is demanded. An empty STL path is accepted here and answered later by
  // TrianglesBesideTheRecord.
  if (RecordFields::Text(step, "path").isEmpty()) {
    why = QStringLiteral(
        "the build record names no solid on disk, so there is nothing here the figures below were measured on");
    return false;
  }

  CadBuildRecord r;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  r.stepPath = RecordFields::Text(step, "path");
  r.stepSha256 = RecordFields::Text(step, "sha256");
  r.stlPath = RecordFields::Text(stl, "path");
  r.stlSha256 = RecordFields::Text(stl, "sha256");
  r.stepStampFlattened = RecordFields::Bool(json, "stepStampFlattened");

  const QJsonObject measured = Member(json, "measured");
  r.measuredEngine = RecordFields::Text(measured, "engine");
  r.solids = RecordFields::Int(measured, "solids");
  r.closed = RecordFields::Bool(measured, "closed");
  // The returned flag is kept beside the number because 0 is also the field's default: without it,
  // a volume nobody stated would look like a measured 0.
  r.hasVolume = RecordFields::MaybeNumber(measured, "volumeMm3", r.volumeMm3);
  r.hasArea = RecordFields::MaybeNumber(measured, "areaMm2", r.areaMm2);
  r.hasSize = RecordFields::Vec3(measured, "sizeMm", r.sizeMm);
  r.hasCentre = RecordFields::Vec3(measured, "centreOfMassMm", r.centreOfMassMm);

  const QJsonValue massValue = json.value(QLatin1String("mass"));
  const QJsonObject mass = massValue.toObject();
  // An object is what counts as a stated mass; with null or a bare number hasMass stays false and
  // the mass fields keep their defaults.
  if (massValue.isObject()) {
    r.hasMass = true;
    r.massKg = RecordFields::Num(mass, "kg");
    r.densityKgM3 = RecordFields::Num(mass, "densityKgM3");
    r.massSource = RecordFields::Text(mass, "source");
  }

  const QJsonValue inertiaValue = json.value(QLatin1String("inertia"));
  const QJsonObject inertia = inertiaValue.toObject();
  // The frame texts are read only with a complete tensor, so inertiaAbout and inertiaAxes are
  // never filled without nine figures to go with them.
  if (inertiaValue.isObject() && ReadTensor(inertia.value(QLatin1String("kgMm2")), r.inertiaKgMm2)) {
    r.hasInertia = true;
    r.inertiaAbout = RecordFields::Text(inertia, "about");
    r.inertiaAxes = RecordFields::Text(inertia, "axes");
  }

  // Takes the whole record, since the function looks up the configuration member itself.
  ReadBuildConfiguration(json, r.configuration);
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");

  r.unshown = RecordFields::Extra(json, CadBuildTopKeys());
  QStringList inner;
  // The prefix keeps equal names apart: an unknown "size" inside step is listed as "step.size",
  // inside stl as "stl.size". Members that are not objects were turned into empty ones and add no
  // names.
  inner << RecordFields::Extra(step, FileKeys(), QStringLiteral("step."));
  inner << RecordFields::Extra(stl, FileKeys(), QStringLiteral("stl."));
  inner << RecordFields::Extra(measured, KernelMeasuredKeys(), QStringLiteral("measured."));
  inner << RecordFields::Extra(mass, MassKeys(), QStringLiteral("mass."));
  inner << RecordFields::Extra(inertia, InertiaKeys(), QStringLiteral("inertia."));
  inner << RecordFields::Extra(Member(json, "configuration"), ConfigurationKeys(), QStringLiteral("configuration."));
  // Sorted by code units, as RecordFields sorts every list of names.
  std::sort(inner.begin(), inner.end(), [](const QString& a, const QString& b) { return a < b; });
  r.innerUnshown = inner;

  r.read = true;
  record = r;
  return true;
}

// Each line depends on the one field or flag it explains, and the order here is the order of the
// list. The mass has a line in both cases, so even a record in its empty state gives one.
QStringList CadBuildQualifications(const CadBuildRecord& r) {
  QStringList lines;
  if (!r.stepPath.isEmpty()) {
    lines << Line(QStringLiteral("the two files"), QStringLiteral("one is the geometry"),
                  QStringLiteral("step.path, stl.path"),
                  QStringLiteral("the STEP is the authoritative solid and every figure under The solid was measured "
                                 "off it; the STL beside it is a tessellation for anything that draws triangles and "
                                 "is not what anything is measured on"));
  }
  if (!r.measuredEngine.isEmpty()) {
    lines << Line(QStringLiteral("the figures"), QStringLiteral("read back, not restated"), QStringLiteral("measured"),
                  QStringLiteral("the kernel measured volume, area, box and centre off the exported solid, not from "
                                 "the spec's numbers. That is how a spec of 100 mm built as 80 mm gets caught"));
  }
  if (r.hasMass) {
    lines << Line(QStringLiteral("the mass"), QStringLiteral("one density throughout"),
                  QStringLiteral("mass.densityKgM3"),
                  QStringLiteral("this seam builds one material at one density. The measured centre is both the "
                                 "geometric centre and the centre of mass"));
  } else {
    lines << Line(QStringLiteral("the mass"), QStringLiteral("no material named"), QStringLiteral("mass, inertia"),
                  QStringLiteral("both members are absent from the record, which is the spec naming no material; a "
                                 "part nobody named the material of has no mass here, and that is not a mass of "
                                 "nought"));
  }
  if (r.hasInertia) {
    lines << Line(QStringLiteral("the tensor"), QStringLiteral("about the centre of mass"),
                  QStringLiteral("inertia.about, inertia.axes"),
                  QStringLiteral("the nine figures are about the part's centre of mass, on the spec's axes. FreeCAD's "
                                 "MatrixOfInertia was measured to return this, whatever its documentation says; the "
                                 "same nine about the origin would be a different tensor"));
  }
  if (!r.stlPath.isEmpty()) {
    lines << Line(QStringLiteral("the triangle count"), QStringLiteral("counted here, now"), QStringLiteral("stl.path"),
                  QStringLiteral("the record has no triangle count. The mesh row is this window's count of the file "
                                 "beside the record, today"));
  }
  if (r.stepStampFlattened) {
    lines << Line(QStringLiteral("the step"), QStringLiteral("stamp flattened"), QStringLiteral("stepStampFlattened"),
                  QStringLiteral("the export time in the STEP header was flattened. Two builds of one spec write the "
                                 "same bytes, so their digests compare"));
  }
  if (!r.stepSha256.isEmpty()) {
    lines << Line(QStringLiteral("the digests"), QStringLiteral("as recorded"), QStringLiteral("step.sha256, stl.sha256"),
                  QStringLiteral("both are the ones the run recorded, so each may be of a file that has since "
                                 "changed; the row under each says only whether a file of that name is beside the "
                                 "record now"));
  }
  return lines;
}

QString CadBuildVolumeText(const CadBuildRecord& r) {
  // The flag decides, not the number, so a stated 0 is still shown as a figure.
  return r.hasVolume ? FigureOfRecord(r.volumeMm3, QStringLiteral("mm3"), 6, kTrim) : RecordFields::kNone;
}

QString CadBuildAreaText(const CadBuildRecord& r) {
  return r.hasArea ? FigureOfRecord(r.areaMm2, QStringLiteral("mm2"), 6, kTrim) : RecordFields::kNone;
}

QString CadBuildBoxText(const CadBuildRecord& r) {
  if (!r.hasSize) return RecordFields::kNone;
  return FigureOfRecordJoined3(r.sizeMm[0], r.sizeMm[1], r.sizeMm[2], QStringLiteral(" by "), QStringLiteral("mm"), 6, kTrim);
}

QString CadBuildCentreText(const CadBuildRecord& r) {
  if (!r.hasCentre) return RecordFields::kNone;
  return FigureOfRecordJoined3(r.centreOfMassMm[0], r.centreOfMassMm[1], r.centreOfMassMm[2], QStringLiteral(", "),
                       QStringLiteral("mm"), 6, kTrim);
}

QString CadBuildMassText(const CadBuildRecord& r) {
  if (!r.hasMass)
    return QStringLiteral("%1   the spec names no material, so no mass was taken").arg(RecordFields::kNone);
  return FigureOfRecord(r.massKg, QStringLiteral("kg"), 6, kTrim);
}

QString CadBuildDensityText(const CadBuildRecord& r) {
  if (!r.hasMass)
    return QStringLiteral("%1   the spec names no material, so no density was read").arg(RecordFields::kNone);
  // The density stays in the record's own unit whatever the person's unit system.
  return QStringLiteral("%1 kg/m³    %2").arg(Figures::Places(r.densityKgM3, 6, kTrim), r.massSource);
}

QString CadBuildInertiaAboutText(const CadBuildRecord& r) {
  if (!r.hasInertia) return NoTensor();
  return QStringLiteral("%1    %2").arg(r.inertiaAbout, r.inertiaAxes);
}

QString CadBuildInertiaRowText(const CadBuildRecord& r, int row) {
  if (!r.hasInertia) return NoTensor();
  // Keeps the pointer below inside the nine figures: row 2 covers indexes 6 to 8, and row 3 would
  // start at 9, past the end. The missing tensor is answered first, so without one any row number
  // gets that sentence.
  if (row < 0 || row > 2) return RecordFields::kNone;
  const double* at = r.inertiaKgMm2.data() + row * 3;
  return FigureOfRecordJoined3(at[0], at[1], at[2], QStringLiteral(", "), QStringLiteral("kg mm2"), 6, kTrim);
}

// The text tells the outcomes apart: the default dash when there is nothing to look for, "not
// beside the record", "unreadable", or the count. The flag counted is set only after a successful
// load, so triangles means nothing without it, and why is filled in on each path.
MeshTriangles TrianglesBesideTheRecord(const QString& recordPath, const QString& stlPath) {
  MeshTriangles answer;
  if (recordPath.isEmpty()) {
    answer.why = QStringLiteral(
        "this page was given a record, not a file, so no mesh on disk was counted. A dash is a question nobody "
        "asked and not a mesh that is missing.");
    return answer;
  }
  // Only the name counts: a record never sends the window into another folder.
  const QString name = QFileInfo(stlPath).fileName();
  if (name.isEmpty()) {
    answer.why = QStringLiteral(
        "the record states no path for the mesh, so there is nothing to open and count. A dash is a question "
        "nobody asked and not a mesh that is missing.");
    return answer;
  }
  // The folder is the record file's own, made absolute, so a relative recordPath is resolved
  // against the current directory.
  const QFileInfo mesh(QFileInfo(recordPath).absoluteDir().filePath(name));
  // A folder that happens to carry the mesh's name is not a file and counts as absent.
  if (!mesh.isFile()) {
    answer.text = QStringLiteral("not beside the record");
    answer.why = QStringLiteral("%1 is named by the record but is not in the record's directory, so there is no "
                                "mesh to count")
                     .arg(name);
    return answer;
  }
  QString error;
  // The size is tested before loading, so an oversized file is not read into memory. A file of
  // exactly the cap is still read.
  if (mesh.size() > Sidecar::kMaxBytes) {
    error = QStringLiteral("it holds %1 bytes and no more than %2 are read").arg(mesh.size()).arg(Sidecar::kMaxBytes);
  } else {
    Mesh read;
    std::string reason;
    if (LoadMeshFromSTL(mesh.absoluteFilePath().toUtf8().toStdString(), read, reason)) {
      answer.counted = true;
      // Three entries of vertices make one triangle, so 36 entries count as 12.
      answer.triangles = static_cast<int>(read.vertices.size() / 3);
      answer.text = QStringLiteral("%1 triangles").arg(answer.triangles);
      answer.why = QStringLiteral(
          "how many triangles are in the mesh beside the record, counted by this window opening that file now. "
          "The record has no triangle count. This is a count of the file on disk today, not a figure the run "
          "wrote.");
      return answer;
    }
    error = QString::fromStdString(reason);
  }
  // Both failures, too large and not loadable, arrive here with their cause in error.
  answer.text = QStringLiteral("unreadable");
  answer.why = QStringLiteral("the mesh is beside the record and this window could not read it: %1").arg(error);
  return answer;
}
