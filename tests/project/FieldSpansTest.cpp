/*
 * Pins down how a field path such as "a.b[1]" is located in raw JSON text, and the wording used
 * when it can't be. The largest table drives FieldSpanInJson, which yields either a span in the
 * text or a reason for refusing. The remaining slots cover the helpers around it: splitting a path
 * into steps, listing the lines that carry a key, taking the last name of a path and pulling a
 * quoted field name out of a message.
 */
#include "KeskTest.h"

#include "common/FieldSpans.h"

#include <QTest>

class FieldSpansTest : public QObject {
  Q_OBJECT

 private slots:
  void FindsOrRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    const QString nested = R"({"a": {"b": [10, 20]}})";
    QTest::newRow("element") << nested << "a.b[1]" << "" << 17 << 2 << 1 << 18;
    QTest::newRow("array") << nested << "a.b" << "" << 12 << 8 << 1 << 13;
    // Extra dots are skipped, so this finds the same span as "a.b". A path of nothing but dots is
    // still refused further down, because no step remains.
    QTest::newRow("stray dots") << nested << "..a..b." << "" << 12 << 8 << 1 << 13;
    QTest::newRow("blank index") << nested << "a.b[ 1 ]" << "" << 17 << 2 << 1 << 18;
    // Empty brackets count as index 0 and give the 10 at offset 13. A word between brackets is
    // refused instead.
    QTest::newRow("empty index is 0") << nested << "a.b[]" << "" << 13 << 2 << 1 << 14;
    QTest::newRow("name after index") << R"({"a": [{"b": true}]})" << "a[0]b" << "" << 13 << 4 << 1 << 14;
    QTest::newRow("root array") << "[{\"name\": \"x\"}]" << "[0].name" << "" << 10 << 3 << 1 << 11;
    // The escaped quote inside the first value must not end that string early. The third line
    // begins at offset 17, so the brace at offset 24 is in column 24 - 17 + 1 = 8.
    QTest::newRow("second line") << "{\n  \"a\": \"x\\\"y\",\n  \"b\": {}\n}" << "b" << "" << 24 << 2 << 3 << 8;
    // With a repeated key the first one wins: the span is the 1 at offset 6, not the later 2.
    QTest::newRow("first of equal keys") << R"({"k": 1, "k": 2})" << "k" << "" << 6 << 1 << 1 << 7;
    // Brackets inside a string must not count as nesting, or the object would seem to close before
    // "t" is reached.
    QTest::newRow("string with brackets") << "{\"s\": \"]}\", \"t\": [1]}" << "t[0]" << "" << 18 << 1 << 1 << 19;

    QTest::newRow("empty path") << nested << "" << "no field path was named, so nothing was looked for" << 0 << 0 << 0
                                << 0;
    QTest::newRow("only dots") << nested << "..." << "... is not a field path this window can read" << 0 << 0 << 0 << 0;
    QTest::newRow("open bracket") << nested << "a[" << "a[ is not a field path this window can read" << 0 << 0 << 0
                                  << 0;
    QTest::newRow("word index") << nested << "a[x]" << "a[x] is not a field path this window can read" << 0 << 0 << 0
                                << 0;
    QTest::newRow("string root") << "\"x\"" << "a" << "a names nothing here: this file does not open with { or [" << 0
                                 << 0 << 0 << 0;
    QTest::newRow("empty text") << "" << "a" << "a names nothing here: this file does not open with { or [" << 0 << 0
                                << 0 << 0;
    // The outermost value has to close before any lookup counts. The key "a" is present and has a
    // value, yet the path is refused.
    QTest::newRow("unclosed root") << R"({"a": 1)" << "a"
                                   << "a names nothing here: the file's outermost value does not close" << 0 << 0 << 0
                                   << 0;
    QTest::newRow("past the end") << "[1, 2, 3]" << "[5]"
                                  << "[5] names nothing here: the file's outermost value holds 3 elements, so [5] "
                                     "names none"
                                  << 0 << 0 << 0 << 0;
    QTest::newRow("object is no array") << R"({"a": 1})" << "[0]"
                                        << "[0] names nothing here: the file's outermost value is not an array" << 0
                                        << 0 << 0 << 0;
    QTest::newRow("number is no object") << R"({"a": 1})" << "a.b" << "a.b names nothing here: a is not an object" << 0
                                         << 0 << 0 << 0;
    // The message names the path as far as the value that failed. Here a.b[0] is the number 10, so
    // it can't be searched for "c".
    QTest::newRow("nested array is no object") << nested << "a.b[0].c"
                                               << "a.b[0].c names nothing here: a.b[0] is not an object" << 0 << 0 << 0
                                               << 0;
    // Counting stops at the empty slot between the commas, so the array is said to hold 1 element
    // and the 2 after the gap is not reached. The singular wording is checked here as well.
    QTest::newRow("missing element") << "[1,,2]" << "[1]"
                                     << "[1] names nothing here: the file's outermost value holds 1 element, so [1] "
                                        "names none"
                                     << 0 << 0 << 0 << 0;
    QTest::newRow("empty array") << "[]" << "[0]"
                                 << "[0] names nothing here: the file's outermost value holds 0 elements, so [0] "
                                    "names none"
                                 << 0 << 0 << 0 << 0;
    // A negative index is a readable path, so it is refused as naming no element, not as a
    // malformed path.
    QTest::newRow("negative index") << "[1]" << "[-1]"
                                    << "[-1] names nothing here: the file's outermost value holds 1 element, so "
                                       "[-1] names none"
                                    << 0 << 0 << 0 << 0;
    QTest::newRow("no such key") << "{\n\"q\": 1,\n\"p\": {\n\"y\": 2}}" << "p.x"
                                 << "p.x names nothing here: the object at line 3 carries no key \"x\"" << 0 << 0 << 0
                                 << 0;
    QTest::newRow("escaped key") << "{\"p\": {\"\\u0078\": 2}}" << "p.x"
                                 << "p.x names nothing here: a key of the object at line 1 is spelled with a backslash "
                                    "and this window compares the bytes"
                                 << 0 << 0 << 0 << 0;
  }
  void FindsOrRefuses() {
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(QString, why);
    const FieldSpan span = FieldSpanInJson(text, path);
    QCOMPARE(span.why, why);
    // A span counts as found exactly when no reason is given, so callers may test either one.
    QCOMPARE(span.found, why.isEmpty());
    QTEST(span.start, "start");
    QTEST(span.length, "length");
    QTEST(span.line, "line");
    QTEST(span.column, "column");
  }

  void ReadsPaths() {
    QList<PathStep> steps;
    QVERIFY(ReadFieldPath(QStringLiteral("a[0]b.c d[1][-2]"), steps));
    // A name may follow a bracket without a dot, may contain a blank and may carry several
    // indexes. Steps without brackets have an empty index list, and negative numbers are kept as
    // they are.
    QCOMPARE(steps, (QList<PathStep>{{"a", {0}}, {"b", {}}, {"c d", {1, -2}}}));
  }

  void LinesCarryingAKey() {
    const QString text = QStringLiteral(
        "\"name\": 1\n\"name\" : 2\n\"a\": \"name\"\n\"x\": \"name\", \"name\": 3\n\n  \"name\"\t:{");
    QCOMPARE(LinesCarryingKey(text, QStringLiteral("name")), (QList<int>{1, 2, 6}));
    // Matching is case-sensitive, and an empty key gives an empty list.
    QCOMPARE(LinesCarryingKey(text, QStringLiteral("Name")), QList<int>());
    QCOMPARE(LinesCarryingKey(text, QString()), QList<int>());
  }

  void LastNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("name") << "a.b[2].c" << "c";
    // A path that ends in an index yields the index as text, without brackets. For "[]" the result
    // is empty, although the span lookup reads those brackets as 0.
    QTest::newRow("index") << "a.b[2]" << "2";
    QTest::newRow("blanks") << "a. b " << "b";
    QTest::newRow("empty index") << "[]" << "";
    QTest::newRow("empty") << "" << "";
  }
  void LastNames() {
    QFETCH(QString, path);
    QTEST(LastNameInFieldPath(path), "name");
  }

  // The name is taken from the quotes that follow the word field, and the first such pair wins. A
  // name without quotes and an empty pair of quotes both give an empty string, so the caller can't
  // tell these two cases apart.
  void FieldsNamedInRefusals() {
    QCOMPARE(FieldNamedInRefusal(QStringLiteral("the field \"sizeMm\" must be positive")), QStringLiteral("sizeMm"));
    QCOMPARE(FieldNamedInRefusal(QStringLiteral("field \"a\" and field \"b\"")), QStringLiteral("a"));
    QCOMPARE(FieldNamedInRefusal(QStringLiteral("the field sizeMm must be positive")), QString());
    QCOMPARE(FieldNamedInRefusal(QStringLiteral("field \"\" is empty")), QString());
  }
};

KESK_TEST(FieldSpansTest)
#include "FieldSpansTest.moc"
