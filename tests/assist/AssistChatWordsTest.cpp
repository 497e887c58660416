/*
 * Pins the results of three ChatRules functions with tables of input and expected output: the
 * intent read from a request, the pattern of units, and the text with units tied to their numbers.
 * The functions are called directly on strings, with no view, engine or shared state.
 */
#include "KeskTest.h"

#include "assist/ChatRules.h"

#include <QRegularExpression>

// The chat's word tables as the panel relies on them, beyond the rules' own tests:
// which requests start a design, change the part or ask, and which units stay with
// their numbers.
class AssistChatWordsTest : public QObject {
  Q_OBJECT

 private slots:
  // The intent is 0 for a question, 1 for a new design and 2 for a change to the open part. The
  // same "Make the wall 2 mm thinner" gives 2 with a part open and 1 without.
  void intentReadsTheFirstWords_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("partOpen");
    QTest::addColumn<int>("intent");
    QTest::newRow("make a new part") << "make a new part" << true << 1;
    QTest::newRow("change, part open") << "Make the wall 2 mm thinner" << true << 2;
    QTest::newRow("change, no part") << "Make the wall 2 mm thinner" << false << 1;
    QTest::newRow("question mark") << "What is the mass?" << true << 0;
    QTest::newRow("change word asked") << "Thicken the rib?" << true << 0;
    QTest::newRow("new part beats the mark") << "How do I start a new part?" << true << 1;
    QTest::newRow("hyphen keeps the word") << "fillet-all edges" << true << 0;
    QTest::newRow("hyphen hides the make verb") << "re-design a bracket" << false << 0;
    QTest::newRow("hyphen hides the article") << "make a-frame legs" << true << 2;
    QTest::newRow("ask word") << "summarise the loads" << true << 0;
    QTest::newRow("article three words on") << "please sketch me quickly an outline" << false << 1;
    // The article is the fifth word after the verb here and no longer counts, while in the row
    // above "an" is the third after "sketch" and does.
    QTest::newRow("article too far") << "draw it very very quickly a line" << true << 0;
  }
  void intentReadsTheFirstWords() {
    QFETCH(QString, question);
    QFETCH(bool, partOpen);
    QFETCH(int, intent);
    QCOMPARE(ChatRules::IntentOf(question, partOpen), intent);
  }

  void theUnitsAreOneAlternation() {
    const QString units = ChatRules::UnitsPattern();
    // The length pins the whole table, so adding or removing a unit means updating this number.
    QCOMPARE(units.size(), 146);
    // An alternation tries its branches from left to right, so the squared and cubed forms stand
    // at the front, well ahead of the single letters.
    QVERIFY(units.startsWith(QStringLiteral("mm\\^?[23]|mm\u00B2|mm\u00B3|kN\u00B7m|")));
    QVERIFY(units.endsWith(QLatin1String("|h|V|A|bar")));
    QVERIFY(QRegularExpression(units).isValid());
  }

  void unitsStayWithTheirNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    const QString nb(QChar(0x00A0));
    QTest::newRow("mm") << "5 mm" << "5" + nb + "mm";
    QTest::newRow("squared") << "5 mm\u00B2" << "5" + nb + "mm\u00B2";
    QTest::newRow("caret") << "5 mm^2 area" << "5" + nb + "mm^2 area";
    // A unit directly followed by a letter is not taken as a unit, so the space stays breakable.
    QTest::newRow("word follows") << "5 mmx" << "5 mmx";
    QTest::newRow("newton metre whole") << "12 N\u00B7m" << "12" + nb + "N\u00B7m";
    QTest::newRow("fenced code") << "```\n5 mm\n```\n5 mm" << "```\n5 mm\n```\n5" + nb + "mm";
  }
  void unitsStayWithTheirNumbers() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(ChatRules::KeepUnitsTogether(text), kept);
  }
};

KESK_TEST(AssistChatWordsTest)
#include "AssistChatWordsTest.moc"
