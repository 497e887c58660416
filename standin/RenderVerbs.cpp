// The render verbs, as far as the window's render panel asks them:
//
//   render <spec> [--force] [--host local|<address>]
//                    reads <name>.renderspec.json in the folder it runs in, draws a
//                    picture of its own (a shaded backdrop with the subject's place
//                    marked; the stand-in has no Blender and models no scene), writes
//                    <name>.render.png and <name>.render.json beside the spec and answers
//                    with the record. Without --host it sends the render to the
//                    render.host of config.yaml; anywhere but local the stand-in cannot
//                    reach, and it refuses, unless KESK_STANDIN_SERVER is "reach": then
//                    it renders here as if on the far machine and says so in "ranOn". A
//                    spec without a camera gets the one the stand-in stands at for the
//                    named views.
//
// One progress line goes to standard error; the answer is one JSON object.
#include "Verbs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QRegularExpression>
#include <QThread>

namespace {

constexpr int kRenderLargestSide = 4096;

QString RenderSha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

int RenderRefuse(const QString& sentence) {
  Verbs::Say(sentence);
  return 1;
}

void RenderBigEndian(QByteArray& out, quint32 value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char((value >> shift) & 0xff));
}

void RenderChunk(QByteArray& png, const char* type, const QByteArray& data) {
  RenderBigEndian(png, quint32(data.size()));
  const QByteArray typed = QByteArray(type) + data;
  png.append(typed);
  RenderBigEndian(png, Verbs::Crc32(typed));
}

bool RenderWrite(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QJsonArray RenderThree(double x, double y, double z) { return QJsonArray{x, y, z}; }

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
  const QString assembly = spec.value("assembly").toString();
  const QString of = assembly.isEmpty() ? spec.value("of").toString() : assembly;
  QFile subject(of);
  if (of.isEmpty() || !QFileInfo(of).isFile() || !subject.open(QIODevice::ReadOnly))
    return RenderRefuse(QString("%1 is not a file beside the spec, so there is nothing to render").arg(of));
  const QByteArray subjectBytes = subject.readAll();
  const QJsonArray resolution = spec.value("resolution").toArray();
  const int width = resolution.at(0).toInt();
  const int height = resolution.at(1).toInt();
  if (width < 16 || height < 16 || width > kRenderLargestSide || height > kRenderLargestSide)
    return RenderRefuse(QString("the stand-in draws pictures of 16 to %1 px a side, not %2 x %3")
                            .arg(kRenderLargestSide)
                            .arg(width)
                            .arg(height));
  const QString pngName = name + ".render.png";
  const QString recordName = name + ".render.json";
  if (!force && QFileInfo::exists(pngName) && !QFileInfo::exists(recordName))
    return RenderRefuse(QString("%1 is already there and no record of this engine says it made it; --force "
                                "overwrites it")
                            .arg(pngName));
  Verbs::Say(QString("stand-in: drawing %1 at %2 x %3 px").arg(name).arg(width).arg(height));
  const bool transparent = spec.value("background").toString() == QLatin1String("transparent");
  QElapsedTimer drawing;
  drawing.start();
  const QByteArray png = Verbs::GreyRampPng(width, height, transparent);
  const double renderSeconds = drawing.nsecsElapsed() / 1e9;
  if (!RenderWrite(pngName, png)) return RenderRefuse(QString("the stand-in could not write %1").arg(pngName));

  const QJsonObject camera = spec.value("camera").toObject();
  QJsonObject cameraOut;
  if (camera.contains("view") || !spec.contains("camera")) {
    // The stand-in fits no view to a box: it stands at one place for every named view.
    cameraOut = QJsonObject{{"atMm", RenderThree(300, -300, 300)}, {"lookAtMm", RenderThree(0, 0, 0)}, {"lensMm", 50}};
    if (camera.contains("view")) cameraOut.insert("view", camera.value("view"));
  } else {
    cameraOut = QJsonObject{
        {"atMm", camera.value("atMm")}, {"lookAtMm", camera.value("lookAtMm")}, {"lensMm", camera.value("lensMm")}};
  }
  const QJsonObject looks = spec.value("materials").toObject();
  const QString look = looks.value(QFileInfo(of).completeBaseName()).toString(looks.value("*").toString("plastic"));
  const QJsonArray parts{QJsonObject{{"name", QFileInfo(of).completeBaseName()},
                                     {"path", of},
                                     {"sha256", RenderSha(subjectBytes)},
                                     {"mesh", QFileInfo(of).fileName()},
                                     {"triangles", 0},
                                     {"atMm", RenderThree(0, 0, 0)},
                                     {"rotate", QJsonObject{{"axis", RenderThree(0, 0, 1)}, {"angleDeg", 0}}},
                                     {"material", QJsonObject{{"kind", look}, {"colour", "#8c8c8c"}, {"roughness", 0.5}}}}};
  const QString lower = of.toLower();
  const bool step = lower.endsWith(".step") || lower.endsWith(".stp");
  QJsonObject record{
      {"name", name},
      {"specSha256", RenderSha(specBytes)},
      {"engine", "Kesk stand-in engine 0.1.0-standin, no Blender"},
      {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
      {"of", QJsonObject{{"path", of}, {"sha256", RenderSha(subjectBytes)}}},
      {"parts", parts},
      {"image", QJsonObject{{"path", pngName}, {"sha256", RenderSha(png)}, {"width", width}, {"height", height},
                            {"bytes", qint64(png.size())}}},
      {"camera", cameraOut},
      {"lighting", spec.value("lighting").toString(spec.contains("world") ? "world" : "studio")},
      {"background", spec.value("background").toString(spec.contains("world") ? "world" : "#ffffff")},
      {"samples", spec.value("samples").toInt(64)},
      {"seed", 0},
      {"denoise", spec.value("denoise").toBool()},
      {"viewTransform", "Standard"},
      {"device", QJsonObject{{"asked", spec.value("device").toString("cpu")},
                             {"cycles", "CPU"},
                             {"used", QJsonArray{"the stand-in's own drawing"}},
                             {"threads", 1}}},
      {"triangles", 0},
      {"ranOn", QJsonObject{{"where", "local"}, {"said", "this machine"}}},
      {"renderSeconds", renderSeconds},
      {"wallSeconds", wall.nsecsElapsed() / 1e9},
      {"sameImageWhen", "the stand-in draws the same picture for the same size and background"},
      {"askedFor", QJsonArray{QString("%1 x %2 px, %3 samples").arg(width).arg(height).arg(spec.value("samples").toInt(64))}},
      {"mismatches", QJsonArray{"the stand-in has no Blender: the picture is its own drawing, not the scene"}},
      {"adaptiveSampling", false},
      {"onlineAccess", false}};
  if (step) record.insert("tessellatedWith", "nothing: the stand-in meshes no STEP");
  if (far) {
    const QString named = host.isEmpty() ? Verbs::ConfigValue("render.host") : host;
    record.insert("ranOn", QJsonObject{{"where", "ssh"},
                                       {"said", QString("the stand-in on this machine, in place of %1").arg(named)},
                                       {"from", host.isEmpty() ? "render.host" : "--host"}});
    record.insert("engine", "Blender 4.2.0 (stand-in)");
    record.insert("sameImageWhen",
                  "the stand-in reached no far machine: the same size and background give the same picture here");
  }
  if (!RenderWrite(recordName, QJsonDocument(record).toJson()))
    return RenderRefuse(QString("the stand-in could not write %1").arg(recordName));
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
  RenderBigEndian(header, quint32(width));
  RenderBigEndian(header, quint32(height));
  header.append(char(8)).append(char(alpha ? 6 : 2)).append('\0').append('\0').append('\0');
  RenderChunk(png, "IHDR", header);
  // qCompress writes a zlib stream after a four-byte length of its own.
  RenderChunk(png, "IDAT", qCompress(raw, 6).mid(4));
  RenderChunk(png, "IEND", QByteArray());
  return png;
}

