// The chat's rules on the words of a request and of an answer, whatever the text: the
// intent is a question, a new design or a change (a change only with a part in hand);
// rounding changes nothing but the digits, signs and points of numbers, keeping units
// together changes nothing but the blank before a unit, and neither adds or drops a
// line; every mark names a number that the answer holds; the program code is written
// for is one the rules name or one the answer names; a title is at most 60 characters.

#include "FuzzTarget.h"
#include "assistrecords/ChatReaders.h"

#include <QSet>
#include <QStringList>

namespace {

// The text without the characters a number is written with.
QString ChatFuzzWithoutNumbers(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text)
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.') && c != QLatin1Char('-')) kept += c;
  return kept;
}

QString ChatFuzzBlanks(QString text) {
  return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

bool ChatFuzzProgram(const QString& found, const QString& answer) {
  static const QSet<QString> named{"OpenSCAD", "Python",   "CadQuery", "FreeCAD", "JavaScript", "TypeScript",
                                   "C++",      "C",        "C#",       "Java",    "G-code",     "VBA",
                                   "Lua",      "AutoLISP", "MATLAB",   "Fusion 360", "STEP",    "STL"};
  return found.isEmpty() || named.contains(found) || answer.contains(found, Qt::CaseInsensitive);
}

}  // namespace

KESK_FUZZ_TARGET(chat_text) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  const int asked = ChatRules::IntentOf(text, false);
  const int held = ChatRules::IntentOf(text, true);
  KESK_FUZZ_EXPECT(asked == 0 || asked == 1);
  KESK_FUZZ_EXPECT(held == asked || (asked == 1 && held == 2));

  const qsizetype lines = text.count(QLatin1Char('\n'));
  const QString rounded = ChatRules::RoundMarkdown(text);
  KESK_FUZZ_EXPECT(ChatFuzzWithoutNumbers(rounded) == ChatFuzzWithoutNumbers(text));
  KESK_FUZZ_EXPECT(rounded.count(QLatin1Char('\n')) == lines);
  KESK_FUZZ_EXPECT(ChatFuzzWithoutNumbers(ChatRules::RoundNumbers(text)) == ChatFuzzWithoutNumbers(text));
  const QString joined = ChatRules::KeepUnitsTogether(text);
  KESK_FUZZ_EXPECT(joined.size() == text.size());
  KESK_FUZZ_EXPECT(ChatFuzzBlanks(joined) == ChatFuzzBlanks(text));

  // Every line a claim, supported or not in turn, checked against the whole text.
  QList<AskClaim> claims;
  const QStringList claimed = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < claimed.size() && i < 64; ++i) {
    AskClaim claim;
    claim.text = claimed[i];
    claim.state = i % 2 ? QStringLiteral("contradicted") : QStringLiteral("supported");
    claims << claim;
  }
  QSet<QString> marked;
  for (const ChatRules::NumberMark& mark : ChatRules::MarksFor(text, claims)) {
    KESK_FUZZ_EXPECT(!mark.text.isEmpty() && !mark.text.contains(QChar(0x00A0)));
    QString joinedMark = mark.text;
    joinedMark.replace(QLatin1Char(' '), QChar(0x00A0));
    KESK_FUZZ_EXPECT(text.contains(mark.text) || text.contains(joinedMark));
    KESK_FUZZ_EXPECT(!marked.contains(mark.text));
    marked.insert(mark.text);
    KESK_FUZZ_EXPECT(mark.confirmed == (mark.state == QLatin1String("supported")));
  }

  KESK_FUZZ_EXPECT(ChatFuzzProgram(ChatRules::ForeignCode(text), text));
  const QString title = ChatRules::TitleOf(text);
  KESK_FUZZ_EXPECT(title.size() <= 60);
  KESK_FUZZ_EXPECT(title.isEmpty() || !title.at(title.size() - 1).isHighSurrogate());
}
