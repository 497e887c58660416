#pragma once

// A drawing's SVG painted with its words as words: the SVG renderer draws the lines,
// and each text of the drawing is drawn by the painter itself at its place, size and
// anchor, so that a PDF holds the title block and the dimensions as text a reader can
// search and copy, and a DXF holds them as TEXT entities. The renderer alone gives a
// PDF its words as outlines.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

// One text of the drawing as it is to be drawn: its words, its baseline start in the
// SVG's own units before the anchor is applied, and what it inherits.
struct DrawingWord {
  QString text;
  double x = 0;
  double y = 0;
  double sizeUnits = 16;  // the font size in the SVG's user units
  QString family;
  QString anchor;  // "start", "middle" or "end"
  bool bold = false;
  bool italic = false;
  QColor fill = Qt::black;
  QTransform transform;  // from the text's units to the SVG's viewport
};

// Splits svg into the drawing without its texts and the texts it held, in document
// order. False when the bytes are not an SVG document; then nothing is split.
bool SplitDrawingWords(const QByteArray& svg, QByteArray& lines, QList<DrawingWord>& words, QRectF& viewBox);

// Paints svg into target (in the painter's coordinates) as the renderer would, its words
// drawn as text. False, painting nothing, when the SVG cannot be read or rendered.
bool PaintDrawingWithWords(const QByteArray& svg, QPainter& painter, const QRectF& target);
