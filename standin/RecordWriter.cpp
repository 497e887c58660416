// The writers of build and assembly records, and two test verbs that call them:
//   standin write-part NAME SX SY SZ            a box part in the working folder
//   standin write-assembly NAME (PART X Y Z DEG)...  an assembly of built parts
//   standin write-pattern NAME SEED KIND COUNT STEP   copies of a built part
// Each prints the record it wrote with --json, or the reason on standard error.

#include "RecordWriter.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace RecordWriter {
namespace {

// The writers hand their finished bytes here, and a failure comes back through why. QSaveFile
// writes to a temporary file and puts it in place of path only on commit, so a failed save leaves
// an earlier file of that name as it was.
bool Save(const QString& path, const QByteArray& bytes, QString& why) {
  QSaveFile file(path);
  // The order matters: a write that takes fewer bytes than given counts as a failure and stops
  // before commit, so a truncated file never replaces a good one.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    why = QStringLiteral("could not write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

// Gives the digest as 64 hexadecimal digits in lower case, the form the records store.
QString Sha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A name becomes a file name in the folder: one path component, nothing hidden.
bool NameTaken(const QString& name, QString& why) {
  // True means the name can be used; false means it is refused and why says so. "plate.v2" passes,
  // while "a/b", ".plate" and "-plate" do not. The writers call this before they build a path,
  // because the name is joined to the folder as it stands.
  if (name.isEmpty() || name == QLatin1String("..") || name.contains('/') || name.contains('\\') ||
      name.startsWith('.') || name.startsWith('-')) {
    why = QStringLiteral("%1 is not a name: a name is one file name, not empty, without / or \\, not beginning "
                         "with . or -")
              .arg(name);
    return false;
  }
  return true;
}

// The parameter is a plain pointer despite its [3], so the caller must supply at least three
// numbers.
QJsonArray Triple(const double v[3]) {
  return QJsonArray{v[0], v[1], v[2]};
}

}  // namespace

// Lays out a binary STL by hand: an 80-byte header, a 4-byte count and 12 triangles of 50 bytes
// each, 684 bytes in all. The sizes must be above 0, or the windings no longer agree with the
// fixed normals; WriteBuiltBox checks that before calling.
QByteArray BoxStl(const double o[3], const double s[3]) {
  const float a = float(o[0]), b = float(o[1]), d = float(o[2]);
  // The far corner is summed in double and narrowed to float once, so the rounding of the low
  // corner does not carry into it.
  const float x = float(o[0] + s[0]), y = float(o[1] + s[1]), z = float(o[2] + s[2]);
  // Corners 0 to 3 run counter-clockwise round the bottom seen from above, and corner k + 4 stands
  // directly over corner k. The face table depends on this numbering.
  const float c[8][3] = {{a, b, d}, {x, b, d}, {x, y, d}, {a, y, d}, {a, b, z}, {x, b, z}, {x, y, z}, {a, y, z}};
  // Each row lists a face counter-clockwise as seen from outside, so the right-hand rule gives the
  // normal in the same row of kNormals. For the bottom, 0 to 3 runs along +Y and 3 to 2 along +X,
  // which gives -Z. Reordering one table without the other would turn faces inside out.
  static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  static const float kNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  // By default QDataStream writes a float as 8 bytes; STL needs 4, and without this line each
  // triangle would outgrow its 50 bytes.
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  QByteArray header("kesk stand-in box");
  // Padded to the fixed header length. The text must not begin with "solid", the word by which
  // readers recognise a text STL.
  header.resize(80, ' ');
  // Raw, because streaming the QByteArray with << would put a length in front of it and shift
  // everything after.
  out.writeRawData(header.constData(), 80);
  out << quint32(12);
  for (int f = 0; f < 6; ++f) {
    // Splits the face along the diagonal from its first corner to its third, keeping the winding:
    // {0, 3, 2, 1} becomes 0, 3, 2 and 0, 2, 1.
    const int corners[2][3] = {{kFaces[f][0], kFaces[f][1], kFaces[f][2]}, {kFaces[f][0], kFaces[f][2], kFaces[f][3]}};
    for (const auto& triangle : corners) {
      out << kNormals[f][0] << kNormals[f][1] << kNormals[f][2];
      for (int k : triangle) out << c[k][0] << c[k][1] << c[k][2];
      // The attribute byte count, which closes the record: 12 floats of 4 bytes plus these 2 make
      // 50.
      out << quint16(0);
    }
  }
  return bytes;
}

// Saves the two geometry files first and the record last, since the record carries their hashes.
// The record argument is filled before its own save, so a caller must go by the return value and
// not by whether record has content.
bool WriteBuiltBox(const QDir& folder, const QString& name, const double o[3], const double s[3],
                   QJsonObject& record, QString& why) {
  if (!NameTaken(name, why)) return false;
  // Written as a negation so that NaN is refused too: any comparison with NaN is false.
  if (!(s[0] > 0 && s[1] > 0 && s[2] > 0)) {
    why = QStringLiteral("a box needs three sizes above 0 mm");
    return false;
  }
  const QByteArray stl = BoxStl(o, s);
  const QByteArray step = QStringLiteral(
                              "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of %1 x %2 x %3 mm, no "
                              "solid data'),'2;1');\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n")
                              .arg(s[0])
                              .arg(s[1])
                              .arg(s[2])
                              .toUtf8();
  // Stops at the first failure. An STL already saved stays in the folder when the STEP file cannot
  // be written.
  if (!Save(folder.filePath(name + ".stl"), stl, why) || !Save(folder.filePath(name + ".step"), step, why))
    return false;
  // The middle of the box, which is the centre of mass of a uniform solid. From the origin with
  // sizes 10, 20 and 30 it is 5, 10, 15, with a volume of 6000 and an area of 2200. WritePattern
  // reads the centre and the volume back from this record.
  const double centre[3] = {o[0] + s[0] / 2, o[1] + s[1] / 2, o[2] + s[2] / 2};
  const QJsonObject measured{{"engine", Verbs::kEngineName},
                             {"solids", 1},
                             {"closed", true},
                             {"volumeMm3", s[0] * s[1] * s[2]},
                             {"areaMm2", 2 * (s[0] * s[1] + s[1] * s[2] + s[0] * s[2])},
                             {"sizeMm", Triple(s)},
                             {"centreOfMassMm", Triple(centre)}};
  // specSha256 is taken over the name alone, so two boxes of one name share it whatever their
  // sizes. recordedAt changes the record on each run even when the STL and STEP bytes are the
  // same.
  record = QJsonObject{{"name", name},
                       {"specSha256", Sha(name.toUtf8())},
                       {"engine", Verbs::kEngineName},
                       {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                       {"step", QJsonObject{{"path", name + ".step"}, {"sha256", Sha(step)}}},
                       {"stl", QJsonObject{{"path", name + ".stl"}, {"sha256", Sha(stl)}}},
                       {"measured", measured},
                       {"askedFor", QJsonArray()},
                       {"mismatches", QJsonArray()}};
  return Save(folder.filePath(name + ".cadbuild.json"), QJsonDocument(record).toJson(), why);
}

// Checks every name before building anything, so a refused part leaves no file behind. The part
// files themselves are not opened, and an empty list gives an assembly without children.
bool WriteAssembly(const QDir& folder, const QString& name, const QList<Placed>& parts, QJsonObject& record,
                   QString& why) {
  if (!NameTaken(name, why)) return false;
  // Only placed.part is checked, because it becomes a path; placed.name goes into the JSON as a
  // label.
  for (const Placed& placed : parts)
    if (!NameTaken(placed.part, why)) return false;
  QJsonArray children;
  QJsonArray flat;
  // Each part is entered twice, as a tree node and as a flat entry, and both must tell the same
  // position and turn. The render verb reads the flat one by the keys name, path, atMm and
  // turnedDeg, so renaming a key there would lose that value in the picture.
  for (const Placed& placed : parts) {
    const QString path = placed.part + ".stl";
    const QJsonObject inRoot{{"atMm", Triple(placed.atMm)}, {"axis", QJsonArray{0, 0, 1}}, {"angleDeg", placed.angleDeg}};
    children.append(QJsonObject{{"kind", "part"},
                                {"name", placed.name},
                                {"path", path},
                                {"place", QJsonObject{{"inRoot", inRoot}}}});
    flat.append(QJsonObject{
        {"name", placed.name}, {"path", path}, {"atMm", Triple(placed.atMm)}, {"turnedDeg", placed.angleDeg}});
  }
  record = QJsonObject{{"name", name},
                       {"engine", Verbs::kEngineName},
                       {"tree", QJsonObject{{"kind", "assembly"}, {"name", name}, {"children", children}}},
                       {"parts", flat}};
  return Save(folder.filePath(name + ".cadasm.json"), QJsonDocument(record).toJson(), why);
}

// Places copies by calculation from the seed's build record, without reading its geometry. The
// seed must already have its .cadbuild.json in the same folder.
bool WritePattern(const QDir& folder, const QString& name, const QString& seed, const QString& kind, int count,
                  double step, QJsonObject& record, QString& why) {
  if (!NameTaken(name, why) || !NameTaken(seed, why)) return false;
  if (kind != QLatin1String("linear") && kind != QLatin1String("circular")) {
    why = QStringLiteral("a pattern is \"linear\" or \"circular\", not \"%1\"").arg(kind);
    return false;
  }
  if (count < 1 || count > 10000) {
    why = QStringLiteral("a pattern holds 1 to 10000 copies");
    return false;
  }
  QFile buildFile(folder.filePath(seed + ".cadbuild.json"));
  // Reads at most 1 MiB. A missing file, a longer one cut off in mid-JSON and text that does not
  // parse all end as an empty object, which the check on measured refuses.
  const QJsonObject build =
      buildFile.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(buildFile.read(1 << 20)).object() : QJsonObject();
  const QJsonObject measured = build.value("measured").toObject();
  if (measured.isEmpty()) {
    why = QStringLiteral("%1 is not a built part beside the pattern").arg(seed);
    return false;
  }
  // An absent coordinate reads as 0, so a record without a centre is treated as centred on the
  // origin.
  const QJsonArray c = measured.value("centreOfMassMm").toArray();
  const double centre[3] = {c.at(0).toDouble(), c.at(1).toDouble(), c.at(2).toDouble()};
  QJsonArray copies;
  for (int i = 0; i < count; ++i) {
    // The index counts from 1 while i counts from 0, so copy 1 has no offset or turn and coincides
    // with the seed.
    QJsonObject copy{{"index", i + 1}};
    if (kind == QLatin1String("linear")) {
      // With the centre at 5, 10, 15 and a step of 25, three copies get offsets of 0, 25 and 50
      // and stand at x = 5, 30 and 55.
      const double offset[3] = {i * step, 0, 0};
      const double at[3] = {centre[0] + offset[0], centre[1], centre[2]};
      copy.insert("offsetMm", Triple(offset));
      copy.insert("centreOfMassMm", Triple(at));
      copy.insert("turnedDeg", 0.0);
    } else {
      // The step is the angle between neighbours, not the whole sweep: four copies at 90 stand at
      // 0, 90, 180 and 270 degrees. The centre turns about the Z axis through the origin, so 5,
      // 10, 15 goes to about -10, 5, 15 after 90 degrees, and a seed centred on that axis stays in
      // place.
      const double turn = i * step * 3.14159265358979323846 / 180;
      const double at[3] = {centre[0] * std::cos(turn) - centre[1] * std::sin(turn),
                            centre[0] * std::sin(turn) + centre[1] * std::cos(turn), centre[2]};
      copy.insert("centreOfMassMm", Triple(at));
      // Kept as the running total, not reduced to one turn: the fifth copy at 90 degrees says 360.
      copy.insert("turnedDeg", i * step);
    }
    copies.append(copy);
  }
  // The volume is the seed's times the count, so copies that overlap are each counted in full.
  record = QJsonObject{{"name", name},
                       {"engine", Verbs::kEngineName},
                       {"kind", kind},
                       {"of", QJsonObject{{"path", seed + ".step"}}},
                       {"seed", QJsonObject{{"centreOfMassMm", Triple(centre)}}},
                       {"measured", QJsonObject{{"solids", count},
                                                {"volumeMm3", count * measured.value("volumeMm3").toDouble()}}},
                       {"copies", copies}};
  return Save(folder.filePath(name + ".cadpattern.json"), QJsonDocument(record).toJson(), why);
}

// The contents are fixed; the name decides only the file name and the study record named as the
// source, which is not opened here.
bool WriteField(const QDir& folder, const QString& name, QJsonObject& record, QString& why) {
  if (!NameTaken(name, why)) return false;
  // A 60 by 80 mm plate of four nodes and two triangles, loaded along x: the stress
  // and the move grow from the left edge to the right one.
  const QJsonArray vertices{0, 0, 0, 60, 0, 0, 60, 80, 0, 0, 80, 0};
  // Each number picks a node, that is, a group of three in vertices: node 2 is 60, 80, 0. Both
  // triangles run counter-clockwise seen from +Z.
  const QJsonArray triangles{0, 1, 2, 0, 2, 3};
  // Expects one value per node, in the order of vertices, and at least one value, since first()
  // and the mean need it. For 12, 180, 175, 10 it gives a minimum of 10, a maximum of 180 and a
  // mean of 94.25.
  const auto column = [](const QString& field, const QString& unit, const QString& caseName, const QList<double>& v) {
    double low = v.first(), high = v.first(), sum = 0;
    for (double x : v) {
      low = std::min(low, x);
      high = std::max(high, x);
      sum += x;
    }
    QJsonArray values;
    for (double x : v) values.append(x);
    return QJsonObject{{"name", field},     {"unit", unit}, {"case", caseName}, {"min", low},
                       {"max", high},       {"mean", sum / double(v.size())}, {"values", values}};
  };
  QJsonArray fields;
  for (const QString& caseName : {QStringLiteral("0.5 s"), QStringLiteral("mode 1")}) {
    // Halves the figures for "mode 1" so that the two cases can be told apart: the peak stress is
    // 180 in one and 90 in the other.
    const double k = caseName == QLatin1String("mode 1") ? 0.5 : 1.0;
    fields.append(column("vonMisesMPa", "MPa", caseName, {12 * k, 180 * k, 175 * k, 10 * k}));
    fields.append(column("displacementXMm", "mm", caseName, {0, 0.02 * k, 0.021 * k, 0}));
    fields.append(column("displacementYMm", "mm", caseName, {0, 0.004 * k, -0.004 * k, 0}));
    fields.append(column("displacementZMm", "mm", caseName, {0, 0, 0, 0}));
  }
  record = QJsonObject{{"kind", "field"},
                       {"protocol", 1},
                       {"unitsMm", true},
                       {"vertices", vertices},
                       {"triangles", triangles},
                       {"fields", fields},
                       {"source", QJsonObject{{"record", name + ".study.json"},
                                              {"solver", "stand-in"},
                                              {"mesh", QJsonObject{{"nodes", 4}, {"elements", 2}, {"order", 1}}}}}};
  return Save(folder.filePath(name + ".field.json"), QJsonDocument(record).toJson(), why);
}

// Like WriteField, writes fixed contents under the given name and only names its source record.
bool WritePoses(const QDir& folder, const QString& name, QJsonObject& record, QString& why) {
  if (!NameTaken(name, why)) return false;
  // One 10 by 20 by 30 mm box sliding along x and turning about z over three frames.
  QJsonArray track;
  for (int f = 0; f < 3; ++f) {
    // A quaternion takes half the angle of the turn. The body turns 45 degrees a frame, so frame 2
    // is at 90 degrees and half is 45.
    const double half = 0.5 * (M_PI / 4) * f;
    // Seven numbers a frame: the position, then the quaternion with its scalar part first. Frame 2
    // gives 40, 0, 15 and about 0.707, 0, 0, 0.707.
    for (double v : {20.0 * f, 0.0, 15.0, std::cos(half), 0.0, 0.0, std::sin(half)}) track.append(v);
  }
  // The frame count and the body list must match the track: 3 frames of 1 body at 7 numbers make
  // 21.
  record = QJsonObject{{"kind", "poses"},
                       {"protocol", 1},
                       {"unitsMm", true},
                       {"stepSeconds", 0.01},
                       {"frames", 3},
                       {"bodies", QJsonArray{QJsonObject{{"name", "slider"}, {"source", "box 10 20 30"}}}},
                       {"track", track},
                       {"source", QJsonObject{{"record", name + ".physics.json"},
                                              {"engine", "stand-in"},
                                              {"frameEvery", 1},
                                              {"steps", 3}}}};
  return Save(folder.filePath(name + ".poses.json"), QJsonDocument(record).toJson(), why);
}

}  // namespace RecordWriter

namespace {

// Turns a writer's result into an exit code: 0 when written, 1 when refused or failed. The verbs
// return 2 themselves for a wrong number of operands, before any writer runs.
int Answer(const QStringList& args, bool written, const QJsonObject& record, const QString& why) {
  if (!written) {
    Verbs::Say(why);
    return 1;
  }
  if (Verbs::WantsJson(args)) Verbs::PrintJson(record);
  return 0;
}

int WritePart(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 4) {
    Verbs::Say("standin write-part takes a name and three sizes in mm");
    return 2;
  }
  // Text that is not a number converts to 0, which WriteBuiltBox then refuses as a size.
  const double size[3] = {operands[1].toDouble(), operands[2].toDouble(), operands[3].toDouble()};
  QJsonObject record;
  QString why;
  const double origin[3] = {0, 0, 0};
  const bool written = RecordWriter::WriteBuiltBox(QDir::current(), operands[0], origin, size, record, why);
  return Answer(args, written, record, why);
}

int WriteAssembly(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  // One name plus five operands for each part, at least one part: 6, 11, 16 and so on.
  if (operands.size() < 6 || (operands.size() - 1) % 5 != 0) {
    Verbs::Say("standin write-assembly takes a name and, for each part, its name, x, y, z and turn in degrees");
    return 2;
  }
  QList<RecordWriter::Placed> parts;
  for (int i = 1; i < operands.size(); i += 5) {
    RecordWriter::Placed placed;
    placed.part = operands[i];
    // The number is the place in the whole list, not a count per part: bolt, plate, bolt become
    // "bolt 1", "plate 2", "bolt 3". The render verb looks up a part's material under this label.
    placed.name = QStringLiteral("%1 %2").arg(operands[i]).arg(parts.size() + 1);
    for (int k = 0; k < 3; ++k) placed.atMm[k] = operands[i + 1 + k].toDouble();
    placed.angleDeg = operands[i + 4].toDouble();
    parts.append(placed);
  }
  QJsonObject record;
  QString why;
  const bool written = RecordWriter::WriteAssembly(QDir::current(), operands[0], parts, record, why);
  return Answer(args, written, record, why);
}

int WritePattern(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 5) {
    Verbs::Say("standin write-pattern takes a name, the seed part, linear or circular, the count and the step");
    return 2;
  }
  QJsonObject record;
  QString why;
  // A count that is not a whole number converts to 0 and is refused by the writer's range check.
  const bool written = RecordWriter::WritePattern(QDir::current(), operands[0], operands[1], operands[2],
                                                  operands[3].toInt(), operands[4].toDouble(), record, why);
  return Answer(args, written, record, why);
}

// Shared by the verbs whose writers need nothing but a name; a writer must have exactly this
// signature to be passed in.
int WriteNamed(const QStringList& args, bool (*writer)(const QDir&, const QString&, QJsonObject&, QString&),
               const char* usage) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1) {
    Verbs::Say(QString::fromLatin1(usage));
    return 2;
  }
  QJsonObject record;
  QString why;
  const bool written = writer(QDir::current(), operands[0], record, why);
  return Answer(args, written, record, why);
}

int WriteField(const QStringList& args) {
  // The RecordWriter:: qualifier is needed: the bare name would mean this handler itself, which
  // has another signature.
  return WriteNamed(args, RecordWriter::WriteField, "standin write-field takes a name");
}

int WritePoses(const QStringList& args) {
  return WriteNamed(args, RecordWriter::WritePoses, "standin write-poses takes a name");
}

// These objects tie the command words to the handlers as they are constructed at program start.
// Nothing else here refers to them, so a handler without such a line would not be called.
const Verbs::Registration writePart({"standin", "write-part"}, WritePart);
// study fields and pose tracks
const Verbs::Registration writeField({"standin", "write-field"}, WriteField);
const Verbs::Registration writePoses({"standin", "write-poses"}, WritePoses);
const Verbs::Registration writeAssembly({"standin", "write-assembly"}, WriteAssembly);
const Verbs::Registration writePattern({"standin", "write-pattern"}, WritePattern);

}  // namespace
