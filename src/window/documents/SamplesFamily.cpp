// The shipped samples as the open project: copying and opening one, building or
// assembling its copy, running its verb, reading its answer, and the presses of the
// Sample dock and of the first-run page's tour.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/EngineWords.h"
#include "common/Figures.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "help/FirstRunPage.h"
#include "help/SampleDock.h"
#include "common/Samples.h"
#include "help/TenMinutes.h"
#include "project/History.h"
#include "records/StudySentences.h"
#include "studies/RecordDock.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/ProjectFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/documents/SamplesContext.h"
#include "window/Workspaces.h"

namespace {

// The dock's Solve is the study panel's while the study is no longer set up as the sample
// ships: solving the sample's own set-up then would put it back over the person's changes.
const QString kSampleRunSolvesTheSetUp = QStringLiteral(
    "The study's set-up is no longer the sample's own: this Solve solves it as it is set up now, as Solve in the "
    "study panel does, and keeps its changes.");

// Whether the answer in folder was solved with a load other than the one the sample's own
// spec there asks for: a set-up changed and solved since, whether a save keeps it or not.
// Read from the files, it judges a window just started as one that solved it.
bool AnswerSolvedAnotherLoad(const Sample& sample, const QString& folder) {
  const QString specName = Samples::StudySpecOf(sample, QStringLiteral("stress"));
  if (specName.isEmpty() || folder.isEmpty()) return false;
  const QDir dir(folder);
  if (!QFileInfo(dir.filePath(sample.answer)).isFile()) return false;
  QJsonObject spec;
  QJsonObject record;
  QString why;
  if (!Sidecar::OpenObject(dir.filePath(specName), spec, why) || !Sidecar::OpenObject(dir.filePath(sample.answer), record, why))
    return false;
  const QJsonArray asked = record.value(QLatin1String("load")).toObject().value(QLatin1String("askedForceN")).toArray();
  const QJsonArray ships = spec.value(QLatin1String("load")).toObject().value(QLatin1String("forceN")).toArray();
  if (asked.size() != 3 || ships.size() != 3) return false;
  double size = 0;
  for (const QJsonValue& v : ships) size = std::max(size, std::abs(v.toDouble()));
  // The figures come back through the solver's own printing: a part in a thousand is the
  // same load.
  const double slack = std::max(1e-9, 1e-3 * size);
  for (int i = 0; i < 3; ++i)
    if (std::abs(asked.at(i).toDouble() - ships.at(i).toDouble()) > slack) return true;
  return false;
}

// The answer to a stress sample's question, read from its record in folder: the load it
// was solved at, whether the part holds it and by what factor; empty when the record
// gives no factor of safety (no yield stress, or not a stress record). Where the word
// beside Solve already says it answered, the sentence says only what the answer is.
QString StressAnswerSaid(const Sample& sample, const QString& folder, bool anotherLoad, bool answeredBeside) {
  QJsonObject record;
  QString why;
  if (folder.isEmpty() || !Sidecar::OpenObject(QDir(folder).filePath(sample.answer), record, why)) return QString();
  const QJsonValue factorValue = record.value(QLatin1String("stress")).toObject().value(QLatin1String("factorOfSafety"));
  if (!factorValue.isDouble() || !std::isfinite(factorValue.toDouble())) return QString();
  const auto sizeOf = [](const QJsonArray& force) {
    double sum = 0;
    for (const QJsonValue& v : force) sum += v.toDouble() * v.toDouble();
    return force.size() == 3 ? std::sqrt(sum) : -1.0;
  };
  const double asked =
      sizeOf(record.value(QLatin1String("load")).toObject().value(QLatin1String("askedForceN")).toArray());
  const double factor = factorValue.toDouble();
  const QString holds = factor >= 1 ? QStringLiteral("it holds, with a factor of safety of %1 against yield")
                                          .arg(StudyFactorSaid(factor))
                                    : QStringLiteral("it does not hold: it yields, with a factor of safety of %1")
                                          .arg(StudyFactorSaid(factor));
  const QString at = asked >= 0 ? FigureSignificant(asked, QStringLiteral("N")) : QString();
  if (!anotherLoad && answeredBeside) {
    QString bare = at.isEmpty() ? holds : QStringLiteral("at %1 %2").arg(at, holds);
    bare[0] = bare.at(0).toUpper();
    return bare + QLatin1Char('.');
  }
  if (!anotherLoad)
    return at.isEmpty() ? QStringLiteral("Answered: %1.").arg(holds) : QStringLiteral("Answered: at %1 %2.").arg(at, holds);
  // Named as what it is: the answer of the study's own load, which the sample's question
  // does not ask.
  QJsonObject spec;
  double ships = -1;
  const QString specName = Samples::StudySpecOf(sample, QStringLiteral("stress"));
  if (!specName.isEmpty() && Sidecar::OpenObject(QDir(folder).filePath(specName), spec, why))
    ships = sizeOf(spec.value(QLatin1String("load")).toObject().value(QLatin1String("forceN")).toArray());
  if (at.isEmpty() || ships < 0)
    return QStringLiteral("Answered for a load other than the sample's own: at that load %1.").arg(holds);
  return QStringLiteral("Answered for %1, not the sample's %2: at %1 %3.")
      .arg(at, FigureSignificant(ships, QStringLiteral("N")), holds);
}

// The workspace a study sample is worked in: its study's own, whatever was in front.
QString StudyWorkspaceOf(const Sample& sample) {
  if (sample.step == QLatin1String("stress study")) return QStringLiteral("Strength");
  if (sample.step == QLatin1String("heat study")) return QStringLiteral("Thermal");
  return QString();
}

}  // namespace

SamplesFamily::SamplesFamily(SamplesContext& window) : window(window) {}

SamplesFamily::~SamplesFamily() = default;

QString SamplesFamily::SampleFolderFor(const Sample& sample) const {
  if (sample.id == currentSampleId && !currentSampleFolder.isEmpty()) return currentSampleFolder;
  return Samples::CopyDir(sample, Samples::CopyParent());
}

void SamplesFamily::GiveBuildVerdict(const Sample& sample) {
  if (Samples::NeedsBuild(sample, currentSampleFolder)) {
    sampleSaid = QStringLiteral("Not built: the kernel's sentence is on the sheet");
    sampleWarned = true;
  } else {
    // What was built, by the name a person knows it under, as the reopened copy says what
    // it reopened: the name its build record is written under, never a file's.
    QString built = QFileInfo(Samples::BuiltRecord(sample, currentSampleFolder)).fileName();
    built.chop(sample.assembly ? int(qstrlen(".cadasm.json")) : int(qstrlen(".cadbuild.json")));
    sampleSaid = QStringLiteral("Built the %1 %2")
                     .arg(sample.assembly ? QStringLiteral("assembly") : QStringLiteral("part"), built);
    sampleWarned = false;
    QString why;
    if (!window.SaveProject(why)) sampleSaid += QStringLiteral("; the project was not saved: %1").arg(why);
    if (!sample.assembly) window.OpenShownPartOnKernelSoon();
  }
  NoteSampleState();
}

TenMinutesFacts SamplesFamily::TenMinutesNow() const {
  TenMinutesFacts facts = TenMinutes::Now(Samples::CopyParent());
  facts.engineFound = !Engine::Locate().isEmpty();
  facts.running = sampleRunning;
  return facts;
}

void SamplesFamily::NoteSampleState() {
  const TenMinutesFacts facts = TenMinutesNow();
  if (FirstRunPage* page = window.TheFirstRunPage()) page->NoteTenMinutes(facts);
  const Sample* sample = Samples::Find(currentSampleId);
  if (!sampleDock || !sample) return;
  QList<FirstRunRow> rows =
      sample->id == QLatin1String("bracket")
          ? TenMinuteRows(facts)
          : SampleActionRows(*sample, currentSampleFolder, facts.engineFound, sampleRunning);
  // The sample's step solves the set-up it ships with, written over the study's file:
  // while the study is set up otherwise, the dock's Solve is the study panel's, so that
  // it answers for the set-up the person made and throws none of it away.
  const QString folder = SampleFolderFor(*sample);
  sampleRunSolvesSetUp = false;
  for (FirstRunRow& row : rows) {
    if (row.id != QLatin1String("SampleRun") || !row.enabled || !SampleRunSolvesTheSetUp(*sample)) continue;
    row.reason = kSampleRunSolvesTheSetUp;
    sampleRunSolvesSetUp = true;
  }
  // "Answered" beside Solve would read as the sample's question answered: while the answer
  // is out of date, or of another load than the sample's, Solve is a step still to take,
  // and the line under the rows says why.
  const bool stale = !sampleRunning && !staleStressRecord.isEmpty() &&
                     staleStressRecord == QFileInfo(QDir(folder).filePath(sample->answer)).absoluteFilePath();
  const bool anotherLoad = !sampleRunning && AnswerSolvedAnotherLoad(*sample, folder);
  if (stale || anotherLoad) {
    for (FirstRunRow& row : rows)
      if (row.id == QLatin1String("SampleRun") && row.tone == FirstRunRow::Done)
        row.tone = row.enabled ? FirstRunRow::Ready : FirstRunRow::Waiting;
  }
  QString said = sampleSaid;
  bool warned = sampleWarned;
  if (stale) {
    said = QStringLiteral("Out of date - Solve again");
    warned = false;
  } else if (!sampleWarned && !sampleRunning && QFileInfo(QDir(folder).filePath(sample->answer)).isFile()) {
    // The answer itself, not only that there is one: the load, whether it holds, the factor.
    const bool answeredBeside = std::any_of(rows.cbegin(), rows.cend(), [](const FirstRunRow& row) {
      return row.tone == FirstRunRow::Done && row.doneWord == QLatin1String("Answered");
    });
    const QString answer = StressAnswerSaid(*sample, folder, anotherLoad, answeredBeside);
    if (!answer.isEmpty() && (sampleSaid.isEmpty() || sampleSaid == QLatin1String("Answered")))
      said = answer;
    else if (!answer.isEmpty() && sampleSaid.startsWith(QLatin1String("Reopened ")))
      said = QStringLiteral("%1. %2").arg(sampleSaid, answer);
  }
  sampleDock->Show(*sample, currentSampleFolder, rows, said, warned);
}

bool SamplesFamily::SampleRunSolvesTheSetUp(const Sample& sample) const {
  if (Samples::StudySpecOf(sample, QStringLiteral("stress")).isEmpty()) return false;
  const QString folder = SampleFolderFor(sample);
  if (window.SetUpEditedIn(folder)) return true;
  // The sample's own run, under way or just answered, is the sample's own load.
  return !sampleRunning && AnswerSolvedAnotherLoad(sample, folder);
}

void SamplesFamily::NoteSetUpEdits() {
  const Sample* sample = currentSampleId.isEmpty() ? nullptr : Samples::Find(currentSampleId);
  if (!sample || !sampleDock) return;
  if (SampleRunSolvesTheSetUp(*sample) != sampleRunSolvesSetUp) NoteSampleState();
}

void SamplesFamily::NoteAnswerOutOfDate(const QString& recordPath, bool outOfDate) {
  const QString stale = outOfDate && !recordPath.isEmpty() ? QFileInfo(recordPath).absoluteFilePath() : QString();
  if (stale == staleStressRecord) return;
  staleStressRecord = stale;
  NoteSampleState();
}

void SamplesFamily::OpenSample(const QString& id) {
  const Sample* sample = Samples::Find(id);
  if (!sample) {
    window.SayRefused(QStringLiteral("Opening a sample"), QStringLiteral("there is no sample called %1").arg(id));
    return;
  }
  const QString subject = QStringLiteral("Opening %1").arg(sample->title);
  if (sampleRunning) {
    window.SayRefused(subject,
               QStringLiteral("a sample's verb is running now; opening another would move the project out from under it"));
    return;
  }
  QString copyDir;
  bool copied = false;
  QString why;
  if (!Samples::Copy(*sample, Samples::CopyParent(), copyDir, copied, why)) {
    window.SayRefused(subject, why);
    return;
  }
  if (copied && window.TheHistory()) {
    // The copy changes nothing in the open project: a project that was saved stays
    // saved, so leaving it asks no question about work that is not there.
    const bool wasUnsaved = window.Unsaved();
    window.TheHistory()->DidPermanently(
        QStringLiteral("Copy the %1 sample").arg(sample->title),
        QStringLiteral("the %1 sample's specs and README were copied into %2")
            .arg(sample->title, QDir::toNativeSeparators(copyDir)),
        QStringLiteral("copying files changes nothing in this window, so there is nothing to take back"));
    if (!wasUnsaved) window.NoteSavedPoint();
  }
  const qsizetype projectFiles =
      QDir(copyDir).entryList({QStringLiteral("*.keskproj.json")}, QDir::Files, QDir::Unsorted).size();

  // Opened again while its copy is the project already, nothing is replaced: the result
  // on show is the sample's own, and putting it away would leave the summary saying none
  // is open while the study panel holds it.
  const bool alreadyOpen = !window.ProjectRoot().isEmpty() && QDir::cleanPath(copyDir) == QDir::cleanPath(window.ProjectRoot());
  window.LoadProject(copyDir);
  // Saved as asked, the sample opens once the parts being written are in their files.
  const QPointer<SamplesFamily> self(this);
  if (QDir::cleanPath(copyDir) != QDir::cleanPath(window.ProjectRoot()) &&
      window.LoadWaitsForSave([self, id] {
        if (self) self->OpenSample(id);
      }))
    return;
  if (QDir::cleanPath(copyDir) != QDir::cleanPath(window.ProjectRoot())) {
    window.SayRefused(subject, QStringLiteral("the project open now was kept, so the sample was copied and not opened"));
    return;
  }
  // Only once the sample is the project: the result on show stays while the question on
  // unsaved work is asked, and stays for good when the answer keeps the project open.
  if (!alreadyOpen) window.PutTheResultAway(QStringLiteral("No result open: a sample was opened"));

  currentSampleId = sample->id;
  currentSampleFolder = copyDir;
  sampleSaid.clear();
  sampleWarned = false;
  const QString studyWorkspace = StudyWorkspaceOf(*sample);
  if (Workspaces* workspaces = window.TheWorkspaces();
      workspaces && workspaces->started && !studyWorkspace.isEmpty() && window.CurrentWorkspace() != studyWorkspace)
    workspaces->SwitchTo(studyWorkspace);
  NoteReadingPanelWanted(QStringLiteral("SampleDock"), true);
  if (sampleDock) {
    sampleDock->show();
    sampleDock->raise();
    window.Host().resizeDocks({sampleDock}, {380}, Qt::Horizontal);
    window.Host().resizeDocks({sampleDock}, {window.Host().height() / 2}, Qt::Vertical);
  }

  if (!sample->readyRecord.isEmpty()) {
    QString opened;
    if (window.OpenRecordFileByKind(QDir(copyDir).filePath(sample->readyRecord), opened)) {
      sampleSaid = QStringLiteral("Opened %1").arg(sample->title);
      sampleWarned = false;
    } else {
      sampleSaid = opened;
      sampleWarned = true;
    }
    NoteSampleState();
    return;
  }
  if (projectFiles > 0 && !Samples::NeedsBuild(*sample, copyDir)) {
    sampleSaid = QStringLiteral("Reopened %1").arg(QDir(copyDir).dirName());
    NoteSampleState();
    if (!sample->assembly) window.OpenShownPartOnKernelSoon();
    return;
  }

  sampleRunning = true;
  sampleSaid = QStringLiteral("Building");
  NoteSampleState();
  const QString spec = QDir(copyDir).filePath(sample->mainFile);
  const QString sampleId = sample->id;
  const bool assembly = sample->assembly;
  window.WhenProjectLoaded(this, [this, spec, sampleId, assembly] {
    if (!assembly) {
      const int before = window.BuildsAnswered();
      window.BuildPartUnmarked(spec);
      auto* wait = new QTimer(this);
      wait->setInterval(sampleBuildPollMs);
      connect(wait, &QTimer::timeout, this, [this, wait, before, sampleId] {
        if (window.BuildsAnswered() <= before) return;
        wait->stop();
        wait->deleteLater();
        sampleRunning = false;
        if (const Sample* found = Samples::Find(sampleId)) GiveBuildVerdict(*found);
      });
      wait->start();
      return;
    }
    const std::function<bool()> stopWaiting = window.WhenProjectLoaded(this, [this, sampleId] {
      sampleRunning = false;
      if (const Sample* found = Samples::Find(sampleId)) GiveBuildVerdict(*found);
    });
    window.Assemble(spec, true);
    // Refused before it ran: no answer will announce itself, so the wait ends here
    // rather than holding every sample back until some other project loads.
    if (!window.AssemblyRunning() && stopWaiting()) {
      sampleRunning = false;
      if (const Sample* found = Samples::Find(sampleId)) GiveBuildVerdict(*found);
    }
  });
}

void SamplesFamily::RunSample(const QString& id) {
  const Sample* sample = Samples::Find(id);
  if (!sample) return;
  const QString folder = SampleFolderFor(*sample);
  if (sampleRunning) {
    window.SayRefused(QStringLiteral("%1 of %2").arg(sample->stepButton, sample->title),
               QStringLiteral("A sample is already running."));
    return;
  }
  // The assemblies that ship their answer have no verb: starting the engine bare would
  // run nothing and say nothing.
  if (sample->stepArgs.isEmpty()) {
    window.SayRefused(QStringLiteral("Running %1").arg(sample->title),
               QStringLiteral("the %1 sample opens its shipped record and has no verb to run").arg(sample->title));
    return;
  }
  if (SampleRunSolvesTheSetUp(*sample)) {
    QString why;
    if (!window.SolveStudyIn(folder, why))
      window.SayRefused(QStringLiteral("%1 of %2").arg(sample->stepButton, sample->title), why);
    return;
  }
  sampleRunning = true;
  sampleSaid = QStringLiteral("Running");
  sampleWarned = false;
  NoteSampleState();

  const QString answerPath = QDir(folder).filePath(sample->answer);
  const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
  window.SayEngine(sampleSaid, false);
  QStringList args = sample->stepArgs;
  args << QStringLiteral("--json");
  // The verb runs in the copy folder without moving the project root, so that nothing
  // else started meanwhile runs in the wrong folder.
  const QString answerName = sample->answer;
  // A stress sample's spec, which the study panel of its part takes as its set-up.
  const QString specName = Samples::StudySpecOf(*sample, QStringLiteral("stress"));
  const QString specPath = specName.isEmpty() ? QString() : QDir(folder).filePath(specName);
  Engine::RunJsonAsyncIn(
      this, folder, args,
      [this, answerPath, answerName, started, specPath](const EngineReply& reply) {
        sampleRunning = false;
        const QFileInfo answer(answerPath);
        // A run answers only when it ended well and left a fresh record that reads whole:
        // a record written by a run that then failed or ran out of time is no answer.
        QString failure;
        QJsonObject record;
        if (!reply.ran || reply.exitCode != 0 || !answer.exists() || answer.lastModified() < started)
          failure = reply.sentence();
        else
          Sidecar::OpenObject(answerPath, record, failure);
        if (!failure.isEmpty()) {
          sampleSaid = WindowWords(failure);
          sampleWarned = true;
          window.SayEngine(sampleSaid, true);
          NoteSampleState();
          return;
        }
        QJsonObject object = reply.json.object();
        if (object.contains(QStringLiteral("run"))) object = object.value(QStringLiteral("run")).toObject();
        const QString engine = object.value(QStringLiteral("engine")).toString();
        QStringList mismatches;
        for (const QJsonValue& value : object.value(QStringLiteral("mismatches")).toArray())
          mismatches << value.toString();
        sampleSaid = mismatches.isEmpty() ? QStringLiteral("Answered") : mismatches.join(QStringLiteral("; "));
        sampleWarned = !mismatches.isEmpty();
        QStringList said = QStringList{engine} + mismatches;
        said.removeAll(QString());
        window.SayEngine(said.isEmpty() ? QStringLiteral("answered  %1").arg(answerName) : said.join(QStringLiteral("; ")),
                  false);
        NoteSampleState();
        // The answer is the part's study result as any solve's is, so the study panel does
        // not go on saying the part is unsolved. A panel on another part keeps its own; the
        // dock's Read Answer still opens the record.
        QString notTaken;
        if (!specPath.isEmpty()) window.TakeStudyRun(specPath, answerPath, notTaken);
      },
      sampleVerbWaitMs);
}

void SamplesFamily::TakeStudyAnswer(const QString& recordPath, bool answered, const QStringList& mismatches,
                                    const QString& said) {
  const Sample* sample = currentSampleId.isEmpty() ? nullptr : Samples::Find(currentSampleId);
  // The sample's own run says its answer when it comes back.
  if (!sample || sampleRunning) return;
  const QString answerPath = QDir(SampleFolderFor(*sample)).filePath(sample->answer);
  if (QFileInfo(recordPath).absoluteFilePath() != QFileInfo(answerPath).absoluteFilePath()) return;
  sampleSaid = !answered ? WindowWords(said)
               : mismatches.isEmpty() ? QStringLiteral("Answered")
                                      : mismatches.join(QStringLiteral("; "));
  sampleWarned = !answered || !mismatches.isEmpty();
  NoteSampleState();
}

void SamplesFamily::ReadSampleAnswer(const Sample& sample) { ReadSampleAnswer(sample.id); }

void SamplesFamily::ReadSampleAnswer(const QString& id) {
  const Sample* sample = Samples::Find(id);
  if (!sample) return;
  const QString folder = SampleFolderFor(*sample);
  const QString answerPath = QDir(folder).filePath(sample->answer);
  const QString subject = QStringLiteral("Reading the answer");
  if (!QFileInfo::exists(answerPath)) {
    window.SayRefused(subject, QStringLiteral("%1 is not in %2: the %3 has not answered there yet")
                            .arg(sample->answer, QDir::toNativeSeparators(folder), sample->step));
    return;
  }
  // Its tab open already is the answer on show: read again into a second tab, it would
  // stand beside itself and the Results dock would be laid out anew under it.
  bool open = false;
  QString why;
  if (!window.BringTabOnForward(answerPath, open, why)) {
    window.SayRefused(subject, why);
    return;
  }
  if (open) {
    window.SayEngine(QStringLiteral("%1 is open already: its tab is in front.").arg(sample->answer), false);
  } else if (answerPath.endsWith(QStringLiteral(".render.json"))) {
    window.OpenRenderRecordFile(answerPath);
  } else {
    if (!window.OpenRecordFileByKind(answerPath, why)) {
      window.SayRefused(subject, why);
      return;
    }
  }
  if (sample->id == QLatin1String("bracket")) TenMinutes::NoteRead(answerPath);
  NoteSampleState();
}

void SamplesFamily::SampleStep(const QString& step) {
  if (step == QLatin1String("TenMinutesOpen"))
    OpenSample(QStringLiteral("bracket"));
  else if (step == QLatin1String("TenMinutesRun"))
    RunSample(QStringLiteral("bracket"));
  else if (step == QLatin1String("TenMinutesRead"))
    ReadSampleAnswer(QStringLiteral("bracket"));
  else if (step == QLatin1String("SampleRun"))
    RunSample(currentSampleId);
  else if (step == QLatin1String("SampleRead"))
    ReadSampleAnswer(currentSampleId);
}
