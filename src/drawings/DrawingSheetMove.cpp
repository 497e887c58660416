/*
 * Edits the SVG as a DOM tree and writes it out again: each group with the wanted id has
 * coordinates of its direct children shifted in place, and groups nested inside it are not
 * entered.
 */
#include "drawings/DrawingSheetMove.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

namespace {

// The attribute as a number, 0 when it is missing, plus the move.
void DimensionShift(QDomElement& element, const QString& name, double by) {
  const double at = element.attribute(name).toDouble();
  // Seventeen significant digits let a double read back from the text unchanged, so repeated moves
  // lose nothing in the writing.
  element.setAttribute(name, QString::number(at + by, 'g', 17));
}

}  // namespace

QByteArray MoveDimensionInSvg(const QByteArray& svg, const QString& groupId, const QString& kind, double dx,
                              double dy, bool& moved) {
  moved = false;
  QDomDocument document;
  if (!document.setContent(svg, false)) return svg;
  const int held = kind == QLatin1String("length") ? 2 : 1;
  const bool angle = kind == QLatin1String("angle");
  const QDomNodeList groups = document.elementsByTagName(QStringLiteral("g"));
  for (int g = 0; g < groups.size(); ++g) {
    QDomElement group = groups.at(g).toElement();
    if (group.attribute(QStringLiteral("id")) != groupId) continue;
    int lines = 0;
    for (QDomElement child = group.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
      if (child.tagName() == QLatin1String("line")) {
        if (angle) continue;
        // A held line keeps x1 and y1 and only stretches. With dx 3 on a "length", the first two
        // lines from x 10 to 20 become 10 to 23, while a third one becomes 13 to 23.
        if (lines >= held) {
          DimensionShift(child, QStringLiteral("x1"), dx);
          DimensionShift(child, QStringLiteral("y1"), dy);
        }
        DimensionShift(child, QStringLiteral("x2"), dx);
        DimensionShift(child, QStringLiteral("y2"), dy);
        ++lines;
      } else if (child.tagName() == QLatin1String("text")) {
        DimensionShift(child, QStringLiteral("x"), dx);
        DimensionShift(child, QStringLiteral("y"), dy);
      }
    }
  }
  moved = true;
  return document.toByteArray(1);
}
