// `bom --parts`: the part list of the project in the folder the verb runs in. One row
// per STEP and STL file found below it, the counts by category, and one artifact per
// STEP file with a recorded status.
//
//   KESK_STANDIN_BOM_REFUSE   a sentence: the verb says it on standard error and ends
//                             with exit code 1, answering nothing
//   KESK_STANDIN_BOM_OUTSIDE  "1": adds a row and an artifact that lie outside the folder
#include "Verbs.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

int BomParts(const QStringList& args) {
  const QString refuse = qEnvironmentVariable("KESK_STANDIN_BOM_REFUSE");
  if (!refuse.isEmpty()) {
    Verbs::Say(refuse);
    return 1;
  }
  const QDir here = QDir::current();
  QStringList found;
  QDirIterator walk(here.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (walk.hasNext() && found.size() < 10000) {
    const QString path = here.relativeFilePath(walk.next());
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".step")) || lower.endsWith(QLatin1String(".stp")) ||
        lower.endsWith(QLatin1String(".stl")))
      found.append(path);
  }
  found.sort();

  QJsonArray rows;
  QJsonArray artifacts;
  int solids = 0;
  int meshes = 0;
  for (const QString& path : found) {
    const bool mesh = path.endsWith(QLatin1String(".stl"), Qt::CaseInsensitive);
    (mesh ? meshes : solids) += 1;
    rows.append(QJsonObject{
        {"path", path},
        {"state", "current"},
        {"why", mesh ? QStringLiteral("the stand-in read the mesh and did not measure it")
                     : QStringLiteral("the stand-in found the solid and did not rebuild it")},
        {"kind", mesh ? QStringLiteral("mesh") : QStringLiteral("part")},
    });
    if (!mesh) {
      const QFileInfo info(here.filePath(path));
      artifacts.append(QJsonObject{
          {"location", info.absoluteFilePath()},
          {"status", "verified"},
          {"updatedAt", info.lastModified().toUTC().toString(Qt::ISODate)},
      });
    }
  }
  if (qEnvironmentVariable("KESK_STANDIN_BOM_OUTSIDE") == QLatin1String("1")) {
    rows.append(QJsonObject{{"path", "../outside.step"}, {"state", "current"}, {"why", "outside"}, {"kind", "part"}});
    artifacts.append(QJsonObject{{"location", QDir::cleanPath(here.absoluteFilePath("../outside.stl"))},
                                 {"status", "verified"},
                                 {"updatedAt", "2026-01-01T00:00:00Z"}});
  }
  const QJsonObject answer{
      {"parts", QJsonObject{{"rows", rows},
                            {"counted", QJsonObject{{"counts", QJsonObject{{"solids", solids}, {"meshes", meshes}}}}}}},
      {"artifacts", artifacts},
  };
  if (Verbs::WantsJson(args)) {
    Verbs::PrintJson(answer);
  } else {
    for (const QJsonValue& row : rows)
      Verbs::Print(QStringLiteral("%1  %2").arg(row.toObject().value("path").toString(),
                                               row.toObject().value("state").toString()));
  }
  return 0;
}

const Verbs::Registration bomParts({"bom", "--parts"}, BomParts);

}  // namespace
