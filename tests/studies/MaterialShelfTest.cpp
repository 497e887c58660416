#include "KeskTest.h"

#include "records/MaterialShelf.h"

#include <QTest>

namespace {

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
    QTest::newRow("a grade not written yet") << "std:S235JR" << "Steel S235JR (EN 10025-2)";
    QTest::newRow("another card") << "Steel-S235" << "Steel S235";
    QTest::newRow("not a grade") << "S460JR" << "S460JR";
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
    QCOMPARE(ShelfNames(shelf), (QStringList{"Steel/own", "Brass/builtin"}));
    QCOMPARE(shelf.usable[0].fields.size(), 2);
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
    QCOMPARE(strength.Said(), QString("1 materials shown; 6 left out: 4 hold no engineering data (Metal, Polymer), 1 lack "
                                      "density, Young's modulus or Poisson's ratio, 1 lack a yield strength; Edit "
                                      "Material adds one"));
    QCOMPARE(strength.Short(StudyNeeds::Strength), QString("1 materials with strength data"));
    const MaterialShelf thermal = ShelfFor(library, StudyNeeds::Thermal);
    QCOMPARE(ShelfNames(thermal), (QStringList{"Steel/builtin", "Copper/builtin"}));
    QCOMPARE(thermal.leftOut[2], (QPair<QString, int>{"lack a conductivity; Edit Material adds one", 0}));
    QCOMPARE(thermal.Hidden(), 5);
  }
};

KESK_TEST(MaterialShelfTest)
#include "MaterialShelfTest.moc"
