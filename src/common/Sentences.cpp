#include "common/Sentences.h"

#include <QSet>

namespace Sentences {

namespace {

// Units written in lower case, and the programs and commands named as they are typed.
// "in" is left out: a sentence opens with the preposition, never with the inch.
const QSet<QString>& KeptAsWritten() {
  static const QSet<QString> words{
      QStringLiteral("mm"),     QStringLiteral("cm"),     QStringLiteral("m"),       QStringLiteral("km"),
      QStringLiteral("um"),     QStringLiteral("µm"),     QStringLiteral("nm"),      QStringLiteral("ft"),
      QStringLiteral("kg"),     QStringLiteral("g"),      QStringLiteral("mg"),      QStringLiteral("lb"),
      QStringLiteral("lbf"),    QStringLiteral("oz"),     QStringLiteral("s"),       QStringLiteral("ms"),
      QStringLiteral("min"),    QStringLiteral("h"),      QStringLiteral("rpm"),     QStringLiteral("fps"),
      QStringLiteral("px"),     QStringLiteral("dpi"),    QStringLiteral("deg"),     QStringLiteral("rad"),
      QStringLiteral("psi"),    QStringLiteral("ksi"),    QStringLiteral("kesk"),    QStringLiteral("ffmpeg"),
      QStringLiteral("ffprobe"), QStringLiteral("gmsh"),  QStringLiteral("ccx"),     QStringLiteral("stdout"),
      QStringLiteral("stderr"), QStringLiteral("secret-tool"), QStringLiteral("xdg-open"),
  };
  return words;
}

}  // namespace

bool IsProseWord(const QString& word) {
  if (word.isEmpty() || !word.front().isLower()) return false;
  if (KeptAsWritten().contains(word)) return false;
  for (qsizetype i = 0; i < word.size(); ++i) {
    const QChar c = word.at(i);
    // A capital inside (kN, meshSizeMm) or a digit (h264, qwen3) makes a unit or a name.
    if (i > 0 && c.isUpper()) return false;
    if (c.isDigit()) return false;
    // A dot, a slash or an underscore inside makes a file, a path or a key; a hyphen
    // and an apostrophe stay in prose (re-encode, engine's).
    if (!c.isLetter() && c != QLatin1Char('-') && c != QLatin1Char('\'') && c != QChar(0x2019)) return false;
  }
  return true;
}

QString StandingAlone(const QString& text) {
  if (text.isEmpty() || !text.front().isLower()) return text;
  qsizetype end = 0;
  while (end < text.size() && !text.at(end).isSpace()) ++end;
  QString word = text.left(end);
  static const QString closing = QStringLiteral(",;:.!?)");
  while (!word.isEmpty() && closing.contains(word.back())) word.chop(1);
  if (!IsProseWord(word)) return text;
  QString shown = text;
  shown[0] = shown.at(0).toUpper();
  return shown;
}

}  // namespace Sentences
