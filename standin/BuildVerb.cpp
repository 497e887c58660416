// The build verb: cad build SPEC [--json]
//
// Builds the part a spec describes on Open CASCADE (OcctPart) in the folder it runs in:
// name.stl (its tessellation as binary STL), name.step and name.cadbuild.json, name being the spec's "name" when that
// can be a file name (Verbs::FileNameFits), else the spec's complete base name less any
// ".cadspec" with any leading "-" or "." dropped. When the spec names a "material" the record
// carries the part's mass and its inertia about the centre of mass; a spec's
// "configurations" (name -> {parameter: number}) builds the first by name and lists
// the others as not built. With --json the record is printed on standard output.
//
// Test behaviour, all unset by default:
//   KESK_STANDIN_BUILD_FAIL         "1": the record is written and printed, then exit 1
//   KESK_STANDIN_BUILD_NO_MEASURED  "1": the record has no "measured" member
//   KESK_STANDIN_BUILD_STL_PATH     a text: the record's stl.path, whatever file it names or not
//   KESK_STANDIN_MODEL              "boxes": builds the placeholder box of the spec (PartBoxes.h)

#include "MaterialsOwn.h"
#include "OcctPart.h"
#include "PartBoxes.h"
#include "PartPad.h"
#include "RecordWriter.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>

namespace {

// Densities the stand-in knows by name, then the material's card; water's for a name
// neither knows.
double DensityOf(const QString& material, QString& source) {
  const QString lower = material.toLower();
  if (lower.contains("steel")) {
    source = QStringLiteral("the stand-in's steel, 7850 kg/m3");
    return 7850;
  }
  if (lower.contains("alumin")) {
    source = QStringLiteral("the stand-in's aluminium, 2700 kg/m3");
    return 2700;
  }
  double carded = 0;
  QString noCard;
  if (MaterialsShelf::Density(material, carded, source, noCard)) return carded;
  source = QStringLiteral("the stand-in knows no density for %1 and took water's").arg(material);
  return 1000;
}

// The spec's own "name" when it can be a file name, else the spec file's
// base name.
QString PartName(const QString& spec, const QJsonObject& read) {
  const QString named = read.value("name").toString();
  if (Verbs::FileNameFits(named)) return named;
  QString name = QFileInfo(spec).completeBaseName();
  // A part's spec named "<part>.cadspec.json" builds files named after the part.
  if (name.endsWith(QLatin1String(".cadspec"))) name.chop(8);
  while (name.startsWith('-') || name.startsWith('.')) name.remove(0, 1);
  return name.isEmpty() ? QStringLiteral("part") : name;
}

QString BuildSha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Writes name.stl and name.step of the built part in the working folder, and gives the
// record that names them with the part's measured facts.
bool WriteBuilt(const QString& name, const QJsonObject& spec, const OcctPart::Model& model, QJsonObject& record,
                QString& why) {
  const QDir here = QDir::current();
  QJsonArray byFace;
  int triangles = 0;
  const QByteArray stl = OcctPart::Stl(model, byFace, triangles);
  QSaveFile stlFile(here.filePath(name + ".stl"));
  if (!stlFile.open(QIODevice::WriteOnly) || stlFile.write(stl) != stl.size() || !stlFile.commit()) {
    why = QStringLiteral("could not write %1.stl: %2").arg(name, stlFile.errorString());
    return false;
  }
  if (!OcctPart::WriteStep(model, here.filePath(name + ".step"), why)) return false;
  QFile stepFile(here.filePath(name + ".step"));
  const QByteArray step = stepFile.open(QIODevice::ReadOnly) ? stepFile.readAll() : QByteArray();
  QJsonObject measured = OcctPart::Measured(model);
  measured.insert("engine", Verbs::kEngineName);
  record = QJsonObject{{"name", name},
                       {"specSha256", BuildSha(QJsonDocument(spec).toJson(QJsonDocument::Compact))},
                       {"engine", Verbs::kEngineName},
                       {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                       {"step", QJsonObject{{"path", name + ".step"}, {"sha256", BuildSha(step)}}},
                       {"stl", QJsonObject{{"path", name + ".stl"}, {"sha256", BuildSha(stl)}}},
                       {"measured", measured},
                       {"askedFor", QJsonArray()},
                       {"mismatches", QJsonArray()}};
  return true;
}

bool On(const char* name) {
  return qgetenv(name) == "1";
}

// The record's configuration and the test behaviour, then the record written, printed
// with --json and said.
int Finish(const QStringList& args, const QString& name, const QJsonObject& spec, QJsonObject record) {
  const QJsonObject configurations = spec.value("configurations").toObject();
  if (!configurations.isEmpty()) {
    const QStringList names = configurations.keys();
    QJsonObject parameters;
    const QJsonObject built = configurations.value(names.first()).toObject();
    for (auto it = built.begin(); it != built.end(); ++it)
      if (it.value().isDouble()) parameters.insert(it.key(), it.value());
    record["configuration"] = QJsonObject{
        {"name", names.first()}, {"parameters", parameters}, {"notBuilt", QJsonArray::fromStringList(names.mid(1))}};
  }
  const QJsonArray size = record.value("measured").toObject().value("sizeMm").toArray();
  if (On("KESK_STANDIN_BUILD_NO_MEASURED")) record.remove("measured");
  if (qEnvironmentVariableIsSet("KESK_STANDIN_BUILD_STL_PATH")) {
    record["stl"] = QJsonObject{{"path", qEnvironmentVariable("KESK_STANDIN_BUILD_STL_PATH")}};
  }

  QSaveFile out(QDir::current().filePath(name + ".cadbuild.json"));
  const QByteArray bytes = QJsonDocument(record).toJson();
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    Verbs::Say(QStringLiteral("could not write %1.cadbuild.json: %2").arg(name, out.errorString()));
    return 1;
  }
  if (Verbs::WantsJson(args)) Verbs::PrintJson(record);
  if (On("KESK_STANDIN_BUILD_FAIL")) {
    Verbs::Say(QStringLiteral("the stand-in was told to fail this build of %1").arg(name));
    return 1;
  }
  Verbs::Say(QStringLiteral("built %1: %2 x %3 x %4 mm")
                 .arg(name)
                 .arg(size.at(0).toDouble())
                 .arg(size.at(1).toDouble())
                 .arg(size.at(2).toDouble()));
  return 0;
}

// The placeholder's build (KESK_STANDIN_MODEL "boxes"): the box of the spec, with the
// box's mass and inertia.
int BuildBox(const QStringList& args, const QString& file, const QJsonObject& spec) {
  double low[3], size[3];
  PartPad::SpecBox(spec, QDir::current(), low, size);
  const QString name = PartName(file, spec);
  QJsonObject record;
  QString why;
  if (!RecordWriter::WriteBuiltBox(QDir::current(), name, low, size, record, why)) {
    Verbs::Say(why);
    return 1;
  }
  const QString material = spec.value("material").toString();
  if (!material.isEmpty()) {
    QString source;
    const double density = DensityOf(material, source);
    const double kg = density * size[0] * size[1] * size[2] * 1e-9;
    const double x2 = size[0] * size[0], y2 = size[1] * size[1], z2 = size[2] * size[2];
    record["mass"] = QJsonObject{{"kg", kg}, {"densityKgM3", density}, {"source", source}};
    record["inertia"] = QJsonObject{{"kgMm2", QJsonArray{QJsonArray{kg * (y2 + z2) / 12, 0, 0},
                                                         QJsonArray{0, kg * (x2 + z2) / 12, 0},
                                                         QJsonArray{0, 0, kg * (x2 + y2) / 12}}},
                                    {"about", "centre of mass"},
                                    {"axes", "the spec's axes"}};
  }
  return Finish(args, name, spec, record);
}

int Build(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1) {
    Verbs::Say("cad build takes one part spec");
    return 2;
  }
  QFile file(operands.first());
  if (!QFileInfo(operands.first()).isFile() || !file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 is not a file here, so there is no spec to build").arg(operands.first()));
    return 1;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.read(4 << 20), &error);
  if (!document.isObject()) {
    Verbs::Say(QStringLiteral("%1 is not a part spec: %2").arg(operands.first(), error.errorString()));
    return 1;
  }
  const QJsonObject spec = document.object();
  if (PartBoxes::On()) return BuildBox(args, operands.first(), spec);
  OcctPart::Model model;
  QString why;
  if (!OcctPart::Build(spec, QDir::current(), model, why)) {
    Verbs::Say(why);
    return 1;
  }
  if (model.IsNull()) {
    Verbs::Say(QStringLiteral("%1 has no solid to build").arg(operands.first()));
    return 1;
  }
  const QString name = PartName(operands.first(), spec);
  QJsonObject record;
  if (!WriteBuilt(name, spec, model, record, why)) {
    Verbs::Say(why);
    return 1;
  }

  const QString material = spec.value("material").toString();
  if (!material.isEmpty()) {
    QString source;
    const double density = DensityOf(material, source);
    double kg = 0;
    std::array<std::array<double, 3>, 3> inertia{};
    OcctPart::Mass(model, density, kg, inertia);
    QJsonArray rows;
    for (const auto& row : inertia) rows.append(QJsonArray{row[0], row[1], row[2]});
    record["mass"] = QJsonObject{{"kg", kg}, {"densityKgM3", density}, {"source", source}};
    record["inertia"] = QJsonObject{{"kgMm2", rows}, {"about", "centre of mass"}, {"axes", "the spec's axes"}};
  }
  return Finish(args, name, spec, record);
}

const Verbs::Registration cadBuild({"cad", "build"}, Build);

}  // namespace
