// Each edit of a part that has a spec file of its own becomes a revision: the spec in
// hand is written back to that file, the part session builds it (STEP, STL and build
// record beside the spec), and the build is recorded as a numbered revision of the
// part's project item with a sentence on what changed. A STEP an earlier build left
// beside the spec is taken as the part's export while it still fits.

#include "window/documents/RevisionsFamily.h"

#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportContext.h"
#include "window/documents/ExportFamily.h"
#include "window/PartOnSession.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/TimelineFamily.h"

#include "common/Explain.h"
#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "common/KeptFile.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "project/SpecEditor.h"
#include "viewport/ViewportWidget.h"
#include "window/part/PartRevisionRules.h"
#include "engine/RunReplies.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QSaveFile>

#include <utility>

namespace {

// The build record an earlier build left beside the spec, named after the spec's name.
QString RevisionRecordPath(const QString& specPath, const QJsonObject& spec) {
  return QFileInfo(specPath).absoluteDir().filePath(spec.value(QStringLiteral("name")).toString() +
                                                    QStringLiteral(".cadbuild.json"));
}

// A file the engine named, by its file name alone, in the spec's folder: the answer can
// never point the window at a file elsewhere.
QString RevisionBesideSpec(const QString& specPath, const QString& named) {
  return QFileInfo(specPath).absoluteDir().filePath(QFileInfo(named).fileName());
}

QString RevisionStepSha(const QJsonObject& builtOrRecord) {
  return builtOrRecord.value(QStringLiteral("step")).toObject().value(QStringLiteral("sha256")).toString();
}

double RevisionVolume(const QJsonObject& builtOrRecord) {
  return builtOrRecord.value(QStringLiteral("measured")).toObject().value(QStringLiteral("volumeMm3")).toDouble(0);
}

// Writes the spec to its file as indented JSON, or as `held` when that is the form the
// file held the same spec in; a failed write leaves the old file whole.
bool RevisionWriteSpec(const QString& specPath, const QJsonObject& spec, const QByteArray& held, QString& error) {
  QSaveFile file(specPath);
  const QByteArray indented = held.isEmpty() ? QJsonDocument(spec).toJson(QJsonDocument::Indented) : held;
  if (file.open(QIODevice::WriteOnly) && file.write(indented) == indented.size() && KeptFile::Commit(file)) return true;
  error = file.errorString();
  return false;
}

// The part as the window names it: by its spec's name, else by the tab's.
QString RevisionPartNamed(const QJsonObject& spec, const PartOnSession& hand) {
  const QString named = spec.value(QStringLiteral("name")).toString();
  return named.isEmpty() ? hand.name : named;
}

}  // namespace

struct RevisionsFamily::Commit {
  QString specPath;
  QByteArray bytes;
  QString name;
  QJsonObject recordBefore;
  QString change;
  QString holes;
  QString what;
  // Built for an Undo or Redo: the step moved along acts already recorded, so this build
  // records no act and no revision; the list's entry only witnesses the files again.
  bool travelled = false;
  std::function<void(const QString&)> done;
};

RevisionsFamily::RevisionsFamily(ExportContext& window) : window(window) {}

QStringList RevisionsFamily::PartFilesOf(const QString& specPath, const QString& name) {
  if (specPath.isEmpty()) return {};
  QStringList files{QFileInfo(specPath).absoluteFilePath()};
  if (name.isEmpty()) return files;
  const QDir folder = QFileInfo(specPath).absoluteDir();
  for (const char* ending : {".step", ".stl", ".cadbuild.json"})
    files << folder.filePath(name + QLatin1String(ending));
  return files;
}

RevisionsFamily::~RevisionsFamily() = default;

bool RevisionsFamily::RevisionOwed() {
  return !window.timeline().roll.rolledBack && !window.PartInHand().unbuiltFrom.isEmpty();
}

// The export of a committed revision answered done: the files are the part's, the
// revision is recorded, and what was rebuilt is said.
void RevisionsFamily::RevisionBuilt(const Commit& commit, const QJsonObject& answer) {
  ExportContext& w = window;
  PartOnSession& hand = w.PartInHand();
  const QJsonObject built = answer.value(QStringLiteral("built")).toObject();
  const QString step = RevisionBesideSpec(commit.specPath, answer.value(QStringLiteral("stepFile")).toString());
  const QString stl = RevisionBesideSpec(commit.specPath, answer.value(QStringLiteral("stlFile")).toString());
  const QString record = RevisionBesideSpec(commit.specPath, answer.value(QStringLiteral("recordFile")).toString());
  const QString specName = QFileInfo(commit.specPath).fileName();

  ExportFamily& exported = w.exporter();
  exported.exportedStep = step;
  exported.exportedSpec = commit.bytes;
  exported.exportedStamp = StepStamp(step);
  w.NoteWhatIsOpen(step, QString());
  // The built revision is the part's save: its tab counts as saved at this point of
  // the part's history.
  NoteSavedNow();

  const QString key = QStringLiteral("part:%1").arg(commit.name);
  // The project acts this records belong to the edit that was built, however long the
  // build took.
  w.steps().handBuildAnswering = true;
  if (commit.travelled)
    w.project().WitnessAgain(key);
  else if (!w.OpeningProjectItems())
    w.project().RememberProduced(commit.name, QStringLiteral("part"), stl, commit.specPath, record, step,
                       QStringLiteral("cad build"), built.value(QStringLiteral("engine")).toString(),
                       QStringLiteral("wrote %1, %2 and %3 from the tree's edit to %4")
                           .arg(QFileInfo(step).fileName(), QFileInfo(stl).fileName(), QFileInfo(record).fileName(),
                                specName),
                       QStringLiteral("Build wrote three files; they are kept."));

  const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  const ProjectItem* item = w.project().workingSet.Find(key);
  // The build before the first edit is the item's first revision when it built
  // something else than this edit did.
  if (!commit.travelled && item && item->revisions.isEmpty() && !commit.recordBefore.isEmpty() &&
      RevisionStepSha(commit.recordBefore) != RevisionStepSha(built)) {
    PartRevision first;
    first.revision = 1;
    first.stepSha256 = RevisionStepSha(commit.recordBefore);
    first.specSha256 = commit.recordBefore.value(QStringLiteral("specSha256")).toString();
    first.volumeMm3 = RevisionVolume(commit.recordBefore);
    first.at = commit.recordBefore.value(QStringLiteral("recordedAt")).toString();
    first.what = QStringLiteral("as built from %1 before the tree was edited").arg(specName);
    w.project().workingSet.AddRevision(key, first);
    item = w.project().workingSet.Find(key);
  }
  PartRevision revision;
  if (commit.travelled) {
    // The revision the list stands at again, if it names one.
    if (item && !item->revisions.isEmpty()) revision = item->revisions.last();
    revision.volumeMm3 = RevisionVolume(built);
  } else {
    revision.revision = item && !item->revisions.isEmpty() ? item->revisions.last().revision + 1 : 1;
    revision.stepSha256 = RevisionStepSha(built);
    revision.specSha256 = built.value(QStringLiteral("specSha256")).toString();
    revision.volumeMm3 = RevisionVolume(built);
    revision.at = at;
    revision.what = commit.change.isEmpty() ? QStringLiteral("built again, unchanged") : commit.change;
    w.project().workingSet.AddRevision(key, revision);
  }
  w.project().MarkChanged();
  w.steps().handBuildAnswering = false;

  SpecEditor* specEditor = w.TheSpecEditor();
  if (specEditor && !specEditor->dirty &&
      QFileInfo(specEditor->path).absoluteFilePath() == QFileInfo(commit.specPath).absoluteFilePath()) {
    QString why;
    specEditor->Open(commit.specPath, QStringLiteral("the tree's edit, written"), why);
  }

  const QString summary =
      QStringLiteral("%1 rebuilt. Volume: %2").arg(hand.name, Figure(revision.volumeMm3, QStringLiteral("mm3"), 4));
  const QString revisionSaid =
      QStringLiteral("%1 revision %2, %3; %4 built again, %5")
          .arg(specName, QString::number(revision.revision), revision.what, QFileInfo(step).fileName(),
               FigureOfRecord(revision.volumeMm3, QStringLiteral("mm3"), 6, Figures::Zeros::Trim));
  QStringList said;
  if (!w.RevisionNote().isEmpty()) {
    QString note = w.RevisionNote();
    if (note.endsWith(u'.')) note.chop(1);
    said << note;
  }
  said << summary;
  if (!commit.holes.isEmpty()) said << commit.holes;
  w.RevisionNote().clear();
  QString& lastMessage = w.LastMessage();
  lastMessage = said.join(QStringLiteral(". "));
  w.ShowOnInfoLine(lastMessage);
  w.TipOnInfoLine(lastMessage, revision.revision > 0 ? PlainTip(lastMessage + QLatin1Char('\n') + revisionSaid)
                                                     : PlainTip(lastMessage));

  w.NoteKernelRow();
  w.NoteToolRow();
  w.ShowHandInPanels();
  if (commit.done) commit.done(step);

  const QList<std::function<void(const QString&)>> waiting = std::exchange(handWaiting, {});
  if (hand.commitAgain) {
    hand.commitAgain = false;
    // What the edits said while this revision built leads the next one.
    w.RevisionNote() = std::exchange(revisionNoteAgain, {});
    if (waiting.isEmpty()) {
      CommitHandRevision(false, {});
    } else {
      CommitHandRevision(true, [waiting](const QString& next) {
        for (const auto& then : waiting) then(next);
      });
    }
    return;
  }
  for (const auto& then : waiting) then(step);
}

// A build that was refused, or whose part is no longer in front, built nothing the
// commits waiting for it can take: they are answered as not done by never being called
// (as a refused export never calls its callback), so that none of them fires on a later,
// unrelated build (a Save from the close question would then close its tab unasked), and
// no further commit is wanted of it.
void RevisionsFamily::RevisionWaitingNotDone(PartOnSession* held) {
  handWaiting.clear();
  if (held) held->commitAgain = false;
  // What the later edits said still leads the revision that will hold them.
  window.RevisionNote() = RevisionNoteWith(window.RevisionNote(), std::exchange(revisionNoteAgain, {}));
}

void RevisionsFamily::NoteHandRevision() {
  EngineSession* session = window.Session();
  PartOnSession& partInHand = window.PartInHand();
  const bool travelled = std::exchange(partInHand.travelled, false);
  if (!session || !session->alive || partInHand.spec.isEmpty() || partInHand.editorPreview) return;
  if (window.HandSpecFile().isEmpty() || partInHand.loadedBytes.isEmpty()) return;
  // The file holds every step, rolled back or not: the whole spec is what it is compared with.
  const QByteArray whole = window.SpecBytes(window.timeline().WholeSpecInHand());
  NoteHeldPlace(window.HandSpecFile(), whole);
  if (whole == partInHand.loadedBytes && !RevisionOwed()) return;
  // The chain cleared the line before the edit said what it did, so whatever it holds now
  // is the edit's own sentence: the summary of the revision that holds the edit begins
  // with it. An edit that arrives while an earlier revision builds goes into the next
  // revision, and so does its sentence.
  QString& note = partInHand.committing ? revisionNoteAgain : window.RevisionNote();
  note = RevisionNoteWith(note, window.LastMessage());
  travelCommit = travelled;
  CommitHandRevision(false, {});
  travelCommit = false;
}

QString RevisionsFamily::RevisionSaid(const QString& stepSha256) const {
  QString item;
  int newest = 0;
  const PartRevision* revision = window.project().workingSet.RevisionOfStep(stepSha256, &item, &newest);
  if (!revision) return QString();
  return QStringLiteral("revision %1 of %2, %3")
      .arg(QString::number(revision->revision), item,
           revision->revision == newest ? QStringLiteral("the newest")
                                        : QStringLiteral("revision %1 is newer").arg(newest));
}

void RevisionsFamily::FieldStillFits() {
  StudyFamily& study = window.study();
  study.ForgetKeptStudiesOffTheSpec();
  window.RefreshNodeSaid();
  study.NoteStudyOutOfDate();
  ViewportWidget* viewport = window.Viewport();
  const PartOnSession& partInHand = window.PartInHand();
  if (!viewport || partInHand.spec.isEmpty() || study.fieldSpecStamp.isEmpty()) return;
  const FieldColumn* shown = viewport->FieldShown();
  if (!shown || study.FieldStampOf(partInHand.spec, study.shownStudyKind) == study.fieldSpecStamp) return;
  // A field solved on the part before the edit would colour faces that may have moved: it
  // is taken off as the out-of-date mark takes it off, whichever of the two comes first,
  // so the summary and the Results dock keep the result, marked, and an Undo draws it again.
  study.TakeFieldOffForShape();
  QString& lastMessage = window.LastMessage();
  lastMessage = QStringLiteral("Results out of date: the part changed. Solve again.");
  window.ShowOnInfoLine(lastMessage);
  // The results went out of date with the edit this preview shows: the revision that
  // holds that edit says so.
  QString& note = partInHand.committing ? revisionNoteAgain : window.RevisionNote();
  note = RevisionNoteWith(note, lastMessage);
  window.NoteToolRow();
}

QString RevisionsFamily::RevisionNoteWith(const QString& note, const QString& said) {
  QString sentence = said.trimmed();
  if (sentence.endsWith(u'.')) sentence.chop(1);
  QString held = note;
  if (held.endsWith(u'.')) held.chop(1);
  if (sentence.isEmpty() || held == sentence || held.endsWith(QStringLiteral(". ") + sentence)) return note;
  return held.isEmpty() ? sentence : QStringLiteral("%1. %2").arg(held, sentence);
}

void RevisionsFamily::NoteSavedNow() {
  PartOnSession& partInHand = window.PartInHand();
  OpenDocument* front = window.docs().DocumentInFront();
  if (front && front->kind == QLatin1String("part on the kernel")) front->savedAt = partInHand.historyAt;
  partInHand.exported = true;
  partInHand.fileHoldsBody = false;
  window.docs().NoteDocumentState();
}

QByteArray RevisionsFamily::SpecFileAsHeld(const QString& specPath, const QByteArray& bytes) {
  HeldForms& held = specFilesHeld[specPath];
  QFile file(specPath);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray before = file.readAll();
    const QJsonDocument read = QJsonDocument::fromJson(before);
    if (read.isObject()) held.forms.insert(window.SpecBytes(read.object()), before);
  }
  return held.forms.value(bytes);
}

void RevisionsFamily::NoteHeldPlace(const QString& specPath, const QByteArray& bytes) {
  const PartOnSession& hand = window.PartInHand();
  if (hand.historyAt < 1 || hand.historyAt > hand.historyOf) return;
  const auto digest = [](const QByteArray& spec) { return QCryptographicHash::hash(spec, QCryptographicHash::Sha1); };
  HeldForms& held = specFilesHeld[specPath];
  held.atPlace.resize(hand.historyOf);
  held.atPlace[hand.historyAt - 1] = digest(bytes);
  const OpenDocument* front = window.docs().DocumentInFront();
  if (front && front->savedAt == hand.historyAt) held.saved = held.atPlace.at(hand.historyAt - 1);
  held.forms.removeIf([&held, &digest](const QHash<QByteArray, QByteArray>::iterator it) {
    const QByteArray of = digest(it.key());
    return of != held.saved && !held.atPlace.contains(of);
  });
}

bool RevisionsFamily::HoldsFormOf(const QString& specPath, const QByteArray& bytes) const {
  const auto held = specFilesHeld.constFind(specPath);
  return held != specFilesHeld.cend() && held->forms.contains(bytes);
}

void RevisionsFamily::CommitHandRevision(bool force, std::function<void(const QString& stepPath)> done) {
  const QString specPath = window.HandSpecFile();
  EngineSession* session = window.Session();
  PartOnSession& hand = window.PartInHand();
  if (specPath.isEmpty() || !session || !session->alive || hand.spec.isEmpty()) return;
  if (hand.committing) {
    // The running build's answer starts the next commit, from the spec in hand then.
    hand.commitAgain = true;
    if (done) handWaiting.append(std::move(done));
    return;
  }
  // Rolled back, the session holds the steps up to the marker only; the file takes the
  // whole spec, the edit at its step and the steps after it kept.
  const QJsonObject spec = window.timeline().WholeSpecInHand();
  const QByteArray bytes = window.SpecBytes(spec);
  const bool owed = RevisionOwed();
  if (!force && !owed && bytes == hand.loadedBytes) return;
  const QString specName = QFileInfo(specPath).fileName();
  const QString what = QStringLiteral("Writing the tree's edit to %1 and building it").arg(specName);
  QString error;
  if (window.timeline().roll.rolledBack) {
    // The session would build the rolled-back part, which is not this part's revision:
    // the whole part is built once it is rolled forward.
    if (bytes != hand.loadedBytes) {
      window.project().KeepPartAsSaved(PartFilesOf(specPath, spec.value(QStringLiteral("name")).toString()),
                                      RevisionPartNamed(spec, hand));
      if (!RevisionWriteSpec(specPath, spec, SpecFileAsHeld(specPath, bytes), error)) {
        window.SayRefused(what, QStringLiteral("%1 could not be written: %2").arg(PathForEvidence(specPath), error));
        return;
      }
      if (hand.unbuiltFrom.isEmpty()) hand.unbuiltFrom = hand.loadedBytes;
      hand.loadedBytes = bytes;
      // An edit taken back leaves the file as it was built.
      if (hand.unbuiltFrom == bytes) hand.unbuiltFrom.clear();
      window.project().NoteProjectState();
    }
    if (force) {
      window.SayRefused(what, QStringLiteral("%1 is rolled back; roll the timeline forward to build the whole part")
                           .arg(hand.name));
      return;
    }
    window.LastMessage() =
        QStringLiteral("%1 holds the edit with the steps after it; the part is built when it is rolled forward")
            .arg(specName);
    window.ShowOnInfoLine(window.LastMessage());
    return;
  }
  const QJsonObject before = QJsonDocument::fromJson(owed ? hand.unbuiltFrom : hand.loadedBytes).object();
  // The files as the last save left them, before this revision and its build write them.
  window.project().KeepPartAsSaved(PartFilesOf(specPath, spec.value(QStringLiteral("name")).toString()),
                                      RevisionPartNamed(spec, hand));
  if (!RevisionWriteSpec(specPath, spec, SpecFileAsHeld(specPath, bytes), error)) {
    window.SayRefused(what, QStringLiteral("%1 could not be written: %2").arg(PathForEvidence(specPath), error));
    return;
  }

  hand.committing = true;
  window.project().NoteProjectState();
  hand.loadedBytes = bytes;
  hand.unbuiltFrom.clear();

  Commit commit;
  commit.specPath = specPath;
  commit.bytes = bytes;
  commit.name = spec.value(QStringLiteral("name")).toString();
  commit.recordBefore = ReadJsonObject(RevisionRecordPath(specPath, spec));
  commit.change = PartRevisionRules::DescribeSpecChange(before, spec);
  commit.holes = PartRevisionRules::HolesNoLongerThroughSaid(before, spec);
  commit.what = what;
  commit.travelled = travelCommit;
  commit.done = std::move(done);

  // What the edit said stays in front while its revision builds.
  const QString rebuilding =
      QStringLiteral("Rebuilding %1...").arg(commit.name.isEmpty() ? hand.name : commit.name);
  QString editSaid = window.RevisionNote();
  if (editSaid.endsWith(u'.')) editSaid.chop(1);
  QString& lastMessage = window.LastMessage();
  lastMessage = editSaid.isEmpty() ? rebuilding : QStringLiteral("%1. %2").arg(editSaid, rebuilding);
  window.ShowOnInfoLine(lastMessage);
  window.NoteKernelRow();
  window.NoteToolRow();

  QPointer<RevisionsFamily> self(this);
  QPointer<EngineSession> asked(session);
  session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.export")}},
               [self, asked, commit](const EngineSession::Answer& answer) {
                 if (!self) return;
                 ExportContext& w = self->window;
                 // The flag belongs to the part of whichever document holds the session.
                 PartOnSession* held = w.partSession().PartHeldBy(asked);
                 if (held) held->committing = false;
                 w.project().NoteProjectState();
                 // A session no longer in front builds a part the window does not show.
                 if (!held || w.Session() != asked) {
                   self->RevisionWaitingNotDone(held);
                   return;
                 }
                 if (!answer.done) {
                   self->RevisionWaitingNotDone(held);
                   w.SayRefused(commit.what, QStringLiteral("%1 holds the edit; the build was refused: %2")
                                                 .arg(QFileInfo(commit.specPath).fileName(), answer.reason));
                   w.NoteKernelRow();
                   w.NoteToolRow();
                   return;
                 }
                 // The STEP must be the file of that name beside the spec: an answer naming
                 // one anywhere else, or none, built nothing this part can take.
                 const QString named = answer.answer.value(QStringLiteral("stepFile")).toString();
                 const QString step = RevisionBesideSpec(commit.specPath, named);
                 const QString canonical = QFileInfo(step).canonicalFilePath();
                 const QString namedFile =
                     QFileInfo(QDir(QFileInfo(commit.specPath).absolutePath()).absoluteFilePath(named))
                         .canonicalFilePath();
                 if (named.isEmpty() || canonical.isEmpty() || namedFile != canonical || !QFileInfo(step).isFile()) {
                   self->RevisionWaitingNotDone(held);
                   w.SayRefused(commit.what,
                                QStringLiteral("%1 holds the edit; the build was refused: %2")
                                    .arg(QFileInfo(commit.specPath).fileName(),
                                         named.isEmpty() ? QStringLiteral("no STEP file was written")
                                                         : QStringLiteral("%1 is not a file beside the spec").arg(named)));
                   w.NoteKernelRow();
                   w.NoteToolRow();
                   return;
                 }
                 self->RevisionBuilt(commit, answer.answer);
               });
}

void RevisionsFamily::AdoptBuiltStep() {
  const QString specPath = window.HandSpecFile();
  const PartOnSession& partInHand = window.PartInHand();
  if (specPath.isEmpty() || partInHand.spec.isEmpty()) return;
  const QJsonObject record = ReadJsonObject(RevisionRecordPath(specPath, partInHand.spec));
  if (record.isEmpty()) return;
  const QJsonObject recordStep = record.value(QStringLiteral("step")).toObject();
  const QString step = RevisionBesideSpec(specPath, recordStep.value(QStringLiteral("path")).toString());
  const QFileInfo stepFile(step);
  if (!stepFile.isFile()) return;
  // A spec written after the STEP was built may describe another part, unless the build
  // record says the STEP was built from the spec in hand: an export writes the spec
  // beside its STEP once the STEP is written.
  const QByteArray specInHand = window.SpecBytes(partInHand.spec);
  const bool builtFromIt =
      record.value(QStringLiteral("specSha256")).toString() ==
      QString::fromLatin1(QCryptographicHash::hash(specInHand, QCryptographicHash::Sha256).toHex());
  if (!builtFromIt && QFileInfo(specPath).lastModified() > stepFile.lastModified()) return;
  QFile file(step);
  if (!file.open(QIODevice::ReadOnly)) return;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return;
  if (QString::fromLatin1(hash.result().toHex()) != recordStep.value(QStringLiteral("sha256")).toString()) return;
  ExportFamily& exported = window.exporter();
  exported.exportedStep = step;
  exported.exportedSpec = specInHand;
  exported.exportedStamp = StepStamp(step);
}
