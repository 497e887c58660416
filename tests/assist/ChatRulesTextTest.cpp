/*
 * Checks the text helpers of ChatRules against fixed strings: rounding, units, claim marks,
 * foreign code, tips, titles and the short status wordings. The helpers are called directly, so no
 * window and no engine take part and no state passes between tests. Where a slot has a partner
 * ending in _data, Qt runs the slot once per row of that partner and QFETCH picks the row's values
 * by column name, so the column names in both must agree.
 */
#include "KeskTest.h"

#include "assist/ChatRules.h"

#include <QTest>

namespace {

// The no-break space looks like a plain blank in source, so it is built from its code point. It is
// what KeepUnitsTogether puts between a number and its unit.
const QString kNbsp = QString(QChar(0x00A0));

// Fills in just the two fields the mark tests set and leaves the rest of the claim at its
// defaults.
AskClaim TextClaim(const QString& text, const QString& state) {
  AskClaim claim;
  claim.text = text;
  claim.state = state;
  return claim;
}

}  // namespace

class ChatRulesTextTest : public QObject {
  Q_OBJECT

 private slots:
  // Four figures are counted from the first digit that is not zero, so the places after the point
  // vary: 12.3456 keeps two, 1234.5678 keeps none and becomes 1235, and 0.0123456 keeps five.
  void decimalsAreRoundedToFourFigures_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rounded");
    QTest::newRow("pi") << "3.14159" << "3.142";
    QTest::newRow("two digits") << "12.3456" << "12.35";
    QTest::newRow("three digits") << "123.456" << "123.5";
    QTest::newRow("four digits") << "1234.5678" << "1235";
    QTest::newRow("below one") << "0.0123456" << "0.01235";
    QTest::newRow("far below one") << "0.00012345678" << "0.0001235";
    QTest::newRow("negative") << "-3.14159" << "-3.142";
    // Cutting five figures to four leaves 7.000. The zeros stay because they are part of the four
    // figures; 7 alone would claim less precision.
    QTest::newRow("zeros kept when cut") << "7.0001" << "7.000";
    QTest::newRow("short stays") << "0.5" << "0.5";
    // Three figures already fit within four, so the text is not rewritten and its last zero
    // survives.
    QTest::newRow("trailing zero stays") << "2.50" << "2.50";
    QTest::newRow("two places stay") << "12.30" << "12.30";
    QTest::newRow("zero stays") << "0.000" << "0.000";
    QTest::newRow("version") << "1.2.3" << "1.2.3";
    QTest::newRow("word") << "v1.25" << "v1.25";
    QTest::newRow("exponent") << "1.5e3" << "1.5e3";
    QTest::newRow("in a sentence") << "a 3.14159 mm wall, 12.3456 kN." << "a 3.142 mm wall, 12.35 kN.";
    // Past what a double holds the digits are the text's own, never "inf" or a zero.
    const QString huge = QStringLiteral("1") + QString(400, QLatin1Char('0')) + QStringLiteral(".25");
    // This is 1e400, while a double ends near 1.8e308, so a round trip through a double would lose
    // the number.
    QTest::newRow("too large for a double") << huge << huge;
    const QString tiny = QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("17");
    // About 1.7e-401, below the smallest value a double can hold, so converting it would give
    // zero.
    QTest::newRow("too small for a double") << tiny << tiny;
  }

  void decimalsAreRoundedToFourFigures() {
    QFETCH(QString, text);
    QFETCH(QString, rounded);
    QCOMPARE(ChatRules::RoundNumbers(text), rounded);
  }

  // Prose is rounded but code is not, because a changed digit in code would change what the reader
  // copies and runs.
  void codeIsLeftAsWritten() {
    QCOMPARE(ChatRules::RoundMarkdown(QStringLiteral("pi is 3.14159 and `x = 3.14159`")),
             QStringLiteral("pi is 3.142 and `x = 3.14159`"));
    // The fence opens with two blanks and a language tag and closes with neither. The number after
    // it shows that the close was seen: 2.71828 would stay unrounded if the fence were still open.
    const QString fenced = QStringLiteral("3.14159\n  ```py\nx = 3.14159\n```\n2.71828\n");
    QCOMPARE(ChatRules::RoundMarkdown(fenced), QStringLiteral("3.142\n  ```py\nx = 3.14159\n```\n2.718\n"));
  }

  void numbersKeepTheirUnits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("mm") << "a 12 mm wall" << "a 12" + kNbsp + "mm wall";
    QTest::newRow("min kept whole") << "5 min" << "5" + kNbsp + "min";
    QTest::newRow("kN·m") << QStringLiteral("3 kN\u00B7m") << QStringLiteral("3\u00A0kN\u00B7m");
    QTest::newRow("mm2") << "12 mm2" << "12" + kNbsp + "mm2";
    // The word starts with a unit but goes on with letters, so it does not count as one. A digit
    // after the unit, as in mm2 above, is allowed.
    QTest::newRow("unit inside a word") << "12 mmHg" << "12 mmHg";
    QTest::newRow("not a unit") << "4 more" << "4 more";
    // A single blank is replaced; a wider gap is left as it was written.
    QTest::newRow("two blanks") << "12  mm" << "12  mm";
    QTest::newRow("inline code") << "`12 mm` and 3 MPa" << "`12 mm` and 3" + kNbsp + "MPa";
    QTest::newRow("fenced code") << "```\n12 mm\n```" << "```\n12 mm\n```";
  }

  void numbersKeepTheirUnits() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(ChatRules::KeepUnitsTogether(text), kept);
  }

  // A mark needs the same number and unit in the answer and in a claim. Here 12 mm is in both, 50
  // mm is missing from the answer and 40 mm from the claims, so one mark comes out.
  void marksFollowTheClaims() {
    const QString answer = QStringLiteral("the wall is 12 mm thick and 40 mm tall");
    QList<ChatRules::NumberMark> marks =
        ChatRules::MarksFor(answer, {TextClaim(QStringLiteral("wall 12 mm"), QStringLiteral("supported")),
                                     TextClaim(QStringLiteral("height 50 mm"), QStringLiteral("supported"))});
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].text, QStringLiteral("12 mm"));
    QVERIFY(marks[0].confirmed);
    QCOMPARE(marks[0].state, QStringLiteral("supported"));

    // Three claims speak of the same 12 mm and still give one mark. The unsupported claim stands
    // between two supported ones, so the result shows that it outweighs them and not that the
    // first or last claim wins.
    marks = ChatRules::MarksFor(answer, {TextClaim(QStringLiteral("wall 12 mm"), QStringLiteral("supported")),
                                         TextClaim(QStringLiteral("12 mm is too thin"), QStringLiteral("unsupported")),
                                         TextClaim(QStringLiteral("12 mm again"), QStringLiteral("supported"))});
    QCOMPARE(marks.size(), 1);
    QVERIFY(!marks[0].confirmed);
    QCOMPARE(marks[0].state, QStringLiteral("unsupported"));

    // An answer whose units were already joined must still match a claim written with a plain
    // blank, and the mark's text comes back with the plain blank.
    marks = ChatRules::MarksFor(QStringLiteral("the wall is 12") + kNbsp + QStringLiteral("mm thick"),
                                {TextClaim(QStringLiteral("wall 12 mm"), QStringLiteral("supported"))});
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].text, QStringLiteral("12 mm"));
    QVERIFY(ChatRules::MarksFor(answer, {}).isEmpty());
  }

  void foreignCodeIsNamed_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("program");
    QTest::newRow("tag") << "```Python\nprint(1)\n```" << "Python";
    QTest::newRow("openscad body") << "```\ncube([10,10,10]);\n```" << "OpenSCAD";
    // The body would also pass as plain Python because of its import line, so the more specific
    // program has to win.
    QTest::newRow("workplane before import") << "```\nimport cadquery as cq\ncq.Workplane(\"XY\")\n```"
                                             << "CadQuery";
    QTest::newRow("freecad body") << "```text\nbody = Part.makeBox(1,1,1)\n```" << "FreeCAD";
    // A json fence settles nothing, and the search goes on to the next fence, as the later row
    // with lua shows.
    QTest::newRow("json decides nothing") << "```json\n{\"a\": 1}\n```" << "";
    // When the tag names no known language, the body of the fence is looked at instead.
    QTest::newRow("unknown tag, python body") << "```bash\nimport os\n```" << "Python";
    QTest::newRow("json then lua") << "```json\n{}\n```\n```lua\nx=1\n```" << "Lua";
    QTest::newRow("sentence") << "Paste this into FreeCAD" << "FreeCAD";
    // A program found in a sentence is returned in the answer's own spelling, not in a fixed one.
    QTest::newRow("sentence as written") << "load it in fusion 360" << "fusion 360";
    QTest::newRow("plain answer") << "The wall is 4 mm." << "";
  }

  void foreignCodeIsNamed() {
    QFETCH(QString, answer);
    QFETCH(QString, program);
    QCOMPARE(ChatRules::ForeignCode(answer), program);
  }

  void shortWordings() {
    QCOMPARE(ChatRules::Tip(QStringLiteral("Copies this message to the clipboard"), QString(), QString()),
             QStringLiteral("Copies this message to the clipboard"));
    // Keys and command share the second line with four blanks between them. Without keys, as in
    // the next check, the command stands there with no gap before it.
    QCOMPARE(ChatRules::Tip(QStringLiteral("A"), QStringLiteral("Ctrl+L"), QStringLiteral("x")),
             QStringLiteral("A\nCtrl+L    x"));
    QCOMPARE(ChatRules::Tip(QStringLiteral("A"), QString(), QStringLiteral("kesk ask --attach")),
             QStringLiteral("A\nkesk ask --attach"));
    // Six times ten characters and one more make 61, one past the limit of 60. The cut keeps 57,
    // so that the three dots bring the title to 60 again.
    const QString sixtyOne = QStringLiteral("abcdefghi ").repeated(6) + QLatin1Char('x');
    QCOMPARE(ChatRules::TitleOf(sixtyOne), sixtyOne.left(57) + QStringLiteral("..."));
    QCOMPARE(ChatRules::TitleOf(QStringLiteral("abcdefghij").repeated(6)), QStringLiteral("abcdefghij").repeated(6));
    // Line breaks and runs of blanks become one blank, and the ends are trimmed.
    QCOMPARE(ChatRules::TitleOf(QStringLiteral("  two\n lines ")), QStringLiteral("two lines"));
    // A cut that ends in a blank is trimmed before the dots.
    QCOMPARE(ChatRules::TitleOf(QStringLiteral("a").repeated(56) + QStringLiteral(" bbbbbb")),
             QStringLiteral("a").repeated(56) + QStringLiteral("..."));
    // A character of two UTF-16 units at the cut is left out whole, never halved.
    const QString bolt = QString::fromUtf8("\xF0\x9F\x94\xA9");
    // The pair takes units 57 and 58, so a cut at 57 would split it; the title falls back to 56.
    QCOMPARE(ChatRules::TitleOf(QStringLiteral("a").repeated(56) + bolt + QStringLiteral("bbbb")),
             QStringLiteral("a").repeated(56) + QStringLiteral("..."));
    // Here the pair takes units 56 and 57 and ends exactly at the cut, so it is kept.
    QCOMPARE(ChatRules::TitleOf(QStringLiteral("a").repeated(55) + bolt + QStringLiteral("bbbb")),
             QStringLiteral("a").repeated(55) + bolt + QStringLiteral("..."));
  }

  void checkSaid() {
    AskExchange exchange;
    QCOMPARE(ChatRules::CheckSaid(exchange), QString());
    // Unconfirmed is the difference, 5 - 3 = 2. The present flag is not set here, so a claim count
    // is enough to get the sentence.
    exchange.checked.claims = 5;
    exchange.checked.supported = 3;
    QCOMPARE(ChatRules::CheckSaid(exchange), QStringLiteral("3 confirmed, 2 unconfirmed"));
    exchange.checked = AskChecked();
    exchange.checked.present = true;
    exchange.checked.claims = 1;
    // More supported than claimed would give 1 - 2 = -1; the count stops at zero.
    exchange.checked.supported = 2;
    QCOMPARE(ChatRules::CheckSaid(exchange), QStringLiteral("2 confirmed, 0 unconfirmed"));
    // The counts from above are still set, so this shows that the reason for not checking takes
    // precedence over them.
    exchange.unchecked = QStringLiteral("offline");
    QCOMPARE(ChatRules::CheckSaid(exchange), QStringLiteral("Not checked (offline)"));
  }

  void elapsedSaid_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("said");
    QTest::newRow("negative") << qint64(-1) << "";
    QTest::newRow("zero") << qint64(0) << "0.0 s";
    QTest::newRow("tenths") << qint64(12345) << "12.3 s";
    // The form is chosen from the milliseconds before rounding: 59999 is under a minute, so it is
    // said in seconds, and 59.999 rounds up to 60.0.
    QTest::newRow("just below a minute") << qint64(59999) << "60.0 s";
    QTest::newRow("a minute") << qint64(60000) << "1 min 00 s";
    // 125 seconds are two minutes and five over, with the seconds padded to two digits.
    QTest::newRow("minutes") << qint64(125000) << "2 min 05 s";
  }

  void elapsedSaid() {
    QFETCH(qint64, ms);
    QFETCH(QString, said);
    QCOMPARE(ChatRules::ElapsedSaid(ms), said);
  }
};

KESK_TEST(ChatRulesTextTest)
#include "ChatRulesTextTest.moc"
