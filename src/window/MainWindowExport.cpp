// The part in hand written as files: the part session writes the STEP (with its STL and
// build record), the window writes the spec beside it and records the files in the
// project. Every other use of the part as a file goes through ExportHandPart.

#include "window/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/PanelsFamily.h"
#include "window/OpenNowFamily.h"
#include "window/ProjectFamily.h"
#include "window/RunsFamily.h"
#include "window/ToolRowsFamily.h"

#include "common/FileNames.h"
#include "common/HandId.h"
#include "window/HandExportServices.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "window/RunReplies.h"
#include "window/Workspaces.h"
#include "window/WorkspacesFamily.h"

#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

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

QString HandExportCurrent(const MainWindow& w) {
  const PartOnSession& hand = w.partInHand;
  const QByteArray specText = HandChainFamily::SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source);
  const bool current = !w.exportedStep.isEmpty() && specText == w.exportedSpec && QFileInfo(w.exportedStep).isFile() &&
                       StepStamp(w.exportedStep) == w.exportedStamp;
  return current ? w.exportedStep : QString();
}

void WireHandExportServices(MainWindow& window) {
  MainWindow* w = &window;
  w->toolRows().toolRowServices.insert(QStringLiteral("HandPartUnexported"), [w](const QStringList&, QString&) {
    if (!w->session || !w->session->alive || w->partInHand.spec.isEmpty()) return false;
    return HandExportCurrent(*w).isEmpty();
  });
  w->toolRows().toolRowServices.insert(QStringLiteral("ExportHandPart"), [w](const QStringList&, QString&) {
    // The export says its own refusals; the closure runs only once it reports its file.
    w->ExportHandPart(w->toolRows().afterHandExport);
    return true;
  });
}

QString MainWindow::SpecFileForStep(const QString& step) {
  return QFileInfo(step).completeBaseName() + QStringLiteral(".cadspec.json");
}

bool MainWindow::HandCanBeExported(QString& what) {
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
  SayRefused(what, reason);
  return false;
}

void MainWindow::ExportHandPart(std::function<void(const QString& stepPath)> then) {
  QString what;
  if (!HandCanBeExported(what)) return;
  PartOnSession& hand = partInHand;
  const QByteArray specText = HandChainFamily::SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source);

  // Unchanged since the last export: the same spec text and the same file on disk.
  if (!exportedStep.isEmpty() && specText == exportedSpec && QFileInfo(exportedStep).isFile() &&
      StepStamp(exportedStep) == exportedStamp) {
    if (openPath != exportedStep) openNow().NoteWhatIsOpen(exportedStep, QString());
    lastMessage = QStringLiteral("%1 is already this part, unchanged since it was exported, so it was not written again")
                      .arg(QFileInfo(exportedStep).fileName());
    ShowOnInfoLine(lastMessage);
    if (then) then(exportedStep);
    return;
  }

  // A part with a spec file of its own keeps it while a revision of it is being committed;
  // an export beside that commit would race it for the same file.
  const QString ownSpec = runs().HandSpecFile();
  const bool nameUnchanged = QJsonDocument::fromJson(hand.loadedBytes).object().value(QStringLiteral("name")) ==
                             hand.spec.value(QStringLiteral("name"));
  if (exportBusy || (hand.committing && (ownSpec.isEmpty() || !nameUnchanged))) {
    SayRefused(what, QStringLiteral("Export already running."));
    return;
  }
  // The part's own spec file takes the export as a revision of it.
  if (!ownSpec.isEmpty() && nameUnchanged) {
    CommitHandRevision(true, std::move(then));
    return;
  }

  exportBusy = true;
  lastMessage = QStringLiteral("Exporting %1...").arg(hand.name);
  ShowOnInfoLine(lastMessage);
  handChain().NoteKernelRow();

  QPointer<MainWindow> window(this);
  QPointer<EngineSession> asked(session);
  session->Ask(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.export")}},
      [window, asked, specText, then, what](const EngineSession::Answer& answer) {
        if (!window) return;
        MainWindow* w = window;
        w->exportBusy = false;
        if (!answer.done) {
          w->SayRefused(what, answer.reason);
          w->handChain().NoteKernelRow();
          return;
        }
        // An answer for a session no longer in front names a file of another part.
        if (!w->session || w->session != asked) return;
        PartOnSession& hand = w->partInHand;
        const QString named = answer.answer.value(QStringLiteral("stepFile")).toString();
        const QString sessionFolder = asked->folder.isEmpty() ? hand.folder : asked->folder;
        const QString step = named.isEmpty() ? QString() : QDir(sessionFolder).absoluteFilePath(named);
        QString failure;
        if (named.isEmpty()) {
          failure = QStringLiteral("Export failed: no STEP file was written. %1").arg(QStringLiteral("no stepFile member"));
        } else if (!QFileInfo(step).isFile()) {
          failure = QStringLiteral("Export failed: no STEP file was written. %1").arg(named);
        } else if (!ExportPathInside(step, sessionFolder) && !ExportPathInside(step, w->projectRoot)) {
          // The engine's answer must not make the window adopt, record or write beside a
          // file anywhere else on the machine.
          failure = QStringLiteral("Export failed: %1 is outside the part's folder and the project folder").arg(named);
        }
        if (!failure.isEmpty()) {
          w->SayRefused(what, failure);
          w->handChain().NoteKernelRow();
          return;
        }

        w->exportedStep = step;
        w->exportedStamp = StepStamp(step);
        w->openNow().NoteWhatIsOpen(step, QString());

        QString why;
        QString outcome;
        // Only an export that kept the spec beside its STEP counts as this part exported:
        // after one that kept the solid alone, the next save writes again.
        w->exportedSpec.clear();
        if (w->WriteSpecBesideStep(step, specText, why)) {
          w->exportedSpec = specText;
          const QString specPath = QFileInfo(step).absoluteDir().filePath(SpecFileForStep(step));
          hand.specFile = specPath;
          hand.loadedBytes = specText;
          hand.exported = true;
          if (!w->projectRoot.isEmpty() && !w->reopeningItems) {
            const QString stl = ExportSiblingPath(step, QStringLiteral(".stl"));
            const QString record = ExportSiblingPath(step, QStringLiteral(".cadbuild.json"));
            w->project().RememberProduced(
                hand.name, QStringLiteral("part"), QFileInfo(stl).isFile() ? stl : step, specPath,
                QFileInfo(record).isFile() ? record : QString(), step, QStringLiteral("part export"),
                asked->EngineNamed(),
                QStringLiteral("wrote %1 and %2").arg(QFileInfo(step).fileName(), QFileInfo(specPath).fileName()),
                QStringLiteral("it ran the CAD kernel and wrote the part and its spec; this window will not delete "
                               "files the kernel wrote"));
          }
          // The tab of the part counts as saved at this point of its history.
          w->NoteSavedNow();
          outcome = QStringLiteral("Saved %1").arg(hand.name);
          // The export is recorded in the project, which holds it only once the project
          // is saved too: the sentence says so, as the title's mark does.
          if (w->project().unsaved && !w->projectRoot.isEmpty())
            outcome = QStringLiteral("Saved %1; the project %2 has unsaved changes")
                          .arg(hand.name, QDir(w->projectRoot).dirName());
        } else {
          outcome = QStringLiteral("Saved %1 as a solid only; its history was not kept: %2").arg(hand.name, why);
        }
        w->lastMessage = outcome;
        w->ShowOnInfoLine(outcome);
        w->handChain().NoteKernelRow();
        if (then) then(step);
      });
}

bool MainWindow::WriteSpecBesideStep(const QString& step, const QByteArray& specText, QString& why) {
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
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    why = QStringLiteral("%1 was only partly written: %2").arg(PathForEvidence(path), file.errorString());
    return false;
  }
  return true;
}

void MainWindow::ExportHandPartByHand() {
  QString what;
  if (!HandCanBeExported(what)) return;
  QDialog dialog(this);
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

void MainWindow::ExportHandPartNamed(const QString& typed) {
  const QString wanted = typed.trimmed();
  if (wanted.isEmpty() || wanted == partInHand.name) {
    ExportHandPart({});
    return;
  }
  QString what;
  if (!HandCanBeExported(what)) return;
  // The name becomes the STEP's and the spec's file names.
  QString why;
  if (!PartNameFits(wanted, why)) {
    SayRefused(what, why);
    return;
  }
  handChain().handRefusal.clear();
  partInHand.spec = QJsonObject();
  QPointer<MainWindow> window(this);
  handChain().AskHandEdit(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.set")},
                                      {QStringLiteral("address"), QStringLiteral("name")},
                                      {QStringLiteral("value"), wanted}},
                          [window, wanted](const QJsonObject&) {
                            MainWindow* w = window;
                            if (!w) return;
                            w->partInHand.name = wanted;
                            w->exportedStep.clear();
                            w->handChain().AskPartSpec([window] {
                              if (!window) return;
                              window->panels().ShowHandInPanels();
                              window->ExportHandPart({});
                            });
                          });
}

void MainWindow::OpenDrawingSheet() {
  if (session && session->alive && !partInHand.spec.value(QStringLiteral("solid")).toObject().isEmpty()) {
    QPointer<MainWindow> window(this);
    ExportHandPart([window](const QString&) {
      if (window) window->runs().DrawSheetDialog();
    });
    return;
  }
  runs().DrawSheetDialog();
}

void MainWindow::ExportForStudyWhenNeeded() {
  const Workspaces* workspaces = workspacesSide().workspaces;
  if (!workspaces) return;
  const QString current = workspaces->current;
  if (current != QLatin1String("Strength") && current != QLatin1String("Thermal")) return;
  if (!session || !session->alive || partInHand.spec.isEmpty()) return;
  if (exportBusy || partInHand.committing || !openPath.isEmpty()) return;
  lastMessage = QStringLiteral("exporting %1 so the %2 study has a solid to mesh").arg(partInHand.name, current.toLower());
  ShowOnInfoLine(lastMessage);
  ExportHandPart({});
}
