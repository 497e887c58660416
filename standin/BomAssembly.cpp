// `cad bom RECORD.cadasm.json`: the bill of materials of an assembly record that
// `cad assemble` wrote in the folder the verb runs in. One row at level 0 for the
// assembly, one at level 1 per part placed in it (the same file placed again counts
// once more), and level 2 rows for the parts of a placed sub-assembly. A standard part
// (a NAME.partbuild.json beside its file) carries its designation; a part entry with a
// "material" carries it.
//
//   KESK_STANDIN_BOM_REFUSE   a sentence: the verb says it on standard error and ends
//                             with exit code 1, answering nothing (as for bom --parts)
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 kMostRecordBytes = 16 * 1024 * 1024;

QJsonObject ReadObject(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMostRecordBytes) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// The designation of a standard part: the record "parts build" wrote beside its file.
QString DesignationOf(const QString& partPath) {
  if (partPath.isEmpty()) return {};
  const QFileInfo part(partPath);
  return ReadObject(part.dir().filePath(part.completeBaseName() + QStringLiteral(".partbuild.json")))
      .value("designation")
      .toString();
}

// The rows of the parts placed at one level, the same file placed twice counted twice.
void AddPlaced(const QJsonArray& placed, int level, QJsonArray& rows) {
  QStringList seen;
  QList<QJsonObject> found;
  for (const QJsonValue& value : placed) {
    const QJsonObject part = value.toObject();
    const QString name = part.value("name").toString();
    const QString key = part.value("path").toString().isEmpty() ? name : part.value("path").toString();
    const qsizetype at = seen.indexOf(key);
    if (at >= 0) {
      found[at].insert("count", found[at].value("count").toInt() + 1);
      continue;
    }
    QJsonObject row{{"level", level}, {"item", name}, {"placedAs", QJsonArray{name}}, {"count", 1}};
    const QString designation = DesignationOf(part.value("path").toString());
    if (!designation.isEmpty()) row.insert("designation", designation);
    if (part.value("material").isString()) row.insert("material", part.value("material").toString());
    seen.append(key);
    found.append(row);
    // A placed sub-assembly lists its own parts under it.
    if (part.value("kind").toString() == QLatin1String("assembly")) {
      QJsonArray under;
      AddPlaced(part.value("parts").toArray(), level + 1, under);
      found.last().insert("under", under);
    }
  }
  for (QJsonObject row : found) {
    const QJsonArray under = row.take("under").toArray();
    rows.append(row);
    for (const QJsonValue& below : under) rows.append(below);
  }
}

int CadBom(const QStringList& args) {
  const QString refuse = qEnvironmentVariable("KESK_STANDIN_BOM_REFUSE");
  if (!refuse.isEmpty()) {
    Verbs::Say(refuse);
    return 1;
  }
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1 || !operands.first().endsWith(QLatin1String(".cadasm.json"))) {
    Verbs::Say(QStringLiteral("cad bom takes one assembly record, NAME.cadasm.json"));
    return 2;
  }
  const QString path = operands.first();
  const QJsonObject record = ReadObject(path);
  if (record.isEmpty()) {
    Verbs::Say(QStringLiteral("cad bom could not read the assembly record %1").arg(path));
    return 1;
  }
  const QString name = record.value("name").toString();
  QJsonArray rows{QJsonObject{{"level", 0}, {"item", name}, {"placedAs", QJsonArray{name}}, {"count", 1}}};
  AddPlaced(record.value("parts").toArray(), 1, rows);
  if (Verbs::WantsJson(args)) {
    Verbs::PrintJson(QJsonObject{{"rows", rows}});
  } else {
    for (const QJsonValue& row : rows)
      Verbs::Print(QStringLiteral("%1  %2 x%3")
                       .arg(row.toObject().value("level").toInt())
                       .arg(row.toObject().value("item").toString())
                       .arg(row.toObject().value("count").toInt()));
  }
  return 0;
}

const Verbs::Registration cadBom({"cad", "bom"}, CadBom);

}  // namespace
