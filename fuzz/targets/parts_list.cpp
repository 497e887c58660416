// The parts list of a drawing sheet from any text the engine could answer for the bill
// of materials: every row numbered from 1 in order, with its number, description and
// quantity, and a material only as a string.

#include "FuzzTarget.h"
#include "drawings/PartsList.h"

#include <QByteArray>
#include <QJsonDocument>

KESK_FUZZ_TARGET(parts_list) {
  const QJsonObject bom =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();
  int item = 0;
  for (const QJsonValue& value : PartsListFromBom(bom)) {
    KESK_FUZZ_EXPECT(value.isObject());
    const QJsonObject row = value.toObject();
    KESK_FUZZ_EXPECT(row.value(QLatin1String("item")).toInt() == ++item);
    KESK_FUZZ_EXPECT(row.value(QLatin1String("number")).isString());
    KESK_FUZZ_EXPECT(row.value(QLatin1String("description")).isString());
    KESK_FUZZ_EXPECT(row.value(QLatin1String("qty")).isDouble());
    KESK_FUZZ_EXPECT(!row.contains(QLatin1String("material")) || row.value(QLatin1String("material")).isString());
    KESK_FUZZ_EXPECT(row.size() == (row.contains(QLatin1String("material")) ? 5 : 4));
  }
}
