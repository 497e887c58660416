#pragma once

// Helpers of the drawing sheet tests: small records and SVGs, and the outside tools
// that read exported files back (poppler's pdfinfo and pdftoppm, Python's ezdxf).

#include "records/DrawingSheetRecord.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace DrawingSheetTestKit {

// A record of a page alone: no views, no dimensions.
inline DrawingSheetRecord PageOf(double widthMm, double heightMm) {
  DrawingSheetRecord record;
  record.hasPageMm = true;
  record.pageMm = {widthMm, heightMm};
  return record;
}

inline DrawingSheetDimension DimensionAt(double x, double y, const QString& svgId = QString(),
                                         const QString& kind = QStringLiteral("length")) {
  DrawingSheetDimension dimension;
  dimension.svgId = svgId;
  dimension.kind = kind;
  dimension.atMm = {x, y};
  return dimension;
}

// An SVG whose user units are the page's millimetres, holding body.
inline QByteArray SvgPage(double widthMm, double heightMm, const QString& body) {
  return QStringLiteral(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
             "width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">%3</svg>")
      .arg(widthMm)
      .arg(heightMm)
      .arg(body)
      .toUtf8();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The standard output of a tool run to its end; empty with a reason when it failed.
inline QByteArray RunTool(const QString& program, const QStringList& arguments, QString& why) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    why = QStringLiteral("%1 failed: %2 %3")
              .arg(program, process.errorString(), QString::fromUtf8(process.readAllStandardError()));
    return QByteArray();
  }
  return process.readAllStandardOutput();
}

// pdfinfo's "Page size:" line, as width and height in points.
inline QSizeF PdfPageSize(const QString& path, QString& why) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (tool.isEmpty()) {
    why = QStringLiteral("pdfinfo is not installed");
    return {};
  }
  const QString out = QString::fromUtf8(RunTool(tool, {path}, why));
  for (const QString& line : out.split(u'\n')) {
    if (!line.startsWith(QLatin1String("Page size:"))) continue;
    const QStringList words = line.mid(10).simplified().split(u' ');
    if (words.size() >= 3) return QSizeF(words[0].toDouble(), words[2].toDouble());
  }
  why = QStringLiteral("no page size in: %1").arg(out);
  return {};
}

// The first page rendered by pdftoppm at the given resolution.
inline QImage PdfPage(const QString& path, const QString& folder, int dpi, QString& why) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) {
    why = QStringLiteral("pdftoppm is not installed");
    return {};
  }
  const QString stem = folder + QStringLiteral("/page");
  RunTool(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                 path, stem},
          why);
  return QImage(stem + QStringLiteral(".png"));
}

// The words poppler's pdftotext finds on the first page, each with its box in points
// (y down from the top of the page); empty with a reason when the tool failed.
struct PdfWord {
  QString text;
  QRectF box;
};
inline QList<PdfWord> PdfWords(const QString& path, QString& why) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) {
    why = QStringLiteral("pdftotext is not installed");
    return {};
  }
  const QString out = QString::fromUtf8(RunTool(tool, {QStringLiteral("-bbox"), path, QStringLiteral("-")}, why));
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  QList<PdfWord> words;
  for (auto it = word.globalMatch(out); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    words.append(PdfWord{m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
  }
  if (words.isEmpty() && why.isEmpty()) why = QStringLiteral("pdftotext found no words in %1").arg(path);
  return words;
}

// The DXF read back by ezdxf's recover loader and auditor: {"entities": [{type, layer,
// linetype, points: [[x, y], ...], radius, ratio, major, text, height}], "ltypes":
// {name: [elements]}, "errors": n}.
inline QJsonObject DxfReadBack(const QString& path, QString& why) {
  static const char* const kScript = R"PY(
import json, sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
out = {"entities": [], "ltypes": {}, "layers": {}, "errors": len(auditor.errors), "fixes": len(auditor.fixes)}
for layer in doc.layers:
    out["layers"][layer.dxf.name] = layer.dxf.linetype
for lt in doc.linetypes:
    name = lt.dxf.name
    if name.upper() in ("CONTINUOUS", "BYLAYER", "BYBLOCK"):
        continue
    out["ltypes"][name] = [float(t.value) for t in lt.pattern_tags.tags if t.code == 49]
for e in doc.modelspace():
    d = {"type": e.dxftype(), "layer": e.dxf.layer}
    if e.dxf.hasattr("linetype"):
        d["linetype"] = e.dxf.linetype
    t = e.dxftype()
    if t == "LINE":
        d["points"] = [[e.dxf.start.x, e.dxf.start.y], [e.dxf.end.x, e.dxf.end.y]]
    elif t == "LWPOLYLINE":
        d["points"] = [[p[0], p[1]] for p in e.get_points("xy")]
        d["closed"] = bool(e.closed)
    elif t == "CIRCLE":
        d["points"] = [[e.dxf.center.x, e.dxf.center.y]]
        d["radius"] = e.dxf.radius
    elif t == "ELLIPSE":
        d["points"] = [[e.dxf.center.x, e.dxf.center.y]]
        d["major"] = [e.dxf.major_axis.x, e.dxf.major_axis.y]
        d["ratio"] = e.dxf.ratio
    elif t == "TEXT":
        d["points"] = [[e.dxf.insert.x, e.dxf.insert.y]]
        d["text"] = e.dxf.text
        d["height"] = e.dxf.height
    out["entities"].append(d)
print(json.dumps(out))
)PY";
  const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                             ? QStringLiteral("/usr/bin/python3")
                             : QStandardPaths::findExecutable(QStringLiteral("python3"));
  const QByteArray out = RunTool(python, {QStringLiteral("-c"), QString::fromLatin1(kScript), path}, why);
  if (out.isEmpty()) return {};
  return QJsonDocument::fromJson(out).object();
}

}  // namespace DrawingSheetTestKit
