/*
 * Puts three questions to the engine's command line, the doctor and two settings, and keeps the
 * answers in one RenderBlender value. Each answer writes its own fields without relying on the
 * order in which the three land; then the pending count drops and the caller's callback runs.
 * ServerNamed and MissingHere only read that value, so they can be called at any moment, also
 * before the first answer.
 */
#include "render/RenderBlender.h"

#include "common/EngineWords.h"
#include "engine/Engine.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

const QString kRenderBlenderNoEngine =
    QStringLiteral("The Kesk command line is not beside this window, so nothing can be asked about Blender.");

// The old answer is cleared first, so a failed second ask leaves no stale path or version.
// doctorProblem is not cleared on success; MissingHere reads it only while blenderRow is false.
void RenderBlenderTakeDoctor(RenderBlender& held, const EngineReply& reply) {
  held.blenderRow = false;
  held.found = false;
  held.path.clear();
  held.version.clear();
  held.check.clear();
  held.fix.clear();
  if (!reply.json.isObject()) {
    held.doctorProblem = reply.sentence();
    return;
  }
  const QJsonObject doctor = reply.json.object();
  const QJsonArray engines =
      doctor.value(QLatin1String("machine")).toObject().value(QLatin1String("engines")).toArray();
  // The loop runs to the end, so the last row named Blender wins. A row with an empty path gives
  // blenderRow true and found false.
  for (const QJsonValue& element : engines) {
    const QJsonObject row = element.toObject();
    if (row.value(QLatin1String("name")).toString() != QLatin1String("Blender")) continue;
    held.blenderRow = true;
    held.path = row.value(QLatin1String("path")).toString();
    held.version = row.value(QLatin1String("version")).toString();
    held.found = !held.path.isEmpty();
  }
  if (!held.blenderRow)
    held.doctorProblem =
        QStringLiteral("The engine's doctor answered with no Blender row, so nothing is known about Blender here.");
  // Only the first check whose message contains Blender is kept. Without one, check stays empty
  // and MissingHere returns an empty string.
  for (const QJsonValue& element : doctor.value(QLatin1String("checks")).toArray()) {
    const QJsonObject check = element.toObject();
    const QString message = check.value(QLatin1String("message")).toString();
    if (!message.contains(QLatin1String("Blender"))) continue;
    held.check = message;
    held.fix = check.value(QLatin1String("fix")).toString();
    break;
  }
}

// Both settings share configProblem, so a good answer leaves it alone and cannot wipe out the
// other's failure; AskRenderBlender clears it before asking.
void RenderBlenderTakeSetting(RenderBlender& held, RenderBlender::Setting& setting, const EngineReply& reply) {
  setting = RenderBlender::Setting();
  if (!reply.json.isObject()) {
    held.configProblem = reply.sentence();
    return;
  }
  const QJsonObject answer = reply.json.object();
  const QJsonValue value = answer.value(QLatin1String("value"));
  if (value.isString())
    setting.value = value.toString();
  else if (value.isDouble())
    setting.value = QString::number(value.toDouble(), 'g', 6);
  // A value that is neither a string nor a number, or an empty string, leaves the setting unset.
  setting.set = !setting.value.isEmpty();
  setting.source = answer.value(QLatin1String("source")).toString();
}

}  // namespace

bool RenderBlender::ServerNamed() const { return host.set && host.value.startsWith(QLatin1String("ssh://")); }

QString RenderBlender::MissingHere() const {
  if (!blenderRow)
    return doctorProblem.isEmpty() ? QStringLiteral("The engine has not answered whether Blender is on this machine yet.")
                                   : doctorProblem;
  if (check.isEmpty()) return QString();
  if (!fix.isEmpty()) return QStringLiteral("%1\nfix: %2").arg(WindowWords(check), WindowWords(fix));
  return WindowWords(check);
}

void AskRenderBlender(QObject* owner, RenderBlender& held, const std::function<void()>& landed) {
  if (Engine::Locate().isEmpty()) {
    held.blenderRow = false;
    held.doctorProblem = kRenderBlenderNoEngine;
    held.configProblem = kRenderBlenderNoEngine;
    landed();
    return;
  }
  // One for the doctor and one for each of the two settings below; the number must match the
  // requests sent. A second ask before any answer raises it from 3 to 6.
  held.pending += 3;
  held.configProblem.clear();
  // The held value lives as long as the owner, which also owns the children: an answer
  // that lands after the owner is gone is never delivered.
  RenderBlender* target = &held;
  // The count drops before the callback runs, so the callback for the last answer sees 0.
  auto land = [target, landed] {
    if (target->pending > 0) --target->pending;
    landed();
  };
  Engine::RunJsonAsync(
      owner, {QStringLiteral("doctor")},
      [target, land](const EngineReply& reply) {
        RenderBlenderTakeDoctor(*target, reply);
        land();
      },
      120000);
  const QList<QPair<QString, RenderBlender::Setting*>> settings{{QStringLiteral("render.host"), &held.host},
                                                                {QStringLiteral("render.blender"), &held.blender}};
  for (const auto& [key, setting] : settings) {
    Engine::RunJsonAsync(
        owner, {QStringLiteral("config"), QStringLiteral("get"), key},
        [target, setting, land](const EngineReply& reply) {
          RenderBlenderTakeSetting(*target, *setting, reply);
          land();
        },
        120000);
  }
}
