// The study report's PDF: a long report (300 rows and a 1920 x 1080 picture), laid
// out twice and written through a save file, against one PDF pass that draws only
// the picture, the yardstick of what Qt's PDF writer itself costs.
#include "records/StudyReportPdf.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchApp.h"

namespace {

// The QImage constructor leaves the pixels uninitialised, so the fill has to cover the whole
// rectangle before the image is used.
QImage Picture() {
  QImage image(1920, 1080, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient shade(0, 0, 1920, 1080);
  shade.setColorAt(0, QColor(30, 60, 200));
  shade.setColorAt(1, QColor(220, 40, 30));
  painter.fillRect(image.rect(), shade);
  return image;
}

// Six sections of 50 rows give the 300 rows. The index restarts in each section, so the sections
// differ by title and hold the same rows, from restraint.regions[0] to restraint.regions[49].
StudyReportSheet LongSheet() {
  StudyReportSheet sheet;
  sheet.study = QStringLiteral("Strength");
  sheet.name = QStringLiteral("bracket");
  sheet.title = QStringLiteral("Strength study bracket");
  for (const char* title : {"Part and material", "Load case", "Mesh", "Solver", "Results", "Record"}) {
    ReportSection section{QString::fromLatin1(title), {}};
    for (int i = 0; i < 50; ++i)
      section.rows << ReportRow{
          QStringLiteral("Support"),
          QStringLiteral("held in x, y, z on the plane at %1, 0, 0 mm facing 0, 0, 1; 40 nodes").arg(i),
          QStringLiteral("restraint.regions[%1]").arg(i)};
    sheet.sections << section;
  }
  ReportPicture(sheet, true, {QStringLiteral("von Mises stress\tMPa"), QStringLiteral("120.5")}, QString());
  return sheet;
}

void ReportPdf300Rows(benchmark::State& state) {
  BenchApp();
  // The sheet and the picture are built before the loop, so the timing covers the writing and not
  // the making of its input.
  const StudyReportSheet sheet = LongSheet();
  const QImage image = Picture();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bracket.report.pdf"));
  int pages = 0;
  for (auto _ : state) {
    QString error;
    if (!WriteStudyReportPdf(sheet, image, path, pages, error)) state.SkipWithError(qPrintable(error));
  }
  state.counters["pages"] = pages;
  // Each pass writes to the same path, so this is the size of the last report and not a sum. It
  // has to be read here, because the temporary directory is removed when the function returns.
  state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(ReportPdf300Rows)->Unit(benchmark::kMillisecond);

void PdfPictureOnly(benchmark::State& state) {
  BenchApp();
  const QImage image = Picture();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.pdf"));
  for (auto _ : state) {
    QPdfWriter writer(path);
    writer.setResolution(600);
    QPainter painter(&writer);
    // At 600 dots per inch a millimetre is 600 / 25.4 dots, so the 172 x 92 mm target is about
    // 4063 x 2173 dots. The image is scaled to fill it. Changing the resolution set above means
    // changing the 600 here too.
    painter.drawImage(QRectF(0, 0, 172 * 600 / 25.4, 92 * 600 / 25.4), image);
    // Ending the painter finishes the document, which keeps that cost inside the timed pass.
    painter.end();
  }
  state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(PdfPictureOnly)->Unit(benchmark::kMillisecond);

}  // namespace
