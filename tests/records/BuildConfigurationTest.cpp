/*
 * Checks how ReadBuildConfiguration reads the "configuration" member of a build record and what
 * the three cell texts say about it. A table of JSON snippets is read one by one, and the flags
 * and cells are compared with the row's expectations. A last test reads twice into the same
 * object. The reader returns nothing and gives no reason, so odd input shows up only in the flags
 * and texts.
 */
#include "KeskTest.h"

#include "records/BuildConfiguration.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse gives an empty object, which the reader sees as an absent
// configuration.
QJsonObject Parsed(const QString& text) {
  return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Expected in all three cells whenever the configuration is absent or is not an object.
const QString kUndeclared = QStringLiteral("-   the spec declares no configurations at all");

}  // namespace

class BuildConfigurationTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsAndSaysConfigurations_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("declared");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("nameCell");
    QTest::addColumn<QString>("parametersCell");
    QTest::addColumn<QString>("notBuiltCell");
    QTest::newRow("absent") << "{}" << false << false << kUndeclared << kUndeclared << kUndeclared;
    QTest::newRow("array") << R"({"configuration": [{"name": "a"}]})" << false << false << kUndeclared << kUndeclared
                           << kUndeclared;
    QTest::newRow("string") << R"({"configuration": "wide"})" << false << false << kUndeclared << kUndeclared
                            << kUndeclared;
    QTest::newRow("null") << R"({"configuration": null})" << false << false << kUndeclared << kUndeclared
                          << kUndeclared;
    // An object is enough to count as declared, even an empty one; the cells then tell what it
    // leaves out instead of saying nothing was declared.
    QTest::newRow("empty object") << R"({"configuration": {}})" << true << false
                                  << "the spec's own numbers, which this spec names none of"
                                  << "-   the spec declares configurations and names no parameters"
                                  << "-   this run built every configuration the spec declares";
    // Only a string counts as a name, so 3 reads as no name given.
    QTest::newRow("numeric name") << R"({"configuration": {"name": 3}})" << true << false
                                  << "the spec's own numbers, which this spec names none of"
                                  << "-   the spec declares configurations and names no parameters"
                                  << "-   this run built every configuration the spec declares";
    // An empty string is still a name: named is true and the cell stays blank, unlike the row
    // above.
    QTest::newRow("empty name") << R"({"configuration": {"name": ""}})" << true << true << ""
                                << "-   the spec declares configurations and names no parameters"
                                << "-   this run built every configuration the spec declares";
    // Parameters come out in key order, since QJsonObject sorts its keys, and "label" is dropped
    // because its value is no number. 0.30000000000000004 is written as 0.3. The notBuilt list
    // keeps the record's order and loses the 3.
    QTest::newRow("mixed parameters and notBuilt")
        << R"({"configuration": {"name": "wide", "parameters": {"width": 40, "label": "x", "depth": 2.50000,
               "gap": 0.30000000000000004}, "notBuilt": ["small", 3, "large"]}})"
        << true << true << "wide" << "depth 2.5, gap 0.3, width 40" << "small, large";
    // A list in place of the parameters object reads as no parameters and does not undo declared.
    QTest::newRow("parameters not an object") << R"({"configuration": {"parameters": [1, 2]}})" << true << false
                                              << "the spec's own numbers, which this spec names none of"
                                              << "-   the spec declares configurations and names no parameters"
                                              << "-   this run built every configuration the spec declares";
  }
  void ReadsAndSaysConfigurations() {
    QFETCH(QString, json);
    PartBuildConfiguration configuration;
    ReadBuildConfiguration(Parsed(json), configuration);
    QTEST(configuration.declared, "declared");
    QTEST(configuration.named, "named");
    QTEST(PartConfigurationNameText(configuration), "nameCell");
    QTEST(PartConfigurationParametersText(configuration), "parametersCell");
    QTEST(PartConfigurationNotBuiltText(configuration), "notBuiltCell");
  }

  // The reader has to clear its output first. If it returned early on the non-object 1, name "a",
  // parameter w and "b" would still be there from the first read.
  void ASecondReadLeavesNothingOfTheFirst() {
    PartBuildConfiguration configuration;
    ReadBuildConfiguration(Parsed(R"({"configuration": {"name": "a", "parameters": {"w": 1}, "notBuilt": ["b"]}})"),
                           configuration);
    QCOMPARE(configuration.parameters.size(), 1);
    QCOMPARE(configuration.parameters.at(0).name, QStringLiteral("w"));
    QCOMPARE(configuration.parameters.at(0).value, 1.0);
    ReadBuildConfiguration(Parsed(R"({"configuration": 1})"), configuration);
    QCOMPARE(configuration.declared, false);
    QCOMPARE(configuration.named, false);
    QCOMPARE(configuration.name, QString());
    QVERIFY(configuration.parameters.isEmpty());
    QVERIFY(configuration.notBuilt.isEmpty());
  }
};

KESK_TEST(BuildConfigurationTest)
#include "BuildConfigurationTest.moc"
