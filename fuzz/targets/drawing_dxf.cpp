// The DXF export of any SVG the renderer accepts, its words split off and drawn as
// text as the export does: the file is group-code pairs, a whole number on one line and
// its value on the next, and ends with EOF; or the export refuses with its sentence.

#include "FuzzTarget.h"
#include "drawings/DrawingSheetDxf.h"
#include "drawings/DrawingSheetWords.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Text needs a GUI application; one offscreen application serves every input.
void DxfFuzzApplication() {
  static QGuiApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "drawing_dxf";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)application;
}

}  // namespace

KESK_FUZZ_TARGET(drawing_dxf) {
  DxfFuzzApplication();
  const QByteArray svg(reinterpret_cast<const char*>(data), qsizetype(size));
  QSvgRenderer renderer;
  if (!renderer.load(svg) || !renderer.isValid()) return;
  QByteArray bytes;
  QString why;
  const auto paint = [&renderer, &svg](QPainter& painter, const QRectF& page) {
    if (!PaintDrawingWithWords(svg, painter, page)) renderer.render(&painter, page);
  };
  if (!DrawingAsDxf(paint, 210, 297, bytes, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(bytes.endsWith("0\nEOF\n"));
  QList<QByteArray> lines = bytes.split('\n');
  lines.removeLast();  // after the final line feed
  KESK_FUZZ_EXPECT(lines.size() % 2 == 0);
  for (qsizetype i = 0; i < lines.size(); i += 2) {
    bool number = false;
    lines[i].toInt(&number);
    KESK_FUZZ_EXPECT(number);
  }
}
