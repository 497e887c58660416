// The verbs that take one spec file and write one record beside it:
// "cad sheet|sensitivity|sheetmetal|surface|draft <name>.<word>.json". Each reads
// the spec's "name" and writes "<name>.<kind>.json" in the folder it runs in, in the
// form the window's strict readers take; the drawing sheet is drawn of the part the spec
// names, with its SVG beside the record, and the sensitivity study meshed and solved of
// it.
//
//   KESK_STANDIN_SPEC_NO_RECORD  set: answers with exit 0 and writes no record
//   KESK_STANDIN_SPEC_EXIT       a number: writes the record and exits with it

#include "DrawSheet.h"
#include "SensitivitySolve.h"
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

struct SpecVerbKind {
  const char* word;    // the verb's second word
  const char* kind;    // the record's kind word
  const char* record;  // a record of that kind, its name set from the spec; null when worked out
};

// Records of each kind as the engine writes them; the name is the spec's.
const SpecVerbKind kSpecVerbKinds[] = {
    // The drawing sheet is drawn of the part itself (DrawSheet).
    {"sheet", "caddrawsheet", nullptr},
    // The sensitivity study is worked out of the part (SensitivitySolve).
    {"sensitivity", "cadsensitivity", nullptr},
    {"sheetmetal", "cadsheetmetal",
     R"json({"name":"","specSha256":"e1","engine":"stand-in sheetmetal","recordedAt":"2026-12-01T10:00:00Z","step":{"path":"folded.step","sha256":"e2"},"stepStampFlattened":true,"thicknessMm":2,"widthMm":40,"legsMm":[30,40,30],"bends":[{"index":1,"angleDeg":90,"angleRad":1.5707963,"radiusMm":2,"direction":"up","kFactor":0.44,"kFactorFrom":"handbook: r/t at least 1","allowanceMm":5}],"allowanceFormula":"BA = angle * (r + k t)","kFactorSource":"the spec, else the handbook rule","flat":{"lengthMm":110,"widthMm":40,"areaMm2":4400,"outlineLengthMm":300},"folded":{"closedFormVolumeMm3":8800,"toleranceMm3":1,"measured":{"engine":"stand-in","solids":1,"closed":true,"volumeMm3":8799.6,"areaMm2":9200,"sizeMm":[34,40,36],"centreOfMassMm":[10,20,12]}},"stretch":{"blankVolumeMm3":8800,"foldedVolumeMm3":8799.6,"differenceMm3":0.4,"boundMm3":2.5},"mismatches":[]})json"},
    {"surface", "cadsurface",
     R"json({"name":"","specSha256":"5e","engine":"stand-in surface: a filled face over four edges","recordedAt":"2026-12-01T10:00:00Z","step":{"path":"surface.step","sha256":"c0ffee"},"stepStampFlattened":true,"built":{"kind":"Face","faces":1,"shells":0,"solids":0,"areaMm2":2500,"volumeMm3":null,"kernelVolumeMm3":0,"shellClosed":null,"valid":true,"sizeMm":[50,50,0],"openEdges":{"edges":4,"lengthMm":200,"fromMm":[0,0,0],"toMm":[50,50,0],"atMm":[25,0,0]}},"exported":{"kind":"Shell","faces":1,"shells":1,"solids":0,"areaMm2":2500.001,"volumeMm3":null,"kernelVolumeMm3":0,"shellClosed":false,"valid":true,"sizeMm":[50,50,0],"openEdges":{"edges":4,"lengthMm":200,"fromMm":[0,0,0],"toMm":[50,50,0],"atMm":[25,0,0]}},"askedFor":["a face over the four edges"],"mismatches":[]})json"},
    {"draft", "caddraft",
     R"json({"name":"","specSha256":"d1","engine":"stand-in draft","recordedAt":"2026-12-01T10:00:00Z","plane":"XY","svg":{"path":"draft.svg","sha256":"aa"},"dxf":{"path":"draft.dxf","sha256":"bb"},"shapes":[{"name":"outline","kind":"polyline","closed":true,"edges":4,"lengthMm":300,"areaMm2":5000,"fromMm":[0,0,0],"toMm":[100,50,0]}],"dimensions":[],"notes":0,"totals":{"shapes":1,"closed":1,"lengthMm":300,"areaMm2":5000},"extentsMm":[100,50],"outlineDeflectionMm":0.01,"dxfHolds":"the outlines and the dimensions, no notes","askedFor":["a plate of 100 by 50"],"mismatches":[]})json"},
};

bool WriteSpecVerbFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

int RunSpecVerbKind(const SpecVerbKind& kind, const QStringList& args) {
  const QString verb = QStringLiteral("cad %1").arg(QLatin1String(kind.word));
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1) {
    Verbs::Say(QStringLiteral("%1 takes one spec file").arg(verb));
    return 2;
  }
  QFile specFile(operands.first());
  if (!specFile.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 could not read %2: %3").arg(verb, operands.first(), specFile.errorString()));
    return 2;
  }
  const QByteArray specBytes = specFile.readAll();
  const QJsonDocument spec = QJsonDocument::fromJson(specBytes);
  if (!spec.isObject()) {
    Verbs::Say(QStringLiteral("%1: %2 holds no JSON object").arg(verb, operands.first()));
    return 2;
  }
  const QString name = spec.object().value(QStringLiteral("name")).toString();
  // Everything is written in the folder the verb runs in, nowhere else.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")) {
    Verbs::Say(QStringLiteral("%1: the name %2 is not one file name").arg(verb, name));
    return 2;
  }
  const QString recordName = QStringLiteral("%1.%2.json").arg(name, QLatin1String(kind.kind));
  if (!qEnvironmentVariableIsEmpty("KESK_STANDIN_SPEC_NO_RECORD")) {
    Verbs::PrintJson(QJsonObject{{"engine", QStringLiteral("stand-in %1").arg(verb)}, {"wrote", QJsonValue()}});
    return 0;
  }
  QJsonObject record;
  if (kind.record) {
    record = QJsonDocument::fromJson(QByteArray(kind.record)).object();
    record.insert(QStringLiteral("name"), name);
  } else {
    QString why;
    const bool sensitivity = qstrcmp(kind.word, "sensitivity") == 0;
    if (sensitivity ? !SensitivitySolve::Study(spec.object(), specBytes, record, why)
                    : !DrawSheet::Draw(operands.first(), specBytes, spec.object(), name, record, why)) {
      Verbs::Say(QStringLiteral("%1: %2").arg(verb, why));
      return 1;
    }
    if (sensitivity) record.insert(QStringLiteral("name"), name);
  }
  if (!WriteSpecVerbFile(recordName, QJsonDocument(record).toJson(QJsonDocument::Indented))) {
    Verbs::Say(QStringLiteral("%1 could not write %2").arg(verb, recordName));
    return 1;
  }
  Verbs::PrintJson(QJsonObject{{"engine", record.value(QStringLiteral("engine"))}, {"wrote", recordName}});
  bool given = false;
  const int exitCode = qEnvironmentVariableIntValue("KESK_STANDIN_SPEC_EXIT", &given);
  return given ? exitCode : 0;
}

int SpecVerbSheet(const QStringList& args) { return RunSpecVerbKind(kSpecVerbKinds[0], args); }
int SpecVerbSensitivity(const QStringList& args) { return RunSpecVerbKind(kSpecVerbKinds[1], args); }
int SpecVerbSheetMetal(const QStringList& args) { return RunSpecVerbKind(kSpecVerbKinds[2], args); }
int SpecVerbSurface(const QStringList& args) { return RunSpecVerbKind(kSpecVerbKinds[3], args); }
int SpecVerbDraft(const QStringList& args) { return RunSpecVerbKind(kSpecVerbKinds[4], args); }

}  // namespace

const Verbs::Registration cadSheet({"cad", "sheet"}, SpecVerbSheet);
const Verbs::Registration cadSensitivity({"cad", "sensitivity"}, SpecVerbSensitivity);
const Verbs::Registration cadSheetMetal({"cad", "sheetmetal"}, SpecVerbSheetMetal);
const Verbs::Registration cadSurface({"cad", "surface"}, SpecVerbSurface);
const Verbs::Registration cadDraft({"cad", "draft"}, SpecVerbDraft);
