// The uninstall window's texts, whatever the bytes: every row has all its cells, a size
// always reads as a number and a unit, the models box has a text only when a model of
// Kesk's is listed, and the result line always ends with "." or ":".

#include "FuzzTarget.h"
#include "engine/UninstallPlan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

bool UninstallPlanSized(const QString& text) {
  static const QRegularExpression sized(QStringLiteral("^-?[0-9]+(\\.[0-9])? (B|KB|MB|GB)$"));
  return sized.match(text).hasMatch();
}

}  // namespace

KESK_FUZZ_TARGET(uninstall_plan) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonObject object = QJsonDocument::fromJson(bytes).object();

  bool keskModel = false;
  for (const QJsonValue& model : object.value(QLatin1String("models")).toArray())
    keskModel = keskModel || model.toObject().value(QLatin1String("kesk")).toBool();
  KESK_FUZZ_EXPECT(UninstallPlan::ModelsText(object).isEmpty() != keskModel);

  for (const QJsonValue& entry : object.value(QLatin1String("remove")).toArray()) {
    const QStringList row = UninstallPlan::RemoveRow(entry.toObject());
    KESK_FUZZ_EXPECT(row.size() == 3 && UninstallPlanSized(row[0]));
  }
  for (const QJsonValue& entry : object.value(QLatin1String("keep")).toArray()) {
    const QStringList row = UninstallPlan::KeepRow(entry.toObject());
    KESK_FUZZ_EXPECT(row.size() == 4 && UninstallPlanSized(row[0]));
  }
  KESK_FUZZ_EXPECT(UninstallPlan::RemoveCount(object) >= 0);
  KESK_FUZZ_EXPECT(UninstallPlan::TotalLine(object).startsWith(QString::number(UninstallPlan::RemoveCount(object))));
  KESK_FUZZ_EXPECT(UninstallPlanSized(UninstallPlan::TotalLine(object).section(QStringLiteral(", "), -1)));
  KESK_FUZZ_EXPECT(UninstallPlan::RemoveTip(object).isEmpty() == (UninstallPlan::RemoveCount(object) > 0));
  UninstallPlan::NotesLines(object);

  const QString line = UninstallPlan::ResultLine(object);
  KESK_FUZZ_EXPECT(line.endsWith(QLatin1Char('.')) || line.endsWith(QLatin1Char(':')));
  for (const QStringList& row : UninstallPlan::FailedRows(object)) KESK_FUZZ_EXPECT(row.size() == 2);

  // The sizes at any number a JSON reader can give.
  const double given = object.value(QLatin1String("bytes")).toDouble();
  KESK_FUZZ_EXPECT(UninstallPlanSized(UninstallPlan::Size(given)));
}
