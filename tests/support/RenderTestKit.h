#pragma once
// A render record as the engine's render verb writes it, with every member the reader
// insists on, for the record reader, the render page, the panel and the window tests.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <QByteArray>
#include <QFile>
#include <array>
#include <cstring>

namespace RenderTestKit {

inline QJsonObject GoodRecord() {
  return QJsonDocument::fromJson(R"({
    "name": "bracket",
    "specSha256": "aa11",
    "engine": "Blender 4.2.1",
    "recordedAt": "2026-12-18T09:00:00Z",
    "tessellatedWith": "FreeCAD 1.0",
    "of": {"path": "bracket.step", "sha256": "bb22"},
    "parts": [{"name": "bracket", "path": "bracket.step", "sha256": "cc33", "mesh": "bracket.stl",
               "triangles": 1200, "atMm": [1, 2, 3], "rotate": {"axis": [0, 0, 1], "angleDeg": 90},
               "material": {"kind": "metal", "colour": "#aabbcc", "roughness": 0.3}}],
    "image": {"path": "bracket.render.png", "sha256": "dd44", "width": 64, "height": 32, "bytes": 2048},
    "camera": {"atMm": [100, -100, 80], "lookAtMm": [0, 0, 0], "lensMm": 35},
    "lighting": "studio",
    "background": "#ffffff",
    "samples": 64,
    "seed": 0,
    "denoise": false,
    "viewTransform": "Standard",
    "device": {"asked": "cpu", "cycles": "CPU", "used": ["AMD Ryzen"], "threads": 8},
    "triangles": 1200,
    "ranOn": {"where": "local", "said": "this machine", "host": "h", "blender": "b"},
    "renderSeconds": 1.25,
    "wallSeconds": 3.5,
    "sameImageWhen": "same spec, Blender and CPU",
    "askedFor": ["64 samples"],
    "mismatches": [],
    "adaptiveSampling": false,
    "onlineAccess": false
  })").object();
}

// A closed cube of the given side, 12 triangles, as a binary STL; false when the file
// could not be written.
inline bool WriteCubeStl(const QString& path, float side = 10) {
  using P = std::array<float, 3>;
  const float s = side;
  const P c[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
  const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  QByteArray bytes(80, ' ');
  const quint32 count = 12;
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  for (const auto& face : faces) {
    const float normal[3] = {0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(normal), 12);
    for (int v : face) bytes.append(reinterpret_cast<const char*>(c[v].data()), 12);
    bytes.append(2, '\0');
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace RenderTestKit
