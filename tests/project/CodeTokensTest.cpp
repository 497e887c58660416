/*
 * Checks how a line of JSON, YAML, TypeScript or Python is cut into coloured runs. The table rows
 * go through CodeRunsOf one line at a time, with the carry that a line leaves fed into the next,
 * and CodeRunsSpelled turns the runs into text so that a line is compared as one string. The
 * smaller slots pin the kind chosen from a path, the names and colours of values outside the
 * enums, and where a quoted string ends.
 */
#include "KeskTest.h"

#include "common/CodeTokens.h"

#include <QTest>

// Test data columns are held in QVariant, so both enums are declared as metatypes ahead of their
// first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(CodeKind)
Q_DECLARE_METATYPE(CodeCarry)

class CodeTokensTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row is a run of lines coloured in order, the carry of one line handed to
  // the next, as the highlighter does.
  void ColoursLines_data() {
    QTest::addColumn<CodeKind>("kind");
    QTest::addColumn<CodeCarry>("carryIn");
    QTest::addColumn<QStringList>("lines");
    // One entry for each entry of lines, empty where a line has no runs. A run reads start+length
    // and its ink's name, so "4+1 punctuation" is the single unit at offset 4.
    QTest::addColumn<QStringList>("spelled");
    QTest::addColumn<CodeCarry>("carryOut");
    const CodeCarry none = CodeCarry::None;

    QTest::newRow("json object") << CodeKind::Json << none << QStringList{"{\"a\": 1}"}
                                 << QStringList{"0+1 punctuation, 1+3 key, 4+1 punctuation, 6+1 number, 7+1 punctuation"}
                                 << none;
    QTest::newRow("json two strings") << CodeKind::Json << none << QStringList{"\"a\" \"b\""}
                                      << QStringList{"0+3 string, 4+3 string"} << none;
    QTest::newRow("json key after blanks") << CodeKind::Json << none << QStringList{"\"a\"   :"}
                                           << QStringList{"0+3 key, 6+1 punctuation"} << none;
    // The colon lies inside the unclosed string, so the run takes all four units and no key is
    // made. Nothing is carried on: a JSON string ends with its line.
    QTest::newRow("json unclosed") << CodeKind::Json << none << QStringList{"\"a :"} << QStringList{"0+4 string"}
                                   << none;
    QTest::newRow("json literals") << CodeKind::Json << none << QStringList{"True true 'x'"}
                                   << QStringList{"5+4 literal"} << none;
    // The minus follows a letter, so it is no sign and the number starts at 2. JSON gives that
    // minus no run, while the TypeScript row for a-1 inks it as punctuation.
    QTest::newRow("json number glued to a word") << CodeKind::Json << none << QStringList{"x-1"}
                                                 << QStringList{"2+1 number"} << none;
    QTest::newRow("json ignores a carry") << CodeKind::Json << CodeCarry::InBlockComment << QStringList{"1"}
                                          << QStringList{"0+1 number"} << none;

    QTest::newRow("yaml list key") << CodeKind::Yaml << none << QStringList{"- name: \"x\" # c"}
                                   << QStringList{"2+4 key, 8+3 string, 12+3 comment"} << none;
    QTest::newRow("yaml nested markers") << CodeKind::Yaml << none << QStringList{"- - a: 1"}
                                         << QStringList{"4+1 key, 7+1 number"} << none;
    QTest::newRow("yaml key glued") << CodeKind::Yaml << none << QStringList{"size:10"}
                                    << QStringList{"0+4 key, 5+2 number"} << none;
    QTest::newRow("yaml comment only") << CodeKind::Yaml << none << QStringList{"  # c"}
                                       << QStringList{"2+3 comment"} << none;
    QTest::newRow("yaml quoted key is a string") << CodeKind::Yaml << none << QStringList{"\"k\": v"}
                                                 << QStringList{"0+3 string"} << none;
    // The doubled apostrophe is not treated as an escape: the string closes at 6 and another opens
    // at 7, giving 3+4 and 7+3. The two runs touch, and null at 11 is still read as a word.
    QTest::newRow("yaml doubled apostrophe") << CodeKind::Yaml << none << QStringList{"a: 'it''s' null"}
                                             << QStringList{"0+1 key, 3+4 string, 7+3 string, 11+4 literal"} << none;
    QTest::newRow("yaml blank line") << CodeKind::Yaml << none << QStringList{"    "} << QStringList{""} << none;

    QTest::newRow("typescript template across lines")
        << CodeKind::TypeScript << none << QStringList{"const s = `a", "b` + 1"}
        << QStringList{"0+5 literal, 8+1 punctuation, 10+2 string", "0+2 string, 3+1 punctuation, 5+1 number"}
        << none;
    // The empty middle line has no run but must still hand the carry on, and the escaped backtick
    // on the last line does not close the template.
    QTest::newRow("typescript template stays open") << CodeKind::TypeScript << none << QStringList{"`a", "", "b\\`"}
                                                    << QStringList{"0+2 string", "", "0+3 string"}
                                                    << CodeCarry::InTemplate;
    QTest::newRow("typescript block comment across lines")
        << CodeKind::TypeScript << none << QStringList{"/* open", "still */ x"}
        << QStringList{"0+7 comment", "0+8 comment"} << none;
    QTest::newRow("typescript block opener is not a closer") << CodeKind::TypeScript << none << QStringList{"/*/ x", ""}
                                                             << QStringList{"0+5 comment", ""}
                                                             << CodeCarry::InBlockComment;
    QTest::newRow("typescript line comment") << CodeKind::TypeScript << none << QStringList{"a; // b"}
                                             << QStringList{"1+1 punctuation, 3+4 comment"} << none;
    QTest::newRow("typescript minus after a word") << CodeKind::TypeScript << none << QStringList{"a-1"}
                                                   << QStringList{"1+1 punctuation, 2+1 number"} << none;
    QTest::newRow("typescript signed number") << CodeKind::TypeScript << none << QStringList{"a = -1"}
                                              << QStringList{"2+1 punctuation, 4+2 number"} << none;
    // A number run takes in digit separators, signed exponents, a leading point and a sign. The
    // hex form keeps letters that are no hex digits, so 0xZZ is one run of 4.
    QTest::newRow("typescript numbers")
        << CodeKind::TypeScript << none << QStringList{"0x1F 1_000 1e-5 .5 -2.5E+3 0xZZ"}
        << QStringList{"0+4 number, 5+5 number, 11+4 number, 16+2 number, 19+7 number, 27+4 number"} << none;
    QTest::newRow("typescript dangling point and exponent") << CodeKind::TypeScript << none << QStringList{"1. 1e"}
                                                            << QStringList{"0+1 number, 1+1 punctuation, 3+1 number"}
                                                            << none;
    QTest::newRow("typescript ignores a triple carry") << CodeKind::TypeScript << CodeCarry::InTripleDouble
                                                       << QStringList{"x"} << QStringList{""} << none;

    QTest::newRow("python prefixed string and comment") << CodeKind::Python << none << QStringList{"x = rb'\\x00'  # note"}
                                                        << QStringList{"2+1 punctuation, 4+8 string, 14+6 comment"}
                                                        << none;
    QTest::newRow("python long prefix is a word") << CodeKind::Python << none << QStringList{"abc'x'"}
                                                  << QStringList{"3+3 string"} << none;
    QTest::newRow("python keywords") << CodeKind::Python << none << QStringList{"True true"}
                                     << QStringList{"0+4 literal"} << none;
    // The backslash at 5 does not protect the quotes after it, so the string closes at 8 and the
    // run is 0+9. Skipping escapes here would keep the string open and carry InTripleDouble out.
    QTest::newRow("python triple quotes take no escapes")
        << CodeKind::Python << none << QStringList{"s = \"\"\"doc", "more \\\"\"\" x"}
        << QStringList{"2+1 punctuation, 4+6 string", "0+9 string"} << none;
    QTest::newRow("python triple single stays open") << CodeKind::Python << none << QStringList{"'''", "a"}
                                                     << QStringList{"0+3 string", "0+1 string"}
                                                     << CodeCarry::InTripleSingle;
    QTest::newRow("python triple closed on its line") << CodeKind::Python << none << QStringList{"'''a''' 1"}
                                                      << QStringList{"0+7 string, 8+1 number"} << none;
    QTest::newRow("python ignores a template carry") << CodeKind::Python << CodeCarry::InTemplate
                                                     << QStringList{"a`"} << QStringList{""} << none;
    QTest::newRow("plain has no runs") << CodeKind::Plain << none << QStringList{"{\"a\": 1}"} << QStringList{""}
                                       << none;
  }
  void ColoursLines() {
    QFETCH(CodeKind, kind);
    QFETCH(CodeCarry, carryIn);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, spelled);
    QFETCH(CodeCarry, carryOut);
    CodeCarry carry = carryIn;
    QStringList got;
    for (const QString& line : lines) {
      // Starts at a value that the rows ending in None do not expect, so they fail if CodeRunsOf
      // returns without setting it.
      CodeCarry out = CodeCarry::InTemplate;
      got << CodeRunsSpelled(CodeRunsOf(kind, line, carry, out));
      carry = out;
    }
    QCOMPARE(got, spelled);
    QCOMPARE(carry, carryOut);
  }

  // Offsets count the same units as QString does. Counting whole characters would put the number
  // at 5.
  void RunsCountUtf16Units() {
    CodeCarry out = CodeCarry::None;
    // The emoji is two code units, so the number after it starts at 6.
    QCOMPARE(CodeRunsSpelled(CodeRunsOf(CodeKind::Json, QStringLiteral("\"\U0001F600\": 1"), CodeCarry::None, out)),
             QStringLiteral("0+4 key, 4+1 punctuation, 6+1 number"));
  }

  void KindsBySuffix_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<CodeKind>("kind");
    QTest::newRow("json") << "/a/b.JSON" << CodeKind::Json;
    QTest::newRow("project file") << "x.keskproj.json" << CodeKind::Json;
    QTest::newRow("yml") << "c.yml" << CodeKind::Yaml;
    QTest::newRow("mjs") << "d.mjs" << CodeKind::TypeScript;
    QTest::newRow("tsx") << "e.tsx" << CodeKind::TypeScript;
    QTest::newRow("py") << "f.py" << CodeKind::Python;
    QTest::newRow("no suffix") << "Makefile" << CodeKind::Plain;
    QTest::newRow("dot in folder only") << "/a.json/Makefile" << CodeKind::Plain;
    QTest::newRow("txt") << "g.txt" << CodeKind::Plain;
  }
  void KindsBySuffix() {
    QFETCH(QString, path);
    QTEST(CodeKindOf(path), "kind");
  }

  void NamesAndColours() {
    // Values outside the enums must still give an answer: 9 is named plain, an ink of -1 is named
    // comment, and an ink of 7 has a colour.
    QCOMPARE(CodeKindName(static_cast<CodeKind>(9)), QStringLiteral("plain"));
    QCOMPARE(CodeKindName(CodeKind::TypeScript), QStringLiteral("typescript"));
    QCOMPARE(CodeInkName(static_cast<CodeInk>(-1)), QStringLiteral("comment"));
    QCOMPARE(CodeInkName(CodeInk::Punctuation), QStringLiteral("punctuation"));
    QCOMPARE(CodeInkColour(CodeInk::Key).name(), QStringLiteral("#9cdcfe"));
    QCOMPARE(CodeInkColour(static_cast<CodeInk>(7)).name(), QStringLiteral("#6a9955"));
    QCOMPARE(PythonWords().size(), 35);
    QCOMPARE(TypeScriptWords().size(), 75);
    QCOMPARE(kCodePunctuation.size(), 25);
  }

  void EndsOfQuotedStrings() {
    bool closed = true;
    // The string opens at 2, the quote at 5 is escaped and the one at 7 closes, so the result is
    // one past the closing quote.
    QCOMPARE(CodeEndOfQuoted(u"a \"b\\\"c\" d", 2, u'"', closed), 8);
    QVERIFY(closed);
    // A backslash as the last unit has nothing to escape; the end must stop at the length, 5, and
    // not one beyond. closed is still true from the call before, so the next check shows that the
    // function clears it.
    QCOMPARE(CodeEndOfQuoted(u"\"abc\\", 0, u'"', closed), 5);
    QVERIFY(!closed);
  }
};

KESK_TEST(CodeTokensTest)
#include "CodeTokensTest.moc"
