#pragma once

// The solids a STEP file of the stand-in's own describes: each "a box of X x Y x Z mm"
// in its first 4 KiB is one box body, the boxes standing side by side along x with a
// 10 mm gap, the first at the origin, unless the box says "at X, Y, Z mm" (a modelled
// part's STEP says so of the box around it); a file the part session exported carries its
// part's spec on its one DATA line, and a box there is that one box where it stands. The face listing ("cad faces --of") and the
// measuring ("cad import") both read them, so that their faces and sides agree.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace DescribedBoxes {

struct Box {
  std::array<double, 3> lo{};
  std::array<double, 3> size{};
};

inline QList<Box> Of(const QByteArray& head) {
  static const QRegularExpression box(QStringLiteral(
      "a box of ([0-9.eE+-]+) x ([0-9.eE+-]+) x ([0-9.eE+-]+) mm(?: at ([0-9.eE+-]+), ([0-9.eE+-]+), ([0-9.eE+-]+) mm)?"));
  QList<Box> boxes;
  double x = 0;
  auto it = box.globalMatch(QString::fromUtf8(head.left(4096)));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    Box each;
    each.size = {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()};
    // A box that says where it stands stands there; the others side by side.
    if (m.capturedLength(4) > 0) {
      each.lo = {m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6).toDouble()};
    } else {
      each.lo = {x, 0, 0};
      x += each.size[0] + 10;
    }
    boxes.append(each);
  }
  if (!boxes.isEmpty()) return boxes;
  const QByteArray text = head.left(4096);
  const qsizetype data = text.indexOf("DATA;\n");
  const qsizetype end = data < 0 ? -1 : text.indexOf("\nENDSEC;", data);
  if (end < 0) return boxes;
  const QJsonObject solid =
      QJsonDocument::fromJson(text.mid(data + 6, end - data - 6)).object().value(QStringLiteral("solid")).toObject();
  const QJsonArray size = solid.value(QStringLiteral("sizeMm")).toArray();
  if (solid.value(QStringLiteral("kind")).toString() != QLatin1String("box") || size.size() != 3) return boxes;
  const QJsonArray at = solid.value(QStringLiteral("atMm")).toArray();
  Box each;
  for (int c = 0; c < 3; ++c) {
    each.size[size_t(c)] = size.at(c).toDouble();
    each.lo[size_t(c)] = at.size() == 3 ? at.at(c).toDouble() : 0;
  }
  boxes.append(each);
  return boxes;
}

// A STEP file that holds solid data, as opposed to one that only describes boxes.
inline bool HoldsSolid(const QByteArray& bytes) {
  return bytes.contains("CLOSED_SHELL") || bytes.contains("MANIFOLD_SOLID_BREP");
}

inline QList<Box> OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return Of(file.read(4096));
}

// The six flat faces of box body n (from 1): -z, +z, -y, +y, -x, +x, numbered on from
// the faces of the bodies before it ("face:f1" .. "face:f6" for the first).
inline QJsonArray FacesOf(const Box& box, int body) {
  const auto& [x0, y0, z0] = box.lo;
  const double x = box.size[0], y = box.size[1], z = box.size[2];
  const double cx = x0 + x / 2, cy = y0 + y / 2, cz = z0 + z / 2;
  struct Face {
    double area;
    std::array<double, 3> axis;
    std::array<double, 3> centre;
  };
  const Face faces[6] = {{x * y, {0, 0, -1}, {cx, cy, z0}},     {x * y, {0, 0, 1}, {cx, cy, z0 + z}},
                         {x * z, {0, -1, 0}, {cx, y0, cz}},     {x * z, {0, 1, 0}, {cx, y0 + y, cz}},
                         {y * z, {-1, 0, 0}, {x0, cy, cz}},     {y * z, {1, 0, 0}, {x0 + x, cy, cz}}};
  QJsonArray listed;
  for (int i = 0; i < 6; ++i) {
    const int number = 6 * (body - 1) + i + 1;
    listed.append(QJsonObject{{"kind", "face"},
                              {"geometry", "Plane"},
                              {"token", QStringLiteral("face:f%1").arg(number)},
                              {"ref", QStringLiteral("Face%1").arg(number)},
                              {"solidIndex", body},
                              {"sizeMm", faces[i].area},
                              {"axis", QJsonArray{faces[i].axis[0], faces[i].axis[1], faces[i].axis[2]}},
                              {"centreMm", QJsonArray{faces[i].centre[0], faces[i].centre[1], faces[i].centre[2]}}});
  }
  return listed;
}

// A box face's token in the part session's form (kind:geometry:area:centre:axis:-:index),
// read from the face's own members.
inline QString FiguresToken(const QJsonObject& face, int index) {
  const auto three = [](const QJsonArray& values) {
    return QStringLiteral("%1,%2,%3")
        .arg(QString::number(values.at(0).toDouble()), QString::number(values.at(1).toDouble()),
             QString::number(values.at(2).toDouble()));
  };
  return QStringLiteral("face:%1:%2:%3:%4:-:%5")
      .arg(face.value(QLatin1String("geometry")).toString(), QString::number(face.value(QLatin1String("sizeMm")).toDouble()),
           three(face.value(QLatin1String("centreMm")).toArray()), three(face.value(QLatin1String("axis")).toArray()),
           QString::number(index));
}

// The members a measuring of the boxes answers: the box around them all, the solids,
// the faces and, per side of that box, the faces that lie on it and face it, by the
// listing's tokens (figures: in the part session's form, as the listing writes them then).
inline void Measure(const QList<Box>& boxes, QJsonObject& answer, bool figures = false) {
  std::array<double, 3> lo = boxes.first().lo, hi{};
  for (int c = 0; c < 3; ++c) hi[size_t(c)] = lo[size_t(c)] + boxes.first().size[size_t(c)];
  for (const Box& box : boxes)
    for (size_t c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], box.lo[c]);
      hi[c] = std::max(hi[c], box.lo[c] + box.size[c]);
    }
  static const char* const kNames[6] = {"-x", "+x", "-y", "+y", "-z", "+z"};
  // The face of a box that looks out of each side, in the order FacesOf lists them.
  static const int kFaceOfSide[6] = {5, 6, 3, 4, 1, 2};
  QJsonArray sides;
  for (int s = 0; s < 6; ++s) {
    const size_t axis = size_t(s / 2);
    const double at = s % 2 == 0 ? lo[axis] : hi[axis];
    QJsonArray faces;
    for (qsizetype b = 0; b < boxes.size(); ++b) {
      const double own = s % 2 == 0 ? boxes[b].lo[axis] : boxes[b].lo[axis] + boxes[b].size[axis];
      if (std::abs(own - at) < 1e-9) {
        const int number = 6 * int(b) + kFaceOfSide[s];
        faces.append(figures ? FiguresToken(FacesOf(boxes[b], int(b) + 1).at(kFaceOfSide[s] - 1).toObject(), number)
                             : QStringLiteral("face:f%1").arg(number));
      }
    }
    sides.append(QJsonObject{{"side", kNames[s]}, {"atMm", at}, {"faces", faces}});
  }
  answer.insert("sizeMm", QJsonArray{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  answer.insert("atMm", QJsonArray{lo[0], lo[1], lo[2]});
  answer.insert("solids", int(boxes.size()));
  answer.insert("faces", int(6 * boxes.size()));
  answer.insert("sides", sides);
}

}  // namespace DescribedBoxes
