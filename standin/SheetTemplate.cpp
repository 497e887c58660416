// `cad sheet --template`: the company's drawing-sheet template, the title block
// values the engine keeps in its data folder. Read with no further argument; written
// with "--set key=value" pairs. The answer holds only the values set, none until
// something is set; a reader takes a missing key as empty. Beside the template it says
// what the stand-in's sheet does not draw ("notDrawn"), so that the dialog offers only
// what the sheet draws.
//
//   KESK_STANDIN_TEMPLATE_REFUSE  a sentence: the verb says it on standard error and
//                                 ends with exit code 1, answering nothing
#include "SheetAnnotations.h"
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QStringList& Keys() {
  static const QStringList keys{"legalOwner",        "createdBy", "checkedBy", "approvedBy", "documentType",
                                "generalTolerances", "material",  "finish",    "projection"};
  return keys;
}

QString TemplatePath() {
  return QDir(Verbs::DataFolder()).filePath(QStringLiteral("sheet-template.json"));
}

QJsonObject Kept() {
  QFile file(TemplatePath());
  QJsonObject kept;
  if (file.open(QIODevice::ReadOnly) && file.size() < 1024 * 1024)
    kept = QJsonDocument::fromJson(file.readAll()).object();
  QJsonObject cells;
  for (const QString& key : Keys())
    if (!kept.value(key).toString().isEmpty()) cells.insert(key, kept.value(key).toString());
  return cells;
}

int SheetTemplate(const QStringList& args) {
  const QString refuse = qEnvironmentVariable("KESK_STANDIN_TEMPLATE_REFUSE");
  if (!refuse.isEmpty()) {
    Verbs::Say(refuse);
    return 1;
  }
  QJsonObject cells = Kept();
  const QStringList operands = Verbs::Operands(args, 3);
  bool changed = false;
  for (int i = 0; i < operands.size(); ++i) {
    if (operands[i] != QLatin1String("--set") || i + 1 >= operands.size()) {
      Verbs::Say(QStringLiteral("cad sheet --template takes only --set key=value, not %1").arg(operands[i]));
      return 2;
    }
    const QString pair = operands[++i];
    const qsizetype at = pair.indexOf(u'=');
    const QString key = at < 0 ? pair : pair.left(at);
    if (at < 0 || !Keys().contains(key)) {
      Verbs::Say(QStringLiteral("cad sheet --template has no value named %1").arg(key));
      return 2;
    }
    if (pair.mid(at + 1).isEmpty())
      cells.remove(key);
    else
      cells.insert(key, pair.mid(at + 1));
    changed = true;
  }
  if (changed) {
    QSaveFile file(TemplatePath());
    if (!Verbs::OpenPrivate(file) || file.write(QJsonDocument(cells).toJson()) < 0 || !file.commit()) {
      Verbs::Say(
          QStringLiteral("cad sheet --template could not keep the template: %1").arg(file.errorString()));
      return 1;
    }
  }
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{{QStringLiteral("template"), cells}, {QStringLiteral("notDrawn"), SheetAnnotations::NotDrawn()}});
  else
    for (const QString& key : Keys())
      Verbs::Print(QStringLiteral("%1: %2").arg(key, cells.value(key).toString()));
  return 0;
}

const Verbs::Registration sheetTemplate({"cad", "sheet", "--template"}, SheetTemplate);

}  // namespace
