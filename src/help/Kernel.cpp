#include "help/Kernel.h"

#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Kernel {
namespace {

Said& Remembered() {
  static Said said;
  return said;
}

}  // namespace

void NoteAnswer(const QString& said, const QString& record, const QString& verb) {
  const QString trimmed = said.trimmed();
  if (trimmed.isEmpty()) return;
  Said& kept = Remembered();
  kept.engineSaid = trimmed;
  kept.fromRecord = record;
  kept.byVerb = verb.isEmpty() ? QStringLiteral("a cad verb") : verb;
}

Said LastSaid() { return Remembered(); }

}  // namespace Kernel

namespace {

// The folder above the running program (itself and at most four above) that holds
// "packages/cli"; empty when none does.
QString EvidenceSourceTree() {
  QDir at(QCoreApplication::applicationDirPath());
  for (int looked = 0; looked < 5; ++looked) {
    if (QFileInfo::exists(at.filePath(QStringLiteral("packages/cli")))) return at.absolutePath();
    if (!at.cdUp()) break;
  }
  return QString();
}

}  // namespace

QString PathForEvidence(const QString& path) {
  if (path.isEmpty()) return QStringLiteral("none");
  const QString root = Engine::ProjectRoot();
  if (!root.isEmpty() && path.startsWith(root + u'/')) return path.mid(root.size() + 1);
  const QString tree = EvidenceSourceTree();
  if (!tree.isEmpty() && path.startsWith(tree + u'/'))
    return QStringLiteral("<source tree>/%1").arg(path.mid(tree.size() + 1));
  const QString home = QDir::homePath();
  if (!home.isEmpty() && path.startsWith(home + u'/'))
    return QStringLiteral("%1 (somewhere under this machine's home directory)").arg(QFileInfo(path).fileName());
  return path;
}
