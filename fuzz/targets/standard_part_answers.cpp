// The four readers of the shelf's answers (families, the sizes of a family, a figure set
// and the comparison with FreeCAD's tables) on any text: a refusal carries a sentence
// and leaves nothing read, an accepted figure set has a dimension and its unread names
// sorted, and the agreed count never exceeds the entries.

#include "FuzzTarget.h"
#include "records/PartsRecord.h"

#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>

KESK_FUZZ_TARGET(standard_part_answers) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QJsonObject answer = document.object();

  QList<StandardPartFamily> families{StandardPartFamily()};
  QString why;
  if (ReadStandardPartFamilies(document, families, why)) {
    KESK_FUZZ_EXPECT(!families.isEmpty());
    for (const StandardPartFamily& family : families) {
      KESK_FUZZ_EXPECT(!family.id.isEmpty());
      KESK_FUZZ_EXPECT(std::is_sorted(family.extra.begin(), family.extra.end()));
    }
  } else {
    KESK_FUZZ_EXPECT(!why.isEmpty() && families.isEmpty());
  }

  QStringList sizes{QStringLiteral("left over")};
  why.clear();
  if (!ReadStandardPartList(document, sizes, why)) KESK_FUZZ_EXPECT(!why.isEmpty() && sizes.isEmpty());

  StandardPartFigures figures;
  figures.read = true;
  why.clear();
  if (ReadStandardPartFigures(answer, figures, why)) {
    KESK_FUZZ_EXPECT(figures.read && !figures.dimensions.isEmpty());
    KESK_FUZZ_EXPECT(std::is_sorted(figures.extra.begin(), figures.extra.end()));
    KESK_FUZZ_EXPECT(figures.hasExpect || (!figures.hasSize && !figures.hasVolume && figures.solids == 0));
  } else {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !figures.read);
  }

  StandardPartCheck check;
  check.read = true;
  why.clear();
  if (ReadStandardPartCheck(answer, check, why)) {
    KESK_FUZZ_EXPECT(check.read);
    KESK_FUZZ_EXPECT(check.AgreedCount() >= 0 && check.AgreedCount() <= check.checks.size());
    KESK_FUZZ_EXPECT(std::is_sorted(check.extra.begin(), check.extra.end()));
  } else {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !check.read && check.checks.isEmpty());
  }
}
