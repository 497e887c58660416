// A strip of 120 pictures of 640 x 360 repainted at 1600 px, against the yardstick of
// drawing the same pictures already scaled to the strip's height; and showing the
// strip, which reads and scales every picture once.

#include "media/MediaStrip.h"
#include "records/StripRecord.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// Also the length of the source in seconds: the pictures stand at seconds 0 to 119 of 120.
constexpr int kStripBenchPictures = 120;

// A strip record of a two-minute source with one picture a second, written in the folder.
StripRecord StripBenchRecord(const QString& folder) {
  QImage picture(640, 360, QImage::Format_RGB32);
  picture.fill(QColor(0x50, 0x70, 0x90));
  QJsonArray frames;
  for (int i = 0; i < kStripBenchPictures; ++i) {
    const QString name = QStringLiteral("f%1.png").arg(i);
    // Saved as real PNG files because the record carries only their names. The names are relative,
    // so the folder is handed to ReadStripRecord beside the JSON.
    picture.save(QDir(folder).filePath(name));
    frames.append(QJsonObject{{"atS", double(i)}, {"pngPath", name}});
  }
  const QJsonObject json{{"kind", "strip"}, {"protocol", 1},    {"seconds", double(kStripBenchPictures)},
                         {"widthPx", 640},  {"frames", frames}, {"source", QJsonObject{{"file", "f.mp4"}, {"engine", "e"}}}};
  StripRecord record;
  QString why;
  ReadStripRecord(json, folder, record, why);
  return record;
}

// Show runs once before the loop, so the reading and scaling it does stay out of the repaint time.
// The temporary folder is deleted when dir goes out of scope, so it lasts through the whole run.
void MediaStripRepaint(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  const StripRecord record = StripBenchRecord(dir.path());
  QLabel info;
  QWidget column;
  MediaStrip strip(&info, &column);
  // No layout sizes the strip here, so it is given its size by hand: 1600 px for the pictures and
  // 8 px at either side, the same area the yardstick fills.
  column.resize(1616, 106);
  strip.resize(1616, 106);
  StripMarks marks;
  marks.marks = {{"asked", 10, true, 40}, {"in", 10, false, 0}, {"out", 40, false, 0}};
  strip.Show(record, marks);
  QImage target(strip.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // QWidget::render paints straight into the image at once, so the column never has to be shown
    // and no event loop is needed.
    strip.render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(MediaStripRepaint)->Unit(benchmark::kMillisecond);

void PicturesAlreadyScaled(benchmark::State& state) {
  BenchApp();
  QImage picture(640, 360, QImage::Format_RGB32);
  picture.fill(QColor(0x50, 0x70, 0x90));
  // Scaled once outside the loop: 640 x 360 becomes about 71 x 40, leaving only the drawing to be
  // timed.
  const QImage scaled = picture.scaledToHeight(40, Qt::SmoothTransformation);
  QImage target(1616, 106, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.fillRect(QRect(8, 0, 1600, 72), QColor(0x24, 0x24, 0x24));
    // Each picture is centred on its own step of 13 px, from x = 8 for the first to 8 + 119 * 13 =
    // 1555 for the last. They are wider than the step, so neighbours overlap, and the first is cut
    // at the image's left edge.
    for (int i = 0; i < kStripBenchPictures; ++i) painter.drawImage(QPoint(8 + i * 13 - scaled.width() / 2, 4), scaled);
    painter.end();
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(PicturesAlreadyScaled)->Unit(benchmark::kMillisecond);

// Here Show itself is timed, with the same record and default marks each turn; writing the PNG
// files and reading the record happen before the loop.
void MediaStripShow(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  const StripRecord record = StripBenchRecord(dir.path());
  QLabel info;
  QWidget column;
  MediaStrip strip(&info, &column);
  strip.resize(1616, 106);
  for (auto _ : state) strip.Show(record, StripMarks());
}
BENCHMARK(MediaStripShow)->Unit(benchmark::kMillisecond);

}  // namespace
