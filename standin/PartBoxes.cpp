// The placeholder the stand-in answered with before it modelled on Open CASCADE, kept
// for the tests that pin the window's handling of one exact record: with
// KESK_STANDIN_MODEL "boxes" every part is the box its spec describes (PartPad::SpecBox:
// a pad at its profile's place, any other box from the origin), with six faces,
// twelve edges and eight corners in a fixed order, and a build writes that box.
#include "PartBoxes.h"
#include "Verbs.h"

#include "PartPad.h"
#include "PartPreview.h"

#include <QDir>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct P {
  double x = 0, y = 0, z = 0;
};

// The box the spec describes, where it stands (a pad at its profile's place, any other
// box from the origin) and its size, as PartPad reads it in the session's folder.
struct PreviewBox {
  P low;
  P size{1, 1, 1};
  P Centre() const { return {low.x + size.x / 2, low.y + size.y / 2, low.z + size.z / 2}; }
};

PreviewBox PreviewBoxOf(const QJsonObject& spec) {
  double low[3], size[3];
  PartPad::SpecBox(spec, QDir::current(), low, size);
  return PreviewBox{{low[0], low[1], low[2]}, {size[0], size[1], size[2]}};
}

QString Num(double v) {
  return QString::number(v, 'g', 17);
}

QString Three(const P& p) {
  return QStringLiteral("%1,%2,%3").arg(Num(p.x), Num(p.y), Num(p.z));
}

// The box's corner i: bit 0 takes the high x, bit 1 the high y, bit 2 the high z.
P PreviewCorner(const PreviewBox& box, int i) {
  return P{box.low.x + ((i & 1) ? box.size.x : 0), box.low.y + ((i & 2) ? box.size.y : 0),
           box.low.z + ((i & 4) ? box.size.z : 0)};
}

// The six faces, each as four corners wound outward, in face order 1..6:
// -X, +X, -Y, +Y, -Z, +Z.
std::array<std::array<P, 4>, 6> Faces(const PreviewBox& box) {
  const auto c = [&](int i) { return PreviewCorner(box, i); };
  return {{{c(0), c(4), c(6), c(2)},
           {c(1), c(3), c(7), c(5)},
           {c(0), c(1), c(5), c(4)},
           {c(2), c(6), c(7), c(3)},
           {c(0), c(2), c(3), c(1)},
           {c(4), c(5), c(7), c(6)}}};
}

const P kNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

void PutFloat(QByteArray& out, double v) {
  const float f = float(v);
  char bytes[4];
  std::memcpy(bytes, &f, 4);
  out.append(bytes, 4);
}

}  // namespace

namespace PartBoxes {

QString FileStem(const QJsonObject& spec) {
  QString name = spec.value("name").toString();
  // The part's name as its export spells its STEP file, so that one part's files share
  // one spelling; a name that cannot be one file's name is made one.
  if (!name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.startsWith('.') &&
      !name.startsWith('-'))
    return name;
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
  return name.isEmpty() ? QStringLiteral("part") : name;
}

// The reports a preview carries for the spec's rounded edges and its booleans, found
// anywhere in the spec's tree. The booleans report no slivers.
void Reports(const QJsonValue& node, QJsonArray& edges, QJsonArray& booleans, QJsonArray& direct) {
  if (node.isArray()) {
    for (const QJsonValue& v : node.toArray()) Reports(v, edges, booleans, direct);
    return;
  }
  if (!node.isObject()) return;
  const QJsonObject object = node.toObject();
  const QString kind = object.value("kind").toString();
  if (kind == "moveface" || kind == "offsetface" || kind == "deleteface") {
    // The stand-in reshapes nothing: it reports the edit asked for on an unchanged box.
    QJsonObject report{{"operation", kind}, {"faces", object.value("faces").toArray()}};
    if (object.contains("turnDeg")) {
      report.insert("how", "turn");
      report.insert("turnDeg", object.value("turnDeg"));
    } else if (object.contains("moveMm")) {
      const QJsonArray move = object.value("moveMm").toArray();
      double length = 0;
      for (const QJsonValue& v : move) length += v.toDouble() * v.toDouble();
      report.insert("alongNormalMm", QJsonArray{std::sqrt(length)});
    } else if (object.contains("distanceMm")) {
      report.insert("distanceMm", object.value("distanceMm"));
    }
    direct.append(report);
  } else if (kind == "fillet" || kind == "chamfer") {
    edges.append(QJsonObject{{"operation", kind}, {"edges", object.value("edges").toArray()}});
  } else if (kind == "fuse" || kind == "cut" || kind == "common") {
    booleans.append(QJsonObject{{"operation", kind},
                                {"toleranceMm", 1e-7},
                                {"sliverThresholdMm3", 0.001},
                                {"slivers", QJsonArray()}});
  }
  for (auto it = object.begin(); it != object.end(); ++it) Reports(it.value(), edges, booleans, direct);
}

QByteArray Stl(const QJsonObject& spec) {
  const auto faces = Faces(PreviewBoxOf(spec));
  QByteArray stl(80, '\0');
  const quint32 count = 12;
  stl.append(reinterpret_cast<const char*>(&count), 4);
  for (int f = 0; f < 6; ++f) {
    const auto& q = faces[size_t(f)];
    const P tri[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
    for (const auto& t : tri) {
      PutFloat(stl, kNormals[f].x);
      PutFloat(stl, kNormals[f].y);
      PutFloat(stl, kNormals[f].z);
      for (const P& p : t) {
        PutFloat(stl, p.x);
        PutFloat(stl, p.y);
        PutFloat(stl, p.z);
      }
      stl.append(2, '\0');
    }
  }
  return stl;
}

bool Preview(const QJsonObject& spec, QJsonObject& done, QString& why) {
  const P size = PreviewBoxOf(spec).size;
  const QByteArray stl = Stl(spec);
  QJsonArray byFace;
  for (int f = 0; f < 6; ++f) byFace.append(QJsonArray{f + 1, 2 * f, 2});
  const QString path = QDir::current().absoluteFilePath(FileStem(spec) + QStringLiteral(".preview.stl"));
  if (!PartPreview::WriteMesh(path, stl, why)) return false;
  QJsonArray edgeReports;
  QJsonArray booleanReports;
  QJsonArray directReports;
  Reports(spec, edgeReports, booleanReports, directReports);
  const double volume = double(size.x) * double(size.y) * double(size.z);
  for (qsizetype i = 0; i < directReports.size(); ++i) {
    QJsonObject report = directReports.at(i).toObject();
    report.insert("volumeBeforeMm3", volume);
    report.insert("volumeAfterMm3", volume);
    directReports.replace(i, report);
  }
  done = QJsonObject{{"triangles", 12},
                     {"byFace", byFace},
                     {"file", path},
                     {"volumeMm3", volume},
                     {"edgeReports", edgeReports},
                     {"booleanReports", booleanReports}};
  if (!directReports.isEmpty()) done.insert("directReports", directReports);
  // The mesh file as written, so that the window can say which mesh it drew.
  done.insert("bytes", double(stl.size()));
  done.insert("sha256",
              QString::fromLatin1(QCryptographicHash::hash(stl, QCryptographicHash::Sha256).toHex()));
  return true;
}

QJsonObject Subshapes(const QJsonObject& spec) {
  const PreviewBox box = PreviewBoxOf(spec);
  const P& s = box.size;
  const P& o = box.low;
  QJsonArray listed;
  const auto add = [&](const QString& kind, const QString& geometry, double sizeMm, const P& centre,
                       const P* axis, int index) {
    const QString token =
        QStringLiteral("%1:%2:%3:%4:%5:-:%6")
            .arg(kind, geometry, Num(sizeMm), Three(centre), axis ? Three(*axis) : QStringLiteral("-"))
            .arg(index);
    QJsonObject shape{{"kind", kind},
                      {"token", token},
                      {"index", index},
                      {"solidIndex", 1},
                      {"geometry", geometry},
                      {"sizeMm", sizeMm},
                      {"centreMm", QJsonArray{centre.x, centre.y, centre.z}}};
    if (axis) shape.insert("axis", QJsonArray{axis->x, axis->y, axis->z});
    listed.append(shape);
  };
  const auto faces = Faces(box);
  const double areas[6] = {s.y * s.z, s.y * s.z, s.x * s.z, s.x * s.z, s.x * s.y, s.x * s.y};
  for (int f = 0; f < 6; ++f) {
    P centre;
    for (const P& p : faces[size_t(f)]) centre = {centre.x + p.x / 4, centre.y + p.y / 4, centre.z + p.z / 4};
    add("face", "Plane", areas[f], centre, &kNormals[f], f + 1);
  }
  // Edges join corners that differ in one coordinate: four along each axis.
  int index = 0;
  const double lengths[3] = {s.x, s.y, s.z};
  for (int axis = 0; axis < 3; ++axis) {
    for (int k = 0; k < 4; ++k) {
      const double a = (k & 1) ? 1 : 0, b = (k & 2) ? 1 : 0;
      P centre, direction;
      if (axis == 0) centre = {o.x + s.x / 2, o.y + a * s.y, o.z + b * s.z}, direction = {1, 0, 0};
      if (axis == 1) centre = {o.x + a * s.x, o.y + s.y / 2, o.z + b * s.z}, direction = {0, 1, 0};
      if (axis == 2) centre = {o.x + a * s.x, o.y + b * s.y, o.z + s.z / 2}, direction = {0, 0, 1};
      add("edge", "Line", lengths[axis], centre, &direction, ++index);
    }
  }
  for (int i = 0; i < 8; ++i) add("vertex", "Point", 0, PreviewCorner(box, i), nullptr, i + 1);
  return QJsonObject{{"listed", listed}};
}

}  // namespace PartBoxes

namespace PartBoxes {

namespace {

P Point(const QJsonValue& v) {
  const QJsonArray a = v.toArray();
  return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()};
}

double Dot(const P& a, const P& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

P Minus(const P& a, const P& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

QJsonArray Array(const P& p) {
  return QJsonArray{p.x, p.y, p.z};
}

// The span of one listed subshape along each axis.
struct Extent {
  double lo[3];
  double hi[3];
};

// A face spans the box along the two axes its normal does not point along, an edge along
// its own direction, a corner nowhere.
Extent ExtentOf(const QJsonObject& shape, const PreviewBox& box) {
  const P centre = Point(shape.value("centreMm"));
  const double at[3] = {centre.x, centre.y, centre.z};
  const double from[3] = {box.low.x, box.low.y, box.low.z};
  const double whole[3] = {box.size.x, box.size.y, box.size.z};
  const P axis = Point(shape.value("axis"));
  const double along[3] = {axis.x, axis.y, axis.z};
  const QString kind = shape.value("kind").toString();
  Extent e{};
  for (int k = 0; k < 3; ++k) {
    const bool spans = (kind == "face" && along[k] == 0) || (kind == "edge" && along[k] != 0);
    e.lo[k] = spans ? from[k] : at[k];
    e.hi[k] = spans ? from[k] + whole[k] : at[k];
  }
  return e;
}

}  // namespace

bool Measure(const QJsonObject& spec, const QJsonObject& request, QJsonObject& done, QString& why) {
  const QString what = request.value("what").toString();
  QList<QJsonObject> picked;
  if (!MeasurePicked(request, Subshapes(spec).value("listed").toArray(), picked, done, why)) return false;
  if (what == "length" || what == "area") {
    done.insert("value", picked[0].value("sizeMm").toDouble());
    done.insert("unit", what == "length" ? "mm" : "mm2");
    done.insert("method", "exact");
    return true;
  }
  if (picked.size() != 2) {
    why = QString("the stand-in measures %1 only between two subshapes of its box").arg(what);
    return false;
  }
  if (what == "angle") {
    const P na = Point(picked[0].value("axis"));
    const P nb = Point(picked[1].value("axis"));
    const double c = std::max(-1.0, std::min(1.0, Dot(na, nb)));
    done.insert("value", std::acos(c) * 180 / M_PI);
    done.insert("unit", "deg");
    done.insert("method", "exact");
    return true;
  }
  if (what != "distance") {
    why = QString("a box has no round edges to measure a %1 on").arg(what);
    return false;
  }
  // Every face, edge and corner of the box is a box of its own, flat along the axes it
  // does not span, so the nearest points are found axis by axis: where the two overlap,
  // both points stand in the middle of the overlap; where they do not, on the facing ends.
  const PreviewBox box = PreviewBoxOf(spec);
  const Extent ea = ExtentOf(picked[0], box);
  const Extent eb = ExtentOf(picked[1], box);
  double pa[3], pb[3];
  for (int k = 0; k < 3; ++k) {
    if (ea.hi[k] < eb.lo[k]) {
      pa[k] = ea.hi[k], pb[k] = eb.lo[k];
    } else if (eb.hi[k] < ea.lo[k]) {
      pa[k] = ea.lo[k], pb[k] = eb.hi[k];
    } else {
      pa[k] = pb[k] = (std::max(ea.lo[k], eb.lo[k]) + std::min(ea.hi[k], eb.hi[k])) / 2;
    }
  }
  const P a{pa[0], pa[1], pa[2]}, b{pb[0], pb[1], pb[2]};
  const P d = Minus(b, a);
  done.insert("value", std::sqrt(Dot(d, d)));
  done.insert("unit", "mm");
  done.insert("method", "exact");
  done.insert("basis", "nearest points");
  done.insert("nearestMm", QJsonArray{Array(a), Array(b)});
  return true;
}

bool MeasurePicked(const QJsonObject& request, const QJsonArray& listed, QList<QJsonObject>& picked,
                   QJsonObject& done, QString& why) {
  const QStringList tokens = request.contains("b")
                                 ? QStringList{request.value("a").toString(), request.value("b").toString()}
                                 : QStringList{request.value("a").toString()};
  picked.clear();
  for (const QString& token : tokens) {
    for (const QJsonValue& v : listed)
      if (v.toObject().value("token").toString() == token) picked.append(v.toObject());
    if (picked.size() != tokens.indexOf(token) + 1) {
      why = QString("the part has no subshape %1").arg(token);
      return false;
    }
  }
  QJsonArray subshapes;
  for (const QJsonObject& s : picked) subshapes.append(s);
  done = QJsonObject{{"what", request.value("what").toString()}, {"subshapes", subshapes}, {"ms", 0.5}};
  return true;
}

bool Datum(QJsonArray& datums, const QJsonObject& spec, const QJsonObject& request, QString& why) {
  const PreviewBox box = PreviewBoxOf(spec);
  const double low[3] = {box.low.x, box.low.y, box.low.z};
  const double size[3] = {box.size.x, box.size.y, box.size.z};
  return DatumOnBox(datums, low, size, request, why);
}

bool DatumOnBox(QJsonArray& datums, const double lowMm[3], const double sizeMm[3], const QJsonObject& request,
                QString& why) {
  const PreviewBox box{{lowMm[0], lowMm[1], lowMm[2]}, {sizeMm[0], sizeMm[1], sizeMm[2]}};
  const P centre = box.Centre();
  // The window sends the datum as the request's "datum" object; a bare request names
  // its kind and name itself.
  const QJsonObject asked = request.value("datum").isObject() ? request.value("datum").toObject() : request;
  const QString kind = asked.value("kind").toString();
  QString name = asked.value("name").toString();
  QJsonObject datum{{"kind", kind}};
  const QJsonObject frame{{"originMm", Array(centre)}, {"xAxisMm", QJsonArray{1, 0, 0}}, {"yAxisMm", QJsonArray{0, 1, 0}}};
  if (kind == "plane") {
    datum.insert("frame", frame);
  } else if (kind == "cs") {
    datum.insert("frame", QJsonObject{{"originMm", QJsonArray{0, 0, 0}},
                                      {"xAxisMm", QJsonArray{1, 0, 0}},
                                      {"yAxisMm", QJsonArray{0, 1, 0}}});
  } else if (kind == "axis") {
    datum.insert("originMm", Array(centre));
    datum.insert("direction", QJsonArray{0, 0, 1});
  } else if (kind == "point") {
    datum.insert("atMm", Array(PreviewCorner(box, 7)));
  } else {
    why = QString("a datum is a plane, axis, cs or point, not %1").arg(kind);
    return false;
  }
  if (name.isEmpty()) name = QString("%1 %2").arg(kind).arg(datums.size() + 1);
  datum.insert("name", name);
  datums.append(datum);
  return true;
}

double VolumeMm3(const QJsonObject& spec) {
  const P s = PreviewBoxOf(spec).size;
  return s.x * s.y * s.z;
}

int FeatureNodesIn(const QJsonValue& value) {
  int count = 0;
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    if (object.value("kind").isString()) ++count;
    for (auto it = object.begin(); it != object.end(); ++it) {
      // A sketch is one feature; the lines and arcs it draws are not features of the part.
      if (it.key() == QLatin1String("sketch") && (it.value().isObject() || it.value().isString())) {
        ++count;
        continue;
      }
      count += FeatureNodesIn(it.value());
    }
  } else if (value.isArray()) {
    for (const QJsonValue& member : value.toArray()) count += FeatureNodesIn(member);
  }
  return count;
}

QJsonObject HandFacts(const QJsonObject& spec) {
  const bool solid = !spec.value("solid").toObject().isEmpty();
  const PreviewBox box = PreviewBoxOf(spec);
  const P& s = box.size;
  const P centre = box.Centre();
  QJsonObject measured{{"engine", Verbs::kEngineName}, {"solids", solid ? 1 : 0}, {"closed", solid}};
  if (solid) {
    measured.insert("sizeMm", QJsonArray{s.x, s.y, s.z});
    measured.insert("volumeMm3", s.x * s.y * s.z);
    measured.insert("areaMm2", 2 * (s.x * s.y + s.y * s.z + s.z * s.x));
    measured.insert("centreOfMassMm", QJsonArray{centre.x, centre.y, centre.z});
  }
  const QByteArray compact = QJsonDocument(spec).toJson(QJsonDocument::Compact);
  return QJsonObject{
      {"name", spec.value("name").toString()},
      {"measured", measured},
      {"nodes", FeatureNodesIn(spec.value("solid"))},
      {"faces", solid ? 6 : 0},
      {"edges", solid ? 12 : 0},
      {"specSha256", QString::fromLatin1(QCryptographicHash::hash(compact, QCryptographicHash::Sha256).toHex())}};
}

}  // namespace PartBoxes

namespace PartBoxes {

bool On() {
  return qEnvironmentVariable("KESK_STANDIN_MODEL") == QLatin1String("boxes");
}

QByteArray StepText(const QJsonObject& spec) {
  const QString name = spec.value("name").toString();
  return "ISO-10303-21;\nHEADER;\nFILE_NAME('" + name.toUtf8() + "');\nENDSEC;\nDATA;\n" +
         QJsonDocument(spec).toJson(QJsonDocument::Compact) + "\nENDSEC;\nEND-ISO-10303-21;\n";
}

}  // namespace PartBoxes
