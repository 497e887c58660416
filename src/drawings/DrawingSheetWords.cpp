/*
 * Takes the text elements out of an SVG and paints them with QPainter over the rest, which
 * QSvgRenderer draws. SplitDrawingWords parses the bytes and walks the tree, handing a copy of the
 * inherited state down each level, so siblings do not affect each other; the walk removes the
 * texts it reaches and collects them as words. PaintDrawingWithWords renders the remaining lines
 * first, then sets each word through the same mapping from view box to target, so words lie on top
 * of the lines.
 */
#include "drawings/DrawingSheetWords.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>

namespace {

// What a text inherits from the groups round it.
struct WordsInherited {
  // Maps the element's own coordinates to those of the root, with the transforms of all the groups
  // round it already multiplied in.
  QTransform transform;
  double size = 16;
  QString family = QStringLiteral("sans-serif");
  QString anchor = QStringLiteral("start");
  QString weight;
  QString style;
  QString fill = QStringLiteral("black");
  bool shown = true;
};

// The leading number of an SVG length ("3.5", "3.5px"); false when there is none.
bool WordsNumber(const QString& text, double& value) {
  // Anchored at the start only, so a unit after the number is ignored: "210mm" gives 210. Without
  // a match value is left alone, and callers rely on that by setting their default first.
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch()) return false;
  bool ok = false;
  value = match.captured(1).toDouble(&ok);
  return ok && std::isfinite(value);
}

QList<double> WordsNumbers(const QString& text) {
  QList<double> numbers;
  for (const QString& part : text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
    double value = 0;
    if (WordsNumber(part, value)) numbers << value;
  }
  return numbers;
}

// An SVG transform list; an entry it does not know is left out.
QTransform WordsTransform(const QString& text) {
  static const QRegularExpression entry(QStringLiteral("(\\w+)\\s*\\(([^)]*)\\)"));
  QTransform whole;
  for (auto it = entry.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString kind = match.captured(1);
    const QList<double> n = WordsNumbers(match.captured(2));
    QTransform one;
    if (kind == QLatin1String("translate") && !n.isEmpty()) {
      // A missing second operand is 0 for a translation, while a scale repeats its first: scale(2)
      // acts as scale(2, 2).
      one.translate(n[0], n.value(1, 0));
    } else if (kind == QLatin1String("scale") && !n.isEmpty()) {
      one.scale(n[0], n.value(1, n[0]));
    } else if (kind == QLatin1String("rotate") && !n.isEmpty()) {
      // Each QTransform call here acts on the points before the earlier ones, so the centre goes
      // to the origin, the turn follows, and the centre goes back: rotate(90 10 10) takes (20, 10)
      // through (10, 0) and (0, 10) to (10, 20).
      one.translate(n.value(1, 0), n.value(2, 0));
      one.rotate(n[0]);
      one.translate(-n.value(1, 0), -n.value(2, 0));
    } else if (kind == QLatin1String("matrix") && n.size() == 6) {
      one = QTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
    } else if (kind == QLatin1String("skewX") && !n.isEmpty()) {
      one.shear(std::tan(n[0] * M_PI / 180), 0);
    } else if (kind == QLatin1String("skewY") && !n.isEmpty()) {
      one.shear(0, std::tan(n[0] * M_PI / 180));
    }
    // In a list the rightmost entry is applied to the points first.
    whole = one * whole;
  }
  return whole;
}

// A presentation value: from the style attribute when it names it, else the attribute.
QString WordsProperty(const QDomElement& element, const QString& name) {
  for (const QString& declaration : element.attribute(QStringLiteral("style")).split(u';')) {
    const qsizetype colon = declaration.indexOf(u':');
    if (colon > 0 && declaration.left(colon).trimmed() == name) return declaration.mid(colon + 1).trimmed();
  }
  return element.attribute(name);
}

// The state for the element's children: a copy of the outer one with what the element sets itself.
// An absent, empty or "inherit" value keeps the outer one, as does a font size that is not above
// 0. The element's own transform stands on the left of the product because it reaches the points
// first.
WordsInherited WordsInherit(const QDomElement& element, const WordsInherited& outer) {
  WordsInherited here = outer;
  if (element.hasAttribute(QStringLiteral("transform")))
    here.transform = WordsTransform(element.attribute(QStringLiteral("transform"))) * outer.transform;
  double size = 0;
  if (WordsNumber(WordsProperty(element, QStringLiteral("font-size")), size) && size > 0) here.size = size;
  for (const auto& [name, into] : {std::pair{"font-family", &here.family}, std::pair{"text-anchor", &here.anchor},
                                   std::pair{"font-weight", &here.weight}, std::pair{"font-style", &here.style},
                                   std::pair{"fill", &here.fill}}) {
    const QString value = WordsProperty(element, QLatin1String(name));
    if (!value.isEmpty() && value != QLatin1String("inherit")) *into = value;
  }
  if (WordsProperty(element, QStringLiteral("display")) == QLatin1String("none") ||
      WordsProperty(element, QStringLiteral("visibility")) == QLatin1String("hidden"))
    here.shown = false;
  return here;
}

// Runs of white space are one blank, and a text starts and ends with none.
QString WordsCollapsed(const QString& text) {
  return text.simplified();
}

DrawingWord WordsOf(const WordsInherited& held, double x, double y) {
  DrawingWord word;
  word.x = x;
  word.y = y;
  word.sizeUnits = held.size;
  word.family = held.family;
  word.anchor = held.anchor;
  // toInt gives 0 for a word such as "normal", so the numeric test matters only for weights
  // written as numbers: "700" is bold, "500" is not.
  word.bold = held.weight == QLatin1String("bold") || held.weight == QLatin1String("bolder") || held.weight.toInt() >= 600;
  word.italic = held.style == QLatin1String("italic") || held.style == QLatin1String("oblique");
  // A fill that is no colour, such as a gradient reference, falls back to black. "none" becomes
  // transparent, which the painting loop skips by its alpha.
  word.fill = QColor::fromString(held.fill);
  if (held.fill == QLatin1String("none")) word.fill = QColor(Qt::transparent);
  else if (!word.fill.isValid()) word.fill = QColor(Qt::black);
  word.transform = held.transform;
  return word;
}

// The words of one text element: one word for its text and each span that keeps to its
// line, one more for each span placed by its own x or y.
void WordsOfText(const QDomElement& text, const WordsInherited& outer, QList<DrawingWord>& words) {
  const WordsInherited held = WordsInherit(text, outer);
  if (!held.shown) return;
  double x = 0, y = 0;
  WordsNumber(text.attribute(QStringLiteral("x")), x);
  WordsNumber(text.attribute(QStringLiteral("y")), y);
  DrawingWord line = WordsOf(held, x, y);
  QString running;
  for (QDomNode child = text.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (child.isText() || child.isCDATASection()) {
      running += child.nodeValue();
      continue;
    }
    const QDomElement span = child.toElement();
    if (span.isNull() || span.tagName() != QLatin1String("tspan")) continue;
    const bool placed = span.hasAttribute(QStringLiteral("x")) || span.hasAttribute(QStringLiteral("y"));
    if (!placed) {
      // An unplaced span joins the running text and is drawn in the text element's look: "L = "
      // followed by a span "20" makes the one word "L = 20".
      running += span.text();
      continue;
    }
    const WordsInherited spanHeld = WordsInherit(span, held);
    // A span that gives only one coordinate takes the other from its text element.
    double sx = x, sy = y;
    WordsNumber(span.attribute(QStringLiteral("x")), sx);
    WordsNumber(span.attribute(QStringLiteral("y")), sy);
    DrawingWord own = WordsOf(spanHeld, sx, sy);
    own.text = WordsCollapsed(span.text());
    if (spanHeld.shown && !own.text.isEmpty()) words << own;
  }
  // Collapsed only once the pieces are joined, since doing it piece by piece would drop the blanks
  // between them.
  line.text = WordsCollapsed(running);
  // The line is complete only after the loop, yet belongs before its placed spans. Prepending is
  // right because the caller passes an empty list for each text element; on a shared list it would
  // jump ahead of earlier texts.
  if (!line.text.isEmpty()) words.prepend(line);
}

// Collects words in document order and takes their elements out of the tree. The element is passed
// by value, but QDom handles share their node, so a removal changes the document itself.
void WordsWalk(QDomElement element, const WordsInherited& outer, QList<DrawingWord>& words) {
  const WordsInherited held = WordsInherit(element, outer);
  for (QDomElement child = element.firstChildElement(); !child.isNull();) {
    // Fetched before the child may be removed, because a removed node no longer has a sibling to
    // go on to.
    QDomElement next = child.nextSiblingElement();
    if (child.tagName() == QLatin1String("text")) {
      QList<DrawingWord> own;
      WordsOfText(child, held, own);
      words << own;
      // A hidden text is removed too, though it gave no word. Texts inside defs or a hidden group
      // are not reached and stay in the document.
      element.removeChild(child);
    } else if (held.shown && child.tagName() != QLatin1String("defs")) {
      WordsWalk(child, held, words);
    }
    child = next;
  }
}

}  // namespace

// On false the outputs are left as they were. On true viewBox may be empty, when the root gives
// neither a usable viewBox nor a positive width and height; a sheet with only width "210mm" and
// height "297mm" gets (0, 0, 210, 297).
bool SplitDrawingWords(const QByteArray& svg, QByteArray& lines, QList<DrawingWord>& words, QRectF& viewBox) {
  QDomDocument document;
  if (!document.setContent(svg, false)) return false;
  QDomElement root = document.documentElement();
  if (root.tagName() != QLatin1String("svg")) return false;
  const QList<double> box = WordsNumbers(root.attribute(QStringLiteral("viewBox")));
  double width = 0, height = 0;
  if (box.size() == 4 && box[2] > 0 && box[3] > 0) {
    viewBox = QRectF(box[0], box[1], box[2], box[3]);
  } else if (WordsNumber(root.attribute(QStringLiteral("width")), width) &&
             WordsNumber(root.attribute(QStringLiteral("height")), height) && width > 0 && height > 0) {
    viewBox = QRectF(0, 0, width, height);
  } else {
    viewBox = QRectF();
  }
  QList<DrawingWord> found;
  WordsWalk(root, WordsInherited(), found);
  words = found;
  // Must follow the walk, which is what removes the texts. The indent of -1 adds no white space to
  // the output.
  lines = document.toByteArray(-1);
  return true;
}

// Both ways of returning false come before the painter is touched, so a caller can still paint the
// drawing by other means.
bool PaintDrawingWithWords(const QByteArray& svg, QPainter& painter, const QRectF& target) {
  QByteArray lines;
  QList<DrawingWord> words;
  QRectF viewBox;
  if (!SplitDrawingWords(svg, lines, words, viewBox)) return false;
  QSvgRenderer renderer;
  if (!renderer.load(lines) || !renderer.isValid()) return false;
  if (viewBox.isEmpty()) viewBox = renderer.viewBoxF();
  renderer.render(&painter, target);
  if (viewBox.isEmpty() || words.isEmpty()) return true;
  // The renderer stretches the view box over the target; the words go the same way.
  const QTransform toTarget = QTransform::fromTranslate(-viewBox.x(), -viewBox.y()) *
                              QTransform::fromScale(target.width() / viewBox.width(), target.height() / viewBox.height()) *
                              QTransform::fromTranslate(target.x(), target.y());
  // Kept before the loop because setWorldTransform replaces the painter's transform, and each word
  // must start from the caller's, not from the previous word's.
  const QTransform base = painter.worldTransform();
  // Drawn at a hundred pixels and scaled down, so that the small sizes of a sheet keep
  // their exact height: a font's pixel size is a whole number.
  constexpr int kWordsPixels = 100;
  painter.save();
  for (const DrawingWord& word : words) {
    if (word.fill.alpha() == 0 || !(word.sizeUnits > 0)) continue;
    QFont font(word.family);
    // "sans-serif" contains "serif" as well, hence the extra test for "sans".
    font.setStyleHint(word.family.contains(QLatin1String("mono")) ? QFont::Monospace
                      : word.family.contains(QLatin1String("serif")) && !word.family.contains(QLatin1String("sans"))
                          ? QFont::Serif
                          : QFont::SansSerif);
    font.setPixelSize(kWordsPixels);
    font.setBold(word.bold);
    font.setItalic(word.italic);
    const double k = word.sizeUnits / kWordsPixels;
    // Read from left to right as the points pass through: font pixels to SVG units, to the word's
    // place, through its groups, onto the target, then the caller's transform. A size of 3.5 gives
    // k 0.035, so 100 pixels become 3.5 units.
    painter.setWorldTransform(QTransform::fromScale(k, k) * QTransform::fromTranslate(word.x, word.y) *
                              word.transform * toTarget * base);
    painter.setFont(font);
    painter.setPen(word.fill);
    // Measured in the unscaled font's pixels, the units drawText works in here. An advance of 240
    // with anchor "middle" shifts by -120, which at size 5 is 6 units to the left.
    const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(word.text);
    const double shift = word.anchor == QLatin1String("end")      ? -advance
                         : word.anchor == QLatin1String("middle") ? -advance / 2
                                                                  : 0;
    painter.drawText(QPointF(shift, 0), word.text);
  }
  painter.restore();
  return true;
}
