// Spec verb runs: a spec a dialog gathered is written as a file in a folder, the
// engine's verb runs on it in that folder, and the record it writes beside the spec is
// opened on its sheet and remembered as a file the project produced. Six verbs pass
// through the one run routine.

#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/AnswersContext.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"

#include "common/DisplayNames.h"
#include "common/FileNames.h"
#include "common/KeptFile.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "forms/DraftLayoutForm.h"
#include "forms/SpecActions.h"
#include "window/modelling/MeasureWords.h"
#include "engine/RunReplies.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// The tab that shows the record, counted as the strip counts (Home is 0); -1 when none does.
int TabShowingRecord(AnswersContext& window, const QString& record) {
  const QString wanted = QFileInfo(record).absoluteFilePath();
  const QList<OpenDocument>& documents = window.docs().documents;
  for (int i = 0; i < documents.size(); ++i)
    if (!documents.at(i).path.isEmpty() && QFileInfo(documents.at(i).path).absoluteFilePath() == wanted) return i + 1;
  return -1;
}

// A record that opened in a tab of its own (a drawing) is taken back with the act that
// added it to the project: its tab closes, so its sheet, Model Tree rows and Properties go
// with the entry; its files stay, since this window deletes nothing the engine wrote. Redo
// opens it again as the run did.
std::function<void(bool)> RecordTabTravel(AnswersFamily* family, AnswersContext& window, const QString& record,
                                          AnswersFamily::RecordOpener opener) {
  const QPointer<AnswersFamily> held(family);
  return [held, &window, record, opener](bool back) {
    if (!held) return;
    const int tab = TabShowingRecord(window, record);
    if (!back) {
      if (tab < 0 && QFileInfo(record).isFile()) (window.*opener)(record);
      return;
    }
    QString why;
    if (tab >= 1 && !window.docs().CloseDocument(tab, why, true))
      window.SayRefused(QStringLiteral("Closing %1").arg(QFileInfo(record).fileName()), why);
  };
}

// What a spec verb's run that is not taken says when the engine gave no reason of its own.
QString SpecVerbNoReason(const EngineReply& reply, bool written, const QString& recordName) {
  if (reply.exitCode != 0)
    return written ? QStringLiteral("the engine wrote %1 but ended with code %2 and gave no reason, so the record is "
                                    "not taken")
                         .arg(recordName, QString::number(reply.exitCode))
                   : QStringLiteral("the engine ended with code %1 and gave no reason")
                         .arg(QString::number(reply.exitCode));
  return QStringLiteral("the engine finished without writing %1").arg(recordName);
}

constexpr int kSheetVerbTimeoutMs = 600000;
constexpr int kSensitivityVerbTimeoutMs = 900000;
constexpr int kSheetMetalVerbTimeoutMs = 600000;
constexpr int kSurfaceVerbTimeoutMs = 300000;
constexpr int kDraftVerbTimeoutMs = 300000;
constexpr int kMillVerbTimeoutMs = 600000;

QString SpecVerbName(const QJsonObject& spec) {
  return spec.value(QLatin1String("name")).toString();
}

// The absolute folder that holds the part.
QString SpecVerbPartFolder(const QString& part) {
  return QFileInfo(part).absolutePath();
}

// The files a verb's spec and its record are written as, "%1" for the spec's name.
QStringList SpecVerbFiles(const QString& specWord, const QString& recordSuffix) {
  return {QStringLiteral("%1.") + specWord + QStringLiteral(".json"),
          QStringLiteral("%1.") + recordSuffix + QStringLiteral(".json")};
}

// After a refused run: the spec that stood there before, written back whole, or none.
void SpecVerbPutBack(const QString& specPath, bool hadSpec, const QByteArray& earlier) {
  if (!hadSpec) {
    QFile::remove(specPath);
    return;
  }
  QSaveFile file(specPath);
  if (file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size()) KeptFile::Commit(file);
}

}  // namespace

AnswersFamily::AnswersFamily(AnswersContext& window) : window(window) {}
AnswersFamily::~AnswersFamily() = default;

void AnswersFamily::RunSpecVerb(const QStringList& verb, const QString& folder, const QString& fileName,
                             const QJsonObject& spec, const QString& title, const QString& doing,
                             RecordOpener opener, const QString& recordSuffix, int timeoutMs) {
  const QString name = SpecVerbName(spec);
  auto refuse = [this, &title](const QString& why) {
    window.SayRefused(title, why);
    if (!window.NobodyHere()) WarnInKeskBox(&window.Host(), why);
  };
  // The name becomes the record's file name and the spec's: it must stay one file in
  // the folder, and so must the spec's own file name.
  QString why;
  QString specPath;
  QString recordPath;
  if (!FileNameIsSafe(name, why) || !FileInFolder(folder, fileName, specPath, why) ||
      !FileInFolder(folder, QStringLiteral("%1.%2.json").arg(name, recordSuffix), recordPath, why)) {
    refuse(why);
    return;
  }
  // What stood under the spec's name before: a run the engine refuses puts it back, or
  // leaves no spec at all, so that a refused run does not take the name from the next.
  const QFileInfo before(specPath);
  const bool hadSpec = before.exists() || before.isSymLink();
  QByteArray earlier;
  QString unread;
  if (hadSpec && !Sidecar::ReadCapped(specPath, earlier, unread)) {
    refuse(QStringLiteral("Cannot save %1: %2").arg(fileName, unread));
    return;
  }
  // Written whole or not at all: a failed write keeps the spec that was there.
  QSaveFile file(specPath);
  const QByteArray bytes = QJsonDocument(spec).toJson(QJsonDocument::Indented);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !KeptFile::Commit(file)) {
    refuse(QStringLiteral("Cannot save %1: %2").arg(fileName, file.errorString()));
    return;
  }
  // A record counts only when the engine wrote it after this spec: one left by an
  // earlier run is not this run's answer.
  const QDateTime specWritten = QFileInfo(specPath).lastModified();
  const QString words = verb.join(QLatin1Char(' '));
  window.SayEngine(doing, false);
  // The line as the info line keeps it, so that the run's end knows it is still there.
  const QString running = window.LastMessage();
  QString operand;
  if (!Engine::Operand(fileName, operand, why)) {
    SpecVerbPutBack(specPath, hadSpec, earlier);
    refuse(why);
    return;
  }
  QPointer<AnswersFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, folder, verb + QStringList{operand, QStringLiteral("--json")},
      [self, name, title, opener, recordSuffix, words, specPath, recordPath, specWritten, hadSpec, earlier,
       running](const EngineReply& reply) {
        if (!self) return;
        AnswersContext& window = self->window;
        // The run is over: its line goes before the record's page opens in a tab of its
        // own, or the part's tab would keep saying it runs when it is shown again; so
        // does the line a tab switched away from during the run kept.
        window.ForgetRunLine(running);
        const QFileInfo record(recordPath);
        const bool written = record.isFile() && record.lastModified() >= specWritten;
        if (!reply.ran || reply.exitCode != 0 || !written) {
          SpecVerbPutBack(specPath, hadSpec, earlier);
          const QString sentence = EngineSentence(reply, SpecVerbNoReason(reply, written, record.fileName()));
          window.SayRefused(title, sentence);
          window.NoteProjectLoaded();
          if (!window.NobodyHere()) WarnInKeskBox(&window.Host(), sentence);
          return;
        }
        (window.*opener)(recordPath);
        if (!window.ReopeningItems()) {
          const bool ownTab = TabShowingRecord(window, recordPath) >= 1;
          window.project().RememberProduced(
              name, recordSuffix, recordPath, specPath, recordPath, QString(), words,
              reply.json.object().value(QLatin1String("engine")).toString(),
              QStringLiteral("wrote %1").arg(record.fileName()),
              QStringLiteral("it ran the CAD kernel and wrote a record; this window will not delete files the kernel "
                             "wrote"),
              ownTab ? RecordTabTravel(self, window, recordPath, opener) : std::function<void(bool)>());
        }
        window.NoteProjectLoaded();
      },
      timeoutMs);
}

QString AnswersFamily::WhereNewThingsGo() const {
  const QString projectRoot = window.ProjectRoot();
  if (!projectRoot.isEmpty()) return projectRoot;
  const QString built =
      QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Content/Built")));
  if (QFileInfo(built).isDir()) return built;
  return QDir::currentPath();
}

// ---- The six verbs ----

void AnswersFamily::DrawSheetOfPart(const QString& part, const QJsonObject& spec) {
  const QString name = SpecVerbName(spec);
  RunSpecVerb({QStringLiteral("cad"), QStringLiteral("sheet")}, SpecVerbPartFolder(part),
              QStringLiteral("%1.sheet.json").arg(name),
              spec, QStringLiteral("Drawing sheet of %1").arg(QFileInfo(part).fileName()),
              QStringLiteral("Making the drawing of %1").arg(DisplayNames::Own(part)),
              &AnswersContext::OpenDrawingSheetRecordFile, QStringLiteral("caddrawsheet"), kSheetVerbTimeoutMs);
}

void AnswersFamily::SensitivityOfPart(const QString& part, const QJsonObject& spec) {
  const QString name = SpecVerbName(spec);
  RunSpecVerb({QStringLiteral("cad"), QStringLiteral("sensitivity")}, SpecVerbPartFolder(part),
              QStringLiteral("%1.sensitivity.json").arg(name), spec,
              QStringLiteral("Sensitivity of %1").arg(QFileInfo(part).fileName()),
              QStringLiteral("Working out the sensitivity of %1").arg(DisplayNames::Own(part)),
              &AnswersContext::OpenSensitivityRecordFile, QStringLiteral("cadsensitivity"), kSensitivityVerbTimeoutMs);
}

void AnswersFamily::FoldSheetMetal(const QString& folder, const QJsonObject& spec) {
  const QString name = SpecVerbName(spec);
  RunSpecVerb({QStringLiteral("cad"), QStringLiteral("sheetmetal")}, folder,
              QStringLiteral("%1.sheetmetal.json").arg(name), spec, QStringLiteral("Sheet metal %1").arg(name),
              QStringLiteral("Folding the sheet metal %1").arg(name), &AnswersContext::OpenSheetMetalRecordFile, QStringLiteral("cadsheetmetal"), kSheetMetalVerbTimeoutMs);
}

void AnswersFamily::MakeSurface(const QString& folder, const QJsonObject& spec) {
  const QString name = SpecVerbName(spec);
  RunSpecVerb({QStringLiteral("cad"), QStringLiteral("surface")}, folder, QStringLiteral("%1.surface.json").arg(name),
              spec, QStringLiteral("Surface %1").arg(name), QStringLiteral("Making the surface %1").arg(name),
              &AnswersContext::OpenCadSurfaceRecordFile,
              QStringLiteral("cadsurface"), kSurfaceVerbTimeoutMs);
}

void AnswersFamily::DraftLayout(const QString& folder, const QJsonObject& spec) {
  const QString name = SpecVerbName(spec);
  RunSpecVerb({QStringLiteral("cad"), QStringLiteral("draft")}, folder, QStringLiteral("%1.draft.json").arg(name),
              spec, QStringLiteral("Draft layout %1").arg(name), QStringLiteral("Laying out the draft %1").arg(name),
              &AnswersContext::OpenCadDraftRecordFile,
              QStringLiteral("caddraft"), kDraftVerbTimeoutMs);
}

void AnswersFamily::MillProfile(const QString& part, const QJsonObject& spec) {
  const QString name = SpecVerbName(spec);
  RunSpecVerb({QStringLiteral("cad"), QStringLiteral("mill")}, SpecVerbPartFolder(part),
              QStringLiteral("%1.mill.json").arg(name), spec,
              QStringLiteral("Profile toolpath of %1").arg(QFileInfo(part).fileName()),
              QStringLiteral("Making the profile toolpath of %1").arg(DisplayNames::Own(part)),
              &AnswersContext::OpenCadCamRecordFile, QStringLiteral("cadcam"), kMillVerbTimeoutMs);
}

// ---- Their dialogs ----

void AnswersFamily::NewSurfaceDialog() {
  window.NewSurfaceOfMake(QString());
}

void AnswersFamily::NewDraftLayoutDialog() {
  DraftLayoutForm form(&window.Host());
  const bool accepted = runDraftLayoutForm ? runDraftLayoutForm(&form) : form.exec() == QDialog::Accepted;
  if (!accepted) return;
  DraftLayout(WhereNewThingsGo(), DraftLayoutJson(form.wanted));
}

void AnswersFamily::SensitivityOfPartDialog() {
  if (window.OpenPath().isEmpty()) return;
  const QString part = window.OpenPath();
  // The measure already leaves a box without extent, or no viewport, unknown.
  const MeasuredBounds measured = window.MeasuredBoundsOfWhatIsOpen();
  SpecPartBounds bounds;
  bounds.known = measured.found;
  bounds.minimum = measured.lowMm;
  bounds.maximum = measured.highMm;
  // The dialog offers a name under which no earlier spec or record lies beside the part.
  QJsonObject spec{
      {QStringLiteral("name"),
       FirstFreeName(SpecVerbPartFolder(part), SpecDialogName(QStringLiteral("sensitivity"), part),
                     SpecVerbFiles(QStringLiteral("sensitivity"), QStringLiteral("cadsensitivity")))}};
  const SpecPartMaterial material = window.StudyMaterialOf(part);
  const bool accepted = askForSensitivity ? askForSensitivity(&window.Host(), part, bounds, material, spec)
                                          : AskForSensitivity(&window.Host(), part, bounds, spec, material);
  if (accepted) SensitivityOfPart(part, spec);
}

void AnswersFamily::SheetMetalNewDialog() {
  // The dialog offers a name under which no earlier strip lies where new things go.
  const QString named = SpecDialogName(QStringLiteral("sheetmetal"), QString());
  const QStringList files = SpecVerbFiles(QStringLiteral("sheetmetal"), QStringLiteral("cadsheetmetal"));
  const QString offered = FirstFreeName(WhereNewThingsGo(), named, files);
  QJsonObject spec{{QStringLiteral("name"), offered}};
  const bool accepted = askForSheetMetal ? askForSheetMetal(&window.Host(), spec)
                                         : AskForSheetMetal(&window.Host(), spec);
  if (!accepted) return;
  // The folder is chosen once the dialog has closed: a project opened meanwhile counts,
  // and the offered name, taken there, gives way to the first free one.
  const QString folder = WhereNewThingsGo();
  if (spec.value(QStringLiteral("name")).toString() == offered &&
      FirstFreeName(folder, offered, files) != offered)
    spec.insert(QStringLiteral("name"), FirstFreeName(folder, named, files));
  FoldSheetMetal(folder, spec);
}
