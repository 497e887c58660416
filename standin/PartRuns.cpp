// The one-shot runs the window starts on parts and specs, each working in the folder
// it runs in:
//
//   parts build DESIGNATION --out DIR --name NAME [--json]
//       a standard part as a box sized from the designation ("M6x20": 6 by 6 by 20 mm,
//       else a 10 mm cube): NAME.stl, NAME.step, NAME.cadbuild.json and the standard
//       part record NAME.partbuild.json in DIR; with --json {"build", "record"}.
//   cad section PART [--plane AXIS=MM | --at X,Y,Z --normal X,Y,Z] [--name NAME] [--json]
//       the section of a STEP part by the plane (through the middle across z unless
//       given), cut on Open CASCADE: NAME.cadsection.json (NAME the part's base name
//       unless given) and the outline as NAME.svg; the record with --json.
//   cad pattern PART --count N (--step X,Y,Z | --axis X,Y,Z --about X,Y,Z [--step-deg D |
//       --angle D]) [--name NAME] [--json]
//       N copies of the part along the step, or turned about the axis (a full circle
//       unless a step or a spread is given): NAME.cadpattern.json and NAME.step; the
//       arguments after the part are the record's "askedFor".
//   simulate SPEC [--poses] [--host local] [--json]
//       one run of a rig spec: {"run"} on standard output; with --poses the physics
//       record and pose track of the run are written beside the spec.
//   cad assemble SPEC [--rig] [--json]
//       solves an assembly spec ({"parts": [{"name", "path", "atMm"}], "joints": [...]}),
//       one progress line per part on standard error, then the assembly record
//       (NAME.cadasm.json, NAME the spec's base name less a trailing "-asm") on one line
//       of standard output.
//
// Test behaviour, unset by default:
//   KESK_STANDIN_SIMULATE_SKIP   "1": the run is skipped because a remote host failed,
//                                naming "ssh://" (ignored with --host local)
//   KESK_STANDIN_RUNS_REFUSE     a sentence: every run here says it and exits 1

#include "OcctPart.h"
#include "RecordWriter.h"
#include "RigSpec.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each run asks this first, before it reads its arguments or writes a file, so a refused run
// leaves its folder unchanged.
bool RunRefused() {
  const QString refuse = qEnvironmentVariable("KESK_STANDIN_RUNS_REFUSE");
  if (refuse.isEmpty()) return false;
  Verbs::Say(refuse);
  return true;
}

// Empty both when the option is absent and when nothing follows it, so a caller that must tell
// these apart also asks operands.contains. The first occurrence counts when an option is repeated.
QString Value(const QStringList& operands, const QString& option) {
  const int at = operands.indexOf(option);
  return at >= 0 ? operands.value(at + 1) : QString();
}

// The bytes reach path only on commit, so a failed write leaves an earlier file whole. Callers
// often pass a bare name, which lands in the folder the run works in.
bool SaveAs(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Verbs::Say(QStringLiteral("could not write %1: %2").arg(path, file.errorString()));
    return false;
  }
  return true;
}

QString ShaOf(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The box a STEP file the stand-in wrote describes; false when it is none.
bool BoxOf(const QString& path, double size[3]) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // The size is read from a sentence in the file's description, not from geometry, so a STEP file
  // from elsewhere normally has no match. The sets allow an exponent, as in 1e-05.
  static const QRegularExpression box(
      QStringLiteral("a box of ([0-9.eE+-]+) x ([0-9.eE+-]+) x ([0-9.eE+-]+) mm"));
  // The description stands in the header, so the first 4096 bytes are enough. On a false answer
  // size is left as the caller set it.
  const QRegularExpressionMatch m = box.match(QString::fromUtf8(file.read(4096)));
  if (!m.hasMatch()) return false;
  for (int i = 0; i < 3; ++i) size[i] = m.captured(i + 1).toDouble();
  return true;
}

QJsonArray Numbers(const double v[3]) {
  return QJsonArray{v[0], v[1], v[2]};
}

// ---- parts build ----

int PartsBuild(const QStringList& args) {
  if (RunRefused()) return 1;
  const QStringList operands = Verbs::Operands(args, 2);
  const QString designation = operands.value(0);
  const QString out = Value(operands, QStringLiteral("--out"));
  const QString name = Value(operands, QStringLiteral("--name"));
  // Exit code 2 means that the command line cannot be used, 1 that the work itself failed. A
  // designation with a leading dash is taken for an option put in the wrong place.
  if (designation.isEmpty() || designation.startsWith('-') || out.isEmpty() || name.isEmpty()) {
    Verbs::Say(QStringLiteral("parts build takes a designation, --out and a folder, --name and a name"));
    return 2;
  }
  // The whole text must fit: "M6x20" gives 6 and 20, while "M6x1x20" does not match and falls back
  // to the 10 mm cube.
  static const QRegularExpression metric(QStringLiteral("^M([0-9.]+)x([0-9.]+)$"));
  const QRegularExpressionMatch m = metric.match(designation);
  double size[3] = {10, 10, 10};
  if (m.hasMatch()) size[0] = size[1] = m.captured(1).toDouble(), size[2] = m.captured(2).toDouble();
  const QDir folder(out);
  QJsonObject build;
  QString why;
  const double origin[3] = {0, 0, 0};
  // The box is written first because the record below embeds build, which this call fills.
  if (!RecordWriter::WriteBuiltBox(folder, name, origin, size, build, why)) {
    Verbs::Say(why);
    return 1;
  }
  // The record is referred to by its bare name, relative to the --out folder, so the folder can be
  // moved as a whole.
  const QString recordName = name + QStringLiteral(".partbuild.json");
  const QJsonObject record{
      {"designation", designation},
      {"family", m.hasMatch() ? "socket head cap screw" : "block"},
      {"standard", m.hasMatch() ? "ISO 4762" : "none"},
      {"title", QStringLiteral("%1 as the stand-in builds it").arg(designation)},
      {"dimensions", QJsonArray{QJsonObject{{"symbol", "d"},
                                            {"means", "diameter"},
                                            {"valueMm", size[0]},
                                            {"standard", "stand-in"},
                                            {"establishedBy", QJsonArray{"the designation"}}},
                                QJsonObject{{"symbol", "l"},
                                            {"means", "length"},
                                            {"valueMm", size[2]},
                                            {"standard", "stand-in"},
                                            {"establishedBy", QJsonArray{"the designation"}}}}},
      {"geometryIs", "a box of the part's diameter and length"},
      {"geometryIsNot", QJsonArray{"no head, no thread"}},
      {"build", build},
      {"mismatches", QJsonArray()},
      {"record", QJsonObject{{"path", recordName}}}};
  if (!SaveAs(folder.filePath(recordName), QJsonDocument(record).toJson())) return 1;
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{{"build", build}, {"record", QJsonObject{{"path", recordName}}}});
  Verbs::Say(QStringLiteral("built %1 as %2").arg(designation, name));
  return 0;
}

// ---- cad section ----

// "x,y,z" as three numbers; false for any other text.
bool SectionThree(const QString& text, std::array<double, 3>& out) {
  // Splitting keeps empty pieces, so "1,,3" has three pieces and fails on the second number
  // instead of being read as two.
  const QStringList pieces = text.split(QLatin1Char(','));
  if (pieces.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    out[size_t(i)] = pieces[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(out[size_t(i)])) return false;
  }
  return true;
}

int CadSection(const QStringList& args) {
  if (RunRefused()) return 1;
  const QStringList operands = Verbs::Operands(args, 2);
  const QString part = operands.value(0);
  OcctPart::Model model;
  QString why;
  const QFileInfo partFile(part);
  // The part is wrapped in a spec of one "step" node, with its own folder as the base and its bare
  // name as the file, so a part outside the working folder is found too. A null model is refused
  // separately, since Build can succeed without a solid.
  if (part.isEmpty() || !partFile.isFile() ||
      !OcctPart::Build(QJsonObject{{"solid", QJsonObject{{"kind", "step"}, {"file", partFile.fileName()}}}},
                       QDir(partFile.absolutePath()), model, why) ||
      model.IsNull()) {
    Verbs::Say(QStringLiteral("%1 holds no solid the stand-in can section").arg(part));
    return 1;
  }
  QString name = Value(operands, QStringLiteral("--name"));
  // completeBaseName drops only the last suffix: "bracket.v2.step" becomes "bracket.v2". The loop
  // below then takes off leading dashes and dots, so the outputs are neither hidden files nor
  // names that read as options.
  if (name.isEmpty()) name = QFileInfo(part).completeBaseName();
  while (name.startsWith('-') || name.startsWith('.')) name.remove(0, 1);
  // A slash is refused because the name goes straight into the output paths, which are meant for
  // the working folder.
  if (name.isEmpty() || name.contains('/')) {
    Verbs::Say(QStringLiteral("%1 is not a name for a section").arg(name));
    return 2;
  }
  // The plane: across an axis at a distance ("z=5"), through a point with a normal, or
  // across z through the middle of the part.
  std::array<double, 3> low{}, size{};
  OcctPart::Bounds(model, low, size);
  // The default plane goes through the middle of the bounds, which need not start at the origin:
  // low 4 and size 10 along z put it at 9.
  std::array<double, 3> at{low[0] + size[0] / 2, low[1] + size[1] / 2, low[2] + size[2] / 2};
  std::array<double, 3> normal{0, 0, 1};
  const QString across = Value(operands, QStringLiteral("--plane"));
  if (!across.isEmpty()) {
    const QString axis = across.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    bool ok = false;
    // Everything after the first "=" must be a number. For a bare "z" this part is empty, ok stays
    // false and the option is refused.
    const double mm = across.section(QLatin1Char('='), 1).toDouble(&ok);
    const int k = axis == QLatin1String("x") ? 0 : axis == QLatin1String("y") ? 1 : axis == QLatin1String("z") ? 2 : -1;
    if (k < 0 || !ok || !std::isfinite(mm)) {
      Verbs::Say(QStringLiteral("--plane takes an axis and a distance, such as z=5, not %1").arg(across));
      return 2;
    }
    // Only the coordinate along the chosen axis moves; the other two stay at the middle of the
    // part, which does not change the plane. "z=5" gives the normal (0,0,1) and a point at height
    // 5.
    normal = {0, 0, 0};
    normal[size_t(k)] = 1;
    at[size_t(k)] = mm;
  } else if (operands.contains(QStringLiteral("--at")) || operands.contains(QStringLiteral("--normal"))) {
    // Either option alone leads here, and the missing one reads as empty text and fails, so the
    // two must come together. When --plane is given as well, it wins and these are not read.
    if (!SectionThree(Value(operands, QStringLiteral("--at")), at) ||
        !SectionThree(Value(operands, QStringLiteral("--normal")), normal)) {
      Verbs::Say(QStringLiteral("--at and --normal each take three numbers, such as 0,0,5"));
      return 2;
    }
  }
  OcctPart::Section cut;
  // The record below takes point and normal from cut, as Cut reports them, and not from the values
  // asked for.
  if (!OcctPart::Cut(model, at, normal, cut, why)) {
    Verbs::Say(why);
    return 1;
  }
  // The outline drawn in the plane's u and v, from the lowest corner of its extents.
  QString paths;
  QJsonArray loops;
  for (const OcctPart::Section::Loop& loop : cut.loops) {
    // SVG's y axis runs down while v runs up, so v is mirrored within the extents. With a lowest v
    // of 2 and an extent of 10, a point at v 12 is drawn at y 0 and one at v 2 at y 10. u is only
    // shifted to start at 0.
    QStringList points;
    for (const auto& p : loop.outline)
      points << QStringLiteral("%1 %2").arg(p[0] - cut.lowUv[0]).arg(cut.lowUv[1] + cut.extentsMm[1] - p[1]);
    if (!points.isEmpty())
      paths += QStringLiteral("<path d=\"M %1 Z\" fill=\"none\" stroke=\"black\"/>\n").arg(points.join(QStringLiteral(" L ")));
    // A loop without outline points draws no path but is still listed, so the number of loops can
    // exceed the number of paths.
    loops.append(QJsonObject{{"closed", true}, {"lengthMm", loop.lengthMm}, {"outlinePoints", int(loop.outline.size())}});
  }
  const QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">\n%3</svg>\n")
                             .arg(cut.extentsMm[0])
                             .arg(cut.extentsMm[1])
                             .arg(paths)
                             .toUtf8();
  // The drawing is saved before the record that names it and holds its digest, so a record on disk
  // never points to a drawing that failed to be written.
  if (!SaveAs(name + QStringLiteral(".svg"), svg)) return 1;
  QFile partBytes(part);
  partBytes.open(QIODevice::ReadOnly);
  QJsonObject measured = OcctPart::Measured(model);
  // The record has an "areaMm2" of its own for the cut face. Taking the part's area out of
  // "measured" leaves that key with one meaning in the record.
  measured.remove("areaMm2");
  measured.remove("centreOfMassMm");
  measured.insert("engine", Verbs::kEngineName);
  const QJsonObject record{
      {"name", name},
      {"engine", Verbs::kEngineName},
      {"of", QJsonObject{{"path", QFileInfo(part).fileName()}, {"sha256", ShaOf(partBytes.readAll())}}},
      {"svg", QJsonObject{{"path", name + QStringLiteral(".svg")}, {"sha256", ShaOf(svg)}}},
      {"plane", QJsonObject{{"atMm", QJsonArray{cut.atMm[0], cut.atMm[1], cut.atMm[2]}},
                            {"normal", QJsonArray{cut.normal[0], cut.normal[1], cut.normal[2]}},
                            {"offsetMm", cut.offsetMm}}},
      {"loops", loops},
      {"areaMm2", cut.areaMm2},
      {"perimeterMm", cut.perimeterMm},
      {"extentsMm", QJsonArray{cut.extentsMm[0], cut.extentsMm[1]}},
      {"centroidMm", QJsonArray{cut.centroidMm[0], cut.centroidMm[1], cut.centroidMm[2]}},
      {"reachMm", QJsonArray{cut.reachMm[0], cut.reachMm[1]}},
      {"measured", measured},
      {"askedFor", QJsonArray::fromStringList(operands.mid(1))},
      {"mismatches", QJsonArray()}};
  if (!SaveAs(name + QStringLiteral(".cadsection.json"), QJsonDocument(record).toJson())) return 1;
  if (Verbs::WantsJson(args)) Verbs::PrintJson(record);
  return 0;
}

// ---- cad pattern ----

int CadPattern(const QStringList& args) {
  if (RunRefused()) return 1;
  const QStringList operands = Verbs::Operands(args, 2);
  const QString part = operands.value(0);
  double size[3];
  // Here the size comes from the description text alone and no model is built, so a STEP file
  // without that sentence is refused even if it holds a solid.
  if (part.isEmpty() || !BoxOf(part, size)) {
    Verbs::Say(QStringLiteral("%1 holds no solid the stand-in can pattern").arg(part));
    return 1;
  }
  // toInt gives 0 for a missing or unreadable count, which the range check then refuses.
  const int count = Value(operands, QStringLiteral("--count")).toInt();
  if (count < 1 || count > 10000) {
    Verbs::Say(QStringLiteral("a pattern takes --count and 1 to 10000 copies"));
    return 2;
  }
  QString name = Value(operands, QStringLiteral("--name"));
  // The "-pattern" ending keeps the default output apart from its source: "bolt.step" gives
  // "bolt-pattern.step", where the bare base name would write over the part.
  if (name.isEmpty()) name = QFileInfo(part).completeBaseName() + QStringLiteral("-pattern");
  while (name.startsWith('-') || name.startsWith('.')) name.remove(0, 1);
  if (name.isEmpty() || name.contains('/')) {
    Verbs::Say(QStringLiteral("%1 is not a name for a pattern").arg(name));
    return 2;
  }
  const bool circular = operands.contains(QStringLiteral("--axis"));
  QJsonArray copies;
  // The seed box is taken to stand with its lowest corner at the origin, so 6 x 6 x 20 mm has its
  // centre at (3, 3, 10).
  const double centre[3] = {size[0] / 2, size[1] / 2, size[2] / 2};
  if (circular) {
    // Copies turned about the axis through the given point: each copy's centre of mass
    // and its turn, as the kernel reports a circular pattern.
    double axis[3] = {0, 0, 1};
    double about[3] = {0, 0, 0};
    // An --axis or --about that does not split into three pieces leaves the default in place: the
    // z axis, through the origin.
    const QStringList a = Value(operands, QStringLiteral("--axis")).split(',');
    const QStringList p = Value(operands, QStringLiteral("--about")).split(',');
    if (a.size() == 3)
      for (int i = 0; i < 3; ++i) axis[i] = a.at(i).toDouble();
    if (p.size() == 3)
      for (int i = 0; i < 3; ++i) about[i] = p.at(i).toDouble();
    // The turn below holds only for an axis of length 1, so the axis is scaled first. A zero axis
    // has no direction, and the negated test refuses NaN along with it.
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (!(length > 0)) {
      Verbs::Say(QStringLiteral("a pattern about an axis needs an axis that is not zero"));
      return 2;
    }
    for (double& v : axis) v /= length;
    // A full circle is divided by the number of copies, so the last does not land on the first: 4
    // copies stand at 0, 90, 180 and 270 degrees.
    double stepDeg = 360.0 / count;
    if (operands.contains(QStringLiteral("--step-deg"))) stepDeg = Value(operands, QStringLiteral("--step-deg")).toDouble();
    // A spread is divided by the gaps between copies, so the last one stands at its end: --angle
    // 180 with 4 copies steps by 60, to 0, 60, 120 and 180. The max keeps a single copy from
    // dividing by zero. --angle wins over --step-deg when both are given.
    if (operands.contains(QStringLiteral("--angle")))
      stepDeg = Value(operands, QStringLiteral("--angle")).toDouble() / std::max(1, count - 1);
    for (int i = 0; i < count; ++i) {
      const double turn = i * stepDeg * M_PI / 180.0;
      const double c = std::cos(turn), s = std::sin(turn);
      // Rodrigues' rotation of the centre, taken relative to the point on the axis. For centre (3,
      // 3, 10) turned 90 degrees about z through the origin, c is 0, s is 1, dot is 10 and cross
      // is (-3, 3, 0), which gives (-3, 3, 10).
      const double v[3] = {centre[0] - about[0], centre[1] - about[1], centre[2] - about[2]};
      const double dot = axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2];
      const double cross[3] = {axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
                               axis[0] * v[1] - axis[1] * v[0]};
      double at[3];
      for (int k = 0; k < 3; ++k) at[k] = about[k] + v[k] * c + cross[k] * s + axis[k] * dot * (1 - c);
      // Indices start at 1 while the turn starts at 0, so copy 1 is the seed itself, unmoved.
      copies.append(QJsonObject{{"index", i + 1}, {"centreOfMassMm", Numbers(at)}, {"turnedDeg", i * stepDeg}});
    }
  } else {
    // Without a usable --step the copies run along x at twice the box's width, which leaves a gap
    // of one width: a 6 mm box stands at offsets 0, 12 and 24.
    double step[3] = {size[0] * 2, 0, 0};
    const QStringList given = Value(operands, QStringLiteral("--step")).split(',');
    if (given.size() == 3)
      for (int i = 0; i < 3; ++i) step[i] = given.at(i).toDouble();
    for (int i = 0; i < count; ++i) {
      const double offset[3] = {i * step[0], i * step[1], i * step[2]};
      copies.append(QJsonObject{{"index", i + 1}, {"offsetMm", Numbers(offset)}, {"turnedDeg", 0.0}});
    }
  }
  const QByteArray solid = QStringLiteral(
                               "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: %1 copies of a box "
                               "of %2 x %3 x %4 mm, no solid data'),'2;1');\nENDSEC;\nEND-ISO-10303-21;\n")
                               .arg(count)
                               .arg(size[0])
                               .arg(size[1])
                               .arg(size[2])
                               .toUtf8();
  // Saved before the record, which carries the digest of these same bytes.
  if (!SaveAs(name + QStringLiteral(".step"), solid)) return 1;
  // The volume is the seed's times the count, so copies that overlap are counted in full.
  QJsonObject record{
      {"name", name},
      {"engine", Verbs::kEngineName},
      {"kind", circular ? "circular" : "linear"},
      {"count", count},
      {"of", QJsonObject{{"path", QFileInfo(part).fileName()}}},
      {"step", QJsonObject{{"path", name + QStringLiteral(".step")}, {"sha256", ShaOf(solid)}}},
      {"measured", QJsonObject{{"solids", count}, {"volumeMm3", count * size[0] * size[1] * size[2]}}},
      {"copies", copies},
      {"askedFor", QJsonArray::fromStringList(operands.mid(1))}};
  // Turned copies stand at their centres of mass, drawn from the seed's.
  if (circular) record.insert("seed", QJsonObject{{"centreOfMassMm", Numbers(centre)}});
  if (!SaveAs(name + QStringLiteral(".cadpattern.json"), QJsonDocument(record).toJson())) return 1;
  if (Verbs::WantsJson(args)) Verbs::PrintJson(record);
  return 0;
}

// ---- simulate ----

// With --poses the run is recorded beside the rig spec: NAME.physics.json, the physics
// record of the run, and NAME.poses.json, a short pose track of the rig's parts standing
// still; NAME is the rig's own name, else the spec's base name without ".rig".
bool SimulatePoses(const QString& specPath, const QJsonObject& run) {
  QFile file(specPath);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 could not be read: %2").arg(specPath, file.errorString()));
    return false;
  }
  // At most 4 MiB are read, and the digests below are taken over the bytes read. Text that is not
  // valid JSON gives an empty rig: no parts, and a name taken from the file.
  const QByteArray specBytes = file.read(4 << 20);
  const QJsonObject rig = QJsonDocument::fromJson(specBytes).object().value("rig").toObject();
  QString name = rig.value("name").toString();
  // The name becomes part of two file names, so it must start with a letter or digit and hold no
  // dot, slash or blank.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]*$"));
  if (!plain.match(name).hasMatch()) {
    // "arm.rig.json" loses ".json" to completeBaseName and ".rig" to the chop, leaving "arm". The
    // result has to pass the same pattern, or the run gives up.
    name = QFileInfo(specPath).completeBaseName();
    if (name.endsWith(QLatin1String(".rig"))) name.chop(4);
  }
  if (!plain.match(name).hasMatch()) {
    Verbs::Say(QStringLiteral("the rig has no name that can be a file name"));
    return false;
  }
  // The track is one flat list of seven numbers for each part in each frame, frame by frame. Two
  // parts over 3 frames give 2 * 3 * 7 = 42 numbers, the same seven each time because nothing
  // moves.
  const QJsonArray parts = rig.value("parts").toArray();
  QJsonArray bodies;
  QJsonArray track;
  const int frames = 3;
  for (int frame = 0; frame < frames; ++frame)
    for (int i = 0; i < parts.size(); ++i)
      for (const double value : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}) track.append(value);
  // The bodies must follow the order of the parts in the track, because a track entry carries no
  // name and is matched by its position.
  for (const QJsonValue& part : parts)
    bodies.append(QJsonObject{{"name", part.toObject().value("name").toString()},
                              {"source", part.toObject().value("path").toString()},
                              {"colour", "#808080"}});
  const QString posesName = name + QStringLiteral(".poses.json");
  const QString recordName = name + QStringLiteral(".physics.json");
  const QJsonObject poses{{"kind", "poses"},
                          {"protocol", 1},
                          {"unitsMm", true},
                          {"stepSeconds", run.value("timestepMs").toDouble() / 1000},
                          {"frames", frames},
                          {"bodies", bodies},
                          {"track", track},
                          {"source", QJsonObject{{"record", recordName}, {"engine", Verbs::kEngineName},
                                                 {"frameEvery", 1}, {"steps", frames}}}};
  // Changed on a copy: the record's digest comes from the spec's bytes, while the run that
  // Simulate prints keeps its fixed one.
  QJsonObject worldRun = run;
  worldRun.insert("modelDigest", ShaOf(specBytes).left(8));
  const QJsonObject record{
      {"kind", "physics"},
      {"name", name},
      {"specSha256", ShaOf(specBytes)},
      {"engine", Verbs::kEngineName},
      {"rig", QJsonObject{{"base", rig.value("base").toString()},
                          {"parts", int(parts.size())},
                          {"joints", int(rig.value("joints").toArray().size())},
                          {"spec", QFileInfo(specPath).fileName()}}},
      {"world", QJsonObject{{"air", false}, {"run", worldRun}}},
      {"askedFor", QJsonArray{QStringLiteral("a pose track of %1 frames").arg(frames)}},
      {"mismatches", QJsonArray{"the stand-in moves nothing: every part stands where the rig put it"}},
      {"poses", posesName}};
  // The poses go first, and the && stops there on failure, so no physics record names a pose track
  // that was not written.
  return SaveAs(posesName, QJsonDocument(poses).toJson()) && SaveAs(recordName, QJsonDocument(record).toJson());
}

int Simulate(const QStringList& args) {
  if (RunRefused()) return 1;
  const QStringList operands = Verbs::Operands(args, 1);
  const QString spec = operands.value(0);
  if (spec.isEmpty() || !QFileInfo(spec).isFile()) {
    Verbs::Say(QStringLiteral("%1 is not a file here, so there is no rig to run").arg(spec));
    return 1;
  }
  // A negative answer means that the run goes on here; zero or above is the finished run's exit
  // code and is passed on as it is.
  const int farCode = Verbs::FarAnswer(operands, QStringLiteral("simulate"));
  if (farCode >= 0) return farCode;
  const bool local = Value(operands, QStringLiteral("--host")) == QLatin1String("local");
  // Only the exact text "local" after --host escapes the skip. With --json the reason goes out as
  // "skipped" too, and the exit code is still 1.
  if (!local && qEnvironmentVariable("KESK_STANDIN_SIMULATE_SKIP") == QLatin1String("1")) {
    const QString why =
        QStringLiteral("the compute host ssh://rig.example did not answer, so the run was skipped");
    if (Verbs::WantsJson(args)) Verbs::PrintJson(QJsonObject{{"skipped", why}});
    Verbs::Say(why);
    return 1;
  }
  // The figures are fixed and nothing from the spec enters them, so each rig gets the same run,
  // apart from "host", which follows the option.
  const QJsonObject run{{"seed", 1},
                        {"timestepMs", 1.0},
                        {"steps", 1000},
                        {"simSeconds", 1.0},
                        {"gravityMs2", 9.81},
                        {"slopeDeg", 0.0},
                        {"dropM", 0.1},
                        {"travelledM", 0.0},
                        {"finalTiltDeg", 0.0},
                        {"peakContactN", 12.5},
                        {"fellOver", false},
                        {"reproducible", true},
                        {"modelDigest", "5a1d"},
                        {"stateDigest", "9c2e"},
                        {"touched", QJsonArray{"floor"}},
                        {"drives", QJsonArray()},
                        {"host", local ? "local" : "default"},
                        {"engine", Verbs::kEngineName}};
  // The files are written before the run is printed, so a caller that reads the run can open them
  // at once.
  if (operands.contains(QStringLiteral("--poses")) && !SimulatePoses(spec, run)) return 1;
  if (Verbs::WantsJson(args)) Verbs::PrintJson(QJsonObject{{"run", run}});
  return 0;
}

// ---- cad assemble ----

int CadAssemble(const QStringList& args) {
  if (RunRefused()) return 1;
  const QStringList operands = Verbs::Operands(args, 2);
  const QString specPath = operands.value(0);
  QFile specFile(specPath);
  if (specPath.isEmpty() || !QFileInfo(specPath).isFile() || !specFile.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 is not a file here, so there is no assembly to solve").arg(specPath));
    return 1;
  }
  const QByteArray specBytes = specFile.read(4 << 20);
  const QJsonObject spec = QJsonDocument::fromJson(specBytes).object();
  const QJsonArray asked = spec.value("parts").toArray();
  // Invalid JSON reads as an empty object, so it ends here too, with the same sentence.
  if (asked.isEmpty()) {
    Verbs::Say(QStringLiteral("%1 places no parts").arg(specPath));
    return 1;
  }
  QString name = QFileInfo(specPath).completeBaseName();
  while (name.startsWith('-') || name.startsWith('.')) name.remove(0, 1);
  // An assembly spec named "<name>-asm" records the assembly as <name>.
  if (name.endsWith(QLatin1String("-asm")) && name.size() > 4) name.chop(4);
  // Reached when the base name was nothing but dashes and dots, as in "---.json".
  if (name.isEmpty()) name = QStringLiteral("assembly");
  QJsonArray parts;
  double volume = 0;
  for (int i = 0; i < asked.size(); ++i) {
    const QJsonObject p = asked.at(i).toObject();
    // Said before the part's file is read, so the last line printed names the part being worked
    // on. Positions count from 1.
    Verbs::Say(
        QStringLiteral("placing %1 of %2: %3").arg(i + 1).arg(asked.size()).arg(p.value("name").toString()));
    double size[3] = {0, 0, 0};
    // A part whose file is missing or describes no box does not stop the assembly: it is listed
    // with 0 solids and adds 0 to the volume. Its path is taken relative to the working folder,
    // not to the spec.
    const bool box = BoxOf(p.value("path").toString(), size);
    const double partVolume = box ? size[0] * size[1] * size[2] : 0;
    volume += partVolume;
    // Anything but exactly three entries counts as no placement, and the part goes to the origin.
    const QJsonArray at =
        p.value("atMm").toArray().size() == 3 ? p.value("atMm").toArray() : QJsonArray{0, 0, 0};
    // Nothing is solved: each part stays where it was asked to be, so both places are equal. The
    // first part is the grounded one and the others count as connected, whatever joints the spec
    // lists.
    parts.append(QJsonObject{{"name", p.value("name").toString()},
                             {"kind", "part"},
                             {"path", p.value("path").toString()},
                             {"builtHere", false},
                             {"askedAtMm", at},
                             {"atMm", at},
                             {"turnedDeg", 0.0},
                             {"movedBySolver", false},
                             {"grounded", i == 0},
                             {"connected", i > 0},
                             {"solids", box ? 1 : 0},
                             {"volumeMm3", partVolume}});
  }
  QJsonArray joints;
  // Joints are copied from the spec and reported as satisfied without looking at their parts, so a
  // joint that names an unknown part passes as well.
  for (const QJsonValue& v : spec.value("joints").toArray()) {
    const QJsonObject j = v.toObject();
    joints.append(QJsonObject{{"id", j.value("id").toString()},
                              {"name", j.value("name").toString()},
                              {"kind", j.value("kind").toString()},
                              {"a", j.value("a").toString()},
                              {"b", j.value("b").toString()},
                              {"satisfied", true},
                              {"leftFree", "nothing"},
                              {"residual", "0 mm"}});
  }
  Verbs::Say(QStringLiteral("solved %1 joints").arg(joints.size()));
  const QByteArray step = QStringLiteral(
                              "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: the assembly %1, "
                              "no solid data'),'2;1');\nENDSEC;\nEND-ISO-10303-21;\n")
                              .arg(name)
                              .toUtf8();
  // A line of plain text under the .FCStd name, there so that the record has a document to name
  // and to hash; it holds no model.
  const QByteArray document = "kesk stand-in document of " + name.toUtf8() + '\n';
  if (!SaveAs(name + QStringLiteral(".step"), step) || !SaveAs(name + QStringLiteral(".FCStd"), document))
    return 1;
  QJsonObject record{
      {"name", name},
      {"specSha256", ShaOf(specBytes)},
      {"engine", Verbs::kEngineName},
      {"step", QJsonObject{{"path", name + QStringLiteral(".step")}, {"sha256", ShaOf(step)}}},
      {"document", QJsonObject{{"path", name + QStringLiteral(".FCStd")}, {"sha256", ShaOf(document)}}},
      {"stepStampFlattened", true},
      {"documentByteStable", false},
      {"parts", parts},
      {"joints", joints},
      {"measured",
       QJsonObject{
           {"engine", Verbs::kEngineName}, {"solids", parts.size()}, {"closed", true}, {"volumeMm3", volume}}},
      {"askedFor", QJsonArray{QStringLiteral("%1 parts").arg(parts.size())}},
      {"mismatches", QJsonArray()}};
  // With a rig asked, the rig's file is written beside the record and named by it, and
  // what the rig left out is listed (nothing, here).
  if (operands.contains(QStringLiteral("--rig"))) {
    const QString rig = name + QStringLiteral(".rig.json");
    // The rig is made from the parts and joints as recorded above and not from the spec, so it has
    // the defaulted placements.
    const QJsonObject rigSpec = RigSpec::OfAssembly(name, parts, joints);
    if (!SaveAs(rig, QJsonDocument(rigSpec).toJson())) return 1;
    record.insert("rig", rig);
    record.insert("rigLeftOut", QJsonArray());
  }
  // Last on purpose: by now the STEP file, the document and, when asked for, the rig are on disk,
  // and the "rig" keys have been added.
  if (!SaveAs(name + QStringLiteral(".cadasm.json"), QJsonDocument(record).toJson())) return 1;
  if (Verbs::WantsJson(args)) Verbs::PrintJson(record);
  return 0;
}

// These objects register their handlers as they are constructed, when the program starts. The
// number of words in each list must equal the count its handler passes to Verbs::Operands: 2 for
// "parts build", 1 for "simulate".
const Verbs::Registration partsBuild({"parts", "build"}, PartsBuild);
const Verbs::Registration cadSection({"cad", "section"}, CadSection);
const Verbs::Registration cadPattern({"cad", "pattern"}, CadPattern);
const Verbs::Registration simulate({"simulate"}, Simulate);
const Verbs::Registration cadAssemble({"cad", "assemble"}, CadAssemble);

}  // namespace
