#include "commands/PlainText.h"

#include <QTextDocument>

namespace PlainText {

const char* const kSeeMessages = "The action could not be completed. Details are in Window > Messages.";

// The command as typed is the product word in lower case and a verb; the same word with
// a capital ("the Kesk command line") is the window's own wording and stays.
const QRegularExpression& Internal() {
  static const QRegularExpression words(
      QStringLiteral(
          "\\b(kernel|kernels|seam|seams|verb|verbs|spec|specs|json|sha256|stdout|stderr|pid|token|tokens|"
          "mock|mocks|stub|stubs|fake|fakes|todo|node_modules|freecad|freecadcmd|gmsh|calculix|ccx|"
          "(?-i:kesk [a-z]+)|[A-Za-z0-9_.-]+\\.(json|step|stp|stl|py|js|mjs|fcstd|inp|frd|msh))\\b|[{}]|&quot;|"
          "/Users/|/home/|[A-Za-z]:\\\\|\\bat [A-Za-z_.$]+ \\("),
      QRegularExpression::CaseInsensitiveOption);
  return words;
}

QString ForPerson(const QString& message, bool mustSay) {
  const qsizetype feed = message.indexOf(QLatin1Char('\n'));
  const QString line = (feed < 0 ? message : message.left(feed)).trimmed();
  const QRegularExpressionMatch match = Internal().match(line);
  if (!match.hasMatch()) return line;

  QString head = line.left(match.capturedStart()).trimmed();
  qsizetype cut = -1;
  for (const char* brk : {". ", ": ", "; ", ", "}) cut = std::max(cut, head.lastIndexOf(QLatin1String(brk)));
  if (cut > 0) head = head.left(cut);
  static const QString trailing = QStringLiteral(" ,;:-(");
  while (!head.isEmpty() && trailing.contains(head.back())) head.chop(1);

  const bool kept = head.count(QLatin1Char(' ')) >= 2 && !Internal().match(head).hasMatch();
  if (kept) return mustSay ? head + QLatin1Char('.') : head;
  return mustSay ? QString::fromLatin1(kSeeMessages) : QString();
}

QString ForPerson(const QString& message, bool mustSay, const QStringList& ownNames) {
  // A name stands in as one character of the private use area while the message is read;
  // a message that holds such characters already is read as it is.
  constexpr char16_t kFirstMark = 0xE000;
  constexpr qsizetype kMarks = 0x100;
  for (const QChar c : message)
    if (c.unicode() >= kFirstMark && c.unicode() < kFirstMark + kMarks) return ForPerson(message, mustSay);
  QString masked = message;
  QStringList marked;
  for (const QString& name : ownNames) {
    if (name.isEmpty() || marked.size() >= kMarks || !masked.contains(name)) continue;
    masked.replace(name, QChar(char16_t(kFirstMark + marked.size())));
    marked << name;
  }
  if (marked.isEmpty()) return ForPerson(message, mustSay);
  QString said = ForPerson(masked, mustSay);
  for (qsizetype i = 0; i < marked.size(); ++i) said.replace(QChar(char16_t(kFirstMark + i)), marked[i]);
  return said;
}

}  // namespace PlainText
