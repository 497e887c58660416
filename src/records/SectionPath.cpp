/*
 * Splits the outline into tokens and gathers points into one open loop, which moves to the result
 * at Z, at the next M or at the end of the text. Any fault returns an empty list, dropping loops
 * already finished; on success error is left untouched.
 */
#include "records/SectionPath.h"

#include <QLocale>
#include <QStringView>

#include <cmath>
#include <utility>

QList<QPolygonF> ParseSectionPath(const QString& path, QString& error) {
  // Views into one simplified copy: no string per token.
  const QString simple = path.simplified();
  const QList<QStringView> tokens = QStringView(simple).split(u' ', Qt::SkipEmptyParts);
  QList<QPolygonF> loops;
  QPolygonF loop;
  // C-locale decimals only: "1,2" is two numbers glued, not one thousand-grouped number.
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  qsizetype i = 0;
  while (i < tokens.size()) {
    const QStringView token = tokens[i];
    if (token == u"Z") {
      // The exchange leaves loop empty for the next outline. A Z with no points before it adds
      // nothing.
      if (!loop.isEmpty()) loops << std::exchange(loop, QPolygonF());
      ++i;
      continue;
    }
    if (token == u"M" || token == u"L") {
      if (token == u"M" && !loop.isEmpty()) loops << std::exchange(loop, QPolygonF());
      // Both coordinates must exist before they are read: with i at 3, tokens 4 and 5 are needed,
      // so at least 6 tokens.
      if (i + 2 >= tokens.size()) {
        error = QStringLiteral(
            "the kernel's outline ends on a path command with no point after it, so nothing was "
            "drawn");
        return {};
      }
      bool xOk = false;
      bool yOk = false;
      const double x = c.toDouble(tokens[i + 1], &xOk);
      const double y = c.toDouble(tokens[i + 2], &yOk);
      // "nan" and "inf" are no place on a drawing.
      if (!xOk || !yOk || !std::isfinite(x) || !std::isfinite(y)) {
        error =
            QStringLiteral("the kernel's outline has \"%1 %2\" where a point should be, so nothing was drawn")
                .arg(tokens[i + 1].left(12).toString(), tokens[i + 2].left(12).toString());
        return {};
      }
      loop << QPointF(x, y);
      i += 3;
      continue;
    }
    error = QStringLiteral(
                "the kernel's outline has a path command \"%1\", and this window reads only M, L and Z. "
                "Nothing was drawn, rather than half an outline")
                .arg(token.left(8).toString());
    return {};
  }
  // A last loop without a Z is kept too.
  if (!loop.isEmpty()) loops << loop;
  return loops;
}
