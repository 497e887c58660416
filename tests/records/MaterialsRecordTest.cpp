/*
 * Holds the readers of material cards and of the material survey to exact results, along with the
 * names that cards are shown under. JSON from RecordTestKit, whole or altered with With and
 * Without, goes into ReadMaterialCard or ReadMaterialEntries, and the tests compare the returned
 * bool, the filled record and the reason text. Records and lists start out stale in the refusal
 * tests, so that a reader which failed to reset them would be caught.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "common/MaterialsRecord.h"

#include <QJsonArray>
#include <QTest>

using RecordTestKit::Fixture;
using RecordTestKit::FixtureDocument;
using RecordTestKit::With;
using RecordTestKit::Without;

class MaterialsRecordTest : public QObject {
  Q_OBJECT

 private:
  // Copies the flags into a QList so that one QCOMPARE covers them all and names the first
  // differing index on failure.
  static QList<bool> Stated(const MaterialCard& card) {
    return QList<bool>(card.stated.begin(), card.stated.end());
  }

 private slots:
  void ReadsAWholeCard() {
    MaterialCard card;
    // A successful read must leave the reason alone, so it starts with a text that would show any
    // write or clearing.
    QString reason = QStringLiteral("untouched");
    QVERIFY(ReadMaterialCard(Fixture("steel.material.json"), card, reason));
    QCOMPARE(reason, QStringLiteral("untouched"));
    QVERIFY(card.read);
    QCOMPARE(card.name, QStringLiteral("Steel-S235"));
    QCOMPARE(card.library, QStringLiteral("builtin"));
    QCOMPARE(card.source, QStringLiteral("EN 10025"));
    QCOMPARE(card.family, QStringLiteral("Steel"));
    QCOMPARE(card.description, QStringLiteral("Structural steel"));
    QCOMPARE(card.file, QStringLiteral("builtin/Steel-S235.FCMat"));
    // The order matters, because values and stated share their index: density is 0 and yield
    // strength is 4. The extra parentheses keep the macro from splitting the braces at their
    // commas.
    QVERIFY((card.values == std::array<double, 9>{7850, 210000, 0.3, 81000, 235, 360, 50, 460, 1.2e-5}));
    QCOMPARE(Stated(card), QList<bool>(9, true));
    QCOMPARE(card.unshown, QStringList{"colour"});
  }

  void CardFigures() {
    MaterialCard card;
    QString reason;
    // These three figures are the least a card can carry; leaving out any one of them is refused
    // in CardRefusals.
    const QJsonObject least{{"densityKgM3", 7850}, {"youngsModulusMPa", 200000}, {"poissonsRatio", 0.3}};
    QVERIFY(ReadMaterialCard(least, card, reason));
    QCOMPARE(Stated(card), (QList<bool>{true, true, true, false, false, false, false, false, false}));
    QVERIFY(card.name.isEmpty() && card.file.isEmpty());
    QVERIFY(card.unshown.isEmpty());

    // Presence and type are judged apart. A null density still counts as present, so the card is
    // read, but the figure is unstated and the 7850 of the previous read must give way to 0. A
    // yield strength given as text is likewise unstated.
    QVERIFY(ReadMaterialCard(With(With(least, "densityKgM3", QJsonValue()), "yieldStrengthMPa", "250"), card,
                             reason));
    QVERIFY(!card.stated[0]);
    QCOMPARE(card.values[0], 0.0);
    QVERIFY(!card.stated[4]);
  }

  void CardRefusals_data() {
    QTest::addColumn<QString>("member");
    QTest::newRow("density") << "densityKgM3";
    QTest::newRow("Young's modulus") << "youngsModulusMPa";
    QTest::newRow("Poisson's ratio") << "poissonsRatio";
  }
  void CardRefusals() {
    QFETCH(QString, member);
    MaterialCard card;
    // Set beforehand so that the check after the refusal shows the reader resetting it.
    card.read = true;
    QString reason;
    QVERIFY(!ReadMaterialCard(Without(Fixture("steel.material.json"), member), card, reason));
    QCOMPARE(reason, QStringLiteral(
                         "this object lacks density, Young's modulus or Poisson's ratio. No card the engine "
                         "reads lacks them"));
    QVERIFY(!card.read);
    QVERIFY(card.name.isEmpty());
  }

  void ReadsTheShelf() {
    QList<MaterialEntry> entries;
    QString reason = QStringLiteral("untouched");
    QVERIFY(ReadMaterialEntries(FixtureDocument("shelf.materials.json"), entries, reason));
    QCOMPARE(reason, QStringLiteral("untouched"));
    QCOMPARE(entries.size(), 2);
    const MaterialEntry& abs = entries[0];
    QCOMPARE(abs.name, QStringLiteral("ABS"));
    QCOMPARE(abs.library, QStringLiteral("own"));
    // The blank between the two models is part of the expected list, so a reader that dropped
    // empty entries would fail here.
    QCOMPARE(abs.models, QStringList({"elastic", "", "thermal"}));
    QCOMPARE(abs.source, QStringLiteral("datasheet"));
    QCOMPARE(abs.family, QStringLiteral("Plastic"));
    QCOMPARE(abs.description, QStringLiteral("moulded"));
    QCOMPARE(abs.file, QStringLiteral("own/ABS.FCMat"));
    QCOMPARE(abs.answers, QStringLiteral("stress studies"));
    QCOMPARE(abs.fields.size(), 2);
    QCOMPARE(abs.fields[0].key, QStringLiteral("Density"));
    QCOMPARE(abs.fields[0].label, QStringLiteral("density"));
    QCOMPARE(abs.fields[0].flag, QStringLiteral("--density"));
    QCOMPARE(abs.fields[0].value, 1040.0);
    QCOMPARE(abs.fields[0].unit, QStringLiteral("kg/m^3"));
    QCOMPARE(abs.fields[1].key, QStringLiteral("YieldStrength"));
    QCOMPARE(abs.fields[1].value, 0.0);
    QCOMPARE(abs.unshown, QStringList({"colour", "grade"}));
    QCOMPARE(entries[1].name, QStringLiteral("Oak"));
    QVERIFY(entries[1].fields.isEmpty() && entries[1].models.isEmpty());
  }

  // A card as a person reads its name: the structural steels by their grade and standard,
  // carded or still offered by their key; any other card as it is called.
  void CardShownByName_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("shown");
    QTest::newRow("carded steel") << "S235JR" << "Steel S235JR (EN 10025-2)";
    // The std: prefix goes only for a known structural grade; std:S460JR below is not one and
    // keeps its prefix.
    QTest::newRow("steel offered by its key") << "std:S355JR" << "Steel S355JR (EN 10025-2)";
    QTest::newRow("a card of its own name") << "Steel-S235" << "Steel S235";
    QTest::newRow("only its first dash") << "Aluminium-6061-T6" << "Aluminium 6061-T6";
    // The first dash becomes a space and the underscore a slash.
    QTest::newRow("underscores") << "Steel-AISI_1020" << "Steel AISI/1020";
    QTest::newRow("a leading dash kept") << "-dash-name" << "-dash-name";
    QTest::newRow("not a structural grade") << "std:S460JR" << "std:S460JR";
    // A grade has to be the whole name. Here it is only the start, so the plain dash rule applies
    // and no standard is added.
    QTest::newRow("grade inside a longer name") << "S235JR-mine" << "S235JR mine";
    QTest::newRow("none") << "" << "";
  }
  void CardShownByName() {
    QFETCH(QString, card);
    QFETCH(QString, shown);
    QCOMPARE(MaterialCardShown(card), shown);
  }

  void ShelfThatIsNotAnArray() {
    // Starts with one default entry, so the empty list after the refusal proves that it was
    // cleared.
    QList<MaterialEntry> entries(1);
    QString reason;
    QVERIFY(!ReadMaterialEntries(QJsonDocument(QJsonObject{{"name", "x"}}), entries, reason));
    QCOMPARE(reason,
             QStringLiteral("the material survey did not answer with an array, which is what every card on "
                            "the shelf comes back as"));
    QVERIFY(entries.isEmpty());
    // An empty shelf is a valid answer; only a document that is not an array is refused.
    QVERIFY(ReadMaterialEntries(QJsonDocument(QJsonArray{}), entries, reason));
    QVERIFY(entries.isEmpty());
  }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// below it.
KESK_TEST(MaterialsRecordTest)
#include "MaterialsRecordTest.moc"
