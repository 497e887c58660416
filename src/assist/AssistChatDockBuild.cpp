// A design of the chat built in the window: the part spec's features applied in one
// go through the Assist page, the sketch's corners rounded one at a time with the
// edges the built part really has, then the design's study, and one sentence for the
// chat at the end of what landed and what did not.

#include "assist/AssistChatDock.h"

#include "assist/AssistChat.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonValue>
#include <QPointer>

namespace {

// The kind of top feature a part-session request leaves.
QString ChatDockKindOf(const QJsonObject& op) {
  if (op.value(QStringLiteral("op")).toString() == QLatin1String("part.load"))
    return op.value(QStringLiteral("spec"))
        .toObject()
        .value(QStringLiteral("solid"))
        .toObject()
        .value(QStringLiteral("kind"))
        .toString();
  return op.value(QStringLiteral("node")).toObject().value(QStringLiteral("kind")).toString();
}

}  // namespace

QString AssistChatDock::HeldSolidKind() const {
  if (!window) return QString();
  return window->PartSpec().value(QStringLiteral("solid")).toObject().value(QStringLiteral("kind")).toString();
}

QList<ChatRules::EdgeRow> AssistChatDock::EdgeRows() const {
  return window ? window->EdgesInHand() : QList<ChatRules::EdgeRow>();
}

void AssistChatDock::Build(const QString& request, const QString& specPath, const QString& studyPath) {
  const QJsonObject spec = ReadJsonFile(specPath);
  const QList<ChatRules::BuildStep> steps = ChatRules::BuildSteps(spec);
  if (steps.isEmpty()) {
    chat->BuildFinished(false,
                        QStringLiteral("The design's part spec %1 holds no feature, so nothing was built.")
                            .arg(QFileInfo(specPath).fileName()),
                        QString());
    return;
  }

  // A run still in progress is abandoned: its callbacks find it is no longer the run.
  auto next = std::make_shared<BuildRun>();
  run = next;
  next->request = request;
  const QJsonValue name = spec.value(QStringLiteral("name"));
  next->name = name.isString() ? name.toString() : QFileInfo(specPath).completeBaseName();
  next->studyPath = studyPath;
  const QString project = ProjectFolder();
  const QString designFolder =
      QDir::cleanPath(QFileInfo(specPath).absoluteDir().absoluteFilePath(QStringLiteral("../..")));
  next->designFolder = project.isEmpty() ? designFolder : QDir(project).relativeFilePath(designFolder);
  next->steps = steps;

  // A fresh empty part in hand is built on; anything else makes way for a new one.
  const bool holdsPart = window && window->HoldsPart();
  const QJsonValue solid = holdsPart ? window->PartSpec().value(QStringLiteral("solid")) : QJsonValue();
  const bool freshPart = holdsPart && (solid.isUndefined() || solid.toObject().isEmpty());
  if (window && !freshPart) window->OpenEmptyPart(project, next->name);
  if (window) window->ShowModelWorkspace();
  notedTimeline = 0;

  QList<AskAction> actions;
  for (const ChatRules::BuildStep& step : steps) {
    if (step.fillet) continue;
    actions.append(ActionOf(int(actions.size()) + 1, step.said, step.op));
    next->expectedKind = ChatDockKindOf(step.op);
  }
  QPointer<AssistChatDock> self(this);
  Apply(request, actions, [self, next](bool, const QString& text) {
    // The part itself is the judge of the first pass, not the answer's flag.
    if (!self || !self->Current(next)) return;
    self->NoteNewTimeline();
    if (self->HeldSolidKind() == next->expectedKind) {
      self->FilletPass(next, 0);
      return;
    }
    const QString line = self->window ? self->window->InfoLine() : QString();
    self->BuildEnd(false, line.isEmpty() ? text : line);
  });
}

void AssistChatDock::FilletPass(const std::shared_ptr<BuildRun>& forRun, int from) {
  for (int index = from;; ++index) {
    if (!Current(forRun)) return;
    while (index < forRun->steps.size() && !forRun->steps.at(index).fillet) ++index;
    if (index >= forRun->steps.size()) {
      BuildStudy();
      return;
    }
    const ChatRules::BuildStep& step = forRun->steps.at(index);
    QString why;
    const QJsonObject op = ChatRules::FilletOp(step, EdgeRows(), why);
    if (op.isEmpty()) {
      chat->NoteBuilt(QStringLiteral("Not built"), why, QString());
      forRun->notBuilt.append(why);
      continue;
    }
    QPointer<AssistChatDock> self(this);
    Apply(forRun->request, {ActionOf(1, step.said, op)}, [self, forRun, index](bool, const QString&) {
      if (!self || !self->Current(forRun)) return;
      self->NoteNewTimeline();
      if (self->HeldSolidKind() != QLatin1String("fillet")) {
        const QString line = self->window ? self->window->InfoLine() : QString();
        self->chat->NoteBuilt(QStringLiteral("Not built"), line, QString());
        forRun->notBuilt.append(line);
      }
      // The next corner is rounded whether or not this one landed.
      self->FilletPass(forRun, index + 1);
    });
    return;
  }
}

void AssistChatDock::BuildEnd(bool ok, const QString& detail) {
  const std::shared_ptr<BuildRun> ended = std::move(run);
  run.reset();
  if (!ended) return;
  QStringList unique;
  for (const QString& text : ended->landed)
    if (!unique.contains(text)) unique.append(text);
  QString summary = QStringLiteral("Built **%1** from the design in `%2`: %3.")
                        .arg(ended->name, ended->designFolder,
                             unique.isEmpty() ? QStringLiteral("no step landed") : unique.join(QStringLiteral(", ")));
  if (!ended->notBuilt.isEmpty())
    summary += QStringLiteral(" Not built: %1.").arg(ended->notBuilt.join(QStringLiteral("; ")));
  if (ok) {
    if (!detail.isEmpty()) summary += QStringLiteral("\n\n%1").arg(detail);
    chat->BuildFinished(true, QString(), summary);
    return;
  }
  chat->BuildFinished(false, detail, summary);
}
