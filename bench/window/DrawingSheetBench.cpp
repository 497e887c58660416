// The DXF export of a drawing sheet of 100,000 line segments, against the SVG renderer
// drawing the same sheet into an image: the reference shows what walking the drawing
// costs before anything is written as DXF.
#include "drawings/DrawingSheetDxf.h"
#include "drawings/DrawingSheetWords.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// segments short strokes on an A3 sheet, a thousand to a path: the SVG reader cuts
// path data it finds too long.
QByteArray DrawingBenchSheet(int segments) {
  QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"420mm\" height=\"297mm\" viewBox=\"0 0 420 297\">";
  for (int i = 0; i < segments; ++i) {
    if (i % 1000 == 0) svg += (i == 0 ? "" : "\"/>") + QByteArray("<path fill=\"none\" stroke=\"black\" stroke-width=\"0.25\" d=\"");
    const double x = 10 + (i % 400);
    const double y = 10 + (i / 400) % 270;
    svg += "M" + QByteArray::number(x, 'f', 2) + " " + QByteArray::number(y, 'f', 2) + "L" +
           QByteArray::number(x + 0.7, 'f', 2) + " " + QByteArray::number(y + 0.4, 'f', 2);
  }
  return svg + "\"/></svg>";
}

void BM_DrawingAsDxf(benchmark::State& state) {
  BenchApp();
  QSvgRenderer renderer(DrawingBenchSheet(100000));
  for (auto _ : state) {
    QByteArray bytes;
    QString why;
    benchmark::DoNotOptimize(DrawingAsDxf(renderer, 420, 297, bytes, why));
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(BM_DrawingAsDxf)->Unit(benchmark::kMillisecond);

// The same sheet exported as the page exports it: its words split off the SVG and
// drawn as text, which reads the whole document once more.
void BM_DrawingAsDxfWithWords(benchmark::State& state) {
  BenchApp();
  QByteArray svg = DrawingBenchSheet(100000);
  svg.chop(6);
  for (int i = 0; i < 40; ++i)
    svg += "<text x=\"" + QByteArray::number(20 + i * 9) + "\" y=\"280\" font-size=\"3.5\">" + QByteArray::number(i) +
           "</text>";
  svg += "</svg>";
  for (auto _ : state) {
    QByteArray bytes;
    QString why;
    benchmark::DoNotOptimize(DrawingAsDxf(
        [&svg](QPainter& painter, const QRectF& page) { PaintDrawingWithWords(svg, painter, page); }, 420, 297, bytes,
        why));
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(BM_DrawingAsDxfWithWords)->Unit(benchmark::kMillisecond);

void BM_DrawingIntoImage(benchmark::State& state) {
  BenchApp();
  QSvgRenderer renderer(DrawingBenchSheet(100000));
  QImage image(1587, 1123, QImage::Format_ARGB32_Premultiplied);  // A3 at 96 dpi
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_DrawingIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
