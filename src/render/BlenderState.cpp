/*
 * Asks the engine five questions per round, one for its doctor report and one for each of four
 * render settings, and files the answers in the members that pages read. Ask starts a round, the
 * replies may come back in any order through TakeDoctor and TakeSetting, and each reply ends in
 * Landed, which lowers the open count and emits Changed. MissingHere turns what was stored into a
 * sentence a page can show.
 */
#include "render/BlenderState.h"

#include "common/EngineWords.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

const QString kBlenderNoCommandLine =
    QStringLiteral("The Kesk command line is not beside this window, so nothing can be asked about Blender.");

}  // namespace

BlenderState::BlenderState(QObject* parent) : QObject(parent) {}

BlenderState::~BlenderState() = default;

BlenderState* BlenderState::The() {
  static QPointer<BlenderState> one;
  // The pointer clears itself when the application deletes the object. The first Ask may emit
  // Changed before the caller has connected, so a page must also read the members once by itself.
  if (!one) {
    one = new BlenderState(QCoreApplication::instance());
    one->Ask();
  }
  return one;
}

void BlenderState::Ask() {
  if (Engine::Locate().isEmpty()) {
    blenderRow = false;
    doctorProblem = kBlenderNoCommandLine;
    configProblem = kBlenderNoCommandLine;
    emit Changed();
    return;
  }
  // One doctor question and four settings, each landing once. A second Ask before any answer
  // brings the count to 10, and it reaches 0 only when both rounds are in.
  pending += 5;
  const int number = ++asked;
  Engine::RunJsonAsync(
      this, {QStringLiteral("doctor")},
      [this, number](const EngineReply& reply) {
        if (number == asked)
          TakeDoctor(reply);
        else
          Landed();
      },
      askTimeoutMs);
  // Cleared per round and not by a good answer, so one failed setting among four stays visible.
  configProblem.clear();
  const QList<QPair<QString, Setting BlenderState::*>> settings{{QStringLiteral("render.host"), &BlenderState::host},
                                                                {QStringLiteral("render.blender"), &BlenderState::blender},
                                                                {QStringLiteral("render.device"), &BlenderState::device},
                                                                {QStringLiteral("render.gpu"), &BlenderState::gpu}};
  for (const auto& [key, member] : settings) {
    Engine::RunJsonAsync(
        this, {QStringLiteral("config"), QStringLiteral("get"), key},
        [this, number, member = member](const EngineReply& reply) {
          if (number == asked)
            TakeSetting(member, reply);
          else
            Landed();
        },
        askTimeoutMs);
  }
}

void BlenderState::TakeDoctor(const EngineReply& reply) {
  blenderRow = false;
  found = false;
  path.clear();
  version.clear();
  check.clear();
  fix.clear();
  if (!reply.json.isObject()) {
    doctorProblem = reply.sentence();
    Landed();
    return;
  }
  const QJsonObject answer = reply.json.object();
  const QJsonArray engines =
      answer.value(QLatin1String("machine")).toObject().value(QLatin1String("engines")).toArray();
  for (const QJsonValue& value : engines) {
    const QJsonObject row = value.toObject();
    // The loop does not stop at a match: with two Blender rows the last one fills path and
    // version.
    if (row.value(QLatin1String("name")).toString() != QLatin1String("Blender")) continue;
    blenderRow = true;
    path = row.value(QLatin1String("path")).toString();
    version = row.value(QLatin1String("version")).toString();
    found = !path.isEmpty();
  }
  if (!blenderRow)
    doctorProblem = QStringLiteral("The engine's doctor answered with no Blender row, so nothing is known about Blender here.");
  // Here the first match wins: one finding above information level that mentions Blender is kept,
  // with its fix.
  for (const QJsonValue& value : answer.value(QLatin1String("checks")).toArray()) {
    const QJsonObject row = value.toObject();
    const QString message = row.value(QLatin1String("message")).toString();
    // A finding for information (the engine saying what it renders with) is no problem.
    if (row.value(QLatin1String("severity")).toString() == QLatin1String("info")) continue;
    if (!message.contains(QLatin1String("Blender"))) continue;
    check = message;
    fix = row.value(QLatin1String("fix")).toString();
    break;
  }
  Landed();
}

void BlenderState::TakeSetting(Setting BlenderState::* member, const EngineReply& reply) {
  Setting& setting = this->*member;
  setting = Setting();
  if (!reply.json.isObject()) {
    configProblem = reply.sentence();
    Landed();
    return;
  }
  const QJsonObject answer = reply.json.object();
  const QJsonValue value = answer.value(QLatin1String("value"));
  // Numbers keep six significant digits, so 0.5 is stored as "0.5". Any other type leaves the
  // value empty and the setting unset.
  if (value.isString())
    setting.value = value.toString();
  else if (value.isDouble())
    setting.value = QString::number(value.toDouble(), 'g', 6);
  setting.set = !setting.value.isEmpty();
  setting.source = answer.value(QLatin1String("source")).toString();
  Landed();
}

void BlenderState::Landed() {
  if (pending > 0) --pending;
  emit Changed();
}

// Empty means no complaint, not that Blender was found: a Blender row with no path and no check
// gives an empty string too, so callers test found as well.
QString BlenderState::MissingHere() const {
  if (!blenderRow)
    return doctorProblem.isEmpty()
               ? QStringLiteral("The engine has not answered whether Blender is on this machine yet.")
               : doctorProblem;
  if (check.isEmpty()) return QString();
  if (!fix.isEmpty()) return QStringLiteral("%1\nfix: %2").arg(WindowWords(check), WindowWords(fix));
  return WindowWords(check);
}

bool BlenderState::ServerNamed() const {
  return host.set && host.value.startsWith(QLatin1String("ssh://"), Qt::CaseSensitive);
}
