// "cad draw <solid>": the solid's projected views on a sheet, drawn as "cad sheet" draws a
// sheet spec, from the flags of the command line in place of a spec file: the views
// (--views front,top,...), the scale (--scale 1:2, 2:1 or fit), the paper (--sheet) and
// the drawing's name (--name, the solid's own name when none is given). The sheet is
// written in the export folder (--out) or in the folder the verb runs in.

#include "DrawSheet.h"
#include "Verbs.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace {

// "2:1" is 2, "1:2" is 0.5; false for anything that is not two figures above 0.
bool DrawVerbScale(const QString& text, double& scale) {
  const QStringList sides = text.split(QLatin1Char(':'));
  if (sides.size() != 2) return false;
  bool leftOk = false, rightOk = false;
  const double left = sides[0].trimmed().toDouble(&leftOk);
  const double right = sides[1].trimmed().toDouble(&rightOk);
  if (!leftOk || !rightOk || !(left > 0) || !(right > 0) || !std::isfinite(left / right)) return false;
  scale = left / right;
  return true;
}

int DrawVerb(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  QString solid, name, out;
  QString views = QStringLiteral("front,top,right,iso");
  QString scaleText = QStringLiteral("1:1");
  QString sheet = QStringLiteral("A3");
  for (int i = 0; i < operands.size(); ++i) {
    const QString& word = operands[i];
    const bool valued = word == QLatin1String("--name") || word == QLatin1String("--views") ||
                        word == QLatin1String("--scale") || word == QLatin1String("--sheet") ||
                        word == QLatin1String("--out");
    if (valued) {
      if (i + 1 >= operands.size()) {
        Verbs::Say(QStringLiteral("cad draw: %1 needs a value").arg(word));
        return 2;
      }
      const QString value = operands[++i];
      if (word == QLatin1String("--name")) name = value;
      else if (word == QLatin1String("--views")) views = value;
      else if (word == QLatin1String("--scale")) scaleText = value;
      else if (word == QLatin1String("--sheet")) sheet = value;
      else out = value;
    } else if (word == QLatin1String("--force")) {
      // Every sheet is written whole over the one before it.
    } else if (word.startsWith(QLatin1Char('-')) && word != QLatin1String("-")) {
      Verbs::Say(QStringLiteral("cad draw: %1 is not an option of this verb").arg(word));
      return 2;
    } else if (solid.isEmpty()) {
      solid = word;
    } else {
      Verbs::Say(QStringLiteral("cad draw takes one solid, and was given %1 as well").arg(word));
      return 2;
    }
  }
  if (solid.isEmpty()) {
    Verbs::Say(QStringLiteral("cad draw takes a solid to draw: a STEP file or a part spec"));
    return 2;
  }
  const QFileInfo solidFile(solid);
  if (!solidFile.isFile()) {
    Verbs::Say(QStringLiteral("cad draw: %1 is not a file here").arg(solid));
    return 2;
  }
  if (name.isEmpty()) name = solidFile.completeBaseName();
  if (!Verbs::FileNameFits(name)) {
    Verbs::Say(QStringLiteral("cad draw: the name %1 is not one file name").arg(name));
    return 2;
  }
  QJsonObject spec{{"of", solidFile.fileName()}, {"sheet", sheet}};
  QJsonArray viewList;
  for (const QString& view : views.split(QLatin1Char(','), Qt::SkipEmptyParts)) viewList << view.trimmed();
  spec.insert(QStringLiteral("views"), viewList);
  double scale = 1;
  if (scaleText.trimmed() == QLatin1String("fit")) {
    spec.insert(QStringLiteral("scale"), QStringLiteral("fit"));
  } else if (DrawVerbScale(scaleText, scale)) {
    spec.insert(QStringLiteral("scale"), scale);
  } else {
    Verbs::Say(QStringLiteral("cad draw: the scale %1 is not one like 1:2, 2:1 or fit").arg(scaleText));
    return 2;
  }
  // The sheet reads its part beside the spec it is given: the spec stands, unwritten, beside the solid.
  const QString specPath = solidFile.absoluteDir().filePath(name + QStringLiteral(".drawspec.json"));
  const QByteArray specBytes = QJsonDocument(spec).toJson(QJsonDocument::Compact);
  if (!out.isEmpty() && (!QDir().mkpath(out) || !QDir::setCurrent(out))) {
    Verbs::Say(QStringLiteral("cad draw: the export folder %1 could not be made").arg(out));
    return 1;
  }
  QJsonObject record;
  QString why;
  if (!DrawSheet::Draw(specPath, specBytes, spec, name, record, why)) {
    Verbs::Say(QStringLiteral("cad draw: %1").arg(why));
    return 1;
  }
  const QString svg = record.value(QStringLiteral("svg")).toObject().value(QStringLiteral("path")).toString();
  if (Verbs::WantsJson(args)) {
    Verbs::PrintJson(record);
  } else {
    Verbs::Print(QStringLiteral("Drew %1: %2 %3 of %4 on %5 at %6")
                     .arg(QDir::current().filePath(svg), QString::number(viewList.size()),
                          viewList.size() == 1 ? QStringLiteral("view") : QStringLiteral("views"),
                          solidFile.fileName(), sheet, record.value(QStringLiteral("scaleLabel")).toString()));
    for (const QJsonValue& mismatch : record.value(QStringLiteral("mismatches")).toArray())
      Verbs::Print(mismatch.toString());
  }
  return 0;
}

const Verbs::Registration cadDraw({"cad", "draw"}, DrawVerb);

}  // namespace
