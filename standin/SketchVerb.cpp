// `cad sketch FILE --json`: solves the sketch file and answers its record (the file's
// entities, one "cK" name per constraint, the freedom left). The scratch file
// "sketch.sketch.json" is only solved; any other sketch file is saved as well: the
// record is written beside it as <Name>.cadsketch.json and, for a pad, the part as
// <Name>.sketch.step, and the answer names them, with the pad's measured volume
// (outline area times height), the checks' mismatches and the engine.
//
// Test behaviour, chosen by environment variables (all unset by default):
//   KESK_STANDIN_SKETCH_REDUNDANT   "1": the solver calls the first constraint redundant
//   KESK_STANDIN_SKETCH_MISMATCHES  a text: the checks answer it as their one mismatch
//   KESK_STANDIN_LOG                appends one line per run: its arguments, its working
//                                   folder and the sketch file it read
#include "StandinSketch.h"
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

bool WriteSketchVerbFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

int SketchVerb(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1 || operands.first().startsWith(QLatin1Char('-'))) {
    Verbs::Say(QStringLiteral("cad sketch takes one sketch file"));
    return 2;
  }
  const QString path = operands.first();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("cad sketch could not read %1: %2").arg(path, file.errorString()));
    return 1;
  }
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  const QJsonObject sketch = document.object();
  const QJsonArray entities = sketch.value(QStringLiteral("entities")).toArray();
  if (!document.isObject() || entities.isEmpty()) {
    Verbs::Say(QStringLiteral("cad sketch found no geometry in %1").arg(path));
    return 1;
  }
  const QString log = qEnvironmentVariable("KESK_STANDIN_LOG");
  if (!log.isEmpty()) {
    QFile out(log);
    if (out.open(QIODevice::Append))
      out.write(QJsonDocument(QJsonObject{{QStringLiteral("argv"), QJsonArray::fromStringList(args)},
                                          {QStringLiteral("cwd"), QDir::currentPath()},
                                          {QStringLiteral("file"), sketch}})
                    .toJson(QJsonDocument::Compact) +
                '\n');
  }
  const QJsonArray constraints = sketch.value(QStringLiteral("constraints")).toArray();
  QJsonArray states;
  for (qsizetype i = 0; i < constraints.size(); ++i)
    states.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("c%1").arg(i + 1)}});
  QJsonObject record{
      {QStringLiteral("solved"), StandinSketch::Solved(StandinSketch::FreedomLeft(entities, constraints),
                                                        qEnvironmentVariable("KESK_STANDIN_SKETCH_REDUNDANT") == "1")},
      {QStringLiteral("geometry"), entities},
      {QStringLiteral("states"), states}};

  const QFileInfo info(path);
  if (info.fileName() != QLatin1String("sketch.sketch.json")) {
    QString name = info.fileName();
    if (name.endsWith(QLatin1String(".sketch.json"))) name.chop(12);
    const QDir here = info.absoluteDir();
    record.insert(QStringLiteral("sketch"), QJsonObject{{QStringLiteral("path"), info.fileName()}});
    const QJsonObject solid = sketch.value(QStringLiteral("solid")).toObject();
    if (solid.value(QStringLiteral("kind")) == QLatin1String("pad")) {
      const double height = solid.value(QStringLiteral("heightMm")).toDouble();
      const QString step = name + QStringLiteral(".sketch.step");
      const QByteArray body = "ISO-10303-21;\nHEADER;\nFILE_NAME('" + step.toUtf8() +
                              "');\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n";
      if (!WriteSketchVerbFile(here.filePath(step), body)) {
        Verbs::Say(QStringLiteral("cad sketch could not write %1").arg(step));
        return 1;
      }
      record.insert(QStringLiteral("step"), QJsonObject{{QStringLiteral("path"), step}});
      record.insert(QStringLiteral("measured"),
                    QJsonObject{{QStringLiteral("volumeMm3"), StandinSketch::OutlineAreaMm2(entities) * height}});
    }
    const QString mismatch = qEnvironmentVariable("KESK_STANDIN_SKETCH_MISMATCHES");
    record.insert(QStringLiteral("mismatches"), mismatch.isEmpty() ? QJsonArray() : QJsonArray{mismatch});
    record.insert(QStringLiteral("engine"), QStringLiteral("Kesk stand-in engine"));
    if (!WriteSketchVerbFile(here.filePath(name + QStringLiteral(".cadsketch.json")),
                             QJsonDocument(record).toJson())) {
      Verbs::Say(QStringLiteral("cad sketch could not write the record of %1").arg(name));
      return 1;
    }
  }
  Verbs::PrintJson(record);
  return 0;
}

const Verbs::Registration sketchVerb({QStringLiteral("cad"), QStringLiteral("sketch")}, SketchVerb);

}  // namespace
