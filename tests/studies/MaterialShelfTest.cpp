/*
 * Checks how a material library is sorted for a study and how its cards are then named and
 * offered. Small made-up libraries go through the sorting, which gives the usable cards and
 * counted groups of those left out; the sentences shown to the user are built from these. The
 * offering step takes that sorted shelf together with the full library and the name already in
 * use, and mixes standard steel grades in with the cards.
 */
#include "KeskTest.h"

#include "records/MaterialShelf.h"

#include <QTest>

namespace {

// Each key becomes a field with the same value 1, so the results turn on which fields and models a
// card has, not on amounts.
MaterialEntry ShelfCard(const QString& name, const QString& library, const QStringList& models,
                        const QStringList& keys, const QString& family = QString()) {
  MaterialEntry card;
  card.name = name;
  card.library = library;
  card.models = models;
  card.family = family;
  for (const QString& key : keys) card.fields.append(MaterialFieldValue{key, key, QString(), 1, QString()});
  return card;
}

// The library is joined to the name so that a test can tell which of two cards with one name was
// kept.
QStringList ShelfNames(const MaterialShelf& shelf) {
  QStringList names;
  for (const MaterialEntry& card : shelf.usable) names.append(card.name + "/" + card.library);
  return names;
}

}  // namespace

// The library sorted for a study: what it can use, and what the rest lacks.
class MaterialShelfTest : public QObject {
  Q_OBJECT

 private slots:
  void namesAsTheListsShowThem_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a grade") << "S275JR" << "Steel S275JR (EN 10025-2)";
    // The "std:" prefix marks a grade that has no card yet; it is dropped, and the grade reads as
    // its card would.
    QTest::newRow("a grade not written yet") << "std:S235JR" << "Steel S235JR (EN 10025-2)";
    QTest::newRow("another card") << "Steel-S235" << "Steel S235";
    QTest::newRow("not a grade") << "S460JR" << "S460JR";
    // The whole name has to match a grade: S235JR2 begins with one and is still shown unchanged.
    QTest::newRow("a name that only holds one") << "S235JR2" << "S235JR2";
  }
  void namesAsTheListsShowThem() {
    QFETCH(QString, card);
    QFETCH(QString, shown);
    QCOMPARE(MaterialCardShown(card), shown);
  }

  void anEmptyLibrary() {
    const MaterialShelf shelf = ShelfFor({}, StudyNeeds::Strength);
    QVERIFY(shelf.usable.isEmpty());
    // The three groups are there even when nothing was left out, so a group can be read by its
    // index without checking the size first.
    QCOMPARE(shelf.leftOut.size(), 3);
    QCOMPARE(shelf.Said(), QString("0 materials, all of them"));
    QCOMPARE(shelf.Hidden(), 0);
  }

  // One card per name: an own card takes the first one's place; another library's second
  // card of a name is dropped.
  void oneCardPerName() {
    const QList<MaterialEntry> library{
        ShelfCard("Steel", "builtin", {"elastic"}, {"YieldStrength"}),
        ShelfCard("Brass", "builtin", {"elastic"}, {"YieldStrength"}),
        ShelfCard("Steel", "own", {"elastic"}, {"YieldStrength", "Density"}),
        ShelfCard("Brass", "vendor", {"elastic"}, {"YieldStrength"}),
    };
    const MaterialShelf shelf = ShelfFor(library, StudyNeeds::Strength);
    // The own Steel takes index 0, where the builtin one stood, so replacing a card does not
    // reorder the list.
    QCOMPARE(ShelfNames(shelf), (QStringList{"Steel/own", "Brass/builtin"}));
    // Two fields show that the own card's contents came along, as the builtin Steel has only one.
    QCOMPARE(shelf.usable[0].fields.size(), 2);
    // The two cards that gave way are not counted as left out: four cards in, two materials, "all
    // of them".
    QCOMPARE(shelf.Said(), QString("2 materials, all of them"));
  }

  // What each needs keeps and leaves out, counted in groups that say what is missing.
  void whatEachStudyNeeds() {
    const QList<MaterialEntry> library{
        ShelfCard("Steel", "builtin", {"elastic"}, {"YieldStrength", "ThermalConductivity"}),
        ShelfCard("Copper", "builtin", {"elastic"}, {"ThermalConductivity"}),
        ShelfCard("Foam", "builtin", {"thermal"}, {"ThermalConductivity"}),
        ShelfCard("A", "builtin", {}, {}, "Metal/Steel"),
        ShelfCard("B", "builtin", {}, {}, "Polymer"),
        ShelfCard("C", "builtin", {}, {}, "Metal/Aluminium"),
        ShelfCard("D", "builtin", {}, {}, ""),
    };
    const MaterialShelf strength = ShelfFor(library, StudyNeeds::Strength);
    QCOMPARE(ShelfNames(strength), QStringList{"Steel/builtin"});
    // A to D have neither models nor fields, which makes 4; A and C share the family Metal, named
    // once, and D's empty family adds no name. Foam has no elastic model and Copper no yield
    // strength, so 4 + 1 + 1 = 6. Foam lacks a yield strength too but is counted once, in the
    // earlier group.
    QCOMPARE(strength.Said(), QString("1 materials shown; 6 left out: 4 hold no engineering data (Metal, Polymer), 1 lack "
                                      "density, Young's modulus or Poisson's ratio, 1 lack a yield strength; Edit "
                                      "Material adds one"));
    QCOMPARE(strength.Short(StudyNeeds::Strength), QString("1 materials with strength data"));
    const MaterialShelf thermal = ShelfFor(library, StudyNeeds::Thermal);
    QCOMPARE(ShelfNames(thermal), (QStringList{"Steel/builtin", "Copper/builtin"}));
    // Foam has a conductivity and is still left out of a thermal study, in the group before this
    // one. This group stays in the list with a count of 0, and the hidden cards are the 4 without
    // data plus Foam, 5.
    QCOMPARE(thermal.leftOut[2], (QPair<QString, int>{"lack a conductivity; Edit Material adds one", 0}));
    QCOMPARE(thermal.Hidden(), 5);
  }

  // Each steel is offered once: as its card, by its grade while no card holds it, and not
  // at all beside a card of the same steel under the library's own name.
  void eachSteelOfferedOnce_data() {
    QTest::addColumn<QStringList>("cards");  // usable cards of the library
    QTest::addColumn<QString>("kept");      // what the part or study names
    QTest::addColumn<QString>("offered");   // card names, "std:" for a grade offered
    QTest::newRow("no steel carded") << QStringList{"ABS"} << "" << "std:S235JR std:S275JR std:S355JR ABS";
    // A card named exactly as a grade takes that grade's place among the steels, ahead of the
    // other cards.
    QTest::newRow("a grade carded") << QStringList{"S275JR", "ABS"} << "" << "std:S235JR S275JR std:S355JR ABS";
    // Steel-S235 removes the S235JR offer but keeps its own place after the grades, in library
    // order.
    QTest::newRow("the library's own S235")
        << QStringList{"Steel-S235", "Stainless-304"} << "" << "std:S275JR std:S355JR Steel-S235 Stainless-304";
    // A grade already named by the part stays on offer beside the library's own card, so the
    // current choice can still be found in the list.
    QTest::newRow("a part that names the grade") << QStringList{"Steel-S235"} << "S235JR"
                                                 << "std:S235JR std:S275JR std:S355JR Steel-S235";
    QTest::newRow("a study that keeps its key") << QStringList{"Steel-S235"} << "std:S235JR"
                                                << "std:S235JR std:S275JR std:S355JR Steel-S235";
    // Letter case, a space for the dash, a missing "Steel" and a missing "JR" do not hide that it
    // is the same steel.
    QTest::newRow("named in other ways") << QStringList{"steel s355", "S275"} << "" << "std:S235JR steel s355 S275";
    // A longer number or a longer first word is another material, so all three grades remain.
    QTest::newRow("not that steel") << QStringList{"Steel-S2350", "Steelwork-S235"} << ""
                                    << "std:S235JR std:S275JR std:S355JR Steel-S2350 Steelwork-S235";
  }
  void eachSteelOfferedOnce() {
    QFETCH(QStringList, cards);
    QFETCH(QString, kept);
    QFETCH(QString, offered);
    QList<MaterialEntry> library;
    for (const QString& name : cards) library << ShelfCard(name, "builtin", {"elastic"}, {"YieldStrength"});
    const MaterialShelf shelf = ShelfFor(library, StudyNeeds::Strength);
    QStringList listed;
    // An offer without a card is a bare grade, written here with "std:" to tell it from a card of
    // that name.
    for (const OfferedMaterial& each : OfferedInOrder(shelf, library, kept))
      listed << (each.card ? each.card->name : "std:" + each.grade);
    QCOMPARE(listed.join(' '), offered);
  }
};

KESK_TEST(MaterialShelfTest)
#include "MaterialShelfTest.moc"
