/*
 * Answers the part session's requests on a spec's geometry by building the spec anew on Open
 * CASCADE for each answer; no model is kept between calls. When PartBoxes is on, the calls that
 * need geometry hand over to it or skip the build, so a new one needs the same switch at its top.
 * Relative files resolve in the process's current folder, which must therefore be the session's.
 * Subshapes lists what Measure then picks from, and both build from the same spec so that the
 * indices agree.
 */
#include "PartPreview.h"
#include "Verbs.h"

#include "OcctPart.h"
#include "MaterialsOwn.h"
#include "PartBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct P {
  double x = 0, y = 0, z = 0;
};

// The part the spec describes, built in the session's folder; a null model when it
// has no solid or cannot be built (why says which).
OcctPart::Model PreviewModel(const QJsonObject& spec, QString& why) {
  OcctPart::Model model;
  OcctPart::Build(spec, QDir::current(), model, why);
  return model;
}

// For callers with no sentence to hand back: a part that fails to build then looks the same to
// them as one without a solid.
OcctPart::Model PreviewModel(const QJsonObject& spec) {
  QString why;
  return PreviewModel(spec, why);
}

// The box around the part: where it stands and its size.
struct PreviewBox {
  P low;
  P size;
  P Centre() const { return {low.x + size.x / 2, low.y + size.y / 2, low.z + size.z / 2}; }
};

PreviewBox PreviewBoxOf(const QJsonObject& spec) {
  // Both arrays start at zero, so the box is an empty one at the origin if Bounds writes nothing.
  std::array<double, 3> low{}, size{};
  OcctPart::Bounds(PreviewModel(spec), low, size);
  return PreviewBox{{low[0], low[1], low[2]}, {size[0], size[1], size[2]}};
}

using PartBoxes::FileStem;
using PartBoxes::Reports;

}  // namespace

namespace PartPreview {

QByteArray Stl(const QJsonObject& spec) {
  if (PartBoxes::On()) return PartBoxes::Stl(spec);
  QJsonArray byFace;
  int triangles = 0;
  return OcctPart::Stl(PreviewModel(spec), byFace, triangles);
}

bool Builds(const QJsonObject& spec, QString& why) {
  // With the placeholder box nothing is built, so the spec is accepted unexamined.
  if (PartBoxes::On()) return true;
  OcctPart::Model model;
  return OcctPart::Build(spec, QDir::current(), model, why);
}

bool Step(const QJsonObject& spec, const QString& path, QString& why) {
  if (PartBoxes::On()) {
    const QByteArray text = PartBoxes::StepText(spec);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
    // earlier file at path untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) return true;
    why = QStringLiteral("%1 could not be written").arg(path);
    return false;
  }
  OcctPart::Model model;
  if (!OcctPart::Build(spec, QDir::current(), model, why)) return false;
  return OcctPart::WriteStep(model, path, why);
}

bool WriteMesh(const QString& path, const QByteArray& stl, QString& why) {
  const QFileInfo there(path);
  // The sizes are compared first, so the old file is read only when it could be equal. A file that
  // cannot be opened counts as different and is written again.
  if (there.isFile() && there.size() == stl.size()) {
    QFile kept(path);
    if (kept.open(QIODevice::ReadOnly) && kept.readAll() == stl) return true;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(stl) != stl.size() || !file.commit()) {
    why = QStringLiteral("the preview could not be written to %1").arg(path);
    return false;
  }
  return true;
}

bool Preview(const QJsonObject& spec, QJsonObject& done, QString& why) {
  if (PartBoxes::On()) return PartBoxes::Preview(spec, done, why);
  OcctPart::Model model;
  if (!OcctPart::Build(spec, QDir::current(), model, why)) return false;
  // Build also succeeds for a spec without a solid, so the null model needs its own refusal here.
  if (model.IsNull()) {
    why = QStringLiteral("the part has no solid to preview");
    return false;
  }
  QJsonArray byFace;
  int triangles = 0;
  const QByteArray stl = OcctPart::Stl(model, byFace, triangles);
  const QString path = QDir::current().absoluteFilePath(FileStem(spec) + QStringLiteral(".preview.stl"));
  // The mesh goes to disk before done is filled, so an answer never names a file that failed to be
  // written.
  if (!WriteMesh(path, stl, why)) return false;
  QJsonArray edgeReports;
  QJsonArray booleanReports;
  QJsonArray directReports;
  Reports(spec, edgeReports, booleanReports, directReports);
  const double volume = OcctPart::Measured(model).value("volumeMm3").toDouble();
  // The volume is measured once, on the finished part, so before and after carry the same number.
  // at(i) gives a copy, hence the replace that puts the changed report back.
  for (qsizetype i = 0; i < directReports.size(); ++i) {
    QJsonObject report = directReports.at(i).toObject();
    report.insert("volumeBeforeMm3", volume);
    report.insert("volumeAfterMm3", volume);
    directReports.replace(i, report);
  }
  done = QJsonObject{{"triangles", triangles},
                     {"byFace", byFace},
                     {"file", path},
                     {"volumeMm3", volume},
                     {"edgeReports", edgeReports},
                     {"booleanReports", booleanReports}};
  if (!directReports.isEmpty()) done.insert("directReports", directReports);
  // The mesh file as written, so that the window can say which mesh it drew.
  done.insert("bytes", double(stl.size()));
  // Hashed from memory, which matches the file because WriteMesh either wrote these bytes or found
  // them there already.
  done.insert("sha256",
              QString::fromLatin1(QCryptographicHash::hash(stl, QCryptographicHash::Sha256).toHex()));
  return true;
}

QJsonObject Subshapes(const QJsonObject& spec) {
  if (PartBoxes::On()) return PartBoxes::Subshapes(spec);
  return QJsonObject{{"listed", OcctPart::Listed(PreviewModel(spec))}};
}

bool Wrap(QJsonObject& spec, const QJsonObject& request, QString& why) {
  const QString address = request.value("address").toString();
  if (request.value("how").toString() != "wrap" || !request.value("node").isObject()) {
    why = "the stand-in takes a part node only as a wrap of a node";
    return false;
  }
  // The address is one key of the spec, such as "solid"; a dotted path into a deeper node is
  // refused.
  if (address.isEmpty() || address.contains('.') || !spec.value(address).isObject()) {
    why = QString("the spec has no node at %1").arg(address);
    return false;
  }
  QJsonObject node = request.value("node").toObject();
  // Only direct members of the new node are searched, in key order, and the first "$here" is
  // filled. With address "solid", {"kind": "fillet", "of": {"kind": "$here"}} becomes a fillet
  // whose "of" is the old solid. The loop must stop after the insert, since changing the object
  // can invalidate the iterator.
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (it.value().isObject() && it.value().toObject().value("kind").toString() == "$here") {
      node.insert(it.key(), spec.value(address));
      break;
    }
  }
  spec.insert(address, node);
  return true;
}

}  // namespace PartPreview

namespace PartPreview {

namespace {

// Missing or non-numeric entries read as 0, so an absent axis gives the zero vector.
P Point(const QJsonValue& v) {
  const QJsonArray a = v.toArray();
  return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()};
}

double Dot(const P& a, const P& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

QJsonArray Array(const P& p) {
  return QJsonArray{p.x, p.y, p.z};
}

}  // namespace

bool Measure(const QJsonObject& spec, const QJsonObject& request, QJsonObject& done, QString& why) {
  if (PartBoxes::On()) return PartBoxes::Measure(spec, request, done, why);
  const QString what = request.value("what").toString();
  QList<QJsonObject> picked;
  // MeasurePicked turns the request's tokens into entries of the list. It must leave at least one
  // in picked when it answers true, because length, area and radius read the first without asking
  // for the count.
  if (!PartBoxes::MeasurePicked(request, Subshapes(spec).value("listed").toArray(), picked, done, why)) return false;
  if (what == "length" || what == "area") {
    done.insert("value", picked[0].value("sizeMm").toDouble());
    done.insert("unit", what == "length" ? "mm" : "mm2");
    done.insert("method", "exact");
    return true;
  }
  // A round face or edge: the radius of its cylinder, sphere or circle.
  if (what == "radius") {
    if (!picked[0].value("radiusMm").isDouble()) {
      why = QString("%1 is not round, so it has no radius").arg(picked[0].value("token").toString());
      return false;
    }
    done.insert("value", picked[0].value("radiusMm").toDouble());
    done.insert("unit", "mm");
    done.insert("method", "exact");
    return true;
  }
  if (picked.size() != 2) {
    why = QString("the stand-in measures %1 only between two subshapes").arg(what);
    return false;
  }
  if (what == "angle") {
    const P na = Point(picked[0].value("axis"));
    const P nb = Point(picked[1].value("axis"));
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Axes (0,0,1) and (1,0,0) give 0 and so 90 degrees; opposite axes give 180,
    // not 0.
    const double c = std::max(-1.0, std::min(1.0, Dot(na, nb)));
    done.insert("value", std::acos(c) * 180 / M_PI);
    done.insert("unit", "deg");
    done.insert("method", "exact");
    return true;
  }
  if (what != "distance") {
    why = QString("the stand-in measures no %1").arg(what);
    return false;
  }
  std::array<double, 3> nearA{}, nearB{};
  double mm = 0;
  // The picked entries carry only a kind and an index, so the model is built again from the same
  // spec to find the shapes they number.
  if (!OcctPart::Distance(PreviewModel(spec), picked[0].value("kind").toString(), picked[0].value("index").toInt(),
                          picked[1].value("kind").toString(), picked[1].value("index").toInt(), nearA, nearB, mm)) {
    why = QString("the distance between %1 and %2 could not be measured").arg(picked[0].value("token").toString(), picked[1].value("token").toString());
    return false;
  }
  const P a{nearA[0], nearA[1], nearA[2]}, b{nearB[0], nearB[1], nearB[2]};
  done.insert("value", mm);
  done.insert("unit", "mm");
  done.insert("method", "exact");
  done.insert("basis", "nearest points");
  done.insert("nearestMm", QJsonArray{Array(a), Array(b)});
  return true;
}

bool Datum(QJsonArray& datums, const QJsonObject& spec, const QJsonObject& request, QString& why) {
  if (PartBoxes::On()) return PartBoxes::Datum(datums, spec, request, why);
  // A datum is placed on the bounding box and not on the shape itself, so both engines share
  // DatumOnBox.
  const PreviewBox box = PreviewBoxOf(spec);
  const double low[3] = {box.low.x, box.low.y, box.low.z};
  const double size[3] = {box.size.x, box.size.y, box.size.z};
  return PartBoxes::DatumOnBox(datums, low, size, request, why);
}

double VolumeMm3(const QJsonObject& spec) {
  if (PartBoxes::On()) return PartBoxes::VolumeMm3(spec);
  return OcctPart::Measured(PreviewModel(spec)).value("volumeMm3").toDouble();
}

namespace {

// The part's mass from the density of the material its spec names, beside the facts
// measured; nothing when it names none or no card gives its density.
void AddHandMass(const QJsonObject& spec, QJsonObject& facts) {
  const QString material = spec.value("material").toString();
  if (material.isEmpty()) return;
  double density = 0;
  QString source;
  QString why;
  const double volumeMm3 = facts.value("measured").toObject().value("volumeMm3").toDouble();
  // Without a density the reason goes into "massWhy" in place of "mass"; the facts as a whole
  // still stand.
  if (!MaterialsShelf::Density(material, density, source, why)) {
    facts.insert("massWhy", why);
    return;
  }
  // Written as a negation so that NaN is caught too. A missing "measured" reads as 0 and ends here
  // as well.
  if (!(volumeMm3 > 0)) {
    facts.insert("massWhy", QStringLiteral("the part has no volume to weigh"));
    return;
  }
  // A cubic millimetre is 1e-9 cubic metres: 1000 mm3 at 7850 kg/m3 weigh 7850 * 1000 * 1e-9 =
  // 0.00785 kg.
  facts.insert("mass", QJsonObject{{"kg", density * volumeMm3 * 1e-9}, {"densityKgM3", density}, {"source", source}});
}

}  // namespace

QJsonObject HandFacts(const QJsonObject& spec) {
  QJsonObject facts;
  if (PartBoxes::On()) {
    facts = PartBoxes::HandFacts(spec);
  } else {
    const OcctPart::Model model = PreviewModel(spec);
    QJsonObject measured = OcctPart::Measured(model);
    measured.insert("engine", Verbs::kEngineName);
    // QJsonObject writes its keys sorted and the compact form has no blanks, so the digest follows
    // the spec's content and not the layout of the file it was loaded from.
    const QByteArray compact = QJsonDocument(spec).toJson(QJsonDocument::Compact);
    facts = QJsonObject{
        {"name", spec.value("name").toString()},
        {"measured", measured},
        {"nodes", PartBoxes::FeatureNodesIn(spec.value("solid"))},
        {"faces", OcctPart::FaceCount(model)},
        {"edges", OcctPart::EdgeCount(model)},
        {"specSha256", QString::fromLatin1(QCryptographicHash::hash(compact, QCryptographicHash::Sha256).toHex())}};
  }
  // Must come after the facts are filled, since it takes the volume from their "measured" entry,
  // whichever engine wrote it.
  AddHandMass(spec, facts);
  return facts;
}

}  // namespace PartPreview
