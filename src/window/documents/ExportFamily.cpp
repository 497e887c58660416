// The part in hand written as files: the part session writes the STEP (with its STL and
// build record), the family writes the spec beside it and records the files in the
// project. Every other use of the part as a file goes through ExportHandPart.

#include "window/documents/ExportFamily.h"

#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportContext.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/workbenches/RunsFamily.h"

#include "common/FileNames.h"
#include "common/ImportRecord.h"
#include "common/HandId.h"
#include "common/KeptFile.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "project/History.h"
#include "engine/RunReplies.h"
#include "window/Workspaces.h"

#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kExportNotReady = QStringLiteral("Part not ready. Wait for the rebuild to finish.");

// True when path lies inside folder (both resolved through links); an empty folder holds nothing.
bool ExportPathInside(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString inner = QFileInfo(path).canonicalFilePath();
  const QString outer = QFileInfo(folder).canonicalFilePath();
  if (inner.isEmpty() || outer.isEmpty()) return false;
  return inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

QString ExportSiblingPath(const QString& step, const QString& suffix) {
  const QFileInfo info(step);
  return info.absoluteDir().filePath(info.completeBaseName() + suffix);
}

}  // namespace

ExportFamily::ExportFamily(ExportContext& window) : window(window) {}

ExportFamily::~ExportFamily() = default;

QString ExportFamily::HandExportCurrent() const {
  const PartOnSession& hand = window.PartInHand();
  const QByteArray specText = window.SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source);
  const bool current = !exportedStep.isEmpty() && specText == exportedSpec && QFileInfo(exportedStep).isFile() &&
                       StepStamp(exportedStep) == exportedStamp;
  return current ? exportedStep : QString();
}

QString ExportFamily::HandFileNow() const {
  const QString exported = HandExportCurrent();
  if (!exported.isEmpty()) return exported;
  // Opened from a STEP, the part is that file for as long as its spec is the one the
  // file loaded as.
  const PartOnSession& hand = window.PartInHand();
  if (ReaderForOpenPart(hand.specFile) != OpenPartReader::Step || hand.spec.isEmpty() || hand.loadedBytes.isEmpty() ||
      window.SpecBytes(hand.spec) != hand.loadedBytes)
    return QString();
  const QFileInfo opened(hand.specFile);
  return opened.isFile() ? opened.absoluteFilePath() : QString();
}

void ExportFamily::WireHandExportServices() {
  window.AddToolRowService(QStringLiteral("HandPartUnexported"), [this](const QStringList&, QString&) {
    EngineSession* session = window.Session();
    if (!session || !session->alive || window.PartInHand().spec.isEmpty()) return false;
    // A part opened from its STEP file and not edited since is that file already.
    return HandFileNow().isEmpty();
  });
  window.AddToolRowService(QStringLiteral("ExportHandPart"), [this](const QStringList&, QString&) {
    // The export says its own refusals; the closure runs only once it reports its file.
    ExportHandPart(window.AfterHandExport());
    return true;
  });
}

QString ExportFamily::SpecFileForStep(const QString& step) {
  return PartSpecFileName(QFileInfo(step).completeBaseName());
}

bool ExportFamily::HandCanBeExported(QString& what) {
  const PartOnSession& partInHand = window.PartInHand();
  EngineSession* session = window.Session();
  what = QStringLiteral("Exporting %1 to STEP")
             .arg(partInHand.name.isEmpty() ? QStringLiteral("part") : partInHand.name);
  QString reason;
  if (!session) {
    reason = QStringLiteral("No part open.");
  } else if (!session->alive) {
    reason = session->reason.isEmpty() ? QStringLiteral("No part open.") : session->reason;
  } else if (partInHand.spec.isEmpty()) {
    reason = kExportNotReady;
  }
  if (reason.isEmpty()) return true;
  window.SayRefused(what, reason);
  return false;
}

void ExportFamily::ExportHandPart(std::function<void(const QString& stepPath)> then, Asked by) {
  QString what;
  if (!HandCanBeExported(what)) return;
  PartOnSession& hand = window.PartInHand();
  const QByteArray specText = window.SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source);

  // Unchanged since the last export (the same spec text and the same file on disk), or
  // since it was opened from its STEP file: that file is the part, and is not written over.
  const QString exported = HandExportCurrent();
  const QString held = exported.isEmpty() ? HandFileNow() : exported;
  if (!held.isEmpty()) {
    if (window.OpenPath() != held) window.NoteWhatIsOpen(held, QString());
    if (by == Asked::ForUse) {
      if (then) then(held);
      return;
    }
    QString& lastMessage = window.LastMessage();
    const QString stepName = QFileInfo(held).fileName();
    lastMessage = QStringLiteral("%1 is up to date, so it was not written again").arg(stepName);
    // The sentence begins with the person's own file, which the info line keeps.
    window.NameOnInfoLine(lastMessage, {stepName});
    window.ShowOnInfoLine(lastMessage);
    if (then) then(held);
    return;
  }

  // A part with a spec file of its own keeps it while a revision of it is being committed;
  // an export beside that commit would race it for the same file.
  const QString ownSpec = window.HandSpecFile();
  const bool nameUnchanged = QJsonDocument::fromJson(hand.loadedBytes).object().value(QStringLiteral("name")) ==
                             hand.spec.value(QStringLiteral("name"));
  if (exportBusy || (hand.committing && (ownSpec.isEmpty() || !nameUnchanged))) {
    window.SayRefused(what, QStringLiteral("Export already running."));
    return;
  }
  // The part's own spec file takes the export as a revision of it.
  if (!ownSpec.isEmpty() && nameUnchanged) {
    window.revisions().CommitHandRevision(true, std::move(then));
    return;
  }

  exportBusy = true;
  window.LastMessage() = QStringLiteral("Exporting %1...").arg(hand.name);
  window.ShowOnInfoLine(window.LastMessage());
  window.NoteKernelRow();

  QPointer<ExportFamily> self(this);
  QPointer<EngineSession> asked(window.Session());
  asked->Ask(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.export")}},
      [self, asked, specText, then, what](const EngineSession::Answer& answer) {
        if (!self) return;
        ExportFamily* f = self;
        ExportContext& w = f->window;
        f->exportBusy = false;
        if (!answer.done) {
          w.SayRefused(what, answer.reason);
          w.NoteKernelRow();
          return;
        }
        // An answer for a session no longer in front names a file of another part.
        if (!w.Session() || w.Session() != asked) return;
        PartOnSession& hand = w.PartInHand();
        const QString named = answer.answer.value(QStringLiteral("stepFile")).toString();
        const QString sessionFolder = asked->folder.isEmpty() ? hand.folder : asked->folder;
        const QString step = named.isEmpty() ? QString() : QDir(sessionFolder).absoluteFilePath(named);
        QString failure;
        if (named.isEmpty()) {
          failure = QStringLiteral("Export failed: no STEP file was written. %1").arg(QStringLiteral("no stepFile member"));
        } else if (!QFileInfo(step).isFile()) {
          failure = QStringLiteral("Export failed: no STEP file was written. %1").arg(named);
        } else if (!ExportPathInside(step, sessionFolder) && !ExportPathInside(step, w.ProjectRoot())) {
          // The engine's answer must not make the window adopt, record or write beside a
          // file anywhere else on the machine.
          failure = QStringLiteral("Export failed: %1 is outside the part's folder and the project folder").arg(named);
        }
        if (!failure.isEmpty()) {
          w.SayRefused(what, failure);
          w.NoteKernelRow();
          return;
        }

        f->exportedStep = step;
        f->exportedStamp = StepStamp(step);
        w.NoteWhatIsOpen(step, QString());

        QString why;
        QString outcome;
        // Only an export that kept the spec beside its STEP counts as this part exported:
        // after one that kept the solid alone, the next save writes again.
        f->exportedSpec.clear();
        if (f->WriteSpecBesideStep(step, specText, why)) {
          f->exportedSpec = specText;
          const QString specPath = QFileInfo(step).absoluteDir().filePath(SpecFileForStep(step));
          hand.specFile = specPath;
          hand.loadedBytes = specText;
          hand.exported = true;
          // A part written outside the project open now (the project left while it was
          // written, or a part opened from elsewhere) is none of its items: listed by a
          // path out of its folder, every open of the project would refuse it.
          if (!w.ProjectRoot().isEmpty() && !w.ReopeningItems() && ExportPathInside(step, w.ProjectRoot())) {
            const QString stl = ExportSiblingPath(step, QStringLiteral(".stl"));
            const QString record = ExportSiblingPath(step, QStringLiteral(".cadbuild.json"));
            w.project().RememberProduced(
                hand.name, QStringLiteral("part"), QFileInfo(stl).isFile() ? stl : step, specPath,
                QFileInfo(record).isFile() ? record : QString(), step, QStringLiteral("part export"),
                asked->EngineNamed(),
                QStringLiteral("wrote %1 and %2").arg(QFileInfo(step).fileName(), QFileInfo(specPath).fileName()),
                QStringLiteral("it ran the CAD kernel and wrote the part and its spec; this window will not delete "
                               "files the kernel wrote"));
          }
          // The tab of the part counts as saved at this point of its history.
          w.revisions().NoteSavedNow();
          outcome = QStringLiteral("Saved %1").arg(hand.name);
          // The export is recorded in the project, which holds it only once the project
          // is saved too: the sentence says so, as the title's mark does.
          if (w.project().unsaved && !w.ProjectRoot().isEmpty())
            outcome = QStringLiteral("Saved %1; the project %2 has unsaved changes")
                          .arg(hand.name, QDir(w.ProjectRoot()).dirName());
        } else {
          outcome = QStringLiteral("Saved %1 as a solid only; its history was not kept: %2").arg(hand.name, why);
        }
        w.LastMessage() = outcome;
        w.ShowOnInfoLine(outcome);
        w.NoteKernelRow();
        if (then) then(step);
      });
}

bool ExportFamily::WriteSpecBesideStep(const QString& step, const QByteArray& specText, QString& why) {
  const QString path = QFileInfo(step).absoluteDir().filePath(SpecFileForStep(step));
  const QJsonDocument parsed = QJsonDocument::fromJson(specText);
  if (!parsed.isObject()) {
    why = kExportNotReady;
    return false;
  }
  // A spec already beside the STEP that is not this part's own file is someone's history:
  // it is never replaced by an export of another part.
  const QFileInfo there(path);
  if (there.exists()) {
    const PartOnSession& partInHand = window.PartInHand();
    const QString own = QDir(partInHand.folder).absoluteFilePath(partInHand.specFile);
    if (partInHand.specFile.isEmpty() || there.canonicalFilePath() != QFileInfo(own).canonicalFilePath()) {
      why = QStringLiteral("%1 already holds the spec of another part and was left as it was").arg(there.fileName());
      return false;
    }
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    why = QStringLiteral("%1 could not be opened for writing: %2").arg(PathForEvidence(path), file.errorString());
    return false;
  }
  const QByteArray bytes = parsed.toJson(QJsonDocument::Indented);
  if (file.write(bytes) != bytes.size() || !KeptFile::Commit(file)) {
    why = QStringLiteral("%1 was only partly written: %2").arg(PathForEvidence(path), file.errorString());
    return false;
  }
  return true;
}

void ExportFamily::ExportHandPartByHand() {
  QString what;
  if (!HandCanBeExported(what)) return;
  QDialog dialog(&window.Host());
  dialog.setWindowTitle(QStringLiteral("Export STEP"));
  auto* column = new QVBoxLayout(&dialog);
  auto* about = new QLabel(
      QStringLiteral("Saves the part as STEP and STL in the project folder. Open it again to edit its feature history."),
      &dialog);
  about->setWordWrap(true);
  about->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0xc8, 0xc8, 0xc8).name()));
  column->addWidget(about);
  auto* form = new QFormLayout;
  auto* name = new QLineEdit(&dialog);
  HandId(name, QStringLiteral("export-step.name"));
  const PartOnSession& partInHand = window.PartInHand();
  QString shown = partInHand.name;
  if (shown.isEmpty())
    shown = NodeAt(partInHand.spec, FirstBodyAddress(partInHand.spec)).value(QStringLiteral("kind")).toString();
  name->setText(shown);
  form->addRow(QStringLiteral("Name"), name);
  column->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Export"));
  HandIdButtons(buttons, QStringLiteral("export-step"));
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  column->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return;
  ExportHandPartNamed(name->text());
}

std::function<void(const QString& stepPath)> ExportFamily::KeptByPerson(
    std::function<void(const QString& stepPath)> then) {
  QPointer<ExportFamily> self(this);
  return [self, then = std::move(then)](const QString& step) {
    if (self) {
      const PartOnSession& hand = self->window.PartInHand();
      self->window.project().ForgetAsSaved(
          RevisionsFamily::PartFilesOf(self->window.HandSpecFile(), hand.spec.value(QStringLiteral("name")).toString()));
    }
    if (then) then(step);
  };
}

void ExportFamily::ExportHandPartNamed(const QString& typed) {
  const QString wanted = typed.trimmed();
  if (wanted.isEmpty() || wanted == window.PartInHand().name) {
    ExportHandPart(KeptByPerson());
    return;
  }
  QString what;
  if (!HandCanBeExported(what)) return;
  // The name becomes the STEP's and the spec's file names.
  QString why;
  if (!PartNameFits(wanted, why)) {
    window.SayRefused(what, why);
    return;
  }
  window.ClearHandRefusal();
  window.PartInHand().spec = QJsonObject();
  QPointer<ExportFamily> self(this);
  window.AskHandEdit(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.set")},
                                 {QStringLiteral("address"), QStringLiteral("name")},
                                 {QStringLiteral("value"), wanted}},
                     [self, wanted](const QJsonObject&) {
                       ExportFamily* f = self;
                       if (!f) return;
                       f->window.PartInHand().name = wanted;
                       f->exportedStep.clear();
                       f->window.AskPartSpec([self] {
                         if (!self) return;
                         self->window.ShowHandInPanels();
                         self->ExportHandPart(self->KeptByPerson());
                       });
                     });
}

void ExportFamily::OpenDrawingSheet(const QString& tick) {
  EngineSession* session = window.Session();
  if (session && session->alive && !window.PartInHand().spec.value(QStringLiteral("solid")).toObject().isEmpty()) {
    QPointer<ExportFamily> self(this);
    ExportHandPartUnmarked([self, tick](const QString&) {
      if (self) self->window.runs().DrawSheetDialog(tick);
    });
    return;
  }
  window.runs().DrawSheetDialog(tick);
}

void ExportFamily::ExportForStudyWhenNeeded() {
  Workspaces* workspaces = window.TheWorkspaces();
  // A window whose workspace is not laid out yet stands on none: the part in hand is given
  // to the study as the workspace is first applied.
  if (!workspaces || !workspaces->started) return;
  const QString current = workspaces->current;
  if (current != QLatin1String("Strength") && current != QLatin1String("Thermal")) return;
  EngineSession* session = window.Session();
  const PartOnSession& partInHand = window.PartInHand();
  if (!session || !session->alive || partInHand.spec.isEmpty()) return;
  if (exportBusy || partInHand.committing || !window.OpenPath().isEmpty()) return;
  // A file that holds the part already is only noted as open: nothing is exported, so
  // nothing is said of exporting.
  if (!HandFileNow().isEmpty()) {
    ExportHandPart({}, Asked::ForUse);
    return;
  }
  QString& lastMessage = window.LastMessage();
  lastMessage = QStringLiteral("exporting %1 so the %2 study has a solid to mesh").arg(partInHand.name, current.toLower());
  window.ShowOnInfoLine(lastMessage);
  ExportHandPartUnmarked({});
}

void ExportFamily::ExportHandPartUnmarked(std::function<void(const QString& stepPath)> then) {
  // The file is written for the window's own use, not by the person: where nothing read
  // unsaved before it, the revision and the project's listing it adds are taken as saved,
  // so the tab, the title and the way out do not take it for an edit. An edit made while
  // it was written is the person's and leaves them marked.
  DocumentsFamily& docs = window.docs();
  const bool unmarked = !window.project().unsaved && !docs.FrontPartUnwritten() &&
                        !(docs.documentTabs && docs.documentTabs->Unsaved(docs.CurrentDocument()));
  const QByteArray specBefore = window.SpecBytes(window.PartInHand().spec);
  // The acts the export records from here on (the part's files written, its listing
  // updated) are the window's, not the person's: none of them is left to take back.
  const History* history = window.TheHistory();
  const quint64 firstAct = history ? history->nextId : 0;
  // Recording those acts empties Redo; with them dropped, what the person had taken back
  // can be done again as before.
  const QList<int> redoBefore = history ? history->redoStack : QList<int>();
  QPointer<EngineSession> asked(window.Session());
  QPointer<ExportFamily> self(this);
  ExportHandPart(
      [self, unmarked, specBefore, firstAct, redoBefore, asked, then = std::move(then)](const QString& step) {
        if (!self) return;
        ExportContext& w = self->window;
        const PartOnSession& hand = w.PartInHand();
        // Taken as saved before what follows runs: a drawing made from the dialog is the
        // person's own and marks what it changes.
        if (unmarked && w.Session() == asked && !hand.commitAgain && w.SpecBytes(hand.spec) == specBefore) {
          if (History* acts = w.TheHistory()) {
            qsizetype recorded = 0;
            while (recorded < acts->acts.size() && acts->acts.at(acts->acts.size() - 1 - recorded).id >= firstAct)
              ++recorded;
            acts->DropNewest(recorded);
            // Only while every act the stack named is still there, and none done since.
            const bool standing = std::all_of(redoBefore.begin(), redoBefore.end(), [acts](int index) {
              return index < acts->acts.size() && acts->acts.at(index).undone;
            });
            if (acts->redoStack.isEmpty() && standing && !redoBefore.isEmpty()) {
              acts->redoStack = redoBefore;
              emit acts->Changed();
            }
          }
          w.project().NoteSavedPoint();
          w.docs().NoteDocumentState();
        }
        if (then) then(step);
      },
      Asked::ForUse);
}
