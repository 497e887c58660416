// "mesh <name>.meshspec.json --json [--force]": the mesh edit. It reads the spec and the
// STL it names in the folder it runs in, has Blender apply each step as its modifier
// (Decimate, Remesh in voxels, Smooth, Subdivision Surface, an exact Boolean with the
// tool mesh placed where the step says), writes the mesh Blender wrote as
// "<name>.mesh.stl" and the record "<name>.meshedit.json" beside it, and answers with
// the record: Blender's reading of the mesh before and after each step, the engine's
// checks of each step, and its own reading of the file written. One progress line per
// step goes to standard error as Blender finishes it. A tool STL of a boolean step must
// lie in the folder. When Blender is not here or cannot edit, it refuses with Blender's
// own reason and writes nothing.
//
// "config get KEY --json": the value of a setting kept in config.yaml of the data
// folder as {"key", "value", "source"}; a key not kept answers a null value.

#include "BlenderRun.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstring>

namespace {

using Point = std::array<double, 3>;
using Triangle = std::array<Point, 3>;

// The corners in file order, without the normals the file states, and "binary" or "ascii" for the
// form it was read from.
struct StlRead {
  QList<Triangle> triangles;
  QString format;
};

// Tries the binary form first and goes by length, because a binary header may also begin with
// "solid". Callers may use read only when the result is true.
bool ReadStl(const QByteArray& bytes, StlRead& read) {
  if (bytes.size() >= 84) {
    quint32 count = 0;
    std::memcpy(&count, bytes.constData() + 80, 4);
    // A binary STL has an 80-byte header, a 4-byte count and 50 bytes a triangle, so 12 triangles
    // make 684 bytes exactly. The arithmetic is in 64 bits, since a large count times 50 would
    // overflow 32.
    if (qint64(84) + qint64(count) * 50 == bytes.size()) {
      for (quint32 i = 0; i < count; ++i) {
        // Skips the 12 bytes of the normal. Nine floats, 36 bytes, follow, and two attribute bytes
        // fill the 50.
        const char* at = bytes.constData() + 84 + qint64(i) * 50 + 12;
        Triangle t{};
        for (int v = 0; v < 3; ++v)
          for (int c = 0; c < 3; ++c) {
            float f = 0;
            // Copied because the records are 50 bytes long and their floats are not aligned for
            // direct access.
            std::memcpy(&f, at + (v * 3 + c) * 4, 4);
            t[size_t(v)][size_t(c)] = f;
          }
        read.triangles << t;
      }
      read.format = "binary";
      return true;
    }
  }
  const QString text = QString::fromLatin1(bytes);
  if (!text.trimmed().startsWith("solid")) return false;
  // Facets and loops are not parsed; the vertex lines in their order are enough, three to a
  // triangle.
  static const QRegularExpression vertex(QStringLiteral("vertex\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
  QList<Point> points;
  for (auto it = vertex.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    points << Point{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()};
  }
  // One or two points left over at the end are dropped: 7 points give 2 triangles.
  for (qsizetype i = 0; i + 2 < points.size(); i += 3) read.triangles << Triangle{points[i], points[i + 1], points[i + 2]};
  read.format = "ascii";
  return true;
}

// Nine significant digits tell any two different floats apart, so corners count as the same point
// when their stored coordinates match, with no tolerance for near misses.
QString Key(const Point& p) {
  return QString("%1,%2,%3").arg(p[0], 0, 'g', 9).arg(p[1], 0, 'g', 9).arg(p[2], 0, 'g', 9);
}

// Measures a triangle list in one pass: volume, area, box and how often each edge is used. An
// empty list gives 0 triangles and closed false, with no volume, area or box.
QJsonObject Reading(const QList<Triangle>& triangles) {
  double volume = 0;
  double area = 0;
  // The box starts inside out, so the first corner replaces both bounds.
  Point lo{1e300, 1e300, 1e300};
  Point hi{-1e300, -1e300, -1e300};
  QHash<QString, int> edges;
  for (const Triangle& t : triangles) {
    const Point& a = t[0];
    const Point& b = t[1];
    const Point& c = t[2];
    // The signed volume of the tetrahedron between the origin and the triangle. Over a closed mesh
    // with consistent winding the parts outside it cancel, wherever the mesh lies. For an open one
    // the sum depends on the position.
    volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    // Half the length of the cross product of two sides is the triangle's area.
    area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) {
        lo[size_t(k)] = std::min(lo[size_t(k)], t[size_t(i)][size_t(k)]);
        hi[size_t(k)] = std::max(hi[size_t(k)], t[size_t(i)][size_t(k)]);
      }
      QString p = Key(t[size_t(i)]);
      QString q = Key(t[size_t((i + 1) % 3)]);
      // The neighbouring triangle runs along a shared edge the other way, so the ends are put in
      // one order to count both under one key.
      if (q < p) std::swap(p, q);
      ++edges[p + "|" + q];
    }
  }
  bool closed = !triangles.isEmpty();
  // In a closed surface two triangles meet at each edge: a tetrahedron's 4 triangles use 6 edges
  // twice. A count of 1 marks a border, and 3 or more a place where sheets meet.
  for (int uses : edges) closed = closed && uses == 2;
  QJsonObject reading{{"triangles", int(triangles.size())}, {"closed", closed}};
  if (!triangles.isEmpty()) {
    // The sum is negative when the triangles are wound inwards; the size is what is reported.
    reading.insert("volumeMm3", std::fabs(volume));
    reading.insert("areaMm2", area);
    reading.insert("bboxMm", QJsonObject{{"min", QJsonArray{lo[0], lo[1], lo[2]}}, {"max", QJsonArray{hi[0], hi[1], hi[2]}}});
  }
  return reading;
}

// Works on bytes already in memory, so the record names what was parsed or written even if a file
// on the disk changes meanwhile.
QString Sha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The mesh and config verbs refuse with 2, where the media verbs return 1.
int Refuse(const QString& sentence) {
  Verbs::Say(sentence);
  return 2;
}

// A plain name below the folder the verb runs in.
bool InsideFolder(const QString& name) {
  if (name.isEmpty() || name.startsWith('/') || name.startsWith('-')) return false;
  // Cleaning resolves the inner dots before the test: "a/../b.stl" becomes "b.stl" and passes,
  // while "a/../../b.stl" becomes "../b.stl" and does not. This looks at the text alone; the
  // callers ask whether the file exists.
  const QString clean = QDir::cleanPath(name);
  return !clean.startsWith("..") && !clean.startsWith('/');
}

// Has no case for an unknown kind: whatever is left is worded as a boolean. MeshEdit therefore
// calls it after MeshStepTakes has accepted the step.
QString AskedFor(const QJsonObject& op) {
  const QString kind = op.value("op").toString();
  if (kind == "decimate") return QString("decimate to a ratio of %1").arg(op.value("ratio").toDouble());
  if (kind == "remesh") return QString("remesh with %1 mm voxels").arg(op.value("voxelMm").toDouble());
  if (kind == "smooth")
    return QString("smooth by %1, %2 times").arg(op.value("factor").toDouble()).arg(op.value("iterations").toInt());
  if (kind == "subdivide")
    return QString("subdivide %1, %2 level(s)").arg(op.value("kind").toString()).arg(op.value("levels").toInt());
  return QString("boolean %1 with %2").arg(op.value("operation").toString(), op.value("with").toString());
}

// What one step asks for, checked before Blender starts: a value a modifier cannot take
// is the spec's fault, and is said as such.
bool MeshStepTakes(const QJsonObject& op, int number, QString& why) {
  const QString kind = op.value("op").toString();
  // The lower bound is excluded and the upper included, so a ratio of 0 fails and 1 passes. A
  // missing key or a number written as a string fails as well, because isDouble is false for it.
  const auto number01 = [&op](const char* key, double low, double high) {
    const QJsonValue value = op.value(QLatin1String(key));
    return value.isDouble() && value.toDouble() > low && value.toDouble() <= high;
  };
  bool good = true;
  QString takes;
  if (kind == "decimate") {
    good = number01("ratio", 0, 1);
    takes = "a ratio above 0 and up to 1";
  } else if (kind == "remesh") {
    good = number01("voxelMm", 0, 1e6);
    takes = "a voxel size above 0 mm";
  } else if (kind == "smooth") {
    // toInt gives 0 for a missing or fractional value, so 2.5 iterations are refused too. The same
    // holds for the levels below.
    good = number01("factor", 0, 1) && op.value("iterations").toInt() >= 1;
    takes = "a factor above 0 and up to 1 and 1 iteration or more";
  } else if (kind == "subdivide") {
    const int levels = op.value("levels").toInt();
    good = levels >= 1 && levels <= 6 && (op.value("kind") == "catmull-clark" || op.value("kind") == "simple");
    takes = "1 to 6 levels, catmull-clark or simple";
  } else if (kind == "boolean") {
    // Only the operation and the position are checked here. The tool file named by "with" is
    // checked in MeshEdit.
    const QJsonArray at = op.value("atMm").toArray();
    good = QStringList{"difference", "union", "intersect"}.contains(op.value("operation").toString()) && at.size() == 3 &&
           at.at(0).isDouble() && at.at(1).isDouble() && at.at(2).isDouble();
    takes = "difference, union or intersect and a tool position x, y, z in mm";
  } else {
    why = QString("step %1 asks for %2, which is not a mesh operation").arg(number).arg(kind);
    return false;
  }
  if (!good) why = QString("step %1, %2, needs %3").arg(number).arg(kind, takes);
  return good;
}

// Bounds growth only: a mesh that shrank passes. With an old side from 0 to 10 and a slack of 0.5,
// a new one from -0.4 to 10.4 is inside and one reaching 10.6 is not.
bool MeshInsideBox(const QJsonObject& inner, const QJsonObject& outer, double slackMm) {
  const QJsonArray lo = inner.value("bboxMm").toObject().value("min").toArray();
  const QJsonArray hi = inner.value("bboxMm").toObject().value("max").toArray();
  const QJsonArray oldLo = outer.value("bboxMm").toObject().value("min").toArray();
  const QJsonArray oldHi = outer.value("bboxMm").toObject().value("max").toArray();
  // A reading without a box counts as outside, so missing facts cannot pass for a check that
  // holds.
  if (lo.size() != 3 || oldLo.size() != 3 || hi.size() != 3 || oldHi.size() != 3) return false;
  for (int k = 0; k < 3; ++k)
    if (lo.at(k).toDouble() < oldLo.at(k).toDouble() - slackMm || hi.at(k).toDouble() > oldHi.at(k).toDouble() + slackMm)
      return false;
  return true;
}

QString MeshReadingWords(const QJsonObject& reading) {
  return QString("%1 triangles, %2, %3 mm3")
      .arg(reading.value("triangles").toInt())
      .arg(reading.value("closed").toBool() ? "closed" : "open")
      .arg(reading.value("volumeMm3").toDouble(), 0, 'g', 6);
}

// What the engine checks after a step, with the figures Blender's reading gives.
QJsonArray MeshStepChecks(const QJsonObject& op, const QJsonObject& before, const QJsonObject& after) {
  // The results are for the record: MeshEdit stores each check with its figures, and one that does
  // not hold does not stop the edit.
  const QString kind = op.value("op").toString();
  QJsonArray checks;
  const int was = before.value("triangles").toInt();
  const int is = after.value("triangles").toInt();
  if (kind == "decimate") {
    const double ratio = op.value("ratio").toDouble();
    // A mesh without triangles would otherwise divide by zero.
    const double reached = was > 0 ? double(is) / was : 0;
    // Collapsing edges takes triangles away two at a time, and a few more cannot go
    // without the mesh falling apart.
    checks.append(QJsonObject{{"says", "the triangle count fell to about the ratio asked"},
                              {"holds", is <= std::ceil(was * ratio * 1.05) + 2},
                              {"figures", QString("%1 to %2 triangles, %3 of them, %4 asked")
                                              .arg(was)
                                              .arg(is)
                                              .arg(reached, 0, 'g', 3)
                                              .arg(ratio, 0, 'g', 6)}});
  } else if (kind == "remesh") {
    const double voxel = op.value("voxelMm").toDouble();
    checks.append(QJsonObject{{"says", "the mesh stays inside its old box grown by one voxel"},
                              {"holds", MeshInsideBox(after, before, voxel)},
                              {"figures", QString("%1 mm voxels; %2 before, %3 after")
                                              .arg(voxel, 0, 'g', 6)
                                              .arg(MeshReadingWords(before), MeshReadingWords(after))}});
  } else if (kind == "boolean") {
    // The change must exceed a millionth of the old volume, or 1e-6 mm3 for a mesh under 1 mm3. At
    // 8000 mm3 that is 0.008, so rounding does not pass for a cut.
    const double v0 = before.value("volumeMm3").toDouble();
    const double v1 = after.value("volumeMm3").toDouble();
    checks.append(QJsonObject{{"says", "the tool met the mesh and changed its volume"},
                              {"holds", std::fabs(v1 - v0) > 1e-6 * std::max(1.0, v0)},
                              {"figures", QString("%1 mm3 before, %2 mm3 after").arg(v0, 0, 'g', 6).arg(v1, 0, 'g', 6)}});
  } else {
    // Smooth and subdivide come here, as MeshStepTakes has turned unknown kinds away. The slack of
    // 1e-4 mm leaves room for rounding.
    checks.append(QJsonObject{{"says", "the mesh stays inside its old box"},
                              {"holds", MeshInsideBox(after, before, 1e-4)},
                              {"figures", QString("%1 before, %2 after").arg(MeshReadingWords(before), MeshReadingWords(after))}});
  }
  checks.append(QJsonObject{{"says", "the mesh is closed after the step"},
                            {"holds", after.value("closed").toBool()},
                            {"figures", MeshReadingWords(after)}});
  return checks;
}

// Checks everything it can before it looks for Blender, then runs the job in a scratch folder and
// writes to the current folder last. A refusal before that point leaves the folder as it was.
int MeshEdit(const QStringList& args) {
  QElapsedTimer clock;
  clock.start();
  QStringList operands;
  bool force = false;
  for (const QString& arg : args.mid(1)) {
    // Accepted and dropped, as the answer is JSON either way. An unknown flag falls through to the
    // operands, where it counts as a spec.
    if (arg == "--json") continue;
    if (arg == "--force")
      force = true;
    else
      operands << arg;
  }
  if (operands.size() != 1) return Refuse("mesh takes one mesh-edit spec");
  QFile specFile(operands[0]);
  if (!specFile.open(QIODevice::ReadOnly)) return Refuse(QString("%1 is not there to read").arg(operands[0]));
  const QByteArray specBytes = specFile.readAll();
  const QJsonDocument specDocument = QJsonDocument::fromJson(specBytes);
  // Text that does not parse gives a null document, so this one test catches both broken JSON and
  // an array at the top.
  if (!specDocument.isObject()) return Refuse(QString("%1 is not a JSON object").arg(operands[0]));
  const QJsonObject spec = specDocument.object();
  const QString name = spec.value("name").toString();
  // The name becomes part of two file names in this folder, and the pattern admits no slash or dot
  // in it.
  static const QRegularExpression plainName("^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$");
  if (!plainName.match(name).hasMatch()) return Refuse("the spec's name is not a plain edit name");
  const QString of = spec.value("of").toString();
  if (!InsideFolder(of)) return Refuse("the spec's mesh is not a file in this folder");
  const QJsonArray ops = spec.value("ops").toArray();
  if (ops.isEmpty()) return Refuse("the spec carries no operation");

  if (!QFileInfo(of).isFile()) return Refuse(QString("%1 is not there to read").arg(of));
  QFile meshFile(of);
  if (!meshFile.open(QIODevice::ReadOnly)) return Refuse(QString("%1 is not there to read").arg(of));
  const QByteArray meshBytes = meshFile.readAll();
  StlRead mesh;
  // The parse is a test that the mesh is an STL; the figures of the unedited mesh come from
  // Blender later.
  if (!ReadStl(meshBytes, mesh)) return Refuse(QString("%1 is not an STL file").arg(of));
  const QString output = name + ".mesh.stl";
  // Asked before Blender starts, so that a long edit is not run only to be turned away at the end.
  if (QFileInfo::exists(output) && !force)
    return Refuse(QString("%1 is there already and this edit did not write it; pass --force to replace it").arg(output));

  QJsonArray job;
  QJsonArray askedFor;
  QList<QJsonObject> tools;
  for (qsizetype i = 0; i < ops.size(); ++i) {
    QJsonObject op = ops.at(i).toObject();
    QString why;
    if (!MeshStepTakes(op, int(i + 1), why)) return Refuse(why);
    QJsonObject tool;
    if (op.value("op") == "boolean") {
      const QString with = op.value("with").toString();
      if (!InsideFolder(with)) return Refuse(QString("step %1's tool mesh is not in this folder").arg(i + 1));
      QFile toolFile(with);
      StlRead toolMesh;
      if (!QFileInfo(with).isFile() || !toolFile.open(QIODevice::ReadOnly) || !ReadStl(toolFile.readAll(), toolMesh))
        return Refuse(QString("step %1's tool mesh %2 is not an STL file here").arg(i + 1).arg(with));
      // Blender gets the full path, which holds whatever folder it runs in. It goes into the job's
      // copy of the step; the record takes its steps from ops and keeps the spec's own wording.
      op.insert("toolMesh", QFileInfo(with).absoluteFilePath());
      tool = QJsonObject{{"path", with}};
    }
    // A step without a tool adds an empty object, so that tools and ops share their indices.
    tools << tool;
    job.append(op);
    askedFor.append(AskedFor(op));
  }
  QString why;
  const QString blender = BlenderRun::Program(QStringLiteral("the mesh edit"), why);
  if (blender.isEmpty()) return Refuse(why);
  // The folder is deleted when this function returns, on a refusal too, so whatever is to be kept
  // must be read out of it first.
  QTemporaryDir scratch;
  if (!scratch.isValid()) return Refuse(QString("no scratch folder for the edit: %1").arg(scratch.errorString()));
  const QDir scratchDir(scratch.path());
  // The mesh is given by its full path, but output and facts are bare names in the scratch folder.
  // They must match the two names opened after the run.
  const QJsonObject jobObject{{"mesh", QFileInfo(of).absoluteFilePath()},
                              {"shown", of},
                              {"ops", job},
                              {"output", "edited.stl"},
                              {"facts", "facts.json"}};
  // Scratch files nobody keeps: written plainly, not made safe on the disk.
  QFile script(scratchDir.filePath("mesh.py"));
  QFile jobFile(scratchDir.filePath("mesh.json"));
  const QByteArray scriptBytes = BlenderRun::MeshScript();
  const QByteArray jobBytes = QJsonDocument(jobObject).toJson();
  // Both files are still open while Blender reads them, so without flush the last bytes could
  // still sit in the buffer.
  if (!script.open(QIODevice::WriteOnly) || script.write(scriptBytes) != scriptBytes.size() || !script.flush() ||
      !jobFile.open(QIODevice::WriteOnly) || jobFile.write(jobBytes) != jobBytes.size() || !jobFile.flush())
    return Refuse("the edit for Blender could not be written in the scratch folder");
  const qsizetype count = ops.size();
  // Turns a marker line into a progress line; other output is ignored. The prefix is 11 characters
  // long and the number counts from 1, so "KESK-STEP: 2" in an edit of 3 steps says "step 2 of 3"
  // and the kind at index 1.
  const auto onLine = [&ops, count](const QByteArray& line) {
    if (!line.startsWith("KESK-STEP: ")) return;
    const int done = line.mid(11).trimmed().toInt();
    Verbs::Say(QString("step %1 of %2: %3").arg(done).arg(count).arg(ops.at(done - 1).toObject().value("op").toString()));
  };
  if (!BlenderRun::Run(blender, scratch.path(), "mesh.py", "mesh.json", QString("Blender could not edit %1").arg(of), why,
                       onLine))
    return Refuse(why);
  QFile factsFile(scratchDir.filePath("facts.json"));
  QFile editedFile(scratchDir.filePath("edited.stl"));
  // A missing or unreadable facts file becomes an empty object and a missing mesh becomes empty
  // bytes, so the one test below covers these cases.
  const QJsonObject facts =
      factsFile.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(factsFile.readAll()).object() : QJsonObject();
  const QByteArray edited = editedFile.open(QIODevice::ReadOnly) ? editedFile.readAll() : QByteArray();
  StlRead written;
  if (facts.isEmpty() || !ReadStl(edited, written))
    return Refuse(QString("Blender ended without writing the edited mesh of %1 or the facts of its edit").arg(of));

  const QJsonObject before = facts.value("before").toObject();
  const QJsonArray stepFacts = facts.value("steps").toArray();
  QJsonArray steps;
  // Each step is checked against the mesh the step before it left, not against the first one: a
  // second decimate is measured from the count the first reached.
  QJsonObject previous = before;
  for (qsizetype i = 0; i < ops.size(); ++i) {
    const QJsonObject op = ops.at(i).toObject();
    // Beyond the end of the array this is an empty object, and such a step fails its closed check.
    const QJsonObject done = stepFacts.at(i).toObject();
    const QJsonObject after = done.value("after").toObject();
    QJsonObject step{{"op", op}, {"after", after}, {"checks", MeshStepChecks(op, previous, after)}};
    if (!tools.at(i).isEmpty()) {
      QJsonObject tool = tools.at(i);
      tool.insert("reading", done.value("tool").toObject());
      step.insert("tool", tool);
    }
    steps.append(step);
    previous = after;
  }

  // QSaveFile replaces an older output at commit, so a failed write leaves that one whole. The
  // mesh goes before the record, so no record is written for a mesh that was not.
  QSaveFile out(output);
  if (!out.open(QIODevice::WriteOnly) || out.write(edited) != edited.size() || !out.commit())
    return Refuse(QString("%1 could not be written").arg(output));
  // Worked out here from the bytes that went into the file, so the record holds figures that do
  // not come from Blender's own reading.
  QJsonObject readBack = Reading(written.triangles);
  readBack.insert("format", written.format);
  const QJsonObject record{
      {"name", name},
      {"specSha256", Sha(specBytes)},
      {"engine", BlenderRun::EngineName(facts.value("blender").toString())},
      {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
      {"onlineAccess", false},
      {"of", QJsonObject{{"path", of}, {"sha256", Sha(meshBytes)}}},
      {"output", QJsonObject{{"path", output}, {"sha256", Sha(edited)}, {"bytes", double(edited.size())}}},
      {"before", before},
      {"steps", steps},
      {"after", facts.value("after").toObject()},
      {"readBack", readBack},
      {"seconds", double(clock.elapsed()) / 1000.0},
      {"askedFor", askedFor},
      {"mismatches", QJsonArray()}};
  QSaveFile recordFile(name + ".meshedit.json");
  if (!recordFile.open(QIODevice::WriteOnly) || recordFile.write(QJsonDocument(record).toJson()) < 0 ||
      !recordFile.commit())
    return Refuse(QString("%1.meshedit.json could not be written").arg(name));
  Verbs::PrintJson(record);
  return 0;
}

// Looks for the line by its beginning and does not parse YAML: an indented key is not found, the
// first match wins, and quotes stay in the value. For the key theme, "theme: dark" gives "dark".
int ConfigGet(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1) return Refuse("config get takes one key");
  // The colon is part of what is looked for, so that theme does not match a line for themes.
  const QString head = operands[0] + ":";
  QFile file(QDir(Verbs::DataFolder()).filePath("config.yaml"));
  if (file.open(QIODevice::ReadOnly)) {
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
      if (!line.startsWith(head)) continue;
      Verbs::PrintJson(QJsonObject{{"key", operands[0]}, {"value", line.mid(head.size()).trimmed()},
                                   {"source", "config.yaml"}});
      return 0;
    }
  }
  // Reached when the key is not kept and also when the file cannot be opened. Both are an answer,
  // not a refusal, so the verb returns 0.
  Verbs::PrintJson(QJsonObject{{"key", operands[0]}, {"value", QJsonValue::Null}, {"source", "default"}});
  return 0;
}

// Constructed during static initialisation, like the media verbs. The 2 that ConfigGet passes to
// Operands matches the two words given here.
const Verbs::Registration meshEdit({"mesh"}, MeshEdit);
const Verbs::Registration configGet({"config", "get"}, ConfigGet);

}  // namespace
