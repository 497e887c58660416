// Importing a file through the engine, the import's answer, and the question, asked
// once per window, of which file suffixes the engine imports.
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/AnswersContext.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/ProjectFamily.h"

#include "common/AfterFirstPaint.h"
#include "common/ImportRecord.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "sheets/ImportSheet.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>

namespace {

constexpr int kImportTimeoutMs = 300000;
constexpr int kFormatsQuestionTimeoutMs = 30000;

}  // namespace

void AnswersFamily::ImportFile(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) {
    window.SayRefused(QStringLiteral("Import"), QStringLiteral("File not found. Check the location."));
    window.NoteProjectLoaded();
    return;
  }
  // A scan the project holds is shown in its tab: imported again, the same mesh would
  // open a second time beside it, and the project would list the file twice.
  const QList<OpenDocument>& open = window.docs().documents;
  for (int i = 0; i < open.size(); ++i) {
    if (open.at(i).kind != QLatin1String("scan") ||
        QFileInfo(open.at(i).path).absoluteFilePath() != file.absoluteFilePath())
      continue;
    QString refused;
    if (i + 1 != window.docs().CurrentDocument() && !window.docs().SwitchToDocument(i + 1, refused))
      window.SayRefused(QStringLiteral("Import of %1").arg(file.fileName()), refused);
    else
      window.SayEngine(QStringLiteral("%1 is open already: its tab is in front.").arg(file.fileName()), false);
    window.NoteProjectLoaded();
    return;
  }
  // With its tab closed, the scan opens again in a tab of its own, as the project's scan.
  for (const ProjectItem& item : std::as_const(window.project().workingSet.items)) {
    QString held;
    QString outside;
    if (item.kind != QLatin1String("scan") || !window.project().workingSet.ResolveInside(item.path, held, outside) ||
        QFileInfo(held).absoluteFilePath() != file.absoluteFilePath())
      continue;
    QString refused;
    if (!window.OpenScanFile(held, refused))
      window.SayRefused(QStringLiteral("Import of %1").arg(file.fileName()), refused);
    window.NoteProjectLoaded();
    return;
  }
  // A scan brought in by File > Import is opened as the scan panel's Import Scan opens
  // it: in a scan tab of its own, drawn in the view with the panel over it, not read by
  // the engine into a record sheet alone. An item of the project is shown again as what
  // the project lists it as.
  if (!window.ReopeningItems() && window.ImportsAsScan(file.absoluteFilePath())) {
    QString refused;
    if (!window.ImportScanFile(file.absoluteFilePath(), refused)) window.SayRefused(QStringLiteral("Import Scan"), refused);
    window.NoteProjectLoaded();
    return;
  }
  const QPointer<AnswersFamily> self(this);
  QString operand;
  QString why;
  // The import is a document of its own, begun now so that the part of the tab in front
  // stays in its tab and what is said of the import is said in the import's tab.
  if (!Engine::Operand(file.fileName(), operand, why) ||
      !window.docs().BeginDocument(QStringLiteral("import"), file.completeBaseName(), file.absoluteFilePath(), why)) {
    window.SayRefused(QStringLiteral("Import of %1").arg(file.fileName()), why);
    window.NoteProjectLoaded();
    return;
  }
  const int document = window.docs().beganDocument;
  window.docs().DocumentBusy(document, true, QStringLiteral("importing"));
  window.SayEngine(QStringLiteral("Opening ") + file.fileName(), false);
  Engine::RunJsonAsyncIn(
      this, file.absolutePath(), {QStringLiteral("cad"), QStringLiteral("import"), operand},
      [self, file, document](const EngineReply& reply) {
        if (!self) return;
        self->window.docs().DocumentBusy(document, false, QString());
        self->TookImport(reply, file);
      },
      kImportTimeoutMs);
}

void AnswersFamily::ImportDialog() {
  const QString caption = QStringLiteral("Import  -  %1").arg(importFormatsSaid);
  const QString filter = ImportFileFilter(importFormats);
  const QString path = window.AskOpenFileName(caption, window.ProjectRoot(), filter);
  if (!path.isEmpty()) ImportFile(path);
}

namespace {

// A refused import leaves no tab of its own behind, as a file Open Part cannot read
// leaves none: the tab before it comes back to the front as it was, its tree and
// Properties included, and then the refusal is said as any other.
void ImportCloseItsTab(AnswersContext& window, const QString& path) {
  for (int i = 0; i < window.docs().documents.size(); ++i) {
    const OpenDocument& document = window.docs().documents.at(i);
    if (document.kind != QLatin1String("import") || document.path != path) continue;
    QString closing;
    window.docs().CloseDocument(i + 1, closing, true);
    return;
  }
}

}  // namespace

// The engine names its refusal by its own command words ("cad import cannot read a.stl
// as STL: ..."), which are not the person's: the window says what it could not do and
// why, and the engine's words follow whole on a line of their own for Messages.
namespace {

QString ImportRefusalSaid(const QString& engine, const QString& name) {
  const QString verb = QStringLiteral("cad import ");
  if (!engine.startsWith(verb)) return engine;
  // The file's own name may hold ": ", so the reason is looked for after it.
  qsizetype after = verb.size();
  bool named = false;
  for (const QString& cannot : {QStringLiteral("cannot read "), QStringLiteral("cannot open ")}) {
    if (engine.startsWith(verb + cannot + name)) {
      after = verb.size() + cannot.size() + name.size();
      named = true;
    }
  }
  const QString rest = engine.mid(after);
  const qsizetype colon = rest.indexOf(QLatin1String(": "));
  QString said = QStringLiteral("Kesk could not import %1").arg(name);
  if (colon >= 0) {
    QString why = rest.mid(colon + 2).trimmed();
    if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    if (!why.isEmpty()) said = QStringLiteral("Kesk could not import %1: %2").arg(name, why);
  } else if (named && rest.startsWith(QLatin1Char('.'))) {
    // "cannot read x.q. It opens .step, .stl.": what follows the name is the person's hint.
    said += rest;
  }
  return QStringLiteral("%1\nThe engine said: %2").arg(said, engine);
}

}  // namespace

void AnswersFamily::TookImport(const EngineReply& reply, const QFileInfo& file) {
  const QString title = QStringLiteral("Import of %1").arg(file.fileName());
  if (!reply.ran || reply.exitCode != 0) {
    ImportCloseItsTab(window, file.absoluteFilePath());
    // The engine says which file it could not read and why; the file's name is the
    // person's own word, so the info line keeps it and the why after it.
    const QString sentence = ImportRefusalSaid(reply.sentence(), file.fileName());
    window.NameOnInfoLine(sentence, {file.absoluteFilePath(), file.fileName()});
    window.SayRefused(title, sentence);
    window.NoteProjectLoaded();
    return;
  }
  ImportRecord record;
  QString reason;
  if (!ReadImportRecord(reply.json.object(), record, reason)) {
    ImportCloseItsTab(window, file.absoluteFilePath());
    // A mesh whose points are no real coordinates (a damaged file read as binary STL)
    // measures to no number at all: that is what is wrong with the file, said first;
    // the record's own reason follows in Messages.
    const QJsonObject answer = reply.json.object();
    const bool measured = answer.value(QLatin1String("volumeMm3")).isDouble() &&
                          answer.value(QLatin1String("areaMm2")).isDouble();
    const QString said =
        measured ? QStringLiteral("%1 could not be opened: the engine's answer about it was incomplete")
                 : QStringLiteral("%1 could not be opened: its points give no size, area or volume, so the file is "
                                  "damaged or is not a mesh");
    const QString refusal = QStringLiteral("%1\n%2.").arg(said.arg(file.fileName()), reason);
    window.NameOnInfoLine(refusal, {file.fileName()});
    window.SayRefused(title, refusal);
    window.NoteProjectLoaded();
    return;
  }
  const QString path = file.absoluteFilePath();
  QString state;
  QString why;
  ViewportWidget* viewport = window.Viewport();
  if (ImportCanBeDrawn(path, state, why)) {
    if (viewport && !viewport->OpenPart(path, why)) {
      // A mesh file of a size the window reads, whose triangles do not read, is no mesh
      // to keep, whatever the engine made of it.
      if (file.isFile() && file.size() <= Sidecar::kMaxBytes) {
        ImportCloseItsTab(window, path);
        // The refusal names the file asked for: the info line says it too.
        window.NameOnInfoLine(why, {file.fileName()});
        window.SayRefused(title, why);
        window.NoteProjectLoaded();
        return;
      }
      state = QStringLiteral("not drawn, %1").arg(why);
    }
  } else if (viewport) {
    viewport->ClearParts();
  }
  const QString solid = SolidOfImport(path);
  if (!window.ReopeningItems())
    window.project().RememberProduced(file.completeBaseName(), QStringLiteral("import"), path, QString(), QString(), solid,
                     QStringLiteral("cad import"), record.engine, QString(), QString());
  if (!solid.isEmpty()) {
    window.NoteWhatIsOpen(solid, QString());
  } else {
    window.NoteWhatIsOpen(QString(),
                   QStringLiteral("%1 is a mesh, and solid commands and studies take a STEP part").arg(file.fileName()));
  }
  ShowImportInPanels(record, path, state);
  // The file's name is the person's own: the line keeps it, rather than reading a name
  // that ends in ".stl" as engine talk and saying the open failed.
  const int n = static_cast<int>(record.cautions.size());
  const QString said =
      n > 0 ? QStringLiteral("%1 opened by %2, %3 caution%4")
                  .arg(file.fileName(), record.engine, QString::number(n), n == 1 ? QString() : QStringLiteral("s"))
            : QStringLiteral("%1 opened by %2, nothing wrong reported").arg(file.fileName(), record.engine);
  window.NameOnInfoLine(said, {file.fileName()});
  window.SayEngine(said, n > 0);
  window.NoteProjectLoaded();
}

void AnswersFamily::AskEngineWhatItOpens() {
  importFormats = ImportFormatsThisWindowKnows();
  importFormatsSaid = QStringLiteral("finding which formats Kesk opens");
  importFormatsSettled = false;
  NoteWhatCanBeImported();
  auto giveUp = [this](const QString& said) {
    importFormatsSettled = true;
    importFormatsSaid = said;
    NoteWhatCanBeImported();
  };
  if (Engine::Locate().isEmpty()) {
    giveUp(QStringLiteral("the Kesk command line is not beside this window. No "
                          "file can be opened here"));
    return;
  }
  importQuestionFolder.reset();
  importQuestionFolder = std::make_unique<QTemporaryDir>();
  if (!importQuestionFolder->isValid()) {
    const QString error = importQuestionFolder->errorString();
    importQuestionFolder.reset();
    giveUp(QStringLiteral("the engine could not be asked which formats it opens: no temporary directory could be "
                          "made (%1); this list is the window's built-in copy")
               .arg(error));
    return;
  }
  QFile question(QDir(importQuestionFolder->path()).filePath(QStringLiteral("ask.keskformats")));
  if (!question.open(QIODevice::WriteOnly) || question.write("?") != 1) {
    const QString error = question.errorString();
    importQuestionFolder.reset();
    giveUp(QStringLiteral("the engine could not be asked which formats it opens, because the question could not "
                          "be written to disk (%1); this list is the window's built-in copy")
               .arg(error));
    return;
  }
  question.close();
  // Asked once the window is on screen, so that the child does not share the processor
  // with its first frame; a question asked again meanwhile has a folder of its own.
  const QString folder = importQuestionFolder->path();
  const QPointer<AnswersFamily> family(this);
  AfterFirstPaint(&window.Host(), [family, folder] {
    if (!family) return;
    AnswersFamily* const self = family;
    if (!self->importQuestionFolder || self->importQuestionFolder->path() != folder) return;
    Engine::RunJsonAsyncIn(
        self, folder, {QStringLiteral("cad"), QStringLiteral("import"), QStringLiteral("ask.keskformats")},
        [family](const EngineReply& reply) {
          if (family) family->TookImportFormats(reply);
        },
        kFormatsQuestionTimeoutMs);
  });
}

void AnswersFamily::TookImportFormats(const EngineReply& reply) {
  // The engine refuses the question file; its refusal is the answer, whatever the code.
  const QString sentence = reply.sentence();
  const QStringList formats = ParseImportFormats(sentence);
  if (!formats.isEmpty()) {
    importFormats = formats;
    importFormatsSaid = QStringLiteral("Opens %1 formats: %2")
                            .arg(QString::number(formats.size()), formats.join(QStringLiteral(", ")));
  } else {
    importFormats = ImportFormatsThisWindowKnows();
    importFormatsSaid = QStringLiteral("Opens the usual formats; which ones this installation opens could not be "
                                       "read: %1")
                            .arg(window.Ellipsised(sentence.section(QLatin1Char('\n'), 0, 0), 160));
  }
  importFormatsSettled = true;
  importQuestionFolder.reset();
  NoteWhatCanBeImported();
}

void AnswersFamily::NoteWhatCanBeImported() {
  QAction* importAction = window.ImportAction();
  if (!importAction) return;
  importAction->setText(QStringLiteral("Import..."));
  importAction->setToolTip(importFormatsSaid);
  if (Engine::Locate().isEmpty()) {
    importAction->setEnabled(false);
    importAction->setStatusTip(QStringLiteral("Kesk command line not found. Reinstall Kesk."));
  } else if (!importFormatsSettled) {
    importAction->setEnabled(false);
    importAction->setStatusTip(QStringLiteral("Loading formats..."));
  } else {
    importAction->setEnabled(true);
    importAction->setStatusTip(QString());
  }
  // The tool row's Import button mirrors the entry.
  window.NoteToolRow();
}

