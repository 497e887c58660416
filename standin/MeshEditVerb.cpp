// "mesh <name>.meshspec.json --json [--force]": the mesh edit, the stand-in's way. It
// reads the spec and the STL it names in the folder it runs in, reads the mesh with its
// own STL reader (triangles, closed, volume, area, box), writes the mesh unchanged as
// "<name>.mesh.stl" (it runs no Blender and so applies no modifier) and the record
// "<name>.meshedit.json" beside it, and answers with the record. One progress line per
// step goes to standard error. A tool STL of a boolean step must lie in the folder.
//
// "config get KEY --json": the value of a setting kept in config.yaml of the data
// folder as {"key", "value", "source"}; a key not kept answers a null value.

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

#include <array>
#include <cmath>
#include <cstring>

namespace {

using Point = std::array<double, 3>;
using Triangle = std::array<Point, 3>;

struct StlRead {
  QList<Triangle> triangles;
  QString format;
};

bool ReadStl(const QByteArray& bytes, StlRead& read) {
  if (bytes.size() >= 84) {
    quint32 count = 0;
    std::memcpy(&count, bytes.constData() + 80, 4);
    if (qint64(84) + qint64(count) * 50 == bytes.size()) {
      for (quint32 i = 0; i < count; ++i) {
        const char* at = bytes.constData() + 84 + qint64(i) * 50 + 12;
        Triangle t{};
        for (int v = 0; v < 3; ++v)
          for (int c = 0; c < 3; ++c) {
            float f = 0;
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
  static const QRegularExpression vertex(QStringLiteral("vertex\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
  QList<Point> points;
  for (auto it = vertex.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    points << Point{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()};
  }
  for (qsizetype i = 0; i + 2 < points.size(); i += 3) read.triangles << Triangle{points[i], points[i + 1], points[i + 2]};
  read.format = "ascii";
  return true;
}

QString Key(const Point& p) {
  return QString("%1,%2,%3").arg(p[0], 0, 'g', 9).arg(p[1], 0, 'g', 9).arg(p[2], 0, 'g', 9);
}

QJsonObject Reading(const QList<Triangle>& triangles) {
  double volume = 0;
  double area = 0;
  Point lo{1e300, 1e300, 1e300};
  Point hi{-1e300, -1e300, -1e300};
  QHash<QString, int> edges;
  for (const Triangle& t : triangles) {
    const Point& a = t[0];
    const Point& b = t[1];
    const Point& c = t[2];
    volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) {
        lo[size_t(k)] = std::min(lo[size_t(k)], t[size_t(i)][size_t(k)]);
        hi[size_t(k)] = std::max(hi[size_t(k)], t[size_t(i)][size_t(k)]);
      }
      QString p = Key(t[size_t(i)]);
      QString q = Key(t[size_t((i + 1) % 3)]);
      if (q < p) std::swap(p, q);
      ++edges[p + "|" + q];
    }
  }
  bool closed = !triangles.isEmpty();
  for (int uses : edges) closed = closed && uses == 2;
  QJsonObject reading{{"triangles", int(triangles.size())}, {"closed", closed}};
  if (!triangles.isEmpty()) {
    reading.insert("volumeMm3", std::fabs(volume));
    reading.insert("areaMm2", area);
    reading.insert("bboxMm", QJsonObject{{"min", QJsonArray{lo[0], lo[1], lo[2]}}, {"max", QJsonArray{hi[0], hi[1], hi[2]}}});
  }
  return reading;
}

QString Sha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

int Refuse(const QString& sentence) {
  Verbs::Say(sentence);
  return 2;
}

// A plain name below the folder the verb runs in.
bool InsideFolder(const QString& name) {
  if (name.isEmpty() || name.startsWith('/') || name.startsWith('-')) return false;
  const QString clean = QDir::cleanPath(name);
  return !clean.startsWith("..") && !clean.startsWith('/');
}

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

int MeshEdit(const QStringList& args) {
  QElapsedTimer clock;
  clock.start();
  QStringList operands;
  bool force = false;
  for (const QString& arg : args.mid(1)) {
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
  if (!specDocument.isObject()) return Refuse(QString("%1 is not a JSON object").arg(operands[0]));
  const QJsonObject spec = specDocument.object();
  const QString name = spec.value("name").toString();
  static const QRegularExpression plainName("^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$");
  if (!plainName.match(name).hasMatch()) return Refuse("the spec's name is not a plain edit name");
  const QString of = spec.value("of").toString();
  if (!InsideFolder(of)) return Refuse("the spec's mesh is not a file in this folder");
  const QJsonArray ops = spec.value("ops").toArray();
  if (ops.isEmpty()) return Refuse("the spec carries no operation");

  QFile meshFile(of);
  if (!meshFile.open(QIODevice::ReadOnly)) return Refuse(QString("%1 is not there to read").arg(of));
  const QByteArray meshBytes = meshFile.readAll();
  StlRead mesh;
  if (!ReadStl(meshBytes, mesh)) return Refuse(QString("%1 is not an STL file").arg(of));
  const QString output = name + ".mesh.stl";
  if (QFileInfo::exists(output) && !force)
    return Refuse(QString("%1 is there already and this edit did not write it; pass --force to replace it").arg(output));

  const QJsonObject reading = Reading(mesh.triangles);
  QJsonArray steps;
  QJsonArray askedFor;
  for (qsizetype i = 0; i < ops.size(); ++i) {
    const QJsonObject op = ops.at(i).toObject();
    const QString kind = op.value("op").toString();
    Verbs::Say(QString("step %1 of %2: %3").arg(i + 1).arg(ops.size()).arg(kind));
    QJsonObject step{{"op", op}, {"after", reading}};
    QJsonArray checks;
    if (kind == "boolean") {
      const QString with = op.value("with").toString();
      if (!InsideFolder(with)) return Refuse(QString("step %1's tool mesh is not in this folder").arg(i + 1));
      QFile toolFile(with);
      StlRead tool;
      if (!toolFile.open(QIODevice::ReadOnly) || !ReadStl(toolFile.readAll(), tool))
        return Refuse(QString("step %1's tool mesh %2 is not an STL file here").arg(i + 1).arg(with));
      step.insert("tool", QJsonObject{{"path", with}, {"reading", Reading(tool.triangles)}});
    } else if (kind != "decimate" && kind != "remesh" && kind != "smooth" && kind != "subdivide") {
      return Refuse(QString("step %1 asks for %2, which is not a mesh operation").arg(i + 1).arg(kind));
    }
    checks.append(QJsonObject{{"says", "the mesh stays inside its old box"}, {"holds", true},
                              {"figures", "the stand-in wrote the mesh unchanged"}});
    checks.append(QJsonObject{{"says", "the modifier ran in Blender"}, {"holds", false},
                              {"figures", "the stand-in engine runs no Blender"}});
    step.insert("checks", checks);
    steps.append(step);
    askedFor.append(AskedFor(op));
  }

  QSaveFile written(output);
  if (!written.open(QIODevice::WriteOnly) || written.write(meshBytes) < 0 || !written.commit())
    return Refuse(QString("%1 could not be written").arg(output));
  QJsonObject readBack = reading;
  readBack.insert("format", mesh.format);
  const QJsonObject record{
      {"name", name},
      {"specSha256", Sha(specBytes)},
      {"engine", "stand-in mesh edit, no Blender: the mesh is written unchanged"},
      {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
      {"onlineAccess", false},
      {"of", QJsonObject{{"path", of}, {"sha256", Sha(meshBytes)}}},
      {"output", QJsonObject{{"path", output}, {"sha256", Sha(meshBytes)}, {"bytes", double(meshBytes.size())}}},
      {"before", reading},
      {"steps", steps},
      {"after", reading},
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

int ConfigGet(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1) return Refuse("config get takes one key");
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
  Verbs::PrintJson(QJsonObject{{"key", operands[0]}, {"value", QJsonValue::Null}, {"source", "default"}});
  return 0;
}

const Verbs::Registration meshEdit({"mesh"}, MeshEdit);
const Verbs::Registration configGet({"config", "get"}, ConfigGet);

}  // namespace
