// The material library as the study panels read it from any "materials list" answer:
// the cards read strictly, then sorted onto the shelf of each study's needs.

#include "FuzzTarget.h"
#include "records/MaterialShelf.h"

#include <QJsonDocument>
#include <QSet>

KESK_FUZZ_TARGET(study_material_shelf) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  QList<MaterialEntry> cards;
  QString why;
  if (!ReadMaterialEntries(document, cards, why)) {
    KESK_FUZZ_EXPECT(cards.isEmpty() && !why.isEmpty());
    return;
  }
  QSet<QString> names;
  for (const MaterialEntry& card : cards) names.insert(card.name);
  for (const StudyNeeds needs : {StudyNeeds::Strength, StudyNeeds::Thermal}) {
    const MaterialShelf shelf = ShelfFor(cards, needs);
    // Every card of a name is on the shelf or in one group, once.
    KESK_FUZZ_EXPECT(shelf.leftOut.size() == 3);
    KESK_FUZZ_EXPECT(shelf.usable.size() + shelf.Hidden() == names.size());
    for (const MaterialEntry& card : shelf.usable) {
      KESK_FUZZ_EXPECT(card.models.contains(QStringLiteral("elastic")));
      bool carries = false;
      for (const MaterialFieldValue& field : card.fields)
        carries = carries || field.key == (needs == StudyNeeds::Strength ? QLatin1String("YieldStrength")
                                                                          : QLatin1String("ThermalConductivity"));
      KESK_FUZZ_EXPECT(carries);
    }
    KESK_FUZZ_EXPECT(!shelf.Said().isEmpty());
  }
}
