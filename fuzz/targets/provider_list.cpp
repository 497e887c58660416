// The engine's list of model providers, whatever the bytes: one provider per element of
// an array, each with as many models as the element lists, and a key state of the
// three the log of acts may say (never a key itself).

#include "FuzzTarget.h"
#include "assistrecords/ProviderList.h"

#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(provider_list) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonArray answer = QJsonDocument::fromJson(bytes).array();
  const QList<SlmProvider> read = ProviderList::Read(answer);
  KESK_FUZZ_EXPECT(read.size() == answer.size());
  for (qsizetype i = 0; i < read.size(); ++i) {
    const QString key = read[i].KeySaid();
    KESK_FUZZ_EXPECT(key == QLatin1String("no key needed") || key == QLatin1String("key present") ||
                     key == QLatin1String("key MISSING"));
    KESK_FUZZ_EXPECT(read[i].models.size() == answer[i].toObject().value(QLatin1String("models")).toArray().size());
  }
}
