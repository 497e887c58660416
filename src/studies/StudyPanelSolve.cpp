// The stress panel's solve: the study spec written beside the part, the engine's stress
// verb streamed in the part's folder within the panel's time limit, the stage it is at,
// the reply sorted into one outcome with its sentence, colour and clock, the convergence
// series the record names, and the convergence check on three finer meshes that follows
// a quick solve on its own or on the button, stops short of meshes estimated past a node
// bound, and falls back to the first result when it does not stand.

#include "studies/StudyPanel.h"

#include "studies/PanelControls.h"

#include "commands/Feedback.h"
#include "common/EngineWords.h"
#include "engine/LinesBelow.h"
#include "common/Explain.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/Sidecar.h"
#include "common/Style.h"
#include "records/StudySentences.h"
#include "render/RenderRunHere.h"
#include "studies/StudySetup.h"
#include "studies/StudyStepsView.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kSolveLimitWithoutBoxMs = 900000;
// A solve answered within this many milliseconds is quick enough to be checked on three
// finer meshes without being asked.
constexpr qint64 kSolveQuickMs = 9999;
// The most nodes a check's mesh may be estimated to have: a plate's tenth-of-its-thinnest
// side mesh runs into hundreds of thousands of nodes, minutes and gigabytes, which
// nobody asked for when the check starts on its own.
constexpr int kConvergeNodeBound = 60000;

// An estimate of many thousands said to two significant figures.
QString SolveAboutNodes(double nodes) {
  if (!(nodes >= 1)) return QStringLiteral("0");
  const double step = std::pow(10.0, std::max(0.0, std::floor(std::log10(nodes)) - 1));
  return Figures::Grouped(QString::number(qint64(std::round(nodes / step) * step)));
}

QColor SolveOutcomeColour(int outcome) {
  switch (outcome) {
    case StudyPanel::Running:
    case StudyPanel::Solved: return QColor(192, 192, 192);
    case StudyPanel::Failed: return QColor(239, 53, 53);
    default: return QColor(138, 143, 152);
  }
}

// The seconds of a run written for a person: at most one decimal.
QString SolveSecondsText(qint64 ms) {
  return Figures::Places(double(ms) / 1000.0, 1, Figures::Zeros::Trim);
}

// To the nearest 0.01 mm, halves away from zero.
double SolveHundredths(double mm) {
  return std::round(mm * 100.0) / 100.0;
}

}  // namespace

bool StudyPanel::Start(QString& why) {
  convergenceSizes.clear();
  converging = false;
  convergenceShort.clear();
  return Begin(why);
}

bool StudyPanel::Begin(QString& why) {
  if (studyRun.Alive()) {
    why = QStringLiteral("A study is already solving.");
    return false;
  }
  if (!carryNote.isEmpty()) {
    why = carryNote;
    return false;
  }
  if (const QString unwritten = PlanNow().WhyItCannotBeWritten(); !unwritten.isEmpty()) {
    why = unwritten;
    return false;
  }
  if (meshRun.Alive()) {
    why = QStringLiteral("Meshing in progress. Solve uses this mesh when it finishes.");
    return false;
  }
  QString folder;
  QString fileName;
  QString operand;
  emit SolveWriting();
  if (!WriteSpecBeside(folder, fileName, operand, why)) return false;
  linesSaid.clear();
  progress->setText(QStringLiteral("Solving %1...").arg(fileName));
  settlement.record = StudyRecord();
  settlement.converge = StudyConverge();
  settlement.convergenceRun = false;
  settlement.convergenceWhy.clear();
  settlement.setup = SetupNow();
  const bool checking = !convergenceSizes.isEmpty();
  // A convergence check meshes finer than the study is set to, but its result answers
  // the study as set: held against the check's first size, it would be called out of
  // date at the next look with nothing changed.
  const QList<double> checked = std::exchange(convergenceSizes, {});
  settlement.mesh = MeshNow();
  convergenceSizes = checked;
  // A convergence run is timed from the start of the solve it checks.
  if (elapsed && !(checking && elapsed->isValid())) elapsed->start();
  if (ticking) ticking->start();
  if (elapsedLine) elapsedLine->setText(QStringLiteral("Elapsed: 0 s"));
  Settle(Running, checking ? QStringLiteral("Checking convergence...") : QStringLiteral("Solving..."));
  settlement.runFolder = folder;
  runPath = subjectPath;
  const int limitMs = givesUpAt ? givesUpAt->value() * 1000 : kSolveLimitWithoutBoxMs;
  QStringList args{QStringLiteral("cad"), QStringLiteral("stress"), operand, QStringLiteral("--json")};
  if (runningHere) args << QStringLiteral("--host") << QStringLiteral("local");
  // The run goes in the part's folder; the window's project root stays where it is, so
  // a verb started meanwhile does not land in this folder.
  studyRun = Engine::RunStreamingIn(
      this, folder, args, [this](const QString& line) { SayProgress(line); },
      [this, folder](const EngineReply& reply) {
        if (!runPath.isEmpty() && runPath != outcomeOf)
          ReadWhatCameBackAway(reply, folder);
        else
          ReadWhatCameBack(reply, folder);
      },
      limitMs);
  NoteWhatCanBeRun();
  return true;
}

void StudyPanel::Stop() {
  if (meshRun.Alive()) meshRun.Stop();
  if (studyRun.Alive()) studyRun.Stop();
}

void StudyPanel::ReadElapsedWith(std::function<qint64()> read) {
  elapsedReading = std::move(read);
}

qint64 StudyPanel::ElapsedMs() const {
  if (elapsedReading) return elapsedReading();
  return elapsed && elapsed->isValid() ? elapsed->elapsed() : 0;
}

void StudyPanel::UpdateStage() {
  QString now;
  if (meshRun.Alive()) {
    now = QStringLiteral("Meshing");
  } else if (studyRun.Alive() && !SolveHereUnderWay()) {
    // Another part's solve: its stage is its own, shown when that part is in front.
    now = measuring ? QStringLiteral("Opening") : QString();
  } else if (studyRun.Alive()) {
    // The engine says so when its mesh is done.
    const bool meshed = std::any_of(linesSaid.cbegin(), linesSaid.cend(), [](const QString& line) {
      return line.contains(QLatin1String("nodes"), Qt::CaseInsensitive) &&
             line.contains(QLatin1String("mesh"), Qt::CaseInsensitive);
    });
    now = (!meshRecord.said.isEmpty() && !MeshStale()) || meshed ? QStringLiteral("Solving") : QStringLiteral("Meshing");
  } else if (measuring) {
    now = QStringLiteral("Opening");
  }
  if (now == stage) return;
  stage = now;
  if (setup) setup->SetStage(stage);
  emit StageChanged(stage);
}

void StudyPanel::Settle(Outcome outcome, const QString& text) {
  settlement.outcome = outcome;
  const bool answered = outcome == Solved || outcome == Failed;
  facesSentence = answered ? FacesSaidByTheRecord(settlement.record) : QString();
  settlement.notes = answered ? int(EngineCaveats(settlement.record, settlement.converge, settlement.convergenceRun).size() +
                                    WindowQualifications(settlement.record).size())
                              : 0;
  settlement.said = text;
  settlement.engineLines = linesSaid;
  if (outcome == Refused) LearnTheNodeLimit(text);
  if (outcome != Running && ticking) ticking->stop();
  // Settled for a part not in front: kept with that part, and nothing of it shown here.
  if (settlingAway) return;
  unshownNow = false;
  NoteTheFaces();
  if (runHere) runHere->setVisible(!answered && outcome == Refused && RunHere::FromTheServer(text));
  const QString shown = OutcomeWords();
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
  outcomeLine->setStyleSheet(Style::Ink(SolveOutcomeColour(outcome), false));
  if (outcome != Running && elapsedLine)
    elapsedLine->setText(QStringLiteral("%1 after %2 s")
                             .arg(answered ? QStringLiteral("finished") : QStringLiteral("stopped"),
                                  QString::number(ElapsedMs() / 1000)));
  progress->setVisible(outcome == Running);
  if (elapsedLine) elapsedLine->setVisible(outcome == Running);
  NoteWhatCanBeRun();
  ShowCheckDoor();
  emit Settled();
}

void StudyPanel::Settle(const Settlement& settled) {
  settlement = settled;
  emit Settled();
}

bool StudyPanel::OutOfDateOf(const QString& part) const {
  if (part.isEmpty()) return false;
  if (part == outcomeOf) return steps && steps->OutOfDate();
  return keptOutcomes.value(part).outOfDate;
}

void StudyPanel::TradeOutcomeFor(const QString& path) {
  // A run under way goes on for the part it was started on: it is kept with that part,
  // its lines gathered there, and it settles there as it ends.
  if (!outcomeOf.isEmpty()) {
    KeptOutcome kept;
    kept.settlement = settlement;
    if (settlement.outcome == Running) kept.settlement.engineLines = linesSaid;
    if (steps) {
      kept.results = steps->Results();
      kept.resultsMaker = steps->ResultsMaker();
      kept.outOfDate = steps->OutOfDate();
    }
    kept.facesSentence = facesSentence;
    kept.unshown = unshownNow;
    keptOutcomes.insert(outcomeOf, kept);
  }
  outcomeOf = path;
  const KeptOutcome back = keptOutcomes.value(path);
  settlement = back.settlement;
  facesSentence = back.facesSentence;
  linesSaid = settlement.engineLines;
  unshownNow = back.unshown;
  if (steps) {
    // Rows made from a record are made again: the units may have changed while away.
    if (back.resultsMaker)
      steps->SetResultsMadeBy(back.resultsMaker);
    else
      steps->SetResults(back.results);
    steps->SetOutOfDate(back.outOfDate);
  }
  // The units may have changed while the part was away.
  SayAgainInUnits();
  const bool running = settlement.outcome == Running;
  const QString shown = settlement.outcome == NotRun ? QString() : OutcomeWords();
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
  outcomeLine->setStyleSheet(Style::Ink(SolveOutcomeColour(settlement.outcome), false));
  if (elapsedLine) elapsedLine->setVisible(running);
  progress->setText(running ? linesSaid.mid(qMax(0, int(linesSaid.size()) - 4)).join(QLatin1Char('\n')) : QString());
  progress->setVisible(running);
  if (runHere) runHere->setVisible(settlement.outcome == Refused && RunHere::FromTheServer(settlement.said));
  if (unshownNow) {
    // What settled while the part was away is shown now, as if it had just settled;
    // once the part is the subject, so that the window reads it for this part.
    QMetaObject::invokeMethod(this, [this] { TellUnshown(); }, Qt::QueuedConnection);
  }
}

void StudyPanel::ReadWhatCameBackAway(const EngineReply& reply, const QString& folder) {
  KeptOutcome kept = keptOutcomes.value(runPath);
  const QStringList frontLines = linesSaid;
  const QString frontFaces = facesSentence;
  std::swap(settlement, kept.settlement);
  linesSaid = settlement.engineLines;
  settlingAway = true;
  ReadWhatCameBack(reply, folder);
  settlingAway = false;
  std::swap(settlement, kept.settlement);
  kept.facesSentence = facesSentence;
  // The window makes the result rows when it is told, once the part is back.
  kept.results.clear();
  kept.outOfDate = false;
  kept.unshown = true;
  keptOutcomes.insert(runPath, kept);
  linesSaid = frontLines;
  facesSentence = frontFaces;
  NoteWhatCanBeRun();
  ShowCheckDoor();
}

QString StudyPanel::OutcomeWords() const {
  // The engine's reasons and this window's alike read as a sentence of their own here.
  const QString shown = PanelControls::LineOnItsOwn(WindowWords(settlement.said));
  if (settlement.outcome != Solved || !steps || !steps->OutOfDate()) return shown;
  return PanelControls::OutOfDateOutcome(shown);
}

void StudyPanel::ShowOutcomeWords() {
  if (settlingAway || !outcomeLine || settlement.outcome == NotRun) return;
  const QString shown = OutcomeWords();
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
}

QString StudyPanel::AnsweredSaid(const QString& seconds, const QString& extra, int solverNotes, int keskNotes) {
  // "1 note in Results" beside a Solver Notes row reading "None from the solver" read as
  // a contradiction: the line names the heading the notes stand under.
  const int notes = solverNotes + keskNotes;
  const QString under = keskNotes == 0    ? QStringLiteral("Solver Notes")
                        : solverNotes == 0 ? QStringLiteral("Kesk Notes")
                                           : QStringLiteral("Solver Notes and Kesk Notes");
  return QStringLiteral("Solved in %1 s.%2%3")
      .arg(seconds, extra.isEmpty() ? QString() : QStringLiteral(" %1.").arg(extra),
           notes == 0 ? QString()
                      : QStringLiteral(" %1 in Results, under %2.").arg(Count(notes, QStringLiteral("note"), QString()), under));
}

void StudyPanel::ReadWhatCameBack(const EngineReply& reply, const QString& folder) {
  const bool checked = !convergenceSizes.isEmpty();
  const qint64 ms = ElapsedMs();
  const qint64 seconds = ms / 1000;
  // Whole seconds read a run of half a second as none at all: the heat study's words.
  const QString after = PanelControls::RunAfterSaid(ms);
  StudyRecord& record = settlement.record;
  Outcome ended = Solved;
  QString sentence;
  bool read = false;
  // What the engine had said before it ended is kept as its messages, never as a refusal.
  const QString saidSoFar = linesSaid.isEmpty()
                                ? QStringLiteral("the engine had said nothing yet")
                                : QStringLiteral("what the engine had said is below (%1)")
                                      .arg(Count(linesSaid.size(), QStringLiteral("line"), QString()));
  if (reply.stopped) {
    // Only the person's Stop stops a solve from this window.
    ended = Stopped;
    sentence = QStringLiteral("Stress Study stopped %1, as you asked; no result, %2").arg(after, saidSoFar);
  } else if (reply.ranOut) {
    ended = RanOut;
    sentence = QStringLiteral(
                   "stopped by this window's limit after %1 s. The engine was still working, under a longer limit of "
                   "its own")
                   .arg(seconds);
  } else if (reply.killed) {
    // Stopped from outside this window: no fault of the study or the engine to report.
    ended = Stopped;
    sentence = QStringLiteral("Stress Study stopped from outside Kesk by a signal (%1) %2; no result, %3")
                   .arg(reply.signal, after, saidSoFar);
  } else if (reply.crashed) {
    // The engine ended before it answered: the study stopped, and its lines are progress.
    ended = Stopped;
    sentence = QStringLiteral("Stress Study stopped %1: the engine crashed (%2); no result, %3")
                   .arg(after, reply.signal, saidSoFar);
  } else if (!reply.ran) {
    ended = Refused;
    sentence = reply.reason;
  } else if (reply.out.trimmed().isEmpty()) {
    ended = Refused;
    sentence = linesSaid.isEmpty()
                   ? QStringLiteral("the engine refused after %1 s, wrote no record and said nothing at all").arg(seconds)
                   : linesSaid.join(QLatin1Char(' '));
  } else {
    QJsonParseError parse{};
    const QJsonDocument answer = QJsonDocument::fromJson(reply.out.toUtf8(), &parse);
    QString why;
    if (parse.error != QJsonParseError::NoError || !answer.isObject()) {
      ended = Unreadable;
      sentence = QStringLiteral(
                     "the stress solve stopped with code %1 and answered with something that is not JSON: %2. "
                     "Nothing on this screen is a measurement")
                     .arg(QString::number(reply.exitCode), parse.errorString());
    } else if (!ReadStudyRecord(answer.object(), record, why)) {
      ended = Unreadable;
      sentence = QStringLiteral("the stress solve stopped with code %1 and answered with a record this window could "
                                "not read: %2")
                     .arg(QString::number(reply.exitCode), why);
    } else {
      read = true;
    }
  }

  if (!checked && !read) {
    Settle(ended, sentence);
    return;
  }
  QString failure;
  if (checked && (!read || !record.solved)) {
    // The check did not stand: the first result stands in its place.
    failure = read ? QStringLiteral("the check's solve did not stand") : sentence;
    record = firstRecord;
    settlement.converge = StudyConverge();
    convergenceSizes.clear();
    converging = false;
    convergenceShort.clear();
  } else if (!checked) {
    const bool plain = !record.hasModal && !record.hasBuckling && !record.hasHarmonic;
    const bool namesSeries = record.hasConvergence && !record.convergence.record.isEmpty();
    const QList<double> planned = ConvergeSizes();
    // A check is set up from the panel's controls, which hold another part while the
    // solved one is away: it is left to the check button once the part is back.
    if (!settlingAway && record.solved && !namesSeries && ms <= kSolveQuickMs && plain && !planned.isEmpty()) {
      QString bounded;
      const QList<double> sizes = BoundedSizes(planned, record.mesh.nodes, record.mesh.sizeMm, bounded);
      convergenceShortFrom = {planned, record.mesh.nodes, record.mesh.sizeMm, QString()};
      if (sizes.isEmpty()) {
        // Left unrun, and said, so that nobody waits for a check that never comes.
        convergenceShort = bounded;
      } else {
        firstRecord = record;
        converging = true;
        convergenceSizes = sizes;
        convergenceShort = bounded;
        QString refused;
        if (Begin(refused)) return;
        // A check that cannot start is not said: the first result settles as usual.
        convergenceSizes.clear();
        converging = false;
        convergenceShort.clear();
      }
    }
  } else {
    convergenceSizes.clear();
    converging = false;
  }
  const QString shortSaid = convergenceShort.isEmpty() ? QString() : QLatin1Char(' ') + convergenceShort;
  ConvergenceBound bound = convergenceShort.isEmpty() ? ConvergenceBound() : convergenceShortFrom;
  bound.said = convergenceShort;
  convergenceShort.clear();

  settlement.convergenceRun = false;
  settlement.convergenceWhy.clear();
  if (record.hasConvergence && !record.convergence.record.isEmpty()) ReadTheSeries(folder);

  const QString secondsText = SolveSecondsText(ms);
  settlement.bound = bound;
  const int caveats = int(EngineCaveats(record, settlement.converge, settlement.convergenceRun).size());
  if (record.solved) {
    const int keskNotes = int(WindowQualifications(record).size());
    const int notes = caveats + keskNotes;
    const StudyConverge& series = settlement.converge;
    if (settlement.convergenceRun && series.plan.solves > series.meshes.size()) {
      Settle(Solved, QStringLiteral("Solved in %1 s. %2 of %3 meshes solved; %4.")
                             .arg(secondsText, QString::number(series.meshes.size()),
                                  QString::number(series.plan.solves), Count(notes, QStringLiteral("note"), QString())) +
                         shortSaid);
      return;
    }
    QString extra;
    const QList<double>& frequencies = record.modal.frequenciesHz;
    if (record.hasModal && !record.hasLoad && !record.hasBodyLoads && record.modal.rigidModes >= 0 &&
        qsizetype(record.modal.rigidModes) <= frequencies.size() - 1)
      extra = QStringLiteral("Lowest mode: %1 Hz")
                  .arg(Figures::Places(frequencies.at(record.modal.rigidModes), 4, Figures::Zeros::Trim));
    if (!failure.isEmpty() && !settlingAway)
      Feedback::For(WindowHolding())->Note(Feedback::Warning, QStringLiteral("Convergence was not checked"), failure);
    Settle(Solved, AnsweredSaid(secondsText, extra, caveats, keskNotes) + shortSaid);
    return;
  }
  // The engine's own reason is what a person can act on; an exit code and a count of
  // its lines tell nothing of what to change.
  Settle(Failed, PanelControls::UnsolvedSaid(QStringLiteral("Solve failed"), record.mismatches));
}

void StudyPanel::ReadTheSeries(const QString& folder) {
  // The series' name comes from the record: only a regular file inside the run folder,
  // under the size cap, is read, so that a FIFO or a huge file never hangs the window.
  const QString named = settlement.record.convergence.record;
  QString path;
  QString why;
  if (!Sidecar::Inside(folder, named, path, why)) {
    settlement.convergenceWhy = why;
    return;
  }
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(path, bytes, error)) {
    settlement.convergenceWhy = QStringLiteral("%1 could not be opened: %2").arg(named, error);
    return;
  }
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  if (!document.isObject()) {
    settlement.convergenceWhy = QStringLiteral("%1 is not JSON").arg(named);
    return;
  }
  settlement.convergenceRun = ReadStudyConverge(document.object(), settlement.converge, settlement.convergenceWhy);
}

QList<double> StudyPanel::ConvergeSizes() const {
  if (!measured) return {};
  const double m = std::min({box.sizeMm[0], box.sizeMm[1], box.sizeMm[2]});
  if (!(m > 0)) return {};
  const double s1 = SolveHundredths(m / 10);
  return {s1, SolveHundredths(s1 * 0.7), SolveHundredths(s1 * 0.5)};
}

QList<double> StudyPanel::BoundedSizes(const QList<double>& sizes, int nodes, double sizeMm, QString& said) {
  said.clear();
  // A record that says nothing of its mesh gives nothing to estimate from.
  if (nodes <= 0 || !(sizeMm > 0)) return sizes;
  QList<double> kept;
  for (double size : sizes) {
    const double estimate = size > 0 ? double(nodes) * std::pow(sizeMm / size, 3) : 0;
    if (size > 0 && estimate <= double(kConvergeNodeBound)) {
      kept << size;
      continue;
    }
    const QString sizeText = FigureLengthChosen(size);
    const QString bound = Figures::Grouped(QString::number(kConvergeNodeBound));
    // One mesh alone shows nothing settling.
    if (kept.size() < 2) {
      said = size > 0 ? QStringLiteral("Convergence not checked: a check needs a %1 mesh, about %2 nodes, and a "
                                       "check is limited to %3 nodes.")
                            .arg(sizeText, SolveAboutNodes(estimate), bound)
                      : QStringLiteral("Convergence not checked: a %1 mesh has no size to mesh at.").arg(sizeText);
      return {};
    }
    said = size > 0 ? QStringLiteral("Convergence checked on %1 of %2 meshes: the next, %3, would have about %4 "
                                     "nodes, and a check is limited to %5 nodes.")
                          .arg(QString::number(kept.size()), QString::number(sizes.size()), sizeText,
                               SolveAboutNodes(estimate), bound)
                    : QStringLiteral("Convergence checked on %1 of %2 meshes: a %3 mesh has no size to mesh at.")
                          .arg(QString::number(kept.size()), QString::number(sizes.size()), sizeText);
    return kept;
  }
  return kept;
}

bool StudyPanel::CheckConvergence(QString& why) {
  const StudyRecord& record = settlement.record;
  if (settlement.outcome != Solved || !record.solved ||
      (record.hasConvergence && !record.convergence.record.isEmpty())) {
    why = QStringLiteral("No solved study to check.");
    return false;
  }
  const QList<double> planned = ConvergeSizes();
  if (planned.isEmpty()) {
    why = QStringLiteral("Part not measured. No starting mesh size.");
    return false;
  }
  QString bounded;
  const QList<double> sizes = BoundedSizes(planned, record.mesh.nodes, record.mesh.sizeMm, bounded);
  if (sizes.isEmpty()) {
    why = bounded;
    return false;
  }
  firstRecord = record;
  converging = true;
  convergenceSizes = sizes;
  convergenceShort = bounded;
  convergenceShortFrom = {planned, record.mesh.nodes, record.mesh.sizeMm, QString()};
  if (Begin(why)) return true;
  convergenceSizes.clear();
  converging = false;
  convergenceShort.clear();
  return false;
}

void StudyPanel::SayAgainInUnits() {
  ConvergenceBound& bound = settlement.bound;
  if (bound.said.isEmpty() || !settlement.said.endsWith(bound.said)) return;
  QString again;
  BoundedSizes(bound.sizes, bound.nodes, bound.sizeMm, again);
  if (again.isEmpty() || again == bound.said) return;
  settlement.said = settlement.said.chopped(bound.said.size()) + again;
  bound.said = again;
  if (settlingAway || !outcomeLine) return;
  const QString shown = OutcomeWords();
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
}

void StudyPanel::ShowCheckDoor() {
  if (!checkConvergence) return;
  const StudyRecord& record = settlement.record;
  const bool modalOnly = record.hasModal && !record.hasLoad && !record.hasBodyLoads;
  // A check whose meshes all pass the node bound is not offered.
  QString bounded;
  const bool checkable = !BoundedSizes(ConvergeSizes(), record.mesh.nodes, record.mesh.sizeMm, bounded).isEmpty();
  checkConvergence->setVisible(settlement.outcome == Solved && record.solved &&
                               !(record.hasConvergence && !record.convergence.record.isEmpty()) && !modalOnly &&
                               !record.hasBuckling && !studyRun.Alive() && checkable);
}

bool StudyPanel::PressRunHere(QString& reason) {
  if (!runHere || runHere->isHidden()) {
    reason = QStringLiteral("Run Locally is offered only under a refusal the server gave");
    return false;
  }
  runHere->click();
  return true;
}

QObject* StudyPanel::WindowHolding() {
  QObject* top = this;
  while (top->parent()) top = top->parent();
  return top;
}
