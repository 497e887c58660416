// The render verbs, as far as the window's render panel asks them:
//
//   render <spec> [--force] [--host local|<address>]
//                    reads <name>.renderspec.json in the folder it runs in and has Blender
//                    render it in the background with Cycles: the part (an STL as it is,
//                    a STEP tessellated by Open CASCADE first) or the parts of an
//                    assembly record, in their looks, from the spec's camera or a named
//                    view fitted to the parts, under its lights or world, at its size and
//                    samples. It writes <name>.render.png and <name>.render.json beside the
//                    spec and answers with the record, whose figures are Blender's own
//                    (triangles, camera, render time, device). When Blender is not here or
//                    cannot render, it refuses with Blender's own reason and writes no
//                    picture. Without --host it sends the render to the render.host of
//                    config.yaml, and renders on this machine when none is set;
//                    anywhere but local the stand-in cannot reach, and it refuses,
//                    unless KESK_STANDIN_SERVER is "reach": then it renders here as if
//                    on the far machine and says so in "ranOn". Blender runs on the
//                    processors the engine may use, and the record says how many; the
//                    picture is kept without the date, time and file text Blender
//                    stamps into it, so the same spec gives the same bytes.
//
//   KESK_STANDIN_KEEP_SCRATCH  a folder: Blender's script, its scene file and the meshes it
//                              imports from the scratch folder are copied there, so that the
//                              same Blender command can be run on them again by hand or by a
//                              benchmark
//
// One progress line goes to standard error; the answer is one JSON object.
#include "BlenderRun.h"
#include "FeMesh.h"
#include "OcctPart.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <array>

namespace {

// Blender takes no larger picture.
constexpr int kRenderLargestSide = 65536;
// A part file larger than this is not a part a render of this engine reads.
constexpr qint64 kRenderLargestPart = qint64(512) << 20;

QString RenderSha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

int RenderRefuse(const QString& sentence) {
  Verbs::Say(sentence);
  return 1;
}

bool RenderWrite(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A file of the scratch folder, which nobody keeps: no need to make it safe on the disk
// before Blender reads it.
bool RenderScratchWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QJsonArray RenderThree(double x, double y, double z) { return QJsonArray{x, y, z}; }

// The engine's looks: Blender's Principled surface of each.
struct RenderLook {
  const char* kind;
  const char* colour;
  double metallic;
  double roughness;
};
constexpr std::array<RenderLook, 3> kRenderLooks{{{"metal", "#b8bcc2", 1.0, 0.3},
                                                  {"plastic", "#8c8c8c", 0.0, 0.45},
                                                  {"rubber", "#2a2a2a", 0.0, 0.9}}};

const RenderLook* RenderLookNamed(const QString& kind) {
  for (const RenderLook& look : kRenderLooks)
    if (kind == QLatin1String(look.kind)) return &look;
  return nullptr;
}

// A plain relative name below the folder the verb runs in.
bool RenderInsideFolder(const QString& name) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('-'))) return false;
  const QString clean = QDir::cleanPath(name);
  return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../")) && !clean.startsWith(QLatin1Char('/'));
}

// One part as Blender is to import it, and as the record names it.
struct RenderPart {
  QString name;
  QString path;    // as the spec or the assembly names it
  QString mesh;    // the STL Blender reads: the part itself, or its tessellation in the scratch folder
  QString meshShown;
  QByteArray sha;  // of the part file
  std::array<double, 3> atMm{0, 0, 0};
  double angleDeg = 0;
  const RenderLook* look = nullptr;
};

bool RenderIsStep(const QString& path) {
  const QString lower = path.toLower();
  return lower.endsWith(QLatin1String(".step")) || lower.endsWith(QLatin1String(".stp"));
}

// Reads the part file, and tessellates a STEP into the scratch folder for Blender.
bool RenderPrepare(RenderPart& part, const QDir& scratch, int index, bool& tessellated, QString& why) {
  const QFileInfo info(part.path);
  const QString lower = part.path.toLower();
  if (!info.isFile() || info.size() > kRenderLargestPart) {
    why = QStringLiteral("%1 is not a file beside the spec, so there is nothing to render").arg(part.path);
    return false;
  }
  QFile file(part.path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("render cannot read %1: %2").arg(part.path, file.errorString());
    return false;
  }
  part.sha = file.readAll();
  if (lower.endsWith(QLatin1String(".stl"))) {
    part.mesh = info.absoluteFilePath();
    part.meshShown = info.fileName();
    return true;
  }
  if (!RenderIsStep(part.path)) {
    why = QStringLiteral("%1 is neither an STL nor a STEP file, so the render cannot import it").arg(part.path);
    return false;
  }
  OcctPart::Model model;
  const QJsonObject spec{{"solid", QJsonObject{{"kind", "step"}, {"file", info.fileName()}}}};
  if (!OcctPart::Build(spec, info.absoluteDir(), model, why) || model.IsNull()) {
    why = QStringLiteral("%1 could not be tessellated for the render: %2")
              .arg(part.path, why.isEmpty() ? QStringLiteral("it holds no solid") : why);
    return false;
  }
  QJsonArray byFace;
  int triangles = 0;
  const QByteArray stl = OcctPart::Stl(model, byFace, triangles);
  const QString name = QStringLiteral("part%1.stl").arg(index + 1);
  QFile out(scratch.filePath(name));
  if (!out.open(QIODevice::WriteOnly) || out.write(stl) != stl.size() || !out.flush()) {
    why = QStringLiteral("the tessellation of %1 could not be written for Blender: %2").arg(part.path, out.errorString());
    return false;
  }
  out.close();
  FeMesh::KeepScratchFile(out.fileName());
  part.mesh = name;
  part.meshShown = QStringLiteral("%1, tessellated").arg(info.fileName());
  tessellated = true;
  return true;
}

// The parts of an assembly record: each placed part, where the record placed it.
bool RenderAssemblyParts(const QString& assembly, const QJsonObject& looks, QList<RenderPart>& parts, QString& why) {
  QFile file(assembly);
  if (!QFileInfo(assembly).isFile() || QFileInfo(assembly).size() > (qint64(16) << 20) ||
      !file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("%1 is not a file beside the spec, so there is nothing to render").arg(assembly);
    return false;
  }
  const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
  for (const QJsonValue& value : record.value(QLatin1String("parts")).toArray()) {
    const QJsonObject entry = value.toObject();
    if (entry.value(QLatin1String("kind")).toString() == QLatin1String("assembly")) continue;
    RenderPart part;
    part.name = entry.value(QLatin1String("name")).toString();
    part.path = entry.value(QLatin1String("path")).toString();
    if (!RenderInsideFolder(part.path)) {
      why = QStringLiteral("the assembly's part %1 names %2, which is not a file in this folder").arg(part.name, part.path);
      return false;
    }
    const QJsonArray at = entry.value(QLatin1String("atMm")).toArray();
    for (int k = 0; k < 3 && at.size() == 3; ++k) part.atMm[size_t(k)] = at.at(k).toDouble();
    part.angleDeg = entry.value(QLatin1String("turnedDeg")).toDouble();
    part.look = RenderLookNamed(looks.value(part.name).toString(looks.value(QLatin1String("*")).toString("plastic")));
    parts << part;
  }
  if (parts.isEmpty()) {
    why = QStringLiteral("%1 places no part, so there is nothing to render").arg(assembly);
    return false;
  }
  return true;
}

// The size of a PNG from its header; false when the bytes are not a PNG.
bool RenderPngSize(const QByteArray& png, int& width, int& height) {
  if (png.size() < 24 || !png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) return false;
  const auto word = [&png](int at) {
    return (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
           (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
  };
  width = int(word(16));
  height = int(word(20));
  return true;
}

// The PNG without its text and time chunks. Blender stamps the date and time of the
// render, how long it took and the scratch file's name into every picture, so two runs
// of one spec would differ in those bytes alone. False when the bytes do not walk as
// PNG chunks up to IEND.
bool RenderPngWithoutStamp(const QByteArray& png, QByteArray& kept) {
  static const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
  if (!png.startsWith(kSignature)) return false;
  kept = kSignature;
  qsizetype at = kSignature.size();
  while (at + 12 <= png.size()) {
    const quint32 length = (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
                           (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
    if (length > quint32(png.size() - at - 12)) return false;
    const QByteArray type = png.mid(at + 4, 4);
    const qsizetype whole = 12 + qsizetype(length);
    static const QList<QByteArray> kStamps{"tEXt", "zTXt", "iTXt", "tIME"};
    if (!kStamps.contains(type)) kept += png.mid(at, whole);
    at += whole;
    if (type == "IEND") return true;
  }
  return false;
}

int Render(const QStringList& args) {
  QElapsedTimer wall;
  wall.start();
  const QStringList operands = Verbs::Operands(args, 1);
  QString specName;
  QString host;
  bool force = false;
  for (int i = 0; i < operands.size(); ++i) {
    if (operands[i] == QLatin1String("--json")) {
      continue;
    } else if (operands[i] == QLatin1String("--force")) {
      force = true;
    } else if (operands[i] == QLatin1String("--host")) {
      if (i + 1 >= operands.size()) return RenderRefuse("render: --host needs local or an address");
      host = operands[++i];
    } else if (operands[i].startsWith(QLatin1String("--"))) {
      return RenderRefuse(QString("render does not take %1").arg(operands[i]));
    } else if (specName.isEmpty()) {
      specName = operands[i];
    } else {
      return RenderRefuse("render takes one spec");
    }
  }
  if (specName.isEmpty()) return RenderRefuse("render needs a render spec");
  // Without --host the render goes where config.yaml's render.host says.
  // A far machine named with --host answers as KESK_STANDIN_SERVER says (ServerVerbs.cpp).
  const int farCode = Verbs::FarAnswer(operands, QStringLiteral("render"));
  if (farCode >= 0) return farCode;
  const bool reached = !host.isEmpty() && host != QLatin1String("local");
  if (host.isEmpty()) host = Verbs::ConfigValue(QStringLiteral("render.host"));
  // No render host set, or one set to nothing, is this machine.
  if (host.isEmpty()) host = QStringLiteral("local");
  const bool far = host != QLatin1String("local");
  if (far && !reached && qgetenv("KESK_STANDIN_SERVER") != "reach")
    return RenderRefuse(
        "the stand-in engine reaches no render host: it renders on this machine only, with --host local");
  QFile specFile(specName);
  if (!specFile.open(QIODevice::ReadOnly)) return RenderRefuse(QString("render cannot read %1").arg(specName));
  const QByteArray specBytes = specFile.readAll();
  const QJsonDocument document = QJsonDocument::fromJson(specBytes);
  if (!document.isObject()) return RenderRefuse(QString("%1 is not a JSON object").arg(specName));
  const QJsonObject spec = document.object();
  const QString name = spec.value("name").toString();
  static const QRegularExpression kName("^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$");
  if (!kName.match(name).hasMatch()) return RenderRefuse(QString("%1 is not a render name the engine takes").arg(name));

  const QJsonArray resolution = spec.value("resolution").toArray();
  const int width = resolution.at(0).toInt();
  const int height = resolution.at(1).toInt();
  if (width < 16 || height < 16 || width > kRenderLargestSide || height > kRenderLargestSide)
    return RenderRefuse(QString("the engine renders pictures of 16 to %1 px a side, not %2 x %3")
                            .arg(kRenderLargestSide)
                            .arg(width)
                            .arg(height));
  const int samples = spec.value("samples").toInt(64);
  if (samples < 1) return RenderRefuse(QString("a render takes 1 sample or more, not %1").arg(samples));
  const QString device = spec.value("device").toString("cpu");
  if (!QStringList{"cpu", "cuda", "optix", "metal"}.contains(device))
    return RenderRefuse(QString("the device %1 is not one Cycles takes: cpu, cuda, optix or metal").arg(device));
  const QJsonObject looks = spec.value("materials").toObject();
  for (auto it = looks.begin(); it != looks.end(); ++it)
    if (!RenderLookNamed(it.value().toString()))
      // The key "*" stands for every part of the scene, and the sentence says so in words.
      return RenderRefuse(QString("the look %1 asked for %2 is not one the engine has: metal, plastic or rubber")
                              .arg(it.value().toString(), it.key() == QLatin1String("*") ? QString("every part")
                                                                                        : it.key()));
  const QJsonObject world = spec.value("world").toObject();
  const QString preset = world.value("preset").toString();
  const QString lighting = spec.value("lighting").toString("studio");
  const QString background = spec.value("background").toString("#ffffff");
  static const QRegularExpression kColour("^#[0-9A-Fa-f]{6}$");
  if (spec.contains("world")) {
    if (preset.isEmpty()) return RenderRefuse("the spec's world names no preset");
    const QString ground = world.value("ground").toString("none");
    if (!QStringList{"none", "shadow", "grass", "concrete"}.contains(ground))
      return RenderRefuse(QString("the ground %1 is not one the engine has: none, shadow, grass or concrete").arg(ground));
    if (preset == QLatin1String("outdoor") && !world.value("sun").toObject().value("elevationDeg").isDouble())
      return RenderRefuse("the outdoor world's sun has no elevationDeg and azimuthDeg");
  } else {
    if (!QStringList{"studio", "sun", "soft"}.contains(lighting))
      return RenderRefuse(QString("the lighting %1 is not one the engine has: studio, sun or soft").arg(lighting));
    if (background != QLatin1String("transparent") && !kColour.match(background).hasMatch())
      return RenderRefuse(
          QString("the background %1 is neither a colour such as #ffffff nor transparent").arg(background));
  }
  const QJsonObject camera = spec.value("camera").toObject();
  const bool named = camera.contains("view") || !spec.contains("camera");
  if (!named) {
    const QJsonArray a = camera.value("atMm").toArray();
    const QJsonArray b = camera.value("lookAtMm").toArray();
    const double lens = camera.value("lensMm").toDouble(50);
    if (a.size() != 3 || b.size() != 3 || lens < 10 || lens > 300)
      return RenderRefuse("the spec's camera needs atMm, lookAtMm and a lens of 10 to 300 mm");
  }

  const QString assembly = spec.value("assembly").toString();
  const QString of = assembly.isEmpty() ? spec.value("of").toString() : assembly;
  if (of.isEmpty() || !RenderInsideFolder(of) || !QFileInfo(of).isFile())
    return RenderRefuse(QString("%1 is not a file beside the spec, so there is nothing to render").arg(of));
  QList<RenderPart> parts;
  QString why;
  if (!assembly.isEmpty()) {
    if (!RenderAssemblyParts(assembly, looks, parts, why)) return RenderRefuse(why);
  } else {
    RenderPart part;
    part.name = QFileInfo(of).completeBaseName();
    part.path = of;
    part.look = RenderLookNamed(looks.value(part.name).toString(looks.value("*").toString("plastic")));
    parts << part;
  }
  const QString pngName = name + ".render.png";
  const QString recordName = name + ".render.json";
  if (!force && QFileInfo::exists(pngName) && !QFileInfo::exists(recordName))
    return RenderRefuse(QString("%1 is already there and no record of this engine says it made it; --force "
                                "overwrites it")
                            .arg(pngName));
  const QString blender = BlenderRun::Program(QStringLiteral("the render"), why);
  if (blender.isEmpty()) return RenderRefuse(why);

  QTemporaryDir scratch;
  if (!scratch.isValid()) return RenderRefuse(QString("no scratch folder for the render: %1").arg(scratch.errorString()));
  const QDir scratchDir(scratch.path());
  bool tessellated = false;
  QJsonArray partsAsked;
  QByteArray ofBytes;
  for (int i = 0; i < parts.size(); ++i) {
    RenderPart& part = parts[i];
    if (!RenderPrepare(part, scratchDir, i, tessellated, why)) return RenderRefuse(why);
    partsAsked.append(QJsonObject{{"mesh", part.mesh},
                                  {"shown", part.path},
                                  {"atMm", RenderThree(part.atMm[0], part.atMm[1], part.atMm[2])},
                                  {"angleDeg", part.angleDeg},
                                  {"look", QJsonObject{{"kind", part.look->kind},
                                                       {"colour", part.look->colour},
                                                       {"metallic", part.look->metallic},
                                                       {"roughness", part.look->roughness}}}});
  }
  if (assembly.isEmpty()) {
    ofBytes = parts.first().sha;
  } else {
    QFile file(assembly);
    if (file.open(QIODevice::ReadOnly)) ofBytes = file.readAll();
  }
  QJsonObject scene{{"parts", partsAsked},
                    {"resolution", QJsonArray{width, height}},
                    {"samples", samples},
                    {"device", device},
                    {"denoise", spec.value("denoise").toBool()},
                    {"picture", "render.png"},
                    {"facts", "facts.json"},
                    {"camera", named ? QJsonObject{{"view", camera.value("view").toString("iso")}} : camera}};
  if (spec.contains("world")) {
    scene.insert("world", world);
  } else {
    scene.insert("lighting", lighting);
    scene.insert("background", background);
  }
  const QString script = QStringLiteral("scene.py");
  const QString job = QStringLiteral("scene.json");
  if (!RenderScratchWrite(scratchDir.filePath(script), BlenderRun::RenderScript()) ||
      !RenderScratchWrite(scratchDir.filePath(job), QJsonDocument(scene).toJson()))
    return RenderRefuse("the scene for Blender could not be written in the scratch folder");
  FeMesh::KeepScratchFile(scratchDir.filePath(script));
  FeMesh::KeepScratchFile(scratchDir.filePath(job));

  Verbs::Say(QString("Blender is rendering %1 at %2 x %3 px with %4 samples, in the background")
                 .arg(name)
                 .arg(width)
                 .arg(height)
                 .arg(samples));
  if (!BlenderRun::Run(blender, scratch.path(), script, job, QStringLiteral("Blender could not render %1").arg(name), why))
    return RenderRefuse(why);
  QFile factsFile(scratchDir.filePath("facts.json"));
  QFile picture(scratchDir.filePath("render.png"));
  const QJsonObject facts =
      factsFile.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(factsFile.readAll()).object() : QJsonObject();
  const QByteArray drawn = picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
  QByteArray png;
  int drawnWidth = 0;
  int drawnHeight = 0;
  if (facts.isEmpty() || !RenderPngWithoutStamp(drawn, png) || !RenderPngSize(png, drawnWidth, drawnHeight))
    return RenderRefuse(QString("Blender ended without writing the picture of %1 or the facts of its render").arg(name));
  if (drawnWidth != width || drawnHeight != height)
    return RenderRefuse(QString("Blender drew %1 x %2 px where %3 x %4 px were asked for")
                            .arg(drawnWidth)
                            .arg(drawnHeight)
                            .arg(width)
                            .arg(height));
  if (!RenderWrite(pngName, png)) return RenderRefuse(QString("the Kesk stand-in engine could not write %1").arg(pngName));

  const QJsonObject used = facts.value("camera").toObject();
  QJsonObject cameraOut{{"atMm", used.value("atMm")}, {"lookAtMm", used.value("lookAtMm")}, {"lensMm", used.value("lensMm")}};
  if (named) cameraOut.insert("view", camera.value("view").toString("iso"));
  const QJsonArray partFacts = facts.value("parts").toArray();
  QJsonArray partsOut;
  for (int i = 0; i < parts.size(); ++i) {
    const RenderPart& part = parts[i];
    partsOut.append(QJsonObject{{"name", part.name},
                                {"path", part.path},
                                {"sha256", RenderSha(part.sha)},
                                {"mesh", part.meshShown},
                                {"triangles", partFacts.at(i).toObject().value("triangles").toInt()},
                                {"atMm", RenderThree(part.atMm[0], part.atMm[1], part.atMm[2])},
                                {"rotate", QJsonObject{{"axis", RenderThree(0, 0, 1)}, {"angleDeg", part.angleDeg}}},
                                {"material", QJsonObject{{"kind", part.look->kind},
                                                         {"colour", part.look->colour},
                                                         {"roughness", part.look->roughness}}}});
  }
  const QString version = facts.value("blender").toString();
  const QJsonObject deviceFacts = facts.value("device").toObject();
  QJsonObject deviceOut{{"asked", device}, {"cycles", deviceFacts.value("cycles")}, {"used", deviceFacts.value("used")}};
  if (deviceFacts.contains("threads")) deviceOut.insert("threads", deviceFacts.value("threads"));
  const QString hdri = facts.value("hdri").toString();
  QString lit = lighting;
  QString behind = background;
  if (spec.contains("world")) {
    lit = hdri.isEmpty() ? QString("the %1 world").arg(preset) : QString("the %1 world, Blender's own %2.exr").arg(preset, hdri);
    behind = preset == QLatin1String("studio") ? QStringLiteral("#ffffff") : lit;
  }
  QString cameraAsked =
      named ? QString("the %1 view, fitted to the part with a 50 mm lens").arg(camera.value("view").toString("iso"))
            : QString("the camera of the spec, a %1 mm lens").arg(camera.value("lensMm").toDouble(50));
  QJsonArray mismatches = facts.value("mismatches").toArray();
  QJsonObject record{
      {"name", name},
      {"specSha256", RenderSha(specBytes)},
      {"engine", BlenderRun::EngineName(version)},
      {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
      {"of", QJsonObject{{"path", of}, {"sha256", RenderSha(ofBytes)}}},
      {"parts", partsOut},
      {"image", QJsonObject{{"path", pngName}, {"sha256", RenderSha(png)}, {"width", width}, {"height", height},
                            {"bytes", qint64(png.size())}}},
      {"camera", cameraOut},
      {"lighting", lit},
      {"background", behind},
      {"samples", samples},
      {"seed", 0},
      {"denoise", facts.value("denoised").toBool()},
      {"viewTransform", "Standard"},
      {"device", deviceOut},
      {"triangles", facts.value("triangles").toInt()},
      {"ranOn", QJsonObject{{"where", "local"}, {"said", "this machine"}}},
      {"renderSeconds", facts.value("renderSeconds").toDouble()},
      {"wallSeconds", wall.nsecsElapsed() / 1e9},
      {"sameImageWhen", QString("the same spec on Blender %1 with Cycles on the CPU gives the same picture, byte for "
                                "byte: the seed is 0, the sampling fixed, and the PNG carries no date or time")
                            .arg(version)},
      {"askedFor", QJsonArray{QString("%1 x %2 px, %3 samples").arg(width).arg(height).arg(samples), cameraAsked}},
      {"mismatches", mismatches},
      {"adaptiveSampling", false},
      {"onlineAccess", false}};
  if (tessellated)
    record.insert("tessellatedWith", QString("%1, in the Kesk stand-in engine").arg(OcctPart::KernelVersion()));
  if (far) {
    record.insert("ranOn", QJsonObject{{"where", "ssh"},
                                       {"said", QString("the stand-in on this machine, in place of %1").arg(host)},
                                       {"from", reached ? "--host" : "render.host"}});
    record.insert("sameImageWhen",
                  "the stand-in reached no far machine: this machine's Blender rendered it, and the same spec gives "
                  "the same picture here");
  }
  if (!RenderWrite(recordName, QJsonDocument(record).toJson()))
    return RenderRefuse(QString("the Kesk stand-in engine could not write %1").arg(recordName));
  Verbs::PrintJson(record);
  return 0;
}

// render family
const Verbs::Registration render({"render"}, Render);

}  // namespace

// An 8-bit RGB (or RGBA for a transparent background) PNG: a vertical grey ramp with
// a darker block where the subject stands.
QByteArray Verbs::GreyRampPng(int width, int height, bool alpha) {
  const int channels = alpha ? 4 : 3;
  QByteArray raw;
  raw.reserve(qsizetype(height) * (1 + qsizetype(width) * channels));
  for (int y = 0; y < height; ++y) {
    raw.append('\0');
    const int ramp = 235 - (60 * y) / qMax(1, height - 1);
    for (int x = 0; x < width; ++x) {
      const bool block = x > width * 3 / 8 && x < width * 5 / 8 && y > height * 3 / 10 && y < height * 7 / 10;
      const char grey = char(block ? 96 : ramp);
      raw.append(grey).append(grey).append(char(block ? 110 : ramp));
      if (alpha) raw.append(char(block ? 255 : 0));
    }
  }
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  const auto bigEndian = [](QByteArray& out, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((value >> shift) & 0xff));
  };
  const auto chunk = [&bigEndian](QByteArray& out, const char* type, const QByteArray& data) {
    bigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    bigEndian(out, Verbs::Crc32(typed));
  };
  bigEndian(header, quint32(width));
  bigEndian(header, quint32(height));
  header.append(char(8)).append(char(alpha ? 6 : 2)).append('\0').append('\0').append('\0');
  chunk(png, "IHDR", header);
  // qCompress writes a zlib stream after a four-byte length of its own.
  chunk(png, "IDAT", qCompress(raw, 6).mid(4));
  chunk(png, "IEND", QByteArray());
  return png;
}
