// The bookkeeping around every act of the hand: the act is announced before it takes
// effect (Acted), reported once it and the engine work it started have ended (Came),
// and Acting says if any act is under way, so that the overlay, the acts column, the
// undo history, the macro recorder and the chat all see the same acts.

#include "common/ModelHand.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

bool HandActsIsAct(const QString& op) {
  static const QStringList kActs = {QStringLiteral("press"), QStringLiteral("type"),  QStringLiteral("select"),
                                    QStringLiteral("click"), QStringLiteral("drag"),  QStringLiteral("hover"),
                                    QStringLiteral("key"),   QStringLiteral("wheel"), QStringLiteral("choose")};
  return kActs.contains(op);
}

int HandActsOpen(const EngineSession* session) {
  return static_cast<int>(session->waiting.size() + session->held.size());
}

// The widget that shows a control: the control itself, or for an action the tool-row
// button that mirrors it, else the last visible widget it was added to that is no menu.
QWidget* HandActsShown(QObject* control) {
  if (auto* widget = qobject_cast<QWidget*>(control)) return widget;
  auto* action = qobject_cast<QAction*>(control);
  if (!action) return nullptr;
  if (auto* face = qobject_cast<QWidget*>(action->property("stripFace").value<QObject*>())) return face;
  const QList<QObject*> objects = action->associatedObjects();
  for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
    auto* widget = qobject_cast<QWidget*>(*it);
    if (!widget || !widget->isVisible() || qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) continue;
    return widget;
  }
  return nullptr;
}

// Where the engine work stands: the verbs running and each session's open requests.
struct HandActsEngine {
  int verbs = 0;
  QList<QPair<QPointer<EngineSession>, int>> sessions;
};

HandActsEngine HandActsLook(QWidget* window) {
  HandActsEngine now;
  now.verbs = Engine::VerbsRunning();
  if (window)
    for (EngineSession* session : window->findChildren<EngineSession*>())
      now.sessions.append({QPointer<EngineSession>(session), HandActsOpen(session)});
  return now;
}

}  // namespace

void ModelHand::EmitAct(const QString& op, const QString& id, bool ok, const QString& refused) {
  HandAct act;
  act.op = op;
  act.id = id;
  act.ok = ok;
  act.refused = refused;
  act.who = who;
  act.at = at;
  act.path = pointerPath;
  if (QObject* control = found.what) {
    act.label = Describe(found).value(QStringLiteral("label")).toString();
    act.where = found.where;
    QWidget* shown = HandActsShown(control);
    const bool pointed = op == QLatin1String("click") || op == QLatin1String("drag") || op == QLatin1String("hover");
    if (!pointed && shown && shown->isVisible()) {
      act.rect = QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
      act.widget = shown;
      auto* button = qobject_cast<QAbstractButton*>(shown);
      if (qobject_cast<QAction*>(control) && button && !button->text().isEmpty() && button->text() != act.label)
        act.where = Plain(button->text());
    }
  }
  act.row = row;
  if (depth >= 1) actAtDepth.insert(depth, act);
  emit Acted(act);
}

QJsonObject ModelHand::Answer(const QJsonObject& request) {
  const QString op = request.value(QStringLiteral("op")).toString();
  if (!HandActsIsAct(op)) return AnswerNow(request);

  const int n = ++depth;
  row = request.value(QStringLiteral("row")).toString();
  actAtDepth.remove(n);
  found = Found();
  at = QPointF();
  pointerPath.clear();
  emit Acting(true);

  const HandActsEngine before = HandActsLook(window);
  QElapsedTimer clock;
  clock.start();
  const QJsonObject answer = AnswerNow(request);

  // A session with more open requests than before, and verbs started meanwhile, are
  // this act's engine work.
  const HandActsEngine after = HandActsLook(window);
  QList<QPointer<EngineSession>> watched;
  for (const auto& [session, open] : after.sessions) {
    int was = 0;
    for (const auto& [earlier, openBefore] : before.sessions)
      if (earlier == session) was = openBefore;
    if (open > was) watched.append(session);
  }
  const bool engineStarted = after.verbs > before.verbs;

  if (!actAtDepth.contains(n) && !answer.value(QStringLiteral("ok")).toBool())
    EmitAct(op, request.value(QStringLiteral("id")).toString(), false,
            answer.value(QStringLiteral("refused")).toString());
  HandAct act = actAtDepth.take(n);
  act.ok = answer.value(QStringLiteral("ok")).toBool();
  if (!act.ok) act.refused = answer.value(QStringLiteral("refused")).toString();
  const QJsonObject saidNow = answer.value(QStringLiteral("said")).toObject();
  act.line = saidNow.value(QStringLiteral("line")).toString();
  act.whole = saidNow.value(QStringLiteral("whole")).toString();
  act.holds = answer.value(QStringLiteral("holds")).toString();
  if (act.holds.isEmpty() && op == QLatin1String("type") && !HidesText(found.what))
    act.holds = request.value(QStringLiteral("text")).toString();
  act.row = request.value(QStringLiteral("row")).toString();

  const auto pending = [watched, engineStarted] {
    for (const QPointer<EngineSession>& session : watched)
      if (session && HandActsOpen(session) > 0) return true;
    return engineStarted && Engine::VerbsRunning() > 0;
  };
  if (act.ok && pending()) {
    ++awaited;
    auto* wait = new QTimer(this);
    wait->setInterval(kEngineWatchMs);
    const auto started = std::make_shared<QElapsedTimer>(clock);
    connect(wait, &QTimer::timeout, this, [this, wait, act, pending, started]() mutable {
      if (pending()) return;
      wait->stop();
      wait->deleteLater();
      const QJsonObject saidThen = Said();
      act.line = saidThen.value(QStringLiteral("line")).toString();
      act.whole = saidThen.value(QStringLiteral("whole")).toString();
      act.tookMs = started->elapsed();
      --awaited;
      emit Came(act);
      emit Acting(depth > 0 || awaited > 0);
    });
    wait->start();
  } else {
    act.tookMs = clock.elapsed();
    emit Came(act);
  }
  --depth;
  emit Acting(depth > 0 || awaited > 0);
  return answer;
}
