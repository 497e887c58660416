// `cad export SRC --to FMT --out OUT --force [--view V]`: a part spec or a STEP file is
// written from the solid Open CASCADE builds of it: as STEP, IGES, BREP, STL or OBJ by
// the kernel; as 3MF, a package holding the tessellation the STL holds, each corner
// once; as DXF, the part seen along the view (the top one when none is named) with its
// hidden lines removed, its seen edges and its hidden ones on two layers, in the
// drawing's XY plane. With KESK_STANDIN_MODEL "boxes" every format is a short text that
// names the source, the format and the view. It answers {} as the real verb does once
// OUT is written. It refuses what the real verb refuses: a missing source, an unknown
// format, a view for anything but DXF, and an existing OUT without --force.
#include "OcctPart.h"
#include "PartBoxes.h"
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <array>
#include <cmath>

namespace {

const QStringList kExportFormats{QStringLiteral("step"), QStringLiteral("iges"), QStringLiteral("brep"),
                                 QStringLiteral("stl"),  QStringLiteral("3mf"),  QStringLiteral("obj"),
                                 QStringLiteral("dxf")};
const QStringList kViews{QStringLiteral("top"),    QStringLiteral("front"), QStringLiteral("right"),
                         QStringLiteral("bottom"), QStringLiteral("back"),  QStringLiteral("left")};

// Each view as the drawing sheet sees it: from the part toward the one who looks, and
// the direction across the page to the right.
struct ExportView {
  const char* name;
  std::array<double, 3> direction, xDirection;
};
const ExportView kExportViews[] = {
    {"top", {0, 0, 1}, {1, 0, 0}},   {"front", {0, -1, 0}, {1, 0, 0}}, {"right", {1, 0, 0}, {0, 1, 0}},
    {"bottom", {0, 0, -1}, {1, 0, 0}}, {"back", {0, 1, 0}, {-1, 0, 0}}, {"left", {-1, 0, 0}, {0, -1, 0}},
};

void ExportLittle(QByteArray& out, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xff));
}

// A zip archive of the files as they are, stored without compression (a reader of any
// zip takes that), each with its CRC-32, dated 1 January 1980 so that the same part
// gives the same bytes.
QByteArray ExportStoredZip(const QList<std::pair<QByteArray, QByteArray>>& files) {
  QByteArray zip;
  QByteArray directory;
  for (const auto& [name, bytes] : files) {
    const quint32 offset = quint32(zip.size());
    const quint32 crc = Verbs::Crc32(bytes);
    const auto common = [&](QByteArray& out) {
      ExportLittle(out, 20, 2);  // the version needed to read it
      ExportLittle(out, 0, 2);   // no flags
      ExportLittle(out, 0, 2);   // stored
      ExportLittle(out, 0, 2);   // the time: midnight
      ExportLittle(out, (0 << 9) | (1 << 5) | 1, 2);  // the date: 1980-01-01
      ExportLittle(out, crc, 4);
      ExportLittle(out, quint32(bytes.size()), 4);
      ExportLittle(out, quint32(bytes.size()), 4);
      ExportLittle(out, quint32(name.size()), 2);
      ExportLittle(out, 0, 2);  // no extra field
    };
    ExportLittle(zip, 0x04034b50u, 4);
    common(zip);
    zip += name;
    zip += bytes;
    ExportLittle(directory, 0x02014b50u, 4);
    ExportLittle(directory, 20, 2);  // made by
    common(directory);
    ExportLittle(directory, 0, 2);  // no comment
    ExportLittle(directory, 0, 2);  // disk 0
    ExportLittle(directory, 0, 2);  // internal attributes
    ExportLittle(directory, 0, 4);  // external attributes
    ExportLittle(directory, offset, 4);
    directory += name;
  }
  const quint32 at = quint32(zip.size());
  zip += directory;
  ExportLittle(zip, 0x06054b50u, 4);
  ExportLittle(zip, 0, 2);
  ExportLittle(zip, 0, 2);
  ExportLittle(zip, quint32(files.size()), 2);
  ExportLittle(zip, quint32(files.size()), 2);
  ExportLittle(zip, quint32(directory.size()), 4);
  ExportLittle(zip, at, 4);
  ExportLittle(zip, 0, 2);
  return zip;
}

// A figure with twelve digits, a trace of a rounding written as 0.
QString ExportFigure(double value) {
  return QString::number(std::fabs(value) < 1e-9 ? 0.0 : value, 'g', 12);
}

// The 3MF package of the model's tessellation: one object, its mesh in millimetres.
bool ExportThreeMf(const OcctPart::Model& model, QByteArray& package, QString& why) {
  QList<std::array<double, 3>> nodes;
  QList<std::array<int, 3>> triangles;
  OcctPart::Mesh(model, nodes, triangles);
  if (triangles.isEmpty()) {
    why = QStringLiteral("the part gives no triangles to write");
    return false;
  }
  QByteArray text;
  QXmlStreamWriter xml(&text);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("model"));
  xml.writeAttribute(QStringLiteral("unit"), QStringLiteral("millimeter"));
  xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("en-US"));
  xml.writeDefaultNamespace(QStringLiteral("http://schemas.microsoft.com/3dmanufacturing/core/2015/02"));
  xml.writeStartElement(QStringLiteral("resources"));
  xml.writeStartElement(QStringLiteral("object"));
  xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
  xml.writeAttribute(QStringLiteral("type"), QStringLiteral("model"));
  xml.writeStartElement(QStringLiteral("mesh"));
  xml.writeStartElement(QStringLiteral("vertices"));
  for (const std::array<double, 3>& node : nodes) {
    xml.writeEmptyElement(QStringLiteral("vertex"));
    xml.writeAttribute(QStringLiteral("x"), ExportFigure(node[0]));
    xml.writeAttribute(QStringLiteral("y"), ExportFigure(node[1]));
    xml.writeAttribute(QStringLiteral("z"), ExportFigure(node[2]));
  }
  xml.writeEndElement();
  xml.writeStartElement(QStringLiteral("triangles"));
  for (const std::array<int, 3>& triangle : triangles) {
    xml.writeEmptyElement(QStringLiteral("triangle"));
    xml.writeAttribute(QStringLiteral("v1"), QString::number(triangle[0]));
    xml.writeAttribute(QStringLiteral("v2"), QString::number(triangle[1]));
    xml.writeAttribute(QStringLiteral("v3"), QString::number(triangle[2]));
  }
  xml.writeEndElement();  // triangles
  xml.writeEndElement();  // mesh
  xml.writeEndElement();  // object
  xml.writeEndElement();  // resources
  xml.writeStartElement(QStringLiteral("build"));
  xml.writeEmptyElement(QStringLiteral("item"));
  xml.writeAttribute(QStringLiteral("objectid"), QStringLiteral("1"));
  xml.writeEndElement();
  xml.writeEndDocument();
  const QByteArray types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>"
      "</Types>\n";
  const QByteArray relations =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
      "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>"
      "</Relationships>\n";
  package = ExportStoredZip({{"[Content_Types].xml", types}, {"_rels/.rels", relations}, {"3D/3dmodel.model", text}});
  return true;
}

// The part seen along the view as a DXF drawing: circles and their arcs as CIRCLE and
// ARC, every other edge as LINEs, the seen edges on the layer VISIBLE, the hidden ones
// dashed on HIDDEN.
bool ExportDxf(const OcctPart::Model& model, const QString& view, QByteArray& dxf, QString& why) {
  const ExportView* seen = nullptr;
  for (const ExportView& each : kExportViews)
    if (view == QLatin1String(each.name)) seen = &each;
  OcctPart::Projection projection;
  if (!seen || !OcctPart::Project(model, seen->direction, seen->xDirection, projection, why)) {
    if (!seen) why = QStringLiteral("there is no view %1").arg(view);
    return false;
  }
  QStringList out;
  const auto pair = [&out](int code, const QString& value) { out << QString::number(code) << value; };
  const auto point = [&](int code, double x, double y) {
    pair(code, ExportFigure(x));
    pair(code + 10, ExportFigure(y));
    pair(code + 20, QStringLiteral("0"));
  };
  pair(0, QStringLiteral("SECTION"));
  pair(2, QStringLiteral("HEADER"));
  pair(9, QStringLiteral("$ACADVER"));
  pair(1, QStringLiteral("AC1009"));
  pair(9, QStringLiteral("$INSUNITS"));
  pair(70, QStringLiteral("4"));  // millimetres
  pair(0, QStringLiteral("ENDSEC"));
  pair(0, QStringLiteral("SECTION"));
  pair(2, QStringLiteral("TABLES"));
  pair(0, QStringLiteral("TABLE"));
  pair(2, QStringLiteral("LTYPE"));
  pair(70, QStringLiteral("2"));
  pair(0, QStringLiteral("LTYPE"));
  pair(2, QStringLiteral("CONTINUOUS"));
  pair(70, QStringLiteral("0"));
  pair(3, QStringLiteral("Solid line"));
  pair(72, QStringLiteral("65"));
  pair(73, QStringLiteral("0"));
  pair(40, QStringLiteral("0"));
  pair(0, QStringLiteral("LTYPE"));
  pair(2, QStringLiteral("DASHED"));
  pair(70, QStringLiteral("0"));
  pair(3, QStringLiteral("Dashed __ __ __"));
  pair(72, QStringLiteral("65"));
  pair(73, QStringLiteral("2"));
  pair(40, QStringLiteral("4.5"));
  pair(49, QStringLiteral("3"));
  pair(49, QStringLiteral("-1.5"));
  pair(0, QStringLiteral("ENDTAB"));
  pair(0, QStringLiteral("TABLE"));
  pair(2, QStringLiteral("LAYER"));
  pair(70, QStringLiteral("2"));
  for (const auto& [layer, colour, line] : {std::tuple{"VISIBLE", "7", "CONTINUOUS"}, std::tuple{"HIDDEN", "8", "DASHED"}}) {
    pair(0, QStringLiteral("LAYER"));
    pair(2, QLatin1String(layer));
    pair(70, QStringLiteral("0"));
    pair(62, QLatin1String(colour));
    pair(6, QLatin1String(line));
  }
  pair(0, QStringLiteral("ENDTAB"));
  pair(0, QStringLiteral("ENDSEC"));
  pair(0, QStringLiteral("SECTION"));
  pair(2, QStringLiteral("ENTITIES"));
  for (const OcctPart::Projection::Line& line : projection.lines) {
    const QString layer = line.hidden ? QStringLiteral("HIDDEN") : QStringLiteral("VISIBLE");
    if (line.round) {
      const bool whole = line.toRad - line.fromRad > 2 * M_PI - 1e-9;
      pair(0, whole ? QStringLiteral("CIRCLE") : QStringLiteral("ARC"));
      pair(8, layer);
      point(10, line.centreMm[0], line.centreMm[1]);
      pair(40, ExportFigure(line.radiusMm));
      if (!whole) {
        pair(50, ExportFigure(line.fromRad * 180 / M_PI));
        pair(51, ExportFigure(std::fmod(line.toRad * 180 / M_PI, 360.0)));
      }
      continue;
    }
    for (qsizetype i = 1; i < line.points.size(); ++i) {
      pair(0, QStringLiteral("LINE"));
      pair(8, layer);
      point(10, line.points[i - 1][0], line.points[i - 1][1]);
      point(11, line.points[i][0], line.points[i][1]);
    }
  }
  pair(0, QStringLiteral("ENDSEC"));
  pair(0, QStringLiteral("EOF"));
  dxf = out.join(QLatin1Char('\n')).toLatin1() + '\n';
  return true;
}

int Export(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  QString source;
  QString format;
  QString out;
  QString view;
  bool force = false;
  for (int i = 0; i < operands.size(); ++i) {
    const QString& word = operands[i];
    const bool valued = word == QLatin1String("--to") || word == QLatin1String("--out") || word == QLatin1String("--view");
    if (valued && i + 1 >= operands.size()) {
      Verbs::Say(QStringLiteral("cad export: %1 needs a value").arg(word));
      return 2;
    }
    if (word == QLatin1String("--to")) {
      format = operands[++i];
    } else if (word == QLatin1String("--out")) {
      out = operands[++i];
    } else if (word == QLatin1String("--view")) {
      view = operands[++i];
    } else if (word == QLatin1String("--force")) {
      force = true;
    } else if (source.isEmpty() && !word.startsWith(QLatin1Char('-'))) {
      source = word;
    } else {
      Verbs::Say(QStringLiteral("cad export does not know %1").arg(word));
      return 2;
    }
  }
  if (source.isEmpty() || format.isEmpty() || out.isEmpty()) {
    Verbs::Say(QStringLiteral("cad export needs a source, --to FORMAT and --out FILE"));
    return 2;
  }
  if (!kExportFormats.contains(format)) {
    Verbs::Say(QStringLiteral("cad export cannot write %1. It writes %2.").arg(format, kExportFormats.join(QStringLiteral(", "))));
    return 2;
  }
  if (!view.isEmpty() && (format != QLatin1String("dxf") || !kViews.contains(view))) {
    Verbs::Say(QStringLiteral("cad export takes --view only for dxf, one of %1").arg(kViews.join(QStringLiteral(", "))));
    return 2;
  }
  if (!QFileInfo(source).isFile()) {
    Verbs::Say(QStringLiteral("cad export cannot open %1: there is no such file").arg(source));
    return 2;
  }
  if (QFileInfo::exists(out) && !force) {
    Verbs::Say(QStringLiteral("cad export will not write over %1 without --force").arg(out));
    return 2;
  }
  const auto Wrote = [&args, &out] {
    if (Verbs::WantsJson(args))
      Verbs::PrintJson(QJsonObject{});
    else
      Verbs::Say(QStringLiteral("wrote %1").arg(out));
    return 0;
  };
  // A solid's formats are written from the part itself: a part spec built, or a STEP file read.
  if (!PartBoxes::On()) {
    const QFileInfo from(source);
    const QString suffix = from.suffix().toLower();
    QJsonObject spec;
    if (suffix == QLatin1String("json")) {
      QFile read(source);
      spec = read.open(QIODevice::ReadOnly) && from.size() <= (4 << 20) ? QJsonDocument::fromJson(read.readAll()).object()
                                                                         : QJsonObject();
    } else if (suffix == QLatin1String("step") || suffix == QLatin1String("stp")) {
      spec = QJsonObject{{"solid", QJsonObject{{"kind", "step"}, {"file", from.fileName()}}}};
    }
    OcctPart::Model model;
    QString why;
    if (spec.isEmpty() || !OcctPart::Build(spec, QDir(from.absolutePath()), model, why) || model.IsNull()) {
      Verbs::Say(QStringLiteral("cad export finds no solid in %1%2").arg(source, why.isEmpty() ? QString() : ": " + why));
      return 2;
    }
    bool written = false;
    if (format == QLatin1String("3mf") || format == QLatin1String("dxf")) {
      QByteArray bytes;
      QSaveFile file(out);
      written = (format == QLatin1String("3mf") ? ExportThreeMf(model, bytes, why)
                                                : ExportDxf(model, view.isEmpty() ? QStringLiteral("top") : view, bytes, why));
      if (written && !(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())) {
        why = file.errorString();
        written = false;
      }
    } else {
      written = OcctPart::WriteAs(model, format, out, why);
    }
    if (!written) {
      Verbs::Say(QStringLiteral("cad export cannot write %1: %2").arg(out, why));
      return 2;
    }
    return Wrote();
  }
  QSaveFile file(out);
  const QString text = QStringLiteral("stand-in export of %1 as %2%3\n")
                           .arg(QFileInfo(source).fileName(), format,
                                view.isEmpty() ? QString() : QStringLiteral(", view %1").arg(view));
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    Verbs::Say(QStringLiteral("cad export cannot write %1: %2").arg(out, file.errorString()));
    return 2;
  }
  return Wrote();
}

const Verbs::Registration exportVerb({"cad", "export"}, Export);

}  // namespace
