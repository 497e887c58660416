#include "settings/ShellWords.h"

namespace {

// Letters, digits and the few marks no shell reads specially, in ASCII alone: anything
// else (blanks, quotes, ; & | $ ` \ * ? ~ # ( ) < > and every other character) is quoted.
bool ShellWordIsPlain(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 0x80) return false;
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
         QLatin1String("_@%+=:,./-").contains(c);
}

}  // namespace

QString ShellWord(const QString& argument) {
  bool plain = !argument.isEmpty();
  for (const QChar c : argument) plain = plain && ShellWordIsPlain(c);
  if (plain) return argument;
  QString quoted = argument;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString ShellLine(const QStringList& arguments) {
  QStringList words;
  words.reserve(arguments.size());
  for (const QString& argument : arguments) words << ShellWord(argument);
  return words.join(QLatin1Char(' '));
}
