#include "assist/ModelHand.h"

#include <QRegularExpression>

QString QtDefaultTip(const QString& label) {
  QString text;
  text.reserve(label.size());
  for (qsizetype i = 0; i < label.size(); ++i) {
    // A mark is an "&" not followed by another, so "&&" leaves one "&".
    if (label[i] == u'&' && (i + 1 >= label.size() || label[i + 1] != u'&')) continue;
    text += label[i];
  }
  text = text.trimmed();
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  if (text.endsWith(QChar(0x2026))) text.chop(1);
  return text.trimmed();
}

QString ModelHand::Slug(const QString& label) {
  static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
  QString word = QtDefaultTip(label).toLower();
  word.replace(outside, QStringLiteral("-"));
  while (word.startsWith(u'-')) word.remove(0, 1);
  while (word.endsWith(u'-')) word.chop(1);
  return word;
}
