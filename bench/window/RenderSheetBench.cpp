// The render page showing a record whose picture is 7680 x 4320, against the yardstick
// of decoding the same PNG alone: the page should cost one decode and one scale.

#include "records/RenderRecord.h"
#include "render/RenderSheet.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// The picture and the record's image entry both take their size from these two, which keeps them
// in agreement.
constexpr int kRenderSheetBenchWidth = 7680;
constexpr int kRenderSheetBenchHeight = 4320;

// A grey ramp with a block, as the engine's pictures look, so that the PNG is not
// all one colour.
QString RenderSheetBenchPicture(const QString& folder) {
  QImage image(kRenderSheetBenchWidth, kRenderSheetBenchHeight, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    // Format_RGB32 stores one 32-bit QRgb per pixel, so a row can be written directly, without a
    // setPixel call for each of the 33 million pixels.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Integer division takes the grey from 235 in the top row to 176 in the last (60 * 4319 / 4320
    // = 59). Blue adds x and wraps at 256: in the top row it is 255 at x = 20 and 0 at x = 21.
    const int grey = 235 - (60 * y) / image.height();
    for (int x = 0; x < image.width(); ++x) line[x] = qRgb(grey, grey, (grey + x) & 0xff);
  }
  // The name must stay the one given in the record's image path in RenderSheetBenchShown.
  const QString path = QDir(folder).filePath("big.render.png");
  image.save(path, "PNG");
  return path;
}

// Parses a record held in memory into the facts the page shows. It names big.step and big.stl, but
// only the picture is written to the folder. The reason for a refusal is dropped here, so the
// caller has to look at facts.read.
RenderShown RenderSheetBenchShown(const QString& folder) {
  const QJsonObject record{
      {"name", "big"}, {"specSha256", "aa11"}, {"engine", "Blender 4.2.1"}, {"recordedAt", "2026-12-18T09:00:00Z"},
      {"tessellatedWith", "FreeCAD 1.0"}, {"of", QJsonObject{{"path", "big.step"}, {"sha256", "bb22"}}},
      {"parts", QJsonArray{QJsonObject{{"name", "big"}, {"path", "big.step"}, {"sha256", "cc33"},
                                       {"mesh", "big.stl"}, {"triangles", 12}, {"atMm", QJsonArray{0, 0, 0}},
                                       {"rotate", QJsonObject{{"axis", QJsonArray{0, 0, 1}}, {"angleDeg", 0}}},
                                       {"material", QJsonObject{{"kind", "metal"}, {"colour", "#aabbcc"},
                                                                {"roughness", 0.3}}}}}},
      {"image", QJsonObject{{"path", "big.render.png"}, {"sha256", "dd44"}, {"width", kRenderSheetBenchWidth},
                            {"height", kRenderSheetBenchHeight}, {"bytes", 1}}},
      {"camera", QJsonObject{{"atMm", QJsonArray{100, -100, 80}}, {"lookAtMm", QJsonArray{0, 0, 0}}, {"lensMm", 35}}},
      {"lighting", "studio"}, {"background", "#ffffff"}, {"samples", 64}, {"seed", 0}, {"denoise", false},
      {"viewTransform", "Standard"},
      {"device", QJsonObject{{"asked", "cpu"}, {"cycles", "CPU"}, {"used", QJsonArray{"AMD Ryzen"}}, {"threads", 8}}},
      {"triangles", 12},
      {"ranOn", QJsonObject{{"where", "local"}, {"said", "this machine"}, {"host", "h"}, {"blender", "b"}}},
      {"renderSeconds", 1.25}, {"wallSeconds", 3.5}, {"sameImageWhen", "same spec, Blender and CPU"},
      {"askedFor", QJsonArray{"64 samples"}}, {"mismatches", QJsonArray{}}, {"adaptiveSampling", false},
      {"onlineAccess", false}};
  RenderShown shown;
  shown.subject = QDir(folder).filePath("big.step");
  shown.folder = folder;
  QString why;
  ReadRenderRecord(record, shown.facts, why);
  return shown;
}

void RenderSheetShowBigPicture(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  RenderSheetBenchPicture(dir.path());
  const RenderShown shown = RenderSheetBenchShown(dir.path());
  if (!shown.facts.read) {
    state.SkipWithError("the bench record was not read");
    return;
  }
  // One page serves every pass, so its construction is not timed.
  RenderSheet sheet(nullptr);
  for (auto _ : state) {
    sheet.Show(shown);
    // Checked on each pass, because a page without its picture would skip the work being measured
    // and report a time that is too short.
    if (!sheet.pictureShown) {
      state.SkipWithError("the page drew no picture");
      return;
    }
  }
}
BENCHMARK(RenderSheetShowBigPicture)->Unit(benchmark::kMillisecond);

void RenderSheetDecodeAlone(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  const QString path = RenderSheetBenchPicture(dir.path());
  for (auto _ : state) {
    // A new reader per pass opens the file again and decodes it at full size. No scaling is asked
    // for, so this is the decode share of the page's time.
    QImageReader reader(path);
    const QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(RenderSheetDecodeAlone)->Unit(benchmark::kMillisecond);

}  // namespace
