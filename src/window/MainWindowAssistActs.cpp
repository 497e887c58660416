// The steps an assistant's answer proposes, run one at a time on the part session,
// measured before and after, and handed to the engine to record beside the project's
// assistant history. Also the file that tells the assistant about the part in hand.

#include "assist/AssistActs.h"
#include "assist/AssistPage.h"
#include "engine/Engine.h"
#include "window/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>

#include <memory>

namespace {

// Runs proposed steps in sequence on the live part session and reports back to the Assist page how
// the run ended. ApplyAssistSteps takes one run at a time: a step runner takes a step, a request
// runner sends its operations one after another, and the part is then read back and measured
// before the next step starts. A refusal ends the run, but the results so far still go to the
// engine. The callbacks share one run object and hold the window weakly, because the answers
// arrive later. WriteAssistPart works separately, writing the part in hand to a scratch file
// whenever the page asks for it.
const QString kAssistNoPart =
    QStringLiteral("no part is open on a kernel session in this window, so no step was applied");

// One application of proposed steps, shared by all its callbacks.
struct AssistApplyRun {
  QString question;
  // Returned with each answer to the page. Unless it begins with "live:", it is also recorded as
  // "of" beside the results.
  QString key;
  QList<AskAction> actions;
  // One entry per step that settled or was refused, in order. The boundary count beside it lasts
  // for the whole run, so a later step carries on counting where an earlier one stopped.
  QJsonArray results;
  std::shared_ptr<int> boundaries = std::make_shared<int>(0);
};

// A refused step has no "after" member, since the part is not measured again once a request has
// failed.
QJsonObject AssistRefusedResult(const AskAction& action, const QJsonObject& before, const QString& reason) {
  return QJsonObject{{QStringLiteral("n"), action.n},         {QStringLiteral("step"), action.step},
                     {QStringLiteral("ok"), false},           {QStringLiteral("refused"), reason},
                     {QStringLiteral("before"), before}};
}

}  // namespace

namespace AssistActs {

// Scratch files of this process in the system's temporary folder.
QString Scratch(const char* name) {
  // The process id keeps two running instances apart: process 4321 gets
  // kesk-assist-part-4321.json. Within one process the name is fixed, so each write replaces the
  // last.
  return QDir(QDir::tempPath())
      .filePath(QStringLiteral("kesk-assist-%1-%2.json").arg(QString::fromLatin1(name)).arg(QCoreApplication::applicationPid()));
}

bool WriteJson(const QString& path, const QJsonObject& object) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Narrowed to the owner once the open has created the file and before any content goes in.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // Even an empty object takes two bytes, so zero or a negative count means the write failed.
  return file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) > 0;
}

// Volume is read from under "measured", faces and edges from the top level. A figure that is
// absent or not a number is left out, so it can't be mistaken for a measured zero.
QJsonObject FiguresOf(const QJsonObject& answer) {
  QJsonObject figures;
  const QJsonValue volume = answer.value(QStringLiteral("measured")).toObject().value(QStringLiteral("volumeMm3"));
  if (volume.isDouble()) figures.insert(QStringLiteral("volumeMm3"), volume);
  for (const QString& member : {QStringLiteral("faces"), QStringLiteral("edges")})
    if (answer.value(member).isDouble()) figures.insert(member, answer.value(member));
  return figures;
}

}  // namespace AssistActs


void MainWindow::ConnectAssistActs() {
  AssistPage* page = TheAssistPage();
  if (!page) return;
  // The page keeps the provider, so it holds the window weakly and hands back an empty path once
  // the window is gone.
  QPointer<MainWindow> window(this);
  page->SetPartProvider([window] { return window ? window->WriteAssistPart() : QString(); });
  // The part file stays on disk between requests and goes only here. The acted file is normally
  // removed when the engine replies; this covers quitting before that.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [] {
    QFile::remove(AssistActs::Scratch("part"));
    QFile::remove(AssistActs::Scratch("acted"));
  });
  connect(page, &AssistPage::ApplyWanted, this, &MainWindow::ApplyAssistSteps);
}

// Returns the path of the written file, or an empty string when there is no live session, no spec,
// no listed subshapes, or the write fails.
QString MainWindow::WriteAssistPart() {
  const QJsonValue listed = partInHand.subshapesAnswer.value(QStringLiteral("listed"));
  if (!session || !session->alive || partInHand.spec.isEmpty() || !listed.isArray()) return QString();
  QJsonObject part{{QStringLiteral("spec"), partInHand.spec},
                   {QStringLiteral("listed"), listed},
                   {QStringLiteral("root"), partInHand.folder}};
  // Measurements are optional: a part that has not been measured is still described, without that
  // member.
  const QJsonValue measured = partInHand.lastAnswer.value(QStringLiteral("measured"));
  if (!measured.isUndefined()) part.insert(QStringLiteral("measured"), measured);
  const QString path = AssistActs::Scratch("part");
  return AssistActs::WriteJson(path, part) ? path : QString();
}

void MainWindow::ApplyAssistSteps(const QString& question, const QString& key, const QList<AskAction>& actions) {
  QPointer<AssistPage> page(TheAssistPage());
  const auto answer = [page](const QString& answerKey, bool ok, const QString& sentence) {
    if (page) page->StepsApplied(answerKey, ok, sentence);
  };
  if (!session) return answer(key, false, kAssistNoPart);
  if (!session->alive) return answer(key, false, session->reason.isEmpty() ? kAssistNoPart : session->reason);
  // Steps share partInHand and handRefusal on the window, so two runs at once would mix up each
  // other's figures. Both finish and the settle timeout release this flag.
  if (assistApplying) return answer(key, false, QStringLiteral("other steps are being applied now; wait for them to finish"));
  assistApplying = true;

  auto run = std::make_shared<AssistApplyRun>();
  run->question = question;
  run->key = key;
  run->actions = actions;
  QPointer<MainWindow> window(this);

  // Ends the run: the results go to the engine, which records them with the project.
  auto finish = [window, run, answer] {
    if (!window) return;
    window->assistApplying = false;
    // The part has already changed at this point; false tells the page that the steps were not
    // recorded.
    if (window->projectRoot.isEmpty())
      return answer(run->key, false, QStringLiteral("the steps ran on the part, and no project is open to record them in"));
    QJsonObject acted{{QStringLiteral("question"), run->question}, {QStringLiteral("results"), run->results}};
    if (!run->key.startsWith(QLatin1String("live:"))) acted.insert(QStringLiteral("of"), run->key);
    const QString path = AssistActs::Scratch("acted");
    if (!AssistActs::WriteJson(path, acted))
      return answer(run->key, false,
                    QStringLiteral("the steps ran on the part, and their results could not be written to %1").arg(path));
    Engine::RunJsonAsync(
        window, {QStringLiteral("ask"), QStringLiteral("--acted"), path, QStringLiteral("--dir"), window->projectRoot},
        [run, path, answer](const EngineReply& reply) {
          // The engine is given only the path, so the file has to stay until its reply.
          QFile::remove(path);
          const bool ok = reply.ran && reply.exitCode == 0;
          answer(run->key, ok, ok ? QString() : reply.sentence());
        },
        120000);
  };

  // The step runner and the request runner refer to themselves only weakly, so a step
  // that is left frees them.
  auto step = std::make_shared<std::function<void(int)>>();
  std::weak_ptr<std::function<void(int)>> weakStep = step;
  *step = [window, run, answer, finish, weakStep](int i) {
    // The locked copy travels on into settle, which keeps the runner alive while the session is
    // still answering.
    const auto stepSelf = weakStep.lock();
    if (!window || !stepSelf) return;
    MainWindow* w = window;
    // Losing the session between steps ends the run like reaching the last step: what was done so
    // far is recorded.
    if (i >= run->actions.size() || !w->session || !w->session->alive) return finish();
    const AskAction action = run->actions.at(i);
    // Nothing runs between steps, so the "before" of step 2 equals the "after" of step 1.
    const QJsonObject before = AssistActs::FiguresOf(w->partInHand.lastAnswer);
    // Emptied so that a refusal or spec left from an earlier step can't pass for this one's;
    // TakeAssistStudyOp tests both.
    w->handRefusal.clear();
    w->partInHand.spec = QJsonObject();

    // Records the refusal and finishes, so the steps after a refused one are not tried.
    auto refuse = [window, run, finish, action, before](const QString& reason) {
      if (window) window->TookHandRefusal(reason);
      run->results.append(AssistRefusedResult(action, before, reason));
      finish();
    };
    // After the requests: the spec and the preview again, then the figures after.
    auto settle = [window, run, answer, action, before, stepSelf, i](const QJsonObject& lastAnswer) {
      if (!window) return;
      MainWindow* w = window;
      // Empty when no reply in the step carried measurements, as with a step made only of study
      // operations; the answer in hand then stays.
      if (!lastAnswer.isEmpty()) w->TookHandAnswer(lastAnswer);
      // Shared by the timeout and the preview callback: whichever comes first decides, and the
      // other does nothing.
      auto settled = std::make_shared<bool>(false);
      // Without the part back (the session went, or its preview was refused) the run
      // cannot measure the step: it ends there, and nothing is recorded.
      auto* guard = new QTimer(w);
      guard->setSingleShot(true);
      QPointer<QTimer> guarded(guard);
      QObject::connect(guard, &QTimer::timeout, w, [window, run, answer, action, settled, guard] {
        guard->deleteLater();
        if (*settled || !window) return;
        *settled = true;
        window->assistApplying = false;
        answer(run->key, false,
               QStringLiteral("the steps ran on the part, and the part session did not hand back the part after step %1")
                   .arg(action.n));
      });
      // With a dead session the timer fires at once from the event loop, so that case is reported
      // through the same timeout path.
      guard->start(w->session && w->session->alive ? w->assistStepSettleMs : 0);
      if (!w->session || !w->session->alive) return;
      w->AskPartSpec([window, run, action, before, stepSelf, i, settled, guarded] {
        if (!window || *settled) return;
        window->AskPartPreview([window, run, action, before, stepSelf, i, settled, guarded] {
          if (!window || *settled) return;
          *settled = true;
          if (guarded) guarded->deleteLater();
          run->results.append(QJsonObject{{QStringLiteral("n"), action.n},
                                          {QStringLiteral("step"), action.step},
                                          {QStringLiteral("ok"), true},
                                          {QStringLiteral("before"), before},
                                          {QStringLiteral("after"), AssistActs::FiguresOf(window->partInHand.lastAnswer)}});
          (*stepSelf)(i + 1);
        });
      });
    };

    // Walks the step's operations by index, passing along the last measured answer and the name of
    // the sketch still open.
    auto request = std::make_shared<std::function<void(int, QJsonObject, QString)>>();
    std::weak_ptr<std::function<void(int, QJsonObject, QString)>> weakRequest = request;
    *request = [window, run, action, refuse, settle, weakRequest](int index, QJsonObject lastAnswer,
                                                                    QString openSketch) {
      if (!window) return;
      MainWindow* w = window;
      const auto self = weakRequest.lock();
      if (!self) return;
      if (index >= action.ops.size()) return settle(lastAnswer);
      const QJsonObject op = action.ops.at(index).toObject();
      const QString name = op.value(QStringLiteral("op")).toString();
      // Export requests are passed over without being sent to the session.
      if (name == QLatin1String("part.export")) return (*self)(index + 1, lastAnswer, openSketch);
      if (name == QLatin1String("study.condition") || name == QLatin1String("study.run")) {
        // Holding self here keeps the request runner alive until the panels answer, which for a
        // solve may take long.
        w->TakeAssistStudyOp(op, run->boundaries, [self, refuse, index, lastAnswer, openSketch](const QString& reason) {
          if (!reason.isEmpty()) return refuse(reason);
          (*self)(index + 1, lastAnswer, openSketch);
        });
        return;
      }
      if (!w->session) return refuse(kAssistNoPart);
      QPointer<EngineSession> asked(w->session);
      w->session->Ask(op, [window, asked, self, refuse, op, index, lastAnswer, openSketch](
                              const EngineSession::Answer& reply) {
        if (!window) return;
        if (!reply.done) {
          // A request that fails inside an open sketch would leave it open in the session. If "S1"
          // was opened earlier in the step and a later request fails, a close for "S1" is sent
          // before the refusal is recorded.
          if (!openSketch.isEmpty() && asked && asked->alive)
            asked->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.sketch")},
                                   {QStringLiteral("how"), QStringLiteral("close")},
                                   {QStringLiteral("sketch"), openSketch}},
                       [](const EngineSession::Answer&) {});
          return refuse(reply.reason);
        }
        QString sketch = openSketch;
        if (op.value(QStringLiteral("op")).toString() == QLatin1String("part.sketch")) {
          const QString how = op.value(QStringLiteral("how")).toString();
          if (how == QLatin1String("open")) sketch = op.value(QStringLiteral("sketch")).toString();
          if (how == QLatin1String("close")) sketch.clear();
        }
        // Replies without measurements don't displace the last one that had them, so settle gets
        // the newest measured answer.
        const QJsonObject next = reply.answer.contains(QStringLiteral("measured")) ? reply.answer : lastAnswer;
        (*self)(index + 1, next, sketch);
      });
    };
    (*request)(0, QJsonObject(), QString());
  };
  (*step)(0);
}
