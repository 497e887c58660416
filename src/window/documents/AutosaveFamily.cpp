// Autosave and recovery: while the project has unsaved changes a copy of the working
// set is written beside its project file and noted under this process; a later start
// offers the newest copy that a window which no longer runs left behind.

#include "window/documents/AutosaveFamily.h"

#include "window/documents/AutosaveContext.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include "assist/AssistPage.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "projectfiles/Project.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QString kAutosaveEnding = QStringLiteral(".keskproj.autosave.json");

// A project file's name less ".keskproj.json" (written so exactly), else less its
// last suffix.
QString AutosaveBaseName(const QString& projectFile) {
  const QFileInfo info(projectFile);
  const QString suffix = QStringLiteral(".keskproj.json");
  const QString name = info.fileName();
  return name.endsWith(suffix) ? name.left(name.size() - suffix.size()) : info.completeBaseName();
}

QString AutosaveItemCount(int items) {
  return QStringLiteral("%1 item%2")
      .arg(Figures::Grouped(QString::number(items)), items == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

AutosaveFamily::AutosaveFamily(AutosaveContext& window) : window(window) {}

AutosaveFamily::~AutosaveFamily() = default;

QString AutosaveFamily::AutosaveFileFor(QString* projectFile) const {
  QString folder;
  QString base;
  QString projectPath;
  const QString path = window.project().workingSet.path;
  if (!path.isEmpty() && !path.endsWith(kAutosaveEnding)) {
    projectPath = QFileInfo(path).absoluteFilePath();
    folder = QFileInfo(projectPath).absolutePath();
    base = AutosaveBaseName(projectPath);
  } else if (const QString projectRoot = window.ProjectRoot(); !projectRoot.isEmpty()) {
    folder = QFileInfo(projectRoot).absoluteFilePath();
    base = QDir(folder).dirName();
    projectPath = QDir(folder).filePath(base + QStringLiteral(".keskproj.json"));
  } else {
    return QString();
  }
  if (projectFile) *projectFile = projectPath;
  return QDir(folder).filePath(QLatin1Char('.') + base + kAutosaveEnding);
}

bool AutosaveFamily::AutosaveNow(QString& reason) {
  const ProjectFamily& project = window.project();
  if (project.workingSet.items.isEmpty() && project.workingSet.placements.isEmpty() &&
      project.workingSet.arrangement.isEmpty()) {
    reason = QStringLiteral("Project is empty.");
    return false;
  }
  if (!project.unsaved) {
    reason = QStringLiteral("No changes since the last save.");
    return false;
  }
  QString projectPath;
  const QString file = AutosaveFileFor(&projectPath);
  if (file.isEmpty()) {
    reason = QStringLiteral("No project folder open. Use Save Project As.");
    return false;
  }
  // A copy: the window's own working set keeps its file, names and witnesses.
  Project copy = project.workingSet;
  copy.open = project.shownItemKey;
  if (copy.name.isEmpty()) copy.name = AutosaveBaseName(projectPath);
  if (const AssistPage* assist = window.TheAssistPage()) copy.assist = assist->SaveState();
  Preferences::Unfinished note;
  note.id = QCoreApplication::applicationPid();
  note.autosave = file;
  note.project = projectPath;
  note.at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  note.items = int(project.workingSet.items.size());
  note.started = Preferences::ProcessStarted(note.id);
  // The note goes first: a window lost while the file is written leaves a note that
  // offers what is on disk, the new file once it is whole, the one before until then.
  // A note without a file is never offered.
  const Preferences::Unfinished before = Preferences::The()->AutosaveNote(note.id);
  Preferences::The()->NoteAutosave(note);
  if (copy.Write(file, window.ShellSays(), reason)) return true;
  // The file on disk is the one before, if any: so is the note.
  if (before.id != 0)
    Preferences::The()->NoteAutosave(before);
  else
    Preferences::The()->DropAutosaveNote(note.id);
  return false;
}

void AutosaveFamily::WireAutosave() {
  if (autosaveTimer) return;
  autosaveTimer = new QTimer(this);
  connect(autosaveTimer, &QTimer::timeout, this, &AutosaveFamily::AutosaveTick);
  RestartAutosave();
}

void AutosaveFamily::RestartAutosave() {
  if (!autosaveTimer) return;
  autosaveTimer->stop();
  if (autosaveProbeMs > 0) {
    autosaveTimer->start(autosaveProbeMs);
  } else if (Preferences::The()->Autosave()) {
    const int minutes = std::clamp(Preferences::The()->AutosaveMinutes(), 1, 120);
    autosaveTimer->start(minutes * 60000);
  }
}

void AutosaveFamily::AutosaveTick() {
  if (window.NobodyHere() && autosaveProbeMs <= 0) return;
  QString ignored;
  if (!AutosaveNow(ignored) || autosaveProbeMs <= 0) return;
  std::printf("autosaved %s\n", AutosaveFileFor().toUtf8().constData());
  std::fflush(stdout);
}

void AutosaveFamily::OfferRecovery() {
  const QList<Preferences::Unfinished> notes = Preferences::The()->LeftUnfinished();
  if (notes.isEmpty()) return;
  const Preferences::Unfinished note = notes.first();
  auto* box = new QMessageBox(&window.Host());
  box->setObjectName(QStringLiteral("RecoverProjectBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(QStringLiteral("Recover Project"));
  box->setTextFormat(Qt::PlainText);
  box->setText(QStringLiteral("%1 was not saved when Kesk last closed.").arg(AutosaveBaseName(note.project)));
  // The note is written before its file, so a window lost while it wrote the file left
  // the autosave before it under the note's time: the file's own time is that of what
  // Recover opens.
  const QDateTime written = QFileInfo(note.autosave).lastModified();
  const QString at = (written.isValid() ? written : QDateTime::fromString(note.at, Qt::ISODateWithMs))
                         .toLocalTime()
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  QString informative =
      QStringLiteral(
          "Autosave from %1 contains %2. Recover opens it and saves it as %3. Discard deletes the autosave.")
          .arg(at, AutosaveItemCount(note.items), QFileInfo(note.project).fileName());
  if (notes.size() > 1)
    informative += QStringLiteral(" %1 more autosaves follow.").arg(QString::number(notes.size() - 1));
  box->setInformativeText(informative);
  QPushButton* recover = box->addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
  recover->setProperty("handId", QStringLiteral("recovery.recover"));
  QPushButton* discard = box->addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
  discard->setProperty("handId", QStringLiteral("recovery.discard"));
  box->setDefaultButton(recover);
  box->setWindowModality(Qt::WindowModal);
  // One answer per box, taken once the box is gone: the recovery opens and saves a
  // project, and a click may be delivered again while that work runs.
  auto answered = std::make_shared<bool>(false);
  connect(box, &QMessageBox::buttonClicked, this,
          [this, note, recover, discard, answered](QAbstractButton* clicked) {
            if (*answered) return;
            *answered = true;
            const bool recovering = clicked == recover;
            if (!recovering && clicked != discard) return;
            QTimer::singleShot(0, this, [this, note, recovering] {
              if (!recovering) {
                Preferences::The()->ForgetAutosave(note.id);
                return;
              }
              QString reason;
              if (!RecoverNote(note, reason)) window.SayRefused(QStringLiteral("Recovering the project"), reason);
            });
          });
  box->open();
}

bool AutosaveFamily::RecoverNewest(QString& reason) {
  const QList<Preferences::Unfinished> notes = Preferences::The()->LeftUnfinished();
  if (notes.isEmpty()) {
    reason = QStringLiteral("No autosave to recover.");
    return false;
  }
  return RecoverNote(notes.first(), reason);
}

bool AutosaveFamily::RecoverNote(const Preferences::Unfinished& note, QString& reason) {
  if (!QFileInfo(note.autosave).isFile()) {
    reason = QStringLiteral("No autosave to recover.");
    return false;
  }
  if (!window.projectLife().OpenProjectFile(note.autosave, reason)) return false;
  if (!window.projectLife().SaveProjectAs(note.project, reason)) return false;
  Preferences::The()->ForgetAutosave(note.id);
  return true;
}

QStringList AutosaveFamily::RecoveryOffered() const {
  QStringList lines;
  for (const Preferences::Unfinished& note : Preferences::The()->LeftUnfinished())
    lines << QStringLiteral("offer %1 %2 %3")
                 .arg(QFileInfo(note.project).fileName(), QFileInfo(note.autosave).fileName(),
                      QString::number(note.items));
  return lines;
}

int AutosaveFamily::AutosaveProbe(const QString& folder, int intervalMs) {
  window.NobodyIsHere();
  const QString projectRoot = QFileInfo(folder).absoluteFilePath();
  window.SetProjectRoot(projectRoot);
  Engine::SetProjectRoot(projectRoot);
  const QString mesh = QDir(projectRoot).filePath(QStringLiteral("probe.stl"));
  if (!QFileInfo::exists(mesh)) {
    std::fprintf(stderr, "the probe needs %s and it is not there\n", mesh.toUtf8().constData());
    return 2;
  }
  ProjectItem item;
  item.name = QStringLiteral("probe");
  item.kind = QStringLiteral("mesh");
  ProjectFamily& project = window.project();
  item.path = project.workingSet.Stow(mesh);
  item.producedBy = QStringLiteral("dazovived --autosave-probe");
  item.engine = QStringLiteral("none");
  item.witness = Witness::Of(mesh);
  project.workingSet.Add(item);
  project.shownItemKey = item.key();
  project.workingSet.open = project.shownItemKey;
  project.unsaved = true;
  project.NoteProjectState();
  autosaveProbeMs = std::max(intervalMs, 50);
  WireAutosave();
  RestartAutosave();
  return 0;
}

