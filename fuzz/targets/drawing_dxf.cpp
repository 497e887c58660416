// The DXF export of any SVG the renderer accepts, as the export does it: the groups a
// record would name as dimensions painted apart on their own layer, and each piece's
// words split off and drawn as text. The file is group-code pairs, a whole number on one line and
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
  const auto paint = [](const QByteArray& piece, QPainter& painter, const QRectF& page) {
    if (PaintDrawingWithWords(piece, painter, page)) return;
    QSvgRenderer one(piece);
    if (one.isValid()) one.render(&painter, page);
  };
  if (!DimensionedDrawingAsDxf(svg, {QStringLiteral("dim1"), QStringLiteral("dim2")}, paint, 210, 297, bytes,
                               why)) {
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
