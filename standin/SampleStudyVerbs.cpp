// The study verbs a sample runs on its copy:
//   cad stress SPEC [--json]    writes NAME.cadstress.json beside the spec
//   cad thermal SPEC [--json]   writes NAME.cadthermal.json beside the spec
// NAME is the spec's "name". The stand-in solves nothing: the record says so and
// carries the spec's name, the engine and no mismatches.
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Shared by both studies, which differ only in kind, used in the texts, and suffix, used in the
// record's file name. Returns 1 when refused or when a file cannot be read or written, and 2 when
// the spec has no usable name.
int SampleStudyRun(const QStringList& args, const QString& kind, const QString& suffix) {
  // The variable's own text is the message, and the refusal comes before any file is touched.
  const QString refuse = qEnvironmentVariable("KESK_STANDIN_RUNS_REFUSE");
  if (!refuse.isEmpty()) {
    Verbs::Say(refuse);
    return 1;
  }
  const QString specPath = Verbs::Operands(args, 2).value(0);
  QFile specFile(specPath);
  if (specPath.isEmpty() || !QFileInfo(specPath).isFile() || !specFile.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 is not a file here, so there is no %2 study to solve").arg(specPath, kind));
    return 1;
  }
  // Reads at most 4 MiB. A JSON document cut off there does not parse, leaves the object empty and
  // so fails the name check below.
  const QJsonObject spec = QJsonDocument::fromJson(specFile.read(4 << 20)).object();
  const QString name = spec.value(QStringLiteral("name")).toString();
  // The name becomes part of a file name, so slashes and dots are kept out: "bracket-2" passes,
  // "../x" and "-x" do not.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]*$"));
  if (!plain.match(name).hasMatch()) {
    Verbs::Say(QStringLiteral("%1 names no study (its \"name\" is missing or not a plain name)").arg(specPath));
    return 2;
  }
  const QString recordName = name + suffix;
  const QJsonObject record{{"name", name},
                           {"study", kind},
                           {"spec", QFileInfo(specPath).fileName()},
                           {"engine", "kesk stand-in"},
                           {"solved", false},
                           {"note", "the stand-in engine writes the record of a study without solving it"},
                           {"mismatches", QJsonArray()}};
  // QSaveFile puts the record in place only on commit(), so a failed or short write leaves an
  // earlier record as it was.
  QSaveFile out(QFileInfo(specPath).dir().filePath(recordName));
  const QByteArray bytes = QJsonDocument(record).toJson();
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    Verbs::Say(QStringLiteral("could not write %1: %2").arg(recordName, out.errorString()));
    return 1;
  }
  // "path" is the bare file name, relative to the spec's folder and not to the working directory.
  // The closing sentence is said with or without --json.
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{{"engine", "kesk stand-in"},
                                 {"mismatches", QJsonArray()},
                                 {"record", QJsonObject{{"path", recordName}}}});
  Verbs::Say(QStringLiteral("%1 study %2 written").arg(kind, recordName));
  return 0;
}

const Verbs::Registration kSampleStress({"cad", "stress"},
                                        [](const QStringList& args) {
                                          return SampleStudyRun(args, QStringLiteral("stress"),
                                                                QStringLiteral(".cadstress.json"));
                                        });
const Verbs::Registration kSampleThermal({"cad", "thermal"},
                                         [](const QStringList& args) {
                                           return SampleStudyRun(args, QStringLiteral("thermal"),
                                                                 QStringLiteral(".cadthermal.json"));
                                         });

}  // namespace
