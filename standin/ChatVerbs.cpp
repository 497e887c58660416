// The verbs the assistant chat runs besides ask: its budget, the plans it routes over,
// and the design flow (start, approve, send back, status) that the engine runs in a
// design folder of its own. The stand-in's design has one brief phase that waits for
// approval and then builds one part, "bracket" (a chamfered plate the window can build);
// what it keeps lives in the design folder's ".standin-design.json".
//
// KESK_STANDIN_DESIGN_BLOCK: when set, approving stops the design with that sentence.
// KESK_STANDIN_DESIGN_PART: the name the finished design gives its part ("bracket").
// KESK_STANDIN_DESIGN_MS: milliseconds a design verb runs (default 0); a trapped SIGINT
// ends it early with exit code 130.
// KESK_STANDIN_DESIGN_CHATTY: milliseconds for which design start, before it waits,
// prints one progress line every millisecond (1,000 lines a second); meanwhile its
// status says the brief is being worked on.
// KESK_STANDIN_DESIGN_STATUS_HOLD: a file name in the data folder (KESK_HOME); the one
// design status run that takes that file (removes it) holds back the status it has read
// until a file of the same name followed by ".go" appears there, and never ends while
// none does.

#include "Verbs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>

namespace {

QString ChatDesignValue(const QStringList& operands, const QString& flag) {
  const int at = operands.indexOf(flag);
  return at >= 0 && at + 1 < operands.size() ? operands[at + 1] : QString();
}

QString ChatDesignStatePath(const QString& folder) { return QDir(folder).filePath(".standin-design.json"); }

QJsonObject ChatDesignKept(const QString& folder) {
  QFile file(ChatDesignStatePath(folder));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

bool ChatDesignKeep(const QString& folder, const QJsonObject& kept) {
  QSaveFile file(ChatDesignStatePath(folder));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(kept).toJson(QJsonDocument::Compact));
  return file.commit();
}

// Runs for the time the tests ask, printing one progress line; false when stopped.
bool ChatDesignWork(const QString& line) {
  Verbs::HandleInterrupt(Verbs::OnInterrupt::Trap);
  Verbs::Print(line);
  return Verbs::Pause(qEnvironmentVariableIntValue("KESK_STANDIN_DESIGN_MS"));
}

QJsonObject ChatDesignStatus(const QJsonObject& kept) {
  const QString stage = kept.value("stage").toString();
  const QJsonObject by{{"by", QJsonObject{{"provider", "standin"}, {"model", "small"}}}};
  QJsonObject status{{"idea", kept.value("idea")}, {"phase", 1}};
  if (stage == "running") {
    status.insert("status", "running");
    status.insert("strip", QJsonArray{QJsonObject{
                               {"n", 1}, {"name", "brief"}, {"file", "brief.md"}, {"state", "current"}, {"record", by}}});
  } else if (stage == "awaiting") {
    status.insert("status", "awaiting");
    status.insert("awaiting", QJsonObject{{"phase", 1}, {"kind", "review"}});
    status.insert("strip", QJsonArray{QJsonObject{
                               {"n", 1}, {"name", "brief"}, {"file", "brief.md"}, {"state", "awaiting"}, {"record", by}}});
  } else if (stage == "blocked") {
    status.insert("status", "blocked");
    status.insert("blocked", kept.value("blocked"));
    status.insert("strip", QJsonArray{QJsonObject{
                               {"n", 1}, {"name", "brief"}, {"file", "brief.md"}, {"state", "blocked"}, {"record", by}}});
  } else {
    status.insert("status", "done");
    status.insert("strip", QJsonArray{QJsonObject{
                               {"n", 1}, {"name", "brief"}, {"file", "brief.md"}, {"state", "done"}, {"record", by}}});
    const QString part = qEnvironmentVariable("KESK_STANDIN_DESIGN_PART", "bracket");
    status.insert("runs", QJsonArray{QJsonObject{{"id", "geometry-" + part},
                                                 {"verb", "build"},
                                                 {"code", 0},
                                                 {"phase", 1},
                                                 {"files", QJsonArray{"design/records/" + part + ".json"}}}});
    status.insert("trace", QJsonObject{{"rows", QJsonArray{QJsonObject{{"status", "proven"}},
                                                           QJsonObject{{"status", "open"}}}}});
  }
  return status;
}

int ChatDesignStart(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  const QString folder = ChatDesignValue(operands, "--project");
  if (operands.isEmpty() || folder.isEmpty() || !QDir(folder).exists()) {
    Verbs::Say("design start takes a request and --project with an existing folder");
    return 2;
  }
  QFile brief(QDir(folder).filePath("brief.md"));
  if (!brief.open(QIODevice::WriteOnly)) return 1;
  brief.write(operands[0].toUtf8());
  brief.close();
  const int chattyMs = qEnvironmentVariableIntValue("KESK_STANDIN_DESIGN_CHATTY");
  if (chattyMs > 0) {
    if (!ChatDesignKeep(folder, QJsonObject{{"idea", operands[0]}, {"stage", "running"}})) return 1;
    Verbs::HandleInterrupt(Verbs::OnInterrupt::Trap);
    QElapsedTimer clock;
    clock.start();
    for (int line = 0; line < chattyMs; ++line) {
      while (clock.elapsed() < line) QThread::usleep(200);
      if (Verbs::Interrupted()) return 130;
      Verbs::Print(QStringLiteral("brief %1").arg(line + 1));
    }
  }
  if (!ChatDesignKeep(folder, QJsonObject{{"idea", operands[0]}, {"stage", "awaiting"}})) return 1;
  if (!ChatDesignWork("brief")) return 130;
  return 0;
}

int ChatDesignApprove(const QStringList& args) {
  const QString folder = ChatDesignValue(Verbs::Operands(args, 2), "--project");
  QJsonObject kept = ChatDesignKept(folder);
  if (kept.value("stage").toString() != "awaiting") {
    Verbs::Say("this design waits for nothing");
    return 2;
  }
  if (!ChatDesignWork("geometry")) return 130;
  const QString block = qEnvironmentVariable("KESK_STANDIN_DESIGN_BLOCK");
  if (!block.isEmpty()) {
    kept.insert("stage", "blocked");
    kept.insert("blocked", block);
    ChatDesignKeep(folder, kept);
    return 1;
  }
  QDir(folder).mkpath("design/records");
  QSaveFile spec(QDir(folder).filePath("design/records/bracket.json"));
  if (!spec.open(QIODevice::WriteOnly)) return 1;
  // A part the window can build on its part session: a plate with its edges chamfered.
  spec.write(R"({"name":"bracket","solid":{"kind":"chamfer","distanceMm":1,)"
             R"("of":{"kind":"box","sizeMm":[60,30,5]}}})");
  if (!spec.commit()) return 1;
  kept.insert("stage", "done");
  return ChatDesignKeep(folder, kept) ? 0 : 1;
}

int ChatDesignSendBack(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  const QString folder = ChatDesignValue(operands, "--project");
  QJsonObject kept = ChatDesignKept(folder);
  if (operands.isEmpty() || kept.value("stage").toString() != "awaiting") {
    Verbs::Say("this design waits for nothing");
    return 2;
  }
  QJsonArray changes = kept.value("changes").toArray();
  changes.append(operands[0]);
  kept.insert("changes", changes);
  if (!ChatDesignWork("brief")) return 130;
  return ChatDesignKeep(folder, kept) ? 0 : 1;
}

int ChatDesignShow(const QStringList& args) {
  const QString folder = ChatDesignValue(Verbs::Operands(args, 2), "--project");
  const QJsonObject kept = ChatDesignKept(folder);
  if (kept.isEmpty()) {
    Verbs::Say("no design is in that folder");
    return 2;
  }
  const QJsonObject status = ChatDesignStatus(kept);
  const QString holdName = qEnvironmentVariable("KESK_STANDIN_DESIGN_STATUS_HOLD");
  const QString hold = QDir(Verbs::DataFolder()).filePath(holdName);
  if (!holdName.isEmpty() && !holdName.contains('/') && QFile::remove(hold)) {
    while (!QFile::exists(hold + ".go")) QThread::msleep(10);
  }
  Verbs::PrintJson(status);
  return 0;
}

// The project is the folder the verb runs in; the cap is the kept money ceiling. The
// stand-in calls no model, so nothing is ever spent.
int ChatBudget(const QStringList&) {
  const double spent = 0.0;
  const double cap = Verbs::ConfigValue("models.budgetCapUsd").toDouble();
  Verbs::HoldAnswer("budget");
  Verbs::PrintJson(QJsonObject{{"project", QDir::current().dirName()},
                               {"spent", spent},
                               {"cap", cap},
                               {"remaining", cap - spent},
                               {"overCap", cap > 0 && spent > cap}});
  return 0;
}

const Verbs::Registration chatDesignStart({"design", "start"}, ChatDesignStart);
const Verbs::Registration chatDesignApprove({"design", "approve"}, ChatDesignApprove);
const Verbs::Registration chatDesignSendBack({"design", "send-back"}, ChatDesignSendBack);
const Verbs::Registration chatDesignStatus({"design", "status"}, ChatDesignShow);
const Verbs::Registration chatBudget({"budget"}, ChatBudget);

}  // namespace
