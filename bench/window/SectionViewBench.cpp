// The section outline view painting a large outline, against filling and stroking one
// path built once; and its path reader on a megabyte of path text, against only
// splitting that text. The references show what reading and mapping cost on top.
#include "sheets/SectionView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include "BenchApp.h"

namespace {

// A ring of points loops of points each, on a 200 by 100 drawing.
QString RingPath(int loops, int points) {
  QString path;
  // A point takes at most 20 characters here, as in "L 145.0000 50.0000 ", so 24 a point leaves
  // room for the closing Z of each loop and the text grows without reallocating.
  path.reserve(loops * points * 24);
  for (int l = 0; l < loops; ++l) {
    // Concentric rings that never touch: ten loops step by 4 from radius 45 down to 9, four loops
    // by 10 from 45 down to 15.
    const double radius = 45.0 - l * (40.0 / loops);
    for (int i = 0; i < points; ++i) {
      const double a = 2 * M_PI * i / points;
      path += QStringLiteral("%1 %2 %3 ")
                  .arg(i == 0 ? QStringLiteral("M") : QStringLiteral("L"))
                  .arg(100 + radius * std::cos(a), 0, 'f', 4)
                  .arg(50 + radius * std::sin(a), 0, 'f', 4);
    }
    path += QStringLiteral("Z ");
  }
  return path;
}

void SectionViewPaint(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  QFile svg(dir.filePath("cut.svg"));
  if (!svg.open(QIODevice::WriteOnly)) state.SkipWithError("no drawing");
  svg.write(("<svg viewBox=\"0 0 200 100\"><path d=\"" + RingPath(10, 10000) + "\"/></svg>").toUtf8());
  svg.close();
  SectionView view(nullptr);
  view.resize(1920, 1080);
  QString error;
  // Show runs once, ahead of the timed loop, so the loop times render alone.
  if (!view.Show(QJsonObject{{"name", "cut"}, {"svg", QJsonObject{{"path", "cut.svg"}}}}, dir.path(), error))
    state.SkipWithError(qPrintable(error));
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["points"] = view.PointsDrawn();
}
BENCHMARK(SectionViewPaint)->Unit(benchmark::kMillisecond);

void CachedPathPaint(benchmark::State& state) {
  BenchApp();
  QString error;
  const QList<QPolygonF> loops = ParseSectionPath(RingPath(10, 10000), error);
  QPainterPath path;
  // With ten nested rings the odd-even rule fills every second band and leaves the innermost disc
  // empty.
  path.setFillRule(Qt::OddEvenFill);
  for (const QPolygonF& loop : loops) {
    QPolygonF mapped;
    // Mapped ahead of the timed loop, which then only fills and strokes; the point (145, 50) lands
    // at (668.5, 277).
    for (const QPointF& p : loop) mapped << QPointF(16, 52) + p * 4.5;
    path.addPolygon(mapped);
    path.closeSubpath();
  }
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    // Covers the previous pass, so that antialiased edges do not build up over the iterations.
    painter.fillRect(image.rect(), QColor(26, 26, 26));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, QColor(64, 87, 111));
    painter.strokePath(path, QPen(Qt::white, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(CachedPathPaint)->Unit(benchmark::kMillisecond);

// About a megabyte of path text.
const QString& Megabyte() {
  // 44,000 points of about 19 characters each, built on the first call and shared by both
  // benchmarks below.
  static const QString text = RingPath(4, 11000);
  return text;
}

void ParseSectionPathMegabyte(benchmark::State& state) {
  QString error;
  for (auto _ : state) benchmark::DoNotOptimize(ParseSectionPath(Megabyte(), error));
  // Counts characters, as SplitMegabyte does, so the two rates compare directly.
  state.SetBytesProcessed(state.iterations() * Megabyte().size());
}
BENCHMARK(ParseSectionPathMegabyte)->Unit(benchmark::kMillisecond);

void SplitMegabyte(benchmark::State& state) {
  // Spaces part letters from numbers, giving three pieces a point and one for each Z, 132,004 in
  // all; the empty piece after the last space is dropped.
  for (auto _ : state) benchmark::DoNotOptimize(Megabyte().split(u' ', Qt::SkipEmptyParts));
  state.SetBytesProcessed(state.iterations() * Megabyte().size());
}
BENCHMARK(SplitMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
