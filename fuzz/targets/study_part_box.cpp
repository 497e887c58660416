// The measured box and the six sides of a part from any "cad import" answer, as the
// study panels read it, and the words each side gets in a face chooser.

#include "FuzzTarget.h"
#include "studies/PartSides.h"

#include <QJsonDocument>

#include <cmath>

KESK_FUZZ_TARGET(study_part_box) {
  const QJsonObject answer =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
          .object();
  MeasuredBox box;
  if (ReadMeasuredBox(answer, box)) {
    for (int i = 0; i < 3; ++i) KESK_FUZZ_EXPECT(std::isfinite(box.sizeMm[size_t(i)]) && std::isfinite(box.atMm[size_t(i)]));
  } else {
    KESK_FUZZ_EXPECT(box.solids == 0 && box.faces == 0 && box.engine.isEmpty());
  }
  bool named = true;
  QList<QString> faces[6];
  double at[6];
  ReadSides(answer, named, faces, at);
  KESK_FUZZ_EXPECT(named == answer.value(QLatin1String("sides")).isArray());
  for (int side = 0; side < 6; ++side) {
    KESK_FUZZ_EXPECT(std::isfinite(at[side]));
    KESK_FUZZ_EXPECT(named || faces[side].isEmpty());
    KESK_FUZZ_EXPECT(SideText(side, named, faces[side], at[side]).startsWith(QLatin1String("the ")));
  }
}
