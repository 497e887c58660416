// The verbs of the user's own server: config unset KEY, server setup ADDRESS, and the
// far machine's answers to cad stress, simulate and render with --host.
//
// Test behaviour, all unset by default:
//   KESK_STANDIN_SETUP_LINES   the number of lines "server setup" writes (3 by default),
//                              with blank lines between them
//   KESK_STANDIN_SETUP_FAIL    set: after its lines the setup says why on standard error, exit 1
//   KESK_STANDIN_SERVER        what the far machine answers for --host <address>:
//     "reach"         every tool there answers, in the versions this machine's doctor names
//     "ccx-missing"   the stress run is skipped: ccx is not installed there
//     "gmsh-differs"  the stress run is skipped: gmsh there is another version
//     "no-python"     every run is skipped: the machine has no Python 3
//     "ssh-failed"    ssh does not reach the machine, exit 1
//   unset, the stand-in reaches no far machine and refuses every host but "local".
//   KESK_STANDIN_CONFIG_REFUSE  a key: "config unset" of that key fails, as "config set" does

#include "FeMesh.h"
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSaveFile>

namespace {

int ConfigUnset(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1) {
    Verbs::Say("config unset takes one key");
    return 2;
  }
  const QString key = operands[0];
  if (qEnvironmentVariable("KESK_STANDIN_CONFIG_REFUSE") == key) {
    Verbs::Say(QString("%1: nothing was unset, the stand-in keeps that value").arg(key));
    return 1;
  }
  const QString path = QDir(Verbs::DataFolder()).filePath("config.yaml");
  QStringList lines;
  QFile old(path);
  if (old.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(old.readAll()).split('\n');
  old.close();
  QStringList kept;
  for (const QString& line : lines)
    if (!line.isEmpty() && !line.startsWith(key + ":")) kept << line;
  QSaveFile file(path);
  if (!Verbs::OpenPrivate(file) ||
      file.write(kept.isEmpty() ? QByteArray() : (kept.join('\n') + '\n').toUtf8()) < 0 || !file.commit()) {
    Verbs::Say(QString("the stand-in engine could not write %1").arg(path));
    return 1;
  }
  Verbs::Print(QString("%1 unset").arg(key));
  return 0;
}

int ServerSetup(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1) {
    Verbs::Say("server setup takes one address");
    return 2;
  }
  bool number = false;
  int count = qEnvironmentVariableIntValue("KESK_STANDIN_SETUP_LINES", &number);
  if (!number) count = 3;
  for (int i = 1; i <= count; ++i) {
    Verbs::Print(QString("step %1 of %2 on %3").arg(i).arg(count).arg(operands[0]));
    Verbs::Print(QString());
  }
  if (qEnvironmentVariableIsSet("KESK_STANDIN_SETUP_FAIL")) {
    Verbs::Say(QString("the stand-in was told to fail the setup of %1").arg(operands[0]));
    return 1;
  }
  return 0;
}

const Verbs::Registration configUnset({"config", "unset"}, ConfigUnset);
const Verbs::Registration serverSetup({"server", "setup"}, ServerSetup);

}  // namespace

int Verbs::FarAnswer(const QStringList& operands, const QString& verb) {
  const qsizetype at = operands.indexOf("--host");
  if (at < 0 || at + 1 >= operands.size() || operands[at + 1] == "local") return -1;
  const QString host = operands[at + 1];
  const QString how = qEnvironmentVariable("KESK_STANDIN_SERVER");
  if (how.isEmpty()) {
    Verbs::Say(QString("the stand-in engine reaches no %1: it runs on this machine only, with --host local")
                   .arg(host));
    return 1;
  }
  if (how == "ssh-failed") {
    Verbs::Say(QString("ssh failed: %1 did not let the stand-in in with its key").arg(host));
    return 1;
  }
  const auto skipped = [](const QString& why) {
    Verbs::PrintJson(QJsonObject{{"ranOn", QJsonObject()}, {"skipped", why}});
    return 0;
  };
  if (how == "no-python")
    return skipped(QString("%1 was not run on %2: the engine there needs Python 3 on PATH").arg(verb, host));
  if (verb == "stress" && how == "ccx-missing") return skipped("ccx is not installed at /usr/bin/ccx");
  // The far machine's tools answer in the versions this machine's tools say, but for the
  // gmsh that differs, which is another version than the one here.
  const QString gmshHere = FeMesh::GmshVersionNumber();
  const QString ccxHere = FeMesh::CalculixVersionNumber();
  if (verb == "stress" && how == "gmsh-differs")
    return skipped(QString("gmsh version differs: local %1, remote %2; the mesh there would not match one made here")
                       .arg(gmshHere, gmshHere == "4.8.4" ? "4.11.1" : "4.8.4"));
  // The machine answers: the render draws as it does here, the others say what ran there.
  if (verb == "render") return -1;
  const QJsonObject where{{"where", "ssh"}, {"host", host}};
  if (verb == "stress") {
    QJsonObject ranOn = where;
    ranOn.insert("versions", QJsonObject{{"gmsh", gmshHere}, {"ccx", ccxHere}});
    Verbs::PrintJson(QJsonObject{{"ranOn", ranOn}, {"solved", true}});
    return 0;
  }
  QJsonObject ranOn = where;
  ranOn.insert("versions", QJsonObject{{"python", "3.11.2"}});
  Verbs::PrintJson(QJsonObject{{"run", QJsonObject{{"ranOn", ranOn}}}});
  return 0;
}
