// The shipped samples as the open project: copying and opening one, building or
// assembling its copy, running its verb, reading its answer, and the presses of the
// Sample dock and of the first-run page's tour.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <memory>

#include "common/EngineWords.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "help/FirstRunPage.h"
#include "help/SampleDock.h"
#include "help/Samples.h"
#include "help/TenMinutes.h"
#include "project/History.h"
#include "studies/RecordDock.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/ProjectFamily.h"
#include "window/StudyFamily.h"

#include "window/RenderFamily.h"

namespace {

// The copy of the sample with this id: the open one when it is current, else where a
// copy would go.
QString SampleFolderFor(const MainWindow& w, const Sample& sample) {
  if (sample.id == w.currentSampleId && !w.currentSampleFolder.isEmpty()) return w.currentSampleFolder;
  return Samples::CopyDir(sample, Samples::CopyParent());
}

// The word on a sample after its build or assembly has answered.
void GiveBuildVerdict(MainWindow& w, const Sample& sample) {
  // The verdict comes from asking again whether the copy needs a build, not from the engine's
  // reply, so a build that was refused and one that never started both end here as not built.
  if (Samples::NeedsBuild(sample, w.currentSampleFolder)) {
    w.sampleSaid = QStringLiteral("Not built: the kernel's sentence is on the sheet");
    w.sampleWarned = true;
  } else {
    w.sampleSaid = QStringLiteral("Built");
    w.sampleWarned = false;
    QString why;
    // A failed save is added to the word "Built" and does not turn it into a warning.
    if (!w.SaveProject(why)) w.sampleSaid += QStringLiteral("; the project was not saved: %1").arg(why);
    if (!sample.assembly) w.OpenShownPartOnKernelSoon();
  }
  w.NoteSampleState();
}

}  // namespace

// The facts are gathered afresh at each call: TenMinutes::Now reports on the folder that holds the
// copies, and the window then fills in whether an engine was located and whether a sample is
// running.
TenMinutesFacts MainWindow::TenMinutesNow() const {
  TenMinutesFacts facts = TenMinutes::Now(Samples::CopyParent());
  facts.engineFound = !Engine::Locate().isEmpty();
  facts.running = sampleRunning;
  return facts;
}

// Nothing watches sampleSaid, sampleWarned or sampleRunning, so whoever changes one of them calls
// this afterwards. The first-run page is told even when no sample is open; the dock only when the
// current id names a sample.
void MainWindow::NoteSampleState() {
  const TenMinutesFacts facts = TenMinutesNow();
  if (firstRun) firstRun->NoteTenMinutes(facts);
  const Sample* sample = Samples::Find(currentSampleId);
  if (!sampleDock || !sample) return;
  const QList<FirstRunRow> rows =
      sample->id == QLatin1String("bracket")
          ? TenMinuteRows(facts)
          : SampleActionRows(*sample, currentSampleFolder, facts.engineFound, sampleRunning);
  sampleDock->Show(*sample, currentSampleFolder, rows, sampleSaid, sampleWarned);
}

// Copies the sample, puts the open result down and loads the copy as the project. Then it takes
// one of three ways: opening the shipped record, reopening a copy that needs no build, or starting
// a build or assembly that ends later in GiveBuildVerdict.
void MainWindow::OpenSample(const QString& id) {
  const Sample* sample = Samples::Find(id);
  if (!sample) {
    SayRefused(QStringLiteral("Opening a sample"), QStringLiteral("there is no sample called %1").arg(id));
    return;
  }
  const QString subject = QStringLiteral("Opening %1").arg(sample->title);
  if (sampleRunning) {
    SayRefused(subject,
               QStringLiteral("a sample's verb is running now; opening another would move the project out from under it"));
    return;
  }
  QString copyDir;
  bool copied = false;
  QString why;
  if (!Samples::Copy(*sample, Samples::CopyParent(), copyDir, copied, why)) {
    SayRefused(subject, why);
    return;
  }
  if (copied && history) {
    // The copy changes nothing in the open project: a project that was saved stays
    // saved, so leaving it asks no question about work that is not there.
    const bool wasUnsaved = project().unsaved;
    history->DidPermanently(
        QStringLiteral("Copy the %1 sample").arg(sample->title),
        QStringLiteral("the %1 sample's specs and README were copied into %2")
            .arg(sample->title, QDir::toNativeSeparators(copyDir)),
        QStringLiteral("copying files changes nothing in this window, so there is nothing to take back"));
    if (!wasUnsaved) project().NoteSavedPoint();
  }
  // Counted before the load, so the number tells what the folder held before the window opened it.
  // It decides below between reopening and building.
  const qsizetype projectFiles =
      QDir(copyDir).entryList({QStringLiteral("*.keskproj.json")}, QDir::Files, QDir::Unsorted).size();

  QString resultWhy;
  PutTheResultDown(resultWhy);
  study().ForgetTheResult(QStringLiteral("no result open: a sample was opened"));
  if (viewport) viewport->HideField();
  if (resultDock) resultDock->hide();
  if (resultsDock) resultsDock->hide();

  LoadProject(copyDir);
  // A declined load is noticed only by comparing folders afterwards. Both paths are cleaned first,
  // so that "a/b/" and "a/b" count as the same folder.
  if (QDir::cleanPath(copyDir) != QDir::cleanPath(projectRoot)) {
    SayRefused(subject, QStringLiteral("the project open now was kept, so the sample was copied and not opened"));
    return;
  }

  // The sample becomes the current one only after the copy is known to be the open project; a
  // declined load has returned by now.
  currentSampleId = sample->id;
  currentSampleFolder = copyDir;
  sampleSaid.clear();
  sampleWarned = false;
  NoteReadingPanelWanted(QStringLiteral("SampleDock"), true);
  if (sampleDock) {
    sampleDock->show();
    sampleDock->raise();
    resizeDocks({sampleDock}, {380}, Qt::Horizontal);
    resizeDocks({sampleDock}, {height() / 2}, Qt::Vertical);
  }

  if (!sample->readyRecord.isEmpty()) {
    QString opened;
    if (OpenRecordFileByKind(QDir(copyDir).filePath(sample->readyRecord), opened)) {
      sampleSaid = QStringLiteral("Opened %1").arg(sample->title);
      sampleWarned = false;
    } else {
      sampleSaid = opened;
      sampleWarned = true;
    }
    NoteSampleState();
    return;
  }
  // Reopening needs both a project file from an earlier opening and nothing left to build. A copy
  // with no project file goes on to the build below, whatever else it holds.
  if (projectFiles > 0 && !Samples::NeedsBuild(*sample, copyDir)) {
    sampleSaid = QStringLiteral("Reopened %1").arg(QDir(copyDir).dirName());
    NoteSampleState();
    if (!sample->assembly) OpenShownPartOnKernelSoon();
    return;
  }

  // From here on every way out has to clear sampleRunning, because OpenSample and RunSample refuse
  // while it is set.
  sampleRunning = true;
  sampleSaid = QStringLiteral("Building");
  NoteSampleState();
  const QString spec = QDir(copyDir).filePath(sample->mainFile);
  const QString sampleId = sample->id;
  const bool assembly = sample->assembly;
  // The slot has to cut its own connection, but connect returns the handle only after the slot has
  // been made. The shared pointer lets the slot read the handle later.
  auto loaded = std::make_shared<QMetaObject::Connection>();
  *loaded = connect(this, &MainWindow::ProjectLoaded, this, [this, loaded, spec, sampleId, assembly] {
    // Cut first, so that a later ProjectLoaded, such as the one that announces the assembly's
    // answer, does not start the work a second time.
    disconnect(*loaded);
    if (!assembly) {
      // Read before BuildPart is called, so that an answer counted within the call is noticed too:
      // with 4 before and 5 after, the first tick already ends the wait.
      const int before = buildsAnswered;
      BuildPart(spec);
      auto* wait = new QTimer(this);
      wait->setInterval(sampleBuildPollMs);
      connect(wait, &QTimer::timeout, this, [this, wait, before, sampleId] {
        if (buildsAnswered <= before) return;
        wait->stop();
        // The timer is still sending its own timeout here, so it is deleted from the event loop
        // and not on the spot.
        wait->deleteLater();
        sampleRunning = false;
        if (const Sample* found = Samples::Find(sampleId)) GiveBuildVerdict(*this, *found);
      });
      wait->start();
      return;
    }
    // Connected before Assemble is called, so that an answer announced during the call is not
    // missed.
    auto assembled = std::make_shared<QMetaObject::Connection>();
    *assembled = connect(this, &MainWindow::ProjectLoaded, this, [this, assembled, sampleId] {
      disconnect(*assembled);
      sampleRunning = false;
      if (const Sample* found = Samples::Find(sampleId)) GiveBuildVerdict(*this, *found);
    });
    Assemble(spec, true);
    // Refused before it ran: no answer will announce itself, so the wait ends here
    // rather than holding every sample back until some other project loads.
    if (!assemblyRun.Alive() && disconnect(*assembled)) {
      // Reached only if this call cut the connection: disconnect returns false when the slot has
      // already run and cut itself, so the verdict is not given twice.
      sampleRunning = false;
      if (const Sample* found = Samples::Find(sampleId)) GiveBuildVerdict(*this, *found);
    }
  });
}

// Runs the sample's verb in its copy. The exit code and the answer file decide whether it worked;
// the reply's JSON only supplies the words shown.
void MainWindow::RunSample(const QString& id) {
  const Sample* sample = Samples::Find(id);
  if (!sample) return;
  const QString folder = SampleFolderFor(*this, *sample);
  if (sampleRunning) {
    SayRefused(QStringLiteral("%1 of %2").arg(sample->stepButton, sample->title),
               QStringLiteral("A sample is already running."));
    return;
  }
  // The assemblies that ship their answer have no verb: starting the engine bare would
  // run nothing and say nothing.
  if (sample->stepArgs.isEmpty()) {
    SayRefused(QStringLiteral("Running %1").arg(sample->title),
               QStringLiteral("the %1 sample opens its shipped record and has no verb to run").arg(sample->title));
    return;
  }
  sampleRunning = true;
  sampleSaid = QStringLiteral("Running");
  sampleWarned = false;
  NoteSampleState();

  const QString answerPath = QDir(folder).filePath(sample->answer);
  // The start is put back one second because file times can be coarser than the clock. A run begun
  // at 5.4 s may leave a file stamped 5.0 s, which still counts as fresh against 4.4 s.
  const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
  SayEngine(sampleSaid, false);
  QStringList args = sample->stepArgs;
  args << QStringLiteral("--json");
  // The verb runs in the copy folder without moving the project root, so that nothing
  // else started meanwhile runs in the wrong folder.
  const QString answerName = sample->answer;
  Engine::RunJsonAsyncIn(
      this, folder, args,
      [this, answerPath, answerName, started](const EngineReply& reply) {
        // Cleared before anything is judged, so that the failed and the good outcome both leave
        // the next sample free to run.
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
          SayEngine(sampleSaid, true);
          NoteSampleState();
          return;
        }
        QJsonObject object = reply.json.object();
        // Some replies wrap the result in a "run" object; it is unwrapped so that engine and
        // mismatches are read from one level.
        if (object.contains(QStringLiteral("run"))) object = object.value(QStringLiteral("run")).toObject();
        const QString engine = object.value(QStringLiteral("engine")).toString();
        QStringList mismatches;
        for (const QJsonValue& value : object.value(QStringLiteral("mismatches")).toArray())
          mismatches << value.toString();
        // Mismatches still count as an answer: they mark the sample as a warning, while the info
        // line below is not said as an error.
        sampleSaid = mismatches.isEmpty() ? QStringLiteral("Answered") : mismatches.join(QStringLiteral("; "));
        sampleWarned = !mismatches.isEmpty();
        QStringList said = QStringList{engine} + mismatches;
        // Blank entries are dropped, an absent engine name among them, so that an empty list means
        // there is nothing to quote and the answer's file name is said instead.
        said.removeAll(QString());
        SayEngine(said.isEmpty() ? QStringLiteral("answered  %1").arg(answerName) : said.join(QStringLiteral("; ")),
                  false);
        NoteSampleState();
      },
      sampleVerbWaitMs);
}

void MainWindow::ReadSampleAnswer(const Sample& sample) { ReadSampleAnswer(sample.id); }

void MainWindow::ReadSampleAnswer(const QString& id) {
  const Sample* sample = Samples::Find(id);
  if (!sample) return;
  const QString folder = SampleFolderFor(*this, *sample);
  const QString answerPath = QDir(folder).filePath(sample->answer);
  const QString subject = QStringLiteral("Reading the answer");
  if (!QFileInfo::exists(answerPath)) {
    SayRefused(subject, QStringLiteral("%1 is not in %2: the %3 has not answered there yet")
                            .arg(sample->answer, QDir::toNativeSeparators(folder), sample->step));
    return;
  }
  if (answerPath.endsWith(QStringLiteral(".render.json"))) {
    render().OpenRenderRecordFile(answerPath);
  } else {
    QString why;
    if (!OpenRecordFileByKind(answerPath, why)) {
      SayRefused(subject, why);
      return;
    }
  }
  // A record that OpenRecordFileByKind could not open has returned above, so it is not noted as
  // read in the tour.
  if (sample->id == QLatin1String("bracket")) TenMinutes::NoteRead(answerPath);
  NoteSampleState();
}

// The tour's steps always mean the bracket sample, the dock's steps whichever sample is current. A
// step with another name does nothing.
void MainWindow::SampleStep(const QString& step) {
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
