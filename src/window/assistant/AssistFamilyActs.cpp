// The steps an assistant's answer proposes, run one at a time on the part session,
// measured before and after, and handed to the engine to record beside the project's
// assistant history. Also the file that tells the assistant about the part in hand.
// The steps are written by a model: only edits of the part, naming nothing outside the
// project, reach the session, and the scratch files live in a folder of the window's own.

#include "assist/AssistActs.h"
#include "assist/AssistPage.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "window/assistant/AssistFamily.h"
#include "window/PartOnSession.h"
#include "window/assistant/AssistContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

const QString kAssistNoPart =
    QStringLiteral("no part is open for editing in this window, so no step was applied");

constexpr QFileDevice::Permissions kAssistShared = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;

// One application of proposed steps, shared by all its callbacks.
struct AssistApplyRun {
  QString question;
  QString key;
  QList<AskAction> actions;
  QJsonArray results;
  std::shared_ptr<int> boundaries = std::make_shared<int>(0);
  QString refused;  // the sentence of the step that was refused; empty while none was
};

QJsonObject AssistRefusedResult(const AskAction& action, const QJsonObject& before, const QString& reason) {
  return QJsonObject{{QStringLiteral("n"), action.n},         {QStringLiteral("step"), action.step},
                     {QStringLiteral("ok"), false},           {QStringLiteral("refused"), reason},
                     {QStringLiteral("before"), before}};
}

// The edits of the part that a model-written step may send to the part session as
// given; anything else a step asks for (a record, a file, a verb of its own) is not
// the assistant's to ask.
const QSet<QString>& AssistEditOps() {
  static const QSet<QString> ops{QStringLiteral("part.load"),  QStringLiteral("part.set"),
                                 QStringLiteral("part.node"),  QStringLiteral("part.undo"),
                                 QStringLiteral("part.redo"),  QStringLiteral("part.param"),
                                 QStringLiteral("part.datum"), QStringLiteral("part.sketch")};
  return ops;
}

bool AssistUnder(const QString& path, const QString& root) {
  return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

// Whether a text, read as a path from the folder, stays inside it: by its words, and
// for what exists there, by where its links lead.
bool AssistInside(const QString& text, const QString& folder) {
  QString path = text;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) return false;
  const QString root = QDir::cleanPath(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absolutePath());
  const QString joined = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : root + QLatin1Char('/') + path);
  if (!AssistUnder(joined, root)) return false;
  const QFileInfo found(joined);
  if (!found.exists()) return true;
  const QString realRoot = QFileInfo(root).canonicalFilePath();
  return AssistUnder(found.canonicalFilePath(), realRoot.isEmpty() ? root : realRoot);
}

// The first text among the values of a request that names a path outside the folder.
QString AssistOutside(const QJsonValue& value, const QString& folder) {
  if (value.isString()) return AssistInside(value.toString(), folder) ? QString() : value.toString();
  if (value.isArray()) {
    for (const QJsonValue& each : value.toArray()) {
      const QString outside = AssistOutside(each, folder);
      if (!outside.isEmpty()) return outside;
    }
  }
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      const QString outside = AssistOutside(it.value(), folder);
      if (!outside.isEmpty()) return outside;
    }
  }
  return QString();
}

// Why a step may not go to the part session, naming the step; empty when every request
// the window would send for it may go.
QString AssistStepUnsendable(const AskAction& action, const QString& folder) {
  for (const QJsonValue& value : action.ops) {
    const QJsonObject op = value.toObject();
    const QString name = op.value(QStringLiteral("op")).toString();
    if (name == QLatin1String("part.export") || name == QLatin1String("study.condition") ||
        name == QLatin1String("study.run"))
      continue;
    QString why;
    if (AssistActs::Sendable(op, folder, why)) continue;
    const QString step = action.step.isEmpty()
                             ? QStringLiteral("step %1").arg(action.n)
                             : QStringLiteral("step %1 (%2)").arg(QString::number(action.n), action.step);
    return QStringLiteral("%1 was not applied: %2").arg(step, why);
  }
  return QString();
}

}  // namespace

namespace AssistActs {

QString Scratch(const QString& folder, const char* name) {
  return QDir(folder).filePath(
      QStringLiteral("kesk-assist-%1-%2.json").arg(QString::fromLatin1(name)).arg(QCoreApplication::applicationPid()));
}

bool WriteJson(const QString& path, const QJsonObject& object, QString& why) {
  // Made anew every time: whatever stands at the name goes first (a link itself, never
  // what it points to), and the new file is made exclusively, for its owner alone.
  QFile::remove(path);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    why = file.errorString();
    return false;
  }
  if (file.permissions() & kAssistShared) {
    why = QStringLiteral("it could be read by others");
    file.remove();
    return false;
  }
  const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    why = file.errorString();
    file.remove();
    return false;
  }
  file.close();
  return true;
}

QJsonObject FiguresOf(const QJsonObject& answer) {
  QJsonObject figures;
  const QJsonValue volume = answer.value(QStringLiteral("measured")).toObject().value(QStringLiteral("volumeMm3"));
  if (volume.isDouble()) figures.insert(QStringLiteral("volumeMm3"), volume);
  for (const QString& member : {QStringLiteral("faces"), QStringLiteral("edges")})
    if (answer.value(member).isDouble()) figures.insert(member, answer.value(member));
  return figures;
}

bool Sendable(const QJsonObject& op, const QString& folder, QString& why) {
  const QString name = op.value(QStringLiteral("op")).toString();
  if (name.isEmpty()) {
    why = QStringLiteral("it holds a request without an \"op\"");
    return false;
  }
  if (!AssistEditOps().contains(name)) {
    why = QStringLiteral("it asks for \"%1\", which is not an edit of the part").arg(name);
    return false;
  }
  const QString outside = AssistOutside(op, folder);
  if (!outside.isEmpty()) {
    why = QStringLiteral("it names %1, which lies outside the project folder").arg(outside);
    return false;
  }
  return true;
}

}  // namespace AssistActs

QString AssistFamily::AssistScratchFolder(QString& why) {
  // A folder that a cleaner of the temporary folder took away is made anew.
  if (assistScratch && !QFileInfo(assistScratch->path()).isDir()) assistScratch.reset();
  if (!assistScratch) {
    auto folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("kesk-assist-XXXXXX")));
    if (!folder->isValid()) {
      why = folder->errorString();
      return QString();
    }
    // Made for its owner alone; set again and checked, since nothing else may read it.
    if (!QFile::setPermissions(folder->path(),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
        (QFileInfo(folder->path()).permissions() & kAssistShared)) {
      why = QStringLiteral("%1 could not be kept for its owner alone").arg(folder->path());
      return QString();
    }
    assistScratch = std::move(folder);
  }
  return assistScratch->path();
}

void AssistFamily::ConnectAssistActs() {
  if (!assistLater.page.Available()) return;
  QPointer<AssistFamily> family(this);
  assistLater.Wire([family](AssistPage* page) {
    page->partForAsk = [family] { return family ? family->WriteAssistPart() : QString(); };
  });
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (!assistScratch) return;
    QFile::remove(AssistActs::Scratch(assistScratch->path(), "part"));
    QFile::remove(AssistActs::Scratch(assistScratch->path(), "acted"));
    assistScratch.reset();
  });
  assistLater.Wire([this](AssistPage* page) {
    connect(page, &AssistPage::ApplyWanted, this, &AssistFamily::ApplyAssistSteps);
  });
}

QString AssistFamily::WriteAssistPart() {
  const PartOnSession& partInHand = window.PartInHand();
  const EngineSession* session = window.Session();
  const QJsonValue listed = partInHand.subshapesAnswer.value(QStringLiteral("listed"));
  if (!session || !session->alive || partInHand.spec.isEmpty() || !listed.isArray()) return QString();
  QJsonObject part{{QStringLiteral("spec"), partInHand.spec},
                   {QStringLiteral("listed"), listed},
                   {QStringLiteral("root"), partInHand.folder}};
  const QJsonValue measured = partInHand.lastAnswer.value(QStringLiteral("measured"));
  if (!measured.isUndefined()) part.insert(QStringLiteral("measured"), measured);
  QString why;
  const QString folder = AssistScratchFolder(why);
  if (folder.isEmpty()) return QString();
  const QString path = AssistActs::Scratch(folder, "part");
  return AssistActs::WriteJson(path, part, why) ? path : QString();
}

void AssistFamily::ApplyAssistSteps(const QString& question, const QString& key, const QList<AskAction>& actions) {
  QPointer<AssistPage> page(assistLater.page.Get());
  const EngineSession* session = window.Session();
  const auto answer = [page](const QString& answerKey, bool ok, const QString& sentence) {
    if (page) page->StepsApplied(answerKey, ok, sentence);
  };
  if (!session) return answer(key, false, kAssistNoPart);
  if (!session->alive) return answer(key, false, session->reason.isEmpty() ? kAssistNoPart : session->reason);
  if (assistApplying) return answer(key, false, QStringLiteral("other steps are being applied now; wait for them to finish"));
  assistApplying = true;

  auto run = std::make_shared<AssistApplyRun>();
  run->question = question;
  run->key = key;
  run->actions = actions;
  QPointer<AssistFamily> family(this);

  // Ends the run: the results go to the engine, which records them with the project.
  auto finish = [family, run, answer] {
    if (!family) return;
    family->assistApplying = false;
    const QString projectRoot = family->window.ProjectRoot();
    if (projectRoot.isEmpty())
      return answer(run->key, false, QStringLiteral("the steps ran on the part, and no project is open to record them in"));
    QJsonObject acted{{QStringLiteral("question"), run->question}, {QStringLiteral("results"), run->results}};
    if (!run->key.startsWith(QLatin1String("live:"))) acted.insert(QStringLiteral("of"), run->key);
    QString why;
    const QString folder = family->AssistScratchFolder(why);
    if (folder.isEmpty())
      return answer(run->key, false,
                    QStringLiteral("the steps ran on the part, and their results could not be written to a private "
                                   "folder in %1")
                        .arg(QDir::tempPath()));
    const QString path = AssistActs::Scratch(folder, "acted");
    if (!AssistActs::WriteJson(path, acted, why))
      return answer(run->key, false,
                    QStringLiteral("the steps ran on the part, and their results could not be written to %1").arg(path));
    Engine::RunJsonAsync(
        family, {QStringLiteral("ask"), QStringLiteral("--acted"), path, QStringLiteral("--dir"), projectRoot},
        [run, path, answer](const EngineReply& reply) {
          QFile::remove(path);
          const bool recorded = reply.ran && reply.exitCode == 0;
          // Recorded or not, a refused step means the steps were not all applied, and
          // whoever asked is told so with the refusal.
          if (recorded && !run->refused.isEmpty()) return answer(run->key, false, run->refused);
          answer(run->key, recorded, recorded ? QString() : reply.sentence());
        },
        120000);
  };

  // The step runner and the request runner refer to themselves only weakly, so a step
  // that is left frees them.
  auto step = std::make_shared<std::function<void(int)>>();
  std::weak_ptr<std::function<void(int)>> weakStep = step;
  *step = [family, run, answer, finish, weakStep](int i) {
    const auto stepSelf = weakStep.lock();
    if (!family || !stepSelf) return;
    AssistContext& w = family->window;
    if (i >= run->actions.size() || !w.Session() || !w.Session()->alive) return finish();
    const AskAction action = run->actions.at(i);
    const QJsonObject before = AssistActs::FiguresOf(w.PartInHand().lastAnswer);
    w.ClearHandRefusal();
    w.PartInHand().spec = QJsonObject();

    auto refuse = [family, run, finish, action, before](const QString& reason) {
      if (family) family->window.TookHandRefusal(reason);
      run->results.append(AssistRefusedResult(action, before, reason));
      run->refused = reason;
      finish();
    };
    // A step that asks for anything but edits of the part, or names a path outside the
    // project, is refused whole, before any of its requests is sent.
    const QString unsendable =
        AssistStepUnsendable(action, w.ProjectRoot().isEmpty() ? w.PartInHand().folder : w.ProjectRoot());
    if (!unsendable.isEmpty()) return refuse(unsendable);
    // After the requests: the spec and the preview again, then the figures after.
    auto settle = [family, run, answer, action, before, stepSelf, i](const QJsonObject& lastAnswer) {
      if (!family) return;
      AssistFamily* f = family;
      if (!lastAnswer.isEmpty()) f->window.TookHandAnswer(lastAnswer);
      auto settled = std::make_shared<bool>(false);
      // Without the part back (the session went, or its preview was refused) the run
      // cannot measure the step: it ends there, and nothing is recorded.
      auto* guard = new QTimer(f);
      guard->setSingleShot(true);
      QPointer<QTimer> guarded(guard);
      QObject::connect(guard, &QTimer::timeout, f, [family, run, answer, action, settled, guard] {
        guard->deleteLater();
        if (*settled || !family) return;
        *settled = true;
        family->assistApplying = false;
        answer(run->key, false,
               QStringLiteral("the steps ran on the part, and the part session did not hand back the part after step %1")
                   .arg(action.n));
      });
      const EngineSession* session = f->window.Session();
      guard->start(session && session->alive ? f->assistStepSettleMs : 0);
      if (!session || !session->alive) return;
      f->window.AskPartSpec([family, run, action, before, stepSelf, i, settled, guarded] {
        if (!family || *settled) return;
        family->window.AskPartPreview([family, run, action, before, stepSelf, i, settled, guarded] {
          if (!family || *settled) return;
          *settled = true;
          if (guarded) guarded->deleteLater();
          run->results.append(QJsonObject{{QStringLiteral("n"), action.n},
                                          {QStringLiteral("step"), action.step},
                                          {QStringLiteral("ok"), true},
                                          {QStringLiteral("before"), before},
                                          {QStringLiteral("after"), AssistActs::FiguresOf(family->window.PartInHand().lastAnswer)}});
          (*stepSelf)(i + 1);
        });
      });
    };

    auto request = std::make_shared<std::function<void(int, QJsonObject, QString)>>();
    std::weak_ptr<std::function<void(int, QJsonObject, QString)>> weakRequest = request;
    *request = [family, run, action, refuse, settle, weakRequest](int index, QJsonObject lastAnswer,
                                                                    QString openSketch) {
      if (!family) return;
      AssistFamily* f = family;
      const auto self = weakRequest.lock();
      if (!self) return;
      if (index >= action.ops.size()) return settle(lastAnswer);
      const QJsonObject op = action.ops.at(index).toObject();
      const QString name = op.value(QStringLiteral("op")).toString();
      if (name == QLatin1String("part.export")) return (*self)(index + 1, lastAnswer, openSketch);
      if (name == QLatin1String("study.condition") || name == QLatin1String("study.run")) {
        f->TakeAssistStudyOp(op, run->boundaries, [self, refuse, index, lastAnswer, openSketch](const QString& reason) {
          if (!reason.isEmpty()) return refuse(reason);
          (*self)(index + 1, lastAnswer, openSketch);
        });
        return;
      }
      EngineSession* session = f->window.Session();
      if (!session) return refuse(kAssistNoPart);
      QPointer<EngineSession> asked(session);
      session->Ask(op, [family, asked, self, refuse, op, index, lastAnswer, openSketch](
                              const EngineSession::Answer& reply) {
        if (!family) return;
        if (!reply.done) {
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
        const QJsonObject next = reply.answer.contains(QStringLiteral("measured")) ? reply.answer : lastAnswer;
        (*self)(index + 1, next, sketch);
      });
    };
    (*request)(0, QJsonObject(), QString());
  };
  (*step)(0);
}
