// Arrangement::FromJson on any bytes as the "arrangement" member of a project file:
// a shared project file is outside data.

#include "FuzzTarget.h"
#include "projectfiles/Arrangement.h"

#include <QByteArray>
#include <QJsonDocument>

KESK_FUZZ_TARGET(arrangement_json) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  Arrangement arrangement;
  QString reason;
  // Nameless layers and sets are left out, never the whole arrangement.
  KESK_FUZZ_EXPECT(arrangement.FromJson(document.object(), reason));
  KESK_FUZZ_EXPECT(arrangement.FindLayer(QStringLiteral("0")) != nullptr);
  KESK_FUZZ_EXPECT(arrangement.FindLayer(arrangement.current) != nullptr);
  for (const Layer& layer : arrangement.layers) {
    KESK_FUZZ_EXPECT(!layer.name.isEmpty());
    KESK_FUZZ_EXPECT(layer.colour.isValid());
    for (const QString& part : layer.parts) KESK_FUZZ_EXPECT(!part.isEmpty());
  }
  for (const SelectionSet& set : arrangement.sets) KESK_FUZZ_EXPECT(!set.name.isEmpty());
  // What is read is written back the same way.
  Arrangement again;
  QString second;
  KESK_FUZZ_EXPECT(again.FromJson(arrangement.ToJson(), second) && second.isEmpty());
  KESK_FUZZ_EXPECT(again.Said() == arrangement.Said());
}
