// The open verb: the real engine starts the desktop's editor on a file at a line.
// The stand-in never starts an editor; it checks the arguments and says the file was
// opened, so that the window's doors can be driven without a desktop.

#include "Verbs.h"

#include <QFileInfo>
#include <QJsonObject>

namespace {

int Open(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  QString file;
  bool lineOk = true;
  for (int i = 0; i < operands.size(); ++i) {
    if (operands[i] == QLatin1String("--line") && i + 1 < operands.size()) {
      operands[i + 1].toInt(&lineOk);
      ++i;
    } else if (file.isEmpty()) {
      file = operands[i];
    }
  }
  QString sentence;
  if (file.isEmpty()) {
    sentence = QStringLiteral("open needs a file");
  } else if (!lineOk) {
    sentence = QStringLiteral("--line needs a whole number");
  } else if (!QFileInfo(file).isFile()) {
    sentence = QStringLiteral("%1 is not a file here").arg(file);
  }
  if (!sentence.isEmpty()) {
    Verbs::PrintJson(QJsonObject{{QStringLiteral("opened"), false}, {QStringLiteral("sentence"), sentence}});
    return 1;
  }
  Verbs::PrintJson(QJsonObject{{QStringLiteral("opened"), true}, {QStringLiteral("editor"), QStringLiteral("stand-in")}});
  return 0;
}

const Verbs::Registration kOpen({QStringLiteral("open")}, Open);

}  // namespace
