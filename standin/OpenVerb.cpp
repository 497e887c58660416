// `open <file> --line <n>`: the engine opens a file in the editor this machine picks.
// The stand-in starts no editor; it checks the file and the line and says it opened
// the file in "stand-in".
//
//   KESK_STANDIN_OPEN_REFUSE  a sentence: answers {"opened": false, "sentence": it}
//
// Empty answers, exit codes and late answers come from the run variables of
// TestBehaviour.cpp (KESK_STANDIN_RUN_STDOUT, _EXIT, _SLEEP_MS).
#include "Verbs.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace {

int RefuseOpen(const QString& sentence) {
  Verbs::PrintJson(QJsonObject{{"opened", false}, {"sentence", sentence}});
  return 1;
}

int Open(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  const QString refused = qEnvironmentVariable("KESK_STANDIN_OPEN_REFUSE");
  if (!refused.isEmpty()) return RefuseOpen(refused);
  if (operands.size() != 3 || operands[1] != QLatin1String("--line"))
    return RefuseOpen("open takes a file, --line and a line number");
  bool read = false;
  const int line = operands[2].toInt(&read);
  if (!read || line < 1) return RefuseOpen(QString("%1 is not a line number").arg(operands[2]));
  const QFileInfo file(QDir::current().filePath(operands[0]));
  if (!file.isFile())
    return RefuseOpen(QString("there is no file %1 in %2").arg(operands[0], QDir::currentPath()));
  Verbs::PrintJson(QJsonObject{{"opened", true}, {"editor", "stand-in"}});
  return 0;
}

const Verbs::Registration kOpen({"open"}, Open);

}  // namespace
