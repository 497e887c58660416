// `cad sketch FILE [EDIT...] --json`: with an edit's flags (--construction, --mirror and
// --import computed for real; --trim, --extend, --offset and --fillet saying what they
// leave alone) rewrites the file in place and answers its "edits". Without, it solves the sketch file and answers its record (the file's
// entities as solved, one "cK" name per constraint, the freedom left). The scratch file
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

#include <algorithm>

namespace {

bool WriteSketchVerbFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QList<int> SketchVerbIds(const QString& text) {
  QList<int> ids;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) ids << part.toInt();
  return ids;
}

// The LINE entities of a DXF drawing: each pair of group code and value lines, the
// start at codes 10 and 20 and the end at 11 and 21.
QJsonArray DxfLines(const QString& path, int firstId) {
  QFile file(path);
  QJsonArray lines;
  if (!file.open(QIODevice::ReadOnly)) return lines;
  const QList<QByteArray> rows = file.readAll().split('\n');
  bool inLine = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const auto finish = [&] {
    if (inLine)
      lines.append(QJsonObject{{QStringLiteral("id"), firstId++},
                               {QStringLiteral("kind"), QStringLiteral("line")},
                               {QStringLiteral("fromMm"), QJsonArray{x1, y1}},
                               {QStringLiteral("toMm"), QJsonArray{x2, y2}}});
    inLine = false;
  };
  for (qsizetype i = 0; i + 1 < rows.size(); i += 2) {
    const int code = rows[i].trimmed().toInt();
    const QByteArray value = rows[i + 1].trimmed();
    if (code == 0) {
      finish();
      inLine = value == "LINE";
    } else if (inLine) {
      if (code == 10) x1 = value.toDouble();
      if (code == 20) y1 = value.toDouble();
      if (code == 11) x2 = value.toDouble();
      if (code == 21) y2 = value.toDouble();
    }
  }
  finish();
  return lines;
}

// One edit of the sketch file, written back in place; answers what it did.
int SketchEdit(const QString& path, QJsonObject sketch, const QStringList& flags) {
  QJsonArray entities = sketch.value(QStringLiteral("entities")).toArray();
  const QString edit = flags.first();
  const auto value = [&flags](const QString& flag) {
    const qsizetype at = flags.indexOf(flag);
    return at >= 0 && at + 1 < flags.size() ? flags.at(at + 1) : QString();
  };
  QString said;
  if (edit == QLatin1String("--construction") || edit == QLatin1String("--no-construction")) {
    said = StandinSketch::SetConstruction(entities, SketchVerbIds(flags.value(1)),
                                          edit == QLatin1String("--construction"));
  } else if (edit == QLatin1String("--mirror")) {
    QString why;
    if (!StandinSketch::Mirror(entities, SketchVerbIds(flags.value(1)), value(QStringLiteral("--about")), said, why)) {
      Verbs::Say(QStringLiteral("cad sketch could not mirror: %1").arg(why));
      return 1;
    }
  } else if (edit == QLatin1String("--import")) {
    int next = 1;
    for (const QJsonValue& e : entities) next = std::max(next, e.toObject().value(QStringLiteral("id")).toInt() + 1);
    const QJsonArray lines = DxfLines(flags.value(1), next);
    for (const QJsonValue& line : lines) entities.append(line);
    said = QStringLiteral("imported %1 line%2 from %3")
               .arg(lines.size())
               .arg(lines.size() == 1 ? QString() : QStringLiteral("s"), QFileInfo(flags.value(1)).fileName());
  } else if (edit == QLatin1String("--trim") || edit == QLatin1String("--extend")) {
    said = StandinSketch::LeftAlone(edit.mid(2), QStringLiteral("entity %1").arg(flags.value(1)));
  } else if (edit == QLatin1String("--offset")) {
    said = StandinSketch::LeftAlone(QStringLiteral("offset"), QStringLiteral("the sketch"));
  } else if (edit == QLatin1String("--fillet")) {
    said = StandinSketch::LeftAlone(
        QStringLiteral("fillet"),
        QStringLiteral("the corner of %1 and %2").arg(value(QStringLiteral("--a")), value(QStringLiteral("--b"))));
  } else {
    Verbs::Say(QStringLiteral("cad sketch does not know the edit %1").arg(edit));
    return 2;
  }
  sketch.insert(QStringLiteral("entities"), entities);
  if (!WriteSketchVerbFile(path, QJsonDocument(sketch).toJson())) {
    Verbs::Say(QStringLiteral("cad sketch could not write %1 back").arg(path));
    return 1;
  }
  Verbs::PrintJson(QJsonObject{{QStringLiteral("edits"), QJsonArray{said}}});
  return 0;
}

int SketchVerb(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.isEmpty() || operands.first().startsWith(QLatin1Char('-'))) {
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
  if (operands.size() > 1) return SketchEdit(path, sketch, operands.mid(1));
  const QJsonArray constraints = sketch.value(QStringLiteral("constraints")).toArray();
  QJsonArray states;
  QStringList names;
  for (qsizetype i = 0; i < constraints.size(); ++i) {
    names << QStringLiteral("c%1").arg(i + 1);
    states.append(QJsonObject{{QStringLiteral("name"), names.last()}});
  }
  QJsonObject solved;
  QJsonArray geometry;
  QString why;
  if (!StandinSketch::Solved(entities, constraints, names, qEnvironmentVariable("KESK_STANDIN_SKETCH_REDUNDANT") == "1",
                             solved, geometry, why)) {
    Verbs::Say(QStringLiteral("cad sketch could not solve %1: %2").arg(path, why));
    return 1;
  }
  QJsonObject record{{QStringLiteral("solved"), solved},
                     {QStringLiteral("geometry"), geometry},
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
                    QJsonObject{{QStringLiteral("volumeMm3"), StandinSketch::OutlineAreaMm2(geometry) * height}});
    }
    const QString mismatch = qEnvironmentVariable("KESK_STANDIN_SKETCH_MISMATCHES");
    record.insert(QStringLiteral("mismatches"), mismatch.isEmpty() ? QJsonArray() : QJsonArray{mismatch});
    record.insert(QStringLiteral("engine"), QString::fromLatin1(Verbs::kEngineName));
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
